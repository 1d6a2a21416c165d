// The built program imports an LS-DYNA d3plot as a model (File, Import, Analysis Model) and then
// its states (File, Import, Analysis Results, dialog 386) from a program file; dbtool lists the
// output sets and vectors the read made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string kDynaDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kDynaWriter = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/lsdyna/d3plot_writer.py";

TEST(DynaEndToEnd, ModelThenResultsThroughTheImportCommands)
{
    TempFolder dir;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + kDynaWriter + " " + dir.path + " '{\"endian\": \">\"}'").c_str()), 0);
    ASSERT_EQ(RunBuiltProgram(kDynaDbtool, dir.path, {"create", "empty.mod"}).status, 0);
    std::ofstream(dir.File("read_dyna.prg")) << "#DELAY(1)\n"
                                                "{FIM}<@14031><SP><OK>d3plot<OK>\n"
                                                "{FIR}<@14031><SP><OK>d3plot<OK><OK>\n"
                                                "{FS}\n#ECHO(dyna read)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "read_dyna.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("dyna read"), std::string::npos) << run.out << run.err;
    const TarkoRun dump = RunBuiltProgram(kDynaDbtool, dir.path, {"dump", "empty.mod"});
    EXPECT_NE(dump.out.find("type 7: 24 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: 7 records"), std::string::npos) << dump.out;
    const TarkoRun out = RunBuiltProgram(kDynaDbtool, dir.path, {"output", "empty.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"Step 1 Time 0.001\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"Step 3 Time 0.003\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 3 2 kind 7 type 1"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"Plate Top X Normal Stress\""), std::string::npos) << out.out;
}

TEST(DynaEndToEnd, TheDialogsFinalStepKeepsTheLastState)
{
    TempFolder dir;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + kDynaWriter + " " + dir.path + " '{\"states\": 4}'").c_str()), 0);
    ASSERT_EQ(RunBuiltProgram(kDynaDbtool, dir.path, {"create", "empty.mod"}).status, 0);
    // Dialog 386: "Final", and the elemental results off.
    std::ofstream(dir.File("final.prg")) << "#DELAY(1)\n"
                                            "{FIR}#OPT(Y)<@14031><SP><OK>d3plot<OK><@14006><SP><@13003><SP><OK>\n"
                                            "{FS}\n#ECHO(final read)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "final.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const TarkoRun out = RunBuiltProgram(kDynaDbtool, dir.path, {"output", "empty.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"Step 1 Time 0.004\""), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("\"Step 2 Time"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"T1 Translation\""), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("Stress"), std::string::npos) << out.out;
}

}  // namespace
