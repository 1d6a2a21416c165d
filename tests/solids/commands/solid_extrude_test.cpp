// Extrude and Revolve of the Solid menu with the real first engine loaded: volumes of swept
// boundaries against closed forms (a plate with a hole, both directions, the circle's cylinder,
// a torus and half a torus), Thru All through the active solid, the refused profiles, and the
// curve helpers (the arc test, a boundary's reach, solid edges as program curves).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "automation/zub_geom.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "geometry/spline_math.h"
#include "geometry/surface_commands.h"
#include "views/workplane.h"
#include "solids/binding/engine_binding.h"
#include "geometry/construction_layer.h"
#include "solids/binding/solid_bodies.h"
#include "geometry/cmd/surface_cmd.h"
#include "solids/solid_cmd.h"
#include "solids/solid_cmd_extrude.h"
#include "solids/engine_boundary_face.h"
#include "solids/solid_cmd_helpers.h"
#include "solids/cmd/free_edges_cmd.h"
#include "views/view_show_dialog.h"
#include "geometry/curve_eval.h"
#include "solids/binding/engine_table.h"
#include "tests/support/gmsh_volume.h"
#include "tests/solids/commands/solid_edges.h"
#include "tests/solids/commands/solid_fixture.h"
#include "tests/support/scratch_model.h"

// Fixture for sweeps of drawn profiles. A test draws curves with Line and Circle, joins them with
// Boundary, fills the settings with Options and runs them with Sweep. The Options here hides the
// one of SolidBuilding, so primitives are made through Make, which still uses the base one, or
// from a PrimitiveOptions filled by hand.
class SolidExtrude : public SolidBuilding {
protected:
    void SetUp() override
    {
        SolidBuilding::SetUp();
        ASSERT_TRUE(Spline_AllocWorkArrays());
        // ThruAllRemovesAHoleThroughTheActiveSolid flips this switch to removing and does not flip
        // it back, so every test sets it to adding before it starts.
        if (!Kernel_AddMaterial()) Kernel_ToggleRemoveMaterial();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the spline arrays go first, then the base class
        // unloads the engine and closes the model.
        Spline_FreeWorkArrays();
        SolidBuilding::TearDown();
    }
    static int32_t Line(double x0, double y0, double x1, double y1)
    {
        const double p[3] = {x0, y0, 0}, q[3] = {x1, y1, 0};
        return Api_CreateLineBetween(0, 1, p, q);
    }
    // A circle in the XY plane.
    static int32_t Circle(double x, double y, double r)
    {
        // The centre and two points on the circle a quarter turn apart, which also fix its plane.
        const double c[3] = {x, y, 0}, s[3] = {x + r, y, 0}, t[3] = {x, y + r, 0};
        return Api_CreateCircle(0, 1, c, s, t, false);
    }
    // Stores the curves as one boundary and returns its ID. The curves may come as several closed
    // loops in one list; Surf_SplitBoundaryLoops sorts them into an outline and its holes. The
    // checks are EXPECTs, so an ID comes back even when one of them fails.
    static int32_t Boundary(const std::vector<int32_t>& curves)
    {
        std::vector<std::vector<int32_t>> loops;
        EXPECT_TRUE(Surf_SplitBoundaryLoops(curves, &loops));
        BoundaryRecord record;
        std::memset(&record, 0, sizeof record);
        // Read before the store, which takes this ID and so moves the counter on.
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        EXPECT_EQ(Surf_ApplyBoundary(id, loops, false, &record), BOUNDARY_STORED);
        return id;
    }
    // The 10 x 10 square with a hole of radius 2 in its middle.
    static int32_t Plate()
    {
        // Each side starts where the one before ends and the last returns to (0, 0), so the four
        // lines close one loop; the circle touches none of them and is a loop of its own.
        return Boundary(
            {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0), Circle(5, 5, 2)});
    }
    // Settings for a sweep of a stored boundary. The length counts for each direction that is
    // switched on: 5 with both gives a body 10 deep. For a revolve it is an angle in degrees, so
    // 90 with both gives half a turn. A test that sweeps a solid's face changes profileType
    // afterwards.
    static ExtrudeOptions Options(int32_t profile, bool revolve, double length, bool positive = true,
                                  bool negative = false)
    {
        ExtrudeOptions o;
        Kernel_ExtrudeDefaults(&o, revolve);
        o.profileId = profile;
        o.profileType = DBT_BOUNDARY;
        o.length = length;
        o.positive = positive;
        o.negative = negative;
        o.lengthMode = EXTRUDE_TO_DEPTH;
        if (revolve) o.axisDir[1] = 1.0;  // the Y axis through the origin
        return o;
    }
    // Checks the profile and then sweeps it, in that order because the check also fills in what it
    // finds of the profile, such as its origin and normal. The options are a copy, so the caller's
    // stay as they were; the solid made or changed comes back through activeSolid.
    static int32_t Sweep(ExtrudeOptions o)
    {
        EXPECT_TRUE(Kernel_ExtrudeCheckProfile(0, &o, true));
        EXPECT_TRUE(Kernel_ExtrudeRevolve(&o));
        return o.activeSolid;
    }
};

