// A GiB of zeros given as the input of each program, start switch and import menu: refused with a
// message and a nonzero status, no output made, and the program stays small while it refuses it (a reader that
// takes the file whole, or holds it while it looks for a line, grows past a GiB).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/peak_run.h"
#include "tests/support/tarko_child.h"

namespace {

// Sets a variable of the environment the children inherit, and puts the old value back.
struct ZeroInputsEnv {
    std::string name;
    bool had = false;
    std::string old;
    ZeroInputsEnv(const char* n, const std::string& value) : name(n)
    {
        if (const char* v = std::getenv(n)) had = true, old = v;
        setenv(n, value.c_str(), 1);
    }
    ~ZeroInputsEnv() { had ? setenv(name.c_str(), old.c_str(), 1) : unsetenv(name.c_str()); }
};


struct ZeroInputsCase {
    const char* name;
    std::string program;
    std::vector<std::string> args;  // "IN" stands for the input's name
    const char* input;
    const char* programFile = "";  // run.prg beside the input, for a menu's read
};

std::vector<ZeroInputsCase> ZeroInputsCases()
{
    const std::string bin = TARKO_BINARY_DIR, engine = bin + "/libparaengine.so";
    return {
        {"tetmeshtool", bin + "/tetmeshtool", {"IN", "out.msh"}, "in.msh"},
        {"meshqa", bin + "/tools/meshqa", {"--geo", "out.geo", "IN"}, "in.msh"},
        {"meshdemo", bin + "/tools/meshdemo", {"IN", "out.msh"}, "in.geo"},
        {"dbtool load", bin + "/tools/dbtool", {"load", "out.mod", "IN"}, "in.txt"},
        {"nasdeck", bin + "/tools/nasdeck", {"IN", "out.nas"}, "in.mod"},
        {"nasread", bin + "/tools/nasread", {"IN"}, "in.nas"},
        {"resread nastran", bin + "/tools/resread", {"nastran", "IN"}, "in.f06"},
        {"resread unv", bin + "/tools/resread", {"unv", "IN"}, "in.unv"},
        {"rqldump", bin + "/tools/rqldump", {"IN"}, "in.rql"},
        {"ipctool poke", bin + "/tools/ipctool", {"poke", "PRG", "x", "--data", "IN"}, "in.dat"},
        {"enginetool --wrap", bin + "/tools/enginetool", {engine, "--wrap", "IN", "--save", "out.x_t"}, "in.brep"},
        {"modconv_71", bin + "/modconv_71", {"IN"}, "in.mod"},
        {"modconv_60", bin + "/modconv_60", {"IN"}, "old.mod"},
        {"tarko -P", bin + "/tarko", {"-P", "IN"}, "in.prg"},
        {"tarko -P script", bin + "/tarko", {"-P", "IN"}, "in.bas"},
        {"tarko -PF", bin + "/tarko", {"-PF", "IN"}, "handover.txt"},
        {"tarko -IGES", bin + "/tarko", {"-IGES", "IN"}, "in.igs"},
        {"tarko deck", bin + "/tarko", {"IN"}, "in.nas"},
        {"tarko model", bin + "/tarko", {"IN"}, "in.mod"},
        {"tarko -NEUREAD", bin + "/tarko", {"-NEUREAD", "m.mod"}, "m.neu"},
        {"File Import Geometry, DXF", bin + "/tarko", {"-P", "run.prg"}, "in.dxf", "{FIG}in.dxf<OK><OK>\n"},
        {"File Import Geometry, STL", bin + "/tarko", {"-P", "run.prg"}, "in.stl", "{FIG}in.stl<OK><OK>\n"},
        {"File Import Geometry, SAT", bin + "/tarko", {"-P", "run.prg"}, "in.sat", "{FIG}in.sat<OK><OK>\n"},
        {"File Import Geometry, X_T", bin + "/tarko", {"-P", "run.prg"}, "in.x_t", "{FIG}in.x_t<OK><OK>\n"},
        {"File Import Neutral", bin + "/tarko", {"-P", "run.prg"}, "in.neu", "{~1035}in.neu<OK><OK>\n"},
        {"File Import Analysis Model, universal", bin + "/tarko", {"-P", "run.prg"}, "in.unv",
         "{FIM}<@14021><SP><OK>in.unv<OK>\n<OK>\n<OK>\n"},
    };
}

// Runs every case on a GiB input (sparse) that begins with head, and judges each run.
void RefuseGibInputs(const std::string& head)
{
    TempFolder root;
    int n = 0;
    for (const auto& c : ZeroInputsCases()) {
        // A binary STL file is any bytes after its head: random ones are read as triangles (zeros
        // hold none), so that reader is judged by the zeros alone.
        if (!head.empty() && std::string(c.name) == "File Import Geometry, STL") continue;
        SCOPED_TRACE(c.name);
        const std::string dir = root.File("c" + std::to_string(++n)), temp = dir + ".tmp";
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(temp);
        const ZeroInputsEnv headless("TARKO_HEADLESS", "1"), tmp("TMPDIR", temp), tmp2("TEMP", temp),
            config("XDG_CONFIG_HOME", temp + "/config"), run("XDG_RUNTIME_DIR", temp);
        const std::string in = dir + "/" + c.input;
        std::ofstream(in, std::ios::binary) << head;
        ASSERT_EQ(truncate(in.c_str(), int64_t(1) << 30), 0);  // sparse past the head: no disk used
        if (c.programFile[0] != '\0') std::ofstream(dir + "/run.prg") << c.programFile;
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(a == "IN" ? c.input : a);
        const auto start = std::chrono::steady_clock::now();
        const PeakRun r = RunWithPeak(c.program, args, dir, "", 120);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(r.status, 0) << r.said;
        EXPECT_LT(r.status, 128) << r.said;  // not killed by a signal
        EXPECT_GT(r.said.size(), 0u);
        EXPECT_LT(r.peakMegabytes, PEAK_RUN_LIMIT_MB) << r.said.substr(0, 2000);
        if (!head.empty()) {
            // Refused at its first block: at once (a loaded machine is given some seconds), in
            // one message, no line of it read as text.
            EXPECT_LT(seconds, 10.0) << r.said.substr(0, 2000);
            EXPECT_EQ(r.said.find("Line Truncated"), std::string::npos) << r.said.substr(0, 2000);
            EXPECT_LT(r.said.size(), 4000u) << r.said.substr(0, 4000);
        }
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == c.input || name == "said.txt" || name == "no_input.txt" || name == "run.prg")
                << "written: " << name;
        }
    }
}

}  // namespace

