// The surface mesh driver: the loops of a solid face or boundary surface walked curve by curve,
// one node per mesh division, each recorded as a boundary point in the face's parameters (moved
// next to its predecessor across a closed face's seam) or in the plane of a planar boundary; then
// the mapped mesher when the outer loop's sides match, else the boundary mesher.
#include "mesh/mesh_surface_driver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "editing/merge/merge_coincident.h"
#include "editing/modify/mod_update_frame.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "entities/entity_hooks.h"
#include "geometry/topology.h"
#include "mesh/bmesh_driver.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_link.h"
#include "mesh/mesh_map_surface.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_pole_development.h"
#include "solids/binding/engine_table.h"
#include "solids/binding/solid_bodies.h"

namespace {

constexpr int32_t MSG_THREE_CORNER = 24500;
constexpr int32_t MSG_NO_UV = 24501;
constexpr int32_t MSG_SKIP_APPROACH = 24502;
constexpr int32_t PARAM_SET = 1;
constexpr double SURFACE_PI = 3.14159265358979323846;
constexpr double END_STEP = 1e-4;  // length fraction of the difference tangent of program curves
constexpr double POLE_TOL = 1e-10;  // a parameter this near the pole's is on it

bool ReadSurfaceCurve(int32_t id, CurveRecord* c, BsplineRecord* b) { return Curve_ReadById(id, c, b); }

double SurfaceDot(const double a[3], const double b[3]) { return Vec_Dot(a, b); }
void SurfaceCross(const double a[3], const double b[3], double out[3]) { Vec_Cross(a, b, &out[0], &out[1], &out[2]); }
bool SurfaceNormalise(double a[3])
{
    const double l = std::sqrt(SurfaceDot(a, a));
    if (l <= 1e-300) return false;
    for (int i = 0; i < 3; i++) a[i] /= l;
    return true;
}

// Unit tangent of a curve at its start or end, in the curve's own sense.
bool CurveEndTangent(int32_t curveId, bool atStart, double d[3])
{
    CurveRecord c;
    static BsplineRecord b;
    if (!ReadSurfaceCurve(curveId, &c, &b)) return false;
    if (c.kind == CURVE_SOLID_EDGE) {
        const SolidEngine* e = Kernel_Current();
        if (e != nullptr && e->evalCurveEndTangent != nullptr && e->evalCurveEndTangent(c.edgeHandle, atStart, d))
            return SurfaceNormalise(d);
    }
    double p[3], q[3];
    const double f0 = atStart ? 0.0 : 1.0 - END_STEP, f1 = atStart ? END_STEP : 1.0;
    if (!Curve_PointAtFraction(&c, &b, f0, p) || !Curve_PointAtFraction(&c, &b, f1, q)) return false;
    for (int i = 0; i < 3; i++) d[i] = q[i] - p[i];
    return SurfaceNormalise(d);
}

// Travel direction of a loop entry at the start or end of its walk.
bool TravelDirection(int32_t entry, bool atWalkEnd, double d[3])
{
    const bool reversed = entry < 0;
    if (!CurveEndTangent(std::abs(entry), atWalkEnd == reversed, d)) return false;
    if (reversed)
        for (int i = 0; i < 3; i++) d[i] = -d[i];
    return true;
}

// The point where the walk of a loop entry starts (0 when the curve has no end points).
int32_t WalkStartPoint(int32_t entry)
{
    CurveRecord c;
    static BsplineRecord b;
    if (!ReadSurfaceCurve(std::abs(entry), &c, &b)) return 0;
    return Curve_EndPointsOfRecord(&c, &b, entry > 0);
}

void RotateLeft(int32_t* list, int32_t n)
{
    const int32_t first = list[0];
    for (int32_t k = 0; k + 1 < n; k++) list[k] = list[k + 1];
    list[n - 1] = first;
}

bool WritePoint(int32_t loop, int32_t key, const BoundaryPointRecord& p)
{
    BoundaryPointRecord r = p;
    return Db_Write(key, &r, loop);
}
void WriteParam(int32_t node, double u, double v)
{
    PointListRecord r{};
    r.x = u;
    r.y = v;
    int32_t key = node;
    Db_Write(key, &r, PARAM_SET);
}

// The stretch of the options cleared: no pole is drawn in for the next free mesh.
void ClearPoleStretch(BoundaryMeshOptions* o)
{
    o->stretch[0] = o->stretch[1] = o->stretch[2] = 0;
    o->stretchSwap = o->stretchFlag = o->stretchOn = 0;
    o->poleDevelopment = nullptr;
}

struct DriverRun {
    int32_t surfaceId = 0;
    const SurfaceRecord* surface = nullptr;
    const SolidEngine* engine = nullptr;
    BoundaryRecord* image = nullptr;
    int32_t boundaryNodes = 0;
};

double PointGap(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Whether the face's points at pole parameter c and the other parameter o0 and o1 are one point
// (within tolerance of its distance from the origin, plus one): the surface closes to a pole at c.
bool PointsAcrossMeet(const SolidEngine* e, int32_t face, bool poleInU, double c, double o0, double o1,
                      double tolerance)
{
    double a[3], b[3];
    return e->uvToXYZ(face, poleInU ? c : o0, poleInU ? o0 : c, a) &&
           e->uvToXYZ(face, poleInU ? c : o1, poleInU ? o1 : c, b) &&
           PointGap(a, b) <= tolerance * (1 + std::sqrt(SurfaceDot(a, a)));
}

// The parameters of a point at the face's pole, which has no other parameter and which an engine
// may not convert: the pole's value, and the other parameter of the loop's previous point (0 at
// its first). False when the face has no pole or the point does not lie on it.
bool PoleParams(const DriverRun& r, const double p[3], int32_t loop, int32_t points, double* u, double* v)
{
    const SolidEngine* e = r.engine;
    double pole = 0;
    uint8_t poleInU = 0;
    if (e->faceHasPole == nullptr || e->uvToXYZ == nullptr || !e->faceHasPole(r.surface->faceHandle, &pole, &poleInU))
        return false;
    BoundaryPointRecord previous{};
    const double other = points > 0 && Db_Read(points, &previous, loop) ? (poleInU ? previous.y : previous.x) : 0;
    double q[3];
    if (!e->uvToXYZ(r.surface->faceHandle, poleInU ? pole : other, poleInU ? other : pole, q)) return false;
    if (PointGap(q, p) > 1e-8 * (1 + std::sqrt(SurfaceDot(p, p)))) return false;
    *u = poleInU ? pole : other;
    *v = poleInU ? other : pole;
    return true;
}

// The parameters from (u, v) at which the face's surface comes nearest to p, by Gauss-Newton
// steps on differences of the face's points, halved while they do not come nearer; the gap
// left. HUGE_VAL when the face gives no points there.
double NearestParamsFrom(const DriverRun& r, const double p[3], double* u, double* v)
{
    const SolidEngine* e = r.engine;
    const int32_t face = r.surface->faceHandle;
    double at[3];
    if (!e->uvToXYZ(face, *u, *v, at)) return HUGE_VAL;
    double gap = PointGap(at, p);
    for (int32_t step = 0; step < 50 && gap > 0; step++) {
        const double hu = 1e-7 * (1 + std::fabs(*u)), hv = 1e-7 * (1 + std::fabs(*v));
        double su[3], sv[3], du[3], dv[3];
        if (!e->uvToXYZ(face, *u + hu, *v, su) || !e->uvToXYZ(face, *u, *v + hv, sv)) break;
        for (int k = 0; k < 3; k++) du[k] = (su[k] - at[k]) / hu, dv[k] = (sv[k] - at[k]) / hv;
        const double off[3] = {p[0] - at[0], p[1] - at[1], p[2] - at[2]};
        const double a = SurfaceDot(du, du), b = SurfaceDot(du, dv), c = SurfaceDot(dv, dv);
        const double fu = SurfaceDot(du, off), fv = SurfaceDot(dv, off), det = a * c - b * b;
        if (!(det > 1e-12 * a * c)) break;
        double stepU = (c * fu - b * fv) / det, stepV = (a * fv - b * fu) / det, q[3] = {0, 0, 0};
        int32_t half = 0;
        while (half < 30 && !(e->uvToXYZ(face, *u + stepU, *v + stepV, q) && PointGap(q, p) < gap)) {
            stepU /= 2;
            stepV /= 2;
            half++;
        }
        if (half == 30) break;
        *u += stepU;
        *v += stepV;
        for (int k = 0; k < 3; k++) at[k] = q[k];
        gap = PointGap(at, p);
    }
    return gap;
}

// The engine's parameters of a boundary point checked against the point: where the face's
// point at them lies off it by a good part of the step from the loop's previous point (the
// engine's nearest-point search can miss an edge of a small curve and answer a corner of the
// face), the parameters the face comes nearest at from the previous point's are taken when
// they lie on the point. A point the kit placed within its tolerance of the face, or given the
// parameters of a pole, is a small part of the step off and keeps the engine's.
void CheckBoundaryParams(const DriverRun& r, const double p[3], int32_t loop, int32_t points, double* u, double* v)
{
    const SolidEngine* e = r.engine;
    double at[3], before[3];
    BoundaryPointRecord previous{};
    if (e->uvToXYZ == nullptr || points <= 0 || !Db_Read(points, &previous, loop) ||
        !Mod_NodePosition(previous.nodeId, before) || !e->uvToXYZ(r.surface->faceHandle, *u, *v, at) ||
        !(PointGap(at, p) > 1e-2 * PointGap(before, p)))
        return;
    double nu = previous.x, nv = previous.y;
    if (NearestParamsFrom(r, p, &nu, &nv) <= 1e-7 * (1 + std::sqrt(SurfaceDot(p, p)))) *u = nu, *v = nv;
}

// A boundary node's place in the loop's two-dimensional space; seam set when it was moved next
// to its predecessor across the seam of a closed face.
bool RecordBoundaryNode(DriverRun& r, int32_t node, const double p[3], int32_t loop, int32_t* points, bool* seam)
{
    *seam = false;
    double u = 0, v = 0;
    if (r.image->mappingKind == BND_MAP_SURFACE) {
        if (r.engine == nullptr || r.engine->xyzToUV == nullptr ||
            (!r.engine->xyzToUV(r.surface->faceHandle, p, &u, &v) && !PoleParams(r, p, loop, *points, &u, &v))) {
            Msg_Print(MSGF_ERROR, MSG_NO_UV);
            return false;
        }
        CheckBoundaryParams(r, p, loop, *points, &u, &v);
        BoundaryPointRecord previous;
        if (*points > 0 && r.engine->adjustClosedParam != nullptr && Db_Read(*points, &previous, loop)) {
            int32_t changed = 0;
            r.engine->adjustClosedParam(r.surface->faceHandle, previous.x, previous.y, &u, &v, &changed);
            *seam = changed != 0;
        }
    } else {
        u = SurfaceDot(p, r.image->planeX);
        v = SurfaceDot(p, r.image->planeY);
    }
    ++*points;
    BoundaryPointRecord b{};
    b.x = u;
    b.y = v;
    b.nodeId = node;
    b.boundary = 1;
    if (!WritePoint(loop, *points, b)) return false;
    WriteParam(node, u, v);
    return IdList_Add(DBT_ID_BITS, r.boundaryNodes, node);
}

// After a loop of a closed face: its first points are moved next to the loop's last point, so
// that the loop does not jump across the seam where it closes.
void CloseLoopParams(DriverRun& r, int32_t loop, int32_t last)
{
    if (r.engine == nullptr || r.engine->adjustClosedParam == nullptr || last < 2) return;
    BoundaryPointRecord previous;
    if (!Db_Read(last, &previous, loop)) return;
    for (int32_t k = 1; k < last; k++) {
        BoundaryPointRecord p;
        if (!Db_Read(k, &p, loop)) return;
        int32_t changed = 0;
        r.engine->adjustClosedParam(r.surface->faceHandle, previous.x, previous.y, &p.x, &p.y, &changed);
        if (!changed) return;
        WritePoint(loop, k, p);
        WriteParam(p.nodeId, p.x, p.y);
        previous = p;
    }
}

// Whether the face's trimmed region holds the point at (u, v): the engine's nearest point of the
// face to it is the point itself within tolerance (a point off the face has its nearest point on
// a boundary edge).
bool FaceHoldsParams(const DriverRun& r, double u, double v, double tolerance)
{
    const SolidEngine* e = r.engine;
    const int32_t face = r.surface->faceHandle;
    double p[3], q[3];
    return e->uvToXYZ(face, u, v, p) && e->projectOntoSurfaces(1, &face, p, q) && PointGap(p, q) <= tolerance;
}

// A loop of a face closed in its other parameter, through its poles: at a pole the other
// parameter jumps from the point before to the point after, and the walk, which moves each point
// next to its predecessor, takes the jump the short way round, and moves a point by one period at
// most. Where the face lies the long way round a pole (a hole whose wall runs through the pole,
// across the seam or along it), the loop's points from the pole to its next pole move by one
// period, so that the loop runs along the face's side of the pole and its two walks of the seam
// lie a period apart; a point off the poles more than half a period from its predecessor, and the
// loop after it, follow the predecessor. Next to the pole the engine judges the face's side: the
// sweep between the angles at which the loop's curves reach the pole, half a step from it, must
// lie on the face, and the other way round must not where it is moved. A moved pole takes the
// mean of its new neighbours.
void TurnLoopPolesThroughFace(const DriverRun& r, int32_t loop, int32_t count)
{
    const SolidEngine* e = r.engine;
    const int32_t face = r.surface->faceHandle;
    double pole = 0, period[2] = {0, 0};
    uint8_t poleInU = 0, closed[2] = {0, 0};
    if (count < 4 || e == nullptr || e->faceHasPole == nullptr || e->faceIsClosed == nullptr || e->uvToXYZ == nullptr ||
        e->projectOntoSurfaces == nullptr || !e->faceHasPole(face, &pole, &poleInU) ||
        !e->faceIsClosed(face, &closed[0], &closed[1], &period[0], &period[1]) || !closed[poleInU ? 1 : 0])
        return;
    const double turn = std::fabs(period[poleInU ? 1 : 0]);
    if (!(turn > 0)) return;
    const size_t n = static_cast<size_t>(count);
    std::vector<BoundaryPointRecord> p(n);
    for (size_t k = 0; k < n; k++)
        if (!Db_Read(static_cast<int32_t>(k) + 1, &p[k], loop)) return;
    auto across = [&](const BoundaryPointRecord& q) { return poleInU ? q.x : q.y; };
    auto other = [&](BoundaryPointRecord& q) -> double& { return poleInU ? q.y : q.x; };
    auto at = [&](double c, double o, double xyz[3]) {
        return e->uvToXYZ(face, poleInU ? c : o, poleInU ? o : c, xyz);
    };
    // A pole of the loop: a point the other parameter does not move (either end of a sphere's).
    std::vector<size_t> poles;
    for (size_t k = 0; k < n; k++)
        if (PointsAcrossMeet(e, face, poleInU != 0, across(p[k]), 0, turn / 3, 1e-9)) poles.push_back(k);
    if (poles.size() < 2) return;
    std::vector<bool> moved(n, false);
    bool any = false;
    // A step between two points off the poles longer than half a period: the walk moved a point
    // by one period where its predecessor lay more than one from the parameter box. That point
    // and the loop's rest after it follow their predecessor by whole periods.
    std::vector<bool> onPole(n, false);
    for (size_t k : poles) onPole[k] = true;
    for (size_t k = 1; k < n; k++) {
        if (onPole[k] || onPole[k - 1]) continue;
        const double periods = std::round((other(p[k - 1]) - other(p[k])) / turn);
        if (periods == 0 || std::fabs(other(p[k]) - other(p[k - 1])) <= turn / 2 + 1e-9 * turn) continue;
        for (size_t j = k; j < n; j++) {
            other(p[j]) += periods * turn;
            moved[j] = any = true;
        }
    }
    // The other parameter at which the loop's curve through point k reaches the pole: straight on
    // from the point beyond it in (c, o), by at most a quarter period; the point's own where the
    // point beyond is a pole too or no farther from the pole.
    auto reaches = [&](size_t k, size_t beyond, double c) {
        const double dk = std::fabs(across(p[k]) - c), db = std::fabs(across(p[beyond]) - c);
        if (onPole[beyond] || !(db > 1.01 * dk)) return other(p[k]);
        const double lean = (other(p[k]) - other(p[beyond])) * dk / (db - dk);
        return other(p[k]) + std::fmax(-turn / 4, std::fmin(turn / 4, lean));
    };
    for (size_t i = 0; i < poles.size(); i++) {
        const size_t k = poles[i], next = poles[(i + 1) % poles.size()];
        const size_t before = (k + n - 1) % n, after = (k + 1) % n;
        if (next == k || onPole[before] || onPole[after]) continue;
        BoundaryPointRecord &a = p[before], &b = p[after];
        const double c = across(p[k]), from = reaches(before, (k + n - 2) % n, c);
        const double sweep = reaches(after, (k + 2) % n, c) - from;
        if (!(std::fabs(sweep) > 1e-9 * turn)) continue;
        const double reach = std::fmin(std::fabs(across(a) - c), std::fabs(across(b) - c));
        const double near = c + 0.5 * std::copysign(reach, across(a) - c);
        double centre[3], side[3];
        if (!(reach > 0) || !at(c, other(a), centre) || !at(near, other(a), side)) continue;
        const double tolerance = 1e-4 * PointGap(centre, side);
        // A sweep is the face's when the face holds it half way to the loop's points, from a
        // fifth to four fifths of the way round.
        auto onFace = [&](double angle) {
            for (int32_t f = 2; f <= 8; f++)
                if (!FaceHoldsParams(r, poleInU ? near : from + angle * f / 10, poleInU ? from + angle * f / 10 : near,
                                     tolerance))
                    return false;
            return true;
        };
        const double otherWay = sweep - std::copysign(turn, sweep);
        if (onFace(sweep) || !onFace(otherWay)) continue;
        for (size_t j = after; j != next; j = (j + 1) % n) {
            other(p[j]) += otherWay - sweep;
            moved[j] = true;
        }
        other(p[k]) = (other(a) + other(b)) / 2;
        moved[k] = any = true;
    }
    if (!any) return;
    for (size_t k = 0; k < n; k++)
        if (moved[k]) {
            WritePoint(loop, static_cast<int32_t>(k) + 1, p[k]);
            WriteParam(p[k].nodeId, p[k].x, p[k].y);
        }
}

// Holes of a closed face whose parameters lie beyond the outer loop's range move by one period.
void ShiftInnerLoops(DriverRun& r, int32_t loops, const std::vector<int32_t>& pointCounts)
{
    uint8_t closed[2] = {0, 0};
    double period[2] = {0, 0};
    if (r.engine == nullptr || r.engine->faceIsClosed == nullptr ||
        !r.engine->faceIsClosed(r.surface->faceHandle, &closed[0], &closed[1], &period[0], &period[1]))
        return;
    auto range = [&](int32_t loop, int axis, double* lo, double* hi) {
        *lo = 9.99e30;
        *hi = -9.99e30;
        for (int32_t k = 1; k <= pointCounts[static_cast<size_t>(loop)]; k++) {
            BoundaryPointRecord p;
            if (!Db_Read(k, &p, loop)) continue;
            const double x = axis == 0 ? p.x : p.y;
            *lo = std::fmin(*lo, x);
            *hi = std::fmax(*hi, x);
        }
    };
    for (int axis = 0; axis < 2; axis++) {
        if (!closed[axis]) continue;
        double outerLo, outerHi;
        range(1, axis, &outerLo, &outerHi);
        for (int32_t loop = 2; loop <= loops; loop++) {
            double lo, hi;
            range(loop, axis, &lo, &hi);
            const double shift = lo < outerLo ? std::fabs(period[axis]) : hi > outerHi ? -std::fabs(period[axis]) : 0;
            if (shift == 0) continue;
            for (int32_t k = 1; k <= pointCounts[static_cast<size_t>(loop)]; k++) {
                BoundaryPointRecord p;
                if (!Db_Read(k, &p, loop)) continue;
                (axis == 0 ? p.x : p.y) += shift;
                WritePoint(loop, k, p);
                WriteParam(p.nodeId, p.x, p.y);
            }
        }
    }
}

// A loop's signed area in its two-dimensional space (positive when it turns counter-clockwise).
double LoopParamArea(int32_t loop, int32_t count)
{
    double area = 0;
    BoundaryPointRecord first{}, a{}, b{};
    for (int32_t k = 1; k <= count; k++) {
        if (!Db_Read(k, &b, loop)) return 0;
        if (k == 1) first = b;
        else area += a.x * b.y - b.x * a.y;
        a = b;
    }
    return count >= 3 ? (area + a.x * first.y - first.x * a.y) / 2 : 0;
}

// The outer loop of a face closed in its other parameter that runs from one pole to the other and
// back along the seam (a whole sphere's face with holes off both poles): the walk, which keeps
// each point next to its predecessor, puts both walks of the seam at one value, and the loop
// encloses nothing. Its way back moves by one period, to the side that makes the loop turn
// against its holes, which the face's loops always do. True when it moved.
bool OpenSeamSlit(const DriverRun& r, int32_t loops, const std::vector<int32_t>& pointCounts)
{
    const SolidEngine* e = r.engine;
    const int32_t face = r.surface->faceHandle;
    double pole = 0, period[2] = {0, 0};
    uint8_t poleInU = 0, closed[2] = {0, 0};
    const int32_t count = pointCounts[1];
    if (loops < 2 || count < 4 || e == nullptr || e->faceHasPole == nullptr || e->faceIsClosed == nullptr ||
        e->uvToXYZ == nullptr || !e->faceHasPole(face, &pole, &poleInU) ||
        !e->faceIsClosed(face, &closed[0], &closed[1], &period[0], &period[1]) || !closed[poleInU ? 1 : 0])
        return false;
    const double turn = std::fabs(period[poleInU ? 1 : 0]);
    const size_t n = static_cast<size_t>(count);
    std::vector<BoundaryPointRecord> p(n);
    for (size_t k = 0; k < n; k++)
        if (!Db_Read(static_cast<int32_t>(k) + 1, &p[k], 1)) return false;
    auto across = [&](const BoundaryPointRecord& q) { return poleInU ? q.x : q.y; };
    auto other = [&](BoundaryPointRecord& q) -> double& { return poleInU ? q.y : q.x; };
    // The loop's poles (points the other parameter does not move) and whether every other point
    // lies at one value of the other parameter.
    std::vector<size_t> poles;
    double seam = 0;
    bool seamSet = false;
    for (size_t k = 0; k < n; k++) {
        if (PointsAcrossMeet(e, face, poleInU != 0, across(p[k]), 0, turn / 3, 1e-9)) {
            poles.push_back(k);
            continue;
        }
        if (!seamSet) seam = other(p[k]), seamSet = true;
        if (std::fabs(other(p[k]) - seam) > 1e-9 * turn) return false;
    }
    if (!(turn > 0) || !seamSet || poles.size() != 2 || poles[1] - poles[0] < 2 || poles[0] + n - poles[1] < 2)
        return false;
    const double holes = LoopParamArea(2, pointCounts[2]);
    if (holes == 0) return false;
    // Walked from pole c0 to pole c1 and back a shift s away, the loop's area is s (c0 - c1) with the
    // pole parameter v, s (c1 - c0) with u; its sign is to be the holes' opposite.
    const double walk = across(p[poles[1]]) - across(p[poles[0]]);
    const double shift = (holes > 0) == ((walk > 0) == (poleInU == 0)) ? turn : -turn;
    for (size_t k = poles[1] + 1; k != poles[0]; k = (k + 1) % n) {
        other(p[k]) += shift;
        WritePoint(1, static_cast<int32_t>(k) + 1, p[k]);
        WriteParam(p[k].nodeId, p[k].x, p[k].y);
    }
    return true;
}

// The frame of the projection plane at the first boundary node.
void SetProjectionFrame(const double at[3], const double normalIn[3], BoundaryRecord* image)
{
    double n[3] = {normalIn[0], normalIn[1], normalIn[2]};
    SurfaceNormalise(n);
    double x[3] = {1, 0, 0};
    if (std::fabs(SurfaceDot(n, x)) > 0.9) {
        x[0] = 0;
        x[1] = 1;
    }
    double y[3];
    SurfaceCross(n, x, y);
    SurfaceNormalise(y);
    SurfaceCross(y, n, x);
    SurfaceNormalise(x);
    for (int i = 0; i < 3; i++) {
        image->planeX[i] = x[i];
        image->planeY[i] = y[i];
        image->planeNormal[i] = n[i];
    }
    image->planeOffset = SurfaceDot(at, n);
}

bool PlanarElementType()
{
    const ModelHeader* h = Db_Header();
    int32_t type = 32;
    PropertyRecord prop;
    int32_t key = h ? h->activeId[DBT_PROPERTY] : 0;
    if (key != 0 && Db_Read(key, &prop)) type = prop.propType & 0xff;
    return (type >= 11 && type <= 24) || type == 32;
}

// The averaged normal of a curved face over a ten by ten grid of its normalised parameters.
bool AverageNormal(int32_t surfaceId, const SurfaceRecord* s, double n[3])
{
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, s, &d, false, false, false)) return false;
    n[0] = n[1] = n[2] = 0;
    for (int a = 0; a < 10; a++)
        for (int b = 0; b < 10; b++) {
            double m[3];
            Surf_NormalOnDefinition(d, 0.05 + 0.1 * a, 0.05 + 0.1 * b, m);
            for (int i = 0; i < 3; i++) n[i] += m[i];
        }
    Surf_FreeDefinition(&d);
    return SurfaceNormalise(n);
}

