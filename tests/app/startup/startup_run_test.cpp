// The built program started headless as a child process: banner, exit status, the model
// argument, -R and -NOSPL, start-up actions, and the crash save of a faulting run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/startup/startup_helpers.h"

namespace {

std::string StartupRunReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool HasBanner(const TarkoRun& run) { return run.out.find("TARKO Version 7.10") != std::string::npos; }

// Each run gets its own folder with an empty TARKO.INI, so the program's preferences and recent
// files stay there.
struct RunFolder : TempFolder {
    RunFolder() { WriteTextFile(File("TARKO.INI"), ""); }
};

TEST(StartupRun, NewModelWithoutArgumentsPrintsTheBannerAndEndsWithZero)
{
    RunFolder dir;
    TarkoRun run = RunTarko(dir.path, {});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(HasBanner(run)) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(StartupRun, ModelArgumentOpensTheModelAndAddsItToRecentFiles)
{
    RunFolder dir;
    ASSERT_TRUE(WriteMarkerModel(dir.File("part.mod"), 7));
    const std::string before = StartupRunReadAll(dir.File("part.mod"));
    // Without an extension the name gets ".mod".
    TarkoRun run = RunTarko(dir.path, {"part", "-NOSPL"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(HasBanner(run));
    EXPECT_NE(StartupRunReadAll(dir.File("TARKO.INI")).find(dir.File("part.mod")), std::string::npos);
    // Nothing changed it, and a headless end saves nothing.
    EXPECT_EQ(StartupRunReadAll(dir.File("part.mod")), before);
    EXPECT_TRUE(ReadMarkerModel(dir.File("part.mod"), 7, nullptr));
}

TEST(StartupRun, ReadOnlyModelIsOpenedThroughAScratchCopyAndLeftAlone)
{
    RunFolder dir;
    ASSERT_TRUE(WriteMarkerModel(dir.File("ro.mod"), 3));
    const std::string before = StartupRunReadAll(dir.File("ro.mod"));
    TarkoRun run = RunTarko(dir.path, {"-R", dir.File("ro.mod")});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(HasBanner(run));
    EXPECT_EQ(StartupRunReadAll(dir.File("ro.mod")), before);
}

// A model named on the command line that is not there starts a new model that takes its name,
// with or without the extension typed, and the run says so; so does a run whose program file,
// neutral-file mode or hand-over file makes it. Nothing is written under that name unasked.
TEST(StartupRun, MissingModelStartsANewModelUnderItsName)
{
    RunFolder dir;
    WriteTextFile(dir.File("comment.prg"), "$ a comment only\n");
    WriteTextFile(dir.File("handover.txt"), "\"fresh.mod\"\n-1\n\"\"\n\"\"\n");
    const struct {
        std::vector<std::string> args;
        bool told;
    } cases[] = {
        {{"fresh.mod"}, true},           {{"fresh", "-NOSPL"}, true},
        {{"-NEU", "fresh.mod"}, false},  {{"fresh.mod", "-P", "comment.prg"}, true},
        {{"-PF", "handover.txt"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        TarkoRun run = RunTarko(dir.path, c.args);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        const bool told =
            run.out.find("Model fresh.mod does not Exist. A new model was started with this name.") != std::string::npos;
        if (c.told) EXPECT_TRUE(told) << run.out;
        EXPECT_NE(run.out.find("Ready."), std::string::npos) << run.out;
        EXPECT_FALSE(FileExists(dir.File("fresh.mod")));
    }
}

TEST(StartupRun, FileThatIsNoModelIsRefusedAndANewModelStarts)
{
    RunFolder dir;
    WriteTextFile(dir.File("junk.mod"), "this is not a model file");
    TarkoRun run = RunTarko(dir.path, {"junk.mod"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Invalid Version"), std::string::npos) << run.out;
    EXPECT_TRUE(HasBanner(run));
    EXPECT_EQ(StartupRunReadAll(dir.File("junk.mod")), "this is not a model file");
}

TEST(StartupRun, StartUpActionsRunAfterTheBanner)
{
    RunFolder dir;
    WriteTextFile(dir.File("go.prg"), "$ a comment only\n");
    // A deck that makes a grid: one that makes nothing is a failed import.
    WriteTextFile(dir.File("deck.nas"), "BEGIN BULK\nGRID    1               0.      0.      0.\nENDDATA\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* missing;  // the file an error names, or nullptr
    } cases[] = {
        {{"-P", "go"}, 0, nullptr},  // ".prg" is added
        {{"-P", "gone.prg"}, 2, "gone.prg"},
        {{"deck.nas"}, 0, nullptr},  // a deck goes to its reader
        {{"gone.nas"}, 2, "gone.nas"},
        {{"-N", "gone.neu"}, 2, "gone.neu"},
        {{"-PP", "0", "gone.f06"}, 2, "gone.f06"},
    };
    for (const Case& c : cases) {
        TarkoRun run = RunTarko(dir.path, c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << "\n" << run.out << run.err;
        EXPECT_TRUE(HasBanner(run)) << c.args[0];
        if (c.missing != nullptr) {
            const size_t banner = run.out.find("TARKO Version");
            const size_t error = run.out.find(std::string("Unable to Open File ") + c.missing);
            EXPECT_NE(error, std::string::npos) << run.out;
            EXPECT_GT(error, banner);
        }
    }
}

TEST(StartupRun, FaultLeavesABackupThatHoldsTheModelAndOffersARebuild)
{
    RunFolder dir;
    TempFolder temp;
    ASSERT_TRUE(WriteMarkerModel(dir.File("work.mod"), 42));
    TarkoRun run = RunTarko(dir.path, {"-TESTFAULT", "work.mod"}, temp.path);
    EXPECT_EQ(run.status, 128 + 11) << run.out << run.err;
    const std::string backup = temp.File("back000.mod");
    EXPECT_NE(run.err.find("An unrecoverable error has occurred. Your current session has been saved to " + backup),
              std::string::npos)
        << run.err;
    bool crashMark = false;
    ASSERT_TRUE(ReadMarkerModel(backup, 42, &crashMark));
    EXPECT_TRUE(crashMark);
    // The next fault takes the next free name.
    run = RunTarko(dir.path, {"-TESTFAULT", "work.mod"}, temp.path);
    EXPECT_TRUE(FileExists(temp.File("back001.mod"))) << run.err;

    // Opening the backup offers to rebuild it; nobody answers, so the run ends with status 3.
    run = RunTarko(dir.path, {backup});
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    EXPECT_NE(run.err.find("OK to Rebuild and Check Database ?"), std::string::npos) << run.err;
}

}  // namespace
