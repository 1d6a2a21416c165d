// Fillets and chamfers of lines applied without dialogs: the corner cut back to the tangent or
// chamfer points, a line trimmed away to nothing deleted, and the refusals (parallel or collinear
// lines, chamfer lengths past the line) leaving the model as it was.
#include <cmath>
#include <string>

#include "geometry/curve_commands.h"
#include "views/workplane.h"
#include "geometry/cmd/curve_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// Puts the shared fillet settings and workplane into a known state before each test, and offers
// helpers that read results back from the database. The workplane is changed through a pointer to
// the program's own state, so a new test that needs another plane must set it after this SetUp.
class FilletCmdTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        Curve_FilletReset();
        WorkplaneState* w = Pick_Workplane();
        for (int i = 0; i < 3; i++) {
            w->origin[i] = 0;
            // The comparisons give 1 or 0, so the loop writes the global XY plane: x (1, 0, 0), y
            // (0, 1, 0), normal (0, 0, 1), origin at zero.
            w->x_axis[i] = i == 0;
            w->y_axis[i] = i == 1;
            w->normal[i] = i == 2;
        }
    }

public:
    // The id the next new curve will get. Read it after the input lines exist and just before the
    // command, or it names the wrong curve.
    static int32_t NextCurve() { return Db_Header()->nextFreeId[DBT_CURVE]; }
    // Reads the record again on each call, so it shows the line as the command left it and not as
    // the test created it.
    static Vec3 At(int32_t id, double t)
    {
        CurveRecord c;
        static BsplineRecord b;
        Read(id, &c, &b);
        double p[3] = {0, 0, 0};
        EXPECT_TRUE(Curve_EvalPoint(&c, &b, t, p));
        return {p[0], p[1], p[2]};
    }
    static void Near(const Vec3& a, const Vec3& b, const char* what)
    {
        EXPECT_LT(Dist(a.data(), b.data()), 1e-12) << what << " (" << a[0] << ", " << a[1] << ", " << a[2] << ")";
    }
};

TEST_F(FilletCmdTest, RightAngleFilletCutsBothLinesBackToTheTangentPoints)
{
    const int32_t a = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    // The two lines run in opposite senses at the corner, so the end to be cut is t = 0 on the
    // first and t = 1 on the second. A trim that moved the start of both would fail.
    const int32_t b = Curve(CURVE_LINE, {{0, 10, 0}, {0, 0, 0}});  // runs into the corner
    const int32_t arc = NextCurve();
    const double at[3] = {1, 1, 4};  // off the plane: moved into it first
    ASSERT_TRUE(Curve_ApplyFillet(a, b, at, 2.0, true, true));
    CurveRecord c;
    static BsplineRecord bs;
    Read(arc, &c, &bs);
    double p[4][3];
    for (int i = 0; i < 4; i++) ASSERT_TRUE(Curve_ReadPoint(c.point[i], p[i]));
    // The arc's middle lies one radius from the centre (2, 2) towards the corner: 2 - 2 / sqrt(2)
    // = 2 - sqrt(2), about 0.586 in x and y.
    const double h = 2 - std::sqrt(2.0);
    Near({p[0][0], p[0][1], p[0][2]}, {2, 2, 0}, "centre");
    Near({p[1][0], p[1][1], p[1][2]}, {2, 0, 0}, "start on the first line");
    Near({p[2][0], p[2][1], p[2][2]}, {h, h, 0}, "midpoint on the bisector");
    Near({p[3][0], p[3][1], p[3][2]}, {0, 2, 0}, "end on the second line");
    // At a right angle the tangent points lie one radius from the corner, here 2 along each line.
    Near(At(a, 0), {2, 0, 0}, "first line starts at the tangent point");
    Near(At(a, 1), {10, 0, 0}, "first line keeps its far end");
    Near(At(b, 1), {0, 2, 0}, "second line ends at the tangent point");
    ExpectCountersRecount();

    // A line that the trim leaves without length goes.
    const int32_t shortLine = Curve(CURVE_LINE, {{20, 0, 0}, {22, 0, 0}});
    const int32_t side = Curve(CURVE_LINE, {{20, 0, 0}, {20, 9, 0}});
    const double in[3] = {21, 1, 0};
    ASSERT_TRUE(Curve_ApplyFillet(shortLine, side, in, 2.0, true, true));
    // The command still reports success, so an id passed to a fillet may no longer exist
    // afterwards.
    EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, shortLine));
    ExpectCountersRecount();
}

