// IGES conic arcs (entity 104): an ellipse in its standard position becomes an engine curve that
// trimmed surfaces can use by the conic's DE number; other conics are passed over.
#include <cmath>
#include <utility>

#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/util/vec_math.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"

namespace {
typedef bool (*MakeEllipseFn)(double centre[3], double major[3], double second[3], double majorRadius,
                              double minorRadius, double start[3], double end[3], int32_t* curve);

// A point made through the entity's matrix and read back; false when either fails.
// The point is noted for the clean-up.
bool PlacedPoint(int32_t layer, double x, double y, double z, double out[3])
{
    const int32_t id = Iges_NextFreeId(DBT_POINT);
    if (!Id_IsValid(id) || !Iges_CreatePoint(layer, x, y, z)) return false;
    g_iges->conicPoints[g_iges->cur.de].push_back(id);
    return Curve_ReadPoint(id, out);
}
}  // namespace

bool Iges_ReadConic()
{
    IgesReaderState& s = *g_iges;
    int32_t type = 0;
    double v[11];  // A, B, C, D, E, F, ZT, start x, y, end x, y
    if (!Iges_ReadInt(&type, 0)) return false;
    for (double& x : v)
        if (!Iges_ReadReal(&x, 0)) return false;
    const double a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5], zt = v[6];
    const double q1 = Vec_Det3(a, b / 2, d / 2, b / 2, c, e / 2, d / 2, e / 2, f);
    const double q2 = a * c - (b / 2) * (b / 2);
    const double q3 = a + c;
    if (!(q2 > 0 && q1 * q3 < 0)) return true;  // a parabola, hyperbola or degenerate conic
    int32_t layer = 0;
    Iges_EntityLayer(&layer);
    double centre[3], xAxis[3], yAxis[3], start[3], end[3];
    if (!PlacedPoint(layer, 0, 0, zt, centre) || !PlacedPoint(layer, 1, 0, zt, xAxis) ||
        !PlacedPoint(layer, 0, 1, zt, yAxis) || !PlacedPoint(layer, v[7], v[8], zt, start) ||
        !PlacedPoint(layer, v[9], v[10], zt, end))
        return true;
    for (int k = 0; k < 3; k++) {
        xAxis[k] -= centre[k];
        yAxis[k] -= centre[k];
    }
    Vec_Normalize(&xAxis[0], &xAxis[1], &xAxis[2], true);
    Vec_Normalize(&yAxis[0], &yAxis[1], &yAxis[2], true);
    if (!Iges_EngineReady()) return false;
    if (f > 0) return true;
    double rx = std::sqrt(-f / a), ry = std::sqrt(-f / c);
    if (!std::isfinite(rx) || !std::isfinite(ry)) return true;
    // The engine takes the longer axis first: an ellipse taller than wide turns its axes a
    // quarter (Y, then -X), which keeps its normal and its sense.
    if (rx < ry) {
        std::swap(rx, ry);
        for (int k = 0; k < 3; k++) {
            const double x = xAxis[k];
            xAxis[k] = yAxis[k];
            yAxis[k] = -x;
        }
    }
    auto make = reinterpret_cast<MakeEllipseFn>(Kernel_EngineEntry(0, SOLID_ORD_MAKE_ELLIPSE));
    int32_t curve = 0;
    if (make == nullptr || !make(centre, xAxis, yAxis, rx, ry, start, end, &curve)) return false;
    s.curves[s.cur.de] = {0, CURVE_ARC, s.cur.dependent, curve};
    s.counts.n[IGES_CNT_CONICS]++;
    return true;
}
