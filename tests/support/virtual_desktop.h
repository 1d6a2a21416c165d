// Tests on a virtual desktop: an X server (Xvfb 1280 x 1024) for the life of an object, the top
// windows xwininfo lists, screenshots and their pixels through ImageMagick, and keys and clicks
// sent to a window as the server would deliver them.
#pragma once
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

constexpr int SCREEN_W = 1280, SCREEN_H = 1024;

inline std::string DesktopReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A virtual X server on a free display for the life of the object.
struct VirtualDesktop {
    std::string folder, display;
    pid_t server = -1;
    explicit VirtualDesktop(const std::string& dir) : folder(dir)
    {
        const std::string fdFile = folder + "/display.txt";
        server = fork();
        if (server == 0) {
            const std::string cmd = "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>'" + fdFile +
                                    "' 2>'" + folder + "/xvfb.txt'";
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(97);
        }
        for (int i = 0; i < 100 && display.empty(); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::string n = DesktopReadAll(fdFile);
            while (!n.empty() && (n.back() == '\n' || n.back() == ' ')) n.pop_back();
            if (!n.empty()) display = ":" + n;
        }
    }
    ~VirtualDesktop()
    {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    std::string Env() const { return "DISPLAY=" + display + " TARKO_HEADLESS= TEMP='" + folder + "' "; }
};

struct XWindow {
    unsigned long id = 0;
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

// The root window's children as xwininfo -root -children lists them.
inline std::vector<XWindow> TopWindows(const VirtualDesktop& desk)
{
    const std::string out = desk.folder + "/tree.txt";
    (void)std::system(("DISPLAY=" + desk.display + " xwininfo -root -children >'" + out + "' 2>&1").c_str());
    std::vector<XWindow> windows;
    std::istringstream in(DesktopReadAll(out));
    std::string line;
    while (std::getline(in, line)) {
        XWindow win;
        const size_t hex = line.find("0x");
        if (hex == std::string::npos || line.find("root window") != std::string::npos) continue;
        win.id = std::stoul(line.substr(hex), nullptr, 16);
        const size_t q1 = line.find('"'), q2 = line.find('"', q1 + 1);
        if (q1 != std::string::npos && q2 != std::string::npos) win.name = line.substr(q1 + 1, q2 - q1 - 1);
        // "<id> <name>: (<class>)  WxH+X+Y  +X+Y"
        const size_t colon = line.find(": (", q2 != std::string::npos ? q2 : hex);
        if (colon == std::string::npos) continue;
        const size_t geo = line.find(')', colon + 3);
        if (geo == std::string::npos ||
            std::sscanf(line.c_str() + geo + 1, " %dx%d+%d+%d", &win.w, &win.h, &win.x, &win.y) != 4)
            continue;
        windows.push_back(win);
    }
    return windows;
}

// The window whose name ends with suffix.
inline const XWindow* Named(const std::vector<XWindow>& windows, const std::string& suffix)
{
    for (const XWindow& w : windows)
        if (w.name.size() >= suffix.size() && w.name.compare(w.name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &w;
    return nullptr;
}

// Whether window id is shown: a window is made where it first stands and shown once its program
// placed it, so its place before that is not where it will be.
inline bool WindowShown(const VirtualDesktop& desk, unsigned long id)
{
    const std::string out = desk.folder + "/shown.txt";
    (void)std::system(("DISPLAY=" + desk.display + " xwininfo -id " + std::to_string(id) + " >'" + out + "' 2>&1").c_str());
    return DesktopReadAll(out).find("Map State: IsViewable") != std::string::npos;
}

// The top window whose name ends with suffix, once there is one and it is shown (within tenths
// of a second: a loaded machine opens a model slowly); null when none came.
inline const XWindow* AwaitTopWindow(const VirtualDesktop& desk, std::vector<XWindow>* windows,
                                     const std::string& suffix, int tenths = 300)
{
    for (int i = 0; i < tenths; i++) {
        *windows = TopWindows(desk);
        if (const XWindow* w = Named(*windows, suffix); w != nullptr && WindowShown(desk, w->id)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

inline bool OnScreen(const XWindow& w) { return w.x >= 0 && w.y >= 0 && w.x + w.w <= SCREEN_W && w.y + w.h <= SCREEN_H; }

// Pixels that differ between two screenshots within a rectangle.
inline long DifferingPixels(const VirtualDesktop& desk, const std::string& a, const std::string& b, int x, int y, int w, int h)
{
    const std::string crop =
        std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string cmd = "cd '" + desk.folder + "' && convert '" + a + "' -crop " + crop + " +repage ca.png && " +
                            "convert '" + b + "' -crop " + crop + " +repage cb.png && " +
                            "compare -metric AE ca.png cb.png null: 2>ae.txt; true";
    (void)std::system(cmd.c_str());
    return std::atol(DesktopReadAll(desk.folder + "/ae.txt").c_str());
}

inline void Screenshot(const VirtualDesktop& desk, const std::string& name)
{
    (void)std::system(("DISPLAY=" + desk.display + " import -window root '" + desk.folder + "/" + name + "'").c_str());
}

inline void SendKey(Display* d, Window w, KeySym sym, unsigned state, bool down)
{
    XEvent e{};
    e.xkey.type = down ? KeyPress : KeyRelease;
    e.xkey.display = d;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.keycode = XKeysymToKeycode(d, sym);
    e.xkey.state = state;
    e.xkey.same_screen = True;
    XSendEvent(d, w, True, down ? KeyPressMask : KeyReleaseMask, &e);
}

inline void SendClick(Display* d, Window w, int x, int y)
{
    for (bool down : {true, false}) {
        XEvent e{};
        e.xbutton.type = down ? ButtonPress : ButtonRelease;
        e.xbutton.display = d;
        e.xbutton.window = w;
        e.xbutton.root = DefaultRootWindow(d);
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = Button1;
        e.xbutton.state = down ? 0 : Button1Mask;
        e.xbutton.same_screen = True;
        XSendEvent(d, w, True, down ? ButtonPressMask : ButtonReleaseMask, &e);
    }
}

// The number of top windows once it reaches `want`, or what it is after a few seconds: the
// program answers a key or a click when it gets to it, which under a loaded machine can take
// longer than any fixed pause.
inline size_t TopWindowCountOnce(const VirtualDesktop& desk, size_t want)
{
    size_t count = TopWindows(desk).size();
    for (int i = 0; i < 80 && count != want; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        count = TopWindows(desk).size();
    }
    return count;
}

// Pixels of one colour (ImageMagick's "#RRGGBB") within a rectangle of a screenshot.
inline long ColourPixels(const VirtualDesktop& desk, const std::string& shot, int x, int y, int w, int h, const char* hex)
{
    const std::string crop =
        std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string out = desk.folder + "/histogram.txt";
    (void)std::system(("convert '" + desk.folder + "/" + shot + "' -crop " + crop +
                       " +repage -format %c histogram:info:- >'" + out + "' 2>&1")
                          .c_str());
    const std::string histogram = DesktopReadAll(out);
    const size_t at = histogram.find(hex);
    if (at == std::string::npos) return 0;
    const size_t line = histogram.rfind('\n', at);
    return std::strtol(histogram.c_str() + (line == std::string::npos ? 0 : line + 1), nullptr, 10);
}

// Whether xwininfo calls the window mapped and viewable.
inline bool Viewable(const VirtualDesktop& desk, unsigned long id)
{
    const std::string out = desk.folder + "/state.txt";
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", id);
    (void)std::system(("DISPLAY=" + desk.display + " xwininfo -id " + hex + " >'" + out + "' 2>&1").c_str());
    return DesktopReadAll(out).find("Map State: IsViewable") != std::string::npos;
}

// One notch of the wheel at (x, y) of the window: button 4 turns it away from the user, 5 towards.
inline void SendWheel(Display* d, Window w, int x, int y, bool away)
{
    for (bool down : {true, false}) {
        XEvent e{};
        e.xbutton.type = down ? ButtonPress : ButtonRelease;
        e.xbutton.display = d;
        e.xbutton.window = w;
        e.xbutton.root = DefaultRootWindow(d);
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = away ? Button4 : Button5;
        e.xbutton.same_screen = True;
        XSendEvent(d, w, True, down ? ButtonPressMask : ButtonReleaseMask, &e);
    }
}

// Starts the built tarko on the desktop in its folder with the switches words (a shell word
// list), its standard output and error into out.txt and err.txt there, killed after 60 s.
// env: further variables for the program ("NAME=value " each), or none.
inline pid_t StartTarkoOnDesktop(const VirtualDesktop& desk, const std::string& words, const std::string& env = "")
{
    const pid_t child = fork();
    if (child == 0) {
        const std::string cmd = "cd '" + desk.folder + "' && " + desk.Env() + env + "exec timeout -s KILL 60 '" +
                                TARKO_BINARY_DIR + "/tarko' " + words + " >out.txt 2>err.txt";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(97);
    }
    return child;
}

// The desktop's close request to a top window, as its close button sends it.
inline void RequestClose(Display* d, unsigned long window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, window, False, NoEventMask, &close);
    XFlush(d);
}
