// Knot edits of a stored B-spline: insertion (Boehm), removal (Tiller) and the split. Control
// points are point records, so each edit stores new points with one curve reference and releases
// the superseded ones, deleting those that nothing refers to any more.
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "geometry/spline_math.h"
#include "geometry/geom_hooks.h"

namespace {

// Stores a new point at the model's next free point ID with one curve reference; 0 on failure.
int32_t StoreControlPoint(const double p[3])
{
    PointRecord rec;
    Ent_InitPoint(&rec, p[0], p[1], p[2]);
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    if (Id_IsNone(id) || !Ent_StorePoint(id, &rec, false, false)) return 0;
    Db_AdjustRefCounts(DBT_POINT, SET_MAIN, id, 0, 1, DBT_CURVE, 1);
    return id;
}

// Releases one curve reference of a control point and deletes it when nothing else refers to it.
void ReleaseControlPoint(int32_t id)
{
    if (id == 0) return;
    Db_AdjustRefCounts(DBT_POINT, SET_MAIN, id, 0, 1, DBT_CURVE, -1);
    Geom_DeleteEntity(DBT_POINT, id);
}

// Removes a point stored by an edit that is being abandoned.
void DiscardControlPoint(int32_t id)
{
    if (id == 0) return;
    Db_AdjustRefCounts(DBT_POINT, SET_MAIN, id, 0, 1, DBT_CURVE, -1);
    Geom_DeleteEntity(DBT_POINT, id);
}

void NormaliseKnots(BsplineRecord* b)
{
    const int32_t K = b->count + b->order;
    if (K < 1) return;
    if (b->knot[0] != 0.0) {
        for (int32_t i = 1; i < K; i++) b->knot[i] -= b->knot[0];
        b->knot[0] = 0.0;
    }
    const double last = b->knot[K - 1];
    if (last != 0.0)
        for (int32_t i = 1; i < K; i++) b->knot[i] /= last;
}

}  // namespace

void Spline_InsertKnot(BsplineRecord* b, double u)
{
    if (!Spline_IsUsable(b)) return;
    const int32_t n = b->count, k = b->order, p = k - 1;
    // The record holds 110 control points and 121 knots: one more would not fit.
    if (n + 1 > BSPLINE_MAX_POINTS || n + k + 1 > BSPLINE_MAX_KNOTS) return;
    const int32_t s = Spline_FindKnotSpan(b, u);
    // Beyond the last knot, or at or before the first span (which would need a point before the first).
    if (s < p) return;
    std::vector<double> pos(static_cast<size_t>(n) * 3);
    auto* P = reinterpret_cast<double(*)[3]>(pos.data());
    if (!Spline_ReadControlPoints(b, P)) return;

    static BsplineRecord nb;
    std::memset(&nb, 0, sizeof nb);
    nb.order = k;
    nb.rational = b->rational;
    nb.count = n + 1;
    for (int32_t i = 0; i <= s; i++) nb.knot[i] = b->knot[i];
    nb.knot[s + 1] = u;
    for (int32_t i = s + 1; i <= n + k - 1; i++) nb.knot[i + 1] = b->knot[i];
    nb.domainStart = nb.knot[0];
    nb.domainEnd = nb.knot[n + k];

    std::vector<bool> kept(n, false);
    std::vector<int32_t> made;
    for (int32_t j = 0; j <= n; j++) {
        if (j <= s - p) {
            nb.point[j] = b->point[j];
            nb.weight[j] = b->weight[j];
            kept[j] = true;
        } else if (j <= s) {
            const double d = b->knot[j + p] - b->knot[j];
            const double a = d == 0.0 ? 0.0 : (u - b->knot[j]) / d;
            double q[3];
            float w = b->rational ? 1.0f : 0.0f;
            if (b->rational) {
                // Homogeneous combination, so that a rational curve keeps its shape.
                const double w1 = b->weight[j], w0 = b->weight[j - 1];
                const double wq = a * w1 + (1.0 - a) * w0;
                for (int32_t c = 0; c < 3; c++)
                    q[c] = wq == 0.0 ? a * P[j][c] + (1.0 - a) * P[j - 1][c]
                                     : (a * w1 * P[j][c] + (1.0 - a) * w0 * P[j - 1][c]) / wq;
                w = static_cast<float>(wq);
            } else {
                for (int32_t c = 0; c < 3; c++) q[c] = a * P[j][c] + (1.0 - a) * P[j - 1][c];
            }
            const int32_t id = StoreControlPoint(q);
            if (id == 0) {
                for (int32_t m : made) DiscardControlPoint(m);
                return;
            }
            made.push_back(id);
            nb.point[j] = id;
            nb.weight[j] = w;
        } else {
            nb.point[j] = b->point[j - 1];
            nb.weight[j] = b->weight[j - 1];
            kept[j - 1] = true;
        }
    }
    for (int32_t i = 0; i < n; i++)
        if (!kept[i]) ReleaseControlPoint(b->point[i]);
    nb.planar = b->planar;
    nb.closed = b->closed;
    nb.periodic = b->periodic;
    std::memcpy(b, &nb, sizeof nb);
}

