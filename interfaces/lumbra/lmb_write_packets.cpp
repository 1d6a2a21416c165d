// The packets of the Lumbra neutral file: header cards, the summary, nodes, elements, materials,
// properties, coordinate frames, loads, temperatures and constraints. Each packet is composed
// first and its card count taken from what was composed, so the header always matches.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/lumbra/lmb_messages.h"
#include "interfaces/lumbra/lumbra_reader.h"
#include "interfaces/lumbra/lumbra_writer.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/expansion/expand_loads.h"

namespace {

// Turns the records of the model database into packets, a header card with its data cards. A
// writer reads a record, lays its fields out as text in an LmbCards and passes that to
// LmbWritePacket, which sends header and cards to the output file. Lmb_ElementShape codes shape
// and configuration for elements and properties alike, so the two packets follow one rule. Loads
// and constraints on geometry are expanded in the database before a set is written and taken out
// again afterwards. The replaceable clock is the one piece of state kept between calls.
struct LmbWriterModule {
    time_t (*clock)() = nullptr;
};
// A null clock means the system time; LumbraWriter_Reset goes back to that state.
LmbWriterModule g_lmbWriter;

// One packet's data cards as composed text, one string a card.
struct LmbCards {
    // The list must not be empty when text is added or counted, since both use cards.back(), which
    // is undefined on an empty vector. Code that clears the list has to put an empty card back
    // first.
    std::vector<std::string> cards{std::string()};
    void Add(const char* text) { cards.back() += text; }
    void Real(double v)
    {
        // The text is copied at once, so each value may start the ring again: a packet holds more
        // values than one output statement may format.
        char buf[64];
        // Sixteen columns a value, so five values fill 80 columns.
        std::snprintf(buf, sizeof buf, "%16s", Txt_FormatExpFirst(v, 16, 9, true));
        Add(buf);
    }
    // %8ld pads but does not cut, so a number of nine characters or more would push the later
    // fields of its card to the right.
    void Int(long v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%8ld", v);
        Add(buf);
    }
    // Starts the next card. Two breaks in a row leave a blank card between them, which is counted
    // and written; just a blank last card is dropped.
    void Break() { cards.emplace_back(); }
    // Reals five to a card, starting a new card first unless the current one is empty.
    void Reals(const double* v, int32_t count)
    {
        if (!cards.back().empty()) Break();
        for (int32_t k = 0; k < count; ++k) {
            // The break comes before a value and not after the fifth, so five values leave no
            // blank card behind; six give cards of five and one.
            if (k > 0 && k % 5 == 0) Break();
            Real(v[k]);
        }
    }
    // A last card without text is not counted, so a caller may break before it knows whether more
    // follows: a card of flags, a break and no values count as one card.
    long Count() const
    {
        long n = static_cast<long>(cards.size());
        if (cards.back().empty()) --n;
        return n;
    }
};

// Writes the header and then exactly kc cards. Cards are cut at LMB_CARD_COLUMNS but not padded.
// What iv and n1 to n5 hold depends on the packet: an element passes its shape in iv, a load its
// set, and a property uses n4 for its number of values.
void LmbWritePacket(int32_t type, long id, long iv, const LmbCards& c, long n1 = 0, long n2 = 0, long n3 = 0,
                    long n4 = 0, long n5 = 0)
{
    const long kc = c.Count();
    Lmb_WritePacketHeader(type, id, iv, kc, n1, n2, n3, n4, n5);
    for (long k = 0; k < kc; ++k) {
        std::string card = c.cards[static_cast<size_t>(k)];
        if (card.size() > static_cast<size_t>(LMB_CARD_COLUMNS)) card.resize(LMB_CARD_COLUMNS);
        card += '\n';
        OutFile_Write(card.data(), card.size());
    }
}

// On false xyz is left untouched, so the caller must have set it beforehand or must not use it.
bool LmbReadNode(int32_t id, double xyz[3])
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    xyz[0] = n.x;
    xyz[1] = n.y;
    xyz[2] = n.z;
    return true;
}

// Relies on the numbering of the element types: between the two bounds a parabolic type has the
// even code one above its linear type. Types outside the range come back as they are.
int32_t LmbLinearType(int32_t type)
{
    if (type >= ELEM_SHEAR && type <= ELEM_SOLID_PARABOLIC && type % 2 == 0) return type - 1;
    return type;
}

// The released DOFs (1 to 6) of one end as the digits of one number.
long LmbPinFlags(const uint8_t release[6])
{
    // Each released DOF shifts the digits left: releases 1, 5 and 6 give 1, then 15, then 156. No
    // release gives 0.
    long v = 0;
    for (int32_t k = 0; k < 6; ++k)
        if (release[k] != 0) v = v * 10 + (k + 1);
    return v;
}

