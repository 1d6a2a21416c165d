// Element cards of a deck: the slots, orientations, offsets and pins they fill, the properties,
// ground nodes and node lists they make, and what becomes of repeated element IDs.
#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

// Grid 1 + i + 3j + 9k at (i, j, k), for i, j, k from 0 to 2.
std::string BulkElementsGrids(int32_t first, int32_t last)
{
    std::string out;
    for (int32_t id = first; id <= last; ++id) {
        const int32_t n = id - 1;
        const std::string g = std::to_string(id), x = std::to_string(n % 3) + ".",
                          y = std::to_string((n / 3) % 3) + ".", z = std::to_string(n / 9) + ".";
        out += Card({"GRID", g.c_str(), "", x.c_str(), y.c_str(), z.c_str()});
    }
    return out;
}

ElementRecord Elem(int32_t id)
{
    ElementRecord e{};
    EXPECT_TRUE(ScratchModelTest::Get(DBT_ELEMENT, SET_MAIN, id, &e)) << "element " << id;
    return e;
}

PropertyRecord Prop(int32_t id)
{
    PropertyRecord p{};
    EXPECT_TRUE(ScratchModelTest::Get(DBT_PROPERTY, SET_MAIN, id, &p)) << "property " << id;
    return p;
}

std::vector<IdTableRecord> NodeList(int32_t set)
{
    std::vector<IdTableRecord> rows;
    for (int32_t id : Db_Ids(DBT_ID_TABLE, set)) {
        IdTableRecord r{};
        int32_t key = id;
        Db_Read(key, &r, set);
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

// Solid and shell cards fill the model's slots: a ten-node CTETRA is parabolic, CHEX20 lists its
// nodes around the faces, a CQUAD4 continuation with corner thicknesses is marked (under the ID
// the element got), one with zero thicknesses is not.
TEST_F(BulkReadTest, SolidAndShellSlots)
{
    ReadDeck(
        "BEGIN BULK\n" + BulkElementsGrids(1, 27) + Card({"CTETRA", "1", "7", "1", "2", "4", "10"}) +
        Card({"CTETRA", "2", "7", "1", "3", "7", "19", "2", "5", "+T2"}) + Card({"+T2", "4", "10", "11", "13"}) +
        Card({"CHEXA", "3", "7", "1", "2", "5", "4", "10", "11", "+H3"}) + Card({"+H3", "14", "13"}) +
        Card({"CHEX20", "4", "7", "1", "2", "3", "6", "9", "8", "+X4"}) +
        Card({"+X4", "7", "4", "10", "12", "18", "16", "19", "20", "+X5"}) +
        Card({"+X5", "21", "24", "27", "26", "25", "22"}) +
        Card({"CPENTA", "5", "7", "1", "2", "4", "10", "11", "13"}) +
        Card({"CQUAD4", "6", "8", "1", "2", "5", "4", "", "", "+Q6"}) + Card({"+Q6", "", "", ".1", ".2", ".3", ".4"}) +
        Card({"CQUAD4", "7", "8", "1", "2", "5", "4", "", "", "+Q7"}) + Card({"+Q7", "", "", "0.", "0.", "0.", "0."}) +
        Card({"CTRIA3", "8", "8", "1", "2", "5", "30.", "0.5"}) + "ENDDATA\n");
    EXPECT_EQ(Count(DBT_ELEMENT), 8);
    struct Case {
        int32_t id, type, topology;
        std::vector<std::pair<int32_t, int32_t>> slots;  // slot, node
    };
    const Case cases[] = {
        {1, ELEM_SOLID, TOPO_TETRA4, {{0, 1}, {1, 2}, {2, 4}, {4, 10}, {8, 0}}},
        {2,
         ELEM_SOLID_PARABOLIC,
         TOPO_TETRA10,
         {{0, 1}, {4, 19}, {8, 2}, {9, 5}, {10, 4}, {12, 10}, {13, 11}, {14, 13}}},
        {3, ELEM_SOLID, TOPO_BRICK8, {{0, 1}, {3, 4}, {4, 10}, {7, 13}}},
        {4, ELEM_SOLID_PARABOLIC, TOPO_BRICK20, {{0, 1},   {1, 3},   {2, 9},   {3, 7},   {4, 19},  {5, 21},  {6, 27},
                                                 {7, 25},  {8, 2},   {9, 6},   {10, 8},  {11, 4},  {12, 10}, {13, 12},
                                                 {14, 18}, {15, 16}, {16, 20}, {17, 24}, {18, 26}, {19, 22}}},
        {5, ELEM_SOLID, TOPO_WEDGE6, {{0, 1}, {2, 4}, {4, 10}, {6, 13}, {3, 0}}},
        {6, ELEM_PLATE, TOPO_QUAD4, {{0, 1}, {3, 4}}},
        {8, ELEM_PLATE, TOPO_TRIA3, {{2, 5}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ElementRecord e = Elem(c.id);
        EXPECT_EQ(e.elemType, c.type);
        EXPECT_EQ(e.topology, c.topology);
        for (const auto& [slot, node] : c.slots) EXPECT_EQ(e.node[slot], node) << "slot " << slot;
    }
    EXPECT_EQ(Elem(3).property, 7);
    const ElementRecord tria = Elem(8);
    EXPECT_DOUBLE_EQ(tria.orient[0], 30.0);
    EXPECT_EQ(tria.materialAngleSet, 1);
    EXPECT_DOUBLE_EQ(tria.offsetA[0], 0.5);
    ASSERT_EQ(Nas_ReadBulkThicknessMarkCount(), 1);
    int32_t elem = 0, prop = 0;
    double t[4];
    ASSERT_TRUE(Nas_ReadBulkThicknessMark(0, &elem, &prop, t));
    EXPECT_EQ(elem, 6);
    EXPECT_EQ(prop, 8);
    EXPECT_DOUBLE_EQ(t[3], 0.4);
    EXPECT_TRUE(Printed("8 Element(s) Translated."));
}

// Line elements: an orientation vector (in GA's output system), a node, the BAROR default, a zero
// given as an integer; pins and offsets from the continuation; CBEND needs GEOM 3.
TEST_F(BulkReadTest, LineElementOrientationsPinsAndOffsets)
{
    ReadDeck("BEGIN BULK\n" + BulkElementsGrids(1, 9) + Card({"GRID", "20", "", "0.", "0.", "0.", "1"}) +
             Card({"BAROR", "", "4", "", "", "3"}) + Card({"CBAR", "1", "4", "1", "2", "0.", "1.", "0.", "", "+B1"}) +
             Card({"+B1", "123", "456", "0.", "0.", "1.", "0.", "0.", "2."}) + Card({"CBAR", "2", "5", "1", "2", "9"}) +
             Card({"CBAR", "3", "", "1", "2"}) + Card({"CBEAM", "4", "6", "1", "2", "0"}) +
             Card({"CBAR", "5", "4", "20", "2", "1.", "0.", "0."}) +
             Card({"CBAR", "6", "4", "99", "2", "1.", "0.", "0."}) +
             Card({"CBEND", "7", "4", "1", "2", "3", "", "", "2"}) + Card({"CROD", "8", "9", "1", "2"}) +
             Card({"PLOTEL", "9", "1", "3"}) + "ENDDATA\n");
    ElementRecord e = Elem(1);
    EXPECT_EQ(e.elemType, ELEM_BAR);
    EXPECT_EQ(e.orientNode, 0);
    EXPECT_DOUBLE_EQ(e.orient[1], 1.0);
    EXPECT_EQ(e.releaseA[0] + e.releaseA[1] + e.releaseA[2], 3);
    EXPECT_EQ(e.releaseA[3], 0);
    EXPECT_EQ(e.releaseB[5], 1);
    EXPECT_DOUBLE_EQ(e.offsetA[2], 1.0);
    EXPECT_DOUBLE_EQ(e.offsetB[2], 2.0);
    EXPECT_EQ(Elem(2).orientNode, 9);
    e = Elem(3);  // blank property and orientation: the BAROR default
    EXPECT_EQ(e.property, 4);
    EXPECT_EQ(e.orientNode, 3);
    e = Elem(4);
    EXPECT_EQ(e.elemType, ELEM_BEAM);
    EXPECT_EQ(e.orientNode, 0);
    EXPECT_DOUBLE_EQ(e.orient[0] * e.orient[0] + e.orient[1] * e.orient[1] + e.orient[2] * e.orient[2], 0.0);
    // Node 20's output system is the global cylindrical one: its radial (1, 0, 0) at the origin.
    EXPECT_NEAR(Elem(5).orient[0], 1.0, 1e-12);
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 6));  // GA missing: dropped
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 7));  // GEOM not 3
    EXPECT_EQ(Elem(8).elemType, ELEM_ROD);
    e = Elem(9);
    EXPECT_EQ(e.elemType, ELEM_PLOT_ONLY);
    EXPECT_EQ(e.property, 0);
    EXPECT_EQ(e.node[1], 3);
}

