// Placed text of a view: where a block of title lines goes at one of eight placement codes, and the
// suffix that names the complex block of an output vector. The post titles and the XY plots use both.
#pragma once
#include <cstddef>
#include <cstdint>

struct ViewDrawState;

// Placement codes: 0 top left, 1 top centre, 2 top right, 3 centre left, 4 centre right,
// 5 bottom left, 6 bottom centre, 7 bottom right.
constexpr int32_t POST_PLACE_CODES = 8;
// Pixels kept free between the drawing rectangle and placed text, before doubling.
constexpr int32_t POST_TITLE_MARGIN = 2;

// "-Phase", "-Real" or "-Imag" for the complex blocks of output vector IDs, else empty.
void Post_ComplexSuffix(int32_t vectorId, char* text, size_t size);
// Alignments and start of a block of `lines` lines at a placement code; returns the line step.
// Other codes leave the outputs unset.
int32_t Post_PlaceTitleText(const ViewDrawState* ds, int32_t lines, int32_t code, int32_t* alignH, int32_t* alignV,
                            int32_t* x, int32_t* y);
