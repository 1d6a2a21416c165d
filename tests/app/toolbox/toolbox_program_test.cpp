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
#include "tests/support/fixture_model.h"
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

// Opening and closing the toolbox tiles the views beside it and back, and changes no entity: File
// Exit asks nothing of an unchanged model. A node made after it does make File Exit ask (the
// question then has no answer left: status 3, and standard error names it).
TEST(ToolboxProgram, OpeningTheToolboxLeavesAnUnchangedModelUnchanged)
{
    const struct {
        const char* name;
        const char* program;
        bool asks;
    } cases[] = {
        {"open", "{~1108}\n{FX}\n", false},
        {"open and close", "{~1108}\n{~1108}\n{FX}\n", false},
        {"a node made", "{~1108}\n#RUN(node.bas)\n{FX}\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText("node 1 0 0 0\n", dir.File("one.mod")), "");
        std::ofstream(dir.File("node.bas")) << "Sub Main\n  r = zub_NodeCreate(2, 0, 1, 0, 0, 5, 0, 0)\nEnd Sub\n";
        std::ofstream(dir.File("exit.prg")) << c.program;
        const TarkoRun run = RunTarko(dir.path, {"one.mod", "-P", "exit.prg"});
        EXPECT_EQ(run.status, c.asks ? 3 : 0) << run.out << run.err;
        // The question opens with the model's whole path, which the line may cut before its words: the
        // box named is what shows that it was asked.
        EXPECT_EQ(run.err.find("no input left for message box") != std::string::npos, c.asks) << run.err;
    }
}

}  // namespace
