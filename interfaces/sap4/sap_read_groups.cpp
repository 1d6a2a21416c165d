// The SAP4 deck reader's element groups: one reader per group type (truss, beam, plate and
// shell, solid with 8 to 21 nodes), each numbering its materials, properties and elements above
// the model's highest IDs, with its load factor cards and the stress-free temperatures of its
// properties.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/msg/message_ask.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "entities/elements/elem_check.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_messages.h"
#include "interfaces/sap4/sap_read_internal.h"
#include "interfaces/sap4/sap_reader.h"
#include "interfaces/sap4/sap_results.h"
#include "interfaces/sap4/sap_writer.h"
#include "platform/win/win_defs.h"

namespace {

// Turns the element group section of a SAP4 deck into materials, properties, elements and loads of
// the model. Sap_ReadElementGroups, at the end, reads a group's control card and hands it to the
// reader of its type. A reader opens a SapGroup with SapGroup_Begin, which fixes the ID bases,
// takes its cards in the deck's order and closes with SapGroup_End, which stores reference
// temperatures and reports counts. The current card, the factor table and the scratch load sets
// are shared through SapModel, so fields of a card must be taken before the next one is read.
constexpr int32_t SAP_MATL_V_DENSITY = 49, SAP_MATL_V_REF_TEMP = 51;
// Positions in the value array of a property. Their meaning depends on the property type: position
// 0 is the area of a rod or beam, the thickness of a planar property, the stiffness of a spring
// and the outer diameter of a tube.
constexpr int32_t SAP_PROP_V_AREA = 0, SAP_PROP_V_I1 = 1, SAP_PROP_V_I2 = 2, SAP_PROP_V_J = 4;
constexpr int32_t SAP_PROP_V_SHEAR_Y = 5, SAP_PROP_V_SHEAR_Z = 6;
// Planar properties: fibre distances, bending stiffness ratio and transverse shear thickness ratio.
constexpr int32_t SAP_PROP_V_FIBRE_1 = 8, SAP_PROP_V_FIBRE_2 = 9, SAP_PROP_V_BENDING_RATIO = 10;
constexpr int32_t SAP_PROP_V_SHEAR_RATIO = 11;

// The numbering bases of one group and what it counts.
struct SapGroup {
    // The group's place in the deck, counted from 1. It goes into titles and messages and takes no
    // part in the numbering of IDs.
    int32_t number;
    // A number n of the file becomes ID base + n. The bases are taken once and must stay as they
    // are while the group is read, because elements find their materials and properties by the
    // same sum. With pb = 10, the file's property 3 is ID 13 throughout the group.
    int32_t mb, pb, eb;  // highest material, property and element IDs when the group began
    int32_t stored = 0;
    // These hold the file's own numbers, without the base, and mean nothing while stored is 0.
    int32_t firstCard = 0, lastCard = 0;   // lowest and highest element numbers of the file stored
    // Gathered while elements are read and written to the materials at the end of the group, since
    // the temperature stands on the element card and the model keeps it with the material.
    std::map<int32_t, double> stressFree;  // by property ID
    // The elements the group's card gives (-1 where its cards are read by that count, not by
    // number), the element cards read and the numbers from 1 to it they gave.
    int32_t declared = -1;
    // Counts repeated and out-of-range numbers too, unlike the set below. The difference between
    // the two is the number of surplus cards.
    int64_t cards = 0;
    std::set<int32_t> numbers;
};

// Searches backwards from the largest ID. An empty model gives 0, so the first group read into it
// keeps the file's numbers unchanged.
int32_t SapGroup_Highest(int32_t type)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

// Must run before the group stores anything, or the group's own records would raise the bases.
// Readers that count their cards instead of watching the numbers leave elements at -1, which turns
// off the comparison in SapGroup_End.
SapGroup SapGroup_Begin(int32_t number, int32_t elements = -1)
{
    SapGroup g;
    g.number = number;
    g.declared = elements;
    g.mb = SapGroup_Highest(DBT_MATERIAL);
    g.pb = SapGroup_Highest(DBT_PROPERTY);
    g.eb = SapGroup_Highest(DBT_ELEMENT);
    return g;
}

// An element card numbered n, counted against the group's count of elements.
void SapGroup_Card(SapGroup& g, int32_t n)
{
    ++g.cards;
    // With 3 elements declared, the cards 1, 2, 2, 3 give a card count of 4 and a set of 3
    // numbers, hence one surplus card. A card numbered 7 would also raise the count alone.
    if (n >= 1 && n <= g.declared) g.numbers.insert(n);
}

// An ID base + n of the group, or 0 with an error when it leaves the ID range.
int32_t SapGroup_Id(int32_t base, int32_t n, int32_t type)
{
    // The limit is compared by subtraction so that base + n is formed only when it fits. Numbers
    // below 1 are refused too, as they would fall on the base itself or on IDs of earlier groups.
    if (n < 1 || n > SAP_READ_MAX_ID - base) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_READ_ERROR, Shell_EntityTypeName(type), static_cast<long>(n));
        return 0;
    }
    return base + n;
}

// A damaged field in a material ends the reading, whereas a damaged element is passed over:
// properties and elements refer to the material, so leaving it out would leave them without one.
// The caller must have read all the material's fields before this call.
bool SapGroup_StoreMaterial(SapGroup& g, int32_t m, MaterialRecord* r)
{
    const int32_t id = SapGroup_Id(g.mb, m, DBT_MATERIAL);
    if (id == 0) return false;
    if (Sap_RefuseDamaged()) return false;
    // A title the reader has already set is kept; an empty one is made from the number in the file
    // and the group, so that the origin of a renumbered material can still be seen.
    if (r->title[0] == '\0') Sap_GroupEntityTitle("Matl", m, g.number, r->title);
    Matl_DeriveConstants(r);
    return Sap_Stored(Db_Write(id, r));
}

// Mass density from a weight density where the card gives no mass density.
double SapGroup_Density(double mass, double weight) { return mass == 0.0 ? weight / SAP_GRAVITY : mass; }

void SapGroup_InitMaterial(MaterialRecord* r, int32_t type)
{
    Ent_InitRecord(DBT_MATERIAL, r);
    r->matlType = type;
}

// A material of 0 marks a section that no element has claimed yet. Beam and pipe sections start
// this way, because their cards name no material and the element card supplies it.
void SapGroup_InitProperty(PropertyRecord* p, int32_t type, int32_t material)
{
    Ent_InitRecord(DBT_PROPERTY, p);
    p->propType = type;
    p->material = material;
}

// Returns true when the card asks for generated elements, which the readers do not make; the
// caller then gives up the deck. The position of the increment differs from card to card, so the
// caller passes the field number.
bool SapGroup_Generation(int32_t field)
{
    if (Sap_FieldInt(field) == 0) return false;
    Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_GENERATION);
    return true;
}

