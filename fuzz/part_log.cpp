// Fuzz target for the echo of a translator's log: any bytes (long lines, NULs, tabs, no final
// newline) are printed line by line without overrunning a line, and the log is deleted after.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "solids/part_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000) return 0;
    char path[] = "/tmp/fuzz_part_log_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    const char marker = size > 0 && (data[0] & 1) ? ':' : '\0';
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        Xlate_ShowLog(path, marker, true);
        if (access(path, F_OK) == 0) std::abort();  // the log is always removed
    }
    unlink(path);
    return 0;
}
