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
    const TarkoRun gmsh = RunBuiltProgram(
        "/usr/bin/gmsh", dir.path, {"-3", "-order", "2", "solid.geo", "-format", "bdf", "-o", "solid.bdf", "-v", "1"});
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
    std::ofstream(dir.File("import_deck.prg"))
        << "#DELAY(1)\n{FIM}<OK>solid.bdf<OK>#OPT(Y)\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import_deck.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(std::to_string(tets) + " Element(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("deck imported"), std::string::npos);
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 7: " + std::to_string(grids) + " records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: " + std::to_string(tets) + " records"), std::string::npos) << dump.out;
}

// A hand-made deck with a card of every family: properties, library shapes, materials with their
// tables, functions, loads and a combination arrive in the saved model, its load sets counted as
// the model holds them (type 12 below).
TEST(BulkEndToEnd, FullDeckImportedFromAProgramFile)
{
    TempFolder dir;
    const std::string deck = std::string(TARKO_FIXTURES) + "/nastran/full_deck.bdf";
    {
        std::ifstream in(deck, std::ios::binary);
        std::ofstream(dir.File("full.bdf"), std::ios::binary) << in.rdbuf();
    }
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import_full_deck.prg")) << "#DELAY(1)\n{FIM}<OK>full.bdf<OK>\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import_full_deck.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (const char* line : {"12 Node(s) Translated.", "19 Property(s) Translated.", "4 Material(s) Translated.",
                             "3 Element(s) Translated.", "7 Load Set(s) Translated.", "deck imported"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_EQ(run.out.find("Read Error"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Aborting"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod"});
    ASSERT_EQ(dump.status, 0);
    // MATHP makes a material without counting it; the LOAD combination is the seventh load set.
    for (const char* line : {"type 11: 19 records", "type 10: 5 records", "type 35: 6 records", "type 12: 7 records"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
}

// A COSMIC deck with rods two to a card, a CONROD and membranes, read, exported again in the
// COSMIC dialect and read back into a new model: both models hold the same entities, every rod of
// the pairs among them.
TEST(BulkEndToEnd, CosmicDeckWrittenBackReadsToTheSameEntities)
{
    TempFolder dir;
    {
        std::ifstream in(std::string(TARKO_FIXTURES) + "/nastran/cosmic_pairs.nid", std::ios::binary);
        std::ofstream(dir.File("cosmic.nid"), std::ios::binary) << in.rdbuf();
    }
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    for (const char* model : {"first.mod", "second.mod"})
        ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", model, "empty.txt"}).status, 0);
    const std::string cosmic = "{FIM}<@14001><SP><@19000>C<OK>\n";
    std::ofstream(dir.File("there.prg")) << "#DELAY(1)\n"
                                         << cosmic << "cosmic.nid<OK>\n{FS}\n{FTM}<@14001><SP><@19000>C<OK>\n"
                                         << "back.nid<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written back)\n";
    TarkoRun run = RunTarko(dir.path, {"first.mod", "-P", "there.prg"});
    // The membranes' formulation is named as lost, an error of the run; the deck is still written.
    ASSERT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("2 CQDMEM card(s) read as CQUAD4: the membrane formulation is not kept"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("written back"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("8 Element(s) Translated."), std::string::npos) << run.out;
    std::ofstream(dir.File("back.prg")) << "#DELAY(1)\n" << cosmic << "back.nid<OK>\n{FS}\n#ECHO(read back)\n";
    run = RunTarko(dir.path, {"second.mod", "-P", "back.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const TarkoRun first = RunBuiltProgram(dbtool, dir.path, {"dump", "first.mod", "--entities"});
    const TarkoRun second = RunBuiltProgram(dbtool, dir.path, {"dump", "second.mod", "--entities"});
    ASSERT_EQ(first.status, 0);
    for (const char* line :
         {"element 11 ROD Line2 6 2 3", "element 13 ROD Line2 6 4 5", "element 14 ROD Line2 1 5 6",
          "property 1 ROD 1 3 0 0 0 0.4", "element 21 MEMBRANE Quad4 8 2 3 4 5", "element 22 MEMBRANE Tria3 9 1 5 6"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;
    EXPECT_EQ(second.out, first.out);
}
