// The meshing surface of a boundary: the plane that fits a list of boundary locations best
// (least squares), whose unit normal the boundary commands and the boundary plane frame use.
#pragma once
#include <cstdint>

// mode: 0 or 1 (accepted alike here); pointType: 71, a point list in pointSet. True with the unit
// normal of the fitted plane (its largest component positive); on failure prints 10430 and returns false.
bool Mesh_FindBoundarySurface(int32_t mode, int32_t pointType, int32_t pointSet, double* nx, double* ny, double* nz);
