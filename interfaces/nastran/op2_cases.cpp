// OUTPUT2 result cases: the IDENT header of every table names a case (static subcase, mode,
// frequency, time step, buckling or complex mode); the case's output set is found through the
// read's case links or created with its title, analysis type, value and notes (a frequency or
// time is a case of its subcase, titled by both); a table met again
// in a later block of its name (a later design cycle) fills a set of its own. Also the list of
// distinct frequencies and times that numbers their cases, and the complex form of a table.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/record_address.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/output_record.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/nastran/op2_internal.h"
#include "results/output_store.h"

namespace {

// The group of static subcases; real, complex and buckling modes group by
// their subcase (>= 1), so that a buckling mode never shares the case of a static subcase or of
// the same mode of another buckling subcase.
constexpr int32_t OP2_MAIN_GROUP = 0;
constexpr double OP2_PI = 3.141592653589793;
constexpr double OP2_VALUE_TOLERANCE = 3.5762786865234375e-7;

float WordReal(int32_t word)
{
    float f;
    memcpy(&f, &word, 4);
    return f;
}

int32_t SetOp2ProgramCode(int32_t dialect)
{
    switch (dialect) {
    case PROG_KZW_NASTRAN: return OSRC_KZW_NASTRAN;
    case PROG_VYR_NASTRAN: return OSRC_VYR_NASTRAN;
    case PROG_JEL_NASTRAN: return OSRC_JEL_NASTRAN;
    default: return OSRC_COSMIC_NASTRAN;
    }
}

const char* Op2DialectMark(int32_t dialect)
{
    switch (dialect) {
    case 0: return "KZW/";
    case 13: return "VYR/";
    case 26: return "JEL/";
    default: return " ";
    }
}

// How many earlier data blocks of the current block's name held this table (its table code and
// element type) of this case. Tables of one case in one block, or in blocks of other names, share
// the case's set; a later block of the same name that holds the same table again (the next design
// cycle of an optimization) starts a set of its own, so that it does not overwrite the first.
int32_t TablePass(const int32_t* ident, int32_t group, int32_t key)
{
    Op2ReaderState* s = g_Op2;
    auto& met = s->tablesMet[{std::string(s->blockName), ident[1], ident[2], group, key}];
    if (met.first == 0) met.first = s->blockSerial;
    else if (met.first != s->blockSerial) {
        met.first = s->blockSerial;
        met.second++;
    }
    return met.second;
}

// Passes of a table held again by a block of another name count from here: the set of such a
// pass carries the block's name in its title.
constexpr int32_t OP2_APART_PASS = 1000000;

// The same table of one case in blocks of two names (OES1 and OES1A, any pair the file keys
// alike): the first block's table keeps the case's set, each other name's a pass of its own.
int32_t ApartPass(const int32_t* ident, int32_t group, int32_t key)
{
    Op2ReaderState* s = g_Op2;
    std::string& owner = s->tableOwners[{s->blockFamily, ident[1], ident[2], group, key}];
    const std::string name(s->blockName);
    if (owner.empty()) owner = name;
    s->ownerDiffers = owner != name ? 1 : 0;
    if (owner == name || !s->forceApart) return 0;
    // Numbered by the name, so that every table of that block of the case shares one set.
    int32_t n = 0;
    for (const char c : name) n = n * 37 + static_cast<unsigned char>(c) % 37;
    return OP2_APART_PASS * (1 + (n & 0x3FF));
}

// Frequencies, times and load steps are cases of their subcase: two subcases at the same
// frequency are two cases. Their groups lie below the main group, apart from the mode groups.
// A subcase below 0 counts as 0.
int32_t ValueGroup(int32_t subcase) { return subcase < 0 ? -1 : -1 - subcase; }

}  // namespace

void Op2_SetComplexForm(int32_t formatCode) { g_Op2->complexForm = formatCode == 0 ? 0 : formatCode == 3 ? 2 : 1; }

