// The solid-engine forms of the extruded, revolved and swept surfaces against the recording fake
// engine: the engine curves handed over (ranges, edges of the current engine only), the vectors
// and axes of the sheets, the consumed curves on the construction layer, and failure reported
// when no sheet was made.
#include <cmath>
#include <set>
#include <vector>

#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "platform/win/win_backend.h"
#include "solids/binding/engine_binding.h"
#include "geometry/construction_layer.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/support/fake_engine.h"

namespace {

// Fixture that puts a recording fake engine in slot 0, selects it and turns the geometry switch on
// before each test. The tests call a surface command and then read back what the fake recorded:
// the sheet calls in `sheets`, point grids in `points`, the plane in `plane`. What a recorded
// field such as `value` means depends on the sheet kind: a distance for an extrusion, degrees for
// a revolution, the second curve for a ruled face, a radius for a sphere.
class SurfaceEngineTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        FakeEngine::Install(0);
        Kernel_Select(0);
        Kernel_SetGeometrySwitch(true);
    }
    void TearDown() override
    {
        // Engine choice and switch are set through free functions, so they outlive the fixture
        // object. They are put back here, before the base fixture is torn down, or a test that
        // selects engine 1 would leave it selected for the next one.
        Kernel_SetGeometrySwitch(false);
        Kernel_ResetEngines();
        SurfaceTest::TearDown();
    }

public:
    // Reads the record from the store on each call, so a check made after a command sees the layer
    // the command stored and not an earlier copy.
    static int32_t Layer(int32_t curve)
    {
        CurveRecord c;
        BsplineRecord b;
        Read(curve, &c, &b);
        return c.layer;
    }
    // Makes a solid edge by storing an ordinary line and rewriting its record under the same ID
    // with the edge kind, the engine index and a handle. The handle is the same for every index,
    // so only `engineIndex` tells an edge of the selected engine from a foreign one.
    static int32_t Edge(int32_t engine)
    {
        const int32_t id = Line({5, 5, 0}, {6, 5, 0});
        CurveRecord c;
        BsplineRecord b;
        Read(id, &c, &b);
        c.kind = CURVE_SOLID_EDGE;
        c.engineIndex = static_cast<uint8_t>(engine);
        c.edgeHandle = FakeEngine::EDGE;
        int32_t key = id;
        EXPECT_TRUE(Db_Write(key, &c));
        return id;
    }
};

TEST_F(SurfaceEngineTest, ExtrudeHandsEveryCurveToTheEngineAndMovesItToConstruction)
{
    // The engine route needs both the geometry switch on and a selected engine that can make the
    // kind of sheet asked for. The checks down to the switch-off take away one condition at a
    // time.
    ASSERT_TRUE(Surf_UseEngine(SURF_SHEET_EXTRUDED));
    // An engine without the sheet maker leaves the command on the program's own records.
    SolidEngine bare{};
    Kernel_RegisterEngine(1, &bare);
    Kernel_Select(1);
    EXPECT_FALSE(Surf_UseEngine(SURF_SHEET_RULED));
    // `bare` is a local of this test, so slot 1 is emptied and engine 0 selected again before the
    // real work starts.
    Kernel_RegisterEngine(1, nullptr);
    Kernel_Select(0);
    Kernel_SetGeometrySwitch(false);
    EXPECT_FALSE(Surf_UseEngine(SURF_SHEET_EXTRUDED));
    Kernel_SetGeometrySwitch(true);
    const int32_t line = Line({0, 0, 0}, {1, 0, 0});
    const int32_t circle = Curve(CURVE_CIRCLE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    const int32_t own = Edge(0), foreign = Edge(1);
    // The next free surface ID serves as a witness: if it is unchanged after the command, no
    // surface record was added.
    const int32_t surfaces = Db_Header()->nextFreeId[DBT_SURFACE];
    const double base[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
    // The first argument picks extrusion (true) or revolution (false), and the last is the
    // distance or the angle in degrees. Four curves go in and three sheets come out, because
    // `foreign` belongs to engine 1 while engine 0 is selected.
    ASSERT_TRUE(Surf_EngineExtrudeRevolve(true, {line, circle, own, foreign}, base, dir, 2.5));
    const auto& sheets = FakeEngine::Get().sheets;
    ASSERT_EQ(sheets.size(), 3u) << "the other engine's edge is skipped";
    // 22 is the handle that the ruled test below ties to the B-spline conversion. So extrusion
    // converts even a straight line, whereas the sweep and ruled commands pass a line as the
    // engine's own line, 21.
    EXPECT_EQ(sheets[0].profile, 22);
    EXPECT_EQ(sheets[0].value, 2.5);
    EXPECT_EQ(sheets[0].vector[2], 1.0);
    EXPECT_EQ(sheets[1].t0, -1.0) << "a circle goes whole";
    EXPECT_EQ(sheets[1].t1, -1.0);
    EXPECT_EQ(sheets[2].profile, FakeEngine::EDGE) << "an edge of the current engine is used as it is";
    EXPECT_EQ(sheets[2].t0, 0.0);
    EXPECT_EQ(sheets[2].t1, 0.0);
    EXPECT_EQ(Layer(line), Kernel_ConstructionLayer());
    EXPECT_EQ(Layer(circle), Kernel_ConstructionLayer());
    // Only curves that went into a sheet move to the construction layer; a skipped one keeps its
    // layer.
    EXPECT_NE(Layer(foreign), Kernel_ConstructionLayer());
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_SURFACE], surfaces) << "the engine's sheets, no program surface";
}

