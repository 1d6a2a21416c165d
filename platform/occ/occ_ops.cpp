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

int32_t Kn_Unite(int32_t target, int32_t tool, int32_t* result)
{
    if (Kn_Class(target) != KN_CLASS_BODY || Kn_Class(tool) != KN_CLASS_BODY) return KN_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Kn_Shape(target), b = Kn_Shape(tool);
        BRepAlgoAPI_Fuse fuse(a, b);
        if (!fuse.IsDone() || fuse.HasErrors()) return KN_FAILED;
        const TopoDS_Shape r = fuse.Shape();
        auto image = [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Kn_ImagesIn(p, r, fuse.Modified(p), fuse.IsDeleted(p), out);
        };
        // The target's parts first (a part of both keeps the target's values); the tool's
        // body-level values never reach the result.
        Kn_CarryAttributes(a, r, image);
        KnAttrValue kept[KN_ATTR_COUNT];
        bool had[KN_ATTR_COUNT];
        for (int32_t k = 0; k < KN_ATTR_COUNT; ++k) {
            const KnAttrValue* v = Kn_Tables().attrs[k].Seek(r);
            had[k] = v != nullptr;
            if (had[k]) kept[k] = *v;
        }
        Kn_CarryAttributes(b, r, image);
        for (int32_t k = 0; k < KN_ATTR_COUNT; ++k) {
            if (had[k]) Kn_Tables().attrs[k].Bind(r, kept[k]);
            else Kn_Tables().attrs[k].UnBind(r);
        }
        return Kn_Finish(r, result);
    } catch (const Standard_Failure&) {
        return KN_FAILED;
    }
}

int32_t Kn_Cleanup(int32_t body, int32_t* result)
{
    if (Kn_Class(body) != KN_CLASS_BODY) return KN_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Kn_Shape(body);
        ShapeUpgrade_UnifySameDomain unify(a, Standard_True, Standard_True, Standard_False);
        unify.Build();
        const TopoDS_Shape r = unify.Shape();
        if (r.IsNull()) return KN_FAILED;
        const Handle(BRepTools_History) history = unify.History();
        Kn_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Kn_ImagesIn(p, r, history->Modified(p), history->IsRemoved(p), out);
        });
        return Kn_Finish(r, result);
    } catch (const Standard_Failure&) {
        return KN_FAILED;
    }
}

int32_t Kn_ConvertToSpline(int32_t body, int32_t* result)
{
    if (Kn_Class(body) != KN_CLASS_BODY) return KN_BAD_HANDLE;
    try {
        const TopoDS_Shape a = Kn_Shape(body);
        BRepBuilderAPI_NurbsConvert convert(a, Standard_True);
        if (!convert.IsDone()) return KN_FAILED;
        const TopoDS_Shape r = convert.Shape();
        Kn_CarryAttributes(a, r, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Kn_ImagesIn(p, r, convert.Modified(p), false, out);
        });
        return Kn_Finish(r, result);
    } catch (const Standard_Failure&) {
        return KN_FAILED;
    }
}

int32_t Kn_Distance(int32_t a, int32_t b, double* distance)
{
    if (Kn_Class(a) != KN_CLASS_BODY || Kn_Class(b) != KN_CLASS_BODY) return KN_BAD_HANDLE;
    try {
        BRepExtrema_DistShapeShape dist(Kn_Shape(a), Kn_Shape(b));
        if (!dist.IsDone()) return KN_FAILED;
        *distance = dist.InnerSolution() ? 0.0 : dist.Value();
        return KN_OK;
    } catch (const Standard_Failure&) {
        return KN_FAILED;
    }
}

bool Kn_HasFreeEdge(int32_t body)
{
    if (Kn_Class(body) != KN_CLASS_BODY) return false;
    try {
        TopTools_IndexedDataMapOfShapeListOfShape faces;
        TopExp::MapShapesAndUniqueAncestors(Kn_Shape(body), TopAbs_EDGE, TopAbs_FACE, faces);
        for (int32_t i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Edge e = TopoDS::Edge(faces.FindKey(i));
            const TopTools_ListOfShape& of = faces(i);
            if (BRep_Tool::Degenerated(e) || of.Extent() != 1) continue;
            if (!BRep_Tool::IsClosed(e, TopoDS::Face(of.First()))) return true;
        }
        return false;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Kn_EdgeHasCurve(int32_t edge)
{
    if (Kn_Class(edge) != KN_CLASS_EDGE) return false;
    try {
        const TopoDS_Edge e = TopoDS::Edge(Kn_Shape(edge));
        double first = 0, last = 0;
        return !BRep_Tool::Degenerated(e) && !BRep_Tool::Curve(e, first, last).IsNull();
    } catch (const Standard_Failure&) {
        return false;
    }
}

int32_t Kn_MoveVertex(int32_t vertex, const double xyz[3])
{
    if (Kn_Class(vertex) != KN_CLASS_VERTEX) return KN_BAD_HANDLE;
    try {
        const TopoDS_Vertex v = TopoDS::Vertex(Kn_Shape(vertex));
        BRep_Builder().UpdateVertex(v, gp_Pnt(xyz[0], xyz[1], xyz[2]), BRep_Tool::Tolerance(v));
        return KN_OK;
    } catch (const Standard_Failure&) {
        return KN_FAILED;
    }
}
