// An IGES file through File > Import > Geometry from a program file: the read options dialog
// answered (surfaces read, boundaries taken as model-space curves), the model saved, and the
// saved model holding sheets, surfaces, curves and points only, with none of the reader's
// scratch tables left. gmsh reading the same file counts the same surfaces.
//
// plate_hole.igs: a 10 x 6 x 1 block less a through hole of radius 1.5 about (4, 3), written
// face by face (seven trimmed surfaces on B-spline surfaces, every curve a B-spline) by the
// solid kit's IGES writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
const std::string IGES_END_TO_END_BIN = TARKO_BINARY_DIR;

// Records of an entity type in `dbtool dump`, 0 when the type has none.
int Records(const std::string& dump, int type)
{
    const std::string key = "type " + std::to_string(type) + ": ";
    const size_t at = dump.find(key);
    return at == std::string::npos ? 0 : std::atoi(dump.c_str() + at + key.size());
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}
}  // namespace

TEST(IgesEndToEnd, PlateWithAHoleReadThroughTheFileMenu)
{
    TempFolder dir;
    std::filesystem::copy_file(std::string(TARKO_FIXTURES) + "/iges/plate_hole.igs", dir.File("plate_hole.igs"));
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(
        RunBuiltProgram(IGES_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "empty.mod", "empty.txt"}).status, 0);
    // Read Surfaces is on when the dialog opens; 3-D Trim Curves is chosen.
    std::ofstream(dir.File("iges_import.prg")) << "#DELAY(1)\n"
                                                  "{FIG}plate_hole.igs<OK><@13007><SP><OK>\n"
                                                  "{FS}\n#ECHO(imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "iges_import.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("imported"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_EQ(Occurrences(run.out, "Created Trimmed Surface"), 7u) << run.out;
    EXPECT_EQ(run.out.find("Fail"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("7 Trimmed Surface (Type 144) have been read."), std::string::npos) << run.out;

    const std::string dump =
        RunBuiltProgram(IGES_END_TO_END_BIN + "/tools/dbtool", dir.path, {"dump", "empty.mod"}).out;
    // One sheet per trimmed surface, each on its own surface. The sheets are not stitched, so
    // every sheet keeps its own edge curves and vertex points; the boundary curves the file gave
    // served the surfaces only and are gone.
    EXPECT_EQ(Records(dump, 39), 7) << dump;  // solids
    EXPECT_EQ(Records(dump, 5), 7) << dump;   // surfaces
    EXPECT_EQ(Records(dump, 4), 31) << dump;  // curves
    // The file's 60 curves took IDs 1 to 60 and were removed after trimming.
    EXPECT_NE(dump.find("type 4: 31 records (main set: IDs 61 to 91"), std::string::npos) << dump;
    EXPECT_EQ(Records(dump, 3), 30) << dump;  // points
    // The reader's scratch tables are gone.
    for (int scratch : {68, 69, 71}) EXPECT_EQ(Records(dump, scratch), 0) << scratch << "\n" << dump;

    const TarkoRun solids =
        RunBuiltProgram(IGES_END_TO_END_BIN + "/tools/dbtool", dir.path, {"dump", "empty.mod", "--solids"});
    EXPECT_EQ(Occurrences(solids.out, "title \"IGES 144 - "), 7u) << solids.out;

    // gmsh reads the same file into as many surfaces.
    std::ofstream(dir.File("count.py")) << "import gmsh, sys\n"
                                           "gmsh.initialize()\n"
                                           "gmsh.option.setNumber('General.Terminal', 0)\n"
                                           "gmsh.open(sys.argv[1])\n"
                                           "print('SURFACES %d' % len(gmsh.model.getEntities(2)))\n"
                                           "gmsh.finalize()\n";
    const TarkoRun gmsh =
        RunBuiltProgram("/usr/bin/python3", dir.path, {dir.File("count.py"), dir.File("plate_hole.igs")});
    int theirs = -1;
    const size_t at = gmsh.out.find("SURFACES ");
    if (at != std::string::npos) theirs = std::atoi(gmsh.out.c_str() + at + 9);
    EXPECT_EQ(theirs, Records(dump, 39)) << gmsh.out << gmsh.err;
}

// The same file named by the start switch -IGES, with a program file after it: the program file
// answers the read options (3-D Trim Curves) and its later lines wait for the read. The options
// dialog used to be answered Cancel before the program file played: nothing read, status 0.
TEST(IgesEndToEnd, TheStartSwitchTakesItsOptionsFromTheProgramFile)
{
    TempFolder dir;
    std::filesystem::copy_file(std::string(TARKO_FIXTURES) + "/iges/plate_hole.igs", dir.File("plate_hole.igs"));
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(
        RunBuiltProgram(IGES_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "empty.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("options.prg")) << "#DELAY(1)\n<@13007><SP><OK>\n{FS}\n#ECHO(saved)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-IGES", "plate_hole.igs", "-P", "options.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_EQ(Occurrences(run.out, "Created Trimmed Surface"), 7u) << run.out;
    ASSERT_NE(run.out.find("saved"), std::string::npos) << run.out;
    EXPECT_LT(run.out.find("7 Trimmed Surface (Type 144) have been read."), run.out.find("saved")) << run.out;
    const std::string dump =
        RunBuiltProgram(IGES_END_TO_END_BIN + "/tools/dbtool", dir.path, {"dump", "empty.mod"}).out;
    EXPECT_EQ(Records(dump, 39), 7) << dump;
}
