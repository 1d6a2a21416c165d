// The X11 back end; see win_backend_x11.h. Only this file includes the X headers.
#include "platform/win/win_backend_x11.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"

namespace {

constexpr WPARAM MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;

struct X11State {
    Display* display = nullptr;
    int screen = 0;
    Atom deleteWindow = 0;
    std::unordered_map<HWND, Window> windows;  // top-level windows and their X windows
    std::unordered_map<Window, HWND> handles;
    std::unordered_map<HWND, unsigned> cursorShapes;  // the X font cursor defined on each window
    std::unordered_set<HWND> dirty;
    uint64_t startMs = 0;
    bool lost = false;
    bool altAlone = false;  // Alt is down and no other key came since
    // The last button press that may start a double-click: its message, window, screen point and
    // X time (a press that made a double-click clears it, so a third press is a single one again).
    UINT pressMsg = 0;
    HWND pressTarget = 0;
    POINT pressAt{0, 0};
    Time pressTime = 0;
    // The keyboard follows the layer's active window: the mapped top windows, and the X window
    // given the input focus last (its FocusIn is our own and activates nothing).
    std::unordered_set<HWND> mapped;
    Window focusGiven = 0;
};
X11State xs;

uint64_t MonotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
}

bool IsTopLevel(HWND h) { return Win_IsWindow(h) && (Win_GetWindowLong(h, GWL_STYLE) & WS_CHILD) == 0; }

// The outer rectangle of a top-level window on the screen: its client rectangle plus our frame.
void OuterRect(HWND h, int32_t* x, int32_t* y, int32_t* w, int32_t* ht)
{
    RECT r{};
    Win_GetWindowRect(h, &r);
    const WinFrame f = Win_GetFrame(h);
    *x = r.left - f.left;
    *y = r.top - f.top;
    *w = r.right - r.left + f.left + f.right;
    *ht = r.bottom - r.top + f.top + f.bottom;
    if (*w < 1) *w = 1;
    if (*ht < 1) *ht = 1;
}

// The display went away: the run ends as after closing the main window.
int OnIoError(Display*)
{
    xs.lost = true;
    return 0;
}

void OnIoErrorExit(Display*, void*) { xs.lost = true; }

int OnError(Display*, XErrorEvent*) { return 0; }  // a window gone meanwhile: nothing to do

void Place(HWND h)
{
    auto it = xs.windows.find(h);
    if (it == xs.windows.end() || xs.lost) return;
    int32_t x, y, w, ht;
    OuterRect(h, &x, &y, &w, &ht);
    XWindowAttributes attr{};
    XGetWindowAttributes(xs.display, it->second, &attr);
    if (attr.x != x || attr.y != y || attr.width != w || attr.height != ht)
        XMoveResizeWindow(xs.display, it->second, x, y, static_cast<unsigned>(w), static_cast<unsigned>(ht));
}

