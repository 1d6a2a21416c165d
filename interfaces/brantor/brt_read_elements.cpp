// The element groups of the Brantor reader: beam cards (BEAMG, BEAMTPR, BRECT, BEAMI, PIPEG,
// PIPTAPR, ELBOW) with their release codes and roll angles, the BPROP section cards, TRIAB, the
// quadrilateral cards and CUBE solids with collapsed corners.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "platform/win/win_defs.h"

namespace {

// Property numbers of the file to model properties: (number, material) to property ID.
std::map<std::pair<int32_t, int32_t>, int32_t> g_brtBeamProperties;

// The properties the read made for plate and solid cards, which carry no property numbers: one
// for each run of cards of one kind, material and thickness (laminates, each of its stack, are
// named apart), counted so that the numbers given are named.
struct BrtMadeProperties {
    // Stays 0 until BrtPlateProperty makes a property; Brt_ReportMadeProperties prints nothing
    // while it is 0.
    long count = 0;
    // The lowest and highest ID made, not a closed block: IDs between them may belong to
    // properties the model already had. Both are meaningful only once count is above 0.
    int32_t first = 0, last = 0;
};
BrtMadeProperties g_brtMadeProperties;
// How each bar and beam of the read was oriented, by model element ID: a reference point or a
// roll angle; BPROP4 orients the element again from it once the offsets move its ends.
struct BrtOrientationNote {
    // Selects which of the other two members counts: angle when true, point when false. The unused
    // one is stored as zero.
    bool byAngle;
    // Absolute model coordinates rather than a vector, so that BrtApplyOffsets can subtract the
    // shifted end A from it later.
    double point[3];
    double angle;
};
std::map<int32_t, BrtOrientationNote> g_brtOrientationNotes;
// A negative value means no preset, and the elbow question is then put to the user.
// BrtReadElements_Reset leaves it alone, so it holds from one read to the next.
int32_t g_brtElbowPreset = -1;
constexpr int32_t BRT_MSG_BEAMI_BLANK = 10256;  // "BEAMI Elements will be read but Property %ld will be blank."
constexpr double BRT_GLOBAL_X[3] = {1.0, 0.0, 0.0};
constexpr double BRT_GLOBAL_Y[3] = {0.0, 1.0, 0.0};
constexpr double BRT_GLOBAL_Z[3] = {0.0, 0.0, 1.0};

// Tests the keyword already taken from the current line, so each reader calls Brt_ReadKeyword once
// before its loop and BrtNextLine at the end of every pass.
bool BrtAtEnd() { return g_BrtRead.atEnd || Brt_KeywordIs("END", true); }

// Moves to the next card and takes its keyword at the given width. On false the keyword is
// emptied, so the last card's name cannot be matched again by whoever looks at it next.
bool BrtNextLine(int32_t width)
{
    if (!Brt_NextCardLine()) {
        g_BrtRead.keyword[0] = '\0';
        return false;
    }
    Brt_ReadKeyword(width);
    return true;
}

// The element range of fields 1 and 2, refused when it leaves 1..99999999 with its family offset.
int64_t g_brtRangeLimit = 0;  // 0: none

// Shared first step of all the element cards. On false the caller makes neither a property nor
// elements for the card, but still goes on to the next line.
bool BrtElementRange(int32_t family, int32_t* first, int32_t* last)
{
    *first = Brt_IntField(1, 0);
    *last = Brt_IntField(2, 0);
    // A blank or zero last number means a single element: fields 12 and 0 give the range 12 to 12.
    if (*last == 0) *last = *first;
    // The card's fields are read before its range: a field that is no number makes none of it.
    if (Brt_SkipDamaged()) return false;
    // Held in 64 bits so that the sum with last, and the range length below, are computed without
    // overflow. With an offset of 20000000, a last element of 90000000 gives 110000000, which is
    // above ID_MAX, and the card is refused.
    const int64_t offset = g_BrtRead.familyOffset[family];
    if (*first < ID_MIN || *last < *first || *last > ID_MAX || *last + offset > ID_MAX ||
        (g_brtRangeLimit > 0 && static_cast<int64_t>(*last) - *first + 1 > g_brtRangeLimit)) {
        Brt_RefuseLine();
        return false;
    }
    // One short card can ask for millions of elements, so the memory or space for the whole range
    // is judged before the first element is written.
    if (!IfaceRead_GenerationFits(static_cast<int64_t>(*last) - *first + 1, static_cast<int32_t>(sizeof(ElementRecord)),
                                  g_BrtRead.line)) {
        g_BrtRead.badLine = 1;
        return false;
    }
    return true;
}

// Writes one element under its file number plus the family offset. A definition that fails the
// check is only warned about, under the file's number, and is still written; a failed write clears
// s.ok, which stops the reader.
bool BrtStoreElement(int32_t family, int32_t n, ElementRecord* e, int64_t* count)
{
    BrtReadState& s = g_BrtRead;
    // The offset keeps families apart that may use the same numbers in the file. BrtElementRange
    // has already proved that the sum does not pass ID_MAX.
    const int32_t id = n + s.familyOffset[family];
    if (!Elem_CheckDefinition(0, id, e, false, false, true, false, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(n));
        s.correctionsFailed = 1;
    }
    if (!Db_Write(id, e)) {
        s.ok = 0;
        return false;
    }
    ++*count;
    return true;
}

// Release flags r(1..6) into the element (bars and beams only).
void BrtApplyReleases(ElementRecord* e, const int32_t r[6], int32_t first)
{
    // The first two flags stand outside the code table and act on both ends at once: r[0] frees
    // DOF 1 and r[1] frees DOF 4.
    if (r[0] == 1) e->releaseA[0] = e->releaseB[0] = 1;
    if (r[1] == 1) e->releaseA[3] = e->releaseB[3] = 1;
    // Each flag is 0, 1 or 2, so the four decimal digits cannot carry into one another and every
    // combination has its own code. Flags 1, 0, 0, 1 make 1001, whose row A5B6 sets releaseA[4]
    // and releaseB[5].
    const int32_t code = 1000 * r[2] + 100 * r[3] + 10 * r[4] + r[5];
    struct Row {
        int32_t code;
        const char* dofs;  // pairs of end letter and DOF
    };
    // The row for code 0 is needed although it frees nothing: without it every card with no end
    // releases would fall through to the error below.
    static const Row rows[] = {{0, ""},           {1000, "A5"},     {100, "A6"},       {10, "B5"},
                               {1, "B6"},         {1001, "A5B6"},   {110, "A6B5"},     {1010, "A5B5A3B3"},
                               {101, "A6B6A2B2"}, {1100, "A5A6"},   {11, "B5B6"},      {1110, "A5A6B5"},
                               {1101, "A5A6B6"},  {1011, "A5B5B6"}, {111, "A6B5B6"},   {1111, "A2A3A5A6B2B3B5B6"},
                               {102, "A2B2"},     {1020, "A3B3"},   {1122, "A2A3B2B3"}};
    for (const Row& row : rows) {
        if (row.code != code) continue;
        for (const char* p = row.dofs; p[0] != '\0' && p[1] != '\0'; p += 2) {
            uint8_t* end = p[0] == 'A' ? e->releaseA : e->releaseB;
            // DOF digits run from 1 and the array from 0, hence the subtraction: '5' gives index
            // 4.
            end[p[1] - '1'] = 1;
        }
        return;
    }
    // Reached when no row has the code, as with 2000. The element keeps what r[0] and r[1] set
    // above and is still stored.
    Msg_Print(MSGF_ERROR, BRT_MSG_INVALID_RELEASES, static_cast<long>(first));
}

// The model property of a beam card's (number, material) pair; extra ones above 9999 where a
// second material shares the number or another property holds it (one the model had, or one the
// read made for plates or solids, which the file does not number): that one is never overwritten.
int32_t BrtBeamProperty(int32_t number, int32_t material, int32_t type)
{
    // A pair met before keeps its ID, so all cards with the same number and material share one
    // property. The record itself is written only when it is missing or its type or material
    // differs from what the card needs.
    BrtReadState& s = g_BrtRead;
    const auto key = std::make_pair(number, material);
    auto it = g_brtBeamProperties.find(key);
    int32_t id = 0;
    if (it != g_brtBeamProperties.end()) {
        id = it->second;
    } else {
        // A number counts as used if the model holds a property there, if another pair of the file
        // carries it, or if it was already given out as an ID. The last two come from the map.
        bool numberUsed = Id_IsValid(number) && Db_RecordExists(DBT_PROPERTY, SET_MAIN, number);
        for (const auto& kv : g_brtBeamProperties)
            if (kv.first.first == number || kv.second == number) numberUsed = true;
        if (!numberUsed && Id_IsValid(number)) {
            id = number;
        } else {
            // Number 3 with material 1 takes property 3 if that is free; number 3 with material 2
            // then takes 10000, and the next clash 10001. The search steps over IDs in the map as
            // well as those in the model.
            id = 10000;
            for (;;) {
                bool used = false;
                for (const auto& kv : g_brtBeamProperties)
                    if (kv.second == id) used = true;
                if (!used && !Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) break;
                ++id;
            }
            s.extraProperties = 1;
        }
        // Entered before the record is written, so later searches see the ID as taken.
        g_brtBeamProperties[key] = id;
    }
    PropertyRecord p;
    if (!Db_Read(id, &p) || p.propType != type || p.material != material) {
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = type;
        p.material = material;
        if (!Db_Write(id, &p)) s.ok = 0;
    }
    return id;
}

}  // namespace

