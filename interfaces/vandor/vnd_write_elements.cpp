// The element pass of a Vandor command file: element groups (EGROUP, ACTSET EG) by element kind,
// the element coordinate system of solids, material and real-constant activation, extra nodes of
// beams and curved tubes, and the element cards (EL) with their nodes in the program's order.
#include <cmath>
#include <cstdio>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"
#include "interfaces/ansys/ansys_writer.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/vandor/vnd_write_internal.h"

namespace {

// Counts cards, not elements visited: it is raised only at the end of VndWriteCard, so rigid
// elements and those turned away there don't add to it. Set back to zero at the start of each
// pass.
int32_t g_vndWrittenElements = 0;
std::set<int32_t> g_vndNoCard;  // elements of a kind or shape the file has no card for

const char* VndElemName() { return Shell_EntityTypeName(DBT_ELEMENT); }

// The option of an element's kind; false when the element takes no group.
bool VndKindOption(const ElementRecord& e, int32_t* option)
{
    // The option together with the element type is the key of a group in Vnd_SelectElementGroup,
    // so two elements share a group only if both agree. The property may be unreadable; each case
    // that needs it has its own fallback.
    PropertyRecord p;
    const bool haveProperty = Vnd_ReadProperty(e.property, &p);
    switch (e.elemType) {
    case ELEM_BAR:
    case ELEM_CURVED_TUBE:
    case ELEM_MEMBRANE: *option = 1; return true;
    case ELEM_BEAM: *option = haveProperty && p.optionA != 0 ? 2 : 1; return true;
    case ELEM_SPRING:
        if (!haveProperty) return false;
        *option = p.optionB != 0 ? 0 : 1;
        return true;
    case ELEM_SHEAR: *option = 2; return true;
    case ELEM_LAMINATE:
    // The ply count is the option, so laminates with 4 and with 6 plies end up in two groups.
    // Without a property the count is 0.
    case ELEM_LAMINATE_PARABOLIC: {
        *option = haveProperty ? Prop_PlyCount(p) : 0;
        return true;
    }
    // For these and the solids below, 0 marks the triangle or tetrahedron and 1 any other shape.
    // Vnd_WriteElementGroup tests for exactly 1 to choose the group's name, so the two must be
    // changed together.
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: *option = e.topology == TOPO_TRIA6 ? 0 : 1; return true;
    case ELEM_SOLID: *option = e.topology == TOPO_TETRA4 ? 0 : 1; return true;
    case ELEM_SOLID_PARABOLIC: *option = e.topology == TOPO_TETRA10 ? 0 : 1; return true;
    case ELEM_PLOT_ONLY:
    case ELEM_RIGID: return false;
    // An unknown type still gets an option and so goes through group selection; its card is
    // refused later in VndWriteCard.
    default: *option = 0; return true;
    }
}

bool VndNodesFinite(const double a[3]) { return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]); }