bool Spline_RemoveKnot(BsplineRecord* b, int32_t r, int32_t, double tolerance)
{
    if (!Spline_IsUsable(b) || b->rational) return false;
    const int32_t n = b->count, k = b->order, p = k - 1;
    if (r < k || r >= n) return false;
    const double u = b->knot[r];
    const int32_t s = Spline_KnotMultiplicity(b, u);
    if (s < 1) return false;
    std::vector<double> pos(static_cast<size_t>(n) * 3);
    auto* P = reinterpret_cast<double(*)[3]>(pos.data());
    if (!Spline_ReadControlPoints(b, P)) return false;

    const int32_t first = r - p, last = r - s, off = first - 1;
    const int32_t fout = (2 * r - s - p) / 2;
    if (first < 1 || last + 1 >= n || last < first - 1) return false;
    std::vector<double> tbuf(static_cast<size_t>(2 * p + 3) * 3, 0.0);
    auto* T = reinterpret_cast<double(*)[3]>(tbuf.data());
    for (int32_t c = 0; c < 3; c++) {
        T[0][c] = P[off][c];
        T[last + 1 - off][c] = P[last + 1][c];
    }
    int32_t i = first, j = last, a = 1, bb = last - off;
    while (j - i > 0) {
        const double di = b->knot[i + k] - b->knot[i], dj = b->knot[j + k] - b->knot[j];
        if (di == 0.0 || dj == 0.0) return false;
        const double ai = (u - b->knot[i]) / di, aj = (u - b->knot[j]) / dj;
        if (ai == 0.0 || aj == 1.0) return false;
        for (int32_t c = 0; c < 3; c++) {
            T[a][c] = (P[i][c] - (1.0 - ai) * T[a - 1][c]) / ai;
            T[bb][c] = (P[j][c] - aj * T[bb + 1][c]) / (1.0 - aj);
        }
        i++;
        a++;
        j--;
        bb--;
    }
    bool removable;
    if (j - i < 0) {
        removable = std::sqrt(std::pow(T[a - 1][0] - T[bb + 1][0], 2) + std::pow(T[a - 1][1] - T[bb + 1][1], 2) +
                              std::pow(T[a - 1][2] - T[bb + 1][2], 2)) < tolerance;
    } else {
        const double di = b->knot[i + k] - b->knot[i];
        if (di == 0.0) return false;
        const double ai = (u - b->knot[i]) / di;
        double d2 = 0.0;
        for (int32_t c = 0; c < 3; c++) {
            const double e = P[i][c] - (ai * T[a + 1][c] + (1.0 - ai) * T[a - 1][c]);
            d2 += e * e;
        }
        removable = std::sqrt(d2) <= tolerance;
    }
    if (!removable) return false;

    i = first;
    j = last;
    while (j - i > 0) {
        for (int32_t c = 0; c < 3; c++) {
            P[i][c] = T[i - off][c];
            P[j][c] = T[j - off][c];
        }
        i++;
        j--;
    }
    // Store the new control points first, so that a failed store leaves everything as it was.
    std::vector<int32_t> ids;
    for (int32_t m = 0; m < n; m++) {
        if (m == fout) continue;
        const int32_t id = StoreControlPoint(P[m]);
        if (id == 0) {
            for (int32_t made : ids) DiscardControlPoint(made);
            return false;
        }
        ids.push_back(id);
    }
    for (int32_t m = 0; m < n; m++) ReleaseControlPoint(b->point[m]);
    for (int32_t m = r + 1; m <= n + k - 1; m++) b->knot[m - 1] = b->knot[m];
    b->knot[n + k - 1] = 0.0;
    for (int32_t m = 0; m < n - 1; m++) b->point[m] = ids[m];
    b->point[n - 1] = 0;
    b->count = n - 1;
    return true;
}

