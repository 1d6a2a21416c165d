// Principal values written straight from their columns save the same model file as the same
// columns gathered by a batch and written from its copies: pieces of many rows, rows skipped where
// a component has no value, and batches written part way through a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"
#include "tests/results/out_fixture.h"
#include "tests/support/saved_streams.h"

namespace {

class OutputColumnBatchTest : public OutTest {
protected:
    void TearDown() override
    {
        Out_SetColumnBatches(true);
        Out_SetBulkFlushValues(0);
        OutTest::TearDown();
    }
};

}  // namespace

TEST_F(OutputColumnBatchTest, PrincipalValuesSaveTheSameModelStraightOrGathered)
{
    // More elements than one piece of rows; Y stress missing at every seventh, so that rows are
    // left out within pieces. A batch written every 1003 values ends part way through a row.
    constexpr int32_t ELEMENTS = 70000;
    for (size_t flushAt : {(size_t)1003, (size_t)0}) {
        SCOPED_TRACE(flushAt);
        std::vector<uint8_t> saved[2][3];
        for (int pass = 0; pass < 2; pass++) {
            Out_SetColumnBatches(pass == 1);
            Out_SetBulkFlushValues(flushAt);
            const std::string model = dir + "/columns" + std::to_string(pass) + ".mod";
            ModelDirect_Reset();
            Db_RegisterAllRecordSizes();
            DbCacheSettings settings;
            ASSERT_TRUE(ModelDirect_Create(model.c_str(), &settings));
            MakeRange(DBT_ELEMENT, 1, ELEMENTS);
            int32_t set = 0;
            {
                OutBulkScope bulk;
                ASSERT_NE(set = Out_CreateSet(1, 1, 1.0, "s"), 0);
                for (int32_t k = 0; k < 6; k++) {
                    const int32_t ds = Out_FindOrCreateVector(set, 60010 + k, 4, "c");
                    ASSERT_NE(ds, 0);
                    std::vector<int32_t> ids;
                    std::vector<float> values;
                    for (int32_t e = 1; e <= ELEMENTS; e++) {
                        if (k == 1 && e % 7 == 0) continue;
                        ids.push_back(e);
                        values.push_back((float)((e * 31 + k * 977) % 2001 - 1000) * 0.37f);
                    }
                    ASSERT_TRUE(Out_PutIdValuePairs((int32_t)ids.size(), ds, ids.data(), values.data()));
                }
                ASSERT_TRUE(bulk.End());
            }
            ASSERT_TRUE(Out_RunCleanup(set, true, true, true));
            ASSERT_TRUE(Out_VectorExists(set, 60016) && Out_VectorExists(set, 60031));
            ASSERT_TRUE(ModelDirect_Close(true));
            ASSERT_NO_FATAL_FAILURE(SavedStream_Comparable(model, saved[pass]));
        }
        EXPECT_GT(saved[0][0].size(), (size_t)100 * 4096);
        SavedStream_ExpectSame(saved[0], saved[1]);
    }
}
