// Primitives, patterns and Booleans of the Solid menu with the real first engine loaded: volumes
// and extents against closed forms, pattern placement, and no unsaved body left after a failure.
#include "tests/solids/commands/solid_fixture.h"
#include "solids/cmd/solid_body_cmd.h"

TEST_F(SolidBuilding, PrimitivesHaveTheirVolumesAndPlaces)
{
    const struct {
        int32_t kind;
        double a, b, c;
        double volume;
        double box[6];  // expected extent, NAN where not checked
    } cases[] = {
        {PRIM_BLOCK_CORNER, 2, 4, 1, 8, {0, 0, 0, 2, 4, 1}},
        {PRIM_BLOCK_CENTRE, 2, 4, 1, 8, {-1, -2, 0, 1, 2, 1}},
        {PRIM_CYLINDER, 1, 0, 2, 2 * PI, {-1, -1, 0, 1, 1, 2}},
        {PRIM_CONE, 1, 0, 3, PI, {-1, -1, 0, 1, 1, 3}},
        {PRIM_SPHERE, 2, 0, 0.5, 32 * PI / 3, {-2, -2, -2, 2, 2, 2}},
        {PRIM_BLOCK_CORNER, 2, 4, -1, 8, {0, 0, -1, 2, 4, 0}},  // a negative height builds downwards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " height " << c.c);
        const int32_t id = Make(c.kind, c.a, c.b, c.c);
        ASSERT_NE(id, 0);
        EXPECT_EQ(Db_Header()->activeId[DBT_SOLID], id);
        EXPECT_NEAR(Volume(id), c.volume, 1e-6 * c.volume);
        const std::vector<double> box = Box(id);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << i;
    }
    EXPECT_EQ(SolidIds().size(), std::size(cases));
}

TEST_F(SolidBuilding, RefusedSizes)
{
    const struct {
        int32_t kind;
        double a, b, c;
        bool ok;
        int32_t field;
    } cases[] = {
        {PRIM_BLOCK_CORNER, 1, 0, 1, false, 10502},
        {PRIM_BLOCK_CENTRE, 1, 1, 1e31, false, 10503},
        {PRIM_CONE, 1, 0, 3, true, 0},
        {PRIM_CONE, 0, 1, 3, false, 10501},
        {PRIM_CYLINDER, 1, 0, 2, true, 0},
        {PRIM_CYLINDER, 1, 5, 0, false, 10503},
        {PRIM_SPHERE, 1e-9, 1, 1, false, 10501},
        {PRIM_BLOCK_CORNER, 1, NAN, 1, false, 10502},
    };
    for (const auto& c : cases) {
        PrimitiveOptions o = Options(c.kind, c.a, c.b, c.c);
        int32_t field = 0;
        EXPECT_EQ(Kernel_PrimitiveSizesValid(o, &field), c.ok) << c.kind << " " << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(field, c.field);
        if (!c.ok) {
            EXPECT_FALSE(Kernel_MakePrimitives(&o));
        }
    }
    EXPECT_TRUE(SolidIds().size() == 0);
}

TEST_F(SolidBuilding, ActiveSolidTurnsNewIntoAdd)
{
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    EXPECT_EQ(o.operation, SOLID_OP_NEW);
    const int32_t id = Make(PRIM_BLOCK_CORNER, 1, 1, 1);
    Kernel_PrimitiveDefaults(&o);
    EXPECT_EQ(o.activeSolid, id);
    EXPECT_EQ(o.operation, SOLID_OP_ADD);
    EXPECT_EQ(o.kind, PRIM_BLOCK_CORNER);  // remembered
}

// Union, difference and common of two overlapping blocks: union + common = sum, union = diff + other.
TEST_F(SolidBuilding, BooleansByInclusionAndExclusion)
{
    double results[4] = {};
    for (int32_t op : {SOLID_OP_ADD, SOLID_OP_REMOVE, SOLID_OP_COMMON}) {
        SCOPED_TRACE(op);
        const int32_t a = Make(PRIM_BLOCK_CORNER, 2, 2, 2);
        const int32_t b = Make(PRIM_BLOCK_CORNER, 2, 2, 2, 1, 1);
        const int32_t pair[2] = {a, b};
        if (op == SOLID_OP_ADD) ASSERT_TRUE(Kernel_BooleanSolids(op, 0, pair, 2));
        else ASSERT_TRUE(Kernel_BooleanSolids(op, a, &b, 1));
        results[op] = Volume(a);
        EXPECT_FALSE(Db_RecordExists(DBT_SOLID, SET_MAIN, b)) << "the tool is used up";
    }
    EXPECT_NEAR(results[SOLID_OP_ADD], 16 - 2, 1e-6);
    EXPECT_NEAR(results[SOLID_OP_REMOVE], 8 - 2, 1e-6);
    EXPECT_NEAR(results[SOLID_OP_COMMON], 2, 1e-6);
    EXPECT_NEAR(results[SOLID_OP_ADD] + results[SOLID_OP_COMMON], 16, 1e-6);
}

