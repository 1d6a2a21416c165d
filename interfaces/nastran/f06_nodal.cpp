// Grid-point tables of the printed-output reader: displacements, velocities, accelerations,
// eigenvectors, applied loads and constraint forces (six components, real or complex), their
// scalar heat-transfer forms, temperatures, and the point-sorted (SORT2) form of each.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "interfaces/iface_columns.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

constexpr int32_t F06_MAX_ENTITY_ID = 99999999;
constexpr double F06_DEG = 3.14159265358979323846 / 180.0;

// Rotates one three-component vector of a grid point into global axes.
void Rotate(int32_t csys, int32_t grid, double* v)
{
    double w[3] = {v[0], v[1], v[2]};
    if (Csys_NodeVectorToGlobal(csys, grid, w)) std::memcpy(v, w, sizeof w);
}

// Brings the six values (and in a complex table their six partners) of a grid point whose output
// system is not global into global axes. Magnitude and phase pairs are turned into real and
// imaginary parts, rotated, and turned back.
void NodalToGlobal(F06ReaderState* s, int32_t grid, double* values)
{
    NodeRecord node;
    if (s->nodeSystems < 0) {
        s->nodeSystems = 0;
        for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
             id >= ID_MIN && id <= ID_MAX && s->nodeSystems == 0;
             id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            int32_t at = id;
            if (Db_Read(at, &node) && node.outCsys > 0) s->nodeSystems = 1;
        }
    }
    if (s->nodeSystems == 0) return;
    int32_t id = grid;
    if (!Db_Read(id, &node)) return;
    if (node.outCsys <= 0) return;
    if (!s->complex) {
        Rotate(node.outCsys, grid, values);
        Rotate(node.outCsys, grid, values + 3);
        return;
    }
    if (!s->magnitudePhase) {
        for (int32_t k = 0; k < 12; k += 3) Rotate(node.outCsys, grid, values + k);
        return;
    }
    double re[6], im[6];
    for (int32_t k = 0; k < 6; ++k) {
        re[k] = values[k] * std::cos(values[6 + k] * F06_DEG);
        im[k] = values[k] * std::sin(values[6 + k] * F06_DEG);
    }
    for (int32_t k = 0; k < 6; k += 3) {
        Rotate(node.outCsys, grid, re + k);
        Rotate(node.outCsys, grid, im + k);
    }
    for (int32_t k = 0; k < 6; ++k) {
        values[k] = std::hypot(re[k], im[k]);
        values[6 + k] = values[k] == 0.0 ? 0.0 : std::atan2(im[k], re[k]) / F06_DEG;
    }
}

// Reads the continuation line of a complex row: its fields 1 to 6 become values 6 to 11.
bool ReadContinuation(double* values)
{
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    F06_Split(F06_State()->line);
    for (int32_t k = 0; k < 6; ++k) values[6 + k] = F06_FieldReal(k + 1);
    return F06_State()->numbersOk != 0;
}

// The six vectors of a base, both slots: translations base..base+2, rotations base+4..base+6.
void CreateSix(int32_t base, int32_t* slots)
{
    for (int32_t k = 0; k < 6; ++k)
        F06_CreateVector(&slots[k], &slots[6 + k], base + k + (k >= 3 ? 1 : 0), F06_NO_POSITION, F06_NO_POSITION);
}

