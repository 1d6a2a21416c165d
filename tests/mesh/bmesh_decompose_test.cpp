// Decomposition meshing of boundary loops: the single-element endings, the candidate order, the
// first cut of a rectangle, a cut's score against the best so far, the cut counts (minimum between
// boundaries, quad parity), cuts refused for a hole connection, outside a concave loop or too near
// a point, whole loops meshed to elements whose areas sum to the loop's area in both backings, and
// a coarse square round a finely divided hole meshed above an angle floor.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "mesh/bmesh_decompose.h"
#include "mesh/bmesh_holes.h"
#include "mesh/bmesh_loops.h"
#include "mesh/bmesh_prepare.h"
#include "mesh/mesh_boundary_options.h"
#include "tests/support/scratch_model.h"

namespace {

class DecomposeTest : public ScratchModelTest {
protected:
    BoundaryMeshOptions opts{};
    BoundaryRecord* boundary = nullptr;
    ElementRecord elemTemplate{};
    NodeRecord nodeTemplate{};

    void SetUp() override
    {
        OpenScratchModel("bdecomp", 200);
        boundary = new BoundaryRecord{};
        boundary->mappingKind = BND_MAP_PLANAR;
        boundary->planeX[0] = 1;
        boundary->planeY[1] = 1;
        boundary->planeNormal[2] = 1;
        opts.maxAspectRatio = 2.0;
        opts.elementShape = 3;
        opts.minElementsBetween = 1;
        opts.quickCutNodes = 30;
        opts.coordinateScale = 1.0;
        opts.elementListSet = 7;
        opts.nodeListSet = 8;
        opts.elementTemplate = &elemTemplate;
        opts.nodeTemplate = &nodeTemplate;
        elemTemplate.elemType = ELEM_PLATE;
        Mesh_SetCurrentBoundaryOptions(&opts);
        BMesh_Reset();
    }
    void TearDown() override
    {
        BMesh_FreeLoops();
        Mesh_SetCurrentBoundaryOptions(nullptr);
        delete boundary;
        CloseScratchModel();
    }
    // The loop as points 1..n with nodes 1..n at the same locations, sizes fitted to the spacing.
    void Loop(const std::vector<std::pair<double, double>>& xy, std::vector<uint8_t> groups = {})
    {
        for (size_t i = 0; i < xy.size(); i++) {
            const int32_t id = static_cast<int32_t>(i + 1);
            NodeRecord n{};
            n.x = xy[i].first;
            n.y = xy[i].second;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
            BoundaryPointRecord r{};
            r.x = n.x;
            r.y = n.y;
            r.nodeId = id;
            r.boundary = 1;
            r.group = groups.empty() ? 0 : groups[i];
            ASSERT_TRUE(BMesh_WritePoint(1, id, &r));
        }
        opts.maxX = opts.maxY = -1e300;
        opts.minX = opts.minY = 1e300;
        BMesh_LoopExtent(1);
        ASSERT_TRUE(BMesh_FitPointSizes(1));
    }
    // Writes a hole (or any further loop) with nodes from firstNode on; sizes are left to the joining.
    void LoopAt(int32_t loop, int32_t firstNode, const std::vector<std::pair<double, double>>& xy)
    {
        for (size_t i = 0; i < xy.size(); i++) {
            const int32_t id = firstNode + static_cast<int32_t>(i);
            NodeRecord n{};
            n.x = xy[i].first;
            n.y = xy[i].second;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
            BoundaryPointRecord r{};
            r.x = n.x;
            r.y = n.y;
            r.nodeId = id;
            r.boundary = 1;
            ASSERT_TRUE(BMesh_WritePoint(loop, static_cast<int32_t>(i + 1), &r));
        }
    }
    static std::vector<std::pair<double, double>> Ring(double x0, double y0, double side, int32_t div, bool clockwise)
    {
        std::vector<std::pair<double, double>> xy;
        for (auto& p : Square(div, side)) xy.push_back({x0 + p.first, y0 + p.second});
        if (clockwise) std::reverse(xy.begin() + 1, xy.end());
        return xy;
    }
    // Runs the steps until the stack is empty; gives the elements made.
    bool MeshAll(std::vector<ElementRecord>* out)
    {
        int32_t loop = 1;
        for (int32_t guard = 0; loop >= 1 && guard < 100000; guard++)
            if (!BMesh_DecomposeStep(boundary, &loop)) return false;
        for (int32_t id = IdList_Next(DBT_ID_BITS, 7, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 7, id)) {
            ElementRecord e;
            if (!Get(DBT_ELEMENT, SET_MAIN, id, &e)) return false;
            out->push_back(e);
        }
        return true;
    }
    static double SignedArea(const ElementRecord& e)
    {
        const int32_t k = e.topology == TOPO_QUAD4 ? 4 : 3;
        double a = 0;
        for (int32_t i = 0; i < k; i++) {
            NodeRecord p, q;
            Get(DBT_NODE, SET_MAIN, e.node[i], &p);
            Get(DBT_NODE, SET_MAIN, e.node[(i + 1) % k], &q);
            a += p.x * q.y - q.x * p.y;
        }
        return a / 2;
    }
    // The smallest angle (degrees) of the triangles among elems.
    double LeastAngle(const std::vector<ElementRecord>& elems)
    {
        double least = 180;
        for (const ElementRecord& e : elems) {
            NodeRecord p[3];
            for (int32_t k = 0; k < 3; k++)
                if (!Get(DBT_NODE, SET_MAIN, e.node[k], &p[k])) return -1;
            for (int32_t k = 0; k < 3; k++) {
                const NodeRecord &a = p[k], &b = p[(k + 1) % 3], &q = p[(k + 2) % 3];
                const double ux = b.x - a.x, uy = b.y - a.y, wx = q.x - a.x, wy = q.y - a.y;
                least = std::min(least, std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy) * 180 / M_PI);
            }
        }
        return least;
    }
    static std::vector<std::pair<double, double>> Square(int32_t div, double side)
    {
        std::vector<std::pair<double, double>> xy;
        for (int32_t i = 0; i < div; i++) xy.push_back({side * i / div, 0});
        for (int32_t i = 0; i < div; i++) xy.push_back({side, side * i / div});
        for (int32_t i = 0; i < div; i++) xy.push_back({side - side * i / div, side});
        for (int32_t i = 0; i < div; i++) xy.push_back({0, side - side * i / div});
        return xy;
    }
};