TEST_F(SurfaceEngineTest, NoSheetMadeIsFailureWithOneMessagePerCurve)
{
    const int32_t a = Line({0, 0, 0}, {1, 0, 0}), b = Line({1, 0, 0}, {1, 1, 0});
    const double base[3] = {0, 0, 0}, axis[3] = {0, 1, 0};
    FakeEngine::Get().refuseSheets = true;
    // Counted before the call so that the rise can be checked exactly: two curves, two lines.
    // Together with the last line naming `b`, this shows that the loop goes on after the first
    // refusal.
    const int32_t lines = Msg_LineCount();
    EXPECT_FALSE(Surf_EngineExtrudeRevolve(false, {a, b}, base, axis, 90));
    EXPECT_EQ(Msg_LineCount(), lines + 2);
    EXPECT_NE(LastLine().find("Error Revolving Curve " + std::to_string(b)), std::string::npos) << LastLine();
    EXPECT_NE(Layer(a), Kernel_ConstructionLayer()) << "a refused curve stays where it was";
    EXPECT_FALSE(Surf_EngineExtrudeRevolve(true, {a}, base, axis, 1));
    EXPECT_NE(LastLine().find("Error Extruding Curve " + std::to_string(a)), std::string::npos);
    // Nothing convertible: nothing to report, still no sheet.
    FakeEngine::Get().refuseSheets = false;
    // The fake accepts sheets again here, so the false result comes from having no usable curve
    // and not from a refusal. The empty list also confirms that the refused calls above recorded
    // nothing.
    EXPECT_FALSE(Surf_EngineExtrudeRevolve(true, {Edge(1)}, base, axis, 1));
    EXPECT_TRUE(FakeEngine::Get().sheets.empty());
}

TEST_F(SurfaceEngineTest, SweepFollowsThePathFromItsEndNearerTheSection)
{
    // A section at the path's far end: the path runs backwards, the extrusion points along -x.
    const int32_t section = Line({10, 0, 0}, {10, 1, 0});
    // The section lies at x = 10, so its distance to this path's end is 0 and to its start 10. The
    // path is therefore followed from its end, which gives direction (-1, 0, 0) and length 10.
    const int32_t path = Line({0, 0.5, 0}, {10, 0.5, 0});
    ASSERT_TRUE(Surf_ApplyEngineSweep({section}, path));
    auto& f = FakeEngine::Get();
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakeExtrudedFace");
    EXPECT_EQ(f.sheets[0].profile, 21) << "a line section goes through the engine's line";
    EXPECT_NEAR(f.sheets[0].vector[0], -1.0, 1e-12);
    EXPECT_NEAR(f.sheets[0].value, 10.0, 1e-12);

    // A quarter arc path about z: turned about its axis by 90 degrees.
    f.sheets.clear();
    const double r = 5;
    const int32_t arc =
        Curve(CURVE_ARC, {{0, 0, 0}, {r, 0, 0}, {r * std::sqrt(0.5), r * std::sqrt(0.5), 0}, {0, r, 0}});
    // One line from (5, 0, 0) to (6, 0, 0). It touches the start of the arc and also the start of
    // the spline used below, so neither path has to be turned round.
    const int32_t square = Line({r, 0, 0}, {r + 1, 0, 0});
    ASSERT_TRUE(Surf_ApplyEngineSweep({square}, arc));
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakeRevolvedFace");
    EXPECT_NEAR(f.sheets[0].value, 90.0, 1e-9);
    // The absolute value leaves the sign of the axis open, so +z and -z both pass.
    EXPECT_NEAR(std::fabs(f.sheets[0].vector[2]), 1.0, 1e-12);

    // A spline path is a sweep; an engine that refuses every sheet fails the command.
    f.sheets.clear();
    const int32_t spline = Curve(CURVE_SPLINE, {{r, 0, 0}, {r, 2, 0}, {r, 4, 1}, {r, 6, 3}});
    ASSERT_TRUE(Surf_ApplyEngineSweep({square}, spline));
    EXPECT_EQ(f.sheets.back().kind, "CreateSweep");
    f.refuseSheets = true;
    EXPECT_FALSE(Surf_ApplyEngineSweep({square}, spline));
    EXPECT_FALSE(Surf_ApplyEngineSweep({}, spline));
}

