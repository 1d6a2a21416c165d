// Solid element stress and strain tables of a printed-output listing (HEXA, PENTA, TETRA): per
// element a centre block and, with corner output the user accepts, a block per corner, each of
// three rows (X, Y, Z) holding normals, shears, principal values, direction cosines (kept when
// the ReadDirCos setting asks for them), the mean and the von Mises or octahedral value.
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/analysis_codes.h"
#include "core/settings.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/f06_internal.h"
#include "interfaces/nastran/nas_result_ids.h"
#include "results/output_ids.h"
#include "results/output_store.h"

namespace {

constexpr int32_t SOLID_SLOTS = 20;
constexpr int32_t SOLID_POSITIONS = 9;  // centre, corners 1 to 8
constexpr int32_t MAX_GRID_POINTS = 20;
constexpr int32_t LAST_SLOT = 7;        // von Mises or octahedral: made by the reader

// One slot: the row (0 X, 1 Y, 2 Z), the field, the stress and strain vectors, and whether the
// slot is a direction cosine (read only with the ReadDirCos setting).
struct SolidSlot {
    int32_t row, field, stress, strain;
    bool cosine;
};

const SolidSlot SOLID_LAYOUT[SOLID_SLOTS] = {
    {0, 3, 60010, 60050, false}, {0, 5, 60013, 60053, false}, {0, 7, 60016, 60056, false},
    {0, 9, 60019, 60062, true},  {0, 10, 60020, 60063, true}, {0, 11, 60021, 60064, true},
    {0, 12, 60029, 60060, false}, {0, 13, 60031, 60061, false},
    {1, 2, 60011, 60051, false}, {1, 4, 60014, 60054, false}, {1, 6, 60017, 60057, false},
    {1, 8, 60022, 60065, true},  {1, 9, 60023, 60066, true},  {1, 10, 60024, 60067, true},
    {2, 2, 60012, 60052, false}, {2, 4, 60015, 60055, false}, {2, 6, 60018, 60058, false},
    {2, 8, 60025, 60068, true},  {2, 9, 60026, 60069, true},  {2, 10, 60027, 60070, true},
};
const char* const ROW_START[3] = {"X", "Y", "Z"};
const char* const ROW_SHEAR[3] = {" XY ", " YZ ", " ZX "};

bool Has(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// Data sets of one position (0 centre, k + 1 corner k).
void CreateSolidPosition(bool strains, bool vonMises, int32_t position, int32_t* slots)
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
    int32_t id = strains ? 60061 : 60031;
    if (position == 0) {
        std::snprintf(title, sizeof title, "Solid %s %s", kind, quantity);
    } else {
        id += 10000 + 200 * corner;
        std::snprintf(title, sizeof title, "SolidC%d %s %s", position, kind, quantity);
    }
    if (s->currentSetId > 0) slots[LAST_SLOT] = Out_FindOrCreateVector(s->currentSetId, id, strains ? 5 : 4, title);
}

// Reads the row's slots from the split line.
void ReadRow(int32_t row, double* values)
{
    const bool cosines = !F06_State()->skipSolidOptional;
    for (int32_t k = 0; k < SOLID_SLOTS; ++k) {
        const SolidSlot& c = SOLID_LAYOUT[k];
        if (c.row == row && (cosines || !c.cosine)) values[k] = F06_FieldReal(c.field);
    }
}

// The Y or Z row after an X row: the next line, a text line starting with the row letter and
// holding the row's shear word.
bool ReadFollowingRow(int32_t row, double* values)
{
    F06ReaderState* s = F06_State();
    if (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return false;
    if (!Txt_LineWasRead() || s->line[0] != ROW_START[row][0] || !Has(s->line, ROW_SHEAR[row])) return false;
    F06_SeparateNegativeNumbers(s->line, sizeof s->line);
    F06_Split(s->line);
    ReadRow(row, values);
    return true;
}

// The three rows of a block whose X row is the current line.
bool ReadBlock(double* values)
{
    F06ReaderState* s = F06_State();
    F06_SeparateNegativeNumbers(s->line, sizeof s->line);
    F06_Split(s->line);
    ReadRow(0, values);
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

void ReadSolidTable(bool strains, int32_t nodeCount)
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    if (s->complex) {
        // complex solid tables are not read
        F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
        return;
    }
    const int32_t code = s->programCode;
    const char* centreWord = code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN ? "CENTER" : "CNTR";
    if (!F06_ReadDataLine(true, false, code == PROG_KZW_NASTRAN ? "VON MISES" : "MISES", nullptr, nullptr)) return;
    const bool vonMises = s->patternSeen[0] != 0;
    if (s->nonlinearSolidRead || !F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!Has(s->line, "GRID")) s->skipSolidCorners = 1;
    int32_t element = 0;
    F06_LettersToBlanks(s->line);
    F06_Split(s->line);
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (s->askSolidCorners) {
        s->askSolidCorners = 0;
        s->skipSolidOptional = Core_Settings().ReadDirCos ? 0 : 1;
        if (!s->skipSolidCorners) s->skipSolidCorners = F06_Ask(F06_MSG_SOLID_CORNERS, nullptr) == 1 ? 0 : 1;
    }
    const int32_t first = strains ? 60050 : 60010;
    if (!F06_PrepareSetForValue(first, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, first))
        F06_PrintElementMessage(strains ? F06_MSG_ELEMENT_STRAINS : F06_MSG_ELEMENT_STRESSES, F06_STR_SOLID);
    int32_t slots[SOLID_POSITIONS][SOLID_SLOTS] = {};
    for (int32_t p = 0; p < (s->skipSolidCorners ? 1 : SOLID_POSITIONS); ++p)
        CreateSolidPosition(strains, vonMises, p, slots[p]);

    while (true) {
        if (!ElementLine(nodeCount, &element)) return;
        // the centre's X row
        while (true) {
            if (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr) || !Txt_LineWasRead()) return;
            if (Has(s->line, centreWord) && Has(s->line, " X ") && Has(s->line, " XY ")) break;
        }
        double values[SOLID_SLOTS] = {};
        if (!ReadBlock(values)) return;
        s->writeOk = Out_PutEntityValues(SOLID_SLOTS, element, slots[0], values) ? 1 : 0;
        if (!s->writeOk) return;
        for (int32_t k = 0; k < nodeCount; ++k) {
            if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
            double corner[SOLID_SLOTS] = {};
            if (!ReadBlock(corner)) return;
            if (s->skipSolidCorners) continue;
            s->writeOk = Out_PutEntityValues(SOLID_SLOTS, element, slots[Nas_SolidCornerCode(nodeCount, k) + 1], corner) ? 1 : 0;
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

void F06_ReadSolidStresses(int32_t nodeCount) { ReadSolidTable(false, nodeCount); }

void F06_ReadSolidStrains(int32_t nodeCount) { ReadSolidTable(true, nodeCount); }
