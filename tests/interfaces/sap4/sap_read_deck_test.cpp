// The SAP4 deck reader: the frame's static deck written by the writer and read into an empty
// model gives the frame back within the deck's mappings (group numbering, filler and orientation
// nodes fully fixed, weight densities); hand-written decks of the edge cases as table rows.
#include <cmath>
#include <cstdio>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/line_reader.h"
#include "interfaces/sap4/sap_reader.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// A node card: the node field as given (column 1 and the four columns after it), the first code
// and the coordinates.
std::string SapNodeCard(const char* node, const char* code, const char* x, const char* y, const char* z,
                        const char* temperature = "")
{
    // The widths add up to 80 columns (5+5+25+10+10+10+5+10), so with the newline and terminator
    // the card fits the buffer. The 25 blanks cover the five codes after the first. Widths are
    // minimums: a longer argument would not be cut but would push the later fields out of their
    // columns.
    char card[128];
    std::snprintf(card, sizeof card, "%5s%5s%25s%10s%10s%10s%5s%10s\n", node, code, "", x, y, z, "", temperature);
    return card;
}

// Adds the reading side to the deck fixture: a test writes a deck or composes one by hand, calls
// EmptyModel so that nothing of the source model is left to be found, and then reads the deck and
// checks the records.
class SapReadDeckTest : public SapDeckTest {
protected:
    // A new empty model in the test's folder, the frame's model closed.
    void EmptyModel()
    {
        // Closing, resetting and registering the record sizes come before the model is created;
        // the boundary test repeats the sequence before it opens a model. The ASSERT below leaves
        // only this method when it fails, and the calling test carries on.
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/empty.mod").c_str(), &s));
    }
    bool ReadText(const std::string& text)
    {
        const std::string path = dir + "/hand.sap";
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before the reader opens the file. Binary mode keeps each newline a single byte, and an
        // earlier hand.sap is overwritten.
        std::ofstream(path, std::ios::binary) << text;
        // The result is kept so that the text reader is reset after a failed read too, and the
        // next deck starts from a fresh reader.
        const bool read = Sap_ReadModelFile(path.c_str());
        Txt_ResetReader();
        return read;
    }
};

