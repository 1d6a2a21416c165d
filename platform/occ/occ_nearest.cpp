// The nearest point of a face to a point, as the kit's shape-to-shape distance finds it for a
// vertex and the face, with the searches of a face prepared once and kept while it is asked: the
// face's grid and each edge's curve search are made on the first point, not on every one.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box2d.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepClass_FaceExplorer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepExtrema_ExtPC.hxx>
#include <BRepExtrema_ExtPF.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_ExtPS.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Wire.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/occ/occ_internal.h"

namespace {

// What the kit's search holds for equal: distances within its confusion, parameters within its
// parametric confusion of an edge's end.
const double OCC_NEAR_EPS = Precision::Confusion();
// A prepared answer stands only when every other candidate lies this much farther: then the kit's
// search, whatever order it takes the parts in, keeps that one answer and no other.
const double OCC_NEAR_CLEAR = 4 * Precision::Confusion();
constexpr int OCC_NEAR_SLOTS = 4;  // faces kept: a boundary walk asks one face, then its neighbour

struct PreparedEdge {
    TopoDS_Edge edge;  // as the face's map of edges holds it (a seam in its first orientation)
    Bnd_Box box;
    double t0 = 0, t1 = 0;
    std::unique_ptr<BRepExtrema_ExtPC> search;
};

// The extrema of a face's surface that the face holds (inside or on its boundary), as the kit's
// search of a point and a face keeps them, each with its classification, so that nothing is
// classified twice and the classifier's walk over the boundary is made once for the face.
struct FaceExtrema {
    BRepAdaptor_Surface surface;  // the search keeps a pointer to it
    Extrema_ExtPS search;
    bool usable = false;
    std::vector<double> squares;
    std::vector<gp_Pnt> points;
    std::vector<double> us, vs;
    std::vector<TopAbs_State> states;
    std::vector<int> order;           // the search's extrema, nearest first
    std::vector<TopAbs_State> held;   // each extremum's state where it was classified

