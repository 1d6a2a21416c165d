// The element groups of the ADINA input file: one EGROUP per property and element type (re-entered
// when elements alternate), the ENODES line of every element numbered within its group, and for the
// elements written since the last group change their EDATA entries, material axes and element
// pressures. The group table and the element map live in memory for the write.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/properties/prop_store.h"
#include "interfaces/adina/adina_messages.h"
#include "interfaces/adina/adina_writer.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_numbers.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"

namespace {

// Walks the elements in the order Db_Ids gives them, opening or re-entering a group whenever the
// property or element type changes, and writes each node line at once. Element numbers and IDs
// collect in a block, and just before the group changes, and once after the last element, that
// block is turned into the entries that must follow the node lines. The current group, the last
// property and type, and the highest node number are shared through AdinaActiveWriter. Helper
// nodes made here are numbered above highestNode, so Adina_WriteNodes has to run first. The group
// table outlives the blocks, which lets a re-entered group carry on its numbering.
struct AdinaGroup {
    int32_t property;
    int32_t elemType;
    // Elements numbered so far in the group. It is kept when the group is left, so a group with 3
    // elements that is re-entered goes on with number 4.
    int32_t count;
    // Number of the last material axes written for the group. It also runs on when the group is
    // re-entered.
    int32_t axes;
};

// The block holds elements of one property and one element type, because a change of either
// flushes it. AdinaWriteGroupData relies on that when it writes a single EDATA heading for the
// whole block.
struct AdinaElementsModule {
    std::vector<AdinaGroup> groups;               // group g at index g - 1
    std::vector<std::pair<long, int32_t>> block;  // element number in its group, element ID
};
AdinaElementsModule g_adinaElements;

// The planar kinds whose node line has four nodes. The parabolic kinds below have eight, and the
// two tests together pick the heading, the node line and the EDATA entry.
bool AdinaIsPlanar(int32_t t)
{
    return t == ELEM_PLATE || t == ELEM_PLANE_STRAIN || t == ELEM_LAMINATE || t == ELEM_AXISYMMETRIC;
}

bool AdinaIsPlanarParabolic(int32_t t)
{
    return t == ELEM_PLATE_PARABOLIC || t == ELEM_PLANE_STRAIN_PARABOLIC || t == ELEM_LAMINATE_PARABOLIC ||
           t == ELEM_AXISYMMETRIC_PARABOLIC;
}

// Whether an element group holds the element: the kinds with a group card, solids but pyramids.
bool AdinaKindWritten(const ElementRecord& e)
{
    const int32_t t = e.elemType;
    // The node orders in AdinaWriteEnodes cover tetrahedra, wedges and bricks. A pyramid let
    // through here would be written in the order of a brick.
    if (t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC) return e.topology != TOPO_PYRAMID;
    return t == ELEM_ROD || t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_TUBE || t == ELEM_DOF_SPRING ||
           AdinaIsPlanar(t) || AdinaIsPlanarParabolic(t);
}

// Written both when a group is opened and when it is re-entered. The columns named here must match
// what AdinaWriteEnodes prints for the same type, for example the auxiliary node of a tube before
// its two end nodes. A type not listed gets no heading.
void AdinaEnodesHeader(int32_t t)
{
    if (t == ELEM_ROD || t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_DOF_SPRING) OutFile_Printf("ENODES\n");
    else if (t == ELEM_TUBE) OutFile_Printf("ENODES\nENTRIES EL AUX N1 N2\n");
    else if (AdinaIsPlanar(t)) OutFile_Printf("ENODES\nENTRIES EL N1 N2 N3 N4\n");
    else if (AdinaIsPlanarParabolic(t) || t == ELEM_SOLID)
        OutFile_Printf("ENODES\nENTRIES EL N1 N2 N3 N4 N5 N6 N7 N8\n");
    else if (t == ELEM_SOLID_PARABOLIC)
        OutFile_Printf("ENODES\nENTRIES EL N1 N2 N3 N4 N5 N6 N7 N8 N9 N10 N11,\nN12 N13 N14 N15 N16 N17 N18 N19 N20\n");
}

void AdinaLaminateCards(const PropertyRecord& p, long group, bool parabolic, int32_t propertyId)
{
    const int32_t plies = Prop_PlyCount(p);
    const double total = Prop_LaminateThickness(p);
    // Zero, infinity and NaN are all reported: NaN passes the comparison with 0 but fails
    // isfinite. The cards are still written afterwards.
    if (!(total != 0.0) || !std::isfinite(total))
        Msg_Print(MSGF_ERROR, ADINA_MSG_ZERO_PLIES, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(propertyId));
    OutFile_Printf("EGROUP N = %ld SHELL NOLAYERS = %i STRESSREFERENCE = 1\n", group, plies);
    if (parabolic) OutFile_Printf("THICKNESS N = 1 THICK1 = %s\n", Adina_Real(total));
    OutFile_Printf("STRESSTABLE 1 21 26 27\n");
    if (!parabolic) OutFile_Printf("THICKNESS N = 1 THICK1 = %s\n", Adina_Real(total));
    // Layers are numbered from 1: a ply 0 is layer 1 and the others move up.
    const int32_t shift = Prop_PlyShift(p);
    // Ply slots may be unused, so the whole range is tried and the empty ones are passed over.
    for (int32_t i = 0; i <= PROP_LAST_PLY; ++i) {
        PropPly ply;
        if (!Prop_Ply(p, i, &ply)) continue;
        // Plies all of thickness 0 have no share of a total: written as 0 (reported above).
        const double share = total != 0.0 && std::isfinite(total) ? 100.0 * ply.thickness / total : 0.0;
        // PTHICK is a percentage of the total thickness: a ply of 0.25 in a laminate of 2.0 is
        // written as 12.5.
        OutFile_Printf("LAYER N = %i MATERIAL = %ld PTHICK = %s PHI = %s\n", i + shift,
                       static_cast<long>(ply.material), Adina_Real(share), Adina_Real(ply.angle));
    }
    AdinaEnodesHeader(parabolic ? ELEM_LAMINATE_PARABOLIC : ELEM_LAMINATE);
}

// The cards follow the type stored in the property, and each case ends with the ENODES heading so
// that element lines can come next. A property type without a case writes nothing.
void AdinaGroupCards(const PropertyRecord& p, long group, int32_t propertyId)
{
    const long mat = p.material;
    const double* v = p.value;
    const int32_t t = p.propType;
    switch (t) {
    case ELEM_ROD: OutFile_Printf("EGROUP N = %ld TRUSS MATERIAL = %ld\nENODES\n", group, mat); break;
    case ELEM_BAR:
    case ELEM_BEAM:
        OutFile_Printf("EGROUP N = %ld BEAM MATERIAL = %ld\n", group, mat);
        OutFile_Printf("SECTION N = 1 PROPERTIES RINERTIA = %s SINERTIA = %s,\n", Adina_Real(v[4]), Adina_Real(v[1]));
        // SAREA and TAREA are factors times the area: with v[0] = 200 and v[5] = 0.5, SAREA is
        // 100. Four Adina_Real results are used in this one call, so their texts must stay valid
        // side by side.
        OutFile_Printf("TINERTIA = %s AREA = %s SAREA = %s TAREA = %s\n", Adina_Real(v[2]), Adina_Real(v[0]),
                       Adina_Real(v[5] * v[0]), Adina_Real(v[6] * v[0]));
        OutFile_Printf("ENODES\n");
        break;
    case ELEM_TUBE:
        OutFile_Printf("EGROUP N = %ld PIPE MATERIAL = %ld\n", group, mat);
        // The wall thickness is half the difference of the two stored values: 10 and 8 give a
        // thickness of 1.
        OutFile_Printf("SECTION N = 1 DIAMETER = %s THICKNESS = %s\n", Adina_Real(v[0]), Adina_Real((v[0] - v[1]) / 2));
        AdinaEnodesHeader(ELEM_TUBE);
        break;
    case ELEM_DOF_SPRING:
        OutFile_Printf("EGROUP N = %ld SPRING \n", group);
        OutFile_Printf("PROPERTYSET N = 1 K = %s C = %s\n", Adina_Real(v[0]), Adina_Real(v[1]));
        OutFile_Printf("ENODES\n");
        break;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        OutFile_Printf("EGROUP N = %ld SHELL MATERIAL = %ld STRESSREFERENCE = 1\n", group, mat);
        OutFile_Printf("THICKNESS N = 1 THICK1 = %s\n", Adina_Real(v[0]));
        OutFile_Printf("STRESSTABLE 1 21 26 27\n");
        AdinaEnodesHeader(t);
        break;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: {
        const bool strain = t == ELEM_PLANE_STRAIN || t == ELEM_PLANE_STRAIN_PARABOLIC;
        OutFile_Printf("EGROUP N = %ld TWODSOLID SUBTYPE = %s MATERIAL = %ld\n", group,
                       strain ? "STRAIN" : "AXISYMMETRIC", mat);
        OutFile_Printf("STRESSTABLE 1 9\n");
        AdinaEnodesHeader(t);
        break;
    }
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: AdinaLaminateCards(p, group, t == ELEM_LAMINATE_PARABOLIC, propertyId); break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        OutFile_Printf("EGROUP N = %ld THREEDSOLID MATERIAL = %ld\n", group, mat);
        OutFile_Printf("STRESSTABLE 1 21\n");
        AdinaEnodesHeader(t);
        break;
    default: break;
    }
}

// Starts a new group of the property and element type, or re-enters an existing one; false when
// the property is missing (the element is then reported and left out).
bool AdinaStartGroup(int32_t propertyId, int32_t elemType)
{
    AdinaWriterState* s = AdinaActiveWriter;
    PropertyRecord p;
    if (!Db_Read(propertyId, &p)) return false;
    // A linear search is enough to find an earlier group, and the index plus 1 is the number in
    // the deck. Property and element type both have to match, so one property used by two element
    // types gets two groups.
    auto& groups = g_adinaElements.groups;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].property != propertyId || groups[g].elemType != elemType) continue;
        s->previousGroup = s->currentGroup;
        s->currentGroup = static_cast<int32_t>(g) + 1;
        s->lastProperty = propertyId;
        s->lastElementType = elemType;
        // Re-entry names the group without its section or thickness cards, which were written when
        // it was opened. The ENODES heading is needed again because other blocks were written
        // since.
        OutFile_Printf("EGROUP %ld\n", static_cast<long>(g) + 1);
        AdinaEnodesHeader(elemType);
        return true;
    }
    // The group is appended before its number is taken, so the new size is that number: the first
    // group is 1.
    groups.push_back({propertyId, elemType, 0, 0});
    s->groupCount = static_cast<int32_t>(groups.size());
    s->previousGroup = s->currentGroup;
    s->currentGroup = s->groupCount;
    s->lastElementType = elemType;
    s->lastProperty = propertyId;
    OutFile_Printf("* TARKO Property %ld\n", static_cast<long>(propertyId));
    AdinaGroupCards(p, s->groupCount, propertyId);
    return true;
}

