// Devices a test makes in its own folder: the full device (every write fails with ENOSPC), the null
// device and the zero device. No test opens, links to or renames over the machine's devices, so that
// a program that wrongly replaces its output can only ever replace the test's own node. Where no
// device can be made (not the superuser, or a file system that forbids devices) the helpers answer
// empty or false and the test skips, saying so.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

// True when path is the character device major,minor.
inline bool IsCharDevice(const std::string& path, unsigned major_, unsigned minor_)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == major_ &&
           minor(st.st_rdev) == minor_;
}

// True when path is the full device (a character device 1,7).
inline bool IsFullDevice(const std::string& path) { return IsCharDevice(path, 1, 7); }

// Makes path a character device major,minor that can be opened; false (and nothing left) when the
// test may not make devices here.
inline bool MakeOwnDevice(const std::string& path, unsigned major_, unsigned minor_)
{
    if (geteuid() != 0 || mknod(path.c_str(), S_IFCHR | 0666, makedev(major_, minor_)) != 0) return false;
    // A folder on a file system mounted without devices makes the node but cannot open it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    unlink(path.c_str());
    return false;
}

inline bool MakeOwnNullDevice(const std::string& path) { return MakeOwnDevice(path, 1, 3); }
inline bool MakeOwnZeroDevice(const std::string& path) { return MakeOwnDevice(path, 1, 5); }

// The path of a full device made in folder; empty when none can be made (the test then skips,
// saying so).
inline std::string FullDevicePath(const std::string& folder)
{
    const std::string own = folder + "/full.dev";
    return MakeOwnDevice(own, 1, 7) ? own : "";
}

#define TEST_SKIP_WITHOUT_FULL_DEVICE(path) \
    if ((path).empty()) GTEST_SKIP() << "no full device: this test may not make one in its own folder"

#define TEST_SKIP_WITHOUT_DEVICE(made, what) \
    if (!(made)) GTEST_SKIP() << "no " << (what) << ": this test may not make a device in its own folder"
