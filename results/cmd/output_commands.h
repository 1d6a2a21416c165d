// The output commands that define, fill, calculate, convert, transform and extrapolate output,
// and make output from loads and complex pairs (each in its own file of this folder).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

bool Out_DefineVectorCmd();
bool Out_CalculateCmd();
bool Out_CalculateSetsCmd();
bool Out_ConvertVectorCmd();
bool Out_FromLoadsCmd(HWND owner);
bool Out_TransformCmd(HWND owner);
void Out_CornerOutputCmd(int32_t preset);
bool Out_ConvertComplexCmd(HWND owner);
bool Out_ExpandComplexCmd(HWND owner);
