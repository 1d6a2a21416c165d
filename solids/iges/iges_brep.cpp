// The B-rep form of IGES solids: directions (123), the analytic surfaces (190 plane, 192 cylinder,
// 194 cone, 196 sphere, 198 torus), vertex lists (502), edge lists (504), loops (508), faces
// (510), shells (514) and manifold solids (186). Each face enters the trimmed-surface table with
// its loops as boundaries (the edges' curves in model space, the loops' curves in the surface's
// parameters), so the trimmed surfaces make it; a face whose boundary runs along the parameter box
// of an analytic surface is the sheet over that box. The faces of a solid are sewn into one body.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/curve_record.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/solid_cmd.h"

namespace {
// The entity's own type, with which its parameters begin.
bool BrepSkipType()
{
    int32_t type = 0;
    return Iges_ReadInt(&type, 0) && type == g_iges->cur.type;
}

typedef bool (*BrepMakeLineFn)(int32_t* curve, const double start[3], const double end[3]);
typedef bool (*BrepMakeArcFn)(const double centre[3], const double normal[3], double radius, const double start[3],
                          const double end[3], double* t0, double* t1, int32_t* curve);
typedef bool (*BrepRevSurfFn)(int32_t profile, const double point[3], const double dir[3], int32_t* surface);
typedef bool (*BrepTorusFn)(const double centre[3], double dir[3], double major, double minor, int32_t* surface);
typedef bool (*BrepPlanarSurfFn)(double origin[3], double normal[3], double dir[3], double size, int32_t* plane,
                             uint8_t sheet, double width, double height);
typedef bool (*BrepBodyBoxFn)(int32_t entity, double box[6]);
typedef double (*BrepAreaFn)(int32_t entity, uint8_t accurate);
typedef bool (*BrepCheckFn)(int32_t body);
typedef bool (*BrepStitchFn)(const int32_t* faces, int32_t n, uint8_t* sewn, uint8_t* mended, int32_t* count,
                         double tolerance);

// Bounds on the lists of one entity: a count beyond them is a broken file, not a large one.
constexpr int32_t BREP_MAX_LIST = 1 << 20;
constexpr int32_t BREP_MAX_PARAM_CURVES = 64;
constexpr double BrepDEG = M_PI / 180.0;
// How far the faces of a sewn solid may stand off the faces sewn, relative, in all.
constexpr double BREP_SEWN_AREA = 1e-7;

using BrepVec3 = std::array<double, 3>;

bool BrepReadCount(int32_t* n, int32_t least) { return Iges_ReadInt(n, -1) && *n >= least && *n <= BREP_MAX_LIST; }

// A flag of the form: 0 or 1, anything else a broken file.
bool BrepFlag(int32_t v) { return v == 0 || v == 1; }

// Every value of the B-rep form's entities is needed: a record that ends before one is cut.
bool BrepReadFinite(double* v, int32_t n)
{
    for (int32_t k = 0; k < n; k++)
        if (Iges_AtRecordEnd() || !Iges_ReadReal(&v[k], 0.0) || !std::isfinite(v[k])) return false;
    return true;
}

bool BrepReadInt(int32_t* v, int32_t defaultValue) { return !Iges_AtRecordEnd() && Iges_ReadInt(v, defaultValue); }

double BrepDot(const BrepVec3& a, const BrepVec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
BrepVec3 BrepCross(const BrepVec3& a, const BrepVec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
bool BrepUnit(BrepVec3* a)
{
    const double n = std::sqrt(BrepDot(*a, *a));
    if (!(n > 1e-300) || !std::isfinite(n)) return false;
    for (double& x : *a) x /= n;
    return true;
}
BrepVec3 BrepAlong(const BrepVec3& p, double a, const BrepVec3& d) { return {p[0] + a * d[0], p[1] + a * d[1], p[2] + a * d[2]}; }

// A point of the definition space of matrix matrixDe in model space.
BrepVec3 BrepTransformed(int32_t matrixDe, BrepVec3 p)
{
    int32_t csys = 0;
    Iges_TransformPoint(matrixDe, &csys, &p[0], &p[1], &p[2]);
    return p;
}
// A direction: the difference of the images of its tip and of the origin.
BrepVec3 BrepTurnedDirection(int32_t matrixDe, const BrepVec3& d)
{
    if (matrixDe == 0) return d;
    const BrepVec3 o = BrepTransformed(matrixDe, {0, 0, 0}), t = BrepTransformed(matrixDe, d);
    return {t[0] - o[0], t[1] - o[1], t[2] - o[2]};
}

// The frame of an analytic surface in model space: location, unit axis, unit reference direction
// square to it. False when an entity it names is missing or the directions are degenerate.
struct BrepFrame {
    BrepVec3 origin, axis, ref;
};
bool BrepFrameOf(const IgesReaderState::Analytic& a, BrepFrame* f)
{
    const IgesReaderState& s = *g_iges;
    const auto p = s.pointAt.find(a.location);
    if (p == s.pointAt.end()) return false;
    BrepVec3 axis = {0, 0, 1}, ref = {1, 0, 0};
    if (a.axis != 0) {
        const auto d = s.directionAt.find(a.axis);
        if (d == s.directionAt.end()) return false;
        axis = d->second;
    }
    if (a.ref != 0) {
        const auto d = s.directionAt.find(a.ref);
        if (d == s.directionAt.end()) return false;
        ref = d->second;
    } else if (std::fabs(axis[0]) > 0.9) {
        ref = {0, 1, 0};
    }
    f->origin = BrepTransformed(a.matrix, p->second);
    f->axis = BrepTurnedDirection(a.matrix, axis);
    ref = BrepTurnedDirection(a.matrix, ref);
    if (!BrepUnit(&f->axis)) return false;
    const double along = BrepDot(ref, f->axis);
    for (int c = 0; c < 3; c++) ref[c] -= along * f->axis[c];
    if (!BrepUnit(&ref)) return false;
    f->ref = ref;
    return true;
}

// The ends of a straight parameter-space curve (a line, or a B-spline of two control points).
bool BrepStraightEnds(int32_t curveDe, double a[3], double b[3])
{
    const IgesReaderState& s = *g_iges;
    const auto reg = s.curves.find(curveDe);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(reg->second.id, curve.get(), bspline.get())) return false;
    const bool line = curve->kind == CURVE_LINE, straight = curve->kind == CURVE_BSPLINE && bspline->count == 2;
    if (!line && !straight) return false;
    const int32_t* ends = line ? curve->point : bspline->point;
    return Curve_ReadPoint(ends[0], a) && Curve_ReadPoint(ends[1], b);
}

// The parameter box (u low, v low, u high, v high, in the file's parameters) that a face's loops
// run along: every loop curve straight along u or v and on a side of the box of them all. False
// when a use has no parameter curve or the boundary is anything else.
bool BrepBoundaryBox(const IgesReaderState::Face& face, double box[4])
{
    const IgesReaderState& s = *g_iges;
    std::vector<std::array<double, 4>> segments;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const int32_t loopDe : face.loops) {
        const auto loop = s.loops.find(loopDe);
        if (loop == s.loops.end()) return false;
        for (const IgesReaderState::LoopUse& use : loop->second) {
            if (use.paramCurves.empty()) return false;
            for (const int32_t de : use.paramCurves) {
                double a[3], b[3];
                if (!BrepStraightEnds(de, a, b)) return false;
                segments.push_back({a[0], a[1], b[0], b[1]});
                for (int k = 0; k < 2; k++) {
                    lo[k] = std::min({lo[k], a[k], b[k]});
                    hi[k] = std::max({hi[k], a[k], b[k]});
                }
            }
        }
    }
    if (segments.empty() || !(hi[0] > lo[0]) || !(hi[1] > lo[1])) return false;
    const double eq = 1e-7 * std::max({1.0, hi[0] - lo[0], hi[1] - lo[1], std::fabs(lo[0]), std::fabs(hi[0]),
                                       std::fabs(lo[1]), std::fabs(hi[1])});
    auto onSide = [&](double x, int k) { return std::fabs(x - lo[k]) <= eq || std::fabs(x - hi[k]) <= eq; };
    for (const auto& g : segments) {
        const bool alongV = std::fabs(g[0] - g[2]) <= eq && onSide(g[0], 0);
        const bool alongU = std::fabs(g[1] - g[3]) <= eq && onSide(g[1], 1);
        if (!alongU && !alongV) return false;
    }
    box[0] = lo[0], box[1] = lo[1], box[2] = hi[0], box[3] = hi[1];
    return true;
}

// The parameter box of every loop curve of a face, whatever their shape, from the curves' ends and
// middles; false when a use has none.
bool BrepCurveExtent(const IgesReaderState::Face& face, double box[4])
{
    const IgesReaderState& s = *g_iges;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const int32_t loopDe : face.loops) {
        const auto loop = s.loops.find(loopDe);
        if (loop == s.loops.end()) return false;
        for (const IgesReaderState::LoopUse& use : loop->second)
            for (const int32_t de : use.paramCurves) {
                for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                    double p[3];
                    if (!Iges_EvalRegisteredCurve(de, t, p)) return false;
                    for (int k = 0; k < 2; k++) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
                }
            }
    }
    if (!(hi[0] >= lo[0]) || !(hi[1] >= lo[1])) return false;
    box[0] = lo[0], box[1] = lo[1], box[2] = hi[0], box[3] = hi[1];
    return true;
}

