// Filling a hidden-line view's depth list: elements or their faces, the faces of section and
// thickness solids, free faces, coordinate systems, constraint equations, constraints on points
// and curves, isosurface and section-cut polygons and, in the free-edge style, free edges.
// Surfaces enter as their cells, solid faces as their stored facets; loads and temperatures on nodes
// and elements and on points and curves.
#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/depth_list_record.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/section_cut_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/surf_definition.h"
#include "loads/loads/load_direction.h"
#include "loads/contact/contact_segments.h"
#include "render_gdi/gdi_record_read.h"
#include "results/post_tables.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_segments.h"
#include "render_gdi/gdi_free_views.h"
#include "render_gdi/gdi_geom_curves.h"
#include "render_gdi/gdi_geom_surface.h"
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/sym_load_draw.h"
#include "render_gdi/sym_load_figures.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_solid_face.h"
#include "render_gdi/gdi_thick.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

// Poll asks for an abort once per this many entities. The count lives in Build and carries over
// from walk to walk: after a list of 60 entities, the next list polls at its 40th.
constexpr int32_t BUILD_POLL_EVERY = 100;
// Values of the fill item's mode. With 1 the element walk is skipped and only free faces enter;
// with 2 each solid enters with its full set of faces; with 0 the elements are walked, solids only
// get noted, and their free faces follow.
constexpr int32_t HIDDEN_FREE_FACES_ONLY = 1;
constexpr int32_t HIDDEN_ALL_FACES = 2;

