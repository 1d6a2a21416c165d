// Painting one accepted face of an element: the pixel polygon, shading of its colours, contour
// colouring by nodal or elemental values (one colour, or a fan of triangles through the centre
// when the face spans levels), clipping at the section plane of a cut display, and the final
// polygon with or without fill and outline.
#pragma once
#include <cstdint>

struct ViewDrawState;

// A clipped face can gain a vertex for every run of cut-away vertices: room for all of them.
constexpr int32_t GDI_FACE_MAX_VERTICES = 16;

void Gdi_FillElementFace(ViewDrawState* ds, int32_t elementId, uint8_t facing, int32_t topology, const int32_t* nodeIds,
                         int32_t count, const double (*points)[3], const int32_t (*positions)[2],
                         const int32_t* centroidPixel, const int32_t* faceList, uint32_t edgeColor, int32_t edgeStyle,
                         uint32_t faceColor, int32_t fillPattern, int32_t fillFlags, uint8_t contour, uint8_t solid);
// polygon and values hold GDI_FACE_MAX_VERTICES entries; count in and out.
bool Gdi_ClipFaceAtSection(const ViewDrawState* ds, int32_t* count, const int32_t* faceList, const int32_t* nodeIds,
                           int32_t (*polygon)[2], double* values);
// A node that the section plane of a cut display (Section Cut in "Cut" mode) has cut away with the
// model beyond it: it is not marked. A node on the plane stays with the cut face.
bool Gdi_NodeCutAway(const ViewDrawState* ds, int32_t nodeId);
bool Gdi_SectionClipPoint(const ViewDrawState* ds, const double a[3], const double b[3], double valueA, double valueB,
                          double* value, int32_t position[2]);
