// Curves meeting sheets: intersection curves of two bodies, curves projected and imprinted on a
// body's faces, and plane sections imprinted.
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomConvert.hxx>
#include <GeomProjLib.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <BRep_Builder.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopoDS_Shell.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Lin.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <BRepLib.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_Conic.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <vector>

#include "platform/occ/occ_sheets_internal.h"

namespace {

// The edges of a section of a body's shape with a tool (a shape or a plane).
template <class Tool> bool Section(const TopoDS_Shape& body, const Tool& tool, TopTools_ListOfShape* edges)
{
    BRepAlgoAPI_Section sec(body, tool, Standard_False);
    sec.Approximation(Standard_True);
    sec.Build();
    if (!sec.IsDone() || sec.HasErrors()) return false;
    for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) edges->Append(ex.Current());
    return true;
}

// The body split along the tools into a new body; newEdges the result's edges that come of the
// tools and were no edge of the body before.
int32_t Imprint(int32_t body, const TopTools_ListOfShape& tools, int32_t* result, std::vector<int32_t>* newEdges)
{
    if (tools.IsEmpty()) return OCC_SILENT_IMPRINT;
    const TopoDS_Shape whole = Occ_Shape(body);
    TopTools_ListOfShape args;
    args.Append(whole);
    BRepAlgoAPI_Splitter split;
    split.SetArguments(args);
    split.SetTools(tools);
    split.SetFuzzyValue(1e-7);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) return OCC_FAILED;
    const TopoDS_Shape r = split.Shape();
    TopTools_IndexedMapOfShape before, after;
    TopExp::MapShapes(whole, TopAbs_EDGE, before);
    TopExp::MapShapes(r, TopAbs_EDGE, after);
    TopTools_IndexedMapOfShape images;
    for (TopTools_ListOfShape::Iterator t(tools); t.More(); t.Next())
        for (TopExp_Explorer ex(t.Value(), TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopTools_ListOfShape& mod = split.Modified(ex.Current());
            if (mod.IsEmpty()) {
                if (after.Contains(ex.Current())) images.Add(ex.Current());
            } else {
                for (TopTools_ListOfShape::Iterator m(mod); m.More(); m.Next())
                    if (after.Contains(m.Value())) images.Add(m.Value());
            }
        }
    bool added = false;
    for (int i = 1; i <= images.Extent(); ++i) added = added || !before.Contains(images(i));
    if (!added) return OCC_SILENT_IMPRINT;
    Occ_CarryAttributes(whole, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
        Occ_ImagesIn(p, r, split.Modified(p), split.IsDeleted(p), out);
    });
    const int32_t rc = Occ_Finish(r, result);
    if (rc != OCC_OK) return rc;
    if (newEdges != nullptr) {
        newEdges->clear();
        std::vector<int32_t> edges;
        Occ_Parts(*result, OCC_CLASS_EDGE, &edges);
        for (int32_t e : edges) {
            const TopoDS_Shape s = Occ_Shape(e);
            if (images.Contains(s) && !before.Contains(s)) newEdges->push_back(e);
        }
    }
    return OCC_OK;
}

// The diagonal of a shape's box: a length that reaches across it from anywhere on it.
double Reach(const TopoDS_Shape& s)
{
    Bnd_Box box;
    BRepBndLib::Add(s, box);
    if (box.IsVoid()) return 1.0;
    return std::sqrt(box.SquareExtent()) + 1.0;
}

// Whether a curve on a surface (its parameter curve on) runs along edges the shape already has:
// every sample of it, taken on the surface, within tolerance of one of them (an edge's own
// tolerance where that is wider). Imprinting such a curve divides nothing; left to the splitter, a
// curve along a closed sheet's seam can come out as a sliver of the seam of its own.
bool AlongEdges(const Handle(Geom2d_Curve)& on, const Handle(Geom_Surface)& s, const TopTools_IndexedMapOfShape& edges,
                double tolerance)
{
    const double t0 = on->FirstParameter(), t1 = on->LastParameter();
    if (!std::isfinite(t0) || !std::isfinite(t1) || edges.IsEmpty()) return false;
    constexpr int SAMPLES = 16;
    for (int k = 0; k <= SAMPLES; ++k) {
        const gp_Pnt2d uv = on->Value(t0 + (t1 - t0) * k / SAMPLES);
        const gp_Pnt p = s->Value(uv.X(), uv.Y());
        bool near = false;
        for (int i = 1; i <= edges.Extent() && !near; ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(edges(i));
            double a = 0, b = 0;
            Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
            if (c.IsNull()) continue;
            const double within = std::max(tolerance, BRep_Tool::Tolerance(e));
            if (p.Distance(c->Value(a)) <= within || p.Distance(c->Value(b)) <= within) {
                near = true;
            } else {
                GeomAPI_ProjectPointOnCurve foot(p, c, a, b);
                near = foot.NbPoints() > 0 && foot.LowerDistance() <= within;
            }
        }
        if (!near) return false;
    }
    return true;
}

