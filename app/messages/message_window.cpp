// The messages-and-lists window: drawing of message lines, repaint from the history, scrolling,
// selection, clipboard and listing-file copies, docking and placement.
#include "app/messages/message_window.h"
#include "views/pick_field.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_table.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_menu_state.h"
#include "app/commands/cmd_status.h"
#include "app/fonts.h"
#include "app/help.h"
#include "app/preferences.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "input/input_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_help.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "views/color_palette.h"

namespace {

// Draws the message history in a window and turns mouse, keyboard, scroll bar and menu input into
// changes of that view. New text arrives through DrawSegment, the registered display sink;
// painting reads the stored records and sends their segments through Msg_PrintText, marked as a
// repaint. Rows are counted from the bottom edge up, so row 0 shows the bottom line. The handlers
// share s_win, while line count, offset and selection are reached through Msg_ calls. The font has
// to be measured before the window is docked, scrolled or drawn, which Msg_ApplyPreferences
// ensures by its order of calls.
constexpr int32_t MSG_WINDOW_TOO_LARGE = 10208;
constexpr int32_t STR_SAVE_TITLE = 20742;
constexpr int32_t STR_HEIGHT_TITLE = 22170, STR_HEIGHT_LABEL = 22171;
constexpr WPARAM MK_SHIFT = 0x4;
constexpr int32_t SCROLLBAR_HEIGHT = 16;
constexpr int32_t MA_NOACTIVATE = 3;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3, WM_NCRBUTTONDBLCLK = 0x00A6, WM_NCMBUTTONDOWN = 0x00A7,
               WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT SC_SIZE = 0xF000, SC_MOVE = 0xF010;
constexpr int32_t CURSOR_CONTEXT_HELP = 506;
constexpr WPARAM IDLE_FROM_MENU = 2;  // WM_ENTERIDLE from a menu
constexpr COLORREF FALLBACK_TEXT = 0x000000, FALLBACK_BACK = 0xFFFFFF;

// State of the one messages window. The character sizes stay 0 until SelectFont has measured the
// font, and code that divides by them checks for that first. The brush and the font are owned here
// and deleted when replaced or reset.
struct MessageWindowView {
    HWND window = 0;
    // Keeps the first-time setup in Msg_ApplyPreferences from running again when the preferences
    // change.
    bool historySetUp = false;
    int32_t charWidth = 0;
    int32_t lineHeight = 0;
    // Set while the window is a framed one that was given the whole work area; a further undock
    // request then docks it.
    bool undocked = false;
    // Docked without caption or frame, as done when a status window exists; never true together
    // with undocked.
    bool bare = false;
    double fraction[4] = {0, 1, 0, 1};  // left, right, top, bottom against the work area
    bool placed = false;                // the fractions were taken from the window
    bool helpMode = false;
    bool dragging = false;
    // Set by the maximize command and cleared by the WM_SIZE that follows, which then puts the
    // main menu on the window.
    bool maximizing = false;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    int32_t passed = 0;  // characters of the line being drawn already passed over
    int32_t drawX = 0;   // where the next segment of the line being drawn goes
    MsgAskIntHook askInt = nullptr;
};
MessageWindowView s_win;

// Rounds halves away from zero, 2.5 to 3 and -2.5 to -3, then limits the result to the signed
// 16-bit range, so 40000 becomes 32767.
int32_t RoundClamped(double v)
{
    double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (r < -32768) r = -32768;
    if (r > 32767) r = 32767;
    return static_cast<int32_t>(r);
}

COLORREF PrefColor(int32_t word, COLORREF fallback)
{
    HGDIOBJ pal = Color_Palette();
    if (pal == nullptr) return fallback;
    return Color_ToRgb(pal, Color_ToDevice(0, pal, static_cast<uint16_t>(word)));
}

// The first matching flag wins, so a selected error line gets the background colour, not the error
// colour. The fallbacks are COLORREF values with red in the low byte: 0x0000FF is red, 0x008000
// green, 0xFF0000 blue.
COLORREF TextColorOf(int32_t flags)
{
    const PreferencesRecord& p = Pref_Record();
    if (flags & MSGF_REVERSE) return PrefColor(p.MWinBkgndColor, FALLBACK_BACK);
    if (flags & MSGF_ERROR) return PrefColor(p.MWinErrorColor, 0x0000FF);
    if (flags & MSGF_WARNING) return PrefColor(p.MWinWarnColor, 0x008000);
    if (flags & MSGF_HILITE) return PrefColor(p.MWinHiliteColor, 0xFF0000);
    return PrefColor(p.MWinTextColor, FALLBACK_TEXT);
}

COLORREF BackColor()
{
    const PreferencesRecord& p = Pref_Record();
    if (Status_Window() != 0 && p.SwitchListColor) return Win_GetSysColor(COLOR_BTNFACE);
    return PrefColor(p.MWinBkgndColor, FALLBACK_BACK);
}

void FillWithColor(HDC dc, const RECT& r, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    HGDIOBJ oldBrush = SelectObject(dc, b);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // With a null pen GDI leaves out the right and bottom edges, so one pixel more on both fills r
    // completely.
    Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    // The old objects go back first, because a GDI object must not be deleted while it is
    // selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(b);
}

// Whole text rows in view: a client height of 100 with lines of 16 gives 6. While the line height
// is unknown the result is 0 instead of a division by zero.
int32_t Rows()
{
    RECT r;
    Msg_GetClientRect(&r);
    return s_win.lineHeight > 0 ? (r.bottom - r.top) / s_win.lineHeight : 0;
}

int32_t Columns()
{
    RECT r;
    Msg_GetClientRect(&r);
    return s_win.charWidth > 0 ? (r.right - r.left) / s_win.charWidth : 0;
}

// The line just before the oldest one shown, so adding the row count gives the bottom line of the
// first page. With 1200 lines and a capacity of 500 it is 700; a page of 10 rows then ends at 710
// and starts at 701.
int32_t FirstRetained() { return Msg_LineCount() > Msg_Capacity() ? Msg_LineCount() - Msg_Capacity() : -1; }

void SetVerticalThumb()
{
    if (s_win.window != 0)
        Win_SetScrollPos(s_win.window, SB_VERT, Msg_Capacity() + Msg_BottomLine() - Msg_LineCount() - 1, true);
}

// The update call paints at once, so the new state is on the screen before the caller goes on.
void Repaint()
{
    if (s_win.window == 0) return;
    Win_InvalidateRect(s_win.window, nullptr, true);
    Win_UpdateWindow(s_win.window);
}

void SelectWindowFont(HDC dc)
{
    SelectObject(dc, s_win.font != nullptr ? static_cast<HGDIOBJ>(s_win.font) : GetStockObject(SYSTEM_FIXED_FONT));
}

// Draws one segment of a message line at a window row: new stored lines scroll the client up.
void DrawSegment(int32_t flags, int32_t row, const char* text, bool scrolledBack)
{
    HWND h = s_win.window;
    if (h == 0 || !Win_IsWindow(h) || Win_IsIconic(h) || s_win.lineHeight <= 0) return;
    // Fresh text may scroll the picture and validate the bottom row; segments sent by
    // PaintMessages carry MSGF_REPAINT and just draw in their row.
    const bool store = (flags & MSGF_REPAINT) == 0;
    const bool newLine = (flags & MSGF_NEWLINE) != 0;
    if (store && std::strcmp(Win_GetBackend()->name, "null") == 0) {
        // No display shows the window: the line is listed and printed, and drawn from the list
        // when the window is painted.
        Win_InvalidateRect(h, nullptr, false);
        return;
    }
    if (store && scrolledBack) {
        // The view was elsewhere: show the newest lines at column 0 afresh.
        Win_SetScrollPos(h, SB_HORZ, 0, true);
        SetVerticalThumb();
        Repaint();
        return;
    }
    HDC dc = Win_GetDC(h);
    if (dc == nullptr) return;
    RECT client;
    Msg_GetClientRect(&client);
    const int32_t lh = s_win.lineHeight;
    if (store && newLine && row == 0) {
        const int32_t width = client.right - client.left, height = client.bottom - client.top;
        // Moves the picture up by one line; a window no taller than one line has nothing to move.
        if (height > lh)
            BitBlt(dc, client.left, client.top, width, height - lh, dc, client.left, client.top + lh, SRCCOPY);
        RECT strip{client.left, client.bottom - lh, client.right, client.bottom};
        if (strip.top < client.top) strip.top = client.top;
        // The strip still shows the former bottom line after the copy, so it is cleared before the
        // new text goes in.
        FillWithColor(dc, strip, BackColor());
        SetVerticalThumb();
    }
    SelectWindowFont(dc);
    // Bottom alignment makes y the lower edge of a row, which fits rows counted from the bottom.
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, TextColorOf(flags));
    // Reversed text swaps the two colours: TextColorOf has already given the background colour for
    // the letters.
    if (flags & MSGF_REVERSE) SetBkColor(dc, PrefColor(Pref_Record().MWinTextColor, FALLBACK_TEXT));
    else Msg_SetBackColor(dc);
    // A line may come in several segments. Without this flag a segment goes on where the one
    // before it ended, using the values kept in s_win.
    if (newLine) {
        s_win.passed = 0;
        s_win.drawX = (s_win.bare && Status_Window() != 0) ? STATUS_METER_LEFT : 0;
    }
    const int32_t y = client.bottom - row * lh;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    const int32_t h0 = Msg_HorzOffset();
    // Leaves out the characters to the left of the horizontal offset, across segments. With an
    // offset of 10 and segments of 6 and 8 characters, the first is passed over whole; the second
    // loses 4 and draws its last 4.
    if (h0 > 0 && s_win.passed < h0) {
        if (s_win.passed + length <= h0) {
            s_win.passed += length;
            length = 0;
        } else {
            const int32_t skip = h0 - s_win.passed;
            text += skip;
            length -= skip;
            s_win.passed = h0;
        }
    }
    if (length > 0) {
        SIZE size{};
        GetTextExtentPoint32(dc, text, length, &size);
        TextOut(dc, s_win.drawX, y, text, length);
        // The measured width places the next segment, so segments also join up in a proportional
        // font.
        s_win.drawX += size.cx;
    }
    // The bottom row is now up to date and is taken out of the area waiting for a paint.
    if (store && row == 0) {
        RECT strip{client.left, client.bottom - lh, client.right, client.bottom};
        Win_ValidateRect(h, &strip);
    }
}