TEST_F(SolidBuilding, AddUnitesOnlySolidsThatTouch)
{
    const int32_t a = Make(PRIM_BLOCK_CORNER, 1, 1, 1);
    const int32_t far = Make(PRIM_BLOCK_CORNER, 1, 1, 1, 10, 10);
    const int32_t b = Make(PRIM_BLOCK_CORNER, 1, 1, 1, 0.5, 0);
    const int32_t list[3] = {a, far, b};
    ASSERT_TRUE(Kernel_BooleanSolids(SOLID_OP_ADD, 0, list, 3));
    EXPECT_EQ(SolidIds(), (std::vector<int32_t>{a, far}));
    EXPECT_NEAR(Volume(a), 1.5, 1e-6);
    EXPECT_NEAR(Volume(far), 1.0, 1e-6);
}

TEST_F(SolidBuilding, RemovingAMissingToolReportsAndGoesOn)
{
    const int32_t a = Make(PRIM_BLOCK_CORNER, 2, 2, 2);
    const int32_t far = Make(PRIM_BLOCK_CORNER, 1, 1, 1, 0.5, 0.5);
    const int32_t tools[3] = {a, 77, far};  // the base itself and a solid that does not exist are skipped
    EXPECT_TRUE(Kernel_BooleanSolids(SOLID_OP_REMOVE, a, tools, 3));
    EXPECT_NEAR(Volume(a), 7.0, 1e-6);
}

TEST_F(SolidBuilding, PatternsPlaceInstancesAndEndWithTheOriginal)
{
    // 3 x 2 blocks at spacing 5 and 4: instance k at column k mod 3, row k div 3.
    PrimitiveOptions o = Options(PRIM_BLOCK_CORNER, 1, 1, 1);
    o.pattern.kind = PATTERN_RECTANGULAR;
    o.pattern.countX = 3, o.pattern.countY = 2;
    o.pattern.spacingX = 5, o.pattern.spacingY = 4;
    ASSERT_TRUE(Kernel_MakePrimitives(&o));
    std::vector<int32_t> ids = SolidIds();
    ASSERT_EQ(ids.size(), 6u);
    for (int32_t k = 0; k < 6; ++k) {
        const std::vector<double> box = Box(ids[k]);
        EXPECT_NEAR(box[0], 5.0 * (k % 3), 1e-9) << k;
        EXPECT_NEAR(box[1], 4.0 * (k / 3), 1e-9) << k;
    }
    EXPECT_EQ(o.activeSolid, ids.back());
}

TEST_F(SolidBuilding, RadialStepsSpreadOverTheTotalAngle)
{
    BodyPattern p;
    Kernel_InitPattern(&p);
    const struct {
        int32_t count;
        double total, step;
    } cases[] = {{4, 360, 90}, {4, 180, 60}, {1, 180, 180}, {3, 90, 45}};
    for (const auto& c : cases) {
        p.radialCount = c.count, p.totalAngle = c.total;
        EXPECT_DOUBLE_EQ(Kernel_PatternStep(&p), c.step) << c.count << " " << c.total;
    }
    // Four spheres over 180 degrees about a centre at (0, 0): at 0, 60, 120 and 180 degrees of a
    // circle of radius 5; the original, made at angle 0, is the last and ends at 180.
    PrimitiveOptions o = Options(PRIM_SPHERE, 0.5, 0, 1);
    o.originX = 5;
    o.pattern.kind = PATTERN_RADIAL;
    o.pattern.radialCount = 4, o.pattern.totalAngle = 180;
    ASSERT_TRUE(Kernel_MakePrimitives(&o));
    const std::vector<int32_t> ids = SolidIds();
    ASSERT_EQ(ids.size(), 4u);
    for (int32_t k = 0; k < 4; ++k) {
        const std::vector<double> box = Box(ids[k]);
        const double a = k * PI / 3;
        EXPECT_NEAR((box[0] + box[3]) / 2, 5 * std::cos(a), 1e-6) << k;
        EXPECT_NEAR((box[1] + box[4]) / 2, 5 * std::sin(a), 1e-6) << k;
    }
}