// Face vertex lists of solids (corner slots), the same for linear and parabolic topologies.
constexpr int8_t TETRA_FACES[4][4] = {{0, 1, 2, -1}, {0, 4, 1, -1}, {1, 4, 2, -1}, {2, 4, 0, -1}};
// The numbers are node slots, not running corner numbers: the base sits in slots 0 to 2, the top
// in 4 to 6, and slot 3 is not used. A -1 marks a triangle. Row index plus one is the face number
// stored as the entry's piece and matched against free-face records, so the row order must not
// change.
constexpr int8_t WEDGE_FACES[5][4] = {{0, 1, 2, -1}, {4, 6, 5, -1}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 4, 0}};
// Seen from outside the solid, the six rows turn in the same sense, which the bottom row 0,1,2,3
// and the top row 4,7,6,5 show by running opposite ways round. A row turned the other way would
// make the backface test drop the visible face and keep the hidden one.
constexpr int8_t BRICK_FACES[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                      {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};

// Gives the face table of a solid topology and its number of rows. Other topologies give null and
// a count of 0, which HasSolidFaces and AddSolidFace use as their test for "not a solid".
const int8_t (*SolidFaceCorners(int32_t topology, int32_t* count))[4]
{
    switch (topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10: *count = 4; return TETRA_FACES;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: *count = 5; return WEDGE_FACES;
    case TOPO_BRICK8:
    case TOPO_BRICK20: *count = 6; return BRICK_FACES;
    default: *count = 0; return nullptr;
    }
}

bool HasSolidFaces(int32_t topology)
{
    int32_t n = 0;
    SolidFaceCorners(topology, &n);
    return n > 0;
}

// State of one build, passed through the walks and the add functions so that entry numbers, abort
// polling and the abort result carry over from one kind of entity to the next.
struct Build {
    ViewDrawState* ds;
    // Handed by address to the add functions. It must run on through the whole build, since
    // starting again at 0 would give later entries the numbers of earlier ones.
    int32_t counter;
    int32_t polled;
    // An abort is not a failure, so the walks return true for it. A caller has to look at this
    // flag after a true result before it starts the next kind of entity.
    bool aborted;
};

// Counts one entity on the shared poll counter; true when the user aborted.
bool Poll(Build* b)
{
    // The 100th call resets the count and polls; the 99 before it return without touching the
    // abort state, which keeps the cost per entity low.
    if (++b->polled < BUILD_POLL_EVERY) return false;
    b->polled = 0;
    b->aborted = View_PollAbort(&b->ds->abortFlag, b->ds->pollMode);
    return b->aborted;
}

// Walks the IDs of a type in a set, or the shown group's list of the category. visit gives false
// to end the build with failure. Gives false on failure; b->aborted tells an abort.
template <typename Visit> bool ForEach(Build* b, int32_t type, int32_t set, int32_t category, bool poll, Visit visit)
{
    const ViewDrawState* ds = b->ds;
    // A negative category forces the walk over the whole set even when a group is shown; the
    // visitor then has to test group membership itself, as the ones for loads and constraints do.
    // With a category, the group's list replaces the set.
    if (category >= 0 && ds->groupShown != 0 && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[category];
        // A group without a list of this category has list set 0. The walk then starts at the
        // invalid ID and ends at once with success, so nothing of that kind is added rather than
        // everything.
        for (int32_t id = list != 0 ? IdList_Next(DBT_GROUP_LIST, list, -1) : ID_NONE_UP; Id_IsValid(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id)) {
            // The poll comes before the visit, so an entity at which the user aborts is not added.
            // True is returned because false is kept for failures.
            if (poll && Poll(b)) return true;
            if (!visit(id)) return false;
        }
        return true;
    }
    for (int32_t id : Db_Ids(type, set)) {
        if (poll && Poll(b)) return true;
        if (!visit(id)) return false;
    }
    return true;
}

bool DepthNodePoint(const ViewDrawState* ds, int32_t id, double p[3]);

// Whether a face of a solid reaches the section plane that cuts the model away beyond it: a
// corner on the plane (within a millionth of the model's size) or beyond it.
bool FaceReachesCut(const ViewDrawState* ds, const int32_t* nodes, int32_t count)
{
    const ViewRecord* v = ds->view;
    // The tolerance grows with the model: a size of 2000 gives 0.002. Without a known size 1.0
    // stands in, because a tolerance of 0 would make a corner lying exactly on the plane, at
    // distance 0, fail the strict comparison below.
    const double tolerance = 1e-6 * (ds->modelDiagonal > 0 ? ds->modelDiagonal : 1.0);
    for (int32_t k = 0; k < count; k++) {
        double p[3];
        // One corner is enough. Empty slots and nodes that cannot be read are passed over, and
        // positions are the deformed ones when the view is deformed, so the test follows the shape
        // on screen.
        if (nodes[k] != 0 && DepthNodePoint(ds, nodes[k], p) &&
            Vec_PlaneDistance(p, v->section_origin, v->section_normal) > -tolerance)
            return true;
    }
    return false;
}

// Whether a face of a solid that looks away from the viewer is left out. An isosurface or a
// section cut through the whole model shows the model's inside, where such faces can be seen:
// there they all enter. A section cut that cuts the model away beyond its plane closes the rest
// with its cut faces; of the faces looking away only those the plane clips enter, for their
// edges along the cut.
bool CullBackface(const ViewDrawState* ds, const int32_t* nodes, int32_t count)
{
    const ViewRecord* v = ds->view;
    if (v->contour_style == CONTOUR_STYLE_ISOSURFACE) return false;
    if (v->contour_style != CONTOUR_STYLE_SECTION_CUT) return true;
    // Mode 0 is the one that cuts the model away. In it, a face with corners at distances -5, -5
    // and 0 reaches the plane and is kept, while one at -5, -5 and -1 is culled if it looks away.
    // In other modes nothing is culled.
    return v->section_contour_mode == 0 && !FaceReachesCut(ds, nodes, count);
}

bool AddSolidFace(Build* b, int32_t id, const ElementRecord& e, int32_t face)
{
    int32_t faces = 0;
    const int8_t(*table)[4] = SolidFaceCorners(e.topology, &faces);
    // A face number outside the table, or an element that is no solid, is skipped with success, so
    // a free-face record that does not fit its element does not end the build.
    if (table == nullptr || face < 1 || face > faces) return true;
    const int8_t* s = table[face - 1];
    // A triangle gets node 0 in the fourth place, which ends the vertex list. Face 2 of a wedge
    // has the row 4,6,5,-1 and so passes the nodes of slots 4, 6 and 5, then 0, with a corner
    // count of 3.
    const int32_t nodes[4] = {e.node[s[0]], e.node[s[1]], e.node[s[2]], s[3] >= 0 ? e.node[s[3]] : 0};
    return Gdi_AddDepthNodes(b->ds, &b->counter, GDI_DEPTH_ELEMENT, id, static_cast<int16_t>(face), nodes[0], nodes[1],
                             nodes[2], nodes[3], CullBackface(b->ds, nodes, s[3] >= 0 ? 4 : 3));
}

// Adds one element by its topology. Elements that cannot be read or lie on a hidden layer count as
// done; false is left for additions that failed. Solids are always reported through solidMet, even
// when their faces are not added here.
bool AddElement(Build* b, int32_t id, bool* solidMet)
{
    ViewDrawState* ds = b->ds;
    ElementRecord e;
    if (!Gdi_ReadRecordBytes(DBT_ELEMENT, SET_MAIN, id, &e, sizeof e)) return true;
    if (!Gdi_LayerVisible(ds, e.layer)) return true;
    const int32_t* N = e.node;
    const bool shape = Gdi_ItemOption(ds, GDI_ITEM_ELEM_SHAPE) != 0;
    int32_t* c = &b->counter;
    switch (e.topology) {
    case TOPO_LINE2:
        // True ends the case, with the element standing in the list as numbered faces from 1. A
        // false result leads to the plain entry below, whose piece 0 stands for the whole element.
        if (shape && Gdi_AddShapeFaces(ds, c, id, &e)) return true;
        return Gdi_AddDepthNodes(ds, c, GDI_DEPTH_ELEMENT, id, 0, N[0], N[1], 0, 0, false);
    case TOPO_TRIA3:
    case TOPO_TRIA6:
        if (shape && Gdi_AddShapeFaces(ds, c, id, &e)) return true;
        return Gdi_AddDepthNodes(ds, c, GDI_DEPTH_ELEMENT, id, 0, N[0], N[1], N[2], 0, false);
    case TOPO_QUAD4:
    case TOPO_QUAD8:
        if (shape && Gdi_AddShapeFaces(ds, c, id, &e)) return true;
        return Gdi_AddDepthNodes(ds, c, GDI_DEPTH_ELEMENT, id, 0, N[0], N[1], N[2], N[3], false);
    case TOPO_POINT1: return Gdi_AddDepthNodes(ds, c, GDI_DEPTH_ELEMENT, id, 0, N[0], 0, 0, 0, false);
    case TOPO_RIGID:
        // A rigid element enters as one segment per record of its node list, each from the
        // element's first node. List 0 means there is none: the loop then starts at the invalid ID
        // and adds nothing.
        for (int32_t k = e.nodeListA != 0 ? Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, e.nodeListA, ID_MIN, 1)
                                          : ID_NONE_UP;
             Id_IsValid(k); k = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_NEXT, e.nodeListA, k, 1)) {
            IdTableRecord r;
            if (!Gdi_ReadRecordBytes(DBT_ID_TABLE, e.nodeListA, k, &r, sizeof r) || r.node == 0) continue;
            // The record ID is the piece as it is; cut to 8 bits, record 256 would paint the
            // whole element.
            if (!Gdi_AddDepthNodes(ds, c, GDI_DEPTH_ELEMENT, id, static_cast<int16_t>(k), N[0], r.node, 0, 0, false))
                return false;
        }
        return true;
    case TOPO_CONTACT: {
        // The line between the centroids of the pair's two contact segments, when both have one.
        double a[3], b[3], pa[3], pb[3];
        // Both centroids are needed before anything is projected. If either segment has none, the
        // pair adds no entry and the build goes on; a failed projection, by contrast, ends it.
        if (!Bc_ContactSegmentCentroid(e.masterSegment, &a[0], &a[1], &a[2]) ||
            !Bc_ContactSegmentCentroid(e.slaveSegment, &b[0], &b[1], &b[2]))
            return true;
        if (!View_ProjectEntity(ds, 0, 0, pa, &a[0], &a[1], &a[2]) ||
            !View_ProjectEntity(ds, 0, 0, pb, &b[0], &b[1], &b[2]))
            return false;
        return Gdi_AddDepthPolygon(ds, c, GDI_DEPTH_ELEMENT, id, 1, pa, pb, nullptr, nullptr, false);
    }
    case TOPO_MASTER_SLAVE:
        // Segments are asked for by number from 1 until the two lists have no more, with 255 as
        // the upper limit. The number becomes the piece, by which painting can find the same
        // segment again.
        for (int32_t k = 1; k <= 255; k++) {
            int32_t a = 0, b = 0;
            if (!Gdi_ListElementSegment(k, e.nodeListA, e.nodeListB, &a, &b)) break;
            if (!Gdi_AddDepthNodes(ds, c, GDI_DEPTH_ELEMENT, id, static_cast<int16_t>(k), a, b, 0, 0, false))
                return false;
        }
        return true;
    default: break;
    }
    // solidMet is set before the mode is looked at: in mode 0 no face is added here, and the flag
    // is what makes the build add the free faces afterwards. In mode 2 the faces are added one by
    // one, inner ones included.
    if (HasSolidFaces(e.topology)) {
        *solidMet = true;
        if (Gdi_ItemMode(ds, GDI_ITEM_FILL) != HIDDEN_ALL_FACES) return true;
        int32_t faces = 0;
        SolidFaceCorners(e.topology, &faces);
        for (int32_t f = 1; f <= faces; f++)
            if (!AddSolidFace(b, id, e, f)) return false;
    }
    return true;
}

