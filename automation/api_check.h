// The coincidence-check script functions: ChkCoincNodes and ChkCoincPoint merge the coincident
// nodes or points of the script's bit-set lists.
#pragma once

// Installs the family's handlers in the signature table.
void Api_InstallCheck();
