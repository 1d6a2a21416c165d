// Mesh smoothing: Laplacian or centroidal moves of the free nodes of a planar or solid element
// mesh while the boundary stays, for the command "&Smooth..." and for the mesh generators (also in
// a surface's parameter plane). Dialog 179 that asks for the options is in the commands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct PoleDevelopment;
struct SurfaceRecord;

struct SmoothingOptions {
    uint8_t method;      // 1 Laplacian, 0 centroidal
    double tolerance;    // stop when no free node moved farther in a pass
    int32_t iterations;  // most passes
    int32_t fixedList;   // bit-set list of the nodes that do not move
};

// fixedList 0 (solid) or -1 (planar) computes the fixed nodes from the free faces or edges.
// surfaceId/surface non-zero: parameter-plane mode with the node-parameter records of paramSet;
// with a development as well the nodes are smoothed in the face developed round its pole, each
// moved towards the mean of its neighbours on the face (the plane's lengths vary round the pole).
bool Mesh_SmoothCmd(HWND parent, int32_t elementList, int32_t fixedList, uint8_t useGiven, uint8_t returnOptions,
                    uint8_t* method, double* tolerance, int32_t* iterations, int32_t surfaceId,
                    const SurfaceRecord* surface, int32_t unused, int32_t paramSet, uint8_t detailed,
                    const PoleDevelopment* development = nullptr);

// The nodes a smoothing run moves, lowest ID first, and each one's neighbour entries: node IDs for
// the Laplacian method, element IDs for the centroidal one, in the order the elements give them.
struct SmoothNeighbours {
    std::vector<int32_t> nodes;
    std::vector<int32_t> first;  // the entries of nodes[i] are entries[first[i] .. first[i + 1])
    std::vector<int32_t> entries;
};

// Gathers the nodes and neighbours of an element list's elements; hasMidside (may be null) tells
// whether any element has midside nodes.
void Mesh_BuildSmoothingNeighbours(int32_t elementList, uint8_t method, SmoothNeighbours* out, bool* hasMidside);
// A plane whose points lie on a surface with lengths that vary over it: toModel gives the surface
// point of a plane point (false where there is none). meanOnSurface: the Laplacian target is
// found from the neighbours' surface points rather than from their plane points.
struct SmoothSurfacePlane {
    bool (*toModel)(const void* context, double x, double y, double point[3]);
    const void* context;
    bool meanOnSurface = true;
};

// The passes: positions read once, smoothed in memory, the moved nodes written back (after every
// pass for the centroidal method, which measures elements from the records). Moves that would
// turn an element of guardList (0: none) inside out are refused. With a surface plane, passes
// that leave a planar element folded on the surface (next to a pole or a seam the plane's
// orientation says nothing about the surface's) are run again from the start with every move
// also keeping the node's elements facing as they did on the surface; with meanOnSurface the
// Laplacian target is the plane point nearest the mean of the neighbours' surface points. False
// only when a node record cannot be written.
bool Mesh_SmoothNodes(const SmoothingOptions* options, const SmoothNeighbours& nodes, int32_t fixedList,
                      int32_t guardList, uint8_t detailed, const SmoothSurfacePlane* plane = nullptr);
// The element types the command and the centroidal weights take as planar or solid.
bool Mesh_IsSmoothPlanarType(int32_t elemType);
bool Mesh_IsSmoothSolidType(int32_t elemType);
