// The Vandor command-file reader's entry: the choice of the file, the two passes over it, logical
// lines with "&" continuations, the command tables of the passes, ACTSET, and the steps after the
// last pass (materials, rigid elements, the counts, the database update).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "core/util/text_cut.h"
#include "editing/delete/del_delete.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/vandor/vandor_reader.h"
#include "interfaces/vandor/vandor_writer.h"
#include "interfaces/vandor/vnd_read_internal.h"

namespace {

struct VndReadModule {
    VndModelReaderState* state = nullptr;
};
VndReadModule g_vndRead;

char g_vndEmpty[1] = "";

struct VndCommandRow {
    const char* word;
    void (*run)(int32_t);
    int32_t arg;
};

// The fields of a command that hold words (labels, names) rather than numbers, one bit a field.
constexpr uint64_t VndBit(int32_t f) { return uint64_t{1} << f; }
constexpr uint64_t VND_EQUATION_LABELS = [] {
    uint64_t m = 0;
    for (int32_t f = 5; f < 64; f += 3) m |= uint64_t{1} << f;
    return m;
}();
struct VndWordFields {
    const char* word;
    uint64_t words;
    int32_t lastRead;  // fields after it are not read: not judged
};
constexpr int32_t VND_ALL = 63;
constexpr int32_t VND_NODE_FIELDS = 11;  // ND, the ID, x, y, z and the six switches
constexpr int32_t VND_REACTION_FIELDS = 3;  // RFND, the node and the label
const VndWordFields VND_WORD_FIELDS[] = {
    {"ND", 0, 4},
    {"EGROUP", VndBit(2), 5},
    {"EL", VndBit(2) | VndBit(3), VND_ALL},
    {"CPDOF", VndBit(2), VND_ALL},
    {"ACTSET", VndBit(1), 2},
    {"MPROP", VndBit(2), 9},
    {"CURDEF", VndBit(1) | VndBit(3), VND_ALL},
    {"FND", VndBit(2) | VndBit(6) | VndBit(7) | VndBit(8) | VndBit(9) | VndBit(10), 10},
    {"DND", VndBit(2) | VndBit(6) | VndBit(7) | VndBit(8) | VndBit(9) | VndBit(10), 10},
    {"CPEQN", VND_EQUATION_LABELS, VND_ALL},
    {"PEL", 0, 6},
    {"PBEL", VndBit(2), 8},
    {"NTND", 0, 4},
    {"QND", 0, 4},
    {"QEL", 0, 4},
    {"HXEL", 0, 7},
    {"CEL", 0, 7},
    {"REL", 0, 7},
    {"CGLOC", 0, 3},
    {"ACEL", 0, 3},
    {"DCGOMEGA", 0, 3},
    {"CGOMEGA", 0, 3},
    {"TUNIF", 0, 3},
    {"INITIAL", VndBit(1), 5},
    {"RCONST", 0, VND_ALL},
    {"CSMATRIX", 0, 14},
    {"TREF", 0, 1},
};

// True when a command the reader takes values from holds, where its layout has a number, a field
// that is none (a letter for a digit, a control byte, a NUL's stand-in): the line is skipped whole,
// never read with that value as 0. Commands whose layout is not listed are not judged here.
bool VndHoldsNoNumber(const char* command)
{
    // A control byte (a NUL's stand-in among them) is no text of any command: where one took the
    // place of a line end, the next command hides in this line's fields.
    for (int32_t i = 0; i < Vnd_FieldCount(); ++i)
        for (const char* p = Vnd_Field(i); *p != '\0'; ++p)
            if (static_cast<unsigned char>(*p) < 0x20 && *p != '\t') return true;
    const VndWordFields* row = nullptr;
    for (const VndWordFields& r : VND_WORD_FIELDS)
        if (Vnd_IsCommand(command, r.word)) row = &r;
    // A reaction request names a node and a label: more fields are the next command joined to it.
    if (Vnd_IsCommand(command, "RFND") && Vnd_FieldCount() > VND_REACTION_FIELDS) return true;
    if (row == nullptr) return false;
    // A node line holds its ID, three coordinates and six switches: a field more is a number split
    // by a blank ("1 0." for "10."), which would move every later value a place.
    if (Vnd_IsCommand(command, "ND") && Vnd_FieldCount() > VND_NODE_FIELDS) return true;
    for (int32_t i = 1; i < Vnd_FieldCount() && i <= row->lastRead; ++i) {
        if ((row->words & VndBit(i)) != 0 || Vnd_FieldEmpty(i)) continue;
        double v = 0.0;
        if (!Fld_ParseReal(Vnd_Field(i), 0.0, &v) || !std::isfinite(v)) return true;
    }
    return false;
}

void VndPassOver(int32_t) {}
void VndRunReals(int32_t) { Vnd_ReadRealConstants(); }
void VndRunCsys(int32_t) { Vnd_ReadCsysMatrix(); }
void VndRunTref(int32_t) { Vnd_State()->referenceTemperature = Vnd_FieldReal(1, 0.0); }

const VndCommandRow VND_PASS0[] = {
    {"RCONST", VndRunReals, 0},
    {"CSMATRIX", VndRunCsys, 0},
    {"TREF", VndRunTref, 0},
};

void VndRunNode(int32_t) { Vnd_ReadNode(); }
void VndRunGroup(int32_t) { Vnd_ReadElementGroup(); }
void VndRunElement(int32_t) { Vnd_ReadElement(); }
void VndRunCoupled(int32_t) { Vnd_ReadCoupledDof(); }
void VndRunActiveSet(int32_t) { Vnd_ReadActiveSet(); }
void VndRunMaterial(int32_t) { Vnd_ReadMaterialProperty(); }
void VndRunCurve(int32_t) { Vnd_GetCurveFunction(0, 0); }
void VndRunForce(int32_t) { Vnd_ReadNodalForce(); }
void VndRunEquation(int32_t) { Vnd_ReadConstraintEquation(); }
void VndRunDisplacement(int32_t) { Vnd_ReadNodalDisplacement(); }
void VndRunPressure(int32_t) { Vnd_ReadPressure(); }
void VndRunBeamLoad(int32_t) { Vnd_ReadBeamLoad(); }
void VndRunTemperature(int32_t) { Vnd_ReadNodalTemperature(); }
void VndRunHeatGen(int32_t kind) { Vnd_ReadHeatGeneration(kind); }
void VndRunElementHeat(int32_t kind) { Vnd_ReadElementHeatLoad(kind); }
void VndRunBody(int32_t which) { Vnd_ReadBodyLoad(which); }
void VndRunInitial(int32_t) { Vnd_ReadInitialTemperature(); }

const VndCommandRow VND_PASS1[] = {
    {"ND", VndRunNode, 0},           {"EGROUP", VndRunGroup, 0},      {"EL", VndRunElement, 0},
    {"CPDOF", VndRunCoupled, 0},     {"ACTSET", VndRunActiveSet, 0},  {"MPROP", VndRunMaterial, 0},
    {"CURDEF", VndRunCurve, 0},      {"FND", VndRunForce, 0},         {"CPEQN", VndRunEquation, 0},
    {"DND", VndRunDisplacement, 0},  {"PEL", VndRunPressure, 0},      {"PBEL", VndRunBeamLoad, 0},
    {"NTND", VndRunTemperature, 0},  {"QND", VndRunHeatGen, 11},      {"QEL", VndRunHeatGen, 47},
    {"HXEL", VndRunElementHeat, 44}, {"CEL", VndRunElementHeat, 45},  {"REL", VndRunElementHeat, 46},
    {"CGLOC", VndRunBody, 0},        {"ACEL", VndRunBody, 1},         {"DCGOMEGA", VndRunBody, 2},
    {"CGOMEGA", VndRunBody, 3},      {"TUNIF", VndRunBody, 4},        {"INITIAL", VndRunInitial, 0},
    {"RCONST", VndPassOver, 0},      {"CSMATRIX", VndPassOver, 0},    {"TREF", VndPassOver, 0},
    {"RFND", VndPassOver, 0},        {"STRESS", VndPassOver, 0},      {"DATA_CHECK", VndPassOver, 0},
    {"A_STATIC", VndPassOver, 0},    {"A_STRESS", VndPassOver, 0},    {"R_STATIC", VndPassOver, 0},
    {"A_FREQUENCY", VndPassOver, 0}, {"R_FREQUENCY", VndPassOver, 0}, {"A_BUCKLING", VndPassOver, 0},
    {"R_BUCKLING", VndPassOver, 0},  {"TIMES", VndPassOver, 0},       {"TOFFSET", VndPassOver, 0},
    {"SB_CONST", VndPassOver, 0},    {"HT_SOLN", VndPassOver, 0},     {"HT_OUTPUT", VndPassOver, 0},
    {"A_THERMAL", VndPassOver, 0},   {"R_THERMAL", VndPassOver, 0},   {"C*", VndPassOver, 0},
};

const VndCommandRow* VndFindRow(int32_t pass, const char* word)
{
    if (pass == 0) {
        for (const VndCommandRow& r : VND_PASS0)
            if (Vnd_IsCommand(word, r.word)) return &r;
        return nullptr;
    }
    for (const VndCommandRow& r : VND_PASS1)
        if (Vnd_IsCommand(word, r.word)) return &r;
    return nullptr;
}

bool VndChooseFile(char* path)
{
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.gfm", STR_READ_MODEL_FROM, VND_STR_VANDOR,
                                  VND_STR_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

// A command that makes or adds values, given again with the same values under the same load
// case (a file followed by a copy of itself, a block given twice): read once, so that no load is
// summed with itself, and counted. ACTSET, which only chooses, may stand anywhere as often as needed.
bool VndGivenAgain(const VndCommandRow& row)
{
    VndModelReaderState* s = g_vndRead.state;
    if (row.run == VndPassOver || row.run == VndRunActiveSet) return false;
    std::string key = std::to_string(s->activeLoadCase);
    for (int32_t i = 0; i < Vnd_FieldCount(); ++i) key.append(",").append(Vnd_Field(i));
    return !s->givenLines.insert(std::move(key)).second;
}

// One logical line; false when the file has no line left.
bool VndNextLine(VndModelReaderState* s)
{
    if (Txt_AtEnd()) return false;
    Vnd_ReadCommandLine(s->line);
    return Vnd_FieldCount() > 0 || s->line[0] != '\0';
}

// Whether the file opens with the comment block this program's writer puts first (a line of
// stars, then "Written by"): such a file ends with its run (an R_ command), or, written without
// one, with the writer's closing comment, so one that ends before both is cut (cut between two
// commands, it would read as a whole file of fewer). Comment lines after that end say nothing of it.
// Files of other programs are read as they end.
bool VndCheckWriterEnd(const char* path)
{
    if (!TxtCut_OpensWithWriterBlock(path, "C*")) return true;
    TxtFileEnd end;
    if (!TxtCut_ReadEndPastComments(path, "C*", VND_NO_RUN_END, &end)) return true;
    bool closed = std::strcmp(end.last, VND_NO_RUN_END) == 0;
    for (const char* run : {"R_STATIC", "R_FREQUENCY", "R_BUCKLING", "R_THERMAL"})
        closed = closed || TxtCut_StartsWithWord(end.last, run);
    const int64_t held = TxtCut_LinesBefore(path, INT64_MAX);
    if (!closed) {
        TxtCut_Refuse(path, held,
                      "it opens with the writer's comment block and ends before its run command or the comment that "
                      "ends a file of no run");
        return false;
    }
    // The block gives the count of the file's lines ("C*   Lines      : 412"; none or "-" in files
    // written before it, or onto a FIFO): a file of fewer lost a whole line inside it, which its
    // commands cannot tell. Lines added (a comment by hand) are no loss.
    return TxtCut_CheckStatedLines(path, VND_LINES_TEXT, "C*", 12);
}

// One pass over the file; false when it cannot be opened.
bool VndReadPass(const char* path, int32_t pass)
{
    VndModelReaderState* s = g_vndRead.state;
    Txt_SetProgressPart(pass + 1, 2);
    if (!Txt_Open(path, TXT_SKIP_EMPTY | TXT_TRIM | TXT_UPPERCASE | TXT_MULTI_PART, 0, VND_LINE_CHARS)) return false;
    // A file cut inside a line, or one of this program's files cut before its last line, is refused unread.
    if (pass == 0 && (!TxtCut_CheckWhole(path) || !VndCheckWriterEnd(path))) {
        Txt_Close();
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return false;
    }
    if (pass == 0) Msg_Print(MSGF_WARNING, MSG_READING);  // once per file; the progress bar shows the passes
    s->pass = pass;
    while (VndNextLine(s)) {
        if (Vnd_FieldCount() > 0) {
            const VndCommandRow* row = VndFindRow(pass, Vnd_Field(0));
            if (row != nullptr && VndHoldsNoNumber(Vnd_Field(0))) {
                if (pass == 1) ++s->noNumberLines;  // both passes skip it; the second counts it
            } else if (row != nullptr && pass == 1 && VndGivenAgain(*row)) {
                ++s->repeatedLines;
            } else if (row != nullptr) {
                row->run(row->arg);
            } else if (pass == 1) {
                Vnd_SkipLine(true);
            }
            if (s->badNumber && pass == 1) {
                char cut[VND_REPORT_CHARS + 1];
                Txt_CopyBounded(cut, s->line, sizeof cut);
                Msg_Print(MSGF_ERROR, VND_MSG_BAD_NUMBER, cut);
            }
        } else if (pass == 1) {
            Vnd_SkipLine(true);  // more than 35 fields, or a field too long to keep
        }
        s->badNumber = false;
        if (!s->ok) {
            char cut[VND_REPORT_CHARS + 1];
            Txt_CopyBounded(cut, s->line, sizeof cut);
            Msg_Print(MSGF_ERROR, MSG_ABORTING, cut);
            break;
        }
    }
    Txt_Close();
    return true;
}

// The records of a type in two sets are the same, ID for ID and byte for byte.
bool VndSameRecords(int32_t type, int32_t a, int32_t b)
{
    const int32_t size = Db_RecordSize(type);
    if (size <= 0) return false;
    std::vector<uint8_t> ra(static_cast<size_t>(size)), rb(static_cast<size_t>(size));
    int32_t ia = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, a, ID_MIN, 1);
    int32_t ib = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, b, ID_MIN, 1);
    while (Id_IsValid(ia) || Id_IsValid(ib)) {
        if (ia != ib) return false;
        int32_t ka = ia, kb = ib;
        if (!Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, a, &ka, ra.data(), size) ||
            !Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, b, &kb, rb.data(), size) || ra != rb)
            return false;
        ia = Db_NextId(0, type, DB_SEEK_NEXT, a, ia, 1);
        ib = Db_NextId(0, type, DB_SEEK_NEXT, b, ib, 1);
    }
    return true;
}