bool AddFreeFaces(Build* b, bool* handled)
{
    ViewDrawState* ds = b->ds;
    bool aborted = false;
    // The second argument asks for faces here and for edges in AddFreeEdges. Failure and abort
    // come back separately, and an abort is passed on through the build state with a true result.
    if (!Gdi_EnsureFreeTable(ds, true, &aborted)) return false;
    if (aborted) {
        b->aborted = true;
        return true;
    }
    // Records are read by number from 1 and the first one missing ends the loop, so the table has
    // to be numbered without gaps. A record whose element cannot be read is only skipped.
    for (int32_t k = 1;; k++) {
        FreeFaceRecord f;
        if (!Gdi_ReadRecordBytes(DBT_FREE_FACE, ds->viewId, k, &f, sizeof f)) break;
        ElementRecord e;
        if (!Gdi_ReadRecordBytes(DBT_ELEMENT, SET_MAIN, f.element, &e, sizeof e)) continue;
        if (!AddSolidFace(b, f.element, e, f.face)) return false;
    }
    *handled = true;
    return true;
}

// Draws an equation as a star: a segment from the mean position of its nodes to each of them. The
// centre depends on all nodes, so the first loop collects them and the second adds the segments.
bool AddConstraintEquation(Build* b, int32_t set, int32_t id)
{
    ViewDrawState* ds = b->ds;
    ConstraintEquationRecord r;
    if (!Gdi_ReadRecordBytes(DBT_CONSTRAINT_EQ, set, id, &r, sizeof r)) return true;
    if (!Gdi_LayerVisible(ds, r.layer)) return true;
    if (ds->groupShown != 0 && !Sym_ConstraintEqnInGroup(set, id, ds)) return true;
    double p[CONSTRAINT_EQ_TERMS][3], centre[3] = {0, 0, 0};
    bool present[CONSTRAINT_EQ_TERMS] = {};
    int32_t read = 0;
    // The first zero node ends the terms. A node that cannot be read keeps its slot but is marked
    // as not present, and it counts neither in the centre nor in the segments.
    for (int32_t s = 0; s < CONSTRAINT_EQ_TERMS && r.node[s] != 0; s++) {
        NodeRecord n;
        if (!Gdi_ReadRecordBytes(DBT_NODE, SET_MAIN, r.node[s], &n, sizeof n)) continue;
        p[s][0] = n.x, p[s][1] = n.y, p[s][2] = n.z;
        for (int32_t i = 0; i < 3; i++) centre[i] += p[s][i];
        present[s] = true;
        read++;
    }
    // Guards the division below. The divisor is the number of nodes read, not of terms: three
    // terms with one unreadable node are averaged over 2.
    if (read == 0) return true;
    for (double& x : centre) x /= read;
    double pc[3];
    if (!View_ProjectEntity(ds, 0, 0, pc, &centre[0], &centre[1], &centre[2])) return false;
    for (int32_t s = 0; s < CONSTRAINT_EQ_TERMS && r.node[s] != 0; s++) {
        if (!present[s]) continue;
        double pn[3];
        if (!View_ProjectEntity(ds, 0, 0, pn, &p[s][0], &p[s][1], &p[s][2])) return false;
        // The piece is the term's slot plus one, not a running count. With the middle of three
        // nodes unreadable, the pieces are 1 and 3, so each still points to its own term in the
        // record.
        if (!Gdi_AddDepthPolygon(ds, &b->counter, GDI_DEPTH_CONSTRAINT_EQ, id, static_cast<int16_t>(s + 1), pc, pn,
                                 nullptr, nullptr, false))
            return false;
    }
    return true;
}

