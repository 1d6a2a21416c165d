// Moving curve ends and splitting curves of every kind, and the Trim, Extend, Break and Join
// edits built on it: the pieces lie on the original curve and end where asked, the counters
// agree with Update Database, no point is left without a curve, and refusals change nothing.
#include <cmath>
#include <string>
#include <vector>

#include "core/records/curve_mesh_segments_record.h"
#include "core/records/point_record.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_length.h"
#include "views/workplane.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// The tests store small curves, run an edit on them and evaluate the stored result at parameters
// from 0 to 1. Shapes and end positions are taken before an edit, since it rewrites the curve
// under its own ID, and a second piece is found through the next free curve ID read beforehand.
// Edits that must change nothing are checked by comparing Counters snapshots. The return value
// alone does not tell whether a curve changed: several edits return true and only report in the
// last message line that nothing was done. Many tests finish by recounting the counters and
// looking for points that no curve uses.
class ModifyEndsTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        Curve_ModifyReset();
    }

public:
    static int32_t NextCurve() { return Db_Header()->nextFreeId[DBT_CURVE]; }
    static Vec3 At(int32_t id, double t)
    {
        CurveRecord c;
        static BsplineRecord b;
        Read(id, &c, &b);
        double p[3] = {0, 0, 0};
        EXPECT_TRUE(Curve_EvalPoint(&c, &b, t, p));
        return {p[0], p[1], p[2]};
    }
    // Every point is used by a curve.
    static void ExpectNoLoosePoints()
    {
        // The first seek accepts ID 1 itself and later ones step past the current ID. A result
        // above ID_MAX means there are no more points.
        for (int32_t id = Db_NextId(0, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, DBT_POINT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            PointRecord p;
            ASSERT_TRUE(Db_Read(id, &p));
            EXPECT_GT(p.refCount[1], 0) << "point " << id << " has no curve";
        }
    }
    // The curve's samples all lie on the reference curve (sampled densely).
    static void ExpectOn(int32_t piece, const std::vector<Vec3>& reference, const char* what)
    {
        // Eleven samples from 0 to 1 include both ends, so a piece that overshoots the end of an
        // open reference curve is caught as well.
        for (int i = 0; i <= 10; i++) {
            const Vec3 p = At(piece, i / 10.0);
            double best = 1e30;
            for (const Vec3& q : reference) best = std::min(best, Dist(p.data(), q.data()));
            // The reference is a set of points, not a continuous curve, so the limit has to cover
            // the gaps between them. On a line of length 4, 2001 samples are 0.002 apart and a
            // point on the line is at most 0.001 from one.
            EXPECT_LT(best, 2e-3) << what << " sample " << i;
        }
    }
    // Call this before the edit, because afterwards the ID may hold only a piece of the original
    // shape.
    static std::vector<Vec3> Samples(int32_t id)
    {
        std::vector<Vec3> out;
        for (int i = 0; i <= 2000; i++) out.push_back(At(id, i / 2000.0));
        return out;
    }
    static void ExpectNear(const Vec3& a, const Vec3& b, const char* what, double tol = 1e-9)
    {
        EXPECT_LT(Dist(a.data(), b.data()), tol) << what << ": (" << a[0] << ", " << a[1] << ", " << a[2] << ")";
    }
};

// Arcs and circles take their centre as the first point and then points on the curve, so the arc
// runs from (2, 0, 0) over the top to (-2, 0, 0). A kind without its own case gets a cubic
// B-spline of five control points.
int32_t MakeKind(int32_t kind)
{
    switch (kind) {
    case CURVE_LINE: return GeometryTest::Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}});
    case CURVE_ARC: return GeometryTest::Curve(CURVE_ARC, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}});
    case CURVE_CIRCLE:
        return GeometryTest::Curve(CURVE_CIRCLE, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}});
    case CURVE_SPLINE: return GeometryTest::Curve(CURVE_SPLINE, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
    default: return GeometryTest::BSpline({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 2, 0}, {4, 0, 0}}, 4);
    }
}

