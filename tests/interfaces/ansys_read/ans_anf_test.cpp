// The FEM_SIMPLE block reader: nodes and the three element kinds into their records, and the lines
// it must refuse without touching what the model holds.
#include <fstream>
#include <string>

#include "tests/interfaces/ansys_read/ans_fixture.h"

namespace {

// A straight-sided tetrahedron with its midside nodes, a linear tetrahedron and a triangle on it.
const char* const ANF_FIXTURE = "header line ignored\n"
                                "*FEM_SIMPLE_NODES\n"
                                "ID  unused  X  Y  Z\n"
                                "1, 0, 0.0, 0.0, 0.0\n"
                                "2, 0, 2.0, 0.0, 0.0\n"
                                "3, 0, 0.0, 2.0, 0.0\n"
                                "4 0 0.0 0.0 2.0\n"
                                "5, 0, 1.0, 0.0, 0.0\n"
                                "6, 0, 1.0, 1.0, 0.0\n"
                                "7, 0, 0.0, 1.0, 0.0\n"
                                "8, 0, 0.0, 0.0, 1.0\n"
                                "9, 0, 1.0, 0.0, 1.0\n"
                                "10, 0, 0.0, 1.0, 1.0\n"
                                "*end\n"
                                "text between blocks\n"
                                "*FEM_SIMPLE_ELEMENTS\n"
                                "1, 3\n1, 2, 3\n"
                                "2, 4\n1, 2, 3, 4\n"
                                "3, 10\n1, 2, 3, 4, 5, 6, 7, 8\n9, 10\n"
                                "*end\n";

class AnsAnfTest : public AnsReadTest {
protected:
    void ReadAnf(const std::string& text)
    {
        {
            std::ofstream f(File("mesh.anf"), std::ios::binary);
            f << text;
        }
        Ans_ReadAnfSimpleFrom(File("mesh.anf").c_str());
    }
};

TEST_F(AnsAnfTest, NodesTrianglesAndTetrahedraIntoTheirRecords)
{
    ReadAnf(ANF_FIXTURE);
    ASSERT_EQ(Count(DBT_NODE), 10) << AllLines();
    ExpectAt(4, 0, 0, 2);
    ASSERT_EQ(Count(DBT_ELEMENT), 3) << AllLines();
    const ElementRecord tria = Element(1);
    EXPECT_EQ(tria.topology, TOPO_TRIA3);
    EXPECT_EQ(tria.elemType, ELEM_PLOT_PLANAR);
    EXPECT_EQ(tria.node[2], 3);
    const ElementRecord tet4 = Element(2);
    EXPECT_EQ(tet4.topology, TOPO_TETRA4);
    EXPECT_EQ(tet4.elemType, ELEM_SOLID);
    EXPECT_EQ(tet4.node[3], 0);  // the corner gap of the tetrahedron layout
    EXPECT_EQ(tet4.node[4], 4);
    const ElementRecord tet10 = Element(3);
    EXPECT_EQ(tet10.topology, TOPO_TETRA10);
    EXPECT_EQ(tet10.elemType, ELEM_SOLID_PARABOLIC);
    // Each midside node lies halfway along its edge: 1-2, 2-3, 3-1, 1-4, 2-4, 3-4.
    const int32_t corner[4] = {tet10.node[0], tet10.node[1], tet10.node[2], tet10.node[4]};
    const int32_t edges[6][3] = {{8, 0, 1}, {9, 1, 2}, {10, 2, 0}, {12, 0, 3}, {13, 1, 3}, {14, 2, 3}};
    for (const auto& e : edges) {
        SCOPED_TRACE("slot " + std::to_string(e[0]));
        const NodeRecord m = Node(tet10.node[e[0]]), a = Node(corner[e[1]]), b = Node(corner[e[2]]);
        EXPECT_NEAR(m.x, (a.x + b.x) / 2, 1e-12);
        EXPECT_NEAR(m.y, (a.y + b.y) / 2, 1e-12);
        EXPECT_NEAR(m.z, (a.z + b.z) / 2, 1e-12);
    }
}

// Bad lines are reported and skipped; the read goes on with the next line.
TEST_F(AnsAnfTest, BadLinesAreReportedAndSkipped)
{
    ReadAnf(std::string("*FEM_SIMPLE_NODES\nheading\n") +
            "1, 0, 0, 0, 0\n2, 0, 1, 0, 0\n3, 0, 0, 1, 0\n"
            "4, 0, 1.0\n"        // missing coordinates
            "0, 0, 5, 5, 5\n"    // ID 0
            "5, 0, nan, 0, 0\n"  // not a number
            "6, 0, " +
            std::string(100, '1') +
            ", 0, 0\n"  // a field longer than a field may be
            "*end\n"
            "*FEM_SIMPLE_ELEMENTS\n"
            "7, 6\n"            // unknown node count: not written with another topology
            "8, 3\n1, 2, 99\n"  // a node the model lacks
            "9, 3\n1, 0, 3\n"   // node ID 0
            "10, 3\n1, 2, 3\n"
            "*end\n");
    EXPECT_EQ(Count(DBT_NODE), 3) << AllLines();
    ASSERT_EQ(Count(DBT_ELEMENT), 1) << AllLines();
    EXPECT_EQ(Element(10).topology, TOPO_TRIA3);
    EXPECT_EQ(CountPrinted("Node line skipped"), 3) << AllLines();
    EXPECT_TRUE(Printed("Line skipped: its ID is not a number from 1 up")) << AllLines();
    EXPECT_TRUE(Printed("node count is not 3, 4 or 10: 7, 6")) << AllLines();
    EXPECT_EQ(CountPrinted("node list names a node that is missing"), 2) << AllLines();
}

// Records the model already holds are kept, and an unclosed block is reported at the file's end.
TEST_F(AnsAnfTest, ExistingIdsKeptAndUnclosedBlockReported)
{
    ReadAnf("*FEM_SIMPLE_NODES\nh\n1, 0, 0, 0, 0\n2, 0, 1, 0, 0\n3, 0, 0, 1, 0\n*end\n"
            "*FEM_SIMPLE_ELEMENTS\n1, 3\n1, 2, 3\n*end\n");
    ASSERT_EQ(Count(DBT_NODE), 3);
    ReadAnf("*FEM_SIMPLE_NODES\nh\n1, 0, 9, 9, 9\n4, 0, 0, 0, 1\n*end\n"
            "*FEM_SIMPLE_ELEMENTS\n1, 3\n4, 2, 3\n2, 4\n1, 2, 3, 4\n");
    ExpectAt(1, 0, 0, 0);
    EXPECT_EQ(Element(1).node[0], 1);
    EXPECT_EQ(Count(DBT_NODE), 4);
    EXPECT_EQ(Count(DBT_ELEMENT), 2) << AllLines();
    EXPECT_EQ(CountPrinted("already exists in the model and is kept"), 2) << AllLines();
    EXPECT_TRUE(Printed("not closed by *end")) << AllLines();
}

}  // namespace
