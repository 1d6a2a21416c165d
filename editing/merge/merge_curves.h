// Coincident curves and the planarity check of nodes: the curve identity test, the replacement of
// a removed curve by the kept one in every record that names it, and the two Tools, Check commands.
#pragma once
#include <cstdint>

#include "core/records/curve_record.h"
#include "platform/win/win_defs.h"

// Same kind and the same point IDs in the same or (by kind) reversed order; solid edges never.
bool Merge_CurvesCoincide(int32_t idA, const CurveRecord* a, int32_t idB, const CurveRecord* b, bool* reversed);
// Moves the references of the removed curve to the kept one and deletes it; the delete's result.
bool Merge_ReplaceCurve(int32_t kept, int32_t removed, bool reversed);
// silent: volume building's form on its bit-set list curveSet (merge, 1e-8, no groups, no listing).
void Merge_CoincidentCurvesCmd(bool silent, int32_t curveSet);
void Merge_PlanarityCheckCmd();
intptr_t Merge_PlanarityDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
