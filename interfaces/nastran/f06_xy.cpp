// X-Y output of the printed-output reader: the summary of each curve (RMS value, zero crossings,
// the limits of X and Y and where Y has its extremes) as eight vectors of the "X-Y Plot Summary"
// output set, the PSD curve after a summary and the response-spectrum curves as functions
// versus frequency.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    MSG_XY_SUMMARY = 10839,  // "Reading XY PLOT SUMMARY Data..."
    MSG_PSD_QUESTION = 15152,
};
constexpr int32_t XY_NODAL_BASE = 1500;
constexpr int32_t XY_ELEMENT_BASE = 87000;
constexpr int32_t XY_ANY_ELEMENT = 48;  // sub-kind of an element curve of no known type
constexpr int32_t XY_CURVE_TRIES = 20;  // data lines searched for the PSD curve after a summary
constexpr int32_t XY_MAX_MISSES = 20;   // lines in a row that are no curve point
constexpr int32_t SPECTRA_SEARCH = 50;  // lines searched for the kind of a response-spectrum curve
constexpr double DAMPING_SAME = 1e-8;
// Summary values in the listing's order (RMS, crossings, X min, X max, Y min, X at Y min, Y max, X
// at Y max) go to these offsets from the curve's base vector.
const int32_t SUMMARY_OFFSET[8] = {0, 1, 2, 3, 4, 6, 5, 7};

struct SummaryRow {
    char kind[FLD_FIELD_CHARS];
    int32_t entity;
    int32_t code;
    double values[8];
};

bool HasXyText(const char* line, const char* word) { return std::strstr(line, word) != nullptr; }

// One line of the listing; false past its end.
bool NextXyLine()
{
    F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
    return Txt_LineWasRead();
}

// The text of field k (from 1) of the last split; empty when there is none.
const char* XyFieldText(int32_t k) { return F06_FieldText(k); }

int32_t FieldIntOr(int32_t k, int32_t fallback)
{
    int32_t v = 0;
    return F06_FieldInt(k, &v) ? v : fallback;
}

void BlankFirst(char* text, char c)
{
    if (char* p = std::strchr(text, c)) *p = ' ';
}

// KZW, JEL and COSMIC: the row is the current line (after three reads when asked):
// "PSDF DISP 1 10( 3) rms crossings xmin xmax ymin x-at-ymin ymax x-at-ymax".
bool ReadTableRow(bool readLines, SummaryRow* row)
{
    F06ReaderState* s = F06_State();
    if (readLines)
        for (int32_t k = 0; k < 3; ++k)
            if (!NextXyLine()) return false;
    char text[F06_LINE_MAX];
    std::memcpy(text, s->line, sizeof text);
    BlankFirst(text, '(');
    BlankFirst(text, ')');
    if (char* el = std::strstr(text, "EL ")) el[2] = '_';
    F06_Split(text);
    std::snprintf(row->kind, sizeof row->kind, "%s", XyFieldText(2));
    row->entity = FieldIntOr(4, 0);
    row->code = FieldIntOr(5, 0);
    for (int32_t k = 0; k < 8; ++k) row->values[k] = F06_FieldReal(6 + k);
    return s->numbersOk != 0;
}

// A "name = value ... = value" line split from its first "=": fields first and second (from 1).
bool ValuesAfterEquals(const char* line, int32_t first, int32_t second, double* a, double* b)
{
    const char* eq = std::strchr(line, '=');
    if (eq == nullptr) return false;
    F06_Split(eq + 1);
    *a = F06_FieldReal(first);
    *b = F06_FieldReal(second);
    return F06_State()->numbersOk != 0;
}

