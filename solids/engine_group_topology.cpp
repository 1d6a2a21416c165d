// Group rules over solid geometry: the curves of a solid face, the points of a solid edge and the
// curves and faces of a solid come from the engines, which only the solid subsystem can ask. The
// shell installs these answers into group evaluation; program curves and surfaces keep their own
// record slots.
#include "solids/engine_group_topology.h"

#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "editing/groups/group_eval.h"
#include "geometry/topology.h"

namespace {

// Copies an engine or heap list into ids and frees it; the count copied.
template <typename Free>
int32_t Take(bool ok, int32_t flag, int32_t count, int32_t* list, int32_t* ids, int32_t capacity, Free release)
{
    if (!ok) return -1;
    int32_t n = 0;
    for (int32_t i = 0; i < count && n < capacity; ++i)
        if (list[i] > 0) ids[n++] = list[i];
    release(flag, list);
    return n;
}

// Whether the record of the type and ID exists and is of the kind.
template <class Record> bool IsKind(int32_t type, int32_t id, int32_t kind)
{
    Record r;
    int32_t key = id;
    return Db_ReadBytes(type, key, &r, DB_ALL_RECORD) && r.kind == kind;
}

int32_t FaceCurves(int32_t surfaceId, int32_t* ids, int32_t capacity)
{
    if (!IsKind<SurfaceRecord>(DBT_SURFACE, surfaceId, SURF_SOLID_FACE)) return -1;
    int32_t flag = 0, count = 0, *list = nullptr;
    const bool ok = Surf_GetCurves(surfaceId, &flag, &count, &list);
    return Take(ok, flag, count, list, ids, capacity, Surf_FreeCurves);
}

int32_t EdgePoints(int32_t curveId, int32_t* ids, int32_t capacity)
{
    if (!IsKind<CurveRecord>(DBT_CURVE, curveId, CURVE_SOLID_EDGE)) return -1;
    int32_t flag = 0, count = 0, *list = nullptr;
    const bool ok = Curve_GetPoints(curveId, false, &flag, &count, &list);
    return Take(ok, flag, count, list, ids, capacity, Curve_FreePoints);
}

int32_t SolidCurves(int32_t solidId, int32_t* ids, int32_t capacity)
{
    int32_t flag = 0, count = 0, *list = nullptr;
    const bool ok = Vol_GetCurves(solidId, &flag, &count, &list);
    return Take(ok, flag, count, list, ids, capacity, Vol_FreeCurves);
}

int32_t SolidSurfaces(int32_t solidId, int32_t* ids, int32_t capacity)
{
    int32_t flag = 0, count = 0, *list = nullptr;
    const bool ok = Vol_GetSurfaces(solidId, &flag, &count, &list);
    return Take(ok, flag, count, list, ids, capacity, Vol_FreeSurfaces);
}

}  // namespace

void Kernel_InstallGroupTopology()
{
    static const GroupTopologyHooks hooks = {EdgePoints, FaceCurves, SolidCurves, SolidSurfaces};
    Grp_SetTopologyHooks(&hooks);
}