F06HeadingState HeadingState(const F06ReaderState* s)
{
    F06HeadingState h{};
    h.analysisType = s->analysisType, h.currentCase = s->currentCase, h.currentSetId = s->currentSetId;
    h.caseNumber = s->caseNumber, h.extraSetId = s->extraSetId, h.lastStep = s->lastStep;
    h.currentStep = s->currentStep, h.optimizationColumn = s->optimizationColumn;
    h.carriedElementId = s->carriedElementId;
    h.frequency = s->frequency, h.eigenvalue = s->eigenvalue, h.stepValue = s->stepValue;
    h.eigenvalueImaginary = s->eigenvalueImaginary, h.complexMode = s->complexMode;
    h.writeOk = s->writeOk, h.askNonlinear = s->askNonlinear, h.readNonlinear = s->readNonlinear;
    h.buckling = s->buckling, h.sort2 = s->sort2, h.complex = s->complex, h.magnitudePhase = s->magnitudePhase;
    h.askPsdFunctions = s->askPsdFunctions, h.skipPsdFunctions = s->skipPsdFunctions;
    h.askPlateCorners = s->askPlateCorners, h.skipPlateCorners = s->skipPlateCorners;
    h.nonlinearPlateRead = s->nonlinearPlateRead, h.askSolidCorners = s->askSolidCorners;
    h.skipSolidCorners = s->skipSolidCorners, h.skipSolidOptional = s->skipSolidOptional;
    h.askAxisymCorners = s->askAxisymCorners, h.skipAxisymCorners = s->skipAxisymCorners;
    h.nonlinearSolidRead = s->nonlinearSolidRead, h.nonlinearRodRead = s->nonlinearRodRead;
    h.nonlinearBeamRead = s->nonlinearBeamRead, h.stepsDropped = s->stepsDropped;
    h.cases = s->cases.size(), h.caseSets = s->caseSets.size(), h.eigenRows = s->eigenRows.size();
    h.dampings = s->dampings.size(), h.optimizationRows = s->optimizationRows.size();
    h.stepTable = s->stepTable.size();
    for (const auto& skipped : s->skippedTables) h.skippedTables += static_cast<size_t>(skipped.second);
    return h;
}

// Whether the table now opening at the current line was reached from the last recorded page break
// of a table of the same first vector, straight over its heading and with the state as it was:
// that heading, when it comes again, changes nothing and opens the same table.
bool HeadingRepeats(int32_t base)
{
    const F06ReaderState* s = F06_State();
    const F06PageHeading& h = s->pageHeading;
    return h.base == base && h.dataStart >= 0 && h.dataStart == Txt_LineStart() && HeadingState(s) == h.before;
}

// After a page break in a real case-sorted table (its first line current), the heading up to the
// next data line. When it is the heading the table was reopened after at the last page break
// (repeats), with the state unchanged, and the data line's grid is new (above every grid of the
// rows not yet stored, maxGrid, and without a value of the first vector in the set), the heading
// would reopen the same table in the same set: true, the data line current, the table reads on.
// Otherwise the heading is recorded, the reader goes back to the break's first line and false
// ends the table, which the main loop then reads on from as always.
bool ReadOnAcrossPage(int32_t base, bool repeats, int32_t maxGrid)
{
    constexpr size_t MOST_HEADING_LINES = 12;
    F06ReaderState* s = F06_State();
    const TxtMark first = Txt_MarkPlace();
    const std::string firstLine = s->line;
    const F06HeadingState before = HeadingState(s);
    std::vector<std::string> heading{firstLine};
    // A heading of solver messages stores them where it is read: it is never passed over. Nor is
    // a line that may have been cut, whose message comes when it is read again.
    bool plain = true;
    Txt_SetQuiet(true);
    while (true) {
        const std::string& last = heading.back();
        if (last.find("MESSAGE") != std::string::npos || last.find("FATAL") != std::string::npos) plain = false;
        if (!plain || heading.size() > MOST_HEADING_LINES) break;
        Txt_ReadLine(s->line);
        if (!Txt_LineWasRead() || Txt_LastLineFiltered() || std::strlen(s->line) + 1 >= sizeof s->line) {
            plain = false;
            break;
        }
        if (!F06_IsTextLineStart(s->line[0], s->line[0] != '\0' ? s->line[1] : '\0')) break;
        heading.emplace_back(s->line);
    }
    Txt_SetQuiet(false);
    if (plain && repeats && heading == s->pageHeading.lines && before == s->pageHeading.before) {
        // The grid as the table's opening reads it, and the test that opening makes of it.
        F06_Split(s->line);
        int32_t grid = 0;
        if (F06_FieldInt(1, &grid) && grid > maxGrid) {
            const bool checked = s->sort2 || (s->analysisType != ATYPE_STATIC && s->analysisType != ATYPE_MODES);
            const int32_t dataSet = checked ? 0 : Out_GetVectorDataSet(s->currentSetId, base);
            float value = 0.0f;
            if (dataSet == 0 || !Out_GetValue(dataSet, grid, &value)) return true;
        }
    }
    s->pageHeading.lines = plain ? std::move(heading) : std::vector<std::string>{};
    s->pageHeading.before = before;
    s->pageHeading.dataStart = plain ? Txt_LineStart() : -1;
    s->pageHeading.base = base;
    Txt_ReturnTo(first);
    std::memcpy(s->line, firstLine.c_str(), firstLine.size() + 1);
    return false;
}

