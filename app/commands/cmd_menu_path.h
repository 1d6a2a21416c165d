// Menu path echo of each command and the mnemonic keys remembered for Previous Command and
// Previous Menu, the command behind a WM_MENUSELECT, the recent-file items of the File menu and
// the empty menu hooks. Owns the remembered keys.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t CMD_PATH_SIZE = 261;
constexpr int32_t CMD_PATH_LEVELS = 3;

// The menu path of command id in menuBar ("File Import Geometry "; "File -> Import -> Geometry "
// when quiet) into out (CMD_PATH_SIZE bytes, may be nullptr). Not quiet: printed as a new line of
// the messages window and its hot keys remembered. Commands without a menu item print their name.
void Cmd_MenuPath(HMENU menuBar, int32_t id, char* out, bool quiet);
// Prints string resource stringId (at most 39 characters) as a new line.
void Cmd_PrintNameRes(int32_t stringId);
// Previous Command (full) posts the remembered keys to window as WM_SYSCHAR; Previous Menu all
// but the last, so the menu that held the command opens again. Beeps when nothing is remembered.
void Cmd_ReplayMenuKeys(HWND window, bool full);
// The remembered key of a level (0 menu bar), 0 when none.
char Cmd_RememberedKey(int32_t level);
void Cmd_ClearRememberedKeys();
// The command of a WM_MENUSELECT: its ID, 0 for a closed menu or a popup title, -1 for a
// separator, a system-menu item or no menu.
int32_t Cmd_MenuSelectId(HMENU menu, HWND window, WPARAM w, LPARAM l);
// Rebuilds the recent-file items 1041 to 1049 of the File popup from the ini file.
void Cmd_UpdateRecentFiles(HMENU filePopup);
// The text shown for a recent file (at most 30 characters of folder, or the name alone).
void Cmd_RecentFileLabel(const char* path, char* out, int32_t size);
// Command 928: minimised view windows to the top of the window order.
void App_ShowIconWindows(HWND window);
// Empty hooks of the menus.
void Cmd_MenuInitHook();
bool Cmd_InitMenuHook();
void App_AfterRedrawHook();

void Cmd_MenuPathReset();