// Stores the element after its definition check (a failed check is reported and stored all the same).
bool SapGroup_StoreElement(SapGroup& g, int32_t n, ElementRecord* e)
{
    const int32_t id = SapGroup_Id(g.eb, n, DBT_ELEMENT);
    if (id == 0) return false;
    if (Sap_SkipDamaged()) return true;  // the element is passed over, named with its count
    for (int32_t node : e->node)
        if (node < 0 || node > SAP_READ_MAX_ID) {
            Msg_Print(MSGF_ERROR, SAP_MSG_ID_RANGE, Shell_EntityTypeName(DBT_NODE), static_cast<long>(node));
            return true;  // the element is left out
        }
    // A bad orientation node is dropped while the element is kept, unlike a bad end node, which
    // leaves the whole element out.
    if (e->orientNode < 0 || e->orientNode > SAP_READ_MAX_ID) e->orientNode = 0;
    if (!Elem_CheckDefinition(0, id, e, false, false, false, false, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
        // Noted here once for the whole deck; Sap_ReadModelFile shows the boxed message after the
        // database update.
        SapModel->correctionsFailed = true;
    }
    if (!Sap_Stored(Db_Write(id, e))) return false;
    // The first stored element seeds both ends of the range, so these tests must come before
    // stored is raised. Elements stored in the order 5, 3, 9 give a range of 3 to 9.
    if (g.stored == 0 || n < g.firstCard) g.firstCard = n;
    if (g.stored == 0 || n > g.lastCard) g.lastCard = n;
    ++g.stored;
    return true;
}

// A property can pass on one temperature only. A second, different one is reported, and the later
// value replaces the earlier.
void SapGroup_StressFree(SapGroup& g, int32_t property, double t)
{
    auto it = g.stressFree.find(property);
    if (it != g.stressFree.end() && it->second != t) Msg_Print(MSGF_ERROR, SAP_MSG_STRESS_FREE);
    g.stressFree[property] = t;
}

// Each stress-free temperature becomes the reference temperature of its property's material.
bool Sap_StoreReferenceTemps(SapGroup& g)
{
    for (const auto& [pid, t] : g.stressFree) {
        PropertyRecord p;
        MaterialRecord m;
        // A temperature noted for a property or material that does not exist is passed over
        // without a message and does not stop the others.
        if (!Db_Read(pid, &p) || !Db_Read(p.material, &m)) continue;
        // This replaces any reference temperature taken from a material card. Properties are
        // visited in ascending ID order, so where two of them share a material the one with the
        // higher ID decides.
        m.value[SAP_MATL_V_REF_TEMP] = t;
        if (!Sap_Stored(Db_Write(p.material, &m))) return false;
    }
    g.stressFree.clear();
    return true;
}

void SapGroup_NoteNewProperty(int32_t id)
{
    SapModelState* s = SapModel;
    // The count of 0 seeds the lowest number, because madeFirst would otherwise stay at its
    // starting value of 0. The range is kept over all groups and reported once after the deck is
    // read.
    if (s->madeProperties++ == 0 || id < s->madeFirst) s->madeFirst = id;
    if (id > s->madeLast) s->madeLast = id;
}

// Called last by each group reader, once its elements are stored, because the temperatures and the
// counts are complete only then. Missing or surplus cards are reported but do not make the group
// fail.
bool SapGroup_End(SapGroup& g)
{
    if (!Sap_StoreReferenceTemps(g)) return false;
    // A group after others numbers its properties after theirs (copies in the first group are
    // noted where they are made).
    if (g.pb > 0)
        for (int32_t id : Db_Ids(DBT_PROPERTY))
            if (id > g.pb) SapGroup_NoteNewProperty(id);
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(g.stored), Shell_EntityTypeName(DBT_ELEMENT));
    // The cards read until one numbered the group's count: a number of the count without a card
    // (a line lost, a generated run the reader does not make) or a card beyond them (a number
    // given again or past the count) is named.
    if (g.declared >= 0) {
        // The set holds a number once however often it came. With 10 elements declared and cards 1
        // to 9, 9 again and 12, the set holds 9 of 11 cards: one element is reported missing and
        // two cards as surplus.
        const int64_t given = static_cast<int64_t>(g.numbers.size());
        if (given < g.declared)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Element Group %ld gives %ld Element(s) and the file holds cards for %ld of them: %ld "
                          "missing.",
                          static_cast<long>(g.number), static_cast<long>(g.declared), static_cast<long>(given),
                          static_cast<long>(g.declared - given));
        if (g.cards > given)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Element Group %ld gives %ld Element(s) and the file holds %ld more Element Card(s): a "
                          "number given again or past the count, read as given.",
                          static_cast<long>(g.number), static_cast<long>(g.declared),
                          static_cast<long>(g.cards - given));
    }
    // The deck numbers elements within each group: those of a group after others get new IDs.
    if (g.stored != 0 && g.eb != 0)
        Msg_Print(MSGF_WARNING, MSG_GROUP_RENUMBERED, static_cast<long>(g.number), Shell_EntityTypeName(DBT_ELEMENT),
                  static_cast<long>(g.firstCard), static_cast<long>(g.lastCard), static_cast<long>(g.eb + g.firstCard),
                  static_cast<long>(g.eb + g.lastCard));
    return true;
}

// Needed before a group's factor cards because the table is shared by all groups and some groups
// fill part of it. A beam group reads no thermal row, and without this it would keep the one of
// the group before.
void SapGroup_ClearFactors() { std::memset(SapModel->factors, 0, sizeof SapModel->factors); }

// Reads factor cards: rows[k] is the table row card k fills (by cases A to D), -1 skips it.
bool SapGroup_FactorCards(std::initializer_list<int32_t> rows)
{
    for (int32_t row : rows) {
        if (!Sap_NextFullCard({10, 10, 10, 10})) return false;
        // The card is read before this test, so a row of -1 uses up its card and keeps the
        // following ones in step.
        if (row < 0) continue;
        for (int32_t c = 0; c < 4; ++c) SapModel->factors[row][c] = Sap_FieldReal(1 + c);
    }
    return true;
}

// Pressure loads of an element in the element load case sets: value times each pressure factor.
bool SapGroup_Pressure(int32_t element, double pressure, int32_t face)
{
    if (pressure == 0.0) return true;
    for (int32_t c = 0; c < 4; ++c) {
        const double v = pressure * SapModel->factors[SAP_ROW_PRESSURE][c];
        if (v == 0.0) continue;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_PRESSURE;
        l.entity = element;
        LoadRec_SetFace(l, face);
        l.value[0] = v;
        if (!Sap_AddLoad(SapModel->caseSets[c], l)) return false;
    }
    return true;
}

// ---- truss ----

bool Sap_ReadTrussGroup(int32_t number, int32_t elements, int32_t materials)
{
    SapGroup g = SapGroup_Begin(number, elements);
    // The loop ends at the card that carries the highest number, not after a count of cards: with
    // 3 materials, a card numbered 3 ends it even if card 2 never came. The other loops over last
    // in these readers work the same way.
    for (int32_t last = 0; last < materials;) {
        if (!Sap_NextCard({5, 10, 10, 10, 10, 10})) return false;
        const int32_t m = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        MaterialRecord r;
        SapGroup_InitMaterial(&r, MATL_ISOTROPIC);
        r.value[MATL_V_E1] = Sap_FieldReal(2);
        r.value[MATL_V_A11] = Sap_FieldReal(3);
        // The card gives both densities, mass in field 4 and weight in field 6; the weight is used
        // where the mass is zero.
        r.value[SAP_MATL_V_DENSITY] = SapGroup_Density(Sap_FieldReal(4), Sap_FieldReal(6));
        if (!SapGroup_StoreMaterial(g, m, &r)) return false;
        PropertyRecord p;
        // A truss material card also carries the area, so one card makes a material and a property
        // under the same number. That is why the element's material number can later be added to
        // the property base.
        SapGroup_InitProperty(&p, ELEM_ROD, g.mb + m);
        p.value[SAP_PROP_V_AREA] = Sap_FieldReal(5);
        Sap_GroupEntityTitle("Prop", m, number, p.title);
        const int32_t pid = SapGroup_Id(g.pb, m, DBT_PROPERTY);
        if (pid == 0 || !Sap_Stored(Db_Write(pid, &p))) return false;
    }
    SapGroup_ClearFactors();
    // The thermal row comes last here but stands elsewhere on the cards of other groups, so this
    // list cannot be shared between readers.
    if (!SapGroup_FactorCards({SAP_ROW_GX, SAP_ROW_GY, SAP_ROW_GZ, SAP_ROW_THERMAL})) return false;
    Sap_CheckThermalFactors(number);
    Sap_CheckGravityFactors();
    for (int32_t last = 0; last < elements;) {
        if (!Sap_NextCard({5, 5, 5, 5, 10, 5})) return false;
        if (SapGroup_Generation(6)) return false;
        const int32_t n = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        SapGroup_Card(g, n);
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_ROD;
        e.topology = TOPO_LINE2;
        e.node[0] = Sap_FieldInt(2);
        e.node[1] = Sap_FieldInt(3);
        // No check is made that this property was read. The number is moved by the same base as
        // the properties above, which keeps the two in step.
        e.property = g.pb + Sap_FieldInt(4);
        const double t = Sap_FieldReal(5);
        if (!SapGroup_StoreElement(g, n, &e)) return false;
        SapGroup_StressFree(g, e.property, t);
    }
    return SapGroup_End(g);
}

// ---- beam ----

// The property of a beam of section k and material m: Pb + k, taking the material when it has
// none yet, or a copy at the first free ID after Pb when it already has another.
int32_t SapGroup_BeamProperty(SapGroup& g, int32_t k, int32_t m)
{
    const int32_t pid = SapGroup_Id(g.pb, k, DBT_PROPERTY), mid = g.mb + m;
    PropertyRecord p;
    if (pid == 0 || !Db_Read(pid, &p)) return 0;
    if (p.material == mid) return pid;
    // The first beam to use the section settles its material. Say Pb is 10: section 2 is ID 12 and
    // takes material 1 from its first beam, and a later beam of section 2 with material 3 gets a
    // copy.
    if (p.material == 0) {
        p.material = mid;
        return Sap_Stored(Db_Write(pid, &p)) ? pid : 0;
    }
    // The search begins above the base, so a copy cannot land among the properties of earlier
    // groups. The section loop must be finished by now, or a copy could take a number that a
    // section card still needs.
    const int32_t copy = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, g.pb + 1, 1);
    if (Id_IsNone(copy)) return 0;
    // With a base above 0, SapGroup_End finds this copy by its ID, so it is noted here only for a
    // model that held no properties.
    if (g.pb == 0) SapGroup_NoteNewProperty(copy);
    p.material = mid;
    return Sap_Stored(Db_Write(copy, &p)) ? copy : 0;
}