// The letter of a row's type column ("G", "S" ...): the first word after the row's ID.
char RowType(const char* line)
{
    const char* p = line;
    while (*p == ' ' || *p == '0') {
        if (*p == '0' && p != line) break;  // a carriage-control 0 opens the line only
        ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
    while (*p == ' ') ++p;
    return (p[0] != '\0' && (p[1] == ' ' || p[1] == '\0')) ? *p : '\0';
}

// A row of scalar, extra or modal points ("S", "E", "M"): up to six consecutive points from the row's ID, each
// value its own point's only component (T1; in a complex table with its second part). The row is
// split already; rows gathered before it are handed over first, so the values go in ID order.
bool PutScalarRow(IfaceColumns* columns, const int32_t* slots, int32_t* lastPoint)
{
    F06ReaderState* s = F06_State();
    int32_t first = 0;
    const int32_t n = F06_FieldCount() - 2;
    if (!F06_FieldInt(1, &first) || first <= 0 || n < 1 || n > 6 || first > F06_MAX_ENTITY_ID - n) return false;
    double re[6] = {}, im[6] = {};
    for (int32_t k = 0; k < n; ++k) re[k] = F06_FieldReal(3 + k);
    if (!s->numbersOk) return false;
    if (s->complex) {
        if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
        if (F06_Split(s->line) != n) return false;
        for (int32_t k = 0; k < n; ++k) im[k] = F06_FieldReal(1 + k);
        if (!s->numbersOk) return false;
    }
    if (!IfaceCol_Flush(columns)) return false;
    bool ok = slots[0] == 0 || Out_PutValueRange(n, first, slots[0], re);
    if (ok && s->complex && slots[6] != 0) ok = Out_PutValueRange(n, first, slots[6], im);
    *lastPoint = first + n - 1;
    return ok;
}

// The shared row loop of the case-sorted six-component tables. The rows of a table go to the
// store as whole columns when the table ends; a real table reads on across a page break whose
// heading repeats the last one and opens the same table again.
void ReadNodalRows(int32_t base, int32_t* slots, double* values)
{
    F06ReaderState* s = F06_State();
    IfaceColumns columns;
    IfaceCol_Start(&columns, s->complex ? 12 : 6, slots);
    const bool repeats = HeadingRepeats(base);
    int32_t maxGrid = 0;
    do {
        // The common row (grid, type, six plain numbers) in one walk; any other through the split.
        int32_t grid = 0;
        const char type = RowType(s->line);
        if (type == 'S' || type == 'E' || type == 'M') {
            F06_Split(s->line);
            int32_t last = 0;
            s->numbersOk = 1;
            if (!PutScalarRow(&columns, slots, &last)) {
                if (!s->numbersOk) break;
                s->writeOk = 0;
                return;
            }
            maxGrid = std::max(maxGrid, last);
            continue;
        }
        if (Fld_ScanRow(s->line, 1, 6, &grid, values) && grid > 0) {
            s->numbersOk = 1;
        } else {
            F06_Split(s->line);
            if (!F06_FieldInt(1, &grid) || grid <= 0) break;
            for (int32_t k = 0; k < 6; ++k) values[k] = F06_FieldReal(3 + k);
            if (!s->numbersOk) break;
        }
        if (s->complex && !ReadContinuation(values)) break;
        NodalToGlobal(s, grid, values);
        s->writeOk = IfaceCol_AddRow(&columns, grid, values) ? 1 : 0;
        if (!s->writeOk) return;
        maxGrid = std::max(maxGrid, grid);
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr) ||
             (!s->complex && !s->sort2 && Txt_LastLineFiltered() && Txt_LineWasRead() &&
              ReadOnAcrossPage(base, repeats, maxGrid)));
    if (!IfaceCol_Flush(&columns)) s->writeOk = 0;
}