TEST_F(DecomposeTest, SquareOfFourPointsIsOneQuadOrTwoTriangles)
{
    for (int32_t shape : {4, 3}) {
        SCOPED_TRACE(shape);
        opts.elementShape = shape;
        Db_DeleteSet(DBT_ID_BITS, 7);
        BMesh_ClearLoop(1);
        Loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        std::vector<ElementRecord> elems;
        ASSERT_TRUE(MeshAll(&elems));
        ASSERT_EQ(elems.size(), shape == 4 ? 1u : 2u);
        double area = 0;
        for (const ElementRecord& e : elems) {
            EXPECT_EQ(e.topology, shape == 4 ? TOPO_QUAD4 : TOPO_TRIA3);
            EXPECT_GT(SignedArea(e), 0);
            area += SignedArea(e);
        }
        EXPECT_NEAR(area, 1.0, 1e-12);
    }
}

TEST_F(DecomposeTest, FourPointLoopClosesRoundItsCentreWhereBothDiagonalsArePoor)
{
    // A hole's short edge facing a coarse outer point: either diagonal leaves 24 degrees, four
    // triangles round the centre 33. A 3:1 rectangle's centre gains nothing over its diagonal
    // (18.4 degrees either way) and a square's diagonal is good: both stay two triangles.
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> xy;
        size_t triangles;
        double least;
    } CASES[] = {{"hole edge", {{0.65, 0.76}, {0.76, 0.65}, {1, 0.75}, {0.75, 1}}, 4, 30},
                 {"rectangle 3:1", {{0, 0}, {3, 0}, {3, 1}, {0, 1}}, 2, 18.4},
                 {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, 44.9}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        Db_DeleteSet(DBT_ID_BITS, 7);
        Db_DeleteAllSets(DBT_ELEMENT);
        Db_DeleteAllSets(DBT_NODE);
        BMesh_ClearLoop(1);
        Loop(c.xy);
        std::vector<ElementRecord> elems;
        ASSERT_TRUE(MeshAll(&elems));
        EXPECT_EQ(elems.size(), c.triangles);
        double area = 0, expected = 0;
        for (const ElementRecord& e : elems) {
            EXPECT_GT(SignedArea(e), 0);
            area += SignedArea(e);
        }
        for (size_t i = 0; i < c.xy.size(); i++) {
            const auto &p = c.xy[i], &q = c.xy[(i + 1) % c.xy.size()];
            expected += (p.first * q.second - q.first * p.second) / 2;
        }
        EXPECT_NEAR(area, expected, 1e-12);
        EXPECT_GT(LeastAngle(elems), c.least);
    }
}

