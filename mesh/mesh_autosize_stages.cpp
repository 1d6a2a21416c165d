// Stages of automatic mesh sizing that work curve by curve or surface by surface: the surface
// growth fields, the curvature refinement of arcs, and the balancing of mapped surfaces.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_size_word.h"
#include "mesh/mesh_surface_driver.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Adjusts element counts on curves that already have a size, each stage reading the database and
// writing its result back. Curvature refinement raises the counts of arcs and replaces the mesh of
// splines and solid edges by chosen sample points. The small-feature stage lowers counts around
// short face loops, and the balancing stage adds elements until the sides of a surface match,
// using Mesh_SetCurveCount so that custom meshes keep their intervals. Stages share no state
// except the records, so each one works from the counts left by the stage before it.
constexpr double DEG = 0.017453292519943295;
constexpr double NO_RADIUS = 9.99e30;
constexpr int32_t STAGE_KEPT_BITS =
    CURVE_MESH_BY_LENGTH | static_cast<int32_t>(CURVE_MESH_CENTER_MASK) | CURVE_MESH_KIND_MASK;

// Equals half the tangent of half the angle: 90 degrees gives 0.5 and 60 gives about 0.289. The
// two early returns keep the zeros of the sine at 0 and 180 degrees out of the division.
double ElementRatio(double phiDegrees)
{
    if (phiDegrees > 179.9) return 0.5;
    if (phiDegrees < 0.1) return 0.0;
    const double phi = phiDegrees * DEG;
    return (1.0 - std::cos(phi)) / (2.0 * std::sin(phi));
}

// Keeps the flag bits of the old word around a new count (clamped and reported).
int32_t WordWithCount(int32_t oldWord, int64_t count)
{
    int32_t n = 0;
    Mesh_ClampCount(count, &n);
    return n | (oldWord & STAGE_KEPT_BITS);
}

}  // namespace

void Mesh_SetSurfaceGrowth(int32_t surfaceSet, double growthFactor, double refinementRatio)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, surfaceSet, id)) {
        SurfaceRecord s;
        if (!Db_Read(id, &s)) continue;
        s.meshSize = static_cast<float>(growthFactor);  // the growth factor field
        s.refineRatio = static_cast<float>(refinementRatio);
        int32_t key = id;
        Db_Write(key, &s);
    }
}

// Gives the same measure as ElementRatio, but from points: the angle under the chord follows from
// chord and radius. A chord as long as the radius spans 60 degrees and yields about 0.289. A
// vanishing radius yields 0, which passes any positive limit.
double Mesh_ChordRatio(const double anchor[3], const double other[3], const double centre[3])
{
    double c2 = 0.0, r2 = 0.0;
    for (int i = 0; i < 3; i++) {
        c2 += (other[i] - anchor[i]) * (other[i] - anchor[i]);
        r2 += (anchor[i] - centre[i]) * (anchor[i] - centre[i]);
    }
    const double radius = std::sqrt(r2), chord = std::sqrt(c2);
    if (!(radius > 1e-15)) return 0.0;
    // Longer than the diameter: no arc of this circle has such a chord, so the test must fail.
    if (chord > 2.0 * radius) return NO_RADIUS;
    return 0.5 * std::tan(M_PI / 2.0 - std::acos(chord / (2.0 * radius)));
}

// Only ever raises n, one step at a time. An arc of 90 degrees with n = 1 and a limit of 0.1 goes
// through 0.5, 0.207 and 0.134 and stops at n = 4 with 0.0995. A count or limit that is not
// positive returns n unchanged.
int32_t Mesh_ArcCountForRatio(double angleDegrees, int32_t n, double ratio)
{
    if (n <= 0 || !(ratio > 0.0)) return n;
    while (n < MESHSIZE_MAX_COUNT && ElementRatio(angleDegrees / n) > ratio) n++;
    return n;
}

