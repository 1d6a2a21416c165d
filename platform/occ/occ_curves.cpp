// The geometry library layer's free curves and B-spline surfaces: B-spline curves from
// knot-and-vertex forms, lines, circles, arcs and Bezier segments, each held as a bounded edge
// under a OCC_CLASS_CURVE handle; cutting, reversing and evaluating them. Every input is checked
// before the kit sees it.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRep_Builder.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <ElCLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <gp_Elips.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/occ/occ_internal.h"

namespace {

// The unit is that of the model coordinates. It serves as the smallest radius as well as the
// smallest distance, so a circle of radius 1e-10 or less is refused.
constexpr double OCC_CURVE_POINT_TOL = 1e-10;  // points closer than this are one point

bool FinitePoint(const double* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Registers a bounded curve as a new curve handle; OCC_FAILED when the kit makes no edge of it.
int32_t Hold(const Handle(Geom_Curve) & c, double t0, double t1, int32_t* curve)
{
    // The negated comparison also refuses a NaN bound, which t1 <= t0 would let through. An empty
    // or backward interval ends here too, so a curve handle has t1 above t0.
    if (c.IsNull() || !(t1 > t0)) return OCC_FAILED;
    BRepBuilderAPI_MakeEdge edge(c, t0, t1);
    if (!edge.IsDone()) return OCC_FAILED;
    *curve = Occ_HandleOf(edge.Edge(), OCC_CLASS_CURVE);
    // A zero handle means the registration gave nothing, so it is reported as a failure and not
    // handed out as a curve.
    return *curve != 0 ? OCC_OK : OCC_FAILED;
}

// The curve and interval of a curve handle or an edge (read only); null for anything else.
Handle(Geom_Curve) Get(int32_t curve, double* t0, double* t1)
{
    // The class test comes before TopoDS::Edge, which raises on a shape of another type. A null
    // result is what the callers turn into OCC_BAD_HANDLE or OCC_FAILED.
    if (Occ_Class(curve) != OCC_CLASS_CURVE && Occ_Class(curve) != OCC_CLASS_EDGE) return nullptr;
    const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(curve));
    // The edge's orientation plays no part: the interval rises in the geometry's own direction.
    // The curve may be the very object the edge holds, so a caller that changes it must work on a
    // copy, as Occ_CurveScale does.
    return BRep_Tool::Curve(e, *t0, *t1);
}

// Runs the body of an entry point behind one common gate: the output handle is cleared, the
// session is checked, and kit and standard exceptions become OCC_FAILED instead of reaching the
// caller. Entry points that create no new handle pass nullptr.
template <class F> int32_t GuardCurve(int32_t* curve, F&& body)
{
    // Cleared before anything can fail, so every early return leaves 0 in the caller's variable
    // and not an old handle.
    if (curve != nullptr) *curve = 0;
    if (!Occ_Running()) return OCC_NOT_STARTED;
    try {
        return body();
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    } catch (const std::exception&) {
        return OCC_FAILED;
    }
}

}  // namespace

// Builds the curve from direction 0 of the form: distinct knots with multiplicities, and vertices
// stored one after another with dim numbers each. All the arrays are checked while they are copied
// into the kit's arrays, which count from 1 where the form counts from 0.
int32_t Occ_MakeBCurve(const OccNurbsForm& f, int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        const int32_t n = f.count[0], p = f.degree[0];
        // A curve of degree p needs at least p + 1 poles, so a cubic needs four. Rational vertices
        // carry four numbers and plain ones three; any other dim would make the stride below read
        // the wrong values.
        if (p < 1 || p > Geom_BSplineCurve::MaxDegree() || n < p + 1 || f.dim != (f.rational ? 4 : 3) ||
            f.vertices == nullptr || f.knots[0] < 2 || f.knot[0] == nullptr || f.mult[0] == nullptr)
            return OCC_FAILED;
        TColStd_Array1OfReal knots(1, f.knots[0]);
        TColStd_Array1OfInteger mults(1, f.knots[0]);
        int64_t sum = 0;
        for (int32_t i = 0; i < f.knots[0]; ++i) {
            const double k = f.knot[0][i];
            const int32_t m = f.mult[0][i];
            // Knots must rise strictly, since a repeated knot is expressed by its multiplicity.
            // The two end knots may reach p + 1, which clamps the curve to its end poles.
            if (!std::isfinite(k) || m < 1 || m > p + 1 || (i > 0 && !(k > f.knot[0][i - 1]))) return OCC_FAILED;
            // Interior knots of multiplicity above the degree break the curve apart.
            if (i > 0 && i + 1 < f.knots[0] && m > p) return OCC_FAILED;
            knots.SetValue(i + 1, k);
            mults.SetValue(i + 1, m);
            sum += m;
        }
        // The multiplicities must add up to poles + degree + 1. A cubic Bezier form has 4 poles
        // and knots 0 and 1 of multiplicity 4 each: 8 = 4 + 3 + 1. The sum is kept in 64 bits so
        // that large counts cannot wrap round to a match.
        if (sum != static_cast<int64_t>(n) + p + 1) return OCC_FAILED;
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfReal weights(1, n);
        for (int32_t i = 0; i < n; ++i) {
            const double* v = f.vertices + static_cast<size_t>(f.dim) * i;
            const double w = f.rational ? v[3] : 1.0;
            if (!FinitePoint(v) || !std::isfinite(w) || !(w > 0.0)) return OCC_FAILED;
            // Rational vertices arrive already multiplied by their weight, while the kit wants the
            // plain point and the weight apart. The vertex (2, 4, 0, 2) becomes the pole (1, 2, 0)
            // with weight 2. The test above keeps w positive, so the division is defined.
            poles.SetValue(i + 1, gp_Pnt(v[0] / w, v[1] / w, v[2] / w));
            weights.SetValue(i + 1, w);
        }
        Handle(Geom_BSplineCurve) c = f.rational ? new Geom_BSplineCurve(poles, weights, knots, mults, p)
                                                 : new Geom_BSplineCurve(poles, knots, mults, p);
        return Hold(c, c->FirstParameter(), c->LastParameter(), curve);
    });
}

