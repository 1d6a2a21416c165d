// A write that fails on the file system it goes to leaves the file it would have replaced byte for
// byte as it was. The target lies on a small memory file system of the run's own, mounted in a
// mount namespace of its own (nothing outside the run sees it) and filled to its last page before
// the program starts, so that the new file's first write fails with ENOSPC. A run that may not make
// a mount namespace skips, saying so.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/write_roads.h"

namespace {

constexpr int NO_NAMESPACE_STATUS = 97;
const char* const kUnshare = "/usr/bin/unshare";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs tarko on model (cant.mod in dir unless named) with the program p.prg, its output file system
// "small" mounted, holding target with old and filled up. Afterwards after.bin holds what target
// then held and left.txt the names on the small file system.
TarkoRun RunOnFullFileSystem(const TempFolder& dir, const std::string& target, const std::string& old,
                             const std::string& model = "cant.mod")
{
    std::filesystem::create_directory(dir.File("small"));
    std::ofstream(dir.File("old.bin"), std::ios::binary) << old;
    const std::string script =
        "mount -t tmpfs -o size=64k tarko_test small || exit 97\n"
        "cp old.bin 'small/" + target + "' || exit 97\n"
        "yes filler > small/fill 2> fill.err\n"
        "\"$1\" " + model + " -P \"$PWD/p.prg\"\n"
        "status=$?\n"
        "cp 'small/" + target + "' after.bin\n"
        "ls -A small > left.txt\n"
        "exit $status\n";
    return RunBuiltProgram(kUnshare, dir.path,
                           {"--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh",
                            std::string(TARKO_BINARY_DIR) + "/tarko"});
}

// The times text occurs in out.
int CountOf(const std::string& out, const std::string& text)
{
    int n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) n++;
    return n;
}

}  // namespace

