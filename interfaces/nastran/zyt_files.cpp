// The ZYT results reader's files: the deck's companions in their order, the messages file, the
// file header, case headers that find or make the output set of their case, nodal records
// (displacements, applied loads, constraint forces) rotated into global axes, and the finish of
// the sets this read made.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/analysis_codes.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/record_address.h"
#include "core/db/db.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/msg/message_ask.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_messages.h"
#include "interfaces/nastran/zyt_internal.h"
#include "interfaces/nastran/zyt_reader.h"
#include "platform/win/win_defs.h"
#include "results/output_cleanup.h"
#include "results/output_messages.h"
#include "results/output_read_undo.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    MSG_MESSAGES = 10700,           // "%s of Messages for %s"
    MSG_NO_FILES = 10487,           // "No Output Files found for model %s"
    MSG_POINT_UNSUPPORTED = 10486,  // "Output for %s Point %ld is not supported."
    MSG_UNSUPPORTED_TYPE = 10400,   // "Output for unsupported element type %ld. Unable to read this file."
    MSG_READ_FILE = 15051,          // "OK to Read %s File ?"
    STR_CHOOSE_DECK = 21109,        // "Read Output for ZYT/NASTRAN Model"
};
constexpr const char* ZYT_FILE_KIND = "ZYT/NASTRAN Results File";  // named by MSG_NOT_VALID_FILE

constexpr int32_t NODAL_RECORD_BYTES = 64;
constexpr int32_t FILE_HEADER_BYTES = 68;
constexpr int32_t TITLE_LINE_CHARS = 128;
constexpr int32_t ELEMENT_EXTRA_BYTES = 24;

ZytReaderState* g_zyt = nullptr;

void Trim(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1]))) text[--n] = '\0';
    size_t k = 0;
    while (text[k] != '\0' && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
    if (k > 0) std::memmove(text, text + k, n - k + 1);
}

// The first count characters of a field, trimmed.
void ZytFieldText(const char* field, size_t count, char* out)
{
    std::memcpy(out, field, count);
    out[count] = '\0';
    for (size_t k = 0; k < count; ++k)
        if (out[k] == '\0') out[k] = ' ';
    Trim(out);
}

struct NodalKind {
    const char* extension;
    const char* name;
    int32_t vectors[6];
    const char* titles[6];
    int32_t outputType, message;
};

const NodalKind NODAL_KINDS[3] = {
    {".dis",
     "Displacement",
     {2, 3, 4, 6, 7, 8},
     {"T1 Translation", "T2 Translation", "T3 Translation", "R1 Rotation", "R2 Rotation", "R3 Rotation"},
     1,
     10160},
    {".lod",
     "Grid Point Load",
     {42, 43, 44, 46, 47, 48},
     {"T1 Applied Force", "T2 Applied Force", "T3 Applied Force", "R1 Applied Moment", "R2 Applied Moment",
      "R3 Applied Moment"},
     3,
     10158},
    {".spc",
     "Constraint Force",
     {52, 53, 54, 56, 57, 58},
     {"T1 Constraint Force", "T2 Constraint Force", "T3 Constraint Force", "R1 Constraint Moment",
      "R2 Constraint Moment", "R3 Constraint Moment"},
     3,
     10333},
};

struct ElementKind {
    const char* extension;
    const char* name;
    bool stresses;
};
const ElementKind ELEMENT_KINDS[2] = {{".elf", "Element Force", false}, {".str", "Element Stress", true}};

bool ChooseZytDeck(char* path)
{
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.nas", STR_CHOOSE_DECK, 0, STR_DECK_FILTER,
                                  IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

bool ZytCompanion(const char* deck, const char* extension, char* out)
{
    std::snprintf(out, FILE_MAX_PATH, "%s", deck);
    return File_SetExtension(out, extension, true);
}

// The messages file: printed between its start and end lines.
void PrintMessages(const char* deck)
{
    char path[FILE_MAX_PATH];
    if (!ZytCompanion(deck, ".err", path) || !File_Exists(path, nullptr, nullptr)) return;
    if (!Txt_Open(path, 0, 0, 160)) return;
    Msg_Print(MSGF_HILITE, MSG_MESSAGES, "Start", deck);
    char line[160];
    while (true) {
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) break;
        Msg_Print(0, MSG_SYSTEM_TEXT, line);
    }
    Txt_Close();
    Msg_Print(MSGF_HILITE, MSG_MESSAGES, "End", deck);
}

bool OpenFile(const char* path)
{
    int64_t size = 0;
    if (File_Size(path, &size) < 0) return false;
    g_zyt->file = File_Open(path, false, true);
    g_zyt->left = size;
    return g_zyt->file != FILE_INVALID_HANDLE;
}

