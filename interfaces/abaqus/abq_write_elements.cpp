// Element output of the ABAQUS deck: the element-name tables (Standard, Explicit, heat transfer)
// with every formulation override, *ELEMENT blocks by name, property and orientation, the rigid
// elements as kinematic couplings or MPCs, and the scratch lists the later sections read.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_line.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_types.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_deck_normals.h"
#include "interfaces/abaqus/abq_messages.h"
#include "interfaces/abaqus/abq_write_internal.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t MSG_BAD_RELEASES = 10093;
// Raised when an explicit deck meets a rigid element whose dependent flags are neither all six nor
// exactly the three translations.
constexpr int32_t MSG_EXPLICIT_RIGID = 10946;
constexpr int32_t MSG_INTERPOLATION = 10947;

// Formulation bits carry a different meaning per element family: F_REDUCED picks the cubic beam
// for bars, reduced integration for solids and shells; F_TWIST turns plane strain into plane
// stress but an axisymmetric element into CGAX. On rigid elements the same upper bits are read by
// Abq_ConnectorKind as a connector number, so test them only after the element type is known.
constexpr uint32_t F_FULL = 0x10000, F_REDUCED = 0x20000, F_INCOMPATIBLE = 0x40000, F_HYBRID = 0x100000, F_MODIFIED = 0x200000,
                   F_TWIST = 0x400000;
// Lies outside the layout codes of the connector table, so Abq_WriteElements can tell a coupling
// from an MPC by the count alone.
constexpr int32_t RIGID_COUPLING = 100;  // node count of a plain rigid element

// Element IDs per output group, filled by AddToOutputSet while the elements are written and read
// afterwards through Abq_OutputSetMembers.
struct AbqElementsModule {
    std::vector<int32_t> outputMembers[ABQ_OUTPUT_SETS];  // elements come in ascending ID order
};
AbqElementsModule g_abqElements;

// MPC type name with the layout code that tells WriteMpc how to arrange its nodes.
struct Connector {
    const char* name;
    // Not a plain count: 1 gives one line per dependent node, 2, 3, 4 and 8 give that many table
    // nodes after the reference node, while 10 and 20 mark two layouts of open length.
    int32_t nodes;
};
// Indexed by the result of Abq_ConnectorKind, so the order is fixed by the formulation bits: bit
// 16 gives entry 1, BEAM, and bit 31 gives entry 16, QUADRATIC. Entry 0 stands for no connector.
constexpr Connector CONNECTORS[19] = {
    {"", 0},         {"BEAM", 1},       {"TIE", 1},          {"PIN", 1},           {"LINK", 1},
    {"ELBOW", 1},    {"SS LINEAR", 10}, {"SS BILINEAR", 10}, {"SSF BILINEAR", 10}, {"SS BEAM", 20},
    {"REVOLUTE", 2}, {"SLIDER", 2},     {"CYCLSYM", 4},      {"UNIVERSAL", 4},     {"V LOCAL", 2},
    {"LINEAR", 2},   {"QUADRATIC", 3},  {"BILINEAR", 4},     {"C BIQUAD", 8},
};

void Set(char* name, const char* text) { Txt_CopyBounded(name, text, ABQ_ELEMENT_NAME_SIZE); }
// Needs a terminated string in the buffer, so Set or an equivalent start comes first; text beyond
// the buffer size is cut.
void Append(char* name, const char* text) { std::strncat(name, text, ABQ_ELEMENT_NAME_SIZE - 1 - std::strlen(name)); }

// Closes the gaps in the node table and sets the count to match. Both must change together,
// because the count taken from the topology covers the empty slots too.
void Compact(ElementRecord* e, int32_t* count, int32_t n)
{
    Abq_CompactNodeList(e);
    *count = n;
}

// Corner order of the parabolic wedge and brick: the midside rows of the top face come before the
// vertical edges in the deck, after them in the element.
void Exchange(ElementRecord* e, int32_t a, int32_t b, int32_t n)
{
    // Works on the slots before compaction; called after Compact, the offsets 12 and 16 of a wedge
    // would hit the wrong nodes.
    for (int32_t k = 0; k < n; ++k) std::swap(e->node[a + k], e->node[b + k]);
}

// Picks the name from the property: a nonzero first value makes a spring even if the second is set
// as well, otherwise a nonzero second value makes a dashpot. With both zero, or no readable
// property, there is no name and the caller reports the element as unsupported.
bool SpringName(const ElementRecord* e, char* name, const char* spring, const char* dashpot)
{
    PropertyRecord p;
    if (!Db_Read(e->property, &p)) return false;
    if (p.value[0] != 0.0) Set(name, spring);
    else if (p.value[1] != 0.0) Set(name, dashpot);
    else return false;
    return true;
}

bool MassName(const ElementRecord* e, char* name)
{
    PropertyRecord p;
    if (!Db_Read(e->property, &p)) return false;
    // The same slot the section writer takes the mass from: a *MASS section needs MASS elements.
    Set(name, p.value[7] != 0.0 ? "MASS" : "ROTARYI");
    return true;
}

