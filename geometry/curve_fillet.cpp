// Fillet, chamfer and the circle tangent to two curves: the working plane of two curves and the
// fillet centre from offset curves (corrected once for B-splines). The end changes go through
// Curve_ModifyEnds.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_hooks.h"
#include "geometry/point_vectors.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Joins two stored curves with a fillet arc, a tangent circle or a chamfer line. The fillet and
// the circle share one path: check the radius, read both curves, offset copies of them, take the
// meeting point of the offsets as the centre, then take the nearest points on the original curves
// as the tangent points. The chamfer starts from the corner where its two lines meet and measures
// a length along each. Geometry is worked out before trimming, because a trim changes the stored
// curves that the measurements depend on.
constexpr double FILLET_LOW = 1e-15, FILLET_HIGH = 9.99e30;
constexpr int32_t MSG_OFFSET_FAILED = 10408, MSG_NO_CENTRE = 10409, MSG_NO_CHAMFER = 10410, MSG_CIRCLE_OFFSET = 10413,
                  MSG_CIRCLE_CENTRE = 10414;

const char* CurveName() { return Shell_EntityTypeName(DBT_CURVE); }

// The points an offset copy stored (its five slots, or a B-spline's control points).
void DropOffsetPoints(const CurveRecord& c, const BsplineRecord& b)
{
    const int32_t* ids = c.kind == CURVE_BSPLINE ? b.point : c.point;
    const int32_t n = c.kind == CURVE_BSPLINE ? b.count : CURVE_POINT_SLOTS;
    // The second limit keeps a count larger than the point array from reading past its end.
    for (int32_t i = 0; i < n && i < BSPLINE_MAX_POINTS; i++) {
        int32_t id = ids[i];
        // Zero marks an empty slot. A point that is still referenced elsewhere stays, so dropping
        // an offset cannot take away a point that another record uses.
        if (id != 0 && Db_IsUnreferenced(DBT_POINT, SET_MAIN, id)) Db_Delete(DBT_POINT, id);
    }
}

// The records of both curves by value, with index 0 for the first curve and 1 for the second.
// Copying the struct gives a working pair that can be offset while the original pair stays as
// read.
struct TwoCurves {
    CurveRecord c[2];
    BsplineRecord b[2];
};

// The centre of a circle of radius r tangent to both curves nearest the location (moved into the
// working plane): the meeting point of their offsets. Messages by the caller's numbers.
bool FindCentre(const TwoCurves& t, const int32_t ids[2], const double location[3], double radius, int32_t offsetMsg,
                int32_t centreMsg, double normal[3], double centre[3], double near[3])
{
    double origin[3];
    if (!Curve_WorkingPlane(ids[0], ids[1], origin, normal)) return false;
    // Moves the location along the normal onto the plane, since it decides both the side to offset
    // to and which meeting point is taken. If that fails, the location is used as given.
    if (!Vec_IntersectLinePlane(location, normal, origin, normal, &near[0], &near[1], &near[2]))
        std::memcpy(near, location, 3 * sizeof(double));
    // The offset rewrites the records it gets, so it works on a copy. The caller still needs the
    // originals to find the tangent points.
    TwoCurves off = t;
    bool stored[2] = {false, false};
    bool ok = true;
    // Stops at the first offset that fails. The stored flags remember which copies own new points,
    // so the clean-up leaves the ids of an untouched copy alone, which still name the points of
    // the original curve. With lines on the x and y axes, a location of (5, 5) and radius 2, the
    // offsets y = 2 and x = 2 meet at (2, 2).
    for (int i = 0; i < 2 && ok; i++) {
        ok = Curve_Offset(&off.c[i], &off.b[i], near, radius);
        stored[i] = ok;
    }
    // The intersection returns two points with the one on the side of near first. That one becomes
    // the centre, and this second one is dropped.
    double other[3];
    if (!ok) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, offsetMsg, CurveName(), static_cast<long>(ids[0]), static_cast<long>(ids[1]));
    } else if (!Curve_IntersectRecords(&off.c[0], &off.b[0], &off.c[1], &off.b[1], near, centre, other)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, centreMsg, CurveName(), static_cast<long>(ids[0]), static_cast<long>(ids[1]));
        ok = false;
    }
    // The offsets only served to find the centre: their points go, whatever the outcome.
    for (int i = 0; i < 2; i++)
        if (stored[i]) DropOffsetPoints(off.c[i], off.b[i]);
    return ok;
}