// File Export, Save As, a script's pictures and a listing onto a full file system: each says why,
// the run ends with status 2, the old file is unchanged and no temporary file is left beside it.
TEST(FailedWriteKeepsOldFile, AFullFileSystemLeavesTheOldFileAsItWas)
{
    if (!std::filesystem::exists(kUnshare)) GTEST_SKIP() << "no " << kUnshare << " to make a mount namespace";
    const struct {
        const char* name;
        const char* target;
        std::string program;
        const char* said;  // the failure's words
    } cases[] = {
        {"File Export Analysis Model, NASTRAN", "old.nas",
         "{FTM}<@14001><SP><@19000>V<OK>\nsmall/old.nas<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n",
         "/small/old.nas: No space left on device."},
        {"File Save As", "old.mod", "{FA}small/old.mod<OK>\n#OPT(Y)\n", "small/old.mod: No space left on device"},
        {"script picture save, plain metafile", "old.wmf", "#RUN(pic.bas)\n",
         "/small/old.wmf: No space left on device."},
        {"File Export Geometry, STL", "old.stl", "{FTG}<@14003><SP><OK>small/old.stl<OK>#OPT(Y)\n<@12503><SP><OK>\n",
         "small/old.stl: No space left on device."},
        {"script picture save, JPEG", "old.jpg", "#RUN(jpg.bas)\n", "/small/old.jpg: No space left on device."},
        // A listing is appended to the file it goes to; one that cannot be written whole is taken off.
        {"a listing appended to its file", "old.lst",
         "{~1573}<@13003><ON><@12001><PUSH>small/old.lst<OK>#OPT(N)\n<OK>\n{~1558}<@12503><PUSH><OK>\n<OK>\n",
         "/small/old.lst: No space left on device."},
    };
    // Nearly a page of the file system: a listing appended to it needs a page that is not there.
    const std::string old = std::string("older bytes\r\n\0kept whole\n", 26) + std::string(4060, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
        std::ofstream(dir.File("pic.bas")) << "Print \"picture \" & zub_FilePictSave(\"small/old.wmf\", 2)\n";
        std::ofstream(dir.File("jpg.bas")) << "Print \"picture \" & zub_FilePictSave(\"small/old.jpg\", 4)\n";
        std::ofstream(dir.File("p.prg")) << c.program << "#ECHO(program done)\n";
        const TarkoRun run = RunOnFullFileSystem(dir, c.target, old);
        if (run.status == NO_NAMESPACE_STATUS) GTEST_SKIP() << "this test may not mount a file system of its own";
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Errors have Occurred", run.out.find(c.said)), std::string::npos) << run.out;
        if (c.said[0] == '/') EXPECT_NE(run.out.find("Error Writing File"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        EXPECT_EQ(ReadBytes(dir.File("after.bin")), old);
        EXPECT_EQ(ReadBytes(dir.File("left.txt")), "fill\n" + std::string(c.target) + "\n");
    }
}

// Every writer of the menus (each analysis program's deck, the neutral file, messages, pictures,
// geometry and listings) onto a full file system: the old file is kept byte for byte, nothing is
// left beside it, the failure is said and the run ends with status 2.
TEST(FailedWriteKeepsOldFile, EveryWriterOnAFullFileSystemKeepsTheOldFile)
{
    if (!std::filesystem::exists(kUnshare)) GTEST_SKIP() << "no " << kUnshare << " to make a mount namespace";
    // A few pages: more than one buffer of any writer, so that its writes fail before its close.
    const std::string old = std::string("older bytes\r\n\0kept whole\n", 26) + std::string(9000, 'x');
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    for (const FailedWriteCase& c : kFailedWrites) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(dir.File("small"), ec);
        std::ofstream(dir.File("p.prg")) << FailedWriteProgram(c.program, "small/old.out") << "#ECHO(program done)\n";
        const TarkoRun run = RunOnFullFileSystem(dir, "old.out", old);
        if (run.status == NO_NAMESPACE_STATUS) GTEST_SKIP() << "this test may not mount a file system of its own";
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find("small/old.out: No space left on device"), std::string::npos) << run.out;
        // The failure closes its command as every error does, once.
        EXPECT_NE(run.out.find("Errors have Occurred", run.out.find("small/old.out: No space left on device")),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(CountOf(run.out, "Errors have Occurred"), 1) << run.out;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        EXPECT_EQ(ReadBytes(dir.File("after.bin")), old);
        EXPECT_EQ(ReadBytes(dir.File("left.txt")), "fill\nold.out\n");
    }
}

// A script whose writes fail on a full file system, one after the other (each writer would close
// its own call): the run ends 2 and the script closes once, after its last line.
TEST(FailedWriteKeepsOldFile, AScriptWhoseWritesFailClosesOnceAtItsEnd)
{
    if (!std::filesystem::exists(kUnshare)) GTEST_SKIP() << "no " << kUnshare << " to make a mount namespace";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    std::ofstream(dir.File("w.bas")) << "Print zub_FileNeutralWrite(\"small/old.neu\")\n"
                                        "Print zub_FileNeutralWrite(\"small/old.neu\")\n"
                                        "Print zub_FilePictSave(\"small/old.neu\", 2)\nPrint \"script ends\"\n";
    std::ofstream(dir.File("p.prg")) << "#RUN(w.bas)\n#ECHO(program done)\n";
    const std::string old = std::string("older bytes\r\n\0kept whole\n", 26) + std::string(9000, 'x');
    const TarkoRun run = RunOnFullFileSystem(dir, "old.neu", old);
    if (run.status == NO_NAMESPACE_STATUS) GTEST_SKIP() << "this test may not mount a file system of its own";
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(CountOf(run.out, "small/old.neu: No space left on device"), 3) << run.out;
    EXPECT_EQ(CountOf(run.out, "Errors have Occurred"), 1) << run.out;
    EXPECT_LT(run.out.find("script ends"), run.out.find("Errors have Occurred")) << run.out;
    EXPECT_LT(run.out.find("Errors have Occurred"), run.out.find("program done")) << run.out;
    EXPECT_EQ(ReadBytes(dir.File("after.bin")), old);
}

// A start where the program may not write: its run's folder (the scratch files and the settings),
// or the settings' folder alone. The start says why, and the run ends 2 with its closing line once.
TEST(FailedWriteKeepsOldFile, AStartWhereItMayNotWriteClosesWithTheSummary)
{
    const char* const setpriv = "/usr/bin/setpriv";
    const bool root = geteuid() == 0;
    if (root && !std::filesystem::exists(setpriv)) GTEST_SKIP() << "the superuser, and no " << setpriv << " to run as another";
    const struct {
        const char* name;
        bool folderReadOnly;  // else the settings' folder alone
        const char* said;
    } cases[] = {
        {"the run's folder", true, "Unable to Allocate Scroll Buffer File"},
        {"the settings' folder", false, "Unable to acces the TARKO.INI file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
        std::ofstream(dir.File("p.prg")) << "#ECHO(program done)\n";
        std::filesystem::create_directory(dir.File("settings"));
        std::filesystem::permissions(dir.File("settings"), std::filesystem::perms(0555));
        std::filesystem::permissions(dir.path, c.folderReadOnly ? std::filesystem::perms(0555) : std::filesystem::perms::all);
        for (const char* n : {"cant.mod", "p.prg"}) std::filesystem::permissions(dir.File(n), std::filesystem::perms(0666));
        const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
        TarkoRunOptions options;
        options.env = {{"XDG_CONFIG_HOME", c.folderReadOnly ? dir.File(".config") : dir.File("settings")}};
        const TarkoRun run =
            root ? RunBuiltProgram(setpriv, dir.path,
                                   {"--reuid=65534", "--regid=65534", "--clear-groups", tarko, "cant.mod", "-P", "p.prg"},
                                   "", options)
                 : RunBuiltProgram(tarko, dir.path, {"cant.mod", "-P", "p.prg"}, "", options);
        std::filesystem::permissions(dir.path, std::filesystem::perms::all);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_EQ(CountOf(run.out, "Errors have Occurred"), 1) << run.out;
        EXPECT_LT(run.out.find(c.said), run.out.find("Errors have Occurred")) << run.out;
    }
}

// Every writer of the menus onto a file whose name takes nearly a folder's 255 bytes: the file is
// replaced by the new one, and nothing is left beside it.
TEST(FailedWriteKeepsOldFile, EveryWriterWritesANameNearTheFolderLimit)
{
    const std::string old = "older bytes\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    const std::string name = std::string(250, 'n') + ".out";
    for (const FailedWriteCase& c : kFailedWrites) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.File(name), std::ios::binary | std::ios::trunc) << old;
        std::ofstream(dir.File("p.prg")) << FailedWriteProgram(c.program, name) << "#ECHO(program done)\n";
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "p.prg"});
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("too long"), std::string::npos) << run.out;
        EXPECT_NE(ReadBytes(dir.File(name)), old) << run.out;
        std::set<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) left.insert(e.path().filename().string());
        left.erase(".config");
        left.erase("QLSTART");  // the Olmid deck's job file, of a name of its own
        EXPECT_EQ(left, (std::set<std::string>{"cant.mod", "p.prg", name})) << run.out;
    }
}

