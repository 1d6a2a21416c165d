// The program on a display that goes away under it: the virtual X server is ended while the
// program waits for input, and the run ends as after closing the main window, with status 0 and
// one line saying why. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

std::string DisplayLostReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(DisplayLost, EndsTheRunAsAfterClosingTheMainWindow)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    TempFolder dir;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
    // The server picks a free display and writes its number; the program runs on it until its
    // banner is out, then the server is ended. Every wait is bounded.
    const std::string script =
        "cd '" + dir.path +
        "' || exit 90\n"
        "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display.txt 2>xvfb.txt & server=$!\n"
        "for i in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done\n"
        "[ -s display.txt ] || { kill $server; exit 91; }\n"
        "DISPLAY=:$(cat display.txt) TARKO_HEADLESS= TEMP='" +
        dir.path + "' timeout -s KILL 60 '" + tarko +
        "' >out.txt 2>err.txt & program=$!\n"
        "for i in $(seq 300); do grep -q 'TARKO Version' out.txt && break; sleep 0.1; done\n"
        "sleep 0.5\n"
        "kill $server; wait $server\n"
        "wait $program; echo $? >status.txt\n";
    std::ofstream(dir.File("run.sh")) << script;
    ASSERT_EQ(std::system(("/bin/sh '" + dir.File("run.sh") + "'").c_str()), 0);
    const std::string err = DisplayLostReadAll(dir.File("err.txt"));
    EXPECT_EQ(DisplayLostReadAll(dir.File("status.txt")), "0\n") << err << DisplayLostReadAll(dir.File("out.txt"));
    EXPECT_NE(err.find("The display was lost; the program ends."), std::string::npos) << err;
    EXPECT_EQ(err.find("No display could be opened"), std::string::npos) << err;
}

}  // namespace
