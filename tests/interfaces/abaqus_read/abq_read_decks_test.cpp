// Hand decks: includes, fixed-format lines, sets and sets of sets, transforms, the section keywords
// with their property values, beam shapes, orientations of shells.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "core/lists/id_list.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "interfaces/deck/deck_loads.h"
#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

namespace {

std::vector<int32_t> GroupMembers(int32_t groupId, int32_t category)
{
    std::vector<int32_t> ids;
    GroupRecord g;
    if (!ScratchModelTest::Get(DBT_GROUP, SET_MAIN, groupId, &g) || g.listSet[category] <= 0) return ids;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], -1); !Id_IsNone(id);
         id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], id))
        ids.push_back(id);
    return ids;
}

}  // namespace

TEST_F(AbqReadTest, IncludesTwoLevelsDeepResumeAfterTheirKeyword)
{
    Write("level1.inp", "*NODE\n1, 1, 0, 0\n*Include, Input=sub/level2.inp\n3, 3, 0, 0\n");
    ::mkdir(File("sub").c_str(), 0755);
    Write("sub/level2.inp", "*NODE\n2, 2, 0, 0\n");
    ReadDeck("*HEADING\n*INCLUDE, INPUT=level1.inp\n*NODE\n4, 4, 0, 0\n");
    // the included lines stand in place of their keyword: node 3 continues the included *NODE
    EXPECT_EQ(Count(DBT_NODE), 4) << AllLines();
    ExpectAt(1, 1, 0, 0);
    ExpectAt(2, 2, 0, 0);
    ExpectAt(3, 3, 0, 0);
    ExpectAt(4, 4, 0, 0);
    EXPECT_FALSE(Printed("Errors have Occurred")) << AllLines();
}

TEST_F(AbqReadTest, MissingLoopingAndEscapingIncludesAreRefused)
{
    const struct {
        const char* deck;
        const char* message;
    } cases[] = {
        {"*INCLUDE, INPUT=missing.inp\n", "Unable to Include File missing.inp"},
        {"*INCLUDE, INPUT=deck.inp\n", "Unable to Include File deck.inp"},
        {"*INCLUDE, INPUT=../outside.inp\n", "Unable to Include File ../outside.inp"},
        {"*INCLUDE, INPUT=/etc/hostname\n", "Unable to Include File /etc/hostname"},
    };
    for (const auto& c : cases) {
        Msg_SetErrorOccurred(false);
        const int32_t before = CountPrinted(c.message), errors = CountPrinted("Errors have Occurred");
        ReadDeck(std::string("*NODE\n1, 1, 2, 3\n") + c.deck);
        EXPECT_EQ(CountPrinted(c.message), before + 1) << c.deck << AllLines();
        EXPECT_EQ(CountPrinted("Errors have Occurred"), errors + 1) << c.deck;
        ExpectAt(1, 1, 2, 3);
    }
}

TEST_F(AbqReadTest, FiveLevelsOfIncludesAreTooDeep)
{
    for (int32_t k = 1; k <= 5; ++k)
        Write("i" + std::to_string(k) + ".inp",
              k < 5 ? "*INCLUDE, INPUT=i" + std::to_string(k + 1) + ".inp\n" : std::string("*NODE\n9, 0, 0, 0\n"));
    ReadDeck("*INCLUDE, INPUT=i1.inp\n");
    EXPECT_TRUE(Printed("Include Files Too Deeply Nested. Reorganize Scripts.")) << AllLines();
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 9));
}

