// The hidden-line renderer: adding depth entries with their planes, the cached list's sort and
// ordering, and painting the entries farthest first through their draw callbacks.
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/gdi_geom_surface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/depth_list_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "entities/elements/elem_types.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_free_views.h"
#include "render_gdi/gdi_geom_curves.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_load_draw.h"
#include "render_gdi/sym_load_figures.h"
#include "render_gdi/post_view_data.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

// Keeps a depth-sorted list of drawable pieces for each view and paints it from the farthest entry
// to the nearest. The add functions reduce a polygon, vector or point to its lowest w and, in full
// mode, a plane and outline, and store both records under one running number. Gdi_DrawHiddenView
// builds, sorts and, in full mode, orders the list when the view has none, then sends each entry
// to the drawing code for its type. The list outlives the paint and is reused until dropped, while
// the planes go once the order is settled. The callback table and write counters are shared by all
// views.
constexpr double DEPTH_FACING = 1e-7;
// The abort check is made once per this many entries read, not for each one.
constexpr int32_t HIDDEN_POLL_EVERY = 100;
constexpr int32_t DEPTH_CALLBACKS = 128;

// Indexed by entity type; a null slot means entries of that type paint nothing.
GdiDepthCallback s_callbacks[DEPTH_CALLBACKS] = {};
// Counts the writes handed to the database, also those that then fail, but not those refused by
// the limit.
int32_t s_writes = 0;
// Negative means no limit, 0 refuses every write, and a positive value is the number of writes
// still allowed.
int32_t s_depthWriteLimit = -1;

bool FullMode(const ViewDrawState* ds) { return ds->view->display_style == VIEW_STYLE_FULL_HIDDEN; }

bool WriteRecord(int32_t type, int32_t set, int32_t id, const void* r, int32_t size)
{
    int32_t key = id;
    // Zero is tested before the countdown, so a used-up limit stays at 0 and cannot slip to -1,
    // which would lift it. With a limit of 3, three writes go through and the fourth gives false.
    if (s_depthWriteLimit == 0) return false;
    if (s_depthWriteLimit > 0) s_depthWriteLimit--;
    s_writes++;
    return Db_WriteBytes(type, key, const_cast<void*>(r), size, set);
}

void FreshPlane(DepthPlaneRecord* r)
{
    std::memset(r, 0, sizeof *r);
    // The box starts inside out, lows at the largest float and highs at the smallest, so the first
    // vertex sets every bound it touches. The order is low and high of u, then v, then w.
    r->box[0] = r->box[2] = r->box[4] = FLT_MAX;
    r->box[1] = r->box[3] = r->box[5] = -FLT_MAX;
}

// Widens the box by one vertex: only the lowest w in quick mode.
void GrowBounds(DepthPlaneRecord* r, const double p[3], bool full)
{
    const float u = static_cast<float>(p[0]), v = static_cast<float>(p[1]), w = static_cast<float>(p[2]);
    r->box[4] = std::min(r->box[4], w);
    if (!full) return;
    r->box[0] = std::min(r->box[0], u), r->box[1] = std::max(r->box[1], u);
    r->box[2] = std::min(r->box[2], v), r->box[3] = std::max(r->box[3], v);
    r->box[5] = std::max(r->box[5], w);
}

// Negates the plane and reverses the outline to match: swapping vertices 0 and 2 turns 0 1 2 3
// into 2 1 0 3, the same loop run backward. It must come before Store, which closes the outline
// with a copy of vertex 0. With fewer than three vertices there is no winding to reverse.
void FlipPlane(DepthPlaneRecord* r)
{
    for (double& x : r->plane) x = -x;
    if (r->last >= 2) {
        std::swap(r->outlineU[0], r->outlineU[2]);
        std::swap(r->outlineV[0], r->outlineV[2]);
    }
}

// One or two projected symbol points.
struct Vertices {
    double p[4][3];
    int32_t count;
};

