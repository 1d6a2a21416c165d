// The point at a parameter of every curve kind, the arc frame, and the loaded evaluation block.
#include "geometry/curve_eval.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/point_vectors.h"
#include "geometry/spline_math.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

void Bernstein(const double (*p)[3], double t, double out[3])
{
    const double s = 1.0 - t;
    const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
    for (int i = 0; i < 3; i++) out[i] = b0 * p[0][i] + b1 * p[1][i] + b2 * p[2][i] + b3 * p[3][i];
}

// The angle rule shared by the arc frame and the block setup: from S through M to E, turning
// positively about N.
void ArcAngle(const double pc[3], const double s[3], const double m[3], const double e[3], bool fallback, double n[3],
              double* angle)
{
    double sp[3], ep[3], mp[3], c1[3], c2[3];
    Pt_Sub(s, pc, sp);
    Pt_Sub(e, pc, ep);
    Pt_Sub(m, pc, mp);
    double a = Vec_AngleBetween(sp, ep);
    Pt_Cross(sp, ep, c1);
    Pt_Cross(mp, ep, c2);
    if (Vec_Dot(n, c2) < 0) {
        a = 360.0 - a;
        if (!fallback && Vec_Dot(c2, c1) < 0)
            for (int i = 0; i < 3; i++) n[i] = -n[i];
    } else if (Vec_Dot(n, c1) < 0) {
        a = 360.0 - a;
    }
    *angle = a;
}

bool EdgePoint(const CurveRecord* c, double t, double out[3])
{
    if (c->edgeHandle == 0) return false;
    Kernel_Select(c->engineIndex);
    const SolidEngine* e = Kernel_Current();
    return e != nullptr && e->evalCurve != nullptr && e->evalCurve(c->edgeHandle, t, out);
}

}  // namespace

bool Curve_ReadPoint(int32_t id, double out[3])
{
    PointRecord p;
    if (!Db_Read(id, &p)) return false;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    return true;
}

bool Curve_ReadById(int32_t curveId, CurveRecord* curve, BsplineRecord* bspline)
{
    std::memset(bspline, 0, sizeof *bspline);
    int32_t id = curveId;
    if (!Db_Read(id, curve)) return false;
    if (curve->kind == CURVE_BSPLINE) {
        id = curveId;
        if (!Db_Read(id, bspline)) std::memset(bspline, 0, sizeof *bspline);
    }
    return true;
}

void Curve_ArcPlaneNormal(int32_t, const double pc[3], const double s[3], const double m[3], const double f[3],
                          double n[3], bool* fallback)
{
    double sp[3], mp[3], fp[3];
    Pt_Sub(s, pc, sp);
    Pt_Sub(m, pc, mp);
    Pt_Sub(f, pc, fp);
    *fallback = false;
    Pt_Cross(sp, mp, n);
    if (Pt_Length(n) < 1e-15) {
        *fallback = true;
        Pt_Cross(fp, sp, n);
        if (Pt_Length(n) <= 1e-15) {
            const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
            Pt_Cross(sp, x, n);
            if (Pt_Length(n) < 1e-15) Pt_Cross(sp, y, n);
        }
    }
    Vec_Normalize(&n[0], &n[1], &n[2], true);
}

bool Curve_ArcGeometry(const CurveRecord* c, double n[3], double pc[3], double s[3], double e[3], double* angle,
                       double* radius)
{
    if (c->kind != CURVE_ARC && c->kind != CURVE_CIRCLE) return false;
    double m[3];
    if (!Curve_ReadPoint(c->point[0], pc) || !Curve_ReadPoint(c->point[1], s) || !Curve_ReadPoint(c->point[2], m))
        return false;
    double sp[3];
    Pt_Sub(s, pc, sp);
    *radius = Pt_Length(sp);
    bool fallback = false;
    if (c->kind == CURVE_ARC) {
        if (!Curve_ReadPoint(c->point[3], e)) return false;
        Curve_ArcPlaneNormal(c->kind, pc, s, m, e, n, &fallback);
        double ep[3];
        Pt_Sub(e, pc, ep);
        const double le = Pt_Length(ep);
        if (le > 0)
            for (int i = 0; i < 3; i++) e[i] = pc[i] + ep[i] * *radius / le;
        ArcAngle(pc, s, m, e, fallback, n, angle);
    } else {
        double f[3];
        if (!Curve_ReadPoint(c->point[4], f)) return false;
        Curve_ArcPlaneNormal(c->kind, pc, s, m, f, n, &fallback);
        *angle = 360.0;
        for (int i = 0; i < 3; i++) e[i] = s[i];
    }
    return true;
}

