// The Brantor reader on hand-written files: both line forms of a card, continuation lines and
// comments, generated node runs with their refusals and the meter of a long one, the element
// families kept apart by offsets, beam cards with releases and shared property numbers, plates and
// collapsed solids, and files that are not what they claim.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/msg/progress.h"
#include "interfaces/iface_read_steps.h"
#include "tests/interfaces/brantor/brt_fixture.h"

namespace {

// Fits text to one fixed-width field of a column card: shorter text gets blanks on its right,
// longer text is cut at the width. A number that must stand right-aligned has to bring its own
// leading blanks.
std::string Column(const std::string& text, size_t width)
{
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

// Reads a node of the open model. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value; a missing node therefore fails the test but still gives back a
// zeroed record, and the checks after it go on.
NodeRecord Node(int32_t id)
{
    NodeRecord n{};
    EXPECT_TRUE(Db_Read(id, &n)) << "node " << id;
    return n;
}

// Works like Node for elements: a missing ID is reported as a failure and gives a zeroed record,
// so follow-on mismatches of a failing test may all come from that one missing element.
ElementRecord Element(int32_t id)
{
    ElementRecord e{};
    EXPECT_TRUE(Db_Read(id, &e)) << "element " << id;
    return e;
}

TEST_F(BrtReadTest, CommaAndColumnFormsGiveTheSameMaterial)
{
    // The column card is the name in 5 characters, the ID in 7 and six fields of 10, 72 characters
    // in all. The values equal those of the comma card and the ID differs, so both materials live
    // side by side and can be compared slot by slot.
    const std::string column = Column("MATLG", 5) + Column("      2", 7) + Column("STEEL", 10) +
                               Column("    3.0E7", 10) + Column("0.3", 10) + Column("0.283", 10) +
                               Column("6.5E-6", 10) + Column("0.02", 10);
    ASSERT_TRUE(ReadText("MATLG,1,STEEL,3.0E7,0.3,0.283,6.5E-6,0.02\n" + column + "\nEND\nALL DONE\n"));
    MaterialRecord a{}, b{};
    ASSERT_TRUE(Db_Read(1, &a));
    ASSERT_TRUE(Db_Read(2, &b));
    for (int32_t k : {0, 6, 36, 49, 50}) EXPECT_DOUBLE_EQ(a.value[k], b.value[k]) << k;
    EXPECT_STREQ(a.title, "STEEL");
    EXPECT_STREQ(b.title, "STEEL");
    EXPECT_DOUBLE_EQ(a.value[0], 3.0e7);
    // The card gives a weight density and the record holds a mass density. This file has no START
    // card, and the divisor is then 386.4.
    EXPECT_DOUBLE_EQ(a.value[49], 0.283 / 386.4);
    // The card's 0.02 is stored doubled, as 0.04.
    EXPECT_DOUBLE_EQ(a.value[50], 0.04);
}

TEST_F(BrtReadTest, ContinuationCommentsAndDollarCuts)
{
    // Four places where a NODE card must not be taken up or must be completed: node 99 stands in a
    // line opened by a slash, node 98 after a dollar sign, node 50 after ALL DONE, and the line
    // that starts with blanks repeats the card name before it, so it makes node 2.
    ASSERT_TRUE(ReadText("/ a comment line, NODE,99,1,1,1\n"
                         "NODE,1,1.,2.,3. $ NODE,98\n"
                         "    ,2,4.,5.,6.\n"
                         "END\nALL DONE\nNODE,50,0,0,0\n"));
    EXPECT_DOUBLE_EQ(Node(1).z, 3.0);
    EXPECT_DOUBLE_EQ(Node(2).x, 4.0);
    for (int32_t id : {50, 98, 99}) EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, id)) << id;
}