// Node slots (from 0) written for each solid topology.
void LmbSolidSlots(int32_t topology, std::vector<int32_t>* slots)
{
    // The slots have gaps: a tetra's fourth corner is in slot 4 and a wedge passes over slot 3, so
    // taking the first n slots would pick the wrong nodes. The table lengths must equal the node
    // counts Lmb_ElementShape gives for the same topologies, because those counts go into the
    // element packet.
    static const int32_t TETRA4[] = {0, 1, 2, 4};
    static const int32_t WEDGE6[] = {0, 1, 2, 4, 5, 6};
    static const int32_t TETRA10[] = {0, 1, 2, 4, 8, 9, 10, 12, 13, 14};
    static const int32_t WEDGE15[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18};
    const int32_t* s = nullptr;
    size_t n = 0;
    switch (topology) {
    case TOPO_TETRA4:
        s = TETRA4;
        n = 4;
        break;
    case TOPO_WEDGE6:
        s = WEDGE6;
        n = 6;
        break;
    case TOPO_TETRA10:
        s = TETRA10;
        n = 10;
        break;
    case TOPO_WEDGE15:
        s = WEDGE15;
        n = 15;
        break;
    case TOPO_BRICK20:
        for (int32_t k = 0; k < 20; ++k) slots->push_back(k);
        return;
    default:
        // An unlisted topology is written as an eight-node brick, which agrees with the default in
        // Lmb_ElementShape. This case and the one above append, so slots must come in empty.
        for (int32_t k = 0; k < 8; ++k) slots->push_back(k);
        return;
    }
    slots->assign(s, s + n);
}

// Nodes ten to a card (the reader takes them so), starting on a new card.
void LmbNodeCards(LmbCards* c, const std::vector<int32_t>& nodes)
{
    c->Break();
    for (size_t k = 0; k < nodes.size(); ++k) {
        // Twenty nodes make two full cards. The test on k > 0 avoids a blank card before the first
        // node.
        if (k > 0 && k % LMB_NODES_PER_CARD == 0) c->Break();
        c->Int(nodes[k]);
    }
}

// Whether an element of this type has a packet (laminated plates, springs and rigid elements have none).
bool LmbTypeWritten(int32_t type)
{
    // Lmb_WriteLoads asks the same question before it writes a pressure or distributed load, so a
    // type added here also has its loads passed on to the load writers.
    return type == ELEM_ROD || type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_DOF_SPRING ||
           (type >= ELEM_SHEAR && type <= ELEM_PLANE_STRAIN_PARABOLIC) || type == ELEM_AXISYMMETRIC ||
           type == ELEM_AXISYMMETRIC_PARABOLIC || type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC ||
           type == ELEM_MASS;
}

// Returns false, with nothing written, for a type that has no packet. Otherwise the first card
// holds four integers and three reals, 4 x 8 + 3 x 16 = 80 columns, and the nodes start on the
// second.
bool LmbWriteElement(int32_t id, const ElementRecord& e)
{
    const int32_t type = e.elemType;
    const LmbShape s = Lmb_ElementShape(type, e.topology, e.property);
    PropertyRecord p{};
    const bool hasProperty = e.property > 0 && Db_Read(e.property, &p);
    LmbCards c;
    long n1 = 0;
    const bool line = type == ELEM_ROD || type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_DOF_SPRING;
    const bool solid = type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC;
    if (!LmbTypeWritten(type)) {
        Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
        return false;
    }
    // Axisymmetric and solid elements put their material, made negative, in the property field:
    // property 7 with material 3 gives -3. If the property cannot be read the field is 0.
    const bool byMaterial = type == ELEM_AXISYMMETRIC || type == ELEM_AXISYMMETRIC_PARABOLIC || solid;
    const long propertyField = byMaterial ? -static_cast<long>(hasProperty ? p.material : 0) : e.property;
    c.Int(s.nodeCount);
    c.Int(s.configuration);
    c.Int(propertyField);
    c.Int(0);
    if (line) {
        // The point is the orientation node, or the first node plus the orientation vector, moved
        // by the offset of end A. A first node at (1, 0, 0), an offset of (0, 0, 0.5) and a vector
        // of (0, 1, 0) give (1, 1, 0.5). An orientation node that cannot be read falls back to the
        // vector, and with neither node readable the point stays at zero.
        double point[3] = {0, 0, 0};
        const bool oriented = type == ELEM_BAR || type == ELEM_BEAM;
        if (oriented) {
            double base[3];
            if (e.orientNode > 0 && LmbReadNode(e.orientNode, base)) {
                for (int32_t k = 0; k < 3; ++k) point[k] = base[k] + e.offsetA[k];
            } else if (LmbReadNode(e.node[0], base)) {
                for (int32_t k = 0; k < 3; ++k) point[k] = base[k] + e.offsetA[k] + e.orient[k];
            }
        }
        for (double v : point) c.Real(v);
        c.Break();
        c.Int(e.node[0]);
        c.Int(e.node[1]);
        if (oriented) {
            c.Int(LmbPinFlags(e.releaseA));
            c.Int(LmbPinFlags(e.releaseB));
            // Offsets are written as end positions, node plus offset, for both ends even when just
            // one is offset. This needs both nodes; if either cannot be read, no positions are
            // written and n1 stays 0.
            bool offsets = false;
            for (int32_t k = 0; k < 3; ++k) offsets = offsets || e.offsetA[k] != 0.0 || e.offsetB[k] != 0.0;
            double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            if (offsets && LmbReadNode(e.node[0], a) && LmbReadNode(e.node[1], b)) {
                // The header carries the number of extra values, 6, which take one card of five
                // and one of a single value.
                n1 = 6;
                double v[6];
                for (int32_t k = 0; k < 3; ++k) {
                    v[k] = a[k] + e.offsetA[k];
                    v[3 + k] = b[k] + e.offsetB[k];
                }
                c.Reals(v, 6);
            }
        }
    } else if (type == ELEM_MASS) {
        // A mass has no orientation, so its point is zero. Lmb_ElementShape gives it two nodes,
        // and both slots are written even if the second holds 0.
        for (int32_t k = 0; k < 3; ++k) c.Real(0.0);
        c.Break();
        c.Int(e.node[0]);
        c.Int(e.node[1]);
    } else {
        for (int32_t k = 0; k < 3; ++k) c.Real(0.0);
        std::vector<int32_t> nodes;
        // Empty slots of a planar element are dropped, which closes any gap in its node list. A
        // solid goes by the slot table instead, and a zero there keeps its place so that later
        // nodes do not shift.
        if (!solid) {
            for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
                if (e.node[k] != 0) nodes.push_back(e.node[k]);
        } else {
            std::vector<int32_t> slots;
            LmbSolidSlots(e.topology, &slots);
            for (int32_t slot : slots) nodes.push_back(e.node[slot]);
        }
        LmbNodeCards(&c, nodes);
    }
    LmbWritePacket(LMB_PACKET_ELEMENT, id, s.shape, c, n1);
    return true;
}

