// The free edges of a volume or solid shown in the View Show colour for the stitching commands.
#include "solids/cmd/free_edges_cmd.h"

#include <map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "geometry/topology.h"
#include "views/view_show_dialog.h"

int32_t Kernel_MarkFreeEdges(int32_t id)
{
    int32_t flag = 0, count = 0;
    int32_t* surfaces = nullptr;
    if (!Vol_GetSurfaces(id, &flag, &count, &surfaces)) return -1;
    std::map<int32_t, int32_t> uses;  // curve ID -> surfaces it bounds
    for (int32_t i = 0; i < count; ++i) {
        int32_t cflag = 0, n = 0;
        int32_t* curves = nullptr;
        if (surfaces[i] <= 0 || !Surf_GetCurves(surfaces[i], &cflag, &n, &curves)) continue;
        for (int32_t k = 0; k < n; ++k)
            if (curves[k] > 0) ++uses[curves[k]];
        Surf_FreeCurves(cflag, curves);
    }
    Vol_FreeSurfaces(flag, surfaces);
    const uint16_t colour = static_cast<uint16_t>(View_ShowSettings()->color);
    int32_t marked = 0;
    for (const auto& [curve, n] : uses) {
        if (n != 1) continue;
        CurveRecord c;
        int32_t key = curve;
        if (!Db_Read(key, &c)) continue;
        c.color = colour;
        key = curve;
        if (Db_Write(key, &c)) ++marked;
    }
    return marked;
}
