// The entity selection dialog: the driver's results, evaluation, Cancel and previous entries, and
// the window's buttons, entry checks and group entries, over a model with gaps in its node IDs.
#include <functional>

#include "core/records/node_record.h"

#include "tests/input/select_fixture.h"

namespace {

// keys queues the input before the dialog opens, and members lists the expected IDs in ascending
// order, as Members returns them from the bit set.
struct EntryCase {
    const char* name;
    std::function<void()> keys;
    std::vector<int32_t> members;
};

TEST_F(SelectTest, EntriesEvaluateIntoTheBitSet)
{
    const EntryCase cases[] = {
        {"1 to 20 by 2 over the gaps",
         [] {
             // 1 to 20 by 2 gives ten odd numbers, but the model has no node 11, so nine remain.
             // OK takes the entry still standing in the fields; More is not needed for the last
             // one.
             Alt('I');
             Type("1");
             Alt('T');
             Type("20");
             Alt('B');
             Type("2");
             Alt('O');
         },
         {1, 3, 5, 7, 9, 13, 15, 17, 19}},
        {"exclude before a covering add",
         [] {
             // An exclusion holds wherever it stands in the list: 5 stays out although the later 1
             // to 10 covers it. Node 4 does not exist, which leaves eight members.
             Alt('X');
             Alt('I');
             Type("5");
             Alt('M');
             Alt('A');
             Alt('I');
             Type("1");
             Alt('T');
             Type("10");
             Alt('M');
             Alt('O');
         },
         {1, 2, 3, 6, 7, 8, 9, 10}},
        {"remove before the add does nothing",
         [] {
             // A removal works on what has been gathered so far. Nothing has been yet, so the
             // following 1 to 6 still brings in node 3.
             Alt('R');
             Alt('I');
             Type("3");
             Alt('M');
             Alt('A');
             Alt('I');
             Type("1");
             Alt('T');
             Type("6");
             Alt('O');
         },
         {1, 2, 3, 5, 6}},
        {"remove after the add",
         [] {
             // The same two entries in the other order: 1 to 6 gathers 1, 2, 3, 5 and 6, then the
             // removal takes 3 out.
             Alt('I');
             Type("1");
             Alt('T');
             Type("6");
             Alt('M');
             Alt('R');
             Alt('I');
             Type("3");
             Alt('O');
         },
         {1, 2, 5, 6}},
        {"a zero start with a stop",
         [] {
             // The zero start is accepted, but no ID 0 reaches the result.
             Alt('I');
             Type("0");
             Alt('T');
             Type("3");
             Alt('O');
         },
         {1, 2, 3}},
        {"group members",
         [] {
             Alt('G');
             Type("1");
             Alt('O');
         },
         {2, 3, 5}},
        {"select all",
         [] {
             Alt('S');
             Alt('I');
             // Select All has already stored its entry; the start field is emptied so that OK does
             // not add another. Of the IDs 1 to 30, nodes 4, 11, 12 and 25 are missing, so 26 are
             // counted.
             Erase();
             Alt('O');
         },
         {1, 2, 3, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30}},
    };
    for (const EntryCase& c : cases) {
        c.keys();
        const int32_t n = SelectNodes();
        EXPECT_EQ(n, static_cast<int32_t>(c.members.size())) << c.name;
        EXPECT_EQ(Members(DBT_ID_BITS, 1), c.members) << c.name;
        EXPECT_EQ(LastLine(), std::to_string(c.members.size()) + " Node(s) Selected...") << c.name;
        // The bit set is dropped so that one case's members cannot show up in the next.
        Db_DeleteSet(DBT_ID_BITS, 1);
    }
}

TEST_F(SelectTest, OkWithoutEntriesCountsZeroAndDeletesTheList)
{
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 9));  // cleared first
    Alt('I');
    Erase();  // the field opens with the highest node ID
    Alt('O');
    // An empty selection confirmed with OK returns 0, which callers can tell from the -1 of
    // Cancel.
    EXPECT_EQ(SelectNodes(), 0);
    EXPECT_EQ(LastLine(), "0 Node(s) Selected...");
    EXPECT_TRUE(Id_IsNone(Db_NextId(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1, 1, 1)));
    EXPECT_TRUE(Ranges(DBT_ID_RANGES, 1).empty());
}