// Reports the parameter interval of a curve handle or an edge. The two outputs are written only on
// success; on a bad handle they keep what they held.
int32_t Occ_CurveInterval(int32_t curve, double* t0, double* t1)
{
    return GuardCurve(nullptr, [&]() -> int32_t {
        double a = 0.0, b = 0.0;
        if (Get(curve, &a, &b).IsNull()) return OCC_BAD_HANDLE;
        *t0 = a;
        *t1 = b;
        return OCC_OK;
    });
}

// Gives the point at a parameter of the underlying geometry. The interval read by Get is not
// applied to t, so a line also answers for parameters beyond its two ends.
int32_t Occ_CurveEval(int32_t curve, double t, double xyz[3])
{
    return GuardCurve(nullptr, [&]() -> int32_t {
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = Get(curve, &a, &b);
        if (c.IsNull()) return OCC_BAD_HANDLE;
        if (!std::isfinite(t)) return OCC_FAILED;
        const gp_Pnt p = c->Value(t);
        xyz[0] = p.X();
        xyz[1] = p.Y();
        xyz[2] = p.Z();
        return OCC_OK;
    });
}

// Converts the part of a curve or an edge between t0 and t1 to a B-spline under a new handle; the
// source stays as it is.
int32_t Occ_CurveToBCurve(int32_t curve, double t0, double t1, int32_t* out)
{
    return GuardCurve(out, [&]() -> int32_t {
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = Get(curve, &a, &b);
        if (c.IsNull()) return OCC_BAD_HANDLE;
        // The slack grows with the interval: over a length of 9 it is 1e-8. It absorbs rounding in
        // parameters that a caller computed from the bounds.
        const double tol = 1e-9 * (1.0 + std::fabs(b - a));
        if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0) || t0 < a - tol || t1 > b + tol) return OCC_FAILED;
        // Bounds that passed within the slack are pulled back onto the interval here, so the
        // trimmed curve does not reach outside the source.
        Handle(Geom_TrimmedCurve) cut = new Geom_TrimmedCurve(c, std::max(t0, a), std::min(t1, b));
        Handle(Geom_BSplineCurve) bs = GeomConvert::CurveToBSplineCurve(cut);
        if (bs.IsNull()) return OCC_FAILED;
        // The bounds are read from the converted curve and not taken over from t0 and t1, since
        // they must fit the knots it really has.
        return Hold(bs, bs->FirstParameter(), bs->LastParameter(), out);
    });
}

// Turns a free curve round in place: the handle number stays the same and the edge behind it is
// replaced. Anyone holding the handle sees the new direction and the new interval.
int32_t Occ_CurveReverse(int32_t curve)
{
    return GuardCurve(nullptr, [&]() -> int32_t {
        if (Occ_Class(curve) != OCC_CLASS_CURVE) return OCC_BAD_HANDLE;  // an edge stays in its body
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = Get(curve, &a, &b);
        if (c.IsNull()) return OCC_BAD_HANDLE;
        Handle(Geom_Curve) r = c->Reversed();
        // Reversal swaps the ends, so the image of b becomes the lower bound. A line held over 0
        // to 5 has reversed parameters -t and is held over -5 to 0.
        BRepBuilderAPI_MakeEdge edge(r, c->ReversedParameter(b), c->ReversedParameter(a));
        if (!edge.IsDone()) return OCC_FAILED;
        // The handle now names the reversed edge.
        OccTables& t = Occ_Tables();
        // The old edge's entry has to go first, while Occ_Shape(curve) still answers with the old
        // edge. Once the handle is bound to the new one, the old entry could no longer be found
        // this way and would go on pointing at the handle.
        t.handles.UnBind(Occ_Shape(curve));
        t.shapes.Bind(curve, edge.Edge());
        t.handles.Bind(edge.Edge(), curve);
        return OCC_OK;
    });
}

