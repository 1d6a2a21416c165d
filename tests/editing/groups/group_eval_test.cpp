// Group evaluation on the plate: each rule kind, exclusion and removal, the layer limit, the
// clipping, and what a failing or malformed group leaves behind.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "core/records/csys_record.h"
#include "core/group_codes.h"
#include "tests/editing/groups/group_fixture.h"

namespace {

using GroupEvalR = GroupModelTest::Range;

// Evaluates groups on a plate of 16 nodes and 9 elements, and on random node clouds, and compares
// the resulting member lists. The usual path is to fill a GroupRecord, add ranges with AddRule,
// set the pending flag, write the group, call Grp_Evaluate and read the members of a category. The
// pending flag matters because an unforced evaluation skips a group whose flags are 0. Further
// tests damage records or ranges on purpose to see which lists and flags a failure leaves, and the
// cloud tests recompute the clipping in a Python script.
struct RuleCase {
    const char* name;
    int32_t rule;
    std::vector<GroupEvalR> ranges;
    int32_t category;
    std::vector<int32_t> expected;
};

class GroupEval : public GroupModelTest {
protected:
    // Builds group 1 from scratch with one rule, evaluates it unforced and returns the members of
    // the given category. It also demands that the evaluation reports a rebuild, so a skipped
    // group cannot pass with an empty list.
    std::vector<int32_t> EvalOne(int32_t rule, const std::vector<GroupEvalR>& ranges, int32_t category)
    {
        GroupRecord g{};
        // The ranges are added one by one in the order given, which counts for removals: adding 1
        // to 16 and then removing 5 to 7 leaves 13 nodes.
        for (const GroupEvalR& r : ranges) AddRule(&g, rule, {r});
        g.evalFlags = GRP_EVAL_PENDING;
        WriteGroup(1, &g);
        uint8_t evaluated = 0;
        EXPECT_TRUE(Grp_Evaluate(1, 0, &evaluated));
        EXPECT_EQ(evaluated, 1);
        return Members(1, category);
    }
};

TEST_F(GroupEval, EachRuleKindOnThePlate)
{
    // A range is {from, to, step, mode}, where mode 1 adds and mode 0 removes. Steps count from
    // the first ID, so 1 to 16 by 5 gives 1, 6, 11 and 16. The category is the one the rule fills,
    // not the one its ranges name: rule 31 takes element 5 and yields property 2.
    const RuleCase cases[] = {
        {"node IDs with a removal",
         17,
         {{1, 16, 1, 1}, {5, 7, 1, 0}},
         7,
         {1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"node IDs by step", 17, {{1, 16, 5, 1}}, 7, {1, 6, 11, 16}},
        {"single element, to 0", 21, {{7, 0, 1, 1}}, 8, {7}},
        {"whole ID space", 21, {{1, 99999999, 1, 1}}, 8, Seq(1, 9)},
        {"systems 0 to 2 without records", 0, {{0, 99999999, 1, 1}}, 0, {0, 1, 2, 3, 4}},
        {"elements using node 6", 25, {{6, 0, 1, 1}}, 8, {1, 2, 4, 5}},
        {"elements of property 2", 23, {{2, 0, 1, 1}}, 8, Seq(4, 9)},
        {"elements of material 1", 22, {{1, 0, 1, 1}}, 8, {1, 2, 3}},
        {"elements of type PLATE", 24, {{17, 0, 1, 1}}, 8, Seq(1, 9)},
        {"elements of shape Quad4", 89, {{5, 0, 1, 1}}, 8, Seq(1, 9)},
        {"nodes of element 9", 20, {{9, 0, 1, 1}}, 7, {11, 12, 15, 16}},
        {"property of element 5", 31, {{5, 0, 1, 1}}, 10, {2}},
        {"material of element 1", 28, {{1, 0, 1, 1}}, 9, {1}},
        {"material of property 2", 27, {{2, 0, 1, 1}}, 9, {2}},
        {"properties of material 1", 32, {{1, 0, 1, 1}}, 10, {1}},
        {"property types", 33, {{17, 0, 1, 1}}, 10, {1, 2}},
        {"material types", 29, {{1, 0, 1, 1}}, 9, {1, 2}},
        {"nodes defined in system 4", 18, {{4, 0, 1, 1}}, 7, {13, 14, 15, 16}},
        {"nodes output in system 0", 19, {{0, 0, 1, 1}}, 7, Seq(1, 16)},
        {"systems defined in system 3", 1, {{3, 0, 1, 1}}, 0, {4}},
        {"systems of node 13", 87, {{13, 0, 1, 1}}, 0, {4}},
        {"cylindrical systems", 2, {{2, 0, 1, 1}}, 0, {3}},
        {"node colour of node 1", 59, {{1, 0, 1, 1}}, 7, Seq(1, 16)},
        {"node loads of nodes", 34, {{2, 3, 1, 1}}, 11, {2, 3}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EvalOne(c.rule, c.ranges, c.category), c.expected);
        // The next case writes a new group 1 that no longer names these sets, so they are deleted
        // here to keep the cases independent.
        Db_DeleteAllSets(DBT_GROUP_RULE);
        Db_DeleteAllSets(DBT_GROUP_LIST);
    }
}

TEST_F(GroupEval, ExcludedIdsStayOutWhateverLaterRulesAdd)
{
    GroupRecord g{};
    // Mode -1 excludes, which is stronger than removing with mode 0: node 5 must stay out although
    // both rules below lead to it.
    AddRule(&g, 17, {{1, 4, 1, 1}, {5, 0, 1, -1}});
    AddRule(&g, 59, {{1, 0, 1, 1}});  // every node shares node 1's colour
    AddRule(&g, 20, {{1, 0, 1, 1}});  // element 1 holds node 5 too
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
    std::vector<int32_t> expected = Seq(1, 16);
    // Index 4 holds node 5, as the sequence starts at 1.
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(Members(1, GCAT_NODE), expected);
    // An excluded value of a non-ID rule excludes what it leads to.
    Db_DeleteAllSets(DBT_GROUP_RULE);
    GroupRecord h{};
    AddRule(&h, 21, {{1, 9, 1, 1}});
    // Property 2 leads to elements 4 to 9, so these are kept out although rule 21 lists them by
    // ID; 1 to 3 remain.
    AddRule(&h, 23, {{2, 0, 1, -1}});
    h.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(2, &h);
    ASSERT_TRUE(Grp_Evaluate(2, 0, nullptr));
    EXPECT_EQ(Members(2, GCAT_ELEMENT), Seq(1, 3));
}

TEST_F(GroupEval, LayerLimitModes)
{
    // Nodes 1 to 8 go to layer 3 and nodes 9 to 16 to layer 1. The unary plus turns both lambdas
    // into plain function pointers, which gives the conditional operator a common type.
    for (int32_t n = 1; n <= 16; ++n)
        Modify<NodeRecord>(
            DBT_NODE, n, n <= 8 ? +[](NodeRecord* r) { r->layer = 3; } : +[](NodeRecord* r) { r->layer = 1; });
    // With layers 3 and 1 in the model, mode 1 at 2 keeps the nodes on layer 3, mode 3 from 1 to 3
    // keeps both halves, and mode 4 from 2 to 5 keeps what lies outside, layer 1. The unknown mode
    // 9 keeps nothing.
    const struct {
        uint8_t mode;
        int32_t lo, hi;
        std::vector<int32_t> expected;
    } cases[] = {
        {0, 0, 0, Seq(1, 16)}, {1, 2, 2, Seq(1, 8)}, {2, 1, 1, Seq(9, 16)}, {3, 1, 3, Seq(1, 16)},
        {4, 2, 5, Seq(9, 16)}, {5, 3, 3, Seq(1, 8)}, {9, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GroupRecord g{};
        AddRule(&g, 17, {{1, 16, 1, 1}});
        g.layerMode = c.mode;
        g.layerMin = c.lo;
        g.layerMax = c.hi;
        g.evalFlags = GRP_EVAL_PENDING;
        WriteGroup(1, &g);
        ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
        EXPECT_EQ(Members(1, GCAT_NODE), c.expected);
        Db_DeleteAllSets(DBT_GROUP_RULE);
    }
    // The layer rule takes the layer of the named node.
    GroupRecord g{};
    // Node 9 is on layer 1, so the rule collects the nodes of that layer, 9 to 16.
    AddRule(&g, 70, {{9, 0, 1, 1}});
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(3, &g);
    ASSERT_TRUE(Grp_Evaluate(3, 0, nullptr));
    EXPECT_EQ(Members(3, GCAT_NODE), Seq(9, 16));
}

TEST_F(GroupEval, FlagsDecideWhenTheGroupIsRebuilt)
{
    GroupRecord g{};
    AddRule(&g, 17, {{1, 2, 1, 1}});
    WriteGroup(1, &g);
    // Starts at a value the call does not return, so the 0 expected below proves that the output
    // was written.
    uint8_t evaluated = 9;
    EXPECT_TRUE(Grp_Evaluate(1, 0, &evaluated));
    EXPECT_EQ(evaluated, 0) << "flags 0 and not forced";
    EXPECT_TRUE(Grp_Evaluate(1, 1, &evaluated));
    EXPECT_EQ(evaluated, 1);
    g.evalFlags = GRP_EVAL_ALWAYS;
    // Read back before the flags change, so that writing the group again keeps the list sets the
    // evaluation stored in it.
    ASSERT_TRUE(Grp_Read(1, &g));
    g.evalFlags = GRP_EVAL_ALWAYS | GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    // The first pass clears the pending flag; the second shows that the remaining flag alone is
    // enough for a rebuild without force.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Grp_Evaluate(1, 0, &evaluated));
        EXPECT_EQ(evaluated, 1);
        ASSERT_TRUE(Grp_Read(1, &g));
        EXPECT_EQ(g.evalFlags, GRP_EVAL_ALWAYS);
    }
    EXPECT_EQ(Members(1, GCAT_NODE), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Grp_Evaluate(77, 1, &evaluated)) << "a missing group is no error";
    EXPECT_EQ(evaluated, 0);
}

TEST_F(GroupEval, ARuleFailingPartWayKeepsTheGroupPending)
{
    // A damaged element names node -5: collecting its nodes cannot write the member.
    Modify<ElementRecord>(DBT_ELEMENT, 1, [](ElementRecord* e) { e->node[3] = -5; });
    GroupRecord g{};
    AddRule(&g, 17, {{1, 2, 1, 1}});
    // Rule 20 is the one that fails: it collects the nodes of element 1 in order and meets -5 in
    // the fourth place.
    AddRule(&g, 20, {{1, 0, 1, 1}});
    AddRule(&g, 21, {{4, 0, 1, 1}});
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    uint8_t evaluated = 0;
    EXPECT_FALSE(Grp_Evaluate(1, 0, &evaluated));
    // The rebuild had begun when the rule failed, so it is reported as evaluated although the call
    // returns false.
    EXPECT_EQ(evaluated, 1);
    ASSERT_TRUE(Grp_Read(1, &g));
    // The flag has to survive the failure so that the next evaluation tries again.
    EXPECT_EQ(g.evalFlags & GRP_EVAL_PENDING, GRP_EVAL_PENDING);
    // Nodes 1 and 2 come from rule 17 as well, but 6 is the third node of element 1, so what the
    // failing rule had collected before the bad node stays too.
    EXPECT_EQ(Members(1, GCAT_NODE), (std::vector<int32_t>{1, 2, 6})) << "the rules before the failure stay";
    EXPECT_TRUE(Members(1, GCAT_ELEMENT).empty()) << "later rules are not applied";
    Modify<ElementRecord>(DBT_ELEMENT, 1, [](ElementRecord* e) { e->node[3] = 5; });  // repaired for the check
}

TEST_F(GroupEval, FailedClippingLeavesNoDeletedListNamed)
{
    GroupRecord g{};
    AddRule(&g, 17, {{1, 3, 1, 1}});
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
    ASSERT_TRUE(Grp_Read(1, &g));
    // Remembered so that the set can be looked up after the group no longer names it.
    const int32_t oldList = g.listSet[GCAT_NODE];
    ASSERT_NE(oldList, 0);
    // Clipping then meets a damaged element whose property is -3.
    Modify<ElementRecord>(DBT_ELEMENT, 5, [](ElementRecord* e) { e->property = -3; });
    // Mode 3 on axis 0 keeps nodes with x from 0 to 15, the columns at 0 and 10. Element 5 has
    // nodes in that range, so deriving its property runs into the -3.
    g.coordClipOn = 1;
    g.clipMode = 3;
    g.clipAxis = 0;
    g.clipMin = 0;
    g.clipMax = 15;
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    EXPECT_FALSE(Grp_Evaluate(1, 0, nullptr));
    ASSERT_TRUE(Grp_Read(1, &g));
    // The old lists are deleted before the rebuild, so a group still naming one of them would
    // point to a set that is gone.
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) EXPECT_EQ(g.listSet[c], 0) << c;
    EXPECT_EQ(g.evalFlags & GRP_EVAL_PENDING, GRP_EVAL_PENDING);
    // 2147483647 is the seek's answer when the set has no record left.
    EXPECT_EQ(Db_NextId(0, DBT_GROUP_LIST, DB_SEEK_AT_OR_AFTER, oldList, 1, 1), 2147483647) << "old list deleted";
    Modify<ElementRecord>(DBT_ELEMENT, 5, [](ElementRecord* e) { e->property = 2; });  // repaired for the check
}

TEST_F(GroupEval, MalformedGroupsAreRefusedAndLeftAsTheyWere)
{
    const struct {
        const char* name;
        IdRangeRecord bad;
    } rules[] = {
        {"to below from", {9, 3, 1, 1, 0}},  {"step 0", {1, 9, 0, 1, 0}},
        {"negative step", {1, 9, -2, 1, 0}}, {"ID above the limit", {1, 100000000, 1, 1, 0}},
        {"negative ID", {-4, 0, 1, 1, 0}},   {"unknown mode", {1, 2, 1, 7, 0}},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.name);
        GroupRecord g{};
        // A valid range comes first, so the test would notice if it were applied before the bad
        // one is found.
        AddRule(&g, 17, {{1, 3, 1, 1}});
        int32_t at = -1;
        // The bad range goes straight into the rule set behind the valid one, past the AddRule
        // helper.
        ASSERT_TRUE(IdList_Append(DBT_GROUP_RULE, g.ruleSet[17], &at, &r.bad));
        g.evalFlags = GRP_EVAL_PENDING;
        g.listSet[GCAT_NODE] = 0;
        WriteGroup(1, &g);
        GroupRecord before;
        ASSERT_TRUE(Grp_Read(1, &before));
        uint8_t evaluated = 0;
        EXPECT_FALSE(Grp_Evaluate(1, 0, &evaluated));
        // Unlike a rule that fails part way, a malformed range is found before the rebuild begins,
        // so nothing counts as evaluated.
        EXPECT_EQ(evaluated, 0);
        GroupRecord after;
        ASSERT_TRUE(Grp_Read(1, &after));
        // The whole record is compared, so neither the flags nor a list set may have changed.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
        EXPECT_NE(LastLine().find("bad range"), std::string::npos) << LastLine();
        Db_DeleteAllSets(DBT_GROUP_RULE);
    }
    // Zero-length plane normal, and a list set outside the ID range.
    GroupRecord g{};
    // The normal is left at zero, which gives the plane no direction. The message counts planes
    // from 1, so index 2 is reported as Plane 3.
    g.planeOn[2] = 1;
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(2, &g);
    EXPECT_FALSE(Grp_Evaluate(2, 0, nullptr));
    EXPECT_NE(LastLine().find("Plane 3"), std::string::npos) << LastLine();
    GroupRecord h{};
    // A negative set number cannot name a list, so the group is refused.
    h.listSet[4] = -7;
    h.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(3, &h);
    EXPECT_FALSE(Grp_Evaluate(3, 0, nullptr));
    // Rule sets that name empty sets, unused codes and codes beyond the table do nothing.
    GroupRecord k{};
    k.ruleSet[17] = 4242;
    k.ruleSet[15] = 4243;
    k.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(4, &k);
    EXPECT_TRUE(Grp_Evaluate(4, 0, nullptr));
    EXPECT_TRUE(Members(4, GCAT_NODE).empty());
    // Called directly with a code beyond the table and with an unused one: both count as success
    // with nothing done.
    EXPECT_TRUE(Grp_ApplyRule(nullptr, 90, DBT_GROUP_RULE, 1, DBT_ID_BITS, 1));
    EXPECT_TRUE(Grp_ApplyRule(nullptr, 16, DBT_GROUP_RULE, 1, DBT_ID_BITS, 1));
    // These two calls, by contrast, answer false for arguments they cannot serve.
    EXPECT_FALSE(Grp_EvaluateRule(17, 23, &k));
    EXPECT_FALSE(Grp_ApplyAttributeRule(nullptr, DBT_GROUP_RULE, 1, DBT_ID_BITS, 1, 17));
}

