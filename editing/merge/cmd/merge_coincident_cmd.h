// Commands and dialogs declared apart from the model header
// editing/merge/merge_coincident.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/merge/merge_coincident.h"
#include "platform/win/win_defs.h"

// The Tools, Check command for nodes or points; fromScript runs the automation form on the given
// bit-set lists (mergeSet <= 0: the check list) with the given tolerance (negative: 1e-8).
void Merge_CoincidentNodesCmd(int32_t type, bool fromScript, int32_t checkSet, int32_t mergeSet, double tolerance);
intptr_t Merge_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