// The centre of a curved tube's bend as an extra node; false (reported) when it cannot be made:
// a missing node or orientation node, or a bend radius below half the chord.
bool VndBendCentreNode(const ElementRecord& e, int32_t elementId, int32_t* nodeId)
{
    PropertyRecord p;
    // Without a readable property the radius falls back to 1.0 and still has to pass the chord
    // test below.
    const double radius = Vnd_ReadProperty(e.property, &p) ? p.value[17] : 1.0;
    double a[3], b[3];
    if (!Vnd_ReadNodeAt(e.node[0], a) || !Vnd_ReadNodeAt(e.node[1], b)) {
        Msg_Print(MSGF_ERROR, VND_MSG_MISSING_NODE, VndElemName(), static_cast<long>(elementId));
        return false;
    }
    double v[3];
    if (e.orientNode != 0) {
        double o[3];
        if (!Vnd_ReadNodeAt(e.orientNode, o)) {
            Msg_Print(MSGF_ERROR, VND_MSG_NO_ORIENT_NODE, VndElemName(), static_cast<long>(elementId),
                      static_cast<long>(e.orientNode));
            return false;
        }
        // The orientation node gives a direction seen from the first end; without one the
        // element's own vector is used as it stands.
        for (int k = 0; k < 3; ++k) v[k] = o[k] - a[k];
    } else {
        for (int k = 0; k < 3; ++k) v[k] = e.orient[k];
    }
    double c[3], m[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = b[k] - a[k];
        m[k] = b[k] + a[k];
    }
    double pv[3], w[3];
    Vec_Cross(v, c, &pv[0], &pv[1], &pv[2]);
    // The double cross product lies in the plane of the chord and v, at right angles to the chord
    // and pointing away from v. The centre is thus placed on the side opposite to the orientation.
    Vec_Cross(pv, c, &w[0], &w[1], &w[2]);
    const double wl = Vec_Length(w[0], w[1], w[2]);
    const double chord2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    // Pythagoras on half the chord: the square of the centre's distance from the chord's midpoint.
    // For ends (0,0,0) and (6,0,0), v = (0,1,0) and radius 5 it is 25 - 9 = 16, so h is 4, w is
    // (0,-1,0) and the centre (3,-4,0), 5 away from both ends.
    const double under = radius * radius - chord2 / 4.0;
    // Written as negated comparisons so that a NaN is refused too. The length of w is zero when v
    // is zero or parallel to the chord, or when the ends coincide; no plane of the bend is defined
    // then.
    if (!(under >= 0.0) || !(wl > 0.0) || !std::isfinite(under)) {
        // The second number is half the chord, the smallest radius that can join the two ends.
        Msg_Print(MSGF_ERROR, VND_MSG_BEND_RADIUS, VndElemName(), static_cast<long>(elementId), Vnd_Real(radius),
                  Vnd_Real(std::sqrt(chord2) / 2.0));
        return false;
    }
    Vec_Normalize(&w[0], &w[1], &w[2], true);
    const double h = std::sqrt(under);
    double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = h * w[k] + m[k] / 2.0;
    if (!VndNodesFinite(centre)) {
        Msg_Print(MSGF_ERROR, VND_MSG_BEND_RADIUS, VndElemName(), static_cast<long>(elementId), Vnd_Real(radius),
                  Vnd_Real(std::sqrt(chord2) / 2.0));
        return false;
    }
    // Written only after every check has passed, so a refused tube leaves no stray node in the
    // file.
    Vnd_WriteExtraNode(nodeId, centre[0], centre[1], centre[2]);
    return true;
}

