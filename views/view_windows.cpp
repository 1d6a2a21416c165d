// Graphics view windows and the palette.
#include "views/view_windows.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/shell.h"
#include "core/db/db.h"
#include "core/records/view_record.h"
#include "platform/win/win.h"

namespace {

constexpr uintptr_t VIEW_TIMER_REDRAW_DELAY = 500;

struct ViewWindowState {
    HWND windows[VIEW_WINDOW_SLOTS];
    int32_t viewIds[VIEW_WINDOW_SLOTS];
    bool palette;
};
ViewWindowState s_views;

void Forget(HWND h)
{
    for (int32_t i = 0; i < VIEW_WINDOW_SLOTS; i++) {
        if (s_views.windows[i] == h) {
            s_views.windows[i] = 0;
            s_views.viewIds[i] = 0;
        }
    }
}

}  // namespace

bool Color_CreatePalette(const char*, const char*)
{
    s_views.palette = true;
    return true;
}

void Color_DestroyPalette() { s_views.palette = false; }
bool Color_PaletteExists() { return s_views.palette; }

void View_InitDefault(ViewRecord* view, int32_t)
{
    std::memset(view, 0, sizeof *view);
    view->scale = 1.0;
    view->aspect_ratio = 1.0;
}

bool View_CreateWindow(HWND mainWindow, bool, const RECT* rect, const ViewRecord* view, bool maximised, bool show,
                       int32_t viewId)
{
    int32_t slot = -1;
    for (int32_t i = 0; i < VIEW_WINDOW_SLOTS && slot < 0; i++)
        if (s_views.windows[i] == 0) slot = i;
    if (slot < 0) return false;
    RECT r = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
    uint32_t style = WS_CHILD | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
    HWND h = Win_CreateWindow(0, "TARKO_Graph", view != nullptr ? view->title : "", style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, mainWindow, 0, nullptr);
    if (h == 0) return false;
    // The new window becomes the active view: it moves to slot 0.
    for (int32_t i = slot; i > 0; i--) {
        s_views.windows[i] = s_views.windows[i - 1];
        s_views.viewIds[i] = s_views.viewIds[i - 1];
    }
    s_views.windows[0] = h;
    s_views.viewIds[0] = viewId;
    if (ModelHeader* header = Db_Header())
        for (int32_t i = 0; i < VIEW_WINDOW_SLOTS; i++) header->windowViews[i] = s_views.viewIds[i];
    if (show) Win_ShowWindow(h, maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
    return true;
}

int32_t View_FractionToPixels(float fraction, int32_t axis)
{
    RECT r{0, 0, 0, 0};
    Win_GetClientRect(Shell_MainWindow(), &r);
    const int32_t size = axis == 0 ? r.right - r.left : r.bottom - r.top;
    return static_cast<int32_t>(std::lround(fraction * size));
}

int32_t View_SlotOfWindow(HWND window)
{
    if (window == 0) return -1;
    for (int32_t i = 0; i < VIEW_WINDOW_SLOTS; i++)
        if (s_views.windows[i] == window) return i;
    return -1;
}

HWND View_WindowOfSlot(int32_t slot) { return slot >= 0 && slot < VIEW_WINDOW_SLOTS ? s_views.windows[slot] : 0; }
int32_t View_IdOfSlot(int32_t slot) { return slot >= 0 && slot < VIEW_WINDOW_SLOTS ? s_views.viewIds[slot] : 0; }
HWND View_ActiveWindow() { return s_views.windows[0]; }

int32_t View_WindowCount()
{
    int32_t n = 0;
    for (HWND h : s_views.windows)
        if (h != 0) n++;
    return n;
}

void View_ClearWindowTables()
{
    std::memset(s_views.windows, 0, sizeof s_views.windows);
    std::memset(s_views.viewIds, 0, sizeof s_views.viewIds);
}

LRESULT View_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_TIMER:
        if (w == VIEW_TIMER_REDRAW_DELAY) {
            Shell_EndViewRedrawDelay(h);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0) == SC_CLOSE) {
            Win_DestroyWindow(h);
            return 0;
        }
        break;
    case WM_DESTROY:
        Forget(h);
        return 0;
    default:
        break;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

void View_WindowsReset() { s_views = ViewWindowState{}; }