TEST_F(SolidExtrude, PlateWithAHoleExtrudedOneWayAndBoth)
{
    // The area is the square less the hole, 100 - 4 PI = 87.43, so 5 deep gives about 437.17.
    const int32_t plate = Plate();
    const double once = 5 * (100 - 4 * PI);
    const int32_t one = Sweep(Options(plate, false, 5));
    ASSERT_GT(one, 0);
    EXPECT_NEAR(Volume(one), once, 1e-6 * once);
    // A second opinion on the same body from gmsh, left out where it is not installed. One volume
    // means that the hole did not split the body or add another.
    if (GmshAvailable()) {
        std::string why;
        int32_t volumes = 0;
        EXPECT_NEAR(GmshBodyVolume(Handle(one), dir, &why, &volumes), once, 1e-6 * once) << why;
        EXPECT_EQ(volumes, 1) << why;
    }
    // The box holds the low corner in 0 to 2 and the high corner in 3 to 5, so 2 and 5 are the Z
    // range.
    const std::vector<double> b = Box(one);
    EXPECT_NEAR(b[2], 0, 1e-6);  // the engine pads its boxes by 1e-7
    EXPECT_NEAR(b[5], 5, 1e-6);  // the engine pads its boxes by 1e-7
    // The boundary went to the construction layer with its curves.
    SurfaceRecord s;
    int32_t key = plate;
    ASSERT_TRUE(Db_Read(key, &s));
    EXPECT_EQ(s.layer, Kernel_ConstructionLayer());
    char title[26];
    SolidRecord r;
    key = one;
    ASSERT_TRUE(Db_Read(key, &r));
    // The copy gets a zero as its last byte, so the string built from it ends within the 26 bytes
    // even if the title fills its field.
    std::memcpy(title, r.title, sizeof title);
    title[25] = '\0';
    // A search backwards from position 0 can only match at the start, so this asks that the title
    // begins with the word.
    EXPECT_EQ(std::string(title).rfind("Extruded ", 0), 0u) << title;

    ExtrudeOptions both = Options(plate, false, 5, true, true);
    // The first plate is the active solid by now. With newSolid set the sweep makes a body of its
    // own instead of working on that one.
    both.newSolid = 1;
    const int32_t two = Sweep(both);
    ASSERT_GT(two, one);
    // Twice the volume with twice the tolerance, so the relative error allowed is still 1e-6.
    EXPECT_NEAR(Volume(two), 2 * once, 2e-6 * once);
    const std::vector<double> c = Box(two);
    EXPECT_NEAR(c[2], -5, 1e-6);  // the engine pads its boxes by 1e-7
    EXPECT_NEAR(c[5], 5, 1e-6);   // the engine pads its boxes by 1e-7
}

