// The command frame: every menu command of the main program runs inside Cmd_Dispatch (main menu,
// accelerators, user menus) or Cmd_DispatchPopup (the popups and quick buttons, 2201 to 2284).
// Owns CommandRunning, CurrentCommand, the popup-running and toolbar flags and the low-disk flag.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// menu: the menu bar (source of the label); window: where the focus returns; the command ID is
// the low word of w. True when the command was executed; false for an unknown ID, a refused
// command or a program that is closing.
bool Cmd_Dispatch(HMENU menu, HWND window, UINT message, WPARAM w, LPARAM l);
// Popup and quick-button commands; they may run inside another command's dialog and then open no
// undo journal of their own. True when the ID is one of them.
bool Cmd_DispatchPopup(HMENU popup, HWND window, UINT message, WPARAM w, LPARAM l);
// The same from the main window, with the main window as the window.
bool Cmd_Dispatch(int32_t id, HMENU menu);
bool Cmd_DispatchPopup(int32_t id, HMENU popup);

bool Cmd_CommandRunning();
void Cmd_SetCommandRunning(bool on);
int32_t Cmd_CurrentCommand();
bool Cmd_PopupCommandRunning();
// Deletes the scratch ID lists a command leaves behind (types 78, 76, 68, 69, 90, 71).
void Cmd_ClearScratchLists();
// The low-disk warning: once per run, when the working file's drive has less than LowDisk MB.
void Cmd_CheckDiskSpace();
// Free megabytes of the file system holding path, rounded to the nearest; -1 when unknown.
int32_t Cmd_FreeMegabytes(const char* path);
// Whether commands act on every view window (command 2030).
bool Cmd_AllViews();
void Cmd_ToggleAllViews();
// How many commands the frame completed, and how many times the last one ran (repetitions).
int32_t Cmd_CompletedCount();
int32_t Cmd_LastRunCount();

// Tests: a stand-in for the file-system query of Cmd_FreeMegabytes (nullptr: the real one).
typedef int32_t (*CmdFreeSpaceHook)(const char* path);
void Cmd_SetFreeSpaceHook(CmdFreeSpaceHook hook);

void Cmd_DispatchReset();
