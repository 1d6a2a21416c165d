// Menus and accelerator tables: the menu records, loading from resources, item operations by
// position or command, the keyboard menu loop of menu bars and popup menus, accelerators.
#include <cstring>
#include <deque>
#include <string>

#include "platform/win/win_internal.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_paint.h"

namespace {

// One row of a menu. MakeItem fills sub for a popup row and id for a command row, and leaves both
// at 0 for a separator, so look at flags before using either.
struct MenuItem {
    uint32_t flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, ...
    int32_t id = 0;
    HMENU sub = 0;
    std::string text;
};

// A slot of the menu table. The generation outlives the menu: destroying keeps it and reuse raises
// it, so a handle to an earlier menu in the same slot no longer matches.
struct MenuRec {
    bool used = false;
    uint16_t gen = 0;
    bool popup = false;
    std::vector<MenuItem> items;
};

// Follows the same slot and generation scheme as MenuRec but in its own table, so a menu handle
// and an accelerator handle can have the same numeric value.
struct AccelRec {
    bool used = false;
    uint16_t gen = 0;
    std::vector<ResAccel> entries;
};

struct MenuState {
    // A deque that grows at the end leaves its records in place, so a MenuRec pointer stays good
    // while further menus are created. Pointers into a record's items vector have no such
    // guarantee once rows are inserted or erased.
    std::deque<MenuRec> menus;  // slot 0 unused
    std::deque<AccelRec> accels;
};
MenuState ms;

// Resolves a handle: the low 16 bits are the slot, the high 16 bits the generation. 0x00030005
// means slot 5, generation 3, and gives null once that slot is freed or holds generation 4.
// Callers rely on null for a zero, out of range or outdated handle.
MenuRec* M(HMENU h)
{
    uint32_t slot = h & 0xFFFF;
    if (slot == 0 || slot >= ms.menus.size()) return nullptr;
    MenuRec* m = &ms.menus[slot];
    return m->used && m->gen == (uint16_t)(h >> 16) ? m : nullptr;
}

AccelRec* A(HACCEL h)
{
    uint32_t slot = h & 0xFFFF;
    if (slot == 0 || slot >= ms.accels.size()) return nullptr;
    AccelRec* a = &ms.accels[slot];
    return a->used && a->gen == (uint16_t)(h >> 16) ? a : nullptr;
}

// Takes the first free slot, or adds one at the end, and returns 0 when the table is full. The
// slot has to fit in the low half of the handle, hence the size limit.
HMENU NewMenu(bool popup)
{
    if (ms.menus.empty()) ms.menus.emplace_back();
    size_t slot = 0;
    for (size_t i = 1; i < ms.menus.size(); i++)
        if (!ms.menus[i].used) {
            slot = i;
            break;
        }
    if (!slot) {
        if (ms.menus.size() >= 0xFFFF) return 0;
        slot = ms.menus.size();
        ms.menus.emplace_back();
    }
    MenuRec& m = ms.menus[slot];
    // The generation must be read before the record is reset below. It wraps from 0xFFFF past 0 to
    // 1, so a live menu does not carry the 0 of a fresh slot.
    uint16_t gen = (uint16_t)(m.gen + 1);
    if (!gen) gen = 1;
    m = MenuRec();
    m.used = true;
    m.gen = gen;
    m.popup = popup;
    return (HMENU)(((uint32_t)gen << 16) | (uint32_t)slot);
}

// Finds an item by position or by command (depth first through the popups).
bool FindItem(HMENU h, int32_t item, uint32_t flags, HMENU* owner, size_t* pos, int depth = 0)
{
    // The depth limit bounds the recursion should popups be nested in a ring. On failure owner and
    // pos are left as they were, so callers may read them after a true result only.
    MenuRec* m = M(h);
    if (!m || depth > 16) return false;
    if (flags & MF_BYPOSITION) {
        if (item < 0 || (size_t)item >= m->items.size()) return false;
        *owner = h;
        *pos = (size_t)item;
        return true;
    }
    // A command is looked for among this menu's own rows before any popup is entered, so with
    // duplicate ids the shallower row in this menu wins. Popup rows do not match by id.
    for (size_t i = 0; i < m->items.size(); i++) {
        if (!(m->items[i].flags & MF_POPUP) && !(m->items[i].flags & MF_SEPARATOR) && m->items[i].id == item) {
            *owner = h;
            *pos = i;
            return true;
        }
    }
    for (size_t i = 0; i < m->items.size(); i++) {
        HMENU sub = m->items[i].sub;
        if ((m->items[i].flags & MF_POPUP) && FindItem(sub, item, flags, owner, pos, depth + 1)) return true;
    }
    return false;
}

// Builds a row without touching any menu, so callers can give up on false with nothing changed. It
// fails when MF_POPUP comes with a handle that names no live menu.
bool MakeItem(uint32_t flags, uintptr_t idOrPopup, const char* text, MenuItem* it)
{
    // MF_BYPOSITION says how to find a row and MF_END marks the end of a resource level; neither
    // is a state of the row, so they are not stored.
    it->flags = flags & ~(MF_BYPOSITION | MF_END);
    // Separator is tested first and wins over the other flags: text, id and popup handle are
    // dropped.
    if (flags & MF_SEPARATOR) {
        it->flags = MF_SEPARATOR;
        return true;
    }
    if (flags & MF_POPUP) {
        if (!M((HMENU)idOrPopup)) return false;
        it->sub = (HMENU)idOrPopup;
    } else {
        // Ids are cut to 16 bits without sign, the size of the command word in WM_COMMAND: 0x1F010
        // becomes 0xF010, and the result is not negative.
        it->id = (int32_t)(uint16_t)idOrPopup;
    }
    it->text = text ? text : "";
    return true;
}

// Builds one level from a flat list in which the rows of a popup follow it directly. All levels
// share *at, so when a nested call returns, this one goes on behind the rows it used. For
// File(popup), Open, Exit(end), Help(popup, end), About(end), the outer level reads File, the
// nested one Open and Exit, then the outer one reads Help.
HMENU LoadLevel(const ResMenuItem* items, int32_t count, int32_t* at, bool popup, int depth)
{
    HMENU h = NewMenu(popup);
    if (!h) return 0;
    while (*at < count) {
        const ResMenuItem& r = items[(*at)++];
        if (r.flags & MF_POPUP) {
            HMENU sub = depth < 16 ? LoadLevel(items, count, at, true, depth + 1) : 0;
            if (!sub) {
                // Popups already appended belong to h and go with it, so a failure deep in the
                // list unwinds level by level and leaves no partial menu behind.
                Win_DestroyMenu(h);
                return 0;
            }
            Win_AppendMenu(h, (r.flags & ~MF_END) | MF_POPUP, sub, r.text);
        } else {
            Win_AppendMenu(h, r.flags & ~MF_END, (uintptr_t)(uint32_t)r.id, r.text);
        }
        // Tested after the nested level has been read, because a popup that is the last row of its
        // level still has its own rows behind it.
        if (r.flags & MF_END) break;
    }
    return h;
}

}  // namespace

