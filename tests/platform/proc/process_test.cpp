// Processes started from argument vectors, exit codes, program lookup, and file share modes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/proc/process.h"
#include "platform/proc/sys_file.h"

namespace fs = std::filesystem;

namespace {

// Starts real programs and opens real files to check the process and file calls. A program is
// given as an argument vector ending in nullptr; Proc_Start turns it into an id, which is then
// either waited for with Proc_Wait or handed over with Proc_Detach and collected by
// Proc_ReapDetached. Tests that need files take an emptied folder from TempDir, named after the
// process id and the test, and remove it themselves at the end.
fs::path TempDir(const char* name)
{
    fs::path d = fs::temp_directory_path() / ("tarko_proc_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(Process, ArgumentWithQuotesAndBlanksArrivesWhole)
{
    fs::path d = TempDir("args");
    // Every text a shell would act on: quotes, blanks, a separator, a substitution and a glob.
    const std::string names[] = {"deck \"quoted\" name.dat", "a;touch pwned", "$(touch pwned2)", "*", "it's"};
    for (const std::string& n : names) {
        std::string target = (d / n).string();
        const char* argv[] = {"touch", target.c_str(), nullptr};
        ProcId id = PROC_NONE;
        ASSERT_EQ(Proc_Start(argv, &id), 0);
        // Starting at -1 keeps a code that was never filled in from passing as success.
        int32_t code = -1;
        ASSERT_TRUE(Proc_Wait(id, &code));
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(fs::exists(d / n)) << n;
    }
    int count = 0;
    for (auto& e : fs::directory_iterator(d)) {
        (void)e;
        ++count;
    }
    EXPECT_EQ(count, 5);  // nothing else was created
    // Had a shell run the command, "a;touch pwned" would have created this file in the current
    // folder, where the count above can't see it.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    fs::remove_all(d);
}

TEST(Process, ExitCodesAndSignals)
{
    struct Case {
        // In the last script $$ is the shell's own process id, so the shell ends itself by signal
        // 15. That is reported as 128 + 15 = 143, the way shells do it.
        const char* script;
        int32_t code;
    } cases[] = {{"exit 0", 0}, {"exit 7", 7}, {"kill -TERM $$", 128 + 15}};
    for (const Case& c : cases) {
        const char* argv[] = {"/bin/sh", "-c", c.script, nullptr};
        ProcId id;
        ASSERT_EQ(Proc_Start(argv, &id), 0);
        int32_t code = -1;
        ASSERT_TRUE(Proc_Wait(id, &code));
        EXPECT_EQ(code, c.code) << c.script;
    }
}

TEST(Process, MissingProgramIsNotStarted)
{
    const char* argv[] = {"tarko-no-such-program-xyz", nullptr};
    // The odd start value shows that a failed start overwrites the id with PROC_NONE.
    ProcId id = 123;
    EXPECT_NE(Proc_Start(argv, &id), 0);
    EXPECT_EQ(id, PROC_NONE);
    const char* empty[] = {nullptr};
    EXPECT_NE(Proc_Start(empty, &id), 0);
    char out[256];
    EXPECT_FALSE(Proc_FindProgram("/nonexistent/prog", out, sizeof out));
    ASSERT_TRUE(Proc_FindProgram("sh", out, sizeof out));
    EXPECT_EQ(out[0], '/');
    // Even the shortest absolute path, "/sh", needs four bytes with its zero.
    EXPECT_FALSE(Proc_FindProgram("sh", out, 3));  // does not fit
}

TEST(Process, CurrentFolderNeverSuppliesAProgram)
{
    fs::path d = TempDir("cwd");
    {
        std::ofstream f(d / "tarkoprobe");
        f << "#!/bin/sh\nexit 0\n";
    }
    // The script must be executable, or the lookup could refuse it for that reason and prove
    // nothing about the folder.
    fs::permissions(d / "tarkoprobe", fs::perms::owner_all);
    fs::path old = fs::current_path();
    fs::current_path(d);
    const char* saved = std::getenv("PATH");
    std::string keep = saved ? saved : "";
    // This adds the current folder twice: as "." and as the empty entry after the last colon,
    // which also stands for it.
    setenv("PATH", (keep + ":.:").c_str(), 1);
    char out[256];
    EXPECT_FALSE(Proc_FindProgram("tarkoprobe", out, sizeof out));
    setenv("PATH", keep.c_str(), 1);
    fs::current_path(old);
    fs::remove_all(d);
}

TEST(Process, DetachedProgramsAreReaped)
{
    Proc_Reset();
    const char* argv[] = {"/bin/sh", "-c", "exit 3", nullptr};
    ProcId id;
    ASSERT_EQ(Proc_Start(argv, &id), 0);
    Proc_Detach(id);
    // Polls for at most 200 * 10 ms = 2 seconds, until no detached program is left to collect.
    for (int i = 0; i < 200 && Proc_ReapDetached() > 0; ++i) usleep(10000);
    EXPECT_EQ(Proc_ReapDetached(), 0);
    EXPECT_FALSE(Proc_Wait(id, nullptr));  // already reaped, no zombie left
}

TEST(Process, EnvironmentAndOwnPath)
{
    setenv("TARKO_PROC_TEST", "value 1", 1);
    char out[64];
    ASSERT_TRUE(Proc_GetEnv("TARKO_PROC_TEST", out, sizeof out));
    EXPECT_STREQ(out, "value 1");
    // "value 1" needs eight bytes with its zero; a value that does not fit is refused, not cut.
    EXPECT_FALSE(Proc_GetEnv("TARKO_PROC_TEST", out, 4));
    unsetenv("TARKO_PROC_TEST");
    EXPECT_FALSE(Proc_GetEnv("TARKO_PROC_TEST", out, sizeof out));
    char self[1024];
    ASSERT_TRUE(Proc_ProgramPath(self, sizeof self));
    // Ties the test to a program whose path contains test_platform, so renaming the binary breaks
    // it.
    EXPECT_NE(std::string(self).find("test_platform"), std::string::npos);
}

TEST(SysFile, ShareModesReportInUse)
{
    fs::path d = TempDir("share");
    std::string p = (d / "f.bin").string();
    int32_t err = 0;
    int32_t w = Sys_OpenFile(p.c_str(), SYS_OPEN_CREATE, SYS_SHARE_NONE, true, &err);
    ASSERT_NE(w, SYS_INVALID_HANDLE);
    ASSERT_EQ(Sys_WriteFile(w, "abc", 3), 3);
    // The reader is willing to share, but the open writer is not, and that decides.
    int32_t r = Sys_OpenFile(p.c_str(), SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    EXPECT_EQ(r, SYS_INVALID_HANDLE);
    EXPECT_TRUE(Sys_IsInUse(err));
    Sys_CloseFile(w);
    r = Sys_OpenFile(p.c_str(), SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    ASSERT_NE(r, SYS_INVALID_HANDLE);
    int32_t r2 = Sys_OpenFile(p.c_str(), SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    EXPECT_NE(r2, SYS_INVALID_HANDLE);  // readers share
    // A writer that wants the file to itself is refused, and the content is not emptied.
    EXPECT_EQ(Sys_OpenFile(p.c_str(), SYS_OPEN_CREATE, SYS_SHARE_NONE, true, &err), SYS_INVALID_HANDLE);
    EXPECT_TRUE(Sys_IsInUse(err));
    // SYS_OPEN_CREATE would empty the file, so a size of 3 shows that the refusal came before any
    // truncation.
    EXPECT_EQ(Sys_HandleSize(r), 3);
    char buf[8];
    EXPECT_EQ(Sys_ReadFile(r, buf, sizeof buf), 3);
    Sys_CloseFile(r);
    Sys_CloseFile(r2);
    EXPECT_EQ(Sys_OpenFile(d.c_str(), SYS_OPEN_READ, SYS_SHARE_READ, true, &err), SYS_INVALID_HANDLE);
    // Both readers are closed by now, so this fails because the file exists and not because it is
    // in use.
    EXPECT_EQ(Sys_OpenFile(p.c_str(), SYS_OPEN_NEW, SYS_SHARE_NONE, true, &err), SYS_INVALID_HANDLE);
    fs::remove_all(d);
}

TEST(SysFile, NamesWithoutRegardToCase)
{
    fs::path d = TempDir("case");
    // The temporary stream closes at the end of the statement, so the file is there for the
    // lookup.
    std::ofstream(d / "TARKO.INI") << "x";
    char out[64];
    ASSERT_TRUE(Sys_FindNameNoCase(d.c_str(), "tarko.ini", out, sizeof out));
    EXPECT_STREQ(out, "TARKO.INI");
    EXPECT_FALSE(Sys_FindNameNoCase(d.c_str(), "other.ini", out, sizeof out));
    // The name has to be a single entry of the folder; one that leads out of it is refused.
    EXPECT_FALSE(Sys_FindNameNoCase(d.c_str(), "../x", out, sizeof out));
    fs::remove_all(d);
}

}  // namespace
