// Fuzz target: the front ends' parameter-record reader over arbitrary bytes written to a
// temporary file and read as each record variant. A record is taken only when it has exactly the
// variant's size and every path field ends inside it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frontends/common/fe_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/fuzz_fe_record_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);
    for (int32_t variant : {783, 800, 804, 1046, 1080}) {
        std::vector<char> record(static_cast<size_t>(variant));
        const char* argv[] = {"frontend", path, nullptr};
        if (Fe_ReadRecord(2, argv, record.data(), variant)) {
            for (int32_t at : FE_PATH_FIELDS)
                if (std::strlen(Fe_RecordPath(record.data(), at)) >= static_cast<size_t>(FE_PATH_SIZE)) std::abort();
        }
    }
    unlink(path);
    return 0;
}
