// A device that refuses every write (ENOSPC), for tests of failed writes. A test run as root makes
// its own (a character device 1,7) in its own folder, so that no test can ever replace or remove
// the machine's /dev/full; otherwise the machine's is used, but only while it is that device.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

// True when path is the full device (a character device 1,7).
inline bool IsFullDevice(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 && minor(st.st_rdev) == 7;
}

// The path of a full device for a test whose own folder is folder; empty when there is none (the
// test then skips, saying so).
inline std::string FullDevicePath(const std::string& folder)
{
    const std::string own = folder + "/full.dev";
    if (geteuid() == 0 && mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        // A folder on a file system that forbids devices cannot open it: the machine's is used then.
        const int fd = open(own.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return own;
        }
        unlink(own.c_str());
    }
    return IsFullDevice("/dev/full") ? "/dev/full" : "";
}

#define TEST_SKIP_WITHOUT_FULL_DEVICE(path)                                                              \
    if ((path).empty())                                                                                  \
    GTEST_SKIP() << "no full device: /dev/full is not the character device 1,7 and none can be made here"
