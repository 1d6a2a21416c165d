// Back ends of the window layer: what a display adds to the window model. The null back end
// (no display: tests, CI, batch runs) keeps a virtual clock and delivers input that was put in
// its input queue; a display back end mirrors windows, paints them and turns the display's
// events into queued messages. Controls keep their whole state in the layer, so a display back
// end paints them from what the ordinary messages report (WM_GETTEXT, EM_GETSEL, BM_GETCHECK,
// LB_GETCOUNT/LB_GETTEXT/LB_GETCURSEL, ...), when WindowChanged tells it something changed.
#pragma once
#include "platform/win/win_defs.h"

// What changed in WindowChanged.
constexpr uint32_t WINCHG_TEXT = 0x1, WINCHG_RECT = 0x2, WINCHG_SHOW = 0x4, WINCHG_ENABLE = 0x8, WINCHG_ORDER = 0x10,
                   WINCHG_STATE = 0x20, WINCHG_INVALID = 0x40, WINCHG_FOCUS = 0x80,
                   WINCHG_PAINTED = 0x100,  // painted outside WM_PAINT (Win_PresentWindow): show it now
                   WINCHG_CURSOR = 0x200;   // the cursor shown over it (Win_WindowCursor) changed

struct WinBackend {
    const char* name;
    void (*WindowCreated)(HWND h);
    void (*WindowDestroyed)(HWND h);
    void (*WindowChanged)(HWND h, uint32_t what);
    uint32_t (*Now)();  // milliseconds
    // Waits at most timeoutMs (negative: without limit) for input and posts what arrives.
    // Returns false when no input can come any more; true when input was posted or the time
    // passed (the clock then stands at least timeoutMs later).
    bool (*WaitInput)(int32_t timeoutMs);
    void (*ScreenSize)(int32_t* w, int32_t* h);
    void (*CursorChanged)(int32_t cursor);  // IDC_* or a cursor resource number
    void (*Beep)(uint32_t type);
    // The part of the screen that windows may cover (the screen less the desktop's panels).
    void (*WorkArea)(RECT* r);
};

void Win_SetBackend(const WinBackend* backend);  // nullptr: the null back end
const WinBackend* Win_GetBackend();

// ---- the null back end's input queue
// Key and character input for the window that has the focus (or the active window) when it is
// delivered: one event each time the message queue runs empty, like typing.
constexpr uint32_t WINKEY_SHIFT = 0x1, WINKEY_CONTROL = 0x2, WINKEY_ALT = 0x4;
void WinNull_InputKey(uint32_t vk, bool down, bool alt);       // one key-down or key-up message
void WinNull_InputKeystroke(uint32_t vk, uint32_t modifiers);  // modifiers down, key down and up, modifiers up
void WinNull_InputChar(uint32_t ch);                           // one WM_CHAR
void WinNull_InputText(const char* text);                      // WM_CHAR per byte
// Any message, posted when due (mouse messages to the window holding the capture, if any).
void WinNull_InputMessage(HWND h, UINT msg, WPARAM w, LPARAM l);
int32_t WinNull_PendingInput();
// Virtual time that may pass with only timers firing before a wait counts as "no input left":
// a little more than the longest period a program file may give its player (65535 ms).
constexpr uint32_t WINNULL_IDLE_HORIZON_MS = 70000;
void WinNull_Reset();
