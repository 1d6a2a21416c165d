// The nearest point of a face from its prepared searches: wherever they answer, the answer is the
// kit's own distance search's, made anew for every point (where it lies, on which part, the foot,
// the parameters and the distance), and the kept projection onto the face's surface answers as one
// made for the point; on planes, cylinders, spheres at their poles and B-splines, for points
// inside the faces, on and off their edges and at their vertices; and on the faces of a plate with
// twelve holes, classified hole by hole, one of them reversed.
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Circ.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"
#include "platform/occ/occ_internal.h"

namespace {

struct Probe {
    TopoDS_Face face;
    gp_Pnt p;
    std::string what;
};

// Points inside each face (on it and off it along its normal), on and beside its edges and at and
// beside its vertices.
void ProbesOf(const TopoDS_Shape& solid, const std::string& name, std::vector<Probe>* out)
{
    int index = 0;
    for (TopExp_Explorer fx(solid, TopAbs_FACE); fx.More(); fx.Next(), ++index) {
        const TopoDS_Face f = TopoDS::Face(fx.Current());
        const std::string tag = name + " face " + std::to_string(index);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        BRepAdaptor_Surface s(f);
        for (double a : {0.2, 0.5, 0.8})
            for (double b : {0.01, 0.3, 0.7, 0.99}) {
                BRepLProp_SLProps props(s, u0 + a * (u1 - u0), v0 + b * (v1 - v0), 1, 1e-9);
                if (!props.IsNormalDefined()) continue;
                for (double off : {0.0, 0.4, -0.4})
                    out->push_back({f, props.Value().Translated(off * gp_Vec(props.Normal())), tag + " inside"});
            }
        const gp_Vec aside(0.013, -0.007, 0.011);
        for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(ex.Current());
            if (BRep_Tool::Degenerated(e)) continue;
            BRepAdaptor_Curve c(e);
            for (double a : {0.25, 0.5, 0.9}) {
                const gp_Pnt q = c.Value(c.FirstParameter() + a * (c.LastParameter() - c.FirstParameter()));
                out->push_back({f, q, tag + " on an edge"});
                out->push_back({f, q.Translated(aside), tag + " beside an edge"});
            }
        }
        for (TopExp_Explorer vx(f, TopAbs_VERTEX); vx.More(); vx.Next()) {
            const gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(vx.Current()));
            out->push_back({f, q, tag + " at a vertex"});
            out->push_back({f, q.Translated(aside), tag + " beside a vertex"});
            out->push_back({f, q.Translated(-0.2 * aside), tag + " just beside a vertex"});
        }
    }
}

void ExpectSame(const OccFaceNearest& a, const OccFaceNearest& b, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(a.type, b.type);
    EXPECT_TRUE(a.part.IsEqual(b.part));
    EXPECT_NEAR(a.distance, b.distance, 1e-9);
    EXPECT_LT(a.foot.Distance(b.foot), 1e-9);
    if (a.type == BRepExtrema_IsInFace) {
        EXPECT_NEAR(a.u, b.u, 1e-9);
        EXPECT_NEAR(a.v, b.v, 1e-9);
    }
    if (a.type == BRepExtrema_IsOnEdge) EXPECT_NEAR(a.t, b.t, 1e-9);
}

