// The MARC post file reader: files written by t16_writer.py, plain and with record marks cut
// anywhere, in both byte orders and two revisions, read into the mesh and one output set per
// increment; damaged files end with the message of the block being read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/db/db_typed.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/marc/marc_results.h"
#include "results/output_bulk.h"
#include "tests/support/output_lookup.h"
#include "tests/support/scratch_model.h"

namespace {

class MarcReadTest : public ScratchModelTest, protected OutputLookup {
protected:
    void SetUp() override { OpenScratchModel("marc", 6000); }
    void TearDown() override { CloseScratchModel(); }
    std::string Write(const std::string& json)
    {
        const std::string path = dir + "/job.t16";
        const std::string cmd = "/usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) +
                                "/tests/interfaces/marc/t16_writer.py " + path + " '" + json + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return path;
    }
    static std::vector<int32_t> Sets()
    {
        std::vector<int32_t> sets;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) sets.push_back(id);
        return sets;
    }
    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
    static int32_t FirstLineWith(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return i;
        return 0;
    }
    static int32_t LinesWith(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) n++;
        return n;
    }
    // The writer's values of the increments kept (increment index -> set).
    void ExpectValues(const std::map<int32_t, int32_t>& setOf)
    {
        std::ifstream in(dir + "/expected.txt");
        std::string tag;
        int32_t inc, vector, node, checked = 0;
        double value;
        while (in >> tag >> inc >> vector >> node >> value) {
            if (!setOf.count(inc)) continue;
            ASSERT_NEAR(Value(setOf.at(inc), vector, node), value, 1e-6 * (1 + std::fabs(value)))
                << inc << " " << vector << " " << node;
            checked++;
        }
        EXPECT_GT(checked, 0);
    }
    // Every vector of a set names the extremes of the values it holds: the highest and the lowest,
    // each at the lowest ID that holds it.
    static void ExpectExtremes(int32_t set)
    {
        int32_t checked = 0;
        for (int32_t v = Out_FirstVectorFrom(set, 1); !Id_IsNone(v); v = Out_FirstVectorFrom(set, v + 1)) {
            OutputVectorRecord r;
            ASSERT_TRUE(Out_ReadVector(set, v, &r));
            std::vector<int32_t> ids;
            std::vector<float> values;
            ASSERT_TRUE(Out_GetVectorValues(r.dataSet, &ids, &values));
            if (values.empty()) continue;
            size_t hi = 0, lo = 0;
            for (size_t i = 1; i < values.size(); i++) {
                if (values[i] > values[hi]) hi = i;
                if (values[i] < values[lo]) lo = i;
            }
            EXPECT_EQ(r.maxValue, values[hi]) << "vector " << v;
            EXPECT_EQ(r.maxId, ids[hi]) << "vector " << v;
            EXPECT_EQ(r.minValue, values[lo]) << "vector " << v;
            EXPECT_EQ(r.minId, ids[lo]) << "vector " << v;
            checked++;
        }
        EXPECT_GT(checked, 0);
    }
};

TEST_F(MarcReadTest, PlainAndFramedFilesInBothByteOrders)
{
    const char* const cases[] = {
        R"({"endian": "<"})",
        R"({"endian": ">"})",
        R"({"endian": "<", "framed": 1})",
        R"({"endian": ">", "framed": 1, "chunk": 100})",
        R"({"endian": ">", "version": 6})",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        CloseScratchModel();
        OpenScratchModel("marc", 6000);
        EXPECT_TRUE(Marc_ReadResults(nullptr, Write(c).c_str(), false));
        EXPECT_EQ(Count(DBT_NODE), 12);
        EXPECT_EQ(Count(DBT_ELEMENT), 7);
        EXPECT_EQ(Count(DBT_MATERIAL), 1);
        EXPECT_EQ(Count(DBT_PROPERTY), 4);  // solid, plate, plane strain, beam
        const std::vector<int32_t> sets = Sets();
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(SetTitle(sets[0]), "Step 1,0 Time 0.5");
        EXPECT_EQ(Set(sets[1]).sourceCode, MARC_PROGRAM);
        EXPECT_NEAR(Set(sets[1]).value, 1.0, 1e-9);
        EXPECT_EQ(VectorTitle(sets[0], 42), "T1 Applied Force");
        ExpectValues({{0, sets[0]}, {1, sets[1]}});
        NodeRecord n;
        ASSERT_TRUE(Db_Read(16, &n));
        EXPECT_DOUBLE_EQ(n.x, 1.0);
        EXPECT_DOUBLE_EQ(n.z, 1.0);
        ElementRecord e;
        ASSERT_TRUE(Db_Read(1, &e));
        EXPECT_EQ(e.topology, TOPO_BRICK8);
        ASSERT_TRUE(Db_Read(2, &e));
        EXPECT_EQ(e.topology, TOPO_WEDGE6);
        EXPECT_EQ(e.node[3], 0);
        EXPECT_EQ(e.node[7], 0);
        EXPECT_EQ(e.node[6], 16);
        ASSERT_TRUE(Db_Read(4, &e));
        EXPECT_EQ(e.topology, TOPO_TRIA3);
        EXPECT_EQ(e.elemType, 17);
        ASSERT_TRUE(Db_Read(5, &e));
        EXPECT_EQ(e.elemType, 19);
        EXPECT_EQ(e.formulation, 0x400000);
        ASSERT_TRUE(Db_Read(6, &e));  // along X: Z x the axis
        EXPECT_EQ(e.topology, TOPO_LINE2);
        EXPECT_DOUBLE_EQ(e.orient[1], 1.0);
        ASSERT_TRUE(Db_Read(7, &e));  // along Z: global X
        EXPECT_DOUBLE_EQ(e.orient[0], 1.0);
        EXPECT_DOUBLE_EQ(e.orient[2], 0.0);
    }
}

