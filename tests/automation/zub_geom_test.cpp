// Scripts that build points, lines, arcs and circles: each construction is compared with its
// closed-form answer through the stored records, and refused or failed constructions leave the
// record counts as they were.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <cmath>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/spline_math.h"
#include "input/param_dialogs.h"
#include "tests/automation/script_fixture.h"

namespace {

using P3 = std::array<double, 3>;

// Fixture for constructions whose answer is known in closed form. A test builds its curves in one
// open model, so records pile up from call to call: later scripts name earlier curves by ID, and
// checks compare counts from before and after a run instead of absolute numbers.
class GeomScripts : public ScriptTest {
protected:
    // The defaults are read, changed in one field and written back, so the other defaults keep
    // their values. The line length of 1 is a precondition of expected results further down: the
    // line at 90 degrees from (1, 0) ends at (1, 1), and the perpendicular from (3, 1) ends at (2,
    // 1).
    void SetUp() override
    {
        OpenScriptModel("zubgeom");
        ASSERT_TRUE(Spline_AllocWorkArrays());
        GeomDefaults d;
        GeomParams_GetDefaults(&d);
        d.lineLength = 1.0;
        GeomParams_SetDefaults(d);
    }
    // Undoes SetUp in reverse: the work arrays go first, and the base class closes down last.
    void TearDown() override
    {
        Spline_FreeWorkArrays();
        ScriptTest::TearDown();
    }

