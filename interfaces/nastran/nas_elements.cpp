// Element connection cards: one card (or a short fixed group) per element, by its type, topology
// and the dialect, plus what an element needs that no property or material supplies (the MAT1 and
// PROD of springs written as rods, slide-line segments).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_line.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_numbers.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// Six logical lines of eight data fields; the Add functions test this bound before they touch the
// array.
constexpr int32_t MAX_FIELDS = 48;
constexpr int32_t FIELD_CHARS = 20;

// One card being composed: its name and data fields in deck order, and for the end of each
// logical line (8 data fields) how it continues: 'L' the EL label, 'A' the EA label, 'P' a pair.
struct CardText {
    const char* name;
    NasCardField field[MAX_FIELDS];
    // Fields filled so far, which is also the index the next Add call writes to.
    int32_t count;
    // At most five kinds and the terminator; a logical line past the end of the string counts as
    // 'P'.
    char cont[6];
    // The number given to the field formatters along with the element type; 0 for a card that
    // belongs to no element, such as the generated MAT1.
    int32_t eid;
};

// The state shared by the functions of one element pass. Nas_WriteElements resets it, the writers
// add to its counters and sets, and the messages after the walk report them. There is one card and
// one property record, so two cards cannot be composed at the same time.
struct NasElemPass {
    CardText card;
    std::vector<uint64_t> nodeBits;  // the model's node IDs, read once per pass
    // Plates written on an R-form card whose offset was left blank.
    int32_t offsetsDropped;
    // Laminates that have no material angle set.
    int32_t laminatesPlain;
    int32_t zeroCorners;  // plates with a corner of zero thickness among corners that differ
    int32_t cornersDropped;  // plates whose corners differ, in a dialect whose cards carry none
    int32_t springsAsRods;  // springs between two nodes written as a CROD of their stiffness
    std::set<int32_t> beamsAsBars;  // beams of a dialect without CBEAM
    std::set<int32_t> massProperties;  // properties of CONM2 and CONM1 cards, which carry no property number
    std::set<int32_t> plotPlanar;   // plot-only planar elements: no card of their kind
    std::set<int32_t> slideLines;   // slide lines of a dialect without their cards
    // A cache of one record: prop belongs to propId only while propOk is true. Elements in
    // sequence often share a property, which is then read once.
    PropertyRecord prop;
    int32_t propId;
    bool propOk;
};
NasElemPass g_pass{};

// The node IDs of the last grid pass (Nas_KeepGridIds).
struct KeptGrids {
    // Same layout as nodeBits: node id is bit (id & 63) of word (id >> 6).
    std::vector<uint64_t> bits;
    // The nodes' change stamp that belongs to the bits; a different current stamp means the nodes
    // have changed and the bits may not be used.
    uint64_t nodeStamp = 0;
    bool valid = false;
};
KeptGrids g_keptGrids;

// Starts a card by resetting the count; old field texts stay in the array, but Emit passes the
// count along with them. A card begun earlier and not yet emitted is lost, so any helper that
// writes cards of its own must run before Begin, not between Begin and Emit.
void Begin(const char* name, int32_t eid, const char* cont = "")
{
    CardText& c = g_pass.card;
    c.name = name;
    c.count = 0;
    c.eid = eid;
    std::snprintf(c.cont, sizeof c.cont, "%s", cont);
}

// Every field ends up here or in AddId. A null text becomes a blank field, so a position is kept
// even when there is nothing to say.
void AddText(const char* text)
{
    CardText& c = g_pass.card;
    if (c.count < MAX_FIELDS) Txt_CopyBounded(c.field[c.count++].text, text ? text : "", FIELD_CHARS);
}

// An ID field: right-aligned, 0 shown as 0; an ID too wide for the field is reported, left blank.
void AddId(int64_t v)
{
    CardText& c = g_pass.card;
    if (c.count >= MAX_FIELDS) return;
    // Values from 0 to 99999999 have at most eight digits and need no further check; Nas_FieldFits
    // is asked about the rest. A refused value still takes up a blank field, since otherwise all
    // later fields would move one place to the left.
    if (v < 0 || v > 99999999) {
        if (!Nas_FieldFits(v, DBT_ELEMENT, c.eid)) {
            AddText("");
            return;
        }
    }
    // Plain digits without the C library, two a step and in place: this runs for every node of
    // every element. What passed the width check fits a field; the bound only keeps any other
    // integer inside it.
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // The length includes the sign, because the digits are placed from the end backwards. For -12,
    // u is 12 and n is 3: the terminator goes to out[3], the digits to out[1] and out[2], and the
    // minus to out[0]. Negating in unsigned arithmetic also holds for the smallest 64-bit value,
    // whose signed negation would overflow.
    int n = DeckLine_DigitCount(u) + (v < 0 ? 1 : 0);
    if (n > NAS_CARD_FIELD_CHARS - 1) {
        AddText("");
        return;
    }
    char* out = c.field[c.count++].text;
    out[n] = '\0';
    char* p = DeckLine_PutDigits(out + n, u);
    if (v < 0) *--p = '-';
}

// An opt field: 0 gives the blank field.
void AddOpt(int64_t v)
{
    // For fields where 0 means nothing is there, such as a missing midside node; AddId would print
    // the 0 as a number.
    if (v == 0) AddText("");
    else AddId(v);
}

// A real field, formatted straight into the card: a mass matrix has more reals than the number
// ring of one statement holds.
void AddReal(double v)
{
    CardText& c = g_pass.card;
    if (c.count >= MAX_FIELDS) return;
    char text[TXT_RING_CHARS];
    // The text is made in a local buffer and then copied by AddText, which also advances the
    // count.
    Nas_RealTo(v, DBT_ELEMENT, c.eid, text);
    AddText(text);
}
void AddBlank() { AddText(""); }

