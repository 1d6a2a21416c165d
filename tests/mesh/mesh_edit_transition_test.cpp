// Transition meshing: the element count of an edge by number or by size and bias, and the command
// headless from its menu row: a cancelled walk leaves only the corner nodes, a closed square walk
// meshed with dialog 175 covers the square with elements that all face one way.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "mesh/mesh_edit_transition.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

TEST(TransitionEdge, CountFromNumberOrFromSizeAndBias)
{
    struct Case {
        double length;
        int32_t count;
        double size, bias;
        int32_t expected;
    } cases[] = {
        {10, 0, 1, 1, 10},                         // by size
        {10, 0, 1, 3, 5},                          // bias 3: effective size 2
        {10, 0, 1, 1.0 / 3, 5}, {10, 7, 1, 3, 7},  // a given number wins
        {0.1, 0, 1, 1, 1},                         // at least one
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mesh_TransitionEdgeCount(c.length, c.count, c.size, c.bias), c.expected)
            << c.length << " " << c.count << " " << c.size << " " << c.bias;
}

const char* kSquare = R"(title "Transition"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.1
node 1 0 0 0
node 2 10 0 0
node 3 10 10 0
node 4 0 10 0
)";

// A walk cancelled on its second edge, then the square walked by number, by size and closed.
const char* kMeshEditTransitionProgram = R"($ transition
{ST}<@11101>1<@11102>2<@11001>4<OK><Esc>
{ST}<@11101>1<@11102>2<@11001>4<OK><@11102>3<@11001>4<OK><@11102>4<@10502>2.5<OK><@11001>4<@12513><PUSH><@19507>1<OK>
{FS}
#ECHO(transition done)
)";

TEST(TransitionProgram, CancelledWalkKeepsCornersAndClosedWalkMeshesTheSquare)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kSquare, dir.File("t.mod")), "");
    std::ofstream(dir.File("t.prg")) << kMeshEditTransitionProgram;
    const TarkoRun run = RunTarko(dir.path, {"t.mod", "-P", "t.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("transition done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("t.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    ASSERT_GT(m.elements.size(), 0u) << run.out;
    double area = 0;
    bool positive = true;
    for (const auto& [id, e] : m.elements) {
        const int32_t k = e.topology == TOPO_QUAD4 ? 4 : 3;
        double a = 0;
        for (int32_t i = 0; i < k; i++) {
            const NodeRecord &p = m.nodes.at(e.node[i]), &q = m.nodes.at(e.node[(i + 1) % k]);
            a += 0.5 * (p.x * q.y - q.x * p.y);
        }
        positive = positive && std::fabs(a) > 1e-9;
        area += a;
    }
    EXPECT_TRUE(positive);
    EXPECT_NEAR(std::fabs(area), 100.0, 1e-6) << run.out;
    // 16 nodes on the boundary: the cancelled walk's three edge nodes are gone.
    int32_t onBoundary = 0;
    for (const auto& [id, n] : m.nodes)
        if (n.x < 1e-9 || n.y < 1e-9 || n.x > 10 - 1e-9 || n.y > 10 - 1e-9) onBoundary++;
    EXPECT_EQ(onBoundary, 16) << run.out;
}

}  // namespace