    // The locations of a stored curve's points, slot by slot up to the first empty one.
    static std::vector<P3> CurvePoints(int32_t id, int32_t* kind = nullptr)
    {
        // An unreadable curve gives an empty list and leaves kind untouched, which is why
        // ExpectCurve starts its kind at -1.
        CurveRecord c;
        std::vector<P3> out;
        if (!Get(DBT_CURVE, SET_MAIN, id, &c)) return out;
        if (kind) *kind = c.kind;
        // The order of the slots is part of what the tests check: a line holds start and end, an
        // arc centre, start, middle and end, a circle its centre and then four points a quarter
        // turn apart.
        for (int32_t k = 0; k < CURVE_POINT_SLOTS && c.point[k] > 0; ++k) {
            PointRecord p;
            // A slot naming a point that cannot be read cuts the list short, so the size check in
            // the caller reports it instead of a wrong location being compared.
            if (!Get(DBT_POINT, SET_MAIN, c.point[k], &p)) break;
            out.push_back({p.x, p.y, p.z});
        }
        return out;
    }
    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
    static double Dist(const P3& a, const P3& b)
    {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    }
    // Runs the statements (arrays a, b, c of three doubles and t of six are declared) and answers
    // the value the last one leaves in r.
    int32_t Build(const std::string& body)
    {
        // The arrays are declared afresh for each run and start at zero, so a body sets just the
        // coordinates that differ from zero: "b(0) = 10" alone means a = (0, 0, 0) and b = (10, 0,
        // 0). The body starts on its own line and may therefore open with further Dim statements.
        const std::vector<std::string> lines =
            Run("Dim a(2) As Double, b(2) As Double, c(2) As Double, t(5) As Double, r As Long\n" + body +
                "\nPrint \"R=\"; r\n");
        // Messages such as "Curve 1 Created." can stand among the output, so the result is found
        // by its prefix and not by its position.
        for (const std::string& l : lines)
            if (l.rfind("R=", 0) == 0) return std::stoi(l.substr(2));
        // The failure has to be recorded here, because the 0 returned next is exactly what
        // ExpectRefused takes for a proper refusal.
        ADD_FAILURE() << "no result for " << body;
        return 0;
    }
    // Runs one construction and compares the stored curve with want, point by point in slot order.
    // A negative newPoints stands for as many new points as want has; a construction that reuses
    // stored points passes its own number, such as 0 for a line between existing point IDs.
    void ExpectCurve(const std::string& body, int32_t kind, const std::vector<P3>& want, int32_t newPoints = -1)
    {
        if (newPoints < 0) newPoints = (int32_t)want.size();
        // Taken before the run, since earlier constructions of the same test are already counted.
        const int32_t curves = Count(DBT_CURVE), points = Count(DBT_POINT);
        const int32_t id = Build(body);
        // A fatal check leaves this helper alone; the calling test carries on with its next
        // construction.
        ASSERT_GT(id, 0) << body << "\n" << LastLine();
        int32_t got = -1;
        const std::vector<P3> pts = CurvePoints(id, &got);
        EXPECT_EQ(got, kind) << body;
        ASSERT_EQ(pts.size(), want.size()) << body;
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_LT(Dist(pts[k], want[k]), 1e-9)
                << body << " point " << k + 1 << ": " << pts[k][0] << " " << pts[k][1] << " " << pts[k][2];
        EXPECT_EQ(Count(DBT_CURVE), curves + 1) << body;
        EXPECT_EQ(Count(DBT_POINT), points + newPoints) << body;
        // The script prints its R= line after the construction, so the creation message is
        // expected one line above the last.
        EXPECT_EQ(Line(Msg_LineCount() - 1), "Curve " + std::to_string(id) + " Created.") << body;
    }
    // A refused construction answers 0, prints the message and stores nothing.
    void ExpectRefused(const std::string& body, const char* message)
    {
        const int32_t curves = Count(DBT_CURVE), points = Count(DBT_POINT);
        const int32_t lineCount = Msg_LineCount();
        EXPECT_EQ(Build(body), 0) << body;
        EXPECT_EQ(Count(DBT_CURVE), curves) << body;
        EXPECT_EQ(Count(DBT_POINT), points) << body;
        // With no message given there is nothing to look for, and the refusal is judged by the 0
        // answer and the unchanged counts.
        bool seen = message == nullptr;
        // The search begins after the lines that were there before the run, so the same message
        // left by an earlier case cannot satisfy this one.
        for (int32_t n = lineCount + 1; n <= Msg_LineCount(); ++n)
            if (message && Line(n).find(message) != std::string::npos) seen = true;
        EXPECT_TRUE(seen) << body << ": no \"" << message << "\"";
    }
};

// The sine of 60 degrees, about 0.866. A tangent from (2, 0) touches the unit circle where the
// cosine is 1/2, at (0.5, H) or (0.5, -H).
const double H = std::sqrt(3.0) / 2;

// The order of the constructions matters, as several of them refer to curves made before them. The
// line built first has to stay curve 1, because the offset below names it by that number.
TEST_F(GeomScripts, LinesAndPointsMatchTheirClosedForms)
{
    ExpectCurve("a(0) = 1: a(1) = 2: b(0) = 4: b(1) = 6: b(2) = 3: r = zub_LineEndpoints(5, 1, a, b)", CURVE_LINE,
                {{1, 2, 0}, {4, 6, 3}});
    // Two unit circles 5 apart: the tangent nearest (0, 1) runs along y = 1.
    Build("a(0) = 1: b(0) = 0: b(1) = 1: c(0) = -1: r = zub_ArcPoints(0, 1, a, b, c)");
    // IDs are handed out upwards here, so the curve just stored is the one below the next free ID.
    const int32_t arc1 = Db_Header()->nextFreeId[DBT_CURVE] - 1;
    Build("a(0) = 6: b(0) = 5: b(1) = 1: c(0) = 4: r = zub_ArcPoints(0, 1, a, b, c)");
    // Holds because exactly one curve was built after arc1; a construction added between the two
    // would shift it.
    const int32_t arc2 = arc1 + 1;
    ExpectCurve("a(1) = 1.2: r = zub_LineTangentTangent(0, 1, " + std::to_string(arc1) + ", " + std::to_string(arc2) +
                    ", a)",
                CURVE_LINE, {{0, 1, 0}, {5, 1, 0}});
    // From (2, 0) the tangents touch the unit circle at 60 degrees either side.
    ExpectCurve("a(0) = 2: r = zub_LinePointTangent(0, 1, a, " + std::to_string(arc1) + ", 1)", CURVE_LINE,
                {{2, 0, 0}, {0.5, H, 0}});
    // The stored arc covers the upper half of the circle, yet this tangent touches the lower half.
    // The touch point is thus found on the full circle, with the last argument choosing the side.
    ExpectCurve("a(0) = 2: r = zub_LinePointTangent(0, 1, a, " + std::to_string(arc1) + ", 0)", CURVE_LINE,
                {{2, 0, 0}, {0.5, -H, 0}});
    // Offsets of the line from (1, 2, 0) to (4, 6, 3), which is curve 1.
    ExpectCurve("t(3) = 0: t(4) = 0: t(5) = 2: r = zub_LineOffset(0, 1, t, 3, 1)", CURVE_LINE, {{1, 2, 3}, {4, 6, 6}});
    // Puts the last position at x = 10, to the right of the vertical line built next. The parallel
    // to that line is then expected on this side, at x = 2, although its distance is passed as -2.
    Db_Header()->lastPosition[0] = 10;
    ExpectCurve("a(0) = 0: b(0) = 0: b(1) = 4: r = zub_LineEndpoints(0, 1, a, b)", CURVE_LINE, {{0, 0, 0}, {0, 4, 0}});
    const int32_t vertical = Db_Header()->nextFreeId[DBT_CURVE] - 1;
    ExpectCurve("r = zub_LineParallel(0, 1, -2, " + std::to_string(vertical) + ")", CURVE_LINE, {{2, 0, 0}, {2, 4, 0}});
    // Points off the workplane are projected onto it.
    ExpectCurve("a(0) = 1: a(2) = 7: r = zub_LineAtAngle(0, 1, 90, a)", CURVE_LINE, {{1, 0, 0}, {1, 1, 0}});
    // The perpendicular starts at (3, 1) and heads for the line x = 0, but stops after the default
    // length of 1, at (2, 1), without reaching it.
    ExpectCurve("a(0) = 3: a(1) = 1: r = zub_LinePerp(0, 1, a, " + std::to_string(vertical) + ")", CURVE_LINE,
                {{3, 1, 0}, {2, 1, 0}});
    const int32_t points = Count(DBT_POINT);
    // Colour and layer come first, then the three coordinates, and the answer is the point's ID.
    const int32_t p = Build("r = zub_PointCreate(7, 3, 1.5, 2.5, 3.5)");
    PointRecord rec;
    ASSERT_TRUE(Get(DBT_POINT, SET_MAIN, p, &rec));
    // Exact comparison is possible because 1.5 and 3.5 have exact binary forms.
    EXPECT_EQ(rec.x, 1.5);
    EXPECT_EQ(rec.z, 3.5);
    EXPECT_EQ(rec.color, 7);
    EXPECT_EQ(rec.layer, 3);
    EXPECT_EQ(Count(DBT_POINT), points + 1);
    // A line from a stored point to itself is accepted and adds no points, while zub_LineEndpoints
    // refuses two locations 1e-16 apart as a zero length line.
    ExpectCurve("r = zub_LinePoints(2, 1, " + std::to_string(p) + ", " + std::to_string(p) + ")", CURVE_LINE,
                {{1.5, 2.5, 3.5}, {1.5, 2.5, 3.5}}, 0);
}

TEST_F(GeomScripts, ArcsMatchTheirClosedForms)
{
    // centre, start, middle, end
    ExpectCurve("a(0) = 3: a(1) = 1: b(0) = 1: b(1) = 3: c(0) = -1: c(1) = 1: r = zub_ArcPoints(0, 1, a, b, c)",
                CURVE_ARC, {{1, 1, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}});
    // The chord of 10 equals the diameter, so the centre lies on the chord's middle and the arc
    // runs counterclockwise from (0, 0) through (5, -5).
    ExpectCurve("b(0) = 10: r = zub_ArcRadiusSE(0, 1, 5, a, b)", CURVE_ARC,
                {{5, 0, 0}, {0, 0, 0}, {5, -5, 0}, {10, 0, 0}});
    // For a half circle the centre is the same whichever sign the radius has, and the expected arc
    // is the same as for +5.
    ExpectCurve("b(0) = 10: r = zub_ArcRadiusSE(0, 1, -5, a, b)", CURVE_ARC,
                {{5, 0, 0}, {0, 0, 0}, {5, -5, 0}, {10, 0, 0}});
    ExpectCurve("a(0) = 1: b(1) = 1: r = zub_ArcAngleSE(0, 1, 90, a, b)", CURVE_ARC,
                {{0, 0, 0}, {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}});
    // A negative angle turns clockwise: from (1, 0) through -45 degrees to (0, -1).
    ExpectCurve("a(0) = 1: b(1) = -1: r = zub_ArcAngleSE(0, 1, -90, a, b)", CURVE_ARC,
                {{0, 0, 0}, {1, 0, 0}, {std::sqrt(0.5), -std::sqrt(0.5), 0}, {0, -1, 0}});
    ExpectCurve("b(0) = 2: r = zub_ArcAngleCS(0, 1, 180, a, b)", CURVE_ARC,
                {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}});
    // A chord of 4 on radius 2 is the diameter, which gives the same half circle as the 180 degree
    // angle above.
    ExpectCurve("b(0) = 2: r = zub_ArcChordCS(0, 1, 4, a, b)", CURVE_ARC,
                {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}});
    // A negative chord takes the long way round. A chord of 2 on radius 2 spans 60 degrees, so the
    // arc covers 300: its middle lies at 150 degrees, (-1.732, 1), and its end at 300 degrees, (1,
    // -1.732).
    ExpectCurve("b(0) = 2: r = zub_ArcChordCS(0, 1, -2, a, b)", CURVE_ARC,
                {{0, 0, 0}, {2, 0, 0}, {-std::sqrt(3.0), 1, 0}, {1, -std::sqrt(3.0), 0}});
    // The end twice as far as the start: the stored end lies on the start's circle.
    ExpectCurve("b(0) = 1: c(1) = 2: r = zub_ArcCenterSE(0, 1, a, b, c)", CURVE_ARC,
                {{0, 0, 0}, {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}});
    // Leaving (0, 0) along +y towards (2, 0): a half circle about (1, 0) through (1, 1).
    ExpectCurve("b(0) = 2: t(4) = 1: r = zub_ArcSEDirection(0, 1, a, b, t)", CURVE_ARC,
                {{1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    EXPECT_EQ(Build("r = zub_ArcCenterPoints(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)"), 0);
}

TEST_F(GeomScripts, CirclesMatchTheirClosedForms)
{
    ExpectCurve("a(0) = 1: a(1) = 1: r = zub_CircleCenter(0, 1, 2, a)", CURVE_CIRCLE,
                {{1, 1, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}, {1, -1, 0}});
    // The negative radius keeps the first point on the +x side and reverses the order of the rest:
    // (1, -1) now comes before (1, 3).
    ExpectCurve("a(0) = 1: a(1) = 1: r = zub_CircleCenter(0, 1, -2, a)", CURVE_CIRCLE,
                {{1, 1, 0}, {3, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 3, 0}});
    // The second location lies 5 above the workplane and is projected before the radius is
    // measured. The radius is therefore 3, not the spatial distance of about 5.83.
    ExpectCurve("b(0) = 3: b(2) = 5: r = zub_CircleRadius(0, 1, a, b)", CURVE_CIRCLE,
                {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, {0, -3, 0}});
    // The first of the three given points becomes the circle's first stored point, and the other
    // three follow in quarter turns from it.
    ExpectCurve("a(0) = 3: b(1) = 3: c(0) = -3: r = zub_CirclePointsOnArc(0, 1, a, b, c)", CURVE_CIRCLE,
                {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, {0, -3, 0}});
    // Radius 5 through points 6 apart: the centre 4 to the left of the chord's middle.
    ExpectCurve("b(0) = 6: r = zub_CircleTwoPoints(0, 1, 5, a, b)", CURVE_CIRCLE,
                {{3, 4, 0}, {0, 0, 0}, {7, 1, 0}, {6, 8, 0}, {-1, 7, 0}});
    // Two lines 4 apart and the y axis: a circle of radius 2 touches all three.
    Build("a(1) = -5: b(1) = 5: r = zub_LineEndpoints(0, 1, a, b)");
    const int32_t yAxis = Db_Header()->nextFreeId[DBT_CURVE] - 1;
    // This line runs from (0, 0) to (9, 0) and meets the vertical one at a right angle in the
    // origin.
    Build("b(0) = 9: r = zub_LineEndpoints(0, 1, a, b)");
    const int32_t xAxis = yAxis + 1;
    // A radius of 2 allows a centre 2 away from both lines in any quadrant, and the location (1.5,
    // 1.5) selects the one at (2, 2). The first stored point is the touch on the first line given,
    // (0, 2).
    ExpectCurve("a(0) = 1.5: a(1) = 1.5: r = zub_CircleTangentTangent(3, 4, " + std::to_string(yAxis) + ", " +
                    std::to_string(xAxis) + ", 2, a)",
                CURVE_CIRCLE, {{2, 2, 0}, {0, 2, 0}, {2, 0, 0}, {4, 2, 0}, {2, 4, 0}});
    // CurvePoints hands back no colour or layer, so the record is read again to check that the
    // first two arguments, 3 and 4, reached those fields.
    CurveRecord c;
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, Db_Header()->nextFreeId[DBT_CURVE] - 1, &c));
    EXPECT_EQ(c.color, 3);
    EXPECT_EQ(c.layer, 4);
    // The radius is the distance from the centre (5, 1) to the line x = 0, and the touch point (0,
    // 1) is stored first.
    ExpectCurve("a(0) = 5: a(1) = 1: r = zub_CirclePointTangent(0, 1, " + std::to_string(yAxis) + ", a)", CURVE_CIRCLE,
                {{5, 1, 0}, {0, 1, 0}, {5, -4, 0}, {10, 1, 0}, {5, 6, 0}});
    const int32_t circle = Db_Header()->nextFreeId[DBT_CURVE] - 1;
    // The last argument is the new radius itself, not a change to the old one. The new circle
    // starts in the same direction as its source, here towards -x.
    ExpectCurve("r = zub_CircleConcentric(0, 1, " + std::to_string(circle) + ", 1)", CURVE_CIRCLE,
                {{5, 1, 0}, {4, 1, 0}, {5, 0, 0}, {6, 1, 0}, {5, 2, 0}});
}

