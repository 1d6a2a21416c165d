// Load set record references, the active-set guard and the copy command.
#include "loads/loadsets/load_sets.h"

#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "entities/entity_hooks.h"
#include "loads/loads/load_store.h"
#include "loads/loads_hooks.h"
#include "loads/loads_messages.h"
#include "loads/loadsets/load_set_walk.h"

namespace {}  // namespace

// Keeps the function counters in step with the load set records and copies the active set under a
// new ID. The counter update skips zero and missing functions and works per field, so a function
// named in two fields gains 2 with a delta of 1. The copy command writes the set record first,
// then raises the counters, then fills the set through LoadSet_CopyContents, and a failure on the
// way leaves what was already written.
void Load_SetFunctionRefs(const LoadSetRecord* r, int32_t delta)
{
    const int32_t functions[6] = {r->psdFunction,       r->conductivityFunction, r->specificHeatFunction,
                                  r->viscosityFunction, r->freqFunction,         r->modalDampingFunction};
    for (int32_t f : functions)
        if (f != 0 && Db_RecordExists(DBT_FUNCTION, SET_MAIN, f))
            Db_AdjustRefCounts(DBT_FUNCTION, SET_MAIN, f, 0, 1, DBT_LOAD, delta);
}

bool Load_EnsureActiveSet(uint32_t parent)
{
    if (Db_Header()->activeId[DBT_LOAD_SET] != 0) return true;
    return Loads_CreateActivateSet(parent, DBT_LOAD_SET);
}

bool LoadSet_CopyContents(int32_t from, int32_t to)
{
    LoadRecord load;
    // The values go to the store as they were read, with false as the last argument.
    // Load_CombineSets passes true and therefore first turns nodal vectors back into the load's
    // own system.
    for (int32_t id = LoadSet_First(DBT_LOAD, from); id != 0; id = LoadSet_Next(DBT_LOAD, from, id))
        if (!LoadSet_Read(DBT_LOAD, from, id, &load) || !Load_StoreRecord(to, id, &load, false)) return false;
    GeometryLoadRecord geom;
    for (int32_t id = LoadSet_First(DBT_GEOM_LOAD, from); id != 0; id = LoadSet_Next(DBT_GEOM_LOAD, from, id))
        if (!LoadSet_Read(DBT_GEOM_LOAD, from, id, &geom) || !Load_StoreGeometric(to, id, &geom, false)) return false;
    for (int32_t type : {DBT_ELEM_TEMP, DBT_NODAL_TEMP}) {
        TemperatureRecord t;
        for (int32_t id = LoadSet_First(type, from); id != 0; id = LoadSet_Next(type, from, id))
            if (!LoadSet_Read(type, from, id, &t) || !Load_StoreTemperature(type, to, id, &t)) return false;
    }
    return true;
}

bool Load_CopySetCmd(uint32_t parent)
{
    if (!Load_EnsureActiveSet(parent)) return false;
    // Read after the guard, which may have changed the active set through its dialog.
    const int32_t active = Db_Header()->activeId[DBT_LOAD_SET];
    if (active == 0) return false;
    char name[21];
    Entities_TypeName(DBT_LOAD_SET, name);
    int32_t id = 0;
    // Only an unused ID or a cancelled entry leaves the loop. A none ID asks again silently, an ID
    // in use asks again after the message, and each round looks up a fresh proposal.
    for (;;) {
        id = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        if (!Loads_EnterId(parent, DBT_LOAD_SET, MSG_ENTER_DUPLICATE_ID, &id)) return false;
        if (Id_IsNone(id)) continue;
        if (!Db_RecordExists(DBT_LOAD_SET, SET_MAIN, id)) break;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ALREADY_EXISTS_AGAIN, name, static_cast<long>(id));
    }
    LoadSetRecord rec;
    if (!LoadSet_Read(DBT_LOAD_SET, SET_MAIN, active, &rec)) return false;
    if (!Loads_WriteRecord(DBT_LOAD_SET, SET_MAIN, id, &rec)) return false;
    Load_SetFunctionRefs(&rec, 1);
    if (!LoadSet_CopyContents(active, id)) return false;
    // The copy is complete by now, so any answer other than yes still returns true and only leaves
    // the source set active.
    if (Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_OK_TO_ACTIVATE, name, static_cast<long>(id)) == ENT_ASK_YES)
        Db_Header()->activeId[DBT_LOAD_SET] = id;
    return true;
}
