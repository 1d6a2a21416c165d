// The geometry library layer's primitives in a frame, sheets from faces, and the sweeps that make solids:
// prisms, revolutions, pipes along a path and thickened sheets. Every result is a new body; the
// inputs stay as they were. Attributes follow each operation's history.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

#include "platform/occ/occ_internal.h"

namespace {

// Needed before the length checks: a comparison with NaN is false, so a NaN vector would pass a
// test such as Magnitude() < 1e-12.
bool FiniteXyz(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// The frame of a primitive: z = x cross y; x and y made square to it. False when degenerate.
bool PrimitiveFrame(const double origin[3], const double xdir[3], const double ydir[3], gp_Ax2* frame)
{
    if (!FiniteXyz(origin) || !FiniteXyz(xdir) || !FiniteXyz(ydir)) return false;
    const gp_Vec x(xdir[0], xdir[1], xdir[2]), y(ydir[0], ydir[1], ydir[2]);
    // A gp_Dir cannot be made from a zero vector and would raise, so such input is turned away
    // here.
    if (x.Magnitude() < 1e-12 || y.Magnitude() < 1e-12) return false;
    const gp_Vec z = x.Crossed(y);
    // The length of z is |x||y| times the sine of the angle between them, so the limit tests the
    // angle whatever the lengths. For x = (10,0,0) and y = (0,5,0), z is 50 long against a limit
    // of 5e-11. The frame keeps the direction of x and rebuilds y: x = (1,0,0) with y = (1,1,0)
    // gives (0,1,0).
    if (z.Magnitude() < 1e-12 * x.Magnitude() * y.Magnitude()) return false;
    *frame = gp_Ax2(gp_Pnt(origin[0], origin[1], origin[2]), gp_Dir(z), gp_Dir(x));
    return true;
}

// The edge of a curve handle or of a body's edge, copied so that the new body owns it.
TopoDS_Edge EdgeOf(int32_t handle)
{
    const int32_t cls = Occ_Class(handle);
    // Handles of other kinds, and unknown ones, give a null edge instead of an error code;
    // Occ_Sweep tests for it and returns OCC_BAD_HANDLE.
    if (cls != OCC_CLASS_CURVE && cls != OCC_CLASS_EDGE) return TopoDS_Edge();
    const TopoDS_Shape s = Occ_Shape(handle);
    if (s.IsNull() || s.ShapeType() != TopAbs_EDGE) return TopoDS_Edge();
    return TopoDS::Edge(BRepBuilderAPI_Copy(s).Shape());
}

// Keeps library exceptions from leaving this layer: work's own code passes through and a
// Standard_Failure becomes OCC_FAILED. The lambdas name int32_t as return type because they mix
// several kinds of return expression.
template <class F> int32_t GuardPrimitive(F work)
{
    try {
        return work();
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    }
}

// Attributes of the swept body's parts carried to what the sweep generated from them.
template <class Algo> void CarrySwept(const TopoDS_Shape& from, const TopoDS_Shape& to, Algo& algo)
{
    // FirstShape gives the copy of a part at the start of the sweep, so a face's value lands on
    // the starting cap. Side faces made from edges, and the far cap, get no part values here. The
    // body's own values are copied by Occ_CarryAttributes itself.
    Occ_CarryAttributes(from, to, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
        const TopoDS_Shape first = algo.FirstShape(p);
        if (!first.IsNull() && first.ShapeType() == p.ShapeType()) out->push_back(first);
    });
}

}  // namespace

