// The interactive renumbering of the Modify menu: the output question, the selection and dialog
// 168 "Renumber To", installed as the interactive form of Mod_RenumberCmd.
#pragma once
#include "editing/modify/mod_renumber.h"

// Installs the interactive form; the shell calls it at start-up and the Modify menu before its rows.
void Mod_InstallRenumberHooks();

// Dialog 168 "Renumber To".
intptr_t Renum_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
