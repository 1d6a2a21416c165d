// Surfaces of the program's own records made from curves and from sizes: the edge lists of the
// ruled cases, chains that share their generators, revolutions touching the axis and full turns,
// planes, discs, cylinders, cones, tubes and sphere zones whose evaluated points stay at their
// radius, and the faces and kinds they hand to a volume.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "geometry/surf_definition.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

class RuledExtrudeTest : public GeometryTest {
public:
    static int32_t Line(Vec3 a, Vec3 b) { return Curve(CURVE_LINE, {a, b}); }
    static int32_t LastSurface() { return Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1); }
    static SurfaceRecord Surface(int32_t id)
    {
        SurfaceRecord s;
        EXPECT_TRUE(Get(DBT_SURFACE, SET_MAIN, id, &s));
        return s;
    }
    static int32_t Surfaces()
    {
        int32_t n = 0;
        for (int32_t id = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, DBT_SURFACE, DB_SEEK_NEXT, SET_MAIN, id, 1))
            n++;
        return n;
    }
    static void ExpectEveryEdgeLoopClosed()
    {
        for (int32_t id = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, DBT_SURFACE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            SCOPED_TRACE("surface " + std::to_string(id));
            ExpectClosedEdges(Surface(id));
        }
    }
    // The edges of the surface run head to tail around slots 0 to 3.
    static void ExpectClosedEdges(const SurfaceRecord& s)
    {
        std::vector<std::pair<Vec3, Vec3>> ends;
        for (int i = 0; i < 4; i++) {
            if (s.curve[i] == 0) continue;
            CurveRecord c;
            BsplineRecord b;
            Read(s.curve[i], &c, &b);
            Vec3 a, e;
            Curve_EvalPoint(&c, &b, s.reversed[i] ? 1.0 : 0.0, a.data());
            Curve_EvalPoint(&c, &b, s.reversed[i] ? 0.0 : 1.0, e.data());
            ends.push_back({a, e});
        }
        for (size_t k = 0; k < ends.size(); k++)
            EXPECT_LT(Dist(ends[k].second.data(), ends[(k + 1) % ends.size()].first.data()), 1e-9)
                << "edge " << k << " of " << ends.size();
    }
};

TEST_F(RuledExtrudeTest, RuledSurfaceEdgeListsFollowTheEndsOfTheTwoCurves)
{
    struct Case {
        Vec3 a0, a1, b0, b1;
        int sides;
        uint8_t flag2;
    } cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}, 4, 1},  // same direction: curve 2 reversed
        {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, 4, 0},  // opposite: both as drawn
        {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {2, 3, 0}, 3, 1},  // curve 1's end on curve 2's start
        {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {2, 3, 0}, 3, 1},  // common start
        // Ends differ only in the last fifth: judged by the first four fifths (same direction).
        {{0, 0, 0}, {5, 0, 0}, {0, 3, 0}, {4.99, 3, 0}, 4, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(&k - cases);
        const int32_t c1 = Line(k.a0, k.a1), c2 = Line(k.b0, k.b1);
        ASSERT_TRUE(Surf_ApplyRuled(c1, c2));
        const SurfaceRecord s = Surface(LastSurface());
        EXPECT_EQ(s.kind, SURF_RULED);
        EXPECT_EQ(s.curve[0], c1);
        EXPECT_EQ(s.curve[2], c2);
        EXPECT_EQ(s.curve[3] != 0, k.sides == 4);
        EXPECT_EQ(s.reversed[2], k.flag2);
        ExpectClosedEdges(s);
    }
    // Curves closing a loop between them are refused and make nothing.
    const int32_t before = Surfaces();
    const int32_t c1 = Line({0, 0, 0}, {4, 0, 0}), c2 = Line({4, 0, 0}, {0, 0, 1e-9});
    EXPECT_FALSE(Surf_ApplyRuled(c1, c2));
    EXPECT_NE(LastLine().find("coincident endpoints"), std::string::npos) << LastLine();
    EXPECT_EQ(Surfaces(), before);
    ExpectCountersRecount();
}