namespace {

constexpr int32_t SAMPLE_COUNT = 200;

// One point on the curve at parameter t, with the centre of its curvature circle. keep says that
// the point remains a mesh node, visited that a walk has already started from it.
struct Sample {
    double t;
    double p[3];
    double centre[3];
    bool keep;
    bool visited;
};
// Lets the samples be processed by radius while the node array itself stays in curve order.
struct SampleOrder {
    int32_t node;
    double radius;
};

double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Compares the length with the distance between the end points. A curve that cannot be evaluated,
// or has no length, counts as not straight and so goes on to sampling.
bool IsStraight(const CurveRecord& c, const BsplineRecord& b)
{
    double a[3], e[3];
    if (!Curve_EvalPoint(&c, &b, 0.0, a) || !Curve_EvalPoint(&c, &b, 1.0, e)) return false;
    const double len = Curve_Length(&c, &b, false);
    return len > 0.0 && std::fabs(len - Distance(a, e)) <= 1e-9 * len;
}

// Keeps the samples that curvature and the element size need and writes them as the curve's
// custom mesh; a curve that would need 160 or more of them keeps its size.
void RefineSampled(int32_t id, const CurveRecord& c, const BsplineRecord& b, double elementSize, double ratio)
{
    // Static buffers are refilled on each call, so calls must not overlap.
    static Sample node[SAMPLE_COUNT];
    static SampleOrder order[SAMPLE_COUNT];
    for (int32_t i = 0; i < SAMPLE_COUNT; i++) {
        node[i] = Sample{static_cast<double>(i) / (SAMPLE_COUNT - 1), {0, 0, 0}, {0, 0, 0}, true, false};
        order[i] = SampleOrder{i, NO_RADIUS};
        // A point that fails ends the work before anything is written, so the curve keeps its
        // mesh.
        if (!Curve_EvalPoint(&c, &b, node[i].t, node[i].p)) return;
    }
    for (int32_t i = 1; i < SAMPLE_COUNT - 1; i++) {
        // The circle through a sample and its two neighbours gives the local radius; without such
        // a circle the radius stays at NO_RADIUS and curvature sets no limit.
        if (Vec_Circumcenter(node[i - 1].p, node[i].p, node[i + 1].p, node[i].centre))
            order[i].radius = Distance(node[i].p, node[i].centre);
        if (!(order[i].radius < NO_RADIUS)) order[i].radius = NO_RADIUS;
    }
    // The end samples have a neighbour on one side only and borrow the circle of the sample next
    // to them.
    std::memcpy(node[0].centre, node[1].centre, sizeof node[0].centre);
    order[0].radius = order[1].radius;
    std::memcpy(node[SAMPLE_COUNT - 1].centre, node[SAMPLE_COUNT - 2].centre, sizeof node[0].centre);
    order[SAMPLE_COUNT - 1].radius = order[SAMPLE_COUNT - 2].radius;
    // The tightest bends come first, so their closely spaced nodes are settled before flatter
    // stretches choose theirs. Equal radii keep curve order.
    std::stable_sort(order, order + SAMPLE_COUNT,
                     [](const SampleOrder& a, const SampleOrder& b) { return a.radius < b.radius; });

    for (int32_t s = 0; s < SAMPLE_COUNT; s++) {
        const double R = order[s].radius;
        int32_t j = order[s].node;
        if (!node[j].keep) continue;
        bool pending = false, restarted = false;
        // Runs at most twice for a sample: once from the sample itself and, if the walk meets
        // points already removed, once more from the last point that passed.
        for (bool again = true; again;) {
            again = false;
            node[j].visited = true;
            for (int32_t d = -1; d <= 1 && !again; d += 2) {
                int32_t k = j + d;
                while (k >= 0 && k < SAMPLE_COUNT) {
                    if (!node[k].keep) {
                        if (std::abs(k - j) > 1 && !pending && !restarted) {
                            // Begin again from the last node that passed, with this radius.
                            pending = true;
                            node[j].visited = false;
                            const int32_t back = k - d;
                            double dir[3], len = 0.0;
                            for (int a = 0; a < 3; a++) {
                                dir[a] = node[back].centre[a] - node[back].p[a];
                                len += dir[a] * dir[a];
                            }
                            len = std::sqrt(len);
                            // Moves the centre of the new starting point along its own direction
                            // to distance R, so that the ratio test uses the radius of the sample
                            // that began the walk.
                            if (len > 0.0 && R < NO_RADIUS)
                                for (int a = 0; a < 3; a++) node[back].centre[a] = node[back].p[a] + dir[a] / len * R;
                            j = back;
                            again = true;
                        }
                        break;
                    }
                    if (node[k].visited) break;
                    // The walk ends at the first point that lies more than one element away or
                    // whose chord bends too much; k is then one step past the last good point.
                    if (Distance(node[k].p, node[j].p) > elementSize) break;
                    if (R < NO_RADIUS && Mesh_ChordRatio(node[j].p, node[k].p, node[j].centre) > ratio) break;
                    k += d;
                }
                if (again) break;
                const int32_t e = k - d;
                // Only points strictly between the start and the last good point go, so both
                // remain as nodes. For the same reason the first and last samples of the curve are
                // never removed.
                for (int32_t m = std::min(j, e) + 1; m < std::max(j, e); m++) node[m].keep = false;
            }
            if (again) {
                restarted = true;
                pending = false;
            }
        }
    }
    int32_t kept = 0;
    for (const Sample& n : node) kept += n.keep ? 1 : 0;
    if (kept >= CURVE_MESH_SEGMENTS_MAX) return;  // a record of more than 160 intervals is refused
    CurveMeshSegmentsRecord rec;
    std::memset(&rec, 0, sizeof rec);
    int32_t slot = 0;
    // Each kept sample after the first closes an interval of one element. Kept samples 0, 50 and
    // 199 give two intervals ending at about 0.251 and at 1; the last end is set to exactly 1.
    for (int32_t i = 1; i < SAMPLE_COUNT; i++) {
        if (!node[i].keep) continue;
        rec.word[slot] = 1;
        rec.bias[slot] = 1.0f;
        rec.end[slot] = i == SAMPLE_COUNT - 1 ? 1.0f : static_cast<float>(node[i].t);
        slot++;
    }
    int32_t key = id;
    Db_Delete(DBT_CURVE_MESH_SEGMENTS, key);
    key = id;
    // The curve is marked custom only after its interval record has been stored, so a failed write
    // leaves no mark without a record.
    if (!Db_Write(key, &rec)) return;
    CurveRecord w = c;
    w.meshDivisions = (kept - 1) | CURVE_MESH_CUSTOM;
    Db_Write(id, &w);
}

}  // namespace