TEST_F(BrtReadTest, GeneratedNodeRunsAndTheirRefusals)
{
    // Two good runs, four refused ones and a grid. The refused runs have a step of 0, a first ID
    // above the last, a last ID beyond 99999999 and a first ID below 1; the cards after them must
    // still be read.
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\n"
                         "NODEG,1,10,1,0,0,0,9,0,0\n"
                         "NODEG,20,22,1,1,0,0,1,90,0,3\n"
                         "NODEG,30,40,0,0,0,0,1,1,1\n"  // step 0
                         "NODEG,50,45,1,0,0,0,1,1,1\n"  // first above last
                         "NODEG,99999998,100000002,1,0,0,0,1,1,1\n"
                         "NODEG,-5,2,1,0,0,0,1,1,1\n"
                         "NODEGRD,100,102,1,0,0,0,2,0,0\n"
                         "NODEGRD2,110,112,10,0,1,0,2,1,0\n"
                         "END\nALL DONE\n"));
    for (int32_t i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(Node(1 + i).x, i);
    // The trailing 3 makes the run's coordinates radius, angle and Z. From (1, 0, 0) to (1, 90, 0)
    // the middle node lies at 45 degrees on the unit circle; a straight interpolation between the
    // end points would put it at (0.5, 0.5).
    EXPECT_NEAR(Node(20).x, 1.0, 1e-12);
    EXPECT_NEAR(Node(21).x, std::cos(M_PI / 4), 1e-12);
    EXPECT_NEAR(Node(21).y, std::sin(M_PI / 4), 1e-12);
    EXPECT_NEAR(Node(22).y, 1.0, 1e-12);
    EXPECT_NEAR(Node(22).x, 0.0, 1e-12);
    // The grid's first row is 100 to 102 at y = 0 and its last is 110 to 112 at y = 1, with 10
    // between rows. Node 111 is the middle of the last row, hence (1, 1).
    EXPECT_DOUBLE_EQ(Node(111).x, 1.0);
    EXPECT_DOUBLE_EQ(Node(111).y, 1.0);
    EXPECT_DOUBLE_EQ(Node(102).x, 2.0);
    // Ten nodes of the first run, three of the arc and two rows of three from the grid. The sum
    // also proves that the refused runs left no node behind, not even for the part of their range
    // that is valid.
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 10 + 3 + 6);
    const std::string m = Messages();
    for (const char* line : {"NODEG,30,40,0", "NODEG,50,45", "NODEG,99999998", "NODEG,-5"})
        EXPECT_NE(m.find(line), std::string::npos) << line << "\n" << m;
}

namespace {

// Filled by the sink that the test below installs, and cleared before each file so that the counts
// belong to one read.
std::vector<double> g_drawn;  // the fractions the meter drew
int32_t g_ended = 0;

}  // namespace

// A long generated run or grid shows the progress meter while its nodes are made, and ends it; a
// short one shows none.
TEST_F(BrtReadTest, ALongGenerationShowsItsProgress)
{
    Progress_Reset();
    Progress_InstallSink({[](double f, bool) { g_drawn.push_back(f); }, [] { ++g_ended; }});
    // The run and the grid both make 200,000 nodes, the grid as 500 times 400; the last run makes
    // 1,000 and must stay below the point where the meter appears.
    for (const char* line : {"NODEG,1,200000,1,0,0,0,1,0,0\n", "NODEGRD,1,500,1,0,0,0,1,0,0\n",
                             "NODEG,1,1000,1,0,0,0,1,0,0\n"}) {
        SCOPED_TRACE(line);
        g_drawn.clear();
        g_ended = 0;
        const bool grid = std::string(line).rfind("NODEGRD", 0) == 0;
        // The grid: 500 columns by 400 rows (NODEGRD2 gives the rows' last ID and step).
        const std::string text = std::string("MATLG,1,S,1.\nEND\n") + line +
                                 (grid ? "NODEGRD2,399001,399500,1000,0,1,0,1,1,0\n" : "") + "END\nALL DONE\n";
        ASSERT_TRUE(ReadText(text));
        const bool longOne = std::string(line) != "NODEG,1,1000,1,0,0,0,1,0,0\n";
        if (longOne) {
            EXPECT_GE(g_drawn.size(), 10u);
            // The EXPECT before this one lets the test go on, and back() on an empty vector is
            // undefined, so this has to stop the test first.
            ASSERT_FALSE(g_drawn.empty());
            EXPECT_DOUBLE_EQ(g_drawn.back(), 1.0);
            EXPECT_EQ(g_ended, 1);
        } else {
            EXPECT_TRUE(g_drawn.empty());
            EXPECT_EQ(g_ended, 0);
        }
        EXPECT_FALSE(Progress_On());
        // The three files number their nodes from 1 in the same open model, so the nodes of one
        // pass are removed before the next.
        for (int32_t id : Db_Ids(DBT_NODE, SET_MAIN)) Db_Delete(DBT_NODE, id);
    }
    // The sink writes to this test's variables, so it is taken out again before other tests read
    // files.
    Progress_InstallSink({nullptr, nullptr});
    Progress_Reset();
}

