// View Options cancelled without a change leaves the model unmodified: File, Exit then asks
// nothing (it asked "has been changed", and without a display the run ended in status 3).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

TEST(ViewOptionsCancel, ACancelThatChangedNothingLeavesTheModelUnmodified)
{
    TempFolder dir;
    std::ofstream(dir.File("v.txt")) << "node 1 0 0 0\nnode 2 1 0 0\nview 1 title=Top\n";
    const TarkoRun load =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"load", "v.mod", "v.txt"});
    ASSERT_EQ(load.status, 0) << load.out << load.err;
    std::ofstream(dir.File("v.prg")) << "#DELAY(1)\n{~2006}<ESC>\n{~1025}\n";
    const TarkoRun run = RunTarko(dir.path, {"v.mod", "-NOSPL", "-P", "v.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("has been changed"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("View Options"), std::string::npos) << run.out;
}

}  // namespace
