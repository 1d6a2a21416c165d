// Sheets built from geometry: analytic, swept, spun, lofted and point-grid surfaces as free
// surfaces, one-face sheets over parameter boxes, sheets bounded by loops of curves, the sphere
// patch, sewing sheets together and sweeping a sheet into a solid.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <GeomConvert.hxx>
#include <GeomFill.hxx>
#include <GeomFill_AppSurf.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <GeomFill_Line.hxx>
#include <GeomFill_SectionGenerator.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <gp_Vec2d.hxx>
#include <ShapeAnalysis.hxx>
#include <TopLoc_Location.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <exception>

#include "platform/occ/occ_sheets_internal.h"

namespace {

// The kit's face maker takes this as the tolerance for a side of the parameter box that shrinks to
// a point, such as a sphere's pole or a cone's apex; such a side becomes a degenerate edge.
constexpr double OCC_SHEET_TOL = 1e-7;
constexpr double OCC_SHEET_BIG = 1e7;  // bounds of the face that holds an unbounded surface

// Scales v to unit length and leaves *d alone on failure. A null pointer or a component that is
// not finite is turned away here, so callers test their direction arguments by this call alone.
bool Dir(const double* v, gp_Dir* d)
{
    if (!OccSheet_Finite3(v)) return false;
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vector this short has no usable direction, and gp_Dir raises on a zero vector, so the
    // refusal has to come before the division.
    if (!(len > 1e-12)) return false;
    *d = gp_Dir(v[0] / len, v[1] / len, v[2] / len);
    return true;
}
gp_Pnt Pnt(const double* p) { return gp_Pnt(p[0], p[1], p[2]); }

// A frame on loc with main direction axis and x direction the part of ref across it (any
// direction across when ref is parallel or missing).
bool SheetFrame(const double* loc, const double* axis, const double* ref, gp_Ax3* out)
{
    gp_Dir n;
    if (!OccSheet_Finite3(loc) || !Dir(axis, &n)) return false;
    gp_Dir x;
    // The kit raises when the x direction is parallel to the main one, and IsParallel also catches
    // the opposite direction. A ref that is slanted but not parallel is fine: axis (0,0,1) with
    // ref (1,0,5) gives the x direction (1,0,0).
    if (ref != nullptr && Dir(ref, &x) && !x.IsParallel(n, 1e-9)) {
        *out = gp_Ax3(Pnt(loc), n, x);
    } else {
        *out = gp_Ax3(Pnt(loc), n);
    }
    return true;
}

// A surface handle: a face of the surface over its bounds, clipped where they are unbounded.
int32_t HoldSurface(const Handle(Geom_Surface) & s, int32_t* surface)
{
    // Loft reports failure by a null surface and its callers pass the result straight in, so this
    // test is what turns it into an error code.
    if (s.IsNull()) return OCC_FAILED;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    // A plane is unbounded in both parameters and becomes a square from -1e7 to 1e7 each way. A
    // cylinder keeps u from 0 to 2π, which lies well inside the limits, and has v alone clipped.
    u0 = std::max(u0, -OCC_SHEET_BIG);
    u1 = std::min(u1, OCC_SHEET_BIG);
    v0 = std::max(v0, -OCC_SHEET_BIG);
    v1 = std::min(v1, OCC_SHEET_BIG);
    BRepBuilderAPI_MakeFace face(s, u0, u1, v0, v1, OCC_SHEET_TOL);
    if (!face.IsDone()) return OCC_FAILED;
    *surface = Occ_HandleOf(face.Face(), OCC_CLASS_SURFACE);
    // A zero handle counts as failure even though the face itself was built.
    return *surface != 0 ? OCC_OK : OCC_FAILED;
}

// A one-face sheet of s over the box, the face checked.
int32_t SheetOver(const Handle(Geom_Surface) & s, double u0, double u1, double v0, double v1, int32_t* body)
{
    // Both spans must be strictly ascending. Written as negated comparisons, the tests also refuse
    // a bound that is not a number. Callers with a negative length or angle swap the bounds before
    // they come here.
    if (!(u1 > u0) || !(v1 > v0)) return OCC_FAILED;
    BRepBuilderAPI_MakeFace face(s, u0, u1, v0, v1, OCC_SHEET_TOL);
    if (!face.IsDone()) return OCC_FAILED;
    // MakeFace can report success for a face that the full topology check refuses, for instance on
    // a surface that is bad inside the box, so both are asked before the body is made.
    if (!BRepCheck_Analyzer(face.Face()).IsValid()) return OCC_FAILED;
    return Occ_Finish(Occ_SheetOfFace(face.Face()), body);
}

// A face of s bounded by wires, the first the outer: each wire gets its curves on the surface and
// runs so that the outer bounds the face and the others cut holes from it. Null when the kit's
// check refuses the face.
TopoDS_Face FaceOfWires(const Handle(Geom_Surface) & s, const std::vector<TopoDS_Wire>& wires, double tolerance)
{
    if (wires.empty()) return TopoDS_Face();
    // This face is built for its surface, not its boundary: EmptyCopied then gives bare faces on
    // the same surface without wires, which serve for the fixing, the sense test and the result.
    BRepBuilderAPI_MakeFace first(s, wires[0], Standard_True);
    if (!first.IsDone()) return TopoDS_Face();
    const TopoDS_Face bare = TopoDS::Face(first.Face().EmptyCopied());
    TopoDS_Face face = TopoDS::Face(bare.EmptyCopied());
    BRep_Builder b;
    std::vector<TopoDS_Wire> fixed;
    for (size_t i = 0; i < wires.size(); ++i) {
        // The wire is fixed against the bare face, since the curves on the surface and the gaps
        // between edges can be judged only with the surface known. This has to come before the
        // sense test, which reads those curves.
        ShapeFix_Wire fix(wires[i], bare, tolerance);
        fix.Perform();
        TopoDS_Wire w = fix.Wire();
        // Each loop is tried on a face of its own, because the test of its sense would otherwise
        // be swayed by the loops added before it.
        TopoDS_Face alone = TopoDS::Face(bare.EmptyCopied());
        b.Add(alone, w);
        // IsOuterBound tells whether the lone wire encloses a finite region. Loop 0 has to answer
        // true and the others false, and a loop with the wrong answer is reversed. A hole drawn in
        // the same sense as the outer loop answers true at i = 1, so it is turned to cut material
        // away.
        if (ShapeAnalysis::IsOuterBound(alone) != (i == 0)) w.Reverse();
        b.Add(face, w);
        fixed.push_back(w);
    }
    // Runs before the validity check, so that the check judges the curves the face will finally
    // carry.
    OccSheet_ExactFlatCurves(face);
    if (BRepCheck_Analyzer(face).IsValid()) return face;
    // An outer loop that runs along the seam of a periodic surface bounds the whole surface on
    // its own, so that the test above cannot tell its sense: the face of every loop reversed is
    // the one bounded by them.
    TopoDS_Face reversed = TopoDS::Face(bare.EmptyCopied());
    // Built from the wires already fixed and turned, so outer and holes keep their opposite senses
    // while the whole set flips.
    for (const TopoDS_Wire& w : fixed) b.Add(reversed, TopoDS::Wire(w.Reversed()));
    if (BRepCheck_Analyzer(reversed).IsValid()) return reversed;
    return TopoDS_Face();
}

}  // namespace

