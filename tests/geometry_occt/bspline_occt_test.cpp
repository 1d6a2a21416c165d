// The B-spline library against Open CASCADE's Geom_BSplineCurve: points and tangent directions
// at 200 parameters for orders 2 to 10, rational or not, up to 110 poles; knot insertion (same
// poles as InsertKnot), the split (each part equals Segment on its range), knot removal within its
// tolerance, and lengths against GCPnts_AbscissaPoint.
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <random>

#include "geometry/curve_length.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// One test case: order is the degree plus one, count the number of poles, so the curve has count +
// order knots. With count equal to order there are no interior knots and the curve is a single
// polynomial piece.
struct Sample {
    int32_t order, count;
    bool rational;
};

// Builds the same curve twice from one random draw: Make fills the record and the pole array, and
// Occt turns these two into the kit's curve. Occt reads the knots and weights from the record, so
// a test calls it before any edit that changes the record.
class BsplineOcctTest : public GeometryTest {
public:
    // A clamped curve with random distinct interior knots, poles and (rational) weights, stored as
    // point records and a curve of kind 4; ctrl gets the pole positions.
    int32_t Make(const Sample& s, std::mt19937* rng, BsplineRecord* b, double (*ctrl)[3])
    {
        // The generator belongs to the caller and runs on from sample to sample, so a draw added
        // or moved here changes all later curves of that test.
        std::uniform_real_distribution<double> coord(-10, 10), wgt(0.5, 2.0), unit(0.0, 1.0);
        // Callers reuse one static record for several samples; without the clearing, a short curve
        // would keep the tail of a longer one before it.
        std::memset(b, 0, sizeof *b);
        b->order = s.order;
        b->count = s.count;
        b->rational = s.rational;
        std::vector<double> inner;
        // Interior knots fill what the two clamped ends leave: 17 poles of order 4 need 21 knots,
        // 8 of them at the ends, so 13 are drawn here.
        while (static_cast<int32_t>(inner.size()) < s.count - s.order) {
            const double u = 0.02 + 0.96 * unit(*rng);
            bool apart = true;
            // A candidate within 1e-3 of an accepted knot is drawn again, which keeps each
            // interior knot single. Even 108 accepted knots block at most 0.216 of the 0.96 wide
            // range, so the loop still finds room.
            for (double v : inner) apart = apart && std::fabs(u - v) > 1e-3;
            if (apart) inner.push_back(u);
        }
        // The knots were drawn in random order, but a knot vector must not decrease.
        std::sort(inner.begin(), inner.end());
        int32_t k = 0;
        // As many equal knots as the order, here and at 1, make the curve start on its first pole
        // and end on its last; the check at parameter 1 relies on this.
        for (int32_t i = 0; i < s.order; i++) b->knot[k++] = 0.0;
        for (double u : inner) b->knot[k++] = u;
        for (int32_t i = 0; i < s.order; i++) b->knot[k++] = 1.0;
        b->domainStart = 0;
        b->domainEnd = 1;
        for (int32_t i = 0; i < s.count; i++) {
            for (int a = 0; a < 3; a++) ctrl[i][a] = coord(*rng);
            b->point[i] = Pt(ctrl[i][0], ctrl[i][1], ctrl[i][2]);
            b->weight[i] = s.rational ? static_cast<float>(wgt(*rng)) : 0.0f;
        }
        CurveRecord c;
        Ent_InitCurve(&c, CURVE_LINE, 0, 0, 0, 0, 0);
        c.kind = CURVE_BSPLINE;
        // The id is taken before the store, while it is still the next free one. The check below
        // is an EXPECT because a googletest ASSERT cannot be used in a function that returns a
        // value.
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        EXPECT_TRUE(Ent_StoreCurve(id, &c, b, false));
        return id;
    }
    // Each call returns a new curve, so a test may edit one without touching another. The kit's
    // arrays start at 1, hence the i + 1 throughout.
    static Handle(Geom_BSplineCurve) Occt(const BsplineRecord* b, const double (*ctrl)[3])
    {
        const int32_t n = b->count, k = b->order;
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfReal weights(1, n);
        for (int32_t i = 0; i < n; i++) {
            poles.SetValue(i + 1, gp_Pnt(ctrl[i][0], ctrl[i][1], ctrl[i][2]));
            // The weight comes from the record, already rounded to float, so both libraries start
            // from the same number. The zeros stored for a non-rational curve are replaced by 1.
            weights.SetValue(i + 1, b->rational ? b->weight[i] : 1.0);
        }
        std::vector<double> distinct;
        std::vector<int> mult;
        // The kit wants distinct knots with multiplicities. Order 3 with 5 poles, 0 0 0 a b 1 1 1,
        // becomes 0 a b 1 with 3 1 1 3, whose sum is again 8. Exact comparison works because
        // repeated knots are copies of one value.
        for (int32_t i = 0; i < n + k; i++) {
            if (!distinct.empty() && b->knot[i] == distinct.back()) mult.back()++;
            else {
                distinct.push_back(b->knot[i]);
                mult.push_back(1);
            }
        }
        TColStd_Array1OfReal knots(1, static_cast<int>(distinct.size()));
        TColStd_Array1OfInteger mults(1, static_cast<int>(distinct.size()));
        for (size_t i = 0; i < distinct.size(); i++) {
            knots.SetValue(static_cast<int>(i + 1), distinct[i]);
            mults.SetValue(static_cast<int>(i + 1), mult[i]);
        }
        // The kit takes the degree, one less than the order.
        if (b->rational) return new Geom_BSplineCurve(poles, weights, knots, mults, k - 1);
        return new Geom_BSplineCurve(poles, knots, mults, k - 1);
    }
    static std::vector<Sample> Samples()
    {
        std::vector<Sample> out;
        // At most 54 cases. A pair whose knots exceed the record's capacity is dropped; order 10
        // with 110 poles, for example, needs 120.
        for (int32_t order = 2; order <= 10; order++)
            for (bool rational : {false, true})
                for (int32_t count : {order, 17, 110})
                    if (count >= order && count + order <= BSPLINE_MAX_KNOTS) out.push_back({order, count, rational});
        return out;
    }
};