TEST_F(DecomposeTest, CandidatesVisitOppositePairsOnce)
{
    BMeshCutSearch s;
    std::vector<std::pair<int32_t, int32_t>> got;
    BMesh_CutStartSearch(&s, 6);
    int32_t c, d;
    while (BMesh_CutNextCandidate(&s, &c, &d)) got.push_back({c, d});
    const std::vector<std::pair<int32_t, int32_t>> want = {{1, 4}, {2, 5}, {3, 6}, {1, 3}, {2, 4},
                                                           {3, 5}, {4, 6}, {1, 5}, {2, 6}};
    EXPECT_EQ(got, want);
    BMesh_CutStartSearch(&s, 3);
    EXPECT_FALSE(BMesh_CutNextCandidate(&s, &c, &d));
}

TEST_F(DecomposeTest, RectangleIsFirstCutAcrossItsLongSides)
{
    // Three points on each long side, one on each short side: 8 points.
    Loop({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}});
    int32_t loop = 1;
    ASSERT_TRUE(BMesh_DecomposeStep(boundary, &loop));
    EXPECT_EQ(loop, 2);
    // The piece cut off runs between a bottom and a top point across the rectangle.
    BoundaryPointRecord a, b;
    ASSERT_TRUE(BMesh_ReadPoint(2, 1, &a));
    ASSERT_TRUE(BMesh_ReadPoint(2, BMesh_LastPoint(2), &b));
    const double ends[2] = {a.y, b.y};
    EXPECT_TRUE((ends[0] == 0 && ends[1] == 1) || (ends[0] == 1 && ends[1] == 0)) << ends[0] << " " << ends[1];
    EXPECT_GT(BMesh_LastPoint(2), 3);
    EXPECT_GT(BMesh_LastPoint(1), 3);
}

TEST_F(DecomposeTest, CutScoreAgainstTheBestSoFar)
{
    // The cut straight across the 3 by 1 rectangle from (1,0) to (1,1): both ends meet their
    // sides square, one element wide on each side of it. A quadrilateral end scores pi/2, so the
    // cut beats a best above what two triangle ends could reach; a cut only as good as the best
    // scores 0.
    Loop({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}});
    struct Case {
        int32_t shape;
        double score;
    } cases[] = {{4, M_PI * M_PI / 4 + 1}, {3, 0.5 * 0.5 + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        opts.elementShape = c.shape;
        EXPECT_NEAR(BMesh_ScoreCut(boundary, 1, 1, 8, 2, 7, 0, 0), c.score, 1e-12);
        EXPECT_NEAR(BMesh_ScoreCut(boundary, 1, 1, 8, 2, 7, c.score - 0.25, 0), c.score, 1e-12);
        EXPECT_EQ(BMesh_ScoreCut(boundary, 1, 1, 8, 2, 7, c.score, 0), 0.0);
    }
}

TEST_F(DecomposeTest, CutCountsKeepTheMinimumAndQuadParity)
{
    BoundaryPointRecord a{}, b{};
    a.size = b.size = 1.0f;
    b.x = 4.0;
    a.boundary = b.boundary = 1;
    struct Case {
        int32_t shape, minBetween, o1, o2, count;
    } cases[] = {
        {3, 1, 5, 5, 4},  // length 4 over size 1
        {3, 6, 5, 5, 6},  // at least the minimum between boundaries
        {4, 1, 5, 5, 4},  // both sides odd: an even count keeps both pieces even
        {4, 1, 4, 6, 5},  // both sides even: the even count goes odd
        {4, 1, 5, 6, 4},  // mixed parity: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape * 100 + c.minBetween * 10 + c.o1);
        opts.elementShape = c.shape;
        opts.minElementsBetween = c.minBetween;
        double l = 0;
        int32_t count = 0;
        std::vector<double> f;
        BMesh_CutPoints(boundary, &a, &b, &l, &f, &count, c.o1, c.o2, true, false);
        EXPECT_EQ(count, c.count);
        ASSERT_EQ(f.size(), static_cast<size_t>(count) + 1);
        EXPECT_EQ(f.front(), 0.0);
        EXPECT_EQ(f.back(), 1.0);
        for (size_t i = 1; i < f.size(); i++) EXPECT_NEAR(f[i] - f[i - 1], 1.0 / count, 1e-12);
    }
    // Graded sizes: the segments grow from A's size towards B's.
    a.size = 0.5f;
    b.size = 1.5f;
    opts.elementShape = 3;
    opts.minElementsBetween = 1;
    double l = 0;
    int32_t count = 0;
    std::vector<double> f;
    BMesh_CutPoints(boundary, &a, &b, &l, &f, &count, 5, 5, true, false);
    ASSERT_EQ(count, 4);
    for (size_t i = 2; i < f.size(); i++) EXPECT_GT(f[i] - f[i - 1], f[i - 1] - f[i - 2]);
}

