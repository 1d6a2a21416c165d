// The coordinate fields of the movable record layouts and the moves that walk them.
#include "editing/modify/mod_move.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"

namespace {

// A direction turned by angle about axis through the origin (the copy workers' rotation).
void RotateVector(double angle, const double axis[3], double& x, double& y, double& z)
{
    // The turn goes through the origin because a direction has no position; using the base point
    // of a move would add a shift to it.
    const double origin[3] = {0, 0, 0};
    const double v[3] = {x, y, z};
    Vec_RotateAboutAxis(angle, origin, axis, v, &x, &y, &z);
}

// One buffer serves the three layouts, so only the member that matches the current record type may
// be used.
union RecordBuffer {
    PointRecord point;
    NodeRecord node;
    CsysRecord csys;
};
// Shared by every position walk in this module. The pointers from Mod_GetCoordFields lead into it
// and the lambdas read angles and systems from it directly, so starting another walk from inside a
// change would overwrite the record in progress.
RecordBuffer g_record;

// Maps an entity type to the layout that holds its position; 0 means the type has none and the
// walks do nothing.
int32_t RecordType(int32_t type)
{
    if (type >= DBT_POINT && type <= DBT_VOLUME) return DBT_POINT;
    if (type == DBT_NODE || type == DBT_ELEMENT) return DBT_NODE;
    if (type == DBT_CSYS) return DBT_CSYS;
    return 0;
}

// Reads each listed entity into the buffer, hands its position to the change, writes it back.
template <typename Change> void ForEachPosition(int32_t type, int32_t list, Change change)
{
    const int32_t recordType = RecordType(type);
    // This must come before the pointers are used: Mod_GetCoordFields leaves them unset for an
    // unsupported type.
    if (recordType == 0) return;
    void* rec;
    double *x, *y, *z;
    int32_t* csys;
    Mod_GetCoordFields(type, &rec, &x, &y, &z, &csys);
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        // Clears the previous entity's data, so nothing of it can carry over into this record.
        std::memset(&g_record, 0, sizeof g_record);
        int32_t key = id;
        if (!Db_ReadBytes(recordType, key, rec, 0)) continue;
        // The change works on the buffer through the pointers. Returning early from it only leaves
        // the position as it was; the extents are still grown and the record is still written.
        change(id, x, y, z);
        Display_GrowModelExtents(*x, *y, *z);
        key = id;
        Db_WriteBytes(recordType, key, rec, 0);
    }
}

bool ReadMoveCsys(int32_t id, CsysRecord* c)
{
    int32_t key = id;
    // Systems 0 to 2 are the basic ones and are not looked up as records, so the test on the id
    // comes first.
    return id > 2 && Db_Read(key, c);
}

// The frame of a dependent system: its nearest ancestor in the moved list, else a basic one. The
// walk is bounded so that a cycle of reference systems cannot hold it.
int32_t FrameOf(int32_t moved, int32_t refCsys)
{
    // With system 10 moved and a chain 12 to 11 to 10, system 12 starts at its reference 11, which
    // is not in the list, and goes on to 10, which is returned. A chain that ends in system 1
    // returns 1, while an unreadable link or an exhausted step limit returns 0.
    int32_t frame = refCsys;
    for (int32_t steps = 0; frame > 2 && steps < 100000; ++steps) {
        if (IdList_Contains(DBT_ID_BITS, moved, frame)) return frame;
        CsysRecord c{};
        if (!ReadMoveCsys(frame, &c)) return 0;
        frame = c.refCsys;
    }
    return frame > 2 ? 0 : frame;
}