TEST_F(AbqReadTest, FixedFormatNodesElementsAndSets)
{
    //        id  |   x      |   y      |   z
    ReadDeck("*node\n"
             "    1       0.0       0.0       0.0\n"
             "    2       1.0       0.0       0.0\n"
             "    3       1.0       1.0       0.0\n"
             "   12       1.0       2.0\n"
             "*element, type = s4r, elset = skin\n"
             "    7    1    2    3   12\n"
             "*nset, nset = b, generate\n    1    9    2\n"
             "*nset, nset = a\n    1    2    3   12\n"
             "*shell section, elset = skin\n       2.5\n");
    ExpectAt(2, 1, 0, 0);
    ExpectAt(12, 1, 2, 0);
    const ElementRecord e = Element(7);
    EXPECT_EQ(e.node[3], 12);
    EXPECT_EQ(Property(e.property).value[0], 2.5);
    EXPECT_EQ(GroupMembers(GroupTitled("B NSET"), 7), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(GroupMembers(GroupTitled("A NSET"), 7), (std::vector<int32_t>{1, 2, 3, 12}));
}

TEST_F(AbqReadTest, SetsOfSetsAndSetsNamedTwice)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*ELEMENT, TYPE=C3D4, ELSET=T\n1, 1, 2, 3, 5\n2, 2, 3, 4, 8\n3, 5, 6, 7, 8\n"
                                           "*ELSET, ELSET=E\n1, 2\n*ELSET, ELSET=F\n3,\n*ELSET, ELSET=E\n3\n"
                                           "*NSET, NSET=C, ELSET=F\n"
                                           "*NSET, NSET=G, GENERATE\n4, 1, 1\n"
                                           "*NSET, NSET=Z, GENERATE\n1, 8, 0\n");
    EXPECT_EQ(GroupMembers(GroupTitled("E ELSET"), 8), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(GroupMembers(GroupTitled("F ELSET"), 8), (std::vector<int32_t>{3}));
    EXPECT_EQ(GroupMembers(GroupTitled("C NSET"), 7), (std::vector<int32_t>{5, 6, 7, 8})) << AllLines();
    // from > to and step 0 generate nothing and no member 0
    EXPECT_TRUE(GroupMembers(GroupTitled("G NSET"), 7).empty());
    EXPECT_EQ(GroupMembers(GroupTitled("Z NSET"), 7).size(), 8u);
}

