// Removal of the slivers the mesher's refinement and optimisation leave where the surface may not
// be split: each flat tetrahedron loses one of its inner edges, the tetrahedra round that edge
// giving way to a new point inside, placed where the new tetrahedra's smallest angle is largest.
#pragma once
#include <cstdint>
#include <vector>

// xyz holds three coordinates a point, the surface's points first (1 to surfacePoints), tets four
// point numbers (from 1) a tetrahedron, triangles three point numbers a surface triangle (whose
// edges are never removed). Every tetrahedron of three or four surface points with a dihedral
// angle under boundDegrees is tried (elsewhere the refinement puts a point into any tetrahedron
// under its own bound), and so is every one a change makes; a change is kept only where it raises
// the smallest angle of the tetrahedra it replaces to keepDegrees or more. At most pointsLeft
// points are added. Returns how many were.
int64_t Ghs_RemoveSlivers(std::vector<float>* xyz, std::vector<int32_t>* tets, int32_t surfacePoints,
                          const std::vector<int32_t>& triangles, double boundDegrees, double keepDegrees,
                          int64_t pointsLeft);