// Adds to out every entity of the type whose defining system is in one of the two lists.
bool AddDefinedIn(int32_t type, int32_t listA, int32_t listB, int32_t out)
{
    for (int32_t id : Db_Ids(type)) {
        int32_t def = 0;
        int32_t key = id;
        if (type == DBT_POINT) {
            PointRecord p{};
            if (!Db_ReadAs(type, key, &p)) continue;
            def = p.defCsys;
        } else {
            NodeRecord n{};
            if (!Db_ReadAs(type, key, &n)) continue;
            def = n.defCsys;
        }
        // Entities defined in a basic system never depend on a moved one and are left out. A
        // failed add stops the walk and leaves out partly filled.
        if (def > 2 && (IdList_Contains(DBT_ID_BITS, listA, def) || IdList_Contains(DBT_ID_BITS, listB, def)) &&
            !IdList_Add(DBT_ID_BITS, out, id))
            return false;
    }
    return true;
}

}  // namespace

// The pointers stay the same for each entity of a walk, so one call before the loop is enough;
// what they point at changes with each record read.
void Mod_GetCoordFields(int32_t type, void** record, double** x, double** y, double** z, int32_t** csys)
{
    switch (RecordType(type)) {
    case DBT_POINT:
        *record = &g_record.point, *x = &g_record.point.x, *y = &g_record.point.y, *z = &g_record.point.z;
        *csys = &g_record.point.defCsys;
        break;
    case DBT_NODE:
        *record = &g_record.node, *x = &g_record.node.x, *y = &g_record.node.y, *z = &g_record.node.z;
        *csys = &g_record.node.defCsys;
        break;
    case DBT_CSYS:
        *record = &g_record.csys, *x = &g_record.csys.origin[0], *y = &g_record.csys.origin[1];
        *z = &g_record.csys.origin[2], *csys = &g_record.csys.refCsys;
        break;
    default: break;
    }
}

bool Mod_ExpandMoveSelection(int32_t moved, int32_t systems, int32_t points, int32_t nodes, int32_t scratch1,
                             int32_t scratch2)
{
    // All five lists are emptied, so none of them may be the moved list itself.
    for (int32_t set : {systems, points, nodes, scratch1, scratch2}) Db_DeleteSet(DBT_ID_BITS, set);
    // Grow the dependent systems until a pass adds none; a system already listed is never added
    // again, so a reference cycle ends the walk like any other chain.
    bool grew = true;
    // One pass is not enough when a system refers to a higher id. With 4 moved, 5 referring to 4
    // and 3 referring to 5, the first pass adds 5, the second adds 3 and the third adds nothing
    // and ends the loop.
    while (grew) {
        grew = false;
        for (int32_t id : Db_Ids(DBT_CSYS, SET_MAIN, 3)) {
            if (IdList_Contains(DBT_ID_BITS, moved, id) || IdList_Contains(DBT_ID_BITS, systems, id)) continue;
            CsysRecord c{};
            if (!ReadMoveCsys(id, &c) || c.refCsys <= 2) continue;
            if (IdList_Contains(DBT_ID_BITS, moved, c.refCsys) || IdList_Contains(DBT_ID_BITS, systems, c.refCsys)) {
                if (!IdList_Add(DBT_ID_BITS, systems, id)) return false;
                grew = true;
            }
        }
    }
    // Runs after the list of dependent systems is complete, since points and nodes in any of them
    // must be found too. If the points fail, the nodes are not gathered.
    const bool ok = AddDefinedIn(DBT_POINT, moved, systems, points) && AddDefinedIn(DBT_NODE, moved, systems, nodes);
    Db_DeleteSet(DBT_ID_BITS, scratch1);
    Db_DeleteSet(DBT_ID_BITS, scratch2);
    return ok;
}

// Meant to be used in pairs: to local, then the change to the moved systems, then back to global,
// so the dependents follow. Both calls need the same moved list, because it decides which frame a
// dependent system is expressed in.
void Mod_TransformCoords(bool toLocal, int32_t moved, int32_t type, int32_t list)
{
    ForEachPosition(type, list, [&](int32_t, double* x, double* y, double* z) {
        int32_t frame;
        // The nearest moved ancestor is used rather than the direct reference, which may be
        // another dependent system already rewritten in this same walk.
        if (RecordType(type) == DBT_CSYS) frame = FrameOf(moved, g_record.csys.refCsys);
        else frame = RecordType(type) == DBT_POINT ? g_record.point.defCsys : g_record.node.defCsys;
        if (toLocal) {
            Csys_PointFromGlobal(frame, x, y, z);
            // A system carries an orientation besides its origin, so its angles must go through
            // the same frame as the position.
            if (RecordType(type) == DBT_CSYS) Csys_AnglesFromGlobal(frame, g_record.csys.angles);
        } else {
            Csys_PointToGlobal(frame, x, y, z);
            if (RecordType(type) == DBT_CSYS) Csys_AnglesToGlobal(frame, g_record.csys.angles);
        }
    });
}

