// Stress tables of rods, springs and shear panels in a printed-output listing: several elements
// side by side on a line; blank margin-of-safety columns of rod lines are filled with 0 so that
// splitting at blanks keeps every value in its field.
#include <cctype>
#include <cstring>

#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

const int32_t ROD_REAL_VECTORS[4] = {3183, 3185, 3186, 3187};
const int32_t ROD_COMPLEX_VECTORS[2] = {3183, 3186};
const int32_t SPRING_STRESS = 3182;
const int32_t SHEAR_STRESS_VECTORS[3] = {6019, 6020, 6021};
// Margin columns of a real rod line, counted from the end of its first element ID.
const int32_t ROD_MARGIN_SPANS[4][2] = {{19, 24}, {45, 50}, {84, 89}, {110, 115}};

// The common opening: the case's set, the first element, the message and the vectors (first
// slots 0..n-1, partners n..2n-1 in a complex table). False ends the table.
bool OpenStressTable(int32_t firstVector, int32_t stringId, const int32_t* vectors, int32_t n, int32_t* slots)
{
    F06ReaderState* s = F06_State();
    int32_t element = 0;
    if (!F06_OpenElementTable(firstVector, nullptr, &element)) return false;
    int32_t id = firstVector + (s->complex && !s->magnitudePhase ? 2000000 : 0);
    if (!Out_VectorExists(s->currentSetId, id)) F06_PrintElementMessage(F06_MSG_ELEMENT_STRESSES, stringId);
    for (int32_t k = 0; k < n; ++k)
        F06_CreateVector(&slots[k], s->complex ? &slots[n + k] : nullptr, vectors[k], F06_NO_POSITION, F06_NO_POSITION);
    return true;
}

bool Store(int32_t count, int32_t element, const int32_t* slots, const double* values)
{
    F06ReaderState* s = F06_State();
    s->writeOk = Out_PutEntityValues(count, element, slots, values) ? 1 : 0;
    return s->writeOk != 0;
}

bool NextLine() { return F06_ReadDataLine(false, false, nullptr, nullptr, nullptr); }

}  // namespace

void F06_ZeroBlankField(char* line, int32_t base, int32_t first, int32_t last)
{
    const size_t length = std::strlen(line);
    if (std::strchr(line, ' ') == nullptr || base < 0 || first > last) return;
    const size_t from = static_cast<size_t>(base + first), to = static_cast<size_t>(base + last);
    // A span reaching past the end of the line is a missing last field: it reads as 0 anyway,
    // and writing there would cut the line's end.
    if (to >= length) return;
    for (size_t k = from; k <= to; ++k)
        if (!std::isspace(static_cast<unsigned char>(line[k]))) return;
    line[to] = '0';
}

void F06_ReadRodStresses()
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    if (s->nonlinearRodRead) {
        NextLine();
        return;
    }
    int32_t slots[4] = {};
    if (!OpenStressTable(3183, F06_STR_ROD, s->complex ? ROD_COMPLEX_VECTORS : ROD_REAL_VECTORS, s->complex ? 2 : 4,
                         slots))
        return;
    do {
        if (s->complex) {
            F06_SlashesToBlanks(s->line);
        } else {
            const char* blank = std::strchr(s->line, ' ');
            const int32_t base = blank != nullptr ? static_cast<int32_t>(blank - s->line) : 0;
            for (const auto& span : ROD_MARGIN_SPANS) F06_ZeroBlankField(s->line, base, span[0], span[1]);
        }
        F06_Split(s->line);
        int32_t element = 0;
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        double values[4] = {};
        for (int32_t k = 0; k < 4; ++k) values[k] = F06_FieldReal(2 + k);
        if (s->complex) {
            // axial pair, torsional pair: first parts to the vectors, second parts to the partners
            const double ordered[4] = {values[0], values[2], values[1], values[3]};
            if (!Store(4, element, slots, ordered)) return;
            continue;
        }
        if (!Store(4, element, slots, values)) return;
        if (F06_FieldInt(6, &element) && element > 0) {
            for (int32_t k = 0; k < 4; ++k) values[k] = F06_FieldReal(7 + k);
            if (!Store(4, element, slots, values)) return;
        }
    } while (NextLine());
}

void F06_ReadSpringStresses()
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    int32_t slots[2] = {};
    if (!OpenStressTable(SPRING_STRESS, F06_STR_SPRING, &SPRING_STRESS, 1, slots)) return;
    do {
        if (s->complex) F06_SlashesToBlanks(s->line);
        F06_Split(s->line);
        const int32_t group = s->complex ? 3 : 2;
        for (int32_t at = 1; at < 1 + (s->complex ? 6 : 8); at += group) {
            int32_t element = 0;
            if (!F06_FieldInt(at, &element) || element <= 0) {
                if (at == 1) break;  // a line without a first element stores nothing
                continue;
            }
            const double values[2] = {F06_FieldReal(at + 1), F06_FieldReal(at + 2)};
            if (!Store(group - 1, element, slots, values)) return;
        }
    } while (NextLine());
}

void F06_ReadShearStresses()
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex shear-panel tables are not read
    int32_t slots[3] = {};
    if (!OpenStressTable(SHEAR_STRESS_VECTORS[0], F06_STR_SHEAR, SHEAR_STRESS_VECTORS, 3, slots)) return;
    do {
        F06_Split(s->line);
        int32_t element = 0;
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        int32_t at = 1;
        for (int32_t e = 0; e < 2; ++e) {
            if (e == 1 && (!F06_FieldInt(at, &element) || element <= 0)) break;
            double values[3] = {F06_FieldReal(at + 1), F06_FieldReal(at + 2), 0.0};
            // a blank margin leaves its column out: the next element starts one field earlier
            const bool margin = F06_FieldHas(at + 3, ".");
            if (margin) values[2] = F06_FieldReal(at + 3);
            if (!Store(3, element, slots, values)) return;
            at += margin ? 4 : 3;
        }
    } while (NextLine());
}
