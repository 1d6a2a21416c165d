// The Mod, DeleteEnt and Dup script functions on a small plate model: moves and rotations against
// numpy, renumbering that keeps the elements' references, attributes, and copies and deletions
// with their counts and coordinates; refused types and targets answer 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_orientation.h"
#include "tests/automation/script_fixture.h"

namespace {

// Each test starts from a fresh unit square of nodes 1 to 4 under plate element 10, with node 5
// loose at (1, 2, 3). A test runs its script through Answers and compares the printed numbers,
// then reads the records back with Node or Get and looks for refusal messages with Printed.
class EditFunctions : public ScriptTest {
protected:
    void SetUp() override
    {
        // The model must be open before the Put calls below.
        OpenScriptModel("zubedit");
        const double xyz[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 3}};
        for (int32_t id = 1; id <= 5; ++id) {
            NodeRecord n{};
            n.x = xyz[id - 1][0], n.y = xyz[id - 1][1], n.z = xyz[id - 1][2];
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        }
        ElementRecord e{};
        e.topology = TOPO_QUAD4;
        e.elemType = ELEM_PLOT_PLANAR;  // needs no property
        // Only the first four places are filled; the others stay 0 from the braces, which the
        // split test relies on when it looks for left-over references.
        for (int32_t k = 0; k < 4; ++k) e.node[k] = k + 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 10, &e));
    }
    // A missing record marks the test failed but does not stop it: the caller gets a zeroed node.
    // A search over ids that may be absent must therefore call Get itself.
    static NodeRecord Node(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n)) << id;
        return n;
    }
    // Searches from the first message line, so text from an earlier run in the same model also
    // counts as found.
    static bool Printed(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    // The answers of a script, the lines the services printed left out.
    std::vector<std::string> Answers(const std::string& text)
    {
        // LISTS goes in front of the script, so its arrays and lists are ready without a Dim. A
        // printed line is kept only if it consists of digits, signs, points, blanks and E: "-1 1
        // 2" stays, while a message with any other letter goes.
        std::vector<std::string> out;
        for (const std::string& l : Run(LISTS + text))
            if (!l.empty() && l.find_first_not_of("-0123456789. E+") == std::string::npos) out.push_back(l);
        return out;
    }
    // List 1: nodes 1 and 2; list 2: node 5; list 3: element 10; list 4: nodes 1 to 4; list 9: empty.
    const std::string LISTS =
        "Dim v(6) As Double, ax(5) As Double, f(2) As Double, b(2) As Double, c(2) As Double, dof(5) As Single\n"
        "r = zub_ListAdd(1, 1) + zub_ListAdd(1, 2) + zub_ListAdd(2, 5) + zub_ListAdd(3, 10)\n"
        "For k = 1 To 4: r = zub_ListAdd(4, k): Next\n";
};