TEST_F(GeomScripts, RefusedConstructionsStoreNothing)
{
    // The cases below rely on these three curves: the upper half of the unit circle, the line from
    // (0, 0) to (3, 0), and a parallel 1 above it.
    Build("a(0) = 1: b(1) = 1: c(0) = -1: r = zub_ArcPoints(0, 1, a, b, c)");
    const std::string arc = std::to_string(Db_Header()->nextFreeId[DBT_CURVE] - 1);
    Build("b(0) = 3: r = zub_LineEndpoints(0, 1, a, b)");
    const std::string line = std::to_string(Db_Header()->nextFreeId[DBT_CURVE] - 1);
    Build("a(1) = 1: b(0) = 3: b(1) = 1: r = zub_LineEndpoints(0, 1, a, b)");
    const std::string parallel = std::to_string(Db_Header()->nextFreeId[DBT_CURVE] - 1);
    // Several rows sit just past a limit. A chord of 10.000001 exceeds the diameter of 10, a chord
    // of 2.5 exceeds the diameter of 2, and a circle of radius 0.25 cannot touch both of two lines
    // that are 1 apart, which takes 0.5. A chord of exactly 10 is refused for zub_CircleTwoPoints,
    // although zub_ArcRadiusSE accepts it.
    const struct {
        std::string body;
        const char* message;
    } cases[] = {
        {"b(0) = 1e-16: r = zub_LineEndpoints(0, 1, a, b)", "Zero Length Line"},
        {"r = zub_LinePointTangent(0, 1, a, " + line + ", 1)", "is not an arc or circle"},
        {"a(0) = 0.5: r = zub_LinePointTangent(0, 1, a, " + arc + ", 1)", "Tangent is undefined"},
        {"r = zub_LineTangentTangent(0, 1, " + arc + ", " + arc + ", a)", "too close together"},
        {"r = zub_LinePerp(0, 1, a, 999)", nullptr},
        {"r = zub_LinePoints(0, 1, 1, 999)", nullptr},
        {"b(0) = 10.000001: r = zub_ArcRadiusSE(0, 1, 5, a, b)", "Radius is too small"},
        {"b(0) = 1: r = zub_ArcRadiusSE(0, 1, 0, a, b)", "Radius is too small"},
        {"b(0) = 1: r = zub_ArcRadiusSE(0, 1, 1e31, a, b)", "Radius is too small"},
        {"r = zub_ArcRadiusSE(0, 1, 5, a, b)", "some of the other defining points are coincident"},
        {"b(0) = 1: r = zub_ArcAngleSE(0, 1, 720, a, b)", "Angle is too large"},
        {"b(0) = 1: r = zub_ArcAngleCS(0, 1, 360, a, b)", "some of the other defining points are coincident"},
        {"b(0) = 1: r = zub_ArcChordCS(0, 1, 2.5, a, b)", "Chord length is too large"},
        {"b(0) = 1: c(0) = 2: r = zub_ArcPoints(0, 1, a, b, c)", "Points are colinear"},
        {"b(0) = 2: t(3) = 1: r = zub_ArcSEDirection(0, 1, a, b, t)", "tangent lies along the line"},
        {"b(0) = 1: c(0) = 3: r = zub_ArcCenterSE(0, 1, a, b, c)", "some of the other defining points"},
        {"b(0) = 1: r = zub_CircleCenter(0, 1, 0, a)", "some of the other defining points are coincident"},
        {"b(0) = 10: r = zub_CircleTwoPoints(0, 1, 5, a, b)", "some of the other defining points"},
        {"b(0) = 10.000001: r = zub_CircleTwoPoints(0, 1, 5, a, b)", "Radius is too small"},
        {"b(0) = 1: c(0) = 2: r = zub_CirclePointsOnArc(0, 1, a, b, c)", "Points are colinear"},
        {"a(0) = 1: r = zub_CirclePointTangent(0, 1, " + arc + ", a)", "Radius is too small"},
        {"r = zub_CirclePointTangent(0, 1, " + arc + ", a)", "some of the other defining points"},
        {"r = zub_CircleConcentric(0, 1, " + line + ", 2)", nullptr},
        {"a(1) = 0.5: r = zub_CircleTangentTangent(0, 1, " + line + ", " + parallel + ", 0.25, a)",
         "actually intersect"},
    };
    // A refused row stores nothing, so the next one finds the same curves under the same IDs.
    for (const auto& c : cases) ExpectRefused(c.body, c.message);
}