// Writes the composed card: logical lines of 8 fields, each with its half-line break "E1", "E2", ...
// after the fourth field and its continuation at the end.
void Emit()
{
    const CardText& c = g_pass.card;
    static const char* const BREAKS[] = {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"};
    const char* labels[9];
    const int32_t kinds = static_cast<int32_t>(std::strlen(c.cont));
    // Turns the kinds into labels: "LA" gives "EL" for the first line, "EA" for the second and
    // null for the other seven. All nine entries are set, as the array is passed on with its full
    // length.
    for (int32_t line = 0; line < 9; ++line) {
        const char kind = line < kinds ? c.cont[line] : 'P';
        labels[line] = kind == 'L' ? "EL" : kind == 'A' ? "EA" : nullptr;
    }
    Nas_WriteCardFields(c.name, c.eid, c.field, c.count, BREAKS, labels, 9);
}

// Loads the property into g_pass.prop and tells whether it is there. A failed read is not
// remembered as an answer, so the next call for the same number tries again. A call with another
// number overwrites the record, so a pointer or reference into g_pass.prop must not be kept across
// it.
bool ReadElementProperty(int32_t pid)
{
    if (g_pass.propOk && g_pass.propId == pid) return true;
    int32_t key = pid;
    g_pass.propId = pid;
    g_pass.propOk = pid > 0 && Db_Read(key, &g_pass.prop);
    return g_pass.propOk;
}

// Reads a node for its coordinates or its output system; an ID of 0 or below gives false without a
// database call, leaving the record as it was.
bool ReadElementNode(int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, n);
}

void UnsupportedElement(int32_t eid) { Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(eid)); }
void NotSupported(int32_t eid)
{
    Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(eid));
}

// Every node the element names must exist: a dangling node is reported and the card not written.
bool NodeKnown(int32_t id)
{
    // Node 130 is looked up in word 2, bit 2. A negative ID would give a huge word index, but the
    // test of id > 0 comes first in the return and stops the lookup.
    const size_t word = static_cast<size_t>(id) >> 6;
    return id > 0 && word < g_pass.nodeBits.size() && (g_pass.nodeBits[word] >> (id & 63) & 1u) != 0;
}

bool NodesExist(const ElementRecord& e, int32_t eid)
{
    for (int32_t i = 0; i < ELEM_NODE_SLOTS; ++i) {
        // Slots of 0 are unused ones, for example slot 3 of a triangle or the midsides of a linear
        // element, and are no error. The search stops at the first missing node, so an element
        // gives one message at most.
        if (e.node[i] == 0) continue;
        if (!NodeKnown(e.node[i])) {
            Msg_Print(MSGF_ERROR, NAS_MSG_MISSING_NODE, static_cast<long>(e.node[i]), Shell_EntityTypeName(DBT_ELEMENT),
                      static_cast<long>(eid));
            return false;
        }
    }
    return true;
}

// Turns six flags into the digits of the set components: flags 1,0,1,0,0,0 give "13", no flags
// give an empty text and so a blank field. The buffer needs seven characters for the case of all
// six.
void DofDigits(const uint8_t flags[6], char* out)
{
    int n = 0;
    for (int i = 0; i < 6; ++i)
        if (flags[i]) out[n++] = static_cast<char>('1' + i);
    out[n] = '\0';
}

// The orientation of a line element: G0, or the vector in GA's output system.
void AddOrientation(const ElementRecord& e)
{
    // An orientation node wins over the vector. Both forms take three fields, the node form with
    // two blanks, so what the caller adds next stands in the same position either way.
    if (e.orientNode != 0) {
        AddId(e.orientNode);
        AddBlank();
        AddBlank();
        return;
    }
    double v[3] = {e.orient[0], e.orient[1], e.orient[2]};
    NodeRecord ga;
    // The vector is stored in global axes while the deck reads it in the output system of the
    // first node. It is turned only when that node has such a system; otherwise the global
    // components are already right.
    if (ReadElementNode(e.node[0], &ga) && ga.outCsys != 0) Csys_NodeVectorFromGlobal(ga.outCsys, e.node[0], v);
    AddReal(v[0]);
    AddReal(v[1]);
    AddReal(v[2]);
}

void OffsetInNodeSystem(const double in[3], int32_t nodeId, double out[3])
{
    // The transform works in place, so the offset is copied first; this leaves the element record
    // untouched and gives the global components when the node has no output system.
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    NodeRecord n;
    if (ReadElementNode(nodeId, &n) && n.outCsys != 0) Csys_NodeVectorFromGlobal(n.outCsys, nodeId, out);
}

void WriteBarBeam(const ElementRecord& e, int32_t eid)
{
    const NastranWriterState* s = Nas_State();
    const bool cosmicOrGenesis = s->programCode == PROG_COSMIC_NASTRAN || s->programCode == PROG_GENESIS;
    // COSMIC and GENESIS have no CBEAM here: a beam goes out as a CBAR with the same fields and is
    // noted to be named at the end.
    const bool beam = e.elemType == ELEM_BEAM && !cosmicOrGenesis;
    if (e.elemType == ELEM_BEAM && !beam) g_pass.beamsAsBars.insert(eid);
    Begin(beam ? "CBEAM" : "CBAR", eid, "PP");
    AddId(eid);
    AddId(e.property);
    AddId(e.node[0]);
    AddId(e.node[1]);
    AddOrientation(e);
    // Eighth field of the COSMIC card, telling how the three orientation fields are to be read: 2
    // for a node, 1 for a vector.
    if (s->programCode == PROG_COSMIC_NASTRAN) AddOpt(e.orientNode != 0 ? 2 : 1);
    char pa[8], pb[8];
    DofDigits(e.releaseA, pa);
    DofDigits(e.releaseB, pb);
    bool offsets = false;
    for (int i = 0; i < 3; ++i) offsets = offsets || e.offsetA[i] != 0.0 || e.offsetB[i] != 0.0;
    // Pins and offsets make up the second logical line. Without any of them the card ends after
    // the first line.
    if (pa[0] || pb[0] || offsets) {
        // Seven fields are filled by now, so this blank is the eighth and puts the pins at the
        // start of the second line. The COSMIC card has its orientation flag there already. Two
        // pin fields and six offset components then fill the second line exactly.
        if (s->programCode != PROG_COSMIC_NASTRAN) AddBlank();
        double oa[3], ob[3];
        OffsetInNodeSystem(e.offsetA, e.node[0], oa);
        OffsetInNodeSystem(e.offsetB, e.node[1], ob);
        AddText(pa);
        AddText(pb);
        for (double v : oa) AddReal(v);
        for (double v : ob) AddReal(v);
    }
    Emit();
}

