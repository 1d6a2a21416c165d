// Evaluation and topology queries of the geometry library layer, in the kit's parameters and kernel units.
#include "platform/occ/occ_eval.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Cone.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>

#include "platform/occ/occ_internal.h"

namespace {

bool Finite(double a) { return std::isfinite(a) && std::fabs(a) < 1e100; }
bool Finite3(const double p[3]) { return Finite(p[0]) && Finite(p[1]) && Finite(p[2]); }

// The face of a handle with its surface; false for another kind or a face without one.
bool FaceSurface(int32_t face, TopoDS_Face* f, Handle(Geom_Surface) * s, TopLoc_Location* loc)
{
    if (Occ_Class(face) != OCC_CLASS_FACE) return false;
    *f = TopoDS::Face(Occ_Shape(face));
    *s = BRep_Tool::Surface(*f, *loc);
    return !s->IsNull();
}

// The face parameters of a vertex at the face's pole: the end of one of the face's degenerate
// edges (a sphere's or a cone's pole), whose curve on the face runs along the pole's side of the
// parameter box. The kit may have put the vertex off the surface's singular point, within its
// tolerance: for the face it is still the pole. across: the parameter (0 u, 1 v) that is constant
// along that side. False when no degenerate edge of the face ends at the vertex.
bool PoleVertexParams(const TopoDS_Face& f, const TopoDS_Vertex& vertex, double uv[2], int32_t* across)
{
    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge e = TopoDS::Edge(ex.Current());
        if (!BRep_Tool::Degenerated(e)) continue;
        TopoDS_Vertex a, b;
        TopExp::Vertices(e, a, b);
        if (!vertex.IsSame(a) && !vertex.IsSame(b)) continue;
        double t0 = 0, t1 = 0;
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, f, t0, t1);
        if (c.IsNull()) continue;
        const gp_Pnt2d p = c->Value(BRep_Tool::Parameter(vertex, e, f)), p0 = c->Value(t0), p1 = c->Value(t1);
        uv[0] = p.X();
        uv[1] = p.Y();
        *across = std::fabs(p1.X() - p0.X()) < std::fabs(p1.Y() - p0.Y()) ? 0 : 1;
        return true;
    }
    return false;
}

void Out(const gp_XYZ& p, double out[3])
{
    out[0] = p.X();
    out[1] = p.Y();
    out[2] = p.Z();
}

// A point of the kit moved into the located frame of a face or an edge and back.
gp_Pnt ToLocal(const double xyz[3], const TopLoc_Location& loc)
{
    gp_Pnt p(xyz[0], xyz[1], xyz[2]);
    if (!loc.IsIdentity()) p.Transform(loc.Transformation().Inverted());
    return p;
}

// A plane, cylinder, cone, sphere or torus, whose nearest points the extrema search finds in closed form.
bool Analytic(const Handle(Geom_Surface) & s)
{
    const GeomAbs_SurfaceType type = GeomAdaptor_Surface(s).GetType();
    return type == GeomAbs_Plane || type == GeomAbs_Cylinder || type == GeomAbs_Cone || type == GeomAbs_Sphere ||
           type == GeomAbs_Torus;
}

// The grid of a bounded surface's parameters on which a search's answer is looked for again.
constexpr int OCC_PROJECT_CELLS = 48;

// The grid point of the surface (in its own frame) nearest to p, as its indices and square
// distance, and the parameters of the grid cells round it (u0, u1, v0, v1). False on a surface
// whose bounds are not finite.
bool NearestGridCells(const TopoDS_Face& f, const Handle(Geom_Surface) & s, const gp_Pnt& p, int* bi, int* bj,
                      double* best, double cell[4])
{
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    if (!Finite(u0) || !Finite(u1) || !Finite(v0) || !Finite(v1) || !(u1 > u0) || !(v1 > v0)) return false;
    constexpr int CELLS = OCC_PROJECT_CELLS;
    const double du = (u1 - u0) / CELLS, dv = (v1 - v0) / CELLS;
    *bi = *bj = 0;
    *best = -1;
    const std::vector<gp_Pnt>& grid = *Occ_FaceSurfaceGrid(f, s, CELLS);
    for (int i = 0; i <= CELLS; ++i)
        for (int j = 0; j <= CELLS; ++j) {
            const double d = grid[static_cast<size_t>(i * (CELLS + 1) + j)].SquareDistance(p);
            if (*best < 0 || d < *best) *best = d, *bi = i, *bj = j;
        }
    cell[0] = std::max(u0, u0 + (*bi - 1) * du);
    cell[1] = std::min(u1, u0 + (*bi + 1) * du);
    cell[2] = std::max(v0, v0 + (*bj - 1) * dv);
    cell[3] = std::min(v1, v0 + (*bj + 1) * dv);
    return true;
}

// Whether an answer (parameters, distance) of a search for the point nearest to p lies in the grid
// cells round the grid point nearest to p and no farther than that point: the search of those
// cells settles on it, and no other part of the surface comes nearer.
bool AnswerInNearestCells(const TopoDS_Face& f, const Handle(Geom_Surface) & s, const gp_Pnt& p, const double uv[2],
                          double gap)
{
    int bi = 0, bj = 0;
    double best = 0, cell[4];
    return NearestGridCells(f, s, p, &bi, &bj, &best, cell) && gap * gap <= best && uv[0] >= cell[0] &&
           uv[0] <= cell[1] && uv[1] >= cell[2] && uv[1] <= cell[3];
}

