// The messages-and-lists window of the started shell: horizontal scrolling limits, copying the
// history to the clipboard, docking that would not fit, and the window's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/messages/message_window.h"
#include "app/preferences.h"
#include "core/msg/message_output.h"
#include "input/dialog_runner.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_io.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_paint.h"
#include "tests/support/shell_fixture.h"

namespace {

// Drives the message window of a started shell with window messages and printed lines, then checks
// scroll offsets, clipboard text, screen rectangles and pixels. Each test calls Start with the
// preference lines it needs; Start brings up the shell, requires a window and a character width,
// and drains the queue so that measurements see a settled layout. Expected sizes are worked out
// from the window's own line height and character width, so they do not depend on one font.
class MessageWindow : public ShellTest {
protected:
    void Start(const std::string& keys)
    {
        ASSERT_NO_FATAL_FAILURE(StartShell(keys));
        ASSERT_NE(Msg_Window(), 0u);
        ASSERT_GT(Msg_CharWidth(), 0);
        Win_PumpMessages();
    }
    static std::string NewestLine()
    {
        char line[MSG_HISTORY_RECORD_SIZE];
        // Lines are numbered from 1, so the count is also the number of the newest line.
        Msg_ReadHistoryLine(Msg_LineCount(), line);
        return line;
    }
};

TEST_F(MessageWindow, HorizontalScrollingStopsAtTheLastColumn)
{
    ASSERT_NO_FATAL_FAILURE(Start("ShowStatusBar=0\n"));
    RECT client;
    Msg_GetClientRect(&client);
    // Whole columns only: a client 645 wide with characters 8 wide gives 80.
    const int32_t columns = (client.right - client.left) / Msg_CharWidth();
    ASSERT_GT(columns, 10);
    ASSERT_LT(columns, MSGWIN_COLUMNS);
    // The largest offset that still fills the view. With 80 columns visible it is MSGWIN_COLUMNS -
    // 80.
    const int32_t last = MSGWIN_COLUMNS - columns;

    // The steps must outnumber the distance to the end; the surplus ones show that the offset
    // stays at the limit.
    for (int32_t i = 0; i < 400; ++i) Win_SendMessage(Msg_Window(), WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(Msg_HorzOffset(), last);
    EXPECT_EQ(Win_GetScrollPos(Msg_Window(), SB_HORZ), last);

    // Page right near the end jumps to the last column; page left goes back by half a page.
    Win_SendMessage(Msg_Window(), WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(Msg_HorzOffset(), 0);
    // The thumb position travels in the upper 16 bits of wParam, above the scroll code.
    Win_SendMessage(Msg_Window(), WM_HSCROLL, SB_THUMBPOSITION | ((last - 2) << 16), 0);
    EXPECT_EQ(Msg_HorzOffset(), last - 2);
    Win_SendMessage(Msg_Window(), WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_EQ(Msg_HorzOffset(), last);
    Win_SendMessage(Msg_Window(), WM_HSCROLL, SB_PAGELEFT, 0);
    // Half a page in whole columns, 40 for 81 visible, and not below column 0 when the view is
    // wide.
    EXPECT_EQ(Msg_HorzOffset(), last - columns / 2 > 0 ? last - columns / 2 : 0);

    // A new line brings the view back to column 0.
    Msg_PrintText(MSGF_NEWLINE, 0, "back to the start");
    EXPECT_EQ(Msg_HorzOffset(), 0);
}

TEST_F(MessageWindow, CopyWithoutSelectionTakesEveryRetainedLine)
{
    ASSERT_NO_FATAL_FAILURE(Start("ScrollBufferLines=5\n"));
    for (int32_t i = 1; i <= 7; ++i) Msg_PrintText(MSGF_NEWLINE, 0, "line %d", i);
    // A continued segment is part of its line.
    Msg_PrintText(MSGF_HILITE, 0, " more");
    // The pair -1, -1 stands for no selection.
    Msg_SetSelection(-1, -1);
    Msg_CopyToClipboard();
    char text[1024] = {};
    ASSERT_GT(Win_GetClipboardText(text, sizeof text), 0);
    // Capacity 5: the newest five lines only.
    EXPECT_STREQ(text, "line 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7 more\r\n");

    // A selection copies only its lines, whichever way it was dragged.
    Msg_SetSelection(Msg_LineCount() - 1, Msg_LineCount() - 2);
    Msg_CopyToClipboard();
    ASSERT_GT(Win_GetClipboardText(text, sizeof text), 0);
    EXPECT_STREQ(text, "line 5\r\nline 6\r\n");
}

TEST_F(MessageWindow, DockingTooTallReportsAndKeepsThePlacement)
{
    ASSERT_NO_FATAL_FAILURE(Start("ShowStatusBar=0\nMWinHeight=5\n"));
    EXPECT_FALSE(Msg_Bare());
    RECT before;
    Win_GetWindowRect(Msg_Window(), &before);
    // The outer height has the frame twice, for the top and bottom edges, besides the five text
    // lines and the caption.
    EXPECT_EQ(before.bottom - before.top,
              5 * Msg_LineHeight() + 2 * Win_GetSystemMetrics(SM_CYFRAME) + Win_GetSystemMetrics(SM_CYSIZE) + 16);

    // Dock/Undock twice comes back to the docked place.
    EXPECT_FALSE(Msg_DockWindow(true));
    EXPECT_TRUE(Msg_Undocked());
    // With true the call switches between docked and undocked, and its result tells whether the
    // window is docked afterwards: false the first time, true now.
    EXPECT_TRUE(Msg_DockWindow(true));
    RECT again;
    Win_GetWindowRect(Msg_Window(), &again);
    EXPECT_EQ(std::memcmp(&again, &before, sizeof before), 0);

    // 5000 lines cannot fit, so docking again has to leave the old rectangle and say so in the
    // newest line.
    Pref_Record().MWinHeight = 5000;
    Msg_DockWindow(false);
    EXPECT_NE(NewestLine().find("Message Window too Large."), std::string::npos) << NewestLine();
    RECT after;
    Win_GetWindowRect(Msg_Window(), &after);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
}

TEST_F(MessageWindow, BareAboveTheStatusBar)
{
    ASSERT_NO_FATAL_FAILURE(Start("ShowStatusBar=1\nMWinHeight=4\n"));
    EXPECT_TRUE(Msg_Bare());
    RECT wr, area;
    Win_GetWindowRect(Msg_Window(), &wr);
    App_GetWindowArea(&area, 0, 0);
    Dlg_RectToScreen(App_MainWindow(), &area);
    EXPECT_EQ(wr.bottom, area.bottom + 1);
    // A bare window has neither caption nor frame, so its height is exactly the text lines.
    EXPECT_EQ(wr.bottom - wr.top, 4 * Msg_LineHeight());
    EXPECT_EQ(Win_GetWindowLong(Msg_Window(), GWL_STYLE) & WS_CAPTION, 0);

    // A smaller main window: the docked window follows, still along the bottom.
    Win_ShowWindow(App_MainWindow(), SW_RESTORE);
    Win_SetWindowPos(App_MainWindow(), 0, 10, 10, 700, 500, SWP_NOZORDER);
    // Lets the docked window react to the new size before it is measured.
    Win_PumpMessages();
    Win_GetWindowRect(Msg_Window(), &wr);
    App_GetWindowArea(&area, 0, 0);
    Dlg_RectToScreen(App_MainWindow(), &area);
    EXPECT_EQ(wr.bottom, area.bottom + 1);
    EXPECT_EQ(wr.left, area.left);
    EXPECT_EQ(wr.right, area.right);
    EXPECT_EQ(wr.bottom - wr.top, 4 * Msg_LineHeight());
}

TEST_F(MessageWindow, PictureMatchesReference)
{
    ASSERT_NO_FATAL_FAILURE(Start("ShowStatusBar=0\nMWinHeight=6\n"));
    Msg_PrintText(MSGF_NEWLINE, 0, "A plain line");
    Msg_Print(MSGF_ERROR, 10883);
    Msg_Print(MSGF_WARNING, 10883);
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "Highlighted, then");
    Msg_PrintText(0, 0, " continued plainly");
    // Count - 3 is the fourth line from the end, so the selection's colours fall inside the four
    // text rows compared below.
    Msg_SetSelection(Msg_LineCount() - 3, Msg_LineCount() - 3);
    Win_InvalidateRect(Msg_Window(), nullptr, true);
    Win_UpdateWindow(Msg_Window());

    RECT client;
    Win_GetClientRect(Msg_Window(), &client);
    HDC dc = Win_GetDC(Msg_Window());
    int32_t w = 0, h = 0;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    ASSERT_NE(px, nullptr);
    // The bottom rows of text only: the width follows the main window.
    const int32_t cw = 400, ch = 4 * Msg_LineHeight();
    ASSERT_GE(w, cw);
    ASSERT_GE(h, ch);
    std::vector<uint32_t> crop(static_cast<size_t>(cw) * ch);
    // Takes the bottom ch rows: with h = 96 and ch = 64, row 0 of the crop is row 32 of the
    // window. The mask drops the top byte, so only the colour is compared.
    for (int32_t y = 0; y < ch; ++y)
        for (int32_t x = 0; x < cw; ++x) crop[static_cast<size_t>(y) * cw + x] = px[(h - ch + y) * w + x] & 0xFFFFFF;

    const std::string ref = std::string(TARKO_FIXTURES) + "/messages/window.png";
    const char* update = std::getenv("TARKO_UPDATE_REFERENCES");
    // With the variable set to 1 the picture is written as the new reference and nothing is
    // compared.
    if (update != nullptr && update[0] == '1') {
        ASSERT_TRUE(Png_Write(ref.c_str(), crop.data(), cw, ch));
        return;
    }
    std::vector<uint32_t> want;
    int32_t rw = 0, rh = 0;
    ASSERT_TRUE(Png_Read(ref.c_str(), &want, &rw, &rh)) << ref;
    ASSERT_EQ(rw, cw);
    ASSERT_EQ(rh, ch);
    int32_t differ = 0;
    for (size_t i = 0; i < crop.size(); ++i)
        if ((want[i] & 0xFFFFFF) != crop[i]) differ++;
    EXPECT_LE(differ, static_cast<int32_t>(crop.size() / 200));
}

}  // namespace
