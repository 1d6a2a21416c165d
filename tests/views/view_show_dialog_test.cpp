// View Show: the kinds offered by what the model holds, the settings the dialog reads (kept after
// Cancel once read, never with a bad colour), and the preview of a selection list.
#include "core/db/db_format.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/node_record.h"
#include "platform/win/win_backend.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_passes.h"
#include "views/view_record_ops.h"
#include "views/view_show_dialog.h"

namespace {

void ViewShowDialogPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

}  // namespace

class ViewShowDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_ShowSettingsReset();
        View_PassesReset();
        View_SetAllViews(false);
        ViewRecord v;
        View_InitDefault(&v, 0);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, 1));
    }
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void AddNodes(int32_t count)
    {
        for (int32_t id = 1; id <= count; id++) {
            NodeRecord n{};
            n.x = id;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        }
    }
};

TEST_F(ViewShowDialogTest, KindsFollowTheModelAndTheDialogReadsTheSettings)
{
    // Empty model: every kind is disabled, so none can be chosen and OK gives Coord Sys.
    View_ShowSettings()->kind = 5;
    ViewShowDialogPress('N', WINKEY_ALT);
    ViewShowDialogPress(VK_RETURN);
    EXPECT_TRUE(View_ShowDialog(0, 0, 0));  // the selection then ends headless with Cancel
    EXPECT_EQ(View_ShowSettings()->kind, 0);

    // With nodes, Node can be chosen; the colour, mode and flags are read on OK.
    AddNodes(3);
    ViewShowDialogPress('N', WINKEY_ALT);
    ViewShowDialogPress('R', WINKEY_ALT);  // Entity Color
    ViewShowDialogPress('B', WINKEY_ALT);  // erase first
    ViewShowDialogPress('L', WINKEY_ALT);  // label off
    ViewShowDialogPress('C', WINKEY_ALT);
    WinNull_InputText("30588");
    ViewShowDialogPress(VK_RETURN);
    EXPECT_TRUE(View_ShowDialog(0, 0, 0));
    const ViewShowSettings s = *View_ShowSettings();
    EXPECT_EQ(s.kind, 5);
    EXPECT_EQ(s.colorMode, 0);
    EXPECT_EQ(s.color, 30588);
    EXPECT_EQ(s.eraseFirst, 1);
    EXPECT_EQ(s.labelWithId, 0);

    // A colour beyond 30588 keeps the dialog open (headless it then ends with Cancel); what was read
    // when the focus left the Show Color button stays, the bad colour never does.
    ViewShowDialogPress('S', WINKEY_ALT);
    ViewShowDialogPress('C', WINKEY_ALT);
    WinNull_InputText("30589");
    ViewShowDialogPress(VK_RETURN);
    EXPECT_TRUE(View_ShowDialog(0, 0, 0));
    EXPECT_TRUE(Printed("30589"));
    EXPECT_EQ(View_ShowSettings()->colorMode, 1);
    EXPECT_EQ(View_ShowSettings()->color, 30588);
}

TEST_F(ViewShowDialogTest, PreviewShowsTheCallersListInTheShowColour)
{
    AddNodes(4);
    const int32_t list = 77;
    for (int32_t id : {1, 3, 4}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, list, id));
    EXPECT_TRUE(View_ShowDialog(0, DBT_NODE, list));
    EXPECT_EQ(View_ShowSettings()->kind, 5);
    const ViewShowOptions& o = View_ShowOptions();
    EXPECT_EQ(o.item, VIEW_ITEM_NODE);
    EXPECT_EQ(o.showColor, 1);
    EXPECT_EQ(o.color, 24600);
    EXPECT_EQ(o.labelWithId, 1);
    // The list stays the caller's; the paint has used up the change log.
    EXPECT_EQ(IdList_Next(DBT_ID_BITS, list, -1), 1);
    int32_t key = 1;
    DbChangeEntry e;
    EXPECT_FALSE(Db_Read(key, &e));
    // A type outside the seven kinds shows nothing.
    EXPECT_FALSE(View_ShowDialog(0, DBT_MATERIAL, list));
    EXPECT_EQ(View_ShowSettings()->kind, 5);
}
