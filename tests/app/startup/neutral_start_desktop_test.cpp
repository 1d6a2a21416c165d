// Neutral-file mode on a display, its question and read options answered as a user would: a neutral
// file newer than the model, or alone, is replaced at the next save only when it was read; answered
// No, or its read options closed or escaped, it is kept whole and the model goes to a new name.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/startup/neutral_start_nodes.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"

namespace {

// The top window named exactly name, smaller than the screen (the main window may bear the bare
// title as well, and fills it), waited for up to 60 s (a loaded machine starts it slowly); 0 when
// none comes.
unsigned long NeutralDesktopWindow(const VirtualDesktop& desk, const std::string& name)
{
    for (int i = 0; i < 600; i++) {
        for (const XWindow& w : TopWindows(desk))
            if (w.name == name && w.w < SCREEN_W && Viewable(desk, w.id)) return w.id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

// Presses key in the window (closed by its close button when key is 0) until the window is gone,
// up to 20 times a second apart: a window shown on a loaded machine may not take keys at once.
void NeutralDesktopPress(const VirtualDesktop& desk, unsigned long window, KeySym key)
{
    for (int i = 0; i < 20; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 300 : 1000));
        if (i > 0 && !Viewable(desk, window)) return;
        Display* d = XOpenDisplay(desk.display.c_str());
        ASSERT_NE(d, nullptr);
        if (key == 0) {
            RequestClose(d, window);
        } else {
            SendKey(d, window, key, 0, true);
            SendKey(d, window, key, 0, false);
        }
        XFlush(d);
        XCloseDisplay(d);
    }
}

}  // namespace

TEST(NeutralStartDesktop, ANeutralFileIsReplacedOnlyWhenTheUserHadItRead)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo")) GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    const std::string neutool = std::string(TARKO_BINARY_DIR) + "/tools/neutool";
    const struct {
        const char* name;
        bool withModel;       // an older model file beside it (else the neutral file is alone)
        KeySym question;      // the answer to "read the newer file?" (0: no question)
        KeySym options;       // the key that answers the read options (0: closed by their close button)
        bool asked;           // the read options come up
        bool kept;            // the neutral file is left byte for byte
    } cases[] = {
        {"newer, Yes, read", true, XK_y, XK_Return, true, false},
        {"newer, Yes, options closed", true, XK_y, 0, true, true},
        {"newer, Yes, options escaped", true, XK_y, XK_Escape, true, true},
        {"newer, No", true, XK_n, 0, false, true},
        {"lone, read", false, 0, XK_Return, true, false},
        {"lone, options closed", false, 0, 0, true, true},
        {"lone, options escaped", false, 0, XK_Escape, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
        ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
        ASSERT_EQ(RunBuiltProgram(neutool, dir.path, {"write", "plate.mod", "m.neu"}).status, 0);
        std::filesystem::remove(dir.File("plate.mod"));
        std::ifstream was(dir.File("m.neu"), std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(was)), std::istreambuf_iterator<char>());
        if (c.withModel) {
            ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("m.mod")), "");
            const time_t t = std::time(nullptr) - 100;
            struct timeval times[2] = {{t, 0}, {t, 0}};
            ASSERT_EQ(utimes(dir.File("m.mod").c_str(), times), 0);
        }
        std::ofstream(dir.File("save.prg")) << "{FS}\n#ECHO(saved)\n#EXIT()\n";
        VirtualDesktop desk(dir.path);
        ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
        const pid_t program = StartTarkoOnDesktop(desk, "-NOSPL -NEU m.mod -P save.prg");
        if (c.question != 0) {
            const unsigned long box = NeutralDesktopWindow(desk, "TARKO");
            EXPECT_NE(box, 0u) << DesktopReadAll(dir.File("tree.txt"));
            if (box != 0) NeutralDesktopPress(desk, box, c.question);
        }
        if (c.asked) {
            const unsigned long options = NeutralDesktopWindow(desk, "Neutral File Read Options");
            EXPECT_NE(options, 0u) << DesktopReadAll(dir.File("tree.txt"));
            if (options != 0) NeutralDesktopPress(desk, options, c.options);
        }
        int status = 0;
        waitpid(program, &status, 0);
        const std::string out = DesktopReadAll(dir.File("out.txt"));
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_NE(out.find("saved"), std::string::npos) << out << DesktopReadAll(dir.File("err.txt"));
        std::ifstream now(dir.File("m.neu"), std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(now)), std::istreambuf_iterator<char>());
        if (c.kept) {
            EXPECT_EQ(after, before) << out;
            EXPECT_TRUE(std::filesystem::exists(dir.File("m000.neu"))) << out;
        } else {
            // Read and written back: the plate's nodes, not the cantilever's, and no second file.
            EXPECT_EQ(WEXITSTATUS(status), 0) << out << DesktopReadAll(dir.File("err.txt"));
            EXPECT_EQ(NeutralStartNodeCount(after), 25) << out;
            EXPECT_FALSE(std::filesystem::exists(dir.File("m000.neu"))) << out;
        }
    }
}
