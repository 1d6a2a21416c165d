// The geometry library layer's local changes of bodies: edge fillets and chamfers, hollowing into shells,
// offset faces, sewing sheets into shells and solids, and the removal of faces from solids (the
// gap healed) and from sheets. Every result is a new body that passes the kit's validity check;
// the inputs stay as they were. Attributes follow each operation's history.
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet2d.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Solid.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>

#include "platform/occ/occ_internal.h"

namespace {

template <class F> int32_t GuardBlend(F work)
{
    try {
        return work();
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

bool Valid(const TopoDS_Shape& s)
{
    if (s.IsNull()) return false;
    BRepCheck_Analyzer check(s);
    return check.IsValid() == Standard_True;
}

double VolumeOf(const TopoDS_Shape& s)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(s, props);
    return props.Mass();
}

int32_t Count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind)
{
    TopTools_IndexedMapOfShape m;
    TopExp::MapShapes(s, kind, m);
    return m.Extent();
}

// The kit's blending, offsetting and defeaturing widen the tolerances of the shape they work on
// even when they fail: they work on a copy, so that the body stays byte for byte as it was.
struct WorkCopy {
    BRepBuilderAPI_Copy copy;
    TopoDS_Shape shape;
    explicit WorkCopy(const TopoDS_Shape& s) : copy(s, Standard_True), shape(copy.Shape()) {}
    TopoDS_Shape Of(const TopoDS_Shape& part) { return copy.ModifiedShape(part); }
};

// The faces or edges of handles, all parts of one body's shape; false when one is not.
template <class T>
bool PartsOf(const TopoDS_Shape& body, const int32_t* handles, int32_t n, int32_t cls, std::vector<T>* out,
             WorkCopy* work)
{
    TopTools_IndexedMapOfShape parts;
    TopExp::MapShapes(body, cls == OCC_CLASS_FACE ? TopAbs_FACE : TopAbs_EDGE, parts);
    for (int32_t i = 0; i < n; ++i) {
        if (Occ_Class(handles[i]) != cls) return false;
        const TopoDS_Shape s = Occ_Shape(handles[i]);
        if (!parts.Contains(s)) return false;
        const TopoDS_Shape part = work->Of(s);
        out->push_back(static_cast<const T&>(part));
    }
    return true;
}

// Attributes of the body's parts carried through the copy and an operation's history.
template <class Algo> void CarryHistory(const TopoDS_Shape& from, WorkCopy& work, const TopoDS_Shape& to, Algo& algo)
{
    Occ_CarryAttributes(from, to, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
        const TopoDS_Shape q = work.Of(p);
        Occ_ImagesIn(q, to, algo.Modified(q), algo.IsDeleted(q), out);
    });
}

// The solid of a closed shell, its faces turned outward; null when the shell is open.
TopoDS_Shape SolidOfShell(const TopoDS_Shell& shell)
{
    if (!BRep_Tool::IsClosed(shell)) return TopoDS_Shape();
    BRepBuilderAPI_MakeSolid make(shell);
    if (!make.IsDone()) return TopoDS_Shape();
    ShapeFix_Solid fix(make.Solid());
    fix.Perform();
    const TopoDS_Shape s = fix.Solid();
    return s.IsNull() || VolumeOf(s) <= 0.0 ? TopoDS_Shape() : s;
}

// Whether every vertex of solid inner lies inside solid outer, which holds more.
bool LiesInside(const TopoDS_Shape& inner, double innerVolume, const TopoDS_Shape& outer, double outerVolume)
{
    if (!(innerVolume < outerVolume)) return false;
    BRepClass3d_SolidClassifier classify(outer);
    bool any = false;
    for (TopExp_Explorer v(inner, TopAbs_VERTEX); v.More(); v.Next()) {
        const TopoDS_Vertex vertex = TopoDS::Vertex(v.Current());
        classify.Perform(BRep_Tool::Pnt(vertex), BRep_Tool::Tolerance(vertex));
        if (classify.State() != TopAbs_IN) return false;
        any = true;
    }
    return any;
}

