// Every shipped tool and the main program's file switches as a new user tries them: inputs that are
// missing, a folder, a FIFO, a device, empty, zero-filled or random, and outputs that are a device, a
// FIFO (with a reader), a folder, a full device, a file with a second (hard) link, a symbolic link or
// a name in a folder mounted read-only for the run. A failure exits nonzero with a message; a
// device, FIFO or folder is what it was afterwards; an output replaces its file and leaves the other
// link's bytes as they were; nothing is left in the output's folder or in TMPDIR; no run waits on a
// FIFO or reads a device without end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/abq_fil_writer.h"
#include "tests/support/fifo_reader.h"
#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"

namespace fs = std::filesystem;

namespace {

const std::string BIN = TARKO_BINARY_DIR;

struct ToolRun {
    int status = -1;
    std::string said;  // standard output and error
};

// The status of a run whose folder could not be made read-only (no mount namespace to be had).
constexpr int NO_READ_ONLY_STATUS = 97;

// Runs program with args in folder, TMPDIR and TEMP set to temp, its settings and socket folders
// under logs, stdin from text; killed after 5 s (status 137), so that a run that waits on a FIFO or
// reads a device fails its case instead of stalling the test. A run that must read a large input
// through is given longer (seconds): it is judged by what it says and leaves, not by its speed.
// With readOnly the folder is mounted read-only for the run alone, in a mount namespace of its own.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
            const std::string& temp, const std::string& logs, const std::string& input = "", int seconds = 5,
            bool readOnly = false)
{
    const std::string in = logs + "/stdin.txt", out = logs + "/said.txt", run = logs + "/run";
    std::ofstream(in) << input;
    mkdir(run.c_str(), 0700);
    ToolRun result;
    // Everything the child needs is made before the fork: a test may have a thread running (a FIFO's
    // reader), and a child of a threaded process may only make async-signal-safe calls before exec
    // (under the address sanitizer a setenv there waited for good on the allocator's lock).
    std::vector<std::string> env;
    const std::pair<const char*, std::string> settings[] = {{"TARKO_HEADLESS", "1"},
                                                            {"TMPDIR", temp},
                                                            {"TEMP", temp},
                                                            {"XDG_RUNTIME_DIR", run},
                                                            {"XDG_CONFIG_HOME", logs + "/config"}};
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& [name, value] : settings)
            replaced = replaced || (std::strncmp(*e, name, std::strlen(name)) == 0 && (*e)[std::strlen(name)] == '=');
        if (!replaced) env.emplace_back(*e);
    }
    for (const auto& [name, value] : settings) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (i < 0 || o < 0) _exit(126);
        if (readOnly && (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                         mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0))
            _exit(NO_READ_ONLY_STATUS);
        if (chdir(folder.c_str()) != 0) _exit(126);
        dup2(i, 0);
        dup2(o, 1);
        dup2(o, 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream said(out);
    std::stringstream all;
    all << said.rdbuf();
    result.said = all.str();
    return result;
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

// What a target path is: 'r' regular, 'd' folder, 'p' FIFO, 'c' character device, '-' nothing.
char Kind(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return '-';
    return S_ISREG(st.st_mode) ? 'r' : S_ISDIR(st.st_mode) ? 'd' : S_ISFIFO(st.st_mode) ? 'p' : S_ISCHR(st.st_mode) ? 'c' : '?';
}

// One tool: how it is run with an input and an output name, and how a good input is made.
struct Tool {
    const char* name;
    std::string program;
    const char* outName;  // the output's file name (the converters derive it from the input's)
    const char* inName;
    // Writes a good input at path (dir is the case's folder).
    std::function<void(const std::string& path, const std::string& dir)> makeInput;
    std::function<std::vector<std::string>(const std::string& in, const std::string& out)> args;
    std::string stdinText;
    bool hasInput = true;
    bool hasOutput = true;
    bool missingIsNew = false;  // a missing input is a new one (the main program's model word)
    bool inputCases = true;     // its input is tried as missing, a folder ... (else only made)
    // Its input is a model, which is opened for writing (its journal lies beside it): in a
    // read-only folder the run stops at its input.
    bool opensModel = false;
};

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A unit square as a planar boundary and as a mesh of two triangles.
const char* const SQUARE_GEO = "Point(1) = {0, 0, 0, 0.25};\nPoint(2) = {1, 0, 0, 0.25};\nPoint(3) = {1, 1, 0, 0.25};\n"
                               "Point(4) = {0, 1, 0, 0.25};\nLine(1) = {1, 2};\nLine(2) = {2, 3};\nLine(3) = {3, 4};\n"
                               "Line(4) = {4, 1};\nCurve Loop(1) = {1, 2, 3, 4};\nPlane Surface(1) = {1};\n";
const char* const SQUARE_MSH = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n4\n1 0 0 0\n2 1 0 0\n3 1 1 0\n"
                               "4 0 1 0\n$EndNodes\n$Elements\n2\n1 2 2 1 1 1 2 3\n2 2 2 1 1 1 3 4\n$EndElements\n";

void MakeModel(const std::string& path, const std::string& dir)
{
    const TarkoRun r = RunBuiltProgram(BIN + "/tools/dbtool", dir,
                                       {"load", path, std::string(TARKO_FIXTURES) + "/models/plate_4x4.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
}

std::vector<Tool> Tools()
{
    auto text = [](const std::string& p, const std::string&) { WriteText(p, "abc\ndef\fghi\rjkl\n"); };
    auto inOut = [](const std::string& in, const std::string& out) { return std::vector<std::string>{in, out}; };
    std::vector<Tool> t = {
        {"fixrec", BIN + "/utilities/fixrec", "out.txt", "in.txt", text, inOut, "4\n"},
        {"fortcc", BIN + "/utilities/fortcc", "out.txt", "in.txt", text, inOut, ""},
        {"crlfconv", BIN + "/utilities/crlfconv", "out.txt", "in.txt", text, inOut, ""},
        {"menucomp", BIN + "/utilities/menucomp", "oemtest.zub", "menu.txt",
         [](const std::string& p, const std::string&) {
             WriteText(p, "POPUP \"Extra\"\nBEGIN\nMENUITEM \"One\", \"x\"\nEND\n");
         },
         inOut, ""},
        {"dbtool", BIN + "/tools/dbtool", "out.mod", "model.txt",
         [](const std::string& p, const std::string&) {
             fs::copy_file(std::string(TARKO_FIXTURES) + "/models/plate_4x4.txt", p);
         },
         [](const std::string& in, const std::string& out) { return std::vector<std::string>{"load", out, in}; }, ""},
        {"neutool", BIN + "/tools/neutool", "out.neu", "in.mod", MakeModel,
         [](const std::string& in, const std::string& out) { return std::vector<std::string>{"write", in, out}; }, ""},
        {"nasdeck", BIN + "/tools/nasdeck", "out.nas", "in.mod", MakeModel, inOut, ""},
        {"modconv_71", BIN + "/modconv_71", "in.neu", "in.mod", MakeModel,
         [](const std::string& in, const std::string&) { return std::vector<std::string>{in}; }, ""},
        {"welkclient", BIN + "/queue/welkclient", "formats.dat", "", nullptr,
         [](const std::string&, const std::string& out) { return std::vector<std::string>{"-cmd", out}; }, ""},
    };
    t.back().hasInput = false;
    // The old-model converters, each on a file of its own version.
    for (const char* name : {"modconv_60", "modconv_50", "modconv_45", "modconv_44"}) {
        const std::string v = name + 8;  // the version of the files it reads
        t.push_back({name, BIN + "/" + name, "old.neu", "old.mod",
                     [v](const std::string& p, const std::string& dir) {
                         const TarkoRun r = RunBuiltProgram("/usr/bin/python3", dir,
                                                            {std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py",
                                                             v, p, "--size", "7=72", "7:1:1-3"});
                         ASSERT_EQ(r.status, 0) << r.err;
                     },
                     [](const std::string& in, const std::string&) { return std::vector<std::string>{in}; }, ""});
    }
    const std::string engine = BIN + "/libparaengine.so";
    auto noOutput = [](Tool tool) {
        tool.hasOutput = false;
        return tool;
    };
    auto prg = [](const std::string& p, const std::string&) { WriteText(p, "$ nothing to do\n"); };
    t.push_back({"meshdemo", BIN + "/tools/meshdemo", "out.msh", "in.geo",
                 [](const std::string& p, const std::string&) { WriteText(p, SQUARE_GEO); }, inOut, ""});
    t.push_back({"meshdemo --from-model", BIN + "/tools/meshdemo", "out.msh", "in.mod", MakeModel,
                 [](const std::string& in, const std::string& out) {
                     return std::vector<std::string>{"--from-model", in, out};
                 },
                 ""});
    t.push_back({"meshqa --geo", BIN + "/tools/meshqa", "out.geo", "in.msh",
                 [](const std::string& p, const std::string&) { WriteText(p, SQUARE_MSH); },
                 [](const std::string& in, const std::string& out) {
                     return std::vector<std::string>{"--geo", out, in};
                 },
                 ""});
    // geomtool writes nothing of a model without curves: its model holds some.
    auto curvedModel = [](const std::string& path, const std::string& dir) {
        const TarkoRun r = RunBuiltProgram(BIN + "/tools/dbtool", dir,
                                           {"load", path, std::string(TARKO_FIXTURES) + "/models/mixed.txt"});
        ASSERT_EQ(r.status, 0) << r.err;
    };
    t.push_back({"geomtool", BIN + "/tools/geomtool", "out.msh", "in.mod", curvedModel,
                 [](const std::string& in, const std::string& out) {
                     return std::vector<std::string>{"sample", in, "curves", "4", out};
                 },
                 ""});
    t.push_back({"cfbtool list", BIN + "/tools/cfbtool", "", "in.mod", MakeModel,
                 [](const std::string& in, const std::string&) { return std::vector<std::string>{"list", in}; }, ""});
    t.back().hasOutput = false;
    t.push_back({"cfbtool create", BIN + "/tools/cfbtool", "out.cfb", "tree",
                 [](const std::string& p, const std::string&) {
                     fs::create_directory(p);
                     WriteText(p + "/a.txt", "stream a");
                 },
                 [](const std::string& in, const std::string& out) {
                     return std::vector<std::string>{"create", out, in};
                 },
                 ""});
    t.back().hasInput = false;  // its input is a folder
    t.push_back({"enginetool --wrap --save", BIN + "/tools/enginetool", "out.x_t", "in.brep",
                 [engine](const std::string& p, const std::string& dir) {
                     const TarkoRun r = RunBuiltProgram(BIN + "/tools/enginetool", dir,
                                                        {engine, "block", "1", "2", "3", "--save", "made.x_t", "--brep", p});
                     ASSERT_EQ(r.status, 0) << r.err;
                     fs::remove(dir + "/made.x_t");
                 },
                 [engine](const std::string& in, const std::string& out) {
                     return std::vector<std::string>{engine, "--wrap", in, "--save", out};
                 },
                 ""});
    t.push_back({"enginetool facet --stl", BIN + "/tools/enginetool", "out.stl", "", nullptr,
                 [engine](const std::string&, const std::string& out) {
                     return std::vector<std::string>{engine, "facet", "block", "1", "2", "3", "--stl", out};
                 },
                 ""});
    t.back().hasInput = false;
    t.push_back(noOutput({"enginetool --load", BIN + "/tools/enginetool", "", "in.x_t",
                          [engine](const std::string& p, const std::string& dir) {
                              const TarkoRun r = RunBuiltProgram(BIN + "/tools/enginetool", dir,
                                                                 {engine, "block", "1", "2", "3", "--save", p});
                              ASSERT_EQ(r.status, 0) << r.err;
                          },
                          [engine](const std::string& in, const std::string&) {
                              return std::vector<std::string>{engine, "--load", in};
                          },
                          ""}));
    // No server runs in the case's own socket folder: a good file is read, then the poke has no
    // one to go to.
    t.push_back(noOutput({"ipctool poke --data", BIN + "/tools/ipctool", "", "in.dat",
                          [](const std::string& p, const std::string&) { WriteText(p, "bytes"); },
                          [](const std::string& in, const std::string&) {
                              return std::vector<std::string>{"poke", "PRG", "x", "--data", in};
                          },
                          ""}));
    t.push_back(noOutput({"tarko -P", BIN + "/tarko", "", "in.prg", prg,
                          [](const std::string& in, const std::string&) { return std::vector<std::string>{"-P", in}; },
                          ""}));
    t.push_back(noOutput({"tarko -P script", BIN + "/tarko", "", "in.bas",
                          [](const std::string& p, const std::string&) { WriteText(p, "Sub Main\nEnd Sub\n"); },
                          [](const std::string& in, const std::string&) { return std::vector<std::string>{"-P", in}; },
                          ""}));
    t.push_back(noOutput({"tarko -N", BIN + "/tarko", "", "in.neu",
                          [](const std::string& p, const std::string& dir) {
                              MakeModel(dir + "/for_neu.mod", dir);
                              const TarkoRun r =
                                  RunBuiltProgram(BIN + "/tools/neutool", dir, {"write", dir + "/for_neu.mod", p});
                              ASSERT_EQ(r.status, 0) << r.err;
                              fs::remove(dir + "/for_neu.mod");
                          },
                          [](const std::string& in, const std::string&) { return std::vector<std::string>{"-N", in}; },
                          ""}));
    t.push_back(noOutput({"tarko -PF", BIN + "/tarko", "", "handover.txt",
                          [](const std::string& p, const std::string&) { WriteText(p, "\"\"\n-1\n\"\"\n\"\"\n"); },
                          [](const std::string& in, const std::string&) { return std::vector<std::string>{"-PF", in}; },
                          ""}));
    // The script function that saves the model under a new name, run from a script.
    t.push_back({"zub_FileSaveAs", BIN + "/tarko", "out.mod", "saveas.bas",
                 [](const std::string& p, const std::string&) {
                     WriteText(p, "Print \"saved as \" & zub_FileSaveAs(\"out.mod\")\n");
                 },
                 [](const std::string& in, const std::string&) { return std::vector<std::string>{"-P", in}; }, ""});
    t.back().inputCases = false;
    // The start-up files of the other switches and of a deck named as the model word.
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> before;
    } startFiles[] = {
        {"tarko -D", "in.dxf", {"-D"}},
        {"tarko -IGES", "in.igs", {"-IGES"}},
        {"tarko -SAT", "in.sat", {"-SAT"}},
        {"tarko -XMT", "in.x_t", {"-XMT"}},
        {"tarko -PP", "in.neu", {"-PP", "9"}},
        {"tarko DECK", "in.nas", {}},
    };
    for (const auto& f : startFiles) {
        const std::vector<std::string> before = f.before;
        t.push_back(noOutput({f.name, BIN + "/tarko", "", f.file, prg,
                              [before](const std::string& in, const std::string&) {
                                  std::vector<std::string> args = before;
                                  args.push_back(in);
                                  return args;
                              },
                              ""}));
    }
    t.push_back(noOutput({"tarko MODEL", BIN + "/tarko", "", "in.mod", MakeModel,
                          [](const std::string& in, const std::string&) { return std::vector<std::string>{in}; }, ""}));
    t.back().missingIsNew = true;
    t.push_back(noOutput({"tarko -NEU MODEL", BIN + "/tarko", "", "in.mod", MakeModel,
                          [](const std::string& in, const std::string&) {
                              return std::vector<std::string>{"-NEU", in};
                          },
                          ""}));
    t.back().missingIsNew = true;
    for (Tool& tool : t)
        for (const char* name : {"neutool", "nasdeck", "meshdemo --from-model", "geomtool"})
            if (tool.name == std::string(name)) tool.opensModel = true;
    return t;
}

struct Case {
    std::string dir, temp, logs;
};

// The seed of the random inputs of this run, printed once so that a failure can be replayed.
unsigned RandomInputSeed()
{
    static const unsigned seed = [] {
        const unsigned s = std::random_device{}();
        std::printf("random inputs from seed %u\n", s);
        return s;
    }();
    return seed;
}

Case NewCase(const TempFolder& root, const std::string& label)
{
    Case c{root.File(label), root.File(label + ".tmp"), root.File(label + ".logs")};
    fs::create_directories(c.dir);
    fs::create_directories(c.temp);
    fs::create_directories(c.logs);
    return c;
}

// The output's folder holds what it held and the output (when made); TMPDIR is empty again.
void ExpectNothingLeft(const Case& c, const std::set<std::string>& before, const std::string& outName, const ToolRun& r)
{
    for (const std::string& n : Names(c.dir))
        EXPECT_TRUE(before.count(n) || n == outName) << "left behind: " << n << "\n" << r.said;
    EXPECT_TRUE(Names(c.temp).empty()) << "left in TMPDIR: " << *Names(c.temp).begin() << "\n" << r.said;
}

}  // namespace

TEST(ToolFiles, EveryToolRefusesBadInputsAndKeepsDevicesFifosAndFolders)
{
    TempFolder root;
    const std::string full = FullDevicePath(root.path);
    int32_t n = 0;
    for (const Tool& tool : Tools()) {
        // ---- inputs
        for (const char* input : {"missing", "folder", "fifo", "device", "empty", "zeros", "random"}) {
            if (!tool.hasInput || !tool.inputCases) break;
            SCOPED_TRACE(std::string(tool.name) + " with an input that is " + input);
            const Case c = NewCase(root, "c" + std::to_string(++n));
            const std::string in = c.dir + "/" + tool.inName;
            const std::string kind = input;
            if (kind == "folder") fs::create_directory(in);
            if (kind == "fifo") {
                ASSERT_EQ(mkfifo(in.c_str(), 0600), 0);
            }
            // A device that never ends: the test's own node of it.
            if (kind == "device" && !MakeOwnZeroDevice(in)) {
                std::printf("[  SKIP    ] %s with an input that is a device: this test may not make one\n", tool.name);
                continue;
            }
            if (kind == "empty") WriteText(in, "");
            if (kind == "random") {
                // Random bytes, the same for every tool of one run (the seed is in the trace).
                std::mt19937 random(RandomInputSeed());
                std::string bytes(65536 + 1000, '\0');
                for (char& b : bytes) b = static_cast<char>(random());
                WriteText(in, bytes);
            }
            if (kind == "zeros") {
                // A GiB of zeros, sparse (no disk used): read whole by a tool that takes it for its
                // content, it takes a GiB of memory and more than a case's time.
                WriteText(in, "");
                ASSERT_EQ(truncate(in.c_str(), (int64_t(1) << 30) + 1), 0);
            }
            struct stat was;
            const bool present = lstat(in.c_str(), &was) == 0;
            const std::set<std::string> before = Names(c.dir);
            // A GiB of zeros is read through by the readers that take it for text: a hang is what a
            // FIFO or a device shows, and a loaded machine may take more than 5 s over the zeros.
            // Random bytes are read whole too (a deck reader names every card it skips, a second
            // on an idle machine), so they have the zeros' time rather than a hang's.
            const ToolRun r = RunTool(tool.program, tool.args(tool.inName, tool.outName), c.dir, c.temp, c.logs,
                                      tool.stdinText, kind == "zeros" || kind == "random" ? 120 : 5);
            if (r.status == 137) {
                ADD_FAILURE() << "the run was held and killed\n" << r.said;
                continue;
            }
            const bool output = tool.hasOutput && tool.outName[0] != '\0';
            if (kind == "missing" && tool.missingIsNew) {
                EXPECT_EQ(r.status, 0) << r.said;
            } else if (kind == "missing" || kind == "folder" || kind == "fifo" || kind == "device") {
                EXPECT_NE(r.status, 0) << r.said;
                // The real reason, not a failed open's.
                const char* reason = kind == "folder" ? "folder" : kind == "fifo" ? "FIFO" : kind == "device" ? "device" : "";
                EXPECT_NE(r.said.find(reason), std::string::npos) << r.said;
                if (output) EXPECT_EQ(Kind(c.dir + "/" + tool.outName), '-') << r.said;
                struct stat now;
                EXPECT_EQ(lstat(in.c_str(), &now) == 0, present);
                if (present) EXPECT_EQ(now.st_mode & S_IFMT, was.st_mode & S_IFMT);
            } else if (r.status != 0) {
                // Empty, zero-filled or random: converted, or refused with a message and no output.
                EXPECT_FALSE(r.said.empty());
                if (output) EXPECT_EQ(Kind(c.dir + "/" + tool.outName), '-') << r.said;
            }
            ExpectNothingLeft(c, before, tool.outName, r);
        }
        if (!tool.hasOutput) continue;
        // ---- outputs
        for (const char* output : {"device", "fifo", "unread fifo", "folder", "full", "linked", "symlink", "read-only"}) {
            const std::string kind = output;
            SCOPED_TRACE(std::string(tool.name) + " with an output that is " + output);
            if (kind == "full" && full.empty()) {
                std::printf("[  SKIP    ] %s onto a full device: none is to be had here\n", tool.name);
                continue;
            }
            const Case c = NewCase(root, "c" + std::to_string(++n));
            if (tool.makeInput) tool.makeInput(c.dir + "/" + tool.inName, c.dir);
            const std::string out = c.dir + "/" + tool.outName;
            if (kind == "device" && !MakeOwnNullDevice(out)) {
                std::printf("[  SKIP    ] %s with an output that is a device: this test may not make one\n", tool.name);
                continue;
            }
            if (kind == "full") {
                ASSERT_EQ(symlink(full.c_str(), out.c_str()), 0);
            }
            if (kind == "fifo" || kind == "unread fifo") {
                ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
            }
            if (kind == "folder") fs::create_directory(out);
            if (kind == "linked") {
                WriteText(out, "old bytes");
                ASSERT_EQ(link(out.c_str(), (c.dir + "/second.link").c_str()), 0);
            }
            if (kind == "symlink") {
                WriteText(c.dir + "/target.file", "old bytes");
                ASSERT_EQ(symlink("target.file", out.c_str()), 0);
            }
            const std::set<std::string> before = Names(c.dir);
            ToolRun r;
            {
                std::unique_ptr<FifoReader> reader;
                if (kind == "fifo") reader = std::make_unique<FifoReader>(out);
                r = RunTool(tool.program, tool.args(tool.inName, tool.outName), c.dir, c.temp, c.logs, tool.stdinText, 5,
                            kind == "read-only");
            }
            if (r.status == 137) {
                ADD_FAILURE() << "the run was held and killed\n" << r.said;
                continue;
            }
            if (kind == "unread fifo") {
                // No program reads it: refused at once, saying so (or, for a format that is
                // positioned in, that it is a FIFO), with the tool's failure status (the main
                // program's 2, the utilities' 99); the FIFO stays a FIFO.
                EXPECT_NE(r.status, 0) << r.said;
                EXPECT_LT(r.status, 128) << r.said;
                // (A converter never puts its output over a name that exists: it says so.)
                EXPECT_TRUE(r.said.find("FIFO") != std::string::npos || r.said.find("File exists") != std::string::npos)
                    << r.said;
                EXPECT_EQ(Kind(out), 'p') << "the FIFO was replaced\n" << r.said;
                ExpectNothingLeft(c, before, tool.outName, r);
                continue;
            }
            if (kind == "read-only") {
                // The case's folder, the output's, on a read-only mount (the superuser's writes are
                // stopped by nothing else): refused with the system's reason, nothing added.
                if (r.status == NO_READ_ONLY_STATUS) {
                    std::printf("[  SKIP    ] %s into a read-only folder: this test may not mount one\n", tool.name);
                    continue;
                }
                EXPECT_NE(r.status, 0) << r.said;
                EXPECT_NE(r.said.find(tool.opensModel ? tool.inName : "Read-only file system"), std::string::npos)
                    << r.said;
                EXPECT_EQ(Names(c.dir), before) << r.said;
                continue;
            }
            if (kind == "symlink") {
                // The file the link names is replaced (or kept on a failure); the link stays a link.
                struct stat ls;
                ASSERT_EQ(lstat(out.c_str(), &ls), 0);
                EXPECT_TRUE(S_ISLNK(ls.st_mode)) << "the link was replaced\n" << r.said;
                EXPECT_EQ(Kind(c.dir + "/target.file"), 'r') << r.said;
                ExpectNothingLeft(c, before, tool.outName, r);
                continue;
            }
            if (kind == "linked") {
                // Replaced through a new file: the other name keeps the old bytes.
                std::ifstream second(c.dir + "/second.link");
                std::string text;
                std::getline(second, text);
                EXPECT_EQ(text, "old bytes") << "written into the file in place\n" << r.said;
                ExpectNothingLeft(c, before, tool.outName, r);
                continue;
            }
            const char want = kind == "folder" ? 'd' : kind == "fifo" ? 'p' : kind == "full" ? 'l' : 'c';
            struct stat st;
            ASSERT_EQ(lstat(out.c_str(), &st), 0);
            const char now = S_ISLNK(st.st_mode) ? 'l' : Kind(out);
            EXPECT_EQ(now, want) << "the output was replaced\n" << r.said;
            if (kind == "full") {
                EXPECT_TRUE(IsFullDevice(full));
            }
            if (kind == "device") {
                EXPECT_TRUE(IsCharDevice(out, 1, 3)) << "the device was replaced\n" << r.said;
            }
            if (kind == "folder") {
                EXPECT_TRUE(Names(out).empty()) << "written into the folder\n" << r.said;
            }
            if (kind == "folder" || kind == "full") {
                EXPECT_NE(r.status, 0) << r.said;
                EXPECT_FALSE(r.said.empty());
            } else if (r.status != 0) {
                EXPECT_FALSE(r.said.empty());
            }
            ExpectNothingLeft(c, before, tool.outName, r);
        }
    }
}

// The console queue server reads its settings beside its program and keeps its queue file in the
// queue folder: either of them a folder, FIFO or device stops it at once, with a message, and the
// queue file in place is what it was.
TEST(ToolFiles, TheQueueServerStopsAtOnceOnSettingsOrQueueFileThatAreNoFiles)
{
    TempFolder root;
    int32_t n = 0;
    for (const char* where : {"settings", "queue"}) {
        for (const char* kind : {"folder", "fifo", "device", "missing"}) {
            const std::string k = kind, w = where;
            if (w == "queue" && k == "missing") continue;  // a new queue: the server runs
            SCOPED_TRACE(w + " file that is " + k);
            const Case c = NewCase(root, "q" + std::to_string(++n));
            const std::string bin = c.dir + "/bin", que = c.dir + "/que";
            fs::create_directories(bin);
            fs::create_directories(que);
            fs::copy_file(BIN + "/queue/welkservice", bin + "/welkservice");
            const std::string ini = bin + "/Welk.ini", target = w == "settings" ? ini : que + "/Welk.que";
            if (w == "queue") WriteText(ini, "[WelkServer]\nQueDir=" + que + "\nQueTimer=1\nQueNumJob=1\n");
            if (k == "folder") fs::create_directory(target);
            if (k == "fifo") {
                ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
            }
            if (k == "device" && !MakeOwnNullDevice(target)) {
                std::printf("[  SKIP    ] a %s file that is a device: this test may not make one\n", where);
                continue;
            }
            const char want = Kind(target);
            const ToolRun r = RunTool(bin + "/welkservice", {}, c.dir, c.temp, c.logs);
            EXPECT_NE(r.status, 137) << "the server did not stop\n" << r.said;
            EXPECT_NE(r.status, 0) << r.said;
            EXPECT_NE(r.said.find("the server stops"), std::string::npos) << r.said;
            EXPECT_EQ(Kind(target), want);
            EXPECT_EQ(Names(que).size(), k == "missing" || w == "settings" ? 0u : 1u);
            EXPECT_TRUE(Names(c.temp).empty());
        }
    }
}

// A save killed at any point leaves at most its save file beside the model and its scratch file in
// TMPDIR; the next open removes both (their process has ended), and the model is whole.
TEST(ToolFiles, SavesKilledAtRandomPointsLeaveNothingOnceTheModelIsOpenedAgain)
{
    TempFolder root;
    const Case c = NewCase(root, "kill");
    const std::string model = c.dir + "/m.mod";
    MakeModel(model, c.dir);
    ASSERT_EQ(RunBuiltProgram(BIN + "/tools/dbtool", c.dir, {"fill", model, "nodes", "100000"}).status, 0);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 80000);  // microseconds: a save here takes about 60 ms
    const std::string program = BIN + "/tools/dbtool";
    int32_t leftSome = 0;
    for (int32_t i = 0; i < 10; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int quiet = open((c.logs + "/killed-save.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(quiet, 1);
            dup2(quiet, 2);
            setenv("TMPDIR", c.temp.c_str(), 1);
            setenv("TEMP", c.temp.c_str(), 1);
            execl(program.c_str(), program.c_str(), "save", model.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (Names(c.dir).size() > 1 || !Names(c.temp).empty()) ++leftSome;
    }
    std::printf("%d of 10 killed saves left a save or scratch file for the next open\n", static_cast<int>(leftSome));
    const ToolRun again = RunTool(program, {"save", model}, c.dir, c.temp, c.logs);
    EXPECT_EQ(again.status, 0) << again.said;
    EXPECT_EQ(Names(c.dir), std::set<std::string>{"m.mod"});
    EXPECT_TRUE(Names(c.temp).empty()) << *Names(c.temp).begin();
    const ToolRun check = RunTool(program, {"check", model}, c.dir, c.temp, c.logs);
    EXPECT_EQ(check.status, 0) << check.said;
    const ToolRun dump = RunTool(program, {"dump", model}, c.dir, c.temp, c.logs);
    EXPECT_EQ(dump.status, 0) << dump.said;
    EXPECT_NE(dump.said.find("nodes"), std::string::npos) << dump.said;
}

// dbtool never replaces a file that is not a model, and reads only fixture text: a device is
// refused unopened, a huge zero-filled file at its first block (without running out of memory).
TEST(ToolFiles, DbtoolReplacesOnlyModelsAndReadsOnlyFixtureText)
{
    TempFolder root;
    const Case c = NewCase(root, "db");
    WriteText(c.dir + "/notes.txt", "not a model");
    const std::string fixture = std::string(TARKO_FIXTURES) + "/models/plate_4x4.txt";
    // The zero device is the test's own, beside the logs (the model's folder is compared below).
    const std::string zero = c.logs + "/zero.dev";
    if (!MakeOwnZeroDevice(zero)) std::printf("[  SKIP    ] dbtool load of a device: this test may not make one\n");
    std::ofstream(c.dir + "/big.txt").close();
    ASSERT_EQ(truncate((c.dir + "/big.txt").c_str(), int64_t(3) << 30), 0);  // sparse: no disk used
    struct Refusal {
        std::vector<std::string> args;
        const char* says;
    } refusals[] = {
        {{"create", "notes.txt"}, "notes.txt is not a model: it is not replaced"},
        {{"load", "notes.txt", fixture}, "notes.txt is not a model: it is not replaced"},
        {{"load", "m.mod", zero}, "zero.dev: it is a device, not a file"},
        {{"load", "m.mod", "big.txt"}, "big.txt: it is not fixture text"},
        {{"load", "m.mod", "."}, "it is a folder"},
    };
    for (const Refusal& r : refusals) {
        if (r.args.size() > 2 && r.args[2] == zero && Kind(zero) != 'c') continue;
        SCOPED_TRACE(r.args[0] + " " + r.args[1] + " " + (r.args.size() > 2 ? r.args[2] : ""));
        const ToolRun run = RunTool(BIN + "/tools/dbtool", r.args, c.dir, c.temp, c.logs);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.status, 134) << "aborted";
        EXPECT_NE(run.said.find(r.says), std::string::npos) << run.said;
        EXPECT_EQ(Names(c.dir), (std::set<std::string>{"big.txt", "notes.txt"}));
    }
    std::ifstream kept(c.dir + "/notes.txt");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "not a model");
    // A model is replaced by a new one.
    EXPECT_EQ(RunTool(BIN + "/tools/dbtool", {"load", "m.mod", fixture}, c.dir, c.temp, c.logs).status, 0);
    EXPECT_EQ(RunTool(BIN + "/tools/dbtool", {"create", "m.mod"}, c.dir, c.temp, c.logs).status, 0);
    EXPECT_TRUE(Names(c.temp).empty());
}

// A model named without its extension is opened by every tool as the program opens it: "rod" finds
// rod.mod, "R3" finds R3.MOD. The tool reads that model, writes its output under the name given and
// makes no model of the plain name.
TEST(ToolFiles, EveryToolOpensAModelByItsPlainNameWhateverTheCaseOfItsExtension)
{
    TempFolder root;
    const std::string fixtures = std::string(TARKO_FIXTURES) + "/models/";
    auto load = [](const std::string& fixture) {
        return [fixture](const std::string& path, const std::string& dir) {
            const TarkoRun r = RunBuiltProgram(BIN + "/tools/dbtool", dir, {"load", path, fixture});
            ASSERT_EQ(r.status, 0) << r.err;
        };
    };
    const auto plate = load(fixtures + "plate_4x4.txt");
    auto sixty = [](const std::string& path, const std::string& dir) {
        const TarkoRun r = RunBuiltProgram("/usr/bin/python3", dir,
                                           {std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py", "60",
                                            path, "--size", "7=72", "7:1:1-3"});
        ASSERT_EQ(r.status, 0) << r.err;
    };
    // An ABAQUS results file of the plate's 25 nodes, for resread.
    auto results = [](const std::string& dir) {
        AbqFilWriter w;
        w.Record(1921, {AbqFilWriter::A("6.14"), AbqFilWriter::A("28-Dec-2"), AbqFilWriter::A("026"),
                        AbqFilWriter::A("        "), AbqFilWriter::I(16), AbqFilWriter::I(25)});
        w.Record(2000, {AbqFilWriter::D(1.0), AbqFilWriter::D(1.0), AbqFilWriter::D(0.0), AbqFilWriter::D(0.0),
                        AbqFilWriter::I(1), AbqFilWriter::I(1), AbqFilWriter::I(1)});
        for (int32_t n = 1; n <= 25; n++) w.Values(101, {0.0, 0.0, 0.1 * n}, n);
        w.Record(2001, {});
        ASSERT_TRUE(w.Save(dir + "/r.fil"));
    };
    auto neutral = [plate](const std::string& dir) {
        plate(dir + "/p.mod", dir);
        ASSERT_EQ(RunBuiltProgram(BIN + "/tools/neutool", dir, {"write", "p.mod", "in.neu"}).status, 0);
        fs::remove(dir + "/p.mod");
    };
    const struct {
        const char* name;
        std::string program;
        std::function<void(const std::string&, const std::string&)> makeModel;
        std::function<void(const std::string&)> makeOther;  // another input the run reads
        std::vector<std::string> args;                      // "W" stands for the plain name
        const char* output;                                 // made by the run; "W" as above
    } rows[] = {
        {"dbtool dump", BIN + "/tools/dbtool", plate, nullptr, {"dump", "W"}, nullptr},
        {"nasdeck", BIN + "/tools/nasdeck", plate, nullptr, {"W", "out.nas"}, "out.nas"},
        {"neutool write", BIN + "/tools/neutool", plate, nullptr, {"write", "W", "out.neu"}, "out.neu"},
        {"neutool read", BIN + "/tools/neutool", plate, neutral, {"read", "W", "in.neu"}, nullptr},
        {"resread --model", BIN + "/tools/resread", plate, results, {"abaqus", "r.fil", "--model", "W"}, nullptr},
        {"meshdemo --from-model", BIN + "/tools/meshdemo", plate, nullptr, {"--from-model", "W", "out.msh"}, "out.msh"},
        {"geomtool", BIN + "/tools/geomtool", load(fixtures + "mixed.txt"), nullptr,
         {"sample", "W", "curves", "4", "out.msh"}, "out.msh"},
        {"modconv_71", BIN + "/modconv_71", plate, nullptr, {"W"}, "W.neu"},
        {"modconv_60", BIN + "/modconv_60", sixty, nullptr, {"W"}, "W.neu"},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        for (const auto& [word, file] : {std::pair<std::string, std::string>{"rod", "rod.mod"}, {"R3", "R3.MOD"}}) {
            SCOPED_TRACE(std::string(row.name) + " " + word + " with " + file);
            const Case c = NewCase(root, "n" + std::to_string(++n));
            row.makeModel(c.dir + "/" + file, c.dir);
            if (row.makeOther) row.makeOther(c.dir);
            std::vector<std::string> args = row.args;
            for (std::string& a : args)
                if (a == "W") a = word;
            const ToolRun run = RunTool(row.program, args, c.dir, c.temp, c.logs, "", 30);
            EXPECT_EQ(run.status, 0) << run.said;
            EXPECT_EQ(run.said.find("Unable to Open"), std::string::npos) << run.said;
            EXPECT_EQ(Kind(c.dir + "/" + word), '-') << "a model of the plain name was made\n" << run.said;
            EXPECT_EQ(Kind(c.dir + "/" + file), 'r');
            if (row.output) {
                std::string out = row.output;
                if (out.rfind("W", 0) == 0) out = word + out.substr(1);
                EXPECT_EQ(Kind(c.dir + "/" + out), 'r') << run.said;
            }
        }
    }
}

// A run killed in the middle of a script leaves its expanded copy of the script and its scratch
// model in TMPDIR and its socket in the socket folder; the next run removes them all, while what
// belongs to a process that still runs stays.
TEST(ToolFiles, TheNextRunRemovesWhatAKilledRunLeft)
{
    TempFolder root;
    const Case c = NewCase(root, "killed");
    WriteText(c.dir + "/loop.bas", "Print \"looping\"\nDo\nLoop\n");
    WriteText(c.dir + "/quick.bas", "Print \"quick\"\n");
    const std::string sockets = c.logs + "/run/tarko";
    fs::create_directories(sockets);
    fs::permissions(c.logs + "/run", fs::perms::owner_all);
    fs::permissions(sockets, fs::perms::owner_all);
    const std::string living = c.temp + "/BAS." + std::to_string(getpid()) + ".abcdef";
    WriteText(living, "a copy of a run that goes on");

    const std::string program = BIN + "/tarko";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int none = open((c.logs + "/stdin.txt").c_str(), O_RDONLY | O_CREAT, 0600);
        const int quiet = open((c.logs + "/killed-run.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(none, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        if (chdir(c.dir.c_str()) != 0) _exit(126);
        setenv("TARKO_HEADLESS", "1", 1);
        setenv("TMPDIR", c.temp.c_str(), 1);
        setenv("TEMP", c.temp.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (c.logs + "/run").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (c.logs + "/config").c_str(), 1);
        execl(program.c_str(), program.c_str(), "-P", "loop.bas", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Killed once the script runs: its copy is there.
    const std::string copyStem = "BAS." + std::to_string(pid) + ".";
    bool running = false;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !running && std::chrono::steady_clock::now() < end;) {
        for (const std::string& n : Names(c.temp)) running = running || n.rfind(copyStem, 0) == 0;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(running) << "the script never started";
    EXPECT_GT(Names(c.temp).size(), 2u);  // its copy and scratch model beside the living copy
    EXPECT_EQ(Names(sockets).size(), 1u);

    const ToolRun next = RunTool(program, {"-P", "quick.bas"}, c.dir, c.temp, c.logs);
    EXPECT_EQ(next.status, 0) << next.said;
    EXPECT_NE(next.said.find("quick"), std::string::npos) << next.said;
    EXPECT_EQ(Names(c.temp), std::set<std::string>{fs::path(living).filename().string()});
    EXPECT_TRUE(Names(sockets).empty()) << *Names(sockets).begin();
}

// The model converters' files of a killed run (the output under a name of its process beside its
// place, the model's scratch copy in TEMP) go with the next run, on a model of that name or of
// another; those of a running process stay.
TEST(ToolFiles, TheNextConversionRemovesWhatAKilledConversionLeft)
{
    TempFolder root;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child), alive = std::to_string(getpid());
    for (const char* name : {"modconv_71", "modconv_60"}) {
        SCOPED_TRACE(name);
        const Case c = NewCase(root, name);
        const bool legacy = name == std::string("modconv_60");
        const std::string stem = legacy ? "old" : "in";
        for (const Tool& tool : Tools())
            if (tool.name == std::string(name)) tool.makeInput(c.dir + "/" + tool.inName, c.dir);
        // The old-model converters write their neutral file through the program's output, whose
        // temporary name is the output's own.
        const std::string output = legacy ? c.dir + "/.old.neu.tarko." + dead + ".tmp" : c.dir + "/in~" + dead + ".neu";
        const std::string gone[] = {output, c.temp + "/" + stem + "~" + dead + ".scr",
                                    c.temp + "/" + stem + "~" + dead + ".2.scr", c.temp + "/other~" + dead + ".scr"};
        const std::string kept[] = {c.dir + "/" + stem + "~" + alive + ".neu",
                                    c.temp + "/" + stem + "~" + alive + ".scr"};
        // The current converter's output place stays empty until the whole file is moved into it:
        // that is all a killed run leaves there (a whole file of that name is the user's).
        for (const std::string& p : gone) WriteText(p, p == output && !legacy ? "" : "left by a killed run");
        for (const std::string& p : kept) WriteText(p, "kept");
        const ToolRun r = RunTool(BIN + "/" + name, {stem + ".mod"}, c.dir, c.temp, c.logs, "", 60);
        EXPECT_EQ(r.status, 0) << r.said;
        EXPECT_EQ(Kind(c.dir + "/" + stem + ".neu"), 'r') << r.said;
        for (const std::string& p : gone) EXPECT_EQ(Kind(p), '-') << p;
        for (const std::string& p : kept) EXPECT_EQ(Kind(p), 'r') << p;
    }
}
