// Measuring tools of the Tools menu, their model side: the areas of solid faces and the mass
// properties of a solid, with a mass element at its centre of gravity on request. The commands
// are in cmd/check_tools_cmd.h. Owns no state.
#pragma once
#include <cstdint>

// The steps of the area and mass-property commands after their selections. The area listing of
// the surfaces of a bit-set list (faces measured by the solid engine) gives the total.
double Check_ListSurfaceAreas(int32_t listSet);
struct SolidMassProperties {
    double volume, area;
    double cg[3];
    double inertia[9];  // row by row, as the engine gives it
};
// Prints a solid's mass properties; false (message 11040 when the engine fails) otherwise.
bool Check_PrintSolidProperties(int32_t solidId, SolidMassProperties* out);
// The density of the material of the solid's mesh property (0 when there is none).
double Check_SolidDensity(int32_t solidId);
// A node at the centre of gravity and, with a density other than 0, a MASS property (mass =
// density x volume, inertia scaled by the density) and element on it; the element ID, 0 for none.
int32_t Check_MakeMassElement(const SolidMassProperties& m, double density, int32_t material);