// The plane of a boundary surface from its definition's axes.
bool BoundaryNormal(int32_t surfaceId, const SurfaceRecord* s, double n[3])
{
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, s, &d, false, false, false)) return false;
    SurfaceCross(d->xAxis, d->yAxis, n);
    Surf_FreeDefinition(&d);
    return SurfaceNormalise(n);
}

// A face whose boundary points are stretched in its parameters (the length in space per unit of
// v against per unit of u, or failing that the mean parameter steps) beyond the limit
// 1 + |A - 1| / 2 is given that ratio as its parameter scale; true when it was.
bool Mesh_ReparamFaceForAspect(DriverRun& r, int32_t loops, double aspect, const std::vector<int32_t>& pointCounts)
{
    if (r.engine == nullptr || r.engine->faceSetReparam == nullptr) return false;
    const double limit = 1 + std::fabs(aspect - 1) / 2;
    double pole = 0;
    uint8_t poleInU = 0;
    const bool hasPole =
        r.engine->faceHasPole != nullptr && r.engine->faceHasPole(r.surface->faceHandle, &pole, &poleInU);
    double uStep = 0, vStep = 0, uDensity = 0, vDensity = 0;
    int32_t uSteps = 0, vSteps = 0, uDensities = 0, vDensities = 0;
    for (int32_t loop = 1; loop <= loops; loop++) {
        const int32_t n = pointCounts[static_cast<size_t>(loop)];
        std::vector<BoundaryPointRecord> p(static_cast<size_t>(n));
        double lo[2] = {9.99e30, 9.99e30}, hi[2] = {-9.99e30, -9.99e30};
        for (int32_t k = 0; k < n; k++) {
            if (!Db_Read(k + 1, &p[static_cast<size_t>(k)], loop)) return false;
            const double uv[2] = {p[static_cast<size_t>(k)].x, p[static_cast<size_t>(k)].y};
            for (int a = 0; a < 2; a++) {
                lo[a] = std::fmin(lo[a], uv[a]);
                hi[a] = std::fmax(hi[a], uv[a]);
            }
        }
        if (n == 0 || hi[0] - lo[0] < 1e-15 || hi[1] - lo[1] < 1e-15) return false;
        auto onPole = [&](const BoundaryPointRecord& q) {
            return hasPole && std::fabs((poleInU ? q.x : q.y) - pole) <= POLE_TOL;
        };
        for (int32_t k = 0; k < n; k++) {
            BoundaryPointRecord a = p[static_cast<size_t>((k + n - 1) % n)], b = p[static_cast<size_t>(k)];
            // A point on a pole takes the other parameter of its neighbour.
            if (onPole(a)) (poleInU ? a.y : a.x) = poleInU ? b.y : b.x;
            if (onPole(b)) (poleInU ? b.y : b.x) = poleInU ? a.y : a.x;
            const double du = std::fabs(b.x - a.x), dv = std::fabs(b.y - a.y);
            const double ru = du / (hi[0] - lo[0]), rv = dv / (hi[1] - lo[1]);
            double pa[3], pb[3];
            const bool both = Mod_NodePosition(a.nodeId, pa) && Mod_NodePosition(b.nodeId, pb);
            const double length = both
                                      ? std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) +
                                                  (pb[1] - pa[1]) * (pb[1] - pa[1]) + (pb[2] - pa[2]) * (pb[2] - pa[2]))
                                      : 0;
            if (ru > rv) {
                uStep += du;
                uSteps++;
                if (ru > 10 * rv && du > 0 && both) {
                    uDensity += length / du;
                    uDensities++;
                }
            } else {
                vStep += dv;
                vSteps++;
                if (rv > 10 * ru && dv > 0 && both) {
                    vDensity += length / dv;
                    vDensities++;
                }
            }
        }
    }
    double t = 0;
    if (uDensities > 1 && vDensities > 1 && uDensity / uDensities > 1e-15 && vDensity / vDensities > 1e-15)
        t = (vDensity / vDensities) / (uDensity / uDensities);
    else if (uSteps > 1 && vSteps > 1 && uStep / uSteps > 1e-15 && vStep / vSteps > 1e-15)
        t = (uStep / uSteps) / (vStep / vSteps);
    else return false;
    if (t <= limit && t >= 1 / limit) return false;
    return r.engine->faceSetReparam(r.surface->faceHandle, t);
}

}  // namespace

