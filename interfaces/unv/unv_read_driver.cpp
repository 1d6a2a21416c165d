// The universal-file reader's driver: the file chooser of File Import over the read from a path,
// the dataset loop with its dispatch table, and the work after the last dataset.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "interfaces/iface_import_sets.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/unv/unv_file.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"

namespace {

struct DatasetReader {
    int32_t number;
    void (*read)();
};

// Every dataset not listed is skipped up to its tail and named as a loss: it carries values the
// reader does not take. The listed ones read by Unv_SkipDataset carry none; the group datasets are
// counted and named as a loss with their groups and members.
const DatasetReader READERS[] = {
    {151, Unv_ReadHeader},           {164, Unv_ReadUnits},
    {436, Unv_ReadColourDefinition}, {754, Unv_ReadConstraintEquations},
    {776, Unv_ReadBeamSections776},  {790, Unv_ReadLoadSet},
    {791, Unv_ReadConstraintSet},    {792, Unv_ReadTemperatureSet},
    {789, Unv_ReadPropTable789},     {1710, Unv_ReadMaterial},
    {1912, Unv_SkipDataset},         {1913, Unv_SkipDataset},
    {180, Unv_SkipDataset},  // the year table: no values of the model
    {2400, Unv_ReadModelHeader},     {2411, Unv_ReadNodes},
    {2412, Unv_ReadElements},        {2414, Unv_ReadResults},
    {2420, Unv_ReadCoordSystems},    {2437, Unv_ReadPropTable2437},
    {2431, Unv_ReadTraceLines},
    {748, Unv_ReadElementData748},   {2438, Unv_ReadElementData2438},
    {2467, Unv_ReadGroups2467},      {2477, Unv_ReadGroups2477},
};

bool s_reading = false;

// A line that opens a dataset the reader knows: its number alone in six columns.
bool UnvIsNumberLine(const char* line, int32_t* number)
{
    if (!TxtCut_IsNumberLine(line, 6, number)) return false;
    for (const DatasetReader& r : READERS)
        if (r.number == *number) return true;
    return false;
}

// The datasets (counted from 1 in the order the read meets them) that repeat an earlier one of
// the file line for line: a file followed by a copy of itself, or a dataset given twice. Each is
// read once; a repeat would give its loads and records again under new numbers. A header (dataset
// 151) unlike every earlier one opens a write appended to the file: its datasets are held only to
// those of their own part, as two models written one after the other share their units, year
// table and systems. A dataset of no lines repeats nothing.
std::set<int32_t> UnvRepeatedDatasets(const char* path)
{
    std::set<int32_t> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    using Key = std::pair<size_t, size_t>;  // hash and length of a dataset's text
    std::map<Key, int32_t> seen;            // each text and the part it was first given in
    std::set<Key> headers;
    int32_t part = 0;
    bool doubledPart = false;  // the part's header repeats an earlier one: the file doubled
    std::string line, text;
    int32_t ordinal = 0;
    bool header = false, empty = true;
    enum { OUTSIDE, NUMBER, BODY } where = OUTSIDE;
    while (std::getline(in, line)) {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const bool tail = Unv_IsTail(line.c_str());
        if (where == OUTSIDE) {
            if (tail) where = NUMBER;
            continue;
        }
        if (where == NUMBER) {
            text = line;
            header = std::atoi(line.c_str()) == 151;
            empty = true;
            where = BODY;
            ++ordinal;
            continue;
        }
        if (!tail) {
            text.append("\n").append(line);
            empty = empty && line.find_first_not_of(" \t") == std::string::npos;
            continue;
        }
        where = OUTSIDE;
        const Key key{std::hash<std::string>{}(text), text.size()};
        if (header) {
            doubledPart = !headers.insert(key).second;
            if (!doubledPart) ++part;
        }
        if (empty) continue;
        const auto [at, first] = seen.emplace(key, part);
        if (!first && (doubledPart || at->second == part)) out.insert(ordinal);
    }
    return out;
}

// The writer's header (dataset 151) gives in its model description line the count of datasets it
// wrote, itself included. Each such header opens a part (a file appended to holds one a write):
// a part of fewer datasets, up to the next header or the file's end, lost whole datasets (cut
// between two, it would read as a file of fewer), and is refused with its count. Files of other
// programs, and ours written before the count or onto a FIFO ("-"), give none and pass. A units
// dataset (164) of fewer than its three lines is refused too: read on, the "-1" after it would be
// taken for its last values and the dataset after it passed over unread.
bool UnvCheckStatedDatasets(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    const size_t n = std::strlen(UNV_DATASETS_TEXT);
    long stated = -1, found = 0;
    int64_t line = 0;
    std::string text;
    enum { OUTSIDE, NUMBER, BODY } where = OUTSIDE;
    int32_t number = 0, bodyLine = 0;
    const auto shortPart = [&]() {
        if (stated < 0 || found >= stated) return false;
        char why[200];
        std::snprintf(why, sizeof why,
                      "its header (dataset 151) gives %ld dataset(s) written, itself included, and the file holds %ld "
                      "of them: whole datasets are lost",
                      stated, found);
        TxtCut_Refuse(path, line, why);
        return true;
    };
    while (std::getline(in, text)) {
        ++line;
        while (!text.empty() && text.back() == '\r') text.pop_back();
        const bool tail = Unv_IsTail(text.c_str());
        if (where == OUTSIDE) {
            if (tail) where = NUMBER;
            continue;
        }
        if (where == NUMBER) {
            number = std::atoi(text.c_str());
            if (number == 151) {
                if (shortPart()) return false;
                stated = -1;
                found = 0;
            }
            ++found;
            where = BODY;
            bodyLine = 0;
            continue;
        }
        if (tail) {
            where = OUTSIDE;
            if (number == 164 && bodyLine < 3) {
                char why[200];
                std::snprintf(why, sizeof why,
                              "its units dataset (164) holds %ld of its 3 lines (a line lost): the units of every "
                              "value after it are unknown",
                              static_cast<long>(bodyLine));
                TxtCut_RefuseDamage(path, line, "is damaged", why);
                return false;
            }
            continue;
        }
        if (++bodyLine == 2 && number == 151 && text.compare(0, n, UNV_DATASETS_TEXT) == 0) {
            char* end = nullptr;
            const long v = std::strtol(text.c_str() + n, &end, 10);
            if (end != text.c_str() + n && v > 0) stated = v;
        }
    }
    return !shortPart();
}

}  // namespace