// The number goes into the material packet's header and also into its eighth value. Types not
// listed are class 1.
int32_t LmbMaterialClass(int32_t type)
{
    switch (type) {
    case MATL_ORTHO_2D:
    case MATL_ORTHO_3D: return 3;
    case MATL_ANISO_2D: return 2;
    case MATL_ANISO_3D: return 7;
    default: return 1;
    }
}

bool LmbWriteProperty(int32_t id, const PropertyRecord& p)
{
    const double* v = p.value;
    const int32_t type = p.propType;
    // A property has no topology of its own, so a typical one is chosen to get its codes: a
    // four-node quad for the odd, linear types, an eight-node quad for the even ones and a brick
    // for solids. Line types keep TOPO_NONE, because their shape does not depend on it.
    int32_t topology = TOPO_NONE;
    if (type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC) topology = type % 2 == 1 ? TOPO_QUAD4 : TOPO_QUAD8;
    else if (type == ELEM_PLOT_PLANAR) topology = TOPO_QUAD4;
    else if (type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC || type > ELEM_PLOT_PLANAR) topology = TOPO_BRICK8;
    const LmbShape s = Lmb_ElementShape(type, topology, id);
    // The material ID travels in a value field, and those are written as reals.
    const double mid = static_cast<double>(p.material);
    std::vector<double> values;
    switch (LmbLinearType(type)) {
    case ELEM_ROD: values = {mid, v[0], v[4], v[5], v[7]}; break;
    case ELEM_BAR: {
        // Two of the values are written as ratios to v[0]: 1.6 over 2 gives 0.8. A v[0] of zero is
        // replaced by 1, so the division cannot give an infinity.
        const double a = v[0] != 0.0 ? v[0] : 1.0;
        values = {mid,   v[0],  v[1],  v[2],  v[4],  v[7],  0,        v[8],     v[9],
                  v[10], v[11], v[12], v[13], v[14], v[15], v[5] / a, v[6] / a, v[3]};
        break;
    }
    case ELEM_BEAM: {
        const double a = v[0] != 0.0 ? v[0] : 1.0;
        // A value is known by its place alone: 39 values on eight cards, with zeros holding the
        // places not filled. The 0 at index 15 is never printed, because the loop below writes a
        // text marker there; adding or removing a value before it would put the marker in the
        // wrong field.
        values = {mid,   v[0],  v[1], v[2], v[3], v[4], v[7], v[8], v[9], v[10], v[11],    v[12],    v[13],
                  v[14], v[15], 0,    1.0,  0,    0,    0,    0,    0,    0,     v[5] / a, v[6] / a, 0,
                  0,     0,     0,    0,    0,    0,    0,    0,    0,    v[16], v[17],    v[36],    v[37]};
        break;
    }
    case ELEM_DOF_SPRING: {
        values.assign(7, 0.0);
        const int32_t dof = p.optionC;
        // Index 0 stays 0 and the stiffness goes to the index of its DOF: DOF 3 gives 0, 0, 0,
        // v[0], 0, 0, 0. An optionC outside 1 to 6 leaves all seven at 0.
        if (dof >= 1 && dof <= 6) values[static_cast<size_t>(dof)] = v[0];
        // The spring packet holds stiffness alone: its damping is named, never dropped unsaid.
        if (v[1] != 0.0)
            Msg_Print(MSGF_ERROR, LMB_MSG_DAMPING_UNSUPPORTED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(id));
        break;
    }
    case ELEM_SHEAR: values = {mid, v[0], v[7], v[8], v[9]}; break;
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLANE_STRAIN: {
        const int32_t t = LmbLinearType(type);
        // One list serves four types. A bending plate has 0 in the membrane place, a membrane has
        // 0 in the bending place and plane strain has -1 there. A plate of material 3 has 3 in
        // both, unless v[11] is 0, which makes its bending place 0 too.
        const double membrane = t == ELEM_BENDING_PLATE ? 0 : mid;
        const double bending = t == ELEM_MEMBRANE ? 0 : t == ELEM_PLANE_STRAIN ? -1 : (v[11] != 0.0 ? mid : 0);
        const double stiffness = t == ELEM_BENDING_PLATE || t == ELEM_PLATE ? v[11] : 0;
        values = {mid, v[0], membrane, v[10], bending, stiffness, v[7], v[8], v[9]};
        break;
    }
    case ELEM_SOLID: values = {mid, 0, v[0]}; break;
    case ELEM_MASS:
        // The packet of a mass that differs by direction has no field for its mass along Z (P12)
        // nor its inertia about Z (P6): named, never dropped unsaid.
        if (s.configuration == 35 && (v[6] != 0.0 || v[12] != 0.0))
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          "Mass Property %ld: its mass along Z and its inertia about Z not written (the packet of a "
                          "mass that differs by direction has no field for them)",
                          static_cast<long>(id));
        if (s.configuration == 35)
            values = {0,     static_cast<double>(p.csys),
                      v[0],  v[1],
                      v[7],  v[2],
                      v[8],  v[14],
                      v[3],  v[9],
                      v[15], v[21],
                      v[4],  v[10],
                      v[16], v[22],
                      v[28], v[5],
                      v[11], v[17],
                      v[23], v[29],
                      v[35]};
        else values = {0, v[7], v[1], v[2], v[3], v[4], v[5], v[6], v[8], v[9], v[10]};
        break;
    // Other types get no packet.
    default: return false;
    }
    LmbCards c;
    c.cards.clear();
    c.cards.emplace_back();
    for (size_t k = 0; k < values.size(); ++k) {
        if (k > 0 && k % 5 == 0) c.Break();
        // The beam's end-release marker is text in a value field.
        if (LmbLinearType(type) == ELEM_BEAM && k == 15) c.Add("            YESA");
        else c.Real(values[k]);
    }
    // The length of the list differs by type, so the header gives the number of values besides the
    // number of cards: nine plate values, for example, take two cards.
    LmbWritePacket(LMB_PACKET_PROPERTY, id, p.material, c, s.shape, s.nodeCount, s.configuration,
                   static_cast<long>(values.size()));
    return true;
}