// Translates a face number counted from 1 into the code for the LOADS ELEMENT line, with a table
// for each shape. Face 2 of a tetrahedron gives 2 and face 6 of a brick gives 1. A face outside
// the shape's range gives 0, and a topology without a table gives -3.
int32_t AdinaFaceCode(int32_t topology, int32_t face)
{
    static const int32_t TETRA[4] = {-3, 2, -1, -2}, WEDGE[5] = {-3, 3, 2, -1, -2}, BRICK[6] = {-3, 3, 2, -1, -2, 1};
    if (topology == TOPO_TETRA4 || topology == TOPO_TETRA10) return face >= 1 && face <= 4 ? TETRA[face - 1] : 0;
    if (topology == TOPO_WEDGE6 || topology == TOPO_WEDGE15) return face >= 1 && face <= 5 ? WEDGE[face - 1] : 0;
    if (topology == TOPO_BRICK8 || topology == TOPO_BRICK20) return face >= 1 && face <= 6 ? BRICK[face - 1] : 0;
    return -3;
}

// An element of the block with copies of its property and material, so the passes over the block
// below need not read the database again.
struct AdinaBlockEntry {
    long n;
    int32_t id;
    ElementRecord e;
    PropertyRecord p;
    MaterialRecord m;
};

// Writes what belongs to the collected block: EDATA entries, then material axes, then pressures.
// It uses currentGroup to find the axes counter, so it has to be called before AdinaStartGroup
// moves to the next group and after at least one group exists.
void AdinaWriteGroupData()
{
    AdinaWriterState* s = AdinaActiveWriter;
    std::vector<AdinaBlockEntry> entries;
    for (auto& [n, id] : g_adinaElements.block) {
        AdinaBlockEntry b{n, id, {}, {}, {}};
        // Each read supplies the ID for the next one, so the order matters. An element lacking its
        // record, property or material is left out of everything written below.
        if (!Db_Read(id, &b.e) || !Db_Read(b.e.property, &b.p) || !Db_Read(b.p.material, &b.m)) continue;
        entries.push_back(b);
    }
    // The first pass writes EDATA and just notes which kinds of axes are needed. The axes blocks
    // come later, since writing them in between would break up the list of EDATA entries.
    bool angleAxes = false, elementAxes = false, systemAxes = false;
    bool firstEdata = true;
    for (const AdinaBlockEntry& b : entries) {
        const int32_t t = b.e.elemType;
        const bool planar = AdinaIsPlanar(t) || AdinaIsPlanarParabolic(t);
        const bool solid = t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC;
        const bool aniso = b.m.matlType != MATL_ISOTROPIC;
        const char* entriesLine = nullptr;
        char entry[96] = "";
        // Chooses the column heading and the entry by element type. Rods and the remaining planar
        // kinds carry a value of the property, while the others refer to set number 1, the one
        // number AdinaGroupCards gives to a section, property set or thickness.
        if (t == ELEM_ROD) {
            entriesLine = "ENTRIES EL AREA\n";
            std::snprintf(entry, sizeof entry, "%ld %s\n", b.n, Adina_Real(b.p.value[0]));
        } else if (t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_TUBE) {
            entriesLine = "ENTRIES EL SECTION\n";
            std::snprintf(entry, sizeof entry, "%ld 1\n", b.n);
        } else if (t == ELEM_DOF_SPRING) {
            entriesLine = "ENTRIES EL PROPERTYSET\n";
            std::snprintf(entry, sizeof entry, "%ld 1\n", b.n);
        } else if (t == ELEM_PLATE || t == ELEM_PLATE_PARABOLIC) {
            entriesLine = "ENTRIES EL NTH TABLE\n";
            std::snprintf(entry, sizeof entry, "%ld 1 1\n", b.n);
        } else if (t == ELEM_LAMINATE || t == ELEM_LAMINATE_PARABOLIC) {
            entriesLine = "ENTRIES EL NTH\n";
            std::snprintf(entry, sizeof entry, "%ld 1 1\n", b.n);
        } else if (planar) {
            entriesLine = "ENTRIES EL THICK TABLE\n";
            std::snprintf(entry, sizeof entry, "%ld %s 1\n", b.n, Adina_Real(b.p.value[0]));
        } else if (solid) {
            entriesLine = "ENTRIES EL TABLE\n";
            std::snprintf(entry, sizeof entry, "%ld 1\n", b.n);
        }
        if (entriesLine != nullptr) {
            // The heading is printed for the first entry alone. That is enough because a block has
            // one element type and therefore one set of columns.
            if (firstEdata) OutFile_Printf("EDATA\n%s", entriesLine);
            firstEdata = false;
            OutFile_Printf("%s", entry);
        }
        // Isotropic materials have no direction, and an angle that is unset or 0 gets no axes
        // either. The loop that writes the axes repeats these conditions, so both places must
        // change together.
        if (planar && aniso && b.e.materialAngleSet && b.e.orient[0] != 0.0) angleAxes = true;
        if (solid && aniso && b.p.optionA != 0) elementAxes = true;
        if (solid && aniso && b.p.csys > 0) systemAxes = true;
    }
    AdinaGroup& group = g_adinaElements.groups[s->currentGroup - 1];
    if (angleAxes)
        for (const AdinaBlockEntry& b : entries) {
            const int32_t t = b.e.elemType;
            if (!(AdinaIsPlanar(t) || AdinaIsPlanarParabolic(t)) || b.m.matlType == MATL_ISOTROPIC ||
                !b.e.materialAngleSet || b.e.orient[0] == 0.0)
                continue;
            // These axes are given by the element's first two nodes and the material angle. Every
            // such element gets axes of its own, and the line below it assigns them to the
            // element.
            OutFile_Printf("AXES-ORTHOTROPIC %ld %ld %ld %s\n", static_cast<long>(++group.axes),
                           static_cast<long>(b.e.node[0]), static_cast<long>(b.e.node[1]), Adina_Real(b.e.orient[0]));
            OutFile_Printf("%ld\n", b.n);
        }
    // The loop does not ask for solids again: the flag is set by solids alone and a block holds a
    // single element type.
    if (elementAxes)
        for (const AdinaBlockEntry& b : entries) {
            const long a = ++group.axes;
            if (b.m.matlType == MATL_ISOTROPIC || b.p.optionA == 0) continue;
            OutFile_Printf("AXES-ORTHOTROPIC %ld %ld %ld %ld\n", a, static_cast<long>(b.e.node[0]),
                           static_cast<long>(b.e.node[1]), static_cast<long>(b.e.node[3]));
            OutFile_Printf("%ld\n", b.n);
        }
    if (systemAxes) {
        bool firstSystem = true;
        for (const AdinaBlockEntry& b : entries) {
            CsysRecord c;
            if (b.p.csys <= 0 || !Db_Read(b.p.csys, &c)) continue;
            // The axes are written once per block, as all its elements share one property and
            // hence one system. The elements that use them are then listed one to a line.
            if (firstSystem) {
                firstSystem = false;
                // An origin and two more points, in the system's own coordinates, define the axes.
                // A cylindrical system uses (0, 0, 1) and (1, 0, 0), so its own axis comes first
                // and the radial direction at angle 0 second. A spherical one uses (1, 90, 0) and
                // (1, 90, 90).
                double pts[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
                if (c.kind == CSYS_CYL) pts[1][0] = 0, pts[1][2] = 1, pts[2][0] = 1, pts[2][1] = 0;
                if (c.kind == CSYS_SPH) pts[1][0] = 1, pts[1][1] = 90, pts[2][0] = 1, pts[2][1] = 90, pts[2][2] = 90;
                long ids[3];
                for (int32_t k = 0; k < 3; ++k) {
                    double x = pts[k][0], y = pts[k][1], z = pts[k][2];
                    Csys_PointToGlobal(b.p.csys, &x, &y, &z);
                    // The axes refer to nodes, so the points become new nodes. Taking numbers
                    // above highestNode keeps them clear of the model's nodes and of earlier
                    // helper nodes, and they are written as fixed because no element gives them
                    // stiffness.
                    ids[k] = ++s->highestNode;
                    Adina_WriteCoordinate(true, true, static_cast<int32_t>(ids[k]), x, y, z);
                }
                OutFile_Printf("AXES-ORTHOTROPIC N = 1 %ld %ld %ld\n", ids[0], ids[1], ids[2]);
            }
            OutFile_Printf("%ld\n", b.n);
        }
    }
    if (s->pressureSet > 0) {
        bool firstLoad = true;
        for (int32_t lid : Db_Ids(DBT_LOAD, s->pressureSet)) {
            LoadRecord l;
            if (!Db_Read(lid, &l, s->pressureSet) || l.kind != LOAD_PRESSURE) continue;
            // A load is matched against the block, so just the loads on its elements are written
            // here and the others wait for their own block. An element with two pressure loads
            // gets two lines.
            for (const AdinaBlockEntry& b : entries) {
                if (b.id != l.entity) continue;
                const int32_t t = b.e.elemType;
                const bool shell =
                    t == ELEM_PLATE || t == ELEM_PLATE_PARABOLIC || t == ELEM_LAMINATE || t == ELEM_LAMINATE_PARABOLIC;
                const bool solid = t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC;
                if (!shell && !solid) continue;
                if (firstLoad) OutFile_Printf("LOADS ELEMENT\n");
                firstLoad = false;
                // The sign of the face code follows the pressure, with 0 counted as positive, and
                // the value itself is written with its sign unchanged.
                if (shell) OutFile_Printf("%ld %s %s\n", b.n, l.value[0] >= 0 ? "+3" : "-3", Adina_Real(l.value[0]));
                else
                    OutFile_Printf("%ld %d %s\n", b.n, AdinaFaceCode(b.e.topology, LoadRec_Face(l)),
                                   Adina_Real(l.value[0]));
            }
        }
    }
    // Without this the next group would write the entries of this block again under numbers that
    // mean other elements there.
    g_adinaElements.block.clear();
}

// Writes the node line under the ENODES heading that is open. The number n is the one within the
// group, while the node numbers are the database IDs. The element ID is needed for messages alone.
void AdinaWriteEnodes(long n, int32_t id, const ElementRecord& e)
{
    AdinaWriterState* s = AdinaActiveWriter;
    const int32_t* N = e.node;  // N[k - 1] is slot k
    auto L = [](int32_t v) { return static_cast<long>(v); };
    const int32_t t = e.elemType;
    if (t == ELEM_ROD) {
        OutFile_Printf("%ld  %ld  %ld\n", n, L(N[0]), L(N[1]));
    } else if (t == ELEM_BAR || t == ELEM_BEAM) {
        bool offset = false;
        for (int32_t k = 0; k < 3; ++k) offset = offset || e.offsetA[k] != 0.0 || e.offsetB[k] != 0.0;
        // Offsets have no place on the node line, so the beam is reported and then written without
        // them.
        if (offset) Msg_Print(MSGF_ERROR, MSG_SKIP_OFFSETS, static_cast<long>(id));
        long aux = e.orientNode;
        // With no orientation node, one is made at the first end plus the orientation vector: an
        // end at (1, 2, 3) with vector (0, 0, 1) gives a node at (1, 2, 4). If the end node cannot
        // be read, a default record stands in for it.
        if (aux == 0) {
            NodeRecord a;
            if (!Db_Read(N[0], &a)) a = NodeRecord{};
            aux = ++s->highestNode;
            Adina_WriteCoordinate(true, true, static_cast<int32_t>(aux), a.x + e.orient[0], a.y + e.orient[1],
                                  a.z + e.orient[2]);
        }
        // Tube lines written later use this node for their AUX column.
        s->lastBeamAuxNode = static_cast<int32_t>(aux);
        // Writing a helper node puts COORDINATES and BOUNDARIES blocks into the deck, so the
        // ENODES heading is opened again before the beam's own line.
        OutFile_Printf("ENODES\n");
        OutFile_Printf("%ld  %ld  %ld  %ld\n", n, aux, L(N[0]), L(N[1]));
    } else if (t == ELEM_TUBE) {
        OutFile_Printf("%ld  %ld  %ld  %ld\n", n, L(s->lastBeamAuxNode), L(N[0]), L(N[1]));
    } else if (t == ELEM_DOF_SPRING) {
        PropertyRecord p;
        if (!Db_Read(e.property, &p)) p = PropertyRecord{};
        OutFile_Printf("%ld %ld %i %ld %i\n", n, L(N[0]), p.optionC, L(N[1]), p.optionD);
    } else if (AdinaIsPlanar(t)) {
        OutFile_Printf("%ld %ld %ld %ld %ld\n", n, L(N[0]), L(N[1]), L(N[2]), L(N[3]));
    } else if (AdinaIsPlanarParabolic(t)) {
        OutFile_Printf("%ld %ld %ld %ld %ld %ld %ld %ld %ld\n", n, L(N[0]), L(N[1]), L(N[2]), L(N[3]), L(N[4]), L(N[5]),
                       L(N[6]), L(N[7]));
    } else if (t == ELEM_SOLID) {
        // Slots counted from 1, with the second four corners written first. Shapes with fewer
        // corners repeat nodes to fill eight places: a tetrahedron with nodes 11, 12, 13 in slots
        // 1 to 3 and 15 in slot 5 is written as 15 15 15 15 11 12 13 11.
        int32_t k[8] = {5, 6, 7, 8, 1, 2, 3, 4};
        if (e.topology == TOPO_TETRA4) {
            const int32_t tet[8] = {5, 5, 5, 5, 1, 2, 3, 1};
            std::copy(tet, tet + 8, k);
        } else if (e.topology == TOPO_WEDGE6) {
            const int32_t wedge[8] = {5, 6, 7, 5, 1, 2, 3, 1};
            std::copy(wedge, wedge + 8, k);
        }
        OutFile_Printf("%ld %ld %ld %ld %ld %ld %ld %ld %ld\n", n, L(N[k[0] - 1]), L(N[k[1] - 1]), L(N[k[2] - 1]),
                       L(N[k[3] - 1]), L(N[k[4] - 1]), L(N[k[5] - 1]), L(N[k[6] - 1]), L(N[k[7] - 1]));
    } else if (t == ELEM_SOLID_PARABOLIC) {
        // Eight corners, then the midside nodes of the first face, of the second face and of the
        // edges between them. Where an edge shrinks to a point, the corner itself stands for its
        // midside node: in the wedge, place 12 lies between two places that both hold slot 5, so
        // it is slot 5 too. Place 20 repeats slot 13 because the edges at places 17 and 20
        // coincide.
        static const int32_t TET[20] = {5, 5, 5, 5, 1, 2, 3, 1, 5, 5, 5, 5, 9, 10, 11, 1, 13, 14, 15, 13};
        static const int32_t WEDGE[20] = {5, 6, 7, 5, 1, 2, 3, 1, 17, 18, 19, 5, 9, 10, 11, 1, 13, 14, 15, 13};
        static const int32_t BRICK[20] = {5, 6, 7, 8, 1, 2, 3, 4, 17, 18, 19, 20, 9, 10, 11, 12, 13, 14, 15, 16};
        const int32_t* k = e.topology == TOPO_TETRA10 ? TET : e.topology == TOPO_WEDGE15 ? WEDGE : BRICK;
        long v[20];
        for (int32_t i = 0; i < 20; ++i) v[i] = N[k[i] - 1];
        // The line breaks after ten nodes, with a comma to continue it, as the heading for this
        // type does.
        OutFile_Printf("%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld,\n", n, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                       v[7], v[8], v[9]);
        OutFile_Printf("%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", v[10], v[11], v[12], v[13], v[14], v[15], v[16],
                       v[17], v[18], v[19]);
    }
}

}  // namespace