    bool IsDone() const { return usable && search.IsDone(); }
    int NbExt() const { return static_cast<int>(points.size()); }
    double SquareDistance(int i) const { return squares[static_cast<size_t>(i - 1)]; }
    const gp_Pnt& Point(int i) const { return points[static_cast<size_t>(i - 1)]; }
};

// A loop as a closed polyline of its curves on the face, with how far the curves stray from it
// (measured between its points, doubled): a point farther than that from the polyline lies on the
// same side of the loop as of the polyline.
struct LoopOutline {
    std::vector<gp_Pnt2d> points;
    double stray = -1;  // below 0: no outline
};

// One boundary loop of a face of many loops, as a face of its own on the same surface (so its
// edges keep their curves on the surface), with its walk for the classifier and its parameter box.
struct LoopFace {
    std::unique_ptr<BRepClass_FaceExplorer> explorer;
    Bnd_Box2d box;
    bool outer = false;
    bool rectangle = false;  // the loop runs round its own parameter box, side by side (rect)
    double rect[4] = {0, 0, 0, 0};
    LoopOutline outline;
};

// A face of more loops than this is classified loop by loop: a point lies inside the face when it
// lies inside the outer loop and outside every hole, and only the holes whose box holds the point
// can hold it. A face of fewer is walked whole.
constexpr int OCC_NEAR_LOOPS_WHOLE = 8;

// A face's searches, each made when first asked for.
struct PreparedFace {
    TopoDS_Face face;
    bool partsMade = false;  // the searches of the face's parts below
    double tolerance = 0;
    Bnd_Box box;
    std::vector<TopoDS_Vertex> vertices;
    std::vector<gp_Pnt> points;
    std::vector<PreparedEdge> edges;
    FaceExtrema search;
    // The classifier's walk over the face's boundary, kept so that the face's parameter bounds are
    // found once; a face of many edges has each edge's box tried first, as the kit advises.
    std::unique_ptr<BRepClass_FaceExplorer> explorer;
    std::vector<LoopFace> loops;  // a face of many loops: each loop on its own, the outer first
    // A face walked whole whose outer loop runs round its parameter box (a surface's natural
    // bounds, a tube's seam): inside that box and outside its holes' widened boxes is inside it.
    bool rectangle = false;
    double rect[4] = {0, 0, 0, 0};
    std::vector<Bnd_Box2d> holeBoxes;
    std::vector<LoopOutline> holeOutlines;
    LoopOutline outerOutline;  // a face walked whole whose outer loop does not run round its box
    double span = 0;  // the diagonal of the face's parameter box
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> onSurface;  // the whole surface, in its own frame
    Handle(Geom_Surface) surface;                            // the surface onSurface was made for
    // Points of the whole surface on a regular grid of its parameters, row by row of u, made for
    // gridSurface with gridCells cells each way.
    std::vector<gp_Pnt> grid;
    Handle(Geom_Surface) gridSurface;
    int gridCells = 0;
};

// Kept faces: each entry holds its face's shape, so it can never answer for another face, and
// every one is dropped when the session starts or ends.
std::unique_ptr<PreparedFace> s_prepared[OCC_NEAR_SLOTS];
int s_nextSlot = 0;

// Whether a loop of a face runs round its own parameter box: every edge's curve on the face a
// straight line along u or v lying on one side of that box (a closed loop on the sides whose box
// is the box goes all the way round it). rect gets the box (u0, u1, v0, v1).
bool LoopIsRectangle(const TopoDS_Face& face, const TopoDS_Wire& wire, double rect[4])
{
    Bnd_Box2d box;
    BRepTools::AddUVBounds(face, wire, box);
    if (box.IsVoid()) return false;
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    box.Get(u0, v0, u1, v1);
    // AddUVBounds widens the box by the kit's confusion: the sides are found within that.
    const double span = std::hypot(u1 - u0, v1 - v0);
    if (!(span > 0) || !std::isfinite(span)) return false;
    const double near = 1e-9 * span + 2 * Precision::PConfusion();
    bool sides[4] = {false, false, false, false};
    double exact[4] = {u0, u1, v0, v1};
    int edges = 0;
    for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        double t0 = 0, t1 = 0;
        Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, face, t0, t1);
        if (c.IsNull()) return false;
        while (c->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve))) c = Handle(Geom2d_TrimmedCurve)::DownCast(c)->BasisCurve();
        // Straight along u or v: a line, or a curve whose poles all lie on one such line (it
        // keeps within their hull).
        bool alongV = false, alongU = false;
        if (c->IsKind(STANDARD_TYPE(Geom2d_Line))) {
            const gp_Dir2d d = Handle(Geom2d_Line)::DownCast(c)->Direction();
            alongV = std::fabs(d.X()) < 1e-14;
            alongU = std::fabs(d.Y()) < 1e-14;
        } else if (c->IsKind(STANDARD_TYPE(Geom2d_BSplineCurve))) {
            const Handle(Geom2d_BSplineCurve) bs = Handle(Geom2d_BSplineCurve)::DownCast(c);
            double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
            for (int i = 1; i <= bs->NbPoles(); ++i) {
                const gp_Pnt2d q = bs->Pole(i);
                x0 = std::fmin(x0, q.X()), x1 = std::fmax(x1, q.X());
                y0 = std::fmin(y0, q.Y()), y1 = std::fmax(y1, q.Y());
            }
            alongV = x1 - x0 <= 1e-12 * span;
            alongU = y1 - y0 <= 1e-12 * span;
        } else {
            return false;
        }
        const gp_Pnt2d a = c->Value(t0), b = c->Value(t1);
        int side = -1;
        if (alongV && !alongU) {  // along v: on the side u0 or u1
            if (std::fabs(a.X() - u0) <= near && std::fabs(b.X() - u0) <= near) side = 0;
            else if (std::fabs(a.X() - u1) <= near && std::fabs(b.X() - u1) <= near) side = 1;
            if (side >= 0) exact[side] = a.X();
        } else if (alongU && !alongV) {  // along u: on the side v0 or v1
            if (std::fabs(a.Y() - v0) <= near && std::fabs(b.Y() - v0) <= near) side = 2;
            else if (std::fabs(a.Y() - v1) <= near && std::fabs(b.Y() - v1) <= near) side = 3;
            if (side >= 0) exact[side] = a.Y();
        }
        if (side < 0) return false;
        sides[side] = true;
        ++edges;
    }
    if (edges == 0 || !sides[0] || !sides[1] || !sides[2] || !sides[3]) return false;
    std::copy(exact, exact + 4, rect);
    return rect[1] > rect[0] && rect[3] > rect[2];
}

