// The pick list as an outside caller uses it: the program starts with a model and a program file,
// the caller posts command 810 with the node type in the high word of wParam, the program file
// fills the selection dialog, and an independent reader decodes the file it leaves.
#include <filesystem>

#include "core/command_ids.h"
#include "app/app_entry.h"
#include "tests/input/prg/prg_fixture.h"
#include "tests/support/fixture_model.h"

namespace {

using PickListEndToEnd = PrgTest;

TEST_F(PickListEndToEnd, OutsideCallerGetsTheSelectedNodes)
{
    std::string nodes;
    for (int i = 1; i <= 30; ++i) nodes += "node " + std::to_string(i) + " " + std::to_string(i) + " 0 0\n";
    ASSERT_EQ(BuildModelFromText(nodes, dir.File("model.mod")), "");
    // 1 to 20 by 2, More; Exclude 5; OK.
    WriteFile(dir.File("pick.prg"), "<@11701>1<@11702>20<@11703>2<A-M><A-X><@11701>5<A-O>");
    Start({"model.mod", "-P", "pick.prg"});
    Win_PostMessage(App_MainWindow(), WM_COMMAND, MAKEWPARAM(CMD_WRITE_LIST_FILE, 7), 0);
    RunUntilStopped();
    ASSERT_TRUE(std::filesystem::exists(dir.File("~PICKENT.ZUB"))) << Lines();
    const TarkoRun py = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {"-c",
         "import struct; d = open('~PICKENT.ZUB', 'rb').read(); print(*struct.unpack('<%di' % (len(d) // 4), d))"});
    EXPECT_EQ(py.status, 0) << py.err;
    EXPECT_EQ(py.out, "1 3 7 9 11 13 15 17 19\n");
    EXPECT_NE(Lines().find("9 Node(s) Selected..."), std::string::npos) << Lines();
}

}  // namespace
