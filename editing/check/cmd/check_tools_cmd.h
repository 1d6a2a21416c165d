// Measuring commands of the Tools menu: distance and angle between located points (also one
// measurement for the equation editor), curve lengths, solid-face areas and the mass properties
// of a solid, and the Tools rows of the check commands. Owns no state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// With result: one measurement stored there, no message; without: measures until Cancel.
void Check_DistanceCmd(HWND parent, double* result);
void Check_AngleCmd(HWND parent, double* result);
void Check_MeasureCurvesCmd(HWND parent);
void Check_SurfaceAreaCmd(HWND parent);
void Check_SolidPropertiesCmd(HWND parent);

// The Tools rows of the check and measure commands; false for any other command ID.
bool Check_RunMenuCommand(int32_t id, HWND window);