// Symbols of a constraint on a point (piece 1) or at the symbol places of a curve or a surface
// (pieces 1, 2, ...). Failed additions are ignored.
void AddGeomConstraint(Build* b, int32_t set, int32_t id)
{
    ViewDrawState* ds = b->ds;
    GeometryConstraintRecord r;
    // A record marked as expanded adds no symbols of its own. The group test further down is
    // needed because the build walks the whole constraint set, not a group list.
    if (!Gdi_ReadRecordBytes(DBT_GEOM_CONSTRAINT, set, id, &r, sizeof r) || r.expanded != 0) return;
    if (!Gdi_LayerVisible(ds, r.layer)) return;
    if (ds->groupShown != 0 && !Sym_GeomConstraintInGroup(set, id, ds)) return;
    if (r.entityType == DBT_POINT) {
        PointRecord p;
        if (!Gdi_ReadRecordBytes(DBT_POINT, SET_MAIN, r.entity, &p, sizeof p)) return;
        const double at[3] = {p.x, p.y, p.z};
        Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_GEOM_CONSTRAINT, id, 1, at);
    } else if (r.entityType == DBT_CURVE) {
        double places[16][3];
        int32_t count = 0;
        if (!Sym_CurveSymbolPoints(ds, r.entity, &count, places)) return;
        for (int32_t i = 0; i < count && i < 16; i++)
            Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_GEOM_CONSTRAINT, id, static_cast<int16_t>(i + 1), places[i]);
    } else if (r.entityType == DBT_SURFACE) {
        // The surface's symbol places (the vertices of its facet tables), pieces 1, 2, ...
        if (!Sym_SurfaceSymbolPoints(ds, r.entity)) return;
        // Place IDs of a surface run on from its first one, while pieces start at 1: with a first
        // place of 7, place 9 becomes piece 3. A first place of 0 or less leaves the loop without
        // a pass.
        const int32_t first = Sym_FirstSurfacePlace(r.entity);
        // The limit keeps the piece within 16 bits: the largest difference let through is 32766,
        // which gives piece 32767.
        for (int32_t place = first; place > 0 && place - first < INT16_MAX; place++) {
            double p[3];
            if (!Sym_SurfacePlace(r.entity, place, p)) break;
            Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_GEOM_CONSTRAINT, id, static_cast<int16_t>(place - first + 1),
                              p);
        }
    }
}

// Items that let loads on nodes and elements into the list (fluid conditions included).
bool AnyLoadItem(const ViewDrawState* ds)
{
    // These must match the numbers MeshLoadItem gives for kinds 15 to 22. An item returned there
    // but absent here would lose its loads whenever it is the only load item switched on, because
    // AddLoads would skip the walk.
    constexpr int32_t kFluidItems[] = {81, 82, 83, 84, 85};
    if (Sym_AnyMeshLoadDrawn(ds)) return true;
    for (int32_t item : kFluidItems)
        if (Gdi_ItemOn(ds, item)) return true;
    return false;
}

// The item whose Draw Entity flag lets a load kind on a node or element into the list; -1 none.
int32_t MeshLoadItem(int32_t kind)
{
    // Several kinds share an item, so one flag can switch them together. Kinds without a case, 9,
    // 12 and 43 among them, give -1 and AddMeshLoad leaves them out.
    switch (kind) {
    case 1: return SYM_ITEM_FORCE;
    case 2: return SYM_ITEM_MOMENT;
    case 3:
    case 4: return SYM_ITEM_ENFORCED;
    case 5:
    case 6: return SYM_ITEM_VELOCITY;
    case 7:
    case 8: return SYM_ITEM_ACCELERATION;
    case 10:
    case 44: return SYM_ITEM_HEAT_FLUX;
    case 11:
    case 47: return SYM_ITEM_HEAT_GENERATION;
    case 13:
    case 14:
    case 42: return SYM_ITEM_PRESSURE;
    case 15:
    case 16:
    case 17:
    case 18: return 81;
    case 19: return 82;
    case 20: return 83;
    case 21: return 84;
    case 22: return 85;
    case 45: return SYM_ITEM_CONVECTION;
    case 46: return SYM_ITEM_RADIATION;
    default: return -1;
    }
}