TEST_F(EditFunctions, MovesRotationsAndScalingMatchNumpy)
{
    // A vector array holds its base in 0 to 2, its direction in 3 to 5 and its length in 6. The
    // direction (0, 0, 2) with length 5 moves by 5, not by 2 or 10, and the base (9, 9, 9) has no
    // effect on a move.
    const std::vector<std::string> lines =
        Answers("v(0) = 9: v(1) = 9: v(2) = 9: v(3) = 0: v(4) = 0: v(5) = 2: v(6) = 5\n"
                "Print zub_ModMoveBy(1, 7, v(0))\n"
                "ax(0) = 1: ax(1) = 1: ax(2) = 0: ax(3) = 1: ax(4) = 2: ax(5) = 3\n"
                "Print zub_ModRotateBy(2, 7, ax(0), 37, 0.5)\n"
                "f(0) = 2: f(1) = 1: f(2) = 1: b(0) = 0.5: b(1) = 0: b(2) = 0\n"
                "Print zub_ModScale(3, 8, f(0), b(0), 0)\n"
                "b(0) = 3: b(1) = 5: b(2) = 6: c(0) = 2: c(1) = 0: c(2) = 0\n"
                "Print zub_ModRotateTo(1, 7, ax(0), b(0), c(0))\n"  // from on the axis
                "Print zub_ModMoveTo(1, 7); \" \"; zub_ModMoveBy(1, 11, v(0)); \" \"; zub_ModMoveBy(9, 7, v(0))\n");
    // The fourth answer is 0 because (3, 5, 6) is (1, 1, 0) + 2 * (1, 2, 3): a point on the axis
    // gives no angle to start from. In the last line the empty list 9 is refused as well.
    EXPECT_EQ(lines, (std::vector<std::string>{"-1", "-1", "-1", "0", "0 -1 0"}));

    // Nodes 1 and 2 moved by (0, 0, 5), then the element's nodes scaled 2x in X about x = 0.5.
    EXPECT_NEAR(Node(1).x, -0.5, 1e-12);
    // Still 5 and not 10: the second ModMoveBy, with type 11, answers -1 but leaves nodes 1 and 2
    // where they are.
    EXPECT_NEAR(Node(1).z, 5, 1e-12);
    // 0.5 + 2 * (1 - 0.5) = 1.5; in the same way node 1 goes from 0 to -0.5.
    EXPECT_NEAR(Node(2).x, 1.5, 1e-12);
    EXPECT_NEAR(Node(3).x, 1.5, 1e-12);
    EXPECT_NEAR(Node(4).y, 1, 1e-12);
    // Node 5 turned 37 degrees about the axis through (1, 1, 0) along (1, 2, 3), then 0.5 along it.
    const std::string out = dir + "/rot.txt";
    // The expected point comes from Rodrigues' formula, worked out apart from the program: the
    // axis base is subtracted before the turn and added back after it, then 0.5 of the unit axis
    // is added.
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import numpy as np\n"
                           "a=np.array([1.,2,3]); a/=np.linalg.norm(a); p=np.array([1.,2,3])-np.array([1.,1,0])\n"
                           "t=np.radians(37); K=np.array([[0,-a[2],a[1]],[a[2],0,-a[0]],[-a[1],a[0],0]])\n"
                           "R=np.eye(3)+np.sin(t)*K+(1-np.cos(t))*K@K; q=R@p+np.array([1.,1,0])+0.5*a\n"
                           "print(*['%.12f'%x for x in q])\" > " +
                           out)
                              .c_str()),
              0);
    double q[3] = {};
    std::ifstream(out) >> q[0] >> q[1] >> q[2];
    const NodeRecord n5 = Node(5);
    // The text file carries 12 decimals, so the tolerance is wider here than for the exact moves
    // above.
    EXPECT_NEAR(n5.x, q[0], 1e-9);
    EXPECT_NEAR(n5.y, q[1], 1e-9);
    EXPECT_NEAR(n5.z, q[2], 1e-9);
}

TEST_F(EditFunctions, RenumberKeepsReferencesAndAttributesRefuseWhatHasNoField)
{
    const std::vector<std::string> lines = Answers(
        "Print zub_ModRenumber(4, 7, 101); \" \"; zub_ModRenumber(9, 7, 1); \" \"; zub_ModRenumber(4, 3000, 1)\n"
        "Print zub_ModColor(2, 7, 70000); \" \"; zub_ModLayer(3, 8, 12); \" \"; zub_ModColor(2, 12, 5); \" \"; zub_ModLayer(2, 13, 1)\n"
        "dof(0) = 1: dof(2) = 1.9: dof(5) = 1\n"
        "Print zub_ModPermBC(2, dof(0)); \" \"; zub_ModPermBC(3, dof(0)); \" \"; zub_ModMatlID(3, 1)\n"
        "Print zub_ModProjOnCurve(2, 7, 44); \" \"; zub_ModProjOnSurf(2, 7, 0); \" \"; zub_ModBoundSurf(5, 1, 2)\n");
    // List 3 holds only id 10 and there is no node 10, so the second ModPermBC answers 0.
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 0 0", "-1 -1 0 0", "-1 0 0", "0 0 0"}));
    ElementRecord e{};
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 10, &e));
    EXPECT_EQ((std::vector<int32_t>{e.node[0], e.node[1], e.node[2], e.node[3]}),
              (std::vector<int32_t>{101, 102, 103, 104}));
    // The old id must be gone: renumbering moves the record and leaves no copy behind.
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 1));
    EXPECT_NEAR(Node(103).x, 1, 1e-12);
    EXPECT_EQ(e.layer, 12);
    const NodeRecord n5 = Node(5);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    EXPECT_EQ(n5.color, 70000 & 0xFFFF);
    // The 1.9 in dof(2) ends as 1, and dof(1), which the script never sets, as 0.
    EXPECT_EQ(
        (std::vector<int>{n5.permConstraint[0], n5.permConstraint[1], n5.permConstraint[2], n5.permConstraint[5]}),
        (std::vector<int>{1, 0, 1, 1}));
}