TEST_F(SapReadDeckTest, TheFramesStaticDeckReadsBack)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.constraintsOn = 1;
    o.constraintSet = 1;
    o.loadCasesOn = 1;
    // Sap_AddLoadCase takes no options argument, so the active options are pointed at o before the
    // two calls. The pointer refers to a local and is good only until this test returns.
    SapActiveOptions = &o;
    // The two cases differ only in the first of their four factors. They come back as load sets 1
    // and 2, and the forces are looked for in set 1.
    Sap_AddLoadCase({1, 1, {1, 0, 0, 1}});
    Sap_AddLoadCase({2, 1, {0, 0, 0, 1}});
    const std::string path = dir + "/frame.sap";
    ASSERT_TRUE(Sap_WriteDeckFile(path.c_str(), &o));
    EmptyModel();
    ASSERT_TRUE(Sap_ReadModelFile(path.c_str()));
    Txt_ResetReader();

    // Seventeen nodes, of which 10 and 11 are the writer's fillers, plus the orientation node as
    // number 18.
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 18);
    NodeRecord n;
    ASSERT_TRUE(Db_Read(17, &n));
    // The three coordinates are exact binary fractions, so the trip through decimal text need not
    // change them and no wider tolerance is required.
    EXPECT_DOUBLE_EQ(n.x, 0.125);
    EXPECT_DOUBLE_EQ(n.y, 1.5);
    EXPECT_DOUBLE_EQ(n.z, -6.25);
    ASSERT_TRUE(Db_Read(18, &n));  // the beam's orientation node
    EXPECT_DOUBLE_EQ(n.x, 1.0);
    EXPECT_DOUBLE_EQ(n.y, 1.0);
    // The base node, the two fillers and the orientation node are fixed; node 2 is free.
    NodalConstraintRecord c;
    for (int32_t id : {1, 10, 11, 18}) {
        ASSERT_TRUE(Db_Read(id, &c, 1)) << id;
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(c.dof[k], 1) << id;
    }
    // A free node has no constraint record at all, rather than a record with six zeros.
    EXPECT_FALSE(Db_Read(2, &c, 1));

    // The expected element after reading. Only the leading node slots listed in slots are
    // compared; the others are not looked at.
    struct Want {
        int32_t id, type, topology;
        std::vector<int32_t> slots;
    };
    // The reader numbers elements through all groups, so the four groups of one element each give
    // ids 1 to 4. The brick's nodes step from 9 to 12 because 10 and 11 are the fillers.
    const Want want[] = {{1, ELEM_ROD, TOPO_LINE2, {1, 2}},
                         {2, ELEM_BEAM, TOPO_LINE2, {2, 3}},
                         {3, ELEM_PLATE, TOPO_QUAD4, {4, 5, 6, 7}},
                         {4, ELEM_SOLID, TOPO_BRICK8, {8, 9, 12, 13, 14, 15, 16, 17}}};
    for (const Want& w : want) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(w.id, &e)) << w.id;
        EXPECT_EQ(e.elemType, w.type) << w.id;
        EXPECT_EQ(e.topology, w.topology) << w.id;
        for (size_t k = 0; k < w.slots.size(); ++k) EXPECT_EQ(e.node[k], w.slots[k]) << w.id << " slot " << k;
        // Property and material are reached through the element's own references, so the test does
        // not depend on the ids the reader hands out.
        PropertyRecord p;
        ASSERT_TRUE(Db_Read(e.property, &p)) << w.id;
        EXPECT_EQ(p.propType, w.type) << w.id;
        MaterialRecord m;
        ASSERT_TRUE(Db_Read(p.material, &m)) << w.id;
        EXPECT_NEAR(m.value[0], 210000.0, 1.0) << w.id;
        // Density travels as a weight density and is divided by gravity again on reading. Rounding
        // to the card's field therefore leaves a small difference, which the tolerance allows.
        EXPECT_NEAR(m.value[49], 7.85e-9, 1e-12) << w.id;
        if (w.id == 2) {
            EXPECT_EQ(e.orientNode, 18);
            EXPECT_DOUBLE_EQ(p.value[0], 100.0);
            EXPECT_DOUBLE_EQ(p.value[4], 1406.0);
        }
        if (w.id == 3) {
            // The fibre distances follow from this thickness: half of 0.5 on either side gives
            // -0.25 and 0.25.
            EXPECT_DOUBLE_EQ(p.value[0], 0.5);
            EXPECT_DOUBLE_EQ(p.value[8], -0.25);  // fibre distances, bending and shear ratios
            EXPECT_DOUBLE_EQ(p.value[9], 0.25);
            EXPECT_DOUBLE_EQ(p.value[10], 1.0);
            EXPECT_NEAR(p.value[11], 5.0 / 6.0, 1e-15);
            EXPECT_EQ(m.matlType, MATL_ISOTROPIC);
        }
        if (w.id == 1) EXPECT_DOUBLE_EQ(p.value[0], 2.5);
    }
    // Two load cases and no scratch sets; the wind's forces on node 3 summed as written.
    EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 2);
    LoadSetRecord s;
    ASSERT_TRUE(Db_Read(1, &s));
    EXPECT_STREQ(s.title, "SAP4 Load Case 1");
    // The reader chooses the load ids, so the loads are searched by kind and node. The flags make
    // the test fail when a load is absent, since the comparisons inside the loop would then never
    // run.
    bool force = false, moment = false;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l;
        ASSERT_TRUE(Db_Read(id, &l, 1));
        if (l.kind == LOAD_FORCE && l.entity == 3) {
            force = true;
            EXPECT_DOUBLE_EQ(l.value[0], 15.0);
            EXPECT_DOUBLE_EQ(l.value[2], -2.5);
        }
        // The flag is assigned, not accumulated: if the set held several moments on node 17, the
        // last one would decide.
        if (l.kind == LOAD_MOMENT && l.entity == 17) moment = l.value[1] == 3.0;
    }
    EXPECT_TRUE(force);
    EXPECT_TRUE(moment);

    // Every cut of the deck stops cleanly with what was read before the cut (a cut inside the last
    // card leaves a shorter last card).
    const std::string deck = Read(path);
    // Offset of the first character of the last line. Starting at size - 2 steps over the final
    // newline, so the search finds the one before it: for "A\nB\n" it starts at 2, finds 1 and
    // gives 2, where B stands.
    const size_t lastCard = deck.rfind('\n', deck.size() - 2) + 1;
    // The first cut is 0, an empty file. The step of 53 makes the cuts fall in different columns,
    // inside fields as well as between them.
    for (size_t cut = 0; cut < deck.size(); cut += 53) {
        // A fresh model for each cut, or the nodes of the previous cut would be counted with those
        // of this one.
        EmptyModel();
        // A cut exactly at lastCard holds whole cards but lacks the last one, so it must still
        // fail. Beyond it the shortened card may or may not be readable, and the result is left
        // open.
        if (cut <= lastCard) EXPECT_FALSE(ReadText(deck.substr(0, cut))) << cut;
        else ReadText(deck.substr(0, cut));
        EXPECT_LE(Db_CountRecords(DBT_NODE), 18) << cut;
    }
}

