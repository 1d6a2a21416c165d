// IGES B-spline curves larger than the program's curve record: with Read Surfaces on they become
// engine curves in model space (the entity's transformation applied, lengths divided by the
// geometry scale factor), registered for the surfaces and trimmed surfaces that use them.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/records/curve_record.h"
#include "geometry/curve_eval.h"

#include "core/msg/message_output.h"
#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"

namespace {
typedef bool (*MakeBCurveFn)(const BCurveData* data, int32_t* curve);

// Values the record holds, up to count; false when it ends first.
bool ReadRealsOrDefault(std::vector<double>* out, int64_t count, double defaultValue)
{
    out->clear();
    for (int64_t k = 0; k < count; k++) {
        double v = defaultValue;
        // The end of the record is tested before each read, so a short record gives false instead
        // of being padded out with defaults.
        if (Iges_AtRecordEnd() || !Iges_ReadReal(&v, defaultValue)) return false;
        out->push_back(v);
    }
    return true;
}
}  // namespace

// The caller must fill weights even for a curve that is not rational, because their number gives
// the vertex count; xyz must hold three values for each. With modelSpace false the coordinates go
// to the engine untransformed and unscaled.
bool Iges_MakeLargeCurve(const IgesReaderState::LargeSpline& c, bool modelSpace, int32_t* curve)
{
    const int64_t count = int64_t(c.weights.size());
    const int32_t dim = c.rational ? 4 : 3;
    const double scale = modelSpace ? Iges_GeometryScale() : 1.0;
    std::vector<double> vertices(size_t(count) * dim);
    for (int64_t i = 0; i < count; i++) {
        double x = c.xyz[size_t(3 * i)], y = c.xyz[size_t(3 * i + 1)], z = c.xyz[size_t(3 * i + 2)];
        if (modelSpace) {
            int32_t csys = 0;
            Iges_TransformPoint(c.matrix, &csys, &x, &y, &z);
        }
        // Rational vertices are passed premultiplied by their weight, with the weight as fourth
        // value: x = 2 at scale 2 and weight 0.5 is stored as 0.5, followed at the end by w = 0.5.
        const double w = c.rational ? c.weights[size_t(i)] : 1.0;
        double* v = &vertices[size_t(i) * dim];
        v[0] = x / scale * w;
        v[1] = y / scale * w;
        v[2] = z / scale * w;
        if (c.rational) v[3] = w;
    }
    std::vector<double> knots = c.knots;
    BCurveData d{};
    d.kind = SOLID_CURVE_KIND_BSPLINE;
    d.degree = c.order - 1;
    d.vertexCount = static_cast<int32_t>(count);
    d.vertexDim = dim;
    d.rational = c.rational ? 1 : 0;
    // The engine gets pointers into the local vectors, so these must stay alive and unresized
    // until the call returns.
    d.vertices = vertices.data();
    d.knotCount = static_cast<int32_t>(knots.size());
    d.knots = knots.data();
    d.closed = c.closed ? 1 : 0;
    d.periodic = c.periodic ? 1 : 0;
    d.start = c.t0;
    d.end = c.t1;
    auto make = reinterpret_cast<MakeBCurveFn>(Kernel_EngineEntry(0, SOLID_ORD_MAKE_B_CURVE));
    return make != nullptr && make(&d, curve);
}

// Takes t from 0 to 1 over the curve's own range and evaluates by de Boor's algorithm on weighted
// points, without the engine; the entity's matrix is applied to the result.
bool Iges_EvalLargeCurve(const IgesReaderState::LargeSpline& c, double t, double out[3])
{
    const int32_t p = c.order - 1;
    const int64_t count = int64_t(c.weights.size());
    // The indexing below relies on these sizes: a cubic (order 4) with 10 points needs 14 knots.
    if (p < 1 || count < c.order || int64_t(c.knots.size()) != count + c.order) return false;
    // With t0 = 2 and t1 = 6, t = 0.25 gives u = 3.
    const double u = c.t0 + t * (c.t1 - c.t0);
    // The span of u: knots[k] <= u < knots[k + 1], the last span closed at its end.
    int64_t k = p;
    while (k + 1 < count && !(u < c.knots[size_t(k + 1)])) k++;
    // Only the p + 1 control points that act on span k are loaded, ending with point k.
    std::vector<std::array<double, 4>> d(size_t(p) + 1);
    for (int32_t j = 0; j <= p; j++) {
        const size_t i = size_t(k - p + j);
        const double w = c.rational ? c.weights[i] : 1.0;
        d[size_t(j)] = {c.xyz[3 * i] * w, c.xyz[3 * i + 1] * w, c.xyz[3 * i + 2] * w, w};
    }
    for (int32_t r = 1; r <= p; r++)
        for (int32_t j = p; j >= r; j--) {
            // j runs downwards because d[j - 1] must still hold the value of the previous round.
            // For p = 2, knots 0 0 0 1 1 1 and u = 0.5, k is 2, and the first step has i = 2, den
            // = 1 - 0 and a = 0.5.
            const size_t i = size_t(k - p + j);
            const double den = c.knots[i + size_t(p) + 1 - size_t(r)] - c.knots[i];
            // Repeated knots can make den zero; a = 0 then avoids the division.
            const double a = den > 0.0 ? (u - c.knots[i]) / den : 0.0;
            for (int q = 0; q < 4; q++) d[size_t(j)][size_t(q)] = (1.0 - a) * d[size_t(j) - 1][size_t(q)] + a * d[size_t(j)][size_t(q)];
        }
    const std::array<double, 4>& v = d[size_t(p)];
    // Written as a negation so that a NaN weight is refused too, before the division.
    if (!(v[3] > 0.0)) return false;
    for (int q = 0; q < 3; q++) out[q] = v[size_t(q)] / v[3];
    int32_t csys = 0;
    Iges_TransformPoint(c.matrix, &csys, &out[0], &out[1], &out[2]);
    return true;
}

