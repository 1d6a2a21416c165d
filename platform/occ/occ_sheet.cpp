// Trimmed sheet bodies on B-spline surfaces: the surface from its standard form, the trimming
// curves embedded in it as edges, one wire per loop, the face checked, else the whole box.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <vector>

#include "platform/occ/occ_internal.h"

namespace {

// Turns a B-spline surface and its trimming loops, given as plain arrays, into a sheet body of one
// face. Surface and Curve check each form through Knots and return null for a bad one. Trimmed
// then builds a wire per loop, picks the outer one by area, orients them all and has the face
// repaired and checked. Occ_MakeTrimmedSheet drives this: a null face from Trimmed means the
// untrimmed patch is used instead, with fellBack set, while a null surface fails the call.
bool Knots(const OccNurbsForm& f, int d, TColStd_Array1OfReal* knots, TColStd_Array1OfInteger* mults)
{
    if (f.knots[d] < 2 || f.knot[d] == nullptr || f.mult[d] == nullptr) return false;
    knots->Resize(1, f.knots[d], false);
    mults->Resize(1, f.knots[d], false);
    int64_t sum = 0;
    for (int32_t i = 0; i < f.knots[d]; ++i) {
        knots->SetValue(i + 1, f.knot[d][i]);
        mults->SetValue(i + 1, f.mult[d][i]);
        // The upper bound of degree + 1 admits a clamped end knot.
        if (f.mult[d][i] < 1 || f.mult[d][i] > f.degree[d] + 1) return false;
        sum += f.mult[d][i];
    }
    // A non-periodic spline has poles + degree + 1 knots counted with multiplicity: a cubic of 4
    // poles with multiplicities 4 and 4 gives 8 = 4 + 3 + 1. The sum is 64-bit so that large
    // counts cannot overflow it.
    return sum == static_cast<int64_t>(f.count[d]) + f.degree[d] + 1;
}

// Null for a form that fails the checks here. The order of the knots is not among them: the kit's
// constructor raises on knots that do not increase, so callers must expect Standard_Failure too.
Handle(Geom_BSplineSurface) Surface(const OccNurbsForm& f)
{
    const int32_t nu = f.count[0], nv = f.count[1];
    if (f.dim != (f.rational ? 4 : 3) || nu < 2 || nv < 2 || f.vertices == nullptr) return nullptr;
    TColStd_Array1OfReal uk(1, 2), vk(1, 2);
    TColStd_Array1OfInteger um(1, 2), vm(1, 2);
    if (!Knots(f, 0, &uk, &um) || !Knots(f, 1, &vk, &vm)) return nullptr;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int32_t i = 0; i < nu; ++i)
        for (int32_t j = 0; j < nv; ++j) {
            // The second direction runs fastest: with nv = 4 and dim = 4, the pole i = 1, j = 2
            // starts at 4 * (1 * 4 + 2) = 24.
            const double* v = f.vertices + static_cast<size_t>(f.dim) * (static_cast<size_t>(i) * nv + j);
            const double w = f.rational ? v[3] : 1.0;
            // Written as a negation so that a NaN weight is refused along with zero and negative
            // ones, before the division.
            if (!(w > 0.0)) return nullptr;
            // Rational vertices come multiplied by their weight, and the kit wants them divided
            // out: (2, 4, 6, 2) becomes the pole (1, 2, 3) of weight 2.
            poles.SetValue(i + 1, j + 1, gp_Pnt(v[0] / w, v[1] / w, v[2] / w));
            weights.SetValue(i + 1, j + 1, w);
        }
    if (f.rational) return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, f.degree[0], f.degree[1]);
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, f.degree[0], f.degree[1]);
}

// As Surface, but the poles are points of the surface's parameter plane and only direction 0 of
// the form is read.
Handle(Geom2d_BSplineCurve) Curve(const OccNurbsForm& f)
{
    const int32_t n = f.count[0];
    if (f.dim != (f.rational ? 3 : 2) || n < 2 || f.vertices == nullptr) return nullptr;
    TColStd_Array1OfReal k(1, 2);
    TColStd_Array1OfInteger m(1, 2);
    if (!Knots(f, 0, &k, &m)) return nullptr;
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int32_t i = 0; i < n; ++i) {
        const double* v = f.vertices + static_cast<size_t>(f.dim) * i;
        const double w = f.rational ? v[2] : 1.0;
        if (!(w > 0.0)) return nullptr;
        poles.SetValue(i + 1, gp_Pnt2d(v[0] / w, v[1] / w));
        weights.SetValue(i + 1, w);
    }
    if (f.rational) return new Geom2d_BSplineCurve(poles, weights, k, m, f.degree[0]);
    return new Geom2d_BSplineCurve(poles, k, m, f.degree[0]);
}

TopoDS_Shape AsSheet(const TopoDS_Face& face)
{
    TopoDS_Shell shell;
    BRep_Builder b;
    b.MakeShell(shell);
    b.Add(shell, face);
    return shell;
}