// A generated run whose nodes the free space of the model's folder cannot take is refused at once,
// naming its line, before one of its nodes is made (one of 99,999,999 nodes once filled the disk
// after 23 million and left its scratch file behind).
TEST_F(BrtReadTest, AGenerationTheDiskCannotTakeIsRefusedBeforeItStarts)
{
    IfaceRead_SetFreeBytesForTest(1024 * 1024);  // room for some ten thousand nodes
    // The result of the read is left unchecked; the node count and the messages decide the test.
    ReadText("MATLG,1,S,1.\nEND\n"
             "NODEG,1,3,1,0,0,0,2,0,0\n"
             "NODEG,11,99999999,1,0,0,0,1,1,1\n"
             "NODEGRD,200000,299999,1,0,0,0,2,0,0\n"
             "NODEGRD2,900000,999999,100000,0,1,0,2,1,0\n"
             "END\nALL DONE\n");
    // Ends the pretended free space, which would otherwise still apply to reads in later tests of
    // the same process.
    IfaceRead_SetFreeBytesForTest(-1);
    // The three nodes are those of the small first run, which fits. The grid is refused as well:
    // rows starting at 200000, 300000 and so on to 900000 are 8 rows of 100,000 nodes, 800,000 in
    // all.
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 3);
    const std::string m = Messages();
    // The count is worked out from the card alone: 99999999 - 11 + 1 = 99999989.
    EXPECT_NE(m.find("Line refused: its 99999989 records would need"), std::string::npos) << m;
    EXPECT_NE(m.find("NODEG,11,99999999"), std::string::npos) << m;
}

TEST_F(BrtReadTest, DuplicateElementIdsAcrossFamiliesAreOffset)
{
    // Beams 5 to 7 and triangles 5 to 6 overlap, which the separate card families allow but one
    // element table does not.
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\n"
                         "NODEG,1,4,1,0,0,0,3,0,0\nNODE,5,0,1,0\nEND\n"
                         "BEAMG,5,7,1,1,2,1,9999,1,1,000000,0.\nEND\n"
                         "TRIAB,5,6,1,,2,,5,,1,2,0.5\nEND\n"
                         "ENDGEOM\nALL DONE\n"));
    // Both families start at 5: the beams (the lower family) move to 1-3, the triangles follow as 4-5.
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(Element(id).elemType, ELEM_BEAM) << id;
    // The nodes show that the elements moved whole: beam 5 on node 1 is now element 1, and beam 7
    // on node 3 is element 3.
    EXPECT_EQ(Element(1).node[0], 1);
    EXPECT_EQ(Element(3).node[0], 3);
    EXPECT_EQ(Element(4).topology, TOPO_TRIA3);
    // Triangle 6 moved to 5. Its first node is 2 because the blank increment after node 1 on the
    // card counts as 1.
    EXPECT_EQ(Element(5).node[0], 2);
    // The old numbers are vacated, since a family is moved and not copied.
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 6));
    const std::string m = Messages();
    // The shift is one number for a whole family: beams 5 to 7 less 4 give 1 to 3, and triangles 5
    // to 6 less 1 give 4 to 5, directly after them.
    EXPECT_NE(m.find("Duplicate Element IDs have been found. Adding -4 to all BEAM Element IDs."), std::string::npos)
        << m;
    EXPECT_NE(m.find("Adding -1 to all TRI Element IDs."), std::string::npos) << m;
}

