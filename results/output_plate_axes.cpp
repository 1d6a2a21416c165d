// Marking the axes of the plate components a read made.
#include "results/output_plate_axes.h"

#include <vector>

#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "results/output_ids.h"
#include "results/output_store.h"

// Rewrites the axes mark on the plate-axes vectors that belong to one read, and leaves records
// that already carry it unwritten.
void Out_StateReadPlateAxes(const OutReadMark& mark, int32_t sourceCode, uint8_t axes)
{
    for (int32_t set : Db_Ids(DBT_OUTPUT_SET, SET_MAIN)) {
        OutputSetRecord s{};
        if (!Out_ReadSet(set, &s) || s.sourceCode != sourceCode) continue;
        const bool made = set > mark.highestSet;
        std::vector<int32_t> plates;
        for (int32_t v : Db_Ids(DBT_OUTPUT_VECTOR, set))
            if (Out_IsPlateAxesVector(v)) plates.push_back(v);
        for (int32_t v : plates) {
            OutputVectorRecord r{};
            if (!Out_ReadVector(set, v, &r) || r.plateAxes == axes) continue;
            // A set at or below the mark is older than the read, so its vectors are judged by
            // data-set number: with highestDataSet 40, data set 40 is left and 41 is marked.
            if (!made && r.dataSet <= mark.highestDataSet) continue;
            r.plateAxes = axes;
            Out_WriteVector(set, v, &r);
        }
    }
}
