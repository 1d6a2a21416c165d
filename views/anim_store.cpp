// Frame stores of the view windows, the animation timer and its step.
#include "views/anim_store.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "views/color_palette.h"
#include "views/pic_export.h"
#include "views/view_draw.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_renderer.h"
#include "views/view_windows.h"

namespace {

// Keeps, for each view window, the frames of its picture and the state of their playback, and
// moves all of them with a single timer on the main window. Anim_AllocFrames makes the bitmaps,
// Anim_StoreFrame fills them, Anim_StartTimer sets the period from the shortest delay, and
// Anim_Tick advances and shows the frames that are due. Everything lives in s_anim, where a window
// is looked up by its handle. Freeing a window's frames stops the timer for every window, so
// playback has to be started again afterwards.
constexpr int32_t MSG_NO_FRAME_MEMORY = 10192;

// One window's entry. The handle alone does not make it valid: has turns true only when the whole
// set of frames was made, and an entry without it may be given to another window.
struct AnimWindow {
    HWND window;
    bool has;  // a store exists
    AnimFrameStore store;
    std::vector<HBITMAP> frames;
    bool animating;
    bool glFrames;  // the frames are display lists of the window's OpenGL context, not bitmaps
};

struct AnimState {
    AnimWindow slots[VIEW_MAX_WINDOWS];
    // The timer's interval in milliseconds, 0 until a timer was first asked for.
    uint32_t period;
    // Ticks since the timer was last started; Anim_Tick takes from it which slower windows are
    // due.
    uint32_t ticks;
    bool timerOn;
    // The three shell functions may be null; each is tested before it is called.
    bool (*allViews)();
    bool (*holdTimer)();
    void (*toggleAllViews)();
};
AnimState s_anim{};

// Finds the window's entry, or with make claims the first free one. Null when the window is 0,
// when it has no entry and make is false, or when every entry holds a store.
AnimWindow* Find(HWND window, bool make)
{
    if (window == 0) return nullptr;
    AnimWindow* free = nullptr;
    for (AnimWindow& a : s_anim.slots) {
        if (a.window == window) return &a;
        if (!a.has && free == nullptr) free = &a;
    }
    // The claim waits until the loop has passed all entries, since the window's own entry may come
    // after a free one.
    if (!make || free == nullptr) return nullptr;
    free->window = window;
    return free;
}

// The lookup for everything that needs frames: an entry that is claimed but not yet filled counts
// as none.
AnimWindow* WithStore(HWND window)
{
    AnimWindow* a = Find(window, false);
    return a != nullptr && a->has ? a : nullptr;
}

bool AnimateAllViews() { return s_anim.allViews != nullptr && s_anim.allViews(); }

bool FullCycleMode(int32_t mode) { return mode == 0 || mode == 1 || mode == 4 || mode == 5; }

template <typename Fn> void ForEachOpen(Fn fn)
{
    for (int32_t slot = 0; slot < View_WindowCount(); slot++)
        if (HWND h = View_WindowOfSlot(slot)) fn(slot, h);
}

// Releases the frames and empties the entry but leaves its window handle, which Anim_FreeFrames
// clears. It also works on a half-filled entry, as after a failed allocation.
void Drop(AnimWindow* a)
{
    // The display lists go first: deleting them needs the frame count, which the reset below
    // clears, and the window's slot.
    if (a->glFrames && View_Renderer().glDeleteFrames != nullptr) {
        const int32_t slot = View_SlotOfWindow(a->window);
        if (slot >= 0) View_Renderer().glDeleteFrames(slot, static_cast<int32_t>(a->store.frame_count));
    }
    a->glFrames = false;
    for (HBITMAP b : a->frames)
        if (b) DeleteObject(b);
    a->frames.clear();
    a->has = false;
    a->animating = false;
    a->store = AnimFrameStore{};
}

}  // namespace