// Forgets the state of the previous read; stale pairs would otherwise send new cards to old
// property IDs. The elbow preset and the range limit are settings of the caller and are kept.
void BrtReadElements_Reset()
{
    g_brtBeamProperties.clear();
    g_brtOrientationNotes.clear();
    g_brtMadeProperties = BrtMadeProperties{};
}

void Brt_ReportMadeProperties()
{
    const BrtMadeProperties& m = g_brtMadeProperties;
    if (m.count > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Plate and Solid Property(s) made under the next free numbers, %ld to %ld, one for each run of "
                      "cards: their cards carry no property numbers",
                      m.count, static_cast<long>(m.first), static_cast<long>(m.last));
}

// Replaces the contents of ids. They come out in the map's order, by file number and then
// material, which need not be ascending by ID.
void Brt_ExtraBeamProperties(std::vector<int32_t>* ids)
{
    ids->clear();
    for (const auto& kv : g_brtBeamProperties)
        if (kv.second > 9999) ids->push_back(kv.second);
}

// 1 answers yes (curved beams), any other value from 0 up answers no (curved tubes), and a
// negative one brings the question back.
void Brt_PresetElbowAnswer(int32_t answer) { g_brtElbowPreset = answer; }
// Caps how many elements one card may generate, as checked by BrtElementRange. Zero or a negative
// value lifts the cap.
void Brt_SetRangeLimit(int64_t most) { g_brtRangeLimit = most > 0 ? most : 0; }

int64_t Brt_RangeLimit() { return g_brtRangeLimit; }

