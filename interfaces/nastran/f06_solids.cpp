// Solid element stress and strain tables of a printed-output listing (HEXA, PENTA, TETRA): per
// element a centre block and, with corner output the user accepts, a block per corner, each of
// three rows (X, Y, Z) holding normals, shears, principal values, direction cosines (kept when
// the ReadDirCos setting asks for them), the mean and the von Mises or octahedral value. Also
// the complex form (six components with partners), the one-line tables of the COSMIC dialect
// and the IHEX table of blocks per point.
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/settings.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/f06_internal.h"
#include "interfaces/nastran/nas_result_ids.h"
#include "results/output_ids.h"
#include "results/output_store.h"

namespace {

// The rows of a table in the COSMIC layout (one line an element: normals, shears, octahedral
// stress, pressure) from its first data line, the current line.
void ReadCosmicSolidRows();

}  // namespace

namespace {

constexpr int32_t SOLID_SLOTS = 20;
constexpr int32_t SOLID_POSITIONS = 9;  // centre, corners 1 to 8
constexpr int32_t MAX_GRID_POINTS = 20;
constexpr int32_t LAST_SLOT = 7;  // von Mises or octahedral: made by the reader
// The octahedral shear stress and strain a listing prints (corners 10000 + 200 * corner above).
constexpr int32_t SOLID_OCT_STRESS = 60033;
constexpr int32_t SOLID_OCT_STRAIN = 60034;

// One slot: the row (0 X, 1 Y, 2 Z), the field, the stress and strain vectors, and whether the
// slot is a direction cosine (read only with the ReadDirCos setting).
struct SolidSlot {
    int32_t row, field, stress, strain;
    bool cosine;
};

const SolidSlot SOLID_LAYOUT[SOLID_SLOTS] = {
    {0, 3, 60010, 60050, false},  {0, 5, 60013, 60053, false},  {0, 7, 60016, 60056, false},
    {0, 9, 60019, 60062, true},   {0, 10, 60020, 60063, true},  {0, 11, 60021, 60064, true},
    {0, 12, 60029, 60060, false}, {0, 13, 60031, 60061, false}, {1, 2, 60011, 60051, false},
    {1, 4, 60014, 60054, false},  {1, 6, 60017, 60057, false},  {1, 8, 60022, 60065, true},
    {1, 9, 60023, 60066, true},   {1, 10, 60024, 60067, true},  {2, 2, 60012, 60052, false},
    {2, 4, 60015, 60055, false},  {2, 6, 60018, 60058, false},  {2, 8, 60025, 60068, true},
    {2, 9, 60026, 60069, true},   {2, 10, 60027, 60070, true},
};
const char* const ROW_START[3] = {"X", "Y", "Z"};
const char* const ROW_SHEAR[3] = {" XY ", " YZ ", " ZX "};

bool HasSolidText(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// Data sets of one position (0 centre, k + 1 corner k). The last slot is made here, titled by what
// the table prints there (an IHEX table's "MAX SHEAR" column is the octahedral shear).
void CreateSolidStressPosition(bool strains, bool vonMises, int32_t position, int32_t* slots)
{
    const F06ReaderState* s = F06_State();
    const int32_t corner = position == 0 ? F06_NO_POSITION : position - 1;
    for (int32_t k = 0; k < SOLID_SLOTS; ++k) {
        slots[k] = 0;
        const SolidSlot& c = SOLID_LAYOUT[k];
        if (c.cosine && s->skipSolidOptional) continue;
        if (k == LAST_SLOT) continue;
        F06_CreateVector(&slots[k], nullptr, strains ? c.strain : c.stress, F06_NO_POSITION, corner);
    }
    const char* kind = vonMises ? "VonMises" : "OctShear";
    const char* quantity = strains ? "Strain" : "Stress";
    char title[64];
    // Von Mises under the ID every road gives it; the octahedral shear, another quantity, under
    // an ID of its own, so that a vector ID means one thing whatever the solver.
    int32_t id = vonMises ? (strains ? 60061 : 60031) : (strains ? SOLID_OCT_STRAIN : SOLID_OCT_STRESS);
    if (position == 0) {
        std::snprintf(title, sizeof title, "Solid %s %s", kind, quantity);
    } else {
        id += 10000 + 200 * corner;
        std::snprintf(title, sizeof title, "SolidC%d %s %s", position, kind, quantity);
    }
    if (s->currentSetId > 0) slots[LAST_SLOT] = Out_FindOrCreateVector(s->currentSetId, id, strains ? 5 : 4, title);
}

// The solid tables print the mean pressure, -(sx + sy + sz) / 3 (of strains likewise), where the
// mean stress goes: the store holds the mean stress, +(sx + sy + sz) / 3, as the principal values
// of other solvers' results give it.
void MeanStressFromPressure(double* values) { values[6] = -values[6]; }

// The maximum shear stress, half the spread of the three principal values (slots 2, 10 and 16).
double TrescaShear(const double* values)
{
    const double a = values[2], b = values[10], c = values[16];
    const double high = a > b ? (a > c ? a : c) : (b > c ? b : c);
    const double low = a < b ? (a < c ? a : c) : (b < c ? b : c);
    return (high - low) / 2;
}

// Reads the row's slots from the split line; shift moves the fields of the X row right (IHEX).
void ReadRow(int32_t row, double* values, int32_t shift = 0)
{
    const bool cosines = !F06_State()->skipSolidOptional;
    for (int32_t k = 0; k < SOLID_SLOTS; ++k) {
        const SolidSlot& c = SOLID_LAYOUT[k];
        if (c.row == row && (cosines || !c.cosine)) values[k] = F06_FieldReal(c.field + (row == 0 ? shift : 0));
    }
}

// The Y or Z row after an X row: the next line, a text line starting with the row letter and
// holding the row's shear word.
bool ReadFollowingRow(int32_t row, double* values)
{
    F06ReaderState* s = F06_State();
    if (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return false;
    if (!Txt_LineWasRead() || s->line[0] != ROW_START[row][0] || !HasSolidText(s->line, ROW_SHEAR[row])) return false;
    F06_SeparateNegativeNumbers(s->line, sizeof s->line);
    F06_Split(s->line);
    ReadRow(row, values);
    return true;
}

// The three rows of a block whose X row is the current line.
bool ReadSolidBlock(double* values, int32_t shift = 0)
{
    F06ReaderState* s = F06_State();
    F06_SeparateNegativeNumbers(s->line, sizeof s->line);
    F06_Split(s->line);
    ReadRow(0, values, shift);
    if (!ReadFollowingRow(1, values) || !ReadFollowingRow(2, values)) return false;
    // VYR prints the principal values unordered: largest to Max, middle to Int, smallest to Min
    if (s->programCode == PROG_VYR_NASTRAN) F06_SortThreeDescending(&values[2], &values[16], &values[10]);
    return true;
}

// The element line (letters blanked, split): element ID and its grid-point count.
bool ElementLine(int32_t nodeCount, int32_t* element)
{
    F06ReaderState* s = F06_State();
    F06_LettersToBlanks(s->line);
    F06_Split(s->line);
    if (!F06_FieldInt(1, element) || *element <= 0) return false;
    int32_t points = 0;
    // VYR writes the count after an equals sign
    F06_FieldInt(s->programCode == PROG_VYR_NASTRAN && F06_FieldHas(2, "=") ? 5 : 3, &points);
    return points >= nodeCount && points <= MAX_GRID_POINTS;
}

// The corner question, once per listing for every solid table; the ReadDirCos setting is taken
// with it.
void AskCorners(bool strains)
{
    F06ReaderState* s = F06_State();
    if (!s->askSolidCorners) return;
    s->askSolidCorners = 0;
    s->skipSolidOptional = Core_Settings().ReadDirCos ? 0 : 1;
    // The strain tables ask with No as the default button, the stress tables with Yes.
    if (!s->skipSolidCorners) s->skipSolidCorners = F06_Ask(MSG_SOLID_CORNERS, nullptr, strains) == 1 ? 0 : 1;
}

const char* CentreWord()
{
    const int32_t code = F06_State()->programCode;
    return code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN ? "CENTER" : "CNTR";
}

constexpr int32_t COMPLEX_PARTS = 6;

// The six components of one position with their partners.
void CreateComplexPosition(bool strains, int32_t position, int32_t* first, int32_t* second)
{
    const int32_t corner = position == 0 ? F06_NO_POSITION : position - 1;
    for (int32_t k = 0; k < COMPLEX_PARTS; ++k) {
        first[k] = second[k] = 0;
        F06_CreateVector(&first[k], &second[k], (strains ? 60050 : 60010) + k, F06_NO_POSITION, corner);
    }
}

bool StoreComplex(int32_t element, const int32_t* first, const int32_t* second, const double* a, const double* b)
{
    F06ReaderState* s = F06_State();
    s->writeOk =
        Out_PutEntityValues(COMPLEX_PARTS, element, first, a) && Out_PutEntityValues(COMPLEX_PARTS, element, second, b)
            ? 1
            : 0;
    return s->writeOk != 0;
}

// The complex form: per position a line of six first parts and a line of six second parts.
void ReadComplexSolidTable(bool strains, int32_t nodeCount)
{
    F06ReaderState* s = F06_State();
    const char* centreWord = CentreWord();
    if (s->nonlinearSolidRead || !F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    if (!HasSolidText(s->line, "GRID")) s->skipSolidCorners = 1;
    if (s->line[0] == '0') s->line[0] = ' ';
    char copy[F06_LINE_MAX];
    std::memcpy(copy, s->line, sizeof copy);
    F06_LettersToBlanks(copy);
    F06_Split(copy);
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    AskCorners(strains);
    const int32_t key = strains ? 60050 : 60010;
    if (!F06_PrepareSetForValue(key, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, s->magnitudePhase ? key : key + 2000000))
        F06_PrintElementMessage(strains ? F06_MSG_ELEMENT_STRAINS : MSG_READING_STRESSES, STR_SOLID_TYPE);
    int32_t first[SOLID_POSITIONS][COMPLEX_PARTS] = {}, second[SOLID_POSITIONS][COMPLEX_PARTS] = {};
    for (int32_t p = 0; p < (s->skipSolidCorners ? 1 : SOLID_POSITIONS); ++p)
        CreateComplexPosition(strains, p, first[p], second[p]);

    while (true) {
        if (s->line[0] == '0') s->line[0] = ' ';
        if (!ElementLine(nodeCount, &element)) return;
        while (true) {
            if (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr) || !Txt_LineWasRead()) return;
            if (!HasSolidText(s->line, centreWord)) continue;
            std::memcpy(copy, s->line, sizeof copy);
            if (F06_Split(copy) == 7 && F06_FieldHas(1, centreWord)) break;
        }
        double a[COMPLEX_PARTS], b[COMPLEX_PARTS];
        for (int32_t k = 0; k < COMPLEX_PARTS; ++k) a[k] = F06_FieldReal(2 + k);
        F06_ReadSecondParts(COMPLEX_PARTS, b);
        if (!Txt_LineWasRead()) return;
        if (!StoreComplex(element, first[0], second[0], a, b)) return;
        for (int32_t k = 0; k < nodeCount; ++k) {
            if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
            F06_Split(s->line);
            for (int32_t c = 0; c < COMPLEX_PARTS; ++c) a[c] = F06_FieldReal(2 + c);
            F06_ReadSecondParts(COMPLEX_PARTS, b);
            if (!Txt_LineWasRead()) return;
            if (s->skipSolidCorners) continue;
            const int32_t p = Nas_SolidCornerCode(nodeCount, k) + 1;
            if (!StoreComplex(element, first[p], second[p], a, b)) return;
        }
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
    }
}

void ReadSolidTable(bool strains, int32_t nodeCount)
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    if (s->complex) {
        ReadComplexSolidTable(strains, nodeCount);
        return;
    }
    const int32_t code = s->programCode;
    const char* centreWord = CentreWord();
    char title[F06_LINE_MAX];
    std::memcpy(title, s->line, sizeof title);
    if (!F06_ReadDataLine(true, false, code == PROG_KZW_NASTRAN ? "VON MISES" : "MISES", "OCTAHEDRAL", "TAU-0")) return;
    const bool vonMises = s->patternSeen[0] != 0;
    // A table of the COSMIC layout (one line an element, the octahedral stress and the pressure
    // after the shears), whatever dialect the listing was read as.
    if (!vonMises && s->patternSeen[1] != 0 && s->patternSeen[2] != 0 && !strains) {
        ReadCosmicSolidRows();
        return;
    }
    if (s->nonlinearSolidRead || !F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!HasSolidText(s->line, "GRID")) s->skipSolidCorners = 1;
    int32_t element = 0;
    F06_LettersToBlanks(s->line);
    F06_Split(s->line);
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    AskCorners(strains);
    const int32_t first = strains ? 60050 : 60010;
    if (!F06_PrepareSetForValue(first, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, first))
        F06_PrintElementMessage(strains ? F06_MSG_ELEMENT_STRAINS : MSG_READING_STRESSES, STR_SOLID_TYPE);
    int32_t slots[SOLID_POSITIONS][SOLID_SLOTS] = {};
    for (int32_t p = 0; p < (s->skipSolidCorners ? 1 : SOLID_POSITIONS); ++p)
        CreateSolidStressPosition(strains, vonMises, p, slots[p]);

    bool none = true;
    while (true) {
        if (!ElementLine(nodeCount, &element)) {
            // A table whose first element line is none of this layout's: named, not dropped.
            if (none) F06_NoteSkippedTable(title);
            return;
        }
        none = false;
        // the centre's X row
        while (true) {
            if (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr) || !Txt_LineWasRead()) return;
            if (HasSolidText(s->line, centreWord) && HasSolidText(s->line, " X ") && HasSolidText(s->line, " XY "))
                break;
        }
        double values[SOLID_SLOTS] = {};
        if (!ReadSolidBlock(values)) return;
        MeanStressFromPressure(values);
        s->writeOk = Out_PutEntityValues(SOLID_SLOTS, element, slots[0], values) ? 1 : 0;
        if (!s->writeOk) return;
        for (int32_t k = 0; k < nodeCount; ++k) {
            if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
            double corner[SOLID_SLOTS] = {};
            if (!ReadSolidBlock(corner)) return;
            if (s->skipSolidCorners) continue;
            MeanStressFromPressure(corner);
            s->writeOk =
                Out_PutEntityValues(SOLID_SLOTS, element, slots[Nas_SolidCornerCode(nodeCount, k) + 1], corner) ? 1 : 0;
            if (!s->writeOk) return;
        }
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
    }
}

}  // namespace

