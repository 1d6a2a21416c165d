// The built program reads a SAP4 results file through File, Import, Analysis Results from a
// program file (SAP4, the file, Yes to begin, No to corner output) and saves the model; dbtool
// shows the sets and vectors, and resread sap4 lists the same sets for the same file. The
// frame's static deck imports through File, Import, Analysis Model into an empty model.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/interfaces/sap4/sap_frame.h"
#include "tests/interfaces/sap4/sap_results_frame.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string kSapDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kSapResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";

TEST(SapResultsEndToEnd, ProgramFileReadsTheFrameResults)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    ASSERT_TRUE(SapStaticFrameResults(false).Save(dir.File("frame.011")));
    std::ofstream(dir.File("read_011.prg"))
        << "#DELAY(1)\n{FIR}<@14018><SP><OK>frame.011<OK>#OPT(Y)\n#OPT(N)\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "read_011.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(kSapDbtool, dir.path, {"output", "frame.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"SAP4 Case 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"SAP4 Case 2\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 2 3183 kind 8 type 4 min 20 max 20 \"Truss Axial Stress\""), std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("\"SolC8 S31 Shear Stress\""), std::string::npos) << out.out;

    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("again.mod")), "");
    const TarkoRun listed = RunBuiltProgram(kSapResread, dir.path, {"sap4", "frame.011", "--model", "again.mod"});
    EXPECT_EQ(listed.status, 0) << listed.out << listed.err;
    EXPECT_NE(listed.out.find("\"SAP4 Case 2\""), std::string::npos) << listed.out;
    SapW cut;
    cut.bytes = SapStaticFrameResults().bytes.substr(0, 700);
    ASSERT_TRUE(cut.Save(dir.File("cut.011")));
    EXPECT_EQ(RunBuiltProgram(kSapResread, dir.path, {"sap4", "cut.011"}).status, 2);
}

TEST(SapResultsEndToEnd, ProgramFileImportsTheFramesDeck)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("", dir.File("empty.mod")), "");
    {
        std::ifstream golden(std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/golden/frame_static.sap",
                             std::ios::binary);
        std::ofstream(dir.File("frame.sap"), std::ios::binary) << golden.rdbuf();
    }
    // The frame's brick is warped on purpose: its check fails (10065, then 10070 and 10088 in boxes),
    // it is stored all the same and the run ends with the error status of a batch run.
    std::ofstream(dir.File("import.prg"))
        << "#DELAY(1)\n{FIM}<@14018><SP><OK>frame.sap<OK>\n<OK>\n<OK>\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "import.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Bad Geometry Element 4."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("deck imported"), std::string::npos) << run.out;
    // Each group numbers its elements from 1; the groups after the first get the IDs after the
    // model's highest, and the run says which.
    EXPECT_EQ(run.out.find("Group 1: Element"), std::string::npos) << run.out;
    for (const char* moved : {"Group 2: Element 1 to 1 of the file numbered 2 to 2.",
                              "Group 3: Element 1 to 1 of the file numbered 3 to 3.",
                              "Group 4: Element 1 to 1 of the file numbered 4 to 4."})
        EXPECT_NE(run.out.find(moved), std::string::npos) << moved << "\n" << run.out;
    const TarkoRun dump = RunBuiltProgram(kSapDbtool, dir.path, {"dump", "empty.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 7: 18 records"), std::string::npos) << dump.out;  // nodes
    EXPECT_NE(dump.out.find("type 8: 4 records"), std::string::npos) << dump.out;   // elements
    EXPECT_NE(dump.out.find("type 12: 2 records"), std::string::npos) << dump.out;  // load sets
}

}  // namespace
