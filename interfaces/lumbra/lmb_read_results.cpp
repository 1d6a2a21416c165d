// Reading the Lumbra results files: the four header lines, the count of values per entity from
// the second, then one record per entity in fixed columns (an 8-column ID, 13-column values).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/lumbra/lmb_messages.h"
#include "interfaces/lumbra/lumbra_results.h"
#include "platform/proc/sys_file.h"
#include "platform/win/win_defs.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

// Reads result files into the output vectors of one results set. Lmb_ReadResults picks the files,
// by extension or by asking, and hands them to Lmb_ReadResultsFile together with a set number that
// starts at 0. The first file accepted creates the set and leaves its number there, so later files
// of the same pass add to it. The column splitters turn a line into an ID and up to six values,
// and LmbHeaderCount says how many values a record has to gather, over as many lines as that
// takes.
struct LmbRecord {
    int32_t id;
    std::vector<double> values;
};

// The fields of a record line: the 8-column integer, then 13-column values, blanks removed.
// Returns the number of value fields up to the last non-empty one.
int32_t LmbSplitResultColumns(const char* line, long* id, double values[6])
{
    const size_t len = std::strlen(line);
    // Takes the characters the line really has in the field and drops blanks, so a short line
    // gives empty text rather than a read past its end, and "1 2" inside a field reads as 12.
    auto field = [&](size_t from, size_t width, std::string* out) {
        out->clear();
        for (size_t k = from; k < from + width && k < len; ++k)
            if (line[k] != ' ') out->push_back(line[k]);
    };
    std::string text;
    field(0, 8, &text);
    char* end = nullptr;
    *id = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
    // Text left over after the number makes the whole ID 0, so "12AB" is not taken for entity 12;
    // the caller passes over records with ID 0.
    if (!text.empty() && (end == nullptr || *end != '\0')) *id = 0;
    int32_t count = 0;
    for (int32_t k = 0; k < 6; ++k) {
        // Value k starts at offset 8 + 13k, so the third one (k = 2) takes offsets 34 to 46.
        field(8 + 13 * static_cast<size_t>(k), 13, &text);
        values[k] = 0;
        if (text.empty()) continue;
        values[k] = std::strtod(text.c_str(), &end);
        if (end == nullptr || *end != '\0' || !std::isfinite(values[k])) values[k] = 0;
        // A blank field between two filled ones keeps its 0 and its place. A filled field that
        // cannot be read is 0 as well, yet it still counts.
        count = k + 1;
    }
    return count;
}

// Value fields only (the continuation lines and the element file's value lines): 13 columns each.
void LmbSplitValues(const char* line, double values[6])
{
    // Eight blanks stand in for the ID column, which moves the first value from offset 0 to offset
    // 8, where the record splitter expects it.
    std::string padded(8, ' ');
    padded += line;
    long ignored = 0;
    LmbSplitResultColumns(padded.c_str(), &ignored, values);
}

// Each token gives one number: its leading integer, or 0 for a word. From "120, 120, 0.5, 3, 6"
// come 120, 120, 0, 3 and 6; an element file uses the first, 120, and the other kinds the last, 6.
// A line with no token gives -1, which the caller refuses.
int32_t LmbHeaderCount(const char* header, int32_t kind)
{
    char copy[LMB_RESULTS_LINE_CHARS];
    Txt_CopyBounded(copy, header, sizeof copy);
    for (char* p = copy; *p; ++p)
        if (*p == ',') *p = ' ';
    std::vector<long> numbers;
    const char* p = copy;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) {
            while (*p && *p != ' ') ++p;
            numbers.push_back(0);
            continue;
        }
        numbers.push_back(v);
        p = end;
        while (*p && *p != ' ') ++p;
    }
    if (numbers.empty()) return -1;
    const long n = kind == LMB_RESULTS_ELEMENT ? numbers.front() : numbers.back();
    // A negative or huge number becomes 1000000 instead of being narrowed to 32 bits, where it
    // could wrap into a count that looks usable.
    return n < 0 || n > 1000000 ? 1000000 : static_cast<int32_t>(n);
}

// Both tables are indexed by a value's place in the record: place 3 is "R1 Rotation" with vector
// 6. Raising LMB_DISPLACEMENT_LIMIT above 6 would need more entries in both.
const char* const LMB_DISPLACEMENT_TITLES[6] = {"T1 Translation", "T2 Translation", "T3 Translation",
                                                "R1 Rotation",    "R2 Rotation",    "R3 Rotation"};
