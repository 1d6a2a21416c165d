// Linked surface meshing: a surface linked to a master ("Matched - Link to Surface") is meshed as
// a copy of the master's mesh, node for node, its elements reversed and turned to agree with the
// slave's normal. Also the pairing of the edges of two coincident faces.
#pragma once
#include <cstdint>
#include <vector>

#include "mesh/mesh_autosize_groups.h"
#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;
struct SurfaceRecord;

// Meshes the slave from its master (meshing the master first when it has no elements; done, a
// bit-set list or 0, then receives the master). newNodes (0 none) receives the slave's boundary
// nodes. False when the slave was not meshed (with the reason printed).
bool Mesh_LinkedSurfaces(HWND parent, int32_t slaveId, const SurfaceRecord* slave, BoundaryMeshOptions* options,
                         int32_t newNodes, int32_t done);

// Edge groups of face pairs (pairs holds surface IDs two by two, A then B): the faces' vertices
// are matched and each run of A's curves between consecutive matched vertices becomes a member
// (kind 0) of a new group with the run of B's curves between their partners, A's run first. A pair
// that cannot be matched adds nothing. True when at least one pair was grouped.
bool Mesh_MatchFaceEdgeGroups(const std::vector<int32_t>& pairs, EdgeGroupList* list);
// Distance from a point to the nearest of the curves (9.99e30 when none can be read).
double Link_DistanceToCurves(const std::vector<int32_t>& curves, const double p[3]);

// Pairs coincident solid faces of different solids among the surfaces of a bit-set list, links
// the first of each pair to the second and makes the counts of their coinciding curves agree.
uint8_t Mesh_MatchAdjacentSolids(int32_t surfaceSet, uint8_t adjacentMatching, uint8_t hexMeshing,
                                 uint8_t adjustColours, uint8_t removeSlaving);
// Boxes (min x, y, z, max x, y, z) that overlap and agree in flatness enough to hold coincident faces.
// The box of a face from points along its boundary curves; false when none can be evaluated.
bool Mesh_FaceBox(int32_t surfaceId, double box[6]);
bool Mesh_BoxesMayCoincide(const double a[6], const double b[6]);
// Two solid faces that lie on each other: planar alike (normals parallel) and each boundary along the other's.
bool Mesh_FacesCoincide(int32_t a, int32_t b);
