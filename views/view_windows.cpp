// Graphics view windows: the window table and its placement.
#include "views/view_windows.h"
#include "views/view_pick.h"
#include "views/view_dynamic.h"

#include "views/anim_store.h"
#include "views/color_palette.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "input/dialog_runner.h"
#include "input/dialog_view_hooks.h"
#include "views/pick_feedback.h"
#include "views/pick_highlight.h"
#include "input/prg_recorder.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "views/view_gl_hooks.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_temp_draw.h"
#include "core/link_anchor.h"

namespace {

// Keeps the open view windows in an array ordered by how recently they were active and answers
// their window messages. View_WndProc finds a window's slot and passes most messages to a handler
// for their group: activation moves the slot to the front, destruction removes it. Inserting,
// removing or reordering a slot follows one sequence: shift the slots, make the same move in the
// OpenGL slots, call SyncHeader, then refresh the titles. Placements live in the view records as
// fractions of the free screen area; moving and sizing write them, opening and relayout turn them
// back into pixels.
constexpr uintptr_t VIEW_TIMER_REDRAW_DELAY = 500;
constexpr int32_t MSG_TOO_MANY_VIEWS = 10040;

// One slot of the table; every column moves with its window.
struct ViewSlot {
    HWND window;
    int32_t viewId;
    uintptr_t animFrames;
    uint8_t animating;
    uint8_t quickAnim;
    // The value 17 makes the next WM_MOVE start the redraw delay; that move, or a WM_SIZE, puts it
    // back to 0.
    uint8_t frameState;
    uintptr_t glContext;
    uint8_t glSetup;
    uint8_t glContextReusable;
};

// Open windows fill slots 0 to count - 1 without gaps, and the slots behind them are zero.
// fitToggle tells View_FitWindows whether its next call tiles.
struct ViewWindowState {
    ViewSlot slots[VIEW_MAX_WINDOWS];
    int32_t count;
    bool fitToggle;
};
ViewWindowState s_views;

// Copies the view IDs to the model header, if there is one, and to the OpenGL slots. It runs over
// the whole table, so a slot that has become empty also writes its 0 and no closed view stays
// listed.
void SyncHeader()
{
    if (ModelHeader* h = Db_Header())
        for (int32_t i = 0; i < VIEW_MAX_WINDOWS; i++) h->windowViews[i] = s_views.slots[i].viewId;
    for (int32_t i = 0; i < VIEW_MAX_WINDOWS; i++) View_GlSetSlotView(i, s_views.slots[i].viewId);
}

// Minimised and maximised windows are left out of storing and arranging, so the record keeps the
// placement of the normal window.
bool Placeable(HWND h) { return h != 0 && !Win_IsIconic(h) && !Win_IsZoomed(h); }

int32_t PlaceableCount()
{
    int32_t n = 0;
    for (int32_t i = 0; i < s_views.count; i++)
        if (Placeable(s_views.slots[i].window)) n++;
    return n;
}

// The length test comes first: it keeps s + n - 2 inside the text and lets the caller take four
// characters off without going below zero. "-><-" with n = 4 passes and stands for an empty title.
bool StartsAndEnds(const char* s, size_t n)
{
    return n >= 4 && std::strncmp(s, "->", 2) == 0 && std::strcmp(s + n - 2, "<-") == 0;
}

// An empty slot has view ID 0 and is refused here before the database is asked.
bool ReadWindowView(int32_t id, ViewRecord* v)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, v);
}

// r is the outer rectangle: the view's caption and border lie inside it.
void Place(HWND h, const RECT& r, UINT flags)
{
    // SWP_NOZORDER is added to whatever the caller passes, so arranging windows never changes
    // which lies above which.
    Win_SetOuterPos(h, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, flags | SWP_NOZORDER);
}

// The definition dialogs reach the views only through their hooks: installed wherever the window
// table is linked into a program (every view window and drawing uses it).
struct DlgViewHooksInstaller {
    // Runs while static objects are being constructed, before main. Hooks that are not assigned
    // here stay null because h is value-initialised.
    DlgViewHooksInstaller()
    {
        DlgViewHooks h{};
        h.tempDrawPoint = View_TempDrawPoint;
        h.tempDrawVector = View_TempDrawVector;
        h.tempDrawPlane = View_TempDrawPlane;
        h.pickColor = Color_Pick;
        h.viewIdOfSlot = View_IdOfSlot;
        h.resetPickHighlight = [](HWND owner) { Pick_HighlightUnderCursor(owner, 0, 0, 0, true); };
        Dlg_InstallViewHooks(h);
    }
} s_dlgViewHooksInstaller;

}  // namespace