bool Sap_ReadBeamGroup(int32_t number, int32_t elements, int32_t sections, int32_t fixedEndSets, int32_t materials)
{
    SapGroup g = SapGroup_Begin(number, elements);
    for (int32_t last = 0; last < materials;) {
        if (!Sap_NextCard({5, 10, 10, 10, 10})) return false;
        const int32_t m = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        MaterialRecord r;
        SapGroup_InitMaterial(&r, MATL_ISOTROPIC);
        r.value[MATL_V_E1] = Sap_FieldReal(2);
        r.value[MATL_V_NU12] = Sap_FieldReal(3);
        r.value[SAP_MATL_V_DENSITY] = SapGroup_Density(Sap_FieldReal(4), Sap_FieldReal(5));
        if (!SapGroup_StoreMaterial(g, m, &r)) return false;
    }
    for (int32_t last = 0; last < sections;) {
        if (!Sap_NextCard({5, 10, 10, 10, 10, 10, 10})) return false;
        const int32_t k = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        PropertyRecord p;
        // The section is stored without a material; SapGroup_BeamProperty fills it in when the
        // first beam refers to the section.
        SapGroup_InitProperty(&p, ELEM_BEAM, 0);
        p.value[SAP_PROP_V_AREA] = Sap_FieldReal(2);
        p.value[SAP_PROP_V_SHEAR_Y] = Sap_FieldReal(3);
        p.value[SAP_PROP_V_SHEAR_Z] = Sap_FieldReal(4);
        p.value[SAP_PROP_V_J] = Sap_FieldReal(5);
        // The card gives I2 before I1, the reverse of their order in the property, so these two
        // lines must not be put in sequence.
        p.value[SAP_PROP_V_I2] = Sap_FieldReal(6);
        p.value[SAP_PROP_V_I1] = Sap_FieldReal(7);
        Sap_GroupEntityTitle("Prop", k, number, p.title);
        const int32_t pid = SapGroup_Id(g.pb, k, DBT_PROPERTY);
        if (pid == 0 || !Sap_Stored(Db_Write(pid, &p))) return false;
    }
    SapGroup_ClearFactors();
    if (!SapGroup_FactorCards({SAP_ROW_GX, SAP_ROW_GY, SAP_ROW_GZ})) return false;
    Sap_CheckGravityFactors();
    // Fixed-end forces are not brought into the model, but their cards lie between the factors and
    // the elements and must be passed over. A set takes two cards, so 3 sets skip 6; the 64-bit
    // product cannot overflow on a large count.
    if (fixedEndSets > 0) {
        Msg_Print(MSGF_ERROR, SAP_MSG_FIXED_END_SETS, static_cast<long>(fixedEndSets), static_cast<long>(number));
        for (int64_t k = 0; k < 2LL * fixedEndSets; ++k)
            if (!Sap_SkipCard()) return false;
    }
    // Remembers the last section and material pair, so a run of like beams asks for its property
    // once and shares the same copy where one was made.
    int32_t lastK = -1, lastM = -1, lastProperty = 0;
    for (int32_t last = 0; last < elements;) {
        // Fields 11 and 12 take the six release codes of an end as one text of six columns,
        // instead of twelve fields of one column.
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 8})) return false;
        if (SapGroup_Generation(13)) return false;
        const int32_t n = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        SapGroup_Card(g, n);
        const int32_t m = Sap_FieldInt(5), k = Sap_FieldInt(6);
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_BEAM;
        e.topology = TOPO_LINE2;
        e.node[0] = Sap_FieldInt(2);
        e.node[1] = Sap_FieldInt(3);
        e.orientNode = Sap_FieldInt(4);
        if (k != lastK || m != lastM) {
            lastProperty = SapGroup_BeamProperty(g, k, m);
            lastK = k;
            lastM = m;
        }
        if (!SapModel->ok) return false;
        e.property = lastProperty;
        for (int32_t end = 0; end < 2; ++end) {
            const char* r = Sap_Field(11 + end);
            // Sap_SplitCard drops blanks, so a text shorter than six has lost its column positions
            // and cannot be assigned to freedoms; that end keeps its initial releases. The text
            // 000011 releases the last two freedoms, d = 4 and d = 5.
            if (std::strlen(r) != 6) continue;
            for (int32_t d = 0; d < 6; ++d) (end == 0 ? e.releaseA : e.releaseB)[d] = r[d] == '1' ? 1 : 0;
        }
        if (!SapGroup_StoreElement(g, n, &e)) return false;
    }
    return SapGroup_End(g);
}

// ---- plate and shell ----

// The planar property of thickness t and material: Pb + k with a running k that advances when
// the property at k holds another thickness or material.
int32_t SapGroup_PlanarProperty(SapGroup& g, int32_t* k, int32_t type, int32_t material, double t)
{
    for (;;) {
        const int32_t pid = SapGroup_Id(g.pb, *k, DBT_PROPERTY);
        if (pid == 0) return 0;
        PropertyRecord p;
        // The first number without a property is where a new one is made, so the loop ends there
        // at the latest, or at the end of the ID range.
        if (!Db_Read(pid, &p)) {
            SapGroup_InitProperty(&p, type, material);
            p.value[SAP_PROP_V_AREA] = t;
            // The outer fibres lie half the thickness either side of the middle surface: a
            // thickness of 0.5 gives -0.25 and 0.25. The ratios below are those of a solid
            // homogeneous plate, full bending stiffness and 5/6 of the thickness in transverse
            // shear.
            p.value[SAP_PROP_V_FIBRE_1] = -t / 2;
            p.value[SAP_PROP_V_FIBRE_2] = t / 2;
            p.value[SAP_PROP_V_BENDING_RATIO] = 1.0;
            p.value[SAP_PROP_V_SHEAR_RATIO] = 5.0 / 6.0;
            Sap_GroupEntityTitle("Prop", *k, g.number, p.title);
            return Sap_Stored(Db_Write(pid, &p)) ? pid : 0;
        }
        // Thicknesses are compared exactly, which suits values parsed from the same printed text.
        // The type is compared as well, since the function also serves membranes and
        // two-dimensional elements.
        if (p.material == material && p.value[SAP_PROP_V_AREA] == t && p.propType == type) return pid;
        ++*k;
    }
}

