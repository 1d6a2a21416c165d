// Force tables of line and panel elements in a printed-output listing: gaps, rods, springs and
// shear panels (several elements or two lines per element), and the end forces of beams and
// bars (stations along the element, of which the two ends are kept). Column layouts and vector
// IDs are the tables below; complex tables fill the second vector of each pair.
#include <cmath>
#include <cstring>

#include "core/util/fields.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

constexpr int32_t MAX_SLOTS = 32;

const int32_t GAP_VECTORS[8] = {3226, 3228, 3229, 3230, 3231, 3232, 3233, 3234};
const int32_t ROD_VECTORS[2] = {3036, 3038};
const int32_t SPRING_VECTORS[1] = {3028};
const int32_t SHEAR_VECTORS[16] = {6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008,
                                   6011, 6015, 6012, 6016, 6013, 6017, 6014, 6018};
// Beam ends: moments in planes 1 and 2, shears in planes 1 and 2, axial force, torque, warping.
const int32_t BEAM_VECTORS[14] = {3014, 3015, 3018, 3019, 3022, 3024, 3026, 3016, 3017, 3020, 3021, 3023, 3025, 3027};
// Bar stations: the beam quantities but the warping torque.
const int32_t BAR_STATION_VECTORS[12] = {3000, 3001, 3004, 3005, 3008, 3010, 3002, 3003, 3006, 3007, 3009, 3011};
// Bar one-line layout: moments at A (planes 1, 2), at B, shears, axial force, torque.
const int32_t BAR_LINE_VECTORS[8] = {3000, 3001, 3002, 3003, 3004, 3005, 3008, 3010};

// Data sets of n vectors: first slots 0..n-1, second slots n..2n-1 (complex tables only).
void CreateSlots(const int32_t* vectors, int32_t n, bool second, int32_t* slots)
{
    for (int32_t k = 0; k < n; ++k)
        F06_CreateVector(&slots[k], second ? &slots[n + k] : nullptr, vectors[k], F06_NO_POSITION, F06_NO_POSITION);
}

bool StoreForce(int32_t count, int32_t element, const int32_t* slots, const double* values)
{
    F06ReaderState* s = F06_State();
    s->writeOk = Out_PutEntityValues(count, element, slots, values) ? 1 : 0;
    return s->writeOk != 0;
}

bool NextForceLine() { return F06_ReadDataLine(false, false, nullptr, nullptr, nullptr); }

// Reads fields first..first+n-1 into out; false when one does not parse.
bool ReadFields(int32_t first, int32_t n, double* out)
{
    for (int32_t k = 0; k < n; ++k) out[k] = F06_FieldReal(first + k);
    return F06_State()->numbersOk != 0;
}

// Field 2 of the last split, blanks trimmed (the station distance of beam tables).
void StationText(char* out)
{
    out[0] = '\0';
    if (F06_FieldCount() < 2) return;
    const char* field = F06_FieldText(2);
    std::memcpy(out, field, std::strlen(field) + 1);  // a field has 79 characters at most
    size_t a = 0, n = std::strlen(out);
    while (a < n && out[a] == ' ') ++a;
    while (n > a && out[n - 1] == ' ') --n;
    std::memmove(out, out + a, n - a);
    out[n - a] = '\0';
}

bool IsEndA()
{
    char text[FLD_FIELD_CHARS];
    StationText(text);
    return std::strstr(text, "0.0") != nullptr || std::strcmp(text, ".000") == 0;
}

bool IsEndB()
{
    char text[FLD_FIELD_CHARS];
    StationText(text);
    return std::strstr(text, "1.0") != nullptr;
}

// Reads data lines (text skipped) until test holds for the split line; in a complex table the
// continuation of each line passed over is passed over too.
bool SeekStation(bool (*test)())
{
    F06ReaderState* s = F06_State();
    while (true) {
        if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
        F06_Split(s->line);
        if (test()) return true;
        if (s->complex && !F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    }
}

// The values of one station or element line (fields first..first+n-1 into values + at), and in a
// complex table those of its continuation line into values + secondAt.
bool ReadStation(int32_t first, int32_t n, double* values, int32_t at, int32_t secondAt)
{
    if (!ReadFields(first, n, values + at)) return false;
    return !F06_State()->complex || F06_ReadSecondParts(n, values + secondAt);
}

}  // namespace

void F06_ReadGapTable()
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex gap tables are not read
    int32_t element = 0;
    if (!F06_OpenElementTable(GAP_VECTORS[0], nullptr, &element)) return;
    int32_t slots[8] = {};
    F06_PrintElementForces(F06_STR_GAP, GAP_VECTORS[0]);
    CreateSlots(GAP_VECTORS, 8, false, slots);
    do {
        F06_Split(s->line);
        double values[8] = {};
        if (!F06_FieldInt(1, &element) || element <= 0 || !ReadFields(2, 8, values)) return;
        if (!StoreForce(8, element, slots, values)) return;
    } while (NextForceLine());
}

