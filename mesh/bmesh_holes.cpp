// Hole joining of the boundary mesher: cut scores, loop orientation and the rewritten outer loop.
#include "mesh/bmesh_holes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "entities/entity_hooks.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "mesh/bmesh_cut_grid.h"
#include "mesh/bmesh_decompose.h"
#include "mesh/bmesh_loops.h"
#include "mesh/bmesh_prepare.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_messages.h"

namespace {

// Joins holes one at a time into the outer loop by a cut that is walked out and back.
// BMesh_ConnectHoles prepares the loops, finds which way the outer loop turns and hands the holes
// in order to BMesh_JoinHole, which scores pairs of an outer point and a hole point and rewrites
// the outer loop around the best pair. Scoring works on a copy of the loops read once per hole,
// while the rewriting goes through the loop store. The run's current options are shared state and
// must be set first: they supply the extents and the aspect ratio behind the scores, and one join
// can raise that ratio for the next.
constexpr int32_t MSG_CONNECTING_HOLE = 10438;

// With the loop in memory, a position that holds no point gives a zeroed record, because the
// result of the read is not passed on. Callers must keep to positions inside the loop.
BoundaryPointRecord ReadLoopPoint(int32_t loop, int32_t p)
{
    BoundaryPointRecord r{};
    BMesh_ReadPoint(loop, p, &r);
    return r;
}

// The wrap relies on positions running from first to last without gaps: on a loop 1..4 the point
// before 1 is 4 and the point after 4 is 1.
int32_t PrevOnLoop(int32_t p, int32_t first, int32_t last) { return p == first ? last : p - 1; }
int32_t NextOnLoop(int32_t p, int32_t first, int32_t last) { return p == last ? first : p + 1; }

// Judges one end of a cut by the loop edge closest to it in direction. The larger cosine belongs
// to the smaller angle, so with edges at 30 and 120 degrees from the cut the 30 degree one
// decides. dir must have unit length.
double QuadEndQuality(const double dir[2], const BoundaryPointRecord& at, const BoundaryPointRecord& n1,
                      const BoundaryPointRecord& n2)
{
    double best = -1e300;
    for (const BoundaryPointRecord* n : {&n1, &n2}) {
        double u[2] = {n->x - at.x, n->y - at.y};
        const double l = std::hypot(u[0], u[1]);
        // A neighbour lying on the point itself keeps a zero vector, so its cosine counts as 0, as
        // for a right angle, and nothing is divided by zero.
        if (l > 0) u[0] /= l, u[1] /= l;
        best = std::max(best, dir[0] * u[0] + dir[1] * u[1]);
    }
    return BMesh_AngleApprox(best);
}

// A loop's signed area (positive when it turns counter-clockwise) and the sum of its extent's
// sides.
double LoopSignedArea(int32_t loop, int32_t first, int32_t last, double* extent)
{
    double area = 0, lox = 9.99e30, hix = -9.99e30, loy = 9.99e30, hiy = -9.99e30;
    for (int32_t j = first; j <= last; j++) {
        const BoundaryPointRecord p = ReadLoopPoint(loop, j), q = ReadLoopPoint(loop, NextOnLoop(j, first, last));
        // Shoelace sum, halved at the return. A unit square walked counter-clockwise adds up to 2
        // and gives area 1 with extent 2.
        area += p.x * q.y - q.x * p.y;
        lox = std::fmin(lox, p.x), hix = std::fmax(hix, p.x), loy = std::fmin(loy, p.y), hiy = std::fmax(hiy, p.y);
    }
    *extent = last >= first ? (hix - lox) + (hiy - loy) : 0;
    return area / 2;
}

void DeleteNodes(int32_t nodeList)
{
    if (nodeList == 0) return;
    for (int32_t id = IdList_Next(DBT_ID_BITS, nodeList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, nodeList, id)) {
        int32_t key = id;
        Db_Delete(DBT_NODE, key);
    }
}

}  // namespace

