// B-spline library: knot vectors, evaluation defaults and end rules, the rational tangent, the
// fit, knot insertion, removal and the split, with the control points' counters checked against
// Update Database's recount after every edit. (Comparisons with an outside kernel live in
// tests/geometry_occt.)
#include <cmath>
#include <limits>
#include <memory>

#include "core/records/function_record.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// Adds a test curve shape and two ways of evaluating it. Eval looks up the control points in the
// model on each call and so shows a record as it stands after an edit, while Freeze copies record
// and positions beforehand to give the edit something to be compared with.
class SplineTest : public GeometryTest {
public:
    // Since x equals the index, no two points coincide, and the curve bends in both other
    // directions. The first point is (0, 0, 1).
    static std::vector<Vec3> Wave(int32_t n)
    {
        std::vector<Vec3> p;
        for (int32_t i = 0; i < n; i++) p.push_back({i * 1.0, std::sin(i * 0.7) * 3, std::cos(i * 0.3)});
        return p;
    }
    // Needs every control point of b to be in the model still; a record from before an edit may
    // name points that are gone, which is what Frozen is for.
    static void Eval(const BsplineRecord* b, double t, double out[3])
    {
        static double ctrl[BSPLINE_MAX_POINTS][3];
        ASSERT_TRUE(Spline_ReadControlPoints(b, ctrl));
        Spline_EvalPoint(b, ctrl, t, out);
    }
    // A curve with its positions, kept apart from the point records an edit may delete.
    struct Frozen {
        BsplineRecord b;
        double ctrl[BSPLINE_MAX_POINTS][3];
        void At(double t, double out[3]) const { Spline_EvalPoint(&b, ctrl, t, out); }
    };
    // Must be called before the edit, while the points can still be read. The caller owns the
    // result.
    static Frozen* Freeze(const BsplineRecord* b)
    {
        Frozen* f = new Frozen;
        f->b = *b;
        EXPECT_TRUE(Spline_ReadControlPoints(b, f->ctrl));
        return f;
    }
};

TEST_F(SplineTest, UniformKnots)
{
    BsplineRecord b{};
    b.order = 4;
    b.count = 4;
    Spline_UniformKnots(false, &b);
    for (int i = 0; i < 8; i++) EXPECT_EQ(b.knot[i], i < 4 ? 0.0 : 1.0) << i;
    b.count = 6;
    Spline_UniformKnots(false, &b);
    // Six points of order 4 take 6 + 4 = 10 knots: four equal ones at each end and two between.
    // The last value is the number of spans, 6 - 4 + 1 = 3, and the normalized form divides by it,
    // so knot 4 becomes 1/3.
    const double want[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    for (int i = 0; i < 10; i++) EXPECT_EQ(b.knot[i], want[i]) << i;
    Spline_UniformKnots(true, &b);
    EXPECT_DOUBLE_EQ(b.knot[4], 1.0 / 3);
    EXPECT_EQ(b.knot[9], 1.0);
}

TEST_F(SplineTest, EndsClampingAndZeroWeightSum)
{
    const int32_t id = BSpline(Wave(7), 4);
    CurveRecord c;
    BsplineRecord b;
    Read(id, &c, &b);
    double p[3], q[3];
    Eval(&b, 0.0, p);
    // The end points are compared exactly, without a tolerance: at the ends of the domain the
    // curve must return the control point itself. Parameters outside, such as 1.7 and -3, are
    // clamped to the nearer end.
    EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Wave(7)[0]);
    Eval(&b, 1.0, p);
    EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Wave(7)[6]);
    Eval(&b, 1.7, q);
    EXPECT_EQ(Dist(p, q), 0.0);
    Eval(&b, -3.0, q);
    EXPECT_EQ(Vec3({q[0], q[1], q[2]}), Wave(7)[0]);
    b.rational = 1;  // all weights 0: the weighted basis sum is 0
    Eval(&b, 0.5, p);
    EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Vec3({0, 0, 0}));
}

