// NURBS data checks, knot merge and knot type of the listener's body builder.
#include "listener/lsn_geometry_check.h"

#include <cmath>
#include <cstdint>

namespace {

// Screens NURBS data before the kernel gets it, and reduces full knot vectors to distinct knots
// with multiplicities, which are then classified. The surface and curve checks test dimension,
// knots and vertices in that order and return the first reason found, so an empty string means
// that all tests passed. The knot functions do not repeat these tests, so a check belongs before
// them, and lsn_KnotType works on the arrays that lsn_MergeKnots fills. No state is kept between
// calls.
std::string CheckKnots(const char* dir, int degree, int count, int knotCount, const double* knots)
{
    std::string d(dir);
    if (degree < 1) return d + "degree below 1";
    if (count < degree + 1) return d + "fewer vertices than degree + 1";
    // Degree 3 with 4 vertices needs 8 knots.
    if (static_cast<int64_t>(knotCount) != static_cast<int64_t>(count) + degree + 1)
        return d + "knot count is not vertex count + degree + 1";
    if (knots == nullptr) return d + "no knots";
    for (int i = 0; i < knotCount; ++i) {
        if (!std::isfinite(knots[i])) return d + "knot not finite";
        if (i > 0 && knots[i] < knots[i - 1]) return d + "knots decrease";
    }
    // The curve is defined from knots[degree] to knots[count]. For degree 3, 4 vertices and knots
    // 0,0,0,0,1,1,1,1 these are knots[3] = 0 and knots[4] = 1, so the span is not empty.
    if (!(knots[count] > knots[degree])) return d + "empty knot span";
    return "";
}

std::string CheckVertices(const double* v, int64_t points, int dim, bool rational)
{
    if (v == nullptr) return "no vertices";
    for (int64_t p = 0; p < points; ++p) {
        for (int k = 0; k < dim; ++k)
            if (!std::isfinite(v[p * dim + k])) return "vertex not finite";
        if (rational && !(v[p * dim + dim - 1] > 0.0)) return "weight not positive";
    }
    return "";
}

}  // namespace

std::string lsn_CheckSurface(int uDegree, int vDegree, int uCount, int vCount, int vertexDim, int rational,
                             const double* vertices, int uKnotCount, int vKnotCount, const double* uKnots,
                             const double* vKnots)
{
    // Only the value 1 means rational; any other value is treated as unweighted.
    const bool rat = rational == 1;
    if (vertexDim != (rat ? 4 : 3)) return rat ? "rational surface without dimension 4" : "surface dimension not 3";
    std::string why = CheckKnots("u: ", uDegree, uCount, uKnotCount, uKnots);
    if (why.empty()) why = CheckKnots("v: ", vDegree, vCount, vKnotCount, vKnots);
    if (why.empty()) why = CheckVertices(vertices, static_cast<int64_t>(uCount) * vCount, vertexDim, rat);
    return why;
}

std::string lsn_CheckCurve(int degree, int count, int vertexDim, int rational, const double* vertices, int knotCount,
                           const double* knots)
{
    const bool rat = rational == 1;
    if (vertexDim != (rat ? 3 : 2)) return rat ? "rational trim without dimension 3" : "trim dimension not 2";
    std::string why = CheckKnots("", degree, count, knotCount, knots);
    if (why.empty()) why = CheckVertices(vertices, count, vertexDim, rat);
    return why;
}

int lsn_MergeKnots(int count, const double* knots, std::vector<int>* mults, std::vector<double>* distinct)
{
    mults->clear();
    distinct->clear();
    if (count < 1 || knots == nullptr) return 0;
    // The gap is relative to the whole span: knots from 0 to 10 give 1e-7.
    const double gap = 1e-8 * (knots[count - 1] - knots[0]);
    distinct->push_back(knots[0]);
    mults->push_back(1);
    for (int i = 1; i < count; ++i) {
        // A knot equal to the one before (within the gap) raises the multiplicity; only a knot
        // strictly above the last distinct one by the gap starts a new one, so equal knots never
        // become distinct ones even when the whole vector has no span.
        if (knots[i] - knots[i - 1] >= gap && knots[i] > distinct->back()) {
            distinct->push_back(knots[i]);
            mults->push_back(1);
        } else {
            ++mults->back();
        }
    }
    return static_cast<int>(distinct->size());
}

int lsn_KnotType(int degree, int n, const int* m, double* k)
{
    if (n < 2) return LSN_KNOT_NONUNIFORM;  // one distinct knot has no span to compare with
    // Differing end multiplicities give 0, which can never equal degree + 1 below.
    const int e = m[0] == m[n - 1] ? m[0] : 0;
    int q = 0;
    if (n >= 3) {
        q = m[1];
        for (int i = 2; i <= n - 2; ++i)
            if (m[i] != q) q = 0;
    }
    const double d = (k[n - 1] - k[0]) / (n - 1);
    // A zero mean step ends the test here, before the loop could divide by it.
    bool uniform = d != 0.0;
    for (int i = 0; uniform && i + 1 < n; ++i) {
        const double ratio = std::fabs((k[i + 1] - k[i]) / d);
        if (ratio < 0.9999 || ratio > 1.0001) uniform = false;
    }
    // Rewrites the caller's interior knots: 0, 0.50001, 1 becomes 0, 0.5, 1. The two end knots
    // stay as they are.
    if (uniform && n > 2)
        for (int i = 1; i < n - 1; ++i) k[i] = k[0] + d * i;
    const bool clamped = e == degree + 1;
    // With degree 2 and knots 0, 1, 2, multiplicities 3,2,3 give Bezier and 3,1,3 quasi-uniform.
    // For degree 1 both tests match, and Bezier wins by coming first.
    if (clamped && q == degree && uniform) return LSN_KNOT_BEZIER;
    if (clamped && q == 1 && uniform) return LSN_KNOT_QUASI_UNIFORM;
    if (uniform) return LSN_KNOT_UNIFORM;
    if (!clamped) return LSN_KNOT_NONUNIFORM;
    return LSN_KNOT_BEZIER_ENDS;
}

void lsn_Cartesian(const double* v, int dim, bool rational, int coords, double* out)
{
    // A zero weight leaves the coordinates undivided.
    const double w = rational ? v[dim - 1] : 1.0;
    for (int i = 0; i < coords; ++i) out[i] = w != 0.0 ? v[i] / w : v[i];
}