void Present(HWND h)
{
    auto it = xs.windows.find(h);
    if (it == xs.windows.end() || xs.lost || !Win_IsWindowVisible(h)) return;
    int32_t x, y, w, ht;
    OuterRect(h, &x, &y, &w, &ht);
    HDC dc = Dc_CreateRaster(w, ht);
    Win_RenderWindow(h, dc, 0, 0);
    int32_t pw = 0, ph = 0;
    const uint32_t* px = Dc_Pixels(dc, &pw, &ph);
    // Our rasters hold 0x00BBGGRR; a 24-bit TrueColor display wants 0x00RRGGBB.
    char* data = static_cast<char*>(std::malloc(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4));
    if (data != nullptr) {
        uint32_t* out = reinterpret_cast<uint32_t*>(data);
        for (int32_t i = 0; i < pw * ph; i++) {
            const uint32_t c = px[i];
            out[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
        XImage* image = XCreateImage(xs.display, DefaultVisual(xs.display, xs.screen), 24, ZPixmap, 0, data,
                                     static_cast<unsigned>(pw), static_cast<unsigned>(ph), 32, 0);
        if (image != nullptr) {
            XPutImage(xs.display, it->second, DefaultGC(xs.display, xs.screen), image, 0, 0, 0, 0,
                      static_cast<unsigned>(pw), static_cast<unsigned>(ph));
            XDestroyImage(image);  // frees data
        } else {
            std::free(data);
        }
    }
    DeleteDC(dc);
}

// Emits h's visible owned windows (above it), then h.
void StackOwned(HWND h, const std::vector<HWND>& order, std::vector<Window>* out, std::unordered_set<HWND>* done)
{
    if (done->count(h)) return;
    done->insert(h);
    for (HWND o : order)
        if (o != h && Win_GetWindow(o, GW_OWNER) == h) StackOwned(o, order, out, done);
    auto it = xs.windows.find(h);
    if (it != xs.windows.end()) out->push_back(it->second);
}

// The display's stacking follows the layer: topmost windows first, owned windows above their
// owners, the rest in the layer's order.
void Restack()
{
    std::vector<HWND> order;
    for (auto& [h, xw] : xs.windows) {
        if (!Win_IsWindowVisible(h)) continue;
        HWND first = Win_GetWindow(h, GW_HWNDFIRST);
        for (HWND t = first; t != 0; t = Win_GetWindow(t, GW_HWNDNEXT)) order.push_back(t);
        break;
    }
    if (order.empty()) return;
    std::vector<Window> stack;
    std::unordered_set<HWND> done;
    for (int pass = 0; pass < 2; pass++)
        for (HWND t : order) {
            const bool topmost = (Win_GetWindowLong(t, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            if (topmost != (pass == 0) || !Win_IsWindowVisible(t)) continue;
            HWND owner = Win_GetWindow(t, GW_OWNER);
            if (owner != 0 && Win_IsWindowVisible(owner) && !topmost) continue;  // placed with its owner
            StackOwned(t, order, &stack, &done);
        }
    if (stack.size() > 1) XRestackWindows(xs.display, stack.data(), static_cast<int>(stack.size()));
}

void PresentDirty()
{
    if (xs.dirty.empty()) return;
    Restack();
    std::vector<HWND> todo(xs.dirty.begin(), xs.dirty.end());
    xs.dirty.clear();
    // Every window to its place first, so that what a move uncovers is painted afterwards.
    for (HWND h : todo) Place(h);
    XSync(xs.display, False);
    for (HWND h : todo) Present(h);
    XFlush(xs.display);
}

// The window's text as its X name, for the desktop's task list and window tools.
void Name(HWND h, Window xw)
{
    char text[256] = "";
    Win_GetWindowText(h, text, sizeof text);
    XStoreName(xs.display, xw, text);
}

// The X font cursor that shows a cursor of the layer (an IDC_* or a cursor resource number).
unsigned FontCursorFor(int32_t cursor)
{
    switch (cursor) {
    case IDC_IBEAM: return XC_xterm;
    case IDC_WAIT:
    case 502:  // the listing cursor
    case 507: return XC_watch;
    case IDC_CROSS: return XC_crosshair;
    case 506: return XC_question_arrow;  // context help
    // The view windows' cursors of the four snap modes: free, grid, point, node.
    case 501: return XC_crosshair;
    case 503: return XC_plus;
    case 504: return XC_dotbox;
    case 505: return XC_circle;
    default: return XC_left_ptr;
    }
}

// Defines the cursor the layer shows over top-level window h on its X window.
void DefineCursor(HWND h, Window xw)
{
    const unsigned shape = FontCursorFor(Win_WindowCursor(h));
    auto known = xs.cursorShapes.find(h);
    if (known != xs.cursorShapes.end() && known->second == shape) return;
    ::Cursor c = XCreateFontCursor(xs.display, shape);
    XDefineCursor(xs.display, xw, c);
    XFreeCursor(xs.display, c);
    xs.cursorShapes[h] = shape;
}

void Created(HWND h)
{
    if (!IsTopLevel(h) || xs.lost) return;
    int32_t x, y, w, ht;
    OuterRect(h, &x, &y, &w, &ht);
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(xs.display, xs.screen);
    a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                   KeyPressMask | KeyReleaseMask | FocusChangeMask;
    // No window manager decorations: the layer draws the frame itself.
    a.override_redirect = False;
    Window xw = XCreateWindow(xs.display, RootWindow(xs.display, xs.screen), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(ht), 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixel | CWEventMask | CWOverrideRedirect, &a);
    XSetWMProtocols(xs.display, xw, &xs.deleteWindow, 1);
    Name(h, xw);
    xs.windows[h] = xw;
    xs.handles[xw] = h;
    DefineCursor(h, xw);
    if (Win_IsWindowVisible(h)) XMapWindow(xs.display, xw);
    xs.dirty.insert(h);
}

// Gives the X input focus to the top window of the layer's active window once it is mapped, so
// that keys reach a box or dialog the program opened wherever the pointer rests (without a window
// manager the server would send them to the window under the pointer, or to none).
void FollowActiveWindow()
{
    if (xs.lost) return;
    HWND active = Win_GetActiveWindow();
    if (active == 0) return;
    HWND top = Win_GetTopLevel(active);
    auto it = xs.windows.find(top);
    if (it == xs.windows.end() || xs.mapped.count(top) == 0 || xs.focusGiven == it->second) return;
    XSetInputFocus(xs.display, it->second, RevertToPointerRoot, CurrentTime);
    xs.focusGiven = it->second;
}

void Destroyed(HWND h)
{
    xs.mapped.erase(h);
    xs.dirty.erase(h);
    auto it = xs.windows.find(h);
    if (it == xs.windows.end()) return;
    if (xs.focusGiven == it->second) xs.focusGiven = 0;
    if (!xs.lost) XDestroyWindow(xs.display, it->second);
    xs.cursorShapes.erase(h);
    xs.handles.erase(it->second);
    xs.windows.erase(it);
}

void Changed(HWND h, uint32_t what)
{
    if (xs.lost || !Win_IsWindow(h)) return;
    HWND top = Win_GetTopLevel(h);
    auto it = xs.windows.find(top);
    if (it == xs.windows.end()) return;
    if (top == h && (what & WINCHG_SHOW)) {
        if (Win_IsWindowVisible(h)) XMapRaised(xs.display, it->second);
        else XUnmapWindow(xs.display, it->second);
    }
    if (top == h && (what & WINCHG_ORDER) && Win_IsWindowVisible(h)) XRaiseWindow(xs.display, it->second);
    if (top == h && (what & WINCHG_TEXT)) Name(h, it->second);
    if (top == h && (what & WINCHG_CURSOR)) DefineCursor(h, it->second);
    if (what & (WINCHG_FOCUS | WINCHG_SHOW | WINCHG_ORDER)) FollowActiveWindow();
    if (what == WINCHG_CURSOR) return;  // nothing to paint
    xs.dirty.insert(top);
    if (what & WINCHG_PAINTED) PresentDirty();  // nothing else will run the loop meanwhile
}

uint32_t Now() { return static_cast<uint32_t>(MonotonicMs() - xs.startMs); }

void Screen(int32_t* w, int32_t* h)
{
    if (xs.display == nullptr || xs.lost) {
        *w = 1280;
        *h = 1024;
        return;
    }
    *w = DisplayWidth(xs.display, xs.screen);
    *h = DisplayHeight(xs.display, xs.screen);
}

// The desktop's work area (_NET_WORKAREA of the first desktop) where a window manager gives
// one, else the whole screen.
void WorkArea(RECT* r)
{
    int32_t sw = 0, sh = 0;
    Screen(&sw, &sh);
    *r = RECT{0, 0, sw, sh};
    if (xs.display == nullptr || xs.lost) return;
    const Atom atom = XInternAtom(xs.display, "_NET_WORKAREA", True);
    if (atom == None) return;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(xs.display, RootWindow(xs.display, xs.screen), atom, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32 && count >= 4) {
        const long* v = reinterpret_cast<const long*>(data);  // format 32 comes as longs
        const RECT a{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[0] + v[2]),
                     static_cast<int32_t>(v[1] + v[3])};
        if (a.left >= 0 && a.top >= 0 && a.right <= sw && a.bottom <= sh && a.right > a.left && a.bottom > a.top)
            *r = a;
    }
    if (data != nullptr) XFree(data);
}

void Cursor(int32_t)
{
    if (xs.lost) return;
    for (auto& [h, xw] : xs.windows) DefineCursor(h, xw);
}

void Beep(uint32_t)
{
    if (!xs.lost) XBell(xs.display, 0);
}

// Virtual keys of the keys a keyboard sends.
uint32_t VirtualKey(KeySym s)
{
    if (s >= XK_a && s <= XK_z) return static_cast<uint32_t>('A' + (s - XK_a));
    if (s >= XK_A && s <= XK_Z) return static_cast<uint32_t>('A' + (s - XK_A));
    if (s >= XK_0 && s <= XK_9) return static_cast<uint32_t>('0' + (s - XK_0));
    if (s >= XK_F1 && s <= XK_F24) return VK_F1 + static_cast<uint32_t>(s - XK_F1);
    if (s >= XK_KP_0 && s <= XK_KP_9) return VK_NUMPAD0 + static_cast<uint32_t>(s - XK_KP_0);
    switch (s) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return VK_MENU;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_End: return VK_END;
    case XK_Home: return VK_HOME;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_semicolon: return 0xBA;
    case XK_equal: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return 0xBD;
    case XK_period: return 0xBE;
    case XK_slash: return 0xBF;
    case XK_grave: return 0xC0;
    case XK_bracketleft: return 0xDB;
    case XK_backslash: return 0xDC;
    case XK_bracketright: return 0xDD;
    case XK_apostrophe: return 0xDE;
    case XK_Scroll_Lock: return VK_SCROLL;
    default: return 0;
    }
}

LPARAM KeyParam(uint32_t vk, bool down, bool alt)
{
    const uint32_t flags = (down ? 0 : 0xC000) | (alt ? 0x2000 : 0);  // 0x2000: the context bit, Alt held
    return static_cast<LPARAM>(static_cast<uint32_t>(1 | ((Win_MapVirtualKey(vk) | flags) << 16)));
}

WPARAM MouseKeys(unsigned state)
{
    WPARAM k = 0;
    if (state & Button1Mask) k |= MK_LBUTTON;
    if (state & Button2Mask) k |= MK_MBUTTON;
    if (state & Button3Mask) k |= MK_RBUTTON;
    if (state & ShiftMask) k |= MK_SHIFT;
    if (state & ControlMask) k |= MK_CONTROL;
    return k;
}

// A pointer event at (ex, ey) of the X window of top-level window top, as a message to the window
// under it (or to the one holding the capture), in that window's client coordinates.
// The double-click time and the distance the two presses may lie apart, as the platform's defaults.
constexpr Time X11_DOUBLE_CLICK_MS = 500;
constexpr int32_t X11_DOUBLE_CLICK_PIXELS = 4;

// A press of the button of message msg on window target at screen point at, time t: the
// double-click message where it is the second press of one button on one window within the
// double-click time and distance and the window's class asks for double-clicks.
UINT PressMessage(UINT msg, HWND target, POINT at, Time t)
{
    if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN) return msg;
    const bool second = xs.pressMsg == msg && xs.pressTarget == target && t - xs.pressTime <= X11_DOUBLE_CLICK_MS &&
                        std::abs(at.x - xs.pressAt.x) <= X11_DOUBLE_CLICK_PIXELS &&
                        std::abs(at.y - xs.pressAt.y) <= X11_DOUBLE_CLICK_PIXELS;
    if (second && (Win_GetClassLong(target, GCL_STYLE) & CS_DBLCLKS)) {
        xs.pressMsg = 0;
        return msg == WM_LBUTTONDOWN ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    }
    xs.pressMsg = msg;
    xs.pressTarget = target;
    xs.pressAt = at;
    xs.pressTime = t;
    return msg;
}

void PostMouse(HWND top, int ex, int ey, UINT msg, WPARAM keys, Time t = 0)
{
    int32_t ox, oy, ow, oh;
    OuterRect(top, &ox, &oy, &ow, &oh);
    POINT screen{ox + ex, oy + ey};
    HWND target = Win_GetCapture();
    if (target == 0) {
        RECT client{};
        Win_GetWindowRect(top, &client);
        if (screen.x < client.left || screen.x >= client.right || screen.y < client.top || screen.y >= client.bottom) {
            // On our frame: a press on a menu bar item opens its menu; the rest takes no input.
            const int32_t item = msg == WM_LBUTTONDOWN ? Win_MenuBarItemAt(top, screen) : -1;
            if (item >= 0)
                Win_PostMessage(top, WM_SYSCOMMAND, SC_KEYMENU,
                                static_cast<LPARAM>(WIN_MENU_BY_POSITION | static_cast<uint32_t>(item)));
            return;
        }
        target = Win_WindowFromPoint(screen);
        if (target == 0 || Win_GetTopLevel(target) != top) target = top;
    }
    msg = PressMessage(msg, target, screen, t);
    POINT p = screen;
    Win_ScreenToClient(target, &p);
    Win_PostMessage(target, msg, keys, MAKELPARAM(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y)));
}