// Chooses between an MPC type and a kinematic coupling. The tests run in order of precedence: the
// tie option, an explicit connector kind, the interpolation flag, and last the dependent degrees
// of freedom. The count returned is a layout code for the writer, not a number of nodes.
bool RigidName(ElementRecord* e, char* name, int32_t* count, int32_t elementId, bool explicitDeck)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    if (o->rigidAsTie) {
        Set(name, "TIE");
        *count = 1;
        return true;
    }
    const int32_t kind = Abq_ConnectorKind(static_cast<uint32_t>(e->formulation));
    if (kind != 0) {
        Set(name, CONNECTORS[kind].name);
        *count = CONNECTORS[kind].nodes;
        return true;
    }
    // An interpolation element is reported and then written as a tie, so the deck still holds a
    // constraint. The box form of the message appears once per request, since the option is
    // cleared after use.
    if (e->releaseB[0] != 0) {
        Msg_Print(o->boxNextTieWarning ? MSGF_ERROR | MSGF_BOX : MSGF_ERROR, MSG_INTERPOLATION,
                  static_cast<long>(elementId));
        o->boxNextTieWarning = 0;
        Set(name, "TIE");
        *count = 1;
        return true;
    }
    if (!explicitDeck) {
        Set(name, "OK");
        *count = RIGID_COUPLING;
        return true;
    }
    // Flags 0 to 2 are the translations and 3 to 5 the rotations. 1,1,1,1,1,1 becomes BEAM and
    // 1,1,1,0,0,0 becomes LINK; a mix such as 1,1,1,1,0,0 is refused with a message.
    const uint8_t* d = e->releaseA;
    const bool allT = d[0] && d[1] && d[2], allR = d[3] && d[4] && d[5], noR = !d[3] && !d[4] && !d[5];
    if (!allT || !(allR || noR)) {
        Msg_Print(MSGF_ERROR, MSG_EXPLICIT_RIGID, static_cast<long>(elementId));
        return false;
    }
    Set(name, allR ? "BEAM" : "LINK");
    *count = 1;
    return true;
}

