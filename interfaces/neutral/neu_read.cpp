// Reading a neutral file into the open model: the four modes, the form of the file, the block
// loop with its dispatch table, and the steps that finish every read.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/db/journal.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "core/msg/message_ask.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neu_messages.h"
#include "interfaces/neutral/neutral_file.h"
#include "interfaces/nastran/nas_f06.h"
#include "results/output_cleanup.h"
#include "platform/win/win_defs.h"

namespace {

constexpr int32_t MSG_UNKNOWN_BLOCK = 10375;
constexpr int32_t MSG_NOT_OFFSET = 10377;
constexpr int32_t MSG_TOO_OLD = 10379;
constexpr int32_t MSG_OLD_DISPLAY = 10451;
constexpr int32_t MSG_OLD_REPORTS = 10452;
constexpr int32_t MSG_NEWER_VERSION = 15121;

enum : uint8_t {
    OPT_NEVER,
    OPT_ALWAYS,
    OPT_GEOMETRY,
    OPT_ANALYSIS,
    OPT_OUTPUT,
    OPT_GEOMETRY_OR_ANALYSIS,
    OPT_GEOMETRY_AND_ANALYSIS,
};

using BlockReader = bool (*)(int32_t blockId);

// The blocks the reader knows: the option that selects each and its reader. A known block without
// a reader in this program is passed over like a block whose option is off.
struct NeutralBlockId {
    int32_t id;
    uint8_t option;
    BlockReader reader;
    int32_t skipMessage;  // printed when the block is passed over, 0 for none
};

bool ReadMaterialBlock(int32_t) { return Neu_ReadMaterials(nullptr, nullptr, nullptr); }
bool ReadPropertyBlock(int32_t) { return Neu_ReadProperties(nullptr, nullptr); }
bool ReadFunctionBlock(int32_t) { return Neu_ReadFunctions(nullptr); }
bool ReadOutputFormatBlock(int32_t) { return Neu_ReadOutputFormats(nullptr); }
bool ReadViewBlock(int32_t) { return Neu_ReadViews(nullptr, 0); }
template <bool (*F)()> bool Plain(int32_t) { return F(); }

const NeutralBlockId BLOCKS[] = {
    {1, OPT_ANALYSIS, Plain<Neu_ReadOldMaterials>, 0},
    {2, OPT_ANALYSIS, Plain<Neu_ReadOldProperties>, 0},
    {3, OPT_ANALYSIS, Plain<Neu_ReadNodes>, 0},
    {403, OPT_ANALYSIS, Plain<Neu_ReadNodes>, 0},
    {4, OPT_ANALYSIS, Plain<Neu_ReadOldElements>, 0},
    {5, OPT_GEOMETRY_OR_ANALYSIS, Plain<Neu_ReadOldCoordSystems>, 0},
    {6, OPT_ANALYSIS, Plain<Neu_ReadConstraints>, 0},
    {406, OPT_ANALYSIS, Plain<Neu_ReadConstraints>, 0},
    {506, OPT_ANALYSIS, Plain<Neu_ReadConstraints>, 0},
    {7, OPT_ANALYSIS, Plain<Neu_ReadOldLoads>, 0},
    {8, OPT_ANALYSIS, Plain<Neu_ReadOldGroups>, 0},
    {9, OPT_NEVER, nullptr, MSG_OLD_DISPLAY},
    {10, OPT_NEVER, nullptr, MSG_OLD_DISPLAY},
    {50, OPT_NEVER, nullptr, MSG_OLD_DISPLAY},
    {51, OPT_NEVER, nullptr, MSG_OLD_REPORTS},
    {100, OPT_ALWAYS, Plain<Neu_ReadHeader>, 0},
    {101, OPT_GEOMETRY_OR_ANALYSIS, Plain<Neu_ReadOldVariables>, 0},
    {102, OPT_ALWAYS, Plain<Neu_ReadOldActiveIds>, 0},
    {200, OPT_OUTPUT, Plain<Neu_ReadOutputSets>, 0},
    {450, OPT_OUTPUT, Plain<Neu_ReadOutputSets>, 0},
    {201, OPT_OUTPUT, Plain<Neu_ReadOutputVectors>, 0},
    {451, OPT_OUTPUT, Plain<Neu_ReadOutputVectors>, 0},
    {401, OPT_ANALYSIS, ReadMaterialBlock, 0},
    {601, OPT_ANALYSIS, ReadMaterialBlock, 0},
    {402, OPT_ANALYSIS, ReadPropertyBlock, 0},
    {404, OPT_ANALYSIS, Plain<Neu_ReadElements>, 0},
    {405, OPT_GEOMETRY_OR_ANALYSIS, Plain<Neu_ReadCoordSystems>, 0},
    {407, OPT_ANALYSIS, Neu_ReadLoadSets, 0},
    {507, OPT_ANALYSIS, Neu_ReadLoadSets, 0},
    {408, OPT_ANALYSIS, Plain<Neu_ReadGroups>, 0},
    {409, OPT_ANALYSIS, ReadViewBlock, 0},
    {410, OPT_GEOMETRY_OR_ANALYSIS, Plain<Neu_ReadVariables>, 0},
    {411, OPT_ANALYSIS, ReadOutputFormatBlock, 0},
    {412, OPT_ALWAYS, Plain<Neu_ReadActiveIds>, 0},
    {413, OPT_ALWAYS, Plain<Neu_ReadLayers>, 0},
    {420, OPT_ALWAYS, ReadFunctionBlock, 0},
    {430, OPT_NEVER, nullptr, 0},
    {431, OPT_NEVER, nullptr, 0},
    {432, OPT_NEVER, nullptr, 0},
    {433, OPT_NEVER, nullptr, 0},
    {533, OPT_NEVER, nullptr, 0},
    {470, OPT_GEOMETRY, Plain<Neu_ReadOldPoints>, 0},
    {570, OPT_GEOMETRY, Plain<Neu_ReadPoints>, 0},
    {471, OPT_GEOMETRY, Plain<Neu_ReadOldCurves>, 0},
    {571, OPT_GEOMETRY, Plain<Neu_ReadCurves>, 0},
    {472, OPT_GEOMETRY, Plain<Neu_ReadOldSurfaces>, 0},
    {572, OPT_GEOMETRY, Plain<Neu_ReadSurfaces>, 0},
    {473, OPT_GEOMETRY, Plain<Neu_ReadVolumes>, 0},
    {474, OPT_GEOMETRY, Plain<Neu_ReadBoundaries>, 0},
    {475, OPT_GEOMETRY_OR_ANALYSIS, Plain<Neu_ReadText>, 0},
    {514, OPT_GEOMETRY_AND_ANALYSIS, Plain<Neu_ReadGeometryAssociativity>, 0},
    {521, OPT_ALWAYS, Plain<Neu_ReadDesignOptimization>, 0},
    {540, OPT_ALWAYS, Plain<Neu_ReadModelNotes>, 0},
    {573, OPT_GEOMETRY, Plain<Neu_ReadSolids>, 0},
    {615, OPT_ANALYSIS, Plain<Neu_ReadContactSegments>, 0},
    {616, OPT_NEVER, nullptr, 0},
    {617, OPT_NEVER, nullptr, 0},
    {734, OPT_ALWAYS, Neu_ReadTmgData, 0},
    {735, OPT_ALWAYS, Neu_ReadTmgData, 0},
    {736, OPT_ALWAYS, Neu_ReadTmgData, 0},
    {737, OPT_ALWAYS, Neu_ReadTmgData, 0},
    {738, OPT_ALWAYS, Neu_ReadTmgData, 0},
};

const NeutralBlockId* FindNeutralBlock(int32_t id)
{
    for (const NeutralBlockId& b : BLOCKS)
        if (b.id == id) return &b;
    return nullptr;
}

bool OptionOn(const NeutralReadContext& c, uint8_t option)
{
    switch (option) {
    case OPT_ALWAYS: return true;
    case OPT_GEOMETRY: return c.readGeometry != 0;
    case OPT_ANALYSIS: return c.readAnalysis != 0;
    case OPT_OUTPUT: return c.readOutput != 0;
    case OPT_GEOMETRY_OR_ANALYSIS: return c.readGeometry != 0 || c.readAnalysis != 0;
    case OPT_GEOMETRY_AND_ANALYSIS: return c.readGeometry != 0 && c.readAnalysis != 0;
    default: return false;
    }
}

NeuBinaryResultsReader g_resultsReader = nullptr;

bool EndsWithTno(const char* path)
{
    return std::strstr(path, ".tno") != nullptr || std::strstr(path, ".TNO") != nullptr;
}

void DeleteScratchSets()
{
    Db_DeleteAllSets(NEU_DBT_SCRATCH_VALUES);
    Db_DeleteAllSets(DBT_ID_BITS);
    Db_DeleteAllSets(NEU_DBT_SCRATCH_EXPAND);
}

// The blocks of the oldest layouts (materials, properties, elements, coordinate systems, load
// sets, groups, variables, active IDs), which the converters pass over.
bool OldestLayout(int32_t id)
{
    return id == 1 || id == 2 || id == 4 || id == 5 || id == 7 || id == 8 || id == 101 || id == 102;
}

// The version of the reader: a 7.0 model's converter reads as version 7.0.
double ReaderVersion(const NeutralReadContext& c) { return c.layout70 != nullptr ? 7.0 : NEU_CURRENT_VERSION; }

// Blocks 734 to 738: the thermal-link records of this version, or block 734 of a 7.0 model. The
// two layouts of block 734 are not interchangeable: this version's reader takes the block of a file
// older than 7.1 as the 7.0 layout, which it cannot hold, and the 7.0 reader knows no other block.
// False when the block is to be skipped (the unknown-block message printed).
bool ReadThermalBlock(NeutralReadContext& c, int32_t id)
{
    bool known = true;
    if (c.layout70 != nullptr) known = id == 734 && c.layout70->readThermal != nullptr;
    else if (id == 734 && c.fileVersion < 7.1 - 1e-9) known = false;
    if (!known) {
        Msg_Print(MSGF_ERROR, MSG_UNKNOWN_BLOCK, static_cast<int>(id));
        return false;
    }
    if (c.layout70 != nullptr) {
        if (!c.layout70->readThermal()) c.running = 0;
    } else if (!Neu_ReadTmgData(id)) {
        c.running = 0;
    }
    return true;
}

// A line that opens a block the reader knows: its number alone in six columns.
bool NeuIsBlockNumberLine(const char* line, int32_t* number)
{
    return TxtCut_IsNumberLine(line, 6, number) && FindNeutralBlock(*number) != nullptr;
}

// Damage found in the text form at c.badFieldAt: said with its line, and the read ends. The blocks
// read before it go again with the command's own undo step, so that the file is refused with the
// model as it was; where no step holds them they stay, named as kept.
// This program's writer gives after the version in its header's version line the count of text
// blocks it wrote, the header included ("7.1,        12,"). Each header opens a part (a file
// appended to holds one a write): a part of fewer blocks, up to the next header or the file's end,
// lost whole blocks (cut between two, it would read as a file of fewer), and is refused with its
// count. Files of other programs, the links' files and ours written before the count give none.
bool NeuCheckStatedBlocks(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return true;
    long stated = -1, found = 0;
    int64_t lines = 0;
    int32_t number = 0, bodyLine = 0;
    enum { OUTSIDE, NUMBER, BODY } where = OUTSIDE;
    const auto shortPart = [&]() {
        if (stated < 0 || found >= stated) return false;
        char why[200];
        std::snprintf(why, sizeof why,
                      "its header (block 100) gives %ld block(s) written, itself included, and the file holds %ld "
                      "of them: whole blocks are lost",
                      stated, found);
        TxtCut_Refuse(path, lines, why);
        return true;
    };
    bool refused = false;
    char line[NEU_LINE_CHARS + 2];
    bool atStart = true;
    while (!refused && std::fgets(line, sizeof line, f) != nullptr) {
        size_t len = std::strlen(line);
        const bool whole = len > 0 && line[len - 1] == '\n';
        const bool starts = atStart;
        atStart = whole;
        if (!starts) continue;  // the rest of a line longer than the buffer
        ++lines;
        while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r' || line[len - 1] == ' ')) line[--len] = '\0';
        const bool marker = std::strcmp(line, "   -1") == 0 || std::strcmp(line, "    -1") == 0;
        if (where == OUTSIDE) {
            if (marker) where = NUMBER;
            continue;
        }
        if (where == NUMBER) {
            number = std::atoi(line);
            if (number == 100) {
                refused = shortPart();
                stated = -1;
                found = 0;
            }
            ++found;
            where = BODY;
            bodyLine = 0;
            continue;
        }
        if (marker) {
            where = OUTSIDE;
            continue;
        }
        if (number != 100 || ++bodyLine != 2) continue;
        // The version, then the count: a whole number alone in its field.
        const char* comma = std::strchr(line, ',');
        if (comma == nullptr) continue;
        char* end = nullptr;
        const long v = std::strtol(comma + 1, &end, 10);
        while (end != nullptr && *end == ' ') ++end;
        if (end != comma + 1 && end != nullptr && *end == ',' && v > 0) stated = v;
    }
    std::fclose(f);
    return !refused && !shortPart();
}

void NeuRefuseDamage(NeutralReadContext& c, const char* what, const char* why)
{
    const int64_t line = TxtCut_LinesBefore(c.path, c.badFieldAt - 1) + 1;
    c.rolledBack = Journal_RollBackCommand() ? 1 : 0;
    if (c.rolledBack != 0)
        TxtCut_RefuseDamage(c.path, line, what, why);
    else
        TxtCut_SayDamage(c.path, line, what, why);
}

// Whether the line last read holds one value alone (a block's number stands on a line of its own).
bool NeuOneValueLine()
{
    const FieldTable* t = Fld_Table();
    for (int32_t k = 1; k < t->count; ++k) {
        const char* f = t->field[k];
        while (*f == ' ') ++f;
        if (*f != '\0') return false;
    }
    return true;
}

// The block loop: false when the read ended because the version was refused.
// The blocks begun; 0 for a file that holds none (a file of another kind).
int32_t RunBlockLoop(NeutralReadContext& c)
{
    int32_t blocks = 0;
    while (!Neu_AtEnd()) {
        int32_t id = 0;
        if (!Neu_ReadBlockStart(&id, c.library != 0)) break;
        ++blocks;
        // A block opens with its number alone on the line after the "-1": a line of values there is
        // a block whose number line was lost, its first line taken for it.
        if (!c.binary && c.path != nullptr && (c.badFieldAt != 0 || !NeuOneValueLine())) {
            if (c.badFieldAt == 0) c.badFieldAt = Txt_LineStart() + 1;
            NeuRefuseDamage(c, "is damaged", "a block's \"-1\" line is not followed by its number");
            break;
        }
        // Text form: the block closes at the next "-1" line, which its reader must end on.
        c.closingMarker = c.markersRead + 1;
        c.closingAt = 0;
        c.unreadAt = 0;
        Neu_NextLine();
        if (Neu_AtBlockEnd()) continue;  // an empty block
        c.excessReported = 0;
        if (id == 999) break;
        const NeutralBlockId* b = FindNeutralBlock(id);
        if (b == nullptr) {
            Msg_Print(MSGF_ERROR, MSG_UNKNOWN_BLOCK, static_cast<int>(id));
            if (!Neu_SkipBlock()) break;
            continue;
        }
        if (b->reader == nullptr || !OptionOn(c, b->option) || (c.skipOldestLayouts && OldestLayout(id))) {
            // Old display and report blocks carry no model values: a note.
            if (b->skipMessage != 0) Msg_Print(MSGF_ERROR | MSGF_NOTE, b->skipMessage);
            if (!Neu_SkipBlock()) break;
            continue;
        }
        if (id >= 734 && id <= 738 && !ReadThermalBlock(c, id)) {
            if (!Neu_SkipBlock()) break;
            continue;
        }
        if (id < 734 || id > 738) b->reader(id);
        // A field its records found that is not what the layout has there, before the block's
        // lines are counted against its records.
        const bool fieldBad = c.badFieldAt != 0;
        // A reader that ended early leaves what it held: written as the writes one by one would be.
        Neu_FlushHeld();
        // Every line of a block is read by its records: a reader that read on past the block's
        // closing "-1" line (a line lost inside it: its last record took lines of the next block),
        // or passed lines over unread (a line added), found records that do not fill the block's
        // lines, as a field that is no number does.
        if (!c.binary && c.badFieldAt == 0 && c.running != 0) {
            if (c.markersRead != c.closingMarker || !Neu_AtBlockEnd())
                c.badFieldAt = c.closingAt != 0 ? c.closingAt : Txt_LineStart() + 1;
            else if (c.unreadAt != 0)
                c.badFieldAt = c.unreadAt;
        }
        // A field that is no number where the block's layout has one: its records do not fill its
        // lines as the layout says (a line lost or added inside the block). Said, and the read ends.
        if (c.badFieldAt != 0 && c.path != nullptr) {
            char why[128];
            if (fieldBad)
                std::snprintf(why, sizeof why, "block %d holds something other than its layout's values there",
                              static_cast<int>(id));
            else std::snprintf(why, sizeof why, "the records of block %d do not fill its lines", static_cast<int>(id));
            NeuRefuseDamage(c, fieldBad ? "has a bad field" : "is damaged", why);
            break;
        }
        if (id == 100) {
            if (!(c.fileVersion >= 1.99)) {  // also a version that is no number
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_OLD);
                break;
            }
            const double own = ReaderVersion(c);
            if (c.fileVersion > own + 1e-9) {
                if (Msg_Ask(MB_YESNO | MB_DEFBUTTON2, MSG_NEWER_VERSION, c.fileVersion, own) != 1) {
                    c.declined = 1;  // the read was cancelled: the caller is told so
                    break;
                }
                // The reader of an older layout reads its own layouts whatever the file says.
                if (c.layout70 != nullptr) c.fileVersion = own;
            }
        }
        if (!c.running) break;
        if (c.truncated) break;
    }
    return blocks;
}