// A set this reading made that equals, record for record, a set the model held before (the same
// file read again) is taken out again, and the set it repeats becomes the active one: a second
// import of a file does not give its load cases and constraints twice.
int32_t VndDropRepeatedSets(int32_t setType, const std::set<int32_t>& before, std::initializer_list<int32_t> contents)
{
    int32_t dropped = 0;
    std::set<int32_t> matched;
    for (int32_t made : Db_Ids(setType)) {
        if (before.count(made) != 0) continue;
        for (int32_t old : before) {
            if (matched.count(old) != 0) continue;
            const int32_t size = Db_RecordSize(setType);
            std::vector<uint8_t> ra(static_cast<size_t>(size)), rb(static_cast<size_t>(size));
            int32_t ka = made, kb = old;
            bool same = size > 0 &&
                        Db_AccessRecord(DB_OP_READ, setType, DB_SEEK_NONE, SET_MAIN, &ka, ra.data(), size) &&
                        Db_AccessRecord(DB_OP_READ, setType, DB_SEEK_NONE, SET_MAIN, &kb, rb.data(), size) && ra == rb;
            for (int32_t type : contents) same = same && VndSameRecords(type, made, old);
            if (!same) continue;
            if (Del_DeleteSelected(setType, 0, 0, made, false, false) != 1) break;
            matched.insert(old);
            if (Db_Header()->activeId[setType] == made) Db_Header()->activeId[setType] = old;
            ++dropped;
            break;
        }
    }
    return dropped;
}

