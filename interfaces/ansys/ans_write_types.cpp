// Element types and key options: the keys of an element, the type numbers issued in one deck, the
// ET and KEYOPT cards, and the predicates on kinds and materials the card writers share.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "entities/properties/prop_store.h"
#include "interfaces/ansys/ans_write_internal.h"

namespace {

// One row of the type table: kind, key1 and key2 together identify a type, and the row's position
// gives its number. Rows are appended and dropped all at once, since taking a single row out would
// renumber the types behind it, whose cards are already in the deck.
struct TypeEntry {
    int32_t kind, key1, key2;
    // False when Ans_WriteElementType wrote no usable card. The row still keeps its number, so
    // later elements with the same keys are turned away without a second attempt at the card.
    bool hasCard;
};

// A property as the element pass reads it once per deck, with its material's kind.
struct CachedProperty {
    PropertyRecord record;
    bool hyperelastic;
};

// State that lives for one deck. Ans_ClearElementTypes empties it, so numbers start again at 1 and
// properties are read afresh.
struct AnsTypesModule {
    std::vector<TypeEntry> table;                                             // index + 1 is the type number
    std::unordered_map<int32_t, std::unique_ptr<CachedProperty>> properties;  // null: unreadable
    // The entry looked up last: the elements of a mesh come in runs of one property, and each
    // asks for it several times. The entries stay where they are until the table is cleared.
    int32_t lastId = 0;
    // Null is a valid answer here (the property could not be read), so lastKnown tells it apart
    // from "nothing looked up yet". Without that flag, the initial lastId of 0 would match a
    // lookup of property 0.
    const CachedProperty* last = nullptr;
    bool lastKnown = false;
};
AnsTypesModule g_ansTypes;

// Follows the chain element, property, material from whichever end the caller holds; an id of any
// other entity type is taken as a material's. Element 12 with property 3 and material 7 ends in
// reading material 7. The result is false as soon as one link cannot be read or the material is
// not positive, and *m must not be used then.
bool ReadMaterialOf(int32_t entityType, int32_t id, MaterialRecord* m)
{
    int32_t material = id;
    // Rewrites entityType and id so that the property step below carries on from the element's
    // property.
    if (entityType == DBT_ELEMENT) {
        ElementRecord e;
        if (!Ans_ReadElement(id, &e)) return false;
        entityType = DBT_PROPERTY;
        id = e.property;
    }
    if (entityType == DBT_PROPERTY) {
        PropertyRecord p;
        if (!Ans_ReadProperty(id, &p)) return false;
        material = p.material;
    }
    int32_t at = material;
    return material > 0 && Db_Read(at, m);
}

// Packs the six release flags of one beam end into the number its card takes. In revision 5 each
// flag becomes a decimal digit: {0,0,0,0,1,1} gives 11 and {1,0,0,0,0,1} gives 100001. Other
// revisions get a code from 0 to 7 built from the last three flags.
int32_t ReleaseCode(const uint8_t r[6], int32_t elementId, int32_t end)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    if (s->revision == 5) {
        int32_t code = 0;
        for (int k = 0; k < 6; ++k) code = code * 10 + (r[k] != 0 ? 1 : 0);
        return code;
    }
    // The 0 to 7 code has no place for the first three flags. They are reported, and the code is
    // still formed from the other three.
    if (r[0] || r[1] || r[2])
        Msg_Print(MSGF_ERROR, ANS_MSG_INVALID_RELEASES, static_cast<long>(elementId), static_cast<int>(end));
    const bool rx = r[3] != 0, ry = r[4] != 0, rz = r[5] != 0;
    // Larger combinations are tested before smaller ones: with ry and rz both set the answer is 5,
    // but a test of rz alone placed first would return 3.
    if (rx && ry && rz) return 7;
    if (rx && rz) return 6;
    if (ry && rz) return 5;
    if (rx && ry) return 4;
    if (rz) return 3;
    if (ry) return 2;
    if (rx) return 1;
    return 0;
}

// True when at least one of the bits is set. Flags joined with | therefore ask for either one; a
// test that needs both flags calls this twice.
bool AnyTypeUses(int32_t word, int32_t bits) { return (word & bits) != 0; }

