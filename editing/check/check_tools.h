// Measuring tools of the Tools menu: distance and angle between located points (also one
// measurement for the equation editor), curve lengths, solid-face areas and the mass properties
// of a solid, with a mass element at its centre of gravity on request. Owns no state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// With result: one measurement stored there, no message; without: measures until Cancel.
void Check_DistanceCmd(HWND parent, double* result);
void Check_AngleCmd(HWND parent, double* result);
void Check_MeasureCurvesCmd(HWND parent);
void Check_SurfaceAreaCmd(HWND parent);
void Check_SolidPropertiesCmd(HWND parent);

// The steps of the area and mass-property commands after their selections. The area listing of
// the surfaces of a bit-set list (faces measured by the solid engine) gives the total.
double Check_ListSurfaceAreas(int32_t listSet);
struct SolidMassProperties {
    double volume, area;
    double cg[3];
    double inertia[9];   // row by row, as the engine gives it
};
// Prints a solid's mass properties; false (message 11040 when the engine fails) otherwise.
bool Check_PrintSolidProperties(int32_t solidId, SolidMassProperties* out);
// The density of the material of the solid's mesh property (0 when there is none).
double Check_SolidDensity(int32_t solidId);
// A node at the centre of gravity and, with a density other than 0, a MASS property (mass =
// density x volume, inertia scaled by the density) and element on it; the element ID, 0 for none.
int32_t Check_MakeMassElement(const SolidMassProperties& m, double density, int32_t material);

// The Tools rows of the check and measure commands; false for any other command ID.
bool Check_RunMenuCommand(int32_t id, HWND window);
