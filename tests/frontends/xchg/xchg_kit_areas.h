// The faces and volume of a solid the program wrote as STEP against the kernel's solid of the
// B-rep file gmsh made, measured by the geometry kit at full precision (adaptive integration):
// gmsh's mass properties integrate at a fixed order, which on a face bounded by B-spline
// parameter curves (where two cylinders meet) is some 4e-7 off the face's area.
#pragma once
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <string>
#include <vector>

struct XchgFaceMeasure {
    double kernel;  // the kernel's face
    double ours;    // the program's faces on it, summed (a face split at its seam is two)
    int pieces;
};
struct XchgSolidMeasure {
    bool read = false;  // both files read
    int solids = 0;     // the program's
    double volume = 0.0, kernel = 0.0;
    std::vector<XchgFaceMeasure> faces;  // one per kernel face
};

namespace xchg_kit {
constexpr double PRECISION = 1e-12;  // relative, of the adaptive integration

inline double Area(const TopoDS_Shape& face, gp_Pnt* centre = nullptr)
{
    GProp_GProps p;
    BRepGProp::SurfaceProperties(face, p, PRECISION);
    if (centre != nullptr) *centre = p.CentreOfMass();
    return p.Mass();
}

inline double Volume(const TopoDS_Shape& shape, int* solids)
{
    double v = 0.0;
    *solids = 0;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        GProp_GProps p;
        BRepGProp::VolumeProperties(e.Current(), p, PRECISION);
        v += p.Mass();
        ++*solids;
    }
    return v;
}

// A point inside a face, from a grid over its parameter box; false when none is found.
inline bool InsidePoint(const TopoDS_Face& face, gp_Pnt* at)
{
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepAdaptor_Surface surface(face);
    for (int i = 1; i < 16; i++)
        for (int j = 1; j < 16; j++) {
            const double u = u0 + (u1 - u0) * i / 16, v = v0 + (v1 - v0) * j / 16;
            BRepClass_FaceClassifier inside(face, gp_Pnt2d(u, v), 1e-9);
            if (inside.State() == TopAbs_IN) {
                *at = surface.Value(u, v);
                return true;
            }
        }
    return false;
}
}  // namespace xchg_kit

// Each of the program's faces goes to the kernel's face it lies on (by a point inside it; of
// faces on one surface, the one whose centre is nearest). The program's STEP file is in
// millimetres of its engine's metres: the kernel's units times 1000, read back and divided by 1000. A model
// of geometry scale factor scale holds the kernel's units over scale in the engine's metres: the
// program's solid is measured scaled by it.
inline XchgSolidMeasure XchgMeasureStep(const std::string& brep, const std::string& step, double scale = 1.0)
{
    XchgSolidMeasure m;
    TopoDS_Shape kernel;
    BRep_Builder b;
    if (!BRepTools::Read(kernel, brep.c_str(), b)) return m;
    // Read in the file's own millimetres and brought to metres after: read in metres, the kit's
    // healing at the file's uncertainty split a closed B-spline face at its seam into a face of
    // no area and a part of the rest.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    STEPControl_Reader reader;
    if (reader.ReadFile(step.c_str()) != IFSelect_RetDone || reader.TransferRoots() < 1) return m;
    TopoDS_Shape ours = reader.OneShape();
    gp_Trsf grow;
    grow.SetScale(gp_Pnt(0, 0, 0), scale / 1000.0);
    ours = BRepBuilderAPI_Transform(ours, grow, Standard_True).Shape();
    int kernelSolids = 0;
    m.kernel = xchg_kit::Volume(kernel, &kernelSolids);
    m.volume = xchg_kit::Volume(ours, &m.solids);
    Bnd_Box box;
    BRepBndLib::Add(kernel, box);
    const double size = std::sqrt(box.SquareExtent());
    TopTools_IndexedMapOfShape kernelFaces, ourFaces;
    TopExp::MapShapes(kernel, TopAbs_FACE, kernelFaces);
    TopExp::MapShapes(ours, TopAbs_FACE, ourFaces);
    std::vector<gp_Pnt> centres(size_t(kernelFaces.Extent()));
    for (int k = 1; k <= kernelFaces.Extent(); k++)
        m.faces.push_back({xchg_kit::Area(kernelFaces(k), &centres[size_t(k - 1)]), 0.0, 0});
    for (int f = 1; f <= ourFaces.Extent(); f++) {
        gp_Pnt point, centre;
        const double area = xchg_kit::Area(ourFaces(f), &centre);
        if (!xchg_kit::InsidePoint(TopoDS::Face(ourFaces(f)), &point)) continue;
        const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(point).Shape();
        int best = 0;
        double nearest = 0.0;
        for (int k = 1; k <= kernelFaces.Extent(); k++) {
            BRepExtrema_DistShapeShape d(vertex, kernelFaces(k));
            if (!d.IsDone() || d.Value() > 1e-6 * size) continue;
            const double apart = centre.Distance(centres[size_t(k - 1)]);
            if (best == 0 || apart < nearest) best = k, nearest = apart;
        }
        if (best == 0) continue;
        m.faces[size_t(best - 1)].ours += area;
        m.faces[size_t(best - 1)].pieces++;
    }
    m.read = true;
    return m;
}
