// The rows of the Modify menu's "Update Elements" and "Update Other" popups: one function a row,
// calling the update command or element operation that serves it.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/win/win_defs.h"

// The Modify menu's Update Elements and Update Other rows, as the command table names them by ID.
// Each installs the update commands' selection hook before it runs.
void Mod_OnUpdateOtherCsysDefinitionCsys(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherPointDefinitionCsys(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherNodeDefinitionCsys(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherOutputCsys(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherPermConstraint(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsType(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsFormulation(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsMaterialAngle(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsPropertyId(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsMaterialId(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherLoadPhase(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherScaleLoad(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherLoadFunctionId(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsAdjustPlate(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherSurfaceDivisions(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherBsplineOrder(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherBsplineKnots(int32_t id, CmdFrame* frame);
void Mod_OnUpdateOtherReverseCurve(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsOrientation(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsOffsets(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsReleases(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsReverse(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsOrder(int32_t id, CmdFrame* frame);
void Mod_OnUpdateElementsSplitQuads(int32_t id, CmdFrame* frame);