// Starts from the main window's area in screen coordinates, then cuts away the messages window and
// after it the toolbox, each only while visible; the second cut works on what the first one left.
void View_GetViewArea(RECT* a)
{
    App_GetWindowArea(a, 0, 0);
    HWND main = Shell_MainWindow();
    if (main != 0 && Win_IsWindow(main)) Dlg_RectToScreen(main, a);
    HWND list = Shell_MessagesWindow();
    RECT r;
    if (list != 0 && Win_IsWindowVisible(list) && !Win_IsIconic(list) && Win_GetWindowRect(list, &r))
        *a = View_FreeAreaBeside(*a, r);
    HWND tools = Shell_ModelessWindow(APP_MODELESS_TOOLBOX);
    // The toolbox with its frame: the views lie beside its caption and borders too.
    if (tools != 0 && Win_IsWindowVisible(tools) && Win_GetOuterRect(tools, &r)) *a = View_FreeAreaBeside(*a, r);
    // The margin can turn a very small area inside out: a width of 3 becomes -1. Users of the area
    // therefore test for a size of zero or less, not just for zero.
    a->left += 2;
    a->top += 2;
    a->right -= 2;
    a->bottom -= 2;
}

// Border 0 adds nothing, 1 a thin line, any other value a sizing frame. WS_CAPTION already
// contains WS_BORDER and WS_DLGFRAME, so with a title bar borders 0 and 1 give the same style, and
// only without one does the thick border need WS_DLGFRAME added.
uint32_t View_WindowStyle(bool titleBar, int32_t border)
{
    uint32_t style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (titleBar) style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if (border == 1) style |= WS_BORDER;
    else if (border != 0) style |= WS_THICKFRAME | (titleBar ? 0 : WS_DLGFRAME);
    return style;
}

// Finds the rectangle of window i, then cuts out the part given by the fractions x0..y1. With n >
// 0 it is one of n cascaded windows of equal size; with n = 0 it is a single window whose size
// shrinks with its offset. View_Tile passes i = 0 and n = 0 to get the whole area.
void View_ComputeWindowRect(RECT* out, int32_t i, int32_t n, double x0, double y0, double x1, double y1)
{
    int32_t dx = Win_GetSystemMetrics(SM_CXFRAME) + Win_GetSystemMetrics(SM_CXSIZE);
    int32_t dy = Win_GetSystemMetrics(SM_CYFRAME) + Win_GetSystemMetrics(SM_CYSIZE);
    RECT a;
    View_GetViewArea(&a);
    const int32_t W = a.right - a.left, H = a.bottom - a.top;
    if (W <= 0 || H <= 0) {
        // No room (the main window is minimised): an empty rectangle at the area's corner.
        *out = RECT{a.left, a.top, a.left, a.top};
        return;
    }
    // rows is the number of vertical steps that fit in half the height: H = 600 and dy = 25 give
    // 300 / 25 = 12. If fewer than two fit, dy shrinks: H = 40 starts at 20 / 25 = 0 and stops at
    // dy = 10 with two rows. When dy runs out, rows = 1 makes every vertical offset zero, so dy no
    // longer matters.
    int32_t rows = dy > 0 ? (H / 2) / dy : 1;
    while (rows < 2) {
        dy--;
        if (dy <= 0) {
            rows = 1;
            break;
        }
        rows = (H / 2) / dy;
    }
    int32_t width, height, ox, oy;
    // The horizontal step shrinks until the common width exceeds a third of the area. With W =
    // 800, n = 20 and dx = 30 the width would be 230, below 266; dx = 28 gives 268 and is kept.
    if (n > 0) {
        while (dx > 0 && W - (n - 1) * dx <= W / 3) dx--;
        // The vertical offset starts again after rows windows, so the height only has to give up m
        // - 1 steps, while the width gives up n - 1 because horizontal offsets never wrap.
        const int32_t m = n < rows ? n : rows;
        width = W - (n - 1) * dx;
        height = H - (m - 1) * dy;
        ox = a.left + i * dx;
        oy = a.top + (i % rows) * dy;
    } else {
        // Both offsets wrap together and the lower right corner stays at the corner of the area.
        // In an area of 800 by 600 with steps 30 and 25, i = 3 starts at (90, 75) and measures 710
        // by 525.
        const int32_t p = i % rows;
        width = W - p * dx;
        height = H - p * dy;
        ox = a.left + p * dx;
        oy = a.top + p * dy;
    }
    out->left = ox + Vec_RoundToShort(width * x0);
    out->right = ox + Vec_RoundToShort(width * x1);
    out->top = oy + Vec_RoundToShort(height * y0);
    out->bottom = oy + Vec_RoundToShort(height * y1);
}