TEST_F(BrtReadTest, BeamCardsReleasesAndSharedPropertyNumbers)
{
    // The cards are built so that each shows another rule: a run with a roll angle, short and full
    // release fields, beams along Z in both directions, property 7 shared by two materials, an end
    // node held fixed, and a release digit that is not accepted.
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nMATLG,2,A,2.\nEND\n"
                         "NODEG,10,15,1,0,0,0,5,0,0\nNODE,20,0,0,5\nNODE,21,0,0,-5\nEND\n"
                         "BEAMG,1,5,10,1,11,1,0,1,1,000000,30.\n"
                         "BEAMG,6,,20,,21,,9999,,,11\n"
                         "BEAMG,7,,10,,20,,9999,,,001010\n"
                         "BEAMG,8,,10,9999,21,,9999,2,7,000000,0.\n"
                         "BEAMG,9,,10,,21,,9999,1,7,000000,0.\n"
                         "BEAMG,11,12,10,9999,11,1,0,1,1,002200,0.\n"
                         "END\nBPROP1,1,10.,5.,20.,30.,0.5,0.6\nEND\nENDGEOM\nALL DONE\n"));
    for (int32_t id = 1; id <= 5; ++id) {
        const ElementRecord e = Element(id);
        EXPECT_EQ(e.node[0], 9 + id);
        EXPECT_EQ(e.node[1], 10 + id);
        EXPECT_EQ(e.property, 1);
        // The beams lie along X, so a roll of 30 degrees turns the orientation vector about X and
        // leaves cos 30 as its Y part.
        EXPECT_NEAR(e.orient[1], std::cos(30.0 * M_PI / 180.0), 1e-12);
    }
    const ElementRecord e6 = Element(6);
    // The release field holds just two digits, 11, and frees components 0 and 3 at both ends of
    // the beam.
    EXPECT_TRUE(e6.releaseA[0] && e6.releaseB[0] && e6.releaseA[3] && e6.releaseB[3]);
    EXPECT_FALSE(e6.releaseA[4] || e6.releaseB[5]);
    // Node 20 is at z = 5 and node 21 at z = -5, so this beam points down. The sign of the
    // orientation's X part follows the beam's direction: -1 here and +1 for element 7, which
    // points up.
    EXPECT_NEAR(e6.orient[0], -1.0, 1e-12);  // along -Z with roll angle 0
    const ElementRecord e7 = Element(7);
    EXPECT_TRUE(e7.releaseA[4] && e7.releaseB[4] && e7.releaseA[2] && e7.releaseB[2]);
    EXPECT_NEAR(e7.orient[0], 1.0, 1e-12);  // along +Z with roll angle 0
    EXPECT_EQ(Element(8).property, 7);
    // Number 7 with a second material was made above 9999 and renumbered below the others' top.
    EXPECT_EQ(Element(9).property, 8);
    // Property 7 stays with material 2, whose card came first. The same number with material 1
    // becomes a second property, 8, the next after the highest number in use, and the temporary
    // number 10000 must be gone.
    PropertyRecord second{};
    ASSERT_TRUE(Db_Read(8, &second));
    EXPECT_EQ(second.material, 1);
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 10000));
    EXPECT_NE(Messages().find("Extra properties were created with IDs > 9999"), std::string::npos) << Messages();
    // An increment of 9999 holds a node fixed through a run: element 11 joins nodes 10 and 11,
    // element 12 joins nodes 10 and 12.
    EXPECT_EQ(Element(11).node[0], 10);
    EXPECT_EQ(Element(12).node[0], 10);
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(1, &p));
    // The slots of the record do not follow the order of the card. The card's last two values are
    // fractions of the area: 0.5 of 10 gives 5 in slot 6 and 0.6 of 10 gives 6 in slot 5.
    EXPECT_DOUBLE_EQ(p.value[0], 10.0);
    EXPECT_DOUBLE_EQ(p.value[4], 5.0);
    EXPECT_DOUBLE_EQ(p.value[2], 20.0);
    EXPECT_DOUBLE_EQ(p.value[1], 30.0);
    EXPECT_DOUBLE_EQ(p.value[6], 5.0);
    EXPECT_DOUBLE_EQ(p.value[5], 6.0);
    // The digits 2 in the release field 002200 are refused with a message that names the run's
    // first element, yet both elements were made, as the checks above show.
    EXPECT_NE(Messages().find("Invalid Releases on Element 11."), std::string::npos) << Messages();
}

TEST_F(BrtReadTest, PlatesAndCollapsedSolids)
{
    ASSERT_TRUE(ReadText("MATLG,5,S,1.\nEND\n"
                         "NODEG,1,5,1,0,0,0,4,0,0\nNODEG,6,10,1,0,1,0,4,1,0\nNODEG,11,15,1,0,0,1,4,0,1\n"
                         "NODEG,16,20,1,0,1,1,4,1,1\nEND\n"
                         "TRIAB,1,3,1,1,2,1,3,1,5,2,0.5\nTRIAB,4,,6,,7,,8,,5\nEND\n"
                         "QUADB,10,,1,,2,,7,,7,,5,1,0.25\nQUADB,11,,2,,3,,8,,7,,5,1,0.25\nEND\n"
                         "CUBEG,20,,1,2,,6,7,,11,12,,16,17,,5\n"
                         "CUBEG,21,,1,2,,6,6,,11,12,,16,16,,5\n"
                         "CUBEG,22,,1,2,,6,6,,1,2,,16,16,,5\nEND\nENDGEOM\nALL DONE\n"));
    for (int32_t id = 1; id <= 4; ++id) EXPECT_EQ(Element(id).elemType, ELEM_MEMBRANE) << id;
    // Third node 3 raised by 1 for each element: 3, 4, 5.
    EXPECT_EQ(Element(3).node[2], 5);
    // The second TRIAB card gives a material but leaves type and thickness blank. These carry over
    // from the card before, so it needs no property of its own.
    EXPECT_EQ(Element(4).property, Element(1).property);
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(Element(1).property, &p));
    EXPECT_DOUBLE_EQ(p.value[0], 0.5);
    EXPECT_EQ(p.material, 5);
    // Nodes 1, 2, 7, 7: the repeated last node makes the quadrilateral a triangle, and the fourth
    // slot must be cleared rather than keep the duplicate.
    EXPECT_EQ(Element(10).topology, TOPO_TRIA3);
    EXPECT_EQ(Element(10).node[3], 0);
    EXPECT_EQ(Element(11).topology, TOPO_QUAD4);
    // The topology follows from the repeated corners. Card 20 has eight different nodes; card 21
    // repeats 6 and 16, which leaves six and a wedge; card 22 also repeats 1 and 2, which leaves
    // 1, 2, 6, 16 and a tetrahedron.
    EXPECT_EQ(Element(20).topology, TOPO_BRICK8);
    EXPECT_EQ(Element(21).topology, TOPO_WEDGE6);
    EXPECT_EQ(Element(22).topology, TOPO_TETRA4);
    // The apex of a tetrahedron goes to slot 4, not slot 3.
    EXPECT_EQ(Element(22).node[4], 16);
}

