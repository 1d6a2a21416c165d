// Undoing a results read that failed part-way: output sets above the mark and vectors whose
// data sets were handed out after it go, with their values.
#include "results/output_read_undo.h"

#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "results/output_messages.h"
#include "results/output_store.h"

OutReadMark Out_MarkRead()
{
    const ModelHeader* h = Db_Header();
    OutReadMark m{0, 0, 0, 0, 0};
    if (h == nullptr) return m;
    m.nextFreeSet = h->nextFreeId[DBT_OUTPUT_SET];
    m.nextFreeVector = h->nextFreeId[DBT_OUTPUT_VECTOR];
    m.nextFreeValue = h->nextFreeId[DBT_OUTPUT_DATA];
    if (h->recordCount[DBT_OUTPUT_SET] > 0 && h->highestId[DBT_OUTPUT_SET] >= ID_MIN)
        m.highestSet = h->highestId[DBT_OUTPUT_SET];
    m.highestDataSet = h->highestOutputSet > 0 ? h->highestOutputSet : 0;
    return m;
}

int32_t Out_UndoRead(const OutReadMark& mark) { return Out_UndoSince(mark, true); }

int32_t Out_UndoSince(const OutReadMark& mark, bool say)
{
    if (Db_Header() == nullptr) return 0;
    std::vector<int32_t> newSets, oldSets;
    for (int32_t id : Db_Ids(DBT_OUTPUT_SET, SET_MAIN)) (id > mark.highestSet ? newSets : oldSets).push_back(id);
    int32_t vectorsGone = 0;
    // Vectors a read added to sets it did not make: their data sets are numbered after the mark.
    for (int32_t set : oldSets) {
        std::vector<int32_t> doomed;
        for (int32_t v : Db_Ids(DBT_OUTPUT_VECTOR, set)) {
            OutputVectorRecord r;
            if (Out_ReadVector(set, v, &r) && r.dataSet > mark.highestDataSet) doomed.push_back(v);
        }
        for (int32_t v : doomed) {
            OutputVectorRecord r;
            if (Out_ReadVector(set, v, &r) && r.dataSet > 0) Db_DeleteSet(DBT_OUTPUT_DATA, r.dataSet);
            if (Db_Delete(DBT_OUTPUT_VECTOR, v, set)) ++vectorsGone;
        }
    }
    for (int32_t set : newSets) {
        for (int32_t v : Db_Ids(DBT_OUTPUT_VECTOR, set)) {
            OutputVectorRecord r;
            if (Out_ReadVector(set, v, &r) && r.dataSet > 0) Db_DeleteSet(DBT_OUTPUT_DATA, r.dataSet);
            ++vectorsGone;
        }
        Db_DeleteSet(DBT_OUTPUT_VECTOR, set);
        Db_Delete(DBT_OUTPUT_SET, set);
    }
    if (newSets.empty() && vectorsGone == 0) return 0;
    ModelHeader* h = Db_Header();
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, h->activeId[DBT_OUTPUT_SET]))
        h->activeId[DBT_OUTPUT_SET] = mark.highestSet;
    // What was taken back took no ID: the next free set ID is the one before.
    h->nextFreeId[DBT_OUTPUT_SET] = mark.nextFreeSet;
    h->nextFreeId[DBT_OUTPUT_VECTOR] = mark.nextFreeVector;
    h->nextFreeId[DBT_OUTPUT_DATA] = mark.nextFreeValue;
    // The pages the read filled are free again: the model file is given them back, so that a
    // refused read leaves it no larger than it was.
    Db_Compact();
    Display_InvalidateAllCaches(true, true, true, true, true, true);
    if (say) Out_PrintMessage(MSGF_ERROR, OUT_MSG_READ_UNDONE, (long)newSets.size(), (long)vectorsGone);
    return static_cast<int32_t>(newSets.size());
}

void Out_ActivateReadSet(const OutReadMark& mark)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr || Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, h->activeId[DBT_OUTPUT_SET])) return;
    int32_t last = 0;
    for (int32_t id : Db_Ids(DBT_OUTPUT_SET, SET_MAIN))
        if (id > mark.highestSet) last = id;
    if (last != 0) h->activeId[DBT_OUTPUT_SET] = last;
}

int32_t Out_DropEmptySets(const OutReadMark& mark)
{
    if (Db_Header() == nullptr) return 0;
    std::vector<int32_t> empty;
    for (int32_t id : Db_Ids(DBT_OUTPUT_SET, SET_MAIN))
        if (id > mark.highestSet && Db_CountRecords(DBT_OUTPUT_VECTOR, id) == 0) empty.push_back(id);
    for (int32_t set : empty) Db_Delete(DBT_OUTPUT_SET, set);
    if (empty.empty()) return 0;
    ModelHeader* h = Db_Header();
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, h->activeId[DBT_OUTPUT_SET])) {
        int32_t active = mark.highestSet;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET, SET_MAIN)) active = id;  // the last set left
        h->activeId[DBT_OUTPUT_SET] = active;
    }
    Display_InvalidateAllCaches(true, true, true, true, true, true);
    Out_PrintMessage(MSGF_WARNING, OUT_MSG_EMPTY_SETS, static_cast<long>(empty.size()));
    return static_cast<int32_t>(empty.size());
}
