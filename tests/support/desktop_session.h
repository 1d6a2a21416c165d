// The main program on a virtual desktop of its own, in a folder of its own: started with its
// words, its top windows awaited, its display connected for real input, and stopped at the end;
// and the node marks a screenshot of its views shows.
#pragma once
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"

struct DesktopSession {
    TempFolder dir;
    std::unique_ptr<VirtualDesktop> desk;
    pid_t program = -1;
    Display* d = nullptr;
    std::vector<XWindow> windows;
    // A run that draws through OpenGL checks no leaks: the display's OpenGL driver loses
    // allocations of its own by the program's end, which a sanitizer build would report as the
    // program's.
    void Start(const std::string& words, bool openGl = false)
    {
        desk = std::make_unique<VirtualDesktop>(dir.path);
        program = StartTarkoOnDesktop(*desk, words, openGl ? "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " : "");
    }
    const XWindow* Await(const std::string& suffix, int tenths = 300)
    {
        return AwaitTopWindow(*desk, &windows, suffix, tenths);
    }
    // Whether the top window named so is gone within a few seconds.
    bool Gone(const std::string& suffix)
    {
        for (int i = 0; i < 50; i++) {
            windows = TopWindows(*desk);
            if (Named(windows, suffix) == nullptr) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool Connect()
    {
        d = XOpenDisplay(desk->display.c_str());
        return d != nullptr;
    }
    std::string Out() const { return DesktopReadAll(dir.File("out.txt")); }
    std::string Said() const { return DesktopReadAll(dir.File("out.txt")) + DesktopReadAll(dir.File("err.txt")); }
    // Pixels of a square of half-width r about (x, y) in which two screenshots differ.
    long Differing(const std::string& a, const std::string& b, double x, double y, int r) const
    {
        return DifferingPixels(*desk, a, b, int(x) - r, int(y) - r, 2 * r + 1, 2 * r + 1);
    }
    // The program's exit status once it ended by itself (-1 when it had to be stopped).
    int Ended()
    {
        int status = 0;
        for (int i = 0; i < 300; i++) {
            if (waitpid(program, &status, WNOHANG) == program) {
                program = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }
    DesktopSession() = default;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    ~DesktopSession()
    {
        if (d != nullptr) XCloseDisplay(d);
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }
};

struct MarkCentre {
    double x, y;
};

// The centres of the node marks (small crosses of the node colour) a screenshot shows.
inline std::vector<MarkCentre> NodeMarks(const VirtualDesktop& desk, const std::string& shot)
{
    const std::string out = desk.folder + "/marks.txt";
    (void)std::system(("convert '" + desk.folder + "/" + shot +
                       "' -fill black +opaque '#41FF41' -fill white -opaque '#41FF41' "
                       "-define connected-components:verbose=true -connected-components 8 null: >'" +
                       out + "' 2>&1")
                          .c_str());
    std::istringstream in(DesktopReadAll(out));
    std::string line;
    // "  3: 5x5+620+216 622.0,218.0 9 srgb(255,255,255)"
    const std::regex mark(R"(^\s*\d+: (\d+)x(\d+)\+\d+\+\d+ ([0-9.]+),([0-9.]+) (\d+) srgb\(255,255,255\))");
    std::vector<MarkCentre> marks;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, mark) || std::stoi(m[1]) > 9 || std::stoi(m[2]) > 9) continue;
        marks.push_back({std::stod(m[3]), std::stod(m[4])});
    }
    return marks;
}
