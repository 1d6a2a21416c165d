// Stress tables of line elements in a printed-output listing: rods, springs and shear panels
// (several elements side by side on a line; blank margin-of-safety columns of rod lines are
// filled with 0 so that splitting at blanks keeps every value in its field), and bars and beams
// (two ends, margins of safety, beam stations of which the ends are kept).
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
    if (!Out_VectorExists(s->currentSetId, id)) F06_PrintElementMessage(MSG_READING_STRESSES, stringId);
    for (int32_t k = 0; k < n; ++k)
        F06_CreateVector(&slots[k], s->complex ? &slots[n + k] : nullptr, vectors[k], F06_NO_POSITION, F06_NO_POSITION);
    return true;
}

bool StoreStress(int32_t count, int32_t element, const int32_t* slots, const double* values)
{
    F06ReaderState* s = F06_State();
    s->writeOk = Out_PutEntityValues(count, element, slots, values) ? 1 : 0;
    return s->writeOk != 0;
}

bool NextStressLine() { return F06_ReadDataLine(false, false, nullptr, nullptr, nullptr); }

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
        NextStressLine();
        return;
    }
    int32_t slots[4] = {};
    if (!OpenStressTable(3183, STR_ROD, s->complex ? ROD_COMPLEX_VECTORS : ROD_REAL_VECTORS, s->complex ? 2 : 4, slots))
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
            if (!StoreStress(4, element, slots, ordered)) return;
            continue;
        }
        if (!StoreStress(4, element, slots, values)) return;
        if (F06_FieldInt(6, &element) && element > 0) {
            for (int32_t k = 0; k < 4; ++k) values[k] = F06_FieldReal(7 + k);
            if (!StoreStress(4, element, slots, values)) return;
        }
    } while (NextStressLine());
}

void F06_ReadSpringStresses()
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    int32_t slots[2] = {};
    if (!OpenStressTable(SPRING_STRESS, STR_SPRING, &SPRING_STRESS, 1, slots)) return;
    do {
        if (s->complex) F06_SlashesToBlanks(s->line);
        F06_Split(s->line);
        const int32_t group = s->complex ? 3 : 2;
        for (int32_t field = 1; field < 1 + (s->complex ? 6 : 8); field += group) {
            int32_t element = 0;
            if (!F06_FieldInt(field, &element) || element <= 0) {
                if (field == 1) break;  // a line without a first element stores nothing
                continue;
            }
            const double values[2] = {F06_FieldReal(field + 1), F06_FieldReal(field + 2)};
            if (!StoreStress(group - 1, element, slots, values)) return;
        }
    } while (NextStressLine());
}

void F06_ReadShearStresses()
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex shear-panel tables are not read
    int32_t slots[3] = {};
    if (!OpenStressTable(SHEAR_STRESS_VECTORS[0], STR_SHEAR, SHEAR_STRESS_VECTORS, 3, slots)) return;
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
            if (!StoreStress(3, element, slots, values)) return;
            at += margin ? 4 : 3;
        }
    } while (NextStressLine());
}

namespace {

// Bar stresses: end A points 1-4, axial, maximum, minimum, tension margin; end B points 1-4,
// maximum, minimum, compression margin; the distribution table adds end B's axial stress.
const int32_t BAR_STRESS_VECTORS[16] = {3075, 3076, 3077, 3078, 3107, 3109, 3110, 3113,
                                        3083, 3084, 3085, 3086, 3111, 3112, 3114, 3108};
// Beam stresses: points 1-4, maximum, minimum of each end, and the two margins.
const int32_t BEAM_STRESS_VECTORS[14] = {3139, 3140, 3141, 3142, 3164, 3165, 3168,
                                         3169, 3151, 3152, 3153, 3154, 3166, 3167};
constexpr int32_t BEAM_PARTNERS = 8;  // the point stresses of both ends
const int32_t BEAM_PARTNER_SLOTS[BEAM_PARTNERS] = {0, 1, 2, 3, 8, 9, 10, 11};

bool NextDataLine()
{
    F06ReaderState* s = F06_State();
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    F06_Split(s->line);
    return true;
}

void Fields(int32_t first, int32_t n, double* out)
{
    for (int32_t k = 0; k < n; ++k) out[k] = F06_FieldReal(first + k);
}

// The end station of a beam line by its distance in field 2: "0.0" or ".000" for end A, "1.0"
// for end B.
bool StationIs(bool endB)
{
    if (endB) return F06_FieldHas(2, "1.0");
    if (F06_FieldHas(2, "0.0")) return true;
    double d = 1.0;
    return F06_FieldHas(2, ".000") && F06_FieldRealOk(2, &d) && d == 0.0;  // ".000" alone
}

// A margin printed only in the compression column of a real beam end (a gap of nine blanks from
// the 31st character on) was read into the tension slot: it moves over.
void MoveLoneCompressionMargin(double* tension, double* compression)
{
    const char* line = F06_State()->line;
    if (*compression != 0.0 || *tension == 0.0 || std::strlen(line) <= 30) return;
    if (std::strstr(line + 30, "         ") == nullptr) return;
    *compression = *tension;
    *tension = 0.0;
}

}  // namespace

