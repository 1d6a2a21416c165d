// The curve, surface and solid listings against listings written by hand: a line, a half arc with an
// orientation location, a circle with its fifth point, a rational B-spline with its knots, a line
// with custom mesh locations; plain surfaces with mesh attributes and hard points, and a boundary
// surface with a hole and underlying surfaces; solids with their engine and scale. Damaged
// counts are kept inside their records.
#include "tests/editing/lists/lists_fixture.h"

#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/lists/lst_curves.h"
#include "editing/lists/lst_solids.h"
#include "editing/lists/lst_surfaces.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

void PutPoint(int32_t id, double x, double y, double z)
{
    PointRecord p{};
    p.x = x;
    p.y = y;
    p.z = z;
    ASSERT_TRUE(WriteRecord(DBT_POINT, 1, id, &p));
}

CurveRecord Curve(int32_t kind, std::initializer_list<int32_t> points)
{
    CurveRecord c{};
    c.kind = kind;
    int32_t i = 0;
    for (int32_t p : points) c.point[i++] = p;
    c.color = 3;
    c.layer = 1;
    return c;
}

// Points on the X axis (1, 6 to 9, 2), (0, 10, 0) and (-10, 0, 0); curves 1 to 5.
void PutCurves()
{
    PutPoint(1, 0, 0, 0);
    PutPoint(2, 10, 0, 0);
    PutPoint(4, 0, 10, 0);
    PutPoint(5, -10, 0, 0);
    for (int32_t i = 0; i < 4; ++i) PutPoint(6 + i, 2.0 * (i + 1), 0, 0);

    CurveRecord c = Curve(CURVE_LINE, {1, 2});
    c.meshDivisions = 4;
    c.meshBias = 1.0f;
    c.meshOffsetA[0] = 3.0;  // no mesh property: offsets are not listed
    ASSERT_TRUE(WriteRecord(DBT_CURVE, 1, 1, &c));

    c = Curve(CURVE_ARC, {1, 2, 4, 5});
    c.color = 5;
    c.layer = 2;
    c.refCount[1] = 2;
    c.meshProperty = 7;
    c.orientMode = 1;  // a location, listed even at the origin
    c.offsetMode = 1;  // radial offset of 0: neither line
    c.meshOffsetA[0] = 1.0;
    ASSERT_TRUE(WriteRecord(DBT_CURVE, 1, 2, &c));

    c = Curve(CURVE_CIRCLE, {1, 2, 4, 0, 5});
    ASSERT_TRUE(WriteRecord(DBT_CURVE, 1, 3, &c));

    c = Curve(CURVE_BSPLINE, {});
    c.meshProperty = 8;
    c.meshOrient[2] = 1.0;  // a vector
    c.offsetMode = 2;
    c.meshOffsetA[1] = 0.5;
    c.meshOffsetB[2] = -2.0;
    ASSERT_TRUE(WriteRecord(DBT_CURVE, 1, 4, &c));
    BsplineRecord b{};
    b.rational = 1;
    b.order = 3;
    b.count = 6;
    const int32_t control[] = {1, 6, 7, 8, 9, 2};
    for (int32_t i = 0; i < 6; ++i) {
        b.point[i] = control[i];
        b.weight[i] = 1.0f;
    }
    const double knots[] = {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1};
    for (int32_t i = 0; i < 9; ++i) b.knot[i] = knots[i];
    b.domainEnd = 1.0;
    ASSERT_TRUE(WriteRecord(DBT_ENGINE_CURVE, 1, 4, &b));

    c = Curve(CURVE_LINE, {2, 4});
    c.meshDivisions = CURVE_MESH_CUSTOM | 6;
    c.meshBias = 1.5f;
    ASSERT_TRUE(WriteRecord(DBT_CURVE, 1, 5, &c));
    CurveMeshSegmentsRecord m{};
    const float ends[] = {0.25f, 0.5f, 1.0f, 0.8f};  // the entry after 1.0 is not listed
    for (int32_t i = 0; i < 4; ++i) {
        m.word[i] = 2;
        m.bias[i] = i == 1 ? 2.0f : 1.0f;
        m.end[i] = ends[i];
    }
    ASSERT_TRUE(WriteRecord(DBT_CURVE_MESH_SEGMENTS, 1, 5, &m));
}

