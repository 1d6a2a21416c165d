#include "platform/occ/occ_facet.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_ListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Polygon3D.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/occ/occ_internal.h"

namespace {

bool PositiveTol(double a) { return std::isfinite(a) && a > 0.0 && a < 1e100; }

// Samples per iso-parameter line before its ends are refined at the face's boundary.
constexpr int32_t OCC_ISO_SAMPLES = 64;
constexpr int32_t OCC_ISO_REFINE = 20;  // halvings of a run end's step

bool Inside(const TopoDS_Face& f, double u, double v, double tol)
{
    BRepClass_FaceClassifier c(f, gp_Pnt2d(u, v), tol);
    return c.State() == TopAbs_IN || c.State() == TopAbs_ON;
}

// What a face's mesh was made from: the mesh itself, the deflections asked for, the face's place
// and a digest of what else a meshing of it reads. A face whose mesh, place and digest are still
// these, meshed again with the same deflections, would get the same triangles: it keeps them (a
// Boolean leaves most faces of its target as they were).
struct OccMeshKey {
    Handle(Poly_Triangulation) mesh;
    TopLoc_Location place;
    double angular = 0, linear = 0;
    uint64_t inputs = 0;
};
// Keyed by the face without its place, so one entry stands for every placement of one face.
typedef NCollection_DataMap<TopoDS_Shape, OccMeshKey, TopTools_ShapeMapHasher> OccMeshKeys;
OccMeshKeys s_meshKeys;
int32_t s_meshKeysPruned = 0;  // entries left after the last pruning

TopoDS_Shape Unplaced(const TopoDS_Shape& face) { return face.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD); }

struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v)
    {
        for (int32_t k = 0; k < 8; ++k, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
    }
    void Add(double d)
    {
        uint64_t v = 0;
        std::memcpy(&v, &d, sizeof v);
        Add(v);
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
};

// What a fresh meshing of a face reads besides the deflections: its surface, the tolerances of the
// face, its edges and vertices, the vertices' points, and each edge's curves with their ranges,
// among them the parameter curves on the surfaces of every face along it (a Boolean may give a
// kept edge a curve on a new neighbour's surface, along which a fresh meshing adds nodes).
uint64_t MeshInputs(const TopoDS_Face& f)
{
    Digest d;
    TopLoc_Location at;
    d.Add(BRep_Tool::Surface(f, at).get());
    d.Add(BRep_Tool::Tolerance(f));
    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        d.Add(e.TShape().get());
        d.Add(static_cast<uint64_t>(e.Location().HashCode(INT_MAX)));
        d.Add(BRep_Tool::Tolerance(e));
        d.Add(static_cast<uint64_t>(BRep_Tool::SameParameter(e)) | static_cast<uint64_t>(BRep_Tool::SameRange(e)) << 1 |
              static_cast<uint64_t>(BRep_Tool::Degenerated(e)) << 2);
        const Handle(BRep_TEdge) te = Handle(BRep_TEdge)::DownCast(e.TShape());
        if (te.IsNull()) continue;
        for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next()) {
            const Handle(BRep_GCurve) c = Handle(BRep_GCurve)::DownCast(it.Value());
            if (c.IsNull()) continue;  // polygons: what meshings left, not what they read
            d.Add(c->First());
            d.Add(c->Last());
            d.Add(static_cast<uint64_t>(c->Location().HashCode(INT_MAX)));
            if (c->IsCurve3D()) d.Add(c->Curve3D().get());
            if (c->IsCurveOnSurface()) {
                d.Add(c->Surface().get());
                d.Add(c->PCurve().get());
            }
            if (c->IsCurveOnClosedSurface()) d.Add(c->PCurve2().get());
        }
    }
    for (TopExp_Explorer v(f, TopAbs_VERTEX); v.More(); v.Next()) {
        const TopoDS_Vertex& vx = TopoDS::Vertex(v.Current());
        const gp_Pnt p = BRep_Tool::Pnt(vx);
        d.Add(BRep_Tool::Tolerance(vx));
        d.Add(p.X());
        d.Add(p.Y());
        d.Add(p.Z());
    }
    return d.h;
}

bool MeshStillFits(const TopoDS_Face& f, double angular, double linear)
{
    TopLoc_Location place;
    const Handle(Poly_Triangulation)& mesh = BRep_Tool::Triangulation(f, place);
    if (mesh.IsNull()) return false;
    const OccMeshKey* k = s_meshKeys.Seek(Unplaced(f));
    return k != nullptr && k->mesh == mesh && k->place.IsEqual(f.Location()) && k->angular == angular &&
           k->linear == linear && k->inputs == MeshInputs(f);
}