// A circle touches a curve where the curve comes nearest to the circle's centre, so this needs the
// original records and not the offset ones.
bool TangentPoints(const TwoCurves& t, const double centre[3], double t1[3], double t2[3])
{
    return Curve_NearestPoint(centre, &t.c[0], &t.b[0], t1) && Curve_NearestPoint(centre, &t.c[1], &t.b[1], t2);
}

bool ReadBoth(const int32_t ids[2], TwoCurves* t)
{
    return Curve_ReadById(ids[0], &t->c[0], &t->b[0]) && Curve_ReadById(ids[1], &t->c[1], &t->b[1]);
}

// Also used for chamfer lengths. Zero, negative and NaN values fail the comparison, and the
// message shows the allowed limits.
bool RadiusInRange(double radius)
{
    if (radius >= FILLET_LOW && radius <= FILLET_HIGH) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REAL_RANGE, radius, FILLET_LOW, FILLET_HIGH);
    return false;
}

// Moves the end of the curve that lies on the side of `side` to the position p.
bool CutBack(int32_t id, const double side[3], const double p[3])
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return false;
    const double tSide = Curve_NearestParam(&c, &b, side), tP = Curve_NearestParam(&c, &b, p);
    // The end to move is the one whose parameters lie on the side's part of the curve. For a line
    // from (0, 0) to (10, 0) with p = (2, 0) and side = (0.586, 0.586), tSide is about 0.059 and
    // tP is 0.2, so the start moves to p.
    const bool start = tP > tSide;
    return Curve_ModifyEnds(id, &c, &b, !start, start, p, p);
}

}  // namespace

// A circular first curve supplies its own plane. Otherwise the plane is spanned by the chord of
// the first curve and a point of the second, so the sign of the normal depends on the order and
// position of the curves. Returns false when a curve is missing or the samples give no plane.
bool Curve_WorkingPlane(int32_t curve1, int32_t curve2, double point[3], double normal[3])
{
    TwoCurves t;
    const int32_t ids[2] = {curve1, curve2};
    if (!ReadBoth(ids, &t)) return false;
    if (t.c[0].kind == CURVE_ARC || t.c[0].kind == CURVE_CIRCLE) {
        double pc[3], e[3], angle, radius;
        return Curve_ArcGeometry(&t.c[0], normal, pc, point, e, &angle, &radius);
    }
    double p1[3], q[3];
    if (!Curve_EvalPoint(&t.c[0], &t.b[0], 0.0, point) || !Curve_EvalPoint(&t.c[0], &t.b[0], 1.0, p1)) return false;
    // Tries eleven points along the second curve, because the first ones may lie on the chord's
    // line. With a chord from (0, 0, 0) to (10, 0, 0) and a second line from (0, 0, 0) to (0, 5,
    // 0), k = 0 gives a zero product, and k = 1 gives (0, 0, 5) and so the normal (0, 0, 1).
    for (int k = 0; k <= 10; k++) {
        if (!Curve_EvalPoint(&t.c[1], &t.b[1], k / 10.0, q)) return false;
        double a[3], b[3];
        Pt_Sub(p1, point, a);
        Pt_Sub(q, point, b);
        Pt_Cross(a, b, normal);
        // The length of the product is the chord length times the distance of q from the chord's
        // line, so a tiny value means that the three points are in line.
        if (Pt_Length(normal) > 1e-8) {
            Pt_Unit(normal);
            return true;
        }
    }
    return false;
}

// Adds up how far the distances from the centre to both curves differ from the radius. Distances
// of 2.001 and 1.998 with radius 2 give 0.003. The error is left unset when a nearest point cannot
// be found.
bool Curve_FilletCenterError(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                             const BsplineRecord* b2, const double centre[3], double radius, double* error)
{
    double n1[3], n2[3];
    if (!Curve_NearestPoint(centre, c1, b1, n1) || !Curve_NearestPoint(centre, c2, b2, n2)) return false;
    *error = std::fabs(Pt_Dist(centre, n1) - radius) + std::fabs(Pt_Dist(centre, n2) - radius);
    return true;
}

