// Extent, scaling, point sizes, boundary check and spacing of one boundary-mesher loop.
#include "mesh/bmesh_prepare.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"
#include "mesh/bmesh_cut_grid.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"

namespace {

constexpr int32_t MSG_COINCIDENT = 10380;
constexpr int32_t MSG_INTERSECTION = 10229;
// At or below this a stored size counts as not set, and a spacing as coincident points.
constexpr double BMESH_PREPARE_TINY = 1e-15;

double Dist2D(const BoundaryPointRecord& a, const BoundaryPointRecord& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void ReportCoincident(int32_t nodeA, int32_t nodeB)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_COINCIDENT, static_cast<long>(nodeA), static_cast<long>(nodeB));
}

// The neighbours of a position: the positions either side, wrapping from the first to the last.
bool ReadTriple(int32_t loop, int32_t p, int32_t first, int32_t last, BoundaryPointRecord* prev,
                BoundaryPointRecord* at, BoundaryPointRecord* next)
{
    // Neighbours are found by p - 1 and p + 1, not by BMesh_NextPoint, so the loop's positions
    // should run without gaps; callers skip a point when one of the three reads fails. With
    // positions 1 to 4, p = 1 takes 4 and 2. In a loop of one position the point is its own
    // neighbour on both sides.
    return BMesh_ReadPoint(loop, p, at) && BMesh_ReadPoint(loop, p == first ? last : p - 1, prev) &&
           BMesh_ReadPoint(loop, p == last ? first : p + 1, next);
}

bool ReadPrepareNode(int32_t id, double out[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Id_IsValid(id) || !Db_Read(key, &n)) return false;
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return true;
}

}  // namespace

// Widens the option block's box without resetting it, so calls for several loops build one common
// box, and its starting values must be in place before the first call.
void BMesh_LoopExtent(int32_t loop)
{
    BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    if (!o) return;
    for (int32_t p = BMesh_FirstPoint(loop); p <= BMesh_LastPoint(loop); p = BMesh_NextPoint(BMESH_NEXT_UP, loop, p)) {
        BoundaryPointRecord pt;
        if (!BMesh_ReadPoint(loop, p, &pt)) continue;
        o->maxX = std::fmax(o->maxX, pt.x);
        o->maxY = std::fmax(o->maxY, pt.y);
        o->minX = std::fmin(o->minX, pt.x);
        o->minY = std::fmin(o->minY, pt.y);
    }
    // A box of no extent gets DBL_MAX as its sum, which BMesh_NormaliseScale recognises and leaves
    // unscaled.
    o->extentSum = (o->maxX - o->minX) + (o->maxY - o->minY);
    if (o->extentSum == 0) o->extentSum = DBL_MAX;
}

// Enlarges a small region until its shorter extent is 1: a box of 0.25 by 2 gets s = 4 and becomes
// 1 by 8. It needs the box from BMesh_LoopExtent, and it records the scale so that
// BMesh_PlaneToModel can divide it out again.
void BMesh_NormaliseScale(int32_t loop)
{
    BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    if (!o) return;
    const double ex = o->maxX - o->minX, ey = o->maxY - o->minY;
    const double e = ex < ey ? ex : ey;
    // Written as a negated test so that a NaN extent also leaves the loop unscaled, as does a box
    // with no width or no height.
    if (!(e > BMESH_PREPARE_TINY && e < 1.0)) return;
    const double s = 1.0 / e;
    o->coordinateScale = s;
    o->scaled = 1;
    for (int32_t p = BMesh_FirstPoint(loop); p <= BMesh_LastPoint(loop); p = BMesh_NextPoint(BMESH_NEXT_UP, loop, p)) {
        BoundaryPointRecord pt;
        if (!BMesh_ReadPoint(loop, p, &pt)) continue;
        pt.x *= s;
        pt.y *= s;
        // Sizes belong to the old scale; a zero makes BMesh_FitPointSizes set them afresh from the
        // scaled spacing.
        pt.size = 0;
        BMesh_WritePoint(loop, p, &pt);
    }
    o->maxX *= s;
    o->maxY *= s;
    o->minX *= s;
    o->minY *= s;
    // s is above 1 here, so multiplying DBL_MAX would overflow to infinity.
    if (o->extentSum != DBL_MAX) o->extentSum *= s;
}

bool BMesh_FitPointSizes(int32_t loop)
{
    const BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    const double ratio = o ? o->maxAspectRatio : 2.0;
    const int32_t first = BMesh_FirstPoint(loop), last = BMesh_LastPoint(loop);
    // The test against BMESH_NONE_UP keeps p++ from running past the largest int32_t.
    for (int32_t p = first; p <= last && p != BMESH_NONE_UP; p++) {
        BoundaryPointRecord prev, at, next;
        if (!ReadTriple(loop, p, first, last, &prev, &at, &next)) continue;
        // The mean distance to the two neighbours. A stored size survives while this lies within a
        // factor of ratio of it: at ratio 2, a size of 1 is kept for g from 0.5 to 2 and replaced
        // by g outside that.
        const float g = static_cast<float>((Dist2D(prev, at) + Dist2D(at, next)) / 2);
        if (g < at.size / ratio || g > at.size * ratio || std::fabs(at.size) <= BMESH_PREPARE_TINY) {
            // g is a mean, so it is this small only when both neighbours lie practically on the
            // point.
            if (g <= BMESH_PREPARE_TINY) {
                ReportCoincident(prev.nodeId, next.nodeId);
                return false;
            }
            at.size = g;
            if (!BMesh_WritePoint(loop, p, &at)) return false;
        }
    }
    return true;
}

