// Writes from the menus onto a full device, as a program file makes them: every one says "Error
// Writing File" with the system's reason, the run ends with status 2, and the device is still the
// device. A write through a link replaces the file the link names and keeps the link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"
#include "tests/support/write_roads.h"

namespace {

std::string FailedWriteText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FailedWrites, EveryMenuWriteOntoAFullDeviceSaysWhyAndEndsWithStatus2)
{
    TempFolder dir;
    const std::string full = FullDevicePath(dir.path);
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    for (const FailedWriteCase& c : kFailedWrites) {
        SCOPED_TRACE(c.name);
        // A device of its own for each write: one replaced fails its own row only.
        std::filesystem::remove(full);
        ASSERT_EQ(FullDevicePath(dir.path), full);
        std::ofstream(dir.File("write.prg")) << FailedWriteProgram(c.program, "full.dev") << "#ECHO(program done)\n";
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "write.prg"});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        // Said once: by the writer, or after it when the writer said nothing or only that its
        // output is incomplete.
        const std::string said = "Error Writing File full.dev: No space left on device.";
        const size_t first = run.out.find(said);
        EXPECT_NE(first, std::string::npos) << run.out;
        if (first != std::string::npos) EXPECT_EQ(run.out.find(said, first + 1), std::string::npos) << run.out;
        // The device opens; only its writes fail.
        EXPECT_EQ(run.out.find("Unable to Open File"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        EXPECT_TRUE(IsFullDevice(full)) << "the device was replaced";
    }
}

// A script's picture of each kind (bitmap, metafile, placeable metafile, JPEG) onto the device: the
// same words once, status 2, the device kept.
TEST(FailedWrites, EveryScriptPictureOntoAFullDeviceSaysWhy)
{
    TempFolder dir;
    const std::string full = FullDevicePath(dir.path);
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE("picture kind " + std::to_string(kind));
        std::filesystem::remove(full);
        ASSERT_EQ(FullDevicePath(dir.path), full);
        std::ofstream(dir.File("pic.bas")) << "Print \"picture \" & zub_FilePictSave(\"full.dev\", " << kind << ")\n";
        std::ofstream(dir.File("write.prg")) << "#RUN(pic.bas)\n#ECHO(program done)\n";
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "write.prg"});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        const std::string said = "Error Writing File " + full + ": No space left on device.";
        const size_t first = run.out.find(said);
        EXPECT_NE(first, std::string::npos) << run.out;
        if (first != std::string::npos) EXPECT_EQ(run.out.find(said, first + 1), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("picture 0"), std::string::npos) << run.out;
        EXPECT_TRUE(IsFullDevice(full)) << "the device was replaced";
    }
}

// Through a link: the file it names gets the new deck, the link stays a link, and nothing else is
// left beside them.
TEST(FailedWrites, AnExportThroughALinkReplacesTheFileItNames)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    std::ofstream(dir.File("real.nas")) << "old bytes\n";
    ASSERT_EQ(symlink("real.nas", dir.File("link.nas").c_str()), 0);
    std::ofstream(dir.File("write.prg")) << FailedWriteProgram(kFailedWrites[0].program, "link.nas") << "#ECHO(program done)\n";
    const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "write.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    struct stat st;
    ASSERT_EQ(lstat(dir.File("link.nas").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(FailedWriteText(dir.File("real.nas")).find("ENDDATA"), std::string::npos);
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "cant.mod" || n == "real.nas" || n == "link.nas" || n == "write.prg") << "left: " << n;
    }
}

// The other menu writes through a link, the same way.
TEST(FailedWrites, EveryMenuWriteThroughALinkReplacesTheFileItNames)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    const FailedWriteCase cases[] = {
        kFailedWrites[2],  // neutral
        kFailedWrites[3],  // messages
        kFailedWrites[4],  // picture
        kFailedWrites[6],  // STL
        kFailedWrites[7],  // VRML
        kFailedWrites[8],  // listing
        {"File Save As", "{FA}@<OK>\n#OPT(Y)\n"},
    };
    for (const FailedWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.File("link.out"));
        std::ofstream(dir.File("real.out")) << "old bytes\n";
        ASSERT_EQ(symlink("real.out", dir.File("link.out").c_str()), 0);
        std::ofstream(dir.File("write.prg")) << FailedWriteProgram(c.program, "link.out") << "#ECHO(program done)\n";
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "write.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        struct stat st;
        ASSERT_EQ(lstat(dir.File("link.out").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
        const std::string now = FailedWriteText(dir.File("real.out"));
        EXPECT_GT(now.size(), 20u);
        EXPECT_EQ(now.find("old bytes"), std::string::npos) << "the file the link names was not replaced";
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
            const std::string n = e.path().filename().string();
            EXPECT_TRUE(n == "cant.mod" || n == "real.out" || n == "link.out" || n == "write.prg") << "left: " << n;
        }
    }
}

// What killed writes left beside an export's target (its temporary files, named for their process)
// goes with the next run that writes there, whatever name it writes; a running process's file, and
// names that are not the rule's, stay.
TEST(FailedWrites, TheNextExportRemovesWhatKilledExportsLeft)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child), alive = std::to_string(getpid());
    const std::string gone[] = {".deck.nas.tarko." + dead + ".tmp", ".deck.nas.tarko." + dead + ".3.tmp",
                                ".other.nas.tarko." + dead + ".tmp"};
    // The user's own "<name>.<number>.tmp" is never taken for one of the rule's.
    const std::string kept[] = {".deck.nas.tarko." + alive + ".tmp", ".deck.nas.tarko." + dead + ".tmp.keep",
                                "deck.nas." + dead + ".tmp", "results.123456.tmp", "my report.5000.tmp"};
    for (const std::string& n : gone) std::ofstream(dir.File(n)) << "half a deck";
    for (const std::string& n : kept) std::ofstream(dir.File(n)) << "kept";
    std::ofstream(dir.File("write.prg")) << FailedWriteProgram(kFailedWrites[0].program, "deck.nas") << "#ECHO(program done)\n";
    const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "write.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(FailedWriteText(dir.File("deck.nas")).find("ENDDATA"), std::string::npos);
    for (const std::string& n : gone) EXPECT_FALSE(std::filesystem::exists(dir.File(n))) << n;
    for (const std::string& n : kept) EXPECT_EQ(FailedWriteText(dir.File(n)), "kept") << n;
}
