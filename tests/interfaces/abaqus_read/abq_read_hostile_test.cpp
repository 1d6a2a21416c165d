// Hostile and malformed decks: every read ends, reports what it refused, and leaves a model whose
// references the database update finds whole. Deterministic mutations of a deck that uses every
// keyword the reader handles stand in for a short fuzzing run.
#include <random>

#include "core/db/db_typed.h"
#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

namespace {

const char* FULL_DECK =
    "*HEADING\n*NODE\n1,0,0,0\n2,1,0,0\n3,1,1,0\n4,0,1,0\n5,0,0,1\n6,1,0,1\n7,1,1,1\n8,0,1,1\n"
    "*ELEMENT, TYPE=S4R, ELSET=P\n1,1,2,3,4\n*ELEMENT, TYPE=C3D20R, ELSET=B\n2,1,2,3,4,5,6,7,8,1,2,3,4,5,6,7,\n8,1,2,3,4\n"
    "*ELEMENT, TYPE=B31, ELSET=BM\n3,1,2,8\n*ELEMENT, TYPE=GAPUNI, ELSET=G\n4,1,5\n"
    "*SHELL SECTION, ELSET=P, COMPOSITE, OFFSET=SPOS\n0.5, 3, M, 45\n0.5, 3, M, O\n"
    "*ORIENTATION, NAME=O, SYSTEM=Z\n1,0,0,0,1,0\n3, 30\n*ORIENTATION, NAME=O2, DEFINITION=OFFSET TO NODES\n2, 3\n"
    "*SOLID SECTION, ELSET=B, ORIENTATION=O2\n*GAP, ELSET=G\n0.1, 0, 0, 1\n"
    "*BEAM GENERAL SECTION, ELSET=BM, SECTION=GENERAL\n1,2,3,4,5\n0,1,0\n1,2,3\n1,2,3,20\n*SECTION POINTS\n1,1,2,2\n*CENTROID\n1,2\n"
    "*TRANSFORM, NSET=A, TYPE=S\n0,0,0,1,1,1\n*NSET, NSET=A, GENERATE\n1, 4, 1\n*NSET, NSET=C, ELSET=E\n"
    "*ELSET, ELSET=E\n1, 2\n*MEMBRANE SECTION, ELSET=P, NODAL THICKNESS\n*NODAL THICKNESS\nA, 0.2\n3, 0.1\n"
    "*MPC\nBEAM, 1, 2\nSS LINEAR, 5, 1, 2, 3\n0, 4, 5\n*KINEMATIC COUPLING, REF NODE=1\nA, 1, 3\n"
    "*RELEASE\n3, S1, ALLM\n*SPRING, ELSET=S\n1, 2\n10\n*MASS, ELSET=M\n2\n*ROTARY INERTIA, ELSET=M\n1,2,3\n"
    "*STEP\n*STATIC\n*CLOAD\nA, 1, 10\n*END STEP\n";

}  // namespace

TEST_F(AbqReadTest, MutatedDecksAlwaysEndWithAWholeModel)
{
    const std::string deck = FULL_DECK;
    ReadDeck(deck);
    EXPECT_GT(Count(DBT_ELEMENT), 4) << AllLines();
    std::mt19937 random(110);
    const char alphabet[] = "*,=\n 0123456789.-EABCGNSTR\"/\\";
    for (int32_t round = 0; round < 150; ++round) {
        const std::string text = AbqMutateDeck(deck, random, alphabet);
        Abq_ReadModelReset();
        ReadDeck(text, "mutated.inp");
    }
    // the reader is ready for a normal deck again
    ReadDeck("*NODE\n100, 1, 2, 3\n", "last.inp");
    ExpectAt(100, 1, 2, 3);
}