void PaintMessages(HWND h)
{
    RECT update;
    const bool any = Win_GetUpdateRect(h, &update);
    // The update rectangle is read before this call because validating empties it. Validating
    // comes ahead of the early returns, since an area left invalid would bring WM_PAINT again and
    // again.
    Win_ValidateRect(h, nullptr);
    if (!any || !Msg_HistoryReady() || s_win.lineHeight <= 0) return;
    if (update.right <= update.left || update.bottom <= update.top) return;
    HDC dc = Win_GetDC(h);
    RECT client;
    Msg_GetClientRect(&client);
    FillWithColor(dc, update, BackColor());
    int32_t anchor = -1, end = -1;
    Msg_GetSelection(&anchor, &end);
    // A selection dragged upwards has its anchor below its end, so the two are put in order.
    const int32_t selFirst = anchor < end ? anchor : end, selLast = anchor < end ? end : anchor;
    const bool selection = anchor != -1 && end != -1;
    // Rows touched by the update area, counted from the bottom. With client.bottom 160, lines of
    // 16 and an update from 30 to 60, top is 130/16 = 8 and bottom 100/16 = 6. Partly covered rows
    // are included.
    int32_t top = (client.bottom - update.top) / s_win.lineHeight;
    const int32_t bottom = (client.bottom - update.bottom) / s_win.lineHeight;
    for (int32_t d = top; d >= bottom && d >= 0; --d) {
        const int32_t line = Msg_BottomLine() - d;
        // Passes over rows above the first line and lines the history has dropped.
        if (line < 0 || Msg_LineCount() - line >= Msg_Capacity()) continue;
        MessageHistoryRecord rec;
        if (!Msg_ReadHistoryRecord(line, &rec)) continue;
        const bool selected = selection && line >= selFirst && line <= selLast;
        // A record is a run of segments: a flag byte stored one higher, a length byte, then the
        // text. Bytes 0x11, 3, "abc" mean MSGF_HILITE with "abc", and the next segment starts 5
        // bytes on. The added one keeps flag 0 from looking like the NUL that ends the record.
        int32_t used =
            static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(rec.bytes), MSG_HISTORY_RECORD_SIZE - 1));
        int32_t pos = 0;
        bool first = true;
        while (used - pos > 1) {
            int32_t flags = (rec.bytes[pos] - 1) | MSGF_REPAINT;
            if (selected) flags |= MSGF_REVERSE;
            // MSGF_NEWLINE is 0x100 and does not fit the flag byte, so it is given to the first
            // segment here.
            if (first) flags |= MSGF_NEWLINE;
            int32_t length = rec.bytes[pos + 1];
            // A length reaching past the used bytes is cut, which keeps the copy inside both the
            // record and seg.
            if (pos + 2 + length > used) length = used - pos - 2;
            char seg[MSG_HISTORY_RECORD_SIZE];
            std::memcpy(seg, rec.bytes + pos + 2, static_cast<size_t>(length));
            seg[length] = '\0';
            // The text is passed as an argument, so a percent sign in a message is not taken as a
            // format.
            Msg_PrintText(flags, d, "%s", seg);
            pos += 2 + length;
            first = false;
        }
    }
    if (s_win.bare) {
        // Edge lines of the bare window, outside the text rows.
        RECT full;
        // The full rectangle is needed because Msg_GetClientRect leaves the two edge lines out.
        Win_GetClientRect(h, &full);
        HPEN shadow = CreatePen(PS_SOLID, 1, Win_GetSysColor(COLOR_BTNSHADOW));
        HPEN light = CreatePen(PS_SOLID, 1, Win_GetSysColor(COLOR_BTNHIGHLIGHT));
        HGDIOBJ old = SelectObject(dc, shadow);
        MoveToEx(dc, 0, full.bottom - 1, nullptr);
        LineTo(dc, full.right, full.bottom - 1);
        SelectObject(dc, light);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, full.right, 0);
        SelectObject(dc, old);
        DeleteObject(shadow);
        DeleteObject(light);
    }
}