TEST_F(EditFunctions, CopiesReflectionsAndDeletions)
{
    // The length v(6) is 0, so the copy takes it from the direction (0, 0, 2). The call writes the
    // vector back as unit direction and length, which is why v(5) prints 1 and v(6) prints 2.
    const std::vector<std::string> lines = Answers(
        "v(0) = 0: v(1) = 0: v(2) = 0: v(3) = 0: v(4) = 0: v(5) = 2: v(6) = 0\n"
        "Print zub_DupCopy(3, 8, v(0)); \" \"; v(5); \" \"; v(6)\n"
        "Print zub_DupReflect(2, 7, 0, 0, 0, 2, 0, 0)\n"
        "Print zub_DupRotate(2, 9, v(0), 90, 0); \" \"; zub_DupRadialCopy(2, 39, c(0), 1); \" \"; zub_DupCopy(9, 4, v(0))\n"
        "Print zub_InfoNumber(7); \" \"; zub_InfoNumber(8)\n"
        "Print zub_DeleteEntSingle(5, 7); \" \"; zub_DeleteEnt(9, 7)\n"
        "Print zub_InfoNumber(7)\n");
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "-1 1 2");
    EXPECT_EQ(lines[1], "-1");
    // The last answer shows that an empty list counts as done for DupCopy, and DeleteEnt below
    // does the same, whereas ModMoveBy and ModRenumber answer 0 for it.
    EXPECT_EQ(lines[2], "0 0 -1");
    EXPECT_EQ(lines[3], "10 2");  // four nodes and one element from the copy, one node from the reflection
    EXPECT_EQ(lines[4], "-1 -1");
    EXPECT_EQ(lines[5], "9");
    EXPECT_TRUE(Printed("Solids cannot be copied radially."));
    EXPECT_TRUE(Printed("Entity cannot be copied."));

    // The copied element lies 2 above the first on four new nodes; the reflected node is at -1, 2, 3.
    int32_t copy = 0;
    // The copy's id is searched for rather than assumed; 0 means none was found.
    for (int32_t id = 11; id < 100 && copy == 0; ++id)
        if (Db_RecordExists(DBT_ELEMENT, SET_MAIN, id)) copy = id;
    ASSERT_NE(copy, 0);
    ElementRecord e{};
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, copy, &e));
    for (int32_t k = 0; k < 4; ++k) {
        // Ids 1 to 5 are the fixture's, so a smaller id would mean the copy shares nodes with the
        // original.
        ASSERT_GT(e.node[k], 5);
        const NodeRecord n = Node(e.node[k]);
        const NodeRecord o = Node(k + 1);
        EXPECT_NEAR(n.x, o.x, 1e-12);
        EXPECT_NEAR(n.y, o.y, 1e-12);
        EXPECT_NEAR(n.z, o.z + 2, 1e-12);
    }
    bool reflected = false;
    for (int32_t id = 6; id < 100; ++id) {
        NodeRecord n{};
        // Get is called directly because gaps in the ids are expected here and Node would report
        // each as a failure. Node 5 at (1, 2, 3) mirrored in the plane x = 0 gives (-1, 2, 3).
        if (Get(DBT_NODE, SET_MAIN, id, &n) && std::abs(n.x + 1) < 1e-12 && std::abs(n.y - 2) < 1e-12 &&
            std::abs(n.z - 3) < 1e-12)
            reflected = true;
    }
    EXPECT_TRUE(reflected);
}

// Element topology and area after the element functions; refused targets answer 0.
TEST_F(EditFunctions, ElementOrderReversalAndQuadSplits)
{
    // Half the length of the cross product of two edges from the first node. It reads three nodes
    // only, so it gives the whole area of a triangle but not of a quad.
    auto area = [](int32_t id) {
        ElementRecord e{};
        EXPECT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        const NodeRecord a = Node(e.node[0]), b = Node(e.node[1]), c = Node(e.node[2]);
        const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    };
    const std::vector<std::string> lines = Answers(
        "Print zub_ModElReverse(3, 0, v(0)); \" \"; zub_ModElReverse(3, 1, v(0)); \" \"; zub_ModPropID(3, 77); \" \"; zub_ModElType(3, 77, v(0))\n"
        "Print zub_ModElOrder(3, 1, 1); \" \"; zub_InfoNumber(7)\n"
        "Print zub_ModElOrder(3, 0, 0)\n"
        "Print zub_ModElSplitQuads(3); \" \"; zub_InfoNumber(8)\n");
    // The count of 9 is the five fixture nodes plus one for each of the quad's four edges. The
    // order is lowered again before the split, which leaves two elements.
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 -1 0 0", "-1 9", "-1", "-1 2"}));
    ElementRecord a{}, b{};
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 10, &a));
    EXPECT_EQ(a.topology, TOPO_TRIA3);
    int32_t other = 0;
    // One triangle keeps id 10; the other may have any free id, so the search starts at 1.
    for (int32_t id = 1; id < 100 && other == 0; ++id)
        if (id != 10 && Db_RecordExists(DBT_ELEMENT, SET_MAIN, id)) other = id;
    ASSERT_NE(other, 0);
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, other, &b));
    EXPECT_EQ(b.topology, TOPO_TRIA3);
    EXPECT_NEAR(area(10) + area(other), 1.0, 1e-12);  // the unit square's area, split in two
    // The mid-side nodes added by the first ModElOrder must not stay behind as references.
    for (int32_t k = 4; k < 8; ++k) EXPECT_EQ(a.node[k], 0) << k;
}

