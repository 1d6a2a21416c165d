// The built program exports a frame with its material, property, constraints and loads through File, Export, Analysis Model and
// imports the file into a new model: gmsh reads the file, a parser of the dataset layout finds the material's values
// in the file, and the new model's material has them too, its title marked with its ID.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/mesh/mesh_readback.h"
#include "tests/support/tarko_child.h"

TEST(UnvEndToEnd, MaterialsTravelThroughTheFileIntoANewModel)
{
    const std::string src = TARKO_SOURCE_DIR, dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    TempFolder dir;
    // The frame without its settlement: an enforced displacement comes back as a constraint with
    // its value dropped, which is reported as an error (tested on its own).
    {
        std::ifstream in(src + "/tests/fixtures/models/beam_frame.txt");
        std::ofstream out(dir.File("frame.txt"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("load 2 displacement", 0) != 0) out << line << "\n";
    }
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "frame.mod", "frame.txt"}).status, 0);
    std::ofstream(dir.File("unv_full_roundtrip.prg"))
        << "#DELAY(1)\n{FTM}<@14021><SP><OK>\nframe.unv<OK>\n<@11401>frame<@19000>5<OK>\n"
           "{FN}\n{FIM}<@14021><SP><OK>frame.unv<OK>\n<OK>\n<OK>\n{FA}back.mod<OK>\n#ECHO(round trip done)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "unv_full_roundtrip.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("round trip done"), std::string::npos) << run.out;
    const TarkoRun original = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    const TarkoRun back = RunBuiltProgram(dbtool, dir.path, {"dump", "back.mod", "--entities"});
    std::ofstream(dir.File("frame_dump.txt")) << original.out;
    const std::string verdict =
        MeshTest_Shell("/usr/bin/python3 " + src + "/tests/interfaces/unv/unv_material_judge.py " +
                       dir.File("frame.unv") + " " + dir.File("frame_dump.txt") + " 2>&1");
    EXPECT_NE(verdict.find(" 1710:1 "), std::string::npos) << verdict;
    EXPECT_NE(verdict.find(" 776:1 "), std::string::npos) << verdict;
    EXPECT_NE(verdict.find(" 2437:1"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("\nsame\n"), std::string::npos) << verdict;
    // Every beam has an element-data record with its orientation angle: the beam's own axes with
    // the quarter turn of a property without a section shape. The constraint, load and
    // temperature records by set.
    EXPECT_NE(verdict.find("748 records=10; 748 angles=1:8:-90,2:8:-90,3:8:-90,4:8:-90,5:8:-90,6:8:-90,7:8:-90,"
                           "8:8:-90,9:8:-90,10:8:-90;"),
              std::string::npos)
        << verdict;
    for (const char* records : {"791 set 1 type 1=2", "791 set 2 type 1=2", "792 set 2 type 3=2", "790 set 1 type 1=3"})
        EXPECT_NE(verdict.find(records), std::string::npos) << records << "\n" << verdict;
    // gmsh still reads the file with its material datasets.
    MeshTest_Shell("cd " + dir.path + " && gmsh -0 frame.unv -format msh22 -o back.msh > /dev/null 2>&1");
    EXPECT_TRUE(std::ifstream(dir.File("back.msh")).good()) << "gmsh reads the file";
    // The new model's material: the same values, the title gains its ID.
    const std::string want = "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel (1)\"";
    EXPECT_NE(back.out.find(want), std::string::npos) << back.out;
    // The beam property comes from the property tables and its cross section, titled with its
    // ID, and keeps the material its elements name.
    EXPECT_NE(back.out.find("property 1 BEAM 1 100 833.3333"), std::string::npos) << back.out;
    EXPECT_NE(back.out.find("title=\"Beam 10x10 (1)\""), std::string::npos) << back.out;
    // The beams come back with the orientation vectors they went out with: the reader takes the
    // section's quarter turn off the file's angle again, and the property keeps orientation code 0,
    // so the strong and weak axes stay where they were.
    for (const char* line : {"element 1 BEAM Line2 1 1 2 orient=0,1,0", "element 5 BEAM Line2 1 5 6 orient=0,1,0",
                             "element 10 BEAM Line2 1 10 11 orient=0,1,0"})
        EXPECT_NE(back.out.find(line), std::string::npos) << line << "\n" << back.out;
    EXPECT_NE(back.out.find(" 1405.999985 title=\"Beam 10x10 (1)\""), std::string::npos) << back.out;
    // Both constraint sets with their nodal constraints, the load sets with their forces, moments
    // and nodal temperatures.
    for (const char* line : {"loadset 1 title=\"Wind (1)\"", "load 1 force 4 10 - -", "load 1 moment 6 - 3 -",
                             "load 2 temperature 6 40", "load 2 temperature 7 35.5",
                             "constraintset 1 title=\"Feet (1)\"", "constraint 1 1 111111", "constraint 1 11 111111",
                             "constraintset 2 title=\"Pinned (2)\"", "constraint 2 1 111000", "constraint 2 11 011000"})
        EXPECT_NE(back.out.find(line), std::string::npos) << line << "\n" << back.out;
}

