// The boundary mesher's run from prepared loops: both roads (fast triangulator, decomposition) on
// squares, holes and strips with the element areas summing to the region's and every element
// positive, the fallback when the triangulator fails, the one-element loops, the quad split
// and the lists written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/db/db.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/settings.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "tests/mesh/planar_shapes.h"
#include "tests/support/scratch_model.h"

namespace {

class DriverTest : public ScratchModelTest {
protected:
    BoundaryMeshOptions opts{};
    BoundaryRecord boundary{};
    int32_t nextNode = 1;
    static constexpr int32_t kBoundaryNodes = 40;

    void SetUp() override
    {
        OpenScratchModel("bdriver", 200);
        BMesh_Reset();
        boundary.mappingKind = BND_MAP_PLANAR;
        boundary.planeX[0] = 1;
        boundary.planeY[1] = 1;
        boundary.planeNormal[2] = 1;
        opts.maxAspectRatio = 2.0;
        opts.quadAngleTolerance = 60;
        opts.elementShape = 3;
        opts.minElementsBetween = 1;
        opts.quickCutNodes = 30;
        opts.laplacian = 1;
        opts.smoothTolerance = 0.001;
        opts.smoothIterations = 20;
    }
    void TearDown() override
    {
        BMesh_FreeLoops();
        Mesh_SetCurrentBoundaryOptions(nullptr);
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Write(int32_t loop, const Loop& l)
    {
        for (size_t i = 0; i < l.size(); i++) {
            NodeRecord n{};
            n.x = l[i].first;
            n.y = l[i].second;
            const int32_t id = nextNode++;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
            ASSERT_TRUE(IdList_Add(DBT_ID_BITS, kBoundaryNodes, id));
            BoundaryPointRecord r{};
            r.x = n.x;
            r.y = n.y;
            r.nodeId = id;
            r.boundary = 1;
            ASSERT_TRUE(BMesh_WritePoint(loop, static_cast<int32_t>(i + 1), &r));
        }
    }
    struct Made {
        int32_t elements = 0, nodes = 0;
        double area = 0;
        bool allPositive = true;
    };
    Made Collect()
    {
        Made m;
        for (int32_t id = IdList_Next(DBT_ID_BITS, opts.elementListSet, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, opts.elementListSet, id)) {
            ElementRecord e;
            if (!Get(DBT_ELEMENT, SET_MAIN, id, &e)) continue;
            m.elements++;
            const int k = e.topology == TOPO_QUAD4 ? 4 : 3;
            double a = 0;
            for (int i = 0; i < k; i++) {
                NodeRecord p, q;
                EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[i], &p));
                EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[(i + 1) % k], &q));
                a += p.x * q.y - q.x * p.y;
            }
            a /= 2;
            if (!(a > 0)) m.allPositive = false;
            m.area += a;
        }
        m.nodes = IdList_Count(DBT_ID_BITS, opts.nodeListSet, 0, false);
        return m;
    }
    bool Run(int32_t loops) { return Mesh_MeshBoundaries(0, &boundary, 1, loops, kBoundaryNodes, &opts, true); }
};

TEST_F(DriverTest, BothRoadsMeshShapesToTheirArea)
{
    struct Case {
        std::string name;
        std::vector<Loop> loops;
        double area;
    };
    const std::vector<Case> cases = {
        {"square", {Rect(0, 0, 1, 1, 8, 8)}, 1.0},
        {"strip 10x1", {Rect(0, 0, 10, 1, 40, 4)}, 10.0},
        {"plate with hole", {Rect(0, 0, 4, 4, 8, 8), Rect(1.5, 1.5, 2.5, 2.5, 2, 2, false)}, 15.0},
        {"two holes", {Rect(0, 0, 6, 3, 12, 6), Rect(1, 1, 2, 2, 2, 2, false), Rect(4, 1, 5, 2, 2, 2, false)}, 16.0},
    };
    for (int fast = 1; fast >= 0; fast--)
        for (int shape = 3; shape <= 4; shape++)
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name + (fast ? " fast" : " decomposed") + (shape == 4 ? " quads" : " triangles"));
                TearDown();
                SetUp();
                nextNode = 1;
                for (size_t l = 0; l < c.loops.size(); l++) Write(static_cast<int32_t>(l + 1), c.loops[l]);
                opts.fastTri = static_cast<uint8_t>(fast);
                opts.elementShape = shape;
                ASSERT_TRUE(Run(static_cast<int32_t>(c.loops.size()))) << LastLine();
                const Made m = Collect();
                EXPECT_GT(m.elements, 0);
                EXPECT_TRUE(m.allPositive);
                EXPECT_NEAR(m.area, c.area, 1e-9);
                // Every boundary point set is gone after the run.
                EXPECT_TRUE(Id_IsNone(Db_NextSet(0, DBT_BOUNDARY_POINT, DB_SEEK_AT_OR_AFTER, 1)));
                EXPECT_NE(LastLine().find("Created"), std::string::npos) << LastLine();
            }
}

