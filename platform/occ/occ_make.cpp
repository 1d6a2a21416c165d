// The geometry library layer's makers and body operations: primitives, subtraction, transforms, copies,
// the validity check and the splitting of closed faces; attributes follow each operation's history.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Curve.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeExtend.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wireframe.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_FaceDivide.hxx>
#include <ShapeUpgrade_ShapeDivide.hxx>
#include <ShapeUpgrade_SplitSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HSequenceOfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

#include "platform/occ/occ_internal.h"

namespace {
OccPartIndex* s_partIndex = nullptr;

int32_t IndexSlot(TopAbs_ShapeEnum kind)
{
    return kind == TopAbs_FACE ? 0 : kind == TopAbs_EDGE ? 1 : kind == TopAbs_VERTEX ? 2 : -1;
}
}  // namespace

OccPartIndexScope::OccPartIndexScope(OccPartIndex* index) : previous(s_partIndex) { s_partIndex = index; }
OccPartIndexScope::~OccPartIndexScope() { s_partIndex = previous; }

void Occ_ImagesIn(const TopoDS_Shape& part, const TopoDS_Shape& result, const TopTools_ListOfShape& modified,
                  bool deleted, std::vector<TopoDS_Shape>* out)
{
    if (deleted) return;
    if (!modified.IsEmpty()) {
        for (TopTools_ListOfShape::Iterator it(modified); it.More(); it.Next())
            if (it.Value().ShapeType() == part.ShapeType()) out->push_back(it.Value());
        return;
    }
    const int32_t slot = IndexSlot(part.ShapeType());
    if (s_partIndex != nullptr && slot >= 0 && s_partIndex->shape.IsEqual(result)) {
        // The first occurrence in the walk, as below: the map keeps the first one added.
        OccPartIndex& index = *s_partIndex;
        if (!index.made[slot]) TopExp::MapShapes(result, part.ShapeType(), index.parts[slot]);
        index.made[slot] = true;
        const int32_t at = index.parts[slot].FindIndex(part);
        if (at > 0) out->push_back(index.parts[slot].FindKey(at));
        return;
    }
    for (TopExp_Explorer ex(result, part.ShapeType()); ex.More(); ex.Next())
        if (ex.Current().IsSame(part)) {
            out->push_back(ex.Current());
            return;
        }
}

int32_t Occ_Finish(const TopoDS_Shape& shape, int32_t* body)
{
    if (shape.IsNull()) return OCC_FAILED;
    *body = Occ_NewBody(shape);
    return OCC_OK;
}