// VYR: the RMS line, the curve's title with "PSDF", then the limits of X and Y over three lines.
bool ReadVyrRow(SummaryRow* row)
{
    F06ReaderState* s = F06_State();
    if (!NextXyLine()) return false;
    const int32_t n = F06_Split(s->line);
    *row = SummaryRow{};
    row->values[0] = n > 0 ? F06_FieldReal(n) : 0.0;
    if (!NextXyLine() || !NextXyLine()) return false;
    if (HasXyText(s->line, "DISPLACEMENT")) std::snprintf(row->kind, sizeof row->kind, "DISP");
    else if (HasXyText(s->line, "ACCELERATION")) std::snprintf(row->kind, sizeof row->kind, "ACCE");
    else if (HasXyText(s->line, "STRESS")) std::snprintf(row->kind, sizeof row->kind, "EL_STR");
    else return false;
    char text[F06_LINE_MAX];
    std::memcpy(text, s->line, sizeof text);
    BlankFirst(text, '(');
    BlankFirst(text, ')');
    const char* psdf = std::strstr(text, "PSDF");
    if (psdf == nullptr) return false;
    F06_Split(psdf);
    row->entity = FieldIntOr(2, 0);
    static const char* const COMPONENTS[6] = {"T1", "T2", "T3", "R1", "R2", "R3"};
    row->code = 0;
    for (int32_t k = 0; k < 6 && row->code == 0; ++k)
        if (HasXyText(XyFieldText(3), COMPONENTS[k])) row->code = 3 + k;
    if (row->code == 0) row->code = FieldIntOr(3, 0);
    do {
        if (!NextXyLine()) return false;
    } while (!HasXyText(s->line, "X-LIMITS OF ALL DATA"));
    const char* x = std::strstr(s->line, "X =");
    if (x == nullptr) return false;
    F06_Split(x);
    row->values[2] = F06_FieldReal(3);
    row->values[3] = F06_FieldReal(7);
    if (!s->numbersOk) return false;
    if (!NextXyLine() || !ValuesAfterEquals(s->line, 2, 6, &row->values[4], &row->values[6])) return false;
    return NextXyLine() && ValuesAfterEquals(s->line, 2, 6, &row->values[5], &row->values[7]);
}

// Position of code in list, added to first; -1 when the list lacks it.
int32_t Lookup(int32_t code, std::initializer_list<int32_t> list, int32_t first)
{
    int32_t k = 0;
    for (int32_t c : list) {
        if (c == code) return first + k;
        ++k;
    }
    return -1;
}

// Sub-kind of an element stress curve by the element's type; -1 when the code is not one of the
// type's or the type has no curves.
int32_t ElementSubKind(int32_t element, int32_t code, int32_t dialect)
{
    ElementRecord e;
    int32_t id = element;
    if (!Db_Read(id, &e)) return XY_ANY_ELEMENT;
    const bool vyr = dialect == PROG_VYR_NASTRAN;
    const int32_t type = e.elemType & 0xff;
    switch (type) {
    case 1: return Lookup(code, {2, 4}, 13);
    case 6: return Lookup(code, {2}, 12);
    case 2: {
        const int32_t c = vyr ? code - 2 : code;
        if (c == 6) return 15;
        const int32_t a = Lookup(c, {2, 3, 4, 5}, 16);
        return a >= 0 ? a : Lookup(c, {12, 13, 14, 15}, 20);
    }
    case 5: {
        const int32_t a = Lookup(code, {4, 5, 6, 7}, 24);
        return a >= 0 ? a : Lookup(code, {104, 105, 106, 107}, 28);
    }
    case 23:
    case 24: return vyr ? Lookup(code, {2, 3, 4, 5}, 44) : Lookup(code, {3, 5, 7, 9}, 44);
    case 25:
    case 26: return Lookup(vyr ? code - 3 : code, {6, 7, 8, 9, 10, 11}, 38);
    default: break;
    }
    const bool planar = (type >= 11 && type <= 22) || type == 32;
    if (!planar) return -1;
    if (vyr) return Lookup(code, {4, 6, 8, 11, 13, 15}, 32);
    if (type % 2 == 1 || type == 32) return Lookup(code, {3, 5, 7, 10, 12, 14}, 32);
    return Lookup(code, {5, 7, 9, 12, 14, 16}, 32);
}

enum class RowKind { End, Skip, Nodal, Element };