void ClearMissingActive(int32_t type)
{
    ModelHeader* h = Db_Header();
    if (h->activeId[type] != 0 && !Db_RecordExists(type, SET_MAIN, h->activeId[type])) h->activeId[type] = 0;
}

void FinishRead(NeutralReadContext& c)
{
    if (c.rolledBack != 0) {
        // The model is back as it was: nothing of the file is finished or updated.
        if (!c.binary) Txt_Close();
        c.readErrors = Msg_ErrorsPrinted() - c.errorsAtStart;
        if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return;
    }
    if (c.oldSprings) Neu_ExpandOldSprings();
    Neu_LoadSolidBodies();
    if (c.fileVersion < 5.0 - 1e-9) {
        Neu_ConvertOldBoundaries();
        Neu_ConvertOldVolumes();
    }
    // Parked volumes and boundaries of a newer file have nothing to become: they go.
    Db_DeleteSet(DBT_VOLUME, ID_MAX);
    Db_DeleteSet(DBT_BOUNDARY, ID_MAX);
    if (c.orderScratchSet >= 1) Db_DeleteSet(DBT_ID_ORDER, c.orderScratchSet);
    DeleteScratchSets();
    if (c.outputCleanup) {
        Out_SetLinks70(c.layout70 != nullptr);
        // Vectors were added to existing ones: every set is finished again.
        for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); set >= 1 && set <= ID_MAX;
             set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1))
            Out_RunCleanup(set, true, true, true);
        Out_SetLinks70(false);
    }
    ClearMissingActive(DBT_CONSTRAINT_SET);
    ClearMissingActive(DBT_LOAD_SET);
    ClearMissingActive(DBT_GROUP);
    ClearMissingActive(DBT_OUTPUT_FORMAT);
    // A binary file that breaks off inside a block was not read whole: said, and marked as an error.
    if (c.binary && c.truncated)
        Msg_Print(MSGF_ERROR, MSG_FILE_READ_ERROR, c.path != nullptr ? c.path : "", "the file ends inside a block");
    if (c.binary) {
        if (c.file != nullptr) std::fclose(c.file);
        c.file = nullptr;
    } else {
        Txt_Close();
    }
    Neu_NameRecordsGivenAgain();
    c.readErrors = Msg_ErrorsPrinted() - c.errorsAtStart;
    Model_UpdateDatabase(false);
    if (c.offsetIncomplete)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_OFFSET, static_cast<long>(c.idOffset), 1L, static_cast<long>(ID_MAX));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}

}  // namespace

