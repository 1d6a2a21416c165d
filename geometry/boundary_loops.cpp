// Boundary loops sampled into point lists, their (u, v), the two-ray inside test, the planar
// segment intersection and the plane frame of planar boundaries.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/util/vec_math.h"
#include "geometry/point_vectors.h"
#include "geometry/geom_hooks.h"
#include "geometry/surf_definition.h"

namespace {

// Turns boundary curves into point samples stored in a point list set, then answers plane and
// inside questions from those samples. Surf_SampleBoundaryLoops writes the entries,
// Surf_BoundarySampleUV maps an entry to (u, v) on first use and stores the result back, and
// Surf_PointInBoundary walks the entries counting ray crossings. The sample's marker carries the
// state between them: 0 or -1 before mapping, 1 or 999 after. Surf_LoadPlanarBoundary builds the
// frame in a scratch set, and its extents must be complete before the inside test runs, since the
// mapping normalises by them.
constexpr double LOOP_CLOSE_MARK = -1.0;
constexpr double MAPPED_MARK = 1.0;
constexpr double MAPPED_CLOSE_MARK = 999.0;
constexpr double EXTENT_START = 9.99e30;

// Raw plane coordinates of a location projected along the normal.
void PlaneCoords(const BoundaryFrame* f, const double p[3], double* u, double* v)
{
    double q[3];
    // When the line along the normal yields no intersection, the point itself is used, so the
    // caller still gets coordinates.
    if (!Vec_IntersectLinePlane(p, f->normal, f->origin, f->normal, &q[0], &q[1], &q[2])) std::memcpy(q, p, sizeof q);
    double d[3];
    Pt_Sub(q, f->origin, d);
    *u = Vec_Dot(d, f->xAxis);
    *v = Vec_Dot(d, f->yAxis);
}

}  // namespace

// Samples pass through the database as point list records, so the two layouts must keep the same
// size.
static_assert(sizeof(BoundarySample) == sizeof(PointListRecord));

// Replaces the set with consecutive entries from 1. False means a write failed, and the entries
// written so far stay for the caller to delete.
bool Surf_SampleBoundaryLoops(const BoundaryRecord* boundary, int32_t set, bool allLoops)
{
    Db_DeleteSet(DBT_POINT_LIST, set);
    int32_t next = 1, loopFirst = 0;
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && boundary->curve[i] != 0; i++) {
        const uint8_t flags = boundary->curveFlags[i];
        CurveRecord c;
        BsplineRecord b;
        if (Curve_ReadById(boundary->curve[i], &c, &b)) {
            // The step sets the samples per curve: a line gives 1 (t = 0), an arc 10 (0 to 0.9),
            // other kinds 20 (0 to 0.95).
            const double step = c.kind == CURVE_LINE ? 1.0 : c.kind == CURVE_ARC ? 0.1 : 0.05;
            for (int32_t k = 0;; k++) {
                const double t = k * step;
                // The curve's end is left out because the next curve's start or the closing entry
                // supplies it. The margin below 1 keeps rounding in k * step from adding it.
                if (!(t < 0.99999999)) break;
                BoundarySample s{};
                double p[3] = {0, 0, 0};
                // A reversed curve is sampled from t = 1 downwards, so the samples follow the
                // loop's direction.
                if (!Curve_EvalPoint(&c, &b, (flags & BND_REVERSED) ? 1.0 - t : t, p)) break;
                s.x = p[0];
                s.y = p[1];
                s.z = p[2];
                if (loopFirst == 0) loopFirst = next;
                if (!Db_Write(next, &s, set)) return false;
                next++;
            }
        }
        // A loop ends with a copy of its first sample, marked -1. Four lines forming a square give
        // corners 1 to 4 and closing entry 5. A loop without samples gets no closing entry.
        if (flags & BND_LOOP_LAST) {
            BoundarySample first;
            if (loopFirst != 0 && Db_Read(loopFirst, &first, set)) {
                first.u = first.v = 0;
                first.marker = LOOP_CLOSE_MARK;
                if (!Db_Write(next, &first, set)) return false;
                next++;
            }
            loopFirst = 0;
            if (!allLoops) break;
        }
    }
    return true;
}

void Surf_PlanarBoundaryToUV(const BoundaryFrame* frame, bool normalised, const double location[3], double* u,
                             double* v)
{
    PlaneCoords(frame, location, u, v);
    // Normalising needs a positive extent in both directions; otherwise the raw coordinates are
    // returned. With uRange 2 to 6, a raw u of 3 becomes 0.25.
    if (normalised && frame->uRange[1] > frame->uRange[0] && frame->vRange[1] > frame->vRange[0]) {
        *u = (*u - frame->uRange[0]) / (frame->uRange[1] - frame->uRange[0]);
        *v = (*v - frame->vRange[0]) / (frame->vRange[1] - frame->vRange[0]);
    }
}