// A surface of revolution about the frame's axis of a profile in the half-plane of its reference
// direction: its angle runs along u from that direction, as the file's does.
bool BrepSpun(int32_t profile, const BrepFrame& f, double g, int32_t* surface)
{
    auto spin = KernelFirstEngineEntry<BrepRevSurfFn>(SOLID_ORD_MAKE_REV_SURF);
    const double point[3] = {f.origin[0] / g, f.origin[1] / g, f.origin[2] / g};
    const double dir[3] = {f.axis[0], f.axis[1], f.axis[2]};
    const bool ok = spin != nullptr && spin(profile, point, dir, surface);
    Iges_DeleteEntity(profile);
    return ok;
}

// A straight profile between two model points, spun: its length runs along v from the first.
bool BrepSpunLine(const BrepFrame& f, const BrepVec3& from, const BrepVec3& to, double g, int32_t* surface)
{
    auto line = KernelFirstEngineEntry<BrepMakeLineFn>(SOLID_ORD_MAKE_LINE);
    const double a[3] = {from[0] / g, from[1] / g, from[2] / g}, b[3] = {to[0] / g, to[1] / g, to[2] / g};
    int32_t profile = 0;
    return line != nullptr && line(&profile, a, b) && BrepSpun(profile, f, g, surface);
}

// An arc about centre in the plane of the frame's reference direction and axis, from the angle
// from to the angle to (radians, from the reference direction toward the axis), spun: that
// angle less from runs along v.
bool BrepSpunArc(const BrepFrame& f, const BrepVec3& centre, double radius, double from, double to, double g, int32_t* surface)
{
    auto arc = KernelFirstEngineEntry<BrepMakeArcFn>(SOLID_ORD_MAKE_ARC);
    const BrepVec3 normal = BrepCross(f.ref, f.axis);
    auto at = [&](double angle) {
        BrepVec3 p;
        for (int c = 0; c < 3; c++)
            p[c] = (centre[c] + radius * (std::cos(angle) * f.ref[c] + std::sin(angle) * f.axis[c])) / g;
        return p;
    };
    const BrepVec3 a = at(from), b = at(to);
    const double c[3] = {centre[0] / g, centre[1] / g, centre[2] / g}, n[3] = {normal[0], normal[1], normal[2]};
    double t0 = 0.0, t1 = 0.0;
    int32_t profile = 0;
    if (arc == nullptr || !arc(c, n, radius / g, a.data(), b.data(), &t0, &t1, &profile)) return false;
    if (std::fabs(t1 - t0 - (to - from)) > 1e-9 * std::max(1.0, to - from)) {
        Iges_DeleteEntity(profile);
        return false;
    }
    return BrepSpun(profile, f, g, surface);
}

