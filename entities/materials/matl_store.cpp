// Material store and function reference counting.
#include "entities/materials/matl_store.h"

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "entities/entity_hooks.h"
#include "core/records/material_record.h"

namespace {

// Stores materials and keeps the reference counts of the functions they name in step. Matl_Store
// reads the old record, writes the new one, then takes the old slots off the counters and adds the
// new ones. The two adjust methods apply a delta to what is already stored, without writing a
// material.
constexpr int32_t MATL_EXTRA_FUNCTION_SLOTS = 70;

void AdjustSlots(const int32_t* functions, int32_t count, int32_t delta)
{
    // Slot value 0 means no function. A function named in three slots is counted three times, so
    // adding and releasing must walk the same slots.
    for (int32_t s = 0; s < count; ++s)
        if (functions[s] != 0) Db_AdjustRefCounts(DBT_FUNCTION, SET_MAIN, functions[s], 0, 1, DBT_MATERIAL, delta);
}

template <typename T> bool Read(int32_t type, int32_t id, T* out)
{
    int32_t at = id;
    return Db_ReadAs(type, at, out);
}

}  // namespace

void Matl_AdjustFunctionRefs(int32_t id, int32_t delta)
{
    MaterialRecord rec;
    if (Read(DBT_MATERIAL, id, &rec)) AdjustSlots(rec.function, MATL_FUNCTION_SLOTS, delta);
}

void Matl_AdjustExtraFunctionRefs(int32_t id, int32_t delta)
{
    MaterialFunctionRecord rec;
    if (Read(DBT_MATERIAL_FUNCTIONS, id, &rec)) AdjustSlots(rec.function, MATL_EXTRA_FUNCTION_SLOTS, delta);
}

// The record is written first and the old references are released only after it is stored, so a
// failed write loses no counter of the material that stays in the model.
bool Matl_Store(int32_t id, const MaterialRecord* record, const MaterialFunctionRecord* funcRecord,
                bool writeFuncRecord, bool announce)
{
    MaterialRecord old;
    // The old record has to be read before the write replaces it. For a new ID nothing is read,
    // and hadOld keeps the unfilled record from being used.
    const bool hadOld = Read(DBT_MATERIAL, id, &old);
    if (!Entities_WriteRecord(DBT_MATERIAL, id, record)) return false;
    if (hadOld) AdjustSlots(old.function, MATL_FUNCTION_SLOTS, -1);
    AdjustSlots(record->function, MATL_FUNCTION_SLOTS, 1);

    // A null funcRecord leaves the stored function record and its counters alone; to delete that
    // record, a caller passes a non-null pointer with writeFuncRecord false.
    if (funcRecord) {
        MaterialFunctionRecord oldFunc;
        const bool hadOldFunc = Read(DBT_MATERIAL_FUNCTIONS, id, &oldFunc);
        if (writeFuncRecord) {
            if (!Entities_WriteRecord(DBT_MATERIAL_FUNCTIONS, id, funcRecord)) return false;
        } else if (hadOldFunc) {
            int32_t at = id;
            if (!Db_Delete(DBT_MATERIAL_FUNCTIONS, at)) return false;
        }
        if (hadOldFunc) AdjustSlots(oldFunc.function, MATL_EXTRA_FUNCTION_SLOTS, -1);
        if (writeFuncRecord) AdjustSlots(funcRecord->function, MATL_EXTRA_FUNCTION_SLOTS, 1);
    }

    if (announce) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Entities_TypeName(DBT_MATERIAL, name), static_cast<long>(id));
    }
    return true;
}
