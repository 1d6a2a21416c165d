// Program curves and solid-engine curves: the arc test, program arcs handed to the engine, engine
// edges stored as program curves, and the reach of a boundary.
#include "geometry/engine_curves.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"

namespace {

constexpr int32_t ARC_SAMPLES = 10;
constexpr double ARC_FLOOR = 1e-8;
constexpr uint8_t BOUNDARY_REVERSED = 0x01;

typedef bool (*ArcFn)(const double centre[3], const double normal[3], double radius, const double start[3],
                      const double end[3], double* t0, double* t1, int32_t* curve);
typedef bool (*ConvertEdgeFn)(int32_t edge, BCurveData* out);
typedef int32_t (*BodyUsingFn)(int32_t handle);
typedef bool (*FreeFn)(void* block);

double Dist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double EdgeGeomScale()
{
    const double s = ModelHeader_GeomScale(Db_Header());
    return s > 0 ? s : 1.0;
}

bool StorePoint(const double p[3], int32_t* id)
{
    PointRecord r;
    Ent_InitPoint(&r, p[0], p[1], p[2]);
    *id = Db_Header()->nextFreeId[DBT_POINT];
    return Ent_StorePoint(*id, &r, false, false);
}

// A line between two positions as new points and a new curve.
bool StoreLine(const double a[3], const double b[3])
{
    return Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], false);
}

// The engine's B-spline in model units as a kind-4 curve; false (nothing stored) past the record's
// capacity, or when the engine's arrays do not hold what their counts say.
bool StoreBspline(const BCurveData& d, double scale)
{
    const int32_t order = d.degree + 1, count = d.vertexCount;
    if (count < 2 || order < 2 || count > BSPLINE_MAX_POINTS || count + order > BSPLINE_MAX_KNOTS) return false;
    if (d.vertices == nullptr || d.knots == nullptr || d.knotCount != count + order) return false;
    static BsplineRecord b;
    std::memset(&b, 0, sizeof b);
    b.rational = d.rational;
    b.closed = d.closed;
    b.order = order;
    b.count = count;
    const int32_t dim = d.vertexDim == 4 ? 4 : 3;
    for (int32_t i = 0; i < count; ++i) {
        const double* v = d.vertices + i * dim;
        const double w = dim == 4 && v[3] != 0 ? v[3] : 1.0;
        const double p[3] = {v[0] / w * scale, v[1] / w * scale, v[2] / w * scale};
        if (!StorePoint(p, &b.point[i])) return false;
        if (dim == 4) b.weight[i] = static_cast<float>(w);
    }
    for (int32_t k = 0; k < count + order; ++k) b.knot[k] = d.knots[k];
    b.domainStart = d.knots[0];
    b.domainEnd = d.knots[count + order - 1];
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_BSPLINE, 0, 0, 0, 0, 0);
    return Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &c, &b, false);
}

}  // namespace

bool Kernel_CurveIsArc(const CurveRecord* c, const BsplineRecord* b)
{
    double s[ARC_SAMPLES][3];
    for (int32_t k = 0; k < ARC_SAMPLES; ++k)
        if (!Curve_EvalPoint(c, b, static_cast<double>(k) / (ARC_SAMPLES - 1), s[k])) return false;
    if (Dist(s[0], s[ARC_SAMPLES - 1]) < ARC_FLOOR) return false;
    double first[3], radius = 0;
    if (!Geom_Circumcircle(s[0], s[1], s[2], first, &radius)) return false;
    double length = 0;
    for (int32_t k = 1; k < ARC_SAMPLES; ++k) length += Dist(s[k - 1], s[k]);
    const double tolerance = std::fmax(0.01 * length, ARC_FLOOR);
    for (int32_t k = 1; k + 2 < ARC_SAMPLES - 1; ++k) {  // (1, 2, 3) to (6, 7, 8)
        double centre[3], r = 0;
        if (!Geom_Circumcircle(s[k], s[k + 1], s[k + 2], centre, &r)) return false;
        if (Dist(centre, first) > tolerance) return false;
    }
    return true;
}