// Makes an unbounded line as geometry, with the segment marked only by the edge's bounds. From (0,
// 0, 0) to (3, 4, 0) the bounds are 0 and 5, so a parameter is a distance from the start.
int32_t Occ_MakeLineCurve(const double start[3], const double end[3], int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        if (!FinitePoint(start) || !FinitePoint(end)) return OCC_FAILED;
        const gp_Pnt s(start[0], start[1], start[2]), e(end[0], end[1], end[2]);
        const double len = s.Distance(e);
        if (!(len > OCC_CURVE_POINT_TOL)) return OCC_FAILED;
        GC_MakeSegment seg(s, e);
        if (!seg.IsDone()) return OCC_FAILED;
        // The segment runs over its line's parameters 0 to the length.
        const Handle(Geom_TrimmedCurve)& t = seg.Value();
        return Hold(t->BasisCurve(), t->FirstParameter(), t->LastParameter(), curve);
    });
}

// Makes the same segment as Occ_MakeLineCurve but as a B-spline of degree 1, whose parameter runs
// from 0 to 1 whatever the length; 0.5 is the midpoint.
int32_t Occ_MakeLineBCurve(const double start[3], const double end[3], int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        if (!FinitePoint(start) || !FinitePoint(end)) return OCC_FAILED;
        const gp_Pnt s(start[0], start[1], start[2]), e(end[0], end[1], end[2]);
        if (!(s.Distance(e) > OCC_CURVE_POINT_TOL)) return OCC_FAILED;
        TColgp_Array1OfPnt poles(1, 2);
        poles.SetValue(1, s);
        poles.SetValue(2, e);
        TColStd_Array1OfReal knots(1, 2);
        knots.SetValue(1, 0.0);
        knots.SetValue(2, 1.0);
        TColStd_Array1OfInteger mults(1, 2);
        // Multiplicity 2 at both knots clamps the ends to the two poles and meets the count rule:
        // 2 + 2 = 2 poles + degree 1 + 1.
        mults.Init(2);
        Handle(Geom_BSplineCurve) c = new Geom_BSplineCurve(poles, knots, mults, 1);
        return Hold(c, 0.0, 1.0, curve);
    });
}

namespace {
// The circle's frame; false for a zero or non-finite axis, a reference along the axis or a bad radius.
bool CircleFrame(const double centre[3], const double axis[3], const double ref[3], double radius, gp_Circ* circ)
{
    if (!FinitePoint(centre) || !FinitePoint(axis) || !FinitePoint(ref) || !std::isfinite(radius) ||
        !(radius > OCC_CURVE_POINT_TOL))
        return false;
    const gp_Vec n(axis[0], axis[1], axis[2]), x(ref[0], ref[1], ref[2]);
    // Normalized and gp_Dir raise on a vector of no length, so both vectors are tested before they
    // are used.
    if (n.Magnitude() < 1e-300 || x.Magnitude() < 1e-300) return false;
    // Takes out the part of the reference that runs along the axis, so the caller's reference need
    // not be square to it. With axis (0, 0, 2) and reference (1, 0, 5) the rest is (1, 0, 0), and
    // parameter 0 of the circle lies in that direction.
    const gp_Vec across = x - n.Normalized() * x.Dot(n.Normalized());
    // Measured against the reference's own length, so the test finds a parallel reference whether
    // the vector is long or short.
    if (across.Magnitude() <= 1e-12 * x.Magnitude()) return false;
    *circ = gp_Circ(gp_Ax2(gp_Pnt(centre[0], centre[1], centre[2]), gp_Dir(n), gp_Dir(across)), radius);
    return true;
}
// Any direction across the axis.
void Across(const double axis[3], double out[3])
{
    const gp_Dir n(axis[0], axis[1], axis[2]);
    const gp_Ax2 ax(gp_Pnt(0, 0, 0), n);
    out[0] = ax.XDirection().X();
    out[1] = ax.XDirection().Y();
    out[2] = ax.XDirection().Z();
}
}  // namespace

// Makes a full circle starting in the direction of ref and turning counter-clockwise about the
// axis, over 0 to 2 pi.
int32_t Occ_MakeCircleCurve(const double centre[3], const double axis[3], const double ref[3], double radius,
                            int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        gp_Circ circ;
        if (!CircleFrame(centre, axis, ref, radius, &circ)) return OCC_FAILED;
        Handle(Geom_Circle) c = new Geom_Circle(circ);
        return Hold(c, 0.0, 2.0 * M_PI, curve);
    });
}

