// Swept hexahedral meshing: the run's options, the sweep grid (L node layers of H columns over a
// base mesh), the layers of bricks and wedges built on it, their checks, smoothing and midside
// nodes. Owns the options pointer of the running command; the grid lives with its caller.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct HexMeshOptions {
    uint8_t checkSurfaceElements;
    uint8_t deleteSurfaceElements;  // delete the base/bounding elements after a good mesh
    uint8_t smoothSolidElements;    // smooth inner layers even when the columns are straight
    uint8_t midsideOnSurfaces;
    uint8_t detailedStatus;
    double smoothTolerance;
    uint8_t surfaceMeshOnlyOffered;
    uint8_t surfaceMeshOnly;
    uint8_t midsideNodes;  // Brick20 / Wedge15
    int32_t firstSolid;
    uint8_t limitMidsideDistortion;
    double maxMidsideAngle;
    int32_t maxElements;
    uint8_t attributesOffered;
    uint8_t useAttributes;
    uint8_t alternateSmoothing;  // structured stencil over the layers
    uint8_t mergeSlavedNodes;
};

// The sweep grid. grid[r * H + c] is the node of layer r above base column c; columns 0..G-1 are
// the base boundary nodes. conn holds four columns per base element (the fourth -1 for a
// triangle); adjacency the base node neighbours as -(column + 1), (neighbour + 1)..., ended by
// HEX_ADJACENCY_END; elements the created element IDs, layer after layer (0 where none was made).
constexpr int32_t HEX_ADJACENCY_END = -100000998;
struct HexSweepGrid {
    int32_t L = 0, H = 0, G = 0, E = 0;
    std::vector<int32_t> grid;
    std::vector<int32_t> conn;
    std::vector<int32_t> adjacency;
    std::vector<int32_t> elements;
    std::vector<uint8_t> reversed;  // per element: corners taken c0, c1, c2, c3 (base facing away)
};

// The options of the running command (null between commands).
HexMeshOptions* Hex_Options();
void Hex_SetOptions(HexMeshOptions* options);
void Hex_DefaultOptions(HexMeshOptions* o, int32_t firstSolid, bool attributesOffered);

// Makes sure a solid property (type 25 or 26) is active (the model's first one when the active
// property is not solid, a new one when there is none), then runs dialog 295 unless noDialog;
// true on OK (or without the dialog).
bool Hex_InitOptions(HWND parent, int32_t firstSolid, bool attributesOffered, HexMeshOptions* o, bool noDialog);
// Whether the active property is of a solid element type.
bool Hex_ActiveTypeIsSolid();

// The element form: base and bounding elements (top, or top and sides) given by ID. Fills the grid
// (L, H, G, E, node grid, connectivity, adjacency); false with the sweep messages (solidId in them)
// when the lateral meshes are not mapped grids, the counts do not fit or the top does not match.
bool Hex_BuildSweepGridFromElements(int32_t solidId, const std::vector<int32_t>& base,
                                    const std::vector<int32_t>& bounding, HexSweepGrid* g);
// Matches the interior base nodes with top nodes through the edges of both meshes. partner maps
// node IDs both ways and holds the boundary pairs on entry. False when the meshes do not match.
bool Hex_MatchTopNodes(const std::vector<std::vector<int32_t>>& baseElems,
                       const std::vector<std::vector<int32_t>>& topElems, std::vector<int32_t>* adjacencyIds,
                       std::vector<std::pair<int32_t, int32_t>>* partners);

// New nodes of the inner layers (linked to the solid's volume entry when solidId != 0) and the
// bricks and wedges, each stored with positive volume. False when nothing could be made.
bool Hex_CreateLayers(int32_t solidId, HexSweepGrid* g);
// Every created element exists and has positive Jacobians at all its corners.
bool Hex_CheckElements(const HexSweepGrid& g);
// Deletes the created elements and the inner-layer nodes.
void Hex_DeleteMesh(HexSweepGrid* g);
// Only with delete surface elements set: with a bit-set list (elementList) and the success flag,
// deletes its elements; with a solid instead (elementList 0), the elements on all its faces are
// deleted on success and recoloured (colour 4) on failure.
void Hex_FinishSurfaceElements(int32_t solidId, int32_t elementList, bool success);

// Smoothing and midside nodes.
bool Hex_ColumnsStraight(const HexSweepGrid& g);
// The structured neighbour table of a base that is a grid of quadrilaterals: per column 8 column
// indices (4 edge, 4 diagonal neighbours; -1 none) filled for columns used by four elements.
bool Hex_CheckBaseGrid(const HexSweepGrid& g, std::vector<int32_t>* neighbours);
void Hex_SmoothLayers(bool alternate, HexSweepGrid* g);
void Hex_SmoothStructured(bool stencil, HexSweepGrid* g, const std::vector<int32_t>& neighbours);
// Brick20/Wedge15 midside nodes for the swept elements; those on the boundary are linked to (and,
// with the options' midside nodes on surfaces, moved onto) the solid's faces and edges, or without
// a solid the geometry the surface elements of elementList (bit list, 0 for none) were meshed on.
bool Hex_AddMidsideNodes(int32_t solidId, HexSweepGrid* g, int32_t elementList = 0);

// Smallest corner Jacobian determinant of a brick (8 positions) or wedge (6 positions), in the
// element's corner order; negative or zero for an inverted or flat corner.
double Hex_MinCornerJacobian(const double (*p)[3], int32_t corners);

// The faces of a solid as the base-face search sees them: one entry per face.
struct HexFaceEntry {
    int32_t surfaceId;
    uint8_t planar;
    double normal[3];                 // unit normal of a planar face
    std::vector<int32_t> neighbours;  // surface IDs of the faces that share an edge with it
    int32_t mark;                     // HEX_FACE_*
};
enum : int32_t { HEX_FACE_NONE = 0, HEX_FACE_CAP = 1, HEX_FACE_SIDE = 2 };
// Marks the cap grown from the start face over coplanar neighbours (normals within a dot product
// of 0.9999) and, around it, the side faces; the count of side faces in *sides. False when a
// neighbour is not in the table.
bool Hex_MarkCapFaces(int32_t start, std::vector<HexFaceEntry>* faces, int32_t* sides);
// The face's elements form a mapped grid: quadrilaterals only, every corner node used by 1, 2 or 4
// of them, exactly four used by one, an even number by two.
bool Hex_IsMappedFaceMesh(int32_t surfaceId);