// The curve's sub-kind and whether it is a nodal or an element curve. A kind word the reader does
// not know is skipped; a code that its kind does not list ends the summary.
RowKind SubKindOf(const SummaryRow& row, int32_t dialect, int32_t* sub)
{
    const bool disp = std::strcmp(row.kind, "DISP") == 0;
    const bool acce = std::strcmp(row.kind, "ACCE") == 0;
    if (disp || acce) {
        const int32_t code = row.code + (dialect == PROG_JEL_NASTRAN ? 2 : 0);
        if (code < 3 || code > 8) return RowKind::End;
        *sub = code - 3 + (acce ? 6 : 0);
        return RowKind::Nodal;
    }
    if (std::strcmp(row.kind, "EL_STR") != 0) return RowKind::Skip;
    *sub = ElementSubKind(row.entity, row.code, dialect);
    return *sub < 0 ? RowKind::End : RowKind::Element;
}

// The summary set: made at the first summary of a read, made current at every one.
bool SelectSummarySet()
{
    F06ReaderState* s = F06_State();
    if (s->extraSetId == 0) {
        s->caseNumber = -1;
        s->analysisType = ATYPE_RANDOM;
        const int32_t set = F06_CreateCaseFreeSet();
        if (set <= 0) return false;
        s->extraSetId = set;
        Msg_Print(MSGF_WARNING, MSG_XY_SUMMARY);
    }
    s->currentSetId = s->extraSetId;
    s->currentCase = -1;
    return true;
}

bool StoreSummary(const SummaryRow& row, bool element, int32_t sub)
{
    F06ReaderState* s = F06_State();
    if (row.entity <= 0) return true;  // no entity: nothing to store the row under
    s->complex = 0;
    int32_t slots[8] = {};
    const int32_t base = element ? XY_ELEMENT_BASE : XY_NODAL_BASE;
    for (int32_t k = 0; k < 8; ++k)
        F06_CreateVector(&slots[k], nullptr, base + SUMMARY_OFFSET[k], sub, F06_NO_POSITION);
    s->writeOk = Out_PutEntityValues(8, row.entity, slots, row.values) ? 1 : 0;
    return s->writeOk != 0;
}

int32_t NewFunction(const char* title) { return F06_CreateFunction(FUNC_VS_FREQUENCY, title); }

// Response spectra: the damping fraction of the current line joins the list unless it is there.
void TakeDamping()
{
    F06ReaderState* s = F06_State();
    F06_Split(s->line);
    const double d = F06_FieldReal(6);
    bool known = false;
    for (double v : s->dampings) known = known || std::fabs(v - d) < DAMPING_SAME;
    if (!known) s->dampings.push_back(d);
    for (int32_t k = 0; k < 4; ++k) Txt_ReadLine(s->line);
}

// The functions of one response-spectrum call get the damping values in turn when their count is a
// whole multiple of the values'; the values are used up either way.
void TitleWithDampings(const std::vector<int32_t>& functions)
{
    F06ReaderState* s = F06_State();
    const size_t n = s->dampings.size();
    if (n > 0 && !functions.empty() && functions.size() % n == 0) {
        for (size_t k = 0; k < functions.size(); ++k) {
            char text[16];
            std::snprintf(text, sizeof text, " %s", Txt_FormatRealFirst(s->dampings[k % n], 7, 3, true));
            if (!F06_AppendFunctionTitle(functions[k], text)) break;
        }
    }
    s->dampings.clear();
}

}  // namespace