TEST_F(SurfaceEngineTest, RuledSheetReplacesTheJoiningLines)
{
    const int32_t c1 = Line({0, 0, 0}, {4, 0, 0});
    const int32_t c2 = Curve(CURVE_ARC, {{2, 3, 0}, {4, 3, 0}, {2, 5, 0}, {0, 3, 0}});
    // Read after both curves exist, so this ID and the next one are those the command gives to its
    // two joining lines. They are checked below to be gone once the sheet stands.
    const int32_t firstLine = Db_Header()->nextFreeId[DBT_CURVE];
    const int32_t surfaces = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_TRUE(Surf_ApplyRuledWith(c1, c2, true));
    auto& f = FakeEngine::Get();
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakeRuledFace");
    EXPECT_EQ(f.sheets[0].profile, 21) << "the line through the engine's line";
    // For a ruled face the recorder keeps the first curve in `profile` and the second in `value`,
    // hence a handle compared as a double.
    EXPECT_EQ(f.sheets[0].value, 22.0) << "the arc through the B-spline conversion";
    EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, firstLine)) << "joining lines deleted";
    EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, firstLine + 1));
    EXPECT_EQ(Layer(c1), Kernel_ConstructionLayer());
    EXPECT_EQ(Layer(c2), Kernel_ConstructionLayer());
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_SURFACE], surfaces);
    ExpectAllCountersRecount();

    // Refused: 13002, no surface, the curves stay on their layer.
    const int32_t c3 = Line({0, 0, 2}, {4, 0, 2}), c4 = Line({0, 3, 2}, {4, 3, 2});
    f.refuseSheets = true;
    EXPECT_FALSE(Surf_ApplyRuledWith(c3, c4, true));
    EXPECT_NE(LastLine().find("Error creating Ruled Surface."), std::string::npos) << LastLine();
    EXPECT_NE(Layer(c3), Kernel_ConstructionLayer());
    // Between curves closing on each other the engine is never asked.
    f.refuseSheets = false;
    f.sheets.clear();
    // `h1` runs from (1, 0, 5) to (-1, 0, 5) and `h2` from there back to (1, 0, 5), so each half
    // circle ends where the other begins. The fake would accept a sheet now, so the empty list
    // shows that the command gave up before calling it.
    const int32_t h1 = Curve(CURVE_ARC, {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {-1, 0, 5}});
    const int32_t h2 = Curve(CURVE_ARC, {{0, 0, 5}, {-1, 0, 5}, {0, -1, 5}, {1, 0, 5}});
    EXPECT_FALSE(Surf_ApplyRuledWith(h1, h2, true));
    EXPECT_TRUE(f.sheets.empty());
}

