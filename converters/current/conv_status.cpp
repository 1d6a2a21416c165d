// The converters' status dialog: a modeless window of four static lines that shows the last four
// lines the run printed, the newest at the bottom, and its placement over the owner window.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "converters/current/conv_program.h"
#include "core/util/txt_format.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Keeps one shared state: the owner, the dialog and a flag that Conv_ShowStatus has run; text that
// arrives before that is dropped. A new text moves the contents of the controls up by one, so the
// controls themselves are the history and no copy is kept here. An owner set after the dialog is
// shown neither parents nor places it. When the window is destroyed its stored handle becomes 0,
// and later texts go nowhere.
constexpr int32_t CONV_LINE_CHARS = 160;

struct ConvStatusState {
    HWND owner = 0;
    HWND dialog = 0;
    bool shown = false;
};
ConvStatusState g_convStatus;

}  // namespace

void Conv_SetOwner(HWND owner) { g_convStatus.owner = owner != 0 && Win_IsWindow(owner) ? owner : 0; }

HWND Conv_StatusWindow() { return g_convStatus.dialog; }

void Conv_GetMainClientRect(RECT* rect)
{
    const HWND owner = g_convStatus.owner;
    // The owner may have been destroyed since it was stored, so the handle is tested again; a dead
    // one falls through to the whole screen.
    if (owner != 0 && Win_IsWindow(owner) && Win_GetClientRect(owner, rect)) {
        POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
        Win_ClientToScreen(owner, &a);
        Win_ClientToScreen(owner, &b);
        *rect = RECT{a.x, a.y, b.x, b.y};
        return;
    }
    // No owner: the desktop, which is the screen.
    *rect = RECT{0, 0, Win_GetSystemMetrics(SM_CXSCREEN), Win_GetSystemMetrics(SM_CYSCREEN)};
}

// Centres the dialog over the owner's client area and keeps it on the screen.
static void Conv_PlaceDialog(HWND dlg)
{
    RECT area{}, box{};
    Conv_GetMainClientRect(&area);
    if (!Win_GetWindowRect(dlg, &box)) return;
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    int32_t x = area.left + (area.right - area.left - w) / 2;
    int32_t y = area.top + (area.bottom - area.top - h) / 2;
    const int32_t sw = Win_GetSystemMetrics(SM_CXSCREEN), sh = Win_GetSystemMetrics(SM_CYSCREEN);
    // The right and bottom edges are pulled in first and zero is enforced last, so a dialog larger
    // than the screen keeps its top left corner visible: with w = 700 on a screen 640 wide, x
    // becomes -60, then 0.
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = sh - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    Win_SetWindowPos(dlg, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

intptr_t Conv_StatusDialogProc(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: Conv_PlaceDialog(dlg); return 1;
    case WM_CLOSE: Win_DestroyWindow(dlg); return 1;
    case WM_NCDESTROY:
        if (g_convStatus.dialog == dlg) g_convStatus.dialog = 0;
        return 1;
    default: return 0;
    }
}

bool Conv_ShowStatus()
{
    // The program asks for the mixed-case name: resource names are found without regard to case.
    const ResDialog* tmpl = Res_FindDialogNamed("Dlg_STATUS");
    if (tmpl != nullptr) {
        g_convStatus.dialog = Win_CreateDialog(g_convStatus.owner, tmpl, Conv_StatusDialogProc, 0);
        if (g_convStatus.dialog != 0) Win_ShowWindow(g_convStatus.dialog, SW_SHOW);
    }
    // Set even when the template is missing or the creation fails: later texts are then formatted
    // and dropped at the handle test.
    g_convStatus.shown = true;
    return true;
}

void Conv_StatusText(int32_t, int32_t, const char* format, ...)
{
    if (!g_convStatus.shown) return;
    Txt_ResetRing();
    char text[CONV_LINE_CHARS + 96];
    if (format == nullptr) {
        std::snprintf(text, sizeof text, "%s", " ");
    } else if (std::strchr(format, '%') != nullptr) {
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(text, sizeof text, format, ap);
        va_end(ap);
        if (std::strlen(text) > CONV_LINE_CHARS) text[CONV_LINE_CHARS - 1] = '\0';
    } else {
        std::snprintf(text, CONV_LINE_CHARS + 1, "%s", format);
    }
    const HWND dlg = g_convStatus.dialog;
    if (dlg == 0) return;
    // Runs from the top line down, so a line is read before the next step overwrites it.
    for (int32_t i = 1; i < CONV_STATUS_LINES; ++i) {
        char line[CONV_LINE_CHARS + 1] = "";
        Win_GetDlgItemText(dlg, CONV_STATUS_FIRST + i, line, sizeof line);
        Win_SetDlgItemText(dlg, CONV_STATUS_FIRST + i - 1, line);
    }
    Win_SetDlgItemText(dlg, CONV_STATUS_FIRST + CONV_STATUS_LINES - 1, text);
}

void Conv_CloseStatus()
{
    if (g_convStatus.dialog != 0) Win_DestroyWindow(g_convStatus.dialog);
    g_convStatus.dialog = 0;
}

void Conv_StatusReset()
{
    Conv_CloseStatus();
    g_convStatus = ConvStatusState{};
}