// The outline of a loop: each edge's curve on the face at 24 points, in the loop's order.
LoopOutline OutlineOf(const TopoDS_Face& face, const TopoDS_Wire& wire)
{
    constexpr int POINTS = 24;
    LoopOutline o;
    double stray = 0;
    for (BRepTools_WireExplorer ex(wire, face); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = ex.Current();
        double t0 = 0, t1 = 0;
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, face, t0, t1);
        if (c.IsNull()) return LoopOutline();
        const bool reversed = e.Orientation() == TopAbs_REVERSED;
        gp_Pnt2d last;
        for (int i = 0; i <= POINTS; ++i) {
            const double k = static_cast<double>(reversed ? POINTS - i : i) / POINTS;
            const gp_Pnt2d q = c->Value(t0 + k * (t1 - t0));
            if (i > 0) {
                // The curve between two points, at a quarter, half and three quarters of the way.
                for (double f : {0.25, 0.5, 0.75}) {
                    const double m = reversed ? k + f / POINTS : k - f / POINTS;
                    const gp_Pnt2d r = c->Value(t0 + m * (t1 - t0));
                    const gp_Vec2d along(last, q), to(last, r);
                    const double len = along.Magnitude();
                    stray = std::fmax(stray, len > 0 ? std::fabs(along.Crossed(to)) / len : to.Magnitude());
                }
            }
            if (i > 0 || o.points.empty()) o.points.push_back(q);
            last = q;
        }
    }
    if (o.points.size() < 4) return LoopOutline();
    o.stray = 2 * stray;
    return o;
}

// Whether a point lies inside (or outside) a loop's outline, farther from it than the curves stray
// plus margin.
bool ClearOfOutline(const LoopOutline& o, const gp_Pnt2d& uv, double margin, bool within)
{
    if (o.stray < 0) return false;
    const double reach = o.stray + margin;
    bool inside = false;
    const size_t n = o.points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const gp_Pnt2d& a = o.points[j];
        const gp_Pnt2d& b = o.points[i];
        const gp_Vec2d ab(a, b), ap(a, uv);
        const double l2 = ab.SquareMagnitude();
        const double t = l2 > 0 ? std::clamp(ab.Dot(ap) / l2, 0.0, 1.0) : 0.0;
        if (gp_Pnt2d(a.X() + t * ab.X(), a.Y() + t * ab.Y()).Distance(uv) <= reach) return false;
        if ((a.Y() > uv.Y()) != (b.Y() > uv.Y()) &&
            uv.X() < a.X() + (uv.Y() - a.Y()) * (b.X() - a.X()) / (b.Y() - a.Y()))
            inside = !inside;
    }
    return inside == within;
}

// Whether uv lies inside rect by more than margin; with side 0 to 3 (u0, u1, v0, v1), on that
// side of it (within near) and inside by more than margin along it.
bool InsideRect(const double rect[4], const gp_Pnt2d& uv, double margin, int side = -1, double near = 0)
{
    const double x[4] = {uv.X(), uv.X(), uv.Y(), uv.Y()};
    for (int k = 0; k < 4; ++k) {
        if (k == side || k == (side ^ 1)) continue;
        if (!((k % 2 == 0) ? x[k] > rect[k] + margin : x[k] < rect[k] - margin)) return false;
    }
    if (side < 0) return true;
    return std::fabs(x[side] - rect[side]) <= near;
}

