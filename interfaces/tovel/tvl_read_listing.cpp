// Reading a Tovel print listing: page headers dropped, case headers opening output sets (PHASE and
// IMAGINARY parts passed over), and the blocks of each case read into their vectors.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/tovel/tovel_results.h"
#include "interfaces/tovel/tovel_writer.h"
#include "interfaces/tovel/tvl_messages.h"
#include "interfaces/tovel/tvl_listing_internal.h"
#include "interfaces/tovel/tvl_read_internal.h"
#include "platform/win/win_defs.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

// A copy of the line with its letters blanked (exponent letters kept).
std::string TvlBlankLetters(const std::string& s)
{
    // Tvl_BlankLetters edits the text in place, so it works on a copy; the stored line keeps its
    // words for the title tests.
    std::string out = s;
    Tvl_BlankLetters(out.data());
    return out;
}

// In the six-entry tables the order is the rule: X, Y, Z, then the same axes for moments or
// rotations. TvlReadGrouped computes an index into it and TvlReadTable takes its columns in it, so
// a moved entry would put values under another component.
constexpr TvlVectorDef TVL_APPLIED[6] = {{42, "X Applied Load"},        {43, "Y Applied Load"},
                                         {44, "Z Applied Load"},        {46, "X Moment Applied Load"},
                                         {47, "Y Moment Applied Load"}, {48, "Z Moment Applied Load"}};
constexpr TvlVectorDef TVL_EXTERNAL[6] = {{52, "X External Force"},        {53, "Y External Force"},
                                          {54, "Z External Force"},        {56, "X Moment External Force"},
                                          {57, "Y Moment External Force"}, {58, "Z Moment External Force"}};
constexpr TvlVectorDef TVL_DISPLACEMENT[6] = {{2, "X Translation"}, {3, "Y Translation"}, {4, "Z Translation"},
                                              {6, "X Rotation"},    {7, "Y Rotation"},    {8, "Z Rotation"}};
constexpr TvlVectorDef TVL_VELOCITY[6] = {{12, "X Velocity"},     {13, "Y Velocity"},     {14, "Z Velocity"},
                                          {16, "X Rot Velocity"}, {17, "Y Rot Velocity"}, {18, "Z Rot Velocity"}};
constexpr TvlVectorDef TVL_ACCELERATION[6] = {{22, "X Acceleration"},     {23, "Y Acceleration"},
                                              {24, "Z Acceleration"},     {26, "X Rot Acceleration"},
                                              {27, "Y Rot Acceleration"}, {28, "Z Rot Acceleration"}};
// The order follows the print: entries 0 to 3 are the first line of a force block and 4 to 7 the
// second. Entry 0 also tells TvlReadForces whether the case has met such a block before.
constexpr TvlVectorDef TVL_BEAM_FORCES[8] = {{3008, "Beam Axial Force"},    {3004, "Beam V Shear Force"},
                                             {3000, "Beam V Moment End 1"}, {3002, "Beam V Moment End 2"},
                                             {3010, "Beam Torsion Force"},  {3005, "Beam W Shear Force"},
                                             {3001, "Beam W Moment End 1"}, {3003, "Beam W Moment End 2"}};
constexpr TvlVectorDef TVL_LINK_FORCES[8] = {{3028, "Link/Spring Axial Force"},   {3030, "Link/Spring V Shear Force"},
                                             {3032, "Link/Spring V Moment End1"}, {3033, "Link/Spring V Moment End2"},
                                             {3038, "Link/Spring Torsion Force"}, {3031, "Link/Spring W Shear Force"},
                                             {3034, "Link/Spring W Moment End1"}, {3035, "Link/Spring W Moment End2"}};

}  // namespace

// Classifies a line: 0 is no case header, 1 to 4 are the kinds read, and -1 is a phase or
// imaginary part to pass over. A nonzero result also ends whatever block is being read. The words
// must match to the blank: "STATIC  ANALYSIS" has two.
int32_t Tvl_CaseKind(const std::string& l)
{
    if (!TvlHas(l, "SUBCASE") && !TvlHas(l, "RAD/SEC")) return 0;
    if (TvlHas(l, "STATIC  ANALYSIS")) return 1;
    if (TvlHas(l, "MODE NO.")) return 2;
    if (TvlHas(l, "TRANSIENT ANALYSIS")) return 3;
    if (TvlHas(l, "FREQUENCY ANALYSIS")) return TvlHas(l, "PHASE") || TvlHas(l, "IMAGINARY") ? -1 : 4;
    return 0;
}

