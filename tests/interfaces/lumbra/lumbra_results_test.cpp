// The Lumbra results reader on hand-written files: displacements with three and with six values
// (the sixth on a continuation line), element results of twelve values on two lines, a nodal file
// above the 200-value limit (refused before anything is stored), record lines without an ID, and
// a file that ends inside its header; and the program reading a displacement file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "core/util/line_reader.h"
#include "interfaces/lumbra/lumbra_results.h"
#include "platform/cfb/cfb.h"
#include "tests/interfaces/tovel/tovel_frame.h"
#include "tests/results/out_both_ways.h"
#include "tests/support/fixture_model.h"
#include "tests/support/output_lookup.h"
#include "tests/support/tarko_child.h"

namespace {

// Gives each test the frame model, open in a temporary folder of its own, with the history file
// and the results files beside it.
class LumbraResultsTest : public ::testing::Test, protected OutputLookup {
protected:
    std::string dir;
    void SetUp() override
    {
        // These modules keep their state for the whole process, so what an earlier test left is
        // cleared before anything is opened.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Txt_ResetReader();
        Db_RegisterAllRecordSizes();
        std::string tmpl = "/tmp/tarko_lmbres_XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs a string it can change. dir is
        // set only once this has worked and stays empty otherwise.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, dir + "/frame.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/frame.mod").c_str(), &s));
    }
    // The modules are reset before the folder goes, since the open model and the history file lie
    // in it.
    void TearDown() override
    {
        Txt_ResetReader();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        // With an error code remove_all reports a failure instead of throwing out of the teardown.
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string File(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the text is complete on
        // disk before the path is used. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// Columns: an 8-column ID, then 13-column values.
std::string Row(const char* id, std::initializer_list<double> values)
{
    char buf[256];
    std::string out;
    // An empty ID gives eight blanks, which makes a record line without an ID.
    std::snprintf(buf, sizeof buf, "%8s", id);
    out += buf;
    for (double v : values) {
        // Thirteen columns leave room for the sign: -2.50000E-01 takes twelve, so a blank still
        // parts it from its neighbour.
        std::snprintf(buf, sizeof buf, "%13.5E", v);
        out += buf;
    }
    return out + "\n";
}

// A line of values with no ID column, the first starting in column 1: the continuation of a Row,
// or a line of element results.
std::string Values(std::initializer_list<double> values)
{
    std::string out;
    char buf[32];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, "%13.5E", v);
        out += buf;
    }
    return out + "\n";
}

TEST_F(LumbraResultsTest, DisplacementsWithThreeAndSixValues)
{
    // Four header lines come first: the title, the number of values and two more. The record with
    // a blank ID stands between nodes 1 and 17 to show that reading goes on after it.
    const std::string three =
        File("three.dis", "Frame run 1\n  NODES 3\nheader 3\nheader 4\n" + Row("1", {0.5, -0.25, 1e-3}) +
                              Row("", {9, 9, 9}) + Row("17", {1, 2, 3}));
    int32_t set = 0;
    ASSERT_TRUE(Lmb_ReadResultsFile(LMB_RESULTS_DISPLACEMENT, three.c_str(), &set));
    ASSERT_GT(set, 0);
    EXPECT_EQ(SetTitle(set), "Frame run 1");
    // The three translations go to vectors 2, 3 and 4 in the order of the columns, and the
    // rotations of a six-value file to 6, 7 and 8.
    EXPECT_FLOAT_EQ(Value(set, 2, 1), 0.5f);
    EXPECT_FLOAT_EQ(Value(set, 3, 1), -0.25f);
    EXPECT_FLOAT_EQ(Value(set, 4, 17), 3.0f);
    EXPECT_TRUE(std::isnan(Value(set, 6, 1)));  // no rotation vectors for three values
    EXPECT_EQ(VectorTitle(set, 2), "T1 Translation");

    // Five values fit on the ID line and the sixth follows alone. The second node shows that the
    // continuation line is not taken for a record of its own.
    const std::string six = File("six.dis", "Frame run 2\n 6\n\n\n" + Row("2", {1, 2, 3, 4, 5}) + Values({6}) +
                                                Row("3", {-1, -2, -3, -4, -5}) + Values({-6}));
    int32_t second = 0;
    ASSERT_TRUE(Lmb_ReadResultsFile(LMB_RESULTS_DISPLACEMENT, six.c_str(), &second));
    EXPECT_FLOAT_EQ(Value(second, 7, 2), 5.0f);
    EXPECT_FLOAT_EQ(Value(second, 8, 2), 6.0f);
    EXPECT_FLOAT_EQ(Value(second, 8, 3), -6.0f);
    EXPECT_EQ(VectorTitle(second, 8), "R3 Rotation");
}

TEST_F(LumbraResultsTest, ElementResultsOfTwelveValuesOnTwoLines)
{
    // The second line starts with the twelve values an element has. Each element then has an ID
    // line and two lines of six values.
    const std::string els =
        File("frame.els", "Stresses\n12 2\n\n\n       4       0\n" + Values({1, 2, 3, 4, 5, 6}) +
                              Values({7, 8, 9, 10, 11, 12}) + "       7       0\n" + Values({-1, -2, -3, -4, -5, -6}) +
                              Values({-7, -8, -9, -10, -11, -12}));
    int32_t set = 0;
    ASSERT_TRUE(Lmb_ReadResultsFile(LMB_RESULTS_ELEMENT, els.c_str(), &set));
    // Value k goes to vector 90000 + k, so 90007 is the first value of the second line, -7 for
    // element 7.
    EXPECT_FLOAT_EQ(Value(set, 90001, 4), 1.0f);
    EXPECT_FLOAT_EQ(Value(set, 90012, 4), 12.0f);
    EXPECT_FLOAT_EQ(Value(set, 90007, 7), -7.0f);
    EXPECT_EQ(VectorTitle(set, 90012), "LUMBRA Elem Output 12");
}

TEST_F(LumbraResultsTest, AReadValueByValueOrThroughTheBatchStoresTheSameRecords)
{
    std::string rows;
    // The nodes come in falling order, 90 down to 3 in steps of 3, and the elements below as 4 and
    // then 2, so neither way of storing can count on sorted IDs.
    for (int32_t n = 30; n >= 1; n--) rows += Row(std::to_string(n * 3).c_str(), {0.5 * n, -0.25, 1e-3 * n, 1.0 * n, -1.0 * n}) + Values({0.0});
    const std::string dis = File("both.dis", "Frame run 3\n 6\n\n\n" + rows);
    const std::string els = File("both.els", "Stresses\n12 2\n\n\n       4       0\n" + Values({1, 2, 3, 4, 5, 6}) +
                                                 Values({7, 8, 9, 10, 11, 12}) + "       2       0\n" +
                                                 Values({-1, -2, -3, -4, -5, -6}) + Values({-7, -8, -9, -10, -11, -12}));
    // The lambda reads both files each time it is run, and reports failure if either is refused.
    // The lower bound on the count returned keeps the comparison from passing on an empty result.
    EXPECT_GT(OutBoth_ExpectSameRecords([&] {
                  int32_t a = 0, b = 0;
                  return Lmb_ReadResultsFile(LMB_RESULTS_DISPLACEMENT, dis.c_str(), &a) &&
                         Lmb_ReadResultsFile(LMB_RESULTS_ELEMENT, els.c_str(), &b);
              }),
              10u);
}

// Above the limit, or a file ending in its header: refused, and no output set is made.
TEST_F(LumbraResultsTest, RefusedFilesStoreNothing)
{
    // 201 is one above the nodal limit, 7 is one more than a displacement can have, and the third
    // file stops after two of its four header lines.
    const struct {
        int32_t kind;
        const char* name;
        std::string text;
    } rows[] = {{LMB_RESULTS_NODAL, "big.nod", "Big\n 201\n\n\n" + Row("1", {1})},
                {LMB_RESULTS_DISPLACEMENT, "seven.dis", "Seven\n 7\n\n\n" + Row("1", {1})},
                {LMB_RESULTS_NODAL, "short.nod", "Short\n 2\n"}};
    for (const auto& r : rows) {
        // Starts at 0 for each file, so a set number written before the refusal would show.
        int32_t set = 0;
        EXPECT_FALSE(Lmb_ReadResultsFile(r.kind, File(r.name, r.text).c_str(), &set)) << r.name;
        EXPECT_EQ(set, 0) << r.name;
    }
    // Counted once after all three refusals; the frame model has no output sets of its own.
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 0);
}

}  // namespace