// The five analytic makers from here to the torus work alike: SheetFrame checks and builds the
// frame, the sizes are tested, and HoldSurface wraps the surface in a face. The result is a
// surface handle, not a body.
int32_t Occ_MakePlaneSurface(const double origin[3], const double normal[3], const double ref[3], int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        gp_Ax3 ax;
        if (!SheetFrame(origin, normal, ref, &ax)) return OCC_FAILED;
        return HoldSurface(new Geom_Plane(ax), surface);
    });
}

int32_t Occ_MakeCylinderSurface(const double base[3], const double axis[3], const double ref[3], double radius,
                                int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        gp_Ax3 ax;
        // The comparison is negated so that a radius that is not a number fails as well as zero or
        // a negative one; the finite test then removes infinity.
        if (!SheetFrame(base, axis, ref, &ax) || !(radius > 0.0) || !std::isfinite(radius)) return OCC_FAILED;
        return HoldSurface(new Geom_CylindricalSurface(ax, radius), surface);
    });
}

int32_t Occ_MakeConeSurface(const double base[3], const double axis[3], const double ref[3], double radius,
                            double halfAngle, int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        gp_Ax3 ax;
        // Unlike the cylinder and the sphere, a cone may have radius zero at its base point: the
        // frame's origin is then the apex.
        if (!SheetFrame(base, axis, ref, &ax) || !(radius >= 0.0) || !std::isfinite(radius)) return OCC_FAILED;
        // The half angle is in radians and must lie strictly between 0 and π/2. At 0 the cone
        // would degenerate into a cylinder and at π/2 into a plane, and the kit's constructor
        // raises at both ends.
        if (!(halfAngle > 1e-9) || !(halfAngle < M_PI / 2 - 1e-9)) return OCC_FAILED;
        return HoldSurface(new Geom_ConicalSurface(ax, halfAngle, radius), surface);
    });
}

int32_t Occ_MakeSphereSurface(const double centre[3], const double axis[3], const double ref[3], double radius,
                              int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        gp_Ax3 ax;
        if (!SheetFrame(centre, axis, ref, &ax) || !(radius > 0.0) || !std::isfinite(radius)) return OCC_FAILED;
        return HoldSurface(new Geom_SphericalSurface(ax, radius), surface);
    });
}

int32_t Occ_MakeTorusSurface(const double centre[3], const double axis[3], double major, double minor, int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        gp_Ax3 ax;
        // Major above minor keeps the tube from touching or crossing itself on the axis: 5 and 2
        // pass, 2 and 2 do not. Since minor lies below major, the finite test on major covers
        // both. With no ref passed, the kit picks where u starts.
        if (!SheetFrame(centre, axis, nullptr, &ax) || !(minor > 0.0) || !(major > minor) || !std::isfinite(major))
            return OCC_FAILED;
        return HoldSurface(new Geom_ToroidalSurface(ax, major, minor), surface);
    });
}

int32_t Occ_MakeSweptSurface(int32_t curve, const double vec[3], int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        double t0 = 0, t1 = 0;
        Handle(Geom_Curve) c = OccSheet_CurveOf(curve, &t0, &t1);
        gp_Dir d;
        // Dir also refuses a zero vec, so the length taken below cannot be zero.
        if (c.IsNull() || !Dir(vec, &d)) return OCC_FAILED;
        Handle(Geom_Surface) s = new Geom_SurfaceOfLinearExtrusion(new Geom_TrimmedCurve(c, t0, t1), d);
        const double len = std::sqrt(vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2]);
        // The extrusion's direction is a unit vector, so v measures distance: vec (0,0,5) gives v
        // from 0 to 5. The face is made here and not by HoldSurface, because the surface is
        // unbounded in v and would be held out to 1e7 either way.
        BRepBuilderAPI_MakeFace face(s, t0, t1, 0.0, len, OCC_SHEET_TOL);
        if (!face.IsDone()) return OCC_FAILED;
        *surface = Occ_HandleOf(face.Face(), OCC_CLASS_SURFACE);
        return *surface != 0 ? OCC_OK : OCC_FAILED;
    });
}

