// The command line a newcomer tries first, through the built program: --help and its other
// spellings print every switch the parser knows and end with status 0 before anything starts; a
// model file that does not exist starts a new model under that name, and the run says so and
// ends with status 0, without a display and on one (a virtual X server, skipped without Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/startup/startup_helpers.h"

namespace {

std::string CommandLineRunReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(CommandLineRun, HelpListsEverySwitchAndStartsNothing)
{
    TempFolder dir;
    for (const char* word : {"--help", "-?", "/HELP", "-h"}) {
        SCOPED_TRACE(word);
        const TarkoRun run = RunTarko(dir.path, {"part.mod", word});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.rfind("usage: tarko [switches] [model]\n", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("TARKO Version"), std::string::npos) << run.out;
        // What it says of a model that is not there is what the run below does.
        EXPECT_NE(run.out.find("not there yet starts a new model under it"), std::string::npos) << run.out;
        for (const char* sw :
             {"-P ",    "-D ", "-SAT ",   "-XMT ",   "-IGES ", "-SCA ",    "-N ",  "-PF ", "-PP ", "-PD ",       "-RC ",
              "-HWND ", "-R ", "-NOSPL ", "-TRANS ", "-NEU ",  "-NEUREAD ", "-NOMENU ", "-SY ", "-SR ", "-ML ", "-TESTFAULT "})
            EXPECT_NE(run.out.find(std::string("\n  ") + sw), std::string::npos) << sw;
    }
}

TEST(CommandLineRun, MissingModelStartsANewModelWithAndWithoutADisplay)
{
    const char* told = "Model missing.mod does not Exist. A new model was started with this name.";
    TempFolder dir;
    const TarkoRun run = RunTarko(dir.path, {"missing.mod"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(told), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Ready."), std::string::npos) << run.out;

    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    // On a display the program file ends the run once the new model is open.
    std::ofstream(dir.File("end.prg")) << "#ECHO(played)\n";
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
    // The server picks a free display and writes its number; every wait is bounded.
    const std::string script =
        "cd '" + dir.path +
        "' || exit 90\n"
        "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display.txt 2>xvfb.txt & server=$!\n"
        "for i in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done\n"
        "[ -s display.txt ] || { kill $server; exit 91; }\n"
        "DISPLAY=:$(cat display.txt) TARKO_HEADLESS= TEMP='" +
        dir.path + "' timeout -s KILL 60 '" + tarko +
        "' missing.mod -NOSPL -P end.prg >out.txt 2>err.txt; echo $? >status.txt\n"
        "kill $server; wait $server\n"
        "exit 0\n";
    std::ofstream(dir.File("run.sh")) << script;
    ASSERT_EQ(std::system(("/bin/sh '" + dir.File("run.sh") + "'").c_str()), 0);
    const std::string out = CommandLineRunReadAll(dir.File("out.txt"));
    const std::string err = CommandLineRunReadAll(dir.File("err.txt"));
    EXPECT_EQ(CommandLineRunReadAll(dir.File("status.txt")), "0\n") << out << err;
    EXPECT_EQ(err.find("No display could be opened"), std::string::npos) << err;
    EXPECT_FALSE(std::ifstream(dir.File("missing.mod")).good());
}

}  // namespace
