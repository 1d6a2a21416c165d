// Hand decks through the reader: nodes, elements with their types, topologies, formulations and
// node slots, sets as groups, and the counts it reports.
#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

TEST_F(AbqReadTest, CubeOfOneBrickWithSetsAndSection)
{
    ReadDeck(std::string("*Heading\n some title, with a comma\n** a comment\n") + AbqCubeNodes() +
             "*Element, type=C3D8R, elset=BLOCK\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
             "*Solid Section, elset=BLOCK, material=STEEL\n,\n"
             "*Material, name=STEEL\n*Elastic\n200e3, 0.3\n"
             "*Nset, nset=BOTTOM\n1, 2, 3, 4\n*Nset, nset=TOP, generate\n5, 8, 1\n"
             "*Elset, elset=ALL\n1,\n");
    EXPECT_EQ(Count(DBT_NODE), 8) << AllLines();
    ExpectAt(7, 1, 1, 1);
    const ElementRecord e = Element(1);
    EXPECT_EQ(e.topology, TOPO_BRICK8);
    EXPECT_EQ(e.elemType, ELEM_SOLID);
    EXPECT_EQ(e.formulation, 0x20000);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(e.node[i], i + 1);
    const int32_t block = PropertyTitled("BLOCK");
    ASSERT_GT(block, 0);
    EXPECT_EQ(e.property, block);
    // an empty data line: the solid section is planar with thickness 1
    const PropertyRecord p = Property(block);
    EXPECT_EQ(p.propType, ELEM_SOLID) << "the elements' type wins";
    EXPECT_GT(p.material, 0);
    EXPECT_EQ(Count(DBT_MATERIAL), 1);
    EXPECT_GT(GroupTitled("BOTTOM NSET"), 0);
    EXPECT_GT(GroupTitled("TOP NSET"), 0);
    EXPECT_GT(GroupTitled("ALL ELSET"), 0);
    EXPECT_TRUE(Printed("8 Node(s) Translated."));
    EXPECT_TRUE(Printed("1 Element(s) Translated."));
    EXPECT_TRUE(Printed("0 Load Set(s) Translated."));
    EXPECT_FALSE(Printed("Errors have Occurred")) << AllLines();
}