// The corner thicknesses of the plate property read into the pass (values 0 to 3, a zero corner
// after the first taking the first, as the model holds a uniform plate) into t; true when they
// differ, so that the element card carries them. A corner of zero thickness cannot be said in a
// deck, where a zero corner is the property's thickness: it is counted and named at the end.
bool PlateCorners(bool tria, double t[4])
{
    const double* v = g_pass.prop.value;
    const int32_t n = tria ? 3 : 4;
    bool differ = false;
    for (int32_t i = 0; i < 4; ++i) {
        // Values 2, 0, 3, 2 give corners 2, 2, 3, 2 and the result true; 2, 0, 0, 0 gives four
        // times 2 and the result false. The fourth corner is filled for a triangle too but not
        // compared, so a left-over value there does not make it look tapered.
        t[i] = i == 0 || std::fabs(v[i]) >= 1e-15 ? v[i] : v[0];
        if (i < n && t[i] != t[0]) differ = true;
    }
    // As later zeros were replaced by the first value, a zero is left here only when the first
    // corner itself is zero, as in 0, 1, 1, 1.
    if (differ)
        for (int32_t i = 0; i < n; ++i)
            if (std::fabs(t[i]) < 1e-15) {
                ++g_pass.zeroCorners;
                // Plates are counted, not corners, so one zero is enough.
                break;
            }
    return differ;
}

// PlateCorners for the dialect written: a dialect whose cards carry no corner thicknesses (GENESIS)
// gives false, and the plate is counted to be named at the end.
bool DialectPlateCorners(bool tria, double t[4])
{
    if (Nas_State()->programCode != PROG_GENESIS) return PlateCorners(tria, t);
    // PlateCorners may also count the plate as one with a zero corner. That message would be
    // pointless when no corner thickness is written, so the counter is put back and the plate is
    // counted in cornersDropped alone.
    const int32_t zeros = g_pass.zeroCorners;
    if (PlateCorners(tria, t)) ++g_pass.cornersDropped;
    g_pass.zeroCorners = zeros;
    return false;
}

void WriteShellLinear(const ElementRecord& e, int32_t eid)
{
    const NastranWriterState* s = Nas_State();
    // Loads g_pass.prop, which the corner thickness functions further down read without asking for
    // it themselves.
    if (!ReadElementProperty(e.property)) return;
    // These elements are still written, with a blank angle; the count feeds a message at the end
    // of the pass.
    if (e.elemType == ELEM_LAMINATE && !e.materialAngleSet) ++g_pass.laminatesPlain;
    const bool tria = e.topology == TOPO_TRIA3;
    // A property chosen for the buckling form takes the older plate cards, which get the nodes and
    // the material angle but neither offset nor corner thicknesses.
    if (e.elemType == ELEM_PLATE && Nas_BucklingPlateForm(e.property)) {
        Begin(tria ? "CTRIA2" : "CQUAD2", eid);
        AddId(eid);
        AddId(e.property);
        for (int i = 0; i < (tria ? 3 : 4); ++i) AddId(e.node[i]);
        if (e.materialAngleSet) AddReal(e.orient[0]);
        Emit();
        Nas_NoteBucklingPlate();
        return;
    }
    Begin(tria ? (s->plateRForm ? "CTRIAR" : "CTRIA3") : (s->plateRForm ? "CQUADR" : "CQUAD4"), eid, "L");
    AddId(eid);
    AddId(e.property);
    const int corners = tria ? 3 : 4;
    for (int i = 0; i < corners; ++i) AddId(e.node[i]);
    if (e.materialAngleSet) AddReal(e.orient[0]);
    else AddBlank();
    // offsetA[0] holds the distance from the node plane for plates, not a vector component as for
    // bars.
    const bool hasOffset = std::fabs(e.offsetA[0]) > 1e-15;
    // Among the R-form cards an offset is written for one dialect only. In the others the field
    // stays blank, so that the thicknesses keep their place, and the loss is counted.
    if (hasOffset && s->plateRForm && s->programCode != PROG_VYR_NASTRAN) {
        ++g_pass.offsetsDropped;
        AddBlank();
    } else if (hasOffset) {
        AddReal(e.offsetA[0]);
    } else {
        AddBlank();
    }
    // A triangle has one node less, so a blank brings it to eight fields as well. Both shapes then
    // start the second line at the same point: two blanks, followed by the corner thicknesses.
    if (tria) AddBlank();
    double t[4];
    if (e.elemType == ELEM_PLATE && DialectPlateCorners(tria, t)) {
        AddBlank();
        AddBlank();
        AddReal(t[0]);
        AddReal(t[1]);
        AddReal(t[2]);
        if (!tria) AddReal(t[3]);
    }
    Emit();
}

void WriteShellParabolic(const ElementRecord& e, int32_t eid)
{
    if (!ReadElementProperty(e.property)) return;
    if (e.elemType == ELEM_LAMINATE_PARABOLIC && !e.materialAngleSet) ++g_pass.laminatesPlain;
    const bool tria = e.topology == TOPO_TRIA6 || e.topology == TOPO_TRIA3;
    double t[4];
    // The element type is tested first because DialectPlateCorners counts as it goes; calling it
    // for a membrane or laminate would add to the messages for plates.
    const bool thick = e.elemType == ELEM_PLATE_PARABOLIC && DialectPlateCorners(tria, t);
    const bool hasOffset = std::fabs(e.offsetA[0]) > 1e-15;
    auto theta = [&] {
        if (e.materialAngleSet) AddReal(e.orient[0]);
        else AddBlank();
    };
    auto zoffs = [&] {
        if (hasOffset) AddReal(e.offsetA[0]);
        else AddBlank();
    };
    Begin(tria ? "CTRIA6" : "CQUAD8", eid, "L");
    AddId(eid);
    AddId(e.property);
    if (tria) {
        for (int i = 0; i < 3; ++i) AddId(e.node[i]);
        // Slot 3 is unused in a triangle: corners are in slots 0 to 2 and midsides in 4 to 6. A
        // midside of 0 becomes a blank field, which keeps the others in place.
        for (int i = 4; i < 7; ++i) AddOpt(e.node[i]);
        // The triangle card has angle and offset before the thicknesses, the quadrilateral card
        // has them after. With eight fields filled, the angle opens the second line.
        if (thick) {
            theta();
            zoffs();
            AddReal(t[0]);
            AddReal(t[1]);
            AddReal(t[2]);
        } else if (e.materialAngleSet || hasOffset) {
            theta();
            zoffs();
        }
    } else {
        for (int i = 0; i < 4; ++i) AddId(e.node[i]);
        for (int i = 4; i < 8; ++i) AddOpt(e.node[i]);
        if (thick) {
            AddReal(t[0]);
            AddReal(t[1]);
            AddReal(t[2]);
            AddReal(t[3]);
            theta();
            zoffs();
        } else if (e.materialAngleSet || hasOffset) {
            // Four blanks stand in for the thicknesses, so that angle and offset remain the
            // fifteenth and sixteenth fields.
            AddBlank();
            AddBlank();
            AddBlank();
            AddBlank();
            theta();
            zoffs();
        }
    }
    Emit();
}

