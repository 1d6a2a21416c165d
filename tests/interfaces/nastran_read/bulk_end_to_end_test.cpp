// The built program imports a gmsh deck through File, Import, Analysis Model from a program file,
// saves the model, and dbtool counts what the deck brought.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(BulkEndToEnd, GmshDeckImportedFromAProgramFile)
{
    TempFolder dir;
    std::ofstream(dir.File("solid.geo")) << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\n"
                                            "Mesh.MeshSizeMax=0.7;\nPhysical Volume(1)={1};\n";
    const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir.path,
                                          {"-3", "-order", "2", "solid.geo", "-format", "bdf", "-o", "solid.bdf", "-v", "1"});
    ASSERT_EQ(gmsh.status, 0) << gmsh.err;
    int32_t grids = 0, tets = 0;
    {
        std::ifstream in(dir.File("solid.bdf"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 4, "GRID") == 0) ++grids;
            if (line.compare(0, 6, "CTETRA") == 0) ++tets;
        }
    }
    ASSERT_GT(tets, 100);
    // gmsh names property 1 without writing it: the model holds it already.
    std::ofstream(dir.File("base.txt")) << "material 1 E=2e11 nu=0.3\nproperty 1 25 1\n";
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "base.txt"}).status, 0);
    std::ofstream(dir.File("import_deck.prg")) << "#DELAY(1)\n{FIM}<OK>solid.bdf<OK>#OPT(Y)\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import_deck.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(std::to_string(tets) + " Element(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("deck imported"), std::string::npos);
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 7: " + std::to_string(grids) + " records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: " + std::to_string(tets) + " records"), std::string::npos) << dump.out;
}
