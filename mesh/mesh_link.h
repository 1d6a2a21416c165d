// Linked surface meshing: a surface linked to a master ("Matched - Link to Surface") is meshed as
// a copy of the master's mesh, node for node, its elements reversed and turned to agree with the
// slave's normal. Also the pairing of the edges of two coincident faces.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;
struct SurfaceRecord;

// Meshes the slave from its master (meshing the master first when it has no elements; done, a
// bit-set list or 0, then receives the master). newNodes (0 none) receives the slave's boundary
// nodes. False when the slave was not meshed (with the reason printed).
bool Mesh_LinkedSurfaces(HWND parent, int32_t slaveId, const SurfaceRecord* slave, BoundaryMeshOptions* options,
                         int32_t newNodes, int32_t done);

// Edge groups of two coincident faces: member 2k the master's curves, member 2k+1 the slave's
// curves that run along them. False when some slave curve lies along no master curve.
bool Mesh_MatchFaceEdgeGroups(int32_t masterId, int32_t slaveId, std::vector<std::vector<int32_t>>* groups);

// Pairs coincident solid faces of different solids among the surfaces of a bit-set list, links
// the first of each pair to the second and makes the counts of their coinciding curves agree.
uint8_t Mesh_MatchAdjacentSolids(int32_t surfaceSet, uint8_t adjacentMatching, uint8_t hexMeshing, uint8_t adjustColours,
                                 uint8_t removeSlaving);
// Boxes (min x, y, z, max x, y, z) that overlap and agree in flatness enough to hold coincident faces.
bool Mesh_BoxesMayCoincide(const double a[6], const double b[6]);
// Two solid faces that lie on each other: planar alike (normals parallel) and each boundary along the other's.
bool Mesh_FacesCoincide(int32_t a, int32_t b);