TEST_F(BrtReadTest, BadCardsAreReportedAndTheReadGoesOn)
{
    ASSERT_TRUE(ReadText("MATLG,0,ZERO,1.\nMATLG,123456789,BIG,1.\nMATLG,3,OK,2.\nEND\n"
                         "NODEVERYLONGNAME,1,0,0,0\nNODE,1,0,0,0\nNODE,2,abc,1,0\nEND\n"
                         "BEAMG,99999999,100000001,1,,2,,9999,3,1\nBEAMG,1,,1,,2,,9999,3,1\n"
                         "BEAMI,2,,1,,2,,9999,3,4\nEND\n"
                         "QUADX,1,2\nQCST\nEND\n"  // no such cards: passed over, not read for ever
                         "ENDGEOM\nALL DONE\n"));
    EXPECT_FALSE(Db_RecordExists(DBT_MATERIAL, SET_MAIN, 0));
    EXPECT_TRUE(Db_RecordExists(DBT_MATERIAL, SET_MAIN, 3));
    // IDs 0 and 123456789 lie outside 1 to 99999999, so material 3 is the one left.
    EXPECT_EQ(Db_CountRecords(DBT_MATERIAL), 1);
    // A coordinate that is no number passes its node over: never a node at 0.
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 2));
    // The run that would pass 99999999 makes no element at all. BEAMG 1 and BEAMI 2 are made
    // although they name node 2, which was passed over.
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 2);
    // A copy of the first read's messages. The last three checks of this test use it after a
    // second model has been opened and read.
    const std::string m = Messages();
    EXPECT_NE(m.find("1 Line(s) Skipped: a Field Holds Something Other than a Number."), std::string::npos) << m;
    EXPECT_NE(m.find("BEAMI Elements will be read but Property 4 will be blank."), std::string::npos) << m;
    // A section group that ENDGEOM closes: the geometry still ends there and its weights are made.
    OpenEmptyModel();
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\nNODE,1,0,0,0\nNODE,2,1,0,0\nEND\nWGHT,2,386.4\nEND\n"
                         "BEAMG,1,,1,,2,,9999,1,1\nEND\nBPROP1,1,2.\nENDGEOM\nALL DONE\n"));
    // The beam holds number 1, so the weight on node 2 becomes element 2, the lowest free number.
    EXPECT_EQ(Element(2).elemType, ELEM_MASS);
    EXPECT_NE(m.find("Material ID outside 1 to 99999999 skipped: MATLG,0,ZERO"), std::string::npos) << m;
    EXPECT_NE(m.find("BEAMG,99999999"), std::string::npos) << m;
    EXPECT_NE(m.find("QUADX,1,2"), std::string::npos) << m;
}