// Alt pressed and released with no key between opens the menu bar of the active window, or of
// the first owner with one for a window that works in its owner's menus (not for a dialog).
bool OpenMenuBar(HWND h)
{
    HWND top = Win_GetActiveWindow() != 0 ? Win_GetTopLevel(Win_GetActiveWindow()) : h;
    char name[32] = "";
    Win_GetClassName(top, name, sizeof name);
    if (std::strcmp(name, "Dialog") != 0)
        for (HWND o = top; o != 0 && Win_GetMenu(top) == 0; o = Win_GetWindow(o, GW_OWNER))
            if (Win_GetMenu(o) != 0) top = o;
    if (Win_GetMenu(top) == 0) return false;
    Win_PostMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return true;
}

bool Translate(const XEvent& e)
{
    if (e.type == ClientMessage) {
        auto it = xs.handles.find(e.xclient.window);
        if (it == xs.handles.end()) return false;
        if (static_cast<Atom>(e.xclient.data.l[0]) != xs.deleteWindow) return false;
        Win_PostMessage(it->second, WM_CLOSE, 0, 0);
        return true;
    }
    auto it = xs.handles.find(e.xany.window);
    if (it == xs.handles.end()) return false;  // not one of ours (or gone): ignored
    const HWND h = it->second;
    switch (e.type) {
    case Expose: xs.dirty.insert(h); return false;
    case MapNotify:
        xs.mapped.insert(h);
        FollowActiveWindow();
        return false;
    case UnmapNotify:
        xs.mapped.erase(h);
        if (xs.focusGiven == e.xany.window) xs.focusGiven = 0;
        FollowActiveWindow();
        return false;
    case ButtonPress:
    case ButtonRelease: {
        const bool down = e.type == ButtonPress;
        const WPARAM keys = MouseKeys(e.xbutton.state);
        UINT msg = 0;
        WPARAM w = keys;
        switch (e.xbutton.button) {
        case Button1:
            msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            w = down ? (keys | MK_LBUTTON) : (keys & ~MK_LBUTTON);
            break;
        case Button2: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        case Button3:
            msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            w = down ? (keys | MK_RBUTTON) : (keys & ~MK_RBUTTON);
            break;
        case Button4:
        case Button5:
            if (!down) return false;
            msg = WM_MOUSEWHEEL;
            w = keys |
                (static_cast<WPARAM>(static_cast<uint16_t>(e.xbutton.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA))
                 << 16);
            break;
        default: return false;
        }
        PostMouse(h, e.xbutton.x, e.xbutton.y, msg, w, e.xbutton.time);
        return true;
    }
    case MotionNotify: PostMouse(h, e.xmotion.x, e.xmotion.y, WM_MOUSEMOVE, MouseKeys(e.xmotion.state)); return true;
    case KeyPress:
    case KeyRelease: {
        XKeyEvent key = e.xkey;
        const KeySym sym = XLookupKeysym(&key, 0);
        const uint32_t vk = VirtualKey(sym);
        if (vk == 0) return false;
        const bool down = e.type == KeyPress;
        const bool alt = (e.xkey.state & Mod1Mask) != 0 && vk != VK_MENU;
        HWND target = Win_GetFocus();
        if (target == 0) target = Win_GetActiveWindow();
        if (target == 0) target = h;
        if (vk == VK_MENU && !down && xs.altAlone && OpenMenuBar(h)) {
            xs.altAlone = false;
            return true;
        }
        xs.altAlone = vk == VK_MENU && down && !Win_MenuLoopRunning();  // Alt that closes a menu opens none
        // F10 comes as a system key with or without Alt, as the keyboard sends it.
        const bool system = alt || vk == VK_F10;
        const UINT msg = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        Win_PostMessage(target, msg, vk, KeyParam(vk, down, alt));
        return true;
    }
    case FocusIn:
        if (e.xfocus.window == xs.focusGiven) return false;  // the focus we gave
        // The server's own moves are no user's choice: the focus falling back to the window
        // under the pointer when the focused window went (a dialog closed) activates nothing.
        if (e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyPointerRoot ||
            e.xfocus.detail == NotifyDetailNone || e.xfocus.mode != NotifyNormal)
            return false;
        xs.focusGiven = e.xfocus.window;
        if (Win_GetActiveWindow() != h && Win_IsWindowEnabled(h)) Win_SetActiveWindow(h);
        return false;
    default: return false;
    }
}