// A face's mesh dropped, with its edges' polygons on it (the kit's own clean-up, face by face).
void DropMesh(const TopoDS_Face& f)
{
    TopLoc_Location place;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(f, place);
    if (mesh.IsNull() || !BRep_Tool::IsGeometric(f)) return;
    BRep_Builder b;
    for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next())
        b.UpdateEdge(TopoDS::Edge(e.Current()), Handle(Poly_PolygonOnTriangulation)(), mesh, place);
    b.UpdateFace(f, Handle(Poly_Triangulation)());
}

// Entries of faces no live body holds any more go, once the table has doubled since the last time.
void PruneMeshKeys()
{
    if (s_meshKeys.Extent() < 2 * s_meshKeysPruned + 64) return;
    const OccShapeIndex& uses = Occ_TablesView().uses;
    std::vector<TopoDS_Shape> dead;
    for (OccMeshKeys::Iterator it(s_meshKeys); it.More(); it.Next())
        if (!uses.IsBound(it.Key().Located(it.Value().place))) dead.push_back(it.Key());
    for (const TopoDS_Shape& d : dead) s_meshKeys.UnBind(d);
    s_meshKeysPruned = s_meshKeys.Extent();
}

}  // namespace

void Occ_FacetForget()
{
    s_meshKeys.Clear();
    s_meshKeysPruned = 0;
}

