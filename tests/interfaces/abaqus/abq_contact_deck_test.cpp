// Contact and rigid parts of the ABAQUS deck: analytic rigid surfaces from curve chains, Bezier
// surfaces, slide lines, contact-element pairs and group pairs, with the refusals that keep a
// half-written block out of the deck.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/records/group_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "tests/interfaces/abaqus/abq_fixture.h"

namespace {

size_t AbqContactDeckCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Each test builds on the same small model: Rules gives a group its members, the test adds the
// group number to the ID list that a writer reads, and Run returns the deck text that the writer
// produced. Comparing that whole text also proves that nothing extra was written, while Messages
// shows the reason for a refusal.
class AbqContactDeckTest : public AbqDeckTest {
protected:
    std::string ModelText() override
    {
        std::string t = "csys 3 rect 5 0 0 0 0 0\nmaterial 1 E=1000 nu=0.3\nproperty 1 PLATE 1 1\n"
                        "point 1 0 0 0\npoint 2 1 0 0\npoint 3 1 1 0\npoint 4 0 1 0\npoint 5 -1 0 0\n"
                        "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\narc 5 1 2 3 5\nline 6 4 2\n"
                        "surface 1 0 1 2 3 4\nsurface 2 3 1 6 4\n"
                        "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                        "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLOT_ONLY Line2 0 1 2\n";
        for (int g = 1; g <= 37; ++g) t += "group " + std::to_string(g) + "\n";
        return t;
    }
    // ID rules of the group, by rule slot, and its evaluated lists.
    void Rules(int group, const std::vector<std::pair<int, std::vector<int>>>& rules)
    {
        Edit<GroupRecord>(DBT_GROUP, SET_MAIN, group, [&](GroupRecord& g) {
            // Each group has its own block of rule sets, so groups don't overwrite each other:
            // group 1 starts at 1011 and group 2 at 1021. That leaves room for ten rules per
            // group.
            int set = 1000 + 10 * group;
            for (const auto& [rule, ids] : rules) {
                g.ruleSet[rule] = ++set;
                int n = 0;
                // Every ID gets its own record, numbered from 1 in the order given. The slide line
                // test relies on this to list nodes as 4,3,2,1.
                for (int id : ids) Put(DBT_GROUP_RULE, set, ++n, IdRangeRecord{id, 0, 1, IDRANGE_ADD, 0});
            }
            g.evalFlags = GRP_EVAL_PENDING;
        });
        uint8_t evaluated = 0;
        // A failed ASSERT in this helper returns from Rules only; the calling test carries on with
        // its failure recorded.
        ASSERT_TRUE(Grp_Evaluate(group, 1, &evaluated));
    }
    std::string Run(void (*writer)(), void (*tune)(AbqWriteOptions&) = nullptr)
    {
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 0, 0);
        if (tune) tune(o);
        // Set after tune, so a callback can change the other defaults but not this one.
        o.keepGoing = 1;
        return Section(writer, &o);
    }
};

TEST_F(AbqContactDeckTest, CurveRigidSurfacesAreCheckedBeforeTheyAreWritten)
{
    Rules(1, {{GRULE_CURVE_ID, {1, 2}}, {GRULE_NODE_ID, {3}}});  // a chain of two lines
    Rules(2, {{GRULE_CURVE_ID, {1, 2}}});                        // no reference node
    Rules(3, {{GRULE_CURVE_ID, {5}}, {GRULE_NODE_ID, {1}}});     // an arc of 180 degrees
    // This group has both a curve and a reference node, so its absence from the text shows that
    // the arc's refusal ends the loop, whereas the missing node of group 2 only skips that group.
    Rules(4, {{GRULE_CURVE_ID, {3}}, {GRULE_NODE_ID, {1}}});     // after the arc: never reached
    for (int g : {1, 2, 3, 4}) IdList_Add(DBT_ID_BITS, ABQ_SET_CURVE_RIGID_SURFACES, g);
    const std::string text = Run(Abq_WriteRigidSurfaces);
    EXPECT_EQ(text, "*RIGID SURFACE, NAME=RS1, REF NODE=3, TYPE= CYLINDER\n"
                    "        0.,        0.,        0.,        1.,        0.,        0.\n"
                    "        0.,        0.,       -1.\n"
                    "START,        0.,        0.\n"
                    "LINE ,        1.,        0.\n"
                    "LINE ,        1.,        1.\n");
    const std::string m = Messages();
    EXPECT_NE(m.find("Group 2 has no reference node."), std::string::npos) << m;
    EXPECT_NE(m.find("Arcs in Rigid Surfaces must be less than 180 degrees."), std::string::npos) << m;
}

TEST_F(AbqContactDeckTest, CylinderOfASystemAwayFromTheOrigin)
{
    // Origin (5, 0, 0): the axis points lie 5 along the local X and Y, the third point 5 along
    // the local -Z from the origin, and the profile is given in local coordinates.
    Rules(1, {{GRULE_CURVE_ID, {1}}, {GRULE_NODE_ID, {3}}, {GRULE_CSYS_ID, {3}}});
    IdList_Add(DBT_ID_BITS, ABQ_SET_CURVE_RIGID_SURFACES, 1);
    EXPECT_EQ(Run(Abq_WriteRigidSurfaces), "*RIGID SURFACE, NAME=RS1, REF NODE=3, TYPE= CYLINDER\n"
                                           "        5.,        0.,        0.,       10.,        0.,        0.\n"
                                           "        5.,        0.,       -5.\n"
                                           "START,       -5.,        0.\n"
                                           "LINE ,       -4.,        0.\n");
}