// The counter moves on before the write, so numbers run on without gaps as long as every write
// succeeds; WholeList relies on this. A false return leaves the counter advanced.
bool Store(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, DepthPlaneRecord* plane,
           bool planeMade)
{
    const bool full = FullMode(ds);
    const int32_t entry = ++*counter;
    DepthEntryRecord e{};
    e.farDepth = plane->box[4];
    // Gives 0 for a piece square to the view and 1 for one seen edge-on: a unit normal (0.6, 0,
    // 0.8) gives 0.2. A piece without a plane counts as edge-on.
    e.obliqueness = planeMade ? static_cast<float>(1.0 - std::fabs(plane->plane[2])) : 1.0f;
    e.entityId = id;
    e.entry = entry;
    e.piece = piece;
    e.entityType = type;
    if (!WriteRecord(DBT_DEPTH_LIST, ds->viewId, entry, &e, sizeof e)) return false;
    if (!full) return true;
    // Repeats the first vertex behind the last one, so the outline closes without a wrap-around. A
    // quad has last = 3 and so fills slot 4.
    plane->outlineU[plane->last + 1] = plane->outlineU[0];
    plane->outlineV[plane->last + 1] = plane->outlineV[0];
    return WriteRecord(DBT_DEPTH_PLANE, ds->viewId, entry, plane, sizeof *plane);
}

// Steps 1, 2 and 4 of adding for symbol pieces: the plane is made in full mode but never tested.
bool AddUntested(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, const Vertices& vx)
{
    const bool full = FullMode(ds);
    DepthPlaneRecord r;
    FreshPlane(&r);
    for (int32_t i = 0; i < vx.count; i++) {
        GrowBounds(&r, vx.p[i], full);
        if (full) {
            r.outlineU[i] = static_cast<float>(vx.p[i][0]);
            r.outlineV[i] = static_cast<float>(vx.p[i][1]);
            // The plane slots carry the w of the first three vertices until Gdi_DepthPlane reads
            // them and overwrites them with the plane.
            if (i < 3) r.plane[i] = vx.p[i][2];
            r.last = static_cast<int16_t>(i);
        }
    }
    if (full) Gdi_DepthPlane(&r);
    return Store(ds, counter, type, id, piece, &r, full);
}

bool HiddenAborted(ViewDrawState* ds) { return View_PollAbort(&ds->abortFlag, ds->pollMode); }

// Whether records 1 to n of the view's list are all there.
bool WholeList(int32_t view, int32_t n)
{
    int32_t count = 0;
    // Ids are distinct, so n of them up to n, with n also the highest, leave no gap. If entry 3 of
    // 5 is lost, the count is 4 and the list is rejected.
    for (int32_t id = Db_NextId(0, DBT_DEPTH_LIST, DB_SEEK_AT_OR_AFTER, view, ID_MIN, 1); Id_IsValid(id) && id <= n;
         id = Db_NextId(0, DBT_DEPTH_LIST, DB_SEEK_NEXT, view, id, 1))
        count++;
    return count == n && Db_NextId(0, DBT_DEPTH_LIST, DB_SEEK_AT_OR_BEFORE, view, ID_MAX, 1) == n;
}

// Element entry: the element (or one face), then the nodes and nodal constraints on it.
bool PaintElement(ViewDrawState* ds, int32_t id, int32_t piece)
{
    const ViewRecord* v = ds->view;
    // The element goes first so that its fill cannot cover its own nodes and constraint marks. Its
    // result is ignored, while a failing node or constraint stops the paint.
    if (v->item_draw[VIEW_ITEM_ELEMENT]) Gdi_DrawElement(ds, id, piece);
    const bool nodes = v->item_draw[VIEW_ITEM_NODE] != 0;
    const bool constraints = v->item_draw[VIEW_ITEM_CONSTRAINT] != 0 && v->constraint_set > 0;
    if (!nodes && !constraints) return true;
    ElementRecord e;
    int32_t key = id;
    if (!Db_Read(key, &e)) return true;
    // Limits the loop to the slots the record can hold, whatever the topology reports.
    const int32_t slots = std::min(Elem_NodeSlots(e.topology), ELEM_NODE_SLOTS);
    for (int32_t s = 0; s < slots; s++) {
        const int32_t n = e.node[s];
        // Slots can be empty in the middle, so a zero is skipped and does not end the loop. Nodes
        // off the painted face are left to the entries of the other faces.
        if (n == 0 || !Gdi_NodeOnElementFace(e.topology, piece, s)) continue;
        if (nodes && Gdi_InShownGroup(ds, GCAT_NODE, n) && !Gdi_DrawNode(ds, n, 0)) return false;
        if (constraints && Gdi_InShownGroup(ds, GCAT_NODAL_CONSTRAINT, n) && !Gdi_DrawNodalConstraint(ds, n, 0))
            return false;
    }
    return true;
}

