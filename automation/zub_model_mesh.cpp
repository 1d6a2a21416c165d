// zub_MSize*, zub_MAttr* and zub_Mesh*: mesh sizes and meshing attributes written into geometry,
// and the curve and surface meshers run on a script list. Missing geometry answers 0 (nothing was
// set), and the meshing-attribute counters of properties move with every attribute written.
#include <cmath>
#include <cstring>
#include <utility>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/element_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_store.h"
#include "entities/elements/elem_types.h"
#include "core/lists/entity_store.h"
#include "geometry/topology.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_messages.h"
#include "render_gdi/gdi_free_edges.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_geom_cmds.h"
#include "mesh/mesh_surface_cmd.h"
#include "mesh/mesh_tet_cmd.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Upper limit for the divisions of a curve. A count worked out from a size is reduced to it, while
// a count given directly is refused when above it.
constexpr int32_t ZUB_MAX_DIVISIONS = 65535;
// Number of the working list that holds the script's selection, used for both its bits and its
// ranges. Each call overwrites it.
constexpr int32_t ZUB_WORK_LIST = 1;

// These tests decide which property types suit which geometry. Several compare ranges of ELEM_
// numbers, so they depend on the order of those constants.
bool PointType(int32_t t) { return t == ELEM_MASS || t == ELEM_MASS_MATRIX; }
bool LineType(int32_t t)
{
    return (t >= ELEM_ROD && t <= ELEM_PLOT_ONLY) || t == ELEM_STIFFNESS_MATRIX || t == ELEM_CURVED_TUBE;
}
bool PlaneType(int32_t t) { return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR; }
bool SolidType(int32_t t) { return t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC; }
bool OrientedLineType(int32_t t)
{
    // The line types that take an orientation vector. AttrCurveProp stores a zero vector for the
    // others, and MeshEdgeMembersFn leaves their template orientation alone.
    return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_GAP || t == ELEM_CURVED_TUBE;
}

// Only shows the message. The caller still has to return with *result at 0.
void Refuse(int32_t msg) { Msg_Print(MSGF_ERROR | MSGF_BOX, msg); }

const char* SizeDefault(BasArg* a, double* result)
{
    Mesh_SetDefaultSize(a[0].d, a[1].l);
    *result = -1;
    return nullptr;
}

// A size of 0 is accepted here, while the curve, surface and solid sizes must be above 0.
const char* SizePoint(BasArg* a, double* result)
{
    *result = 0;
    PointRecord p;
    if (!std::isfinite(a[1].d) || a[1].d < 0 || !ZubModel_Read(DBT_POINT, a[0].l, &p)) return nullptr;
    p.meshSize = a[1].d;
    if (ZubModel_Write(DBT_POINT, a[0].l, &p)) *result = -1;
    return nullptr;
}