TEST_F(FilletCmdTest, FilletRefusalsLeaveTheModelAsItWas)
{
    const int32_t a = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    const int32_t parallel = Curve(CURVE_LINE, {{0, 3, 0}, {10, 3, 0}});
    const int32_t collinear = Curve(CURVE_LINE, {{12, 0, 0}, {15, 0, 0}});
    const int32_t corner = Curve(CURVE_LINE, {{0, 0, 0}, {0, 10, 0}});
    const double at[3] = {1, 1, 0};
    struct Case {
        const char* what;
        int32_t other;
        double radius;
        const char* message;  // nullptr: no message
    } cases[] = {
        {"parallel lines", parallel, 1.0, "Make sure the curves that you select actually intersect"},
        {"collinear lines", collinear, 1.0, nullptr},
        {"radius 0", corner, 0.0, "is not within Allowable Range"},
    };
    for (const Case& k : cases) {
        // Both snapshots are taken inside the loop, so each case is compared with the state just
        // before it and not with the effects of an earlier one.
        const auto before = Counters();
        const int32_t lines = Msg_LineCount();
        EXPECT_FALSE(Curve_ApplyFillet(a, k.other, at, k.radius, true, true)) << k.what;
        // Only part of the text is matched. The expected messages differ between cases, so a line
        // left over from the parallel case cannot satisfy the radius case.
        if (k.message) EXPECT_NE(LastLine().find(k.message), std::string::npos) << k.what << ": " << LastLine();
        else EXPECT_EQ(Msg_LineCount(), lines) << k.what;
        EXPECT_EQ(Counters(), before) << k.what;
    }
}

TEST_F(FilletCmdTest, ChamferSetsBackAlongEachLineTowardsTheNearSide)
{
    // The setbacks count from the corner, not from a line's start, so turning the second line
    // round must give the same chamfer. Only the parameter of its cut end changes, from 0 to 1.
    for (bool reversed : {false, true}) {
        const int32_t a = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
        const int32_t b =
            reversed ? Curve(CURVE_LINE, {{0, 10, 0}, {0, 0, 0}}) : Curve(CURVE_LINE, {{0, 0, 0}, {0, 10, 0}});
        const int32_t line = NextCurve();
        const double near[3] = {3, 3, 0};
        // 2 belongs to the first line and 3 to the second, giving (2, 0, 0) and (0, 3, 0). Unequal
        // values show up a swap.
        ASSERT_TRUE(Curve_ApplyChamfer(a, b, near, 2.0, 3.0, true, true));
        Near(At(line, 0), {2, 0, 0}, "chamfer start");
        Near(At(line, 1), {0, 3, 0}, "chamfer end");
        Near(At(a, 0), {2, 0, 0}, "first line cut back");
        Near(At(b, reversed ? 1 : 0), {0, 3, 0}, "second line cut back");
        Near(At(b, reversed ? 0 : 1), {0, 10, 0}, "second line keeps its far end");
        ExpectCountersRecount();
    }
    const int32_t a = Curve(CURVE_LINE, {{0, 20, 0}, {4, 20, 0}});
    const int32_t b = Curve(CURVE_LINE, {{0, 20, 0}, {0, 30, 0}});
    const int32_t parallel = Curve(CURVE_LINE, {{0, 25, 0}, {4, 25, 0}});
    const double near[3] = {1, 21, 0};
    auto before = Counters();
    EXPECT_FALSE(Curve_ApplyChamfer(a, b, near, 5.0, 1.0, true, true));  // 5 is past the line's end
    EXPECT_NE(LastLine().find("is not within Allowable Range"), std::string::npos) << LastLine();
    EXPECT_EQ(Counters(), before);
    // Unlike the fillet, a chamfer of parallel lines returns true although nothing is made. The
    // message and the unchanged counters tell the outcome, so the return value alone does not
    // prove that a chamfer exists.
    EXPECT_TRUE(Curve_ApplyChamfer(a, parallel, near, 1.0, 1.0, true, true));
    EXPECT_NE(LastLine().find("No intersections were found."), std::string::npos) << LastLine();
    EXPECT_EQ(Counters(), before);
}

}  // namespace
