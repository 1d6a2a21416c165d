// User menus: popups of the plain command library (preference CommandLib) and of the compiled
// menu files "oem*.zub" appended to the menu bar, their entries (IDs 4000 to 4499) and the
// command files cmdN.bas / cmdN.prg (IDs 4500 to 4999). Owns the entry table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/util/menu_codec.h"
#include "platform/win/win_defs.h"

constexpr int32_t CMD_USER_ENTRY_SIZE = MENU_COMMAND_ROOM;  // one command text, NUL-terminated
constexpr int32_t CMD_USER_ENTRY_MAX = 500;                 // IDs 4000 to 4499
constexpr int32_t CMD_USER_LINE_MAX = MENU_LINE_MAX;        // longest statement of a menu text
constexpr int32_t CMD_USER_HEADER_SIZE = MENU_HEADER_SIZE;  // byte-order word and entry count

void Cmd_ParseUserMenu(HMENU menuBar);
void Cmd_LoadUserMenus(HMENU menuBar);
// Reads one compiled menu file; false (after a message) when the file is refused.
bool Cmd_LoadUserMenuFile(HMENU menuBar, const char* path);
void Cmd_FreeUserMenus();
int32_t Cmd_UserEntryCount();
const char* Cmd_UserEntryText(int32_t id);  // nullptr outside the loaded entries

void Cmd_RunUserMenuEntry(int32_t id);
void Cmd_RunUserCommandFile(int32_t id);

// How program files and scripts are started (playback and the script engine by default).
typedef void (*CmdRunFileHook)(bool programFile, const char* path);
void Cmd_SetRunFileHook(CmdRunFileHook hook);

void Cmd_UserMenuReset();
