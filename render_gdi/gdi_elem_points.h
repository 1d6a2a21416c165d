// The projected points of an element: node projection with midside fill-in, the centroid, the
// shrink towards it, the end and neutral-axis offsets of line elements and the plate offset of
// planar ones. Points are view-plane points indexed by node slot, with their window positions.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;

// A node's view-plane point (deformed when the view is); false when the node does not read.
bool Gdi_ProjectNode(const ViewDrawState* ds, int32_t node, double out[3]);
// Point k = midpoint of points i and j; with positions, position k anew.
void Gdi_MidPoint(const ViewDrawState* ds, double (*points)[3], int32_t (*positions)[2], int32_t k, int32_t i,
                  int32_t j);
bool Gdi_ProjectElementNodes(const ViewDrawState* ds, const int32_t* nodes, int32_t lastSlot, int32_t topology,
                             double (*points)[3], int32_t (*positions)[2], bool project);
// False (centroid untouched) when no slot or list node gives a point: nothing to place.
bool Gdi_ElementCentroid(const ViewDrawState* ds, const int32_t* nodes, int32_t listA, int32_t listB,
                         int32_t cornerCount, const double (*points)[3], double centroid[3], int32_t* x, int32_t* y);
void Gdi_ShrinkElement(const ViewDrawState* ds, int32_t lastSlot, const double centroid[3], double (*points)[3],
                       int32_t (*positions)[2]);
bool Gdi_DrawElementOffsets(ViewDrawState* ds, ElementRecord* element, double (*points)[3], double (*ends)[3],
                            uint32_t color, int32_t style, bool draw);
void Gdi_DrawPlateOffset(ViewDrawState* ds, const ElementRecord* element, double (*points)[3], int32_t (*positions)[2],
                         double centroid[3], int32_t* cx, int32_t* cy, uint32_t color, int32_t style);
