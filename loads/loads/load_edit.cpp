// The load edit command.
#include "loads/loads/load_edit.h"

#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "entities/entity_cmd_input.h"
#include "loads/loads/load_create.h"
#include "loads/loads/load_nonlinear.h"
#include "loads/loads/load_rules.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"

namespace {

constexpr int32_t STR_SELECT_EDIT = 20819;
constexpr uint32_t ELEMENTAL_BITS = 0xE780;

struct BitCategory {
    uint32_t bit;
    int32_t category;
};
constexpr BitCategory CATEGORIES[] = {
    {0x2, 11}, {0x4, 10}, {0x10, 1}, {0x20, 3}, {0x40, 7}, {0x80, 41}, {0x100, 42}, {0x200, 47},
    {0x400, 44}, {0x800, 5}, {0x1000, 9}, {0x2000, 43}, {0x4000, 45}, {0x8000, 46}, {0x10000, 12},
    {0x20000, 13}, {0x40000, 15}, {0x80000, 19}, {0x100000, 20}, {0x200000, 21}, {0x400000, 22},
};

}  // namespace

int32_t Load_CategoryOfBit(uint32_t bit) {
    for (const BitCategory& c : CATEGORIES)
        if (c.bit == bit) return c.category;
    return 1;
}

std::vector<int32_t> Load_EditTargets(int32_t set, int32_t recordType, int32_t category, int32_t entityType,
                                      const std::vector<int32_t>& entities) {
    std::vector<int32_t> sorted = entities, out;
    std::sort(sorted.begin(), sorted.end());
    auto has = [&](int32_t id) { return std::binary_search(sorted.begin(), sorted.end(), id); };
    for (int32_t id = LoadSet_First(recordType, set); id != 0; id = LoadSet_Next(recordType, set, id)) {
        if (recordType == DBT_NODAL_TEMP || recordType == DBT_ELEM_TEMP) {
            if (has(id)) out.push_back(id);
            continue;
        }
        LoadRecord r;
        if (!LoadSet_Read(recordType, set, id, &r)) continue;   // unreadable records are skipped
        if (Load_KindMatches(r.kind, category, entityType) && has(r.entity)) out.push_back(id);
    }
    return out;
}

bool Load_EditCmd(HWND parent) {
    LoadTypeMask mask = Loads_Settings().ThermOnly == 2 ? 0x1000 : 0x10;
    LoadDefinedOnMask on = DEFINED_ON_NODE_ELEM;
    bool all = false;
    if (!Del_ChooseLoadTypes(true, &mask, 0, &on, 0, &all)) return false;
    int32_t entityType = DBT_NODE;
    if (on & DEFINED_ON_POINT) entityType = DBT_POINT;
    else if (on & DEFINED_ON_CURVE) entityType = DBT_CURVE;
    else if (on & DEFINED_ON_SURFACE) entityType = DBT_SURFACE;
    else if (mask & ELEMENTAL_BITS) entityType = DBT_ELEMENT;
    const bool mesh = entityType == DBT_NODE || entityType == DBT_ELEMENT;
    int32_t recordType = mesh ? DBT_LOAD : DBT_GEOM_LOAD;
    if (mask == 0x1000 && entityType == DBT_NODE) recordType = DBT_NODAL_TEMP;
    if (mask == 0x2000 && entityType == DBT_ELEMENT) recordType = DBT_ELEM_TEMP;
    const int32_t category = Load_CategoryOfBit(mask);

    std::vector<int32_t> entities;
    if (all) {
        for (int32_t id = Db_NextId(0, entityType, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id);
             id = Db_NextId(0, entityType, DB_SEEK_NEXT, SET_MAIN, id, 1))
            entities.push_back(id);
    } else if (CmdInput_SelectEntities(parent, entityType, STR_SELECT_EDIT, &entities) < 1) {
        return false;
    }
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    bool result = true;
    for (int32_t id : Load_EditTargets(set, recordType, category, entityType, entities)) {
        int32_t entity = id;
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
