// Parabolic tetrahedra of a capsule (a solid of curved faces) from a program file: with
// "Midside Nodes on Surfaces" at its default of off the run warns once, with the mesh, that the
// midside nodes stay at their chords' midpoints and how much area and volume the mesh lacks (it
// fell 15.6 % short of the volume at size 8 and nothing said so); with it on, the nodes move and
// the line is not said. Either run ends 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(MidsideChordNote, TheDefaultSaysOnceThatMidsideNodesStayOnTheirChords)
{
    TempFolder dir;
    const std::string script = std::string(TARKO_SOURCE_DIR) + "/tests/mesh/midside_on_geometry.py";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {script, "make", dir.path}).status, 0);
    const std::string note =
        "Midside nodes stay at the midpoints of their edges' chords: \"Midside Nodes on Surfaces\" is off.";
    for (const bool onSurfaces : {false, true}) {
        SCOPED_TRACE(onSurfaces ? "on surfaces" : "at the default");
        ASSERT_EQ(BuildModelFromText("title \"Chords\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                     dir.File("m.mod")),
                  "");
        std::ofstream(dir.File("mesh.prg")) << "#DELAY(1)\n{FIG}capsule.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                               "{~1340}<@10501>8<OK><@19507>1<@12004><PUSH>"
                                            << (onSurfaces ? "<@13011><ON>" : "") << "<OK><OK>\n#ECHO(meshed)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "mesh.prg"});
        ASSERT_NE(run.out.find("meshed"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("Adding Midside Nodes"), std::string::npos) << run.out;
        const size_t first = run.out.find(note);
        if (onSurfaces) {
            EXPECT_EQ(first, std::string::npos) << run.out;
        } else {
            ASSERT_NE(first, std::string::npos) << run.out;
            EXPECT_EQ(run.out.find(note, first + 1), std::string::npos) << run.out;
            // With how much the mesh holds less than the solid, by the solid's engine: the
            // volume 15.6 % short, as the tetrahedra's own volumes say.
            const std::string line = run.out.substr(first, run.out.find('\n', first) - first);
            double area = 0, volume = 0;
            ASSERT_EQ(std::sscanf(line.c_str() + note.size(),
                                  " The mesh's faces hold %lf %% less area than the solid's, its elements %lf %% less volume.",
                                  &area, &volume),
                      2)
                << line;
            EXPECT_NEAR(volume, 15.6, 0.3) << line;
            EXPECT_GT(area, 1.0) << line;
            EXPECT_LT(area, volume) << line;
        }
    }
}