// Reads cards until END, the end of the file or a failed write, storing a range of elements for
// each. It also fills g_brtBeamProperties and g_brtOrientationNotes, which
// Brt_ReadBeamPropertyCards depends on, so it has to run first.
void Brt_ReadBeamCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    // Carried from card to card: a blank or zero field repeats the last value given.
    int32_t material = -1, number = -1;
    Brt_ReadKeyword(5);
    while (!BrtAtEnd() && s.ok) {
        const char* k = s.keyword;
        int32_t type = -1;
        const bool beamI = std::strcmp(k, "BEAMI") == 0;
        const bool elbow = std::strcmp(k, "ELBOW") == 0;
        if (std::strcmp(k, "BEAMG") == 0 || std::strcmp(k, "BEAMTPR") == 0 || beamI) type = ELEM_BEAM;
        else if (std::strcmp(k, "BRECT") == 0) type = ELEM_BAR;
        else if (std::strcmp(k, "PIPEG") == 0 || std::strcmp(k, "PIPTAPR") == 0) type = ELEM_TUBE;
        else if (elbow) {
            // Asked at the first ELBOW card only. The answer then holds for all later ones, so the
            // file's elbows do not end up in mixed types by repeated questions.
            if (s.askElbow) {
                const int32_t answer = g_brtElbowPreset >= 0 ? g_brtElbowPreset : Msg_Ask(MB_YESNO, BRT_MSG_ASK_ELBOWS);
                s.elbowAnswer = answer == 1 ? 1 : 0;
                s.askElbow = 0;
            }
            type = s.elbowAnswer ? ELEM_CURVED_BEAM : ELEM_CURVED_TUBE;
        }
        if (type < 0) {
            // Takes the name for the message from the line itself: up to the first comma in the
            // free form, or at most five characters without one. The line "ABCDEFG 12" is reported
            // as "ABCDE".
            char first[BRT_LINE_CHARS];
            const char* comma = std::strchr(s.line, ',');
            const size_t n = comma != nullptr          ? static_cast<size_t>(comma - s.line)
                             : std::strlen(s.line) < 5 ? std::strlen(s.line)
                                                       : 5;
            std::memcpy(first, s.line, n);
            first[n] = '\0';
            Msg_Print(MSGF_ERROR, BRT_MSG_NOT_SUPPORTED, first);
        } else {
            if (beamI) {
                // BEAMI has one more field of width 2 before its releases, so releases and angle
                // sit in fields 11 and 12 instead of 10 and 11.
                const int32_t w[13] = {5, 7, 4, 4, 4, 4, 4, 4, 4, 4, 2, -6, 20};
                Brt_SetFieldLayoutArray(w, 13);
            } else if (elbow) {
                // An ELBOW card has no releases or roll angle: its fields 10 to 12 are the
                // coordinates of a point that orients the bend.
                const int32_t w[13] = {5, 7, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8};
                Brt_SetFieldLayoutArray(w, 13);
            } else {
                const int32_t w[12] = {5, 7, 4, 4, 4, 4, 4, 4, 4, 4, -8, 20};
                Brt_SetFieldLayoutArray(w, 12);
            }
            Brt_SplitFields();
            int32_t first = 0, last = 0;
            int32_t nodeA = Brt_IntField(3, 0), incA = Brt_IntField(4, 0);
            int32_t nodeB = Brt_IntField(5, 0), incB = Brt_IntField(6, 0);
            // Only end A knows 9999, which holds its node fixed. For elements 1 to 3 with node A
            // 10 and increment 9999, and node B 20 with a blank increment, the elements run 10-20,
            // 10-21 and 10-22.
            incA = incA == 0 ? 1 : incA == 9999 ? 0 : incA;
            if (incB == 0) incB = 1;
            const int32_t reference = Brt_IntField(7, 0);
            const int32_t mat = Brt_IntField(8, 0), num = Brt_IntField(9, 0);
            // Kept so that the blank-property message comes once for each change of material or
            // number and not for every BEAMI card.
            const int32_t previousMaterial = material, previousNumber = number;
            if (mat != 0) material = mat;
            if (num != 0) number = num;
            // BEAMI sections have no BPROP form: the property of a new pair stays empty.
            if (beamI && (material != previousMaterial || number != previousNumber))
                Msg_Print(MSGF_ERROR, BRT_MSG_BEAMI_BLANK, static_cast<long>(number));
            const char* releaseText = s.field[beamI ? 11 : 10];
            // In column form the release field is eight wide and its six flags are the last six
            // characters, so the first two are stepped over. The length test keeps the pointer
            // inside a shorter text.
            if (s.columnForm && !beamI && std::strlen(releaseText) >= 2) releaseText += 2;
            int32_t r[6] = {};
            // Any character other than 1 or 2 counts as 0, and a short text leaves the remaining
            // flags 0. Elbows are left out because the same field holds a coordinate for them.
            for (int32_t j = 0; j < 6 && !elbow && releaseText[j] != '\0'; ++j)
                r[j] = releaseText[j] == '1' ? 1 : releaseText[j] == '2' ? 2 : 0;
            const double angle = Brt_RealField(beamI ? 12 : 11, 0.0);
            // Material and number were taken over before this test, so even a card refused for its
            // range passes them on to the cards that follow.
            if (BrtElementRange(BRT_FAMILY_BEAM, &first, &last)) {
                const int32_t property = BrtBeamProperty(number, material, type);
                // What is the same for the whole range is set up once. The release code is thus
                // decoded once, and an unknown one is reported once for the card instead of for
                // each element.
                ElementRecord tmpl;
                Ent_InitRecord(DBT_ELEMENT, &tmpl);
                tmpl.elemType = type;
                tmpl.topology = TOPO_LINE2;
                tmpl.property = property;
                if (type == ELEM_BAR || type == ELEM_BEAM) BrtApplyReleases(&tmpl, r, first);
                for (int64_t n = first; n <= last && s.ok; ++n) {
                    ElementRecord e = tmpl;
                    e.node[0] = nodeA;
                    e.node[1] = nodeB;
                    NodeRecord a, b, ref;
                    // A missing end node does not stop the element: it is stored without the
                    // orientation that would have needed that node.
                    const bool haveA = nodeA > 0 && Db_Read(nodeA, &a), haveB = nodeB > 0 && Db_Read(nodeB, &b);
                    if (elbow) {
                        // A reference node is kept by number. Without one the card's point is
                        // turned into a vector from node A, so each element of a range gets its
                        // own vector to the same point.
                        if (reference > 0) e.orientNode = reference;
                        else if (haveA) {
                            e.orient[0] = Brt_RealField(10, 0) - a.x;
                            e.orient[1] = Brt_RealField(11, 0) - a.y;
                            e.orient[2] = Brt_RealField(12, 0) - a.z;
                        }
                    } else if (type == ELEM_BAR || type == ELEM_BEAM) {
                        // With a usable reference node the orientation is the unit vector from end
                        // A to it. A zero or BRT_NO_REFERENCE_NODE falls to the roll angle, which
                        // needs both ends because it turns about the line between them.
                        if (reference != 0 && reference != BRT_NO_REFERENCE_NODE) {
                            if (haveA && Db_Read(reference, &ref)) {
                                e.orient[0] = ref.x - a.x;
                                e.orient[1] = ref.y - a.y;
                                e.orient[2] = ref.z - a.z;
                                Vec_Normalize(&e.orient[0], &e.orient[1], &e.orient[2], true);
                                // Keyed by the model ID with the family offset, since
                                // BrtApplyOffsets looks notes up by the IDs it gets from the
                                // database. An element with no note gets no offsets there.
                                g_brtOrientationNotes[static_cast<int32_t>(n + s.familyOffset[BRT_FAMILY_BEAM])] =
                                    BrtOrientationNote{false, {ref.x, ref.y, ref.z}, 0.0};
                            }
                        } else if (haveA && haveB) {
                            Brt_BeamOrientationFromAngle(a, b, &e, angle);
                            g_brtOrientationNotes[static_cast<int32_t>(n + s.familyOffset[BRT_FAMILY_BEAM])] =
                                BrtOrientationNote{true, {0.0, 0.0, 0.0}, angle};
                        }
                    }
                    if (!BrtStoreElement(BRT_FAMILY_BEAM, static_cast<int32_t>(n), &e, &count)) break;
                    // The nodes advance only after the element is stored, so the first one uses
                    // the card's own node numbers.
                    nodeA += incA;
                    nodeB += incB;
                }
            }
        }
        // A failed write leaves the loop at once; what was stored up to then is still counted in
        // the report below.
        if (!s.ok || !BrtNextLine(5)) break;
    }
    Brt_ReportTranslated(count, DBT_ELEMENT);
}

