// Inside the geometry library layer: the session's handle table and attribute maps over the kit's shapes.
// Only the layer's own sources include this header.
#pragma once
#include <functional>
#include <vector>

#include <NCollection_DataMap.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopoDS_Face.hxx>
#include <BRepExtrema_SupportType.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <TopAbs_State.hxx>

#include "platform/occ/occ.h"

struct OccAttrValue {
    int32_t i = 0;
    double r = 0.0;
};
typedef NCollection_DataMap<TopoDS_Shape, int32_t, TopTools_ShapeMapHasher> OccShapeIndex;
typedef NCollection_DataMap<TopoDS_Shape, OccAttrValue, TopTools_ShapeMapHasher> OccAttrMap;
typedef NCollection_DataMap<int32_t, TopoDS_Shape> OccHandleMap;

// One moment of the session: what a roll-back mark keeps.
struct OccTables {
    OccHandleMap shapes;                          // handle -> shape
    OccShapeIndex handles;                        // shape -> handle (same shape, any orientation)
    NCollection_DataMap<int32_t, int32_t> kinds;  // handle -> OCC_CLASS_*
    OccAttrMap attrs[OCC_ATTR_COUNT];
    OccShapeIndex uses;  // live bodies holding a shape (itself or as a face, edge, vertex)
};

// The tables to change; every call counts as a change of them.
OccTables& Occ_Tables();
// The tables to read, counting no change.
const OccTables& Occ_TablesView();
// A count that moves on every change of the tables or of the owners of parts (a restart and a
// roll-back included, never back): what was read from them stands while it stays the same.
uint64_t Occ_TablesGeneration();
// The shape of a handle; null shape when unknown.
TopoDS_Shape Occ_Shape(int32_t handle);
// The handle of a shape, made when it has none; cls is its OCC_CLASS_*.
int32_t Occ_HandleOf(const TopoDS_Shape& shape, int32_t cls);
// The owner noted for a part's handle (0 when none; not checked to be a live body).
int32_t Occ_OwnerOf(int32_t handle);
// Notes body as the owner of a part's handle (nothing for 0).
void Occ_BindOwner(int32_t handle, int32_t body);
// Forgets which faces' meshes may be kept (a session's start and end).
void Occ_FacetForget();
// A new handle for a new body shape.
int32_t Occ_NewBody(const TopoDS_Shape& shape);
// OCC_CLASS_* of a shape by its kind (bodies are the shapes handed out as bodies).
int32_t Occ_ClassOfShape(const TopoDS_Shape& shape);

// Copies every attribute of the parts of `from` to their images in `to`: image(part) lists the
// shapes a part became (empty when it vanished).
void Occ_CarryAttributes(const TopoDS_Shape& from, const TopoDS_Shape& to,
                         const std::function<void(const TopoDS_Shape&, std::vector<TopoDS_Shape>*)>& image);
// The faces, edges and vertices of one shape by kind, each map made when first asked for.
struct OccPartIndex {
    TopoDS_Shape shape;
    TopTools_IndexedMapOfShape parts[3];  // faces, edges, vertices
    bool made[3] = {false, false, false};
};
// Every image of part within a result shape: itself when the result still holds it, else the
// shapes of its kind that the history lists as modified (none when deleted). Inside
// Occ_CarryAttributes a part is looked up in the index of its result instead of a walk over it.
void Occ_ImagesIn(const TopoDS_Shape& part, const TopoDS_Shape& result, const TopTools_ListOfShape& modified,
                  bool deleted, std::vector<TopoDS_Shape>* out);
// The index Occ_ImagesIn looks parts of `index->shape` up in while the scope lasts (null: none).
struct OccPartIndexScope {
    explicit OccPartIndexScope(OccPartIndex* index);
    ~OccPartIndexScope();
    OccPartIndexScope(const OccPartIndexScope&) = delete;
    OccPartIndexScope& operator=(const OccPartIndexScope&) = delete;
    OccPartIndex* previous;
};
// A new body handle for a result shape; OCC_FAILED for a null shape.
int32_t Occ_Finish(const TopoDS_Shape& shape, int32_t* body);

// A B-spline surface of a knot-and-vertex form (vertices homogeneous when rational); null when
// the form is inconsistent. A sheet body shape of one face.
Handle(Geom_BSplineSurface) Occ_NurbsSurface(const OccNurbsForm& form);
TopoDS_Shape Occ_SheetOfFace(const TopoDS_Face& face);

// The nearest point of a face to a point, as the kit's distance between a vertex and the face
// gives it: where it lies (in the face, on an edge, at a vertex), the part it lies on (the face,
// the edge or the vertex as the face's maps of parts hold them), its foot, the face parameters
// (in the face) or the edge's curve parameter (on an edge), and the distance.
struct OccFaceNearest {
    BRepExtrema_SupportType type = BRepExtrema_IsInFace;
    TopoDS_Shape part;
    gp_Pnt foot;
    double u = 0, v = 0, t = 0, distance = 0;
};
// Occ_FaceNearest answers by the face's prepared searches (Occ_FaceNearestPrepared, kept for the
// last few faces asked) where one answer lies clear of every other, else, and on any failure of
// theirs, by the kit's search made anew (Occ_FaceNearestFresh). False when none is found.
bool Occ_FaceNearest(const TopoDS_Face& face, const gp_Pnt& p, OccFaceNearest* out);
bool Occ_FaceNearestPrepared(const TopoDS_Face& face, const gp_Pnt& p, OccFaceNearest* out);
bool Occ_FaceNearestFresh(const TopoDS_Face& face, const gp_Pnt& p, OccFaceNearest* out);
// The kit's projection onto the whole of a face's surface (its own frame, the surface's bounds,
// the kit's confusion), made once and kept with the face's searches: Perform it for each point.
// Null when surface is not the face's.
class GeomAPI_ProjectPointOnSurf;
GeomAPI_ProjectPointOnSurf* Occ_FaceSurfaceProjection(const TopoDS_Face& face, const Handle(Geom_Surface) & surface);
// The classifier's state of a point of a face's parameters within tolerance, by the face's
// prepared walks (a face of many loops loop by loop).
TopAbs_State Occ_FaceClassify(const TopoDS_Face& face, const gp_Pnt2d& uv, double tolerance);
// Whether a face holds a point of its parameters inside it and clear of its boundary (by some
// hundred-thousandth of its parameter box), by the same prepared walks; a loop that runs round its
// own parameter box takes no walk. With side 0 to 3 (u0, u1, v0, v1): whether the point lies on
// that side of a loop of the face that runs round its box, clear of the rest of the boundary.
// False when it cannot tell.
bool Occ_FaceHoldsClear(const TopoDS_Face& face, const gp_Pnt2d& uv, int side = -1);
// The points of a face's whole surface at the corners of a grid of cells x cells over its own
// parameter bounds, row by row of u ((cells + 1)^2 points, the point of (i, j) at i * (cells + 1) + j),
// evaluated once and kept with the face's searches. Valid until another face's searches are asked for.
const std::vector<gp_Pnt>* Occ_FaceSurfaceGrid(const TopoDS_Face& face, const Handle(Geom_Surface) & surface, int cells);
// Drops the prepared searches (the session's start and end).
void Occ_NearestForget();
