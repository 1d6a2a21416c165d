// The Define Text (36) and Define Variables (39) dialogs and the commands that create and edit
// texts and variables. Storing and reading them is in geometry/text_variable_commands.h.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "geometry/text_variable_commands.h"
#include "platform/win/win_defs.h"

bool Geom_TextReadFields(HWND dlg, bool full);
intptr_t Geom_TextDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Edits the text of textId when it exists, else creates one preset with initial (may be null).
bool Geom_TextCmd(HWND owner, int32_t textId, const char* initial);
void Geom_EditTextCmd(HWND owner);
bool Geom_VariableReadFields(HWND dlg, bool askReplace, bool full);
intptr_t Geom_VariablesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Geom_VariablesCmd(HWND owner);
// The commands of the menu rows (the command table names them by ID).
void Geom_OnText(int32_t id, CmdFrame* frame);
void Geom_OnEditText(int32_t id, CmdFrame* frame);
void Geom_OnVariables(int32_t id, CmdFrame* frame);