// Writes one EL line, preceded where needed by the extra node it names. Cases that end in break
// are counted as written; those that return are not. Corner and midside nodes sit in fixed slots
// of e.node, and triangles, wedges and tetrahedra leave gaps there, which is why the slot numbers
// below skip.
void VndWriteCard(const ElementRecord& e, long id)
{
    VndWriteOptions* o = VndActiveWriter;
    const int32_t* n = e.node;
    auto N = [&](int32_t slot) { return static_cast<long>(n[slot]); };
    switch (e.elemType) {
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_SPRING: OutFile_Printf("EL,%ld,CR,0,2 %ld %ld\n", id, N(0), N(1)); break;
    case ELEM_BAR:
    case ELEM_BEAM: {
        bool offsets = false;
        for (double d : o->beamOffsets) offsets = offsets || d != 0.0;
        // A copy, so the record keeps its orientation node. With any offset a new node at
        // beamYPoint replaces the orientation node, even if the element has one.
        int32_t third = e.orientNode;
        if (third == 0 || offsets) Vnd_WriteExtraNode(&third, o->beamYPoint[0], o->beamYPoint[1], o->beamYPoint[2]);
        OutFile_Printf("EL,%ld,CR,0,3 %ld %ld %ld\n", id, N(0), N(1), static_cast<long>(third));
        break;
    }
    case ELEM_CURVED_TUBE: {
        int32_t centre = 0;
        // The reason has already been reported, so the tube is simply left out, without an entry
        // in g_vndNoCard.
        if (!VndBendCentreNode(e, static_cast<int32_t>(id), &centre)) return;
        OutFile_Printf("EL,%ld,CR,0,3 %ld %ld %ld\n", id, N(0), N(1), static_cast<long>(centre));
        break;
    }
    case ELEM_SHEAR:
    case ELEM_MEMBRANE:
    case ELEM_PLATE:
    case ELEM_PLANE_STRAIN:
    case ELEM_LAMINATE:
    case ELEM_AXISYMMETRIC:
        // A triangle is given as a quadrilateral with its third node repeated: 1 2 3 becomes 1 2 3
        // 3.
        OutFile_Printf("EL,%ld,SF,0,4 %ld %ld %ld %ld\n", id, N(0), N(1), N(2), e.topology == TOPO_QUAD4 ? N(3) : N(2));
        break;
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
        // The three corners are in slots 0 to 2 and the midsides in 4 to 6; slot 3 is empty for a
        // triangle and must not be printed.
        if (e.topology == TOPO_TRIA6)
            OutFile_Printf("EL,%ld,SF,0,6 %ld %ld %ld %ld %ld %ld\n", id, N(0), N(1), N(2), N(4), N(5), N(6));
        else
            OutFile_Printf("EL,%ld,SF,0,8 %ld %ld %ld %ld %ld %ld %ld %ld\n", id, N(0), N(1), N(2), N(3), N(4), N(5),
                           N(6), N(7));
        break;
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE_PARABOLIC:
        // The eight-node card has no triangle form here, so one edge is collapsed: slot 2 serves
        // as third and fourth corner and also as the midside between them. Corners 1 2 3 with
        // midsides 4 5 6 give 1 2 3 3 4 5 3 6.
        if (e.topology == TOPO_TRIA6)
            OutFile_Printf("EL,%ld,SF,0,8 %ld %ld %ld %ld %ld %ld %ld %ld\n", id, N(0), N(1), N(2), N(2), N(4), N(5),
                           N(2), N(6));
        else
            OutFile_Printf("EL,%ld,SF,0,8 %ld %ld %ld %ld %ld %ld %ld %ld\n", id, N(0), N(1), N(2), N(3), N(4), N(5),
                           N(6), N(7));
        break;
    case ELEM_SOLID:
        if (e.topology != TOPO_TETRA4 && e.topology != TOPO_WEDGE6 && e.topology != TOPO_BRICK8) {
            // A pyramid or another topology has no card: an 8-node card would name node 0.
            Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, VndElemName(), id);
            g_vndNoCard.insert(static_cast<int32_t>(id));
            return;
        }
        if (e.topology == TOPO_TETRA4) {
            // The tetrahedron's fourth corner is in slot 4, not 3.
            OutFile_Printf("EL,%ld,VL,0,4 %ld %ld %ld %ld\n", id, N(0), N(1), N(2), N(4));
        } else {
            // A wedge becomes a brick with one edge collapsed on both faces: nodes 1 2 3 and 5 6 7
            // give 1 2 3 3 5 6 7 7.
            const bool wedge = e.topology == TOPO_WEDGE6;
            OutFile_Printf("EL,%ld,VL,0,8 %ld %ld %ld %ld %ld %ld %ld %ld\n", id, N(0), N(1), N(2), wedge ? N(2) : N(3),
                           N(4), N(5), N(6), wedge ? N(6) : N(7));
        }
        break;
    case ELEM_SOLID_PARABOLIC:
        if (e.topology == TOPO_TETRA10) {
            // The corners come from slots 0, 1, 2 and 4, followed by the six midsides from 8 to 10
            // and 12 to 14.
            OutFile_Printf("EL,%ld,VL,0,10 %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", id, N(0), N(1), N(2), N(4), N(8),
                           N(9), N(10), N(12), N(13), N(14));
        } else if (e.topology == TOPO_BRICK20) {
            // One card over two lines, joined by the trailing "&"; the two prints belong together.
            OutFile_Printf("EL,%ld,VL,0,20 %ld %ld %ld %ld %ld %ld %ld %ld &\n", id, N(0), N(1), N(2), N(3), N(4), N(5),
                           N(6), N(7));
            // Slots 16 to 19 go ahead of 12 to 15: the file's order differs from the record's, and
            // printing the slots in sequence would swap two sets of midside nodes.
            OutFile_Printf("   %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", N(8), N(9), N(10), N(11), N(16),
                           N(17), N(18), N(19), N(12), N(13), N(14), N(15));
        } else {
            Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, VndElemName(), id);
            g_vndNoCard.insert(static_cast<int32_t>(id));
            return;
        }
        break;
    case ELEM_MASS: OutFile_Printf("EL,%ld,PT,0,1 %ld\n", id, N(0)); break;
    // Gets no EL card. The flag is all this pass leaves behind, which is why rigid elements have
    // to come this far even though they take no group.
    case ELEM_RIGID: o->hasRigidElements = 1; return;
    case ELEM_STIFFNESS_MATRIX: {
        double a[3], b[3];
        if (Vnd_ReadNodeAt(n[0], a) && Vnd_ReadNodeAt(n[1], b)) {
            // Here the two nodes are expected at the same place, with both output systems global.
            // A breach is reported, but the card is still written.
            if (Vec_Length(b[0] - a[0], b[1] - a[1], b[2] - a[2]) > 1e-15)
                Msg_Print(MSGF_ERROR, VND_MSG_STIFFNESS_APART, VndElemName(), id, Shell_EntityTypeName(DBT_NODE), N(0),
                          N(1));
            // Zero is the global system, and it stays in place if a node's system cannot be read.
            int32_t ca = 0, cb = 0;
            Vnd_ReadNodeCsys(n[0], &ca);
            Vnd_ReadNodeCsys(n[1], &cb);
            if (ca != 0 || cb != 0) Msg_Print(MSGF_ERROR, VND_MSG_STIFFNESS_NOT_GLOBAL, id);
        }
        OutFile_Printf("EL,%ld,CR,0,2 %ld %ld\n", id, N(0), N(1));
        break;
    }
    default:
        Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, id);
        g_vndNoCard.insert(static_cast<int32_t>(id));
        return;
    }
    ++g_vndWrittenElements;
}