constexpr int32_t LMB_DISPLACEMENT_IDS[6] = {2, 3, 4, 6, 7, 8};

}  // namespace

// setId goes in and out: 0 asks for a new set, any other number is the set to add to. A failure
// after the set is made leaves its number there, so the caller can still run the cleanup on it.
bool Lmb_ReadResultsFile(int32_t kind, const char* path, int32_t* setId)
{
    if (!Txt_Open(path, 0, 0, LMB_RESULTS_LINE_CHARS)) {
        if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
        return false;
    }
    char header[4][LMB_RESULTS_LINE_CHARS] = {};
    for (int32_t k = 0; k < 4; ++k) {
        Txt_ReadLine(header[k]);
        if (!Txt_LineWasRead()) {
            Txt_Close();
            Msg_Print(MSGF_ERROR | MSGF_BOX, LMB_MSG_SHORT_HEADER, path);
            return false;
        }
        if (IfaceRead_IsText(header[k], sizeof header[k])) Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, header[k]);
    }
    const int32_t limit = kind == LMB_RESULTS_DISPLACEMENT ? LMB_DISPLACEMENT_LIMIT : LMB_VALUE_LIMIT;
    const int32_t count = LmbHeaderCount(header[1], kind);
    if (count < 0 || count > limit) {
        Txt_Close();
        Msg_Print(MSGF_ERROR | MSGF_BOX, LMB_MSG_TOO_MANY_FIELDS, static_cast<int>(limit),
                  static_cast<int>(std::max(count, 0)));
        return false;
    }
    // The records are gathered first: nothing is stored from a file that ends up refused.
    std::vector<LmbRecord> records;
    char line[LMB_RESULTS_LINE_CHARS];
    for (;;) {
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) break;
        long id = 0;
        double v[6];
        LmbRecord r;
        // An element record has its ID on a line of its own, then values six to a line: 8 values
        // take lines of 6 and 2.
        if (kind == LMB_RESULTS_ELEMENT) {
            LmbSplitResultColumns(line, &id, v);
            while (static_cast<int32_t>(r.values.size()) < count) {
                Txt_ReadLine(line);
                if (!Txt_LineWasRead()) break;
                LmbSplitValues(line, v);
                for (int32_t k = 0; k < 6 && static_cast<int32_t>(r.values.size()) < count; ++k)
                    r.values.push_back(v[k]);
            }
        } else {
            // Here the ID line also carries the first five values and later lines six, so 13
            // values come as 5, 6 and 2.
            LmbSplitResultColumns(line, &id, v);
            for (int32_t k = 0; k < 5 && k < count; ++k) r.values.push_back(v[k]);
            while (static_cast<int32_t>(r.values.size()) < count) {
                Txt_ReadLine(line);
                if (!Txt_LineWasRead()) break;
                LmbSplitValues(line, v);
                for (int32_t k = 0; k < 6 && static_cast<int32_t>(r.values.size()) < count; ++k)
                    r.values.push_back(v[k]);
            }
        }
        // A file that ends in the middle of a record leaves it short; the missing values become 0
        // and the record is kept.
        r.values.resize(static_cast<size_t>(count), 0.0);
        // Tested after the record's value lines are consumed, so that the next read starts at the
        // next record.
        if (id < 1 || id > 99999999) continue;  // an empty or invalid ID field is passed over
        r.id = static_cast<int32_t>(id);
        records.push_back(std::move(r));
    }
    Txt_Close();
    if (records.empty()) {
        // Four lines and not one record: a file of another kind; no set is made for it.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, LMB_RESULTS_KIND);
        return false;
    }
    Msg_Print(MSGF_WARNING, MSG_READING);
    if (*setId == 0) {
        char title[26];
        // The first header line titles the set when it is text.
        Txt_CopyBounded(title, IfaceRead_IsText(header[0], sizeof header[0]) ? header[0] : "Lumbra Results", sizeof title);
        const int32_t set = Out_CreateSet(0, PROG_LUMBRA, 0.0, title);
        if (set <= 0) return false;
        *setId = set;
        Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), static_cast<long>(set));
    }
    std::vector<int32_t> slots(static_cast<size_t>(count), 0);
    for (int32_t k = 0; k < count; ++k) {
        char title[64];
        int32_t vector = 0, type = 0;
        if (kind == LMB_RESULTS_DISPLACEMENT) {
            vector = LMB_DISPLACEMENT_IDS[k];
            type = 1;
            Txt_CopyBounded(title, LMB_DISPLACEMENT_TITLES[k], sizeof title);
        } else if (kind == LMB_RESULTS_ELEMENT) {
            vector = 90000 + k + 1;
            std::snprintf(title, sizeof title, "LUMBRA Elem Output %i", static_cast<int>(k + 1));
        } else {
            vector = 2000 + k + 1;
            std::snprintf(title, sizeof title, "LUMBRA Node Output %i", static_cast<int>(k + 1));
        }
        slots[static_cast<size_t>(k)] = Out_FindOrCreateVector(*setId, vector, type, title);
        if (slots[static_cast<size_t>(k)] <= 0) return false;
    }
    const int32_t reading = kind == LMB_RESULTS_DISPLACEMENT ? MSG_READING_DISPLACEMENTS
                            : kind == LMB_RESULTS_ELEMENT    ? LMB_MSG_READING_ELEMENTAL
                                                             : LMB_MSG_READING_NODAL;
    Msg_Print(MSGF_WARNING, reading, static_cast<long>(*setId));
    OutBulkScope bulk;  // the values go to the pages a whole vector at a time
    // With a count of 0 there is nothing to store, and the read still succeeds.
    for (const LmbRecord& r : records)
        if (count > 0 && !Out_PutEntityValues(count, r.id, slots.data(), r.values.data())) return false;
    return bulk.End();
}