// Each switch below joins a deck-wide option with the element's own formulation bit, so an option
// set for the deck applies even where the element does not ask for it. The node table is
// rearranged in place to the deck order of the chosen name.
bool StandardName(ElementRecord* e, char* name, int32_t* count, int32_t elementId)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const uint32_t f = static_cast<uint32_t>(e->formulation);
    const bool twoD = o->planarModel || o->axisymmetricModel;
    const bool hLine = o->hybridLineElements || (f & F_HYBRID);
    const bool cub = o->cubicBeams || (f & F_REDUCED);
    const bool rs = o->shellReducedIntegration || (f & F_REDUCED);
    const bool f5 = o->shell5Dof || (f & F_INCOMPATIBLE);
    const bool ft = o->flatTriangles || (f & F_HYBRID);
    // Inverse sense to the others: the thick triangle S3R is the default, and an element leaves it
    // only with F_INCOMPATIBLE set while the thickShells option is off.
    const bool tk = o->thickShells || !(f & F_INCOMPATIBLE);
    const bool ps = o->planeStrainAsStress || (f & F_TWIST);
    const bool r = o->solidReducedIntegration || (f & F_REDUCED);
    const bool inc = o->solidIncompatibleModes || (f & F_INCOMPATIBLE);
    const bool m = o->contactElements || (f & F_MODIFIED);
    const bool h = o->hybridSolids || (f & F_HYBRID);
    const bool tw = (f & F_TWIST) != 0;
    // Read from a deck in its full-integration form (S8); an element of no form held takes the
    // writer's own choice.
    const bool full = (f & F_FULL) != 0;
    const int32_t topo = e->topology;
    switch (e->elemType) {
    case ELEM_ROD:
        if (o->pre54Format) Set(name, o->hybridLineElements ? "C1D2H" : "C1D2");
        else Set(name, twoD ? (hLine ? "T2D2H" : "T2D2") : (hLine ? "T3D2H" : "T3D2"));
        return true;
    case ELEM_BAR:
    case ELEM_BEAM:
        Set(name, twoD ? (cub ? "B23" : "B21") : (cub ? "B33" : "B31"));
        if (hLine) Append(name, "H");
        return true;
    case ELEM_TUBE: Set(name, twoD ? (hLine ? "PIPE21H" : "PIPE21") : (hLine ? "PIPE31H" : "PIPE31")); return true;
    case ELEM_SPRING: return SpringName(e, name, "SPRINGA", "DASHPOTA");
    case ELEM_DOF_SPRING: return SpringName(e, name, "SPRING2", "DASHPOT2");
    case ELEM_GAP: Set(name, "GAPUNI"); return true;
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
        if (topo == TOPO_TRIA3) Set(name, "M3D3");
        else if (topo == TOPO_TRIA6) {
            Set(name, "M3D6");
            Compact(e, count, 6);
        } else if (topo == TOPO_QUAD4) Set(name, rs ? "M3D4R" : "M3D4");
        else if (topo == TOPO_QUAD8) Set(name, rs ? "M3D8R" : "M3D8");
        else return false;
        return true;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        if (topo == TOPO_TRIA3) {
            // A triangle with reduced integration and five degrees of freedom is written as a
            // collapsed quadrilateral: corners 1, 2, 3 go out as 1, 2, 3, 3, which is why the
            // count becomes 4.
            if (rs && f5) {
                Set(name, "S4R5");
                e->node[3] = e->node[2];
                *count = 4;
            } else if (rs) Set(name, "S3R");
            else Set(name, tk ? "S3R" : (ft ? "STRI3" : "STRI35"));
        } else if (topo == TOPO_TRIA6) {
            if (rs) {
                // Collapsed 8-node quadrilateral: the third corner doubles as the fourth, the
                // midside nodes follow with the third corner between the last two.
                const int32_t c3 = e->node[2], m1 = e->node[4], m2 = e->node[5], m3 = e->node[6];
                Set(name, "S8R5");
                e->node[3] = c3;
                e->node[4] = m1;
                e->node[5] = m2;
                e->node[6] = c3;
                e->node[7] = m3;
                *count = 8;
            } else {
                Set(name, "STRI65");
                Compact(e, count, 6);
            }
        } else if (topo == TOPO_QUAD4) Set(name, (rs || f5) ? (f5 ? "S4R5" : "S4R") : "S4");
        else if (topo == TOPO_QUAD8) Set(name, f5 ? "S8R5" : (full && !o->shellReducedIntegration ? "S8" : "S8R"));
        else return false;
        return true;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: {
        // Relies on the enum placing both axisymmetric types after the plane strain ones; the case
        // labels let no other type in here.
        const bool axi = e->elemType >= ELEM_AXISYMMETRIC;
        const char* base = axi ? (tw ? "CGAX" : "CAX") : (ps ? "CPS" : "CPE");
        const bool general = axi && tw;
        // The name grows from left to right, family, node count, variant, then H. An axisymmetric
        // four-node element with F_REDUCED and F_HYBRID becomes CAX, CAX4R, CAX4RH.
        Set(name, base);
        if (topo == TOPO_TRIA3) Append(name, "3");
        else if (topo == TOPO_TRIA6) {
            Append(name, "6");
            if (m && !general) Append(name, "M");
            Compact(e, count, 6);
        } else if (topo == TOPO_QUAD4) Append(name, r ? "4R" : (inc && !general ? "4I" : "4"));
        else if (topo == TOPO_QUAD8) Append(name, r ? "8R" : "8");
        else return false;
        // Plane stress elements have no hybrid form, so the H is kept off CPS names whatever the
        // option says.
        if (h && !(!axi && ps)) Append(name, "H");
        return true;
    }
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        if (topo == TOPO_TETRA4) {
            Set(name, "C3D4");
            Compact(e, count, 4);
        } else if (topo == TOPO_WEDGE6) {
            Set(name, "C3D6");
            Compact(e, count, 6);
        } else if (topo == TOPO_BRICK8) Set(name, r ? "C3D8R" : (inc ? "C3D8I" : "C3D8"));
        else if (topo == TOPO_TETRA10) {
            Set(name, m ? "C3D10M" : "C3D10");
            Compact(e, count, 10);
        } else if (topo == TOPO_WEDGE15) {
            Set(name, "C3D15");
            // Exchange must run before Compact: it swaps slots 12 to 14 with 16 to 18, and
            // compaction would move those nodes.
            Exchange(e, 12, 16, 3);
            Compact(e, count, 15);
        } else if (topo == TOPO_BRICK20) {
            Set(name, r ? "C3D20R" : (inc ? "C3D20I" : "C3D20"));
            Exchange(e, 12, 16, 4);
        } else return false;
        // Comes after the variant letters, as in C3D8RH or C3D10MH.
        if (h) Append(name, "H");
        return true;
    case ELEM_MASS: return MassName(e, name);
    case ELEM_RIGID: return RigidName(e, name, count, elementId, false);
    case ELEM_CURVED_TUBE: Set(name, "ELBOW31"); return true;
    case ELEM_CONTACT_PAIR: Set(name, "PAIR"); return true;
    default: return false;
    }
}

