// The Tovel deck reader's driver: the file dialog, the first pass that makes the laminate
// properties named by composite material entries, the keyword-prefix table of the second pass,
// the line routines every entry reader uses, and the closing counts.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/neutral/neutral_file.h"
#include "interfaces/tovel/tovel_reader.h"
#include "interfaces/tovel/tvl_messages.h"
#include "interfaces/tovel/tvl_read_internal.h"
#include "platform/win/win_defs.h"

TovelReadState g_TvlRead;
int64_t g_TvlRangeLimit = 0;

namespace {

// The free ID each search last handed out, by entity type, set and first ID.
std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> g_tvlLastFree;
// The solution and run controls passed over (they carry no value of the model), by their first
// word: named once each with the count at the end of the read.
std::map<std::string, long> g_tvlPassedOver;
long g_tvlNoNumberLines = 0;  // lines skipped for a field that holds no number
long g_tvlMiscountLines = 0;  // lines skipped for holding more or fewer values than their entry takes
long g_tvlUnclosedBlocks = 0;  // node blocks ended by a line that is no node line
long g_tvlStrayConnections = 0;  // connection lines before any element entry
long g_tvlUnmaterialElements = 0;  // elements that take a material, made before any material entry
std::string g_tvlFirstUnclosed;  // the first line that ended one

enum TvlAction : int32_t {
    TVL_ACT_CONNECT,
    TVL_ACT_VECTOR,
    TVL_ACT_OFFSETS,
    TVL_ACT_RELEASES,
    TVL_ACT_CURVE,
    TVL_ACT_BEAM,
    TVL_ACT_DAMPING,
    TVL_ACT_PLOT,
    TVL_ACT_HEXA,
    TVL_ACT_LINK,
    TVL_ACT_DIRECTION,
    TVL_ACT_MASS,
    TVL_ACT_MASS_MATRIX,
    TVL_ACT_STIFFNESS_MATRIX,
    TVL_ACT_MATERIAL,
    TVL_ACT_PENTA,
    TVL_ACT_QUAD,
    TVL_ACT_SPRING,
    TVL_ACT_TETRA,
    TVL_ACT_TRIA,
    TVL_ACT_ELEMENT_TEMPS,
    TVL_ACT_ELIMINATE,
    TVL_ACT_ACCELERATIONS,
    TVL_ACT_ACTIVATE,
    TVL_ACT_ZERO,
    TVL_ACT_FORCES,
    TVL_ACT_DISPLACEMENTS,
    TVL_ACT_CENTRIPETAL,
    TVL_ACT_GRAVITY,
    TVL_ACT_PRESSURES,
    TVL_ACT_TEMPERATURES,
    TVL_ACT_NODES,
    TVL_ACT_NEW_LOAD_SET,
    TVL_ACT_END,
    TVL_ACT_SKIP,
    TVL_ACT_REPORT,
    TVL_ACT_EXPAND,
};

struct TvlKeyword {
    const char* prefix;
    char kind;  // 'D' definition, 'S' solution, 0 either or decided by the line
    TvlAction action;
};

// Tested in this order; the first prefix that begins the line acts.
constexpr TvlKeyword TVL_KEYWORDS[] = {
    {"CO", 'D', TVL_ACT_CONNECT},
    {"VEC", 'D', TVL_ACT_VECTOR},
    {"OF", 'D', TVL_ACT_OFFSETS},
    {"REL", 'D', TVL_ACT_RELEASES},
    {"CU", 'D', TVL_ACT_CURVE},
    {"BE", 'D', TVL_ACT_BEAM},
    {"DA", 0, TVL_ACT_DAMPING},
    {"PLO", 'D', TVL_ACT_PLOT},
    {"HE", 'D', TVL_ACT_HEXA},
    {"LINE", 'S', TVL_ACT_REPORT},
    {"LI", 'D', TVL_ACT_LINK},
    {"DIR", 'D', TVL_ACT_DIRECTION},
    {"MAS", 'D', TVL_ACT_MASS},
    {"M ", 'D', TVL_ACT_MASS_MATRIX},
    {"K ", 'D', TVL_ACT_STIFFNESS_MATRIX},
    {"MAT", 'D', TVL_ACT_MATERIAL},
    {"PEN", 'D', TVL_ACT_PENTA},
    {"Q", 0, TVL_ACT_QUAD},
    {"SP", 'D', TVL_ACT_SPRING},
    {"ST", 'D', TVL_ACT_SPRING},
    {"TET", 'D', TVL_ACT_TETRA},
    {"TR", 'D', TVL_ACT_TRIA},
    {"ELE", 0, TVL_ACT_ELEMENT_TEMPS},
    {"EL", 'D', TVL_ACT_ELIMINATE},
    {"ACC", 'S', TVL_ACT_ACCELERATIONS},
    {"AC", 'D', TVL_ACT_ACTIVATE},
    {"Z", 'D', TVL_ACT_ZERO},
    {"FOR", 'S', TVL_ACT_FORCES},
    {"DIS", 0, TVL_ACT_DISPLACEMENTS},
    {"CEN", 'S', TVL_ACT_CENTRIPETAL},
    {"GRAV", 'S', TVL_ACT_GRAVITY},
    {"PRES", 'S', TVL_ACT_PRESSURES},
    {"TEM", 'S', TVL_ACT_TEMPERATURES},
    {"NORE", 'S', TVL_ACT_SKIP},
    {"NO", 0, TVL_ACT_NODES},
    {"SO", 'S', TVL_ACT_NEW_LOAD_SET},
    {"EN", 'D', TVL_ACT_END},
    {"ANA", 'D', TVL_ACT_SKIP},
    {"AUT", 'D', TVL_ACT_SKIP},
    {"CG", 'D', TVL_ACT_SKIP},
    {"REP", 'D', TVL_ACT_SKIP},
    {"C ", 0, TVL_ACT_SKIP},
    {"TIME", 0, TVL_ACT_SKIP},
    {"TI", 0, TVL_ACT_SKIP},
    {"JAC", 'S', TVL_ACT_SKIP},
    {"ORTH", 'S', TVL_ACT_SKIP},
    {"SHI", 'S', TVL_ACT_SKIP},
    {"EXC", 'S', TVL_ACT_SKIP},
    {"PRIN", 'S', TVL_ACT_SKIP},
    {"PRO", 'S', TVL_ACT_SKIP},
    {"RIGI", 'S', TVL_ACT_SKIP},
    {"USE", 'S', TVL_ACT_SKIP},
    {"MOD", 'S', TVL_ACT_SKIP},
    {"PHA", 'S', TVL_ACT_SKIP},
    {"RANG", 'S', TVL_ACT_SKIP},
    {"LAM", 'D', TVL_ACT_REPORT},
    {"LU", 'D', TVL_ACT_REPORT},
    {"CAL", 'S', TVL_ACT_REPORT},
    {"ANG", 'D', TVL_ACT_EXPAND},
    {"LO", 'D', TVL_ACT_EXPAND},
    {"GEO", 'D', TVL_ACT_EXPAND},
    {"AT", 'D', TVL_ACT_EXPAND},
    {"DO", 'D', TVL_ACT_EXPAND},
    {"GEN", 'D', TVL_ACT_EXPAND},
    {"GET", 0, TVL_ACT_EXPAND},
};

bool TvlStartsWith(const char* line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// A trailing "+" is cut off (true) so that the next line continues the entry.
bool TvlCutContinuation(char* text)
{
    int32_t n = static_cast<int32_t>(std::strlen(text));
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    if (n == 0 || text[n - 1] != '+') return false;
    text[n - 1] = ' ';
    return true;
}

void TvlDispatch(const TvlKeyword& k)
{
    TovelReadState& s = g_TvlRead;
    switch (k.action) {
    case TVL_ACT_CONNECT: Tvl_ReadConnection(); break;
    case TVL_ACT_VECTOR: {
        Tvl_SplitLine();
        for (int32_t a = 0; a < 3; ++a) s.vector[a] = Tvl_RealField(a + 1, 0.0);
        s.noVector = s.vector[0] == 0.0 && s.vector[1] == 0.0 && s.vector[2] == 0.0 ? 1 : 0;
        if (s.noVector) {
            s.vector[0] = s.vector[1] = 0.0;
            s.vector[2] = 1.0;
        }
        break;
    }
    case TVL_ACT_OFFSETS: {
        Tvl_SplitLine();
        s.offsetsPresent = 0;
        for (int32_t a = 0; a < 3; ++a) s.offsets[a] = Tvl_RealField(a + 1, 0.0);
        for (int32_t a = 0; a < 3; ++a) s.offsets[3 + a] = Tvl_RealField(a + 4, s.offsets[a]);
        for (double v : s.offsets)
            if (v != 0.0) s.offsetsPresent = 1;
        break;
    }
    case TVL_ACT_RELEASES:
        std::memset(s.release, 0, sizeof s.release);
        // "RELEASE" itself holds no U, V or W; only the letters after it count.
        if (std::strchr(s.line + 3, 'U') != nullptr) s.release[3] = 1;
        if (std::strchr(s.line + 3, 'V') != nullptr) s.release[4] = 1;
        if (std::strchr(s.line + 3, 'W') != nullptr) s.release[5] = 1;
        break;
    case TVL_ACT_CURVE:
        Tvl_SplitLine();
        s.curveAngle = Tvl_RealField(1, 0.0);
        s.curveRadius = Tvl_RealField(2, 0.0);
        s.curved = s.curveAngle != 0.0 || s.curveRadius != 0.0 ? 1 : 0;
        s.radiusFromAngle = s.curveRadius == 0.0 ? 1 : 0;
        break;
    case TVL_ACT_BEAM:
        Tvl_StartProperty(ELEM_BEAM, TOPO_LINE2);
        Tvl_ReadBeamEntry();
        break;
    case TVL_ACT_DAMPING:
        if (Tvl_KindBy("DA", "PER") == TVL_KIND_DEFINITION) Tvl_ReadSpringEntry(true);
        break;
    case TVL_ACT_PLOT: Tvl_StartProperty(10, TOPO_LINE2); break;
    case TVL_ACT_HEXA: Tvl_StartProperty(25, TOPO_BRICK8); break;
    case TVL_ACT_PENTA: Tvl_StartProperty(25, TOPO_WEDGE6); break;
    case TVL_ACT_TETRA: Tvl_StartProperty(25, TOPO_TETRA4); break;
    case TVL_ACT_LINK: Tvl_ReadLinkEntry(); break;
    case TVL_ACT_DIRECTION:
        Tvl_SplitLine();
        for (int32_t a = 0; a < 3; ++a) s.massAngles[a] = Tvl_RealField(a + 1, 0.0);
        s.massAnglesPresent = s.massAngles[0] != 0.0 || s.massAngles[1] != 0.0 || s.massAngles[2] != 0.0 ? 1 : 0;
        s.massCsys = 0;
        break;
    case TVL_ACT_MASS: Tvl_ReadMass(); break;
    case TVL_ACT_MASS_MATRIX: Tvl_ReadMatrixEntry(28); break;
    case TVL_ACT_STIFFNESS_MATRIX: Tvl_ReadMatrixEntry(30); break;
    case TVL_ACT_MATERIAL: Tvl_ReadMaterialEntry(); break;
    case TVL_ACT_QUAD:
        if (Tvl_KindBy("QUA", "QUI") == TVL_KIND_DEFINITION) Tvl_ReadPlateEntry(TOPO_QUAD4);
        break;
    case TVL_ACT_SPRING: Tvl_ReadSpringEntry(false); break;
    case TVL_ACT_TRIA: Tvl_ReadPlateEntry(TOPO_TRIA3); break;
    case TVL_ACT_ELEMENT_TEMPS:
        if (Tvl_KindBy("ELE", "TEM") == TVL_KIND_DEFINITION) s.needsExpansion = 1;
        else Tvl_ReadTemperatures(true);
        break;
    case TVL_ACT_ELIMINATE: Tvl_ReadDofSet(2); break;
    case TVL_ACT_ACCELERATIONS: Tvl_ReadAppliedLoads(7); break;
    case TVL_ACT_ACTIVATE: Tvl_ReadDofSet(1); break;
    case TVL_ACT_ZERO: Tvl_ReadDofSet(0); break;
    case TVL_ACT_FORCES: Tvl_ReadAppliedLoads(1); break;
    case TVL_ACT_DISPLACEMENTS:
        if (Tvl_KindBy("ELEM", "APPL") == TVL_KIND_DEFINITION) Msg_Print(MSGF_ERROR, MSG_SKIPPING, s.line);
        else Tvl_ReadAppliedLoads(3);
        break;
    case TVL_ACT_CENTRIPETAL: Tvl_ReadCentripetal(); break;
    case TVL_ACT_GRAVITY: Tvl_ReadGravity(); break;
    case TVL_ACT_PRESSURES: Tvl_ReadPressures(); break;
    case TVL_ACT_TEMPERATURES: Tvl_ReadTemperatures(false); break;
    case TVL_ACT_NODES:
        if (Tvl_KindBy("LOC", "TEMP") == TVL_KIND_DEFINITION) Tvl_ReadNodeBlock();
        else Tvl_ReadTemperatures(false);
        break;
    case TVL_ACT_NEW_LOAD_SET: s.newLoadSet = 1; break;
    case TVL_ACT_END: s.atEnd = 1; break;
    case TVL_ACT_SKIP:
        if (!TvlStartsWith(s.line, "C ")) {
            const size_t n = std::strcspn(s.line, " ,=\t");
            ++g_tvlPassedOver[std::string(s.line, n)];
        }
        break;
    case TVL_ACT_REPORT: Msg_Print(MSGF_ERROR, MSG_SKIPPING, s.line); break;
    case TVL_ACT_EXPAND: s.needsExpansion = 1; break;
    }
}

void TvlHandleLine()
{
    TovelReadState& s = g_TvlRead;
    if (std::strcmp(s.line, "C") == 0) return;
    for (const TvlKeyword& k : TVL_KEYWORDS) {
        if (!TvlStartsWith(s.line, k.prefix)) continue;
        if (s.fileKind == TVL_KIND_UNKNOWN && k.kind != 0)
            s.fileKind = k.kind == 'D' ? TVL_KIND_DEFINITION : TVL_KIND_SOLUTION;
        if (k.action != TVL_ACT_SKIP && k.action != TVL_ACT_REPORT && Tvl_LineHoldsNoNumber()) {
            Tvl_CountNoNumberLine();
            return;
        }
        TvlDispatch(k);
        return;
    }
    Msg_Print(MSGF_ERROR, MSG_SKIPPING, s.line);
}

void TvlPrintCount(int64_t count, int32_t type)
{
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(type));
}

// Whether the file opens with the comment block this program's writer puts first (a line of
// stars, then "Written by"): such a file always ends with END DEFINITION (a definition) or QUIT (a
// solution), so one that ends before both is cut. Hand-written files are read as they end.
bool TvlOpensWithWriterBlock(const char* path) { return TxtCut_OpensWithWriterBlock(path, "C"); }

bool TvlCheckWriterEnd(const char* path)
{
    if (!TvlOpensWithWriterBlock(path)) return true;
    TxtFileEnd end;
    if (!TxtCut_ReadEnd(path, &end)) return true;
    const int64_t held = TxtCut_LinesBefore(path, INT64_MAX);
    if (!TxtCut_StartsWithWord(end.last, "END DEFINITION") && !TxtCut_StartsWithWord(end.last, "QUIT")) {
        TxtCut_Refuse(path, held, "it opens with the writer's comment block and ends before END DEFINITION or QUIT");
        return false;
    }
    // The block gives the count of the lines written ("C   Lines      : 412"; none or "-" in files
    // written before it, or onto a FIFO): a file of fewer lost whole lines (an entry, a material,
    // orientation or connection line), which its entries cannot tell.
    return TxtCut_CheckStatedLines(path, TVL_LINES_TEXT, "C", 12);
}

bool TvlReadFile(const char* path)
{
    TovelReadState& s = g_TvlRead;
    // The laminate properties that composite material entries name come first.
    if (!Txt_Open(path, TXT_TRIM | TXT_KEEP_MATCHING, 0, TVL_LINE_CHARS)) return false;
    // A file cut inside a line, or one of this program's files cut before its last line, is refused unread.
    if (!TxtCut_CheckWhole(path) || !TvlCheckWriterEnd(path)) {
        Txt_Close();
        s.refusedUnread = 1;
        return false;
    }
    s.writerFile = TvlOpensWithWriterBlock(path) ? 1 : 0;
    Txt_AddLineFilter("MAT", nullptr);
    Txt_AddLineFilter(" COM", nullptr);
    Msg_Print(MSGF_WARNING, MSG_READING);
    while (s.goOn && Tvl_NextLine())
        if (!TvlStartsWith(s.line, "C ") && !Tvl_LineHoldsNoNumber()) Tvl_ReadLaminateFirstPass();
    Txt_Close();
    if (!s.goOn) {
        Msg_Print(MSGF_ERROR, MSG_ABORTING, s.line);
        return false;
    }
    if (!Txt_Open(path, TXT_TRIM, 0, TVL_LINE_CHARS)) return false;
    s.atEnd = 0;
    s.lineHeld = 0;
    while (!s.atEnd && Tvl_NextLine()) {
        if (s.line[0] != '\0') TvlHandleLine();
        if (s.needsExpansion) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, TVL_MSG_NEEDS_EXPANSION);
            break;
        }
        if (!s.goOn) {
            Msg_Print(MSGF_ERROR, MSG_ABORTING, s.line);
            break;
        }
    }
    Txt_Close();
    return s.goOn && !s.needsExpansion;
}

