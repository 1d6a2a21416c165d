// Axisymmetric ring element tables of a printed-output listing: the corner forces and the stresses
// of the triangular ring, and the centre and corner stresses of the six-node ring, real or complex.
#include <cstring>

#include "core/msg/message_output.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    STR_AXISYMMETRIC = 20245,
    MSG_AXISYM_CORNERS = 15151,  // "OK to read axisymmetric element corner stresses ?"
};

// Trims blanks around field k's text and tells whether it is a centre label ("C..." or "0").
bool CentreField(int32_t k, bool* octahedral)
{
    if (F06_FieldHas(k, "C")) {
        *octahedral = true;
        return true;
    }
    int32_t v = -1;
    if (F06_FieldInt(k, &v) && v == 0) {
        *octahedral = false;
        return true;
    }
    return false;
}

// The triangular ring: forces (three corner lines per element) or stresses (one line).
void ReadTriarg(bool forces)
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex tables are not read
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    F06_Split(s->line);
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    const int32_t first = forces ? 6046 : 6028;
    if (!F06_PrepareSetForValue(first, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, first))
        F06_PrintElementMessage(forces ? MSG_READING_FORCES : MSG_READING_STRESSES, STR_AXISYMMETRIC);
    const int32_t count = forces ? 9 : 4;
    int32_t ds[9] = {};
    for (int32_t k = 0; k < count; ++k) F06_CreateVector(&ds[k], nullptr, first + k, F06_NO_POSITION, F06_NO_POSITION);
    while (true) {
        F06_Split(s->line);
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        double values[9] = {};
        if (forces) {
            for (int32_t k = 0; k < 3; ++k) values[k] = F06_FieldReal(3 + k);
            for (int32_t corner = 1; corner < 3; ++corner) {
                if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
                F06_Split(s->line);
                for (int32_t k = 0; k < 3; ++k) values[3 * corner + k] = F06_FieldReal(2 + k);
            }
        } else {
            for (int32_t k = 0; k < 4; ++k) values[k] = F06_FieldReal(2 + k);
        }
        if (!Out_PutEntityValues(count, element, ds, values)) {
            s->writeOk = 0;
            return;
        }
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
    }
}

// The vectors of one place of the six-node ring (centre: corner -9999) and the values of a line.
struct RingPlace {
    int32_t first[7];
    int32_t partner[4];
};

void CreatePlace(bool octahedral, int32_t corner, RingPlace* p)
{
    *p = RingPlace{};
    const int32_t base = corner == F06_NO_POSITION ? 6028 : 100010;
    const int32_t last = corner == F06_NO_POSITION ? (octahedral ? 6034 : 6035) : (octahedral ? 100016 : 100017);
    for (int32_t k = 0; k < 4; ++k) F06_CreateVector(&p->first[k], &p->partner[k], base + k, F06_NO_POSITION, corner);
    F06_CreateVector(&p->first[4], nullptr, base + 4, F06_NO_POSITION, corner);
    F06_CreateVector(&p->first[5], nullptr, base + 5, F06_NO_POSITION, corner);
    F06_CreateVector(&p->first[6], nullptr, last, F06_NO_POSITION, corner);
}

// Stores the place's values from field start of the current split: seven real columns, or four
// complex pairs.
bool StorePlace(int32_t element, const RingPlace& p, int32_t start)
{
    F06ReaderState* s = F06_State();
    bool ok;
    if (!s->complex) {
        double v[7];
        for (int32_t k = 0; k < 7; ++k) v[k] = F06_FieldReal(start + k);
        ok = Out_PutEntityValues(7, element, p.first, v);
    } else {
        int32_t sets[8];
        double v[8];
        for (int32_t k = 0; k < 4; ++k) {
            sets[k] = p.first[k];
            sets[4 + k] = p.partner[k];
            v[k] = F06_FieldReal(start + 2 * k);
            v[4 + k] = F06_FieldReal(start + 2 * k + 1);
        }
        ok = Out_PutEntityValues(8, element, sets, v);
    }
    s->writeOk = ok ? 1 : 0;
    return ok;
}

// Splits the current line, slashes made blanks in complex tables.
void SplitRingLine()
{
    F06ReaderState* s = F06_State();
    if (s->complex) F06_SlashesToBlanks(s->line);
    F06_Split(s->line);
}

}  // namespace

void F06_ReadTriargForces() { ReadTriarg(true); }

void F06_ReadTriargStresses() { ReadTriarg(false); }

void F06_ReadTriax6Stresses()
{
    F06ReaderState* s = F06_State();
    F06_DetectComplex(true, false, nullptr);
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    bool octahedral = false;
    SplitRingLine();
    while (!CentreField(2, &octahedral)) {
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
        SplitRingLine();
    }
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(6028, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, 6028)) F06_PrintElementMessage(MSG_READING_STRESSES, STR_AXISYMMETRIC);
    while (true) {
        bool label = false;
        while (!CentreField(2, &label)) {
            if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
            SplitRingLine();
        }
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        RingPlace centre;
        CreatePlace(octahedral, F06_NO_POSITION, &centre);
        if (!StorePlace(element, centre, 3)) return;
        if (s->askAxisymCorners) {
            s->askAxisymCorners = 0;
            s->skipAxisymCorners = F06_Ask(MSG_AXISYM_CORNERS, nullptr) == 1 ? 0 : 1;
        }
        if (!s->skipAxisymCorners) {
            for (int32_t corner = 0; corner < 3; ++corner) {
                if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
                SplitRingLine();
                int32_t grid = 0;
                if (!F06_FieldInt(1, &grid) || grid < 1) return;
                RingPlace place;
                CreatePlace(octahedral, corner, &place);
                if (!StorePlace(element, place, 2)) return;
            }
        }
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
        SplitRingLine();
    }
}