TEST_F(BsplineOcctTest, PointsAndTangentDirections)
{
    std::mt19937 rng(34);
    static BsplineRecord b;
    static double ctrl[BSPLINE_MAX_POINTS][3];
    for (const Sample& s : Samples()) {
        Make(s, &rng, &b, ctrl);
        Handle(Geom_BSplineCurve) ref = Occt(&b, ctrl);
        for (int32_t i = 0; i < 200; i++) {
            // Midpoints of 200 equal steps, from 0.0025 to 0.9975, so neither end is hit; the end
            // at 1 has its own check after the loop.
            const double t = (i + 0.5) / 200;
            double p[3], d[3];
            Spline_EvalPoint(&b, ctrl, t, p);
            gp_Pnt q;
            gp_Vec v;
            ref->D1(t, q, v);
            const double qq[3] = {q.X(), q.Y(), q.Z()};
            ASSERT_LT(Dist(p, qq), 1e-9) << s.order << "/" << s.count << "/" << s.rational << " t " << t;
            Spline_EvalTangent(&b, t, ctrl, d);
            // Both tangents are scaled to unit length, since for a rational curve just the
            // direction is compared. The length must be above zero before the division.
            const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            ASSERT_GT(len, 0);
            const double dir[3] = {d[0] / len, d[1] / len, d[2] / len};
            const double vl = v.Magnitude();
            const double want[3] = {v.X() / vl, v.Y() / vl, v.Z() / vl};
            ASSERT_LT(Dist(dir, want), 1e-9) << s.order << "/" << s.count << "/" << s.rational << " t " << t;
            if (!s.rational) {
                ASSERT_NEAR(len, vl, 1e-7 * vl);  // the derivative itself
            }
        }
        double p[3];
        // Parameter 1 lies on the last knot, where no span begins. The result must equal the last
        // pole with no tolerance.
        Spline_EvalPoint(&b, ctrl, 1.0, p);
        EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Vec3({ctrl[s.count - 1][0], ctrl[s.count - 1][1], ctrl[s.count - 1][2]}));
    }
}