TEST_F(ModifyEndsTest, EveryKindKeepsItsShapeWhenEndsMoveOrItSplits)
{
    struct Mode {
        const char* name;
        // These flags say which ends move. With both set the curve splits: the stretch between 0.3
        // and 0.7 is dropped, leaving a piece from 0 to 0.3 and another from 0.7 to 1.
        bool end, start;
    } modes[] = {{"end", true, false}, {"start", false, true}, {"split", true, true}};
    for (int32_t kind : {CURVE_LINE, CURVE_ARC, CURVE_CIRCLE, CURVE_SPLINE, CURVE_BSPLINE})
        for (const Mode& m : modes) {
            SCOPED_TRACE(std::string("kind ") + std::to_string(kind) + " " + m.name);
            const int32_t id = MakeKind(kind);
            const std::vector<Vec3> shape = Samples(id);
            // The new end at 0.3 and the new start at 0.7 of the curve.
            const Vec3 e = At(id, 0.3), s = At(id, 0.7);
            const Vec3 first = At(id, 0.0), last = At(id, 1.0);
            CurveRecord c;
            static BsplineRecord b;
            Read(id, &c, &b);
            const int32_t next = NextCurve();
            ASSERT_TRUE(Curve_ModifyEnds(id, &c, &b, m.end, m.start, e.data(), s.data()));
            ExpectOn(id, shape, "curve");
            if (m.end && m.start) {
                // ASSERT stops the test here, because the checks below read the curve stored under
                // next.
                ASSERT_EQ(NextCurve(), next + 1);
                ExpectOn(next, shape, "new piece");
                // A cubic spline's own ID keeps the last piece; every other kind keeps the first.
                const int32_t head = kind == CURVE_SPLINE ? next : id, tail = kind == CURVE_SPLINE ? id : next;
                ExpectNear(At(head, 0), first, "head start", 1e-6);
                ExpectNear(At(head, 1), e, "head end", 1e-6);
                ExpectNear(At(tail, 0), s, "tail start", 1e-6);
                ExpectNear(At(tail, 1), last, "tail end", 1e-6);
            } else {
                // Moving a single end must reuse the curve's own ID and add no curve.
                EXPECT_EQ(NextCurve(), next);
                ExpectNear(At(id, 0), m.start ? s : first, "start", 1e-6);
                ExpectNear(At(id, 1), m.end ? e : last, "end", 1e-6);
            }
            ExpectCountersRecount();
            ExpectNoLoosePoints();
        }
}

TEST_F(ModifyEndsTest, CurvesThatCannotChangeLeaveTheModelAsItWas)
{
    const int32_t line = MakeKind(CURVE_LINE);
    const double p[3] = {1, 0, 0};
    struct Case {
        const char* what;
        // Spoils only the copy in memory. The stored line stays intact, so any difference in the
        // counters comes from the refused call itself.
        void (*spoil)(CurveRecord*, BsplineRecord*);
    } cases[] = {
        {"unknown kind", [](CurveRecord* c, BsplineRecord*) { c->kind = 9; }},
        {"solid edge", [](CurveRecord* c, BsplineRecord*) { c->kind = CURVE_SOLID_EDGE; }},
        {"missing point", [](CurveRecord* c, BsplineRecord*) { c->point[1] = 4242; }},
    };
    for (const Case& k : cases) {
        CurveRecord c;
        static BsplineRecord b;
        Read(line, &c, &b);
        k.spoil(&c, &b);
        const auto before = Counters();
        EXPECT_FALSE(Curve_ModifyEnds(line, &c, &b, true, false, p, p)) << k.what;
        EXPECT_EQ(Counters(), before) << k.what;
    }
}