// A nodal load packet (type 7 or 8): the components in the load's system, in the first three
// places (force, displacement) or the last three (moment, rotation), one value per flag set. The
// record holds global components and flags those of its own system it sets. A force or moment acts
// along all three axes (one it does not set is a force of 0 there); an enforced motion flags only
// the components it sets, so that the others stay free rather than held at 0.
void LmbWriteNodalLoad(int32_t set, const LoadRecord& l)
{
    const bool rotational = l.kind == LOAD_MOMENT || l.kind == LOAD_ROTATION;
    const bool enforced = l.kind == LOAD_DISPLACEMENT || l.kind == LOAD_ROTATION;
    if (enforced && !LoadRec_AnyComponent(l)) return;  // it sets nothing
    double v[3];
    Deck_LoadVectorInSystem(l, l.csys, v);
    Vec_Normalize(&v[0], &v[1], &v[2], false);
    uint8_t flags[6] = {};
    // Rotational kinds use the last three places. A force gives 111000 and three values, a moment
    // 000111, and an enforced displacement that sets just its second component gives 010000 and
    // one value.
    for (int32_t k = 0; k < 3; ++k) flags[(rotational ? 3 : 0) + k] = !enforced || LoadRec_ComponentOn(l, k) ? 1 : 0;
    LmbCards c;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%8ld%i%i%i%i%i%i", static_cast<long>(l.csys), flags[0], flags[1], flags[2],
                  flags[3], flags[4], flags[5]);
    c.Add(buf);
    c.Break();
    // Values follow in the order of the flags with no place kept for a flag of 0, so this loop
    // must use the same offset of 3 as the one that set them.
    for (int32_t k = 0; k < 3; ++k)
        if (flags[(rotational ? 3 : 0) + k]) c.Real(v[k]);
    const int32_t type = l.kind == LOAD_FORCE || l.kind == LOAD_MOMENT ? LMB_PACKET_FORCE : LMB_PACKET_DISPLACEMENT;
    LmbWritePacket(type, l.entity, set, c);
}