TEST_F(MarcReadTest, ModelOnlyAndResultsOverAnExistingModel)
{
    const std::string path = Write(R"({"framed": 1, "chunk": 52})");
    EXPECT_TRUE(Marc_ReadResults(nullptr, path.c_str(), true));
    EXPECT_EQ(Count(DBT_ELEMENT), 7);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    EXPECT_TRUE(Marc_ReadResults(nullptr, path.c_str(), false));
    EXPECT_EQ(Count(DBT_ELEMENT), 7);
    EXPECT_EQ(Count(DBT_PROPERTY), 4);
    EXPECT_EQ(Count(DBT_MATERIAL), 1);
    const std::vector<int32_t> sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    ExpectValues({{0, sets[0]}, {1, sets[1]}});
}

TEST_F(MarcReadTest, NewModelDataInAnIncrementIsReadAgain)
{
    EXPECT_TRUE(Marc_ReadResults(nullptr, Write(R"({"new_model": 1, "increments": 3})").c_str(), false));
    const std::vector<int32_t> sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    ExpectValues({{0, sets[0]}, {1, sets[1]}, {2, sets[2]}});
}

TEST_F(MarcReadTest, DamagedFilesEndWithTheBlockReached)
{
    // A wrong trailing mark late in the file: the increments before it stay.
    EXPECT_FALSE(Marc_ReadResults(nullptr, Write(R"({"framed": 1, "chunk": 200, "bad_trail": -3})").c_str(), false));
    EXPECT_EQ(LinesWith("Corrupted Results Record"), 1);
    EXPECT_EQ(LinesWith("Error Reading Data Block"), 1);
    EXPECT_GE(Count(DBT_OUTPUT_SET), 1);
    // Cut inside the second increment's nodal results.
    CloseScratchModel();
    OpenScratchModel("marc", 6000);
    std::string path = Write("{}");
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    ASSERT_EQ(truncate(path.c_str(), size - 40), 0);
    EXPECT_FALSE(Marc_ReadResults(nullptr, path.c_str(), false));
    EXPECT_EQ(LinesWith("Error Reading Data Block 24, Nodal Results"), 1) << LastLine();
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    ExpectValues({{0, Sets()[0]}});
    // A negative count in the header, and an element node that is not among the nodes.
    for (const std::pair<long, int32_t>& patch :
         {std::pair<long, int32_t>{280 + 4, -12}, {280 + 72 + 48 + 12 + 12, 999}}) {
        CloseScratchModel();
        OpenScratchModel("marc", 6000);
        path = Write("{}");
        f = std::fopen(path.c_str(), "r+b");
        std::fseek(f, patch.first, SEEK_SET);
        std::fwrite(&patch.second, 4, 1, f);
        std::fclose(f);
        EXPECT_FALSE(Marc_ReadResults(nullptr, path.c_str(), false));
        EXPECT_EQ(Count(DBT_NODE), 0);
        EXPECT_EQ(Count(DBT_ELEMENT), 0);
        EXPECT_EQ(LinesWith("Corrupted Data Block"), 1) << LastLine();
    }
    EXPECT_FALSE(Marc_ReadResults(nullptr, (dir + "/none.t16").c_str(), false));
    EXPECT_EQ(LinesWith("Unable to open file"), 1);
}