void VndEndSteps(VndModelReaderState* s)
{
    Vnd_CompleteMaterials();
    Vnd_BuildRigidElements();
    if (s->ok) {
        s->nLoadSets -= VndDropRepeatedSets(DBT_LOAD_SET, s->loadSetsBefore,
                                            {DBT_LOAD, DBT_GEOM_LOAD, DBT_NODAL_TEMP, DBT_ELEM_TEMP});
        s->nConstraintSets -= VndDropRepeatedSets(DBT_CONSTRAINT_SET, s->constraintSetsBefore,
                                                  {DBT_CONSTRAINT, DBT_GEOM_CONSTRAINT, DBT_CONSTRAINT_EQ});
    }
    if (s->enforcedDisplacement && s->nLoadSets > 1) Msg_Print(MSGF_ERROR, VND_MSG_DISPLACEMENT_CASES);
    for (const auto& [count, type] : {std::pair<int32_t, int32_t>{s->nodesAgain, DBT_NODE},
                                       std::pair<int32_t, int32_t>{s->elementsAgain, DBT_ELEMENT}})
        if (count > 0) {
            char text[160];
            std::snprintf(text, sizeof text, "%ld %s(s) given more than once in the file: each keeps its last line.",
                          static_cast<long>(count), Shell_EntityTypeName(type));
            Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
        }
    if (s->repeatedLines > 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%ld Command(s) given again in the file with the same values: each read once.",
                      static_cast<long>(s->repeatedLines));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (s->caselessLoads > 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%ld Load Line(s) Before the First ACTSET LC: read into a Load Set of Their Own.",
                      static_cast<long>(s->caselessLoads));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (s->noNumberLines > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "%ld Line(s) Skipped: a Field Holds Something Other than a Number.",
                      static_cast<long>(s->noNumberLines));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    IfaceRead_Finish(
        {s->nCsys, s->nNodes, s->nProperties, s->nMaterials, s->nElements, s->nLoadSets, s->nConstraintSets},
        s->elementCheckFailed != 0);
}

}  // namespace