int32_t Occ_MakeSpunSurface(int32_t curve, const double point[3], const double dir[3], int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        double t0 = 0, t1 = 0;
        Handle(Geom_Curve) c = OccSheet_CurveOf(curve, &t0, &t1);
        gp_Dir d;
        if (c.IsNull() || !OccSheet_Finite3(point) || !Dir(dir, &d)) return OCC_FAILED;
        // The profile is trimmed to its interval first, which bounds v. The angle u has its
        // natural range of 0 to 2π, so the held face is the full turn.
        return HoldSurface(new Geom_SurfaceOfRevolution(new Geom_TrimmedCurve(c, t0, t1), gp_Ax1(Pnt(point), d)),
                           surface);
    });
}

namespace {

// A surface lofted through B-spline sections in order (ruled between two when ruled), u along
// the sections: the first section's ends are the corners at v low.
Handle(Geom_Surface) Loft(std::vector<Handle(Geom_BSplineCurve)>& cs, bool ruled)
{
    const int32_t count = static_cast<int32_t>(cs.size());
    Handle(Geom_Surface) s;
    // Two ruled sections are joined directly by the kit's ruled surface. Other cases, including
    // two sections that are not ruled, go through the approximation below.
    if (ruled && count == 2) {
        s = GeomFill::Surface(cs[0], cs[1]);
    } else {
        GeomFill_SectionGenerator sections;
        for (const auto& b : cs) sections.AddCurve(b);
        // Perform brings the sections to a common degree and knot vector, which the approximation
        // needs because it works on the poles of the sections side by side.
        sections.Perform(1e-9);
        Handle(GeomFill_Line) line = new GeomFill_Line(count);
        // The degree across the sections: 3 sections give 2, 12 sections give the cap of 8, and
        // ruled always gives 1. The lower limit handed to the approximation drops along with it,
        // so it does not exceed the upper one.
        const int32_t degree = ruled ? 1 : std::min(count - 1, 8);
        GeomFill_AppSurf app(std::min(2, degree), degree, 1e-7, 1e-7, 0);
        // Ruled sections may meet at a crease, so position continuity is enough there; a smooth
        // loft is asked for continuous curvature.
        app.SetContinuity(ruled ? GeomAbs_C0 : GeomAbs_C2);
        app.PerformSmoothing(line, sections);
        if (!app.IsDone()) return nullptr;
        s = new Geom_BSplineSurface(app.SurfPoles(), app.SurfWeights(), app.SurfUKnots(), app.SurfVKnots(),
                                    app.SurfUMults(), app.SurfVMults(), app.UDegree(), app.VDegree());
    }
    if (s.IsNull()) return nullptr;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    const gp_Pnt a = cs[0]->Value(cs[0]->FirstParameter()), b = cs[0]->Value(cs[0]->LastParameter());
    // Checks which parameter runs along the sections. The end b of section 0 belongs at (u1, v0);
    // if it is found at (u0, v1) instead, u and v are exchanged. With a closed first section its
    // two ends coincide and tell nothing, so the test is skipped.
    if (a.Distance(b) > 1e-7 && s->Value(u1, v0).Distance(b) > 1e-5 && s->Value(u0, v1).Distance(b) <= 1e-5) {
        Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(s);
        if (bs.IsNull()) return nullptr;
        bs->ExchangeUV();
    }
    return s;
}

}  // namespace

int32_t Occ_MakeLoftSurface(const int32_t* curves, int32_t count, bool ruled, int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        if (curves == nullptr || count < 2) return OCC_FAILED;
        std::vector<Handle(Geom_BSplineCurve)> cs;
        for (int32_t i = 0; i < count; ++i) {
            double t0 = 0, t1 = 0;
            Handle(Geom_Curve) c = OccSheet_CurveOf(curves[i], &t0, &t1);
            // An interval that is empty or runs backwards is refused before it reaches the trimmed
            // curve.
            if (c.IsNull() || !(t1 > t0)) return OCC_FAILED;
            Handle(Geom_BSplineCurve) b = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, t0, t1));
            if (b.IsNull()) return OCC_FAILED;
            // A periodic curve has no ends of its own in its knot vector. Opening it gives a
            // clamped curve, whose first and last poles are the ends that Loft compares.
            if (b->IsPeriodic()) b->SetNotPeriodic();
            cs.push_back(b);
        }
        return HoldSurface(Loft(cs, ruled), surface);
    });
}

// The sections lie one after another in points, three doubles to a point, with runs[r] giving the
// number of points in section r. With runs {3, 4} the first section reads doubles 0 to 8 and the
// second 9 to 20. The apex follows the last run.
int32_t Occ_MakeApexLoftSurface(const double* points, const int32_t* runs, int32_t runCount, const double apex[3],
                                int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        if (points == nullptr || runs == nullptr || runCount < 1 || !OccSheet_Finite3(apex)) return OCC_FAILED;
        std::vector<Handle(Geom_BSplineCurve)> cs;
        size_t at = 0;
        for (int32_t r = 0; r < runCount; ++r) {
            if (runs[r] < 2) return OCC_FAILED;
            Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, runs[r]);
            // The offset moves on with each point and is not reset between runs, which is how the
            // next section finds its start.
            for (int32_t i = 0; i < runs[r]; ++i, at += 3) {
                if (!OccSheet_Finite3(points + at)) return OCC_FAILED;
                pts->SetValue(i + 1, Pnt(points + at));
                // The kit's array counts from 1, so Value(i) is the point before the one just
                // stored. Coinciding neighbours would give the interpolation a zero parameter
                // step.
                if (i > 0 && pts->Value(i).Distance(pts->Value(i + 1)) <= 1e-9) return OCC_FAILED;
            }
            GeomAPI_Interpolate through(pts, Standard_False, 1e-9);
            through.Perform();
            if (!through.IsDone()) return OCC_FAILED;
            cs.push_back(through.Curve());
        }
        // The apex: a section shrunk to a point.
        TColgp_Array1OfPnt tip(1, 2);
        // Both poles of this line are the apex, so it has the same position at each parameter
        // while still being a proper curve that can be lofted.
        tip.SetValue(1, Pnt(apex));
        tip.SetValue(2, Pnt(apex));
        TColStd_Array1OfReal knots(1, 2);
        TColStd_Array1OfInteger mults(1, 2);
        knots.SetValue(1, 0.0);
        knots.SetValue(2, 1.0);
        // For degree 1 an end knot of multiplicity 2 clamps the curve to its poles. The
        // multiplicities must add up to poles plus degree plus one: 2 + 2 = 2 + 1 + 1.
        mults.SetValue(1, 2);
        mults.SetValue(2, 2);
        cs.push_back(new Geom_BSplineCurve(tip, knots, mults, 1));
        // One run plus the tip already makes the two sections Loft needs, and its degree across
        // them is then 1. More runs raise the degree and round the surface on its way to the apex.
        return HoldSurface(Loft(cs, false), surface);
    });
}