// Measures against the view area of this moment, so a stored placement follows the main window
// when that changes. With the area starting at 100 and 800 wide, 0.25 gives 300. Fractions outside
// 0..1 are not clamped.
int32_t View_FractionToPixels(float fraction, bool vertical)
{
    RECT a;
    View_GetViewArea(&a);
    return vertical ? a.top + Vec_RoundToShort(fraction * (a.bottom - a.top))
                    : a.left + Vec_RoundToShort(fraction * (a.right - a.left));
}

// The inverse of View_FractionToPixels: 300 in an area from 100 with width 800 gives 0.25. An area
// without size gives 0 instead of a division by zero.
double View_PixelsToFraction(int32_t c, bool vertical)
{
    RECT a;
    View_GetViewArea(&a);
    const int32_t size = vertical ? a.bottom - a.top : a.right - a.left;
    if (size <= 0) return 0.0;
    return static_cast<double>(c - (vertical ? a.top : a.left)) / size;
}

// The active window's title is framed as "->title<-" only while at least two windows are open. A
// single window starts the loop at 0 and loses its frame; otherwise slot 0 is skipped there and
// framed below.
void View_MarkActiveTitle()
{
    if (s_views.count == 0) return;
    char text[160];
    for (int32_t i = s_views.count == 1 ? 0 : 1; i < s_views.count; i++) {
        HWND h = s_views.slots[i].window;
        Win_GetWindowText(h, text, 160);
        size_t n = std::strlen(text);
        bool changed = false;
        // Repeats, so a title framed more than once is stripped completely. For "->Front<-", n =
        // 9: seven bytes move down, n becomes 5 and the terminator cuts off the closing mark.
        while (StartsAndEnds(text, n)) {
            std::memmove(text, text + 2, n - 2);
            n -= 4;
            text[n] = '\0';
            changed = true;
        }
        if (changed) Win_SetWindowText(h, text);
    }
    if (s_views.count >= 2) {
        HWND h = s_views.slots[0].window;
        // Reads at most 155 characters, so that the framed title has at most 159 and fits the
        // 160-byte buffer of the loop above when it is read back.
        Win_GetWindowText(h, text, 156);
        const size_t n = std::strlen(text);
        if (StartsAndEnds(text, n)) return;
        char framed[164];
        std::snprintf(framed, sizeof framed, "->%s<-", text);
        Win_SetWindowText(h, framed);
    }
}

// Makes the window and enters it as slot 0, the active one. A full table or a failed creation
// returns false with the table unchanged. The title is not const: an empty one is filled in place,
// so the caller's buffer must hold VIEW_TITLE_SIZE characters.
bool View_CreateWindow(HWND owner, bool computePlacement, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       char* title, bool titleBar, int32_t border, int32_t viewId)
{
    if (s_views.count + 1 > VIEW_MAX_WINDOWS) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_MANY_VIEWS, VIEW_MAX_WINDOWS);
        return false;
    }
    if (computePlacement) {
        RECT r;
        View_ComputeWindowRect(&r, s_views.count, 0, 0, 0, 1, 1);
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }
    char untitled[VIEW_TITLE_SIZE];
    if (title == nullptr) {
        untitled[0] = '\0';
        title = untitled;
    }
    if (title[0] == '\0' && Res_LoadString(MSG_UNTITLED, title, VIEW_TITLE_SIZE) <= 0)
        std::snprintf(title, VIEW_TITLE_SIZE, "%s", "Untitled");
    // The slot is filled only after this succeeds, so messages that arrive during creation find
    // slot -1; the handlers must accept that.
    HWND h = Win_CreateWindow(0, "TARKO_Graph", title, View_WindowStyle(titleBar, border), left, top, right - left,
                              bottom - top, owner, 0, nullptr);
    if (h == 0) return false;
    // Without a display the picture is drawn when something reads it (a picture saved, a pick
    // marked), not after every change.
    Win_SetPaintOnDemand(h, true);
    // The full-table test above guarantees oldCount is at most 19, so no window falls off the end.
    // The copy runs from the back because going forwards would spread slot 0 over all the others.
    const int32_t oldCount = s_views.count;
    for (int32_t i = (oldCount < VIEW_MAX_WINDOWS - 1 ? oldCount : VIEW_MAX_WINDOWS - 1); i > 0; i--)
        s_views.slots[i] = s_views.slots[i - 1];
    s_views.slots[0] = ViewSlot{};
    s_views.slots[0].window = h;
    s_views.slots[0].viewId = viewId;
    View_GlInsertSlot(oldCount);
    s_views.count = oldCount + 1;
    SyncHeader();
    View_MarkActiveTitle();
    View_InvalidateCaches(viewId, true, true, true, true, true, true);
    // The rectangle is the outer one: the frame goes inside it.
    if (right > left && bottom > top)
        Win_SetOuterPos(h, 0, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    Win_ShowWindow(h, SW_SHOW);
    Win_UpdateWindow(h);
    return true;
}

