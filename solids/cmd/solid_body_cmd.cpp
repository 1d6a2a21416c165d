// The Solid menu commands that pick solids, edges or faces and ask for values before the body
// operations of solids/solid_cmd.h: Booleans, fillets and chamfers, shells and slices.
#include "solids/cmd/solid_body_cmd.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "input/entity_dialogs.h"
#include "input/pick_solid_filter.h"
#include "input/plane_dialog.h"
#include "input/select_entities.h"
#include "solids/binding/engine_binding.h"
#include "solids/selection_args.h"
#include "solids/solid_cmd.h"

namespace {

enum : int32_t {
    STR_SELECT_BASE_SOLID = 22060,
    STR_SELECT_TO_ADD = 22061,
    STR_SELECT_TO_REMOVE = 22062,
    STR_SELECT_TO_INTERSECT = 22063,
    STR_SELECT_TO_FILLET = 22030,
    STR_SELECT_TO_CHAMFER = 22034,
    STR_FILLET_TITLE = 22015,
    STR_CHAMFER_TITLE = 22033,
    STR_SELECT_BASE = 22060,
    STR_SELECT_TO_PIERCE = 22090,
    STR_SHELL_TITLE = 22091,
    STR_THICKNESS = 22092,
    STR_SELECT_TO_SLICE = 22557,
    STR_SLICE_PLANE = 22002,
};

// The IDs of a type in the selection list, in ID order.
std::vector<int32_t> Selected(int32_t type)
{
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(type))
        if (IdList_Contains(DBT_ID_BITS, SOLIDS_SELECTION_LIST, id)) ids.push_back(id);
    return ids;
}

bool PickAndSlice(HWND owner, bool matching)
{
    if (!Kernel_Ensure(true)) return false;
    Pick_SetSolidFilter(true);
    const int32_t picked =
        Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, DBT_SOLID, STR_SELECT_TO_SLICE,
                           DBT_ID_RANGES, SOLIDS_SELECTION_LIST, 1, DBT_ID_BITS, SOLIDS_SELECTION_LIST, 1, 1);
    Pick_SetSolidFilter(false);
    if (picked <= 0) return false;
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_SOLID))
        if (IdList_Contains(DBT_ID_BITS, SOLIDS_SELECTION_LIST, id)) ids.push_back(id);
    if (ids.empty()) return false;
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, axis[3] = {1, 0, 0};
    if (!Dlg_DefinePlane(owner, STR_SLICE_PLANE, origin, normal, axis)) return false;
    const int32_t n = static_cast<int32_t>(ids.size());
    return matching ? Kernel_SliceSolidsMatching(ids.data(), n, origin, normal, axis)
                    : Kernel_SliceSolids(ids.data(), n, origin, normal, axis);
}

}  // namespace

bool Kernel_BooleanCmd(HWND owner, int32_t operation)
{
    if (operation < SOLID_OP_ADD || operation > SOLID_OP_COMMON || !Kernel_Ensure(true)) return false;
    const int32_t active = Db_Header()->activeId[DBT_SOLID];
    int32_t base = 0;
    if (operation != SOLID_OP_ADD) {
        Pick_SetSolidFilter(true);
        base = Dlg_SelectEntity(owner, DBT_SOLID, STR_SELECT_BASE_SOLID, 0, active, 0);
        Pick_SetSolidFilter(false);
        if (base <= 0) return false;
    }
    std::vector<int32_t> tools;
    if (operation == SOLID_OP_COMMON) {
        Pick_SetSolidFilter(true);
        const int32_t tool = Dlg_SelectEntity(owner, DBT_SOLID, STR_SELECT_TO_INTERSECT, 0, active, 0);
        Pick_SetSolidFilter(false);
        if (tool <= 0) return false;
        tools.push_back(tool);
    } else {
        const int32_t title = operation == SOLID_OP_ADD ? STR_SELECT_TO_ADD : STR_SELECT_TO_REMOVE;
        Pick_SetSolidFilter(true);
        const int32_t picked =
            Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, DBT_SOLID, title, DBT_ID_RANGES,
                               SOLIDS_SELECTION_LIST, 1, DBT_ID_BITS, SOLIDS_SELECTION_LIST, 1, 1);
        Pick_SetSolidFilter(false);
        if (picked <= 0) return false;
        for (int32_t id : Db_Ids(DBT_SOLID))
            if (IdList_Contains(DBT_ID_BITS, SOLIDS_SELECTION_LIST, id)) tools.push_back(id);
    }
    if (tools.empty()) return false;
    return Kernel_BooleanSolids(operation, base, tools.data(), static_cast<int32_t>(tools.size()));
}

bool Kernel_FilletChamferCmd(HWND owner, bool chamfer, const int32_t* curves, int32_t count, double value)
{
    if (!Kernel_Ensure(true)) return false;
    if (curves != nullptr) return Kernel_FilletChamferEdges(chamfer, curves, count, value);
    Pick_SetSolidFilter(true);  // picks offer solid edges only
    const int32_t picked = Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, DBT_CURVE,
                                              chamfer ? STR_SELECT_TO_CHAMFER : STR_SELECT_TO_FILLET, DBT_ID_RANGES,
                                              SOLIDS_SELECTION_LIST, 1, DBT_ID_BITS, SOLIDS_SELECTION_LIST, 1, 1);
    Pick_SetSolidFilter(false);
    if (picked <= 0) return false;
    const std::vector<int32_t> ids = Selected(DBT_CURVE);
    if (ids.empty()) return false;
    double v = Kernel_LastBlendValue();
    if (!Dlg_EnterRealInRange(owner, chamfer ? STR_CHAMFER_TITLE : STR_FILLET_TITLE,
                              chamfer ? LABEL_LENGTH : STR_RADIUS, SOLID_LENGTH_MIN, SOLID_LENGTH_MAX, &v))
        return false;
    return Kernel_FilletChamferEdges(chamfer, ids.data(), static_cast<int32_t>(ids.size()), v);
}

bool Kernel_ShellCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    Pick_SetSolidFilter(true);
    const int32_t solid = Dlg_SelectEntity(owner, DBT_SOLID, STR_SELECT_BASE, 0, Db_Header()->activeId[DBT_SOLID], 0);
    const int32_t picked = solid <= 0
                               ? 0
                               : Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, DBT_SURFACE,
                                                    STR_SELECT_TO_PIERCE, DBT_ID_RANGES, SOLIDS_SELECTION_LIST, 1,
                                                    DBT_ID_BITS, SOLIDS_SELECTION_LIST, 1, 1);
    Pick_SetSolidFilter(false);
    if (picked <= 0) return false;
    const std::vector<int32_t> ids = Selected(DBT_SURFACE);
    double thickness = Kernel_LastBlendValue();  // the shell offers the blend value but does not change it
    if (!Dlg_EnterRealInRange(owner, STR_SHELL_TITLE, STR_THICKNESS, SOLID_LENGTH_MIN, SOLID_LENGTH_MAX, &thickness))
        return false;
    return Kernel_ShellSolid(solid, ids.data(), static_cast<int32_t>(ids.size()), thickness);
}

bool Kernel_SliceSolidCmd(HWND owner) { return PickAndSlice(owner, false); }

bool Kernel_SliceMatchCmd(HWND owner) { return PickAndSlice(owner, true); }