TEST_F(AbqReadTest, TransformsGiveTheOutputSystemsOfTheirNodes)
{
    ReadDeck("*TRANSFORM, NSET=CYL, TYPE=C\n0, 0, 0, 0, 0, 1\n"
             "*TRANSFORM, NSET=RECT, TYPE=R\n0, 1, 0, -1, 0, 0\n"
             "*NODE, NSET=CYL\n1, 1, 0, 0\n*NODE, NSET=RECT\n2, 0, 1, 0\n*NODE, NSET=OTHER\n3, 0, 0, 0\n"
             "*NODE, SYSTEM=C\n7, 2.0, 90.0, 5.0\n"
             "*TRANSFORM, TYPE=R\n1, 0, 0, 0, 1, 0\n");
    const NodeRecord n1 = Node(1), n2 = Node(2), n3 = Node(3);
    ASSERT_GE(n1.outCsys, 3);
    EXPECT_EQ(n2.outCsys, n1.outCsys + 1);
    EXPECT_EQ(n3.outCsys, 0);
    const CsysRecord cyl = Rec<CsysRecord>(DBT_CSYS, n1.outCsys);
    EXPECT_EQ(cyl.kind, CSYS_CYL);
    // by hand: radius 2 at 90 degrees and height 5 about the Z axis through the origin
    double x = 2, y = 90, z = 5;
    Csys_PointToGlobal(n1.outCsys, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
    EXPECT_NEAR(z, 5, 1e-9);
    // rectangular, X along global Y and Y along -X: a turn of 90 degrees about Z
    x = 1, y = 0, z = 0;
    Csys_PointToGlobal(n2.outCsys, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 1, 1e-9);
    EXPECT_NEAR(z, 0, 1e-9);
    ExpectAt(7, 0, 2, 5);
    EXPECT_EQ(Node(7).defCsys, 1);
    EXPECT_EQ(Count(DBT_CSYS), 2);
    EXPECT_TRUE(Printed("2 Coordinate System(s) Translated."));
}

// Sections on sets that *ELSET makes (with GENERATE, and of other sets' names), sets of *NODE,
// NSET= and *ELEMENT, ELSET=, names in set data, and a load on a set of sets.
TEST_F(AbqReadTest, SectionsAndLoadsReachEveryMemberOfTheirSets)
{
    std::string deck = "*NODE, NSET=NALL\n";
    for (int32_t i = 1; i <= 12; ++i) deck += std::to_string(i) + ", " + std::to_string(i) + ", 0, 0\n";
    deck += "*ELEMENT, TYPE=S4, ELSET=EALL\n1, 1, 2, 3, 4\n2, 5, 6, 7, 8\n3, 9, 10, 11, 12\n"
            "*ELEMENT, TYPE=C3D4, ELSET=TETS\n4, 1, 2, 3, 5\n"
            "*ELSET, ELSET=SKIN, GENERATE\n1, 2\n*ELSET, ELSET=REST\nSKIN, 3\n"
            "*NSET, NSET=TIPA\n1, 2, 3, 4, 5, 6, 7\n*NSET, NSET=TIPB\nTIPA, 9, 12\n*NSET, NSET=BAD\nNOSUCH, 10\n"
            "*MATERIAL, NAME=AL\n*ELASTIC\n70000., 0.3\n*MATERIAL, NAME=ST\n*ELASTIC\n210000., 0.3\n"
            "*SHELL SECTION, ELSET=REST, MATERIAL=AL\n2.5\n*SOLID SECTION, ELSET=TETS, MATERIAL=ST\n"
            "*STEP\n*STATIC\n*BOUNDARY\nNALL, 3\n*CLOAD\nTIPB, 1, 10.\nMISSING, 1, 5.\n*END STEP\n";
    ReadDeck(deck);
    for (int32_t e = 1; e <= 3; ++e) {
        const PropertyRecord p = Property(Element(e).property);
        EXPECT_EQ(p.value[0], 2.5) << "element " << e;
        EXPECT_EQ(p.propType, ELEM_PLATE) << "element " << e;
        EXPECT_EQ(Rec<MaterialRecord>(DBT_MATERIAL, p.material).title, std::string("AL")) << "element " << e;
    }
    EXPECT_EQ(Rec<MaterialRecord>(DBT_MATERIAL, Property(Element(4).property).material).title, std::string("ST"));
    EXPECT_EQ(GroupMembers(GroupTitled("NALL NSET"), 7).size(), 12u);
    EXPECT_EQ(GroupMembers(GroupTitled("EALL ELSET"), 8), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(GroupMembers(GroupTitled("REST ELSET"), 8), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(GroupMembers(GroupTitled("TIPB NSET"), 7), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 9, 12}));
    EXPECT_EQ(GroupMembers(GroupTitled("BAD NSET"), 7), (std::vector<int32_t>{10}));
    EXPECT_EQ(Count(DBT_LOAD, 1), 9) << "a force at every node of TIPB\n" << AllLines();
    EXPECT_EQ(Count(DBT_CONSTRAINT, 1), 12) << AllLines();
    EXPECT_TRUE(Printed("No Set NSET NOSUCH for the Name in Set Data. 1 Member Name(s) Skipped.")) << AllLines();
    EXPECT_TRUE(Printed("No ID match for NodeSET MISSING. Skipping Loads on NodeSET MISSING: 1 Line(s)."))
        << AllLines();
}

// GENERATE sets given before the nodes and elements they run over hold them as listed sets given
// there do: the supports, loads and section reach them, and a run past the deck's last node is
// counted once all nodes are read (over nodes given later, not over those before the set).
TEST_F(AbqReadTest, GenerateSetsBeforeTheirNodesAndElementsHoldThem)
{
    ReadDeck("*NSET, NSET=G, GENERATE\n1, 4, 3\n*NSET, NSET=PAST, GENERATE\n3, 8, 1\n"
             "*ELSET, ELSET=E, GENERATE\n1, 2\n"
             "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n5, 2., 0., 0.\n6, 2., 1., 0.\n"
             "*ELEMENT, TYPE=S4\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n"
             "*SHELL SECTION, ELSET=E, MATERIAL=M\n0.1\n*MATERIAL, NAME=M\n*ELASTIC\n1000., 0.3\n"
             "*BOUNDARY\nG, 1, 6\n*STEP\n*STATIC\n*CLOAD\nG, 1, 1.\n*END STEP\n");
    EXPECT_EQ(GroupMembers(GroupTitled("G NSET"), 7), (std::vector<int32_t>{1, 4})) << AllLines();
    EXPECT_EQ(GroupMembers(GroupTitled("E ELSET"), 8), (std::vector<int32_t>{1, 2})) << AllLines();
    EXPECT_EQ(Count(DBT_CONSTRAINT, 1), 2) << AllLines();
    EXPECT_EQ(Count(DBT_LOAD, 1), 2) << AllLines();
    for (int32_t e = 1; e <= 2; ++e) EXPECT_EQ(Property(Element(e).property).value[0], 0.1) << "element " << e;
    EXPECT_TRUE(Printed("2 Set Member(s) Naming a Node or Element the Deck Does Not Give, from NSET PAST")) << AllLines();
    EXPECT_EQ(CountPrinted("Dangling References"), 1) << AllLines();
}

// Comma-less data lines: values that run past their columns are read whole; lines in their columns,
// and values packed column against column, as the columns give them.
TEST_F(AbqReadTest, CommaLessValuesAreReadWhole)
{
    ReadDeck("*NODE\n"
             "    1       0.0       0.0       0.0\n"
             "    21.00000000-2.0000000\n"
             "  1420  3.5  4.25  -1.5\n"
             "*NSET, NSET=A\n  1420\n"
             "*MATERIAL, NAME=EPS\n*ELASTIC\n 0.822000E+04, 0.3\n*DENSITY\n8.8541878176e-12\n"
             "*MATERIAL, NAME=U\n*USER MATERIAL, CONSTANTS=2\n1.4e10, 1.e5\n*DENSITY\n2350.\n"
             "*MATERIAL, NAME=PLAIN\n*DENSITY\n 7.85e-9\n");
    ExpectAt(1, 0, 0, 0);
    ExpectAt(2, 1, -2, 0);
    ExpectAt(1420, 3.5, 4.25, -1.5);
    EXPECT_EQ(GroupMembers(GroupTitled("A NSET"), 7), (std::vector<int32_t>{1420}));
    auto material = [&](const char* title) {
        for (int32_t id : Db_Ids(DBT_MATERIAL)) {
            const MaterialRecord m = Rec<MaterialRecord>(DBT_MATERIAL, id);
            if (std::string(title) == m.title) return m;
        }
        ADD_FAILURE() << "no material " << title;
        return MaterialRecord{};
    };
    EXPECT_DOUBLE_EQ(material("EPS").value[49], 8.8541878176e-12);
    EXPECT_DOUBLE_EQ(material("EPS").value[0], 8220.0);
    EXPECT_DOUBLE_EQ(material("U").value[49], 2350.0);
    EXPECT_DOUBLE_EQ(material("PLAIN").value[49], 7.85e-9);
    EXPECT_TRUE(Printed("3 Data Line(s) without Commas Read by their Blanks")) << AllLines();
    EXPECT_TRUE(Printed("Skipping 1 *USERMATERIAL Keyword(s) met in Material Definitions")) << AllLines();
}

// Material data outside a *MATERIAL, the faces' conditions of fluid elements and pressures given
// otherwise than by a value on a face are named, never read as something else.
TEST_F(AbqReadTest, MaterialDataOutsideAMaterialAndFaceConditionsAreNamed)
{
    ReadDeck(std::string(AbqCubeNodes()) +
             "*ELEMENT, TYPE=C3D8, ELSET=B\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
             "*DENSITY\n7.8e-9\n*STEP\n*STATIC\n*BOUNDARYF\n1, S6, 1, 1, 1.\n"
             "*DLOAD\n1, P2NP, 262\nB, P2NP, 262\n1, HP2, 5.\n1, P3, 5.\n*END STEP\n");
    EXPECT_TRUE(Printed("Skipping 1 *DENSITY Keyword(s) outside a *MATERIAL: their Data Are Not Kept.")) << AllLines();
    EXPECT_TRUE(Printed("Skipping 1 *BOUNDARYF Keyword(s): Not Read by the Translator.")) << AllLines();
    EXPECT_TRUE(Printed("Skipping 2 Element(s) of *DLOAD Lines of the Label P2NP: No Load the Model Holds."))
        << AllLines();
    EXPECT_TRUE(Printed("Skipping 1 Element(s) of *DLOAD Lines of the Label HP2: No Load the Model Holds."))
        << AllLines();
    EXPECT_EQ(Count(DBT_LOAD, 1), 1) << "the pressure on face 3 alone";
    EXPECT_EQ(Count(DBT_CONSTRAINT, 1), 0);
    EXPECT_TRUE(Printed("Errors have Occurred"));
}

// Step procedures the export writes are kept with their steps and not named; those it does not
// write (a dynamic step, a Riks step) are named as a loss, and set names too long for a group's
// title are named; a deck of parts, instances and an assembly is refused before anything is made.
TEST_F(AbqReadTest, ProceduresLongNamesAndAssembliesAreNamed)
{
    ReadDeck(std::string(AbqCubeNodes()) +
             "*NSET, NSET=A_VERY_LONG_NAME_OF_A_NODE_SET\n1, 2\n*NSET, NSET=A_VERY_LONG_NAME_OF_A_NODE_SET_TOO\n3\n"
             "*STEP\n*FREQUENCY\n10\n*END STEP\n*STEP\n*BUCKLE\n5\n*END STEP\n*STEP\n*HEAT TRANSFER, STEADY STATE\n"
             "*END STEP\n*STEP\n*FREQUENCY\n4\n*END STEP\n*STEP\n*STATIC\n*END STEP\n"
             "*STEP\n*DYNAMIC\n0.1, 1.\n*END STEP\n*STEP\n*STATIC, RIKS\n*END STEP\n");
    EXPECT_EQ(CountPrinted("Step Procedures Not Kept (the Export Writes no such Step): 1 *DYNAMIC, 1 *STATIC, RIKS"),
              1)
        << AllLines();
    for (const char* kept : {"*BUCKLE", "*FREQUENCY", "*HEATTRANSFER"}) EXPECT_FALSE(Printed(kept)) << AllLines();
    EXPECT_TRUE(Printed("2 Set Name(s) Too Long for a Group Title of 25 Characters, from A_VERY_LONG_NAME_OF_A_NODE_SET:"))
        << AllLines();
    // the two sets stay two groups
    EXPECT_EQ(Count(DBT_GROUP), 2);
    EXPECT_TRUE(Printed("Errors have Occurred"));

    const int32_t nodes = Count(DBT_NODE), groups = Count(DBT_GROUP);
    ReadDeck("*HEADING\n*NODE\n100, 5, 5, 5\n*PART, NAME=PLATE\n*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n*END PART\n"
             "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=LEFT, PART=PLATE\n*END INSTANCE\n*END ASSEMBLY\n",
             "assembly.inp");
    EXPECT_TRUE(Printed("Parts, Instances and Assemblies Are Not Read: the Deck Is Refused at *PART,NAME=PLATE. "
                        "Nothing Translated."))
        << AllLines();
    EXPECT_TRUE(Printed("Errors have Occurred"));
    EXPECT_EQ(Count(DBT_NODE), nodes);
    EXPECT_EQ(Count(DBT_GROUP), groups);
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 100));

    // A step begun before the last one ended, or a second *END STEP: which loads belong to which step
    // is not known, and the deck is refused.
    const std::string step = "*STEP\n*STATIC\n*CLOAD\n100, 3, -1.\n";
    const std::vector<std::pair<std::string, std::string>> broken = {
        {step + step + "*END STEP\n", "*STEP Begins a Step before the Last One's *END STEP after 0 Step(s) Ended."},
        {step + "*END STEP\n*END STEP\n" + step + "*END STEP\n", "Ends no Step after 1 Step(s) Ended."},
    };
    for (const auto& [steps, line] : broken) {
        ReadDeck("*HEADING\n*NODE\n100, 5, 5, 5\n" + steps, "steps.inp");
        EXPECT_TRUE(Printed("Steps Out of Order: ")) << AllLines();
        EXPECT_TRUE(Printed(line)) << AllLines();
        EXPECT_TRUE(Printed("The Deck Is Refused. Nothing Translated.")) << AllLines();
        EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 100));
    }
}

