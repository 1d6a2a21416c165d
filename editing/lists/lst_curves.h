// The curve listing of the List menu: a table of the chosen curves with their points, length and
// arc geometry, mesh attributes, B-spline knots and mesh locations, sorted by the listing options.
#pragma once
#include <cstdint>

// Lists the curves of bit-set list 1 by the sort options.
void Lst_ListCurves();
void Lst_CurveHeading(int32_t first, int32_t second);
void Lst_CurveBlock(int32_t set, int32_t curveId);
