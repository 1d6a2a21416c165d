// Hard points of surface meshes: each mesh point of a surface is projected onto it, found in the
// surface's elements, and either the nearest free node moves onto it (when the element shapes stay
// acceptable) or the element holding it is split at a new node; the triangles are cleaned up after.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct BoundaryRecord;
struct BoundaryMeshOptions;
struct SurfaceRecord;

// elementList: the surface's elements (updated by the splits); fixedNodes: nodes that may not move
// (0: the nodes on the free edges of the elements). False when the surface has no mesh points or
// a read, projection or split failed (what was done stays).
bool Mesh_InsertHardPoints(HWND parent, int32_t surfaceId, int32_t elementList, int32_t fixedNodes,
                           double quadSplitDegrees, int32_t elementShape);

// Installs the insertion as the boundary mesher's hard-point step.
void Mesh_InstallHardPoints();
