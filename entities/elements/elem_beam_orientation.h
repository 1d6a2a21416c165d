// The orientation a line element gets when none is given: a vector across the element axis,
// from the global Z axis (or the Y axis for an element along Z).
#pragma once
#include <cstdint>

struct ElementRecord;

// Fills the orientation vector (not normalised) from the two end nodes; writes element id when
// write is set. An end node that cannot be read counts as at the origin.
void Elem_DefaultBeamOrientation(int32_t id, ElementRecord* record, bool write);