// Covers fewer types and topologies than StandardName. What falls through, for example a parabolic
// plate or a 20-node brick, returns false and is reported by Abq_WriteElements.
bool ExplicitName(ElementRecord* e, char* name, int32_t* count, int32_t elementId)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const uint32_t f = static_cast<uint32_t>(e->formulation);
    const bool twoD = o->planarModel || o->axisymmetricModel;
    const bool ps = o->planeStrainAsStress || (f & F_TWIST);
    const int32_t topo = e->topology;
    switch (e->elemType) {
    case ELEM_ROD: Set(name, twoD ? "T2D2" : "T3D2"); return true;
    case ELEM_BAR:
    case ELEM_BEAM: {
        // The explicit beam section is a standard shape; the unsymmetric ones only upright or
        // upside down, as the section writer can give them.
        PropertyRecord p;
        if (!Db_Read(e->property, &p)) return false;
        const int32_t shape = p.optionB;
        // The turn is stored as a real and rounded to the nearest whole number. For shape 3 a
        // value of 1 or 3 is refused and 0 or 2 accepted; shapes 1, 2, 5 and 6 pass at any turn.
        const long turn = std::lround(p.value[50]);
        const bool plain = shape == 1 || shape == 2 || shape == 5 || shape == 6;
        const bool upright = (shape == 3 || shape == 8 || shape == 9 || shape == 11) && turn != 1 && turn != 3;
        if (!plain && !upright) {
            Msg_Print(MSGF_ERROR, MSG_SECTION_SHAPE, static_cast<long>(e->property));
            return false;
        }
        Set(name, twoD ? "B21" : "B31");
        return true;
    }
    case ELEM_SPRING: return SpringName(e, name, "SPRINGA", "DASHPOTA");
    case ELEM_MEMBRANE:
        if (topo == TOPO_TRIA3) Set(name, "M3D3");
        else if (topo == TOPO_QUAD4) Set(name, "M3D4R");
        else return false;
        return true;
    case ELEM_PLATE:
    case ELEM_LAMINATE: {
        const bool finite = (f & F_INCOMPATIBLE) != 0;
        if (topo == TOPO_TRIA3) Set(name, finite ? "S3R" : "S3RS");
        else if (topo == TOPO_QUAD4) Set(name, finite ? "S4R" : "S4RS");
        else return false;
        if (finite && (f & F_MODIFIED)) Append(name, "W");
        return true;
    }
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: {
        const char* base = e->elemType >= ELEM_AXISYMMETRIC ? "CAX" : (ps ? "CPS" : "CPE");
        Set(name, base);
        if (topo == TOPO_TRIA3) Append(name, "3");
        else if (topo == TOPO_TRIA6) {
            Append(name, "6M");
            Compact(e, count, 6);
        } else if (topo == TOPO_QUAD4) Append(name, "4R");
        else return false;
        return true;
    }
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        if (topo == TOPO_TETRA4) {
            Set(name, "C3D4");
            Compact(e, count, 4);
        } else if (topo == TOPO_WEDGE6) {
            Set(name, "C3D6");
            Compact(e, count, 6);
        } else if (topo == TOPO_BRICK8) Set(name, "C3D8R");
        else if (topo == TOPO_TETRA10) {
            Set(name, "C3D10M");
            Compact(e, count, 10);
        } else return false;
        return true;
    case ELEM_MASS: return MassName(e, name);
    case ELEM_RIGID: return RigidName(e, name, count, elementId, true);
    case ELEM_CONTACT_PAIR: Set(name, "PAIR"); return true;
    default: return false;
    }
}

// Types with their own conduction names return from inside the switch; the plane and axisymmetric
// ones only choose a prefix there and share the topology suffix below it.
bool HeatName(ElementRecord* e, char* name, int32_t* count)
{
    const int32_t topo = e->topology;
    const char* base = nullptr;
    switch (e->elemType) {
    case ELEM_ROD: Set(name, "DC1D2"); return true;
    case ELEM_GAP: Set(name, "GAPUNI"); return true;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        if (topo == TOPO_QUAD4) Set(name, "DS4");
        else if (topo == TOPO_QUAD8) Set(name, "DS8");
        else return false;
        return true;
    // Plane and axisymmetric elements conduct heat under their continuum names, the form CalculiX
    // takes (it knows no DC2D or DCAX element).
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
        base = ActiveWriterOptions->planeStrainAsStress || (static_cast<uint32_t>(e->formulation) & F_TWIST) ? "CPS"
                                                                                                             : "CPE";
        break;
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: base = "CAX"; break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        if (topo == TOPO_TETRA4) {
            Set(name, "DC3D4");
            Compact(e, count, 4);
        } else if (topo == TOPO_WEDGE6) {
            Set(name, "DC3D6");
            Compact(e, count, 6);
        } else if (topo == TOPO_BRICK8) Set(name, "DC3D8");
        else if (topo == TOPO_TETRA10) {
            Set(name, "DC3D10");
            Compact(e, count, 10);
        } else if (topo == TOPO_WEDGE15) {
            Set(name, "DC3D15");
            Exchange(e, 12, 16, 3);
            Compact(e, count, 15);
        } else if (topo == TOPO_BRICK20) {
            Set(name, "DC3D20");
            Exchange(e, 12, 16, 4);
        } else return false;
        return true;
    default: return false;
    }
    // Reached with a prefix set, since the other cases have already returned.
    Set(name, base);
    if (topo == TOPO_TRIA3) Append(name, "3");
    else if (topo == TOPO_TRIA6) {
        Append(name, "6");
        Compact(e, count, 6);
    } else if (topo == TOPO_QUAD4) Append(name, "4");
    else if (topo == TOPO_QUAD8) Append(name, "8");
    else return false;
    return true;
}