VndModelReaderState* Vnd_State() { return g_vndRead.state; }

int32_t Vnd_FieldCount() { return Fld_Table()->count; }

const char* Vnd_Field(int32_t i)
{
    const FieldTable* t = Fld_Table();
    if (i < 0 || i >= t->count || i >= FLD_MAX_FIELDS) {
        g_vndEmpty[0] = '\0';
        return g_vndEmpty;
    }
    return t->field[i];
}

bool Vnd_FieldEmpty(int32_t i)
{
    const char* f = Vnd_Field(i);
    while (*f == ' ') ++f;
    return *f == '\0';
}

int32_t Vnd_FieldInt(int32_t i, int32_t defaultValue)
{
    char text[FLD_FIELD_CHARS];
    Txt_CopyBounded(text, Vnd_Field(i), sizeof text);
    int32_t v = 0;
    if (!Fld_ParseInt(text, defaultValue, &v)) {
        if (g_vndRead.state != nullptr) g_vndRead.state->badNumber = true;
        return 0;
    }
    return v;
}

double Vnd_FieldReal(int32_t i, double defaultValue)
{
    double v = 0.0;
    if (!Fld_ParseReal(Vnd_Field(i), defaultValue, &v) || !std::isfinite(v)) {
        if (g_vndRead.state != nullptr) g_vndRead.state->badNumber = true;
        return 0.0;
    }
    return v;
}