TEST_F(DecomposeTest, RefusedCuts)
{
    // U-shaped loop: the cut between the tips of the U's arms runs outside.
    Loop({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    EXPECT_EQ(BMesh_ScoreCut(boundary, 1, 1, 8, 4, 7, 0, 0), 0.0);  // (2,3)-(1,3) spans the gap
    EXPECT_GT(BMesh_ScoreCut(boundary, 1, 1, 8, 1, 6, 0, 0), 0.0);  // (0,0)-(1,1) inside
    // The same pair as one hole connection.
    BMesh_ClearLoop(1);
    Loop({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}, {0, 1, 0, 0, 1, 0});
    EXPECT_EQ(BMesh_ScoreCut(boundary, 1, 1, 6, 2, 5, 0, 0), 0.0);
    // A point of the loop right next to the cut (not a neighbour of its ends).
    BMesh_ClearLoop(1);
    Loop({{0, 0}, {4, 0}, {4, 2}, {3, 2}, {2, 1.02}, {1, 2}, {0, 2}});
    EXPECT_EQ(BMesh_ScoreCut(boundary, 1, 1, 7, 1, 3, 0, 0), 0.0);
}

TEST_F(DecomposeTest, WholeLoopsMeshToTheirArea)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> xy;
        double area;
    } cases[] = {
        {"square 8", Square(8, 1.0), 1.0},
        {"strip 10x1",
         [] {
             std::vector<std::pair<double, double>> xy;
             for (int i = 0; i < 20; i++) xy.push_back({i * 0.5, 0});
             for (int i = 0; i < 2; i++) xy.push_back({10, i * 0.5});
             for (int i = 0; i < 20; i++) xy.push_back({10 - i * 0.5, 1});
             for (int i = 0; i < 2; i++) xy.push_back({0, 1 - i * 0.5});
             return xy;
         }(),
         10.0},
        {"L", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}, 3.0},
    };
    for (int32_t shape : {3, 4}) {
        for (const Case& c : cases) {
            for (uint8_t memory : {0, 1}) {
                SCOPED_TRACE(std::string(c.name) + (shape == 4 ? " quads" : " triangles") + (memory ? " memory" : ""));
                opts.elementShape = shape;
                opts.inMemory = memory;
                BMesh_FreeLoops();
                Db_DeleteSet(DBT_ID_BITS, 7);
                Loop(c.xy);
                std::vector<ElementRecord> elems;
                ASSERT_TRUE(MeshAll(&elems));
                double area = 0;
                for (const ElementRecord& e : elems) {
                    const double a = SignedArea(e);
                    EXPECT_GT(a, 0);
                    area += a;
                }
                EXPECT_NEAR(area, c.area, 1e-9);
            }
        }
    }
}