// A curve lying on a surface (every sample within tolerance of it): the surface's foot of each
// sample is the point itself.
bool LiesOn(const Handle(Geom_Curve)& c, const Handle(Geom_Surface)& s, double tolerance)
{
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    if (!std::isfinite(t0) || !std::isfinite(t1)) return false;
    constexpr int SAMPLES = 16;
    for (int k = 0; k <= SAMPLES; ++k) {
        GeomAPI_ProjectPointOnSurf onSurface(c->Value(t0 + (t1 - t0) * k / SAMPLES), s);
        if (onSurface.NbPoints() < 1 || onSurface.LowerDistance() > tolerance) return false;
    }
    return true;
}

// The parameter curve of a curve lying on a surface, in the curve's own parameter: the surface's
// parameters of samples of it, carried across the seams to run on from one another, interpolated,
// and checked halfway between the samples; the samples doubled up to a bound where that misses.
// A sample at a pole (where the turn moves nothing) takes its neighbour's turn. A fixed amount of
// work: the kit's projection of such a curve walked without end on a sphere made as a surface of
// revolution. Null where no such curve holds the tolerance (a curve through a pole).
Handle(Geom2d_Curve) ParameterCurveOn(const Handle(Geom_Curve)& c, const Handle(Geom_Surface)& s, double tolerance)
{
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) return Handle(Geom2d_Curve)();
    const bool closedU = s->IsUPeriodic(), closedV = s->IsVPeriodic();
    const double periodU = closedU ? s->UPeriod() : 0.0, periodV = closedV ? s->VPeriod() : 0.0;
    auto uvAt = [&](double t, gp_Pnt2d* uv, bool* pole) {
        const gp_Pnt p = c->Value(t);
        GeomAPI_ProjectPointOnSurf foot(p, s);
        if (foot.NbPoints() < 1 || foot.LowerDistance() > tolerance) return false;
        double u = 0, v = 0;
        foot.LowerDistanceParameters(u, v);
        gp_Pnt q;
        gp_Vec du, dv;
        s->D1(u, v, q, du, dv);
        *pole = du.Magnitude() <= 1e-9 * std::max(1.0, dv.Magnitude());
        *uv = gp_Pnt2d(u, v);
        return true;
    };
    auto near = [](double x, double to, double period) {
        return period > 0.0 ? x + period * std::round((to - x) / period) : x;
    };
    constexpr int FIRST = 32, MOST = 1024;
    for (int n = FIRST; n <= MOST; n *= 2) {
        std::vector<gp_Pnt2d> uv(static_cast<size_t>(n) + 1);
        std::vector<bool> pole(uv.size());
        for (int k = 0; k <= n; ++k) {
            bool at = false;
            if (!uvAt(t0 + (t1 - t0) * k / n, &uv[k], &at)) return Handle(Geom2d_Curve)();
            pole[k] = at;
        }
        // A pole's turn from the nearest sample off it.
        for (int k = 0; k <= n; ++k) {
            if (!pole[k]) continue;
            int from = -1;
            for (int d = 1; d <= n && from < 0; ++d) {
                if (k - d >= 0 && !pole[k - d]) from = k - d;
                else if (k + d <= n && !pole[k + d]) from = k + d;
            }
            if (from < 0) return Handle(Geom2d_Curve)();
            uv[k].SetX(uv[from].X());
        }
        for (int k = 1; k <= n; ++k)
            uv[k] = gp_Pnt2d(near(uv[k].X(), uv[k - 1].X(), periodU), near(uv[k].Y(), uv[k - 1].Y(), periodV));
        Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n + 1);
        Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n + 1);
        for (int k = 0; k <= n; ++k) {
            points->SetValue(k + 1, uv[k]);
            params->SetValue(k + 1, t0 + (t1 - t0) * k / n);
        }
        Handle(Geom2d_Curve) on;
        try {
            Geom2dAPI_Interpolate fit(points, params, Standard_False, 1e-15);
            fit.Perform();
            if (!fit.IsDone()) return Handle(Geom2d_Curve)();
            on = fit.Curve();
        } catch (const Standard_Failure&) {
            return Handle(Geom2d_Curve)();
        }
        // Halfway, the curve's point on the surface within a thousandth of the tolerance.
        bool holds = true;
        for (int k = 0; k < n && holds; ++k) {
            const double t = t0 + (t1 - t0) * (k + 0.5) / n;
            GeomAPI_ProjectPointOnSurf foot(c->Value(t), s);
            const gp_Pnt2d w = on->Value(t);
            holds = foot.NbPoints() > 0 && s->Value(w.X(), w.Y()).Distance(foot.NearestPoint()) <= 1e-3 * tolerance;
        }
        if (holds) return on;
    }
    return Handle(Geom2d_Curve)();
}