// File Save of a model that lies on a full file system: the model file is as it was.
TEST(FailedWriteKeepsOldFile, FileSaveOnAFullFileSystemKeepsTheModelFile)
{
    if (!std::filesystem::exists(kUnshare)) GTEST_SKIP() << "no " << kUnshare << " to make a mount namespace";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    const std::string old = ReadBytes(dir.File("cant.mod"));
    std::ofstream(dir.File("p.prg")) << "#DEF(X, 5)\n{FS}\n#OPT(Y)\n#ECHO(program done)\n";
    const TarkoRun run = RunOnFullFileSystem(dir, "old.mod", old, "small/old.mod");
    if (run.status == NO_NAMESPACE_STATUS) GTEST_SKIP() << "this test may not mount a file system of its own";
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("small/old.mod: No space left on device"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(dir.File("after.bin")), old);
    EXPECT_EQ(ReadBytes(dir.File("left.txt")), "fill\nold.mod\n");
}

// A material saved to a library on a full file system: the entry is added to the library's end in
// place, and one that cannot be written whole is taken off again.
TEST(FailedWriteKeepsOldFile, ALibraryEntryThatCannotBeWrittenLeavesTheLibraryAsItWas)
{
    if (!std::filesystem::exists(kUnshare)) GTEST_SKIP() << "no " << kUnshare << " to make a mount namespace";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nMaterialLib=small/material.zub\n";
    std::ofstream(dir.File("p.prg")) << "{~1222}<@11401>steel<@12509><PUSH>#OPT(Y)\n<Esc>\n#ECHO(program done)\n";
    // A library of one entry, made the same way where there is room.
    std::filesystem::create_directory(dir.File("small"));
    const TarkoRun made = RunTarko(dir.path, {"cant.mod", "-P", "p.prg"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const std::string old = ReadBytes(dir.File("small/material.zub"));
    ASSERT_NE(old.find("steel"), std::string::npos) << old;
    std::filesystem::remove(dir.File("small/material.zub"));
    const TarkoRun run = RunOnFullFileSystem(dir, "material.zub", old);
    if (run.status == NO_NAMESPACE_STATUS) GTEST_SKIP() << "this test may not mount a file system of its own";
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Error Writing File"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("small/material.zub: No space left on device."), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(dir.File("after.bin")), old);
    EXPECT_EQ(ReadBytes(dir.File("left.txt")), "fill\nmaterial.zub\n");
}

// A folder on a read-only mount of the run's own (the tests run as the superuser, whom a folder's
// permissions do not stop): every write from the menus and scripts into it is refused with the
// system's reason and status 2, and the folder holds what it held.
TEST(FailedWriteKeepsOldFile, AReadOnlyFolderRefusesEveryWriteAndKeepsItsFiles)
{
    if (!std::filesystem::exists(kUnshare)) GTEST_SKIP() << "no " << kUnshare << " to make a mount namespace";
    const struct {
        const char* name;
        std::string program;  // writes ro/old.out
    } cases[] = {
        {"File Export Analysis Model, NASTRAN", "{FTM}<@14001><SP><@19000>V<OK>\nro/old.out<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n"},
        {"File Export TARKO Neutral", "{~1039}ro/old.out<OK>\n#OPT(Y)\n<OK>\n"},
        {"File Messages Save", "{~1014}ro/old.out<OK>\n#OPT(Y)\n"},
        {"File Picture Save", "{~1010}ro/old.out<OK>\n#OPT(Y)\n#OPT(N)\n"},
        {"File Export Geometry, STL", "{FTG}<@14003><SP><OK>ro/old.out<OK>#OPT(Y)\n<@12503><SP><OK>\n"},
        {"File Export Geometry, VRML", "{FTG}<@14004><SP><OK><@14002><SP><OK>ro/old.out<OK>#OPT(Y)\n"},
        {"List Destination File, then a listing",
         "{~1573}<@13003><ON><@12001><PUSH>ro/old.out<OK>#OPT(Y)\n<OK>\n{~1558}<@12503><PUSH><OK>\n<OK>\n"},
        {"File Save As", "{FA}ro/old.out<OK>\n#OPT(Y)\n"},
        {"script picture save", "#RUN(pic.bas)\n"},
    };
    const std::string old = "older bytes\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
        std::filesystem::create_directory(dir.File("ro"));
        std::ofstream(dir.File("ro/old.out"), std::ios::binary) << old;
        std::ofstream(dir.File("pic.bas")) << "Print \"picture \" & zub_FilePictSave(\"ro/old.out\", 1)\n";
        std::ofstream(dir.File("p.prg")) << c.program << "#ECHO(program done)\n";
        const std::string script = "mount --bind ro ro && mount -o remount,bind,ro ro || exit 97\n"
                                   "\"$1\" cant.mod -P p.prg\n";
        const TarkoRun run = RunBuiltProgram(kUnshare, dir.path,
                                             {"--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh",
                                              std::string(TARKO_BINARY_DIR) + "/tarko"});
        if (run.status == NO_NAMESPACE_STATUS) GTEST_SKIP() << "this test may not mount a folder read-only";
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find("old.out: Read-only file system"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        EXPECT_EQ(ReadBytes(dir.File("ro/old.out")), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("ro")), {}), 1) << "a file was added";
    }
}