// Each row runs one coordinate function and prints its result and the location it left.
TEST_F(GeomScripts, CoordinatesAndTransformsMatchTheirClosedForms)
{
    // The rows below name curves 1 to 4 by number, so these four have to be built first and in
    // this order.
    Build("a(0) = 0: b(0) = 4: b(1) = 2: r = zub_LineEndpoints(0, 1, a, b)");   // curve 1
    Build("a(1) = 2: b(0) = 4: r = zub_LineEndpoints(0, 1, a, b)");             // curve 2, crossing 1 at (2, 1)
    Build("a(0) = 1: a(1) = 1: r = zub_CircleCenter(0, 1, 2, a)");              // curve 3
    Build("b(0) = 3: c(0) = 0: c(1) = 3: r = zub_ArcCenterSE(0, 1, a, b, c)");  // curve 4, centre at origin
    const int32_t pointId = Build("r = zub_PointCreate(0, 1, 7, 8, 9)");
    const std::string pid = std::to_string(pointId);
    // Origin (0, 0, 10) with X along global Y: local (1, 0, 0) is global (0, 1, 10).
    const int32_t csys = Build("a(2) = 10: b(1) = 1: b(2) = 10: c(0) = -1: c(2) = 10: "
                               "r = zub_CSysCreatePoints(a, b, c, 0)");
    ASSERT_GT(csys, 0);
    // The same three points as before with a last argument of 1 instead of 0. The rows show this
    // system to be cylindrical: (3, 90) in it is (0, 3, 0) in the other.
    const int32_t cyl = Build("a(2) = 10: b(1) = 1: b(2) = 10: c(0) = -1: c(2) = 10: "
                              "r = zub_CSysCreatePoints(a, b, c, 1)");
    ASSERT_EQ(cyl, csys + 1);
    const int32_t vec = Build("a(0) = 1: t(3) = 0: t(4) = 1: r = zub_CSysCreateVec(a, t, t)");
    EXPECT_EQ(vec, 0);  // both directions along Y: no plane
    const std::string cs = std::to_string(csys), cy = std::to_string(cyl);
    // Rows that expect 0 mostly preset c and expect that very value back, showing that a failed
    // call leaves the location alone. A percentage may run past a line's end: 150 percent of the
    // way from (0, 0) to (4, 2) is (6, 3). On the circle 25 percent is a quarter turn, from (3, 1)
    // to (1, 3).
    const struct {
        std::string body;
        int32_t result;
        P3 xyz;
    } rows[] = {
        {"r = zub_CoordInWorkplane(2, 3, c)", -1, {2, 3, 0}},
        {"a(0) = 2: a(1) = 3: a(2) = 4: r = zub_XformWorkplane(a, c)", -1, {2, 3, 4}},
        {"r = zub_CoordIntersectCurves(1, 2, c)", -1, {2, 1, 0}},
        {"c(0) = 5: r = zub_CoordIntersectCurves(1, 1, c)", 0, {5, 0, 0}},
        {"a(0) = 1: a(1) = 4: r = zub_CoordOntoCurve(2, a, c)", -1, {0, 2, 0}},
        {"r = zub_CoordAlongCurve(1, 50, c)", -1, {2, 1, 0}},
        {"r = zub_CoordAlongCurve(1, 150, c)", -1, {6, 3, 0}},
        {"r = zub_CoordAlongCurve(3, 25, c)", -1, {1, 3, 0}},
        {"r = zub_CoordAlongCurve(4, 50, c)", -1, {3 * std::sqrt(0.5), 3 * std::sqrt(0.5), 0}},
        {"r = zub_CoordMidpoint(1, c)", -1, {2, 1, 0}},
        {"r = zub_CoordMidpoint(3, c)", -1, {-1, 1, 0}},
        {"r = zub_CoordCenter(3, c)", -1, {1, 1, 0}},
        {"c(2) = 6: r = zub_CoordCenter(1, c)", 0, {0, 0, 6}},
        {"r = zub_CoordOnPoint(" + pid + ", c)", -1, {7, 8, 9}},
        {"c(0) = 4: r = zub_CoordOnNode(5, c)", 0, {4, 0, 0}},
        {"c(0) = 1: r = zub_XformDown(" + cs + ", c)", -1, {0, 1, 10}},
        {"c(1) = 1: c(2) = 10: r = zub_XformUp(" + cs + ", c)", -1, {1, 0, 0}},
        {"c(1) = 1: c(2) = 10: r = zub_XformUp(" + cy + ", c)", -1, {1, 0, 0}},
        {"c(1) = 2: c(2) = 10: r = zub_XformAcross(0, " + cy + ", c)", -1, {2, 0, 0}},
        {"c(0) = 3: c(1) = 90: r = zub_XformAcross(" + cy + ", " + cs + ", c)", -1, {0, 3, 0}},
        {"c(0) = 1: c(1) = 2: c(2) = 3: r = zub_XformAcross(0, 0, c)", -1, {1, 2, 3}},
        {"c(0) = 1: r = zub_XformDown(77, c)", 0, {1, 0, 0}},
        {"c(0) = 1: r = zub_XformAcross(0, 77, c)", 0, {1, 0, 0}},
        {"c(0) = 1: c(1) = 2: r = zub_CoordPick(c, \"Where\")", 0, {1, 2, 0}},
    };
    for (const auto& row : rows) {
        // Build reports r alone, so the script is put together here with the same arrays and
        // prints c on the same line.
        const std::vector<std::string> lines =
            Run("Dim a(2) As Double, b(2) As Double, c(2) As Double, t(5) As Double, r As Long\n" + row.body +
                "\nPrint \"R=\"; r; \" \"; c(0); \" \"; c(1); \" \"; c(2)\n");
        ASSERT_FALSE(lines.empty()) << row.body;
        // Drops the "R=" so that the four numbers, separated by blanks, can be read from the
        // stream in turn.
        std::istringstream in(lines.back().substr(2));
        int32_t r = 0;
        P3 got{};
        in >> r >> got[0] >> got[1] >> got[2];
        EXPECT_EQ(r, row.result) << row.body;
        EXPECT_LT(Dist(got, row.xyz), 1e-9) << row.body << ": " << lines.back();
    }
    // Refused systems store nothing.
    const int32_t systems = Count(DBT_CSYS);
    // All three points lie on the x axis and so define no plane.
    EXPECT_EQ(Build("b(0) = 1: c(0) = 2: r = zub_CSysCreatePoints(a, b, c, 0)"), 0);
    // The points are good and the type 3 is what gets refused; the last statement of the test
    // passes the same points with type 2 and succeeds.
    EXPECT_EQ(Build("b(0) = 1: c(1) = 2: r = zub_CSysCreatePoints(a, b, c, 3)"), 0);
    // Has to come before the next call, which does store a system.
    EXPECT_EQ(Count(DBT_CSYS), systems);
    EXPECT_GT(Build("b(0) = 1: c(1) = 2: r = zub_CSysCreatePoints(a, b, c, 2)"), 0);
}

