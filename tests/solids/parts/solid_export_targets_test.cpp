// The solid exports of File, Export, Geometry (part files of both engines, STEP, IGES) as a program
// file makes them, onto what may stand at the chosen name: the test's own full device, a link, and
// an old file on a full file system. The device stays a device, a link stays a link, an old file
// stays until a new one replaces it whole, and every failure is said with status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string BIN = TARKO_BINARY_DIR;

struct SolidExport {
    const char* name;
    const char* program;    // up to the file dialog, whose answer follows
    const char* afterFile;  // what follows an accepted file (IGES selects the solids then)
    const char* begins;     // what a written file begins with
    const char* part = "b.x_t";  // the part file the solid is read from (its engine's)
};

const SolidExport kExports[] = {
    {"part file", "{FTG}<@14001><SP><OK><@12503><SP><OK>", "", "**"},
    {"part file of the second engine", "{FTG}<@14002><SP><OK><@12503><SP><OK>", "", "**", "b.sat"},
    {"STEP", "{FTG}<@14005><SP><OK><@12503><SP><OK>", "", "ISO-10303-21;"},
    {"IGES", "{FTG}<@14006><SP><OK>", "#DELAY(1)\n<@12503><SP><OK>\n", ""},
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A model with no entities and a block part file of each engine beside it; the program reads the
// block of its export first.
void MakeBlockModel(const TempFolder& dir)
{
    for (const char* engine : {"para", "acis"})
        ASSERT_EQ(RunBuiltProgram(BIN + "/tools/enginetool", dir.path,
                                  {BIN + "/lib" + engine + "engine.so", "block", "10", "20", "30", "--save",
                                   engine == std::string("para") ? "b.x_t" : "b.sat"})
                      .status,
                  0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(BIN + "/tools/dbtool", dir.path, {"load", "s.mod", "empty.txt"}).status, 0);
}

std::string ExportProgram(const SolidExport& e, const std::string& target, bool accepted = true)
{
    return "#DELAY(1)\n{FIG}" + std::string(e.part) + "<OK><@10002>1<OK>#OPT(Y)\n" + e.program + target +
           "<OK>\n#OPT(Y)\n" + (accepted ? e.afterFile : "") + "#ECHO(program done)\n";
}

}  // namespace

TEST(SolidExportTargets, OntoAFullDeviceEachSaysWhyAndTheDeviceStays)
{
    TempFolder dir;
    const std::string full = FullDevicePath(dir.path);
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    MakeBlockModel(dir);
    for (const SolidExport& e : kExports) {
        SCOPED_TRACE(e.name);
        // The part file is written into the device, whose writes fail; the front ends rename a
        // finished file into place, which the device is refused for.
        const bool partFile = e.begins == std::string("**");
        std::ofstream(dir.File("w.prg")) << ExportProgram(e, "full.dev", partFile);
        const TarkoRun run = RunTarko(dir.path, {"s.mod", "-P", "w.prg"});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        const std::string said = partFile ? "Error Writing File full.dev: No space left on device."
                                          : "Unable to Open File full.dev: is a device, not a file.";
        EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        EXPECT_TRUE(IsFullDevice(full)) << "the device was replaced";
    }
}

TEST(SolidExportTargets, ThroughALinkTheFileItNamesIsReplacedAndTheLinkKept)
{
    TempFolder dir;
    MakeBlockModel(dir);
    for (const SolidExport& e : kExports) {
        SCOPED_TRACE(e.name);
        std::filesystem::remove(dir.File("link.out"));
        std::ofstream(dir.File("real.out")) << "old bytes\n";
        ASSERT_EQ(symlink("real.out", dir.File("link.out").c_str()), 0);
        std::ofstream(dir.File("w.prg")) << ExportProgram(e, "link.out");
        const TarkoRun run = RunTarko(dir.path, {"s.mod", "-P", "w.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        struct stat st;
        ASSERT_EQ(lstat(dir.File("link.out").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
        const std::string now = ReadBytes(dir.File("real.out"));
        EXPECT_EQ(now.rfind(e.begins, 0), 0u) << now.substr(0, 80);
        EXPECT_GT(now.size(), 100u);
    }
}

// On a full file system of the run's own (a mount namespace of its own; skipped where the run may
// not make one) no export can write its file: the old file is kept byte for byte, the failure is
// said and the run ends with status 2.
TEST(SolidExportTargets, AnExportThatCannotBeWrittenKeepsTheOldFile)
{
    const char* const unshare = "/usr/bin/unshare";
    if (!std::filesystem::exists(unshare)) GTEST_SKIP() << "no " << unshare << " to make a mount namespace";
    for (const SolidExport& e : kExports) {
        SCOPED_TRACE(e.name);
        TempFolder dir;
        MakeBlockModel(dir);
        std::filesystem::create_directory(dir.File("small"));
        const std::string old = std::string("older bytes\r\n\0kept whole\n", 26);
        std::ofstream(dir.File("old.bin"), std::ios::binary) << old;
        std::ofstream(dir.File("w.prg")) << ExportProgram(e, "small/old.out");
        const std::string script = "mount -t tmpfs -o size=64k tarko_test small || exit 97\n"
                                   "cp old.bin small/old.out || exit 97\n"
                                   "yes filler > small/fill 2> fill.err\n"
                                   "\"$1\" s.mod -P w.prg\n"
                                   "status=$?\n"
                                   "cp small/old.out after.bin\n"
                                   "ls -A small > left.txt\n"
                                   "exit $status\n";
        const TarkoRun run = RunBuiltProgram(unshare, dir.path,
                                             {"--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh",
                                              BIN + "/tarko"});
        if (run.status == 97) GTEST_SKIP() << "this test may not mount a file system of its own";
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find("Error Writing File small/old.out: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        EXPECT_EQ(ReadBytes(dir.File("after.bin")), old);
        EXPECT_EQ(ReadBytes(dir.File("left.txt")), "fill\nold.out\n");
    }
}
