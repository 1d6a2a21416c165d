// BASIC scripts: running and compiling them with our engine (platform/basic), the include
// expansion, the File menu's script commands and the requests of a script editor.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t BASIC_E_FAIL = (int32_t)0x80004005;

// Runs a script (source, or compiled code recognised by its magic number); 0 or BASIC_E_FAIL.
// Every caller's owner is the main window. Script lists are deleted when the outermost run ends.
int32_t Basic_RunScript(const char* path);
// Whether the script Basic_RunScript would run is there (as named, or along INCLUDE); when it is
// not, says so ("Not Found") as a refusal, the one line of a script that never ran, in a box with
// box (a partner's poke is answered at once: it shows none).
bool Basic_ScriptThere(const char* path, bool box);
// Compiles a script to the path with everything from the file name's first point replaced by
// ".bax"; 0 or BASIC_E_FAIL.
int32_t Basic_CompileScript(const char* path);
// Writes the script with its include lines (keyword "$INCLUDE:") expanded to a new temporary
// file, whose path goes to expanded (260 bytes); true when it may be compiled.
bool Basic_ExpandIncludes(const char* path, char* expanded, const char* keyword);
// Removes from TMPDIR the expanded copies that runs which ended without removing them (killed)
// left; a running process's copies stay. Done at start-up, and by a run's first expansion.
void Basic_RemoveCopiesOfEndedRuns();
// The menu commands 1030, 1050 and 1031; false only when the user cancels the file choice.
bool Basic_RunScriptCmd(HWND owner);
bool Basic_CompileScriptCmd(HWND owner);
bool Basic_EditScriptCmd(HWND owner);
// A script editor's request (registered message "SCRIPT_EDIT_MSG"); the result 1 or 0.
uint8_t Basic_ScriptFromMessages(WPARAM request, LPARAM value);
// The editor window registered by request 1, 0 when none.
uint32_t Basic_EditorWindow();
// Polled during a run: true stops it (the shell installs its termination request). outerRun is
// told when the outermost run starts (true) and when it has ended (false); either may be null.
void Basic_SetStopHook(bool (*stop)(), void (*outerRun)(bool running));
