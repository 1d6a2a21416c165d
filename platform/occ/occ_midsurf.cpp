// Ray picks through a body for the mid-surface work of the engines: the faces a bounded or
// unbounded ray meets, nearest first, with the hit points. Kernel units throughout.
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/occ/occ_internal.h"

int32_t Occ_RayPick(int32_t body, const double origin[3], const double dir[3], double t0, double t1,
                    std::vector<OccRayHit>* hits)
{
    if (hits == nullptr) return OCC_FAILED;
    hits->clear();
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(origin[k]) || !std::isfinite(dir[k])) return OCC_FAILED;
    if (!(len > 0.0) || !std::isfinite(t0)) return OCC_FAILED;
    try {
        const TopoDS_Shape shape = Occ_Shape(body);
        IntCurvesFace_ShapeIntersector cut;
        cut.Load(shape, Precision::Confusion());
        const gp_Lin line(gp_Pnt(origin[0], origin[1], origin[2]), gp_Dir(dir[0] / len, dir[1] / len, dir[2] / len));
        const double hi = t1 > t0 ? t1 : Precision::Infinite();
        cut.Perform(line, t0, hi);
        if (!cut.IsDone()) return OCC_FAILED;
        for (int i = 1; i <= cut.NbPnt(); ++i) {
            OccRayHit h;
            const gp_Pnt p = cut.Pnt(i);
            h.xyz[0] = p.X(), h.xyz[1] = p.Y(), h.xyz[2] = p.Z();
            h.t = cut.WParameter(i);
            h.face = Occ_HandleOf(cut.Face(i), OCC_CLASS_FACE);
            Occ_BindOwner(h.face, body);
            // One face met twice at one point (an edge shared by a seam) counts once.
            bool seen = false;
            for (const OccRayHit& o : *hits)
                if (o.face == h.face && std::fabs(o.t - h.t) <= Precision::Confusion()) seen = true;
            if (!seen) hits->push_back(h);
        }
        std::sort(hits->begin(), hits->end(), [](const OccRayHit& a, const OccRayHit& b) { return a.t < b.t; });
        return OCC_OK;
    } catch (const Standard_Failure&) {
        hits->clear();
        return OCC_FAILED;
    }
}
