// The Misc family of script functions: the shared field parser and the model notes.
#pragma once

// Installs the family's handlers in the signature table.
void Api_InstallMisc();