// Makes the searches of the face's parts; a failure leaves none of them taken for made.
void PrepareParts(PreparedFace* p)
{
    const TopoDS_Face& face = p->face;
    p->vertices.clear();
    p->points.clear();
    p->edges.clear();
    p->box.SetVoid();
    p->tolerance = BRep_Tool::Tolerance(face);
    BRepBndLib::Add(face, p->box);
    TopTools_IndexedMapOfShape vertices, edges;
    TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    for (int i = 1; i <= vertices.Extent(); ++i) {
        p->vertices.push_back(TopoDS::Vertex(vertices(i)));
        p->points.push_back(BRep_Tool::Pnt(p->vertices.back()));
    }
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge e = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(e)) continue;  // the kit's search has no foot on one
        PreparedEdge pe;
        pe.edge = e;
        BRepBndLib::Add(e, pe.box);
        BRep_Tool::Range(e, pe.t0, pe.t1);
        pe.search = std::make_unique<BRepExtrema_ExtPC>();
        pe.search->Initialize(e);
        p->edges.push_back(std::move(pe));
    }
    // The surface search as the kit's point-to-face search sets it up.
    p->search.surface.Initialize(face, Standard_False);
    p->search.usable = p->search.surface.GetType() != GeomAbs_OtherSurface;
    if (p->search.usable) {
        const double tol = std::fmin(BRep_Tool::Tolerance(face), Precision::Confusion());
        const double tu = std::fmax(p->search.surface.UResolution(tol), Precision::PConfusion());
        const double tv = std::fmax(p->search.surface.VResolution(tol), Precision::PConfusion());
        double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
        BRepTools::UVBounds(face, u1, u2, v1, v2);
        // Only the nearest extrema are ever offered: on a surface the search does not solve in
        // closed form (a B-spline) its maxima, each found by its own iterations, are not looked for.
        const GeomAbs_SurfaceType type = p->search.surface.GetType();
        const bool closedForm = type == GeomAbs_Plane || type == GeomAbs_Cylinder || type == GeomAbs_Cone ||
                                type == GeomAbs_Sphere || type == GeomAbs_Torus;
        p->search.search.SetFlag(closedForm ? Extrema_ExtFlag_MINMAX : Extrema_ExtFlag_MIN);
        p->search.search.SetAlgo(Extrema_ExtAlgo_Grad);
        p->search.search.Initialize(p->search.surface, u1, u2, v1, v2, tu, tv);
    }
    p->explorer = std::make_unique<BRepClass_FaceExplorer>(face);
    p->explorer->SetMaxTolerance(0.1);
    p->explorer->SetUseBndBox(edges.Extent() > 10);
    p->loops.clear();
    int wires = 0;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) ++wires;
    if (wires > OCC_NEAR_LOOPS_WHOLE) {
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        const TopoDS_Wire outer = BRepTools::OuterWire(face);
        BRep_Builder builder;
        Bnd_Box2d all;
        BRepTools::AddUVBounds(face, all);
        double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        all.Get(u0, v0, u1, v1);
        // A hole's box widened well past the classifier's reach: a point outside it lies outside
        // that hole and far from its edges.
        const double widen = 10 * p->tolerance + 1e-3 * std::hypot(u1 - u0, v1 - v0);
        // The loops are taken from the face as stored (forward) and each loop's face is given the
        // face's orientation once: a reversed face's wires come out of it already reversed, and
        // orienting their face again would turn every loop inside out (the face's inside read as
        // outside, on a reversed face only).
        const TopoDS_Face stored = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
        for (TopExp_Explorer w(stored, TopAbs_WIRE); w.More(); w.Next()) {
            const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
            TopoDS_Face one;
            builder.MakeFace(one, surface, location, BRep_Tool::Tolerance(face));
            builder.Add(one, wire);
            one.Orientation(face.Orientation());
            LoopFace loop;
            loop.outer = !outer.IsNull() && wire.IsSame(outer);
            loop.rectangle = loop.outer && LoopIsRectangle(stored, wire, loop.rect);
            if (!loop.rectangle) loop.outline = OutlineOf(stored, wire);
            BRepTools::AddUVBounds(face, wire, loop.box);
            loop.box.Enlarge(widen);
            loop.explorer = std::make_unique<BRepClass_FaceExplorer>(one);
            loop.explorer->SetMaxTolerance(0.1);
            loop.explorer->SetUseBndBox(false);
            p->loops.push_back(std::move(loop));
        }
        std::stable_partition(p->loops.begin(), p->loops.end(), [](const LoopFace& l) { return l.outer; });
        if (p->loops.empty() || !p->loops.front().outer) p->loops.clear();  // no outer loop known: walk it whole
    }
    {
        Bnd_Box2d all;
        BRepTools::AddUVBounds(face, all);
        double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        if (!all.IsVoid()) all.Get(u0, v0, u1, v1);
        p->span = std::hypot(u1 - u0, v1 - v0);
    }
    // A face walked whole whose outer loop runs round its box: its holes' boxes, widened as above.
    p->rectangle = false;
    p->holeBoxes.clear();
    p->holeOutlines.clear();
    p->outerOutline = LoopOutline();
    if (p->loops.empty() && wires >= 1) {
        const TopoDS_Wire outer = wires == 1 ? TopoDS::Wire(TopExp_Explorer(face, TopAbs_WIRE).Current())
                                             : BRepTools::OuterWire(face);
        p->rectangle = !outer.IsNull() && LoopIsRectangle(face, outer, p->rect);
        if (!outer.IsNull() && !p->rectangle) p->outerOutline = OutlineOf(face, outer);
        const double widen = 10 * p->tolerance + 1e-3 * p->span;
        for (TopExp_Explorer w(face, TopAbs_WIRE); !outer.IsNull() && w.More(); w.Next()) {
            if (w.Current().IsSame(outer)) continue;
            Bnd_Box2d box;
            BRepTools::AddUVBounds(face, TopoDS::Wire(w.Current()), box);
            box.Enlarge(widen);
            p->holeBoxes.push_back(box);
            p->holeOutlines.push_back(OutlineOf(face, TopoDS::Wire(w.Current())));
        }
    }
    p->partsMade = true;
}

