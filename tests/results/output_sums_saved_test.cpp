// A results read whose nodal totals come from the sums taken as their components were written
// saves the same model file as one whose totals were computed from the components' pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/db/model_direct.h"
#include "core/model_header.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"
#include "results/output_sums.h"
#include "tests/results/out_fixture.h"
#include "tests/support/saved_streams.h"

namespace {

// Writes the same component values into two model files, the first with the running sums switched
// off and the second with them on, and expects equal saved streams. Each pass creates its model,
// writes rows in a batch, runs the cleanup that adds the totals and closes the file before it is
// read. The switch outlives a test, so TearDown turns it on again, also after a failed assertion.
class OutputSumsSavedTest : public OutTest {
protected:
    void TearDown() override
    {
        OutSums_SetEnabled(true);
        OutTest::TearDown();
    }
};

}  // namespace

TEST_F(OutputSumsSavedTest, TotalsFromSumsSaveTheSameModelAsTotalsFromThePages)
{
    // Nodes with gaps over several pages; translations and rotations written as rows in pieces,
    // the batch written between them, two sets.
    std::vector<int32_t> nodes;
    // Leaving out each multiple of 97 gives 5939 nodes with 61 gaps.
    for (int32_t id = 1; id <= 6000; id++)
        if (id % 97 != 0) nodes.push_back(id);
    std::vector<uint8_t> saved[2][3];
    for (int pass = 0; pass < 2; pass++) {
        OutSums_SetEnabled(pass == 1);
        const std::string model = dir + "/sums" + std::to_string(pass) + ".mod";
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings settings;
        ASSERT_TRUE(ModelDirect_Create(model.c_str(), &settings));
        Make(DBT_NODE, nodes);
        std::vector<int32_t> sets;
        {
            OutBulkScope bulk;
            for (int32_t s = 0; s < 2; s++) {
                const int32_t set = Out_CreateSet(1, 1, s, "s");
                ASSERT_NE(set, 0);
                sets.push_back(set);
                // The components leave out 1 and 5, the vectors that the cleanup has to add.
                static const int32_t kIds[6] = {2, 3, 4, 6, 7, 8};
                int32_t ds[6];
                for (int32_t k = 0; k < 6; k++) ASSERT_NE(ds[k] = Out_FindOrCreateVector(set, kIds[k], 1, "c"), 0);
                // Pieces of 1700 nodes make three full ones and a last one of 839.
                for (size_t from = 0; from < nodes.size(); from += 1700) {
                    const size_t n = std::min<size_t>(1700, nodes.size() - from);
                    std::vector<float> rows(n * 6);
                    for (size_t r = 0; r < n; r++)
                        for (size_t k = 0; k < 6; k++)
                            rows[r * 6 + k] = (float)((nodes[from + r] * 31 + (int32_t)k * 7 + s) % 2001 - 1000) * 0.37f;
                    ASSERT_TRUE(Out_PutFloatRows(6, ds, (int32_t)n, nodes.data() + from, rows.data()));
                    // Writing the batch out after each piece makes the sums carry on over four
                    // separate writes.
                    ASSERT_TRUE(Out_FlushBulk());
                }
            }
            ASSERT_TRUE(bulk.End());
        }
        for (int32_t set : sets) ASSERT_TRUE(Out_RunCleanup(set, true, true, true));
        // If neither pass made totals, the files could agree without testing anything.
        ASSERT_TRUE(Out_VectorExists(sets[0], 1) && Out_VectorExists(sets[1], 5));
        ASSERT_TRUE(ModelDirect_Close(true));
        // A fatal failure inside the helper only leaves the helper; this wrapper stops the test
        // too.
        ASSERT_NO_FATAL_FAILURE(SavedStream_Comparable(model, saved[pass]));
    }
    // The size check keeps two nearly empty streams from passing as equal.
    EXPECT_GT(saved[0][0].size(), (size_t)100 * 4096);
    SavedStream_ExpectSame(saved[0], saved[1]);
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    // Both passes closed their models, so a new one is open when the fixture's teardown runs.
    ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &settings));
}