// The engine surface of an analytic surface over the file's parameter box (angles in degrees),
// and that box in the surface's own parameters.
bool BrepMakeAnalytic(const IgesReaderState::Analytic& a, const BrepFrame& frame, const double file[4], int32_t* surface,
                  double box[4])
{
    const double g = Iges_GeometryScale();
    // The profile stands at the face's first angle, so that the turn along u runs from 0 within
    // the surface's one turn.
    const double turn = (file[2] - file[0]) * BrepDEG;
    if (!(turn > 0.0) || turn > 2 * M_PI * (1 + 1e-9)) return false;
    BrepFrame f = frame;
    const BrepVec3 across = BrepCross(frame.axis, frame.ref);
    for (int c = 0; c < 3; c++)
        f.ref[c] = std::cos(file[0] * BrepDEG) * frame.ref[c] + std::sin(file[0] * BrepDEG) * across[c];
    box[0] = 0.0, box[2] = std::min(turn, 2 * M_PI);
    switch (a.type) {
    case 192: {
        // The side line at the face's ends along the axis.
        const BrepVec3 side = BrepAlong(f.origin, a.radius, f.ref);
        box[1] = 0.0, box[3] = (file[3] - file[1]) / g;
        return BrepSpunLine(f, BrepAlong(side, file[1], f.axis), BrepAlong(side, file[3], f.axis), g, surface);
    }
    case 194: {
        // The slant line: at slant length v the radius is R + v sin(angle), the height v cos(angle).
        const double sine = std::sin(a.angle * BrepDEG), cosine = std::cos(a.angle * BrepDEG);
        auto at = [&](double v) { return BrepAlong(BrepAlong(f.origin, a.radius + v * sine, f.ref), v * cosine, f.axis); };
        box[1] = 0.0, box[3] = (file[3] - file[1]) / g;
        return BrepSpunLine(f, at(file[1]), at(file[3]), g, surface);
    }
    case 196: {
        // The meridian from the south pole: latitude plus a quarter turn along v.
        const double from = std::max(file[1] * BrepDEG, -M_PI / 2), to = std::min(file[3] * BrepDEG, M_PI / 2);
        if (!(to > from)) return false;
        box[1] = 0.0, box[3] = to - from;
        return BrepSpunArc(f, f.origin, a.radius, from, to, g, surface);
    }
    case 198: {
        const double from = file[1] * BrepDEG, to = file[3] * BrepDEG;
        if (to - from < 2 * M_PI * (1 - 1e-9)) {
            box[1] = 0.0, box[3] = to - from;
            return BrepSpunArc(f, BrepAlong(f.origin, a.radius, f.ref), a.minor, from, to, g, surface);
        }
        // Round its tube: the tube's angle from the outside is the file's, its turn about the
        // axis starts at the engine's own reference, which only a face round the axis can take.
        if (file[2] - file[0] < 360.0 * (1 - 1e-9)) return false;
        auto torus = KernelFirstEngineEntry<BrepTorusFn>(SOLID_ORD_MAKE_TOROIDAL_B_SURF);
        const double c[3] = {f.origin[0] / g, f.origin[1] / g, f.origin[2] / g};
        double dir[3] = {f.axis[0], f.axis[1], f.axis[2]};
        box[1] = from, box[3] = to;
        return torus != nullptr && torus(c, dir, a.radius / g, a.minor / g, surface);
    }
    default: return false;
    }
}

// An engine surface for the faces trimmed by their curves, entered in the surface table: a plane
// sized to the model, the others over the box of the face's loop curves with a margin.
bool BrepEnterTrimmingSurface(int32_t surfaceDe, const IgesReaderState::Analytic& a, const BrepFrame& f,
                          const IgesReaderState::Face& face)
{
    IgesReaderState& s = *g_iges;
    if (s.surfaces.count(surfaceDe) != 0) return true;
    const double g = Iges_GeometryScale();
    if (a.type == 190) {
        double reach = 1.0;
        for (const auto& [de, list] : s.vertexLists)
            for (const BrepVec3& p : list)
                for (int c = 0; c < 3; c++) reach = std::max(reach, std::fabs(p[c] - f.origin[c]));
        auto make = KernelFirstEngineEntry<BrepPlanarSurfFn>(SOLID_ORD_MAKE_PLANAR_SURFACE);
        double origin[3] = {f.origin[0], f.origin[1], f.origin[2]}, n[3] = {f.axis[0], f.axis[1], f.axis[2]};
        double dir[3] = {f.ref[0], f.ref[1], f.ref[2]};
        int32_t plane = 0;
        if (make == nullptr || !make(origin, n, dir, 0.0, &plane, 0, 0.0, 0.0) || plane == 0) return false;
        const double half = 4.0 * reach / g;
        Iges_EnterSurface(surfaceDe, plane, IGES_CLASS_PLANE, -half, -half, half, half);
        return true;
    }
    double extent[4];
    if (!BrepCurveExtent(face, extent)) return false;
    double file[4] = {0.0, extent[1], 360.0, extent[3]};
    const double margin = 0.05 * std::max(1.0, extent[3] - extent[1]);
    if (a.type == 192 || a.type == 194) {
        file[1] -= margin, file[3] += margin;
        // A cone's side ends short of its apex.
        if (a.type == 194) file[1] = std::max(file[1], -a.radius / std::max(1e-12, std::sin(a.angle * BrepDEG)) * 0.999);
    } else if (a.type == 196) {
        file[1] = -90.0, file[3] = 90.0;
    } else {
        file[1] = 0.0, file[3] = 360.0;
    }
    int32_t surface = 0;
    double box[4];
    if (!BrepMakeAnalytic(a, f, file, &surface, box)) return false;
    Iges_EnterSurface(surfaceDe, surface, IGES_CLASS_FACE_OWN, box[0], box[1], box[2], box[3]);
    // The engine's parameters of the file's: the turn from the file's reference direction in
    // radians, the length along the side from the box's start in engine units, the latitude from
    // the south pole. A whole torus takes the engine's own reference: no map.
    IgesReaderState::Surface& e = s.surfaces[surfaceDe];
    if (a.type == 192 || a.type == 194) {
        e.mapped = true;
        e.uvMap[0] = BrepDEG, e.uvMap[1] = 0.0, e.uvMap[2] = 1.0 / g, e.uvMap[3] = -file[1] / g;
    } else if (a.type == 196) {
        e.mapped = true;
        e.uvMap[0] = BrepDEG, e.uvMap[1] = 0.0, e.uvMap[2] = BrepDEG, e.uvMap[3] = M_PI / 2;
    }
    return true;
}
}  // namespace