namespace {

constexpr int32_t BRT_MSG_SKIPPING_CARD = 10100;  // "Skipping %s"
constexpr int32_t BRT_MSG_ORIENTATION_ERROR = 10097;  // "Orientation Error for %s %ld."

// Cards that share a form share a value. BPROPTB has one of its own because its numbers go to a
// second block of the property.
enum BrtSectionCard : int32_t {
    BRT_BPROP_NONE = 0,
    BRT_BPROP_1,   // BPROP1 and BPROPTA
    BRT_BPROP_TB,
    BRT_BPROP_2,
    BRT_BPROP_3,   // BPROP3 and BPROPCA
    BRT_BPROP_4,
    BRT_BPROP_5,
    BRT_BPROP_6,
};

// Matches whole names, so a keyword cut short or carrying extra letters yields BRT_BPROP_NONE and
// the card is skipped with a message.
int32_t BrtSectionCardOf(const char* k)
{
    struct Row {
        const char* name;
        int32_t card;
    };
    static const Row rows[] = {{"BPROP1", BRT_BPROP_1}, {"BPROPTA", BRT_BPROP_1}, {"BPROPTB", BRT_BPROP_TB},
                               {"BPROP2", BRT_BPROP_2}, {"BPROP3", BRT_BPROP_3},  {"BPROPCA", BRT_BPROP_3},
                               {"BPROP4", BRT_BPROP_4}, {"BPROP5", BRT_BPROP_5},  {"BPROP6", BRT_BPROP_6}};
    for (const Row& row : rows)
        if (std::strcmp(k, row.name) == 0) return row.card;
    return BRT_BPROP_NONE;
}

void BrtReportOrientation(int32_t id)
{
    Msg_Print(MSGF_ERROR, BRT_MSG_ORIENTATION_ERROR, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
}

// BPROP4: end offsets on every element of the property, oriented again from its note.
bool BrtApplyOffsets(int32_t property, const double r[6])
{
    // Property IDs were chosen so as not to collide with the model's own, so the elements found
    // here by property are those the beam cards made.
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e) || e.property != property) continue;
        // Without a note the orientation cannot be worked out for the moved ends, so the element
        // is reported and left as it was, offsets included.
        const auto note = g_brtOrientationNotes.find(id);
        if (note == g_brtOrientationNotes.end()) {
            BrtReportOrientation(id);
            continue;
        }
        // The first three numbers belong to end A, the last three to end B.
        for (int32_t k = 0; k < 3; ++k) {
            e.offsetA[k] = r[k];
            e.offsetB[k] = r[3 + k];
        }
        NodeRecord a, b;
        // The offsets are added to these local copies only; the nodes in the model stay where they
        // are, as other elements may share them.
        const bool haveA = Db_Read(e.node[0], &a), haveB = Db_Read(e.node[1], &b);
        if (haveA) {
            a.x += r[0];
            a.y += r[1];
            a.z += r[2];
        }
        if (haveB) {
            b.x += r[3];
            b.y += r[4];
            b.z += r[5];
        }
        if (!note->second.byAngle) {
            const double* p = note->second.point;
            if (!haveA) BrtReportOrientation(id);
            // The vector runs from the offset end A to the noted point: point (0, 0, 10), node A
            // at (1, 0, 0) and offset (0, 0, 2) give (-1, 0, 8). Indexing from a.x needs x, y and
            // z to stay adjacent doubles in NodeRecord. With no node A the point itself is stored.
            for (int32_t k = 0; k < 3; ++k) e.orient[k] = p[k] - (haveA ? (&a.x)[k] : 0.0);
        } else if (haveA && haveB) {
            Brt_BeamOrientationFromAngle(a, b, &e, note->second.angle);
        } else {
            // Each missing end is reported separately. The element is still written, with its new
            // offsets and its former orientation.
            if (!haveA) BrtReportOrientation(id);
            if (!haveB) BrtReportOrientation(id);
        }
        if (!Db_Write(id, &e)) return false;
    }
    return true;
}