bool Sap_ReadPlateGroup(int32_t number, int32_t elements, int32_t materials)
{
    SapGroup g = SapGroup_Begin(number, elements);
    // Materials wait here with the file's number until the factor cards after them have been read,
    // instead of going straight to the database as in the other readers.
    std::vector<std::pair<int32_t, MaterialRecord>> held;
    for (int32_t last = 0; last < materials;) {
        // The full-card form also marks the last field when something stands between the last
        // width and the identification columns, which is how a card of another kind in this place
        // shows itself.
        if (!Sap_NextFullCard({10, 10, 10, 10, 10, 10, 10})) return false;
        const int32_t m = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        MaterialRecord r;
        SapGroup_InitMaterial(&r, MATL_ANISO_2D);
        r.value[SAP_MATL_V_DENSITY] = Sap_FieldReal(4);
        r.value[MATL_V_A11] = Sap_FieldReal(5);
        // Expansion terms are kept in the order 11, 12, 13, 22, so the card's second value, for
        // direction 22, goes to offset 3 and its third, the 12 term, to offset 1. The matrix terms
        // of the next card are already in the record's order.
        r.value[MATL_V_A11 + 3] = Sap_FieldReal(6);
        r.value[MATL_V_A11 + 1] = Sap_FieldReal(7);
        if (!Sap_NextFullCard({10, 10, 10, 10, 10, 10})) return false;
        for (int32_t k = 0; k < 6; ++k) r.value[MATL_V_M11 + k] = Sap_FieldReal(1 + k);
        // Set before the trial copy is made, so that the title is the same whichever of the two
        // records is kept.
        Sap_GroupEntityTitle("Matl", m, number, r.title);
        Matl_DeriveConstants(&r);
        // An isotropic material written as its matrix is read back as isotropic.
        MaterialRecord iso = r;
        // The test works by trial: the copy is declared isotropic, its matrix is cleared and
        // derived again from the other constants, and the result is compared with the matrix the
        // card gave.
        iso.matlType = MATL_ISOTROPIC;
        for (int32_t k = 0; k < 6; ++k) iso.value[MATL_V_M11 + k] = 0.0;
        Matl_DeriveConstants(&iso);
        bool same = true;
        for (int32_t k = 0; k < 6 && same; ++k) {
            const double a = r.value[MATL_V_M11 + k], b = iso.value[MATL_V_M11 + k];
            // The tolerance is relative: a term of 1e7 may differ by less than 0.1. The floor of
            // 1e-15 keeps the limit above zero for a term that is itself zero, so two zeros agree.
            same = std::fabs(a - b) < 1e-8 * std::max(std::fabs(a), 1e-15);
        }
        held.emplace_back(m, same ? iso : r);
    }
    SapGroup_ClearFactors();
    if (!SapGroup_FactorCards({SAP_ROW_PRESSURE, SAP_ROW_THERMAL, SAP_ROW_GX, SAP_ROW_GY, SAP_ROW_GZ})) return false;
    // The materials are stored once the factor cards after them read whole: a matrix card and a
    // factor card swapped is found at the factor card, and no matrix of its values is kept.
    if (Sap_RefuseDamaged()) return false;
    for (auto& [m, r] : held)
        if (!SapGroup_StoreMaterial(g, m, &r)) return false;
    // Plate gravity factors are accelerations, while the table holds multiples of gravity, so a
    // factor equal to SAP_GRAVITY becomes 1. The loop relies on the three gravity rows being
    // numbered in sequence, and it must run before the gravity check below.
    for (int32_t row = SAP_ROW_GX; row <= SAP_ROW_GZ; ++row)
        for (int32_t c = 0; c < 4; ++c) SapModel->factors[row][c] /= SAP_GRAVITY;
    Sap_CheckThermalFactors(number);
    Sap_CheckGravityFactors();
    int32_t k = 1;
    for (int32_t last = 0; last < elements;) {
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10})) return false;
        if (SapGroup_Generation(8)) return false;
        const int32_t n = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        SapGroup_Card(g, n);
        // Worked out here as well as in SapGroup_StoreElement, because the messages, the pressure
        // loads and the temperature below need the element's ID.
        const int32_t id = SapGroup_Id(g.eb, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_PLATE;
        for (int32_t s = 0; s < 4; ++s) e.node[s] = Sap_FieldInt(2 + s);
        // Every field is read before anything of the plate is made, so that a field that is no
        // number passes the whole card over.
        const int32_t midNode = Sap_FieldInt(6), material = Sap_FieldInt(7);
        const double thickness = Sap_FieldReal(9), pressure = Sap_FieldReal(10), temperature = Sap_FieldReal(11);
        const double gradient = Sap_FieldReal(12);
        // Clears the damage flag and counts the card. It has to come before the property lookup,
        // which could otherwise make a property for a thickness that was never read.
        if (Sap_SkipDamaged()) continue;
        // A blank fourth node means a triangle; the node fields must be filled before this choice.
        e.topology = e.node[3] == 0 ? TOPO_TRIA3 : TOPO_QUAD4;
        if (midNode != 0) Msg_Print(MSGF_ERROR, SAP_MSG_MID_NODE, static_cast<long>(id));
        e.property = SapGroup_PlanarProperty(g, &k, ELEM_PLATE, g.mb + material, thickness);
        if (e.property == 0) return Sap_Stored(false);
        if (gradient != 0.0) Msg_Print(MSGF_ERROR, SAP_MSG_GRADIENT, static_cast<long>(id));
        if (!SapGroup_StoreElement(g, n, &e) || !SapGroup_Pressure(id, pressure, 1)) return false;
        // Element temperatures go to the scratch temperature set under the element's ID. Zero and
        // blank are treated alike, and neither leaves a record.
        if (temperature != 0.0) {
            TemperatureRecord t;
            Ent_InitRecord(DBT_ELEM_TEMP, &t);
            t.temperature = temperature;
            if (!Sap_Stored(Db_WriteAs(DBT_ELEM_TEMP, id, &t, SapModel->temperatureSet))) return false;
        }
    }
    return SapGroup_End(g);
}

// ---- eight-node solids ----

// The shape of a solid element card's corners (0 brick, 1 wedge, 2 tetrahedron): a wedge repeats
// its third corner at each end, a tetrahedron also gathers its first four corners into its apex.
int32_t SapCollapsedShape(const int32_t n[20])
{
    const bool wedge = n[2] == n[3] && n[6] == n[7] && n[2] != 0 && n[6] != 0;
    const bool apex = n[0] == n[1] && n[1] == n[2] && n[0] != 0;
    if (wedge && apex && n[4] != n[6]) return 2;
    if (wedge && !apex && n[0] != n[1] && n[4] != n[5]) return 1;
    return 0;
}

bool Sap_ReadSolidGroup(int32_t number)
{
    // Taken at once from the group's control card, which the first card read below replaces.
    const int32_t elements = Sap_FieldInt(2), materials = Sap_FieldInt(3), entries = Sap_FieldInt(4);
    SapGroup g = SapGroup_Begin(number, elements);
    for (int32_t last = 0; last < materials;) {
        if (!Sap_NextCard({5, 10, 10, 10, 10})) return false;
        const int32_t m = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        MaterialRecord r;
        SapGroup_InitMaterial(&r, MATL_ISOTROPIC);
        r.value[MATL_V_E1] = Sap_FieldReal(2);
        r.value[MATL_V_NU12] = Sap_FieldReal(3);
        // The division comes after the gravity card, so the materials are stored first and written
        // a second time below.
        r.value[SAP_MATL_V_DENSITY] = Sap_FieldReal(4);  // a weight density until the gravity card
        r.value[MATL_V_A11] = Sap_FieldReal(5);
        if (!SapGroup_StoreMaterial(g, m, &r)) return false;
        PropertyRecord p;
        SapGroup_InitProperty(&p, ELEM_SOLID, g.mb + m);
        Sap_GroupEntityTitle("Prop", m, number, p.title);
        const int32_t pid = SapGroup_Id(g.pb, m, DBT_PROPERTY);
        if (pid == 0 || !Sap_Stored(Db_Write(pid, &p))) return false;
    }
    // SAP4 faces 1 to 6 as the model's brick faces; faces 1, 3 and 5 point the other way.
    static const int32_t SAP_SOLID5_FACES[7] = {0, 3, 5, 4, 6, 2, 1};
    std::map<int32_t, std::pair<double, int32_t>> pressures;
    for (int32_t last = 0; last < entries;) {
        if (!Sap_NextCard({5, 5, 10, 10, 5})) return false;
        const int32_t entry = last = Sap_FieldInt(1), kind = Sap_FieldInt(2), face = Sap_FieldInt(5);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        // Entries that are not uniform pressures are reported and left out of the map, so elements
        // naming them find nothing and get no load from them.
        if (kind != 1) {
            Msg_Print(MSGF_ERROR, SAP_MSG_HYDROSTATIC);
            continue;
        }
        double pressure = Sap_FieldReal(3);
        // The sign is turned where the SAP4 face points opposite to the model's. A pressure of 10
        // on face 3 is kept as -10 on the model's face 4.
        if (face == 1 || face == 3 || face == 5) pressure = -pressure;
        pressures[entry] = {pressure, face >= 1 && face <= 6 ? SAP_SOLID5_FACES[face] : face};
    }
    if (!Sap_NextCard({10})) return false;
    double gravity = Sap_FieldReal(1);
    // A blank or zero gravity means the default, which also prevents a division by zero just
    // below.
    if (std::fabs(gravity) < 1e-15) gravity = SAP_GRAVITY;
    // Starts at the first ID above the base, so densities of materials from earlier groups,
    // already masses, are not divided again.
    for (int32_t id : Db_Ids(DBT_MATERIAL, SET_MAIN, g.mb + 1)) {
        MaterialRecord r;
        if (!Db_Read(id, &r)) continue;
        r.value[SAP_MATL_V_DENSITY] /= gravity;
        if (!Sap_Stored(Db_Write(id, &r))) return false;
    }
    SapGroup_ClearFactors();
    if (!SapGroup_FactorCards({SAP_ROW_PRESSURE, SAP_ROW_THERMAL, SAP_ROW_GX, SAP_ROW_GY, SAP_ROW_GZ})) return false;
    Sap_CheckThermalFactors(number);
    Sap_CheckGravityFactors();
    for (int32_t last = 0; last < elements;) {
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2, 2, 2, 2, 10})) return false;
        if (SapGroup_Generation(12)) return false;
        const int32_t n = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        SapGroup_Card(g, n);
        const int32_t id = SapGroup_Id(g.eb, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_SOLID;
        for (int32_t k = 0; k < 8; ++k) e.node[k] = Sap_FieldInt(2 + k);
        // The deck writes a wedge as a brick that repeats its third corner at both ends. The model
        // leaves slots 3 and 7 empty for that shape, so the repeats are cleared before the element
        // is checked and stored.
        const bool wedge = e.node[3] == e.node[2] && e.node[7] == e.node[6];
        if (wedge) e.node[3] = e.node[7] = 0;
        e.topology = wedge ? TOPO_WEDGE6 : TOPO_BRICK8;
        e.property = g.pb + Sap_FieldInt(11);
        int32_t sets[4];
        for (int32_t c = 0; c < 4; ++c) sets[c] = Sap_FieldInt(13 + c);
        const double t = Sap_FieldReal(18);
        if (!SapGroup_StoreElement(g, n, &e)) return false;
        SapGroup_StressFree(g, e.property, t);
        for (int32_t c = 0; c < 4; ++c) {
            // The position c of the entry number picks both the letter's factor and its scratch
            // set. One entry can serve many elements and letters, so its pressure is kept unscaled
            // in the map.
            auto it = pressures.find(sets[c]);
            if (sets[c] == 0 || it == pressures.end()) continue;
            const double v = it->second.first * SapModel->factors[SAP_ROW_PRESSURE][c];
            if (v == 0.0) continue;
            int32_t face = it->second.second;
            // A wedge has three sides where a brick has four, so the side a brick numbers 6 is
            // number 5 on the wedge.
            if (wedge && face == 6) face = 5;
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = LOAD_PRESSURE;
            l.entity = id;
            LoadRec_SetFace(l, face);
            l.value[0] = v;
            if (!Sap_AddLoad(SapModel->caseSets[c], l)) return false;
        }
    }
    return SapGroup_End(g);
}