void Mod_MoveAlongVector(int32_t type, int32_t list, double dx, double dy, double dz, double length)
{
    // Only the direction of the vector counts; length sets the distance. (3,4,0) with length 10
    // shifts by (6,8,0). A vector of practically no length gives no shift instead of a division by
    // zero.
    if (Vec_Length(dx, dy, dz) <= 1e-15) dx = dy = dz = 0;
    else Vec_Normalize(&dx, &dy, &dz, true);
    ForEachPosition(type, list, [&](int32_t, double* x, double* y, double* z) {
        *x += dx * length, *y += dy * length, *z += dz * length;
    });
}

// Moves each position away from the centre by a fixed distance, or towards it when the distance is
// negative. From centre (0,0,0) with distance 5, (3,4,0) goes to (6,8,0).
void Mod_MoveRadially(int32_t type, int32_t list, double cx, double cy, double cz, double distance)
{
    ForEachPosition(type, list, [&](int32_t, double* x, double* y, double* z) {
        double d[3] = {*x - cx, *y - cy, *z - cz};
        // A position at the centre has no outward direction and stays where it is.
        if (Vec_Length(d[0], d[1], d[2]) <= 1e-15) return;
        Vec_Normalize(&d[0], &d[1], &d[2], true);
        *x += d[0] * distance, *y += d[1] * distance, *z += d[2] * distance;
    });
}

void Mod_MoveEach(int32_t type, int32_t list, ModOffset offset, void* context)
{
    ForEachPosition(type, list, [&](int32_t id, double* x, double* y, double* z) {
        const double at[3] = {*x, *y, *z};
        // The offset starts at zero, so a callback that fills only some components leaves the
        // others unmoved. It sees a copy of the position and cannot change the record through at.
        double d[3] = {0, 0, 0};
        if (!offset(context, id, at, d)) return;
        *x += d[0], *y += d[1], *z += d[2];
    });
}

void Mod_RotateCoords(int32_t type, int32_t list, const double base[3], const double axis[3], double angle,
                      double distance)
{
    double a[3] = {axis[0], axis[1], axis[2]};
    // The axis is made unit length because distance is multiplied by it below: axis (0,0,2) with
    // distance 5 must shift by 5, not 10.
    Vec_Normalize(&a[0], &a[1], &a[2], true);
    ForEachPosition(type, list, [&](int32_t, double* x, double* y, double* z) {
        const double p[3] = {*x, *y, *z};
        double q[3];
        Vec_RotateAboutAxis(angle, base, a, p, &q[0], &q[1], &q[2]);
        if (RecordType(type) == DBT_CSYS) {
            // The axes turn with the origin: rotate each axis row as a direction and re-derive the angles.
            double m[3][3];
            Vec_RotationFromAngles(g_record.csys.angles[0], g_record.csys.angles[1], g_record.csys.angles[2], m);
            // The rows are directions, so they turn about the axis alone and neither base nor
            // distance enters.
            for (auto& row : m) RotateVector(angle, a, row[0], row[1], row[2]);
            // Brings the rows back to unit length after the rotation, so rounding does not disturb
            // the angles taken from them.
            for (auto& row : m) Vec_Unit(&row[0], &row[1], &row[2]);
            Vec_AnglesFromRotation(m, &g_record.csys.angles[0], &g_record.csys.angles[1], &g_record.csys.angles[2]);
        }
        *x = q[0] + distance * a[0], *y = q[1] + distance * a[1], *z = q[2] + distance * a[2];
    });
}