int32_t Occ_MakeGridSurface(const double* points, int32_t nu, int32_t nv, int32_t* surface)
{
    return OccSheet_Run(surface, [&]() -> int32_t {
        // At least two points each way are needed. The product is taken in 64 bits, so large
        // counts cannot wrap round and slip under the limit of 1048576 points.
        if (points == nullptr || nu < 2 || nv < 2 || static_cast<int64_t>(nu) * nv > (1 << 20)) return OCC_FAILED;
        TColgp_Array2OfPnt grid(1, nu, 1, nv);
        for (int32_t i = 0; i < nu; ++i)
            for (int32_t j = 0; j < nv; ++j) {
                // The points are stored with j running fastest. With nv = 4, the point i = 1, j =
                // 2 is number 6 and starts at double 18. The kit's grid counts from 1, hence the
                // shifted indices below.
                const double* p = points + 3 * (static_cast<size_t>(i) * nv + j);
                if (!OccSheet_Finite3(p)) return OCC_FAILED;
                grid.SetValue(i + 1, j + 1, Pnt(p));
            }
        // Coinciding neighbours (a repeated row or column) give no surface.
        for (int32_t i = 1; i <= nu; ++i)
            for (int32_t j = 1; j <= nv; ++j) {
                // Neighbours are compared in both directions, so a single coinciding pair is
                // enough to refuse the grid, not just a whole repeated row.
                if (i < nu && grid(i, j).Distance(grid(i + 1, j)) <= 1e-9) return OCC_FAILED;
                if (j < nv && grid(i, j).Distance(grid(i, j + 1)) <= 1e-9) return OCC_FAILED;
            }
        GeomAPI_PointsToBSplineSurface fit;
        fit.Interpolate(grid);
        if (!fit.IsDone()) return OCC_FAILED;
        return HoldSurface(fit.Surface(), surface);
    });
}

int32_t Occ_SurfaceBox(int32_t surface, double box[4])
{
    // No output handle is passed to the guard here, so box keeps its old contents when the call
    // fails.
    return OccSheet_Run(nullptr, [&]() -> int32_t {
        const int32_t cls = Occ_Class(surface);
        if ((cls != OCC_CLASS_SURFACE && cls != OCC_CLASS_FACE) || box == nullptr) return OCC_BAD_HANDLE;
        // Reads the surface beneath the face, so the bounds below ignore the face's trimming: a
        // plane reports the kit's values for infinity, not the 1e7 at which HoldSurface clipped
        // its face.
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(Occ_Shape(surface)));
        if (s.IsNull()) return OCC_FAILED;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        s->Bounds(u0, u1, v0, v1);
        // The order is u low, v low, u high, v high.
        box[0] = u0;
        box[1] = v0;
        box[2] = u1;
        box[3] = v1;
        return OCC_OK;
    });
}

int32_t Occ_SurfaceEval(int32_t surface, double u, double v, double xyz[3])
{
    return OccSheet_Run(nullptr, [&]() -> int32_t {
        const int32_t cls = Occ_Class(surface);
        if ((cls != OCC_CLASS_SURFACE && cls != OCC_CLASS_FACE) || xyz == nullptr) return OCC_BAD_HANDLE;
        if (!std::isfinite(u) || !std::isfinite(v)) return OCC_FAILED;
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(Occ_Shape(surface)));
        if (s.IsNull()) return OCC_FAILED;
        // The point is taken from the surface itself, so u and v may lie outside the face's
        // boundary without an error.
        const gp_Pnt p = s->Value(u, v);
        xyz[0] = p.X(), xyz[1] = p.Y(), xyz[2] = p.Z();
        return OCC_OK;
    });
}

int32_t Occ_MakeRectangleSheet(const double origin[3], const double normal[3], const double ref[3], double width,
                               double height, int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        gp_Ax3 ax;
        if (!SheetFrame(origin, normal, ref, &ax) || !(width > 0.0) || !(height > 0.0) || !std::isfinite(width) ||
            !std::isfinite(height))
            return OCC_FAILED;
        // The origin is the middle of the rectangle: a width of 4 runs from -2 to 2 along the
        // frame's x direction, which follows ref.
        return SheetOver(new Geom_Plane(ax), -width / 2, width / 2, -height / 2, height / 2, body);
    });
}

int32_t Occ_MakeSweptSheet(int32_t curve, double t0, double t1, const double dir[3], double length, int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        double a = 0, b = 0;
        Handle(Geom_Curve) c = OccSheet_CurveOf(curve, &a, &b);
        gp_Dir d;
        if (c.IsNull() || !Dir(dir, &d) || !std::isfinite(length) || !std::isfinite(t0) || !std::isfinite(t1))
            return OCC_FAILED;
        // The wanted part must lie within the curve's own interval, give or take 1e-9 for
        // rounding. Whether t0 comes before t1 is left to SheetOver, which refuses an empty or
        // reversed span.
        if (t0 < a - 1e-9 || t1 > b + 1e-9) return OCC_FAILED;
        Handle(Geom_Surface) s = new Geom_SurfaceOfLinearExtrusion(c, d);
        // A negative length sweeps against dir: -3 gives v from -3 to 0, so the box still ascends.
        // Length zero takes the second branch with an empty span and fails in SheetOver.
        return length > 0 ? SheetOver(s, t0, t1, 0.0, length, body) : SheetOver(s, t0, t1, length, 0.0, body);
    });
}