void Neu_SetBinaryResultsReader(NeuBinaryResultsReader reader) { g_resultsReader = reader; }

bool Neu_ReadFile(const char* path, const NeutralReadOptions* options)
{
    NeutralReadContext c{};
    c.running = 1;
    c.fileVersion = NEU_CURRENT_VERSION;
    c.readGeometry = options->geometry;
    c.readAnalysis = options->analysis;
    c.readOutput = options->output;
    c.statusMessages = options->statusMessages;
    c.idOffset = options->idOffset;
    c.layout70 = options->layout70;
    c.noEngines = options->noEngines;
    c.skipOldestLayouts = options->skipOldestLayouts;
    c.errorsAtStart = Msg_ErrorsPrinted();
    c.path = path;
    const int32_t lastOut = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    c.lastOutputSet = lastOut >= 1 && lastOut <= ID_MAX ? lastOut : 0;
    c.orderScratchSet = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    DeleteScratchSets();

    char why[64];
    if (!File_CheckInput(path, why, sizeof why)) {
        // A folder, FIFO or device is refused by its kind, before a blocking open.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why);
        return false;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, std::strerror(errno));
        return false;
    }
    // The binary form is read a stretch at a time into the reader's own read-ahead, which keeps
    // the system calls few: a buffer of the stream's own would only copy every byte once more.
    std::setvbuf(f, nullptr, _IONBF, 0);
    char head[NEU_MAGIC_BYTES];
    const size_t got = std::fread(head, 1, sizeof head, f);
    if (got == 0) {
        std::fclose(f);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, NEU_KIND);
        return false;
    }
    if (options->noResultsHandOver == 0 && EndsWithTno(path) && got >= 7 && std::memcmp(head + 4, "ZUB", 3) == 0) {
        std::fclose(f);
        if (g_resultsReader != nullptr) return g_resultsReader(path);
        Nas_ReadBinaryResultsFile(path);
        return true;
    }
    NeutralReadContext* previous = Neu_ReadState();
    Neu_SetReadState(&c);
    if (got == sizeof head && std::memcmp(head, NEU_BINARY_MAGIC, NEU_MAGIC_BYTES) == 0) {
        Neu_StartReading(f);
    } else {
        std::fclose(f);
        if (!Txt_Open(path, 0, 0, NEU_LINE_CHARS)) {
            Neu_SetReadState(previous);
            return false;
        }
        // Every block opens and closes with a "-1" line: a file that ends inside a line or a
        // block, or that misses one of them, is refused before a block is read.
        // Only a text that begins as a neutral file does (with its first "-1") can be one cut
        // short; any other text is refused below as no neutral file at all.
        bool opensAsNeutral = false;
        if (FILE* t = std::fopen(path, "rb")) {
            char first[64] = "";
            if (std::fgets(first, sizeof first, t)) {
                char word[8] = "";
                opensAsNeutral = std::sscanf(first, "%7s", word) == 1 && std::strcmp(word, "-1") == 0;
            }
            std::fclose(t);
        }
        if (opensAsNeutral && (!TxtCut_CheckWhole(path, "-1", "the \"-1\" that closes its last block") ||
                               !TxtCut_CheckMarkersPaired(path, "   -1|    -1", "-1") ||
                               !TxtCut_CheckBlockFrames(path, "   -1|    -1", NeuIsBlockNumberLine) ||
                               !NeuCheckStatedBlocks(path))) {
            Txt_Close();
            Neu_SetReadState(previous);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
            if (options->readErrors != nullptr) *options->readErrors = 1;
            return false;
        }
        Neu_StartReading(nullptr);
        if (got >= 5 && std::memcmp(head, "TARKO", 5) == 0 && memmem(head, got, "Library", 7) != nullptr) {
            c.library = 1;
            Neu_NextLine();
        }
    }
    Msg_Print(MSGF_WARNING, MSG_READING);
    // The pages the read creates stay in the cache while it has room: the update finds them there.
    DbKeepNewPagesScope keep;
    const int32_t blocks = RunBlockLoop(c);
    FinishRead(c);
    if (blocks == 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, NEU_KIND);
    const bool ok = blocks > 0 && c.running != 0 && c.declined == 0 && c.badFieldAt == 0;
    if (options->readErrors != nullptr) *options->readErrors = c.readErrors;
    if (options->declined != nullptr) *options->declined = c.declined;
    Neu_SetReadState(previous);
    return ok;
}