void TvlResetState(int32_t programCode)
{
    TovelReadState& s = g_TvlRead;
    std::memset(&s, 0, sizeof s);
    g_tvlLastFree.clear();
    g_tvlPassedOver.clear();
    g_tvlNoNumberLines = 0;
    g_tvlMiscountLines = 0;
    g_tvlUnclosedBlocks = 0;
    g_tvlStrayConnections = 0;
    g_tvlUnmaterialElements = 0;
    g_tvlFirstUnclosed.clear();
    Tvl_ResetReadElements();
    s.programCode = programCode;
    s.goOn = 1;
    s.vector[2] = 1.0;
    s.noVector = 1;
    s.newLoadSet = 1;
    s.materialWritten = 1;
    s.propertyWritten = 1;
    s.ignoreVectors = -1;
    s.solidCsys = -1;
    Ent_InitRecord(DBT_MATERIAL, &s.material);
    Ent_InitRecord(DBT_PROPERTY, &s.property);
}

}  // namespace

// Letters become blanks, except an E between a digit or point and a digit or sign (not in column 1).
void Tvl_BlankLetters(char* text)
{
    for (int32_t k = 0; text[k] != '\0'; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (!std::isalpha(c)) continue;
        if ((c == 'E' || c == 'e') && k > 0) {
            const char before = text[k - 1], after = text[k + 1];
            if ((std::isdigit(static_cast<unsigned char>(before)) || before == '.') &&
                (std::isdigit(static_cast<unsigned char>(after)) || after == '+' || after == '-'))
                continue;
        }
        text[k] = ' ';
    }
}