TEST_F(RuledExtrudeTest, ExtrudedChainsShareTheirGenerators)
{
    const double base[3] = {0, 0, 0}, up[3] = {0, 0, 2};
    // An open chain of three lines entered out of direction: 3 copies and 4 generators.
    const int32_t a = Line({0, 0, 0}, {1, 0, 0}), b = Line({2, 1, 0}, {1, 0, 0}), c = Line({2, 1, 0}, {2, 3, 0});
    const int32_t curvesBefore = Db_Header()->nextFreeId[DBT_CURVE];
    std::vector<int32_t> moved;
    ASSERT_TRUE(Surf_ApplyExtrudeRevolve(true, {a, b, c}, base, up, 3.0, &moved));
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_CURVE] - curvesBefore, 3 + 4);
    ASSERT_EQ(Surfaces(), 3);
    std::vector<SurfaceRecord> s;
    for (int32_t id = 1; id <= 3; id++) s.push_back(Surface(id));
    EXPECT_EQ(s[1].curve[2], s[0].curve[0]) << "the second surface starts on the first one's end generator";
    EXPECT_EQ(s[2].curve[2], s[1].curve[0]);
    for (const SurfaceRecord& r : s) ExpectClosedEdges(r);
    // The copies lie 3 along the unit direction.
    CurveRecord cr;
    BsplineRecord br;
    Read(moved[0], &cr, &br);
    Vec3 p;
    Curve_EvalPoint(&cr, &br, 0, p.data());
    EXPECT_NEAR(p[2], 3.0, 1e-12);

    // A closed triangle: three generators, the last surface closing on the first one's.
    const int32_t t1 = Line({5, 0, 0}, {6, 0, 0}), t2 = Line({6, 0, 0}, {5, 1, 0}), t3 = Line({5, 1, 0}, {5, 0, 0});
    const int32_t next = Db_Header()->nextFreeId[DBT_CURVE];
    ASSERT_TRUE(Surf_ApplyExtrudeRevolve(true, {t1, t2, t3}, base, up, 1.0, nullptr));
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_CURVE] - next, 3 + 3);
    EXPECT_EQ(Surface(6).curve[0], Surface(4).curve[2]);
    for (int32_t id = 4; id <= 6; id++) ExpectClosedEdges(Surface(id));
    ExpectCountersRecount();
}

TEST_F(RuledExtrudeTest, RevolutionsTouchingTheAxisAndFullTurns)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    // One end on the axis: a three-sided revolved surface.
    const int32_t radial = Line({0, 0, 1}, {2, 0, 1});
    ASSERT_TRUE(Surf_ApplyExtrudeRevolve(false, {radial}, base, axis, 90, nullptr));
    SurfaceRecord s = Surface(LastSurface());
    EXPECT_EQ(s.kind, SURF_REVOLVED);
    EXPECT_EQ(s.curve[3], 0);
    ExpectClosedEdges(s);

    // Both ends on the axis: refused, naming the curve.
    const int32_t onAxis = Line({0, 0, 0}, {0, 0, 3});
    const int32_t surfaces = Surfaces();
    EXPECT_FALSE(Surf_ApplyExtrudeRevolve(false, {onAxis}, base, axis, 90, nullptr));
    EXPECT_NE(LastLine().find("Unable to revolve Curve " + std::to_string(onAxis)), std::string::npos) << LastLine();
    EXPECT_EQ(Surfaces(), surfaces);

    // 360 degrees: both generators full circles; just under: the end one a circle, the start an arc.
    struct Turn {
        double angle;
        int32_t endKind, startKind;
    } turns[] = {
        {360.0, CURVE_CIRCLE, CURVE_CIRCLE}, {359.999999995, CURVE_CIRCLE, CURVE_ARC}, {200, CURVE_ARC, CURVE_ARC}};
    for (const Turn& t : turns) {
        const int32_t side = Line({3, 0, 0}, {3, 0, 2});
        ASSERT_TRUE(Surf_ApplyExtrudeRevolve(false, {side}, base, axis, t.angle, nullptr));
        s = Surface(LastSurface());
        CurveRecord g;
        BsplineRecord b;
        Read(s.curve[0], &g, &b);
        EXPECT_EQ(g.kind, t.endKind) << t.angle;
        Read(s.curve[2], &g, &b);
        EXPECT_EQ(g.kind, t.startKind) << t.angle;
        // Every evaluated point of the revolved side stays at radius 3.
        for (double u = 0; u <= 1.0; u += 0.125)
            for (double v = 0; v <= 1.0; v += 0.25) {
                double p[3];
                ASSERT_TRUE(Surf_EvalPoint(LastSurface(), true, u, v, p));
                EXPECT_NEAR(std::hypot(p[0], p[1]), 3.0, 1e-9) << t.angle << " at " << u << ", " << v;
            }
    }
    ExpectCountersRecount();
}

