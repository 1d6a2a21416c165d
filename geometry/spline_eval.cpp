// B-spline evaluation: the work arrays, knot spans, Cox-de Boor basis functions, points, tangents,
// drawing samples and the knot vectors built from a count or from points.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/spline_math.h"

namespace {

// Evaluates B-spline records with the Cox-de Boor recurrence and builds knot vectors for them. A
// parameter from 0 to 1 is first scaled to the record's knot range, the basis is computed at that
// knot value, and the control points are summed with it. Point, tangent and sample evaluation
// share the scratch arrays held here, so Spline_AllocWorkArrays must have succeeded before they
// give real results. Each evaluation overwrites what an earlier one left in those arrays. The knot
// builders work on the record alone.
struct SplineState {
    SplineWorkArrays work;
    bool allocated;
};
SplineState s_spline;

// Absolute distance in knot units below which a parameter counts as lying on a knot; it does not
// scale with the knot range.
constexpr double SPLINE_KNOT_TOL = 1e-8;

// Cox-de Boor over the whole basis array. Only the values of the span that holds u can be nonzero
// at any level, so each level visits that window; every other entry keeps the exact 0 that the
// full sweep would give it.
void RawBasis(const BsplineRecord* b, double u, double* N, double* D)
{
    // K is the number of knots. N is written up to index K - 2 and D up to K - 1, so arrays of
    // count + order doubles are large enough.
    const int32_t n = b->count, k = b->order, K = n + k;
    const double* kn = b->knot;
    int32_t s = -1;
    for (int32_t i = 0; i <= K - 2; i++) {
        N[i] = 0.0;
        // The half-open test skips empty spans at repeated knots: with knots 0, 0, 1, 1 and u =
        // 0.25, s becomes 1. At the last knot no span matches and s stays -1.
        if (s < 0 && kn[i] <= u && u < kn[i + 1]) s = i;
    }
    if (s >= 0) N[s] = 1.0;
    if (D != nullptr)
        for (int32_t i = 0; i < K; i++) D[i] = 0.0;
    for (int32_t i = 2; i <= k && s >= 0; i++) {
        const int32_t from = s - i + 1 > 0 ? s - i + 1 : 0;
        const int32_t to = s < K - i - 1 ? s : K - i - 1;
        // Going up in j allows the level to be computed in place, because N[j + 1] and D[j + 1]
        // still hold the level below. With knots 0, 0, 1, 1 and u = 0.25, level 2 gives N[0] =
        // 0.75 and N[1] = 0.25, with derivatives -1 and 1.
        for (int32_t j = from; j <= to; j++) {
            const double a = N[j], bb = N[j + 1];
            const double d1 = kn[j + i - 1] - kn[j], d2 = kn[j + i] - kn[j + 1];
            // A nonzero value means that u lies inside its support, so the knot distance under it
            // is positive. Testing the value first avoids 0 / 0 at repeated knots.
            const double left = a == 0.0 ? 0.0 : a * (u - kn[j]) / d1;
            const double right = bb == 0.0 ? 0.0 : bb * (kn[j + i] - u) / d2;
            if (D != nullptr) {
                const double da = D[j], db = D[j + 1];
                double d = 0.0;
                if (a != 0.0) d += a / d1;
                if (bb != 0.0) d -= bb / d2;
                // A lower-level derivative can be nonzero where its value is 0, so it needs a test
                // of its own.
                if (da != 0.0) d += (u - kn[j]) * da / d1;
                if (db != 0.0) d += (kn[j + i] - u) * db / d2;
                D[j] = d;
            }
            N[j] = left + right;
        }
    }
    // The half-open spans leave out the last knot, so the last control point gets its full value
    // here. The derivatives stay 0 at that knot.
    if (std::fabs(u - kn[K - 1]) < SPLINE_KNOT_TOL) N[n - 1] = 1.0;
}

// Weights the basis and divides by the weighted sum. Values 0.75 and 0.25 with weights 1 and 3
// have the sum 1.5 and become 0.5 and 0.5. A sum of 0 gives zeros instead of a division by 0.
void RationalBasis(const BsplineRecord* b, double u, double* N)
{
    RawBasis(b, u, N, nullptr);
    if (!b->rational) return;
    double w = 0.0;
    for (int32_t i = 0; i < b->count; i++) w += b->weight[i] * N[i];
    for (int32_t i = 0; i < b->count; i++) N[i] = w == 0.0 ? 0.0 : b->weight[i] * N[i] / w;
}

// The record is checked before the lock is taken, so a rejected record leaves the lock as it was.
bool Lockable(const BsplineRecord* b)
{
    if (b->order == 0 || b->count == 0) return false;
    if (!Spline_IsUsable(b)) return false;
    return Spline_LockWorkArrays(1);
}

}  // namespace

