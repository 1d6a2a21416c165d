// The geometry library layer's Booleans and cuts: unite, subtract and intersect with a fuzzy tolerance, the
// splitting of a body by a cutting sheet, the cutting sheets themselves (a square or a disc in a
// plane, a face's surface or outline) and the separation of a body into its lumps. Every result
// is a new body; the inputs stay as they were. Attributes follow each operation's history.
#include <BOPAlgo_Options.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/occ/occ_internal.h"

namespace {

bool FiniteVec(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }
double Norm(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Copies of result parts that two bodies would otherwise share: the attribute and handle tables
// are keyed by shape, so no two live bodies may hold one face, edge or vertex.
TopoDS_Shape Detached(const TopoDS_Shape& piece)
{
    BRepBuilderAPI_Copy cp(piece, Standard_True);
    if (!cp.IsDone()) return TopoDS_Shape();
    const TopoDS_Shape r = cp.Shape();
    Occ_CarryAttributes(piece, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
        Occ_ImagesIn(p, r, cp.Modified(p), false, out);
    });
    return r;
}

// The body-level attributes of `from` given to `to`, replacing what it had.
void CopyBodyAttributes(const TopoDS_Shape& from, const TopoDS_Shape& to)
{
    for (int32_t k = 0; k < OCC_ATTR_COUNT; ++k) {
        OccAttrMap& map = Occ_Tables().attrs[k];
        const OccAttrValue* v = map.Seek(from);
        if (v != nullptr) {
            const OccAttrValue copy = *v;
            map.Bind(to, copy);
        } else {
            map.UnBind(to);
        }
    }
}

// One argument and one tool with the fuzzy tolerance (0 none), then the build.
void Run(BRepAlgoAPI_BuilderAlgo& algo, const TopoDS_Shape& argument, const TopoDS_Shape& tool, double fuzzy)
{
    TopTools_ListOfShape args, tools;
    args.Append(argument);
    tools.Append(tool);
    algo.SetArguments(args);
    if (auto* withTools = dynamic_cast<BRepAlgoAPI_BooleanOperation*>(&algo)) withTools->SetTools(tools);
    if (auto* splitter = dynamic_cast<BRepAlgoAPI_Splitter*>(&algo)) splitter->SetTools(tools);
    if (fuzzy > 0.0) algo.SetFuzzyValue(fuzzy);
    algo.Build();
}

int32_t CountOf(const TopoDS_Shape& s, TopAbs_ShapeEnum kind)
{
    int32_t n = 0;
    for (TopExp_Explorer ex(s, kind); ex.More(); ex.Next()) ++n;
    return n;
}

// Faces that lie inside a solid instead of bounding it.
int32_t InternalFaces(const TopoDS_Shape& s)
{
    int32_t n = 0;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) n += ex.Current().Orientation() == TopAbs_INTERNAL;
    return n;
}

// One Boolean of a and b; a null shape when the kit fails or leaves nothing.
TopoDS_Shape Combine(BRepAlgoAPI_BooleanOperation& algo, const TopoDS_Shape& a, const TopoDS_Shape& b, double fuzzy)
{
    Run(algo, a, b, fuzzy);
    if (!algo.IsDone() || algo.HasErrors()) return TopoDS_Shape();
    const TopoDS_Shape r = algo.Shape();
    if (r.IsNull() || CountOf(r, TopAbs_FACE) == 0) return TopoDS_Shape();
    return r;
}