// Ends the run as after closing the main window when the display is gone.
void DisplayLost()
{
    std::fprintf(stderr, "The display was lost; the program ends.\n");
    xs.windows.clear();
    xs.handles.clear();
    xs.dirty.clear();
    HWND main = 0;
    POINT origin{0, 0};
    (void)origin;
    main = Win_GetActiveWindow();
    if (main != 0) main = Win_GetTopLevel(main);
    Win_SetBackend(nullptr);
    if (main != 0) Win_PostMessage(main, WM_CLOSE, 0, 0);
    else Win_PostQuitMessage(0);
}

bool WaitInput(int32_t timeoutMs)
{
    if (xs.lost) {
        DisplayLost();
        return true;
    }
    PresentDirty();
    const uint64_t until = timeoutMs < 0 ? 0 : MonotonicMs() + static_cast<uint64_t>(timeoutMs);
    while (true) {
        // One event at a time, as typed: what it causes (characters of a key) is handled before
        // the next event arrives.
        bool posted = false;
        while (!posted && !xs.lost && XPending(xs.display) > 0) {
            XEvent e;
            XNextEvent(xs.display, &e);
            posted |= Translate(e);
        }
        if (xs.lost) {
            DisplayLost();
            return true;
        }
        if (posted) return true;
        PresentDirty();
        int wait = -1;
        if (timeoutMs >= 0) {
            const uint64_t now = MonotonicMs();
            if (now >= until) return true;
            wait = static_cast<int>(until - now);
        }
        pollfd p{ConnectionNumber(xs.display), POLLIN, 0};
        const int r = poll(&p, 1, wait);
        if (r > 0 && (p.revents & (POLLHUP | POLLERR))) xs.lost = true;
    }
}

