// Point and curve meshing: nodes at points and at the mesh divisions of curves, tied to the
// geometry they sit on, and point or line elements with the active property or the geometry's
// own meshing attributes (property, orientation, offsets, releases, element direction).
#include "mesh/mesh_geom_cmds.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_store.h"
#include "entities/entity_hooks.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_ui_hooks.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_geom_options.h"
#include "platform/win/win.h"

namespace {

// Turns selected points and curves into stored nodes, each linked to the geometry it came from,
// and on request into elements on those nodes. The point command does everything in one loop; the
// curve commands gather IDs into a vector for RunCurves, which settles walking direction and
// shared ends, while MeshOneCurve does the storing. Options have to be answered before the element
// template and the ID cursors are built, because both read the header. Records are stored as the
// walk goes, and nothing here takes them back when a run stops early.
constexpr int32_t TITLE_POINTS = 22401, TITLE_CURVES = 22402;
constexpr int32_t ID_GEOM_LIMIT = 99999999;

// Free IDs from the header's next IDs on; each search starts where the last one ended.
struct IdSource {
    // The cursors hold the last ID handed out, not the one after it, so a caller that stores
    // nothing under that ID can be given the same one again.
    int32_t nextNode, nextElement, step;
    IdSource()
    {
        const ModelHeader* h = Db_Header();
        nextNode = h && h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1;
        nextElement = h && h->nextFreeId[DBT_ELEMENT] > 0 ? h->nextFreeId[DBT_ELEMENT] : 1;
        step = h && h->idIncrement[DBT_ELEMENT] > 0 ? h->idIncrement[DBT_ELEMENT] : 1;
    }
    int32_t Node()
    {
        const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, nextNode, 1);
        if (Id_IsValid(id)) nextNode = id;
        return id;
    }
    int32_t Element()
    {
        const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, nextElement, step);
        if (!Id_IsValid(id) || id >= ID_GEOM_LIMIT) return ID_NONE_UP;
        nextElement = id;
        return id;
    }
};

// Only the low byte of propType is the element type, so a real result lies in 0 to 255 and -1 is
// free to mean no property or an unreadable one.
int32_t GeomPropertyType(int32_t property)
{
    PropertyRecord p;
    int32_t key = property;
    if (property <= 0 || !Db_Read(key, &p)) return -1;
    return p.propType & 0xff;
}

bool NeedsGeomOrientation(int32_t type)
{
    return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM || type == ELEM_GAP ||
           type == ELEM_CURVED_TUBE;
}

// v is overwritten with the X direction before the dialog opens, so after a cancel it no longer
// holds the caller's values; go by the result. The cursor is put back on both outcomes.
bool AskGeomOrientation(HWND parent, double v[3])
{
    const int32_t was = Win_SetCursor(IDC_ARROW);
    double length = 1.0, base[3] = {0, 0, 0};
    v[0] = 1;
    v[1] = v[2] = 0;
    const bool ok = MeshUi_DefineVector(parent, TITLE_ORIENT_VECTOR, true, &length, base, v);
    Win_SetCursor(was);
    return ok;
}

// The element template for the run: defaults with the active property and its type.
void ActiveTemplate(ElementRecord* e, int32_t topology)
{
    Ent_InitRecord(DBT_ELEMENT, e);
    const ModelHeader* h = Db_Header();
    e->property = h ? h->activeId[DBT_PROPERTY] : 0;
    const int32_t type = GeomPropertyType(e->property);
    // The type comes from the property, or from the header's default when that cannot be read. The
    // next line may clear the property, so it has to follow this one.
    e->elemType = type >= 0 ? type : (h ? h->defaultSubKind[DBT_ELEMENT] : 0);
    if (e->elemType == ELEM_PLOT_ONLY || e->elemType == ELEM_RIGID || e->elemType == ELEM_PLOT_PLANAR) e->property = 0;
    e->topology = topology;
}

bool StoreTiedNode(IdSource& ids, const double p[3], int32_t geomType, int32_t geomId, int32_t* nodeId)
{
    const int32_t id = ids.Node();
    if (!Id_IsValid(id)) return false;
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    if (!Ent_StoreNode(id, &n, false)) return false;
    if (!IdList_AddGeomLink(geomType, geomId, id)) return false;
    *nodeId = id;
    return true;
}