// The smallest corner angle of the run's triangles, in degrees, and their count.
std::pair<double, int32_t> SmallestAngle(int32_t elementList)
{
    double least = 180;
    int32_t count = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        EXPECT_TRUE(ScratchModelTest::Get(DBT_ELEMENT, SET_MAIN, id, &e));
        NodeRecord p[3];
        for (int k = 0; k < 3; k++) EXPECT_TRUE(ScratchModelTest::Get(DBT_NODE, SET_MAIN, e.node[k], &p[k]));
        for (int k = 0; k < 3; k++) {
            const NodeRecord &a = p[k], &b = p[(k + 1) % 3], &c = p[(k + 2) % 3];
            const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - a.x, wy = c.y - a.y;
            least =
                std::min(least, std::acos((ux * wx + uy * wy) / std::hypot(ux, uy) / std::hypot(wx, wy)) * 180 / M_PI);
        }
        count++;
    }
    return {least, count};
}

// At scale (about 10^5 triangles inside a square with a square hole, 256 boundary divisions a
// side) the fast road's edge splitting leaves no triangle under 25 degrees once the run's
// smoothing has moved the interior nodes.
TEST_F(DriverTest, FastRoadAtScaleKeepsEveryAngleAboveTwentyFiveDegrees)
{
    Write(1, Rect(0, 0, 1, 1, 256, 256));
    Write(2, Rect(0.4, 0.4, 0.6, 0.6, 51, 51, false));
    opts.fastTri = 1;
    ASSERT_TRUE(Run(2)) << LastLine();
    const auto [least, count] = SmallestAngle(opts.elementListSet);
    EXPECT_GT(count, 50000);
    EXPECT_GE(least, 25.0);
}