// Sorts an element into one of the output groups. Masses, rigid elements and plot elements belong
// to none and are ignored. IDs are appended as they come, so the lists stay ascending as long as
// the caller walks the elements in ID order.
void AddToOutputSet(int32_t elemType, int32_t id)
{
    int32_t k = -1;
    switch (elemType) {
    case ELEM_ROD: k = 0; break;
    case ELEM_BAR:
    case ELEM_BEAM: k = 1; break;
    case ELEM_TUBE:
    case ELEM_CURVED_TUBE: k = 2; break;
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP: k = 3; break;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: k = 4; break;
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: k = 5; break;
    default: return;
    }
    g_abqElements.outputMembers[k].push_back(id);
}

// The dependent nodes of a rigid element, in entry order of its node table.
template <typename F> void ForEachTableNode(int32_t tableSet, F f)
{
    // A set number of zero or below means that the element has no node table, and nothing is
    // visited.
    if (tableSet <= 0) return;
    for (int32_t r : Db_Ids(DBT_ID_TABLE, tableSet)) {
        IdTableRecord t;
        int32_t at = r;
        if (Db_Read(at, &t, tableSet)) f(t.node);
    }
}

// Writes the reference node on the keyword line, then for each dependent node the degrees of
// freedom it follows, in the shortest form. A node number alone stands for all six, and a full
// group is written as a range. Flags 1,1,1,0,0,1 on node 12 give "12, 1, 3" and "12, 6,".
void WriteCoupling(const ElementRecord& e)
{
    OutFile_Printf("*KINEMATIC COUPLING, REF NODE = %ld\n", static_cast<long>(e.node[0]));
    const uint8_t* d = e.releaseA;
    const bool allT = d[0] && d[1] && d[2], allR = d[3] && d[4] && d[5];
    ForEachTableNode(e.nodeListA, [&](int32_t n) {
        const long node = n;
        if (allT && allR) {
            OutFile_Printf("%ld,\n", node);
        } else if (allT) {
            OutFile_Printf("%ld, 1, 3\n", node);
            for (int i = 3; i < 6; ++i)
                if (d[i]) OutFile_Printf("%ld, %i,\n", node, i + 1);
        } else if (allR) {
            for (int i = 0; i < 3; ++i)
                if (d[i]) OutFile_Printf("%ld, %i,\n", node, i + 1);
            OutFile_Printf("%ld, 4, 6\n", node);
        } else {
            for (int i = 0; i < 6; ++i)
                if (d[i]) OutFile_Printf("%ld, %i,\n", node, i + 1);
        }
    });
}

// Lays out the nodes by the code from the connector table. Code 1 puts the dependent node first
// and the reference node last; the others join the nodes on one line. The *MPC keyword is the
// caller's job, so that consecutive elements can share it.
void WriteMpc(const ElementRecord& e, const char* name, int32_t count)
{
    const long ind = e.node[0];
    if (count == 1) {
        ForEachTableNode(e.nodeListA,
                         [&](int32_t n) { OutFile_Printf("%s, %ld, %ld\n", name, static_cast<long>(n), ind); });
        return;
    }
    int32_t table[64];
    int32_t n = 0;
    ForEachTableNode(e.nodeListA, [&](int32_t id) {
        if (n < 64) table[n++] = id;
    });
    // The reference node leads and count table nodes follow. A REVOLUTE with reference 5 and table
    // 12, 13, 14 gives "REVOLUTE, 5, 12, 13".
    if (count == 2 || count == 3 || count == 4 || count == 8) {
        OutFile_Printf("%s, %ld", name, ind);
        for (int32_t k = 0; k < count && k < n; ++k) OutFile_Printf(", %ld", static_cast<long>(table[k]));
        OutFile_Printf("\n");
    } else if (count == 10) {
        OutFile_Printf("%s", name);
        for (int32_t k = 0; k < 2 && k < n; ++k) OutFile_Printf(",%ld", static_cast<long>(table[k]));
        OutFile_Printf(",%ld", ind);
        for (int32_t k = 2; k < n; ++k) OutFile_Printf(",%ld", static_cast<long>(table[k]));
        OutFile_Printf("\n");
    } else if (count == 20) {
        OutFile_Printf("%s,%ld", name, ind);
        for (int32_t k = 0; k < n; ++k) OutFile_Printf(",%ld", static_cast<long>(table[k]));
        OutFile_Printf("\n");
    }
}

bool IsPlanarType(int32_t t)
{
    // The range test depends on the enum order: what lies between ELEM_PLATE and
    // ELEM_AXISYMMETRIC_PARABOLIC counts as planar, so a new type placed in between would join it.
    return t == ELEM_MEMBRANE || t == ELEM_MEMBRANE_PARABOLIC || (t >= ELEM_PLATE && t <= ELEM_AXISYMMETRIC_PARABOLIC);
}

