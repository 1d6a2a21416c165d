// Mesh smoothing: Laplacian or centroidal moves of the free nodes of a planar or solid element
// mesh while the boundary stays, for the command "&Smooth..." and for the mesh generators (also in
// a surface's parameter plane). Dialog 179 that asks for the options is in the commands.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct SurfaceRecord;

struct SmoothingOptions {
    uint8_t method;      // 1 Laplacian, 0 centroidal
    double tolerance;    // stop when no free node moved farther in a pass
    int32_t iterations;  // most passes
    int32_t fixedList;   // bit-set list of the nodes that do not move
};

// fixedList 0 (solid) or -1 (planar) computes the fixed nodes from the free faces or edges.
// surfaceId/surface non-zero: parameter-plane mode with the node-parameter records of paramSet.
bool Mesh_SmoothCmd(HWND parent, int32_t elementList, int32_t fixedList, uint8_t useGiven, uint8_t returnOptions,
                    uint8_t* method, double* tolerance, int32_t* iterations, int32_t surfaceId,
                    const SurfaceRecord* surface, int32_t unused, int32_t paramSet, uint8_t detailed);

bool Mesh_BuildSmoothingNeighbours(int32_t set, int32_t elementList, uint8_t method, bool* hasMidside);
bool Mesh_AddSmoothingNeighbour(int32_t set, int32_t nodeId, int32_t entry);
// The passes; false only when a record operation failed.
bool Mesh_SmoothNodes(const SmoothingOptions* options, int32_t set, int32_t fixedList, uint8_t detailed);

// The element list whose elements a move may not invert (0: none); set by Mesh_SmoothCmd.
void Mesh_SetSmoothingGuard(int32_t elementList);
void Mesh_SmoothReset();