TEST_F(SurfaceEngineTest, LoftTakesEveryCurveInOrderAndReportsARefusal)
{
    std::vector<int32_t> curves;
    // Line k runs from (0, k, k/2) to (3, k, 0). The differing heights and slopes give each line
    // its own sample points, so a swapped row or a reversed line would show in the point check
    // below.
    for (int k = 0; k < 5; k++) curves.push_back(Line({0, double(k), k * 0.5}, {3, double(k), 0}));
    const int32_t circle = Curve(CURVE_CIRCLE, {{0, 0, 9}, {1, 0, 9}, {0, 1, 9}, {-1, 0, 9}, {0, -1, 9}});
    auto& f = FakeEngine::Get();
    ASSERT_TRUE(Surf_EngineLoft({circle, curves[0], curves[1]}));
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].value, 3.0) << "three spans";
    EXPECT_EQ(f.sheets[0].t0, -1.0) << "the circle's span is whole";
    EXPECT_EQ(Layer(circle), Kernel_ConstructionLayer());

    // Refused: 13005, then the point loft question; nobody answers Yes, so nothing is made.
    f.refuseSheets = true;
    f.sheets.clear();
    // No keystroke is queued, so the question is not answered with Yes and the command ends
    // without the point sheet.
    EXPECT_FALSE(Surf_EngineLoft(curves));
    EXPECT_NE(LastLine().find("Failed to loft surface through curves"), std::string::npos) << LastLine();
    EXPECT_TRUE(f.sheets.empty());
    EXPECT_NE(Layer(curves[4]), Kernel_ConstructionLayer());
    // Yes (Enter on the error box, Enter on the question): the sheet through 20 points of each
    // curve, row by row.
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    ASSERT_TRUE(Surf_EngineLoft(curves));
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakeFaceFromPoints");
    EXPECT_EQ(f.sheets[0].profile, 5) << "one row per curve";
    EXPECT_EQ(f.sheets[0].value, 20.0);
    // Five rows of 20 points with three coordinates each, 300 doubles in one flat array.
    ASSERT_EQ(f.points.size(), 5u * 20 * 3);
    // The index is 20 * row + column, and column k lies at parameter k/19, so both curve ends are
    // included. Index 90 is row 4, column 10: on the line from (0, 4, 2) to (3, 4, 0) that gives x
    // = 3 * 10/19 = 30/19 and z = 2 - 2 * 10/19 = 2 - 20/19.
    const struct {
        size_t index;
        Vec3 at;
    } rows[] = {
        {0, {0, 0, 0}}, {19, {3, 0, 0}}, {20, {0, 1, 0.5}}, {99, {3, 4, 0}}, {90, {30.0 / 19, 4, 2 - 20.0 / 19}}};
    for (const auto& r : rows)
        for (int k = 0; k < 3; k++) EXPECT_NEAR(f.points[3 * r.index + k], r.at[k], 1e-12) << r.index;
    // The point sheet consumes its curves just as a direct loft does.
    EXPECT_EQ(Layer(curves[4]), Kernel_ConstructionLayer());
    // Yes, and the point sheet refused too: 13006, false.
    f.refusePointSheets = true;
    f.sheets.clear();
    // `refuseSheets` is still set, so the direct loft fails first and both boxes have to be
    // answered again before the point sheet is tried.
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    EXPECT_FALSE(Surf_EngineLoft({curves[0], curves[1]}));
    EXPECT_NE(LastLine().find("Point Loft also Failed."), std::string::npos) << LastLine();
    EXPECT_TRUE(f.sheets.empty());
    f.refusePointSheets = false;
    // A curve the engine cannot take ends the loft before the engine is asked.
    f.refuseSheets = false;
    // Extrusion skips a foreign edge and carries on, but a loft needs all its curves, so one
    // unusable curve ends the whole command.
    EXPECT_FALSE(Surf_EngineLoft({curves[2], Edge(1)}));
    EXPECT_TRUE(f.sheets.empty());
}