void Vnd_ReadCommandLine(char* line)
{
    FieldTable* t = Fld_Table();
    t->continued = false;
    t->count = 0;
    std::memset(t->field, 0, sizeof t->field);
    bool first = true, refused = false;
    int32_t total = 0;
    for (;;) {
        line[0] = '\0';
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) {
            line[0] = '\0';
            break;
        }
        line[VND_LINE_CHARS - 1] = '\0';
        size_t n = std::strlen(line);
        const bool continues = n > 0 && line[n - 1] == '&';
        char text[VND_LINE_CHARS];
        std::memcpy(text, line, n + 1);
        if (continues) {
            // The separator before the "&" joins this line's last field to the next line's first;
            // it does not stand for an empty field of its own.
            text[--n] = '\0';
            while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = '\0';
            if (n > 0 && text[n - 1] == ',') text[--n] = '\0';
        }
        const int32_t here = Fld_CountFields(text);
        total += here;
        if (total > FLD_MAX_FIELDS) refused = true;
        if (!refused) {
            t->continued = !first;
            const int32_t before = first ? 0 : t->count;
            const int32_t got = Fld_SplitFields(text);
            if (here > 0 && got < before + here) refused = true;  // a field of 80 characters or more
        }
        first = false;
        if (!continues || Txt_AtEnd()) break;
    }
    t->continued = false;
    if (refused) {
        t->count = 0;
        std::memset(t->field, 0, sizeof t->field);
    }
}

