// Element checks: the shape measures of element faces (aspect ratio, taper, alternate taper,
// internal angles, warping, tet collapse), element normals, coincident elements and the update of
// midside nodes onto their straight edges; the Tools, Check commands built on them.
#pragma once
#include "entities/elements/elem_midside.h"
#include <cstdint>

#include "core/records/element_record.h"
#include "platform/win/win_defs.h"

// Value of a measure that cannot be formed (a zero-length edge, a flat tetrahedron).
constexpr double CHECK_DEGENERATE = 9.99e30;
enum : int32_t {
    CHECK_ASPECT = 0,
    CHECK_TAPER = 1,
    CHECK_ALT_TAPER = 2,
    CHECK_ANGLES = 3,
    CHECK_WARPING = 4,
    CHECK_TET_COLLAPSE = 5,
    CHECK_MEASURES = 6,
};

// Face measures over the corner slots a, b, c, d of an element (d -1 or an empty slot: a
// triangle); each gives the larger of running and the face's measure.
double Check_FaceAspectRatio(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running);
double Check_FaceTaper(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running);
double Check_FaceAltTaper(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running);
double Check_FaceWarping(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running);
double Check_FaceInternalAngles(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running);
// Longest edge over the smallest corner height of a tetrahedron (slots 0, 1, 2, 4).
double Check_TetCollapse(const ElementRecord* e);
// The six measures of an element in CHECK_* order (disabled ones 0); false when the element is
// missing or of a type that is not checked (only planar and solid elements are).
bool Check_ElementDistortion(int32_t elementId, const bool enabled[CHECK_MEASURES], double out[CHECK_MEASURES]);
// 0 not coincident; 3 same nodes, type and shape; 1 the shapes differ; 2 only the types differ.
int32_t Check_CompareElementNodes(const ElementRecord* a, const ElementRecord* b);

// Unit normal of a planar element from slots 0, 1, 2, in components of coordinate system csys.
void Elem_PlaneNormal(const ElementRecord* e, int32_t csys, double out[3]);
// Reverses the node order of a planar element in the record (the caller writes it).
void Elem_ReverseNormal(ElementRecord* e);
// True when the element's normal points along direction; otherwise false, and with reverse the
// record's node order is reversed.
bool Elem_AlignNormal(ElementRecord* e, const double direction[3], int32_t csys, bool reverse);
