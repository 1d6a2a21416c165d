// Contact pairs as surface elements: target elements (TARGE169/170) on the faces of the first
// segment's elements with a pilot node for a rigid target, contact elements (CONTA171-174) on the
// faces of the second's, each pair with its friction material, real constants and typed key options.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "entities/elements/elem_faces.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "loads/expansion/expand_contact.h"

namespace {

// The limit holds for each CONTA code by itself and comes on top of the revision's limit on all
// types.
constexpr int32_t CONTACT_TYPES_PER_CODE = 100;

// Faces share an element type only when all eight key options agree, so one code can need several
// types.
struct ContactType {
    int32_t number;
    std::array<int32_t, 8> keys;  // key options 2, 4, 6, 7, 8, 9, 11, 12
};

// What a pair would add to the type tables, found before anything of the pair is written.
struct TypePlan {
    // Being sets, these count a type once however many faces of the pair ask for it.
    std::set<int32_t> targetCodes;
    std::set<std::pair<int32_t, std::array<int32_t, 8>>> contactTypes;
};

// One instance serves all pairs of a deck, so a later pair reuses the types that earlier ones
// defined.
struct ContactModule {
    std::map<int32_t, int32_t> targetTypes;                    // code -> type number
    std::map<int32_t, std::vector<ContactType>> contactTypes;  // code -> its types
    int32_t lastType = 0;
    int32_t next = 0;  // the next element ID
};

// A real of the two real-constant lines: exactly 0 gives an empty field.
const char* ContactField(double v) { return v == 0.0 ? "" : Ans_Real(v); }

bool IsFree(int32_t type, int32_t id) { return !Db_RecordExists(type, SET_MAIN, id); }

// A new type number, or 0 (with the pair's message) when the revision allows no more types.
int32_t NewType(int32_t pairId)
{
    // highestType is raised only on success, so a refusal uses up no number.
    AnsysWriterState* s = AnsysActiveWriter;
    if (s->highestType + 1 > s->maxElementTypes) {
        Msg_Print(MSGF_ERROR, ANS_MSG_CONTACT_TYPES_FULL, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(pairId));
        return 0;
    }
    return ++s->highestType;
}

// lastType mirrors the TYPE in force in the deck, so faces of one type in a row share a single
// TYPE line. currentType is kept in step for whatever is written after the contact pairs.
void SelectType(ContactModule& m, int32_t number)
{
    if (number == m.lastType) return;
    OutFile_Printf("TYPE, %ld\n", static_cast<long>(number));
    m.lastType = number;
    AnsysActiveWriter->currentType = number;
}

// Each line uses up one element ID; m.next has to start above all IDs in use, which
// Ans_WriteContactPairs sees to.
void WriteEn(ContactModule& m, const int32_t* nodes, int32_t count)
{
    OutFile_Printf("%s%ld", "EN,", static_cast<long>(m.next));
    for (int32_t k = 0; k < count; ++k) OutFile_Printf(",%ld", static_cast<long>(nodes[k]));
    OutFile_Printf("\n");
    ++m.next;
}

// The element faces of a segment in entry order, each once (the expansion may list a face again).
std::vector<ContactSegmentEntry> ElementEntries(int32_t segment)
{
    std::vector<ContactSegmentEntry> out;
    // A face is known by its element and side together, so two sides of one element both stay.
    std::set<std::pair<int32_t, int32_t>> seen;
    if (segment <= 0) return out;
    for (int32_t id : Db_Ids(DBT_CONTACT_ENTRY, segment)) {
        ContactSegmentEntry e;
        int32_t at = id;
        // The insertion stands last in the condition, so an entry that fails an earlier test is
        // not marked as seen.
        if (Db_Read(at, &e, segment) && e.entityType == DBT_ELEMENT && e.side > 0 &&
            seen.insert({e.entity, e.side}).second)
            out.push_back(e);
    }
    return out;
}

// The target surface of a pair; false when a needed type could not be made.
bool WriteTargets(ContactModule& m, int32_t pairId, int32_t segment, TypePlan* plan)
{
    // Starting from a name that no face uses makes the first face of each call write its TSHAP
    // line, whatever shape the pair before left in force. A call with a plan only collects the
    // missing codes and writes nothing.
    const char* shape = "NONE";
    for (const ContactSegmentEntry& entry : ElementEntries(segment)) {
        ElementRecord e;
        if (!Ans_ReadElement(entry.entity, &e)) continue;  // a deleted element: passed over
        int32_t n[ELEM_FACE_NODES] = {};
        uint8_t edge = 0, tri = 0, mid = 0;
        int32_t code = 170, count = 0;
        const char* newShape = nullptr;
        if (Gdi_ElementFaceNodes(e, entry.side, n, 1, 1, &edge, &tri, &mid)) {
            if (edge) {
                code = 169;
                newShape = mid ? "PARA" : "LINE";
                count = mid ? 3 : 2;
            } else {
                newShape = mid ? (tri ? "TRI6" : "QUA8") : (tri ? "TRIA" : "QUAD");
                count = mid ? (tri ? 6 : 8) : (tri ? 3 : 4);
            }
            // The swaps reverse the sense of a solid's face while its first node stays: corners
            // 1,2,3,4 become 1,4,3,2. Midside nodes must follow their edges, so 5,6,7,8 become
            // 8,7,6,5; in a six-node triangle 4 and 6 change places and 5 stays. Plane elements
            // match no case and keep their order.
            switch (e.topology) {
            case TOPO_TETRA4: std::swap(n[1], n[2]); break;
            case TOPO_WEDGE6: tri ? std::swap(n[1], n[2]) : std::swap(n[1], n[3]); break;
            case TOPO_BRICK8: std::swap(n[1], n[3]); break;
            case TOPO_TETRA10:
                std::swap(n[1], n[2]);
                std::swap(n[3], n[5]);
                break;
            case TOPO_WEDGE15:
                if (tri) {
                    std::swap(n[1], n[2]);
                    std::swap(n[3], n[5]);
                } else {
                    std::swap(n[1], n[3]);
                    std::swap(n[4], n[7]);
                    std::swap(n[5], n[6]);
                }
                break;
            case TOPO_BRICK20:
                std::swap(n[1], n[3]);
                std::swap(n[4], n[7]);
                std::swap(n[5], n[6]);
                break;
            default: break;
            }
        } else if (e.topology == TOPO_LINE2 || e.topology == TOPO_LINE3) {
            code = 169;
            // Side 2 of a line element is the same line run backwards, which turns the surface to
            // its other side.
            const bool reversed = entry.side == 2;
            n[0] = reversed ? e.node[1] : e.node[0];
            n[1] = reversed ? e.node[0] : e.node[1];
            count = 2;
            newShape = "LINE";
            if (e.topology == TOPO_LINE3 && e.node[8] != 0) {
                n[2] = e.node[8];
                count = 3;
                newShape = "PARA";
            }
        } else {
            continue;
        }
        if (plan != nullptr) {
            // A code that an earlier pair has already defined costs no new type number, so it
            // stays out of the plan.
            if (m.targetTypes.count(code) == 0) plan->targetCodes.insert(code);
            continue;
        }
        // TSHAP holds until the next one, so it is written on a change alone. The string_view
        // makes this a comparison of the text rather than of pointers.
        if (std::string_view(newShape) != shape) {
            OutFile_Printf("TSHAP,%s\n", newShape);
            shape = newShape;
        }
        auto it = m.targetTypes.find(code);
        // A target code needs one type for the whole deck, as no key options are set on it.
        if (it == m.targetTypes.end()) {
            const int32_t number = NewType(pairId);
            if (number == 0) return false;
            OutFile_Printf("ET,%ld,TARGE%3ld\n", static_cast<long>(number), static_cast<long>(code));
            it = m.targetTypes.emplace(code, number).first;
        }
        SelectType(m, it->second);
        WriteEn(m, n, count);
    }
    return true;
}

// A pair without a property, or with a value that is not finite, gets 0, and a key of 0 writes no
// KEYOPT line. Other values are rounded to the nearest integer: 1.6 gives 2.
int32_t ContactKey(const PropertyRecord* p, int32_t index)
{
    if (p == nullptr || !std::isfinite(p->value[index])) return 0;
    return static_cast<int32_t>(std::lround(p->value[index]));
}

// Works like WriteTargets in its two modes, but a type here is told apart by its key options as
// well as its code.
bool WriteContacts(ContactModule& m, int32_t pairId, int32_t segment, const PropertyRecord* p, TypePlan* plan)
{
    for (const ContactSegmentEntry& entry : ElementEntries(segment)) {
        ElementRecord e;
        if (!Ans_ReadElement(entry.entity, &e)) continue;
        int32_t n[ELEM_FACE_NODES] = {};
        uint8_t edge = 0, tri = 0, mid = 0;
        const int32_t topo = e.topology;
        // Line elements take their nodes from the element record further down, so the face lookup
        // is not made for them.
        if (topo != TOPO_LINE2 && topo != TOPO_LINE3 &&
            !Gdi_ElementFaceNodes(e, entry.side, n, 1, 1, &edge, &tri, &mid))
            continue;
        // The preset is the four-node face; plain quadrilaterals, whether of a solid or a plane
        // element, keep it, and the branches below change it for the other kinds.
        int32_t code = 173, count = 4;
        auto expandTriangle6 = [&]() {
            n[7] = n[6] = n[5];
            n[5] = n[4];
            n[4] = n[3];
            n[3] = n[2];
        };
        if (topo == TOPO_LINE2 || topo == TOPO_LINE3) {
            const bool reversed = entry.side == 2;
            n[0] = reversed ? e.node[1] : e.node[0];
            n[1] = reversed ? e.node[0] : e.node[1];
            code = topo == TOPO_LINE2 ? 171 : 172;
            count = 2;
            if (topo == TOPO_LINE3) {
                n[2] = e.node[9];
                count = 3;
            }
        } else if (topo > TOPO_QUAD8 && topo != TOPO_POINT1) {
            // Faces of solids are reversed here with the same swaps as in WriteTargets; the faces
            // and edges of plane elements below keep their order.
            if (mid) {
                code = 174;
                count = 8;
                if (tri) {
                    std::swap(n[1], n[2]);
                    std::swap(n[5], n[3]);
                    expandTriangle6();
                } else {
                    std::swap(n[1], n[3]);
                    std::swap(n[7], n[4]);
                    std::swap(n[5], n[6]);
                }
            } else if (tri) {
                std::swap(n[1], n[2]);
                // CONTA173 takes four nodes, so a triangle repeats its last one: corners 1,2,3 are
                // first swapped to 1,3,2 and then written as 1,3,2,2.
                n[3] = n[2];
            } else {
                std::swap(n[1], n[3]);
            }
        } else if (topo == TOPO_TRIA6 || topo == TOPO_QUAD8) {
            // With edge set the face is the side of a plane element, which takes the line forms:
            // 172 with a midside node, 171 without.
            if (edge) {
                code = 172;
                count = 3;
            } else {
                code = 174;
                count = 8;
                if (topo == TOPO_TRIA6) expandTriangle6();
            }
        } else if (topo == TOPO_TRIA3 || topo == TOPO_QUAD4) {
            if (edge) {
                code = 171;
                count = 2;
            } else if (topo == TOPO_TRIA3) {
                n[3] = n[2];
            }
        } else {
            continue;
        }
        // Key option 4 is taken from the property for codes 171 and 173 only; for 172 and 174 it
        // is 0, so faces differing in nothing else still share a type.
        const bool detect = code == 171 || code == 173;
        // The order must match KEY_NUMBERS below and is not that of the property: key option 7
        // comes from value[131], 8 from value[127] and 9 from value[130].
        const std::array<int32_t, 8> keys = {ContactKey(p, 124), detect ? ContactKey(p, 125) : 0,
                                             ContactKey(p, 126), ContactKey(p, 131),
                                             ContactKey(p, 127), ContactKey(p, 130),
                                             ContactKey(p, 128), ContactKey(p, 129)};
        std::vector<ContactType>& types = m.contactTypes[code];
        int32_t number = 0;
        for (const ContactType& t : types)
            if (t.keys == keys) number = t.number;
        if (plan != nullptr) {
            // Only types not yet defined count against the limits; the plan merges equal ones
            // among the pair's faces.
            if (number == 0) plan->contactTypes.insert({code, keys});
            continue;
        }
        if (number == 0) {
            // A full table or no type number left: the pair is reported and left out, never
            // written under another type.
            if (types.size() >= CONTACT_TYPES_PER_CODE) {
                Msg_Print(MSGF_ERROR, ANS_MSG_CONTACT_TYPES_FULL, Shell_EntityTypeName(DBT_ELEMENT),
                          static_cast<long>(pairId));
                return false;
            }
            number = NewType(pairId);
            if (number == 0) return false;
            // Recorded at once, so the pair's next face with the same keys finds this type.
            types.push_back({number, keys});
            OutFile_Printf("ET,%ld,CONTA%3ld\n", static_cast<long>(number), static_cast<long>(code));
            static const int32_t KEY_NUMBERS[8] = {2, 4, 6, 7, 8, 9, 11, 12};
            for (int32_t k = 0; k < 8; ++k)
                if (keys[k] != 0)
                    OutFile_Printf("KEYOPT,%ld,%i,%i\n", static_cast<long>(number), static_cast<int>(KEY_NUMBERS[k]),
                                   static_cast<int>(keys[k]));
        }
        SelectType(m, number);
        WriteEn(m, n, count);
    }
    return true;
}

}  // namespace