bool Tvl_LineHoldsNoNumber()
{
    const char* line = g_TvlRead.line;
    for (const char* c = line; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 32 && *c != '\t') return true;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    char work[TVL_LINE_CHARS];
    Txt_CopyBounded(work, line, sizeof work);
    Tvl_BlankLetters(work);
    // A letter the blanking takes away next to a digit or a point is part of a number that holds
    // something other than digits (no keyword joins a letter to a digit).
    for (int32_t k = 0; work[k] != '\0'; ++k) {
        if (work[k] != ' ' || line[k] == ' ' || line[k] == '\t' || line[k] == ',') continue;
        const char before = k > 0 ? line[k - 1] : ' ', after = line[k + 1];
        if (digit(before) || before == '.' || digit(after) || after == '.') return true;
    }
    // A number split by a blank put inside it leaves parts no writer gives a number: a part led
    // by a zero before another digit ("21 0000." for "210000."), a point alone ("0 ."), an
    // exponent without its digits ("7.85E- 9").
    for (int32_t k = 0; work[k] != '\0';) {
        while (work[k] == ' ' || work[k] == '\t' || work[k] == ',') ++k;
        const int32_t from = k;
        bool digits = false, point = false;
        for (; work[k] != '\0' && work[k] != ' ' && work[k] != '\t' && work[k] != ','; ++k) {
            digits = digits || digit(work[k]);
            point = point || work[k] == '.';
        }
        if (k == from) break;
        const int32_t at = work[from] == '+' || work[from] == '-' ? from + 1 : from;
        const char end = work[k - 1], beforeEnd = k - 2 >= from ? work[k - 2] : ' ';
        const bool bareExponent =
            end == 'E' || end == 'e' || ((end == '+' || end == '-') && (beforeEnd == 'E' || beforeEnd == 'e'));
        if ((point && !digits) || bareExponent || (work[at] == '0' && digit(work[at + 1]))) return true;
    }
    // A plate's type and its values follow "TYPE": numbers only.
    const bool plate = std::strncmp(line, "Q", 1) == 0 || std::strncmp(line, "TR", 2) == 0;
    const char* type = plate ? std::strstr(line, " TYPE ") : nullptr;
    if (type != nullptr)
        for (const char* c = type + 6; *c != '\0'; ++c)
            if (std::isalpha(static_cast<unsigned char>(*c)) && work[c - line] == ' ') return true;
    return false;
}

