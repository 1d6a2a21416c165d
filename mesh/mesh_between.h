// Regular meshes between 2 to 8 corners without geometry: the request of the Between command,
// the generation of one region (corner preparation with the angle unwrap of cylindrical and
// spherical systems, transfinite node placement, the mapped grid generator) and its command.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t BETWEEN_NODES = 0, BETWEEN_ELEMS = 1, BETWEEN_BOTH = 2;

// One Between command's request; cleared at the start of each command.
struct BetweenRequest {
    int32_t mode;           // BETWEEN_NODES, BETWEEN_ELEMS or BETWEEN_BOTH
    int32_t shape;          // linear topology: 0 line, 2 tri, 4 quad, 6 tetra, 7 wedge, 8 brick
    uint8_t right;          // 1 right diagonal, 0 left
    int32_t alternate;      // alternate the diagonal
    int32_t corners;        // 2, 3, 4, 5, 6 or 8 (4 with a solid shape is the tetrahedron "4T")
    int32_t n[3];           // nodes per direction (0 read as 1)
    double bias[3];         // bias per direction (1 = equal spacing)
    int32_t increment[2];   // node ID increments of directions 2 and 3 (elements only)
    int32_t cornerNode[8];  // corner node IDs; 0 = the location in coord is used
    double coord[3][20];    // corner coordinates: global while entered, the active system's in generation
    int32_t geometric;      // geometric bias
};

// The element type new elements get: the active property's, else the header's default.
int32_t Mesh_ActiveElementType();

// The setting that chooses the direction angles run between corners in curvilinear systems.
bool Mesh_BetweenClockwise();
void Mesh_SetBetweenClockwise(bool on);

// True for the tetrahedron region (four corners with a solid shape).
bool Mesh_BetweenIsTetra(const BetweenRequest& r);
// The number of nodes the region makes for its corner count and N1 to N3.
int32_t Mesh_BetweenExpectedNodes(const BetweenRequest& r);

// Generates one region in the active coordinate system. boundaryList (a DBT_ID_BITS set, 0 none)
// gets the nodes on the grid's boundary. True on success; coincident corners make nothing, a
// count mismatch makes nodes only; a refused element stops the elements and keeps the nodes.
bool Mesh_BetweenGenerate(HWND window, BetweenRequest* r, int32_t boundaryList);