// The count and bias of one curve; 0 when the curve is missing, already sized (without replace)
// or the size is not above 0.
int32_t SizeCurve(int32_t curveId, int32_t bysize, double value, float bias, int32_t kind, int32_t replace)
{
    CurveRecord c;
    BsplineRecord b;
    // Refusing values of 0 or less also protects the division by value further down.
    if (!std::isfinite(value) || !std::isfinite(bias) || value <= 0) return 0;
    if (!ZubModel_IdOk(curveId) || !Curve_ReadById(curveId, &c, &b)) return 0;
    // With replace at 0, a curve that already has divisions is left alone and answers 0, the same
    // as a failure.
    if (replace == 0 && Curve_DivisionCount(curveId, false) != 0) return 0;
    double factor = bias;
    int32_t centre = 0;
    // Kinds 1 and 3 turn the bias around, so 4 becomes 0.25. A bias of 0 is passed on as it is,
    // since it has no reciprocal.
    if ((kind == 1 || kind == 3) && factor != 0) factor = 1.0 / factor;
    // Kind 3 combines both effects: the inverted factor from the line above and the centre flag.
    if (kind == 2 || kind == 3) centre = CURVE_MESH_CENTER;
    int32_t n = 0;
    if (bysize != 0) {
        // The B-spline record is handed over only for B-spline curves; for other kinds the length
        // comes from the curve record alone.
        const double length = Curve_Length(&c, c.kind == CURVE_BSPLINE ? &b : nullptr, false);
        const double q = std::round(length / value);
        // The limits are applied while q is still a double, so a huge quotient cannot overflow the
        // cast. Length 10 with size 4 gives 2.5 and rounds to 3 divisions; length 1 with size 4
        // rounds to 0 and is raised to 1.
        n = q < 1 ? 1 : q > ZUB_MAX_DIVISIONS ? ZUB_MAX_DIVISIONS : (int32_t)q;
        if (c.kind == CURVE_ARC) {
            double nrm[3], pc[3], s[3], e[3], angle = 0, radius = 0;
            if (Curve_ArcGeometry(&c, nrm, pc, s, e, &angle, &radius)) {
                const int32_t byAngle = (int32_t)std::round(angle / 360.0);
                if (byAngle > n) n = byAngle;
            }
        }
    } else {
        // In this mode value is the count itself. The limit is tested before the cast, fractions
        // are cut off, so 4.9 gives 4, and 0.5 becomes 0 and is refused.
        if (value > ZUB_MAX_DIVISIONS) return 0;
        n = (int32_t)value;
        if (n < 1) return 0;
    }
    // The division count and the centre flag travel in one integer, so the flag has to be taken
    // into account wherever that number is read.
    return Mesh_SetCurveSize(curveId, n | centre, (float)factor) ? -1 : 0;
}

// The open-model check is made here because SizeCurve does not make it; SizeSurf has its own.
const char* SizeCurveFn(BasArg* a, double* result)
{
    *result = Api_ModelOpen() ? SizeCurve(a[0].l, a[1].l, a[2].d, a[3].f, a[4].l, a[5].l) : 0;
    return nullptr;
}

int32_t SizeSurf(int32_t surface, double size, int32_t replace)
{
    if (!Api_ModelOpen() || !ZubModel_IdOk(surface) || !Db_RecordExists(DBT_SURFACE, SET_MAIN, surface)) return 0;
    if (!std::isfinite(size) || size <= 0) return 0;
    // Surf_GetCurves fills in the engine along with the list, and the same engine has to be given
    // back to Surf_FreeCurves.
    int32_t engine = 0, count = 0;
    int32_t* list = nullptr;
    if (!Surf_GetCurves(surface, &engine, &count, &list)) return 0;
    // The result of each curve is ignored. A surface whose curves are all skipped because they are
    // already sized still answers -1.
    for (int32_t k = 0; k < count; ++k) SizeCurve(list[k], 1, size, 1.0f, 0, replace);
    Surf_FreeCurves(engine, list);
    return -1;
}

const char* SizeSurfFn(BasArg* a, double* result)
{
    *result = SizeSurf(a[0].l, a[1].d, a[2].l);
    return nullptr;
}

// Every face of the solid's body sized as a surface; 0 when the solid is missing or its engine
// cannot be had.
const char* SizeSolidFn(BasArg* a, double* result)
{
    *result = 0;
    SolidRecord solid;
    if (!std::isfinite(a[1].d) || a[1].d <= 0 || !ZubModel_Read(DBT_SOLID, a[0].l, &solid)) return nullptr;
    // The engine must be selected before Kernel_Current is asked, because the body handle is
    // passed to whichever engine that returns.
    Kernel_Select(solid.engineIndex);
    const SolidEngine* e = Kernel_EnsureInterface() ? Kernel_Current() : nullptr;
    int32_t count = 0;
    int32_t* faces = nullptr;
    if (e == nullptr || e->getFaceList == nullptr || !e->getFaceList(solid.bodyHandle, &count, &faces)) return nullptr;
    // A curve that bounds two faces comes up twice. With replace at 0 the second visit finds it
    // sized and skips it; otherwise it gets the same size again.
    for (int32_t k = 0; k < count; ++k) SizeSurf(faces[k], a[1].d, a[2].l);
    // The list is freed through the engine pointer that supplied it, after the last face has been
    // used.
    if (e->free != nullptr) e->free(faces);
    *result = -1;
    return nullptr;
}