int32_t Op2_ValueIndex(float value, int32_t randomKind)
{
    std::vector<Op2ValueEntry>& list = g_Op2->valueList;
    for (size_t i = 0; i < list.size(); i++)
        if (std::fabs((double)list[i].value - (double)value) < OP2_VALUE_TOLERANCE && list[i].randomKind == randomKind)
            return (int32_t)i + 1;
    if (list.size() >= (size_t)INT32_MAX - 1) return 0;
    if (list.capacity() == list.size()) list.reserve(list.size() + 1000);
    list.push_back({value, randomKind});
    return (int32_t)list.size();
}

// Notes lines end with CR LF, as the output store writes them; a line that would leave less than
// three characters of room is not appended.
bool Op2_AppendSetNotes(int32_t setId, const char* text)
{
    OutputSetRecord rec;
    if (!Out_ReadSet(setId, &rec)) return false;
    rec.notes[sizeof rec.notes - 1] = '\0';
    const size_t used = strlen(rec.notes);
    const size_t len = strlen(text);
    if (used + len + 3 < sizeof rec.notes) {
        memcpy(rec.notes + used, text, len);
        memcpy(rec.notes + used + len, "\r\n", 3);
    }
    int32_t id = setId;
    return Db_Write(id, &rec);
}

void Op2_FixJelIdent(int32_t* ident, int32_t mode)
{
    if (g_Op2->programCode != PROG_JEL_NASTRAN) return;
    int32_t first = 0, second = 0;
    if (mode == 0) {
        first = ident[3];
        second = ident[2];
    } else if (mode == 1) {
        first = ident[4];
        second = ident[11];
    }
    switch (ident[0] / 10) {
    case 2:
        ident[3] = 1;
        ident[4] = first;
        ident[5] = second;
        break;
    case 5:
    case 6:
    case 10: ident[4] = second; break;
    default: break;
    }
}

