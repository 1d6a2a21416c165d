// The sets an import made as the model's active ones.
#include "interfaces/iface_import_sets.h"

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"

namespace {

std::set<int32_t> IfaceSetIds(int32_t type)
{
    std::set<int32_t> ids;
    for (int32_t id : Db_Ids(type)) ids.insert(id);
    return ids;
}

bool IfaceAnyIn(int32_t type, int32_t set)
{
    for (int32_t id : Db_Ids(type, set)) {
        (void)id;
        return true;
    }
    return false;
}

void IfaceActivateFirstNew(int32_t type, const std::set<int32_t>& before)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    // Of the sets the import made, the first that holds most of what a deck's case asks of it.
    int32_t chosen = 0, best = -1;
    for (int32_t id : Db_Ids(type)) {
        if (before.count(id) != 0) continue;
        const int32_t holds = Iface_SetHolds(type, id);
        if (holds > best) chosen = id, best = holds;
    }
    if (chosen > 0) h->activeId[type] = chosen;
}

}  // namespace

int32_t Iface_SetHolds(int32_t type, int32_t id)
{
    if (type == DBT_CONSTRAINT_SET)
        return IfaceAnyIn(DBT_CONSTRAINT, id) || IfaceAnyIn(DBT_CONSTRAINT_EQ, id) ? IFACE_SET_LOADS : IFACE_SET_EMPTY;
    if (IfaceAnyIn(DBT_LOAD, id)) return IFACE_SET_LOADS;
    LoadSetRecord ls{};
    if (IfaceAnyIn(DBT_NODAL_TEMP, id) || IfaceAnyIn(DBT_ELEM_TEMP, id) ||
        (Db_Read(id, &ls) && ls.thermalBodyLoad != 0))
        return IFACE_SET_TEMPERATURES;
    return IFACE_SET_EMPTY;
}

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

void Iface_NameUnchosenSets(const IfaceSetsBefore& before)
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    for (const int32_t type : {DBT_LOAD_SET, DBT_CONSTRAINT_SET}) {
        const std::set<int32_t>& old = type == DBT_LOAD_SET ? before.loadSets : before.constraintSets;
        long holding = 0;
        for (int32_t id : Db_Ids(type))
            if (old.count(id) == 0 && Iface_SetHolds(type, id) == IFACE_SET_LOADS) ++holding;
        if (holding < 2) continue;
        const char* name = Shell_EntityTypeName(type);
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "The file holds %ld %s(s) of %s and does not say which the analysis uses: %s %ld is made "
                      "the active one.",
                      holding, name, type == DBT_LOAD_SET ? "loads" : "constraints", name,
                      static_cast<long>(h->activeId[type]));
    }
}
