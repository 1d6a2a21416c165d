// List boxes and combo boxes: the item list (text, item data, selection), sorting, searching,
// the list keys, and the combo box's edit field and drop-down state, with LBN_ and CBN_
// notifications.
#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/win/win_control_notify.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"
#include "platform/win/win_paint.h"

constexpr int32_t LIST_MAX_ITEMS = 32767;
constexpr int32_t COMBO_EDIT_ID = 1001;
constexpr int32_t COMBO_CLOSED_HEIGHT = 21;  // pixels
constexpr int32_t COMBO_BUTTON_ROOM = 17;

namespace {

struct ListItem {
    std::string text;
    intptr_t data = 0;
    bool selected = false;
};

struct ListModel {
    std::vector<ListItem> items;
    int32_t cur = -1;
    int32_t top = 0;
    std::vector<int32_t> tabStops;
    bool dragging = false;  // the scroll bar's thumb is held
    int32_t grab = 0;       // where in the thumb it was taken, pixels from its top
    int32_t wheel = 0;      // wheel turns short of a whole notch
    // combo boxes only
    HWND edit = 0;
    HWND dropList = 0;  // the dropped list: a list box in a popup under the box while it is open
    bool dropped = false;
    bool hasFocus = false;
    bool settingText = false;  // WM_SETTEXT is no edit by the user: no CBN_EDITCHANGE
};

struct ListState {
    std::unordered_map<HWND, ListModel> lists;
};
ListState ls;

int32_t Count(const ListModel& m) { return (int32_t)m.items.size(); }

// Adds at index (-1: the end, or the sorted place when sorted); returns the index or an error.
int32_t Add(ListModel& m, const char* text, int32_t index, bool sorted)
{
    if (Count(m) >= LIST_MAX_ITEMS) return LB_ERRSPACE;
    ListItem it;
    it.text = text ? text : "";
    if (index < 0 && sorted) {
        index = 0;
        while (index < Count(m) && strcasecmp(m.items[(size_t)index].text.c_str(), it.text.c_str()) <= 0) index++;
    }
    if (index < 0 || index > Count(m)) {
        if (index > Count(m)) return LB_ERR;
        index = Count(m);
    }
    m.items.insert(m.items.begin() + index, it);
    if (m.cur >= index) m.cur++;
    return index;
}

int32_t Delete(ListModel& m, int32_t i)
{
    if (i < 0 || i >= Count(m)) return LB_ERR;
    m.items.erase(m.items.begin() + i);
    if (m.cur == i) m.cur = -1;
    else if (m.cur > i) m.cur--;
    if (m.top >= Count(m)) m.top = Count(m) > 0 ? Count(m) - 1 : 0;
    return Count(m);
}

int32_t Find(const ListModel& m, int32_t after, const char* text, bool exact)
{
    if (!text) return LB_ERR;
    size_t n = strlen(text);
    int32_t count = Count(m);
    if (count == 0) return LB_ERR;
    int32_t start = (after < -1 || after >= count) ? -1 : after;
    for (int32_t k = 1; k <= count; k++) {
        int32_t i = (start + k) % count;
        const std::string& t = m.items[(size_t)i].text;
        if (exact ? strcasecmp(t.c_str(), text) == 0 : strncasecmp(t.c_str(), text, n) == 0) return i;
    }
    return LB_ERR;
}

int32_t CopyText(const ListModel& m, int32_t i, char* buf)
{
    if (i < 0 || i >= Count(m) || !buf) return LB_ERR;
    const std::string& t = m.items[(size_t)i].text;
    memcpy(buf, t.c_str(), t.size() + 1);  // the caller's buffer holds GETTEXTLEN + 1 bytes
    return (int32_t)t.size();
}

int32_t PageRows(HWND h)
{
    RECT r{};
    Win_GetClientRect(h, &r);
    // Whole rows between the borders, as they are painted.
    int32_t rows = (r.bottom - r.top - 2 * WIN_LIST_FIRST_ROW) / Win_ListRowHeight();
    return rows > 1 ? rows : 1;
}

void EnsureVisible(HWND h, ListModel& m)
{
    if (m.cur < 0) return;
    int32_t rows = PageRows(h);
    if (m.cur < m.top) m.top = m.cur;
    else if (m.cur >= m.top + rows) m.top = m.cur - rows + 1;
}

// The highest top row that still fills the list: the last row at the bottom.
int32_t MaxTop(HWND h, const ListModel& m)
{
    const int32_t last = Count(m) - PageRows(h);
    return last > 0 ? last : 0;
}

bool ShowsBar(HWND h, const ListModel& m)
{
    return (Win_StyleBits(h) & WS_VSCROLL) != 0 && Count(m) > PageRows(h);
}

// The bar at the right inside the border, its arrow boxes at its ends and the thumb between,
// as long as the shown rows are to all of them and where the top row is among them.
void BarGeometry(HWND h, const ListModel& m, RECT* bar, RECT* thumb, int32_t* arrow)
{
    RECT c{};
    Win_GetClientRect(h, &c);
    *bar = RECT{c.right - WIN_LIST_FIRST_ROW - WIN_LIST_BAR_WIDTH, WIN_LIST_FIRST_ROW, c.right - WIN_LIST_FIRST_ROW,
                c.bottom - WIN_LIST_FIRST_ROW};
    const int32_t height = bar->bottom - bar->top;
    *arrow = height / 2 < WIN_LIST_BAR_WIDTH ? height / 2 : WIN_LIST_BAR_WIDTH;
    const int32_t track = height - 2 * *arrow;
    const int32_t count = Count(m) > 0 ? Count(m) : 1;
    int32_t length = static_cast<int32_t>(static_cast<int64_t>(track) * PageRows(h) / count);
    if (length < 8) length = track < 8 ? track : 8;
    const int32_t maxTop = MaxTop(h, m);
    const int32_t at =
        maxTop > 0 ? static_cast<int32_t>(static_cast<int64_t>(track - length) * (m.top < maxTop ? m.top : maxTop) / maxTop)
                   : 0;
    *thumb = RECT{bar->left, bar->top + *arrow + at, bar->right, bar->top + *arrow + at + length};
}

void ScrollTo(HWND h, ListModel& m, int32_t top)
{
    const int32_t maxTop = MaxTop(h, m);
    top = top < 0 ? 0 : top > maxTop ? maxTop : top;
    if (top == m.top) return;
    m.top = top;
    Win_Changed(h, WINCHG_STATE);
}

// A scroll request of the list's own bar (SB_ codes), as the bar's arrows, track and thumb send
// them; the selection stays where it is.
void Scroll(HWND h, ListModel& m, UINT code, int32_t pos)
{
    const int32_t rows = PageRows(h);
    switch (code) {
    case SB_LINEUP: ScrollTo(h, m, m.top - 1); break;
    case SB_LINEDOWN: ScrollTo(h, m, m.top + 1); break;
    case SB_PAGEUP: ScrollTo(h, m, m.top - rows); break;
    case SB_PAGEDOWN: ScrollTo(h, m, m.top + rows); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(h, m, pos); break;
    case SB_TOP: ScrollTo(h, m, 0); break;
    case SB_BOTTOM: ScrollTo(h, m, MaxTop(h, m)); break;
    }
}

// The top row that puts the held thumb's top at pixel y of the list.
int32_t ThumbTop(HWND h, const ListModel& m, int32_t y)
{
    RECT bar{}, thumb{};
    int32_t arrow = 0;
    BarGeometry(h, m, &bar, &thumb, &arrow);
    const int32_t room = (bar.bottom - bar.top - 2 * arrow) - (thumb.bottom - thumb.top);
    if (room <= 0) return m.top;
    const int32_t at = y - m.grab - (bar.top + arrow);
    const int64_t maxTop = MaxTop(h, m);
    return static_cast<int32_t>((static_cast<int64_t>(at) * maxTop + room / 2) / room);
}

// A press at (x, y): on the bar it scrolls (an arrow a row, the track beside the thumb a page)
// or takes the thumb; true when the press was the bar's.
bool BarPress(HWND h, ListModel& m, int32_t x, int32_t y)
{
    if (!ShowsBar(h, m)) return false;
    RECT bar{}, thumb{};
    int32_t arrow = 0;
    BarGeometry(h, m, &bar, &thumb, &arrow);
    if (x < bar.left || x >= bar.right) return false;
    if (y < bar.top + arrow) Scroll(h, m, SB_LINEUP, 0);
    else if (y >= bar.bottom - arrow) Scroll(h, m, SB_LINEDOWN, 0);
    else if (y < thumb.top) Scroll(h, m, SB_PAGEUP, 0);
    else if (y >= thumb.bottom) Scroll(h, m, SB_PAGEDOWN, 0);
    else {
        m.dragging = true;
        m.grab = y - thumb.top;
        Win_SetCapture(h);
    }
    return true;
}

// The wheel: three rows a notch, up when turned away from the user; a turn of less than a
// notch waits for the rest.
void Wheel(HWND h, ListModel& m, int32_t delta)
{
    m.wheel += delta;
    const int32_t notches = m.wheel / WHEEL_DELTA;
    m.wheel -= notches * WHEEL_DELTA;
    if (notches != 0) ScrollTo(h, m, m.top - notches * WIN_LIST_WHEEL_ROWS);
}

// Mouse messages of the bar and the wheel, for the list box and the combo box's dropped list;
// true when handled.
bool BarMouse(HWND h, ListModel& m, UINT msg, WPARAM w, LPARAM l)
{
    const int32_t x = (int16_t)LOWORD((uintptr_t)l), y = (int16_t)HIWORD((uintptr_t)l);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return BarPress(h, m, x, y);
    case WM_MOUSEMOVE:
        if (!m.dragging) return false;
        ScrollTo(h, m, ThumbTop(h, m, y));
        return true;
    case WM_LBUTTONUP:
        if (!m.dragging) return false;
        m.dragging = false;
        if (Win_GetCapture() == h) Win_ReleaseCapture();
        return true;
    case WM_CAPTURECHANGED: m.dragging = false; return false;
    case WM_MOUSEWHEEL: Wheel(h, m, (int16_t)HIWORD((uintptr_t)w)); return true;
    case WM_VSCROLL:
        if (l != 0) return false;  // another bar's
        Scroll(h, m, LOWORD((uintptr_t)w), (int16_t)HIWORD((uintptr_t)w));
        return true;
    }
    return false;
}

