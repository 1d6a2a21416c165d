// Point, node and element copy workers and the ID map they share.
#include "editing/copy/copy_workers.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/records/sweep_records.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_reverse.h"
#include "entities/elements/elem_store.h"
#include "entities/elements/elem_types.h"

namespace {

// Copies points, nodes and elements under a transform and tracks which copy belongs to which
// source. The point and node workers hand a small placement function to CopyPositions, which reads
// a record, asks for its new position, stores the copy under a free ID and writes source -> copy
// into a DBT_ID_ORDER set. Copy_CopyElements reads that set to put element copies on the copied
// nodes, so the node worker has to run first with the same map set. A failure ends a worker with
// false and leaves the copies stored so far in the model.
constexpr int32_t V_MASS_OFFSET = 8;  // MASS property: offset vector in values 8..10

// Stored under the source ID as its key, so the record itself holds just the copy's ID; the unused
// words fill it to the 16 bytes asserted below.
struct MapRecord {
    static constexpr int32_t DB_TYPE = DBT_ID_ORDER;
    int32_t copy;
    int32_t unused[3];
};
static_assert(sizeof(MapRecord) == 16);

// Decides both whose orientation vector Copy_CopyElements turns and whose orientation node
// Copy_AddOrientationNodes collects; the two must agree, so they share this test.
bool HasOrientation(int32_t elemType)
{
    return elemType == ELEM_BAR || elemType == ELEM_BEAM || elemType == ELEM_CURVED_BEAM || elemType == ELEM_GAP ||
           elemType == ELEM_CURVED_TUBE;
}

// Narrower than HasOrientation: for GAP and CURVED TUBE the vectors offsetA and offsetB are copied
// unturned.
bool HasEndOffsets(int32_t elemType)
{
    return elemType == ELEM_BAR || elemType == ELEM_BEAM || elemType == ELEM_CURVED_BEAM;
}

// The common skeleton of the point and node workers: read, place, settle, store, map.
// The placement answers PLACE_MOVED (copy at out), PLACE_SELF (map to itself) or PLACE_SKIP
// (neither copied nor mapped).
enum : int { PLACE_SELF = 0, PLACE_MOVED = 1, PLACE_SKIP = 2 };
using Placement = std::function<int(int32_t id, const double in[3], double out[3])>;

bool CopyPositions(int32_t type, int32_t list, bool useCurrent, int32_t mapSet, const Placement& place)
{
    if (type != DBT_POINT && type != DBT_NODE) return false;
    // Emptied first, so that a source skipped in this run cannot resolve to a copy from an earlier
    // run with the same set.
    if (mapSet > 0) Db_DeleteSet(DBT_ID_ORDER, mapSet);
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        PointRecord p{};
        NodeRecord n{};
        void* rec = type == DBT_POINT ? static_cast<void*>(&p) : static_cast<void*>(&n);
        int32_t key = id;
        // A listed ID without a record is passed over and gets no map entry; Copy_MapLookup then
        // answers the source ID for it.
        if (!Db_ReadBytes(type, key, rec, 0)) continue;
        double* xyz = type == DBT_POINT ? &p.x : &n.x;
        const double in[3] = {xyz[0], xyz[1], xyz[2]};
        double out[3];
        const int placed = place(id, in, out);
        if (placed == PLACE_SKIP) continue;
        if (placed == PLACE_SELF) {
            // No new record is made; elements that use this entity keep it and so share it with
            // their source.
            if (mapSet > 0 && !Copy_MapWrite(mapSet, id, id)) return false;
            continue;
        }
        // Just the position is replaced. The other fields carry over from the source unless the
        // settings call below resets them.
        xyz[0] = out[0], xyz[1] = out[1], xyz[2] = out[2];
        // Taken right before the store, because Copy_NewId reserves nothing: two calls with no
        // store between them return the same ID.
        const int32_t newId = Copy_NewId(type);
        if (newId <= 0) return false;
        if (type == DBT_POINT) {
            Copy_ApplyPointSettings(&p, useCurrent);
            if (!Ent_StorePoint(newId, &p, false, false)) return false;
        } else {
            Copy_ApplyNodeSettings(&n, useCurrent);
            if (!Ent_StoreNode(newId, &n, false)) return false;
        }
        if (mapSet > 0 && !Copy_MapWrite(mapSet, id, newId)) return false;
    }
    return true;
}

int32_t NewTableSet()
{
    // Turns the database's "none" answer into 0, the value the caller tests for failure.
    const int32_t set = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, 1);
    return Id_IsNone(set) ? 0 : set;
}

}  // namespace

bool Copy_MapWrite(int32_t mapSet, int32_t source, int32_t copy)
{
    MapRecord r{copy, {0, 0, 0}};
    int32_t key = source;
    return Db_Write(key, &r, mapSet);
}

