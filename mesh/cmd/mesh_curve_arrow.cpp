// Unit tangents along curves for the mesh size arrows.
#include "mesh/cmd/mesh_curve_arrow.h"

#include <algorithm>
#include <cmath>

#include "geometry/curve_eval.h"

// Samples the curve 1e-4 either side of t, clamped to 0..1, and normalizes the difference; t = 0
// uses 0 and 0.0001. Failed evaluation, zero length or NaN returns false and leaves out untouched.
bool MeshArrow_CurveDirection(const CurveRecord* c, const BsplineRecord* b, double t, double out[3])
{
    constexpr double STEP = 1e-4;
    const double from = std::max(0.0, t - STEP), to = std::min(1.0, t + STEP);
    double p[3], q[3];
    if (!Curve_EvalPoint(c, b, from, p) || !Curve_EvalPoint(c, b, to, q)) return false;
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 0.0)) return false;
    for (int32_t i = 0; i < 3; i++) out[i] = d[i] / length;
    return true;
}
