// Group commands in process: rule entries through the selection hook, the list operations, the
// screen and volume clipping planes, and automatic add from the change log.
#include <array>

#include "core/command_ids.h"
#include "core/records/constraint_record.h"
#include "editing/groups/group_commands_internal.h"
#include "tests/editing/groups/group_fixture.h"
#include "editing/groups/cmd/group_commands_cmd.h"
#include "input/definition_common.h"
#include "input/pick_types.h"
#include "platform/win/win_backend.h"

namespace {

using R = GroupModelTest::Range;

// Runs the group commands against the fixture's plate model and compares the stored rule ranges,
// flags and members. GroupCommands makes an empty group 1 active and installs FakeSelect, which
// answers from g_answer in place of a dialog and keeps the last request in g_request. The clipping
// tests compute planes directly or drive the real dialog with queued input, recording its drawing
// calls in g_feedback. GroupAutoAdd builds on the same setup, with change tracking on and an
// emptied log, because automatic add finds new entities in that log.
std::vector<IdRangeRecord> g_answer;  // what the fake selection enters; empty: Cancel
GroupSelectRequest g_request;

// Stands in for the selection dialog: it appends the prepared ranges to the set named in the
// request and returns their number. An empty answer returns -1 and writes nothing, which the
// command must take as Cancel.
int32_t FakeSelect(const GroupSelectRequest* req)
{
    g_request = *req;
    if (g_answer.empty()) return -1;
    for (const IdRangeRecord& r : g_answer) {
        int32_t at = -1;
        IdList_Append(req->rangeType, req->rangeSet, &at, &r);
    }
    return static_cast<int32_t>(g_answer.size());
}

// Reads a rule set back in key order as {from, to, step, mode} rows. The walk ends when the next
// key is above 99999999, the highest ID, since the seek gives a larger number once the set has no
// further record.
std::vector<std::vector<int32_t>> Ranges(int32_t set)
{
    std::vector<std::vector<int32_t>> out;
    for (int32_t r = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, set, 1, 1); r >= 1 && r <= 99999999;
         r = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_NEXT, set, r, 1)) {
        IdRangeRecord rec{};
        int32_t key = r;
        Db_Read(key, &rec, set);
        out.push_back({rec.from, rec.to, rec.step, rec.mode});
    }
    return out;
}

class GroupCommands : public GroupModelTest {
protected:
    // The base setup has to come first, as the lines after it write to the model. With g_answer
    // empty, a selection counts as cancelled until the test supplies ranges.
    void SetUp() override
    {
        GroupModelTest::SetUp();
        GroupRecord g{};
        WriteGroup(1, &g);
        Db_Header()->activeId[DBT_GROUP] = 1;
        g_answer.clear();
        GroupUiHooks hooks{};
        hooks.selectEntities = FakeSelect;
        Grp_SetUiHooks(&hooks);
    }
};

TEST_F(GroupCommands, RuleEntriesAppendTheSelectionAndMarkPending)
{
    // From 2 with to 0 names the single ID 2; then follow step 1 and mode 1, which adds.
    g_answer = {{2, 0, 1, 1, 0}};
    EXPECT_TRUE(Grp_RunMenuCommand(CMD_GROUP_ELEMENT_PROPERTY, 0));
    EXPECT_EQ(g_request.mode, 17);
    // The menu command has to arrive at rule 23, elements by property, so the selection asks for
    // properties although the group receives elements.
    EXPECT_EQ(g_request.method, 23);
    EXPECT_EQ(g_request.category, GCAT_PROPERTY);
    EXPECT_EQ(g_request.entityType, DBT_PROPERTY);
    EXPECT_EQ(g_request.prompt, 20443);
    GroupRecord g;
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_EQ(g.evalFlags, GRP_EVAL_PENDING);
    EXPECT_EQ(Ranges(g.ruleSet[23]), (std::vector<std::vector<int32_t>>{{2, 0, 1, 1}}));
    // No force is needed here, because the appended rule marked the group pending. Property 2
    // belongs to elements 4 to 9.
    ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
    EXPECT_EQ(Members(1, GCAT_ELEMENT), Seq(4, 9));
    // The type entries ask for code lists; a cancelled selection leaves no empty rule behind.
    g_answer.clear();
    EXPECT_FALSE(Grp_AddByRuleCmd(24, 8, 8, 20486));
    EXPECT_EQ(g_request.mode, 529);
    EXPECT_EQ(g_request.category, GCAT_NONE);
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_EQ(g.ruleSet[24], 0);
    // The evaluation cleared the flag, and the cancelled command must not set it again.
    EXPECT_EQ(g.evalFlags, 0);
    // Without a selection service the command is answered Cancel.
    Grp_SetUiHooks(nullptr);
    EXPECT_FALSE(Grp_AddByRuleCmd(17, 7, 7, 20442));
    // Unused and out-of-range codes are refused without touching the group.
    EXPECT_FALSE(Grp_AddByRuleCmd(15, 6, 7, 20442));
    EXPECT_FALSE(Grp_AddByRuleCmd(90, 7, 7, 20442));
    // Here the rule code is valid, but 23 is one past the last category.
    EXPECT_FALSE(Grp_AddByRuleCmd(17, 23, 7, 20442));
    EXPECT_FALSE(Grp_RunMenuCommand(1883, 0)) << "not a group command";
}