TEST_F(AbqReadTest, MalformedLinesGetTheirMessages)
{
    const std::string longLine(200, '1');
    ReadDeck("*node\n1, 1, 1, 1\n" + longLine +
             "\n"
             "*NODE\n99999999999, 1, 1, 1\n"
             "*NODE\n2, 2, 2, 2\n");
    EXPECT_TRUE(Printed("Line Truncated. Too Long.")) << AllLines();
    EXPECT_TRUE(Printed("Aborting Translation. Last line read was:")) << AllLines();
    EXPECT_TRUE(Printed("Errors have Occurred")) << AllLines();
    ExpectAt(1, 1, 1, 1);
    // the end steps ran after the abort
    EXPECT_TRUE(Printed("Node(s) Translated."));
    // the update ran too, but after the abort it says no "No Errors"
    EXPECT_TRUE(Printed("Beginning Update of Database..."));
    EXPECT_FALSE(Printed("Database Update Completed. No Errors."));

    const std::string longName(120, 'N');
    ReadDeck("*NODE\n1, 0, 0, 0\n*NSET, NSET=" + longName.substr(0, 100) + "\n1\n");
    EXPECT_TRUE(Printed("Name Cut to 79 Characters:")) << AllLines();
}

// Lines of one keyword read under another when the keyword line between them is lost: a load's
// "node, freedom, value" read as a support whose last freedom no node has, or two load lines run
// into one, is skipped and named with its count; a node given twice is named. What the other
// lines make is kept.
TEST_F(AbqReadTest, DataLinesOfALostKeywordAreSkippedAndNamed)
{
    const struct {
        const char* lines;  // the data lines after the deck's *BOUNDARY
        const char* said;
        int32_t constraints;  // the constraints the kept lines make (-1: not counted)
    } rows[] = {
        {"1, 1, 3\n2, 1, 50.\n3, 2, 30.\n", "2 Line(s) Skipped: a *BOUNDARY Line's Last Freedom is past 11", 1},
        // An element's line read as a node: the node's first coordinates are lost.
        {"1, 1, 3\n*NODE\n1, 1, 2, 3\n", "1 *NODE Line(s) Giving a Node Given Before: its Earlier Coordinates Lost", 1},
        // Two load lines joined, with and without the blanks between them: never a load of 50.3.
        {"1, 1, 3\n*STEP\n*STATIC\n*CLOAD\n2, 1, 50.    3, 1, 30.\n*END STEP\n",
         "1 Line(s) Skipped: a Field Holds Something Other than a Number.", -1},
        {"1, 1, 3\n*STEP\n*STATIC\n*CLOAD\n2,1,50.3,1,30.\n*END STEP\n",
         "1 Line(s) Skipped: a Nodal Load Line Holds More than its Node, Freedom and Value", -1},
        // A keyword line run into its first data line: never read as parameters unsaid.
        {"1, 1, 3\n*BOUNDARY    3, 1, 2\n2, 1, 2\n",
         "1 Keyword Line(s) Holding the Values of a Data Line (its Line End Lost): those Values Not Read", 2},
        // A step's supports whose keyword line is lost, under an output request.
        {"1, 1, 3\n*STEP\n*STATIC\n*NODE PRINT\nU\n2, 1, 2\n*END STEP\n",
         "1 Line(s) of Numbers under an Output Request Skipped: their Keyword Line Lost", 1},
    };
    const auto constraints = [] {
        int32_t n = 0;
        for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) n += Count(DBT_CONSTRAINT, set);
        return n;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lines);
        Abq_ReadModelReset();
        const int32_t before = constraints();
        ReadDeck(std::string("*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n*BOUNDARY\n") + row.lines, "lost.inp");
        EXPECT_EQ(CountPrinted(row.said), 1) << AllLines();
        EXPECT_TRUE(Printed("Errors have Occurred")) << AllLines();
        if (row.constraints >= 0) EXPECT_EQ(constraints() - before, row.constraints) << AllLines();
        EXPECT_EQ(Count(DBT_LOAD, 1), 0) << AllLines();
    }
    // A keyword line ending in a comma before its first data line: the line is data, as CalculiX
    // reads it, not the keyword's continuation.
    TearDown();  // a model of its own
    SetUp();
    const int32_t before = constraints(), errors = CountPrinted("Errors have Occurred");
    ReadDeck("*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n*BOUNDARY,\n1, 1, 3\n2, 1, 2\n", "comma.inp");
    EXPECT_EQ(constraints() - before, 2) << AllLines();
    EXPECT_EQ(CountPrinted("Errors have Occurred"), errors) << AllLines();
}