TEST_F(ModifyEndsTest, BsplineSplitPastItsCapacityIsRefusedWithoutChange)
{
    std::vector<Vec3> ctrl;
    // Filling the record to BSPLINE_MAX_POINTS leaves no room for further control points. The x
    // values rise by 1 per point, which puts the break location well inside the curve.
    for (int i = 0; i < BSPLINE_MAX_POINTS; i++) ctrl.push_back({double(i), std::sin(i * 0.3), 0});
    const int32_t id = BSpline(ctrl, 4);
    const auto before = Counters();
    const double at[3] = {54.3, 0, 0};
    // This refusal returns false, unlike the one for rational B-splines, which returns true and
    // only reports.
    EXPECT_FALSE(Curve_ApplyBreak(&id, 1, at));
    EXPECT_EQ(Counters(), before);
    EXPECT_NE(LastLine().find("not changed"), std::string::npos) << LastLine();
}

TEST_F(ModifyEndsTest, TrimRemovesThePickedPieceBetweenCuts)
{
    const int32_t line = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    const int32_t cutA = Curve(CURVE_LINE, {{3, -1, 0}, {3, 1, 0}});
    const int32_t cutB = Curve(CURVE_LINE, {{7, -1, 0}, {7, 1, 0}});
    // The upper cut is listed first on purpose of the check: the pieces must come out the same
    // whatever order the cuts are given in.
    const int32_t cuts[2] = {cutB, cutA};
    int32_t next = NextCurve();
    // The pick is slightly off the line, at x = 5 between the cuts at 3 and 7. That middle stretch
    // goes, leaving 0 to 3 and 7 to 10.
    const double pick[3] = {5, 0.2, 0};
    ASSERT_TRUE(Curve_ApplyTrim(line, cuts, 2, pick, true));
    ASSERT_EQ(NextCurve(), next + 1);
    ExpectNear(At(line, 1), {3, 0, 0}, "own id ends at the lower cut");
    ExpectNear(At(next, 0), {7, 0, 0}, "new piece starts at the upper cut");
    ExpectNear(At(next, 1), {10, 0, 0}, "new piece keeps the old end");

    // One cut beyond the pick: only the far end goes.
    const int32_t other = Curve(CURVE_LINE, {{0, 5, 0}, {10, 5, 0}});
    const int32_t cutC = Curve(CURVE_LINE, {{6, 4, 0}, {6, 6, 0}});
    next = NextCurve();
    // At x = 8 the pick is past the only cut at 6, so the stretch from 6 to 10 goes. One piece
    // remains, under the old ID and with no new curve.
    const double far[3] = {8, 5, 0};
    ASSERT_TRUE(Curve_ApplyTrim(other, &cutC, 1, far, true));
    EXPECT_EQ(NextCurve(), next);
    ExpectNear(At(other, 0), {0, 5, 0}, "start kept");
    ExpectNear(At(other, 1), {6, 5, 0}, "end at the cut");
    ExpectCountersRecount();
    ExpectNoLoosePoints();
}

TEST_F(ModifyEndsTest, TrimIgnoresCutsAtTheEndsAndHonoursExtendedTrim)
{
    const int32_t line = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    // It crosses the line exactly at its start, so it separates nothing from the rest. The command
    // still returns true, and the message and equal counters show that nothing was trimmed.
    const int32_t atStart = Curve(CURVE_LINE, {{0, -1, 0}, {0, 1, 0}});
    const double pick[3] = {2, 0, 0};
    auto before = Counters();
    ASSERT_TRUE(Curve_ApplyTrim(line, &atStart, 1, pick, true));
    EXPECT_NE(LastLine().find("not trimmed"), std::string::npos);
    EXPECT_EQ(Counters(), before);

    // A cutting line that ends short of the trimmed line: only Extended Trim uses its extension.
    const int32_t shortCut = Curve(CURVE_LINE, {{5, 1, 0}, {5, 3, 0}});
    before = Counters();
    ASSERT_TRUE(Curve_ApplyTrim(line, &shortCut, 1, pick, false));
    EXPECT_NE(LastLine().find("not trimmed"), std::string::npos);
    EXPECT_EQ(Counters(), before);
    ASSERT_TRUE(Curve_ApplyTrim(line, &shortCut, 1, pick, true));
    ExpectNear(At(line, 0), {5, 0, 0}, "start moved to the extended cut");
    ExpectCountersRecount();
}