TEST_F(SelectTest, GroupWithoutMembersReportsAndStillCloses)
{
    Alt('G');
    Type("2");
    Alt('O');
    EXPECT_EQ(SelectNodes(), 0);
    char line[MSG_HISTORY_RECORD_SIZE];
    bool seen = false;
    // The whole history is searched because the message need not be the last line.
    for (int32_t i = 0; i <= Msg_LineCount(); i++)
        if (Msg_ReadHistoryLine(i, line) && std::string(line) == "No Nodes Available in Group 2.") seen = true;
    EXPECT_TRUE(seen);
}

TEST_F(SelectTest, CancelRestoresTheListAsAtEntry)
{
    // Two entries are in place before the dialog opens: add 2 to 6, then exclude 3.
    Append(1, 2, 6, 1, IDRANGE_ADD);
    Append(1, 3, 0, 1, IDRANGE_EXCLUDE);
    const auto before = Ranges(DBT_ID_RANGES, 1);
    Alt('I');
    Type("7");
    Alt('M');
    Alt('D');  // deletes the new last entry
    // The second delete is aimed at an entry that was there at the start, so Cancel has to bring
    // back a deleted entry as well as drop a new one.
    Alt('D');
    Escape();
    // The 0 keeps the list as it is at entry; without it the selection starts from a cleared list
    // and there would be nothing to restore.
    EXPECT_EQ(SelectNodes(SEL_MODE_IDS_GROUPS, 0), -1);
    EXPECT_EQ(Ranges(DBT_ID_RANGES, 1), before);

    // Now from an empty list: Cancel must leave it empty although More has stored an entry.
    Db_DeleteSet(DBT_ID_RANGES, 1);
    Alt('I');
    Type("7");
    Alt('M');
    Escape();
    EXPECT_EQ(SelectNodes(SEL_MODE_IDS_GROUPS, 0), -1);
    EXPECT_TRUE(Ranges(DBT_ID_RANGES, 1).empty());
}

TEST_F(SelectTest, ExistingEntriesStayAndPreviousRecallsTheLastOk)
{
    Append(1, 2, 3, 1, IDRANGE_ADD);
    Alt('I');
    Erase();
    Alt('O');
    // The field was emptied, so both nodes come from the entry 2 to 3 that was already in the
    // list.
    EXPECT_EQ(SelectNodes(SEL_MODE_IDS_GROUPS, 0), 2);
    // The entry of that OK comes back with Previous in a later selection.
    Alt('P');
    Alt('I');
    Erase();
    Alt('O');
    // This call clears the list first, so nodes 2 and 3 can have come from Previous alone.
    EXPECT_EQ(SelectNodes(), 2);
    EXPECT_EQ(Members(DBT_ID_BITS, 1), (std::vector<int32_t>{2, 3}));
}

// Missing IDs: mode 1 takes them without a question; 16 and 17 ask (the unanswered question is No,
// the dialog stays open and the run out of input cancels it).
TEST_F(SelectTest, MissingIdsAreQuestionedOnlyInTheExistenceModes)
{
    for (int32_t mode : {SEL_MODE_RULE_IDS, SEL_MODE_IDS, SEL_MODE_IDS_GROUPS}) {
        // The count is taken before each run, so a rise shows that a question went unanswered by
        // the queued keys.
        const int32_t answers = Win_HeadlessAnswerCount();
        Alt('I');
        Type("40");
        Alt('O');
        const int32_t n = SelectNodes(mode);
        if (mode == SEL_MODE_RULE_IDS) {
            // Node 40 does not exist, so nothing is counted, yet the entry itself is kept. Its
            // numbers are entry number, start, stop, step and method: {1, 40, 0, 1, 1} adds the
            // single ID 40, a stop of 0 meaning no range.
            EXPECT_EQ(n, 0);
            EXPECT_EQ(Win_HeadlessAnswerCount(), answers);
            EXPECT_EQ(Ranges(DBT_ID_RANGES, 1), (std::vector<std::vector<int32_t>>{{1, 40, 0, 1, 1}}));
        } else {
            EXPECT_EQ(n, -1) << mode;
            EXPECT_GT(Win_HeadlessAnswerCount(), answers) << mode;
            EXPECT_TRUE(Ranges(DBT_ID_RANGES, 1).empty()) << mode;
        }
    }
}