// New selection from a list key; -2 when the key is not a list key.
int32_t KeyTarget(HWND h, const ListModel& m, WPARAM key)
{
    int32_t n = Count(m), cur = m.cur;
    if (n == 0) return -2;
    switch (key) {
    case VK_UP:
    case VK_LEFT: return cur < 0 ? 0 : (cur > 0 ? cur - 1 : 0);
    case VK_DOWN:
    case VK_RIGHT: return cur < 0 ? 0 : (cur + 1 < n ? cur + 1 : n - 1);
    case VK_HOME: return 0;
    case VK_END: return n - 1;
    case VK_PRIOR: {
        int32_t t = (cur < 0 ? 0 : cur) - PageRows(h) + 1;
        return t < 0 ? 0 : t;
    }
    case VK_NEXT: {
        int32_t t = (cur < 0 ? 0 : cur) + PageRows(h) - 1;
        return t >= n ? n - 1 : t;
    }
    }
    return -2;
}

// Messages the list box and the combo box share.
bool ItemMessage(ListModel& m, HWND h, UINT msg, WPARAM w, LPARAM l, bool combo, LRESULT* r)
{
    bool sorted = combo ? (Win_StyleBits(h) & CBS_SORT) != 0 : (Win_StyleBits(h) & LBS_SORT) != 0;
    switch (msg) {
    case LB_ADDSTRING:
    case CB_ADDSTRING:
    case LB_INSERTSTRING:
    case CB_INSERTSTRING: {
        bool insert = msg == LB_INSERTSTRING || msg == CB_INSERTSTRING;
        *r = Add(m, (const char*)l, insert ? (int32_t)(intptr_t)w : -1, !insert && sorted);
        if (*r == LB_ERRSPACE) Win_NotifyParent(h, combo ? CBN_ERRSPACE : LBN_ERRSPACE);
        Win_Changed(h, WINCHG_STATE);
        return true;
    }
    case LB_DELETESTRING:
    case CB_DELETESTRING:
        *r = Delete(m, (int32_t)(intptr_t)w);
        Win_Changed(h, WINCHG_STATE);
        return true;
    case LB_GETCOUNT:
    case CB_GETCOUNT: *r = Count(m); return true;
    case LB_GETCURSEL:
    case CB_GETCURSEL: *r = m.cur; return true;
    case LB_GETTEXT:
    case CB_GETLBTEXT: *r = CopyText(m, (int32_t)(intptr_t)w, (char*)l); return true;
    case LB_GETTEXTLEN:
    case CB_GETLBTEXTLEN: {
        int32_t i = (int32_t)(intptr_t)w;
        *r = (i < 0 || i >= Count(m)) ? LB_ERR : (LRESULT)m.items[(size_t)i].text.size();
        return true;
    }
    case LB_FINDSTRING:
    case CB_FINDSTRING: *r = Find(m, (int32_t)(intptr_t)w, (const char*)l, false); return true;
    case LB_FINDSTRINGEXACT:
    case CB_FINDSTRINGEXACT: *r = Find(m, (int32_t)(intptr_t)w, (const char*)l, true); return true;
    case LB_GETITEMDATA:
    case CB_GETITEMDATA: {
        int32_t i = (int32_t)(intptr_t)w;
        *r = (i < 0 || i >= Count(m)) ? LB_ERR : m.items[(size_t)i].data;
        return true;
    }
    case LB_SETITEMDATA:
    case CB_SETITEMDATA: {
        int32_t i = (int32_t)(intptr_t)w;
        if (i < 0 || i >= Count(m)) {
            *r = LB_ERR;
            return true;
        }
        m.items[(size_t)i].data = l;
        *r = 0;
        return true;
    }
    }
    return false;
}

