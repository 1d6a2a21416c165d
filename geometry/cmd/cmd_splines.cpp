// The spline commands through located positions and along a chain of curves; the splines are in
// geometry/curve_splines.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/util/vec_math.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/point_record.h"
#include "core/group_codes.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/geom_messages.h"
#include "geometry/spline_math.h"
#include "geometry/topology.h"
#include "input/locate_dialog.h"
#include "input/param_dialogs.h"
#include "input/select_entities.h"
#include "platform/win/win_dialog.h"
#include "views/view_temp_draw.h"

namespace {

// Prompts by (project, control points), to abort and, from four locations on, to create.
constexpr int32_t P_ABORT[2][2] = {{22496, 22495}, {22494, 22493}};
constexpr int32_t P_CREATE[2][2] = {{22500, 22499}, {22498, 22497}};
constexpr int32_t P_CHAIN = 22501;

}  // namespace

bool Curve_SplineThroughPointsCmd(HWND owner, bool project, bool controlPoints)
{
    std::vector<std::array<double, 3>> pts;
    ModelHeader* h = Db_Header();
    while (static_cast<int32_t>(pts.size()) < BSPLINE_MAX_POINTS) {
        const int32_t prompt = pts.size() >= 4 ? P_CREATE[project][controlPoints] : P_ABORT[project][controlPoints];
        int32_t id = h->nextFreeId[DBT_POINT];
        if (!Dlg_Locate(owner, DBT_POINT, prompt, &h->lastPosition[0], &h->lastPosition[1], &h->lastPosition[2], &id))
            break;
        std::array<double, 3> p;
        if (project) Curve_ProjectToWorkplane(h->lastPosition, p.data());
        else std::memcpy(p.data(), h->lastPosition, sizeof p);
        if (!pts.empty()) {
            const auto& q = pts.back();
            if (Vec_Length(p[0] - q[0], p[1] - q[1], p[2] - q[2]) <= 1e-15) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SPLINE_COINCIDENT);
                continue;
            }
            View_TempDrawLine(q.data(), p.data());
        }
        pts.push_back(p);
        if (static_cast<int32_t>(pts.size()) == BSPLINE_MAX_POINTS)
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SPLINE_TOO_MANY, static_cast<long>(BSPLINE_MAX_POINTS));
    }
    if (pts.size() < 4) return false;
    return Curve_ApplySplineThroughPoints(reinterpret_cast<const double(*)[3]>(pts.data()),
                                          static_cast<int32_t>(pts.size()), false, controlPoints);
}

// ---- along a chain of curves

namespace {}  // namespace

bool Curve_SplineAlongCurvesCmd(HWND owner)
{
    for (;;) {
        const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
        if (Id_IsNone(set)) return false;
        if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_CURVE), DBT_CURVE,
                               P_CHAIN, DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1) < 1)
            return false;
        std::vector<int32_t> ids;
        for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id))
            ids.push_back(id);
        std::vector<int32_t> chain;
        if (!Curve_ChainCurves(ids.data(), static_cast<int32_t>(ids.size()), &chain)) continue;  // ask again
        return Curve_ApplySplineAlongCurves(ids.data(), static_cast<int32_t>(ids.size()));
    }
}
