// The OUTPUT2 reader's entry: the state of one read, the walk over the data blocks with the
// table of block names and their readers, and the finishing of every output set the read made.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/util/file_util.h"
#include "interfaces/nastran/op2_internal.h"
#include "interfaces/nastran/op2_reader.h"
#include "results/output_cleanup.h"
#include "results/output_plate_axes.h"
#include "results/output_read_undo.h"
#include "results/output_store.h"
#include "results/output_bulk.h"

Op2ReaderState* g_Op2 = nullptr;

namespace {

enum Op2BlockReader : int32_t {
    OP2_READ_NODAL,    // a: multipoint, b: random kind (100: never rotated)
    OP2_READ_ELEMENT,  // a: result kind, b: random kind
    OP2_READ_NONLINEAR,
    OP2_READ_COMPOSITE,
    OP2_READ_HISTORY,
    OP2_READ_GPFORCE,
};

struct Op2BlockRow {
    const char* name;
    Op2BlockReader reader;
    int32_t a;
    int32_t b;
};

const Op2BlockRow kBlocks[] = {
    {"OUGV1", OP2_READ_NODAL, 0, 0},     {"OUGV1PAT", OP2_READ_NODAL, 0, 100},  {"OUPV1", OP2_READ_NODAL, 0, 0},
    {"OPHIG", OP2_READ_NODAL, 0, 0},     {"OUPVC1", OP2_READ_NODAL, 0, 0},      {"OQG1", OP2_READ_NODAL, 0, 0},
    {"OQP1", OP2_READ_NODAL, 0, 0},      {"OQMG1", OP2_READ_NODAL, 1, 0},       {"OQM1", OP2_READ_NODAL, 1, 0},
    {"OPG1", OP2_READ_NODAL, 0, 0},      {"OES1X", OP2_READ_ELEMENT, 4, 0},     {"OSTR1", OP2_READ_ELEMENT, 5, 0},
    {"OEF1X", OP2_READ_ELEMENT, 3, 0},   {"OESNLXR", OP2_READ_NONLINEAR, 0, 0}, {"OESNLXD", OP2_READ_NONLINEAR, 0, 0},
    {"ONRGY1", OP2_READ_ELEMENT, 0, 0},  {"OES1C", OP2_READ_COMPOSITE, 4, 0},   {"OSTR1C", OP2_READ_COMPOSITE, 5, 0},
    {"OESCP", OP2_READ_NONLINEAR, 4, 1}, {"OESTRCP", OP2_READ_NONLINEAR, 5, 1}, {"OEFIT", OP2_READ_COMPOSITE, 0, 0},
    {"HISADD", OP2_READ_HISTORY, 0, 0},  {"OGPFB1", OP2_READ_GPFORCE, 0, 0},    {"OES1", OP2_READ_ELEMENT, 4, 0},
    {"OESC1", OP2_READ_ELEMENT, 4, 0},   {"DOES1", OP2_READ_ELEMENT, 4, 0},     {"OEF1", OP2_READ_ELEMENT, 3, 0},
    {"OEFC1", OP2_READ_ELEMENT, 3, 0},   {"DOEF1", OP2_READ_ELEMENT, 3, 0},     {"OSTRC1", OP2_READ_ELEMENT, 5, 0},
    {"DOSTR1", OP2_READ_ELEMENT, 5, 0},  {"OUGPSD1", OP2_READ_NODAL, 0, 1},     {"OQGPSD1", OP2_READ_NODAL, 0, 1},
    {"OPGPSD1", OP2_READ_NODAL, 0, 1},   {"OUGRMS1", OP2_READ_NODAL, 0, 2},     {"OQGRMS1", OP2_READ_NODAL, 0, 2},
    {"OPGRMS1", OP2_READ_NODAL, 0, 2},   {"OUGNO1", OP2_READ_NODAL, 0, 3},      {"OQGNO1", OP2_READ_NODAL, 0, 3},
    {"OPGNO1", OP2_READ_NODAL, 0, 3},    {"OQMPSD1", OP2_READ_NODAL, 1, 1},     {"OQMRMS1", OP2_READ_NODAL, 1, 2},
    {"OQMNO1", OP2_READ_NODAL, 1, 3},    {"OESPSD1", OP2_READ_ELEMENT, 4, 1},   {"OESRMS1", OP2_READ_ELEMENT, 4, 2},
    {"OESNO1", OP2_READ_ELEMENT, 4, 3},  {"OEFPSD1", OP2_READ_ELEMENT, 3, 1},   {"OEFRMS1", OP2_READ_ELEMENT, 3, 2},
    {"OEFNO1", OP2_READ_ELEMENT, 3, 3},  {"OEEPSD1", OP2_READ_ELEMENT, 5, 1},   {"OEERMS1", OP2_READ_ELEMENT, 5, 2},
    {"OEENO1", OP2_READ_ELEMENT, 5, 3},
    // The names later solvers give the stress, strain and displacement tables of the same layouts.
    {"OES1X1", OP2_READ_ELEMENT, 4, 0},  {"OSTR1X", OP2_READ_ELEMENT, 5, 0},  {"OUG1", OP2_READ_NODAL, 0, 0},
    // Displacements and eigenvectors in the basic system, which is the model's global system:
    // stored as they stand, never turned.
    {"BOUGV1", OP2_READ_NODAL, 0, 100},  {"BOPHIG", OP2_READ_NODAL, 0, 100},
    {"OQGV1", OP2_READ_NODAL, 0, 0},  // constraint forces under the name of some solvers
    {"OES1A", OP2_READ_ELEMENT, 4, 0},  // element stresses of the older solvers' second table
};

// Reads one block by the table; true goes on with the next block. *known tells whether the table
// has a reader (a block of another name is passed over).
bool ReadOp2Block(const char* name, bool* known)
{
    *known = true;
    for (const Op2BlockRow& row : kBlocks) {
        if (strcmp(row.name, name) != 0) continue;
        g_Op2->randomKind = 0;
        g_Op2->blockFamily = 1 + static_cast<int32_t>(row.reader) * 100 + row.a * 10 + row.b;
        switch (row.reader) {
        case OP2_READ_NODAL: return Op2_ReadNodalBlock(row.a != 0, row.b);
        case OP2_READ_GPFORCE: return Op2_ReadGridPointForceBalance();
        case OP2_READ_ELEMENT: return ReadOutput2ElementBlock(row.a, row.b);
        case OP2_READ_HISTORY: return Op2_ReadDesignHistory();
        case OP2_READ_COMPOSITE: return Op2_ReadCompositePlyBlock(row.a, false);
        case OP2_READ_NONLINEAR: return Op2_ReadNonlinearBlock(row.a, row.b != 0);
        }
    }
    *known = false;
    return Op2_SkipBlockData(true);
}

// A block name as it may be shown: its characters when all are printable, else the bytes of its
// name record in hexadecimal ("bytes 00 4F 55 47").
std::string ShownName(const char* name)
{
    std::string shown;
    bool printable = name[0] != '\0';
    for (const char* p = name; *p != '\0'; ++p) {
        printable = printable && *p >= 0x21 && *p <= 0x7E;
        shown += *p;
    }
    if (printable) return shown;
    const Op2ReaderState* s = g_Op2;
    shown = "bytes";
    char hex[4];
    for (int32_t i = 0; i < s->nameRecordBytes; i++) {
        std::snprintf(hex, sizeof hex, " %02X", s->nameRecord[i]);
        shown += hex;
    }
    if (s->nameRecordBytes == 0) shown = "of an empty name record";
    return shown;
}

}  // namespace

