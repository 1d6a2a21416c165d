// Complex output conversion and expansion.
#include "results/output_complex.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "platform/win/win.h"
#include "results/output_cleanup.h"
#include "results/output_cmd_common.h"
#include "results/output_store.h"

namespace {

constexpr int32_t BLOCK = OUT_ID_BLOCK;
constexpr double DEG = 3.14159265358979323846 / 180.0;

bool WriteValues(const OutputVectorRecord& a, const OutputVectorRecord& b, bool toRealImag, int32_t dsA, int32_t dsB)
{
    int32_t id = 0;
    float x = 0;
    while (Out_NextValue(a.dataSet, &id, &x)) {
        float y = 0;
        if (!Out_GetValue(b.dataSet, id, &y)) continue;
        double u, v;
        if (toRealImag) {
            u = x * std::cos(y * DEG);
            v = x * std::sin(y * DEG);
        } else {
            u = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
            v = Vec_AngleOf(y, x);
        }
        if (!OutCmd_PutValue(dsA, id, u) || !OutCmd_PutValue(dsB, id, v)) return false;
    }
    return true;
}

int32_t HighestSet()
{
    const int32_t id = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

bool MakePhaseSet(int32_t setId, int32_t sourceSet, double phase)
{
    if (Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, setId)) return true;
    OutputSetRecord rec{};
    if (!Out_ReadSet(sourceSet, &rec)) rec = OutputSetRecord{};
    char freq[40], ph[40], title[96];
    Txt_FormatRealTo(rec.value, 6, 4, freq);
    Txt_FormatRealTo(phase, 6, 4, ph);
    std::snprintf(title, sizeof title, "Freq %s, Phase %s", freq, ph);
    OutCmd_SetTitle(rec.title, title);
    Msg_Print(MSGF_HILITE, MSG_CREATING, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)setId);
    int32_t at = setId;
    return Db_Write(at, &rec);
}

void FillPending(int32_t setId, bool expand, std::set<int32_t>* pending)
{
    for (int32_t v = Out_FirstVectorFrom(setId, 0 + ID_MIN); !Id_IsNone(v) && v < 3 * BLOCK;
         v = Out_FirstVectorFrom(setId, v + 1)) {
        if (v < BLOCK) {
            if (expand ? Out_VectorExists(setId, v + BLOCK) : !Out_VectorExists(setId, v + 2 * BLOCK))
                pending->insert(v);
        } else if (v >= 2 * BLOCK) {
            if (expand ? Out_VectorExists(setId, v + BLOCK) && !Out_VectorExists(setId, v - 2 * BLOCK)
                       : !Out_VectorExists(setId, v - 2 * BLOCK))
                pending->insert(v);
        }
    }
}

}  // namespace

bool Output_ConvertComplex(bool components, int32_t setId, int32_t vectorId, std::set<int32_t>* pending, int32_t* count)
{
    if (pending != nullptr) pending->erase(vectorId);
    if (vectorId < 0 || vectorId >= OUT_ID_BLOCK_LIMIT) return false;
    const int32_t k = vectorId % BLOCK;
    const bool toRealImag = vectorId < 2 * BLOCK;
    const int32_t src[2] = {toRealImag ? k : 2 * BLOCK + k, toRealImag ? BLOCK + k : 3 * BLOCK + k};
    const int32_t tgt[2] = {toRealImag ? 2 * BLOCK + k : k, toRealImag ? 3 * BLOCK + k : BLOCK + k};
    OutputVectorRecord a{}, b{};
    if (!Out_ReadVector(setId, src[0], &a) || !Out_ReadVector(setId, src[1], &b)) return true;
    for (int32_t t : tgt)
        if (Out_VectorExists(setId, t)) {
            Msg_Print(MSGF_HILITE, OUTCMD_MSG_CONVERTED_EXISTS, (long)t);
            return true;
        }
    if (components)
        for (int32_t c : a.component)
            if (c > 0 && c != src[0] && c != src[1])
                if (!Output_ConvertComplex(false, setId, c, pending, count)) return false;
    OutputVectorRecord na = a, nb = b;
    const int32_t shift = toRealImag ? 2 * BLOCK : -2 * BLOCK;
    for (OutputVectorRecord* r : {&na, &nb}) {
        if (!OutCmd_NewDataSet(r)) return false;
        for (int32_t& c : r->component)
            if (c > 0) c += shift;
    }
    if (!Out_WriteVector(setId, tgt[0], &na) || !Out_WriteVector(setId, tgt[1], &nb)) return false;
    const bool ok = WriteValues(a, b, toRealImag, na.dataSet, nb.dataSet);
    // Both targets are finished even after a failed value write: no vector keeps an unset range.
    const bool finished = Out_FinishVector(setId, tgt[0], true, &na) && Out_FinishVector(setId, tgt[1], true, &nb);
    if (!ok || !finished) return false;
    if (count != nullptr) ++*count;
    return true;
}