// ---- solids of 8 to 21 nodes ----

bool Sap_ReadVariableSolidGroup(int32_t number)
{
    const int32_t elements = Sap_FieldInt(2), materials = Sap_FieldInt(3), axisSets = Sap_FieldInt(5);
    const int32_t pressureSets = Sap_FieldInt(6), outputCards = Sap_FieldInt(8);
    const bool parabolic = Sap_FieldInt(7) > 8;
    const int32_t type = parabolic ? ELEM_SOLID_PARABOLIC : ELEM_SOLID;
    // No element count is passed on, because the elements below are read by a plain count and
    // their numbers need not end at the highest.
    SapGroup g = SapGroup_Begin(number);
    for (int32_t i = 0; i < materials; ++i) {
        if (!Sap_NextCard({5, 5, 10, 10, 36})) return false;
        const int32_t m = Sap_FieldInt(1), temperatures = Sap_FieldInt(2);
        MaterialRecord r;
        SapGroup_InitMaterial(&r, MATL_ORTHO_3D);
        // Weight density comes first on this card and mass density second, hence the fields in
        // falling order.
        r.value[SAP_MATL_V_DENSITY] = SapGroup_Density(Sap_FieldReal(4), Sap_FieldReal(3));
        if (!Sap_NextCard({10, 10, 10, 10, 10, 10, 10})) return false;
        r.value[SAP_MATL_V_REF_TEMP] = Sap_FieldReal(1);
        r.value[MATL_V_E1] = Sap_FieldReal(2);
        r.value[MATL_V_E2] = Sap_FieldReal(3);
        r.value[MATL_V_E3] = Sap_FieldReal(4);
        r.value[MATL_V_NU12] = Sap_FieldReal(5);
        r.value[MATL_V_NU13] = Sap_FieldReal(6);
        r.value[MATL_V_NU23] = Sap_FieldReal(7);
        if (!Sap_NextCard({10, 10, 10, 10, 10, 10})) return false;
        r.value[MATL_V_G12] = Sap_FieldReal(1);
        r.value[MATL_V_G13] = Sap_FieldReal(2);
        r.value[MATL_V_G23] = Sap_FieldReal(3);
        r.value[MATL_V_A11] = Sap_FieldReal(4);
        // The offsets 3 and 5 are the 22 and 33 terms of the symmetric expansion array; the terms
        // between them are not on the card.
        r.value[MATL_V_A11 + 3] = Sap_FieldReal(5);
        r.value[MATL_V_A11 + 5] = Sap_FieldReal(6);
        if (temperatures > 1) {
            Msg_Print(MSGF_ERROR, SAP_MSG_TEMP_DEPENDENT, static_cast<long>(m));
            // Only the first temperature point is kept. A further point takes two cards, so a
            // material with 3 points skips 4, which brings the reading to the next material.
            for (int64_t k = 0; k < 2LL * (temperatures - 1); ++k)
                if (!Sap_SkipCard()) return false;
        }
        Sap_GroupEntityTitle("Matl", m, number, r.title);
        if (!SapGroup_StoreMaterial(g, m, &r)) return false;
        PropertyRecord p;
        SapGroup_InitProperty(&p, type, g.mb + m);
        Sap_GroupEntityTitle("Prop", m, number, p.title);
        const int32_t pid = SapGroup_Id(g.pb, m, DBT_PROPERTY);
        if (pid == 0 || !Sap_Stored(Db_Write(pid, &p))) return false;
    }
    // Material axes are reported and not applied, but their cards must still be used up. The loop
    // follows their numbers and also stops at a number of zero or less.
    if (axisSets > 0) {
        Msg_Print(MSGF_ERROR, SAP_MSG_MATERIAL_AXES, static_cast<long>(number));
        for (int32_t last = 0; last < axisSets;) {
            if (!Sap_NextCard({5, 5, 5, 5})) return false;
            last = Sap_FieldInt(1);
            if (last <= 0) break;
        }
    }
    std::map<int32_t, std::pair<double, int32_t>> pressures;  // entry: pressure, face
    // Own table for this solid, since its faces are numbered differently from those of the
    // eight-node type: face 1 is the model's face 6 here and face 3 there. No sign is turned here.
    static const int32_t SAP_SOLID8_FACES[7] = {0, 6, 4, 3, 5, 2, 1};
    for (int32_t i = 0; i < pressureSets; ++i) {
        if (!Sap_NextCard({5, 5, 5})) return false;
        // A blank kind falls back to 1 and so counts as a uniform pressure.
        const int32_t entry = Sap_FieldInt(1), face = Sap_FieldInt(2), kind = Sap_FieldInt(3, 1);
        // The second card is read before the kind is tested, because the fields needed from the
        // first are already taken and a skipped entry must use up both its cards.
        if (!Sap_NextCard({10, 10, 10, 10})) return false;
        if (kind != 1) {
            Msg_Print(MSGF_ERROR, SAP_MSG_HYDROSTATIC);
            continue;
        }
        const double first = Sap_FieldReal(1);
        bool varies = false;
        for (int32_t c = 2; c <= 4; ++c) {
            const double v = Sap_FieldReal(c);
            // Zero or blank values after the first are taken to mean the same pressure, so 5, 0,
            // 0, 0 is uniform. With 5, 5, 8, 8 the variation is reported and 5 is used over the
            // whole face.
            if (v != 0.0 && std::fabs(v - first) > 1e-15) varies = true;
        }
        if (varies) Msg_Print(MSGF_ERROR, SAP_MSG_VARYING_PRESSURE, static_cast<long>(number));
        pressures[entry] = {first, face >= 1 && face <= 6 ? SAP_SOLID8_FACES[face] : face};
    }
    // Passed over and counted. The count is reported after the whole deck is read, so that the
    // user learns that output locations were not kept.
    for (int32_t i = 0; i < outputCards; ++i) {
        if (!Sap_SkipCard()) return false;
        ++SapModel->outputCardsPassed;
    }
    SapGroup_ClearFactors();
    if (!SapGroup_FactorCards({SAP_ROW_GX, SAP_ROW_GY, SAP_ROW_GZ, SAP_ROW_THERMAL, SAP_ROW_PRESSURE})) return false;
    Sap_CheckThermalFactors(number);
    Sap_CheckGravityFactors();
    for (int32_t i = 0; i < elements; ++i) {
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 10, 5, 5, 5, 5, 2, 2, 2, 2})) return false;
        if (SapGroup_Generation(8)) return false;
        const int32_t n = Sap_FieldInt(1);
        const int32_t id = SapGroup_Id(g.eb, n, DBT_ELEMENT);
        if (id == 0) return false;
        int32_t sets[4];
        // The entry numbers, property and temperature must be taken now, since the node card read
        // next replaces these fields.
        for (int32_t c = 0; c < 4; ++c) sets[c] = Sap_FieldInt(12 + c);
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = parabolic ? TOPO_BRICK20 : TOPO_BRICK8;
        e.property = g.pb + Sap_FieldInt(4);
        const double t = Sap_FieldReal(7);
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})) return false;
        int32_t sapNodes[20] = {};
        for (int32_t k = 0; k < 16; ++k) {
            // The same sixteen fields are read for both kinds. In a linear group the positions
            // after the eighth stay 0, so nothing there can reach the element.
            if (!parabolic && k >= 8) break;
            sapNodes[k] = Sap_FieldInt(1 + k);
        }
        if (parabolic) {
            if (!Sap_NextCard({5, 5, 5, 5, 5})) return false;
            for (int32_t k = 16; k < 20; ++k) sapNodes[k] = Sap_FieldInt(1 + k - 16);
            // A node in the middle of the solid has no slot in the model; it is reported and the
            // element is kept without it.
            if (Sap_FieldInt(5) != 0) Msg_Print(MSGF_ERROR, SAP_MSG_MID_NODE, static_cast<long>(id));
        }
        // A brick whose corners repeat as a wedge's or a tetrahedron's do is that element.
        const int32_t shape = SapCollapsedShape(sapNodes);
        if (shape == 1) e.topology = parabolic ? TOPO_WEDGE15 : TOPO_WEDGE6;
        if (shape == 2) e.topology = parabolic ? TOPO_TETRA10 : TOPO_TETRA4;
        for (int32_t k = 0; k < 20; ++k) {
            const int32_t slot = Sap_SolidNodeSlot(shape, k);
            // A missing node is not written, so it cannot clear a slot that another position has
            // filled. Positions sharing a slot carry the same corner: for a wedge, k = 2 and k = 3
            // both write slot 6.
            if (slot >= 0 && sapNodes[k] != 0) e.node[slot] = sapNodes[k];
        }
        if (!SapGroup_StoreElement(g, n, &e)) return false;
        SapGroup_StressFree(g, e.property, t);
        for (int32_t c = 0; c < 4; ++c) {
            auto it = pressures.find(sets[c]);
            if (sets[c] == 0 || it == pressures.end()) continue;
            const double v = it->second.first * SapModel->factors[SAP_ROW_PRESSURE][c];
            if (v == 0.0) continue;
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = LOAD_PRESSURE;
            l.entity = id;
            LoadRec_SetFace(l, it->second.second);
            l.value[0] = v;
            if (!Sap_AddLoad(SapModel->caseSets[c], l)) return false;
        }
    }
    return SapGroup_End(g);
}