// Reads d by kind: two sides and a height for blocks, radius d[0] and height d[2] for a cylinder,
// radii d[0] and d[1] at the two ends for a cone, and radius d[0] for a sphere.
int32_t Occ_MakePrimitive(int32_t kind, const double d[3], const double origin[3], const double xdir[3],
                          const double ydir[3], int32_t* body)
{
    if (d == nullptr || origin == nullptr || xdir == nullptr || ydir == nullptr || body == nullptr) return OCC_FAILED;
    if (!FiniteXyz(d)) return OCC_FAILED;
    gp_Ax2 frame;
    if (!PrimitiveFrame(origin, xdir, ydir, &frame)) return OCC_FAILED;
    // Signs of the first two sizes are dropped; only the sign of d[2] has a meaning, namely the
    // direction along the frame's z.
    const double a0 = std::fabs(d[0]), a1 = std::fabs(d[1]), h = std::fabs(d[2]);
    const bool down = d[2] < 0.0;
    return GuardPrimitive([&]() -> int32_t {
        // Built in the local frame (z up from the origin), then placed.
        TopoDS_Shape s;
        const gp_Ax2 local;
        switch (kind) {
        case OCC_PRIM_BLOCK_CENTRED:
        case OCC_PRIM_BLOCK: {
            if (a0 <= 0.0 || a1 <= 0.0 || h <= 0.0) return OCC_FAILED;
            // Centred means in x and y only. Sides 4 and 6 put the corner at (-2, -3, 0), and the
            // block still starts at z = 0.
            const gp_Pnt corner = kind == OCC_PRIM_BLOCK ? gp_Pnt(0, 0, 0) : gp_Pnt(-a0 / 2, -a1 / 2, 0);
            s = BRepPrimAPI_MakeBox(corner, a0, a1, h).Shape();
            break;
        }
        case OCC_PRIM_CYLINDER:
            if (a0 <= 0.0 || h <= 0.0) return OCC_FAILED;
            s = BRepPrimAPI_MakeCylinder(local, a0, h).Shape();
            break;
        case OCC_PRIM_CONE:
            // One radius may be zero, which gives a pointed cone; both zero leave no body.
            if (h <= 0.0 || (a0 <= 0.0 && a1 <= 0.0)) return OCC_FAILED;
            // Equal radii have no cone angle, and the cone builder does not accept them, so that
            // case is built as a cylinder.
            s = std::fabs(a0 - a1) < 1e-12 ? BRepPrimAPI_MakeCylinder(local, a0, h).Shape()
                                           : BRepPrimAPI_MakeCone(local, a0, a1, h).Shape();
            break;
        case OCC_PRIM_SPHERE:
            if (a0 <= 0.0) return OCC_FAILED;
            s = BRepPrimAPI_MakeSphere(local, a0).Shape();
            break;
        default: return OCC_FAILED;
        }
        gp_Trsf place;
        if (down) {
            // Along -z: mirrored in the local xy plane, then placed.
            gp_Trsf flip;
            // With d[2] = -5, a block from z = 0 to 5 becomes one from -5 to 0. A mirror, unlike a
            // half turn, leaves x and y alone, so an uncentred block still extends along +x and
            // +y. It must come before the placing, while the local plane is still the base plane.
            flip.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
            s = BRepBuilderAPI_Transform(s, flip, Standard_True).Shape();
        }
        // Maps the local axes onto the requested frame. The shape was built in the local frame, so
        // this one step sets both position and direction.
        place.SetDisplacement(gp_Ax3(local), gp_Ax3(frame));
        s = BRepBuilderAPI_Transform(s, place, Standard_True).Shape();
        return Occ_Finish(s, body);
    });
}

int32_t Occ_FaceToSheet(int32_t face, bool outlineOnly, int32_t* body)
{
    if (Occ_Class(face) != OCC_CLASS_FACE) return OCC_BAD_HANDLE;
    return GuardPrimitive([&]() -> int32_t {
        const TopoDS_Face f = TopoDS::Face(Occ_Shape(face));
        // Geometry is copied too, so the sheet can change without touching the body that the face
        // came from.
        BRepBuilderAPI_Copy cp(f, Standard_True);
        if (!cp.IsDone()) return OCC_FAILED;
        TopoDS_Face copy = TopoDS::Face(cp.Shape());
        if (outlineOnly) {
            // The rebuild is done on the forward face so that the wire's direction agrees with the
            // surface. The orientation of the source face is put back at the end.
            const TopoDS_Face ff = TopoDS::Face(copy.Oriented(TopAbs_FORWARD));
            const TopoDS_Wire outer = BRepTools::OuterWire(ff);
            if (outer.IsNull()) return OCC_FAILED;
            // The empty copy keeps the surface but has no wires. Adding only the outer one leaves
            // out the inner loops, so a plate with a hole becomes a full plate.
            BRepBuilderAPI_MakeFace mk(TopoDS::Face(ff.EmptyCopied()), outer);
            if (!mk.IsDone()) return OCC_FAILED;
            copy = TopoDS::Face(mk.Face().Oriented(f.Orientation()));
        }
        const TopoDS_Shape sheet = Occ_SheetOfFace(copy);
        // f is both the starting shape and its own only face. Its values therefore go to the sheet
        // as a whole and are also offered to the images of the face.
        Occ_CarryAttributes(f, sheet, [&](const TopoDS_Shape& p, std::vector<TopoDS_Shape>* out) {
            Occ_ImagesIn(p, sheet, cp.Modified(p), false, out);
        });
        return Occ_Finish(sheet, body);
    });
}

int32_t Occ_Extrude(int32_t body, const double v[3], int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    // v gives direction and length together, so a vector with almost no length has nothing to
    // sweep.
    if (!FiniteXyz(v) || gp_Vec(v[0], v[1], v[2]).Magnitude() < 1e-12) return OCC_FAILED;
    return GuardPrimitive([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(body);
        BRepPrimAPI_MakePrism prism(a, gp_Vec(v[0], v[1], v[2]), Standard_True);
        if (!prism.IsDone()) return OCC_FAILED;
        const TopoDS_Shape r = prism.Shape();
        CarrySwept(a, r, prism);
        return Occ_Finish(r, result);
    });
}

