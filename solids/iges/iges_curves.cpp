// IGES points, lines, circular arcs, planes, parametric splines and composite curves as program
// points and curves; each curve is registered under its entity's DE number for the surfaces.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/util/vec_math.h"
#include "solids/iges/iges_state.h"

namespace {
constexpr double RAD_TO_DEG = 57.29577951308232;
constexpr double TINY = 1e-15;

struct NewCurve {
    CurveRecord c;
    int32_t n = 0;
};

void BeginCurve(NewCurve* nc, int32_t kind)
{
    Ent_InitRecord(DBT_CURVE, &nc->c);
    nc->c.kind = kind;
    Iges_EntityColor(&nc->c.color);
    Iges_EntityLayer(&nc->c.layer);
    nc->n = 0;
}

// A point of the curve: made with the next free point ID and taken into the next slot.
bool AddPoint(NewCurve* nc, double x, double y, double z)
{
    const int32_t id = Iges_NextFreeId(DBT_POINT);
    if (!Id_IsValid(id) || !Iges_CreatePoint(nc->c.layer, x, y, z)) return false;
    nc->c.point[nc->n++] = id;
    return true;
}

bool AddPoint(NewCurve* nc, const double p[3]) { return AddPoint(nc, p[0], p[1], p[2]); }

// Writes the curve; registered is set for curves the surfaces can find by DE number.
bool WriteNewCurve(NewCurve* nc, bool registered)
{
    int32_t id = 0;
    if (!Iges_WriteCurve(&nc->c, &id)) return false;
    if (registered) Iges_RegisterCurve(id, nc->c.kind);
    return true;
}

bool ReadReals(double* v, int32_t n)
{
    for (int32_t k = 0; k < n; k++)
        if (!Iges_ReadReal(&v[k], 0)) return false;
    return true;
}

// Coordinates the entity cannot do without: a record that ends before them is a cut entity, not a
// list of defaults (an empty parameter still takes its default).
bool ReadRequiredReals(double* v, int32_t n)
{
    for (int32_t k = 0; k < n; k++)
        if (Iges_AtRecordEnd() || !Iges_ReadReal(&v[k], 0)) return false;
    return true;
}
}  // namespace

bool Iges_ReadPoint()
{
    int32_t type = 0;
    double p[3];
    if (!Iges_ReadInt(&type, 0) || !ReadRequiredReals(p, 3)) return false;
    IgesReaderState& s = *g_iges;
    s.counts.n[IGES_CNT_POINTS]++;
    const int32_t id = Iges_NextFreeId(DBT_POINT);
    if (!Iges_CreateColoredPoint(p[0], p[1], p[2])) return false;
    if (s.o.surfaces && s.cur.dependent) s.dependentPoints.push_back(id);
    // Where the analytic surfaces of the B-rep form find their locations, in model space.
    int32_t csys = 0;
    Iges_TransformPoint(s.cur.matrix, &csys, &p[0], &p[1], &p[2]);
    if (s.o.surfaces) s.pointAt[s.cur.de] = {p[0], p[1], p[2]};
    return true;
}

bool Iges_ReadLine()
{
    int32_t type = 0;
    double p[6];
    if (!Iges_ReadInt(&type, 0)) return false;
    NewCurve nc;
    BeginCurve(&nc, CURVE_LINE);
    if (!ReadRequiredReals(p, 6)) return false;
    if (!AddPoint(&nc, p) || !AddPoint(&nc, p + 3)) return false;
    g_iges->counts.n[IGES_CNT_LINES]++;
    return WriteNewCurve(&nc, true);
}

bool Iges_ReadArc()
{
    IgesReaderState& s = *g_iges;
    int32_t type = 0;
    double v[7];  // ZT, centre, start, end
    if (!Iges_ReadInt(&type, 0) || !ReadRequiredReals(v, 7)) return false;
    const double zt = v[0];
    const double centre[3] = {v[1], v[2], zt}, start[3] = {v[3], v[4], zt}, end[3] = {v[5], v[6], zt};
    const double axis[3] = {0, 0, 1};
    s.arcStartAngle[s.cur.de] = std::atan2(start[1] - centre[1], start[0] - centre[0]);
    NewCurve nc;
    BeginCurve(&nc, CURVE_ARC);
    if (!AddPoint(&nc, centre) || !AddPoint(&nc, start)) return false;
    const double chord = std::hypot(start[0] - end[0], start[1] - end[1]);
    if (chord > s.resolution) {
        const double r = std::hypot(start[0] - centre[0], start[1] - centre[1]);
        if (r < s.resolution) return true;
        const double q = chord / (2 * r);
        const double half = q >= 0.999999999999999 ? 90.0 : std::asin(q) * RAD_TO_DEG;
        double mid[3];
        Vec_RotateAboutAxis(std::fabs(half), centre, axis, start, &mid[0], &mid[1], &mid[2]);
        if (!AddPoint(&nc, mid) || !AddPoint(&nc, end)) return false;
    } else {
        nc.c.kind = CURVE_CIRCLE;
        for (double angle : {90.0, 180.0, 270.0}) {
            double p[3];
            Vec_RotateAboutAxis(angle, centre, axis, start, &p[0], &p[1], &p[2]);
            if (!AddPoint(&nc, p)) return false;
        }
    }
    s.counts.n[IGES_CNT_ARCS]++;
    return WriteNewCurve(&nc, true);
}

