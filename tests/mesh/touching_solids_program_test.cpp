// Solids that touch face to face, read from STEP files the geometry kit wrote (two boxes side by
// side, a cylinder standing on a box, three boxes in a row) and meshed from the menu row in
// parabolic tetrahedra or swept bricks (no Size On Solid first), come out as one mesh: no two
// nodes at one place, no element face inside the shape used once, and CalculiX pulls the exported
// model as hard as the same shape made as one solid and meshed on the same road (within 1 %;
// apart, the old meshes gave no reaction at all: the far solid floated free).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

struct TsShape {
    const char* name;
    int solids;
    const char* size;
    const char* radius;  // where the judge looks for faces inside the shape ("0": the whole section)
    bool hex;            // the swept bricks' road, else tetrahedra
    const char* controls = "";  // more of the mesher's controls, before its OK
};

struct TsJudged {
    double reaction = 0;
    int coincident = -1, unshared = -1;
};

std::string TsScript() { return std::string(TARKO_SOURCE_DIR) + "/tests/mesh/touching_solids.py"; }

// Meshes STEP file NAME.step in a new model of its own and judges its exported deck.
TsJudged TsMeshAndJudge(const TempFolder& dir, const std::string& name, int solids, const char* size, const char* radius,
                        bool hex, const std::string& controls)
{
    TsJudged j;
    const std::string stem = name + (hex ? "_hex" : "_tet");  // the model, program and deck of this road
    EXPECT_EQ(BuildModelFromText("title \"Touching\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                 dir.File(stem + ".mod")),
              "");
    const std::string pick = solids > 1 ? "<@11701>1<@11702>" + std::to_string(solids) + "<OK>" : "";
    const std::string mesh = hex ? "{~1384}" + pick + "<@19507>1" + controls + "<OK>\n"
                                 : "{~1340}" + pick + "<@10501>" + size + "<OK><@19507>1" + controls + "<OK>\n";
    std::ofstream(dir.File(stem + ".prg")) << "#DELAY(1)\n{FIG}" << name << ".step<OK><@10002>1000<OK>#OPT(Y)\n" << mesh
                                           << "{FTM}<@14016><SP><OK>\n" << stem << ".inp<OK>\n<OK>\n<OK>\n<OK>\n"
                                           << "#ECHO(meshed and written)\n";
    const TarkoRun run = RunTarko(dir.path, {stem + ".mod", "-P", stem + ".prg"});
    EXPECT_NE(run.out.find("meshed and written"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
    const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path, {TsScript(), "judge", dir.File(stem + ".inp"), radius});
    EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
    EXPECT_EQ(std::sscanf(judged.out.c_str(), "reaction %lf coincident %d unshared %d", &j.reaction, &j.coincident, &j.unshared), 3)
        << judged.out;
    return j;
}

}  // namespace

TEST(TouchingSolidsProgram, SolidsSharingFacesMeshAsOneAndPullAsTheOneSolid)
{
    if (std::system("command -v ccx >/dev/null 2>&1") != 0) GTEST_SKIP() << "ccx (CalculiX) is not installed";
    TempFolder dir;
    const TarkoRun made = RunBuiltProgram("/usr/bin/python3", dir.path, {TsScript(), "make", dir.path});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const TsShape shapes[] = {{"two", 2, "5", "0", false},
                              {"cyl", 2, "2.5", "3", false},
                              {"three", 3, "5", "0", false},
                              {"two", 2, "", "0", true},
                              {"three", 3, "", "0", true},
                              // Midside nodes on the faces: where the plates touch, both meshes'
                              // nodes of each edge at its chord's midpoint, shared.
                              {"plates", 2, "3", "0", false, "<@12004><PUSH><@13011><ON><OK>"}};
    for (const TsShape& s : shapes) {
        SCOPED_TRACE(std::string(s.name) + (s.hex ? ", swept bricks" : ", tetrahedra"));
        const TsJudged apart = TsMeshAndJudge(dir, s.name, s.solids, s.size, s.radius, s.hex, s.controls);
        const TsJudged one = TsMeshAndJudge(dir, std::string(s.name) + "_one", 1, s.size, s.radius, s.hex, s.controls);
        EXPECT_EQ(apart.coincident, 0) << "nodes of the touching solids left apart";
        EXPECT_EQ(apart.unshared, 0) << "faces inside the shape that join nothing";
        ASSERT_LT(one.reaction, 0) << "the one solid does not hold";
        EXPECT_NEAR(apart.reaction / one.reaction, 1.0, 0.01) << apart.reaction << " against " << one.reaction;
    }
}

// The check of a model file names a solid whose mesh falls into parts that share no node: a solid
// meshed again over its first mesh ("OK to Update Mesh Sizes ?" answered Yes) holds two meshes one
// over the other, which no reference counter shows, touching solids meshed again likewise; meshes
// over each other that share a few nodes are named by the nodes of one inside elements of the
// other; one mesh, and touching solids meshed together once, pass.
TEST(TouchingSolidsProgram, TheModelCheckNamesASolidMeshedAgainOverItsMesh)
{
    TempFolder dir;
    const TarkoRun made = RunBuiltProgram("/usr/bin/python3", dir.path, {TsScript(), "make", dir.path});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const char* split = " elements form 2 meshes that share no node";
    const char* over = " lie inside other elements of it (meshes laid over each other";
    const struct {
        const char* step;
        const char* pick;  // the solids' selection, when there are several
        int times;
        bool bricks;        // meshed again in swept bricks, else in tetrahedra again
        const char* named;  // what dbtool check says of solid 1 (its status 2), none when it passes
        const char* options = "";  // the Solids options' controls (the tetrahedra's order)
    } cases[] = {{"two_one", "", 1, false, nullptr},
                 {"two_one", "", 2, false, split},
                 {"two", "<@11701>1<@11702>2<OK>", 1, false, nullptr},
                 // Again over touching solids: each solid's new faces mesh closed beside the old
                 // mesh, whose nodes stay linked to the faces they share.
                 {"two", "<@11701>1<@11702>2<OK>", 2, false, split},
                 // The disc of the first solid, meshed before, hands its nodes to the new mesh;
                 // the second solid's copy of it joins them (the run would end failed if not).
                 {"stack", "<@11701>1<@11702>2<OK>", 2, false, split},
                 // Bricks over the tetrahedra share the corner nodes of the solids: one connected
                 // mesh, two laid over each other.
                 {"two", "<@11701>1<@11702>2<OK>", 2, true, over},
                 // Again in 4-node tetrahedra over a rod in a tube: a first tetrahedron with its four
                 // corners on the rod's round face is no element of that face's mesh (taken for
                 // one, it left the new faces open: "free edges", no element made).
                 {"rod", "<@11701>1<@11702>2<OK>", 2, false, split, "<@13001><OFF>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " meshed " + std::to_string(c.times) + " time(s)" + (c.bricks ? ", bricks" : ""));
        ASSERT_EQ(BuildModelFromText("title \"Check\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("c.mod")),
                  "");
        std::ofstream prg(dir.File("c.prg"));
        prg << "#DELAY(1)\n{FIG}" << c.step << ".step<OK><@10002>1000<OK>#OPT(Y)\n";
        for (int k = 0; k < c.times; k++)
            if (k > 0 && c.bricks)
                prg << "{~1384}" << c.pick << "#OPT(Y)<@13002><ON><@19507>1<OK>\n";
            else
                prg << "{~1340}" << c.pick << (k > 0 ? "#OPT(Y)" : "") << "<@10501>5<OK><@19507>1" << c.options
                    << "<OK>\n";
        prg << "{FS}\n#ECHO(meshed)\n";
        prg.close();
        const TarkoRun run = RunTarko(dir.path, {"c.mod", "-P", "c.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find("meshed"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Tetrahedral meshing failed"), std::string::npos) << run.out;
        const TarkoRun check = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "c.mod"});
        EXPECT_EQ(check.status, c.named != nullptr ? 2 : 0) << check.out << check.err;
        if (c.named != nullptr)
            EXPECT_NE(check.out.find(std::string("Solid 1: ") + (c.named == split ? "its " : "")), std::string::npos)
                << check.out;
        EXPECT_EQ(c.named != nullptr && check.out.find(c.named) != std::string::npos, c.named != nullptr) << check.out;
    }
}

// Touching solids whose meshes do not share the faces where they touch after the run are named, a
// pair a line, and the run ends as failed: the mesh does not hold together there. Here the swept
// road with "Merge Nodes on Slaved Surfaces" turned off, and tetrahedra sized per solid (2.5 and
// 5: the coarse side's nodes join the fine side's, the fine side's faces between them join
// nothing), on flat and on curved faces (a rod in a tube, its faces' chords off the kernel's
// cylinder), and solids meshed one command after the other (the second mesh beside the first,
// node on node, sharing none). With the merge on, and with one size, the same solids hold
// together and say so.
TEST(TouchingSolidsProgram, TouchingSolidsWhoseMeshesDoNotShareTheirFacesAreNamed)
{
    TempFolder dir;
    const TarkoRun made = RunBuiltProgram("/usr/bin/python3", dir.path, {TsScript(), "make", dir.path});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const std::string apart = "Solids 1 and 2 touch, but ", faces = " element face(s) where they touch are not shared";
    const std::string together = "where the solids touch made one: their meshes hold together.";
    const char* perSolid =
        "{~1364}<@11701>1<@11702>1<OK><@10501>2.5<OK>\n{~1364}<@11701>2<@11702>2<OK><@10501>5<OK>\n"
        "{~1340}<@11701>1<@11702>2<OK><@19507>1<OK>\n";
    const struct {
        const char* what;
        const char* step;
        const char* mesh;
        bool holds;
    } cases[] = {
        {"swept, merged", "two", "{~1384}<@11701>1<@11702>2<OK><@13002><ON><@19507>1<OK>\n", true},
        {"swept, not merged", "two", "{~1384}<@11701>1<@11702>2<OK><@13002><OFF><@19507>1<OK>\n", false},
        {"tetrahedra at one size", "two", "{~1340}<@11701>1<@11702>2<OK><@10501>5<OK><@19507>1<OK>\n", true},
        {"tetrahedra sized per solid", "two", perSolid, false},
        {"rod in a tube, tetrahedra at one size", "rod", "{~1340}<@11701>1<@11702>2<OK><@10501>5<OK><@19507>1<OK>\n",
         true},
        {"rod in a tube, tetrahedra sized per solid", "rod", perSolid, false},
        {"tetrahedra, one solid after the other", "two",
         "{~1340}<@11701>1<@11702>1<OK><@10501>5<OK><@19507>1<OK>\n"
         "{~1340}<@11701>2<@11702>2<OK><@10501>5<OK><@19507>1<OK>\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(BuildModelFromText("title \"Apart\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("a.mod")),
                  "");
        std::ofstream(dir.File("a.prg")) << "#DELAY(1)\n{FIG}" << c.step << ".step<OK><@10002>1000<OK>#OPT(Y)\n" << c.mesh
                                         << "{FS}\n#ECHO(meshed)\n";
        const TarkoRun run = RunTarko(dir.path, {"a.mod", "-P", "a.prg"});
        ASSERT_NE(run.out.find("meshed"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, c.holds ? 0 : 2) << run.out;
        const size_t at = run.out.find(apart);
        EXPECT_EQ(at != std::string::npos && run.out.find(faces, at) != std::string::npos, !c.holds) << run.out;
        EXPECT_EQ(run.out.find(together) != std::string::npos, c.holds) << run.out;
    }
}

// Swept bricks with midside nodes on the chords where one of two touching solids cannot be swept (a
// rounded box beside a box): the run names that solid as not meshed and ends as failed, and the
// chord line measures only the solid that got elements (it said the mesh held 56 % less volume than
// the solids, the unmeshed one's volume counted as lost to the chords).
TEST(TouchingSolidsProgram, ASolidLeftUnmeshedIsNotVolumeTheChordsLost)
{
    TempFolder dir;
    const TarkoRun made = RunBuiltProgram("/usr/bin/python3", dir.path, {TsScript(), "make", dir.path});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    ASSERT_EQ(BuildModelFromText("title \"Rounded\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("f.mod")),
              "");
    std::ofstream(dir.File("f.prg")) << "#DELAY(1)\n{FIG}filbox.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                        "{~1384}<@11701>1<@11702>2<OK><@13002><ON><@19507>1<@13001><ON><OK>\n"
                                        "{FS}\n#ECHO(meshed)\n";
    const TarkoRun run = RunTarko(dir.path, {"f.mod", "-P", "f.prg"});
    ASSERT_NE(run.out.find("meshed"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("Solid 1 was not meshed: no solid element was made on it."), std::string::npos) << run.out;
    // The box swept on its flat faces holds its own volume: the line is the plain note.
    const std::string note =
        "Midside nodes stay at the midpoints of their edges' chords: \"Midside Nodes on Surfaces\" is off.";
    const size_t at = run.out.find(note);
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(at, run.out.find('\n', at) - at), note) << run.out;
}