void Spline_RemoveKnots(BsplineRecord* b, double tolerance)
{
    int32_t i = b->order;
    while (i < b->count && Spline_IsUsable(b)) {
        if (b->knot[i] >= b->knot[i + 1]) {
            i++;
            continue;
        }
        if (!Spline_RemoveKnot(b, i, 1, tolerance)) i++;
    }
}

bool Spline_SplitAt(BsplineRecord* a, BsplineRecord* second, double t)
{
    if (!Spline_IsUsable(a)) return false;
    const int32_t n = a->count, k = a->order;
    const double first = a->knot[0], last = a->knot[n + k - 1];
    const double h = first + (last - first) * t;
    // At either end one part would have no control points.
    if (!(h > first + 1e-8 && h < last - 1e-8)) return false;
    const int32_t m = Spline_KnotMultiplicity(a, h);
    const int32_t inserts = k - m > 0 ? k - m : 0;
    if (n + inserts > BSPLINE_MAX_POINTS || n + k + inserts > BSPLINE_MAX_KNOTS) return false;

    std::map<int32_t, int32_t> saved;  // control point ID -> its curve counter before the split
    for (int32_t i = 0; i < n; i++) {
        PointRecord p;
        int32_t id = a->point[i];
        if (Db_Read(id, &p)) saved[id] = p.refCount[1];
    }
    for (int32_t i = 0; i < inserts; i++) {
        const int32_t before = a->count;
        Spline_InsertKnot(a, h);
        if (a->count == before) return false;  // a store failed; the curve so far is still sound
    }
    const int32_t K = a->count + a->order;
    int32_t cA = 0;
    while (cA < K && a->knot[cA] <= h + 1e-8) cA++;
    const int32_t nA = cA - k;
    int32_t startB = 0;
    while (startB < K && a->knot[startB] < h - 1e-8) startB++;
    const int32_t cB = K - startB;
    const int32_t nB = cB - k;

    std::memset(second, 0, sizeof *second);
    second->order = k;
    second->rational = a->rational;
    second->count = nB;
    for (int32_t i = 0; i < cB; i++) second->knot[i] = a->knot[startB + i];
    for (int32_t i = 0; i < nB; i++) {
        second->point[i] = a->point[nA + i];
        second->weight[i] = a->weight[nA + i];
    }
    for (int32_t i = cA; i < BSPLINE_MAX_KNOTS; i++) a->knot[i] = 0.0;
    for (int32_t i = nA; i < BSPLINE_MAX_POINTS; i++) {
        a->point[i] = 0;
        a->weight[i] = 0.0f;
    }
    a->count = nA;
    for (BsplineRecord* part : {a, second}) {
        if (!part->rational) NormaliseKnots(part);
        part->domainStart = part->knot[0];
        part->domainEnd = part->knot[part->count + part->order - 1];
    }
    for (BsplineRecord* part : {a, second})
        for (int32_t i = 0; i < part->count; i++) {
            PointRecord p;
            int32_t id = part->point[i];
            if (!Db_Read(id, &p)) continue;
            auto it = saved.find(id);
            p.refCount[1] = it != saved.end() ? it->second : 1;
            Db_Write(id, &p);
        }
    return true;
}