void CloseFile()
{
    if (g_zyt->file != FILE_INVALID_HANDLE) File_Close(g_zyt->file);
    g_zyt->file = FILE_INVALID_HANDLE;
    g_zyt->left = 0;
}

enum class Outcome { NEXT, STOP, NEW_DECK };

enum class Answer { READ, PASS, CANCEL };

// The question before a file: Yes reads it, No passes to the next, Cancel ends the read.
Answer AskFile(bool given, const char* name)
{
    if (given) return Answer::READ;
    const int32_t answer = Msg_Ask(MB_YESNOCANCEL, MSG_READ_FILE, name);
    if (answer < 0) return Answer::CANCEL;
    return answer == 1 ? Answer::READ : Answer::PASS;
}

// One nodal file. NEW_DECK here means the user chose another deck after a refused header.
Outcome ReadNodalFile(int32_t kind, const char* path, bool given, char* deck)
{
    if (!OpenFile(path)) return Outcome::STOP;
    const bool quiet = kind != 0 || given;
    if (!Zyt_ReadFileHeader(path, true, quiet)) {
        CloseFile();
        if (kind != 0 || given) return Outcome::STOP;
        return ChooseZytDeck(deck) ? Outcome::NEW_DECK : Outcome::STOP;
    }
    Msg_Print(MSGF_WARNING, MSG_READING);
    while (Zyt_ReadCaseHeader(true)) {
        Zyt_ReadNodalRecords(kind);
        if (!g_zyt->goOn) break;
    }
    CloseFile();
    return g_zyt->goOn ? Outcome::NEXT : Outcome::STOP;
}

Outcome ReadElementFile(const ElementKind& kind, const char* path)
{
    if (!OpenFile(path)) return Outcome::STOP;
    if (!Zyt_ReadFileHeader(path, false, true)) {
        CloseFile();
        return Outcome::STOP;
    }
    Msg_Print(MSGF_WARNING, MSG_READING);
    while (Zyt_ReadCaseHeader(false)) {
        const int32_t type = Zyt_HeaderInt(8);
        const bool read = kind.stresses ? Zyt_DispatchStresses(type) : Zyt_DispatchForces(type);
        if (!read) {
            Msg_Print(MSGF_ERROR, MSG_UNSUPPORTED_TYPE, static_cast<long>(type));
            if (Zyt_HeaderInt(40) < 4) break;
            Zyt_SkipEntries();
            continue;
        }
        if (!g_zyt->goOn) break;
    }
    CloseFile();
    return g_zyt->goOn ? Outcome::NEXT : Outcome::STOP;
}

// Step 3 over one deck: STOP ends the read, NEW_DECK restarts with the deck now in deck, NEXT
// means every companion was taken; found tells whether any results file existed.
Outcome ReadCompanions(bool given, char* deck, bool* found)
{
    *found = false;
    PrintMessages(deck);
    char path[FILE_MAX_PATH];
    for (int32_t kind = 0; kind < 3; ++kind) {
        if (!ZytCompanion(deck, NODAL_KINDS[kind].extension, path) || !File_Exists(path, nullptr, nullptr)) continue;
        *found = true;
        const Answer ask = AskFile(given, NODAL_KINDS[kind].name);
        if (ask == Answer::CANCEL) return Outcome::STOP;
        if (ask == Answer::PASS) continue;
        const Outcome read = ReadNodalFile(kind, path, given, deck);
        if (read != Outcome::NEXT) return read;
    }
    for (const ElementKind& kind : ELEMENT_KINDS) {
        if (!ZytCompanion(deck, kind.extension, path) || !File_Exists(path, nullptr, nullptr)) continue;
        *found = true;
        const Answer ask = AskFile(given, kind.name);
        if (ask == Answer::CANCEL) return Outcome::STOP;
        if (ask == Answer::PASS) continue;
        if (ReadElementFile(kind, path) == Outcome::STOP) return Outcome::STOP;
    }
    return Outcome::NEXT;
}

}  // namespace

ZytReaderState* Zyt_State() { return g_zyt; }

bool Zyt_ReadBytes(void* out, int64_t n)
{
    if (n < 0 || n > g_zyt->left) return false;
    if (n == 0) return true;
    if (File_Read(g_zyt->file, out, static_cast<size_t>(n)) != n) {
        g_zyt->left = 0;  // an unreadable file has nothing more to give
        return false;
    }
    g_zyt->left -= n;
    return true;
}