bool Kernel_ArcToBCurve(const CurveRecord* c, const BsplineRecord* b, int32_t* engineCurve)
{
    double p[3][3];
    const double scale = EdgeGeomScale();
    for (int32_t k = 0; k < 3; ++k) {
        if (!Curve_EvalPoint(c, b, 0.5 * k, p[k])) return false;
        for (double& v : p[k]) v /= scale;
    }
    double centre[3], radius = 0, n[3], a[3], m[3];
    if (!Geom_Circumcircle(p[0], p[1], p[2], centre, &radius)) return false;
    for (int k = 0; k < 3; ++k) a[k] = p[0][k] - centre[k], m[k] = p[1][k] - centre[k];
    n[0] = a[1] * m[2] - a[2] * m[1];
    n[1] = a[2] * m[0] - a[0] * m[2];
    n[2] = a[0] * m[1] - a[1] * m[0];
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0)) return false;
    for (double& v : n) v /= len;
    double t0 = 0, t1 = 0;
    auto arc = KernelEntry<ArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC);
    return arc && arc(centre, n, Dist(p[0], centre), p[0], p[2], &t0, &t1, engineCurve);
}

bool Kernel_EdgeToCurve(int32_t curveId, int32_t edgeHandle)
{
    int32_t edge = edgeHandle;
    if (curveId != 0) {
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(curveId, &c, &b) || c.kind != CURVE_SOLID_EDGE || c.edgeHandle == 0) return false;
        edge = c.edgeHandle;
        double p[3], q[3];
        if (c.point[0] > 0 && c.point[1] > 0 && Curve_ReadPoint(c.point[0], p) && Curve_ReadPoint(c.point[1], q))
            return StoreLine(p, q);
        auto using_ = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
        if (using_ == nullptr || using_(edge) <= 0) return false;
        if (Kernel_CurveIsArc(&c, &b)) {
            double s[3], m[3], e[3], centre[3], r = 0;
            if (Curve_EvalPoint(&c, &b, 0, s) && Curve_EvalPoint(&c, &b, 0.5, m) && Curve_EvalPoint(&c, &b, 1, e) &&
                Geom_Circumcircle(s, m, e, centre, &r))
                return Ent_CreateArc(centre, s, m, e, false);
        }
    }
    if (edge == 0) return false;
    auto convert = KernelEntry<ConvertEdgeFn>(SOLID_ORD_CONVERT_EDGE_TO_TARKO_CURVE);
    auto release = KernelEntry<FreeFn>(SOLID_ORD_FREE);
    BCurveData d;
    std::memset(&d, 0, sizeof d);
    if (convert == nullptr || !convert(edge, &d)) return false;
    auto using_ = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    double scale = EdgeGeomScale();
    if (using_ != nullptr && using_(edge) > 0 && scaleOf != nullptr) {
        const double s = scaleOf(edge, SOLID_SCALE_EDGE);
        if (s > 0) scale = s;
    }
    bool ok = true;
    if (d.kind == SOLID_CURVE_KIND_LINE) {
        const double a[3] = {d.vertices[0] * scale, d.vertices[1] * scale, d.vertices[2] * scale};
        const double e[3] = {d.vertices[3] * scale, d.vertices[4] * scale, d.vertices[5] * scale};
        ok = StoreLine(a, e);
    } else if (d.kind == SOLID_CURVE_KIND_BSPLINE) {
        ok = StoreBspline(d, scale);
    }
    if (release != nullptr) {
        if (d.vertices != nullptr) release(d.vertices);
        if (d.knots != nullptr) release(d.knots);
    }
    return ok;
}

void Kernel_BoundaryReach(const BoundaryRecord* boundary, const double point[3], double* distance)
{
    *distance = 0;
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && boundary->curve[i] != 0; ++i) {
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(boundary->curve[i], &c, &b)) continue;
        const double step = c.kind == CURVE_LINE ? 1.0 : 0.05;
        const bool reversed = (boundary->curveFlags[i] & BOUNDARY_REVERSED) != 0;
        const int32_t n = static_cast<int32_t>(std::lround(1.0 / step));
        for (int32_t k = 0; k <= n; ++k) {
            const double t = reversed ? 1.0 - k * step : k * step;
            double p[3];
            if (Curve_EvalPoint(&c, &b, t, p)) *distance = std::fmax(*distance, Dist(p, point));
        }
    }
}