// The foot on a surface (in its own frame) of a point, found next to the point's nearest grid
// point of the surface: Newton's steps on the square distance from that grid point, held within
// the grid cells round it (across the bounds of a periodic surface). Answers 1 when they settle on
// a minimum inside those cells (clear of their sides) no farther than that grid point: where the
// surface's search would settle too (see AnswerInNearestCells), found without the search's pass
// over its whole grid. Answers 2 when the least distance within the cells lies on a side that is a
// bound of the surface (*side: 0 to 3 for u0, u1, v0, v1), nowhere else; 0 when neither holds.
int FootInNearestCells(const TopoDS_Face& f, const Handle(Geom_Surface) & s, const gp_Pnt& p, double uv[2], int* side)
{
    int bi = 0, bj = 0;
    double best = 0, cell[4];
    if (!NearestGridCells(f, s, p, &bi, &bj, &best, cell)) return 0;
    double b[4];
    s->Bounds(b[0], b[1], b[2], b[3]);
    const double du = (b[1] - b[0]) / OCC_PROJECT_CELLS, dv = (b[3] - b[2]) / OCC_PROJECT_CELLS;
    const bool periodic[2] = {s->IsUPeriodic(), s->IsVPeriodic()};
    if (periodic[0]) cell[0] = b[0] + (bi - 1) * du, cell[1] = b[0] + (bi + 1) * du;
    if (periodic[1]) cell[2] = b[2] + (bj - 1) * dv, cell[3] = b[2] + (bj + 1) * dv;
    double u = b[0] + bi * du, v = b[2] + bj * dv;
    const double su = cell[1] - cell[0], sv = cell[3] - cell[2];
    if (!(su > 0) || !(sv > 0)) return 0;
    // Newton's steps held within the cells: on a side the square distance still falls off, the
    // step runs along that side only.
    bool settled = false;
    bool off[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        gp_Pnt at;
        gp_Vec tu, tv, tuu, tvv, tuv;
        s->D2(u, v, at, tu, tv, tuu, tvv, tuv);
        const gp_Vec r(p, at);
        const double gu = r.Dot(tu), gv = r.Dot(tv);
        const double a = tu.Dot(tu) + r.Dot(tuu), c = tv.Dot(tv) + r.Dot(tvv), e = tu.Dot(tv) + r.Dot(tuv);
        const double det = a * c - e * e;
        // Held where the distance falls off the side, or no more than a ten-billionth of a
        // length unit along it into the cells (a point on the side itself).
        const double eu = 1e-10 * tu.Magnitude(), ev = 1e-10 * tv.Magnitude();
        off[0] = (u == cell[0] && gu > -eu) || (u == cell[1] && gu < eu);
        off[1] = (v == cell[2] && gv > -ev) || (v == cell[3] && gv < ev);
        if (settled) break;
        if (!(a > 0) || !(c > 0)) return 0;  // not in a minimum's reach
        double nu = u, nv = v;
        if (off[0] && off[1]) {
            // held in a corner: left to the search
        } else if (off[0]) {
            nv = v - gv / c;
        } else if (off[1]) {
            nu = u - gu / a;
        } else if (det > 0) {
            nu = u - (c * gu - e * gv) / det;
            nv = v - (a * gv - e * gu) / det;
        } else {
            return 0;
        }
        nu = std::clamp(nu, cell[0], cell[1]);
        nv = std::clamp(nv, cell[2], cell[3]);
        settled = std::fabs(nu - u) <= 1e-13 * su && std::fabs(nv - v) <= 1e-13 * sv;
        u = nu;
        v = nv;
    }
    if (!settled) return 0;
    if (!(s->Value(u, v).SquareDistance(p) <= best)) return 0;
    const double clear = 1e-9;
    const bool inU = u > cell[0] + clear * su && u < cell[1] - clear * su;
    const bool inV = v > cell[2] + clear * sv && v < cell[3] - clear * sv;
    int answer = 0;
    if (inU && inV) {
        answer = 1;
    } else if (off[0] != off[1] && (off[0] ? inV : inU)) {
        // Held on one side: the least distance there only where that side is a bound of the surface.
        const int k = off[0] ? (u == cell[0] ? 0 : 1) : (v == cell[2] ? 2 : 3);
        const double at = off[0] ? u : v;
        if (periodic[k / 2] || at != b[k]) return 0;
        // Nor where the surface closes across that bound (a seam of a surface that is not
        // periodic): the point has parameters at both bounds, and which one the face's loop
        // takes there is the search's to tell.
        gp_Pnt here, there;
        s->D0(u, v, here);
        s->D0(off[0] ? b[k ^ 1] : u, off[0] ? v : b[k ^ 1], there);
        if (here.Distance(there) <= 1e-7 * (1.0 + here.XYZ().Modulus())) return 0;
        // Not a side that closes to a pole: its point's parameters along it are the face's own.
        gp_Pnt q;
        gp_Vec tu, tv;
        s->D1(u, v, q, tu, tv);
        const double along = off[0] ? tv.Magnitude() : tu.Magnitude();
        if (!(along > 1e-6 * std::fmax(tu.Magnitude(), tv.Magnitude()))) return 0;
        // A point on the side itself (a node of the face's boundary) is the search's: it takes
        // the parameters of its foot on the edge, which a surface's mesh of that face is built on.
        if (!(q.Distance(p) > 1e-7 * (1.0 + p.XYZ().Modulus()))) return 0;
        answer = 2;
        *side = k;
    } else {
        return 0;
    }
    // A periodic surface's parameters back within its bounds.
    if (periodic[0]) u = b[0] + std::fmod(std::fmod(u - b[0], s->UPeriod()) + s->UPeriod(), s->UPeriod());
    if (periodic[1]) v = b[2] + std::fmod(std::fmod(v - b[2], s->VPeriod()) + s->VPeriod(), s->VPeriod());
    uv[0] = u;
    uv[1] = v;
    return answer;
}