TEST_F(SolidExtrude, SingleCircleBecomesACylinderEachWay)
{
    // The Z range expected for a circle in the XY plane swept 2 along its normal, against it, and
    // both ways.
    const struct {
        bool positive, negative;
        double low, high;
    } cases[] = {{true, false, 0, 2}, {false, true, -2, 0}, {true, true, -2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.positive << c.negative);
        ExtrudeOptions o = Options(Boundary({Circle(0, 0, 1)}), false, 2, c.positive, c.negative);
        // From the second round on there is an active solid, and the new cylinder would overlap
        // it; each round needs a separate body to measure.
        o.newSolid = 1;
        const int32_t id = Sweep(o);
        ASSERT_GT(id, 0);
        // The radius is 1, so the volume is PI times the depth: 2 for one direction, 2 + 2 for
        // both.
        const double length = c.positive && c.negative ? 4 : 2;
        EXPECT_NEAR(Volume(id), PI * length, 1e-6 * PI * length);
        const std::vector<double> b = Box(id);
        EXPECT_NEAR(b[2], c.low, 1e-6);   // the engine pads its boxes by 1e-7
        EXPECT_NEAR(b[5], c.high, 1e-6);  // the engine pads its boxes by 1e-7
    }
}

TEST_F(SolidExtrude, RevolvedCircleMakesATorusAndHalfOfOne)
{
    // A circle of radius 1 whose centre runs round the Y axis at radius 3. By Pappus the volume is
    // the area PI times the path 6 PI, or 6 PI squared, about 59.2; half a turn gives 3 PI
    // squared.
    const int32_t ring = Boundary({Circle(3, 0, 1)});
    const int32_t full = Sweep(Options(ring, true, 360));
    ASSERT_GT(full, 0);
    EXPECT_NEAR(Volume(full), 6 * PI * PI, 1e-6 * 6 * PI * PI);

    ExtrudeOptions half = Options(Boundary({Circle(3, 0, 1)}), true, 90, true, true);
    half.newSolid = 1;
    const int32_t id = Sweep(half);
    ASSERT_GT(id, full);
    EXPECT_NEAR(Volume(id), 3 * PI * PI, 1e-6 * 3 * PI * PI);
    // 90 degrees each way about Y from the XY plane: the half of positive X kept, centred on it.
    const std::vector<double> b = Box(id);
    // The outermost point lies 3 + 1 = 4 from the axis. A quarter turn each way carries it to Z =
    // -4 and Z = 4, and the two cut faces lie in the plane X = 0, which is the low end of the box.
    EXPECT_NEAR(b[0], 0, 1e-6);
    EXPECT_NEAR(b[3], 4, 1e-6);
    EXPECT_NEAR(b[2], -4, 1e-6);
    EXPECT_NEAR(b[5], 4, 1e-6);
}

TEST_F(SolidExtrude, ThruAllRemovesAHoleThroughTheActiveSolid)
{
    PrimitiveOptions block;
    Kernel_PrimitiveDefaults(&block);
    block.kind = PRIM_BLOCK_CORNER;
    block.operation = SOLID_OP_NEW;
    block.size[0] = 4, block.size[1] = 4, block.size[2] = 3;
    ASSERT_TRUE(Kernel_MakePrimitives(&block));
    const int32_t solid = block.activeSolid;
    // SetUp left the switch on adding and the block was made that way; one flip now makes the next
    // sweep take material away.
    Kernel_ToggleRemoveMaterial();
    ExtrudeOptions o =
        Options(Boundary({Line(1, 1, 2, 1), Line(2, 1, 2, 2), Line(2, 2, 1, 2), Line(1, 2, 1, 1)}), false, 1);
    // The length of 1 stays in the options but must not limit the hole: a cut 1 deep would leave
    // 47, while the full height of 3 leaves 48 - 3 = 45.
    o.lengthMode = EXTRUDE_THRU_ALL;
    // The defaults must have picked the block as the target by themselves; if not, the sweep below
    // would say nothing about cutting into an active solid.
    ASSERT_EQ(o.activeSolid, solid);
    ASSERT_EQ(o.newSolid, 0);
    EXPECT_EQ(Sweep(o), solid);
    EXPECT_NEAR(Volume(solid), 48 - 3, 1e-6 * 45);
    EXPECT_EQ(Db_Header()->recordCount[DBT_SOLID], 1);
}

