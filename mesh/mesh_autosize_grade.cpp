// Vertex grading of automatic mesh sizing: where curves of very different element sizes meet at
// a point, the larger curve's end elements start at the ratio times the smallest neighbour and
// grow geometrically toward the element size, written as a custom mesh of the curve.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_size_word.h"

namespace {

constexpr int32_t DBT_POINT_SCRATCH = 71;
// Ratios closer to 1 than this use the plain linear sums, never a division by (1 - r).
constexpr double NEAR_ONE = 1e-9;

// Length of a geometric run of n elements starting at h with ratio r.
double RunLength(double h, double r, int32_t n)
{
    // An empty run has no length; callers pass 0 for a side that has no elements left.
    if (n <= 0) return 0.0;
    if (std::fabs(1.0 - r) < NEAR_ONE) return h * n;
    // Sum of the geometric series: h = 1, r = 2, n = 3 gives (1 - 8) / (1 - 2) = 7, which is 1 + 2
    // + 4.
    return (1.0 - std::pow(r, n)) * h / (1.0 - r);
}

// Length of both runs together. g0 and g1 are the neighbours' sizes, so the first element of a run
// is already q times that, and each element is capped at S. With g0 = 1, q = 2, S = 5 and c0 = 3
// the start run is 2 + 4 + 5 = 11.
double Total(double L, double S, double g0, double g1, int32_t c0, int32_t c1, double q)
{
    (void)L;
    double t = 0.0;
    for (int32_t k = 1; k <= c0; k++) t += std::min(std::pow(q, k) * g0, S);
    for (int32_t k = 1; k <= c1; k++) t += std::min(std::pow(q, k) * g1, S);
    return t;
}

double Dist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

// Searches for the ratio at which both runs fill L. The total grows with q, so a total above L
// tries a smaller ratio and one below L a larger; a trial is kept only if it comes closer. The
// step shrinks whether or not the trial is kept, so the search ends, and the result is the closest
// ratio found.
double Mesh_SolveGrowthRatio(double L, double S, double g0, double g1, int32_t c0, int32_t c1, double q0)
{
    const double tol = std::min(0.01 * L, 0.1 * std::min(g0, g1));
    double d = q0 - 1.0, q = q0, T = Total(L, S, g0, g1, c0, c1, q);
    // A starting ratio of 1 would give a step of 0 and no search at all.
    if (std::fabs(d) < 1e-8) d = 0.5;
    for (int guard = 0; guard < 10000; guard++) {
        if (std::fabs(T - L) <= tol) break;
        const double qn = T > L ? q - d : q + d;
        const double Tn = Total(L, S, g0, g1, c0, c1, qn);
        if (std::fabs(Tn - L) < std::fabs(T - L)) {
            q = qn;
            T = Tn;
        }
        d *= 0.6;
        if (d < 1e-8) break;
    }
    return q;
}

// On entry g0 and g1 are the neighbours' sizes at the two ends and r the largest ratio allowed. On
// return they hold the first element of each run and the growth ratio inside the runs, with c0 and
// c1 the element counts.
void Mesh_GradedCounts(double L, double* g0, double* g1, double S, double* r, int32_t* c0, int32_t* c1)
{
    // The counts are left untouched here; the caller presets them to 0 and skips the curve on
    // that.
    if (*g0 < 1e-15 || *g1 < 1e-15) return;
    const double R = *r;
    double e0 = std::min(*g0 * R, S), e1 = std::min(*g1 * R, S);
    *c0 = *c1 = 1;
    double q = R;
    if (*g0 + *g1 > L) {
        // Here the neighbours' sizes alone overfill the curve. If either allowed first element
        // would cover it, one element takes all of L; otherwise two elements share L in the
        // proportion of the neighbours' sizes.
        if (e0 > L && e1 > L) {
            *c1 = 0;
            *g0 = L;
            *g1 = 0.0;
        } else {
            const double f = L / (*g0 + *g1);
            *g0 *= f;
            *g1 *= f;
        }
        // r keeps its input value, which does no harm: a run of one element uses only r to the
        // power 0.
        return;
    }
    // Example: L = 5, both neighbours 1, R = 3 and a large S allow first elements of 3 and 3,
    // which is too long, so each becomes 2.5.
    if (e0 + e1 > L) {
        // Two elements in the ratio of the end sizes, adding up to the curve length.
        const double f = L / (*g0 + *g1);
        *g0 *= f;
        *g1 *= f;
        return;
    }
    const double G0 = *g0, G1 = *g1;
    int32_t n0 = 0, n1 = 0;
    // Growth counts.
    do {
        // Each step adds an element to the side whose next element is smaller, so the runs meet at
        // similar sizes. With both neighbours 1, R = 3, S = 10 and L = 20 the totals go 3, 6, 15,
        // 24, ending with two elements on each side.
        const double s0 = std::min(std::pow(q, n0 + 1) * G0, S), s1 = std::min(std::pow(q, n1 + 1) * G1, S);
        if (s0 < s1) n0++;
        else n1++;
    } while (Total(L, S, G0, G1, n0, n1, q) < L && n0 + n1 < 2 * MESHSIZE_MAX_COUNT);
    n0 = std::max(n0, 1);
    n1 = std::max(n1, 1);
    double h0 = G0, h1 = G1;
    // Each pass starts again from the original sizes and R, because a shift of one element between
    // the sides changes the whole solution. The fourth pass only solves and shifts nothing.
    for (int balance = 0; balance < 4; balance++) {
        h0 = G0;
        h1 = G1;
        q = R;
        // F is the length at ratio 1. If it is below L, the runs must grow: in the example above F
        // = 4, and 2(q + q * q) = 20 gives q near 2.7.
        const double F = n0 * std::min(h0, S) + n1 * std::min(h1, S);
        if (F < L) {
            q = Mesh_SolveGrowthRatio(L, S, h0, h1, n0, n1, q);
        } else if (n0 * std::min(h0 / q, S) + n1 * std::min(h1 / q, S) < L) {
            const double lim0 = G0 / q, lim1 = G1 / q;
            for (int shrink = 0; shrink < 1000; shrink++) {
                const double s0 = std::min(std::pow(q, n0) * h0, S), s1 = std::min(std::pow(q, n1) * h1, S);
                if (s0 < s1 && h1 > lim1) h1 = std::max(h1 * 0.9, lim1);
                else if (h0 > lim0) h0 = std::max(h0 * 0.9, lim0);
                else break;
                const double qn = Mesh_SolveGrowthRatio(L, S, h0, h1, n0, n1, q);
                const double a = std::min(std::pow(qn, n0) * h0, S), b = std::min(std::pow(qn, n1) * h1, S);
                if (qn > 1.0 && std::max(a, b) / std::min(a, b) <= R) {
                    q = qn;
                    break;
                }
            }
        }
        if (balance == 3) break;
        const double s0 = std::min(std::pow(q, n0) * h0, S), s1 = std::min(std::pow(q, n1) * h1, S);
        // The last elements of the two runs lie next to each other, so they too must stay within
        // the ratio R.
        if (std::max(s0, s1) / std::min(s0, s1) <= R) break;
        // Moves one element from the side that ends larger to the side that ends smaller, without
        // emptying a run.
        if (s0 < s1) {
            if (n1 <= 1) break;
            n1--;
            n0++;
        } else {
            if (n0 <= 1) break;
            n0--;
            n1++;
        }
    }
    // A ratio too close to 1 would make the runs' closed-form lengths divide by zero.
    if (std::fabs(q - 1.0) < NEAR_ONE) q = 1.0;
    *r = q;
    *g0 = q * h0;
    *g1 = q * h1;
    *c0 = n0;
    *c1 = n1;
}

// Stores up to three runs: growing from the start, uniform in the middle, shrinking toward the
// end. False leaves the curve record unwritten or reports that its write failed.
bool Mesh_WriteGradedCurveMesh(int32_t curveId, double S, double r, double hS, double hE, int32_t nS, int32_t nE)
{
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    const double L = Curve_Length(&c, &b, false);
    if (!(L > 0.0)) return false;
    int32_t m = 0;
    // Elements that would outgrow S move to the uniform middle. With hS = 2, r = 2, S = 5 and nS =
    // 4 the lengths 16 and 8 are dropped, leaving 2 and 4 plus two middle elements.
    while (nS > 0 && std::pow(r, nS - 1) * hS > S) {
        nS--;
        m++;
    }
    while (nE > 0 && std::pow(r, nE - 1) * hE > S) {
        nE--;
        m++;
    }
    // The runs always add up to the curve: the start run and the end run take their geometric
    // lengths and the middle takes what is left (each run's share checked to fit).
    double startLen = RunLength(hS, r, nS), endLen = RunLength(hE, r, nE);
    // A run that is alone on the curve takes its full length, whatever its geometric sum.
    if (m == 0 && nE == 0) startLen = L;
    if (m == 0 && nS == 0) endLen = L;
    if (startLen + endLen > L) {
        const double f = L / (startLen + endLen);
        startLen *= f;
        endLen *= f;
    }
    CurveMeshSegmentsRecord rec;
    std::memset(&rec, 0, sizeof rec);
    int32_t slot = 0;
    // Appends one run; end is the curve parameter where it stops, and the next run starts there.
    auto add = [&](int32_t count, int32_t flags, double bias, double end) {
        int32_t n = 0;
        Mesh_ClampCount(count, &n);
        rec.word[slot] = n | flags;
        rec.bias[slot] = static_cast<float>(bias);
        rec.end[slot] = static_cast<float>(end);
        slot++;
    };
    if (nS > 0) {
        const bool last = m == 0 && nE == 0;
        // The bias is the last element's length over the first: r = 2 with three elements gives 4.
        // The end run below uses the reciprocal, since it shrinks along the curve.
        add(nS, CURVE_MESH_GEOMETRIC, std::pow(r, nS - 1), last ? 1.0 : Curve_ParamAtDistance(&c, &b, true, startLen));
    }
    if (m > 0) add(m, 0, 1.0, nE == 0 ? 1.0 : Curve_ParamAtDistance(&c, &b, false, endLen));
    if (nE > 0) add(nE, CURVE_MESH_GEOMETRIC, 1.0 / std::pow(r, nE - 1), 1.0);
    if (slot == 0) return false;
    for (int32_t k = 1; k < slot; k++)
        if (!(rec.end[k] > rec.end[k - 1])) return false;  // a degenerate split: keep the old size
    int32_t key = curveId;
    // The runs are written before the curve is marked custom, so a failure here leaves the curve
    // with its old size.
    if (!Db_Write(key, &rec)) return false;
    c.meshDivisions = 1 | CURVE_MESH_CUSTOM;
    c.meshBias = 1.0f;
    key = curveId;
    return Db_Write(key, &c);
}

namespace {

// Index k follows the order of Curve_EndPoints, which need not be the curve's direction; atStart
// relates the two. e and atStart are set only where ok is true.
struct CurveEnds {
    double e[2];  // end element length at each returned end point
    int32_t point[2];
    bool atStart[2];  // the end point lies at parameter 0
    bool ok[2];
};

bool ReadEnds(int32_t id, CurveEnds* out)
{
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b) || c.fileFlag != 0) return false;
    int32_t q = 0, centre = 0, kind = 0;
    double bias = 1.0, *params = nullptr;
    if (!Curve_MeshDivisions(id, &c, &b, true, &q, &bias, &centre, &kind, &params)) return false;
    double d[4][3];
    bool ok = q >= 2;
    // q counts points, not elements. For a single element q is 2 and the indices are 0, 1, 0, 1,
    // so both ends report the same length.
    const int32_t at[4] = {0, 1, q - 2, q - 1};
    for (int i = 0; ok && i < 4; i++) ok = Curve_DivisionPoint(&c, &b, at[i], q, bias, centre, kind, params, d[i]);
    Curve_FreeDivisions(&params);
    if (!ok || !Curve_EndPoints(id, &out->point[0], &out->point[1])) return false;
    for (int k = 0; k < 2; k++) {
        PointRecord p;
        int32_t key = out->point[k];
        out->ok[k] = Db_Read(key, &p);
        if (!out->ok[k]) continue;
        const double xyz[3] = {p.x, p.y, p.z};
        out->atStart[k] = Dist(xyz, d[0]) < Dist(xyz, d[3]);
        // The size is the straight distance between the last two division points at this end, not
        // the arc length.
        out->e[k] = out->atStart[k] ? Dist(d[0], d[1]) : Dist(d[2], d[3]);
    }
    return true;
}