bool Output_ConvertComplexSets(const ComplexConvertOptions* o)
{
    int32_t set = o->allSets ? Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) : o->outputSet;
    while (!Id_IsNone(set)) {
        int32_t count = 0;
        if (o->entireSet) {
            std::set<int32_t> pending;
            FillPending(set, false, &pending);
            while (!pending.empty())
                if (!Output_ConvertComplex(false, set, *pending.begin(), &pending, &count)) return false;
        } else if (!Output_ConvertComplex(true, set, o->outputVector, nullptr, &count)) {
            return false;
        }
        Msg_Print(MSGF_HILITE, OUTCMD_MSG_CONVERTED, (long)count, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set);
        if (!o->allSets) break;
        set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1);
    }
    return true;
}

bool Output_ExpandComplex(bool components, int32_t setId, int32_t vectorId, std::set<int32_t>* pending,
                          int32_t* firstNewSet, double firstPhase, double lastPhase, double increment, int32_t* count)
{
    if (pending != nullptr) pending->erase(vectorId);
    if (vectorId < 0 || vectorId >= OUT_ID_BLOCK_LIMIT) return false;
    const int32_t block = vectorId / BLOCK;
    const int32_t first = block % 2 == 0 ? vectorId : vectorId - BLOCK;
    const int32_t second = first + BLOCK;
    const bool realImag = block >= 2;
    const int32_t newId = vectorId % BLOCK;
    OutputVectorRecord a{}, b{};
    if (!Out_ReadVector(setId, first, &a) || !Out_ReadVector(setId, second, &b)) return true;
    if (!(increment > 0)) return false;
    for (int32_t k = 0;; k++) {
        const double phi = firstPhase + k * increment;
        if (k > 0 && !(phi < lastPhase - 1e-8)) break;
        if (*firstNewSet == 0) *firstNewSet = HighestSet() + 1;
        const int32_t target = *firstNewSet + k;
        if (target > ID_MAX || !MakePhaseSet(target, setId, phi)) return false;
        OutputVectorRecord v{};
        if (!Out_ReadVector(target, newId, &v)) {
            if (components)
                for (int32_t c : b.component)
                    if (c > 0 && c != first && c != second)
                        if (!Output_ExpandComplex(false, setId, c, pending, firstNewSet, firstPhase, lastPhase,
                                                  increment, nullptr))
                            return false;
            v = b;
            if (!OutCmd_NewDataSet(&v)) return false;
            std::memset(v.component, 0, sizeof v.component);
            if (!Out_WriteVector(target, newId, &v)) return false;
        }
        int32_t id = 0;
        float x = 0;
        bool ok = true;
        while (ok && Out_NextValue(a.dataSet, &id, &x)) {
            float y = 0;
            if (!Out_GetValue(b.dataSet, id, &y)) continue;
            double m = x, p = y;
            if (realImag) {
                m = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
                p = Vec_AngleOf(y, x);
            }
            ok = OutCmd_PutValue(v.dataSet, id, m * std::cos((p - phi) * DEG));
        }
        if (!Out_FinishVector(target, newId, true, &v) || !ok) return false;
        if (count != nullptr) ++*count;
    }
    return true;
}

bool Output_ExpandComplexSets(ComplexExpandOptions* o)
{
    int32_t count = 0;
    const int32_t set = o->outputSet;
    bool ok = true;
    if (o->entireSet) {
        std::set<int32_t> pending;
        FillPending(set, true, &pending);
        while (ok && !pending.empty())
            ok = Output_ExpandComplex(true, set, *pending.begin(), &pending, &o->firstNewSet, o->firstPhase,
                                      o->lastPhase, o->increment, &count);
    } else {
        int32_t v = o->outputVector;
        const int32_t block = v >= 0 && v < OUT_ID_BLOCK_LIMIT ? v / BLOCK : -1;
        if (block == 1 || block == 3) v -= BLOCK;
        if (block < 0 || !Out_VectorExists(set, v + BLOCK)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_NOT_COMPLEX);
            return false;
        }
        ok = Output_ExpandComplex(true, set, v, nullptr, &o->firstNewSet, o->firstPhase, o->lastPhase, o->increment,
                                  &count);
    }
    if (count > 0)
        Msg_Print(MSGF_HILITE, OUTCMD_MSG_EXPANDED, (long)count, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set);
    else Msg_Print(MSGF_HILITE, OUTCMD_MSG_NOT_COMPLEX);
    if (o->firstNewSet > 0) {
        bool& principal = Core_Settings().ComputePrinStress;
        const bool old = principal;
        for (int32_t s : Db_Ids(DBT_OUTPUT_SET, SET_MAIN, o->firstNewSet)) {
            principal = true;
            Out_RunCleanup(s, true, true, true);
            principal = old;
        }
    }
    return ok;
}

// ---- dialogs
