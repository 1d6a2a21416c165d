// List > Model > Material names a library material's sub-type by its label in the material
// definition file shipped beside the program; the material is made by a script.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(LstLibraryMaterial, SubtypeIsListedByItsLabel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("make.bas")) << "Sub Main\n"
                                           "    Print \"made \"; zub_MatlCreateGeneral(1, \"Foam block\", 0, 1, 12)\n"
                                           "    r = zub_FileSave()\n"
                                           "End Sub\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.bas"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("made -1"), std::string::npos) << run.out;
    std::ofstream(dir.File("list.prg")) << "{LMM}<@11701>1<@11702>1<OK><OK>\n#ECHO(program done)\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "list.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("  Type OTHER MATERIAL"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  Subtype  12..Foam\n"), std::string::npos) << run.out;
}