void Mesh_RefineCurvesByCurvature(int32_t curveSet, double elementSize, double ratio)
{
    if (!(ratio > 0.0)) return;
    for (int32_t id = IdList_Next(DBT_ID_BITS, curveSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, curveSet, id)) {
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b) || c.kind == CURVE_LINE) continue;
        // Splines, and solid edges (whose arcs are not told apart here), follow their curvature
        // by sampling; a straight solid edge keeps its count.
        if (c.kind == CURVE_SPLINE || c.kind == CURVE_BSPLINE || c.kind == CURVE_SOLID_EDGE) {
            if (c.kind == CURVE_SOLID_EDGE && IsStraight(c, b)) continue;
            RefineSampled(id, c, b, elementSize, ratio);
            continue;
        }
        if (c.kind != CURVE_ARC && c.kind != CURVE_CIRCLE) continue;
        double n3[3], pc[3], s[3], e[3], angle = 0.0, radius = 0.0;
        if (!Curve_ArcGeometry(&c, n3, pc, s, e, &angle, &radius)) continue;
        // A full circle is measured over 360 degrees whatever angle the geometry call returned.
        // With 4 elements and a limit of 0.1 it is raised to 16.
        if (c.kind == CURVE_CIRCLE) angle = 360.0;
        const int32_t n = Curve_DivisionCount(id, true);
        if (n <= 0) continue;
        const int32_t m = Mesh_ArcCountForRatio(angle, n, ratio);
        if (m == n) continue;
        int32_t word = 0;
        // The new word is built from the count alone, and the bias becomes 1, so earlier spacing
        // options of the curve are not carried over.
        Mesh_CombineOptionBits(m, 0, 0, 0, &word);
        Mesh_SetCurveSize(id, word, 1.0);
    }
}