// A curve's foot on a surface along its normal. The kit's projection may fail outright on a
// closed B-spline surface (a sphere's meridian along its seam, from a radius of a few units on): a
// curve that already lies on the surface (every sample within tolerance of it) is its own foot.
Handle(Geom_Curve) FootOn(const Handle(Geom_Curve)& c, const Handle(Geom_Surface)& s, double tolerance)
{
    try {
        return GeomProjLib::Project(c, s);
    } catch (const Standard_Failure&) {
    }
    try {
        const double t0 = c->FirstParameter(), t1 = c->LastParameter();
        constexpr int SAMPLES = 16;
        for (int k = 0; k <= SAMPLES; ++k) {
            GeomAPI_ProjectPointOnSurf onSurface(c->Value(t0 + (t1 - t0) * k / SAMPLES), s);
            if (onSurface.NbPoints() < 1 || onSurface.LowerDistance() > tolerance) return Handle(Geom_Curve)();
        }
        return c;
    } catch (const Standard_Failure&) {
        return Handle(Geom_Curve)();
    }
}

}  // namespace

int32_t Occ_IntersectionCurves(int32_t a, int32_t b, std::vector<int32_t>* curves)
{
    return OccSheet_Run(nullptr, [&]() -> int32_t {
        if (Occ_Class(a) != OCC_CLASS_BODY || Occ_Class(b) != OCC_CLASS_BODY || curves == nullptr)
            return OCC_BAD_HANDLE;
        curves->clear();
        TopTools_ListOfShape edges;
        if (!Section(Occ_Shape(a), Occ_Shape(b), &edges)) return OCC_FAILED;
        for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next()) {
            // A copy: the free curve shares nothing with the section's result.
            const TopoDS_Shape e = BRepBuilderAPI_Copy(it.Value()).Shape();
            const int32_t h = Occ_HandleOf(e, OCC_CLASS_CURVE);
            if (h != 0) curves->push_back(h);
        }
        return OCC_OK;
    });
}