// Records from files with counts, orders or knots out of range evaluate to the defaults.
TEST_F(SplineTest, BadRecordsGiveDefaults)
{
    const int32_t id = BSpline(Wave(6), 3);
    CurveRecord c;
    BsplineRecord good;
    Read(id, &c, &good);
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // The good record has 6 points of order 3, so its knots are 0 0 0 0.25 0.5 0.75 1 1 1. Setting
    // knot 4 to -1 therefore puts it below knot 3, and order 7 exceeds the count by one.
    struct Case {
        const char* what;
        void (*spoil)(BsplineRecord*);
    } cases[] = {
        {"count above 110", [](BsplineRecord* b) { b->count = 111; }},
        {"count + order above 121",
         [](BsplineRecord* b) {
             // 110 points are allowed by themselves; it is the sum 110 + 12 = 122 that passes the
             // limit.
             b->count = 110;
             b->order = 12;
         }},
        {"order 0", [](BsplineRecord* b) { b->order = 0; }},
        {"negative order", [](BsplineRecord* b) { b->order = -3; }},
        {"count below order", [](BsplineRecord* b) { b->order = 7; }},
        {"negative count", [](BsplineRecord* b) { b->count = -5; }},
        {"decreasing knots", [](BsplineRecord* b) { b->knot[4] = -1; }},
        {"knot not finite", [](BsplineRecord* b) { b->knot[3] = std::numeric_limits<double>::quiet_NaN(); }},
    };
    (void)nan;
    for (const Case& k : cases) {
        // A new copy for each case keeps one spoiled field from carrying over into the next.
        BsplineRecord b = good;
        k.spoil(&b);
        double ctrl[BSPLINE_MAX_POINTS][3] = {};
        // Starting from 9 shows that the defaults are written, not just left in place: the origin
        // for the point and the X direction for the tangent.
        double p[3] = {9, 9, 9}, t[3] = {9, 9, 9};
        Spline_EvalPoint(&b, ctrl, 0.4, p);
        Spline_EvalTangent(&b, 0.4, ctrl, t);
        EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Vec3({0, 0, 0})) << k.what;
        EXPECT_EQ(Vec3({t[0], t[1], t[2]}), Vec3({1, 0, 0})) << k.what;
        EXPECT_TRUE(Curve_EvalPoint(&c, &b, 0.4, p)) << k.what;
        EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Vec3({0, 0, 0})) << k.what;
        const int32_t before = b.count;
        Spline_InsertKnot(&b, 0.5);
        EXPECT_EQ(b.count, before) << k.what;
    }
    // An unaccepted curve kind makes the evaluation fail, unlike a bad spline record, which still
    // counts as evaluated.
    c.kind = 6;
    double p[3];
    EXPECT_FALSE(Curve_EvalPoint(&c, &good, 0.5, p));
}

// The tangent of a rational curve is its derivative (quotient rule), not rounding noise.
TEST_F(SplineTest, RationalTangentIsTheDerivative)
{
    const int32_t id =
        BSpline({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}, {6, 1, 0}}, 3, {1.0f, 2.5f, 0.5f, 1.5f, 1.0f});
    CurveRecord c;
    BsplineRecord b;
    Read(id, &c, &b);
    double ctrl[BSPLINE_MAX_POINTS][3];
    ASSERT_TRUE(Spline_ReadControlPoints(&b, ctrl));
    // The interior knots are at 1/3 and 2/3. The samples keep well away from them, so both sides
    // of the central difference lie in the same span, where the curve is smooth.
    for (double t : {0.1, 0.37, 0.5, 0.81}) {
        double a[3], z[3], d[3];
        const double h = 1e-6;
        Spline_EvalPoint(&b, ctrl, t - h, a);
        Spline_EvalPoint(&b, ctrl, t + h, z);
        Spline_EvalTangent(&b, t, ctrl, d);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(d[i], (z[i] - a[i]) / (2 * h), 1e-5) << t;
    }
}