TEST_F(ModifyEndsTest, ExtendMovesTheNearerEndButNotABsplinesBeyondItsEnd)
{
    const int32_t arc = Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});  // upper half
    const double beyond[3] = {-1, -1, 0};  // 225 degrees: the end moves along the circle
    ASSERT_TRUE(Curve_ApplyExtend(&arc, 1, beyond));
    // The location is 45 degrees past the arc's end at 180 but 135 degrees from its start at 0, so
    // the end moves, to (-0.707, -0.707, 0).
    const double h = std::sqrt(0.5);
    ExpectNear(At(arc, 1), {-h, -h, 0}, "arc end");
    ExpectNear(At(arc, 0), {1, 0, 0}, "arc start");
    // An arc from 0 to 225 degrees has its middle at 112.5. Reaching the same end the other way
    // round would put the middle below the X axis, which the two end checks could not tell.
    ExpectNear(At(arc, 0.5), {std::cos(112.5 * M_PI / 180), std::sin(112.5 * M_PI / 180), 0}, "turns the same way");

    const int32_t bs = BSpline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, 4);
    const auto before = Counters();
    const double out[3] = {5, 0, 0};
    ASSERT_TRUE(Curve_ApplyExtend(&bs, 1, out));
    EXPECT_NE(LastLine().find("can not be extended"), std::string::npos);
    EXPECT_EQ(Counters(), before);
    // A location on the curve is accepted where one beyond its end was not, and at 0.8 it is the
    // end that moves back to it.
    const Vec3 inner = At(bs, 0.8);
    ASSERT_TRUE(Curve_ApplyExtend(&bs, 1, inner.data()));
    ExpectNear(At(bs, 1), inner, "shrunk B-spline end", 1e-6);
    ExpectCountersRecount();
    ExpectNoLoosePoints();
}

TEST_F(ModifyEndsTest, BreakSharesTheDivisionsAndMakesACircleTwoArcs)
{
    struct Case {
        double x;
        int32_t first, second;
    } cases[] = {{5.0, 5, 5}, {1.2, 1, 9}, {0.3, 1, 9}};
    for (const Case& k : cases) {
        const int32_t line = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
        CurveRecord c;
        static BsplineRecord b;
        Read(line, &c, &b);
        c.meshDivisions = 10;
        c.meshBias = 1.0f;
        int32_t id = line;
        ASSERT_TRUE(Db_Write(id, &c));
        const int32_t next = NextCurve();
        // The location is 1 off the line, so the break falls at its nearest point, (x, 0, 0).
        const double at[3] = {k.x, 1, 0};
        ASSERT_TRUE(Curve_ApplyBreak(&line, 1, at));
        CurveRecord a, z;
        Read(line, &a, &b);
        Read(next, &z, &b);
        // The mask keeps only the count, so other bits held in meshDivisions do not affect the
        // comparison.
        EXPECT_EQ(a.meshDivisions & CURVE_MESH_COUNT_MASK, k.first) << k.x;
        EXPECT_EQ(z.meshDivisions & CURVE_MESH_COUNT_MASK, k.second) << k.x;
        EXPECT_EQ((a.meshDivisions + z.meshDivisions) & CURVE_MESH_COUNT_MASK, 10);
    }
    const int32_t circle = MakeKind(CURVE_CIRCLE);
    const int32_t next = NextCurve();
    // This lies outside the circle of radius 2. The nearest point is (-2, 0, 0), half way round
    // from the start at (2, 0, 0), so the two arcs are half circles.
    const double at[3] = {-3, 0, 0};
    ASSERT_TRUE(Curve_ApplyBreak(&circle, 1, at));
    CurveRecord a, z;
    static BsplineRecord b;
    Read(circle, &a, &b);
    Read(next, &z, &b);
    EXPECT_EQ(a.kind, CURVE_ARC);
    EXPECT_EQ(z.kind, CURVE_ARC);
    // The arcs together must make up the full circumference, 2 * pi * 2, so nothing is lost or
    // covered twice.
    EXPECT_NEAR(Curve_Length(&a, &b, false) + Curve_Length(&z, &b, false), 4 * M_PI, 1e-6);
    ExpectNear(At(circle, 1), {-2, 0, 0}, "first arc ends at the break");
    ExpectNear(At(next, 1), {2, 0, 0}, "second arc closes at the old start");
    ExpectCountersRecount();
    ExpectNoLoosePoints();
}