// The draw flags are read when an entry is painted, not taken from the list, so an entry in a kept
// list whose item is now switched off paints nothing. Only elements and free edges can return
// false and stop the paint.
bool Dispatch(ViewDrawState* ds, const DepthEntryRecord& e)
{
    const ViewRecord* v = ds->view;
    // Pieces are stored in 16 signed bits but can go higher: surface cell 65279 is kept as -257,
    // and the cast brings it back.
    const int32_t piece = static_cast<uint16_t>(e.piece);
    switch (e.entityType) {
    case GDI_DEPTH_ELEMENT: return PaintElement(ds, e.entityId, piece);
    case GDI_DEPTH_FREE_EDGE: return Gdi_DrawFreeEdge(ds, e.entityId, 0);
    case GDI_DEPTH_SECTION: Gdi_DrawSectionFace(ds, e.entityId, piece); return true;
    case GDI_DEPTH_ISO_POLYGON: Post_DrawIsoSurfaceFacet(ds, e.entityId, piece); return true;
    case GDI_DEPTH_CSYS:
        if (v->item_draw[VIEW_ITEM_CSYS]) Gdi_DrawCsys(ds, e.entityId, 0);
        return true;
    case GDI_DEPTH_CONSTRAINT_EQ:
        if (v->item_draw[VIEW_ITEM_CONSTRAINT_EQ]) Gdi_DrawConstraintEquation(ds, e.entityId, piece);
        return true;
    case GDI_DEPTH_GEOM_CONSTRAINT: Sym_DrawGeomConstraint(ds, e.entityId, piece); return true;
    case GDI_DEPTH_CURVE:
        if (v->item_draw[VIEW_ITEM_CURVE]) Gdi_DrawCurveChord(ds, e.entityId, piece);
        return true;
    case GDI_DEPTH_SURFACE:
        // The piece is the cell number made by Gdi_ForEachSurfaceCell, so just that cell is drawn.
        if (v->item_draw[VIEW_ITEM_SURFACE]) Gdi_DrawSurface(ds, e.entityId, piece);
        return true;
    case GDI_DEPTH_FACET:
        if (v->item_draw[VIEW_ITEM_SURFACE]) Gdi_DrawHiddenSurface(ds, e.entityId, piece);
        return true;
    case GDI_DEPTH_LOAD:
        if (Sym_AnyMeshLoadDrawn(ds)) Sym_DrawLoad(ds, e.entityId, piece);
        return true;
    case GDI_DEPTH_GEOM_LOAD:
        // Either gate is enough here, since a geometry load may be shown with the mesh loads or
        // with the thermal items.
        if (Sym_AnyMeshLoadDrawn(ds) || v->item_draw[SYM_ITEM_THERMAL]) Sym_DrawGeomLoad(ds, e.entityId, piece);
        return true;
    case GDI_DEPTH_NODAL_TEMP:
        if (v->item_draw[SYM_ITEM_THERMAL]) Sym_DrawNodalTemperature(ds, e.entityId, piece);
        return true;
    case GDI_DEPTH_ELEM_TEMP:
        if (v->item_draw[SYM_ITEM_THERMAL]) Sym_DrawElementTemperature(ds, e.entityId, piece);
        return true;
    default:
        // Their callbacks check their own gates; results are not looked at.
        if (e.entityType >= 0 && e.entityType < DEPTH_CALLBACKS && s_callbacks[e.entityType] != nullptr)
            s_callbacks[e.entityType](ds, e.entityId, piece);
        return true;
    }
}

}  // namespace

