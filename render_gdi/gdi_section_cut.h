// Section cuts of a view: the list of solid elements that the view's parallel section planes
// cross (display table 88, one record per element and plane), built before a Section Cut display.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Rebuilds the view's section-cut list; false after an abort (the list is dropped again) or a
// failed record write.
bool Gdi_BuildSectionCutTable(ViewDrawState* ds);

// Per-slot data of one element against one plane, shared by the polygon and its edge points.
struct GdiSectionSlots {
    double position[8][3];  // model positions (deformed as the view draws them)
    double value[8];
    uint8_t present[8], above[8], on[8], used[8];
    double base[3], normal[3];
};

// Where the segment from a to b crosses the plane through base with normal (any length), from the
// signed distances of its ends, so that a segment nearly parallel to the plane still gets its
// crossing; t is the share of the way from a (0 to 1). False when both ends lie at the same
// distance from the plane.
bool Gdi_SegmentPlaneCrossing(const double a[3], const double b[3], const double base[3], const double normal[3],
                              double x[3], double* t);

// The polygon in which plane `plane` cuts the element: up to maxCorners view-plane corners (and
// values when values is not null), in cyclic order when there are four or more. True when there
// are at least three corners.
bool Gdi_SectionPolygon(ViewDrawState* ds, int32_t elementId, uint16_t plane, double (*corners)[3], double* values,
                        int32_t maxCorners, int32_t* count);
// Appends the point where the element edge between slots a and b meets the plane, when it does.
void Gdi_SectionEdgePoint(const ViewDrawState* ds, int32_t a, int32_t b, GdiSectionSlots* slots, bool withValues,
                          double (*corners)[3], double* values, int32_t maxCorners, int32_t* count);
// Paints one cut polygon in contour colours, with its outline when the view asks; always true.
bool Gdi_DrawSectionFace(ViewDrawState* ds, int32_t elementId, int32_t plane);
// Paints every cut polygon of the view from the farthest plane to the nearest; true, also after an
// abort.
bool Gdi_DrawSectionCuts(ViewDrawState* ds);