PreparedFace* PreparedOf(const TopoDS_Face& face)
{
    for (auto& slot : s_prepared)
        if (slot && slot->face.IsEqual(face)) return slot.get();
    std::unique_ptr<PreparedFace>& slot = s_prepared[s_nextSlot];
    s_nextSlot = (s_nextSlot + 1) % OCC_NEAR_SLOTS;
    slot = std::make_unique<PreparedFace>();
    slot->face = face;
    return slot.get();
}

// The candidates of one search: the nearest answer with its distance, how many distinct answers
// lie within the kit's confusion of it, and the nearest distance of every other search.
struct Candidates {
    OccFaceNearest best;
    double bestDistance = 1e300;
    int bestCount = 0;
    double otherDistance = 1e300;

    void Offer(double d, int count, const OccFaceNearest& answer)
    {
        if (count == 0) return;
        if (d < bestDistance) {
            otherDistance = std::fmin(otherDistance, bestDistance);
            bestDistance = d;
            bestCount = count;
            best = answer;
            best.distance = d;
        } else {
            otherDistance = std::fmin(otherDistance, d);
        }
    }
};

// The classifier's state of a point of the face's parameters: the face walked whole, or a face of
// many loops loop by loop (outside any loop: outside the face; on one: on it; else inside).
// tolerance: the classifier's, the face's own tolerance unless given (a hole's box is widened well
// past either).
TopAbs_State ClassifyOnFace(PreparedFace* pf, const gp_Pnt2d& uv, double tolerance = -1)
{
    if (tolerance < 0) tolerance = pf->tolerance;
    BRepClass_FaceClassifier classifier;
    if (pf->loops.empty()) {
        classifier.BRepClass_FClassifier::Perform(*pf->explorer, uv, tolerance);
        return classifier.State();
    }
    bool on = false;
    for (LoopFace& loop : pf->loops) {
        if (!loop.outer && loop.box.IsOut(uv)) continue;
        classifier.BRepClass_FClassifier::Perform(*loop.explorer, uv, tolerance);
        const TopAbs_State state = classifier.State();
        if (state == TopAbs_OUT) return TopAbs_OUT;
        if (state == TopAbs_ON) on = true;
        else if (state != TopAbs_IN) return state;
    }
    return on ? TopAbs_ON : TopAbs_IN;
}

