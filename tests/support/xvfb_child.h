// Tests that need a display run part of themselves again in a child of the test program under a
// virtual X server: the child finds its folder in an environment variable and does the X part.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline bool Xvfb_Available() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// A new folder under /tmp named from prefix; "" when it cannot be made.
inline std::string Xvfb_MakeFolder(const char* prefix)
{
    std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
    return mkdtemp(tmpl.data()) != nullptr ? tmpl : std::string();
}

// Runs this program's test `filter` under xvfb-run (server arguments serverArgs) with the
// environment assignments env (each "NAME=value", space-separated), standard output and error
// into logPath; returns the status of std::system.
inline int Xvfb_RunSelf(const std::string& env, const std::string& serverArgs, const std::string& filter,
                        const std::string& logPath)
{
    char self[512];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = '\0';
    const std::string cmd = env + " xvfb-run -a -s '" + serverArgs + "' '" + self + "' --gtest_filter=" + filter +
                            " > " + logPath + " 2>&1";
    return std::system(cmd.c_str());
}