bool Unv_ReadFile(const char* path)
{
    if (s_reading || path == nullptr) return false;
    UnvReadContext* c = Unv_Context();
    Unv_ResetReadContext();
    if (!Txt_Open(path, 0, 0, UNV_LINE_CHARS)) {
        if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
        return false;
    }
    // A file cut short or missing one of its "-1" lines is refused before anything is read.
    if (!TxtCut_CheckWhole(path, "-1", "the \"-1\" that closes its last dataset") ||
        !TxtCut_CheckMarkersPaired(path, "    -1", "-1") || !TxtCut_CheckBlockFrames(path, "    -1", UnvIsNumberLine) ||
        !UnvCheckStatedDatasets(path)) {
        Txt_Close();
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return false;
    }
    s_reading = true;
    const bool errorsBefore = Msg_ErrorOccurred();
    Msg_SetErrorOccurred(false);
    Msg_Print(MSGF_WARNING, MSG_READING);
    std::snprintf(c->path, sizeof c->path, "%s", path);
    const IfaceSetsBefore setsBefore = Iface_SetsBeforeImport();
    Unv_InitColourMap();
    int32_t datasets = 0;
    std::map<int32_t, long> unknown;  // datasets passed over by number, with their counts
    std::map<int32_t, long> emptyUnknown;  // the same, of no lines
    const std::set<int32_t> repeats = UnvRepeatedDatasets(path);
    long repeated = 0;
    OutBulkScope bulk;  // result values go to the pages a whole vector at a time
    for (;;) {
        const int32_t number = Unv_NextDataset();
        if (number == -1) break;
        ++datasets;
        if (number > 0 && repeats.count(datasets) != 0) {
            ++repeated;
            Unv_SkipDataset();
            if (Txt_AtEnd()) break;
            continue;
        }
        void (*read)() = nullptr;
        for (const DatasetReader& r : READERS)
            if (r.number == number) read = r.read;
        // A dataset the reader does not know carries values it cannot take: named below as a loss.
        // One of no lines between its number and its "-1" (some mesh programs always write an empty
        // 2477) carries nothing: a note.
        if (read != nullptr) {
            read();
        } else {
            bool empty = true;
            while (Unv_ReadLine()) {
                if (Unv_IsTail(c->line)) break;
                if (c->line[std::strspn(c->line, " \t\r")] != '\0') empty = false;
            }
            ++(empty ? emptyUnknown : unknown)[number];
        }
        if (!c->goOn || Txt_AtEnd()) break;
    }
    if (!bulk.End()) c->goOn = 0;
    Txt_Close();
    if (datasets == 0) {
        // Not one dataset: an empty file or a file of another kind, and nothing was made.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, UNV_KIND);
        if (errorsBefore) Msg_SetErrorOccurred(true);
        Unv_ResetReadContext();
        s_reading = false;
        return false;
    }
    for (const auto& [number, count] : unknown)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "Skipping %ld Dataset(s) %ld: not read", count,
                      static_cast<long>(number));
    for (const auto& [number, count] : emptyUnknown)
        Msg_PrintText(MSGF_NOTE | MSGF_NEWLINE, 0, "Passing over %ld empty Dataset(s) %ld: they hold no values", count,
                      static_cast<long>(number));
    const bool stored = c->goOn != 0;
    if (repeated > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Skipping %ld Dataset(s) given again in the file line for line (the file or a part of it "
                      "doubled): each read once",
                      repeated);
    Unv_NameSkippedRecords();
    Unv_NameDroppedNodes();
    Unv_NameUnreadGroups();
    Unv_CompleteProperties();
    Unv_NameUnreadMaterialValues();
    Unv_ApplyBeamSections();
    Unv_UndoSectionTurns();
    Unv_TraceLinesToElements();
    Iface_ActivateImportedSets(setsBefore);
    Iface_NameUnchosenSets(setsBefore);
    for (const auto& entry : c->cases) Out_RunCleanup(entry.first, true, true, true);
    Model_UpdateDatabase(false);
    if (c->correctionsFailed)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (errorsBefore) Msg_SetErrorOccurred(true);
    const bool ok = stored && c->goOn != 0;
    Unv_ResetReadContext();
    s_reading = false;
    return ok;
}

int32_t Unv_ReadModel()
{
    char path[UNV_PATH_CHARS] = "";
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.unv", STR_READ_MODEL_FROM, STR_UNV_TITLE, STR_UNV_FILTER,
                                IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr))
        return 0;
    return Unv_ReadFile(path) ? 1 : 0;
}