namespace {

// Takes the case number and the time or frequency from the first two numbers left once the
// header's letters are blanked. With 3 and 12.5 left and kind 2, mode 3 gets the value 12.5.
bool TvlOpenCase(TvlListing* r, const std::string& header, int32_t kind)
{
    Fld_SplitFields(TvlBlankLetters(header).c_str());
    FieldTable* t = Fld_Table();
    int32_t number = 0;
    double value = 0;
    if (t->count > 0) Fld_ParseInt(t->field[0], 0, &number);
    if (kind != 1 && t->count > 1) Fld_ParseReal(t->field[1], 0, &value);
    // A header repeating the last case number goes on filling the open set instead of starting a
    // second one. The test on the set lets the first header through, whatever its number.
    if (number == r->lastCase && r->set > 0) return true;
    // The next header is the sign that the previous set is complete, so its cleanup runs here; the
    // last set has no such header and is cleaned up at the end of Tvl_ReadListingFile.
    if (r->set > 0 && !Out_RunCleanup(r->set, true, true, true)) return false;
    char title[80];
    Txt_ResetRing();
    const char* v = Txt_FormatReal(value, 10, 7);
    switch (kind) {
    case 1:
        std::snprintf(title, sizeof title, r->code == PROG_SPRINT ? "SPRINT Case %ld" : "TOVEL2 Case %ld",
                      static_cast<long>(number));
        break;
    case 2: std::snprintf(title, sizeof title, "Mode %ld %s Hz", static_cast<long>(number), v); break;
    case 3: std::snprintf(title, sizeof title, "Case %ld Time %s", static_cast<long>(number), v); break;
    default: std::snprintf(title, sizeof title, "Case %ld %s Hz", static_cast<long>(number), v); break;
    }
    // The stored title has room for 25 characters and the terminator, so a longer one is cut here.
    char stored[26];
    Txt_CopyBounded(stored, title, sizeof stored);
    const int32_t set = Out_CreateSet(kind, r->code, value, stored);
    if (set <= 0) return false;
    // The state changes only after the set exists; a failed creation returns above with the
    // earlier set and case number still in place.
    r->set = set;
    r->lastCase = number;
    r->kind = kind;
    // The list of made sets is optional: Tvl_ReadResults passes null.
    if (r->made != nullptr) r->made->push_back(set);
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), static_cast<long>(set));
    return true;
}

}  // namespace

// Fills slots in the order of defs, finding a vector the set already has or creating it, so a
// block continued under the same case adds to the same vectors. On false the later slots are unset
// and must not be used.
bool Tvl_ListingVectors(TvlListing* r, const TvlVectorDef* defs, int32_t count, int32_t type, int32_t* slots)
{
    for (int32_t k = 0; k < count; ++k) {
        slots[k] = Out_FindOrCreateVector(r->set, defs[k].id, type, defs[k].title);
        if (slots[k] <= 0) return false;
    }
    return true;
}

// True at the end of the lines or on any case header, passed-over ones included. The header is not
// consumed, so the loop in Tvl_ReadListingFile still sees it.
bool Tvl_ListingBlockEnd(const TvlListing& r) { return r.at >= r.lines.size() || Tvl_CaseKind(r.lines[r.at]) != 0; }

// Turns the listing's running number, counted from 1, into an element ID; 0 means no such element.
// With the map {0, 101, 205}, number 2 gives 205 and number 3 gives 0.
int32_t Tvl_ListingElement(const TvlListing& r, int32_t number)
{
    return number > 0 && static_cast<size_t>(number) < r.elements.size() ? r.elements[static_cast<size_t>(number)] : 0;
}