void WriteDataLine(int32_t id, const ElementRecord& e, int32_t count)
{
    // Composed by hand, not by printf: a deck of a million elements spends its time here. The text is
    // "%7ld," for the ID and each node, the last node ending the line, eight nodes to a line.
    DeckLine line;
    line.PutLong(id, 7);
    line.PutChar(',');
    const int32_t n = count < ELEM_NODE_SLOTS ? count : ELEM_NODE_SLOTS;
    // The last node stays out of the loop so that no comma or line break follows it. A 20-node
    // brick breaks after nodes 8 and 16; an element with exactly 8 nodes stays on one line.
    for (int32_t k = 0; k + 1 < n; ++k) {
        line.PutLong(e.node[k], 7);
        line.PutChar(',');
        if ((k + 1) % 8 == 0) line.PutText("\n        ");
    }
    if (n == 0) {
        OutFile_Write(line.text, static_cast<size_t>(line.len));  // no node: no line end either
        return;
    }
    line.PutLong(e.node[n - 1], 7);
    if (n <= 8) {
        OutFile_WriteLine(&line);  // one line: its line end goes in place
    } else {
        line.PutChar('\n');
        OutFile_Write(line.text, static_cast<size_t>(line.len));
    }
}

}  // namespace

// Returns the live list, not a copy: its contents are emptied by Abq_ClearOutputSets and so by the
// next Abq_WriteElements. The index is not checked and must lie below ABQ_OUTPUT_SETS.
const std::vector<int32_t>& Abq_OutputSetMembers(int32_t k) { return g_abqElements.outputMembers[k]; }

void Abq_ClearOutputSets() { g_abqElements = AbqElementsModule{}; }

// Reads the connector number from the position of the lowest set bit from 16 up, so bit 18 gives
// 3, PIN. The two bits below 16 extend the range to 17 and 18 and count only if no upper bit is
// set. Zero means that no connector was chosen.
int32_t Abq_ConnectorKind(uint32_t formulation)
{
    for (int32_t bit = 16; bit < 32; ++bit)
        if (formulation & (1u << bit)) return bit - 15;
    if (formulation & 0x4000u) return 17;
    if (formulation & 0x8000u) return 18;
    return 0;
}

// Moves the nonzero nodes to the front in their order and clears the rest: 1, 2, 3, 0, 4, 5, 6, 0
// becomes 1, 2, 3, 4, 5, 6, 0, 0. Working in place is possible because the write position never
// passes the read position.
void Abq_CompactNodeList(ElementRecord* e)
{
    int32_t to = 0;
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
        if (e->node[k] != 0) e->node[to++] = e->node[k];
    while (to < ELEM_NODE_SLOTS) e->node[to++] = 0;
}

namespace {

// The shell normals a deck gave (kept in the model) at the nodes of the plates just written.
void WriteNormals()
{
    bool first = true;
    for (const AbqNormal& v : Abq_StoredNormals()) {
        if (!IdList_Contains(DBT_ID_BITS, ABQ_SET_PLATES, v.element)) continue;
        ElementRecord e;
        int32_t key = v.element;
        if (!Db_Read(key, &e)) continue;
        bool has = false;
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) has = has || e.node[k] == v.node;
        if (!has) continue;
        // The keyword waits for the first normal that passes the tests, so a deck without any gets
        // no empty *NORMAL block.
        if (first) OutFile_Printf("*NORMAL\n");
        first = false;
        OutFile_Printf("%ld, %ld, %s, ", static_cast<long>(v.element), static_cast<long>(v.node), Abq_Real(v.n[0]));
        OutFile_Printf("%s, ", Abq_Real(v.n[1]));
        OutFile_Printf("%s\n", Abq_Real(v.n[2]));
    }
}

}  // namespace

// Finds the deck name and node count, choosing the table by analysis type. The record may be
// changed on the way, with nodes reordered, compacted or doubled, so name and node list belong
// together and the record should not be stored back. False leaves the caller to report or skip the
// element.
bool Abq_ElementName(ElementRecord* element, char* name, int32_t* nodeCount, int32_t elementId)
{
    name[0] = '\0';
    *nodeCount = Elem_NodeSlots(element->topology);
    const AbqWriteOptions* o = ActiveWriterOptions;
    const int32_t t = o->analysisType;
    // Tested before the explicit flag, so a heat transfer analysis takes the heat names even if
    // that flag is set.
    if (t == 20 || t == 21) return HeatName(element, name, nodeCount);
    if (o->explicitDeck) return ExplicitName(element, name, nodeCount, elementId);
    if ((t >= 1 && t <= 7) || t == 10) return StandardName(element, name, nodeCount, elementId);
    return false;
}

