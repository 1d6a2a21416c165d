// Nodal-load helpers the deck writers share: whether values are numbers, and the axes of a node's
// output system along which a nodal load given in another system acts.
#pragma once
#include <cstdint>

#include "core/records/load_record.h"

// True when the n values are all finite numbers.
bool Deck_AllFinite(const double* v, int32_t n);
// The axes of outputCsys a nodal load acts along at its node: the load's own flags when both
// systems agree; otherwise every axis its flagged unit vectors reach there.
void Deck_LoadAxesInSystem(const LoadRecord& r, int32_t outputCsys, bool active[3]);