// The point of a stored curve at parameter t.
P3 At(int32_t id, double t)
{
    CurveRecord c;
    // One static buffer serves all calls, and its contents are overwritten by later spline reads.
    static BsplineRecord b;
    P3 out{};
    // Non-fatal checks are needed because the fatal ones cannot be used in a function that returns
    // a value. If nothing is written to out, the caller gets the origin and the failure is still
    // recorded.
    EXPECT_TRUE(Curve_ReadById(id, &c, &b));
    EXPECT_TRUE(Curve_EvalPoint(&c, &b, t, out.data()));
    return out;
}

TEST_F(GeomScripts, SplinesMatchTheirClosedForms)
{
    // Four locations taken as they are; a repeated location is refused and not counted.
    const std::vector<std::string> added = Run("Dim a(2) As Double\n"
                                               "Print zub_SplineAddPoint(a, 0);\n"
                                               "Print zub_SplineAddPoint(a, 0);\n"
                                               "a(0) = 1: a(1) = 1: a(2) = 5: Print zub_SplineAddPoint(a, 1);\n"
                                               "a(0) = 2: a(2) = 0: Print zub_SplineAddPoint(a, 0);\n"
                                               "a(0) = 3: a(1) = 0: Print zub_SplineAddPoint(a, 0)\n"
                                               "Print \"R=\"; zub_SplineCreate(4, 2, 1)\n");
    ASSERT_FALSE(added.empty());
    const int32_t cubic = std::stoi(added.back().substr(2));
    EXPECT_GT(cubic, 0);
    int32_t kind = -1;
    const std::vector<P3> ctrl = CurvePoints(cubic, &kind);
    EXPECT_EQ(kind, CURVE_SPLINE);
    // Five additions leave four control points, as the repeated origin is dropped. The second
    // point was given at z = 5 with a last argument of 1 and is expected on the workplane at z =
    // 0.
    const std::vector<P3> wantCtrl = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    ASSERT_EQ(ctrl.size(), 4u);
    for (size_t k = 0; k < 4; ++k) EXPECT_LT(Dist(ctrl[k], wantCtrl[k]), 1e-12) << k;
    // Five locations make a B-spline through them (the answer is 1); three make nothing.
    const int32_t curves = Count(DBT_CURVE);
    // The locations follow y = x squared from (0, 0) to (4, 16), which gives the two end points
    // checked below.
    EXPECT_EQ(Build("For i = 0 To 4: a(0) = i: a(1) = i * i: r = zub_SplineAddPoint(a, 0): Next i\n"
                    "r = zub_SplineCreate(0, 1, 0)"),
              1);
    // The answer 1 is no curve ID here, so the ID has to come from the header.
    const int32_t bs = Db_Header()->nextFreeId[DBT_CURVE] - 1;
    EXPECT_EQ(Count(DBT_CURVE), curves + 1);
    EXPECT_LT(Dist(At(bs, 0), P3{0, 0, 0}), 1e-9);
    EXPECT_LT(Dist(At(bs, 1), P3{4, 16, 0}), 1e-9);
    const int32_t points = Count(DBT_POINT);
    EXPECT_EQ(Build("For i = 1 To 3: a(0) = i: r = zub_SplineAddPoint(a, 0): Next i: r = zub_SplineCreate(0, 1, 0)"),
              0);
    // A list left open by one script does not reach the next.
    Build("For i = 1 To 3: a(0) = i: r = zub_SplineAddPoint(a, 0): Next i");
    EXPECT_EQ(Build("a(0) = 7: r = zub_SplineAddPoint(a, 0): r = zub_SplineCreate(0, 1, 0)"), 0);
    // Covers both scripts above, the one whose three locations were too few and the one that never
    // finished its list: neither has stored a point since the B-spline was made.
    EXPECT_EQ(Count(DBT_POINT), points);
    EXPECT_EQ(Count(DBT_CURVE), curves + 1);

    // Parabola y^2 = 4x (vertex at the origin, focus (1, 0)) up to (4, 4): exact as a cubic.
    const int32_t para = Build("b(0) = 1: c(0) = 4: c(1) = 4: r = zub_SplineParabola(0, 1, a, b, c)");
    ASSERT_GT(para, 0);
    for (double t : {0.0, 0.3, 0.7, 1.0}) {
        // With the focus 1 from the vertex the relation is y * y = 4 * x, so the end point (4, 4)
        // gives 16 on both sides.
        const P3 p = At(para, t);
        EXPECT_NEAR(p[1] * p[1], 4 * p[0], 1e-9) << t;
    }
    EXPECT_LT(Dist(At(para, 1), P3{4, 4, 0}), 1e-9);
    // Ellipse x^2/9 + y^2/4 = 1: four quadrants meeting at the axis ends, close to the ellipse.
    const int32_t ell = Build("t(3) = 1: r = zub_SplineEllipse(0, 1, a, t, 3, 2)");
    ASSERT_GT(ell, 0);
    const std::vector<P3> axisEnds = {{3, 0, 0}, {0, 2, 0}, {-3, 0, 0}, {0, -2, 0}};
    // The answer is the ID of the first quadrant and the other three follow it directly. The
    // modulo makes the fourth quadrant end where the first began, at (3, 0).
    for (int q = 0; q < 4; ++q) {
        EXPECT_LT(Dist(At(ell + q, 0), axisEnds[q]), 1e-9) << q;
        EXPECT_LT(Dist(At(ell + q, 1), axisEnds[(q + 1) % 4]), 1e-9) << q;
        const P3 m = At(ell + q, 0.5);
        // The middle of a quadrant gets a tolerance of 1e-3 where the ends get 1e-9, because a
        // polynomial cubic can follow a parabola exactly but an ellipse only closely.
        EXPECT_NEAR(m[0] * m[0] / 9 + m[1] * m[1] / 4, 1.0, 1e-3) << q;
    }
    // Hyperbola x^2 - y^2 = 1 about (-1, 0) (a = 1, asymptotes at 45 degrees): both ends on it.
    const int32_t hyp = Build("t(3) = 1: c(0) = 1: c(1) = 2: r = zub_SplineHyperbola(0, 1, a, t, c, 1, 45)");
    ASSERT_GT(hyp, 0);
    for (double t : {0.0, 1.0}) {
        const P3 p = At(hyp, t);
        EXPECT_NEAR((p[0] + 1) * (p[0] + 1) - p[1] * p[1], 1.0, 1e-9) << t;
    }
    // The given end (1, 2) is not on the hyperbola, since 2 * 2 - 2 * 2 is 0 and not 1. Its height
    // of 2 is kept, and x follows from the curve as the square root of 5 less 1, about 1.236.
    EXPECT_NEAR(At(hyp, 1)[1], 2.0, 1e-9);
    // The cubic (1, 0, 0)t^3 + (0, 1, 0)t^2 + (0, 0, 1)t + (1, 1, 1).
    const int32_t eq =
        Build("a(0) = 1: b(1) = 1: c(2) = 1: t(0) = 1: t(1) = 1: t(2) = 1\n"
              "Dim k(2) As Double: k(0) = 1: k(1) = 1: k(2) = 1: r = zub_SplineEquation(0, 1, a, b, c, k)");
    ASSERT_GT(eq, 0);
    // The arrays a, b, c and k supply the cubic, square, linear and constant terms. At t = 0.5 the
    // point is (1.125, 1.25, 1.5).
    for (double t : {0.0, 0.25, 0.5, 1.0}) EXPECT_LT(Dist(At(eq, t), P3{1 + t * t * t, 1 + t * t, 1 + t}), 1e-12) << t;
    // A cubic from (0, 0) leaving along +y to (4, 0) arriving from +y.
    const int32_t tan = Build("Dim s(5) As Double, e(6) As Double: s(4) = 1: e(0) = 4: e(4) = 1: e(6) = 2\n"
                              "r = zub_SplineTangents(0, 1, s, e)");
    const std::vector<P3> tctrl = CurvePoints(tan);
    ASSERT_EQ(tctrl.size(), 4u);
    // Both inner control points are expected 2 away from their ends along +y, the amount passed in
    // e(6).
    EXPECT_LT(Dist(tctrl[1], P3{0, 2, 0}), 1e-12);
    EXPECT_LT(Dist(tctrl[2], P3{4, 2, 0}), 1e-12);
    // Blend, offset and mid-curve of two lines.
    Build("b(0) = 4: r = zub_LineEndpoints(0, 1, a, b)");
    const std::string l1 = std::to_string(Db_Header()->nextFreeId[DBT_CURVE] - 1);
    Build("a(1) = 2: b(0) = 4: b(1) = 2: r = zub_LineEndpoints(0, 1, a, b)");
    const std::string l2 = std::to_string(Db_Header()->nextFreeId[DBT_CURVE] - 1);
    const int32_t blend = Build("r = zub_SplineBlend(0, 1, " + l1 + ", 1, " + l2 + ", 1, 1)");
    ASSERT_GT(blend, 0);
    EXPECT_LT(Dist(At(blend, 0), P3{4, 0, 0}), 1e-9);
    EXPECT_LT(Dist(At(blend, 1), P3{4, 2, 0}), 1e-9);
    const std::vector<P3> bctrl = CurvePoints(blend);
    // The control point after the start lies at (5, 0), one unit beyond the first line's end and
    // in line with it, so the blend leaves that line without a corner.
    EXPECT_LT(Dist(bctrl[1], P3{5, 0, 0}), 1e-9);
    // The side location is the first point plus (1, 1, 1): the offset leans towards +y and +z.
    const double s = 3 * std::sqrt(0.5);
    // The line runs along x, so just the y and z parts of the side direction count. Scaling (0, 1,
    // 1) to the distance 3 gives about 2.121 in each.
    ExpectCurve("r = zub_SplineOffset(0, 1, " + l1 + ", 3, 1)", CURVE_LINE, {{0, s, s}, {4, s, s}});
    ExpectCurve("r = zub_SplineMidspline(5, 6, " + l1 + ", " + l2 + ")", CURVE_LINE, {{0, 1, 0}, {4, 1, 0}});
    // A circle of radius 1 about (1, 1) with the side location outside it: radius 1.5, all five points.
    const int32_t circle = Build("a(0) = 1: a(1) = 1: r = zub_CircleCenter(0, 1, 1, a)");
    ASSERT_GT(circle, 0);
    ExpectCurve("r = zub_SplineOffset(0, 1, " + std::to_string(circle) + ", 0.5, 1)", CURVE_CIRCLE,
                {{1, 1, 0}, {2.5, 1, 0}, {1, 2.5, 0}, {-0.5, 1, 0}, {1, -0.5, 0}});
    CurveRecord off;
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, Db_Header()->nextFreeId[DBT_CURVE] - 1, &off));
    // The circumference is computed from the stored record and should be that of radius 1 + 0.5,
    // about 9.425.
    EXPECT_NEAR(Curve_Length(&off, nullptr, false), 2 * M_PI * 1.5, 1e-9);
}

