// The built program imports a gmsh deck through File, Import, Analysis Model, ABAQUS from a
// program file, saves the model, and dbtool counts what the deck brought.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/mesh/mesh_readback.h"
#include "tests/support/tarko_child.h"

TEST(AbqReadEndToEnd, GmshDeckImportedFromAProgramFile)
{
    TempFolder dir;
    std::ofstream(dir.File("part.geo")) << "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 0.5, 0.4};\n"
                                           "Transfinite Curve{:} = 3;\nTransfinite Surface{:};\nRecombine Surface{:};\n"
                                           "Transfinite Volume{1};\nPhysical Volume(1) = {1};\n";
    MeshTest_Shell("cd " + dir.path + " && gmsh -3 part.geo -format inp -o part.inp > /dev/null 2>&1");
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import_abaqus.prg"))
        << "#DELAY(1)\n{FIM}<@14016><SP><OK>part.inp<OK>\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import_abaqus.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("27 Node(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("8 Element(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("deck imported"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 7: 27 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: 8 records"), std::string::npos) << dump.out;
}

TEST(AbqReadEndToEnd, TwoStepDeckBringsItsAnalysisModel)
{
    TempFolder dir;
    {
        std::ifstream in(std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/abaqus/two_step.inp", std::ios::binary);
        std::ofstream(dir.File("two_step.inp"), std::ios::binary) << in.rdbuf();
    }
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import_abaqus_full.prg"))
        << "#DELAY(1)\n{FIM}<@14016><SP><OK>two_step.inp<OK>\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import_abaqus_full.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("2 Material(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 Load Set(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 Constraint Set(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("deck imported"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod"});
    ASSERT_EQ(dump.status, 0);
    for (const char* line : {"type 10: 2 records", "type 12: 2 records", "type 17: 1 records", "type 58: 2 records"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
    // Functions: the amplitude, E and nu against temperature, and the hardening curve.
    EXPECT_NE(dump.out.find("type 35: 4 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: 3 records"), std::string::npos) << "two elements and the contact pair\n"
                                                                     << dump.out;
}
