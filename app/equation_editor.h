// The Equation Editor (dialog 147) that builds an expression for a numeric field, and the
// replacement procedures of the Edit, ComboBox, ListBox and Button controls of every dialog
// (F1 help, Ctrl+E). Owns the field the editor writes back to and the system class procedures.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/win_defs.h"

// Opens the editor for field; OK writes the expression text into it. The dialog's result.
intptr_t App_ShowEquationEditor(HWND field);
intptr_t Equ_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// What "Insert Fu&nction" puts at the caret: a "(->)" function takes the kind code (none: empty
// parentheses with the caret inside); another function with "(" leaves the caret after it.
// text receives the inserted text, caretBack how far the caret moves back from its end.
void Equ_FunctionInsertion(const char* function, int32_t kindCode, std::string* text, int32_t* caretBack);

// Fetches the system procedures of the four classes and has every dialog install the
// replacements on its controls.
void Equ_InstallFieldProcs();
LRESULT Ui_EditProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Ui_ComboBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Ui_ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Ui_ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l);
