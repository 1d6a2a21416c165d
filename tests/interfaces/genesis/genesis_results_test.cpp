// The GENESIS results reader: a file of displacement, plate and solid stress blocks of two cases
// and the mode shapes of a third (written by genesis_writer.py) read into one output set per case
// and mode, with the values the writer expects; damaged files end with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/genesis/genesis_results.h"
#include "tests/support/output_lookup.h"
#include "tests/support/scratch_model.h"
#include "tests/support/tarko_child.h"

namespace {

class GenesisTest : public ScratchModelTest, protected OutputLookup {
protected:
    void SetUp() override
    {
        OpenScratchModel("genesis", 4000);
        for (int32_t id = 1; id <= 6; id++) {
            NodeRecord n;
            Ent_InitRecord(DBT_NODE, &n);
            n.x = id;
            ASSERT_TRUE(Db_Write(id, &n));
        }
        for (int32_t id = 1; id <= 3; id++) {
            ElementRecord e;
            Ent_InitRecord(DBT_ELEMENT, &e);
            e.elemType = id < 3 ? 17 : 25;
            e.topology = id < 3 ? TOPO_QUAD4 : TOPO_BRICK8;
            for (int32_t k = 0; k < (id < 3 ? 4 : 8); k++) e.node[k] = 1 + (k + id) % 6;
            ASSERT_TRUE(Db_Write(id, &e));
        }
    }
    void TearDown() override { CloseScratchModel(); }
    std::string WriteFixture()
    {
        const std::string path = dir + "/job.PST";
        const std::string cmd =
            "/usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/genesis/genesis_writer.py " + path;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return path;
    }
    static std::vector<int32_t> Sets()
    {
        std::vector<int32_t> sets;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) sets.push_back(id);
        return sets;
    }
    static int32_t LinesWith(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) n++;
        return n;
    }
    static void Append(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::app) << text; }
};

TEST_F(GenesisTest, CasesAndModesBecomeOutputSetsWithTheirValues)
{
    uint8_t changed = 1;
    EXPECT_EQ(Genesis_ReadResults(&changed, WriteFixture().c_str()), 4);
    EXPECT_EQ(changed, 0);
    const std::vector<int32_t> sets = Sets();
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(SetTitle(sets[0]), "GENESIS Case 1");
    EXPECT_EQ(SetTitle(sets[1]), "GENESIS Case 2");
    EXPECT_EQ(SetTitle(sets[2]), "Mode 1 12.5 Hz");
    EXPECT_EQ(SetTitle(sets[3]), "Mode 2 40.25 Hz");
    EXPECT_EQ(Set(sets[0]).sourceCode, GENESIS_PROGRAM);
    EXPECT_EQ(Set(sets[0]).analysisType, ATYPE_STATIC);
    EXPECT_EQ(Set(sets[3]).analysisType, ATYPE_MODES);
    EXPECT_NEAR(Set(sets[3]).value, 40.25, 1e-9);
    EXPECT_EQ(VectorTitle(sets[0], 7433), "Plate Bot VonMises Stress");
    EXPECT_EQ(VectorTitle(sets[0], 60017), "Solid Min Prin Stress");
    const std::map<std::pair<int32_t, int32_t>, int32_t> setOf = {
        {{1, 0}, sets[0]}, {{2, 0}, sets[1]}, {{3, 1}, sets[2]}, {{3, 2}, sets[3]}};
    std::ifstream in(dir + "/expected.txt");
    std::string tag;
    int32_t caseNumber, mode, vector, entity, checked = 0;
    double value;
    while (in >> tag >> caseNumber >> mode >> vector >> entity >> value) {
        const float got = Value(setOf.at({caseNumber, mode}), vector, entity);
        ASSERT_NEAR(got, value, 1e-6 * (1 + std::fabs(value))) << caseNumber << " " << vector << " " << entity;
        checked++;
    }
    EXPECT_EQ(checked, 2 * (36 + 28) + 13 + 2 * 12);
}

struct GenesisDamage {
    const char* name;
    const char* tail;  // appended to the good file
    const char* message;
    int32_t sets;
    int32_t result;  // -1: the read failed part-way, and the caller takes back what it made
};

const char* const GENESIS_CUT_BLOCK = "       1       0       9       4       6\n1 1 2 3 4 5\n6\n2 1 2\n";

TEST_F(GenesisTest, DamagedBlocksEndTheReadWithAMessage)
{
    const GenesisDamage cases[] = {
        {"header of text", "displacements follow\n", "is not a block header", 4, -1},
        {"negative count", "       1       0       9      -4       6\n", "is not a block header", 4, -1},
        {"cut inside a block", GENESIS_CUT_BLOCK, "ends inside a block", 5, -1},
        {"a value of text", "       9       0       9       1       1\n4 warm\n", "is not a number", 5, 5},
        {"header with missing fields", "       9\n       9       0       8       1       1\n2 77.5\n", "", 6, 6},
    };
    for (const GenesisDamage& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        SetUp();
        const std::string path = WriteFixture();
        Append(path, c.tail);
        EXPECT_EQ(Genesis_ReadResults(nullptr, path.c_str()), c.result);
        EXPECT_EQ((int32_t)Sets().size(), c.sets);
        if (c.message[0] != '\0') EXPECT_EQ(LinesWith(c.message), 1) << LastLine();
    }
    // The last case: the short header reads as case 0 with no records, the next block is read.
    EXPECT_EQ(SetTitle(Sets().back()), "GENESIS Case 8");
    EXPECT_FLOAT_EQ(Value(Sets().back(), 31, 2), 77.5f);
    EXPECT_EQ(Genesis_ReadResults(nullptr, (dir + "/missing.PST").c_str()), 0);
    EXPECT_EQ(LinesWith("Unable to Open File"), 1);
}

}  // namespace

// File, Import, Analysis Results of a GENESIS file from a program file: a whole file makes its four
// sets; a file cut inside a block afterwards is reported and what its read made before the cut is
// taken back, so the model keeps the four sets it had.
TEST(GenesisImport, AFileCutPartWayLeavesTheOutputAsItWas)
{
    TempFolder dir;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const std::string plate = std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/models/plate_4x4.txt";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "plate.mod", plate}).status, 0);
    const std::string writer = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/genesis/genesis_writer.py";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {writer, dir.File("whole.PST")}).status, 0);
    {
        std::ifstream in(dir.File("whole.PST"));
        std::ofstream(dir.File("cut.PST")) << in.rdbuf() << GENESIS_CUT_BLOCK;
    }
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<@14024><SP><OK>whole.PST<OK>\n"
                                           "{FIR}<@14024><SP><OK>cut.PST<OK>\n{FS}\n#ECHO(saved)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "read.prg"});
    EXPECT_NE(run.out.find("saved"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ends inside a block"), std::string::npos) << run.out;
    const std::string output = RunBuiltProgram(dbtool, dir.path, {"output", "plate.mod"}).out;
    EXPECT_NE(output.find("set 4 "), std::string::npos) << output;
    EXPECT_EQ(output.find("set 5 "), std::string::npos) << output;
}
