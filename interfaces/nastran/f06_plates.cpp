// Plate element tables of a printed-output listing: forces (membrane forces, bending moments and
// transverse shears per unit length), stresses and strains (two fibres, or mid-surface strains
// and curvatures), at the element centre and, in tables with corner output that the user agrees
// to read, at each corner grid (the corner's place among the element's nodes picks its vectors;
// without the element in the model, the corner's place in the listing's order).
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

constexpr int32_t POSITIONS = 5;  // centre, corners 1 to 4
constexpr int32_t PLATE_FORCE_CENTRE = 7206;
const int32_t PLATE_FORCE_VECTORS[8] = {7006, 7007, 7008, 7011, 7012, 7013, 7014, 7015};

bool IsCentreLine() { return F06_FieldHas(2, "CEN") || F06_FieldHas(2, "CNTR"); }

bool UsesOptionWord(int32_t code) { return code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN; }

// Whether the table has corner lines: the option word of the title (or of the line below a
// complex title) in the dialects that print it.
bool TableHasCorners(bool cornerOutput)
{
    F06ReaderState* s = F06_State();
    const bool optionDialect = UsesOptionWord(s->programCode);
    bool optionFound = false;
    F06_DetectComplex(true, optionDialect && !cornerOutput, &optionFound);
    if (optionDialect && !s->complex) return cornerOutput || std::strstr(s->line, "OPTION = ") != nullptr;
    return cornerOutput || optionFound;
}

// The corner question, asked once per listing for force, stress and strain tables together.
void AskCornersOnce(bool cornerOutput)
{
    F06ReaderState* s = F06_State();
    if (!s->askPlateCorners || !cornerOutput) return;
    s->askPlateCorners = 0;
    s->skipPlateCorners = F06_Ask(MSG_PLATE_CORNERS, nullptr) == 1 ? 0 : 1;
}

// With corners skipped, passes over corner lines up to the next centre line (split).
bool SkipToCentreLine()
{
    F06ReaderState* s = F06_State();
    while (!IsCentreLine()) {
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return false;
        F06_Split(s->line);
    }
    return true;
}

// The element, position and first value field of the split line of a plate table: without
// corner output an element line; with it a centre line (field 2 "CEN" or "CNTR", the element
// carried to the corner lines after it) or a corner line (a grid of the carried element; its
// place among the element's nodes is the position). Corner lines of a declined corner question
// are passed over first. False ends the table: an element ID of 0, a grid that is not a node of
// the element (or a corner line before any centre line), the end of the table.
bool PlateLinePlace(bool cornerOutput, int32_t* element, int32_t* position, int32_t* start, int32_t* cornersRead)
{
    F06ReaderState* s = F06_State();
    *position = 0;
    *start = 2;
    if (!cornerOutput) return F06_FieldInt(1, element) && *element > 0;
    if (s->skipPlateCorners && !SkipToCentreLine()) return false;
    if (IsCentreLine()) {
        if (!F06_FieldInt(1, element) || *element <= 0) return false;
        *cornersRead = 0;
        s->carriedElementId = *element;
        *start = 3;
        return true;
    }
    ++*cornersRead;
    *element = s->carriedElementId;
    int32_t grid = 0;
    if (!F06_FieldInt(1, &grid) || grid <= 0 || *element <= 0) return false;
    // A model without the element (results read before, or without, the deck): the listing
    // prints the corners in the element's order of nodes, so the order of the lines is the place.
    if (!Db_RecordExists(DBT_ELEMENT, SET_MAIN, *element)) {
        *position = *cornersRead <= 4 ? *cornersRead : -1;
        return *position > 0;
    }
    *position = F06_ElementNodePosition(*element, grid);
    return *position > 0;
}

}  // namespace

