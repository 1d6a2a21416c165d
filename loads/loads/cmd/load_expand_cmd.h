// Model > Load > Expand: spreads the loads on geometry of the active load set over the mesh (for
// a look or for good), or compresses an earlier expansion away.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadEntryState;

intptr_t Load_ExpandDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// The expansion the block's choices ask for on set; entities: the loaded entities of the filter
// (ignored for "All in Set"). Loads that fail are reported and skipped.
void Load_ExpandChosen(const LoadEntryState& block, int32_t loadSet, const int32_t* entities, int32_t count);
void Load_ExpandGeometricCmd(HWND parent);