TEST_F(SolidExtrude, RefusedProfilesChangeNothing)
{
    // ID 0 names no record, and 4242 is far above any ID used in this scratch model; both must
    // fail in the check, before a sweep is tried.
    ExtrudeOptions o = Options(0, false, 1);
    EXPECT_FALSE(Kernel_ExtrudeCheckProfile(0, &o, false));  // no boundary
    o.profileId = 4242;
    EXPECT_FALSE(Kernel_ExtrudeCheckProfile(0, &o, false));
    // A boundary that is not flat.
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 4, 3}, d[3] = {0, 4, 0};
    const int32_t bent = Boundary({Api_CreateLineBetween(0, 1, a, b), Api_CreateLineBetween(0, 1, b, c),
                                   Api_CreateLineBetween(0, 1, c, d), Api_CreateLineBetween(0, 1, d, a)});
    o.profileId = bent;
    EXPECT_FALSE(Kernel_ExtrudeCheckProfile(0, &o, false));
    // Lengths out of range are refused before anything is made.
    ExtrudeOptions flat = Options(Boundary({Circle(0, 0, 1)}), false, 0.0);
    ASSERT_TRUE(Kernel_ExtrudeCheckProfile(0, &flat, false));
    EXPECT_FALSE(Kernel_ExtrudeRevolve(&flat));
    ExtrudeOptions turn = Options(Boundary({Circle(3, 0, 1)}), true, 400);
    ASSERT_TRUE(Kernel_ExtrudeCheckProfile(0, &turn, false));
    EXPECT_FALSE(Kernel_ExtrudeRevolve(&turn));
    EXPECT_EQ(Db_Header()->recordCount[DBT_SOLID], 0);
}

TEST_F(SolidExtrude, ArcTestAndBoundaryReach)
{
    // A quarter of a circle of radius 2 about the origin: start at 0 degrees, middle point at 45
    // and end at 90.
    const double c[3] = {0, 0, 0}, s[3] = {2, 0, 0}, m[3] = {std::sqrt(2.0), std::sqrt(2.0), 0}, e[3] = {0, 2, 0};
    const double t[3] = {0, 2, 0};
    const double knee[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}};
    // Only an open circular arc counts as one: the closed circle is refused although it is round,
    // and the spline is refused although it is curved.
    const struct {
        const char* what;
        int32_t curve;
        bool arc;
    } cases[] = {
        {"quarter arc", Api_CreateArc(0, 1, c, s, m, e, false), true},
        {"line", Line(0, 0, 3, 1), false},
        {"closed circle", Api_CreateCircle(0, 1, c, s, t, false), false},
        {"bent spline", Api_CreateCubicSpline(0, 1, knee, false), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_GT(k.curve, 0);
        CurveRecord rec;
        static BsplineRecord b;
        ASSERT_TRUE(Curve_ReadById(k.curve, &rec, &b));
        EXPECT_EQ(Kernel_CurveIsArc(&rec, &b), k.arc);
        if (k.arc) {
            // Starts at 0 so that a handle other than 0 can only have come from the call.
            int32_t handle = 0;
            EXPECT_TRUE(Kernel_ArcToBCurve(&rec, &b, &handle));
            EXPECT_NE(handle, 0);
        }
    }

    const int32_t plate = Plate();
    static BoundaryRecord record;
    int32_t key = plate;
    ASSERT_TRUE(Db_Read(key, &record));
    // The reach is the greatest distance from a point to the boundary. From (5, 5, 3) a corner is
    // 25 + 25 + 9 = 59 squared away; from (-10, 5, 0) the far corners at X = 10 give 400 + 25. The
    // hole is never the farthest part.
    const struct {
        double from[3];
        double reach;
    } reaches[] = {
        {{5, 5, 0}, std::sqrt(50.0)},  // the corners
        {{0, 0, 0}, std::sqrt(200.0)},
        {{5, 5, 3}, std::sqrt(59.0)},
        {{-10, 5, 0}, std::sqrt(400.0 + 25.0)},
    };
    for (const auto& r : reaches) {
        // A distance cannot be negative, so -1 shows up if the call writes nothing. The empty
        // boundary below uses the same start value and must bring it to 0.
        double d = -1;
        Kernel_BoundaryReach(&record, r.from, &d);
        EXPECT_NEAR(d, r.reach, 1e-9);
    }
    BoundaryRecord empty;
    std::memset(&empty, 0, sizeof empty);
    double d = -1;
    Kernel_BoundaryReach(&empty, c, &d);
    EXPECT_EQ(d, 0.0);
}