TEST_F(AbqContactDeckTest, BezierSurfaceVerticesAndPatches)
{
    struct Case {
        int surface;
        size_t vertices, patches;
    };
    // Two divisions each way give the quad 3 x 3 = 9 vertices and 4 cells of two triangles, 8
    // patches. On the triangle one side shrinks to a point: 3 + 3 + 1 = 7 vertices, and the two
    // cells at that point lose a triangle each, leaving 6.
    for (const Case& c : {Case{1, 9, 8}, Case{2, 7, 6}}) {
        Edit<SurfaceRecord>(DBT_SURFACE, SET_MAIN, c.surface,
                            [](SurfaceRecord& s) { s.divisionsS = s.divisionsT = 2; });
        // Without this, group 6 would still be listed in the second pass and its block would be
        // the first one found.
        Db_DeleteSet(DBT_ID_BITS, ABQ_SET_RIGID_SURFACE_GROUPS);
        Rules(5 + c.surface, {{GRULE_SURFACE_ID, {c.surface}}, {GRULE_NODE_ID, {1}}});
        IdList_Add(DBT_ID_BITS, ABQ_SET_RIGID_SURFACE_GROUPS, 5 + c.surface);
        const std::string text = Run(Abq_WriteRigidSurfaceGroups);
        const std::string vertex = text.substr(text.find("*VERTEX\n") + 8);
        const std::string patch = vertex.substr(vertex.find("*PATCH\n") + 7);
        // The text after *VERTEX also holds the *PATCH line and the patch lines, so both are taken
        // off: for surface 1, 18 - 8 - 1 = 9.
        EXPECT_EQ(AbqContactDeckCount(vertex, "\n") - AbqContactDeckCount(patch, "\n") - 1, c.vertices) << text;
        EXPECT_EQ(AbqContactDeckCount(patch, "\n"), c.patches) << text;
        // The name is RS_1 for group 6 as well as group 7, so it follows the position in the list
        // and not the group number.
        EXPECT_NE(text.find("*RIGID SURFACE, REF NODE = 1,NAME=RS_1, TYPE=BEZIER\n"), std::string::npos) << text;
    }
}

TEST_F(AbqContactDeckTest, SlideLineNamesAndNodeLines)
{
    // 37 groups: the last is the 37th slide line, SL_11 in base 36.
    for (int g = 1; g <= 37; ++g) IdList_Add(DBT_ID_BITS, ABQ_SET_SLIDE_LINE_GROUPS, g);
    // Groups 1 to 36 have no rules and write nothing, yet they still use up a slide line number.
    // In group 37 only the two-node element 2 becomes an ISL31 line; the plate is left out.
    Rules(37, {{GRULE_ELEM_ID, {1, 2}}, {GRULE_NODE_ID, {4, 3, 2, 1}}});
    const std::string text = Run(Abq_WriteSlideLines);
    EXPECT_EQ(text, "*ELEMENT, TYPE=ISL31, ELSET=SL_11\n      2,      1,      2\n"
                    "*SLIDE LINE, ELSET=SL_11, TYPE=LINEAR\n4,3,2,1\n");
}

TEST_F(AbqContactDeckTest, ContactPairsNameTheirSurfaces)
{
    ElementRecord e{};
    e.elemType = 34;
    e.topology = TOPO_CONTACT;
    e.property = 5;
    e.slaveSegment = 7;
    Put(DBT_ELEMENT, SET_MAIN, 9, e);
    IdList_Add(DBT_ID_BITS, ABQ_SET_CONTACT_ELEMS, 9);
    // The interaction name comes from property 5. Only slaveSegment is filled in, and its surface
    // CS7 stands on both sides of the pair.
    EXPECT_EQ(Run(Abq_WriteContactElementPairs), "*CONTACT PAIR, INTERACTION = CP5\nCS7, CS7\n");

    // Pair 1: master group 1 (the plate), slave group 2 (only a plot-only line: no surface line);
    // pair 2 names group 30, deleted after the dialog.
    Rules(1, {{GRULE_ELEM_ID, {1}}});
    Rules(2, {{GRULE_ELEM_ID, {2}}});
    for (auto [number, m, s] : {std::tuple{1, 1, 2}, std::tuple{2, 1, 30}}) {
        IdOrderRecord pair{};
        // In these records entry holds the master group and present the slave group.
        pair.entry = m;
        pair.present = s;
        Put(DBT_ID_ORDER, ABQ_ORDER_CONTACT_PAIRS, number, pair);
    }
    int32_t at = 30;
    ASSERT_TRUE(Db_Delete(DBT_GROUP, at));
    const std::string text = Run(Abq_WriteGroupContactPairs);
    // The master surface of pair 1 is written before its slave proves empty, so it stays in the
    // deck without a *CONTACT PAIR line. Pair 2 adds nothing, not even a surface for its existing
    // master group 1.
    EXPECT_EQ(text, "*SURFACE DEFINITION, NAME=CP1\n1,SPOS\n");
    const std::string msgs = Messages();
    EXPECT_NE(msgs.find("Group 2 gives no surface for Contact Pair 1."), std::string::npos) << msgs;
    EXPECT_NE(msgs.find("A group of Contact Pair 2 no longer exists."), std::string::npos) << msgs;
}

}  // namespace
