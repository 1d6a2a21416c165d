// Measuring commands of the Tools menu: distance and angle between located points (also one
// measurement for the equation editor), curve lengths, solid-face areas and the mass properties
// of a solid, and the Tools rows of the check commands. Owns no state.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/win/win_defs.h"

// With result: one measurement stored there, no message; without: measures until Cancel.
void Check_DistanceCmd(HWND parent, double* result);
void Check_AngleCmd(HWND parent, double* result);
void Check_MeasureCurvesCmd(HWND parent);
void Check_SurfaceAreaCmd(HWND parent);
void Check_SolidPropertiesCmd(HWND parent);

// The commands of the menu rows (the command table names them by ID).
void Check_OnDistance(int32_t id, CmdFrame* frame);
void Check_OnAngles(int32_t id, CmdFrame* frame);
void Check_OnMassPropertiesMeasureCurves(int32_t id, CmdFrame* frame);
void Check_OnMassPropertiesSurfaceArea(int32_t id, CmdFrame* frame);
void Check_OnMassPropertiesSolidProperties(int32_t id, CmdFrame* frame);
void Check_OnCheckCoincidentPoints(int32_t id, CmdFrame* frame);
void Check_OnCheckCoincidentCurves(int32_t id, CmdFrame* frame);
void Check_OnCheckCoincidentNodes(int32_t id, CmdFrame* frame);
void Check_OnCheckPlanar(int32_t id, CmdFrame* frame);
void Check_OnCheckCoincidentElem(int32_t id, CmdFrame* frame);
void Check_OnCheckDistortion(int32_t id, CmdFrame* frame);
void Check_OnCheckNormals(int32_t id, CmdFrame* frame);
void Check_OnUpdateElementsMidsideNodes(int32_t id, CmdFrame* frame);
