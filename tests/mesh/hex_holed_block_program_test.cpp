// "&HexMesh Solids..." on a block with a hole through it that gmsh's OpenCASCADE kernel wrote, at
// the model's default size only, from program files, in Brick8 and Brick20: every face is then
// constrained and loaded (tests/loads/solid_faces.bas) and the NASTRAN deck is judged by the
// kernel (loads and constraints of every face, curve and point) and by meshio (only bricks, the
// block's volume within the faceting of its hole, no folded brick). The holed base and its top
// were meshed apart, so the sweep refused them ("Meshes on base and top surfaces do not match")
// and every face load on the plot-only surface mesh failed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string HOLED_SCRIPT = std::string(TARKO_SOURCE_DIR) + "/tests/mesh/holed_block.py";
const std::string HOLED_LOADS_DIR = std::string(TARKO_SOURCE_DIR) + "/tests/loads";
}  // namespace

TEST(HexHoledBlockProgram, SweptInBricksWithEveryFaceLoadedWhole)
{
    TempFolder shapes;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", shapes.path, {HOLED_SCRIPT, "make", shapes.path}).status, 0);
    const struct {
        const char* midside;
        const char* cells;
    } CASES[] = {{"", "cells hexahedron:"}, {"<@13001><ON>", "cells hexahedron20:"}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.cells);
        TempFolder dir;
        std::filesystem::copy_file(shapes.File("holed.step"), dir.File("holed.step"));
        std::filesystem::copy_file(HOLED_LOADS_DIR + "/solid_faces.bas", dir.File("faces.bas"));
        ASSERT_EQ(BuildModelFromText("title \"Holed\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                     dir.File("m.mod")),
                  "");
        std::ofstream(dir.File("hex.prg")) << "#DELAY(1)\n{FIG}holed.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                              "{SMD}<@10501>4<@10502>1<OK>\n{~1384}<@19507>1"
                                           << c.midside
                                           << "<OK>\n#RUN(faces.bas)\n"
                                              "{FTM}<@14001><SP><@19000>V<OK>\nholed.nas<OK>\n<OK>\n<OK>\n<OK>\n"
                                              "#ECHO(deck done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "hex.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("can not be hex meshed"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Surface Area too small"), std::string::npos) << run.out;

        const TarkoRun loads = RunBuiltProgram(
            "/usr/bin/python3", dir.path,
            {HOLED_LOADS_DIR + "/solid_faces.py", "judge", dir.File("holed.step"), dir.File("holed.nas"), "2", "3", "5"});
        EXPECT_EQ(loads.status, 0) << loads.err;
        EXPECT_NE(loads.out.find("face 7 "), std::string::npos) << loads.out << loads.err;
        EXPECT_EQ(loads.out.find("BAD"), std::string::npos) << loads.out;

        const TarkoRun mesh = RunBuiltProgram("/usr/bin/python3", dir.path, {HOLED_SCRIPT, "judge", dir.File("holed.nas")});
        ASSERT_EQ(mesh.status, 0) << mesh.err;
        char kinds[64] = "";
        int bricks = 0;
        double volume = 0, smallest = 0;
        ASSERT_EQ(std::sscanf(mesh.out.c_str(), "cells %63[^:]:%d volume %lf min_tet %lf", kinds, &bricks, &volume,
                              &smallest),
                  4)
            << mesh.out;
        // Nothing but bricks: a single kind of cell.
        EXPECT_EQ(mesh.out.rfind(c.cells, 0), 0u) << mesh.out;
        EXPECT_EQ(mesh.out.find(' ', 6), mesh.out.find(" volume")) << mesh.out;
        EXPECT_GT(bricks, 500) << mesh.out;
        EXPECT_GT(smallest, 0) << mesh.out;
        // The block less its hole; the hole's polygon of 12 sides keeps at most 4.6 % of the hole.
        const double exact = 80.0 * 40 * 20 - M_PI * 64 * 20;
        EXPECT_GT(volume, exact) << mesh.out;
        EXPECT_LT(volume, exact + 0.046 * M_PI * 64 * 20) << mesh.out;
        // Bricks with midside nodes on the chords say so once, with what the mesh holds more than
        // the block (by the solid's engine), as the judge's volume has it.
        const std::string chord = "Midside nodes stay at the midpoints of their edges' chords";
        const size_t said = run.out.find(chord);
        if (std::string(c.midside).empty()) {
            EXPECT_EQ(said, std::string::npos) << run.out;
        } else {
            ASSERT_NE(said, std::string::npos) << run.out;
            EXPECT_EQ(run.out.find(chord, said + 1), std::string::npos) << run.out;
            double more = 0;
            const size_t at = run.out.find("The mesh's elements hold ", said);
            ASSERT_NE(at, std::string::npos) << run.out;
            ASSERT_EQ(std::sscanf(run.out.c_str() + at, "The mesh's elements hold %lf %% more volume", &more), 1) << run.out;
            EXPECT_NEAR(more, 100.0 * (volume - exact) / exact, 0.05) << run.out;
        }
    }
}
