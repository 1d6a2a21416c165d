// The animation frame store: the play position's step in both cycles (one frame included), the
// frames an animated view keeps, and the one timer on the window layer's clock that advances
// windows of different delays at their own pace.
#include <cstring>

#include "core/entity_types.h"
#include "core/shell.h"
#include "tests/views/views_fixture.h"
#include "views/anim_store.h"
#include "views/pic_export.h"
#include "views/view_draw.h"
#include "views/view_record_ops.h"

namespace {

HWND s_main = 0;
int32_t s_ticks = 0;

LRESULT MainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_TIMER && w == ANIM_TIMER_ID) {
        s_ticks++;
        Anim_Tick(false, true, false);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

class AnimStoreTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        Anim_Reset();
        WinClassInfo info{0, MainProc, 0, 0, 0, 0, 0, "AnimMain"};
        ASSERT_NE(Win_RegisterClass(&info), 0);
        s_main = Win_CreateWindow(0, "AnimMain", "main", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
        ShellHooks hooks{};
        hooks.mainWindow = [] { return s_main; };
        Shell_InstallHooks(hooks);
        s_ticks = 0;
    }
    void TearDown() override
    {
        Anim_Reset();
        Shell_ResetHooks();
        ViewsTest::TearDown();
    }
    // Opens view id as an animated view of `frames` frames and `delay` ms and makes its store.
    static HWND OpenAnimated(int32_t id, int16_t frames, int16_t delay, int16_t mode)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.deform_style = DEFORM_STYLE_ANIMATE;
        v.anim_frames = frames;
        v.anim_delay = delay;
        v.item_label_mode[VIEW_ITEM_ANIMATED_STYLE] = mode;
        v.item_draw[VIEW_ITEM_ANIMATED_STYLE] = 0;
        v.item_color_mode[VIEW_ITEM_ANIMATED_STYLE] = 0;
        if (!Put(DBT_VIEW, SET_MAIN, id, &v)) return 0;
        if (!View_CreateWindow(0, false, 10 * id, 10 * id, 10 * id + 120, 10 * id + 90, v.title, true, 2, id)) return 0;
        HWND h = View_WindowOfSlot(View_SlotOfView(id));
        Anim_FreeFrames(h);  // whatever a first paint made
        return Anim_AllocFrames(h, View_WindowDC(h), &v, false) ? h : 0;
    }
};

TEST(AnimNextFrame, StepsThroughBothCyclesAndWrapsAtTheEnd)
{
    struct Case {
        uint32_t count;
        bool forward, full;
        uint32_t start;
        int32_t frames[8];  // the frames shown by eight steps from start
    } cases[] = {
        {4, true, true, 0, {1, 2, 3, 2, 1, 0, 1, 2}},   {4, true, false, 0, {1, 2, 3, 0, 1, 2, 3, 0}},
        {4, false, true, 0, {1, 2, 3, 2, 1, 0, 1, 2}},  // from 0 back to position 5 (frame 1)
        {4, false, false, 0, {3, 2, 1, 0, 3, 2, 1, 0}}, {2, true, true, 0, {1, 0, 1, 0, 1, 0, 1, 0}},
        {1, true, true, 0, {0, 0, 0, 0, 0, 0, 0, 0}},  // one frame in full cycle stays on frame 0
        {1, false, true, 0, {0, 0, 0, 0, 0, 0, 0, 0}},  {1, true, false, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {4, true, true, 9, {0, 1, 2, 3, 2, 1, 0, 1}},  // a position past the cycle wraps
    };
    for (const Case& c : cases) {
        uint32_t p = c.start;
        for (int i = 0; i < 8; i++) {
            const int32_t f = Anim_NextFrame(p, c.count, c.forward, c.full, &p);
            EXPECT_EQ(f, c.frames[i]) << c.count << (c.forward ? " fwd " : " back ") << (c.full ? "full" : "half")
                                      << " step " << i;
            EXPECT_LT(p, c.full ? 2 * c.count : c.count);
        }
    }
    uint32_t p = 0;
    Anim_NextFrame(0, 4, false, true, &p);
    EXPECT_EQ(p, 5u);  // 2n - 3
}

TEST_F(AnimStoreTest, OneTimerAdvancesSlowerWindowsOnEveryKthTick)
{
    HWND fast = OpenAnimated(1, 4, 100, 0);
    HWND slow = OpenAnimated(2, 4, 300, 2);
    ASSERT_NE(fast, 0u);
    ASSERT_NE(slow, 0u);
    EXPECT_TRUE(Anim_IsAnimating(true));
    EXPECT_EQ(Anim_Store(fast)->full_cycle, 1);
    EXPECT_EQ(Anim_Store(slow)->full_cycle, 0);
    PicFrames f{};
    ASSERT_TRUE(Anim_GetFrames(fast, &f));
    EXPECT_EQ(f.count, 4);
    EXPECT_TRUE(f.fullCycle);

    Anim_StartTimer(false);
    uint32_t period = 0;
    ASSERT_TRUE(Anim_TimerRunning(&period));
    EXPECT_EQ(period, 100u);
    for (int i = 0; i < 60 && s_ticks < 6; i++) {
        Win_AdvanceClock(100);
        MSG m;
        while (Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE)) Win_DispatchMessage(&m);
    }
    ASSERT_EQ(s_ticks, 6);
    EXPECT_EQ(Anim_Store(fast)->position, 0u);  // six steps round a cycle of six positions
    EXPECT_EQ(Anim_Store(slow)->position, 2u);  // every third tick

    // Pausing all stops the timer; a forced step moves a paused window and leaves it paused.
    Anim_StopTimer(true);
    EXPECT_FALSE(Anim_TimerRunning(nullptr));
    EXPECT_EQ(Anim_Store(fast)->paused, 1);
    Anim_Tick(true, true, false);
    EXPECT_EQ(Anim_Store(fast)->position, 1u);
    EXPECT_EQ(Anim_Store(fast)->paused, 1);

    // Freeing every store: nothing animates and starting the timer starts nothing.
    Anim_FreeFrames(fast);
    Anim_FreeFrames(slow);
    EXPECT_FALSE(Anim_IsAnimating(true));
    Anim_StartTimer(true);
    EXPECT_FALSE(Anim_TimerRunning(nullptr));
}

}  // namespace