// Closed shells inside closed shells: a solid inside another (nested an odd number of times) is a
// cavity of the nearest one holding it, whose solid takes its shell reversed; one nested an even
// number of times (a part inside a cavity) stays a solid of its own. The solids taken as cavities
// leave the list.
void NestCavities(std::vector<TopoDS_Shape>* made, std::vector<bool>* joined)
{
    const size_t n = made->size();
    std::vector<double> volume(n, 0.0);
    std::vector<size_t> solids;
    for (size_t i = 0; i < n; ++i)
        if ((*made)[i].ShapeType() == TopAbs_SOLID) {
            volume[i] = VolumeOf((*made)[i]);
            solids.push_back(i);
        }
    if (solids.size() < 2) return;
    std::vector<int32_t> depth(n, 0);
    std::vector<size_t> parent(n, n);
    for (const size_t i : solids)
        for (const size_t j : solids) {
            if (i == j || !LiesInside((*made)[i], volume[i], (*made)[j], volume[j])) continue;
            depth[i]++;
            if (parent[i] == n || volume[j] < volume[parent[i]]) parent[i] = j;
        }
    std::vector<bool> gone(n, false);
    for (const size_t j : solids) {
        if (depth[j] % 2 != 0) continue;
        std::vector<size_t> cavities;
        for (const size_t i : solids)
            if (depth[i] % 2 != 0 && parent[i] == j) cavities.push_back(i);
        if (cavities.empty()) continue;
        TopoDS_Solid solid;
        BRep_Builder b;
        b.MakeSolid(solid);
        for (TopExp_Explorer ex((*made)[j], TopAbs_SHELL); ex.More(); ex.Next()) b.Add(solid, ex.Current());
        for (const size_t i : cavities) {
            for (TopExp_Explorer ex((*made)[i], TopAbs_SHELL); ex.More(); ex.Next()) b.Add(solid, ex.Current().Reversed());
            gone[i] = true;
        }
        (*made)[j] = solid;
        (*joined)[j] = true;
    }
    std::vector<TopoDS_Shape> kept;
    std::vector<bool> keptJoined;
    for (size_t i = 0; i < n; ++i)
        if (!gone[i]) kept.push_back((*made)[i]), keptJoined.push_back((*joined)[i]);
    *made = kept;
    *joined = keptJoined;
}

}  // namespace

int32_t Occ_BlendEdges(int32_t body, const int32_t* edges, int32_t n, double size, bool chamfer, int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY || edges == nullptr || n < 1 || result == nullptr) return OCC_BAD_HANDLE;
    if (!std::isfinite(size) || !(size > 0.0)) return OCC_FAILED;
    return GuardBlend([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(body);
        WorkCopy work(a);
        std::vector<TopoDS_Edge> list;
        if (!PartsOf(a, edges, n, OCC_CLASS_EDGE, &list, &work)) return OCC_BAD_HANDLE;
        TopoDS_Shape r;
        if (chamfer) {
            BRepFilletAPI_MakeChamfer mk(work.shape);
            TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
            TopExp::MapShapesAndAncestors(work.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
            for (const TopoDS_Edge& e : list) {
                const TopTools_ListOfShape& faces = edgeFaces.FindFromKey(e);
                if (faces.IsEmpty()) return OCC_FAILED;
                mk.Add(size, size, e, TopoDS::Face(faces.First()));
            }
            mk.Build();
            if (!mk.IsDone()) return OCC_FAILED;
            r = mk.Shape();
            if (!Valid(r)) return OCC_FAILED;
            CarryHistory(a, work, r, mk);
        } else {
            BRepFilletAPI_MakeFillet mk(work.shape);
            for (const TopoDS_Edge& e : list) mk.Add(size, e);
            mk.Build();
            if (!mk.IsDone() || mk.NbFaultyContours() > 0 || mk.NbFaultyVertices() > 0) return OCC_FAILED;
            r = mk.Shape();
            if (!Valid(r)) return OCC_FAILED;
            CarryHistory(a, work, r, mk);
        }
        // A blend that split the solid or turned it inside out is no blend (a concave edge's
        // fillet adds material, a convex one's removes it: either may be).
        if (Count(r, TopAbs_SOLID) != Count(a, TopAbs_SOLID) || (Count(a, TopAbs_SOLID) > 0 && VolumeOf(r) <= 0.0))
            return OCC_FAILED;
        return Occ_Finish(r, result);
    });
}