// An unmapped source and one mapped to itself give the same answer, so a caller that needs a real
// copy must compare the result with the source, as the layer code does.
int32_t Copy_MapLookup(int32_t mapSet, int32_t source)
{
    MapRecord r{};
    int32_t key = source;
    if (mapSet <= 0 || !Db_Read(key, &r, mapSet)) return source;
    return r.copy;
}

int32_t Copy_NewId(int32_t type)
{
    ModelHeader* h = Db_Header();
    const int32_t start = Id_IsNone(h->nextFreeId[type]) ? ID_MIN : h->nextFreeId[type];
    const int32_t step = h->idIncrement[type] > 0 ? h->idIncrement[type] : 1;
    // Steps from the header's next free ID past occupied ones: start 100, step 10, with 100 and
    // 110 taken, gives 120. The 64-bit counter lets the loop pass ID_MAX without overflowing.
    for (int64_t id = start; id <= ID_MAX; id += step)
        if (!Db_RecordExists(type, SET_MAIN, static_cast<int32_t>(id))) return static_cast<int32_t>(id);
    return 0;
}

void Copy_ApplyPointSettings(PointRecord* p, bool useCurrent)
{
    // Nothing refers to the new point yet, so the source's reference counts must not come along,
    // whichever settings are used.
    std::memset(p->refCount, 0, sizeof p->refCount);
    if (!useCurrent) return;
    const ModelHeader* h = Db_Header();
    p->defCsys = h->activeId[DBT_CSYS];
    p->layer = h->activeId[DBT_LAYER];
    p->color = h->defaultColor[DBT_POINT];
    p->meshSize = 0;
}

void Copy_ApplyNodeSettings(NodeRecord* n, bool useCurrent)
{
    // Cleared even when the source's settings are kept, since the references belong to the source
    // node. With useCurrent the coordinate systems, permanent constraints, layer and colour then
    // come from the header.
    std::memset(n->refCount, 0, sizeof n->refCount);
    if (!useCurrent) return;
    const ModelHeader* h = Db_Header();
    n->defCsys = h->activeId[DBT_CSYS];
    n->outCsys = h->nodeOutputCsys;
    std::memcpy(n->permConstraint, h->nodePermConstraint, sizeof n->permConstraint);
    n->layer = h->activeId[DBT_LAYER];
    n->color = h->defaultColor[DBT_NODE];
}

bool Copy_CopyPointsOrNodes(int32_t type, int32_t list, const double*, const double direction[3], double length,
                            bool useCurrent, int32_t mapSet, int32_t factor)
{
    // The offset is measured from the source, not from the previous copy: length 2 along (0, 0, 1)
    // with factor 3 takes z = 5 to 11. The direction is used as given, so its own length scales
    // the move.
    const double s = factor * length;
    return CopyPositions(type, list, useCurrent, mapSet, [&](int32_t, const double in[3], double out[3]) -> int {
        for (int k = 0; k < 3; ++k) out[k] = in[k] + s * direction[k];
        // The placements that return a bool rely on the enum's values: true converts to 1,
        // PLACE_MOVED, and false to 0, PLACE_SELF. Renumbering the enum would break them.
        return true;
    });
}

bool Copy_CopyByVectorTable(int32_t type, int32_t list, int32_t vectorSet, double distance, bool useCurrent,
                            int32_t mapSet, int32_t factor)
{
    const double s = factor * distance;
    return CopyPositions(type, list, useCurrent, mapSet, [&](int32_t id, const double in[3], double out[3]) -> int {
        NodeVectorRecord v{};
        int32_t key = id;
        // Skipped rather than mapped to itself, so no map record is written; an element using this
        // node still finds the source node through the lookup.
        if (!Db_Read(key, &v, vectorSet)) return PLACE_SKIP;
        for (int k = 0; k < 3; ++k) out[k] = in[k] + s * v.vector[k];
        return PLACE_MOVED;
    });
}

bool Copy_RotatePointsOrNodes(int32_t type, int32_t list, const double base[3], const double axis[3], double angle,
                              double distance, bool useCurrent, int32_t mapSet, int32_t factor)
{
    double a[3] = {axis[0], axis[1], axis[2]};
    // The shift along the axis multiplies this vector by a distance, so it must have unit length.
    Vec_Normalize(&a[0], &a[1], &a[2], true);
    return CopyPositions(type, list, useCurrent, mapSet, [&](int32_t, const double in[3], double out[3]) -> int {
        // The whole turn is applied to the source position at once: angle 30, distance 2 and
        // factor 3 give a turn of 90 and a shift of 6. Repetitions therefore do not accumulate
        // rounding error.
        Vec_RotateAboutAxis(factor * angle, base, a, in, &out[0], &out[1], &out[2]);
        for (int k = 0; k < 3; ++k) out[k] += factor * distance * a[k];
        return true;
    });
}

