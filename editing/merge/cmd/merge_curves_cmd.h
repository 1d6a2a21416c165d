// Tools, Check, Coincident Curves and Planar: the selections, the options and planarity dialogs,
// the listing of nodes off their plane and the move onto it.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// silent: volume building's form on its bit-set list curveSet (merge, 1e-8, no groups, no listing).
void Merge_CoincidentCurvesCmd(bool silent, int32_t curveSet);
void Merge_PlanarityCheckCmd();
intptr_t Merge_PlanarityDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
