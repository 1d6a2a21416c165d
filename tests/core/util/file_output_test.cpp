// The output rule: a new file replaces a regular target (or a link's file) only when whole, keeps
// the old file's permissions, leaves the target as it was on a failure, writes a device in place
// and refuses a folder (and a FIFO where the format is positioned in).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/db/model_file.h"
#include "core/util/deck_output.h"
#include "core/util/file_output.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"
#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

size_t Entries(const std::string& folder) { return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})); }

bool Write(const std::string& path, const std::string& text, int32_t flags = 0)
{
    FileOutput out;
    if (!FileOut_Begin(&out, path.c_str(), FILEOUT_STREAM | flags, nullptr, nullptr, 0)) return false;
    std::fwrite(text.data(), 1, text.size(), out.stream);
    return FileOut_Finish(&out, nullptr);
}

// Whether a process holds a lock on the file at path (another open of it cannot take one).
bool FoHeldByAnyone(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

}  // namespace

// A temporary file stays held from its creation until it is in place, however its writer writes
// it and after the writer closed it (a stream's close, a compound file written by its name through
// the layer that locks what it opens), so that a sweep of ended processes' files never takes it;
// the hold goes with the output, finished or abandoned.
TEST(FileOutput, ATemporaryFileIsHeldFromItsCreationUntilItIsInPlace)
{
    enum Writer { STREAM, BY_NAME, COMPOUND };
    const struct {
        const char* what;
        Writer writer;
    } rows[] = {{"a stream", STREAM}, {"a file opened by its name", BY_NAME}, {"a compound file", COMPOUND}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        TempFolder dir;
        const std::string target = dir.File("out.dat");
        for (const bool finish : {true, false}) {
            FileOutput out;
            ASSERT_TRUE(
                FileOut_Begin(&out, target.c_str(), r.writer == STREAM ? FILEOUT_STREAM : 0, nullptr, nullptr, 0));
            const std::string written = out.written;
            EXPECT_TRUE(FoHeldByAnyone(written)) << "not held once made";
            if (r.writer == STREAM) {
                std::fputs("whole", out.stream);
                ASSERT_EQ(std::fclose(out.stream), 0);
                out.stream = nullptr;  // closed as the finish closes it first
            } else if (r.writer == BY_NAME) {
                std::FILE* f = std::fopen(written.c_str(), "wb");
                ASSERT_NE(f, nullptr);
                std::fputs("whole", f);
                ASSERT_EQ(std::fclose(f), 0);
            } else {
                CfbStorage* root = nullptr;
                ASSERT_EQ(Cfb_CreateFile(written.c_str(), &root), CFB_OK) << "the hold refused the writer's own lock";
                CfbStream* stream = nullptr;
                ASSERT_EQ(Cfb_CreateStream(root, "Data", &stream), CFB_OK);
                ASSERT_EQ(Cfb_WriteStream(stream, 0, "whole", 5), CFB_OK);
                ASSERT_EQ(Cfb_CloseStream(stream), CFB_OK);
                ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
            }
            EXPECT_TRUE(FoHeldByAnyone(written)) << "let go when its writer closed it";
            EXPECT_FALSE(Sys_DeleteUnheldFile(written.c_str()));
            ASSERT_TRUE(fs::exists(written)) << "a sweep took it";
            if (!finish) {
                FileOut_Abandon(&out);
                EXPECT_FALSE(fs::exists(written));
                continue;
            }
            ASSERT_TRUE(FileOut_Finish(&out, nullptr));
            EXPECT_FALSE(FoHeldByAnyone(target)) << "still held once in place";
            if (r.writer != COMPOUND) EXPECT_EQ(Read(target), "whole");
            CfbStorage* root = nullptr;
            if (r.writer == COMPOUND) EXPECT_EQ(Cfb_OpenFile(target.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
            if (root != nullptr) Cfb_CloseStorage(root);
        }
        EXPECT_EQ(Entries(dir.path), 1u) << "a temporary file left";
    }
}

TEST(FileOutput, ARegularTargetIsReplacedOnlyWhenWholeAndKeepsItsPermissions)
{
    TempFolder dir;
    const std::string target = dir.File("deck.dat");
    std::ofstream(target) << "old";
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    FileOutput out;
    ASSERT_TRUE(FileOut_Begin(&out, target.c_str(), FILEOUT_STREAM, nullptr, nullptr, 0));
    EXPECT_NE(std::string(out.written), target);  // a temporary name beside it meanwhile
    std::fputs("new", out.stream);
    EXPECT_EQ(Read(target), "old");
    ASSERT_TRUE(FileOut_Finish(&out, nullptr));
    EXPECT_EQ(Read(target), "new");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(dir.path), 1u);

    // Abandoned: the old file stays as it was and the temporary file goes.
    ASSERT_TRUE(FileOut_Begin(&out, target.c_str(), FILEOUT_STREAM, nullptr, nullptr, 0));
    std::fputs("half", out.stream);
    FileOut_Abandon(&out);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Entries(dir.path), 1u);

    // Through a link: the file it names gets the output, the link stays a link.
    const std::string link = dir.File("link.dat");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(Write(link, "through"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "through");
    EXPECT_EQ(Entries(dir.path), 2u);
}

TEST(FileOutput, FoldersAreRefusedFifosWhereTheFormatIsPositionedAndDevicesWrittenInPlace)
{
    TempFolder dir;
    fs::create_directory(dir.File("folder"));
    FileOutput out;
    int32_t err = 0;
    char why[64] = "";
    EXPECT_FALSE(FileOut_Begin(&out, dir.File("folder").c_str(), FILEOUT_STREAM, &err, why, sizeof why));
    EXPECT_EQ(err, EISDIR);
    EXPECT_STREQ(why, "is a folder");
    EXPECT_FALSE(OutFile_Open(dir.File("folder").c_str(), false));
    EXPECT_EQ(OutFile_Error(), EISDIR);
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(FileOut_Begin(&out, dir.File("fifo").c_str(), FILEOUT_STREAM | FILEOUT_SEEKABLE, &err, why, sizeof why));
    EXPECT_STREQ(why, "is a FIFO, not a file");
    EXPECT_TRUE(fs::is_empty(dir.File("folder")));
    EXPECT_EQ(Entries(dir.path), 2u);

    const std::string full = FullDevicePath(dir.path);
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    // In place: the write fails at the flush, is reported, and the device is what it was.
    ASSERT_TRUE(FileOut_Begin(&out, full.c_str(), FILEOUT_STREAM, nullptr, nullptr, 0));
    EXPECT_TRUE(out.inPlace);
    std::fputs("x", out.stream);
    EXPECT_FALSE(FileOut_Finish(&out, &err));
    EXPECT_EQ(err, ENOSPC);
    EXPECT_TRUE(IsFullDevice(full));
    // The deck stream over it: a return to a remembered offset works on this device, the
    // failed write is told at the close.
    ASSERT_TRUE(OutFile_Open(full.c_str(), false));
    OutFile_Printf("line\n");
    EXPECT_NE(OutFile_Close(), 0);
    EXPECT_TRUE(IsFullDevice(full));
}

// A failed deck (a write error the stream saw) never replaces what was there.
TEST(FileOutput, AFailedDeckLeavesTheOldFile)
{
    TempFolder dir;
    const std::string deck = dir.File("a.dat");
    std::ofstream(deck) << "kept";
    ASSERT_TRUE(OutFile_Open(deck.c_str(), false));
    OutFile_Printf("partial\n");
    OutFile_Discard();
    EXPECT_EQ(Read(deck), "kept");
    EXPECT_EQ(Entries(dir.path), 1u);
    ASSERT_TRUE(OutFile_Open(deck.c_str(), false));
    OutFile_Printf("whole\n");
    EXPECT_EQ(OutFile_Close(), 0);
    EXPECT_EQ(Read(deck), "whole\r\n");
    ASSERT_TRUE(OutFile_Open(deck.c_str(), true));
    OutFile_Printf("more\n");
    EXPECT_EQ(OutFile_Close(), 0);
    EXPECT_EQ(Read(deck), "whole\r\nmore\r\n");
    EXPECT_EQ(Entries(dir.path), 1u);
}

// A model copied to a name that is a folder or a device is refused and the name left as it was; a
// link to a model file keeps being the link, the model it names replaced.
TEST(FileOutput, AModelIsSavedOnlyOverARegularFileOrAFreeName)
{
    TempFolder dir;
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Create(dir.File("a.mod").c_str(), &settings));
    fs::create_directory(dir.File("folder.mod"));
    EXPECT_FALSE(Db_CopyToFile(dir.File("folder.mod").c_str(), true));
    EXPECT_TRUE(fs::is_directory(dir.File("folder.mod")));
    std::ofstream(dir.File("old.mod")) << "old";
    ASSERT_EQ(symlink(dir.File("old.mod").c_str(), dir.File("link.mod").c_str()), 0);
    EXPECT_TRUE(Db_CopyToFile(dir.File("link.mod").c_str(), true));
    EXPECT_TRUE(fs::is_symlink(dir.File("link.mod")));
    EXPECT_GT(fs::file_size(dir.File("old.mod")), 512u);
    if (geteuid() == 0 && mknod(dir.File("null.mod").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_FALSE(Db_CopyToFile(dir.File("null.mod").c_str(), true));
        EXPECT_TRUE(fs::is_character_file(dir.File("null.mod")));
    }
    ModelDirect_Close(false);
    EXPECT_EQ(Entries(dir.path), 4u + (fs::exists(dir.File("null.mod")) ? 1u : 0u));
}

// A FIFO no program reads is refused at once, in words that say so, for a stream and for the deck
// stream; one that is read gets every byte, and the FIFO stays a FIFO.
TEST(FileOutput, AFifoIsRefusedAtOnceWithoutAReaderAndWrittenWholeWithOne)
{
    TempFolder dir;
    const std::string fifo = dir.File("out.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FileOutput out;
    int32_t err = 0;
    char why[FILEOUT_PATH_CHARS + 40] = "";
    EXPECT_FALSE(FileOut_Begin(&out, fifo.c_str(), FILEOUT_STREAM, &err, why, sizeof why));
    EXPECT_EQ(err, ENXIO);
    EXPECT_EQ(std::string(why), "no program reads FIFO " + fifo);
    EXPECT_FALSE(OutFile_Open(fifo.c_str(), false));
    EXPECT_EQ(std::string(OutFile_ErrorText()), "no program reads FIFO " + fifo);
    EXPECT_FALSE(OutFile_Open(fifo.c_str(), true));
    EXPECT_EQ(OutFile_Error(), ENXIO);
    EXPECT_EQ(Entries(dir.path), 1u);

    // A reader that takes the bytes as they come, in a child of its own.
    const pid_t reader = fork();
    if (reader == 0) {
        std::ifstream in(fifo, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::ofstream(dir.File("got")) << s.str();
        _exit(0);
    }
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\n";
    bool written = false;
    for (int tries = 0; tries < 200 && !written; ++tries) {
        written = OutFile_Open(fifo.c_str(), false);
        if (!written) usleep(10000);  // until the reader has opened its end
    }
    ASSERT_TRUE(written);
    OutFile_Printf("%s", text.c_str());
    EXPECT_EQ(OutFile_Close(), 0);
    int status = 0;
    waitpid(reader, &status, 0);
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Read(dir.File("got")), crlf);
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The temporary files killed writes left in a folder go with the next write there: names of the
// rule's own form for that target or any other, regular files, whose process is gone. A user's own
// "<name>.<number>.tmp" is never taken for one, whatever its number.
TEST(FileOutput, TheNextWriteRemovesWhatAKilledWriteLeft)
{
    TempFolder dir;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string dead = std::to_string(child), alive = std::to_string(getppid());
    const std::string gone[] = {".a.out.tarko." + dead + ".tmp", ".a.out.tarko." + dead + ".7.tmp",
                                ".b.out.tarko." + dead + ".tmp", ".my report.tarko." + dead + ".tmp"};
    const std::string kept[] = {".a.out.tarko." + alive + ".tmp", ".a.out.tarko." + dead + ".tmpx",
                                ".b.out.tarko." + alive + ".tmp", ".a.out.tarko." + dead + "x.tmp",
                                "a.out.tarko." + dead + ".tmp", ".a.out." + dead + ".tmp",
                                // the user's own files of the old form
                                "a.out." + dead + ".tmp", "a.out." + dead + ".7.tmp", "results.123456.tmp",
                                "my report.5000.tmp", "a.out.." + dead + ".tmp"};
    for (const std::string& n : gone) std::ofstream(dir.File(n)) << "left";
    for (const std::string& n : kept) std::ofstream(dir.File(n)) << "kept";
    fs::create_directory(dir.File(".a.out.tarko." + dead + ".1.tmp"));  // a folder is never ours
    ASSERT_TRUE(Write(dir.File("a.out"), "new"));
    EXPECT_EQ(Read(dir.File("a.out")), "new");
    for (const std::string& n : gone) EXPECT_FALSE(fs::exists(dir.File(n))) << n;
    for (const std::string& n : kept) EXPECT_EQ(Read(dir.File(n)), "kept") << n;
    EXPECT_TRUE(fs::is_directory(dir.File(".a.out.tarko." + dead + ".1.tmp")));
}

// A name up to a folder's 255 bytes is written: its temporary name keeps the form the sweep knows
// within the limit (its first whole characters standing for the name), a second target of the same
// first bytes takes the next try while the first is open, and a killed write's long temporary name
// is swept.
TEST(FileOutput, ANameNearTheFolderLimitIsWrittenUnderATemporaryNameThatFits)
{
    TempFolder dir;
    // Named from the folder they are in: the whole path of such a name passes the paths' limit.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path);
    const std::string wide = "\xC3\xA9";  // one character of two bytes
    for (const std::string& name : {std::string(246, 'a'), std::string(255, 'b'), std::string(237, 'c') + wide + ".nas",
                                    std::string(230, 'd') + wide + wide + wide + wide + wide + wide + ".x"}) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255u);
        char temp[FILEOUT_PATH_CHARS];
        ASSERT_TRUE(FileOut_TempName(name.c_str(), 12, temp));
        const std::string tempName = fs::path(temp).filename().string();
        EXPECT_LE(tempName.size(), 255u) << tempName;
        EXPECT_EQ(tempName.rfind("." + name.substr(0, 200), 0), 0u) << tempName;
        EXPECT_NE(tempName.find(".tarko." + std::to_string(getpid()) + ".12.tmp"), std::string::npos) << tempName;
        // Whole characters: no lead byte without the byte that follows it.
        const std::string kept = tempName.substr(1, tempName.find(".tarko.") - 1);
        EXPECT_EQ(name.rfind(kept, 0), 0u);
        EXPECT_TRUE(kept.size() == name.size() || (static_cast<unsigned char>(name[kept.size()]) & 0xC0) != 0x80);

        FileOutput first;
        ASSERT_TRUE(FileOut_Begin(&first, name.c_str(), FILEOUT_STREAM, nullptr, nullptr, 0)) << name;
        const std::string sibling = name.substr(0, name.size() - 1) + "z";
        ASSERT_TRUE(Write(sibling, "sibling"));
        std::fputs("whole", first.stream);
        ASSERT_TRUE(FileOut_Finish(&first, nullptr));
        EXPECT_EQ(Read(name), "whole");
        EXPECT_EQ(Read(sibling), "sibling");
    }
    EXPECT_EQ(Entries(dir.path), 8u);
    // A killed write's temporary name of that form goes with the next write.
    const pid_t child = fork();
    if (child == 0) {
        char temp[FILEOUT_PATH_CHARS];
        if (FileOut_TempName(std::string(255, 'e').c_str(), 0, temp)) std::ofstream(temp) << "left";
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(Entries(dir.path), 9u);
    ASSERT_TRUE(Write("next.out", "next"));
    EXPECT_EQ(Entries(dir.path), 9u);
}