bool Copy_ReflectPointsOrNodes(int32_t type, int32_t list, const double planePoint[3], const double normal[3],
                               double trapWidth, bool useCurrent, int32_t mapSet)
{
    return CopyPositions(type, list, useCurrent, mapSet, [&](int32_t, const double in[3], double out[3]) -> int {
        const double d = Vec_PlaneDistance(in, planePoint, normal);
        // Entities nearer to the plane than trapWidth map to themselves, so source and mirror
        // image are joined there. With a trapWidth of 0 the strict comparison traps nothing, and
        // even a point on the plane gets a coincident copy.
        if (std::fabs(d) < trapWidth) return false;
        // Needs a unit normal. For the plane x = 0 with normal (1, 0, 0), a point at x = 3 has d =
        // 3 and lands at 3 - 6 = -3.
        for (int k = 0; k < 3; ++k) out[k] = in[k] - 2 * d * normal[k];
        return true;
    });
}

bool Copy_ScalePointsOrNodes(int32_t type, int32_t list, int32_t csys, const double centre[3], const double factors[3],
                             bool useCurrent, int32_t mapSet, int32_t factor)
{
    double eff[3];
    // A factor of 1 means the axis is left alone, so the repetition must not multiply it: factors
    // (2, 1, 1) with repetition 3 give (6, 1, 1), not (6, 3, 3). The growth is linear in the
    // repetition, not a power.
    for (int k = 0; k < 3; ++k) eff[k] = std::fabs(factors[k] - 1) > 1e-15 ? factors[k] * factor : 1.0;
    return CopyPositions(type, list, useCurrent, mapSet, [&](int32_t, const double in[3], double out[3]) -> int {
        double q[3] = {in[0], in[1], in[2]};
        Csys_PointFromGlobal(csys, &q[0], &q[1], &q[2]);
        // The scaling works on coordinates of csys, so centre must be given in that system too;
        // the result is turned back to global afterwards.
        for (int k = 0; k < 3; ++k) q[k] = centre[k] + (q[k] - centre[k]) * eff[k];
        Csys_PointToGlobal(csys, &q[0], &q[1], &q[2]);
        for (int k = 0; k < 3; ++k) out[k] = q[k];
        return true;
    });
}

bool Copy_RadialPointsOrNodes(int32_t type, int32_t list, const double centre[3], const double*, double length,
                              bool useCurrent, int32_t mapSet, int32_t factor)
{
    return CopyPositions(type, list, useCurrent, mapSet, [&](int32_t, const double in[3], double out[3]) -> int {
        double d[3] = {in[0] - centre[0], in[1] - centre[1], in[2] - centre[2]};
        // A point at the centre has no radial direction. The zero vector avoids dividing by a zero
        // length, and the copy is still made, on top of its source.
        if (Vec_Length(d[0], d[1], d[2]) <= 1e-15) d[0] = d[1] = d[2] = 0;
        else Vec_Normalize(&d[0], &d[1], &d[2], true);
        // Points move by the same amount however far out they lie: from centre (0, 0, 0), length 5
        // and factor 2 take (3, 4, 0) to (9, 12, 0).
        for (int k = 0; k < 3; ++k) out[k] = in[k] + factor * length * d[k];
        return true;
    });
}

void Copy_RotateVector(double angle, const double axis[3], double& x, double& y, double& z)
{
    const double origin[3] = {0, 0, 0};
    // Turning about the origin treats the input as a free vector without translation. The copy is
    // needed because x, y and z are also the outputs.
    const double v[3] = {x, y, z};
    Vec_RotateAboutAxis(angle, origin, axis, v, &x, &y, &z);
}

void Copy_ReflectVector(const double n[3], double& x, double& y, double& z)
{
    // The projection is taken before a component changes. With the unit normal (0, 0, 1), the
    // vector (1, 2, 3) becomes (1, 2, -3).
    const double d = x * n[0] + y * n[1] + z * n[2];
    x -= 2 * d * n[0], y -= 2 * d * n[1], z -= 2 * d * n[2];
}

