// Coincident curves and the planarity check of nodes: the curve identity test, the replacement of
// a removed curve by the kept one in every record that names it, and the search over a list of
// curves. The Tools, Check commands are in cmd/merge_curves_cmd.h.
#pragma once
#include <cstdint>

#include "core/records/curve_record.h"

// Same kind and the same point IDs in the same or (by kind) reversed order; solid edges never.
bool Merge_CurvesCoincide(int32_t idA, const CurveRecord* a, int32_t idB, const CurveRecord* b, bool* reversed);
// Moves the references of the removed curve to the kept one and deletes it; the delete's result.
bool Merge_ReplaceCurve(int32_t kept, int32_t removed, bool reversed);
struct MergeOptions;
// The search and merge of coincident curves over bit-set list `list` (list + 1 takes their points)
// by the options, then the keep and merge groups; silent: no listing and no messages beyond errors.
// Deletes the scratch lists (with the command's lists 1 and 2 unless silent) and withdraws the
// published options at the end.
void Merge_CoincidentCurvesOfList(int32_t list, const MergeOptions& options, bool silent);
