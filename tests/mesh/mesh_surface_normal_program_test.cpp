// One element normal per surface, whatever the road: a boundary surface made from curves (a square
// with a round hole, its outer loop walked either way, and a square without a hole) meshed from
// the menu with fast triangles, with triangles from the decomposition and with quadrilaterals;
// every element's normal points the way the surface's own normal does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "geometry/surf_definition.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// All points lie at z = 0, so an element normal can only point up or down. Points 6 to 9 stand 2
// from point 5, the centre of the square.
const char* const NORMAL_POINTS = R"(title "Boundary surface"
material 1 E=210000 nu=0.3
property 1 PLATE 1 2
point 1 0 0 0
point 2 10 0 0
point 3 10 10 0
point 4 0 10 0
point 5 5 5 0
point 6 7 5 0
point 7 5 7 0
point 8 3 5 0
point 9 5 3 0
)";
const char* const NORMAL_ANTICLOCKWISE = "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\n";
// Same corners and line numbers as the anticlockwise loop, walked 1, 4, 3, 2, so one range of
// curve numbers selects either loop.
const char* const NORMAL_CLOCKWISE = "line 1 1 4\nline 2 4 3\nline 3 3 2\nline 4 2 1\n";
// Two half circles about point 5, both anticlockwise: with the outer loop in one case, against it
// in the other.
const char* const NORMAL_HOLE = "arc 5 5 6 7 8\narc 6 5 8 9 6\n";

}  // namespace

TEST(SurfaceNormalProgram, EveryRoadTurnsTheElementsAsTheSurfaceNormal)
{
    const struct {
        const char* what;
        std::string curves;
        // Last curve number, entered as the end of the range from 1: four lines, plus two arcs
        // where there is a hole.
        int32_t count;
    } SURFACES[] = {
        {"hole, anticlockwise", std::string(NORMAL_ANTICLOCKWISE) + NORMAL_HOLE, 6},
        {"hole, clockwise", std::string(NORMAL_CLOCKWISE) + NORMAL_HOLE, 6},
        {"square, clockwise", NORMAL_CLOCKWISE, 4},
    };
    const struct {
        const char* what;
        const char* answers;  // of dialog 175
    } ROADS[] = {
        {"fast triangles", "<@14001><ON><@13002><ON>"},
        {"decomposed triangles", "<@14001><ON><@13002><OFF>"},
        {"quadrilaterals", "<@14002><ON>"},
    };
    for (const auto& s : SURFACES)
        for (const auto& r : ROADS) {
            SCOPED_TRACE(std::string(s.what) + ", " + r.what);
            TempFolder dir;
            ASSERT_EQ(BuildModelFromText(std::string(NORMAL_POINTS) + s.curves, dir.File("b.mod")), "");
            // The temporary stream closes at the end of this statement, so the program file is
            // complete before the child process reads it.
            std::ofstream(dir.File("b.prg")) << "#DELAY(1)\n{~1334}<@11701>1<@11702>" << s.count
                                             << "<OK><ESC>\n{SMD}<@10501>1<@10502>1<OK>\n"
                                                "{SGF}<@11701>1<@11702>1<OK><@19507>1"
                                             << r.answers << "<OK>\n{FS}\n#ECHO(meshed)\n";
            const TarkoRun run = RunTarko(dir.path, {"b.mod", "-P", "b.prg"});
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            Db_RegisterAllRecordSizes();
            DbCacheSettings settings;
            ASSERT_TRUE(ModelDirect_Open(dir.File("b.mod").c_str(), &settings));
            const MeshSnapshot m = MeshTest_Read();
            // Inside the square and clear of the hole: about 5.7 from the centre, against a radius
            // of 2.
            const double on[3] = {1, 1, 0};
            double normal[3] = {0, 0, 0};
            const bool known = Surf_NormalNearPoint(1, false, on, normal);
            // The normal is read while the model is open; its checks wait until after the close,
            // because a failed ASSERT returns at once.
            ModelDirect_Reset();
            Cfb_Reset();
            ASSERT_TRUE(known);
            // Either sign is accepted here; the elements are compared with whichever way the
            // surface faces.
            ASSERT_NEAR(std::fabs(normal[2]), 1.0, 1e-9);
            int32_t along = 0, against = 0;
            for (const auto& [id, e] : m.elements) {
                const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]), &c = m.nodes.at(e.node[2]);
                // Twice the signed area of the first three nodes: (0,0), (1,0), (0,1) gives +1,
                // the reverse order -1. A zero product counts as against.
                const double z = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                (z * normal[2] > 0 ? along : against)++;
            }
            // Without this lower bound an empty mesh would pass, having no element against the
            // normal.
            EXPECT_GT(along, 20);
            EXPECT_EQ(against, 0);
        }
}
