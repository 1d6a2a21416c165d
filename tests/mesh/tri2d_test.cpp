// The planar triangulator: invariants on a table of shapes (areas sum to the region's, every
// boundary segment present, no triangle of area <= 0, Euler count), the swap and location rules,
// the heap order of refinement against a plain scan, refused inputs, and the database road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/records/boundary_point_record.h"
#include "core/records/mesh_triangle_record.h"
#include "core/records/surface_record.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/tri2d.h"
#include "mesh/tri2d_store.h"
#include "tests/mesh/planar_shapes.h"
#include "tests/support/scratch_model.h"

namespace {

// A refused mesh leaves ok false and minAngle at its starting 180, so a caller must test ok before
// it trusts the angle: 180 would pass a lower bound without any triangle behind it.
struct Result {
    bool ok = false;
    int32_t triangles = 0;
    double minAngle = 180;
};

// Node numbers run on across the loops, while positions start again at 1 in each. An outer loop of
// 4 points and a hole of 3 give the hole nodes 5 to 7 at positions 1 to 3.
std::vector<std::vector<TriInputPoint>> Input(const Loops& loops)
{
    std::vector<std::vector<TriInputPoint>> in;
    int32_t node = 1;
    for (const Loop& l : loops) {
        in.emplace_back();
        int32_t pos = 1;
        for (const auto& p : l) in.back().push_back({p.first, p.second, node++, pos++});
    }
    return in;
}

// Runs the in-memory core and checks every invariant of the result.
Result Tri2dMesh(const Loops& loops, double maxEdge = 0)
{
    Result r;
    // The run starts only if the begin succeeds, and a refusal from either one resets the shared
    // triangulation state before returning, so the next shape does not start on leftovers.
    if (!Mesh_TriBegin(Input(loops), 1, nullptr, true, maxEdge, 0) || !Mesh_TriRun()) {
        Mesh_TriReset();
        return r;
    }
    const TriMeshState& s = *Mesh_TriState();
    // The first loop is the outline and the rest are holes, so the hole areas are subtracted.
    // Absolute values make the sum independent of winding: a 3 by 3 outline with a 1 by 1 hole
    // expects 9 - 1 = 8.
    double area = 0, expected = std::fabs(LoopArea(loops[0]));
    for (size_t h = 1; h < loops.size(); h++) expected -= std::fabs(LoopArea(loops[h]));
    std::set<std::pair<int32_t, int32_t>> edges;
    std::set<int32_t> used;
    for (int32_t t = 0; t < s.triangleCount; t++) {
        const TriMeshTriangle& tr = s.triangles[t];
        // The table also holds triangles outside the region, such as those in holes. Both the
        // inside and the done state belong to the mesh; counting just one of them would lose area.
        if (tr.state != TRISTATE_INSIDE && tr.state != TRISTATE_DONE) continue;
        r.triangles++;
        const TriMeshVertex* v[3] = {&s.vertices[tr.corner[0]], &s.vertices[tr.corner[1]], &s.vertices[tr.corner[2]]};
        // Half the cross product of two sides is positive when the corners run counterclockwise,
        // so one test catches both flat and turned-over triangles.
        const double a = ((v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[1]->y - v[0]->y) * (v[2]->x - v[0]->x)) / 2;
        EXPECT_GT(a, 0) << "triangle " << t;
        area += a;
        for (int k = 0; k < 3; k++) {
            const int32_t p = tr.corner[k], q = tr.corner[(k + 1) % 3];
            // Storing the smaller index first gives an edge shared by two triangles a single entry
            // in the set. The Euler count below would be wrong if both directions were kept.
            edges.insert({std::min(p, q), std::max(p, q)});
            used.insert(p);
            EXPECT_NE(s.vertices[p].kind, TRIVERT_CORNER);
            const TriMeshVertex &A = s.vertices[p], &B = s.vertices[q], &C = s.vertices[tr.corner[(k + 2) % 3]];
            const double ux = B.x - A.x, uy = B.y - A.y, wx = C.x - A.x, wy = C.y - A.y;
            // The angle at A between AB and AC. Rounding can push the cosine slightly past 1,
            // where acos returns NaN; std::min would then keep the old minimum and the triangle
            // would go unmeasured, hence the clamp.
            const double ang =
                std::acos(std::clamp((ux * wx + uy * wy) / std::hypot(ux, uy) / std::hypot(wx, wy), -1.0, 1.0));
            r.minAngle = std::min(r.minAngle, ang * 180 / kPi);
        }
    }
    // The tolerance scales with the area, so tiny and huge shapes are held to the same relative
    // precision.
    EXPECT_NEAR(area, expected, 1e-9 * std::fabs(expected) + 1e-300) << "area";
    // Boundary vertices fill the first boundaryCount slots, and successor gives the next point
    // round the same loop, so this walk covers the closing segment of every loop too.
    for (int32_t i = 0; i < s.boundaryCount; i++) {
        const int32_t j = s.vertices[i].successor;
        EXPECT_TRUE(edges.count({std::min(i, j), std::max(i, j)})) << "segment " << i << "-" << j;
    }
    // V - E + F is 1 for a disk and drops by 1 for each hole, so an outline with one hole must
    // give 0. Only vertices named by a kept triangle are counted.
    const int64_t euler = static_cast<int64_t>(used.size()) - static_cast<int64_t>(edges.size()) + r.triangles;
    EXPECT_EQ(euler, 1 - static_cast<int64_t>(loops.size() - 1));
    r.ok = true;
    // The reset has to follow the last use of s, which refers to the triangulator's own state.
    Mesh_TriReset();
    return r;
}

TEST(Tri2dShapes, EveryShapeMeshesWithTheInvariantsHolding)
{
    struct Case {
        std::string name;
        Loops loops;
        double maxEdge;
    };
    std::vector<Case> cases;
    for (const PlanarShape& shape : PlanarShapes()) cases.push_back({shape.name, shape.loops, 0});
    cases.push_back({"square sized 0.05", {Rect(0, 0, 1, 1, 4, 4)}, 0.05});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Tri2dMesh(c.loops, c.maxEdge);
        EXPECT_TRUE(r.ok);
        EXPECT_GT(r.triangles, 0);
    }
}