int32_t Occ_ImprintProjected(int32_t body, const int32_t* curves, int32_t count, const double* vec, double tolerance,
                             int32_t* result, std::vector<int32_t>* newEdges)
{
    return OccSheet_Run(result, [&]() -> int32_t {
        if (Occ_Class(body) != OCC_CLASS_BODY || curves == nullptr || count < 1) return OCC_BAD_HANDLE;
        if (vec != nullptr &&
            (!OccSheet_Finite3(vec) || std::sqrt(vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2]) < 1e-12))
            return OCC_FAILED;
        const TopoDS_Shape whole = Occ_Shape(body);
        const double reach = Reach(whole);
        TopTools_ListOfShape tools;
        // Along the normal: whether every foot kept runs along an edge the body has.
        TopTools_IndexedMapOfShape bodyEdges;
        TopExp::MapShapes(whole, TopAbs_EDGE, bodyEdges);
        bool alongEdges = true;
        for (int32_t i = 0; i < count; ++i) {
            double t0 = 0, t1 = 0;
            Handle(Geom_Curve) c = OccSheet_CurveOf(curves[i], &t0, &t1);
            if (c.IsNull()) return OCC_BAD_HANDLE;
            Handle(Geom_Curve) bounded = new Geom_TrimmedCurve(c, t0, t1);
            if (vec != nullptr) {
                // Along the vector: where the curve's sweep both ways meets the body.
                const gp_Vec v(vec[0], vec[1], vec[2]);
                Handle(Geom_Surface) sweep = new Geom_SurfaceOfLinearExtrusion(bounded, gp_Dir(v));
                BRepBuilderAPI_MakeFace band(sweep, t0, t1, -reach, reach, 1e-7);
                if (!band.IsDone()) return OCC_FAILED;
                TopTools_ListOfShape cut;
                if (!Section(whole, band.Face(), &cut)) return OCC_FAILED;
                // Only where the curve, looking along the vector, meets the body first.
                IntCurvesFace_ShapeIntersector hits;
                hits.Load(whole, 1e-7);
                for (TopTools_ListOfShape::Iterator it(cut); it.More(); it.Next()) {
                    double a = 0, b = 0;
                    Handle(Geom_Curve) ec = BRep_Tool::Curve(TopoDS::Edge(it.Value()), a, b);
                    if (ec.IsNull()) continue;
                    const gp_Pnt mid = ec->Value((a + b) / 2);
                    GeomAPI_ProjectPointOnSurf onBand(mid, sweep);
                    if (onBand.NbPoints() < 1) continue;
                    double t = 0, w = 0;
                    onBand.LowerDistanceParameters(t, w);
                    const gp_Pnt from = bounded->Value(t);
                    hits.Perform(gp_Lin(from, gp_Dir(v)), -reach, reach);
                    if (!hits.IsDone()) continue;
                    double forward = 1e300, any = 1e300;
                    for (int k = 1; k <= hits.NbPnt(); ++k) {
                        const double p = hits.WParameter(k);
                        if (p >= -1e-7) forward = std::min(forward, p);
                        if (std::fabs(p) < std::fabs(any)) any = p;
                    }
                    const double first = forward < 1e299 ? forward : any;
                    if (first < 1e299 && std::fabs(first - w) <= 1e-6 * reach) tools.Append(it.Value());
                }
            } else {
                // Along the normal: the curve's foot on each surface of the faces, made an edge
                // through its curve in the surface's parameters so that it lies on the surface.
                // Faces on one surface give one foot: a foot already taken is skipped. Of the
                // feet, the nearest to the curve are kept (a closed surface has one behind too).
                struct Foot {
                    TopoDS_Edge edge;
                    gp_Pnt mid;
                    double distance;
                    Handle(Geom2d_Curve) on;
                    Handle(Geom_Surface) surface;
                };
                std::vector<Foot> feet;
                for (TopExp_Explorer ex(whole, TopAbs_FACE); ex.More(); ex.Next()) {
                    Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(ex.Current()));
                    if (s.IsNull()) continue;
                    const double within = std::max(tolerance, 1e-9 * reach);
                    // A curve lying on the surface is its own foot, and its parameter curve is
                    // found point by point.
                    const bool lies = LiesOn(bounded, s, within);
                    Handle(Geom_Curve) foot = lies ? bounded : FootOn(bounded, s, within);
                    if (foot.IsNull()) continue;
                    const gp_Pnt mid = foot->Value((foot->FirstParameter() + foot->LastParameter()) / 2);
                    if (std::any_of(feet.begin(), feet.end(),
                                    [&](const Foot& f) { return f.mid.Distance(mid) < 1e-6; }))
                        continue;
                    // Where that misses (a curve far from the origin, whose samples' feet do not
                    // meet the check), the kit's projection as for any other curve.
                    Handle(Geom2d_Curve) on;
                    if (lies) on = ParameterCurveOn(foot, s, within);
                    if (on.IsNull()) {
                        try {
                            on = GeomProjLib::Curve2d(foot, s);
                        } catch (const Standard_Failure&) {
                            continue;
                        }
                    }
                    if (on.IsNull()) continue;
                    BRepBuilderAPI_MakeEdge edge(on, s);
                    if (!edge.IsDone()) continue;
                    TopoDS_Edge e = edge.Edge();
                    BRepLib::BuildCurves3d(e);
                    // The edge must run where the foot runs (a curve of a closed surface's
                    // parameters may land a period away).
                    double a = 0, b = 0;
                    Handle(Geom_Curve) c3 = BRep_Tool::Curve(e, a, b);
                    if (c3.IsNull() || c3->Value((a + b) / 2).Distance(mid) > std::max(tolerance, 1e-5)) continue;
                    GeomAPI_ProjectPointOnCurve back(mid, bounded);
                    if (back.NbPoints() < 1) continue;
                    feet.push_back({e, mid, back.LowerDistance(), on, s});
                }
                double nearest = 1e300;
                for (const Foot& f : feet) nearest = std::min(nearest, f.distance);
                for (const Foot& f : feet)
                    if (f.distance <= nearest + std::max(tolerance, 1e-6 * (1.0 + nearest))) {
                        tools.Append(f.edge);
                        alongEdges = alongEdges && AlongEdges(f.on, f.surface, bodyEdges, tolerance);
                    }
            }
        }
        // Curves that all run along the body's edges (a closed face's loop of its seams) leave it
        // as it is.
        if (vec == nullptr && !tools.IsEmpty() && alongEdges) return OCC_SILENT_IMPRINT;
        return Imprint(body, tools, result, newEdges);
    });
}