// Takes the window out of the table but does not destroy it; WM_DESTROY calls this.
void View_CloseWindow(HWND window)
{
    const int32_t slot = View_SlotOfWindow(window);
    // A window without a slot has nothing to remove.
    if (slot < 0 || slot >= s_views.count || window == 0) return;
    // Read before the shift, after which this slot holds the next window's data.
    const int32_t viewId = s_views.slots[slot].viewId;
    Anim_FreeFrames(window);
    View_InvalidateCaches(viewId, true, true, true, true, true, false);
    View_GlMarkDirty(viewId, true, true, GL_DIRTY_ALL);
    // Closes the gap and clears the last slot, which would otherwise remain as a duplicate of the
    // one before it.
    for (int32_t i = slot; i < VIEW_MAX_WINDOWS - 1; i++) s_views.slots[i] = s_views.slots[i + 1];
    s_views.slots[VIEW_MAX_WINDOWS - 1] = ViewSlot{};
    View_GlRemoveSlot(slot);
    s_views.count--;
    SyncHeader();
    View_MarkActiveTitle();
}

// Moves the slot to the front and keeps the order of the rest: with A B C D, activating C gives C
// A B D. It changes only the table, not the system's active window. For slot 0 or an unknown
// window just the titles are refreshed.
void View_ActivateWindow(HWND window)
{
    const int32_t slot = View_SlotOfWindow(window);
    if (slot > 0 && window != 0) {
        const ViewSlot kept = s_views.slots[slot];
        for (int32_t i = slot; i > 0; i--) s_views.slots[i] = s_views.slots[i - 1];
        s_views.slots[0] = kept;
        View_GlMoveSlotToFront(slot);
        SyncHeader();
    }
    View_MarkActiveTitle();
}

// Searches the empty slots too, so a window of 0 finds the first free slot rather than -1. Callers
// that can get 0 have to test for it themselves.
int32_t View_SlotOfWindow(HWND window)
{
    for (int32_t i = 0; i < VIEW_MAX_WINDOWS; i++)
        if (s_views.slots[i].window == window) return i;
    return -1;
}

// An ID of 0 likewise matches the first empty slot: with three windows open it returns 3.
int32_t View_SlotOfView(int32_t viewId)
{
    for (int32_t i = 0; i < VIEW_MAX_WINDOWS; i++)
        if (s_views.slots[i].viewId == viewId) return i;
    return -1;
}

// Writes the outer rectangle into the view record as four fractions: left, top, right, bottom, the
// order in which the readers take them.
void View_StoreWindowPlacement(HWND window)
{
    if (!Placeable(window)) return;
    const int32_t slot = View_SlotOfWindow(window);
    if (slot < 0) return;
    const int32_t id = s_views.slots[slot].viewId;
    ViewRecord v;
    if (!ReadWindowView(id, &v)) return;
    RECT r;
    if (!Win_GetOuterRect(window, &r)) return;
    const float place[4] = {static_cast<float>(View_PixelsToFraction(r.left, false)),
                            static_cast<float>(View_PixelsToFraction(r.top, true)),
                            static_cast<float>(View_PixelsToFraction(r.right, false)),
                            static_cast<float>(View_PixelsToFraction(r.bottom, true))};
    // An unchanged placement costs no write; this is reached on every move, size and activation.
    if (std::memcmp(place, v.window_place, sizeof place) == 0) return;
    std::memcpy(v.window_place, place, sizeof place);
    // Where a window sits is kept with the model's next save, but it alone (a tool window that
    // tiles the views, a window moved) does not make the model one to save.
    const bool modified = Db_IsModified();
    int32_t key = id;
    Db_Write(key, &v);
    if (!modified) Db_SetModified(false);
}

