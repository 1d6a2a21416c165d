// Checks of the B-spline records and the compression of their knot sequences.
#include "engines/common/solid_curves.h"

#include <cmath>

// Prepares knot sequences for the curve and surface makers and checks the records that hold them.
// The checks run from cheap to costly: counts first, then the dimension, and the arrays last,
// because the array loops rely on counts already proved in range. The compression checks nothing
// itself and expects knots in order. It holds back the last knot so that it can close the final
// run with its own value: 0,0,0,1,1,1 gives knots 0 and 1, each with multiplicity 3.
void SolidCurve_CompressKnots(const double* k, int32_t n, std::vector<double>* distinct, std::vector<int32_t>* mult)
{
    distinct->clear();
    mult->clear();
    if (n < 1) return;
    double current = k[0];
    int32_t m = 1;
    for (int32_t i = 1; i + 1 < n; ++i) {
        if (std::fabs(k[i] - current) > SOLID_KNOT_TOLERANCE) {
            distinct->push_back(current);
            mult->push_back(m);
            current = k[i];
            m = 1;
        } else {
            ++m;  // compared with the run's first value, not the previous knot
        }
    }
    if (n == 1) {
        distinct->push_back(current);
        mult->push_back(1);
        return;
    }
    const double last = k[n - 1];
    if (std::fabs(last - current) > SOLID_KNOT_TOLERANCE) {
        distinct->push_back(current);
        mult->push_back(m);
        distinct->push_back(last);
        mult->push_back(1);
    } else {
        distinct->push_back(last);  // the closing run takes the last knot's own value
        mult->push_back(m + 1);
    }
}

namespace {
bool KnotsOk(const double* k, int32_t n)
{
    if (k == nullptr) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(k[i]) || std::fabs(k[i]) > SOLID_BSPLINE_MAX_VALUE) return false;
        if (i > 0 && k[i] < k[i - 1]) return false;
    }
    // Reads k[n - 1], so n must be at least 1; DirectionOk, run first, ensures 4 or more. A range
    // above the tolerance also means compression yields at least two distinct knots.
    return k[n - 1] - k[0] > SOLID_KNOT_TOLERANCE;
}
bool DirectionOk(int32_t degree, int32_t count, int32_t knotCount)
{
    // The count limit is tested before the sum, so count + degree + 1 cannot overflow. Degree 3
    // with 4 vertices needs 8 knots.
    return degree >= 1 && degree <= SOLID_BSPLINE_MAX_DEGREE && count >= degree + 1 &&
           count <= SOLID_BSPLINE_MAX_VERTICES && knotCount == count + degree + 1;
}
// Finite vertices; the weight (the fourth value) positive when rational.
bool VerticesOk(const double* v, int64_t count, int32_t dim, bool rational)
{
    if (v == nullptr) return false;
    for (int64_t i = 0; i < count * dim; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > SOLID_BSPLINE_MAX_VALUE) return false;
    // Index 3 is the weight only when dim is 4, which both callers check beforehand.
    if (rational)
        for (int64_t i = 0; i < count; ++i)
            if (!(v[i * dim + 3] > 0.0)) return false;
    return true;
}
}  // namespace

bool SolidCurve_CheckBCurve(const BCurveData& d)
{
    const bool rational = d.rational != 0;
    if (!DirectionOk(d.degree, d.vertexCount, d.knotCount)) return false;
    if (d.vertexDim != (rational ? 4 : 3)) return false;
    return KnotsOk(d.knots, d.knotCount) && VerticesOk(d.vertices, d.vertexCount, d.vertexDim, rational);
}

bool SolidCurve_CheckBSurf(const BSurfData& d)
{
    const bool rational = d.rational != 0;
    if (!DirectionOk(d.uDegree, d.uCount, d.uKnotCount) || !DirectionOk(d.vDegree, d.vCount, d.vKnotCount))
        return false;
    if (d.vertexDim != (rational ? 4 : 3)) return false;
    // Each direction may pass alone while the grid is far too large; the product is taken in 64
    // bits because 2^20 * 2^20 would overflow 32.
    if (static_cast<int64_t>(d.uCount) * d.vCount > SOLID_BSPLINE_MAX_VERTICES) return false;
    return KnotsOk(d.uKnots, d.uKnotCount) && KnotsOk(d.vKnots, d.vKnotCount) &&
           VerticesOk(d.vertices, static_cast<int64_t>(d.uCount) * d.vCount, d.vertexDim, rational);
}