bool Zyt_Skip(int64_t n)
{
    if (n > g_zyt->left || File_Seek(g_zyt->file, n, 1) < 0) return false;
    g_zyt->left -= n;
    return true;
}

int32_t Zyt_HeaderInt(int32_t offset)
{
    int32_t v;
    std::memcpy(&v, g_zyt->header + offset, 4);
    return v;
}

// The title field of a file header as the solver writes it: printable characters and blanks,
// at most padded with zero bytes after them. An empty, zero-filled, text or random file fails it.
bool ZytTitleIsText(const uint8_t* title)
{
    if (title[0] == 0) return false;
    bool padding = false;
    for (int32_t i = 0; i < 43; ++i) {
        const uint8_t c = title[i];
        if (c == 0) padding = true;
        else if (padding || c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

bool Zyt_ReadFileHeader(const char* path, bool withNodeCount, bool quiet)
{
    uint8_t head[FILE_HEADER_BYTES];
    const auto refuse = [path]() {
        g_zyt->refused = true;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, ZYT_FILE_KIND);
        return false;
    };
    if (!Zyt_ReadBytes(head, sizeof head) || !ZytTitleIsText(head)) return refuse();
    char title[48];
    ZytFieldText(reinterpret_cast<const char*>(head), 43, title);
    int32_t dates[6];
    std::memcpy(dates, head + 44, sizeof dates);
    Msg_PrintId(MSGF_HILITE | MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, title);
    Msg_PrintText(MSGF_HILITE | MSGF_NEWLINE, 0, "ZYT/NASTRAN Version Date : %ld-%ld-%ld", static_cast<long>(dates[0]),
                  static_cast<long>(dates[1]), static_cast<long>(dates[2]));
    Msg_PrintText(MSGF_HILITE | MSGF_NEWLINE, 0, "File Written on : %ld-%ld-%ld", static_cast<long>(dates[3]),
                  static_cast<long>(dates[4]), static_cast<long>(dates[5]));
    if (withNodeCount) {
        int32_t nodes = 0;
        if (!Zyt_ReadBytes(&nodes, 4) || nodes < 0) return refuse();
        Msg_PrintText(MSGF_HILITE | MSGF_NEWLINE, 0, "Number of Nodes : %ld", static_cast<long>(nodes));
    }
    if (quiet) return true;
    return Msg_Ask(MB_YESNO, MSG_BEGIN_READING, path) == 1;
}

bool Zyt_ReadCaseHeader(bool nodalFile)
{
    ZytReaderState* s = g_zyt;
    char lines[3][TITLE_LINE_CHARS];
    if (!Zyt_ReadBytes(s->header, ZYT_CASE_HEADER_BYTES) || !Zyt_ReadBytes(lines, sizeof lines)) return false;
    if (!nodalFile && !Zyt_Skip(ELEMENT_EXTRA_BYTES)) return false;
    const int32_t kind = Zyt_HeaderInt(0) / 10;
    if (kind == 2) {
        s->caseNumber = Zyt_HeaderInt(16);
    } else {
        char label[32];
        std::memcpy(label, lines[2] + TITLE_LINE_CHARS - 24, 24);
        label[24] = '\0';
        for (char& c : label)
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '\0') c = ' ';
        label[24] = '\0';
        int32_t number = 0;
        Fld_ParseInt(label, 0, &number);
        s->caseNumber = number;
    }
    const auto known = s->cases.find(s->caseNumber);
    if (known != s->cases.end()) {
        s->setId = known->second;
        return true;
    }
    double value = 0.0;
    if (nodalFile && kind != 1) {
        uint8_t record[NODAL_RECORD_BYTES];
        if (Zyt_ReadBytes(record, sizeof record)) {
            std::memcpy(&value, record, 8);
            Zyt_Skip(-NODAL_RECORD_BYTES);
        }
    }
    char title[64];
    int32_t type = ATYPE_NONE;
    const long n = s->caseNumber;
    const char* v = Txt_FormatRealFirst(value, 10, 7, true);
    switch (kind) {
    case 1: type = ATYPE_STATIC, std::snprintf(title, sizeof title, "ZYT/NASTRAN Case %ld", n); break;
    case 2: type = ATYPE_MODES, std::snprintf(title, sizeof title, "Mode %ld %s Hz", n, v); break;
    case 5: type = ATYPE_FREQUENCY, std::snprintf(title, sizeof title, "Case %ld %s Hz", n, v); break;
    case 6: type = ATYPE_TRANSIENT, std::snprintf(title, sizeof title, "Case %ld Time %s", n, v); break;
    default: std::snprintf(title, sizeof title, "ZYT/NASTRAN Case %ld", n); break;
    }
    const int32_t set = Out_CreateSet(type, OSRC_ZYT_NASTRAN, value, title);
    if (set <= 0) return false;
    s->setId = set;
    s->createdSets.push_back(set);
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), static_cast<long>(set));

    // The notes: title, subtitle and the label line without its case label, as far as they fit.
    char text[3][TITLE_LINE_CHARS + 1];
    ZytFieldText(lines[0], 127, text[0]);
    ZytFieldText(lines[1], 127, text[1]);
    ZytFieldText(lines[2], 103, text[2]);
    std::string notes = text[0];
    for (int32_t k = 1; k < 3; ++k) {
        if (notes.size() + std::strlen(text[k]) + 2 >= 256) continue;
        if (!notes.empty()) notes += "\r\n";
        notes += text[k];
    }
    OutputSetRecord record{};
    if (Out_ReadSet(set, &record)) {
        std::snprintf(record.notes, sizeof record.notes, "%s", notes.c_str());
        int32_t id = set;
        if (!Db_Write(id, &record)) {
            s->goOn = false;
            return false;
        }
    }
    s->cases[s->caseNumber] = set;
    return true;
}