namespace {

// The grouped nodal form: after the title and one line, up to three groups of node, axis letter,
// component word (R... rotational) and value per line.
bool TvlReadGrouped(TvlListing* r, const TvlVectorDef* defs, int32_t type, int32_t message)
{
    int32_t slots[6];
    if (!Tvl_ListingVectors(r, defs, 6, type, slots)) return false;
    Msg_Print(MSGF_WARNING, message, r->lastCase);
    // This may step beyond the last line; Tvl_ListingBlockEnd tests with >=, so the loop then does
    // not start.
    r->at += 2;
    while (!Tvl_ListingBlockEnd(*r)) {
        const int32_t n = Fld_SplitFields(r->lines[r->at].c_str());
        FieldTable* t = Fld_Table();
        int32_t node = 0;
        // A line that does not start with a node number ends the block without being consumed,
        // because it may be the title of the next block.
        if (n < 4 || !Fld_ParseInt(t->field[0], 0, &node) || node < 1) break;
        // Only whole groups of four are taken: 12 fields give groups at 0, 4 and 8, while 10
        // fields give 0 and 4 and leave the last two.
        for (int32_t g = 0; g + 3 < n; g += 4) {
            int32_t id = 0;
            double value = 0;
            // A bad node number gives up the rest of the line, since the grouping can no longer be
            // relied on; a bad axis or value below skips just its own group.
            if (!Fld_ParseInt(t->field[g], 0, &id) || id < 1 || id > 99999999) break;
            const char axis = t->field[g + 1][0];
            if (axis < 'X' || axis > 'Z' || !Fld_ParseReal(t->field[g + 3], 0, &value)) continue;
            // Axis 'Y' with a word starting in 'R' gives 1 + 3 = 4, the Y rotation or moment; any
            // other word gives 1, the Y translation or force.
            const int32_t k = (axis - 'X') + (t->field[g + 2][0] == 'R' ? 3 : 0);
            if (!Out_PutValueRange(1, id, slots[k], &value)) return false;
        }
        ++r->at;
    }
    return true;
}

// The table form of a modes case: node and six components per line.
bool TvlReadTable(TvlListing* r)
{
    int32_t slots[6];
    if (!Tvl_ListingVectors(r, TVL_DISPLACEMENT, 6, 1, slots)) return false;
    Msg_Print(MSGF_WARNING, MSG_READING_DISPLACEMENTS, r->lastCase);
    // Just one line is passed, as the column heading is itself the line that brought the reader
    // here.
    ++r->at;
    while (!Tvl_ListingBlockEnd(*r)) {
        const int32_t n = Fld_SplitFields(r->lines[r->at].c_str());
        FieldTable* t = Fld_Table();
        int32_t node = 0;
        double v[6] = {};
        if (n < 7 || !Fld_ParseInt(t->field[0], 0, &node) || node < 1 || node > 99999999) break;
        bool numbers = true;
        // The parse stands before && so that one unreadable field does not stop the others from
        // being parsed; the line is stored only if all six are numbers.
        for (int32_t k = 0; k < 6; ++k) numbers = Fld_ParseReal(t->field[k + 1], 0, &v[k]) && numbers;
        if (!numbers) break;
        if (!Out_PutEntityValues(6, node, slots, v)) return false;
        ++r->at;
    }
    return true;
}

// Beam, link or spring forces: the element number on the title line, then two lines of four
// components in the vectors' order.
bool TvlReadForces(TvlListing* r, const TvlVectorDef* defs, const char* kindWord, int32_t elemType)
{
    int32_t slots[8];
    // Must be asked before Tvl_ListingVectors creates the vectors, or the message would not
    // appear. It keeps the message to the first such block of a case, though each element has its
    // own block.
    const bool fresh = Out_GetVectorDataSet(r->set, defs[0].id) == 0;
    if (!Tvl_ListingVectors(r, defs, 8, 3, slots)) return false;
    if (fresh) Msg_Print(MSGF_WARNING, TVL_MSG_READING_FORCES, kindWord, Shell_EntityTypeName(elemType), r->lastCase);
    Fld_SplitFields(TvlBlankLetters(r->lines[r->at]).c_str());
    int32_t number = 0;
    if (Fld_Table()->count > 0) Fld_ParseInt(Fld_Table()->field[0], 0, &number);
    ++r->at;
    double v[8] = {};
    // A case header cuts the block short and is left for the main loop. Components not printed
    // stay 0.
    for (int32_t row = 0; row < 2 && !Tvl_ListingBlockEnd(*r); ++row, ++r->at) {
        const int32_t n = Fld_SplitFields(r->lines[r->at].c_str());
        // The second line's third field goes to v[6], which is the W moment at end 1 in both force
        // tables.
        for (int32_t k = 0; k < 4 && k < n; ++k) Fld_ParseReal(Fld_Table()->field[k], 0, &v[4 * row + k]);
    }
    // A number the model's numbering does not reach has no element: its values are passed over.
    const int32_t element = Tvl_ListingElement(*r, number);
    // Set before the zero test, so an unknown number leaves 0 here and not the element of an
    // earlier block.
    r->beamElement = element;
    if (element == 0) return true;
    return Out_PutEntityValues(8, element, slots, v);
}

// Chooses the reader by the words of the title line; the first match wins. Each reader moves r->at
// on itself, and false stops the whole read.
bool TvlReadCaseLine(TvlListing* r)
{
    // The reference stays on the title line even when r->at moves, and the lines are not changed
    // during the walk.
    const std::string& l = r->lines[r->at];
    if (r->kind == 1 && TvlHas(l, "APPLIED FORCES")) return TvlReadGrouped(r, TVL_APPLIED, 3, TVL_MSG_READING_APPLIED);
    if ((r->kind == 1 || r->kind == 3) && TvlHas(l, "EXTERNAL FORCES"))
        return TvlReadGrouped(r, TVL_EXTERNAL, 3, MSG_READING_CONSTRAINT_FORCES);
    if (TvlHas(l, "DISPLACEMENTS")) return TvlReadGrouped(r, TVL_DISPLACEMENT, 1, MSG_READING_DISPLACEMENTS);
    if (TvlHas(l, "VELOCITIES")) return TvlReadGrouped(r, TVL_VELOCITY, 2, TVL_MSG_READING_VELOCITIES);
    if (TvlHas(l, "ACCELERATIONS")) return TvlReadGrouped(r, TVL_ACCELERATION, 2, TVL_MSG_READING_ACCELERATIONS);
    if (TvlHas(l, "CURVED BEAM FORCE RESULTS")) return Tvl_ReadCurvedBeamForces(r);
    if (TvlHas(l, "MAXIMUM STRESSES FOR BEAM")) return Tvl_ReadBeamMaxStresses(r);
    if (TvlHas(l, "LOCATION                     NORMAL  STRESS")) return Tvl_ReadBeamStressPoints(r);
    if (TvlHas(l, "MAXIMUM STRESSES FOR QUAD ELEMENT")) return Tvl_ReadPlateMaxStresses(r, true);
    if (TvlHas(l, "MAXIMUM STRESSES FOR TRIANGLE")) return Tvl_ReadPlateMaxStresses(r, false);
    if (TvlHas(l, "BEAM     FORCE RESULTS")) return TvlReadForces(r, TVL_BEAM_FORCES, "BEAM", DBT_ELEMENT);
    if ((TvlHas(l, "LINK") && TvlHas(l, "FORCE RESULTS")) || TvlHas(l, "STIFFNESS FORCE RESULTS"))
        return TvlReadForces(r, TVL_LINK_FORCES, "SPRING", DBT_ELEMENT);
    if (TvlHas(l, "MAXIMUM STRESSES FOR SHELL ELEMENTS")) return Tvl_ReadShellStresses(r);
    if (TvlHas(l, "QUAD PLATE NUMBER") || TvlHas(l, "QUAD NUMBER") || TvlHas(l, "TRIANGULAR PLATE") ||
        (TvlHas(l, "ELEMENT NO.") && TvlHas(l, "NODES:")))
        return Tvl_ReadPlateStresses(r);
    if (TvlHas(l, "QUAD SHEAR ELEMENT")) return Tvl_ReadShearPanelStresses(r);
    if (r->kind == 2 && TvlHas(l, "NODE") && TvlHas(l, "X TRANS")) return TvlReadTable(r);
    // With this heading at index 50, the step back to 49 and the reader's step of 2 arrive at 51,
    // the first data line. Index 0 cannot occur, as a case header must have opened the set first.
    if (r->kind == 2 && TvlHas(l, "NODE") && TvlHas(l, "DIR") && TvlHas(l, "VALUE")) {
        --r->at;  // the grouped form passes the title and one line: this line is the second
        return TvlReadGrouped(r, TVL_DISPLACEMENT, 1, MSG_READING_DISPLACEMENTS);
    }
    // An unrecognised line is passed singly; without this step the main loop would stay on it
    // forever.
    ++r->at;
    return true;
}

}  // namespace

