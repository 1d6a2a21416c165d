// Function points in x order: insertion into a function's points (type 36, set = function ID)
// and into the working list of the function dialog (type 71, main set), and the names and axis
// labels of the function types.
#pragma once
#include <cstdint>

// Inserts (x, y) into the points of function funcId after every point whose x is not greater;
// later points move up one ID. *pointId is the new point's ID. False when a write fails.
bool Func_InsertPoint(int32_t funcId, double x, double y, int32_t* pointId);

// The same on the working list of the function dialog; a point beyond the last is appended at once.
bool Func_InsertWorkPoint(double x, double y, int32_t* pointId);

// String numbers of the type's name and of its X and Y axis labels; false for codes outside 0 to 16.
bool Func_TypeStrings(int32_t funcType, int32_t* nameId, int32_t* xLabelId, int32_t* yLabelId);