bool Op2_SelectOutputSet(int32_t* ident, int32_t randomKind)
{
    Op2ReaderState* s = g_Op2;
    s->complexForm = 0;
    Op2_SwapWords(ident, 50);
    s->heatTransfer = 0;
    const int32_t approach = ident[0] / 10;
    const int32_t subcase = ident[3];
    int32_t group = OP2_MAIN_GROUP;
    int32_t key = 1;
    switch (approach) {
    case 1:
    case 7:
        key = subcase;
        // A steady heat-transfer run gives its temperatures and fluxes as static tables.
        if (approach == 1 && ident[22] == 1) s->heatTransfer = 1;
        break;
    case 2:
    case 8:
    case 9:
        // The grid point force balance of a buckling mode comes as a real mode of its subcase
        // and lands in that mode's set.
        group = subcase < 1 ? 1 : subcase;
        key = ident[4];
        break;
    case 5:
        group = ValueGroup(subcase);
        key = Op2_ValueIndex(WordReal(ident[4]), randomKind);
        break;
    case 6:
    case 10:
        group = ValueGroup(subcase);
        key = Op2_ValueIndex(WordReal(ident[4]), randomKind);
        if (ident[22] == 1) s->heatTransfer = 1;
        break;
    default: Msg_Print(MSGF_ERROR, OP2_MSG_SOLUTION_TYPE, (long)approach); break;
    }

    const int32_t apart = ApartPass(ident, group, key);
    const int32_t pass = TablePass(ident, group, key) + apart;
    if (key == s->currentKey && group == s->currentGroup && pass == s->currentPass) return s->currentSetId > 0;
    s->currentKey = key;
    s->currentGroup = group;
    s->currentPass = pass;
    const auto found = s->caseLinks.find({group, key, pass});
    if (found != s->caseLinks.end()) {
        s->currentSetId = found->second;
        return true;
    }

    char title[64];
    int32_t analysis = ATYPE_STATIC;
    double value = 0;
    const float w5 = WordReal(ident[4]);
    const float w6 = WordReal(ident[5]);
    switch (approach) {
    case 1:
    case 7: snprintf(title, sizeof title, "%sNASTRAN Case %ld", Op2DialectMark(s->programCode), (long)key); break;
    case 2: {
        const double e = w6;
        value = e > 0 ? std::sqrt(e) / 2 / OP2_PI : e;
        analysis = ATYPE_MODES;
        snprintf(title, sizeof title, "Mode %ld, %s Hz", (long)key, Txt_FormatRealFirst(value, 10, 7, true));
        break;
    }
    case 5:
        value = w5;
        analysis = randomKind == 0 ? ATYPE_FREQUENCY : ATYPE_RANDOM;
        if (randomKind == 0) {
            snprintf(title, sizeof title, "Case %ld Freq %s", (long)subcase, Txt_FormatRealFirst(value, 10, 7, true));
        } else if (randomKind == 1) {
            snprintf(title, sizeof title, "PSDF %ld Freq %s", (long)subcase, Txt_FormatRealFirst(value, 10, 7, true));
        } else {
            snprintf(title, sizeof title, "%s", randomKind == 2 ? "RMS Values" : "Positive Crossings");
        }
        break;
    case 6:
    case 10:
        value = w5;
        if (approach == 6) {
            analysis = ident[22] != 0 ? ATYPE_TRANSIENT_HEAT : ATYPE_NL_TRANSIENT;
        } else {
            analysis = ident[22] != 0 ? ATYPE_SS_HEAT : ATYPE_NL_STATIC;
        }
        snprintf(title, sizeof title, "Case %ld Time %s", (long)subcase, Txt_FormatRealFirst(value, 10, 7, true));
        break;
    case 8:
        value = w6;
        analysis = ATYPE_BUCKLING;
        snprintf(title, sizeof title, "Eigenvalue %ld %s", (long)key, Txt_FormatRealFirst(value, 10, 7, true));
        break;
    case 9: {
        value = w6;
        analysis = ATYPE_MODES;
        Txt_ResetRing();
        const char* re = Txt_FormatRealFirst(w6, 10, 7, false);
        const char* im = Txt_FormatRealFirst(WordReal(ident[6]), 10, 7, false);
        snprintf(title, sizeof title, "E%ld,%s,%s", (long)key, re, im);
        break;
    }
    default: snprintf(title, sizeof title, "%s", "Unsupported Results"); break;
    }

    if (apart > 0) {
        // The table again in a block of another name: the case's title and the block's name.
        char named[sizeof title];
        snprintf(named, sizeof named, "%s %s", title, s->blockName);
        memcpy(title, named, sizeof title);
    } else if (pass > 0) {
        // A later design cycle of the case: its number before the case's title, shortened to
        // "C<n>" where the whole would not fit a set title.
        char cycled[sizeof title];
        snprintf(cycled, sizeof cycled, "Cycle %ld %s", (long)pass + 1, title);
        if (strlen(cycled) >= sizeof(OutputSetRecord::title))
            snprintf(cycled, sizeof cycled, "C%ld %s", (long)pass + 1, title);
        memcpy(title, cycled, sizeof title);
    }
    s->currentSetId = Out_CreateSet(analysis, SetOp2ProgramCode(s->programCode), value, title);
    if (s->currentSetId == 0) return false;
    Out_AppendSetNotes(s->currentSetId, s->fileName, true);
    for (int32_t start : {50, 82, 114}) {
        char line[256] = {};
        memcpy(line, ident + start, 120);
        for (char& c : line)
            if (c == '\0' && &c < line + 120) c = ' ';
        Txt_Trim(line);
        // The title, subtitle and label become notes only when they are text.
        if (IfaceRead_IsText(line, sizeof line)) Op2_AppendSetNotes(s->currentSetId, line);
    }
    Msg_Print(MSGF_WARNING, MSG_CREATING, EntityType_Name(DBT_OUTPUT_SET), (long)s->currentSetId);
    s->caseLinks[{group, key, pass}] = s->currentSetId;
    s->linkWritten = 1;
    return true;
}

bool Op2_SelectApartSet(int32_t* ident, int32_t randomKind)
{
    Op2ReaderState* s = g_Op2;
    s->forceApart = 1;
    const bool ok = Op2_SelectOutputSet(ident, randomKind);
    s->forceApart = 0;
    return ok;
}