bool Iges_ReadPlane()
{
    IgesReaderState& s = *g_iges;
    int32_t type = 0, boundary = 0;
    double abcd[4], xyz[3], size = 0;
    if (!Iges_ReadInt(&type, 0) || !ReadRequiredReals(abcd, 4) || !Iges_ReadInt(&boundary, 0)) return false;
    if (s.cur.form != 0 && boundary != 0) return true;
    if (!ReadReals(xyz, 3) || !Iges_ReadReal(&size, 0)) return false;
    // With Read Surfaces the plane is also an engine surface, for trimmed surfaces on it.
    if (s.o.surfaces && !Iges_EnterPlane(abcd, size)) return false;
    if (!(size >= TINY)) return true;
    const double n[3] = {abcd[0], abcd[1], abcd[2]};
    auto cross = [](const double a[3], const double b[3], double out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    auto len = [](const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
    double u[3], v[3];
    const double ez[3] = {0, 0, 1}, ey[3] = {0, 1, 0};
    cross(n, ez, u);
    if (!(len(u) >= TINY)) cross(n, ey, u);
    if (!(len(u) >= TINY)) return true;
    cross(n, u, v);
    Vec_Normalize(&u[0], &u[1], &u[2], true);
    Vec_Normalize(&v[0], &v[1], &v[2], true);
    for (int k = 0; k < 3; k++) {
        u[k] *= size / 2;
        v[k] *= size / 2;
    }
    NewCurve corners;
    BeginCurve(&corners, CURVE_LINE);
    const double sign[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& sg : sign)
        if (!AddPoint(&corners, xyz[0] + sg[0] * u[0] + sg[1] * v[0], xyz[1] + sg[0] * u[1] + sg[1] * v[1],
                      xyz[2] + sg[0] * u[2] + sg[1] * v[2]))
            return false;
    for (int k = 0; k < 4; k++) {
        NewCurve side;
        BeginCurve(&side, CURVE_LINE);
        side.c.point[0] = corners.c.point[k];
        side.c.point[1] = corners.c.point[(k + 1) % 4];
        if (!WriteNewCurve(&side, false)) return false;
    }
    s.counts.n[IGES_CNT_PLANES]++;
    return true;
}

bool Iges_ReadParametricSpline()
{
    IgesReaderState& s = *g_iges;
    int32_t type = 0, ctype = 0, degree = 0, dims = 0, n = 0;
    if (!Iges_ReadInt(&type, 0) || !Iges_ReadInt(&ctype, 0) || !Iges_ReadInt(&degree, 0) || !Iges_ReadInt(&dims, 0) ||
        !Iges_ReadInt(&n, 0))
        return false;
    // Break points and segments past the end of the record are all defaults (zero-length
    // segments), so the loops stop there whatever count the file gives.
    std::vector<double> t;
    for (int32_t k = 0; k <= n && !Iges_AtRecordEnd(); k++) {
        double v = 0;
        if (!Iges_ReadReal(&v, 0)) return false;
        t.push_back(v);
    }
    for (int32_t i = 0; i < n && !Iges_AtRecordEnd(); i++) {
        double c[12];
        if (!ReadReals(c, 12)) return false;
        const double t0 = size_t(i) < t.size() ? t[i] : 0, t1 = size_t(i + 1) < t.size() ? t[i + 1] : 0;
        const double h = t1 - t0;
        if (!(h >= TINY)) continue;
        double p[4][3];
        for (int d = 0; d < 3; d++) {
            const double a = c[4 * d], b = c[4 * d + 1] * h, cc = c[4 * d + 2] * h * h, dd = c[4 * d + 3] * h * h * h;
            p[0][d] = a;
            p[1][d] = (3 * p[0][d] + b) / 3;
            p[2][d] = (-3 * p[0][d] + cc + 6 * p[1][d]) / 3;
            p[3][d] = p[0][d] + dd - 3 * p[1][d] + 3 * p[2][d];
        }
        NewCurve nc;
        BeginCurve(&nc, CURVE_SPLINE);
        for (const auto& q : p)
            if (!AddPoint(&nc, q)) return false;
        if (!WriteNewCurve(&nc, false)) return false;
    }
    s.counts.n[IGES_CNT_SPLINES]++;
    return true;
}

bool Iges_ReadCompositeCurve()
{
    IgesReaderState& s = *g_iges;
    int32_t type = 0, n = 0;
    if (!Iges_ReadInt(&type, 0) || type != 102 || !Iges_ReadInt(&n, 0) || n < 1) return false;
    std::vector<int32_t> members;
    // Each member a curve (or a point), as many as the count says.
    const auto member = [](int32_t t) { return t == 116 || Iges_IsCurveType(t); };
    for (int32_t k = 0; k < n; k++) {
        int32_t de = 0;
        if (Iges_AtRecordEnd() || !Iges_ReadInt(&de, 0) || !Iges_PointerFits(de, member)) return false;
        members.push_back(de);
    }
    if (!Iges_RecordEnds()) return false;
    s.composites[s.cur.de] = std::move(members);
    return true;
}