int32_t Occ_ImprintBody(int32_t body, int32_t tool, int32_t* result, std::vector<int32_t>* newEdges)
{
    return OccSheet_Run(result, [&]() -> int32_t {
        if (Occ_Class(body) != OCC_CLASS_BODY || Occ_Class(tool) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
        TopTools_ListOfShape tools;
        if (!Section(Occ_Shape(body), Occ_Shape(tool), &tools)) return OCC_FAILED;
        return Imprint(body, tools, result, newEdges);
    });
}

int32_t Occ_ImprintPlane(int32_t body, const double point[3], const double normal[3], int32_t* result,
                         std::vector<int32_t>* newEdges)
{
    return OccSheet_Run(result, [&]() -> int32_t {
        if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
        if (!OccSheet_Finite3(point) || !OccSheet_Finite3(normal)) return OCC_FAILED;
        const gp_Vec n(normal[0], normal[1], normal[2]);
        if (n.Magnitude() < 1e-12) return OCC_FAILED;
        TopTools_ListOfShape tools;
        if (!Section(Occ_Shape(body), gp_Pln(gp_Pnt(point[0], point[1], point[2]), gp_Dir(n)), &tools))
            return OCC_FAILED;
        return Imprint(body, tools, result, newEdges);
    });
}

namespace {
constexpr double EDGE_FROM_PARAMETERS_TOLERANCE = 1e-7;

// The exact parameter curve of a B-spline curve on a flat B-spline surface that is an affine map
// of its parameters: the curve's poles carried back through the map, with its knots and weights.
// Null for any other surface or curve. The kit's projection approximates such a curve (a flat
// cap's circle of degree 14 came back of degree 9, the disc a few millionths of its area off).
// The affine map of a flat B-spline surface: one whose poles lie at the affine image of their
// knots' averages (a B-spline reproduces a linear function of its parameters from those): a
// parallelogram of one span and degree one both ways, the same raised to any degree or split
// into spans, weights all equal. Its corner, sides and parameter box; false for any other
// surface. The file's poles, written to some ten digits, meet the map within a few parts in
// 1e10 of the size.
struct FlatMap {
    gp_XYZ o, du, dv;
    double u0, u1, v0, v1;
};
constexpr double FLAT_MAP_OFF = 1e-9;
bool FlatMapOf(const Handle(Geom_Surface)& surface, FlatMap* m)
{
    Handle(Geom_Surface) basis = surface;
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis); !t.IsNull()) basis = t->BasisSurface();
    const Handle(Geom_BSplineSurface) f = Handle(Geom_BSplineSurface)::DownCast(basis);
    if (f.IsNull() || f->IsUPeriodic() || f->IsVPeriodic() || f->UDegree() < 1 || f->VDegree() < 1) return false;
    const int nu = f->NbUPoles(), nv = f->NbVPoles(), pu = f->UDegree(), pv = f->VDegree();
    if (nu < 2 || nv < 2 || int64_t(nu) * nv > 4096) return false;
    if (f->IsURational() || f->IsVRational()) {
        const double w = f->Weight(1, 1);
        for (int i = 1; i <= nu; ++i)
            for (int j = 1; j <= nv; ++j)
                if (std::fabs(f->Weight(i, j) - w) > 1e-14 * std::fabs(w)) return false;
    }
    TColStd_Array1OfReal uk(1, nu + pu + 1), vk(1, nv + pv + 1);
    f->UKnotSequence(uk);
    f->VKnotSequence(vk);
    const auto average = [](const TColStd_Array1OfReal& k, int i, int p) {
        double sum = 0.0;
        for (int r = 1; r <= p; ++r) sum += k(i + r);
        return sum / p;
    };
    m->o = f->Pole(1, 1).XYZ();
    m->du = f->Pole(nu, 1).XYZ() - m->o;
    m->dv = f->Pole(1, nv).XYZ() - m->o;
    m->u0 = average(uk, 1, pu), m->u1 = average(uk, nu, pu), m->v0 = average(vk, 1, pv), m->v1 = average(vk, nv, pv);
    double b[4];
    f->Bounds(b[0], b[1], b[2], b[3]);
    const double size = m->du.Modulus() + m->dv.Modulus();
    if (!(size > 0.0) || !(m->u1 > m->u0) || !(m->v1 > m->v0)) return false;
    // Clamped knots: the averages at the ends are the bounds.
    const double span = (m->u1 - m->u0) + (m->v1 - m->v0);
    if (std::fabs(b[0] - m->u0) + std::fabs(b[1] - m->u1) + std::fabs(b[2] - m->v0) + std::fabs(b[3] - m->v1) >
        1e-12 * span)
        return false;
    for (int i = 1; i <= nu; ++i) {
        const double x = (average(uk, i, pu) - m->u0) / (m->u1 - m->u0);
        for (int j = 1; j <= nv; ++j) {
            const double y = (average(vk, j, pv) - m->v0) / (m->v1 - m->v0);
            if ((f->Pole(i, j).XYZ() - m->o - m->du * x - m->dv * y).Modulus() > FLAT_MAP_OFF * size) return false;
        }
    }
    return true;
}