TEST(OccNearest, PreparedSearchesAnswerAsTheKitsSearchMadeAnew)
{
    Occ_Start();
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 7).Shape();
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 1)), 5, 12).Shape();
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 48, 36, 4).Shape();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            plate = BRepAlgoAPI_Cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(6 + 12 * i, 6 + 12 * j, -1), gp_Dir(0, 0, 1)), 3, 6)
                                               .Shape())
                        .Shape();
    const struct {
        const char* name;
        TopoDS_Shape shape;
    } solids[] = {{"box", BRepPrimAPI_MakeBox(gp_Pnt(-1, -2, -3), 10, 20, 30).Shape()},
                  {"cylinder", cylinder},
                  {"sphere", sphere},
                  {"B-spline sphere", BRepBuilderAPI_NurbsConvert(sphere).Shape()},
                  {"B-spline cylinder", BRepBuilderAPI_NurbsConvert(cylinder).Shape()},
                  {"plate of twelve holes", plate}};
    std::vector<Probe> probes;
    for (const auto& s : solids) ProbesOf(s.shape, s.name, &probes);
    // Points near the poles of both spheres, on the axis and beside it.
    for (const auto& s : {solids[2], solids[3]})
        for (TopExp_Explorer fx(s.shape, TopAbs_FACE); fx.More(); fx.Next())
            for (double dz : {7.0, -7.0, 7.3, -6.6})
                for (double dx : {0.0, 1e-4, 0.05})
                    probes.push_back({TopoDS::Face(fx.Current()), gp_Pnt(1 + dx, 2, 3 + dz), std::string(s.name) + " pole"});

    // Points on the plate's two faces of many loops, between the holes: each face holds them (the
    // reversed one read every such point as outside once).
    int reversed = 0;
    for (TopExp_Explorer fx(plate, TopAbs_FACE); fx.More(); fx.Next()) {
        const TopoDS_Face f = TopoDS::Face(fx.Current());
        BRepAdaptor_Surface s(f);
        if (s.GetType() != GeomAbs_Plane || std::fabs(s.Plane().Axis().Direction().Z()) < 0.5) continue;
        reversed += f.Orientation() == TopAbs_REVERSED ? 1 : 0;
        const double z = std::fabs(s.Plane().Location().Z()) < 1e-9 ? 0.0 : 4.0;
        for (double x : {12.0, 24.5, 36.0})
            for (double y : {1.0, 12.0, 24.0}) {
                const gp_Pnt q(x, y, z);
                probes.push_back({f, q, "plate between holes"});
                OccFaceNearest answer;
                ASSERT_TRUE(Occ_FaceNearest(f, q, &answer));
                EXPECT_EQ(answer.type, BRepExtrema_IsInFace) << "at " << x << ", " << y << ", " << z;
                EXPECT_LT(answer.distance, 1e-9) << "at " << x << ", " << y << ", " << z;
            }
    }
    EXPECT_GT(reversed, 0);

    // Faces are asked in turn, more of them than are kept, so that kept searches are taken up
    // again after others and made again after being dropped.
    int answered = 0, kinds[3] = {0, 0, 0};
    for (int pass = 0; pass < 2; ++pass)
        for (const Probe& probe : probes) {
            OccFaceNearest fresh, prepared;
            ASSERT_TRUE(Occ_FaceNearestFresh(probe.face, probe.p, &fresh)) << probe.what;
            if (Occ_FaceNearestPrepared(probe.face, probe.p, &prepared)) {
                ++answered;
                ++kinds[prepared.type];
                ExpectSame(prepared, fresh, probe.what);
            }
            OccFaceNearest either;
            ASSERT_TRUE(Occ_FaceNearest(probe.face, probe.p, &either));
            ExpectSame(either, fresh, probe.what);
            // The whole surface's projection, kept with the face, as one made for the point.
            TopLoc_Location loc;
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(probe.face, loc);
            const gp_Pnt local = probe.p.Transformed(loc.Transformation().Inverted());
            GeomAPI_ProjectPointOnSurf* kept = Occ_FaceSurfaceProjection(probe.face, surface);
            ASSERT_NE(kept, nullptr);
            kept->Perform(local);
            GeomAPI_ProjectPointOnSurf once(local, surface);
            ASSERT_EQ(kept->IsDone(), once.IsDone()) << probe.what;
            ASSERT_EQ(kept->NbPoints(), once.NbPoints()) << probe.what;
            if (once.IsDone()) {
                double ku, kv, ou, ov;
                kept->LowerDistanceParameters(ku, kv);
                once.LowerDistanceParameters(ou, ov);
                EXPECT_NEAR(ku, ou, 1e-9) << probe.what;
                EXPECT_NEAR(kv, ov, 1e-9) << probe.what;
            }
        }
    // The prepared searches answer nearly every point (all but a few ties of a vertex and an edge
    // or of two extrema), and every kind of answer is among them.
    EXPECT_GT(answered, static_cast<int>(2 * probes.size() * 95 / 100));
    for (int k : kinds) EXPECT_GT(k, 0);
    Occ_End();
}