// Makes the arc from start to end, counter-clockwise about the normal, as a B-spline. Swapping the
// two points gives the rest of the circle and not the same arc backwards. The interval goes to t0
// and t1 only on success.
int32_t Occ_MakeArcBCurve(const double centre[3], const double normal[3], double radius, const double start[3],
                          const double end[3], double* t0, double* t1, int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        if (!FinitePoint(start) || !FinitePoint(end) || !FinitePoint(normal)) return OCC_FAILED;
        if (gp_Vec(normal[0], normal[1], normal[2]).Magnitude() < 1e-300) return OCC_FAILED;
        double ref[3];
        // The direction chosen here only sets where the circle's angle 0 lies. The arc's shape
        // does not depend on it, because both ends come from the given points.
        Across(normal, ref);
        gp_Circ circ;
        if (!CircleFrame(centre, normal, ref, radius, &circ)) return OCC_FAILED;
        // Both points pulled onto the circle.
        const gp_Pnt s = ElCLib::Value(ElCLib::Parameter(circ, gp_Pnt(start[0], start[1], start[2])), circ);
        const gp_Pnt e = ElCLib::Value(ElCLib::Parameter(circ, gp_Pnt(end[0], end[1], end[2])), circ);
        // Tested after both points are on the circle, as points far apart can land on one spot:
        // with centre 0 and radius 1, (2, 0, 0) and (3, 0, 0) both become (1, 0, 0). A full circle
        // is therefore not made here.
        if (!(s.Distance(e) > OCC_CURVE_POINT_TOL)) return OCC_FAILED;
        GC_MakeArcOfCircle arc(circ, s, e, Standard_True);
        if (!arc.IsDone()) return OCC_FAILED;
        Handle(Geom_BSplineCurve) bs = GeomConvert::CurveToBSplineCurve(arc.Value());
        if (bs.IsNull()) return OCC_FAILED;
        const int32_t rc = Hold(bs, bs->FirstParameter(), bs->LastParameter(), curve);
        if (rc == OCC_OK) {
            *t0 = bs->FirstParameter();
            *t1 = bs->LastParameter();
        }
        return rc;
    });
}

// Reads four points of three numbers each as the poles of a cubic over 0 to 1.
int32_t Occ_MakeBezierCurve(const double points[12], int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        TColgp_Array1OfPnt poles(1, 4);
        for (int i = 0; i < 4; ++i) {
            if (!FinitePoint(points + 3 * i)) return OCC_FAILED;
            poles.SetValue(i + 1, gp_Pnt(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
        }
        // Equal end points alone are accepted, since the two middle poles can still open a loop.
        // Only when all the others lie on the first pole is there no curve left.
        if (poles(1).Distance(poles(4)) <= OCC_CURVE_POINT_TOL && poles(1).Distance(poles(2)) <= OCC_CURVE_POINT_TOL &&
            poles(1).Distance(poles(3)) <= OCC_CURVE_POINT_TOL)
            return OCC_FAILED;  // all four at one point
        Handle(Geom_BezierCurve) c = new Geom_BezierCurve(poles);
        return Hold(c, 0.0, 1.0, curve);
    });
}

namespace {
// The geometry of a curve handle or an edge over its bounds as a clamped, non-periodic B-spline;
// *straight when the underlying curve is a line.
Handle(Geom_BSplineCurve) AsBSpline(int32_t handle, bool* straight)
{
    const int32_t cls = Occ_Class(handle);
    if (cls != OCC_CLASS_CURVE && cls != OCC_CLASS_EDGE) return nullptr;
    const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(handle));
    double t0 = 0.0, t1 = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, t0, t1);
    if (c.IsNull() || !(t1 > t0)) return nullptr;
    Handle(Geom_Curve) basis = c;
    // The line test looks at the real geometry, and a trimmed line is of the trimmed type. The
    // loop takes off as many trims as are nested.
    while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    if (straight != nullptr) *straight = basis->IsKind(STANDARD_TYPE(Geom_Line));
    Handle(Geom_BSplineCurve) bs = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, t0, t1));
    if (bs.IsNull()) return nullptr;
    // The callers need end poles on the curve and a knot count of poles + degree + 1, which a
    // periodic spline does not have.
    if (bs->IsPeriodic()) bs->SetNotPeriodic();
    return bs;
}
}  // namespace