int32_t FirstGridOfTable()
{
    F06ReaderState* s = F06_State();
    if (!F06_ReadDataLine(true, false, "HARMONIC", nullptr, nullptr)) return 0;
    F06_Split(s->line);
    int32_t grid = 0;
    F06_FieldInt(1, &grid);
    return grid > 0 ? grid : 0;
}

}  // namespace

void F06_PrintReading(int32_t msgId, int32_t firstVector)
{
    const F06ReaderState* s = F06_State();
    int32_t id = firstVector;
    if (s->complex) id += s->magnitudePhase ? 0 : 2000000;
    if (!Out_VectorExists(s->currentSetId, id)) Msg_Print(MSGF_WARNING, msgId, static_cast<long>(F06_PrintedCase(s->currentCase)));
}

void F06_ReadNodalTable(int32_t analysisType, int32_t kind)
{
    F06ReaderState* s = F06_State();
    if (s->analysisType == ATYPE_NONE) s->analysisType = analysisType;
    F06_DetectComplex(true, false, nullptr);
    char title[F06_LINE_MAX];
    std::memcpy(title, s->line, sizeof title);
    if (!F06_SelectCaseOutputSet(title, false)) return;
    const int32_t grid = FirstGridOfTable();
    if (grid == 0) {
        // Rows that are no grid point's (the harmonics of a fluid or a ring, "1*  1090 ..."): the
        // table is passed over, named by its title without its number.
        if (Txt_LineWasRead()) {
            char words[F06_LINE_MAX];
            std::memcpy(words, title, sizeof words);
            const bool harmonics = s->patternSeen[0] != 0;
            if (char* number = std::strstr(words, "N O .")) *number = '\0';
            else if (char* no = std::strstr(words, "NO.")) *no = '\0';
            // by its rows' heading too: "REAL EIGENVECTOR (HARMONIC)"
            if (harmonics) std::snprintf(words + std::strlen(words), sizeof words - std::strlen(words), "  (HARMONIC)");
            F06_NoteSkippedTable(words);
        }
        return;
    }
    int32_t base = 0, msg = 0;
    switch (kind) {
    case 1: base = 2, msg = MSG_READING_DISPLACEMENTS; break;
    case 2: base = 12, msg = F06_MSG_VELOCITIES; break;
    case 3: base = 22, msg = F06_MSG_ACCELERATIONS; break;
    default: return;
    }
    if (!F06_PrepareSetForValue(base, grid, title)) return;
    int32_t slots[12] = {};
    double values[12] = {};
    F06_PrintReading(msg, base);
    CreateSix(base, slots);
    ReadNodalRows(base, slots, values);
}

void F06_ReadNodalForceTable(int32_t kind)
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, "ID+1 VALUE", nullptr, nullptr)) return;
    const bool scalar = s->patternSeen[0] != 0;
    F06_Split(s->line);
    int32_t grid = 0;
    if (!F06_FieldInt(1, &grid) || grid <= 0) return;
    const int32_t msg = kind == 0 ? F06_MSG_APPLIED : MSG_READING_CONSTRAINT_FORCES;
    if (scalar) {
        const int32_t vector = kind == 0 ? 60 : kind == 1 ? 59 : 159;
        int32_t dataSet = 0;
        F06_PrintReading(msg, vector);
        F06_CreateVector(&dataSet, nullptr, vector, F06_NO_POSITION, F06_NO_POSITION);
        do {
            const int32_t n = F06_Split(s->line) - 2;
            if (n > 6) return;
            int32_t first = 0;
            if (!F06_FieldInt(1, &first) || first <= 0 || first > F06_MAX_ENTITY_ID - 6) return;
            double values[6] = {};
            for (int32_t k = 0; k < n; ++k) values[k] = F06_FieldReal(3 + k);
            if (!s->numbersOk) return;
            if (n > 0) {
                s->writeOk = Out_PutValueRange(n, first, dataSet, values) ? 1 : 0;
                if (!s->writeOk) return;
            }
        } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
        return;
    }
    const int32_t base = kind == 0 ? 42 : kind == 1 ? 52 : 152;
    if (!F06_PrepareSetForValue(base, grid, nullptr)) return;
    int32_t slots[12] = {};
    double values[12] = {};
    F06_PrintReading(msg, base);
    CreateSix(base, slots);
    ReadNodalRows(base, slots, values);
}