bool Iges_ReadDirection()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    BrepVec3 d;
    if (!BrepReadFinite(d.data(), 3)) return false;
    d = BrepTurnedDirection(s.cur.matrix, d);
    if (!(BrepDot(d, d) > 0.0) || !Iges_RecordEnds()) return false;
    s.directionAt[s.cur.de] = d;
    return true;
}

bool Iges_ReadAnalyticSurface()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    IgesReaderState::Analytic a{};
    a.type = s.cur.type;
    a.form = s.cur.form;
    a.matrix = s.cur.matrix;
    const bool parameterised = s.cur.form == 1;
    bool ok = BrepReadInt(&a.location, 0);
    switch (a.type) {
    case 190: ok = ok && BrepReadInt(&a.axis, 0) && (!parameterised || BrepReadInt(&a.ref, 0)); break;
    case 192:
        ok = ok && BrepReadInt(&a.axis, 0) && BrepReadFinite(&a.radius, 1) && (!parameterised || BrepReadInt(&a.ref, 0));
        ok = ok && a.radius > 0.0;
        break;
    case 194:
        ok = ok && BrepReadInt(&a.axis, 0) && BrepReadFinite(&a.radius, 1) && BrepReadFinite(&a.angle, 1) &&
             (!parameterised || BrepReadInt(&a.ref, 0));
        ok = ok && a.radius >= 0.0 && a.angle > 0.0 && a.angle < 90.0;
        break;
    case 196:
        ok = ok && BrepReadFinite(&a.radius, 1) && (!parameterised || (BrepReadInt(&a.axis, 0) && BrepReadInt(&a.ref, 0)));
        ok = ok && a.radius > 0.0;
        break;
    case 198:
        ok = ok && BrepReadInt(&a.axis, 0) && BrepReadFinite(&a.radius, 1) && BrepReadFinite(&a.minor, 1) &&
             (!parameterised || BrepReadInt(&a.ref, 0));
        ok = ok && a.minor > 0.0 && a.radius > 0.0;
        break;
    default: return false;
    }
    // A plane needs its normal; the others default to the z axis.
    if (!ok || a.location <= 0 || (a.type == 190 && a.axis <= 0) || !Iges_RecordEnds()) return false;
    s.analytic[s.cur.de] = a;
    return true;
}

bool Iges_ReadVertexList()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    int32_t n = 0;
    if (!BrepReadCount(&n, 1)) return false;
    std::vector<BrepVec3> list(static_cast<size_t>(n));
    for (BrepVec3& p : list) {
        if (!BrepReadFinite(p.data(), 3)) return false;
        p = BrepTransformed(s.cur.matrix, p);
    }
    if (!Iges_RecordEnds()) return false;
    s.vertexLists[s.cur.de] = std::move(list);
    return true;
}

bool Iges_ReadEdgeList()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    int32_t n = 0;
    if (!BrepReadCount(&n, 1)) return false;
    std::vector<IgesReaderState::Edge> list(static_cast<size_t>(n));
    for (IgesReaderState::Edge& e : list)
        if (!BrepReadInt(&e.curve, 0) || !BrepReadInt(&e.startList, 0) || !BrepReadInt(&e.startIndex, 0) ||
            !BrepReadInt(&e.endList, 0) || !BrepReadInt(&e.endIndex, 0) || e.curve <= 0 || e.startList <= 0 ||
            e.endList <= 0 || e.startIndex < 1 || e.endIndex < 1 || !Iges_PointerFits(e.curve, Iges_IsCurveType))
            return false;
    if (!Iges_RecordEnds()) return false;
    s.edgeLists[s.cur.de] = std::move(list);
    return true;
}

bool Iges_ReadLoop()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    int32_t n = 0;
    if (!BrepReadCount(&n, 1)) return false;
    std::vector<IgesReaderState::LoopUse> uses(static_cast<size_t>(n));
    for (IgesReaderState::LoopUse& use : uses) {
        int32_t orientation = 0, k = 0;
        if (!BrepReadInt(&use.type, -1) || (use.type != 0 && use.type != 1) || !BrepReadInt(&use.list, 0) ||
            !BrepReadInt(&use.index, 0) || !BrepReadInt(&orientation, 1) || !BrepFlag(orientation) ||
            !BrepReadInt(&k, -1) || k < 0 || k > BREP_MAX_PARAM_CURVES || use.list <= 0 || use.index < 1)
            return false;
        use.reversed = orientation == 0;
        for (int32_t j = 0; j < k; j++) {
            int32_t iso = 0, curve = 0;
            if (!BrepReadInt(&iso, 0) || !BrepFlag(iso) || !BrepReadInt(&curve, 0) || curve < 0) return false;
            if (curve > 0) use.paramCurves.push_back(curve);
        }
    }
    if (!Iges_RecordEnds()) return false;
    s.loops[s.cur.de] = std::move(uses);
    return true;
}