TEST_F(GeomScripts, RefusedSplinesStoreNothing)
{
    // The model holds no curves in this test, so the IDs 98 and 99 name nothing. In the first row
    // the first addition is accepted, and r holds the answer of the second.
    const struct {
        std::string body;
        const char* message;
    } cases[] = {
        {"r = zub_SplineAddPoint(a, 0): r = zub_SplineAddPoint(a, 0)", "adjacent coincident points"},
        {"r = zub_SplineParabola(0, 1, a, a, b)", "Vector is Normal to Workplane"},
        {"t(3) = 1: r = zub_SplineEllipse(0, 1, a, t, 0, 2)", "is not within Allowable Range"},
        {"t(3) = 1: r = zub_SplineEllipse(0, 1, a, t, 2, 1e31)", "is not within Allowable Range"},
        {"t(5) = 1: r = zub_SplineEllipse(0, 1, a, t, 2, 1)", "Vector is Normal to Workplane"},
        {"t(3) = 1: c(1) = 1: r = zub_SplineHyperbola(0, 1, a, t, c, 1, 90)", "Invalid Angle"},
        {"t(3) = 1: c(1) = 1: r = zub_SplineHyperbola(0, 1, a, t, c, 0, 30)", "is not within Allowable Range"},
        {"r = zub_SplineBlend(0, 1, 99, 1, 98, 0, 1)", nullptr},
        {"r = zub_SplineOffset(0, 1, 99, 1, 1)", nullptr},
        {"r = zub_SplineMidspline(0, 1, 99, 98)", nullptr},
    };
    for (const auto& c : cases) ExpectRefused(c.body, c.message);
}