TEST(ZeroInputs, EveryProgramRefusesAGibOfZerosAndStaysSmall) { RefuseGibInputs(""); }

// Random bytes are no text either, and a GiB of them is refused as soon as zeros are: the same
// programs on a GiB that begins with 64 KiB of random bytes (the rest sparse, so that the case
// costs no disk).
TEST(ZeroInputs, EveryProgramRefusesAGibOfRandomBytesAtItsFirstBlock)
{
    std::mt19937 random(20270101);
    std::string head(65536, '\0');
    for (char& b : head) b = static_cast<char>(random());
    RefuseGibInputs(head);
}

// A settings file of zeros is no settings file: the program goes on with its defaults (the queue
// server, which needs its queue folder from it, stops saying so), stays small, and leaves the file
// as it was (a settings file is read anew at every look-up, so one read whole took 2 GB and the
// server minutes).
TEST(ZeroInputs, SettingsFilesOfZerosAreReadAsNoneAndKeptAsTheyWere)
{
    const std::string bin = TARKO_BINARY_DIR;
    TempFolder root;
    const std::string temp = root.File("tmp");
    std::filesystem::create_directories(temp);
    const ZeroInputsEnv headless("TARKO_HEADLESS", "1"), tmp("TMPDIR", temp), tmp2("TEMP", temp),
        config("XDG_CONFIG_HOME", temp + "/config"), run("XDG_RUNTIME_DIR", temp);
    const struct {
        const char* name;
        std::string program;  // copied into the case's folder when copied is set
        bool copied;
        const char* settings;
        int status;
        const char* says;
    } cases[] = {
        {"tarko", bin + "/tarko", false, "TARKO.INI", 0, "Ready."},
        {"welkservice", bin + "/queue/welkservice", true, "Welk.ini", 2, "the server stops"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root.File(c.name);
        std::filesystem::create_directories(dir);
        std::string program = c.program;
        if (c.copied) {
            program = dir + "/" + std::filesystem::path(c.program).filename().string();
            std::filesystem::copy_file(c.program, program);
        }
        const std::string settings = dir + "/" + c.settings;
        std::ofstream(settings).close();
        ASSERT_EQ(truncate(settings.c_str(), int64_t(1) << 30), 0);  // sparse: no disk used
        const PeakRun r = RunWithPeak(program, {}, dir, "", 120);
        EXPECT_EQ(r.status, c.status) << r.said;
        EXPECT_NE(r.said.find(c.says), std::string::npos) << r.said;
        EXPECT_LT(r.peakMegabytes, PEAK_RUN_LIMIT_MB);
        EXPECT_EQ(std::filesystem::file_size(settings), uintmax_t(1) << 30);
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == c.settings || e.path() == program || name == "said.txt" || name == "no_input.txt")
                << "written: " << name;
        }
    }
}