int32_t Occ_MakeSpunSheet(int32_t curve, double t0, double t1, const double point[3], const double dir[3], double angle,
                          int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        double a = 0, b = 0;
        Handle(Geom_Curve) c = OccSheet_CurveOf(curve, &a, &b);
        gp_Dir d;
        if (c.IsNull() || !OccSheet_Finite3(point) || !Dir(dir, &d) || !std::isfinite(t0) || !std::isfinite(t1))
            return OCC_FAILED;
        // The angle is in radians, either sign, up to a full turn with a little room for rounding.
        // The first comparison is negated so that an angle that is not a number fails too.
        if (t0 < a - 1e-9 || t1 > b + 1e-9 || !(std::fabs(angle) > 1e-12) || std::fabs(angle) > 2 * M_PI + 1e-9)
            return OCC_FAILED;
        // A negative angle turns the other way round the axis: -π/2 makes the face run in u from
        // -π/2 to 0, with the profile still at u = 0.
        Handle(Geom_Surface) s = new Geom_SurfaceOfRevolution(c, gp_Ax1(Pnt(point), d));
        // The kit's surface takes the angle as u: the face spans the angle across the profile's span.
        return angle > 0 ? SheetOver(s, 0.0, angle, t0, t1, body) : SheetOver(s, angle, 0.0, t0, t1, body);
    });
}

int32_t Occ_MakeSpherePatch(const double centre[3], const double axis[3], const double ref[3], double radius,
                            int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        gp_Dir a, b;
        if (!OccSheet_Finite3(centre) || !Dir(axis, &a) || !Dir(ref, &b) || !(radius > 0.0) || !std::isfinite(radius))
            return OCC_FAILED;
        // The corners below are built on three mutually square directions, so axis and ref must be
        // perpendicular. For unit vectors the dot product is the cosine, and 1e-6 allows for
        // rounding.
        if (std::fabs(a.Dot(b)) > 1e-6) return OCC_FAILED;
        const gp_Pnt o = Pnt(centre);
        const gp_Dir w = b.Crossed(a);
        const double h = radius / 2;
        const gp_Vec vw(w), va(a), vb(b);
        // The corners of a cube's face on the ref side, later pushed out to the sphere. With axis
        // (0,0,1), ref (1,0,0) and radius 2, w is (0,-1,0) and h is 1, so corner 0 is (1,-1,-1)
        // and lands near (1.155,-1.155,-1.155). Seen from outside, the four run counterclockwise.
        const gp_Vec corner[4] = {h * vw - h * va + h * vb, -h * vw - h * va + h * vb, -h * vw + h * va + h * vb,
                                  h * vw + h * va + h * vb};
        // Only the direction of v counts, because it is normalised before it is scaled to the
        // radius.
        auto onSphere = [&](const gp_Vec& v) { return o.Translated(v.Normalized() * radius); };
        // The sphere's seam runs opposite the patch, which so lies inside one period and off the poles.
        Handle(Geom_SphericalSurface) sphere = new Geom_SphericalSurface(gp_Ax3(o, a, b.Reversed()), radius);
        BRepBuilderAPI_MakeWire wire;
        for (int i = 0; i < 4; ++i) {
            const gp_Vec &p = corner[i], &q = corner[(i + 1) % 4];
            // The middle of the cube's edge, pushed to the sphere, lies in one plane with both
            // corners and the centre. The arc through the three points is therefore part of a
            // great circle and lies on the sphere.
            GC_MakeArcOfCircle arc(onSphere(p), onSphere((p + q) / 2), onSphere(q));
            if (!arc.IsDone()) return OCC_FAILED;
            BRepBuilderAPI_MakeEdge edge(arc.Value());
            if (!edge.IsDone()) return OCC_FAILED;
            wire.Add(edge.Edge());
            if (!wire.IsDone()) return OCC_FAILED;
        }
        // On this sphere the patch reaches from 3π/4 to 5π/4 in u and from -π/4 to π/4 in v, so
        // its loop meets neither the seam nor a pole.
        const TopoDS_Face face = FaceOfWires(sphere, {wire.Wire()}, 1e-7);
        if (face.IsNull()) return OCC_FAILED;
        return Occ_Finish(Occ_SheetOfFace(face), body);
    });
}

int32_t Occ_SewSheets(const int32_t* bodies, int32_t count, double tolerance, int32_t* body, bool* closed)
{
    // Cleared ahead of the guard, so it also reads false when the session is not running.
    if (closed != nullptr) *closed = false;
    return OccSheet_Run(body, [&]() -> int32_t {
        if (bodies == nullptr || count < 2 || !(tolerance > 0.0)) return OCC_FAILED;
        BRepBuilderAPI_Sewing sew(tolerance);
        int32_t faces = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (Occ_Class(bodies[i]) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
            const TopoDS_Shape s = Occ_Shape(bodies[i]);
            // Faces are counted on the way in, to be compared with the sewn shell at the end.
            for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) ++faces;
            sew.Add(s);
        }
        sew.Perform();
        const TopoDS_Shape r = sew.SewedShape();
        // With no edge shared between two faces nothing was joined, even if a shape came back.
        if (r.IsNull() || sew.NbContigousEdges() < 1) return OCC_FAILED;
        TopoDS_Shell shell;
        int32_t shells = 0;
        for (TopExp_Explorer ex(r, TopAbs_SHELL); ex.More(); ex.Next()) {
            shell = TopoDS::Shell(ex.Current());
            ++shells;
        }
        // Sheets that fall into separate groups give several shells and are refused, since the
        // result has to be one connected sheet.
        if (shells != 1) return OCC_FAILED;
        int32_t kept = 0;
        // One shell does not yet prove that everything was joined: with two faces sewn and a third
        // left loose, kept is 2 against 3 faces.
        for (TopExp_Explorer ex(shell, TopAbs_FACE); ex.More(); ex.Next()) ++kept;
        if (kept != faces) return OCC_FAILED;  // a face left out of the one shell
        OccSheet_ExactFlatCurves(shell);
        // Closed means the shell has no free edge left, which is what Occ_EncloseVolume asks of
        // its input.
        if (closed != nullptr) *closed = BRep_Tool::IsClosed(shell);
        return Occ_Finish(shell, body);
    });
}

