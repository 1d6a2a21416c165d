// The working list of the function dialog (247): its points in x order, and the entry methods that
// fill it (range scaling and repetition, linear ramps).
#pragma once
#include <cstdint>

// Range edits of the working list (points with from - 1e-15 <= x <= to + 1e-15). ScaleRange maps
// each such point to (x * xScale + xAdd, y * yScale + yAdd), a scale below 1e-15 in size taken as
// 1; RepeatRange adds copies k = 1..copies shifted by k * increment in x. False with a message
// when the range holds no point. *pointId: the last point inserted.
bool Func_ScaleRange(double from, double to, double xScale, double xAdd, double yScale, double yAdd, int32_t* pointId);
bool Func_RepeatRange(double from, double to, double increment, int32_t copies, int32_t* pointId);
// Linear ramp from (x, y) to (toX, toY) by deltaX into the working list: x = x0 + i * deltaX,
// with toX itself taken when the last step reaches it within a relative 1e-9. False when a write
// fails or the arguments make no ramp (toX not above x, deltaX not positive).
bool Func_AddRamp(double x, double y, double toX, double toY, double deltaX, int32_t* pointId);

// The working list of dialog 247.
void Func_ClearWorkList();
int32_t Func_WorkPointCount();
bool Func_ReadWorkPoint(int32_t pointId, double* x, double* y);
