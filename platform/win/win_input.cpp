// Focus, activation and capture; the key-state tables; key-to-character translation; the
// cursor; the record of headless answers.
#include <cstdio>
#include <cstring>

#include "platform/win/win_internal.h"

namespace {

struct InputState {
    HWND focus = 0, active = 0, capture = 0;
    uint8_t keys[256] = {};   // as of the message being handled: 0x80 down, 0x01 toggled
    uint8_t async[256] = {};  // as of the last key message posted
    int32_t cursor = IDC_ARROW;
    POINT cursorPos{0, 0};
};
InputState in;

struct HeadlessState {
    int32_t answers = 0;
};
HeadlessState hs;
bool g_headlessQuiet = false;  // outside HeadlessState: a reset keeps it

void SetKey(uint8_t* table, uint32_t vk, bool down)
{
    vk &= 0xFF;
    if (down) {
        if (!(table[vk] & 0x80)) table[vk] ^= 0x01;
        table[vk] |= 0x80;
    } else {
        table[vk] &= (uint8_t)~0x80;
    }
}

void KeyMessage(uint8_t* table, UINT msg, WPARAM w, LPARAM l)
{
    bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    bool up = msg == WM_KEYUP || msg == WM_SYSKEYUP;
    if (!down && !up) return;
    SetKey(table, (uint32_t)w, down);
    // Alt follows the context bit of every key message.
    bool alt = (l & (1 << 29)) != 0 || w == VK_MENU;
    if (w != VK_MENU) SetKey(table, VK_MENU, alt);
}

}  // namespace

// ---------------------------------------------------------------- focus and activation

HWND Win_GetFocus() { return Win_Ptr(in.focus) ? in.focus : 0; }
HWND Win_GetActiveWindow() { return Win_Ptr(in.active) ? in.active : 0; }

HWND Win_SetActiveWindow(HWND h)
{
    HWND old = Win_GetActiveWindow();
    if (h) {
        h = Win_GetTopLevel(h);
        if (!h || !Win_IsWindowEnabled(h)) return 0;
    }
    if (h == old) return old;
    if (old) Win_SendMessage(old, WM_ACTIVATE, WA_INACTIVE, (LPARAM)h);
    in.active = h;
    if (h) {
        Win_SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        Win_SendMessage(h, WM_ACTIVATE, WA_ACTIVE, (LPARAM)old);
    } else if (Win_GetFocus()) {
        Win_SetFocus(0);
    }
    return old;
}

HWND Win_SetFocus(HWND h)
{
    if (h && !Win_Ptr(h)) return 0;
    HWND old = Win_GetFocus();
    if (h) {
        HWND top = Win_GetTopLevel(h);
        if (top != Win_GetActiveWindow()) {
            if (!Win_SetActiveWindow(top) && Win_GetActiveWindow() != top) {
                if (!Win_IsWindowEnabled(top)) return 0;
            }
            old = Win_GetFocus();
        }
        if (!Win_Ptr(h)) return 0;
    }
    if (h == old) return old;
    if (old) {
        Win_SendMessage(old, WM_KILLFOCUS, h, 0);
        if (Win_GetFocus() != old) return old;  // the kill-focus handler moved the focus itself
    }
    in.focus = h;
    Win_Changed(h ? h : old, WINCHG_FOCUS);
    if (h) Win_SendMessage(h, WM_SETFOCUS, old, 0);
    return old;
}

HWND Win_SetCapture(HWND h)
{
    HWND old = Win_GetCapture();
    in.capture = Win_Ptr(h) ? h : 0;
    if (old && old != in.capture) Win_SendMessage(old, WM_CAPTURECHANGED, 0, (LPARAM)in.capture);
    return old;
}

