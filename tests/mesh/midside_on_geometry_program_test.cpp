// Parabolic tetrahedra with "Midside Nodes on Surfaces" from a program file: solids gmsh's
// OpenCASCADE kernel wrote, meshed at size 8, their decks judged by the kernel.
// - A capsule with the distortion limit off: the midside nodes on the solid's edges (the circles
//   where the hemispheres meet the cylinder, the seams) stayed at their chords, up to 0.38 off, and
//   the volume fell 4.2 % short; then those on the edges where the engine had split a hemisphere
//   stayed 1.2e-3 inside it, on the engine's approximation of the edge.
// - The same capsule at the dialog's defaults (the limit on, at 10 degrees): the limit holds the
//   nodes of every edge bent by more than 10 degrees short of its face, outwards as inwards (72 of
//   108, up to 0.229 off), and the run says the volume that leaves missing (2.5 %).
// - A block with a hole of radius 3 at the defaults: the hole's face is concave, its nodes would
//   bend their edges into the elements by 11.25 degrees, and the limit keeps each at exactly 10
//   degrees at its more bent end; the run names how many it held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string MIDSIDE_SCRIPT = std::string(TARKO_SOURCE_DIR) + "/tests/mesh/midside_on_geometry.py";

struct MidsideCase {
    const char* step;
    const char* limitControls;  // the Solids options' limit check box, or nothing for its default
    double kernelVolume;
    int held;  // midside nodes the limit keeps off the faces
    int size = 8;
};
}  // namespace

TEST(MidsideOnGeometryProgram, MidsideNodesLieOnTheFacesOrBendTheirEdgesToTheLimit)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {MIDSIDE_SCRIPT, "make", dir.path}).status, 0);
    const MidsideCase cases[] = {
        {"capsule", "<@13010><OFF>", 250 * M_PI + 500 * M_PI / 3, 0},
        {"capsule", "", 250 * M_PI + 500 * M_PI / 3, 72},
        // The hole's two edge circles and the two rings of edges between them, eight each.
        {"holed", "", 20 * 20 * 10 - 90 * M_PI, 32},
        // Without the limit every node of the concave hole lies on it: the mesh holds 0.006 % more
        // than the block, as gmsh's own 10-node mesh of the file does (0.005 %).
        {"holed", "<@13010><OFF>", 20 * 20 * 10 - 90 * M_PI, 0},
        // A plate with twelve holes, its faces classified hole by hole: the nodes of the edges
        // inside its flat faces stay at their chords' midpoints on both faces (the reversed one at
        // z = 0 had nearly all of them slid towards the nearest hole, in the plane).
        {"plate", "", 48 * 36 * 4 - 12 * 36 * M_PI, 288, 3},
    };
    for (const MidsideCase& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (*c.limitControls ? " without the limit" : " at the defaults"));
        ASSERT_EQ(BuildModelFromText("title \"Midside\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                     dir.File("m.mod")),
                  "");
        const std::string deck = std::string(c.step) + ".nas";
        std::remove(dir.File(deck).c_str());
        std::ofstream(dir.File("mesh.prg")) << "#DELAY(1)\n{FIG}" << c.step
                                            << ".step<OK><@10002>1000<OK>#OPT(Y)\n"
                                               "{~1340}<@10501>"
                                            << c.size << "<OK><@19507>1<@12004><PUSH><@13011><ON>"
                                            << c.limitControls
                                            << "<OK><OK>\n"
                                               "{FS}\n"
                                               "{FTM}<@14001><SP><@19000>V<OK>\n"
                                            << deck << "<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(deck done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "mesh.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Moving Midside Nodes Onto Surfaces..."), std::string::npos) << run.out;
        const std::string line = "Midside Nodes Left Short of Their Geometry: " + std::to_string(c.held) +
                                 " (the distortion limit), 0 (to keep elements valid)";
        EXPECT_EQ(run.out.find(line) != std::string::npos, c.held > 0) << run.out;
        const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path,
                                                {MIDSIDE_SCRIPT, "judge", dir.File(std::string(c.step) + ".step"),
                                                 dir.File(deck)});
        ASSERT_EQ(judged.status, 0) << judged.err;
        int midside = 0, off = 0, flat = 0, moved = -1;
        double largest = -1, volume = 0, kernel = 0, leastBend = -1, mostBend = -1;
        ASSERT_EQ(std::sscanf(judged.out.c_str(),
                              "midside %d off %d max %lf volume %lf kernel %lf bend %lf %lf flat %d moved %d",
                              &midside, &off, &largest, &volume, &kernel, &leastBend, &mostBend, &flat, &moved),
                  9)
            << judged.out;
        EXPECT_GT(midside, 50) << judged.out;
        // A plane holds the chord of every edge inside it: such a node stays at the midpoint.
        EXPECT_EQ(moved, 0) << judged.out;
        if (std::string(c.step) == "plate") EXPECT_GT(flat, 1000) << judged.out;
        EXPECT_NEAR(kernel, c.kernelVolume, 1e-6 * kernel) << judged.out;
        EXPECT_EQ(off, c.held) << judged.out;
        // Within half a percent of the solid the run says nothing of the volume; beyond, it says
        // how much more or less the elements hold, as the kernel measures the deck.
        const double change = 100.0 * (volume - kernel) / kernel;
        const std::string said = "Midside nodes left short of their faces: the mesh's elements hold ";
        const size_t at = run.out.find(said);
        if (std::fabs(change) <= 0.45) {
            EXPECT_EQ(at, std::string::npos) << run.out << judged.out;
        } else {
            ASSERT_NE(at, std::string::npos) << run.out << judged.out;
            double figure = 0;
            char word[8] = "";
            ASSERT_EQ(std::sscanf(run.out.c_str() + at + said.size(), "%lf %% %7s", &figure, word), 2) << run.out;
            EXPECT_NEAR(change < 0 ? -figure : figure, change, 0.05) << run.out << judged.out;
            EXPECT_STREQ(word, change < 0 ? "less" : "more");
        }
        if (c.held == 0) {
            // Every one on the geometry to the digits the deck's eight columns carry (six decimals).
            EXPECT_LT(largest, 1e-5) << judged.out;
        } else {
            // The deck's digits move an angle at an end by some 1e-3 degrees.
            EXPECT_NEAR(leastBend, 10.0, 2e-3) << judged.out;
            EXPECT_NEAR(mostBend, 10.0, 2e-3) << judged.out;
        }
    }
}