TEST_F(SplineTest, FitInterpolatesAndRefusesRepeatedPoints)
{
    const std::vector<Vec3> pts = {{0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {4, 3, 1}, {5, 1, 0}, {7, 0, 2}};
    const int32_t set = 77;
    // The fit takes its input from point list records numbered from 1 under one set number.
    for (size_t i = 0; i < pts.size(); i++) {
        PointListRecord r{};
        r.x = pts[i][0];
        r.y = pts[i][1];
        r.z = pts[i][2];
        ASSERT_TRUE(Put(DBT_POINT_LIST, set, static_cast<int32_t>(i + 1), &r));
    }
    BsplineRecord b{};
    b.order = 4;
    // With as many control points as data points the curve passes through all of them. The fit
    // overwrites the set with the control points, so they are read back below from the records
    // that held the input.
    ASSERT_TRUE(Spline_FitThroughPoints(6, 6, &b, set));
    EXPECT_FALSE(Spline_WorkArrays()->locked);
    double ctrl[6][3];
    for (int32_t i = 0; i < 6; i++) {
        PointListRecord r;
        ASSERT_TRUE(Get(DBT_POINT_LIST, set, i + 1, &r));
        ctrl[i][0] = r.x;
        ctrl[i][1] = r.y;
        ctrl[i][2] = r.z;
    }
    double params[6];
    // The curve meets each data point at its chord length parameter, so these are computed from
    // the original positions, not from the overwritten set.
    Spline_ChordLengthParams(6, reinterpret_cast<const double(*)[3]>(pts.data()), params);
    for (int32_t i = 0; i < 6; i++) {
        double p[3];
        Spline_EvalPoint(&b, ctrl, params[i], p);
        EXPECT_LT(Dist(p, pts[i].data()), 1e-9) << i;
    }
    PointListRecord r{};
    r.x = 1;
    r.y = 2;
    // Records 1 and 2 are both (1, 2, 0), which the fit refuses. The third record must then still
    // hold its input, x = 5.
    ASSERT_TRUE(Put(DBT_POINT_LIST, set + 1, 1, &r));
    ASSERT_TRUE(Put(DBT_POINT_LIST, set + 1, 2, &r));
    r.x = 5;
    ASSERT_TRUE(Put(DBT_POINT_LIST, set + 1, 3, &r));
    BsplineRecord s{};
    s.order = 2;
    EXPECT_FALSE(Spline_FitThroughPoints(3, 3, &s, set + 1));
    PointListRecord kept;
    ASSERT_TRUE(Get(DBT_POINT_LIST, set + 1, 3, &kept));
    EXPECT_EQ(kept.x, 5);
}

TEST_F(SplineTest, InsertKeepsShapeAndCounters)
{
    const int32_t id = BSpline(Wave(8), 4);
    CurveRecord c;
    BsplineRecord b, before;
    Read(id, &c, &b);
    before = b;
    // Frozen before the insertion because that releases two of the old control points.
    std::unique_ptr<Frozen> frozen(Freeze(&b));
    const int32_t points = PointCount();
    Spline_InsertKnot(&b, 0.3);
    WriteBack(id, &b);
    EXPECT_EQ(b.count, 9);
    EXPECT_EQ(PointCount(), points + 1);  // k - 1 = 3 stored, k - 2 = 2 released
    for (double t = 0; t <= 1.0; t += 0.05) {
        double p[3], q[3];
        frozen->At(t, p);
        Eval(&b, t, q);
        EXPECT_LT(Dist(p, q), 1e-12) << t;
    }
    // The knots were 0 0 0 0 0.2 0.4 and so on, so after the first insertion knot 5 is the new
    // 0.3, and inserting it again gives it multiplicity 2.
    Spline_InsertKnot(&b, b.knot[5]);  // an existing interior knot: its multiplicity goes up
    WriteBack(id, &b);
    EXPECT_EQ(Spline_KnotMultiplicity(&b, b.knot[5]), 2);
    ExpectCountersRecount();
    BsplineRecord same = b;
    Spline_InsertKnot(&b, 1.5);  // beyond the last knot
    EXPECT_EQ(std::memcmp(&same, &b, sizeof b), 0);
}

TEST_F(SplineTest, InsertRefusedWhenTheRecordIsFull)
{
    std::vector<Vec3> many;
    // 110 points is the most a record holds, while 110 + 3 stays under the limit for the sum, so
    // the count alone causes the refusal.
    for (int i = 0; i < 110; i++) many.push_back({i * 1.0, (i % 3) * 1.0, 0});
    const int32_t id = BSpline(many, 3);
    CurveRecord c;
    BsplineRecord b;
    Read(id, &c, &b);
    const BsplineRecord before = b;
    const int32_t points = PointCount();
    Spline_InsertKnot(&b, 0.5);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
    EXPECT_EQ(PointCount(), points);
    BsplineRecord second;
    // A split is refused on a full record too, and must leave it byte for byte as it was.
    EXPECT_FALSE(Spline_SplitAt(&b, &second, 0.5));
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
}

TEST_F(SplineTest, RemoveUndoesInsertAndKeepsCounters)
{
    const int32_t id = BSpline(Wave(7), 4);
    CurveRecord c;
    BsplineRecord b;
    Read(id, &c, &b);
    std::unique_ptr<Frozen> original(Freeze(&b));
    Spline_InsertKnot(&b, 0.6);
    WriteBack(id, &b);
    int32_t r = -1;
    // Finds the last index holding the inserted value. Exact comparison works because the knot is
    // stored as given: 0 0 0 0 0.25 0.5 0.6 puts it at 6.
    for (int32_t i = 0; i < b.count + b.order; i++)
        if (b.knot[i] == 0.6) r = i;
    ASSERT_GE(r, 0);
    ASSERT_TRUE(Spline_RemoveKnot(&b, r, 1, 1e-9));
    WriteBack(id, &b);
    EXPECT_EQ(b.count, 7);
    for (double t = 0; t <= 1.0; t += 0.05) {
        double p[3], q[3];
        original->At(t, p);
        Eval(&b, t, q);
        EXPECT_LT(Dist(p, q), 1e-9) << t;
    }
    ExpectCountersRecount();
    // A knot the shape needs stays, and nothing changes.
    const BsplineRecord kept = b;
    // Knot 4 is 0.25, one of the original knots. Taking it out would move the curve by more than
    // the tolerance, so the sweep over all knots below also keeps all 7 points.
    EXPECT_FALSE(Spline_RemoveKnot(&b, 4, 1, 1e-9));
    EXPECT_EQ(std::memcmp(&kept, &b, sizeof b), 0);
    Spline_RemoveKnots(&b, 1e-9);
    EXPECT_EQ(b.count, 7);
}

TEST_F(SplineTest, RemoveRefusesRationalCurves)
{
    const int32_t id = BSpline(Wave(6), 3, {1, 1, 1, 1, 1, 1});
    CurveRecord c;
    BsplineRecord b;
    Read(id, &c, &b);
    Spline_InsertKnot(&b, 0.4);
    const BsplineRecord before = b;
    // Knot 4 is the 0.4 just inserted, which the shape does not need, and the tolerance is wide.
    // Only the rational flag is left to cause the refusal, even with all weights equal.
    EXPECT_FALSE(Spline_RemoveKnot(&b, 4, 1, 1.0));
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
}

TEST_F(SplineTest, SplitPartsFollowTheCurveAndKeepCounters)
{
    const int32_t id = BSpline(Wave(9), 4);
    CurveRecord c;
    BsplineRecord a, whole;
    static BsplineRecord second;
    Read(id, &c, &a);
    // The split turns a into the first part, so the whole curve is kept aside first.
    whole = a;
    std::unique_ptr<Frozen> frozen(Freeze(&whole));
    ASSERT_TRUE(Spline_SplitAt(&a, &second, 0.4));
    EXPECT_EQ(a.knot[0], 0.0);
    EXPECT_EQ(a.knot[a.count + a.order - 1], 1.0);
    EXPECT_EQ(second.domainStart, 0.0);
    EXPECT_EQ(second.domainEnd, 1.0);
    // Each part is rescaled to run from 0 to 1. At s = 0.5 the first part must match the whole
    // curve at 0.2 and the second at 0.4 + 0.3 = 0.7.
    for (double s = 0; s <= 1.0; s += 0.1) {
        double p[3], q[3];
        frozen->At(0.4 * s, p);
        Eval(&a, s, q);
        EXPECT_LT(Dist(p, q), 1e-9) << s;
        frozen->At(0.4 + 0.6 * s, p);
        Eval(&second, s, q);
        EXPECT_LT(Dist(p, q), 1e-9) << s;
    }
    // The first part goes back under the curve's ID, the second under a new one.
    WriteBack(id, &a);
    CurveRecord c2 = c;
    int32_t id2 = Db_Header()->nextFreeId[DBT_CURVE];
    // The second part needs a curve record as well as a spline record, both under the new ID, so
    // that the recount finds its references to the control points.
    ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, id2, &c2));
    WriteBack(id2, &second);
    ExpectCountersRecount();
}

