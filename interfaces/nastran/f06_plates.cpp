// Plate element force tables of a printed-output listing: membrane forces, bending moments and
// transverse shears per unit length at the element centre and, in tables with corner output
// that the user agrees to read, at each corner grid (the corner's place among the element's
// nodes picks its vectors).
#include <cstring>

#include "core/analysis_codes.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

constexpr int32_t POSITIONS = 5;  // centre, corners 1 to 4
constexpr int32_t PLATE_FORCE_CENTRE = 7206;
const int32_t PLATE_FORCE_VECTORS[8] = {7006, 7007, 7008, 7011, 7012, 7013, 7014, 7015};

bool IsCentreLine() { return F06_FieldHas(2, "CEN") || F06_FieldHas(2, "CNTR"); }

bool UsesOptionWord(int32_t code) { return code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN; }

}  // namespace

void F06_ReadPlateForces(bool cornerOutput, int32_t cornerCount)
{
    F06ReaderState* s = F06_State();
    const bool optionDialect = UsesOptionWord(s->programCode);
    bool optionFound = false;
    F06_DetectComplex(true, optionDialect && !cornerOutput, &optionFound);
    if (optionDialect && !s->complex) {
        if (std::strstr(s->line, "OPTION = ") != nullptr) cornerOutput = true;
    } else if (optionFound) {
        cornerOutput = true;
    }
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    const bool vyr = s->programCode == PROG_VYR_NASTRAN;
    if (!F06_ReadDataLine(true, false, vyr ? "GRID" : nullptr, nullptr, nullptr)) return;
    if (vyr) cornerOutput = s->patternSeen[0] != 0;
    F06_Split(s->line);
    if (cornerOutput) {
        while (!IsCentreLine()) {
            if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
            F06_Split(s->line);
        }
    }
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(PLATE_FORCE_CENTRE, element, nullptr)) return;

    const int32_t centreId = PLATE_FORCE_CENTRE + (s->complex && !s->magnitudePhase ? 2000000 : 0);
    if (!Out_VectorExists(s->currentSetId, centreId)) {
        if (s->askPlateCorners && cornerOutput) {
            s->askPlateCorners = 0;
            s->skipPlateCorners = F06_Ask(F06_MSG_PLATE_CORNERS, nullptr) == 1 ? 0 : 1;
        }
        F06_PrintElementForces(F06_STR_PLATE, PLATE_FORCE_CENTRE);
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
        int32_t position = 0;
        bool store = true;
        if (!cornerOutput) {
            if (!F06_FieldInt(1, &element) || element <= 0) return;
            for (int32_t k = 0; k < 8; ++k) values[k] = F06_FieldReal(2 + k);
        } else {
            if (s->skipPlateCorners) {
                while (!IsCentreLine()) {
                    if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
                    F06_Split(s->line);
                }
            }
            if (IsCentreLine()) {
                if (!F06_FieldInt(1, &element) || element <= 0) return;
                cornersRead = 0;
                s->carriedElementId = element;
                for (int32_t k = 0; k < 8; ++k) values[k] = F06_FieldReal(3 + k);
            } else {
                ++cornersRead;
                element = s->carriedElementId;
                int32_t grid = 0;
                F06_FieldInt(1, &grid);
                position = F06_ElementNodePosition(element, grid);
                if (position < 0) return;  // not a node of the element (or no centre line before it)
                // A node past the four corners (the listing does not match the model) has no
                // vectors: its line is passed over.
                store = position < POSITIONS;
                for (int32_t k = 0; k < 8; ++k) values[k] = F06_FieldReal(2 + k);
            }
        }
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