// Point, surface and solid volume: the property must fit the geometry.
template <typename T> const char* AttrOn(int32_t type, bool (*fits)(int32_t), int32_t msg, BasArg* a, double* result)
{
    *result = 0;
    // The property is read and tested before the geometry, so a property of the wrong type brings
    // up its message even when the geometry is missing.
    PropertyRecord prop;
    if (!ZubModel_Read(DBT_PROPERTY, a[1].l, &prop)) return nullptr;
    if (!fits(prop.propType)) {
        Refuse(msg);
        return nullptr;
    }
    // T must be the record struct of the database type passed in and needs a meshProperty member;
    // the two are paired by the callers below.
    T rec;
    if (!ZubModel_Read(type, a[0].l, &rec)) return nullptr;
    // The former property is kept because the next line overwrites it, and the counters need both
    // IDs.
    const int32_t old = rec.meshProperty;
    rec.meshProperty = a[1].l;
    if (!ZubModel_Write(type, a[0].l, &rec)) return nullptr;
    // Runs only after the write has succeeded, so a failed write leaves the counters in step with
    // what is stored.
    Mesh_MovePropertyCount(old, a[1].l);
    *result = -1;
    return nullptr;
}

const char* AttrPoint(BasArg* a, double* r)
{
    return AttrOn<PointRecord>(DBT_POINT, PointType, MSG_POINT_PROP_TYPE, a, r);
}
const char* AttrSurf(BasArg* a, double* r)
{
    return AttrOn<SurfaceRecord>(DBT_SURFACE, PlaneType, MSG_PLANE_PROP_TYPE, a, r);
}
// The ID is that of a solid volume entry, not of a solid record as in SizeSolidFn.
const char* AttrSolid(BasArg* a, double* r)
{
    return AttrOn<SolidVolumeEntry>(DBT_SOLID_VOLUME, SolidType, MSG_SOLID_PROP_TYPE, a, r);
}