// Whether pt is a new answer among those already kept for one part (the kit keeps the first of
// answers within its confusion of each other).
bool IsNewAnswer(const std::vector<gp_Pnt>& kept, const gp_Pnt& pt)
{
    for (const gp_Pnt& k : kept)
        if (k.Distance(pt) <= Precision::Confusion()) return false;
    return true;
}

// Offers a part's nearest answer: of the search's extrema at its least distance, the distinct
// ones accept takes (told whether it is the first, it fills answer then), with their count. A
// part none of whose nearest extrema is taken offers nothing.
template <class Search, class Accept>
void OfferNearest(Search& search, Candidates* c, Accept accept, const OccFaceNearest& answer)
{
    const int n = search.IsDone() ? search.NbExt() : 0;
    if (n == 0) return;
    double dmin = 1e300;
    for (int i = 1; i <= n; ++i) dmin = std::fmin(dmin, search.SquareDistance(i));
    dmin = std::sqrt(dmin);
    std::vector<gp_Pnt> kept;
    for (int i = 1; i <= n; ++i) {
        if (!(std::fabs(dmin - std::sqrt(search.SquareDistance(i))) < OCC_NEAR_EPS)) continue;
        const gp_Pnt pt = search.Point(i);
        if (!IsNewAnswer(kept, pt) || !accept(i, pt, kept.empty())) continue;
        kept.push_back(pt);
    }
    c->Offer(dmin, static_cast<int>(kept.size()), answer);
}