// Parameters of the point of a located surface nearest to xyz. The extrema search starts from a
// grid of the surface's parameters and can settle far from the point on a B-spline whose rows
// close to a pole (a sphere stretched along its axes): on a bounded surface that is not analytic,
// a point it leaves off the surface is looked for again, first on a finer grid of the whole
// surface, then by the same search within the grid cells round the nearest grid point; the nearer
// of the two answers is kept (the first when it lies in those cells and no farther than that
// grid point). f is the face of the surface, whose searches are kept for the next point.
bool ProjectOnSurface(const TopoDS_Face& f, const Handle(Geom_Surface) & s, const TopLoc_Location& loc,
                      const double xyz[3], double uv[2])
{
    const gp_Pnt p = ToLocal(xyz, loc);
    GeomAPI_ProjectPointOnSurf fresh;
    GeomAPI_ProjectPointOnSurf* kept = Occ_FaceSurfaceProjection(f, s);
    GeomAPI_ProjectPointOnSurf& proj = kept != nullptr ? *kept : fresh;
    if (kept != nullptr) kept->Perform(p);
    else fresh.Init(p, s);
    const bool found = proj.IsDone() && proj.NbPoints() > 0;
    const double gap = found ? proj.LowerDistance() : 0.0;
    if (found) proj.LowerDistanceParameters(uv[0], uv[1]);
    if (Analytic(s) || (found && gap <= 1e-7 * (1.0 + p.XYZ().Modulus()))) return found;
    int bi = 0, bj = 0;
    double best = 0, cell[4];
    if (!NearestGridCells(f, s, p, &bi, &bj, &best, cell)) return found;
    if (found && gap * gap <= best && uv[0] >= cell[0] && uv[0] <= cell[1] && uv[1] >= cell[2] && uv[1] <= cell[3])
        return true;
    GeomAPI_ProjectPointOnSurf near;
    near.Init(p, s, cell[0], cell[1], cell[2], cell[3], Precision::Confusion());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    const double du = (u1 - u0) / OCC_PROJECT_CELLS, dv = (v1 - v0) / OCC_PROJECT_CELLS;
    double nu = u0 + bi * du, nv = v0 + bj * dv;
    double nearGap = std::sqrt(best);
    if (near.IsDone() && near.NbPoints() > 0 && near.LowerDistance() < nearGap) {
        nearGap = near.LowerDistance();
        near.LowerDistanceParameters(nu, nv);
    }
    if (found && !(nearGap < gap)) return true;
    uv[0] = nu;
    uv[1] = nv;
    return true;
}

// Parameters of the nearest point of an analytic surface where the face's outlines hold it clear
// inside (the kit's classifier, on a small face, can read a point well inside a plane's round
// outline as outside it); the parameter of a periodic direction moved by its period into the
// face's box. False otherwise (a point whose foot lies near or beyond the face's boundary, which
// the distance search settles, or no nearer than the distance nearer).
bool AnalyticFootInFace(const TopoDS_Face& f, const Handle(Geom_Surface) & s, const TopLoc_Location& loc,
                        const double xyz[3], double nearer, double uv[2])
{
    double q[2];
    if (!ProjectOnSurface(f, s, loc, xyz, q) || !Finite(q[0]) || !Finite(q[1])) return false;
    if (!(s->Value(q[0], q[1]).Distance(ToLocal(xyz, loc)) < nearer)) return false;
    double box[4];
    BRepTools::UVBounds(f, box[0], box[1], box[2], box[3]);
    for (double x : box)
        if (!Finite(x)) return false;
    const double shorter = std::fmin(box[1] - box[0], box[3] - box[2]);
    if (!(shorter > 0)) return false;
    const bool periodic[2] = {s->IsUPeriodic(), s->IsVPeriodic()};
    for (int d = 0; d < 2; ++d) {
        if (!periodic[d]) continue;
        const double period = d == 0 ? s->UPeriod() : s->VPeriod(), lo = box[2 * d];
        if (!(period > 0) || (q[d] >= lo && q[d] <= box[2 * d + 1])) continue;
        q[d] = lo + std::fmod(std::fmod(q[d] - lo, period) + period, period);
    }
    if (!Occ_FaceHoldsClear(f, gp_Pnt2d(q[0], q[1]), -1)) return false;
    uv[0] = q[0];
    uv[1] = q[1];
    return true;
}

template <class R, class F> R Guard(R failure, F work)
{
    try {
        return work();
    } catch (const Standard_Failure&) {
        return failure;
    }
}

int32_t OwnedHandle(const TopoDS_Shape& s, int32_t cls, int32_t body)
{
    const int32_t h = Occ_HandleOf(s, cls);
    Occ_BindOwner(h, body);
    return h;
}

// The face shape that holds a wire within the wire's body (null when none).
TopoDS_Face FaceOfWire(int32_t loop, int32_t* faceHandle)
{
    *faceHandle = 0;
    if (Occ_Class(loop) != OCC_CLASS_LOOP) return TopoDS_Face();
    const int32_t body = Occ_OwningBody(loop);
    if (body == 0) return TopoDS_Face();
    const TopoDS_Shape w = Occ_Shape(loop);
    for (TopExp_Explorer f(Occ_Shape(body), TopAbs_FACE); f.More(); f.Next())
        for (TopExp_Explorer x(f.Current(), TopAbs_WIRE); x.More(); x.Next())
            if (x.Current().IsSame(w)) {
                *faceHandle = OwnedHandle(f.Current(), OCC_CLASS_FACE, body);
                return TopoDS::Face(f.Current());
            }
    return TopoDS_Face();
}

double BoxDiagonal2(const TopoDS_Shape& s)
{
    Bnd_Box b;
    BRepBndLib::Add(s, b);
    if (b.IsVoid()) return -1.0;
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0);
}

}  // namespace

namespace {
// The last face evaluated: its shape (which fixes its geometry), an adaptor that keeps the
// surface's span cache between calls, and its placement. A mesher asks one face many times.
// The handle it was last asked by and the tables' count then: while both hold, the handle still
// names this shape, and the facts, once taken, still stand.
struct FaceCache {
    TopoDS_Shape shape;
    GeomAdaptor_Surface surface;
    gp_Trsf placement;
    bool located = false;
    int32_t kind = 0;
    int32_t handle = 0;
    uint64_t generation = 0;
    bool factsKnown = false;
    double rp = 1.0, scale = 1.0;
};
FaceCache s_faceCache;

int32_t KindOf(GeomAbs_SurfaceType t)
{
    switch (t) {
    case GeomAbs_Plane: return 1;
    case GeomAbs_Cylinder: return 2;
    case GeomAbs_Cone: return 3;
    case GeomAbs_Sphere: return 4;
    case GeomAbs_Torus: return 5;
    case GeomAbs_SurfaceOfRevolution: return 6;
    case GeomAbs_BSplineSurface: return 7;
    default: return 0;
    }
}

// The cache filled for a handle (one look-up when its shape is the last face's); null for another kind.
const FaceCache* LookUpFace(int32_t face, uint64_t generation)
{
    const TopoDS_Shape* found = Occ_TablesView().shapes.Seek(face);  // no copy
    if (found == nullptr || found->IsNull()) return nullptr;
    const TopoDS_Shape& s = *found;
    if (s_faceCache.shape.IsEqual(s)) {  // only a face is ever cached
        s_faceCache.handle = face;
        s_faceCache.generation = generation;
        s_faceCache.factsKnown = false;
        return &s_faceCache;
    }
    if (s.ShapeType() != TopAbs_FACE) return nullptr;
    s_faceCache.handle = 0;  // no half-filled entry is ever taken for this face
    TopLoc_Location loc;
    const Handle(Geom_Surface) g = BRep_Tool::Surface(TopoDS::Face(s), loc);
    if (g.IsNull()) return nullptr;
    s_faceCache.shape = s;
    s_faceCache.surface.Load(g);
    s_faceCache.located = !loc.IsIdentity();
    s_faceCache.placement = loc.Transformation();
    s_faceCache.kind = KindOf(s_faceCache.surface.GetType());
    s_faceCache.handle = face;
    s_faceCache.generation = generation;
    s_faceCache.factsKnown = false;
    return &s_faceCache;
}

// The cached face of a handle; null for another kind. This runs for every point: the same face
// again with nothing changed needs no look-up.
inline const FaceCache* CachedFace(int32_t face)
{
    const uint64_t generation = Occ_TablesGeneration();
    if (face != 0 && face == s_faceCache.handle && generation == s_faceCache.generation) return &s_faceCache;
    return LookUpFace(face, generation);
}
}  // namespace