// Chooses among cards that differ in what they refer to: the hyperelastic ones name the property,
// the others the material directly, which is why the property is read for its material number.
void WriteAxisymmetric(ElementRecord& e, int32_t eid)
{
    const NastranWriterState* s = Nas_State();
    const bool kzwJel = s->programCode == PROG_KZW_NASTRAN || s->programCode == PROG_JEL_NASTRAN;
    const bool tria = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6;
    // Must come before the other cases, as it also takes quadrilaterals, for which there is no
    // card further down.
    if (kzwJel && Nas_IsHyperelastic(DBT_ELEMENT, eid)) {
        Begin(tria ? "CTRIAX" : "CQUADX", eid, "L");
        AddId(eid);
        AddId(e.property);
        const bool para = e.elemType == ELEM_AXISYMMETRIC_PARABOLIC;
        // In the parabolic form even a corner of 0 is left blank, while the linear form prints it
        // as 0.
        for (int i = 0; i < (tria ? 3 : 4); ++i) para ? AddOpt(e.node[i]) : AddId(e.node[i]);
        if (para)
            for (int i = 4; i < (tria ? 7 : 8); ++i) AddOpt(e.node[i]);
        Emit();
        return;
    }
    const bool flag = e.materialAngleSet != 0;
    double angle = 0.0;
    if (flag) {
        // The reference frame is fixed: x axis, z axis and their cross product, x cross z, which
        // is minus y.
        const double a[3] = {1, 0, 0}, sv[3] = {0, 0, 1}, r[3] = {0, -1, 0};
        angle = Nas_ExportMaterialAngle(&e, a, sv, r);
    }
    if (!ReadElementProperty(e.property)) return;
    const int32_t mid = g_pass.prop.material;
    if (e.elemType == ELEM_AXISYMMETRIC && e.topology == TOPO_TRIA3) {
        // This dialect gets the linear triangle as a CTRIAX6 with its three midside fields blank;
        // the angle follows the sixth node field. The others get the three-node CTRIARG.
        if (s->programCode == PROG_KZW_NASTRAN) {
            Begin("CTRIAX6", eid, "L");
            AddId(eid);
            AddId(mid);
            AddId(e.node[0]);
            AddBlank();
            AddId(e.node[1]);
            AddBlank();
            AddId(e.node[2]);
            AddBlank();
            if (flag) AddReal(angle);
        } else {
            Begin("CTRIARG", eid);
            AddId(eid);
            AddId(e.node[0]);
            AddId(e.node[1]);
            AddId(e.node[2]);
            if (flag) AddReal(angle);
            else AddBlank();
            AddId(mid);
        }
        Emit();
        return;
    }
    if (e.elemType == ELEM_AXISYMMETRIC_PARABOLIC && e.topology == TOPO_TRIA6) {
        Begin("CTRIAX6", eid, "L");
        AddId(eid);
        AddId(mid);
        // CTRIAX6 lists the nodes around the edge, corner and midside in turn. The corners are in
        // slots 0, 1, 2 and the midsides in 4, 5, 6, which gives 0, 4, 1, 5, 2, 6.
        const int order[6] = {0, 4, 1, 5, 2, 6};
        for (int i : order) AddOpt(e.node[i]);
        if (flag) AddReal(angle);
        Emit();
        return;
    }
    // Reached by quadrilaterals that did not take the hyperelastic branch, and by pairs of type
    // and topology that do not match.
    NotSupported(eid);
}

void WriteSolid(const ElementRecord& e, int32_t eid)
{
    // The element type decides about midsides, not the topology: a linear solid with a ten-node
    // topology is written with its corners alone.
    const bool para = e.elemType == ELEM_SOLID_PARABOLIC;
    auto mid = [&](int slot) {
        if (para) AddOpt(e.node[slot]);
        else AddBlank();
    };
    switch (e.topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10:
        Begin("CTETRA", eid, "L");
        AddId(eid);
        AddId(e.property);
        // Solids use the slots of a brick, with gaps. The tetrahedron has its base in 0, 1, 2 and
        // its apex in 4; slot 3 is unused.
        for (int sl : {0, 1, 2, 4}) AddId(e.node[sl]);
        // The first two midsides share the first line with the corners. A linear tetrahedron
        // writes them as blanks, the parabolic one continues with the other four.
        mid(8);
        mid(9);
        if (para)
            for (int sl : {10, 12, 13, 14}) AddOpt(e.node[sl]);
        break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        Begin("CPENTA", eid, "LA");
        AddId(eid);
        AddId(e.property);
        // A wedge is a brick without every fourth slot: 3, 7, 11, 15 and 19 are left out, for
        // corners and midsides alike.
        for (int sl : {0, 1, 2, 4, 5, 6}) AddId(e.node[sl]);
        if (para)
            for (int sl : {8, 9, 10, 12, 13, 14, 16, 17, 18}) AddOpt(e.node[sl]);
        break;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
        Begin("CHEXA", eid, "LA");
        AddId(eid);
        AddId(e.property);
        for (int sl = 0; sl < 8; ++sl) AddId(e.node[sl]);
        if (para)
            for (int sl = 8; sl < 20; ++sl) AddOpt(e.node[sl]);
        break;
    case TOPO_PYRAMID:
        // Written rather than dropped: a pyramid left out of the deck would be lost silently.
        Begin("CPYRAM", eid, "L");
        AddId(eid);
        AddId(e.property);
        // Four base nodes and the apex in slot 4. Midsides are not written for this shape.
        for (int sl = 0; sl < 5; ++sl) AddId(e.node[sl]);
        break;
    default:
        // Other topologies are reported rather than dropped without a word.
        NotSupported(eid);
        return;
    }
    Emit();
}