// A beam property the elements name whose BPROP1 card is lost: named, never a section of zeros at
// status 0; one given its card is not.
TEST_F(BrtReadTest, BeamPropertyWithoutItsSectionCardIsNamed)
{
    // Property 2 does get a card, but a BPROP2, which does not count as its section; property 1
    // has its BPROP1, so exactly one property is reported.
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\nNODE,1,0,0,0\nNODE,2,1,0,0\nNODE,3,2,0,0\nEND\n"
                         "BEAMG,1,,1,,2,,9999,1,1\nBEAMG,2,,2,,3,,9999,1,2\nEND\n"
                         "BPROP1,1,2.\nBPROP2,2,1.,1.\nEND\nENDGEOM\nALL DONE\n"));
    const std::string m = Messages();
    EXPECT_NE(m.find("1 Beam Property(s) Named by Elements Given No BPROP1 Card: their Sections Hold No Values"),
              std::string::npos)
        << m;
    // The END closing the section cards lost: the next group's first card is named, not read there.
    OpenEmptyModel();
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\nNODE,1,0,0,0\nNODE,2,1,0,0\nNODE,3,2,0,0\nEND\n"
                         "BEAMG,1,,1,,2,,9999,1,1\nEND\nBPROP1,1,2.\nTRIAB,1,,1,,2,,3,,1,1,2.\nEND\nENDGEOM\n"
                         "ALL DONE\n"));
    EXPECT_NE(Messages().find("Skipping TRIAB"), std::string::npos) << Messages();
}

TEST_F(BrtReadTest, FileWithoutMaterialsAfterStart)
{
    // The read still returns true; the message and the absent node are what show that it stopped
    // at the missing material.
    ASSERT_TRUE(ReadText("START      386.4\n comment\nNODE,1,0,0,0\nALL DONE\n"));
    EXPECT_NE(Messages().find("You must have at least one MATL"), std::string::npos) << Messages();
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 1));
}

TEST_F(BrtReadTest, LoadCasesBecomeLoadSets)
{
    ASSERT_TRUE(
        ReadText("START            100.\n *** X\nMATLG,1,S,1.,0.3,0.5\nEND\nENDGEOM\n comment\n"
                 "STATIC     0       0   0       1\n First case\nEND CASE\n Second case\nEND CASE\nALL DONE\n"));
    // The second case has no STATIC card of its own: the lines up to the next END CASE are enough
    // to make a load set.
    EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 2);
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(1, &m));
    // The value on the START card replaces the usual 386.4 as the divisor of the density.
    EXPECT_DOUBLE_EQ(m.value[49], 0.5 / 100.0);
}

TEST_F(BrtReadTest, NodesInNewSystemsAndOutputSystems)
{
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\n"
                         "NODE,1,1.,2.,3.\n"
                         "NEWSYS,10.,0.,0.,10.,1.,0.,9.,0.,0.\n"  // origin (10,0,0), X along global Y
                         "NODE,2,1.,0.,0.\n"
                         "NEWSYS,0,0,0,1,1,1,2,2,2\n"  // collinear: the system stays
                         "NODE,3,0.,1.,0.\n"
                         "NEWSYS\n"
                         "NODE,4,1.,0.,0.\n"
                         "END\n"
                         "ASYSG,7,1,2,3,1,4,1\n"
                         "ASYSG,8,1,2,99,1,4,1\n"
                         "END\nENDGEOM\nALL DONE\n"));
    EXPECT_DOUBLE_EQ(Node(1).x, 1.0);
    const NodeRecord n2 = Node(2), n3 = Node(3), n4 = Node(4);
    // The first NEWSYS has its origin at (10, 0, 0) and its X axis along global Y, so local (1, 0,
    // 0) is global (10, 1, 0). Coordinates are stored global, and defCsys keeps the system they
    // were given in.
    EXPECT_NEAR(n2.x, 10.0, 1e-12);
    EXPECT_NEAR(n2.y, 1.0, 1e-12);
    EXPECT_NE(n2.defCsys, 0);
    // Also shows that the collinear NEWSYS was ignored: local (0, 1, 0) still goes through the
    // first system and gives (9, 0, 0).
    EXPECT_NEAR(n3.x, 9.0, 1e-12);  // local Y is global -X
    EXPECT_NEAR(n3.y, 0.0, 1e-12);
    // A NEWSYS without values returns to the global system.
    EXPECT_DOUBLE_EQ(n4.x, 1.0);
    EXPECT_EQ(n4.defCsys, 0);
    // ASYSG 7 makes system 7 from nodes 1, 2, 3; ASYSG 8 names node 99 and changes nothing.
    EXPECT_TRUE(Db_RecordExists(DBT_CSYS, SET_MAIN, 7));
    // ASYSG 8 asks for the same nodes 1 to 4, so a change made in spite of the missing node 99
    // would show here as 8.
    for (int32_t id : {1, 2, 3, 4}) EXPECT_EQ(Node(id).outCsys, 7) << id;
    const std::string m = Messages();
    EXPECT_NE(m.find("Coordinate System Definition Locations are Colinear."), std::string::npos) << m;
    EXPECT_NE(m.find("output systems unchanged: ASYSG,8"), std::string::npos) << m;
    EXPECT_NE(m.find("Output Coordinate Systems Assigned for 4 Node(s)."), std::string::npos) << m;
}