void F06_SeparateNegativeNumbers(char* line, size_t size)
{
    const char* l = std::strchr(line, 'L');
    if (l == nullptr || size < 2) return;
    const size_t at = static_cast<size_t>(l - line);
    // from the far end back, so that an insertion does not move a place still to be looked at
    for (size_t off = 15; off >= 2; --off) {
        const size_t n = std::strlen(line);
        const size_t p = at + off;
        if (p >= n || line[p] != '-') continue;
        const size_t grown = n + 1 < size ? n + 1 : size - 1;  // a full line loses its last character
        std::memmove(line + p + 1, line + p, grown - p - 1);
        line[p] = ' ';
        line[grown] = '\0';
    }
}

void F06_SortThreeDescending(double* a, double* b, double* c)
{
    if (*a < *b) std::swap(*a, *b);
    if (*a < *c) std::swap(*a, *c);
    if (*b < *c) std::swap(*b, *c);
}

namespace {

// After a nonlinear solid table the linear ones hold the same values again: passed over, named.
bool PassedForNonlinear()
{
    F06ReaderState* s = F06_State();
    if (!s->nonlinearSolidRead) return false;
    F06_NoteSkippedRepeat(s->line);
    return true;
}

}  // namespace

void F06_ReadSolidStresses(int32_t nodeCount)
{
    if (!PassedForNonlinear()) ReadSolidTable(false, nodeCount);
}