TEST_F(SurfaceEngineTest, EdgeSurfaceGridAndCornerSheets)
{
    // A 3 x 3 square whose sides are straight: the blended grid is the even 10 x 10 lattice, which
    // it is only when every side was laid the right way round.
    const int32_t a = Line({0, 0, 0}, {3, 0, 0}), b = Line({3, 3, 0}, {3, 0, 0}), c = Line({3, 3, 0}, {0, 3, 0}),
                  d = Line({0, 0, 0}, {0, 3, 0});
    ASSERT_TRUE(Surf_UseEngine(SURF_SHEET_EDGE));
    // Going round the square, `b` and `d` are drawn against the running direction, so the command
    // has to turn them itself. The temporary vector lives until the end of the full expression,
    // which keeps the pointer valid during the call.
    ASSERT_TRUE(Surf_ApplyEdgeCurves(4, std::vector<int32_t>{a, b, c, d}.data()));
    auto& f = FakeEngine::Get();
    ASSERT_EQ(f.points.size(), 300u);
    std::set<std::pair<long, long>> lattice;
    for (size_t i = 0; i < 100; i++) {
        // Ten points along a side of 3 are 3/9 = 1/3 apart, so three times a coordinate must be a
        // whole number: x = 2/3 gives 2.
        const double x = f.points[3 * i] * 3, y = f.points[3 * i + 1] * 3;
        EXPECT_NEAR(x, std::round(x), 1e-9) << "point " << i;
        EXPECT_NEAR(y, std::round(y), 1e-9) << "point " << i;
        EXPECT_EQ(f.points[3 * i + 2], 0.0);
        lattice.insert({std::lround(x), std::lround(y)});
    }
    // A set drops duplicates, so 100 entries mean that no two grid points coincide. The order of
    // the points is not checked.
    EXPECT_EQ(lattice.size(), 100u);
    for (int32_t id : {a, b, c, d}) EXPECT_EQ(Layer(id), Kernel_ConstructionLayer());
    const int32_t surfaces = Db_Header()->nextFreeId[DBT_SURFACE];

    // Three-sided: 35 points inside the triangle, the apex last.
    const int32_t t1 = Line({0, 0, 1}, {3, 0, 1}), t2 = Line({3, 0, 1}, {0, 3, 1}), t3 = Line({0, 3, 1}, {0, 0, 1});
    ASSERT_TRUE(Surf_ApplyEdgeCurves(3, std::vector<int32_t>{t1, t2, t3}.data()));
    // 35 points of three coordinates. The count is 105 and not 405, so `points` holds the latest
    // grid alone and does not grow from call to call.
    ASSERT_EQ(f.points.size(), 105u);
    for (size_t i = 0; i < 35; i++) {
        const double x = f.points[3 * i], y = f.points[3 * i + 1];
        // The triangle has corners (0, 0), (3, 0) and (0, 3), so a point is inside when x and y
        // are not negative and x + y is at most 3. The small slack allows for rounding on the
        // sides.
        EXPECT_GE(x, -1e-12);
        EXPECT_GE(y, -1e-12);
        EXPECT_LE(x + y, 3 + 1e-12) << "point " << i;
    }
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_SURFACE], surfaces) << "sheets only";

    // Refused: 13000.
    f.refusePointSheets = true;
    const int32_t u1 = Line({0, 0, 2}, {3, 0, 2}), u2 = Line({3, 0, 2}, {0, 3, 2}), u3 = Line({0, 3, 2}, {0, 0, 2});
    EXPECT_FALSE(Surf_ApplyEdgeCurves(3, std::vector<int32_t>{u1, u2, u3}.data()));
    EXPECT_NE(LastLine().find("Error Lofting Surface Through Edge Curves."), std::string::npos) << LastLine();

    // Four corners: the ruled sheet of lines 1 and 3, neither reversed; the edge lines are gone.
    f.sheets.clear();
    const int32_t curves = Db_Header()->nextFreeId[DBT_CURVE];
    const double corners[4][3] = {{0, 0, 5}, {2, 0, 5}, {2, 1, 5}, {0, 1, 5}};
    // `refusePointSheets` is still set, yet this must succeed: four corners go through the ruled
    // face and need no point grid.
    ASSERT_TRUE(Surf_ApplyCorners(4, corners));
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakeRuledFace");
    EXPECT_EQ(f.sheets[0].point[2], 0.0) << "first not reversed";
    EXPECT_EQ(f.sheets[0].vector[2], 1.0) << "second kept";
    for (int32_t id = curves; id < curves + 4; id++) EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, id));
    ExpectAllCountersRecount();
}

