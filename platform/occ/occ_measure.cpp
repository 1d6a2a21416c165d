/*
 * Measures shapes held in the session's handle table: length, mass properties, bounding box,
 * nearest point and face-curve crossings. A call first checks the class of its handles, then
 * fetches the shape, runs one of the kit's algorithms on it and writes the result through its out
 * parameters. The kit reports trouble by throwing Standard_Failure, which becomes a plain false
 * here, so callers test the return value before reading a result. Nothing is kept between calls.
 */
#include "platform/occ/occ_measure.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Mat.hxx>

#include <cmath>

#include "platform/occ/occ_internal.h"

namespace {

// False for NaN and infinities too; below 1e100 a coordinate can still be squared without
// overflowing.
bool Bounded(double a) { return std::isfinite(a) && std::fabs(a) < 1e100; }

// Relative accuracy of the adaptive integrations (the finest the program's measures ask for).
constexpr double OCC_MEASURE_EPS = 1e-9;
// A face's area asks finer: the integration's own estimate of its error can be fooled by a face
// through a pole (a sphere's face, closed over its pole, came out 1.5e-5 small at 1e-9).
constexpr double OCC_AREA_EPS = 1e-12;

// The explorer also finds s itself when s is of that kind, so a lone face has a face.
bool HasSub(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) { return TopExp_Explorer(s, kind).More(); }

}  // namespace