void SelectFont()
{
    HDC dc = Win_GetDC(s_win.window);
    if (dc == nullptr) return;
    // The stock font replaces the old font in the DC before that font is deleted, and its face
    // name is what the preference is compared with below.
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    if (s_win.font != nullptr) DeleteObject(s_win.font);
    s_win.font = nullptr;
    char stockFace[LF_FACESIZE] = {};
    GetTextFace(dc, sizeof stockFace, stockFace);
    const PreferencesRecord& p = Pref_Record();
    if (p.MWinFontFace[0] != '\0' && std::strcmp(p.MWinFontFace, stockFace) != 0)
        s_win.font = App_CreateFont(FONT_KIND_SCREEN, dc, p.MWinFontFace, p.MWinFontSize, 0);
    // GetTextMetrics reports on the font selected in the DC, so the selection has to come first.
    SelectWindowFont(dc);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The widest character counts as one column, so a proportional font may fit more text than
    // Columns says.
    s_win.charWidth = tm.tmMaxCharWidth;
    s_win.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    Msg_SetBackColor(dc);
    SetBkMode(dc, OPAQUE);
}

// Switches between the frameless and the framed style. The framed value lacks WS_VISIBLE, so the
// window must be shown afterwards, as Msg_DockWindow does.
void SetBareStyle(bool bare)
{
    HWND h = s_win.window;
    if (bare == s_win.bare) return;
    s_win.bare = bare;
    uint32_t style = bare ? (WS_POPUP | WS_VISIBLE | WS_VSCROLL) : (WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL);
    // The bare style has no horizontal scroll bar, so the view goes back to column 0.
    if (bare) {
        Msg_SetHorzOffset(0);
        Win_SetScrollPos(h, SB_HORZ, 0, true);
    }
    Win_SetWindowLong(h, GWL_STYLE, static_cast<intptr_t>(style));
    // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it work
    // out a new one.
    Win_SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    if (!bare && App_MainWindow() != 0) Win_InvalidateRect(App_MainWindow(), nullptr, true);
}