bool GeomNodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

void Normalise(double v[3])
{
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8); a zero vector stays zero instead of being
    // divided by zero.
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (int32_t d = 0; d < 3; d++) v[d] /= l;
}

void GeomCross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Offsets, orientation and releases of one line element from its curve's attributes.
void ApplyCurveAttributes(ElementRecord* e, const CurveRecord& c, const BsplineRecord& b, bool first, bool last)
{
    const int32_t type = e->elemType;
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    // The nodes have to be in their final order by now: p1 and offset A belong to the element's
    // own first end, whichever way the curve was walked.
    GeomNodeAt(e->node[0], p1);
    GeomNodeAt(e->node[1], p2);
    if (type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM) {
        if (c.offsetMode == 0) {
            const bool equal = std::memcmp(c.meshOffsetA, c.meshOffsetB, sizeof c.meshOffsetA) == 0;
            const double t1 = equal ? 0 : Curve_NearestParam(&c, &b, p1),
                         t2 = equal ? 0 : Curve_NearestParam(&c, &b, p2);
            for (int32_t d = 0; d < 3; d++) {
                // Linear blend of the curve's two end offsets at the node's own parameter: with 1
                // at A, 3 at B and a parameter of 0.25 the component becomes 1.5.
                e->offsetA[d] = c.meshOffsetA[d] + (c.meshOffsetB[d] - c.meshOffsetA[d]) * t1;
                e->offsetB[d] = c.meshOffsetA[d] + (c.meshOffsetB[d] - c.meshOffsetA[d]) * t2;
            }
        } else if (c.offsetMode == 1) {
            double a[3], bb[3];
            for (int32_t d = 0; d < 3; d++) {
                // In this mode meshOffsetA is a point and meshOffsetB[0] a distance, and each end
                // is pushed straight away from the point. With the point at the origin, a node at
                // (3, 0, 4) and distance 10, the offset is (6, 0, 8); a node on the point itself
                // gets none.
                a[d] = p1[d] - c.meshOffsetA[d];
                bb[d] = p2[d] - c.meshOffsetA[d];
            }
            Normalise(a);
            Normalise(bb);
            for (int32_t d = 0; d < 3; d++) {
                e->offsetA[d] = a[d] * c.meshOffsetB[0];
                e->offsetB[d] = bb[d] * c.meshOffsetB[0];
            }
        } else if (c.offsetMode == 2) {
            double x[3], v[3], y[3], z[3];
            for (int32_t d = 0; d < 3; d++) {
                x[d] = p2[d] - p1[d];
                v[d] = (c.orientMode & 1) != 0 ? c.meshOrient[d] - p1[d] : c.meshOrient[d];
            }
            // z is square to both the element and v, and y lies along v's part square to the
            // element: x (1, 0, 0) and v (0, 1, 0) give z (0, 0, 1) and y (0, 1, 0). If v runs
            // along the element, both come out zero and so do the offsets.
            GeomCross(x, v, z);
            GeomCross(z, x, y);
            Normalise(y);
            Normalise(z);
            // An unreadable property counts as all zeros.
            double s800 = 0, s808 = 0;
            PropertyRecord prop;
            int32_t key = e->property;
            if (Db_Read(key, &prop)) {
                // Both values are taken by byte position, so these numbers depend on
                // PropertyRecord's layout and have to move with it.
                std::memcpy(&s800, reinterpret_cast<const char*>(&prop) + 800, sizeof s800);
                std::memcpy(&s808, reinterpret_cast<const char*>(&prop) + 808, sizeof s808);
            }
            for (int32_t d = 0; d < 3; d++) {
                e->offsetA[d] = -(s800 + c.meshOffsetA[1]) * y[d] - (s808 + c.meshOffsetA[2]) * z[d];
                e->offsetB[d] = -(s800 + c.meshOffsetB[1]) * y[d] - (s808 + c.meshOffsetB[2]) * z[d];
            }
        }
    }
    if (NeedsGeomOrientation(type)) {
        if ((c.orientMode & 1) != 0) {
            // The direction is measured from the offset end, not from the node, so the offsets
            // above have to be final. Node (0, 0, 0), offset (0, 0, 1) and location (0, 5, 1) give
            // (0, 1, 0) after scaling.
            for (int32_t d = 0; d < 3; d++) e->orient[d] = c.meshOrient[d] - (p1[d] + e->offsetA[d]);
            Normalise(e->orient);
        } else {
            for (int32_t d = 0; d < 3; d++) e->orient[d] = c.meshOrient[d];
        }
    }
    if (type == ELEM_BAR || type == ELEM_BEAM) {
        // One record serves all elements of the curve, so the first element's releases would
        // otherwise carry over into the following ones.
        std::memset(e->releaseA, 0, sizeof e->releaseA);
        std::memset(e->releaseB, 0, sizeof e->releaseB);
        const bool reversed = (c.orientMode & 2) != 0;
        // End releases go only on the outermost elements; when the curve has a single element,
        // both apply to it. Bit 2 of orientMode means the element's nodes were swapped, so the
        // curve's start release then belongs at end B.
        if (first) std::memcpy(reversed ? e->releaseB : e->releaseA, c.releaseA, 6);
        if (last) std::memcpy(reversed ? e->releaseA : e->releaseB, c.releaseB, 6);
    }
}

