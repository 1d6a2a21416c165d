// Fuzz target: the RQL stream reader and the event walk over arbitrary streams. The first byte
// chooses streaming or tree reading; the rest is the stream, read with every record class
// registered and printed to nowhere, through the same entry as rqldump.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "listener/reader/rql_dump.h"

namespace {

char g_path[64];
FILE* g_null = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::snprintf(g_path, sizeof g_path, "/tmp/tarko_fuzz_rql_%d.txt", static_cast<int>(getpid()));
    g_null = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || !g_null) return 0;
    int flags = (data[0] & 1) ? RQL_DUMP_TREE : 0;
    FILE* f = std::fopen(g_path, "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    Rql_DumpFile(g_path, flags, g_null);
    return 0;
}