TEST_F(BsplineOcctTest, InsertionGivesTheSamePoles)
{
    std::mt19937 rng(7);
    static BsplineRecord b;
    static double ctrl[BSPLINE_MAX_POINTS][3], after[BSPLINE_MAX_POINTS][3];
    for (const Sample& s : {Sample{2, 5, false}, Sample{4, 12, false}, Sample{4, 12, true}, Sample{7, 30, true}}) {
        const int32_t id = Make(s, &rng, &b, ctrl);
        Handle(Geom_BSplineCurve) ref = Occt(&b, ctrl);
        // The values are out of order, so the last one lands between two knots inserted earlier.
        for (double u : {0.31, 0.77, 0.52}) {
            Spline_InsertKnot(&b, u);
            // Adds one copy, with zero tolerance for taking a nearby knot as the same.
            ref->InsertKnot(u, 1, 0.0);
            // The counts must agree before the loop below, which uses the record's count to index
            // the kit's poles.
            ASSERT_EQ(b.count, ref->NbPoles());
            // The insertion is not given ctrl, which still holds the old poles; the new ones are
            // read back through the record's points.
            ASSERT_TRUE(Spline_ReadControlPoints(&b, after));
            for (int32_t i = 0; i < b.count; i++) {
                const gp_Pnt q = ref->Pole(i + 1);
                const double qq[3] = {q.X(), q.Y(), q.Z()};
                // A rational curve stores its weights as 32-bit floats: later insertions start
                // from rounded weights.
                EXPECT_LT(Dist(after[i], qq), s.rational ? 1e-6 : 1e-12) << s.order << " pole " << i;
                if (s.rational) {
                    EXPECT_NEAR(b.weight[i], ref->Weight(i + 1), 1e-6);
                }
            }
        }
        // The record now has three more poles than when Make stored it, so it is written back
        // before the counters are recounted.
        WriteBack(id, &b);
        ExpectCountersRecount();
    }
}

TEST_F(BsplineOcctTest, SplitPartsEqualSegments)
{
    std::mt19937 rng(11);
    static BsplineRecord a, second;
    static double ctrl[BSPLINE_MAX_POINTS][3], pa[BSPLINE_MAX_POINTS][3], pb[BSPLINE_MAX_POINTS][3];
    // Segment moves the curve by a few 1e-8 here (its own parametric snapping), so the parts are
    // held to 1e-7 against it and to 1e-9 against the unsplit curve; a rational part keeps its
    // weights as 32-bit floats, which costs the new weights' rounding (held to 1e-6).
    for (const Sample& s : {Sample{3, 9, false}, Sample{5, 20, false}, Sample{4, 11, true}}) {
        const double own = s.rational ? 1e-6 : 1e-9;
        Make(s, &rng, &a, ctrl);
        const double h = 0.43;
        // Segment cuts a curve in place, so each part needs its own copy beside the whole one, all
        // built before the split overwrites the record.
        Handle(Geom_BSplineCurve) whole = Occt(&a, ctrl);
        Handle(Geom_BSplineCurve) left = Occt(&a, ctrl);
        Handle(Geom_BSplineCurve) right = Occt(&a, ctrl);
        left->Segment(0.0, h);
        right->Segment(h, 1.0);
        ASSERT_TRUE(Spline_SplitAt(&a, &second, h));
        ASSERT_EQ(a.count, left->NbPoles());
        ASSERT_EQ(second.count, right->NbPoles());
        ASSERT_TRUE(Spline_ReadControlPoints(&a, pa));
        ASSERT_TRUE(Spline_ReadControlPoints(&second, pb));
        for (int32_t i = 0; i < a.count; i++) {
            const gp_Pnt q = left->Pole(i + 1);
            const double qq[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(pa[i], qq), std::max(own, 1e-7)) << i;
        }
        for (int32_t i = 0; i < second.count; i++) {
            const gp_Pnt q = right->Pole(i + 1);
            const double qq[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(pb[i], qq), std::max(own, 1e-7)) << i;
        }
        // Each part runs over 0 to 1 again after the split, while the kit's segments keep the old
        // parameters. At f = 0.5 the left part is compared at 0.215 and the right at 0.43 + 0.57 *
        // 0.5 = 0.715.
        for (int32_t i = 0; i <= 20; i++) {
            const double f = i / 20.0;
            double p[3];
            Spline_EvalPoint(&a, pa, f, p);
            gp_Pnt q = left->Value(h * f);
            double qq[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(p, qq), std::max(own, 1e-7)) << f;
            q = whole->Value(h * f);
            double qw[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(p, qw), own) << f;
            Spline_EvalPoint(&second, pb, f, p);
            q = right->Value(h + (1 - h) * f);
            double qr[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(p, qr), std::max(own, 1e-7)) << f;
            q = whole->Value(h + (1 - h) * f);
            double qv[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(p, qv), own) << f;
        }
    }
}