// Lives for a whole run, so that IDs, order-list numbering and the created count carry on from
// curve to curve. RunCurves sets chaining to the opposite of elements: curves share end nodes only
// when no elements are made.
struct CurveRun {
    bool elements, attributes, chaining;
    int32_t orderSet, orderEntry;
    ElementRecord active;
    IdSource ids;
    long made;
};

// One curve: its nodes (reusing the chain's shared ones) and elements. lastNode in: the previous
// curve's last node when this curve starts there (skip = true); out: this curve's last node.
void MeshOneCurve(CurveRun& run, int32_t curveId, bool reversed, bool skipFirst, int32_t* lastNode, int32_t closeOnNode,
                  int32_t* firstNode)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return;
    int32_t n = 0, centre = 0, kind = 0;
    double bias = 1.0, *params = nullptr;
    if (!Curve_MeshDivisions(curveId, &c, &b, false, &n, &bias, &centre, &kind, &params) || n < 2) {
        // params is filled by Curve_MeshDivisions and has to be released on both ways out after
        // that call, which is why the loop below leaves with break and not with return.
        Curve_FreeDivisions(&params);
        return;
    }
    const int32_t points = n;  // division points, ends included
    const int32_t startPoint = Curve_EndPointsOfRecord(&c, &b, !reversed);
    const int32_t endPoint = Curve_EndPointsOfRecord(&c, &b, reversed);
    ElementRecord e = run.active;
    if (run.attributes) {
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.property = c.meshProperty;
        e.elemType = GeomPropertyType(c.meshProperty) >= 0 ? GeomPropertyType(c.meshProperty) : 0;
        e.topology = TOPO_LINE2;
    }
    e.attachTo = curveId;
    int32_t previous = *lastNode;
    for (int32_t i = 0; i < points; i++) {
        int32_t node = 0;
        if (i == 0 && skipFirst) {
            node = *lastNode;
        } else if (i == points - 1 && closeOnNode != 0) {
            node = closeOnNode;
        } else {
            const int32_t at = reversed ? points - 1 - i : i;
            double p[3];
            if (!Curve_DivisionPoint(&c, &b, at, n, bias, centre, kind, params, p)) break;
            const bool atStart = i == 0 && startPoint != 0, atEnd = i == points - 1 && endPoint != 0;
            // End nodes are linked to the curve's end point when it has one; nodes in between, and
            // ends without a point, are linked to the curve.
            const int32_t geomType = atStart || atEnd ? DBT_POINT : DBT_CURVE;
            const int32_t geomId = atStart ? startPoint : atEnd ? endPoint : curveId;
            if (!StoreTiedNode(run.ids, p, geomType, geomId, &node)) break;
        }
        // The node order: every node along the run, the closing node of a loop again at its end; the
        // second word is nonzero when the node continues the chain of the record before it.
        if (run.orderSet != 0 && !(i == 0 && skipFirst)) {
            IdOrderEntryRecord r{};
            r.entity = node;
            // A shared first node was already listed by the curve before and is not written again.
            // Two joined curves of 3 points each therefore give 5 entries, marked 0, 1, 1, 1, 1.
            r.zero[0] = i > 0 ? 1 : 0;
            int32_t key = ++run.orderEntry;
            if (!Db_Write(key, &r, run.orderSet)) break;
        }
        if (i == 0) *firstNode = node;
        if (run.elements && i > 0) {
            e.node[0] = previous;
            e.node[1] = node;
            // Both slots are refilled on each pass, so the swap does not pile up from element to
            // element. It has to precede ApplyCurveAttributes, which reads the end positions
            // through these slots.
            if (run.attributes && (c.orientMode & 2) != 0) std::swap(e.node[0], e.node[1]);
            if (run.attributes) ApplyCurveAttributes(&e, c, b, i == 1, i == points - 1);
            const int32_t id = run.ids.Element();
            if (!Id_IsValid(id)) break;
            // Checked and stored as a copy, so that whatever the check writes does not reach the
            // next element. A rejected element is left out, but the walk and its nodes go on.
            ElementRecord check = e;
            if (Elem_CheckDefinition(0, id, &check, false, false, false, false, false, false)) {
                if (!Elem_Store(id, &check, false, false)) break;
                run.made++;
            }
        }
        previous = node;
    }
    *lastNode = previous;
    Curve_FreeDivisions(&params);
}