bool Mesh_DropSuppressedLoops(int32_t* loops, int32_t* count, int32_t* list)
{
    bool outerKept = true;
    int32_t out = 0, start = 0, loop = 0;
    for (int32_t k = 0; k < *count; k++) {
        if (list[k] != 0) continue;
        bool keep = false;
        for (int32_t j = start; j < k && !keep; j++) {
            CurveRecord c;
            static BsplineRecord b;
            keep = ReadSurfaceCurve(std::abs(list[j]), &c, &b) && c.fileFlag == 0;
        }
        if (keep) {
            for (int32_t j = start; j <= k; j++) list[out++] = list[j];
        } else {
            --*loops;
            if (loop == 0) outerKept = false;
        }
        start = k + 1;
        loop++;
    }
    *count = out;
    return outerKept;
}

bool Mesh_AssignLoopSides(int32_t surfaceId, const SurfaceRecord* s, int32_t count, double cornerDegrees, int32_t* list,
                          int32_t** sides, double* largestCosine)
{
    const int32_t n = count - 1;  // curve entries before the closing 0
    *sides = nullptr;
    if (n < 1) return false;
    bool byPoints = s->meshApproach >= 3 && s->meshApproach <= 5;
    std::vector<int32_t> corners;
    if (byPoints) {
        int32_t flag = 0, np = 0;
        int32_t* points = nullptr;
        const bool listed = Surf_GetPoints(surfaceId, false, &flag, &np, &points);
        for (int32_t c = 0; c < 4; c++) {
            if (s->meshCorner[c] == 0) continue;
            bool found = false;
            for (int32_t k = 0; listed && k < np && !found; k++) found = points[k] == s->meshCorner[c];
            if (!found) byPoints = false;
            corners.push_back(s->meshCorner[c]);
        }
        if (listed) Surf_FreePoints(flag, points);
        if (byPoints && corners.empty()) {
            // No corner points chosen: the corners are where the loop turns, as for the others.
            byPoints = false;
        } else if (!byPoints) {
            char word[21];
            Entities_TypeName(DBT_SURFACE, word);
            Msg_Print(MSGF_ERROR, MSG_SKIP_APPROACH, word, static_cast<long>(surfaceId));
        }
    }
    const double cosine = std::cos(cornerDegrees * SURFACE_PI / 180.0);
    double largest = 0;
    auto isPointCorner = [&](int32_t entry) {
        const int32_t p = WalkStartPoint(entry);
        for (int32_t c : corners)
            if (c == p) return true;
        return false;
    };
    // The turn between entry k - 1 (cyclic) and entry k.
    auto turn = [&](int32_t k, double* dot) {
        double a[3], b[3];
        const int32_t before = list[(k + n - 1) % n];
        if (!TravelDirection(before, true, a) || !TravelDirection(list[k], false, b)) {
            *dot = -1;
            return true;
        }
        *dot = SurfaceDot(a, b);
        return *dot <= cosine;
    };
    double dot = 0;
    for (int32_t guard = 0; guard < n; guard++) {
        const bool corner =
            byPoints ? (s->meshApproach == 3 ? isPointCorner(list[0]) : WalkStartPoint(list[0]) == s->meshCorner[0])
                     : turn(0, &dot);
        if (corner) break;
        RotateLeft(list, n);
    }
    int32_t* table = new int32_t[static_cast<size_t>(count)];
    table[0] = 0;
    for (int32_t k = 1; k < n; k++) {
        bool corner = false;
        if (byPoints) {
            corner = isPointCorner(list[k]);
        } else {
            corner = turn(k, &dot);
            if (corner && std::fabs(dot) > largest) largest = std::fabs(dot);
        }
        table[k] = table[k - 1] + (corner ? 1 : 0);
    }
    table[n] = -1;
    *sides = table;
    if (largestCosine) *largestCosine = largest;
    return true;
}

