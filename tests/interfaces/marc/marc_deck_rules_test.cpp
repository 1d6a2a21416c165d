// The MARC writer's rules one at a time: the element numbers by type, topology and formulation,
// the header and parameter cards, the set cards, the ends of the load history, and the loads the
// deck must report and leave out rather than write wrongly.
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/group_codes.h"
#include "core/lists/id_list_records.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/deck_output.h"
#include "tests/interfaces/marc/marc_deck_fixture.h"

namespace {

// Checks the MARC writer's rules singly on very small models, looking for pieces of the deck and
// of the messages instead of comparing whole goldens. Tests go one of two ways: Block runs a
// single block writer with the active options set by hand, and Deck writes a whole deck through
// the entry point. Records are added to the open model before either call, and messages are read
// after it. Fixtures derived from MarcRules put another model in place and keep the helpers. The
// text here has one brick, and leaves property 2, a plate, without an element until a test adds
// one.
const char* const MARC_BLOCKS =
    "material 1 E=210000 nu=0.3 title=\"Steel\"\n"
    "property 1 SOLID 1\nproperty 2 PLATE 1 1.5\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
    "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
    "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
    "constraintset 1\nconstraint 1 1 111000\n"
    "loadset 1 title=\"First\"\nload 1 displacement 7 0.5 - -\n"
    "loadset 2 title=\"Second\"\nload 2 force 6 - 20 -\n";

class MarcRules : public MarcDeckTest {
protected:
    std::string ModelText() override { return MARC_BLOCKS; }
    // Stores one load with a single component. The dof counts from 0 and fills two slots, the mark
    // that the component is given and its value; the other components stay unmarked. The id must
    // be free within the set, and callers start at 5, clear of the loads in the text.
    static void AddLoad(int32_t set, int32_t id, int32_t node, int32_t kind, int32_t dof, double value)
    {
        LoadRecord l{};
        l.entity = node;
        l.kind = kind;
        l.dir[dof] = 1;
        l.value[dof] = value;
        ASSERT_TRUE(Db_Write(id, &l, set));
    }
    // One block writer run into a file of its own with the options given.
    std::string Block(MarcWriteOptions* o, void (*block)())
    {
        const std::string path = Path("block.dat");
        EXPECT_TRUE(OutFile_Open(path.c_str(), false));
        MarcActiveOptions = o;
        block();
        MarcActiveOptions = nullptr;
        // Closed before reading, so that the text still held back by the output file is in it.
        OutFile_Close();
        return Read(path);
    }
    static size_t Count(const std::string& text, const std::string& word)
    {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    }
};

TEST_F(MarcRules, ElementNumbersByTypeTopologyAndFormulation)
{
    // Formulation bits that rows combine with a bitwise or: T | R, for example, is 0x420000.
    constexpr int32_t R = 0x20000, I = 0x40000, H = 0x100000, T = 0x400000;
    // One row is one input with its expected answer. A number above 0 is a MARC element type, -1
    // means the element is accepted but has no type number, and 0 means it is refused. The
    // collapsed mark is 1 where a shape is written as an element with more nodes, some of them
    // repeated.
    struct Row {
        int32_t type, topology, formulation, number, collapsed;
    };
    const Row rows[] = {
        {ELEM_ROD, TOPO_LINE2, 0, 9, 0},
        {ELEM_TUBE, TOPO_LINE2, H, 14, 0},
        {ELEM_SHEAR, TOPO_TRIA3, 0, 68, 1},
        {ELEM_MEMBRANE, TOPO_QUAD4, 0, 18, 0},
        {ELEM_PLATE, TOPO_TRIA3, 0, 75, 1},  // the third node repeated
        {ELEM_PLATE, TOPO_TRIA3, I, 138, 0},  // written with three nodes
        {ELEM_PLATE, TOPO_QUAD4, I, 139, 0},
        {ELEM_LAMINATE, TOPO_QUAD4, R, 140, 0},
        {ELEM_PLATE_PARABOLIC, TOPO_TRIA6, 0, 22, 1},
        {ELEM_PLANE_STRAIN, TOPO_TRIA3, T, 3, 1},
        {ELEM_PLANE_STRAIN, TOPO_QUAD4, T | R, 114, 0},
        {ELEM_PLANE_STRAIN, TOPO_QUAD4, 0, 11, 0},
        {ELEM_PLANE_STRAIN_PARABOLIC, TOPO_QUAD8, H | R, 58, 0},
        {ELEM_AXISYMMETRIC, TOPO_TRIA3, 0, 2, 0},
        {ELEM_AXISYMMETRIC, TOPO_TRIA3, T, 20, 1},
        {ELEM_AXISYMMETRIC_PARABOLIC, TOPO_QUAD8, R | H, 59, 0},
        {ELEM_SOLID, TOPO_TETRA4, 0, 134, 0},
        {ELEM_SOLID, TOPO_WEDGE6, 0, 7, 1},
        {ELEM_SOLID, TOPO_BRICK8, R, 117, 0},
        {ELEM_SOLID_PARABOLIC, TOPO_TETRA10, H, 130, 0},
        {ELEM_SOLID_PARABOLIC, TOPO_WEDGE15, 0, 21, 1},
        {ELEM_SOLID_PARABOLIC, TOPO_BRICK20, H | R, 61, 0},
        {ELEM_PLOT_ONLY, TOPO_TRIA3, 0, -1, 0},
        {ELEM_MASS, TOPO_POINT1, 0, -1, 0},
        {ELEM_GAP, TOPO_LINE2, 0, 0, 0},    // no deck element: left out
        {ELEM_DOF_SPRING, TOPO_LINE2, 0, 0, 0},  // written as SPRINGS instead
    };
    for (const Row& r : rows) {
        // The options are made anew for each row, because the end of the loop body changes the
        // analysis type.
        MarcWriteOptions o = Options(ATYPE_STATIC);
        MarcActiveOptions = &o;
        ElementRecord e{};
        e.elemType = r.type;
        e.topology = r.topology;
        e.formulation = r.formulation;
        e.property = 1;
        // Cleared before each call, so a number left by the row before cannot pass for this row's
        // answer.
        int32_t number = 0, collapsed = 0;
        const bool handled = Marc_ElementType(e, &number, &collapsed, 1);
        // PLOT_ONLY and MASS give -1 and still count as handled; only the rows with 0, the gap and
        // the DOF spring, must return false.
        EXPECT_EQ(handled, r.number != 0) << r.type << "/" << r.topology;
        EXPECT_EQ(number, r.number) << r.type << "/" << r.topology;
        EXPECT_EQ(collapsed, r.collapsed) << r.type << "/" << r.topology;
        // Other analysis types take no elements at all.
        o.analysisType = ATYPE_EXPLICIT;
        // Only the return value is checked here, so the test says nothing on what number and
        // collapsed hold after a refusal.
        EXPECT_FALSE(Marc_ElementType(e, &number, &collapsed, 1));
        MarcActiveOptions = nullptr;
    }
}

TEST_F(MarcRules, HeaderAndParameterCards)
{
    MarcWriteOptions o = Options(ATYPE_STATIC);
    // Fifteen even numbers, 2 to 30. One ELEMENTS card takes fourteen of them, so 30 must open a
    // second card.
    for (int32_t n = 1; n <= 15; ++n) o.scratch.elementNumbers.insert(n * 2);
    o.followerForce = 1;
    o.followerOption = 4;
    std::string header = Block(&o, Marc_WriteHeader);
    // A backward search that starts at position 0 can match only there, so this asks whether the
    // header begins with these two cards.
    EXPECT_EQ(header.rfind("TITLE, MODEL GENERATED BY TARKO\nCOMMENT,\n", 0), 0u) << header;
    EXPECT_NE(header.find("\nELEMENTS, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28\nELEMENTS, 30\n"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("FOLLOW FOR, -1\n"), std::string::npos);
    MarcWriterHooks hooks{};
    hooks.skipComments = [] { return true; };
    // Installed only after the first header is written. The second run uses the same options, so
    // the hook alone accounts for the missing COMMENT card.
    Marc_InstallHooks(hooks);
    header = Block(&o, Marc_WriteHeader);
    EXPECT_EQ(header.find("COMMENT"), std::string::npos) << header;
}

TEST_F(MarcRules, SetCardsAsRangesOrLists)
{
    MarcWriteOptions o = Options(ATYPE_STATIC);
    MarcActiveOptions = &o;
    std::vector<int32_t> all;
    for (int32_t i = 1; i <= 100; ++i) all.push_back(i);
    std::vector<int32_t> scattered;
    // The multiples of 3 up to 75 are evenly spaced, yet they are expected as a list: only the
    // unbroken run 1 to 100 becomes a range in this test.
    for (int32_t i = 1; i <= 25; ++i) scattered.push_back(i * 3);
    // IDs are written in base 36, so 10 is the digit a and 36 is 10. An ID of -1 stands for the
    // set of everything and gives ALL.
    EXPECT_STREQ(Marc_WriteSetName("GRE", 10), "GREa");
    EXPECT_STREQ(Marc_WriteSetName("PR", 36), "PR10");
    EXPECT_STREQ(Marc_WriteSetName("GRN", -1), "GRNALL");
    MarcActiveOptions = nullptr;
    // Static, because the lambda passed to Block cannot capture locals. They are filled by
    // assignment below, so running the test again in one process starts from the right lists.
    static std::vector<int32_t> s_all, s_scattered;
    s_all = all;
    s_scattered = scattered;
    // Three sets go into one file, and the whole text is compared. That also proves that the empty
    // third set leaves nothing behind, not even its DEFINE card.
    const std::string text = Block(&o, [] {
        Marc_WriteSet(0, nullptr, 1, "GRE", "ELEMENT", s_all);
        Marc_WriteSet(0, nullptr, 2, "GRE", "ELEMENT", s_scattered);
        Marc_WriteSet(0, nullptr, 3, "GRE", "ELEMENT", {});
    });
    // A list has ten numbers to a line, and C at the end says that more follow. The 25 numbers
    // fill two such lines, and the last five stand without it.
    EXPECT_EQ(text,
              "DEFINE, ELEMENT, SET, GRE1\n1 TO 100 BY 1\n"
              "DEFINE, ELEMENT, SET, GRE2\n3,6,9,12,15,18,21,24,27,30 C\n33,36,39,42,45,48,51,54,57,60 C\n"
              "63,66,69,72,75\n");
}

TEST_F(MarcRules, EndsOfTheLoadHistory)
{
    // Expected CONTINUE cards for each way the history can end. The model has two load sets, so
    // running every set gives 2, whether it is asked for beforehand or from within the first step;
    // no second answer is queued for the latter.
    struct Case {
        const char* name;
        std::vector<MarcStep> steps;
        bool allSets;
        size_t continues;
    };
    const Case cases[] = {
        {"cancel at once", {}, false, 0},
        {"one step", {[](MarcWriteOptions*) {}}, false, 1},
        {"every load set", {}, true, 2},
        {"every load set from a step", {[](MarcWriteOptions* s) { s->allLoadSets = 1; }}, false, 2},
    };
    for (const Case& c : cases) {
        MarcWriteOptions o = Options(ATYPE_STATIC);
        o.allLoadSets = c.allSets ? 1 : 0;
        // Deck refills the queue and removes the old file, so a step or text from one case cannot
        // reach the next.
        const std::string deck = Deck(&o, c.steps);
        EXPECT_EQ(Count(deck, "CONTINUE"), c.continues) << c.name << "\n" << deck;
        EXPECT_EQ(Lint(deck), "") << c.name;
    }
}

TEST_F(MarcRules, ReportedLoadsAreLeftOut)
{
    // A rotation on a model of solids only (three DOFs per node); a second displacement of another
    // value on one DOF; an acceleration in a static deck.
    AddLoad(1, 5, 3, LOAD_ROTATION, 0, 0.01);
    // Load 1 of the text already moves node 7 by 0.5 in this DOF. The new 0.75 contradicts it, and
    // the deck must keep 0.5.
    AddLoad(1, 6, 7, LOAD_DISPLACEMENT, 0, 0.75);
    AddLoad(1, 7, 8, LOAD_ACCELERATION, 2, 9.8);
    MarcWriteOptions o = Options(ATYPE_STATIC);
    o.modelLoads = 1;
    o.modelLoadSet = 1;
    const std::string deck = Deck(&o);
    const std::string messages = Messages();
    EXPECT_NE(messages.find("Node 3 has no DOF within the 3 DOFs per node of the deck. Node left out of FIXED DISP."),
              std::string::npos)
        << messages;
    // The message counts DOFs from 0 and the deck from 1: DOF 0 here is the DOF 1 that stands
    // after 0.5 on the FIXED DISP card.
    EXPECT_NE(messages.find("Node 7, DOF 0. The first value is kept."), std::string::npos) << messages;
    EXPECT_NE(messages.find("Nodal Acceleration Loads cannot be used in STATIC Analysis."), std::string::npos);
    // Node 1 (fixed) and node 7 (its first value): two nodes, node 3 not among them.
    EXPECT_NE(deck.find("FIXED DISP\n 2,\n0.,0.,0.\n 1, 2, 3\n 1,\n0.5,\n 1,\n 7,\n"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("FIXED ACCE"), std::string::npos);
    EXPECT_EQ(Lint(deck), "");
}

// The same rules fixture with two mass elements that share one property, so a message given per
// element would appear twice.
class MarcMassRules : public MarcRules {
protected:
    std::string ModelText() override
    {
        // A mass of 2 with rotary inertias 2.5e-3, 3.5e-3 and 4.5e-3 on two nodes.
        return std::string(MARC_BLOCKS) + "property 3 MASS 0 0 2.5e-3 0 3.5e-3 0 0 4.5e-3 2.0\n" +
               "element 2 MASS Point1 3 1\nelement 3 MASS Point1 3 2\n";
    }
};

// The MASSES block carries translations only: a mass's inertias are named, never dropped unsaid.
TEST_F(MarcMassRules, RotaryInertiasAreNamedOnceAProperty)
{
    MarcWriteOptions o = Options(ATYPE_STATIC);
    const std::string deck = Deck(&o);
    const std::string messages = Messages();
    EXPECT_NE(deck.find("MASSES"), std::string::npos) << deck;
    // The 2 counts mass elements 2 and 3, both named in a single message for their property.
    const std::string said = "Rotary inertias of Property 3 not written: 2 Mass Element(s) keep only their masses.";
    EXPECT_NE(messages.find(said), std::string::npos) << messages;
    // First and last place being equal means the message occurs once. Two failed searches would be
    // equal too, so the check above that it occurs at all is needed.
    EXPECT_EQ(messages.find(said), messages.rfind(said)) << messages;
}

// Set 2 serves as the initial conditions and set 1 as the loads. The acceleration of set 2 must be
// reported and must not turn up among the loads as FIXED ACCE.
TEST_F(MarcRules, InitialAccelerationsStayInTheirSet)
{
    AddLoad(2, 5, 8, LOAD_ACCELERATION, 2, 9.8);
    AddLoad(2, 6, 8, LOAD_VELOCITY, 0, 3.0);
    MarcWriteOptions o = Options(ATYPE_MODES);
    o.modelInitial = 1;
    o.initialSet = 2;
    o.modelLoads = 1;
    o.modelLoadSet = 1;
    const std::string deck = Deck(&o);
    EXPECT_NE(Messages().find("Nodal Accelerations in Initial Conditions Set 2 are not written."), std::string::npos);
    // The velocity was given for the first DOF only; the card still lists six values, the other
    // five as zero.
    EXPECT_NE(deck.find("INITIAL VELO\n 1,\n 3., 0., 0., 0., 0., 0.\n 8,\n"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("FIXED ACCE"), std::string::npos) << deck;
    EXPECT_NE(deck.find("DYNAMIC, 1, , 1, 1\n"), std::string::npos);
}

TEST_F(MarcRules, DanglingReferencesAndPressures)
{
    // An element naming a node that is gone, a plate naming no property, and pressures on a
    // plate's face 1 and on an edge it takes none on.
    ElementRecord e{};
    // A copy of the good brick with its last corner changed to node 99 is stored as element 2;
    // element 1 itself stays as it was and is written.
    ASSERT_TRUE(Db_Read(1, &e));
    e.node[7] = 99;
    ASSERT_TRUE(Db_Write(2, &e));
    ElementRecord plate{};
    plate.elemType = ELEM_PLATE;
    plate.topology = TOPO_QUAD4;
    plate.property = 7;
    plate.node[0] = 1;
    plate.node[1] = 2;
    plate.node[2] = 3;
    plate.node[3] = 4;
    ASSERT_TRUE(Db_Write(3, &plate));
    // The same plate again with property 2, which exists. Element 4 is thus a valid plate to carry
    // the pressure, while element 3 stays the one with no property.
    plate.property = 2;
    ASSERT_TRUE(Db_Write(4, &plate));
    // Load 5 presses on face 1 of plate 4. Load 6 goes to element 1, the brick, and its 3 is
    // turned into 7 below, which a brick with six faces does not have.
    for (auto [id, face] : {std::pair{5, 1}, std::pair{6, 3}}) {
        LoadRecord p{};
        p.entity = id == 5 ? 4 : 1;
        p.kind = LOAD_PRESSURE;
        p.dir[0] = static_cast<uint8_t>(face == 3 ? 7 : face);
        p.value[0] = 2.5;
        ASSERT_TRUE(Db_Write(id, &p, 2));
    }
    MarcWriteOptions o = Options(ATYPE_STATIC);
    o.modelLoads = 1;
    o.modelLoadSet = 2;
    const std::string deck = Deck(&o);
    const std::string messages = Messages();
    EXPECT_NE(messages.find("Element 2 names Node 99, which does not exist. Element not written."), std::string::npos)
        << messages;
    EXPECT_NE(messages.find("Element 3 names Property 7, which does not exist."), std::string::npos);
    EXPECT_NE(messages.find("Pressure not supported on Face 7 of"), std::string::npos);
    // Looks for a connectivity line that would begin with element 2 and type 7; the element with
    // the missing node must not have one.
    EXPECT_EQ(deck.find("\n 2, 7,"), std::string::npos);
    // The pressure of 2.5 on the plate's face 1 appears with its sign turned round, and only
    // element 4 is listed under it.
    EXPECT_NE(deck.find("DIST LOADS\n 1, \n2, -2.5\n 4,\n"), std::string::npos) << deck;
    EXPECT_EQ(Lint(deck), "");
}

TEST_F(MarcRules, OutputSystemsOfNodes)
{
    // Node 2 answers in a cylindrical system, node 3 in a spherical one, node 4 in a turned
    // rectangular one.
    CsysRecord cyl{};
    cyl.kind = CSYS_CYL;
    ASSERT_TRUE(Db_Write(5, &cyl));
    CsysRecord rect{};
    rect.kind = CSYS_RECT;
    rect.angles[2] = 90;
    ASSERT_TRUE(Db_Write(6, &rect));
    // Pairs of node and output system. Systems 5 and 6 are written above; 2 is not, being the
    // spherical system the model has from the start.
    for (auto [node, csys] : {std::pair{2, 5}, std::pair{3, 2}, std::pair{4, 6}}) {
        NodeRecord n{};
        ASSERT_TRUE(Db_Read(node, &n));
        n.outCsys = csys;
        ASSERT_TRUE(Db_Write(node, &n));
    }
    MarcWriteOptions o = Options(ATYPE_STATIC);
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("DEFINE, NODE, SET, CYL5\n2,\nCYLINDRICAL\n 1,\n 0., 0., 0.\n"), std::string::npos) << deck;
    // Between two line ends the name stands alone, which is a use of the set. The DEFINE card has
    // text before the name, so it cannot satisfy this check.
    EXPECT_NE(deck.find("\nCYL5\n"), std::string::npos);
    // The spherical node keeps its global coordinates and is in no CYLINDRICAL set.
    EXPECT_NE(deck.find("       3,         1.,         1.,         0.\n"), std::string::npos);
    // The 1 is the count: only node 4 needs a transformation, since the cylindrical and the
    // spherical node are dealt with apart from it.
    EXPECT_NE(deck.find("TRANSFORMATION\n 1\n 4, "), std::string::npos) << deck;
    const std::string messages = Messages();
    EXPECT_NE(messages.find("Spherical Output Coordinate System for Node 3 not Supported by Translator."),
              std::string::npos)
        << messages;
    EXPECT_EQ(Lint(deck), "");
}

TEST_F(MarcRules, GroupsAsSetsByTheirOwnIds)
{
    // Group 10 holds nodes 1 to 4 and element 1 by ID rules; it is named by its ID in base 36.
    GroupRecord g{};
    std::snprintf(g.title, sizeof g.title, "%s", "Base");
    // The group stores no members, only the IDs of two rule lists; the range records written under
    // parents 501 and 502 are those lists.
    g.ruleSet[GRULE_NODE_ID] = 501;
    g.ruleSet[GRULE_ELEM_ID] = 502;
    // Marks the rules as still to be evaluated. The test never evaluates them itself, so the
    // members found in the deck were worked out while it was written.
    g.evalFlags = GRP_EVAL_PENDING;
    ASSERT_TRUE(Db_Write(10, &g));
    // First, last and step of a range. The first record yields nodes 1, 2, 3 and 4; the second,
    // with a last of 0, yields element 1.
    IdRangeRecord nodes{1, 4, 1, IDRANGE_ADD, 0}, elements{1, 0, 1, IDRANGE_ADD, 0};
    ASSERT_TRUE(Db_Write(1, &nodes, 501));
    ASSERT_TRUE(Db_Write(1, &elements, 502));
    MarcWriteOptions o = Options(ATYPE_STATIC);
    std::string deck = Deck(&o);
    EXPECT_NE(deck.find("COMMENT,  Group 10 : Base\nDEFINE, NODE, SET, GRNa\n1,2,3,4\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("DEFINE, ELEMENT, SET, GREa\n1,\n"), std::string::npos);
    // Fresh options again, so that nothing kept in them by the first deck reaches the second.
    o = Options(ATYPE_STATIC);
    o.groupSets = 0;
    deck = Deck(&o);
    EXPECT_EQ(deck.find("GRNa"), std::string::npos);
    // Turning group sets off removes the sets of the user's groups only; the set of all nodes must
    // remain, as other cards refer to it.
    EXPECT_NE(deck.find("DEFINE, NODE, SET, GRNALL\n"), std::string::npos);
}

TEST_F(MarcRules, TheLintRefusesABrokenDeck)
{
    MarcWriteOptions o = Options(ATYPE_STATIC);
    std::string deck = Deck(&o);
    // The untouched deck has to pass first, or the complaints below might not come from the two
    // changes made here.
    ASSERT_EQ(Lint(deck), "");
    // A count that its lines do not match, and a set named that is defined nowhere.
    deck.replace(deck.find("CONNECTIVITY\n 1, 0, 1\n"), 22, "CONNECTIVITY\n 2, 0, 1\n");
    // The 5 is the length of the text replaced, line ends included. This line uses the set and
    // does not define it, so MT7 ends up without a definition. Were the text not found, replace
    // would throw on the position and the test would fail.
    deck.replace(deck.find("\nMT1\n"), 5, "\nMT7\n");
    const std::string complaints = Lint(deck);
    EXPECT_NE(complaints.find("CONNECTIVITY declares 2 elements, holds 1"), std::string::npos) << complaints;
    EXPECT_NE(complaints.find("set MT7 named before it is defined"), std::string::npos) << complaints;
}

TEST_F(MarcRules, ModalHistoryStep)
{
    MarcWriteOptions o = Options(ATYPE_MODES);
    const std::string deck = Deck(&o, {[](MarcWriteOptions* s) {
                                      // The modal step carries no loads. Its limit of 100 and its
                                      // 5 modes go to the MODAL SHAPE card, and the same 5 closes
                                      // the range of modes 1 to 5 on the RECOVER card.
                                      s->stepLoads = 0;
                                      s->maxFrequency = 100;
                                      s->modeCount = 5;
                                  }});
    EXPECT_NE(deck.find("END OPTION\nMODAL SHAPE\n 0., 100., 5, 1\n"), std::string::npos) << deck;
    // The one step queued here gives two CONTINUE cards, one before RECOVER and one after it.
    EXPECT_NE(deck.find("CONTINUE\nRECOVER\n 1, 5, 2,\nCONTINUE\n"), std::string::npos) << deck;
    EXPECT_EQ(Lint(deck), "");
}

TEST_F(MarcRules, ContactPairsAndPrintOnly)
{
    // A contact pair between segments 1 and 2 with its property's values, and output printed only.
    PropertyRecord p{};
    p.propType = ELEM_CONTACT_PAIR;
    p.value[0] = 0.3;
    p.value[65] = 1e-3;
    p.value[68] = 2;
    ASSERT_TRUE(Db_Write(5, &p));
    ElementRecord pair{};
    pair.elemType = ELEM_CONTACT_PAIR;
    pair.topology = TOPO_CONTACT;
    pair.property = 5;
    pair.masterSegment = 1;
    pair.slaveSegment = 2;
    // Elements 2 to 8 do not exist in this model; the IDs need not be consecutive, only free.
    ASSERT_TRUE(Db_Write(9, &pair));
    MarcWriteOptions o = Options(ATYPE_STATIC);
    o.outputDestination = 3;
    o.outDisplacement = 1;
    const std::string deck = Deck(&o);
    // The 0.001 comes from value[65] and the 0.3 from value[0]. The blanks between them are fields
    // left empty, which still need their commas to keep the later values in place.
    EXPECT_NE(deck.find("CONTACT TABLE\n 1,\n2, 0.001,  , 0.3,  ,  ,2\n1,\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("PRINT NODE\n , 1, \nTOTA,\nGRNALL,\n"), std::string::npos);
    // With destination 3 no POST block may appear at all, whatever output is asked for.
    EXPECT_EQ(deck.find("POST"), std::string::npos);
    EXPECT_EQ(Lint(deck), "");
}

const char* const MARC_LAMINATE =
    "material 1 E=70000 nu=0.3\nproperty 1 LAMINATE 1 0.4\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
    "element 1 LAMINATE Quad4 1 1 2 3 4\n";

class MarcLaminateRules : public MarcRules {
protected:
    std::string ModelText() override { return MARC_LAMINATE; }
};

TEST_F(MarcLaminateRules, PliesFromTheTopAndTheirLayers)
{
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(1, &p));
    // Each ply takes one material slot and two neighbouring values, thickness then angle. Ply 1
    // uses value[10] and value[11], ply 4 uses value[16] and value[17], with angles 0, 45, 90 and
    // 135. The four thicknesses add up to the 0.4 of the model text.
    for (int32_t k = 1; k <= 4; ++k) {
        p.materialSlot[k - 1] = 1;
        p.value[8 + 2 * k] = 0.1;
        p.value[9 + 2 * k] = 45.0 * (k - 1);
    }
    ASSERT_TRUE(Db_Write(1, &p));
    MarcWriteOptions o = Options(ATYPE_STATIC);
    const std::string deck = Deck(&o);
    // The deck lists the plies in reverse: ply 4 with 135 comes first and ply 1 with 0 last.
    EXPECT_NE(deck.find("COMPOSITE\n 1,\n 1,  4, 0, 0.2\n 1, 0.1, 135.\n 1, 0.1, 90.\n 1, 0.1, 45.\n 1, 0.1, 0.\n"
                        "PR1,\n"),
              std::string::npos)
        << deck;
    // Four plies: layers 0 to 5 (the ply count made odd), each once.
    for (int32_t layer = 0; layer <= 5; ++layer)
        EXPECT_NE(deck.find("311, " + std::to_string(layer) + ", Stress Tensor\n"), std::string::npos) << layer;
    EXPECT_EQ(deck.find("311, 6,"), std::string::npos);
    EXPECT_EQ(Lint(deck), "");
}

// The digits of a constraint stand for DOFs 1 to 6. Node 1 fixes them all, but node 2 fixes only 3
// to 6 and leaves free the two that a plane model has.
const char* const MARC_PLANE =
    "material 1 E=210000 nu=0.3\nproperty 1 PLANE_STRAIN 1 1\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
    "element 1 PLANE_STRAIN Quad4 1 1 2 3 4\n"
    "constraintset 1\nconstraint 1 1 111111\nconstraint 1 2 001111\n";

class MarcPlaneRules : public MarcRules {
protected:
    std::string ModelText() override { return MARC_PLANE; }
};

TEST_F(MarcPlaneRules, PlaneStrainCarriesTwoDofs)
{
    MarcWriteOptions o = Options(ATYPE_STATIC);
    const std::string deck = Deck(&o);
    // Node 2 fixes only DOFs beyond the two of a plane model: reported, not written.
    EXPECT_NE(deck.find("FIXED DISP\n 1,\n0.,0.\n 1, 2\n 1,\n"), std::string::npos) << deck;
    // Leaving the node out must not be silent, so the message is checked as well as the card.
    EXPECT_NE(Messages().find("Node 2 has no DOF within the 2 DOFs per node"), std::string::npos);
}

}  // namespace
