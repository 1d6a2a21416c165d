// Temperatures and load-set values of a Brantor load case both ways: CTRL (the default
// temperature), ACCEL (accelerations in g with the opposite sign, rotational velocities in radians)
// and the element temperature cards BMTEMPG, BMTEMP, TPTEMP, QPTEMP and CUTEMP.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t BRT_MSG_SKIP_NODAL_TEMPS = 10521;  // "Skipping %s in %s %ld. Not supported by translator."
// Converts between the revolutions held in the load set and the radians on ACCEL cards.
constexpr double BRT_TWO_PI = 6.283185307179586;

// Only the writer asks this, to choose the elements that get a BMTEMPG card.
bool BrtIsBeam(int32_t t)
{
    return t == ELEM_ROD || t == ELEM_BAR || t == ELEM_TUBE || t == ELEM_BEAM || t == ELEM_CURVED_BEAM ||
           t == ELEM_CURVED_TUBE;
}

}  // namespace

// Gives one temperature to the existing elements among first, first + step, up to last, in the
// current load set. The caller has to convert all the card's fields before the call, because the
// damage check here covers them too. count grows only by records that were stored.
void Brt_ApplyElementTemperature(int32_t family, int32_t first, int32_t last, int32_t step, const TemperatureRecord& t,
                                 int64_t* count)
{
    BrtReadState& s = g_BrtRead;
    const int64_t offset = s.familyOffset[family];
    // Card numbers are local to their family. With an offset of 1000, a card for 1 to 5 by 2
    // reaches elements 1001, 1003 and 1005, and the limits are checked on these shifted numbers.
    // The 64-bit sums cannot wrap before that check.
    const int64_t a = first + offset, b = last + offset;
    if (Brt_SkipDamaged()) return;  // a field of the card is no number: no temperature is made
    if (step <= 0 || a < ID_MIN || b < a || b > ID_MAX) {
        Brt_RefuseLine();
        return;
    }
    for (int64_t id = a; id <= b && s.ok; id += step) {
        // A range may have gaps, so a number without an element is passed over and not counted.
        if (!Db_RecordExists(DBT_ELEMENT, SET_MAIN, static_cast<int32_t>(id))) continue;
        s.ok = Db_WriteAs(DBT_ELEM_TEMP, static_cast<int32_t>(id), &t, s.loadSet) ? 1 : 0;
        if (s.ok) ++*count;
    }
}

// Changes the load set already current, so the load case has to be opened first; without one the
// card has no effect. The record is read, altered and written back, which keeps its other values.
void Brt_ReadControlCard()
{
    BrtReadState& s = g_BrtRead;
    LoadSetRecord ls;
    if (s.loadSet <= 0 || !Db_Read(s.loadSet, &ls)) return;
    Brt_SetFieldLayout(4, 28);
    Brt_SplitFields();
    ls.defaultTemperature = Brt_RealField(1, 0.0);
    if (Brt_SkipDamaged()) return;
    ls.thermalBodyLoad = 1;
    s.ok = Db_Write(s.loadSet, &ls) ? 1 : 0;
}

// Starts on the line already loaded and reads on until END, the end of the input or a failed
// write. The load set is fetched again for each ACCEL card, so several cards add up.
void Brt_ReadAccelCards()
{
    BrtReadState& s = g_BrtRead;
    Brt_ReadKeyword(5);
    while (!s.atEnd && !Brt_KeywordIs("END", true) && s.ok) {
        LoadSetRecord ls;
        if (Brt_KeywordIs("ACCEL", true) && s.loadSet > 0 && Db_Read(s.loadSet, &ls)) {
            Brt_SetFieldLayout(5, 7, 10, 10, 10, 10, 10, 10);
            Brt_SplitFields();
            const int32_t type = Brt_IntField(1, 0);
            double v[6];
            for (int32_t k = 0; k < 6; ++k) v[k] = Brt_RealField(2 + k, 0.0);
            if (Brt_SkipDamaged()) {
            } else if (type == -1) {
                ls.accelBodyLoad = 1;
                // The signs turn round and only the linear part is scaled by gravity: with gravity
                // 9.81, a card value of 1 lowers accel by 9.81. Brt_WriteAccelCards reverses this.
                for (int32_t k = 0; k < 3; ++k) {
                    ls.accel[k] -= v[k] * s.gravity;
                    ls.rotAccel[k] -= v[3 + k];
                }
            } else if (type == 0) {
                ls.velocityBodyLoad = 1;
                // A card value of 6.283185 radians adds 1 revolution.
                for (int32_t k = 0; k < 3; ++k) ls.rotVelocity[k] += v[k] / BRT_TWO_PI;
                // Velocities accumulate but a centre replaces the one before it; a centre of three
                // zeros leaves the stored one as it is.
                if (v[3] != 0.0 || v[4] != 0.0 || v[5] != 0.0)
                    for (int32_t k = 0; k < 3; ++k) ls.rotCenter[k] = v[3 + k];
            }
            s.ok = Db_Write(s.loadSet, &ls) ? 1 : 0;
        } else if (!Brt_KeywordIs("ACCEL", true)) {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !Brt_NextCardLine()) {
            // At the end of the input no line replaces the last keyword, so it is cleared rather
            // than left to look like a card still to be handled.
            if (s.atEnd) s.keyword[0] = '\0';
            break;
        }
        Brt_ReadKeyword(5);
    }
}

