// The front ends' record reader, log file and output commit.
#include "frontends/common/fe_frame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Carries a front end from its parameter file to a finished output: the record is taken in whole
// or cleared, and the output is written under a temporary name between Fe_BeginOutput and
// Fe_FinishOutput. Those two belong together: the name from the first must reach the second after
// a failed translation as well, as that call removes the temporary file.
bool Fe_CheckRecord(const void* data, size_t n, int32_t size)
{
    if (data == nullptr || size < FE_PATH_FIELDS[2] + FE_PATH_SIZE || n != static_cast<size_t>(size)) return false;
    const char* bytes = static_cast<const char*>(data);
    for (int32_t at : FE_PATH_FIELDS)
        if (std::memchr(bytes + at, '\0', FE_PATH_SIZE) == nullptr) return false;
    return true;
}

bool Fe_ReadRecord(int argc, const char* const* argv, void* record, int32_t size)
{
    if (record == nullptr || size <= 0) return false;
    std::memset(record, 0, static_cast<size_t>(size));
    if (argc != 2 || argv == nullptr || argv[1] == nullptr) return false;
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
    size_t got = 0;
    // read may return fewer bytes than asked, so the loop goes on from got; an early end leaves
    // got short and Fe_CheckRecord refuses it.
    while (ok && got < static_cast<size_t>(size)) {
        const ssize_t n = ::read(fd, static_cast<char*>(record) + got, static_cast<size_t>(size) - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok || !Fe_CheckRecord(record, got, size)) {
        std::memset(record, 0, static_cast<size_t>(size));
        return false;
    }
    return true;
}

// Points into the record, so the text lives no longer than the record does.
const char* Fe_RecordPath(const void* record, int32_t offset) { return static_cast<const char*>(record) + offset; }

std::FILE* Fe_OpenLog(const char* path, const char* note)
{
    std::FILE* f = path != nullptr && path[0] != '\0' ? std::fopen(path, "w") : nullptr;
    if (f == nullptr && note != nullptr) {
        std::printf(note, path != nullptr ? path : "");
        std::printf("\n");
        std::fflush(stdout);
    }
    return f;
}

bool Fe_BeginOutput(const char* finalPath, char* out)
{
    out[0] = '\0';
    if (finalPath == nullptr || finalPath[0] == '\0') return false;
    const size_t n = std::strlen(finalPath);
    // The tail takes seven characters and the NUL, so finalPath may have at most 252.
    if (n + 8 > static_cast<size_t>(FE_PATH_SIZE)) return false;
    std::memcpy(out, finalPath, n);
    std::memcpy(out + n, ".XXXXXX", 8);
    const int fd = ::mkstemp(out);
    if (fd < 0) {
        out[0] = '\0';
        return false;
    }
    // mkstemp makes the file private to its owner; the output is the user's file and gets the mode
    // any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool shared = ::fchmod(fd, 0666 & ~mask) == 0;
    ::close(fd);
    if (!shared) {
        ::unlink(out);
        out[0] = '\0';
    }
    return shared;
}

bool Fe_FinishOutput(const char* tempPath, const char* finalPath, bool ok)
{
    if (tempPath == nullptr || tempPath[0] == '\0') return false;
    if (ok) {
        struct stat st;
        // An empty file counts as a failure. On failure an older file at finalPath stays as it
        // was, since only the temporary one is removed.
        ok = ::stat(tempPath, &st) == 0 && st.st_size > 0 && ::rename(tempPath, finalPath) == 0;
    }
    if (!ok) ::unlink(tempPath);
    return ok;
}
