// The simple controls: static texts, buttons (push, check, radio, group box) and scroll bars;
// the registration of every built-in class.
#include <unordered_map>

#include "platform/win/win_control_notify.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"

// Runs buttons, static texts and scroll bars as window procedures, and registers them with the
// edit, list, combo, dialog and popup menu classes. Check marks and scroll positions live in
// tables keyed by window handle, filled on WM_CREATE and erased on WM_NCDESTROY. Input messages
// change that state, report it through Win_Changed and then tell the parent by WM_COMMAND or a
// scroll message. Mouse, keyboard and BM_CLICK all end in Win_ButtonClick, so a click has the same
// effect whatever caused it.
LRESULT Win_EditProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Win_ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT Win_ComboBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l);
void Win_EditReset();
void Win_ListReset();

namespace {

// The check mark and the held-down look are separate: pressing a button sets only pushed, and
// check changes when the click completes or BM_SETCHECK arrives.
struct ButtonModel {
    int32_t check = BST_UNCHECKED;
    bool pushed = false;
};

// SBM_SETPOS and SBM_SETRANGE keep min <= pos <= max.
struct ScrollModel {
    int32_t min = 0, max = 100, pos = 0;
};

struct ControlState {
    std::unordered_map<HWND, ButtonModel> buttons;
    std::unordered_map<HWND, ScrollModel> scrolls;
};
ControlState cs;

// The button kind is a number in the low four bits, so it must be masked out and compared whole:
// style 0x50010003 gives 3, BS_AUTOCHECKBOX.
uint32_t Type(HWND h) { return (uint32_t)Win_GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK; }

LRESULT StaticProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_GETDLGCODE) return DLGC_STATIC;
    if (msg == WM_SETTEXT) {
        // The default procedure handles the new text first, so the repaint asked for next finds it
        // in place.
        LRESULT r = Win_DefWindowProc(h, msg, w, l);
        Win_InvalidateRect(h, nullptr, true);
        return r;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

bool IsRadio(HWND h)
{
    uint32_t t = Type(h);
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// Reports a change only when the value differs, so unchecking a whole radio group does not repaint
// buttons that were already clear.
void SetCheck(HWND h, int32_t state)
{
    ButtonModel& b = cs.buttons[h];
    if (b.check != state) {
        b.check = state;
        Win_Changed(h, WINCHG_STATE);
    }
}

LRESULT ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_CREATE: cs.buttons[h] = ButtonModel(); return 0;
    // Leaves the switch rather than returning, so the default procedure still sees the message.
    case WM_NCDESTROY: cs.buttons.erase(h); break;
    case WM_GETDLGCODE:
        switch (Type(h)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        }
        return DLGC_BUTTON;
    case BM_GETCHECK: {
        // A lookup with find, so that asking about an unknown handle does not create a record for
        // it.
        auto it = cs.buttons.find(h);
        return it == cs.buttons.end() ? 0 : it->second.check;
    }
    case BM_SETCHECK: {
        uint32_t t = Type(h);
        if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_GROUPBOX) return 0;
        int32_t s = (int32_t)w;
        // Only the three-state kinds can show the indeterminate mark; on other checkable kinds a 2
        // is stored as BST_CHECKED.
        if (s == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) s = BST_CHECKED;
        SetCheck(h, s == BST_UNCHECKED ? BST_UNCHECKED : s);
        return 0;
    }
    case BM_GETSTATE: {
        ButtonModel& b = cs.buttons[h];
        // The check value takes the low two bits and the flags lie above it: checked, pushed and
        // focused gives 1 | 4 | 8 = 13.
        return b.check | (b.pushed ? BST_PUSHED : 0) | (Win_GetFocus() == h ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        cs.buttons[h].pushed = w != 0;
        Win_Changed(h, WINCHG_STATE);
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits, which hold the button's own style, are replaced; the WS_ bits
        // above them stay. Style 0x50010000 with w = 1 becomes 0x50010001.
        Win_SetWindowLong(h, GWL_STYLE, (Win_GetWindowLong(h, GWL_STYLE) & ~(intptr_t)0xFFFF) | (intptr_t)(w & 0xFFFF));
        return 0;
    case BM_CLICK: Win_ButtonClick(h); return 0;
    case WM_KEYDOWN:
        if (w == VK_SPACE && Type(h) != BS_GROUPBOX) {
            cs.buttons[h].pushed = true;
            Win_Changed(h, WINCHG_STATE);
        }
        return 0;
    case WM_KEYUP:
        // The click comes on release, and only if the press was seen here and focus was not lost
        // in between.
        if (w == VK_SPACE && cs.buttons[h].pushed) {
            cs.buttons[h].pushed = false;
            Win_Changed(h, WINCHG_STATE);
            Win_ButtonClick(h);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Type(h) == BS_GROUPBOX) return 0;
        Win_SetFocus(h);
        Win_SetCapture(h);
        cs.buttons[h].pushed = true;
        Win_Changed(h, WINCHG_STATE);
        return 0;
    case WM_LBUTTONUP: {
        if (Win_GetCapture() != h) return 0;
        Win_ReleaseCapture();
        // The flag is read before it is cleared, and the click comes last, since the parent's
        // handler may do anything, even destroy this window.
        bool was = cs.buttons[h].pushed;
        cs.buttons[h].pushed = false;
        Win_Changed(h, WINCHG_STATE);
        RECT r{};
        Win_GetClientRect(h, &r);
        // The casts to int16_t restore the sign: a release one pixel left of the button arrives as
        // 0xFFFF and must read as -1 to count as outside.
        int32_t x = (int16_t)LOWORD((uintptr_t)l), y = (int16_t)HIWORD((uintptr_t)l);
        if (was && x >= 0 && y >= 0 && x < r.right && y < r.bottom) Win_ButtonClick(h);
        return 0;
    }
    case WM_SETFOCUS:
        Win_Changed(h, WINCHG_FOCUS);
        if (Win_GetWindowLong(h, GWL_STYLE) & BS_NOTIFY) Win_NotifyParent(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing focus cancels a press that is still held, so the later key or button release does
        // not click.
        if (cs.buttons[h].pushed) {
            cs.buttons[h].pushed = false;
            Win_Changed(h, WINCHG_STATE);
        }
        if (Win_GetWindowLong(h, GWL_STYLE) & BS_NOTIFY) Win_NotifyParent(h, BN_KILLFOCUS);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = Win_DefWindowProc(h, msg, w, l);
        Win_InvalidateRect(h, nullptr, true);
        return r;
    }
    }
    return Win_DefWindowProc(h, msg, w, l);
}

LRESULT ScrollBarProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_CREATE: cs.scrolls[h] = ScrollModel(); return 0;
    case WM_NCDESTROY: cs.scrolls.erase(h); break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        ScrollModel& s = cs.scrolls[h];
        int32_t old = s.pos, p = (int32_t)(intptr_t)w;
        // With the default range 0 to 100, a request for 130 stores 100; the return value is the
        // position before the call.
        s.pos = p < s.min ? s.min : p > s.max ? s.max : p;
        if (l) Win_Changed(h, WINCHG_STATE);
        return old;
    }
    case SBM_GETPOS: return cs.scrolls[h].pos;
    case SBM_SETRANGE: {
        ScrollModel& s = cs.scrolls[h];
        int32_t mn = (int32_t)(intptr_t)w, mx = (int32_t)l;
        // A reversed range is refused with 0 and leaves the old one untouched.
        if (mx < mn) return 0;
        s.min = mn;
        s.max = mx;
        if (s.pos < mn) s.pos = mn;
        if (s.pos > mx) s.pos = mx;
        Win_Changed(h, WINCHG_STATE);
        return 1;
    }
    case SBM_GETRANGE: {
        ScrollModel& s = cs.scrolls[h];
        // Either pointer may be null when the caller wants only one end.
        if (w) *(int32_t*)w = s.min;
        if (l) *(int32_t*)l = s.max;
        return 0;
    }
    case WM_KEYDOWN: {
        UINT code;
        switch (w) {
        case VK_LEFT:
        case VK_UP: code = SB_LINEUP; break;
        case VK_RIGHT:
        case VK_DOWN: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
        }
        UINT m = (Win_GetWindowLong(h, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        // The bar does not move itself: the parent gets the code, with the bar's handle in lParam,
        // and sets a new position by SBM_SETPOS if it wants one. SB_ENDSCROLL follows each key.
        Win_SendMessage(Win_GetParent(h), m, MAKEWPARAM(code, 0), (LPARAM)h);
        Win_SendMessage(Win_GetParent(h), m, MAKEWPARAM(SB_ENDSCROLL, 0), (LPARAM)h);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Win_Changed(h, WINCHG_FOCUS); return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

}  // namespace

// Changes the check state first and notifies last, so a parent that asks for BM_GETCHECK in its
// handler gets the new value. Kinds without an automatic change are only notified, and a group box
// does nothing.
void Win_ButtonClick(HWND h)
{
    if (!Win_IsWindow(h) || !Win_ClassIs(h, "Button")) return;
    switch (Type(h)) {
    case BS_GROUPBOX: return;
    case BS_AUTOCHECKBOX: SetCheck(h, cs.buttons[h].check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED); break;
    // Cycles unchecked, checked, indeterminate and back: (2 + 1) % 3 = 0.
    case BS_AUTO3STATE: SetCheck(h, (cs.buttons[h].check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: {
        HWND parent = Win_GetParent(h);
        // Walks back to the sibling that carries WS_GROUP, or to the first sibling if none does.
        HWND first = h;
        // Uncheck the other automatic radio buttons of the group.
        while (!(Win_GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
            HWND prev = Win_GetWindow(first, GW_HWNDPREV);
            if (!prev) break;
            first = prev;
        }
        for (HWND x = first; x; x = Win_GetWindow(x, GW_HWNDNEXT)) {
            // The starting button may carry WS_GROUP itself, so only a later one ends the group.
            if (x != first && (Win_GetWindowLong(x, GWL_STYLE) & WS_GROUP)) break;
            if (x != h && Win_ClassIs(x, "Button") && IsRadio(x)) SetCheck(x, BST_UNCHECKED);
        }
        SetCheck(h, BST_CHECKED);
        (void)parent;
        break;
    }
    }
    Win_NotifyParent(h, BN_CLICKED);
}

void Win_ControlsRegister()
{
    static const struct {
        const char* name;
        WNDPROC proc;
        uint32_t style;
    } classes[] = {
        {"Static", StaticProc, 0},
        {"Button", ButtonProc, CS_DBLCLKS},
        {"Edit", Win_EditProc, CS_DBLCLKS},
        {"ListBox", Win_ListBoxProc, CS_DBLCLKS},
        {"ComboBox", Win_ComboBoxProc, CS_DBLCLKS},
        {"ScrollBar", ScrollBarProc, CS_DBLCLKS},
        {"Dialog", Win_DialogClassProc(), CS_SAVEBITS | CS_DBLCLKS},
        {WIN_MENU_POPUP_CLASS, Win_DefWindowProc, CS_SAVEBITS},
    };
    // CS_GLOBALCLASS is added to each table entry, and info starts zeroed on each pass so that
    // nothing carries over from the class before.
    for (auto& c : classes) {
        WinClassInfo info{};
        info.style = c.style | CS_GLOBALCLASS;
        info.proc = c.proc;
        info.cursor = IDC_ARROW;
        info.name = c.name;
        Win_RegisterClass(&info);
    }
}

// Drops the records of every button and scroll bar, then has the edit and list code reset its own
// state.
void Win_ControlsReset()
{
    cs = ControlState();
    Win_EditReset();
    Win_ListReset();
}
