// The boundary mesher's loop store in both backings (positions, gaps, copies, deletes, emptied
// loops reused, limits),
// the preparation of a loop (extent and scaling, point sizes, the coincidence and crossing check,
// 3-D spacing) and the parameter mappings (edge lengths, three-sided apex, stretch, plane frame).
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "geometry/surf_definition.h"
#include "mesh/bmesh_loops.h"
#include "mesh/bmesh_map.h"
#include "mesh/bmesh_prepare.h"
#include "mesh/mesh_boundary_options.h"
#include "tests/support/scratch_model.h"

namespace {

class BMeshLoopTest : public ScratchModelTest {
protected:
    BoundaryMeshOptions opts{};

    void SetUp() override
    {
        OpenScratchModel("bmesh", 200);
        opts.maxAspectRatio = 2.0;
        opts.maxX = opts.maxY = -1e300;
        opts.minX = opts.minY = 1e300;
        Mesh_SetCurrentBoundaryOptions(&opts);
        BMesh_Reset();
    }
    void TearDown() override
    {
        BMesh_FreeLoops();
        Mesh_SetCurrentBoundaryOptions(nullptr);
        CloseScratchModel();
    }
    static BoundaryPointRecord P(double x, double y, int32_t node = 0, float size = 0, uint8_t group = 0)
    {
        BoundaryPointRecord r{};
        r.x = x;
        r.y = y;
        r.nodeId = node;
        r.size = size;
        r.boundary = 1;
        r.group = group;
        return r;
    }
    // Writes a loop at positions 1, 2, ... with node IDs 1, 2, ...
    static void Loop(int32_t loop, const std::vector<std::pair<double, double>>& xy, std::vector<uint8_t> groups = {})
    {
        for (size_t i = 0; i < xy.size(); i++) {
            BoundaryPointRecord r =
                P(xy[i].first, xy[i].second, static_cast<int32_t>(i + 1), 0, groups.empty() ? 0 : groups[i]);
            ASSERT_TRUE(BMesh_WritePoint(loop, static_cast<int32_t>(i + 1), &r));
        }
    }
};

TEST_F(BMeshLoopTest, StoreKeepsPositionsGapsAndBoundsInBothBackings)
{
    for (uint8_t memory : {0, 1}) {
        SCOPED_TRACE(memory ? "memory" : "model");
        opts.inMemory = memory;
        EXPECT_EQ(BMesh_FirstPoint(3), BMESH_NONE_UP);
        EXPECT_EQ(BMesh_LastPoint(3), BMESH_NONE_DOWN);
        for (int32_t p : {5, 1, 3}) {
            BoundaryPointRecord r = P(p, 10 * p, 100 + p);
            ASSERT_TRUE(BMesh_WritePoint(3, p, &r));
        }
        EXPECT_EQ(BMesh_FirstPoint(3), 1);
        EXPECT_EQ(BMesh_LastPoint(3), 5);
        EXPECT_EQ(BMesh_NextPoint(BMESH_NEXT_UP, 3, 1), 3);
        EXPECT_EQ(BMesh_NextPoint(BMESH_NEXT_DOWN, 3, 5), 3);
        EXPECT_EQ(BMesh_NextPoint(BMESH_NEXT_UP, 3, 5), BMESH_NONE_UP);
        EXPECT_EQ(BMesh_NextPoint(BMESH_NEXT_DOWN, 3, 1), BMESH_NONE_DOWN);
        BoundaryPointRecord r;
        EXPECT_FALSE(BMesh_ReadPoint(3, 2, &r));
        EXPECT_FALSE(BMesh_PointExists(3, 4));
        ASSERT_TRUE(BMesh_ReadPoint(3, 3, &r));
        EXPECT_EQ(r.nodeId, 103);
        EXPECT_DOUBLE_EQ(r.y, 30);

        // Memory mirrors the gaps of the copied range; the model packs the points.
        int32_t pos = 10;
        ASSERT_TRUE(BMesh_CopyPoints(3, 1, 5, 4, &pos));
        EXPECT_EQ(pos, memory ? 15 : 13);
        EXPECT_EQ(BMesh_LastPoint(4), memory ? 14 : 12);
        ASSERT_TRUE(BMesh_ReadPoint(4, memory ? 12 : 11, &r));
        EXPECT_EQ(r.nodeId, 103);
        EXPECT_FALSE(BMesh_CopyPoints(3, 5, 1, 4, &pos));

        // Deleting an end moves the bound to the neighbouring used position.
        ASSERT_TRUE(BMesh_DeletePoint(3, 1));
        EXPECT_EQ(BMesh_FirstPoint(3), 3);
        ASSERT_TRUE(BMesh_DeletePoint(3, 5));
        EXPECT_EQ(BMesh_LastPoint(3), 3);
        BMesh_ClearLoop(3);
        BMesh_ClearLoop(4);
        EXPECT_EQ(BMesh_FirstPoint(3), BMESH_NONE_UP);
        EXPECT_EQ(BMesh_LastPoint(4), BMESH_NONE_DOWN);
    }
}

TEST_F(BMeshLoopTest, EmptiedLoopKeepsNothingOfItsOldPoints)
{
    // A loop emptied by a clear or by deleting its last point, then written in another range,
    // holds only the new points in both backings.
    for (uint8_t memory : {0, 1}) {
        SCOPED_TRACE(memory ? "memory" : "model");
        opts.inMemory = memory;
        for (int32_t p = 5; p <= 9; p++) {
            BoundaryPointRecord r = P(p, p, 100 + p);
            ASSERT_TRUE(BMesh_WritePoint(2, p, &r));
        }
        BMesh_ClearLoop(2);
        for (int32_t p = 1; p <= 2; p++) {
            BoundaryPointRecord r = P(-p, -p, 200 + p);
            ASSERT_TRUE(BMesh_WritePoint(2, p, &r));
        }
        EXPECT_EQ(BMesh_LastPoint(2), 2);
        EXPECT_EQ(BMesh_NextPoint(BMESH_NEXT_UP, 2, 2), BMESH_NONE_UP);
        for (int32_t p = 5; p <= 9; p++) EXPECT_FALSE(BMesh_PointExists(2, p)) << p;
        BoundaryPointRecord r = P(8, 8, 308);
        ASSERT_TRUE(BMesh_WritePoint(2, 8, &r));
        EXPECT_EQ(BMesh_NextPoint(BMESH_NEXT_DOWN, 2, 8), 2);
        ASSERT_TRUE(BMesh_ReadPoint(2, 8, &r));
        EXPECT_EQ(r.nodeId, 308);

        for (int32_t p : {2, 8, 1}) ASSERT_TRUE(BMesh_DeletePoint(2, p));
        EXPECT_EQ(BMesh_FirstPoint(2), BMESH_NONE_UP);
        r = P(4, 4, 404);
        ASSERT_TRUE(BMesh_WritePoint(2, 4, &r));
        EXPECT_EQ(BMesh_FirstPoint(2), 4);
        EXPECT_EQ(BMesh_LastPoint(2), 4);
        EXPECT_FALSE(BMesh_PointExists(2, 8));
        BMesh_ClearLoop(2);
    }
}

// A position past a memory block moves every loop to the model's records, where the run goes on
// with all it held (a long outer loop with its holes joined outgrows a block).
TEST_F(BMeshLoopTest, MemoryBackingLimitsAndMoveToTheModel)
{
    opts.inMemory = 1;
    BoundaryPointRecord r = P(1, 1);
    const int32_t lines = Msg_LineCount();
    EXPECT_FALSE(BMesh_WritePoint(1, 0, &r));
    EXPECT_TRUE(BMesh_WritePoint(1, 1999, &r));
    EXPECT_EQ(Msg_LineCount(), lines);  // a position out of range is no memory failure
    EXPECT_FALSE(BMesh_WritePoint(750, 1, &r));
    EXPECT_NE(LastLine().find("Unable to allocate memory for mesh"), std::string::npos) << LastLine();
    r.x = 7;
    EXPECT_TRUE(BMesh_WritePoint(749, 1, &r));
    int32_t pos = 1990;
    ASSERT_TRUE(BMesh_CopyPoints(1, 1, 1999, 2, &pos));
    EXPECT_EQ(opts.inMemory, 0);
    BoundaryPointRecord back;
    ASSERT_TRUE(BMesh_ReadPoint(2, BMesh_FirstPoint(2), &back));
    EXPECT_EQ(back.x, 1);
    ASSERT_TRUE(BMesh_ReadPoint(749, 1, &back));
    EXPECT_EQ(back.x, 7);
    ASSERT_TRUE(BMesh_ReadPoint(1, 1999, &back));
    EXPECT_EQ(back.x, 1);
    opts.inMemory = 1;
    BMesh_Reset();
    ASSERT_TRUE(BMesh_WritePoint(3, 5, &r));
    ASSERT_TRUE(BMesh_WritePoint(3, 2000, &r));
    EXPECT_EQ(opts.inMemory, 0);
    EXPECT_EQ(BMesh_FirstPoint(3), 5);
    EXPECT_EQ(BMesh_LastPoint(3), 2000);
    EXPECT_EQ(BMesh_FirstPoint(749), BMESH_NONE_UP);  // the model's loops went before the move
}

TEST_F(BMeshLoopTest, LoadToMemoryAndFree)
{
    opts.inMemory = 0;
    Loop(1, {{0, 0}, {1, 0}, {1, 1}});
    Loop(2, {{0.2, 0.2}, {0.4, 0.2}, {0.3, 0.4}});
    opts.inMemory = 1;
    ASSERT_TRUE(BMesh_LoadLoopsToMemory(1, 2));
    EXPECT_EQ(BMesh_LastPoint(2), 3);
    BoundaryPointRecord r;
    ASSERT_TRUE(BMesh_ReadPoint(2, 3, &r));
    EXPECT_DOUBLE_EQ(r.y, 0.4);
    BMesh_FreeLoops();
    EXPECT_EQ(BMesh_FirstPoint(1), BMESH_NONE_UP);
    opts.inMemory = 0;
    EXPECT_EQ(BMesh_FirstPoint(1), BMESH_NONE_UP);
    EXPECT_EQ(BMesh_FirstPoint(2), BMESH_NONE_UP);
}

TEST_F(BMeshLoopTest, SmallRegionIsScaledUp)
{
    struct Case {
        double w, h, scale;
    } cases[] = {{0.5, 3.0, 2.0}, {2.0, 3.0, 0.0}, {0.25, 0.25, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        opts.scaled = 0;
        opts.coordinateScale = 0;
        opts.maxX = opts.maxY = -1e300;
        opts.minX = opts.minY = 1e300;
        BMesh_ClearLoop(1);
        Loop(1, {{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}});
        BoundaryPointRecord r = P(c.w, c.h, 3, 0.7f);
        ASSERT_TRUE(BMesh_WritePoint(1, 3, &r));
        BMesh_LoopExtent(1);
        EXPECT_DOUBLE_EQ(opts.extentSum, c.w + c.h);
        BMesh_NormaliseScale(1);
        ASSERT_TRUE(BMesh_ReadPoint(1, 3, &r));
        if (c.scale == 0) {
            EXPECT_FALSE(opts.scaled);
            EXPECT_DOUBLE_EQ(r.x, c.w);
            EXPECT_FLOAT_EQ(r.size, 0.7f);
        } else {
            EXPECT_TRUE(opts.scaled);
            EXPECT_DOUBLE_EQ(opts.coordinateScale, c.scale);
            EXPECT_DOUBLE_EQ(r.x, c.w * c.scale);
            EXPECT_DOUBLE_EQ(opts.maxY, c.h * c.scale);
            EXPECT_DOUBLE_EQ(opts.extentSum, (c.w + c.h) * c.scale);
            EXPECT_EQ(r.size, 0.0f);
        }
    }
}

TEST_F(BMeshLoopTest, ZeroExtentGivesTheLargestSum)
{
    Loop(1, {{2, 2}, {2, 2}, {2, 2}});
    BMesh_LoopExtent(1);
    EXPECT_EQ(opts.extentSum, DBL_MAX);
}

TEST_F(BMeshLoopTest, PointSizesFollowTheSpacing)
{
    // Point 2 sits 0.6 from point 1 and 0.8 from point 3: size 1.0 holds at ratio 2.
    Loop(1, {{0, 0}, {0.6, 0}, {0.6, 0.8}});
    BoundaryPointRecord r = P(0.6, 0, 2, 1.0f);
    ASSERT_TRUE(BMesh_WritePoint(1, 2, &r));
    ASSERT_TRUE(BMesh_FitPointSizes(1));
    ASSERT_TRUE(BMesh_ReadPoint(1, 2, &r));
    EXPECT_FLOAT_EQ(r.size, 1.0f);
    ASSERT_TRUE(BMesh_ReadPoint(1, 1, &r));  // size 0 takes the spacing: (0.6 + 1.0) / 2
    EXPECT_FLOAT_EQ(r.size, 0.8f);

    // Neighbours 3.0 away: size 1.0 becomes 3.0.
    BMesh_ClearLoop(1);
    Loop(1, {{0, 0}, {3, 0}, {3, 3}});
    r = P(3, 0, 2, 1.0f);
    ASSERT_TRUE(BMesh_WritePoint(1, 2, &r));
    ASSERT_TRUE(BMesh_FitPointSizes(1));
    ASSERT_TRUE(BMesh_ReadPoint(1, 2, &r));
    EXPECT_FLOAT_EQ(r.size, 3.0f);

    // Both neighbours on the point itself.
    BMesh_ClearLoop(1);
    Loop(1, {{0, 0}, {0, 0}, {0, 0}});
    EXPECT_FALSE(BMesh_FitPointSizes(1));
    EXPECT_NE(LastLine().find("coincident locations (Nodes 3 and 2)"), std::string::npos) << LastLine();
}

TEST_F(BMeshLoopTest, BoundaryCheckRefusesCoincidentAndCrossingLoops)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> xy;
        std::vector<uint8_t> groups;
        const char* message;  // null: accepted
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, nullptr},
        {"repeat", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, "coincident locations (Nodes 2 and 3)"},
        {"closing repeat", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {}, "coincident locations (Nodes 5 and 1)"},
        {"figure eight", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, {}, " 1 to 2 and 3 to 4)"},
        // Outer square, in along a connection to a square hole, round it and back out: the two legs
        // of the connection (group 1) lie on each other and are not a crossing.
        {"hole connection",
         {{0, 0}, {4, 0}, {4, 2}, {3, 2}, {3, 1}, {1, 1}, {1, 3}, {3, 3}, {3, 2}, {4, 2}, {4, 4}, {0, 4}},
         {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BMesh_ClearLoop(1);
        Loop(1, c.xy, c.groups);
        EXPECT_EQ(BMesh_CheckBoundary(1), c.message == nullptr);
        if (c.message) {
            EXPECT_NE(LastLine().find(c.message), std::string::npos) << LastLine();
        }
    }
}

TEST_F(BMeshLoopTest, SpacingIsMeasuredBetweenTheNodesIn3D)
{
    const double xyz[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    for (int32_t i = 0; i < 4; i++) {
        NodeRecord n{};
        n.x = xyz[i][0];
        n.y = xyz[i][1];
        n.z = xyz[i][2];
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, i + 1, &n));
    }
    Loop(1, {{0, 0}, {9, 0}, {9, 9}, {0, 9}});  // mesh coordinates play no part
    double largest = -1, mean = -1;
    BMesh_BoundarySpacing(1, &largest, &mean);
    EXPECT_DOUBLE_EQ(largest, 2.0);
    EXPECT_DOUBLE_EQ(mean, 2.0);
    BMesh_BoundarySpacing(2, &largest, &mean);
    EXPECT_EQ(mean, 0.0);
}