void F06_ReadPlateForces(bool cornerOutput, int32_t cornerCount)
{
    F06ReaderState* s = F06_State();
    cornerOutput = TableHasCorners(cornerOutput);
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    const bool vyr = s->programCode == PROG_VYR_NASTRAN;
    if (!F06_ReadDataLine(true, false, vyr ? "GRID" : nullptr, nullptr, nullptr)) return;
    if (vyr) cornerOutput = s->patternSeen[0] != 0;
    F06_Split(s->line);
    if (cornerOutput && !SkipToCentreLine()) return;
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(PLATE_FORCE_CENTRE, element, nullptr)) return;

    const int32_t centreId = PLATE_FORCE_CENTRE + (s->complex && !s->magnitudePhase ? 2000000 : 0);
    if (!Out_VectorExists(s->currentSetId, centreId)) {
        AskCornersOnce(cornerOutput);
        F06_PrintElementForces(STR_PLATE, PLATE_FORCE_CENTRE);
    }
    const bool corners = cornerOutput && !s->skipPlateCorners;
    // first[p][k], then second[p][k]: one row of 16 data sets per position
    int32_t slots[POSITIONS][16] = {};
    for (int32_t p = 0; p < (corners ? POSITIONS : 1); ++p) {
        const int32_t corner = p == 0 ? F06_NO_POSITION : p - 1;
        for (int32_t k = 0; k < 8; ++k)
            F06_CreateVector(&slots[p][k], &slots[p][8 + k], PLATE_FORCE_VECTORS[k], F06_NO_POSITION, corner);
    }
    const int32_t count = s->complex ? 16 : 8;
    int32_t cornersRead = 0;
    s->carriedElementId = 0;
    while (true) {
        double values[16] = {};
        int32_t position = 0, start = 2;
        if (!PlateLinePlace(cornerOutput, &element, &position, &start, &cornersRead)) return;
        for (int32_t k = 0; k < 8; ++k) values[k] = F06_FieldReal(start + k);
        // A node past the four corners (the listing does not match the model) has no vectors:
        // its line is passed over.
        const bool store = position < POSITIONS;
        if (!s->numbersOk) return;
        if (s->complex && !F06_ReadSecondParts(8, values + 8)) return;
        if (store) {
            s->writeOk = Out_PutEntityValues(count, element, slots[position], values) ? 1 : 0;
            if (!s->writeOk) return;
        }
        const bool moreCorners = cornerOutput && !s->skipPlateCorners && cornersRead < cornerCount;
        if (!F06_ReadDataLine(moreCorners, false, nullptr, nullptr, nullptr)) return;
        F06_Split(s->line);
    }
}