bool Iges_ReadFace()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    IgesReaderState::Face face{};
    int32_t n = 0, outer = 0;
    if (!BrepReadInt(&face.surface, 0) || face.surface <= 0 || !BrepReadCount(&n, 0) || !BrepReadInt(&outer, 0) ||
        !BrepFlag(outer))
        return false;
    face.outerFirst = outer != 0;
    for (int32_t k = 0; k < n; k++) {
        int32_t loop = 0;
        if (!BrepReadInt(&loop, 0) || loop <= 0) return false;
        face.loops.push_back(loop);
    }
    if (!Iges_RecordEnds()) return false;
    s.faces[s.cur.de] = std::move(face);
    s.highestTrimmed = std::max(s.highestTrimmed, s.cur.de);
    return true;
}

bool Iges_ReadShell()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    int32_t n = 0;
    if (!BrepReadCount(&n, 1)) return false;
    std::vector<int32_t> faces;
    for (int32_t k = 0; k < n; k++) {
        int32_t face = 0, orientation = 0;
        if (!BrepReadInt(&face, 0) || face <= 0 || !BrepReadInt(&orientation, 1) || !BrepFlag(orientation))
            return false;
        faces.push_back(face);
    }
    if (!Iges_RecordEnds()) return false;
    s.shells[s.cur.de] = std::move(faces);
    return true;
}

bool Iges_ReadBrepSolid()
{
    IgesReaderState& s = *g_iges;
    if (!BrepSkipType()) return false;
    int32_t shell = 0, orientation = 0, voids = 0;
    if (!BrepReadInt(&shell, 0) || shell <= 0 || !BrepReadInt(&orientation, 1) || !BrepFlag(orientation) ||
        !BrepReadCount(&voids, 0))
        return false;
    std::vector<int32_t> shells = {shell};
    for (int32_t k = 0; k < voids; k++) {
        int32_t v = 0;
        if (!BrepReadInt(&v, 0) || v <= 0 || !BrepReadInt(&orientation, 1) || !BrepFlag(orientation)) return false;
        shells.push_back(v);
    }
    if (!Iges_RecordEnds()) return false;
    s.brepSolids[s.cur.de] = std::move(shells);
    return true;
}

namespace {
// Whether vertex index (from 1) of the vertex list of DE number list is in the file.
bool BrepVertexKnown(int32_t list, int32_t index)
{
    const auto v = g_iges->vertexLists.find(list);
    return v != g_iges->vertexLists.end() && index >= 1 && size_t(index) <= v->second.size();
}
}  // namespace

namespace {
// An edge's curve runs from its start vertex to its end vertex (either way round), within a
// ten-thousandth of its length or the file's resolution; an edge whose curve cannot be evaluated
// is left to the sheet's checks.
bool EdgeMeetsVertices(const IgesReaderState::Edge& edge)
{
    const IgesReaderState& s = *g_iges;
    double a[3], b[3], gap = 0.0, length = 0.0;
    if (!Iges_CurveEnds(edge.curve, a, b) || !Iges_LoopGap({edge.curve}, nullptr, &gap, &length)) return true;
    const BrepVec3& p = s.vertexLists.at(edge.startList)[size_t(edge.startIndex) - 1];
    const BrepVec3& q = s.vertexLists.at(edge.endList)[size_t(edge.endIndex) - 1];
    const auto dist = [](const double* u, const BrepVec3& v) {
        return std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
    };
    const double off = std::min(std::max(dist(a, p), dist(b, q)), std::max(dist(a, q), dist(b, p)));
    return !(off > std::max(1e-4 * length, s.resolution));
}

// A vertex of a face on an analytic surface lies on it, within a hundred-thousandth of the
// surface's size and the vertex's distance from its location, or the file's resolution.
bool VertexOnSurface(const IgesReaderState::Analytic& a, const BrepFrame& f, const BrepVec3& p)
{
    const BrepVec3 d = {p[0] - f.origin[0], p[1] - f.origin[1], p[2] - f.origin[2]};
    const double h = BrepDot(d, f.axis), far = std::sqrt(BrepDot(d, d));
    const double rho = std::sqrt(std::max(0.0, far * far - h * h));
    double off = 0.0;
    switch (a.type) {
    case 190: off = std::fabs(h); break;
    case 192: off = std::fabs(rho - a.radius); break;
    case 194: {
        const double t = std::tan(a.angle * M_PI / 180.0);
        off = std::fabs(rho - (a.radius + h * t)) / std::sqrt(1.0 + t * t);
        break;
    }
    case 196: off = std::fabs(far - a.radius); break;
    case 198: off = std::fabs(std::hypot(rho - a.radius, h) - a.minor); break;
    default: return true;
    }
    return !(off > std::max(g_iges->resolution, 1e-5 * (a.radius + a.minor + far)));
}
}  // namespace