// The flag string of a pressure on face of topology, or null when the table has none.
const char* LmbPressureFlags(int32_t topology, int32_t face)
{
    static const char* const TRIA[5] = {"11000100011100000 0", "11000100011100000 0", "01001000011000000 0",
                                        "01001000001100000 0", "01001000010100000 0"};
    static const char* const QUAD[6] = {"11000100011110000 0", "11000100011110000 0", "01001000011000000 0",
                                        "01001000001100000 0", "01001000000110000 0", "01001000010010000 0"};
    static const char* const TETRA[4] = {"11010000011100000 1", "11010000011010000 1", "11001000001110000 3",
                                         "11001000010110000 3"};
    static const char* const WEDGE[5] = {"11010000011100000 1", "11010000000011100 1", "11001000011011000 3",
                                         "11001000001101100 3", "11000100010110100 5"};
    static const char* const BRICK[6] = {"11010000011110000 1", "11010000000001111 1", "11001000011001100 3",
                                         "11000100001100110 5", "11001000000110011 3", "11000100010011001 5"};
    const char* const* table = nullptr;
    int32_t faces = 0;
    // A parabolic topology takes the strings of its linear form. Faces count from 1, and one
    // outside the table gives null, which the caller has to test before composing a card.
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
        table = TRIA;
        faces = 5;
        break;
    case TOPO_QUAD4:
    case TOPO_QUAD8:
        table = QUAD;
        faces = 6;
        break;
    case TOPO_TETRA4:
    case TOPO_TETRA10:
        table = TETRA;
        faces = 4;
        break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        table = WEDGE;
        faces = 5;
        break;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
        table = BRICK;
        faces = 6;
        break;
    default: return nullptr;
    }
    return face >= 1 && face <= faces ? table[face - 1] : nullptr;
}

// A load whose element cannot be read is left out. For the others the packet is a card of flags
// and a card with one value.
void LmbWritePressure(int32_t set, const LoadRecord& l)
{
    ElementRecord e;
    if (!Db_Read(l.entity, &e)) return;
    const int32_t face = LoadRec_Face(l);
    const char* flags = LmbPressureFlags(e.topology, face);
    if (flags == nullptr) {
        // A lone value card would be read as a flag string: the pressure is reported instead.
        Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face), Shell_EntityTypeName(DBT_ELEMENT),
                  static_cast<long>(l.entity));
        return;
    }
    double value = l.value[0];
    // One value has to stand for the whole face, so pressures given by corner are reported and
    // averaged: 10, 20 and 30 on a triangle give 20.
    if (l.option[0] != 0) {
        Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, static_cast<long>(l.entity));
        const int32_t corners = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6 || e.topology == TOPO_TETRA4 ||
                                        e.topology == TOPO_TETRA10
                                    ? 3
                                    : 4;
        value = 0;
        for (int32_t k = 0; k < corners; ++k) value += l.value[k];
        value /= corners;
    }
    const bool shell =
        e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8;
    // Faces 1 and 2 of a shell share one flag string, so the sign tells them apart: 5 on face 2 is
    // written as -5.
    if (shell && face == 2) value = -value;
    LmbCards c;
    c.Add(flags);
    c.Break();
    c.Real(value);
    LmbWritePacket(LMB_PACKET_DISTRIBUTED, l.entity, set, c);
}

void LmbWriteBeamLoad(int32_t set, const LoadRecord& l)
{
    static const char* const FLAGS[3] = {"00110000011000000 0", "00101000011000000 0", "00100100011000000 0"};
    const int32_t dir = LoadRec_DirCode(l);
    LmbCards c;
    // Codes 1 to 3 have a flag string apiece and need no turning, so just the values of the two
    // ends follow.
    if (dir >= 1 && dir <= 3) {
        c.Add(FLAGS[dir - 1]);
        c.Break();
        c.Real(l.value[0]);
        c.Real(l.value[1]);
    } else if (dir >= 4 && dir <= 6) {
        c.Add("00111100011000000 0");
        // Codes 4 to 6 are turned into the line element's own axes, so each end is first made a
        // full vector: code 5 with 10 and 20 starts as (0, 10, 0) and (0, 20, 0). After the turn
        // all three components may be non-zero, hence six values on two cards. If the turn fails,
        // nothing is written for this load.
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, la[3], lb[3];
        a[dir - 4] = l.value[0];
        b[dir - 4] = l.value[1];
        if (!Csys_LineElemToLocal(a, l.entity, la) || !Csys_LineElemToLocal(b, l.entity, lb)) return;
        const double v[6] = {la[0], la[1], la[2], lb[0], lb[1], lb[2]};
        c.Reals(v, 6);
    } else {
        return;
    }
    LmbWritePacket(LMB_PACKET_DISTRIBUTED, l.entity, set, c);
}

void LmbWriteTemperatures(int32_t set)
{
    // The two arrays run in parallel: types[k] is read from the database and written as
    // packets[k], so their order must match.
    const int32_t types[2] = {DBT_NODAL_TEMP, DBT_ELEM_TEMP};
    const int32_t packets[2] = {LMB_PACKET_NODAL_TEMP, LMB_PACKET_ELEMENT_TEMP};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t id : Db_Ids(types[k], set)) {
            TemperatureRecord t;
            if (!Db_ReadAs(types[k], id, &t, set)) continue;
            LmbCards c;
            c.Real(t.temperature);
            LmbWritePacket(packets[k], id, set, c);
        }
    // The file holds no default temperature: the nodes the set gives none take it.
    LoadSetRecord ls{};
    // Without the set's thermal flag or a finite default no temperatures are filled in; the
    // explicit ones have been written by then.
    if (!Db_Read(set, &ls) || ls.thermalBodyLoad == 0 || !std::isfinite(ls.defaultTemperature)) return;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        // A node with a temperature of its own is passed over, or it would get a second packet
        // holding the default.
        if (Db_RecordExists(DBT_NODAL_TEMP, set, id)) continue;
        LmbCards c;
        c.Real(ls.defaultTemperature);
        LmbWritePacket(LMB_PACKET_NODAL_TEMP, id, set, c);
    }
    Deck_NoteDefaultTemperatureAtNodes(set);
}

}  // namespace