TEST_F(RuledExtrudeTest, PlaneAndDiscs)
{
    const double o[3] = {1, 1, 0}, n[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    const int32_t points = PointCount();
    ASSERT_TRUE(Surf_ApplyPlane(o, n, x, 2, 3));
    EXPECT_EQ(PointCount() - points, 4) << "eight line ends merged into four corners";
    double p[3];
    ASSERT_TRUE(Surf_EvalPoint(LastSurface(), true, 1, 1, p));
    EXPECT_NEAR(Dist(p, std::array<double, 3>{3, 4, 0}.data()), 0, 1e-12);

    // A circle's disc: both lines join the centre to the circle's start.
    const int32_t circle = Curve(CURVE_CIRCLE, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}});
    int32_t disc = 0;
    ASSERT_TRUE(Surf_ApplyFromArc(circle, &disc));
    const SurfaceRecord s = Surface(disc);
    EXPECT_EQ(s.kind, SURF_REVOLVED);
    for (double u = 0; u <= 1; u += 0.25)
        for (double v = 0; v <= 1; v += 0.25) {
            ASSERT_TRUE(Surf_EvalPoint(disc, true, u, v, p));
            EXPECT_LE(std::hypot(p[0], p[1]), 2 + 1e-9);
        }
    // A line has no centre: refused before any line is drawn.
    const int32_t line = Line({0, 0, 0}, {1, 0, 0});
    const int32_t curves = Db_Header()->nextFreeId[DBT_CURVE];
    EXPECT_FALSE(Surf_ApplyFromArc(line, &disc));
    EXPECT_NE(LastLine().find("is not an arc or circle"), std::string::npos) << LastLine();
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_CURVE], curves);
    ExpectEveryEdgeLoopClosed();
    ExpectCountersRecount();
}

TEST_F(RuledExtrudeTest, CylindersConesAndTubesKeepTheirRadiiAndFillVolumes)
{
    const double base[3] = {1, 2, 3}, axis[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    struct Case {
        const char* what;
        double rb, rt, ib, it, angle;
        uint8_t tube;
        int32_t kind;
        int32_t sideSlots[2];  // end and start sides in the volume's slots
        bool sameSides;
    } cases[] = {
        {"full cylinder", 1.5, 1.5, 0, 0, 360, 0, VOL_WEDGE, {3, 4}, true},
        {"cylinder sector", 1.5, 1.5, 0, 0, 120, 0, VOL_WEDGE, {3, 4}, false},
        {"cone to a point", 0, 2, 0, 0, 90, 0, VOL_TETRA, {2, 3}, false},
        {"truncated cone", 2, 0.5, 0, 0, 270, 0, VOL_WEDGE, {3, 4}, false},
        {"tube", 2, 2, 1, 1, 180, 1, VOL_BRICK, {3, 5}, false},
    };
    const double height = 4;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(false, true);
        p.radius = k.rb, p.topOuter = k.rt, p.bottomInner = k.ib, p.topInner = k.it, p.angle = k.angle, p.tube = k.tube;
        VolumeRecord v{};
        const int32_t firstSurface = Db_Header()->nextFreeId[DBT_SURFACE];
        ASSERT_TRUE(Surf_ApplyCylinder(base, axis, height, x, &p, &v));
        EXPECT_EQ(v.kind, k.kind);
        EXPECT_EQ(v.surface[k.sideSlots[0]] == v.surface[k.sideSlots[1]], k.sameSides);
        const int32_t wall = v.surface[k.kind == VOL_TETRA ? 1 : 2];
        EXPECT_EQ(wall, firstSurface);
        // Points of the outer wall lie at the radius of their height, within 1e-9.
        for (double u = 0; u <= 1; u += 0.125)
            for (double w = 0; w <= 1; w += 0.25) {
                double q[3];
                ASSERT_TRUE(Surf_EvalPoint(wall, true, u, w, q));
                const double z = (q[2] - base[2]) / height;
                EXPECT_NEAR(std::hypot(q[0] - base[0], q[1] - base[1]), k.rb + (k.rt - k.rb) * z, 1e-9);
            }
        for (int32_t id : v.surface) {
            if (id != 0) {
                EXPECT_TRUE(Db_RecordExists(DBT_SURFACE, SET_MAIN, id));
            }
        }
    }
    // Surfaces only: no volume record, no caps unless asked.
    SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(false, false);
    const int32_t before = Surfaces();
    ASSERT_TRUE(Surf_ApplyCylinder(base, axis, 1, x, &p, nullptr));
    EXPECT_EQ(Surfaces() - before, 1);
    ExpectEveryEdgeLoopClosed();
    ExpectCountersRecount();
}

