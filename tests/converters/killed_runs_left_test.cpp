// What killed runs of the separate programs leave (temporary outputs and scratch copies named by
// their process) goes with the next run of such a program, whatever file that run is given; the
// files of running processes and files of other names stay.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// The number of a process that has ended.
long EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<long>(pid);
}

void Touch(const std::string& path) { std::ofstream(path) << "left by a run"; }

}  // namespace

TEST(KilledRunsLeft, TheNextRunOfAProgramRemovesWhatItsKilledRunsLeft)
{
    const std::string bin = TARKO_BINARY_DIR;
    const std::string dead = std::to_string(EndedProcess()), living = std::to_string(static_cast<long>(getppid()));
    struct Case {
        const char* what;
        std::vector<std::string> left;  // what killed runs left, in the folder (or in temp/)
        std::vector<std::string> kept;
        std::string program;
        std::vector<std::string> args;
        std::string input;  // "": a text file in.dat; "model": a plate model m2.mod
    } cases[] = {
        {"fixrec", {".big.out.tarko." + dead + ".tmp"},
         {".big.out.tarko." + living + ".tmp", "notes.tmp", "a.b.tmp", "out.tmp", "big.out." + dead + ".tmp",
          "results.123456.tmp"}, bin + "/utilities/fixrec",
         {"in.dat", "out.dat"}, ""},
        // A file of the converters' names that is no output under way (a text) is the user's.
        {"modconv_71 model to neutral", {".m1~" + dead + ".neu.tarko." + dead + ".tmp"},
         {".m1~" + living + ".neu.tarko." + living + ".tmp", "my report." + dead + ".tmp", "notes~" + dead + ".mod", "notes~" + dead + ".neu"},
         bin + "/modconv_71", {"m2.mod"}, "model"},
        {"modconv_60", {".m1.neu.tarko." + dead + ".tmp", "temp/m1~" + dead + ".scr", "temp/m1~" + dead + ".3.scr"},
         {"temp/m1~" + living + ".scr", "temp/other.scr"}, bin + "/modconv_60", {"m2.mod"}, "model60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::filesystem::create_directories(dir.File("temp"));
        for (const std::string& f : c.left) Touch(dir.File(f));
        for (const std::string& f : c.kept) Touch(dir.File(f));
        if (c.input.empty()) {
            std::ofstream(dir.File("in.dat")) << "abcdef";
        } else if (c.input == "model") {
            ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m2.mod")), "");
        } else {
            const TarkoRun w = RunBuiltProgram("/usr/bin/python3", dir.path,
                                               {std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py", "60",
                                                dir.File("m2.mod"), "--size", "7=72", "7:1:1-3"});
            ASSERT_EQ(w.status, 0) << w.err;
        }
        const std::string feed = c.program.find("fixrec") != std::string::npos ? "printf '3\\n' | " : "";
        std::string line = feed + "'" + c.program + "'";
        for (const std::string& a : c.args) line += " '" + a + "'";
        const TarkoRun r = RunBuiltProgram("/bin/sh", dir.path, {"-c", line}, dir.File("temp"));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        for (const std::string& f : c.left) EXPECT_FALSE(std::filesystem::exists(dir.File(f))) << f << " stays";
        for (const std::string& f : c.kept) EXPECT_TRUE(std::filesystem::exists(dir.File(f))) << f << " went";
    }
}
