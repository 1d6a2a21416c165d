// IGES surfaces as engine surfaces in the reader's surface table: the plane (108) under trimmed
// surfaces, and the surfaces swept from curves the file gave before them: the surface of
// revolution (120) turned from its start to its terminate angle, and the tabulated cylinder (122)
// along its generatrix.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"

namespace {
typedef bool (*RevSurfFn)(int32_t profile, const double point[3], const double dir[3], int32_t* surface);
typedef bool (*TabulatedSurfFn)(int32_t curve, const double vec[3], int32_t* surface);
typedef bool (*PlanarSurfFn)(double origin[3], double normal[3], double dir[3], double size, int32_t* plane,
                             uint8_t sheet, double width, double height);

enum : int32_t { CLASS_TABULATED = 3 };
enum : int32_t { SWEPT_KIND_LINE = 0, SWEPT_KIND_ARC = 1, SWEPT_KIND_BSPLINE = 4 };

struct ProgramCurve {
    std::unique_ptr<CurveRecord> curve = std::make_unique<CurveRecord>();
    std::unique_ptr<BsplineRecord> bspline = std::make_unique<BsplineRecord>();
};

// The program curve the reader made for a curve entity; false when it made none.
bool ReadRegistered(int32_t de, ProgramCurve* out)
{
    const IgesReaderState& s = *g_iges;
    const auto reg = s.curves.find(de);
    return reg != s.curves.end() && Curve_ReadById(reg->second.id, out->curve.get(), out->bspline.get());
}

// An engine curve of a program curve, in engine units, with its parameter interval.
bool ToEngine(const ProgramCurve& c, double* t0, double* t1, int32_t* handle)
{
    *t0 = 0.0;
    *t1 = 1.0;
    return Kernel_CurveToBSpline(c.curve.get(), c.bspline.get(), t0, t1, Iges_GeometryScale(), handle);
}

}  // namespace

bool Iges_EnterPlane(const double abcd[4], double size)
{
    IgesReaderState& s = *g_iges;
    if (!Iges_EngineReady()) return false;
    double n[3] = {abcd[0], abcd[1], abcd[2]};
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (!(nn > 1e-30) || !std::isfinite(nn) || !std::isfinite(abcd[3])) return false;
    // The point of A x + B y + C z = D nearest the origin, and an in-plane axis across the normal.
    double origin[3], dir[3];
    for (int c = 0; c < 3; c++) origin[c] = abcd[3] * n[c] / nn;
    const bool alongZ = std::fabs(n[2]) * std::fabs(n[2]) > 0.5 * nn;
    dir[0] = alongZ ? 1.0 : -n[1];
    dir[1] = alongZ ? 0.0 : n[0];
    dir[2] = 0.0;
    auto make = KernelFirstEngineEntry<PlanarSurfFn>(SOLID_ORD_MAKE_PLANAR_SURFACE);
    int32_t plane = 0;
    if (make == nullptr || !make(origin, n, dir, 0.0, &plane, 0, 0.0, 0.0) || plane == 0) return false;
    // The range is the display square about the origin (a plane no trimmed surface uses stays the
    // square of lines the plane converter draws).
    const double half = (std::isfinite(size) && size > 0.0 ? size : 0.0) / 2.0 / Iges_GeometryScale();
    Iges_EnterSurface(s.cur.de, plane, IGES_CLASS_PLANE, -half, -half, half, half);
    return true;
}

