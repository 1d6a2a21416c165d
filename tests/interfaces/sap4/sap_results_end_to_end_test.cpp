// The built program reads a SAP4 results file through File, Import, Analysis Results from a
// program file (SAP4, the file, Yes to begin, No to corner output) and saves the model; dbtool
// shows the sets and vectors, and resread sap4 lists the same sets for the same file.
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

}  // namespace