// Gives the model position of a node, moved to its deformed place when the view is deformed. False
// for ID 0 or an unreadable node, which callers take as "skip", not as failure.
bool DepthNodePoint(const ViewDrawState* ds, int32_t id, double p[3])
{
    NodeRecord n;
    if (id == 0 || !Gdi_ReadRecordBytes(DBT_NODE, SET_MAIN, id, &n, sizeof n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    if (Gdi_Deformed(ds)) View_DeformedPosition(ds, id, &p[0], &p[1], &p[2]);
    return true;
}

bool AddMeshLoad(Build* b, int32_t set, int32_t id)
{
    ViewDrawState* ds = b->ds;
    LoadRecord l;
    if (!Gdi_ReadRecordBytes(DBT_LOAD, set, id, &l, sizeof l) || !Gdi_LayerVisible(ds, l.layer)) return true;
    if (ds->groupShown != 0 && !Sym_LoadInGroup(set, id, ds->group)) return true;
    // The first load test in AddLoads only tells that some load item is on; here each load is held
    // to the item of its own kind.
    const int32_t item = MeshLoadItem(l.kind);
    if (item < 0 || !Gdi_ItemOn(ds, item)) return true;
    double p[3];
    if (l.kind >= 1 && l.kind <= 8) {
        // A load with no component has no direction to draw, so it adds nothing. The vector starts
        // at the loaded node.
        if (!LoadRec_AnyComponent(l) || !DepthNodePoint(ds, l.entity, p)) return true;
        const double d[3] = {l.value[0], l.value[1], l.value[2]};
        return Gdi_AddDepthVector(ds, &b->counter, GDI_DEPTH_LOAD, id, 1, p, d);
    }
    // Kinds on element faces. The face's normal is turned round, so the segment runs from the face
    // point against the normal: a normal of (0, 0, 1) gives the direction (0, 0, -1).
    if (l.kind >= 42 && l.kind <= 46) {
        ElementRecord e;
        double n[3];
        if (l.kind == 43 || !Gdi_ReadRecordBytes(DBT_ELEMENT, SET_MAIN, l.entity, &e, sizeof e) ||
            !Sym_LoadFaceNodes(ds, e, LoadRec_Face(l), p, n, nullptr, nullptr))
            return true;
        const double d[3] = {-n[0], -n[1], -n[2]};
        return Gdi_AddDepthVector(ds, &b->counter, GDI_DEPTH_LOAD, id, 0, p, d);
    }
    if (l.kind == 47) {
        if (!Sym_ElementCenter(ds, l.entity, &p[0], &p[1], &p[2])) return true;
        return Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_LOAD, id, 0, p);
    }
    // What is left acts on a node without a direction, so a single point is enough to place it in
    // the depth order.
    if (!DepthNodePoint(ds, l.entity, p)) return true;
    return Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_LOAD, id, 0, p);
}

// One place of a load on geometry: a vector for the directed kinds (from a fresh copy of the
// record at each place), along the surface normal for the face kinds on surfaces, else a point.
bool AddGeomLoadPlace(Build* b, int32_t id, const GeometryLoadRecord& g, int32_t piece, const double p[3])
{
    ViewDrawState* ds = b->ds;
    const int32_t kind = g.load.kind;
    const auto entry = static_cast<int16_t>(piece);
    // Three ranges, one each for points, curves and surfaces, in the numbering AddGeomLoad uses to
    // tell them apart. Loads in these ranges have three components that give a direction.
    const bool vector = (kind >= 81 && kind <= 88) || (kind >= 121 && kind <= 132) || (kind >= 161 && kind <= 172);
    if (vector) {
        // The same record serves all places of the load. The direction is worked out inside the
        // record and can differ from place to place, so working on the original would carry one
        // place's result into the next.
        GeometryLoadRecord copy = g;
        if (!LoadRec_AnyComponent(copy.load) || !Load_ResolveDirection(&copy, p, nullptr)) return true;
        Sym_ToLoadCsys(p, &copy);
        const double d[3] = {copy.load.value[0], copy.load.value[1], copy.load.value[2]};
        return Gdi_AddDepthVector(ds, &b->counter, GDI_DEPTH_GEOM_LOAD, id, entry, p, d);
    }
    if (kind == 178 || (kind >= 180 && kind <= 182)) {
        double n[3];
        // Where the surface gives no normal near the place, that place is left out and the others
        // still enter.
        if (!Surf_NormalNearPoint(g.load.entity, true, p, n)) return true;
        return Gdi_AddDepthVector(ds, &b->counter, GDI_DEPTH_GEOM_LOAD, id, entry, p, n);
    }
    return Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_GEOM_LOAD, id, entry, p);
}