// Every keyword the model cannot carry is named once with its count (model data and steps alike),
// and the read ends with an error; output requests and headings are no loss and are not named. A
// *BOUNDARY, FIXED is named as read held at zero, a step's OP=NEW as removing nothing, a second body
// load of a kind in a step as merged.
TEST_F(AbqReadTest, KeywordsNotCarriedAreNamedWithTheirCounts)
{
    ReadDeck(std::string("*HEADING\nkeywords\n") + AbqCubeNodes() +
             "*ELEMENT, TYPE=C3D8, ELSET=B\n1, 1, 2, 3, 4, 5, 6, 7, 8\n*NSET, NSET=TOP\n5, 6, 7, 8\n"
             "*NSET, NSET=BOT\n1, 2, 3, 4\n*MATERIAL, NAME=S\n*ELASTIC\n210000., 0.3\n*PLASTIC\n200., 0.\n"
             "*CYCLIC HARDENING\n200., 0.\n*SOLID SECTION, ELSET=B, MATERIAL=S\n"
             "*SURFACE, NAME=ST, TYPE=NODE\nTOP\n*SURFACE, NAME=SB\nB, S1\n*TIE, NAME=T1\nST, SB\n"
             "*CYCLIC SYMMETRY MODEL, N=12, NGRAPH=2, TIE=T1\nST, SB\n"
             "*INITIAL CONDITIONS, TYPE=STRESS\nB, 1., 0., 0., 0., 0., 0.\n"
             "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n1, 20.\n"
             "*BOUNDARY\nBOT, 1, 3\n*AMPLITUDE, NAME=A1, TIME=TOTAL TIME\n0., 0., 2., 1.\n"
             "*STEP, NLGEOM\n*STATIC\n*BOUNDARY\n5, 3, 3, 0.1\n*CLOAD, TIME DELAY=1.\n6, 2, 1.\n"
             "*DLOAD\nB, CENTRIF, 1.E6, 0., 0., 0., 1., 0., 0.\nB, CENTRIF, 2.E6, 0., 0., 0., 1., 0., 0.\n"
             "*NODE PRINT\nU\n*EL PRINT\nS\n*END STEP\n"
             "*STEP\n*DYNAMIC\n0.1, 1.\n*MODEL CHANGE, REMOVE\nB\n*BOUNDARY, FIXED\n5, 3\n*BOUNDARY, OP=NEW\n1, 1, 3\n"
             "*END STEP\n"
             "*STEP\n*DYNAMIC\n0.1, 1.\n*SELECT CYCLIC SYMMETRY MODES, NMIN=0, NMAX=2\n*END STEP\n"
             "*STEP\n*VISCO, CETOL=1.E-4\n0.1, 1.\n*END STEP\n");
    for (const char* line : {"Skipping 1 *CYCLICHARDENING Keyword(s) met in Material Definitions",
                             "Skipping 2 *SURFACE Keyword(s): Not Read by the Translator.",
                             "Skipping 1 *TIE Keyword(s): Not Read by the Translator.",
                             "Skipping 1 *CYCLICSYMMETRYMODEL Keyword(s): Not Read by the Translator.",
                             "Skipping 1 *SELECTCYCLICSYMMETRYMODES Keyword(s): Not Read by the Translator.",
                             "Skipping 1 *INITIALCONDITIONS, TYPE=STRESS Keyword(s): Not Read by the Translator.",
                             "Skipping 1 *MODELCHANGE Keyword(s): Not Read by the Translator.",
                             "1 *BOUNDARY, FIXED Keyword(s) Read as Held at Zero",
                             "1 *BOUNDARY, OP=NEW Keyword(s) in Steps: the Constraints of the Model and of Earlier",
                             "Skipping 1 *CLOAD, TIME DELAY Keyword(s): Not Read by the Translator.",
                             "Skipping 1 *AMPLITUDE, TIME=TOTAL TIME Keyword(s): Not Read by the Translator.",
                             "Skipping 1 *VISCO, CETOL Keyword(s): Not Read by the Translator.",
                             "1 *DLOAD CENTRIF Line(s) Not Kept as Given",
                             "Step Procedures Not Kept (the Export Writes no such Step): 2 *DYNAMIC"})
        EXPECT_EQ(CountPrinted(line), 1) << line << "\n" << AllLines();
    for (const char* quiet : {"*HEADING", "*STATIC", "*ELASTIC", "*PLASTIC ", "*ENDSTEP", "NLGEOM"})
        EXPECT_FALSE(Printed(quiet)) << quiet << "\n" << AllLines();
    // The output requests carry nothing of the model: named once together, as a note.
    EXPECT_EQ(CountPrinted("Output Request Keyword(s) passed over ("), 1) << AllLines();
    for (const char* request : {"*NODEPRINT", "*ELPRINT"})
        EXPECT_EQ(CountPrinted(request), 1) << request << "\n" << AllLines();
    EXPECT_EQ(Count(DBT_NODAL_TEMP, 1), 1) << "the temperatures are read";
    EXPECT_TRUE(Printed("Errors have Occurred"));
}