TEST_F(RuledExtrudeTest, SphereZonesStayOnTheSphere)
{
    const double centre[3] = {0, 0, 1}, polar[3] = {0, 0, 2}, x[3] = {0, 1, 0};
    struct Case {
        const char* what;
        double phi1, phi2, th1, th2;
        int32_t kind1, kind2;
        bool threeSided;
    } cases[] = {
        {"whole sphere", -90, 90, 0, 360, VOL_TETRA, VOL_TETRA, true},
        {"zone reaching a pole", 0, 90, 0, 360, VOL_TETRA, -1, true},
        {"band", -30, 60, 0, 360, VOL_WEDGE, -1, false},
        {"wedge of a band", -30, 60, 45, 200, VOL_WEDGE, -1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(true, true);
        p.radius = 2.5, p.angle = k.phi1, p.longitudeTo = k.phi2, p.latitudeFrom = k.th1, p.latitudeTo = k.th2;
        VolumeRecord v1{}, v2{};
        v2.kind = -1;
        const int32_t first = Db_Header()->nextFreeId[DBT_SURFACE];
        ASSERT_TRUE(Surf_ApplySphere(centre, polar, x, &p, &v1, &v2));
        EXPECT_EQ(v1.kind, k.kind1);
        EXPECT_EQ(v2.kind, k.kind2);
        const SurfaceRecord zone = Surface(first);
        EXPECT_EQ(zone.curve[3] == 0, k.threeSided);
        if (k.kind2 == VOL_TETRA) {
            EXPECT_EQ(v1.surface[2], v2.surface[2]) << "one equatorial disc";
        }
        // The zones (not their discs and sides) stay at the radius.
        std::vector<int32_t> zones{first};
        if (k.kind2 == VOL_TETRA) zones.push_back(v2.surface[0]);
        for (int32_t id : zones)
            for (double u = 0; u <= 1; u += 0.125)
                for (double w = 0; w <= 1; w += 0.125) {
                    double q[3];
                    ASSERT_TRUE(Surf_EvalPoint(id, true, u, w, q));
                    EXPECT_NEAR(Dist(q, centre), 2.5, 1e-9) << "surface " << id << " at " << u << ", " << w;
                }
    }
    ExpectEveryEdgeLoopClosed();
    ExpectCountersRecount();
}

TEST_F(RuledExtrudeTest, EdgeSurfacesFollowTheirLoopAndTakeTheKindOfTheirCurves)
{
    auto arc = [](Vec3 c, Vec3 a, Vec3 m, Vec3 b) { return Curve(CURVE_ARC, {c, a, m, b}); };
    const double h = std::sqrt(0.5);
    // Four lines drawn in mixed directions, entered in loop order.
    const int32_t a = Line({0, 0, 0}, {2, 0, 0}), b = Line({2, 2, 0}, {2, 0, 0}), c = Line({2, 2, 0}, {0, 2, 0}),
                  d = Line({0, 0, 0}, {0, 2, 0});
    // An arc between two lines and a closing line (three-sided, ruled on lines 1 and 3).
    const int32_t e = Line({5, 0, 0}, {6, 0, 0}), f = arc({5, 0, 0}, {6, 0, 0}, {5 + h, h, 0}, {5, 1, 0}),
                  g = Line({5, 1, 0}, {5, 0, 0});
    // Two arcs opposite each other between lines: ruled; with a spline for one line: Coons.
    const int32_t p1 = arc({10, 0, 0}, {11, 0, 0}, {10 + h, h, 0}, {10, 1, 0}), p2 = Line({10, 1, 0}, {10, 2, 0}),
                  p3 = arc({10, 0, 0}, {10, 2, 0}, {10 + 2 * h, 2 * h, 0}, {12, 0, 0}),
                  p4 = Line({12, 0, 0}, {11, 0, 0});
    const int32_t p4s = Curve(CURVE_SPLINE, {{12, 0, 0}, {11.7, -0.2, 0}, {11.3, -0.2, 0}, {11, 0, 0}});
    struct Case {
        std::vector<int32_t> curves;
        int32_t kind;
    } cases[] = {{{a, b, c, d}, SURF_BILINEAR},
                 {{e, f, g}, SURF_RULED},
                 {{p1, p2, p3, p4}, SURF_RULED},
                 {{p1, p2, p3, p4s}, SURF_COONS}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        ASSERT_TRUE(Surf_ApplyEdgeCurves(static_cast<int32_t>(k.curves.size()), k.curves.data()));
        const SurfaceRecord s = Surface(LastSurface());
        EXPECT_EQ(s.kind, k.kind);
        EXPECT_EQ(s.curve[0], k.curves[0]);
    }
    // Out of loop order, or named twice: refused.
    const int32_t surfaces = Surfaces();
    const int32_t unordered[4] = {a, c, b, d}, twice[3] = {e, f, e};
    EXPECT_FALSE(Surf_ApplyEdgeCurves(4, unordered));
    EXPECT_NE(LastLine().find("coincident at one and only one point"), std::string::npos) << LastLine();
    EXPECT_FALSE(Surf_ApplyEdgeCurves(3, twice));
    EXPECT_NE(LastLine().find("more than one time"), std::string::npos) << LastLine();
    EXPECT_EQ(Surfaces(), surfaces);

    // Surfaces on corners: four and three, their line ends merged into the corners.
    const double quad[4][3] = {{0, 5, 0}, {3, 5, 0}, {3, 7, 1}, {0, 7, 1}};
    const double tri[4][3] = {{5, 5, 0}, {7, 5, 0}, {5, 8, 0}, {0, 0, 0}};
    const int32_t points = PointCount();
    ASSERT_TRUE(Surf_ApplyCorners(4, quad));
    ASSERT_TRUE(Surf_ApplyCorners(3, tri));
    EXPECT_EQ(PointCount() - points, 7);
    EXPECT_EQ(Surface(LastSurface()).curve[3], 0);
    ExpectEveryEdgeLoopClosed();
    ExpectCountersRecount();
}

// A unit square swept along an L path: four sides per leg sharing their generators, the corner
// copy lying in the mitre plane (x - 5) + y = 0, the end copy square to the second leg at y = 5;
// then a quarter-circle leg revolves the section, keeping it at its distance from the arc's axis.
TEST_F(RuledExtrudeTest, SquareSweptAlongAnLPathIsMitredAtTheCorner)
{
    const int32_t s1 = Line({0, -0.5, -0.5}, {0, 0.5, -0.5}), s2 = Line({0, 0.5, -0.5}, {0, 0.5, 0.5}),
                  s3 = Line({0, 0.5, 0.5}, {0, -0.5, 0.5}), s4 = Line({0, -0.5, 0.5}, {0, -0.5, -0.5});
    const int32_t leg1 = Line({0, 0, 0}, {5, 0, 0}), leg2 = Line({5, 5, 0}, {5, 0, 0});  // drawn backwards
    ASSERT_TRUE(Surf_ApplySweep({s1, s2, s3, s4}, {leg1, leg2}, false));
    EXPECT_EQ(Surfaces(), 8);
    // The corner copy: the curves both legs share.
    std::set<int32_t> first, second;
    for (int32_t id = 1; id <= 4; id++)
        for (int32_t c : Surface(id).curve) first.insert(c);
    for (int32_t id = 5; id <= 8; id++)
        for (int32_t c : Surface(id).curve) second.insert(c);
    std::vector<int32_t> shared;
    for (int32_t c : first)
        if (c != 0 && second.count(c)) shared.push_back(c);
    ASSERT_EQ(shared.size(), 4u);
    for (int32_t c : shared) {
        CurveRecord cr;
        BsplineRecord br;
        Read(c, &cr, &br);
        for (double t : {0.0, 0.5, 1.0}) {
            Vec3 p;
            Curve_EvalPoint(&cr, &br, t, p.data());
            EXPECT_NEAR(p[0] - 5 + p[1], 0, 1e-12) << "curve " << c;
        }
    }
    // The far end (each side's moved copy, edge slot 1) is square to the second leg.
    for (int32_t id = 5; id <= 8; id++) {
        CurveRecord cr;
        BsplineRecord br;
        Read(Surface(id).curve[1], &cr, &br);
        for (double t : {0.0, 0.5, 1.0}) {
            Vec3 p;
            Curve_EvalPoint(&cr, &br, t, p.data());
            EXPECT_NEAR(p[1], 5, 1e-12) << "surface " << id;
        }
    }
    ExpectEveryEdgeLoopClosed();

    // A straight leg then a quarter turn about (10, 3, 0) along Z: the turned section keeps its
    // distance from the arc's axis.
    const int32_t c1 = Line({10, 0, -0.5}, {10, 1, -0.5}), c2 = Line({10, 1, -0.5}, {10, 1, 0.5});
    const int32_t straight = Line({10, 0, 0}, {12, 0, 0});
    const double h = std::sqrt(0.5);
    const int32_t turn = Curve(CURVE_ARC, {{12, 3, 0}, {12, 0, 0}, {12 + 3 * h, 3 - 3 * h, 0}, {15, 3, 0}});
    const int32_t before = Surfaces();
    ASSERT_TRUE(Surf_ApplySweep({c1, c2}, {straight, turn}, false));
    EXPECT_EQ(Surfaces() - before, 4);
    const int32_t last = LastSurface();
    for (double u = 0; u <= 1; u += 0.25)
        for (double v = 0; v <= 1; v += 0.25) {
            double p[3];
            ASSERT_TRUE(Surf_EvalPoint(last, true, u, v, p));
            const double r = std::hypot(p[0] - 12, p[1] - 3);
            EXPECT_GT(r, 2 - 1e-9);
            EXPECT_LT(r, 3 + 1e-9);
        }
    ExpectCountersRecount();
}

// A loft through four parallel lines, the second drawn backwards: the curves are aligned with the
// first, and the Bezier surface runs from the first line to the last in the plane y = 0.
TEST_F(RuledExtrudeTest, LoftThroughFourAlignedCurves)
{
    const int32_t ids[4] = {Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 1}, {0, 0, 1}), Line({0, 0, 2}, {4, 0, 2}),
                            Line({0, 0, 3}, {4, 0, 3})};
    ASSERT_TRUE(Surf_ApplyAlignedLoft(ids));
    const SurfaceRecord s = Surface(LastSurface());
    EXPECT_EQ(s.kind, SURF_BEZIER);
    EXPECT_EQ(s.curve[0], ids[0]);
    EXPECT_EQ(s.curve[2], ids[3]);
    EXPECT_EQ(s.curve[4], ids[1]);
    EXPECT_EQ(s.reversed[4], 1) << "the second line runs against the first";
    ExpectClosedEdges(s);
    double lo = 1e9, hi = -1e9;
    for (double u = 0; u <= 1; u += 0.25)
        for (double v = 0; v <= 1; v += 0.25) {
            double p[3];
            ASSERT_TRUE(Surf_EvalPoint(LastSurface(), true, u, v, p));
            EXPECT_NEAR(p[1], 0, 1e-9);
            lo = std::min(lo, p[2]);
            hi = std::max(hi, p[2]);
        }
    EXPECT_NEAR(lo, 0, 1e-9);
    EXPECT_NEAR(hi, 3, 1e-9);
    ExpectCountersRecount();
}