int32_t Occ_FaceSurfaceKind(int32_t face)
{
    const FaceCache* c = Guard(static_cast<const FaceCache*>(nullptr), [&] { return CachedFace(face); });
    return c != nullptr ? c->kind : 0;
}

namespace {

// The facts of a cached face: taken from the tables once while they stand, as this runs for
// every point a mesher evaluates. c is the entry CachedFace(face) gave.
void FactsOf(const FaceCache* c, int32_t face, int32_t* kind, double* rp, double* scale)
{
    *kind = c->kind;
    if (c->factsKnown) {
        *rp = c->rp;
        *scale = c->scale;
        return;
    }
    const OccTables& t = Occ_TablesView();
    const OccAttrValue* r = t.attrs[OCC_ATTR_RP].Seek(c->shape);
    *rp = r != nullptr && Finite(r->r) && r->r > 0.0 ? r->r : 1.0;
    *scale = 1.0;
    // No body marked with a scale: no owner to look up.
    const int32_t body = t.attrs[OCC_ATTR_SC].IsEmpty() ? 0 : Occ_OwnerOf(face);
    // Owners are only ever bodies; a dead one has no shape.
    if (const TopoDS_Shape* b = body != 0 ? t.shapes.Seek(body) : nullptr) {
        const OccAttrValue* sc = t.attrs[OCC_ATTR_SC].Seek(*b);
        if (sc != nullptr && Finite(sc->r) && sc->r > 0.0) *scale = sc->r;
    }
    if (c == &s_faceCache && s_faceCache.handle == face) {
        s_faceCache.rp = *rp;
        s_faceCache.scale = *scale;
        s_faceCache.factsKnown = true;
    }
}

// The point (and derivatives where asked) of a cached face at kit parameters.
void EvalAt(const FaceCache* c, double u, double v, double xyz[3], double du[3], double dv[3])
{
    gp_Pnt p;
    gp_Vec d1u, d1v;
    if (du != nullptr || dv != nullptr) c->surface.D1(u, v, p, d1u, d1v);
    else c->surface.D0(u, v, p);
    if (c->located) {
        p.Transform(c->placement);
        d1u.Transform(c->placement);
        d1v.Transform(c->placement);
    }
    Out(p.XYZ(), xyz);
    if (du != nullptr) Out(d1u.XYZ(), du);
    if (dv != nullptr) Out(d1v.XYZ(), dv);
}

}  // namespace

bool Occ_FaceFacts(int32_t face, int32_t* kind, double* rp, double* scale)
{
    const FaceCache* c = Guard(static_cast<const FaceCache*>(nullptr), [&] { return CachedFace(face); });
    if (c == nullptr) return false;
    FactsOf(c, face, kind, rp, scale);
    return true;
}

// ---------------------------------------------------------------- faces

bool Occ_FaceEval(int32_t face, double u, double v, double xyz[3], double du[3], double dv[3])
{
    if (!Finite(u) || !Finite(v)) return false;
    return Guard(false, [&] {
        const FaceCache* c = CachedFace(face);
        if (c == nullptr) return false;
        EvalAt(c, u, v, xyz, du, dv);
        return true;
    });
}

bool Occ_FaceFactsEval(int32_t face, OccToKitFn toKit, const void* context, double u, double v, double* scale,
                       double xyz[3])
{
    return Guard(false, [&] {
        const FaceCache* c = CachedFace(face);
        if (c == nullptr) return false;
        int32_t kind = 0;
        double rp = 1.0;
        FactsOf(c, face, &kind, &rp, scale);
        double kit[2];
        toKit(context, kind, rp, u, v, kit);
        if (!Finite(kit[0]) || !Finite(kit[1])) return false;
        // The point alone, as EvalAt gives it, without its choice of derivatives.
        gp_Pnt p;
        c->surface.D0(kit[0], kit[1], p);
        if (c->located) p.Transform(c->placement);
        Out(p.XYZ(), xyz);
        return true;
    });
}

bool Occ_FaceNormal(int32_t face, double u, double v, double n[3])
{
    if (!Finite(u) || !Finite(v)) return false;
    return Guard(false, [&] {
        const FaceCache* c = CachedFace(face);
        if (c == nullptr) return false;
        gp_Pnt p;
        gp_Vec du, dv;
        c->surface.D1(u, v, p, du, dv);
        gp_Vec nv = du.Crossed(dv);
        if (nv.Magnitude() < 1e-300) {
            // A pole: the normal of a point just inside the parameter box.
            double box[4];
            if (!Occ_FaceUVBox(face, box)) return false;
            const double eu = 1e-7 * (box[1] - box[0]), ev = 1e-7 * (box[3] - box[2]);
            c->surface.D1(std::clamp(u, box[0] + eu, box[1] - eu), std::clamp(v, box[2] + ev, box[3] - ev), p, du, dv);
            nv = du.Crossed(dv);
            if (nv.Magnitude() < 1e-300) return false;
        }
        nv.Normalize();
        if (c->located) nv.Transform(c->placement);
        if (c->shape.Orientation() == TopAbs_REVERSED) nv.Reverse();
        Out(nv.XYZ(), n);
        return true;
    });
}

