// The number forms the Tovel writer's files share: R12 (width 12, 8 digits) and R8 (the closest text
// of width 8, at least 4 digits: a section's 833.3333 kept as such, not 833.3), both through the
// formatter's ring of one output statement; and the pressure faces that the writer and the reader
// share.
#pragma once
#include <cstdint>

#include "core/util/txt_format.h"

inline const char* Tvl_R12(double v) { return Txt_FormatReal(v, 12, 8); }
inline const char* Tvl_R8(double v) { return Txt_FormatRealDense(v, 8, 4, false); }

// The corner slots (from 0) of face (from 1) of an element of topology, and whether a pressure on it
// is negated (face 2 of a shell); false when the face is not one of the topology's.
bool Tvl_PressureFace(int32_t topology, int32_t face, int32_t slots[4], int32_t* count, bool* negate);
