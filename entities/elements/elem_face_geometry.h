// Geometry of element faces and planar elements' edges: area, centroid and unit normal from the
// nodes' global positions, for the sum of forces and the face loads. No state.
#pragma once
#include <cstdint>

struct ElementRecord;

// How a face is measured.
enum : int32_t { ELEM_FACE_TRIANGLE = 0, ELEM_FACE_QUAD = 1, ELEM_FACE_TRIA6 = 2, ELEM_FACE_QUAD8 = 3 };

// The slots of face `face` (from 1) of a topology: the computation kind, four corner and four
// midside slots (-1 unused), or for planar edges (faces 3 up) the two edge slots and the third
// slot that fixes the side (edge set). False when the topology has no such face.
struct ElemFaceSlots {
    int32_t kind;
    int32_t corner[4];
    int32_t mid[4];
    bool edge;
};
bool Elem_FaceSlots(int32_t topology, int32_t face, ElemFaceSlots* out);

// Area of the triangle on three positions by Heron's formula (0 when the radicand is negative).
double Elem_HeronArea(const double a[3], const double b[3], const double c[3]);

// Area, centroid and unit normal of face `face` of an element; false when the element cannot be
// read or has no such face.
bool Elem_FaceGeometry(int32_t elemId, int32_t face, int32_t* topology, double centroid[3], double normal[3],
                       double* area);
// The same from slots of an element record (kind ELEM_FACE_*; -1 for a slot the kind does not use).
void Elem_FaceAreaCentroid(const ElementRecord* element, int32_t kind, const int32_t corner[4], const int32_t mid[4],
                           double centroid[3], double normal[3], double* area);
// Edge i-j of a planar element: normal in the element's plane pointing to the side of slot k,
// centroid at the edge's middle, area = edge length times the element's thickness.
void Elem_EdgeAreaCentroid(const ElementRecord* element, int32_t i, int32_t j, int32_t k, double centroid[3],
                           double normal[3], double* area);
// Unit vector of (P_b - P_a) x (P_c - P_a); zero when the nodes cannot be read or are collinear.
void Elem_NormalFromNodes(const ElementRecord* element, int32_t a, int32_t b, int32_t c, double normal[3]);