HMENU Win_CreateMenu() { return NewMenu(false); }
HMENU Win_CreatePopupMenu() { return NewMenu(true); }
bool Win_IsMenu(HMENU m) { return M(m) != nullptr; }

// Destroys the menu and, through its popup rows, the whole tree below it. A window that still
// holds the handle needs no update, since Win_GetMenu checks the handle on each call.
bool Win_DestroyMenu(HMENU h)
{
    MenuRec* m = M(h);
    if (!m) return false;
    std::vector<MenuItem> items;
    // The rows are moved out and the record is cleared before the recursion. A popup that leads
    // back to this menu then finds a dead handle and stops there.
    items.swap(m->items);
    uint16_t gen = m->gen;
    *m = MenuRec();
    // Keeping the generation lets NewMenu raise it on reuse; restarting from 0 could bring an old
    // handle back to life.
    m->gen = gen;
    for (auto& it : items)
        if (it.flags & MF_POPUP) Win_DestroyMenu(it.sub);
    return true;
}

HMENU Win_LoadMenu(const ResMenu* res)
{
    if (!res || res->itemCount <= 0) return 0;
    int32_t at = 0;
    return LoadLevel(res->items, res->itemCount, &at, false, 0);
}
HMENU Win_LoadMenuId(int32_t id) { return Win_LoadMenu(Res_FindMenu(id)); }
HMENU Win_LoadMenuNamed(const char* name) { return Win_LoadMenu(Res_FindMenuNamed(name)); }

bool Win_AppendMenu(HMENU h, uint32_t flags, uintptr_t idOrPopup, const char* text)
{
    // Position -1 counts as out of range in Win_InsertMenu, which then adds the row at the end.
    return Win_InsertMenu(h, -1, flags | MF_BYPOSITION, idOrPopup, text);
}

// Inserts before the row that item names. By command, that row may sit in a nested popup, and the
// new row then goes into that popup; an unknown command appends to h itself. A position below 0 or
// past the end appends too.
bool Win_InsertMenu(HMENU h, int32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text)
{
    HMENU owner = h;
    size_t pos;
    MenuItem it;
    if (!M(h) || !MakeItem(flags, idOrPopup, text, &it)) return false;
    if ((flags & MF_POPUP) && it.sub == h) return false;  // a menu cannot hold itself
    if ((flags & MF_BYPOSITION) && (item < 0 || (size_t)item >= M(h)->items.size())) {
        pos = M(h)->items.size();
    } else if (!FindItem(h, item, flags, &owner, &pos)) {
        if (flags & MF_BYPOSITION) return false;
        owner = h;
        pos = M(h)->items.size();
    }
    M(owner)->items.insert(M(owner)->items.begin() + (long)pos, it);
    return true;
}

// Replaces the whole row, so a check mark or gray state that is not in flags is lost. The new row
// is built before anything changes, which leaves the menu intact on failure.
bool Win_ModifyMenu(HMENU h, int32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text)
{
    HMENU owner;
    size_t pos;
    MenuItem it;
    if (!FindItem(h, item, flags, &owner, &pos) || !MakeItem(flags, idOrPopup, text, &it)) return false;
    MenuItem old = M(owner)->items[pos];
    M(owner)->items[pos] = it;
    // Destroys the replaced popup unless the new row carries the same handle, as when just the
    // text of a popup row is changed.
    if ((old.flags & MF_POPUP) && old.sub != it.sub) Win_DestroyMenu(old.sub);
    return true;
}