TEST_F(BsplineOcctTest, RemovalStaysWithinItsTolerance)
{
    std::mt19937 rng(5);
    static BsplineRecord b;
    static double ctrl[BSPLINE_MAX_POINTS][3], now[BSPLINE_MAX_POINTS][3];
    for (const Sample& s : {Sample{3, 8, false}, Sample{4, 10, false}, Sample{6, 25, false}}) {
        const int32_t id = Make(s, &rng, &b, ctrl);
        Handle(Geom_BSplineCurve) ref = Occt(&b, ctrl);
        const double u = 0.555;
        // Two copies of a new knot leave the shape unchanged, so one can be taken out again within
        // a tiny tolerance.
        Spline_InsertKnot(&b, u);
        Spline_InsertKnot(&b, u);
        ref->InsertKnot(u, 2, 0.0);
        int32_t r = -1;
        // Later matches overwrite earlier ones, so r ends on the last copy.
        for (int32_t i = 0; i < b.count + b.order; i++)
            if (b.knot[i] == u) r = i;
        ASSERT_GE(r, 0);
        ASSERT_TRUE(Spline_RemoveKnot(&b, r, 1, 1e-9));
        int refIndex = 0;
        // The kit numbers distinct knots from 1, so r, which counts repeated knots, cannot be used
        // there.
        for (int i = 1; i <= ref->NbKnots(); i++)
            if (ref->Knot(i) == u) refIndex = i;
        // Here 1 is the multiplicity to leave, which from two copies also means one removal.
        ASSERT_TRUE(ref->RemoveKnot(refIndex, 1, 1e-9));
        ASSERT_EQ(b.count, ref->NbPoles());
        WriteBack(id, &b);
        ASSERT_TRUE(Spline_ReadControlPoints(&b, now));
        for (int32_t i = 0; i < b.count; i++) {
            const gp_Pnt q = ref->Pole(i + 1);
            const double qq[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(now[i], qq), 1e-8) << s.order << " pole " << i;
        }
        for (int32_t i = 0; i <= 200; i++) {
            double p[3];
            Spline_EvalPoint(&b, now, i / 200.0, p);
            const gp_Pnt q = ref->Value(i / 200.0);
            const double qq[3] = {q.X(), q.Y(), q.Z()};
            EXPECT_LT(Dist(p, qq), 1e-8) << i;
        }
        // A knot the shape needs stays at this tolerance.
        int32_t interior = -1;
        // The remaining copy of u is skipped because it too could be removed without changing the
        // shape; the refusal needs one of the random knots.
        for (int32_t i = b.order; i < b.count; i++)
            if (b.knot[i] != u) interior = i;
        if (interior >= 0) {
            EXPECT_FALSE(Spline_RemoveKnot(&b, interior, 1, 1e-9));
        }
        ExpectCountersRecount();
    }
}

TEST_F(BsplineOcctTest, LengthsWithinTheChordError)
{
    std::mt19937 rng(3);
    static BsplineRecord b;
    static double ctrl[BSPLINE_MAX_POINTS][3];
    for (const Sample& s : {Sample{3, 8, false}, Sample{4, 40, false}, Sample{6, 110, false}, Sample{4, 15, true}}) {
        const int32_t id = Make(s, &rng, &b, ctrl);
        CurveRecord c;
        static BsplineRecord stored;
        // The length is measured on the curve as read back from the store, while the reference is
        // built from the record in memory.
        Read(id, &c, &stored);
        GeomAdaptor_Curve adaptor(Occt(&b, ctrl));
        const double want = GCPnts_AbscissaPoint::Length(adaptor, 1e-10);
        const double got = Curve_Length(&c, &stored, false);
        // Length of the polyline through m + 1 points at equal parameter steps.
        auto chords = [&](int32_t m) {
            double sum = 0;
            gp_Pnt prev = adaptor.Value(0.0);
            for (int32_t i = 1; i <= m; i++) {
                const gp_Pnt q = adaptor.Value(static_cast<double>(i) / m);
                sum += prev.Distance(q);
                prev = q;
            }
            return sum;
        };
        const double c1000 = chords(1000), c500 = chords(500);
        // The program's length must match the 1000-chord sum itself, much closer than it matches
        // the true arc.
        EXPECT_NEAR(got, c1000, 1e-9 * want) << s.order << "/" << s.count;
        EXPECT_LT(got, want + 1e-9);  // chords never exceed the arc
        // The chord error falls as 1/m^2: what 1000 chords miss is about a third of what 500
        // chords add to them.
        EXPECT_LT(want - got, (c1000 - c500) / 3 * 2 + 1e-9 * want) << s.order << "/" << s.count;
    }
}

}  // namespace