// A thin hollow sphere (wall 0.8) at size 4: to keep its elements valid many midside nodes stay
// short of the faces, and the mesh holds about a sixth more than the sphere; the run says how much
// more, by the solid's engine, as the kernel's own volume of the deck has it. So too in a model
// whose one element has ID 5000 before the run: the run's elements take up the free IDs below it,
// and are still the ones measured (taken for older by their IDs, none was, and nothing was said).
TEST(MidsideOnGeometryProgram, NodesLeftShortOfTheFacesSayTheVolumeTheyChange)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {MIDSIDE_SCRIPT, "make", dir.path}).status, 0);
    const char* before[] = {"", "node 1 1000 0 0\nnode 2 1001 0 0\nnode 3 1000 1 0\nnode 4 1000 0 1\n"
                                "element 5000 SOLID Tetra4 1 1 2 3 4\n"};
    for (const char* older : before) {
        SCOPED_TRACE(*older ? "an element at ID 5000 before the run" : "a model without elements");
        ASSERT_EQ(BuildModelFromText(std::string("title \"Hollow\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n") +
                                         older,
                                     dir.File("m.mod")),
                  "");
        std::remove(dir.File("hollow.nas").c_str());
        std::ofstream(dir.File("mesh.prg")) << "#DELAY(1)\n{FIG}hollow.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                               "{~1340}<@10501>4<OK><@19507>1<@12004><PUSH><@13011><ON><OK><OK>\n"
                                               "{FTM}<@14001><SP><@19000>V<OK>\nhollow.nas<OK>\n<OK>\n<OK>\n<OK>\n"
                                               "#ECHO(deck done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "mesh.prg"});
        ASSERT_EQ(run.status, 0) << run.out;
        ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out;
        const std::string said = "Midside nodes left short of their faces: the mesh's elements hold ";
        const size_t at = run.out.find(said);
        ASSERT_NE(at, std::string::npos) << run.out;
        double more = 0;
        ASSERT_EQ(std::sscanf(run.out.c_str() + at + said.size(), "%lf %% more volume", &more), 1) << run.out;
        const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path,
                                                {MIDSIDE_SCRIPT, "judge", dir.File("hollow.step"), dir.File("hollow.nas")});
        ASSERT_EQ(judged.status, 0) << judged.err;
        int midside = 0, off = 0;
        double largest = 0, volume = 0, kernel = 0;
        ASSERT_EQ(std::sscanf(judged.out.c_str(), "midside %d off %d max %lf volume %lf kernel %lf", &midside, &off,
                              &largest, &volume, &kernel),
                  5)
            << judged.out;
        EXPECT_GT(off, 0) << judged.out;
        EXPECT_NEAR(more, 100.0 * (volume - kernel) / kernel, 0.05) << judged.out << run.out;
    }
}