bool Iges_ReadSurfaceOfRevolution()
{
    IgesReaderState& s = *g_iges;
    int32_t type, axisDe, generatrixDe;
    double sa, ta;
    if (!Iges_ReadInt(&type, 0) || type != 120 || !Iges_ReadInt(&axisDe, 0) || !Iges_ReadInt(&generatrixDe, 0) ||
        !Iges_ReadReal(&sa, 0.0) || !Iges_ReadReal(&ta, 0.0))
        return false;
    // The axis is a line, the generatrix a curve; the turn runs forward and once round at most.
    if (!Iges_PointerFits(axisDe, [](int32_t t) { return t == 110; }) ||
        !Iges_PointerFits(generatrixDe, Iges_IsCurveType))
        return false;
    if (!std::isfinite(sa) || !std::isfinite(ta) || !(ta > sa) || ta - sa > 2.0 * M_PI * (1.0 + 1e-9)) return false;
    if (!s.o.surfaces) return Iges_MakeRevolvedSurface(axisDe, generatrixDe, sa, ta);
    // The engine sheet stands on its own: the axis and generatrix served it only.
    s.constructionCurves.push_back(axisDe);
    s.constructionCurves.push_back(generatrixDe);
    s.revolutions.push_back({s.cur, axisDe, generatrixDe, sa, ta});
    return true;
}