int32_t Occ_Hollow(int32_t body, const int32_t* faces, int32_t n, double offset, int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY || (n > 0 && faces == nullptr) || n < 0 || result == nullptr)
        return OCC_BAD_HANDLE;
    if (!std::isfinite(offset) || std::fabs(offset) < 1e-12) return OCC_FAILED;
    return GuardBlend([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(body);
        if (Count(a, TopAbs_SOLID) != 1) return OCC_FAILED;
        WorkCopy work(a);
        std::vector<TopoDS_Face> open;
        if (!PartsOf(a, faces, n, OCC_CLASS_FACE, &open, &work)) return OCC_BAD_HANDLE;
        TopoDS_Shape r;
        if (!open.empty()) {
            TopTools_ListOfShape list;
            for (const TopoDS_Face& f : open) list.Append(f);
            BRepOffsetAPI_MakeThickSolid thick;
            thick.MakeThickSolidByJoin(work.shape, list, offset, 1e-6, BRepOffset_Skin, Standard_False, Standard_False,
                                       GeomAbs_Intersection);
            thick.Build();
            if (!thick.IsDone()) return OCC_FAILED;
            r = thick.Shape();
            if (!Valid(r)) return OCC_FAILED;
            CarryHistory(a, work, r, thick);
        } else {
            // A closed shell: the body's own faces outside, its offset surface (reversed) inside.
            BRepOffsetAPI_MakeOffsetShape inner;
            inner.PerformByJoin(work.shape, offset, 1e-6, BRepOffset_Skin, Standard_False, Standard_False,
                                GeomAbs_Intersection);
            if (!inner.IsDone()) return OCC_FAILED;
            TopoDS_Shell innerShell;
            for (TopExp_Explorer ex(inner.Shape(), TopAbs_SHELL); ex.More(); ex.Next()) {
                if (!innerShell.IsNull()) return OCC_FAILED;
                innerShell = TopoDS::Shell(ex.Current());
            }
            TopoDS_Shell outerShell;
            for (TopExp_Explorer ex(work.shape, TopAbs_SHELL); ex.More(); ex.Next())
                outerShell = TopoDS::Shell(ex.Current());
            if (innerShell.IsNull() || outerShell.IsNull() || !BRep_Tool::IsClosed(innerShell)) return OCC_FAILED;
            const TopoDS_Shape core = SolidOfShell(innerShell);
            if (core.IsNull()) return OCC_FAILED;
            // The wall inward: the core must lie inside the body.
            const double vb = VolumeOf(a), vc = VolumeOf(core);
            if (!(vc > 0.0 && vc < vb)) return OCC_FAILED;
            TopoDS_Shell cavity;
            for (TopExp_Explorer ex(core, TopAbs_SHELL); ex.More(); ex.Next()) cavity = TopoDS::Shell(ex.Current());
            TopoDS_Solid solid;
            BRep_Builder b;
            b.MakeSolid(solid);
            b.Add(solid, outerShell);
            b.Add(solid, cavity.Reversed());
            r = solid;
            if (!Valid(r) || std::fabs(VolumeOf(r) - (vb - vc)) > 1e-6 * vb) return OCC_FAILED;
            // The outer faces are the copy's: the body's attributes follow them there.
            Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
                Occ_ImagesIn(work.Of(p), r, TopTools_ListOfShape(), false, out);
            });
        }
        if (VolumeOf(r) <= 0.0) return OCC_FAILED;
        return Occ_Finish(r, result);
    });
}

int32_t Occ_OffsetFace(int32_t face, double distance, int32_t* sheet)
{
    if (Occ_Class(face) != OCC_CLASS_FACE || sheet == nullptr) return OCC_BAD_HANDLE;
    if (!std::isfinite(distance)) return OCC_FAILED;
    return GuardBlend([&]() -> int32_t {
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        BRepBuilderAPI_Copy cp(f, Standard_True);
        if (!cp.IsDone()) return OCC_FAILED;
        const TopoDS_Shape single = Occ_SheetOfFace(TopoDS::Face(cp.Shape()));
        TopoDS_Shape r = single;
        if (std::fabs(distance) > 0.0) {
            BRepOffsetAPI_MakeOffsetShape off;
            off.PerformByJoin(single, distance, 1e-6, BRepOffset_Skin, Standard_False, Standard_False,
                              GeomAbs_Intersection);
            if (!off.IsDone()) return OCC_FAILED;
            r = off.Shape();
        }
        // A collapsed face (a cylinder offset through its axis) leaves no face or no area.
        if (Count(r, TopAbs_FACE) != 1 || !Valid(r)) return OCC_FAILED;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(r, props);
        if (!(props.Mass() > 1e-12)) return OCC_FAILED;
        TopoDS_Face only;
        for (TopExp_Explorer ex(r, TopAbs_FACE); ex.More(); ex.Next()) only = TopoDS::Face(ex.Current());
        return Occ_Finish(Occ_SheetOfFace(only), sheet);
    });
}

