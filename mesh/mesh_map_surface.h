// Mapped meshes of solid faces and boundary surfaces: the driver's outer loop (boundary points of
// set 1 in walking order, u and v in its two-dimensional space) filled by transfinite
// interpolation and handed to the grid generator; the mesh is tested and deleted when it fails.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;
struct BoundaryRecord;
struct SurfaceRecord;

// A W by H region (W = side 0, H = side 1); threeSided: the fourth side collapses into the first
// corner. True when the mesh was made and kept; false leaves only the driver's boundary nodes.
bool Mesh_MapFourCorner(HWND parent, int32_t mainSet, int32_t orderSet, int32_t w, int32_t h, int32_t surfaceId,
                        const SurfaceRecord* surface, BoundaryMeshOptions* options, const BoundaryRecord* image,
                        bool threeSided);
// A three-sided loop of c, d, e divisions split into three four-sided regions meeting at a centre
// node; c + d + e must be even and each side shorter than the other two together.
bool Mesh_MapThreeCorner(HWND parent, int32_t mainSet, int32_t orderSet, int32_t c, int32_t d, int32_t e,
                         int32_t surfaceId, const SurfaceRecord* surface, BoundaryMeshOptions* options,
                         const BoundaryRecord* image);
// A node at the surface point of (u, v) of the image's space, tied to the surface and added to the
// options' node list.
bool Mesh_NodeAtParams(double u, double v, int32_t surfaceId, const SurfaceRecord* surface,
                       BoundaryMeshOptions* options, const BoundaryRecord* image, int32_t* nodeId);
// A node at p with the node defaults and the next free node ID, tied to the geometry (type and ID;
// ID 0 ties it to nothing) and added to the bit-set list (0 none).
bool Mesh_StoreNewNode(const double p[3], int32_t geomType, int32_t geomId, int32_t list, int32_t* nodeId);
// Moves the free nodes of a quadrilateral mesh towards right-angled corners; the nodes tied to the
// surface's curves and points stay. A curved surface's nodes end on the surface again.
bool Mesh_SmoothMappedMesh(int32_t nodeList, int32_t elementList, int32_t surfaceId, int32_t firstPasses,
                           int32_t secondPasses);
// False at the first quadrilateral that is not strictly convex; other topologies pass.
bool Mesh_AllQuadsConvex(int32_t elementList);
// False at the first triangle whose circumradius to inradius ratio exceeds the limit (2 for an
// equilateral triangle); other topologies pass.
bool Mesh_TrianglesWithinRatio(int32_t elementList, double limit);
