// Paths, file tests, copies with their error messages, search paths, backups, numbered names,
// programs started from argument vectors and the job-queue client.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/util/file_util.h"
#include "platform/proc/sys_file.h"
#include "tests/support/full_device.h"

namespace fs = std::filesystem;

namespace {

class FileUtil : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tarko_fu_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        oldCwd = fs::current_path();
        fs::current_path(dir);
        File_Reset();
    }
    void TearDown() override
    {
        fs::current_path(oldCwd);
        fs::remove_all(dir);
        File_Reset();
    }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& content) const
    {
        std::ofstream f(dir / name, std::ios::binary);
        f << content;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream f(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    fs::path dir, oldCwd;
};

struct PathCase {
    const char* in;
    const char* arg;
    bool flag;
    const char* out;
};

TEST_F(FileUtil, ExtensionsAndFolders)
{
    const PathCase ext[] = {
        {"a.b.c", ".mod", true, "a.mod"},
        {"a.b.c", ".mod", false, "a.b.c"},
        {"  model  ", ".mod", true, "model.mod"},
        {"dir.x/model", ".neu", true, "dir.x/model.neu"},
        {"m.mod", nullptr, true, "m"},
        {"/p/q.r/s.t", ".u", true, "/p/q.r/s.u"},
    };
    for (const PathCase& c : ext) {
        char buf[FILE_MAX_PATH];
        std::strcpy(buf, c.in);
        EXPECT_TRUE(File_SetExtension(buf, c.arg, c.flag));
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    const PathCase last[] = {
        {"a.b.mod", ".neu", true, "a.b.neu"},
        {"a.mod", ".neu", true, "a.neu"},
        {" dir.x/model ", ".neu", true, "dir.x/model.neu"},
        {"/p/.hidden", ".neu", true, "/p/.hidden.neu"},
        {"/p/q.r/s.t.u", nullptr, true, "/p/q.r/s.t"},
    };
    for (const PathCase& c : last) {
        char buf[FILE_MAX_PATH];
        std::strcpy(buf, c.in);
        EXPECT_TRUE(File_SetLastExtension(buf, c.arg));
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    const PathCase folder[] = {
        {"name.ext", "/data", false, "/data/name.ext"},
        {"/old/name.ext", "/data/", false, "/data/name.ext"},
        {"/old/name.ext", "", false, "name.ext"},
        {"/old/name.ext", nullptr, false, "name.ext"},
    };
    for (const PathCase& c : folder) {
        char buf[FILE_MAX_PATH];
        std::strcpy(buf, c.in);
        EXPECT_TRUE(File_SetFolder(buf, c.arg));
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    char buf[FILE_MAX_PATH] = "deck";
    EXPECT_TRUE(File_DefaultExtension(buf, "*.mod"));
    EXPECT_STREQ(buf, "deck.mod");
    EXPECT_TRUE(File_DefaultExtension(buf, "*.neu"));
    EXPECT_STREQ(buf, "deck.mod");
    EXPECT_TRUE(File_DefaultFolder(buf, "/lib"));
    EXPECT_STREQ(buf, "/lib/deck.mod");
    EXPECT_TRUE(File_DefaultFolder(buf, "/other"));
    EXPECT_STREQ(buf, "/lib/deck.mod");
    std::strcpy(buf, "C:\\models\\a.mod");
    File_FromStoredPath(buf);
    EXPECT_STREQ(buf, "C:/models/a.mod");
}

TEST_F(FileUtil, AbsolutePathsAndTooLongResults)
{
    char buf[FILE_MAX_PATH];
    std::strcpy(buf, "sub/./x/../file.dat");
    ASSERT_TRUE(File_FullPath(buf));
    EXPECT_EQ(std::string(buf), fs::canonical(dir).string() + "/sub/file.dat");
    std::strcpy(buf, "/a//b/../../../c/");
    ASSERT_TRUE(File_FullPath(buf));
    EXPECT_STREQ(buf, "/c");
    std::strcpy(buf, "/top.mod");
    ASSERT_TRUE(File_FolderOf(buf));
    EXPECT_STREQ(buf, "/");
    std::strcpy(buf, "/a/b/c.mod");
    ASSERT_TRUE(File_FolderOf(buf));
    EXPECT_STREQ(buf, "/a/b");

    // A result past 259 characters is refused and the path stays as it was.
    std::string folder(251, 'f');
    std::strcpy(buf, "name.ext");
    EXPECT_FALSE(File_SetFolder(buf, folder.c_str()));
    EXPECT_STREQ(buf, "name.ext");
    std::string longName = "/" + std::string(255, 'n');
    std::strcpy(buf, longName.c_str());
    EXPECT_FALSE(File_SetExtension(buf, ".mod", true));
    EXPECT_EQ(std::string(buf), longName);
    EXPECT_FALSE(File_DefaultExtension(buf, "*.mod"));
    char out[FILE_MAX_PATH];
    EXPECT_FALSE(File_NumberedName(longName.c_str(), ".mod", out));
}

TEST_F(FileUtil, ExistsInUseSizeAndDates)
{
    Write("a.txt", "hello");
    bool inUse = true;
    char abs[FILE_MAX_PATH];
    EXPECT_TRUE(File_Exists("a.txt", &inUse, abs));
    EXPECT_FALSE(inUse);
    EXPECT_EQ(std::string(abs), fs::canonical(dir).string() + "/a.txt");
    EXPECT_FALSE(File_Exists("missing.txt", &inUse, nullptr));
    EXPECT_FALSE(inUse);
    EXPECT_STREQ(Txt_SystemErrorText(), "No such file or directory");
    EXPECT_FALSE(File_Exists(dir.c_str(), nullptr, nullptr));  // a folder is not a file

    int32_t err = 0;
    int32_t held = Sys_OpenFile(P("a.txt").c_str(), SYS_OPEN_READ, SYS_SHARE_NONE, true, &err);
    ASSERT_NE(held, SYS_INVALID_HANDLE);
    EXPECT_FALSE(File_Exists("a.txt", &inUse, nullptr));
    EXPECT_TRUE(inUse);
    Sys_CloseFile(held);

    int64_t size = -5;
    EXPECT_EQ(File_Size("a.txt", &size), 5);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(File_Size("missing.txt", &size), -1);
    EXPECT_EQ(size, 0);
    {
        std::ofstream(dir / "big.bin");
    }
    fs::resize_file(dir / "big.bin", 5000000000LL);  // sparse: sizes are 64-bit
    EXPECT_EQ(File_Size("big.bin", nullptr), 5000000000LL);

    Write("b.txt", "x");
    EXPECT_EQ(File_CompareDates("a.txt", "b.txt"), 0);  // written within the same second
    auto now = fs::last_write_time(dir / "a.txt");
    fs::last_write_time(dir / "b.txt", now - std::chrono::seconds(5));
    EXPECT_EQ(File_CompareDates("a.txt", "b.txt"), 1);
    EXPECT_EQ(File_CompareDates("b.txt", "a.txt"), -1);
    EXPECT_EQ(File_CompareDates("missing.txt", "b.txt"), 0);
    EXPECT_EQ(File_CompareDates("missing.txt", "missing2.txt"), 0);
    EXPECT_EQ(File_CompareDates("a.txt", "missing.txt"), 2);

    EXPECT_TRUE(File_CanCreate("new.txt"));
    EXPECT_FALSE(fs::exists(dir / "new.txt"));
    EXPECT_TRUE(File_CanCreate("a.txt"));
    EXPECT_FALSE(File_CanCreate("nofolder/new.txt"));
    EXPECT_TRUE(File_Delete("a.txt"));
    EXPECT_FALSE(File_Delete("a.txt"));
}

// Inputs are judged by what the path names, without opening it: a FIFO with no writer would block.
TEST_F(FileUtil, InputsThatAreNotRegularFilesAreRefusedWithTheirReason)
{
    Write("a.txt", "hello");
    Write("empty.txt", "");
    fs::create_directories(dir / "sub");
    ASSERT_EQ(mkfifo(P("pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "a.txt", dir / "link");
    fs::create_symlink(dir / "gone", dir / "dangling");
    struct Case {
        std::string path;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {P("a.txt"), true, ""},
        {P("empty.txt"), true, ""},  // empty is the reader's own judgement
        {P("link"), true, ""},
        {P("missing"), false, "does not exist"},
        {P("dangling"), false, "does not exist"},
        {P("sub"), false, "is a folder"},
        {P("pipe"), false, "is a FIFO, not a file"},
        {"", false, "does not exist"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (MakeOwnNullDevice(P("null.dev")))
        all.push_back({P("null.dev"), false, "is a device, not a file"});
    else
        std::printf("[  SKIP    ] an input that is a device: this test may not make one\n");
    for (const Case& c : all) {
        char why[80] = "";
        EXPECT_EQ(File_CheckInput(c.path.c_str(), why, sizeof why), c.ok) << c.path;
        EXPECT_STREQ(why, c.why) << c.path;
    }
    EXPECT_FALSE(File_CheckInput(P("sub").c_str(), nullptr, 0));
}

TEST_F(FileUtil, OpenReadWriteAndAtEnd)
{
    Write("f.bin", "old content");
    FileHandle h = File_Open("f.bin", true, false);  // emptied
    ASSERT_NE(h, FILE_INVALID_HANDLE);
    EXPECT_TRUE(File_AtEnd(h));
    EXPECT_EQ(File_Write(h, "abcd", 4), 4);
    EXPECT_EQ(File_Seek(h, 1, 0), 1);
    EXPECT_FALSE(File_AtEnd(h));
    char b[8] = {};
    EXPECT_EQ(File_Read(h, b, sizeof b), 3);
    EXPECT_STREQ(b, "bcd");
    EXPECT_TRUE(File_AtEnd(h));
    File_Close(h);
    EXPECT_EQ(File_Open("missing.bin", false, false), FILE_INVALID_HANDLE);
}

TEST_F(FileUtil, NumberedNamesPassOverTakenAndHeldNames)
{
    std::string prefix = P("back");
    char out[FILE_MAX_PATH];
    ASSERT_TRUE(File_NumberedName(prefix.c_str(), ".mod", out));
    EXPECT_EQ(std::string(out), prefix + "000.mod");
    Write("back000.mod", "x");
    Write("back001.mod", "x");
    ASSERT_TRUE(File_NumberedName(prefix.c_str(), ".mod", out));
    EXPECT_EQ(std::string(out), prefix + "002.mod");
    for (int i = 0; i < 1000; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "full%03d.x", i);
        Write(n, "");
    }
    EXPECT_FALSE(File_NumberedName(P("full").c_str(), ".x", out));
    EXPECT_STREQ(out, "");
}

TEST_F(FileUtil, CopyIsByteExactAndReportsFailures)
{
    std::string data(300000, '\0');
    std::mt19937 rng(7);
    for (char& c : data) c = static_cast<char>(rng());
    Write("src.bin", data);
    ASSERT_TRUE(File_Copy("src.bin", "dst.bin", FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, true));
    EXPECT_EQ(Read("dst.bin"), data);

    Write("empty.bin", "");
    Write("dst2.bin", "to be emptied");
    ASSERT_TRUE(File_Copy("empty.bin", "dst2.bin", FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, false));
    EXPECT_EQ(Read("dst2.bin"), "");

    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(File_Copy("nothere.bin", "dst3.bin", FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, false));
    std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Unable to Open File nothere.bin: No such file or directory."), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "dst3.bin"));

    // A copy onto itself is refused instead of emptying the source.
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(File_Copy("src.bin", "src.bin", FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, false));
    said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Unable to Open File src.bin"), std::string::npos) << said;
    EXPECT_EQ(Read("src.bin"), data);

    // Given handles are used and stay open.
    FileHandle in = File_Open("src.bin", false, false);
    FileHandle out = File_Open("dst4.bin", true, false);
    ASSERT_TRUE(File_Copy("src.bin", "dst4.bin", in, out, false));
    EXPECT_EQ(File_Seek(out, 0, 1), static_cast<int64_t>(data.size()));
    File_Close(in);
    File_Close(out);
    EXPECT_EQ(Read("dst4.bin"), data);

    // A write that fails (a full device) is reported with the target's name.
    const std::string full = FullDevicePath(dir.string());
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(File_Copy("src.bin", full.c_str(), FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, false));
    said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Error Writing File " + full), std::string::npos) << said;
    EXPECT_TRUE(IsFullDevice(full));
}

TEST_F(FileUtil, BackupAndRename)
{
    Write("model.mod", "new");
    Write("model.bak", "old");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(File_Backup("model.mod"));
    std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Backing up model.mod to model.bak..."), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "model.mod"));
    EXPECT_EQ(Read("model.bak"), "new");
    EXPECT_FALSE(File_Backup("model.mod"));
    // A file that already has the backup name is left alone.
    EXPECT_FALSE(File_Backup("model.bak"));
    EXPECT_EQ(Read("model.bak"), "new");

    Write("a", "1");
    Write("b", "2");
    EXPECT_FALSE(File_RenameIfFree("a", "b"));
    EXPECT_EQ(Read("b"), "2");
    EXPECT_TRUE(File_RenameIfFree("a", "c"));
    EXPECT_EQ(Read("c"), "1");
    EXPECT_FALSE(File_RenameIfFree("a", "d"));
}

TEST_F(FileUtil, SearchPathAndProgramFolder)
{
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    fs::create_directories(dir / "prog");
    std::ofstream(dir / "two" / "Tarko.Ini") << "x";
    std::ofstream(dir / "prog" / "only.lib") << "x";
    std::ofstream(dir / "here.dat") << "x";
    setenv("TARKO_TEST_SEARCH", (P("one") + ":" + P("two")).c_str(), 1);
    File_SetProgramFolder(P("prog").c_str());
    char out[FILE_MAX_PATH];
    ASSERT_TRUE(File_FindOnSearchPath("TARKO_TEST_SEARCH", "TARKO.INI", out));
    EXPECT_EQ(std::string(out), fs::canonical(dir).string() + "/two/Tarko.Ini");
    ASSERT_TRUE(File_FindOnSearchPath("TARKO_TEST_SEARCH", "/elsewhere/ONLY.LIB", out));
    EXPECT_EQ(std::string(out), P("prog") + "/only.lib");
    ASSERT_TRUE(File_FindOnSearchPath("TARKO_TEST_SEARCH", "here.dat", out));
    EXPECT_STREQ(out, "here.dat");  // as given
    EXPECT_FALSE(File_FindOnSearchPath("TARKO_TEST_SEARCH", "none.ini", out));
    EXPECT_STREQ(out, "");
    unsetenv("TARKO_TEST_SEARCH");
    File_Reset();
    EXPECT_NE(std::string(File_ProgramFolder()).find('/'), std::string::npos);  // the running program's folder
}

TEST_F(FileUtil, RunProgramPassesEachArgumentWhole)
{
    const std::string name = P("deck \"one\" & two; $(x).dat");
    const char* argv[] = {"touch", name.c_str(), nullptr};
    int32_t code = -1;
    ASSERT_TRUE(File_RunProgram(argv, FILE_RUN_WAIT, nullptr, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(name));
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    const char* fail[] = {"/bin/sh", "-c", "exit 4", nullptr};
    ASSERT_TRUE(File_RunProgram(fail, FILE_RUN_WAIT_QUIET, "title", &code));
    EXPECT_EQ(code, 4);
    code = -1;
    ASSERT_TRUE(File_RunProgram(fail, FILE_RUN_NOWAIT, nullptr, &code));
    EXPECT_EQ(code, -1);  // no wait: no exit code
    const char* missing[] = {"tarko-missing-program", nullptr};
    EXPECT_FALSE(File_RunProgram(missing, FILE_RUN_WAIT, nullptr, &code));
}

TEST_F(FileUtil, QueueClient)
{
    fs::create_directories(dir / "prog");
    File_SetProgramFolder(P("prog").c_str());
    EXPECT_FALSE(File_StartQueueClient(16, "deck.inp", true));  // no client: false without asking

    fs::path client = dir / "prog" / "WelkClient";
    {
        std::ofstream f(client);
        f << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
             "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n";
    }
    fs::permissions(client, fs::perms::owner_all);
    const std::string deck = P("my \"deck\" file.inp");
    EXPECT_FALSE(File_StartQueueClient(16, deck.c_str(), false));  // the question is answered No
    ASSERT_TRUE(File_StartQueueClient(26, deck.c_str(), true));
    fs::path args = dir / "prog" / "args.txt";
    for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream f(args);
    std::string all((std::istreambuf_iterator<char>(f)), {});
    // The first argument is where the client reaches this program: its process id.
    EXPECT_EQ(all, std::to_string(getpid()) + "\n26\n" + deck + "\n");
    EXPECT_GT(File_QueueClientProcess(), 0);
}

TEST(FileBytes, SwapBytes)
{
    unsigned char four[4] = {1, 2, 3, 4};
    File_SwapBytes(four, 4);
    EXPECT_EQ(four[0], 4);
    EXPECT_EQ(four[3], 1);
    double d = 1.5, e = 0;
    File_SwapBytes(&d, 8);
    File_SwapBytes(&d, 8);
    EXPECT_EQ(d, 1.5);
    unsigned char b[8], r[8];
    std::memcpy(b, &d, 8);
    File_SwapBytes(&d, 8);
    std::memcpy(r, &d, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[i], b[7 - i]);
    (void)e;
    unsigned char big[24] = {1, 2, 3};
    File_SwapBytes(big, 24);  // more than 20 bytes: left alone
    EXPECT_EQ(big[0], 1);
}

}  // namespace