// Ends are compared by point ID, not by position, and 0 stands for no point, so two ends without
// points do not count as meeting.
bool EndsMeet(int32_t a, int32_t b) { return a != 0 && a == b; }

}  // namespace

bool Mesh_PointsCmd(HWND parent)
{
    std::vector<int32_t> points;
    if (MeshUi_SelectIds(parent, DBT_POINT, TITLE_POINTS, &points) < 1) return false;
    GeomMeshOptions o;
    Mesh_DefaultGeomOptions(&o, TOPO_POINT1);
    bool all = true;
    for (int32_t id : points) {
        PointRecord p;
        int32_t key = id;
        all = all && Db_Read(key, &p) && p.meshProperty != 0;
    }
    o.attributesPresent = all ? 1 : 0;
    if (!Mesh_GeomOptionsDlg(parent, &o)) return false;
    // Built after the dialog, since an OK there stores the next IDs in the header and IdSource
    // reads them once, on construction.
    IdSource ids;
    ElementRecord active;
    ActiveTemplate(&active, TOPO_POINT1);
    long made = 0;
    bool elementsStop = false;
    for (int32_t pointId : points) {
        PointRecord p;
        int32_t key = pointId;
        if (!Db_Read(key, &p)) continue;
        const double at[3] = {p.x, p.y, p.z};
        int32_t node = 0;
        // A node that cannot be stored ends the whole command, whereas running out of element IDs
        // or a failed element store only sets elementsStop, and the remaining points still get
        // their nodes.
        if (!StoreTiedNode(ids, at, DBT_POINT, pointId, &node)) return false;
        if (!o.generateElements || elementsStop) continue;
        ElementRecord e = active;
        if (o.useAttributes) {
            Ent_InitRecord(DBT_ELEMENT, &e);
            e.property = p.meshProperty;
            e.elemType = GeomPropertyType(p.meshProperty) >= 0 ? GeomPropertyType(p.meshProperty) : 0;
            e.topology = TOPO_POINT1;
        }
        e.node[0] = node;
        e.attachTo = pointId;
        const int32_t id = ids.Element();
        if (!Id_IsValid(id)) {
            elementsStop = true;
            continue;
        }
        if (!Elem_CheckDefinition(0, id, &e, false, false, false, false, false, false)) continue;
        if (!Elem_Store(id, &e, false, false)) {
            elementsStop = true;
            continue;
        }
        made++;
    }
    if (made > 0) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_COUNT_CREATED, made, Entities_TypeName(DBT_ELEMENT, name));
    }
    return true;
}

