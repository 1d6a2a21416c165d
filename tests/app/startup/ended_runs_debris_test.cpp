// Every start removes what runs that ended without cleaning up (killed) left behind: their expanded
// script copies and the journals of their sessions (lock, undo and redo files), whatever the start
// opens and whether or not it runs a script; a running process's copy and a held journal stay.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A process number that no process has now: a child that has ended and been waited for.
long EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return static_cast<long>(pid);
}

std::set<std::string> DebrisNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(EndedRunsDebris, EveryStartRemovesWhatEndedRunsLeftAndKeepsWhatLivesOn)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
    } starts[] = {
        {"a model", {"m.mod"}},
        {"a program file", {"m.mod", "-P", "quick.prg"}},
        {"a new model", {"new.mod"}},
    };
    const std::string ended = std::to_string(EndedProcess());
    const std::string living = std::to_string(getpid());
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        TempFolder dir;
        const std::string tmp = dir.File("tmp");
        std::filesystem::create_directory(tmp);
        ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m.mod")), "");
        std::ofstream(dir.File("quick.prg")) << "#ECHO(quick)\n";
        for (const std::string& n : {"BAS." + ended + ".abcdef", "BAS." + living + ".abcdef", std::string("MOD1234.{L"),
                                     std::string("MOD1234.{U1"), std::string("MOD1234.}R2"), std::string("MOD1234.{12"),
                                     std::string("MOD5678.{L"), std::string("MOD5678.{U1")})
            std::ofstream(tmp + "/" + n) << "left\n";
        // A session that runs holds its lock.
        const int held = open((tmp + "/MOD5678.{L").c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        TarkoRunOptions o;
        o.env = {{"TMPDIR", tmp}};
        const TarkoRun run = RunTarko(dir.path, s.args, tmp, o);
        close(held);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(DebrisNames(tmp),
                  (std::set<std::string>{"BAS." + living + ".abcdef", "MOD5678.{L", "MOD5678.{U1"}));
    }
}

// The temporary outputs killed exports left beside the model (a deck or neutral file under a
// process's name, of this model's name or another's) go when the model opens; a running process's,
// and names that are not the rule's, stay.
TEST(EndedRunsDebris, OpeningAModelRemovesTheTemporaryOutputsOfEndedRunsBesideIt)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m.mod")), "");
    const std::string ended = std::to_string(EndedProcess());
    const std::string living = std::to_string(getpid());
    // The user's own "<name>.<number>.tmp" is not the rule's, whatever its number.
    const std::set<std::string> kept = {"m.mod", ".m.neu.tarko." + living + ".tmp", "m.notes." + ended + ".txt",
                                        "m.neu." + ended + ".tmp", "results.123456.tmp", "my report.5000.tmp"};
    for (const std::string& n : kept)
        if (n != "m.mod") std::ofstream(dir.File(n)) << "kept\n";
    for (const std::string& n : {".m.neu.tarko." + ended + ".tmp", ".m.nas.tarko." + ended + ".3.tmp",
                                 ".other.neu.tarko." + ended + ".tmp"})
        std::ofstream(dir.File(n)) << "left by a killed export\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(DebrisNames(dir.path), kept);
}