TEST_F(SelectTest, YesToTheRangeQuestionTakesTheEntry)
{
    Alt('I');
    Type("40");
    Alt('O');
    Enter();  // Yes
    // Yes keeps the entry, but it does not create the node: the list holds 40 and the count is
    // still 0.
    EXPECT_EQ(SelectNodes(), 0);
    EXPECT_EQ(Ranges(DBT_ID_RANGES, 1), (std::vector<std::vector<int32_t>>{{1, 40, 0, 1, 1}}));
}

int g_dialogs = 0;
void CountDialog() { g_dialogs++; }

TEST_F(SelectTest, NoEntityOfTheTypeReturnsZeroWithoutADialog)
{
    DlgProgramHooks hooks{};
    hooks.beforeDialog = CountDialog;
    Dlg_SetProgramHooks(&hooks);
    g_dialogs = 0;
    // The model holds no elements, so the driver returns 0 before any dialog starts; the hook's
    // counter proves that none was opened.
    EXPECT_EQ(Dlg_SelectEntities(0, SEL_MODE_IDS_GROUPS, GRULE_NONE, GCAT_ELEMENT, DBT_ELEMENT, 0, DBT_ID_RANGES, 1, 1,
                                 DBT_ID_BITS, 1, 1, 1),
              0);
    EXPECT_EQ(g_dialogs, 0);
    EXPECT_EQ(LastLine(), "Command not Available. No Element(s) Currently Exist.");
    Dlg_SetProgramHooks(nullptr);
}

// ---- the window, driven through its controls

