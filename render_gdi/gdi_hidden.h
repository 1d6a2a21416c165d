// The hidden-line styles (Quick and Full Hidden Line): every drawable piece of a view becomes an
// entry of the view's depth list (type 63), sorted from the farthest to the nearest and, in full
// mode, reordered by pairwise overlap; painting the entries in that order lets nearer filled
// faces cover what lies behind. Owns the depth list, its plane records (type 64) and the cache.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
struct ElementRecord;
struct DepthPlaneRecord;

// Entity types of depth entries that have their own draw callback.
enum : int32_t {
    GDI_DEPTH_CURVE = 4,
    GDI_DEPTH_SURFACE = 5,
    GDI_DEPTH_ELEMENT = 8,
    GDI_DEPTH_CSYS = 9,
    GDI_DEPTH_LOAD = 13,
    GDI_DEPTH_GEOM_LOAD = 14,
    GDI_DEPTH_NODAL_TEMP = 15,
    GDI_DEPTH_ELEM_TEMP = 16,
    GDI_DEPTH_GEOM_CONSTRAINT = 19,
    GDI_DEPTH_CONSTRAINT_EQ = 20,
    GDI_DEPTH_FACET = 43,
    GDI_DEPTH_FREE_EDGE = 65,
    GDI_DEPTH_ISO_POLYGON = 87,
    GDI_DEPTH_SECTION = 88,
};

// Renderer of view styles 2 and 3 (and of style 4 in the isosurface and section-cut displays):
// builds, sorts and orders the depth list when the view has none, then paints it. False when the
// build or a callback that may fail failed; true otherwise, also after an abort.
bool Gdi_DrawHiddenView(HWND window, ViewDrawState* ds);

// Adding entries; counter is the entry counter of the build (incremented before each store).
// Vertices are view-plane points; the first null one ends the list. True when added or skipped
// as a backface, false when a record write failed.
bool Gdi_AddDepthPolygon(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, const double* p0,
                         const double* p1, const double* p2, const double* p3, bool backface);
// The same from node IDs (0 ends the list), projected as the view draws them.
bool Gdi_AddDepthNodes(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, int32_t n0,
                       int32_t n1, int32_t n2, int32_t n3, bool backface);
// The segment from model point p along 2.5 symbol lengths of direction d, and a single point.
bool Gdi_AddDepthVector(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, const double p[3],
                        const double d[3]);
bool Gdi_AddDepthPoint(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, const double p[3]);

// Whether node slot `slot` of the topology belongs to face (or segment) `face`; face 0: every slot.
bool Gdi_NodeOnElementFace(int32_t topology, int32_t face, int32_t slot);
// Deletes the view's depth-list and plane sets.
void Gdi_DropDepthList(ViewDrawState* ds);

// Plane of recorded vertices (internal, shared with the ordering pass and tests).
void Gdi_DepthPlane(DepthPlaneRecord* r);
// Reorders the sorted list of a full-mode view by pairwise overlap. sortBlock is the block the
// sort kept (may be null: the pass then works on the records); it is released here. False when a
// record could not be written (the list is then not whole).
bool Gdi_OrderDepthList(ViewDrawState* ds, struct IdSortBlock* sortBlock);
// Whether P lies in front of Q where they overlap in the window.
bool Gdi_DepthObscures(const DepthPlaneRecord& P, const DepthPlaneRecord& Q);
// 1 when P is nearer at (u, v), -1 when Q is, 0 when neither.
int32_t Gdi_DepthCompareAt(const DepthPlaneRecord& P, const DepthPlaneRecord& Q, double u, double v);

// Fills the depth list of the view (its sets emptied first). False when adding an entry or
// building free faces or edges failed; true when done or after an abort.
bool Gdi_BuildDepthList(ViewDrawState* ds);
// Adds the faces of the section or thickness solid that shows a line or planar element; false
// when the element has none (the caller adds it plainly) or a projection failed.
bool Gdi_AddShapeFaces(ViewDrawState* ds, int32_t* counter, int32_t elementId, const ElementRecord* element);
// Paints one facet of a faceted surface; false only when the surface record cannot be read.
bool Gdi_DrawHiddenSurface(ViewDrawState* ds, int32_t surfaceId, int32_t facet);

// Draw callbacks of entry kinds whose drawing lives elsewhere (surfaces, loads, temperatures,
// constraints on geometry, isosurface polygons); an unset one paints nothing.
using GdiDepthCallback = bool (*)(ViewDrawState* ds, int32_t id, int32_t piece);
void Gdi_SetDepthCallback(int32_t entityType, GdiDepthCallback callback);

// Tests and benchmarks: record writes made by depth-list builds since the last reset.
int32_t Gdi_DepthWrites();
void Gdi_ResetDepthWrites();
// Tests: let that many depth-list writes succeed and fail the rest (-1: no limit).
void Gdi_SetDepthWriteLimit(int32_t writes);