// False when the point has no entry yet, with v left unchanged.
bool ReadScratch(int32_t set, int32_t point, double* v)
{
    int32_t key = point;
    double buf[64];
    if (!Db_ReadBytes(DBT_POINT_SCRATCH, key, buf, DB_ALL_RECORD, set)) return false;
    *v = buf[0];
    return true;
}

void WriteScratch(int32_t set, int32_t point, double v)
{
    double buf[64] = {v};
    int32_t key = point;
    Db_WriteBytes(DBT_POINT_SCRATCH, key, buf, DB_ALL_RECORD, set);
}

}  // namespace

// Works in two passes. The first records the smallest end element at each point and must finish
// before any curve is changed, since a later curve may be the finest at a shared point. The second
// grades against those fixed values, so a curve already graded does not affect its neighbours.
void Mesh_GradeAtVertices(int32_t curveSet, double S, double R)
{
    if (!(S > 0.0) || !(R > 1.0)) return;
    const int32_t set = Db_NextSet(1, DBT_POINT_SCRATCH, DB_SEEK_AT_OR_AFTER, 3);
    for (int32_t id = IdList_Next(DBT_ID_BITS, curveSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, curveSet, id)) {
        CurveEnds ce;
        if (!ReadEnds(id, &ce)) continue;
        for (int k = 0; k < 2; k++) {
            double old = 0.0;
            if (ce.ok[k] && (!ReadScratch(set, ce.point[k], &old) || old > ce.e[k]))
                WriteScratch(set, ce.point[k], ce.e[k]);
        }
    }
    for (int32_t id = IdList_Next(DBT_ID_BITS, curveSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, curveSet, id)) {
        CurveEnds ce;
        if (!ReadEnds(id, &ce) || !ce.ok[0] || !ce.ok[1]) continue;
        double h[2], E[2];
        for (int k = 0; k < 2; k++) {
            E[k] = ce.e[k];
            // The floor of S / 1000 keeps a tiny neighbour from forcing a very long run; for S =
            // 10 it is 0.01.
            h[k] = ReadScratch(set, ce.point[k], &h[k]) ? std::max(h[k], S / 1000.0) : S;
        }
        // Grades only if an end element is more than R times the smallest size at its point: with
        // R = 3 an end of 10 is graded against 2 but not against 4.
        if (!(h[0] * R < E[0] || h[1] * R < E[1])) continue;
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) continue;
        const double L = Curve_Length(&c, &b, false);
        const int startEnd = ce.atStart[0] ? 0 : 1;
        // Puts the sizes in curve direction, as the start and end runs are written in that order.
        double g0 = h[startEnd], g1 = h[1 - startEnd], r = R;
        int32_t c0 = 0, c1 = 0;
        Mesh_GradedCounts(L, &g0, &g1, S, &r, &c0, &c1);
        if (c0 + c1 < 1) continue;
        Mesh_WriteGradedCurveMesh(id, S, r, g0, g1, c0, c1);
    }
    Db_DeleteSet(DBT_POINT_SCRATCH, set);
}
