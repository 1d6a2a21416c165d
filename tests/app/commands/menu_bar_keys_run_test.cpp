// F10 alone opens the menu bar from a program file, as Alt alone does: its first menu drops and
// the next letter chooses an item of it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(MenuBarKeys, F10OpensTheMenuBar)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("f10.prg"), std::ios::binary) << "<F10>S\r\n#ECHO(program done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "f10.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("File Save"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Saving Database..."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
}