void F06_ReadSolidStrains(int32_t nodeCount)
{
    if (!PassedForNonlinear()) ReadSolidTable(true, nodeCount);
}

void F06_ReadComplexSolidTable(int32_t nodeCount, int32_t stresses) { ReadComplexSolidTable(stresses == 0, nodeCount); }

void F06_ReadCosmicSolidStresses()
{
    F06ReaderState* s = F06_State();
    if (PassedForNonlinear()) return;
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex tables are not read
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    ReadCosmicSolidRows();
}

namespace {

void ReadCosmicSolidRows()
{
    F06ReaderState* s = F06_State();
    if (s->nonlinearSolidRead || !F06_SelectCaseOutputSet(nullptr, false)) return;
    F06_Split(s->line);
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(60010, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, 60010)) F06_PrintElementMessage(MSG_READING_STRESSES, STR_SOLID_TYPE);
    // normals, the shears in the dialect's order yz, zx, xy, the octahedral value and the pressure
    static const int32_t VECTORS[8] = {60010, 60011, 60012, 60014, 60015, 60013, SOLID_OCT_STRESS, 60029};
    int32_t slots[8] = {};
    for (int32_t k = 0; k < 8; ++k) {
        if (VECTORS[k] == SOLID_OCT_STRESS) {
            if (s->currentSetId > 0)
                slots[k] = Out_FindOrCreateVector(s->currentSetId, SOLID_OCT_STRESS, 4, "Solid OctShear Stress");
            continue;
        }
        F06_CreateVector(&slots[k], nullptr, VECTORS[k], F06_NO_POSITION, F06_NO_POSITION);
    }
    do {
        F06_Split(s->line);
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        double values[8];
        for (int32_t k = 0; k < 8; ++k) values[k] = F06_FieldReal(2 + k);
        values[7] = -values[7];  // the pressure P, stored as the mean stress
        s->writeOk = Out_PutEntityValues(8, element, slots, values) ? 1 : 0;
        if (!s->writeOk) return;
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
}

}  // namespace

