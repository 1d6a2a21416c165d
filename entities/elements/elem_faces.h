// Element face and edge numbering: for every topology the node slots of each face (face 1 up,
// planar elements' back side and edges included) and of each edge, and the lookup that answers
// with the node IDs of face N of an element. Tables only, no state; shared by the renderer,
// loads, picking, editing and the file writers so face N means the same everywhere.
#pragma once
#include <cstdint>

struct ElementRecord;

constexpr int32_t ELEM_FACE_NODES = 8;  // a face never holds more than eight nodes
constexpr int32_t ELEM_MAX_FACES = 6;   // faces of a brick; planar: face, back, 4 edges
constexpr int32_t ELEM_MAX_EDGES = 12;

enum : uint8_t { ELEM_FACE_PLAIN = 0, ELEM_FACE_BACK = 1, ELEM_FACE_EDGE = 2 };

// One face: its node slots in face order (corners, then the midside slots of its edges in the
// same circular order), how many there are, and what it is.
struct ElemFaceEntry {
    int8_t slot[ELEM_FACE_NODES];
    uint8_t count;
    uint8_t triangle;
    uint8_t kind;  // ELEM_FACE_*
};

// One edge: two corner slots with the midside slot between them (-1 for linear topologies).
struct ElemEdgeEntry {
    int8_t a, mid, b;
};

// The faces of a topology (null and 0 for topologies without faces); midside set for the
// parabolic ones.
const ElemFaceEntry* Elem_FaceTable(int32_t topology, int32_t* count, bool* midside);
// The edges of a topology in the order the free-edge search takes them. Line2 yields its one
// edge; Rigid has node-list spokes instead (0 here); everything else without edges gives 0.
const ElemEdgeEntry* Elem_EdgeTable(int32_t topology, int32_t* count);

// Face or edge `face` (from 1) of the element: nodes cleared, then the node IDs in face order;
// the three flags cleared, then set. Planar back side (face 2) needs allowReversed, planar edges
// (3 up) need allowEdges; both are ignored for solids. False when the element has no such face.
bool Gdi_ElementFaceNodes(const ElementRecord& element, int32_t face, int32_t nodes[ELEM_FACE_NODES],
                          uint8_t allowReversed, uint8_t allowEdges, uint8_t* edgeFlag, uint8_t* triangleFlag,
                          uint8_t* midsideFlag);