// Whether the kit dropped the tool although it meets the target: a point of the tool's faces
// lies well inside the target (outside it for a union), so the true result encloses another
// volume than the target, yet the result encloses the target's. With a wall that passes near a
// sphere's pole the kit answers so, and its history may still name tool faces as kept: the target
// unchanged, or only imprinted with the wall's edges. The points are tried on each face's
// parameter grid, nine a face, until one lies so. Solids only: a sheet encloses nothing.
bool ToolDropped(const TopoDS_Shape& a, const TopoDS_Shape& b, const TopoDS_Shape& r, int32_t op, double fuzzy)
{
    if (CountOf(a, TopAbs_SOLID) == 0 || CountOf(b, TopAbs_SOLID) == 0 || CountOf(r, TopAbs_SOLID) == 0) return false;
    // A result face on one of the tool's surfaces shows the tool was used: the kit builds the
    // split faces on their parents' surfaces. That answers most Booleans without the costly tests
    // below (a result without such a face may still be sound: a tool that only touches).
    std::vector<const Geom_Surface*> toolSurfaces;
    for (TopExp_Explorer ex(b, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        toolSurfaces.push_back(BRep_Tool::Surface(TopoDS::Face(ex.Current()), loc).get());
    }
    std::sort(toolSurfaces.begin(), toolSurfaces.end());
    for (TopExp_Explorer ex(r, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Geom_Surface* s = BRep_Tool::Surface(TopoDS::Face(ex.Current()), loc).get();
        if (s && std::binary_search(toolSurfaces.begin(), toolSurfaces.end(), s)) return false;
    }
    const double tol = 10 * std::max(fuzzy, Precision::Confusion());
    const TopAbs_State within = op == OCC_BOOL_UNITE ? TopAbs_OUT : TopAbs_IN;
    bool meets = false;
    for (TopExp_Explorer ex(b, TopAbs_FACE); ex.More() && !meets; ex.Next()) {
        const TopoDS_Face f = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Geom_Surface) s = BRep_Tool::Surface(f, loc);
        if (s.IsNull()) continue;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        for (int i = 1; i <= 3 && !meets; i++)
            for (int j = 1; j <= 3 && !meets; j++) {
                const gp_Pnt2d uv(u0 + (u1 - u0) * i / 4, v0 + (v1 - v0) * j / 4);
                if (BRepClass_FaceClassifier(f, uv, Precision::Confusion()).State() != TopAbs_IN) continue;
                const gp_Pnt p = s->Value(uv.X(), uv.Y()).Transformed(loc.Transformation());
                meets = BRepClass3d_SolidClassifier(a, p, tol).State() == within;
            }
    }
    if (!meets) return false;
    GProp_GProps pa, pr;
    BRepGProp::VolumeProperties(a, pa);
    BRepGProp::VolumeProperties(r, pr);
    return std::fabs(pr.Mass() - pa.Mass()) <= 1e-9 * std::fabs(pa.Mass());
}

// A body with the faces of one surface merged (a sphere split at its poles back to one face),
// and the history that maps its parts to the merged ones.
struct Merged {
    TopoDS_Shape shape;
    Handle(BRepTools_History) history;
};

Merged MergeFaces(const TopoDS_Shape& s)
{
    ShapeUpgrade_UnifySameDomain unify(s, Standard_True, Standard_True, Standard_False);
    unify.Build();
    return {unify.Shape(), unify.History()};
}

// Every image of a part of an input after its merge and the Boolean that followed.
void ImagesThrough(const TopoDS_Shape& p, const Merged& m, BRepAlgoAPI_BooleanOperation& algo,
                   const TopoDS_Shape& r, std::vector<TopoDS_Shape>* out)
{
    std::vector<TopoDS_Shape> merged;
    Occ_ImagesIn(p, m.shape, m.history->Modified(p), m.history->IsRemoved(p), &merged);
    for (const TopoDS_Shape& q : merged) Occ_ImagesIn(q, r, algo.Modified(q), algo.IsDeleted(q), out);
}

}  // namespace

int32_t Occ_Boolean(int32_t target, int32_t tool, int32_t op, double fuzzy, int32_t* result)
{
    if (Occ_Class(target) != OCC_CLASS_BODY || Occ_Class(tool) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    if (op != OCC_BOOL_UNITE && op != OCC_BOOL_SUBTRACT && op != OCC_BOOL_INTERSECT) return OCC_FAILED;
    try {
        const TopoDS_Shape a = Occ_Shape(target), b = Occ_Shape(tool);
        BRepAlgoAPI_Fuse fuse, fuseMerged;
        BRepAlgoAPI_Cut cut, cutMerged;
        BRepAlgoAPI_Common common, commonMerged;
        BRepAlgoAPI_BooleanOperation* algo = &common;
        BRepAlgoAPI_BooleanOperation* again = &commonMerged;
        if (op == OCC_BOOL_UNITE) algo = &fuse, again = &fuseMerged;
        if (op == OCC_BOOL_SUBTRACT) algo = &cut, again = &cutMerged;
        TopoDS_Shape r = Combine(*algo, a, b, fuzzy);
        // Nothing left (a tool that takes the whole target, bodies that do not meet) is a failure.
        if (r.IsNull()) return OCC_FAILED;
        const int32_t internalBefore = InternalFaces(a) + InternalFaces(b);
        if (InternalFaces(r) > internalBefore) {
            // The kit could not close the result's shells and left the tool's faces inside the
            // solid, which then stands as it was: a sphere split at its poles, cut by a wall
            // through a pole, ends so. Its faces merged back into one surface, it is tried once more.
            const Merged ma = MergeFaces(a), mb = MergeFaces(b);
            r = Combine(*again, ma.shape, mb.shape, fuzzy);
            if (r.IsNull() || InternalFaces(r) > internalBefore || ToolDropped(a, b, r, op, fuzzy)) return OCC_FAILED;
            auto image = [&](const Merged& m) {
                return [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) { ImagesThrough(p, m, *again, r, out); };
            };
            Occ_CarryAttributes(a, r, image(ma));
            Occ_CarryAttributes(b, r, image(mb));
            CopyBodyAttributes(a, r);
            return Occ_Finish(r, result);
        }
        // A result that goes on as if the tool were not there is no answer.
        if (ToolDropped(a, b, r, op, fuzzy)) return OCC_FAILED;
        auto image = [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, algo->Modified(p), algo->IsDeleted(p), out);
        };
        // The target's parts first: a part of both keeps the target's values; the body-level
        // values are the target's alone.
        Occ_CarryAttributes(a, r, image);
        Occ_CarryAttributes(b, r, image);
        CopyBodyAttributes(a, r);
        return Occ_Finish(r, result);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_Lumps(int32_t body, std::vector<int32_t>* pieces)
{
    pieces->clear();
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape s = Occ_Shape(body);
        TopAbs_ShapeEnum kind = CountOf(s, TopAbs_SOLID) > 0 ? TopAbs_SOLID : TopAbs_SHELL;
        if (CountOf(s, kind) < 2) return OCC_OK;
        for (TopExp_Explorer ex(s, kind); ex.More(); ex.Next()) {
            const TopoDS_Shape piece = Detached(ex.Current());
            if (piece.IsNull()) {
                for (int32_t p : *pieces) Occ_Delete(p);
                pieces->clear();
                return OCC_FAILED;
            }
            CopyBodyAttributes(s, piece);
            pieces->push_back(Occ_NewBody(piece));
        }
        return OCC_OK;
    } catch (const Standard_Failure&) {
        for (int32_t p : *pieces) Occ_Delete(p);
        pieces->clear();
        return OCC_FAILED;
    }
}

int32_t Occ_Split(int32_t body, int32_t tool, double fuzzy, std::vector<int32_t>* pieces)
{
    pieces->clear();
    if (Occ_Class(body) != OCC_CLASS_BODY || Occ_Class(tool) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Occ_Shape(body);
        BRepAlgoAPI_Splitter split;
        Run(split, a, Occ_Shape(tool), fuzzy);
        if (!split.IsDone() || split.HasErrors()) return OCC_FAILED;
        const TopoDS_Shape r = split.Shape();
        if (r.IsNull()) return OCC_FAILED;
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, split.Modified(p), split.IsDeleted(p), out);
        });
        const TopAbs_ShapeEnum kind = CountOf(a, TopAbs_SOLID) > 0 ? TopAbs_SOLID : TopAbs_FACE;
        for (TopExp_Explorer ex(r, kind); ex.More(); ex.Next()) {
            // Each piece stands alone: the faces along the cut are not shared between pieces.
            TopoDS_Shape piece = Detached(ex.Current());
            if (piece.IsNull()) throw Standard_Failure("copy");
            if (kind == TopAbs_FACE) piece = Occ_SheetOfFace(TopoDS::Face(piece));
            CopyBodyAttributes(a, piece);
            pieces->push_back(Occ_NewBody(piece));
        }
        if (pieces->empty()) return OCC_FAILED;
        return OCC_OK;
    } catch (const Standard_Failure&) {
        for (int32_t p : *pieces) Occ_Delete(p);
        pieces->clear();
        return OCC_FAILED;
    }
}