void Tvl_CountNoNumberLine() { ++g_tvlNoNumberLines; }

void Tvl_CountMiscountLine() { ++g_tvlMiscountLines; }
void Tvl_CountStrayConnection() { ++g_tvlStrayConnections; }
void Tvl_CountElementWithoutMaterial() { ++g_tvlUnmaterialElements; }

void Tvl_NoteUnclosedBlock()
{
    TovelReadState& s = g_TvlRead;
    if (g_tvlUnclosedBlocks++ == 0) g_tvlFirstUnclosed = s.line;
    s.lineHeld = 1;
}

bool Tvl_NextLine()
{
    TovelReadState& s = g_TvlRead;
    if (s.lineHeld) {
        s.lineHeld = 0;
        return true;
    }
    if (Txt_AtEnd()) return false;
    Txt_ReadLine(s.line);
    return Txt_LineWasRead();
}

bool Tvl_IsBlankLine(const char* line) { return line[0] == '\0' || std::strstr(line, "BLANK") != nullptr; }

bool Tvl_LineHas(const char* word) { return std::strstr(g_TvlRead.line, word) != nullptr; }

int32_t Tvl_SplitLine()
{
    TovelReadState& s = g_TvlRead;
    FieldTable* t = Fld_Table();
    char work[TVL_LINE_CHARS];
    Txt_CopyBounded(work, s.line, sizeof work);
    Tvl_BlankLetters(work);
    bool more = TvlCutContinuation(work);
    t->continued = false;
    Fld_SplitFields(work);
    // A continuation line's letters stay as they are; reading stops at the end of the file.
    while (more && Tvl_NextLine()) {
        Txt_CopyBounded(work, s.line, sizeof work);
        more = TvlCutContinuation(work);
        t->continued = true;
        Fld_SplitFields(work);
    }
    return t->count;
}