// Tells whether a point one hundredth of the way from a to b lies inside the loop, by counting how
// often a ray from it meets the loop's segments. The rays end beyond maxX, so the options' extent
// has to cover the loop for their far ends to be outside.
bool BMesh_InsideParity(int32_t loop, int32_t first, int32_t last, int32_t a, int32_t b)
{
    const BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    const BoundaryPointRecord pa = ReadLoopPoint(loop, a), pb = ReadLoopPoint(loop, b);
    const double T[2] = {pa.x + (pb.x - pa.x) * 0.01, pa.y + (pb.y - pa.y) * 0.01};
    // Two rays with slightly different slopes: where the first runs through a corner of the loop,
    // the second will often miss it and give a plain count.
    const double R[2][2] = {{o->maxX + 1, o->maxY}, {o->maxX + 1, o->maxY + 1}};
    int32_t crossings[2] = {0, 0}, touches[2] = {0, 0};
    for (int32_t j = first; j <= last; j++) {
        const BoundaryPointRecord p = ReadLoopPoint(loop, j), q = ReadLoopPoint(loop, NextOnLoop(j, first, last));
        const double P[2] = {p.x, p.y}, Q[2] = {q.x, q.y};
        for (int r = 0; r < 2; r++) {
            int32_t touching = 0;
            if (!Geom_SegmentsIntersect2D(T, R[r], P, Q, false, false, &touching)) continue;
            if (touching) touches[r]++;
            else crossings[r]++;
        }
    }
    int32_t n;
    // A ray without touches is preferred. Otherwise touches count half, as a corner belongs to two
    // segments: with no crossings and two touches on the first ray, and some touch on the second,
    // n is 1 and the point is inside.
    if (touches[0] == 0) n = crossings[0];
    else if (touches[1] == 0) n = crossings[1];
    else if (touches[0] % 2 == 0) n = crossings[0] + touches[0] / 2;
    else n = crossings[1] + touches[1] / 2;
    return n % 2 == 1;
}

// Returns true for a loop that turns counter-clockwise, and also when no corner can be found to
// decide by.
bool BMesh_LoopOrientation(int32_t loop, int32_t first, int32_t last)
{
    // A loop that encloses an area turns as its area's sign says. The test at its first corner
    // below is for loops of no area; at a sharp corner (a pole's seam, developed) the point it
    // tests lies next to an edge, where the ray's crossings can be misread.
    double extent = 0;
    const double area = LoopSignedArea(loop, first, last, &extent);
    // The limit grows with the square of the extent, as an area does, so the test does not depend
    // on the model's units. An extent of 20 gives a limit of 4e-7.
    if (std::fabs(area) > 1e-9 * extent * extent) return area > 0;
    // Nearly straight corners are passed over at first. If no corner is left, the tolerance drops
    // tenfold, from 1e-3 down to 1e-7 on the fifth attempt.
    double tolerance = 0.001;
    for (int32_t attempt = 0; attempt < 5; attempt++, tolerance /= 10) {
        for (int32_t p = first; p + 2 <= last; p++) {
            if (BMesh_Collinear3(loop, p, p + 1, p + 2, tolerance)) continue;
            const bool inside = BMesh_InsideParity(loop, first, last, p, p + 2);
            const BoundaryPointRecord p1 = ReadLoopPoint(loop, p), p2 = ReadLoopPoint(loop, p + 1),
                                      p3 = ReadLoopPoint(loop, p + 2);
            const double mx = (p1.x + p3.x) / 2, my = (p1.y + p3.y) / 2;
            // Positive when the corner turns left. For (0,0), (1,0), (1,1) the midpoint is
            // (0.5,0.5) and turn is 0.5. A left turn whose chord starts inside the loop, or a
            // right turn whose chord starts outside, means counter-clockwise.
            const double turn = (p1.x - mx) * (p2.y - my) - (p1.y - my) * (p2.x - mx);
            return (turn > 0) == inside;
        }
    }
    return true;
}

namespace {

// From this many points the loops a hole's cut may meet are searched through a grid: scanning
// every segment for each candidate cut grew with the square of the boundary's points.
constexpr size_t HOLE_GRID_POINTS = 48;

// The loops a hole's cut may meet, read once for the scoring of all its candidate cuts: the outer
// loop, then the hole and the holes after it (the order of the scan), each point with its loop
// and position and its segment's second point, and from HOLE_GRID_POINTS points on their grid.
struct HoleCutLoops {
    struct Range {
        int32_t loop, first, last;
        size_t at;  // where its first point sits in pt
    };
    std::vector<Range> loops;
    std::vector<BoundaryPointRecord> pt;
    // These run parallel to pt. next holds indices into pt, not loop positions, and closes each
    // loop on itself.
    std::vector<int32_t> loopOf, posOf, next;
    bool gridded = false;
    BMeshCutGrid grid;
    std::vector<int32_t> nearPoints;  // the grid's answer, kept for its storage

