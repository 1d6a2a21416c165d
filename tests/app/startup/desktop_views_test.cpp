// The views on a virtual desktop (Xvfb 1280 x 1024) as a user works them with the X server's own
// input (XTest): the node a List command's selection highlighted under the pointer leaves the
// screen when the command's dialog closes. Skipped without Xvfb or ImageMagick.
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"
#include "tests/support/x_input.h"

namespace {

bool ViewDesktopToolsMissing()
{
    return !HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("convert");
}

struct MarkCentre {
    double x, y;
};

// The centres of the node marks (small crosses of the node colour) a screenshot shows.
std::vector<MarkCentre> NodeMarks(const VirtualDesktop& desk, const std::string& shot)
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

struct ViewDesktopRun {
    TempFolder dir;
    std::unique_ptr<VirtualDesktop> desk;
    pid_t program = -1;
    Display* d = nullptr;
    std::vector<XWindow> windows;
    void Start(const std::string& words)
    {
        desk = std::make_unique<VirtualDesktop>(dir.path);
        program = StartTarkoOnDesktop(*desk, words);
    }
    const XWindow* Await(const std::string& suffix, int tenths = 300)
    {
        return AwaitTopWindow(*desk, &windows, suffix, tenths);
    }
    bool Connect()
    {
        d = XOpenDisplay(desk->display.c_str());
        return d != nullptr;
    }
    std::string Said() const { return DesktopReadAll(dir.File("out.txt")) + DesktopReadAll(dir.File("err.txt")); }
    // Pixels of a square of half-width r about (x, y) in which two screenshots differ.
    long Differing(const std::string& a, const std::string& b, double x, double y, int r) const
    {
        return DifferingPixels(*desk, a, b, int(x) - r, int(y) - r, 2 * r + 1, 2 * r + 1);
    }
    int Ended()
    {
        int status = 0;
        for (int i = 0; i < 300; i++) {
            if (waitpid(program, &status, WNOHANG) == program) {
                program = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            XInput_Pause(100);
        }
        return -1;
    }
    ~ViewDesktopRun()
    {
        if (d != nullptr) XCloseDisplay(d);
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }
};

// List, Model, Node with its selection the user's: the pointer rests on a node, which the view
// highlights; the pointer leaves the view, OK and OK of the listing's options end the listing, and
// while a script's box then waits the node is drawn as before the pointer came.
TEST(DesktopViews, AListsPickHighlightGoesWhenItsSelectionCloses)
{
    if (ViewDesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    ViewDesktopRun run;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", run.dir.File("plate.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    std::ofstream(run.dir.File("box.bas")) << "Print \"answered \"; MsgBox(\"Close me with Enter\", 0)\n";
    std::ofstream(run.dir.File("list.prg")) << "{LMN}<USER>\n#RUN(box.bas)\n";
    run.Start("-NOSPL plate.mod -P list.prg");
    ASSERT_FALSE(run.desk->display.empty());
    const XWindow* found = run.Await("Select Node(s) to List");
    ASSERT_NE(found, nullptr) << run.Said();
    const XWindow dialog = *found;
    ASSERT_TRUE(run.Connect());
    std::vector<MarkCentre> marks;
    for (int i = 0; i < 40 && marks.size() < 20; i++) {
        XInput_Pause(250);
        Screenshot(*run.desk, "still.png");
        marks = NodeMarks(*run.desk, "still.png");
    }
    ASSERT_GE(marks.size(), 20u) << "the view shows no nodes";
    // The node farthest from the dialog.
    MarkCentre node = marks[0];
    double farthest = -1;
    for (const MarkCentre& m : marks) {
        const double dx = m.x - (dialog.x + dialog.w / 2.0), dy = m.y - (dialog.y + dialog.h / 2.0);
        if (dx * dx + dy * dy > farthest) farthest = dx * dx + dy * dy, node = m;
    }
    constexpr int R = 12;
    XInput_Move(run.d, int(node.x) + 30, int(node.y) + 20);
    XInput_Move(run.d, int(node.x) + 1, int(node.y) + 1);
    XInput_Move(run.d, int(node.x), int(node.y));
    long shown = 0;
    for (int i = 0; i < 20 && shown == 0; i++) {
        XInput_Pause(200);
        Screenshot(*run.desk, "hover.png");
        shown = run.Differing("still.png", "hover.png", node.x, node.y, R);
    }
    ASSERT_GT(shown, 0) << "no highlight under the pointer";

    // Off the view: the highlight stays while the pointer is away.
    XInput_Move(run.d, dialog.x + dialog.w / 2, dialog.y + 8);
    XInput_Pause(300);
    XInput_Tap(run.d, XK_Return);
    ASSERT_NE(run.Await("Listing Options", 100), nullptr) << run.Said();
    XInput_Pause(300);
    XInput_Tap(run.d, XK_Return);
    bool box = false;
    for (int i = 0; i < 100 && !box; i++) {
        for (const XWindow& w : TopWindows(*run.desk)) box = box || w.name == "TARKO";
        if (!box) XInput_Pause(100);
    }
    ASSERT_TRUE(box) << run.Said();
    long left = -1;
    for (int i = 0; i < 10 && left != 0; i++) {
        XInput_Pause(200);
        Screenshot(*run.desk, "listed.png");
        left = run.Differing("still.png", "listed.png", node.x, node.y, R);
    }
    EXPECT_EQ(left, 0) << "the highlight stayed after the listing";
    XInput_Tap(run.d, XK_Return);
    EXPECT_EQ(run.Ended(), 0) << run.Said();
}

}  // namespace