// Compares each segment with the later ones and stops at the first fault, having printed its
// message. An empty loop passes.
bool BMesh_CheckBoundary(int32_t loop)
{
    const int32_t first = BMesh_FirstPoint(loop), last = BMesh_LastPoint(loop);
    if (first == BMESH_NONE_UP) return true;
    // The loop's points read once, in order, with whether each could be read.
    std::vector<BoundaryPointRecord> pts;
    // An unreadable point keeps its slot so that the indexes of pts, read and the grid agree; its
    // flag of 0 drops the segments that touch it.
    std::vector<uint8_t> read;
    std::vector<int32_t> positions;
    for (int32_t p = first; p <= last; p = BMesh_NextPoint(BMESH_NEXT_UP, loop, p)) {
        BoundaryPointRecord r{};
        read.push_back(BMesh_ReadPoint(loop, p, &r) ? 1 : 0);
        pts.push_back(r);
        positions.push_back(p);
    }
    const size_t n = pts.size();
    // The segments that may cross segment i come from a grid of the loop, taken in the order of
    // the scan of every later segment, so that the same pair is reported.
    std::vector<double> xy(2 * n);
    for (size_t i = 0; i < n; i++) {
        xy[2 * i] = pts[i].x;
        xy[2 * i + 1] = pts[i].y;
    }
    BMeshCutGrid grid;
    BMesh_BuildCutGrid(xy.data(), nullptr, static_cast<int32_t>(n), &grid);
    std::vector<int32_t> later;
    char typeName[21];
    bool closingChecked = false;
    // Segment i runs from point i to point i + 1. The closing segment, from the last point back to
    // the first, is never i; it is only met as k.
    for (size_t i = 0; i + 1 < n; i++) {
        const size_t j = i + 1;
        if (!read[i] || !read[j]) continue;
        const BoundaryPointRecord &pi = pts[i], &pj = pts[j];
        if (Dist2D(pi, pj) < BMESH_PREPARE_TINY) {
            ReportCoincident(pi.nodeId, pj.nodeId);
            return false;
        }
        const double a[2] = {pi.x, pi.y}, b[2] = {pj.x, pj.y};
        later.clear();
        for (int32_t k : BMesh_GridSegmentsToMeet(&grid, a, b))
            if (static_cast<size_t>(k) >= j && static_cast<size_t>(k) + 1 < n) later.push_back(k);
        // Ascending order decides which crossing is reported when a segment has several. With n =
        // 5 and i = 1, the candidates are at most 2 and 3, followed by the closing segment 4.
        std::sort(later.begin(), later.end());
        // The closing segment comes last, checked for coincidence the first time it is reached.
        later.push_back(static_cast<int32_t>(n - 1));
        for (size_t at = 0; at < later.size(); at++) {
            // m wraps to 0 for the closing segment alone.
            const size_t k = static_cast<size_t>(later[at]), m = k + 1 == n ? 0 : k + 1;
            if (!read[k] || !read[m]) continue;
            const BoundaryPointRecord &pk = pts[k], &pm = pts[m];
            // The two legs of a hole's connection run along each other by design.
            if (pi.group != 0 && pi.group == pj.group && pi.group == pk.group && pi.group == pm.group) continue;
            // The closing segment turns up for each i, but its own length needs checking only
            // once; the crossing test below still runs each time.
            if (k + 1 == n && !closingChecked) {
                closingChecked = true;
                if (Dist2D(pk, pm) < BMESH_PREPARE_TINY) {
                    ReportCoincident(pk.nodeId, pm.nodeId);
                    return false;
                }
            }
            const double c[2] = {pk.x, pk.y}, d[2] = {pm.x, pm.y};
            if (Geom_SegmentsIntersect2D(a, b, c, d, true, true, nullptr)) {
                Msg_Print(MSGF_ERROR, MSG_INTERSECTION, Entities_TypeName(DBT_NODE, typeName),
                          static_cast<long>(pi.nodeId), static_cast<long>(pj.nodeId), static_cast<long>(pk.nodeId),
                          static_cast<long>(pm.nodeId));
                return false;
            }
        }
    }
    return true;
}

// Measures between the nodes' model positions, so neither the loop's plane coordinates nor their
// scaling affect the result. Both outputs are 0 when no point could be measured.
void BMesh_BoundarySpacing(int32_t loop, double* largest, double* mean)
{
    *largest = 0;
    *mean = 0;
    double sum = 0;
    int64_t n = 0;
    const int32_t first = BMesh_FirstPoint(loop), last = BMesh_LastPoint(loop);
    for (int32_t p = first; p <= last && p != BMESH_NONE_UP; p++) {
        BoundaryPointRecord prev, at, next;
        if (!ReadTriple(loop, p, first, last, &prev, &at, &next)) continue;
        double a[3], b[3], c[3];
        if (!ReadPrepareNode(prev.nodeId, a) || !ReadPrepareNode(at.nodeId, b) || !ReadPrepareNode(next.nodeId, c))
            continue;
        // Each point contributes the mean of its two gaps, so *largest is the largest such mean
        // and not the longest single gap: gaps of 1 and 3 count as 2.
        const double s =
            (std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) + std::hypot(c[0] - b[0], c[1] - b[1], c[2] - b[2])) / 2;
        if (s > *largest) *largest = s;
        sum += s;
        n++;
    }
    // Points skipped above are left out of n, so they do not pull the mean down.
    if (n > 0) *mean = sum / static_cast<double>(n);
}
