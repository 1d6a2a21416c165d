// Cleanup Slivers and Edge Removal from their menu rows, headless: the sliver of a flat
// triangulated rectangle is collapsed by the angle pass, a pick of two nodes that share no edge
// is refused, and the saved mesh still covers the rectangle with triangles facing one way.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string Rectangle()
{
    char q[32];
    std::snprintf(q, sizeof q, "%.17g", 3 * std::tan(2.0 * M_PI / 180.0));
    return std::string("title \"Slivers\"\nmaterial 1 E=2e11 nu=0.3\nproperty 1 PLATE 1 0.1\n") +
           "node 1 0 0 0\nnode 2 3 0 0\nnode 3 3 " + q +
           " 0\nnode 10 -2 -2 0\nnode 11 5 -2 0\nnode 12 5 2 0\n"
           "node 13 -2 2 0\n"
           "element 1 PLATE Tria3 1 10 11 2\nelement 2 PLATE Tria3 1 10 2 1\nelement 3 PLATE Tria3 1 11 12 2\n"
           "element 4 PLATE Tria3 1 2 12 3\nelement 5 PLATE Tria3 1 1 2 3\nelement 6 PLATE Tria3 1 1 3 13\n"
           "element 7 PLATE Tria3 1 3 12 13\nelement 8 PLATE Tria3 1 10 1 13\n";
}

double Area(const MeshSnapshot& m, bool* positive)
{
    double area = 0;
    *positive = true;
    for (const auto& [id, e] : m.elements) {
        const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]), &c = m.nodes.at(e.node[2]);
        const double s = 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        *positive = *positive && s > 0;
        area += s;
    }
    return area;
}

TEST(SliverProgram, CleanupAndEdgeRemovalFromTheMenu)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(Rectangle(), dir.File("s.mod")), "");
    // Slivers: angle 5 on, length off. Edge removal: 1-12 is no edge and is refused, then cancelled.
    std::ofstream(dir.File("s.prg"))
        << "$ slivers\n{SHC}<@11701>1<@11702>8<OK><@13001><ON><@10501>5<@13002><OFF><OK>\n"
           "{SHD}<@11701>1<@11702>8<OK><@11101>1<@11102>12<OK>#OPT(PUSH)\n<Esc>\n{FS}\n#ECHO(slivers done)\n";
    const TarkoRun run = RunTarko(dir.path, {"s.mod", "-P", "s.prg"});
    EXPECT_NE(run.out.find("Removing 2 Sliver(s)..."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Nodes 1 and 12 not found on any available Edge."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("slivers done"), std::string::npos) << run.out;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("s.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    EXPECT_EQ(m.elements.size(), 6u);
    bool positive = false;
    EXPECT_NEAR(Area(m, &positive), 28.0, 1e-9);
    EXPECT_TRUE(positive);
}

}  // namespace