// Work area of the main window in screen coordinates.
void MainWorkArea(RECT* area)
{
    App_GetWindowArea(area, 0, 0);
    if (App_MainWindow() != 0) Dlg_RectToScreen(App_MainWindow(), area);
}

}  // namespace

HWND Msg_Window() { return s_win.window; }

int32_t Msg_CharWidth() { return s_win.charWidth; }

int32_t Msg_LineHeight() { return s_win.lineHeight; }

bool Msg_Bare() { return s_win.bare; }

bool Msg_Undocked() { return s_win.undocked; }

// The area for text rows. In the bare style one pixel at the top and one at the bottom are left to
// the edge lines that PaintMessages draws.
void Msg_GetClientRect(RECT* r)
{
    Win_GetClientRect(s_win.window, r);
    if (s_win.bare) {
        r->top += 1;
        r->bottom -= 1;
    }
}

void Msg_SetBackColor(HDC dc) { SetBkColor(dc, BackColor()); }

// The vertical range spans the capacity, not the lines so far, and its end stands for the newest
// line. Nothing happens before SelectFont has measured the font.
void Msg_SetScrollRanges()
{
    if (s_win.charWidth == 0 || s_win.window == 0) return;
    Win_SetScrollRange(s_win.window, SB_VERT, 0, Msg_Capacity() - 1, false);
    Win_SetScrollPos(s_win.window, SB_VERT, Msg_Capacity() - 1, true);
    if (!s_win.bare) {
        Win_SetScrollRange(s_win.window, SB_HORZ, 0, MSGWIN_COLUMNS - Columns(), false);
        Win_SetScrollPos(s_win.window, SB_HORZ, 0, true);
    }
}

// The order matters: docking computes the window height from the line height set by SelectFont,
// and the scroll ranges are set after the history has been created. Without a window the history
// is still created, and its success is the result.
bool Msg_ApplyPreferences()
{
    s_win.window = App_MessagesWindow();
    if (s_win.window == 0) return Msg_CreateHistoryFile();
    // The window paints its own background with this colour (the class erases with the window colour).
    if (s_win.brush != nullptr) DeleteObject(s_win.brush);
    s_win.brush = CreateSolidBrush(BackColor());
    SelectFont();
    Msg_DockWindow(false);
    if (!s_win.historySetUp) {
        s_win.historySetUp = true;
        Msg_CreateHistoryFile();
        Msg_SetScrollRanges();
        if (!Pref_Record().ShowTitleBar && !s_win.bare) Dlg_ToggleTitleBar(s_win.window, true);
    }
    Repaint();
    return Msg_HistoryReady();
}

