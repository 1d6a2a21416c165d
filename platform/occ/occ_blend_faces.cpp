// The geometry library layer's one-face sheets bounded by curves: a planar face inside loops of curves and
// a face on a surface fitted to (or given for) one closed loop. Every result is a new body that
// passes the validity check; the curves stay as they were.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <vector>

#include "platform/occ/occ_internal.h"

namespace {

// Ends of curves closer than this (kernel units) meet.
constexpr double OCC_LOOP_GAP = 1e-5;

template <class F> int32_t GuardFaceBlend(F work)
{
    try {
        return work();
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

// An edge on a curve handle (or a body's edge) over [t0, t1]; its whole interval when the two are
// equal or outside it.
TopoDS_Edge SpanEdge(const OccCurveSpan& span)
{
    const int32_t cls = Occ_Class(span.curve);
    if (cls != OCC_CLASS_CURVE && cls != OCC_CLASS_EDGE) return TopoDS_Edge();
    const TopoDS_Shape s = Occ_Shape(span.curve);
    if (s.IsNull() || s.ShapeType() != TopAbs_EDGE) return TopoDS_Edge();
    double a = 0.0, b = 0.0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(s), a, b);
    if (c.IsNull()) return TopoDS_Edge();
    double t0 = span.t0, t1 = span.t1;
    const double tol = 1e-9 * std::fmax(1.0, std::fabs(b - a));
    if (!std::isfinite(t0) || !std::isfinite(t1) || std::fabs(t1 - t0) <= tol || std::fmin(t0, t1) < a - tol ||
        std::fmax(t0, t1) > b + tol)
        t0 = a, t1 = b;
    BRepBuilderAPI_MakeEdge make(c, std::fmin(t0, t1), std::fmax(t0, t1));
    return make.IsDone() ? make.Edge() : TopoDS_Edge();
}

// The edges of one loop joined end to end into a closed wire; null when an edge is missing, an
// end meets no other end or the loop stays open.
TopoDS_Wire Loop(const std::vector<TopoDS_Edge>& edges)
{
    if (edges.empty()) return TopoDS_Wire();
    std::vector<gp_Pnt> ends;
    for (const TopoDS_Edge& e : edges) {
        if (e.IsNull()) return TopoDS_Wire();
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(e, v0, v1);
        ends.push_back(BRep_Tool::Pnt(v0));
        ends.push_back(BRep_Tool::Pnt(v1));
    }
    // Every end meets exactly one end of another curve (a closed single curve meets itself).
    for (size_t i = 0; i < ends.size(); ++i) {
        int32_t meets = 0;
        for (size_t j = 0; j < ends.size(); ++j)
            if (j != i && ends[i].Distance(ends[j]) <= OCC_LOOP_GAP) ++meets;
        if (meets != 1) return TopoDS_Wire();
    }
    BRepBuilderAPI_MakeWire make;
    std::vector<TopoDS_Edge> left(edges.begin() + 1, edges.end());
    make.Add(edges[0]);
    // Edges taken in the order they connect, not the order given.
    while (!left.empty()) {
        bool added = false;
        for (size_t i = 0; i < left.size() && !added; ++i) {
            BRepBuilderAPI_MakeWire trial(make.Wire());
            trial.Add(left[i]);
            if (trial.IsDone()) {
                make.Add(left[i]);
                left.erase(left.begin() + static_cast<long>(i));
                added = true;
            }
        }
        if (!added) return TopoDS_Wire();
    }
    if (!make.IsDone()) return TopoDS_Wire();
    // The ends were found to meet above: the last joint closes the wire within the gap.
    ShapeFix_Wire fix;
    fix.Load(make.Wire());
    fix.SetPrecision(OCC_LOOP_GAP);
    fix.ClosedWireMode() = Standard_True;
    fix.FixConnected();
    return fix.Wire();
}

bool ShapeChecksValid(const TopoDS_Shape& s) { return !s.IsNull() && BRepCheck_Analyzer(s).IsValid() == Standard_True; }

// Every span lies on the face within tol.
bool OnFace(const TopoDS_Face& face, const std::vector<TopoDS_Edge>& edges, double tol)
{
    for (const TopoDS_Edge& e : edges) {
        BRepExtrema_DistShapeShape d(e, face);
        if (!d.IsDone() || d.Value() > tol) return false;
    }
    return true;
}

}  // namespace

int32_t Occ_PlanarFaceFromLoops(const OccCurveSpan* spans, const int32_t* loopOf, int32_t n, double tolerance,
                                int32_t* sheet)
{
    if (spans == nullptr || loopOf == nullptr || n < 1 || sheet == nullptr) return OCC_BAD_HANDLE;
    return GuardFaceBlend([&]() -> int32_t {
        // Loops in order of their numbers; the first the outer boundary.
        std::vector<std::vector<TopoDS_Edge>> loops;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t k = loopOf[i] - loopOf[0];
            if (k < 0 || k > n) return OCC_FAILED;
            if (static_cast<size_t>(k) >= loops.size()) loops.resize(static_cast<size_t>(k) + 1);
            loops[static_cast<size_t>(k)].push_back(SpanEdge(spans[i]));
        }
        std::vector<TopoDS_Wire> wires;
        for (const auto& edges : loops) {
            const TopoDS_Wire w = Loop(edges);
            if (w.IsNull()) return OCC_FAILED;
            wires.push_back(w);
        }
        BRepBuilderAPI_MakeFace make(wires[0], Standard_True);
        if (!make.IsDone()) return OCC_FAILED;
        for (size_t i = 1; i < wires.size(); ++i) make.Add(wires[i]);
        // The holes get their curves on the plane and the orientation that makes them holes.
        ShapeFix_Shape fix(make.Face());
        fix.SetPrecision(std::isfinite(tolerance) && tolerance > 0.0 ? tolerance : 1e-6);
        fix.Perform();
        TopoDS_Face f;
        for (TopExp_Explorer ex(fix.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
            if (!f.IsNull()) return OCC_FAILED;
            f = TopoDS::Face(ex.Current());
        }
        if (!ShapeChecksValid(f)) return OCC_FAILED;
        return Occ_Finish(Occ_SheetOfFace(f), sheet);
    });
}

int32_t Occ_FaceThroughLoop(const OccCurveSpan* spans, int32_t n, int32_t surface, int32_t* sheet)
{
    if (spans == nullptr || n < 1 || sheet == nullptr) return OCC_BAD_HANDLE;
    return GuardFaceBlend([&]() -> int32_t {
        std::vector<TopoDS_Edge> edges;
        for (int32_t i = 0; i < n; ++i) edges.push_back(SpanEdge(spans[i]));
        const TopoDS_Wire w = Loop(edges);
        if (w.IsNull()) return OCC_FAILED;
        TopoDS_Face f;
        if (surface != 0) {
            // The given surface (a free surface or a face's) bounded by the loop.
            const int32_t cls = Occ_Class(surface);
            const TopoDS_Shape s = Occ_Shape(surface);
            if ((cls != OCC_CLASS_SURFACE && cls != OCC_CLASS_FACE) || s.IsNull() || s.ShapeType() != TopAbs_FACE)
                return OCC_BAD_HANDLE;
            const Handle(Geom_Surface) g = BRep_Tool::Surface(TopoDS::Face(s));
            BRepBuilderAPI_MakeFace make(g, w, Standard_True);
            if (!make.IsDone()) return OCC_FAILED;
            ShapeFix_Face fix(make.Face());
            fix.Perform();
            f = fix.Face();
        } else {
            BRepOffsetAPI_MakeFilling fill;
            for (TopExp_Explorer ex(w, TopAbs_EDGE); ex.More(); ex.Next())
                fill.Add(TopoDS::Edge(ex.Current()), GeomAbs_C0);
            fill.Build();
            if (!fill.IsDone()) return OCC_FAILED;
            f = TopoDS::Face(fill.Shape());
        }
        // The face must keep to its curves.
        if (!ShapeChecksValid(f) || !OnFace(f, edges, 1e-4)) return OCC_FAILED;
        return Occ_Finish(Occ_SheetOfFace(f), sheet);
    });
}