// Scaling happens in the axes of csys, so each factor acts along that system's own direction. A
// coordinate system in the list has only its origin scaled; its angles stay.
void Mod_ScaleCoords(int32_t type, int32_t list, int32_t csys, const double centreGlobal[3], const double factors[3])
{
    double b[3] = {centreGlobal[0], centreGlobal[1], centreGlobal[2]};
    Csys_PointFromGlobal(csys, &b[0], &b[1], &b[2]);
    ForEachPosition(type, list, [&](int32_t, double* x, double* y, double* z) {
        double c[3] = {*x, *y, *z};
        Csys_PointFromGlobal(csys, &c[0], &c[1], &c[2]);
        // Scales the distance from the centre, not the coordinate: with centre 2, coordinate 5 and
        // factor 2 the result is 2 + 3 * 2 = 8. A factor of 1 keeps the component.
        for (int k = 0; k < 3; ++k) c[k] = b[k] + (c[k] - b[k]) * factors[k];
        Csys_PointToGlobal(csys, &c[0], &c[1], &c[2]);
        *x = c[0], *y = c[1], *z = c[2];
    });
}

void Mod_SetCoords(int32_t type, int32_t list, int32_t csys, const bool update[3], const double target[3])
{
    ForEachPosition(type, list, [&](int32_t, double* x, double* y, double* z) {
        double c[3] = {*x, *y, *z};
        Csys_PointFromGlobal(csys, &c[0], &c[1], &c[2]);
        // Components not flagged keep their value in csys, which need not keep the same global
        // component when the axes of csys are turned.
        for (int k = 0; k < 3; ++k)
            if (update[k]) c[k] = target[k];
        Csys_PointToGlobal(csys, &c[0], &c[1], &c[2]);
        *x = c[0], *y = c[1], *z = c[2];
    });
}

void Mod_RotateOrientations(int32_t elementList, const double axis[3], double angle)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t t = e.elemType & 0xff;
        const bool line =
            t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_GAP || t == ELEM_CURVED_TUBE;
        // Only line elements whose direction is stored as a vector are turned; one that names an
        // orientation node is passed over and not written.
        if (!line || e.orientNode != 0) continue;
        RotateVector(angle, axis, e.orient[0], e.orient[1], e.orient[2]);
        // Bars and beams have end offsets that are directions as well, so they turn with the
        // orientation. For gaps and curved tubes only the orientation vector turns.
        if (t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM)
            for (double* off : {e.offsetA, e.offsetB})
                if (off[0] != 0 || off[1] != 0 || off[2] != 0) RotateVector(angle, axis, off[0], off[1], off[2]);
        key = id;
        Db_Write(key, &e);
    }
}

void Mod_AlignRotation(const double d1[3], const double d2[3], double axis[3], double* angle)
{
    // The cross product is perpendicular to both directions and gives the axis: (1,0,0) onto
    // (0,1,0) yields (0,0,1) and 90 degrees.
    Vec_Cross(d1, d2, &axis[0], &axis[1], &axis[2]);
    *angle = Vec_AngleBetween(d1, d2);
    // A nearly zero cross product means the directions are parallel and the axis is unusable. The
    // limit scales with d1, so the length of d1 does not sway the test.
    if (Vec_Length(axis[0], axis[1], axis[2]) > 1e-12 * Vec_Length(d1[0], d1[1], d1[2])) return;
    // The sign of the dot product separates equal from opposite directions. For equal ones no turn
    // is needed, but a valid axis is still returned, so a caller can normalise it.
    if (Vec_Dot(d1, d2) >= 0) {
        *angle = 0;
        axis[0] = 0, axis[1] = 0, axis[2] = 1;
        return;
    }
    // Opposite directions: any axis perpendicular to d1 turns it onto d2 by half a turn.
    Vec_Perpendicular(d1, axis);
    *angle = 180.0;
}