// A material's heat generation rate goes out in its dataset, but the reader's table of property
// names has no entry for it: a file that holds one brings the rest of the material back and names
// the value as not read, once, with the count of the materials that held it. The export of a
// material without one names nothing.
TEST(UnvEndToEnd, AHeatGenerationRateInTheFileIsNamedAsNotRead)
{
    const std::string src = TARKO_SOURCE_DIR, dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    TempFolder dir;
    {
        std::ifstream in(src + "/tests/fixtures/models/beam_frame.txt");
        std::ofstream out(dir.File("frame.txt"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("load 2 displacement", 0) != 0) out << line << "\n";
    }
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "frame.mod", "frame.txt"}).status, 0);
    std::ofstream(dir.File("export.prg"))
        << "#DELAY(1)\n{FTM}<@14021><SP><OK>\nframe.unv<OK>\n<@11401>frame<@19000>5<OK>\n#ECHO(export done)\n";
    const TarkoRun exported = RunTarko(dir.path, {"frame.mod", "-P", "export.prg"});
    ASSERT_NE(exported.out.find("export done"), std::string::npos) << exported.out;
    EXPECT_EQ(exported.out.find("heat generation"), std::string::npos) << exported.out;

    // The material's heat generation rate, 0 as written, given a value.
    std::ifstream in(dir.File("frame.unv"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t block = text.find("\nHEAT GENERATION RATE");
    ASSERT_NE(block, std::string::npos);
    const size_t constant = text.find("CONSTANT\r\n", block);  // the file's lines end in CR LF
    ASSERT_NE(constant, std::string::npos);
    const size_t value = constant + 10, end = text.find('\r', value);
    text.replace(value, end - value, "   2.50000000000000000E+0");
    std::ofstream(dir.File("heat.unv"), std::ios::binary) << text;

    std::ofstream(dir.File("import.prg"))
        << "#DELAY(1)\n{FN}\n{FIM}<@14021><SP><OK>heat.unv<OK>\n<OK>\n<OK>\n{FA}back.mod<OK>\n#ECHO(import done)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "import.prg"});
    ASSERT_NE(run.out.find("import done"), std::string::npos) << run.out;
    const std::string message = "Skipping the heat generation factor of 1 Material(s): not read";
    const size_t named = run.out.find(message);
    ASSERT_NE(named, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("heat generation", named + message.size()), std::string::npos) << "named once\n" << run.out;
    const TarkoRun back = RunBuiltProgram(dbtool, dir.path, {"dump", "back.mod", "--entities"});
    EXPECT_NE(back.out.find("material 1 E=210000 nu=0.3"), std::string::npos) << back.out;
}