namespace {

// File Import Results through the program: the translate dialog (Lumbra), Yes to the displacement
// file, No to the element and nodal files and to more files; the saved model holds the set.
TEST(LumbraResultsEndToEnd, ProgramReadsADisplacementFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, dir.File("frame.mod")), "");
    // The stream has no name and closes with the statement, so the program started below finds the
    // whole file.
    std::ofstream(dir.File("frame.dis")) << "Frame run\n 3\n\n\n"
                                         << Row("1", {0.5, -0.25, 1e-3}) << Row("17", {1, 2, 3});
    // Each #OPT answers one question, in the order in which the program asks them, so the answers
    // must change if that order does.
    std::ofstream(dir.File("read.prg"))
        << "#DELAY(1)\n{FIR}<@14008><SP><OK>#OPT(Y)\nframe.dis<OK>#OPT(N)\n#OPT(N)\n#OPT(N)\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "read.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Reading DISPLACEMENTS, Case 1."), std::string::npos) << run.out;
    // A separate process reads the model from disk, so the values must have been saved and not
    // only held in memory.
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"output", "frame.mod", "--values"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("set 1 0 \"Frame run\"\n"), std::string::npos) << dump.out;
    // A value line gives the set, the vector, the entity and the value: this is T1 of node 1. The
    // line breaks around it make the whole line match, so 0.5 cannot match the start of a longer
    // number.
    EXPECT_NE(dump.out.find("\nvalue 1 2 1 0.5\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\nvalue 1 4 17 3\n"), std::string::npos) << dump.out;
}

}  // namespace

namespace {

// resread lumbra reads the files beside the one named into one output set: here the displacement
// and the nodal file (no element file exists).
TEST(LumbraResultsEndToEnd, ResreadReadsTheFilesBesideTheOneNamed)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, dir.File("frame.mod")), "");
    // Both files share the name before the extension; only run.dis is named on the command line.
    std::ofstream(dir.File("run.dis")) << "Run\n 3\n\n\n" << Row("2", {1, 2, 3});
    std::ofstream(dir.File("run.nod")) << "Run\n 2\n\n\n" << Row("5", {7, 8});
    const TarkoRun run = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/resread", dir.path,
                                         {"lumbra", "run.dis", "--model", "frame.mod", "--values"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("set 1 0 \"Run\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nvalue 1 3 2 2\n"), std::string::npos) << run.out;
    // The second nodal value of node 5 is in vector 2002 of set 1, the same set that holds the
    // displacements.
    EXPECT_NE(run.out.find("\nvalue 1 2002 5 8\n"), std::string::npos) << run.out;
    // With no element file beside the others, no element vector may appear.
    EXPECT_EQ(run.out.find("\"LUMBRA Elem Output"), std::string::npos) << run.out;
}

}  // namespace