TEST_F(ListsTest, CurveListingMatchesHandWrittenFile)
{
    PutCurves();
    ToFile("curves.LST");
    Options(-1, SORT_ID, true);
    Lst_SortOptions().advanced = 1;
    ChooseEntries({{1, 6, 1}});  // curve 6 does not exist: nothing
    Lst_ListCurves();
    Lst_SortOptions().advanced = 0;
    ExpectSameLines(ReadWhole(File("curves.LST")), ReadWhole(ListsFixture("curves.LST")));
}

// Sorting by the type, the least point and X: the B-spline names no points of its own, so it
// sorts last by least point and, keeping zero keys, first by X.
TEST_F(ListsTest, CurvesSortByTypeAndLeastPoint)
{
    PutCurves();
    ChooseEntries({{1, 5, 1}});
    auto order = [this](uint8_t key, bool ascending) {
        ToFile("order.LST");
        std::filesystem::remove(File("order.LST"));
        Options(-1, key, ascending);
        Lst_ListCurves();
        return NodeIds(ReadWhole(File("order.LST")));
    };
    EXPECT_EQ(order(SORT_TYPE, true), (std::vector<int32_t>{1, 5, 2, 3, 4}));
    EXPECT_EQ(order(SORT_MIN_ID, false), (std::vector<int32_t>{4, 5, 3, 2, 1}));
    EXPECT_EQ(order(SORT_X, true), (std::vector<int32_t>{4, 1, 2, 3, 5}));
}

// A B-spline whose counts exceed its record lists what the record holds and stops at its end.
TEST_F(ListsTest, BsplineCountsBeyondTheRecordStayInside)
{
    PutCurves();
    BsplineRecord b;
    ASSERT_TRUE(ReadRecord(DBT_ENGINE_CURVE, 4, &b));
    b.count = 100000;
    b.order = 100000;
    ASSERT_TRUE(WriteRecord(DBT_ENGINE_CURVE, 1, 4, &b));
    ToFile("wild.LST");
    Options(-1, SORT_ID, true);
    Lst_SortOptions().advanced = 1;
    ChooseEntries({{4, 4, 1}});
    Lst_ListCurves();
    Lst_SortOptions().advanced = 0;
    const std::vector<std::string> lines = SplitLines(ReadWhole(File("wild.LST")));
    int32_t knots = 0;
    for (const std::string& l : lines) knots += l.find("Knot Value") != std::string::npos ? 1 : 0;
    EXPECT_EQ(knots, BSPLINE_MAX_KNOTS);
}

SurfaceRecord Surface(int32_t kind, std::initializer_list<int32_t> curves)
{
    SurfaceRecord s{};
    s.kind = kind;
    int32_t i = 0;
    for (int32_t c : curves) s.curve[i++] = c;
    s.color = 9;
    s.layer = 1;
    return s;
}

// Surfaces 1 (Coons, reversed edges, property, approach, hard points), 2 (Bezier with six
// curves, curve 4 absent but flagged) and 3 (a boundary of 8 curves and a hole of 3 with two
// underlying surfaces).
void PutSurfaces()
{
    SurfaceRecord s = Surface(SURF_COONS, {1, 2, 3, 4});
    s.reversed[1] = 1;
    s.reversed[3] = 1;
    s.divisionsS = 4;
    s.divisionsT = 12;
    s.refCount[1] = 1;
    s.meshProperty = 3;
    s.meshOffset = 0.5;
    s.meshApproach = 3;
    s.meshCorner[0] = 1;
    s.meshCorner[2] = 7;
    ASSERT_TRUE(WriteRecord(DBT_SURFACE, 1, 1, &s));
    HardPointsRecord h{};
    for (int32_t i = 0; i < 7; ++i) h.point[i] = 100 + i;
    ASSERT_TRUE(WriteRecord(DBT_HARD_POINTS, 1, 1, &h));

    s = Surface(SURF_BEZIER, {11, 12, 13, 0, 15, 16});
    s.reversed[3] = 1;  // no curve 4: no "R"
    s.reversed[5] = 1;
    s.meshApproach = 12;
    ASSERT_TRUE(WriteRecord(DBT_SURFACE, 1, 2, &s));

    s = Surface(SURF_BOUNDARY, {});
    s.layer = 4;
    ASSERT_TRUE(WriteRecord(DBT_SURFACE, 1, 3, &s));
    BoundaryRecord b{};
    b.mappingSurface = 2;
    b.mappingKind = BND_MAP_SURFACE;
    for (int32_t i = 0; i < 11; ++i) b.curve[i] = 21 + i;
    b.curveFlags[0] = BND_LOOP_FIRST | BND_REVERSED;
    b.curveFlags[7] = BND_LOOP_LAST;
    b.curveFlags[8] = BND_LOOP_FIRST | BND_HOLE;
    b.curveFlags[9] = BND_REVERSED | BND_HOLE;
    b.curveFlags[10] = BND_LOOP_LAST | BND_HOLE;
    ASSERT_TRUE(WriteRecord(DBT_BOUNDARY, 1, 3, &b));
    for (int32_t i = 1; i <= 2; ++i) {
        BoundarySurfaceEntry e{i == 1 ? 1 : 2};
        ASSERT_TRUE(WriteRecord(DBT_BOUNDARY_SURFACES, 3, i, &e));
    }
}