// Intersects two lines, one per curve, that run through the point nearest the centre, square to
// the tangent and within the plane of the normal. The centre is written after the last check, so a
// false result leaves it as it was.
bool Curve_FilletCenterStep(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                            const BsplineRecord* b2, double centre[3], const double normal[3])
{
    const CurveRecord* c[2] = {c1, c2};
    const BsplineRecord* b[2] = {b1, b2};
    double n[2][3], d[2][3];
    for (int i = 0; i < 2; i++) {
        double at[3] = {centre[0], centre[1], centre[2]}, tangent[3];
        if (!Curve_NearestPoint(centre, c[i], b[i], n[i])) return false;
        // The tangent call takes a writable location, so it gets a copy and n[i] stays available
        // for the line below.
        std::memcpy(at, n[i], sizeof at);
        if (!Curve_TangentAt(false, c[i], b[i], at, tangent)) return false;
        Pt_Unit(tangent);
        Pt_Cross(tangent, normal, d[i]);
        double toCentre[3];
        Pt_Sub(centre, n[i], toCentre);
        if (Vec_Dot(d[i], toCentre) < 0)
            for (double& v : d[i]) v = -v;
    }
    double a1[3], b1e[3];
    for (int k = 0; k < 3; k++) {
        a1[k] = n[0][k] + d[0][k];
        b1e[k] = n[1][k] + d[1][k];
    }
    double x[3];
    if (!Vec_IntersectLines(n[0], a1, n[1], b1e, x)) return false;
    std::memcpy(centre, x, sizeof x);
    return true;
}

// Takes at most one step, and just when the error is 1e-8 or more and the curves themselves
// intersect. The points r1 and r2 serve as that test and are not used further.
void Curve_RefineFilletCenter(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                              const BsplineRecord* b2, double centre[3], const double location[3],
                              const double normal[3], double radius)
{
    double error;
    if (!Curve_FilletCenterError(c1, b1, c2, b2, centre, radius, &error) || error < 1e-8) return;
    double r1[3], r2[3];
    if (!Curve_IntersectRecords(c1, b1, c2, b2, location, r1, r2)) return;
    Curve_FilletCenterStep(c1, b1, c2, b2, centre, normal);
}

// ---- apply functions

bool Curve_ApplyFillet(int32_t curve1, int32_t curve2, const double location[3], double radius, bool trim1, bool trim2)
{
    if (!RadiusInRange(radius)) return false;
    const int32_t ids[2] = {curve1, curve2};
    TwoCurves t;
    if (!ReadBoth(ids, &t)) return false;
    double n[3], x[3], near[3];
    if (!FindCentre(t, ids, location, radius, MSG_OFFSET_FAILED, MSG_NO_CENTRE, n, x, near)) return false;
    // The refinement applies as soon as one of the two curves is a B-spline.
    const bool bspline = t.c[0].kind == CURVE_BSPLINE || t.c[1].kind == CURVE_BSPLINE;
    if (bspline) Curve_RefineFilletCenter(&t.c[0], &t.b[0], &t.c[1], &t.b[1], x, near, n, radius);
    double t1[3], t2[3];
    if (!TangentPoints(t, x, t1, t2)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_CENTRE, CurveName(), static_cast<long>(curve1),
                  static_cast<long>(curve2));
        return false;
    }
    double a[3], b[3], m[3], mid[3];
    Pt_Sub(t1, x, a);
    Pt_Sub(t2, x, b);
    // The axis a x b turns t1 toward t2, so half the angle lands in the middle of the shorter arc.
    // With centre (2, 2), t1 (2, 0) and t2 (0, 2), a turn of 45 degrees gives mid = (0.586,
    // 0.586), on the corner's side.
    Pt_Cross(a, b, m);
    const double angle = Vec_AngleBetween(a, b);
    Vec_RotateAboutAxis(angle / 2, x, m, t1, &mid[0], &mid[1], &mid[2]);
    // With a B-spline the two tangent points may lie at slightly different distances from x. The
    // centre is taken again from the three arc points so that it is equally far from them.
    if (bspline && !Vec_Circumcenter(t1, mid, t2, x)) return false;
    if (!Ent_CreateArc(x, t1, t2, mid, false)) return false;
    // The arc's middle lies toward the corner from both tangent points, so it tells CutBack which
    // end of each curve to move.
    const bool trim[2] = {trim1, trim2};
    const double* tangent[2] = {t1, t2};
    for (int i = 0; i < 2; i++)
        if (trim[i] && !CutBack(ids[i], mid, tangent[i])) return false;
    // A fillet that uses up a whole curve leaves it with no length, and such a curve is deleted.
    // The records are read again because t still holds them as they were before the cuts.
    for (int32_t id : ids) {
        CurveRecord c;
        BsplineRecord bs;
        if (Curve_ReadById(id, &c, &bs) && Curve_Length(&c, &bs, false) < 1e-8) Geom_DeleteEntity(DBT_CURVE, id);
    }
    return true;
}