// Takes the row out but leaves its popup alive, so the caller can attach that popup elsewhere and
// otherwise has to destroy it. Win_DeleteMenu destroys it as well.
bool Win_RemoveMenu(HMENU h, int32_t item, uint32_t flags)
{
    HMENU owner;
    size_t pos;
    if (!FindItem(h, item, flags, &owner, &pos)) return false;
    M(owner)->items.erase(M(owner)->items.begin() + (long)pos);
    return true;
}

bool Win_DeleteMenu(HMENU h, int32_t item, uint32_t flags)
{
    HMENU owner;
    size_t pos;
    if (!FindItem(h, item, flags, &owner, &pos)) return false;
    // A copy, because the popup handle is still needed after the row is erased.
    MenuItem it = M(owner)->items[pos];
    M(owner)->items.erase(M(owner)->items.begin() + (long)pos);
    if (it.flags & MF_POPUP) Win_DestroyMenu(it.sub);
    return true;
}

// Returns the earlier gray and disabled bits, or -1 when no row matches. Both bits are replaced
// together, so flags with neither of them enables the row.
int32_t Win_EnableMenuItem(HMENU h, int32_t item, uint32_t flags)
{
    HMENU owner;
    size_t pos;
    if (!FindItem(h, item, flags, &owner, &pos)) return -1;
    MenuItem& it = M(owner)->items[pos];
    int32_t old = (int32_t)(it.flags & (MF_GRAYED | MF_DISABLED));
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

int32_t Win_CheckMenuItem(HMENU h, int32_t item, uint32_t flags)
{
    HMENU owner;
    size_t pos;
    if (!FindItem(h, item, flags, &owner, &pos)) return -1;
    MenuItem& it = M(owner)->items[pos];
    int32_t old = (int32_t)(it.flags & MF_CHECKED);
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

// For a popup the row count goes above the flag byte: 5 rows with flag byte 0x10 give 0x0510.
// Other rows return their flags unshifted, and -1 means not found.
int32_t Win_GetMenuState(HMENU h, int32_t item, uint32_t flags)
{
    HMENU owner;
    size_t pos;
    if (!FindItem(h, item, flags, &owner, &pos)) return -1;
    const MenuItem& it = M(owner)->items[pos];
    if (it.flags & MF_POPUP) {
        MenuRec* sub = M(it.sub);
        int32_t n = sub ? (int32_t)sub->items.size() : 0;
        return (int32_t)((uint32_t)n << 8 | (it.flags & 0xFF));
    }
    return (int32_t)it.flags;
}

int32_t Win_GetMenuItemCount(HMENU h)
{
    MenuRec* m = M(h);
    return m ? (int32_t)m->items.size() : -1;
}

// -1 stands for a popup, a bad position or a dead menu, while a separator gives 0.
int32_t Win_GetMenuItemID(HMENU h, int32_t pos)
{
    MenuRec* m = M(h);
    if (!m || pos < 0 || (size_t)pos >= m->items.size() || (m->items[(size_t)pos].flags & MF_POPUP)) return -1;
    return m->items[(size_t)pos].flags & MF_SEPARATOR ? 0 : m->items[(size_t)pos].id;
}

HMENU Win_GetSubMenu(HMENU h, int32_t pos)
{
    MenuRec* m = M(h);
    if (!m || pos < 0 || (size_t)pos >= m->items.size() || !(m->items[(size_t)pos].flags & MF_POPUP)) return 0;
    return m->items[(size_t)pos].sub;
}

// Returns the number of characters copied, without the terminator, or the full length when there
// is no buffer. With size 5, "&File" is cut to "&Fil" and 4 is returned. A usable buffer is
// terminated even when the row is not found.
int32_t Win_GetMenuString(HMENU h, int32_t item, char* buf, int32_t size, uint32_t flags)
{
    HMENU owner;
    size_t pos;
    if (buf && size > 0) buf[0] = 0;
    if (!FindItem(h, item, flags, &owner, &pos)) return 0;
    const std::string& t = M(owner)->items[pos].text;
    if (!buf || size <= 0) return (int32_t)t.size();
    size_t n = t.size() < (size_t)size - 1 ? t.size() : (size_t)size - 1;
    memcpy(buf, t.data(), n);
    buf[n] = 0;
    return (int32_t)n;
}

// Attaches a menu as the bar of a window that is not a child; 0 takes the bar away. The menu
// attached before is not destroyed and stays with the caller.
bool Win_SetMenu(HWND h, HMENU m)
{
    WinWindow* w = Win_Ptr(h);
    if (!w || (w->style & WS_CHILD) || (m && !M(m))) return false;
    // Asked through Win_GetMenu rather than w->menu, so a bar whose menu has been destroyed counts
    // as none.
    const bool hadBar = Win_GetMenu(h) != 0;
    w->menu = m;
    Win_Changed(h, WINCHG_STATE);
    // A maximised window keeps its frame on the work area: the client area gives up (or takes
    // back) the height of the menu bar.
    if ((w->style & WS_MAXIMIZE) && hadBar != (Win_GetMenu(h) != 0) && Win_FramesTakeRoom()) {
        RECT area{};
        Win_GetWorkArea(&area);
        // The frame is read after w->menu is set. The position and size passed on are those of the
        // client area: a work area of 1000 by 700 at 0,0 with frame 4, 40, 4, 4 (left, top, right,
        // bottom) gives 992 by 656 at 4,40.
        const WinFrame f = Win_GetFrame(h);
        Win_SetWindowPos(h, 0, area.left + f.left, area.top + f.top, area.right - area.left - f.left - f.right,
                         area.bottom - area.top - f.top - f.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
}

HMENU Win_GetMenu(HWND h)
{
    WinWindow* w = Win_Ptr(h);
    return w && !(w->style & WS_CHILD) && M(w->menu) ? w->menu : 0;
}

bool Win_DrawMenuBar(HWND h)
{
    if (!Win_GetMenu(h)) return false;
    Win_Changed(h, WINCHG_STATE);
    return true;
}

// Builds the system menu on first use and keeps it in the window, so changes a program makes to it
// last. Revert destroys it and returns 0; the next plain call builds a fresh one.
HMENU Win_GetSystemMenu(HWND h, bool revert)
{
    WinWindow* w = Win_Ptr(h);
    if (!w) return 0;
    if (revert) {
        if (w->sysMenu) Win_DestroyMenu(w->sysMenu);
        w->sysMenu = 0;
        return 0;
    }
    // Tests the handle rather than 0, so the menu is also rebuilt after someone destroyed it.
    if (!M(w->sysMenu)) {
        HMENU m = NewMenu(true);
        Win_AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
        Win_AppendMenu(m, MF_STRING, 0xF010, "&Move");
        Win_AppendMenu(m, MF_STRING, 0xF000, "&Size");
        Win_AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        Win_AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        Win_AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        Win_AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        Win_Ptr(h)->sysMenu = m;
    }
    return Win_Ptr(h)->sysMenu;
}

// Searches nested popups too. An unknown command counts as not grayed, which lets an accelerator
// work without a matching menu row.
bool Win_MenuItemGrayed(HMENU h, int32_t cmd)
{
    HMENU owner;
    size_t pos;
    if (!FindItem(h, cmd, MF_BYCOMMAND, &owner, &pos)) return false;
    return (M(owner)->items[pos].flags & (MF_GRAYED | MF_DISABLED)) != 0;
}

// ---------------------------------------------------------------- the keyboard menu loop

namespace {

// One open menu and its lit row, -1 for none. In the loop's stack, entry 0 is the bar and entry 1
// its drop-down; without a bar, entry 0 is the popup menu itself.
struct Level {
    HMENU menu;
    int32_t hilite;
};

// Tells the owner which row is lit. The low word is the position for a popup row and the command
// id for others. A position out of range, such as the -1 of Step, sends nothing.
void Select(HWND owner, HMENU m, int32_t pos)
{
    MenuRec* r = M(m);
    if (!r || pos < 0 || (size_t)pos >= r->items.size()) return;
    const MenuItem& it = r->items[(size_t)pos];
    uint32_t id = (it.flags & MF_POPUP) ? (uint32_t)pos : (uint32_t)it.id;
    Win_SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(id, (it.flags | MF_HILITE) & 0xFFFF), (LPARAM)m);
}

// The first match wins. Grayed rows match as well, and the loop's activate answers them with a
// beep.
int32_t FindMnemonicItem(HMENU m, uint32_t ch)
{
    MenuRec* r = M(m);
    if (!r) return -1;
    for (size_t i = 0; i < r->items.size(); i++)
        if (!(r->items[i].flags & MF_SEPARATOR) && Win_HasMnemonic(r->items[i].text.c_str(), ch)) return (int32_t)i;
    return -1;
}

// Finds the next row in direction dir that is not a separator, wrapping at the ends; grayed rows
// are not skipped. The last try is the start row itself, so a lone usable row is found again. It
// gives -1 for an empty menu or one of separators alone.
int32_t Step(HMENU m, int32_t from, int32_t dir)
{
    MenuRec* r = M(m);
    if (!r || r->items.empty()) return -1;
    int32_t n = (int32_t)r->items.size();
    // With nothing lit, the start is chosen so that the first step lands on an end: in 4 rows,
    // down goes from 3 to 0 and up from 0 to 3.
    int32_t start = from < 0 ? (dir > 0 ? n - 1 : 0) : from;
    for (int32_t k = 1; k <= n; k++) {
        // The second modulo is needed because % keeps the sign in C++: (0 - 1) % 4 is -1, and
        // adding 4 makes it 3.
        int32_t i = ((start + dir * k) % n + n) % n;
        if (!(r->items[(size_t)i].flags & MF_SEPARATOR)) return i;
    }
    return -1;
}

POINT s_trackAt{0, 0};  // where the next popup menu without a bar opens (screen)
// A count rather than a flag, since a message handler can start another loop while one is running.
int32_t s_loops = 0;    // menu loops running

// The windows that show the open levels of a menu on a display (none without one: nobody looks).
struct Shown {
    std::vector<HWND> windows;  // one per open popup level
    POINT at{0, 0};             // where a popup menu without a bar opens
};

// Measures a popup: its rows stacked between two margins, and the widest text plus 48, at least
// 80. A text 100 wide gives 148. PopupItemAt and PopupItemTop add up the same heights, so a change
// to the layout has to be made in all three.
SIZE PopupSize(HMENU m)
{
    MenuRec* r = M(m);
    // A one pixel raster is enough, as the context serves for measuring text and nothing is drawn
    // on it.
    HDC dc = Dc_CreateRaster(1, 1);
    int32_t width = 80, height = 2 * WIN_MENU_POPUP_MARGIN;
    for (size_t i = 0; r && i < r->items.size(); i++) {
        const MenuItem& it = r->items[i];
        if (it.flags & MF_SEPARATOR && !(it.flags & MF_POPUP)) {
            height += WIN_MENU_SEPARATOR_HEIGHT;
            continue;
        }
        height += WIN_MENU_ITEM_HEIGHT;
        SIZE s{};
        GetTextExtentPoint32(dc, it.text.c_str(), (int32_t)it.text.size(), &s);
        if (s.cx + 48 > width) width = s.cx + 48;
    }
    DeleteDC(dc);
    return SIZE{width, height};
}

// The item of popup window w under a screen point, -1 for none.
int32_t PopupItemAt(HWND w, HMENU m, POINT screen)
{
    MenuRec* r = M(m);
    RECT wr{};
    if (!r || !Win_GetWindowRect(w, &wr) || screen.x < wr.left || screen.x >= wr.right) return -1;
    // Walks down the rows from the top margin. A point in a margin or on a separator gives -1,
    // although it is inside the window.
    int32_t y = wr.top + WIN_MENU_POPUP_MARGIN;
    for (size_t i = 0; i < r->items.size(); i++) {
        const bool sep = (r->items[i].flags & MF_SEPARATOR) && !(r->items[i].flags & MF_POPUP);
        const int32_t h = sep ? WIN_MENU_SEPARATOR_HEIGHT : WIN_MENU_ITEM_HEIGHT;
        if (screen.y >= y && screen.y < y + h) return sep ? -1 : (int32_t)i;
        y += h;
    }
    return -1;
}

// The top of item pos of popup window w on the screen.
int32_t PopupItemTop(HWND w, HMENU m, int32_t pos)
{
    MenuRec* r = M(m);
    RECT wr{};
    Win_GetWindowRect(w, &wr);
    int32_t y = wr.top + WIN_MENU_POPUP_MARGIN;
    for (int32_t i = 0; r && i < pos && (size_t)i < r->items.size(); i++)
        y += ((r->items[(size_t)i].flags & MF_SEPARATOR) && !(r->items[(size_t)i].flags & MF_POPUP))
                 ? WIN_MENU_SEPARATOR_HEIGHT
                 : WIN_MENU_ITEM_HEIGHT;
    return y;
}

// Makes the windows follow the open levels: one popup window per level below the bar, each
// beside the item that opened it and kept on the screen.
void SyncShown(HWND owner, HMENU bar, const std::vector<Level>& stack, Shown* shown)
{
    if (!Win_FramesTakeRoom()) return;
    const size_t first = bar ? 1 : 0;
    const size_t want = stack.size() > first ? stack.size() - first : 0;
    while (shown->windows.size() > want) {
        HWND w = shown->windows.back();
        shown->windows.pop_back();
        if (Win_IsWindow(w)) Win_DestroyWindow(w);
    }
    if (bar) Win_SetMenuBarItemOpen(owner, stack.empty() ? -1 : stack[0].hilite);
    RECT area{};
    Win_GetWorkArea(&area);
    for (size_t k = 0; k < want; k++) {
        const Level& lv = stack[first + k];
        // Each popup window keeps its menu handle in GWL_USERDATA. If the level now shows another
        // menu, its window and all deeper ones go, because those were placed relative to it.
        if (k < shown->windows.size() && (HMENU)Win_GetWindowLong(shown->windows[k], GWL_USERDATA) != lv.menu) {
            while (shown->windows.size() > k) {
                Win_DestroyWindow(shown->windows.back());
                shown->windows.pop_back();
            }
        }
        if (k >= shown->windows.size()) {
            const SIZE s = PopupSize(lv.menu);
            POINT at = shown->at;
            if (k == 0 && bar) {
                RECT ir{};
                if (Win_MenuBarItemRect(owner, stack[0].hilite, &ir)) at = POINT{ir.left, ir.bottom};
            } else if (k > 0) {
                RECT pr{};
                Win_GetWindowRect(shown->windows[k - 1], &pr);
                const Level& up = stack[first + k - 1];
                // Opens level with the row that leads to it and overlaps the parent by 4 pixels.
                at = POINT{pr.right - 4, PopupItemTop(shown->windows[k - 1], up.menu, up.hilite)};
            }
            // The left and top limits come last so that they win for a popup larger than the work
            // area. In an area from 0 to 800, a popup 200 wide at 700 moves to 600; one 900 wide
            // moves to -100 and then to 0.
            if (at.x + s.cx > area.right) at.x = area.right - s.cx;
            if (at.y + s.cy > area.bottom) at.y = area.bottom - s.cy;
            if (at.x < area.left) at.x = area.left;
            if (at.y < area.top) at.y = area.top;
            HWND w = Win_CreateWindow(WS_EX_TOPMOST, WIN_MENU_POPUP_CLASS, "", WS_POPUP, at.x, at.y, s.cx, s.cy, owner,
                                      0, nullptr);
            if (w == 0) return;
            Win_SetWindowLong(w, GWL_USERDATA, (intptr_t)lv.menu);
            Win_ShowWindow(w, SW_SHOWNOACTIVATE);
            shown->windows.push_back(w);
        }
        HWND w = shown->windows[k];
        // GWL_ID holds the lit row plus one, so 0 means none. Comparing it first avoids a repaint
        // on every pass of the loop.
        if (Win_GetWindowLong(w, GWL_ID) != lv.hilite + 1) {
            Win_SetWindowLong(w, GWL_ID, lv.hilite + 1);
            Win_InvalidateRect(w, nullptr, false);
        }
    }
}

// Negative like -1, so a single test for pos < 0 covers both, yet distinct from it so that the
// loop can close the menu.
constexpr int32_t MENU_MOUSE_CLOSE = -2;

// The item under a mouse message over an open level (with *level), -1 for none, or
// MENU_MOUSE_CLOSE for a press outside every open level: the menu closes and the press is not
// passed on.
int32_t MouseItem(const MSG& m, HMENU bar, const std::vector<Level>& stack, const Shown& shown, int32_t* level)
{
    // The coordinates are signed 16 bit values: with captured or outside points 0xFFFE has to read
    // as -2, not 65534.
    POINT p{(int16_t)LOWORD(m.lParam), (int16_t)HIWORD(m.lParam)};
    Win_ClientToScreen(m.hwnd, &p);
    // The menu has the pointer while it is open: the level under the point, the deepest first,
    // whichever window the display gave the message to.
    for (size_t k = shown.windows.size(); k-- > 0;) {
        const size_t at = k + (bar ? 1 : 0);
        RECT r{};
        if (at >= stack.size() || !Win_GetWindowRect(shown.windows[k], &r)) continue;
        if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
        *level = (int32_t)at;
        return PopupItemAt(shown.windows[k], stack[at].menu, p);
    }
    return (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN) ? MENU_MOUSE_CLOSE : -1;
}

void HideShown(HWND owner, HMENU bar, Shown* shown)
{
    for (HWND w : shown->windows)
        if (Win_IsWindow(w)) Win_DestroyWindow(w);
    shown->windows.clear();
    if (bar && Win_FramesTakeRoom()) Win_SetMenuBarItemOpen(owner, -1);
}

}  // namespace

// Runs a modal menu and returns the chosen command, 0 for none. The stack of open levels is its
// whole state: keys and mouse push and pop levels, and the loop ends when the stack is empty or a
// command sets done. A choice from a bar is posted here; for a popup, Win_TrackPopupMenu does
// that.
int32_t Win_MenuLoop(HWND owner, HMENU bar, HMENU popup, uint32_t firstChar)
{
    struct Running {
        // Counting in a constructor and destructor keeps the count right on the early return below
        // as well.
        Running() { s_loops++; }
        ~Running() { s_loops--; }
    } running;
    std::vector<Level> stack;
    Shown shown;
    // The position is taken over and cleared at once, so a loop started from a message handler
    // does not inherit it.
    shown.at = s_trackAt;
    s_trackAt = POINT{0, 0};
    int32_t result = 0;
    bool done = false;
    // Opens the item at pos of the top level: a popup is pushed, a command ends the loop.
    auto activate = [&](int32_t pos) {
        Level& lv = stack.back();
        MenuRec* r = M(lv.menu);
        if (!r || pos < 0 || (size_t)pos >= r->items.size()) return;
        lv.hilite = pos;
        Select(owner, lv.menu, pos);
        // A copy, so that the handler of WM_INITMENUPOPUP can change the rows of this menu while
        // the loop still uses the popup handle.
        MenuItem it = r->items[(size_t)pos];
        if (it.flags & MF_SEPARATOR) return;
        if (it.flags & (MF_GRAYED | MF_DISABLED)) {
            Win_MessageBeep(0);
            return;
        }
        if (it.flags & MF_POPUP) {
            // Sent before the level is pushed, so the program can fill, gray or check rows before
            // SyncShown measures and shows the popup.
            Win_SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)it.sub, MAKELPARAM((uint32_t)pos, 0));
            stack.push_back({it.sub, -1});
            return;
        }
        // An id of 0 also ends the loop, but callers then see the same result as for no choice.
        result = it.id;
        done = true;
    };
    if (bar) {
        Win_SendMessage(owner, WM_INITMENU, (WPARAM)bar, 0);
        stack.push_back({bar, -1});
        // A click on the bar names its item by position, a key by its mnemonic.
        int32_t pos = (firstChar & WIN_MENU_BY_POSITION) ? (int32_t)(firstChar & 0xFFFF)
                      : firstChar == 0                   ? 0  // Alt pressed and released alone: the first item
                                                         : FindMnemonicItem(bar, firstChar);
        // The count is -1 for a dead menu, so that case ends up at -1 here as well.
        if (pos >= Win_GetMenuItemCount(bar)) pos = -1;
        if (pos < 0) {
            Win_MessageBeep(0);
            Win_SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
            return 0;
        }
        activate(pos);
    } else {
        Win_SendMessage(owner, WM_INITMENU, (WPARAM)popup, 0);
        Win_SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)popup, 0);
        stack.push_back({popup, -1});
    }
    while (!done && !stack.empty()) {
        SyncShown(owner, bar, stack, &shown);
        // With no message waiting the owner hears that the menu is idle, and then Win_GetMessage
        // waits.
        if (!Win_PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE)) Win_SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, 0);
        MSG m;
        int32_t r = Win_GetMessage(&m, 0, 0, 0);
        if (r == 0) {
            // The quit message is posted again so that the message loop outside this one sees it
            // too and can end.
            Win_PostQuitMessage((int32_t)m.wParam);
            break;
        }
        if (r < 0) break;  // nothing more will come: the menu closes unused
        if (!Win_IsWindow(owner)) break;
        // This reference goes bad when the stack grows or shrinks, so it must not be used after
        // activate, pop_back or erase.
        Level& lv = stack.back();
        switch (m.message) {
        case WM_CHAR:
        case WM_SYSCHAR: {
            int32_t pos = FindMnemonicItem(lv.menu, (uint32_t)m.wParam);
            if (pos < 0) Win_MessageBeep(0);
            else activate(pos);
            continue;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (m.wParam) {
            case VK_ESCAPE:
            case VK_CANCEL:
                stack.pop_back();
                // The bar alone is not kept open: Escape in its drop-down leaves one entry, and
                // that is cleared too. In a deeper submenu it closes just that level.
                if (bar && stack.size() == 1) stack.clear();
                break;
            case VK_RETURN:
                if (lv.hilite >= 0) activate(lv.hilite);
                break;
            case VK_UP:
            case VK_DOWN:
                lv.hilite = Step(lv.menu, lv.hilite, m.wParam == VK_DOWN ? 1 : -1);
                Select(owner, lv.menu, lv.hilite);
                break;
            case VK_LEFT:
            case VK_RIGHT: {
                // Right opens the submenu of the lit row, Left closes an open submenu; past the
                // outermost drop-down they go to the bar's next or previous menu.
                const MenuRec* rec = M(lv.menu);
                const bool rowOpens = rec && lv.hilite >= 0 && (size_t)lv.hilite < rec->items.size() &&
                                      (rec->items[(size_t)lv.hilite].flags & MF_POPUP) &&
                                      !(rec->items[(size_t)lv.hilite].flags & (MF_GRAYED | MF_DISABLED));
                const size_t outermost = bar ? 2 : 1;  // the drop-down's level in the stack
                if (m.wParam == VK_RIGHT && rowOpens && (!bar || stack.size() >= 2)) {
                    activate(lv.hilite);
                } else if (m.wParam == VK_LEFT && stack.size() > outermost) {
                    stack.pop_back();
                } else if (bar && stack.size() >= 2) {
                    int32_t next = Step(bar, stack[0].hilite, m.wParam == VK_RIGHT ? 1 : -1);
                    // Cut back to the bar before activate, which works on the top level. With bar
                    // row 1 open, Right finds row 2, drops the levels of row 1 and opens row 2.
                    stack.erase(stack.begin() + 1, stack.end());
                    activate(next);
                }
                break;
            }
            case VK_MENU:
            case VK_F10: stack.clear(); break;
            default:
                Win_TranslateMessage(&m);  // letters come back as characters
                break;
            }
            continue;
        case WM_KEYUP:
        case WM_SYSKEYUP: continue;
        case WM_SYSCOMMAND:
            // Another item of the bar clicked while a menu is open: its menu instead.
            if (m.hwnd == owner && bar && (m.wParam & 0xFFF0) == SC_KEYMENU && (m.lParam & WIN_MENU_BY_POSITION)) {
                const int32_t next = (int32_t)(m.lParam & 0xFFFF);
                stack.erase(stack.begin() + 1, stack.end());
                // A second click on the open bar item closes the menu instead of opening it again.
                if (next == stack[0].hilite) stack.clear();
                else activate(next);
                continue;
            }
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            int32_t level = -1;
            const int32_t pos = MouseItem(m, bar, stack, shown, &level);
            if (pos == MENU_MOUSE_CLOSE) stack.clear();
            if (pos < 0) continue;
            if (m.message == WM_MOUSEMOVE) {
                // Movement within the lit row does nothing, so a submenu stays open while the
                // pointer remains on the row that opened it.
                if (stack[(size_t)level].hilite != pos) {
                    // The row under the pointer lights; a level another row opened closes, and a
                    // row that holds a submenu opens it.
                    stack.erase(stack.begin() + level + 1, stack.end());
                    stack[(size_t)level].hilite = pos;
                    Select(owner, stack[(size_t)level].menu, pos);
                    const MenuRec* rec = M(stack[(size_t)level].menu);
                    if (rec && (size_t)pos < rec->items.size()) {
                        const MenuItem& it = rec->items[(size_t)pos];
                        if ((it.flags & MF_POPUP) && !(it.flags & (MF_GRAYED | MF_DISABLED))) activate(pos);
                    }
                }
            } else if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) {
                // Deeper levels are dropped first so that activate acts on the level under the
                // pointer. Choosing on release rather than on press also allows pressing, dragging
                // and letting go over a row.
                stack.erase(stack.begin() + level + 1, stack.end());
                activate(pos);
            }
            continue;
        }
        }
        // Messages the menu does not use still reach their windows, so painting and timers go on
        // while it is open.
        Win_DispatchMessage(&m);
    }
    HideShown(owner, bar, &shown);
    Win_SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Posted, not sent, so the command is handled after this loop has returned and its windows are
    // gone.
    if (bar && result) Win_PostMessage(owner, WM_COMMAND, MAKEWPARAM((uint32_t)result, 0), 0);
    return result;
}