void F06_PsdVectorTitle(int32_t entityId, int32_t subKind, char* title, size_t size)
{
    const long id = static_cast<long>(entityId);
    const int32_t k = subKind;
    static const char* const PLATE[3] = {"Pl %sX %s %ld", "Pl %sY %s %ld", "Pl %sXY %s %ld"};
    static const char* const SOLID[6] = {"%s X %s %ld",  "%s Y %s %ld",  "%s Z %s %ld",
                                         "%s XY %s %ld", "%s YZ %s %ld", "%s ZX %s %ld"};
    static const char* const AXISYM[4] = {"%s Radial %ld", "%s Azimuthal %ld", "%s Axial %ld", "%s Shear %ld"};
    if (k >= 0 && k <= 5) std::snprintf(title, size, "DISP%i PSD Node %ld", k + 1, id);
    else if (k >= 6 && k <= 11) std::snprintf(title, size, "ACC%i PSD Node %ld", k - 5, id);
    else if (k == 12) std::snprintf(title, size, "Spring Axial PSD %ld", id);
    else if (k == 13) std::snprintf(title, size, "Rod Axial PSD %ld", id);
    else if (k == 14) std::snprintf(title, size, "Rod Torsion PSD %ld", id);
    else if (k == 15) std::snprintf(title, size, "%s Axial PSD %ld", "Bar", id);
    else if (k >= 16 && k <= 31)
        std::snprintf(title, size, "%s End%s Pt%i %ld", k < 24 ? "Bar" : "Beam", (k - 16) % 8 < 4 ? "A" : "B",
                      (k - 16) % 4 + 1, id);
    else if (k >= 32 && k <= 37) std::snprintf(title, size, PLATE[(k - 32) % 3], k < 35 ? "Bot" : "Top", "Stress", id);
    else if (k >= 38 && k <= 43) std::snprintf(title, size, SOLID[k - 38], "Solid", "Stress", id);
    else if (k >= 44 && k <= 47) std::snprintf(title, size, AXISYM[k - 44], "Axisym", id);
    else std::snprintf(title, size, "Elem PSD %ld", id);
}

bool F06_StoreXyFunction(const char* title)
{
    F06ReaderState* s = F06_State();
    const int32_t function = NewFunction(title);
    if (function == 0) return false;
    F06_Split(s->line);
    int32_t key = 1;
    if (!F06_PutFunctionPoint(function, key, F06_FieldReal(2), F06_FieldReal(3))) return false;
    int32_t misses = 0;
    while (NextXyLine()) {
        if (HasXyText(s->line, "X Y - O U T P U T")) return true;
        const int32_t n = F06_Split(s->line);
        const int32_t number = FieldIntOr(1, -1);
        if (number <= 0) {
            if (++misses > XY_MAX_MISSES) return false;
            continue;
        }
        if (n > 3) {
            if (HasXyText(s->line, "F    T") || HasXyText(s->line, "T    T") || HasXyText(s->line, "F    F") ||
                HasXyText(s->line, "T    F"))
                return false;
            if (++misses >= XY_MAX_MISSES) return false;
            continue;
        }
        misses = 0;
        if (!F06_PutFunctionPoint(function, ++key, F06_FieldReal(2), F06_FieldReal(3))) return false;
    }
    return false;
}

void F06_ReadXyPlotSummary()
{
    F06ReaderState* s = F06_State();
    const int32_t dialect = s->programCode;
    const bool vyr = dialect == PROG_VYR_NASTRAN;
    if (!vyr && dialect != PROG_COSMIC_NASTRAN && !HasXyText(s->line, "P S D F")) {
        if (HasXyText(s->line, "R E S P O N S E")) {
            F06_ReadResponseSpectra(1);
            return;
        }
        NextXyLine();
        NextXyLine();
        return;
    }
    if (!SelectSummarySet()) return;
    bool readLines = true;
    while (true) {
        // The rows of one summary table; the last row's curve is the one a PSD curve may follow.
        SummaryRow row{};
        int32_t sub = 0;
        bool curveKnown = false;
        while (true) {
            if (!(vyr ? ReadVyrRow(&row) : ReadTableRow(readLines, &row))) return;
            const RowKind kind = SubKindOf(row, dialect, &sub);
            if (kind == RowKind::End) return;
            curveKnown = kind != RowKind::Skip;
            if (curveKnown && !StoreSummary(row, kind == RowKind::Element, sub)) return;
            if (!NextXyLine()) return;
            if (dialect == PROG_JEL_NASTRAN && !HasXyText(s->line, "PSDF") && !NextXyLine()) return;
            if (!HasXyText(s->line, "PSDF")) break;
            // Several rows in a row: their curves are not printed, so no PSD functions are read.
            if (s->askPsdFunctions) {
                s->askPsdFunctions = 0;
                s->skipPsdFunctions = 1;
            }
            readLines = false;
            if (vyr) return;  // the row layout of this dialect has no second row on one line
        }
        if (s->askPsdFunctions) {
            s->askPsdFunctions = 0;
            if (F06_Ask(MSG_PSD_QUESTION, nullptr) != 1) s->skipPsdFunctions = 1;
        }
        if (s->skipPsdFunctions || !curveKnown) return;
        const char* first = vyr ? "STEP" : "PRINT";
        const char* second = vyr ? "X-DATA" : "NUMBER";
        bool stored = false, found = false;
        for (int32_t tries = 0; tries < XY_CURVE_TRIES && !found; ++tries) {
            if (!F06_ReadDataLine(true, false, first, second, nullptr)) return;
            found = s->patternSeen[0] && s->patternSeen[1];
        }
        if (!found) return;
        char title[32];
        F06_PsdVectorTitle(row.entity, sub, title, sizeof title);
        stored = F06_StoreXyFunction(title);
        if (!stored) return;
        readLines = true;  // the curve ended at the next summary's title
    }
}