TEST_F(SapReadDeckTest, HandWrittenCards)
{
    // One deck and its expected outcome. The node count is checked for failed reads as well,
    // because what was read before the stop stays in the model. A null message means that the
    // messages are not examined.
    struct Row {
        const char* what;
        std::string deck;
        bool read;
        int32_t nodes;
        const char* message;
    };
    // Title card, then counts in five-column fields: two nodes, no element groups, one load case.
    const std::string control = "T\n    2    0    1    0    0\n";
    const std::string node1 = SapNodeCard("1", "", "0.", "0.", "0."), node2 = SapNodeCard("2", "", "1.", "0.", "0.");
    // Node number 0 ends the nodal loads, and the card after it holds the load case's multipliers,
    // here zero.
    const std::string noLoads = "    0\n        0.\n";
    const std::string zeros = "        0.        0.        0.        0.\n";
    // In the first row 12345 fills all five columns of the node field and is also the node count,
    // yet two cards make two nodes: the numbers between are not created. In the second, node 3
    // exceeds the count of 2 and is refused before any node is stored. The code 25 is skipped with
    // a message and the read goes on. The generation row fails on the 1 in the element card's last
    // field, after both nodes are in.
    const Row rows[] = {
        {"five-digit node",
         "T\n12345    0    0\n" + SapNodeCard("1", "1", "1.", "0.", "0.") + SapNodeCard("12345", "", "2.", "0.", "0.") +
             noLoads,
         true, 2, nullptr},
        {"node above the count", control + SapNodeCard("3", "", "1.", "0.", "0."), false, 0, "Error Reading Node 3."},
        {"master node code", control + SapNodeCard("1", "25", "1.", "0.", "0.") + node2 + noLoads, true, 2,
         "Skipping Master Node 25 from Node 1."},
        {"unsupported group", "T\n    1    1    1\n" + node1 + "    9    1\n", false, 1,
         "contains unsupported Element Type 9."},
        {"generation",
         "T\n    2    1    1\n" + node1 + node2 + "    1    1    1\n    1     1000.        0.        0.        1.\n" +
             zeros + zeros + zeros + zeros + "    1    1    2    1        0.    1\n",
         false, 2, "Element Data Generators are Not Supported."},
        {"file ends in the nodes", control + node1, false, 1, nullptr},
    };
    for (const Row& r : rows) {
        EmptyModel();
        // Messages are cleared and a new history file is begun for each row, so a text left by an
        // earlier row cannot satisfy this one.
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        EXPECT_EQ(ReadText(r.deck), r.read) << r.what;
        EXPECT_EQ(Db_CountRecords(DBT_NODE), r.nodes) << r.what;
        if (r.message != nullptr) {
            bool found = false;
            for (int32_t i = 1; i <= Msg_LineCount(); ++i) {
                // Cleared for each line, so nothing of a longer previous line can be matched.
                char buf[MSG_HISTORY_RECORD_SIZE] = {0};
                if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(r.message) != std::string::npos) found = true;
            }
            EXPECT_TRUE(found) << r.what;
        }
    }
    NodeRecord n;
    EmptyModel();
    // A C in column 1 makes the coordinates cylindrical: radius 2, then Y, then the angle in
    // degrees. The expected values fit x = 2 sin 90 = 2 and z = 2 cos 90 = 0; the cosine is not
    // exactly zero in floating point, hence the tolerance.
    ASSERT_TRUE(ReadText("T\n    1    0    1\n" + SapNodeCard("C   1", "", "2.", "0.", "90.") + "    0\n        0.\n"));
    ASSERT_TRUE(Db_Read(1, &n));
    EXPECT_NEAR(n.x, 2.0, 1e-12);
    EXPECT_NEAR(n.z, 0.0, 1e-12);
}

}  // namespace