// Docks the window, or gives it the whole work area when undock is set and it is not undocked yet,
// so repeated calls with true alternate. False comes back after undocking or without a window,
// true otherwise.
bool Msg_DockWindow(bool undock)
{
    HWND h = s_win.window;
    if (h == 0 || !Win_IsWindow(h)) return false;
    if (Win_IsIconic(h)) return true;
    if (Win_IsZoomed(h)) Win_ShowWindow(h, SW_RESTORE);
    RECT area;
    MainWorkArea(&area);
    if (undock && !s_win.undocked) {
        s_win.undocked = true;
        SetBareStyle(false);
        Win_SetWindowPos(h, 0, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_NOZORDER);
        Win_ShowWindow(h, SW_SHOW);
        Repaint();
        Msg_SavePlacement();
        return false;
    }
    s_win.undocked = false;
    const PreferencesRecord& p = Pref_Record();
    if (Status_Window() != 0) {
        SetBareStyle(true);
        const int32_t height = p.MWinHeight * s_win.lineHeight;
        Win_SetWindowPos(h, 0, area.left, area.bottom + 1 - height, area.right - area.left, height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetBareStyle(false);
        // Text rows plus two frames, a caption and the horizontal scroll bar. Five lines of 16
        // with a frame of 4 and a caption of 18 need 80 + 8 + 18 + 16 = 122 pixels.
        const int32_t height = p.MWinHeight * s_win.lineHeight + 2 * Win_GetSystemMetrics(SM_CYFRAME) +
                               Win_GetSystemMetrics(SM_CYSIZE) + SCROLLBAR_HEIGHT;
        RECT main{};
        Win_GetWindowRect(App_MainWindow(), &main);
        if (height > main.bottom - main.top) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_WINDOW_TOO_LARGE);
            return true;
        }
        // With MWinOffScr the lower window edge lies 15 pixels below that of the main window,
        // which pushes the scroll bar out; otherwise it stays one frame and a pixel above.
        const int32_t top = p.MWinOffScr ? main.bottom - height - 1 + SCROLLBAR_HEIGHT
                                         : main.bottom - height - Win_GetSystemMetrics(SM_CYFRAME) - 1;
        Win_SetWindowPos(h, 0, area.left, top, area.right - area.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Win_ShowWindow(h, SW_SHOWNA);
    Repaint();
    Msg_SavePlacement();
    return true;
}

// Stores the window edges as fractions of the main work area, for Msg_FollowMainWindow. In an area
// 1000 wide, edges at 100 and 900 from its left become 0.1 and 0.9.
void Msg_SavePlacement()
{
    HWND h = s_win.window;
    if (h == 0 || App_MainWindow() == 0) return;
    RECT area, wr;
    MainWorkArea(&area);
    Win_GetWindowRect(h, &wr);
    // At least 1, so a collapsed main window does not lead to a division by zero.
    const double width = area.right - area.left > 1 ? area.right - area.left : 1;
    const double height = area.bottom - area.top > 1 ? area.bottom - area.top : 1;
    s_win.fraction[0] = (wr.left - area.left) / width;
    s_win.fraction[1] = (wr.right - area.left) / width;
    s_win.fraction[2] = (wr.top - area.top) / height;
    s_win.fraction[3] = (wr.bottom - area.top) / height;
    s_win.placed = true;
}

// Puts the window back at its stored fractions after the main window has changed. The width scales
// but the height is kept, measured up from the bottom edge: in an area 400 high, a bottom fraction
// of 0.75 and a height of 200 give bottom 300 and top 100. A bare window sticks to the lower edge
// of the area.
void Msg_FollowMainWindow()
{
    HWND h = s_win.window;
    if (h == 0 || !Win_IsWindow(h) || Win_IsIconic(h) || !s_win.placed) return;
    RECT area, wr;
    MainWorkArea(&area);
    Win_GetWindowRect(h, &wr);
    const int32_t height = wr.bottom - wr.top;
    const int32_t left = area.left + RoundClamped((area.right - area.left) * s_win.fraction[0]);
    const int32_t right = area.left + RoundClamped((area.right - area.left) * s_win.fraction[1]);
    int32_t bottom =
        s_win.bare ? area.bottom + 1 : area.top + RoundClamped((area.bottom - area.top) * s_win.fraction[3]);
    int32_t top = bottom - height;
    if (!s_win.bare) {
        const int32_t screenBottom = Win_GetSystemMetrics(SM_CYSCREEN);
        const int32_t lowestTop = screenBottom - Win_GetSystemMetrics(SM_CYSIZE);
        // The framed window is held on the screen with room for its caption. Moving one edge
        // leaves the other in place, so the window gets shorter here instead of shifting.
        if (top < 0) top = 0;
        if (top > lowestTop) top = lowestTop;
        if (bottom > screenBottom) bottom = screenBottom;
        if (bottom < top) bottom = top;
    }
    Win_SetWindowPos(h, 0, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
    Win_ShowWindow(h, SW_SHOWNA);
}

void Msg_Scroll(bool vertical, int32_t code, int32_t position)
{
    HWND h = s_win.window;
    if (h == 0 || s_win.lineHeight <= 0 || s_win.charWidth <= 0) return;
    const int32_t rows = Rows(), columns = Columns();
    const int32_t count = Msg_LineCount(), capacity = Msg_Capacity();
    if (vertical) {
        int32_t b = Msg_BottomLine();
        bool repaint = true;
        switch (code) {
        case SB_LINEUP:
            if (b > rows && count - (b - rows - 1) <= capacity) b -= 1;
            break;
        case SB_LINEDOWN:
            if (b < count) b += 1;
            break;
        case SB_PAGEUP: {
            const int32_t top = b - 2 * rows;  // the new top row
            b = (top >= 0 && count - top < capacity) ? b - rows : FirstRetained() + rows;
            break;
        }
        case SB_PAGEDOWN: b = b + rows < count ? b + rows : count; break;
        case SB_THUMBPOSITION:
            b = position % capacity + count - capacity + 1;
            if (b < 0) b = 0;
            break;
        case SB_TOP:
        case SB_BOTTOM:
            // Jumping to either end also returns the view to the left edge.
            Msg_SetHorzOffset(0);
            Win_SetScrollPos(h, SB_HORZ, 0, true);
            b = code == SB_TOP ? FirstRetained() + rows : count;
            break;
        // Codes such as SB_THUMBTRACK end here, so the text moves when the thumb is released, not
        // while it is dragged.
        default: repaint = false; break;
        }
        if (b > count) b = count;
        const bool changed = b != Msg_BottomLine();
        Msg_SetBottomLine(b);
        SetVerticalThumb();
        // A line up that could not move skips the repaint, which avoids flicker at the oldest
        // line.
        if (repaint && (changed || code != SB_LINEUP)) Repaint();
        return;
    }
    int32_t offset = Msg_HorzOffset();
    // The largest offset that keeps the last column at the right edge, or 0 when the window is
    // wider than a line.
    const int32_t last = MSGWIN_COLUMNS - columns > 0 ? MSGWIN_COLUMNS - columns : 0;
    switch (code) {
    case SB_LINELEFT:
        if (offset - 1 >= 0) offset -= 1;
        break;
    case SB_LINERIGHT:
        // A column more only while the last column stays in view.
        if (offset + 1 <= last) offset += 1;
        break;
    // Sideways pages move by half the visible columns, so 80 columns in view move by 40 and half
    // the old text stays in sight.
    case SB_PAGELEFT: offset = offset - columns / 2 >= 0 ? offset - columns / 2 : 0; break;
    case SB_PAGERIGHT:
        offset = offset + columns + columns / 2 <= MSGWIN_COLUMNS - 1 ? offset + columns / 2 : last;
        break;
    case SB_THUMBPOSITION: offset = position % (MSGWIN_COLUMNS - 1); break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = last; break;
    default: break;
    }
    if (offset != Msg_HorzOffset()) {
        Msg_SetHorzOffset(offset);
        Repaint();
    }
    Win_SetScrollPos(h, SB_HORZ, offset, true);
}

// Starts a selection at the line under y or moves its end there. A y outside the client scrolls by
// one line a round, and the loop goes on while the bottom line still changes.
void Msg_TrackSelection(bool start, int32_t y)
{
    HWND h = s_win.window;
    if (h == 0 || s_win.lineHeight <= 0) return;
    for (;;) {
        RECT client;
        Msg_GetClientRect(&client);
        bool repeat = false;
        int32_t line;
        const int32_t before = Msg_BottomLine();
        if (y < client.top) {
            Msg_Scroll(true, SB_LINEUP, 0);
            line = Msg_BottomLine() - (client.bottom - client.top) / s_win.lineHeight;
            repeat = Msg_BottomLine() != before;
        } else if (y > client.bottom) {
            Msg_Scroll(true, SB_LINEDOWN, 0);
            line = Msg_BottomLine();
            repeat = Msg_BottomLine() != before;
        } else {
            // Counts rows up from the bottom edge: with client.bottom 160, lines of 16 and y 100,
            // 60/16 = 3 rows above the bottom line.
            line = Msg_BottomLine() - (client.bottom - y) / s_win.lineHeight;
        }
        int32_t anchor = -1, end = -1;
        Msg_GetSelection(&anchor, &end);
        if (start) {
            if (anchor != -1 || end != -1) Win_InvalidateRect(h, nullptr, true);
            Msg_SetSelection(line, line);
            RECT row{client.left, client.bottom - (Msg_BottomLine() - line + 1) * s_win.lineHeight, client.right,
                     client.bottom - (Msg_BottomLine() - line) * s_win.lineHeight};
            Win_InvalidateRect(h, &row, true);
            start = false;
        } else if (line != end) {
            RECT oldRow{client.left, client.bottom - (Msg_BottomLine() - end + 1) * s_win.lineHeight, client.right,
                        client.bottom - (Msg_BottomLine() - end) * s_win.lineHeight};
            Win_InvalidateRect(h, &oldRow, true);
            Msg_SetSelection(anchor, line);
            RECT row{client.left, client.bottom - (Msg_BottomLine() - line + 1) * s_win.lineHeight, client.right,
                     client.bottom - (Msg_BottomLine() - line) * s_win.lineHeight};
            Win_InvalidateRect(h, &row, true);
        }
        // The loop handles no messages, so a pending paint has to be forced here to show up
        // between two rounds.
        Win_UpdateWindow(h);
        // Auto-repeat while the mouse stays outside and no other mouse message arrives; it ends
        // when there is nothing left to scroll to.
        MSG m;
        if (!repeat || Win_PeekMessage(&m, h, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) break;
    }
}

void Msg_ClearSelection()
{
    // The pair -1, -1 stands for no selection, which PaintMessages tests for.
    Msg_SetSelection(-1, -1);
    s_win.dragging = false;
    Repaint();
}

void Msg_CopyToClipboard()
{
    int32_t first = 0, last = 0;
    Msg_SelectedRange(&first, &last);
    std::string text;
    char line[MSG_HISTORY_RECORD_SIZE];
    for (int32_t n = first; n <= last; ++n) {
        // A line that cannot be read is left out and the rest is still copied.
        if (!Msg_ReadHistoryLine(n, line)) continue;
        text += line;
        text += "\r\n";
    }
    if (!Win_SetClipboardText(text.c_str())) Win_MessageBeep(0);
}

void Msg_SaveList()
{
    char path[FILE_MAX_PATH] = "";
    bool append = false;
    if (!Dlg_ChooseFile(s_win.window != 0 ? s_win.window : App_MainWindow(), path, "*.LST", STR_SAVE_TITLE, 0,
                        STR_LISTING_FILTER, DLG_FILE_SAVE | DLG_FILE_APPEND, nullptr, &append))
        return;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, OutFile_ErrorText());
        return;
    }
    int32_t first = 0, last = 0;
    Msg_SelectedRange(&first, &last);
    char line[MSG_HISTORY_RECORD_SIZE];
    bool written = true;
    for (int32_t n = first; n <= last && written; ++n)
        if (Msg_ReadHistoryLine(n, line)) written = OutFile_Printf("%s\n", line) >= 0;
    // A failed write keeps the old file: the output is given up, not put in its place.
    int32_t err = 0;
    if (!written) {
        // The error is taken before OutFile_Discard can change errno. EIO stands in for a zero
        // errno, so that a failure still gets reported.
        err = errno != 0 ? errno : EIO;
        OutFile_Discard();
    } else if (OutFile_Close() != 0) {
        err = errno != 0 ? errno : EIO;
    }
    if (err != 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(err));
}

void Msg_SetHeightAsk(MsgAskIntHook ask) { s_win.askInt = ask; }

// Asks for the number of lines through the hook, starting from the current height and allowing 1
// to 32767. Without a hook a message says so; a false answer leaves the preference as it was.
void Msg_SetHeightCmd()
{
    PreferencesRecord& p = Pref_Record();
    int32_t lines = p.MWinHeight;
    if (s_win.askInt == nullptr) {
        Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
        return;
    }
    if (!s_win.askInt(s_win.window != 0 ? s_win.window : App_MainWindow(), 1, 32767, STR_HEIGHT_TITLE, STR_HEIGHT_LABEL,
                      &lines))
        return;
    p.MWinHeight = lines;
    Msg_DockWindow(false);
}

namespace {

// Destroy, move and size: the window's frame and where it sits.
LRESULT List_OnFrameMessage(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_DESTROY:
        // Windows destroys a menu together with the window it is attached to, so the borrowed main
        // menu is taken off first.
        if (Win_GetMenu(h) != 0) Win_SetMenu(h, 0);
        Msg_CloseHistoryFile();
        // From here on DrawSegment and Repaint find no window and return early.
        if (s_win.window == h) s_win.window = 0;
        break;
    case WM_MOVE:
        // A minimized window has no useful position, and storing it would spoil the fractions.
        if (!Win_IsIconic(h)) Msg_SavePlacement();
        break;
    case WM_SIZE:
        if (w == SIZE_MINIMIZED) {
            Win_SetActiveWindow(App_MainWindow());
            App_ShowIconWindows(h);
        } else if (w == SIZE_MAXIMIZED && s_win.maximizing) {
            s_win.maximizing = false;
            Win_SetMenu(h, App_MainMenu());
        } else if (w == SIZE_RESTORED) {
            Msg_SavePlacement();
        }
        break;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// F1 and Escape enter and leave help mode, Return hands the focus back, the rest scroll the list.
LRESULT List_OnKeyDown(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    const bool ctrl = (Win_GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (w) {
    case VK_F1:
        if (Win_GetKeyState(VK_SHIFT) & 0x8000) {
            s_win.helpMode = true;
            Win_SetCursor(CURSOR_CONTEXT_HELP);
        } else {
            Help_Show(false, HELP_FINDER, 0, true);
        }
        return 0;
    case VK_ESCAPE:
        if (s_win.helpMode) {
            s_win.helpMode = false;
            Win_SetCursor(IDC_ARROW);
        }
        return 0;
    case VK_RETURN:
        // With the menu bar on this window, Return leaves the activation where it is.
        if (Win_GetMenu(h) == 0) Win_SetActiveWindow(App_MainWindow());
        return 0;
    // Ctrl turns paging sideways. This works because Win32 gives SB_PAGEUP and SB_PAGELEFT the
    // same value, and likewise SB_PAGEDOWN and SB_PAGERIGHT.
    case VK_PRIOR: Msg_Scroll(!ctrl, SB_PAGEUP, 0); return 0;
    case VK_NEXT: Msg_Scroll(!ctrl, SB_PAGEDOWN, 0); return 0;
    // Here Ctrl has the opposite effect: plain Home goes to the first column, Ctrl+Home to the
    // oldest lines.
    case VK_HOME: Msg_Scroll(ctrl, SB_TOP, 0); return 0;
    case VK_END: Msg_Scroll(ctrl, SB_BOTTOM, 0); return 0;
    case VK_UP: Msg_Scroll(true, SB_LINEUP, 0); return 0;
    case VK_DOWN: Msg_Scroll(true, SB_LINEDOWN, 0); return 0;
    case VK_LEFT: Msg_Scroll(false, SB_LINELEFT, 0); return 0;
    case VK_RIGHT: Msg_Scroll(false, SB_LINERIGHT, 0); return 0;
    default: return Win_DefWindowProc(h, msg, w, l);
    }
}

// A menu command: in help mode it shows the command's help, otherwise the popup or the main menu runs it.
LRESULT List_OnCommand(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    const int32_t id = static_cast<int32_t>(LOWORD(w));
    // Help mode lasts for one command, which is explained instead of run.
    if (s_win.helpMode) {
        s_win.helpMode = false;
        Win_SetCursor(IDC_ARROW);
        Help_Show(false, HELP_CONTEXT, static_cast<uintptr_t>(id), true);
        return 0;
    }
    bool handled = id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST ? Cmd_DispatchPopup(id, Cmd_CurrentPopup())
                                                                 : Cmd_Dispatch(id, App_MainMenu());
    return handled ? 0 : Win_DefWindowProc(h, msg, w, l);
}

// The system menu: its own two commands run here; sizing, moving and the rest drop the borrowed menu bar.
LRESULT List_OnSysCommand(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Windows uses the low four bits itself: dragging the caption sends 0xF012, which becomes
    // SC_MOVE. The window's own two commands are compared with the unmasked w, since their low
    // bits count.
    const UINT sc = static_cast<UINT>(w) & 0xFFF0;
    if (w == CMD_UNDOCK_THE_MESSAGES_WINDOW || w == CMD_SHOW_ICONS) {
        Cmd_Dispatch(static_cast<int32_t>(w), App_MainMenu());
        return 0;
    }
    if (sc == SC_SIZE) {
        Win_SetMenu(h, 0);
    } else if (sc == SC_MOVE || sc == SC_MINIMIZE || sc == SC_CLOSE || sc == SC_RESTORE) {
        Win_SetMenu(h, 0);
        Win_SetActiveWindow(App_MainWindow());
    } else if (sc == SC_MAXIMIZE) {
        s_win.maximizing = true;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// Opening a popup, highlighting an item (its help on the status bar) and idling in a menu.
LRESULT List_OnMenuMessage(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITMENUPOPUP: Cmd_UpdateMenuState(h, msg, static_cast<HMENU>(w), l); return 0;
    case WM_MENUSELECT:
        if (Pref_Record().MenuHelp) {
            // Items above 2200 of a tracked popup belong to that popup; everything else to the menu bar.
            const bool popupItem = LOWORD(w) > 2200 && Cmd_PopupShowing();
            const int32_t id = Cmd_MenuSelectId(popupItem ? Cmd_CurrentPopup() : App_MainMenu(), h, w, l);
            // A positive id shows that command's help, 0 clears the text by passing -1, and a
            // negative one leaves the status bar alone.
            if (id > 0) Status_Update(h, false, popupItem, false, false, id, 0, 0, 0);
            else if (id == 0) Status_Update(h, false, false, false, false, -1, 0, 0, 0);
        }
        return Win_DefWindowProc(h, msg, w, l);
    default:  // WM_ENTERIDLE
        // F1 held on a highlighted menu item: the item's command shows its help.
        if (w == IDLE_FROM_MENU && (Win_GetKeyState(VK_F1) & 0x8000)) {
            // Armed before Return is posted, so the flag is set by the time Return picks the item
            // and its command arrives.
            Help_SetOnMenuArmed(true);
            Win_PostMessage(h, WM_KEYDOWN, VK_RETURN, 0);
        }
        return 0;
    }
}

// The left button selects lines by dragging; a double click docks or undocks the window.
LRESULT List_OnLeftMouse(HWND h, UINT msg, WPARAM w, LPARAM l, bool running)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        Status_HideQuickInfo(h, msg, w, l, false);
        // The cast keeps the sign: 10 pixels above the client arrive as 0xFFF6 and must become -10
        // to scroll up. Unsigned they would read as 65526, far below the window.
        if (s_win.dragging) Msg_TrackSelection(false, static_cast<int16_t>(HIWORD(l)));
        return Win_DefWindowProc(h, msg, w, l);
    case WM_LBUTTONDOWN:
        s_win.dragging = true;
        Msg_TrackSelection(true, static_cast<int16_t>(HIWORD(l)));
        // The capture keeps mouse moves coming when the pointer leaves the window, which scrolling
        // by dragging depends on.
        Win_SetCapture(h);
        return 0;
    case WM_LBUTTONUP:
        s_win.dragging = false;
        Win_ReleaseCapture();
        // Tracking redraws the rows at the old and new end, so this full repaint brings in rows
        // that a fast drag jumped over.
        Repaint();
        return 0;
    default:  // WM_LBUTTONDBLCLK
        // Posted, so the docking command runs after this mouse message is finished.
        if (!running) Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_MESSAGES_DOCK_UNDOCK, 0);
        return 0;
    }
}

// Shift-right docks or shows the title bar; while a command runs it cancels the pick; otherwise the popup.
LRESULT List_OnRightButtonDown(HWND h, WPARAM w, LPARAM l, bool running)
{
    const bool shift = (w & MK_SHIFT) != 0;
    if (shift) {
        if (running) return 0;
        if (Status_Window() != 0) Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_MESSAGES_DOCK_UNDOCK, 0);
        else if (!Win_IsZoomed(h)) Dlg_ToggleTitleBar(h, true);
        return 0;
    }
    if (running) {
        Pick_IntoDialogField(false, 0, false);  // cancels the dialog waiting for a pick
        return 0;
    }
    Msg_ClearSelection();
    if (!Cmd_PopupShowing()) {
        const int32_t x = static_cast<int16_t>(LOWORD(l)), y = static_cast<int16_t>(HIWORD(l));
        RECT client;
        Win_GetClientRect(h, &client);
        // The popup opens for clicks inside the client area, where right and bottom are already
        // outside.
        if (x >= client.left && x < client.right && y >= client.top && y < client.bottom)
            Cmd_ShowWindowPopup(h, x, y, false);
    }
    return 0;
}

}  // namespace