// Passing null brings back the system time.
void Lmb_SetClock(time_t (*clock)()) { g_lmbWriter.clock = clock; }
void LumbraWriter_Reset() { g_lmbWriter = LmbWriterModule{}; }

// Element types outside the ranges tested come back with shape and node count 0. A topology that
// is not named counts as a four-node quad for planar types and an eight-node brick for solids.
// LmbWriteElement writes the node count on its first card, so it must agree with the nodes written
// there.
LmbShape Lmb_ElementShape(int32_t elemType, int32_t topology, int32_t propertyId)
{
    LmbShape s{0, 0, 0};
    if ((elemType >= ELEM_ROD && elemType <= ELEM_PLOT_ONLY) || elemType == ELEM_MASS) {
        s.shape = 2;
        s.nodeCount = 2;
    } else if (elemType >= ELEM_SHEAR && elemType <= ELEM_AXISYMMETRIC_PARABOLIC) {
        switch (topology) {
        case TOPO_TRIA3: s = {3, 3, 0}; break;
        case TOPO_TRIA6: s = {3, 6, 0}; break;
        case TOPO_QUAD8: s = {4, 8, 0}; break;
        default: s = {4, 4, 0}; break;
        }
    } else if (elemType == ELEM_SOLID || elemType == ELEM_SOLID_PARABOLIC) {
        switch (topology) {
        case TOPO_TETRA4: s = {5, 4, 0}; break;
        case TOPO_WEDGE6: s = {7, 6, 0}; break;
        case TOPO_TETRA10: s = {5, 10, 0}; break;
        case TOPO_WEDGE15: s = {7, 15, 0}; break;
        case TOPO_BRICK20: s = {8, 20, 0}; break;
        default: s = {8, 8, 0}; break;
        }
    }
    PropertyRecord p{};
    // The property matters for springs and masses, whose configuration depends on its values.
    // Without a readable one they get 11 and 7.
    const bool has = propertyId > 0 && Db_Read(propertyId, &p);
    switch (elemType) {
    case ELEM_ROD: s.configuration = 3; break;
    case ELEM_TUBE: s.configuration = 8; break;
    case ELEM_BEAM: s.configuration = 2; break;
    case ELEM_SHEAR: s.configuration = 2; break;
    // A spring whose property has a first value of exactly 0 is told apart from one with a
    // stiffness: 21 instead of 11.
    case ELEM_DOF_SPRING: s.configuration = has && p.value[0] == 0.0 ? 21 : 11; break;
    case ELEM_CURVED_BEAM: s.configuration = 5; break;
    case ELEM_AXISYMMETRIC: s.configuration = 1; break;
    case ELEM_MASS:
        // The mass is taken as differing by direction when value 11 or 12 is 1e-8 or more away
        // from value 7: 2, 2, 2 gives 7 and 2, 2, 2.5 gives 35. LmbWriteProperty picks its list of
        // values by this number, so the element and property packets change together.
        s.configuration =
            has && (std::fabs(p.value[11] - p.value[7]) >= 1e-8 || std::fabs(p.value[12] - p.value[7]) >= 1e-8) ? 35
                                                                                                                : 7;
        break;
    default: break;
    }
    return s;
}

// The card is 2 + 8 x 8 = 66 columns wide when the numbers fit their fields. kc must be the number
// of cards that follow; LmbWritePacket sees to that, and a direct caller has to do it itself.
void Lmb_WritePacketHeader(int32_t type, long id, long iv, long kc, long n1, long n2, long n3, long n4, long n5)
{
    OutFile_Printf("%2ld%8ld%8ld%8ld%8ld%8ld%8ld%8ld%8ld\n", static_cast<long>(type), id, iv, kc, n1, n2, n3, n4, n5);
}

void Lmb_WriteSummary()
{
    // Read once, so that date and time come from the same moment even around midnight.
    const time_t now = g_lmbWriter.clock ? g_lmbWriter.clock() : std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char date[16], clock[16];
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    LmbCards c;
    char buf[64];
    // The three texts are right-aligned in 12, 8 and 9 columns, 29 in all.
    std::snprintf(buf, sizeof buf, "%12s%8s%9s", date, clock, "2.1");
    c.Add(buf);
    // The counts come from the database, because the packets they announce are written after this
    // one.
    LmbWritePacket(LMB_PACKET_SUMMARY, 0, 0, c, Db_CountRecords(DBT_NODE), Db_CountRecords(DBT_ELEMENT),
                   Db_CountRecords(DBT_MATERIAL), Db_CountRecords(DBT_PROPERTY), 0);
}