// Exports a curve or an edge as plain arrays. A maxPoles of 0 or less means no limit; above the
// limit the curve is replaced by a cubic fit through fitPoints samples, and the call fails if that
// fit also has too many poles.
int32_t Occ_CurveToNurbs(int32_t handle, int32_t maxPoles, int32_t fitPoints, OccBCurveOut* out)
{
    return GuardCurve(nullptr, [&]() -> int32_t {
        if (Occ_Class(handle) == OCC_CLASS_NONE) return OCC_BAD_HANDLE;
        bool straight = false;
        Handle(Geom_BSplineCurve) bs = AsBSpline(handle, &straight);
        if (bs.IsNull()) return OCC_FAILED;
        if (maxPoles > 0 && bs->NbPoles() > maxPoles) {
            // Two samples are the least that give both ends, and one would make the divisor
            // fitPoints - 1 zero. With 5 samples over 0 to 1 the parameters are 0, 0.25, 0.5, 0.75
            // and 1.
            if (fitPoints < 2) return OCC_FAILED;
            // An interpolating cubic through points evenly spaced in parameter.
            TColgp_Array1OfPnt pts(1, fitPoints);
            const double a = bs->FirstParameter(), b = bs->LastParameter();
            for (int32_t i = 0; i < fitPoints; ++i) pts.SetValue(i + 1, bs->Value(a + (b - a) * i / (fitPoints - 1)));
            GeomAPI_PointsToBSpline fit(pts, 3, 3, GeomAbs_C2, 1e-9);
            if (!fit.IsDone() || fit.Curve().IsNull() || fit.Curve()->NbPoles() > maxPoles) return OCC_FAILED;
            bs = fit.Curve();
            straight = false;
        }
        // Everything is gathered in a local value and moved out at the end, so a failure on the
        // way leaves the caller's structure untouched.
        OccBCurveOut r;
        r.degree = bs->Degree();
        r.poles = bs->NbPoles();
        r.rational = bs->IsRational();
        // Closed means only that the two ends meet within 1e-8; nothing is said about the tangents
        // there.
        r.closed = bs->StartPoint().Distance(bs->EndPoint()) <= 1e-8;
        r.line = straight || (r.degree == 1 && r.poles == 2 && !r.rational);
        const int32_t dim = r.rational ? 4 : 3;
        r.vertices.resize(static_cast<size_t>(r.poles) * dim);
        for (int32_t i = 0; i < r.poles; ++i) {
            const gp_Pnt p = bs->Pole(i + 1);
            const double w = r.rational ? bs->Weight(i + 1) : 1.0;
            double* v = r.vertices.data() + static_cast<size_t>(i) * dim;
            // The weight is multiplied back in, the opposite of the division in Occ_MakeBCurve:
            // the pole (1, 2, 0) with weight 2 is written as (2, 4, 0, 2).
            v[0] = p.X() * w;
            v[1] = p.Y() * w;
            v[2] = p.Z() * w;
            if (r.rational) v[3] = w;
        }
        // The flat sequence repeats each knot by its multiplicity: knots 0 and 1 of multiplicity 4
        // come out as 0, 0, 0, 0, 1, 1, 1, 1. For a cubic with 4 poles that is the 8 entries the
        // check below expects.
        const TColStd_Array1OfReal& flat = bs->KnotSequence();
        r.knots.assign(flat.begin(), flat.end());
        if (static_cast<int32_t>(r.knots.size()) != r.poles + r.degree + 1) return OCC_FAILED;
        if (r.line) {
            // A line's two ends, in the curve's own direction.
            const gp_Pnt s = bs->StartPoint(), e = bs->EndPoint();
            r.vertices = {s.X(), s.Y(), s.Z(), e.X(), e.Y(), e.Z()};
        }
        *out = std::move(r);
        return OCC_OK;
    });
}

// Joins two curves that meet within gap into one cubic, non-rational B-spline under a new handle.
// Either curve may be turned to make the ends meet, so the result need not run in the direction of
// the inputs.
int32_t Occ_JoinCurves(int32_t a, int32_t b, double gap, int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        if (!std::isfinite(gap) || gap < 0.0) return OCC_FAILED;
        // Both splines come from trimmed copies, so turning and moving them below leaves the
        // geometry behind a and b alone.
        Handle(Geom_BSplineCurve) ca = AsBSpline(a, nullptr), cb = AsBSpline(b, nullptr);
        if (ca.IsNull() || cb.IsNull()) return OCC_FAILED;
        // Turn the first so that the shared point is its end, the second so that it is its start.
        if (ca->StartPoint().Distance(cb->StartPoint()) < gap || ca->StartPoint().Distance(cb->EndPoint()) < gap)
            ca->Reverse();
        if (!(ca->EndPoint().Distance(cb->StartPoint()) <= gap)) cb->Reverse();
        // Curves that do not meet are not joined across the gap.
        if (!(ca->EndPoint().Distance(cb->StartPoint()) <= gap)) return OCC_FAILED;
        // The whole second curve moves, its far end included, by at most gap. The first curve
        // keeps its place.
        cb->Translate(gp_Vec(cb->StartPoint(), ca->EndPoint()));  // closes the gap within tolerance
        GeomConvert_CompCurveToBSplineCurve join(ca);
        // The floor keeps the joining tolerance above zero when gap is 0; it is then 2e-12.
        if (!join.Add(cb, std::max(gap, 1e-12) * 2.0, Standard_True)) return OCC_FAILED;
        Handle(Geom_BSplineCurve) j = join.BSplineCurve();
        if (j.IsNull()) return OCC_FAILED;
        if (j->IsPeriodic()) j->SetNotPeriodic();
        // Rational or higher-degree results can only be approximated by a plain cubic, here within
        // 1e-6 and with at most 200 spans. Degrees 1 and 2 are raised to 3 exactly, without a
        // change of shape.
        if (j->IsRational() || j->Degree() > 3) {
            GeomConvert_ApproxCurve approx(j, 1e-6, GeomAbs_C1, 200, 3);
            if (!approx.HasResult()) return OCC_FAILED;
            j = approx.Curve();
        } else if (j->Degree() < 3) {
            j->IncreaseDegree(3);
        }
        return Hold(j, j->FirstParameter(), j->LastParameter(), curve);
    });
}

int32_t Occ_CurveParameter(int32_t curve, const double xyz[3], double* t)
{
    return GuardCurve(nullptr, [&]() -> int32_t {
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = Get(curve, &a, &b);
        if (c.IsNull()) return OCC_BAD_HANDLE;
        if (!FinitePoint(xyz)) return OCC_FAILED;
        // Finds the feet of perpendiculars within the interval, not simply the nearest point. On a
        // line from (0, 0, 0) to (5, 0, 0) the point (7, 1, 0) has its foot at parameter 7,
        // outside the interval, and the call fails.
        GeomAPI_ProjectPointOnCurve proj(gp_Pnt(xyz[0], xyz[1], xyz[2]), c, a, b);
        if (proj.NbPoints() < 1) return OCC_FAILED;
        *t = proj.LowerDistanceParameter();
        return OCC_OK;
    });
}