LRESULT List_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Windows sends messages during creation, before Msg_ApplyPreferences stores the handle, and
    // the helpers work through s_win.window.
    if (s_win.window == 0) s_win.window = h;
    const bool running = Cmd_CommandRunning();
    switch (msg) {
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE: return List_OnFrameMessage(h, msg, w, l);
    case WM_PAINT: PaintMessages(h); return 0;
    case WM_SETCURSOR:
        if (s_win.helpMode) {
            Win_SetCursor(CURSOR_CONTEXT_HELP);
            return 1;
        }
        return Win_DefWindowProc(h, msg, w, l);
    case WM_MOUSEACTIVATE:
        // Clicks still arrive, but the window does not become active while a command is running.
        if (running) return MA_NOACTIVATE;
        return Win_DefWindowProc(h, msg, w, l);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        // Swallowing these keeps the window from being moved, sized or closed by its frame during
        // a command.
        if (running) return 0;
        return Win_DefWindowProc(h, msg, w, l);
    case WM_KEYDOWN: return List_OnKeyDown(h, msg, w, l);
    case WM_CHAR:
        // Typed characters go on to the main window, so typing works there while the list has the
        // focus.
        if (!running && App_MainWindow() != 0) return Win_SendMessage(App_MainWindow(), msg, w, l);
        return 0;
    case WM_COMMAND: return List_OnCommand(h, msg, w, l);
    case WM_SYSCOMMAND: return List_OnSysCommand(h, msg, w, l);
    case WM_HSCROLL:
    case WM_VSCROLL:
        Msg_Scroll(msg == WM_VSCROLL, static_cast<int32_t>(LOWORD(w)), static_cast<int16_t>(HIWORD(w)));
        return 0;
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_ENTERIDLE: return List_OnMenuMessage(h, msg, w, l);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return List_OnLeftMouse(h, msg, w, l, running);
    case WM_RBUTTONDOWN: return List_OnRightButtonDown(h, w, l, running);
    default: return Win_DefWindowProc(h, msg, w, l);
    }
}

void Msg_InstallWindowSink() { Msg_SetDisplaySink(DrawSegment); }

// Frees the owned font and brush, then puts the state back to its start values. The window itself
// is not destroyed. The height hook is dropped too and must be set again, and the next
// Msg_ApplyPreferences repeats the first-time setup.
void MsgWindow_Reset()
{
    if (s_win.font != nullptr) DeleteObject(s_win.font);
    if (s_win.brush != nullptr) DeleteObject(s_win.brush);
    s_win = MessageWindowView{};
}