void Mesh_LimitSmallFeatures(int32_t surfaceSet, int32_t maxElements, double maxFeatureSize)
{
    if (maxElements <= 0) return;
    for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, surfaceSet, id)) {
        SurfaceRecord s;
        if (!Db_Read(id, &s) || s.kind != SURF_SOLID_FACE) continue;
        // The engine of this surface has to be selected before Kernel_Current is asked for its
        // function table.
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        int32_t loops = 0, count = 0, *list = nullptr;
        if (e == nullptr || e->getOrderedFaceCurveList == nullptr ||
            !e->getOrderedFaceCurveList(s.faceHandle, &loops, &count, &list) || list == nullptr)
            continue;
        // The list is copied and released at once, so the later early exits have nothing to free.
        std::vector<int32_t> entries(list, list + count);
        if (e->free != nullptr) e->free(list);
        // A 0 closes each loop within entries, and every loop is judged by itself.
        for (int32_t start = 0; start < count;) {
            int32_t end = start;
            while (end < count && entries[end] != 0) end++;
            std::vector<int32_t> ids, counts;
            std::vector<double> lengths;
            int64_t total = 0;
            double perimeter = 0.0;
            bool readable = true;
            for (int32_t i = start; i < end; i++) {
                const int32_t cid = std::abs(entries[i]);
                CurveRecord c;
                static BsplineRecord b;
                if (!Curve_ReadById(cid, &c, &b)) {
                    readable = false;  // an unreadable curve leaves the loop alone
                    break;
                }
                ids.push_back(cid);
                counts.push_back(Curve_DivisionCount(cid, true));
                lengths.push_back(Curve_Length(&c, &b, false));
                total += counts.back();
                perimeter += lengths.back();
            }
            start = end + 1;
            // Perimeter divided by pi is the diameter of a circle of the same length, and this is
            // what the size limit is compared with: a perimeter of 6.28 counts as size 2.
            if (!readable || ids.empty() || !(perimeter / M_PI < maxFeatureSize) || total <= maxElements) continue;
            // Takes one element at a time from the curve whose elements are shortest. Lengths 3
            // and 4 with counts 6 and 4 and a limit of 8 end as 4 and 4. No curve goes below one
            // element, so a loop of many curves can stay above the limit.
            while (total > maxElements) {
                int32_t pick = -1;
                for (size_t k = 0; k < ids.size(); k++)
                    if (counts[k] > 1 && (pick < 0 || lengths[k] / counts[k] < lengths[pick] / counts[pick]))
                        pick = static_cast<int32_t>(k);
                if (pick < 0) break;
                counts[pick]--;
                total--;
            }
            for (size_t k = 0; k < ids.size(); k++) {
                CurveRecord c;
                if (!Db_Read(ids[k], &c)) continue;
                Mesh_SetCurveSize(ids[k], WordWithCount(c.meshDivisions, counts[k]),
                                  c.meshBias == 0.0f ? 1.0 : c.meshBias);
            }
        }
    }
}

