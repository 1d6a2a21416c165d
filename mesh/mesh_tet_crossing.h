// The crossing test of closed surface triangulations: two triangles that cross or touch away from
// the nodes and edges they share, found with the tetrahedral mesher's own exact predicates. One
// copy serves both the mesher library (within the shell it is handed) and the tetrahedral run
// (across the shells it hands over one by one), so that both refuse the same surfaces.
#pragma once
#include <cstdint>

// xyz: 3 floats a node; triangles: 3 node numbers from 1. True when two triangles cross, with
// their indices (from 0, first < second in the order found) in *first and *second.
bool Mesh_FindCrossingTriangles(const float* xyz, int32_t nodeCount, const int32_t* triangles, int32_t triangleCount,
                                int32_t* first, int32_t* second);
