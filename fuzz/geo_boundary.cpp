// Fuzz target: the .geo boundary reader of meshdemo. An accepted file gives closed loops of
// coordinate pairs with one spacing per point.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/meshdemo/geo_boundary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GeoBoundary b;
    std::string error;
    if (Geo_ReadBoundary(reinterpret_cast<const char*>(data), size, &b, &error)) {
        if (b.loops.empty() || b.loops.size() != b.spacing.size()) __builtin_trap();
        for (size_t l = 0; l < b.loops.size(); l++)
            if (b.loops[l].size() % 2 != 0 || b.loops[l].size() != 2 * b.spacing[l].size()) __builtin_trap();
    } else if (!b.loops.empty()) {
        __builtin_trap();
    }
    return 0;
}
