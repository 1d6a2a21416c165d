// The option block of one boundary-mesher run and its defaults; dialog 175 "Generate Boundary
// Mesh" that edits it is asked through the mesh hooks. The caller owns the block; the mesher
// reads the current one.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct NodeRecord;
struct ElementRecord;
struct SurfaceDefinition;
struct PoleDevelopment;

struct BoundaryMeshOptions {
    double maxAspectRatio;       // 2.0, 1 to 100
    double quadAngleTolerance;   // 60 degrees, 0 to 90
    int32_t elementShape;        // 3 triangles, 4 quadrilaterals
    int32_t minElementsBetween;  // 1, 1 to 65535
    int32_t quickCutNodes;       // 30; 99999999 when quick-cut is off
    int32_t nodeListSet;         // set by the run
    int32_t elementListSet;      // set by the run
    int32_t parameterSet;        // 0: set 1, cleared by the run
    NodeRecord* nodeTemplate;
    ElementRecord* elementTemplate;
    SurfaceDefinition* surfaceDefinition;  // null: the run loads and frees it
    double maxX, maxY, minX, minY;
    double extentSum;
    double coordinateScale;
    uint8_t scaled;
    uint8_t laplacian;         // 1 Laplacian, 0 centroidal
    double smoothTolerance;    // 0.001
    int32_t smoothIterations;  // 20; 0 switches smoothing off
    double edgeLengths[4];
    uint8_t lengthMapping;
    double stretch[3];
    uint8_t stretchSwap, stretchFlag, stretchOn;
    uint8_t inMemory;
    int32_t dialogTitle;  // string ID of the caption, 0 keeps "Generate Boundary Mesh"
    int32_t meshingSurface;
    uint8_t offerAttributes;
    uint8_t attributesChosen;
    uint8_t projectToSurface;
    int32_t projectionSurface;
    double interiorSize;
    double refinementRatio;
    uint8_t surfacePlanar;
    uint8_t fastTri;
    uint8_t midsideOnGeometry;
    uint8_t limitDistortion;    // 1
    double maxDistortionAngle;  // 10 degrees, 0 to 90
    // With stretch on: the mesher's plane is this development of a face's pole (null: the
    // stretch values' linear draw-in). Owned by the caller for one run.
    const PoleDevelopment* poleDevelopment;
};

// Clears the block and gives it its defaults (shape 3 when shape is 2, else 4; fast tri from the
// preference), makes it the mesher's current block and, with ask, runs dialog 175. True when the
// dialog ended with OK (or was not asked); attributesChosen (may be null) receives the choice of
// "Use Meshing Attributes".
bool Mesh_BoundaryMeshDialog(HWND parent, BoundaryMeshOptions* options, int32_t shape, int32_t title, bool ask,
                             bool offerAttributes, uint8_t* attributesChosen);
// The mesher's current option block (null before the first dialog).
BoundaryMeshOptions* Mesh_CurrentBoundaryOptions();
void Mesh_SetCurrentBoundaryOptions(BoundaryMeshOptions* options);
