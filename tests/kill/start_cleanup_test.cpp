// Every program's start takes away, in the folder it works in, what processes that have ended left
// there half made (a save "NAME.mod.<process>.sav", a temporary output ".NAME.tarko.<process>.tmp",
// a converter's model under way "NAME~<process>.mod" and its empty neutral file place
// "NAME~<process>.neu"), whatever it is given: here nothing at all, or
// a program file that names no model. A file of the same names whose process still runs stays, and
// so does a user's own "NAME.<number>.tmp".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// The number of a process that has ended.
long ScEndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return static_cast<long>(pid);
}

struct ScRow {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    bool saves;  // the program also takes half-made saves away
};

}  // namespace

TEST(StartCleanup, EveryProgramClearsItsWorkingFolderWhateverItIsGiven)
{
    const std::string bin = TARKO_BINARY_DIR;
    const ScRow rows[] = {
        {"tarko, a program file and no model", bin + "/tarko", {"-P", "none.prg"}, true},
        {"tarko, a model in another folder", bin + "/tarko", {"elsewhere/m.mod"}, true},
        {"tarko, asked for its usage", bin + "/tarko", {"--help"}, true},
        {"the current converter, no arguments", bin + "/modconv_71", {}, true},
        {"an old model converter, no arguments", bin + "/modconv_60", {}, true},
        {"a file utility, no arguments", bin + "/utilities/fixrec", {}, true},
        {"another file utility, no arguments", bin + "/utilities/crlfconv", {}, true},
        {"the model tool, no arguments", bin + "/tools/dbtool", {}, true},
        {"the model tool, a model elsewhere", bin + "/tools/dbtool", {"dump", "/nonexistent/m.mod"}, true},
        {"the neutral file tool", bin + "/tools/neutool", {}, true},
        {"the deck writer", bin + "/tools/nasdeck", {}, true},
        {"the results reader", bin + "/tools/resread", {}, true},
        {"the compound file tool", bin + "/tools/cfbtool", {}, true},
        {"the old model reader", bin + "/tools/legacydb", {}, true},
        {"the mesh checker", bin + "/tools/meshqa", {}, true},
        {"the geometry engine tool", bin + "/tools/enginetool", {}, true},
        {"the geometry sampler", bin + "/tools/geomtool", {}, true},
        {"the queue client", bin + "/queue/welkclient", {}, true},
        {"the queue server", bin + "/queue/welkserver", {}, true},
        {"the stream listener", bin + "/rqllisten", {}, true},
    };
    const std::string ended = std::to_string(ScEndedProcess());
    const std::string running = std::to_string(static_cast<long>(getpid()));
    for (const ScRow& r : rows) {
        SCOPED_TRACE(r.what);
        TempFolder dir, temp;
        std::ofstream(dir.File("none.prg")) << "#ECHO(started)\n";
        const std::vector<std::string> gone = {".deck.nas.tarko." + ended + ".tmp",
                                               ".other.neu.tarko." + ended + ".3.tmp"};
        // The user's own "<name>.<number>.tmp" stays, whatever its number.
        const std::vector<std::string> kept = {".deck.nas.tarko." + running + ".tmp", "keep.mod." + running + ".sav",
                                               "notes.txt", "deck.nas." + ended + ".tmp", "results.123456.tmp",
                                               "my report." + ended + ".tmp"};
        for (const std::string& n : gone) std::ofstream(dir.File(n)) << "half a deck\n";
        for (const std::string& n : kept) std::ofstream(dir.File(n));
        // A user's own saves of other files: an office document of the old compound format (the
        // model file's signature) and an empty file, each named like a save of a process that ended.
        const std::string document = "budget.xls." + ended + ".sav", empty = "holiday photos." + ended + ".sav";
        std::ofstream(dir.File(document), std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "cells";
        std::ofstream(dir.File(empty));
        // A model in a folder of its own, for the row that names one there.
        std::filesystem::create_directory(dir.File("elsewhere"));
        ASSERT_EQ(BuildModelFromText("title \"Elsewhere\"\n", dir.File("elsewhere/m.mod")), "");
        // An empty file: what a save killed before its first page leaves.
        std::ofstream(dir.File("saved.mod." + ended + ".sav"));
        // What a killed converter left beside its output: the model it was writing, empty or begun
        // as one, under the output's name and its process. The same name of a running process stays,
        // and so does a file of that name that is no model.
        const std::string signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        // With it, the neutral file place of a conversion the other way, still empty.
        const std::vector<std::string> halfModels = {"bracket~" + ended + ".mod", "bracket~" + ended + ".2.mod",
                                                     "gear~" + ended + ".neu"};
        std::ofstream(dir.File(halfModels[0]));
        std::ofstream(dir.File(halfModels[2]));
        std::ofstream(dir.File(halfModels[1]), std::ios::binary) << signature << "half a model";
        const std::vector<std::string> keptModels = {"bracket~" + running + ".mod", "notes~" + ended + ".mod"};
        std::ofstream(dir.File(keptModels[0]), std::ios::binary) << signature;
        std::ofstream(dir.File(keptModels[1])) << "my notes\n";
        // A user's own whole model and neutral file named like a converter's output under way stay,
        // and a FIFO of such a name is neither opened (the start would wait on it) nor removed.
        const std::vector<std::string> wholeFiles = {"design~" + ended + ".mod", "beam~" + ended + ".2.mod",
                                                     "rev~" + ended + ".neu"};
        ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File(wholeFiles[0])), "");
        std::filesystem::copy_file(dir.File(wholeFiles[0]), dir.File(wholeFiles[1]));
        std::ofstream(dir.File(wholeFiles[2])) << "   -1\n   100\n<NULL>\n   -1\n";
        const std::vector<std::string> fifos = {"pipe~" + ended + ".mod", "feed~" + ended + ".neu"};
        for (const std::string& n : fifos) ASSERT_EQ(mkfifo(dir.File(n).c_str(), 0600), 0);
        TarkoRunOptions limit;
        limit.limitSeconds = 60;
        const TarkoRun run = RunBuiltProgram(r.program, dir.path, r.args, temp.path, limit);
        EXPECT_NE(run.status, 128 + 9) << "killed after waiting a minute";
        for (const std::string& n : wholeFiles) EXPECT_TRUE(std::filesystem::exists(dir.File(n))) << n << " removed";
        for (const std::string& n : fifos) EXPECT_TRUE(std::filesystem::exists(dir.File(n))) << n << " removed";
        for (const std::string& n : halfModels) EXPECT_FALSE(std::filesystem::exists(dir.File(n))) << n << " left";
        for (const std::string& n : keptModels) EXPECT_TRUE(std::filesystem::exists(dir.File(n))) << n << " removed";
        for (const std::string& n : gone) EXPECT_FALSE(std::filesystem::exists(dir.File(n))) << n << " left";
        for (const std::string& n : kept) EXPECT_TRUE(std::filesystem::exists(dir.File(n))) << n << " removed";
        for (const std::string& n : {document, empty}) EXPECT_TRUE(std::filesystem::exists(dir.File(n))) << n << " removed";
        if (r.saves)
            EXPECT_FALSE(std::filesystem::exists(dir.File("saved.mod." + ended + ".sav"))) << "the half-made save left";
    }
}