void Op2_Reset()
{
    if (g_Op2 && g_Op2->file != FILE_INVALID_HANDLE) File_Close(g_Op2->file);
    delete g_Op2;
    g_Op2 = nullptr;
}

void Op2_FreeValueList()
{
    if (!g_Op2) return;
    g_Op2->valueList.clear();
    g_Op2->valueList.shrink_to_fit();
}

int32_t Op2_ReadFile(const char* path, int32_t programCode)
{
    Op2_Reset();
    const OutReadMark mark = Out_MarkRead();
    DbReadBudgetScope budget;  // the pages of the read stay in the cache within its budget
    OutBulkScope bulk;         // the values go to the pages a whole vector at a time
    g_Op2 = new Op2ReaderState;
    Op2ReaderState* s = g_Op2;
    s->recordBuffer.assign(OP2_RECORD_WORDS, 0);
    s->tableBuffer.assign(OP2_PIECE_WORDS, 0);
    // The read-ahead buffer is filled before any of it is read: it needs no clearing, and a read
    // of a small file touches only the little of it that the file fills.
    s->io.reset(new uint8_t[OP2_IO_BYTES]);
    s->programCode = programCode;
    Op2_UpdateVectorRanges(0, nullptr);
    if (path) {
        strncpy(s->fileName, path, sizeof s->fileName - 1);
    }

    int64_t size = 0;
    int32_t read = 0;
    if (path && File_Size(path, &size) >= 0) s->file = File_Open(path, false, true);
    if (s->file == FILE_INVALID_HANDLE)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path ? path : "", Txt_SystemErrorText());
    if (s->file != FILE_INVALID_HANDLE) {
        s->fileSize = size;
        Op2_ListNodeOutputCsys();
        if (Op2_DetectLayout()) {
            read = 1;
            // The meter counts kilobytes, so that files past 2 GB keep a positive total.
            Status_ShowProgress(true, (int32_t)(size / 1024 + 1));
            // A file of 8-byte words is read through its narrowed copy.
            const bool narrowed = s->layout.wordWidth != 8 || Op2_NarrowWideWords();
            if (!narrowed || !Op2_SkipFileHeader()) {
                // A file cut inside its header, or records not of whole words: nothing of it is read.
                read = 0;
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, "OUTPUT2 Results File");
            } else {
                char name[10];
                // The tables passed over, by name in the order first met, with their counts.
                std::vector<std::pair<std::string, int32_t>> skipped;
                while (Op2_ReadBlockName(name)) {
                    s->randomKind = 0;
                    Status_UpdateProgress((int32_t)(s->bytesRead / 1024));
                    bool known = true;
                    memcpy(s->blockName, name, sizeof s->blockName);
                    s->blockSerial++;
                    const bool goOn = ReadOp2Block(name, &known);
                    if (!known) {
                        const std::string shown = ShownName(name);
                        auto it = std::find_if(skipped.begin(), skipped.end(),
                                               [&shown](const auto& e) { return e.first == shown; });
                        if (it == skipped.end()) skipped.emplace_back(shown, 1);
                        else ++it->second;
                    }
                    if (!goOn) break;
                }
                if (s->bigIdValues > 0)
                    Msg_Print(MSGF_WARNING, OP2_MSG_SKIP_BIG_IDS, static_cast<long>(s->bigIdValues), static_cast<long>(ID_MAX));
                if (s->nonlinearGivenWay > 0)
                    Msg_Print(MSGF_WARNING, OP2_MSG_SKIP_NONLINEAR, static_cast<long>(s->nonlinearGivenWay));
                for (const auto& [table, count] : skipped)
                    Msg_Print(MSGF_WARNING, OP2_MSG_SKIP_TABLE, table.c_str(), static_cast<long>(count));
                if (s->endedEarly) {
                    // Cut inside a table: the read failed part-way, and the caller takes back
                    // what it made.
                    read = 0;
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, "OUTPUT2 Results File");
                } else if (s->caseLinks.empty() && s->historyFunctionBase == 0) {
                    // Not one table gave a set: the file was not read, whatever it held.
                    read = 0;
                    Msg_Print(MSGF_ERROR | MSGF_BOX, OP2_MSG_NO_OUTPUT, path);
                }
            }
            Status_ShowProgress(false, 0);
        }
        File_Close(s->file);
        s->file = FILE_INVALID_HANDLE;
    }
    s->nodeOutputCsys.clear();
    Op2_FreeValueList();
    // Every set a case of this read landed in is finished, in the order of its links; a set no
    // table gave a vector (its tables' rows all passed over) is none.
    const auto links = s->caseLinks;
    const bool functions = s->historyFunctionBase != 0;
    // The older form is NASTRAN-95's, whose plate components are in the axes of the first edge.
    const bool firstEdges = s->recordNumbers == 0;
    for (const auto& link : links)
        if (link.second > 0 && !Id_IsNone(Out_FirstVectorFrom(link.second, 1))) Out_RunCleanup(link.second, true, true, true);
    Op2_Reset();
    bulk.End();  // the values held back are written before any set is taken back
    if (read && Out_DropEmptySets(mark) > 0 && !functions) {
        bool kept = false;
        for (const auto& link : links) kept = kept || (link.second > 0 && Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, link.second));
        if (!kept) {
            read = 0;
            Msg_Print(MSGF_ERROR | MSGF_BOX, OP2_MSG_NO_OUTPUT, path);
        }
    }
    if (!read) Out_UndoRead(mark);  // a file cut inside a table leaves no set behind
    else if (firstEdges) Out_StateReadPlateAxes(mark, OSRC_COSMIC_NASTRAN, OUT_PLATE_AXES_FIRST_EDGE);
    return read;
}