// Whether every node the element names exists with finite coordinates; a dangling or unusable
// node is reported and the element left out.
bool VndNodesUsable(const ElementRecord& e, int32_t id)
{
    // Rigid elements have no card in this pass that could name a node, so their nodes are not
    // checked here.
    if (e.elemType == ELEM_RIGID) return true;
    for (int32_t slot = 0; slot < ELEM_NODE_SLOTS; ++slot) {
        // Zero marks an unused slot, such as slot 3 of a triangle. The orientation node is not
        // among these slots; VndBendCentreNode checks it for itself.
        if (e.node[slot] == 0) continue;
        double xyz[3];
        if (!Vnd_ReadNodeAt(e.node[slot], xyz) || !VndNodesFinite(xyz)) {
            Msg_Print(MSGF_ERROR, VND_MSG_MISSING_NODE, VndElemName(), static_cast<long>(id));
            return false;
        }
    }
    return true;
}

}  // namespace

// Valid from one element pass to the next; during a pass it gives the cards so far.
int32_t Vnd_WrittenElementCount() { return g_vndWrittenElements; }

// Decides whether the element pass writes activation lines at all. For a type outside this list
// neither ACTSET MP nor ACTSET RC is written, and currentRc stays as it was.
bool Vnd_TypeTakesMaterialAndRc(int32_t t)
{
    return t == 1 || t == 2 || t == 3 || t == 5 || t == 6 || t == 11 || t == 13 || (t >= 17 && t <= 27) ||
           (t >= 29 && t <= 31);
}

// Packs the six flags of each end into bits: flags 0 and 4 at an end give 1 + 16 = 17. The result
// goes to the working record, which must be active.
void Vnd_GetReleaseMasks(const ElementRecord* e)
{
    VndWriteOptions* o = VndActiveWriter;
    o->releaseMaskA = 0;
    o->releaseMaskB = 0;
    for (int32_t k = 0; k < 6; ++k) {
        if (e->releaseA[k]) o->releaseMaskA |= 1 << k;
        if (e->releaseB[k]) o->releaseMaskB |= 1 << k;
    }
}

// Takes the next number that no model node uses and remembers it in lastExtraNode, so that the
// following extra node can't get the same one. With nodes 1 to 10 and 12 in the model and
// lastExtraNode at 0, the first call gives 11 and the second 13. The incoming value of nodeId is
// not read.
void Vnd_WriteExtraNode(int32_t* nodeId, double x, double y, double z)
{
    VndWriteOptions* o = VndActiveWriter;
    int32_t id = o->lastExtraNode + 1;
    while (id <= ID_MAX && Db_RecordExists(DBT_NODE, SET_MAIN, id)) ++id;
    o->lastExtraNode = id;
    *nodeId = id;
    OutFile_Printf("ND %8ld %12s %12s %12s 0 0 0 0 0 0\n", static_cast<long>(id), Vnd_Real(x), Vnd_Real(y),
                   Vnd_Real(z));
}

