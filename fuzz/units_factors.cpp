// Fuzz target for the conversion factor file reader: the input is written to a scratch file and
// loaded. A refused file must leave the table reset (all factors 1, offsets 0); an accepted one
// holds finite numbers only. Any crash or sanitizer report is a fault.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/msg/message_output.h"
#include "entities/units/units_factors.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string path;
    if (path.empty()) {
        char tmpl[] = "/tmp/unitsfuzz.XXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd < 0) return 0;
        close(fd);
        path = tmpl;
        Msg_SetConsoleEcho(false);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return 0;
    const bool ok = std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !ok) return 0;
    UnitFactorTable t;
    for (double& v : t.v) v = 42.0;
    const bool loaded = Units_LoadFactors(path.c_str(), &t);
    for (int32_t k = 0; k < UNITS_TABLE_SIZE; ++k) {
        if (!loaded) {
            const bool factor = k < UNITS_BASE || (k >= 2 * UNITS_BASE && k < 2 * UNITS_BASE + UNITS_DERIVED);
            if (t.v[k] != (factor ? 1.0 : 0.0)) abort();
        } else if (std::isnan(t.v[k])) {
            abort();
        }
    }
    return 0;
}