// BPROP6: every element of the property becomes a rigid element from node 1 to a one-node list
// holding node 2; the property is deleted.
bool BrtMakeRigid(int32_t property)
{
    // Each element takes the next free node-list set; the search goes on from the last one taken
    // (a search from 1 for each of many elements took time growing with their square).
    int32_t from = 1;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e) || e.property != property) continue;
        e.elemType = ELEM_RIGID;
        e.topology = TOPO_RIGID;
        // Cleared on every element before the property is deleted at the end, so that none is left
        // naming a property that is gone.
        e.property = 0;
        for (int32_t k = 0; k < 6; ++k) {
            // All six DOFs are flagged at end A and none at end B.
            e.releaseA[k] = 1;
            e.releaseB[k] = 0;
        }
        // An element without a second node takes no list, and so uses up no set number.
        if (e.node[1] != 0) {
            const int32_t set = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, from);
            NodeListEntry t{};
            t.node = e.node[1];
            if (Id_IsNone(set) || !Db_Write(1, &t, set)) return false;
            // If sets 1 and 2 are taken, the first element gets 3 and the next search starts at 4.
            from = set + 1;
            // The second node now lives in the list alone; node[1] is emptied so that it is not
            // held in both places.
            e.node[1] = 0;
            e.nodeListA = set;
        }
        if (!Db_Write(id, &e)) return false;
    }
    // The pair stays in g_brtBeamProperties, but later cards for that number fail to read the
    // property and pass over it.
    return Db_Delete(DBT_PROPERTY, property);
}

// One section card on one property; false when the card does not apply to its type.
bool BrtApplySectionCard(int32_t card, const double r[6], PropertyRecord* p)
{
    double* v = p->value;
    const int32_t type = p->propType;
    const double g = g_BrtRead.gravity;
    if ((card == BRT_BPROP_1 || card == BRT_BPROP_TB) && type == ELEM_BEAM) {
        // BPROPTB has the same six numbers as BPROP1 and fills the same slots, 20 places further
        // on: its area goes to v[20], its r[1] to v[24].
        double* d = card == BRT_BPROP_TB ? v + 20 : v;
        d[0] = r[0];
        d[4] = r[1];
        d[2] = r[2];
        d[1] = r[3];
        // The card gives the shear areas as fractions of the area, while the property holds areas:
        // an area of 2 and a fraction of 0.5 store 1. The order is crossed, r[4] going to slot 6
        // and r[5] to slot 5.
        d[6] = r[4] * r[0];
        d[5] = r[5] * r[0];
        // Set by BPROPTB alone; a property with only a BPROP1 card keeps the value it had.
        if (card == BRT_BPROP_TB) p->optionA = 1;
        return true;
    }
    if (card == BRT_BPROP_2 && (type == ELEM_BAR || type == ELEM_BEAM)) {
        // A bar gets its whole section from the two sides. Sides 2 and 4 give area 8, inertias
        // v[2] = 10.67 and v[1] = 2.67, their sum 13.33 in v[4], and 6.8 for both shear areas. A
        // beam keeps the values of its BPROP1 card.
        if (type == ELEM_BAR) {
            v[0] = r[0] * r[1];
            v[4] = v[0] * (r[0] * r[0] + r[1] * r[1]) / 12.0;
            v[2] = r[0] * r[1] * r[1] * r[1] / 12.0;
            v[1] = r[1] * r[0] * r[0] * r[0] / 12.0;
            v[5] = v[6] = 0.85 * v[0];
        }
        // The half depths are only a default for the first stress point. If a BPROP5 card came
        // earlier and set it, that point stands, so the two cards may come in either order.
        if (v[8] == 0.0 && v[9] == 0.0) {
            v[8] = r[0] / 2.0;
            v[9] = r[1] / 2.0;
        }
        // The card gives a weight and the property holds a mass, hence the division. Gravity must
        // be known and non-zero before the section cards are read.
        v[7] = r[5] / g;
        return true;
    }
    if (card == BRT_BPROP_3 && type == ELEM_CURVED_BEAM) {
        if (v[8] == 0.0 && v[9] == 0.0) v[8] = v[9] = r[0] / 2.0;
        const double ro = r[0], ri = r[0] - 2.0 * r[1];
        v[0] = M_PI * (ro * ro - ri * ri);
        v[1] = v[2] = M_PI * (ro * ro * ro * ro - ri * ri * ri * ri) / 4.0;
        v[17] = r[2];
        v[7] = r[5] / g;
        return true;
    }
    if (card == BRT_BPROP_3 && (type == ELEM_TUBE || type == ELEM_CURVED_TUBE)) {
        if (v[8] == 0.0 && v[9] == 0.0) v[8] = v[9] = r[0] / 2.0;
        v[0] = r[0];
        // The card gives outer diameter and wall thickness, the property holds both diameters: 10
        // and 1 store 10 and 8.
        v[1] = r[0] - 2.0 * r[1];
        v[7] = r[5] / g;
        // Straight tubes share this branch but have no bend, so r[2] is kept for curved ones only.
        if (type == ELEM_CURVED_TUBE) v[17] = r[2];
        return true;
    }
    if (card == BRT_BPROP_5 && (type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM)) {
        // Three pairs go to v[8] to v[13], so r[2] and r[3] land in v[10] and v[11]. A pair of two
        // zeros counts as blank and leaves the slots as they are, including the default from
        // BPROP2.
        for (int32_t k = 0; k < 3; ++k)
            if (r[2 * k] != 0.0 || r[2 * k + 1] != 0.0) {
                v[8 + 2 * k] = r[2 * k];
                v[9 + 2 * k] = r[2 * k + 1];
            }
        return true;
    }
    // The caller then neither writes nor counts the property. Nothing has been changed in it, as
    // each branch tests the type first.
    return false;
}

}  // namespace