// A point's projection onto a face whose surface is not analytic, found beside the point's nearest
// grid point of the surface where the face holds it clear of its boundary (or on a side of a face
// whose loop runs round its parameter box), lands where the kit's own distance search puts the
// face's nearest point, and on the face: on a tube swept along a B-spline (walls whose loops run
// round their boxes), B-spline tubes with four and with nine radial holes (holes' boxes and
// outlines, annular ends whose outer loops are outlines, faces walked whole and loop by loop) and
// a B-spline sphere (poles), for points on, above and below the faces, beside their edges and
// beyond them.
TEST(OccNearest, ProjectionsOntoSplineFacesLandOnTheKitsNearestPoint)
{
    Occ_Start();
    TColgp_Array1OfPnt spine(1, 4);
    spine(1) = gp_Pnt(0, 0, 0), spine(2) = gp_Pnt(30, 10, 0), spine(3) = gp_Pnt(60, -10, 20), spine(4) = gp_Pnt(90, 0, 30);
    const Handle(Geom_BSplineCurve) path = GeomAPI_PointsToBSpline(spine).Curve();
    const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(path)).Wire();
    gp_Vec start;
    gp_Pnt origin;
    path->D1(path->FirstParameter(), origin, start);
    const gp_Ax2 across(origin, gp_Dir(start));
    BRepBuilderAPI_MakeFace ring(gp_Pln(across), BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(across, 6))).Wire());
    ring.Add(TopoDS::Wire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(across, 3.5))).Wire().Reversed()));
    const TopoDS_Shape swept = BRepOffsetAPI_MakePipe(wire, ring.Face()).Shape();
    auto holedTube = [](int holes) {
        TopoDS_Shape tube = BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(20, 40).Shape(),
                                            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 17, 42).Shape())
                                .Shape();
        for (int i = 0; i < holes; ++i) {
            const double a = 2 * M_PI * (i + 0.5) / holes;
            tube = BRepAlgoAPI_Cut(tube, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 12 + 16 * (i % 2)), gp_Dir(std::cos(a), std::sin(a), 0)), 3, 30).Shape()).Shape();
        }
        return BRepBuilderAPI_NurbsConvert(tube).Shape();
    };
    const struct {
        const char* name;
        TopoDS_Shape shape;
    } solids[] = {{"swept tube", swept},
                  {"B-spline tube of four holes", holedTube(4)},
                  {"B-spline tube of nine holes", holedTube(9)},
                  {"B-spline sphere", BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 7).Shape()).Shape()}};
    std::vector<Probe> probes;
    for (const auto& s : solids) ProbesOf(s.shape, s.name, &probes);
    int landed = 0;
    for (const Probe& probe : probes) {
        TopLoc_Location loc;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(probe.face, loc);
        if (GeomAdaptor_Surface(surface).GetType() != GeomAbs_BSplineSurface) continue;
        SCOPED_TRACE(probe.what);
        OccFaceNearest kit;
        ASSERT_TRUE(Occ_FaceNearestFresh(probe.face, probe.p, &kit));
        const double xyz[3] = {probe.p.X(), probe.p.Y(), probe.p.Z()};
        double uv[2];
        ASSERT_TRUE(Occ_FaceProject(Occ_HandleOf(probe.face, OCC_CLASS_FACE), xyz, uv));
        const gp_Pnt at = surface->Value(uv[0], uv[1]).Transformed(loc.Transformation());
        // Inside the face the kit's own foot; by an edge or a vertex a point no farther than the
        // kit's foot (the surface's point at that foot, the part lying within its tolerance of the
        // surface, or a nearer one on the face's boundary to the accuracy of its loops' curves, a
        // millionth of the face's parameter box), as a deck's digits carry them.
        const double part = kit.type == BRepExtrema_IsOnEdge ? BRep_Tool::Tolerance(TopoDS::Edge(kit.part))
                            : kit.type == BRepExtrema_IsVertex ? BRep_Tool::Tolerance(TopoDS::Vertex(kit.part))
                                                                : 0.0;
        const double within = kit.type == BRepExtrema_IsInFace ? 1e-7 : 1e-5 + 2 * part;
        if (kit.type == BRepExtrema_IsInFace) {
            EXPECT_LT(at.Distance(kit.foot), within);
            EXPECT_NEAR(at.Distance(probe.p), kit.distance, within);
        } else {
            EXPECT_LT(at.Distance(probe.p), kit.distance + within) << "kit's answer of type " << kit.type;
        }
        double box[4];
        BRepTools::UVBounds(probe.face, box[0], box[1], box[2], box[3]);
        const TopAbs_State state =
            BRepClass_FaceClassifier(probe.face, gp_Pnt2d(uv[0], uv[1]), 1e-6 * std::hypot(box[1] - box[0], box[3] - box[2]))
                .State();
        EXPECT_TRUE(state == TopAbs_IN || state == TopAbs_ON) << "state " << state;
        ++landed;
    }
    EXPECT_GT(landed, 300);
    Occ_End();
}