// The file a program is asked to work on is never taken for a killed run's output, whatever its
// name: whole, it is opened; cut short, it stays for its program to report.
TEST(StartCleanup, TheFileAProgramIsGivenStays)
{
    const std::string bin = TARKO_BINARY_DIR;
    const std::string ended = std::to_string(ScEndedProcess());
    struct Row {
        const char* what;
        std::string program;
        bool cut;
    } rows[] = {
        {"tarko, a whole model", bin + "/tarko", false},
        {"tarko, a model cut short", bin + "/tarko", true},
        {"the current converter, a model cut short", bin + "/modconv_71", true},
        {"the model tool, a model cut short", bin + "/tools/dbtool", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempFolder dir, temp;
        const std::string name = "bracket~" + ended + ".mod";
        ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File(name)), "");
        if (r.cut) std::filesystem::resize_file(dir.File(name), std::filesystem::file_size(dir.File(name)) - 1000);
        const auto size = std::filesystem::file_size(dir.File(name));
        std::vector<std::string> args = {name};
        if (r.program.find("dbtool") != std::string::npos) args = {"dump", name};
        if (r.program.find("/tarko") != std::string::npos) {
            std::ofstream(dir.File("p.prg")) << "#ECHO(opened)\n";
            args.insert(args.end(), {"-P", "p.prg"});
        }
        const TarkoRun run = RunBuiltProgram(r.program, dir.path, args, temp.path);
        ASSERT_TRUE(std::filesystem::exists(dir.File(name))) << run.out << run.err;
        EXPECT_EQ(std::filesystem::file_size(dir.File(name)), size);
        if (!r.cut) EXPECT_EQ(run.status, 0) << run.out << run.err;
    }
}

