// The View Window dialog, window re-creation under All Views with more windows than half the table,
// and the title-bar toggle: what is stored, which windows are replaced and that none is lost.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/entity_types.h"
#include "platform/win/win_backend.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_window_dialog.h"

namespace {

void ViewWindowDialogPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

bool HasCaption(HWND h) { return (Win_GetWindowLong(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }

}  // namespace

class ViewWindowDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_SetAllViews(false);
    }
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void Open(int32_t id)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::snprintf(v.title, sizeof v.title, "View %d", id);
        v.window_titlebar = 1;
        v.window_border = 2;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
};

TEST_F(ViewWindowDialogTest, OkStoresAndRecreatesCancelAndBadColourChangeNothing)
{
    Open(2);
    Open(1);
    const HWND before = View_WindowOfSlot(0);
    ViewWindowDialogPress('T', WINKEY_ALT);
    WinNull_InputText("  Front side  ");
    ViewWindowDialogPress('B', WINKEY_ALT);  // title bar off
    ViewWindowDialogPress('H', WINKEY_ALT);  // thin border
    ViewWindowDialogPress('S', WINKEY_ALT);  // solid
    ViewWindowDialogPress('C', WINKEY_ALT);
    WinNull_InputText("30588");
    ViewWindowDialogPress(VK_RETURN);
    View_WindowDialog(0);
    const ViewRecord v = View(1);
    EXPECT_STREQ(v.title, "Front side");
    EXPECT_EQ(v.window_titlebar, 0);
    EXPECT_EQ(v.window_border, 1);
    EXPECT_EQ(v.background_solid, 1);
    EXPECT_EQ(v.background_color, 30588);
    // The window was replaced by one without a caption; view 1 is still the active one.
    EXPECT_EQ(View_WindowCount(), 2);
    EXPECT_EQ(View_IdOfSlot(0), 1);
    EXPECT_NE(View_WindowOfSlot(0), before);
    EXPECT_FALSE(Win_IsWindow(before));
    EXPECT_FALSE(HasCaption(View_WindowOfSlot(0)));
    EXPECT_TRUE(HasCaption(View_WindowOfSlot(1)));

    // Cancel, and a colour beyond 30588 (the dialog stays open, then ends with Cancel headless).
    const HWND window = View_WindowOfSlot(0);
    const char* colours[] = {nullptr, "30589", "-1"};
    for (const char* colour : colours) {
        SCOPED_TRACE(colour != nullptr ? colour : "Cancel");
        ViewWindowDialogPress('A', WINKEY_ALT);
        if (colour != nullptr) {
            ViewWindowDialogPress('C', WINKEY_ALT);
            WinNull_InputText(colour);
            ViewWindowDialogPress(VK_RETURN);
        } else {
            ViewWindowDialogPress(VK_ESCAPE);
        }
        View_WindowDialog(0);
        const ViewRecord after = View(1);
        EXPECT_EQ(std::memcmp(&after, &v, sizeof v), 0);
        EXPECT_EQ(View_WindowOfSlot(0), window);
    }
}

TEST_F(ViewWindowDialogTest, AllViewsRecreatesEveryWindowOnceWithoutLosingOne)
{
    constexpr int32_t N = 14;  // more than half of the twenty slots
    for (int32_t id = N; id >= 1; id--) Open(id);
    HWND old[N];
    for (int32_t s = 0; s < N; s++) old[s] = View_WindowOfSlot(s);
    ViewWindowDialogPress('V', WINKEY_ALT);
    ViewWindowDialogPress('B', WINKEY_ALT);
    ViewWindowDialogPress('N', WINKEY_ALT);
    ViewWindowDialogPress('C', WINKEY_ALT);
    WinNull_InputText("12");
    ViewWindowDialogPress(VK_RETURN);
    View_WindowDialog(0);
    ASSERT_EQ(View_WindowCount(), N);
    for (int32_t s = 0; s < N; s++) {
        SCOPED_TRACE(s);
        // Same order, every window new; settings spread, titles kept.
        EXPECT_EQ(View_IdOfSlot(s), s + 1);
        EXPECT_FALSE(Win_IsWindow(old[s]));
        EXPECT_FALSE(HasCaption(View_WindowOfSlot(s)));
        const ViewRecord v = View(s + 1);
        EXPECT_EQ(v.window_titlebar, 0);
        EXPECT_EQ(v.window_border, 0);
        EXPECT_EQ(v.background_color, 12);
        EXPECT_EQ(std::string(v.title), "View " + std::to_string(s + 1));
    }
}

TEST_F(ViewWindowDialogTest, TitleBarToggle)
{
    Open(1);
    for (int32_t expected : {0, 1}) {
        const HWND h = View_WindowOfSlot(0);
        View_ToggleTitleBar(h);
        EXPECT_EQ(View(1).window_titlebar, expected);
        EXPECT_EQ(HasCaption(View_WindowOfSlot(0)), expected == 1);
        EXPECT_FALSE(Win_IsWindow(h));
        EXPECT_EQ(View_WindowCount(), 1);
    }
    // A maximised window keeps its title bar.
    const HWND h = View_WindowOfSlot(0);
    Win_ShowWindow(h, SW_MAXIMIZE);
    View_ToggleTitleBar(h);
    EXPECT_EQ(View(1).window_titlebar, 1);
    EXPECT_EQ(View_WindowOfSlot(0), h);
}
