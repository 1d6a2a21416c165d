// The options of one tetrahedral meshing run. The command fills the record at the start of every
// run; every step of the run (the dialogs, the mesher callbacks, smoothing) reads it through the
// one module pointer Mesh_TetOptions.
#pragma once
#include <cstdint>

struct TetMeshOptions {
    uint8_t checkSurfaceElements;   // sort the surface elements into closed shells first
    uint8_t deleteSurfaceElements;  // delete each shell's elements after it was meshed
    uint8_t smoothSolidElements;
    uint8_t midsideOnSurfaces;  // move new midside nodes on the shell onto the geometry
    uint8_t detailedStatus;
    double smoothTolerance;
    uint8_t surfaceOnlyAllowed;
    uint8_t surfaceMeshOnly;
    uint8_t midsideNodes;  // 10-node tetrahedra
    int32_t solid;         // solid the new nodes and elements are linked to, 0 none
    uint8_t limitMidsideDistortion;
    double maxMidsideAngle;  // degrees
    int32_t* nodeMap;        // library node number minus 1 to node ID, owned by the run
    int32_t newElementList;  // bit-set list of every tetrahedron made in the run, 0 = none yet
    int32_t maxElements;     // 0 = automatic
    uint8_t libraryOption;
    double growthRatio;
    uint8_t attributesAvailable;
    uint8_t useAttributes;
    uint8_t adjustNodalPrecision;
};

// The record of the current (or last) run; null before the first.
TetMeshOptions* Mesh_TetOptions();
void Mesh_SetTetOptions(TetMeshOptions* options);
// Clears the record and fills it with the starting values for the given mode.
void Mesh_InitTetOptions(TetMeshOptions* options, int32_t solid, bool elementsMode, bool surfacesMode);