void Gdi_DepthPlane(DepthPlaneRecord* r)
{
    // Vertices in the view plane: u and v from the outline, w from the box (the recorded w of
    // vertex i is kept in the plane slot i until the plane is made).
    double P[3][3];
    // The w values must be copied out first, because the result is written into the same plane
    // slots. Only the first three vertices shape the plane; a fourth one off it has no effect.
    for (int32_t i = 0; i < 3; i++) P[i][0] = r->outlineU[i], P[i][1] = r->outlineV[i], P[i][2] = r->plane[i];
    const int32_t L = r->last;
    if (L == 0) P[1][0] = P[0][0] + 1, P[1][1] = P[0][1], P[1][2] = P[0][2];
    if (L <= 1) {
        const bool tilted = std::fabs(P[1][0] - P[0][0]) > DEPTH_FACING && std::fabs(P[1][2] - P[0][2]) > DEPTH_FACING;
        P[2][0] = P[0][0] + (tilted ? 0 : 1), P[2][1] = P[0][1] + (tilted ? 1 : 0), P[2][2] = P[0][2];
    }
    // The normal follows the vertex order, pointing to higher w for a counterclockwise outline in
    // u and v. The plane satisfies n . p + plane[3] = 0: the triangle (0, 0, 2), (1, 0, 2), (0, 1,
    // 2) gives the normal (0, 0, 1) and plane[3] = -2.
    const double a[3] = {P[1][0] - P[0][0], P[1][1] - P[0][1], P[1][2] - P[0][2]};
    const double b[3] = {P[2][0] - P[0][0], P[2][1] - P[0][1], P[2][2] - P[0][2]};
    double n[3];
    Vec_Cross(a, b, &n[0], &n[1], &n[2]);
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    r->plane[0] = n[0], r->plane[1] = n[1], r->plane[2] = n[2];
    r->plane[3] = -(n[0] * P[0][0] + n[1] * P[0][1] + n[2] * P[0][2]);
}

// The first null point ends the polygon, so a triangle passes p3 as null. Points are in view-plane
// coordinates. Quick mode without backface removal needs only the lowest w and skips the plane.
bool Gdi_AddDepthPolygon(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, const double* p0,
                         const double* p1, const double* p2, const double* p3, bool backface)
{
    const bool full = FullMode(ds);
    const bool planar = full || backface;
    const double* given[4] = {p0, p1, p2, p3};
    DepthPlaneRecord r;
    FreshPlane(&r);
    double w[3] = {0, 0, 0};
    for (int32_t i = 0; i < 4 && given[i] != nullptr; i++) {
        GrowBounds(&r, given[i], full);
        if (!planar) continue;
        r.outlineU[i] = static_cast<float>(given[i][0]);
        r.outlineV[i] = static_cast<float>(given[i][1]);
        if (i < 3) w[i] = given[i][2];
        r.last = static_cast<int16_t>(i);
    }
    if (planar) {
        r.plane[0] = w[0], r.plane[1] = w[1], r.plane[2] = w[2];
        Gdi_DepthPlane(&r);
        // With backface set, a polygon turned away or seen edge-on is dropped; that is a success,
        // and the counter stays put so the numbering has no hole. In full mode the polygons facing
        // the viewer are flipped, so a stored polygon normal has its w below DEPTH_FACING whatever
        // order the points came in.
        if (r.plane[2] < DEPTH_FACING) {
            if (backface) return true;
        } else if (full) {
            FlipPlane(&r);
        }
    }
    return Store(ds, counter, type, id, piece, &r, planar);
}

// Node 0 ends the list, as a null point does in Gdi_AddDepthPolygon. A node that cannot be
// projected gives false before any entry is made.
bool Gdi_AddDepthNodes(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, int32_t n0,
                       int32_t n1, int32_t n2, int32_t n3, bool backface)
{
    const int32_t nodes[4] = {n0, n1, n2, n3};
    double p[4][3];
    const double* given[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int32_t i = 0; i < 4 && nodes[i] != 0; i++) {
        if (!View_ProjectEntity(ds, DBT_NODE, nodes[i], p[i], nullptr, nullptr, nullptr)) return false;
        given[i] = p[i];
    }
    return Gdi_AddDepthPolygon(ds, counter, type, id, piece, given[0], given[1], given[2], given[3], backface);
}

