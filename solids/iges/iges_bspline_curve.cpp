// IGES rational B-spline curves (entity 126): exact lines, arcs and full circles are recognised
// as such; every other curve becomes a program B-spline curve with its control points as points.
#include <array>
#include <cmath>
#include <memory>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/util/vec_math.h"
#include "geometry/spline_math.h"
#include "solids/iges/iges_state.h"

namespace {
constexpr double SHAPE_TOL = 1e-5;

using P3 = std::array<double, 3>;

P3 Sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 Add(const P3& a, const P3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
P3 Scale(const P3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Len(const P3& a) { return Vec_Length(a[0], a[1], a[2]); }
P3 Cross(const P3& a, const P3& b)
{
    P3 c;
    Vec_Cross(a.data(), b.data(), &c[0], &c[1], &c[2]);
    return c;
}
P3 UnitOf(P3 a)
{
    Vec_Normalize(&a[0], &a[1], &a[2], true);
    return a;
}
double Angle(const P3& a, const P3& b) { return Vec_AngleBetween(a.data(), b.data()); }

bool KnotsAre(const BsplineRecord& b, std::initializer_list<double> knots)
{
    int32_t k = 0;
    for (double v : knots)
        if (b.knot[k++] != v) return false;
    return true;
}

struct Shape {
    int32_t kind = -1;
    std::vector<P3> points;
};

bool LegsAgree(const std::vector<P3>& p, int32_t legs, double* first)
{
    *first = Len(Sub(p[0], p[1]));
    for (int32_t k = 1; k < legs; k++) {
        const int32_t a = (k % 2 == 1) ? k + 1 : k, b = (k % 2 == 1) ? k : k + 1;
        if (std::fabs(Len(Sub(p[a], p[b])) - *first) >= SHAPE_TOL) return false;
    }
    return true;
}

// The shape of a curve that is exactly a line, an arc or a full circle; kind -1 when none.
Shape Recognise(const BsplineRecord& b, const std::vector<P3>& p)
{
    Shape s;
    const int32_t n = b.count;
    const float* w = b.weight;
    if (n == 2 && b.order == 2 && !b.rational && KnotsAre(b, {0, 0, 1, 1})) {
        s.kind = CURVE_LINE;
        s.points = {p[0], p[1]};
    } else if (b.rational && n == 3 && b.order == 3 && w[0] == 1.0f && w[2] == 1.0f &&
               KnotsAre(b, {0, 0, 0, 1, 1, 1})) {
        const double d1 = Len(Sub(p[0], p[1])), d2 = Len(Sub(p[2], p[1]));
        if (std::fabs(d1 - d2) >= SHAPE_TOL) return s;
        const double h = (180.0 - Angle(Sub(p[0], p[1]), Sub(p[2], p[1]))) / 2;
        if (std::fabs(std::cos(h * VEC_DEG_TO_RAD) - w[1]) >= SHAPE_TOL) return s;
        const P3 m = Scale(Add(p[0], p[2]), 0.5);
        const P3 u = UnitOf(Sub(p[1], m));
        const double c = Len(Sub(p[2], p[0]));
        const P3 q = Add(m, Scale(u, c / 2 * std::tan(h / 2 * VEC_DEG_TO_RAD)));
        const P3 nrm = UnitOf(Cross(Sub(q, p[0]), Sub(p[2], p[0])));
        const P3 a = Scale(Add(q, p[0]), 0.5), bb = Scale(Add(p[2], q), 0.5);
        const P3 a1 = Add(a, Cross(nrm, Sub(q, p[0]))), b1 = Add(bb, Cross(nrm, Sub(p[2], q)));
        P3 z;
        if (!Vec_IntersectLines(a.data(), a1.data(), bb.data(), b1.data(), z.data())) return s;
        s.kind = CURVE_ARC;
        s.points = {z, p[0], q, p[2]};
    } else if (b.rational && n == 5 && b.order == 3 && w[0] == 1.0f && w[2] == 1.0f && w[4] == 1.0f &&
               KnotsAre(b, {0, 0, 0, 0.5, 0.5, 1, 1, 1})) {
        double first = 0;
        if (!LegsAgree(p, 4, &first)) return s;
        const double t1 = Angle(Sub(p[0], p[1]), Sub(p[2], p[1])), t2 = Angle(Sub(p[2], p[3]), Sub(p[4], p[3]));
        if (std::fabs(t1 - t2) >= SHAPE_TOL) return s;
        const double ch = std::cos((180.0 - t1) / 2 * VEC_DEG_TO_RAD);
        if (std::fabs(ch - w[1]) >= SHAPE_TOL || std::fabs(ch - w[3]) >= SHAPE_TOL) return s;
        const P3 nrm = UnitOf(Cross(Sub(p[2], p[0]), Sub(p[4], p[0])));
        const P3 a = Scale(Add(p[2], p[0]), 0.5), bb = Scale(Add(p[4], p[2]), 0.5);
        const P3 a1 = Add(a, Cross(nrm, Sub(p[2], p[0]))), b1 = Add(bb, Cross(nrm, Sub(p[4], p[2])));
        P3 z;
        if (!Vec_IntersectLines(a.data(), a1.data(), bb.data(), b1.data(), z.data())) return s;
        if (std::fabs(Len(Sub(z, p[0])) - Len(Sub(p[4], z))) >= SHAPE_TOL) return s;
        s.kind = CURVE_ARC;
        s.points = {z, p[0], p[2], p[4]};
    } else if (b.rational && n == 7 && b.order == 3) {
        const float ws[7] = {1, 0.5f, 1, 0.5f, 1, 0.5f, 1};
        if (std::memcmp(ws, w, sizeof ws) != 0) return s;
        const double third = 1.0 / 3, ends[6] = {0, 0, 0, 1, 1, 1}, inner[4] = {third, third, 2 * third, 2 * third};
        for (int32_t k = 0; k < 3; k++)
            if (b.knot[k] != ends[k] || b.knot[7 + k] != ends[3 + k]) return s;
        for (int32_t k = 0; k < 4; k++)
            if (std::fabs(b.knot[3 + k] - inner[k]) >= SHAPE_TOL) return s;
        double first = 0;
        if (!LegsAgree(p, 6, &first)) return s;
        for (int32_t k = 1; k <= 5; k += 2)
            if (std::fabs(Angle(Sub(p[k - 1], p[k]), Sub(p[k + 1], p[k])) - 60.0) >= SHAPE_TOL) return s;
        for (int32_t d = 0; d < 3; d++)
            if (std::fabs(p[6][d] - p[0][d]) >= SHAPE_TOL) return s;
        const P3 nrm = UnitOf(Cross(Sub(p[0], p[1]), Sub(p[2], p[1])));
        const P3 z = Scale(Add(Add(p[0], p[2]), p[4]), 1.0 / 3);
        s.kind = CURVE_CIRCLE;
        s.points = {z, p[0]};
        for (double angle : {90.0, 180.0, 270.0}) {
            P3 r;
            Vec_RotateAboutAxis(angle, z.data(), nrm.data(), p[0].data(), &r[0], &r[1], &r[2]);
            s.points.push_back(r);
        }
    }
    return s;
}

bool MakeShape(CurveRecord* c, const Shape& s)
{
    c->kind = s.kind;
    for (size_t k = 0; k < s.points.size(); k++) {
        c->point[k] = Iges_NextFreeId(DBT_POINT);
        if (!Id_IsValid(c->point[k]) || !Iges_CreatePoint(c->layer, s.points[k][0], s.points[k][1], s.points[k][2]))
            return false;
    }
    int32_t id = 0;
    if (!Iges_WriteCurve(c, &id)) return false;
    Iges_RegisterCurve(id, s.kind);
    return true;
}
}  // namespace

bool Iges_ReadBsplineCurve()
{
    IgesReaderState& s = *g_iges;
    CurveRecord c;
    Ent_InitRecord(DBT_CURVE, &c);
    c.kind = CURVE_BSPLINE;
    Iges_EntityColor(&c.color);
    Iges_EntityLayer(&c.layer);
    auto b = std::make_unique<BsplineRecord>();
    std::memset(b.get(), 0, sizeof *b);
    int32_t type = 0, k = 0, m = 0, prop[4] = {0, 0, 0, 0};
    if (!Iges_ReadInt(&type, 0) || !Iges_ReadInt(&k, 0) || !Iges_ReadInt(&m, 0)) return false;
    for (int32_t& v : prop)
        if (!Iges_ReadInt(&v, 0)) return false;
    // Each property is a flag; the degree and the control points agree (a line at least).
    for (const int32_t v : prop)
        if (v != 0 && v != 1) return false;
    if (k < 1 || m < 1 || m > k) return false;
    if (prop[3] != 0) Msg_PrintText(MSGF_NEWLINE, 0, "Found a Periodic B-Spline");
    const int64_t n = int64_t(k) + 1, order = int64_t(m) + 1;
    b->planar = prop[0] != 0;
    b->closed = prop[1] != 0;
    b->rational = prop[2] == 0;
    b->periodic = prop[3] != 0 && b->closed;
    // A curve that does not fit the record (too many points, or knots past its knot array) is
    // left out with its message; so is one that cannot be a curve at all.
    if ((n > BSPLINE_MAX_POINTS || n + order > BSPLINE_MAX_KNOTS) && s.o.surfaces && n >= 2 && order >= 2 && order <= n)
        return Iges_ReadLargeBsplineCurve(n, order, prop);
    if (n > BSPLINE_MAX_POINTS || n + order > BSPLINE_MAX_KNOTS) {
        Iges_NameSkippedSpline();
        return true;
    }
    b->order = int32_t(order);
    b->count = int32_t(n);
    bool negative = false;
    IgesReaderState::LargeSpline file;
    // Knots, weights and control points the record ends before are a cut entity, not defaults.
    for (int32_t i = 0; i < n + order; i++) {
        if (Iges_AtRecordEnd() || !Iges_ReadReal(&b->knot[i], 0)) return false;
        if (b->knot[i] < 0) negative = true;
        file.knots.push_back(b->knot[i]);
    }
    for (int32_t i = 0; i < n; i++) {
        // Blank weights are 1; a weight must be positive.
        double w = 1.0;
        if (Iges_AtRecordEnd() || !Iges_ReadReal(&w, 1.0) || !(w > 0.0)) return false;
        b->weight[i] = float(w);
        file.weights.push_back(w);
        if (b->weight[i] != 1.0f) b->rational = 1;
    }
    if (!b->rational)
        for (int32_t i = 0; i < n; i++) b->weight[i] = 1.0f;
    std::vector<P3> p(size_t(n), P3{0, 0, 0});
    for (auto& q : p)
        for (double& v : q)
            if (Iges_AtRecordEnd() || !Iges_ReadReal(&v, 0)) return false;
    if (!Iges_ReadReal(&b->domainStart, 0.0) || !Iges_ReadReal(&b->domainEnd, 1.0)) return false;
    // The plane's normal of a planar curve (writers leave it out of other curves), then the record
    // ends: values beyond are a count that disagrees with the data.
    for (int32_t k = 0; k < 3 && !Iges_AtRecordEnd(); k++) {
        double v = 0.0;
        if (!Iges_ReadReal(&v, 0.0)) return false;
    }
    if (!Iges_RecordEnds()) return false;
    if (!Iges_KnotsAgree(b->knot, n, order, b->domainStart, b->domainEnd)) return false;
    file.order = int32_t(order);
    file.rational = b->rational != 0;
    file.matrix = s.cur.matrix;
    file.t0 = b->domainStart;
    file.t1 = b->domainEnd;
    for (const auto& q : p) file.xyz.insert(file.xyz.end(), q.begin(), q.end());
    if (!s.o.surfaces) {
        const Shape shape = Recognise(*b, p);
        if (shape.kind >= 0) {
            if (!MakeShape(&c, shape)) return false;
            s.counts.n[IGES_CNT_BCURVES]++;
            return true;
        }
    }
    for (int32_t i = 0; i < n; i++) {
        b->point[i] = Iges_NextFreeId(DBT_POINT);
        if (!Id_IsValid(b->point[i]) || !Iges_CreatePoint(c.layer, p[i][0], p[i][1], p[i][2])) return false;
    }
    if (negative) {
        // The sequence is moved to start at 0; the range moves with it.
        const double shift = std::fabs(b->knot[0]);
        for (int32_t i = 0; i < n + order; i++) b->knot[i] += shift;
        b->domainStart += shift;
        b->domainEnd += shift;
    }
    // A range inside the knots: the curve becomes the piece between them (the first control
    // points stay in the model); the record stays as read when the piece cannot be made.
    Iges_CutToRange(&c, b.get());
    if (!b->rational && b->count > 10 && s.o.mergePoints) Spline_RemoveKnots(b.get(), s.resolution);
    const int32_t id = Iges_NextFreeId(DBT_CURVE);
    if (!Id_IsValid(id) || !Ent_StoreCurve(id, &c, b.get(), false)) return false;
    Iges_RegisterCurve(id, CURVE_BSPLINE);
    s.fileSplines[s.cur.de] = std::move(file);
    s.counts.n[IGES_CNT_BCURVES]++;
    return true;
}
