// Merge of coincident points within one list.
#include "editing/merge/merge_coincident.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"

namespace {

struct MergeState {
    double tolerance;   // 0 until computed
};
MergeState s_merge;

struct Pt {
    int32_t id;
    double x, y, z;
};

// Moves every reference of curves from point `from` to point `to`, with their counters.
void MovePointRefs(int32_t from, int32_t to)
{
    for (int32_t id = Db_NextId(0, DBT_CURVE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_CURVE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        CurveRecord c;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_CURVE, DB_SEEK_NONE, SET_MAIN, &key, &c, DB_ALL_RECORD)) continue;
        int32_t moved = 0;
        for (int32_t& p : c.point)
            if (p == from) {
                p = to;
                moved++;
            }
        if (moved > 0) {
            key = id;
            Db_AccessRecord(DB_OP_WRITE, DBT_CURVE, DB_SEEK_NONE, SET_MAIN, &key, &c, DB_ALL_RECORD);
        }
        if (c.kind == CURVE_BSPLINE) {
            BsplineRecord b;
            key = id;
            if (Db_AccessRecord(DB_OP_READ, DBT_ENGINE_CURVE, DB_SEEK_NONE, SET_MAIN, &key, &b, DB_ALL_RECORD)) {
                int32_t bm = 0;
                const int32_t n = std::clamp(b.count, 0, BSPLINE_MAX_POINTS);
                for (int32_t i = 0; i < n; i++)
                    if (b.point[i] == from) {
                        b.point[i] = to;
                        bm++;
                    }
                if (bm > 0) {
                    key = id;
                    Db_AccessRecord(DB_OP_WRITE, DBT_ENGINE_CURVE, DB_SEEK_NONE, SET_MAIN, &key, &b, DB_ALL_RECORD);
                    moved += bm;
                }
            }
        }
        if (moved > 0) {
            Db_AdjustRefCounts(DBT_POINT, SET_MAIN, to, to, 1, DBT_CURVE, moved);
            Db_AdjustRefCounts(DBT_POINT, SET_MAIN, from, from, 1, DBT_CURVE, -moved);
        }
    }
}

}  // namespace

double Merge_DefaultTolerance()
{
    if (s_merge.tolerance > 0) return s_merge.tolerance;
    const double* e = Db_Header()->extents;
    double d = std::sqrt((e[1] - e[0]) * (e[1] - e[0]) + (e[3] - e[2]) * (e[3] - e[2]) + (e[5] - e[4]) * (e[5] - e[4]));
    if (!(d > 0) || !std::isfinite(d)) {
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int32_t id = Db_NextId(0, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); Id_IsValid(id);
             id = Db_NextId(0, DBT_POINT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            PointRecord p;
            int32_t key = id;
            if (!Db_AccessRecord(DB_OP_READ, DBT_POINT, DB_SEEK_NONE, SET_MAIN, &key, &p, DB_ALL_RECORD)) continue;
            const double v[3] = {p.x, p.y, p.z};
            for (int i = 0; i < 3; i++) {
                lo[i] = std::min(lo[i], v[i]);
                hi[i] = std::max(hi[i], v[i]);
            }
        }
        d = hi[0] >= lo[0] ? std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                       (hi[2] - lo[2]) * (hi[2] - lo[2]))
                           : 0.0;
        if (!(d > 0)) return 1e-8;   // an empty model: not kept, the next call looks again
    }
    s_merge.tolerance = d / 10000.0;
    return s_merge.tolerance;
}

bool Merge_CheckCoincident(int32_t entityType, int32_t listType, int32_t firstSet, int32_t, double tolerance,
                           bool merge, bool, bool, bool, bool, bool)
{
    if (entityType != DBT_POINT) return false;
    std::vector<Pt> pts;
    for (int32_t id = IdList_Next(listType, firstSet, -1); Id_IsValid(id); id = IdList_Next(listType, firstSet, id)) {
        PointRecord p;
        int32_t key = id;
        if (Db_AccessRecord(DB_OP_READ, DBT_POINT, DB_SEEK_NONE, SET_MAIN, &key, &p, DB_ALL_RECORD))
            pts.push_back({id, p.x, p.y, p.z});
    }
    if (!merge) return true;
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    std::vector<bool> gone(pts.size(), false);
    for (size_t i = 0; i < pts.size(); i++) {
        if (gone[i]) continue;
        for (size_t j = i + 1; j < pts.size() && pts[j].x - pts[i].x <= tolerance; j++) {
            if (gone[j]) continue;
            const double d = std::sqrt((pts[j].x - pts[i].x) * (pts[j].x - pts[i].x) +
                                       (pts[j].y - pts[i].y) * (pts[j].y - pts[i].y) +
                                       (pts[j].z - pts[i].z) * (pts[j].z - pts[i].z));
            if (d > tolerance) continue;
            const int32_t keep = std::min(pts[i].id, pts[j].id), drop = std::max(pts[i].id, pts[j].id);
            MovePointRefs(drop, keep);
            if (Db_IsUnreferenced(DBT_POINT, SET_MAIN, drop)) {
                int32_t key = drop;
                Db_AccessRecord(DB_OP_DELETE, DBT_POINT, DB_SEEK_NONE, SET_MAIN, &key, nullptr, 0);
            }
            if (drop == pts[i].id) {   // the kept one stands in for i from now on
                pts[i].id = keep;
            }
            gone[j] = true;
        }
    }
    return true;
}

void Merge_Reset() { s_merge = MergeState{}; }