int32_t Occ_Sew(const int32_t* bodies, int32_t n, double tolerance, bool makeSolids, std::vector<int32_t>* sewn,
                std::vector<int32_t>* unsewn)
{
    sewn->clear();
    unsewn->clear();
    if (bodies == nullptr || n < 1) return OCC_BAD_HANDLE;
    for (int32_t i = 0; i < n; ++i)
        if (Occ_Class(bodies[i]) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    if (!std::isfinite(tolerance) || !(tolerance > 0.0)) return OCC_FAILED;
    return GuardBlend([&]() -> int32_t {
        BRepBuilderAPI_Sewing sew(tolerance);
        std::vector<TopoDS_Shape> inputs;
        for (int32_t i = 0; i < n; ++i) {
            inputs.push_back(Occ_Shape(bodies[i]));
            // A face still closed on itself (a torus's half, closed round its tube) keeps its seam
            // as two edges of its own that no sewing joins: it is divided there first.
            ShapeUpgrade_ShapeDivideClosed divide(inputs.back());
            divide.SetNbSplitPoints(1);
            if (divide.Perform() && !divide.Result().IsNull()) inputs.back() = divide.Result();
            sew.Add(inputs.back());
        }
        sew.Perform();
        const TopoDS_Shape all = sew.SewedShape();
        if (all.IsNull()) return OCC_FAILED;
        // Each connected shell of the result a body of its own: sewn when it joins faces of more
        // than one input, else left unsewn. A closed shell becomes a solid when asked.
        std::vector<TopoDS_Shape> pieces, loose;
        TopTools_IndexedMapOfShape inShell;
        for (TopExp_Explorer ex(all, TopAbs_SHELL); ex.More(); ex.Next()) {
            pieces.push_back(ex.Current());
            TopExp::MapShapes(ex.Current(), TopAbs_FACE, inShell);
        }
        for (TopExp_Explorer ex(all, TopAbs_FACE); ex.More(); ex.Next())
            if (!inShell.Contains(ex.Current())) loose.push_back(ex.Current());
        auto sourcesOf = [&](const TopoDS_Shape& piece) {
            int32_t count = 0;
            for (const TopoDS_Shape& in : inputs) {
                bool hit = false;
                for (TopExp_Explorer f(in, TopAbs_FACE); f.More() && !hit; f.Next()) {
                    const TopoDS_Shape img = sew.ModifiedSubShape(f.Current());
                    for (TopExp_Explorer g(piece, TopAbs_FACE); g.More() && !hit; g.Next())
                        hit = g.Current().IsSame(img) == Standard_True;
                }
                count += hit ? 1 : 0;
            }
            return count;
        };
        std::vector<TopoDS_Shape> made;
        std::vector<bool> joined;
        for (const TopoDS_Shape& piece : pieces) {
            TopoDS_Shape s = piece;
            bool closed = false;
            if (makeSolids) {
                const TopoDS_Shape solid = SolidOfShell(TopoDS::Shell(piece));
                if (!solid.IsNull()) s = solid, closed = true;
            }
            made.push_back(s);
            // A sheet that closes on its own (a sphere's or a torus's, split at its seams) is
            // sewn too: its shell became a solid.
            joined.push_back(sourcesOf(piece) > 1 || closed);
        }
        if (makeSolids) NestCavities(&made, &joined);
        for (const TopoDS_Shape& f : loose) {
            made.push_back(Occ_SheetOfFace(TopoDS::Face(f)));
            joined.push_back(false);
        }
        for (size_t i = 0; i < made.size(); ++i) {
            // Fresh parts: no result shares a face, edge or vertex with an input body.
            BRepBuilderAPI_Copy cp(made[i], Standard_True);
            if (!cp.IsDone()) continue;
            const TopoDS_Shape r = cp.Shape();
            for (const TopoDS_Shape& in : inputs)
                Occ_CarryAttributes(in, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
                    if (p.ShapeType() != TopAbs_FACE) return;  // edges and vertices are new
                    const TopoDS_Shape img = sew.ModifiedSubShape(p);
                    std::vector<TopoDS_Shape> mid;
                    Occ_ImagesIn(img, made[i], TopTools_ListOfShape(), false, &mid);
                    for (const TopoDS_Shape& m : mid) Occ_ImagesIn(m, r, cp.Modified(m), false, out);
                });
            int32_t h = 0;
            if (Occ_Finish(r, &h) != OCC_OK) continue;
            (joined[i] ? sewn : unsewn)->push_back(h);
        }
        return OCC_OK;
    });
}