namespace {

// The working state of one surface being meshed.
struct SurfaceMeshing {
    DriverRun r;
    HWND parent = 0;
    BoundaryMeshOptions* o = nullptr;
    int32_t newNodes = 0;
    bool face = false;
    int32_t approach = 0;
    // The normal of the projection plane, whose frame is set at the first boundary node.
    double normal[3] = {0, 0, 0};
    bool normalWaiting = false;
    std::vector<int32_t> list, pointCounts, walkNodes;
    int32_t* sides = nullptr;
    int32_t loops = 0;
    double total = 0;
    bool closedFace = false;
    uint8_t savedProject = 0;
    int32_t savedSurface = 0, savedSmooth = 0;
    bool projected = false, reparam = false;
    PoleDevelopment development;  // of a face with a pole, for the free mesh
};

// One walk of the boundary: where it has got to and what it found.
struct BoundaryWalk {
    int32_t retry = 0;
    size_t walked = 0;
    bool mappable = false, seam = false;
    int32_t sideCount[4] = {0, 0, 0, 0};
    int32_t loop = 1, points = 0;
};

void StartSurfaceMeshing(SurfaceMeshing& m, HWND parent, int32_t surfaceId, const SurfaceRecord* s,
                         BoundaryMeshOptions* o, int32_t newNodes)
{
    m.r.surfaceId = surfaceId;
    m.r.surface = s;
    m.parent = parent;
    m.o = o;
    m.newNodes = newNodes;
    m.face = s->kind == SURF_SOLID_FACE;
    m.r.image = new BoundaryRecord{};
    m.r.image->mappingSurface = surfaceId;
    m.approach = s->meshApproach;
    m.savedProject = o->projectToSurface;
    m.savedSurface = o->projectionSurface;
    m.savedSmooth = o->smoothIterations;
}

// Frees what the run made and puts back the options it changed; the failure message when the
// surface was not meshed.
bool FinishSurface(SurfaceMeshing& m, bool result)
{
    delete[] m.sides;
    m.sides = nullptr;
    // The parameter scale lives only while the face is meshed.
    if (m.reparam && m.r.engine != nullptr && m.r.engine->faceDeleteReparam != nullptr)
        m.r.engine->faceDeleteReparam(m.r.surface->faceHandle);
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    if (m.r.boundaryNodes != 0) Db_DeleteSet(DBT_ID_BITS, m.r.boundaryNodes);
    Db_DeleteSet(DBT_POINT_LIST, PARAM_SET);
    if (m.projected) {
        m.o->projectToSurface = m.savedProject;
        m.o->projectionSurface = m.savedSurface;
        m.o->smoothIterations = m.savedSmooth;
    }
    ClearPoleStretch(m.o);
    delete m.r.image;
    m.r.image = nullptr;
    if (!result) Msg_Print(MSGF_ERROR, MSG_SURFACE_MESH_FAILED, static_cast<long>(m.r.surfaceId));
    return result;
}

bool SelectFaceEngine(SurfaceMeshing& m)
{
    Kernel_Select(m.r.surface->engineIndex);
    m.r.engine = Kernel_Current();
    return m.r.engine != nullptr;
}

// The two-dimensional space of the loops: the plane of a boundary surface or planar face, else
// the face's parameters (for the projecting approaches 2 and 8 with an averaged plane as well).
bool ChooseLoopSpace(SurfaceMeshing& m)
{
    const SurfaceRecord* s = m.r.surface;
    BoundaryRecord* image = m.r.image;
    if (s->kind == SURF_BOUNDARY) {
        image->mappingKind = BND_MAP_PLANAR;
        if (!BoundaryNormal(m.r.surfaceId, s, m.normal)) return false;
        m.normalWaiting = true;
    } else if (m.r.engine->faceIsPlanar != nullptr && m.r.engine->faceIsPlanar(s->faceHandle, m.normal)) {
        image->mappingKind = BND_MAP_PLANAR;
        m.normalWaiting = true;
    } else if (m.approach == 2 || m.approach == 8) {
        image->mappingKind = BND_MAP_SURFACE;
        if (!AverageNormal(m.r.surfaceId, s, m.normal)) return false;
        m.projected = true;
        m.normalWaiting = true;
    } else {
        image->mappingKind = BND_MAP_SURFACE;
    }
    return true;
}

// Empty point and parameter sets, a fresh list for the boundary nodes, and the options told
// where the parameters are.
bool ReserveBoundaryNodes(SurfaceMeshing& m)
{
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    Db_DeleteSet(DBT_POINT_LIST, PARAM_SET);
    m.r.boundaryNodes = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, m.newNodes + 1);
    if (!Id_IsValid(m.r.boundaryNodes)) {
        m.r.boundaryNodes = 0;
        return false;
    }
    Db_DeleteSet(DBT_ID_BITS, m.r.boundaryNodes);
    IdList_Reserve(DBT_ID_BITS, m.r.boundaryNodes);
    m.o->nodeListSet = m.o->elementListSet = 0;
    m.o->parameterSet = PARAM_SET;
    return true;
}

// The surface's oriented loops, each closed by a 0, without the loops that are suppressed; a
// single loop is given its sides.
bool ReadLoops(SurfaceMeshing& m)
{
    {
        int32_t flag = 0, count = 0;
        int32_t* raw = nullptr;
        if (!Surf_GetOrientedCurves(m.r.surfaceId, &flag, &m.loops, &count, &raw)) return false;
        m.list.assign(raw, raw + count);
        Surf_FreeCurves(flag, raw);
    }
    int32_t count = static_cast<int32_t>(m.list.size());
    if (m.loops > 1 && !Mesh_DropSuppressedLoops(&m.loops, &count, m.list.data())) return false;
    m.list.resize(static_cast<size_t>(count));
    if (m.loops == 1 && count >= 4)
        Mesh_AssignLoopSides(m.r.surfaceId, m.r.surface, count, 5.0, m.list.data(), &m.sides, nullptr);
    return true;
}

// The length of all the loops' curves, the scale of the walk's tolerances.
double MeasureLoops(const std::vector<int32_t>& list)
{
    double total = 0;
    for (int32_t entry : list) {
        CurveRecord c;
        static BsplineRecord b;
        if (entry != 0 && ReadSurfaceCurve(std::abs(entry), &c, &b)) total += Curve_Length(&c, &b, false);
    }
    return total;
}

bool FaceClosedInUOrV(const SurfaceMeshing& m)
{
    uint8_t closedU = 0, closedV = 0;
    double periodU = 0, periodV = 0;
    return m.face && m.r.engine->faceIsClosed != nullptr &&
           m.r.engine->faceIsClosed(m.r.surface->faceHandle, &closedU, &closedV, &periodU, &periodV) &&
           (closedU || closedV);
}

// A face closed in u or v walks its seam twice: the nodes of both walks are merged once the
// face is meshed, so that the mesh closes across the seam.
void CloseSeam(const SurfaceMeshing& m)
{
    if (m.closedFace)
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, m.r.boundaryNodes, m.r.boundaryNodes, 1e-9 * m.total, true, false,
                              false, false, false, false);
}

// Before the walk again: the points, parameters and node list of the last walk go.
void ClearBoundaryWalk(const SurfaceMeshing& m)
{
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    Db_DeleteSet(DBT_POINT_LIST, PARAM_SET);
    Db_DeleteSet(DBT_ID_BITS, m.r.boundaryNodes);
    IdList_Reserve(DBT_ID_BITS, m.r.boundaryNodes);
}

// The end of a loop in the walk: its point count is kept for the later passes over the loops.
void CloseWalkLoop(SurfaceMeshing& m, BoundaryWalk& w)
{
    if (m.r.image->mappingKind == BND_MAP_SURFACE) {
        CloseLoopParams(m.r, w.loop, w.points);
        if (w.loop == 1) TurnLoopPolesThroughFace(m.r, w.loop, w.points);
    }
    m.pointCounts[static_cast<size_t>(w.loop)] = w.points;
    w.loop++;
    w.points = 0;
}

// The divisions of the outer loop's curves counted per side; a curve with no side, or in an
// inner loop, leaves no mapped region.
void CountSideDivisions(const SurfaceMeshing& m, BoundaryWalk& w, size_t k, int32_t n)
{
    if (m.sides != nullptr && w.loop == 1 && m.sides[k] >= 0 && m.sides[k] < 4) w.sideCount[m.sides[k]] += n - 1;
    else w.mappable = false;
}

// The node of one division point (the node the first walk made there when walked again, else a
// new node on the curve's start point or on the curve) recorded as a boundary node of the loop.
bool RecordDivisionNode(SurfaceMeshing& m, BoundaryWalk& w, const double p[3], bool atPoint, int32_t startPoint,
                        int32_t curveId)
{
    int32_t node = 0;
    if (w.retry > 0 && w.walked < m.walkNodes.size()) {
        node = m.walkNodes[w.walked];
    } else if (!Mesh_StoreNewNode(p, atPoint ? DBT_POINT : DBT_CURVE, atPoint ? startPoint : curveId, m.newNodes,
                                  &node)) {
        return false;
    } else {
        m.walkNodes.push_back(node);
    }
    w.walked++;
    if (m.normalWaiting) {
        SetProjectionFrame(p, m.normal, m.r.image);
        m.normalWaiting = false;
    }
    bool crossed = false;
    if (!RecordBoundaryNode(m.r, node, p, w.loop, &w.points, &crossed)) return false;
    w.seam = w.seam || crossed;
    return true;
}

// A walk's first point at the curve's start point when that is a solid's vertex: the curves that
// meet at a vertex the kit joined within a wide tolerance (a wall that passes near a sphere's
// pole) end up to that tolerance apart, farther than the seam's nodes are merged, and the faces'
// meshes would not close there. The vertex is where each of them ends. False when the point
// cannot be read.
bool AtSolidVertex(const SurfaceMeshing& m, int32_t point, double p[3])
{
    PointRecord r;
    if (point == 0) return true;
    if (!Db_Read(point, &r)) return false;
    if (r.pointKind != POINT_SOLID_VERTEX) return true;
    double q[3] = {r.x, r.y, r.z};
    Csys_PointToGlobal(r.defCsys, &q[0], &q[1], &q[2]);
    if (PointGap(p, q) <= 1e-6 * m.total) return true;
    for (int k = 0; k < 3; k++) p[k] = q[k];
    return true;
}