const WinBackend X11_BACKEND = {"x11", Created, Destroyed, Changed, Now, WaitInput, Screen, Cursor, Beep, WorkArea};

}  // namespace

bool WinX11_Open(const char* display)
{
    if (xs.display != nullptr) return true;
    Display* d = XOpenDisplay(display);
    if (d == nullptr) return false;
    xs = X11State{};
    xs.display = d;
    xs.screen = DefaultScreen(d);
    xs.deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    xs.startMs = MonotonicMs();
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(d, OnIoErrorExit, nullptr);
    Win_SetBackend(&X11_BACKEND);
    return true;
}

void WinX11_Close()
{
    if (xs.display == nullptr) return;
    if (Win_GetBackend() == &X11_BACKEND) Win_SetBackend(nullptr);
    if (!xs.lost) {
        for (auto& [h, xw] : xs.windows) XDestroyWindow(xs.display, xw);
        XCloseDisplay(xs.display);
    }
    xs = X11State{};
}

bool WinX11_IsOpen() { return xs.display != nullptr && !xs.lost; }

void* WinX11_DisplayHandle() { return WinX11_IsOpen() ? xs.display : nullptr; }

unsigned long WinX11_WindowOf(HWND h)
{
    auto it = xs.windows.find(h);
    return it == xs.windows.end() ? 0 : it->second;
}

int32_t WinX11_CursorShapeOf(HWND h)
{
    auto it = xs.cursorShapes.find(h);
    return it == xs.cursorShapes.end() ? -1 : static_cast<int32_t>(it->second);
}

void WinX11_Flush()
{
    if (!WinX11_IsOpen()) return;
    for (auto& [h, xw] : xs.windows) xs.dirty.insert(h);
    PresentDirty();
    XSync(xs.display, False);
}
