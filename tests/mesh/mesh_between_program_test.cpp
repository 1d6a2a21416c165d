// The Between command from its menu row, headless from a program file: a plate of quads between
// four corner nodes, then a row of nodes between two locations typed into the Locate dialog. The
// saved model holds the nodes and elements, and gmsh reads the quads back from a format-2 file.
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

// The four nodes are the corners of a 10 by 10 square in the order 1, 2, 3, 4, counter-clockwise
// seen from +z. The node counts and the area of 100 checked below rest on these coordinates.
const char* kCorners = R"(title "Between"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.1
node 1 0 0 0
node 2 10 0 0
node 3 10 10 0
node 4 0 10 0
)";

// The first command uses corners 1 to 4 with 5 and 3 nodes along the sides, the second makes 6
// nodes from (0, 20, 0) to (10, 20, 0). The echoed text on the last line is what the test looks
// for in the output.
const char* kMeshBetweenProgram = R"($ between corners
{SB}<@19507>1<@14003><ON><@14303><ON><@14103><ON><@11001>5<@11002>3<@11111>1<@11112>2<@11113>3<@11114>4<OK>
{SB}<@14001><ON><@14301><ON><@11001>6<OK><@10011>0<@10012>20<@10013>0<OK><@10011>10<@10012>20<@10013>0<OK>
{FS}
#ECHO(between done)
)";

TEST(BetweenProgram, CornersFromTheMenuMakeAPlateAndARow)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kCorners, dir.File("b.mod")), "");
    std::ofstream(dir.File("b.prg")) << kMeshBetweenProgram;
    const TarkoRun run = RunTarko(dir.path, {"b.mod", "-P", "b.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The echo stands last in the program, so finding it shows that the run got past both commands
    // and the save step.
    EXPECT_NE(run.out.find("between done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("b.mod").c_str(), &s));
    // The snapshot must be taken while the model is open; every check below works on this copy
    // after the reset.
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // The mesh makes its own nodes at the corners instead of reusing the picked ones: 4 given, 5 *
    // 3 = 15 for the plate and 6 for the row.
    ASSERT_EQ(m.nodes.size(), 4u + 15 + 6) << run.out;
    // 5 by 3 nodes leave (5 - 1) * (3 - 1) = 8 quads.
    ASSERT_EQ(m.elements.size(), 8u) << run.out;
    std::ofstream msh(dir.File("plate.msh"));
    msh << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << m.nodes.size() << "\n";
    for (const auto& [id, n] : m.nodes) msh << id << " " << n.x << " " << n.y << " " << n.z << "\n";
    msh << "$EndNodes\n$Elements\n" << m.elements.size() << "\n";
    double area = 0;
    for (const auto& [id, e] : m.elements) {
        ASSERT_EQ(e.topology, TOPO_QUAD4);
        EXPECT_EQ(e.property, 1);
        // In the format-2 element line, 3 is the four-node quad, 2 the number of tags, and 0 and 1
        // the tags themselves; the node ids follow.
        msh << id << " 3 2 0 1";
        for (int32_t k = 0; k < 4; k++) msh << " " << e.node[k];
        msh << "\n";
        const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]), &c = m.nodes.at(e.node[2]);
        // The cross product of edges a-b and a-c is the full area of a rectangle, here 2.5 * 5 =
        // 12.5 for each quad, and 8 of them give 100. It is signed, so a quad turned the other way
        // would lower the sum.
        area += (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }
    msh << "$EndElements\n";
    // Closing writes out the buffered text, which gmsh needs to find complete on disk.
    msh.close();
    EXPECT_NEAR(area, 100.0, 1e-9) << "quads cover the plate, all the same way round";
    int32_t onRow = 0;
    // The plate ends at y = 10, so y = 20 alone picks out the row.
    for (const auto& [id, n] : m.nodes)
        if (std::fabs(n.y - 20.0) < 1e-12) onRow++;
    EXPECT_EQ(onRow, 6);
    // The && lets the Python count run only when gmsh has read the file and written it back.
    const std::string counts =
        MeshTest_Shell("gmsh " + dir.File("plate.msh") + " -0 -format msh2 -o " + dir.File("back.msh") +
                       " >/dev/null 2>&1 && /usr/bin/python3 -c \"import meshio; m = meshio.read('" +
                       dir.File("back.msh") + "'); print(sum(len(c.data) for c in m.cells if c.type == 'quad'))\"");
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "8\n");
}

// Region: the picked rows 1-2 and 5-6 joined by lines of three nodes and meshed with quads.
TEST(BetweenProgram, RegionBetweenTwoPickedRowsFromTheMenu)
{
    TempFolder dir;
    // Nodes 5 and 6 form a second row at y = -10, below the row 1-2 at y = 0.
    ASSERT_EQ(BuildModelFromText(std::string(kCorners) + "node 5 0 -10 0\nnode 6 10 -10 0\n", dir.File("r.mod")), "");
    std::ofstream(dir.File("r.prg")) << "$ region\n{SI}<@11701>1<@11702>2<OK><@11701>5<@11702>6<OK>"
                                        "<@19507>1<@14002><ON><@14103><ON><@11001>3<OK>\n{FS}\n#ECHO(region done)\n";
    const TarkoRun run = RunTarko(dir.path, {"r.mod", "-P", "r.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("region done"), std::string::npos) << run.out;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("r.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // Two lines of three nodes add 6 to the 6 given, since the line ends are new nodes on top of
    // the picked ones. The quads number (3 - 1) * (2 - 1) = 2.
    EXPECT_EQ(m.nodes.size(), 6u + 6) << run.out;
    ASSERT_EQ(m.elements.size(), 2u) << run.out;
    for (const auto& [id, e] : m.elements) EXPECT_EQ(e.topology, TOPO_QUAD4);
}

// Connection > Multiple: one rigid pair, a pair naming one node twice refused, then cancelled.
TEST(BetweenProgram, MultipleConnectionsFromTheMenu)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kCorners, dir.File("c.mod")), "");
    // The first pair joins nodes 1 and 2, the second names node 3 twice.
    std::ofstream(dir.File("c.prg")) << "$ connections\n{SCM}<@14003><ON><@13001><ON><OK><@11101>1<@11102>2<OK>"
                                        "<@11101>3<@11102>3<OK>#OPT(PUSH)\n<Esc>\n{FS}\n#ECHO(connections done)\n";
    const TarkoRun run = RunTarko(dir.path, {"c.mod", "-P", "c.prg"});
    EXPECT_NE(run.out.find("1 Connection(s) Created."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Node 3 can not be selected more than once."), std::string::npos) << run.out;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("c.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // A single element in the saved model shows that the refused pair stored nothing.
    ASSERT_EQ(m.elements.size(), 1u) << run.out;
    EXPECT_EQ(m.elements.begin()->second.topology, TOPO_RIGID);
    EXPECT_EQ(m.elements.begin()->second.node[0], 1);
}

}  // namespace