// Stops at the first NaN or infinity. The caller must know that n values are there.
bool FiniteDoubles(const double* v, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

const char* AttrCurveProp(BasArg* a, double* result)
{
    *result = 0;
    PropertyRecord prop;
    if (!ZubModel_Read(DBT_PROPERTY, a[1].l, &prop)) return nullptr;
    if (!LineType(prop.propType)) {
        Refuse(MSG_LINE_PROP_TYPE);
        return nullptr;
    }
    // Six doubles, taken as two triples: o[0..2] and o[3..5].
    const double* o = static_cast<const double*>(a[3].ptr);
    CurveRecord c;
    if (!FiniteDoubles(o, 6) || !ZubModel_Read(DBT_CURVE, a[0].l, &c)) return nullptr;
    const int32_t old = c.meshProperty;
    const int32_t kind = a[2].l;
    c.meshProperty = a[1].l;
    c.orientMode = (uint8_t)(kind & 0xFF);
    // Kinds 0 and 2 store the sum of the two triples, so {1, 0, 0} and {0, 0, 1} give {1, 0, 1}.
    // Kinds 1 and 3 store the first triple. Any other kind, or a type without orientation, writes
    // zeros and so clears an earlier vector.
    for (int32_t k = 0; k < 3; ++k) {
        double v = 0;
        if (OrientedLineType(prop.propType)) {
            if (kind == 0 || kind == 2) v = o[k] + o[3 + k];
            else if (kind == 1 || kind == 3) v = o[k];
        }
        c.meshOrient[k] = v;
    }
    if (!ZubModel_Write(DBT_CURVE, a[0].l, &c)) return nullptr;
    Mesh_MovePropertyCount(old, a[1].l);
    *result = -1;
    return nullptr;
}

// Works on the property that the curve already carries, so the property attribute has to be set
// before the offsets. A curve whose meshProperty cannot be read as a property answers 0.
const char* AttrCurveOffset(BasArg* a, double* result)
{
    *result = 0;
    CurveRecord c;
    PropertyRecord prop;
    if (!ZubModel_Read(DBT_CURVE, a[0].l, &c) || !ZubModel_Read(DBT_PROPERTY, c.meshProperty, &prop)) return nullptr;
    const int32_t t = prop.propType;
    if (t != ELEM_BAR && t != ELEM_BEAM && t != ELEM_CURVED_BEAM) {
        Refuse(MSG_NO_OFFSETS);
        return nullptr;
    }
    // Seven doubles for each end: two triples and a factor at position 6.
    const double* ea = static_cast<const double*>(a[2].ptr);
    const double* eb = static_cast<const double*>(a[3].ptr);
    if (!FiniteDoubles(ea, 7) || !FiniteDoubles(eb, 7)) return nullptr;
    const int32_t kind = a[1].l;
    c.offsetMode = (uint8_t)(kind & 0xFF);
    // For kind 0 the triples are added and then scaled: {1, 0, 0}, {0, 0, 2} and 0.5 give {0.5, 0,
    // 1}. Kind 2 sets components 1 and 2 and keeps component 0 as stored. Other kinds change the
    // mode byte only.
    if (kind == 0) {
        for (int32_t k = 0; k < 3; ++k) {
            c.meshOffsetA[k] = (ea[k] + ea[3 + k]) * ea[6];
            c.meshOffsetB[k] = (eb[k] + eb[3 + k]) * eb[6];
        }
    } else if (kind == 2) {
        c.meshOffsetA[1] = ea[1], c.meshOffsetA[2] = ea[2];
        c.meshOffsetB[1] = eb[1], c.meshOffsetB[2] = eb[2];
    }
    if (ZubModel_Write(DBT_CURVE, a[0].l, &c)) *result = -1;
    return nullptr;
}

// Needs a property on the curve as the offsets do, but accepts bars and beams only, not curved
// beams.
const char* AttrCurveRelease(BasArg* a, double* result)
{
    *result = 0;
    CurveRecord c;
    PropertyRecord prop;
    if (!ZubModel_Read(DBT_CURVE, a[0].l, &c) || !ZubModel_Read(DBT_PROPERTY, c.meshProperty, &prop)) return nullptr;
    if (prop.propType != ELEM_BAR && prop.propType != ELEM_BEAM) {
        Refuse(MSG_NO_RELEASES);
        return nullptr;
    }
    const float* ra = static_cast<const float*>(a[1].ptr);
    const float* rb = static_cast<const float*>(a[2].ptr);
    // A value that cannot be converted ends the call before the write, so either all twelve
    // release flags are stored or none of them.
    for (int32_t k = 0; k < 6; ++k) {
        int32_t va = 0, vb = 0;
        if (!ZubModel_FloatToInt(ra[k], &va) || !ZubModel_FloatToInt(rb[k], &vb)) return nullptr;
        c.releaseA[k] = (uint8_t)va;
        c.releaseB[k] = (uint8_t)vb;
    }
    if (ZubModel_Write(DBT_CURVE, a[0].l, &c)) *result = -1;
    return nullptr;
}

// The script list copied into working list 1 (bits) and its ranges (range list 1).
bool FillWorkingList(int32_t list)
{
    if (!Api_ModelOpen()) return false;
    // The range set is used again by each call, so ranges of an earlier selection have to go
    // first.
    Db_DeleteSet(DBT_ID_RANGES, ZUB_WORK_LIST);
    // A count of 0 fails here, so an empty script list never reaches the meshers.
    return ZubModel_FillBits(list, ZUB_WORK_LIST) > 0 &&
           IdList_ToRanges(DBT_ID_BITS, ZUB_WORK_LIST, DBT_ID_RANGES, ZUB_WORK_LIST, 0);
}

// The result of MeshCurve is handed to the script unchanged; 0 also stands for a list that could
// not be filled.
const char* MeshCurveFn(BasArg* a, double* result)
{
    *result = FillWorkingList(a[0].l) ? MeshCurve(ZUB_WORK_LIST) : 0;
    return nullptr;
}

// Tetrahedral meshing of the script list's solids, of the volume its surfaces enclose, or of the
// closed shell its elements form, with the property given.
const char* MeshSolidFn(BasArg* a, double* result)
{
    *result = Api_ModelOpen() ? MeshSolid(a[0].l, a[1].l) : 0;
    return nullptr;
}

const char* MeshSolidFromSurfFn(BasArg* a, double* result)
{
    *result = Api_ModelOpen() ? MeshSolidFromSurf(a[0].l, a[1].l) : 0;
    return nullptr;
}

const char* MeshSolidFromElFn(BasArg* a, double* result)
{
    *result = Api_ModelOpen() ? MeshSolidFromEl(a[0].l, a[1].l) : 0;
    return nullptr;
}

const char* MeshSurfaceFn(BasArg* a, double* result)
{
    *result = FillWorkingList(a[0].l) ? MeshSurface(ZUB_WORK_LIST, a[1].l) : 0;
    return nullptr;
}

// Must differ from ZUB_WORK_LIST, because MeshEdgeMembersFn holds its element list and its node
// list at the same time.
constexpr int32_t ZUB_NODE_LIST = 2;
constexpr int32_t DBT_FREE_EDGE_TABLE = 65;
constexpr int32_t DBT_FREE_FACE_TABLE = 66;
// Set number of the temporary tables of free edges and free faces. MeshEdgeMembersFn deletes both
// before building them and again after its loops.
constexpr int32_t ZUB_FREE_TABLE_SET = 99999999;

// Line types without an orientation vector. Together with OrientedLineType it decides whether
// MeshEdgeMembersFn makes line elements.
bool EdgeType(int32_t t)
{
    return t == ELEM_ROD || t == ELEM_TUBE || t == ELEM_LINK || t == ELEM_SPRING || t == ELEM_DOF_SPRING ||
           t == ELEM_PLOT_ONLY || t == ELEM_STIFFNESS_MATRIX;
}
// The same test as PlaneType, so a change to the planar types has to be made in both.
bool FaceType(int32_t t) { return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR; }

// The two nodes of a free edge in the direction of the owning planar element's corner ring: kept
// when they follow each other in the ring (last corner back to the first not counted), else swapped.
void OrderByOwner(int32_t owner, int32_t* a, int32_t* b)
{
    // When the owner cannot be read or is neither a triangle nor a quadrilateral, the two nodes
    // keep the order they came in.
    ElementRecord e;
    int32_t at = owner;
    if (!Db_Read(at, &e)) return;
    int32_t corners = 0;
    switch (e.topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: corners = 3; break;
    case TOPO_QUAD4:
    case TOPO_QUAD8: corners = 4; break;
    default: return;
    }
    // With corners 10, 20, 30 the pairs compared are 10-20 and 20-30. An edge given as 10, 20
    // stays, and one given as 20, 10 is turned into 10, 20.
    for (int32_t k = 0; k + 1 < corners; ++k)
        if (e.node[k] == *a && e.node[k + 1] == *b) return;
    std::swap(*a, *b);
}

// Node 0 marks an empty slot and is never looked up in the list.
bool InNodeList(int32_t node) { return node != 0 && IdList_Contains(DBT_ID_BITS, ZUB_NODE_LIST, node); }

bool StoreNew(ElementRecord* rec)
{
    // An ID of 0 means that none could be had, and the element is then not stored.
    const int32_t id = ZubModel_NextFreeId(DBT_ELEMENT);
    return id != 0 && Elem_Store(id, rec, true, false);
}

// Makes line elements on the free edges, or planar elements on the free faces, of the listed
// elements, limited by the node list. The type of the given property decides which of the two is
// made.
const char* MeshEdgeMembersFn(BasArg* a, double* result)
{
    *result = 0;
    // Only a negative count is refused here, so empty lists pass, unlike in FillWorkingList.
    if (!Api_ModelOpen() || ZubModel_FillBits(a[0].l, ZUB_WORK_LIST) < 0 ||
        ZubModel_FillBits(a[1].l, ZUB_NODE_LIST) < 0)
        return nullptr;
    ElementRecord tmpl;
    Ent_InitRecord(DBT_ELEMENT, &tmpl);
    // Removes what an earlier call may have left, since the early returns below do not reach the
    // cleanup at the end.
    Db_DeleteSet(DBT_FREE_EDGE_TABLE, ZUB_FREE_TABLE_SET);
    Db_DeleteSet(DBT_FREE_FACE_TABLE, ZUB_FREE_TABLE_SET);
    PropertyRecord prop;
    if (!ZubModel_Read(DBT_PROPERTY, a[2].l, &prop)) return nullptr;
    const int32_t type = prop.propType;
    const double* o = static_cast<const double*>(a[3].ptr);
    if (!FiniteDoubles(o, 6)) return nullptr;
    tmpl.property = a[2].l;
    tmpl.elemType = type;
    bool ok = true;
    // Here the two triples are end points and the orientation is their difference: {0, 0, 0} and
    // {0, 0, 1} give {0, 0, 1}. AttrCurveProp adds its triples instead.
    if (EdgeType(type) || OrientedLineType(type)) {
        if (OrientedLineType(type))
            for (int32_t k = 0; k < 3; ++k) tmpl.orient[k] = o[3 + k] - o[k];
        tmpl.topology = TOPO_LINE2;
        if (Gdi_BuildFreeEdges(ZUB_WORK_LIST, ZUB_FREE_TABLE_SET) < 0) return nullptr;
        // Walks the table in ID order until no valid ID follows. The first element that cannot be
        // stored also ends the loop, and those stored before it remain.
        for (int32_t f = Db_NextId(0, DBT_FREE_EDGE_TABLE, DB_SEEK_AT_OR_AFTER, ZUB_FREE_TABLE_SET, 1, 1);
             ok && ZubModel_IdOk(f); f = Db_NextId(0, DBT_FREE_EDGE_TABLE, DB_SEEK_NEXT, ZUB_FREE_TABLE_SET, f, 1)) {
            FreeEdgeRecord edge;
            int32_t at = f;
            if (!Db_Read(at, &edge, ZUB_FREE_TABLE_SET)) continue;
            // One listed node is enough for an edge, while a face needs all its nodes in the list.
            if (!InNodeList(edge.node[0]) && !InNodeList(edge.node[1])) continue;
            // Each element starts from a fresh copy of the template, so nothing carries over from
            // the one before.
            ElementRecord e = tmpl;
            e.node[0] = edge.node[0];
            e.node[1] = edge.node[1];
            OrderByOwner(edge.element, &e.node[0], &e.node[1]);
            ok = StoreNew(&e);
        }
    } else if (FaceType(type)) {
        if (Gdi_BuildFreeFaces(ZUB_WORK_LIST, ZUB_FREE_TABLE_SET) < 0) return nullptr;
        for (int32_t f = Db_NextId(0, DBT_FREE_FACE_TABLE, DB_SEEK_AT_OR_AFTER, ZUB_FREE_TABLE_SET, 1, 1);
             ok && ZubModel_IdOk(f); f = Db_NextId(0, DBT_FREE_FACE_TABLE, DB_SEEK_NEXT, ZUB_FREE_TABLE_SET, f, 1)) {
            FreeFaceRecord face;
            ElementRecord owner;
            int32_t at = f;
            // The face record names only an element and a face number, so the owner is needed to
            // work out the nodes.
            if (!Db_Read(at, &face, ZUB_FREE_TABLE_SET) || !ZubModel_Read(DBT_ELEMENT, face.element, &owner)) continue;
            int32_t nodes[ELEM_FACE_NODES];
            uint8_t edgeFlag = 0, tri = 0, mid = 0;
            if (!Gdi_ElementFaceNodes(owner, face.face, nodes, 0, 0, &edgeFlag, &tri, &mid)) continue;
            ElementRecord e = tmpl;
            // tri chooses between three and four corners, and mid chooses the form with midside
            // nodes: both set give TOPO_TRIA6, neither gives TOPO_QUAD4.
            e.topology = tri ? (mid ? TOPO_TRIA6 : TOPO_TRIA3) : (mid ? TOPO_QUAD8 : TOPO_QUAD4);
            for (int32_t k = 0; k < ELEM_FACE_NODES; ++k) e.node[k] = nodes[k];
            if (e.topology == TOPO_TRIA6) {  // midsides follow the empty fourth corner slot
                // Runs downwards so that no node is overwritten before it has moved: slot 5 goes
                // to 6, 4 to 5 and 3 to 4, which frees slot 3.
                for (int32_t k = 5; k >= 3; --k) e.node[k + 1] = e.node[k];
                e.node[3] = 0;
            }
            bool all = true;
            // Empty slots are passed over, so a missing midside node or the cleared slot 3 of a
            // six-node triangle does not rule the face out.
            for (int32_t k = 0; k < Elem_NodeSlots(e.topology) && all; ++k)
                if (e.node[k] != 0 && !InNodeList(e.node[k])) all = false;
            if (all) ok = StoreNew(&e);
        }
    } else {
        return nullptr;
    }
    Db_DeleteSet(DBT_FREE_EDGE_TABLE, ZUB_FREE_TABLE_SET);
    Db_DeleteSet(DBT_FREE_FACE_TABLE, ZUB_FREE_TABLE_SET);
    // Also reached when no edge or face matched the node list, so -1 does not mean that elements
    // were made.
    if (ok) *result = -1;
    return nullptr;
}

}  // namespace