bool Surf_BoundarySampleUV(int32_t entry, int32_t set, const BoundaryFrame* frame, double uv[4], bool* loopEnd)
{
    BoundarySample s;
    if (!Db_Read(entry, &s, set)) return false;
    // A positive marker means u and v are already stored, so later calls skip the projection. The
    // stored values belong to the frame used first; a changed frame needs fresh samples.
    if (!(s.marker > 0)) {
        const double p[3] = {s.x, s.y, s.z};
        if (frame->mappingSurface != 0) {
            SurfaceRecord m;
            int32_t key = frame->mappingSurface;
            if (!Db_Read(key, &m)) return false;
            if (!Surf_ProjectOnDefinition(frame->mappingSurface, &m, p, SURF_TOL_FINE, &s.u, &s.v)) return false;
        } else {
            Surf_PlanarBoundaryToUV(frame, true, p, &s.u, &s.v);
        }
        // The mapped marker still tells a closing entry (-1 becomes 999) from an ordinary one (0
        // becomes 1), which loopEnd relies on.
        s.marker = s.marker == 0 ? MAPPED_MARK : MAPPED_CLOSE_MARK;
        Db_Write(entry, &s, set);
    }
    uv[0] = s.u;
    uv[1] = s.v;
    uv[2] = uv[3] = 0;
    *loopEnd = s.marker > 900;
    return true;
}

bool Geom_SegmentsIntersect2D(const double a[2], const double b[2], const double p[2], const double q[2], bool strict,
                              bool parallelAnswer, int32_t* touching)
{
    const double d1x = b[0] - a[0], d1y = b[1] - a[1], d2x = q[0] - p[0], d2y = q[1] - p[1];
    // The tolerance scales with the longer segment. Strict shrinks the accepted range by it at
    // both ends; otherwise the range grows, so segments that just meet count.
    const double e = 1e-8 * std::fmax(std::fabs(d1x) + std::fabs(d1y), std::fabs(d2x) + std::fabs(d2y));
    const double lo = strict ? e : -e, hi = strict ? -e : e;
    if (std::fmin(p[0], q[0]) + lo > std::fmax(a[0], b[0])) return false;
    if (std::fmin(p[1], q[1]) + lo > std::fmax(a[1], b[1])) return false;
    if (std::fmax(p[0], q[0]) + hi < std::fmin(a[0], b[0])) return false;
    if (std::fmax(p[1], q[1]) + hi < std::fmin(a[1], b[1])) return false;
    const double D = d2x * d1y - d2y * d1x;
    if (std::fabs(D) >= 1e-8) {
        const double wx = p[0] - a[0], wy = p[1] - a[1];
        // s is the position along a-b and r along p-q. For a (0,0), b (2,0), p (1,-1), q (1,1), D
        // is -4 and both come out 0.5, a crossing inside both segments.
        const double s = (d2x * wy - d2y * wx) / D, r = (d1x * wy - d1y * wx) / D;
        if (!(lo <= s && s <= 1 + hi && lo <= r && r <= 1 + hi)) return false;
        // touching becomes 1 when the crossing lies at or near an end of either segment. Most
        // rejections leave it unwritten, so callers must initialise it.
        if (touching != nullptr) {
            const double ae = std::fabs(e);
            *touching = (ae <= s && s <= 1 - ae && ae <= r && r <= 1 - ae) ? 0 : 1;
        }
        return true;
    }
    // Near-parallel segments end up here. One of zero length never intersects; for segments on one
    // line the caller's parallelAnswer decides.
    const bool degenerate1 = std::fabs(d1x) < 1e-15 && std::fabs(d1y) < 1e-15;
    const bool degenerate2 = std::fabs(d2x) < 1e-15 && std::fabs(d2y) < 1e-15;
    if (degenerate1 || degenerate2) return false;
    if (Geom_PointSegmentDistance2D(a[0], a[1], b[0], b[1], p[0], p[1], true, nullptr) > 1e-8) return false;
    if (touching != nullptr) *touching = 1;
    return parallelAnswer;
}

// Returns 1 inside and 0 outside by the parity of crossings over the loops in the set, so a point
// within a hole counts as outside. When isLocation is false, point already holds (u, v) and its
// third value is not read.
int32_t Surf_PointInBoundary(int32_t set, const BoundaryFrame* frame, bool isLocation, const double point[3])
{
    double q[2] = {point[0], point[1]};
    if (isLocation) Surf_PlanarBoundaryToUV(frame, true, point, &q[0], &q[1]);
    const double r1[2] = {frame->uRange[1] + 1, frame->vRange[1]};
    const double r2[2] = {frame->uRange[1] + 1, frame->vRange[1] + 1};
    int32_t crossings = 0;
    bool startLoop = true;
    double prev[4];
    for (int32_t entry = 1;; entry++) {
        double uv[4];
        bool end = false;
        if (!Surf_BoundarySampleUV(entry, set, frame, uv, &end)) break;
        // The first entry of a loop only sets prev. Without this restart a false segment would
        // join the end of one loop to the start of the next.
        if (startLoop) {
            std::memcpy(prev, uv, sizeof prev);
            startLoop = false;
            continue;
        }
        int32_t touching = 0;
        if (Geom_SegmentsIntersect2D(prev, uv, q, r1, false, false, &touching)) {
            // A clear crossing of the first ray counts at once. One at a segment end counts only
            // if the second, differently sloped ray meets the same segment too.
            if (touching == 0 || Geom_SegmentsIntersect2D(prev, uv, q, r2, false, false, nullptr)) crossings++;
        }
        std::memcpy(prev, uv, sizeof prev);
        if (end) startLoop = true;
    }
    return crossings % 2;
}