// Fills the grid from the right column to the left and each column downwards, so the active window
// gets the top right place. Five windows give 3 columns and 2 rows with one cell too many, so the
// first window takes the whole right column.
void View_Tile()
{
    const int32_t n = PlaceableCount();
    if (s_views.count == 0 || n == 0) return;
    // Subtracting 0.1 keeps square numbers from getting an extra column: for n = 4, sqrt(3.9)
    // truncates to 1 and gives 2 columns, where sqrt(4) would give 3.
    const int32_t cols = static_cast<int32_t>(std::trunc(std::sqrt(n - 0.1))) + 1;
    const int32_t rows = Vec_Round(std::sqrt(static_cast<double>(n)));
    int32_t empty = cols * rows - n;
    int32_t col = 0, cell = 0;
    for (int32_t i = 0; i < s_views.count && col < cols; i++) {
        HWND h = s_views.slots[i].window;
        if (!Placeable(h)) continue;
        int32_t span = 1;
        // Each surplus cell is used up by the first window of a column, which becomes two rows
        // high. Seven windows in 3 by 3 leave two, so the columns hold 2, 2 and 3 windows.
        if (cell == 0 && empty > 0) {
            span = 2;
            empty--;
        }
        const double x0 = 1.0 - static_cast<double>(col + 1) / cols, x1 = 1.0 - static_cast<double>(col) / cols;
        const double y0 = static_cast<double>(cell) / rows, y1 = static_cast<double>(cell + span) / rows;
        RECT r;
        View_ComputeWindowRect(&r, 0, 0, x0, y0, x1, y1);
        // Neighbours overlap by one pixel, so that their borders share a line.
        if (col > 0) r.right++;
        if (cell > 0) r.top--;
        // Only slot 0 may be activated. Activating another window would reorder the slots while
        // the loop walks through them.
        Place(h, r, i == 0 ? 0 : SWP_NOACTIVATE);
        cell += span;
        if (cell >= rows) {
            cell = 0;
            col++;
        }
    }
}

// Goes from the window inactive longest to the active one, which so gets the last step of the
// cascade. k counts just the windows placed, so a minimised one leaves no gap.
void View_Cascade()
{
    const int32_t n = PlaceableCount();
    if (n == 0) return;
    int32_t k = 0;
    for (int32_t i = s_views.count - 1; i >= 0; i--) {
        HWND h = s_views.slots[i].window;
        if (!Placeable(h)) continue;
        RECT r;
        View_ComputeWindowRect(&r, k++, n, 0, 0, 1, 1);
        Place(h, r, i == 0 ? 0 : SWP_NOACTIVATE);
    }
}

// Alternates between two layouts: the active window over the main window's whole area, including
// what the messages window and toolbox cover, and on the next call the tiling of all windows.
void View_FitWindows()
{
    if (s_views.count == 0) return;
    if (s_views.fitToggle) {
        View_Tile();
    } else {
        RECT a;
        App_GetWindowArea(&a, 0, 0);
        HWND main = Shell_MainWindow();
        if (main != 0 && Win_IsWindow(main)) Dlg_RectToScreen(main, &a);
        HWND h = s_views.slots[0].window;
        Win_SetOuterPos(h, HWND_NOTOPMOST, a.left, a.top, a.right - a.left, a.bottom - a.top, 0);
    }
    s_views.fitToggle = !s_views.fitToggle;
}

// Puts the windows back at their stored fractions after the area has changed, cut to its edges.
// Windows whose record cannot be read stay where they are.
void View_RelayoutWindows()
{
    if (s_views.count == 0) return;
    RECT area;
    View_GetViewArea(&area);
    for (int32_t i = s_views.count - 1; i >= 0; i--) {
        HWND h = s_views.slots[i].window;
        ViewRecord v;
        if (!Placeable(h) || !ReadWindowView(s_views.slots[i].viewId, &v)) continue;
        RECT r{View_FractionToPixels(v.window_place[0], false), View_FractionToPixels(v.window_place[1], true),
               View_FractionToPixels(v.window_place[2], false), View_FractionToPixels(v.window_place[3], true)};
        if (r.left < area.left) r.left = area.left;
        if (r.right > area.right) r.right = area.right;
        if (r.top < area.top) r.top = area.top;
        if (r.bottom > area.bottom) r.bottom = area.bottom;
        RECT wr, cr;
        Win_GetOuterRect(h, &wr);
        Win_GetClientRect(h, &cr);
        // The smallest size allowed is the window's own frame plus 3 pixels: an outer height of
        // 300 with a client height of 270 gives 33.
        const int32_t frameH = (wr.bottom - wr.top) - (cr.bottom - cr.top) + 3;
        const int32_t frameW = (wr.right - wr.left) - (cr.right - cr.left) + 3;
        if (r.bottom - r.top < frameH) r.bottom = r.top + frameH;
        else if (r.bottom - r.top > area.bottom - area.top) r.bottom = r.top + (area.bottom - area.top);
        if (r.right - r.left < frameW) r.right = r.left + frameW;
        else if (r.right - r.left > area.right - area.left) r.right = r.left + (area.right - area.left);
        Place(h, r, SWP_NOACTIVATE);
    }
}