// Lines a lost or joined keyword line leaves to the keyword before, and lines that give more than
// their keyword takes: named with their count, never read as other values. An element takes the
// nodes of its type as CalculiX reads it (a nine-node shell and a C3D27 theirs), a node its three
// coordinates; what a node line gives past them is a note where it is blank or zero.
TEST_F(AbqReadTest, LinesGivingOtherOrMoreThanTheirKeywordTakesAreNamed)
{
    const std::string nodes = "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n";
    const std::string material = "*SOLID SECTION, ELSET=E, MATERIAL=M\n*MATERIAL, NAME=M\n*ELASTIC\n210000., 0.3\n";
    const char* const more = "*ELEMENT Line(s) Giving More Nodes than their Element Type Takes";
    const char* const unread = "Material Data Line(s) Skipped: No Keyword of their Material Reads them";
    const struct {
        std::string deck;
        const char* said;  // nullptr: nothing named
        bool loss;
        double density;    // the material's, where one is made
        int32_t elements;
        int32_t node2;     // element 1's second node (0: not checked)
    } rows[] = {
        // A blank inside a comma-less value: never a density of 7 and a temperature.
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material + "*DENSITY\n   7 .85E-9\n",
         "1 Line(s) Skipped: a Field Holds Something Other than a Number.", true, 0.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material + "*DENSITY\n   7.85E-9\n", nullptr,
         false, 7.85e-9, 1, 2},
        // A *BOUNDARY line lost after the density: its lines are no temperature table.
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material +
             "*DENSITY\n7.85E-9\n1, 1\n1, 2\n4, 1\n4, 2\n",
         unread, true, -1.0, 1, 2},
        // Four-node lines under a two-node type (their *ELEMENT line lost), and a deck whose
        // eight-node solids give ten nodes each.
        {nodes + "*ELEMENT, TYPE=T3D2, ELSET=E\n1, 1, 2\n2, 1, 2, 3, 4\n3, 2, 3, 4, 1\n", more, true, -1.0, 3, 2},
        {nodes + "*ELEMENT, TYPE=C3D8I, ELSET=E\n1, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2,\n", more, true, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=S9R5, ELSET=E\n1, 1, 2, 3, 4, 1, 2, 3, 4, 1\n", nullptr, false, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=C3D27, ELSET=E\n1, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3,\n"
                 "4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3\n",
         nullptr, false, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=B31, ELSET=E\n1, 1, 2, 3\n", nullptr, false, -1.0, 1, 2},
        // Past a node's coordinates: an empty field and a zero pass over, a value is lost.
        {"*NODE\n1, 0, 0, 0\n2, 1, 0, ,0.\n3, 1, 1, 0\n4, 0, 1, 0,\n*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n",
         "1 *NODE Line(s) with Empty or Zero Fields Past the Node's Three Coordinates: Passed Over.", false, -1.0, 1, 2},
        {"*NODE\n1, 0, 0, 0\n2, 1, 0, 0, 1.\n3, 1, 1, 0\n4, 0, 1, 0\n*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n",
         "1 *NODE Line(s) Holding Values Past the Node's Three Coordinates: those Values Not Read.", true, -1.0, 1, 2},
        // The line end after *DENSITY lost: its value run into the keyword line.
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material + "*DENSITY   7.85E-9\n",
         "1 Keyword Line(s) Holding the Values of a Data Line", true, 0.0, 1, 2},
        // A shell section whose thickness line never came: never a plate of no thickness unsaid.
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*SHELL SECTION, ELSET=E, MATERIAL=M\n"
                 "*MATERIAL, NAME=M\n*ELASTIC\n210000., 0.3\n",
         "1 Shell or Membrane Section(s) without their Thickness Line", true, -1.0, 1, 2},
        // A section's keyword line lost after a set: its thickness line is no member of the set (a
        // real with nothing after its point, or with an exponent); a member written as a real of a
        // whole number, as some programs write their IDs, still is one.
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*ELSET, ELSET=OUT\n1\n        2.,          \n",
         "1 *ELSET Line(s) Holding a Real Number, No Member", true, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*NSET, NSET=OUT\n1, 2\n1.5E-1\n",
         "1 *NSET Line(s) Holding a Real Number, No Member", true, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*ELSET, ELSET=OUT\n1.0\n*NSET, NSET=N\n1.0, 2.0\n",
         nullptr, false, -1.0, 1, 2},
        // A GENERATE line that gives no run of IDs (its first past its last, an ID no node can
        // have, a field that is no integer, more fields than three; a lost *BOUNDARY's line under
        // the set): named, no member made; a blank increment or one of 0 is 1, as CalculiX reads it.
        {nodes + "*NSET, NSET=G, GENERATE\n4, 1, 1\n-5, 4, 1\nA, 4, 1\n1, 100000000, 1\n1.5, 4, 1\n1, 4, 1, 2\nFIX, 1, 3\n",
         "7 *NSET, GENERATE Line(s) of no Run of IDs", true, -1.0, 0, 0},
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*ELSET, ELSET=G, GENERATE\n0, 1\n",
         "1 *ELSET, GENERATE Line(s) of no Run of IDs", true, -1.0, 1, 2},
        {nodes + "*NSET, NSET=G, GENERATE\n1, 4, 0\n1, 3\n2,\n", nullptr, false, -1.0, 0, 0},
        // A run past the deck's last node or element names what the deck does not give, as a
        // listed member does (5, 7 and 9 of 1 to 10 by 2 past four nodes; 2 and 3 past one element).
        {nodes + "*NSET, NSET=G, GENERATE\n1, 10, 2\n",
         "3 Set Member(s) Naming a Node or Element the Deck Does Not Give, from NSET G", true, -1.0, 0, 0},
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*ELSET, ELSET=G, GENERATE\n1, 3\n",
         "2 Set Member(s) Naming a Node or Element the Deck Does Not Give, from ELSET G", true, -1.0, 1, 2},
        // A member past 99999999 names a node the deck cannot give; one of 0 or below (a writer's
        // mark, -1 in a set of bounding entities) is no ID, passed over as CalculiX does: a note in a
        // set nothing names ...
        {nodes + "*NSET, NSET=G\n1, 100000000\n", "1 Set Member(s) Naming a Node or Element the Deck Does Not Give",
         true, -1.0, 0, 0},
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*ELSET, ELSET=gmsh:bounding_entities\n1, -1\n"
                 "*NSET, NSET=G\n0, 2\n",
         "2 Set Member(s) of 0 or below, from NSET G: no Node or Element", false, -1.0, 1, 2},
        // ... and a loss in a set a support names.
        {nodes + "*NSET, NSET=S\n-1\n*BOUNDARY\nS, 1, 1\n", "1 Set Member(s) of 0 or below, from NSET S, a Set the Deck Uses",
         true, -1.0, 0, 0},
        // A material keyword's data line lost: the next keyword at once.
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n*SOLID SECTION, ELSET=E, MATERIAL=M\n"
                 "*MATERIAL, NAME=M\n*ELASTIC\n*DENSITY\n7.85E-9\n",
         "1 Material Keyword(s) without their Data Line", true, 7.85e-9, 1, 2},
        // A load line moved above its keyword, under the procedure: no first increment past the
        // step's time is taken, and the keyword left without lines is named.
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material + "*STEP\n*STATIC\n2, 1, 1.\n*END STEP\n",
         "1 Procedure Data Line(s) Skipped: a First Increment Past the Step's Time", true, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material + "*STEP\n*STATIC\n*CLOAD\n*END STEP\n",
         "1 Load Keyword(s) without Data Lines", true, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material +
             "*STEP\n*STATIC\n*CLOAD, OP=NEW\n*END STEP\n",
         nullptr, false, -1.0, 1, 2},
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material + "*STEP\n*STATIC\n*END STEP\n3, 1, 5.\n",
         "1 Data Line(s) Skipped: No Keyword Reads them", true, -1.0, 1, 2},
        // An element line moved under an *ELSET: the set names elements the deck lacks.
        {nodes + "*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n*ELSET, ELSET=F\n2, 1, 2, 3, 4\n1\n" + material,
         "3 Set Member(s) Naming a Node or Element the Deck Does Not Give, from ELSET F", true, -1.0, 1, 2},
        // Elements whose section never came: a property of no values, named with their count.
        {nodes + "*ELEMENT, TYPE=S4, ELSET=E\n1, 1, 2, 3, 4\n*MATERIAL, NAME=M\n*ELASTIC\n210000., 0.3\n",
         "1 Element(s) in 1 Element Set(s) No Section Names", true, -1.0, 1, 2},
        // A node line of its ID alone: the node at the origin, as CalculiX reads it.
        {nodes + "5\n*ELEMENT, TYPE=CPS4, ELSET=E\n1, 1, 2, 3, 4\n" + material, nullptr, false, -1.0, 1, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.deck);
        TearDown();  // each row its own model
        SetUp();
        const int32_t from = Msg_LineCount();
        ReadDeck(row.deck, "more.inp");
        const auto said = [&](const char* text) {
            int32_t n = 0;
            for (int32_t i = from + 1; i <= Msg_LineCount(); ++i) n += Line(i).find(text) != std::string::npos;
            return n;
        };
        if (row.said) EXPECT_EQ(said(row.said), 1) << AllLines();
        EXPECT_EQ(said("Errors have Occurred") > 0, row.loss) << AllLines();
        if (!row.loss) EXPECT_EQ(said(more) + said(unread) + said("Holds Something Other"), 0) << AllLines();
        EXPECT_EQ(Count(DBT_ELEMENT), row.elements) << AllLines();
        if (row.node2 > 0) EXPECT_EQ(Element(1).node[1], row.node2) << AllLines();
        if (row.density >= 0.0) {
            std::vector<int32_t> ids;
            for (int32_t id : Db_Ids(DBT_MATERIAL)) ids.push_back(id);
            ASSERT_EQ(ids.size(), 1u) << AllLines();
            EXPECT_DOUBLE_EQ(Rec<MaterialRecord>(DBT_MATERIAL, ids[0]).value[49], row.density) << AllLines();
        }
        EXPECT_DOUBLE_EQ(Node(2).x, 1.0);
        EXPECT_EQ(Count(DBT_NODE), row.deck.find("\n5\n*ELEMENT") == std::string::npos ? 4 : 5) << AllLines();
    }
}