bool Gdi_AddDepthVector(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, const double p[3],
                        const double d[3])
{
    // The arrow is sorted as a segment of 2.5 symbol lengths times d: a symbol length of 4 and a
    // unit d give 10. Since the lower w of the two ends is kept, the arrow sorts by its farther
    // end.
    const double k = 2.5 * ds->symbolLength;
    const double end[3] = {p[0] + k * d[0], p[1] + k * d[1], p[2] + k * d[2]};
    Vertices vx{};
    vx.count = 2;
    if (!View_ProjectEntity(ds, 0, 0, vx.p[0], &p[0], &p[1], &p[2]) ||
        !View_ProjectEntity(ds, 0, 0, vx.p[1], &end[0], &end[1], &end[2]))
        return false;
    return AddUntested(ds, counter, type, id, piece, vx);
}

// Sorts a symbol by its single anchor point, so its drawn size has no influence on the depth.
bool Gdi_AddDepthPoint(ViewDrawState* ds, int32_t* counter, int32_t type, int32_t id, int16_t piece, const double p[3])
{
    Vertices vx{};
    vx.count = 1;
    if (!View_ProjectEntity(ds, 0, 0, vx.p[0], &p[0], &p[1], &p[2])) return false;
    return AddUntested(ds, counter, type, id, piece, vx);
}

// Each table row lists the node slots of one face, with faces counted from 1 and -1 ending a row
// of fewer than eight. Slot numbers have gaps: the fourth corner of a tetrahedron is slot 4, not
// 3. For BRICK8 face 3 the row is 0, 1, 4, 5, so slot 5 is on it and slot 2 is not.
bool Gdi_NodeOnElementFace(int32_t topology, int32_t face, int32_t slot)
{
    static const int8_t TETRA4[4][8] = {{0, 1, 2, -1}, {0, 1, 4, -1}, {1, 2, 4, -1}, {0, 2, 4, -1}};
    static const int8_t WEDGE6[5][8] = {
        {0, 1, 2, -1}, {4, 5, 6, -1}, {0, 1, 4, 5, -1}, {1, 2, 5, 6, -1}, {0, 2, 4, 6, -1}};
    static const int8_t BRICK8[6][8] = {{0, 1, 2, 3, -1}, {4, 5, 6, 7, -1}, {0, 1, 4, 5, -1},
                                        {1, 2, 5, 6, -1}, {2, 3, 6, 7, -1}, {0, 3, 4, 7, -1}};
    static const int8_t TETRA10[4][8] = {
        {0, 1, 2, 8, 9, 10, -1}, {0, 1, 4, 8, 12, 13, -1}, {1, 2, 4, 9, 13, 14, -1}, {0, 2, 4, 10, 12, 14, -1}};
    static const int8_t WEDGE15[5][8] = {{0, 1, 2, 8, 9, 10, -1},
                                         {4, 5, 6, 16, 17, 18, -1},
                                         {0, 1, 4, 5, 8, 12, 13, 16},
                                         {1, 2, 5, 6, 9, 13, 14, 17},
                                         {0, 2, 4, 6, 10, 12, 14, 18}};
    static const int8_t BRICK20[6][8] = {{0, 1, 2, 3, 8, 9, 10, 11},   {4, 5, 6, 7, 16, 17, 18, 19},
                                         {0, 1, 4, 5, 8, 12, 13, 16},  {1, 2, 5, 6, 9, 13, 14, 17},
                                         {2, 3, 6, 7, 10, 14, 15, 18}, {0, 3, 4, 7, 11, 12, 15, 19}};
    if (face == 0) return true;
    const int8_t(*table)[8] = nullptr;
    int32_t faces = 0;
    switch (topology) {
    case TOPO_TETRA4: table = TETRA4, faces = 4; break;
    case TOPO_WEDGE6: table = WEDGE6, faces = 5; break;
    case TOPO_BRICK8: table = BRICK8, faces = 6; break;
    case TOPO_TETRA10: table = TETRA10, faces = 4; break;
    case TOPO_WEDGE15: table = WEDGE15, faces = 5; break;
    case TOPO_BRICK20: table = BRICK20, faces = 6; break;
    // For a rigid element a positive piece stands for one leg, which holds slot 0 and the slot
    // with the number of the piece.
    case TOPO_RIGID: return face > 0 ? (slot == 0 || slot == face) : true;
    // Topologies without a table count every node as being on the face.
    default: return true;
    }
    // Guards the table index; a face number the topology does not have matches no node.
    if (face < 1 || face > faces) return false;
    for (int8_t s : table[face - 1]) {
        if (s < 0) break;
        if (s == slot) return true;
    }
    return false;
}

