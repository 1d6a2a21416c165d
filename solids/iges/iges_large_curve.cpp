// IGES B-spline curves larger than the program's curve record: with Read Surfaces on they become
// engine curves in model space (the entity's transformation applied, lengths divided by the
// geometry scale factor), registered for the surfaces and trimmed surfaces that use them.
#include <cmath>
#include <vector>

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
        if (Iges_AtRecordEnd() || !Iges_ReadReal(&v, defaultValue)) return false;
        out->push_back(v);
    }
    return true;
}
}  // namespace

bool Iges_ReadLargeBsplineCurve(int64_t count, int64_t order, const int32_t prop[4])
{
    IgesReaderState& s = *g_iges;
    if (count > SOLID_BSPLINE_MAX_VERTICES || order - 1 > SOLID_BSPLINE_MAX_DEGREE) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Skipping B-Spline with too many points, %ld", long(s.cur.de));
        return true;
    }
    if (!Iges_EngineReady()) return false;
    std::vector<double> knots, weights, xyz;
    // A record shorter than its counts is passed over: its values cannot be defaulted.
    if (!ReadRealsOrDefault(&knots, count + order, 0.0) || !ReadRealsOrDefault(&weights, count, 1.0) ||
        !ReadRealsOrDefault(&xyz, 3 * count, 0.0))
        return true;
    double v0 = 0.0, v1 = 1.0;
    if (!Iges_ReadReal(&v0, 0.0) || !Iges_ReadReal(&v1, 1.0)) return true;
    bool rational = prop[2] == 0;
    bool allOne = true;
    for (double w : weights)
        if (w != 1.0) allOne = false;
    if (allOne) rational = false;
    const int32_t dim = rational ? 4 : 3;
    const double scale = Iges_GeometryScale();
    std::vector<double> vertices(size_t(count) * dim);
    for (int64_t i = 0; i < count; i++) {
        double x = xyz[3 * i], y = xyz[3 * i + 1], z = xyz[3 * i + 2];
        int32_t csys = 0;
        Iges_TransformPoint(s.cur.matrix, &csys, &x, &y, &z);
        const double w = rational ? weights[size_t(i)] : 1.0;
        double* v = &vertices[size_t(i) * dim];
        v[0] = x / scale * w;
        v[1] = y / scale * w;
        v[2] = z / scale * w;
        if (rational) v[3] = w;
    }
    BCurveData d{};
    d.kind = SOLID_CURVE_KIND_BSPLINE;
    d.degree = static_cast<int32_t>(order - 1);
    d.vertexCount = static_cast<int32_t>(count);
    d.vertexDim = dim;
    d.rational = rational ? 1 : 0;
    d.vertices = vertices.data();
    d.knotCount = static_cast<int32_t>(knots.size());
    d.knots = knots.data();
    d.closed = prop[1] != 0 ? 1 : 0;
    d.periodic = prop[3] != 0 && prop[1] != 0 ? 1 : 0;
    d.start = v0;
    d.end = v1;
    auto make = reinterpret_cast<MakeBCurveFn>(Kernel_EngineEntry(0, SOLID_ORD_MAKE_B_CURVE));
    int32_t curve = 0;
    if (make == nullptr || !make(&d, &curve)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Skipping B-Spline with too many points, %ld", long(s.cur.de));
        return true;
    }
    s.curves[s.cur.de] = {0, 4, s.cur.dependent, curve};
    s.counts.n[IGES_CNT_BCURVES]++;
    return true;
}