// A read that breaks off at its first data line, where no undo step takes it back (a read outside
// a command, as with journalling off): nothing was stored, so nothing is completed from the names
// the deck gave: no property for its element set, no empty material for its section.
TEST_F(AbqReadTest, AReadBrokenOffBeforeAnythingWasStoredMakesNothing)
{
    const int32_t from = Msg_LineCount();
    ReadDeck("*NODE\n0, 5., 5., 5.\n*NODE\n1, 0., 0., 0.\n*ELEMENT, TYPE=S4, ELSET=PL\n1, 1, 1, 1, 1\n"
             "*SHELL SECTION, ELSET=PL, MATERIAL=STEEL2\n3.,\n*MATERIAL, NAME=STEEL2\n*ELASTIC\n200000., 0.29\n",
             "first.inp");
    std::string said;
    for (int32_t i = from + 1; i <= Msg_LineCount(); ++i) said += Line(i) + "\n";
    EXPECT_NE(said.find("*NODE Line with a Node ID outside 1 to 99999999"), std::string::npos) << said;
    EXPECT_EQ(said.find("An Empty Material is Made"), std::string::npos) << said;
    EXPECT_EQ(Count(DBT_MATERIAL), 0) << said;
    EXPECT_EQ(Count(DBT_PROPERTY), 0) << said;
    EXPECT_EQ(Count(DBT_NODE), 0) << said;
}