int32_t Occ_DeleteFaces(int32_t body, const int32_t* faces, int32_t n, int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY || faces == nullptr || n < 1 || result == nullptr) return OCC_BAD_HANDLE;
    return GuardBlend([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(body);
        WorkCopy work(a);
        std::vector<TopoDS_Face> list;
        if (!PartsOf(a, faces, n, OCC_CLASS_FACE, &list, &work)) return OCC_BAD_HANDLE;
        BRepAlgoAPI_Defeaturing df;
        df.SetShape(work.shape);
        for (const TopoDS_Face& f : list) df.AddFaceToRemove(f);
        df.SetRunParallel(Standard_False);
        df.SetToFillHistory(Standard_True);
        df.Build();
        if (!df.IsDone() || df.HasErrors()) return OCC_FAILED;
        const TopoDS_Shape r = df.Shape();
        if (!Valid(r) || Count(r, TopAbs_FACE) == 0) return OCC_FAILED;
        CarryHistory(a, work, r, df);
        return Occ_Finish(r, result);
    });
}

int32_t Occ_RemoveSheetFace(int32_t face, int32_t* result)
{
    if (Occ_Class(face) != OCC_CLASS_FACE || result == nullptr) return OCC_BAD_HANDLE;
    const int32_t body = Occ_OwningBody(face);
    if (Occ_BodyType(body) != OCC_BODY_SHEET) return OCC_FAILED;
    return GuardBlend([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(body);
        if (Count(a, TopAbs_FACE) < 2) return OCC_FAILED;
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
        reshape->Remove(Occ_Shape(face));
        const TopoDS_Shape r = reshape->Apply(a);
        if (r.IsNull() || Count(r, TopAbs_FACE) != Count(a, TopAbs_FACE) - 1 || !Valid(r)) return OCC_FAILED;
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, TopTools_ListOfShape(), false, out);
        });
        return Occ_Finish(r, result);
    });
}

int32_t Occ_BlendSheetCorner(int32_t vertex, double radius, int32_t* result)
{
    if (Occ_Class(vertex) != OCC_CLASS_VERTEX || result == nullptr) return OCC_BAD_HANDLE;
    const int32_t body = Occ_OwningBody(vertex);
    if (Occ_BodyType(body) != OCC_BODY_SHEET) return OCC_FAILED;
    if (!std::isfinite(radius) || !(radius > 0.0)) return OCC_FAILED;
    return GuardBlend([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(body);
        WorkCopy work(a);
        // The copy's vertex at the same place in the shapes' fixed enumeration order.
        TopTools_IndexedMapOfShape before, after;
        TopExp::MapShapes(a, TopAbs_VERTEX, before);
        TopExp::MapShapes(work.shape, TopAbs_VERTEX, after);
        const int32_t at = before.FindIndex(Occ_Shape(vertex));
        if (at < 1 || at > after.Extent()) return OCC_FAILED;
        const TopoDS_Vertex v = TopoDS::Vertex(after(at));
        // The one planar face at the corner is rounded there; the sheet keeps its other faces.
        TopTools_IndexedDataMapOfShapeListOfShape vertexFaces;
        TopExp::MapShapesAndAncestors(work.shape, TopAbs_VERTEX, TopAbs_FACE, vertexFaces);
        if (!vertexFaces.Contains(v)) return OCC_FAILED;
        TopTools_IndexedMapOfShape faces;
        for (TopTools_ListOfShape::Iterator it(vertexFaces.FindFromKey(v)); it.More(); it.Next()) faces.Add(it.Value());
        if (faces.Extent() != 1) return OCC_FAILED;
        const TopoDS_Face f = TopoDS::Face(faces(1));
        BRepFilletAPI_MakeFillet2d round(f);
        if (round.Status() != ChFi2d_Ready) return OCC_FAILED;
        round.AddFillet(v, radius);
        if (round.Status() != ChFi2d_IsDone) return OCC_FAILED;
        round.Build();
        if (!round.IsDone()) return OCC_FAILED;
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
        reshape->Replace(f, round.Shape());
        const TopoDS_Shape r = reshape->Apply(work.shape);
        if (!Valid(r)) return OCC_FAILED;
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            const TopoDS_Shape q = work.Of(p);
            if (q.IsSame(f)) {
                for (TopExp_Explorer ex(r, TopAbs_FACE); ex.More(); ex.Next())
                    if (ex.Current().IsSame(round.Shape())) out->push_back(ex.Current());
                return;
            }
            // Only the face's edges have a history; asking for any other throws.
            TopTools_ListOfShape images;
            if (q.ShapeType() == TopAbs_EDGE) {
                try {
                    images = round.Modified(q);
                } catch (const Standard_Failure&) {
                    images.Clear();
                }
            }
            Occ_ImagesIn(q, r, images, false, out);
        });
        return Occ_Finish(r, result);
    });
}