// The record is corrected in the local copy only; nothing is written back here.
bool View_OpenStoredView(HWND owner, int32_t viewId)
{
    ViewRecord v;
    if (!ReadWindowView(viewId, &v)) return false;
    View_SanitizeRecord(&v);
    return View_CreateWindow(
        owner, false, View_FractionToPixels(v.window_place[0], false), View_FractionToPixels(v.window_place[1], true),
        View_FractionToPixels(v.window_place[2], false), View_FractionToPixels(v.window_place[3], true), v.title,
        v.window_titlebar != 0, v.window_border, viewId);
}

// The record is written before the window is made, because the window's messages look the view up
// by its ID. If the window then fails, the result is false although the record and the copied
// layer list are already stored. A null rect is meant for use with computePlacement.
bool View_CreateWithWindow(const ViewRecord* view, int32_t viewId, int32_t copySource, bool computePlacement,
                           const RECT* rect)
{
    ViewRecord v = *view;
    int32_t key = viewId;
    if (!Db_Write(key, &v)) return false;
    if (copySource > 0) {
        Db_DeleteSet(DBT_VIEW_LAYER_LIST, viewId);
        Db_CopySet(DBT_VIEW_LAYER_LIST, copySource, DBT_VIEW_LAYER_LIST, viewId);
    }
    const RECT r = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
    if (!View_CreateWindow(Shell_MainWindow(), computePlacement, r.left, r.top, r.right, r.bottom, v.title,
                           v.window_titlebar != 0, v.window_border, viewId))
        return false;
    Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Shell_EntityTypeName(DBT_VIEW), static_cast<long>(viewId));
    return true;
}

void View_ActivateNext(int32_t step)
{
    if (s_views.count < 2) return;
    if (step > 0) {
        // Next: the window inactive longest comes to the front, so repeating visits every window.
        HWND h = s_views.slots[s_views.count - 1].window;
        // If this already led to WM_ACTIVATE, the call below finds the window in slot 0 and only
        // refreshes the titles.
        Win_SetActiveWindow(h);
        View_ActivateWindow(h);
        return;
    }
    // Previous: the active window goes behind all others.
    for (int32_t k = 0; k < s_views.count - 1; k++) {
        const int32_t last = s_views.count - 1;
        const ViewSlot kept = s_views.slots[last];
        for (int32_t i = last; i > 0; i--) s_views.slots[i] = s_views.slots[i - 1];
        s_views.slots[0] = kept;
        View_GlMoveSlotToFront(last);
    }
    SyncHeader();
    Win_SetActiveWindow(s_views.slots[0].window);
    View_MarkActiveTitle();
}

HWND View_WindowOfSlot(int32_t slot) { return slot >= 0 && slot < VIEW_MAX_WINDOWS ? s_views.slots[slot].window : 0; }
int32_t View_IdOfSlot(int32_t slot) { return slot >= 0 && slot < VIEW_MAX_WINDOWS ? s_views.slots[slot].viewId : 0; }
HWND View_ActiveWindow() { return s_views.slots[0].window; }
int32_t View_WindowCount() { return s_views.count; }

// Clears the slots without SyncHeader, so the view IDs in the model header stay as they are.
// fitToggle is kept too, unlike in View_WindowsReset.
void View_ClearWindowTables()
{
    for (ViewSlot& s : s_views.slots) s = ViewSlot{};
    s_views.count = 0;
}