bool Spline_AllocWorkArrays()
{
    if (s_spline.allocated) return true;
    double* blocks[3];
    for (int32_t i = 0; i < 3; i++) {
        blocks[i] = static_cast<double*>(std::calloc(SPLINE_WORK_SIZE, sizeof(double)));
        if (blocks[i] == nullptr) {
            for (int32_t j = 0; j < i; j++) std::free(blocks[j]);
            return false;
        }
    }
    // The shared state is set only when all three blocks exist, so a failed call leaves nothing
    // behind and can be repeated.
    s_spline.work = {blocks[0], blocks[1], blocks[2], false};
    s_spline.allocated = true;
    return true;
}

void Spline_FreeWorkArrays()
{
    if (!s_spline.allocated) return;
    Spline_LockWorkArrays(0);
    std::free(s_spline.work.reserved);
    std::free(s_spline.work.values);
    std::free(s_spline.work.derivatives);
    s_spline.work = {};
    s_spline.allocated = false;
}

// The lock is a flag and not a counter: locking again succeeds, and one unlock clears it however
// often it was taken.
bool Spline_LockWorkArrays(int32_t lock)
{
    if (lock == 0) {
        s_spline.work.locked = false;
        return true;
    }
    if (s_spline.work.locked) return true;
    if (!s_spline.allocated) return false;
    s_spline.work.locked = true;
    return true;
}

SplineWorkArrays* Spline_WorkArrays() { return &s_spline.work; }

bool Spline_IsUsable(const BsplineRecord* b)
{
    const int32_t n = b->count, k = b->order;
    if (k < 1 || n < k || n > BSPLINE_MAX_POINTS || n + k > BSPLINE_MAX_KNOTS) return false;
    // Non-decreasing (a NaN fails the comparison) between finite ends: every knot is finite.
    if (!std::isfinite(b->knot[0]) || !std::isfinite(b->knot[n + k - 1])) return false;
    for (int32_t i = 1; i < n + k; i++)
        if (!(b->knot[i] >= b->knot[i - 1])) return false;
    if (b->rational)
        for (int32_t i = 0; i < n; i++)
            if (!std::isfinite(b->weight[i])) return false;
    return true;
}

// Returns the first span whose upper knot is not below u, so a value on a knot belongs to the span
// that ends there, unlike in RawBasis. Knots 0, 0, 0, 1, 2, 2, 2 with u = 1 give 2. An unusable
// record also gives -1.
int32_t Spline_FindKnotSpan(const BsplineRecord* b, double u)
{
    if (!Spline_IsUsable(b)) return -1;
    const int32_t last = b->count + b->order - 1;
    for (int32_t i = 0; i < last; i++)
        if (u <= b->knot[i + 1]) return i;
    return -1;
}

int32_t Spline_KnotMultiplicity(const BsplineRecord* b, double u)
{
    int32_t total = b->count + b->order;
    if (total < 0) total = 0;
    if (total > BSPLINE_MAX_KNOTS) total = BSPLINE_MAX_KNOTS;
    int32_t m = 0;
    for (int32_t i = 0; i < total; i++)
        if (std::fabs(u - b->knot[i]) < SPLINE_KNOT_TOL) m++;
    return m;
}