void F06_ReadTemperatureTable()
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex temperatures are not read
    if (!F06_SelectCaseOutputSet(nullptr, true)) return;
    if (FirstGridOfTable() == 0) return;
    int32_t dataSet = 0;
    F06_PrintReading(MSG_READING_TEMPERATURES, 31);
    F06_CreateVector(&dataSet, nullptr, 31, F06_NO_POSITION, F06_NO_POSITION);
    do {
        const int32_t n = F06_Split(s->line) - 2;
        if (n > 6) return;
        int32_t first = 0;
        if (!F06_FieldInt(1, &first) || first <= 0 || first > F06_MAX_ENTITY_ID - 6) return;
        // Every point of the row is kept, a grid or scalar point the model does not hold too, as
        // the other grid-point tables keep theirs: the values are the file's.
        double values[6] = {};
        for (int32_t k = 0; k < n; ++k) values[k] = F06_FieldReal(3 + k);
        if (!s->numbersOk) return;
        if (n > 0) {
            s->writeOk = Out_PutValueRange(n, first, dataSet, values) ? 1 : 0;
            if (!s->writeOk) return;
        }
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
}

void F06_ReadNodalTableSort2(int32_t kind)
{
    F06ReaderState* s = F06_State();
    const bool heat = kind >= 0 && kind <= 4;
    if (!F06_DetectComplex(kind > 4, false, nullptr)) return;  // complex heat-transfer tables are not read
    if (kind == 3 || kind == 4) {
        F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
        if (std::strstr(s->line, "VALUE") == nullptr) kind += 3;
    }
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    int32_t grid = 0;
    if (!F06_TakeSort2Entity(&grid)) return;
    static const int32_t SCALARS[5] = {31, 121, 122, 60, 59};
    static const int32_t BASES[10] = {0, 0, 0, 0, 0, 2, 42, 52, 12, 22};
    if (kind < 0 || kind > 9) return;
    const bool scalar = kind <= 4;
    do {
        F06_Split(s->line);
        const char* typeField = F06_FieldText(2);
        const bool scalarPoint = (typeField[0] == 'S' || typeField[0] == 'E' || typeField[0] == 'M') && typeField[1] == '\0';
        const double step = F06_FieldReal(1);
        int32_t slots[12] = {};
        double values[12] = {};
        if (scalar) values[0] = F06_FieldReal(3);
        else
            for (int32_t k = 0; k < 6; ++k) values[k] = F06_FieldReal(3 + k);
        if (!s->numbersOk) return;
        if (!scalar && s->complex && !ReadContinuation(values)) return;
        const int32_t set = F06_StepOutputSet(step, heat);
        if (set <= 0) continue;  // a step without a set (the step table is full) is passed over
        s->currentSetId = set;
        if (scalar) {
            F06_CreateVector(&slots[0], nullptr, SCALARS[kind], F06_NO_POSITION, F06_NO_POSITION);
        } else {
            CreateSix(BASES[kind], slots);
            NodalToGlobal(s, grid, values);
        }
        int32_t count = scalar ? 1 : (s->complex ? 12 : 6);
        if (!scalar && scalarPoint) {
            // A scalar or extra point: its one component, T1 (and its second part).
            slots[1] = slots[6], values[1] = values[6];
            count = s->complex ? 2 : 1;
        }
        s->writeOk = Out_PutEntityValues(count, grid, slots, values) ? 1 : 0;
        if (!s->writeOk) return;
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
}