// The exact model-space curve of a B-spline parameter curve on a flat surface: its poles carried
// through the surface's map (the kit's construction approximates it to a tolerance in absolute
// lengths, a few ten-thousandths of a small part's size).
Handle(Geom_Curve) FlatSpaceCurve(const Handle(Geom2d_Curve)& on, const Handle(Geom_Surface)& surface)
{
    FlatMap m;
    if (!FlatMapOf(surface, &m)) return nullptr;
    Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(on);
    const Handle(Geom2d_BSplineCurve) bs =
        Handle(Geom2d_BSplineCurve)::DownCast(trimmed.IsNull() ? on : trimmed->BasisCurve());
    if (bs.IsNull()) return nullptr;
    TColgp_Array1OfPnt poles(1, bs->NbPoles());
    for (int i = 1; i <= bs->NbPoles(); ++i) {
        const gp_Pnt2d p = bs->Pole(i);
        poles.SetValue(i, gp_Pnt(m.o + m.du * ((p.X() - m.u0) / (m.u1 - m.u0)) + m.dv * ((p.Y() - m.v0) / (m.v1 - m.v0))));
    }
    TColStd_Array1OfReal knots(1, bs->NbKnots());
    TColStd_Array1OfInteger mults(1, bs->NbKnots());
    bs->Knots(knots);
    bs->Multiplicities(mults);
    if (bs->IsRational()) {
        TColStd_Array1OfReal weights(1, bs->NbPoles());
        bs->Weights(weights);
        return new Geom_BSplineCurve(poles, weights, knots, mults, bs->Degree(), bs->IsPeriodic());
    }
    return new Geom_BSplineCurve(poles, knots, mults, bs->Degree(), bs->IsPeriodic());
}