class SelectWindow : public SelectTest {
protected:
    // Does the driver's part by hand: a fresh state, then a window that stays open for the test to
    // work on. The state has to be filled before the window is created, since the dialog procedure
    // reads it while initialising. The caller destroys the window.
    HWND Open(int32_t mode, int32_t type, int32_t templ)
    {
        SelectionState& s = Sel_State();
        s = SelectionState{};
        s.mode = mode;
        s.entityType = s.titleType = type;
        s.rule = s.callerRule = GRULE_NONE;
        s.category = Grp_TypeToCategory(type);
        s.rangeType = DBT_ID_RANGES;
        s.rangeList = 1;
        s.bitsType = DBT_ID_BITS;
        s.bitsList = 1;
        HWND dlg = Win_CreateDialog(0, Res_FindDialog(templ), Sel_DialogProc, 0);
        EXPECT_NE(dlg, 0u);
        return dlg;
    }
    // The message is sent, not posted, so the button's work is finished when this returns and the
    // list can be checked at once.
    static void Click(HWND dlg, int32_t id) { Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Fills the start, stop and step fields and stores nothing; a click on 12505 does that. An
    // empty string leaves a field blank.
    static void Entry(HWND dlg, const char* from, const char* to, const char* by)
    {
        Win_SetDlgItemText(dlg, 11701, from);
        Win_SetDlgItemText(dlg, 11702, to);
        Win_SetDlgItemText(dlg, 11703, by);
    }
    // Returns row k, counted from 0, of the entry list. A row shows the method sign, a tab and the
    // numbers: "+\t5,9,2" for 5 to 9 by 2, "x\t7" for an excluded 7.
    static std::string Line(HWND dlg, int32_t k)
    {
        char text[64] = "";
        Win_SendDlgItemMessage(dlg, 18500, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

TEST_F(SelectWindow, DeleteOfTheFirstOfThreeRenumbers)
{
    HWND dlg = Open(SEL_MODE_IDS_GROUPS, DBT_NODE, 44);
    Entry(dlg, "1", "", "1");
    Click(dlg, 12505);
    Entry(dlg, "5", "9", "2");
    Click(dlg, 12505);
    Win_CheckRadioButton(dlg, 14001, 14003, 14003);
    Entry(dlg, "7", "", "1");
    Click(dlg, 12505);
    EXPECT_EQ(Line(dlg, 1), "+\t5,9,2");
    EXPECT_EQ(Line(dlg, 2), "x\t7");
    Win_SendDlgItemMessage(dlg, 18500, LB_SETCURSEL, 0, 0);
    Click(dlg, 12506);
    // Entries 2 and 3 move up to 1 and 2 in the database, so entry numbers keep matching the list
    // rows, one above the row index. The -1 marks the exclusion.
    EXPECT_EQ(Ranges(DBT_ID_RANGES, 1), (std::vector<std::vector<int32_t>>{{1, 5, 9, 2, 1}, {2, 7, 0, 1, -1}}));
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 18500, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Line(dlg, 0), "+\t5,9,2");
    Win_DestroyWindow(dlg);
}

TEST_F(SelectWindow, SelectAllAddsTheWholeRangeOfTheMode)
{
    struct Case {
        int32_t mode, type, templ;
        int32_t from, to;
    } cases[] = {
        {SEL_MODE_IDS_GROUPS, DBT_NODE, 44, 1, 30},    {SEL_MODE_RULE_IDS, DBT_NODE, 44, 0, 30},
        {SEL_MODE_RULE_IDS, DBT_CSYS, 44, 0, 2},       {SEL_MODE_ELEM_TYPES, DBT_ELEMENT, 45, 1, 31},
        {SEL_MODE_MATL_TYPES, DBT_MATERIAL, 45, 1, 6}, {SEL_MODE_SHAPES, DBT_ELEMENT, 423, 1, 13},
    };
    for (const Case& c : cases) {
        // Starting from an empty list makes the new entry number 1 in each case. The same node
        // type gives 1 to 30 or 0 to 30 depending on the mode.
        Db_DeleteSet(DBT_ID_RANGES, 1);
        HWND dlg = Open(c.mode, c.type, c.templ);
        Win_CheckRadioButton(dlg, 14001, 14003, 14003);  // Exclude checked: Select All still adds
        Click(dlg, 12503);
        EXPECT_EQ(Ranges(DBT_ID_RANGES, 1), (std::vector<std::vector<int32_t>>{{1, c.from, c.to, 1, 1}})) << c.mode;
        Win_DestroyWindow(dlg);
    }
}

TEST_F(SelectWindow, BadEntriesAreRefusedWithTheirMessages)
{
    HWND dlg = Open(SEL_MODE_IDS_GROUPS, DBT_NODE, 44);
    struct Case {
        const char *from, *to, *message;
    } cases[] = {
        {"9", "3", "Range Stop ( 3 ) must be greater than Start ( 9 )."},
        {"100000000", "", "Specified Value 100000000 is not within Allowable Range ( 0 to 99999999 )."},
        {"1", "100000000", "Specified Value 100000000 is not within Allowable Range ( 0 to 99999999 )."},
    };
    // The largest ID allowed is 99999999, so 100000000 is refused as a start and as a stop alike,
    // and a refused entry must leave the list empty.
    for (const Case& c : cases) {
        Entry(dlg, c.from, c.to, "1");
        Click(dlg, 12505);
        EXPECT_EQ(LastLine(), c.message);
        EXPECT_TRUE(Ranges(DBT_ID_RANGES, 1).empty()) << c.from;
    }
    // A group that does not exist, then one that was deleted since the list was filled.
    Win_SetDlgItemText(dlg, 19503, "9");
    Click(dlg, 12505);
    // The number fields still hold 1 and 100000000 from the last case, yet the expected message is
    // about the group.
    EXPECT_EQ(LastLine(), "Group 9 Does Not Exist.");
    EXPECT_TRUE(Ranges(DBT_ID_RANGES, 1).empty());
    Win_DestroyWindow(dlg);
}

TEST_F(SelectWindow, GroupsAddNothingWhileAMethodIsActive)
{
    HWND dlg = Open(SEL_MODE_IDS_GROUPS, DBT_NODE, 44);
    SelectionState& s = Sel_State();
    s.methodsOffered = 1;
    s.idMethod = 2637;
    // A current method that differs from idMethod counts as active. Group 1 exists and has nodes,
    // so the refusal comes from the method and not from the group.
    s.currentMethod = 2642;  // nodes by colour
    s.rule = GRULE_NODE_COLOR;
    Win_SetDlgItemText(dlg, 19503, "1");
    Click(dlg, 12505);
    EXPECT_EQ(LastLine(), "Selection using Groups not Allowed.");
    EXPECT_TRUE(Ranges(DBT_ID_RANGES, 1).empty());
    Win_DestroyWindow(dlg);
}

TEST_F(SelectWindow, RegionEntriesFromOutsideAreListed)
{
    HWND dlg = Open(SEL_MODE_IDS_GROUPS, DBT_NODE, 44);
    // These entries go straight into the database, and the window does not know of them until
    // command 12520 makes it fill its list again.
    Append(1, 3, 8, 1, IDRANGE_ADD);
    Append(1, 6, 0, 1, IDRANGE_REMOVE);
    Win_SendMessage(dlg, WM_COMMAND, 12520, 0);
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 18500, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Line(dlg, 1), "-\t6");
    Win_DestroyWindow(dlg);
}

}  // namespace

namespace {

int32_t g_method = 0;
// Stands in for the user's choice in the method popup. It answers with g_method just for the
// expected menu and current method; any other call gets 0, and the test then fails on its results.
int32_t ChooseMethod(HWND, int32_t, int32_t, int32_t menuId, int32_t current, int32_t, int32_t)
{
    return menuId == 3108 && current == 2637 ? g_method : 0;
}

// A method's entries (here nodes whose colour to match) become ID ranges of the caller's list at OK; the previous
// entry of the type then holds those ranges, not the method's entries.
TEST_F(SelectTest, MethodValuesBecomeIdRanges)
{
    NodeRecord node{};
    int32_t one = 1;
    ASSERT_TRUE(Db_Read(one, &node, 1));
    // Nodes 6 and 9 become copies of node 1 apart from the colour. The expected pair relies on no
    // other node having colour 77.
    node.color = 77;
    for (int32_t id : {6, 9}) ASSERT_TRUE(Put(DBT_NODE, 1, id, &node));
    SelectUiHooks hooks{};
    hooks.trackMethodPopup = ChooseMethod;
    Sel_SetUiHooks(&hooks);
    g_method = 2642;  // nodes by colour
    Alt('H');
    Alt('I');
    Type("6");  // the nodes of node 6's colour
    Alt('O');
    EXPECT_EQ(SelectNodes(), 2);
    EXPECT_EQ(Members(DBT_ID_BITS, 1), (std::vector<int32_t>{6, 9}));
    // The 6 that was typed named a node whose colour to match, not an ID to take. At OK it is
    // replaced by one single-ID entry for each match, 6 and 9.
    EXPECT_EQ(Ranges(DBT_ID_RANGES, 1), (std::vector<std::vector<int32_t>>{{1, 6, 0, 1, 1}, {2, 9, 0, 1, 1}}));
    EXPECT_EQ(Ranges(DBT_PREV_SELECTION, DBT_NODE), Ranges(DBT_ID_RANGES, 1));
    // Choosing by colour must not leave the state on another entity type.
    EXPECT_EQ(Sel_State().entityType, DBT_NODE);
    Sel_SetUiHooks(nullptr);
}

}  // namespace
