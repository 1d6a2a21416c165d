// The number forms the Tovel writer's files share: R12 (width 12, 8 digits) and R8 (width 8, 4
// digits), both through the formatter's ring of one output statement.
#pragma once
#include "core/util/txt_format.h"

inline const char* Tvl_R12(double v) { return Txt_FormatReal(v, 12, 8); }
inline const char* Tvl_R8(double v) { return Txt_FormatReal(v, 8, 4); }