void F06_ReadBarStresses(bool distribution)
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, "STATION", nullptr, nullptr)) return;
    if (s->complex) return;  // complex bar stress tables are not read
    if (s->patternSeen[0]) distribution = true;
    F06_Split(s->line);
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(3075, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, 3075)) F06_PrintElementMessage(MSG_READING_STRESSES, STR_BAR);
    const int32_t count = distribution ? 16 : 15;
    int32_t slots[16] = {};
    for (int32_t k = 0; k < count; ++k)
        F06_CreateVector(&slots[k], nullptr, BAR_STRESS_VECTORS[k], F06_NO_POSITION, F06_NO_POSITION);
    do {
        F06_Split(s->line);
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        double values[16] = {};
        if (!distribution) {
            Fields(2, 8, values);
            if (!NextDataLine()) return;
            Fields(1, 7, values + 8);
        } else {
            Fields(3, 8, values);
            if (!NextDataLine()) return;
            Fields(3, 4, values + 8);
            values[15] = F06_FieldReal(7);
            Fields(8, 3, values + 12);
        }
        if (!StoreStress(count, element, slots, values)) return;
    } while (NextStressLine());
}

void F06_ReadBeamStresses(bool bend)
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    if (s->nonlinearBeamRead || !F06_SelectCaseOutputSet(nullptr, false)) return;
    F06_Split(s->line);
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(3139, element, nullptr)) return;
    const int32_t mark = 3139 + (s->complex && !s->magnitudePhase ? 2000000 : 0);
    if (!Out_VectorExists(s->currentSetId, mark)) F06_PrintElementMessage(MSG_READING_STRESSES, F06_STR_BEAM);
    // first slots 0..13, then the partners of the point stresses
    int32_t slots[14 + BEAM_PARTNERS] = {};
    for (int32_t k = 0; k < 14; ++k)
        F06_CreateVector(&slots[k], nullptr, BEAM_STRESS_VECTORS[k], F06_NO_POSITION, F06_NO_POSITION);
    if (s->complex)
        for (int32_t k = 0; k < BEAM_PARTNERS; ++k)
            F06_CreateVector(nullptr, &slots[14 + k], BEAM_STRESS_VECTORS[BEAM_PARTNER_SLOTS[k]], F06_NO_POSITION,
                             F06_NO_POSITION);
    do {
        F06_Split(s->line);
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        double values[16] = {}, partners[BEAM_PARTNERS] = {};
        for (int32_t end = 0; end < 2; ++end) {
            int32_t first = 0;
            if (bend) {
                if (end == 1) {
                    do {
                        if (!NextDataLine()) return;
                    } while (!F06_FieldHas(2, "B"));
                }
                first = end == 0 ? 5 : 4;
            } else {
                bool passed = false;
                do {
                    if (s->complex && passed && !NextDataLine()) return;  // the second line of a station passed over
                    if (!NextDataLine()) return;
                    passed = true;
                } while (!StationIs(end == 1));
                first = 3;
            }
            if (!s->complex) {
                Fields(first, 8, values + 8 * end);
                MoveLoneCompressionMargin(&values[8 * end + 6], &values[8 * end + 7]);
            } else {
                Fields(first, 4, values + 8 * end);
                if (!NextDataLine()) return;
                Fields(1, 4, partners + 4 * end);
            }
        }
        if (!s->complex) {
            // end A's margins when printed, else end B's
            if (values[6] == 0.0) values[6] = values[14];
            if (values[7] == 0.0) values[7] = values[15];
            if (!StoreStress(14, element, slots, values)) return;
        } else {
            double all[14 + BEAM_PARTNERS] = {};
            int32_t sets[14 + BEAM_PARTNERS] = {};
            for (int32_t k = 0; k < BEAM_PARTNERS; ++k) {
                sets[k] = slots[BEAM_PARTNER_SLOTS[k]];
                all[k] = values[BEAM_PARTNER_SLOTS[k]];
                sets[BEAM_PARTNERS + k] = slots[14 + k];
                all[BEAM_PARTNERS + k] = partners[k];
            }
            if (!StoreStress(2 * BEAM_PARTNERS, element, sets, all)) return;
        }
    } while (NextStressLine());
}
