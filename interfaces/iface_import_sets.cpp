// The sets an import made as the model's active ones.
#include "interfaces/iface_import_sets.h"

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/model_header.h"

namespace {

std::set<int32_t> IfaceSetIds(int32_t type)
{
    std::set<int32_t> ids;
    for (int32_t id : Db_Ids(type)) ids.insert(id);
    return ids;
}

void IfaceActivateFirstNew(int32_t type, const std::set<int32_t>& before)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    for (int32_t id : Db_Ids(type))
        if (before.count(id) == 0) {
            h->activeId[type] = id;
            return;
        }
}

}  // namespace

IfaceSetsBefore Iface_SetsBeforeImport()
{
    return {IfaceSetIds(DBT_LOAD_SET), IfaceSetIds(DBT_CONSTRAINT_SET)};
}

void Iface_ActivateImportedSet(int32_t type, const IfaceSetsBefore& before)
{
    IfaceActivateFirstNew(type, type == DBT_LOAD_SET ? before.loadSets : before.constraintSets);
}

void Iface_ActivateImportedSets(const IfaceSetsBefore& before)
{
    IfaceActivateFirstNew(DBT_LOAD_SET, before.loadSets);
    IfaceActivateFirstNew(DBT_CONSTRAINT_SET, before.constraintSets);
}