// Applies each card to the properties that the beam cards made, so Brt_ReadBeamCards must have run
// in the same read. The orientation notes are dropped at the end, which means the group can use
// them only once.
void Brt_ReadBeamPropertyCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    int32_t number = 0;
    std::vector<int32_t> sectioned;  // the numbers a BPROP1 or BPROPTA card gave
    std::vector<int32_t> widened;    // and a BPROP2 card
    // BPROPTA, BPROPTB and BPROPCA have seven letters: the keyword is read at that width.
    Brt_ReadKeyword(7);
    while (!s.atEnd && !Brt_KeywordIs("END", false) && s.ok) {
        const int32_t card = BrtSectionCardOf(s.keyword);
        if (card == BRT_BPROP_NONE) {
            Msg_Print(MSGF_LOSS, BRT_MSG_SKIPPING_CARD, s.keyword);
        } else {
            Brt_SetFieldLayout(6, 6, 10, 10, 10, 10, 10, 10);
            Brt_SplitFields();
            // A blank number repeats that of the card before, so several cards for one section
            // need to name it only once.
            number = Brt_IntField(1, number);
            if (card == BRT_BPROP_1) sectioned.push_back(number);
            if (card == BRT_BPROP_2) widened.push_back(number);
            double r[6] = {};
            // BPROP6 carries no numbers to read. On BPROP2 a blank side counts as 2.0, which makes
            // the default half depth 1.0; all other blanks are 0.
            if (card != BRT_BPROP_6)
                for (int32_t j = 0; j < 6; ++j) r[j] = Brt_RealField(2 + j, card == BRT_BPROP_2 && j < 2 ? 2.0 : 0.0);
            // One file number can stand for several properties, one for each material used with
            // it, and the card applies to all of them.
            for (const auto& kv : g_brtBeamProperties) {
                if (kv.first.first != number) continue;
                PropertyRecord p;
                // This also skips a property that an earlier BPROP6 turned into rigid elements and
                // deleted.
                if (!Db_Read(kv.second, &p)) continue;
                bool stored = true;
                if (card == BRT_BPROP_6) {
                    stored = BrtMakeRigid(kv.second);
                } else if (card == BRT_BPROP_4) {
                    // Offsets apply to bars and beams only, the two types for which orientation
                    // notes are kept.
                    if (p.propType != ELEM_BAR && p.propType != ELEM_BEAM) continue;
                    stored = BrtApplyOffsets(kv.second, r);
                    ++count;
                } else if (BrtApplySectionCard(card, r, &p)) {
                    stored = Db_Write(kv.second, &p);
                    ++count;
                }
                if (!stored) {
                    s.ok = 0;
                    break;
                }
            }
        }
        if (!s.ok || !BrtNextLine(7)) break;
    }
    // No section card follows that could need them, and the map can hold an entry for each bar and
    // beam of the file.
    g_brtOrientationNotes.clear();
    Brt_ReportTranslated(count, DBT_PROPERTY);
    // A bar or beam the elements name takes its area and inertias from its BPROP1 card: with none
    // (the card lost) its section holds no values.
    long unsectioned = 0;
    for (const auto& kv : g_brtBeamProperties) {
        PropertyRecord p;
        // Properties deleted by BPROP6 fail to read and are therefore not reported. The count is
        // of properties, so one number used with two materials can add two.
        if (!Db_Read(kv.second, &p) || (p.propType != ELEM_BAR && p.propType != ELEM_BEAM)) continue;
        if (std::find(sectioned.begin(), sectioned.end(), kv.first.first) == sectioned.end()) ++unsectioned;
    }
    if (unsectioned > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Beam Property(s) Named by Elements Given No BPROP1 Card: their Sections Hold No Values",
                      unsectioned);
    // BPROP2 is optional in the format, but this program's writer gives one after every BPROP1 (or
    // BPROPTB): in its own file a section without one lost the card, with its depths and weight.
    if (s.writerFile) {
        // Counts entries of sectioned, in the order of the cards, and remembers the first one
        // found lacking. The increment comes last in the condition so that it happens only for a
        // number that has no BPROP2.
        long unwidened = 0;
        int32_t first = 0;
        for (int32_t n : sectioned)
            if (std::find(widened.begin(), widened.end(), n) == widened.end() && unwidened++ == 0) first = n;
        if (unwidened > 0)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "%ld Section(s) of this Program's File Given No BPROP2 Card, which its Writer Gives after "
                          "each BPROP1: their Depths and Weight are not Read (Section %ld)",
                          unwidened, static_cast<long>(first));
    }
}

namespace {

// The plate and solid readers' property of a run of cards: a new one when thickness, material
// or type change; IDs from the first free one at or after the last.
struct BrtPlateRun {
    // Thickness, material and type describe the last property made. They change only when a new
    // property has been written, so a refused card leaves them untouched.
    double thickness = 0.0;
    int32_t material = 0;
    int32_t type = ELEM_PLATE;
    // 0 means that the next card must make a new property, either because the run has none yet or
    // because the quadrilateral reader ended it for a new stack.
    int32_t property = 0;
    int32_t lastId = 1;
};

// Compares with the last run only, not with all properties made. Thicknesses 0.5, blank, 0.25 and
// 0.5 make three properties: the first two cards share one and the last gets its own. Returns 0
// and clears s.ok when no ID is free or the write fails.
int32_t BrtPlateProperty(BrtPlateRun* run, double thickness, int32_t material, int32_t type, bool hasThickness)
{
    BrtReadState& s = g_BrtRead;
    // A blank thickness repeats the last one exactly, which is why the plain comparison of doubles
    // below finds it equal.
    if (thickness == 0.0) thickness = run->thickness;
    if (run->property != 0 && thickness == run->thickness && material == run->material && type == run->type)
        return run->property;
    // Starting at the last ID made avoids passing over all the earlier ones again; that ID is now
    // occupied, so the search yields the next free one after it.
    const int32_t id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, run->lastId, 1);
    if (Id_IsNone(id)) {
        s.ok = 0;
        return 0;
    }
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = type;
    p.material = material;
    // Solids, laminates and axisymmetric cards have no thickness, and their value slot keeps what
    // Ent_InitRecord put there.
    if (hasThickness) p.value[0] = thickness;
    if (!Db_Write(id, &p)) {
        s.ok = 0;
        return 0;
    }
    run->thickness = thickness;
    run->material = material;
    run->type = type;
    run->property = id;
    run->lastId = id;
    if (type != ELEM_LAMINATE) {
        BrtMadeProperties& made = g_brtMadeProperties;
        // The first ID is taken unconditionally while count is still 0, since the initial 0 would
        // otherwise pass as the lowest.
        if (made.count++ == 0 || id < made.first) made.first = id;
        if (id > made.last) made.last = id;
    }
    return id;
}

