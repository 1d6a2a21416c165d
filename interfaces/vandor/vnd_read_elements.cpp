// The Vandor reader's elements (EL): the type from the active group, the property choice, the
// node slots by type (degenerate quadrilaterals and bricks), beam orientation, end releases and
// offsets from the real constants, and the material angle of plane and laminate elements.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "interfaces/vandor/vnd_read_internal.h"

namespace {

// Returns false for a none id or a node the database cannot read, leaving p untouched, so callers
// must test the result before using the coordinates.
bool VndNodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    if (Id_IsNone(id) || !Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

void VndSub(const double a[3], const double b[3], double out[3])
{
    for (int32_t i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

void VndCross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double VndLength(const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

void VndTriangle(int32_t elemId, int32_t node)
{
    Msg_Print(MSGF_WARNING, VND_MSG_TRIANGLE, Shell_EntityTypeName(DBT_NODE), 1L * node,
              Shell_EntityTypeName(DBT_ELEMENT), 1L * elemId);
}

// The beam's orientation and end offsets from its third node and real-constant set r.
void VndBeamAxes(ElementRecord* e, const int32_t* n, int32_t r, bool tapered)
{
    // The orientation is (a x b) x a, the part of b square to the beam, so it points to the side
    // where the third node lies. With a = (2,0,0) and b = (1,3,0), axb is (0,0,6) and o is
    // (0,12,0), which normalizes to (0,1,0).
    double p1[3], p2[3], p3[3];
    if (!VndNodeAt(n[0], p1) || !VndNodeAt(n[1], p2) || !VndNodeAt(n[2], p3)) return;  // offsets stay 0
    double a[3], b[3], axb[3], o[3];
    VndSub(p2, p1, a);
    VndSub(p3, p1, b);
    VndCross(a, b, axb);
    VndCross(axb, a, o);
    const double L = VndLength(a);
    if (L <= 0.0 || VndLength(axb) <= 0.0) return;  // N3 on the beam's line: no axes
    Vec_Normalize(&o[0], &o[1], &o[2], true);
    for (int32_t i = 0; i < 3; ++i) e->orient[i] = o[i];
    // A tapered beam takes only the orientation; the real constants below are not read as offsets
    // for it.
    if (tapered) return;
    // The two ends alternate in the real-constant set: 15, 17, 19 are x, y, z of the first end and
    // 16, 18, 20 those of the second.
    double A[3] = {Vnd_RealConstant(r, 15), Vnd_RealConstant(r, 17), Vnd_RealConstant(r, 19)};
    double B[3] = {Vnd_RealConstant(r, 16), Vnd_RealConstant(r, 18), Vnd_RealConstant(r, 20)};
    // The property's own y and z values for each end are taken off first, so e->property must be
    // set before the nodes are placed. Without a readable property the offsets go on unreduced.
    PropertyRecord p;
    if (Id_IsValid(e->property) && Db_Read(e->property, &p)) {
        A[1] -= p.value[16];
        A[2] -= p.value[17];
        B[1] -= p.value[36];
        B[2] -= p.value[37];
    }
    // Offsets that differ between the ends tilt the offset beam against the line of its nodes. dy
    // and dz measure that tilt; when both are 0, s1 and s2 equal L and the rotation below changes
    // nothing.
    const double dy = B[1] - A[1], dz = B[2] - A[2];
    const double q1 = L * L - dy * dy - dz * dz, q2 = L * L - dz * dz;
    if (q1 <= 0.0 || q2 <= 0.0) return;  // offsets longer than the beam: no frame
    const double s1 = std::sqrt(q1), s2 = std::sqrt(q2);
    double e1[3] = {a[0] / L, a[1] / L, a[2] / L}, e3[3] = {axb[0], axb[1], axb[2]};
    Vec_Normalize(&e3[0], &e3[1], &e3[2], true);
    double* ends[2] = {e->offsetA, e->offsetB};
    const double* local[2] = {A, B};
    for (int32_t k = 0; k < 2; ++k) {
        const double x = local[k][0], y = local[k][1], z = local[k][2];
        // Rotates the offset from the tilted beam's axes into the frame of the node line (e1, o,
        // e3). With L = 5, dy = 3 and dz = 0, s1 is 4 and s2 is 5, so x = 1 alone gives xp = 0.8
        // and yp = 0.6, length kept.
        const double xp = x * s1 / L - y * dy / L - z * dz / L;
        const double yp = x * dy / s2 + y * s1 / s2;
        const double zp = x * s1 * dz / (L * s2) - y * dy * dz / (L * s2) + z * s2 / L;
        for (int32_t i = 0; i < 3; ++i) ends[k][i] = xp * e1[i] + yp * o[i] + zp * e3[i];
        Vec_Normalize(&ends[k][0], &ends[k][1], &ends[k][2], false);
    }
}

// Repeated corners turn a quadrilateral into a triangle whose three distinct nodes close up into
// slots 0 to 2, with slot 3 zero. The first matching test decides.
void VndPlaceShell(ElementRecord* e, int32_t t, const int32_t* n, int32_t elemId)
{
    switch (t) {
    case ELEM_SHEAR:
    case ELEM_MEMBRANE:
    case ELEM_PLATE:
    case ELEM_LAMINATE: {
        int32_t q[4] = {n[0], n[1], n[2], n[3]};
        // A repeated or absent fourth node is the ordinary way to give a triangle, so it passes
        // without the warning the other collapsed sides get. A three-node line arrives here with
        // n[3] = 0.
        if (n[2] == n[3] || n[3] == 0) {
            e->topology = TOPO_TRIA3;
            q[3] = 0;
        } else if (n[0] == n[1]) {
            // First side collapsed: nodes 7, 7, 8, 9 become 7, 8, 9, 0.
            e->topology = TOPO_TRIA3;
            q[0] = n[0];
            q[1] = n[2];
            q[2] = n[3];
            q[3] = 0;
            VndTriangle(elemId, n[0]);
        } else if (n[1] == n[2]) {
            // Second side collapsed: nodes 5, 6, 6, 7 become 5, 6, 7, 0.
            e->topology = TOPO_TRIA3;
            q[0] = n[0];
            q[1] = n[1];
            q[2] = n[3];
            q[3] = 0;
            VndTriangle(elemId, n[1]);
        } else if (n[3] == n[0]) {
            e->topology = TOPO_TRIA3;
            q[3] = 0;
            VndTriangle(elemId, n[0]);
        } else {
            e->topology = TOPO_QUAD4;
        }
        for (int32_t i = 0; i < 4; ++i) e->node[i] = q[i];
        // Must follow the slot copy, because the angle is measured from the nodes already in e.
        if (t == ELEM_LAMINATE) Vnd_SetMaterialAngle(e);
        break;
    }
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE_PARABOLIC:
        // The third side has shrunk to a point, its midside node included. Triangle midsides sit
        // in slots 4 to 6, so n[7] moves down to slot 6: 1, 2, 3, 3, 5, 6, 3, 8 keeps corners 1,
        // 2, 3 and midsides 5, 6, 8.
        if (n[2] == n[3] && n[3] == n[6]) {
            e->topology = TOPO_TRIA6;
            e->node[0] = n[0];
            e->node[1] = n[1];
            e->node[2] = n[2];
            e->node[4] = n[4];
            e->node[5] = n[5];
            e->node[6] = n[7];
        } else {
            e->topology = TOPO_QUAD8;
            for (int32_t i = 0; i < 8; ++i) e->node[i] = n[i];
        }
        if (t == ELEM_LAMINATE_PARABOLIC) Vnd_SetMaterialAngle(e);
        break;
    default: break;
    }
}

// Here the node count picks the shape, and a shape with midside nodes also switches t to the
// parabolic type, which the caller stores again after placing.
bool VndPlacePlane(ElementRecord* e, int32_t* t, int32_t count, const int32_t* n)
{
    if (count > 8) return false;
    int32_t q[8] = {};
    if (count <= 4) {
        for (int32_t i = 0; i < 4; ++i) q[i] = n[i];
        if (n[2] == n[3] || n[3] == 0) {
            e->topology = TOPO_TRIA3;
            q[3] = 0;
        } else {
            e->topology = TOPO_QUAD4;
        }
    } else if (count == 6) {
        // Six nodes come packed; the midsides skip slot 3 and start at slot 4.
        e->topology = TOPO_TRIA6;
        q[0] = n[0];
        q[1] = n[1];
        q[2] = n[2];
        q[4] = n[3];
        q[5] = n[4];
        q[6] = n[5];
    } else {
        e->topology = TOPO_QUAD8;
        for (int32_t i = 0; i < 8; ++i) q[i] = n[i];
    }
    if (e->topology == TOPO_TRIA6 || e->topology == TOPO_QUAD8)
        *t = *t == ELEM_PLANE_STRAIN ? ELEM_PLANE_STRAIN_PARABOLIC : ELEM_AXISYMMETRIC_PARABOLIC;
    for (int32_t i = 0; i < 8; ++i) e->node[i] = q[i];
    e->elemType = *t;
    Vnd_SetMaterialAngle(e);
    return true;
}

// The node count alone sets both type and topology, whichever solid type came in. Any count other
// than 4, 8, 10 or 20 refuses the line.
bool VndPlaceSolid(ElementRecord* e, int32_t* t, int32_t count, const int32_t* n)
{
    switch (count) {
    case 4:
        *t = ELEM_SOLID;
        e->topology = TOPO_TETRA4;
        e->node[0] = n[0];
        e->node[1] = n[1];
        e->node[2] = n[2];
        // The fourth corner goes to slot 4, not 3: slots 0 to 3 belong to the base and the next
        // ones to the opposite face.
        e->node[4] = n[3];
        return true;
    case 8:
        *t = ELEM_SOLID;
        // A brick whose upper four nodes are one point is refused. This must precede the wedge
        // test, which such a brick would also pass if n[2] equals n[3].
        if (n[4] == n[5] && n[5] == n[6] && n[6] == n[7]) return false;
        // Both faces collapse at the same side: 1, 2, 3, 3, 5, 6, 7, 7 becomes a wedge with 1, 2,
        // 3 in slots 0 to 2 and 5, 6, 7 in slots 4 to 6.
        if (n[2] == n[3] && n[6] == n[7]) {
            e->topology = TOPO_WEDGE6;
            e->node[0] = n[0];
            e->node[1] = n[1];
            e->node[2] = n[2];
            e->node[4] = n[4];
            e->node[5] = n[5];
            e->node[6] = n[6];
        } else {
            e->topology = TOPO_BRICK8;
            for (int32_t i = 0; i < 8; ++i) e->node[i] = n[i];
        }
        return true;
    case 10:
        *t = ELEM_SOLID_PARABOLIC;
        e->topology = TOPO_TETRA10;
        e->node[0] = n[0];
        e->node[1] = n[1];
        e->node[2] = n[2];
        e->node[4] = n[3];
        e->node[8] = n[4];
        e->node[9] = n[5];
        e->node[10] = n[6];
        e->node[12] = n[7];
        e->node[13] = n[8];
        e->node[14] = n[9];
        return true;
    case 20:
        *t = ELEM_SOLID_PARABOLIC;
        e->topology = TOPO_BRICK20;
        for (int32_t i = 0; i < 12; ++i) e->node[i] = n[i];
        // The last two groups of four midside nodes change places: n[12] to n[15] go to slots 16
        // to 19, and n[16] to n[19] to slots 12 to 15.
        for (int32_t i = 0; i < 4; ++i) e->node[16 + i] = n[12 + i];
        for (int32_t i = 0; i < 4; ++i) e->node[12 + i] = n[16 + i];
        return true;
    default: return false;
    }
}

// Node slots by type; false refuses the line. T may change (plane and solid elements).
bool VndPlaceNodes(ElementRecord* e, int32_t* t, int32_t count, int32_t* n, int32_t elemId)
{
    VndModelReaderState* s = Vnd_State();
    switch (*t) {
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_SPRING:
        e->topology = TOPO_LINE2;
        e->node[0] = n[0];
        e->node[1] = n[1];
        return true;
    case ELEM_BEAM: {
        e->topology = TOPO_LINE2;
        e->node[0] = n[0];
        e->node[1] = n[1];
        const VndGroupEntry* g = Vnd_Group(s->activeGroup);
        const bool tapered = g != nullptr && g->option[0] == 2;
        // Real constants 6 and 7 hold the release codes of the two ends. A code that does not fit
        // refuses the whole element; tapered beams skip the codes.
        if (!tapered && (!Vnd_SetEndReleases(0, s->activeRc, 6, e) || !Vnd_SetEndReleases(1, s->activeRc, 7, e)))
            return false;
        VndBeamAxes(e, n, s->activeRc, tapered);
        return true;
    }
    case ELEM_CURVED_TUBE: {
        e->topology = TOPO_LINE2;
        e->node[0] = n[0];
        e->node[1] = n[1];
        double p1[3], p3[3];
        if (VndNodeAt(n[0], p1) && VndNodeAt(n[2], p3)) {
            double d[3];
            // The orientation runs from the third node towards the first; if either cannot be
            // read, orient stays as initialized.
            VndSub(p1, p3, d);
            Vec_Normalize(&d[0], &d[1], &d[2], true);
            for (int32_t i = 0; i < 3; ++i) e->orient[i] = d[i];
        }
        return true;
    }
    case ELEM_SHEAR:
    case ELEM_MEMBRANE:
    case ELEM_PLATE:
    case ELEM_LAMINATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE_PARABOLIC: VndPlaceShell(e, *t, n, elemId); return true;
    case ELEM_PLANE_STRAIN:
    case ELEM_AXISYMMETRIC: return VndPlacePlane(e, t, count, n);
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: return VndPlaceSolid(e, t, count, n);
    case ELEM_MASS:
        e->topology = TOPO_POINT1;
        e->node[0] = n[0];
        return true;
    case ELEM_STIFFNESS_MATRIX:
        e->topology = TOPO_LINE2;
        for (int32_t i = 0; i < 8; ++i) e->node[i] = n[i];
        return true;
    default: return false;
    }
}

}  // namespace

// Reads the code as six right-aligned columns, one flag per column. Leading zeros become blanks,
// so 1011 prints as two blanks and 1011, setting flags 2, 4 and 5. Zero means no releases and
// succeeds; flags are only set here, never cleared.
bool Vnd_SetEndReleases(int32_t end, int32_t r, int32_t position, ElementRecord* e)
{
    const double v = Vnd_RealConstant(r, position);
    if (v == 0.0) return true;
    const double code = std::round(v);
    if (code < -99999.0 || code > 999999.0) return false;  // a release code has six columns
    char text[16];
    std::snprintf(text, sizeof text, "%6ld", static_cast<long>(code));
    uint8_t* flags = end == 0 ? e->releaseA : e->releaseB;
    for (int32_t i = 0; i < 6; ++i)
        if (text[i] == '1') flags[i] = 1;
    return true;
}

// With an active coordinate system, the angle runs from the side between the first two nodes to a
// system axis projected onto the element's plane. It needs e's nodes and elemType filled in
// beforehand.
void Vnd_SetMaterialAngle(ElementRecord* e)
{
    const VndModelReaderState* s = Vnd_State();
    double angle = 0.0;
    double p1[3], p2[3], p3[3];
    if (s->activeEcs > -1 && VndNodeAt(e->node[0], p1) && VndNodeAt(e->node[1], p2) && VndNodeAt(e->node[2], p3)) {
        double a[3], b[3], n[3];
        VndSub(p2, p1, a);
        VndSub(p3, p1, b);
        VndCross(a, b, n);
        const double* axis = s->ecsMatrix[0];
        const double between = Vec_AngleBetween(axis, n);
        // An axis within 45 degrees of the normal, either way round, would project too short to
        // give a reliable direction, so the second axis replaces it.
        if (between < 45.0 || between > 135.0) axis = s->ecsMatrix[1];
        const double tip[3] = {p1[0] + axis[0], p1[1] + axis[1], p1[2] + axis[2]};
        double q[3];
        // Drops the axis tip along the normal onto the plane through p1; q - p1 is then the
        // projected axis. A zero normal or projection leaves the angle at 0, which is still stored
        // as set.
        if (VndLength(n) > 0.0 && Vec_IntersectLinePlane(tip, n, p1, n, &q[0], &q[1], &q[2])) {
            double d[3];
            VndSub(q, p1, d);
            if (VndLength(d) > 0.0) angle = Vec_SignedAngle(a, d, b);
        }
    }
    const int32_t t = e->elemType;
    if (s->activeEcs > -1) {
        e->orient[0] = angle;
        // Without an active system, the angle comes from real constant 2, except for laminates,
        // whose orient and flag stay untouched.
        e->materialAngleSet = 1;
    } else if (t != ELEM_LAMINATE && t != ELEM_LAMINATE_PARABOLIC) {
        e->orient[0] = Vnd_RealConstant(s->activeRc, 2);
        e->materialAngleSet = 1;
    }
}

void Vnd_ReadElement()
{
    VndModelReaderState* s = Vnd_State();
    const int32_t highest = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    // A missing id defaults to one past the highest stored element, or 1 in an empty model.
    const int32_t id = Vnd_FieldInt(1, Id_IsNone(highest) ? 1 : highest + 1);
    const int32_t count = Vnd_FieldInt(4, 0);
    // Tested before the nodes are read, since count bounds the writes into n.
    if (count > ELEM_NODE_SLOTS || count < 0) {
        Vnd_SkipLine(true);
        return;
    }
    // The line gives its node count before its nodes: a line short of them (a field lost, the line
    // cut) or long of them (a count damaged, a node split by a blank) is passed over by name, never
    // read as an element of other nodes.
    if (Vnd_FieldCount() != 5 + count) {
        Vnd_SkipLine(true);
        return;
    }
    // Zero filling matters: the placing functions read slots beyond count, and a zero fourth node
    // marks a triangle.
    int32_t n[ELEM_NODE_SLOTS] = {};
    for (int32_t i = 0; i < count; ++i) n[i] = Vnd_FieldInt(5 + i, 0);
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    int32_t t = Vnd_GroupElementType(s->activeGroup);
    if (t < 0) {
        Vnd_SkipLine(true);  // a group without element type: no node layout
        return;
    }
    const int32_t property = Vnd_ChooseProperty(t);
    if (!s->ok) return;
    // Type and property go in before the nodes are placed, because the beam offsets read the
    // property and the material angle reads the type.
    e.elemType = t;
    e.property = property;
    if (!VndPlaceNodes(&e, &t, count, n, id)) {
        Vnd_SkipLine(true);
        return;
    }
    e.elemType = t;
    // A failed check only warns and raises a flag; the element is still written.
    if (!Elem_CheckDefinition(0, id, &e, true, false, true, false, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
        s->elementCheckFailed = 1;
    }
    // A repeated id is counted but not refused, so it also adds to nElements once written.
    if (!Id_IsNone(id) && Iface_IdMetBefore(&s->elementIds, id)) ++s->elementsAgain;
    if (Id_IsNone(id) || !Db_Write(id, &e)) {
        s->ok = 0;
        return;
    }
    ++s->nElements;
}
