// The geometry library layer's further body operations: unite, cleanup, conversion to splines, the distance
// of two bodies and the free-edge test.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include "platform/occ/occ_internal.h"

// Fuses the two bodies and carries attributes in two passes, target then tool. Part values go to
// the first binder and body values to the last one, so the order of the passes decides the parts,
// and the body's own values need the save and restore below.
int32_t Occ_Unite(int32_t target, int32_t tool, int32_t* result)
{
    if (Occ_Class(target) != OCC_CLASS_BODY || Occ_Class(tool) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Occ_Shape(target), b = Occ_Shape(tool);
        BRepAlgoAPI_Fuse fuse(a, b);
        if (!fuse.IsDone() || fuse.HasErrors()) return OCC_FAILED;
        const TopoDS_Shape r = fuse.Shape();
        // Turns the fuse history into the callback form that Occ_CarryAttributes wants. Both
        // passes use it, as one fuse holds the history of both arguments.
        auto image = [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, fuse.Modified(p), fuse.IsDeleted(p), out);
        };
        // The target's parts first (a part of both keeps the target's values); the tool's
        // body-level values never reach the result.
        Occ_CarryAttributes(a, r, image);
        // Values are copied out, not kept as pointers, because the second pass writes to the same
        // maps. An entry of kept is filled, and later read, only where had is true.
        OccAttrValue kept[OCC_ATTR_COUNT];
        bool had[OCC_ATTR_COUNT];
        for (int32_t k = 0; k < OCC_ATTR_COUNT; ++k) {
            const OccAttrValue* v = Occ_Tables().attrs[k].Seek(r);
            had[k] = v != nullptr;
            if (had[k]) kept[k] = *v;
        }
        Occ_CarryAttributes(b, r, image);
        // With 7 on the target and 9 on the tool, the second pass leaves 9 on r and this loop puts
        // 7 back. With nothing on the target, the 9 is removed.
        for (int32_t k = 0; k < OCC_ATTR_COUNT; ++k) {
            if (had[k]) Occ_Tables().attrs[k].Bind(r, kept[k]);
            else Occ_Tables().attrs[k].UnBind(r);
        }
        return Occ_Finish(r, result);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_Cleanup(int32_t body, int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Occ_Shape(body);
        // The flags ask for merged edges and merged faces, but not for joining separate B-spline
        // curves into one.
        ShapeUpgrade_UnifySameDomain unify(a, Standard_True, Standard_True, Standard_False);
        unify.Build();
        const TopoDS_Shape r = unify.Shape();
        if (r.IsNull()) return OCC_FAILED;
        const Handle(BRepTools_History) history = unify.History();
        // Several old faces can end in one merged face. If faces with 3 and 5 both name it as
        // their image, the one visited first binds its 3 and the other finds the place taken.
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, r, history->Modified(p), history->IsRemoved(p), out);
        });
        return Occ_Finish(r, result);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_ConvertToSpline(int32_t body, int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Occ_Shape(body);
        // The True asks for copied geometry, so the converted body does not share its curves and
        // surfaces with the input.
        BRepBuilderAPI_NurbsConvert convert(a, Standard_True);
        if (!convert.IsDone()) return OCC_FAILED;
        const TopoDS_Shape r = convert.Shape();
        Occ_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            // Conversion replaces parts but removes none, hence the fixed false where the other
            // operations ask their history.
            Occ_ImagesIn(p, r, convert.Modified(p), false, out);
        });
        return Occ_Finish(r, result);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

int32_t Occ_Distance(int32_t a, int32_t b, double* distance)
{
    if (Occ_Class(a) != OCC_CLASS_BODY || Occ_Class(b) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    try {
        // An inner solution means that one body lies at least partly inside the other's solid,
        // which counts as distance zero. The output is written only when OCC_OK is returned.
        BRepExtrema_DistShapeShape dist(Occ_Shape(a), Occ_Shape(b));
        if (!dist.IsDone()) return OCC_FAILED;
        *distance = dist.InnerSolution() ? 0.0 : dist.Value();
        return OCC_OK;
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

bool Occ_HasFreeEdge(int32_t body)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return false;
    try {
        TopTools_IndexedDataMapOfShapeListOfShape faces;
        // Unique ancestors list a face once even when the edge occurs twice in it, as a seam does.
        // An edge without a face gets an empty list.
        TopExp::MapShapesAndUniqueAncestors(Occ_Shape(body), TopAbs_EDGE, TopAbs_FACE, faces);
        for (int32_t i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Edge e = TopoDS::Edge(faces.FindKey(i));
            const TopTools_ListOfShape& of = faces(i);
            // Two or more faces mean a shared edge and zero a wire edge; neither is free.
            // Degenerated edges, such as a sphere's poles, are points and bound nothing open.
            if (BRep_Tool::Degenerated(e) || of.Extent() != 1) continue;
            // A closed edge on its only face is a seam: the face meets itself there, as along a
            // full cylinder.
            if (!BRep_Tool::IsClosed(e, TopoDS::Face(of.First()))) return true;
        }
        return false;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_EdgeHasCurve(int32_t edge)
{
    if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
    try {
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        double first = 0, last = 0;
        // An edge may carry only curves in its faces' parameter space; then the 3D curve is null
        // and the answer is false. The range outputs are required by the call but not used.
        return !BRep_Tool::Degenerated(e) && !BRep_Tool::Curve(e, first, last).IsNull();
    } catch (const Standard_Failure&) {
        return false;
    }
}

int32_t Occ_MoveVertex(int32_t vertex, const double xyz[3])
{
    if (Occ_Class(vertex) != OCC_CLASS_VERTEX) return OCC_BAD_HANDLE;
    try {
        const TopoDS_Vertex v = TopoDS::Vertex(Occ_Shape(vertex));
        // Changes the point inside the shared vertex record, so the handle stays valid and each
        // shape holding this vertex sees the move. The curves of its edges are not recomputed.
        // Passing the present tolerance keeps it as it was.
        BRep_Builder().UpdateVertex(v, gp_Pnt(xyz[0], xyz[1], xyz[2]), BRep_Tool::Tolerance(v));
        return OCC_OK;
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}