// Reduces each card to one average temperature per element, since the record takes a single value.
// The branches set family and t, and the shared code below them stores the result; family still at
// -1 marks a card of no known kind.
void Brt_ReadTemperatureCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    Brt_ReadKeyword(7);
    while (!s.atEnd && !Brt_KeywordIs("END", true) && s.ok) {
        int32_t family = -1;
        double t = 0.0;
        if (Brt_KeywordIs("BMTEMPG", true) || Brt_KeywordIs("BMTEMP", true)) {
            Brt_SetFieldLayout(7, 5, 4, 4, 10, 10, 10, 10);
            Brt_SplitFields();
            family = BRT_FAMILY_BEAM;
            const double t1 = Brt_RealField(4, 0.0);
            if (Brt_KeywordIs("BMTEMPG", true)) {
                t = t1;
            } else {
                // A field that reads as zero takes the first value: 40, 60, 0, 0 gives (40 + 60 +
                // 40 + 40) / 4 = 45.
                double sum = t1;
                for (int32_t k = 5; k <= 7; ++k) {
                    const double v = Brt_RealField(k, 0.0);
                    sum += v != 0.0 ? v : t1;
                }
                t = sum / 4.0;
            }
        } else if (Brt_KeywordIs("TPTEMP", true)) {
            Brt_SetFieldLayout(6, 6, 4, 4, 10, 10);
            Brt_SplitFields();
            family = BRT_FAMILY_TRIANGLE;
            const double t1 = Brt_RealField(4, 0.0), t2 = Brt_RealField(5, 0.0);
            t = (t1 + (t2 != 0.0 ? t2 : t1)) / 2.0;
        } else if (Brt_KeywordIs("QPTEMP", true)) {
            Brt_SetFieldLayout(6, 6, 4, 4, 10, 10, 5, 5, 5, 5, 5, 5);
            Brt_SplitFields();
            family = BRT_FAMILY_QUAD;
            const double t1 = Brt_RealField(4, 0.0), t2 = Brt_RealField(5, 0.0);
            double sum = t1 + t2;
            // The remaining six values alternate between the two leading ones, even fields falling
            // back to t1 and odd ones to t2. With 100 and 60 alone the sum is 4 * 100 + 4 * 60 =
            // 640, so t is 80.
            for (int32_t k = 6; k <= 11; ++k) {
                const double v = Brt_RealField(k, 0.0);
                sum += v != 0.0 ? v : (k % 2 == 0 ? t1 : t2);
            }
            t = sum / 8.0;
        } else if (Brt_KeywordIs("CUTEMP", true)) {
            Brt_SetFieldLayout(6, 6, 4, 4, 10, 6, 6, 6, 6, 6, 6, 6);
            Brt_SplitFields();
            family = BRT_FAMILY_SOLID;
            const double t1 = Brt_RealField(4, 0.0);
            double sum = t1;
            // Eight values are averaged, the seven after the first falling back to it when zero.
            for (int32_t k = 5; k <= 11; ++k) {
                const double v = Brt_RealField(k, 0.0);
                sum += v != 0.0 ? v : t1;
            }
            t = sum / 8.0;
        }
        if (family >= 0) {
            if (s.loadSet <= 0) {
                Brt_RefuseLine();  // a temperature before any load case has no set to go into
            } else {
                const int32_t first = Brt_IntField(1, 0);
                TemperatureRecord r;
                Ent_InitRecord(DBT_ELEM_TEMP, &r);
                r.temperature = t;
                // A last number left out means the first one, and a step left out means 1, so a
                // card with just a first number covers one element.
                Brt_ApplyElementTemperature(family, first, Brt_IntField(2, first), Brt_IntField(3, 1), r, &count);
            }
        } else {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !Brt_NextCardLine()) {
            if (s.atEnd) s.keyword[0] = '\0';
            break;
        }
        Brt_ReadKeyword(7);
    }
    Brt_ReportTranslated(count, DBT_ELEM_TEMP);
}