// Outlines with holes, concave corners and boundaries nearly touching, meshed with the options a
// user gets: no triangle under 25 degrees.
TEST_F(DriverTest, DefaultOptionsKeepEveryAngleAboveTwentyFiveDegreesOnOutsideBoundaries)
{
    const double h = 0.25;
    std::vector<std::pair<std::string, std::vector<Loop>>> cases;
    {
        std::vector<Loop> gear = {Gear(8, 10, 12, h), Circle(0, 0, 3, 76, false)};
        for (int k = 0; k < 4; k++)
            gear.push_back(Circle(5.5 * std::cos(k * kPi / 2), 5.5 * std::sin(k * kPi / 2), 0.8, 20, false));
        cases.push_back({"gear with holes", gear});
    }
    // A hole 1.5 divisions from the root of the teeth and another 1.5 divisions from the first.
    cases.push_back({"nearly tangent holes",
                     {Gear(8, 10, 12, h), Circle(6.5 * std::cos(kPi / 4), 6.5 * std::sin(kPi / 4), 1, 25, false),
                      Circle(6.5 * std::cos(kPi / 4) - 2.375 * std::cos(kPi / 4),
                             6.5 * std::sin(kPi / 4) - 2.375 * std::sin(kPi / 4), 1, 25, false)}});
    cases.push_back({"L graded", {Divide({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, [](double x, double y) {
                         return 0.02 + 0.08 * std::min(1.0, std::hypot(x - 1, y - 1));
                     })}});
    cases.push_back({"plate with hole", {Rect(-2, -2, 2, 2, 16, 16), Circle(0, 0, 0.5, 16, false)}});
    for (const auto& [name, loops] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        nextNode = 1;
        Mesh_BoundaryMeshDialog(0, &opts, 2, 0, false, false, nullptr);
        opts.fastTri = 1;
        for (size_t l = 0; l < loops.size(); l++) Write(static_cast<int32_t>(l + 1), loops[l]);
        ASSERT_TRUE(Run(static_cast<int32_t>(loops.size()))) << LastLine();
        const auto [least, count] = SmallestAngle(opts.elementListSet);
        EXPECT_GT(count, 0);
        EXPECT_GE(least, 25.0);
    }
}

// Every shape of the table on both roads, triangles and quadrilaterals: the elements cover the
// region exactly, none has area <= 0 or turns the other way, every boundary segment is an edge of exactly one element,
// and vertices - edges + elements is 1 less the number of holes.
TEST_F(DriverTest, EveryShapeMeshesOnBothRoadsWithTheInvariants)
{
    for (const PlanarShape& shape : PlanarShapes())
        for (int fast = 1; fast >= 0; fast--)
            for (int elementShape = 3; elementShape <= 4; elementShape++) {
                SCOPED_TRACE(shape.name + (fast ? " fast" : " decomposed") +
                             (elementShape == 4 ? " quads" : " triangles"));
                TearDown();
                SetUp();
                nextNode = 1;
                // Boundary segments as node pairs, in the direction of each loop.
                std::set<std::pair<int32_t, int32_t>> segments;
                for (size_t l = 0; l < shape.loops.size(); l++) {
                    const int32_t first = nextNode, n = static_cast<int32_t>(shape.loops[l].size());
                    Write(static_cast<int32_t>(l + 1), shape.loops[l]);
                    for (int32_t i = 0; i < n; i++) {
                        const int32_t a = first + i, b = first + (i + 1) % n;
                        segments.insert({std::min(a, b), std::max(a, b)});
                    }
                }
                opts.fastTri = static_cast<uint8_t>(fast);
                opts.elementShape = elementShape;
                // A loop past the memory blocks' 1999 positions is decomposed from model records,
                // which takes far too long for a test (the next test covers that road); and smoothing
                // tens of thousands of nodes through the database takes a minute.
                if (shape.loops[0].size() > 2000) {
                    if (!fast || elementShape == 4) continue;
                    opts.smoothIterations = 0;
                }
                ASSERT_TRUE(Run(static_cast<int32_t>(shape.loops.size()))) << LastLine();
                // All elements turn one way (the fast road counter-clockwise, decomposition as the
                // outline turns).
                double orientation = 0;
                std::map<std::pair<int32_t, int32_t>, int> edges;
                std::set<int32_t> vertices;
                double area = 0;
                int32_t elements = 0, flat = 0;
                for (int32_t id = IdList_Next(DBT_ID_BITS, opts.elementListSet, -1); Id_IsValid(id);
                     id = IdList_Next(DBT_ID_BITS, opts.elementListSet, id)) {
                    ElementRecord e;
                    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
                    const int k = e.topology == TOPO_QUAD4 ? 4 : 3;
                    double a = 0;
                    for (int i = 0; i < k; i++) {
                        NodeRecord p, q;
                        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[i], &p));
                        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[(i + 1) % k], &q));
                        a += p.x * q.y - q.x * p.y;
                        edges[{std::min(e.node[i], e.node[(i + 1) % k]), std::max(e.node[i], e.node[(i + 1) % k])}]++;
                        vertices.insert(e.node[i]);
                    }
                    if (orientation == 0) orientation = a > 0 ? 1.0 : -1.0;
                    if (!(a * orientation > 0)) flat++;
                    area += orientation * a / 2;
                    elements++;
                }
                const double expected = RegionArea(shape.loops);
                EXPECT_EQ(flat, 0);
                EXPECT_NEAR(area, expected, 1e-9 * expected);
                int32_t missing = 0, doubled = 0;
                for (const auto& s : segments) {
                    const auto it = edges.find(s);
                    if (it == edges.end()) missing++;
                    else if (it->second != 1) doubled++;
                }
                EXPECT_EQ(missing, 0);
                EXPECT_EQ(doubled, 0);
                const int64_t euler =
                    static_cast<int64_t>(vertices.size()) - static_cast<int64_t>(edges.size()) + elements;
                EXPECT_EQ(euler, 2 - static_cast<int64_t>(shape.loops.size()));
            }
}

// Loops numbered past the memory table cannot be kept in memory: the run says so and goes on with
// the loops' model records, which must still be there.
TEST_F(DriverTest, LoopsPastTheMemoryTableAreMeshedFromTheModel)
{
    Write(BMESH_MAX_LOOPS, Rect(0, 0, 2, 1, 4, 2));
    Core_Settings().MeshMem = true;
    opts.fastTri = 0;
    ASSERT_TRUE(Mesh_MeshBoundaries(0, &boundary, BMESH_MAX_LOOPS, 1, kBoundaryNodes, &opts, true)) << LastLine();
    bool told = false;
    for (int32_t i = 1; i <= Msg_LineCount(); i++)
        told = told || Line(i).find("Unable to allocate memory") != std::string::npos;
    EXPECT_TRUE(told);
    const Made m = Collect();
    EXPECT_GT(m.elements, 0);
    EXPECT_TRUE(m.allPositive);
    EXPECT_NEAR(m.area, 2.0, 1e-9);
}