TEST_F(SplineTest, SplitAtTheEndsChangesNothing)
{
    const int32_t id = BSpline(Wave(6), 3);
    CurveRecord c;
    BsplineRecord a, second;
    Read(id, &c, &a);
    const BsplineRecord before = a;
    const int32_t points = PointCount();
    // At either end one part would have no length. The split is refused before any point is
    // stored, as the point count shows.
    for (double t : {0.0, 1.0}) {
        EXPECT_FALSE(Spline_SplitAt(&a, &second, t)) << t;
        EXPECT_EQ(std::memcmp(&before, &a, sizeof a), 0) << t;
    }
    EXPECT_EQ(PointCount(), points);
}

TEST_F(SplineTest, MatrixInversionTakesTheFirstAcceptablePivot)
{
    const double m[] = {1e-9, 1, 2, 1};  // the first row's pivot is below 1e-8: rows swap
    double inv[4], id[4];
    ASSERT_TRUE(Spline_InvertMatrix(m, inv, 2));
    Spline_MultiplyMatrices(m, inv, id, 2, 2, 2);
    EXPECT_NEAR(id[0], 1, 1e-12);
    EXPECT_NEAR(id[1], 0, 1e-12);
    EXPECT_NEAR(id[3], 1, 1e-12);
    // The second row is twice the first, so elimination leaves 4 - 2 * 2 = 0 and no pivot.
    const double singular[] = {1, 2, 2, 4};
    EXPECT_FALSE(Spline_InvertMatrix(singular, inv, 2));
    ASSERT_TRUE(Spline_InvertAugmented(m, inv, 2));
    double t[6];
    const double r[] = {1, 2, 3, 4, 5, 6};
    // Matrices are stored row by row: 1 2 3 / 4 5 6 becomes 1 4 / 2 5 / 3 6.
    Spline_TransposeMatrix(r, t, 2, 3);
    EXPECT_EQ(t[1], 4);
    EXPECT_EQ(t[2], 2);
}

TEST_F(SplineTest, WorkArraysLockAndFree)
{
    EXPECT_TRUE(Spline_LockWorkArrays(1));
    // The lock is a flag and not a count: locking twice succeeds, and a single release clears it.
    EXPECT_TRUE(Spline_LockWorkArrays(1));
    EXPECT_TRUE(Spline_LockWorkArrays(0));
    EXPECT_FALSE(Spline_WorkArrays()->locked);
    Spline_FreeWorkArrays();
    EXPECT_FALSE(Spline_LockWorkArrays(1));
    BsplineRecord b{};
    b.order = 2;
    b.count = 2;
    Spline_UniformKnots(true, &b);
    const double ctrl[2][3] = {{1, 1, 1}, {2, 2, 2}};
    double p[3];
    // Without work arrays the evaluation gives the origin instead of failing. Once they are
    // allocated again, the same straight segment gives its middle, halfway between 1 and 2.
    Spline_EvalPoint(&b, ctrl, 0.5, p);
    EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Vec3({0, 0, 0}));
    ASSERT_TRUE(Spline_AllocWorkArrays());
    Spline_EvalPoint(&b, ctrl, 0.5, p);
    EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Vec3({1.5, 1.5, 1.5}));
}

}  // namespace
