// Commands and dialogs declared apart from the model header
// editing/modify/mod_assoc.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_assoc.h"
#include "platform/win/win_defs.h"

// Modify/Associativity/Node (7) and Element (8): selection, dialog 358, the question for the nodes
// of attached elements, then Mod_ApplyAssociativity.
void Mod_AssociativityCmd(int32_t entityType);
intptr_t Mod_AssocDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Mod_AssocDlgEnable(HWND dlg);