void F06_ReadRodForces()
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    int32_t element = 0;
    if (!F06_OpenElementTable(ROD_VECTORS[0], nullptr, &element)) return;
    int32_t slots[4] = {};
    F06_PrintElementForces(STR_ROD, ROD_VECTORS[0]);
    CreateSlots(ROD_VECTORS, 2, s->complex != 0, slots);
    do {
        if (s->complex) F06_SlashesToBlanks(s->line);
        F06_Split(s->line);
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        double values[4] = {};
        if (s->complex) {
            // axial and torque pairs: fields 2, 3 and 4, 5
            const double pairs[4] = {F06_FieldReal(2), F06_FieldReal(4), F06_FieldReal(3), F06_FieldReal(5)};
            if (!s->numbersOk) return;
            std::memcpy(values, pairs, sizeof pairs);
            if (!StoreForce(4, element, slots, values)) return;
            continue;
        }
        if (!ReadFields(2, 2, values) || !StoreForce(2, element, slots, values)) return;
        int32_t other = 0;
        if (F06_FieldInt(4, &other) && other > 0) {
            if (!ReadFields(5, 2, values) || !StoreForce(2, other, slots, values)) return;
        }
    } while (NextForceLine());
}

void F06_ReadSpringForces()
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    int32_t element = 0;
    if (!F06_OpenElementTable(SPRING_VECTORS[0], nullptr, &element)) return;
    int32_t slots[2] = {};
    F06_PrintElementForces(STR_SPRING, SPRING_VECTORS[0]);
    CreateSlots(SPRING_VECTORS, 1, s->complex != 0, slots);
    do {
        if (s->complex) F06_SlashesToBlanks(s->line);
        F06_Split(s->line);
        const int32_t step = s->complex ? 3 : 2;
        const int32_t entries = s->complex ? 2 : 4;
        for (int32_t e = 0; e < entries; ++e) {
            const int32_t at = 1 + e * step;
            if (!F06_FieldInt(at, &element) || element <= 0) {
                if (e == 0) break;  // a line without a first element stores nothing
                continue;
            }
            double values[2] = {};
            if (!ReadFields(at + 1, step - 1, values)) return;
            if (!StoreForce(step - 1, element, slots, values)) return;
        }
    } while (NextForceLine());
}

void F06_ReadShearPanelForces()
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex shear-panel tables are not read
    int32_t element = 0;
    if (!F06_OpenElementTable(SHEAR_VECTORS[0], nullptr, &element)) return;
    int32_t slots[16] = {};
    F06_PrintElementForces(STR_SHEAR, SHEAR_VECTORS[0]);
    CreateSlots(SHEAR_VECTORS, 16, false, slots);
    do {
        F06_Split(s->line);
        double values[16] = {};
        if (!F06_FieldInt(1, &element) || element <= 0 || !ReadFields(2, 8, values)) return;
        if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
        F06_Split(s->line);
        if (!ReadFields(1, 8, values + 8)) return;
        if (!StoreForce(16, element, slots, values)) return;
    } while (NextForceLine());
}

void F06_ReadBeamForces(bool bend, bool distribution)
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    int32_t element = 0;
    if (!F06_OpenElementTable(BEAM_VECTORS[0], nullptr, &element)) return;
    int32_t slots[28] = {};
    F06_PrintElementForces(F06_STR_BEAM, BEAM_VECTORS[0]);
    CreateSlots(BEAM_VECTORS, 14, s->complex != 0, slots);
    const int32_t count = s->complex ? 28 : 14;
    do {
        double values[28] = {};
        F06_Split(s->line);
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        if (bend) {
            // end A on the element line after its grid and end letter; no warping torque
            if (!ReadStation(4, 6, values, 0, 14)) return;
            if (!SeekStation([] { return F06_FieldHas(2, "B"); })) return;
            if (!ReadStation(3, 6, values, 7, 21)) return;
        } else {
            if (!(distribution && IsEndA()) && !SeekStation(IsEndA)) return;
            if (distribution && (!F06_FieldInt(1, &element) || element <= 0)) return;
            if (!ReadStation(3, 7, values, 0, 14)) return;
            if (!SeekStation(IsEndB) || !ReadStation(3, 7, values, 7, 21)) return;
        }
        if (!StoreForce(count, element, slots, values)) return;
    } while (NextForceLine());
}

void F06_ReadBarForces()
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    int32_t element = 0;
    if (!F06_OpenElementTable(BAR_STATION_VECTORS[0], "STATION", &element)) return;
    const bool stations = s->patternSeen[0] != 0;
    const int32_t n = stations ? 12 : 8;
    int32_t slots[24] = {};
    F06_PrintElementForces(STR_BAR, BAR_STATION_VECTORS[0]);
    CreateSlots(stations ? BAR_STATION_VECTORS : BAR_LINE_VECTORS, n, s->complex != 0, slots);
    const int32_t count = s->complex ? 2 * n : n;
    do {
        double values[24] = {};
        F06_Split(s->line);
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        if (stations) {
            double distance = 0.0;
            if (!F06_FieldRealOk(2, &distance) || distance != 0.0) return;
            if (!ReadStation(3, 6, values, 0, 12)) return;
            if (!SeekStation([] {
                    double d = 0.0;
                    return F06_FieldRealOk(2, &d) && std::fabs(d - 1.0) <= 1e-15;
                }))
                return;
            if (!ReadStation(3, 6, values, 6, 18)) return;
        } else if (!ReadStation(2, 8, values, 0, 8)) {
            return;
        }
        if (!StoreForce(count, element, slots, values)) return;
    } while (NextForceLine());
}