int32_t Lmb_ReadResults(uint8_t* confirmed, const char* path)
{
    static const char* const PATTERNS[3] = {"*.dis", "*.els", "*.nod"};
    static const char* const EXTENSIONS[3] = {".dis", ".els", ".nod"};
    static const int32_t NAMES[3] = {LMB_STR_DISPLACEMENT_RESULTS, LMB_STR_ELEMENT_RESULTS, LMB_STR_NODAL_RESULTS};
    static const int32_t FILTERS[3] = {LMB_STR_FILTER_DIS, LMB_STR_FILTER_ELS, LMB_STR_FILTER_NOD};
    const bool quiet = confirmed != nullptr && *confirmed != 0 && path != nullptr && path[0] != '\0';
    bool ok = true;
    int32_t found = 0;  // files read (or refused) in the quiet form
    for (bool again = true; again && ok;) {
        int32_t set = 0;
        // kind indexes the four tables above and is passed on as the file kind, so their order
        // must follow the LMB_RESULTS_ values.
        for (int32_t kind = 0; kind < LMB_RESULTS_KINDS && ok; ++kind) {
            char file[FILE_MAX_PATH] = "";
            if (quiet) {
                Txt_CopyBounded(file, path, sizeof file);
                File_SetExtension(file, EXTENSIONS[kind], true);
                // A missing file of one kind is passed over; a folder or FIFO by that name is refused
                // without being opened.
                if (Sys_PathKind(file) == SYS_KIND_ABSENT) continue;
                ++found;
                char why[64];
                if (!File_CheckInput(file, why, sizeof why)) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, why);
                    ok = false;
                    break;
                }
            } else {
                char name[64] = "";
                Msg_LoadString(NAMES[kind], name, sizeof name);
                const int32_t answer = Msg_Ask(MB_YESNOCANCEL, LMB_MSG_ASK_READ_FILE, name);
                if (answer < 0) {
                    ok = false;
                    break;
                }
                if (answer == 0) continue;
                if (!IfacePrompt_ChooseFile(Shell_MainWindow(), file, PATTERNS[kind], STR_READ_OUTPUT_FROM,
                                            LMB_STR_TITLE, FILTERS[kind], IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST,
                                            nullptr, nullptr)) {
                    ok = false;
                    break;
                }
            }
            ok = Lmb_ReadResultsFile(kind, file, &set);
        }
        // Runs even when a later file failed or was cancelled, because the set may already hold
        // values from an earlier one.
        if (set > 0 && !Out_RunCleanup(set, true, true, true)) ok = false;
        // The quiet form makes one pass. Another round starts again from set 0, so its files go to
        // a new set.
        again = ok && !quiet && Msg_Ask(MB_YESNO, LMB_MSG_ASK_ADDITIONAL) == 1;
    }
    if (quiet && ok && found == 0) {
        // Not one of the results files beside the name given: nothing was read.
        char file[FILE_MAX_PATH] = "";
        Txt_CopyBounded(file, path, sizeof file);
        File_SetExtension(file, EXTENSIONS[0], true);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, "does not exist");
        ok = false;
    }
    if (confirmed != nullptr) *confirmed = 0;
    return ok ? 1 : 0;
}