// A pattern whose Booleans fail part-way leaves no unsaved instance (nor the original) in the engine.
TEST_F(SolidBuilding, FailedPatternLeavesNoBodyBehind)
{
    const int32_t target = Make(PRIM_BLOCK_CORNER, 1, 1, 1);
    // Common with blocks far away: the first instance's Boolean leaves nothing, so it fails.
    PrimitiveOptions o = Options(PRIM_BLOCK_CORNER, 1, 1, 1, SOLID_OP_COMMON);
    o.activeSolid = target;
    o.originX = 50;
    o.pattern.kind = PATTERN_RECTANGULAR;
    o.pattern.countX = 3, o.pattern.countY = 1;
    o.pattern.spacingX = 5;
    int32_t before = 0;
    {
        int32_t made = 0;
        const double d[3] = {1, 1, 1}, at[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        ASSERT_TRUE(EngineFn<PrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE)(PRIM_BLOCK_CORNER, d, at, x, y, &made));
        before = made;  // handles grow: every body made later has a larger one
        EngineFn<BodyFn>(SOLID_ORD_DELETE_ENTITY)(made);
    }
    EXPECT_FALSE(Kernel_MakePrimitives(&o));
    EXPECT_NEAR(Volume(target), 1.0, 1e-9);
    // Handles of the pattern's bodies lie above before: none may still be a body.
    auto isSolid = EngineFn<BodyFn>(SOLID_ORD_IS_BODY_SOLID);
    for (int32_t h = before + 1; h < before + 20000; ++h)
        if (h != Handle(target)) {
            EXPECT_FALSE(isSolid(h)) << h;
        }
}

namespace {
// The solid edges (curve IDs) or faces (surface IDs) whose box matches: NAN entries match anything.
std::vector<int32_t> EntitiesInBox(int32_t type, const double want[6])
{
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(type)) {
        int32_t handle = 0;
        if (type == DBT_CURVE) {
            CurveRecord c;
            int32_t key = id;
            if (!Db_ReadAs(type, key, &c) || c.kind != CURVE_SOLID_EDGE) continue;
            handle = c.edgeHandle;
        } else {
            SurfaceRecord s;
            int32_t key = id;
            if (!Db_ReadAs(type, key, &s) || s.kind != SURF_SOLID_FACE) continue;
            handle = s.faceHandle;
        }
        double box[6];
        if (!EngineFn<BoxFn>(SOLID_ORD_BODY_BOX)(handle, box)) continue;
        bool match = true;
        for (int i = 0; i < 6; ++i) match = match && (std::isnan(want[i]) || std::fabs(box[i] - want[i]) < 1e-6);
        if (match) ids.push_back(id);
    }
    return ids;
}
}  // namespace

// A fillet of radius 1 on one edge of length L removes (1 - pi/4) L; a chamfer of 1 removes L / 2.
TEST_F(SolidBuilding, FilletAndChamferRemoveTheirCornerVolume)
{
    const double L = 5;
    for (bool chamfer : {false, true}) {
        SCOPED_TRACE(chamfer);
        const int32_t id = Make(PRIM_BLOCK_CORNER, 3, 3, L);
        const double edge[6] = {0, 0, 0, 0, 0, L};  // the edge along z at the origin
        const std::vector<int32_t> edges = EntitiesInBox(DBT_CURVE, edge);
        ASSERT_EQ(edges.size(), 1u);
        const double value = 1.0;
        ASSERT_TRUE(Kernel_FilletChamferCmd(0, chamfer, edges.data(), 1, value));
        const double removed = chamfer ? L / 2 : (1 - PI / 4) * L;
        EXPECT_NEAR(Volume(id), 9 * L - removed, 1e-6);
        EXPECT_DOUBLE_EQ(Kernel_LastBlendValue(), value);
    }
}

