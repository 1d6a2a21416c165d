// The IGES reader: sections and the parameter scanner (delimiters, Hollerith strings over line
// ends, D exponents), points, lines, arcs, planes and parametric splines, transformation matrices
// with parents and loops, colours and levels, and hostile files that must end cleanly and keep
// what was read before the fault.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "solids/iges/iges_reader.h"
#include "solids/iges/iges_state.h"
#include "tests/solids/iges/iges_fixture.h"
#include "tests/interfaces/cad_files/stl_fixture.h"
#include "wrappers/arcspline/arcspline.h"

using namespace igesfx;

namespace {
// The approximation library as the program installs it.
void InstallSplineLibrary()
{
    ASSERT_TRUE(Spline_AllocWorkArrays());  // for the evaluation of the results
    IgesSplineLibrary library{};
    library.convertArc = NLIB_ConvertArcToBSpline;
    library.interior = NLIB_GetInteriorBSpline;
    library.freeArray = NLIB_FreeArray;
    Iges_SetSplineLibrary(library);
}
}  // namespace

class IgesTest : public StlTest {
protected:
    void SetUp() override
    {
        StlTest::SetUp();
        Iges_Reset();
    }
    IgesReadCounts Read(const std::string& text, IgesReadOptions o = {})
    {
        IgesReadCounts c{};
        EXPECT_TRUE(Iges_ReadFile(Write("in.igs", text).c_str(), o, &c));
        return c;
    }
    static bool HasMessage(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    static PointRecord PointOf(int32_t id)
    {
        PointRecord p{};
        EXPECT_TRUE(Get(DBT_POINT, SET_MAIN, id, &p));
        return p;
    }
    static std::array<double, 3> Xyz(int32_t id)
    {
        const PointRecord p = PointOf(id);
        return {p.x, p.y, p.z};
    }
    static std::vector<std::array<double, 3>> CurvePoints(int32_t curveId, CurveRecord* out = nullptr)
    {
        CurveRecord c{};
        EXPECT_TRUE(Get(DBT_CURVE, SET_MAIN, curveId, &c));
        if (out) *out = c;
        std::vector<std::array<double, 3>> pts;
        for (int32_t k = 0; k < 5 && c.point[k] != 0; k++) {
            const PointRecord p = PointOf(c.point[k]);
            pts.push_back({p.x, p.y, p.z});
        }
        return pts;
    }
};

#define EXPECT_P3(p, X, Y, Z)                                                                                          \
    do {                                                                                                               \
        EXPECT_NEAR((p)[0], X, 1e-9);                                                                                  \
        EXPECT_NEAR((p)[1], Y, 1e-9);                                                                                  \
        EXPECT_NEAR((p)[2], Z, 1e-9);                                                                                  \
    } while (0)

TEST_F(IgesTest, PointsLinesArcsAndTheSummary)
{
    const IgesReadCounts c = Read(IgesFile({
        {116, ",1.5D+02,2.,-3."},
        {110, ",0.,0.,0.,1.,2.,3.", 2},   // an unbounded line: the segment between its points
        {100, ",0.,0.,0.,1.,0.,0.,1."},   // quarter arc
        {100, ",5.,0.,0.,1.,0.,1.,0."},   // full circle at z = 5
        {100, ",0.,0.,0.,1.,0.,-1.,0."},  // a half circle: the chord is a diameter
    }));
    EXPECT_EQ(c.n[IGES_CNT_POINTS], 1);
    EXPECT_EQ(c.n[IGES_CNT_LINES], 1);
    EXPECT_EQ(c.n[IGES_CNT_ARCS], 3);
    const std::array<double, 3> first = {PointOf(1).x, PointOf(1).y, PointOf(1).z};
    EXPECT_P3(first, 150, 2, -3);
    auto line = CurvePoints(1);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_P3(line[1], 1, 2, 3);
    CurveRecord rec{};
    auto arc = CurvePoints(2, &rec);
    EXPECT_EQ(rec.kind, CURVE_ARC);
    ASSERT_EQ(arc.size(), 4u);
    EXPECT_P3(arc[2], std::sqrt(0.5), std::sqrt(0.5), 0);
    auto circle = CurvePoints(3, &rec);
    EXPECT_EQ(rec.kind, CURVE_CIRCLE);
    ASSERT_EQ(circle.size(), 5u);
    EXPECT_P3(circle[2], 0, 1, 5);
    EXPECT_P3(circle[3], -1, 0, 5);
    EXPECT_P3(circle[4], 0, -1, 5);
    auto half = CurvePoints(4);
    ASSERT_EQ(half.size(), 4u);
    EXPECT_P3(half[2], 0, 1, 0);
    EXPECT_TRUE(HasMessage("1 Points (Type 116) have been read."));
    EXPECT_TRUE(HasMessage("3 Circular Arcs (Type 100) have been read."));
    EXPECT_TRUE(HasMessage("Filename: part.igs"));
    EXPECT_TRUE(HasMessage("A test model"));
    EXPECT_FALSE(HasMessage("Errors have Occurred"));
}

TEST_F(IgesTest, OwnDelimitersAndStringsOverLineEnds)
{
    // A slash between parameters and a hash ending records; the product name runs over two lines.
    std::string longName(100, 'x');
    const std::string global = "1H/,1H#/" + std::to_string(longName.size()) + "H" + longName +
                               "/8Hpart.igs/1H,/3H1.0/32/38/6/308/15/4Htest/1./2/2HMM/1/0.02/1H /1.E-06/100.#";
    // "1.,1.5D1,0." is one parameter with these delimiters, and no number: the line is refused by
    // name, never read with a coordinate of 0.
    IgesReadCounts c{};
    Iges_ReadFile(Write("in.igs", IgesFile({{110, "/1.,1.5D1,0./2.,2.,2."}}, global, '#')).c_str(), {}, &c);
    EXPECT_EQ(c.n[IGES_CNT_LINES], 0);
    EXPECT_TRUE(HasMessage("Unable to Convert Entity 1 (Type 110)"));
    EXPECT_TRUE(HasMessage("From: ,"));
    // The same line with proper delimiters; a record that ends before its last coordinates is a
    // cut entity, refused by name too.
    Read(IgesFile({{110, "/1./15D-1/0./2./2./2.", 0}}, global, '#'));
    auto line2 = CurvePoints(1);
    ASSERT_EQ(line2.size(), 2u);
    EXPECT_P3(line2[0], 1, 1.5, 0);
    EXPECT_P3(line2[1], 2, 2, 2);
    IgesReadCounts cut{};
    Iges_ReadFile(Write("in.igs", IgesFile({{110, "/1./15D-1/0./2.", 0}}, global, '#')).c_str(), {}, &cut);
    EXPECT_EQ(cut.n[IGES_CNT_LINES], 0);
}

TEST_F(IgesTest, PlanesAndParametricSplines)
{
    const IgesReadCounts c = Read(IgesFile({
        {108, ",0.,0.,1.,0.,0,0.,0.,0.,10."},
        // Three segments, the second of zero length; x = t on each.
        {112, ",6,3,3,3,0.,1.,1.,2." + Segment(0, 1) + Segment(0, 0) + Segment(1, 1)},
    }));
    EXPECT_EQ(c.n[IGES_CNT_PLANES], 1);
    EXPECT_EQ(c.n[IGES_CNT_SPLINES], 1);
    // The four sides run round a square of side 10 about the origin.
    std::vector<std::array<double, 3>> corners;
    for (int32_t id = 1; id <= 4; id++) {
        auto side = CurvePoints(id);
        ASSERT_EQ(side.size(), 2u);
        EXPECT_P3(side[1], CurvePoints(id % 4 + 1)[0][0], CurvePoints(id % 4 + 1)[0][1], 0);
        corners.push_back(side[0]);
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_P3(corners[0], -5, -5, 0);
    EXPECT_P3(corners[1], -5, 5, 0);
    EXPECT_P3(corners[2], 5, -5, 0);
    EXPECT_P3(corners[3], 5, 5, 0);
    EXPECT_EQ(Count(DBT_CURVE), 6);
    CurveRecord rec{};
    auto seg = CurvePoints(6, &rec);
    EXPECT_EQ(rec.kind, CURVE_SPLINE);
    ASSERT_EQ(seg.size(), 4u);
    EXPECT_P3(seg[0], 1, 0, 0);
    EXPECT_P3(seg[1], 1 + 1.0 / 3, 0, 0);
    EXPECT_P3(seg[3], 2, 0, 0);
}

TEST_F(IgesTest, MatricesPlacePointsThroughTheirParents)
{
    // DE 1: translation (10, 0, 0); DE 3: 90 degrees about Z, itself placed by DE 1;
    // DE 5 and 7: a pair of matrices that are each other's parent.
    const std::string shift = ",1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.";
    const std::string turn = ",0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,0.";
    const IgesReadCounts c = Read(IgesFile({
        {124, shift},
        {124, turn, 0, 1},
        {124, shift, 0, 7},
        {124, shift, 0, 5},
        {116, ",5.,0.,0.", 0, 1},
        {116, ",1.,0.,0.", 0, 3},
        {116, ",1.,0.,0.", 0, 5},
    }));
    EXPECT_EQ(c.n[IGES_CNT_MATRICES], 4);
    EXPECT_EQ(Count(DBT_CSYS), 2);
    const PointRecord a = PointOf(1), b = PointOf(2), looped = PointOf(3);
    EXPECT_NEAR(a.x, 15, 1e-9);
    EXPECT_NE(a.defCsys, 0);
    EXPECT_NEAR(b.x, 10, 1e-9);
    EXPECT_NEAR(b.y, 1, 1e-9);
    EXPECT_NE(b.defCsys, a.defCsys);
    EXPECT_NEAR(looped.x, 1, 1e-12);
    EXPECT_EQ(looped.defCsys, 0);
    EXPECT_TRUE(HasMessage("Transformation matrix 5 is placed in itself"));
}

// A reflecting matrix (form 1, determinant -1), as writers use for an arc that runs clockwise: the
// arc's points are mapped through it, also inside a translation, and the file reads without an
// error. DE 1 mirrors in the plane y = 0, DE 3 moves by (0, 0, 5) and holds DE 1.
TEST_F(IgesTest, AReflectingMatrixMapsItsArcAsItSays)
{
    const IgesReadCounts c = Read(IgesFile({
        {124, ",1.,0.,0.,0.,0.,-1.,0.,0.,0.,0.,-1.,0.", 1, 3},
        {124, ",1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,5.", 0},
        {100, ",0.,0.,0.,1.,0.,0.,1.", 0, 1},
    }));
    EXPECT_EQ(c.n[IGES_CNT_ARCS], 1);
    EXPECT_FALSE(HasMessage("left-handed"));
    EXPECT_FALSE(Msg_ErrorOccurred());
    // Counter-clockwise from (1, 0) to (0, 1) in the arc's plane; mirrored, then moved.
    const auto pts = CurvePoints(1);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_P3(pts[0], 0, 0, 5);
    EXPECT_P3(pts[1], 1, 0, 5);
    EXPECT_P3(pts[2], std::sqrt(0.5), -std::sqrt(0.5), 5);
    EXPECT_P3(pts[3], 0, -1, 5);
}

TEST_F(IgesTest, ColoursLevelsAndLineFonts)
{
    const std::vector<Entity> file = {
        {314, ",100.,0.,0."},
        {406, ",3,7,8,9", 1},
        {110, ",0.,0.,0.,1.,0.,0.", 0, 0, 3, 0, 2},  // green, dashed
        {110, ",0.,0.,0.,1.,0.,0.", 0, 0, -1, -3},   // the colour definition, the level property
        {110, ",0.,0.,0.,1.,0.,0.", 0, 0, -17, 4},   // a colour definition that does not exist
    };
    const IgesReadCounts c = Read(IgesFile(file));
    EXPECT_EQ(c.n[IGES_CNT_COLORS], 1);
    EXPECT_EQ(c.n[IGES_CNT_LAYERS], 1);
    CurveRecord r1{}, r2{}, r3{};
    CurvePoints(1, &r1);
    CurvePoints(2, &r2);
    CurvePoints(3, &r3);
    EXPECT_EQ(r1.color, 20 | (1 << 12));
    EXPECT_EQ(r2.color, 4);
    EXPECT_EQ(r2.layer, 7);
    EXPECT_EQ(r3.layer, 4);
    CurveRecord fresh{};
    Ent_InitRecord(DBT_CURVE, &fresh);
    EXPECT_EQ(r3.color, fresh.color);
    // Colours and layers off: the active layer and the default colour.
    IgesReadOptions off;
    off.colorsAndLayers = false;
    Read(IgesFile(file), off);
    CurveRecord r4{};
    CurvePoints(4, &r4);
    EXPECT_EQ(r4.color, fresh.color);
    EXPECT_EQ(r4.layer, fresh.layer);
}

TEST_F(IgesTest, HostileFilesEndCleanlyAndKeepNothing)
{
    auto PointerTo = [](int32_t ptr) {
        std::string t = IgesFile({{116, ",1.,2.,3."}});
        return t.replace(t.find("D      1") - 72 + 8, 8, Field(ptr));
    };
    const std::string good = IgesFile({{116, ",1.,2.,3."}, {116, ",4.,5.,6."}});
    struct Case {
        const char* name;
        std::string text;
        int points;
        const char* message;
    };
    std::string noLetter = good;
    noLetter[noLetter.find("P      2")] = ' ';  // the second point's line loses its section letter
    std::string shortLine = good.substr(0, good.find("P      2") - 20) + "\n";
    const Case cases[] = {
        {"line without a section letter", noLetter, 0, "Invalid Data in File"},
        {"file cut inside an entity", shortLine, 0, "Invalid Data in File"},
        {"string without its H", IgesFile({{116, ",1.,2.,3."}}, "1H,,1H;,4Xtest;"), 0, "Error in string constant"},
        {"string count past the file", IgesFile({{116, ",1.,2.,3."}}, "1H,,1H;,99999999999H"), 0, nullptr},
        // A count the record does not hold is a damaged entity: the file is refused.
        {"huge member and segment counts",
         IgesFile({{102, ",2000000000,1,3"}, {112, ",6,3,3,2000000000,0.,1."}, {116, ",1.,1.,1."}}), 0,
         "Unable to Convert Entity 1 (Type 102)"},
        {"a value too long for the scanner", IgesFile({{116, "," + std::string(200, '1') + ",0.,0."}}), 0, nullptr},
        {"blank delimiters declared", IgesFile({{116, ",1.,2.,3."}}, "1H ,1H ,4Htest,8Hpart.igs;"), 1, nullptr},
        {"no sections at all", "just text\n", 0, "Invalid Data in File"},
        {"directory pointer to no parameter line", PointerTo(99), 0, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StlTest::TearDown();
        StlTest::SetUp();
        Read(k.text);
        EXPECT_EQ(Count(DBT_POINT), k.points);
        if (k.message) {
            EXPECT_TRUE(HasMessage(k.message));
        }
    }
}

TEST_F(IgesTest, GeometryOnlyPassesOverOtherUses)
{
    std::string text = IgesFile({{116, ",1.,2.,3."}, {116, ",4.,5.,6."}});
    // The second point's entity use flag becomes 01 (annotation).
    const size_t d3 = text.find("D      3");
    text[d3 - 3] = '1';
    IgesReadOptions o;
    o.geometryOnly = true;
    EXPECT_EQ(Read(text, o).n[IGES_CNT_POINTS], 1);
}

// gmsh reads IGES too: the entities it loads from a file of points, lines, arcs and a parametric
// spline are as many as this reader reports.
TEST_F(IgesTest, GmshLoadsAsManyEntities)
{
    const std::string path = Write("judge.igs", IgesFile({
                                                    {116, ",1.,2.,3."},
                                                    {110, ",0.,0.,0.,1.,0.,0."},
                                                    {100, ",0.,0.,0.,1.,0.,0.,1."},
                                                    {100, ",1.,0.,0.,2.,0.,2.,0."},
                                                    {112, ",6,3,3,1,0.,1." + Segment(0, 1)},
                                                }));
    FILE* p = popen(("gmsh " + path + " -0 -nopopup -o " + path + ".geo_unrolled 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    const size_t at = out.find("Total number of loaded entities");
    if (at == std::string::npos) GTEST_SKIP() << "gmsh did not read the file: " << out;
    const int loaded = std::atoi(out.c_str() + at + strlen("Total number of loaded entities"));
    const IgesReadCounts c = Read(IgesFile({
        {116, ",1.,2.,3."},
        {110, ",0.,0.,0.,1.,0.,0."},
        {100, ",0.,0.,0.,1.,0.,0.,1."},
        {100, ",1.,0.,0.,2.,0.,2.,0."},
        {112, ",6,3,3,1,0.,1." + Segment(0, 1)},
    }));
    int ours = 0;
    for (int32_t n : c.n) ours += n;
    EXPECT_EQ(ours, loaded);
    EXPECT_EQ(Count(DBT_CURVE), 4);
}

// B-spline curves: exact lines, quarter arcs and seven-point circles are recognised when surfaces
// are not read; everything else is a B-spline curve with its knots, weights and control points.
TEST_F(IgesTest, BsplineCurvesAndTheirShapes)
{
    const double r = std::sqrt(0.5);
    const std::string w = std::to_string(r);
    struct Case {
        const char* name;
        std::string params;
        bool surfaces;
        int kind;    // -1: no curve
        int points;  // points made
    };
    const Case cases[] = {
        {"line", ",1,1,0,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,3.,4.,0.,0.,1.", false, CURVE_LINE, 2},
        {"line on other knots", ",1,1,0,0,1,0,0.,0.,2.,2.,1.,1.,0.,0.,0.,3.,4.,0.,0.,2.", false, CURVE_BSPLINE, 2},
        {"quarter arc", ",2,2,1,0,0,0,0.,0.,0.,1.,1.,1.,1.," + w + ",1.,1.,0.,0.,1.,1.,0.,0.,1.,0.,0.,1.", false,
         CURVE_ARC, 4},
        {"quarter arc with surfaces", ",2,2,1,0,0,0,0.,0.,0.,1.,1.,1.,1.," + w + ",1.,1.,0.,0.,1.,1.,0.,0.,1.,0.,0.,1.",
         true, CURVE_BSPLINE, 3},
        // A half circle as two quarters: (1,0) (1,1) (0,1) (-1,1) (-1,0).
        {"five-point arc",
         ",4,2,1,0,0,0,0.,0.,0.,.5,.5,1.,1.,1.,1.," + w + ",1.," + w +
             ",1.,1.,0.,0.,1.,1.,0.,0.,1.,0.,-1.,1.,0.,-1.,0.,0.,0.,1.",
         false, CURVE_ARC, 4},
        {"seven-point circle",
         ",6,2,1,1,0,0,0.,0.,0.," + std::to_string(1.0 / 3) + "," + std::to_string(1.0 / 3) + "," +
             std::to_string(2.0 / 3) + "," + std::to_string(2.0 / 3) +
             ",1.,1.,1.,1.,.5,1.,.5,1.,.5,1.,"
             // an equilateral triangle's corners and edge midpoints about the unit circle
             "1.,0.,0.,1.,1.7320508075688772,0.,-.5,.8660254037844386,0.,-2.,0.,0.,-.5,-.8660254037844386,0.,"
             "1.,-1.7320508075688772,0.,1.,0.,0.,0.,1.",
         false, CURVE_CIRCLE, 5},
        {"blank weights", ",1,1,0,0,0,0,0.,0.,1.,1.,,,0.,0.,0.,3.,4.,0.,0.,1.", false, CURVE_BSPLINE, 2},
        {"111 points", ",110,1,0,0,1,0", false, -1, 0},
        {"knots past the record", ",100,30,0,0,1,0", false, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StlTest::TearDown();
        StlTest::SetUp();
        IgesReadOptions o;
        o.surfaces = k.surfaces;
        const IgesReadCounts c = Read(IgesFile({{126, k.params}}), o);
        EXPECT_EQ(Count(DBT_POINT), k.points);
        if (k.kind < 0) {
            EXPECT_EQ(Count(DBT_CURVE), 0);
            EXPECT_EQ(c.n[IGES_CNT_BCURVES], 0);
            EXPECT_TRUE(HasMessage("Skipping B-Spline with too many points, 1"));
            continue;
        }
        EXPECT_EQ(c.n[IGES_CNT_BCURVES], 1);
        CurveRecord rec{};
        auto pts = CurvePoints(1, &rec);
        EXPECT_EQ(rec.kind, k.kind);
        if (k.kind == CURVE_ARC) {
            EXPECT_P3(pts[0], 0, 0, 0);
            // The point between start and end: the quarter's midpoint, or the half circle's top.
            EXPECT_NEAR(std::hypot(pts[2][0], pts[2][1]), 1, 1e-6);
            EXPECT_NEAR(pts[2][0], k.points == 4 && pts[3][0] < 0 ? 0 : r, 1e-6);
        }
        if (k.kind == CURVE_CIRCLE) {
            EXPECT_NEAR(pts[0][0], 0, 1e-9);
            EXPECT_NEAR(pts[0][1], 0, 1e-9);
            EXPECT_NEAR(std::hypot(pts[2][0], pts[2][1]), 1, 1e-9);
            EXPECT_NEAR(pts[1][0] * pts[2][0] + pts[1][1] * pts[2][1], 0, 1e-9);
        }
        if (k.kind == CURVE_BSPLINE) {
            BsplineRecord b{};
            ASSERT_TRUE(Get(DBT_ENGINE_CURVE, SET_MAIN, 1, &b));
            EXPECT_EQ(b.count, k.points);
            EXPECT_NE(b.point[0], 0);
            EXPECT_EQ(b.weight[0], 1.0f);  // blank weights are 1, not a degenerate 0
        }
    }
}

TEST_F(IgesTest, NegativeKnotsMoveWithTheirRange)
{
    IgesReadOptions o;
    o.surfaces = false;
    Read(IgesFile({{126, ",2,2,0,0,1,0,-1.,-1.,-1.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,1.,0.,2.,0.,0.,-1.,1."}}), o);
    BsplineRecord b{};
    ASSERT_TRUE(Get(DBT_ENGINE_CURVE, SET_MAIN, 1, &b));
    EXPECT_EQ(b.knot[0], 0);
    EXPECT_EQ(b.knot[5], 2);
    EXPECT_EQ(b.domainStart, 0);
    EXPECT_EQ(b.domainEnd, 2);
    EXPECT_EQ(b.rational, 0);
}

// A quadratic through (0,0) (1,2) (2,0) read with a range: a range inside the knots makes the
// curve the piece of that range (its middle is (1,1)); knots moved to start at 0 take the range
// with them, a matrix places the piece once, and a range the curve does not cover keeps it whole.
TEST_F(IgesTest, BsplineRangesCutThePiece)
{
    InstallSplineLibrary();
    struct Case {
        const char* name;
        const char* knots;
        const char* range;
        bool matrix;     // moved by 10 along x
        int count;       // control points; 0: the library's piece
        double last[2];  // the curve's end
    };
    const Case cases[] = {
        {"whole range", "0.,0.,0.,1.,1.,1.", "0.,1.", false, 3, {2, 0}},
        {"first half", "0.,0.,0.,1.,1.,1.", "0.,.5", false, 0, {1, 1}},
        {"moved knots, whole range", "-1.,-1.,-1.,1.,1.,1.", "-1.,1.", false, 3, {2, 0}},
        {"moved knots, first half", "-1.,-1.,-1.,1.,1.,1.", "-1.,0.", false, 0, {1, 1}},
        {"first half under a matrix", "0.,0.,0.,1.,1.,1.", "0.,.5", true, 0, {11, 1}},
        {"range past the knots", "0.,0.,0.,1.,1.,1.", "0.,2.", false, 3, {2, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StlTest::TearDown();
        StlTest::SetUp();
        IgesReadOptions o;
        o.surfaces = false;
        const std::string params =
            std::string(",2,2,0,0,1,0,") + k.knots + ",1.,1.,1.,0.,0.,0.,1.,2.,0.,2.,0.,0.," + k.range;
        std::vector<Entity> file;
        if (k.matrix) file.push_back({124, ",1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0."});
        file.push_back({126, params, 0, k.matrix ? 1 : 0});
        Read(IgesFile(file), o);
        CurveRecord c{};
        BsplineRecord b{};
        ASSERT_TRUE(Curve_ReadById(1, &c, &b));
        ASSERT_EQ(c.kind, CURVE_BSPLINE);
        if (k.count > 0) EXPECT_EQ(b.count, k.count);
        else EXPECT_EQ(b.order, 4);  // the library's cubic
        const double x0 = k.matrix ? 10 : 0;
        EXPECT_P3(Xyz(b.point[0]), x0, 0, 0);
        const PointRecord last = PointOf(b.point[b.count - 1]);
        EXPECT_NEAR(last.x, k.last[0], 1e-6);
        EXPECT_NEAR(last.y, k.last[1], 1e-6);
        if (k.count == 0) {
            // The piece's middle is the quadratic's point at a quarter: (0.5, 0.75).
            double mid[3];
            ASSERT_TRUE(Curve_EvalPoint(&c, &b, 0.5, mid));
            EXPECT_NEAR(mid[0], x0 + 0.5, 1e-5);
            EXPECT_NEAR(mid[1], 0.75, 1e-5);
        }
    }
}

// An arc of the edge-loop trimming becomes a B-spline curve of the same ID through the library: the
// same ends and the same circle. Other curves are left alone.
TEST_F(IgesTest, ArcsBecomeBsplinesOfTheSameId)
{
    InstallSplineLibrary();
    IgesReadOptions o;
    o.surfaces = false;
    Read(IgesFile({{100, ",0.,1.,2.,3.,2.,1.,4."}, {110, ",0.,0.,0.,1.,1.,1."}}), o);  // centre (1,2), radius 2
    ASSERT_TRUE(Iges_ArcToBspline(1));
    CurveRecord c{};
    BsplineRecord b{};
    ASSERT_TRUE(Curve_ReadById(1, &c, &b));
    ASSERT_EQ(c.kind, CURVE_BSPLINE);
    ASSERT_GE(b.count, 4);
    EXPECT_P3(Xyz(b.point[0]), 3, 2, 0);
    EXPECT_P3(Xyz(b.point[b.count - 1]), 1, 4, 0);
    for (double t : {0.1, 0.25, 0.5, 0.9}) {
        double p[3];
        ASSERT_TRUE(Curve_EvalPoint(&c, &b, t, p));
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1] - 2), 2, 1e-5) << t;
        EXPECT_GT(p[0], 1 - 1e-9);  // the quarter from (3,2) to (1,4), not the long way
    }
    EXPECT_FALSE(Iges_ArcToBspline(2));
    ASSERT_TRUE(Curve_ReadById(2, &c, &b));
    EXPECT_EQ(c.kind, CURVE_LINE);
}

// Three quarters of a circle of radius 10000 need more control points within the library's 1e-6
// than a curve holds:
// it stays the arc it was, whole, and the reader says why.
TEST_F(IgesTest, AnArcPastThePointLimitStaysAnArcAndIsNamed)
{
    InstallSplineLibrary();
    IgesReadOptions o;
    o.surfaces = false;
    Read(IgesFile({{100, ",0.,0.,0.,10000.,0.,0.,-10000."}}), o);
    EXPECT_FALSE(Iges_ArcToBspline(1));
    CurveRecord c{};
    BsplineRecord b{};
    ASSERT_TRUE(Curve_ReadById(1, &c, &b));
    EXPECT_EQ(c.kind, CURVE_ARC);
    double p[3];
    ASSERT_TRUE(Curve_EvalPoint(&c, &b, 1.0, p));
    EXPECT_NEAR(p[0], 0, 1e-9);
    EXPECT_NEAR(p[1], -10000, 1e-9);
    EXPECT_TRUE(HasMessage("Arc 1 kept as an arc: as a B-Spline it needs ")) << Line(Msg_LineCount());
}

// A ruled surface between two parallel lines of one direction: DIRFLG 0 runs the second line
// backwards, 1 forwards, and the two new lines join the matching ends. A curve the reader never
// made leaves nothing.
TEST_F(IgesTest, RuledSurfaces)
{
    struct Case {
        const char* name;
        std::string params;
        int surfaces;
        uint8_t reversed2;
        std::array<double, 3> line1End;  // line 1 runs from the first line's end to here
    };
    const Case cases[] = {
        {"DIRFLG 0", ",1,3,0,0", 1, 1, {3, 2, 0}},
        {"DIRFLG 1", ",1,3,1,0", 1, 0, {0, 2, 0}},
        {"unknown second curve", ",1,9,1,0", 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igesruled", 2000);
        IgesReadOptions o;
        o.surfaces = false;
        const IgesReadCounts n =
            Read(IgesFile({{110, ",0.,0.,0.,3.,0.,0."}, {110, ",0.,2.,0.,3.,2.,0."}, {118, c.params}}), o);
        EXPECT_EQ(n.n[IGES_CNT_RULED], c.surfaces);
        SurfaceRecord r{};
        const bool made = Get(DBT_SURFACE, SET_MAIN, 1, &r);
        ASSERT_EQ(made, c.surfaces == 1);
        if (!made) continue;
        EXPECT_EQ(r.kind, SURF_RULED);
        EXPECT_EQ(r.curve[0], 1);
        EXPECT_EQ(r.curve[2], 2);
        EXPECT_EQ(r.reversed[2], c.reversed2);
        const auto line1 = CurvePoints(r.curve[1]);
        const auto line2 = CurvePoints(r.curve[3]);
        ASSERT_EQ(line1.size(), 2u);
        ASSERT_EQ(line2.size(), 2u);
        EXPECT_P3(line1[0], 3, 0, 0);
        EXPECT_P3(line1[1], c.line1End[0], c.line1End[1], c.line1End[2]);
        EXPECT_P3(line2[1], 0, 0, 0);
        // The second new line closes the loop from the other end of the second curve.
        EXPECT_P3(line2[0], c.reversed2 ? 0.0 : 3.0, 2, 0);
    }
}

// Surfaces of revolution with Read Surfaces off: a line at x = 2 turned about the z axis. Start
// angle 0 keeps the generatrix itself as the start edge; the end edge is a turned copy; the
// revolution takes its share of 16 divisions per turn (2 at least). A B-spline generatrix turns
// through its control points.
TEST_F(IgesTest, ProgramSurfacesOfRevolution)
{
    struct Case {
        const char* name;
        std::string generatrix;  // entity 3
        int generatrixType;
        std::string params;
        uint8_t divisions;
        std::array<double, 3> startFirst, endFirst;  // first point of the start and end edges
    };
    const Case cases[] = {
        {"half turn", ",2.,0.,0.,2.,0.,3.", 110, ",1,3,0.,3.141592653589793", 8, {2, 0, 0}, {-2, 0, 0}},
        {"a tenth of a radian",
         ",2.,0.,0.,2.,0.,3.",
         110,
         ",1,3,0.,0.1",
         2,
         {2, 0, 0},
         {2 * std::cos(0.1), 2 * std::sin(0.1), 0}},
        {"B-spline from a quarter to a half turn",
         ",2,2,0,0,1,0,0.,0.,0.,1.,1.,1.,1.,1.,1.,2.,0.,0.,3.,0.,1.,2.,0.,3.,0.,1.",
         126,
         ",1,3,1.5707963267948966,3.141592653589793",
         4,
         {0, 2, 0},
         {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igesrev", 2000);
        uint8_t* counts = reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_HATCH_COUNTS;
        counts[0] = 3;
        counts[1] = 4;
        counts[2] = 16;
        IgesReadOptions o;
        o.surfaces = false;
        const IgesReadCounts n =
            Read(IgesFile({{110, ",0.,0.,0.,0.,0.,1."}, {c.generatrixType, c.generatrix}, {120, c.params}}), o);
        EXPECT_EQ(n.n[IGES_CNT_REVOLVED], 1);
        SurfaceRecord r{};
        ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 1, &r));
        EXPECT_EQ(r.kind, SURF_REVOLVED);
        EXPECT_EQ(r.divisionsS, c.divisions);
        EXPECT_EQ(r.divisionsT, 4);
        EXPECT_EQ(r.reversed[1], 1);
        EXPECT_EQ(r.reversed[2], 1);
        if (std::string(c.name) == "half turn") {
            EXPECT_EQ(r.curve[3], 2);  // the generatrix itself
        }
        auto first = [&](int32_t curveId) {
            CurveRecord cr{};
            EXPECT_TRUE(Get(DBT_CURVE, SET_MAIN, curveId, &cr));
            if (cr.kind != CURVE_BSPLINE) return CurvePoints(curveId).at(0);
            auto b = std::make_unique<BsplineRecord>();
            EXPECT_TRUE(Get(DBT_ENGINE_CURVE, SET_MAIN, curveId, b.get()));
            const PointRecord p = PointOf(b->point[0]);
            return std::array<double, 3>{p.x, p.y, p.z};
        };
        const auto s = first(r.curve[3]), e = first(r.curve[1]);
        EXPECT_P3(s, c.startFirst[0], c.startFirst[1], c.startFirst[2]);
        EXPECT_P3(e, c.endFirst[0], c.endFirst[1], c.endFirst[2]);
        // The arcs run about the axis from the start edge's ends.
        const auto arc = CurvePoints(r.curve[2]);
        ASSERT_EQ(arc.size(), 4u);
        EXPECT_P3(arc[0], 0, 0, 0);
        EXPECT_P3(arc[1], c.startFirst[0], c.startFirst[1], c.startFirst[2]);
    }
}
