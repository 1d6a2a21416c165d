// Taking back an output command that was refused: what it made goes, what it rewrote comes back.
#include "results/output_change_mark.h"

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "results/output_store.h"

// Makes an output command reversible as a whole. The caller takes a mark before the first write,
// hands it each older vector just before changing it, and on refusal passes the mark back, which
// removes what is newer and rewrites the kept copies. The mark carries what the undo needs, so a
// copy taken after a write would restore the changed values.
OutChangeMark Out_MarkChange()
{
    OutChangeMark m;
    m.store = Out_MarkRead();
    m.writeStamp = Out_WriteStamp();
    if (const ModelHeader* h = Db_Header()) {
        m.nextFreeSet = h->nextFreeId[DBT_OUTPUT_SET];
        m.activeSet = h->activeId[DBT_OUTPUT_SET];
        m.activeVector = h->activeId[DBT_OUTPUT_VECTOR];
    }
    return m;
}

bool Out_KeepVectorAsItWas(OutChangeMark* mark, int32_t setId, int32_t vectorId)
{
    // Without a mark nothing is tracked, and a set made since the mark goes whole on undo, so
    // neither needs a copy.
    if (mark == nullptr || setId > mark->store.highestSet) return true;
    const auto key = std::make_pair(setId, vectorId);
    // The first copy wins: a second one would hold values the command has already changed.
    if (mark->saved.count(key) != 0) return true;
    OutSavedVector v;
    if (!Out_ReadVector(setId, vectorId, &v.record)) return true;  // made since the mark, or none
    if (v.record.dataSet > mark->store.highestDataSet) return true;
    int32_t id = 0;
    float value = 0;
    while (v.record.dataSet > 0 && Out_NextValue(v.record.dataSet, &id, &value)) v.values.emplace_back(id, value);
    mark->saved.emplace(key, std::move(v));
    return true;
}

bool Out_TakeBackChange(const OutChangeMark& mark)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    bool any = Out_UndoSince(mark.store, false) > 0;
    for (const auto& [key, v] : mark.saved) {
        const int32_t ds = v.record.dataSet;
        if (ds > 0) {
            // Emptied first, or values the command added for further entities would stay beside
            // the restored ones.
            Db_DeleteSet(DBT_OUTPUT_DATA, ds);
            std::vector<int32_t> ids;
            std::vector<float> values;
            for (const auto& [id, value] : v.values) ids.push_back(id), values.push_back(value);
            if (!ids.empty()) Out_PutIdValuePairs(static_cast<int32_t>(ids.size()), ds, ids.data(), values.data());
        }
        Out_WriteVector(key.first, key.second, &v.record);
        any = true;
    }
    h->nextFreeId[DBT_OUTPUT_SET] = mark.nextFreeSet;
    h->nextFreeId[DBT_OUTPUT_VECTOR] = mark.store.nextFreeVector;
    h->nextFreeId[DBT_OUTPUT_DATA] = mark.store.nextFreeValue;
    // A set that no longer exists is not made active again.
    if (Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, mark.activeSet) || mark.activeSet == 0)
        h->activeId[DBT_OUTPUT_SET] = mark.activeSet;
    h->activeId[DBT_OUTPUT_VECTOR] = mark.activeVector;
    if (any) Display_InvalidateAllCaches(true, true, true, true, true, true);
    Out_SetWriteStamp(mark.writeStamp);
    return any;
}