// Walks the elements once in ID order and opens a new keyword block whenever the name, property or
// orientation changes. Each element goes through rigid body, naming, contact, rigid and ordinary
// handling in turn, and the first that applies ends it. The walk also collects the releases,
// plates, output groups and properties without orientation, so it must finish before anything that
// uses them.
void Abq_WriteElements()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    int32_t written = 0;
    int32_t previousSegment = 0, previousOrientation = 0;
    // Lists from an earlier run are emptied first; otherwise their elements would be added to this
    // deck's.
    Abq_ClearOutputSets();
    Abq_ClearMassInertias();
    // Asked once so that a model without rigid bodies saves a set lookup per element.
    const bool anyRigidBody = !Id_IsNone(IdList_Next(DBT_ID_BITS, ABQ_SET_RIGID_BODY_ELEMS, -1));
    char previousName[ABQ_ELEMENT_NAME_SIZE] = "";
    int32_t previousProperty = -1;
    bool inMpc = false;
    std::set<int32_t> plotOnly;  // plot elements outside a rigid body: the deck has no element for them
    std::set<int32_t> unnumbered;  // rigid elements, written as lines that carry no element number
    // A batch of elements at a time: one page lookup a batch instead of one a record.
    for (DbBatchWalk<ElementRecord> walk; walk.Next();) {
        const int32_t id = walk.Id();
        ElementRecord& e = walk.Record();
        char name[ABQ_ELEMENT_NAME_SIZE];
        int32_t count = 0;
        // In an explicit deck just the plot elements take the rigid body path; the others keep
        // their ordinary names there.
        const bool rigidBody = anyRigidBody && IdList_Contains(DBT_ID_BITS, ABQ_SET_RIGID_BODY_ELEMS, id) &&
                               (!o->explicitDeck || e.elemType == ELEM_PLOT_ONLY || e.elemType == ELEM_PLOT_PLANAR);
        int32_t segment = 0;
        if (rigidBody && Abq_RigidElementName(&e, name, &count, id, &segment)) {
            if (segment != previousSegment || std::strcmp(name, previousName) != 0)
                OutFile_Printf("*ELEMENT, TYPE=%s, ELSET=CS%ld\n", name, static_cast<long>(segment));
            previousSegment = segment;
            std::strcpy(previousName, name);
            // No property matches -1, so the next ordinary element writes its own *ELEMENT line
            // instead of continuing this block.
            previousProperty = -1;
            inMpc = false;
            WriteDataLine(id, e, count);
            AddToOutputSet(e.elemType, id);
            ++written;
            continue;
        }
        previousSegment = 0;
        // An element that ends here or as a contact pair writes nothing, so the MPC or element
        // block already open stays valid for the next one.
        if (!Abq_ElementName(&e, name, &count, id)) {
            if (e.elemType == ELEM_PLOT_ONLY || e.elemType == ELEM_PLOT_PLANAR) plotOnly.insert(id);
            else if (e.elemType != ELEM_CONTACT_PAIR)
                Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
            continue;
        }
        if (e.elemType == ELEM_CONTACT_PAIR) {
            IdList_Add(DBT_ID_BITS, ABQ_SET_CONTACT_ELEMS, id);
            continue;
        }
        if (e.elemType == ELEM_RIGID) {
            // The constraint lines interrupt the open *ELEMENT block, so it has to be started
            // again afterwards.
            previousProperty = -1;
            unnumbered.insert(id);
            if (count == RIGID_COUPLING) {
                WriteCoupling(e);
                inMpc = false;
            } else {
                // Consecutive MPC elements share one keyword; a coupling or an element block in
                // between ends it and the next MPC repeats it.
                if (!inMpc) OutFile_Printf("*MPC\n");
                inMpc = true;
                WriteMpc(e, name, count);
            }
            ++written;
            continue;
        }
        inMpc = false;
        int32_t orientation = 0;
        bool suffix = true;  // the set name carries the orientation number
        switch (e.elemType) {
        case ELEM_BAR:
        case ELEM_BEAM: orientation = Abq_BeamOrientation(id, &e); break;
        case ELEM_TUBE: orientation = Abq_PipeOrientation(&e); break;
        case ELEM_CURVED_TUBE: orientation = Abq_ElbowOrientation(id, &e); break;
        case ELEM_DOF_SPRING: orientation = Abq_SpringOrientation(e.node[0], e.property); break;
        case ELEM_MEMBRANE:
        case ELEM_MEMBRANE_PARABOLIC:
        case ELEM_PLATE:
        case ELEM_PLATE_PARABOLIC:
        case ELEM_PLANE_STRAIN:
        case ELEM_PLANE_STRAIN_PARABOLIC:
        case ELEM_LAMINATE:
        case ELEM_LAMINATE_PARABOLIC:
        case ELEM_AXISYMMETRIC:
        case ELEM_AXISYMMETRIC_PARABOLIC:
            // The material angle or the laminate's own axes take precedence; the first offset is
            // looked at only without them, and values up to 1e-8 count as zero.
            if (e.materialAngleSet || Abq_LaminateNeedsOwnAxes(&e, id))
                orientation = Abq_PlanarOrientation(&e, id, false);
            else if (std::fabs(e.offsetA[0]) > 1e-8) orientation = Abq_PlanarOrientation(&e, id, true);
            break;
        default: suffix = false; break;
        }
        // These types use the plain property set when they need no orientation, and the property
        // is noted in a set of its own. Bars, beams and tubes keep the suffix even for orientation
        // 0.
        if ((e.elemType == ELEM_DOF_SPRING || IsPlanarType(e.elemType)) && orientation == 0) {
            suffix = false;
            IdList_Add(DBT_ID_BITS, ABQ_SET_NO_ORIENT_PROPS, e.property);
        }
        // Elements come by ID, not by property, so the same set may be opened several times; each
        // block with the same ELSET name adds to it.
        if (std::strcmp(name, previousName) != 0 || e.property != previousProperty ||
            orientation != previousOrientation) {
            if (suffix)
                OutFile_Printf("*ELEMENT, TYPE=%s, ELSET=P%s_%s\n", name, Abq_EntityName(DBT_PROPERTY, e.property, 0),
                               Abq_EntityName(0, orientation, 1));
            else OutFile_Printf("*ELEMENT, TYPE=%s, ELSET=P%s\n", name, Abq_EntityName(DBT_PROPERTY, e.property, 0));
            std::strcpy(previousName, name);
            previousProperty = e.property;
            previousOrientation = orientation;
        }
        if (e.elemType == ELEM_BAR || e.elemType == ELEM_BEAM) {
            int32_t code[2] = {0, 0};
            // For bars and beams these flags hold the releases at the two ends, whereas on rigid
            // elements they hold the dependent degrees of freedom.
            const uint8_t* ends[2] = {e.releaseA, e.releaseB};
            bool translation = false;
            for (int32_t s = 0; s < 2; ++s) {
                translation = translation || ends[s][0] || ends[s][1] || ends[s][2];
                // Packs the three rotations into one number: releases of the second and third give
                // 2 + 4 = 6. Released translations have no place in it and are reported instead,
                // while the element is still written.
                code[s] = (ends[s][3] ? 1 : 0) + (ends[s][4] ? 2 : 0) + (ends[s][5] ? 4 : 0);
            }
            if (translation) Msg_Print(MSGF_ERROR, MSG_BAD_RELEASES, static_cast<long>(id));
            if (code[0] != 0 || code[1] != 0) {
                // The record is borrowed as a pair: entry holds the code of the first end and
                // present that of the second, filed under the element ID. Elements without a
                // released rotation get no record.
                IdOrderRecord r{};
                r.entry = code[0];
                r.present = code[1];
                int32_t key = id;
                Db_Write(key, &r, ABQ_ORDER_RELEASES);
            }
        }
        if (e.elemType == ELEM_PLATE || e.elemType == ELEM_PLATE_PARABOLIC) IdList_Add(DBT_ID_BITS, ABQ_SET_PLATES, id);
        if (e.elemType == ELEM_MASS && std::strcmp(name, "MASS") == 0) Abq_NoteMassElement(e);
        WriteDataLine(id, e, count);
        AddToOutputSet(e.elemType, id);
        ++written;
    }
    // Comes after the walk because the mass elements noted there must be complete.
    Abq_WriteMassInertiaElements();
    WriteNormals();
    if (written > 0)
        Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(written), Shell_EntityTypeName(DBT_ELEMENT));
    Deck_NameElementsSkipped(plotOnly, "the deck has no element for them outside a rigid body");
    Deck_NameElementsWrittenAs(unnumbered, "*KINEMATIC COUPLING or *MPC lines without element numbers: read back they "
                                           "are numbered after the deck's elements");
}

