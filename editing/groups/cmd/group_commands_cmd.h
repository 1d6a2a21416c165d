// Commands and dialogs declared apart from the model header
// editing/groups/group_commands.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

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
// The Group menu: runs the command with that ID; false for an ID that is not a group command.
bool Grp_RunMenuCommand(int32_t id, HWND owner);