TEST_F(BMeshLoopTest, EdgeLengthCoordinatesRoundTrip)
{
    static SurfaceDefinition def;
    std::memset(&def, 0, sizeof def);
    opts.surfaceDefinition = &def;
    const double L[4] = {3.0, 4.0, 5.0, 2.0};
    std::memcpy(opts.edgeLengths, L, sizeof L);
    struct Case {
        const char* name;
        int32_t sides, kind, edge0, edge2;
        double u, v, x, y;  // x, y < -1e9: only the round trip is checked
    } cases[] = {
        {"plain", 4, 0, 0, 0, 0.25, 0.5, 2.0, 3.0},
        {"revolved arcs", 4, 2, 1, 2, 0.75, 0.5, (5.0 * 0.5 + 0.5 * 3.0) * 0.25, 3.0},
        {"revolved lines", 4, 2, 0, 0, 0.25, 0.75, 2.0, (2.0 * 0.25 + 0.75 * 4.0) * 0.25},
        {"three-sided", 2, 0, 0, 0, 0.3, 0.4, -2e9, -2e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        def.sideCode = c.sides;
        def.kind = c.kind;
        def.edge[0].kind = c.edge0;
        def.edge[2].kind = c.edge2;
        double x = c.u, y = c.v;
        BMesh_ParamToLength(&opts, &x, &y);
        if (c.x > -1e9) {
            EXPECT_NEAR(x, c.x, 1e-12);
            EXPECT_NEAR(y, c.y, 1e-12);
        }
        BMesh_LengthToParam(&opts, &x, &y);
        EXPECT_NEAR(x, c.u, 1e-12);
        EXPECT_NEAR(y, c.v, 1e-12);
    }
    // Three-sided: a location whose rescaled v reaches the top maps to the apex.
    def.sideCode = 2;
    double ux = 0.9, vy = 1.0;
    BMesh_ParamToLength(&opts, &ux, &vy);  // v = 1 in length coordinates
    BMesh_LengthToParam(&opts, &ux, &vy);
    EXPECT_DOUBLE_EQ(ux, 0.5);
    EXPECT_NEAR(vy, 1.0, 1e-12);
    opts.surfaceDefinition = nullptr;
}

TEST_F(BMeshLoopTest, StretchMovesOneParameter)
{
    opts.stretch[0] = 0.0;
    opts.stretch[1] = 1.0;
    opts.stretch[2] = 3.0;
    struct Case {
        uint8_t flag, swap;
        double u, v, eu, ev;
    } cases[] = {
        {1, 0, 2.0, 0.5, 2.0, 0.5 * 2.0 / 1.0},    // d = u - B = 1, v' = v (C - B) / d
        {1, 1, 2.0, 0.5, 2.0, 0.5 * -2.0 / -1.0},  // d = u - C = -1, v' = v (B - C) / d
        {0, 0, 0.5, 3.0, 0.5 * 2.0 / 2.0, 3.0},    // acts on u, d = v - B = 2
        {1, 0, 1.0, 0.5, 1.0, 0.5},                // d = 0: unchanged
    };
    for (const Case& c : cases) {
        opts.stretchFlag = c.flag;
        opts.stretchSwap = c.swap;
        double u = c.u, v = c.v;
        BMesh_StretchParam(&opts, &u, &v);
        EXPECT_DOUBLE_EQ(u, c.eu);
        EXPECT_DOUBLE_EQ(v, c.ev);
    }
}

TEST_F(BMeshLoopTest, PlaneLocationsBecomeModelPoints)
{
    BoundaryRecord* b = new BoundaryRecord{};
    b->mappingKind = BND_MAP_PLANAR;
    const double ax[3] = {0, 1, 0}, ay[3] = {0, 0, 1}, n[3] = {1, 0, 0};
    std::memcpy(b->planeX, ax, sizeof ax);
    std::memcpy(b->planeY, ay, sizeof ay);
    std::memcpy(b->planeNormal, n, sizeof n);
    b->planeOffset = 7;
    opts.scaled = 1;
    opts.coordinateScale = 2;
    double p[3];
    ASSERT_TRUE(BMesh_PlaneToModel(b, 4, 6, p));
    EXPECT_DOUBLE_EQ(p[0], 7);
    EXPECT_DOUBLE_EQ(p[1], 2);
    EXPECT_DOUBLE_EQ(p[2], 3);
    b->mappingKind = 5;
    EXPECT_FALSE(BMesh_PlaneToModel(b, 4, 6, p));
    delete b;
}

}  // namespace