Handle(Geom2d_Curve) FlatParameterCurve(const Handle(Geom_Curve)& span, const Handle(Geom_Surface)& surface)
{
    FlatMap m;
    if (!FlatMapOf(surface, &m)) return nullptr;
    const gp_XYZ o = m.o, du = m.du, dv = m.dv;
    const double uu = du.Dot(du), uv = du.Dot(dv), vv = dv.Dot(dv), det = uu * vv - uv * uv;
    if (!(det > 1e-12 * uu * vv)) return nullptr;
    Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(span);
    const Handle(Geom_Curve) base = trimmed.IsNull() ? span : trimmed->BasisCurve();
    if (Handle(Geom_BSplineCurve)::DownCast(base).IsNull()) return nullptr;
    const Handle(Geom_BSplineCurve) bs = GeomConvert::CurveToBSplineCurve(span);
    if (bs.IsNull()) return nullptr;
    const double u0 = m.u0, u1 = m.u1, v0 = m.v0, v1 = m.v1;
    TColgp_Array1OfPnt2d poles(1, bs->NbPoles());
    for (int i = 1; i <= bs->NbPoles(); ++i) {
        const gp_XYZ d = bs->Pole(i).XYZ() - o;
        const double pu = d.Dot(du), pv = d.Dot(dv);
        const double x = (pu * vv - pv * uv) / det, y = (pv * uu - pu * uv) / det;
        poles.SetValue(i, gp_Pnt2d(u0 + x * (u1 - u0), v0 + y * (v1 - v0)));
    }
    TColStd_Array1OfReal knots(1, bs->NbKnots());
    TColStd_Array1OfInteger mults(1, bs->NbKnots());
    bs->Knots(knots);
    bs->Multiplicities(mults);
    if (bs->IsRational()) {
        TColStd_Array1OfReal weights(1, bs->NbPoles());
        bs->Weights(weights);
        return new Geom2d_BSplineCurve(poles, weights, knots, mults, bs->Degree(), bs->IsPeriodic());
    }
    return new Geom2d_BSplineCurve(poles, knots, mults, bs->Degree(), bs->IsPeriodic());
}
}  // namespace

void OccSheet_ExactFlatCurves(const TopoDS_Shape& shape)
{
    BRep_Builder b;
    for (TopExp_Explorer fx(shape, TopAbs_FACE); fx.More(); fx.Next()) {
        const TopoDS_Face face = TopoDS::Face(fx.Current());
        const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
        if (s.IsNull()) continue;
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(ex.Current());
            if (BRep_Tool::IsClosed(e, face) || BRep_Tool::Degenerated(e)) continue;
            double a = 0, z = 0;
            const Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, z);
            if (c.IsNull() || !(z > a)) continue;
            const Handle(Geom2d_Curve) on = FlatParameterCurve(c, s);
            // The edge's interval within the new curve's (a sewn edge's may reach past its curve's).
            if (on.IsNull() || (!on->IsPeriodic() && (a < on->FirstParameter() || z > on->LastParameter()))) continue;
            // The new curve runs where the edge runs, at the edge's parameters.
            const double tol = BRep_Tool::Tolerance(e);
            bool along = true;
            for (int k = 0; k <= 16 && along; ++k) {
                const double t = a + (z - a) * k / 16;
                const gp_Pnt2d uv = on->Value(t);
                along = s->Value(uv.X(), uv.Y()).Distance(c->Value(t)) <= std::max(tol, 1e-7);
            }
            if (along) b.UpdateEdge(e, on, face, tol);
        }
    }
}