void WriteSolidCosmic(const ElementRecord& e, int32_t eid)
{
    const NastranWriterState* s = Nas_State();
    // The COSMIC solids name a material on most of their cards, so the number is taken from the
    // property; the CIHEX cards below name the property itself.
    const int32_t mid = ReadElementProperty(e.property) ? g_pass.prop.material : 0;
    switch (e.topology) {
    case TOPO_TETRA4:
        Begin("CTETRA", eid);
        AddId(eid);
        AddId(mid);
        for (int sl : {0, 1, 2, 4}) AddId(e.node[sl]);
        break;
    case TOPO_WEDGE6:
        Begin("CWEDGE", eid);
        AddId(eid);
        AddId(mid);
        for (int sl : {0, 1, 2, 4, 5, 6}) AddId(e.node[sl]);
        break;
    case TOPO_BRICK8: {
        const char* names[3] = {"CHEXA1", "CHEXA2", "CIHEX1"};
        // A choice outside 0 to 2 falls back to CHEXA1, so the name table is not read past its
        // end.
        const int32_t t = s->cosmicSolidType >= 0 && s->cosmicSolidType <= 2 ? s->cosmicSolidType : 0;
        Begin(names[t], eid, "L");
        AddId(eid);
        AddId(t == 2 ? e.property : mid);
        for (int sl = 0; sl < 8; ++sl) AddId(e.node[sl]);
        break;
    }
    case TOPO_BRICK20:
        // The only parabolic brick of the dialect, whichever linear form is chosen.
        Begin("CIHEX2", eid, "LA");
        AddId(eid);
        AddId(e.property);
        // The card goes around the lower face with corners and midsides in turn, then lists the
        // four midsides of the upright edges, then goes around the upper face. Slots 0 to 7 are
        // corners and are printed even when 0; the others may be blank.
        for (int sl : {0, 8, 1, 9, 2, 10, 3, 11, 12, 13, 14, 15, 4, 16, 5, 17, 6, 18, 7, 19}) {
            const bool corner = sl < 8;
            corner ? AddId(e.node[sl]) : AddOpt(e.node[sl]);
        }
        break;
    default: UnsupportedElement(eid); return;
    }
    Emit();
}

void WriteSpring(const ElementRecord& e, int32_t eid)
{
    NastranWriterState* s = Nas_State();
    if (!ReadElementProperty(e.property)) return;
    const PropertyRecord p = g_pass.prop;
    const double k = p.value[0];
    // A spring without stiffness is a pure damper and keeps its own property number. The rod
    // branch below would give it a section of zero.
    if (k == 0.0) {
        Begin("CVISC", eid);
        AddId(eid);
        AddId(e.property);
        AddId(e.node[0]);
        AddId(e.node[1]);
        Emit();
        return;
    }
    // The rod made below carries stiffness alone, so a spring that also has damping is reported.
    if (p.value[1] != 0.0)
        Msg_Print(MSGF_ERROR, NAS_MSG_DAMPING_STIFFNESS, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(eid));
    NodeRecord a, b;
    int32_t pid = e.property;
    if (ReadElementNode(e.node[0], &a) && ReadElementNode(e.node[1], &b)) {
        // A rod's stiffness depends on its length, so the section must be computed for each
        // spring, and two springs of one property get two generated PROD cards. A length of zero
        // has no such section and is refused.
        const double len = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
        if (len == 0.0) {
            Msg_Print(MSGF_ERROR, NAS_MSG_ZERO_LENGTH, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(eid));
            return;
        }
        // One material serves all generated rods, so it is written for the first of them and the
        // flag is cleared. The number search starts at the ID already set, or at 1, and passes
        // over materials of the model.
        if (s->genMatPending) {
            s->genMatPending = 0;
            s->genMatId =
                Db_NextId(1, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->genMatId > 0 ? s->genMatId : 1, 1);
            Begin("MAT1", 0);
            AddId(s->genMatId);
            AddReal(1000000.0);
            // The shear modulus is left blank, for Nastran to derive from the other two: 1000000 /
            // (2 * 1.25) = 400000, the divisor used for torsional springs below.
            AddBlank();
            AddReal(0.25);
            Emit();
        }
        // The next property ID that neither the model nor an earlier generated PROD uses.
        s->genPropId = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->genPropId + 1, 1);
        pid = s->genPropId;
        Begin("PROD", eid);
        AddId(pid);
        AddId(s->genMatId);
        if (p.optionB != 0) {
            // Axial spring.
            AddReal(k * len / 1000000.0);
            AddBlank();
        } else {
            AddBlank();
            // The same for a torsional spring, with k = G J / L: 5000 over a length of 2 gives a
            // torsion constant of 0.025. The area stays blank.
            AddReal(k * len / 400000.0);
        }
        Emit();
        // Keep the generated property from being reused by an element's own cached record.
        g_pass.propOk = false;
    }
    Begin("CROD", eid);
    AddId(eid);
    AddId(pid);
    AddId(e.node[0]);
    AddId(e.node[1]);
    Emit();
    ++g_pass.springsAsRods;
}

void WriteDofSpring(const ElementRecord& e, int32_t eid)
{
    const NastranWriterState* s = Nas_State();
    if (!ReadElementProperty(e.property)) return;
    // A reference into the shared record, valid here because no other property is read before the
    // card is out.
    const PropertyRecord& p = g_pass.prop;
    const int32_t c1 = p.optionC, c2 = p.optionD;
    // This dialect takes CELAS1 whatever the stiffness is, with the components as the property
    // holds them. The other dialects pass them through Nas_PointComponent together with the node.
    if (s->programCode == PROG_GENESIS) {
        Begin("CELAS1", eid);
        AddId(eid);
        AddId(e.property);
        AddId(e.node[0]);
        AddId(c1);
        AddId(e.node[1]);
        AddId(c2);
    } else if (p.value[0] != 0.0) {
        // The stiffness and damping on a PELAS of the property's own number (a CELAS2 carries
        // none: read back, the spring had a property of a new number).
        Begin("CELAS1", eid);
        AddId(eid);
        AddId(e.property);
        AddId(e.node[0]);
        AddId(Nas_PointComponent(e.node[0], c1));
        AddId(e.node[1]);
        AddId(Nas_PointComponent(e.node[1], c2));
    } else {
        // No stiffness: the damping value goes on the element card itself, so no property is
        // named.
        Begin("CDAMP2", eid);
        AddId(eid);
        AddReal(p.value[1]);
        AddId(e.node[0]);
        AddId(Nas_PointComponent(e.node[0], c1));
        AddId(e.node[1]);
        AddId(Nas_PointComponent(e.node[1], c2));
    }
    Emit();
}