namespace {

// A straight tube and a bend of radius 2 over a chord of 2, written and read back.
class SapReadPipes : public SapReadDeckTest {
protected:
    std::string ModelText() override
    {
        std::string zeros;
        // Fifteen zeros fill values 2 to 16 after the two diameters, so the radius that follows
        // lands in value 17, where the test looks for it after reading.
        for (int k = 2; k < 17; ++k) zeros += " 0";
        return "material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
               "property 1 TUBE 1 0.5 0.4\nproperty 2 CURVED_TUBE 1 0.5 0.4" +
               zeros + " 2\nnode 1 0 0 0\nnode 2 2 0 0\nnode 3 4 0 0\n" +
               "element 1 TUBE Line2 1 1 2 orient=0,0,1\nelement 2 CURVED_TUBE Line2 2 2 3 orient=0,1,0\n";
    }
};

TEST_F(SapReadPipes, TubesAndBendsReadBack)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    const std::string path = dir + "/pipes.sap";
    ASSERT_TRUE(Sap_WriteDeckFile(path.c_str(), &o));
    EmptyModel();
    ASSERT_TRUE(Sap_ReadModelFile(path.c_str())) << Read(path);
    Txt_ResetReader();
    ElementRecord tube, bend;
    ASSERT_TRUE(Db_Read(1, &tube));
    ASSERT_TRUE(Db_Read(2, &bend));
    EXPECT_EQ(tube.elemType, ELEM_TUBE);
    EXPECT_EQ(bend.elemType, ELEM_CURVED_TUBE);
    EXPECT_EQ(bend.node[0], 2);
    EXPECT_EQ(bend.node[1], 3);
    PropertyRecord p, q;
    ASSERT_TRUE(Db_Read(tube.property, &p));
    ASSERT_TRUE(Db_Read(bend.property, &q));
    // Tube and bend share the same section, yet each needs a property of its own because the
    // property carries the element type and the bend's radius.
    EXPECT_NE(tube.property, bend.property);
    EXPECT_DOUBLE_EQ(p.value[0], 0.5);
    EXPECT_NEAR(p.value[1], 0.4, 1e-12);
    EXPECT_EQ(q.propType, ELEM_CURVED_TUBE);
    EXPECT_DOUBLE_EQ(q.value[17], 2.0);
    // The bend's plane: its orientation lies in the X-Y plane of the bend, away from the centre.
    EXPECT_NEAR(bend.orient[2], 0.0, 1e-9);
    // The chord runs along X, so a vector without a Y part would lie on it and define no plane.
    // Only the size of the Y part is tested, not its sign.
    EXPECT_GT(std::fabs(bend.orient[1]), 0.1);
}

}  // namespace

namespace {

// A membrane triangle, a plane strain and an axisymmetric quadrilateral in the Y-Z plane.
class SapReadPlanar : public SapReadDeckTest {
protected:
    // Element 2 runs 1 4 3 2, against the sense of the other two, and the writer reverses it on
    // the card. The order read back therefore differs from the one given here, and the test
    // compares kind and topology, not the quadrilaterals' nodes.
    std::string ModelText() override
    {
        return "material 1 E=1000 nu=0.25 rho=2 alpha=1e-05\n"
               "property 1 MEMBRANE 1 0.1\nproperty 2 PLANE_STRAIN 1 0.2\nproperty 3 AXISYMMETRIC 1\n"
               "node 1 0 0 0\nnode 2 0 1 0\nnode 3 0 1 1\nnode 4 0 0 1\n"
               "element 1 MEMBRANE Tria3 1 1 2 3\n"
               "element 2 PLANE_STRAIN Quad4 2 1 4 3 2\n"
               "element 3 AXISYMMETRIC Quad4 3 1 2 3 4\n";
    }
};

TEST_F(SapReadPlanar, MembranePlaneStrainAndAxisymmetricReadBack)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    const std::string path = dir + "/planar.sap";
    ASSERT_TRUE(Sap_WriteDeckFile(path.c_str(), &o));
    EmptyModel();
    ASSERT_TRUE(Sap_ReadModelFile(path.c_str())) << Read(path);
    Txt_ResetReader();
    struct Want {
        int32_t id, type, topology;
        double thickness;
    };
    // The three kinds are written as separate groups and come back with running ids in this order.
    // The axisymmetric property has no thickness, so 0 is expected.
    const Want want[] = {{1, ELEM_MEMBRANE, TOPO_TRIA3, 0.1},
                         {2, ELEM_PLANE_STRAIN, TOPO_QUAD4, 0.2},
                         {3, ELEM_AXISYMMETRIC, TOPO_QUAD4, 0.0}};
    for (const Want& w : want) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(w.id, &e)) << w.id;
        EXPECT_EQ(e.elemType, w.type) << w.id;
        EXPECT_EQ(e.topology, w.topology) << w.id;
        PropertyRecord p;
        ASSERT_TRUE(Db_Read(e.property, &p)) << w.id;
        EXPECT_DOUBLE_EQ(p.value[0], w.thickness) << w.id;
        MaterialRecord m;
        ASSERT_TRUE(Db_Read(p.material, &m)) << w.id;
        EXPECT_NEAR(m.value[0], 1000.0, 1e-9) << w.id;
        EXPECT_NEAR(m.value[49], 2.0, 1e-9) << w.id;
    }
    ElementRecord t;
    ASSERT_TRUE(Db_Read(1, &t));
    EXPECT_EQ(t.node[3], 0);  // the repeated third node leaves a triangle
}

}  // namespace

