// Deleting output: whole vectors of one or every output set, chosen by vector or by category, and
// values of the active vector for listed entities; each vector's value set goes with it.
#include "results/output_delete.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/del_internal.h"
#include "results/output_store.h"

// Deletes output vectors together with their value sets, or single values of the active vector.
// Del_OutputVectors applies one choice to a single set or to every set and counts the vectors
// removed. Del_OutputEntries removes the listed IDs, then either drops the emptied vector or has
// its range renewed. In both, the vector record is read first, because it holds the number of the
// data set.
int32_t Del_OutputVectors(const OutputVectorDeleteChoice& c)
{
    int32_t count = 0;
    auto one = [&](int32_t set) {
        // The IDs are collected before anything is deleted, so the walk over the set does not run
        // on records that are disappearing.
        std::vector<int32_t> vectors;
        if (c.byVector) vectors.push_back(c.vector);
        else DEL_FOR_EACH(v, DBT_OUTPUT_VECTOR, set) vectors.push_back(v);
        for (int32_t v : vectors) {
            OutputVectorRecord r;
            // A vector chosen by ID may be missing from some sets; those are passed over.
            if (!Del_ReadRecord(DBT_OUTPUT_VECTOR, set, v, &r)) continue;
            bool doomed = c.byVector != 0;
            if (!doomed) {
                // Category slots do not follow the type numbers: type 6 uses slot 3, and types
                // without a case share slot 4.
                switch (r.outputType) {
                case 1: doomed = c.category[0]; break;
                case 2: doomed = c.category[1]; break;
                case 3: doomed = c.category[2]; break;
                case 6: doomed = c.category[3]; break;
                // Slot 5 takes all vectors of this type, slot 6 only those that
                // Del_IsNonComponentVector does not report.
                case 4: doomed = c.category[5] || (c.category[6] && !Del_IsNonComponentVector(v)); break;
                case 5: doomed = c.category[7] || (c.category[8] && !Del_IsNonComponentVector(v)); break;
                default: doomed = c.category[4]; break;
                }
            }
            if (!doomed) continue;
            // The values go first, while the record that points to them still exists.
            if (r.dataSet > 0) Db_DeleteSet(DBT_OUTPUT_DATA, r.dataSet);
            if (Del_DeleteRecord(DBT_OUTPUT_VECTOR, set, v)) ++count;
        }
    };
    if (c.allSets) {
        DEL_FOR_EACH(set, DBT_OUTPUT_SET, SET_MAIN) one(set);
    } else if (Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, c.outputSet)) {
        one(c.outputSet);
    }
    return count;
}

void Del_OutputEntries(int32_t listSet)
{
    const ModelHeader* h = Db_Header();
    const int32_t set = h->activeId[DBT_OUTPUT_SET], vector = h->activeId[DBT_OUTPUT_VECTOR];
    OutputVectorRecord r;
    if (!Del_ReadRecord(DBT_OUTPUT_VECTOR, set, vector, &r)) return;
    if (r.dataSet > 0) {
        for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, listSet, id))
            if (Db_RecordExists(DBT_OUTPUT_DATA, r.dataSet, id)) Del_DeleteRecord(DBT_OUTPUT_DATA, r.dataSet, id);
    }
    // A vector without a data set, or whose last value was just deleted, is removed as well.
    if (r.dataSet <= 0 || Id_IsNone(Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_AFTER, r.dataSet, ID_MIN, 1)))
        Del_DeleteRecord(DBT_OUTPUT_VECTOR, set, vector);
    else Out_FinishVector(set, vector, true, &r);  // the range no longer holds the deleted values
    Display_InvalidateAllCaches(true, true, true, true, true, true);
}
