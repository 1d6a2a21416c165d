// The command frame the main window hands its menu commands to: the command-running flag, the
// undo journal of each command, the handlers that exist so far, and the steps after a command
// (scratch lists, page indexes, timed-save check). Owns CommandRunning and CurrentCommand.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Main commands (IDs up to 2200 and above 2284): true when a handler ran.
bool Cmd_Dispatch(int32_t id, HMENU menu);
// Popup and quick-button commands (2201 to 2284): true when a handler ran.
bool Cmd_DispatchPopup(int32_t id, HMENU menu);

bool Cmd_CommandRunning();
void Cmd_SetCommandRunning(bool on);
int32_t Cmd_CurrentCommand();
// Deletes the scratch ID lists a command leaves behind.
void Cmd_ClearScratchLists();
// How many commands ran through the frame (tests).
int32_t Cmd_CompletedCount();

void Cmd_DispatchReset();