bool Occ_Facet(int32_t entity, double angular, double linear)
{
    const int32_t cls = Occ_Class(entity);
    if ((cls != OCC_CLASS_BODY && cls != OCC_CLASS_FACE) || !PositiveTol(angular) || !PositiveTol(linear)) return false;
    try {
        const TopoDS_Shape s = Occ_Shape(entity);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(s, TopAbs_FACE, faces);
        // Faces meshed here before with these deflections and unchanged since keep their mesh; the
        // others lose theirs, and the mesher makes them anew along the kept faces' edge nodes.
        std::vector<Handle(Poly_Triangulation)> kept(faces.Extent() + 1);
        for (int32_t i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face& f = TopoDS::Face(faces(i));
            TopLoc_Location place;
            if (MeshStillFits(f, angular, linear)) kept[i] = BRep_Tool::Triangulation(f, place);
            else DropMesh(f);
        }
        BRep_Builder b;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(s, TopAbs_EDGE, edges);
        for (int32_t i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge e = TopoDS::Edge(edges(i).Located(TopLoc_Location()));
            TopLoc_Location place;
            if (BRep_Tool::IsGeometric(e) && !BRep_Tool::Polygon3D(e, place).IsNull())
                b.UpdateEdge(e, Handle(Poly_Polygon3D)());
        }
        BRepMesh_IncrementalMesh mesh(s, linear, false, angular, false);
        if (!mesh.IsDone()) return false;
        for (int32_t i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face& f = TopoDS::Face(faces(i));
            OccMeshKey k;
            k.mesh = BRep_Tool::Triangulation(f, k.place);
            if (!k.mesh.IsNull() && k.mesh == kept[i]) continue;  // its key stands as it was
            if (k.mesh.IsNull()) {
                s_meshKeys.UnBind(Unplaced(f));
                continue;
            }
            k.place = f.Location();
            k.angular = angular;
            k.linear = linear;
            k.inputs = MeshInputs(f);
            s_meshKeys.Bind(Unplaced(f), k);
        }
        PruneMeshKeys();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_FaceMesh(int32_t face, OccFaceMesh* out)
{
    if (Occ_Class(face) != OCC_CLASS_FACE) return false;
    try {
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, loc);
        if (t.IsNull() || t->NbTriangles() == 0) return false;
        const bool reversed = f.Orientation() == TopAbs_REVERSED;
        const gp_Trsf tr = loc.Transformation();
        const int32_t n = t->NbNodes();
        *out = OccFaceMesh();
        out->xyz.reserve(3 * n);
        out->uv.reserve(2 * n);
        for (int32_t i = 1; i <= n; ++i) {
            const gp_Pnt p = t->Node(i).Transformed(tr);
            out->xyz.insert(out->xyz.end(), {p.X(), p.Y(), p.Z()});
            const gp_Pnt2d uv = t->HasUVNodes() ? t->UVNode(i) : gp_Pnt2d(0, 0);
            out->uv.insert(out->uv.end(), {uv.X(), uv.Y()});
        }
        // Triangles turned with the face; sides used by one triangle only lie on the boundary.
        // Triangles without area (two nodes at one pole) are left out.
        std::vector<uint64_t> sides;  // each side of each kept triangle, its lower node first
        auto sideKey = [](int32_t a, int32_t b) {
            const auto [lo, hi] = std::minmax(a, b);
            return (static_cast<uint64_t>(static_cast<uint32_t>(lo)) << 32) | static_cast<uint32_t>(hi);
        };
        for (int32_t k = 1; k <= t->NbTriangles(); ++k) {
            int32_t a = 0, b = 0, c = 0;
            t->Triangle(k).Get(a, b, c);
            if (reversed) std::swap(b, c);
            const gp_Pnt pa = t->Node(a), pb = t->Node(b), pc = t->Node(c);
            const gp_Vec ab(pa, pb), ac(pa, pc);
            if (ab.Crossed(ac).Magnitude() <= 1e-12 * ab.SquareMagnitude() + 1e-300 || pa.Distance(pb) == 0 ||
                pb.Distance(pc) == 0 || pa.Distance(pc) == 0)
                continue;
            out->tri.insert(out->tri.end(), {a - 1, b - 1, c - 1});
            const int32_t v[3] = {a - 1, b - 1, c - 1};
            for (int32_t s = 0; s < 3; ++s) sides.push_back(sideKey(v[s], v[(s + 1) % 3]));
        }
        std::sort(sides.begin(), sides.end());
        auto usedOnce = [&](int32_t a, int32_t b) {
            const auto run = std::equal_range(sides.begin(), sides.end(), sideKey(a, b));
            return run.second - run.first == 1;
        };
        // Normals of the surface at the nodes; where it has none (a pole) the mean of the
        // triangles' normals around the node.
        std::vector<double> mean(3 * n, 0.0);
        for (size_t k = 0; k < out->tri.size(); k += 3) {
            const double* p0 = &out->xyz[3 * out->tri[k]];
            const double* p1 = &out->xyz[3 * out->tri[k + 1]];
            const double* p2 = &out->xyz[3 * out->tri[k + 2]];
            const gp_Vec e1(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]);
            const gp_Vec e2(p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]);
            const gp_Vec c = e1.Crossed(e2);
            for (int32_t s = 0; s < 3; ++s) {
                double* m = &mean[3 * out->tri[k + s]];
                m[0] += c.X(), m[1] += c.Y(), m[2] += c.Z();
            }
            for (int32_t s = 0; s < 3; ++s) {
                const int32_t a = out->tri[k + s], b = out->tri[k + (s + 1) % 3];
                out->boundary.push_back(usedOnce(a, b) ? 1 : 0);
            }
        }
        const BRepAdaptor_Surface surf(f);  // located and oriented like the face's surface
        out->normal.resize(3 * n);
        for (int32_t i = 0; i < n; ++i) {
            gp_Vec nv(0, 0, 0);
            bool good = false;
            if (t->HasUVNodes()) {
                gp_Pnt p;
                gp_Vec du, dv;
                surf.D1(out->uv[2 * i], out->uv[2 * i + 1], p, du, dv);
                nv = du.Crossed(dv);
                good = nv.Magnitude() > 1e-9 * du.Magnitude() * dv.Magnitude() && nv.Magnitude() > 0;
                if (reversed) nv.Reverse();
            }
            if (!good) nv = gp_Vec(mean[3 * i], mean[3 * i + 1], mean[3 * i + 2]);
            if (nv.Magnitude() > 0) nv.Normalize();
            out->normal[3 * i] = nv.X();
            out->normal[3 * i + 1] = nv.Y();
            out->normal[3 * i + 2] = nv.Z();
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_EdgePolyline(int32_t edge, double angular, double chord, int32_t max, std::vector<double>* xyz,
                      std::vector<double>* params)
{
    if (Occ_Class(edge) != OCC_CLASS_EDGE || !PositiveTol(angular) || !PositiveTol(chord) || max < 2) return false;
    try {
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        double t0 = 0, t1 = 0;
        if (BRep_Tool::Degenerated(e) || BRep_Tool::Curve(e, t0, t1).IsNull()) return false;
        const BRepAdaptor_Curve c(e);
        GCPnts_TangentialDeflection d(c, angular, chord, 2);
        const int32_t n = d.NbPoints();
        if (n < 2 || n > max) return false;
        xyz->clear();
        if (params != nullptr) params->clear();
        const bool reversed = e.Orientation() == TopAbs_REVERSED;
        for (int32_t k = 1; k <= n; ++k) {
            const int32_t i = reversed ? n + 1 - k : k;
            const gp_Pnt p = d.Value(i);
            xyz->insert(xyz->end(), {p.X(), p.Y(), p.Z()});
            if (params != nullptr) params->push_back(d.Parameter(i));
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_FaceIsolines(int32_t face, const int32_t count[2], std::vector<std::vector<double>>* lines)
{
    lines->clear();
    if (Occ_Class(face) != OCC_CLASS_FACE) return false;
    if (count[0] < 2 && count[1] < 2) return true;  // no interior line in either direction
    try {
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        double box[4];
        BRepTools::UVBounds(f, box[0], box[1], box[2], box[3]);
        const BRepAdaptor_Surface surf(f);
        const double tol = 1e-9 * (std::fabs(box[1] - box[0]) + std::fabs(box[3] - box[2]));
        for (int32_t dir = 0; dir < 2; ++dir) {
            if (count[dir] < 2) continue;  // no interior line (and no division by a zero count)
            const double c0 = box[2 * dir], c1 = box[2 * dir + 1];
            const double a0 = box[2 * (1 - dir)], a1 = box[2 * (1 - dir) + 1];
            for (int32_t k = 1; k < count[dir]; ++k) {
                const double c = c0 + (c1 - c0) * k / count[dir];
                auto uvOf = [&](double a, double* u, double* v) {
                    *u = dir == 0 ? c : a;
                    *v = dir == 0 ? a : c;
                };
                auto in = [&](double a) {
                    double u, v;
                    uvOf(a, &u, &v);
                    return Inside(f, u, v, tol);
                };
                // The crossing between an inside and an outside parameter, by halving.
                auto edgeOf = [&](double inA, double outA) {
                    for (int32_t r = 0; r < OCC_ISO_REFINE; ++r) {
                        const double m = 0.5 * (inA + outA);
                        (in(m) ? inA : outA) = m;
                    }
                    return inA;
                };
                std::vector<double> run;
                auto add = [&](double a) {
                    double u, v;
                    uvOf(a, &u, &v);
                    const gp_Pnt p = surf.Value(u, v);
                    run.insert(run.end(), {p.X(), p.Y(), p.Z()});
                };
                auto flush = [&] {
                    if (run.size() >= 6) lines->push_back(run);
                    run.clear();
                };
                bool wasIn = false;
                double prev = a0;
                for (int32_t s = 0; s <= OCC_ISO_SAMPLES; ++s) {
                    const double a = a0 + (a1 - a0) * s / OCC_ISO_SAMPLES;
                    const bool now = in(a);
                    if (now && !wasIn && s > 0) add(edgeOf(a, prev));
                    if (!now && wasIn) {
                        add(edgeOf(prev, a));
                        flush();
                    }
                    if (now) add(a);
                    wasIn = now;
                    prev = a;
                }
                flush();
            }
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_EdgeSample(int32_t edge, int32_t n, std::vector<double>* xyz, std::vector<double>* params)
{
    if (Occ_Class(edge) != OCC_CLASS_EDGE || n < 2) return false;
    try {
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        double t0 = 0, t1 = 0;
        if (BRep_Tool::Degenerated(e) || BRep_Tool::Curve(e, t0, t1).IsNull()) return false;
        const BRepAdaptor_Curve c(e);
        if (e.Orientation() == TopAbs_REVERSED) std::swap(t0, t1);
        xyz->clear();
        if (params != nullptr) params->clear();
        for (int32_t k = 0; k < n; ++k) {
            const double t = k == n - 1 ? t1 : t0 + (t1 - t0) * k / (n - 1);
            const gp_Pnt p = c.Value(t);
            xyz->insert(xyz->end(), {p.X(), p.Y(), p.Z()});
            if (params != nullptr) params->push_back(t);
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_EdgeMinRadius(int32_t edge, double* radius)
{
    if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
    try {
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        double t0 = 0, t1 = 0;
        if (BRep_Tool::Degenerated(e) || BRep_Tool::Curve(e, t0, t1).IsNull()) return false;
        const BRepAdaptor_Curve c(e);
        if (c.GetType() == GeomAbs_Line) return false;
        if (c.GetType() == GeomAbs_Circle) {
            *radius = c.Circle().Radius();
            return true;
        }
        // Greatest curvature over samples of the interval.
        double most = 0;
        constexpr int32_t samples = 200;
        for (int32_t k = 0; k <= samples; ++k) {
            gp_Pnt p;
            gp_Vec d1, d2;
            c.D2(t0 + (t1 - t0) * k / samples, p, d1, d2);
            const double s = d1.Magnitude();
            if (s <= 0) continue;
            most = std::fmax(most, d1.Crossed(d2).Magnitude() / (s * s * s));
        }
        if (!(most > 0)) return false;
        *radius = 1.0 / most;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}
