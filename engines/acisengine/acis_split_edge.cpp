// This engine's split of an edge at a point: the edge is cut where the point falls on it, the body
// keeps its handle and the program IDs of its entities, and is marked with its scale and reported.
#include <cmath>
#include <limits>

#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_prims.h"
#include "platform/occ/occ.h"

extern "C" int32_t Solid_SetScale(int32_t body, double scale);

// The point (model units) is divided by the body's factor; how far it lies from the edge is not
// asked: the edge is cut at its point nearest to it. A cut at an end of the edge is refused and
// the body stays as it was.
ACIS_EXPORT bool Solid_SplitEdge(int32_t edge, const double xyz[3])
{
    return Acis_Guard(false, [&] {
        if (xyz == nullptr || !std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) return false;
        if (Occ_Class(edge) != OCC_CLASS_EDGE) return false;
        const int32_t body = Occ_OwningBody(edge);
        if (Occ_Class(body) != OCC_CLASS_BODY) return false;
        const double s = SolidPrims_ScaleOf(body);
        if (!(s > 0.0) || !std::isfinite(s)) return false;
        const double p[3] = {xyz[0] / s, xyz[1] / s, xyz[2] / s};
        if (!Acis_SnapshotEntityIds(body, 0)) return false;
        int32_t split = 0;
        const bool ok = Occ_SplitEdge(edge, p, std::numeric_limits<double>::max(), &split) == OCC_OK &&
                        Occ_Adopt(body, split) == OCC_OK;
        if (!ok && split != 0 && Occ_Class(split) == OCC_CLASS_BODY) Occ_Delete(split);
        Acis_RestoreEntityIds();
        if (!ok) return false;
        Solid_SetScale(body, s);
        return SolidPrims_Report(body, nullptr);
    });
}
