// Fuzz target: the nCode time-history header reader over arbitrary bytes, both from memory and
// through a temporary file. Every input must be answered without reading past its buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "interfaces/links/fatigue_dac.h"

namespace {
char g_dacFile[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::snprintf(g_dacFile, sizeof g_dacFile, "/tmp/tarko_fuzz_dac_%d.dac", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FatigueDacInfo info{};
    Fatigue_ParseDacHeader(data, size, &info);
    std::FILE* f = std::fopen(g_dacFile, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Fatigue_ReadDacHeader(g_dacFile, &info);
    std::remove(g_dacFile);
    return 0;
}
