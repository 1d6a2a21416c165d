// The ruled, extruded and revolved surface commands: the selections and the extrusion and
// revolution questions; the surfaces are in geometry/surf_ruled_extrude.cpp.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/topology.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t T_RULED = 21044;
constexpr int32_t T_RULED_ANGLE = 21091;

}  // namespace

bool Surf_RuledCmd(HWND owner, int32_t curve1, int32_t curve2, bool engineAllowed)
{
    if (curve1 == 0 || curve2 == 0) {
        if (!Curve_LineParamsDialog(owner, T_RULED, false, false, false, &curve1, &curve2, nullptr)) return false;
    }
    return Surf_ApplyRuledWith(curve1, curve2, engineAllowed && Surf_UseEngine(SURF_SHEET_RULED));
}

bool Surf_SelectIds(HWND owner, int32_t entityType, int32_t prompt, std::vector<int32_t>* out)
{
    out->clear();
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set)) return false;
    if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(entityType), entityType, prompt,
                           DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1) < 1)
        return false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id))
        out->push_back(id);
    Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteSet(DBT_ID_RANGES, set);
    return !out->empty();
}

bool Surf_AskExtrudeRevolve(HWND owner, bool extrude, double base[3], double dir[3], double* value)
{
    double length = 1.0;
    base[0] = base[1] = base[2] = 0;
    dir[0] = 1, dir[1] = dir[2] = 0;
    if (!Dlg_DefineVector(owner, extrude ? TITLE_EXTRUDE_VECTOR : TITLE_AXIS_OF_ROTATION, !extrude, &length, base, dir))
        return false;
    *value = length;
    if (extrude) return true;
    *value = 90.0;
    return Dlg_EnterRealInRange(owner, T_RULED_ANGLE, LABEL_PERCENT, 1e-15, 360.0, value);
}

bool Surf_ExtrudeRevolveCmd(HWND owner, bool extrude)
{
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set)) return false;
    Db_DeleteSet(DBT_ID_RANGES, set);
    if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_CURVE), DBT_CURVE,
                           extrude ? PROMPT_EXTRUDE : PROMPT_REVOLVE, DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1,
                           1) < 1)
        return false;
    double base[3], dir[3], value = 1.0;
    if (!Surf_AskExtrudeRevolve(owner, extrude, base, dir, &value)) return false;
    // The curves in the order they were entered.
    std::vector<int32_t> curves;
    if (!Surf_CurvesInEntryOrder(set, &curves)) return true;
    if (Surf_UseEngine(extrude ? SURF_SHEET_EXTRUDED : SURF_SHEET_REVOLVED))
        return Surf_EngineExtrudeRevolve(extrude, curves, base, dir, value);
    return Surf_ApplyExtrudeRevolve(extrude, curves, base, dir, value, nullptr);
}
