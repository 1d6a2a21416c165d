// Curve copies onto copied points: the curve worker of the copy commands and the collection of the
// points a curve uses (its five point slots and the control points of its B-spline record).
#pragma once
#include <cstdint>

bool Copy_AddCurvePoints(int32_t curveId, int32_t pointList);
// Curves of the list onto the points mapped by pointMapSet (unmapped points stay); curveMapSet 0
// keeps no curve map. False at the first failed store or write.
bool Copy_CopyCurves(int32_t list, int32_t pointMapSet, bool useCurrent, int32_t curveMapSet);