// Makes the handlers above reachable under their script names. They read arguments by position, so
// each name has to stay with the handler written for its argument order.
void Api_InstallModelMesh()
{
    Api_SetHandler("MSizeDefault", SizeDefault);
    Api_SetHandler("MSizePoint", SizePoint);
    Api_SetHandler("MSizeCurve", SizeCurveFn);
    Api_SetHandler("MSizeSurf", SizeSurfFn);
    Api_SetHandler("MSizeSolid", SizeSolidFn);
    Api_SetHandler("MAttrPoint", AttrPoint);
    Api_SetHandler("MAttrCurveProp", AttrCurveProp);
    Api_SetHandler("MAttrCurveOffset", AttrCurveOffset);
    Api_SetHandler("MAttrCurveRelease", AttrCurveRelease);
    Api_SetHandler("MAttrSurf", AttrSurf);
    Api_SetHandler("MAttrSolid", AttrSolid);
    Api_SetHandler("MeshSolid", MeshSolidFn);
    Api_SetHandler("MeshSolidFromSurf", MeshSolidFromSurfFn);
    Api_SetHandler("MeshSolidFromEl", MeshSolidFromElFn);
    Api_SetHandler("MeshCurve", MeshCurveFn);
    Api_SetHandler("MeshSurface", MeshSurfaceFn);
    Api_SetHandler("MeshEdgeMembers", MeshEdgeMembersFn);
}