namespace {

// A held file of the table below and how its writer holds it.
enum ScHold {
    SC_LOCKED,                 // a handle of its own writer locks it (a model, a converter's output place)
    SC_STREAM_CLOSED,          // an output's stream was closed; a second handle of it keeps the lock
    SC_WRITTEN_BY_NAME,        // an output's hold locks it; its writer opened, wrote and closed it by name
    SC_COMPOUND_THROUGH_HOLD,  // a save's hold locks it; the compound-file layer wrote and closed it
};

// Holds path as its writer does; false when it cannot.
bool ScHoldAsWriter(const std::string& path, ScHold how)
{
    const int fd = open(path.c_str(), O_RDWR);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) return false;
    if (how == SC_STREAM_CLOSED) {
        const int hold = dup(fd);
        return hold >= 0 && write(fd, "half", 4) == 4 && close(fd) == 0;
    }
    if (how == SC_WRITTEN_BY_NAME) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        return f != nullptr && std::fputs("half a movie", f) >= 0 && std::fclose(f) == 0;
    }
    if (how == SC_COMPOUND_THROUGH_HOLD) {
        CfbStorage* root = nullptr;
        return Cfb_LendHold(fd) && Cfb_CreateFile(path.c_str(), &root) == CFB_OK && Cfb_CloseStorage(root) == CFB_OK;
    }
    return true;
}

}  // namespace

// A converter's output under way, an output's temporary file and a save, named for a process this
// start cannot see (a run in another process namespace looks ended), stay while a living process
// holds them as their writers do (also once the writer closed them, before they are renamed into
// place), and go with the first start after it let go.
TEST(StartCleanup, FilesALivingProcessHoldsStayWhateverTheirNumberSays)
{
    const std::string bin = TARKO_BINARY_DIR;
    const std::string ended = std::to_string(ScEndedProcess());
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        bool neutral;  // the start also takes a converter's neutral file under way
    } rows[] = {{"tarko, asked for its usage", bin + "/tarko", {"--help"}, false},
                {"the current converter, a model it does not find", bin + "/modconv_71", {"absent.mod"}, true},
                {"a file utility, no arguments", bin + "/utilities/crlfconv", {}, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        TempFolder dir, temp;
        std::vector<std::pair<std::string, ScHold>> held = {{"bracket~" + ended + ".mod", SC_LOCKED},
                                                            {".deck.nas.tarko." + ended + ".tmp", SC_STREAM_CLOSED},
                                                            {".movie.avi.tarko." + ended + ".tmp", SC_WRITTEN_BY_NAME},
                                                            {"saved.mod." + ended + ".sav", SC_COMPOUND_THROUGH_HOLD}};
        if (r.neutral) held.push_back({"rev~" + ended + ".neu", SC_LOCKED});
        for (const auto& [n, how] : held) std::ofstream(dir.File(n));
        int ready[2], release[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            close(ready[0]);
            close(release[1]);
            for (const auto& [n, how] : held)
                if (!ScHoldAsWriter(dir.File(n), how)) _exit(1);
            char c = 1;
            if (write(ready[1], &c, 1) != 1) _exit(1);
            while (read(release[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        TarkoRun run = RunBuiltProgram(r.program, dir.path, r.args, temp.path);
        for (const auto& [n, how] : held)
            EXPECT_TRUE(std::filesystem::exists(dir.File(n))) << n << " removed while held";
        close(release[1]);
        int status = 0;
        waitpid(holder, &status, 0);
        EXPECT_EQ(status, 0);
        run = RunBuiltProgram(r.program, dir.path, r.args, temp.path);
        for (const auto& [n, how] : held)
            EXPECT_FALSE(std::filesystem::exists(dir.File(n))) << n << " left once let go";
    }
}