// Loads on geometry: on points one entry (piece 0); on curves one per symbol place (piece = its
// number from 1); on surfaces one per symbol place (piece = its record ID).
bool AddGeomLoad(Build* b, int32_t set, int32_t id)
{
    ViewDrawState* ds = b->ds;
    GeometryLoadRecord g;
    if (!Gdi_ReadRecordBytes(DBT_GEOM_LOAD, set, id, &g, sizeof g) || g.expanded != 0 ||
        !Gdi_LayerVisible(ds, g.load.layer))
        return true;
    if (ds->groupShown != 0 && !Sym_GeomLoadInGroup(set, id, ds->group)) return true;
    const int32_t kind = g.load.kind;
    // The kind decides what the entity ID means: 81 to 101 a point, 121 to 153 a curve, 161 to 193
    // a surface. A number between the ranges, such as 110, falls through to the last test and adds
    // nothing.
    if (kind >= 81 && kind <= 101) {
        PointRecord pt;
        if (!Gdi_ReadRecordBytes(DBT_POINT, SET_MAIN, g.load.entity, &pt, sizeof pt)) return true;
        const double p[3] = {pt.x, pt.y, pt.z};
        return AddGeomLoadPlace(b, id, g, 0, p);
    }
    if (kind >= 121 && kind <= 153) {
        double places[SYM_GEOM_LOAD_PLACES][3];
        int32_t count = 0;
        if (!Sym_CurveSymbolPoints(ds, g.load.entity, &count, places)) return true;
        for (int32_t k = 0; k < count && k < SYM_GEOM_LOAD_PLACES; k++)
            if (!AddGeomLoadPlace(b, id, g, k + 1, places[k])) return false;
        return true;
    }
    // The kind is tested first, so symbol places are worked out only for surface loads.
    if (kind < 161 || kind > 193 || !Sym_SurfaceSymbolPoints(ds, g.load.entity)) return true;
    // Here the place ID itself is the piece, unlike for constraints on surfaces: a first place of
    // 7 gives pieces 7, 8, 9. IDs beyond 32767 would not fit the piece, so the loop ends there.
    for (int32_t place = Sym_FirstSurfacePlace(g.load.entity); place > 0 && place <= INT16_MAX; place++) {
        double p[3];
        if (!Sym_SurfacePlace(g.load.entity, place, p)) break;
        if (!AddGeomLoadPlace(b, id, g, place, p)) return false;
    }
    return true;
}

// Loads on nodes and elements, loads on points, then temperatures at nodes and element centres.
bool AddLoads(Build* b)
{
    ViewDrawState* ds = b->ds;
    const int32_t set = ds->view->load_set;
    const bool loads = AnyLoadItem(ds), thermal = Gdi_ItemOn(ds, SYM_ITEM_THERMAL);
    if (loads && !ForEach(b, DBT_LOAD, set, -1, true, [&](int32_t id) { return AddMeshLoad(b, set, id); }))
        return false;
    if (b->aborted) return true;
    // Loads on geometry are also walked when only the thermal item is on, whereas the loads on
    // nodes and elements above need a load item.
    if ((loads || thermal) &&
        !ForEach(b, DBT_GEOM_LOAD, set, -1, true, [&](int32_t id) { return AddGeomLoad(b, set, id); }))
        return false;
    if (b->aborted || !thermal) return true;
    // The ID of a temperature record is also its node's ID, which is why the group's list of nodal
    // loads can drive the walk and the same ID gives the position. An ID without a readable record
    // in this set is skipped.
    const bool nodal = ForEach(b, DBT_NODAL_TEMP, set, GCAT_NODAL_LOAD, true, [&](int32_t id) {
        TemperatureRecord t;
        double p[3];
        if (!Gdi_ReadRecordBytes(DBT_NODAL_TEMP, set, id, &t, sizeof t) || !Gdi_LayerVisible(ds, t.layer) ||
            !DepthNodePoint(ds, id, p))
            return true;
        return Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_NODAL_TEMP, id, 0, p);
    });
    if (!nodal) return false;
    if (b->aborted) return true;
    return ForEach(b, DBT_ELEM_TEMP, set, GCAT_ELEM_LOAD, true, [&](int32_t id) {
        TemperatureRecord t;
        double p[3];
        if (!Gdi_ReadRecordBytes(DBT_ELEM_TEMP, set, id, &t, sizeof t) || !Gdi_LayerVisible(ds, t.layer) ||
            !Sym_ElementCenter(ds, id, &p[0], &p[1], &p[2]))
            return true;
        return Gdi_AddDepthPoint(ds, &b->counter, GDI_DEPTH_ELEM_TEMP, id, 0, p);
    });
}

bool AddSectionPolygons(Build* b)
{
    ViewDrawState* ds = b->ds;
    for (int32_t id : Db_Ids(DBT_POST_SECTION, ds->viewId)) {
        SectionCutRecord r;
        if (!Gdi_ReadRecordBytes(DBT_POST_SECTION, ds->viewId, id, &r, sizeof r)) continue;
        double corners[4][3];
        int32_t n = 0;
        // A cut that yields fewer than three corners has no area and is left out. The buffer takes
        // four, and the fourth is passed on only when it was filled.
        if (!Gdi_SectionPolygon(ds, r.elementId, r.plane, corners, nullptr, 4, &n) || n < 3) continue;
        // The entry carries the element's ID and the plane number, not the record's own ID;
        // isosurface polygons do the opposite and carry the record ID, with the level as the
        // piece.
        if (!Gdi_AddDepthPolygon(ds, &b->counter, GDI_DEPTH_SECTION, r.elementId, static_cast<int16_t>(r.plane),
                                 corners[0], corners[1], corners[2], n > 3 ? corners[3] : nullptr, false))
            return false;
    }
    return true;
}