// The trimmed face, or a null face when the loops do not make a valid one.
TopoDS_Face Trimmed(const Handle(Geom_BSplineSurface) & surf, const OccNurbsForm* curves, const int32_t* loopOf,
                    int32_t count, double tolerance)
{
    std::vector<TopoDS_Wire> wires;
    std::vector<double> areas;
    // The inner loop advances i. A loop is a run of equal neighbours in loopOf: 0, 0, 1 gives two
    // wires, but 0, 1, 0 gives three, so a loop's curves must stand together.
    for (int32_t i = 0; i < count;) {
        BRepBuilderAPI_MakeWire wire;
        const int32_t loop = loopOf[i];
        double area = 0.0;  // twice the signed area the loop's curves enclose in the parameter plane
        for (; i < count && loopOf[i] == loop; ++i) {
            Handle(Geom2d_BSplineCurve) c = Curve(curves[i]);
            if (c.IsNull()) return TopoDS_Face();
            const int steps = 32;
            gp_Pnt2d p = c->Value(c->FirstParameter());
            for (int k = 1; k <= steps; ++k) {
                const gp_Pnt2d q =
                    c->Value(c->FirstParameter() + (c->LastParameter() - c->FirstParameter()) * k / steps);
                // The cross product of each chord's ends, summed round the loop: the unit square
                // run counter-clockwise gives 0 + 1 + 1 + 0 = 2. Chords are enough, since only the
                // sign and the ranking of the areas are used.
                area += p.X() * q.Y() - q.X() * p.Y();
                p = q;
            }
            // The edge has only its parameter curve so far; its 3D curve comes from BuildCurves3d
            // below.
            BRepBuilderAPI_MakeEdge edge(c, surf);
            if (!edge.IsDone()) return TopoDS_Face();
            wire.Add(edge.Edge());
            if (!wire.IsDone()) return TopoDS_Face();
        }
        if (!wire.IsDone() || !wire.Wire().Closed()) return TopoDS_Face();
        wires.push_back(wire.Wire());
        areas.push_back(area);
    }
    if (wires.empty()) return TopoDS_Face();
    // The loop enclosing the most is the outer one and runs counter-clockwise in the parameter
    // plane; the others are holes and run clockwise, whichever sense the stream gave them.
    size_t outer = 0;
    for (size_t w = 1; w < wires.size(); ++w)
        if (std::fabs(areas[w]) > std::fabs(areas[outer])) outer = w;
    std::swap(wires[0], wires[outer]);
    // The areas move with their wires, as the next loop reads each wire's sign by the same index.
    std::swap(areas[0], areas[outer]);
    for (size_t w = 0; w < wires.size(); ++w)
        if ((w == 0) != (areas[w] > 0.0)) wires[w] = TopoDS::Wire(wires[w].Reversed());
    BRepBuilderAPI_MakeFace make(surf, wires[0], Standard_True);
    if (!make.IsDone()) return TopoDS_Face();
    for (size_t w = 1; w < wires.size(); ++w) make.Add(wires[w]);
    TopoDS_Face face = make.Face();
    // Must come before the repair and the check, which need the edges' 3D curves.
    BRepLib::BuildCurves3d(face, tolerance);
    ShapeFix_Face fix(face);
    fix.SetPrecision(tolerance);
    // The repair may widen tolerances a hundredfold, and at least to 1e-4: 1e-7 gives 1e-4, 1e-5
    // gives 1e-3.
    fix.SetMaxTolerance(std::max(tolerance * 100.0, 1e-4));
    fix.Perform();
    face = fix.Face();
    BRepCheck_Analyzer check(face, Standard_True);
    if (!check.IsValid()) return TopoDS_Face();
    return face;
}

}  // namespace

Handle(Geom_BSplineSurface) Occ_NurbsSurface(const OccNurbsForm& form) { return Surface(form); }
TopoDS_Shape Occ_SheetOfFace(const TopoDS_Face& face) { return AsSheet(face); }

// With no curves the whole patch is the wanted result and fellBack stays false. An exception
// raised while trimming returns OCC_FAILED and does not fall back to the patch.
int32_t Occ_MakeTrimmedSheet(const OccNurbsForm& surface, const OccNurbsForm* curves, const int32_t* loopOf,
                             int32_t count, double tolerance, int32_t* body, bool* fellBack)
{
    *body = 0;
    *fellBack = false;
    if (!Occ_Running()) return OCC_NOT_STARTED;
    if (count < 0 || (count > 0 && (curves == nullptr || loopOf == nullptr))) return OCC_FAILED;
    // Zero, negative, NaN and infinite tolerances are replaced, not refused.
    if (!(tolerance > 0.0) || !std::isfinite(tolerance)) tolerance = 1e-7;
    try {
        Handle(Geom_BSplineSurface) surf = Surface(surface);
        if (surf.IsNull()) return OCC_FAILED;
        TopoDS_Face face;
        if (count > 0) {
            face = Trimmed(surf, curves, loopOf, count, tolerance);
            *fellBack = face.IsNull();
        }
        if (face.IsNull()) {
            BRepBuilderAPI_MakeFace whole(surf, tolerance);
            if (!whole.IsDone()) return OCC_FAILED;
            face = whole.Face();
        }
        return Occ_Finish(AsSheet(face), body);
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    } catch (const std::exception&) {
        return OCC_FAILED;
    }
}
