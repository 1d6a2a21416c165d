// Titles of a results view: the post titles (output set, deformation, contour) and the view
// legend (view, load set, constraint set, group), placed in one of eight positions of the view.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
// The texts the two blocks draw, in drawing order.
std::vector<std::string> Post_TitleEntries(const ViewDrawState* ds);
std::vector<std::string> Post_ViewLegendEntries(const ViewDrawState* ds);
void Post_DrawViewLegend(ViewDrawState* ds);
void Post_DrawTitles(ViewDrawState* ds);