// The first engine's three corners: the bare plane through the first corner, its normal from the
// first two lines, each line laid on it, and the plane trimmed along the three curves on it.
TEST_F(SurfaceEngineTest, FirstEngineTrimsThePlaneOfThreeCorners)
{
    auto& f = FakeEngine::Get();
    ASSERT_TRUE(Surf_UseEngine(SURF_SHEET_TRIANGLE));
    const int32_t curves = Db_Header()->nextFreeId[DBT_CURVE];
    const double corners[4][3] = {{1, 0, 4}, {1, 2, 4}, {3, 0, 4}, {0, 0, 0}};
    ASSERT_TRUE(Surf_ApplyCorners(3, corners));
    // The first line runs along (0, 2, 0) and the second along (2, -2, 0). Their cross product is
    // (0, 0, -4), which gives the unit normal (0, 0, -1), and the first line's direction gives the
    // X axis (0, 1, 0).
    const double expected[3][3] = {{1, 0, 4}, {0, 0, -1}, {0, 1, 0}};  // origin, unit normal, X axis
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++) EXPECT_NEAR(f.plane[r][k], expected[r][k], 1e-12) << r << " " << k;
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakeTrimmedFace");
    EXPECT_EQ(f.sheets[0].profile, FakeEngine::PLANE);
    EXPECT_EQ(f.sheets[0].value, 3.0) << "one curve on the plane per line";
    EXPECT_EQ(f.sheets[0].point[1], 1.0) << "range 0 to 1";
    EXPECT_EQ(f.sheets[0].point[2], 103.0) << "the lines' curves in order";
    EXPECT_EQ(f.sheets[0].t0, 1e-6);
    EXPECT_EQ(f.lastTitle, "Triangular Face");
    for (int32_t id = curves; id < curves + 3; id++) EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, id));

    // A refused plane fails before the face: the lines stay. A refused face is reported and the
    // lines go all the same.
    f.refusePlane = true;
    const int32_t before = Db_Header()->nextFreeId[DBT_CURVE];
    EXPECT_FALSE(Surf_ApplyCorners(3, corners));
    for (int32_t id = before; id < before + 3; id++) EXPECT_TRUE(Db_RecordExists(DBT_CURVE, SET_MAIN, id));
    f.refusePlane = false;
    f.refuseSheets = true;
    // Read afresh, because the lines left behind by the refused plane still occupy the earlier
    // IDs.
    const int32_t last = Db_Header()->nextFreeId[DBT_CURVE];
    EXPECT_FALSE(Surf_ApplyCorners(3, corners));
    EXPECT_NE(LastLine().find("make sure the Points are Co-Planar"), std::string::npos) << LastLine();
    for (int32_t id = last; id < last + 3; id++) EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, id));
    ExpectAllCountersRecount();
}

