/*
 * Works out the pixel start and alignment of a block of title lines from the drawing rectangle and
 * text height in the draw state, and picks a suffix from the range of a vector ID. The two
 * functions are independent and keep no state.
 */
#include "views/view_title_place.h"

#include <cstdio>

#include "views/view_draw_state.h"

void Post_ComplexSuffix(int32_t vectorId, char* text, size_t size)
{
    const char* s = "";
    if (vectorId >= 1000000 && vectorId <= 1999999) s = "-Phase";
    else if (vectorId >= 2000000 && vectorId <= 2999999) s = "-Real";
    else if (vectorId >= 3000000 && vectorId <= 3999999) s = "-Imag";
    std::snprintf(text, size, "%s", s);
}

int32_t Post_PlaceTitleText(const ViewDrawState* ds, int32_t lines, int32_t code, int32_t* alignH, int32_t* alignV,
                            int32_t* x, int32_t* y)
{
    // A text height of 12 gives 13 + 1 = 14 pixels per line.
    const int32_t step = static_cast<int32_t>(1.1 * ds->textHeight) + 1;
    const int32_t d = 2 * POST_TITLE_MARGIN;
    const int32_t left = ds->winLeft, right = ds->winRight, top = ds->winTop, bottom = ds->winBottom;
    const int32_t middleX = (left + right) / 2, middleY = (top + bottom) / 2 - lines * step / 2;
    // y is the top of the block in each row, so the bottom row subtracts its full height: 3 lines
    // of 14 above bottom 400 start at 400 - 42 - 4 = 354.
    const int32_t low = bottom - lines * step - d;
    struct Place {
        int32_t h, x, y;
    };
    const Place places[POST_PLACE_CODES] = {{1, left + d, top + d}, {0, middleX, top + d},   {2, right - d, top + d},
                                            {1, left + d, middleY}, {2, right - d, middleY}, {1, left + d, low},
                                            {0, middleX, low},      {2, right - d, low}};
    if (code < 0 || code >= POST_PLACE_CODES) return step;
    *alignH = places[code].h;
    *alignV = 1;
    *x = places[code].x;
    *y = places[code].y;
    return step;
}