// One curve of the walk: a node at each of its mesh divisions but the last, in the walk's sense.
bool WalkCurve(SurfaceMeshing& m, BoundaryWalk& w, size_t k)
{
    const int32_t entry = m.list[k];
    const int32_t curveId = std::abs(entry);
    CurveRecord c;
    static BsplineRecord b;
    if (!ReadSurfaceCurve(curveId, &c, &b)) return false;
    if (c.fileFlag != 0 || Curve_Length(&c, &b, false) < 1e-6 * m.total) {
        // A degenerate or suppressed curve makes no nodes; the loop is no longer a mapped region.
        w.mappable = false;
        return true;
    }
    int32_t n = 0, centre = 0, kind = 0;
    double bias = 1.0, *params = nullptr;
    Curve_MeshDivisions(curveId, &c, &b, false, &n, &bias, &centre, &kind, &params);
    CountSideDivisions(m, w, k, n);
    const bool reversed = entry < 0;
    const int32_t startPoint = Curve_EndPointsOfRecord(&c, &b, !reversed);
    for (int32_t i = 0; i <= n - 2; i++) {
        double p[3];
        if (!Curve_DivisionPoint(&c, &b, reversed ? n - 1 - i : i, n, bias, centre, kind, params, p) ||
            (i == 0 && !AtSolidVertex(m, startPoint, p)) ||
            !RecordDivisionNode(m, w, p, i == 0 && startPoint != 0, startPoint, curveId)) {
            Curve_FreeDivisions(&params);
            return false;
        }
    }
    Curve_FreeDivisions(&params);
    return true;
}

// The boundary walk, loop by loop, curve by curve; a closed face's holes are then moved next to
// its outer loop when the walk crossed the seam.
bool WalkBoundary(SurfaceMeshing& m, BoundaryWalk& w)
{
    w.mappable = m.sides != nullptr;
    m.pointCounts.assign(static_cast<size_t>(m.loops) + 2, 0);
    for (size_t k = 0; k < m.list.size(); k++) {
        if (m.list[k] == 0) CloseWalkLoop(m, w);
        else if (!WalkCurve(m, w, k)) return false;
    }
    if (m.r.image->mappingKind == BND_MAP_SURFACE && OpenSeamSlit(m.r, m.loops, m.pointCounts)) w.seam = true;
    if (m.loops > 1 && w.seam) ShiftInnerLoops(m.r, m.loops, m.pointCounts);
    return true;
}

// Whether the outer loop's sides allow a mapped mesh for the surface's approach: opposite sides
// of equal divisions (the fourth may be missing), three corners for approach 4.
bool MappedMeshFits(const SurfaceMeshing& m, const BoundaryWalk& w)
{
    const int32_t approach = m.approach;
    const int32_t s0 = w.sideCount[0], s1 = w.sideCount[1], s2 = w.sideCount[2], s3 = w.sideCount[3];
    return w.mappable && approach != 1 && approach != 2 && approach != 7 && approach != 8 &&
           ((s0 == s2 && (s1 == s3 || s3 == 0)) || approach == 4) &&
           (s3 != 0 || m.o->elementShape == 3 || approach == 4 || approach == 5);
}

// The mapped mesh of three corners (when the side divisions allow one) for approach 4, else of
// four; true when it was meshed.
bool MeshMapped(SurfaceMeshing& m, const BoundaryWalk& w)
{
    const int32_t s0 = w.sideCount[0], s1 = w.sideCount[1], s2 = w.sideCount[2], s3 = w.sideCount[3];
    const int32_t surfaceId = m.r.surfaceId;
    const int32_t orderSet = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    bool mapped = false;
    if (m.approach == 4) {
        const int32_t h = s0 + s1 + s2, i = s0 + s1 - s2, j = s0 + s2 - s1, kk = s1 + s2 - s0;
        if (h >= 1 && i >= 1 && j >= 1 && kk >= 1 && h % 2 == 0 && i % 2 == 0 && j % 2 == 0 && kk % 2 == 0)
            mapped =
                Mesh_MapThreeCorner(m.parent, SET_MAIN, orderSet, s0, s1, s2, surfaceId, m.r.surface, m.o, m.r.image);
        else Msg_Print(MSGF_ERROR, MSG_THREE_CORNER, static_cast<long>(surfaceId));
    } else {
        mapped =
            Mesh_MapFourCorner(m.parent, SET_MAIN, orderSet, s0, s1, surfaceId, m.r.surface, m.o, m.r.image, s3 == 0);
    }
    if (orderSet > 0) Db_DeleteSet(DBT_ID_ORDER, orderSet);
    return mapped;
}

// A curved face whose loops are stretched in its parameters is given a parameter scale (at most
// twice) before the free mesh; true when it was, and the face is to be walked again.
bool RescaleFaceParams(SurfaceMeshing& m, int32_t retry)
{
    if (!m.face || m.r.image->mappingKind != BND_MAP_SURFACE || m.projected || retry >= 2) return false;
    if (!Mesh_ReparamFaceForAspect(m.r, m.loops, m.o->maxAspectRatio > 0 ? m.o->maxAspectRatio : 2.0, m.pointCounts))
        return false;
    m.reparam = true;
    return true;
}

// The length on the face per unit of one parameter at (u, v), by central differences of step h.
double ParamDensity(const SolidEngine* e, int32_t face, double u, double v, bool alongU, double h)
{
    double a[3], b[3];
    const double du = alongU ? h : 0, dv = alongU ? 0 : h;
    if (e->uvToXYZ == nullptr || !e->uvToXYZ(face, u - du, v - dv, a) || !e->uvToXYZ(face, u + du, v + dv, b)) return 0;
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2])) /
           (2 * h);
}

// The length round a face's pole parameter c per unit of the other at (c, o).
double RoundDensity(const SolidEngine* e, int32_t face, bool poleInU, double c, double o, double h)
{
    return ParamDensity(e, face, poleInU ? c : o, poleInU ? o : c, !poleInU, h);
}

// The angle round the pole's axis per unit of o near the pole (at c): the three points at
// o = mid - h, mid, mid + h lie on a circle about the axis of a surface of revolution; the angle
// the outer two subtend at its centre over 2 h. 0 when the points span no circle.
double AxisTurn(const SolidEngine* e, int32_t face, const PoleDevelopment* d, double c, double h)
{
    double q[3][3];
    for (int k = 0; k < 3; k++) {
        const double o = d->mid + (k - 1) * h;
        if (!e->uvToXYZ(face, d->poleInU ? c : o, d->poleInU ? o : c, q[k])) return 0;
    }
    double a[3], b[3], ab[3], n[3];
    for (int i = 0; i < 3; i++) {
        a[i] = q[0][i] - q[1][i];
        b[i] = q[2][i] - q[1][i];
        ab[i] = q[2][i] - q[0][i];
    }
    SurfaceCross(a, b, n);
    const double cross = std::sqrt(SurfaceDot(n, n)), chord = std::sqrt(SurfaceDot(ab, ab));
    if (!(cross > 0) || !(h > 0)) return 0;
    const double circle = std::sqrt(SurfaceDot(a, a)) * std::sqrt(SurfaceDot(b, b)) * chord / (2 * cross);
    return 2 * std::asin(std::fmin(1.0, chord / (2 * circle))) / (2 * h);
}

// The development of a face whose end (d->pole) is a short circle round its surface's axis that
// does not close to a point (a torus's face along its inner equator): as round a pole, but psi
// starts there at the log of that circle's radius in the plane, so that lengths along the end are
// the face's and the plane's circles grow away from it as the face's do. The turn per unit of o
// sets how fast they grow: the most under which the face's length per plane length nowhere falls
// below OPEN_FACTOR_FLOOR of its value at the end, nor past its value there at the far end (or,
// where the far end is hardly wider, by more than the inverse of the floor), nor opens the face
// beyond half a turn either side. On a cone's face this turn is the cone's own, and the plane
// keeps the face's lengths. Near a torus's inner equator the face's circles grow as the square of
// the distance (the end is a ring where the surface runs along its axis) while the plane's grow
// in proportion, so a larger turn would make the plane's triangles there larger than the face's
// own next to the small ones along the end. along and round are the densities at the table's
// steps.
constexpr double OPEN_FACTOR_FLOOR = 0.9;

bool BuildOpenDevelopment(const SolidEngine* e, int32_t face, double maxOther, const double* along,
                          const double* round, PoleDevelopment* d)
{
    constexpr int32_t LAST = POLE_RADII - 1;
    const double step = std::fabs((d->far - d->pole) / LAST), ho = 1e-4 * maxOther;
    const double atEnd = RoundDensity(e, face, d->poleInU != 0, d->pole, d->mid, ho);
    const double atFar = RoundDensity(e, face, d->poleInU != 0, d->far, d->mid, ho);
    if (!(atEnd > 0) || !(atFar >= atEnd)) return false;
    // psi's growth per unit of turn from the end to the middle of each step, and the turn that
    // keeps the factor round[i] / (turn exp(psi)) at or above the floor there.
    double span = 0, turn = 0.95 * SURFACE_PI / maxOther;
    for (int32_t i = 0; i < LAST; i++) {
        const double rate = along[i] / round[i] * step, at = span + rate / 2;
        turn = std::fmin(turn, (std::log(round[i] / atEnd) - std::log(OPEN_FACTOR_FLOOR)) / at);
        span += rate;
    }
    turn = std::fmin(turn, std::fmax(std::log(atFar / atEnd), -std::log(OPEN_FACTOR_FLOOR)) / span);
    if (!(turn > 0)) return false;
    d->bothEnds = 0;
    d->turn = turn;
    d->psi[0] = std::log(atEnd / turn);
    for (int32_t i = 0; i < LAST; i++) d->psi[i + 1] = d->psi[i] + turn * along[i] / round[i] * step;
    d->nearLog = d->farLog = 1;
    return true;
}

// The most turn per unit of o of a development with both poles whose seam keeps clear of the
// point the plane sends to infinity. tanh(z / 2) brings the face's whole turn in to the plane by
// sending the point half a turn from mid to infinity; with the angle run out to 0.95 of half a
// turn either side, a whole sphere's seam passes a fortieth of a turn from that point, where the
// face's length per plane length is 160 times less than at mid. There the seam's images are
// circles of which one side of about the mesh size spans most of the round, so that the loop's
// straight sides in the plane cut far into the face (a sphere with one opening across from its
// seam, meshed at about its radius: 13 degrees at sizes 3 and 6, gmsh 15 and 29). The point stays
// beyond the seam by SEAM_CLEARANCE of the loop's longest side, measured on the face's widest
// circle (round, per unit of o at the table's steps); with sides short against that circle the
// limit is above 0.95 of half a turn and nothing changes.
constexpr double SEAM_CLEARANCE = 0.8;

double SeamClearTurn(const double* round, double maxOther, double longestSide)
{
    constexpr int32_t LAST = POLE_RADII - 1;
    double widest = 0;
    for (int32_t i = 0; i < LAST; i++) widest = std::fmax(widest, round[i]);
    if (!(longestSide > 0) || !(widest > 0)) return HUGE_VAL;
    return SURFACE_PI / (maxOther + SEAM_CLEARANCE * longestSide / widest);
}

// The turn per unit of o of a development round a pole at which the face turns by own and its
// axis by axis per unit of o. A steep cone's face turns less than its axis: opened to the whole
// of the axis's turn, the plane's fan of triangles round the apex is narrower on the face by the
// ratio, and where that is large the fan takes a triangle more than the face has room for (a half
// cone of semi-angle 22 degrees, opened 2.7 times: three triangles of 22 degrees at its apex,
// where two of 33 fit; half cones of 26 to 28 degrees, opened 2.1 to 2.2 times, keep two). The
// opening stays within APEX_OPENING of the face's own turn, and at least APEX_AXIS_SHARE of the
// axis's, so that a fan of triangles of a sixth of a turn in the plane spans at most a quarter
// turn round the axis each and none spans the face across it.
constexpr double APEX_OPENING = 2.3, APEX_AXIS_SHARE = 2.0 / 3.0;