// Makes a new curve from the same geometry with other bounds. The original keeps its handle and
// its interval.
int32_t Occ_CurveTrim(int32_t curve, double t0, double t1, int32_t* out)
{
    return GuardCurve(out, [&]() -> int32_t {
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = Get(curve, &a, &b);
        if (c.IsNull()) return OCC_BAD_HANDLE;
        if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) return OCC_FAILED;
        // A closed curve may run past its seam; an open one only within its bounds.
        const double tol = 1e-9 * (1.0 + std::fabs(b - a));
        // The limits are those of the underlying geometry and not the interval a to b. A line has
        // no ends of its own, so one held over 0 to 5 can be trimmed to -2 to 7; a circle can run
        // from 3 pi / 2 to 5 pi / 2.
        if (!c->IsPeriodic() && (t0 < c->FirstParameter() - tol || t1 > c->LastParameter() + tol)) return OCC_FAILED;
        return Hold(Handle(Geom_Curve)::DownCast(c->Copy()), t0, t1, out);
    });
}

// Scales about the origin, so the position changes along with the size: a circle with centre (1,
// 0, 0) and radius 1 scaled by 3 gets centre (3, 0, 0) and radius 3. A negative factor also
// mirrors through the origin.
int32_t Occ_CurveScale(int32_t curve, double factor, int32_t* out)
{
    return GuardCurve(out, [&]() -> int32_t {
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = Get(curve, &a, &b);
        if (c.IsNull()) return OCC_BAD_HANDLE;
        if (!std::isfinite(factor) || !(std::fabs(factor) > 1e-300)) return OCC_FAILED;
        Handle(Geom_Curve) s = Handle(Geom_Curve)::DownCast(c->Copy());
        gp_Trsf scale;
        scale.SetScale(gp_Pnt(0, 0, 0), factor);
        s->Transform(scale);
        // A line's parameter is a length: its bounds scale with it.
        return Hold(s, s->TransformedParameter(a, scale), s->TransformedParameter(b, scale), out);
    });
}

int32_t Occ_MakeEllipseCurve(const double centre[3], const double axis[3], const double major[3], double majorRadius,
                             double minorRadius, int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        // The larger radius must come first, because the kit's ellipse raises otherwise; equal
        // radii are allowed. Comparing it with the smaller one also keeps it above the point
        // tolerance.
        if (!FinitePoint(centre) || !FinitePoint(axis) || !FinitePoint(major) || !std::isfinite(majorRadius) ||
            !std::isfinite(minorRadius) || !(minorRadius > OCC_CURVE_POINT_TOL) || majorRadius < minorRadius)
            return OCC_FAILED;
        // Only the circle's axes are used. CircleFrame squares the major direction to the axis, so
        // major need only not be parallel to it.
        gp_Circ frame;
        if (!CircleFrame(centre, axis, major, majorRadius, &frame)) return OCC_FAILED;
        Handle(Geom_Ellipse) e = new Geom_Ellipse(gp_Elips(frame.Position(), majorRadius, minorRadius));
        return Hold(e, 0.0, 2.0 * M_PI, curve);
    });
}

int32_t Occ_MakeBSurface(const OccNurbsForm& form, int32_t* surface)
{
    return GuardCurve(surface, [&]() -> int32_t {
        if (form.degree[0] < 1 || form.degree[1] < 1 || form.degree[0] > Geom_BSplineSurface::MaxDegree() ||
            form.degree[1] > Geom_BSplineSurface::MaxDegree())
            return OCC_FAILED;
        // Counts all the numbers in the pole grid: 3 by 4 poles with dim 4 make 48. The first
        // factor is widened so that the product is formed in 64 bits.
        const int64_t n = static_cast<int64_t>(form.count[0]) * form.count[1] * form.dim;
        for (int64_t i = 0; form.vertices != nullptr && i < n; ++i)
            if (!std::isfinite(form.vertices[i])) return OCC_FAILED;
        Handle(Geom_BSplineSurface) surf = Occ_NurbsSurface(form);
        if (surf.IsNull()) return OCC_FAILED;
        // Given no bounds, the face covers the surface's whole parameter range. The 1e-7 is the
        // tolerance for recognising edges that shrink to a point.
        BRepBuilderAPI_MakeFace face(surf, 1e-7);
        if (!face.IsDone()) return OCC_FAILED;
        *surface = Occ_HandleOf(face.Face(), OCC_CLASS_SURFACE);
        return *surface != 0 ? OCC_OK : OCC_FAILED;
    });
}