// f0 and f1 are fractions of the edge's parameter range, not of its length, and are not clipped to
// 0..1. With a range of 2 to 6, fractions 0.25 and 0.75 measure from parameter 3 to 5.
bool Occ_CurveLength(int32_t edge, double f0, double f1, double* length)
{
    if (!Bounded(f0) || !Bounded(f1) || (Occ_Class(edge) != OCC_CLASS_EDGE && Occ_Class(edge) != OCC_CLASS_CURVE))
        return false;
    try {
        const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
        double t0 = 0, t1 = 0;
        // A degenerated edge, such as a sphere's pole, has no 3D curve to measure, so it is turned
        // away before the adaptor is built.
        if (BRep_Tool::Degenerated(e) || BRep_Tool::Curve(e, t0, t1).IsNull()) return false;
        const BRepAdaptor_Curve c(e);
        const double lo = std::fmin(t0, t1), span = std::fabs(t1 - t0);
        double a = lo + span * f0, b = lo + span * f1;
        if (a > b) std::swap(a, b);
        // An empty stretch is a valid answer of zero, not a failure.
        if (a == b) {
            *length = 0.0;
            return true;
        }
        const double l = GCPnts_AbscissaPoint::Length(c, a, b, OCC_MEASURE_EPS);
        if (!std::isfinite(l)) return false;
        *length = std::fabs(l);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// dim picks the measure: 3 for volume, 2 for area, 1 for length. Density is one, so the mass is
// the amount itself.
bool Occ_MassProps(int32_t entity, int32_t dim, OccMassProps* out)
{
    const int32_t cls = Occ_Class(entity);
    if (cls != OCC_CLASS_BODY && cls != OCC_CLASS_FACE && cls != OCC_CLASS_EDGE) return false;
    try {
        const TopoDS_Shape s = Occ_Shape(entity);
        GProp_GProps p;
        if (dim == 3) {
            if (!HasSub(s, TopAbs_SOLID) && !HasSub(s, TopAbs_SHELL)) return false;
            // Only closed shells count: an open one has no volume to report.
            BRepGProp::VolumeProperties(s, p, OCC_MEASURE_EPS, true);
        } else if (dim == 2) {
            if (!HasSub(s, TopAbs_FACE)) return false;
            BRepGProp::SurfaceProperties(s, p, OCC_AREA_EPS);
        } else if (dim == 1) {
            if (!HasSub(s, TopAbs_EDGE)) return false;
            BRepGProp::LinearProperties(s, p);
        } else {
            return false;
        }
        const double m = p.Mass();
        // Open shells left out above end here with a mass of zero, as does an inside-out solid
        // with its negative volume.
        if (!std::isfinite(m) || m <= 0.0) return false;
        out->amount = m;
        const gp_Pnt g = p.CentreOfMass();
        out->centre[0] = g.X();
        out->centre[1] = g.Y();
        out->centre[2] = g.Z();
        const gp_Mat t = p.MatrixOfInertia();  // about the centre of mass
        // The kit's matrix counts from 1 and the output runs row by row from 0: Value(2, 3) lands
        // in inertia[5].
        for (int32_t i = 0; i < 3; ++i)
            for (int32_t j = 0; j < 3; ++j) out->inertia[3 * i + j] = t.Value(i + 1, j + 1);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Occ_Box(int32_t entity, double box[6])
{
    const int32_t cls = Occ_Class(entity);
    if (cls != OCC_CLASS_BODY && cls != OCC_CLASS_FACE && cls != OCC_CLASS_EDGE) return false;
    try {
        Bnd_Box b;
        // The two flags take the box from the exact geometry, not from a mesh, and do not widen it
        // by the shapes' tolerances.
        BRepBndLib::AddOptimal(Occ_Shape(entity), b, false, false);
        // Get throws on a void box, so this test has to come first.
        if (b.IsVoid()) return false;
        b.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Searches all entities for the one closest to the point. Handles of other classes are skipped,
// and the result is false only when no entity gives an answer. distance may be null.
bool Occ_NearestPoint(const int32_t* entities, int32_t n, const double xyz[3], double out[3], double* distance)
{
    if (entities == nullptr || n < 1 || !Bounded(xyz[0]) || !Bounded(xyz[1]) || !Bounded(xyz[2])) return false;
    bool found = false;
    double best = 0;
    try {
        const TopoDS_Shape v = BRepBuilderAPI_MakeVertex(gp_Pnt(xyz[0], xyz[1], xyz[2])).Shape();
        for (int32_t k = 0; k < n; ++k) {
            const int32_t cls = Occ_Class(entities[k]);
            if (cls != OCC_CLASS_BODY && cls != OCC_CLASS_FACE && cls != OCC_CLASS_EDGE) continue;
            try {
                BRepExtrema_DistShapeShape d(v, Occ_Shape(entities[k]));
                if (!d.IsDone()) continue;
                const bool inner = d.InnerSolution();  // the point lies inside a solid
                if (!inner && d.NbSolution() < 1) continue;
                // Strictly smaller wins, so a tie keeps the earlier entity: of distances 5, 2, 2
                // the second is reported.
                if (found && !(d.Value() < best)) continue;
                // Inside a solid the point is its own nearest point. Otherwise the entity was
                // given second, so its foot is on shape 2.
                const gp_Pnt q = inner ? gp_Pnt(xyz[0], xyz[1], xyz[2]) : d.PointOnShape2(1);
                best = d.Value();
                out[0] = q.X();
                out[1] = q.Y();
                out[2] = q.Z();
                found = true;
            } catch (const Standard_Failure&) {
                // One entity the kit cannot range stays out of the search.
            }
        }
    } catch (const Standard_Failure&) {
        return false;
    }
    if (found && distance != nullptr) *distance = best;
    return found;
}

// t0 and t1 are parameters of the curve, in either order. The edge's own range is not applied, so
// crossings beyond its ends count when t0 to t1 reaches them. No crossing gives true and an empty
// list.
bool Occ_FaceCurveIntersect(int32_t face, int32_t curve, double t0, double t1, std::vector<double>* points)
{
    if (Occ_Class(face) != OCC_CLASS_FACE || !Bounded(t0) || !Bounded(t1)) return false;
    try {
        const TopoDS_Shape c = Occ_Shape(curve);
        if (c.IsNull() || c.ShapeType() != TopAbs_EDGE) return false;
        TopLoc_Location loc;
        double f = 0, l = 0;
        Handle(Geom_Curve) g = BRep_Tool::Curve(TopoDS::Edge(c), loc, f, l);
        if (g.IsNull()) return false;
        // The curve comes in the edge's local frame and must be moved to where the edge lies;
        // Transformed works on a copy, leaving the shared curve untouched.
        if (!loc.IsIdentity()) g = Handle(Geom_Curve)::DownCast(g->Transformed(loc.Transformation()));
        IntCurvesFace_ShapeIntersector x;
        x.Load(Occ_Shape(face), 1e-7);
        x.Perform(new GeomAdaptor_Curve(g), std::fmin(t0, t1), std::fmax(t0, t1));
        if (!x.IsDone()) return false;
        // Puts the crossings in order of rising curve parameter, even when t0 is the larger.
        x.SortResult();
        // Cleared only once the search has succeeded, so the earlier failures leave the caller's
        // list as it was.
        points->clear();
        for (int32_t i = 1; i <= x.NbPnt(); ++i) {
            const gp_Pnt p = x.Pnt(i);
            points->insert(points->end(), {p.X(), p.Y(), p.Z()});
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}