TEST_F(BrtReadTest, TemperaturesAndAccelerations)
{
    ASSERT_TRUE(ReadText("START       386.4\n comment\nMATLG,1,S,1.\nEND\nNODEG,1,11,1,0,0,0,10,0,0\nEND\n"
                         "BEAMG,1,10,1,1,2,1,9999,1,1,000000,0.\nEND\n"
                         "QUADB,20,,1,,2,,3,,4,,1,1,0.1\nEND\nENDGEOM\n"
                         "STATIC\n Hot\nCTRL,70.\nBMTEMP,1,10,1,100,200,0,0\nEND\nQPTEMP,20,,,50,70\nEND\n"
                         "ACCEL,-1,0,0,1\nACCEL,-1,0,0,1\nACCEL,0,6.2831853\nEND\nEND CASE\nALL DONE\n"));
    LoadSetRecord ls{};
    ASSERT_TRUE(Db_Read(1, &ls));
    EXPECT_DOUBLE_EQ(ls.defaultTemperature, 70.0);
    EXPECT_EQ(ls.thermalBodyLoad, 1);
    // The two equal ACCEL cards add up: twice -1 times 386.4 is -772.8 along Z.
    EXPECT_NEAR(ls.accel[2], -2 * 386.4, 1e-9);
    // The card's 6.2831853 is 2 pi radians, stored as one revolution.
    EXPECT_NEAR(ls.rotVelocity[0], 1.0, 1e-7);
    TemperatureRecord t{};
    for (int32_t id = 1; id <= 10; ++id) {
        ASSERT_TRUE(Db_ReadAs(DBT_ELEM_TEMP, id, &t, 1)) << id;
        EXPECT_DOUBLE_EQ(t.temperature, 125.0);
    }
    ASSERT_TRUE(Db_ReadAs(DBT_ELEM_TEMP, 20, &t, 1));
    // The mean of the card's 50 and 70.
    EXPECT_DOUBLE_EQ(t.temperature, 60.0);
}

TEST_F(BrtReadTest, WeightsBecomeMassesAndAreWrittenBack)
{
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\nNODEG,1,10,1,0,0,0,9,0,0\nEND\n"
                         "WGHTGEN,1,10,1,38.64\nWGHT,3,,,,3.864\n    ,4,1.\nWGHTGEN,5,20,0,1.\nEND\n"
                         "ENDGEOM\nALL DONE\n"));
    int32_t masses = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e = Element(id);
        EXPECT_EQ(e.elemType, ELEM_MASS);
        ++masses;
    }
    // Ten masses from the first WGHTGEN, one from the WGHT on node 3 and one from its continuation
    // line; the WGHTGEN with step 0 adds none.
    EXPECT_EQ(masses, 12);
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(Element(10).property, &p));
    // Equal weights share one property. A weight of 38.64 over 386.4 gives the mass 0.1.
    EXPECT_EQ(Element(1).property, Element(10).property);
    EXPECT_NEAR(p.value[7], 0.1, 1e-12);
    EXPECT_NEAR(p.value[12], 0.1, 1e-12);
    ASSERT_TRUE(Db_Read(Element(11).property, &p));
    EXPECT_NEAR(p.value[1], 0.01, 1e-12);  // Ixx of node 3's WGHT card
    ASSERT_TRUE(Db_Read(Element(12).property, &p));
    EXPECT_NEAR(p.value[7], 1.0 / 386.4, 1e-12);  // the continuation line read as WGHT for node 4
    EXPECT_NE(Messages().find("WGHTGEN,5,20,0"), std::string::npos) << Messages();
    uint8_t changed = 0;
    // The writer takes its file name from the prompt hook, so the answer is changed before the
    // call.
    BrtAnswers().path = dir + "/back.sdn";
    Brt_WriteDeck(0, &changed);
    const std::string text = Read(dir + "/back.sdn");
    // Writing multiplies by 386.4 again: mass 0.1 returns as 38.64 and the inertia 0.01 of node 3
    // as 3.864.
    EXPECT_NE(text.find("WGHT,1,38.64,38.64,38.64,0.,0.,0.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WGHT,3,0.,0.,0.,3.864,0.,0.\n"), std::string::npos) << text;
}