double ApexTurn(double own, double axis)
{
    return std::fmax(own, std::fmin(axis, std::fmax(APEX_OPENING * own, APEX_AXIS_SHARE * axis)));
}

// The table of the development along the meridian o = mid from the pole to far: the angle turns
// by turn per unit of o, and d(psi) = turn (length per unit of c) / (length per unit of o) dc
// keeps the angles of small figures. False when the face gives no lengths there.
bool BuildPoleDevelopment(const SolidEngine* e, int32_t face, double maxOther, PoleDevelopment* d,
                          double longestSide = 0)
{
    constexpr int32_t LAST = POLE_RADII - 1;
    const bool inU = d->poleInU != 0;
    const double step = (d->far - d->pole) / LAST, hc = 1e-3 * std::fabs(step), ho = 1e-4 * maxOther;
    double along[LAST], round[LAST];
    double length = 0;
    for (int32_t i = 0; i < LAST; i++) {
        const double c = d->pole + (i + 0.5) * step;
        const double u = inU ? c : d->mid, v = inU ? d->mid : c;
        along[i] = ParamDensity(e, face, u, v, inU, hc);
        round[i] = ParamDensity(e, face, u, v, !inU, ho);
        if (!(along[i] > 0) || !(round[i] > 0)) return false;
        length += along[i] * std::fabs(step);
    }
    if (d->open) return BuildOpenDevelopment(e, face, maxOther, along, round, d);
    // A face that closes to a point at its far end as well (a whole sphere's face): the length
    // round it falls away there, or the far end's points across the other parameter are one.
    const bool farPoint = PointsAcrossMeet(e, face, inU, d->far, d->mid - maxOther, d->mid + maxOther, 1e-9);
    d->bothEnds = round[LAST - 1] < 1e-3 * round[LAST / 2] || farPoint ? 1 : 0;
    // The face turns round its pole by round / distance per unit of o. A steep cone turns less
    // than its axis does: its development is opened towards the axis's angle (ApexTurn), so that
    // no triangle at the pole spans the face across its axis; away from the pole the shapes stay.
    // The angle stays below half a turn either side, so that the loop cannot overlap itself.
    const double own = round[0] / (along[0] * 0.5 * std::fabs(step));
    d->turn = std::fmin(ApexTurn(own, AxisTurn(e, face, d, d->pole + 0.5 * step, 0.25 * maxOther)),
                        0.95 * SURFACE_PI / maxOther);
    if (d->bothEnds) d->turn = std::fmin(d->turn, SeamClearTurn(round, maxOther, longestSide));
    auto rate = [&](int32_t i) { return d->turn * along[i] / round[i] * std::fabs(step); };
    // Next to a pole the rate goes as 1 / distance: psi as the log of the distance.
    d->nearLog = rate(0) * 0.5;
    d->farLog = rate(LAST - 1) * 0.5;
    const int32_t top = d->bothEnds ? LAST - 1 : LAST;
    d->psi[1] = 0;
    for (int32_t i = 1; i < top; i++) d->psi[i + 1] = d->psi[i] + rate(i);
    // One pole: the plane's radius at the far end is the meridian's length. Both: psi 0 half way.
    const double shift = d->bothEnds ? -d->psi[LAST / 2] : std::log(length) - d->psi[LAST];
    for (int32_t i = 1; i <= top; i++) d->psi[i] += shift;
    d->scale = length / 2;
    return d->nearLog > 0 && d->farLog > 0;
}

// The face point of a point of the development's plane.
bool DevelopedPoint(const SurfaceMeshing& m, const PoleDevelopment& d, double x, double y, double xyz[3])
{
    double u = 0, v = 0;
    Mesh_UndevelopPole(&d, x, y, &u, &v);
    return m.r.engine->uvToXYZ(m.r.surface->faceHandle, u, v, xyz);
}

// A developed loop's points given plane sizes from their spacing on the face: the mean distance
// to their neighbours on the face over the face's length per plane length at the point (over a
// short step towards the nearer neighbour). The plane's spacing alone would not do where that
// factor changes fast, next to a pole; a point whose step has no length keeps no size, and the
// mesher gives it the plane's spacing. A pole itself is measured over its whole step: there the
// factor falls to nothing as a power of the distance (the development turns the face round it
// by less than a whole turn), so that over a short step it set the pole's plane size by the
// step's length alone, larger than its spacing on the face, and the triangles round the pole
// were cut from a coarser ring than the face's.
void SizeDevelopedPoints(const SurfaceMeshing& m, const PoleDevelopment& d, std::vector<BoundaryPointRecord>& points)
{
    const size_t n = points.size();
    std::vector<float> sizes(n, 0.0f);
    for (size_t k = 0; k < n && n >= 3; k++) {
        const BoundaryPointRecord &a = points[(k + n - 1) % n], &b = points[k], &c = points[(k + 1) % n];
        double pa[3], pb[3], pc[3], step[3];
        if (!Mod_NodePosition(a.nodeId, pa) || !Mod_NodePosition(b.nodeId, pb) || !Mod_NodePosition(c.nodeId, pc))
            continue;
        const double face = (PointGap(pa, pb) + PointGap(pb, pc)) / 2;
        const double la = std::hypot(a.x - b.x, a.y - b.y), lc = std::hypot(c.x - b.x, c.y - b.y);
        const BoundaryPointRecord& near = la < lc ? a : c;
        const bool pole = std::fabs(std::fabs(b.x) - d.scale) <= 1e-9 * d.scale && std::fabs(b.y) <= 1e-9 * d.scale;
        const double t = pole ? 1 : 1e-2, plane = t * std::fmin(la, lc);
        if (!(plane > 0) || !DevelopedPoint(m, d, b.x + (near.x - b.x) * t, b.y + (near.y - b.y) * t, step)) continue;
        const double factor = PointGap(pb, step) / plane;
        if (factor > 0 && PointGap(pb, step) > 1e-6 * face) sizes[k] = static_cast<float>(face / factor);
    }
    for (size_t k = 0; k < n; k++) points[k].size = sizes[k];
}

// Beyond the end c of a face's range of its pole parameter (outwards along sign), the surface's
// pole, where the length round falls to nothing: sought as the least of that length between c
// and twice its straight run-out to nothing, and taken when the points half the other
// parameter's half width either side of mid are one there (not a whole turn apart, which a
// closed face's are everywhere). False when there is none so near.
bool PoleBeyond(const SolidEngine* e, int32_t face, bool poleInU, double c, double sign, double mid, double half,
                double* pole)
{
    const double h = 1e-4 * half, at = RoundDensity(e, face, poleInU, c, mid, h);
    const double dc = 1e-3 * std::fmax(std::fabs(c), 1.0);
    const double slope = (at - RoundDensity(e, face, poleInU, c + sign * dc, mid, h)) / dc;
    if (!(at > 0) || !(slope > 0)) return false;
    double a = c, b = c + 2 * sign * at / slope;
    for (int32_t i = 0; i < 100; i++) {
        const double m1 = a + (b - a) * 0.381966, m2 = a + (b - a) * 0.618034;
        if (RoundDensity(e, face, poleInU, m1, mid, h) <= RoundDensity(e, face, poleInU, m2, mid, h)) b = m2;
        else a = m1;
    }
    const double found = (a + b) / 2;
    if (!PointsAcrossMeet(e, face, poleInU, found, mid - half / 2, mid + half / 2, 1e-7)) return false;
    *pole = found;
    return true;
}

// Whether the length round the pole parameter at c is the same across the other parameter's
// range (mid - half to mid + half), as on a surface of revolution about the other parameter.
bool RoundsAlike(const SolidEngine* e, int32_t face, bool poleInU, double c, double mid, double half)
{
    const double h = 1e-4 * half, at = RoundDensity(e, face, poleInU, c, mid, h);
    for (const double o : {mid - half, mid - half / 2, mid + half / 2, mid + half})
        if (!(std::fabs(RoundDensity(e, face, poleInU, c, o, h) - at) <= 1e-6 * at)) return false;
    return at > 0;
}

// Whether the face is a cone's about the other parameter over c from lo to hi: the length round
// grows by the same amount per length along the face at stations across it, and does grow, so
// that the face develops into the plane with its lengths kept. A cylinder's does not grow.
bool ConeLike(const SolidEngine* e, int32_t face, bool poleInU, double lo, double hi, double mid, double half)
{
    constexpr int32_t STATIONS = 8;
    const double h = 1e-4 * half, dc = 1e-3 * (hi - lo);
    double first = 0;
    for (int32_t k = 0; k <= STATIONS; k++) {
        const double c = lo + dc + (hi - lo - 2 * dc) * k / STATIONS;
        const double along = ParamDensity(e, face, poleInU ? c : mid, poleInU ? mid : c, poleInU, dc / 4);
        const double grow =
            (RoundDensity(e, face, poleInU, c + dc / 4, mid, h) - RoundDensity(e, face, poleInU, c - dc / 4, mid, h)) /
            (dc / 2);
        if (!(along > 0)) return false;
        const double slope = grow / along;
        if (k == 0) first = slope;
        if (!(std::fabs(first) > 1e-3) || !(std::fabs(slope - first) <= 1e-3 * std::fabs(first))) return false;
    }
    return true;
}

// A cone's face whose narrow end's round length is under this share of its wide end's is
// developed from its narrow end (its apex need not be near): in its parameters at one scale its
// triangles would be stretched round the narrow end by the inverse share.
constexpr double CONE_NARROW_SHARE = 0.8;

// An end whose length round is under this share of the face's widest, with a pole near beyond it.
constexpr double POLE_NARROW_SHARE = 0.7;