namespace {

// The frame with an enforced displacement of -0.01 along Z on node 3: the writer makes a
// boundary element on a direction node; read back as elastic supports (the in-process answer to
// 15086 is No) it is a spring to that node, and as rigid supports (the program file answers
// Yes) the displacement returns on node 3 of the load case.
class SapReadBoundary : public SapReadDeckTest {
protected:
    // Returns the deck's path. The checks are EXPECT because ASSERT returns without a value and
    // cannot be used in a function that returns a string.
    std::string WriteDeck()
    {
        // Zero-initialised, so that Z is the only direction switched on: dir[2] is the switch and
        // value[2] the amount.
        LoadRecord l{};
        l.kind = LOAD_DISPLACEMENT;
        l.entity = 3;
        l.dir[2] = 1;
        l.value[2] = -0.01;
        // Stored in load set 2, which displacementSet must name below for the writer to pick it
        // up.
        EXPECT_TRUE(Db_Write(5, &l, 2));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        o.displacementsOn = 1;
        o.displacementSet = 2;
        const std::string path = dir + "/boundary.sap";
        EXPECT_TRUE(Sap_WriteDeckFile(path.c_str(), &o));
        return path;
    }
};

TEST_F(SapReadBoundary, ElasticSupportsInProcessAndRigidOnesThroughTheProgram)
{
    const std::string path = WriteDeck();
    EmptyModel();
    Sap_ReadModelFile(path.c_str());
    Txt_ResetReader();
    bool spring = false;
    // The spring's id depends on how many elements come before it, so it is found by type.
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(id, &e));
        if (e.elemType != ELEM_SPRING) continue;
        spring = true;
        EXPECT_EQ(e.node[0], 3);
        EXPECT_EQ(e.node[1], 19);  // the direction node, fully fixed
        PropertyRecord p;
        ASSERT_TRUE(Db_Read(e.property, &p));
        EXPECT_EQ(p.optionB, 1);
        EXPECT_DOUBLE_EQ(p.value[0], 1e10);
    }
    EXPECT_TRUE(spring);

    // The in-process model is closed before the program runs on rigid.mod in a process of its own;
    // the result is opened here afterwards.
    ModelDirect_Reset();
    ASSERT_EQ(BuildModelFromText("", dir + "/rigid.mod"), "");
    // The stream is a temporary, closed before the program starts, so the command file is
    // complete. The deck is named without a path because the program is run in the test's folder.
    // The Y option is the answer that selects rigid supports.
    std::ofstream(dir + "/import.prg")
        << "#DELAY(1)\n{FIM}<@14018><SP><OK>boundary.sap<OK>\n#OPT(Y)\n<OK>\n<OK>\n{FS}\n";
    const TarkoRun run = RunTarko(dir, {"rigid.mod", "-P", "import.prg"});
    // The frame's rod, beam, plate and solid make four groups, so the boundary elements are the
    // fifth. Seeing this text shows that the program got as far as the boundary group.
    EXPECT_NE(run.out.find("Translating Element Group 5"), std::string::npos) << run.out;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open((dir + "/rigid.mod").c_str(), &s)) << run.out;
    bool displaced = false;
    // The displacement was written from set 2 but belongs to the deck's single load case, so it
    // returns in set 1.
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l;
        ASSERT_TRUE(Db_Read(id, &l, 1));
        if (l.kind != LOAD_DISPLACEMENT || l.entity != 3) continue;
        displaced = true;
        EXPECT_EQ(l.dir[2], 1);
        EXPECT_NEAR(l.value[2], -0.01, 1e-12);
    }
    EXPECT_TRUE(displaced) << run.out;
    EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 1);
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(id, &e));
        EXPECT_NE(e.elemType, ELEM_SPRING) << id;  // rigid supports make no springs
    }
}

}  // namespace