TEST_F(SolidBuilding, EdgesOfTwoSolidsChangeNothing)
{
    const int32_t a = Make(PRIM_BLOCK_CORNER, 2, 2, 2);
    const int32_t b = Make(PRIM_BLOCK_CORNER, 2, 2, 2, 10, 0);
    const double atA[6] = {0, 0, 0, 0, 0, 2}, atB[6] = {10, 0, 0, 10, 0, 2};
    const int32_t pair[2] = {EntitiesInBox(DBT_CURVE, atA).at(0), EntitiesInBox(DBT_CURVE, atB).at(0)};
    EXPECT_FALSE(Kernel_FilletChamferEdges(false, pair, 2, 0.5));
    EXPECT_NEAR(Volume(a), 8, 1e-9);
    EXPECT_NEAR(Volume(b), 8, 1e-9);
    // Refused values and lists without solid edges change nothing either.
    EXPECT_FALSE(Kernel_FilletChamferEdges(false, pair, 1, 0.0));
    EXPECT_FALSE(Kernel_FilletChamferEdges(false, pair, 1, -1.0));
    const int32_t none[1] = {999};
    EXPECT_FALSE(Kernel_FilletChamferEdges(false, none, 1, 0.5));
    EXPECT_NEAR(Volume(a), 8, 1e-9);
}

// A unit cube shelled to 0.1 with its top open keeps 1 - 0.9 x 0.8 x 0.8.
TEST_F(SolidBuilding, ShellOpensTheChosenFace)
{
    const int32_t id = Make(PRIM_BLOCK_CORNER, 1, 1, 1);
    const double top[6] = {0, 0, 1, 1, 1, 1};
    std::vector<int32_t> faces = EntitiesInBox(DBT_SURFACE, top);
    ASSERT_EQ(faces.size(), 1u);
    const int32_t notFaces[1] = {12345};
    EXPECT_FALSE(Kernel_ShellSolid(id, notFaces, 1, 0.1));  // no solid face: nothing to do
    EXPECT_FALSE(Kernel_ShellSolid(id, faces.data(), 1, 0.0));
    ASSERT_TRUE(Kernel_ShellSolid(id, faces.data(), 1, 0.1));
    EXPECT_NEAR(Volume(id), 1 - 0.9 * 0.8 * 0.8, 1e-6);
}

// A tilted plane through (1, 1, 0.5) far from where it was defined still cuts: the solid keeps the
// side behind the plane and the other side becomes a new solid; the volume is kept.
TEST_F(SolidBuilding, SliceKeepsTheSideBehindThePlane)
{
    const int32_t id = Make(PRIM_BLOCK_CORNER, 2, 2, 2);
    const double origin[3] = {50, -40, 0.5}, normal[3] = {0, 0, 2}, axis[3] = {1, 0, 0};
    ASSERT_TRUE(Kernel_SliceSolids(&id, 1, origin, normal, axis));
    const std::vector<int32_t> ids = SolidIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NEAR(Volume(id), 2.0, 1e-6);
    EXPECT_NEAR(Volume(ids[0] == id ? ids[1] : ids[0]), 6.0, 1e-6);
    const double miss[3] = {0, 0, 10};
    EXPECT_FALSE(Kernel_SliceSolids(&id, 1, miss, normal, axis));  // the plane misses the solid
    const double zero[3] = {0, 0, 0};
    EXPECT_FALSE(Kernel_SliceSolids(&id, 1, origin, zero, axis));
    EXPECT_EQ(SolidIds().size(), 2u);
}

namespace {
std::vector<std::string> g_printed;
void SolidBuildingKeep(const char*, const char* text)
{
    if (text != nullptr && std::string(text).find("Solid Operations") != std::string::npos) g_printed.push_back(text);
}
}  // namespace

TEST(SolidMaterialSwitch, ToggleReportsTheNewState)
{
    g_printed.clear();
    Msg_SetLogSink(SolidBuildingKeep);
    const bool start = Kernel_AddMaterial();
    Kernel_ToggleRemoveMaterial();
    EXPECT_NE(Kernel_AddMaterial(), start);
    Kernel_ToggleRemoveMaterial();
    EXPECT_EQ(Kernel_AddMaterial(), start);
    Msg_SetLogSink(nullptr);
    ASSERT_EQ(g_printed.size(), 2u);
    const char* add = "Solid Operations will Add Material to the Active Solid.";
    const char* remove = "Solid Operations will Remove Material to the Active Solid.";
    EXPECT_EQ(g_printed[0], start ? remove : add);
    EXPECT_EQ(g_printed[1], start ? add : remove);
}