namespace {
// The parameter boxes of the faces last asked for, while the tables stand: a point's projection
// asks for its face's box each time, a point on an edge is moved onto its two faces in turn, and
// the walk over a face of many holes' edges costs more than the rest.
struct UVBoxCache {
    int32_t handle = 0;
    uint64_t generation = 0;
    bool found = false;
    double box[4] = {0, 0, 0, 0};
};
constexpr int OCC_UV_BOX_SLOTS = 4;
UVBoxCache s_uvBoxCache[OCC_UV_BOX_SLOTS];
int s_uvBoxNext = 0;
}  // namespace

bool Occ_FaceUVBox(int32_t face, double box[4])
{
    const uint64_t generation = Occ_TablesGeneration();
    for (const UVBoxCache& c : s_uvBoxCache) {
        if (face == 0 || face != c.handle || generation != c.generation) continue;
        if (c.found) std::copy(c.box, c.box + 4, box);
        return c.found;
    }
    const bool found = Guard(false, [&] {
        if (Occ_Class(face) != OCC_CLASS_FACE) return false;
        double b[4];
        BRepTools::UVBounds(TopoDS::Face(Occ_Shape(face)), b[0], b[1], b[2], b[3]);
        for (double x : b)
            if (!Finite(x)) return false;
        std::copy(b, b + 4, box);
        return true;
    });
    UVBoxCache& c = s_uvBoxCache[s_uvBoxNext];
    s_uvBoxNext = (s_uvBoxNext + 1) % OCC_UV_BOX_SLOTS;
    c.handle = face;
    c.generation = generation;
    c.found = found;
    if (found) std::copy(box, box + 4, c.box);
    return found;
}

bool Occ_SurfaceProject(int32_t face, const double xyz[3], double uv[2])
{
    if (!Finite3(xyz)) return false;
    return Guard(false, [&] {
        TopoDS_Face f;
        Handle(Geom_Surface) s;
        TopLoc_Location loc;
        return FaceSurface(face, &f, &s, &loc) && ProjectOnSurface(f, s, loc, xyz, uv);
    });
}

bool Occ_FaceProject(int32_t face, const double xyz[3], double uv[2])
{
    if (!Finite3(xyz)) return false;
    return Guard(false, [&] {
        TopoDS_Face f;
        Handle(Geom_Surface) s;
        TopLoc_Location loc;
        if (!FaceSurface(face, &f, &s, &loc)) return false;
        // On a surface that is not analytic the search's pass over its whole grid costs most: a
        // foot found next to the point's nearest grid point that the face holds clear of its
        // boundary is the face's nearest point, and so is one on a bound of the surface that is a
        // side of the face, clear of its other sides and holes.
        double clear[2] = {0, 0};
        int side = -1;
        const int found = Analytic(s) ? 0 : FootInNearestCells(f, s, ToLocal(xyz, loc), clear, &side);
        if (found != 0 && Occ_FaceHoldsClear(f, gp_Pnt2d(clear[0], clear[1]), found == 2 ? side : -1)) {
            uv[0] = clear[0];
            uv[1] = clear[1];
            return true;
        }
        OccFaceNearest near;
        if (!Occ_FaceNearest(f, gp_Pnt(xyz[0], xyz[1], xyz[2]), &near))
            return Analytic(s) && AnalyticFootInFace(f, s, loc, xyz, HUGE_VAL, uv);
        // On an analytic surface the surface's own nearest point is exact at any size. The
        // distance search keeps the kit's absolute confusion, with which its classifier, on a small
        // face, reads a point well inside for one outside and answers with a side or a vertex: an
        // answer on the boundary that lies farther than the surface's nearest point is the kit's
        // misreading where the face's outlines hold that point clear inside.
        if (Analytic(s) && near.type != BRepExtrema_IsInFace &&
            near.distance > 1e-12 * (1.0 + std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2])) &&
            AnalyticFootInFace(f, s, loc, xyz, near.distance, uv))
            return true;
        // On a surface that is not analytic (a B-spline closing to a pole) the distance's search
        // can miss the face's nearest point and answer with a far edge or vertex: a nearer point
        // of the surface that the face holds is the face's.
        // An answer in the face that lies in the surface's grid cells round the grid point
        // nearest to the point, and no farther than it, is where that search would settle.
        const double inFace[2] = {near.u, near.v};
        if (!Analytic(s) &&
            near.distance > 1e-7 * (1.0 + std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2])) &&
            !(near.type == BRepExtrema_IsInFace && AnswerInNearestCells(f, s, ToLocal(xyz, loc), inFace, near.distance))) {
            double q[2];
            if (ProjectOnSurface(f, s, loc, xyz, q) &&
                s->Value(q[0], q[1]).Distance(ToLocal(xyz, loc)) < near.distance * (1.0 - 1e-9)) {
                // A boundary point's parameters lie on the loop's curve only to the curve's
                // own accuracy: a millionth of the face's parameter box.
                double box[4];
                BRepTools::UVBounds(f, box[0], box[1], box[2], box[3]);
                const double span = std::hypot(box[1] - box[0], box[3] - box[2]);
                const TopAbs_State inside = Occ_FaceClassify(f, gp_Pnt2d(q[0], q[1]), 1e-6 * (Finite(span) ? span : 1.0));
                if (inside == TopAbs_IN || inside == TopAbs_ON) {
                    uv[0] = q[0];
                    uv[1] = q[1];
                    return true;
                }
            }
        }
        if (near.type == BRepExtrema_IsInFace) {
            uv[0] = near.u;
            uv[1] = near.v;
            return true;
        }
        // On an edge or a vertex of the face: the parameters of that foot on the surface, where
        // they give the foot back within the part's tolerance. The surface's nearest point can lie
        // off the face (a vertex the kit left, within its tolerance, just beyond the face's side
        // of the surface, whose bounds then keep only the far side's extremum) or be the surface's
        // singular point, which has no parameters of its own: the face's own curve of the edge
        // gives them then. A vertex that ends one of the face's degenerate edges lies at the
        // face's pole.
        const gp_Pnt foot = near.foot;
        const double p[3] = {foot.X(), foot.Y(), foot.Z()};
        const TopoDS_Shape part = near.part;
        const BRepExtrema_SupportType type = near.type;
        const double tolerance = std::fmax(1e-7 * (1.0 + foot.XYZ().Modulus()),
                                           2 * (type == BRepExtrema_IsVertex ? BRep_Tool::Tolerance(TopoDS::Vertex(part))
                                                                             : BRep_Tool::Tolerance(TopoDS::Edge(part))));
        const bool projected =
            ProjectOnSurface(f, s, loc, p, uv) && s->Value(uv[0], uv[1]).Distance(ToLocal(p, loc)) <= tolerance;
        double pole[2];
        int32_t across = 0;
        if (type == BRepExtrema_IsVertex && PoleVertexParams(f, TopoDS::Vertex(part), pole, &across)) {
            if (!projected) uv[1 - across] = pole[1 - across];
            uv[across] = pole[across];
            return true;
        }
        if (projected) return true;
        if (type == BRepExtrema_IsVertex) {
            const gp_Pnt2d q = BRep_Tool::Parameters(TopoDS::Vertex(part), f);
            uv[0] = q.X();
            uv[1] = q.Y();
            return true;
        }
        const double t = near.t;
        double t0 = 0, t1 = 0;
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(TopoDS::Edge(part), f, t0, t1);
        if (c.IsNull()) return false;
        const gp_Pnt2d q = c->Value(t);
        uv[0] = q.X();
        uv[1] = q.Y();
        return true;
    });
}