bool AddIsoPolygons(Build* b)
{
    ViewDrawState* ds = b->ds;
    for (int32_t id : Db_Ids(DBT_POST_ISO, ds->viewId)) {
        IsoFacetRecord r;
        if (!Gdi_ReadRecordBytes(DBT_POST_ISO, ds->viewId, id, &r, sizeof r)) continue;
        // Vertex code 2 means a triangle and any other code four points. For a triangle the fourth
        // row of p stays unset, so null must be passed in its place.
        const int32_t n = r.vertexCode == 2 ? 3 : 4;
        double p[4][3];
        for (int32_t i = 0; i < n; i++) {
            const double x = r.point[i][0], y = r.point[i][1], z = r.point[i][2];
            if (!View_ProjectEntity(ds, 0, 0, p[i], &x, &y, &z)) return false;
        }
        if (!Gdi_AddDepthPolygon(ds, &b->counter, GDI_DEPTH_ISO_POLYGON, id, r.level, p[0], p[1], p[2],
                                 n == 4 ? p[3] : nullptr, false))
            return false;
    }
    return true;
}

bool AddFreeEdges(Build* b)
{
    ViewDrawState* ds = b->ds;
    bool aborted = false;
    if (!Gdi_EnsureFreeTable(ds, false, &aborted)) return false;
    if (aborted) {
        b->aborted = true;
        return true;
    }
    for (int32_t k = 1;; k++) {
        FreeEdgeRecord r;
        if (!Gdi_ReadRecordBytes(DBT_FREE_EDGE, ds->viewId, k, &r, sizeof r)) break;
        // The entry's ID is the edge's number in the free-edge table, since an edge has no entity
        // ID of its own here.
        if (!Gdi_AddDepthNodes(ds, &b->counter, GDI_DEPTH_FREE_EDGE, k, 0, r.node[0], r.node[1], 0, 0, false))
            return false;
    }
    return true;
}

}  // namespace

bool Gdi_AddShapeFaces(ViewDrawState* ds, int32_t* counter, int32_t elementId, const ElementRecord* element)
{
    double pts[ELEM_NODE_SLOTS][3] = {};
    int32_t pos[ELEM_NODE_SLOTS][2] = {};
    int32_t nodes[ELEM_NODE_SLOTS] = {};
    // The first eight slots are projected; the others stay zero. Empty slots are skipped but keep
    // their position, because the slot number is what the face tables refer to.
    for (int32_t s = 0; s < 8; s++) {
        if (element->node[s] == 0) continue;
        nodes[s] = element->node[s];
        if (!View_ProjectEntity(ds, DBT_NODE, element->node[s], pts[s], nullptr, nullptr, nullptr)) return false;
        View_ModelToScreen(ds, pts[s][0], pts[s][1], &pos[s][0], &pos[s][1]);
    }
    // The line's ends are copied before the call because pts is handed over to be filled with the
    // corners of the solid, and slots 0 and 1 would otherwise lose the axis.
    const double lineEnds[2][3] = {{pts[0][0], pts[0][1], pts[0][2]}, {pts[1][0], pts[1][1], pts[1][2]}};
    const int32_t solid =
        Gdi_ThickElementShape(ds, element, pts, pos, nodes, element->topology == TOPO_LINE2 ? lineEnds : nullptr);
    // An unchanged topology means no solid was made, and the caller then adds the element plainly.
    // A changed one that is neither wedge nor brick gives true without entries, so the caller adds
    // nothing either.
    if (solid == element->topology) return false;
    int32_t faces = 0;
    const int8_t(*table)[4] = SolidFaceCorners(solid, &faces);
    if (solid != TOPO_WEDGE6 && solid != TOPO_WEDGE15 && solid != TOPO_BRICK8 && solid != TOPO_BRICK20) return true;
    for (int32_t f = 0; f < faces; f++) {
        const int8_t* s = table[f];
        // The corners are already view-plane points, so they go in directly instead of by node ID.
        // The shape is closed, and its faces looking away can be dropped as hidden by the others.
        // A triangle shown as a wedge can give pieces 1 to 5.
        if (!Gdi_AddDepthPolygon(ds, counter, GDI_DEPTH_ELEMENT, elementId, static_cast<int16_t>(f + 1), pts[s[0]],
                                 pts[s[1]], pts[s[2]], s[3] >= 0 ? pts[s[3]] : nullptr, true))
            return false;
    }
    return true;
}

