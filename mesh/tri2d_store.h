// The planar triangulator's database road: reads the loops of boundary point records, runs the
// triangulator and stores its triangles as MeshTriangleRecords in a fresh set, which it then
// makes Tria3 elements.
#pragma once
#include <cstdint>

struct BoundaryMeshOptions;
struct BoundaryRecord;

// The loops are the boundary point sets firstLoopSet .. firstLoopSet + loopCount - 1. Returns the
// set of the triangle records, 0 on failure (then nothing is stored and the points that refinement
// added to the first loop are removed again).
int32_t Mesh_Triangulate2D(int32_t firstLoopSet, int32_t loopCount, const BoundaryRecord* boundary, bool planar,
                           double maxEdgeSize, double maxDeviationRatio);

// The triangles of set triangleSet become Tria3 elements of the options' element template, in the
// order of their records, each at the next free element ID, added to the options' element list;
// a corner whose boundary point has no node yet gets one (BMesh_AddPoint). With reversed the
// elements turn the other way. The elements are written a run of pages at a time and each
// node's counter raised once; the records are those that storing one element after the other
// leaves. False when a point cannot be read or given its node, or an element cannot be stored
// (the elements before it stay).
bool Mesh_StoreTriangleElements(const BoundaryRecord* boundary, int32_t triangleSet, BoundaryMeshOptions* o,
                                bool reversed);