void Mesh_SetCurveCount(int32_t curveId, int32_t n)
{
    CurveRecord c;
    if (!Db_Read(curveId, &c)) return;
    CurveMeshSegmentsRecord rec;
    int32_t key = curveId;
    // A curve marked custom whose interval record cannot be read is treated like a plain one and
    // simply gets the count.
    if ((c.meshDivisions & CURVE_MESH_CUSTOM) == 0 || !Db_Read(key, &rec)) {
        c.meshDivisions = WordWithCount(c.meshDivisions, n);
        Db_Write(curveId, &c);
        return;
    }
    static BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return;
    const int32_t segments = Curve_CustomSegmentCount(&rec);
    if (segments < 1) return;
    // A custom mesh only grows: each round adds one element until there are at least n, and a mesh
    // that already has more is left alone.
    for (;;) {
        int32_t points = 0, centre = 0, kind = 0;
        double bias = 1.0, *params = nullptr;
        if (!Curve_MeshDivisions(curveId, &c, &b, true, &points, &bias, &centre, &kind, &params)) return;
        const int32_t m = points - 1;
        if (m >= n) {
            Curve_FreeDivisions(&params);
            return;
        }
        // The longest element gets one more element in the interval that holds it.
        double longest = 0.0, prev[3], cur[3];
        int32_t at = 0;
        bool ok = Curve_DivisionPoint(&c, &b, 0, points, bias, centre, kind, params, prev);
        for (int32_t i = 1; ok && i < points; i++) {
            ok = Curve_DivisionPoint(&c, &b, i, points, bias, centre, kind, params, cur);
            const double d =
                std::sqrt((cur[0] - prev[0]) * (cur[0] - prev[0]) + (cur[1] - prev[1]) * (cur[1] - prev[1]) +
                          (cur[2] - prev[2]) * (cur[2] - prev[2]));
            if (d > longest) {
                longest = d;
                // Element i - 1 lies between points i - 1 and i. Among equally long elements the
                // first is taken.
                at = i - 1;
            }
            std::memcpy(prev, cur, sizeof prev);
        }
        Curve_FreeDivisions(&params);
        if (!ok) return;
        // Running sums turn the element number into an interval: with 2, 3 and 1 elements, element
        // 3 falls in the second interval, because 2 is not above 3 but 5 is.
        int32_t sum = 0, slot = segments - 1;
        for (int32_t k = 0; k < segments; k++) {
            sum += rec.word[k] & CURVE_MESH_COUNT_MASK;
            if (sum > at) {
                slot = k;
                break;
            }
        }
        const int32_t count = rec.word[slot] & CURVE_MESH_COUNT_MASK;
        if (count >= MESHSIZE_MAX_COUNT) return;
        rec.word[slot] = (count + 1) | (rec.word[slot] & STAGE_KEPT_BITS);
        key = curveId;
        // Stored in each round because the next Curve_MeshDivisions call is given the curve ID,
        // not this record. A failed write must end the loop, which would otherwise make no
        // progress.
        if (!Db_Write(key, &rec)) return;
    }
}