// A face that holds no pole but whose loops come near one of its surface's (a sphere's face
// round a hole through the pole): the length round there is under a third of the face's widest,
// so that a mesh in the face's parameters would stretch that much. The pole and the far end of
// the development (the surface's other pole when the loops come near that as well, else the
// loops' farthest pole parameter). A narrow end beyond which the surface does not close (a
// torus's face along its inner equator) sets open, with that end as the pole, as do a cone's face
// and a face of revolution whose end is only somewhat narrower than its widest (a sphere's zone).
// False when no parameter has such an end.
bool NearPole(const SolidEngine* e, int32_t face, const std::vector<std::vector<BoundaryPointRecord>>& p, double* pole,
              double* far, uint8_t* poleInU, uint8_t* open)
{
    if (e == nullptr || e->uvToXYZ == nullptr) return false;
    for (uint8_t inU = 0; inU <= 1; inU++) {
        double lo = 9.99e30, hi = -9.99e30, oLo = 9.99e30, oHi = -9.99e30;
        for (const auto& loop : p)
            for (const BoundaryPointRecord& q : loop) {
                lo = std::fmin(lo, inU ? q.x : q.y);
                hi = std::fmax(hi, inU ? q.x : q.y);
                oLo = std::fmin(oLo, inU ? q.y : q.x);
                oHi = std::fmax(oHi, inU ? q.y : q.x);
            }
        if (!(hi - lo > 1e-12) || !(oHi - oLo > 1e-12)) continue;
        const double mid = (oLo + oHi) / 2, half = (oHi - oLo) / 2, h = 1e-4 * half;
        double widest = 0, widestAt = lo;
        for (int32_t k = 0; k <= 16; k++) {
            const double c = lo + (hi - lo) * k / 16, at = RoundDensity(e, face, inU != 0, c, mid, h);
            if (at > widest) widest = at, widestAt = c;
        }
        double ends[2] = {0, 0}, rounds[2] = {0, 0};
        bool near[2] = {false, false}, beyond[2] = {false, false}, narrow[2] = {false, false};
        for (int32_t side = 0; side < 2; side++) {
            rounds[side] = RoundDensity(e, face, inU != 0, side == 0 ? lo : hi, mid, h);
            narrow[side] = rounds[side] < widest / 3;
        }
        // The ends whose length round is under below, each with a pole of the surface beyond it
        // (ends) and whether that pole is near (within the face's own span); true when one is.
        auto polesBeyond = [&](double below) {
            for (int32_t side = 0; side < 2; side++) {
                const double c = side == 0 ? lo : hi;
                beyond[side] =
                    rounds[side] < below && PoleBeyond(e, face, inU != 0, c, side == 0 ? -1 : 1, mid, half, &ends[side]);
                near[side] = beyond[side] && std::fabs(ends[side] - c) < hi - lo;
            }
            return near[0] || near[1];
        };
        *poleInU = inU;
        *open = 0;
        auto roundPoles = [&]() {
            const int32_t at = near[1] ? 1 : 0;
            *pole = ends[at];
            *far = near[1 - at] ? ends[1 - at] : (at == 1 ? lo : hi);
            return true;
        };
        if (polesBeyond(widest / 3)) return roundPoles();
        // A narrow end with no pole beyond it (a torus's face along its inner equator) on a
        // surface of revolution about the other parameter: developed from that end itself.
        const bool revolved =
            RoundsAlike(e, face, inU != 0, lo, mid, half) && RoundsAlike(e, face, inU != 0, hi, mid, half);
        for (int32_t at = 0; at < 2; at++)
            if (narrow[at] && !beyond[at] && !narrow[1 - at] && revolved) {
                *pole = at == 0 ? lo : hi;
                *far = at == 0 ? hi : lo;
                *open = 1;
                return true;
            }
        // A cone's face with no narrow end: developed from its narrower end by the open road, whose
        // turn there is the cone's own, so that the plane keeps the face's lengths and angles.
        if (revolved && std::fmin(rounds[0], rounds[1]) < CONE_NARROW_SHARE * std::fmax(rounds[0], rounds[1]) &&
            ConeLike(e, face, inU != 0, lo, hi, mid, half)) {
            const bool atLo = rounds[0] < rounds[1];
            *pole = atLo ? lo : hi;
            *far = atLo ? hi : lo;
            *open = 1;
            return true;
        }
        // An end not so narrow but whose length round is under POLE_NARROW_SHARE of the widest,
        // with a pole of the surface near beyond it (a sphere's zone cut to a cap across its seam),
        // on a face that spans at most a quarter turn round the surface's axis: developed round
        // that pole (and the far one when it is near as well), its points sized by their spacing
        // on the face. A face spanning more would be drawn out towards its sides in the plane of
        // a development round both poles.
        if (!revolved) continue;
        PoleDevelopment across{};
        across.mid = mid;
        across.poleInU = inU;
        if (AxisTurn(e, face, &across, widestAt, half / 4) * 2 * half <= SURFACE_PI / 2 &&
            polesBeyond(POLE_NARROW_SHARE * widest))
            return roundPoles();
        // Such an end on a wider face, or with its pole farther: developed from the narrower end
        // by the open road, in which the plane's scale changes little across the face beyond the
        // face's own round length, so that the sizes of the points keep the shapes. Only where
        // the surface closes to a pole beyond that end (a sphere's zone): a torus's face, whose
        // round length changes as much, keeps its mesh in its parameters, where a thin tube's
        // coarse faces (the walls of a bent pipe at a size three times its bore) keep clear of
        // each other; the open road's diagonals there cut through the inner wall's.
        const int32_t at = rounds[0] < rounds[1] ? 0 : 1;
        double beyondEnd = 0;
        if (rounds[at] < POLE_NARROW_SHARE * widest &&
            PoleBeyond(e, face, inU != 0, at == 0 ? lo : hi, at == 0 ? -1 : 1, mid, half, &beyondEnd)) {
            *pole = at == 0 ? lo : hi;
            *far = at == 0 ? hi : lo;
            *open = 1;
            return true;
        }
    }
    return false;
}

// A face whose outer loop passes through its pole: in the face's parameters the pole is a whole
// side of the parameter box, so a free mesh there puts nodes along a line that is one point on
// the face and makes triangles that span the face round the pole. The free mesher works instead
// in the face developed round its pole (polar coordinates: the radius along the face from the
// pole, the angle from the other parameter), where the pole is one corner and a triangle's shape
// is about its shape on the face; the options carry the development, which turns every point the
// mesher makes back into face parameters. The pole point takes the mean of its neighbours' other
// parameters, also in its node's parameter record. A face that holds no pole but comes near one
// (NearPole) is stretched the same way in its parameters and is developed round that pole, or
// from its narrow end when the surface does not close beyond it.
void PrepareFacePole(SurfaceMeshing& m)
{
    BoundaryMeshOptions* o = m.o;
    ClearPoleStretch(o);
    const SolidEngine* e = m.r.engine;
    if (e == nullptr) return;
    double pole = 0;
    uint8_t poleInU = 0;
    const bool onFace = e->faceHasPole != nullptr && e->faceHasPole(m.r.surface->faceHandle, &pole, &poleInU);
    std::vector<std::vector<BoundaryPointRecord>> p(static_cast<size_t>(m.loops) + 1);
    for (int32_t loop = 1; loop <= m.loops; loop++) {
        p[static_cast<size_t>(loop)].resize(static_cast<size_t>(m.pointCounts[static_cast<size_t>(loop)]));
        for (size_t k = 0; k < p[static_cast<size_t>(loop)].size(); k++)
            if (!Db_Read(static_cast<int32_t>(k) + 1, &p[static_cast<size_t>(loop)][k], loop)) return;
    }
    double far = pole;
    uint8_t open = 0;
    if (!onFace && !NearPole(e, m.r.surface->faceHandle, p, &pole, &far, &poleInU, &open)) return;
    std::vector<BoundaryPointRecord>& outer = p[1];
    const int32_t n = static_cast<int32_t>(outer.size());
    if (n < 3) return;
    auto across = [&](BoundaryPointRecord& q) -> double& { return poleInU ? q.x : q.y; };
    auto other = [&](BoundaryPointRecord& q) -> double& { return poleInU ? q.y : q.x; };
    double lo = 9.99e30, hi = -9.99e30, oLo = 9.99e30, oHi = -9.99e30;
    int32_t at = -1;
    for (int32_t k = 0; k < n; k++) {
        const double c = across(outer[static_cast<size_t>(k)]);
        lo = std::fmin(lo, c);
        hi = std::fmax(hi, c);
        oLo = std::fmin(oLo, other(outer[static_cast<size_t>(k)]));
        oHi = std::fmax(oHi, other(outer[static_cast<size_t>(k)]));
        if (at < 0 && std::fabs(c - pole) <= POLE_TOL) at = k;
    }
    if ((onFace && at < 0) || hi - lo < 1e-15) return;
    auto point = [&](int32_t k) -> BoundaryPointRecord& { return outer[static_cast<size_t>((k + n) % n)]; };
    const double mid = onFace ? (other(point(at - 1)) + other(point(at + 1))) / 2 : (oLo + oHi) / 2;
    if (onFace) {
        other(point(at)) = mid;
        WriteParam(point(at).nodeId, point(at).x, point(at).y);
        // The far end of the table: the loops' pole parameter farthest from the pole.
        for (auto& loop : p)
            for (BoundaryPointRecord& q : loop)
                if (std::fabs(across(q) - pole) > std::fabs(far - pole)) far = across(q);
    }
    double maxOther = 0;
    auto widest = [&]() {
        double w = 0;
        for (auto& loop : p)
            for (BoundaryPointRecord& q : loop) w = std::fmax(w, std::fabs(other(q) - mid));
        return w;
    };
    maxOther = widest();
    PoleDevelopment& d = m.development;
    d = PoleDevelopment{};
    d.mid = mid;
    d.pole = pole;
    d.far = far;
    d.poleInU = poleInU;
    d.open = open;
    // The outer loop's longest side on the face, which the seam of a face with both poles keeps
    // clear of the point its development sends to infinity.
    double longestSide = 0;
    for (int32_t k = 0; k < n; k++) {
        double a[3], b[3];
        if (Mod_NodePosition(point(k).nodeId, a) && Mod_NodePosition(point(k + 1).nodeId, b))
            longestSide = std::fmax(longestSide, PointGap(a, b));
    }
    if (maxOther <= 0 || far == pole || !BuildPoleDevelopment(e, m.r.surface->faceHandle, maxOther, &d, longestSide))
        return;
    if (d.bothEnds && onFace) {
        // The face closes to a point at the far end as well: a point of the outer loop there
        // takes the mean of its neighbours' other parameters too.
        for (int32_t k = 0; k < n; k++)
            if (k != at && std::fabs(across(point(k)) - far) <= POLE_TOL) {
                other(point(k)) = (other(point(k - 1)) + other(point(k + 1))) / 2;
                WriteParam(point(k).nodeId, point(k).x, point(k).y);
            }
        // The angle is centred on the loops' whole range of the other parameter, the face's whole
        // turn. A loop that passes through the near pole twice (the wall of a hole through it)
        // gives that pole's neighbours a mean off the centre, and the widest angle either side of
        // it then turns the face round its poles by less than its own turn: a triangle the plane
        // gives a wide angle at a pole spans more than half a turn there on the face, folded.
        double oMin = 9.99e30, oMax = -9.99e30;
        for (auto& loop : p)
            for (BoundaryPointRecord& q : loop) {
                oMin = std::fmin(oMin, other(q));
                oMax = std::fmax(oMax, other(q));
            }
        d.mid = (oMin + oMax) / 2;
        maxOther = (oMax - oMin) / 2;
        if (!(maxOther > 0) || !BuildPoleDevelopment(e, m.r.surface->faceHandle, maxOther, &d, longestSide) ||
            !d.bothEnds)
            return;
    }
    o->stretch[0] = mid;
    o->stretch[1] = lo;
    o->stretch[2] = hi;
    o->stretchFlag = poleInU;
    o->stretchSwap = std::fabs(pole - lo) > std::fabs(pole - hi) ? 1 : 0;
    o->stretchOn = 1;
    o->poleDevelopment = &d;
    for (int32_t loop = 1; loop <= m.loops; loop++) {
        std::vector<BoundaryPointRecord>& points = p[static_cast<size_t>(loop)];
        for (BoundaryPointRecord& q : points) Mesh_DevelopPole(&d, q.x, q.y, &q.x, &q.y);
        // Where the plane's scale changes across the face (from a short end to a long one, or
        // between a whole sphere's two poles) a point's size comes from its spacing on the face.
        if (d.bothEnds || d.open) SizeDevelopedPoints(m, d, points);
        for (size_t k = 0; k < points.size(); k++) WritePoint(loop, static_cast<int32_t>(k) + 1, points[k]);
    }
}