namespace {

enum PlateForm : uint8_t { FORM_STRESS, FORM_STRAIN, FORM_CURVATURE };

// The columns of the two lines of one position: base IDs of columns 1 to 6 (normal-x, normal-y,
// shear-xy with a partner in complex tables, angle, major, minor), of the last column by the
// heading (von Mises or maximum shear), and the layer; column 0 is the fibre distance.
struct FibreColumns {
    int32_t keys[6];
    int32_t vonMises, maxShear;
    int32_t layer;
    bool fibreDistance;
};

const FibreColumns PLATE_COLUMNS[3][2] = {
    {{{7020, 7021, 7023, 7029, 7026, 7027}, 7033, 7031, 0, true},
     {{7020, 7021, 7023, 7029, 7026, 7027}, 7033, 7031, -2, true}},
    {{{7065, 7066, 7068, 7074, 7071, 7072}, 7077, 7076, 0, true},
     {{7065, 7066, 7068, 7074, 7071, 7072}, 7077, 7076, -2, true}},
    {{{7065, 7066, 7068, 7074, 7071, 7072}, 7077, 7076, -1, false},
     {{6070, 6071, 6072, 6073, 6074, 6075}, 6077, 6076, F06_NO_POSITION, false}},
};
// First vector of each form (centre, bottom fibre or mid-surface): the set's mark of the table.
const int32_t PLATE_FIRST[3] = {7420, 7465, 7265};

// The data sets of one position: 16 first slots (8 per line) and 6 partners (columns 1 to 3 of
// each line).
struct PositionSlots {
    int32_t first[16];
    int32_t partner[6];
};

void CreatePosition(PlateForm form, bool vonMises, int32_t position, PositionSlots* out)
{
    *out = PositionSlots{};
    const int32_t corner = position == 0 ? F06_NO_POSITION : position - 1;
    for (int32_t line = 0; line < 2; ++line) {
        const FibreColumns& c = PLATE_COLUMNS[form][line];
        int32_t* slots = out->first + 8 * line;
        if (c.fibreDistance) {
            // fibre distances: bottom 6044, top 6043 at the centre; corner keys by corner
            if (position == 0) F06_CreateVector(&slots[0], nullptr, line == 0 ? 6044 : 6043, F06_NO_POSITION, corner);
            else F06_CreateVector(&slots[0], nullptr, line == 0 ? 100008 : 100007, c.layer, corner);
        }
        for (int32_t k = 1; k < 8; ++k) {
            const int32_t key = k == 7 ? (vonMises ? c.vonMises : c.maxShear) : c.keys[k - 1];
            int32_t* partner = k <= 3 ? &out->partner[3 * line + k - 1] : nullptr;
            F06_CreateVector(&slots[k], partner, key, c.layer, corner);
        }
    }
}

// Values of one line from field start: real lines the fibre distance (when printed) and seven
// columns; complex lines the fibre distance and three pairs.
void ReadFibreLine(int32_t start, bool fibreDistance, double* values, double* second)
{
    if (F06_State()->complex) {
        values[0] = F06_FieldReal(start);
        for (int32_t k = 0; k < 3; ++k) {
            values[1 + k] = F06_FieldReal(start + 1 + 2 * k);
            second[k] = F06_FieldReal(start + 2 + 2 * k);
        }
        return;
    }
    if (fibreDistance) values[0] = F06_FieldReal(start++);
    for (int32_t k = 1; k < 8; ++k) values[k] = F06_FieldReal(start + k - 1);
}

// Splits the current line; complex lines have their slashes blanked first.
void SplitPlateLine()
{
    F06ReaderState* s = F06_State();
    if (s->complex) F06_SlashesToBlanks(s->line);
    F06_Split(s->line);
}

bool StorePosition(int32_t element, const PositionSlots& slots, const double* values, const double* second)
{
    F06ReaderState* s = F06_State();
    bool ok = true;
    if (!s->complex) {
        ok = Out_PutEntityValues(16, element, slots.first, values);
    } else {
        const int32_t sets[14] = {slots.first[0],   slots.first[1],   slots.first[2],   slots.first[3],
                                  slots.first[8],   slots.first[9],   slots.first[10],  slots.first[11],
                                  slots.partner[0], slots.partner[1], slots.partner[2], slots.partner[3],
                                  slots.partner[4], slots.partner[5]};
        const double v[14] = {values[0],  values[1], values[2], values[3], values[8], values[9], values[10],
                              values[11], second[0], second[1], second[2], second[3], second[4], second[5]};
        ok = Out_PutEntityValues(14, element, sets, v);
    }
    s->writeOk = ok ? 1 : 0;
    return ok;
}

void ReadPlateStressTable(bool strains, bool cornerOutput, int32_t cornerCount)
{
    F06ReaderState* s = F06_State();
    cornerOutput = TableHasCorners(cornerOutput);
    if (s->nonlinearPlateRead) {
        // the nonlinear table of the family held these values: passed over, named
        F06_NoteSkippedRepeat(s->line);
        F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
        return;
    }
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    const int32_t code = s->programCode;
    const bool vyr = code == PROG_VYR_NASTRAN;
    const char* mises = code == PROG_KZW_NASTRAN ? "VON MISES" : "MISES";
    const char* curvature = strains ? (code == PROG_JEL_NASTRAN ? "CURV" : "CURVATURE") : nullptr;
    const char* grid = vyr ? "GRID" : nullptr;
    if (!F06_ReadDataLine(true, false, mises, strains ? curvature : grid, strains ? grid : nullptr)) return;
    const bool vonMises = s->patternSeen[0] != 0;
    const bool curvatureForm = strains && s->patternSeen[1] != 0;
    if (vyr) cornerOutput = s->patternSeen[strains ? 2 : 1] != 0;
    const PlateForm form = !strains ? FORM_STRESS : curvatureForm ? FORM_CURVATURE : FORM_STRAIN;
    // JEL prints the curvature form without corners with no fibre-distance column
    const bool noFibreColumn = form == FORM_CURVATURE && code == PROG_JEL_NASTRAN && !cornerOutput;

    SplitPlateLine();
    if (cornerOutput && !SkipToCentreLine()) return;
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(PLATE_FIRST[form], element, nullptr)) return;
    const int32_t mark = PLATE_FIRST[form] + (s->complex && !s->magnitudePhase ? 2000000 : 0);
    if (!Out_VectorExists(s->currentSetId, mark)) {
        AskCornersOnce(cornerOutput);
        F06_PrintElementMessage(strains ? F06_MSG_ELEMENT_STRAINS : MSG_READING_STRESSES, STR_PLATE);
    }
    const bool corners = cornerOutput && !s->skipPlateCorners;
    PositionSlots slots[POSITIONS] = {};
    for (int32_t p = 0; p < (corners ? POSITIONS : 1); ++p) CreatePosition(form, vonMises, p, &slots[p]);

    int32_t cornersRead = 0;
    s->carriedElementId = 0;
    while (true) {
        double values[16] = {}, second[6] = {};
        int32_t position = 0, start = 2;
        if (!PlateLinePlace(cornerOutput, &element, &position, &start, &cornersRead)) return;
        // a slashed centre word (CEN/4) of a complex line gave two fields
        if (start == 3 && s->complex && F06_FieldHas(2, "CEN")) start = 4;
        ReadFibreLine(start, !noFibreColumn, values, second);
        if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
        SplitPlateLine();
        ReadFibreLine(1, !noFibreColumn, values + 8, second + 3);
        if (!s->numbersOk) return;
        // A node past the four corners (the listing does not match the model) has no vectors:
        // its lines are passed over.
        if (position < POSITIONS && !StorePosition(element, slots[position], values, second)) return;
        const bool moreCorners = corners && cornersRead < cornerCount;
        if (!F06_ReadDataLine(moreCorners, false, nullptr, nullptr, nullptr)) return;
        SplitPlateLine();
    }
}

}  // namespace

void F06_ReadPlateStresses(bool cornerOutput, int32_t cornerCount)
{
    ReadPlateStressTable(false, cornerOutput, cornerCount);
}

void F06_ReadPlateStrains(bool cornerOutput, int32_t cornerCount)
{
    ReadPlateStressTable(true, cornerOutput, cornerCount);
}