// Moves the position one step and returns the frame that belongs to it. A full cycle goes there
// and back without repeating the end frames: 5 frames have 8 positions, showing 0 1 2 3 4 3 2 1. A
// half cycle jumps from the last frame to the first.
int32_t Anim_NextFrame(uint32_t position, uint32_t count, bool forward, bool fullCycle, uint32_t* newPosition)
{
    // One frame has a cycle of one position in either play mode.
    const uint32_t limit = count <= 1 ? 1 : fullCycle ? 2 * count - 2 : count;
    uint32_t p = position;
    if (forward) {
        p = p + 1 >= limit ? 0 : p + 1;
    } else {
        // A position beyond the cycle, left from a longer one, is brought back to its last
        // position.
        p = p == 0 || p >= limit ? limit - 1 : p - 1;
    }
    if (newPosition) *newPosition = p;
    // Positions past the last frame run back: with 5 frames, position 5 gives 2 * 5 - 2 - 5 = 3. A
    // count of 0 gives -2, which the callers' range checks turn away.
    return static_cast<int32_t>(p < count ? p : 2 * count - 2 - p);
}

bool Anim_IsAnimating(bool anyView)
{
    // A paused animation still counts, because animating says that there are several frames, not
    // that they are moving.
    if (const AnimWindow* a = WithStore(View_ActiveWindow()); a != nullptr && a->animating) return true;
    if (!anyView) return false;
    for (const AnimWindow& a : s_anim.slots)
        if (a.has && a.animating) return true;
    return false;
}

bool Anim_AllocFrames(HWND window, HDC dc, const ViewRecord* view, bool allowAbort)
{
    // The old frames go before the new ones are made, so after a failure the window has none, and
    // the timer is stopped in either case.
    Anim_FreeFrames(window);
    AnimWindow* a = Find(window, true);
    if (a == nullptr || view == nullptr) return false;
    const uint16_t n = static_cast<uint16_t>(view->anim_frames);
    bool mono = false;
    uint32_t count = 1;
    const bool traceFrames = view->deform_style == DEFORM_STYLE_TRACE &&
                             (view->item_color_mode[VIEW_ITEM_TRACE_STYLE] != 0 || view->skip_deformation == 0);
    // Only an animated or traced deformation below the XY styles gets several frames; any other
    // view gets a single one that holds its still picture.
    if (view->display_style < VIEW_STYLE_XY_VS_ID &&
        (view->deform_style == DEFORM_STYLE_ANIMATE || view->deform_style == DEFORM_STYLE_ANIMATE_MULTISET ||
         traceFrames)) {
        count = n == 0 ? 1 : n;
        mono = view->item_color_mode[VIEW_ITEM_ANIMATED_STYLE] != 0;
    }
    RECT rc{0, 0, 0, 0};
    Win_GetClientRect(window, &rc);
    const int32_t w = rc.right - rc.left, h = rc.bottom - rc.top;
    uint8_t abortFlag = 0;
    for (uint32_t i = 0; i < count; i++) {
        // A window with an empty client area gets no bitmap and ends in the same error as a lack
        // of memory.
        HBITMAP b = w > 0 && h > 0 ? (mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(dc, w, h)) : 0;
        if (b == 0) {
            Drop(a);
            Msg_Print(MSGF_ERROR | MSGF_BOX | 0x40, MSG_NO_FRAME_MEMORY);
            return false;
        }
        a->frames.push_back(b);
        // The poll runs for each bitmap even when an abort is not allowed; its answer is then
        // ignored.
        if (View_PollAbort(&abortFlag, 0) && allowAbort) {
            Drop(a);
            return false;
        }
    }
    // Set only now that all bitmaps exist, so that WithStore never hands out a partial set.
    a->has = true;
    AnimFrameStore& s = a->store;
    s.delay_ms = static_cast<uint16_t>(view->anim_delay);
    s.frame_count = count;
    s.paused = view->item_draw[VIEW_ITEM_ANIMATED_STYLE] != 0;
    s.position = 0;
    s.width = w;
    s.height = h;
    s.monochrome = mono;
    // The two colours matter to monochrome frames, which hold bits and get their colours when they
    // are shown.
    s.background = Color_ToDevice(0, Color_Palette(), static_cast<uint16_t>(view->background_color));
    s.foreground =
        Color_ToDevice(0, Color_Palette(), static_cast<uint16_t>(view->item_color[VIEW_ITEM_ANIMATED_STYLE]));
    s.full_cycle = FullCycleMode(view->item_label_mode[VIEW_ITEM_ANIMATED_STYLE]);
    a->animating = count > 1;
    return true;
}

