// The fast triangles through the program: a plate whose sides have unequal divisions, meshed from
// a program file as a free mesh of triangles with the fast triangulator (dialog 175). The saved
// model holds one disk of positive triangles covering the plate, elements numbered from 1 without
// a gap, and every node's element counter equal to the elements naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kFastTriPlate = R"(title "Fast triangles"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.002
point 1 0 0 0
point 2 10 0 0
point 3 10 7 0
point 4 0 7 0
line 1 1 2 mesh=30 bias=1
line 2 2 3 mesh=18 bias=1
line 3 3 4 mesh=22 bias=1
line 4 4 1 mesh=12 bias=1
surface 1 0 1 2 3 4
)";

// Yes to the free mesh; triangles, fast triangulator, property 1.
const char* kFastTriProgram = R"($ fast triangles
{SGF}<@11701>1<@11702>1<OK>#OPT(Y)<@19507>1<@14001><ON><@13002><ON><OK>
{FS}
#ECHO(fast triangles done)
)";

TEST(FastTriangleProgram, PlateMeshesAsOneDiskWithItsCounters)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kFastTriPlate, dir.File("plate.mod")), "");
    std::ofstream(dir.File("mesh.prg")) << kFastTriProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("fast triangles done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();

    // More triangles than a mapped grid of the plate's divisions would make: the interior was filled.
    ASSERT_GT(m.elements.size(), 600u);
    std::map<int32_t, int32_t> named;
    std::map<std::pair<int32_t, int32_t>, int32_t> edges;
    double total = 0;
    int32_t expectedId = 1;
    for (const auto& [id, e] : m.elements) {
        EXPECT_EQ(id, expectedId++) << "element IDs run without a gap";
        ASSERT_EQ(e.topology, TOPO_TRIA3) << "element " << id;
        EXPECT_EQ(e.property, 1);
        double a = 0;
        for (int k = 0; k < 3; k++) {
            ASSERT_TRUE(m.nodes.count(e.node[k])) << "element " << id << " names a missing node";
            const NodeRecord &p = m.nodes.at(e.node[k]), &q = m.nodes.at(e.node[(k + 1) % 3]);
            a += p.x * q.y - q.x * p.y;
            named[e.node[k]]++;
            edges[{std::min(e.node[k], e.node[(k + 1) % 3]), std::max(e.node[k], e.node[(k + 1) % 3])}]++;
        }
        EXPECT_GT(a, 0) << "element " << id << " turned over";
        total += a / 2;
    }
    EXPECT_NEAR(total, 70, 1e-6);
    // One disk: every edge used once (boundary) or twice, and V - E + F = 1.
    int32_t boundaryEdges = 0;
    for (const auto& [edge, uses] : edges) {
        EXPECT_TRUE(uses == 1 || uses == 2) << "edge " << edge.first << "-" << edge.second << " used " << uses;
        boundaryEdges += uses == 1;
    }
    EXPECT_EQ(boundaryEdges, 30 + 18 + 22 + 12);
    EXPECT_EQ(static_cast<int64_t>(named.size()) - static_cast<int64_t>(edges.size()) +
                  static_cast<int64_t>(m.elements.size()),
              1);
    for (const auto& [id, n] : m.nodes) {
        const auto it = named.find(id);
        EXPECT_EQ(n.refCount[1], it == named.end() ? 0 : it->second) << "element counter of node " << id;
    }
}

}  // namespace