namespace {
// The generatrix of a surface that has a matrix lies in the surface's definition space: its points
// are carried into model space in place (the curve is construction geometry, removed once the
// sheets are made) and the curve is read again. A generatrix already carried through the same
// matrix is only read again; one that another matrix would move as well is refused.
bool CarryIntoModelSpace(int32_t generatrixDe, int32_t matrixDe, ProgramCurve* generatrix)
{
    IgesReaderState& s = *g_iges;
    const auto done = s.carriedGeneratrix.find(generatrixDe);
    if (done != s.carriedGeneratrix.end()) return done->second == matrixDe && ReadRegistered(generatrixDe, generatrix);
    std::set<int32_t> points;
    for (int32_t id : generatrix->curve->point)
        if (id > 0) points.insert(id);
    if (generatrix->curve->kind == SWEPT_KIND_BSPLINE)
        for (int32_t k = 0; k < generatrix->bspline->count && k < BSPLINE_MAX_POINTS; k++)
            if (generatrix->bspline->point[k] > 0) points.insert(generatrix->bspline->point[k]);
    for (int32_t id : points) {
        PointRecord p;
        int32_t key = id;
        if (!Db_Read(key, &p)) return false;
        int32_t csys = 0;
        Iges_TransformPoint(matrixDe, &csys, &p.x, &p.y, &p.z);
        key = id;
        if (!Db_Write(key, &p)) return false;
    }
    s.carriedGeneratrix[generatrixDe] = matrixDe;
    return ReadRegistered(generatrixDe, generatrix);
}

// The length of the generatrix's parameter range as the file parameterises it: 1 along a line,
// the turn in radians of an arc (its third point lies half way round) or a circle; 0 otherwise.
double GeneratrixSpan(const ProgramCurve& c)
{
    if (c.curve->kind == SWEPT_KIND_LINE) return 1.0;
    if (c.curve->kind == CURVE_CIRCLE) return 2.0 * M_PI;
    if (c.curve->kind != SWEPT_KIND_ARC) return 0.0;
    double centre[3], start[3], mid[3];
    if (!Curve_ReadPoint(c.curve->point[0], centre) || !Curve_ReadPoint(c.curve->point[1], start) ||
        !Curve_ReadPoint(c.curve->point[2], mid))
        return 0.0;
    double a[3], b[3], cross[3];
    for (int k = 0; k < 3; k++) a[k] = start[k] - centre[k], b[k] = mid[k] - centre[k];
    cross[0] = a[1] * b[2] - a[2] * b[1];
    cross[1] = a[2] * b[0] - a[0] * b[2];
    cross[2] = a[0] * b[1] - a[1] * b[0];
    const double sine = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    return 2.0 * std::atan2(sine, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// One surface of revolution of the current entry made an engine surface; false when it cannot be.
bool MakeRevolution(const IgesReaderState::Revolution& rev)
{
    IgesReaderState& s = *g_iges;
    ProgramCurve axis, generatrix;
    if (!ReadRegistered(rev.axisDe, &axis) || !ReadRegistered(rev.generatrixDe, &generatrix)) return false;
    if (!Iges_EngineReady()) return false;
    // The axis and the generatrix are in the surface's definition space when it has a matrix.
    const int32_t matrix = rev.entry.matrix;
    if (matrix != 0 && s.rawMatrices.count(matrix) == 0) return false;
    double a0[3], a1[3], dir[3];
    if (!Curve_EvalPoint(axis.curve.get(), axis.bspline.get(), 0.0, a0) ||
        !Curve_EvalPoint(axis.curve.get(), axis.bspline.get(), 1.0, a1))
        return false;
    int32_t csys = 0;
    Iges_TransformPoint(matrix, &csys, &a0[0], &a0[1], &a0[2]);
    Iges_TransformPoint(matrix, &csys, &a1[0], &a1[1], &a1[2]);
    for (int c = 0; c < 3; c++) dir[c] = a1[c] - a0[c];
    const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    for (double& d : dir) d /= len;
    // A matrix that reflects turns the surface the other way round its axis: the turn from the
    // start angle runs about the axis reversed.
    if (matrix != 0) {
        double o[3] = {0, 0, 0}, e[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        int32_t unused = 0;
        Iges_TransformPoint(matrix, &unused, &o[0], &o[1], &o[2]);
        for (auto& v : e) {
            Iges_TransformPoint(matrix, &unused, &v[0], &v[1], &v[2]);
            for (int c = 0; c < 3; c++) v[c] -= o[c];
        }
        const double det = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
                           e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
                           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
        if (det < 0.0)
            for (double& d : dir) d = -d;
    }
    const double axisPoint[3] = {a0[0], a0[1], a0[2]};
    const double scale = Iges_GeometryScale();
    for (double& a : a0) a /= scale;
    double t0 = 0.0, t1 = 1.0;
    int32_t profile = 0;
    if (matrix != 0 && !CarryIntoModelSpace(rev.generatrixDe, matrix, &generatrix)) return false;
    if (!ToEngine(generatrix, &t0, &t1, &profile)) return false;
    // A circle's engine curve runs over the engine's own interval, not 0 to 1: the sheet over the
    // whole surface spans it.
    typedef bool (*IntervalFn)(int32_t curve, double* t0, double* t1);
    auto interval = KernelFirstEngineEntry<IntervalFn>(SOLID_ORD_B_CURVE_GET_INTERVAL);
    if (generatrix.curve->kind == CURVE_CIRCLE && (interval == nullptr || !interval(profile, &t0, &t1))) return false;
    auto make = KernelFirstEngineEntry<RevSurfFn>(SOLID_ORD_MAKE_REV_SURF);
    int32_t surface = 0;
    if (make == nullptr || !make(profile, a0, dir, &surface)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Failed to Create Revolved Surface %ld", long(s.cur.de));
        return false;
    }
    // The angle runs along u from the generatrix, the generatrix's own parameter along v: the
    // sheet covers the turn from the start angle to the terminate angle.
    Iges_EnterSurface(s.cur.de, surface, IGES_CLASS_REVOLVED, rev.sa, t0, rev.ta, t1);
    IgesReaderState::Surface& entered = s.surfaces[s.cur.de];
    entered.generatrixSpan = GeneratrixSpan(generatrix);
    entered.generatrixRange = entered.generatrixSpan;
    // A B-spline generatrix: its range as the file gives it, where that starts at 0.
    const auto file = s.fileSplines.find(rev.generatrixDe);
    if (!(entered.generatrixRange > 0.0) && file != s.fileSplines.end() && file->second.t0 == 0.0 && file->second.t1 > 0.0)
        entered.generatrixRange = file->second.t1;
    entered.generatrixDe = rev.generatrixDe;
    for (int c = 0; c < 3; c++) entered.axisPoint[c] = axisPoint[c], entered.axisDir[c] = dir[c];
    if (const auto arc = s.arcStartAngle.find(rev.generatrixDe); arc != s.arcStartAngle.end())
        entered.generatrixArc = true, entered.generatrixAngle = arc->second;
    // The generatrix's ends in model space: on the axis they are poles, together a closed profile.
    double g0[3], g1[3];
    if (Curve_EvalPoint(generatrix.curve.get(), generatrix.bspline.get(), 0.0, g0) &&
        Curve_EvalPoint(generatrix.curve.get(), generatrix.bspline.get(), 1.0, g1)) {
        const double tol = std::max(s.resolution, 1e-9 * std::max(1.0, std::fabs(axisPoint[0]) + std::fabs(axisPoint[1]) +
                                                                           std::fabs(axisPoint[2])));
        auto offAxis = [&](const double p[3]) {
            double d[3], along = 0.0, sq = 0.0;
            for (int c = 0; c < 3; c++) d[c] = p[c] - axisPoint[c], along += d[c] * dir[c];
            for (int c = 0; c < 3; c++) sq += (d[c] - along * dir[c]) * (d[c] - along * dir[c]);
            return std::sqrt(sq);
        };
        entered.poleAtStart = offAxis(g0) <= tol;
        entered.poleAtEnd = offAxis(g1) <= tol;
        entered.generatrixClosed = generatrix.curve->kind == CURVE_CIRCLE ||
                                   std::hypot(std::hypot(g0[0] - g1[0], g0[1] - g1[1]), g0[2] - g1[2]) <= tol;
    }
    s.counts.n[IGES_CNT_REVOLVED]++;
    Msg_PrintText(MSGF_NEWLINE, 0, "Created Revolved Surface %ld", long(s.cur.de));
    return true;
}
}  // namespace

void Iges_MakeRevolutions()
{
    IgesReaderState& s = *g_iges;
    for (const IgesReaderState::Revolution& rev : s.revolutions) {
        s.cur = rev.entry;
        if (!MakeRevolution(rev)) Iges_ReportUnconverted(rev.entry);
    }
    s.revolutions.clear();
}

bool Iges_ReadTabulatedCylinder()
{
    IgesReaderState& s = *g_iges;
    if (!s.o.surfaces) return true;
    if (!Iges_EngineReady()) return false;
    int32_t type, directrixDe;
    if (!Iges_ReadInt(&type, 0) || type != 122 || !Iges_ReadInt(&directrixDe, 0) ||
        !Iges_PointerFits(directrixDe, Iges_IsCurveType))
        return false;
    s.constructionCurves.push_back(directrixDe);
    ProgramCurve directrix;
    if (!ReadRegistered(directrixDe, &directrix)) return false;
    const int32_t kind = directrix.curve->kind;
    if (kind != SWEPT_KIND_LINE && kind != SWEPT_KIND_ARC && kind != SWEPT_KIND_BSPLINE) return false;
    double p0[3], end[3];
    if (!Curve_EvalPoint(directrix.curve.get(), directrix.bspline.get(), 0.0, p0)) return false;
    for (double& e : end)
        if (!Iges_ReadReal(&e, 0.0)) return false;
    double d[3];
    const double scale = Iges_GeometryScale();
    for (int c = 0; c < 3; c++) d[c] = (end[c] - p0[c]) / scale;
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double t0, t1;
    int32_t curve = 0;
    if (!ToEngine(directrix, &t0, &t1, &curve)) return false;
    auto make = KernelFirstEngineEntry<TabulatedSurfFn>(SOLID_ORD_MAKE_TABULATED_SURF);
    int32_t surface = 0;
    if (make == nullptr || !make(curve, d, &surface)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Failed to Create Tabulated Cylindrical Surface %ld", long(s.cur.de));
        return false;
    }
    // The directrix's parameter along u, the distance along the generatrix along v.
    Iges_EnterSurface(s.cur.de, surface, CLASS_TABULATED, t0, 0.0, t1, length);
    s.counts.n[IGES_CNT_TABULATED]++;
    Msg_PrintText(MSGF_NEWLINE, 0, "Created Tabulated Cylindrical Surface %ld", long(s.cur.de));
    return true;
}