int32_t Tvl_FieldCount() { return Fld_Table()->count; }

int32_t Tvl_IntField(int32_t k, int32_t def)
{
    FieldTable* t = Fld_Table();
    if (k < 1 || k > t->count) return def;
    char text[FLD_FIELD_CHARS];
    Txt_CopyBounded(text, t->field[k - 1], sizeof text);
    int32_t v = def;
    return Fld_ParseInt(text, def, &v) ? v : 0;
}

double Tvl_RealField(int32_t k, double def)
{
    FieldTable* t = Fld_Table();
    if (k < 1 || k > t->count) return def;
    double v = def;
    return Fld_ParseReal(t->field[k - 1], def, &v) ? v : 0.0;
}

int32_t Tvl_KindBy(const char* definitionWord, const char* solutionWord)
{
    TovelReadState& s = g_TvlRead;
    if (s.fileKind != TVL_KIND_UNKNOWN) return s.fileKind;
    const bool first = Tvl_LineHas(definitionWord), second = Tvl_LineHas(solutionWord);
    if (first != second) return first ? TVL_KIND_DEFINITION : TVL_KIND_SOLUTION;
    // Asked once: the answer holds for the rest of the file.
    s.fileKind = Msg_Ask(MB_YESNO, TVL_MSG_ASK_DEFINITION) == 1 ? TVL_KIND_DEFINITION : TVL_KIND_SOLUTION;
    return s.fileKind;
}