// Each pair is handled in two rounds: a dry run that collects the types it lacks, then, if they
// fit, its material, real constants, targets, pilot node and contact elements.
void Ans_WriteContactPairs()
{
    AnsysWriterState* s = AnsysActiveWriter;
    ContactModule m;
    const int32_t highest = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    // New elements start above both the model's highest ID and the extra ones already in the deck:
    // 500 and 620 give 621.
    m.next = std::max(Id_IsNone(highest) ? 0 : highest, s->lastExtraElementId) + 1;
    m.lastType = s->currentType;
    bool expanded = false;
    // Only the pairs the pre-pass found: a walk over every element would load the whole mesh again.
    for (int32_t id : Ans_ContactPairIds()) {
        int32_t target = 0, contact = 0, property = 0, real = 0;
        // The IDs were gathered earlier, so an element no longer in the model is skipped.
        if (!Db_RecordExists(DBT_ELEMENT, SET_MAIN, id)) continue;
        if (!Ans_ContactPairOf(id, &target, &contact, &property, &real)) continue;
        // The expansion waits for the first usable pair and then covers all segments at once, so a
        // deck without pairs leaves them untouched.
        if (!expanded) {
            Expand_RestoreContactSegments(-1, true);  // what an earlier deck may have left
            Expand_ContactSegmentOnMesh(-1, 0, true, true);
            expanded = true;
        }
        const PropertyRecord* p = Ans_CachedProperty(property);
        // The types the pair needs are found first: a pair that cannot have them all is reported
        // and left out whole, never written in part or under another type.
        TypePlan plan;
        WriteTargets(m, id, target, &plan);
        WriteContacts(m, id, contact, p, &plan);
        // In revision 4, with its 20 types, a highestType of 18 and a plan of one target and two
        // contact types would make 21, so the pair is left out.
        bool fits = s->highestType + static_cast<int32_t>(plan.targetCodes.size() + plan.contactTypes.size()) <=
                    s->maxElementTypes;
        // Counted by code, because the second limit applies to each code's own list of types.
        std::map<int32_t, size_t> perCode;
        for (const auto& [code, keys] : plan.contactTypes) ++perCode[code];
        for (const auto& [code, added] : perCode)
            if (m.contactTypes[code].size() + added > CONTACT_TYPES_PER_CODE) fits = false;
        if (!fits) {
            Msg_Print(MSGF_ERROR, ANS_MSG_CONTACT_TYPES_FULL, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
            continue;
        }
        if (p != nullptr) {
            // The friction material takes the first number from nextExtraMaterial on that no model
            // material uses. Moving the counter past it gives each pair with a property its own
            // material.
            int32_t material = std::max(s->nextExtraMaterial, 1);
            while (material < ID_MAX && !IsFree(DBT_MATERIAL, material)) ++material;
            s->nextExtraMaterial = material + 1;
            OutFile_Printf("MAT,%ld\n", static_cast<long>(material));
            // With no friction, or a value that is not finite, the MAT line still stands but the
            // material gets no MU.
            if (p->value[0] != 0.0 && std::isfinite(p->value[0]))
                OutFile_Printf("MPDATA,MU,%ld, ,%s\n", static_cast<long>(material), Ans_Real(p->value[0]));
            const double* v = p->value;
            // R fills constants 1 to 6 and RMODIF goes on from 7. The first two are written as
            // "0.", while a property value of 0 leaves its field empty.
            OutFile_Printf("%s,%ld,%s,%s,%s,%s,%s,%s\n", "R", static_cast<long>(real), "0.", "0.", ContactField(v[118]),
                           ContactField(v[120]), ContactField(v[115]), ContactField(v[121]));
            OutFile_Printf("%s,%ld,%i,%s,%s,%s,%s,%s\n", "RMODIF", static_cast<long>(real), 7, ContactField(v[117]),
                           ContactField(v[116]), ContactField(v[123]), ContactField(v[122]), ContactField(v[119]));
        }
        // Target and contact elements of a pair belong together through their common real constant
        // number, so REAL has to come before both and stay unchanged between them.
        OutFile_Printf("REAL, %ld\n", static_cast<long>(real));
        s->currentReal = real;
        if (!WriteTargets(m, id, target, nullptr)) continue;
        ContactSegmentRecord seg{};
        int32_t at = target;
        // A pilot node is written only for a rigid segment that names a reference node. Its
        // element follows the targets directly and so takes their type and real constant number.
        if (target > 0 && Db_Read(at, &seg) && seg.rigid && seg.refNode > 0) {
            OutFile_Printf("TSHAP,PILOT\n");
            OutFile_Printf("%s%ld, %ld\n", "EN,", static_cast<long>(m.next), static_cast<long>(seg.refNode));
            ++m.next;
        }
        WriteContacts(m, id, contact, p, nullptr);
    }
    // m.next is one past the last ID used. The test keeps the stored value from being lowered, and
    // later extra elements start above these.
    if (m.next - 1 > s->lastExtraElementId) s->lastExtraElementId = m.next - 1;
    // Undoes the expansion made for this deck, once all pairs have read their faces from it.
    if (expanded) Expand_RestoreContactSegments(-1, true);
}