// Cards that make their own properties share them among identical cards; springs to ground get a
// new fully fixed node; CELAS1 cards with new component pairs copy their PELAS.
TEST_F(BulkReadTest, MadePropertiesAndGroundNodes)
{
    PropertyRecord pelas;
    Ent_InitRecord(DBT_PROPERTY, &pelas);
    pelas.propType = ELEM_DOF_SPRING;
    pelas.value[0] = 100.0;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 50, &pelas));
    ReadDeck("BEGIN BULK\n" + BulkElementsGrids(1, 4) + Card({"CONROD", "1", "1", "2", "3", "2.", "1.", "", "0.5"}) +
             Card({"CONROD", "2", "2", "3", "3", "2.", "1.", "", "0.5"}) +
             Card({"CONROD", "3", "3", "4", "3", "2.", "1.", "", "0.7"}) + Card({"CELAS2", "4", "1000.", "2", "3"}) +
             Card({"CELAS1", "5", "50", "", "", "1", "2"}) + Card({"CELAS1", "6", "50", "3", "1", "4", "1"}) +
             Card({"CELAS1", "7", "50", "3", "2", "4", "2"}) +
             Card({"CONM2", "8", "1", "0", "5.", "1.", "0.", "0.", "", "+M8"}) + Card({"+M8", "1.", "0.", "2."}) +
             Card({"CONM2", "9", "2", "0", "5.", "1.", "0.", "0.", "", "+M9"}) + Card({"+M9", "1.", "0.", "2."}) +
             Card({"CONM2", "10", "2", "", "5.", "1.", "0.", "0."}) + "ENDDATA\n");
    EXPECT_EQ(Count(DBT_ELEMENT), 10);
    EXPECT_EQ(Elem(1).property, Elem(2).property);
    EXPECT_NE(Elem(3).property, Elem(1).property);
    const PropertyRecord rod = Prop(Elem(1).property);
    EXPECT_EQ(rod.propType, ELEM_ROD);
    EXPECT_EQ(rod.material, 3);
    EXPECT_DOUBLE_EQ(rod.value[0], 2.0);
    EXPECT_DOUBLE_EQ(rod.value[7], 0.5);
    // CELAS2 with a blank G2: a new node at G1's place, fixed, with G1's component at both ends.
    ElementRecord e = Elem(4);
    ASSERT_NE(e.node[1], 0);
    ExpectAt(e.node[1], 1.0, 0.0, 0.0);
    EXPECT_EQ(Node(e.node[1]).permConstraint[5], 1);
    EXPECT_EQ(Prop(e.property).optionC, 3);
    EXPECT_EQ(Prop(e.property).optionD, 3);
    EXPECT_DOUBLE_EQ(Prop(e.property).value[0], 1000.0);
    // CELAS1 with a blank G1: the ground node at G2.
    e = Elem(5);
    EXPECT_EQ(e.node[1], 1);
    ExpectAt(e.node[0], 0.0, 0.0, 0.0);
    EXPECT_EQ(e.property, 50);
    EXPECT_EQ(Prop(50).optionC, 2);
    EXPECT_NE(Elem(6).property, 50);  // the pair (1, 1) differs from (2, 2): a copy
    EXPECT_NE(Elem(7).property, Elem(6).property);
    EXPECT_EQ(Elem(7).property, 50);
    EXPECT_EQ(Elem(8).property, Elem(9).property);
    const PropertyRecord mass = Prop(Elem(8).property);
    EXPECT_EQ(mass.propType, ELEM_MASS);
    EXPECT_DOUBLE_EQ(mass.value[7], 5.0);
    EXPECT_DOUBLE_EQ(mass.value[8], 1.0);
    EXPECT_DOUBLE_EQ(mass.value[3], 2.0);
    // A blank CID is the basic system (0): the offset stays an offset from the grid, which lies at
    // (1, 0, 0); only a negative CID gives it as a position.
    EXPECT_DOUBLE_EQ(Prop(Elem(10).property).value[8], 1.0);
}