TEST(Tri2dShapes, QualityPassLiftsTheMinimumAngleOfASquare)
{
    const Result r = Tri2dMesh({Rect(0, 0, 1, 1, 20, 20)});
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.minAngle, 20.0);
    // Size refinement splits interior edges down to 1.5 times the size, adding triangles.
    const Result coarse = Tri2dMesh({Rect(0, 0, 1, 1, 4, 4)});
    // The sides are divided at 0.25, so with a size of 0.05 the interior edges are to shrink to
    // about 0.075, well below the boundary's own spacing.
    const Result fine = Tri2dMesh({Rect(0, 0, 1, 1, 4, 4)}, 0.05);
    EXPECT_GT(fine.triangles, 4 * coarse.triangles);
}

// The size pass runs until no interior edge is longer than 1.5 times the size asked (the passes
// after it may leave one a little longer), however far that is from the first triangulation's
// edges: a fixed count of sweeps left a coarse interior.
TEST(Tri2dShapes, SizePassBringsEveryInteriorEdgeToTheSize)
{
    for (const int32_t n : {20, 100}) {
        SCOPED_TRACE(n);
        const double h = 1.0 / n;  // the boundary's own spacing, as the boundary mesher asks
        ASSERT_TRUE(Mesh_TriBegin(Input({Rect(0, 0, 1, 1, n, n)}), 1, nullptr, true, h, 0) && Mesh_TriRun());
        const TriMeshState& s = *Mesh_TriState();
        double longest = 0;
        for (int32_t t = 0; t < s.triangleCount; t++) {
            const TriMeshTriangle& tr = s.triangles[t];
            if (tr.state != TRISTATE_INSIDE && tr.state != TRISTATE_DONE) continue;
            for (int k = 0; k < 3; k++) {
                // Boundary edges keep the length the input gave them, so the size limit is
                // measured on interior edges alone.
                if (Mesh_IsBoundaryEdge(t, k)) continue;
                const TriMeshVertex &a = s.vertices[tr.corner[k]], &b = s.vertices[tr.corner[(k + 1) % 3]];
                longest = std::max(longest, std::hypot(b.x - a.x, b.y - a.y));
            }
        }
        Mesh_TriReset();
        // The bound is 1.75 where the size pass aims at 1.5, to leave room for the later passes.
        // For n = 20, h is 0.05 and the longest edge allowed is 0.0875; for n = 100 it is 0.0175.
        EXPECT_LE(longest, 1.75 * h);
    }
}