bool Neu_Read(const char* path, bool outputOnly, int32_t programCode, bool noDialog)
{
    NeutralReadOptions o{};
    o.geometry = 1;
    o.analysis = 1;
    o.output = 1;
    char chosen[NEU_PATH_CHARS] = "";
    if (path != nullptr && path[0] != '\0' && outputOnly) {
        o.geometry = 0;
        o.analysis = 0;
    } else if (path != nullptr && path[0] != '\0' && noDialog) {
        // everything, no status messages, no offset
    } else {
        if (path == nullptr || path[0] == '\0') {
            const NeuDialogHooks& ask = Neu_DialogHooks();
            if (!(ask.chooseReadFile && ask.chooseReadFile(programCode, chosen))) return false;
            path = chosen;
        } else if (std::FILE* f = std::fopen(path, "rb")) {
            std::fclose(f);
        } else {
            // A file that cannot be opened is reported before any question is asked about it.
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, std::strerror(errno));
            return false;
        }
        const NeuDialogHooks& ask = Neu_DialogHooks();
        if (!(ask.readOptions && ask.readOptions(&o))) return false;
    }
    return Neu_ReadFile(path, &o);
}

// ---------------------------------------------------------------- header and active IDs

bool Neu_ReadHeader()
{
    NeutralReadContext* c = Neu_ReadState();
    char title[44] = {};  // the bytes after the text are saved with the header: zeros
    Neu_ReadString(title, 41);
    std::memcpy(Db_Header()->title, title, sizeof title);
    Neu_NextLine();
    double v = 0;
    Neu_ReadReal(&v);
    c->fileVersion = std::isfinite(v) ? v : 0.0;
    Neu_FinishBlock();
    return true;
}

namespace {
void SetActive(int32_t type, int32_t id)
{
    if (id >= 0 && id <= ID_MAX) Db_Header()->activeId[type] = id;
}
}  // namespace

bool Neu_ReadActiveIds()
{
    int32_t ids[4] = {0, 0, 0, 0};
    for (int32_t& id : ids) Neu_ReadId(false, &id);
    SetActive(DBT_CONSTRAINT_SET, ids[0]);
    SetActive(DBT_LOAD_SET, ids[1]);
    SetActive(DBT_GROUP, ids[2]);
    SetActive(DBT_OUTPUT_FORMAT, ids[3]);
    Neu_FinishBlock();
    return true;
}

bool Neu_ReadOldActiveIds()
{
    int32_t ids[3] = {0, 0, 0};
    for (int32_t& id : ids) Neu_ReadId(false, &id);
    SetActive(DBT_CONSTRAINT_SET, ids[0]);
    SetActive(DBT_LOAD_SET, ids[1]);
    SetActive(DBT_GROUP, ids[2]);
    Neu_FinishBlock();
    return true;
}
