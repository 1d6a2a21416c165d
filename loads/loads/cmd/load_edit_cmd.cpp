// Modify > Edit > Load: the load types and entities chosen by the user, then each target opened in
// the create command in edit mode (nonlinear forces in their own command).
#include "loads/loads/cmd/load_edit_cmd.h"

#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "editing/delete/del_commands.h"
#include "entities/cmd/entity_cmd_input.h"
#include "loads/loads/load_create.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads/load_nonlinear.h"
#include "loads/loads/cmd/load_nonlinear_cmd.h"
#include "loads/loads/load_rules.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "editing/delete/cmd/del_commands_cmd.h"

namespace {

// Turns one choice of load types and one entity selection into a series of edits in the active
// load set. The two masks filled by Del_ChooseLoadTypes settle the entity type, the record type
// and the category. Load_EditTargets turns these and the entities into record IDs, which go one at
// a time to an edit command. The first edit that returns false ends the series.
constexpr int32_t STR_SELECT_EDIT = 20819;
// Includes 0x2000, so that mask without geometry gives DBT_ELEMENT and can reach the DBT_ELEM_TEMP
// case.
constexpr uint32_t ELEMENTAL_BITS = 0xE780;

}  // namespace

bool Load_EditCmd(HWND parent)
{
    LoadTypeMask mask = Loads_Settings().ThermOnly == 2 ? 0x1000 : 0x10;
    LoadDefinedOnMask on = DEFINED_ON_NODE_ELEM;
    bool all = false;
    if (!Del_ChooseLoadTypes(true, &mask, 0, &on, 0, &all)) return false;
    int32_t entityType = DBT_NODE;
    // Geometry is tested before the elemental bits, so an elemental type defined on surfaces
    // selects surfaces, not elements.
    if (on & DEFINED_ON_POINT) entityType = DBT_POINT;
    else if (on & DEFINED_ON_CURVE) entityType = DBT_CURVE;
    else if (on & DEFINED_ON_SURFACE) entityType = DBT_SURFACE;
    else if (mask & ELEMENTAL_BITS) entityType = DBT_ELEMENT;
    const bool mesh = entityType == DBT_NODE || entityType == DBT_ELEMENT;
    int32_t recordType = mesh ? DBT_LOAD : DBT_GEOM_LOAD;
    // Equality, not a bit test: the temperature tables apply only when that type stands alone on
    // nodes or elements.
    if (mask == 0x1000 && entityType == DBT_NODE) recordType = DBT_NODAL_TEMP;
    if (mask == 0x2000 && entityType == DBT_ELEMENT) recordType = DBT_ELEM_TEMP;
    const int32_t category = Load_CategoryOfBit(mask);

    std::vector<int32_t> entities;
    if (all) {
        for (int32_t id : Db_Ids(entityType)) entities.push_back(id);
    } else if (CmdInput_SelectEntities(parent, entityType, STR_SELECT_EDIT, &entities) < 1) {
        return false;
    }
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    bool result = true;
    for (int32_t id : Load_EditTargets(set, recordType, category, entityType, entities)) {
        int32_t entity = id;
        // For the temperature records the ID itself is passed on as the entity.
        if (recordType == DBT_LOAD || recordType == DBT_GEOM_LOAD) {
            LoadRecord r;
            if (!LoadSet_Read(recordType, set, id, &r)) continue;
            entity = r.entity;
        }
        result = category == 12 ? Load_NonlinearForceCmd(parent, id)
                                : Load_CreateCmd(parent, nullptr, entityType, recordType, id, entity);
        if (!result) return false;
    }
    return result;
}
