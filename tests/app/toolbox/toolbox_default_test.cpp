// The toolbox library that ships beside the program: with no library of its own named, Tools,
// Toolbox opens it, and its first entry saves the model as File, Save does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

TEST(ToolboxDefault, OpensWithoutALibraryOfTheUsersOwnAndItsEntriesRunTheirCommands)
{
    TempFolder dir;
    // Point 1 is saved with the model's name; point 2 only by the toolbox's Save entry.
    std::ofstream(dir.File("save.prg")) << "#DELAY(1)\n{~1152}<@10011>1<@10012>2<@10013>3<OK><Esc>\n"
                                        << "{FA}p.mod<OK>\n{~1152}<@10011>2<@10012>2<@10013>3<OK><Esc>\n"
                                        << "{~1108}<@12001><PUSH>\n";
    const TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "save.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Unable to Open or Create Library"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Unable to set focus"), std::string::npos) << run.out;
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "p.mod"});
    EXPECT_NE(dump.out.find("type 3: 2 records"), std::string::npos) << dump.out << dump.err;
}

}  // namespace