int32_t Occ_MakeCurveOnSurface(int32_t surface, int32_t curve, bool inParameters, double t0, double t1,
                               double tolerance, int32_t* out)
{
    return OccSheet_Run(out, [&]() -> int32_t {
        const int32_t cls = Occ_Class(surface);
        if (cls != OCC_CLASS_SURFACE && cls != OCC_CLASS_FACE) return OCC_BAD_HANDLE;
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(Occ_Shape(surface)));
        double a = 0, b = 0;
        Handle(Geom_Curve) c = OccSheet_CurveOf(curve, &a, &b);
        if (s.IsNull() || c.IsNull()) return OCC_FAILED;
        if (!(tolerance > 0.0) || !std::isfinite(tolerance)) tolerance = 1e-6;
        Handle(Geom2d_Curve) on;
        Handle(Geom_Curve) span;
        if (inParameters) {
            // The plane curve of the curve's x and y; a conic (a whole circle) as its exact
            // rational B-spline.
            Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(c);
            if (bs.IsNull() && !Handle(Geom_Conic)::DownCast(c).IsNull()) {
                bs = GeomConvert::CurveToBSplineCurve(c);
                if (!bs.IsNull()) {
                    a = bs->FirstParameter();
                    b = bs->LastParameter();
                }
            }
            if (bs.IsNull()) return OCC_FAILED;
            TColgp_Array1OfPnt2d poles(1, bs->NbPoles());
            for (int i = 1; i <= bs->NbPoles(); ++i) poles.SetValue(i, gp_Pnt2d(bs->Pole(i).X(), bs->Pole(i).Y()));
            TColStd_Array1OfReal knots(1, bs->NbKnots());
            TColStd_Array1OfInteger mults(1, bs->NbKnots());
            bs->Knots(knots);
            bs->Multiplicities(mults);
            if (bs->IsRational()) {
                TColStd_Array1OfReal weights(1, bs->NbPoles());
                bs->Weights(weights);
                on = new Geom2d_BSplineCurve(poles, weights, knots, mults, bs->Degree(), bs->IsPeriodic());
            } else {
                on = new Geom2d_BSplineCurve(poles, knots, mults, bs->Degree(), bs->IsPeriodic());
            }
            on = new Geom2d_TrimmedCurve(on, a, b);
        } else {
            if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) return OCC_FAILED;
            if (!c->IsPeriodic() && (t0 < a - 1e-9 || t1 > b + 1e-9)) return OCC_FAILED;
            span = new Geom_TrimmedCurve(c, t0, t1);
            on = FlatParameterCurve(span, s);
            if (on.IsNull()) on = GeomProjLib::Curve2d(span, s);
            if (on.IsNull()) return OCC_FAILED;
            // The curve must lie on the surface within the tolerance.
            for (int k = 0; k <= 8; ++k) {
                const double t = t0 + (t1 - t0) * k / 8;
                GeomAPI_ProjectPointOnSurf foot(span->Value(t), s);
                if (foot.NbPoints() < 1 || foot.LowerDistance() > tolerance) return OCC_FAILED;
            }
        }
        BRepBuilderAPI_MakeEdge edge(on, s);
        if (!edge.IsDone()) return OCC_FAILED;
        TopoDS_Edge e = edge.Edge();
        if (inParameters) {
            // The model-space curve to a tenth of a micron of the parameter curve (the kit's
            // default is ten microns): the edge is the face's boundary wherever it is sewn to
            // its neighbour, and a circle of radius 5 as the default's B-spline left the disc
            // it bounds 2e-7 of its area off.
            // On a flat B-spline surface the curve is exact.
            if (const Handle(Geom_Curve) flat = FlatSpaceCurve(on, s); !flat.IsNull()) {
                double f0 = 0, f1 = 0;
                BRep_Tool::Range(e, f0, f1);
                BRep_Builder().UpdateEdge(e, flat, EDGE_FROM_PARAMETERS_TOLERANCE);
                BRep_Builder().Range(e, f0, f1);
            } else {
                BRepLib::BuildCurves3d(e, EDGE_FROM_PARAMETERS_TOLERANCE, GeomAbs_C1, 14, 0);
            }
        } else {
            // The file's own model-space curve stays the 3D curve (it lies on the surface within
            // the tolerance, tested above), so every face trimmed along one curve of the file gets
            // the same edge. Rebuilt from its projection at the kit's default tolerance, the edges
            // two faces share missed each other by more than the stitch's gap of 1e-6 (the faces
            // of a tee of two cylinders 40 long did not sew into one solid).
            BRep_Builder().UpdateEdge(e, span, std::max(tolerance, BRep_Tool::Tolerance(e)));
            BRepLib::SameParameter(e, tolerance);
        }
        *out = Occ_HandleOf(e, OCC_CLASS_CURVE);
        return *out != 0 ? OCC_OK : OCC_FAILED;
    });
}

int32_t Occ_SheetOfFaces(const int32_t* faces, int32_t count, int32_t* body)
{
    return OccSheet_Run(body, [&]() -> int32_t {
        if (faces == nullptr || count < 1) return OCC_BAD_HANDLE;
        BRep_Builder b;
        TopoDS_Shell shell;
        b.MakeShell(shell);
        for (int32_t i = 0; i < count; ++i) {
            if (Occ_Class(faces[i]) != OCC_CLASS_FACE) return OCC_BAD_HANDLE;
            b.Add(shell, Occ_Shape(faces[i]));
        }
        const TopoDS_Shape copy = BRepBuilderAPI_Copy(shell).Shape();
        return Occ_Finish(copy, body);
    });
}