// Solids at a thousandth of their size with the limit off, which the engine holds at about 1e-5
// across, near its kit's absolute tolerance: the capsule (radius 0.005) at sizes 0.008 and 0.004,
// whose feet on its edge circles came back as the circles' start points (98 nodes went back to
// their chords to keep the elements valid, and the mesh held 12.3 % less than the solid), a ball
// of radius 0.4 at 0.15, whose pieces the surface mesher refused ("Boundary contains coincident
// locations": the kit's search answered a vertex for the nodes along the cuts the engine split the
// sphere at, approximations of its circles), and a
// lofted tube with holes at 0.0007, whose nodes pushed onto an edge's two faces in turn slid to a
// vertex (38 left short); a plain cylinder at 0.0015 and a cone at 0.001, the nodes of whose flat
// ends the kit's classifier read as outside them and sent to their rims (hundreds left short); and
// the cylinder at sizes between, a hundredth and a tenth, where the kit's distance search begins
// to misread points inside small faces.
// The run must put every node on its geometry, as it does at full size,
// and so say nothing of nodes left short or of the volume (the deck's eight columns carry too few
// digits at this size for the kernel to judge its nodes).
TEST(MidsideOnGeometryProgram, ASmallSolidsNodesReachTheirGeometryAsAtFullSize)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {MIDSIDE_SCRIPT, "make", dir.path}).status, 0);
    struct SmallCase {
        const char* shape;
        const char* size;
        const char* pick = "";  // the solids picked, or nothing for the one solid
    };
    const SmallCase cases[] = {
        {"capsule_small", "0.008"}, {"capsule_small", "0.004"}, {"tube_small", "0.0007"},
        {"cylinder_small", "0.0015"}, {"cone_small", "0.001"}, {"cylinder_hundredth", "0.015"},
        {"cylinder_tenth", "0.15"}, {"ball_tenth", "0.15"},
        {"hemis_hundredth", "0.025", "<@11701>1<@11702>2<OK>"}};
    for (const auto& [shape, size, pick] : cases) {
        SCOPED_TRACE(std::string(shape) + " at " + size);
        ASSERT_EQ(BuildModelFromText("title \"Midside\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                     dir.File("m.mod")),
                  "");
        std::ofstream(dir.File("mesh.prg")) << "#DELAY(1)\n{FIG}" << shape
                                            << ".step<OK><@10002>1000<OK>#OPT(Y)\n"
                                               "{~1340}"
                                            << pick << "<@10501>" << size
                                            << "<OK><@19507>1<@12004><PUSH><@13011><ON><@13010><OFF><OK><OK>\n"
                                               "#ECHO(mesh done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "mesh.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find("mesh done"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Moving Midside Nodes Onto Surfaces..."), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Midside Nodes Left Short"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Midside nodes left short of their faces"), std::string::npos) << run.out;
    }
}

// Linear tetrahedra of a small tilted cylinder with a slanted end: the corner nodes inside the
// slanted face lie on its plane as those of the full-size solid do (a few lay 2.4e-5 of the size
// off it, and the midside nodes between them and the face's edges lay off every face).
TEST(MidsideOnGeometryProgram, ASmallSolidsCornerNodesLieOnItsTiltedPlane)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {MIDSIDE_SCRIPT, "make", dir.path}).status, 0);
    ASSERT_EQ(BuildModelFromText("title \"Midside\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("m.mod")),
              "");
    std::ofstream(dir.File("mesh.prg")) << "#DELAY(1)\n{FIG}slant_small.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                           "{~1340}<@10501>0.002<OK><@19507>1<@13001><OFF><OK>\n{FS}\n#ECHO(mesh done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("mesh done"), std::string::npos) << run.out;
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "m.mod", "--entities"});
    ASSERT_NE(dump.out.find("Tetra4"), std::string::npos) << dump.err;
    std::ofstream(dir.File("m.ent")) << dump.out;
    const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path,
                                            {MIDSIDE_SCRIPT, "corners", dir.File("slant_small.step"), dir.File("m.ent")});
    ASSERT_EQ(judged.status, 0) << judged.err;
    int corners = 0;
    double worst = 1;
    ASSERT_EQ(std::sscanf(judged.out.c_str(), "corners %d worst %lf", &corners, &worst), 2) << judged.out;
    EXPECT_GT(corners, 100);
    EXPECT_LT(worst, 1e-9) << judged.out;
}
