// The built program imports a gmsh deck through File, Import, Analysis Model, ABAQUS from a
// program file, saves the model, and dbtool counts or dumps what the deck brought.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    // The heat transfer procedure is kept with its step for the export: nothing is lost.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Step Procedures Not Kept"), std::string::npos) << run.out;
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

// A general section whose *SECTION POINTS give only the first point gets the other three by
// symmetry about the section axes, before *CENTROID moves them all.
TEST(AbqReadEndToEnd, SectionPointsGivenInPartAreCompletedBySymmetry)
{
    TempFolder dir;
    std::ofstream(dir.File("beam.inp")) << "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n"
                                           "*ELEMENT, TYPE=B31, ELSET=G1\n1, 1, 2\n"
                                           "*BEAM GENERAL SECTION, ELSET=G1, SECTION=GENERAL\n"
                                           "2.0, 3.0, 0.0, 4.0, 5.0\n0, 0, -1\n200e3, 80e3, 1.2e-5\n"
                                           "*SECTION POINTS\n0.25, 0.5\n*CENTROID\n1, 2\n";
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import_beam.prg")) << "#DELAY(1)\n{FIM}<@14016><SP><OK>beam.inp<OK>\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import_beam.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The element set's group has no line of its own in this form (dbtool says so and exits 1).
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod", "--entities"});
    EXPECT_NE(dump.out.find("# group 1 cannot be written in this form"), std::string::npos) << dump.out;
    const size_t at = dump.out.find("property ");
    ASSERT_NE(at, std::string::npos) << dump.out;
    std::istringstream line(dump.out.substr(at, dump.out.find('\n', at) - at));
    std::string word;
    line >> word >> word >> word >> word;  // "property", ID, type, material
    std::vector<double> v;
    for (double x; line >> x;) v.push_back(x);
    ASSERT_GE(v.size(), 18u) << dump.out;
    // C (0.25, 0.5), D (0.25, -0.5), E (-0.25, -0.5), F (-0.25, 0.5), each moved by (1, 2).
    const double expected[8] = {1.25, 2.5, 1.25, 1.5, 0.75, 1.5, 0.75, 2.5};
    for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(v[8 + k], expected[k]) << "value " << 8 + k << "\n" << dump.out;
}

// A deck of parts placed by instances in an assembly is refused by name with status 2; the model
// it was imported into is saved as it was.
TEST(AbqReadEndToEnd, AssemblyDeckIsRefusedAndTheModelKept)
{
    TempFolder dir;
    std::ofstream(dir.File("assembly.inp")) << "*HEADING\n*PART, NAME=PLATE\n*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n"
                                               "*ELEMENT, TYPE=T3D2, ELSET=BAR\n1, 1, 2\n*END PART\n"
                                               "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=LEFT, PART=PLATE\n5., 0., 0.\n"
                                               "*END INSTANCE\n*END ASSEMBLY\n";
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("model.txt")) << "node 7 1 2 3\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "model.txt"}).status, 0);
    std::ofstream(dir.File("import.prg")) << "{FIM}<@14016><SP><OK>assembly.inp<OK>\n{FS}\n#ECHO(after import)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Parts, Instances and Assemblies Are Not Read: the Deck Is Refused at *PART,NAME=PLATE."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("after import"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod", "--entities"});
    EXPECT_EQ(dump.status, 0) << dump.out << dump.err;
    EXPECT_NE(dump.out.find("node 7 1 2 3\n"), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("node 1 "), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("element "), std::string::npos) << dump.out;
}