// A square plate with a round hole, a three-corner surface, extrusions and the ID search.
TEST_F(GeomScripts, SurfacesFromScriptLists)
{
    // Run while the model has no points. The same call answers 1 once the plate has been built.
    EXPECT_EQ(Build("r = zub_SuppNextEntity(0, 3, 1, 0)"), ID_NONE_UP);
    // The arrays a and b take turns as the new corner, so each side starts where the one before it
    // ended and the four close into a loop. The circle joins the same list last.
    const int32_t boundary =
        Build("a(0) = 0: a(1) = 0: b(0) = 10: b(1) = 0: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)\n"
              "a(0) = 10: a(1) = 10: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)\n"
              "b(0) = 0: b(1) = 10: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)\n"
              "a(0) = 0: a(1) = 0: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)\n"
              "c(0) = 5: c(1) = 5: r = zub_CircleCenter(0, 1, 2, c): r = zub_ListAdd(1, r)\n"
              "r = zub_SurfBoundary(1)");
    ASSERT_GT(boundary, 0) << LastLine();
    BoundaryRecord rec;
    ASSERT_TRUE(Get(DBT_BOUNDARY, SET_MAIN, boundary, &rec));
    int32_t holes = 0, curves = 0;
    // The curve slots are filled from the front; a zero ends the list, unless the array is full.
    for (int32_t k = 0; k < BOUNDARY_MAX_CURVES && rec.curve[k] != 0; ++k) {
        ++curves;
        // This bit marks a curve that belongs to a hole, and of the five curves the circle alone
        // is expected to carry it.
        if (rec.curveFlags[k] & 0x80) ++holes;
    }
    EXPECT_EQ(curves, 5);
    EXPECT_EQ(holes, 1);
    EXPECT_EQ(Build("r = zub_SuppNextEntity(0, 3, 1, 0)"), 1);
    // Merging leaves gaps among the point IDs, so the expected answer is found by probing upwards
    // from 1 instead of being worked out from the record count.
    int32_t lowestFree = 1;  // the boundary merged the lines' coincident end points away
    while (Db_RecordExists(DBT_POINT, SET_MAIN, lowestFree)) ++lowestFree;
    EXPECT_EQ(Build("r = zub_SuppNextEntity(1, 3, 3, 1)"), lowestFree);
    // Three corners when the first argument is 0.
    const int32_t surfaces = Count(DBT_SURFACE);
    const int32_t corner = Build("Dim d(2) As Double: b(0) = 1: c(1) = 1: r = zub_SurfCorners(0, a, b, c, d)");
    EXPECT_GT(corner, 0) << LastLine();
    EXPECT_EQ(Count(DBT_SURFACE), surfaces + 1);
    // One surface per curve of the list, the answer the first one's ID.
    const int32_t first = Db_Header()->nextFreeId[DBT_SURFACE];
    EXPECT_EQ(Build("Dim v(6) As Double: b(0) = 1: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(2, r)\n"
                    "a(1) = 1: b(1) = 1: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(2, r)\n"
                    "v(5) = 1: v(6) = 3: r = zub_SurfExtrude(2, v)"),
              first);
    // One corner surface and two extruded ones have been added since the count was taken.
    EXPECT_EQ(Count(DBT_SURFACE), surfaces + 3);
    // The two extruded surfaces took the IDs first and first + 1, so the revolved one is expected
    // right after them.
    EXPECT_EQ(Build("Dim v(5) As Double: b(0) = 5: b(1) = 5: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(3, r)\n"
                    "v(4) = 1: r = zub_SurfRevolve(3, v, 90)"),
              first + 2);
    // Not a solid face: no area, and nothing to offset.
    const std::vector<std::string> area = Run("Print \"A=\"; zub_SurfArea(" + std::to_string(boundary) + ")\n");
    EXPECT_EQ(area.back(), "A=-1");
}