int32_t Occ_EncloseVolume(int32_t sheet, int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        if (Occ_Class(sheet) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
        const TopoDS_Shape s = Occ_Shape(sheet);
        // The body must itself be a shell; a solid or a shell with open edges encloses nothing
        // that could be filled here.
        if (s.ShapeType() != TopAbs_SHELL || !BRep_Tool::IsClosed(s)) return OCC_FAILED;
        BRepBuilderAPI_MakeSolid make(TopoDS::Shell(s));
        if (!make.IsDone()) return OCC_FAILED;
        TopoDS_Solid solid = make.Solid();
        GProp_GProps props;
        // The volume is signed by the way the faces look: a cube of side 2 whose faces look inward
        // measures -8, and reversing the solid makes it 8. The check comes after the turn so that
        // it judges the final orientation.
        BRepGProp::VolumeProperties(solid, props);
        if (props.Mass() < 0) solid.Reverse();  // the shell faced inward
        if (!BRepCheck_Analyzer(solid).IsValid()) return OCC_FAILED;
        return Occ_Finish(solid, body);
    });
}

int32_t Occ_SweepIntoSolid(int32_t sheetOrFace, const double vec[3], int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        const int32_t cls = Occ_Class(sheetOrFace);
        if (cls != OCC_CLASS_BODY && cls != OCC_CLASS_FACE) return OCC_BAD_HANDLE;
        gp_Dir d;
        if (!Dir(vec, &d)) return OCC_FAILED;
        TopoDS_Shape s = Occ_Shape(sheetOrFace);
        // A face handle needs no such test; a body does, because solids share the same handle
        // class.
        if (cls == OCC_CLASS_BODY && Occ_BodyType(sheetOrFace) != OCC_BODY_SHEET) return OCC_FAILED;
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(s, TopAbs_FACE, faces);
        // The kit sweeps a face into a solid but a shell into a compound solid, so a sheet of one
        // face is stripped down to that face first.
        if (faces.Extent() == 1) s = faces(1);
        BRepPrimAPI_MakePrism prism(s, gp_Vec(vec[0], vec[1], vec[2]));
        if (!prism.IsDone()) return OCC_FAILED;
        TopoDS_Shape r = prism.Shape();
        TopTools_IndexedMapOfShape solids;
        TopExp::MapShapes(r, TopAbs_SOLID, solids);
        if (solids.Extent() < 1) return OCC_FAILED;
        // A single solid is taken out of whatever holds it. A sheet of several faces can give
        // several solids, and then the whole swept shape is kept.
        if (solids.Extent() == 1) r = solids(1);
        if (!BRepCheck_Analyzer(r).IsValid()) return OCC_FAILED;
        return Occ_Finish(r, body);
    });
}