// The prepared searches' answer; false when another candidate lies too near to tell which one
// the kit's search would give.
bool PreparedNearest(PreparedFace* pf, const gp_Pnt& p, OccFaceNearest* out)
{
    if (!pf->partsMade) PrepareParts(pf);
    const TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(p).Vertex();
    Bnd_Box pointBox;
    BRepBndLib::Add(v, pointBox);
    Candidates c;
    for (size_t i = 0; i < pf->vertices.size(); ++i) {
        OccFaceNearest a;
        a.type = BRepExtrema_IsVertex;
        a.part = pf->vertices[i];
        a.foot = pf->points[i];
        c.Offer(p.Distance(pf->points[i]), 1, a);
    }
    // The face: extrema of its surface that its classifier holds inside.
    if (pointBox.Distance(pf->box) <= c.bestDistance + OCC_NEAR_CLEAR) {
        FaceExtrema& x = pf->search;
        x.squares.clear();
        x.points.clear();
        x.us.clear();
        x.vs.clear();
        x.states.clear();
        if (x.usable) {
            x.search.Perform(p);
            // Only the extrema the face holds at its least distance are offered: they are
            // classified nearest first, and none lying farther than the kit's confusion beyond
            // the nearest held one is classified at all. The held ones keep the search's order.
            const int n = x.search.IsDone() ? x.search.NbExt() : 0;
            std::vector<int>& order = x.order;
            order.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i + 1;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return x.search.SquareDistance(a) < x.search.SquareDistance(b);
            });
            x.held.assign(static_cast<size_t>(n), TopAbs_UNKNOWN);
            double nearest = -1;
            for (int i : order) {
                const double d = std::sqrt(x.search.SquareDistance(i));
                if (nearest >= 0 && !(d - nearest < OCC_NEAR_EPS)) break;
                double u = 0, w = 0;
                x.search.Point(i).Parameter(u, w);
                const TopAbs_State state = ClassifyOnFace(pf, gp_Pnt2d(u, w));
                if (state != TopAbs_IN && state != TopAbs_ON) continue;
                x.held[static_cast<size_t>(i - 1)] = state;
                if (nearest < 0) nearest = d;
            }
            for (int i = 1; i <= n; ++i) {
                const TopAbs_State state = x.held[static_cast<size_t>(i - 1)];
                if (state != TopAbs_IN && state != TopAbs_ON) continue;
                double u = 0, w = 0;
                x.search.Point(i).Parameter(u, w);
                x.squares.push_back(x.search.SquareDistance(i));
                x.points.push_back(x.search.Point(i).Value());
                x.us.push_back(u);
                x.vs.push_back(w);
                x.states.push_back(state);
            }
        }
        OccFaceNearest a;
        OfferNearest(x, &c, [&](int i, const gp_Pnt& pt, bool first) {
            const size_t k = static_cast<size_t>(i - 1);
            if (x.states[k] != TopAbs_IN) return false;
            if (first) {
                a.type = BRepExtrema_IsInFace;
                a.part = pf->face;
                a.foot = pt;
                a.u = x.us[k];
                a.v = x.vs[k];
            }
            return true;
        }, a);
    }
    // The edges: feet on their curves, ends left to the vertices.
    for (PreparedEdge& e : pf->edges) {
        if (pointBox.Distance(e.box) > c.bestDistance + OCC_NEAR_CLEAR) continue;
        e.search->Perform(v);
        OccFaceNearest a;
        OfferNearest(*e.search, &c, [&](int i, const gp_Pnt& pt, bool first) {
            const double t = e.search->Parameter(i);
            if (!(std::fabs(t - e.t0) >= Precision::PConfusion() && std::fabs(t - e.t1) > Precision::PConfusion()))
                return false;
            if (first) {
                a.type = BRepExtrema_IsOnEdge;
                a.part = e.edge;
                a.foot = pt;
                a.t = t;
            }
            return true;
        }, a);
    }
    if (c.bestCount != 1 || !(c.otherDistance > c.bestDistance + OCC_NEAR_CLEAR)) return false;
    *out = c.best;
    return true;
}

}  // namespace

bool Occ_FaceNearestFresh(const TopoDS_Face& face, const gp_Pnt& p, OccFaceNearest* out)
{
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), face);
    if (!dist.IsDone() || dist.NbSolution() == 0) return false;
    out->type = dist.SupportTypeShape2(1);
    out->part = dist.SupportOnShape2(1);
    out->foot = dist.PointOnShape2(1);
    out->distance = dist.Value();
    if (out->type == BRepExtrema_IsInFace) dist.ParOnFaceS2(1, out->u, out->v);
    if (out->type == BRepExtrema_IsOnEdge) dist.ParOnEdgeS2(1, out->t);
    return true;
}

bool Occ_FaceNearestPrepared(const TopoDS_Face& face, const gp_Pnt& p, OccFaceNearest* out)
{
    try {
        return PreparedNearest(PreparedOf(face), p, out);
    } catch (const Standard_Failure&) {
        return false;  // the kit's own search answers, or fails, as it always has
    }
}

bool Occ_FaceNearest(const TopoDS_Face& face, const gp_Pnt& p, OccFaceNearest* out)
{
    return Occ_FaceNearestPrepared(face, p, out) || Occ_FaceNearestFresh(face, p, out);
}