// Rigid elements keep their nodes in node lists: an RBE2 with 25 dependent grids over three lines,
// an RBE3 with weights and components, an RBAR turned round, an RBAR the model cannot hold.
TEST_F(BulkReadTest, RigidElementsAndTheirNodeLists)
{
    std::string deck =
        "BEGIN BULK\n" + BulkElementsGrids(1, 30) + Card({"RBE2", "1", "1", "123456", "2", "3", "4", "5", "6", "+R1"}) +
        Card({"+R1", "7", "8", "9", "10", "11", "12", "13", "14", "+R2"}) +
        Card({"+R2", "15", "16", "17", "18", "19", "20", "21", "22", "+R3"}) +
        Card({"+R3", "23", "24", "25", "26", "1.E-5"}) +
        Card({"RBE3", "2", "", "30", "123", "1.0", "123", "2", "3", "+E2"}) + Card({"+E2", "2.5", "12", "4"}) +
        Card({"RBAR", "3", "5", "6", "", "123456", "12"}) + Card({"RBAR", "4", "5", "6", "123", "456"}) + "ENDDATA\n";
    ReadDeck(deck);
    ElementRecord e = Elem(1);
    EXPECT_EQ(e.elemType, ELEM_RIGID);
    EXPECT_EQ(e.node[0], 1);
    EXPECT_EQ(e.releaseA[5], 1);
    std::vector<IdTableRecord> rows = NodeList(e.nodeListA);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows.front().node, 2);
    EXPECT_EQ(rows.back().node, 26);
    e = Elem(2);
    EXPECT_EQ(e.node[0], 30);
    EXPECT_EQ(e.releaseB[0], 1);
    EXPECT_NE(e.nodeListA, Elem(1).nodeListA);
    rows = NodeList(e.nodeListA);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].factor, 1.0);
    EXPECT_EQ(rows[0].dof[2], 1);
    EXPECT_EQ(rows[2].node, 4);
    EXPECT_DOUBLE_EQ(rows[2].factor, 2.5);
    EXPECT_EQ(rows[2].dof[2], 0);
    e = Elem(3);  // CNB holds all six: GB is independent, CMA (12) the dependent freedoms of GA
    EXPECT_EQ(e.node[0], 6);
    EXPECT_EQ(e.node[1], 0);
    EXPECT_EQ(e.releaseA[0] + e.releaseA[1], 2);
    EXPECT_EQ(e.releaseA[2], 0);
    rows = NodeList(e.nodeListA);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].node, 5);
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 4));
    EXPECT_TRUE(Printed("Only RBARs with six independent DOF at one end can be read. Skipping Element 4."));
}