void WriteNasMass(const ElementRecord& e, int32_t eid)
{
    if (!ReadElementProperty(e.property)) return;
    // Recorded for both card forms, because neither has a field for the property.
    g_pass.massProperties.insert(e.property);
    const double* v = g_pass.prop.value;
    // My and Mz of (nearly) zero are the mass M itself.
    const double m = v[7], my = std::fabs(v[11]) < 1e-15 ? m : v[11], mz = std::fabs(v[12]) < 1e-15 ? m : v[12];
    // CONM2 has room for one mass, so it is used when the three directions agree. M = 10 with My
    // and Mz of 0 goes out as a CONM2; with My = 12 the masses differ and the matrix form is
    // needed.
    if (std::fabs(m - my) < 1e-8 && std::fabs(m - mz) < 1e-8) {
        Begin("CONM2", eid, "L");
        AddId(eid);
        AddId(e.node[0]);
        AddId(g_pass.prop.csys);
        AddReal(m);
        AddReal(v[8]);
        AddReal(v[9]);
        AddReal(v[10]);
        // Fills the eighth field, so that the six inertia values start the second line.
        AddBlank();
        for (int i = 1; i <= 6; ++i) AddReal(v[i]);
        Emit();
        return;
    }
    // Only the lower triangle is filled, as CONM1 is symmetric and takes nothing else. The
    // products of inertia change sign: CONM2 takes them positive and puts in the minus itself,
    // whereas CONM1 takes the matrix terms as they are.
    double mm[6][6] = {};
    mm[0][0] = m;
    mm[1][1] = my;
    mm[2][2] = mz;
    mm[3][3] = v[1];
    mm[4][3] = -v[2];
    mm[4][4] = v[3];
    mm[5][3] = -v[4];
    mm[5][4] = -v[5];
    mm[5][5] = v[6];
    Begin("CONM1", eid, "LA");
    AddId(eid);
    AddId(e.node[0]);
    AddId(g_pass.prop.csys);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j <= i; ++j) AddReal(mm[i][j]);
    Emit();
}

void WriteMassMatrix(const ElementRecord& e, int32_t eid)
{
    if (!ReadElementProperty(e.property)) return;
    Begin("CONM1", eid, "LA");
    AddId(eid);
    AddId(e.node[0]);
    AddId(g_pass.prop.csys);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= i; ++j) AddReal(g_pass.prop.value[6 * (j - 1) + (i - 1)]);
    Emit();
}

// The components as one number, unlike the text of DofDigits: the first three flags give 123. No
// flags give 0, which AddOpt turns into a blank field.
int32_t DofCode(const uint8_t flags[6])
{
    int32_t code = 0;
    for (int i = 0; i < 6; ++i)
        if (flags[i]) code = code * 10 + (i + 1);
    return code;
}

void WriteNasRigid(const ElementRecord& e, int32_t eid)
{
    const NastranWriterState* s = Nas_State();
    const bool cosmic = s->programCode == PROG_COSMIC_NASTRAN;
    // The first flag of releaseB is no release here: it tells an interpolation element from a
    // rigid one.
    const bool rbe3 = e.releaseB[0] != 0;
    Begin(rbe3 ? (cosmic ? "CRBE3" : "RBE3") : (cosmic ? "CRBE2" : "RBE2"), eid, "");
    AddId(eid);
    if (rbe3) {
        // The RBE3 has an unused field after its number; then come the reference node and its
        // components. The RBE2 names its independent node at once.
        AddBlank();
        AddId(e.node[0]);
        AddOpt(DofCode(e.releaseA));
    } else {
        AddId(e.node[0]);
        AddOpt(DofCode(e.releaseA));
    }
    double weight = 0.0;
    int32_t dofs = 0;
    if (e.nodeListA > 0) {
        for (int32_t id : Db_Ids(DBT_ID_TABLE, e.nodeListA)) {
            IdTableRecord r;
            int32_t key = id;
            if (!Db_Read(key, &r, e.nodeListA)) continue;
            if (rbe3) {
                const int32_t code = DofCode(r.dof);
                // An RBE3 lists its nodes in groups, each led by a weight and components, and a
                // new group starts when either changes from one entry to the next. Nodes 1 and 2
                // with weight 1 and node 3 with weight 2, all in 123, give 1.0, 123, 1, 2, 2.0,
                // 123, 3.
                if (r.factor != weight || code != dofs) {
                    weight = r.factor;
                    dofs = code;
                    AddReal(weight);
                    AddOpt(code);
                }
            }
            AddOpt(r.node);
        }
    }
    Emit();
}

void WriteSlideLine(const ElementRecord& e, int32_t eid)
{
    if (!ReadElementProperty(e.property)) return;
    const PropertyRecord p = g_pass.prop;
    // Both segments write cards through the shared card buffer, so they must be complete before
    // BCONP is begun. Their returned numbers are what BCONP refers to.
    const int32_t master = Nas_WriteSlideSegment(e.nodeListA, p.value[10]);
    const int32_t slave = Nas_WriteSlideSegment(e.nodeListB, p.value[11]);
    Begin("BCONP", eid);
    AddId(eid);
    AddId(slave);
    AddId(master);
    AddBlank();
    if (p.value[0] != 0.0) AddReal(p.value[0]);
    else AddBlank();
    // The property number serves as the friction reference, given only when one of these two
    // values is set.
    if (p.value[1] != 0.0 || p.value[4] != 0.0) AddOpt(e.property);
    else AddBlank();
    AddId(p.optionA ? 2 : 1);
    AddOpt(p.csys);
    Emit();
    Begin("BOUTPUT", eid);
    AddId(eid);
    AddText("ALL");
    Emit();
}

