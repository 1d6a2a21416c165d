// Element names into types, topologies and formulation bits; node slots of parabolic elements from
// free-format and fixed-format lines with continuations; bad element lines.
#include <cstdio>

#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

namespace {

struct NameCase {
    const char* name;
    int32_t topology;
    int32_t type;
    int32_t formulation;
};

// One element of each name on enough nodes; names chosen to exercise each letter rule.
const NameCase NAMES[] = {
    {"S4R5", TOPO_QUAD4, ELEM_PLATE, 0x40000},
    {"S4R", TOPO_QUAD4, ELEM_PLATE, 0x20000},
    {"S4", TOPO_QUAD4, ELEM_PLATE, 0x10000},
    {"S3", TOPO_TRIA3, ELEM_PLATE, 0x20000},
    {"STRI3", TOPO_TRIA3, ELEM_PLATE, 0x140000},
    {"STRI35", TOPO_TRIA3, ELEM_PLATE, 0x40000},
    {"CPS4I", TOPO_QUAD4, ELEM_PLANE_STRAIN, 0x40000 | 0x400000},
    {"CPE8RH", TOPO_QUAD8, ELEM_PLANE_STRAIN_PARABOLIC, 0x20000 | 0x100000},
    {"C3D10M", TOPO_TETRA10, ELEM_SOLID_PARABOLIC, 0x10000 | 0x200000},
    {"C3D8H", TOPO_BRICK8, ELEM_SOLID, 0x10000 | 0x100000},
    {"CGAX4", TOPO_QUAD4, ELEM_AXISYMMETRIC, 0x10000 | 0x400000},
    {"B31", TOPO_LINE2, ELEM_BEAM, 0x10000},
    {"B33H", TOPO_LINE2, ELEM_BEAM, 0x20000 | 0x100000},
    {"T3D2H", TOPO_LINE2, ELEM_ROD, 0x100000},
    {"M3D4R", TOPO_QUAD4, ELEM_MEMBRANE, 0x20000},
    {"PIPE31", TOPO_LINE2, ELEM_TUBE, 0},
    {"ELBOW31", TOPO_LINE2, ELEM_CURVED_TUBE, 0},
    {"MASS", TOPO_POINT1, ELEM_MASS, 0},
    {"SPRING2", TOPO_LINE2, ELEM_DOF_SPRING, 0},
    {"GAPUNI", TOPO_LINE2, ELEM_GAP, 0},
    {"C3D15", TOPO_WEDGE15, ELEM_SOLID_PARABOLIC, 0x10000},
};

std::string Nodes20()
{
    std::string s = "*NODE\n";
    for (int32_t i = 1; i <= 20; ++i) s += std::to_string(i) + ", " + std::to_string(i) + ", 0, 0\n";
    return s;
}

}  // namespace

TEST_F(AbqReadTest, ElementNamesGiveTypeTopologyAndFormulation)
{
    std::string deck = Nodes20();
    int32_t id = 1;
    for (const NameCase& c : NAMES) {
        deck += std::string("*ELEMENT, TYPE=") + c.name + "\n" + std::to_string(id++) + ",";
        for (int32_t n = 1; n <= 15; ++n) deck += std::to_string(n) + (n < 15 ? "," : "\n");
    }
    ReadDeck(deck);
    id = 1;
    for (const NameCase& c : NAMES) {
        const ElementRecord e = Element(id++);
        EXPECT_EQ(e.topology, c.topology) << c.name;
        EXPECT_EQ(e.elemType, c.type) << c.name;
        EXPECT_EQ(e.formulation, c.formulation) << c.name;
    }
    // B31 5, 1, 2, 99: the third node orients the beam
    EXPECT_EQ(Element(12).orientNode, 3);
}