namespace {

// One truss over two heated nodes, with a load factor table and one load case's multipliers.
std::string SapTrussDeck(const std::string& zGravity, const std::string& thermal, const std::string& multipliers)
{
    // Cards in the order the reader takes them: title, counts, two nodes at 50 and 60 degrees,
    // group header, material, gravity factors for X, Y and Z, thermal factors, the element, the 0
    // that ends the nodal loads, and the multipliers. The three arguments must be complete cards
    // of four ten-column fields without a newline, since a shifted column would change the values.
    return "T\n    2    1    1\n" + SapNodeCard("1", "", "0.", "0.", "0.", "50.") +
           SapNodeCard("2", "", "1.", "0.", "0.", "60.") +
           "    1    1    1\n    1     1000.        0.        0.        1.\n" +
           "        0.        0.        0.        0.\n        0.        0.        0.        0.\n" + zGravity + "\n" +
           thermal + "\n    1    1    2    1        0.    0\n    0\n" + multipliers + "\n";
}

TEST_F(SapReadDeckTest, LoadFactorsAndMultipliers)
{
    const std::string none = "        0.        0.        0.        0.";
    struct Row {
        const char* what;
        std::string thermal, multipliers;
        const char* message;  // null: none expected
        bool temperatures;
        double accelZ;
    };
    // Acceleration is the Z factor times the multiplier, summed over the four columns, times
    // 386.4: -1 x 1 gives -386.4 and -1 x 2 gives -772.8. Thermal 1 in both A and B, each
    // multiplied by 1, would apply the heat twice, so it is dropped; gravity stands in A alone and
    // stays at -386.4.
    const Row rows[] = {
        {"thermal in A", "        1.        0.        0.        0.", "        1.        0.        0.        0.",
         nullptr, true, -386.4},
        {"half a thermal factor", "       0.5        0.        0.        0.",
         "        1.        0.        0.        0.", "Thermal Load Factors must be 0 or 1.", false, -386.4},
        {"thermal twice", "        1.        1.        0.        0.", "        1.        1.        0.        0.",
         "Thermal Loads Can only be Included Once.", false, -386.4},
        {"gravity doubled, no heat", none, "        2.        0.        0.        0.", nullptr, false, -772.8},
    };
    for (const Row& r : rows) {
        EmptyModel();
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        // Unusable thermal factors cost the temperatures but do not fail the read, so success is
        // expected in all four rows.
        ASSERT_TRUE(ReadText(SapTrussDeck("       -1.        0.        0.        0.", r.thermal, r.multipliers)))
            << r.what;
        EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 1) << r.what;
        LoadSetRecord s;
        ASSERT_TRUE(Db_Read(1, &s)) << r.what;
        EXPECT_NEAR(s.accel[2], r.accelZ, 1e-9) << r.what;
        EXPECT_EQ(s.accelBodyLoad, 1) << r.what;
        // The heat is taken for both nodes or for neither.
        EXPECT_EQ(Db_CountRecords(DBT_NODAL_TEMP, 1), r.temperatures ? 2 : 0) << r.what;
        // Starts true when no message is expected. The loop is then skipped and the null pointer
        // never reaches find.
        bool found = r.message == nullptr;
        for (int32_t i = 1; i <= Msg_LineCount() && !found; ++i) {
            char buf[MSG_HISTORY_RECORD_SIZE] = {0};
            if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(r.message) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << r.what;
        ElementRecord e;
        ASSERT_TRUE(Db_Read(1, &e)) << r.what;
        EXPECT_EQ(e.elemType, ELEM_ROD) << r.what;
    }
}

// A type 5 group: a brick and a wedge (nodes 4 = 3 and 8 = 7), a face 1 pressure of 10 in the
// table, weight densities over the gravity card.
TEST_F(SapReadDeckTest, EightNodeSolidsWithAPressureTable)
{
    const std::string zeros = "        0.        0.        0.        0.\n";
    std::string deck = "T\n    8    1    1\n";
    const char* xyz[8][3] = {{"0.", "0.", "0."}, {"1.", "0.", "0."}, {"1.", "1.", "0."}, {"0.", "1.", "0."},
                             {"0.", "0.", "1."}, {"1.", "0.", "1."}, {"1.", "1.", "1."}, {"0.", "1.", "1."}};
    for (int k = 0; k < 8; ++k) deck += SapNodeCard(std::to_string(k + 1).c_str(), "", xyz[k][0], xyz[k][1], xyz[k][2]);
    // A type 5 group of two elements, one material and one pressure entry. The 14 blanks leave a
    // ten-column field empty and set the following 1, the face number, at the right edge of its
    // five columns. The second element repeats nodes 3 and 7, which is how an eight-node card
    // describes a wedge.
    deck += "    5    2    1    1\n"
            "    1     1000.       0.3     386.4        0.\n"
            "    1    1       10." +
            std::string(14, ' ') + "1\n" +
            "     386.4\n"
            "        1.        0.        0.        0.\n" +
            zeros + zeros + zeros + zeros +
            "    1    1    2    3    4    5    6    7    8         1    0 1 0 0 0\n"
            "    2    1    2    3    3    5    6    7    7         1    0 1 0 0 0\n"
            "    0\n        1.\n";
    EmptyModel();
    ASSERT_TRUE(ReadText(deck));
    ElementRecord brick, wedge;
    ASSERT_TRUE(Db_Read(1, &brick));
    ASSERT_TRUE(Db_Read(2, &wedge));
    EXPECT_EQ(brick.topology, TOPO_BRICK8);
    EXPECT_EQ(wedge.topology, TOPO_WEDGE6);
    // The wedge keeps its corners in slots 0 to 2 and 4 to 6; the slots of the repeated nodes are
    // emptied, not filled with duplicates.
    EXPECT_EQ(wedge.node[3], 0);
    EXPECT_EQ(wedge.node[7], 0);
    MaterialRecord m;
    ASSERT_TRUE(Db_Read(1, &m));
    EXPECT_NEAR(m.value[49], 1.0, 1e-12);  // 386.4 weight density over the gravity card
    // One table entry is used by both elements, so it must yield two loads.
    int32_t pressures = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l;
        ASSERT_TRUE(Db_Read(id, &l, 1));
        if (l.kind != LOAD_PRESSURE) continue;
        ++pressures;
        EXPECT_EQ(l.dir[0], 3);  // SAP4 face 1
        // The sign turns on reading: 10 in the table becomes -10 in the model.
        EXPECT_DOUBLE_EQ(l.value[0], -10.0);
    }
    EXPECT_EQ(pressures, 2);
}

}  // namespace

