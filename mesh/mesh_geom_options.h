// The options of the geometry meshing commands (points, curves, surfaces, volumes) and dialog 207
// "Geometry Mesh Options" that asks for them; the dialog writes through the running command's block.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct GeomMeshOptions {
    int32_t expectedTopology;  // 0 Line2, 4 Quad4, 8 Brick8, 9 Point1: sets the dialog's choices
    uint8_t generateElements;  // 1 elements and nodes, 0 nodes only
    int32_t elementShape;      // 2 Tria3, 4 Quad4, 6 Tetra4, 7 Wedge6, 8 Brick8
    uint8_t rightBias;         // 1 right diagonal, 0 left
    uint8_t alternate;         // alternate the triangles' diagonal
    uint8_t mergeNodes;
    uint8_t attributesPresent;  // the selection carries meshing attributes
    uint8_t useAttributes;      // the property field was left at "Use Meshing Attributes"
};

// The defaults for a command expecting this topology: elements and nodes, right bias, shape by
// the topology (quads for plane, bricks for solids).
void Mesh_DefaultGeomOptions(GeomMeshOptions* o, int32_t expectedTopology);
// Runs dialog 207 on o; true on OK (then the header's next IDs, property and system are stored).
bool Mesh_GeomOptionsDlg(HWND parent, GeomMeshOptions* o);