namespace {
// Millimetres in the unit of a global section's units flag; 0 where the flag names no fixed one.
double BrepMillimetresPerUnit(int32_t flag)
{
    static const double MM[12] = {0, 25.4, 1.0, 0, 304.8, 1609344.0, 1000.0, 1e6, 0.0254, 0.001, 10.0, 2.54e-5};
    return flag >= 1 && flag <= 11 ? MM[flag] : 0.0;
}

// The factor the lengths of a cylinder's or cone's face (192, 194) along its side stand at in
// the file's parameters against model space: each loop piece that runs straight along the side
// in the parameters against the length of its edge's curve. 1 where no piece tells, or where the
// pieces do not agree.
double BrepSideLengthFactor(const IgesReaderState::Face& face)
{
    const IgesReaderState& s = *g_iges;
    double factor = 0.0;
    for (const int32_t loopDe : face.loops) {
        const auto loop = s.loops.find(loopDe);
        if (loop == s.loops.end()) return 1.0;
        for (const IgesReaderState::LoopUse& use : loop->second) {
            if (use.type != 0 || use.paramCurves.size() != 1) continue;
            const auto list = s.edgeLists.find(use.list);
            if (list == s.edgeLists.end() || use.index < 1 || size_t(use.index) > list->second.size()) return 1.0;
            double a[3], b[3];
            if (!BrepStraightEnds(use.paramCurves[0], a, b)) continue;
            const double along = std::fabs(b[1] - a[1]);
            if (std::fabs(b[0] - a[0]) > 1e-9 * std::max(1.0, std::fabs(a[0])) || !(along > 0.0)) continue;
            const double length = Iges_CurveLength({list->second[size_t(use.index) - 1].curve});
            if (!(length > 0.0)) return 1.0;
            const double f = along / length;
            if (factor == 0.0) factor = f;
            else if (std::fabs(f - factor) > 1e-6 * factor) return 1.0;
        }
    }
    return factor > 0.0 ? factor : 1.0;
}

// A parameter curve's lengths along v (its y) divided by the factor, once, and each of its points
// once (curves may share them); false for a curve of another kind than a line or a B-spline curve.
bool BrepScaleAlongSide(int32_t curveDe, double factor, std::set<int32_t>* done, std::set<int32_t>* scaledPoints)
{
    IgesReaderState& s = *g_iges;
    if (done->count(curveDe) != 0) return true;
    const auto large = s.largeSplines.find(curveDe);
    if (large != s.largeSplines.end()) {
        for (size_t k = 1; k < large->second.xyz.size(); k += 3) large->second.xyz[k] /= factor;
        done->insert(curveDe);
        return true;
    }
    // The B-spline as the file gives it, which the loops' checks and areas sample, with its
    // record.
    const auto read = s.fileSplines.find(curveDe);
    if (read != s.fileSplines.end())
        for (size_t k = 1; k < read->second.xyz.size(); k += 3) read->second.xyz[k] /= factor;
    const auto reg = s.curves.find(curveDe);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(reg->second.id, curve.get(), bspline.get())) return false;
    std::vector<int32_t> points;
    if (curve->kind == CURVE_LINE) points = {curve->point[0], curve->point[1]};
    else if (curve->kind == CURVE_BSPLINE) points.assign(bspline->point, bspline->point + bspline->count);
    else return false;
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (const int32_t id : points) {
        if (scaledPoints->count(id) != 0) continue;
        PointRecord p;
        int32_t key = id;
        if (id <= 0 || !Db_Read(key, &p)) return false;
        scaledPoints->insert(id);
        p.y /= factor;
        key = id;
        if (!Db_Write(key, &p)) return false;
    }
    done->insert(curveDe);
    return true;
}

// A face on a cylinder or cone whose parameter curves give its lengths along the side in
// millimetres where the file's unit is another (a writer that converts the model-space
// coordinates to the file's unit and leaves the surface's parameters in its own): the parameter
// curves are brought to the file's unit, so that they bound the face the edges bound.
void BrepSideLengthsInFileUnits(const IgesReaderState::Face& face, std::set<int32_t>* done, std::set<int32_t>* points)
{
    IgesReaderState& s = *g_iges;
    const auto a = s.analytic.find(face.surface);
    if (a == s.analytic.end() || (a->second.type != 192 && a->second.type != 194)) return;
    const double mm = BrepMillimetresPerUnit(s.unitsFlag);
    if (!(mm > 0.0) || mm == 1.0) return;
    const double factor = BrepSideLengthFactor(face);
    if (std::fabs(factor - mm) > 1e-6 * mm) return;
    std::vector<int32_t> curves;
    for (const int32_t loopDe : face.loops) {
        const auto loop = s.loops.find(loopDe);
        if (loop == s.loops.end()) return;
        for (const IgesReaderState::LoopUse& use : loop->second)
            for (const int32_t c : use.paramCurves) {
                const auto reg = s.curves.find(c);
                auto curve = std::make_unique<CurveRecord>();
                auto bspline = std::make_unique<BsplineRecord>();
                const bool scalable = s.largeSplines.count(c) != 0 ||
                                      (reg != s.curves.end() && reg->second.id != 0 &&
                                       Curve_ReadById(reg->second.id, curve.get(), bspline.get()) &&
                                       (curve->kind == CURVE_LINE || curve->kind == CURVE_BSPLINE));
                if (!scalable) return;
                curves.push_back(c);
            }
    }
    for (const int32_t c : curves) BrepScaleAlongSide(c, factor, done, points);
}
}  // namespace