void Spline_MapParameter(const BsplineRecord* b, double* t)
{
    int32_t last = b->count + b->order - 1;
    // An index outside the knot array falls back to 0, which empties the range and maps t to the
    // first knot.
    if (last < 0 || last >= BSPLINE_MAX_KNOTS) last = 0;
    *t = b->knot[0] + (b->knot[last] - b->knot[0]) * *t;
}

// Takes no lock itself, and leaves the output arrays untouched when the record is unusable.
void Spline_BasisFunctions(const BsplineRecord* b, double u, double* values, double* derivatives)
{
    if (!Spline_IsUsable(b)) return;
    if (derivatives == nullptr) {
        RationalBasis(b, u, values);
        return;
    }
    RawBasis(b, u, values, derivatives);
    if (!b->rational) return;
    double w = 0.0;
    for (int32_t i = 0; i < b->count; i++) w += b->weight[i] * values[i];
    for (int32_t i = 0; i < b->count; i++) values[i] = w == 0.0 ? 0.0 : b->weight[i] * values[i] / w;
}

void Spline_EvalPoint(const BsplineRecord* b, const double (*ctrl)[3], double t, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    if (!Lockable(b)) return;
    Spline_MapParameter(b, &t);
    double* N = s_spline.work.values;
    RationalBasis(b, t, N);
    for (int32_t i = 0; i < b->count; i++) {
        if (N[i] == 0.0) continue;  // most of the basis is exactly 0
        for (int32_t a = 0; a < 3; a++) out[a] += ctrl[i][a] * N[i];
    }
}

void Spline_EvalTangent(const BsplineRecord* b, double t, const double (*ctrl)[3], double out[3])
{
    // This direction is what the caller gets when the record is unusable, the arrays cannot be
    // locked or the weighted sum is 0.
    out[0] = 1.0;
    out[1] = out[2] = 0.0;
    if (!Lockable(b)) return;
    // At the last knot the derivatives would all be 0, so t stops just short of 1.
    if (t >= 0.999999999999999) t = 0.999999999999999;
    if (t <= 1e-15) t += 1e-15;
    Spline_MapParameter(b, &t);
    double* N = s_spline.work.values;
    double* D = s_spline.work.derivatives;
    RawBasis(b, t, N, D);
    double v[3] = {0, 0, 0};
    if (!b->rational) {
        for (int32_t i = 0; i < b->count; i++)
            for (int32_t a = 0; a < 3; a++) v[a] += ctrl[i][a] * D[i];
    } else {
        // Quotient rule: C = A / W, C' = (A' - W' C) / W, with A = sum w N P and W = sum w N.
        double A[3] = {0, 0, 0}, dA[3] = {0, 0, 0}, W = 0.0, dW = 0.0;
        for (int32_t i = 0; i < b->count; i++) {
            const double w = b->weight[i];
            W += w * N[i];
            dW += w * D[i];
            for (int32_t a = 0; a < 3; a++) {
                A[a] += w * N[i] * ctrl[i][a];
                dA[a] += w * D[i] * ctrl[i][a];
            }
        }
        if (W == 0.0) return;
        for (int32_t a = 0; a < 3; a++) v[a] = (dA[a] - dW * A[a] / W) / W;
    }
    // The vector is the derivative by the knot parameter and is not scaled to unit length.
    for (int32_t a = 0; a < 3; a++) out[a] = v[a];
}

bool Spline_SamplePlane(const BsplineRecord* b, int32_t m, const double (*ctrl)[3], double (*xy)[2])
{
    if (m < 1 || !Lockable(b)) return false;
    // Row 0 is the first control point itself, not an evaluated point. The curve's end is not
    // sampled: m = 4 fills rows 0 to 3.
    xy[0][0] = ctrl[0][0];
    xy[0][1] = ctrl[0][1];
    double* N = s_spline.work.values;
    for (int32_t i = 1; i < m; i++) {
        double u = static_cast<double>(i) / m;
        Spline_MapParameter(b, &u);
        RationalBasis(b, u, N);
        double x = 0.0, y = 0.0;
        for (int32_t l = 0; l < b->count; l++) {
            x += ctrl[l][0] * N[l];
            y += ctrl[l][1] * N[l];
        }
        xy[i][0] = x;
        xy[i][1] = y;
    }
    return true;
}

