// The LS-DYNA writer's coordinate systems, nodes (with the dummy orientation nodes of beams) and
// elements, with the mapping of element types and topologies onto the "*ELEMENT_" keywords.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"
#include "interfaces/lsdyna/lsdyna_writer.h"

namespace {

// The text of a real as Txt_FormatRealTo gives it, remembered for the values met last: meshes
// repeat their coordinates, and the same value always gives the same text.
struct DynaModelReal {
    uint64_t bits;
    int32_t width, digits, length;
    char text[TXT_RING_CHARS];
};

const DynaModelReal& DynaModelFormatted(double v, int32_t width, int32_t digits)
{
    static constexpr size_t SLOTS = 4096;
    static DynaModelReal s_cache[SLOTS] = {};
    static bool s_used[SLOTS] = {};
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const size_t slot =
        static_cast<size_t>(
            (bits ^ (bits >> 29) ^ static_cast<uint64_t>(width * 31 + digits)) * 0x9E3779B97F4A7C15ull >> 52) %
        SLOTS;
    DynaModelReal& r = s_cache[slot];
    if (!s_used[slot] || r.bits != bits || r.width != width || r.digits != digits) {
        r.bits = bits;
        r.width = width;
        r.digits = digits;
        r.length = Txt_FormatRealTo(v, width, digits, r.text);
        s_used[slot] = true;
    }
    return r;
}

// Composes deck lines into one buffer without the ring of the formatters, so that a line may carry
// any number of reals, and hands the buffer to the deck file in large pieces. Flush before any
// other output to the deck file.
struct DynaModelLine {
    std::string text;
    DynaModelLine() { text.reserve(1 << 17); }
    ~DynaModelLine() { Flush(); }
    void Put(const char* s) { text += s; }
    void Int(long v)
    {
        char b[24];
        char* end = b + sizeof b;
        char* p = end;
        const bool negative = v < 0;
        unsigned long u = negative ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (negative) *--p = '-';
        text.append(p, static_cast<size_t>(end - p));
    }
    void Real(double v, int32_t width, int32_t digits)
    {
        char b[TXT_RING_CHARS];
        const int32_t n = Txt_FormatRealTo(v, width, digits, b);
        text.append(b, static_cast<size_t>(n));
    }
    void RealRight(double v, int32_t width, int32_t digits, int32_t field)  // "%<field>s"
    {
        const DynaModelReal& r = DynaModelFormatted(v, width, digits);
        if (r.length < field) text.append(static_cast<size_t>(field - r.length), ' ');
        text.append(r.text, static_cast<size_t>(r.length));
    }
    void IntRight(long v, int32_t field)
    {
        const size_t at = text.size();
        Int(v);
        const size_t n = text.size() - at;
        if (n < static_cast<size_t>(field)) text.insert(at, static_cast<size_t>(field) - n, ' ');
    }
    void LineDone()  // the buffer goes out once it is large
    {
        if (text.size() > (1 << 16)) Flush();
    }
    void Flush()
    {
        if (!text.empty()) OutFile_Write(text.data(), text.size());
        text.clear();
    }
};

// Integers joined by ", ".
void DynaModelInts(DynaModelLine& line, std::initializer_list<long> values)
{
    bool first = true;
    for (long v : values) {
        if (!first) line.Put(", ");
        first = false;
        line.Int(v);
    }
}

bool DynaModelFinite(const NodeRecord& n) { return std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z); }

void DynaModelNodeLine(DynaModelLine* l, long id, double x, double y, double z, int32_t field, int32_t width,
                       int32_t digits)
{
    l->IntRight(id, 8);
    l->Put(",");
    l->RealRight(x, width, digits, field);
    l->Put(",");
    l->RealRight(y, width, digits, field);
    l->Put(",");
    l->RealRight(z, width, digits, field);
    l->Put("\n");
    l->LineDone();
}