void Adina_WriteElements()
{
    AdinaWriterState* s = AdinaActiveWriter;
    // Starts from an empty table, which also drops anything left by a write that ended early.
    g_adinaElements = AdinaElementsModule{};
    s->currentGroup = 0;
    s->groupCount = 0;
    // With no property or type matching -1, the first element written opens a group.
    s->lastProperty = -1;
    s->lastElementType = -1;
    s->lastBeamAuxNode = 0;
    long count = 0;
    std::set<int32_t> skipped;           // kinds and shapes no element group holds
    std::map<int32_t, int32_t> numbers;  // element ID -> its number in its group
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        if (e.elemType == ELEM_MASS) continue;  // written as nodal masses
        if (!AdinaKindWritten(e)) {
            skipped.insert(id);
            continue;
        }
        // A change of either one ends the block. Elements that alternate between two properties
        // therefore switch groups at every change, without creating new ones.
        if (e.property != s->lastProperty || e.elemType != s->lastElementType) {
            if (!Db_RecordExists(DBT_PROPERTY, SET_MAIN, e.property)) {
                // No group can hold it; the Part would put it into the current group.
                Msg_Print(MSGF_ERROR, ADINA_MSG_NO_PROPERTY, static_cast<long>(id));
                // Leaving here keeps the current group open, so a following element of that group
                // continues it without a new heading.
                continue;
            }
            // Flushes the old group while currentGroup still points to it. Before the first group
            // there is nothing to flush and no valid index.
            if (!g_adinaElements.groups.empty()) AdinaWriteGroupData();
            AdinaStartGroup(e.property, e.elemType);
        }
        s->lastProperty = e.property;
        ++count;
        // Taken after AdinaStartGroup, because adding a group can move the table in memory and
        // leave an older reference dangling.
        AdinaGroup& group = g_adinaElements.groups[s->currentGroup - 1];
        const long n = ++group.count;
        s->elementNumber = static_cast<int32_t>(n);
        g_adinaElements.block.emplace_back(n, id);
        numbers[id] = static_cast<int32_t>(n);
        AdinaWriteEnodes(n, id, e);
        // After a failed write the rest is pointless: the last block and the closing messages are
        // dropped.
        if (OutFile_Error() != 0) return;
    }
    // No change of group follows the last element, so its block is flushed here. A count of 0
    // means that no group was opened.
    if (count != 0) AdinaWriteGroupData();
    g_adinaElements = AdinaElementsModule{};
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_ELEMENT));
    Deck_NameElementsSkipped(skipped, "no element group of the deck holds their kind and shape");
    Deck_NameBarsAsBeams();  // a beam group holds the bars
    // The deck numbers the elements of each group from 1: those of other numbers are named.
    Deck_NameTypeNumbersChanged(DBT_ELEMENT, numbers, "written in their groups (each numbered from 1) as");
}