GeomAPI_ProjectPointOnSurf* Occ_FaceSurfaceProjection(const TopoDS_Face& face, const Handle(Geom_Surface) & surface)
{
    PreparedFace* pf = PreparedOf(face);
    if (!pf->onSurface) {
        // As the kit's projection made for one point sets itself up: the surface's own bounds
        // and the kit's confusion.
        auto made = std::make_unique<GeomAPI_ProjectPointOnSurf>();
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        surface->Bounds(u0, u1, v0, v1);
        made->Init(surface, u0, u1, v0, v1, Precision::Confusion());
        pf->onSurface = std::move(made);
        pf->surface = surface;
    }
    return pf->surface == surface ? pf->onSurface.get() : nullptr;
}

TopAbs_State Occ_FaceClassify(const TopoDS_Face& face, const gp_Pnt2d& uv, double tolerance)
{
    try {
        PreparedFace* pf = PreparedOf(face);
        if (!pf->partsMade) PrepareParts(pf);
        return ClassifyOnFace(pf, uv, tolerance);
    } catch (const Standard_Failure&) {
        return BRepClass_FaceClassifier(face, uv, tolerance).State();  // the kit's own, as it always was
    }
}

namespace {
// Whether the face holds a point of its parameters clear of its boundary by margin, told by boxes
// and outlines alone: inside an outer loop that runs round its box by more than margin (or clear
// inside its outline) and outside every hole (its widened box, or clear outside its outline; the
// classifier's walk, with a tolerance that wide, can read a point just inside a hole as inside
// the face). With side 0 to 3, the point is to lie on that side of the
// outer loop (within near) instead, clear of its other sides. False when the boxes cannot tell.
bool HoldsClear(PreparedFace* pf, const gp_Pnt2d& uv, double margin, int side, double near)
{
    if (pf->loops.empty()) {
        if (pf->rectangle ? !InsideRect(pf->rect, uv, margin, side, near)
                          : side >= 0 || !ClearOfOutline(pf->outerOutline, uv, margin, true))
            return false;
        for (size_t i = 0; i < pf->holeBoxes.size(); ++i)
            if (!pf->holeBoxes[i].IsOut(uv) && !ClearOfOutline(pf->holeOutlines[i], uv, margin, false)) return false;
        return true;
    }
    for (const LoopFace& loop : pf->loops) {
        if (loop.outer) {
            if (loop.rectangle ? !InsideRect(loop.rect, uv, margin, side, near)
                               : side >= 0 || !ClearOfOutline(loop.outline, uv, margin, true))
                return false;
        } else if (!loop.box.IsOut(uv) && !ClearOfOutline(loop.outline, uv, margin, false)) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool Occ_FaceHoldsClear(const TopoDS_Face& face, const gp_Pnt2d& uv, int side)
{
    try {
        PreparedFace* pf = PreparedOf(face);
        if (!pf->partsMade) PrepareParts(pf);
        if (!(pf->span > 0) || !std::isfinite(pf->span)) return false;
        // Well past the millionth of the box that a loop's curves hold their edges to.
        return HoldsClear(pf, uv, 1e-5 * pf->span + 10 * Precision::PConfusion(), side,
                          1e-9 * pf->span + 2 * Precision::PConfusion());
    } catch (const Standard_Failure&) {
        return false;
    }
}

const std::vector<gp_Pnt>* Occ_FaceSurfaceGrid(const TopoDS_Face& face, const Handle(Geom_Surface) & surface, int cells)
{
    PreparedFace* pf = PreparedOf(face);
    if (pf->gridSurface != surface || pf->gridCells != cells) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        surface->Bounds(u0, u1, v0, v1);
        const double du = (u1 - u0) / cells, dv = (v1 - v0) / cells;
        pf->gridSurface.Nullify();
        pf->grid.clear();
        pf->grid.reserve(static_cast<size_t>(cells + 1) * static_cast<size_t>(cells + 1));
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j) pf->grid.push_back(surface->Value(u0 + i * du, v0 + j * dv));
        pf->gridSurface = surface;
        pf->gridCells = cells;
    }
    return &pf->grid;
}

void Occ_NearestForget()
{
    for (auto& slot : s_prepared) slot.reset();
    s_nextSlot = 0;
}