// Freedoms go by column: a digit of another freedom in a column (a digit lost before it, a list
// of freedom numbers) cannot be meant there. The card is read by column and named once with the
// count and the first such card.
TEST_F(BrtReadTest, AFreedomDigitInAnotherFreedomsColumnIsReadByColumnAndNamed)
{
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\nNODEG,1,10,1,0,0,0,9,0,0\nEND\n"
                         "RESTG,5,,,12356\nRESTG,6,,,36\nRESTG,7,,,103000\nEND\nENDGEOM\nALL DONE\n"));
    EXPECT_NE(Messages().find("2 DOF Card(s) Hold a Digit in a Column of Another Freedom (a column holds 0, 1 or "
                              "its own number), read by column: RESTG,5,,,12356"),
              std::string::npos)
        << Messages();
    // Digits count from the left. 12356 fills columns 1 to 5, with 5 and 6 standing in columns 4
    // and 5, so freedom 6 stays free; 36 fills columns 1 and 2. 103000 is a proper card, which is
    // why the count is 2.
    const uint8_t want[3][6] = {{1, 1, 1, 1, 1, 0}, {1, 1, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}};
    for (int32_t node = 5; node <= 7; ++node) {
        NodalConstraintRecord c{};
        ASSERT_TRUE(Db_Read(node, &c, 1)) << node;
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(c.dof[k], want[node - 5][k]) << node << " " << k;
    }
}

TEST_F(BrtReadTest, RestraintGroupsAndNodalLoads)
{
    ASSERT_TRUE(
        ReadText("MATLG,1,S,1.\nEND\nNODEG,1,10,1,0,0,0,9,0,0\nEND\n"
                 "RESTG,1,12,1,123456\nRESTG,5,,,100100\nRESTG,6,,,100000\nRESTGADD,6,,,020000\n"
                 "RESTG,3,9,0,111111\nEND\n"
                 "BOUNG,7,,,001000\nEND\nENDGEOM\n"
                 "STATIC\n Loads\nCONC,3,100.\nCONCG,4,8,2,,5.,,,,7.\nDISPG,2,,,0.25\nEND\nEND CASE\nALL DONE\n"));
    // RESTG cards go to set 1 and BOUNG cards to set 2.
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT_SET), 2);
    NodalConstraintRecord c{};
    ASSERT_TRUE(Db_Read(1, &c, 1));
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(c.dof[k], 1) << k;
    ASSERT_TRUE(Db_Read(5, &c, 1));
    // A later RESTG replaces what the run 1 to 12 gave the node, so node 5 keeps freedoms 1 and 4
    // alone. RESTGADD adds instead: node 6 has 1 from its RESTG and 2 from the added card.
    const uint8_t five[6] = {1, 0, 0, 1, 0, 0}, six[6] = {1, 1, 0, 0, 0, 0};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(c.dof[k], five[k]) << k;
    ASSERT_TRUE(Db_Read(6, &c, 1));
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(c.dof[k], six[k]) << k;
    // The run reaches to 12 but the model has nodes 1 to 10; nodes that do not exist get no
    // constraint.
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT, 1, 11));
    ASSERT_TRUE(Db_Read(7, &c, 2));
    EXPECT_EQ(c.dof[2], 1);
    EXPECT_NE(Messages().find("RESTG,3,9,0,111111"), std::string::npos) << Messages();
    // 1 or the freedom's own number in its column, 0 for a free one: every card above means its columns.
    EXPECT_EQ(Messages().find("Column of Another Freedom"), std::string::npos) << Messages();
    std::vector<LoadRecord> loads;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l{};
        ASSERT_TRUE(Db_Read(id, &l, 1));
        loads.push_back(l);
    }
    ASSERT_EQ(loads.size(), 8u);  // one force on 3, forces and moments on 4, 6, 8, a displacement on 2
    EXPECT_EQ(loads[0].entity, 3);
    EXPECT_EQ(loads[0].kind, LOAD_FORCE);
    EXPECT_DOUBLE_EQ(loads[0].value[0], 100.0);
    EXPECT_EQ(loads[1].entity, 4);
    // The loads stand in card order, and a node's force comes before its moment, so entries 1 and
    // 2 both belong to node 4.
    EXPECT_DOUBLE_EQ(loads[1].value[1], 5.0);
    EXPECT_EQ(loads[2].kind, LOAD_MOMENT);
    EXPECT_DOUBLE_EQ(loads[2].value[2], 7.0);
    EXPECT_EQ(loads[7].kind, LOAD_DISPLACEMENT);
    EXPECT_DOUBLE_EQ(loads[7].value[2], 0.25);
    // The card leaves X blank, and a blank component must not be flagged as a prescribed
    // displacement of zero.
    EXPECT_EQ(loads[7].dir[0], 0);
    EXPECT_EQ(loads[7].entity, 2);
}

}  // namespace