bool Gdi_BuildDepthList(ViewDrawState* ds)
{
    // The old entries must go first: numbering starts again at 0 below, and records of a longer
    // earlier list would otherwise remain behind the new ones.
    Gdi_DropDepthList(ds);
    const ViewRecord* v = ds->view;
    Build b{ds, 0, 0, false};
    const int32_t hidden = Gdi_ItemMode(ds, GDI_ITEM_FILL);
    bool solidMet = false;
    // Surfaces: the cells of each surface the view draws them in, the stored facets of each solid
    // face (boundaries add nothing).
    if (Gdi_ItemOn(ds, VIEW_ITEM_SURFACE)) {
        const bool ok = ForEach(&b, DBT_SURFACE, SET_MAIN, GCAT_SURFACE, true, [&](int32_t id) {
            // The lambda's false means that an entry could not be added; it stops the cells, then
            // the surface walk and finally the build. The facets are tried only after all cells
            // went in.
            const bool cells = Gdi_ForEachSurfaceCell(ds, id, [&](int32_t cell, const double(*c)[3]) {
                return Gdi_AddDepthPolygon(ds, &b.counter, GDI_DEPTH_SURFACE, id, static_cast<int16_t>(cell), c[0],
                                           c[1], c[2], c[3], false);
            });
            return cells && Gdi_ForEachSolidFacet(ds, id, [&](int32_t facet, const double(*c)[3]) {
                       // Facet numbers up to 65535 are kept by storing their 16 bits: 40000 is
                       // stored as -25536 and has to be read back through an unsigned 16-bit
                       // value.
                       return Gdi_AddDepthPolygon(ds, &b.counter, GDI_DEPTH_FACET, id,
                                                  static_cast<int16_t>(static_cast<uint16_t>(facet)), c[0], c[1], c[2],
                                                  nullptr, false);
                   });
        });
        if (!ok) return false;
        if (b.aborted) return true;
    }
    // Curves: their chords, a hair toward the viewer, so that a curve on the edge of a surface or
    // of a face is painted over it rather than under it.
    if (Gdi_ItemOn(ds, VIEW_ITEM_CURVE)) {
        // The lift is a fixed share of the model's size, so it works alike for small and large
        // models: a size of 2000 gives 0.02. It changes only the depth, not the place in the
        // window.
        const double lift = 1e-5 * (ds->modelDiagonal > 0 ? ds->modelDiagonal : 1.0);
        const bool ok = ForEach(&b, DBT_CURVE, SET_MAIN, GCAT_CURVE, true, [&](int32_t id) {
            return Gdi_ForEachCurveChord(ds, id, [&](int32_t piece, const double a[3], const double e[3]) {
                const double p[2][3] = {{a[0], a[1], a[2] + lift}, {e[0], e[1], e[2] + lift}};
                return Gdi_AddDepthPolygon(ds, &b.counter, GDI_DEPTH_CURVE, id, static_cast<int16_t>(piece), p[0], p[1],
                                           nullptr, nullptr, false);
            });
        });
        if (!ok) return false;
        if (b.aborted) return true;
    }
    // In mode 1 no element is walked, so solidMet stays false and lines and planar elements add
    // nothing here.
    if (Gdi_ItemOn(ds, VIEW_ITEM_ELEMENT) && hidden != HIDDEN_FREE_FACES_ONLY) {
        if (!ForEach(&b, DBT_ELEMENT, SET_MAIN, GCAT_ELEMENT, true,
                     [&](int32_t id) { return AddElement(&b, id, &solidMet); }))
            return false;
        if (b.aborted) return true;
    }
    // Mode 2 has already added the faces of the solids, so free faces would double them. In mode 0
    // the free table is built only if the walk met a solid, which spares that work for models
    // without any.
    if (hidden == HIDDEN_FREE_FACES_ONLY || (hidden == 0 && solidMet)) {
        bool handled = false;
        if (!AddFreeFaces(&b, &handled)) return false;
        if (b.aborted) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_CSYS)) {
        const bool ok = ForEach(&b, DBT_CSYS, SET_MAIN, GCAT_CSYS, true, [&](int32_t id) {
            // Coordinate systems with IDs 0 to 2 get no entry, and this is settled before any
            // record is read.
            if (id < 3) return true;
            CsysRecord r;
            if (!Gdi_ReadRecordBytes(DBT_CSYS, SET_MAIN, id, &r, sizeof r)) return true;
            if (!Gdi_LayerVisible(ds, r.layer)) return true;
            return Gdi_AddDepthPoint(ds, &b.counter, GDI_DEPTH_CSYS, id, 0, r.origin);
        });
        if (!ok) return false;
        if (b.aborted) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_CONSTRAINT_EQ) && v->constraint_set > 0) {
        const int32_t set = v->constraint_set;
        // This walk does not poll, so b.aborted cannot change in it and no abort test follows. The
        // same holds for the constraints on geometry below.
        if (!ForEach(&b, DBT_CONSTRAINT_EQ, set, -1, false,
                     [&](int32_t id) { return AddConstraintEquation(&b, set, id); }))
            return false;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_CONSTRAINT) && v->constraint_set > 0) {
        const int32_t set = v->constraint_set;
        // The visitor returns true whatever happens to a symbol, so the walk's result tells
        // nothing and is not looked at.
        ForEach(&b, DBT_GEOM_CONSTRAINT, set, -1, false, [&](int32_t id) {
            AddGeomConstraint(&b, set, id);
            return true;
        });
    }
    if (v->load_set > 0) {
        if (!AddLoads(&b)) return false;
        if (b.aborted) return true;
    }
    if (v->contour_style == CONTOUR_STYLE_SECTION_CUT) {
        if (!AddSectionPolygons(&b)) return false;
    } else if (v->contour_style == CONTOUR_STYLE_ISOSURFACE) {
        if (!AddIsoPolygons(&b)) return false;
    } else {
        // Every other contour style ends here, so free edges join the list only in section-cut and
        // isosurface displays.
        return true;
    }
    if (v->display_style == VIEW_STYLE_FREE_EDGE) {
        if (!AddFreeEdges(&b)) return false;
    }
    return true;
}