    // The point at a loop's position as the loop store reads it: a zero point where none is.
    BoundaryPointRecord At(int32_t loop, int32_t p) const
    {
        for (const Range& r : loops)
            if (r.loop == loop) return p >= r.first && p <= r.last ? pt[r.at + static_cast<size_t>(p - r.first)] : BoundaryPointRecord{};
        // Reached for a loop that was not gathered, for instance one that was empty when the loops
        // were read.
        return ReadLoopPoint(loop, p);
    }
};

void ReadHoleCutLoops(int32_t outerLoop, int32_t holeLoop, int32_t lastHoleLoop, HoleCutLoops* H)
{
    // Holes between outerLoop and holeLoop are left out, being part of the outer loop by then.
    // With outer loop 5, hole 7 and last hole 9 the scan visits 5, 7, 8 and 9. holeLoop must be
    // greater than outerLoop for the scan to end.
    for (int32_t loop = outerLoop; loop <= lastHoleLoop; loop = loop == outerLoop ? holeLoop : loop + 1) {
        const int32_t first = BMesh_FirstPoint(loop), last = BMesh_LastPoint(loop);
        if (first == BMESH_NONE_UP) continue;
        const size_t at = H->pt.size();
        H->loops.push_back({loop, first, last, at});
        for (int32_t j = first; j <= last; j++) {
            H->pt.push_back(ReadLoopPoint(loop, j));
            H->loopOf.push_back(loop);
            H->posOf.push_back(j);
            // The point has just been appended, so the size is already the index of its successor.
            // A loop of four points starting at index 10 gets 11, 12, 13 and 10.
            H->next.push_back(j == last ? static_cast<int32_t>(at) : static_cast<int32_t>(H->pt.size()));
        }
    }
    H->gridded = H->pt.size() >= HOLE_GRID_POINTS;
    if (!H->gridded) return;
    std::vector<double> xy(2 * H->pt.size());
    for (size_t i = 0; i < H->pt.size(); i++) {
        xy[2 * i] = H->pt[i].x;
        xy[2 * i + 1] = H->pt[i].y;
    }
    BMesh_BuildCutGrid(xy.data(), H->next.data(), static_cast<int32_t>(H->pt.size()), &H->grid);
}

// Multiplies the angle quality at both ends by a factor for shortness and one for clearance from
// other points. 0 means the cut is unusable or cannot beat best, so a caller learns nothing more
// from it. The loops in H must still match the store.
double ScoreHoleCutIn(HoleCutLoops& H, int32_t outerLoop, int32_t outerFirst, int32_t outerLast, int32_t d,
                      int32_t holeLoop, int32_t holeFirst, int32_t holeLast, int32_t h, double best)
{
    const BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    const BoundaryPointRecord P = H.At(outerLoop, d), Q = H.At(holeLoop, h);
    // Coincident ends have no direction, and the division by the length below would fail.
    if (std::fabs(Q.x - P.x) + std::fabs(Q.y - P.y) < 2e-15) return 0;
    // Short cuts score higher: with extentSum 20 and ends 3 apart in x and 1 in y, s is 16 / 20 =
    // 0.8.
    const double s = (o->extentSum - std::fabs(P.x - Q.x) - std::fabs(P.y - Q.y)) / o->extentSum;
    double D[2] = {Q.x - P.x, Q.y - P.y};
    const double l = std::hypot(D[0], D[1]);
    D[0] /= l, D[1] /= l;
    const double minusD[2] = {-D[0], -D[1]};
    const int32_t pPrev = PrevOnLoop(d, outerFirst, outerLast), pNext = NextOnLoop(d, outerFirst, outerLast);
    const int32_t qPrev = PrevOnLoop(h, holeFirst, holeLast), qNext = NextOnLoop(h, holeFirst, holeLast);
    const double X = QuadEndQuality(D, P, H.At(outerLoop, pPrev), H.At(outerLoop, pNext)) *
                     QuadEndQuality(minusD, Q, H.At(holeLoop, qPrev), H.At(holeLoop, qNext)) * s;
    // The clearance factor k never exceeds 1, so a cut already below best can be dropped before
    // the costly search of the loops.
    if (X < best) return 0;
    const double ratio = o->maxAspectRatio;
    const double M = std::min(P.size, Q.size);
    // limit is the clearance below which a cut is refused, mean the one below which it loses
    // score. Sizes 2 and 4 with ratio 2 give limit 1 and mean 1.5: a point 0.9 away refuses the
    // cut, one 1.2 away makes k 0.8, and one 1.6 away changes nothing.
    const double mean = (P.size + Q.size) / (2 * ratio), limit = M / ratio;
    double e = mean, k = 1.0;
    const double A[2] = {P.x, P.y}, B[2] = {Q.x, Q.y};
    // A point further from the cut than the larger of limit and mean changes nothing below: the
    // grid gives the points within that of the cut, in place of every point of the loops.
    const double w = std::max(limit, mean);
    if (H.gridded) {
        if (BMesh_GridCrossesSegment(&H.grid, A, B)) return 0;
        BMesh_GridPointsNear(&H.grid, A, B, w, &H.nearPoints);
    } else {
        H.nearPoints.clear();
        for (size_t i = 0; i < H.pt.size(); i++) {
            const BoundaryPointRecord &a = H.pt[i], &b = H.pt[static_cast<size_t>(H.next[i])];
            const double U[2] = {a.x, a.y}, W[2] = {b.x, b.y};
            if (Geom_SegmentsIntersect2D(A, B, U, W, true, true, nullptr)) return 0;
            // Each point is the second point of exactly one segment, so this lists every point
            // once.
            H.nearPoints.push_back(H.next[i]);
        }
    }
    for (int32_t i : H.nearPoints) {
        const int32_t loop = H.loopOf[static_cast<size_t>(i)], j1 = H.posOf[static_cast<size_t>(i)];
        const BoundaryPointRecord& b = H.pt[static_cast<size_t>(i)];
        if ((loop == outerLoop && j1 == d) || (loop == holeLoop && j1 == h)) continue;
        const double V = Geom_PointSegmentDistance2D(P.x, P.y, Q.x, Q.y, b.x, b.y, false, nullptr);
        const bool neighbour =
            (loop == outerLoop && (j1 == pPrev || j1 == pNext)) || (loop == holeLoop && (j1 == qPrev || j1 == qNext));
        // The points next to the cut's ends may lie closer than limit, since short edges there are
        // normal; they still lower k below.
        if (!neighbour && V < limit) return 0;
        if (V < e) {
            e = V;
            k = mean > 0 ? 1 - (mean - e) / mean : 1.0;
            if (X * k < best) return 0;
        }
    }
    return X * k;
}

}  // namespace

