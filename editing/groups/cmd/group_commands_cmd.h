// Commands and dialogs declared apart from the model header
// editing/groups/group_commands.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "editing/groups/group_commands.h"
#include "platform/win/win_defs.h"

bool Grp_LayersCmd(HWND owner);
bool Grp_CopyCmd();
bool Grp_NotCmd();
bool Grp_AndCmd();
bool Grp_OrCmd(bool unionFlag);
bool Grp_CondenseCmd();
// 16.104 clipping
bool Grp_ClipResetCmd(bool planes, bool coordinate);
bool Grp_ClipCoordinateCmd();
bool Grp_ClipScreenCmd();
bool Grp_ClipPlaneCmd();
bool Grp_ClipVolumeCmd();
bool Grp_AutoGroupCmd(HWND owner);
// The Group menu's commands, as the command table names them by ID.
void Grp_OnAddByRule(int32_t id, CmdFrame* frame);  // the rule rows of every category
void Grp_OnClippingCoordinate(int32_t id, CmdFrame* frame);
void Grp_OnClippingScreen(int32_t id, CmdFrame* frame);
void Grp_OnClippingPlane(int32_t id, CmdFrame* frame);
void Grp_OnClippingVolume(int32_t id, CmdFrame* frame);
void Grp_OnClippingResetClip(int32_t id, CmdFrame* frame);
void Grp_OnOperationsEvaluate(int32_t id, CmdFrame* frame);
void Grp_OnOperationsEvaluateAlways(int32_t id, CmdFrame* frame);
void Grp_OnOperationsCopy(int32_t id, CmdFrame* frame);
void Grp_OnOperationsCondense(int32_t id, CmdFrame* frame);
void Grp_OnOperationsAnd(int32_t id, CmdFrame* frame);
void Grp_OnOperationsOr(int32_t id, CmdFrame* frame);
void Grp_OnOperationsExclusiveOr(int32_t id, CmdFrame* frame);
void Grp_OnOperationsNot(int32_t id, CmdFrame* frame);
void Grp_OnOperationsSelectModel(int32_t id, CmdFrame* frame);
void Grp_OnOperationsResetRules(int32_t id, CmdFrame* frame);
void Grp_OnLayers(int32_t id, CmdFrame* frame);
void Grp_OnOperationsAutomaticAdd(int32_t id, CmdFrame* frame);
void Grp_OnOperationsRenumber(int32_t id, CmdFrame* frame);
void Grp_OnOperationsContactSegmentSurface(int32_t id, CmdFrame* frame);
void Grp_OnOperationsGenerate(int32_t id, CmdFrame* frame);
void Grp_OnOperationsPeel(int32_t id, CmdFrame* frame);
void Grp_OnOperationsGenerateProperty(int32_t id, CmdFrame* frame);
void Grp_OnOperationsGenerateMaterial(int32_t id, CmdFrame* frame);
void Grp_OnOperationsGenerateElemtype(int32_t id, CmdFrame* frame);
void Grp_OnOperationsGenerateSolids(int32_t id, CmdFrame* frame);
// The Group menu: runs the command with that ID; false for an ID that is not a group command.
bool Grp_RunMenuCommand(int32_t id, HWND owner);
