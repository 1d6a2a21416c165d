// The planar triangulator's database road: reads the loops of boundary point records, runs the
// triangulator and stores its triangles as MeshTriangleRecords in a fresh set.
#pragma once
#include <cstdint>

struct BoundaryRecord;

// The loops are the boundary point sets firstLoopSet .. firstLoopSet + loopCount - 1. Returns the
// set of the triangle records, 0 on failure (then nothing is stored and the points that refinement
// added to the first loop are removed again).
int32_t Mesh_Triangulate2D(int32_t firstLoopSet, int32_t loopCount, const BoundaryRecord* boundary, bool planar,
                           double maxEdgeSize, double maxDeviationRatio);