// A *TRANSFORM on a set made by *NSET gives its nodes the system their freedoms follow, and loads
// on them are read in it.
TEST_F(AbqReadTest, TransformOnANsetSetGivesItsNodesTheirSystem)
{
    ReadDeck(std::string(AbqCubeNodes()) +
             "*ELEMENT, TYPE=C3D8, ELSET=B\n1, 1, 2, 3, 4, 5, 6, 7, 8\n*NSET, NSET=TURNED\n2, 3\n"
             "*TRANSFORM, NSET=TURNED\n0., 1., 0., -1., 0., 0.\n*STEP\n*STATIC\n*CLOAD\nTURNED, 1, 10.\n*END STEP\n");
    for (int32_t id = 1; id <= 8; ++id) {
        NodeRecord n;
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &n));
        if (id == 2 || id == 3) EXPECT_GE(n.outCsys, CSYS_FIRST_USER) << "node " << id;
        else EXPECT_EQ(n.outCsys, 0) << "node " << id;
    }
    // The force along the system's x is global y.
    int32_t loads = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l;
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &l, 1));
        double v[3];
        Deck_LoadVectorInSystem(l, 0, v);
        EXPECT_NEAR(v[0], 0.0, 1e-9);
        EXPECT_NEAR(v[1], 10.0, 1e-9);
        ++loads;
    }
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(Printed("Errors have Occurred")) << AllLines();
}