// A file this user may not write, in a folder that takes new files: a read-only file of the user's
// own, and another user's file. Every write onto it is refused with "Permission denied" and status
// 2, the file byte-equal, and nothing is added beside it. The run is made as a user who is not the
// superuser (whom no permission stops) where the test may change to one, else as the test's user
// when that is not the superuser.
TEST(FailedWriteKeepsOldFile, AFileThisUserMayNotWriteIsRefusedByEveryWrite)
{
    const char* const setpriv = "/usr/bin/setpriv";
    const bool root = geteuid() == 0;
    if (root && !std::filesystem::exists(setpriv)) GTEST_SKIP() << "the superuser, and no " << setpriv << " to run as another";
    const struct {
        const char* name;
        std::string program;  // writes old.out
    } cases[] = {
        {"File Export Analysis Model, NASTRAN", "{FTM}<@14001><SP><@19000>V<OK>\nold.out<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n"},
        {"File Export TARKO Neutral", "{~1039}old.out<OK>\n#OPT(Y)\n<OK>\n"},
        {"File Messages Save", "{~1014}old.out<OK>\n#OPT(Y)\n"},
        {"File Picture Save", "{~1010}old.out<OK>\n#OPT(Y)\n#OPT(N)\n"},
        {"File Export Geometry, STL", "{FTG}<@14003><SP><OK>old.out<OK>#OPT(Y)\n<@12503><SP><OK>\n"},
        {"List Destination File, then a listing",
         "{~1573}<@13003><ON><@12001><PUSH>old.out<OK>#OPT(Y)\n<OK>\n{~1558}<@12503><PUSH><OK>\n<OK>\n"},
        {"File Save As", "{FA}old.out<OK>\n#OPT(Y)\n"},
        {"script picture save", "#RUN(pic.bas)\n"},
    };
    const std::string old = "older bytes\n";
    // 0444: read-only; 0644 with the superuser running as another user: another user's file.
    for (const std::filesystem::perms mode : {std::filesystem::perms(0444), std::filesystem::perms(0644)}) {
        if (!root && mode == std::filesystem::perms(0644)) continue;  // the test's user owns what it makes
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == std::filesystem::perms(0444) ? ", read-only" : ", another user's"));
            TempFolder dir;
            ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
            std::ofstream(dir.File("old.out"), std::ios::binary) << old;
            std::ofstream(dir.File("pic.bas")) << "Print \"picture \" & zub_FilePictSave(\"old.out\", 1)\n";
            std::ofstream(dir.File("p.prg")) << c.program << "#ECHO(program done)\n";
            std::filesystem::permissions(dir.File("old.out"), mode);
            std::filesystem::permissions(dir.path, std::filesystem::perms::all);
            for (const char* n : {"cant.mod", "pic.bas", "p.prg"}) std::filesystem::permissions(dir.File(n), std::filesystem::perms(0666));
            const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
            const TarkoRun run =
                root ? RunBuiltProgram(setpriv, dir.path,
                                       {"--reuid=65534", "--regid=65534", "--clear-groups", tarko, "cant.mod", "-P", "p.prg"})
                     : RunBuiltProgram(tarko, dir.path, {"cant.mod", "-P", "p.prg"});
            EXPECT_EQ(run.status, 2) << run.out << run.err;
            EXPECT_NE(run.out.find("old.out: Permission denied"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
            EXPECT_EQ(ReadBytes(dir.File("old.out")), old);
            for (const auto& e : std::filesystem::directory_iterator(dir.path))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    }
}