bool Vnd_IsCommand(const char* field, const char* word)
{
    return field != nullptr && word != nullptr && std::strcmp(field, word) == 0;
}

void Vnd_SkipLine(bool report)
{
    const VndModelReaderState* s = Vnd_State();
    if (!report || s == nullptr || s->line[0] == '\0') return;
    char cut[VND_REPORT_CHARS + 1];
    Txt_CopyBounded(cut, s->line, sizeof cut);
    // A command of the solution's or the screen's (no model values) is a note; every other line
    // passed over carries values of the model and is a named loss.
    static const char* const noValues[] = {"RENUMBER", "PRINT_OPS", "DATA_CHECK", "VIEW", "SCALE", "CLS",
                                           "STATUS", "PLOT", "EPLOT", "NPLOT", "LIST", "FILE", "TITLE"};
    bool note = false;
    for (const char* word : noValues) {
        const size_t n = std::strlen(word);
        note = note || (std::strncmp(cut, word, n) == 0 && (cut[n] == '\0' || cut[n] == ',' || cut[n] == ' '));
    }
    Msg_Print(note ? MSGF_WARNING : MSGF_LOSS, MSG_SKIPPING, cut);
}

void Vnd_ReadActiveSet()
{
    VndModelReaderState* s = Vnd_State();
    const char* word = Vnd_Field(1);
    if (Vnd_IsCommand(word, "ECS")) {
        Vnd_SetElementCsys();
        return;
    }
    if (Vnd_IsCommand(word, "EG")) {
        s->activeGroup = Vnd_FieldInt(2, s->activeGroup);
        s->groupChanged = 1;
    } else if (Vnd_IsCommand(word, "MP")) {
        s->activeMaterial = Vnd_FieldInt(2, s->activeMaterial);
        s->materialChanged = 1;
    } else if (Vnd_IsCommand(word, "RC")) {
        s->activeRc = Vnd_FieldInt(2, s->activeRc);
        s->rcChanged = 1;
    } else if (Vnd_IsCommand(word, "CS")) {
        s->activeCsys = Vnd_FieldInt(2, s->activeCsys);
    } else if (Vnd_IsCommand(word, "TC")) {
        s->activeTimeCurve = Vnd_FieldInt(2, s->activeTimeCurve);
        if (s->activeTimeCurve != 0) Vnd_GetCurveFunction(s->activeTimeCurve, 1);
    } else if (Vnd_IsCommand(word, "TP")) {
        s->activeTempCurve = Vnd_FieldInt(2, s->activeTempCurve);
        if (s->activeTempCurve != 0) Vnd_GetCurveFunction(s->activeTempCurve, 2);
    } else if (Vnd_IsCommand(word, "LC")) {
        const int32_t previous = s->activeLoadCase;
        s->activeLoadCase = Vnd_FieldInt(2, s->activeLoadCase);
        if (s->activeLoadCase != previous) s->loadSetNeeded = 1;
        // Loads before the first load case belong to none the file names: where that case is
        // another, they stay in a load set of their own (an ACTSET line moved past them).
        if (!s->loadCaseGiven && s->activeLoadCase != previous) s->caselessLoads = s->loadsBeforeCase;
        s->loadCaseGiven = 1;
    } else {
        Vnd_SkipLine(true);
    }
}

