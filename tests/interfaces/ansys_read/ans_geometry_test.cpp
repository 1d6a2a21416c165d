// The committed hand deck and CDB file read into empty models, checked by an independent script
// that parses the same decks: node coordinates, element node sets, signed volumes, areas and
// lengths, and midside places must agree.
#include <cstdlib>

#include "core/records/load_record.h"
#include "core/records/group_record.h"
#include "tests/interfaces/ansys_read/ans_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Reads the two committed decks and checks the resulting models in two ways. The parameterised
// test dumps nodes and elements as text and has a Python script compare the dump with its own
// parse of the same deck. The other two tests check chosen records, counts and messages directly.
// The decks are read in place through Ans_ReadModel, not through ReadDeck, which would write a
// copy.
std::string FixturePath(const std::string& name) { return std::string(TARKO_FIXTURES) + "/ansys/" + name; }

// Writes one line for each node, "N id x y z", and one for each element that is not rigid, "E id
// topology" followed by its node slots.
void WriteDump(const std::string& path)
{
    std::ofstream out(path);
    // Seventeen significant digits bring a double back unchanged from text, so rounding in the
    // dump cannot show up as a difference.
    out.precision(17);
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        ScratchModelTest::Get(DBT_NODE, SET_MAIN, id, &n);
        out << "N " << id << " " << n.x << " " << n.y << " " << n.z << "\n";
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        ScratchModelTest::Get(DBT_ELEMENT, SET_MAIN, id, &e);
        // Rigid elements stay out of the dump, so the script compares the other elements only.
        if (e.elemType == ELEM_RIGID) continue;
        out << "E " << id << " " << e.topology;
        // Unused slots are written too, which gives every E line the same number of fields and
        // keeps a midside node at its own position.
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) out << " " << e.node[k];
        out << "\n";
    }
}

}  // namespace

// Joins the reader's fixture with a parameter, the file name of a deck in the fixture folder.
class AnsGeometryTest : public AnsReadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnsGeometryTest, ImportAgreesWithAnIndependentParse)
{
    const std::string deck = FixturePath(GetParam());
    Ans_ReadModel(5, deck.c_str());
    // These two messages are ruled out first, with all printed lines shown on failure, because
    // they tell more than a list of differences would.
    EXPECT_FALSE(Printed("Bad Geometry")) << AllLines();
    EXPECT_FALSE(Printed("skipped:")) << AllLines();
    const std::string dump = File("model.txt");
    WriteDump(dump);
    const std::string script = std::string(TARKO_FIXTURES) + "/../support/ansys_geometry_check.py";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {script, deck, dump});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The leading space matters: without it "10 differences" would match as well.
    EXPECT_NE(run.out.find(" 0 differences"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Decks, AnsGeometryTest, ::testing::Values("hand.ans", "model.cdb"));

TEST_F(AnsReadTest, CdbOfRelease55)
{
    Ans_ReadModel(5, FixturePath("model.cdb").c_str());
    EXPECT_EQ(Count(DBT_NODE), 27);
    EXPECT_EQ(Count(DBT_ELEMENT), 2);
    EXPECT_EQ(Element(1).topology, TOPO_BRICK20);
    EXPECT_EQ(Element(2).topology, TOPO_QUAD4);
    EXPECT_EQ(Property(2).value[0], 0.2);
    // In a revision 5 read, the systems made for rotated nodes have ids above 1000000, so this
    // shows that node 27 came in rotated.
    EXPECT_GT(Node(27).outCsys, 1000000);
    EXPECT_EQ(Rec<MaterialRecord>(DBT_MATERIAL, 1).value[0], 210000.0);
    // The density is itself only 7.85e-9, so the 1e-9 used for coordinates would be far too loose
    // here.
    EXPECT_NEAR(Rec<MaterialRecord>(DBT_MATERIAL, 1).value[49], 7.85e-9, 1e-20);
    EXPECT_EQ(Rec<MaterialRecord>(DBT_MATERIAL, 2).value[0], 70000.0);
    EXPECT_EQ(Count(DBT_GROUP), 2);
    EXPECT_STREQ(Rec<GroupRecord>(DBT_GROUP, 1).title, "BASE");
    EXPECT_EQ(Count(DBT_CONSTRAINT, 1), 1);
    const LoadRecord pressure = Rec<LoadRecord>(DBT_LOAD, 2, 1);
    EXPECT_EQ(pressure.kind, 42);
    EXPECT_EQ(pressure.dir[0], 2);  // ANSYS face 6 of a brick
    EXPECT_EQ(pressure.value[0], 5.0);
    // Both commands are passed over with a message, and the read still goes on to the end.
    EXPECT_TRUE(Printed("Skipping MPTEMP"));
    EXPECT_TRUE(Printed("Skipping DOF,DELETE"));
    EXPECT_FALSE(Printed("Unreadable field"));
    EXPECT_FALSE(Printed("Aborting"));
}

TEST_F(AnsReadTest, HandDeckInBothRevisions)
{
    for (int32_t revision : {4, 5}) {
        // Each pass starts from an empty model and a reset reader; otherwise the counts of the
        // second pass would include the records of the first.
        CloseScratchModel();
        OpenScratchModel("ansread", 4000);
        Ans_ReadModelReset();
        Ans_ReadModel(revision, FixturePath("hand.ans").c_str());
        EXPECT_EQ(Count(DBT_ELEMENT), 10) << revision;  // nine deck elements and one coupled set
        EXPECT_EQ(Element(10).topology, TOPO_WEDGE6);
        EXPECT_EQ(Element(11).topology, TOPO_TETRA4);
        EXPECT_EQ(Element(21).topology, TOPO_TRIA3);
        EXPECT_EQ(Element(40).topology, TOPO_TETRA10);
        // Goes through the element's own property id, so the check holds whatever number the
        // reader gave the property.
        EXPECT_EQ(Property(Element(30).property).value[0], 2.0);
        EXPECT_EQ(Count(DBT_MATERIAL), 2);
        EXPECT_EQ(Count(DBT_LOAD_SET), 1);
        EXPECT_FALSE(Printed("Aborting"));
    }
}
