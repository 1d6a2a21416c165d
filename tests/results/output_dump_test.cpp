// The text dump of the output store and of a view's display tables (dbtool output), which scripts
// read to recompute results independently.
#include <gtest/gtest.h>

#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "tests/support/tarko_child.h"

// Builds a model with one set, one vector and one display table, closes it, and runs the
// separately built dbtool on the file. The first run must succeed and print exactly the expected
// text, in that order. The second run gives --view without a number and must end with status 2.
TEST(OutputDump, SetsVectorsValuesAndViewTables)
{
    TempFolder dir;
    const std::string mod = dir.File("out.mod");
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Create(mod.c_str(), &settings));
    const int32_t set = Out_CreateSet(0, 1, 2.5, "Load Case");
    const int32_t ds = Out_FindOrCreateVector(set, 1, OTYPE_DISPLACEMENT, "Total Translation");
    const double values[2] = {0.5, -1.25};
    // Two values for consecutive IDs from 7 on: 0.5 belongs to node 7 and -1.25 to node 8, as the
    // dump shows them.
    ASSERT_TRUE(Out_PutValueRange(2, 7, ds, values));
    OutputVectorRecord r;
    ASSERT_TRUE(Out_ReadVector(set, 1, &r));
    ASSERT_TRUE(Out_FinishVector(set, 1, true, &r));
    DeformValueRecord d{1, 2, 3, 4};
    int32_t node = 7;
    // Display table 3, which the dump reaches through "--view 3".
    ASSERT_TRUE(Db_Write(node, &d, 3));
    // The child process opens out.mod for itself, so the model is closed before it starts.
    ASSERT_TRUE(ModelDirect_Close(true));
    ModelDirect_Reset();

    const TarkoRun run = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                         {"output", "out.mod", "--values", "--view", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "set 1 2.5 \"Load Case\"\n"
                       "vector 1 1 kind 7 type 1 min -1.25 max 0.5 \"Total Translation\"\n"
                       "value 1 1 7 0.5\n"
                       "value 1 1 8 -1.25\n"
                       "deform 7 1 2 3 4\n");
    EXPECT_EQ(
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"output", "out.mod", "--view"})
            .status,
        2);
}
