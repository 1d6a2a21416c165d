// The null back end: no display. A virtual clock that moves only when the layer waits (to
// the next timer) or when tests move it, and an input queue that tests and batch drivers fill.
#include <deque>

#include "platform/win/win_internal.h"

namespace {

struct NullInput {
    HWND h;  // 0: the focus (or the active window) when delivered
    UINT msg;
    WPARAM w;
    LPARAM l;
};

struct NullState {
    uint32_t clock = 0;
    std::deque<NullInput> input;
    const WinBackend* backend = nullptr;
};
NullState ns;

void NullCreated(HWND) {}
void NullDestroyed(HWND) {}
void NullChanged(HWND, uint32_t) {}
uint32_t NullNow() { return ns.clock; }
void NullScreen(int32_t* w, int32_t* h)
{
    *w = 1280;
    *h = 1024;
}
void NullWorkArea(RECT* r) { *r = RECT{0, 0, 1280, 1024}; }
void NullCursor(int32_t) {}
void NullBeep(uint32_t) {}

// Delivers at most one queued event per call and leaves the clock alone when it does, so the layer
// handles each event before the next arrives. Time passes only once the queue is empty.
bool NullWait(int32_t timeoutMs)
{
    while (!ns.input.empty()) {
        NullInput e = ns.input.front();
        ns.input.pop_front();
        // The target is resolved at delivery, not when the event was queued, so a focus change
        // caused by an earlier event redirects the later ones.
        HWND target = e.h ? e.h : Win_GetFocus();
        // Mouse input goes to the window that holds the capture.
        if (e.msg >= WM_MOUSEFIRST && e.msg <= WM_MOUSELAST && Win_GetCapture()) target = Win_GetCapture();
        if (!target) target = Win_GetActiveWindow();
        if (!target) continue;  // typed with no window to take it
        Win_PostMessage(target, e.msg, e.w, e.l);
        return true;
    }
    if (timeoutMs < 0) return false;
    uint32_t target = ns.clock + (uint32_t)timeoutMs;
    // The unsigned difference stays right when the clock wraps. With last activity at 1000 and the
    // clock at 70000, a wait of 1000 gives 70000 and passes; 1001 exceeds the horizon and returns
    // false with the clock unmoved.
    if (target - Win_LastActivity() > WINNULL_IDLE_HORIZON_MS) return false;
    ns.clock = target;
    return true;
}

const WinBackend NULL_BACKEND = {"null",   NullCreated, NullDestroyed, NullChanged, NullNow,
                                 NullWait, NullScreen,  NullCursor,    NullBeep,    NullWorkArea};

LPARAM NullKeyParam(uint32_t vk, bool down, bool alt)
{
    uint32_t flags;
    // Tested before alt, so Shift and Control carry the same flags whether or not Alt is held.
    if (vk == VK_SHIFT || vk == VK_CONTROL) flags = down ? 0 : 0xC000;
    else if (alt) flags = down ? 0x2000 : 0xE000;
    else flags = down ? 0x0100 : 0xC100;
    // The low word is the repeat count 1. The shift by 16 puts 0xC000 into bits 30 and 31, which
    // mark a release, and 0x2000 into bit 29, the Alt context bit.
    return (LPARAM)(uint32_t)(1 | ((Win_MapVirtualKey(vk) | flags) << 16));
}

}  // namespace

void Win_SetBackend(const WinBackend* backend) { ns.backend = backend; }
const WinBackend* Win_GetBackend() { return ns.backend ? ns.backend : &NULL_BACKEND; }

uint32_t Win_GetTickCount() { return Win_GetBackend()->Now(); }
// Shows in Win_GetTickCount only while the null back end is the current one.
void Win_AdvanceClock(uint32_t ms) { ns.clock += ms; }

void WinNull_InputKey(uint32_t vk, bool down, bool alt)
{
    UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    ns.input.push_back({0, msg, vk, NullKeyParam(vk, down, alt)});
}

void WinNull_InputKeystroke(uint32_t vk, uint32_t modifiers)
{
    // Alt only turns the key into a system key; no VK_MENU message is queued for it.
    bool alt = (modifiers & WINKEY_ALT) != 0;
    if (modifiers & WINKEY_CONTROL) WinNull_InputKey(VK_CONTROL, true, false);
    if (modifiers & WINKEY_SHIFT) WinNull_InputKey(VK_SHIFT, true, false);
    WinNull_InputKey(vk, true, alt);
    WinNull_InputKey(vk, false, alt);
    if (modifiers & WINKEY_SHIFT) WinNull_InputKey(VK_SHIFT, false, false);
    if (modifiers & WINKEY_CONTROL) WinNull_InputKey(VK_CONTROL, false, false);
}

void WinNull_InputChar(uint32_t ch) { ns.input.push_back({0, WM_CHAR, ch & 0xFF, (LPARAM)0xC0000001u}); }

void WinNull_InputText(const char* text)
{
    for (const char* p = text; p && *p; p++) WinNull_InputChar((unsigned char)*p);
}

void WinNull_InputMessage(HWND h, UINT msg, WPARAM w, LPARAM l) { ns.input.push_back({h, msg, w, l}); }

int32_t WinNull_PendingInput() { return (int32_t)ns.input.size(); }

void WinNull_Reset()
{
    // The chosen back end outlives the reset; the clock returns to 0 and undelivered input is
    // dropped.
    const WinBackend* keep = ns.backend;
    ns = NullState();
    ns.backend = keep;
}
