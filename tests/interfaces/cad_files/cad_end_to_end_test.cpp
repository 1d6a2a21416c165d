// The built program, from one program file: a DXF drawing and gmsh's sphere as STL are imported
// through File, Import, Geometry, the sphere's elements go out as STL and the mesh as VRML through
// File, Export, Geometry, and the model is saved. meshio and gmsh read what was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

// Drives the built program as a child process in a temporary folder and checks each stage with
// outside tools. The sphere's triangle count, measured once with meshio, is the figure that the
// saved model, the STL written back and the VRML must all reproduce. Each stage reads files that
// an earlier one left in the folder, so the steps can't be reordered. The preparing steps use
// ASSERT, because going on without their files would only add misleading failures.
TEST(CadFilesEndToEnd, DxfAndStlInStlAndVrmlOut)
{
    TempFolder dir;
    std::filesystem::copy_file(std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/cad_files/bracket.dxf",
                               dir.File("bracket.dxf"));
    std::ofstream(dir.File("sphere.geo"))
        << "SetFactory(\"OpenCASCADE\");\nSphere(1) = {10, 0, 0, 1};\nMesh.CharacteristicLengthMax = 0.4;\n";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", dir.path,
                              {"-2", "sphere.geo", "-format", "stl", "-bin", "-o", "sphere.stl", "-v", "1"})
                  .status,
              0);
    std::ofstream(dir.File("count.py")) << "import meshio\n"
                                           "m = meshio.read('sphere.stl')\n"
                                           "print(sum(len(c.data) for c in m.cells if c.type == 'triangle'))\n";
    const TarkoRun count = RunBuiltProgram("/usr/bin/python3", dir.path, {"count.py"});
    // The number of triangles depends on the mesher, so it is measured here and not written as a
    // constant.
    ASSERT_EQ(count.status, 0) << count.err;
    const int triangles = std::atoi(count.out.c_str());
    // atoi gives 0 for text that is no number; this floor stops a failed count from passing as a
    // real one.
    ASSERT_GT(triangles, 50);

    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "empty.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("dxf_stl.prg")) << "#DELAY(1)\n"
                                              "{FIG}bracket.dxf<OK><@13001><SP><OK>\n"
                                              "{FIG}sphere.stl<OK><OK>\n"
                                              "{FTG}<@14003><SP><OK>out.stl<OK><@12503><SP><OK>\n"
                                              "{FTG}<@14004><SP><OK><@14002><SP><OK>out.wrl<OK>\n"
                                              "{FS}\n"
                                              "#ECHO(all done)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "dxf_stl.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The echo is the program file's last line, so its text shows that the run got through every
    // command before it.
    EXPECT_NE(run.out.find("all done"), std::string::npos) << run.out;

    // The drawing's curves (4 lines, an arc, two circles from a block) and the sphere's triangles.
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "empty.mod"});
    // A separate process reads the model from disk, so the counts below hold only if the run saved
    // it.
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 4: 7 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: " + std::to_string(triangles) + " records"), std::string::npos) << dump.out;

    std::ofstream(dir.File("check.py")) << "import meshio, numpy\n"
                                           "m = meshio.read('out.stl')\n"
                                           "t = sum(len(c.data) for c in m.cells if c.type == 'triangle')\n"
                                           "print(t)\n";
    const TarkoRun stl = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    ASSERT_EQ(stl.status, 0) << stl.err;
    EXPECT_EQ(std::atoi(stl.out.c_str()), triangles);

    // With -0 gmsh does no meshing and writes the geometry it read, so the elements in wrl.msh are
    // the VRML's own triangles.
    const TarkoRun g =
        RunBuiltProgram("/usr/bin/gmsh", dir.path, {"out.wrl", "-0", "-o", "wrl.msh", "-format", "msh22", "-v", "1"});
    ASSERT_EQ(g.status, 0) << g.out << g.err;
    std::ifstream msh(dir.File("wrl.msh"));
    std::string line;
    // In the msh22 format the element count stands alone on the line after $Elements; the loop
    // stops at that heading and one more read fetches the number.
    while (std::getline(msh, line) && line != "$Elements") {}
    std::getline(msh, line);
    EXPECT_EQ(std::atoi(line.c_str()), triangles);
}
