// The splash window: which picture it shows (a 500 x 300 "zubsplsh.bmp" on the path, else the
// built-in one), and what closes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "app/splash.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Shared by the tests below: each one starts with a running shell, and the picture written into
// its working folder is what Splash_Create can find.
class Splash : public ShellTest {
protected:
    // A fatal failure inside StartShell is passed on here, so gtest skips the test body instead of
    // running it without a shell.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
    // A one-colour bitmap file of the given size in the working folder.
    void WritePicture(int w, int h, COLORREF c)
    {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, c);
        std::vector<uint8_t> dib;
        ASSERT_TRUE(Dib_Encode(px.data(), w, h, 24, BI_RGB, nullptr, 0, &dib));
        ASSERT_TRUE(Dib_WriteFile((dir.path + "/zubsplsh.bmp").c_str(), dib.data(), dib.size()));
    }
    // Reads the middle pixel of the splash window's own surface, so the window must be open. On a
    // 500 x 300 surface the index is 150 * 500 + 250 = 75250.
    static uint32_t Centre()
    {
        int w = 0, h = 0;
        const uint32_t* px = Dc_Pixels(Win_GetDC(Splash_Window()), &w, &h);
        return px[(h / 2) * w + w / 2];
    }
    static uint32_t BuiltInCentre()
    {
        DibPicture pic;
        const ResBitmap* res = Res_FindBitmap(623);
        EXPECT_NE(res, nullptr);
        // The top byte of 0xFFFFFFFF is never set by RGB(), so a picture that fails to load cannot
        // pass for a plain colour.
        if (res == nullptr || !Dib_ReadBmp(res->bytes, static_cast<size_t>(res->size), &pic)) return 0xFFFFFFFF;
        return pic.px[(pic.height / 2) * pic.width + pic.width / 2];
    }
};

TEST_F(Splash, PictureComesFromAFileOfTheRightSizeElseBuiltIn)
{
    // Red and blue differ widely (250 and 10), so swapped channels would fail the comparison.
    const COLORREF orange = RGB(250, 120, 10);
    WritePicture(SPLASH_WIDTH, SPLASH_HEIGHT, orange);
    Splash_Create();
    ASSERT_NE(Splash_Window(), 0u);
    EXPECT_EQ(Centre(), orange);
    RECT r{};
    Win_GetWindowRect(Splash_Window(), &r);
    EXPECT_EQ(r.right - r.left, SPLASH_WIDTH);
    EXPECT_EQ(r.left, (Win_GetSystemMetrics(SM_CXSCREEN) - SPLASH_WIDTH) / 2);
    Splash_Close(true);
    EXPECT_EQ(Splash_Window(), 0u);

    WritePicture(640, 480, orange);  // wrong size: the built-in picture
    Splash_Create();
    ASSERT_NE(Splash_Window(), 0u);
    EXPECT_EQ(Centre(), BuiltInCentre());
    Splash_Close(true);
}

TEST_F(Splash, ClosesOnClickTimerAndCommand)
{
    Splash_Create();
    ASSERT_NE(Splash_Window(), 0u);
    // A sent message is handled before the call returns, so no pumping is needed, unlike the timer
    // below.
    Win_SendMessage(Splash_Window(), WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Splash_Window(), 0u);

    Splash_Create();
    Splash_Close(false);  // start-up finished: 3 seconds more
    // Stops 10 ms short of the limit; the next step of 20 ms ends 10 ms past it. Each step is
    // pumped so that a due timer is delivered.
    Win_AdvanceClock(SPLASH_AFTER_START_MS - 10);
    Win_PumpMessages();
    EXPECT_NE(Splash_Window(), 0u);
    Win_AdvanceClock(20);
    Win_PumpMessages();
    EXPECT_EQ(Splash_Window(), 0u);

    Splash_Create();
    // The message goes to the main window, not the splash: opening a menu there is enough to close
    // it.
    Win_SendMessage(App_MainWindow(), WM_INITMENUPOPUP, 0, 0);
    EXPECT_EQ(Splash_Window(), 0u);
}

}  // namespace