void F06_ReadResponseSpectra(int32_t mode)
{
    F06ReaderState* s = F06_State();
    if (mode == 0) {
        TakeDamping();
        return;
    }
    std::vector<int32_t> functions;
    char kind[8] = "DISP";
    while (true) {
        // The kind of the next curve, from its heading. A search that finds no curve gives back
        // the lines it passed: the summary of a transient run has no curves here, and its lines
        // after the title are the case headings and tables of the rest of the listing.
        const TxtMark searchStart = Txt_MarkPlace();
        const std::string lineAtStart = s->line;
        for (int32_t k = 0; k < SPECTRA_SEARCH; ++k) {
            Txt_ReadLine(s->line);
            if (!Txt_LineWasRead()) {
                Txt_ReturnTo(searchStart);
                std::snprintf(s->line, sizeof s->line, "%s", lineAtStart.c_str());
                TitleWithDampings(functions);
                return;
            }
            if (HasXyText(s->line, "FRACTION OF CRITICAL DAMPING =")) {
                TakeDamping();
                return;
            }
            if (HasXyText(s->line, "DISPLACEMENT")) std::snprintf(kind, sizeof kind, "DISP");
            else if (HasXyText(s->line, "VELOCITY")) std::snprintf(kind, sizeof kind, "VEL");
            else if (HasXyText(s->line, "ACCELERATION")) std::snprintf(kind, sizeof kind, "ACC");
            else continue;
            break;
        }
        F06_Split(s->line);
        const int32_t entity = FieldIntOr(5, 0);
        if (entity <= 0) {
            Txt_ReturnTo(searchStart);
            std::snprintf(s->line, sizeof s->line, "%s", lineAtStart.c_str());
            break;
        }
        int32_t component = FieldIntOr(8, 0);
        const bool absolute = component < 9;
        component -= absolute ? 2 : 8;
        char title[32];
        std::snprintf(title, sizeof title, "%s%s%ld %ld", absolute ? "ABS" : "REL", kind, static_cast<long>(component),
                      static_cast<long>(entity));
        const int32_t function = NewFunction(title);
        if (function == 0) break;
        functions.push_back(function);
        int32_t key = 0;
        bool nextCurve = false;
        while (F06_ReadDataLine(true, false, "MESSAGE", nullptr, nullptr)) {
            if (s->patternSeen[0] || HasXyText(s->line, "T") || HasXyText(s->line, "F")) break;
            F06_Split(s->line);
            const char* word = XyFieldText(2);
            if (HasXyText(word, "DISP") || HasXyText(word, "VELO") || HasXyText(word, "ACCE")) {
                nextCurve = true;
                break;
            }
            if (!F06_PutFunctionPoint(function, ++key, F06_FieldReal(2), F06_FieldReal(3))) break;
        }
        if (!nextCurve) break;
    }
    TitleWithDampings(functions);
}