// The hard-point module, once installed, is handed the run's elements and boundary nodes; a planar
// boundary has no parameter set to give it.
TEST_F(DriverTest, InstalledHardPointsSeeTheRunsElements)
{
    struct Seen {
        int calls = 0;
        int32_t elements = 0, boundaryNodes = 0, parameterSet = -1, shape = 0, count = 0;
    };
    static Seen seen;
    seen = Seen{};
    Mesh_SetHardPointHook([](const BoundaryRecord*, int32_t, int32_t elementList, int32_t boundaryNodes,
                             int32_t parameterSet, double, const BoundaryMeshOptions*, const SurfaceRecord* surface,
                             int32_t, int32_t shape) {
        seen.calls++;
        seen.elements = elementList;
        seen.boundaryNodes = boundaryNodes;
        seen.parameterSet = parameterSet;
        seen.shape = shape;
        seen.count = IdList_Count(DBT_ID_BITS, elementList, 0, false);
        EXPECT_EQ(surface, nullptr);
        return true;
    });
    Write(1, Rect(0, 0, 1, 1, 4, 4));
    opts.elementShape = 4;
    const bool ran = Run(1);
    Mesh_SetHardPointHook(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.elements, opts.elementListSet);
    EXPECT_GT(seen.count, 0);
    EXPECT_EQ(seen.boundaryNodes, kBoundaryNodes);
    EXPECT_EQ(seen.parameterSet, 0);
    EXPECT_EQ(seen.shape, 4);
}

TEST_F(DriverTest, FastRoadAddsInteriorNodesToTheNodeList)
{
    Write(1, Rect(0, 0, 2, 2, 10, 10));
    opts.fastTri = 1;
    ASSERT_TRUE(Run(1));
    const Made m = Collect();
    EXPECT_GT(m.nodes, 0);  // refinement points became nodes
    EXPECT_NE(opts.nodeListSet, opts.elementListSet);
    EXPECT_NEAR(m.area, 4.0, 1e-9);
}

TEST_F(DriverTest, ThreePointLoopGivesOneElement)
{
    for (int fast = 0; fast <= 1; fast++) {
        TearDown();
        SetUp();
        nextNode = 1;
        Write(1, {{0, 0}, {1, 0}, {0, 1}});
        opts.fastTri = static_cast<uint8_t>(fast);
        ASSERT_TRUE(Run(1));
        const Made m = Collect();
        EXPECT_EQ(m.elements, 1) << fast;
        EXPECT_EQ(m.nodes, 0) << fast;
    }
}

TEST_F(DriverTest, CrossingLoopFallsBackAndStopsWithTheCrossingMessage)
{
    Write(1, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    opts.fastTri = 1;
    EXPECT_FALSE(Run(1));
    EXPECT_NE(LastLine().find("Boundary Intersection"), std::string::npos) << LastLine();
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, opts.elementListSet, 0, false), 0);
}

TEST_F(DriverTest, DuplicatePointStopsWithTheCoincidenceMessage)
{
    Write(1, {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}});
    opts.fastTri = 1;
    EXPECT_FALSE(Run(1));
    EXPECT_NE(LastLine().find("coincident"), std::string::npos) << LastLine();
}

TEST_F(DriverTest, BadQuadIsSplitKeepingItsAttributes)
{
    // A quadrilateral with a corner of 135 degrees, tolerance 30: two triangles.
    const double pts[4][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 2}};
    for (int i = 0; i < 4; i++) {
        NodeRecord n{};
        n.x = pts[i][0];
        n.y = pts[i][1];
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, i + 1, &n));
    }
    ElementRecord e{};
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    e.property = 0;
    for (int i = 0; i < 4; i++) e.node[i] = i + 1;
    e.color = 77;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 9, 1));
    Mesh_SplitBadQuads(30 * 0.017453292519943295, 9);
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, 9, 0, false), 2);
    for (int32_t id = IdList_Next(DBT_ID_BITS, 9, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 9, id)) {
        ElementRecord t;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &t));
        EXPECT_EQ(t.topology, TOPO_TRIA3);
        EXPECT_EQ(t.color, 77);
    }
}

}  // namespace