void F06_ReadIhexStresses()
{
    F06ReaderState* s = F06_State();
    if (PassedForNonlinear()) return;
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex tables are not read
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    if (s->nonlinearSolidRead || !F06_SelectCaseOutputSet(nullptr, false)) return;
    bool asked = false;
    do {
        char copy[F06_LINE_MAX];
        std::memcpy(copy, s->line, sizeof copy);
        F06_Split(copy);
        int32_t element = 0, point = 0;
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        F06_FieldInt(2, &point);
        if (!asked) {
            asked = true;
            AskCorners(false);
        }
        // the block's place: the centre, or the first of the element's corners holding the grid
        int32_t position = 0;
        if (point != 0) {
            position = -1;
            ElementRecord e{};
            int32_t id = element;
            if (!s->skipSolidCorners && Db_Read(id, &e))
                for (int32_t k = 0; k < 8 && position < 0; ++k)
                    if (e.node[k] == point) position = k + 1;
        }
        if (position < 0) {
            // an unknown grid or skipped corners: the Y and Z rows are passed by
            double scratch[SOLID_SLOTS] = {};
            if (!ReadSolidBlock(scratch, 1)) return;
        } else {
            const int32_t key = position == 0 ? 60010 : 70010 + 200 * (position - 1);
            if (!F06_PrepareSetForValue(key, element, nullptr)) return;
            int32_t slots[SOLID_SLOTS] = {};
            CreateSolidStressPosition(false, false, position, slots);
            int32_t tresca = 0;
            F06_CreateVector(&tresca, nullptr, 60028, F06_NO_POSITION, position == 0 ? F06_NO_POSITION : position - 1);
            double values[SOLID_SLOTS] = {};
            if (!ReadSolidBlock(values, 1)) return;
            MeanStressFromPressure(values);
            const double shear = TrescaShear(values);
            s->writeOk = Out_PutEntityValues(SOLID_SLOTS, element, slots, values) &&
                                 Out_PutEntityValues(1, element, &tresca, &shear)
                             ? 1
                             : 0;
            if (!s->writeOk) return;
        }
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
}