bool Anim_SetGlFrames(HWND window, bool on)
{
    AnimWindow* a = WithStore(window);
    if (a == nullptr) return false;
    // Only marks how the frames are kept. From then on Anim_Tick replays lists instead of copying
    // bitmaps, and Drop deletes them through the renderer.
    a->glFrames = on;
    return true;
}

bool Anim_HasGlFrames(HWND window)
{
    const AnimWindow* a = WithStore(window);
    return a != nullptr && a->glFrames;
}

void Anim_FreeFrames(HWND window)
{
    AnimWindow* a = Find(window, false);
    if (a == nullptr) return;
    // The one timer serves all windows, so this halts the others too until Anim_StartTimer is
    // called again.
    Anim_StopTimer(false);
    Drop(a);
    // Cleared last, because Drop still needs the handle to find the window's slot.
    a->window = 0;
}

bool Anim_StoreFrame(HWND window, HDC source, int32_t frame)
{
    AnimWindow* a = WithStore(window);
    if (a == nullptr || frame < 0 || static_cast<size_t>(frame) >= a->frames.size() || source == 0) return false;
    HDC mem = CreateCompatibleDC(source);
    if (mem == 0) return false;
    HGDIOBJ old = SelectObject(mem, a->frames[static_cast<size_t>(frame)]);
    // GDI refuses a bitmap that is selected into another device context; the frame then keeps its
    // old content.
    if (old == 0) {
        DeleteDC(mem);
        return false;
    }
    // The size is the one the frames were made with, not the window's present one. Copying into a
    // monochrome bitmap sets the bits where the source has its background colour and clears the
    // rest.
    BitBlt(mem, 0, 0, a->store.width, a->store.height, source, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before that is deleted, or later selections and
    // its own deletion could fail.
    SelectObject(mem, old);
    DeleteDC(mem);
    return true;
}

namespace {

// Copies one frame to the window. The caller has checked that the index is in range and the bitmap
// exists.
void ShowFrame(const AnimWindow& a, HDC dc, int32_t frame)
{
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, a.frames[static_cast<size_t>(frame)]);
    // When a monochrome bitmap is copied to a colour context, GDI paints its set bits in the
    // background colour and its clear bits in the text colour.
    SetBkColor(dc, a.store.background);
    SetTextColor(dc, a.store.foreground);
    BitBlt(dc, 0, 0, a.store.width, a.store.height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

}  // namespace

bool Anim_PaintFrame(HWND window, HDC dc)
{
    const AnimWindow* a = WithStore(window);
    if (a == nullptr || dc == 0) return false;
    // The null pointer leaves the stored position alone: the frame one step ahead is shown, but a
    // repaint does not advance the animation.
    const int32_t frame =
        Anim_NextFrame(a->store.position, a->store.frame_count, true, a->store.full_cycle != 0, nullptr);
    if (frame < 0 || static_cast<size_t>(frame) >= a->frames.size() || a->frames[static_cast<size_t>(frame)] == 0)
        return false;
    ShowFrame(*a, dc, frame);
    return true;
}

// Keeps the window's present picture as frame 0, making the store first if there is none. The
// paint state is 0 when the copy failed, and otherwise depends on whether the whole client area
// lies on the primary screen.
bool Anim_CaptureWindow(HWND window, HDC dc, const ViewRecord* view, bool allowAbort)
{
    RECT rc{0, 0, 0, 0};
    Win_GetClientRect(window, &rc);
    POINT tl{0, 0}, br{rc.right, rc.bottom};
    Win_ClientToScreen(window, &tl);
    Win_ClientToScreen(window, &br);
    const bool onScreen = tl.x >= 0 && tl.y >= 0 && br.x <= Win_GetSystemMetrics(SM_CXSCREEN) &&
                          br.y <= Win_GetSystemMetrics(SM_CYSCREEN);
    if (WithStore(window) == nullptr && !Anim_AllocFrames(window, dc, view, allowAbort)) return false;
    if (!Anim_StoreFrame(window, dc, 0)) {
        View_SetPaintState(window, 0);
        return false;
    }
    View_SetPaintState(window, onScreen ? 1 : 17);
    return true;
}

void Anim_StartTimer(bool unpause)
{
    bool any = false;
    uint32_t period = 0;
    ForEachOpen([&](int32_t, HWND h) {
        AnimWindow* a = WithStore(h);
        if (a == nullptr || !a->animating) return;
        // The shortest delay sets the pace, paused windows included. With delays of 100 and 250
        // the period is 100, and the slower window moves on every second tick, as 250 / 100 is 2.
        if (!any || a->store.delay_ms < period) period = a->store.delay_ms;
        any = true;
        // The flags are cleared even if the timer is then held back, so those windows play once it
        // does start.
        if (unpause && !Win_IsIconic(h)) a->store.paused = 0;
    });
    // A program file plays without anybody watching: the frames wait for the first command
    // after it.
    if (!any || Prg_Playing() || (s_anim.holdTimer != nullptr && s_anim.holdTimer())) return;
    // A delay of 0 would make the period 0, by which Anim_Tick divides.
    s_anim.period = period < 1 ? 1 : period;
    s_anim.ticks = 0;
    HWND main = Shell_MainWindow();
    // timerOn follows the real result, so Anim_StopTimer kills only a timer that was set.
    if (main != 0 && Win_SetTimer(main, ANIM_TIMER_ID, s_anim.period, nullptr) != 0) s_anim.timerOn = true;
}

void Anim_StopTimer(bool pauseAll)
{
    if (s_anim.timerOn) {
        Win_KillTimer(Shell_MainWindow(), ANIM_TIMER_ID);
        s_anim.timerOn = false;
    }
    // Without pauseAll the flags stay as they are, and a later start goes on with the same
    // windows.
    if (pauseAll)
        for (AnimWindow& a : s_anim.slots)
            if (a.has && a.animating) a.store.paused = 1;
}

void Anim_SetPaused(HWND window, bool paused)
{
    if (AnimWindow* a = WithStore(window); a != nullptr && a->animating) a->store.paused = paused;
}

// Restarts the timer so that its period follows changed delays. Under All Views unpause reaches
// every open window that is not minimized, otherwise only the active one.
void Anim_Play(bool unpause)
{
    if (AnimateAllViews()) {
        Anim_StopTimer(false);
        Anim_StartTimer(unpause);
        return;
    }
    HWND active = View_ActiveWindow();
    if (WithStore(active) == nullptr) return;
    Anim_StopTimer(false);
    if (unpause) Anim_SetPaused(active, false);
    Anim_StartTimer(false);
}

void Anim_Resume()
{
    ForEachOpen([](int32_t slot, HWND h) {
        RECT update;
        // A window with a pending update does not hold its finished picture yet, so it is not
        // captured.
        if (View_PaintState(h) != 2 || Win_GetUpdateRect(h, &update)) return;
        ViewRecord v;
        int32_t key = View_IdOfSlot(slot);
        if (key > 0 && Db_Read(key, &v)) Anim_CaptureWindow(h, View_WindowDC(h), &v, true);
    });
    Anim_StartTimer(false);
}

// Moves each window that is due by one frame and shows it. force also moves paused windows and
// ignores the delays, which single stepping needs; activeOnly limits the step to slot 0.
void Anim_Tick(bool force, bool forward, bool activeOnly)
{
    s_anim.ticks++;
    ForEachOpen([&](int32_t slot, HWND h) {
        if (activeOnly && slot != 0) return;
        AnimWindow* a = WithStore(h);
        if (a == nullptr || !a->animating || (!force && a->store.paused)) return;
        // Whole ticks per frame, rounded down; a window with a delay below the period still moves
        // on every tick.
        const uint32_t ratio = s_anim.period == 0 ? 1 : a->store.delay_ms / s_anim.period;
        if (!force && s_anim.ticks % (ratio < 1 ? 1 : ratio) != 0) return;
        // The position is advanced before the drawing, so it moves on even when the frame cannot
        // be shown.
        const int32_t frame = Anim_NextFrame(a->store.position, a->store.frame_count, forward, a->store.full_cycle != 0,
                                             &a->store.position);
        if (a->glFrames) {
            // Frames kept as display lists are replayed by the OpenGL renderer.
            if (frame >= 0 && static_cast<uint32_t>(frame) < a->store.frame_count &&
                View_Renderer().glPlayFrame != nullptr && View_Renderer().glPlayFrame(slot, frame))
                Win_PresentWindow(h);
            return;
        }
        if (frame < 0 || static_cast<size_t>(frame) >= a->frames.size() || a->frames[static_cast<size_t>(frame)] == 0)
            return;
        HDC dc = View_WindowDC(h);
        if (dc == 0) return;
        // The palette has to be selected and realized before the copy, or on a palette display the
        // frame would appear in the wrong colours.
        HPALETTE old = SelectPalette(dc, static_cast<HPALETTE>(Color_Palette()), false);
        RealizePalette(dc);
        ShowFrame(*a, dc, frame);
        SelectPalette(dc, old ? old : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), false);
        POINT cursor;
        Win_GetCursorPos(&cursor);
        Win_ScreenToClient(h, &cursor);
        // With delays below 10 ms a cross is drawn at the mouse position into the picture itself.
        // White in XOR mode inverts what lies under it, so it shows on light and dark alike, and
        // the next frame's copy wipes it out.
        if (!a->store.paused && a->store.delay_ms < 10 && cursor.x >= 0 && cursor.y >= 0 && cursor.x < a->store.width &&
            cursor.y < a->store.height) {
            const int rop = SetROP2(dc, R2_XORPEN);
            HGDIOBJ pen = SelectObject(dc, GetStockObject(WHITE_PEN));
            MoveToEx(dc, cursor.x - 15, cursor.y, nullptr);
            LineTo(dc, cursor.x + 15, cursor.y);
            MoveToEx(dc, cursor.x, cursor.y - 15, nullptr);
            LineTo(dc, cursor.x, cursor.y + 15);
            SelectObject(dc, pen);
            SetROP2(dc, rop);
        }
        Win_PresentWindow(h);
    });
}

// The pointer leads into the shared table, not to a copy: changes act on the next tick. Once the
// frames are freed it must be fetched again, as the entry may pass to another window.
AnimFrameStore* Anim_MutableStore(HWND window)
{
    AnimWindow* a = WithStore(window);
    return a ? &a->store : nullptr;
}

bool Anim_AllViews() { return AnimateAllViews(); }

void Anim_SetAllViews(bool on)
{
    // The shell offers only a toggle, so it is called just when the wanted state differs from the
    // present one.
    if (on != AnimateAllViews() && s_anim.toggleAllViews != nullptr) s_anim.toggleAllViews();
}

const AnimFrameStore* Anim_Store(HWND window)
{
    const AnimWindow* a = WithStore(window);
    return a ? &a->store : nullptr;
}

// Lends the bitmaps to the caller without copying them: they stay owned by the store, and the
// array is good only until the window's frames are freed or made anew. A still picture of one
// frame is refused.
bool Anim_GetFrames(HWND window, PicFrames* out)
{
    const AnimWindow* a = WithStore(window);
    if (a == nullptr || !a->animating || out == nullptr) return false;
    out->frames = a->frames.data();
    out->count = static_cast<int32_t>(a->frames.size());
    out->monochrome = a->store.monochrome != 0;
    out->fullCycle = a->store.full_cycle != 0;
    // Monochrome frames: clear bits in the animated style's colour, set bits in the background.
    out->monoColors[0] = Color_ToRgb(Color_Palette(), a->store.foreground);
    out->monoColors[1] = Color_ToRgb(Color_Palette(), a->store.background);
    return true;
}

void Anim_SetShellQueries(bool (*allViews)(), bool (*holdTimer)(), void (*toggleAllViews)())
{
    s_anim.allViews = allViews;
    s_anim.holdTimer = holdTimer;
    s_anim.toggleAllViews = toggleAllViews;
}

bool Anim_TimerRunning(uint32_t* period)
{
    // The period is given even when no timer runs; it is then the last one used.
    if (period) *period = s_anim.period;
    return s_anim.timerOn;
}

void Anim_Reset()
{
    // The bitmaps and lists are released first, since clearing the table would lose their handles.
    for (AnimWindow& a : s_anim.slots) Drop(&a);
    // The shell's functions are carried over the wipe, so a reset does not call for
    // Anim_SetShellQueries again.
    bool (*allViews)() = s_anim.allViews;
    bool (*holdTimer)() = s_anim.holdTimer;
    void (*toggleAllViews)() = s_anim.toggleAllViews;
    s_anim = AnimState{};
    s_anim.allViews = allViews;
    s_anim.holdTimer = holdTimer;
    s_anim.toggleAllViews = toggleAllViews;
}
