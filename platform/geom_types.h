// Point, rectangle and size records in device units, shared by the window layer and the drawing
// layer. Kept apart so that drawing code (and the programs that only draw) need not see the
// window vocabulary.
#pragma once
#include <cstdint>

struct POINT {
    int32_t x, y;
};
struct RECT {
    int32_t left, top, right, bottom;
};
struct SIZE {
    int32_t cx, cy;
};
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16 && sizeof(SIZE) == 8, "layout");