// Two display facets of a unit square (a 3-4-5 triangle pair scaled) measure half their
// perimeters; a missing vertex skips its triangle, and a surface without facets measures 0.
TEST_F(RuledExtrudeTest, FacetPerimeterSum)
{
    const int32_t surface = 12;
    EXPECT_EQ(Surf_FacetPerimeterSum(surface), 0.0);
    std::vector<uint8_t> rec(static_cast<size_t>(std::max(Db_RecordSize(42), Db_RecordSize(43))) + 8, 0);
    auto put = [&](int32_t type, int32_t id, const void* data, size_t n) {
        std::fill(rec.begin(), rec.end(), 0);
        std::memcpy(rec.data(), data, n);
        ASSERT_TRUE(Put(type, surface, id, rec.data()));
    };
    const double v[4][3] = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}};
    for (int i = 0; i < 4; i++) put(42, i + 1, v[i], sizeof v[i]);
    const int32_t end[1] = {5}, t1[3] = {1, 2, 3}, t2[3] = {1, 3, 4}, t3[3] = {1, 3, 99};
    put(43, 1, end, sizeof end);
    put(43, 2, t1, sizeof t1);
    put(43, 3, t2, sizeof t2);
    put(43, 4, t3, sizeof t3);
    EXPECT_NEAR(Surf_FacetPerimeterSum(surface), 6.0 + 6.0, 1e-12);
}

}  // namespace