bool Occ_FaceClosed(int32_t face, bool closed[2], double range[4])
{
    closed[0] = closed[1] = false;
    return Guard(false, [&] {
        if (Occ_Class(face) != OCC_CLASS_FACE) return false;
        double box[4];
        if (!Occ_FaceUVBox(face, box)) return false;
        BRepAdaptor_Surface ad(TopoDS::Face(Occ_Shape(face)), Standard_False);
        const double periods[2] = {ad.IsUPeriodic() ? ad.UPeriod()
                                   : ad.IsUClosed() ? ad.LastUParameter() - ad.FirstUParameter()
                                                    : 0.0,
                                   ad.IsVPeriodic() ? ad.VPeriod()
                                   : ad.IsVClosed() ? ad.LastVParameter() - ad.FirstVParameter()
                                                    : 0.0};
        for (int k = 0; k < 2; ++k) {
            const double lo = box[2 * k], span = box[2 * k + 1] - lo, p = periods[k];
            closed[k] = p > 0.0 && span >= p * (1.0 - 1e-9);
            range[2 * k] = lo;
            range[2 * k + 1] = closed[k] ? lo + p : box[2 * k + 1];
        }
        return true;
    });
}

bool Occ_FacePole(int32_t face, double* value, int32_t* dir)
{
    return Guard(false, [&] {
        double box[4];
        if (!Occ_FaceUVBox(face, box)) return false;
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        BRepAdaptor_Surface ad(f, Standard_False);
        switch (ad.GetType()) {
        case GeomAbs_Cone: {
            const gp_Cone c = ad.Cone();
            const double apex = -c.RefRadius() / std::sin(c.SemiAngle());
            const double tol = 1e-8 * (1.0 + std::fabs(apex));
            if (apex < box[2] - tol || apex > box[3] + tol) return false;
            if (std::fabs(apex - box[2]) > tol && std::fabs(apex - box[3]) > tol) return false;
            *value = apex;
            *dir = 1;
            return true;
        }
        case GeomAbs_Sphere: {
            bool found = false;
            if (std::fabs(box[2] + M_PI / 2) < 1e-8) *value = -M_PI / 2, found = true;
            if (std::fabs(box[3] - M_PI / 2) < 1e-8) *value = M_PI / 2, found = true;
            *dir = 1;
            return found;
        }
        case GeomAbs_SurfaceOfRevolution: {
            const gp_Ax1 axis = ad.AxeOfRevolution();
            const gp_Lin line(axis);
            TopTools_IndexedMapOfShape vertices;
            TopExp::MapShapes(f, TopAbs_VERTEX, vertices);
            for (int32_t i = 1; i <= vertices.Extent(); ++i) {
                const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
                if (line.Distance(p) > 1e-7 * (1.0 + p.Distance(axis.Location()))) continue;
                const double xyz[3] = {p.X(), p.Y(), p.Z()};
                double uv[2];
                if (!Occ_SurfaceProject(face, xyz, uv)) return false;
                *value = uv[1];
                *dir = 1;
                return true;
            }
            return false;
        }
        case GeomAbs_Plane:
        case GeomAbs_Cylinder:
        case GeomAbs_Torus: return false;
        default: {
            // Another surface (a B-spline stretched from a sphere): a side of the parameter box
            // that is one point. The second parameter's sides are looked at last, as a sphere's.
            const double size = std::hypot(ad.Value(box[0], box[2]).Distance(ad.Value(box[1], box[3])),
                                           ad.Value(box[0], box[3]).Distance(ad.Value(box[1], box[2])));
            bool found = false;
            for (int32_t k = 0; k < 4; ++k) {
                const bool alongU = k >= 2;  // the side's points run along u: v is fixed
                const double fixed = box[k], lo = alongU ? box[0] : box[2], hi = alongU ? box[1] : box[3];
                const gp_Pnt first = alongU ? ad.Value(lo, fixed) : ad.Value(fixed, lo);
                bool point = size > 0;
                for (int32_t i = 1; i <= 8 && point; ++i) {
                    const double t = lo + (hi - lo) * i / 8;
                    point = first.Distance(alongU ? ad.Value(t, fixed) : ad.Value(fixed, t)) <= 1e-9 * size;
                }
                if (!point) continue;
                *value = fixed;
                *dir = alongU ? 1 : 0;
                found = true;
            }
            return found;
        }
        }
    });
}