// Lengths of any curve; the solid functions need an engine and answer 0 on missing records.
TEST_F(GeomScripts, CurveLengthsAndMissingSolids)
{
    // The line spans 3 by 4, giving length 5. The circle's length of 4 pi is scaled by a million
    // and rounded to the whole number 12566371, so the text comparison does not depend on how
    // decimals are printed.
    const std::vector<std::string> lines =
        Run("Dim a(2) As Double, b(2) As Double, v(5) As Double, r As Long\n"
            "a(0) = 1: a(1) = 1: b(0) = 4: b(1) = 5: r = zub_LineEndpoints(0, 1, a, b)\n"
            "Print \"L=\"; zub_CurveLength(r)\n"
            "r = zub_CircleCenter(0, 1, 2, a): Print \"C=\"; Int(zub_CurveLength(r) * 1000000 + 0.5)\n"
            "Print \"M=\"; zub_CurveLength(99)\n"
            "Print \"S=\"; zub_CurveFSSlice(1, 2, 3, 4, 5); zub_CurveFSIntersect(0, 0, 7, 8, 1); "
            "zub_CurveFSProject(0, 0, 1, 7, 0); zub_CurveFSProjectVector(0, 0, 1, 7, v, 0)\n");
    // The creation messages of the line and the circle come out among the printed lines and are
    // left out before comparing.
    std::vector<std::string> printed;
    for (const std::string& l : lines)
        if (l.find("Created.") == std::string::npos) printed.push_back(l);
    // A missing curve has length -1. The four solid functions are printed without separators, so
    // their zeros appear as one word.
    const std::vector<std::string> expected = {"L=5", "C=" + std::to_string((long)std::floor(4 * M_PI * 1e6 + 0.5)),
                                               "M=-1", "S=0000"};
    EXPECT_EQ(printed, expected);
}

// A curve that cannot be stored takes its new points with it.
TEST_F(GeomScripts, AFailedCurveStoreLeavesNoPoints)
{
    const int32_t points = Count(DBT_POINT);
    // With no valid next ID for curves, the store fails after the construction has prepared its
    // points. The model is discarded at the end of the test, so the value is not put back.
    Db_Header()->nextFreeId[DBT_CURVE] = 0;
    EXPECT_EQ(Build("b(0) = 1: r = zub_LineEndpoints(0, 1, a, b)"), 0);
    EXPECT_EQ(Build("b(0) = 1: c(1) = 1: r = zub_ArcPoints(0, 1, b, c, a)"), 0);
    EXPECT_EQ(Build("b(0) = 1: r = zub_CircleRadius(0, 1, a, b)"), 0);
    // The line, the arc and the circle would have left 2, 4 and 5 points behind, so an unchanged
    // count shows that all of them were taken back.
    EXPECT_EQ(Count(DBT_POINT), points);
    EXPECT_EQ(Count(DBT_CURVE), 0);
}

}  // namespace
