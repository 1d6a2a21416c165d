// Merged abscissae and interpolation of functions.
#include "loads/functions/func_tables.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/function_record.h"

namespace {

// Merges the x values of several functions into one sorted list without near duplicates, and
// evaluates a single function at a given x. Both jobs load points through ReadPoints, which
// returns them in ID order. Interpolation takes that order as ascending x, which Func_InsertPoint
// maintains. Points that cannot be read are left out.
void ReadPoints(int32_t funcId, std::vector<FunctionPointRecord>* pts)
{
    pts->clear();
    if (Id_IsNone(funcId)) return;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, funcId)) {
        FunctionPointRecord p;
        int32_t at = id;
        if (Db_Read(at, &p, funcId)) pts->push_back(p);
    }
}

}  // namespace

void Func_CollectAbscissae(int32_t listType, int32_t sortType, int32_t listSet, int32_t outSet, double tolerance)
{
    // One sort entry per readable point: functions in ascending ID, their points in ascending ID.
    Db_DeleteSet(sortType, outSet);
    int32_t entry = 0;
    std::vector<FunctionPointRecord> pts;
    for (int32_t f = IdList_Next(listType, listSet, -1); !Id_IsNone(f); f = IdList_Next(listType, listSet, f)) {
        ReadPoints(f, &pts);
        for (const FunctionPointRecord& p : pts) {
            IdSortRecord rec;
            std::memset(&rec, 0, sizeof rec);
            // The sort keys are floats, so x values that differ only beyond float precision become
            // equal here.
            const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
            std::memcpy(rec.key1, &x, sizeof x);
            std::memcpy(rec.key2, &y, sizeof y);
            rec.entity = ++entry;
            int32_t at = entry;
            if (!Db_WriteAs(sortType, at, &rec, outSet)) return;
        }
    }
    if (entry == 0) return;
    IdList_Sort(sortType, outSet, false, true, true, true, nullptr);

    float lastKept = 0.0f;
    bool first = true;
    int32_t e = -1;
    for (;;) {
        float x = 0.0f;
        // Moves e on to the next entry in sorted order; e ends the loop, whereas point only tells
        // whether that entry was readable.
        const int32_t point = IdList_NextSortEntryKeys(sortType, outSet, &e, &x, nullptr, true);
        if (Id_IsNone(e)) break;
        if (Id_IsNone(point)) continue;  // an entry that cannot be read
        if (!first) {
            // The difference is taken relative to x, or to the last kept value when x is 0, or as
            // it stands when both are 0, so nothing divides by zero.
            const double scale = x != 0.0f ? std::fabs(x) : (lastKept != 0.0f ? std::fabs(lastKept) : 1.0);
            // Measures from the last kept value, not the last one seen, so a chain of close values
            // cannot vanish entirely. With tolerance 0.01, of 1.0, 1.005 and 1.012 the second is
            // dropped and the third kept.
            if (std::fabs((static_cast<double>(lastKept) - x) / scale) < tolerance) {
                int32_t at = e;
                Db_Delete(sortType, at, outSet);
                continue;
            }
        }
        first = false;
        lastKept = x;
    }
}

double Func_Interpolate(float x, double value, int32_t funcId)
{
    if (funcId == 0) return value;
    std::vector<FunctionPointRecord> p;
    ReadPoints(funcId, &p);
    const size_t n = p.size();
    if (n == 0) return value;
    if (n == 1) return value * p[0].y;
    const double at = x;
    if (at < p[0].x) {
        // Below the table: the line through the first two points.
        if (p[1].x == p[0].x) return value * p[0].y;
        return value * (p[0].y + (p[1].y - p[0].y) / (p[1].x - p[0].x) * (at - p[0].x));
    }
    // The first point above x closes the interval, so its width is never zero. At a vertical step
    // the later point counts: for (1, 0), (1, 5), (2, 7), x = 1 gives 5.
    for (size_t i = 1; i < n; ++i)
        if (at < p[i].x)
            return value * (p[i - 1].y + (at - p[i - 1].x) / (p[i].x - p[i - 1].x) * (p[i].y - p[i - 1].y));
    // Beyond the table: the line through the last two points.
    const FunctionPointRecord& a = p[n - 2];
    const FunctionPointRecord& b = p[n - 1];
    if (b.x == a.x) return value * b.y;
    // An x equal to the last point also lands here and gives its y exactly. For (0, 0) and (10,
    // 20), x = 15 gives 20 + 2 * 5 = 30 times value.
    return value * (b.y + (b.y - a.y) / (b.x - a.x) * (at - b.x));
}
