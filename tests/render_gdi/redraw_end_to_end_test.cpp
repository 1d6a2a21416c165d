// The built program opens a node model built from fixture text, makes a view, turns All Views on
// and regenerates and redraws it without a display from a program file: it ends with status 0
// and prints nothing on standard error. The same session in this process leaves the view
// window's picture equal to its reference.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "input/program_file.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "tests/render_gdi/picture_compare.h"
#include "views/view_draw.h"
#include "views/view_windows.h"

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include <gtest/gtest.h>

namespace {

const char* kNodes = R"(title "Nodes"
csys 3 rect 5 5 0 0 0 45
node 1 0 0 0
node 2 10 0 0
node 3 10 10 0
node 4 0 10 0 3
point 1 5 5 0
constraintset 1
constraint 1 1 111111
constraint 1 2 011000
)";

// View/New, All Views on, Regenerate, Redraw, then the same again through the keys.
const char* kRedraw = R"({VN}<OK>
{VI}
{VG}
{VD}
<C-G>
<C-D>
#ECHO(redraw done)
)";

}  // namespace

TEST(RedrawEndToEnd, NewViewAllViewsRegenerateRedrawExitsClean)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kNodes, dir.File("nodes.mod")), "");
    std::ofstream(dir.File("redraw.prg")) << kRedraw;
    const TarkoRun run = RunTarko(dir.path, {"nodes.mod", "-P", "redraw.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("redraw done"), std::string::npos) << run.out;
}

TEST(RedrawEndToEnd, SameSessionInProcessLeavesTheReferencePicture)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kNodes, dir.File("nodes.mod")), "");
    std::ofstream(dir.File("redraw.prg")) << kRedraw;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    char oldCwd[512] = "";
    ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    setenv("TEMP", dir.path.c_str(), 1);
    App_ResetSession();
    const char* argv[] = {"tarko", "nodes.mod", "-P", "redraw.prg"};
    ASSERT_TRUE(App_RegisterClasses());
    ASSERT_TRUE(App_InitInstance(4, argv, SW_SHOWMAXIMIZED));
    for (int i = 0; i < 1000 && (Prg_Playing() || Prg_TimerRunning()); i++) {
        Win_AdvanceClock(100);
        Win_PumpMessages();
    }
    Win_PumpMessages();
    EXPECT_FALSE(Prg_Playing());
    ASSERT_GE(View_WindowCount(), 1);
    HWND w = View_WindowOfSlot(0);
    ASSERT_NE(w, 0);
    int width = 0, height = 0;
    const uint32_t* p = Dc_Pixels(View_WindowDC(w), &width, &height);
    ASSERT_NE(p, nullptr);
    const std::vector<uint32_t> px(p, p + width * height);
    ExpectPicture(px, width, height, "redraw_session.png");
    App_DiscardModel();
    App_ResetSession();
    unsetenv("TEMP");
    EXPECT_EQ(chdir(oldCwd), 0);
}
