// The animation timer of the started shell stops while something lies over or beside the views
// that its frames would paint over or that runs a modal loop in which the timer fires: a status
// bar field's menu (stopped while it is tracked, running again after), the quick-info tip (stopped
// while shown, running again once hidden) and a click or button press in the toolbox.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_entry.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/toolbox.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/view_record.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_menu.h"
#include "tests/support/shell_fixture.h"
#include "views/anim_store.h"
#include "views/view_draw.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

constexpr UINT PROBE_MESSAGE = WM_USER + 7;

// What the probe saw when its message arrived.
struct ProbeSeen {
    bool arrived = false, inMenu = false, timerRan = false;
} s_seen;

LRESULT ProbeProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == PROBE_MESSAGE) {
        s_seen.arrived = true;
        s_seen.inMenu = Win_MenuLoopRunning();
        s_seen.timerRan = Anim_TimerRunning(nullptr);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

bool NeverHold() { return false; }

class AnimationPause : public ShellTest {
protected:
    HWND view = 0;
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartShell("ShowStatusBar=1\nTrackPick=1\nToolboxLib=" + dir.File("toolbox.zub") + "\n"));
        // Without a display the shell holds the timer; here the frames are meant to play.
        Anim_SetShellQueries(nullptr, NeverHold, nullptr);
        ASSERT_TRUE(View_NewViews(1, 0, 0, "v"));
        Win_PumpMessages();
        view = View_WindowOfSlot(0);
        ASSERT_NE(view, 0u);
        ASSERT_NO_FATAL_FAILURE(Animate());
        s_seen = ProbeSeen{};
    }
    // Gives the view the frames of an animation (a redraw frees them) and starts the timer.
    void Animate()
    {
        if (Anim_Store(view) == nullptr) {
            ViewRecord v;
            ASSERT_TRUE(Db_Read(View_IdOfSlot(0), &v));
            v.deform_style = DEFORM_STYLE_ANIMATE;
            v.anim_frames = 4;
            v.anim_delay = 100;
            v.item_draw[VIEW_ITEM_ANIMATED_STYLE] = 0;
            ASSERT_TRUE(Anim_AllocFrames(view, View_WindowDC(view), &v, false));
        }
        Anim_StartTimer(false);
        ASSERT_TRUE(Anim_TimerRunning(nullptr));
    }
    void TearDown() override
    {
        Anim_FreeFrames(view);
        Anim_SetShellQueries(nullptr, nullptr, nullptr);
        ShellTest::TearDown();
    }
    static void DeliverInput()
    {
        Win_PumpMessages();
        while (WinNull_PendingInput() > 0) Win_WaitMessage(), Win_PumpMessages();
    }
};

TEST_F(AnimationPause, StatusBarMenuStopsTheTimerWhileItIsTracked)
{
    WinClassInfo info{0, ProbeProc, 0, 0, 0, 0, 0, "AnimPauseProbe"};
    ASSERT_NE(Win_RegisterClass(&info), 0);
    const HWND probe = Win_CreateWindow(0, "AnimPauseProbe", "", WS_POPUP, 0, 0, 1, 1, 0, 0, nullptr);
    ASSERT_NE(probe, 0u);
    int32_t left = 0, right = 0;
    for (int32_t field : {0, 4}) {
        s_seen = ProbeSeen{};
        Status_FieldEdges(field, &left, &right);
        // The right click opens the field's menu; the probe message arrives inside its loop and
        // Escape closes it.
        WinNull_InputMessage(Status_Window(), WM_RBUTTONDOWN, 0, MAKELPARAM((left + right) / 2, 2 + Status_FieldHeight() / 2));
        WinNull_InputMessage(probe, PROBE_MESSAGE, 0, 0);
        WinNull_InputKey(VK_ESCAPE, true, false);
        WinNull_InputKey(VK_ESCAPE, false, false);
        DeliverInput();
        ASSERT_TRUE(s_seen.arrived) << field;
        EXPECT_TRUE(s_seen.inMenu) << field;
        EXPECT_FALSE(s_seen.timerRan) << "field " << field << ": the timer ran under the menu";
        EXPECT_TRUE(Anim_TimerRunning(nullptr)) << "field " << field << ": the timer stayed off after the menu";
    }
    Win_DestroyWindow(probe);
}

TEST_F(AnimationPause, QuickInfoTipStopsTheTimerUntilItIsHidden)
{
    CurveRecord curve{};
    curve.meshDivisions = 4;
    ASSERT_TRUE(Db_WriteBytes(DBT_CURVE, 1, &curve, DB_ALL_RECORD));
    RECT rc{};
    Win_GetClientRect(view, &rc);
    POINT at{rc.right / 2, rc.bottom / 2}, screen = at;
    Win_ClientToScreen(view, &screen);
    Win_SetCursorPos(screen.x, screen.y);
    ASSERT_EQ(Win_WindowFromPoint(screen), view);
    Status_StartQuickInfoTimer(at.x, at.y, View_IdOfSlot(0), DBT_CURVE, SET_MAIN, 1);
    Status_QuickInfoTimer();
    ASSERT_TRUE(Win_IsWindowVisible(Status_QuickInfoWindow()));
    EXPECT_FALSE(Anim_TimerRunning(nullptr));
    // A move within five pixels keeps the tip and the timer off; a larger one hides it.
    Status_HideQuickInfo(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 3, at.y), false);
    EXPECT_FALSE(Anim_TimerRunning(nullptr));
    Status_HideQuickInfo(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 20, at.y), false);
    EXPECT_FALSE(Win_IsWindowVisible(Status_QuickInfoWindow()));
    EXPECT_TRUE(Anim_TimerRunning(nullptr));
}

TEST_F(AnimationPause, ToolboxClicksAndButtonsStopTheTimer)
{
    const std::string make = std::string("/usr/bin/python3 ") + TARKO_FIXTURES + "/toolbox/make_toolbox.py '" +
                             dir.File("toolbox.zub") + "' good 7";
    ASSERT_EQ(std::system(make.c_str()), 0);
    Toolbox_Command();
    const HWND box = Toolbox_Window();
    ASSERT_NE(box, 0u);
    Win_PumpMessages();
    ASSERT_NO_FATAL_FAILURE(Animate());
    Win_SendMessage(box, WM_LBUTTONDOWN, 0, MAKELPARAM(60, 2));
    EXPECT_FALSE(Anim_TimerRunning(nullptr)) << "a click in the window";
    for (int32_t button : {TOOLBOX_FIRST_BUTTON, TOOLBOX_BACK_BUTTON}) {
        ASSERT_NO_FATAL_FAILURE(Animate());
        Win_SendMessage(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        EXPECT_FALSE(Anim_TimerRunning(nullptr)) << "button " << button;
    }
    Toolbox_Command();
}

}  // namespace