TEST_F(SolidExtrude, SolidEdgesBecomeProgramCurvesAndStayOnTheirLayer)
{
    PrimitiveOptions block;
    Kernel_PrimitiveDefaults(&block);
    block.kind = PRIM_CYLINDER;
    block.operation = SOLID_OP_NEW;
    // For a cylinder size[0] is the radius and size[2] the height; size[1] is left at its default.
    block.size[0] = 1, block.size[2] = 2;
    ASSERT_TRUE(Kernel_MakePrimitives(&block));
    Kernel_InitPattern(&block.pattern);  // a pattern is used up by its run
    block.kind = PRIM_BLOCK_CORNER;
    block.operation = SOLID_OP_NEW;
    block.size[0] = 2, block.size[1] = 4, block.size[2] = 1;
    // Moves the block to X from 5 to 7, clear of the cylinder that ends at X = 1, so the two stay
    // separate solids.
    block.originX = 5;
    ASSERT_TRUE(Kernel_MakePrimitives(&block));
    int32_t straight = 0, round = 0;
    for (int32_t id = Db_NextId(0, DBT_CURVE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id > 0 && id <= ID_MAX;
         id = Db_NextId(0, DBT_CURVE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        CurveRecord rec;
        static BsplineRecord b;
        ASSERT_TRUE(Curve_ReadById(id, &rec, &b));
        if (rec.kind != CURVE_SOLID_EDGE) continue;
        // An edge with two stored end points serves as the straight one. A closed rim has no end
        // points to store, so a first point of 0 or less marks the round one. The first of each
        // kind is kept.
        if (rec.point[0] > 0 && rec.point[1] > 0 && straight == 0) straight = id;
        else if (rec.point[0] <= 0 && round == 0) round = id;
    }
    ASSERT_GT(straight, 0);
    ASSERT_GT(round, 0);
    // A solid edge keeps its layer.
    CurveRecord before;
    static BsplineRecord bb;
    ASSERT_TRUE(Curve_ReadById(straight, &before, &bb));
    // The refusal must show in the result and in the record, so the layer is read again and
    // compared.
    EXPECT_FALSE(Kernel_SetCurveLayer(straight, true));
    CurveRecord after;
    ASSERT_TRUE(Curve_ReadById(straight, &after, &bb));
    EXPECT_EQ(after.layer, before.layer);

    // A straight edge with known ends: a line between them.
    double p[3], q[3];
    ASSERT_TRUE(Curve_ReadPoint(before.point[0], p));
    ASSERT_TRUE(Curve_ReadPoint(before.point[1], q));
    // The converted curve is stored under the next free ID, so that ID is noted before each
    // conversion to find the new record afterwards.
    int32_t next = Db_Header()->nextFreeId[DBT_CURVE];
    ASSERT_TRUE(Kernel_EdgeToCurve(straight, 0));
    CurveRecord line;
    ASSERT_TRUE(Curve_ReadById(next, &line, &bb));
    EXPECT_EQ(line.kind, CURVE_LINE);
    double a[3], z[3];
    ASSERT_TRUE(Curve_ReadPoint(line.point[0], a));
    ASSERT_TRUE(Curve_ReadPoint(line.point[1], z));
    for (int k = 0; k < 3; ++k) {
        // Exact equality, since the line must start and end at the very coordinates of the edge
        // and in the same order.
        EXPECT_EQ(a[k], p[k]);
        EXPECT_EQ(z[k], q[k]);
    }

    // A rim edge of the cylinder: an arc when it is one, else a B-spline, on the circle of radius 1.
    next = Db_Header()->nextFreeId[DBT_CURVE];
    ASSERT_TRUE(Kernel_EdgeToCurve(round, 0));
    CurveRecord rim;
    static BsplineRecord rb;
    ASSERT_TRUE(Curve_ReadById(next, &rim, &rb));
    EXPECT_TRUE(rim.kind == CURVE_ARC || rim.kind == CURVE_BSPLINE) << rim.kind;
    EXPECT_LE(rb.count, BSPLINE_MAX_POINTS);
    // Three places along the curve, whichever of the two kinds it is. The cylinder stands on the Z
    // axis, so the distance from that axis is the hypotenuse of X and Y and must be the radius 1.
    for (double t : {0.0, 0.3, 0.7}) {
        double r[3];
        ASSERT_TRUE(Curve_EvalPoint(&rim, &rb, t, r));
        EXPECT_NEAR(std::hypot(r[0], r[1]), 1.0, 1e-6) << t;
    }
    EXPECT_FALSE(Kernel_EdgeToCurve(0, 0));
    EXPECT_FALSE(Kernel_EdgeToCurve(next, 0));  // not an edge
    // No wire body among them: nothing converted, no solid deleted.
    const int32_t curves = Db_Header()->recordCount[DBT_CURVE];
    EXPECT_EQ(Kernel_ConvertWireEdges(), 0);
    EXPECT_EQ(Db_Header()->recordCount[DBT_SOLID], 2);
    EXPECT_EQ(Db_Header()->recordCount[DBT_CURVE], curves);
}

// A bracket: a block, a boss extruded onto it, four holes removed as a radial pattern and one
// corner edge filleted, its volume measured by gmsh.
TEST_F(SolidExtrude, BracketJudgedByGmsh)
{
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    o.kind = PRIM_BLOCK_CORNER;
    o.operation = SOLID_OP_NEW;
    o.size[0] = 4, o.size[1] = 4, o.size[2] = 1;
    ASSERT_TRUE(Kernel_MakePrimitives(&o));
    const int32_t solid = o.activeSolid;

    const double c[4][3] = {{1, 1, 1}, {3, 1, 1}, {3, 3, 1}, {1, 3, 1}};
    std::vector<int32_t> square;
    // The remainder joins the last corner to the first and closes the square, which lies on the
    // block's top at Z = 1.
    for (int k = 0; k < 4; ++k) square.push_back(Api_CreateLineBetween(0, 1, c[k], c[(k + 1) % 4]));
    ExtrudeOptions boss = Options(Boundary(square), false, 2);
    ASSERT_EQ(boss.activeSolid, solid);
    // Check and sweep are called one by one here instead of through Sweep, because the direction
    // is chosen in between from the normal that the check fills in.
    ASSERT_TRUE(Kernel_ExtrudeCheckProfile(0, &boss, true));
    if (boss.normal[2] < 0) boss.positive = 0, boss.negative = 1;  // upwards whichever way the loop runs
    ASSERT_TRUE(Kernel_ExtrudeRevolve(&boss));

    PrimitiveOptions holes;
    Kernel_PrimitiveDefaults(&holes);
    holes.kind = PRIM_CYLINDER;
    holes.operation = SOLID_OP_REMOVE;
    holes.size[0] = 0.25, holes.size[2] = 1;
    holes.originX = 3.5, holes.originY = 2;
    // Four places a quarter turn apart about (2, 2) at radius 1.5: (3.5, 2), (2, 3.5), (0.5, 2)
    // and (2, 0.5). With radius 0.25 each hole keeps clear of the boss, which ends at 3, and of
    // the block's side at 4.
    holes.pattern.kind = PATTERN_RADIAL;
    holes.pattern.centreX = 2, holes.pattern.centreY = 2;
    holes.pattern.radialCount = 4;
    holes.pattern.totalAngle = 360;
    ASSERT_TRUE(Kernel_MakePrimitives(&holes));

    // The vertical edge at the origin.
    const std::vector<int32_t> onAxis = SolidEdgesWhere(SolidEdgeOnZAxis);
    // An empty list gives 0, which the next line turns into a failed test instead of a read past
    // the end.
    int32_t corner = onAxis.empty() ? 0 : onAxis[0];
    ASSERT_GT(corner, 0);
    ASSERT_TRUE(Kernel_FilletChamferEdges(false, &corner, 1, 0.5));

    // Block 4 x 4 x 1 = 16 and boss 2 x 2 x 2 = 8, less four holes of PI / 16 each, less the
    // fillet: a square of side 0.5 minus its quarter disc, (1 - PI / 4) x 0.25, over a height of
    // 1. Together about 23.161.
    const double exact = 16 + 8 - 4 * PI * 0.25 * 0.25 - (1 - PI / 4) * 0.25;
    EXPECT_NEAR(Volume(solid), exact, 1e-6 * exact);
    EXPECT_EQ(Db_Header()->recordCount[DBT_SOLID], 1);
    // The skip stands after the engine's own volume and the solid count, so those are tested
    // without gmsh too.
    if (!GmshAvailable()) GTEST_SKIP() << "gmsh is not available";
    std::string why;
    int32_t volumes = 0;
    EXPECT_NEAR(GmshBodyVolume(Handle(solid), dir, &why, &volumes), exact, 1e-6 * exact) << why;
    EXPECT_EQ(volumes, 1) << why;
}

TEST_F(SolidExtrude, FreeEdgesAreThoseOfOneFaceOnly)
{
    const int32_t block = Make(PRIM_BLOCK_CORNER, 2, 2, 1);
    ASSERT_GT(block, 0);
    EXPECT_EQ(Kernel_MarkFreeEdges(block), 0);  // closed: every edge bounds two faces

    // The face is first only a body in the engine, given back as a handle. Saving it below with a
    // pattern that runs once gives it a solid record, whose ID the marking needs.
    int32_t sheet = 0, face = 0;
    ASSERT_TRUE(Kernel_BoundaryToFace(
        Boundary({Line(5, 0, 7, 0), Line(7, 0, 7, 2), Line(7, 2, 5, 2), Line(5, 2, 5, 0)}), &sheet, &face));
    BodyPattern once;
    Kernel_InitPattern(&once);
    int32_t made = 0;
    ASSERT_TRUE(Kernel_PatternSaveOrCombine(&once, sheet, SOLID_OP_NEW, &made, "Sheet"));
    ASSERT_GT(made, block);
    // Marked edges take the colour of the show settings. A number picked for this test lets the
    // loop below count them over the whole model, so a mark on one of the block's edges would show
    // as well.
    View_ShowSettings()->color = 1234;
    EXPECT_EQ(Kernel_MarkFreeEdges(made), 4);
    int32_t coloured = 0;
    for (int32_t id = Db_NextId(0, DBT_CURVE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id > 0 && id <= ID_MAX;
         id = Db_NextId(0, DBT_CURVE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        CurveRecord rec;
        static BsplineRecord b;
        if (Curve_ReadById(id, &rec, &b) && rec.color == 1234) ++coloured;
    }
    EXPECT_EQ(coloured, 4);
    // An unknown solid gives -1, apart from the 0 of a closed body.
    EXPECT_EQ(Kernel_MarkFreeEdges(4242), -1);
    View_ShowSettingsReset();
}

TEST_F(SolidExtrude, SecondEngineExtrudesAPlateWithAHole)
{
    // The fixture has loaded engine 0; the selection changes first, and Kernel_Ensure then loads
    // the engine selected.
    Kernel_Select(1);
    ASSERT_TRUE(Kernel_Ensure(false));
    const int32_t plate = Plate();
    const int32_t id = Sweep(Options(plate, false, 5));
    ASSERT_GT(id, 0);
    SolidRecord r;
    int32_t key = id;
    ASSERT_TRUE(Db_Read(key, &r));
    EXPECT_EQ(r.engineIndex, 1);
    double amount = 0, c[3], inertia[9], periphery = 0;
    // Volume asks engine 0, but a body handle belongs to the engine that made it, so the mass
    // function is fetched from engine 1 here.
    auto mass = reinterpret_cast<MassFn>(Kernel_EngineEntry(1, SOLID_ORD_MASS_PROP));
    ASSERT_TRUE(mass(r.bodyHandle, &amount, c, inertia, &periphery));
    const double once = 5 * (100 - 4 * PI);
    EXPECT_NEAR(amount, once, 1e-6 * once);
}

// A boundary drawn on a block's top edges makes a face with the block's own engine; with the other
// engine current the edges cannot be used, and the face fails without anything made. (An
// extrusion onto the block selects the block's engine first, so there the edges are usable.)
TEST_F(SolidExtrude, BoundaryOnEdgesOfTheOtherEngineMakesNoFace)
{
    const int32_t block = Make(PRIM_BLOCK_CORNER, 2, 2, 1);
    ASSERT_GT(block, 0);
    // The top of the block lies at Z = 1, and only its four edges have both ends there; the
    // upright edges have one.
    const std::vector<int32_t> top = SolidEdgesWhere(
        [](const double* p, const double* q) { return std::fabs(p[2] - 1) < 1e-9 && std::fabs(q[2] - 1) < 1e-9; });
    ASSERT_EQ(top.size(), 4u);
    const int32_t boundary = Boundary(top);
    int32_t sheet = 0, face = 0;
    EXPECT_TRUE(Kernel_BoundaryToFace(boundary, &sheet, &face));
    EXPECT_NE(face, 0);

    Kernel_Select(1);
    ASSERT_TRUE(Kernel_Ensure(false));
    // Cleared because the first call filled them; the sheet must still be 0 after the refusal.
    sheet = face = 0;
    EXPECT_FALSE(Kernel_BoundaryToFace(boundary, &sheet, &face));
    EXPECT_EQ(sheet, 0);
    EXPECT_EQ(Db_Header()->recordCount[DBT_SOLID], 1);
}

TEST_F(SolidExtrude, SolidFaceExtrudedOntoItsSolid)
{
    const int32_t block = Make(PRIM_BLOCK_CORNER, 2, 2, 1);
    ASSERT_GT(block, 0);
    int32_t top = 0;
    // Finds the top face by trying each surface as a profile, since the check fills in its origin
    // and normal. Both are needed: a side face may have its origin at Z = 1 too, but its normal is
    // level. The sign of the normal is left open.
    for (int32_t id = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id > 0 && id <= ID_MAX && !top;
         id = Db_NextId(0, DBT_SURFACE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        ExtrudeOptions probe = Options(id, false, 1);
        probe.profileType = DBT_SURFACE;
        if (Kernel_ExtrudeCheckProfile(0, &probe, false) && std::fabs(probe.origin[2] - 1) < 1e-9 &&
            std::fabs(std::fabs(probe.normal[2]) - 1) < 1e-9)
            top = id;
    }
    ASSERT_GT(top, 0);
    ExtrudeOptions o = Options(top, false, 1);
    o.profileType = DBT_SURFACE;
    o.direction[2] = 1;  // up, whichever way the face's normal points
    ASSERT_EQ(o.newSolid, 0);
    EXPECT_EQ(Sweep(o), block);
    // The block's 2 x 2 x 1 = 4 and as much again on top of it, joined into the same solid.
    EXPECT_NEAR(Volume(block), 8, 1e-6 * 8);
    EXPECT_EQ(Db_Header()->recordCount[DBT_SOLID], 1);
}