// Rods become beams with the orientation vector given; offsets keep to line elements with
// offsets; the material-orientation setting is the model's again after the call.
TEST_F(EditFunctions, LineElementTypesOrientationsAndOffsets)
{
    for (int32_t id : {20, 21}) {
        ElementRecord e{};
        e.topology = TOPO_LINE2;
        e.elemType = ELEM_ROD;
        // Element 20 runs along X and 21 along Y, so neither is parallel to the orientation vector
        // (0, 0, 1) given later.
        e.node[0] = id == 20 ? 1 : 2;
        e.node[1] = id == 20 ? 2 : 3;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // ModElType is given a property id, and the rods take their new type from that property.
    // Property 8 does not exist, so the second call answers 0.
    PropertyRecord beam{};
    beam.propType = ELEM_BEAM;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 7, &beam));
    MaterialOrientationSetting before{};
    Elem_GetOrientationSetting(&before);
    const std::vector<std::string> lines =
        Answers("Dim o(6) As Double\n"
                "r = zub_ListAdd(5, 20) + zub_ListAdd(5, 21) + zub_ListAdd(6, 21) + zub_ListAdd(6, 10)\n"
                "v(3) = 0: v(4) = 0: v(5) = 1: v(6) = 1\n"
                "Print zub_ModElType(5, 7, v(0)); \" \"; zub_ModElType(5, 8, v(0))\n"
                "o(4) = 0.5: o(6) = 2\n"
                "Print zub_ModElOffset(6, 0, o(0), o(0)); \" \"; zub_ListItemExist(6, 10)\n"
                "Print zub_ModMatlAngle(3, 3, 0, 0, 30, v(0))\n");
    // The second 0 is ListItemExist: ModElOffset took plate element 10 out of list 6 and still
    // answered -1 for the beam left in it.
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 0", "-1 0", "-1"}));
    ElementRecord e{};
    // Element 21 is the one in both lists, so it shows the type change and the offset together.
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 21, &e));
    EXPECT_EQ(e.elemType, ELEM_BEAM);
    EXPECT_EQ(e.property, 7);
    EXPECT_EQ(e.orientNode, 0);
    EXPECT_EQ((std::vector<double>{e.orient[0], e.orient[1], e.orient[2]}), (std::vector<double>{0, 0, 1}));
    // The offset is the length o(6) = 2 along the direction (0, 0.5, 0), not the 0.5 itself.
    EXPECT_NEAR(e.offsetA[1], 2, 1e-12);
    EXPECT_NEAR(e.offsetB[1], 2, 1e-12);
    EXPECT_TRUE(Printed("1 Element(s) removed from selection."));
    MaterialOrientationSetting after{};
    Elem_GetOrientationSetting(&after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

// A nodal force of 3, 4, 0 scaled by 2, then by 1 with 5 added: its length goes 5 -> 10 -> 15
// along the same direction; an expanded load keeps its values and is reported.
TEST_F(EditFunctions, LoadScalingKeepsDirectionAndLeavesExpandedLoads)
{
    // The calls below name no load set, so the set that holds the loads is made the active one.
    Db_Header()->activeId[DBT_LOAD_SET] = 1;
    LoadRecord f{};
    f.entity = 5;
    f.kind = 1;
    f.dir[0] = f.dir[1] = f.dir[2] = 1;
    f.value[0] = 3, f.value[1] = 4;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &f));
    LoadRecord expanded = f;
    // Node 1 is not in list 2, so the first scaling cannot reach this load; the second, with list
    // 0, takes in loads beyond that list and reports it.
    expanded.entity = 1;
    expanded.expanded = 1;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 2, &expanded));
    const std::vector<std::string> lines = Answers(
        "Print zub_ModScaleLoad(2, 7, 1, 2, 0); \" \"; zub_ModScaleLoad(0, 7, 1, 1, 5); \" \"; zub_ModLoadPhase(2, 6, 1)\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 -1 0"}));
    LoadRecord got{};
    ASSERT_TRUE(Get(DBT_LOAD, 1, 1, &got));
    // The 5 is added to the length and not to each component: (6, 8) has length 10, and 15 / 10 =
    // 1.5 makes it (9, 12).
    EXPECT_NEAR(got.value[0], 9, 1e-12);
    EXPECT_NEAR(got.value[1], 12, 1e-12);
    ASSERT_TRUE(Get(DBT_LOAD, 1, 2, &got));
    EXPECT_EQ(got.value[0], 3);
    EXPECT_TRUE(Printed("Unable to modify expanded geometric loads."));
}

}  // namespace
