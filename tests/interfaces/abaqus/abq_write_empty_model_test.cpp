// File Export ABAQUS of a model of nodes alone, by a program file: no deck is written (a solver
// has nothing to solve in it), and the run ends in an error naming why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(AbqWriteEmptyModel, AModelWithoutElementsWritesNoDeck)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title Empty\nnode 1 0 0 0\nnode 2 1 0 0\n", dir.File("empty.mod")), "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14016><SP><OK>\nempty.inp<OK>\n#ECHO(export done)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "export.prg"});
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Model Has No Elements: No ABAQUS Deck Written."), std::string::npos) << run.out;
    EXPECT_FALSE(std::ifstream(dir.File("empty.inp")).good()) << run.out;
}