int32_t Occ_SurfaceScale(int32_t surface, double factor, int32_t* out)
{
    return GuardCurve(out, [&]() -> int32_t {
        if (Occ_Class(surface) != OCC_CLASS_SURFACE) return OCC_BAD_HANDLE;
        if (!std::isfinite(factor) || !(std::fabs(factor) > 1e-300)) return OCC_FAILED;
        Handle(Geom_Surface) surf = BRep_Tool::Surface(TopoDS::Face(Occ_Shape(surface)));
        if (surf.IsNull()) return OCC_FAILED;
        // The surface may be shared with the face behind the input handle, so the scaling is done
        // on a copy.
        Handle(Geom_Surface) scaled = Handle(Geom_Surface)::DownCast(surf->Copy());
        gp_Trsf scale;
        scale.SetScale(gp_Pnt(0, 0, 0), factor);
        // A B-spline's parameters stay as they are: the sheets over its box and its parameter
        // curves still fit it.
        scaled->Transform(scale);
        BRepBuilderAPI_MakeFace face(scaled, 1e-7);
        if (!face.IsDone()) return OCC_FAILED;
        *out = Occ_HandleOf(face.Face(), OCC_CLASS_SURFACE);
        return *out != 0 ? OCC_OK : OCC_FAILED;
    });
}

// Cuts a rectangle in parameter space out of a surface and makes it a sheet body. The box is
// ordered low u, low v, high u, high v, while the kit's face maker takes both u bounds before the
// v bounds.
int32_t Occ_SurfaceSheet(int32_t surface, const double box[4], int32_t* body)
{
    return GuardCurve(body, [&]() -> int32_t {
        if (Occ_Class(surface) != OCC_CLASS_SURFACE) return OCC_BAD_HANDLE;
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(box[i])) return OCC_FAILED;
        if (!(box[2] > box[0]) || !(box[3] > box[1])) return OCC_FAILED;
        Handle(Geom_Surface) surf = BRep_Tool::Surface(TopoDS::Face(Occ_Shape(surface)));
        if (surf.IsNull()) return OCC_FAILED;
        // A box beyond the surface's own range crashes the kit's face maker: refused here.
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        surf->Bounds(u0, u1, v0, v1);
        const double tu = 1e-9 * (1.0 + std::fabs(u1 - u0)), tv = 1e-9 * (1.0 + std::fabs(v1 - v0));
        // On a surface closed round in a direction a box whole turns on is the same part of it.
        double b[4] = {box[0], box[1], box[2], box[3]};
        if (surf->IsUPeriodic() && (b[0] < u0 - tu || b[0] >= u1 - tu)) {
            // Whole periods are taken off until the low side lies in the base range. With a range
            // of 0 to 2 pi, a box from 7 to 8 has floor(7 / 6.283) = 1 and moves to about 0.717 to
            // 1.717. Both sides move together, so the width stays.
            const double shift = std::floor((b[0] - u0 + tu) / surf->UPeriod()) * surf->UPeriod();
            b[0] -= shift, b[2] -= shift;
        }
        if (surf->IsVPeriodic() && (b[1] < v0 - tv || b[1] >= v1 - tv)) {
            const double shift = std::floor((b[1] - v0 + tv) / surf->VPeriod()) * surf->VPeriod();
            b[1] -= shift, b[3] -= shift;
        }
        // Only the low side was brought into range, so a box lying across the seam is refused: -1
        // to 1 on a range of 0 to 2 pi becomes about 5.283 to 7.283, beyond the upper end.
        if (b[0] < u0 - tu || b[2] > u1 + tu || b[1] < v0 - tv || b[3] > v1 + tv) return OCC_FAILED;
        BRepBuilderAPI_MakeFace face(surf, b[0], b[2], b[1], b[3], 1e-7);
        if (!face.IsDone()) return OCC_FAILED;
        return Occ_Finish(Occ_SheetOfFace(face.Face()), body);
    });
}

// Splits a body's edge at the point nearest to xyz and gives the outcome as a body under result.
// The whole body goes through the splitter, so the faces that share the edge are rebuilt with its
// two halves.
int32_t Occ_SplitEdge(int32_t edge, const double xyz[3], double tolerance, int32_t* result)
{
    return GuardCurve(result, [&]() -> int32_t {
        if (Occ_Class(edge) != OCC_CLASS_EDGE) return OCC_BAD_HANDLE;
        const int32_t body = Occ_OwningBody(edge);
        if (Occ_Class(body) != OCC_CLASS_BODY || !FinitePoint(xyz) || !(tolerance >= 0.0)) return OCC_FAILED;
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = Get(edge, &a, &b);
        if (c.IsNull()) return OCC_FAILED;
        GeomAPI_ProjectPointOnCurve proj(gp_Pnt(xyz[0], xyz[1], xyz[2]), c, a, b);
        if (proj.NbPoints() < 1 || proj.LowerDistance() > tolerance) return OCC_FAILED;
        const double t = proj.LowerDistanceParameter();
        const gp_Pnt at = c->Value(t);
        // A point at an end would add a vertex where the edge already has one and leave nothing to
        // divide, so it is refused before the splitter runs.
        if (at.Distance(c->Value(a)) <= 1e-7 || at.Distance(c->Value(b)) <= 1e-7) return OCC_FAILED;
        TopoDS_Vertex v;
        BRep_Builder().MakeVertex(v, at, 1e-7);
        const TopoDS_Shape whole = Occ_Shape(body);
        TopTools_ListOfShape args, tools;
        args.Append(whole);
        tools.Append(v);
        BRepAlgoAPI_Splitter split;
        split.SetArguments(args);
        split.SetTools(tools);
        split.Build();
        if (!split.IsDone() || split.HasErrors()) return OCC_FAILED;
        const TopoDS_Shape r = split.Shape();
        TopTools_IndexedMapOfShape before, after;
        // The maps hold each edge once even when several faces share it, so a single split raises
        // the count by exactly one.
        TopExp::MapShapes(whole, TopAbs_EDGE, before);
        TopExp::MapShapes(r, TopAbs_EDGE, after);
        if (after.Extent() != before.Extent() + 1) return OCC_FAILED;  // the edge was not split in two
        // For each old shape p the callback looks up what became of it in r, from the splitter's
        // own record. That record belongs to split, which must still exist at this point.
        Occ_CarryAttributes(whole, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, split.Modified(p), split.IsDeleted(p), out);
        });
        return Occ_Finish(r, result);
    });
}

