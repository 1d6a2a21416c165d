// Program files reach what a user reaches with the mouse: a toolbox entry pressed from a program
// file plays its text (it makes a point and saves the model, which dbtool then lists), and the
// pick list command 810 takes its entity type in the high word of the command number.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/toolbox/toolbox_library.h"
#include "tests/support/tarko_child.h"

namespace {

std::string ToolboxCommandOutput(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

TEST(ToolboxProgram, APressedEntryMakesAPointThatTheSavedModelHolds)
{
    TempFolder dir;
    ASSERT_TRUE(WritePointToolbox(dir));
    std::ofstream(dir.File("press.prg")) << "#DELAY(1)\n{~1108}<@12001><PUSH>\n";
    const TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "press.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Point 1 Created."), std::string::npos) << run.out;
    const std::string dump =
        ToolboxCommandOutput(std::string(TARKO_BINARY_DIR) + "/tools/dbtool dump '" + dir.File("p.mod") + "' 2>&1");
    EXPECT_NE(dump.find("type 3: 1 records"), std::string::npos) << dump;
}

TEST(ToolboxProgram, PickListCommandTakesItsTypeFromTheCommandNumber)
{
    TempFolder dir;
    // 197418 = 810 + 3 * 65536: pick points.
    std::ofstream(dir.File("pick.prg")) << "#DELAY(1)\n{~1152}<@10011>1<@10012>2<@10013>3<OK><Esc>\n{~197418}<OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "pick.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ifstream f(dir.File("~PICKENT.ZUB"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00", 4));
}

}  // namespace