void Lmb_WriteNodes()
{
    long count = 0;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (!Db_Read(id, &n)) continue;
        LmbCards c;
        c.Real(n.x);
        c.Real(n.y);
        c.Real(n.z);
        c.Break();
        // Any non-zero reference count makes the flag 1; the counts themselves are not written.
        const int referenced = (n.refCount[0] != 0 || n.refCount[1] != 0 || n.refCount[2] != 0) ? 1 : 0;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%i%c%8i%8i%8ld  %i%i%i%i%i%i", referenced, 'G', 6, 0,
                      static_cast<long>(n.outCsys), n.permConstraint[0] ? 1 : 0, n.permConstraint[1] ? 1 : 0,
                      n.permConstraint[2] ? 1 : 0, n.permConstraint[3] ? 1 : 0, n.permConstraint[4] ? 1 : 0,
                      n.permConstraint[5] ? 1 : 0);
        c.Add(buf);
        LmbWritePacket(LMB_PACKET_NODE, id, 0, c);
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_NODE));
}

void Lmb_WriteElements()
{
    long count = 0;
    // The elements whose shape and configuration the file's readers take for another kind, by that
    // kind (the writer's configurations are the file's own: a planar element of configuration 0
    // reads as a plate), and the pyramids, which have no shape.
    std::map<int32_t, std::set<int32_t>> readAs;
    std::set<int32_t> pyramids;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        // Caught before LmbWriteElement, whose defaults would write a pyramid as an eight-node
        // brick.
        if ((e.elemType == ELEM_SOLID || e.elemType == ELEM_SOLID_PARABOLIC) && e.topology == TOPO_PYRAMID) {
            pyramids.insert(id);
            continue;
        }
        if (!LmbWriteElement(id, e)) continue;
        ++count;
        if (e.elemType < ELEM_SHEAR || e.elemType > ELEM_AXISYMMETRIC_PARABOLIC) continue;
        // Works out the codes just written and turns them back into a type through the reader's
        // own table, so what is reported follows that table if it changes.
        const LmbShape s = Lmb_ElementShape(e.elemType, e.topology, e.property);
        const LmbElementKind k = Lmb_ShapeToType(s.shape, s.nodeCount, s.configuration);
        if (k.elemType != e.elemType) readAs[k.elemType].insert(id);
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_ELEMENT));
    for (const auto& [type, ids] : readAs)
        Deck_NameElementsWrittenAs(
            ids, (std::string(Deck_ElementKindName(type)) + " Element(s) (the configuration of their element packets)")
                     .c_str());
    Deck_NameElementsSkipped(pyramids, "the element packet has no pyramid shape");
}

void Lmb_WriteMaterials()
{
    long count = 0;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        if (!Db_Read(id, &m)) continue;
        double* M = m.value;
        // Value 8 is scaled by M[2] / M[0], so 0.3 with 190 and 200 becomes 0.285. The guard
        // avoids dividing by zero. M points into the local record, so the stored material keeps
        // its value.
        if (std::fabs(M[0]) > 1e-15) M[8] = M[2] / M[0] * M[8];
        const int32_t cls = LmbMaterialClass(m.matlType);
        // Fields are known by their place, so the zeros have to stay: removing one would move the
        // values after it. 96 values make 19 full cards and one card with a single value.
        const double values[96] = {M[51], M[49], 0,     0,     0,     M[50], M[48], static_cast<double>(cls),
                                   M[36], M[37], M[38], M[39], M[40], M[41], M[42], M[43],
                                   M[44], M[45], M[46], M[47], 0,     0,     0,     0,
                                   0,     0,     M[0],  M[1],  M[2],  M[6],  M[7],  M[8],
                                   M[3],  M[4],  M[5],  0,     M[9],  M[10], M[11], M[15],
                                   M[16], M[20], M[24], M[25], M[26], M[27], M[28], M[29],
                                   M[12], M[13], M[14], M[17], M[18], M[19], M[21], M[22],
                                   M[23], M[30], M[31], M[32], M[33], M[34], M[35], 0,
                                   0,     0,     0,     0,     0,     0,     0,     0,
                                   0,     0,     0,     0,     0,     0,     M[52], M[54],
                                   M[56], 0,     0,     0,     0,     0,     0,     0,
                                   0,     0,     0,     0,     0,     0,     0,     0};
        LmbCards c;
        c.cards.clear();
        c.cards.emplace_back();
        for (int32_t k = 0; k < 96; ++k) {
            if (k > 0 && k % 5 == 0) c.Break();
            c.Real(values[k]);
        }
        LmbWritePacket(LMB_PACKET_MATERIAL, id, cls, c);
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_MATERIAL));
}

void Lmb_WriteProperties()
{
    long count = 0;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (!Db_Read(id, &p)) continue;
        LmbWriteProperty(id, p);
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_PROPERTY));
}

// Writes the origin, two further points and the rotation matrix, 18 values on cards of 5, 5, 5 and
// 3.
void Lmb_WriteFrame(int32_t id, int32_t kind, const double origin[3], const double angles[3])
{
    double m[3][3];
    Vec_RotationFromAngles(angles[0], angles[1], angles[2], m);
    double v[18];
    for (int32_t k = 0; k < 3; ++k) {
        // The further points lie one unit from the origin along rows 2 and 0 of the matrix. With
        // zero angles and origin (1, 2, 3) they are (1, 2, 4) and (2, 2, 3).
        v[k] = origin[k];
        v[3 + k] = origin[k] + m[2][k];
        v[6 + k] = origin[k] + m[0][k];
    }
    for (int32_t col = 0; col < 3; ++col)
        for (int32_t row = 0; row < 3; ++row) v[9 + 3 * col + row] = m[row][col];
    LmbCards c;
    c.cards.clear();
    c.cards.emplace_back();
    for (int32_t k = 0; k < 18; ++k) {
        if (k > 0 && k % 5 == 0) c.Break();
        c.Real(v[k]);
    }
    LmbWritePacket(LMB_PACKET_FRAME, id, kind + 1, c);
}