void Iges_EnterBrepFaces()
{
    std::set<int32_t> scaledAlongSide, scaledPoints;
    IgesReaderState& s = *g_iges;
    std::set<int32_t> used;
    for (auto it = s.faces.begin(); it != s.faces.end();) {
        const int32_t de = it->first;
        const IgesReaderState::Face& face = it->second;
        used.insert(face.surface);
        BrepSideLengthsInFileUnits(face, &scaledAlongSide, &scaledPoints);
        IgesReaderState::Trimmed t{};
        t.surface = face.surface;
        bool ok = true, vertexMissing = false, vertexOff = false, offSurface = false;
        const auto an = s.analytic.find(face.surface);
        BrepFrame frame{};
        const bool onAnalytic = an != s.analytic.end() && BrepFrameOf(an->second, &frame);
        for (size_t k = 0; k < face.loops.size() && ok; k++) {
            const int32_t loopDe = face.loops[k];
            const auto loop = s.loops.find(loopDe);
            if (loop == s.loops.end() || loopDe > (INT32_MAX - 1) / 2) {
                ok = false;
                break;
            }
            // Keys of the loop's two curve lists apart from every DE number.
            const int32_t paramKey = -2 * loopDe, modelKey = -2 * loopDe - 1;
            std::vector<int32_t> params, models;
            bool everyParam = true;
            for (const IgesReaderState::LoopUse& use : loop->second) {
                everyParam = everyParam && !use.paramCurves.empty();
                params.insert(params.end(), use.paramCurves.begin(), use.paramCurves.end());
                if (use.type == 1) {  // a vertex (a pole) has a parameter curve only
                    if (!BrepVertexKnown(use.list, use.index)) ok = false, vertexMissing = true;
                    if (!ok) break;
                    continue;
                }
                const auto list = s.edgeLists.find(use.list);
                if (list == s.edgeLists.end() || use.index < 1 || size_t(use.index) > list->second.size()) {
                    ok = false;
                    break;
                }
                const IgesReaderState::Edge& edge = list->second[size_t(use.index) - 1];
                if (!BrepVertexKnown(edge.startList, edge.startIndex) || !BrepVertexKnown(edge.endList, edge.endIndex)) {
                    ok = false;
                    vertexMissing = true;
                    break;
                }
                if (!EdgeMeetsVertices(edge)) {
                    ok = false;
                    vertexOff = true;
                    break;
                }
                if (onAnalytic && (!VertexOnSurface(an->second, frame, s.vertexLists.at(edge.startList)[size_t(edge.startIndex) - 1]) ||
                                   !VertexOnSurface(an->second, frame, s.vertexLists.at(edge.endList)[size_t(edge.endIndex) - 1]))) {
                    ok = false;
                    offSurface = true;
                    break;
                }
                models.push_back(edge.curve);
            }
            if (!ok || models.empty()) {
                ok = false;
                break;
            }
            s.constructionCurves.insert(s.constructionCurves.end(), params.begin(), params.end());
            s.constructionCurves.insert(s.constructionCurves.end(), models.begin(), models.end());
            s.composites[modelKey] = models;
            if (everyParam) s.composites[paramKey] = params;
            // Parameter curves for the B-spline surfaces, the edges' curves for all others.
            const bool spline = s.analytic.count(face.surface) == 0;
            s.curvesOnSurface[loopDe] = {face.surface, everyParam ? paramKey : 0, modelKey,
                                         spline && everyParam ? 1 : 2};
            if (k == 0 && face.outerFirst) t.outer = loopDe;
            else t.inner.push_back(loopDe);
        }
        if (!ok) {
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          offSurface      ? "Face %ld: a vertex of it lies off its surface"
                          : vertexOff     ? "Face %ld: an edge of it does not run between its vertices"
                          : vertexMissing ? "Face %ld: a vertex it names is missing"
                                          : "Face %ld: a loop or edge it names is missing",
                          long(de));
            Msg_PrintText(MSGF_NEWLINE, 0, "Failed to Create Face %ld", long(de));
            s.surfacesLost++;
            it = s.faces.erase(it);
            continue;
        }
        s.trimmed[de] = std::move(t);
        s.trimmedPresent = true;
        ++it;
    }
    // An analytic surface no face bounds is endless: it is named as not read.
    for (const auto& [de, a] : s.analytic)
        if (used.count(de) == 0) s.skippedTypes[a.type]++;
}

bool Iges_WithinLoops(int32_t de, int32_t body)
{
    const IgesReaderState& s = *g_iges;
    auto bodyBox = KernelFirstEngineEntry<BrepBodyBoxFn>(SOLID_ORD_BODY_BOX);
    double made[6];
    const auto face = s.faces.find(de);
    if (face == s.faces.end() || bodyBox == nullptr || !bodyBox(body, made)) return false;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    const double g = Iges_GeometryScale();
    for (const int32_t loopDe : face->second.loops) {
        const auto models = s.composites.find(-2 * loopDe - 1);
        if (models == s.composites.end()) return false;
        for (const int32_t de : models->second) {
            for (int32_t k = 0; k <= 32; k++) {
                double p[3];
                if (!Iges_EvalRegisteredCurve(de, k / 32.0, p)) return false;
                for (int c = 0; c < 3; c++) lo[c] = std::min(lo[c], p[c] / g), hi[c] = std::max(hi[c], p[c] / g);
            }
        }
    }
    const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0});
    // Samples fall short of an arc's extreme by a little; the engine's box is a little generous.
    const double slack = 0.01 * size + 10.0 * s.resolution / g;
    for (int c = 0; c < 3; c++)
        if (made[c] < lo[c] - slack || made[c + 3] > hi[c] + slack) return false;
    return true;
}

bool Iges_MakeBoxFace(int32_t de, bool* made)
{
    IgesReaderState& s = *g_iges;
    *made = false;
    const IgesReaderState::Face& face = s.faces.at(de);
    const auto a = s.analytic.find(face.surface);
    if (a == s.analytic.end()) return false;  // a surface of the table (a B-spline surface)
    BrepFrame f;
    if (!BrepFrameOf(a->second, &f)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Underlying Surface %ld not available.", long(face.surface));
        return true;
    }
    double file[4];
    if (a->second.type != 190 && BrepBoundaryBox(face, file)) {
        int32_t surface = 0;
        double box[4];
        char title[64];
        std::snprintf(title, sizeof title, "IGES 510 - %ld", long(de));
        if (BrepMakeAnalytic(a->second, f, file, &surface, box)) {
            // The sheet's face stands on the surface: it is the body's from here on.
            if (Iges_SheetOverBox(surface, box, title)) {
                *made = true;
                return true;
            }
            Iges_DeleteEntity(surface);
        }
    }
    if (!BrepEnterTrimmingSurface(face.surface, a->second, f, face)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Underlying Surface %ld not available.", long(face.surface));
        return true;
    }
    return false;
}