// The sign of the code is ignored and 0 repeats the previous type. Code 4 means shear on a
// triangle but an ordinary plate on a quadrilateral; unlisted codes are plates too.
int32_t BrtPlateType(int32_t code, int32_t previous, bool triangle)
{
    code = code < 0 ? -code : code;
    if (code == 0) return previous;
    if (code == 2) return ELEM_MEMBRANE;
    if (code == 3) return ELEM_BENDING_PLATE;
    if (code == 4 && triangle) return ELEM_SHEAR;
    return ELEM_PLATE;
}

}  // namespace

void Brt_ReadTriangleCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    // Local to the group, so blank fields never take values from the cards of another group.
    BrtPlateRun run;
    Brt_ReadKeyword(5);
    while (!BrtAtEnd() && s.ok) {
        if (std::strcmp(s.keyword, "TRIAB") == 0) {
            const int32_t w[15] = {5, 7, 4, 4, 4, 4, 4, 4, 4, 4, 2, 7, 7, 6, 6};
            Brt_SetFieldLayoutArray(w, 15);
            Brt_SplitFields();
            int32_t first = 0, last = 0;
            int32_t node[3] = {Brt_IntField(3, 0), Brt_IntField(5, 0), Brt_IntField(7, 0)};
            int32_t inc[3] = {Brt_IntField(4, 0), Brt_IntField(6, 0), Brt_IntField(8, 0)};
            // As on the beam cards, only the first node can be held fixed by 9999; the others take
            // that number as a plain increment.
            inc[0] = inc[0] == 0 ? 1 : inc[0] == 9999 ? 0 : inc[0];
            for (int32_t j = 1; j < 3; ++j)
                if (inc[j] == 0) inc[j] = 1;
            int32_t material = Brt_IntField(9, 0);
            // The material comes from the last card that was accepted. Here a refused card passes
            // nothing on, unlike the beam cards.
            if (material == 0) material = run.material;
            const int32_t type = BrtPlateType(Brt_IntField(10, 0), run.property != 0 ? run.type : ELEM_PLATE, true);
            const double thickness = Brt_RealField(11, 0.0), angle = Brt_RealField(14, 0.0);
            if (BrtElementRange(BRT_FAMILY_TRIANGLE, &first, &last)) {
                // Made only after the range is accepted, so a refused card leaves no unused
                // property behind. If it fails, s.ok is cleared and the loop below does not start.
                const int32_t property = BrtPlateProperty(&run, thickness, material, type, true);
                for (int64_t n = first; n <= last && s.ok; ++n) {
                    ElementRecord e;
                    Ent_InitRecord(DBT_ELEMENT, &e);
                    e.elemType = type;
                    e.topology = TOPO_TRIA3;
                    e.property = property;
                    for (int32_t j = 0; j < 3; ++j) e.node[j] = node[j];
                    // An angle of zero is taken as none given, and the element is not marked as
                    // having a material angle.
                    if (angle != 0.0) {
                        e.orient[0] = angle;
                        e.materialAngleSet = 1;
                    }
                    if (!BrtStoreElement(BRT_FAMILY_TRIANGLE, static_cast<int32_t>(n), &e, &count)) break;
                    for (int32_t j = 0; j < 3; ++j) node[j] += inc[j];
                }
            }
        } else {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !BrtNextLine(5)) break;
    }
    Brt_ReportTranslated(count, DBT_ELEMENT);
}

void Brt_ReadQuadCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    BrtPlateRun run;
    // The stack of the last laminate card; BrtPlateRun does not hold it, so a change of stack has
    // to be detected separately.
    int32_t runStack = 0;
    bool laminates = false;
    // Clears stacks and blocks before the first card, since the QCSTA and QCBLO cards of this
    // group collect theirs as they are read.
    BrtLaminates_Reset();
    Brt_ReadKeyword(6);
    while (!BrtAtEnd() && s.ok) {
        const char* k = s.keyword;
        const bool plate = std::strcmp(k, "QUADB") == 0 || std::strcmp(k, "QUADH") == 0 || std::strcmp(k, "QUADS") == 0;
        const bool axi = std::strcmp(k, "QUADA") == 0;
        const bool laminate = Brt_NameIsPrefixOf("QUADC", k);
        if (Brt_NameIsPrefixOf("QCSTA", k)) {
            Brt_ReadStackCard();
            laminates = true;
        } else if (Brt_NameIsPrefixOf("QCBLO", k)) {
            Brt_ReadBlockCard();
        } else if (plate || axi || laminate) {
            const int32_t w[17] = {5, 7, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 6, 2, 0};
            Brt_SetFieldLayoutArray(w, 16);
            // QUADCM has one letter more, so its keyword takes 6 columns and the first number 6
            // instead of 5 and 7. Both make 12, and every later field stays in its columns.
            if (std::strcmp(k, "QUADCM") == 0) {
                s.layout[0] = 6;
                s.layout[1] = 6;
            }
            Brt_SplitFields();
            int32_t first = 0, last = 0;
            int32_t node[4], inc[4];
            for (int32_t j = 0; j < 4; ++j) {
                node[j] = Brt_IntField(3 + 2 * j, 0);
                inc[j] = Brt_IntField(4 + 2 * j, 0);
                if (inc[j] == 0) inc[j] = 1;
            }
            int32_t material = Brt_IntField(11, 0);
            if (material == 0) material = run.material;
            // One field with two uses: a type code on the plate cards, the number of the stack on
            // laminates.
            const int32_t code = Brt_IntField(12, 0);
            const int32_t type = axi        ? ELEM_AXISYMMETRIC
                                 : laminate ? ELEM_LAMINATE
                                            : BrtPlateType(code, run.property != 0 ? run.type : ELEM_PLATE, false);
            const double thickness = axi || laminate ? 0.0 : Brt_RealField(13, 0.0);
            const double angle = Brt_RealField(14, 0.0);
            if (BrtElementRange(BRT_FAMILY_QUAD, &first, &last)) {
                // Laminates naming another stack need a property of their own for its plies.
                if (laminate && run.type == ELEM_LAMINATE && code != runStack) run.property = 0;
                const int32_t property = BrtPlateProperty(&run, thickness, material, type, plate);
                if (laminate && property != 0) {
                    // Only ties the property to its stack number. The plies are built after the
                    // loop, when the stack and block cards of the group have been read.
                    Brt_NoteLaminateStack(property, code);
                    runStack = code;
                    laminates = true;
                }
                for (int64_t n = first; n <= last && s.ok; ++n) {
                    ElementRecord e;
                    Ent_InitRecord(DBT_ELEMENT, &e);
                    e.elemType = type;
                    e.property = property;
                    for (int32_t j = 0; j < 4; ++j) e.node[j] = node[j];
                    e.topology = TOPO_QUAD4;
                    // A repeated last corner makes a triangle. It is tested for each element
                    // because the corners advance separately: 5, 6, 7, 7 with equal increments
                    // becomes 6, 7, 8, 8 and remains one, but different increments would open it
                    // into a quadrilateral.
                    if (node[3] == node[2]) {
                        e.topology = TOPO_TRIA3;
                        e.node[3] = 0;
                    }
                    // Nodes and topology are filled in before this point because
                    // Nas_ImportMaterialAngle is handed the element to relate the angle to it.
                    if (angle != 0.0) {
                        // The axisymmetric card measures its angle from the global axes.
                        e.orient[0] = axi ? Nas_ImportMaterialAngle(&e, angle, BRT_GLOBAL_X, BRT_GLOBAL_Y, BRT_GLOBAL_Z)
                                          : angle;
                        e.materialAngleSet = 1;
                    }
                    if (!BrtStoreElement(BRT_FAMILY_QUAD, static_cast<int32_t>(n), &e, &count)) break;
                    for (int32_t j = 0; j < 4; ++j) node[j] += inc[j];
                }
            }
        } else if (Brt_NameIsPrefixOf("QUAD", k) || Brt_NameIsPrefixOf("QCST", k) || Brt_NameIsPrefixOf("QCBL", k)) {
            // A card the driver sends here that is none of the known ones: reported and passed
            // over, or the driver would hand the same line back for ever.
            Brt_RefuseLine();
        } else if (Brt_NameIsPrefixOf("END", k)) {
            break;  // ENDGEOM or a later end with the group's END lost: the driver closes what it closes
        } else {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !BrtNextLine(6)) break;
    }
    // Also when a card of another group ended this one: the plies are not to be lost.
    if (laminates && s.ok) Brt_BuildLaminateProperties();
    // Releases the collected stacks only after the properties have been built from them.
    BrtLaminates_Reset();
    Brt_ReportTranslated(count, DBT_ELEMENT);
}