TEST_F(GroupEval, ClippingKeepsBoundsAndDerivesElements)
{
    GroupRecord g{};
    g.coordClipOn = 1;
    g.clipMode = 3;
    g.clipAxis = 0;
    g.clipMin = 0;
    g.clipMax = 10;
    // The upper bound itself belongs to the range, while a value just above it is refused.
    EXPECT_TRUE(Grp_CoordClipAllows(&g, 10, 0, 0));
    EXPECT_FALSE(Grp_CoordClipAllows(&g, 10.000001, 0, 0));
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    // The group has no rules at all; the clipping alone fills its lists.
    ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
    // These are the columns at x = 0 and x = 10. Element 2 reaches from 10 to 20 and therefore
    // stays in the group, whereas elements 3, 6 and 9 have no node below 20 and drop out.
    EXPECT_EQ(Members(1, GCAT_NODE), (std::vector<int32_t>{1, 2, 5, 6, 9, 10, 13, 14}));
    // Any surviving node brings its elements, and they their properties and materials.
    EXPECT_EQ(Members(1, GCAT_ELEMENT), (std::vector<int32_t>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(Members(1, GCAT_PROPERTY), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Members(1, GCAT_MATERIAL), (std::vector<int32_t>{1, 2}));
    // One plane through the origin, normal +X, side 0, inside: X <= 0 stays.
    GroupRecord p{};
    // The plane's point stays zero, which puts the plane through the origin.
    p.planeOn[0] = 1;
    p.planeNormal[0][0] = 1;
    EXPECT_TRUE(Grp_PlaneClipAllows(&p, 0, 5, 0));
    EXPECT_TRUE(Grp_PlaneClipAllows(&p, -1, 5, 0));
    EXPECT_FALSE(Grp_PlaneClipAllows(&p, 0.001, 5, 0));
    // Turns the same plane round, so the points just tested swap their answers.
    p.planeClipOutside = 1;
    EXPECT_TRUE(Grp_PlaneClipAllows(&p, 0.001, 5, 0));
    EXPECT_FALSE(Grp_PlaneClipAllows(&p, -1, 5, 0));
    // The ID rule's removals act on what the clipping added.
    AddRule(&g, 17, {{2, 0, 1, 0}});
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
    // The clipping brings in node 2 again at this evaluation, and the removal takes it out
    // afterwards.
    EXPECT_EQ(Members(1, GCAT_NODE), (std::vector<int32_t>{1, 5, 6, 9, 10, 13, 14}));
}

// Random node clouds clipped in a cylindrical system and by six planes, checked against numpy.
class GroupClipCloud : public GroupModelTest {
protected:
    // Opens its own model with 400 nodes in place of the plate. The seed is fixed so that the
    // cloud repeats from run to run.
    void SetUp() override
    {
        std::mt19937 rng(20261217);
        std::uniform_real_distribution<double> u(-50.0, 50.0);
        // System 3 is cylindrical, with its origin at (4, -3, 0) and turned 30 degrees about Z.
        // The script of the cylindrical test repeats these numbers, so both have to change
        // together.
        std::string t = "csys 3 cyl 4 -3 0 0 0 30\n";
        std::ostringstream csv;
        for (int i = 1; i <= 400; ++i) {
            char line[160];
            const double x = u(rng), y = u(rng), z = u(rng);
            std::snprintf(line, sizeof line, "node %d %.6f %.6f %.6f\n", i, x, y, z);
            t += line;
            // Model and CSV get the same text with six decimals, so both sides start from the same
            // rounded coordinates.
            std::snprintf(line, sizeof line, "%d,%.6f,%.6f,%.6f\n", i, x, y, z);
            csv << line;
        }
        nodesCsv = csv.str();
        OpenModel(t);
    }
    std::string nodesCsv;

    // Writes the node table and the script into the test folder, runs the script with Python and
    // reads the printed IDs. It needs python3 with numpy at the given path; if the run fails, the
    // check on its status reports the error output.
    std::vector<int32_t> Numpy(const std::string& script)
    {
        std::ofstream(dir + "/nodes.csv") << nodesCsv;
        std::ofstream(dir + "/check.py") << script;
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {"check.py"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<int32_t> ids;
        std::istringstream in(run.out);
        for (int32_t v; in >> v;) ids.push_back(v);
        return ids;
    }
};

TEST_F(GroupClipCloud, CylindricalCoordinateClipMatchesNumpy)
{
    GroupRecord g{};
    g.coordClipOn = 1;
    g.clipCsys = 3;
    g.clipAxis = 1;  // theta
    g.clipMode = 3;
    // The limits are angles in degrees measured in system 3, a sector from -40 to 75.
    g.clipMin = -40;
    g.clipMax = 75;
    g.evalFlags = GRP_EVAL_PENDING;
    WriteGroup(1, &g);
    ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
    const std::vector<int32_t> kept = Members(1, GCAT_NODE);
    // The script moves the nodes to the origin of system 3, turns them back by 30 degrees and
    // takes the angle with arctan2. It prints the IDs in file order, which is ascending and so
    // comparable with the member list.
    const std::vector<int32_t> expected = Numpy(R"(import numpy as np
d = np.loadtxt('nodes.csv', delimiter=',')
c, s = np.cos(np.radians(30)), np.sin(np.radians(30))
x, y = d[:, 1] - 4, d[:, 2] + 3
lx, ly = c * x + s * y, -s * x + c * y
t = np.degrees(np.arctan2(ly, lx))
print(' '.join(str(int(i)) for i in d[(t >= -40) & (t <= 75), 0]))
)");
    // Guards against a comparison of two empty or nearly empty lists, which would prove little.
    EXPECT_GT(kept.size(), 50u);
    EXPECT_EQ(kept, expected);
}

TEST_F(GroupClipCloud, SixPlanesMatchNumpyInsideAndOutside)
{
    GroupRecord g{};
    const double pts[6][3] = {{30, 0, 0}, {-30, 0, 0}, {0, -35, 0}, {0, 35, 5}, {3, 3, 30}, {0, 0, -30}};
    // The normals are not of unit length on purpose of the comparison: the sign of the product
    // decides the side, so their length must not alter the result.
    const double nrm[6][3] = {{1, 0.2, 0}, {-2, 0, 0.5}, {0, 3, 0}, {0.1, -1, 0}, {0, 0, 1}, {0.3, 0.3, -1}};
    // Side 0 keeps what lies against the normal and side 1 what lies along it: plane 3 at y = -35
    // with normal +Y and side 1 keeps y >= -35.
    const uint8_t side[6] = {0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        g.planeOn[i] = 1;
        g.planeSide[i] = side[i];
        std::memcpy(g.planePoint[i], pts[i], sizeof pts[i]);
        std::memcpy(g.planeNormal[i], nrm[i], sizeof nrm[i]);
    }
    for (uint8_t outside : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(outside));
        g.planeClipOutside = outside;
        g.evalFlags = GRP_EVAL_PENDING;
        WriteGroup(1, &g);
        ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
        const std::vector<int32_t> kept = Members(1, GCAT_NODE);
        // P, N and side repeat the arrays above and must be changed with them. A node passes a
        // plane when the unit vector from the plane's point to the node, multiplied by the normal,
        // is within 1e-8 of the wanted side. The inserted True or False then selects the nodes
        // inside the six planes or the remaining ones.
        const std::vector<int32_t> expected = Numpy(std::string(R"(import numpy as np
d = np.loadtxt('nodes.csv', delimiter=',')
P = np.array([[30,0,0],[-30,0,0],[0,-35,0],[0,35,5],[3,3,30],[0,0,-30]], float)
N = np.array([[1,0.2,0],[-2,0,0.5],[0,3,0],[0.1,-1,0],[0,0,1],[0.3,0.3,-1]], float)
side = [0,0,1,1,0,0]
inside = np.ones(len(d), bool)
for i in range(6):
    v = d[:, 1:4] - P[i]
    v = v / np.linalg.norm(v, axis=1)[:, None]
    dd = v @ N[i]
    inside &= (dd <= 1e-8) if side[i] == 0 else (dd >= -1e-8)
keep = inside if )") + (outside ? "False" : "True") +
                                                    R"( else ~inside
print(' '.join(str(int(i)) for i in d[keep, 0]))
)");
        // Both runs, inside and outside, have to keep a fair number of nodes, so neither
        // comparison is trivial.
        EXPECT_GT(kept.size(), 40u);
        EXPECT_EQ(kept, expected);
    }
}

}  // namespace