// Release codes of a beam end group (x + 2y + 4z) in LS-DYNA's order of the three freedoms.
int32_t DynaModelReleaseCode(const uint8_t* r)
{
    static constexpr int32_t MAP[8] = {0, 1, 2, 4, 3, 6, 5, 7};
    const int32_t code = (r[0] ? 1 : 0) + (r[1] ? 2 : 0) + (r[2] ? 4 : 0);
    return MAP[code];
}

// One shell line: element, property or part, the four corners (a triangle repeats its third), and
// the thicknesses and material angle where the deck asks for them.
void DynaModelShellLine(DynaModelLine& line, int32_t id, const ElementRecord& e, int32_t key, bool beta, double angle)
{
    const DynaWriteOptions* o = DynaActiveOptions;
    const long n4 = e.topology == TOPO_QUAD4 ? e.node[3] : e.node[2];
    line.Int(id);
    for (long v : {static_cast<long>(key), static_cast<long>(e.node[0]), static_cast<long>(e.node[1]),
                   static_cast<long>(e.node[2]), n4}) {
        line.Put(", ");
        line.Int(v);
    }
    if (o->materialBasedPlateParts) {
        PropertyRecord p;
        if (Db_Read(e.property, &p) && p.value[0] > 1e-15) {
            double th[4] = {p.value[0], p.value[1], p.value[2], p.value[3]};
            for (int32_t k = 1; k < 4; ++k)
                if (th[k] < 1e-15) th[k] = th[0];
            line.Put("\n ");
            for (int32_t k = 0; k < 4; ++k) {
                line.Real(th[k], 10, 6);
                line.Put(k < 3 ? ", " : ",");
            }
        }
    } else if (beta) {
        line.Put("\n 0, 0, 0, 0,");
    }
    if (beta) line.Real(angle, 10, 6);
    line.Put("\n");
    line.LineDone();
}

// The values of a MASS property: the mass (or the mass along X), then the masses along Y and Z;
// values 1 to 6 are the inertias and 8 to 10 the offset from the node.
constexpr int32_t DYNA_MASS_M = 7, DYNA_MASS_MY = 11, DYNA_MASS_MZ = 12;

// A mass property holds more than the card carries: inertias, an offset, or directional masses that
// differ from the mass (a directional mass of 0 takes the mass).
bool DynaModelMassPartial(const PropertyRecord& p)
{
    const double* v = p.value;
    for (int32_t k : {1, 2, 3, 4, 5, 6, 8, 9, 10})
        if (v[k] != 0) return true;
    for (int32_t k : {DYNA_MASS_MY, DYNA_MASS_MZ})
        if (std::fabs(v[k]) >= 1e-15 && v[k] != v[DYNA_MASS_M]) return true;
    return false;
}

// The eight node slots of an LS-DYNA solid line for a topology; false for a topology without one.
bool DynaModelSolidSlots(int32_t topology, int32_t slots[8])
{
    static constexpr int32_t TETRA[8] = {0, 1, 2, 4, 4, 4, 4, 4};
    // The wedge's quadrilateral face 2-1-4-5 goes first, so that its normal points into the solid and
    // the brick rule gives the wedge a positive volume; the triangles collapse the slots 5-6 and 7-8.
    static constexpr int32_t WEDGE[8] = {1, 0, 4, 5, 2, 2, 6, 6};
    static constexpr int32_t BRICK[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int32_t* from = topology == TOPO_TETRA4   ? TETRA
                          : topology == TOPO_WEDGE6 ? WEDGE
                          : topology == TOPO_BRICK8 ? BRICK
                                                    : nullptr;
    if (from == nullptr) return false;
    std::copy(from, from + 8, slots);
    return true;
}

}  // namespace