bool Copy_CopyElements(int32_t operation, double angle, const double axis[3], int32_t list, int32_t nodeShift,
                       int32_t nodeMapSet, bool useCurrent, bool reflect)
{
    auto moveNode = [&](int32_t node) { return nodeMapSet > 0 ? Copy_MapLookup(nodeMapSet, node) : node + nodeShift; };
    // Only rotation and reflection change a direction here; under the other operations the vectors
    // stay as copied.
    auto turn = [&](double v[3]) {
        if (operation == COPY_ROTATE) Copy_RotateVector(angle, axis, v[0], v[1], v[2]);
        else if (operation == COPY_REFLECT) Copy_ReflectVector(axis, v[0], v[1], v[2]);
    };
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        // Zero marks an empty slot and has to stay zero; with a shift of 100 it would otherwise
        // turn into node 100.
        for (int32_t& n : e.node)
            if (n != 0) n = moveNode(n);
        if (e.orientNode != 0) e.orientNode = moveNode(e.orientNode);
        for (int32_t* table : {&e.nodeListA, &e.nodeListB}) {
            if (*table == 0) continue;
            // The copy needs tables of its own, since rewriting the rows in place would move the
            // source element's nodes as well.
            const int32_t from = *table, to = NewTableSet();
            if (to == 0) return false;
            *table = to;
            for (int32_t r : Db_Ids(DBT_ID_TABLE, from)) {
                IdTableRecord row{};
                int32_t rk = r;
                if (!Db_Read(rk, &row, from)) continue;
                if (row.node != 0) row.node = moveNode(row.node);
                // The key is set again so that the row is written under its old key, whatever the
                // read left in the variable.
                rk = r;
                if (!Db_Write(rk, &row, to)) return false;
            }
        }
        if (useCurrent) {
            const ModelHeader* h = Db_Header();
            const int32_t topo = Elem_DefaultTopology(e.elemType);
            PropertyRecord ap{};
            int32_t pk = h->activeId[DBT_PROPERTY];
            // The active property is taken only if its type has the same default topology as the
            // element, so a plate property does not end up on a bar. The active element type below
            // passes the same test on its own.
            if (pk > 0 && Db_Read(pk, &ap) && Elem_DefaultTopology(ap.propType & 0xff) == topo)
                e.property = h->activeId[DBT_PROPERTY];
            const int32_t activeType = h->defaultSubKind[DBT_ELEMENT];
            if (activeType > 0 && Elem_DefaultTopology(activeType) == topo) e.elemType = activeType;
            e.layer = h->activeId[DBT_LAYER];
            e.color = h->defaultColor[DBT_ELEMENT];
        }
        e.refCount[0] = e.refCount[1] = 0;
        e.attachTo = 0;
        // Mirroring flips the sense of the node order, which this restores; the nodes must already
        // be the mapped ones.
        if (reflect) Elem_ReverseNodeOrder(&e, true);
        if (nodeMapSet > 0) {
            // The vector counts only without an orientation node; a node was already moved above
            // and carries the direction itself.
            if (HasOrientation(e.elemType) && e.orientNode == 0) turn(e.orient);
            if (HasEndOffsets(e.elemType))
                for (double* off : {e.offsetA, e.offsetB})
                    if (off[0] != 0 || off[1] != 0 || off[2] != 0) turn(off);
            if (e.elemType == ELEM_MASS && operation == COPY_REFLECT && e.property > 0) {
                // Any nonzero component of the offset changes under a reflection, not only a full one.
                PropertyRecord p{};
                int32_t pk = e.property;
                if (Db_Read(pk, &p)) {
                    double* off = &p.value[V_MASS_OFFSET];
                    if (off[0] != 0 || off[1] != 0 || off[2] != 0) {
                        Copy_ReflectVector(axis, off[0], off[1], off[2]);
                        // The offset lives in the property, which other elements may share, so the
                        // reflected offset goes into a new property that starts without
                        // references.
                        std::memset(p.refCount, 0, sizeof p.refCount);
                        int32_t newProp = Copy_NewId(DBT_PROPERTY);
                        if (newProp > 0 && Db_Write(newProp, &p)) e.property = newProp;
                    }
                }
            }
        }
        const int32_t newId = Copy_NewId(DBT_ELEMENT);
        if (newId <= 0) return false;
        // A copy that fails the check is dropped without ending the run, and its ID stays free for
        // the next element. A failed store does end it.
        if (!Elem_CheckDefinition(0, newId, &e, false, false, false, false, false, true)) continue;
        if (!Elem_Store(newId, &e, useCurrent, false)) return false;
    }
    return true;
}

// Looks at the stored topology, not the element type, and stops at the first hit, so the message
// is printed at most once. An empty list gives false.
bool Copy_HasUnsupportedElements(int32_t list, bool report)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) return false;
        if (e.topology == TOPO_CONTACT) {
            if (report) Msg_PrintText(0x140, 0, "Invalid %s Type Selected for this operation.", "Element");
            return true;
        }
    }
    return false;
}

bool Copy_AddOrientationNodes(int32_t listType, int32_t list, int32_t nodeListType, int32_t nodeList)
{
    for (int32_t id = IdList_Next(listType, list, -1); !Id_IsNone(id); id = IdList_Next(listType, list, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        // The orientation node is held outside the element's node array. If it were not selected
        // for copying, it would have no map entry and the copied element would still point at the
        // source's node.
        if (HasOrientation(e.elemType & 0xff) && e.orientNode > 0 && !IdList_Add(nodeListType, nodeList, e.orientNode))
            return false;
    }
    return true;
}