bool Surf_LoadPlanarBoundary(const BoundaryRecord* boundary, BoundaryFrame* frame)
{
    const int32_t set = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_PREV, ID_MAX);
    if (Id_IsNone(set)) return false;
    // Only the first loop is sampled, so the plane, extents and orientation come from it alone.
    bool ok = Surf_SampleBoundaryLoops(boundary, set, false);
    double n[3] = {0, 0, 1};
    ok = ok && Geom_FitPlane(set, n);
    BoundarySample s1, s2;
    ok = ok && Db_Read(1, &s1, set) && Db_Read(2, &s2, set);
    if (!ok) {
        Db_DeleteSet(DBT_POINT_LIST, set);
        return false;
    }
    const double p1[3] = {s1.x, s1.y, s1.z}, p2[3] = {s2.x, s2.y, s2.z};
    double d[3], x[3], y[3];
    Pt_Sub(p2, p1, d);
    // Crossing twice removes any part of d along the normal, leaving x in the plane. With n
    // (0,0,1) and d (2,0,0), y is (0,2,0) and x is (2,0,0) before scaling.
    Pt_Cross(n, d, y);
    Pt_Cross(y, n, x);
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    Vec_Normalize(&x[0], &x[1], &x[2], true);
    Vec_Normalize(&y[0], &y[1], &y[2], true);
    // Zero makes Surf_BoundarySampleUV take the planar path in the inside test below.
    frame->mappingSurface = 0;
    frame->kindInEffect = SURF_BOUNDARY;
    std::memcpy(frame->origin, p1, sizeof p1);
    std::memcpy(frame->normal, n, sizeof n);
    std::memcpy(frame->xAxis, x, sizeof x);
    std::memcpy(frame->yAxis, y, sizeof y);
    // The ranges start inverted so that the first sample sets both ends.
    frame->uRange[0] = frame->vRange[0] = EXTENT_START;
    frame->uRange[1] = frame->vRange[1] = -EXTENT_START;
    BoundarySample s;
    for (int32_t e = 1; Db_Read(e, &s, set); e++) {
        const double p[3] = {s.x, s.y, s.z};
        double u, v;
        PlaneCoords(frame, p, &u, &v);
        frame->uRange[0] = std::fmin(frame->uRange[0], u);
        frame->uRange[1] = std::fmax(frame->uRange[1], u);
        frame->vRange[0] = std::fmin(frame->vRange[0], v);
        frame->vRange[1] = std::fmax(frame->vRange[1], v);
    }
    // Orientation: the first turn that is not straight and whether the middle of its chord lies
    // inside decide whether the outer loop runs counter-clockwise about the normal.
    BoundarySample sa, sb, sc;
    for (int32_t k = 1; Db_Read(k, &sa, set) && Db_Read(k + 1, &sb, set) && Db_Read(k + 2, &sc, set); k++) {
        const double A[3] = {sa.x, sa.y, sa.z}, B[3] = {sb.x, sb.y, sb.z}, C[3] = {sc.x, sc.y, sc.z};
        if (Vec_Collinear(A, B, C)) continue;
        double ab[3], ac[3], c[3];
        Pt_Sub(B, A, ab);
        Pt_Sub(C, A, ac);
        Pt_Cross(ab, ac, c);
        const bool left = Vec_Dot(c, frame->normal) > 0;
        const double mid[3] = {(A[0] + C[0]) / 2, (A[1] + C[1]) / 2, (A[2] + C[2]) / 2};
        const bool inside = Surf_PointInBoundary(set, frame, true, mid) != 0;
        // A left turn with its chord middle inside, or a right turn with it outside, means
        // counter-clockwise. A clockwise square (0,0), (0,1), (1,1) turns right with the middle
        // (0.5,0.5) inside, so the frame flips.
        if (left != inside) {
            for (int i = 0; i < 3; i++) {
                // Reversing the normal and y together while keeping x leaves the frame
                // right-handed.
                frame->normal[i] = -frame->normal[i];
                frame->yAxis[i] = -frame->yAxis[i];
            }
            // Negating v also swaps its ends: a range of 1 to 4 becomes -4 to -1.
            const double vmin = frame->vRange[0];
            frame->vRange[0] = -frame->vRange[1];
            frame->vRange[1] = -vmin;
        }
        break;
    }
    // The inside test may have stored (u, v) from before the flip in these samples, so they must
    // not outlive this call.
    Db_DeleteSet(DBT_POINT_LIST, set);
    return true;
}