bool Occ_FaceContains(int32_t face, double u, double v)
{
    if (!Finite(u) || !Finite(v)) return false;
    return Guard(false, [&] {
        if (Occ_Class(face) != OCC_CLASS_FACE) return false;
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        BRepClass_FaceClassifier c(f, gp_Pnt2d(u, v), 1e-9);
        return c.State() == TopAbs_IN || c.State() == TopAbs_ON;
    });
}

bool Occ_FacePlanar(int32_t face, double normal[3])
{
    return Guard(false, [&] {
        TopoDS_Face f;
        Handle(Geom_Surface) s;
        TopLoc_Location loc;
        if (!FaceSurface(face, &f, &s, &loc)) return false;
        if (!GeomLib_IsPlanarSurface(s, 1e-9).IsPlanar()) return false;
        double box[4];
        if (!Occ_FaceUVBox(face, box)) return false;
        return Occ_FaceNormal(face, 0.5 * (box[0] + box[1]), 0.5 * (box[2] + box[3]), normal);
    });
}

// ---------------------------------------------------------------- edges

bool Occ_EdgeInterval(int32_t edge, double* t0, double* t1, bool* reversed)
{
    return Guard(false, [&] {
        if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        TopLoc_Location loc;
        double f = 0, l = 0;
        if (BRep_Tool::Curve(e, loc, f, l).IsNull()) return false;
        *t0 = f;
        *t1 = l;
        *reversed = e.Orientation() == TopAbs_REVERSED;
        return true;
    });
}

bool Occ_EdgeCurveEval(int32_t edge, double t, double xyz[3], double tangent[3])
{
    if (!Finite(t)) return false;
    return Guard(false, [&] {
        if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
        TopLoc_Location loc;
        double f = 0, l = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(Occ_Shape(edge)), loc, f, l);
        if (c.IsNull()) return false;
        gp_Pnt p;
        gp_Vec d;
        c->D1(t, p, d);
        if (!loc.IsIdentity()) {
            p.Transform(loc.Transformation());
            d.Transform(loc.Transformation());
        }
        if (tangent != nullptr) {
            if (d.Magnitude() < 1e-300) return false;
            Out(d.Normalized().XYZ(), tangent);
        }
        if (xyz != nullptr) Out(p.XYZ(), xyz);
        return true;
    });
}

bool Occ_EdgeNearest(int32_t edge, const double xyz[3], double* t, double* period)
{
    if (!Finite3(xyz)) return false;
    return Guard(false, [&] {
        if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
        TopLoc_Location loc;
        double f = 0, l = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(Occ_Shape(edge)), loc, f, l);
        if (c.IsNull()) return false;
        GeomAPI_ProjectPointOnCurve proj(ToLocal(xyz, loc), c);
        if (proj.NbPoints() == 0) return false;
        *t = proj.LowerDistanceParameter();
        *period = c->IsPeriodic() ? c->Period() : 0.0;
        return true;
    });
}

bool Occ_EdgeFoot(int32_t edge, const double xyz[3], double out[3], double* distance)
{
    if (!Finite3(xyz)) return false;
    return Guard(false, [&] {
        if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
        TopLoc_Location loc;
        double f = 0, l = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(Occ_Shape(edge)), loc, f, l);
        if (c.IsNull() || !(f <= l)) return false;
        const gp_Pnt p = ToLocal(xyz, loc);
        gp_Pnt best = c->Value(f);
        double gap = best.Distance(p);
        const gp_Pnt end = c->Value(l);
        if (end.Distance(p) < gap) best = end, gap = end.Distance(p);
        GeomAPI_ProjectPointOnCurve proj(p, c, f, l);
        for (int i = 1; i <= proj.NbPoints(); ++i)
            if (proj.Distance(i) < gap) best = proj.Point(i), gap = proj.Distance(i);
        if (!loc.IsIdentity()) best.Transform(loc.Transformation());
        Out(best.XYZ(), out);
        *distance = gap;
        return true;
    });
}

double Occ_EdgeLength(int32_t edge)
{
    return Guard(0.0, [&] {
        if (Occ_Class(edge) != OCC_CLASS_EDGE) return 0.0;
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        if (BRep_Tool::Degenerated(e)) return 0.0;
        TopLoc_Location loc;
        double f = 0, l = 0;
        if (BRep_Tool::Curve(e, loc, f, l).IsNull()) return 0.0;
        return GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(e));
    });
}

// ---------------------------------------------------------------- loops

int32_t Occ_FaceLoops(int32_t face, std::vector<int32_t>* loops)
{
    loops->clear();
    if (Occ_Class(face) != OCC_CLASS_FACE) return OCC_BAD_HANDLE;
    return Guard(static_cast<int32_t>(OCC_FAILED), [&] {
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        const int32_t body = Occ_OwningBody(face);
        std::vector<TopoDS_Shape> wires;
        for (TopExp_Explorer x(f, TopAbs_WIRE); x.More(); x.Next()) wires.push_back(x.Current());
        size_t outer = 0;
        if (wires.size() > 1) {
            const TopoDS_Wire w = BRepTools::OuterWire(f);
            bool found = false;
            for (size_t i = 0; i < wires.size() && !w.IsNull(); ++i)
                if (wires[i].IsSame(w)) outer = i, found = true;
            if (!found) {
                // The loop with the largest box; ties keep the earlier loop.
                double best = 0.0;
                for (size_t i = 0; i < wires.size(); ++i) {
                    const double d = BoxDiagonal2(wires[i]);
                    if (d > best) best = d, outer = i;
                }
            }
        }
        if (!wires.empty()) loops->push_back(OwnedHandle(wires[outer], OCC_CLASS_LOOP, body));
        for (size_t i = 0; i < wires.size(); ++i)
            if (i != outer) loops->push_back(OwnedHandle(wires[i], OCC_CLASS_LOOP, body));
        return static_cast<int32_t>(OCC_OK);
    });
}

int32_t Occ_LoopFace(int32_t loop)
{
    int32_t face = 0;
    Guard(false, [&] { return !FaceOfWire(loop, &face).IsNull(); });
    return face;
}

bool Occ_LoopIsInner(int32_t loop)
{
    const int32_t face = Occ_LoopFace(loop);
    if (face == 0) return false;
    std::vector<int32_t> loops;
    if (Occ_FaceLoops(face, &loops) != OCC_OK) return false;
    return loops.size() > 1 && loops[0] != loop;
}