// Reports the element in the messages and also leaves a /COM comment in the deck, so the gap shows
// to someone who has just the deck.
void Unsupported(int32_t elementId)
{
    Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(elementId));
    OutFile_Printf("/COM Element Type not Supported by %s ANSYS Translator for Element %ld\n", Shell_Caption(),
                   static_cast<long>(elementId));
}

// Plane and axisymmetric elements of revision 5: the name and k from the formulation word.
const char* PlaneChoice(int32_t kind, int32_t key1, int32_t word, long* k)
{
    const bool parabolic = kind == ELEM_PLANE_STRAIN_PARABOLIC || kind == ELEM_AXISYMMETRIC_PARABOLIC;
    // The order of the tests sets the priority: a word with both the standard and the reduced flag
    // is written as standard, with k = 0.
    if (AnyTypeUses(word, ANS_FORM_STANDARD)) {
        *k = 0;
        return parabolic ? "PLANE183" : "PLANE182";
    }
    if (AnyTypeUses(word, ANS_FORM_REDUCED)) {
        *k = 1;
        return parabolic ? "PLANE183" : "PLANE182";
    }
    // Plain plane strain must have key1 equal to 2, so the twist variant, whose key is 3, falls
    // through to PLANE42. The other kinds accept any key but 0.
    const bool keyTest = kind == ELEM_PLANE_STRAIN ? key1 == 2 : key1 != 0;
    if (AnyTypeUses(word, ANS_FORM_INCOMPATIBLE) && AnyTypeUses(word, ANS_FORM_HYBRID) && keyTest) {
        *k = 0;
        return parabolic ? "VISCO108" : "VISCO106";
    }
    *k = 1;
    return parabolic ? "PLANE82" : "PLANE42";
}

}  // namespace

// Ids of zero or less fail before the database is asked, so a reference that was left at 0 can be
// passed in directly.
bool Ans_ReadElement(int32_t id, ElementRecord* e)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, e);
}

bool Ans_ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, p);
}

// A broken chain counts as not hyperelastic, so false does not prove that a material was found.
bool Ans_UsesHyperelasticMaterial(int32_t entityType, int32_t id)
{
    MaterialRecord m;
    return ReadMaterialOf(entityType, id, &m) && m.matlType == MATL_HYPERELASTIC;
}

bool Ans_UsesNonlinearMaterial(int32_t elementId)
{
    MaterialRecord m;
    return ReadMaterialOf(DBT_ELEMENT, elementId, &m) && m.intSetting[2] != 0;
}

bool Ans_IsElementTypeWritable(int32_t kind)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    // The heat transfer list is complete in itself and is decided before restrictedForm is looked
    // at: kinds 20, 24 and 26 are accepted here even when the restricted form refuses them in the
    // structural list below.
    if (s->heatTransfer) {
        switch (kind) {
        case 2:
        case 5:
        case 17:
        case 19:
        case 20:
        case 23:
        case 24:
        case 25:
        case 26: return true;
        default: return false;
        }
    }
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 13:
    case 15:
    case 17:
    case 19:
    case 23:
    case 25:
    case 27:
    case 29:
    case 31: return true;
    case 11:
    case 18:
    case 20:
    case 21:
    case 22:
    case 24:
    case 26:
    case 28:
    case 30: return s->restrictedForm == 0;
    default: return false;
    }
}

namespace {

// Looks in the one-entry memory first, then in the map, and reads the database on a miss. A failed
// read is stored as null, so an unreadable property is tried once per deck. Changes made to a
// property after its first lookup are not seen until the table is cleared.
const CachedProperty* CachedPropertyEntry(int32_t id)
{
    AnsTypesModule& m = g_ansTypes;
    if (m.lastKnown && m.lastId == id) return m.last;
    auto it = m.properties.find(id);
    if (it == g_ansTypes.properties.end()) {
        auto entry = std::make_unique<CachedProperty>();
        if (Ans_ReadProperty(id, &entry->record)) entry->hyperelastic = Ans_UsesHyperelasticMaterial(DBT_PROPERTY, id);
        else entry.reset();
        it = m.properties.emplace(id, std::move(entry)).first;
    }
    m.lastId = id;
    m.last = it->second.get();
    m.lastKnown = true;
    return m.last;
}

}  // namespace