namespace {

// Totals for one side of a surface. extra is the number of elements still to be added; it is only
// planned here and written once all checks have passed.
struct Side {
    int64_t count = 0;
    double length = 0.0;
    int64_t extra = 0;
    int32_t first = -1, last = -1;  // loop positions of its curves
};

// Extra elements of a three-corner surface so that each side is below the sum of the other two
// and the total is even; false when no such extras are found within a + b + c rounds.
bool ThreeCornerExtras(Side* s)
{
    const int64_t a = s[0].count, b = s[1].count, c = s[2].count;
    int64_t& ea = s[0].extra;
    int64_t& eb = s[1].extra;
    int64_t& ec = s[2].extra;
    for (int64_t round = 0; round <= a + b + c; round++) {
        // When one side is too long, the shorter of the other two grows; when only the parity is
        // wrong, the shortest grows. Counts 2, 3 and 8 first become 6, 3 and 8, whose sum 17 is
        // odd, and then 6, 4 and 8.
        const int64_t d = a + ea, e = b + eb, f = c + ec;
        if (d + e - f <= 0) (a < b ? ea : eb)++;
        else if (d + f - e <= 0) (a < c ? ea : ec)++;
        else if (e + f - d <= 0) (b < c ? eb : ec)++;
        else if ((d + e + f) % 2 == 0) return true;
        else if (d < e && d < f) ea++;
        else if (e < f && e < d) eb++;
        else ec++;
    }
    return false;
}

void BalanceSurface(int32_t surfaceId, double elementSize)
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s)) return;
    const bool mapped = Mesh_IsMappedApproach(&s);
    if (s.kind == SURF_BOUNDARY && !mapped) return;
    int32_t flag = 0, loops = 0, count = 0, *list = nullptr;
    if (!Surf_GetOrientedCurves(surfaceId, &flag, &loops, &count, &list)) return;
    std::vector<int32_t> loop(list, list + count);
    Surf_FreeCurves(flag, list);
    // count includes the closing 0, so fewer than 4 means fewer than three curves.
    if (loops != 1 || count < 4) return;
    int32_t* sides = nullptr;
    if (!Mesh_AssignLoopSides(surfaceId, &s, count, 5.0, loop.data(), &sides, nullptr) || sides == nullptr) return;
    const int32_t curves = count - 1;
    std::vector<int32_t> side(sides, sides + count);
    delete[] sides;
    // Sides are numbered from 0 along the loop, so the number on the last curve tells how many
    // there are: 3 for four sides, 2 for three.
    const int32_t shape = side[curves - 1];
    const bool three = shape == 2;
    if (shape != 3 && !(three && (s.meshApproach == 4 || s.meshApproach == 5))) return;

    Side sd[4];
    std::vector<int32_t> counts(curves);
    std::vector<double> lengths(curves);
    for (int32_t i = 0; i < curves; i++) {
        const int32_t id = std::abs(loop[i]);
        CurveRecord c;
        static BsplineRecord b;
        // The range check protects the index into sd, and leaving here changes nothing, since no
        // count has been written yet.
        if (side[i] < 0 || side[i] > 3 || !Curve_ReadById(id, &c, &b)) return;
        counts[i] = Curve_DivisionCount(id, true);
        lengths[i] = Curve_Length(&c, &b, false);
        Side& t = sd[side[i]];
        t.count += counts[i];
        t.length += lengths[i];
        if (t.first < 0) t.first = i;
        t.last = i;
    }
    // Balancing needs elements on every side; a zero would also end up as a divisor below.
    if (sd[0].count == 0 || sd[1].count == 0 || sd[2].count == 0 || (!three && sd[3].count == 0)) return;

    if (s.meshApproach == 4) {
        if (!ThreeCornerExtras(sd)) return;
    } else {
        // Opposite sides are 1 with 3 and 0 with 2. A surface of three sides has no side 3, so
        // only the second pair is compared.
        const int pairs[2][2] = {{1, 3}, {0, 2}};
        for (int p = three ? 1 : 0; p < 2; p++) {
            Side& x = sd[pairs[p][0]];
            Side& y = sd[pairs[p][1]];
            if (x.count == y.count) continue;
            Side& low = x.count < y.count ? x : y;
            Side& high = x.count < y.count ? y : x;
            if (!mapped) {
                // Element length on the shorter-counted side if it took the higher count, relative
                // to the wanted size. Length 10 with 8 elements at size 1 gives 1.25 and is
                // accepted; 25 elements give 0.4, and the whole surface is left as it is. Mapped
                // surfaces skip this test.
                const double v = low.length / static_cast<double>(high.count) / elementSize;
                if (v > 2.0 || v < 0.5) return;
            }
            low.extra = high.count - low.count;
        }
    }
    for (Side& t : sd) {
        if (t.extra == 0) continue;
        if (t.first == t.last) {
            Mesh_SetCurveCount(std::abs(loop[t.first]),
                               static_cast<int32_t>(std::min<int64_t>(t.count + t.extra, MESHSIZE_MAX_COUNT)));
            continue;
        }
        // Each extra element goes to the curve whose elements would then be closest to the wanted
        // size. Lengths 4 and 6 with 2 elements each at size 1 would miss it by 0.33 and 1, so the
        // first curve gets the element.
        for (int64_t k = 0; k < t.extra; k++) {
            int32_t best = t.first;
            double bestGap = NO_RADIUS;
            for (int32_t i = t.first; i <= t.last; i++) {
                const double gap = std::fabs(lengths[i] / (counts[i] + 1) - elementSize);
                if (gap < bestGap) {
                    bestGap = gap;
                    best = i;
                }
            }
            counts[best]++;
        }
        for (int32_t i = t.first; i <= t.last; i++) Mesh_SetCurveCount(std::abs(loop[i]), counts[i]);
    }
}

}  // namespace

void Mesh_BalanceMappedSurfaces(int32_t surfaceSet, double elementSize)
{
    // Raising a shared curve for one surface can upset a neighbour handled earlier in the same
    // pass; the second pass gives such neighbours another turn.
    for (int pass = 0; pass < 2; pass++)
        for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceSet, -1); id != ID_NONE_UP;
             id = IdList_Next(DBT_ID_BITS, surfaceSet, id))
            BalanceSurface(id, elementSize);
}