int32_t Occ_MakeCutSheet(const double point[3], const double normal[3], const double xdir[3], double half, bool disc,
                         int32_t* body)
{
    if (!FiniteVec(point) || !FiniteVec(normal) || !std::isfinite(half) || !(half > 0.0) || Norm(normal) < 1e-12)
        return OCC_FAILED;
    try {
        const gp_Pnt p(point[0], point[1], point[2]);
        const gp_Dir n(normal[0], normal[1], normal[2]);
        gp_Ax2 frame(p, n);
        if (xdir != nullptr && FiniteVec(xdir)) {
            gp_Vec x(xdir[0], xdir[1], xdir[2]);
            x -= gp_Vec(n) * x.Dot(gp_Vec(n));
            if (x.Magnitude() > 1e-12) frame.SetXDirection(gp_Dir(x));
        }
        TopoDS_Face face;
        if (disc) {
            const TopoDS_Edge e = BRepBuilderAPI_MakeEdge(gp_Circ(frame, half));
            face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(frame)), BRepBuilderAPI_MakeWire(e).Wire());
        } else {
            face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(frame)), -half, half, -half, half);
        }
        if (face.IsNull()) return OCC_FAILED;
        return Occ_Finish(Occ_SheetOfFace(face), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_FaceCutter(int32_t face, bool wholeSurface, int32_t* body, int32_t* loops)
{
    if (Occ_Class(face) != OCC_CLASS_FACE) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        if (loops != nullptr) *loops = CountOf(f, TopAbs_WIRE);
        const Handle(Geom_Surface) surf = BRep_Tool::Surface(f);
        if (surf.IsNull()) return OCC_FAILED;
        TopoDS_Face cutter;
        if (wholeSurface) {
            double u0, u1, v0, v1;
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            cutter = BRepBuilderAPI_MakeFace(surf, u0, u1, v0, v1, 1e-7);
        } else {
            const TopoDS_Face ff = TopoDS::Face(f.Oriented(TopAbs_FORWARD));
            const TopoDS_Wire outer = BRepTools::OuterWire(ff);
            if (outer.IsNull()) return OCC_FAILED;
            BRepBuilderAPI_MakeFace mk(TopoDS::Face(ff.EmptyCopied()), outer);
            if (!mk.IsDone()) return OCC_FAILED;
            // The outline's edges belong to the face's body: the cutter takes copies.
            BRepBuilderAPI_Copy cp(mk.Face(), Standard_True);
            if (!cp.IsDone()) return OCC_FAILED;
            cutter = TopoDS::Face(cp.Shape());
        }
        if (cutter.IsNull()) return OCC_FAILED;
        return Occ_Finish(Occ_SheetOfFace(cutter), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}