// Reads all the loops again on every call. BMesh_JoinHole scores against one shared copy instead.
double BMesh_ScoreHoleCut(int32_t outerLoop, int32_t outerFirst, int32_t outerLast, int32_t d, int32_t holeLoop,
                          int32_t holeFirst, int32_t holeLast, int32_t h, int32_t lastHoleLoop, double best)
{
    HoleCutLoops H;
    ReadHoleCutLoops(outerLoop, holeLoop, lastHoleLoop, &H);
    return ScoreHoleCutIn(H, outerLoop, outerFirst, outerLast, d, holeLoop, holeFirst, holeLast, h, best);
}

bool BMesh_JoinHole(const BoundaryRecord* boundary, int32_t outerLoop, int32_t holeLoop, int32_t lastHoleLoop,
                    bool outerOrientation)
{
    BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    const int32_t L = BMesh_LastPoint(outerLoop), m = BMesh_LastPoint(holeLoop);
    if (L == BMESH_NONE_DOWN || m == BMESH_NONE_DOWN) return false;
    // On long loops the search stops at the first cut scoring 1.0 or more instead of trying every
    // pair.
    const bool quick = L > o->quickCutNodes || m > o->quickCutNodes;
    double best = 0;
    int32_t r = 0, q = 0;
    HoleCutLoops reach;
    ReadHoleCutLoops(outerLoop, holeLoop, lastHoleLoop, &reach);
    // The second pass runs only when no cut was usable. A ratio of 100 in place of a smaller one
    // shrinks the clearance demanded: sizes 2 and 4 then need only 0.02.
    for (int32_t pass = 0; pass < 2 && best <= 0; pass++) {
        if (pass == 1) o->maxAspectRatio = 100.0;  // stays raised for the rest of the run
        for (int32_t hq = 1; hq <= m && !(quick && best >= 1.0); hq++)
            for (int32_t orr = 1; orr <= L; orr++) {
                const double score = ScoreHoleCutIn(reach, outerLoop, 1, L, orr, holeLoop, 1, m, hq, best);
                // The strict comparison keeps the first of equal cuts and never accepts a score of
                // 0.
                if (score > best) {
                    best = score;
                    r = orr;
                    q = hq;
                    if (quick && best >= 1.0) break;
                }
            }
    }
    if (best <= 0) {
        Msg_Print(MSGF_ERROR, MSG_NO_DECOMPOSITION, static_cast<long>(boundary->mappingSurface));
        return false;
    }
    // The hole has to be walked against the outer loop's turn, so that the joined loop keeps the
    // mesh area on one side throughout.
    const bool backwards = BMesh_LoopOrientation(holeLoop, 1, m) == outerOrientation;
    const uint8_t group = static_cast<uint8_t>(holeLoop - outerLoop);
    BoundaryPointRecord S = ReadLoopPoint(outerLoop, r), H = ReadLoopPoint(holeLoop, q);
    double len = 0;
    int32_t n = 1;
    std::vector<double> fractions;
    BMesh_CutPoints(boundary, &S, &H, &len, &fractions, &n, 0, 0, true, false);
    S.group = H.group = group;
    // The ends go back before any copying, so the copies made below take their group and other
    // changes along.
    if (!BMesh_WritePoint(outerLoop, r, &S) || !BMesh_WritePoint(holeLoop, q, &H)) return false;

    // The joined loop grows by the hole's m points and 2 * n places for the cut's two directions.
    // With L = 4, m = 4, n = 1 and r = 2, points 3 and 4 move to 9 and 10, the hole fills 3 to 6,
    // and 7 and 8 repeat the hole's and the outer loop's cut ends.
    const int32_t room = 2 * n + m;
    // Runs from the end downwards, so that no point is overwritten before it has been moved.
    for (int32_t p = L; p > r; p--) {
        const BoundaryPointRecord pt = ReadLoopPoint(outerLoop, p);
        if (!BMesh_WritePoint(outerLoop, p + room, &pt)) return false;
    }
    int32_t pos = r + 1;
    if (!BMesh_AddCutPoints(boundary, outerLoop, &pos, &S, &H, false, false, 1, n, &fractions, 0, group)) return false;
    for (int32_t i = 0, p = q; i < m; i++) {
        const BoundaryPointRecord pt = ReadLoopPoint(holeLoop, p);
        if (!BMesh_WritePoint(outerLoop, r + n + i, &pt)) return false;
        p = backwards ? PrevOnLoop(p, 1, m) : NextOnLoop(p, 1, m);
    }
    // Mirrors the outward cut, both ends included, into the places after the hole: r + kk is
    // copied to r + room - kk.
    for (int32_t kk = 0; kk <= n; kk++) {
        BoundaryPointRecord pt = ReadLoopPoint(outerLoop, r + kk);
        pt.group = group;
        if (!BMesh_WritePoint(outerLoop, r + room - kk, &pt)) return false;
    }
    // The hole's points now live in the outer loop; emptying the old loop keeps them from being
    // held twice.
    BMesh_ClearLoop(holeLoop);
    return true;
}