// ---- membranes and two-dimensional elements ----

bool Sap_ReadPlaneGroup(int32_t number, int32_t groupType)
{
    const int32_t elements = Sap_FieldInt(2), materials = Sap_FieldInt(3), kind = Sap_FieldInt(5);
    // In the two-dimensional group, kind 0 is axisymmetric, 1 is plane strain and other values are
    // read as membranes. A membrane group ignores kind.
    const int32_t type = groupType == SAP_GROUP_MEMBRANE ? ELEM_MEMBRANE
                         : kind == 0                     ? ELEM_AXISYMMETRIC
                         : kind == 1                     ? ELEM_PLANE_STRAIN
                                                         : ELEM_MEMBRANE;
    SapGroup g = SapGroup_Begin(number, elements);
    // The material angle stands on the material card while the model keeps it on the element, so
    // it is held here under the file's material number until the elements are read.
    std::map<int32_t, double> angles;  // by SAP4 material
    for (int32_t last = 0; last < materials;) {
        if (!Sap_NextCard({5, 5, 10, 10, 10})) return false;
        // A blank or zero number of temperature points counts as one, so that at least one pair of
        // constant cards is read.
        const int32_t m = last = Sap_FieldInt(1), temperatures = std::max(1, Sap_FieldInt(2));
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        MaterialRecord r;
        SapGroup_InitMaterial(&r, MATL_ORTHO_3D);
        r.value[SAP_MATL_V_DENSITY] = SapGroup_Density(Sap_FieldReal(4), Sap_FieldReal(3));
        // Only a field with text in it makes an entry. A written 0 therefore sets an angle on the
        // elements and a blank does not.
        if (Sap_Field(5)[0] != '\0') angles[m] = Sap_FieldReal(5);
        if (temperatures > 1) Msg_Print(MSGF_ERROR, SAP_MSG_TEMP_DEPENDENT, static_cast<long>(g.mb + m));
        // Each point overwrites the values of the one before, reference temperature included, so
        // the last point's constants stay.
        for (int64_t t = 0; t < temperatures; ++t) {
            if (!Sap_NextCard({10, 10, 10, 10, 10, 10, 10, 10})) return false;
            r.value[SAP_MATL_V_REF_TEMP] = Sap_FieldReal(1);
            r.value[MATL_V_E1] = Sap_FieldReal(2);
            r.value[MATL_V_E2] = Sap_FieldReal(3);
            r.value[MATL_V_E3] = Sap_FieldReal(4);
            r.value[MATL_V_NU12] = Sap_FieldReal(5);
            r.value[MATL_V_NU13] = Sap_FieldReal(6);
            r.value[MATL_V_NU23] = Sap_FieldReal(7);
            // The card has a single shear modulus, and it is used for all three planes.
            r.value[MATL_V_G12] = r.value[MATL_V_G13] = r.value[MATL_V_G23] = Sap_FieldReal(8);
            if (!Sap_NextCard({10, 10, 10})) return false;
            r.value[MATL_V_A11] = Sap_FieldReal(1);
            r.value[MATL_V_A11 + 3] = Sap_FieldReal(2);
            r.value[MATL_V_A11 + 5] = Sap_FieldReal(3);
        }
        if (!SapGroup_StoreMaterial(g, m, &r)) return false;
    }
    SapGroup_ClearFactors();
    // These factor cards are turned round: one card per letter with five quantities across it,
    // instead of one card per quantity. Card c therefore fills column c, and SapGroup_FactorCards
    // cannot be used.
    for (int32_t c = 0; c < 4; ++c) {
        if (!Sap_NextCard({10, 10, 10, 10, 10})) return false;
        const int32_t rows[5] = {SAP_ROW_THERMAL, SAP_ROW_PRESSURE, SAP_ROW_GX, SAP_ROW_GY, SAP_ROW_GZ};
        for (int32_t k = 0; k < 5; ++k) SapModel->factors[rows[k]][c] = Sap_FieldReal(1 + k);
    }
    Sap_CheckThermalFactors(number);
    Sap_CheckGravityFactors();
    int32_t k = 1;
    for (int32_t last = 0; last < elements;) {
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 10, 10, 5, 5, 10})) return false;
        if (SapGroup_Generation(10)) return false;
        const int32_t n = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        SapGroup_Card(g, n);
        const int32_t id = SapGroup_Id(g.eb, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        for (int32_t s = 0; s < 4; ++s) e.node[s] = Sap_FieldInt(2 + s);
        // A triangle may repeat its third node or leave the fourth blank; both come to 0 here, so
        // the next line needs one test.
        if (e.node[3] == e.node[2]) e.node[3] = 0;
        e.topology = e.node[3] == 0 ? TOPO_TRIA3 : TOPO_QUAD4;
        const int32_t m = Sap_FieldInt(6);
        e.property = SapGroup_PlanarProperty(g, &k, type, g.mb + m, Sap_FieldReal(11));
        if (e.property == 0) return Sap_Stored(false);
        auto angle = angles.find(m);
        if (angle != angles.end()) {
            e.materialAngleSet = 1;
            // Membranes take the card's angle as it is. For the other case the angle has to be
            // converted from the Y axis of that plane to the element, whose nodes must therefore
            // be filled by now.
            if (groupType == SAP_GROUP_MEMBRANE) {
                e.orient[0] = angle->second;
            } else {
                // Two-dimensional elements of this group lie in the Y-Z plane.
                static const double axis[3] = {0, 1, 0}, second[3] = {0, 0, 1}, normal[3] = {1, 0, 0};
                e.orient[0] = Nas_ImportMaterialAngle(&e, angle->second, axis, second, normal);
            }
        }
        const double t = Sap_FieldReal(7), pressure = Sap_FieldReal(8);
        if (!SapGroup_StoreElement(g, n, &e) || !SapGroup_Pressure(id, pressure, 3)) return false;
        SapGroup_StressFree(g, e.property, t);
    }
    return SapGroup_End(g);
}

// ---- boundary elements ----

bool SapGroup_Position(int32_t node, double out[3])
{
    NodeRecord n;
    if (node <= 0 || !Db_Read(node, &n)) return false;
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return true;
}

// Looks in the constraint set made for this deck, which the node cards filled earlier. A node
// without a constraint record there counts as free.
bool SapGroup_FullyFixed(int32_t node)
{
    NodalConstraintRecord c;
    if (!Db_Read(node, &c, SapModel->constraintSet)) return false;
    for (uint8_t d : c.dof)
        if (d == 0) return false;
    return true;
}

// A copy of node at position, under the first free node ID, fully fixed in the SAP4 set.
int32_t SapGroup_SupportNode(int32_t node, const double at[3])
{
    NodeRecord n;
    if (!Db_Read(node, &n)) return 0;
    const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (Id_IsNone(id)) return 0;
    n.x = at[0];
    n.y = at[1];
    n.z = at[2];
    // Nothing refers to the new node yet, so the reference counts copied from the source are
    // cleared.
    std::memset(n.refCount, 0, sizeof n.refCount);
    const int32_t fixed[6] = {1, 1, 1, 1, 1, 1};
    if (!Sap_Stored(Db_Write(id, &n)) || !Sap_StoreNodeConstraint(SapModel->constraintSet, id, fixed)) return 0;
    return id;
}

