// The Equation Editor (dialog 147) that builds an expression for a numeric field, and the
// replacement procedures of the Edit, ComboBox, ListBox and Button controls of every dialog
// (F1 help, the Ctrl-letter keys). Owns the field the editor writes back to and the system class procedures.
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

// Ctrl+L: an ID chosen from the entities the field takes (a material or layer field, or the ID
// field of the selection dialog for some types) into the field; other fields beep.
void Equ_PickIdIntoField(HWND field);
// Ctrl+Z: a located point into the coordinate triple the field belongs to, the focus then past its
// Z field; other fields beep, and nothing happens while a Locate dialog is open.
void Equ_LocateIntoXyz(HWND field);

// Fetches the system procedures of the four classes and has every dialog install the
// replacements on its controls.
void Equ_InstallFieldProcs();
LRESULT Ui_EditProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Ui_ComboBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Ui_ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Ui_ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l);
// The edit field inside a combo box: F1 only.
LRESULT Ui_ComboEditProc(HWND h, UINT msg, WPARAM w, LPARAM l);