void Vnd_WriteElementGroup(int32_t g, int32_t option, int32_t elemType, int32_t elementId)
{
    const VndWriteOptions* o = VndActiveWriter;
    // Fills one field of the plane groups, 0 or 2 by this option; the axisymmetric groups print a
    // fixed 1 in the same place.
    const int plane = o->planeStrainAsStress ? 0 : 2;
    const int stress = o->globalPlaneStresses ? 0 : 1;
    const int gi = static_cast<int>(g), oi = static_cast<int>(option);
    switch (elemType) {
    case ELEM_ROD: OutFile_Printf("EGROUP,%i,TRUSS3D\n", gi); break;
    case ELEM_BAR:
    case ELEM_BEAM: OutFile_Printf("EGROUP,%i,BEAM3D,%i\n", gi, oi); break;
    case ELEM_TUBE: OutFile_Printf("EGROUP,%i,PIPE\n", gi); break;
    case ELEM_SPRING: OutFile_Printf("EGROUP,%i,SPRING,%i\n", gi, oi); break;
    case ELEM_SHEAR:
    case ELEM_MEMBRANE: OutFile_Printf("EGROUP,%i,SHELL4,1,%i,,%i\n", gi, oi, stress); break;
    case ELEM_PLATE: OutFile_Printf("EGROUP,%i,SHELL%s,1,%i,,%i\n", gi, o->thickPlates ? "4T" : "4", oi, stress); break;
    case ELEM_PLATE_PARABOLIC: OutFile_Printf("EGROUP,%i,SHELL9,1,,,%i\n", gi, stress); break;
    case ELEM_PLANE_STRAIN: OutFile_Printf("EGROUP,%i,PLANE2D,0,,%i,%i\n", gi, plane, stress); break;
    case ELEM_PLANE_STRAIN_PARABOLIC:
        // Option 1 comes from VndKindOption for shapes other than the six-node triangle, which
        // needs the TRIANG group instead.
        if (option == 1) OutFile_Printf("EGROUP,%i,PLANE2D,0,,%i,%i\n", gi, plane, stress);
        else OutFile_Printf("EGROUP,%i,TRIANG,,,%i,%i\n", gi, plane, stress);
        break;
    case ELEM_LAMINATE: OutFile_Printf("EGROUP,%i,SHELL4L,1,%i,2,,,,0\n", gi, oi); break;
    case ELEM_LAMINATE_PARABOLIC: OutFile_Printf("EGROUP,%i,SHELL9L,1,,%i,,%i\n", gi, oi, stress); break;
    case ELEM_AXISYMMETRIC: OutFile_Printf("EGROUP,%i,PLANE2D,0,,1,%i\n", gi, stress); break;
    case ELEM_AXISYMMETRIC_PARABOLIC:
        if (option == 1) OutFile_Printf("EGROUP,%i,PLANE2D,0,,1,%i\n", gi, stress);
        else OutFile_Printf("EGROUP,%i,TRIANG,,,1,%i\n", gi, stress);
        break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        if (option == 1) OutFile_Printf("EGROUP,%i,SOLID,0\n", gi);
        else OutFile_Printf("EGROUP,%i,%s\n", gi, elemType == ELEM_SOLID ? "TETRA4" : "TETRA10");
        break;
    case ELEM_MASS: OutFile_Printf("EGROUP,%i,MASS\n", gi); break;
    case ELEM_STIFFNESS_MATRIX: OutFile_Printf("EGROUP,%i,GENSTIF\n", gi); break;
    case ELEM_CURVED_TUBE: OutFile_Printf("EGROUP,%i,ELBOW\n", gi); break;
    default:
        // The element itself is named by its card writer, which has no card for it either.
        OutFile_Printf("C* Element Type not Supported by %s Vandor Translator for Element %ld\n", Shell_Caption(),
                       static_cast<long>(elementId));
        break;
    }
}