bool Win_MenuLoopRunning() { return s_loops > 0; }

// Opens a popup menu at a screen point and waits for the choice. With TPM_RETURNCMD the result is
// the command id and nothing is posted; otherwise it is 1 or 0, and the command is posted unless
// TPM_NONOTIFY is set.
int32_t Win_TrackPopupMenu(HMENU m, uint32_t flags, int32_t x, int32_t y, HWND owner)
{
    if (!M(m) || !Win_IsWindow(owner)) return 0;
    s_trackAt = POINT{x, y};
    int32_t cmd = Win_MenuLoop(owner, 0, m, 0);
    if (flags & TPM_RETURNCMD) return cmd;
    if (cmd && !(flags & TPM_NONOTIFY)) Win_PostMessage(owner, WM_COMMAND, MAKEWPARAM((uint32_t)cmd, 0), 0);
    return cmd != 0;
}

// ---------------------------------------------------------------- accelerators

HACCEL Win_CreateAcceleratorTable(const ResAccel* entries, int32_t count)
{
    if (!entries || count <= 0) return 0;
    if (ms.accels.empty()) ms.accels.emplace_back();
    size_t slot = 0;
    for (size_t i = 1; i < ms.accels.size(); i++)
        if (!ms.accels[i].used) {
            slot = i;
            break;
        }
    if (!slot) {
        if (ms.accels.size() >= 0xFFFF) return 0;
        slot = ms.accels.size();
        ms.accels.emplace_back();
    }
    AccelRec& a = ms.accels[slot];
    uint16_t gen = (uint16_t)(a.gen + 1);
    if (!gen) gen = 1;
    a = AccelRec();
    a.used = true;
    a.gen = gen;
    a.entries.assign(entries, entries + count);
    // The end mark is cleared everywhere and set on the last entry, whatever the input carried, so
    // entries copied from the middle of another table do not end this one early.
    for (auto& e : a.entries) e.flags &= (uint8_t)~FLASTKEY;
    a.entries.back().flags |= FLASTKEY;
    return (HACCEL)(((uint32_t)gen << 16) | (uint32_t)slot);
}