std::vector<int32_t> Tvl_ListingElementMap()
{
    // Entry 0 is a filler, so the first numbered element sits at index 1.
    std::vector<int32_t> map(1, 0);
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        // Only elements that Tvl_NumbersElement accepts take a place, so the map follows the model
        // as it is now: deleting one of them moves those after it down by one number.
        if (Db_Read(id, &e) && Tvl_NumbersElement(e.elemType, e.topology, 4)) map.push_back(id);
    }
    return map;
}

// Loads all lines first and then walks them by index, which lets readers leave a line for the next
// one or step back. False means a failed open, a failed store or no case header.
bool Tvl_ReadListingFile(const char* path, int32_t programCode, std::vector<int32_t>* sets)
{
    if (!Txt_Open(path, TXT_TRIM | TXT_SKIP_SHORT, 3, TVL_LISTING_LINE_CHARS)) {
        if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
        return false;
    }
    TvlListing r;
    r.code = programCode;
    r.made = sets;
    // The word must suit the program that printed the listing; otherwise page headers stay among
    // the lines and can end a block halfway.
    const char* program = programCode == PROG_SPRINT ? "CDA/sprint" : "KZW/tovel";
    char line[TVL_LISTING_LINE_CHARS];
    for (;;) {
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) break;
        const std::string s = line;
        if (TvlHas(s, program) && TvlHas(s, "Page")) continue;  // page headers, also inside a block
        r.lines.push_back(s);
    }
    Txt_Close();
    Msg_Print(MSGF_WARNING, MSG_READING);
    r.elements = Tvl_ListingElementMap();
    int32_t cases = 0;  // case headers found
    OutBulkScope bulk;  // the values go to the pages a whole vector at a time
    while (r.ok && r.at < r.lines.size()) {
        const int32_t kind = Tvl_CaseKind(r.lines[r.at]);
        // No set is opened here, and the blocks that follow are skipped so that their values do
        // not land in the set still open from the case before.
        if (kind < 0) {
            r.at += 2;  // the phase or imaginary part and the line after its header
            // Its blocks are passed over up to the next case header.
            while (r.at < r.lines.size() && Tvl_CaseKind(r.lines[r.at]) == 0) ++r.at;
            continue;
        }
        if (kind > 0) {
            ++cases;
            r.ok = TvlOpenCase(&r, r.lines[r.at], kind);
            ++r.at;
            continue;
        }
        // Lines ahead of the first case header have no set to go to.
        if (r.set == 0) {
            ++r.at;
            continue;
        }
        r.ok = TvlReadCaseLine(&r);
    }
    // End is called even after a failure, and its own failure makes the read fail too, which also
    // skips the last cleanup.
    if (!bulk.End()) r.ok = false;
    // The r.ok test keeps this message from following a failure of another kind.
    if (r.ok && cases == 0) {
        // Not one case header: an empty listing or a file of another kind.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, TVL_LISTING_KIND);
        return false;
    }
    if (r.ok && r.set > 0) r.ok = Out_RunCleanup(r.set, true, true, true);
    return r.ok;
}

