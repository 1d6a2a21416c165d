// Constraints and loads on the faces, curves and points of solids, from program files as a user
// gives them: a STEP solid gmsh's OpenCASCADE kernel wrote (planes, a cylinder, part of a sphere,
// a B-spline side) is imported by either engine and meshed with linear or parabolic tetrahedra or
// swept bricks; a script puts on every face a constraint, a pressure, a force per area and a total
// force, and on every curve and point a constraint, each in a set of its own, and the NASTRAN deck
// is written. tests/loads/solid_faces.py judges the deck against the kernel: every node within the
// kernel's reach of a face, curve or point is fixed by its constraint and none inside the solid,
// the pressures sum to pressure x meshed area, the force per area to its value x area and each
// total force to itself. The descent from a solid's face stopped at the face: the nodes on its
// edges and vertices were left out, and a face meshed with no inner node had no element face to
// load; the midside nodes the tet mesher put on the solid's edges, and those of parabolic bricks on
// its faces and edges, were linked to nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string FACES_DIR = std::string(TARKO_SOURCE_DIR) + "/tests/loads";

}  // namespace

TEST(SolidFaceLoadsProgram, EveryFaceOfASolidIsConstrainedAndLoadedWhole)
{
    TempFolder shapes;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", shapes.path, {FACES_DIR + "/solid_faces.py", "make", shapes.path})
                  .status,
              0);
    // The engine's choice before the import, and the meshing: tetrahedra at size 1 (Solids dialog),
    // or bricks swept at the default size 1 (Hex Mesh Solids), linear or parabolic.
    const char* const SECOND = "{~1110}<@14003><ON><OK>\n";
    const char* const TET10 = "{~1340}<@10501>1<OK><@19507>1<OK>\n";
    const char* const TET4 = "{~1340}<@10501>1<OK><@19507>1<@13001><OFF><OK>\n";
    const char* const HEX8 = "{SMD}<@10501>1<@10502>1<OK>\n{~1384}<@19507>1<OK>\n";
    const char* const HEX20 = "{SMD}<@10501>1<@10502>1<OK>\n{~1384}<@19507>1<@13001><ON><OK>\n";
    const struct {
        const char* shape;
        const char* engine;
        const char* mesh;
        const char* what;
    } CASES[] = {
        {"box", "", TET10, "first engine, parabolic tetrahedra"},
        {"box", SECOND, TET4, "second engine, linear tetrahedra"},
        {"box", "", HEX8, "first engine, linear bricks"},
        {"box", SECOND, HEX20, "second engine, parabolic bricks"},
        {"hole", "", TET4, "first engine, linear tetrahedra"},
        {"hole", SECOND, TET10, "second engine, parabolic tetrahedra"},
        {"dome", "", TET10, "first engine, parabolic tetrahedra"},
        {"dome", SECOND, TET4, "second engine, linear tetrahedra"},
        {"loft", "", TET10, "first engine, parabolic tetrahedra"},
        {"loft", "", TET4, "first engine, linear tetrahedra"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::string(c.shape) + ", " + c.what);
        TempFolder dir;
        std::filesystem::copy_file(shapes.File(std::string(c.shape) + ".step"), dir.File("solid.step"));
        std::filesystem::copy_file(FACES_DIR + "/solid_faces.bas", dir.File("faces.bas"));
        ASSERT_EQ(BuildModelFromText("title \"Faces\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                     dir.File("m.mod")),
                  "");
        std::ofstream(dir.File("faces.prg")) << "#DELAY(1)\n"
                                             << c.engine << "{FIG}solid.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                             << c.mesh << "#RUN(faces.bas)\n"
                                             << "{FTM}<@14001><SP><@19000>V<OK>\nfaces.nas<OK>\n<OK>\n<OK>\n<OK>\n"
                                                "#ECHO(deck done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "faces.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Unable to Expand"), std::string::npos) << run.out;
        const TarkoRun judged = RunBuiltProgram(
            "/usr/bin/python3", dir.path,
            {FACES_DIR + "/solid_faces.py", "judge", dir.File("solid.step"), dir.File("faces.nas"), "2", "3", "5"});
        EXPECT_EQ(judged.status, 0) << judged.err;
        EXPECT_NE(judged.out.find("face 1 "), std::string::npos) << judged.out << judged.err;
        EXPECT_EQ(judged.out.find("BAD"), std::string::npos) << judged.out;
    }
}