// The feet of points beside an edge on the edge itself, on a cylinder of radius 5 and one of
// radius 5e-6 (the size the engine holds a solid of a thousandth of a millimetre model's size
// at): the midpoints of chords of the edge circles, their feet on the circle by its angle, and a
// point past an end of the seam line, whose foot is that end. The shape search answered the
// circles' start points on the small cylinder.
TEST(OccNearest, AnEdgesFootIsOnItsCurveAtEverySize)
{
    Occ_Start();
    for (double r : {5.0, 5e-6}) {
        SCOPED_TRACE("radius " + std::to_string(r));
        const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), r, 2 * r).Shape();
        int circles = 0, lines = 0;
        for (TopExp_Explorer ex(cylinder, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(ex.Current());
            if (BRep_Tool::Degenerated(e)) continue;
            BRepAdaptor_Curve c(e);
            const int32_t edge = Occ_HandleOf(e, OCC_CLASS_EDGE);
            double out[3], gap = -1;
            if (c.GetType() == GeomAbs_Circle) {
                circles++;
                const double z = c.Value(0).Z();
                for (double a : {0.3, 2.0, 4.4}) {
                    const double b = a + 0.14, m = 0.5 * (a + b);
                    const double xyz[3] = {0.5 * r * (std::cos(a) + std::cos(b)), 0.5 * r * (std::sin(a) + std::sin(b)), z};
                    ASSERT_TRUE(Occ_EdgeFoot(edge, xyz, out, &gap));
                    EXPECT_NEAR(out[0], r * std::cos(m), 1e-9 * r);
                    EXPECT_NEAR(out[1], r * std::sin(m), 1e-9 * r);
                    EXPECT_NEAR(out[2], z, 1e-9 * r);
                    EXPECT_NEAR(gap, r * (1 - std::cos(0.07)), 1e-9 * r);
                }
            } else if (c.GetType() == GeomAbs_Line) {
                lines++;
                const gp_Pnt end = c.Value(c.LastParameter()), start = c.Value(c.FirstParameter());
                const gp_Pnt past = end.Translated(0.5 * gp_Vec(start, end));
                const double xyz[3] = {past.X(), past.Y(), past.Z()};
                ASSERT_TRUE(Occ_EdgeFoot(edge, xyz, out, &gap));
                EXPECT_LT(end.Distance(gp_Pnt(out[0], out[1], out[2])), 1e-9 * r);
                EXPECT_NEAR(gap, r, 1e-9 * r);
            }
        }
        EXPECT_GT(circles, 0);
        EXPECT_GT(lines, 0);
    }
    Occ_End();
}