// Reads without asking when the caller has set *confirmed and gives a path; otherwise the user
// chooses the file. Returns 1 on success and 0 on cancel or failure.
int32_t Tvl_ReadResults(uint8_t* confirmed, int32_t programCode, const char* path)
{
    const bool given = confirmed != nullptr && *confirmed != 0 && path != nullptr && path[0] != '\0';
    char file[FILE_MAX_PATH] = "";
    bool ok = true;
    if (given) {
        Txt_CopyBounded(file, path, sizeof file);
    } else {
        for (;;) {
            if (!IfacePrompt_ChooseFile(Shell_MainWindow(), file, "*.prt", STR_READ_OUTPUT_FROM,
                                        programCode == PROG_SPRINT ? TVL_STR_SPRINT : TVL_STR_TOVEL,
                                        TVL_STR_RESULTS_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr,
                                        nullptr)) {
                ok = false;
                break;
            }
            // Any answer but Yes goes back to choosing a file; cancelling that choice is the way
            // out.
            if (Msg_Ask(MB_YESNO, MSG_BEGIN_READING, file) == 1) break;
        }
    }
    if (ok) ok = Tvl_ReadListingFile(file, programCode, nullptr);
    // The confirmation serves one call: it is cleared after a cancel or a failure as well, so the
    // next call asks again unless it is set anew.
    if (confirmed != nullptr) *confirmed = 0;
    return ok ? 1 : 0;
}