TEST_F(AbqReadTest, Brick20NodesFromFreeAndFixedLinesLandInTheModelsSlots)
{
    std::string fixed1, fixed2;
    char col[8];
    for (int32_t k = 0; k <= 15; ++k) {
        std::snprintf(col, sizeof col, "%5d", k == 0 ? 2 : k);
        fixed1 += col;
    }
    for (int32_t k = 16; k <= 20; ++k) {
        std::snprintf(col, sizeof col, "%5d", k);
        fixed2 += col;
    }
    ReadDeck(Nodes20() +
             "*ELEMENT, TYPE=C3D20R, ELSET=BLOCK\n"
             "1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n16, 17, 18, 19, 20\n"
             "*ELEMENT, TYPE=C3D20\n" +
             fixed1 + "\n" + fixed2 + "\n" + "    3" + fixed1.substr(5) + "\n" + fixed2 + "\n");
    for (int32_t id : {1, 2, 3}) {
        const ElementRecord e = Element(id);
        EXPECT_EQ(e.topology, TOPO_BRICK20);
        EXPECT_EQ(e.elemType, ELEM_SOLID_PARABOLIC);
        for (int32_t s = 0; s < 12; ++s) EXPECT_EQ(e.node[s], s + 1) << "element " << id;
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(e.node[16 + k], 13 + k) << "element " << id;
            EXPECT_EQ(e.node[12 + k], 17 + k) << "element " << id;
        }
    }
    EXPECT_EQ(Element(1).formulation, 0x20000);
    EXPECT_EQ(Element(1).property, PropertyTitled("BLOCK"));
}

// A two-line record whose second line was lost (the deck cut at the first line's end, or a
// keyword in its place) is short of its type's nodes: named, the element not made.
TEST_F(AbqReadTest, ATwentyNodeRecordShortOfItsSecondLineIsNamedAndNotMade)
{
    for (const char* after : {"", "*NSET, NSET=A\n1\n"}) {
        SCOPED_TRACE(after);
        ReadDeck(Nodes20() + "*ELEMENT, TYPE=C3D20R\n1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n" + after);
        EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 1)) << AllLines();
        EXPECT_TRUE(Msg_ErrorOccurred());
    }
}

TEST_F(AbqReadTest, BadElementLinesAreReportedAndReadingGoesOn)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*ELEMENT, TYPE=SPRING1\n1, 1\n"
                                           "*ELEMENT, ELSET=NOTYPE\n2, 1, 2\n"
                                           "*ELEMENT, TYPE=S4\n3, 1, 2, 3, 4\n4, 5, 6\n5, 5, 6, 7, 8\n");
    EXPECT_EQ(CountPrinted("Element Type SPRING1 Not Supported by Translator. Skipping Element Type SPRING1."), 1);
    EXPECT_EQ(CountPrinted("without TYPE="), 1);
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 1));
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 2));
    // the short line is not made with the previous element's nodes
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 4)) << AllLines();
    EXPECT_TRUE(Printed("Node 0 Does Not Exist."));
    EXPECT_EQ(Element(5).node[3], 8);
    EXPECT_EQ(Element(3).node[3], 4);
}

// A complete element line that ends in a comma does not take the next element's line with it
// (CalculiX reads such decks whole); a line that still lacks nodes goes on to the next.
TEST_F(AbqReadTest, TrailingCommaEndsACompleteElementLine)
{
    ReadDeck(Nodes20() + "*ELEMENT, TYPE=S4, ELSET=PLATE\n"
                         "1, 1, 2, 3, 4, \n2, 5, 6, 7, 8, \n3, 9, 10,\n 11, 12\n");
    EXPECT_EQ(Element(1).node[3], 4);
    EXPECT_EQ(Element(2).node[0], 5);
    EXPECT_EQ(Element(2).node[3], 8);
    EXPECT_EQ(Element(3).node[3], 12);
}

// *MPC of a type the reader does not make rigid elements of (PLANE given a node set) is skipped and
// named once with its count, not made into a rigid element on node 0.
TEST_F(AbqReadTest, MpcOfAnUnknownTypeIsSkippedWithItsCount)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*NSET, NSET=TOP\n5, 6, 7, 8\n"
                                           "*MPC\nPLANE, TOP\nPLANE, 1, 2, 3, 4\nBEAM, 2, 1\n");
    EXPECT_EQ(CountPrinted("Skipping 2 *MPC Line(s) of Type PLANE"), 1) << AllLines();
    int32_t rigid = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        const ElementRecord e = Element(id);
        EXPECT_GT(e.node[0], 0);
        ++rigid;
    }
    EXPECT_EQ(rigid, 1);
}
