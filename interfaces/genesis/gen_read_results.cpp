// The GENESIS results reader: the file chosen or given, the block headers, one output set per
// (case, mode) pair, the records of a block into the vectors of its row, the frequency records of
// mode shapes, and the cleanup of every set made.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/genesis/genesis_results.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

constexpr int32_t GEN_LINE_CHARS = 160;
constexpr int32_t GEN_MAX_VALUES = 100;
constexpr int32_t GEN_STR_FILTER = 21377;

enum : int32_t {
    GEN_MSG_STRESSES = 10535,
    GEN_MSG_STRAINS = 10558,
    GEN_MSG_FORCES = 10559,
    GEN_MSG_APPLIED = 10158,
    GEN_MSG_BAD_HEADER = 12154,  // a header that is no block header
    GEN_MSG_BAD_FIELD = 12155,   // a value that is no number
    GEN_MSG_CUT = 12156,         // the file ends inside a block
};

struct GenesisHeader {
    int32_t kind, elementKind, caseNumber, records, values;
};

struct GenesisSetKey {
    int32_t set, caseNumber, mode;
};

struct GenesisReadState {
    char path[FILE_MAX_PATH];
    char line[GEN_LINE_CHARS + 1];
    int64_t lineNumber;
    GenesisHeader header;
    int32_t set;
    std::vector<GenesisSetKey> sets;
    uint8_t badFieldNoted;
    uint8_t stop;
};
GenesisReadState* g_Genesis = nullptr;

bool Genesis_NextLine()
{
    GenesisReadState* s = g_Genesis;
    s->line[0] = '\0';
    Txt_ReadLine(s->line);
    if (!Txt_LineWasRead()) return false;
    s->lineNumber++;
    return true;
}

bool Genesis_Blank(const char* line)
{
    for (const char* p = line; *p != '\0'; p++)
        if (*p != ' ') return false;
    return true;
}

// Five integers in fields of eight columns; false at the end of the file (or a line that is no
// header, with a message).
bool Genesis_ReadHeader()
{
    GenesisReadState* s = g_Genesis;
    do {
        if (!Genesis_NextLine()) return false;
    } while (Genesis_Blank(s->line));
    int32_t fields[5] = {};
    const size_t length = std::strlen(s->line);
    for (int32_t k = 0; k < 5; k++) {
        char text[9] = {};
        if ((size_t)(k * 8) < length) std::memcpy(text, s->line + k * 8, std::min<size_t>(8, length - k * 8));
        if (!Fld_ParseInt(text, 0, &fields[k])) {
            Msg_Print(MSGF_ERROR, GEN_MSG_BAD_HEADER, (long)s->lineNumber, s->path);
            s->stop = 1;
            return false;
        }
    }
    s->header = {fields[0], fields[1], fields[2], fields[3], fields[4]};
    if (s->header.records < 0 || s->header.values < 0) {
        Msg_Print(MSGF_ERROR, GEN_MSG_BAD_HEADER, (long)s->lineNumber, s->path);
        s->stop = 1;
        return false;
    }
    return true;
}

bool Genesis_FindOrCreateSet()
{
    GenesisReadState* s = g_Genesis;
    const GenesisHeader& h = s->header;
    const int32_t mode = h.kind == 5 ? h.elementKind : 0;
    for (const GenesisSetKey& k : s->sets)
        if (k.caseNumber == h.caseNumber && k.mode == mode) {
            s->set = k.set;
            return true;
        }
    char title[64];
    std::snprintf(title, sizeof title, "GENESIS Case %ld", (long)h.caseNumber);
    const int32_t set = Out_CreateSet(h.kind == 5 ? ATYPE_MODES : ATYPE_STATIC, GENESIS_PROGRAM, 0.0, title);
    if (set == 0) return false;
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), (long)set);
    s->sets.push_back({set, h.caseNumber, mode});
    s->set = set;
    return true;
}

// Lines a record takes: the ID line with the first five values, then five values a line.
int64_t Genesis_RecordLines(int32_t values) { return values <= 5 ? 1 : 1 + (values - 5 + 4) / 5; }

void Genesis_SkipBlock()
{
    GenesisReadState* s = g_Genesis;
    const int64_t lines = (int64_t)s->header.records * Genesis_RecordLines(s->header.values);
    for (int64_t i = 0; i < lines; i++)
        if (!Genesis_NextLine()) {
            Msg_Print(MSGF_ERROR, GEN_MSG_CUT, s->path, (long)s->header.caseNumber);
            s->stop = 1;
            return;
        }
}

double Genesis_Field(const char* text)
{
    GenesisReadState* s = g_Genesis;
    double v = 0;
    if (!Fld_ParseReal(text, 0.0, &v)) {
        if (!s->badFieldNoted) Msg_Print(MSGF_WARNING, GEN_MSG_BAD_FIELD, (long)s->lineNumber, s->path);
        s->badFieldNoted = 1;
        v = 0;
    }
    return v;
}