// The pointer belongs to the cache and stays valid until Ans_ClearElementTypes. It is null when
// the property cannot be read.
const PropertyRecord* Ans_CachedProperty(int32_t id)
{
    const CachedProperty* entry = CachedPropertyEntry(id);
    return entry ? &entry->record : nullptr;
}

namespace {

// The element's material is hyperelastic (through its property).
bool Hyper(const ElementRecord* e)
{
    const CachedProperty* entry = CachedPropertyEntry(e->property);
    return entry != nullptr && entry->hyperelastic;
}

}  // namespace

// Turns what the card depends on into two keys; elements with equal kind and keys then share one
// type number. Both keys start at 0, which stays the answer for kinds without a case here. False
// means the element cannot be written, and the reason has been reported.
bool Ans_ElementTypeKeys(const ElementRecord* e, int32_t kind, int32_t elementId, int32_t* key1, int32_t* key2)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    *key1 = 0;
    *key2 = 0;
    const PropertyRecord* cached = Ans_CachedProperty(e->property);
    const bool haveProperty = cached != nullptr;
    // Gives p something to refer to when there is no property. The cases still test haveProperty,
    // because a default field could otherwise pass for a real setting.
    static const PropertyRecord NONE{};
    const PropertyRecord& p = haveProperty ? *cached : NONE;
    switch (kind) {
    case ELEM_BEAM:
        if (!s->restrictedForm) {
            *key1 = ReleaseCode(e->releaseA, elementId, 1);
            *key2 = ReleaseCode(e->releaseB, elementId, 2);
        }
        break;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        // The ply count is the key, so laminates of 4 and 6 plies get different types. If the ply
        // table cannot be built, the property's own count is used, capped at the number of
        // material slots.
        if (!s->restrictedForm && haveProperty) {
            int32_t count = 0, materials[PROP_MATERIAL_SLOTS], plies[PROP_MATERIAL_SLOTS];
            if (!Ans_PlyTable(e->property, &count, materials, plies))
                count = std::min(Prop_PlyCount(p), PROP_MATERIAL_SLOTS);
            *key1 = count;
        }
        break;
    case ELEM_SPRING: *key2 = haveProperty && p.optionB == 0 ? 1 : 0; break;  // torsional
    case ELEM_DOF_SPRING:
        // The card has room for one of the two options, so they must agree before optionC can
        // stand for both.
        if (haveProperty && p.optionC != p.optionD) {
            Msg_Print(MSGF_ERROR, ANS_MSG_DOF_SPRING, static_cast<long>(elementId));
            return false;
        }
        *key1 = haveProperty ? p.optionC : 0;
        break;
    // key1 becomes 1 in revision 5 when the property names a coordinate system. key2 becomes 2
    // when the three tested values are exactly zero; a tiny nonzero value keeps it at 0.
    case ELEM_MASS:
        *key1 = haveProperty && p.csys != 0 && s->revision == 5 ? 1 : 0;
        *key2 = haveProperty && p.value[1] == 0.0 && p.value[3] == 0.0 && p.value[6] == 0.0 ? 2 : 0;
        break;
    // Mass and stiffness matrices are written with the same element name, and this key, 2 or 4, is
    // what tells their cards apart.
    case ELEM_MASS_MATRIX:
        if (!s->restrictedForm) *key1 = 2;
        break;
    case ELEM_STIFFNESS_MATRIX:
        if (!s->restrictedForm) *key1 = 4;
        break;
    case ELEM_SOLID_PARABOLIC:
        if (s->heatTransfer) {
            *key1 = e->topology == TOPO_TETRA10 ? 1 : 0;
        } else if (e->topology == TOPO_TETRA10) {
            const bool hyper = Hyper(e);
            // A nonzero key1 selects a tetrahedral element name in WriteSolidParabolicType. A
            // hyperelastic material gives 10, a standard or reduced formulation gives 1, and with
            // neither of these the tetraAsSolid92 setting decides.
            if (!AnyTypeUses(e->formulation, ANS_FORM_STANDARD | ANS_FORM_REDUCED) && !hyper)
                *key1 = s->tetraAsSolid92 ? 1 : 0;
            else *key1 = hyper ? 10 : 1;
            *key2 = e->formulation;
        } else {
            *key2 = e->formulation;
        }
        break;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
        // key2 stays 0 for a hyperelastic material, so differing formulation words do not split
        // such elements into several types.
        if (Hyper(e)) {
            *key1 = 10;
        } else {
            *key1 = AnyTypeUses(e->formulation, ANS_FORM_TWIST) ? 3 : 2;
            *key2 = e->formulation;
        }
        break;
    case ELEM_SOLID:
        if (Hyper(e)) *key1 = 10;
        else *key2 = e->formulation;
        break;
    case ELEM_PLATE: *key2 = e->formulation; break;
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
        // The axisymmetric cards read the formulation word; the first key marks a hyperelastic
        // material so that such elements get a type of their own.
        *key1 = Hyper(e) ? 10 : 1;
        *key2 = e->formulation;
        break;
    default: break;
    }
    return true;
}