bool Win_ReleaseCapture()
{
    HWND old = Win_GetCapture();
    in.capture = 0;
    if (old) Win_SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND Win_GetCapture() { return Win_Ptr(in.capture) ? in.capture : 0; }

void Win_ForgetWindow(HWND h)
{
    if (in.focus == h || Win_IsChild(h, in.focus)) in.focus = 0;
    if (in.active == h) in.active = 0;
    if (in.capture == h || Win_IsChild(h, in.capture)) in.capture = 0;
    Win_ForgetQueued(h);
}

// ---------------------------------------------------------------- keys

void Win_UpdateKeyState(const MSG* m) { KeyMessage(in.keys, m->message, m->wParam, m->lParam); }
void Win_UpdateAsyncKeyState(UINT msg, WPARAM w, LPARAM l) { KeyMessage(in.async, msg, w, l); }

int16_t Win_GetKeyState(int32_t vk)
{
    uint8_t k = in.keys[vk & 0xFF];
    return (int16_t)(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

int16_t Win_GetAsyncKeyState(int32_t vk)
{
    uint8_t k = in.async[vk & 0xFF];
    return (int16_t)((k & 0x80) ? 0x8000 : 0);
}

uint32_t Win_MapVirtualKey(uint32_t vk)
{
    static const uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (vk >= 'A' && vk <= 'Z') return letters[vk - 'A'];
    if (vk >= '1' && vk <= '9') return vk - '1' + 2;
    if (vk == '0') return 11;
    if (vk >= VK_F1 && vk <= VK_F10) return vk - VK_F1 + 59;
    switch (vk) {
    case VK_ESCAPE: return 1;
    case VK_BACK: return 14;
    case VK_TAB: return 15;
    case VK_RETURN: return 28;
    case VK_CONTROL: return 29;
    case VK_SHIFT: return 42;
    case VK_MENU: return 56;
    case VK_SPACE: return 57;
    case VK_CANCEL: return 70;
    case VK_HOME: return 71;
    case VK_UP: return 72;
    case VK_PRIOR: return 73;
    case VK_LEFT: return 75;
    case VK_RIGHT: return 77;
    case VK_END: return 79;
    case VK_DOWN: return 80;
    case VK_NEXT: return 81;
    case VK_INSERT: return 82;
    case VK_DELETE: return 83;
    case VK_F11: return 87;
    case VK_F12: return 88;
    case VK_PRINT: return 55;
    }
    return 0;
}

bool Win_TranslateMessage(const MSG* m)
{
    if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return false;
    uint32_t vk = (uint32_t)m->wParam;
    bool shift = (Win_GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (Win_GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool caps = (Win_GetKeyState(VK_CAPITAL) & 1) != 0;
    bool alt = m->message == WM_SYSKEYDOWN;
    uint32_t ch = 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl && !alt) ch = vk - 'A' + 1;
        else ch = (shift != caps) ? vk : vk + 32;
    } else if (vk >= '0' && vk <= '9') {
        if (!ctrl) ch = shift ? (uint32_t) ")!@#$%^&*("[vk - '0'] : vk;
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        ch = '0' + (vk - VK_NUMPAD0);
    } else {
        static const struct {
            uint32_t vk;
            char plain, shifted;
        } oem[] = {{0xBA, ';', ':'},   {0xBB, '=', '+'},        {0xBC, ',', '<'},       {0xBD, '-', '_'},
                   {0xBE, '.', '>'},   {0xBF, '/', '?'},        {0xC0, '`', '~'},       {0xDB, '[', '{'},
                   {0xDC, '\\', '|'},  {0xDD, ']', '}'},        {0xDE, '\'', '"'},      {VK_MULTIPLY, '*', '*'},
                   {VK_ADD, '+', '+'}, {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'}, {VK_DIVIDE, '/', '/'}};
        for (auto& o : oem)
            if (o.vk == vk && !ctrl) ch = (uint8_t)(shift ? o.shifted : o.plain);
        switch (vk) {
        case VK_SPACE: ch = ' '; break;
        case VK_RETURN: ch = ctrl ? 10 : 13; break;
        case VK_ESCAPE: ch = 27; break;
        case VK_BACK: ch = ctrl ? 127 : 8; break;
        case VK_TAB: ch = ctrl ? 0 : 9; break;
        case VK_CANCEL: ch = 3; break;
        }
    }
    if (!ch) return false;
    Win_PostMessage(m->hwnd, alt ? WM_SYSCHAR : WM_CHAR, ch, m->lParam);
    return true;
}

// ---------------------------------------------------------------- cursor

int32_t Win_SetCursor(int32_t cursor)
{
    int32_t old = in.cursor;
    in.cursor = cursor;
    if (old != cursor) Win_GetBackend()->CursorChanged(cursor);
    return old;
}
int32_t Win_GetCursor() { return in.cursor; }

int32_t Win_WindowCursor(HWND h)
{
    if (in.cursor != IDC_ARROW && in.cursor != 0) return in.cursor;
    const HWND top = Win_IsWindow(h) ? Win_GetTopLevel(h) : 0;
    const int32_t cls = top != 0 ? static_cast<int32_t>(Win_GetClassLong(top, GCL_HCURSOR)) : 0;
    return cls != 0 ? cls : IDC_ARROW;
}
void Win_GetCursorPos(POINT* p)
{
    if (p) *p = in.cursorPos;
}
void Win_SetCursorPos(int32_t x, int32_t y) { in.cursorPos = {x, y}; }
void Win_MessageBeep(uint32_t type) { Win_GetBackend()->Beep(type); }

void Win_InputReset() { in = InputState(); }

// ---------------------------------------------------------------- headless answers

void Win_NoteHeadlessAnswer(const char* what, const char* answer)
{
    if (!g_headlessQuiet) {
        fprintf(stderr, "headless: no input left for %s: answered %s\n", what ? what : "a window",
                answer ? answer : "Cancel");
        fflush(stderr);
    }
    hs.answers++;
}

void Win_SetHeadlessQuiet(bool quiet) { g_headlessQuiet = quiet; }

int32_t Win_HeadlessAnswerCount() { return hs.answers; }
int32_t Win_ExitStatus() { return hs.answers > 0 ? 3 : 0; }
void Win_HeadlessReset() { hs = HeadlessState(); }