TEST_F(ModifyEndsTest, JoinMeetsAtTheIntersectionOnTheNearSide)
{
    const int32_t a = Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}});
    // The lines do not touch. Extended, they meet at (6, 0, 0), so the first grows from x = 4 to 6
    // and the second starts at y = 0 instead of 1.
    const int32_t b = Curve(CURVE_LINE, {{6, 1, 0}, {6, 5, 0}});
    const double near[3] = {1, 1, 0};
    ASSERT_TRUE(Curve_ApplyJoin(a, b, near, true, true));
    ExpectNear(At(a, 0), {0, 0, 0}, "curve 1 keeps its start");
    ExpectNear(At(a, 1), {6, 0, 0}, "curve 1 reaches the corner");
    ExpectNear(At(b, 0), {6, 0, 0}, "curve 2 starts at the corner");
    ExpectNear(At(b, 1), {6, 5, 0}, "curve 2 keeps its end");

    // Parallel to the first line, so even their extensions never meet. The join returns true,
    // reports it and must leave both curves alone.
    const int32_t c = Curve(CURVE_LINE, {{0, 9, 0}, {4, 9, 0}});
    const auto before = Counters();
    ASSERT_TRUE(Curve_ApplyJoin(a, c, near, true, true));
    EXPECT_NE(LastLine().find("No intersections were found"), std::string::npos);
    EXPECT_EQ(Counters(), before);
    ExpectCountersRecount();
    ExpectNoLoosePoints();
}

TEST_F(ModifyEndsTest, RationalBsplinesAreLeftAloneByEveryEdit)
{
    // The unequal weights 1, 2, 2, 1 are what make this curve rational.
    const int32_t nurb = BSpline({{0, -1, 0}, {1, 1, 0}, {2, 1, 0}, {3, -1, 0}}, 3, {1.0f, 2.0f, 2.0f, 1.0f});
    const int32_t cut = Curve(CURVE_LINE, {{1.5, -5, 0}, {1.5, 5, 0}});
    const double at[3] = {2.5, 0, 0};
    struct Case {
        const char* what;
        // One signature lets edits with different arguments run through the same loop. The IDs
        // arrive by value, so the lambdas that need an array pass the address of their own
        // parameter.
        bool (*edit)(int32_t nurb, int32_t cut, const double at[3]);
        const char* message;
    } cases[] = {
        {"trim", [](int32_t n, int32_t c, const double p[3]) { return Curve_ApplyTrim(n, &c, 1, p, true); },
         "can not be modified"},
        {"extend", [](int32_t n, int32_t, const double p[3]) { return Curve_ApplyExtend(&n, 1, p); },
         "Could not modify 1 Curves."},
        {"break", [](int32_t n, int32_t, const double p[3]) { return Curve_ApplyBreak(&n, 1, p); },
         "Could not modify 1 Curves."},
        {"join", [](int32_t n, int32_t c, const double p[3]) { return Curve_ApplyJoin(n, c, p, true, false); },
         "can not be modified"},
    };
    for (const Case& k : cases) {
        const auto before = Counters();
        // True does not mean that the curve was edited here, so the message and the unchanged
        // counters carry the real check.
        EXPECT_TRUE(k.edit(nurb, cut, at)) << k.what;
        EXPECT_NE(LastLine().find(k.message), std::string::npos) << k.what << ": " << LastLine();
        EXPECT_EQ(Counters(), before) << k.what;
    }
}

}  // namespace
