// The boundary mesher's run: one outer loop with its holes becomes triangles or quadrilaterals in
// the model, by the fast triangulator or by decomposition, then cleaned up, smoothed and counted.
// A run owns its copy of the option block, the loop store and every boundary point set.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;
struct BoundaryRecord;
struct SurfaceRecord;

// boundary null: first is a stored boundary's ID (its loops are built from the curves); else the
// loops are prepared in sets first .. first + count - 1 and boundaryNodes lists their nodes.
// The node and element lists of the run are written back into options.
bool Mesh_MeshBoundaries(HWND window, const BoundaryRecord* boundary, int32_t first, int32_t count,
                         int32_t boundaryNodes, BoundaryMeshOptions* options, bool report);

// Two quadrilaterals sharing three nodes with a straight corner between them become one.
void BMesh_MergeFlatQuads(double tolerance, int32_t elementList, int32_t nodeList);
// Quadrilaterals with a corner angle off 90 degrees by more than tolerance (radians) are split.
void Mesh_SplitBadQuads(double tolerance, int32_t elementList);

// The hard points of the meshing surface, inserted into the run's elements after smoothing, by the
// module that owns them when it has installed itself (until then the run has none to insert).
// Arguments: boundary, meshing surface, element list, boundary-node list, parameter set (0 for a
// planar boundary), quad angle tolerance, the run's options, the surface record (mapped boundaries
// only, else null), the mapping kind and the element shape.
using BMeshHardPointHook = bool (*)(const BoundaryRecord* boundary, int32_t surface, int32_t elementList,
                                    int32_t boundaryNodes, int32_t parameterSet, double quadTolerance,
                                    const BoundaryMeshOptions* options, const SurfaceRecord* surfaceRecord,
                                    int32_t mappingKind, int32_t elementShape);
void Mesh_SetHardPointHook(BMeshHardPointHook hook);