// Repeated element IDs: answered Yes, the second CQUAD4 5 takes the first ID above the deck's highest
// that the model does not use; answered No, it overwrites the first. A deck read again overwrites.
TEST_F(BulkReadTest, DuplicateElementIds)
{
    const std::string deck = "BEGIN BULK\n" + BulkElementsGrids(1, 9) + Card({"CQUAD4", "5", "1", "1", "2", "5", "4"}) +
                             Card({"CQUAD4", "5", "1", "2", "3", "6", "5"}) +
                             Card({"CTRIA3", "7", "1", "4", "5", "8"}) + "ENDDATA\n";
    // Element 8 (the deck's highest plus one) is taken by the model already.
    ElementRecord other;
    Ent_InitRecord(DBT_ELEMENT, &other);
    other.elemType = ELEM_PLOT_ONLY;
    other.topology = TOPO_LINE2;
    other.node[0] = 1;
    other.node[1] = 2;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 8, &other));
    Answer(true);
    ReadDeck(deck);
    EXPECT_EQ(Elem(5).node[0], 1);
    EXPECT_EQ(Elem(8).elemType, ELEM_PLOT_ONLY);
    EXPECT_EQ(Elem(9).node[0], 2);
    EXPECT_EQ(Count(DBT_ELEMENT), 4);
    EXPECT_FALSE(Printed("Overwriting"));

    CloseScratchModel();
    OpenScratchModel("bulk", 2000);
    Answer(false);
    ReadDeck(deck);
    EXPECT_EQ(Count(DBT_ELEMENT), 2);
    EXPECT_EQ(Elem(5).node[0], 2);
    EXPECT_EQ(CountPrinted("Overwriting existing Element 5."), 1);
    const int32_t before = Msg_LineCount();
    ReadDeck(deck);  // read again, the question unanswered (No): every element is overwritten
    EXPECT_TRUE(PrintedSince(before, "Overwriting existing Element 7."));
    EXPECT_EQ(Count(DBT_ELEMENT), 2);
}