// Makes the group of this type and option the active one, defining it on first use. Group numbers
// are table positions plus one and are never reassigned within a pass. Returns false only when a
// new group is needed and the table is full; groups that already exist remain usable then.
bool Vnd_SelectElementGroup(int32_t elemType, int32_t option, int32_t elementId)
{
    VndWriteOptions* o = VndActiveWriter;
    for (int32_t k = 0; k < o->groupCount; ++k) {
        if (o->groupTable[k].elemType != elemType || o->groupTable[k].option != option) continue;
        // Runs of elements of one kind write the activation line once, not for each element.
        if (k + 1 != o->currentGroup) {
            o->currentGroup = k + 1;
            OutFile_Printf("ACTSET EG %i\n", static_cast<int>(o->currentGroup));
        }
        return true;
    }
    if (o->groupCount >= VND_GROUP_KINDS) {
        Msg_Print(MSGF_ERROR, VND_MSG_GROUP_LIMIT, static_cast<long>(VND_GROUP_KINDS));
        return false;
    }
    o->groupTable[o->groupCount] = VndGroupKind{elemType, option};
    // Raised before the group is written, as the new count is also the new group's number.
    ++o->groupCount;
    Vnd_WriteElementGroup(o->groupCount, option, elemType, elementId);
    o->currentGroup = o->groupCount;
    OutFile_Printf("ACTSET EG %i\n", static_cast<int>(o->currentGroup));
    return true;
}

