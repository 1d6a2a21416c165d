// Inside the geometry library layer's sheet sources: the guard every sheet routine runs in, and the curve of
// a curve handle or an edge.
#pragma once
#include <cmath>
#include <exception>

#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include "platform/occ/occ_internal.h"

// Runs body with *out cleared; a kit failure gives OCC_FAILED, a stopped session OCC_NOT_STARTED.
template <class F> int32_t OccSheet_Run(int32_t* out, F&& body)
{
    if (out != nullptr) *out = 0;
    if (!Occ_Running()) return OCC_NOT_STARTED;
    try {
        return body();
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    } catch (const std::exception&) {
        return OCC_FAILED;
    }
}

inline bool OccSheet_Finite3(const double* p)
{
    return p != nullptr && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The geometry of a curve handle or an edge and its interval; null for anything else.
inline Handle(Geom_Curve) OccSheet_CurveOf(int32_t curve, double* t0, double* t1)
{
    const int32_t cls = Occ_Class(curve);
    if (cls != OCC_CLASS_CURVE && cls != OCC_CLASS_EDGE) return nullptr;
    const TopoDS_Shape s = Occ_Shape(curve);
    if (s.ShapeType() != TopAbs_EDGE) return nullptr;
    return BRep_Tool::Curve(TopoDS::Edge(s), *t0, *t1);
}

// The parameter curves of the shape's edges on flat B-spline surfaces of degree one made exact:
// the edge's B-spline curve carried back through the surface's affine map, where the kit's
// projection left an approximation.
void OccSheet_ExactFlatCurves(const TopoDS_Shape& shape);