// A hole whose loop touches another loop at one point (a branch's wall tangent to the edge along
// which the kit split a cylinder; on a flat face, a hole tangent to its side or through one of its
// corners, whose loop the kit closes at the touching point): the two loops share a corner, which
// the triangulator refuses as two boundary points in one place and the decomposition cannot join
// across. The hole becomes part of the loop it touches: that loop runs to the point, round the
// hole, and back to the point, whose two visits stand apart by TOUCH_OPENING of their shorter
// neighbouring segment along that loop's own segments, so that the hole opens into the face's
// outside through a mouth no triangle crosses. Both visits keep their nodes, which lie where the
// kit's corner is and are merged with the faces' other nodes there. Two points touch where their
// nodes are within tolerance and their places in the plane (the face's parameters or its plane)
// within TOUCH_OPENING of their shortest neighbouring segment.
constexpr double TOUCH_OPENING = 1e-3;

// The shorter of the two segments of a loop at its point k, in the plane.
double ShorterStep(const std::vector<BoundaryPointRecord>& l, size_t k)
{
    const BoundaryPointRecord &p = l[k], &q = l[(k + 1) % l.size()], &r = l[(k + l.size() - 1) % l.size()];
    return std::fmin(std::hypot(q.x - p.x, q.y - p.y), std::hypot(r.x - p.x, r.y - p.y));
}

// The first point of a hole (loop hole, point on) that touches a point (at) of an earlier loop
// (into), found among the points sorted along x; false when no two loops touch.
bool FindTouch(const std::vector<std::vector<BoundaryPointRecord>>& p, double tolerance, size_t* into, size_t* at,
               size_t* hole, size_t* on)
{
    struct Entry {
        double x;
        size_t loop, k;
    };
    std::vector<Entry> all;
    double reach = 0;
    for (size_t loop = 1; loop < p.size(); loop++) {
        if (p[loop].size() < 3) continue;
        for (size_t k = 0; k < p[loop].size(); k++) {
            all.push_back({p[loop][k].x, loop, k});
            reach = std::fmax(reach, TOUCH_OPENING * ShorterStep(p[loop], k));
        }
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
    for (size_t i = 0; i < all.size(); i++)
        for (size_t j = i + 1; j < all.size() && all[j].x - all[i].x <= reach; j++) {
            if (all[i].loop == all[j].loop) continue;
            const Entry &a = all[i].loop < all[j].loop ? all[i] : all[j], &b = &a == &all[i] ? all[j] : all[i];
            const BoundaryPointRecord &pa = p[a.loop][a.k], &pb = p[b.loop][b.k];
            double qa[3], qb[3];
            if (std::hypot(pa.x - pb.x, pa.y - pb.y) >
                    TOUCH_OPENING * std::fmin(ShorterStep(p[a.loop], a.k), ShorterStep(p[b.loop], b.k)) ||
                !Mod_NodePosition(pa.nodeId, qa) || !Mod_NodePosition(pb.nodeId, qb) || PointGap(qa, qb) > tolerance)
                continue;
            *into = a.loop, *at = a.k, *hole = b.loop, *on = b.k;
            return true;
        }
    return false;
}

bool SpliceTouchingLoops(SurfaceMeshing& m)
{
    if (m.loops < 2) return true;
    std::vector<std::vector<BoundaryPointRecord>> p(static_cast<size_t>(m.loops) + 1);
    for (int32_t loop = 1; loop <= m.loops; loop++) {
        p[static_cast<size_t>(loop)].resize(static_cast<size_t>(m.pointCounts[static_cast<size_t>(loop)]));
        for (size_t k = 0; k < p[static_cast<size_t>(loop)].size(); k++)
            if (!Db_Read(static_cast<int32_t>(k) + 1, &p[static_cast<size_t>(loop)][k], loop)) return false;
    }
    bool spliced = false;
    size_t into = 0, at = 0, hole = 0, on = 0;
    while (FindTouch(p, 1e-6 * m.total, &into, &at, &hole, &on)) {
        std::vector<BoundaryPointRecord>& l = p[into];
        const std::vector<BoundaryPointRecord>& h = p[hole];
        const size_t n = l.size(), k = h.size();
        BoundaryPointRecord first = l[at], second = h[on];
        const BoundaryPointRecord &before = l[(at + n - 1) % n], &after = l[(at + 1) % n];
        const double lb = std::hypot(before.x - first.x, before.y - first.y);
        const double la = std::hypot(after.x - first.x, after.y - first.y);
        const double open = TOUCH_OPENING * std::fmin(la, lb);
        if (!(open > 0)) return false;
        second.x = first.x + (after.x - first.x) * open / la;
        second.y = first.y + (after.y - first.y) * open / la;
        first.x += (before.x - first.x) * open / lb;
        first.y += (before.y - first.y) * open / lb;
        std::vector<BoundaryPointRecord> joined(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(at));
        joined.push_back(first);
        for (size_t j = 1; j < k; j++) joined.push_back(h[(on + j) % k]);
        joined.push_back(second);
        joined.insert(joined.end(), l.begin() + static_cast<std::ptrdiff_t>(at) + 1, l.end());
        l = std::move(joined);
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(hole));
        spliced = true;
    }
    if (!spliced) return true;
    for (int32_t loop = 1; loop <= m.loops; loop++) Db_DeleteSet(DBT_BOUNDARY_POINT, loop);
    m.loops = static_cast<int32_t>(p.size()) - 1;
    for (int32_t loop = 1; loop <= m.loops; loop++) {
        m.pointCounts[static_cast<size_t>(loop)] = static_cast<int32_t>(p[static_cast<size_t>(loop)].size());
        for (size_t k = 0; k < p[static_cast<size_t>(loop)].size(); k++)
            if (!WritePoint(loop, static_cast<int32_t>(k) + 1, p[static_cast<size_t>(loop)][k])) return false;
    }
    return true;
}

// A planar face meshed in its plane: its inner nodes are put on the face's own plane. The frame's
// plane passes through the first boundary node, and the smoothing and the angle raising move
// nodes in three dimensions among neighbours that lie on the face's curves within the kit's
// tolerance: on a small solid's face a node next to the boundary came to lie a few
// hundred-thousandths of the size off its plane. Nodes off it by no more than the rounding of
// their place (a ten-billionth of the face's inner extent) keep their place.
void OntoFacePlane(const SurfaceMeshing& m)
{
    const SolidEngine* e = m.r.engine;
    if (!m.face || m.r.image->mappingKind != BND_MAP_PLANAR || m.o->nodeListSet == 0 || e == nullptr ||
        e->xyzToUV == nullptr || e->uvToXYZ == nullptr)
        return;
    const int32_t face = m.r.surface->faceHandle;
    const double* n = m.r.image->planeNormal;
    std::vector<std::pair<int32_t, NodeRecord>> inner;
    for (int32_t id = IdList_Next(DBT_ID_BITS, m.o->nodeListSet, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, m.o->nodeListSet, id)) {
        if (m.r.boundaryNodes != 0 && IdList_Contains(DBT_ID_BITS, m.r.boundaryNodes, id)) continue;
        NodeRecord rec;
        int32_t key = id;
        if (Db_Read(key, &rec)) inner.emplace_back(id, rec);
    }
    if (inner.empty()) return;
    // A point of the face's plane: the face's own point at the first node's parameters.
    const double first[3] = {inner[0].second.x, inner[0].second.y, inner[0].second.z};
    double origin[3], u = 0, v = 0;
    if (!e->xyzToUV(face, first, &u, &v) || !e->uvToXYZ(face, u, v, origin)) return;
    double extent = 0;
    for (const auto& [id, rec] : inner)
        extent = std::fmax(extent, std::hypot(rec.x - origin[0], rec.y - origin[1], rec.z - origin[2]));
    for (auto& [id, rec] : inner) {
        const double off = (rec.x - origin[0]) * n[0] + (rec.y - origin[1]) * n[1] + (rec.z - origin[2]) * n[2];
        if (!(std::fabs(off) > 1e-10 * extent)) continue;
        rec.x -= off * n[0];
        rec.y -= off * n[1];
        rec.z -= off * n[2];
        int32_t key = id;
        Db_Write(key, &rec);
    }
}

// The free mesh, with the triangle mesher the approach asks for and, for a projected face, the
// nodes projected onto the surface and smoothed longer.
bool MeshFree(SurfaceMeshing& m)
{
    BoundaryMeshOptions* o = m.o;
    if (m.approach == 1 || m.approach == 2) o->fastTri = 0;
    if (m.approach == 7 || m.approach == 8) o->fastTri = o->elementShape == 3 ? 1 : 0;
    if (m.projected) {
        o->projectToSurface = 1;
        o->projectionSurface = m.r.surfaceId;
        o->smoothIterations *= 5;
    }
    const bool ok = Mesh_MeshBoundaries(m.parent, m.r.image, 1, m.loops, m.r.boundaryNodes, o, false);
    if (ok) CloseSeam(m);
    if (ok) OntoFacePlane(m);
    return ok;
}

}  // namespace

bool Mesh_Surface(HWND parent, int32_t surfaceId, const SurfaceRecord* s, BoundaryMeshOptions* o, int32_t newNodes,
                  int32_t done)
{
    if (!PlanarElementType()) return false;
    // Linked surfaces copy their master's mesh.
    if (s->meshApproach == 6) {
        Kernel_Select(s->engineIndex);
        return Mesh_LinkedSurfaces(parent, surfaceId, s, o, newNodes, done);
    }
    // Only solid faces and boundary surfaces come here; program surfaces have their own road.
    if (s->kind != SURF_SOLID_FACE && s->kind != SURF_BOUNDARY) {
        Msg_Print(MSGF_ERROR, MSG_SURFACE_MESH_FAILED, static_cast<long>(surfaceId));
        return false;
    }
    SurfaceMeshing m;
    StartSurfaceMeshing(m, parent, surfaceId, s, o, newNodes);
    if (m.face && !SelectFaceEngine(m)) return FinishSurface(m, false);
    if (!ChooseLoopSpace(m) || !ReserveBoundaryNodes(m) || !ReadLoops(m)) return FinishSurface(m, false);
    m.total = MeasureLoops(m.list);
    m.closedFace = FaceClosedInUOrV(m);

    // A face given a parameter scale for a better aspect is walked again with the same nodes.
    for (int32_t retry = 0;; retry++) {
        if (retry > 0) ClearBoundaryWalk(m);
        BoundaryWalk w;
        w.retry = retry;
        if (!WalkBoundary(m, w)) return FinishSurface(m, false);
        // A mapped mesh when the outer loop's sides allow one (first walk only).
        if (retry == 0 && MappedMeshFits(m, w) && MeshMapped(m, w)) {
            CloseSeam(m);
            return FinishSurface(m, true);
        }
        if (!RescaleFaceParams(m, retry)) break;
    }
    if (m.face && m.r.image->mappingKind == BND_MAP_SURFACE && !m.projected) PrepareFacePole(m);
    if (m.face && !SpliceTouchingLoops(m)) return FinishSurface(m, false);
    return FinishSurface(m, MeshFree(m));
}
