// Helpers of the exchange front-end tests: running a program, reading files and measuring a STEP
// or IGES file with gmsh.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Starts programs with posix_spawn, waits for them and hands back the exit status and captured
// standard output. MakeShapes and MeasureFile pass a Python script through RunProgram, the first
// to fill a folder, the second to measure one file. The capture file is named after the test's own
// process ID and removed after each run, so runs in one process must follow one another.
extern char** environ;

namespace xchg_test {

inline const std::string SCRIPT = std::string(TARKO_FIXTURES) + "/../frontends/xchg/xchg_shapes.py";

inline int RunProgram(const std::vector<std::string>& args, std::string* out = nullptr)
{
    const std::string capture = ::testing::TempDir() + "xchg_run_" + std::to_string(::getpid()) + ".txt";
    std::vector<char*> argv;
    // argv only points into the strings of args, which outlive the wait below.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int status = -1;
    // posix_spawn does not search PATH, so args[0] must be a path. A failed start leaves status at
    // -1, which does not count as a normal exit, and the result is -1.
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
    if (out != nullptr) {
        std::ifstream f(capture);
        std::stringstream ss;
        ss << f.rdbuf();
        *out = ss.str();
    }
    ::unlink(capture.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool Exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

inline std::string Slurp(const std::string& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// As RunProgram, with a terminal as standard input on which keys were typed before the start.
inline int RunOnTerminal(const std::vector<std::string>& args, const std::string& keys, std::string* out = nullptr)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
    const std::string slave = ::ptsname(master);
    const std::string capture = ::testing::TempDir() + "xchg_tty_" + std::to_string(::getpid()) + ".txt";
    // The keys wait in the terminal's input queue, so the child finds them at its first read.
    if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return -1;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, slave.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child drops its copy of the master; the parent keeps its own open until the child has
    // ended, since closing it would hang up the terminal.
    posix_spawn_file_actions_addclose(&fa, master);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(master);
    if (out != nullptr) *out = Slurp(capture);
    ::unlink(capture.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts of -1 mean that nothing was measured.
struct Measure {
    int volumes = -1, faces = -1;
    double volume = 0, area = 0;
};

inline Measure MeasureFile(const std::string& path)
{
    std::string out;
    Measure m;
    if (RunProgram({"/usr/bin/python3", SCRIPT, "measure", path}, &out) != 0) return m;
    // The search starts before the final newline and so finds the start of the last line: in "a\n1
    // 6 1 6\n" (10 characters) it starts at index 8, stops at 1, and reading begins at 2.
    const size_t at = out.find_last_of('\n', out.size() >= 2 ? out.size() - 2 : 0);
    std::sscanf(out.c_str() + (at == std::string::npos ? 0 : at + 1), "%d %d %lf %lf", &m.volumes, &m.faces, &m.volume,
                &m.area);
    return m;
}

// Removes a test's own folder under /tmp with everything in it.
inline void RemoveFolder(const std::string& dir)
{
    std::error_code ec;
    // The prefix and length tests refuse paths elsewhere and "/tmp/" itself; a failed removal is
    // ignored.
    if (dir.rfind("/tmp/", 0) == 0 && dir.size() > 5) std::filesystem::remove_all(dir, ec);
}

// A fresh folder with the shapes gmsh makes (RemoveFolder when the suite ends).
inline std::string MakeShapes()
{
    char tmpl[] = "/tmp/xchg_test_XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    EXPECT_EQ(RunProgram({"/usr/bin/python3", SCRIPT, "make", dir}), 0);
    return dir;
}

}  // namespace xchg_test
