// Coincident points: the model's default merge tolerance and the merge of the points of one list
// that lie within a tolerance of each other, the curves that use them moved onto the kept point.
// Module state: the tolerance once computed.
#pragma once
#include <cstdint>

// The model's extent (diagonal of its extents, else of its points) over 10000, kept once computed.
double Merge_DefaultTolerance();
// Merges entities of entityType (points only in this form) listed in the bit-set list (listType,
// firstSet): of each coincident pair the higher ID is merged into the lower, references included.
// The group and listing flags are accepted but make nothing here. False when the list cannot be read.
bool Merge_CheckCoincident(int32_t entityType, int32_t listType, int32_t firstSet, int32_t secondSet,
                           double tolerance, bool merge, bool keepGroup, bool mergeGroup, bool listThem,
                           bool flagA, bool flagB);
void Merge_Reset();