int32_t Occ_Revolve(int32_t body, const double point[3], const double axis[3], double angle, int32_t* result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    if (!FiniteXyz(point) || !FiniteXyz(axis) || !std::isfinite(angle) ||
        gp_Vec(axis[0], axis[1], axis[2]).Magnitude() < 1e-12)
        return OCC_FAILED;
    // Allows for rounding of a full turn: up to 1e-9 over 2*pi is accepted and cut back to 2*pi
    // below. The sign is taken off for that and put back, so -1.5 stays -1.5.
    if (std::fabs(angle) < 1e-12 || std::fabs(angle) > 2 * M_PI + 1e-9) return OCC_FAILED;
    return GuardPrimitive([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(body);
        const gp_Ax1 ax(gp_Pnt(point[0], point[1], point[2]), gp_Dir(axis[0], axis[1], axis[2]));
        BRepPrimAPI_MakeRevol revol(a, ax, std::fmin(std::fabs(angle), 2 * M_PI) * (angle < 0 ? -1 : 1), Standard_True);
        if (!revol.IsDone()) return OCC_FAILED;
        const TopoDS_Shape r = revol.Shape();
        CarrySwept(a, r, revol);
        return Occ_Finish(r, result);
    });
}

// Joins a pipe from two single edges. The class checks sit in EdgeOf, both inputs are used as
// copies, and no attributes are carried. With nearStart set, reversePath has no effect.
int32_t Occ_Sweep(int32_t profile, int32_t path, bool reversePath, bool nearStart, int32_t* body)
{
    return GuardPrimitive([&]() -> int32_t {
        const TopoDS_Edge p = EdgeOf(profile);
        TopoDS_Edge q = EdgeOf(path);
        if (p.IsNull() || q.IsNull()) return OCC_BAD_HANDLE;
        BRepBuilderAPI_MakeWire profileWire(p);
        if (!profileWire.IsDone()) return OCC_FAILED;
        bool reverse = reversePath;
        if (nearStart) {
            TopoDS_Vertex v0, v1;
            // The True makes the edge's orientation count, so v0 is where the path starts as it
            // now runs. Distances of 3 from v0 and 1 from v1 reverse the path.
            TopExp::Vertices(q, v0, v1, Standard_True);
            if (v0.IsNull() || v1.IsNull()) return OCC_FAILED;
            BRepExtrema_DistShapeShape d0(v0, p), d1(v1, p);
            if (!d0.IsDone() || !d1.IsDone()) return OCC_FAILED;
            // The sweep starts at the path end nearer the profile (the start when they tie).
            reverse = d1.Value() < d0.Value();
        }
        if (reverse) q = TopoDS::Edge(q.Reversed());
        BRepBuilderAPI_MakeWire pathWire(q);
        if (!pathWire.IsDone()) return OCC_FAILED;
        BRepOffsetAPI_MakePipeShell pipe(pathWire.Wire());
        pipe.Add(profileWire.Wire());
        pipe.Build();
        // A code of its own lets the caller tell a pipe that could not be built from input that
        // was refused.
        if (!pipe.IsDone()) return OCC_SWEEP_RETRY;
        // Only a closed profile can be capped into a solid; an open one leaves a sheet. MakeSolid
        // works on the built pipe, so it has to follow Build.
        const bool closed = BRep_Tool::IsClosed(profileWire.Wire());
        if (closed && !pipe.MakeSolid()) return OCC_FAILED;
        const TopoDS_Shape r = pipe.Shape();
        if (r.IsNull()) return OCC_FAILED;
        return Occ_Finish(r, body);
    });
}

int32_t Occ_Thicken(int32_t sheet, double offset, int32_t* result)
{
    if (Occ_Class(sheet) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    // Either sign is accepted and picks the side of the sheet on which material is added; only a
    // near-zero thickness is refused.
    if (!std::isfinite(offset) || std::fabs(offset) < 1e-12) return OCC_FAILED;
    return GuardPrimitive([&]() -> int32_t {
        const TopoDS_Shape a = Occ_Shape(sheet);
        BRepOffsetAPI_MakeThickSolid thick;
        thick.MakeThickSolidBySimple(a, offset);
        thick.Build();
        if (!thick.IsDone()) return OCC_FAILED;
        const TopoDS_Shape r = thick.Shape();
        if (r.IsNull()) return OCC_FAILED;
        return Occ_Finish(r, result);
    });
}

// True when some face uses an edge on both of its sides, as a full cylinder does along its length.
// A bad handle gives false, but a library failure gives true, so callers then act as if seams were
// present.
bool Occ_HasSeams(int32_t body)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return false;
    try {
        for (TopExp_Explorer f(Occ_Shape(body), TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
                if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), TopoDS::Face(f.Current()))) return true;
        return false;
    } catch (const Standard_Failure&) {
        return true;
    }
}