namespace {
constexpr int32_t VIEW_CURSOR_CONTEXT_HELP = 506;
constexpr UINT VIEW_SC_SIZE = 0xF000, VIEW_SC_MOVE = 0xF010;
HWND s_maximizing = 0;  // the view whose Maximize was chosen, until its maximised WM_SIZE

void StartRedrawDelay(HWND h)
{
    if (View_ShellHooks().startRedrawDelay != nullptr) View_ShellHooks().startRedrawDelay(h);
}

bool HelpMode() { return View_ShellHooks().helpMode != nullptr && View_ShellHooks().helpMode(); }
void SetHelpMode(bool on)
{
    if (View_ShellHooks().setHelpMode != nullptr) View_ShellHooks().setHelpMode(on);
}

// Moving, sizing and activating a view window: its placement is stored and its drawing redone
// after a delay; activation is recorded into a program being recorded.
LRESULT WndOnPlacement(HWND h, int32_t slot, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_MOVE:
        if (slot >= 0) {
            if (s_views.slots[slot].frameState == 17) {
                s_views.slots[slot].frameState = 0;
                if (!Win_IsIconic(h)) StartRedrawDelay(h);
            }
            View_StoreWindowPlacement(h);
        }
        break;
    case WM_SIZE:
        if (w == SIZE_MINIMIZED && Shell_MainWindow() != 0) Win_SetActiveWindow(Shell_MainWindow());
        // Only a window maximised through its system menu borrows the main menu bar;
        // WndOnSysCommand has noted it in s_maximizing.
        if (h == s_maximizing && w == SIZE_MAXIMIZED) {
            s_maximizing = 0;
            if (Shell_MainMenu() != 0) Win_SetMenu(h, Shell_MainMenu());
        }
        if (slot >= 0) {
            s_views.slots[slot].frameState = 0;
            View_StoreWindowPlacement(h);
            if (w != SIZE_MINIMIZED) StartRedrawDelay(h);
        }
        break;
    default:  // WM_ACTIVATE
        Pick_HighlightUnderCursor(h, 0, 0, 0, true);
        // The slot was looked up before View_ActivateWindow moves the window, so the number is its
        // place before this activation, counted from 1: slot 2 gives "#WIN(3)".
        if (Prg_Recording() && slot >= 0) {
            char text[24];
            std::snprintf(text, sizeof text, "#WIN(%ld)", static_cast<long>(slot + 1));
            Prg_WriteText(text);
        }
        if (LOWORD(w) != WA_INACTIVE) {
            View_StoreWindowPlacement(h);
            View_ActivateWindow(h);
        }
        break;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// The system menu: sizing, moving and the rest drop the borrowed menu bar; Close restores first.
LRESULT WndOnSysCommand(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing.
    const UINT sc = static_cast<UINT>(w) & 0xFFF0;
    if (sc == VIEW_SC_SIZE) {
        Win_SetMenu(h, 0);
    } else if (sc == VIEW_SC_MOVE || sc == SC_MINIMIZE || sc == SC_RESTORE) {
        Win_SetMenu(h, 0);
        if (Shell_MainWindow() != 0) Win_SetActiveWindow(Shell_MainWindow());
    } else if (sc == SC_MAXIMIZE) {
        s_maximizing = h;
    } else if (sc == SC_CLOSE) {
        // restored first, so that the main window gets its menu bar back
        Win_SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        Win_DestroyWindow(h);
        // The window no longer exists here and must not reach the default procedure. Its slot went
        // with the WM_DESTROY sent meanwhile.
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// F1 shows help (Shift+F1 enters help mode), Escape leaves help mode, Return hands back the focus.
LRESULT WndOnKeyDown(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (w == VK_F1) {
        if (Win_GetKeyState(VK_SHIFT) & 0x8000) {
            SetHelpMode(true);
        } else if (View_ShellHooks().helpContents != nullptr) {
            View_ShellHooks().helpContents();
        }
        return 0;
    }
    if (w == VK_ESCAPE && HelpMode()) {
        SetHelpMode(false);
        return 0;
    }
    // Return is taken only from a window without a menu bar; one that has borrowed the bar keeps
    // the key.
    if (w == VK_RETURN && Win_GetMenu(h) == 0 && Shell_MainWindow() != 0) {
        Win_SetActiveWindow(Shell_MainWindow());
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// Menus and their commands go to the shell; F1 held on a menu item arms its help.
LRESULT WndOnMenuMessage(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_ENTERIDLE:
        if (w == 2 && (Win_GetKeyState(VK_F1) & 0x8000)) {
            if (View_ShellHooks().armMenuHelp != nullptr) View_ShellHooks().armMenuHelp();
            SetHelpMode(true);
            // The posted Return chooses the highlighted item while help mode is already on, so its
            // command arrives as a request for help.
            Win_PostMessage(h, WM_KEYDOWN, VK_RETURN, 0);
        }
        return 0;
    case WM_COMMAND:
        if (View_ShellHooks().command != nullptr && View_ShellHooks().command(h, w, l)) return 0;
        break;
    case WM_INITMENUPOPUP:
        if (View_ShellHooks().initMenuPopup != nullptr) {
            View_ShellHooks().initMenuPopup(h, w, l);
            return 0;
        }
        break;
    default:  // WM_MENUSELECT
        if (View_ShellHooks().menuSelect != nullptr) View_ShellHooks().menuSelect(h, w, l);
        break;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// The mouse in the view: dynamic rotation (the dialog's or an OpenGL drag) first, then picking.
LRESULT WndOnMouse(HWND h, UINT msg, WPARAM w, LPARAM l, bool running)
{
    // There is no return after this drag call: the right press goes on to View_PickMouse below.
    if (msg == WM_RBUTTONDOWN && !running && View_DynamicGlDragRuns()) {
        // a right press ends an OpenGL drag, then opens the menu as it always does
        View_DynamicDragGl(h, msg, w, l, false);
    } else if (View_DynamicDrag(h, msg, w, l)) {
        return 0;  // the Dynamic Display dialog runs, or an OpenGL drag takes its moves and release
    }
    // Outside a command a left press turns a view drawn through OpenGL at once, unless the
    // window plays stored (not live) animation frames.
    if (msg == WM_LBUTTONDOWN && !running && (!Anim_IsAnimating(false) || Anim_HasGlFrames(h)) &&
        View_DynamicDragGl(h, msg, w, l, true))
        return 0;
    if (View_PickMouse(h, msg, w, l)) return 0;
    return Win_DefWindowProc(h, msg, w, l);
}

}  // namespace

// Looks up the slot and the command state once for all handlers. The slot is -1 while the window
// is being created.
LRESULT View_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    const int32_t slot = View_SlotOfWindow(h);
    const bool running = Shell_CommandRunning();
    switch (msg) {
    case WM_TIMER:
        if (w == VIEW_TIMER_REDRAW_DELAY) {
            Shell_EndViewRedrawDelay(h);
            return 0;
        }
        break;
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE: return WndOnPlacement(h, slot, msg, w, l);
    case WM_SYSCOMMAND: return WndOnSysCommand(h, msg, w, l);
    case WM_PAINT: {
        // a full paint wipes the highlight's XOR marks: forget it, so that no later change
        // draws a stale one
        PickCursor& c = Pick_Cursor();
        c.highlightType = c.highlightSet = c.highlightId = 0;
    }
        View_OnPaint(h);
        return 0;
    case WM_MOUSEACTIVATE:
        if (running) return 3;  // activate nothing and keep the click: during a command it picks
        break;
    case WM_SETCURSOR:
        if (HelpMode()) {
            Win_SetCursor(VIEW_CURSOR_CONTEXT_HELP);
            return 1;
        }
        break;
    case WM_KEYDOWN: return WndOnKeyDown(h, msg, w, l);
    case WM_CHAR:
        // Typing in a view goes to the main window while no command runs; during one the character
        // is dropped.
        if (!running && Shell_MainWindow() != 0) return Win_SendMessage(Shell_MainWindow(), msg, w, l);
        return 0;
    case WM_ENTERIDLE:
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT: return WndOnMenuMessage(h, msg, w, l);
    case WM_NCRBUTTONDOWN:
        if (!running && Shell_MainWindow() != 0) {
            Win_PostMessage(Shell_MainWindow(), WM_COMMAND, VIEW_CMD_WINDOW_DIALOG, 0);
            return 0;
        }
        break;
    // The cast restores the sign of the wheel movement: one notch backwards arrives as 65416 and
    // becomes -120. Without it every turn would zoom in.
    case WM_MOUSEWHEEL:
        // one zoom step per wheel message, in for a forward turn
        Win_PostMessage(h, WM_COMMAND,
                        static_cast<int16_t>(HIWORD(w)) > 0 ? VIEW_CMD_WHEEL_ZOOM_IN : VIEW_CMD_WHEEL_ZOOM_OUT, 0);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return WndOnMouse(h, msg, w, l, running);
    case WM_DESTROY:
        // Windows destroys a menu together with the window it is attached to, so the borrowed bar
        // has to be detached first.
        if (Win_GetMenu(h) != 0) Win_SetMenu(h, 0);
        if (h == s_maximizing) s_maximizing = 0;
        Shell_ViewWindowClosing(h);  // the shell takes back what it lent the window (the tooltip)
        View_CloseWindow(h);
        return 0;
    default: break;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

void View_WindowsReset() { s_views = ViewWindowState{}; }

TARKO_LINK_ANCHOR(DialogViewHooks)
