// The contour legend of a results view (level swatches with their values, in one of eight
// positions) and the labels of the contour's maximum and minimum at their entities.
#pragma once
#include <cstdint>

struct ViewDrawState;

void Post_DrawContourLegend(ViewDrawState* ds);
void Post_DrawMaxMinMarkers(ViewDrawState* ds);
