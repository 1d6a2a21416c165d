// BASIC scripts: run from the command line, user menus and command files, and the requests of a
// script editor. This first form checks the script it is given; running it comes with the engine.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// False when the script cannot be opened (reported with 10004).
bool Basic_RunScript(const char* file);
// A script editor's request (registered message "SCRIPT_EDIT_MSG"); the byte result.
uint8_t Basic_ScriptFromMessages(WPARAM request, LPARAM value);