TEST_F(DecomposeTest, HolesJoinTheOuterLoopAndMeshToTheRemainingArea)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<double, double>>> holes;
        double area;
    } cases[] = {
        {"one hole, opposite sense", {Ring(1.5, 1.5, 1.0, 2, true)}, 15.0},
        {"one hole, same sense", {Ring(1.5, 1.5, 1.0, 2, false)}, 15.0},
        {"two holes", {Ring(0.5, 0.5, 1.0, 2, true), Ring(2.5, 2.5, 1.0, 2, true)}, 14.0},
    };
    for (int32_t shape : {3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shape == 4 ? " quads" : " triangles"));
            opts.elementShape = shape;
            BMesh_FreeLoops();
            Db_DeleteSet(DBT_ID_BITS, 7);
            Db_DeleteAllSets(DBT_ELEMENT);
            Db_DeleteAllSets(DBT_NODE);
            opts.maxAspectRatio = 2.0;
            opts.maxX = opts.maxY = -1e300;
            opts.minX = opts.minY = 1e300;
            const auto outer = Square(8, 4.0);
            LoopAt(1, 1, outer);
            int32_t node = 100, holeNodes = 0;
            for (size_t i = 0; i < c.holes.size(); i++, node += 100) {
                LoopAt(2 + static_cast<int32_t>(i), node, c.holes[i]);
                holeNodes += static_cast<int32_t>(c.holes[i].size());
            }
            const int32_t holes = static_cast<int32_t>(c.holes.size());
            ASSERT_TRUE(BMesh_ConnectHoles(boundary, 1, 1, holes, 0, true));
            EXPECT_NE(LastLine().find("Connecting Hole " + std::to_string(holes)), std::string::npos) << LastLine();
            for (int32_t i = 0; i < holes; i++) EXPECT_EQ(BMesh_FirstPoint(2 + i), BMESH_NONE_UP);
            // Every point of the joined loop is its own or a copy; the cut points come twice in their group.
            const int32_t n = BMesh_LastPoint(1);
            EXPECT_GT(n, static_cast<int32_t>(outer.size()) + holeNodes);
            int32_t grouped = 0;
            for (int32_t p = 1; p <= n; p++) {
                BoundaryPointRecord r;
                ASSERT_TRUE(BMesh_ReadPoint(1, p, &r)) << p;
                if (r.group) grouped++;
            }
            EXPECT_EQ(grouped % 2, 0);
            EXPECT_GE(grouped, 4 * holes);
            ASSERT_TRUE(BMesh_CheckBoundary(1)) << LastLine();
            std::vector<ElementRecord> elems;
            ASSERT_TRUE(MeshAll(&elems));
            double area = 0;
            for (const ElementRecord& e : elems) {
                const double a = SignedArea(e);
                EXPECT_GT(a, 0);
                area += a;
            }
            EXPECT_NEAR(area, c.area, 1e-9);
        }
    }
}

TEST_F(DecomposeTest, CoarseSquareRoundAFineHoleKeepsItsAngles)
{
    // Four divisions a side round a round hole of many points: the cuts from the coarse outer
    // points to the hole are divided as the size grows between them, so that no long edge ends
    // among the hole's close points (divided by the plain mean of their end sizes and graded
    // linearly, the cuts left 17, 18, 26 and 14 degrees here).
    const struct {
        int32_t holePoints;
        double radius, least;
    } CASES[] = {{8, 0.1, 22}, {12, 0.1, 22}, {16, 0.2, 30}, {20, 0.2, 20},
                 // Across the narrow gap to a large hole the pieces left are four-point loops whose
                 // diagonals both end a triangle on a short hole edge at a coarse outer point (24
                 // degrees when they were closed along a diagonal).
                 {12, 0.3, 27}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::to_string(c.holePoints) + " points round a hole of radius " + std::to_string(c.radius));
        BMesh_FreeLoops();
        Db_DeleteSet(DBT_ID_BITS, 7);
        Db_DeleteAllSets(DBT_ELEMENT);
        Db_DeleteAllSets(DBT_NODE);
        opts.maxX = opts.maxY = -1e300;
        opts.minX = opts.minY = 1e300;
        LoopAt(1, 1, Square(4, 1.0));
        std::vector<std::pair<double, double>> hole;
        for (int32_t i = 0; i < c.holePoints; i++) {
            const double t = -2 * M_PI * i / c.holePoints;
            hole.push_back({0.5 + c.radius * std::cos(t), 0.5 + c.radius * std::sin(t)});
        }
        LoopAt(2, 100, hole);
        ASSERT_TRUE(BMesh_ConnectHoles(boundary, 1, 1, 1, 0, true));
        ASSERT_TRUE(BMesh_CheckBoundary(1)) << LastLine();
        BMesh_LoopExtent(1);
        ASSERT_TRUE(BMesh_FitPointSizes(1));
        std::vector<ElementRecord> elems;
        ASSERT_TRUE(MeshAll(&elems));
        double area = 0;
        for (const ElementRecord& e : elems) area += SignedArea(e);
        const double least = LeastAngle(elems);
        const double holeArea = c.holePoints / 2.0 * c.radius * c.radius * std::sin(2 * M_PI / c.holePoints);
        EXPECT_NEAR(area, 1.0 - holeArea, 1e-9);
        EXPECT_GT(least, c.least);
    }
}

}  // namespace