// An empty list is the sign to rebuild, so after this the next Gdi_DrawHiddenView starts from
// nothing.
void Gdi_DropDepthList(ViewDrawState* ds)
{
    Db_DeleteSet(DBT_DEPTH_PLANE, ds->viewId);
    Db_DeleteSet(DBT_DEPTH_LIST, ds->viewId);
}

bool Gdi_DrawHiddenView(HWND, ViewDrawState* ds)
{
    const int32_t view = ds->viewId;
    // A list that is already there is taken as complete and in order, so each exit below that
    // leaves it unfinished has to drop it first.
    if (Id_IsNone(Db_NextId(0, DBT_DEPTH_LIST, DB_SEEK_AT_OR_AFTER, view, ID_MIN, 1))) {
        if (!Gdi_BuildDepthList(ds)) {
            Gdi_DropDepthList(ds);
            return false;
        }
        // An abort is not a failure, hence true, but a half-built list must not stay behind for
        // the next paint.
        if (HiddenAborted(ds)) {
            Gdi_DropDepthList(ds);
            return true;
        }
        const bool full = FullMode(ds);
        // Taken before sorting, as the number of entries that must still be there afterwards. It
        // is invalid when nothing was added, and an empty list then passes.
        const int32_t entries = Db_NextId(0, DBT_DEPTH_LIST, DB_SEEK_AT_OR_BEFORE, view, ID_MAX, 1);
        IdSortBlock* block = nullptr;
        IdList_Sort(DBT_DEPTH_LIST, view, true, true, true, !full, &block);
        // A list that lost entries on the way would be painted with holes and kept as whole.
        if ((full && !Gdi_OrderDepthList(ds, block)) || (Id_IsValid(entries) && !WholeList(view, entries))) {
            Gdi_DropDepthList(ds);
            return false;
        }
        if (HiddenAborted(ds)) {
            Gdi_DropDepthList(ds);
            return true;
        }
    }
    // The planes have served their purpose once the order is fixed, and painting reads only the
    // list records.
    Db_DeleteSet(DBT_DEPTH_PLANE, view);
    const int32_t last = Db_NextId(0, DBT_DEPTH_LIST, DB_SEEK_AT_OR_BEFORE, view, ID_MAX, 1);
    int32_t read = 0;
    // The record number is the paint order after sorting, so walking upward paints nearer pieces
    // over farther ones.
    for (int32_t k = 1; Id_IsValid(last) && k <= last; k++) {
        DepthEntryRecord e;
        int32_t key = k;
        // An entry that cannot be read is passed over and does not count towards the next abort
        // check.
        if (!Db_Read(key, &e, view)) continue;
        if (++read >= HIDDEN_POLL_EVERY) {
            read = 0;
            if (HiddenAborted(ds)) return true;  // the complete list stays for the next paint
        }
        // A failing draw ends the paint, but the list is kept, as its order is still good.
        if (!Dispatch(ds, e)) return false;
    }
    return true;
}

void Gdi_SetDepthCallback(int32_t entityType, GdiDepthCallback callback)
{
    // A number outside the table is ignored without notice, and null clears a slot. Types with
    // their own case in Dispatch never reach the table, so a callback set for one of them is not
    // called.
    if (entityType >= 0 && entityType < DEPTH_CALLBACKS) s_callbacks[entityType] = callback;
}

int32_t Gdi_DepthWrites() { return s_writes; }
// Resets only the count; a write limit in force stays as it is.
void Gdi_ResetDepthWrites() { s_writes = 0; }
// Applies from the next write on and counts down as records are written; in full mode each entry
// takes two writes, so a limit of 3 fails on the plane of the second entry.
void Gdi_SetDepthWriteLimit(int32_t writes) { s_depthWriteLimit = writes; }