namespace {
typedef bool (*BrepBooleanFn)(int32_t target, int32_t tool, int32_t op);
constexpr int32_t BREP_SUBTRACT = 2;

// The faces of one shell sewn into a closed solid: its solid ID, 0 when the faces were not all
// made or do not close. Every face a sheet of its own (a face split at its seam is one sheet of
// two faces, and sewing joins sheets); copies of the faces are sewn, and the sheets the faces
// made go once the copies close. The file's tolerance comes first; the file's parameter curves
// and model-space curves of one edge may stand apart by more (a face made of the parameter
// curves meets its neighbour, made of the model-space curve, a few millionths apart on a tee of
// two cylinders), so a shell that does not close is sewn again at ten and a hundred times it.
int32_t BrepSewShell(int32_t shell, bool* whole, bool* changed)
{
    IgesReaderState& s = *g_iges;
    *changed = false;
    auto stitch = KernelFirstEngineEntry<BrepStitchFn>(SOLID_ORD_STITCH_SURFACES);
    auto area = KernelFirstEngineEntry<BrepAreaFn>(SOLID_ORD_AREA_FACE);
    auto check = KernelFirstEngineEntry<BrepCheckFn>(SOLID_ORD_CHECK_BODY);
    const double g = Iges_GeometryScale();
    const double tolerance = std::max(1e-6, 10.0 * s.resolution) / g;
    const auto members = s.shells.find(shell);
    *whole = stitch != nullptr && members != s.shells.end();
    if (!*whole) return 0;
    std::vector<int32_t> sheets;
    for (const int32_t face : members->second) {
        const auto handles = s.faceHandles.find(face);
        if (handles == s.faceHandles.end() || handles->second.empty()) {
            *whole = false;
            return 0;
        }
        sheets.push_back(Kernel_SolidOfBody(0, s.faceBodies[face]));
    }
    // The faces as made, each at its file's area: the sewn solid must keep them so, and pass its
    // body check (sewing that loses or turns a face, as a seam of a closed B-spline face can,
    // makes another solid).
    double want = 0.0;
    for (const int32_t face : members->second) want += area != nullptr ? area(s.faceBodies[face], 1) : 0.0;
    for (const double widen : {1.0, 10.0, 100.0}) {
        // The solids before the copies, sorted to find the new ones without a search through all
        // of them for each.
        std::vector<int32_t> before = Kernel_SolidsOfEngine(0);
        std::sort(before.begin(), before.end());
        std::vector<int32_t> faces;
        bool copied = true;
        for (const int32_t face : members->second)
            for (const int32_t handle : s.faceHandles[face]) {
                int32_t copy = 0, copyFace = 0;
                copied = Kernel_FaceToSheet(handle, g, "IGES Face", &copy, &copyFace) && copyFace != 0 && copied;
                faces.push_back(copyFace);
            }
        uint8_t sewn = 0, closed = 0;
        int32_t regions = 0;
        if (copied)
            stitch(faces.data(), static_cast<int32_t>(faces.size()), &sewn, &closed, &regions, tolerance * widen);
        // What this attempt made: the copies when nothing was sewn, else the bodies sewn of them.
        std::vector<int32_t> made;
        for (const int32_t id : Kernel_SolidsOfEngine(0))
            if (!std::binary_search(before.begin(), before.end(), id)) made.push_back(id);
        if (!copied) {
            *whole = false;
            Kernel_DeleteSolids(made);
            return 0;
        }
        if (sewn && closed && regions == 1 && made.size() == 1) {
            SolidRecord record;
            const double got = area != nullptr && Kernel_ReadSolidRecord(made[0], &record)
                                   ? area(record.bodyHandle, 1) : want;
            const bool checked = check == nullptr || check(record.bodyHandle);
            if (std::fabs(got - want) <= BREP_SEWN_AREA * want && checked) {
                Kernel_DeleteSolids(sheets);
                return made[0];
            }
            *changed = true;
        }
        Kernel_DeleteSolids(made);
    }
    return 0;
}
}  // namespace

void Iges_CreateBrepSolids()
{
    IgesReaderState& s = *g_iges;
    auto subtract = KernelFirstEngineEntry<BrepBooleanFn>(SOLID_ORD_BOOLEAN);
    for (const auto& [de, shells] : s.brepSolids) {
        // The outer shell's solid less the solid of each void shell.
        bool whole = true, changed = false;
        int32_t solid = BrepSewShell(shells[0], &whole, &changed);
        for (size_t k = 1; k < shells.size() && solid != 0; k++) {
            bool complete = true, turned = false;
            const int32_t hollow = BrepSewShell(shells[k], &complete, &turned);
            whole = whole && complete;
            changed = changed || turned;
            SolidRecord outer, inner;
            if (hollow == 0 || subtract == nullptr || !Kernel_ReadSolidRecord(solid, &outer) ||
                !Kernel_ReadSolidRecord(hollow, &inner) || !subtract(outer.bodyHandle, inner.bodyHandle, BREP_SUBTRACT))
                solid = 0;
        }
        if (solid != 0) {
            s.counts.n[IGES_CNT_BREP_SOLIDS]++;
            Msg_PrintText(MSGF_NEWLINE, 0, "Created Solid %ld", long(de));
            continue;
        }
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      !whole    ? "Failed to Create Solid %ld: faces of it were not made"
                      : changed ? "Failed to Create Solid %ld: sewn, its faces are not the file's"
                                : "Failed to Create Solid %ld: its faces do not close",
                      long(de));
        s.surfacesLost++;
    }
}