// With the interior sized at the boundary's longest division, as the boundary mesher asks, the
// angle pass leaves no triangle under 25 degrees where the boundary's own angles and divisions
// allow one: graded, holed, concave and nearly touching outlines.
TEST(Tri2dShapes, AnglePassKeepsEveryAngleAboveTwentyFiveDegrees)
{
    const double h = 0.25;
    // The graded L asks for divisions of 0.02 at its inner corner (1, 1), growing to 0.02 + 0.08 =
    // 0.10 from a distance of 1 onwards, which is the 5:1 in its name.
    std::vector<PlanarShape> shapes = {
        {"square 40", {Rect(0, 0, 1, 1, 40, 40)}},
        {"square 80", {Rect(0, 0, 1, 1, 80, 80)}},
        {"strip 10x1", {Rect(0, 0, 10, 1, 100, 10)}},
        {"annulus", {Circle(0, 0, 2, 64), Circle(0, 0, 1, 32, false)}},
        {"2500-point circle", {Circle(0, 0, 1, 2500)}},
        {"L graded 5:1",
         {Divide({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                 [](double x, double y) { return 0.02 + 0.08 * std::min(1.0, std::hypot(x - 1, y - 1)); })}},
    };
    // The point counts keep the holes close to the division h: 76 points on radius 3 are about
    // 0.248 apart, and 20 points on radius 0.8 about 0.251.
    Loops gear = {Gear(8, 10, 12, h), Circle(0, 0, 3, 76, false)};
    for (int k = 0; k < 4; k++)
        gear.push_back(Circle(5.5 * std::cos(k * kPi / 2), 5.5 * std::sin(k * kPi / 2), 0.8, 20, false));
    shapes.push_back({"gear with holes", gear});
    // A hole 1.5 divisions from the root of the teeth and another 1.5 divisions from the first.
    const double c = std::cos(kPi / 4);
    // Both hole centres lie on the 45 degree diagonal, at distances 6.5 and 4.125. With radius 1
    // each, the gap between them is 5.5 - 5.125 = 0.375, or 1.5 times h.
    shapes.push_back(
        {"nearly touching holes",
         {Gear(8, 10, 12, h), Circle(6.5 * c, 6.5 * c, 1, 25, false), Circle(4.125 * c, 4.125 * c, 1, 25, false)}});
    for (const PlanarShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        double longest = 0;
        for (const Loop& l : shape.loops)
            for (size_t i = 0; i < l.size(); i++) {
                // The modulo pairs the last point with the first, so the closing division is
                // measured as well.
                const auto a = l[i], b = l[(i + 1) % l.size()];
                longest = std::max(longest, std::hypot(b.first - a.first, b.second - a.second));
            }
        const Result r = Tri2dMesh(shape.loops, longest);
        ASSERT_TRUE(r.ok);
        EXPECT_GE(r.minAngle, 25.0);
    }
}

TEST(Tri2dRefused, BadLoopsFailWithoutATriangulation)
{
    // Each row breaks the outline in its own way. The slanted points all lie on y = 2 + 9x, so
    // their bounding box has area although the loop has none. In the figure eight two edges cross
    // at (1, 1), and in the last row the corner (16, 0) lies on the edge from (24, 0) to (0, 0).
    const std::vector<std::pair<std::string, Loops>> bad = {
        {"two points", {{{0, 0}, {1, 0}}}},
        {"one point", {{{0, 0}}}},
        {"all coincident", {{{1, 1}, {1, 1}, {1, 1}}}},
        {"duplicate point", {{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {"collinear", {{{0, 0}, {1, 0}, {2, 0}}}},
        {"collinear, slanted", {{{0, 2}, {2, 20}, {1, 11}}}},
        {"figure eight", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
        {"hole outside", {Rect(0, 0, 1, 1, 4, 4), Rect(3, 3, 4, 4, 4, 4, false)}},
        {"hole crossing", {Rect(0, 0, 1, 1, 4, 4), Rect(0.5, 0.5, 1.5, 1.5, 4, 4, false)}},
        {"two-point hole", {Rect(0, 0, 1, 1, 4, 4), {{0.4, 0.4}, {0.6, 0.6}}}},
        // The last edge runs back along the first: sized refinement once ran on for minutes here.
        {"edge folded back", {{{10, 26}, {26, 26}, {31, 6}, {16, 16}, {15, 26}}}},
        {"edges overlapping", {{{0, 0}, {4, 0}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {"corner on an edge", {{{6, 31}, {27, 1}, {24, 0}, {0, 0}, {1, 26}, {16, 0}, {0, 31}}}},
    };
    for (const auto& [name, loops] : bad) {
        SCOPED_TRACE(name);
        // Either step may refuse. The size of 4.0 asks for size refinement too, so an outline that
        // slipped through the checks would reach it.
        EXPECT_FALSE(Mesh_TriBegin(Input(loops), 1, nullptr, true, 4.0, 0) && Mesh_TriRun());
        Mesh_TriReset();
    }
}

// A table built by hand: the swap rules on two triangles.
class Tri2dSwap : public ::testing::Test {
protected:
    // Only begins the triangulation, with no run, so each test inserts the points itself and can
    // examine the table before classification or refinement changes it.
    void Build(const Loop& pts)
    {
        std::vector<std::vector<TriInputPoint>> in(1);
        for (size_t i = 0; i < pts.size(); i++)
            in[0].push_back({pts[i].first, pts[i].second, int32_t(i + 1), int32_t(i + 1)});
        ASSERT_TRUE(Mesh_TriBegin(in, 1, nullptr, true, 0, 0));
    }
    // Runs even when an assertion ends a test early, so the shared state does not carry over into
    // the next one.
    void TearDown() override { Mesh_TriReset(); }
};

TEST_F(Tri2dSwap, PointOnTheCircleKeepsTheFirstDiagonalAndInsideSwaps)
{
    // A square's four corners are cocircular: inserting them leaves no swap for the circle test.
    Build({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TriMeshState& s = *Mesh_TriState();
    for (int32_t v = 0; v < 4; v++) ASSERT_TRUE(Mesh_InsertPoint(v));
    ASSERT_TRUE(Mesh_CheckTriangulation());
    // Every edge between two triangles is locally Delaunay or cocircular: a strict swap refuses.
    for (int32_t t = 0; t < s.triangleCount; t++)
        for (int32_t k = 0; k < 3; k++) EXPECT_FALSE(Mesh_SwapEdge(t, s.triangles[t].neighbour[k], true));
}

TEST_F(Tri2dSwap, BoundaryEdgeIsNeverSwappedAway)
{
    Build({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TriMeshState& s = *Mesh_TriState();
    for (int32_t v = 0; v < 4; v++) ASSERT_TRUE(Mesh_InsertPoint(v));
    for (int32_t t = 0; t < s.triangleCount; t++)
        for (int32_t k = 0; k < 3; k++)
            if (Mesh_IsBoundaryEdge(t, k) && s.triangles[t].neighbour[k] >= 0) {
                // The last argument is false here, where the cocircular test passes true: a
                // boundary edge must refuse the swap even without the strict rule. Edges with no
                // neighbour are skipped because there is nothing to swap with.
                EXPECT_FALSE(Mesh_SwapEdge(t, s.triangles[t].neighbour[k], false));
            }
}

TEST_F(Tri2dSwap, PointOnAnEdgeSplitsAndNoDegenerateTriangleRemains)
{
    // The centre of a square lies on the diagonal of its first triangulation.
    Build({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TriMeshState& s = *Mesh_TriState();
    for (int32_t v = 0; v < 4; v++) ASSERT_TRUE(Mesh_InsertPoint(v));
    // The slot is filled before it is counted. Its index must be read from vertexCount before the
    // append, since the append is what makes the slot part of the table.
    TriMeshVertex* c = Mesh_NextVertexSlot();
    *c = TriMeshVertex{};
    // The midpoint is taken from the stored corners 0 and 2, so it falls on that diagonal, at
    // (0.5, 0.5) for this square. Loop and successor of -1 mark it as belonging to no boundary.
    c->x = (s.vertices[0].x + s.vertices[2].x) / 2;
    c->y = (s.vertices[0].y + s.vertices[2].y) / 2;
    c->kind = TRIVERT_INTERIOR;
    c->loop = c->successor = -1;
    const int32_t v = s.vertexCount;
    Mesh_AppendVertex();
    ASSERT_TRUE(Mesh_InsertPoint(v));
    ASSERT_TRUE(Mesh_CheckTriangulation());
    for (int32_t t = 0; t < s.triangleCount; t++) {
        const TriMeshTriangle& tr = s.triangles[t];
        EXPECT_GT(Mesh_SignedArea(tr.corner[0], tr.corner[1], tr.corner[2]), 0) << t;
    }
}

TEST(Tri2dClassify, HoleTrianglesEndOutside)
{
    const Loops loops = {Rect(0, 0, 3, 3, 3, 3), Rect(1, 1, 2, 2, 1, 1, false)};
    ASSERT_TRUE(Mesh_TriBegin(Input(loops), 1, nullptr, true, 0, 0));
    ASSERT_TRUE(Mesh_TriRun());
    const TriMeshState& s = *Mesh_TriState();
    for (int32_t t = 0; t < s.triangleCount; t++) {
        const TriMeshTriangle& tr = s.triangles[t];
        double cx = 0, cy = 0;
        for (int k = 0; k < 3; k++) {
            cx += s.vertices[tr.corner[k]].x / 3;
            cy += s.vertices[tr.corner[k]].y / 3;
        }
        // A triangle's centroid lies strictly inside it, so when no triangle crosses a boundary
        // segment the centroid alone tells which side it is on. A centroid at (1.5, 1.5) is in the
        // hole and must not be in a kept state.
        const bool inRegion = cx > 0 && cx < 3 && cy > 0 && cy < 3 && !(cx > 1 && cx < 2 && cy > 1 && cy < 2);
        EXPECT_EQ(tr.state == TRISTATE_INSIDE || tr.state == TRISTATE_DONE, inRegion) << t;
    }
    Mesh_TriReset();
}

// The heap's pick equals a scan in index order with the first of equals, through a whole pass.
TEST(Tri2dRefine, HeapPickMatchesAScanInIndexOrder)
{
    ASSERT_TRUE(Mesh_TriBegin(Input({Rect(0, 0, 4, 1, 16, 2), Circle(1, 0.5, 0.2, 8, false)}), 1, nullptr, true, 0, 0));
    TriMeshState& s = *Mesh_TriState();
    // Boundary points go in first, then classification, then the heap. The order matters because
    // the pick is among inside triangles, and those states exist only once classification has run.
    for (int32_t v = 0; v < s.boundaryCount; v++) ASSERT_TRUE(Mesh_InsertPoint(v));
    Mesh_ClassifyTriangles();
    s.classified = 1;
    Mesh_TriHeapStart(TRI_HEAP_QUALITY);
    int checked = 0;
    for (int step = 0; step < 200; step++) {
        // The strict comparison keeps the lowest index among equal qualities, the tie rule the
        // heap has to match. A larger quality value means a worse triangle.
        double best = -9.99e30;
        int32_t scan = -1;
        for (int32_t t = 0; t < s.triangleCount; t++)
            if (s.triangles[t].state == TRISTATE_INSIDE && s.triangles[t].quality > best) {
                best = s.triangles[t].quality;
                scan = t;
            }
        double q;
        const int32_t heap = Mesh_FindWorstTriangle(&q);
        ASSERT_EQ(heap, scan) << "step " << step;
        if (heap < 0 || q <= 3.0) break;
        checked++;
        // With no point to place, the triangle is marked done so that it stops being a candidate;
        // left inside, it would be picked again at every following step.
        if (!Mesh_PlaceQualityPoint(heap)) {
            s.triangles[heap].state = TRISTATE_DONE;
            continue;
        }
        // The new point came from this triangle, so the search for its place starts here. If the
        // insertion fails, lowering vertexCount drops the point, which is the last one in the
        // table.
        s.walkStart = heap;
        if (!Mesh_InsertPoint(s.vertexCount - 1)) s.vertexCount--;
        s.triangles[heap].state = TRISTATE_DONE;
    }
    // Ensures the loop compared several real picks and did not stop at once with nothing tested.
    EXPECT_GT(checked, 3);
    Mesh_TriHeapStart(TRI_HEAP_NONE);
    Mesh_TriReset();
}

// The database road: loops as boundary point records in, triangle records out.
class Tri2dStore : public ScratchModelTest {
protected:
    BoundaryMeshOptions opts{};
    BoundaryRecord boundary{};
    void SetUp() override
    {
        OpenScratchModel("tri2d", 200);
        opts.coordinateScale = 1.0;
        // The address of the fixture's own options is registered, so TearDown sets it back to null
        // before the fixture is destroyed.
        Mesh_SetCurrentBoundaryOptions(&opts);
        // The plane's axes are the x and y axes and its normal is z, so plane coordinates equal
        // model coordinates and areas can be compared without conversion.
        boundary.mappingKind = BND_MAP_PLANAR;
        boundary.planeX[0] = 1;
        boundary.planeY[1] = 1;
        boundary.planeNormal[2] = 1;
    }
    void TearDown() override
    {
        // The loops are freed while the scratch model is still open; closing the model comes last.
        BMesh_FreeLoops();
        Mesh_SetCurrentBoundaryOptions(nullptr);
        CloseScratchModel();
    }
    void Write(int32_t loop, const Loop& l)
    {
        for (size_t i = 0; i < l.size(); i++) {
            BoundaryPointRecord r{};
            r.x = l[i].first;
            r.y = l[i].second;
            // Node IDs carry the loop number in the thousands, so the third point of loop 2 is
            // 2003. They stay distinct as long as a loop has fewer than 1000 points.
            r.nodeId = static_cast<int32_t>(loop * 1000 + i + 1);
            ASSERT_TRUE(BMesh_WritePoint(loop, static_cast<int32_t>(i + 1), &r));
        }
    }
};

TEST_F(Tri2dStore, TrianglesNameTheirCornerRecordsAndAddedPointsFollowTheLoop)
{
    Write(1, Rect(0, 0, 2, 2, 8, 8));
    Write(2, Circle(1, 1, 0.4, 8, false));
    const int32_t set = Mesh_Triangulate2D(1, 2, &boundary, true, 0.2, 0);
    ASSERT_GT(set, 1);
    EXPECT_GT(BMesh_LastPoint(1), 32);  // refinement points appended after the loop
    double area = 0;
    int32_t count = 0;
    // Triangle IDs are read from 1 upwards until one is missing, so a gap in the numbering would
    // end the count early and show up as missing area.
    for (int32_t id = 1;; id++) {
        MeshTriangleRecord r;
        if (!Get(DBT_MESH_TRIANGLE, set, id, &r)) break;
        count++;
        BoundaryPointRecord p[3];
        // A corner is stored as point number, then loop number, the reverse of the order in which
        // BMesh_ReadPoint takes them.
        for (int k = 0; k < 3; k++) ASSERT_TRUE(BMesh_ReadPoint(r.cornerId[k][1], r.cornerId[k][0], &p[k])) << id;
        const double a = ((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x)) / 2;
        EXPECT_GT(a, 0);
        area += a;
    }
    EXPECT_GT(count, 0);
    // The hole is the eight-sided loop, not a true circle, so its polygon area is what must be
    // subtracted from the 2 by 2 square.
    EXPECT_NEAR(area, 4 - std::fabs(LoopArea(Circle(1, 1, 0.4, 8))), 1e-9);
}

TEST_F(Tri2dStore, FailureStoresNothingAndRemovesAddedPoints)
{
    // A figure eight: its segments cannot all be present.
    Write(1, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    // A return of 0 means failure. The loop must be back to its 4 written points, and the search
    // from set 2 upwards must find no triangle set.
    EXPECT_EQ(Mesh_Triangulate2D(1, 1, &boundary, true, 0.1, 0), 0);
    EXPECT_EQ(BMesh_LastPoint(1), 4);
    EXPECT_TRUE(Id_IsNone(Db_NextId(0, DBT_MESH_TRIANGLE, DB_SEEK_AT_OR_AFTER, 2, ID_MIN, 1)));
}

}  // namespace

namespace {

// Random loops on a coarse grid (coincidences, collinear runs, crossings and stray holes are
// common): each call refuses or gives triangles of positive area holding every boundary segment.
TEST(Tri2dRandom, RandomLoopsFailCleanlyOrGiveAValidTriangulation)
{
    // The fixed seed makes a failing run number repeatable. The low 8 bits are dropped because the
    // low bits of such a generator repeat in very short cycles, and the small remainders taken
    // below would depend on them.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int valid = 0;
    for (int run = 0; run < 3000; run++) {
        const int loops = 1 + static_cast<int>(next() % 3);
        std::vector<std::vector<TriInputPoint>> in(static_cast<size_t>(loops));
        const int points = 3 + static_cast<int>(next() % 12);
        for (int i = 0; i < points; i++) {
            // The first three points always go to loop 0, so the outline has at least three. The
            // rest are scattered, which leaves some holes empty or with just one or two points.
            auto& loop = in[static_cast<size_t>(i < 3 ? 0 : next() % loops)];
            loop.push_back({static_cast<double>(next() % 16), static_cast<double>(next() % 16), i + 1,
                            static_cast<int32_t>(loop.size() + 1)});
        }
        // Odd runs ask for a size of 3.0 and even runs for none, so both roads are exercised. A
        // refusal is an accepted outcome here.
        if (!Mesh_TriBegin(in, 1, nullptr, true, run % 2 ? 3.0 : 0.0, 0) || !Mesh_TriRun()) {
            Mesh_TriReset();
            continue;
        }
        valid++;
        const TriMeshState& s = *Mesh_TriState();
        std::set<std::pair<int32_t, int32_t>> edges;
        for (int32_t t = 0; t < s.triangleCount; t++) {
            const TriMeshTriangle& tr = s.triangles[t];
            if (tr.state != TRISTATE_INSIDE && tr.state != TRISTATE_DONE) continue;
            const TriMeshVertex &a = s.vertices[tr.corner[0]], &b = s.vertices[tr.corner[1]],
                                &c = s.vertices[tr.corner[2]];
            ASSERT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "run " << run;
            for (int k = 0; k < 3; k++) {
                const int32_t p = tr.corner[k], q = tr.corner[(k + 1) % 3];
                edges.insert({std::min(p, q), std::max(p, q)});
            }
        }
        for (int32_t v = 0; v < s.boundaryCount; v++) {
            const int32_t w = s.vertices[v].successor;
            ASSERT_TRUE(edges.count({std::min(v, w), std::max(v, w)})) << "run " << run;
        }
        Mesh_TriReset();
    }
    // Refusing every input would satisfy the checks above, so more than 100 of the 3000 runs must
    // give a mesh.
    EXPECT_GT(valid, 100);
}

}  // namespace