// The type number a (kind, keys) triple has been given in this deck, 0 when none.
int32_t Ans_FindElementType(int32_t kind, int32_t key1, int32_t key2)
{
    // All three values must match. A match in the third row, index 2, returns 3, which leaves 0
    // free to mean "none".
    for (size_t i = 0; i < g_ansTypes.table.size(); ++i) {
        const TypeEntry& t = g_ansTypes.table[i];
        if (t.kind == kind && t.key1 == key1 && t.key2 == key2) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

// Makes the element's type current in the deck, issuing a number and an ET card the first time a
// triple is met. Callers get the keys from Ans_ElementTypeKeys and must not write the element when
// this returns false.
bool Ans_SelectElementType(int32_t kind, int32_t key1, int32_t key2, int32_t elementId)
{
    AnsysWriterState* s = AnsysActiveWriter;
    int32_t number = Ans_FindElementType(kind, key1, key2);
    if (number == 0) {
        number = static_cast<int32_t>(g_ansTypes.table.size()) + 1;
        // Checked before the row is added: with a limit of 20, the 21st type is refused and the
        // table stays as it was, so each later request for that triple is refused and reported
        // again.
        if (number > s->maxElementTypes) {
            Msg_Print(MSGF_ERROR, ANS_MSG_TYPE_LIMIT, static_cast<long>(s->maxElementTypes));
            return false;
        }
        // The row is added before its card is written, so the number stays taken even if the card
        // fails.
        g_ansTypes.table.push_back({kind, key1, key2, false});
        g_ansTypes.table.back().hasCard = Ans_WriteElementType(number, key1, key2, kind, elementId);
    }
    // A type without an ET card is never selected: its elements would name an undefined type.
    if (!g_ansTypes.table[number - 1].hasCard) return false;
    // TYPE stays in force in the deck until the next one, so a run of elements of one type needs a
    // single line.
    if (number != s->currentType) {
        s->currentType = number;
        if (number > s->highestType) s->highestType = number;
        OutFile_Printf("TYPE,%ld\n", static_cast<long>(number));
    }
    return true;
}

// Has to run between decks. The remembered pointer must go together with the map, because the map
// owns the entry it points to. The current and highest type numbers in the writer state are not
// reset here.
void Ans_ClearElementTypes()
{
    g_ansTypes.table.clear();
    g_ansTypes.properties.clear();
    g_ansTypes.last = nullptr;
    g_ansTypes.lastKnown = false;
}

namespace {

// What one ET card is written from: the type number, its keys and the writer's choices.
struct EtCard {
    // The same keys as key1 and key2 below, widened to long to match the %ld fields of the cards.
    long n, k1, k2;
    int32_t kind, key1, key2, elementId;
    bool r5, heat, restricted;
};

// An ET card naming the element by revision 5's name or the older one.
void WriteEt(const EtCard& c, const char* name5, const char* name4)
{
    // Callers that pass the same name twice want it in either revision.
    OutFile_Printf("ET,%ld,%s\n", c.n, c.r5 ? name5 : name4);
}

// Outside revision 5 the release codes go on the ET card itself; in revision 5 they follow as
// KEYOPT cards 7 and 8. Type 3 with a first code of 11 gives "KEYOPT,3,7,11".
void WriteBeamType(const EtCard& c)
{
    if (c.heat) {
        WriteEt(c, "LINK33", "LINK33");
    } else if (!c.r5) {
        OutFile_Printf("ET,%ld,%s,,,%ld,%ld,4\n", c.n, "44", c.k1, c.k2);
    } else {
        OutFile_Printf("ET,%ld,%s\n", c.n, "BEAM44");
        OutFile_Printf("KEYOPT,%ld,%i,%ld\n", c.n, 7, c.k1);
        OutFile_Printf("KEYOPT,%ld,%i,%ld\n", c.n, 8, c.k2);
    }
}

void WritePlateType(const EtCard& c)
{
    if (c.heat) WriteEt(c, "SHELL57", "SHELL57");
    else if (!c.r5) WriteEt(c, "63", "63");
    else if (AnyTypeUses(c.key2, ANS_FORM_STANDARD | ANS_FORM_REDUCED))
        OutFile_Printf("ET,%ld,%s, , ,%ld\n", c.n, "SHELL181", AnyTypeUses(c.key2, ANS_FORM_STANDARD) ? 2L : 0L);
    else if (Ans_UsesNonlinearMaterial(c.elementId)) WriteEt(c, "SHELL43", "SHELL43");
    else WriteEt(c, "SHELL63", "SHELL63");
}

// Revision 5's plane element chosen from the formulation word; last is the card's last field.
void WritePlaneChoice(const EtCard& c, long last)
{
    // k goes out as the first option and last as the third: type 2, plane strain with the standard
    // formulation, gives "ET,2,PLANE182,0, ,2".
    long k = 0;
    const char* name = PlaneChoice(c.kind, c.key1, c.key2, &k);
    OutFile_Printf("ET,%ld,%s,%ld, ,%ld\n", c.n, name, k, last);
}

void WritePlaneStrainType(const EtCard& c)
{
    if (c.heat) OutFile_Printf("ET,%ld,%s,,,1,1\n", c.n, "PLANE55");
    else if (c.r5 && c.key1 == 10 && !c.restricted) OutFile_Printf("ET,%ld,%s,,,2,1\n", c.n, "HYPER56");
    else if (!c.r5) OutFile_Printf("ET,%ld,%s,1,,%ld\n", c.n, "42", c.k1);
    else WritePlaneChoice(c, c.k1);
}

bool WritePlaneStrainParabolicType(const EtCard& c)
{
    // Heat transfer is tested before the restricted form, so PLANE77 is written in either form. A
    // false return leaves the type without a card, and Ans_SelectElementType then refuses its
    // elements.
    if (c.heat) OutFile_Printf("ET,%ld,%s,,,0\n", c.n, "PLANE77");
    else if (c.restricted) return false;
    else if (c.r5 && c.key1 == 10) OutFile_Printf("ET,%ld,%s,,,2,1\n", c.n, "HYPER74");
    else if (!c.r5) OutFile_Printf("ET,%ld,%s,,,%ld\n", c.n, "82", c.k1);
    else WritePlaneChoice(c, c.k1);
    return true;
}

bool WriteLaminateType(const EtCard& c)
{
    // Revision 5 gets no card for this kind: the error and the /COM line are written, and false
    // keeps the type from being selected.
    if (!c.r5) {
        OutFile_Printf("ET,%ld,%s,,,%ld\n", c.n, "53", c.k1);
        return true;
    }
    Msg_Print(MSGF_ERROR, ANS_MSG_LAMINATE_MIDSIDE);
    Unsupported(c.elementId);
    return false;
}

bool WriteLaminateParabolicType(const EtCard& c, int32_t laminateElement)
{
    if (c.restricted) return false;
    // The 91 card carries the ply count from key1; the 99 card has a fixed 0 in that field. The
    // KEYOPT line is common to both.
    if (laminateElement == 91) OutFile_Printf("ET,%ld,%s,,,%ld\n", c.n, c.r5 ? "SHELL91" : "91", c.k1);
    else OutFile_Printf("ET,%ld,%s,,0\n", c.n, c.r5 ? "SHELL99" : "99");
    OutFile_Printf("KEYOPT,%ld,8,1\n", c.n);
    return true;
}

void WriteAxisymmetricType(const EtCard& c)
{
    if (c.heat) OutFile_Printf("ET,%ld,%s,,,0,1\n", c.n, "PLANE55");
    else if (c.r5 && c.key1 == 10 && !c.restricted) OutFile_Printf("ET,%ld,%s,,,1,1\n", c.n, "HYPER56");
    else if (!c.r5) OutFile_Printf("ET,%ld,%s,,,1\n", c.n, "42");
    else WritePlaneChoice(c, 1);
}

bool WriteAxisymmetricParabolicType(const EtCard& c)
{
    if (c.heat) OutFile_Printf("ET,%ld,%s,,,1\n", c.n, "PLANE77");
    else if (c.restricted) return false;
    else if (c.r5 && c.key1 == 10) OutFile_Printf("ET,%ld,%s,,,1,1\n", c.n, "HYPER74");
    else if (!c.r5) OutFile_Printf("ET,%ld,%s,,,1\n", c.n, "82");
    else WritePlaneChoice(c, 1);
    return true;
}

// Revision 5's linear solid chosen from the formulation word.
void WriteSolidChoice(const EtCard& c)
{
    // SOLID45 remains when no test below matches. The tests run in order of priority, so the
    // standard flag wins over six degrees of freedom, and that wins over reduced.
    const char* name = "SOLID45";
    int k = 0;
    if (AnyTypeUses(c.key2, ANS_FORM_STANDARD)) name = "SOLID185";
    else if (AnyTypeUses(c.key2, ANS_FORM_SIX_DOF)) name = "SOLID73";
    else if (AnyTypeUses(c.key2, ANS_FORM_REDUCED)) {
        name = "SOLID185";
        k = 1;
    } else if (AnyTypeUses(c.key2, ANS_FORM_INCOMPATIBLE) && AnyTypeUses(c.key2, ANS_FORM_HYBRID)) name = "VISCO107";
    OutFile_Printf("ET,%ld,%s", c.n, name);
    // The option is left off when it is 0: type 4 gives "ET,4,SOLID185" for standard and
    // "ET,4,SOLID185, ,1" for reduced. The line end is printed separately so that it closes both
    // forms.
    if (k != 0) OutFile_Printf(", ,%1i", k);
    OutFile_Printf("\n");
}

void WriteSolidType(const EtCard& c, int32_t linearSolidChoice)
{
    // The formulation word matters in revision 5 alone; the other revisions choose between 73 and
    // 45 by the writer's linearSolidChoice.
    if (c.heat) OutFile_Printf("ET,%ld,%s,,,,1\n", c.n, "SOLID70");
    else if (c.r5 && c.key1 == 10 && !c.restricted) WriteEt(c, "HYPER58", "HYPER58");
    else if (c.r5) WriteSolidChoice(c);
    else if (linearSolidChoice == 73) WriteEt(c, "73", "73");
    else OutFile_Printf("ET,%ld,%s,,,,1\n", c.n, "45");
}

bool WriteSolidParabolicType(const EtCard& c)
{
    if (c.heat) {
        WriteEt(c, c.key1 != 0 ? "SOLID87" : "SOLID90", c.key1 != 0 ? "SOLID87" : "SOLID90");
    } else if (c.restricted) {
        // A quiet refusal: no message is printed here, and the false result alone reports it.
        return false;
    } else if (c.key1 != 0) {
        if (!c.r5) WriteEt(c, "92", "92");
        else if (c.key1 == 10) WriteEt(c, "HYPER158", "HYPER158");
        else if (AnyTypeUses(c.key2, ANS_FORM_STANDARD | ANS_FORM_REDUCED)) WriteEt(c, "SOLID187", "SOLID187");
        else WriteEt(c, "SOLID92", "SOLID92");
    } else {
        WriteEt(c, AnyTypeUses(c.key2, ANS_FORM_REDUCED) ? "SOLID186" : "SOLID95", "95");
        // The message does not hold back the card: the type is written and stays selectable.
        if (Ans_UsesHyperelasticMaterial(DBT_ELEMENT, c.elementId)) Msg_Print(MSGF_ERROR, ANS_MSG_HYPER_PARABOLIC);
    }
    return true;
}

void WriteMassType(const EtCard& c)
{
    if (c.r5) OutFile_Printf("ET,%ld,%s,,%ld,%ld\n", c.n, "MASS21", c.k1, c.k2);
    else OutFile_Printf("ET,%ld,%s,,,%ld\n", c.n, "21", c.k2);
}

}  // namespace

// Writes the cards that define one type number. True means the type may be selected;
// Ans_SelectElementType stores the result in hasCard. elementId names the element that caused the
// type to be issued, for messages and material lookups.
bool Ans_WriteElementType(int32_t number, int32_t key1, int32_t key2, int32_t kind, int32_t elementId)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    const EtCard c{.n = number,
                   .k1 = key1,
                   .k2 = key2,
                   .kind = kind,
                   .key1 = key1,
                   .key2 = key2,
                   .elementId = elementId,
                   .r5 = s->revision == 5,
                   .heat = s->heatTransfer != 0,
                   .restricted = s->restrictedForm != 0};
    switch (kind) {
    case ELEM_ROD: WriteEt(c, "LINK8", "8"); break;
    case ELEM_BAR:
        if (c.heat) WriteEt(c, "LINK33", "LINK33");
        else WriteEt(c, "BEAM4", "4");
        break;
    case ELEM_TUBE: WriteEt(c, "PIPE16", "16"); break;
    case ELEM_BEAM: WriteBeamType(c); break;
    case ELEM_SPRING:
    // The two spring kinds share a card but fill different keys: a torsional spring of type 5
    // gives "ET,5,COMBIN14,0,0,1", while a DOF spring puts its option in the field before the
    // last.
    case ELEM_DOF_SPRING: OutFile_Printf("ET,%ld,%s,0,%ld,%ld\n", c.n, c.r5 ? "COMBIN14" : "14", c.k1, c.k2); break;
    case ELEM_GAP: OutFile_Printf("ET,%ld,%s,1\n", c.n, c.r5 ? "CONTAC52" : "52"); break;
    case ELEM_SHEAR: WriteEt(c, "SHELL28", "28"); break;
    // Membrane and bending plate use the same element name and differ in the final option, 1 or 2.
    // Their keys are equal, so it is the kind in the table that keeps them apart as two types.
    case ELEM_MEMBRANE: OutFile_Printf("ET,%ld,%s,1\n", c.n, c.r5 ? "SHELL63" : "63"); break;
    case ELEM_BENDING_PLATE: OutFile_Printf("ET,%ld,%s,2\n", c.n, c.r5 ? "SHELL63" : "63"); break;
    case ELEM_PLATE: WritePlateType(c); break;
    case ELEM_PLATE_PARABOLIC:
        if (c.restricted) return false;
        WriteEt(c, "SHELL93", "93");
        break;
    case ELEM_PLANE_STRAIN: WritePlaneStrainType(c); break;
    case ELEM_PLANE_STRAIN_PARABOLIC: return WritePlaneStrainParabolicType(c);
    case ELEM_LAMINATE: return WriteLaminateType(c);
    case ELEM_LAMINATE_PARABOLIC: return WriteLaminateParabolicType(c, s->laminateElement);
    case ELEM_AXISYMMETRIC: WriteAxisymmetricType(c); break;
    case ELEM_AXISYMMETRIC_PARABOLIC: return WriteAxisymmetricParabolicType(c);
    case ELEM_SOLID: WriteSolidType(c, s->linearSolidChoice); break;
    case ELEM_SOLID_PARABOLIC: return WriteSolidParabolicType(c);
    case ELEM_MASS: WriteMassType(c); break;
    case ELEM_MASS_MATRIX:
    case ELEM_STIFFNESS_MATRIX:
        if (c.restricted) return false;
        OutFile_Printf("ET,%ld,%s,,,%ld\n", c.n, c.r5 ? "MATRIX27" : "27", c.k1);
        break;
    case ELEM_CURVED_TUBE: WriteEt(c, "PIPE18", "18"); break;
    default: Unsupported(elementId); return false;
    }
    return true;
}
