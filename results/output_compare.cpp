// Compare: the listing of the entities whose values differ between two vectors or two sets.
#include "results/output_compare.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "results/output_cmd_common.h"
#include "results/output_store.h"

namespace {

constexpr double TINY = 1e-15;

void SetTitleOf(int32_t set, char title[26])
{
    OutputSetRecord r{};
    std::memset(title, 0, 26);
    if (Out_ReadSet(set, &r)) std::memcpy(title, r.title, 25);
}

}  // namespace

bool Output_CompareVectors(bool listDetails, double maxPercent, int32_t set1, int32_t vector1, int32_t set2,
                           int32_t vector2)
{
    OutputVectorRecord a{}, b{};
    const bool haveA = Out_ReadVector(set1, vector1, &a);
    const bool haveB = Out_ReadVector(set2, vector2, &b);
    if (!haveA || !haveB) {
        // Only one side holds the vector: the sets differ, and the listing says which is missing.
        if (!haveA) Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, OUTCMD_MSG_PAIR_MISSING, (long)set1, (long)vector1);
        if (!haveB) Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, OUTCMD_MSG_PAIR_MISSING, (long)set2, (long)vector2);
        return false;
    }
    char title1[26], title2[26];
    SetTitleOf(set1, title1);
    SetTitleOf(set2, title2);
    const bool zeroPercent = std::fabs(maxPercent) < TINY;
    bool header = false, differs = false;
    double sxx = 0, syy = 0, sxy = 0, maxDiff = 0, maxPct = 0;
    int32_t maxDiffId = 0, maxPctId = 0;
    int32_t idA = 0, idB = 0;
    float va = 0, vb = 0;
    bool moreA = Out_NextValue(a.dataSet, &idA, &va);
    bool moreB = Out_NextValue(b.dataSet, &idB, &vb);
    while (moreA || moreB) {
        int32_t id;
        double x = 0, y = 0;
        if (moreA && (!moreB || idA <= idB)) id = idA;
        else id = idB;
        if (moreA && idA == id) x = va;
        if (moreB && idB == id) y = vb;
        const double d = std::fabs(x - y);
        const double r = std::fmax(std::fabs(x), std::fabs(y));
        const double p = r > TINY ? 100.0 * d / r : 0.0;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        if (p > maxPct) {
            maxPct = p;
            maxPctId = id;
        }
        if (d > maxDiff) {
            maxDiff = d;
            maxDiffId = id;
        }
        const bool over = p > maxPercent;
        if (over) differs = true;
        if (!header && (over || zeroPercent)) {
            Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, OUTCMD_MSG_COMPARE_HEAD1, (long)set1, title1, (long)vector1,
                        a.title);
            Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, OUTCMD_MSG_COMPARE_HEAD2, (long)set2, title2, (long)vector2,
                        b.title);
            header = true;
        }
        if (over && listDetails) {
            char tx[32], ty[32], td[32];
            Txt_FormatRealTo(x, 12, 6, tx);
            Txt_FormatRealTo(y, 12, 6, ty);
            Txt_FormatRealTo(d, 12, 6, td);
            Msg_PrintId(MSGF_NEWLINE, 0, OUTCMD_MSG_COMPARE_DETAIL, (long)id, tx, ty, td);
        }
        if (moreA && idA == id) moreA = Out_NextValue(a.dataSet, &idA, &va);
        if (moreB && idB == id) moreB = Out_NextValue(b.dataSet, &idB, &vb);
    }
    if (header) {
        const double n = std::sqrt(sxx) * std::sqrt(syy);
        char td[32], tp[32], tdot[32];
        Txt_FormatRealTo(maxDiff, 12, 6, td);
        Txt_FormatRealTo(maxPct, 12, 6, tp);
        if (n != 0) Txt_FormatRealTo(sxy / n, 12, 6, tdot);
        else std::snprintf(tdot, sizeof tdot, "***");
        Msg_PrintId(MSGF_NEWLINE, 0, OUTCMD_MSG_COMPARE_CLOSE, (long)maxDiffId, td, (long)maxPctId, tp, tdot);
    }
    return !differs;
}

bool Output_CompareRun(const CompareOptions* o, bool* aborted)
{
    *aborted = false;
    if (!o->entireSet)
        return Output_CompareVectors(o->listDetails, o->maxPercent, o->set1, o->vector1, o->set2, o->vector2);
    bool same = true;
    int32_t v1 = Out_FirstVectorFrom(o->set1, ID_MIN), v2 = Out_FirstVectorFrom(o->set2, ID_MIN);
    while (!Id_IsNone(v1) || !Id_IsNone(v2)) {
        const int32_t v = Id_IsNone(v1) ? v2 : Id_IsNone(v2) ? v1 : (v1 < v2 ? v1 : v2);
        if (!Output_CompareVectors(o->listDetails, o->maxPercent, o->set1, v, o->set2, v)) same = false;
        if (List_PollAbort()) {
            *aborted = true;
            break;
        }
        v1 = Out_FirstVectorFrom(o->set1, v + 1);
        v2 = Out_FirstVectorFrom(o->set2, v + 1);
    }
    return same;
}