namespace {

// Two truss groups over nodes 1 to 3: the second group's factors and the stress-free
// temperatures of the first group's two elements decide which loads are dropped.
std::string SapTwoTrussDeck(const std::string& secondZ, const std::string& secondThermal, const char* secondTemp)
{
    const std::string zeros = "        0.        0.        0.        0.\n";
    // Builds one group: header, material, zero gravity cards for X and Y, then the Z and thermal
    // cards and the element cards. The count sits behind four blanks, so it keeps to its five
    // columns only as a single digit.
    auto group = [&](const std::string& z, const std::string& thermal, const std::string& elements, int count) {
        return "    1    " + std::to_string(count) + "    1\n    1     1000.        0.        0.        1.\n" + zeros +
               zeros + z + "\n" + thermal + "\n" + elements;
    };
    // The first group's factors are fixed and serve as the reference for the second's. secondTemp
    // must be ten characters wide, as it fills the stress-free temperature field of the first
    // group's second element.
    return "T\n    3    2    1\n" + SapNodeCard("1", "", "0.", "0.", "0.") + SapNodeCard("2", "", "1.", "0.", "0.") +
           SapNodeCard("3", "", "2.", "0.", "0.") +
           group("       -1.        0.        0.        0.", "        1.        0.        0.        0.",
                 "    1    1    2    1       10.    0\n    2    2    3    1" + std::string(secondTemp) + "    0\n", 2) +
           group(secondZ, secondThermal, "    1    1    3    1       10.    0\n", 1) + "    0\n" +
           "        1.        0.        0.        0.\n";
}

TEST_F(SapReadDeckTest, FactorsAcrossGroupsAndStressFreeTemperatures)
{
    const std::string thermalA = "        1.        0.        0.        0.";
    struct Row {
        const char* what;
        std::string z, thermal;
        const char* temp;
        const char* message;  // expected, or null for none of the three
        bool gravity;
    };
    // Gravity of -1.000001 is off by 1e-6 and is accepted; -0.999 is off by 1e-3 and gravity is
    // dropped. A thermal mismatch or a second stress-free temperature leaves gravity in place.
    const Row rows[] = {
        {"consistent", "  -1.00000        0.        0.        0.", thermalA, "       10.", nullptr, true},
        {"gravity within 1e-5", " -1.000001        0.        0.        0.", thermalA, "       10.", nullptr, true},
        {"gravity differs", "    -0.999        0.        0.        0.", thermalA, "       10.",
         "Element Gravity Load Factors Inconsistent.", false},
        {"thermal differs", "       -1.        0.        0.        0.", "        0.        1.        0.        0.",
         "       10.", "Thermal Load Factors Inconsistent.", true},
        {"two stress-free temperatures", "       -1.        0.        0.        0.", thermalA, "       20.",
         "Elements have Multiple Stress Free Temp.", true},
    };
    const char* messages[] = {"Element Gravity Load Factors Inconsistent.", "Thermal Load Factors Inconsistent.",
                              "Elements have Multiple Stress Free Temp."};
    for (const Row& r : rows) {
        EmptyModel();
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_TRUE(ReadText(SapTwoTrussDeck(r.z, r.thermal, r.temp))) << r.what;
        // Dropping a load drops no element: two from the first group and one from the second
        // remain.
        EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 3) << r.what;
        // All three texts are counted in each row: the expected one must appear exactly once, not
        // once per element or group, and the other two not at all.
        for (const char* text : messages) {
            int32_t lines = 0;
            for (int32_t i = 1; i <= Msg_LineCount(); ++i) {
                char buf[MSG_HISTORY_RECORD_SIZE] = {0};
                if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(text) != std::string::npos) ++lines;
            }
            EXPECT_EQ(lines, r.message != nullptr && std::string(r.message) == text ? 1 : 0) << r.what << ": " << text;
        }
        LoadSetRecord s;
        ASSERT_TRUE(Db_Read(1, &s)) << r.what;
        EXPECT_EQ(s.accelBodyLoad, r.gravity ? 1 : 0) << r.what;
        if (r.gravity) EXPECT_NEAR(s.accel[2], -386.4, 1e-9) << r.what;
    }
}

}  // namespace