void Brt_ReadSolidCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    BrtPlateRun run;
    Brt_ReadKeyword(5);
    while (!BrtAtEnd() && s.ok) {
        if (Brt_NameIsPrefixOf("CUBE", s.keyword)) {
            const int32_t w[17] = {5, 7, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
            Brt_SetFieldLayoutArray(w, 17);
            Brt_SplitFields();
            int32_t first = 0, last = 0;
            // Corners k1..k8 and the increment of each pair.
            int32_t c[8] = {Brt_IntField(3, 0), Brt_IntField(4, 0),  Brt_IntField(6, 0),  Brt_IntField(7, 0),
                            Brt_IntField(9, 0), Brt_IntField(10, 0), Brt_IntField(12, 0), Brt_IntField(13, 0)};
            // Each increment serves two neighbouring corners of the list, which is why there are
            // four for eight corners.
            int32_t inc[4] = {Brt_IntField(5, 0), Brt_IntField(8, 0), Brt_IntField(11, 0), Brt_IntField(14, 0)};
            for (int32_t& i : inc)
                if (i == 0) i = 1;
            int32_t material = Brt_IntField(15, 0);
            if (material == 0) material = run.material;
            if (BrtElementRange(BRT_FAMILY_SOLID, &first, &last)) {
                // The thickness is 0 throughout, so a run of solids ends only when the material
                // changes.
                const int32_t property = BrtPlateProperty(&run, 0.0, material, ELEM_SOLID, false);
                for (int64_t n = first; n <= last && s.ok; ++n) {
                    ElementRecord e;
                    Ent_InitRecord(DBT_ELEMENT, &e);
                    e.elemType = ELEM_SOLID;
                    e.property = property;
                    // The tetrahedron is tested first, since its card may also repeat corner 3 as
                    // corner 4 and would then be taken for a wedge. Corner 7 is its apex and goes
                    // to slot 4; slot 3 stays unused.
                    if (c[0] == c[4]) {
                        e.topology = TOPO_TETRA4;
                        e.node[0] = c[0];
                        e.node[1] = c[2];
                        e.node[2] = c[1];
                        e.node[4] = c[6];
                    } else if (c[2] == c[3]) {
                        e.topology = TOPO_WEDGE6;
                        // Slot 3 is 0 because the second triangle starts at slot 4, as the upper
                        // face of a brick does. Corners 1 to 8 with 4 collapsed onto 3 give 1, 3,
                        // 2, 0, 5, 7, 6.
                        const int32_t order[7] = {c[0], c[2], c[1], 0, c[4], c[6], c[5]};
                        for (int32_t j = 0; j < 7; ++j) e.node[j] = order[j];
                    } else {
                        e.topology = TOPO_BRICK8;
                        // The card lists each face in pairs, while the element goes round it.
                        // Corners 1 to 8 are stored as 1, 3, 4, 2 and 5, 7, 8, 6; in the card's
                        // order the faces would cross themselves.
                        const int32_t order[8] = {c[0], c[2], c[3], c[1], c[4], c[6], c[7], c[5]};
                        for (int32_t j = 0; j < 8; ++j) e.node[j] = order[j];
                    }
                    if (!BrtStoreElement(BRT_FAMILY_SOLID, static_cast<int32_t>(n), &e, &count)) break;
                    // The halved index picks the increment of the pair: corners 5 and 6, at
                    // indexes 4 and 5, both move by inc[2]. All eight advance even on a collapsed
                    // solid, as the next element is tested afresh.
                    for (int32_t j = 0; j < 8; ++j) c[j] += inc[j / 2];
                }
            }
        } else {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !BrtNextLine(5)) break;
    }
    Brt_ReportTranslated(count, DBT_ELEMENT);
}