TEST_F(GroupCommands, ListOperations)
{
    for (int32_t id : {1, 2, 3, 7}) IdList_Add(DBT_ID_BITS, 1, id);
    for (int32_t id : {2, 3, 9}) IdList_Add(DBT_ID_BITS, 2, id);
    // Starting after -1 lets the walk find an ID 0 too; a result above 99999999 means the end of
    // the list.
    auto list = [](int32_t set) {
        std::vector<int32_t> v;
        for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); id <= 99999999; id = IdList_Next(DBT_ID_BITS, set, id))
            v.push_back(id);
        return v;
    };
    ASSERT_TRUE(Grp_AndLists(DBT_ID_BITS, 1, DBT_ID_BITS, 2, DBT_ID_BITS, 3));
    EXPECT_EQ(list(3), (std::vector<int32_t>{2, 3}));
    // With true the result is the union; with false, as in the next call, it holds the IDs found
    // in exactly one list, so 2 and 3 drop out.
    ASSERT_TRUE(Grp_CombineLists(DBT_ID_BITS, 1, DBT_ID_BITS, 2, DBT_ID_BITS, 4, true));
    EXPECT_EQ(list(4), (std::vector<int32_t>{1, 2, 3, 7, 9}));
    ASSERT_TRUE(Grp_CombineLists(DBT_ID_BITS, 1, DBT_ID_BITS, 2, DBT_ID_BITS, 5, false));
    EXPECT_EQ(list(5), (std::vector<int32_t>{1, 7, 9}));
    // The complement is taken over the nodes that exist, 1 to 16, so the result ends at 16 and not
    // at the highest ID.
    ASSERT_TRUE(Grp_NotList(DBT_NODE, DBT_ID_BITS, 1, DBT_ID_BITS, 6));
    EXPECT_EQ(list(6), (std::vector<int32_t>{4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    for (int32_t set = 1; set <= 6; ++set) Db_DeleteSet(DBT_ID_BITS, set);
}

TEST_F(GroupCommands, ScreenAndVolumePlanesDoNotDependOnEntryOrder)
{
    const double h[3] = {1, 0, 0}, v[3] = {0, 1, 0}, d[3] = {0, 0, 1};
    // Rebuilds the plate's 4 by 4 grid with spacing 10 from the node number, without reading the
    // model: node 7 has column 2 and row 1, so it lies at (20, 10).
    auto kept = [](const GroupRecord& g) {
        std::vector<int32_t> ids;
        for (int32_t n = 1; n <= 16; ++n) {
            const double x = 10 * ((n - 1) % 4), y = 10 * ((n - 1) / 4);
            if (Grp_PlaneClipAllows(&g, x, y, 0)) ids.push_back(n);
        }
        return ids;
    };
    // Rectangle from lower left to upper right and the other way round.
    const double a[4][3] = {{5, 5, 0}, {}, {25, 15, 0}, {}};
    // A rectangle takes its opposite corners from rows 0 and 2; rows 1 and 3 stay zero. Between
    // (5, 5) and (25, 15) lie node 6 at (10, 10) and node 7 at (20, 10).
    const double b[4][3] = {{25, 15, 0}, {}, {5, 5, 0}, {}};
    GroupRecord ga{}, gb{};
    Grp_ScreenPlanes(&ga, 0, false, a, h, v, d);
    Grp_ScreenPlanes(&gb, 0, false, b, h, v, d);
    EXPECT_EQ(kept(ga), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(kept(gb), kept(ga));
    Grp_ScreenPlanes(&ga, 0, true, a, h, v, d);
    EXPECT_EQ(kept(ga).size(), 14u) << "inside clipping keeps the rest";
    // Triangles clockwise and counter-clockwise.
    const double ccw[4][3] = {{-1, -1, 0}, {21, -1, 0}, {-1, 21, 0}, {}};
    const double cw[4][3] = {{-1, -1, 0}, {-1, 21, 0}, {21, -1, 0}, {}};
    Grp_ScreenPlanes(&ga, 2, false, ccw, h, v, d);
    Grp_ScreenPlanes(&gb, 2, false, cw, h, v, d);
    // The slanted side is the line x + y = 20, so nodes 3, 6 and 9 lie exactly on it and must be
    // kept.
    EXPECT_EQ(kept(ga), (std::vector<int32_t>{1, 2, 3, 5, 6, 9}));
    EXPECT_EQ(kept(gb), kept(ga));
    // A box from its eight corners keeps what lies within.
    const double lo[3] = {-1, -1, -1}, hi[3] = {11, 21, 1};
    // The corner order matters: the four corners at high y come first, then the four at low y in
    // the same x and z sequence.
    const double box[8][3] = {{hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}, {lo[0], hi[1], lo[2]},
                              {hi[0], hi[1], lo[2]}, {hi[0], lo[1], hi[2]}, {lo[0], lo[1], hi[2]},
                              {lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}};
    GroupRecord gv{};
    Grp_VolumePlanes(&gv, false, box);
    // The box spans x from -1 to 11 and y from -1 to 21, which leaves the first two columns of the
    // lower three rows.
    EXPECT_EQ(kept(gv), (std::vector<int32_t>{1, 2, 5, 6, 9, 10}));
}

// The rubber band of the screen clipping dialog: entering Corner 3 of a rectangle anchors a box
// at Corner 1 as typed; leaving the field and OK take it away again.
struct FeedbackCalls {
    // The anchors are cleared at a reset, so the copy taken with the last shape is what the test
    // can still examine after the dialog has closed.
    std::vector<std::array<double, 3>> anchors, shown;  // set since the last reset; at the last shape
    std::vector<int32_t> shapes;
    int32_t resets = 0, erases = 0;
};
// The hook lambdas capture nothing, so they record their calls in this global; the test resets it
// before use.
FeedbackCalls g_feedback;

TEST_F(GroupCommands, ScreenCornersDrawTheirRubberBand)
{
    g_feedback = FeedbackCalls{};
    DefFeedbackHooks hooks{};
    hooks.resetShapes = [] { ++g_feedback.resets, g_feedback.anchors.clear(); };
    hooks.setAnchor = [](int32_t i, const double p[3]) {
        // Anchors must arrive numbered from 0 without gaps after a reset.
        EXPECT_EQ(i, static_cast<int32_t>(g_feedback.anchors.size()));
        g_feedback.anchors.push_back({p[0], p[1], p[2]});
    };
    hooks.setShape = [](int32_t code, int32_t) {
        g_feedback.shapes.push_back(code);
        g_feedback.shown = g_feedback.anchors;
    };
    hooks.eraseShape = [] { ++g_feedback.erases; };
    Dlg_SetFeedbackHooks(&hooks);
    // Corner 1 typed as (5, 6, 0) (nothing typed before it), then into Corner 3: the box from
    // Corner 1 follows the cursor.
    auto row = [](uint32_t mnemonic, const char* x, const char* y, const char* z) {
        // Alt with the mnemonic jumps to the corner's first field, and Tab moves on to the next
        // two. The comparison is between pointers, which tells the first text from the others
        // whatever they contain.
        WinNull_InputKeystroke(mnemonic, WINKEY_ALT);
        for (const char* text : {x, y, z}) {
            if (text != x) WinNull_InputKeystroke(VK_TAB, 0);
            WinNull_InputText(text);
        }
    };
    row('1', "5", "6", "0");
    row('3', "25", "15", "0");
    // The input is queued before the command starts; the dialog then reads it and closes on Enter.
    WinNull_InputKeystroke(VK_RETURN, 0);
    EXPECT_TRUE(Grp_ClipScreenCmd());
    // Taken out before the first ASSERT, which would leave the test early with the hooks still
    // installed.
    Dlg_SetFeedbackHooks(nullptr);
    ASSERT_FALSE(g_feedback.shapes.empty());
    EXPECT_EQ(g_feedback.shapes.back(), SHAPE_BOX);
    EXPECT_EQ(g_feedback.shapes.size(), 3u);  // each field of Corner 3; none for Corner 1
    ASSERT_EQ(g_feedback.shown.size(), 1u);
    EXPECT_EQ(g_feedback.shown[0], (std::array<double, 3>{5, 6, 0}));
    EXPECT_GE(g_feedback.resets, 2);
    EXPECT_EQ(g_feedback.erases, 1);
    GroupRecord g{};
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_EQ(g.planeClipKind, 1);
    // Plane 3 passes through the corner opposite to Corner 1, typed here as (25, 15, 0).
    EXPECT_EQ(g.planePoint[2][0], 25.0);
}

class GroupAutoAdd : public GroupCommands {
protected:
    void SetUp() override
    {
        GroupCommands::SetUp();
        Db_SetTracking(true, true);
        // Cleared after the base setup so that the log starts empty for the test.
        Db_ClearChangeLog();
    }
    // Writes a node that did not exist before, so that the change log holds it as new and not as
    // changed.
    static void NewNode(int32_t id)
    {
        NodeRecord n{};
        n.x = id;
        int32_t key = id;
        ASSERT_TRUE(Db_Write(key, &n, 1));
    }
};

TEST_F(GroupAutoAdd, NewNodesBecomeOneRangeAndMembers)
{
    GroupRecord g{};
    AddRule(&g, 17, {{1, 2, 1, 1}});
    WriteGroup(1, &g);
    // Forced, because the group's flags are 0 and it would otherwise be left unevaluated.
    ASSERT_TRUE(Grp_Evaluate(1, 1, nullptr));
    Db_ClearChangeLog();
    for (int32_t id = 20; id <= 30; ++id) NewNode(id);
    // This entry sits between two new nodes in the log and must not split their range: the result
    // is one range from 20 to 31.
    Modify<NodeRecord>(DBT_NODE, 5, [](NodeRecord* n) { n->x = 99; });  // a change, not new
    NewNode(31);
    // Target -1 stands for the active group, which the setup made group 1.
    Grp_SetAutoAddTarget(-1);
    EXPECT_EQ(Grp_AutoAddNewEntities(0), 1);
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_EQ(Ranges(g.ruleSet[17]), (std::vector<std::vector<int32_t>>{{1, 2, 1, 1}, {20, 31, 1, 1}}));
    std::vector<int32_t> expected = {1, 2};
    for (int32_t id = 20; id <= 31; ++id) expected.push_back(id);
    EXPECT_EQ(Members(1, GCAT_NODE), expected) << "an evaluated group stays evaluated";
    EXPECT_EQ(g.evalFlags, 0);
    // A command that only changed records adds nothing.
    Db_ClearChangeLog();
    Modify<NodeRecord>(DBT_NODE, 6, [](NodeRecord* n) { n->x = 98; });
    EXPECT_EQ(Grp_AutoAddNewEntities(0), 1);
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_EQ(Ranges(g.ruleSet[17]).size(), 2u);
}

TEST_F(GroupAutoAdd, EquationsNameEachNodeAndAlwaysGroupsWaitForEvaluation)
{
    GroupRecord g{};
    g.evalFlags = GRP_EVAL_ALWAYS;
    WriteGroup(2, &g);
    // A group named by its ID is used even though group 1 is the active one.
    Grp_SetAutoAddTarget(2);
    ConstraintEquationRecord eq{};
    eq.node[0] = 3;
    eq.node[1] = 5;
    eq.node[2] = 7;
    int32_t key = 1;
    ASSERT_TRUE(Db_Write(key, &eq, 1));
    NewNode(40);
    EXPECT_EQ(Grp_AutoAddNewEntities(0), 1);
    ASSERT_TRUE(Grp_Read(2, &g));
    // The equation is recorded through its nodes under rule 37, one single-ID range for each of 3,
    // 5 and 7, whereas the new node 40 goes to rule 17.
    EXPECT_EQ(Ranges(g.ruleSet[37]), (std::vector<std::vector<int32_t>>{{3, 0, 1, 1}, {5, 0, 1, 1}, {7, 0, 1, 1}}));
    EXPECT_EQ(Ranges(g.ruleSet[17]), (std::vector<std::vector<int32_t>>{{40, 0, 1, 1}}));
    // No member list is built yet, since a group with this flag is rebuilt at its next evaluation
    // anyway.
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) EXPECT_EQ(g.listSet[c], 0) << c;
    EXPECT_EQ(g.evalFlags, GRP_EVAL_ALWAYS);
    // No target, or a target that is gone: nothing happens.
    Grp_SetAutoAddTarget(0);
    // With no target the argument comes back unchanged, here 7, while a target group that does not
    // exist gives 0.
    EXPECT_EQ(Grp_AutoAddNewEntities(7), 7);
    Grp_SetAutoAddTarget(55);
    EXPECT_EQ(Grp_AutoAddNewEntities(7), 0);
}

}  // namespace