// Per element the order is: check the nodes, fill the shared beam and angle fields, select the
// group, activate coordinate system, material and real constants, then write the card. The file
// relies on what was last activated, so each activation has to stand ahead of the card it applies
// to.
void Vnd_WriteElements()
{
    VndWriteOptions* o = VndActiveWriter;
    Vnd_ClearRealTables();
    // The activation state starts afresh together with the tables, so that the first element
    // writes its ACTSET lines again.
    o->currentRc = -1;
    o->currentGroup = 0;
    o->groupCount = 0;
    g_vndWrittenElements = 0;
    g_vndNoCard.clear();
    std::set<int32_t> overLimit;  // elements of kinds past the last element group
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Vnd_ReadElement(id, &e)) continue;
        const int32_t type = e.elemType;
        // Done before anything is written for the element, so a bad node leaves neither an unused
        // group nor a stray extra node behind.
        if (!VndNodesUsable(e, id)) continue;
        // These fields are in the shared record and would otherwise carry one beam's offsets and
        // releases over to the next element.
        for (double& d : o->beamOffsets) d = 0.0;
        o->releaseMaskA = o->releaseMaskB = 0;
        if (type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_TUBE) {
            double zPoint[3];
            Ans_GetBeamEndOffsets(&e, o->beamOffsets, zPoint, o->beamYPoint);
            // The file's axes of the offsets turn with the offsets' difference: ends offset
            // unequally are given in those axes.
            bool offsets = false;
            for (double d : o->beamOffsets) offsets = offsets || d != 0.0;
            // Curved tubes keep the offsets as delivered, and their release masks stay zero.
            if (offsets && type != ELEM_CURVED_TUBE) Vnd_OffsetsInBeamAxes(e, o->beamYPoint, o->beamOffsets);
            if (type != ELEM_CURVED_TUBE) Vnd_GetReleaseMasks(&e);
        }
        int32_t option = 0;
        // An element that takes no group is not dropped: the test fails at its first half and the
        // element goes on to its card. Only a full group table skips it.
        if (VndKindOption(e, &option) && !Vnd_SelectElementGroup(type, option, id)) {
            // The 20 kinds are taken: the element cannot be placed in a group of its own.
            overLimit.insert(id);
            continue;
        }
        // Compares the type numbers as a range, so it depends on the order of the ELEM_ constants.
        // The element is reported but still written.
        if (type >= ELEM_MEMBRANE && type <= ELEM_LAMINATE_PARABOLIC && std::fabs(e.offsetA[0]) > 1e-15)
            Msg_Print(MSGF_ERROR, VND_MSG_PLATE_OFFSETS, VndElemName(), static_cast<long>(id));
        o->materialAngle = 0.0;
        o->materialAngleGiven = 0;
        // For plates a material angle is only reported and not passed on; materialAngle stays 0
        // for them.
        if (type == ELEM_PLATE) {
            if (e.materialAngleSet && e.orient[0] != 0.0)
                Msg_Print(MSGF_ERROR, VND_MSG_MATERIAL_AXES, VndElemName(), static_cast<long>(id));
        } else if (type == ELEM_PLANE_STRAIN || type == ELEM_PLANE_STRAIN_PARABOLIC || type == ELEM_LAMINATE ||
                   type == ELEM_AXISYMMETRIC || type == ELEM_AXISYMMETRIC_PARABOLIC) {
            if (e.materialAngleSet) {
                o->materialAngle = e.orient[0];
                // Tells an angle given as 0 from no angle at all, as both leave the same value in
                // materialAngle.
                o->materialAngleGiven = 1;
            }
        } else if (type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC) {
            PropertyRecord p;
            if (e.property != o->currentRc && Vnd_ReadProperty(e.property, &p)) {
                // A nonzero optionA selects system -1, otherwise the property's own system
                // applies. currentEcs remembers the last one written, so a line appears only on a
                // change.
                if (p.optionA != 0 && o->currentEcs != -1) {
                    OutFile_Printf("ACTSET ECS -1\n");
                    o->currentEcs = -1;
                } else if (p.optionA == 0 && o->currentEcs != p.csys) {
                    OutFile_Printf("ACTSET ECS %ld\n", static_cast<long>(p.csys));
                    o->currentEcs = p.csys;
                }
            }
        }
        // Stays true when the real constants need no new look or the property can't be read; the
        // card is then written with what is active.
        bool write = true;
        PropertyRecord p;
        // Bars and beams come through here each time, even with the same property, because offsets
        // and releases belong to the element and may call for another set. For the other types a
        // changed property or material angle is what leads here.
        if ((e.property != o->currentRc || type == ELEM_BAR || type == ELEM_BEAM ||
             std::fabs(o->materialAngle - o->lastRcAngle) > 1e-8) &&
            Vnd_ReadProperty(e.property, &p)) {
            int32_t reused = 0;
            // May write a new set, point to an earlier one through reused, or refuse the element
            // by returning false, in which case it gets no card.
            write = Vnd_WriteRealConstants(e.property, id, &reused);
            o->lastRcAngle = o->materialAngle;
            if (write && Vnd_TypeTakesMaterialAndRc(type)) {
                // The set this element needs is already active, either under the property's own
                // number or as a reused one. A newly allocated set overrides this, since it has
                // never been activated.
                const bool unchanged =
                    (reused == 0 && e.property == o->currentRc) || (reused != 0 && reused == o->currentRc);
                if (!(unchanged && !o->newRcAllocated)) {
                    // Narrower than Vnd_TypeTakesMaterialAndRc: types 6, 21, 22, 27, 29 and 30
                    // pass that test but get only the ACTSET RC line.
                    const bool takesMaterial = type == 1 || type == 2 || type == 3 || type == 5 || type == 8 ||
                                               (type >= 11 && type <= 20) || (type >= 23 && type <= 26) || type == 31;
                    if (takesMaterial) OutFile_Printf("ACTSET MP %ld\n", static_cast<long>(p.material));
                    // A new set goes first, then a reused one, then the property's own number. For
                    // property 5 with reused set 12 and nothing newly allocated, set 12 is
                    // activated.
                    const int32_t set = o->newRcAllocated ? o->lastAllocatedRc : reused != 0 ? reused : e.property;
                    OutFile_Printf("ACTSET RC %ld\n", static_cast<long>(set));
                    o->currentRc = set;
                }
            }
        }
        // With ok cleared the cards are held back, and VndWriteSections stops after this section.
        if (!o->ok) continue;
        if (write) VndWriteCard(e, id);
    }
    Vnd_ClearRealTables();
    // Given even when the count is 0, so the user sees how many elements reached the file before
    // the lists of those left out.
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(g_vndWrittenElements), VndElemName());
    Deck_NameElementsSkipped(overLimit, "every element group is taken");
    Deck_NameElementsSkipped(g_vndNoCard, "the file has no element card of their kind or shape");
    g_vndNoCard.clear();
}