namespace {

bool RunCurves(const std::vector<int32_t>& curves, int32_t orderSet, bool elements, bool attributes,
               const ElementRecord& active)
{
    CurveRun run{};
    run.orderSet = orderSet;
    run.attributes = attributes;
    run.elements = elements;
    run.chaining = !elements;
    run.active = active;
    if (orderSet != 0) Db_DeleteSet(DBT_ID_ORDER, orderSet);
    std::vector<int32_t> start(curves.size()), end(curves.size());
    for (size_t k = 0; k < curves.size(); k++) {
        CurveRecord c;
        BsplineRecord b;
        if (Curve_ReadById(curves[k], &c, &b)) {
            start[k] = Curve_EndPointsOfRecord(&c, &b, true);
            end[k] = Curve_EndPointsOfRecord(&c, &b, false);
        }
    }
    int32_t last = 0, chainNode = 0, walkEnd = 0, chainStart = 0;
    for (size_t k = 0; k < curves.size(); k++) {
        bool reversed = false, skip = false;
        // With elements on, curves are walked forward and each makes its own end nodes, even where
        // two of them share a point.
        if (run.chaining) {
            if (k == 0) {
                // The first curve is walked so that it ends where the next one begins.
                if (curves.size() > 1 && !EndsMeet(end[0], start[1]) && !EndsMeet(end[0], end[1]) &&
                    (EndsMeet(start[0], start[1]) || EndsMeet(start[0], end[1])))
                    reversed = true;
                chainStart = reversed ? end[0] : start[0];
            } else if (EndsMeet(walkEnd, start[k])) {
                skip = true;
            } else if (EndsMeet(walkEnd, end[k])) {
                skip = reversed = true;
            }
        }
        const int32_t thisEnd = reversed ? start[k] : end[k];
        // Take curves with end points 1-2, 3-2 and 3-1: the first runs 1 to 2, the second
        // backwards 2 to 3, the third 3 to 1. That is where the chain began, so the last curve
        // ends on the first curve's first node instead of making a new one.
        const bool closes = run.chaining && k > 0 && k + 1 == curves.size() && EndsMeet(thisEnd, chainStart);
        int32_t first = 0;
        MeshOneCurve(run, curves[k], reversed, skip && last != 0, &last, closes ? chainNode : 0, &first);
        if (k == 0) chainNode = first;
        walkEnd = thisEnd;
    }
    if (run.made > 0) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_COUNT_CREATED, run.made, Entities_TypeName(DBT_ELEMENT, name));
    }
    return true;
}

}  // namespace

bool Mesh_CurvesInOrder(HWND parent, const std::vector<int32_t>& curves, int32_t orderSet, bool useAttributes)
{
    (void)parent;
    ElementRecord active;
    ActiveTemplate(&active, TOPO_LINE2);
    return RunCurves(curves, orderSet, useAttributes, useAttributes, active);
}

bool Mesh_CurvesCmd(HWND parent, int32_t rangeType, int32_t listSet, int32_t orderSet, int32_t useAttributes)
{
    (void)rangeType;
    std::vector<int32_t> curves;
    if (listSet == 0) {
        if (MeshUi_SelectIds(parent, DBT_CURVE, TITLE_CURVES, &curves) < 1) return false;
        GeomMeshOptions o;
        Mesh_DefaultGeomOptions(&o, TOPO_LINE2);
        bool all = true;
        for (int32_t id : curves) {
            CurveRecord c;
            BsplineRecord b;
            all = all && Curve_ReadById(id, &c, &b) && c.meshProperty != 0;
        }
        o.attributesPresent = all ? 1 : 0;
        if (!Mesh_GeomOptionsDlg(parent, &o)) return false;
        ElementRecord active;
        ActiveTemplate(&active, TOPO_LINE2);
        // One orientation vector serves every element made with the active property.
        if (!o.useAttributes && o.generateElements && NeedsGeomOrientation(active.elemType) &&
            !AskGeomOrientation(parent, active.orient))
            return false;
        return RunCurves(curves, orderSet, o.generateElements != 0, o.useAttributes != 0, active);
    }
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, listSet, id))
        curves.push_back(id);
    if (useAttributes) {
        for (int32_t id : curves) {
            CurveRecord c;
            BsplineRecord b;
            // The whole list is checked before anything is stored, so one curve without a property
            // turns the command down with no partial mesh.
            if (!Curve_ReadById(id, &c, &b) || c.meshProperty == 0) return false;
        }
    }
    return Mesh_CurvesInOrder(parent, curves, orderSet, useAttributes != 0);
}

// A listSet of 0 would send Mesh_CurvesCmd down its interactive path with selection and dialog, so
// callers pass a real list.
int32_t MeshCurve(int32_t listSet) { return Mesh_CurvesCmd(0, DBT_ID_RANGES, listSet, 0, 1) ? -1 : 0; }