// Sends the element to the writer for its type, after refusing what the dialect has no card for.
// It returns no status: the caller finds out from the output whether anything was written, so a
// branch that writes nothing needs no further signal.
void WriteNasElement(ElementRecord& e, int32_t eid)
{
    const NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    const bool cosmic = code == PROG_COSMIC_NASTRAN, genesis = code == PROG_GENESIS, vyr = code == PROG_VYR_NASTRAN;
    // Rigid elements and slide lines are left out of this check, as they take nodes from ID lists
    // and not from the slots alone.
    if (e.elemType != ELEM_RIGID && e.elemType != ELEM_SLIDE_LINE && !NodesExist(e, eid)) return;
    switch (e.elemType) {
    case ELEM_ROD:
    case ELEM_TUBE: {
        if (e.elemType == ELEM_TUBE) {
            if (genesis) {
                UnsupportedElement(eid);
                return;
            }
            // In a heat transfer deck of this dialect, a tube with both of these property values
            // at zero is passed over without a message.
            if (s->heatTransfer && code == PROG_KZW_NASTRAN && ReadElementProperty(e.property) &&
                g_pass.prop.value[0] == 0.0 && g_pass.prop.value[1] == 0.0)
                return;
        }
        Begin(e.elemType == ELEM_ROD ? "CROD" : "CTUBE", eid);
        AddId(eid);
        AddId(e.property);
        AddId(e.node[0]);
        AddId(e.node[1]);
        Emit();
        return;
    }
    case ELEM_BAR:
    case ELEM_BEAM: WriteBarBeam(e, eid); return;
    case ELEM_SPRING: WriteSpring(e, eid); return;
    case ELEM_DOF_SPRING: WriteDofSpring(e, eid); return;
    case ELEM_CURVED_BEAM:
    case ELEM_CURVED_TUBE:
        if (vyr || cosmic || genesis) {
            UnsupportedElement(eid);
            return;
        }
        Begin("CBEND", eid);
        AddId(eid);
        AddId(e.property);
        AddId(e.node[0]);
        AddId(e.node[1]);
        AddOrientation(e);
        AddId(3);
        Emit();
        return;
    case ELEM_GAP:
        if (cosmic || genesis) {
            NotSupported(eid);
            return;
        }
        Begin("CGAP", eid);
        AddId(eid);
        AddId(e.property);
        AddId(e.node[0]);
        AddId(e.node[1]);
        AddOrientation(e);
        // The coordinate system field is added only when the property's option asks for one;
        // otherwise the card ends after the orientation.
        if (ReadElementProperty(e.property) && g_pass.prop.optionA) AddId(g_pass.prop.csys);
        Emit();
        return;
    case ELEM_PLOT_ONLY:
        if (genesis) {
            UnsupportedElement(eid);
            return;
        }
        Begin("PLOTEL", eid);
        AddId(eid);
        AddId(e.node[0]);
        AddId(e.node[1]);
        Emit();
        return;
    case ELEM_SHEAR:
        if (e.topology != TOPO_QUAD4) {
            NotSupported(eid);
            return;
        }
        Begin("CSHEAR", eid);
        AddId(eid);
        AddId(e.property);
        for (int i = 0; i < 4; ++i) AddId(e.node[i]);
        Emit();
        return;
    case ELEM_PLANE_STRAIN:
        if (vyr || cosmic) {
            UnsupportedElement(eid);
            return;
        }
        WriteShellLinear(e, eid);
        return;
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_LAMINATE: WriteShellLinear(e, eid); return;
    case ELEM_PLANE_STRAIN_PARABOLIC:
        if (vyr || cosmic || genesis) {
            UnsupportedElement(eid);
            return;
        }
        WriteShellParabolic(e, eid);
        return;
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_BENDING_PLATE_PARABOLIC:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE_PARABOLIC:
        if (cosmic || genesis) {
            UnsupportedElement(eid);
            return;
        }
        WriteShellParabolic(e, eid);
        return;
    case ELEM_AXISYMMETRIC:
        if (genesis) {
            UnsupportedElement(eid);
            return;
        }
        WriteAxisymmetric(e, eid);
        return;
    case ELEM_AXISYMMETRIC_PARABOLIC:
        if (vyr || cosmic || genesis) {
            UnsupportedElement(eid);
            return;
        }
        WriteAxisymmetric(e, eid);
        return;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        if (cosmic) {
            WriteSolidCosmic(e, eid);
            return;
        }
        if (genesis && e.elemType == ELEM_SOLID_PARABOLIC) {
            UnsupportedElement(eid);
            return;
        }
        WriteSolid(e, eid);
        return;
    case ELEM_MASS: WriteNasMass(e, eid); return;
    case ELEM_MASS_MATRIX:
        if (genesis) {
            UnsupportedElement(eid);
            return;
        }
        WriteMassMatrix(e, eid);
        return;
    case ELEM_RIGID: WriteNasRigid(e, eid); return;
    // Nothing is written; the element is kept in a set and named with the others after the walk.
    case ELEM_PLOT_PLANAR: g_pass.plotPlanar.insert(eid); return;
    case ELEM_SLIDE_LINE:
        if (code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN) WriteSlideLine(e, eid);
        else g_pass.slideLines.insert(eid);
        return;
    default: UnsupportedElement(eid); return;
    }
}

}  // namespace

// Writes a segment and, if needed, its width, and returns the number for the card that refers to
// it. It overwrites the shared card, so the caller must not have one half composed.
int32_t Nas_WriteSlideSegment(int32_t listSet, double width)
{
    NastranWriterState* s = Nas_State();
    // Raised before use, so each segment gets a number of its own within the run of this counter.
    const int32_t id = ++s->blsegId;
    Begin("BLSEG", id, "");
    AddId(id);
    if (listSet > 0)
        for (int32_t n : Db_Ids(DBT_ID_TABLE, listSet)) {
            IdTableRecord r;
            int32_t key = n;
            if (Db_Read(key, &r, listSet)) AddId(r.node);
        }
    Emit();
    // The width card carries the segment's number, which ties the two together; a width of zero
    // gets no card.
    if (std::fabs(width) > 1e-15) {
        Begin("BWIDTH", id);
        AddId(id);
        AddReal(width);
        Emit();
    }
    return id;
}

