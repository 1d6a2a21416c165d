// Function tables for the deck writers: the merged, sorted abscissae of several functions (one
// table row per abscissa) and the value of a quantity scaled by a function at an abscissa.
#pragma once
#include <cstdint>

// Walks the functions of bit-set list (listType, listSet) and leaves in sort list (sortType,
// outSet) one entry per distinct abscissa in ascending entry order, key 1 = x and key 2 = y as
// floats. Abscissae within tolerance (relative) of the last kept one are dropped.
void Func_CollectAbscissae(int32_t listType, int32_t sortType, int32_t listSet, int32_t outSet, double tolerance);

// value times the function at x: interpolated inside the table and extended linearly beyond both
// ends. Function 0, or a function without points, gives the value itself; a function with one
// point, or an extension whose two points share x, gives value times the y of the end point.
double Func_Interpolate(float x, double value, int32_t funcId);