TEST_F(SurfaceEngineTest, PrimitivesAreOneSheetEachButVolumesKeepTheirOwnSurfaces)
{
    auto& f = FakeEngine::Get();
    const int32_t surfaces = Db_Header()->nextFreeId[DBT_SURFACE];
    // `z` has length 2 on purpose: the plane must hand the engine a normal scaled to length 1.
    const double o[3] = {1, 2, 3}, z[3] = {0, 0, 2}, x[3] = {1, 0, 0};
    ASSERT_TRUE(Surf_ApplyPlane(o, z, x, 4, 5));
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakePlanarSurface");
    EXPECT_EQ(f.sheets[0].t0, 4.0);
    EXPECT_EQ(f.sheets[0].vector[2], 1.0) << "a unit normal";

    SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(false, false);
    p.radius = 2, p.topOuter = 2 + 5e-9, p.angle = 90, p.tube = 1;
    ASSERT_TRUE(Surf_ApplyCylinder(o, z, 3, x, &p, nullptr));
    EXPECT_EQ(f.sheets.back().kind, "MakeCylindricalFace") << "radii within 1e-8: a cylinder, whatever the angle";
    // The origin's x of 1 plus the radius 2 along the start direction (1, 0, 0) gives 3.
    EXPECT_NEAR(f.sheets.back().point[0], 3.0, 1e-12) << "the bottom start point";
    // A top radius of 1 against a bottom radius of 2 is far beyond the tolerance, so the same call
    // now yields a cone.
    p.topOuter = 1;
    ASSERT_TRUE(Surf_ApplyCylinder(o, z, 3, x, &p, nullptr));
    EXPECT_EQ(f.sheets.back().kind, "MakeConicalFace");
    EXPECT_EQ(f.sheets.back().t1, 1.0);
    SurfPrimitiveParams s = Surf_DefaultPrimitiveParams(true, false);
    s.radius = 7;
    ASSERT_TRUE(Surf_ApplySphere(o, z, x, &s, nullptr, nullptr));
    EXPECT_EQ(f.sheets.back().kind, "MakeSphericalSurface");
    EXPECT_EQ(f.sheets.back().value, 7.0);
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_SURFACE], surfaces);

    f.refuseSheets = true;
    EXPECT_FALSE(Surf_ApplyPlane(o, z, x, 4, 5));
    EXPECT_NE(LastLine().find("Error creating Planar Surface."), std::string::npos);
    EXPECT_FALSE(Surf_ApplySphere(o, z, x, &s, nullptr, nullptr));
    EXPECT_NE(LastLine().find("Error creating Spherical Surface."), std::string::npos);
    // `p` still describes the cone here. The count is taken after the plane and sphere messages,
    // so any line added by the cone would show.
    const int32_t lines = Msg_LineCount();
    EXPECT_FALSE(Surf_ApplyCylinder(o, z, 3, x, &p, nullptr));
    EXPECT_EQ(Msg_LineCount(), lines) << "a refused cylinder or cone is silent";

    // A volume asks for the program's own surfaces with the engine active.
    f.sheets.clear();
    VolumeRecord v{};
    SurfPrimitiveParams pv = Surf_DefaultPrimitiveParams(false, true);
    pv.radius = 2, pv.topOuter = 2, pv.angle = 90;
    // `refuseSheets` is still set and a refused cylinder returns false, so success here can only
    // come from the program's own surfaces. The non-zero entry in `v`, which started out all zero,
    // shows that the volume was given one.
    ASSERT_TRUE(Surf_ApplyCylinder(o, z, 3, x, &pv, &v));
    EXPECT_TRUE(f.sheets.empty());
    EXPECT_NE(v.surface[2], 0);
}

TEST_F(SurfaceEngineTest, SecondEngineFitsEdgeAndTriangleSheets)
{
    FakeEngine::Install(1);
    // SetUp left engine 0 selected, so slot 1 has to be chosen explicitly. With this engine, edge
    // curves and three corners both end in a best-fit face, where engine 0 uses a point grid and a
    // trimmed plane.
    Kernel_Select(1);
    auto& f = FakeEngine::Get();
    const int32_t a = Line({0, 0, 0}, {3, 0, 0}), b = Line({3, 0, 0}, {3, 3, 0}), c = Line({3, 3, 0}, {0, 3, 0}),
                  d = Line({0, 3, 0}, {0, 0, 0});
    ASSERT_TRUE(Surf_ApplyEdgeCurves(4, std::vector<int32_t>{a, b, c, d}.data()));
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].kind, "MakeBestFitFace");
    EXPECT_EQ(f.sheets[0].value, 4.0);
    EXPECT_EQ(f.sheets[0].t0, 1e-6);
    EXPECT_EQ(f.sheets[0].point[1], 1.0) << "range 0 to 1";
    EXPECT_EQ(f.sheets[0].point[2], 1.0) << "edge curves carry tag 1";
    EXPECT_EQ(f.lastTitle, "Edge Surface");
    EXPECT_EQ(Layer(c), Kernel_ConstructionLayer());

    const int32_t curves = Db_Header()->nextFreeId[DBT_CURVE];
    // The corner count passed below is 3, so the triangle comes from the first three rows.
    const double corners[4][3] = {{0, 0, 4}, {2, 0, 4}, {0, 2, 4}, {0, 0, 0}};
    ASSERT_TRUE(Surf_ApplyCorners(3, corners));
    EXPECT_EQ(f.sheets.back().value, 3.0);
    EXPECT_EQ(f.sheets.back().point[2], 0.0) << "the triangle's lines carry loop 0";
    EXPECT_EQ(f.lastTitle, "Triangular Face");
    for (int32_t id = curves; id < curves + 3; id++) EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, id));
    f.refuseSheets = true;
    EXPECT_FALSE(Surf_ApplyCorners(3, corners));
    EXPECT_NE(LastLine().find("make sure the Points are Co-Planar"), std::string::npos) << LastLine();
    // The recount comes after the refusal as well, so the reference counters must also agree when
    // the command has failed.
    ExpectAllCountersRecount();
}

}  // namespace