bool Tvl_CheckRange(int32_t* first, int32_t* last, int32_t step)
{
    if (step <= 0 || *last < *first ||
        (g_TvlRangeLimit > 0 && (static_cast<int64_t>(*last) - *first) / step + 1 > g_TvlRangeLimit)) {
        Msg_Print(MSGF_ERROR, TVL_MSG_BAD_RANGE, g_TvlRead.line);
        return false;
    }
    return Txt_ClipIdRange(first, last, step, ID_MIN, ID_MAX);
}

int32_t Tvl_NextFreeId(int32_t type, int32_t set, int32_t from)
{
    // Every ID below the one last handed out was in use then, and the reader deletes nothing: the
    // search goes on from there.
    int32_t& last = g_tvlLastFree[{type, set, from}];
    const int32_t start = last >= from ? last + 1 : from;
    const int32_t id = start > ID_MAX ? ID_MAX + 1 : Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, set, start, 1);
    if (Id_IsNone(id)) Tvl_Fail();
    else last = id;
    return id;
}

void Tvl_Fail() { g_TvlRead.goOn = 0; }

void Tvl_SetRangeLimit(int64_t most) { g_TvlRangeLimit = most > 0 ? most : 0; }

bool Tvl_ReadModelFile(const char* path, int32_t programCode)
{
    TvlResetState(programCode);
    const bool ok = TvlReadFile(path);
    TovelReadState& s = g_TvlRead;
    // A file refused before anything of it was read leaves nothing to count or to update.
    if (s.refusedUnread) return false;
    TvlPrintCount(s.nodes, DBT_NODE);
    TvlPrintCount(s.properties, DBT_PROPERTY);
    TvlPrintCount(s.materials, DBT_MATERIAL);
    TvlPrintCount(s.elements, DBT_ELEMENT);
    if (s.firstElement != 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "Elements numbered %ld to %ld in the order of the file: it holds no element numbers",
                      static_cast<long>(s.firstElement), static_cast<long>(s.lastElement));
    Tvl_NameMadeProperties();
    TvlPrintCount(s.loadSets, DBT_LOAD_SET);
    TvlPrintCount(s.constraintSets, DBT_CONSTRAINT_SET);
    if (!g_tvlPassedOver.empty()) {
        long count = 0;
        std::string words;
        for (const auto& [word, n] : g_tvlPassedOver) {
            count += n;
            words += (words.empty() ? "" : ", ") + word;
        }
        Msg_PrintText(MSGF_NEWLINE, 0, "%ld Line(s) passed over (%s): controls of the solver's run, which the model "
                                       "does not hold", count, words.c_str());
    }
    if (g_tvlNoNumberLines > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "%ld Line(s) Skipped: a Field Holds Something Other than a Number.",
                      g_tvlNoNumberLines);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (g_tvlMiscountLines > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "%ld Line(s) Skipped: More or Fewer Values than the Entry Takes.",
                      g_tvlMiscountLines);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (g_tvlStrayConnections > 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%ld CONNECT Line(s) Skipped: no Element Entry (its Type and Section) Came before them.",
                      g_tvlStrayConnections);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (g_tvlUnmaterialElements > 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%ld Element(s) Read before any MATERIAL Entry: their Property Names No Material.",
                      g_tvlUnmaterialElements);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (g_tvlUnclosedBlocks > 0) {
        char text[TVL_LINE_CHARS + 160];
        std::snprintf(text, sizeof text, "%ld Node Block(s) Not Closed by an Empty Line, the First Ended by: %s",
                      g_tvlUnclosedBlocks, g_tvlFirstUnclosed.c_str());
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    Model_UpdateDatabase(false);
    if (s.correctionsFailed)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    return ok;
}

int32_t Tvl_ReadModel(int32_t programCode, const char* given)
{
    const bool sprint = programCode == PROG_SPRINT;
    const bool errorsBefore = Msg_ErrorOccurred();
    Msg_SetErrorOccurred(false);
    char path[FILE_MAX_PATH] = "";
    if (given != nullptr && given[0] != '\0') Txt_CopyBounded(path, given, sizeof path);
    else if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, sprint ? "*.neu" : "*.txt", STR_READ_MODEL_FROM,
                                     sprint ? TVL_STR_SPRINT : TVL_STR_TOVEL,
                                     sprint ? TVL_STR_SPRINT_FILTER : TVL_STR_FILTER,
                                     IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr)) {
        if (errorsBefore) Msg_SetErrorOccurred(true);
        return 0;
    }
    if (sprint) {
        char upper[FILE_MAX_PATH];
        Txt_CopyBounded(upper, path, sizeof upper);
        for (char* p = upper; *p != '\0'; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (std::strstr(upper, ".NEU") != nullptr) {
            if (errorsBefore) Msg_SetErrorOccurred(true);
            return Neu_Read(path, false, PROG_SPRINT, false) ? 1 : 0;
        }
    }
    const bool ok = Tvl_ReadModelFile(path, programCode);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (errorsBefore) Msg_SetErrorOccurred(true);
    return ok ? 1 : 0;
}
