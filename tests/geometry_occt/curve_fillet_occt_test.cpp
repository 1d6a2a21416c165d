// Fillets against Open CASCADE's 2-D fillet (ChFi2d_FilletAPI) on line/line, line/arc and arc/arc
// corners: the centre and both tangent points agree to 1e-9. Circles tangent to two curves: the
// distance from the centre to each curve (GeomAPI_ProjectPointOnCurve) equals the radius.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <ChFi2d_FilletAPI.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <string>

#include "geometry/curve_commands.h"
#include "views/workplane.h"
#include "geometry/cmd/curve_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// A curve given both ways: to the program (kind and slot positions) and to the kit.
struct Shape {
    bool arc;
    Vec3 a, b, c, d;  // line: a start, b end; arc: a centre, b start, c through, d end
};

gp_Pnt P(const Vec3& v) { return gp_Pnt(v[0], v[1], v[2]); }

TopoDS_Edge KitEdge(const Shape& s)
{
    if (!s.arc) return BRepBuilderAPI_MakeEdge(GC_MakeSegment(P(s.a), P(s.b)).Value());
    return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(P(s.b), P(s.c), P(s.d)).Value());
}

Handle(Geom_Curve) KitCurve(const Shape& s)
{
    if (!s.arc) return new Geom_Line(P(s.a), gp_Dir(gp_Vec(P(s.a), P(s.b))));
    Handle(Geom_TrimmedCurve) t = GC_MakeArcOfCircle(P(s.b), P(s.c), P(s.d)).Value();
    return t->BasisCurve();
}

Vec3 V(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }

class FilletOcctTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        Curve_FilletReset();
        WorkplaneState* w = Pick_Workplane();
        for (int i = 0; i < 3; i++) {
            w->origin[i] = 0;
            w->x_axis[i] = i == 0;
            w->y_axis[i] = i == 1;
            w->normal[i] = i == 2;
        }
    }

public:
    static int32_t Store(const Shape& s)
    {
        return s.arc ? Curve(CURVE_ARC, {s.a, s.b, s.c, s.d}) : Curve(CURVE_LINE, {s.a, s.b});
    }
    // Slot positions of a stored arc or circle.
    static std::vector<Vec3> Slots(int32_t id, int n)
    {
        CurveRecord c;
        static BsplineRecord b;
        Read(id, &c, &b);
        std::vector<Vec3> out;
        for (int i = 0; i < n; i++) {
            double p[3];
            EXPECT_TRUE(Curve_ReadPoint(c.point[i], p));
            out.push_back({p[0], p[1], p[2]});
        }
        return out;
    }
};

const double Q = std::acos(0.0);  // a quarter turn

struct Corner {
    const char* what;
    Shape first, second;
    Vec3 location;
    double radius;
} kCorners[] = {
    {"line/line", {false, {0, 0, 0}, {10, 0, 0}, {}, {}}, {false, {0, 0, 0}, {3, 8, 0}, {}, {}}, {2, 1, 0}, 1.0},
    // An arc about (-4, 3) of radius 5 leaving the corner at (0, 0) counter-clockwise.
    {"line/arc",
     {false, {0, 0, 0}, {10, 0, 0}, {}, {}},
     {true,
      {-4, 3, 0},
      {0, 0, 0},
      {-4 + 5 * std::cos(0.2), 3 + 5 * std::sin(0.2), 0},
      {-4 + 5 * std::cos(1.0), 3 + 5 * std::sin(1.0), 0}},
     {2, 1.5, 0},
     0.5},
    // Two arcs leaving (0, 0): about (0, -10) clockwise along +X, about (-10, 0) counter-clockwise
    // along +Y, each bending away from the corner.
    {"arc/arc",
     {true,
      {0, -10, 0},
      {0, 0, 0},
      {10 * std::cos(Q - 0.1), -10 + 10 * std::sin(Q - 0.1), 0},
      {10 * std::cos(Q - 0.2), -10 + 10 * std::sin(Q - 0.2), 0}},
     {true,
      {-10, 0, 0},
      {0, 0, 0},
      {-10 + 10 * std::cos(0.1), 10 * std::sin(0.1), 0},
      {-10 + 10 * std::cos(0.2), 10 * std::sin(0.2), 0}},
     {1, 1, 0},
     0.5},
};

TEST_F(FilletOcctTest, CentreAndTangentPointsAgreeWithTheKitsFillet)
{
    for (const Corner& k : kCorners) {
        SCOPED_TRACE(k.what);
        const int32_t c1 = Store(k.first), c2 = Store(k.second);
        const int32_t arc = Db_Header()->nextFreeId[DBT_CURVE];
        ASSERT_TRUE(Curve_ApplyFillet(c1, c2, k.location.data(), k.radius, false, false)) << LastLine();
        const std::vector<Vec3> ours = Slots(arc, 4);

        ChFi2d_FilletAPI api(KitEdge(k.first), KitEdge(k.second), gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
        ASSERT_TRUE(api.Perform(k.radius));
        const gp_Pnt near = P(k.location);
        ASSERT_GT(api.NbResults(near), 0);
        TopoDS_Edge m1, m2;
        const TopoDS_Edge fillet = api.Result(near, m1, m2);
        BRepAdaptor_Curve curve(fillet);
        ASSERT_EQ(curve.GetType(), GeomAbs_Circle);
        const gp_Circ circle = curve.Circle();
        const Vec3 centre = V(circle.Location());
        EXPECT_NEAR(circle.Radius(), k.radius, 1e-9);
        EXPECT_LT(Dist(ours[0].data(), centre.data()), 1e-9);
        const Vec3 e0 = V(curve.Value(curve.FirstParameter())), e1 = V(curve.Value(curve.LastParameter()));
        // Our arc runs from the tangent point on the first curve to the one on the second.
        const double direct = std::max(Dist(ours[1].data(), e0.data()), Dist(ours[3].data(), e1.data()));
        const double swapped = std::max(Dist(ours[1].data(), e1.data()), Dist(ours[3].data(), e0.data()));
        EXPECT_LT(std::min(direct, swapped), 1e-9);
        // The midpoint lies on the arc between them.
        EXPECT_NEAR(Dist(ours[2].data(), centre.data()), k.radius, 1e-9);
        ExpectCountersRecount();
    }
}

TEST_F(FilletOcctTest, TangentCircleCentreIsOneRadiusFromBothCurves)
{
    for (const Corner& k : kCorners) {
        SCOPED_TRACE(k.what);
        const int32_t c1 = Store(k.first), c2 = Store(k.second);
        const int32_t circle = Db_Header()->nextFreeId[DBT_CURVE];
        const int32_t points = PointCount();
        ASSERT_TRUE(Curve_ApplyCircleTangent(c1, c2, k.location.data(), k.radius)) << LastLine();
        EXPECT_EQ(PointCount(), points + 5);  // the offsets' points are gone again
        const std::vector<Vec3> ours = Slots(circle, 5);
        for (const Shape* s : {&k.first, &k.second}) {
            GeomAPI_ProjectPointOnCurve proj(P(ours[0]), KitCurve(*s));
            ASSERT_GT(proj.NbPoints(), 0);
            EXPECT_NEAR(proj.LowerDistance(), k.radius, 1e-9);
        }
        for (int i = 1; i < 5; i++) EXPECT_NEAR(Dist(ours[i].data(), ours[0].data()), k.radius, 1e-9);
        ExpectCountersRecount();
    }
}

}  // namespace