// Gives the line of constant u or v through a face or surface as a B-spline. It spans the face's
// bounding box in parameters, so trimmed corners and holes do not interrupt it.
int32_t Occ_FaceIsoCurve(int32_t face, bool constantU, double value, int32_t* curve)
{
    return GuardCurve(curve, [&]() -> int32_t {
        if (Occ_Class(face) != OCC_CLASS_FACE && Occ_Class(face) != OCC_CLASS_SURFACE) return OCC_BAD_HANDLE;
        if (!std::isfinite(value)) return OCC_FAILED;
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        Handle(Geom_Surface) s = BRep_Tool::Surface(f);
        if (s.IsNull()) return OCC_FAILED;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        const double lo = constantU ? u0 : v0, hi = constantU ? u1 : v1;
        const double tol = 1e-9 * (1.0 + std::fabs(hi - lo));
        if (value < lo - tol || value > hi + tol) return OCC_FAILED;
        Handle(Geom_Curve) iso = constantU ? s->UIso(value) : s->VIso(value);
        // The curve runs in the other direction from the one held fixed. On a face with u from 0
        // to 2 and v from 0 to 5, constant u = 1 gives a curve over v from 0 to 5.
        const double a = constantU ? v0 : u0, b = constantU ? v1 : u1;
        if (iso.IsNull() || !(b > a)) return OCC_FAILED;
        Handle(Geom_BSplineCurve) bs = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(iso, a, b));
        if (bs.IsNull()) return OCC_FAILED;
        return Hold(bs, bs->FirstParameter(), bs->LastParameter(), curve);
    });
}

// Cuts a free curve into a body's faces so that it becomes edges there, and gives the outcome as a
// body under result.
int32_t Occ_ImprintCurve(int32_t body, int32_t curve, int32_t* result)
{
    return GuardCurve(result, [&]() -> int32_t {
        if (Occ_Class(body) != OCC_CLASS_BODY || Occ_Class(curve) != OCC_CLASS_CURVE) return OCC_BAD_HANDLE;
        const TopoDS_Shape whole = Occ_Shape(body);
        TopTools_ListOfShape args, tools;
        args.Append(whole);
        tools.Append(Occ_Shape(curve));
        BRepAlgoAPI_Splitter split;
        split.SetArguments(args);
        split.SetTools(tools);
        // Curve and face seldom agree to the last digit; the added tolerance lets a curve within
        // 1e-7 of a face count as lying on it.
        split.SetFuzzyValue(1e-7);
        split.Build();
        if (!split.IsDone() || split.HasErrors()) return OCC_FAILED;
        const TopoDS_Shape r = split.Shape();
        TopTools_IndexedMapOfShape before, after;
        TopExp::MapShapes(whole, TopAbs_EDGE, before);
        TopExp::MapShapes(r, TopAbs_EDGE, after);
        // No fixed increase is expected, unlike in Occ_SplitEdge: one curve can cross several
        // faces and divide edges on its way. A curve that misses the body adds none, and that is a
        // failure.
        if (after.Extent() <= before.Extent()) return OCC_FAILED;
        Occ_CarryAttributes(whole, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, split.Modified(p), split.IsDeleted(p), out);
        });
        return Occ_Finish(r, result);
    });
}

// Makes a body that is a single wire of one edge from a free curve. Edges of bodies are not
// accepted, and the curve handle stays valid.
int32_t Occ_MakeWireBody(int32_t curve, int32_t* body)
{
    return GuardCurve(body, [&]() -> int32_t {
        if (Occ_Class(curve) != OCC_CLASS_CURVE) return OCC_BAD_HANDLE;
        // A copy: the wire body does not share its edge with the free curve.
        const TopoDS_Shape edge = BRepBuilderAPI_Copy(Occ_Shape(curve)).Shape();
        BRepBuilderAPI_MakeWire wire(TopoDS::Edge(edge));
        if (!wire.IsDone()) return OCC_FAILED;
        return Occ_Finish(wire.Wire(), body);
    });
}