// Points just off the faces of a cylinder and a cone of radius 5 and of 5e-6, well inside each
// face: each face's foot is the surface's own nearest point. On the small solids the kit's
// classifier read points at nine tenths of the flat ends' radius as outside them, and the distance
// search sent them to the rims.
TEST(OccNearest, PointsInsideAnalyticFacesLandOnTheirFeetAtEverySize)
{
    Occ_Start();
    for (double r : {5.0, 5e-6}) {
        const gp_Ax2 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
        for (const bool cone : {false, true}) {
            SCOPED_TRACE(std::string(cone ? "cone" : "cylinder") + " of radius " + std::to_string(r));
            const TopoDS_Shape solid = cone ? BRepPrimAPI_MakeCone(axis, r, 0.4 * r, 2 * r).Shape()
                                            : BRepPrimAPI_MakeCylinder(axis, r, 2 * r).Shape();
            int faces = 0;
            for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
                const TopoDS_Face face = TopoDS::Face(ex.Current());
                const int32_t handle = Occ_HandleOf(face, OCC_CLASS_FACE);
                BRepAdaptor_Surface a(face);
                faces++;
                for (double angle : {0.4, 2.1, 3.5, 5.9}) {
                    double xyz[3], foot[3];
                    if (a.GetType() == GeomAbs_Plane) {
                        // Nine tenths of the way out on the end, a hundredth of the radius off it.
                        const double z = a.Plane().Location().Z(), rim = cone && z > r ? 0.4 * r : r;
                        foot[0] = 0.9 * rim * std::cos(angle), foot[1] = 0.9 * rim * std::sin(angle), foot[2] = z;
                        xyz[0] = foot[0], xyz[1] = foot[1], xyz[2] = z + (z > r ? 0.01 : -0.01) * r;
                    } else {
                        // A hundredth of the radius out from the side halfway along, on its normal.
                        gp_Pnt p;
                        gp_Vec du, dv;
                        a.D1(angle, 0.5 * (a.FirstVParameter() + a.LastVParameter()), p, du, dv);
                        gp_Vec n = du.Crossed(dv);
                        n.Normalize();
                        if (n.Dot(gp_Vec(p.X(), p.Y(), 0)) < 0) n.Reverse();
                        foot[0] = p.X(), foot[1] = p.Y(), foot[2] = p.Z();
                        for (int d = 0; d < 3; d++) xyz[d] = foot[d] + 0.01 * r * n.Coord(d + 1);
                    }
                    double uv[2], out[3];
                    ASSERT_TRUE(Occ_FaceProject(handle, xyz, uv));
                    ASSERT_TRUE(Occ_FaceEval(handle, uv[0], uv[1], out, nullptr, nullptr));
                    EXPECT_LT(gp_Pnt(out[0], out[1], out[2]).Distance(gp_Pnt(foot[0], foot[1], foot[2])), 1e-9 * r)
                        << "angle " << angle << " on a face of type " << a.GetType();
                }
            }
            EXPECT_EQ(faces, 3);
        }
    }
    Occ_End();
}

// A sphere of radius 4 and of 4e-4 and 4e-6 (the sizes the engine holds a ball of a tenth and of a
// thousandth of a millimetre model's size at) split into quarters round its axis and at its
// equator: a point along any edge of a piece lands on its place in that piece's parameters. The
// cuts' curves were approximations on which the kit's search, on the small spheres, answered a
// vertex a third of the radius away for points along them, and the surface mesher refused the
// pieces ("Boundary contains coincident locations").
TEST(OccNearest, TheCutsOfASplitSphereHoldTheirPointsAtEverySize)
{
    Occ_Start();
    for (double r : {4.0, 4e-4, 4e-6}) {
        SCOPED_TRACE("radius " + std::to_string(r));
        const double centre[3] = {0, 0, 0};
        int32_t whole = 0, split = 0, warnings = 0;
        ASSERT_EQ(Occ_MakeSphere(centre, r, &whole), OCC_OK);
        ASSERT_EQ(Occ_SplitClosedFaces(whole, &split, &warnings), OCC_OK);
        const TopoDS_Shape pieces = Occ_Shape(split);
        int faces = 0, points = 0;
        for (TopExp_Explorer fx(pieces, TopAbs_FACE); fx.More(); fx.Next(), ++faces) {
            const TopoDS_Face face = TopoDS::Face(fx.Current());
            const int32_t handle = Occ_HandleOf(face, OCC_CLASS_FACE);
            for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
                const TopoDS_Edge e = TopoDS::Edge(ex.Current());
                if (BRep_Tool::Degenerated(e)) continue;
                BRepAdaptor_Curve c(e);
                for (double a : {0.1, 0.25, 0.5, 0.7, 0.9}) {
                    const gp_Pnt q = c.Value(c.FirstParameter() + a * (c.LastParameter() - c.FirstParameter()));
                    const double xyz[3] = {q.X(), q.Y(), q.Z()};
                    double uv[2], out[3];
                    ASSERT_TRUE(Occ_FaceProject(handle, xyz, uv));
                    ASSERT_TRUE(Occ_FaceEval(handle, uv[0], uv[1], out, nullptr, nullptr));
                    EXPECT_LT(q.Distance(gp_Pnt(out[0], out[1], out[2])), 1e-9 * r) << "face " << faces << " at " << a;
                    points++;
                }
            }
        }
        EXPECT_EQ(faces, 8);
        EXPECT_GT(points, 0);
    }
    Occ_End();
}

}  // namespace