// Cards that give an ID an earlier card of the deck gave are counted by kind, whatever card gave it
// first (a CTRIA3 after a CQUAD4) and up to the top of the ID range; each read counts its own deck.
TEST_F(BulkReadTest, IdsGivenAgainAreCounted)
{
    const std::string deck = "BEGIN BULK\n" + BulkElementsGrids(1, 9) + Card({"PSHELL", "3", "0", ".1"}) +
                             Card({"PSHELL", "3", "0", ".2"}) + Card({"CQUAD4", "5", "3", "1", "2", "5", "4"}) +
                             Card({"CTRIA3", "5", "3", "2", "3", "6"}) +
                             Card({"CQUAD4", "99999999", "3", "4", "5", "8", "7"}) +
                             Card({"CQUAD4", "99999999", "3", "5", "6", "9", "8"}) +
                             Card({"CTRIA3", "7", "3", "4", "5", "8"}) + "ENDDATA\n";
    Answer(false);
    ReadDeck(deck);
    EXPECT_EQ(CountPrinted("2 Element card(s) give an ID an earlier card gave: each replaces the one before."), 1);
    EXPECT_EQ(CountPrinted("1 Property card(s) give an ID an earlier card gave: each replaces the one before."), 1);
    EXPECT_EQ(Count(DBT_ELEMENT), 3);
    EXPECT_EQ(Elem(99999999).node[0], 5);
    const int32_t before = Msg_LineCount();
    ReadDeck(deck);
    EXPECT_TRUE(PrintedSince(before, "2 Element card(s) give an ID an earlier card gave: each replaces the one before."));
    EXPECT_EQ(Count(DBT_ELEMENT), 3);
}

// Elements naming nodes the deck lacks fail the element check and are kept with the summary; an ID
// beyond the model's range cannot be written: the deck is refused before anything is read.
TEST_F(BulkReadTest, ElementsNamingWhatIsMissing)
{
    ReadDeck("BEGIN BULK\n" + BulkElementsGrids(1, 9) + Card({"CQUAD4", "1", "1", "1", "2", "999", "4"}) +
             Card({"CTRIA3", "2", "1", "1", "2", "5"}) + "ENDDATA\n");
    EXPECT_TRUE(Printed("Bad Geometry Element 1."));
    EXPECT_FALSE(Printed("Bad Geometry Element 2."));
    EXPECT_TRUE(Printed("Corrections to Some Elements Failed. Correct Model."));
    // an element of a grid the deck lacks is left out by name: the saved model opens whole
    EXPECT_TRUE(Printed("1 Element(s) not kept: they name records the deck does not give or the read did not take "
                        "(missing Node 999 named by Element 1)"));
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 1));
    EXPECT_EQ(Count(DBT_ELEMENT), 1);

    ReadDeck("BEGIN BULK\nCTRIA3,100000000,1,1,2,5\n" + Card({"CTRIA3", "3", "1", "1", "2", "5"}) + "ENDDATA\n",
             "big.bdf");
    EXPECT_TRUE(Printed("1 card(s) without an ID or set ID from 1 to 99999999: CTRIA3,100000000"));
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 3));
    EXPECT_EQ(Count(DBT_ELEMENT), 1);
}