// Sets the planar or axisymmetric option that the name tables read for rods, beams and tubes, so
// it must run before Abq_WriteElements. The first matching element decides and ends the scan; with
// none, both options stay as they were.
void Abq_ScanElementKinds()
{
    // A walk over the element pages that reads only each record's type: the writer reads every
    // element in full once more right after, and a model larger than the cache loads its pages anew.
    auto visit = [](void* context, int32_t, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                    int32_t recordSize) -> bool {
        AbqWriteOptions* o = static_cast<AbqWriteOptions*>(context);
        for (int32_t s = 0; s < slots; ++s) {
            if (!Db_SlotInUse(useBits, s)) continue;
            int32_t elemType;
            // The page is raw bytes, so the type is copied out rather than read through a cast
            // pointer. The widening to size_t keeps the offset from being computed in 32 bits.
            std::memcpy(&elemType, records + static_cast<size_t>(s) * recordSize + offsetof(ElementRecord, elemType),
                        sizeof elemType);
            if (elemType == ELEM_PLANE_STRAIN || elemType == ELEM_PLANE_STRAIN_PARABOLIC) {
                o->planarModel = 1;
                return false;
            }
            if (elemType == ELEM_AXISYMMETRIC || elemType == ELEM_AXISYMMETRIC_PARABOLIC) {
                o->axisymmetricModel = 1;
                return false;
            }
        }
        return true;
    };
    Db_VisitPages(DBT_ELEMENT, SET_MAIN, visit, ActiveWriterOptions);
}