// True with the entity named as skipped means the curve cannot be made but the record is no
// failure; false means a bad record or an engine that is not ready.
bool Iges_ReadLargeBsplineCurve(int64_t count, int64_t order, const int32_t prop[4])
{
    IgesReaderState& s = *g_iges;
    // Tested before the vectors are filled, so an oversized count allocates nothing here.
    if (count > SOLID_BSPLINE_MAX_VERTICES || order - 1 > SOLID_BSPLINE_MAX_DEGREE) {
        Iges_NameSkippedSpline();
        return true;
    }
    if (!Iges_EngineReady()) return false;
    IgesReaderState::LargeSpline c;
    // A record shorter than its counts is refused: its values cannot be defaulted.
    if (!ReadRealsOrDefault(&c.knots, count + order, 0.0) || !ReadRealsOrDefault(&c.weights, count, 1.0) ||
        !ReadRealsOrDefault(&c.xyz, 3 * count, 0.0))
        return false;
    c.t0 = 0.0;
    c.t1 = 1.0;
    if (!Iges_ReadReal(&c.t0, 0.0) || !Iges_ReadReal(&c.t1, 1.0)) return false;
    // The normal of a planar curve, when written, and then the end of the record.
    for (int32_t k = 0; k < 3 && !Iges_AtRecordEnd(); k++) {
        // The value is read only to move past it.
        double v = 0.0;
        if (!Iges_ReadReal(&v, 0.0)) return false;
    }
    if (!Iges_RecordEnds()) return false;
    if (!Iges_KnotsAgree(c.knots.data(), count, order, c.t0, c.t1)) return false;
    // Iges_EvalLargeCurve divides by a blend of these weights, so zero, negative and NaN weights
    // are refused.
    for (const double w : c.weights)
        if (!(w > 0.0)) return false;
    bool allOne = true;
    for (double w : c.weights)
        if (w != 1.0) allOne = false;
    // Weights that are all 1 make a plain curve with three values per vertex, even when prop[2] is
    // 0.
    c.rational = prop[2] == 0 && !allOne;
    c.order = static_cast<int32_t>(order);
    c.closed = prop[1] != 0;
    c.periodic = prop[3] != 0 && prop[1] != 0;
    // Kept with the curve because later evaluations run when s.cur may describe another entity.
    c.matrix = s.cur.matrix;
    int32_t curve = 0;
    if (!Iges_MakeLargeCurve(c, true, &curve)) {
        Iges_NameSkippedSpline();
        return true;
    }
    // Registered only once the engine curve exists, so a failure above leaves the maps and the
    // counter unchanged.
    s.curves[s.cur.de] = {0, 4, s.cur.dependent, curve};
    s.largeSplines[s.cur.de] = std::move(c);
    s.counts.n[IGES_CNT_BCURVES]++;
    return true;
}

bool Iges_EvalRegisteredCurve(int32_t de, double t, double out[3])
{
    const IgesReaderState& s = *g_iges;
    // Large splines are looked up first because they are entered in s.curves as well, but their
    // shape is kept here and not in a curve record.
    const auto large = s.largeSplines.find(de);
    if (large != s.largeSplines.end()) return Iges_EvalLargeCurve(large->second, t, out);
    const auto reg = s.curves.find(de);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    return Curve_ReadById(reg->second.id, curve.get(), bspline.get()) &&
           Curve_EvalPoint(curve.get(), bspline.get(), t, out);
}