// ---------------------------------------------------------------- list box

void ListSelect(HWND h, ListModel& m, int32_t i, bool notify)
{
    if (i == m.cur) return;
    m.cur = i;
    if (Win_StyleBits(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        for (auto& it : m.items) it.selected = false;
        if (i >= 0) m.items[(size_t)i].selected = true;
    }
    EnsureVisible(h, m);
    Win_Changed(h, WINCHG_STATE);
    if (notify && (Win_StyleBits(h) & LBS_NOTIFY)) Win_NotifyParent(h, LBN_SELCHANGE);
}

}  // namespace

LRESULT Win_ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CREATE) {
        ls.lists[h] = ListModel();
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        ls.lists.erase(h);
        return Win_DefWindowProc(h, msg, w, l);
    }
    auto found = ls.lists.find(h);
    if (found == ls.lists.end()) return Win_DefWindowProc(h, msg, w, l);
    ListModel& m = found->second;
    LRESULT r;
    if (ItemMessage(m, h, msg, w, l, false, &r)) return r;
    if (BarMouse(h, m, msg, w, l)) return 0;
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case LB_RESETCONTENT:
        m.items.clear();
        m.cur = -1;
        m.top = 0;
        Win_Changed(h, WINCHG_STATE);
        return 0;
    case LB_SETCURSEL: {
        int32_t i = (int32_t)(intptr_t)w;
        if (i < -1 || i >= Count(m)) {
            m.cur = -1;
            Win_Changed(h, WINCHG_STATE);
            return LB_ERR;
        }
        ListSelect(h, m, i, false);
        return i < 0 ? LB_ERR : i;
    }
    case LB_SELECTSTRING: {
        int32_t i = Find(m, (int32_t)(intptr_t)w, (const char*)l, false);
        if (i >= 0) ListSelect(h, m, i, false);
        return i;
    }
    case LB_SETSEL: {
        int32_t i = (int32_t)l;
        if (i == -1)
            for (auto& it : m.items) it.selected = w != 0;
        else if (i >= 0 && i < Count(m)) m.items[(size_t)i].selected = w != 0;
        else return LB_ERR;
        if (w && i >= 0) m.cur = i;
        Win_Changed(h, WINCHG_STATE);
        return 0;
    }
    case LB_GETSEL: {
        int32_t i = (int32_t)(intptr_t)w;
        if (i < 0 || i >= Count(m)) return LB_ERR;
        if (Win_StyleBits(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) return m.items[(size_t)i].selected;
        return i == m.cur;
    }
    case LB_GETSELCOUNT: {
        if (!(Win_StyleBits(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return LB_ERR;
        int32_t n = 0;
        for (auto& it : m.items) n += it.selected;
        return n;
    }
    case LB_GETSELITEMS: {
        if (!(Win_StyleBits(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return LB_ERR;
        int32_t* out = (int32_t*)l;
        int32_t max = (int32_t)(intptr_t)w, n = 0;
        for (int32_t i = 0; i < Count(m) && n < max; i++)
            if (m.items[(size_t)i].selected) out[n++] = i;
        return n;
    }
    case LB_SETTABSTOPS: {
        m.tabStops.clear();
        const int32_t* t = (const int32_t*)l;
        for (int32_t i = 0; t && i < (int32_t)(intptr_t)w && i < 64; i++) m.tabStops.push_back(t[i]);
        return 1;
    }
    case LB_GETTOPINDEX: return m.top;
    case LB_SETTOPINDEX: {
        int32_t i = (int32_t)(intptr_t)w;
        if (i < 0 || (i >= Count(m) && Count(m) > 0)) return LB_ERR;
        // As far down as the last row at the bottom.
        m.top = i < MaxTop(h, m) ? i : MaxTop(h, m);
        Win_Changed(h, WINCHG_STATE);
        return 0;
    }
    case WM_KEYDOWN: {
        if ((Win_StyleBits(h) & LBS_MULTIPLESEL) && w == VK_SPACE && m.cur >= 0) {
            m.items[(size_t)m.cur].selected = !m.items[(size_t)m.cur].selected;
            Win_Changed(h, WINCHG_STATE);
            if (Win_StyleBits(h) & LBS_NOTIFY) Win_NotifyParent(h, LBN_SELCHANGE);
            return 0;
        }
        int32_t t = KeyTarget(h, m, w);
        if (t >= -1) ListSelect(h, m, t, true);
        return 0;
    }
    case WM_CHAR: {
        if (w <= ' ') return 0;
        char prefix[2] = {(char)w, 0};
        int32_t i = Find(m, m.cur, prefix, false);
        if (i >= 0) ListSelect(h, m, i, true);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        Win_SetFocus(h);
        // The row under the pointer, as the rows are painted.
        const int32_t y = (int16_t)HIWORD((uintptr_t)l) - WIN_LIST_FIRST_ROW;
        int32_t i = y < 0 ? -1 : m.top + y / Win_ListRowHeight();
        if (i >= 0 && i < Count(m)) {
            ListSelect(h, m, i, true);
            if (msg == WM_LBUTTONDBLCLK && (Win_StyleBits(h) & LBS_NOTIFY)) Win_NotifyParent(h, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_SETFOCUS:
        Win_Changed(h, WINCHG_FOCUS);
        Win_NotifyParent(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Win_Changed(h, WINCHG_FOCUS);
        Win_NotifyParent(h, LBN_KILLFOCUS);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// ---------------------------------------------------------------- combo box

namespace {

uint32_t ComboType(HWND h) { return Win_StyleBits(h) & 0x3; }

void ComboShowSelection(HWND h, ListModel& m)
{
    const char* t = m.cur >= 0 ? m.items[(size_t)m.cur].text.c_str() : "";
    if (m.edit) {
        // Showing an item is not an edit: no CBN_EDITCHANGE.
        WinWindow* e = Win_Ptr(m.edit);
        if (e) {
            e->text = t;
            Win_SendMessage(m.edit, EM_SETSEL, 0, -1);
            Win_Changed(m.edit, WINCHG_TEXT);
        }
    } else {
        Win_Ptr(h)->text = t;
        Win_Changed(h, WINCHG_TEXT);
    }
}

void ComboSelect(HWND h, ListModel& m, int32_t i, bool notify)
{
    bool changed = i != m.cur;
    m.cur = i;
    if (m.dropList != 0) Win_SendMessage(m.dropList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    ComboShowSelection(h, m);
    Win_Changed(h, WINCHG_STATE);
    if (notify && changed) Win_NotifyParent(h, CBN_SELCHANGE);
}

constexpr int32_t COMBO_DROP_ROWS = 8;  // rows the dropped list shows before it scrolls

// A press in the dropped list selects the row painted under it in the combo box; the list closes
// afterwards, from the box's own queue (not inside the list's handler).
LRESULT DropListProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    auto own = ls.lists.find(h);
    if (own != ls.lists.end() && BarMouse(h, own->second, msg, w, l)) return 0;
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        const HWND combo = static_cast<HWND>(Win_GetWindowLong(h, GWL_USERDATA));
        auto found = ls.lists.find(combo);
        const int32_t y = (int16_t)HIWORD((uintptr_t)l) - WIN_LIST_FIRST_ROW;
        const int32_t top = (int32_t)Win_SendMessage(h, LB_GETTOPINDEX, 0, 0);
        const int32_t i = y < 0 ? -1 : top + y / Win_ListRowHeight();
        if (found != ls.lists.end() && i >= 0 && i < Count(found->second)) {
            ComboSelect(combo, found->second, i, true);
            Win_PostMessage(combo, CB_SHOWDROPDOWN, 0, 0);
        }
        return 0;
    }
    if (msg == WM_LBUTTONUP || msg == WM_MOUSEACTIVATE) return 0;
    return Win_ListBoxProc(h, msg, w, l);
}

void OpenDropList(HWND h, ListModel& m)
{
    RECT r{};
    Win_GetWindowRect(h, &r);
    const int32_t n = Count(m), rows = n < 1 ? 1 : n < COMBO_DROP_ROWS ? n : COMBO_DROP_ROWS;
    const HWND list = Win_CreateWindow(0, "ListBox", "", WS_POPUP | WS_VSCROLL, r.left, r.bottom, r.right - r.left,
                                       2 * WIN_LIST_FIRST_ROW + rows * Win_ListRowHeight(), Win_GetTopLevel(h), 0,
                                       nullptr);
    if (list == 0) return;
    for (const ListItem& item : m.items)
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
    Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(m.cur), 0);
    Win_SetWindowLong(list, GWL_USERDATA, static_cast<intptr_t>(h));
    Win_SetWindowLong(list, GWL_WNDPROC, reinterpret_cast<intptr_t>(DropListProc));
    m.dropList = list;
    Win_ShowWindow(list, SW_SHOWNA);
}

void ComboDrop(HWND h, ListModel& m, bool drop, bool accept)
{
    if (m.dropped == drop) return;
    if (drop) {
        Win_NotifyParent(h, CBN_DROPDOWN);
        m.dropped = true;
        OpenDropList(h, m);
    } else {
        m.dropped = false;
        if (m.dropList != 0) {
            const HWND list = m.dropList;
            m.dropList = 0;
            Win_DestroyWindow(list);
        }
        Win_NotifyParent(h, CBN_CLOSEUP);
        Win_NotifyParent(h, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    }
    Win_Changed(h, WINCHG_STATE);
}

bool Inside(HWND combo, HWND other) { return other == combo || Win_IsChild(combo, other); }

// The box as a whole gains or loses the focus: the parent hears it once.
void ComboGainFocus(HWND h, ListModel& m)
{
    if (!m.hasFocus) {
        m.hasFocus = true;
        Win_NotifyParent(h, CBN_SETFOCUS);
    }
}

void ComboLoseFocus(HWND h, ListModel& m)
{
    if (m.hasFocus) {
        m.hasFocus = false;
        Win_NotifyParent(h, CBN_KILLFOCUS);
    }
}

// A new box: the closed height, and for the kinds that type an edit field of that height.
LRESULT ComboCreate(HWND h)
{
    ListModel m;
    RECT r{};
    Win_GetClientRect(h, &r);
    if (ComboType(h) != CBS_SIMPLE && r.bottom > COMBO_CLOSED_HEIGHT) {
        // The template's height includes the dropped list; the window is the closed box.
        Win_SetWindowPos(h, 0, 0, 0, r.right, COMBO_CLOSED_HEIGHT,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        r.bottom = COMBO_CLOSED_HEIGHT;
    }
    if (ComboType(h) != CBS_DROPDOWNLIST) {
        int32_t ht = r.bottom < COMBO_CLOSED_HEIGHT ? r.bottom : COMBO_CLOSED_HEIGHT;
        // A drop-down combo keeps room for its button at the right of the field.
        int32_t wd =
            ComboType(h) == CBS_DROPDOWN && r.right > COMBO_BUTTON_ROOM * 2 ? r.right - COMBO_BUTTON_ROOM : r.right;
        ls.lists[h] = m;
        HWND e = Win_CreateWindow(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, wd, ht, h, COMBO_EDIT_ID,
                                  nullptr);
        if (!e) return -1;
        ls.lists[h].edit = e;
    } else {
        ls.lists[h] = m;
    }
    return 0;
}

// Emptying the list and choosing its current item by index or by text.
LRESULT ComboOnSelection(HWND h, ListModel& m, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case CB_RESETCONTENT:
        m.items.clear();
        m.cur = -1;
        ComboShowSelection(h, m);
        Win_Changed(h, WINCHG_STATE);
        return 0;
    case CB_SETCURSEL: {
        int32_t i = (int32_t)(intptr_t)w;
        if (i < -1 || i >= Count(m)) i = -1;
        ComboSelect(h, m, i, false);
        return i < 0 ? CB_ERR : i;
    }
    default: {  // CB_SELECTSTRING
        int32_t i = Find(m, (int32_t)(intptr_t)w, (const char*)l, false);
        if (i >= 0) ComboSelect(h, m, i, false);
        return i;
    }
    }
}

// The edit field's limit and selection, passed on to the field; a box without one has none.
LRESULT ComboOnEditField(ListModel& m, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case CB_LIMITTEXT:
        if (m.edit) Win_SendMessage(m.edit, EM_LIMITTEXT, w, 0);
        return 1;
    case CB_SETEDITSEL:
        if (!m.edit) return CB_ERR;
        Win_SendMessage(m.edit, EM_SETSEL, (WPARAM)(intptr_t)(int16_t)LOWORD((uintptr_t)l),
                        (LPARAM)(int16_t)HIWORD((uintptr_t)l));
        return 1;
    case EM_SETSEL:
        if (m.edit) return Win_SendMessage(m.edit, EM_SETSEL, w, l);
        return 0;
    default:  // CB_GETEDITSEL
        if (!m.edit) return CB_ERR;
        return Win_SendMessage(m.edit, EM_GETSEL, w, l);
    }
}

// The text: the edit field's where there is one; a list-only box selects the item of that text.
LRESULT ComboOnText(HWND h, ListModel& m, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_SETTEXT:
        if (m.edit) {
            m.settingText = true;
            LRESULT res = Win_SendMessage(m.edit, WM_SETTEXT, w, l);
            auto again = ls.lists.find(h);
            if (again != ls.lists.end()) again->second.settingText = false;
            return res;
        }
        {
            int32_t i = Find(m, -1, (const char*)l, true);
            if (i < 0) return CB_ERR;
            ComboSelect(h, m, i, false);
            return 1;
        }
    default:  // WM_GETTEXT, WM_GETTEXTLENGTH
        if (m.edit) return Win_SendMessage(m.edit, msg, w, l);
        return Win_DefWindowProc(h, msg, w, l);
    }
}

// The focus, of the box or of its edit field: leaving the box closes the list.
LRESULT ComboOnFocus(HWND h, ListModel& m, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WIN_CBX_EDITFOCUS:
        if (w) {
            ComboGainFocus(h, m);
        } else if (!Inside(h, (HWND)l)) {
            ComboDrop(h, m, false, false);
            ComboLoseFocus(h, m);
        }
        return 0;
    case WM_SETFOCUS:
        if (m.edit) {
            Win_SetFocus(m.edit);
            return 0;
        }
        Win_Changed(h, WINCHG_FOCUS);
        ComboGainFocus(h, m);
        return 0;
    default:  // WM_KILLFOCUS
        if (m.edit || Inside(h, (HWND)w)) return 0;
        Win_Changed(h, WINCHG_FOCUS);
        ComboDrop(h, m, false, false);
        ComboLoseFocus(h, m);
        return 0;
    }
}

// Keys: Alt+arrow and F4 open or close the list, Return and Escape close it, the rest move the
// selection; a typed character selects the next item it starts.
LRESULT ComboOnKey(HWND h, ListModel& m, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_SYSKEYDOWN:
        if (w == VK_DOWN || w == VK_UP) {
            ComboDrop(h, m, !m.dropped, true);
            return 0;
        }
        return Win_DefWindowProc(h, msg, w, l);
    case WM_KEYDOWN: {
        if (w == VK_F4) {
            ComboDrop(h, m, !m.dropped, true);
            return 0;
        }
        if (m.dropped && (w == VK_RETURN)) {
            ComboDrop(h, m, false, true);
            return 0;
        }
        if (m.dropped && (w == VK_ESCAPE || w == VK_CANCEL)) {
            ComboDrop(h, m, false, false);
            return 0;
        }
        if (m.edit && (w == VK_HOME || w == VK_END)) return 0;
        int32_t t = KeyTarget(h, m, w);
        if (t >= 0) ComboSelect(h, m, t, true);
        return 0;
    }
    default: {  // WM_CHAR
        if (m.edit || w <= ' ') return 0;
        char prefix[2] = {(char)w, 0};
        int32_t i = Find(m, m.cur, prefix, false);
        if (i >= 0) ComboSelect(h, m, i, true);
        return 0;
    }
    }
}

}  // namespace

LRESULT Win_ComboBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CREATE) return ComboCreate(h);
    if (msg == WM_NCDESTROY) {
        auto open = ls.lists.find(h);
        if (open != ls.lists.end() && open->second.dropList != 0) {
            const HWND list = open->second.dropList;
            open->second.dropList = 0;
            Win_DestroyWindow(list);
        }
        ls.lists.erase(h);
        return Win_DefWindowProc(h, msg, w, l);
    }
    auto found = ls.lists.find(h);
    if (found == ls.lists.end()) return Win_DefWindowProc(h, msg, w, l);
    ListModel& m = found->second;
    LRESULT r;
    if (ItemMessage(m, h, msg, w, l, true, &r)) return r;
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | (m.edit ? DLGC_HASSETSEL : DLGC_WANTCHARS);
    case CB_RESETCONTENT:
    case CB_SETCURSEL:
    case CB_SELECTSTRING: return ComboOnSelection(h, m, msg, w, l);
    case CB_LIMITTEXT:
    case CB_SETEDITSEL:
    case EM_SETSEL:
    case CB_GETEDITSEL: return ComboOnEditField(m, msg, w, l);
    case CB_SHOWDROPDOWN: ComboDrop(h, m, w != 0, true); return 1;
    case CB_GETDROPPEDSTATE: return m.dropped;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return ComboOnText(h, m, msg, w, l);
    case WM_ENABLE:
        if (m.edit) Win_EnableWindow(m.edit, w != 0);
        return 0;
    case WM_COMMAND:
        // Notifications of the edit field become the combo box's own.
        if ((HWND)l == m.edit && m.edit && !m.settingText) {
            if (HIWORD(w) == EN_CHANGE) Win_NotifyParent(h, CBN_EDITCHANGE);
            else if (HIWORD(w) == EN_UPDATE) Win_NotifyParent(h, CBN_EDITUPDATE);
        }
        return 0;
    case WIN_CBX_EDITFOCUS:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return ComboOnFocus(h, m, msg, w, l);
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
    case WM_CHAR: return ComboOnKey(h, m, msg, w, l);
    case WM_LBUTTONDOWN:
        Win_SetFocus(h);
        ComboDrop(h, m, !m.dropped, true);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

bool Win_ListScrollBar(HWND h, RECT* bar, RECT* thumb)
{
    auto found = ls.lists.find(h);
    if (found == ls.lists.end() || !ShowsBar(h, found->second)) return false;
    int32_t arrow = 0;
    BarGeometry(h, found->second, bar, thumb, &arrow);
    return true;
}

int32_t Win_ListTabStop(HWND h, int32_t x)
{
    // Stops are kept in dialog template units from the row's text start; none set means one
    // every 32 units, a single one repeats at its own spacing.
    const int32_t perFour = LOWORD(Win_GetDialogBaseUnits());
    auto found = ls.lists.find(h);
    const std::vector<int32_t> none;
    const std::vector<int32_t>& stops = found != ls.lists.end() ? found->second.tabStops : none;
    if (stops.size() > 1) {
        for (int32_t s : stops)
            if (s * perFour / 4 > x) return s * perFour / 4;
    }
    int32_t step = (stops.size() == 1 ? stops[0] : 32) * perFour / 4;
    if (step <= 0) step = 8 * perFour;
    return (x / step + 1) * step;
}

void Win_ListReset() { ls = ListState(); }