int32_t Occ_MakeBoundedSheet(int32_t surface, const int32_t* curves, const int32_t* loopOf, int32_t count,
                             double tolerance, int32_t* body, const double* turn)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        const int32_t cls = Occ_Class(surface);
        if ((cls != OCC_CLASS_SURFACE && cls != OCC_CLASS_FACE) || curves == nullptr || loopOf == nullptr || count < 1)
            return OCC_BAD_HANDLE;
        // An unusable tolerance is replaced by 1e-6 and not reported as an error.
        if (!(tolerance > 0.0) || !std::isfinite(tolerance) || tolerance > 1.0) tolerance = 1e-6;
        Handle(Geom_Surface) surf = BRep_Tool::Surface(TopoDS::Face(Occ_Shape(surface)));
        if (surf.IsNull()) return OCC_FAILED;
        std::vector<TopoDS_Wire> wires;
        // Consecutive equal values in loopOf form one loop: {0,0,0,1,1} gives two wires, the first
        // of them the outer boundary. A value that comes back later starts a new loop. The inner
        // loop moves i on at least once, so the outer one always advances.
        for (int32_t i = 0; i < count;) {
            const int32_t loop = loopOf[i];
            BRepBuilderAPI_MakeWire wire;
            for (; i < count && loopOf[i] == loop; ++i) {
                double t0 = 0, t1 = 0;
                Handle(Geom_Curve) c = OccSheet_CurveOf(curves[i], &t0, &t1);
                if (c.IsNull()) return OCC_BAD_HANDLE;
                // A curve made on this surface keeps its parameter curve: along a periodic
                // surface's seam only that tells which side of the seam the boundary runs on.
                const TopoDS_Edge given = TopoDS::Edge(Occ_Shape(curves[i]));
                double f = 0, l = 0;
                // The lookup goes by the surface object itself, so a curve made on an equal but
                // separate surface does not count as made on this one.
                if (!BRep_Tool::CurveOnSurface(given, surf, TopLoc_Location(), f, l).IsNull()) {
                    // The copy is a new edge that shares its geometry. The caller's edge is left
                    // out of the new wire, and the copied parameter curve still belongs to this
                    // same surface object.
                    wire.Add(TopoDS::Edge(BRepBuilderAPI_Copy(given, Standard_False).Shape()));
                } else {
                    BRepBuilderAPI_MakeEdge edge(c, t0, t1);
                    if (!edge.IsDone()) return OCC_FAILED;
                    wire.Add(edge.Edge());
                }
                if (!wire.IsDone()) return OCC_FAILED;  // a curve that meets no end of the loop so far
            }
            const TopoDS_Wire w = wire.Wire();
            TopoDS_Vertex first, last;
            // For a wire closed by a shared vertex both ends are the same vertex. Otherwise the
            // gap is measured, and one within the tolerance is let through.
            TopExp::Vertices(w, first, last);
            if (first.IsNull() || last.IsNull()) return OCC_FAILED;
            if (!first.IsSame(last) && BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last)) > tolerance)
                return OCC_FAILED;  // the loop does not close
            wires.push_back(w);
        }
        TopoDS_Face face = FaceOfWires(surf, wires, tolerance);
        if (face.IsNull()) return OCC_FAILED;
        // On a surface closed round in u a loop along a pole bounds both sides of itself: the face
        // reaching beyond the part of the surface the sheet lies in is the other side, and the
        // loops bound the sheet on that part alone (where there is no seam to cross). The curves
        // on the surface reach a little past their ends' parameters: a thousandth of the turn.
        if (turn != nullptr && surf->IsUPeriodic() && turn[1] > turn[0] &&
            turn[1] - turn[0] < surf->UPeriod() * (1.0 - 1e-3)) {
            // On a surface with period 2π the slack is about 0.0063. For turn 0 to π, a face
            // spanning 2π exceeds π plus slack and is built again on the part, while one spanning
            // π is left as it is.
            const double slack = 1e-3 * surf->UPeriod();
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            if (u1 - u0 > turn[1] - turn[0] + slack) {
                // Trims u alone; v keeps the full range of the surface.
                const Handle(Geom_Surface) part = new Geom_RectangularTrimmedSurface(surf, turn[0], turn[1], Standard_True);
                std::vector<TopoDS_Wire> bare;
                bool built = true;
                for (size_t k = 0; k < wires.size() && built; ++k) {
                    BRepBuilderAPI_MakeWire again;
                    // The explorer walks the edges in the order they connect, which the wire maker
                    // needs since each added edge must meet the ones before it.
                    for (BRepTools_WireExplorer ex(wires[k]); ex.More() && built; ex.Next()) {
                        TopoDS_Edge e = ex.Current();
                        if (BRep_Tool::Degenerated(e)) continue;  // the face's fix puts it back
                        double f = 0, l = 0;
                        // A curve on the surface keeps its parameters, moved by whole turns into
                        // the part; another is carried by its model-space curve.
                        const Handle(Geom2d_Curve) on = BRep_Tool::CurveOnSurface(e, surf, TopLoc_Location(), f, l);
                        BRepBuilderAPI_MakeEdge edge;
                        if (!on.IsNull()) {
                            // The u values at the two ends stand for the curve's reach in u. They
                            // may come in either order, hence the min and max in the test below.
                            const double a = on->Value(f).X(), b = on->Value(l).X(), P = surf->UPeriod();
                            double shift = 0.0;
                            // The unmoved position is tried first, then one turn either way, then
                            // two. With period 2π and turn -1 to 1, a curve from u = 5.5 to 6.2
                            // fits at k = -1, where it runs from about -0.78 to -0.08. If nothing
                            // fits, the curve stays where it is.
                            for (const double k : {0.0, 1.0, -1.0, 2.0, -2.0})
                                if (std::min(a, b) + k * P >= turn[0] - slack && std::max(a, b) + k * P <= turn[1] + slack) {
                                    shift = k * P;
                                    break;
                                }
                            const Handle(Geom2d_Curve) moved =
                                Handle(Geom2d_Curve)::DownCast(on->Translated(gp_Vec2d(shift, 0.0)));
                            // An edge made from a parameter curve has no curve in space yet, so
                            // one is built below before the edge joins the wire.
                            edge.Init(moved, part, f, l);
                            if (edge.IsDone()) {
                                TopoDS_Edge made = edge.Edge();
                                BRepLib::BuildCurve3d(made, tolerance);
                                // The new edge is made forward along its parameters, so the
                                // direction in which the loop ran through the old one has to be
                                // put back.
                                again.Add(e.Orientation() == TopAbs_REVERSED ? TopoDS::Edge(made.Reversed()) : made);
                                built = again.IsDone();
                                // Skips the route by the model-space curve below, which serves
                                // edges without a curve on the surface and those whose edge could
                                // not be made from it.
                                continue;
                            }
                        }
                        if (BRep_Tool::Curve(e, f, l).IsNull()) BRepLib::BuildCurve3d(e, tolerance);
                        const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
                        if (!c.IsNull()) edge.Init(c, f, l);
                        built = !c.IsNull() && edge.IsDone();
                        if (!built) break;
                        again.Add(e.Orientation() == TopAbs_REVERSED ? TopoDS::Edge(edge.Edge().Reversed()) : edge.Edge());
                        built = again.IsDone();
                    }
                    // A wire is stored only when complete; the first failure ends both loops
                    // through the built flag.
                    if (built) bare.push_back(again.Wire());
                }
                // When the rebuilding failed this is a null face, and the face made on the whole
                // surface stays in use.
                const TopoDS_Face within = built ? FaceOfWires(part, bare, tolerance) : TopoDS_Face();
                double w0 = 0, w1 = 0, x0 = 0, x1 = 0;
                if (!within.IsNull()) BRepTools::UVBounds(within, w0, w1, x0, x1);
                // The new face replaces the old one only if it really keeps to the part; otherwise
                // the first result stands.
                if (!within.IsNull() && w1 - w0 <= turn[1] - turn[0] + slack) face = within;
            }
        }
        // The area serves twice: a face without positive area is refused, and the value is what
        // the sewn face is measured against further down.
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        if (!(props.Mass() > 0.0)) return OCC_FAILED;
        // Loops that run along a periodic surface's seam on both of its sides (a hole the seam
        // passes through) leave two edges where the seam is: sewn to each other they become the
        // face's one seam edge, as a face the kit makes has, so that the face sews to its
        // neighbours into a closed shell.
        if (surf->IsUPeriodic() || surf->IsVPeriodic()) {
            // The face is sewn to itself, as the sole shape in the sewing, so the edges that can
            // be joined are its own.
            BRepBuilderAPI_Sewing sew(tolerance);
            sew.Add(face);
            sew.Perform();
            TopoDS_Face only;
            int32_t faces = 0;
            for (TopExp_Explorer ex(sew.SewedShape(), TopAbs_FACE); ex.More(); ex.Next(), ++faces)
                only = TopoDS::Face(ex.Current());
            GProp_GProps after;
            // The sewn face is taken only if there is exactly one, it passes the check and its
            // area agrees to one part in 1e9: for an area of 50 the difference may be 5e-8.
            // Otherwise the face from before the sewing goes on unchanged.
            if (faces == 1) BRepGProp::SurfaceProperties(only, after);
            if (faces == 1 && BRepCheck_Analyzer(only).IsValid() &&
                std::fabs(after.Mass() - props.Mass()) <= 1e-9 * props.Mass())
                face = only;
        }
        return Occ_Finish(Occ_SheetOfFace(face), body);
    });
}