namespace {

// Splits a closed face's surface: a direction whose face spans the whole period is cut in two;
// a sphere is cut into quarters round its axis and at its equator.
class OccSplitClosed : public ShapeUpgrade_SplitSurface {
public:
    void Compute(const Standard_Boolean) override
    {
        if (mySurface.IsNull() || myUSplitValues.IsNull() || myVSplitValues.IsNull()) return;
        const double u0 = myUSplitValues->First(), u1 = myUSplitValues->Last();
        const double v0 = myVSplitValues->First(), v1 = myVSplitValues->Last();
        const bool sphere = GeomAdaptor_Surface(mySurface).GetType() == GeomAbs_Sphere;
        auto spans = [](bool periodic, double period, double a, double b) {
            return periodic && (b - a) >= period - 1e-9;
        };
        const bool closedU =
            spans(mySurface->IsUPeriodic(), mySurface->IsUPeriodic() ? mySurface->UPeriod() : 0, u0, u1);
        const bool closedV =
            spans(mySurface->IsVPeriodic(), mySurface->IsVPeriodic() ? mySurface->VPeriod() : 0, v0, v1);
        const bool sphereV = sphere && !closedV && std::fabs(v0 + M_PI / 2) < 1e-8 && std::fabs(v1 - M_PI / 2) < 1e-8;
        Handle(TColStd_HSequenceOfReal) us = new TColStd_HSequenceOfReal, vs = new TColStd_HSequenceOfReal;
        us->Append(u0);
        if (closedU) {
            if (sphereV) {
                for (int k = 1; k < 4; ++k) us->Append(u0 + (u1 - u0) * k / 4);
            } else {
                us->Append((u0 + u1) / 2);
            }
        }
        us->Append(u1);
        vs->Append(v0);
        if (closedV) vs->Append((v0 + v1) / 2);
        else if (sphereV && closedU) vs->Append(0.0);
        vs->Append(v1);
        myUSplitValues = us;
        myVSplitValues = vs;
        if (us->Length() > 2 || vs->Length() > 2) myStatus = ShapeExtend::EncodeStatus(ShapeExtend_DONE1);
    }
};

// The exact curve of a cut edge that runs along an isoline of an elementary surface (the split's
// cuts run at constant parameters: a sphere's meridians and equator, a cylinder's or a cone's
// generator, a torus's circles): the surface's own circle or line, in the parameter of the edge's
// curve on every face that holds it. The kit finds the nearest points of circles and lines in
// closed form; on the approximations of the cuts its search keeps an absolute tolerance and, on a
// small body, answers a curve's end for points along it. The curve lies in the frame of the
// edge's own curve (loc), which a solid placed by an assembly or a fragment moves, as it does the
// faces' surfaces. Null where the edge is no such isoline, a face's surface lies in another frame,
// or the curve does not give the faces' points back.
Handle(Geom_Curve) ExactCut(const TopoDS_Edge& e, const TopTools_ListOfShape& faces, double size, TopLoc_Location* loc)
{
    double t0 = 0, t1 = 0;
    TopLoc_Location& edgeLoc = *loc;
    if (BRep_Tool::Curve(e, edgeLoc, t0, t1).IsNull() || !(t1 > t0)) return nullptr;
    Handle(Geom_Curve) exact;
    for (TopTools_ListOfShape::Iterator it(faces); it.More(); it.Next()) {
        const TopoDS_Face f = TopoDS::Face(it.Value());
        TopLoc_Location faceLoc;
        Handle(Geom_Surface) s = BRep_Tool::Surface(f, faceLoc);
        while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
            s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
        if (s.IsNull() || !faceLoc.IsEqual(edgeLoc) || !s->IsKind(STANDARD_TYPE(Geom_ElementarySurface))) return nullptr;
        double c0 = 0, c1 = 0;
        Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, f, c0, c1);
        while (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
            c = Handle(Geom2d_TrimmedCurve)::DownCast(c)->BasisCurve();
        const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(c);
        if (line.IsNull()) return nullptr;
        if (exact.IsNull()) {
            // (u, v) = origin + t * direction with the direction along one parameter (+1 or -1).
            const gp_Pnt2d o = line->Location();
            const gp_Dir2d d = line->Direction();
            const bool alongV = std::fabs(d.X()) < 1e-12;
            if (!alongV && std::fabs(d.Y()) >= 1e-12) return nullptr;
            const double a = alongV ? o.Y() : o.X(), b = alongV ? d.Y() : d.X();
            Handle(Geom_Curve) iso = alongV ? s->UIso(o.X()) : s->VIso(o.Y());
            while (!iso.IsNull() && iso->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
                iso = Handle(Geom_TrimmedCurve)::DownCast(iso)->BasisCurve();
            // The curve at t is the isoline at a + b t.
            if (const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(iso); !circle.IsNull()) {
                const gp_Circ k = circle->Circ();
                if (!(k.Radius() > 0)) return nullptr;
                const gp_Dir x = k.XAxis().Direction(), y = k.YAxis().Direction(), n = k.Axis().Direction();
                const gp_Dir x2(std::cos(a) * x.XYZ() + std::sin(a) * y.XYZ());
                exact = new Geom_Circle(gp_Ax2(k.Location(), b > 0 ? n : n.Reversed(), x2), k.Radius());
            } else if (const Handle(Geom_Line) straight = Handle(Geom_Line)::DownCast(iso); !straight.IsNull()) {
                const gp_Lin l = straight->Lin();
                const gp_Dir dir = b > 0 ? l.Direction() : l.Direction().Reversed();
                exact = new Geom_Line(gp_Ax1(straight->Value(a), dir));
            } else {
                return nullptr;
            }
        }
        // The curve gives each face's points along the edge.
        for (int i = 0; i <= 8; ++i) {
            const double t = t0 + (t1 - t0) * i / 8.0;
            const gp_Pnt2d q = line->Value(t);
            if (!(exact->Value(t).Distance(s->Value(q.X(), q.Y())) <= 1e-12 * size)) return nullptr;
        }
    }
    return exact;
}

class OccShapeSplit : public ShapeUpgrade_ShapeDivide {
public:
    explicit OccShapeSplit(const TopoDS_Shape& s) : ShapeUpgrade_ShapeDivide(s)
    {
        Handle(ShapeUpgrade_FaceDivide) faces = new ShapeUpgrade_FaceDivide;
        faces->SetSplitSurfaceTool(new OccSplitClosed);
        SetSplitFaceTool(faces);
    }
};

}  // namespace

int32_t Occ_MakeBlock(const double c[3], const double d[3], int32_t* body)
{
    try {
        if (!(d[0] > 0 && d[1] > 0 && d[2] > 0)) return OCC_FAILED;
        BRepPrimAPI_MakeBox mk(gp_Pnt(c[0], c[1], c[2]), d[0], d[1], d[2]);
        return Occ_Finish(mk.Solid(), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_MakeCylinder(const double b[3], const double a[3], double radius, double height, int32_t* body)
{
    try {
        if (!(radius > 0 && height > 0)) return OCC_FAILED;
        BRepPrimAPI_MakeCylinder mk(gp_Ax2(gp_Pnt(b[0], b[1], b[2]), gp_Dir(a[0], a[1], a[2])), radius, height);
        return Occ_Finish(mk.Solid(), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_MakeCone(const double b[3], const double a[3], double r1, double r2, double height, int32_t* body)
{
    try {
        if (!(r1 >= 0 && r2 >= 0 && r1 != r2 && height > 0)) return OCC_FAILED;
        BRepPrimAPI_MakeCone mk(gp_Ax2(gp_Pnt(b[0], b[1], b[2]), gp_Dir(a[0], a[1], a[2])), r1, r2, height);
        return Occ_Finish(mk.Solid(), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_MakeTorus(const double c[3], const double a[3], double major, double minor, int32_t* body)
{
    try {
        if (!(minor > 0 && major > minor)) return OCC_FAILED;
        BRepPrimAPI_MakeTorus mk(gp_Ax2(gp_Pnt(c[0], c[1], c[2]), gp_Dir(a[0], a[1], a[2])), major, minor);
        return Occ_Finish(mk.Solid(), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_MakeSphere(const double c[3], double radius, int32_t* body)
{
    try {
        if (!(radius > 0)) return OCC_FAILED;
        BRepPrimAPI_MakeSphere mk(gp_Pnt(c[0], c[1], c[2]), radius);
        return Occ_Finish(mk.Solid(), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_Subtract(int32_t target, int32_t tool, int32_t* result)
{
    if (Occ_Class(target) != OCC_CLASS_BODY || Occ_Class(tool) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Occ_Shape(target), b = Occ_Shape(tool);
        BRepAlgoAPI_Cut cut(a, b);
        if (!cut.IsDone() || cut.HasErrors()) return OCC_FAILED;
        const TopoDS_Shape r = cut.Shape();
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, cut.Modified(p), cut.IsDeleted(p), out);
        });
        return Occ_Finish(r, result);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_Transform(int32_t body, const double m[12], int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        gp_Trsf t;
        t.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
        const TopoDS_Shape a = Occ_Shape(body);
        BRepBuilderAPI_Transform tr(a, t, Standard_True);
        if (!tr.IsDone()) return OCC_FAILED;
        const TopoDS_Shape r = tr.Shape();
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, tr.Modified(p), false, out);
        });
        return Occ_Finish(r, result);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_Copy(int32_t handle, int32_t* copy)
{
    const int32_t cls = Occ_Class(handle);
    if (cls == OCC_CLASS_NONE) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Occ_Shape(handle);
        BRepBuilderAPI_Copy cp(a, Standard_True);
        if (!cp.IsDone()) return OCC_FAILED;
        const TopoDS_Shape r = cp.Shape();
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, cp.Modified(p), false, out);
        });
        // A copied face, edge or vertex stands alone: it becomes a body of its own.
        return Occ_Finish(r, copy);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

bool Occ_Check(int32_t body)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return false;
    try {
        BRepCheck_Analyzer check(Occ_Shape(body), Standard_True);
        return check.IsValid() == Standard_True;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_EdgeIsStraight(int32_t edge)
{
    if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
    try {
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        if (BRep_Tool::Degenerated(e)) return false;
        return BRepAdaptor_Curve(e).GetType() == GeomAbs_Line;
    } catch (const Standard_Failure&) {
        return false;
    }
}

int32_t Occ_VertexPoint(int32_t vertex, double out[3])
{
    if (Occ_Class(vertex) != OCC_CLASS_VERTEX) return OCC_BAD_HANDLE;
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(Occ_Shape(vertex)));
    out[0] = p.X();
    out[1] = p.Y();
    out[2] = p.Z();
    return OCC_OK;
}

double Occ_Volume(int32_t body)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return 0.0;
    GProp_GProps props;
    BRepGProp::VolumeProperties(Occ_Shape(body), props);
    return props.Mass();
}

int32_t Occ_SplitClosedFaces(int32_t body, int32_t* result, int32_t* warnings)
{
    *warnings = 0;
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Occ_Shape(body);
        OccShapeSplit split(a);
        if (!split.Perform()) {
            // Nothing was closed: the body stays as it is, under a new handle like any result.
            const int32_t rc = Occ_Finish(a, result);
            return rc;
        }
        // The pieces' new seams and poles are made consistent with their faces.
        ShapeFix_Shape fix(split.Result());
        fix.Perform();
        TopoDS_Shape r = fix.Shape();
        Handle(ShapeBuild_ReShape) ctx = split.GetContext();
        Handle(ShapeBuild_ReShape) fixed = fix.Context();
        // A boundary that runs round the seam (a hole through a surface of revolution) has a
        // half-way vertex of its own a hair beside the cut: the edge between them, shorter than
        // the kit's confusion, is merged into its neighbour (a STEP reader dropped it and made the
        // face half a turn too wide).
        bool sliver = false;
        for (TopExp_Explorer ex(r, TopAbs_EDGE); ex.More() && !sliver; ex.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(ex.Current());
            GProp_GProps length;
            if (!BRep_Tool::Degenerated(e)) BRepGProp::LinearProperties(e, length);
            sliver = !BRep_Tool::Degenerated(e) && length.Mass() < Precision::Confusion();
        }
        if (sliver) {
            ShapeFix_Wireframe wire(r);
            wire.SetContext(fixed);
            wire.SetPrecision(Precision::Confusion());
            wire.ModeDropSmallEdges() = Standard_True;
            if (wire.FixSmallEdges()) r = wire.Shape();
        }
        auto pieces = [](const TopoDS_Shape& s, TopAbs_ShapeEnum kind, std::vector<TopoDS_Shape>* out) {
            if (s.IsNull()) return;
            if (s.ShapeType() == kind) out->push_back(s);
            else
                for (TopExp_Explorer ex(s, kind); ex.More(); ex.Next()) out->push_back(ex.Current());
        };
        // The cuts' own edges get 3D curves the kit approximates from their curves on the surface
        // at its tolerance (up to 2.3e-6 off a sphere of radius 0.01: nodes meshed on them lay a
        // quarter of a thousandth of the size off the face). A cut along an isoline of an
        // elementary surface takes the surface's own circle or line (see ExactCut); others are
        // rebuilt near the surface's own precision; the body's own edges keep the curves they had.
        TopTools_IndexedMapOfShape kept;
        for (TopExp_Explorer ex(a, TopAbs_EDGE); ex.More(); ex.Next()) {
            std::vector<TopoDS_Shape> split, fixedPieces;
            pieces(ctx->Value(ex.Current()), TopAbs_EDGE, &split);
            for (const TopoDS_Shape& piece : split)
                pieces(fixed.IsNull() ? piece : fixed->Value(piece), TopAbs_EDGE, &fixedPieces);
            for (const TopoDS_Shape& f : fixedPieces) kept.Add(f);
        }
        Bnd_Box bounds;
        BRepBndLib::Add(a, bounds);
        const double size = bounds.IsVoid() ? 0.0 : std::sqrt(bounds.SquareExtent());
        BRep_Builder builder;
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(r, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        for (TopExp_Explorer ex(r, TopAbs_EDGE); size > 0 && ex.More(); ex.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(ex.Current());
            if (kept.Contains(e) || BRep_Tool::Degenerated(e)) continue;
            double t0 = 0, t1 = 0;
            const Handle(Geom_Curve) was = BRep_Tool::Curve(e, t0, t1);
            if (was.IsNull() || was->DynamicType() != STANDARD_TYPE(Geom_BSplineCurve)) continue;
            const int at = edgeFaces.FindIndex(e);
            TopLoc_Location exactLoc;
            if (const Handle(Geom_Curve) exact = at > 0 ? ExactCut(e, edgeFaces(at), size, &exactLoc) : nullptr;
                !exact.IsNull()) {
                TopoDS_Edge rebuilt = e;
                builder.UpdateEdge(rebuilt, exact, exactLoc, BRep_Tool::Tolerance(e));
                builder.Range(rebuilt, t0, t1, Standard_True);
                continue;
            }
            TopoDS_Edge rebuilt = e;
            builder.UpdateEdge(rebuilt, Handle(Geom_Curve)(), BRep_Tool::Tolerance(e));
            if (!BRepLib::BuildCurve3d(rebuilt, 1e-9 * size, GeomAbs_C1, 14, 64))
                builder.UpdateEdge(rebuilt, was, BRep_Tool::Tolerance(e));
        }
        // A split the kit cannot make consistent (a sphere's face whose hole touches its pole,
        // cut along meridians through that pole) would leave a broken solid: the body stays whole.
        if (!BRepCheck_Analyzer(r, Standard_True).IsValid() && BRepCheck_Analyzer(a, Standard_True).IsValid())
            return Occ_Finish(a, result);
        // A part's pieces after the split, each followed through the fix; only shapes the result
        // holds are images (a piece the fix rebuilt is found under its new shape).
        TopTools_IndexedMapOfShape held;
        for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) TopExp::MapShapes(r, kind, held);
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            std::vector<TopoDS_Shape> split, fixedPieces;
            pieces(ctx->Value(p), p.ShapeType(), &split);
            for (const TopoDS_Shape& piece : split)
                pieces(fixed.IsNull() ? piece : fixed->Value(piece), p.ShapeType(), &fixedPieces);
            for (const TopoDS_Shape& f : fixedPieces)
                if (held.Contains(f)) out->push_back(f);
        });
        return Occ_Finish(r, result);
    } catch (const Standard_Failure&) {
        ++*warnings;
        return OCC_FAILED;
    }
}