// One record: the entity ID and its values (the first GEN_MAX_VALUES kept); false at the end of
// the file.
bool Genesis_ReadRecord(int32_t* entity, double* values, int32_t count)
{
    GenesisReadState* s = g_Genesis;
    if (!Genesis_NextLine()) return false;
    FieldTable* t = Fld_Table();
    Fld_SplitFields(s->line);
    int32_t id = 0;
    if (t->count < 1 || !Fld_ParseInt(t->field[0], 0, &id)) id = -1;
    *entity = id;
    int32_t read = 0;
    for (int32_t f = 1; f <= 5 && read < count; f++, read++) {
        const double v = f < t->count ? Genesis_Field(t->field[f]) : 0.0;
        if (read < GEN_MAX_VALUES) values[read] = v;
    }
    while (read < count) {
        if (!Genesis_NextLine()) return false;
        Fld_SplitFields(s->line);
        for (int32_t f = 0; f < 5 && read < count; f++, read++) {
            const double v = f < t->count ? Genesis_Field(t->field[f]) : 0.0;
            if (read < GEN_MAX_VALUES) values[read] = v;
        }
    }
    return true;
}

void Genesis_PrintReading(int32_t kind, int32_t caseNumber)
{
    int32_t msg = 0;
    switch (kind) {
    case 1:
    case 5: msg = MSG_READING_DISPLACEMENTS; break;
    case 2:
    case 6: msg = GEN_MSG_STRESSES; break;
    case 3: msg = GEN_MSG_STRAINS; break;
    case 4: msg = GEN_MSG_FORCES; break;
    case 7: msg = MSG_READING_CONSTRAINT_FORCES; break;
    case 8: msg = GEN_MSG_APPLIED; break;
    default: msg = MSG_READING_TEMPERATURES; break;
    }
    Msg_Print(MSGF_WARNING, msg, (long)caseNumber);
}

// False when a store fails (the read ends).
bool Genesis_ReadBlock()
{
    GenesisReadState* s = g_Genesis;
    const GenesisHeader& h = s->header;
    const GenesisVectorRow* row = h.kind >= 1 && h.kind <= 9 ? Genesis_VectorRow(h.kind, h.elementKind) : nullptr;
    if (row == nullptr || s->set == 0) {
        Genesis_SkipBlock();
        return true;
    }
    Genesis_PrintReading(h.kind, h.caseNumber);
    int32_t dataSets[GEN_MAX_VALUES] = {};
    for (int32_t i = 0; i < row->count && i < GEN_MAX_VALUES; i++) {
        if (row->ids[i] == 0) continue;
        dataSets[i] = Out_FindOrCreateVector(s->set, row->ids[i], row->outputType, row->titles[i]);
        if (dataSets[i] == 0) return false;
    }
    const int32_t stored = h.values < GEN_MAX_VALUES ? h.values : GEN_MAX_VALUES;
    std::vector<double> values(GEN_MAX_VALUES, 0.0);
    for (int32_t r = 0; r < h.records; r++) {
        int32_t entity = 0;
        std::fill(values.begin(), values.end(), 0.0);
        if (!Genesis_ReadRecord(&entity, values.data(), h.values)) {
            Msg_Print(MSGF_ERROR, GEN_MSG_CUT, s->path, (long)h.caseNumber);
            s->stop = 1;
            return true;
        }
        if (h.kind == 5 && entity == 0) {
            char number[TXT_RING_CHARS], title[64];
            Txt_FormatRealTo(values[0], 10, 7, number);
            const char* p = number;
            while (*p == ' ') p++;
            std::snprintf(title, sizeof title, "Mode %ld %s Hz", (long)h.elementKind, p);
            title[25] = '\0';
            Out_UpdateSet(s->set, values[0], title);
            continue;
        }
        if (entity < ID_MIN || entity > ID_MAX) continue;
        if (!Out_PutEntityValues(stored, entity, dataSets, values.data())) return false;
    }
    return true;
}

}  // namespace

int32_t Genesis_ReadResults(uint8_t* modelChanged, const char* path)
{
    if (modelChanged != nullptr) *modelChanged = 0;
    if (g_Genesis != nullptr) return 0;
    GenesisReadState* s = new GenesisReadState();
    g_Genesis = s;
    bool chosen = true;
    if (path != nullptr && path[0] != '\0') {
        std::snprintf(s->path, sizeof s->path, "%s", path);
    } else {
        chosen = IfacePrompt_ChooseFile(Shell_MainWindow(), s->path, "*.PST", STR_READ_OUTPUT_FROM, STR_GENESIS,
                                        GEN_STR_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
    }
    int32_t made = 0;
    if (chosen && !Txt_Open(s->path, 0, 0, GEN_LINE_CHARS + 1)) {
        if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR, MSG_CANNOT_OPEN_FILE, s->path, Txt_SystemErrorText());
    } else if (chosen) {
        OutBulkScope bulk;
        Msg_Print(MSGF_WARNING, MSG_READING);
        // A header or a block cut short stops the read (stop), and so does a store that failed.
        bool stored = true;
        while (stored && !s->stop && Genesis_ReadHeader()) {
            s->set = 0;
            stored = (s->header.kind == 0 || Genesis_FindOrCreateSet()) && Genesis_ReadBlock();
        }
        Txt_Close();
        if (!bulk.End()) stored = false;
        for (const GenesisSetKey& k : s->sets)
            if (!Out_RunCleanup(k.set, true, true, true)) break;
        made = stored && !s->stop ? (int32_t)s->sets.size() : -1;
    }
    g_Genesis = nullptr;
    delete s;
    return made;
}
