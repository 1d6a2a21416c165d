// Dataset 2414: a file written by a separate program from the format's layout (displacements,
// temperatures, reactions with three values per node, Hex20 and Tetra10 stresses at their nodes,
// two datasets sharing a case, a record with more values than vectors) reads as it was written.
#include <fstream>
#include <string>

#include "core/records/output_record.h"
#include "results/output_store.h"
#include "tests/interfaces/unv/unv_fixture.h"
#include "tests/results/out_both_ways.h"
#include "tests/mesh/mesh_readback.h"

TEST_F(UnvTest, ResultsReadAsWritten)
{
    MeshTest_Shell("/usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) +
                   "/tests/interfaces/unv/unv_results_writer.py " + File("r.unv") + " " + File("want.txt"));
    ASSERT_TRUE(Unv_ReadFile(File("r.unv").c_str()));
    // Sets in the order of their first dataset: case 1 (displacements and stresses), 2, 3.
    int32_t sets[4] = {};
    int32_t n = 0;
    for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) {
        ASSERT_LT(n, 3);
        sets[++n] = id;
        OutputSetRecord s{};
        ASSERT_TRUE(Out_ReadSet(id, &s));
        EXPECT_EQ(std::string(s.title), "Orvessa Case " + std::to_string(n));
    }
    ASSERT_EQ(n, 3);
    std::ifstream want(File("want.txt"));
    int32_t checked = 0, caseNo = 0, vector = 0, entity = 0;
    double value = 0.0;
    while (want >> caseNo >> vector >> entity >> value) {
        const int32_t dataSet = Out_GetVectorDataSet(sets[caseNo], vector);
        ASSERT_NE(dataSet, 0) << "case " << caseNo << " vector " << vector;
        float got = 0.0f;
        ASSERT_TRUE(Out_GetValue(dataSet, entity, &got)) << vector << " " << entity;
        EXPECT_FLOAT_EQ(got, static_cast<float>(value))
            << "case " << caseNo << " vector " << vector << " entity " << entity;
        ++checked;
    }
    EXPECT_EQ(checked, 116);
    // Reactions came with three values: the moments were not made up.
    const int32_t moment = Out_GetVectorDataSet(sets[2], 56);
    float stale = 0.0f;
    EXPECT_TRUE(moment == 0 || !Out_GetValue(moment, 3, &stale));
    OutputVectorRecord temperature{};
    ASSERT_TRUE(Out_ReadVector(sets[2], 31, &temperature));
    EXPECT_EQ(std::string(temperature.title), "Temperature");
}

TEST_F(UnvTest, ResreadTakesUniversalFiles)
{
    MeshTest_Shell("/usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) +
                   "/tests/interfaces/unv/unv_results_writer.py " + File("r.unv") + " " + File("want.txt"));
    const std::string out =
        MeshTest_Shell(std::string(TARKO_BINARY_DIR) + "/tools/resread unv " + File("r.unv") + " 2>/dev/null");
    EXPECT_NE(out.find("\"Orvessa Case 3\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"SolidC8 Z Normal Stress\""), std::string::npos) << out;
}

TEST_F(UnvTest, ResultsReadValueByValueOrThroughTheBatchStoreTheSameRecords)
{
    MeshTest_Shell("/usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) +
                   "/tests/interfaces/unv/unv_results_writer.py " + File("r.unv") + " " + File("want.txt"));
    EXPECT_GT(OutBoth_ExpectSameRecords([&] { return Unv_ReadFile(File("r.unv").c_str()); }), 10u);
}