void Spline_UniformKnots(bool normalise, BsplineRecord* b)
{
    const int32_t n = b->count, k = b->order;
    if (k < 1 || n < 1 || n + k > BSPLINE_MAX_KNOTS) return;
    b->knot[0] = 0.0;
    // The knots rise by 1 only from index k to n. For n = 4 and k = 3 this gives 0, 0, 0, 1, 2, 2,
    // 2, or 0, 0, 0, 0.5, 1, 1, 1 when normalised.
    for (int32_t i = 1; i <= n + k - 1; i++) b->knot[i] = b->knot[i - 1] + ((k - 1 < i && i < n + 1) ? 1.0 : 0.0);
    const double last = b->knot[n + k - 1];
    if (normalise && last != 0.0)
        for (int32_t i = 1; i <= n + k - 1; i++) b->knot[i] /= last;
}

void Spline_ChordLengthParams(int32_t count, const double (*p)[3], double* params)
{
    if (count < 1) return;
    params[0] = 0.0;
    double total = 0.0;
    for (int32_t j = 1; j < count; j++)
        total += Vec_Length(p[j][0] - p[j - 1][0], p[j][1] - p[j - 1][1], p[j][2] - p[j - 1][2]);
    double run = 0.0;
    for (int32_t j = 1; j < count; j++) {
        run += Vec_Length(p[j][0] - p[j - 1][0], p[j][1] - p[j - 1][1], p[j][2] - p[j - 1][2]);
        // Distances 3 and 1 give the parameters 0, 0.75 and 1. When all points coincide, the
        // parameters are spaced evenly instead.
        params[j] = total > 0.0 ? run / total : static_cast<double>(j) / (count - 1);
    }
}

void Spline_AveragedKnots(BsplineRecord* b, const double (*p)[3])
{
    const int32_t n = b->count, k = b->order;
    if (k < 1 || n < k || n + k > BSPLINE_MAX_KNOTS) return;
    // The extra zero entry is needed for order 1, where the loop below reads d[n].
    std::vector<double> d(static_cast<size_t>(n) + 1, 0.0);
    double L = 0.0;
    for (int32_t i = 1; i <= n - 1; i++) {
        d[i] = Vec_Length(p[i][0] - p[i - 1][0], p[i][1] - p[i - 1][1], p[i][2] - p[i - 1][2]);
        L += d[i];
    }
    const double s = n - k + 1;
    if (L > 0.0) {
        for (int32_t i = 0; i < k; i++) b->knot[i] = 0.0;
        double S = 0.0;
        for (int32_t i = 1; i <= n - k; i++) {
            S += d[i];
            // Each interior knot is a chord length interpolated between neighbouring points. For n
            // = 4, k = 3 and distances 1, 1, 2, s is 2 and L is 4, so knot[3] = 2 * (1 + 0.5 * 1)
            // / 4 = 0.75, which the final scaling turns into 0.375.
            b->knot[k - 1 + i] = s * (S + (i / s) * d[i + 1]) / L;
        }
        for (int32_t i = n; i <= n + k - 1; i++) b->knot[i] = s;
    }
    const double last = b->knot[n + k - 1];
    if (last != 0.0)
        for (int32_t i = 1; i <= n + k - 1; i++) b->knot[i] /= last;
}

bool Spline_ReadControlPoints(const BsplineRecord* b, double (*out)[3])
{
    if (b->count < 0 || b->count > BSPLINE_MAX_POINTS) return false;
    for (int32_t i = 0; i < b->count; i++) {
        PointRecord p;
        int32_t id = b->point[i];
        if (!Db_Read(id, &p)) return false;
        out[i][0] = p.x;
        out[i][1] = p.y;
        out[i][2] = p.z;
    }
    return true;
}