void Brt_WriteTemperatureCards(int32_t loadSet)
{
    LoadSetRecord ls;
    if (Db_Read(loadSet, &ls) && ls.thermalBodyLoad)
        OutFile_Printf("%-s,%s\n", "CTRL", Brt_Real(ls.defaultTemperature));
    if (Db_CountRecords(DBT_NODAL_TEMP, loadSet) > 0)
        Msg_Print(MSGF_ERROR, BRT_MSG_SKIP_NODAL_TEMPS, Shell_EntityTypeName(DBT_NODAL_TEMP),
                  Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(loadSet));
    const bool quadsForAll = g_BrtWrite.thickPlate == 2;
    // The temperatures are scanned once per card kind, in the order beams, triangles, quads,
    // solids, so that each kind forms its own closed group. An element fitting no kind in the
    // current pass is not counted.
    for (int32_t pass = 0; pass < 4; ++pass) {
        int32_t written = 0;
        for (int32_t id : Db_Ids(DBT_ELEM_TEMP, loadSet)) {
            TemperatureRecord r;
            ElementRecord e;
            if (!Db_ReadAs(DBT_ELEM_TEMP, id, &r, loadSet) || !Db_Read(id, &e)) continue;
            // Laminate and axisymmetric elements go out as QPTEMP whatever their topology, even
            // with three nodes. Plain triangles join them when thickPlate is 2; otherwise they get
            // TPTEMP.
            const bool layered = e.elemType == ELEM_LAMINATE || e.elemType == ELEM_AXISYMMETRIC;
            const bool tri = e.topology == TOPO_TRIA3 && !quadsForAll && !layered;
            const bool quad = e.topology == TOPO_QUAD4 || (e.topology == TOPO_TRIA3 && quadsForAll) || layered;
            const char* t = Brt_Real(r.temperature);
            if (pass == 0 && BrtIsBeam(e.elemType))
                OutFile_Printf("%-s,%ld,%s,%s,%s\n", "BMTEMPG", static_cast<long>(id), "", "", t);
            else if (pass == 1 && tri)
                OutFile_Printf("%-s,%ld,%s,%s,%s,%s\n", "TPTEMP", static_cast<long>(id), "", "", t, t);
            else if (pass == 2 && quad)
                OutFile_Printf("%-s,%ld,%s,%s,%s,%s\n", "QPTEMP", static_cast<long>(id), "", "", t, t);
            else if (pass == 3 && e.elemType == ELEM_SOLID)
                OutFile_Printf("%-s,%ld,%s,%s,%s\n", "CUTEMP", static_cast<long>(id), "", "", t);
            else continue;
            ++written;
        }
        Brt_WriteGroupEnd(written);
    }
}

// Writes up to two cards, type 0 for velocity and type -1 for acceleration, undoing the scaling
// and signs of Brt_ReadAccelCards.
void Brt_WriteAccelCards(int32_t loadSet)
{
    LoadSetRecord ls;
    if (!Db_Read(loadSet, &ls)) return;
    int32_t written = 0;
    if (ls.velocityBodyLoad) {
        OutFile_Printf("%-s,%i,%s,%s,%s,%s,%s,%s\n", "ACCEL", 0, Brt_Real(ls.rotVelocity[0] * BRT_TWO_PI),
                       Brt_Real(ls.rotVelocity[1] * BRT_TWO_PI), Brt_Real(ls.rotVelocity[2] * BRT_TWO_PI),
                       Brt_Real(ls.rotCenter[0]), Brt_Real(ls.rotCenter[1]), Brt_Real(ls.rotCenter[2]));
        ++written;
    }
    if (ls.accelBodyLoad) {
        // This is a divisor, so it must not be zero. Values come back unchanged only if the reader
        // uses the same gravity: -9.81 is written as 1 and read as -9.81.
        const double g = g_BrtWrite.gravity;
        OutFile_Printf("%-s,%i,%s,%s,%s,%s,%s,%s\n", "ACCEL", -1, Brt_Real(-ls.accel[0] / g),
                       Brt_Real(-ls.accel[1] / g), Brt_Real(-ls.accel[2] / g), Brt_Real(-ls.rotAccel[0]),
                       Brt_Real(-ls.rotAccel[1]), Brt_Real(-ls.rotAccel[2]));
        ++written;
    }
    Brt_WriteGroupEnd(written);
}