TEST(MarcElementKinds, TableRows)
{
    struct Row {
        int32_t marc, elemType, topology, formulation;
    };
    const Row rows[] = {
        {3, 19, TOPO_QUAD4, 0x400000},    {114, 19, TOPO_QUAD4, 0x420000},   {134, 25, TOPO_TETRA4, 0},
        {61, 26, TOPO_BRICK20, 0x120000}, {130, 26, TOPO_TETRA10, 0x100000}, {138, 17, TOPO_TRIA3, 0x40000},
        {66, 24, TOPO_QUAD8, 0x500000},   {52, 5, TOPO_LINE2, 0x100000},     {14, 3, TOPO_LINE2, 0}};
    for (const Row& r : rows) {
        MarcElementKind k;
        ASSERT_TRUE(Marc_ElementKind(r.marc, &k)) << r.marc;
        EXPECT_EQ(k.elemType, r.elemType) << r.marc;
        EXPECT_EQ(k.topology, r.topology) << r.marc;
        EXPECT_EQ(k.formulation, r.formulation) << r.marc;
    }
    MarcElementKind k;
    EXPECT_FALSE(Marc_ElementKind(1, &k));
}

}  // namespace

namespace {

TEST_F(MarcReadTest, ElementResultsAtCornersAndCentroids)
{
    for (const char* c : {R"({"elem_vars": [311, 301, 7, 1311, 2311]})",
                          R"({"elem_vars": [311, 301, 7, 1311, 2311], "framed": 1, "chunk": 96, "endian": ">"})"}) {
        SCOPED_TRACE(c);
        CloseScratchModel();
        OpenScratchModel("marc", 6000);
        EXPECT_TRUE(Marc_ReadResults(nullptr, Write(c).c_str(), false));
        const std::vector<int32_t> sets = Sets();
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(VectorTitle(sets[0], 60010), "Solid X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 60010 + 10000 + 200), "SolidC2 X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7220), "Plate Mid X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7020), "Plate Top X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7420), "Plate Bot X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7020 + 93400), "PltC1 Mid X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7088 + 200), "Plate Mid Plastic Strain");
        ExpectValues({{0, sets[0]}, {1, sets[1]}});  // nodal, corner and centroid values alike
    }
}

}  // namespace

namespace {

TEST_F(MarcReadTest, ElementResultsOfManyPiecesAndAMarkCutLateInTheirBlock)
{
    // 14,000 elements of 40 values: each increment's element results are read in several pieces.
    const std::string many = R"({"elem_vars": [311, 301, 7, 1311, 2311], "copies": 2000, "expect_every": 97)";
    for (const std::string tail : {"}", R"(, "framed": 1, "chunk": 4096, "endian": ">"})"}) {
        SCOPED_TRACE(tail);
        CloseScratchModel();
        OpenScratchModel("marc", 6000);
        EXPECT_TRUE(Marc_ReadResults(nullptr, Write(many + tail).c_str(), false));
        const std::vector<int32_t> sets = Sets();
        ASSERT_EQ(sets.size(), 2u);
        ExpectValues({{0, sets[0]}, {1, sets[1]}});
        for (int32_t set : sets) ExpectExtremes(set);
    }
    // A bad trailing mark late in the last increment's element results: the mark is said once,
    // before the block's failure, and the values read before it stay.
    CloseScratchModel();
    OpenScratchModel("marc", 6000);
    EXPECT_FALSE(Marc_ReadResults(
        nullptr, Write(many + R"(, "framed": 1, "chunk": 4096, "bad_trail_at": 0.9})").c_str(), false));
    EXPECT_EQ(LinesWith("Corrupted Results Record"), 1);
    EXPECT_EQ(LinesWith("Error Reading Data Block 23"), 1);
    EXPECT_LT(FirstLineWith("Corrupted Results Record"), FirstLineWith("Error Reading Data Block 23"));
    const std::vector<int32_t> sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    ExpectValues({{0, sets[0]}});
    std::ifstream in(dir + "/expected.txt");
    std::string tag;
    int32_t inc, vector, element, before = 0, after = 0;
    double value;
    while (in >> tag >> inc >> vector >> element >> value) {
        if (inc != 1 || vector < 3000) continue;
        if (element < 100 * 97) {  // the first copies: the block's first piece
            ASSERT_NEAR(Value(sets[1], vector, element), value, 1e-6 * (1 + std::fabs(value))) << vector << " " << element;
            before++;
        } else if (element > 100 * 1999) {  // the last copy lies past the mark
            EXPECT_TRUE(std::isnan(Value(sets[1], vector, element))) << vector << " " << element;
            after++;
        }
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

}  // namespace