// Enforced displacements (kind 3) or rotations (kind 4) of a boundary element, per element load
// case scaled by the group's displacement factors, in the scratch sets.
bool SapGroup_EnforcedLoads(int32_t node, int32_t kind, double value, const double direction[3], const double f[4])
{
    for (int32_t c = 0; c < 4; ++c) {
        double v = value * f[c];
        // A vanishing motion is replaced by a tiny one, so that a load is made for each letter,
        // even one whose factor is 0. A value of 2 with factors 1, 0, 0, 0 gives 2 in the set of A
        // and 1e-13 in the others.
        if (std::fabs(v) < 1e-15) v = 1e-13;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = kind;
        l.entity = node;
        l.csys = 0;
        for (int32_t k = 0; k < 3; ++k) {
            l.value[k] = v * direction[k];
            // Only the axes the direction reaches are switched on, so a motion along X leaves Y
            // and Z out of the load.
            LoadRec_SetComponent(l, k, std::fabs(direction[k]) > 1e-15);
        }
        if (!Sap_AddLoad(SapModel->caseSets[c], l)) return false;
    }
    return true;
}

// One card holds one node in a given direction, in translation, rotation or both. The user chooses
// once per group between rigid supports, made as enforced motions alone, and springs to a fixed
// node.
bool Sap_ReadBoundaryGroup(int32_t number)
{
    const int32_t elements = Sap_FieldInt(2);
    SapGroup g = SapGroup_Begin(number);
    const bool rigid = Msg_Ask(MB_YESNO, SAP_MSG_ASK_RIGID, static_cast<long>(number)) == 1;
    if (!Sap_NextCard({10, 10, 10, 10})) return false;
    double f[4];
    for (int32_t c = 0; c < 4; ++c) f[c] = Sap_FieldReal(1 + c);
    // Numbers both the springs and their properties. The card's own count would not do, as one
    // card can make no spring, one or two.
    int32_t springs = 0;
    long rigidOnes = 0;  // read as supports, no element made
    long widened = 0;    // enforced motions along no global axis
    for (int32_t i = 0; i < elements; ++i) {
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10})) return false;
        if (SapGroup_Generation(8)) return false;
        const int32_t nodeN = Sap_FieldInt(1), nodeI = Sap_FieldInt(2), nodeJ = Sap_FieldInt(3);
        const int32_t nodeK = Sap_FieldInt(4), nodeL = Sap_FieldInt(5);
        const int32_t tCode = Sap_FieldInt(6), rCode = Sap_FieldInt(7);
        double tValue = Sap_FieldReal(9), rValue = Sap_FieldReal(10), stiffness = Sap_FieldReal(11);
        if (rigid) {
            // The loads further down are made only for values other than zero. A held freedom with
            // no motion is therefore given 1e-13, or its rigid support would vanish.
            for (double* v : {&tValue, &rValue})
                if (*v == 0.0 && (v == &tValue ? tCode : rCode) == 1) {
                    *v = 1e-13;
                    Msg_Print(MSGF_WARNING, SAP_MSG_ZERO_DISPLACEMENT, 1e-13);
                }
        } else if (stiffness == 0.0) {
            // A blank stiffness on a spring stands for a very stiff support.
            stiffness = 1e10;
        }
        double n[3], support[3];
        if (!SapGroup_Position(nodeN, n)) {
            Msg_Print(MSGF_ERROR, SAP_MSG_READ_ERROR, Shell_EntityTypeName(DBT_NODE), static_cast<long>(nodeN));
            continue;
        }
        int32_t supportNode = 0;
        if (nodeJ != 0) {
            double pi[3], pj[3], pk[3], pl[3];
            if (!SapGroup_Position(nodeI, pi) || !SapGroup_Position(nodeJ, pj) || !SapGroup_Position(nodeK, pk) ||
                !SapGroup_Position(nodeL, pl)) {
                Msg_Print(MSGF_ERROR, SAP_MSG_READ_ERROR, Shell_EntityTypeName(DBT_NODE), static_cast<long>(nodeJ));
                continue;
            }
            const double a[3] = {pj[0] - pi[0], pj[1] - pi[1], pj[2] - pi[2]};
            const double b[3] = {pl[0] - pk[0], pl[1] - pk[1], pl[2] - pk[2]};
            double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            // The support point lies one unit from the node along that normal. Parallel lines give
            // a zero product; the support then falls on the node itself and the direction stays
            // zero.
            for (int32_t k = 0; k < 3; ++k) support[k] = n[k] + (length > 0 ? c[k] / length : 0.0);
            if (!rigid && (supportNode = SapGroup_SupportNode(nodeN, support)) == 0) return Sap_Stored(false);
        } else {
            if (!SapGroup_Position(nodeI, support)) {
                Msg_Print(MSGF_ERROR, SAP_MSG_READ_ERROR, Shell_EntityTypeName(DBT_NODE), static_cast<long>(nodeI));
                continue;
            }
            if (!rigid) {
                // A node that is already held in six freedoms can serve as the support directly.
                // Otherwise a fixed copy is made at the same place, since fixing the node itself
                // would change the model.
                supportNode = SapGroup_FullyFixed(nodeI) ? nodeI : SapGroup_SupportNode(nodeI, support);
                if (supportNode == 0) return Sap_Stored(false);
            }
        }
        double direction[3] = {support[0] - n[0], support[1] - n[1], support[2] - n[2]};
        const double length =
            std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        // Made a unit vector so that the enforced value keeps its size; coinciding points give
        // zeros instead of a division by zero.
        for (double& d : direction) d = length > 0 ? d / length : 0.0;
        if (rigid) ++rigidOnes;
        if (!rigid) {
            // Runs once for translation and once for rotation, so a card with both codes set makes
            // two springs between the same nodes, each with its own property.
            for (int32_t translation = 1; translation >= 0; --translation) {
                if ((translation ? tCode : rCode) != 1) continue;
                ++springs;
                const int32_t pid = SapGroup_Id(g.pb, springs, DBT_PROPERTY);
                const int32_t eid = SapGroup_Id(g.eb, springs, DBT_ELEMENT);
                if (pid == 0 || eid == 0) return false;
                PropertyRecord p;
                SapGroup_InitProperty(&p, ELEM_SPRING, 0);
                p.value[0] = stiffness;
                p.optionB = translation ? 1 : 0;
                std::snprintf(p.title, sizeof p.title, "BOUNDARY ELEMENT %ld", static_cast<long>(eid));
                if (!Sap_Stored(Db_Write(pid, &p))) return false;
                ElementRecord e;
                Ent_InitRecord(DBT_ELEMENT, &e);
                e.elemType = ELEM_SPRING;
                e.topology = TOPO_LINE2;
                e.property = pid;
                e.node[0] = nodeN;
                e.node[1] = supportNode;
                if (!SapGroup_StoreElement(g, springs, &e)) return false;
            }
        }
        // Applies to supports and springs alike: a code of 1 with a value makes the motion at the
        // node itself.
        if (tCode == 1 && tValue != 0.0 && !SapGroup_EnforcedLoads(nodeN, LOAD_DISPLACEMENT, tValue, direction, f))
            return false;
        if (rCode == 1 && rValue != 0.0 && !SapGroup_EnforcedLoads(nodeN, LOAD_ROTATION, rValue, direction, f))
            return false;
        // A motion along no global axis holds every global axis its direction reaches.
        int32_t axes = 0;
        for (double d : direction) axes += std::fabs(d) > 1e-15 ? 1 : 0;
        // Counted per motion for the closing message. A direction of (0.6, 0.8, 0) reaches two
        // axes, so a card with both a displacement and a rotation adds 2.
        if (axes > 1) widened += (tCode == 1 && tValue != 0.0 ? 1 : 0) + (rCode == 1 && rValue != 0.0 ? 1 : 0);
    }
    if (rigidOnes > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "Skipping %ld Boundary Element(s) of Group %ld: read as rigid supports, no element made",
                      rigidOnes, static_cast<long>(number));
    if (widened > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Enforced Motion(s) of Boundary Elements of Group %ld along no global axis read along every "
                      "global axis their direction reaches: those freedoms are held",
                      widened, static_cast<long>(number));
    return SapGroup_End(g);
}

// ---- pipes ----

constexpr int32_t SAP_PROP_V_OD = 0, SAP_PROP_V_ID = 1, SAP_PROP_V_NSM = 7, SAP_PROP_V_BEND_RADIUS = 17;

// The pipe property of section k for an element of type and bend radius with material: Pb + k,
// copied to the first free ID after Pb when it already serves another material, type or radius.
int32_t SapGroup_PipeProperty(SapGroup& g, int32_t k, int32_t material, int32_t type, double radius)
{
    int32_t pid = SapGroup_Id(g.pb, k, DBT_PROPERTY);
    PropertyRecord p;
    if (pid == 0 || !Db_Read(pid, &p)) return 0;
    if (p.material != 0 &&
        (p.material != material || p.propType != type || std::fabs(p.value[SAP_PROP_V_BEND_RADIUS] - radius) > 1e-15)) {
        // From here on p still holds the section just read while pid names the copy, so the write
        // at the end leaves the original as it was.
        pid = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, g.pb + 1, 1);
        if (Id_IsNone(pid)) return 0;
        if (g.pb == 0) SapGroup_NoteNewProperty(pid);
    }
    p.material = material;
    p.propType = type;
    if (type == ELEM_CURVED_TUBE) p.value[SAP_PROP_V_BEND_RADIUS] = radius;
    return Sap_Stored(Db_Write(pid, &p)) ? pid : 0;
}