namespace {

// Solids of every shape, first and second order, and a spring whose property names no material:
// the spring goes out as its group, and the wedges and tetrahedra come back as themselves, not as
// bricks with repeated corners.
class SapReadShapes : public SapReadDeckTest {
protected:
    std::string ModelText() override
    {
        // Property 3 names material 0, that is none, which must not keep the spring out of the
        // deck.
        std::string t = "material 1 E=1000 nu=0.25 rho=2\nproperty 1 SOLID 1\nproperty 2 SOLID_PARABOLIC 1\n"
                        "property 3 SPRING 0 75\n";
        int id = 1;
        // A 3 x 3 x 3 grid with id = 1 + x + 3y + 9z. The corners of the solids have even
        // coordinates, so the middle of each edge is a grid node too: edge 9-19 of the tetrahedron
        // joins (2,2,0) and (0,0,2), and its middle (1,1,1) is node 14.
        for (int z = 0; z <= 2; ++z)
            for (int y = 0; y <= 2; ++y)
                for (int x = 0; x <= 2; ++x)
                    t += "node " + std::to_string(id++) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(z) + "\n";
        t += "node 30 5 0 0\nnode 31 6 0 0\n";
        t += "element 1 SOLID Brick8 1 1 3 9 7 19 21 27 25\n"
             "element 2 SOLID Wedge6 1 1 3 9 19 21 27\n"
             "element 3 SOLID Tetra4 1 1 3 9 19\n"
             "element 4 SOLID_PARABOLIC Tetra10 2 1 3 9 19 2 6 5 10 11 14\n"
             "element 5 SOLID_PARABOLIC Wedge15 2 1 3 9 19 21 27 2 6 5 10 12 18 20 24 23\n"
             "element 6 SPRING Line2 3 30 31\n";
        return t;
    }
};

TEST_F(SapReadShapes, SpringsAndEveryShapeOfSolidReadBack)
{
    // Copies of the five solids, taken now because EmptyModel closes the model they come from.
    std::vector<ElementRecord> before;
    for (int32_t id = 1; id <= 5; ++id) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(id, &e));
        before.push_back(e);
    }
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    const std::string path = dir + "/shapes.sap";
    // The error counter is compared as a difference, so errors printed earlier do not matter.
    const int32_t errors = Msg_ErrorsPrinted();
    ASSERT_TRUE(Sap_WriteDeckFile(path.c_str(), &o));
    const std::string deck = Read(path);
    // One message only: the spring's ends are both free (no element is left out).
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1) << deck;
    EmptyModel();
    ASSERT_TRUE(Sap_ReadModelFile(path.c_str())) << deck;
    Txt_ResetReader();
    int32_t solids = 0, springs = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(id, &e));
        if (e.elemType == ELEM_SPRING || e.elemType == ELEM_DOF_SPRING) ++springs;
        if (e.elemType != ELEM_SOLID && e.elemType != ELEM_SOLID_PARABOLIC) continue;
        ++solids;
        // The solids come back in their order; their corners and edge nodes in the same slots.
        ASSERT_LE(solids, 5);
        // Solids are matched by their order of appearance, not by id. The ASSERT above keeps the
        // index inside the five saved records.
        const ElementRecord& b = before[static_cast<size_t>(solids - 1)];
        EXPECT_EQ(e.topology, b.topology) << "solid " << solids;
        // All slots are compared, the unused ones included, so a corner repeated in a slot that
        // was empty before would fail here.
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
            EXPECT_EQ(e.node[k], b.node[k]) << "solid " << solids << " slot " << k;
    }
    EXPECT_EQ(solids, 5);
    EXPECT_NE(deck.find("    7    1"), std::string::npos) << "a spring group of one element\n" << deck;
}

}  // namespace
