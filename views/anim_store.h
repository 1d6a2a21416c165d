// The animation frame store of the view windows: the pictures of each frame of an animated view
// (or the one captured picture of a static view), the one timer that plays them on the main
// window, the play position's step, and the Animation Control dialog. Owns the per-window stores,
// the timer period and its tick counter.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win/win_defs.h"

struct ViewRecord;
struct PicFrames;

constexpr uintptr_t ANIM_TIMER_ID = 200;  // TIMER_ANIMATION of the main window

// The header of a window's store; one bitmap per frame follows it in the module.
struct AnimFrameStore {
    uint8_t full_cycle;  // 1 forward and back, 0 forward and restart
    uint8_t paused;
    uint8_t monochrome;  // the frames are one-bit bitmaps
    uint8_t reserved;
    uint32_t delay_ms;
    uint32_t frame_count;
    uint32_t position;  // 0..count-1 in half cycle, 0..2count-3 in full cycle
    int32_t width, height;
    uint32_t background;  // device colour of the view's background
    uint32_t foreground;  // device colour of the animated style's monochrome colour
};
static_assert(sizeof(AnimFrameStore) == 32, "AnimFrameStore");

bool Anim_IsAnimating(bool anyView);
bool Anim_AllocFrames(HWND window, HDC dc, const ViewRecord* view, bool allowAbort);
void Anim_FreeFrames(HWND window);
// Marks the window's frames as display lists of its OpenGL context: the timer then replays them
// through the renderer instead of copying bitmaps, and freeing the store deletes the lists. False
// when the window has no store.
bool Anim_SetGlFrames(HWND window, bool on);
bool Anim_HasGlFrames(HWND window);
bool Anim_StoreFrame(HWND window, HDC source, int32_t frame);
bool Anim_PaintFrame(HWND window, HDC dc);
bool Anim_CaptureWindow(HWND window, HDC dc, const ViewRecord* view, bool allowAbort);
void Anim_StartTimer(bool unpause);
void Anim_StopTimer(bool pauseAll);
void Anim_SetPaused(HWND window, bool paused);
void Anim_Play(bool unpause);
void Anim_Resume();
void Anim_Tick(bool force, bool forward, bool activeOnly);
// The frame shown after a step from position, and the new position (wraps at the cycle's end).
int32_t Anim_NextFrame(uint32_t position, uint32_t count, bool forward, bool fullCycle, uint32_t* newPosition);
// The Animation Control dialog (144).
void Anim_ControlDialog(HWND parent);

// The store of a window (null without one) and its frames for the picture export; false when
// the window does not animate. Marks the frames as read: the window's picture is kept.
const AnimFrameStore* Anim_Store(HWND window);
AnimFrameStore* Anim_MutableStore(HWND window);
bool Anim_GetFrames(HWND window, PicFrames* out);
// The shell's All Views flag (commands act on every view window) and whether the timer must not
// start (a solver run it waits for, or a run without a display, where nobody watches and a
// playing timer would keep the run alive); none: off. Kept across Anim_Reset.
void Anim_SetShellQueries(bool (*allViews)(), bool (*holdTimer)(), void (*toggleAllViews)());
// The All Views flag as the animation sees it; Anim_SetAllViews changes it through the shell.
bool Anim_AllViews();
void Anim_SetAllViews(bool on);
// Whether the timer runs and with which period (tests).
bool Anim_TimerRunning(uint32_t* period);

void Anim_Reset();