bool Sap_ReadPipeGroup(int32_t number)
{
    const int32_t elements = Sap_FieldInt(2), materials = Sap_FieldInt(3), sections = Sap_FieldInt(5);
    const int32_t branches = Sap_FieldInt(6);
    SapGroup g = SapGroup_Begin(number, elements);
    for (int32_t last = 0; last < materials;) {
        if (!Sap_NextCard({5, 5, 36})) return false;
        const int32_t m = last = Sap_FieldInt(1), temperatures = Sap_FieldInt(2);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        MaterialRecord r;
        SapGroup_InitMaterial(&r, MATL_ISOTROPIC);
        // Blanks inside the title are gone, because the card is split into fields without them. An
        // empty title is filled in when the material is stored.
        std::snprintf(r.title, sizeof r.title, "%s", Sap_Field(3));
        if (!Sap_NextCard({10, 10, 10, 10})) return false;
        r.value[SAP_MATL_V_REF_TEMP] = Sap_FieldReal(1);
        r.value[MATL_V_E1] = Sap_FieldReal(2);
        r.value[MATL_V_NU12] = Sap_FieldReal(3);
        r.value[MATL_V_A11] = Sap_FieldReal(4);
        if (temperatures > 1) {
            Msg_Print(MSGF_ERROR, SAP_MSG_TEMP_DEPENDENT, static_cast<long>(g.mb + m));
            // A temperature point takes a single card here, so the loop starts at 1 for the point
            // already read. The first point is the one kept.
            for (int64_t k = 1; k < temperatures; ++k)
                if (!Sap_SkipCard()) return false;
        }
        if (!SapGroup_StoreMaterial(g, m, &r)) return false;
    }
    for (int32_t last = 0; last < sections;) {
        if (!Sap_NextCard({5, 10, 10, 10, 10, 10, 18})) return false;
        const int32_t k = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        PropertyRecord p;
        SapGroup_InitProperty(&p, ELEM_TUBE, 0);
        const double d = Sap_FieldReal(2), t = Sap_FieldReal(3), weight = Sap_FieldReal(5), mass = Sap_FieldReal(6);
        p.value[SAP_PROP_V_OD] = d;
        // The card gives outer diameter and wall thickness, the property wants both diameters: 10
        // with a wall of 0.5 gives an inner diameter of 9.
        p.value[SAP_PROP_V_ID] = d - 2 * t;
        p.value[SAP_PROP_V_NSM] = mass == 0.0 ? weight / SAP_GRAVITY : mass;
        std::snprintf(p.title, sizeof p.title, "%s", Sap_Field(7));
        if (p.title[0] == '\0') Sap_GroupEntityTitle("Prop", k, number, p.title);
        const int32_t pid = SapGroup_Id(g.pb, k, DBT_PROPERTY);
        if (pid == 0 || !Sap_Stored(Db_Write(pid, &p))) return false;
    }
    // Branch points are reported and passed over, one card each, to reach the factor cards.
    if (branches > 0) {
        Msg_Print(MSGF_ERROR, SAP_MSG_BRANCH_POINTS, static_cast<long>(number));
        for (int64_t k = 0; k < branches; ++k)
            if (!Sap_SkipCard()) return false;
    }
    SapGroup_ClearFactors();
    // The fifth card has no row in the table for this group; -1 uses it up so that the element
    // cards start in the right place.
    if (!SapGroup_FactorCards({SAP_ROW_GX, SAP_ROW_GY, SAP_ROW_GZ, SAP_ROW_THERMAL, -1})) return false;
    Sap_CheckThermalFactors(number);
    Sap_CheckGravityFactors();
    int32_t lastK = -1, lastM = -1, lastType = 0, lastProperty = 0;
    double lastRadius = 0.0;
    for (int32_t last = 0; last < elements;) {
        // The element number has four columns, leaving the fifth for the letter that tells
        // straight pipe from bend.
        if (!Sap_NextCard({4, 1, 5, 5, 5, 5, 10, 10, 10, 10, 10, 5})) return false;
        if (SapGroup_Generation(12)) return false;
        const int32_t n = last = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // the number counts the cards
        SapGroup_Card(g, n);
        // Taken as a character before a bend's second card is read. The deck is read in upper
        // case, so lower-case letters match as well.
        const char kind = Sap_Field(2)[0];
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.topology = TOPO_LINE2;
        e.node[0] = Sap_FieldInt(3);
        e.node[1] = Sap_FieldInt(4);
        const int32_t m = Sap_FieldInt(5), k = Sap_FieldInt(6);
        const double t = Sap_FieldReal(7);
        if (Sap_FieldReal(8) != 0.0)
            Msg_Print(MSGF_ERROR, SAP_MSG_INTERNAL_PRESSURE, static_cast<long>(n), static_cast<long>(number));
        double radius = 0.0;
        if (kind == 'T') {
            e.elemType = ELEM_TUBE;
        } else if (kind == 'B') {
            e.elemType = ELEM_CURVED_TUBE;
            if (!Sap_NextCard({10, 5, 10, 10, 10})) return false;
            radius = Sap_FieldReal(1);
            const double point[3] = {Sap_FieldReal(3), Sap_FieldReal(4), Sap_FieldReal(5)};
            NodeRecord i;
            const bool toward = std::strchr(Sap_Field(2), 'T') != nullptr;
            if (Db_Read(e.node[0], &i)) {
                const double at[3] = {i.x, i.y, i.z};
                // The orientation points towards the given point when the text has a T, and away
                // from it otherwise. With the first node at the origin and the point at (1, 0, 0),
                // the results are (1, 0, 0) and (-1, 0, 0). If the first node is missing, the
                // initial orientation stays.
                for (int32_t c = 0; c < 3; ++c) e.orient[c] = toward ? point[c] - at[c] : at[c] - point[c];
            }
        } else {
            Msg_Print(MSGF_ERROR, SAP_MSG_ELEMENT_FORMAT, static_cast<long>(n), static_cast<long>(number));
            // The element is left out but its card has already been counted, so it is not reported
            // as missing as well.
            continue;
        }
        // A change in any of the four asks for the property again. Elements in a row with the same
        // values share one property and one lookup.
        if (k != lastK || m != lastM || e.elemType != lastType || radius != lastRadius) {
            lastProperty = SapGroup_PipeProperty(g, k, g.mb + m, e.elemType, radius);
            lastK = k;
            lastM = m;
            lastType = e.elemType;
            lastRadius = radius;
        }
        if (lastProperty == 0) return Sap_Stored(false);
        e.property = lastProperty;
        if (!SapGroup_StoreElement(g, n, &e)) return false;
        SapGroup_StressFree(g, e.property, t);
    }
    return SapGroup_End(g);
}

}  // namespace

// Reads the groups in deck order, as each one takes its ID bases from what the groups before it
// stored. Node cards must have been read already, because bends and boundary elements look up
// positions.
bool Sap_ReadElementGroups()
{
    SapModelState* s = SapModel;
    s->gravitySaved = false;
    for (int32_t g = 1; g <= s->groupCount; ++g) {
        if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})) return false;
        Msg_Print(MSGF_WARNING, SAP_MSG_GROUP, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(g));
        const int32_t type = Sap_FieldInt(1);
        bool read = false;
        switch (type) {
        // The counts are passed as arguments here, while other readers take them from the control
        // card themselves. Either way this happens before another card is read.
        case SAP_GROUP_TRUSS: read = Sap_ReadTrussGroup(g, Sap_FieldInt(2), Sap_FieldInt(3)); break;
        case SAP_GROUP_BEAM:
            read = Sap_ReadBeamGroup(g, Sap_FieldInt(2), Sap_FieldInt(3), Sap_FieldInt(4), Sap_FieldInt(5));
            break;
        case SAP_GROUP_PLATE: read = Sap_ReadPlateGroup(g, Sap_FieldInt(2), Sap_FieldInt(3)); break;
        case SAP_GROUP_VARIABLE_SOLID: read = Sap_ReadVariableSolidGroup(g); break;
        case SAP_GROUP_SOLID: read = Sap_ReadSolidGroup(g); break;
        case SAP_GROUP_PIPE: read = Sap_ReadPipeGroup(g); break;
        case SAP_GROUP_BOUNDARY: read = Sap_ReadBoundaryGroup(g); break;
        case SAP_GROUP_MEMBRANE:
        case SAP_GROUP_PLANE: read = Sap_ReadPlaneGroup(g, type); break;
        // An unknown type ends the reading of the deck: without its layout there is no telling how
        // many cards to pass over to reach the next group.
        default:
            Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_UNSUPPORTED_TYPE, static_cast<long>(g),
                      Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(type));
            return false;
        }
        if (!read) return false;
    }
    return true;
}