namespace {

TEST_F(DriverTest, ParabolicPropertyGivesParabolicElementsSharingMidsides)
{
    for (int32_t type : {ELEM_PLATE, ELEM_PLATE_PARABOLIC}) {
        TearDown();
        SetUp();
        nextNode = 1;
        PropertyRecord prop{};
        prop.propType = type;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 5, &prop));
        Db_Header()->activeId[DBT_PROPERTY] = 5;
        Write(1, Rect(0, 0, 1, 1, 4, 4));
        opts.fastTri = 1;
        opts.smoothIterations = 0;
        ASSERT_TRUE(Run(1));
        int32_t elements = 0, edges = 0;
        std::set<int32_t> midsides;
        for (int32_t id = IdList_Next(DBT_ID_BITS, opts.elementListSet, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, opts.elementListSet, id)) {
            ElementRecord e;
            ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            elements++;
            EXPECT_EQ(e.topology, type == ELEM_PLATE ? TOPO_TRIA3 : TOPO_TRIA6);
            EXPECT_EQ(e.elemType, type);
            if (e.topology != TOPO_TRIA6) continue;
            for (int k = 0; k < 3; k++) {
                NodeRecord a, b, m;
                ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[k], &a));
                ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[(k + 1) % 3], &b));
                ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[4 + k], &m));
                EXPECT_NEAR(m.x, (a.x + b.x) / 2, 1e-12);
                EXPECT_NEAR(m.y, (a.y + b.y) / 2, 1e-12);
                midsides.insert(e.node[4 + k]);
                edges++;
            }
        }
        ASSERT_GT(elements, 0);
        if (type == ELEM_PLATE_PARABOLIC) {
            // Inner edges are shared by two triangles, boundary edges (16) by one.
            EXPECT_EQ(static_cast<int32_t>(midsides.size()), (edges + 16) / 2);
        }
    }
}

}  // namespace

// The default road (the decomposition, smoothed) on a coarse square round a finely divided hole:
// the cuts from the square's points to the hole's must step the size down, not end at the hole
// as single edges that leave slivers beside them (some 17 degrees before smoothing, 23 after,
// with three divisions a side round eight).
// A long strip of 1970 boundary points round a hole of 80: the joined loop outgrows a memory block
// of loop points, and the decomposition goes on in the model's records (it stopped without a word).
TEST_F(DriverTest, DefaultRoadMeshesAHoledFaceWhoseJoinedLoopOutgrowsTheMemoryBlock)
{
    Mesh_BoundaryMeshDialog(0, &opts, 2, 0, false, false, nullptr);
    ASSERT_EQ(opts.fastTri, 0);
    ASSERT_TRUE(Core_Settings().MeshMem);
    Write(1, Rect(0, 0, 9.8, 0.05, 980, 5));
    Write(2, Circle(4.9, 0.025, 0.012, 80, false));
    ASSERT_TRUE(Run(2)) << LastLine();
    EXPECT_NEAR(std::fabs(Collect().area), 9.8 * 0.05 - LoopArea(Circle(4.9, 0.025, 0.012, 80)), 1e-9);
    const auto [least, count] = SmallestAngle(opts.elementListSet);
    EXPECT_GT(count, 9000);
    EXPECT_GE(least, 15.0);
}

TEST_F(DriverTest, DefaultRoadGradesFromACoarseSquareToAFineHole)
{
    const struct {
        int side, hole;
        double least;
    } CASES[] = {{3, 6, 28}, {3, 8, 27}, {4, 12, 26}, {2, 16, 10}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::to_string(c.side) + " divisions a side, " + std::to_string(c.hole) + " round the hole");
        TearDown();
        SetUp();
        nextNode = 1;
        Mesh_BoundaryMeshDialog(0, &opts, 2, 0, false, false, nullptr);
        ASSERT_EQ(opts.fastTri, 0);
        Write(1, Rect(0, 0, 10, 10, c.side, c.side));
        Write(2, Circle(5, 5, 1, c.hole, false));
        ASSERT_TRUE(Run(2)) << LastLine();
        EXPECT_NEAR(std::fabs(Collect().area), 100 - LoopArea(Circle(5, 5, 1, c.hole)), 1e-9);
        const auto [least, count] = SmallestAngle(opts.elementListSet);
        EXPECT_GT(count, 0);
        EXPECT_GE(least, c.least);
    }
}