int32_t Occ_LoopEdges(int32_t loop, std::vector<int32_t>* edges, std::vector<bool>* reversed)
{
    edges->clear();
    reversed->clear();
    return Guard(static_cast<int32_t>(OCC_FAILED), [&] {
        int32_t face = 0;
        const TopoDS_Face f = FaceOfWire(loop, &face);
        if (f.IsNull()) return static_cast<int32_t>(OCC_BAD_HANDLE);
        const int32_t body = Occ_OwningBody(loop);
        const TopoDS_Shape target = Occ_Shape(loop);
        for (TopExp_Explorer x(f, TopAbs_WIRE); x.More(); x.Next()) {
            if (!x.Current().IsSame(target)) continue;
            for (BRepTools_WireExplorer w(TopoDS::Wire(x.Current()), f); w.More(); w.Next()) {
                const TopoDS_Edge& e = w.Current();
                const int32_t h = OwnedHandle(e, OCC_CLASS_EDGE, body);
                edges->push_back(h);
                reversed->push_back(e.Orientation() != Occ_Shape(h).Orientation());
            }
            break;
        }
        return static_cast<int32_t>(OCC_OK);
    });
}

namespace {
// Distinct ancestors of one kind of a part within its body, in the body's order.
int32_t Ancestors(int32_t part, int32_t partClass, TopAbs_ShapeEnum partKind, TopAbs_ShapeEnum kind, int32_t cls,
                  std::vector<int32_t>* out)
{
    out->clear();
    if (Occ_Class(part) != partClass) return OCC_BAD_HANDLE;
    const int32_t body = Occ_OwningBody(part);
    if (body == 0) return OCC_BAD_HANDLE;
    return Guard(static_cast<int32_t>(OCC_FAILED), [&] {
        const TopoDS_Shape s = Occ_Shape(part);
        TopTools_IndexedMapOfShape seen;
        for (TopExp_Explorer a(Occ_Shape(body), kind); a.More(); a.Next()) {
            if (seen.Contains(a.Current())) continue;
            for (TopExp_Explorer x(a.Current(), partKind); x.More(); x.Next())
                if (x.Current().IsSame(s)) {
                    seen.Add(a.Current());
                    out->push_back(OwnedHandle(a.Current(), cls, body));
                    break;
                }
        }
        return static_cast<int32_t>(OCC_OK);
    });
}
}  // namespace

int32_t Occ_EdgeFaces(int32_t edge, std::vector<int32_t>* faces)
{
    return Ancestors(edge, OCC_CLASS_EDGE, TopAbs_EDGE, TopAbs_FACE, OCC_CLASS_FACE, faces);
}

int32_t Occ_EdgeLoops(int32_t edge, std::vector<int32_t>* loops)
{
    return Ancestors(edge, OCC_CLASS_EDGE, TopAbs_EDGE, TopAbs_WIRE, OCC_CLASS_LOOP, loops);
}

int32_t Occ_EdgeUseCount(int32_t edge)
{
    if (Occ_Class(edge) != OCC_CLASS_EDGE) return 0;
    const int32_t body = Occ_OwningBody(edge);
    if (body == 0) return 0;
    return Guard(0, [&] {
        const TopoDS_Shape e = Occ_Shape(edge);
        int32_t uses = 0;
        for (TopExp_Explorer f(Occ_Shape(body), TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer x(f.Current(), TopAbs_EDGE); x.More(); x.Next()) uses += x.Current().IsSame(e) ? 1 : 0;
        return uses;
    });
}

int32_t Occ_FaceEdges(int32_t face, std::vector<int32_t>* edges)
{
    edges->clear();
    if (Occ_Class(face) != OCC_CLASS_FACE) return OCC_BAD_HANDLE;
    return Guard(static_cast<int32_t>(OCC_FAILED), [&] {
        const int32_t body = Occ_OwningBody(face);
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(Occ_Shape(face), TopAbs_EDGE, map);
        for (int32_t i = 1; i <= map.Extent(); ++i) edges->push_back(OwnedHandle(map(i), OCC_CLASS_EDGE, body));
        return static_cast<int32_t>(OCC_OK);
    });
}

int32_t Occ_BodyLoops(int32_t body, std::vector<int32_t>* loops)
{
    loops->clear();
    std::vector<int32_t> faces, one;
    if (Occ_Class(body) == OCC_CLASS_FACE) faces.push_back(body);
    else if (Occ_Parts(body, OCC_CLASS_FACE, &faces) != OCC_OK) return OCC_BAD_HANDLE;
    for (int32_t f : faces) {
        if (Occ_FaceLoops(f, &one) != OCC_OK) return OCC_FAILED;
        loops->insert(loops->end(), one.begin(), one.end());
    }
    return OCC_OK;
}

int32_t Occ_PartsOf(int32_t entity, int32_t cls, std::vector<int32_t>* out)
{
    out->clear();
    const int32_t own = Occ_Class(entity);
    if (own == OCC_CLASS_BODY) return Occ_Parts(entity, cls, out);
    if (own == OCC_CLASS_VERTEX && cls == OCC_CLASS_EDGE)
        return Ancestors(entity, OCC_CLASS_VERTEX, TopAbs_VERTEX, TopAbs_EDGE, OCC_CLASS_EDGE, out);
    if (own == OCC_CLASS_EDGE && cls == OCC_CLASS_FACE) return Occ_EdgeFaces(entity, out);
    const bool inside = (own == OCC_CLASS_FACE && (cls == OCC_CLASS_EDGE || cls == OCC_CLASS_VERTEX)) ||
                        (own == OCC_CLASS_EDGE && cls == OCC_CLASS_VERTEX);
    if (!inside) return OCC_BAD_HANDLE;
    return Guard(static_cast<int32_t>(OCC_FAILED), [&] {
        const int32_t body = Occ_OwningBody(entity);
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(Occ_Shape(entity), cls == OCC_CLASS_EDGE ? TopAbs_EDGE : TopAbs_VERTEX, map);
        for (int32_t i = 1; i <= map.Extent(); ++i) out->push_back(OwnedHandle(map(i), cls, body));
        return static_cast<int32_t>(OCC_OK);
    });
}
