// The interactive renumbering of the Modify menu: the output question, the selection and dialog
// 168 "Renumber To", installed as the interactive form of Mod_RenumberCmd.
#pragma once

// Installs the interactive form; the shell calls it at start-up and the Modify menu before its rows.
void Mod_InstallRenumberHooks();