void Zyt_ReadNodalRecords(int32_t kind)
{
    ZytReaderState* s = g_zyt;
    const NodalKind& k = NODAL_KINDS[kind];
    int32_t slots[6];
    for (int32_t i = 0; i < 6; ++i)
        slots[i] = Out_FindOrCreateVector(s->setId, k.vectors[i], k.outputType, k.titles[i]);
    Msg_Print(MSGF_WARNING, k.message, static_cast<long>(s->caseNumber));
    static const char* const POINT_KINDS[4] = {"Scalar", "Extra", "Modal", "Unknown"};
    uint8_t record[NODAL_RECORD_BYTES];
    while (Zyt_ReadBytes(record, sizeof record)) {
        int32_t point = 0, pointType = 0;
        std::memcpy(&point, record + 8, 4);
        std::memcpy(&pointType, record + 12, 4);
        if (point == 0) return;
        if (pointType != 1) {
            const int32_t which = pointType >= 2 && pointType <= 4 ? pointType - 2 : 3;
            Msg_Print(MSGF_ERROR, MSG_POINT_UNSUPPORTED, POINT_KINDS[which], static_cast<long>(point));
            continue;
        }
        double values[6];
        std::memcpy(values, record + 16, sizeof values);
        NodeRecord node{};
        int32_t id = point;
        if (Db_Read(id, &node) && node.outCsys > 0) {
            Csys_NodeVectorToGlobal(node.outCsys, point, values);
            Csys_NodeVectorToGlobal(node.outCsys, point, values + 3);
        }
        if (!Out_PutEntityValues(6, point, slots, values)) {
            s->goOn = false;
            return;
        }
    }
}

void Zyt_SkipEntries()
{
    const int32_t length = Zyt_HeaderInt(40);
    int32_t word = 0;
    // a skip that would leave the file ends the case
    while (length >= 4 && Zyt_ReadBytes(&word, 4) && word / 10 != 0)
        if (!Zyt_Skip(length - 4)) return;
}

bool Nas_ReadZytResults(uint8_t* given, const char* path)
{
    if (given == nullptr || g_zyt != nullptr) return false;
    const OutReadMark mark = Out_MarkRead();
    ZytReaderState state{};
    state.goOn = true;
    state.askSolid = state.askPlate = true;
    state.file = FILE_INVALID_HANDLE;
    g_zyt = &state;
    const bool unattended = *given != 0;
    char deck[FILE_MAX_PATH] = {};
    bool haveDeck = false;
    if (unattended && path != nullptr) {
        std::snprintf(deck, sizeof deck, "%s", path);
        haveDeck = true;
    } else if (!unattended) {
        haveDeck = ChooseZytDeck(deck);
    }
    bool found = false;
    while (haveDeck) {
        found = false;
        const Outcome outcome = ReadCompanions(unattended, deck, &found);
        if (outcome == Outcome::NEW_DECK) continue;
        if (outcome == Outcome::STOP || found) break;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_FILES, deck);
        haveDeck = !unattended && ChooseZytDeck(deck);
    }
    const bool read = !state.refused && state.goOn && (found || !unattended);
    CloseFile();
    // only the sets this read made are finished
    for (int32_t set : state.createdSets)
        if (!Out_RunCleanup(set, true, true, true)) break;
    *given = 0;
    g_zyt = nullptr;
    if (!read) Out_UndoRead(mark);  // a refused companion takes back what the others gave
    return read;
}