TEST_F(ListsTest, SurfaceListingMatchesHandWrittenFile)
{
    PutSurfaces();
    ToFile("surfaces.LST");
    Options(-1, SORT_ID, true);
    ChooseEntries({{1, 4, 1}});  // surface 4 does not exist: nothing
    Lst_ListSurfaces();
    ExpectSameLines(ReadWhole(File("surfaces.LST")), ReadWhole(ListsFixture("surfaces.LST")));
}

// The reference point of a boundary is the start of its first curve that can be evaluated, or
// its end when that curve is reversed.
TEST_F(ListsTest, BoundaryReferencePointIsTheFirstEvaluableCurveStart)
{
    PutCurves();
    BoundaryRecord b{};
    b.curve[0] = 0;   // skipped
    b.curve[1] = 40;  // no such curve
    b.curve[2] = 5;   // 2 -> 4, reversed: (0, 10, 0)
    b.curveFlags[2] = BND_REVERSED;
    double p[3] = {1, 1, 1};
    Lst_BoundaryReferencePoint(b, p);
    EXPECT_NEAR(p[0], 0.0, 1e-9);
    EXPECT_NEAR(p[1], 10.0, 1e-9);
    EXPECT_NEAR(p[2], 0.0, 1e-9);
    b = BoundaryRecord{};
    Lst_BoundaryReferencePoint(b, p);
    EXPECT_EQ(p[0] + p[1] + p[2], 0.0);
}

}  // namespace

namespace {

double TestScale(int32_t handle, int32_t mode) { return mode == 1 ? handle / 1000.0 : -1.0; }

// A solid without a title on the first engine with a property, one whose title fills its field
// without a terminator on an unknown engine, and the scale from the engine in use.
TEST_F(ListsTest, SolidLinesWithEngineScaleAndProperty)
{
    SolidRecord s{};
    s.bodyHandle = 250;
    s.engineIndex = ENGINE_PARASOLID;
    ASSERT_TRUE(WriteRecord(DBT_SOLID, 1, 1, &s));
    SolidVolumeEntry e{DBT_SOLID, 4};
    ASSERT_TRUE(WriteRecord(DBT_SOLID_VOLUME, 1, 1, &e));
    s = SolidRecord{};
    s.bodyHandle = -3;
    s.engineIndex = 7;
    std::memset(s.title, 'T', sizeof s.title);
    ASSERT_TRUE(WriteRecord(DBT_SOLID, 1, 2, &s));
    SolidEngine engine{};
    engine.findScale = TestScale;
    Kernel_RegisterEngine(0, &engine);
    Kernel_Select(0);
    ToFile("solids.LST");
    ChooseEntries({{1, 3, 1}});
    Lst_ListSolids();
    Kernel_ResetEngines();
    const std::string want =
        "\r\n"
        "   Solid        1 - Untitled                      Engine: Parasolid   Address: 250   Scale: 0.25      \r\n"
        "     Property = 4\r\n"
        "   Solid        2 - TTTTTTTTTTTTTTTTTTTTTTTTTT     Engine: Untitled    Address: -3   Scale: -0.003    \r\n";
    ExpectSameLines(ReadWhole(File("solids.LST")), want);
}

}  // namespace