int32_t Occ_MakeCoveredSheet(const int32_t* curves, int32_t count, double tolerance, int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        // The kit's filling takes two, three or four boundary curves, so other counts are refused
        // at the start.
        if (curves == nullptr || count < 2 || count > 4) return OCC_BAD_HANDLE;
        if (!(tolerance > 0.0) || !std::isfinite(tolerance) || tolerance > 1.0) tolerance = 1e-6;
        BRepBuilderAPI_MakeWire wire;
        std::vector<Handle(Geom_BSplineCurve)> cs;
        for (int32_t i = 0; i < count; ++i) {
            double t0 = 0, t1 = 0;
            Handle(Geom_Curve) c = OccSheet_CurveOf(curves[i], &t0, &t1);
            if (c.IsNull()) return OCC_BAD_HANDLE;
            BRepBuilderAPI_MakeEdge edge(c, t0, t1);
            if (!edge.IsDone()) return OCC_FAILED;
            // Each curve has to meet the wire built so far, so the caller's order matters, though
            // the direction of a curve does not.
            wire.Add(edge.Edge());
            if (!wire.IsDone()) return OCC_FAILED;
            // Kept in the caller's order and direction for the filling; a flat loop does not use
            // them.
            cs.push_back(GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, t0, t1)));
        }
        const TopoDS_Wire w = wire.Wire();
        TopoDS_Vertex first, last;
        TopExp::Vertices(w, first, last);
        if (!first.IsSame(last) && BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last)) > tolerance) return OCC_FAILED;
        // The flag asks for a plane and nothing else, so a loop that bends out of plane is
        // reported as not done and goes on to the filling.
        BRepBuilderAPI_MakeFace flat(w, Standard_True);
        if (flat.IsDone() && BRepCheck_Analyzer(flat.Face()).IsValid())
            return Occ_Finish(Occ_SheetOfFace(flat.Face()), body);
        // Not in one plane: the curves in loop order, each running on from the last.
        std::vector<Handle(Geom_BSplineCurve)> loop;
        std::vector<bool> used(cs.size(), false);
        loop.push_back(cs[0]);
        used[0] = true;
        // The first curve fixes the direction of the loop. If it runs from A to B and another from
        // C to B, the second has its end at B, so it is reversed to run from B to C. A curve
        // already used is skipped, so none enters twice.
        for (size_t k = 1; k < cs.size(); ++k) {
            const gp_Pnt end = loop.back()->EndPoint();
            bool found = false;
            for (size_t j = 0; j < cs.size() && !found; ++j) {
                if (used[j]) continue;
                // Reverse changes the curve in place, so a copy is turned and the one in cs stays
                // as it was.
                Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(cs[j]->Copy());
                if (c->StartPoint().Distance(end) <= tolerance) {
                    found = true;
                } else if (c->EndPoint().Distance(end) <= tolerance) {
                    c->Reverse();
                    found = true;
                }
                if (found) {
                    loop.push_back(c);
                    used[j] = true;
                }
            }
            // Each end must lead on to an unused curve. Curves that branch from one point can join
            // the wire above and still fail here.
            if (!found) return OCC_FAILED;
        }
        Handle(Geom_Surface) s;
        // The filling expects its boundaries end to end, as the chain above leaves them. Stretch
        // is the kit's flattest filling style.
        if (loop.size() == 4) {
            GeomFill_BSplineCurves fill(loop[0], loop[1], loop[2], loop[3], GeomFill_StretchStyle);
            s = fill.Surface();
        } else if (loop.size() == 3) {
            GeomFill_BSplineCurves fill(loop[0], loop[1], loop[2], GeomFill_StretchStyle);
            s = fill.Surface();
        } else {
            GeomFill_BSplineCurves fill(loop[0], loop[1], GeomFill_StretchStyle);
            s = fill.Surface();
        }
        if (s.IsNull()) return OCC_FAILED;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        // The patch is used over its full range, so the sheet is bounded by the sides of the
        // filled surface, and SheetOver makes the final check.
        s->Bounds(u0, u1, v0, v1);
        return SheetOver(s, u0, u1, v0, v1, body);
    });
}