bool Curve_EvalPoint(const CurveRecord* c, const BsplineRecord* b, double t, double out[3])
{
    switch (c->kind) {
    case CURVE_LINE: {
        double p0[3], p1[3];
        if (!Curve_ReadPoint(c->point[0], p0) || !Curve_ReadPoint(c->point[1], p1)) return false;
        for (int i = 0; i < 3; i++) out[i] = p0[i] + t * (p1[i] - p0[i]);
        return true;
    }
    case CURVE_SPLINE: {
        if (std::fabs(t) < 1e-15) return Curve_ReadPoint(c->point[0], out);
        if (std::fabs(t - 1.0) < 1e-15) return Curve_ReadPoint(c->point[3], out);
        double p[4][3];
        for (int i = 0; i < 4; i++)
            if (!Curve_ReadPoint(c->point[i], p[i])) return false;
        Bernstein(p, t, out);
        return true;
    }
    case CURVE_BSPLINE: {
        if (b == nullptr) return false;
        if (!Spline_IsUsable(b)) {
            out[0] = out[1] = out[2] = 0.0;
            return true;
        }
        if (std::fabs(t) < 1e-15) return Curve_ReadPoint(b->point[0], out);
        if (std::fabs(t - 1.0) < 1e-15) return Curve_ReadPoint(b->point[b->count - 1], out);
        double ctrl[BSPLINE_MAX_POINTS][3];
        if (!Spline_ReadControlPoints(b, ctrl)) return false;
        Spline_EvalPoint(b, ctrl, t, out);
        return true;
    }
    case CURVE_SOLID_EDGE: return EdgePoint(c, t, out);
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double n[3], pc[3], s[3], e[3], a, r;
        if (!Curve_ArcGeometry(c, n, pc, s, e, &a, &r)) return false;
        Vec_RotateAboutAxis(a * t, pc, n, s, &out[0], &out[1], &out[2]);
        return true;
    }
    default: return false;
    }
}

void Curve_ArcSetupForChords(double segmentAngle, int32_t kind, const double (*pos)[3], int32_t* segments,
                             double* angleRad, double* radius, double axes[3][3])
{
    if (kind != CURVE_ARC && kind != CURVE_CIRCLE) return;
    double n[3];
    bool fallback = false;
    Curve_ArcPlaneNormal(kind, pos[0], pos[1], pos[2], pos[3], n, &fallback);
    double a = 360.0;
    if (kind == CURVE_ARC) ArcAngle(pos[0], pos[1], pos[2], pos[3], fallback, n, &a);
    *segments = 1;
    if (segmentAngle > 0) {
        const int32_t k = Vec_Round(a / segmentAngle);
        if (k >= 2) *segments = k;
    }
    *angleRad = a * VEC_DEG_TO_RAD;
    double x[3];
    Pt_Sub(pos[1], pos[0], x);
    *radius = Pt_Length(x);
    double y[3];
    Pt_Cross(n, x, y);
    for (int i = 0; i < 3; i++) {
        axes[0][i] = x[i];
        axes[1][i] = y[i];
        axes[2][i] = n[i];
    }
    for (int r = 0; r < 3; r++) Vec_Normalize(&axes[r][0], &axes[r][1], &axes[r][2], true);
}

void Curve_ArcPointAtAngle(double t, double angleRad, double radius, const double axes[3][3], const double (*pos)[3],
                           double out[3])
{
    if (t == 0.0) {
        for (int i = 0; i < 3; i++) out[i] = pos[1][i];
        return;
    }
    const double c = radius * std::cos(t * angleRad), s = radius * std::sin(t * angleRad);
    for (int i = 0; i < 3; i++) out[i] = pos[0][i] + c * axes[0][i] + s * axes[1][i];
}

void Curve_LinePointInBlock(double t, const double (*pos)[3], double out[3])
{
    for (int i = 0; i < 3; i++) out[i] = pos[0][i] + t * (pos[1][i] - pos[0][i]);
}

void Curve_EvalSegment(const ViewDrawState*, int32_t kind, const double (*pos)[3], const CurveRecord* c,
                       const BsplineRecord* b, double t, double out[3], bool)
{
    if (kind == CURVE_SPLINE) {
        Bernstein(pos, t, out);
    } else if (kind == CURVE_BSPLINE) {
        if (b != nullptr) Spline_EvalPoint(b, pos, t, out);
    } else if (kind == CURVE_SOLID_EDGE) {
        if (c != nullptr) EdgePoint(c, t, out);
    }
}

bool Curve_EvalBlock(const CurveEvalBlock* block, double t, double out[3])
{
    switch (block->kind) {
    case CURVE_LINE: Curve_LinePointInBlock(t, block->pos, out); return true;
    case CURVE_SPLINE: Bernstein(block->pos, t, out); return true;
    case CURVE_BSPLINE: Spline_EvalPoint(&block->bspline, block->pos, t, out); return true;
    case CURVE_SOLID_EDGE: {
        CurveRecord c;
        int32_t id = block->curveId;
        if (!Db_Read(id, &c)) return false;
        return EdgePoint(&c, t, out);
    }
    case CURVE_ARC:
    case CURVE_CIRCLE:
        Vec_RotateAboutAxis(block->angle * t, block->pos[0], block->axes[2], block->pos[1], &out[0], &out[1], &out[2]);
        return true;
    default: return false;
    }
}
