// Hit tests of the element pickers: the element centre, the element under the cursor, the
// faces and edges of elements, and materials and properties picked through their elements.
// No state of its own; the candidate list and mode are the nearest-entity search's.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;

// Elements (kind 8), or the material (10) or property (11) of the picked element; the element
// into *element. The ID found or -1; in a region pick the last value added.
int32_t Pick_Element(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                     int32_t resultKind, int32_t* element, int32_t filterList = 0);
// The face or edge number nearest the cursor, the element into *element; -1 none.
int32_t Pick_ElementFace(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                         int32_t* element);
// The projected centre of an element (view-plane u, v, w); false when no corner can be read.
bool Pick_ElementScreenCentroid(const ViewDrawState* ds, const ElementRecord* e, double out[3]);
// Whether the cursor lies over the element; the key (minus the depth there) into *key.
bool Pick_ElementUnderCursor(const ViewDrawState* ds, const ElementRecord* e, double x, double y, double* key);
// Strictly inside a convex polygon of view-plane points, by the sign of its own orientation.
bool Pick_InsideConvexPolygon(const double (*p)[3], int32_t n, double x, double y);
// Depth of the plane of the first three corners under (x, y); 0 when seen edge-on.
double Pick_PlaneDepthAtCursor(const double (*p)[3], double x, double y);
bool Pick_NearSegment(const double a[3], const double b[3], double x, double y, double tolerance, double* depth);
// Curves: the solid filter offers only solid-engine edges; a loop body only that solid's edges.
int32_t Pick_Curve(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                   bool solidFilter, int32_t loopBody);
// The distance from (x, y) to the polyline that draws a curve and the depth there; false when
// the curve cannot be read or projected.
bool Pick_CurveDistance(const ViewDrawState* ds, int32_t curveId, double x, double y, double* distance, double* depth);
// The region test of a solid-engine edge by its stored facet polyline (any or all points inside by
// PickAllInside); false when no facets are stored.
bool Pick_EdgeFacetsInside(const ViewDrawState* ds, int32_t curveId, int32_t shape);
bool Pick_CurveScreenMiddle(const ViewDrawState* ds, int32_t curveId, double out[3]);
// Coordinate systems: by their origins (from ID 3), or the system of the nearest node or point;
// the answer may be 0, 1 or 2.
int32_t Pick_CoordSys(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                      bool definitionSystems);
// Texts by their pixel positions.
int32_t Pick_Text(ViewDrawState* ds, int32_t groupLimit, int32_t px, int32_t py, int32_t shape, bool hover);
// Surfaces: restrictList a bit set (DBT_ID_BITS) of the surfaces offered, 0 all; boundary
// surfaces only withBoundary.
int32_t Pick_Surface(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                     int32_t restrictList, bool withBoundary);
bool Pick_SurfaceScreenCentre(const ViewDrawState* ds, int32_t surfaceId, double out[3]);
bool Pick_SurfaceUnderCursor(const ViewDrawState* ds, int32_t surfaceId, double x, double y, double* key);
// Volumes, solids and solid-or-volume entries through their faces: the faces of the candidate
// owners (type 6, 39 or 53) as a bit set, and the owner of a picked face that passes the selection
// (a volume: the first that has it among its faces; a solid: the body the engine names).
int32_t Pick_Volume(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover);
int32_t Pick_Solid(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover);
int32_t Pick_SolidOrVolume(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover);
int32_t Pick_CollectSolidSurfaces(const ViewDrawState* ds, int32_t groupLimit, int32_t ownerType, int32_t shape);
int32_t Pick_VolumeOfSurface(int32_t surfaceId, int32_t shape);
int32_t Pick_SolidOfSurface(int32_t surfaceId, int32_t shape);
// Boundaries by the mean of the projected defining points of their curves.
int32_t Pick_Boundary(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover);
// Whether the cursor lies inside the projected loops of a boundary; the key from their plane.
bool Pick_BoundaryUnderCursor(const ViewDrawState* ds, int32_t boundaryId, double x, double y, double* key);
bool Pick_BoundaryDistance(const ViewDrawState* ds, int32_t boundaryId, double x, double y, double* distance);
// Contact segments by the centres of their entries (no group limit).
struct ContactSegmentEntry;
int32_t Pick_ContactSegment(ViewDrawState* ds, double x, double y, int32_t shape, bool hover);
bool Pick_SegmentEntryCentre(const ViewDrawState* ds, const ContactSegmentEntry* entry, double out[3]);
bool Pick_SegmentCentroid(const ViewDrawState* ds, int32_t segmentId, double out[3], double projected[3]);
// The corner slots of face or edge number `face` of a topology; their number, 0 when none.
int32_t Pick_ElementFaceSlots(int32_t topology, int32_t face, int32_t slots[4]);
// The attribute a Type field of the selection dialogs shows for a picked entity; -1 none.
int32_t Pick_HitAttribute(bool shapeField, int32_t kind, int32_t id);