void Dyna_WriteCoordinateSystems()
{
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_CSYS, SET_MAIN, 3)) {
        CsysRecord c;
        if (!Db_Read(id, &c)) continue;
        if (c.kind != CSYS_RECT) return;  // the block ends at the first curvilinear system
        double m[3][3];
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], m);
        double l = std::sqrt(c.origin[0] * c.origin[0] + c.origin[1] * c.origin[1] + c.origin[2] * c.origin[2]);
        if (l < 1e-8) l = 1.0;
        if (written == 0) OutFile_Printf("*DEFINE_COORDINATE_SYSTEM\n");
        DynaModelLine line;
        line.Int(id);
        const double values[9] = {c.origin[0],
                                  c.origin[1],
                                  c.origin[2],
                                  c.origin[0] + l * m[0][0],
                                  c.origin[1] + l * m[0][1],
                                  c.origin[2] + l * m[0][2],
                                  c.origin[0] + l * m[1][0],
                                  c.origin[1] + l * m[1][1],
                                  c.origin[2] + l * m[1][2]};
        for (int32_t k = 0; k < 9; ++k) {
            line.Put(k == 6 ? "\n " : ", ");
            line.Real(values[k], 10, 0);  // as many digits as the ten characters of the field hold
        }
        line.Put("\n");
        line.Flush();
        ++written;
    }
    if (written > 0)
        Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(written), Shell_EntityTypeName(DBT_CSYS));
}

void Dyna_WriteNodes()
{
    DynaWriteOptions* o = DynaActiveOptions;
    DynaScratch& s = o->scratch;
    if (!Id_IsValid(Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1))) return;
    OutFile_Printf("*NODE\n");
    int32_t read = 0;
    DynaModelLine line;
    NodeRecord n;
    for (int32_t id = 0; Db_ReadNext(&id, &n);) {
        ++read;
        if (s.rigidPartOfNode.count(id) != 0 && n.refCount[1] < 2 && !o->rigidReferenceNodes) continue;
        if (!DynaModelFinite(n)) {
            Msg_Print(MSGF_ERROR, DYNA_MSG_NODE_NAN, static_cast<long>(id));
            continue;
        }
        DynaModelNodeLine(&line, id, n.x, n.y, n.z, 16, 16, 8);
        s.nodes.push_back(id);
    }
    ElementRecord e;
    for (int32_t id = 0; Db_ReadNext(&id, &e);) {
        const bool bar = (e.elemType == ELEM_BAR || e.elemType == ELEM_BEAM) && e.orientNode == 0;
        if (!bar && e.elemType != ELEM_TUBE) continue;
        NodeRecord a;
        if (!Db_Read(e.node[0], &a) || !DynaModelFinite(a)) continue;
        double p[3] = {a.x, a.y, a.z};
        if (e.elemType == ELEM_TUBE) {
            NodeRecord b;
            if (!Db_Read(e.node[1], &b)) continue;
            const double len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
            if (std::hypot(b.x - a.x, b.y - a.y) < 1e-15) p[1] += len;
            else p[2] += len;
        }
        for (int32_t k = 0; k < 3; ++k) p[k] += e.orient[k];
        const int32_t dummy = o->nextNodeId++;
        if (e.elemType == ELEM_TUBE) DynaModelNodeLine(&line, dummy, p[0], p[1], p[2], 8, 8, 4);
        else DynaModelNodeLine(&line, dummy, p[0], p[1], p[2], 16, 16, 8);
        s.dummyNodes[id] = dummy;
        ++o->dummyNodeCount;
    }
    if (o->dummyNodeCount > 0)
        Msg_Print(MSGF_WARNING, DYNA_MSG_DUMMY_ORIENT, static_cast<long>(o->dummyNodeCount),
                  Shell_EntityTypeName(DBT_NODE));
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(read + o->dummyNodeCount),
              Shell_EntityTypeName(DBT_NODE));
}

void Dyna_CheckPropertyFormulation(int32_t propertyId, uint16_t word)
{
    auto& table = DynaActiveOptions->scratch.propertyFormulation;
    const auto it = table.find(propertyId);
    if (it == table.end()) {
        table[propertyId] = word;
        return;
    }
    if (Dyna_FormulationIndex(static_cast<uint16_t>(it->second)) != Dyna_FormulationIndex(word))
        Msg_Print(MSGF_ERROR, DYNA_MSG_FORMULATIONS, static_cast<long>(propertyId));
}

