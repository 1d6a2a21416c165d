// The meshing surface of a boundary: the plane that fits a list of boundary locations best
// (least squares), whose unit normal the boundary commands and the boundary plane frame use.
#pragma once
#include <cstdint>

// method 0 fits the least-squares plane first; any method falls back to the first point triple
// that spans a plane. entityType: 7 nodes or 3 points of a bit-set list (type 78), or 71, the
// point-list records of set listOrSet. True with the unit normal (its largest component positive);
// nodes and points that span no plane print 10430.
bool Mesh_FindBoundarySurface(int32_t method, int32_t entityType, int32_t listOrSet, double* nx, double* ny,
                              double* nz);