bool BMesh_ConnectHoles(const BoundaryRecord* boundary, int32_t shownId, int32_t outerLoop, int32_t holeCount,
                        int32_t nodeList, bool report)
{
    if (holeCount <= 0) return true;
    for (int32_t loop = outerLoop; loop <= outerLoop + holeCount; loop++) BMesh_LoopExtent(loop);
    for (int32_t loop = outerLoop; loop <= outerLoop + holeCount; loop++)
        if (!BMesh_FitPointSizes(loop)) {
            DeleteNodes(nodeList);
            return false;
        }
    // Taken once, before the first join, and used for all holes: every hole is inserted against
    // this same direction.
    const bool orientation = BMesh_LoopOrientation(outerLoop, 1, BMesh_LastPoint(outerLoop));
    char typeName[21];
    for (int32_t i = 1; i <= holeCount; i++) {
        if (report)
            Msg_Print(MSGF_HILITE, MSG_CONNECTING_HOLE, static_cast<long>(i), Entities_TypeName(DBT_BOUNDARY, typeName),
                      static_cast<long>(shownId));
        // The last hole's number goes along so that a cut also keeps clear of the holes still
        // waiting to be joined.
        if (!BMesh_JoinHole(boundary, outerLoop, outerLoop + i, outerLoop + holeCount, orientation)) {
            DeleteNodes(nodeList);
            return false;
        }
    }
    return true;
}
