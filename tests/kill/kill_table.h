// Killing real runs in the middle of a write: a program started in a folder of the test's own,
// watched until the temporary file it writes holds a given share of the size a whole run gives it,
// then sent SIGKILL; afterwards the files it was to leave alone must be as they were, and the next
// run of the same program on another file must leave no file of the killed process anywhere.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"

// One program's kill table: its command and the temporary file it writes, the run that follows a
// kill, and the files that must outlive the kill unchanged. Names are relative to the case's folder;
// "{pid}" in a name stands for the killed process's number.
struct KillCase {
    std::string program;
    std::vector<std::string> args;
    std::string feed;        // its standard input
    std::string temporary;   // the file it writes until the output is whole
    std::string output;      // what a whole run makes; its size is the temporary's final size
    bool outputMustBeFree = false;  // the program refuses an existing output: it is removed before each run
    std::vector<std::string> again;  // the next run's arguments (another output name or another input)
    std::string againFeed;
    int againStatus = 0;  // that run's exit status (a refused input: it removes the debris all the same)
    std::vector<std::string> againMakes;  // what that run makes (removed after each row)
    std::vector<std::string> kept;        // files a killed run leaves byte for byte as they were
};

// A run with TEMP and TMPDIR set to temp, standard input from the file feed and both outputs into
// the file log (all paths of the test's own).
inline pid_t Kill_Start(const KillCase& c, const std::vector<std::string>& args, const std::string& folder,
                        const std::string& temp, const std::string& feed, const std::string& log)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int in = open(feed.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(97);
    if (chdir(folder.c_str()) != 0) _exit(99);
    setenv("TARKO_HEADLESS", "1", 1);
    setenv("TEMP", temp.c_str(), 1);
    setenv("TMPDIR", temp.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/../config").c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(c.program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(c.program.c_str(), argv.data());
    _exit(98);
}

// The run's status: its exit code, or 128 + the signal that ended it.
inline int Kill_Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int64_t Kill_SizeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

inline std::string Kill_Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Kill_Named(std::string name, pid_t pid)
{
    for (size_t at = name.find("{pid}"); at != std::string::npos; at = name.find("{pid}"))
        name.replace(at, 5, std::to_string(static_cast<long>(pid)));
    return name;
}

// Every file under the folders, by its path below root.
inline std::set<std::string> Kill_Listing(const std::string& root, const std::vector<std::string>& folders)
{
    std::set<std::string> names;
    for (const std::string& f : folders) {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/" + f, ec))
            if (!e.is_directory()) names.insert(std::filesystem::relative(e.path(), root).string());
    }
    return names;
}

// Starts the run and kills it once its temporary holds at least bytes, looking about every quarter
// of a millisecond. The size it had then in *seen; the run's status (137 when killed).
inline int Kill_RunUntil(const KillCase& c, const std::string& folder, const std::string& temp,
                         const std::string& feed, const std::string& log, int64_t bytes, int64_t* seen, pid_t* pid)
{
    *pid = Kill_Start(c, c.args, folder, temp, feed, log);
    const std::string watched = folder + "/" + Kill_Named(c.temporary, *pid);
    *seen = -1;
    const timespec pause = {0, 250000};
    for (int64_t polls = 0; polls < 400000; ++polls) {  // 100 s at most
        const int64_t size = Kill_SizeOf(watched);
        if (size >= bytes) {
            *seen = size;
            kill(*pid, SIGKILL);
            break;
        }
        int status = 0;
        if (waitpid(*pid, &status, WNOHANG) == *pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        nanosleep(&pause, nullptr);
    }
    if (*seen < 0) kill(*pid, SIGKILL);
    return Kill_Wait(*pid);
}

// Puts the folders back as they were: the kept files' bytes, and no file that was not there.
inline void Kill_Restore(const std::string& root, const std::string& folder, const std::set<std::string>& before,
                         const std::map<std::string, std::string>& kept)
{
    for (const std::string& n : Kill_Listing(root, {"work", "temp"}))
        if (!before.count(n)) std::filesystem::remove(root + "/" + n);
    for (const auto& [name, bytes] : kept)
        if (Kill_Bytes(folder + "/" + name) != bytes) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// The table: a whole run first (the output's size), then ten runs killed at 5 %, 15 % ... 95 % of
// that size, each followed by the checks and by the next run on another file.
inline void Kill_Table(const KillCase& c, const std::string& root)
{
    const std::string folder = root + "/work", temp = root + "/temp", logs = root + "/logs";
    for (const std::string& f : {folder, temp, logs}) std::filesystem::create_directories(f);
    const std::string feed = logs + "/feed", againFeed = logs + "/again_feed", log = logs + "/run.log";
    std::ofstream(feed) << c.feed;
    std::ofstream(againFeed) << c.againFeed;
    auto logText = [&] { return Kill_Bytes(log); };

    pid_t pid = Kill_Start(c, c.args, folder, temp, feed, log);
    ASSERT_EQ(Kill_Wait(pid), 0) << logText();
    const int64_t whole = Kill_SizeOf(folder + "/" + c.output);
    ASSERT_GT(whole, 0) << c.output << " not made: " << logText();
    if (c.outputMustBeFree) std::filesystem::remove(folder + "/" + c.output);
    std::map<std::string, std::string> kept;
    for (const std::string& k : c.kept) kept[k] = Kill_Bytes(folder + "/" + k);
    const std::set<std::string> before = Kill_Listing(root, {"work", "temp"});

    for (int point = 5; point < 100; point += 10) {
        SCOPED_TRACE("killed at " + std::to_string(point) + " % of " + std::to_string(whole) + " bytes");
        int64_t seen = 0;
        int status = 0;
        for (int tries = 0; tries < 5; ++tries) {
            status = Kill_RunUntil(c, folder, temp, feed, log, std::max<int64_t>(1, whole * point / 100), &seen, &pid);
            if (status == 128 + SIGKILL || seen >= 0) break;
            // The last stretch of a fast write can pass between two looks on a busy machine: the run
            // then ended whole, which is no fault of it. What it made goes, and the row starts again.
            Kill_Restore(root, folder, before, kept);
        }
        EXPECT_EQ(status, 128 + SIGKILL) << "not killed (its temporary reached " << seen << " bytes): " << logText();
        for (const auto& [name, bytes] : kept) EXPECT_TRUE(Kill_Bytes(folder + "/" + name) == bytes) << name << " changed";
        const std::string dead = std::to_string(static_cast<long>(pid));

        const pid_t next = Kill_Start(c, c.again, folder, temp, againFeed, log);
        EXPECT_EQ(Kill_Wait(next), c.againStatus) << logText();
        std::set<std::string> expected = before;
        for (const std::string& m : c.againMakes) expected.insert("work/" + m);
        const std::set<std::string> now = Kill_Listing(root, {"work", "temp"});
        for (const std::string& n : now)
            if (!expected.count(n))
                ADD_FAILURE() << n << " left" << (n.find(dead) != std::string::npos ? " by the killed run" : "");
        for (const std::string& n : expected)
            if (!now.count(n)) ADD_FAILURE() << n << " missing";
        // A row that failed leaves its debris to itself: the next row starts from the first state.
        Kill_Restore(root, folder, before, kept);
    }
}