HACCEL Win_LoadAccelerators(const ResAccelTable* res)
{
    return res ? Win_CreateAcceleratorTable(res->entries, res->count) : 0;
}
HACCEL Win_LoadAcceleratorsId(int32_t id) { return Win_LoadAccelerators(Res_FindAccel(id)); }
HACCEL Win_LoadAcceleratorsNamed(const char* name) { return Win_LoadAccelerators(Res_FindAccelNamed(name)); }

bool Win_DestroyAcceleratorTable(HACCEL h)
{
    AccelRec* a = A(h);
    if (!a) return false;
    uint16_t gen = a->gen;
    *a = AccelRec();
    a->gen = gen;
    return true;
}

// Returns the full number of entries whatever max is, so a call with a null buffer tells how much
// room is needed.
int32_t Win_CopyAcceleratorTable(HACCEL h, ResAccel* out, int32_t max)
{
    AccelRec* a = A(h);
    if (!a) return 0;
    for (int32_t i = 0; out && i < max && (size_t)i < a->entries.size(); i++) out[i] = a->entries[(size_t)i];
    return (int32_t)a->entries.size();
}

// Turns a key message into WM_COMMAND by the first entry that matches. True means the key is used
// up and the caller should not translate or dispatch it.
bool Win_TranslateAccelerator(HWND h, HACCEL ha, const MSG* m)
{
    AccelRec* a = A(ha);
    if (!a || !m || !Win_IsWindow(h)) return false;
    bool key = m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN;
    bool chr = m->message == WM_CHAR || m->message == WM_SYSCHAR;
    if (!key && !chr) return false;
    bool shift = (Win_GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (Win_GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Bit 29 of lParam is set when Alt was down for this very message, so Alt is taken from there
    // and not from the key state.
    bool alt = (m->lParam & (1 << 29)) != 0;
    for (const ResAccel& e : a->entries) {
        bool virt = (e.flags & FVIRTKEY) != 0;
        // Virtual key entries match key-down messages and character entries match character
        // messages, so one is not taken for the other.
        if (virt != key || e.key != (uint16_t)m->wParam) continue;
        if (((e.flags & FALT) != 0) != alt) continue;
        // Shift and Ctrl must match exactly: an entry for Ctrl+S ignores Ctrl+Shift+S. Character
        // entries skip this test, as the character already reflects those keys.
        if (virt && (((e.flags & FSHIFT) != 0) != shift || ((e.flags & FCONTROL) != 0) != ctrl)) continue;
        HMENU menu = Win_GetMenu(Win_GetTopLevel(h));
        // A grayed command is not sent, but the key still counts as used. The 1 in the high word
        // marks the command as coming from an accelerator; menu choices carry 0.
        if (!(menu && Win_MenuItemGrayed(menu, e.cmd))) Win_SendMessage(h, WM_COMMAND, MAKEWPARAM(e.cmd, 1), 0);
        return true;
    }
    return false;
}

// Drops all menus and accelerator tables at once. Generations start over as well, so handles from
// before must not be kept: 0x00010001 would name the first menu created afterwards.
void Win_MenuReset() { ms = MenuState(); }