void Lmb_WriteFrames()
{
    const double zero[3] = {0, 0, 0};
    // Frames 1 and 2 are written from constants, with zero origin and angles, and the count starts
    // at 2 to include them.
    Lmb_WriteFrame(1, 1, zero, zero);
    Lmb_WriteFrame(2, 2, zero, zero);
    long count = 2;
    for (int32_t id : Db_Ids(DBT_CSYS, SET_MAIN, 3)) {
        CsysRecord r;
        if (!Db_Read(id, &r)) continue;
        Lmb_WriteFrame(id, Csys_Type(id), r.origin, r.angles);
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_CSYS));
}

void Lmb_WriteLoads()
{
    long count = 0;
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        // Leaves before this set is expanded, so an output error never returns with expanded loads
        // still in the model.
        if (OutFile_Error() != 0) return;
        // Expanded loads that may be left in the set are removed first, so that expanding it again
        // does not write them twice. The same call after the set puts the model back, so an exit
        // added between the two must make it as well.
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
        long orphans = 0;  // the loads of elements that have no packet
        long zeroMotions = 0;
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l;
            if (!Db_Read(id, &l, set)) continue;
            ElementRecord e{};
            if ((l.kind == LOAD_PRESSURE || l.kind == LOAD_DISTRIBUTED) && Db_Read(l.entity, &e) &&
                !LmbTypeWritten(e.elemType)) {
                ++orphans;
                continue;
            }
            // A zero displacement packet is how the file holds a constraint: read back, a zero
            // motion would hold its freedoms in the constraint set of its number, for every case.
            if ((l.kind == LOAD_DISPLACEMENT || l.kind == LOAD_ROTATION) && LoadRec_AnyComponent(l)) {
                bool zero = true;
                // Just the components the motion sets are tested: with 0 and 0.1 set it is written
                // whole, and its 0 goes out beside the 0.1.
                for (int32_t k = 0; k < 3; ++k)
                    if (LoadRec_ComponentOn(l, k) && l.value[k] != 0.0) zero = false;
                if (zero) {
                    ++zeroMotions;
                    continue;
                }
            }
            // The range test relies on the force, moment, displacement and rotation kinds lying
            // between LOAD_FORCE and LOAD_ROTATION.
            if (l.kind >= LOAD_FORCE && l.kind <= LOAD_ROTATION) LmbWriteNodalLoad(set, l);
            else if (l.kind == LOAD_PRESSURE) LmbWritePressure(set, l);
            else if (l.kind == LOAD_DISTRIBUTED) LmbWriteBeamLoad(set, l);
        }
        Deck_NameLoadsOnUnwrittenElements(orphans, set);
        if (zeroMotions > 0)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Skipping %ld Enforced Motion(s) of zero of %s %ld: not written (the file holds a zero "
                          "displacement as a constraint)",
                          zeroMotions, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
        LmbWriteTemperatures(set);
        Expand_RemoveExpanded(set, true);
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_LOAD_SET));
}

void Lmb_WriteConstraints()
{
    long count = 0;
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) {
        if (OutFile_Error() != 0) return;
        // Restored before expanding and again after the set is written, so the constraints made
        // from geometry exist just while their packets are composed.
        Expand_RestoreConstraints(set);
        Expand_GeometricConstraints(set, -1, false, true);
        for (int32_t id : Db_Ids(DBT_CONSTRAINT, set)) {
            NodalConstraintRecord r;
            NodeRecord n;
            if (!Db_Read(id, &r, set)) continue;
            // Constraint records are numbered by node, so the same ID finds the node and with it
            // the system its freedoms refer to. An unreadable node gives system 0.
            const int32_t csys = Db_Read(id, &n) ? n.outCsys : 0;
            LmbCards c;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%8ld%i%i%i%i%i%i", static_cast<long>(csys), r.dof[0] ? 1 : 0,
                          r.dof[1] ? 1 : 0, r.dof[2] ? 1 : 0, r.dof[3] ? 1 : 0, r.dof[4] ? 1 : 0, r.dof[5] ? 1 : 0);
            c.Add(buf);
            c.Break();
            int32_t written = 0;
            for (int32_t k = 0; k < 6; ++k) {
                if (r.dof[k] == 0) continue;
                // One zero goes out for each constrained freedom: all six give a card of five and
                // a card of one, and with none the packet is the flag card alone.
                if (written > 0 && written % 5 == 0) c.Break();
                c.Real(0.0);
                ++written;
            }
            LmbWritePacket(LMB_PACKET_DISPLACEMENT, id, set, c);
            ++count;
        }
        Expand_RestoreConstraints(set);
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_CONSTRAINT));
}