void Dyna_WriteElements()
{
    DynaWriteOptions* o = DynaActiveOptions;
    DynaScratch& s = o->scratch;
    int32_t remembered = -1;  // the property (or part) of the last keyword; -1 none
    int32_t written = 0;
    DynaModelLine line;
    const char* lastKeyword = "";
    std::set<int32_t> plotOnly;
    // Mass elements whose property holds what *ELEMENT_MASS does not: inertias and their products,
    // an offset, masses along Y and Z other than the mass.
    long inertiasLost = 0, offsetsLost = 0, directionalLost = 0;
    // A keyword line opens a block whenever the property changes, and also after a block of another
    // keyword (a mass or spring card between two shells of one property ends the shell block).
    auto header = [&](const char* keyword, int32_t key) {
        if (key != remembered || std::strcmp(keyword, lastKeyword) != 0) line.Put(keyword);
        remembered = key;
        lastKeyword = keyword;
    };
    ElementRecord e;
    for (int32_t id = 0; Db_ReadNext(&id, &e);) {
        const int32_t t = e.elemType;
        const bool anyOffset = e.offsetA[0] != 0 || e.offsetA[1] != 0 || e.offsetA[2] != 0 || e.offsetB[0] != 0 ||
                               e.offsetB[1] != 0 || e.offsetB[2] != 0;
        if ((t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM) && anyOffset)
            Msg_Print(MSGF_ERROR, DYNA_MSG_SKIP_OFFSETS, static_cast<long>(id));
        if (t >= 13 && t <= 22 && std::fabs(e.offsetA[0]) > 1e-15)
            Msg_Print(MSGF_ERROR, DYNA_MSG_PLATE_OFFSETS, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
        bool wrote = false, partMapped = false, ownProperty = true;
        const long eid = id, prop = e.property;
        switch (t) {
        case ELEM_ROD:
            header("*ELEMENT_BEAM\n", e.property);
            DynaModelInts(line, {eid, prop, e.node[0], e.node[1]});
            line.Put("\n");
            s.beams.push_back(id);
            wrote = true;
            break;
        case ELEM_BAR:
        case ELEM_TUBE:
        case ELEM_BEAM: {
            header("*ELEMENT_BEAM\n", e.property);
            const auto dummy = s.dummyNodes.find(id);
            const long orient = dummy != s.dummyNodes.end() ? dummy->second : e.orientNode;
            DynaModelInts(line, {eid, prop, e.node[0], e.node[1], orient});
            bool released = false;
            for (int32_t k = 0; k < 6; ++k) released = released || e.releaseA[k] || e.releaseB[k];
            if (released)
                for (int32_t code : {DynaModelReleaseCode(e.releaseA), DynaModelReleaseCode(e.releaseB),
                                     DynaModelReleaseCode(e.releaseA + 3), DynaModelReleaseCode(e.releaseB + 3)}) {
                    line.Put(", ");
                    line.Int(code);
                }
            line.Put("\n");
            if (t != ELEM_TUBE && e.formulation != 0)
                Dyna_CheckPropertyFormulation(e.property, static_cast<uint16_t>(e.formulation));
            s.beams.push_back(id);
            wrote = true;
            break;
        }
        case ELEM_SPRING:
            lastKeyword = "*ELEMENT_DISCRETE\n";
            line.Flush();
            OutFile_Printf("*ELEMENT_DISCRETE\n%ld, %ld, %ld, %ld, 0\n", eid, prop, static_cast<long>(e.node[0]),
                           static_cast<long>(e.node[1]));
            wrote = true;
            break;
        case ELEM_MEMBRANE:
        case ELEM_PLATE:
        case ELEM_PLANE_STRAIN:
        case ELEM_LAMINATE:
        case ELEM_AXISYMMETRIC: {
            int32_t key = e.property;
            const auto part = s.elementPart.find(id);
            if (o->materialBasedPlateParts && part != s.elementPart.end()) {
                key = part->second;
                partMapped = true;
            } else if (e.formulation != 0) {
                Dyna_CheckPropertyFormulation(e.property, static_cast<uint16_t>(e.formulation));
            }
            const bool beta = s.axisList.count(e.property) != 0;
            const double angle = beta && e.materialAngleSet ? e.orient[0] : 0.0;
            header(partMapped ? "*ELEMENT_SHELL_THICKNESS\n"
                   : beta     ? "*ELEMENT_SHELL_BETA\n"
                              : "*ELEMENT_SHELL\n",
                   key);
            o->controlShellNeeded = 1;
            DynaModelShellLine(line, id, e, key, beta, angle);
            s.shells.push_back(id);
            wrote = true;
            ownProperty = !partMapped;
            break;
        }
        case ELEM_SOLID: {
            int32_t slots[8];
            const bool known = DynaModelSolidSlots(e.topology, slots);
            if (e.topology == TOPO_TETRA4) s.tetraProperties.insert(e.property);
            if (!known) break;
            if (e.formulation != 0) Dyna_CheckPropertyFormulation(e.property, static_cast<uint16_t>(e.formulation));
            header("*ELEMENT_SOLID\n", e.property);
            line.Int(eid);
            line.Put(",");
            line.Int(prop);
            for (int32_t k = 0; k < 8; ++k) {
                line.Put(",");
                line.Int(e.node[slots[k]]);
            }
            line.Put("\n");
            line.LineDone();
            s.solids.push_back(id);
            wrote = true;
            break;
        }
        case ELEM_MASS: {
            PropertyRecord p;
            wrote = true;
            ownProperty = false;
            if (!Db_Read(e.property, &p)) break;
            if (DynaModelMassPartial(p)) {
                Msg_Print(MSGF_ERROR, DYNA_MSG_MASS_PARTIAL, Shell_EntityTypeName(DBT_PROPERTY),
                          static_cast<long>(e.property));
                const double* v = p.value;
                if (v[1] != 0 || v[2] != 0 || v[3] != 0 || v[4] != 0 || v[5] != 0 || v[6] != 0) ++inertiasLost;
                if (v[8] != 0 || v[9] != 0 || v[10] != 0) ++offsetsLost;
                for (int32_t k : {DYNA_MASS_MY, DYNA_MASS_MZ})
                    if (std::fabs(v[k]) >= 1e-15 && v[k] != v[DYNA_MASS_M]) {
                        ++directionalLost;
                        break;
                    }
            }
            lastKeyword = "*ELEMENT_MASS\n";
            line.Flush();
            OutFile_Printf("*ELEMENT_MASS\n %ld, %ld, %s\n", eid, static_cast<long>(e.node[0]),
                           Txt_FormatReal(p.value[DYNA_MASS_M], 10, 6));
            break;
        }
        case ELEM_CONTACT_PAIR:
            line.Flush();
            Dyna_WriteContact(e.property, e.masterSegment, e.slaveSegment);
            remembered = -1;
            lastKeyword = "";
            wrote = true;
            ownProperty = false;
            break;
        default: break;
        }
        if (wrote && ownProperty && t != ELEM_SPRING) s.usedProperties.insert(e.property);
        if (wrote && t == ELEM_SPRING) s.usedProperties.insert(e.property);
        if (wrote) {
            ++written;
        } else if (t != ELEM_PLOT_ONLY && t != ELEM_PLOT_PLANAR) {
            Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, eid);
        } else {
            plotOnly.insert(id);
        }
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(written), Shell_EntityTypeName(DBT_ELEMENT));
    if (inertiasLost > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the rotary inertias and their products of %ld Mass Element(s): *ELEMENT_MASS holds "
                      "the mass alone",
                      inertiasLost);
    if (offsetsLost > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the offsets of %ld Mass Element(s): *ELEMENT_MASS holds the mass at the node",
                      offsetsLost);
    if (directionalLost > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the masses along Y and Z of %ld Mass Element(s): *ELEMENT_MASS holds one mass along "
                      "every axis",
                      directionalLost);
    Deck_NameElementsSkipped(plotOnly, "the deck has no plot-only element");
    Deck_NameBarsAsBeams();  // a bar is a beam element of the beam formulation
}