// Runs the pass in a fixed order: reset the state, learn which nodes exist, walk the elements,
// report. The node bits must be complete before the walk, since a node missing from them makes its
// elements fail the check.
void Nas_WriteElements()
{
    NastranWriterState* s = Nas_State();
    g_pass.card = CardText{};
    g_pass.offsetsDropped = 0;
    g_pass.laminatesPlain = 0;
    g_pass.zeroCorners = 0;
    g_pass.cornersDropped = 0;
    g_pass.springsAsRods = 0;
    g_pass.beamsAsBars.clear();
    g_pass.massProperties.clear();
    g_pass.plotPlanar.clear();
    g_pass.slideLines.clear();
    g_pass.propId = 0;
    // Drops the property cached by an earlier pass, which may have changed in the model since.
    g_pass.propOk = false;
    g_pass.nodeBits.clear();
    // The nodes from their pages' slot bits, one page at a time (past the cache for the pages it
    // lacks); a page that cannot be read leaves the IDs to the search, one at a time.
    auto markNode = [](int32_t id) {
        const size_t word = static_cast<size_t>(id) >> 6;
        // Grows 1024 words, or 65536 IDs, beyond what is needed, so that rising node numbers do
        // not cause a resize at every word.
        if (word >= g_pass.nodeBits.size()) g_pass.nodeBits.resize(word + 1024, 0);
        g_pass.nodeBits[word] |= uint64_t{1} << (id & 63);
    };
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t*,
                    int32_t) -> bool {
        // The visitor captures nothing and gets markNode through the context pointer, which must
        // therefore point to that very lambda.
        auto* mark = static_cast<decltype(markNode)*>(context);
        for (int32_t slot = 0; slot < slots; ++slot)
            if (Db_SlotInUse(useBits, slot) && static_cast<int64_t>(firstId) + slot >= ID_MIN &&
                static_cast<int64_t>(firstId) + slot <= ID_MAX)
                (*mark)(firstId + slot);
        return true;
    };
    // If the nodes have not changed since the grid pass, its bits are taken over and no node page
    // is read again.
    if (g_keptGrids.valid && g_keptGrids.nodeStamp == Db_ChangeStamp(DBT_NODE)) {
        g_pass.nodeBits = std::move(g_keptGrids.bits);
    } else if (!Db_VisitPages(DBT_NODE, SET_MAIN, visit, &markNode)) {
        // The visit may have marked some pages before it failed, so the slower search starts from
        // nothing.
        g_pass.nodeBits.clear();
        for (int32_t id : Db_Ids(DBT_NODE)) markNode(id);
    }
    Nas_SetFieldMode(NAS_CLASS_ELEMENT);
    int32_t visited = 0, written = 0;
    // The kinds of the elements the dialect took none of, for the refusal of a deck without elements.
    std::set<std::pair<int32_t, int32_t>> refusedKinds;
    const ModelHeader* h = Db_Header();
    // The walk is skipped when the header shows an empty range, its highest ID below its lowest.
    // Without a header it is tried all the same.
    if (!h || h->highestId[DBT_ELEMENT] >= h->lowestId[DBT_ELEMENT]) {
        // A batch of elements at a time: one page lookup a batch instead of one a record.
        for (DbBatchWalk<ElementRecord> walk; walk.Next();) {
            ++visited;
            // An element is written when its cards reach the deck.
            const int64_t before = OutFile_Written();
            WriteNasElement(walk.Record(), walk.Id());
            if (OutFile_Written() != before) ++written;
            else if (refusedKinds.size() < 16) refusedKinds.insert({walk.Record().elemType, walk.Record().topology});
        }
    }
    if (visited > 0 && written == 0) {
        // A deck without elements solves nothing: it is not kept, and the dialect's kinds are named.
        s->noElementWritten = 1;
        s->deckDamaged = 1;
        std::string kinds;
        for (const auto& [type, topology] : refusedKinds) {
            if (!kinds.empty()) kinds += ", ";
            // Indexed by topology code, so the order must match the TOPO values; a code outside
            // the 15 names leaves the shape out.
            static const char* const SHAPES[] = {"Line2",  "Line3",   "Tria3",  "Tria6",   "Quad4",  "Quad8",
                                                 "Tetra4", "Wedge6",  "Brick8", "Point1",  "Tetra10", "Wedge15",
                                                 "Brick20", "Rigid",  "Pyramid"};
            kinds += Deck_ElementKindName(type);
            if (topology >= 0 && topology < 15) kinds += std::string(" ") + SHAPES[topology];
        }
        char text[400];
        std::snprintf(text, sizeof text, "None of the model's %ld element(s) (%s) can be written in the %s dialect%s.",
                      static_cast<long>(visited), kinds.c_str(), Nas_TranslatorName(),
                      s->programCode == PROG_COSMIC_NASTRAN
                          ? ": its solids are tetrahedra and wedges of corner nodes, bricks of 8 or 20 nodes"
                          : "");
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
    }
    // From here on, losses and substitutions are reported once for the whole pass, as counts or
    // lists of IDs, instead of once per element.
    if (g_pass.offsetsDropped) Msg_Print(MSGF_ERROR, NAS_MSG_OFFSETS_SKIPPED, static_cast<long>(g_pass.offsetsDropped));
    if (g_pass.laminatesPlain) Msg_Print(MSGF_ERROR, NAS_MSG_LAMINATE_ORIENT, static_cast<long>(g_pass.laminatesPlain));
    if (g_pass.zeroCorners)
        Msg_PrintText(MSGF_ERROR | MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Plate Element(s) with a corner of zero thickness: a deck's zero corner is the "
                      "property's thickness",
                      static_cast<long>(g_pass.zeroCorners));
    if (g_pass.cornersDropped)
        Msg_PrintText(MSGF_ERROR | MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Plate Element(s) with corner thicknesses written with their property's thickness only: "
                      "the dialect's plate cards carry no corner thicknesses",
                      static_cast<long>(g_pass.cornersDropped));
    Nas_ReportBucklingPlates();
    if (g_pass.springsAsRods)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%ld Spring Element(s) written as CROD of their stiffness",
                      static_cast<long>(g_pass.springsAsRods));
    Deck_NameElementsWrittenAs(g_pass.beamsAsBars, "CBAR (the dialect has no CBEAM)");
    Deck_NamePropertiesUnnumbered(g_pass.massProperties,
                                  "CONM2 and CONM1 cards carry a point mass's values, not its property number");
    Deck_NameElementsSkipped(g_pass.plotPlanar, "the deck has no plot-only card for a planar element");
    Deck_NameElementsSkipped(g_pass.slideLines, "the dialect has no slide line cards");
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(written), Shell_EntityTypeName(DBT_ELEMENT));
    // Assigning a new vector gives the memory back, which clear() would keep reserved.
    g_pass.nodeBits = std::vector<uint64_t>();
    // The bits may have been moved out above while the valid flag stayed true. The reset keeps a
    // later pass with the same stamp from using the emptied vector.
    g_keptGrids = KeptGrids{};
    (void)s;
}

// Takes over the bits for the next Nas_WriteElements, which uses them once and then drops them.
// The stamp must be the nodes' change stamp for the state the bits describe, and a second call
// before that pass replaces the first.
void Nas_KeepGridIds(std::vector<uint64_t>&& bits, uint64_t nodeStamp)
{
    g_keptGrids.bits = std::move(bits);
    g_keptGrids.nodeStamp = nodeStamp;
    g_keptGrids.valid = true;
}