void Vnd_SetElementCsys()
{
    VndModelReaderState* s = Vnd_State();
    s->activeEcs = Vnd_FieldInt(2, 0);
    s->ecsChanged = 1;
    if (s->activeEcs >= 3) {
        CsysRecord c;
        if (!Db_Read(s->activeEcs, &c)) {
            Vnd_SkipLine(true);
            return;
        }
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], s->ecsMatrix);
        return;
    }
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) s->ecsMatrix[i][j] = s->activeEcs >= 0 && i == j ? 1.0 : 0.0;
}

bool Vnd_ClipRange(int32_t type, int32_t* from, int32_t* to, int32_t step)
{
    const int32_t low = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    const int32_t high = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    if (Id_IsNone(low) || Id_IsNone(high) || !Txt_ClipIdRange(from, to, step, low, high)) {
        Vnd_SkipLine(true);
        return false;
    }
    return true;
}

int32_t Vnd_NextInWalk(int32_t type, int32_t from, int32_t id, int32_t to, int32_t step)
{
    int64_t next = static_cast<int64_t>(id) + step;
    while (next <= to) {
        const int32_t found = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, static_cast<int32_t>(next), 1);
        if (Id_IsNone(found) || found > to) return ID_NONE_UP;
        const int64_t off = (static_cast<int64_t>(found) - from) % step;
        if (off == 0) return found;
        next = static_cast<int64_t>(found) + (step - off);
    }
    return ID_NONE_UP;
}

int32_t Vnd_CommandKind(int32_t pass, const char* word)
{
    const VndCommandRow* row = VndFindRow(pass, word);
    if (row == nullptr) return VND_CMD_UNKNOWN;
    return row->run == VndPassOver ? VND_CMD_PASS_OVER : VND_CMD_READ;
}

int32_t Vnd_ReadModel(const char* givenPath)
{
    if (g_vndRead.state != nullptr) return 0;  // no read inside a read
    char path[FILE_MAX_PATH];
    if (givenPath == nullptr || givenPath[0] == '\0') {
        if (!VndChooseFile(path)) return 0;
    } else {
        if (std::strlen(givenPath) >= sizeof path) return 0;
        Txt_CopyBounded(path, givenPath, sizeof path);
    }
    VndModelReaderState* state = new VndModelReaderState{};
    VndModelReaderState& s = *state;
    s.ok = 1;
    s.loadSetNeeded = s.constraintSetNeeded = s.planeStressPending = 1;
    s.activeEcs = -1;
    s.materialChanged = s.rcChanged = s.groupChanged = 1;
    s.nextPropertyCandidate = 1;
    s.runningLoadId = 1;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) s.propertiesBefore.insert(id);
    for (int32_t id : Db_Ids(DBT_LOAD_SET)) s.loadSetsBefore.insert(id);
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_SET)) s.constraintSetsBefore.insert(id);
    g_vndRead.state = state;
    const bool opened = IfaceRead_RunPasses(path, 2, VndReadPass, &s.ok);
    if (opened) VndEndSteps(state);
    Txt_Close();
    g_vndRead.state = nullptr;
    delete state;
    return opened ? 1 : 0;
}

void Vnd_ReadModelReset()
{
    delete g_vndRead.state;
    g_vndRead = VndReadModule{};
}