// Uses the same centre search as the fillet, with its own message numbers, and leaves both curves
// untouched.
bool Curve_ApplyCircleTangent(int32_t curve1, int32_t curve2, const double location[3], double radius)
{
    if (!RadiusInRange(radius)) return false;
    const int32_t ids[2] = {curve1, curve2};
    TwoCurves t;
    if (!ReadBoth(ids, &t)) return false;
    double n[3], x[3], near[3], t1[3], t2[3];
    if (!FindCentre(t, ids, location, radius, MSG_CIRCLE_OFFSET, MSG_CIRCLE_CENTRE, n, x, near)) return false;
    if (!TangentPoints(t, x, t1, t2)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CIRCLE_CENTRE, CurveName(), static_cast<long>(curve1),
                  static_cast<long>(curve2));
        return false;
    }
    double a[3], b[3], m[3], q[3][3];
    Pt_Sub(t1, x, a);
    Pt_Sub(t2, x, b);
    Pt_Cross(a, b, m);
    // Quarter turns of t1 about the centre give the other three points of the circle. With centre
    // (2, 2), t1 (2, 0) and t2 (0, 2) they are (0, 2), (2, 4) and (4, 2).
    for (int k = 0; k < 3; k++) Vec_RotateAboutAxis(90.0 * (k + 1), x, m, t1, &q[k][0], &q[k][1], &q[k][2]);
    return Ent_CreateCircle(x, t1, q[0], q[1], q[2], false);
}

bool Curve_ApplyChamfer(int32_t line1, int32_t line2, const double near[3], double length1, double length2, bool trim1,
                        bool trim2)
{
    const double lengths[2] = {length1, length2};
    for (double l : lengths)
        if (!RadiusInRange(l)) return false;
    double p[3], other[3];
    if (!Curve_IntersectCurves(line1, line2, near, p, other)) {
        // Lines that do not meet give a warning and a true result, with nothing changed or
        // created.
        Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_NO_CHAMFER, CurveName(), static_cast<long>(line1), CurveName(),
                  static_cast<long>(line2));
        return true;
    }
    const int32_t ids[2] = {line1, line2};
    const bool trim[2] = {trim1, trim2};
    double e[2][3];
    bool have[2] = {false, false};
    // Where each chamfer point falls, checked on both lines before anything changes: a length
    // that reaches past the line's far end would cut the whole line away.
    for (int i = 0; i < 2; i++) {
        // The chamfer point starts at the corner and stays there when the line or its end points
        // cannot be read.
        std::memcpy(e[i], p, sizeof p);
        CurveRecord c;
        BsplineRecord b;
        double s[3], f[3];
        if (!Curve_ReadById(ids[i], &c, &b) || !Curve_ReadPoint(c.point[0], s) || !Curve_ReadPoint(c.point[1], f))
            continue;
        have[i] = true;
        double u[3], toNear[3];
        Pt_Sub(f, s, u);
        Pt_Unit(u);
        Pt_Sub(near, e[i], toNear);
        // The sign picks the half of the line that faces near. For a line from (0, 0) to (10, 0),
        // corner (0, 0), near (4, 1) and length 3, the product is 4 and the chamfer point is (3,
        // 0).
        const double sign = Vec_Dot(u, toNear) >= 0 ? 1.0 : -1.0;
        for (int k = 0; k < 3; k++) e[i][k] += sign * u[k] * lengths[i];
        const double tP = Curve_NearestParam(&c, &b, p), tE = Curve_NearestParam(&c, &b, e[i]);
        const double farEnd = tE > tP ? 1.0 : 0.0;
        // The corner and the chamfer point must lie on the same side of the far end. In the
        // example above tP = 0, tE = 0.3 and farEnd = 1 give 0.7, which passes, while a length of
        // 10 gives 0 and is refused. The message then names the distance from the corner to the
        // far end as the upper limit. An untrimmed line is not cut, so it skips the test.
        if (trim[i] && (tE - farEnd) * (tP - farEnd) <= 0) {
            double reach[3];
            Curve_EvalPoint(&c, &b, farEnd, reach);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REAL_RANGE, lengths[i], FILLET_LOW, Pt_Dist(p, reach));
            return false;
        }
    }
    for (int i = 0; i < 2; i++) {
        if (!have[i] || !trim[i]) continue;
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(ids[i], &c, &b)) continue;
        const double tP = Curve_NearestParam(&c, &b, p), tE = Curve_NearestParam(&c, &b, e[i]);
        // The corner plays the part that side plays in CutBack: the end beyond the corner moves to
        // the chamfer point. A line that runs on through the corner loses that far part too.
        const bool start = tE > tP;
        if (!Curve_ModifyEnds(ids[i], &c, &b, !start, start, e[i], e[i])) return false;
    }
    return Ent_CreateLine(e[0][0], e[0][1], e[0][2], e[1][0], e[1][1], e[1][2], false);
}

// ---- dialogs

namespace {}  // namespace

// ---- commands
