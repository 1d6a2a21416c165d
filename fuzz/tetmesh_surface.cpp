// Fuzz target: the surface mesh reader of tetmeshtool.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/tetmeshtool/msh_surface.h"

// Parses the bytes in memory and, on success, traps unless each triangle corner is a 1-based
// position within the list of ids.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MshSurface s;
    std::string error;
    if (Msh_ReadSurface(reinterpret_cast<const char*>(data), size, &s, &error)) {
        for (int32_t k : s.tri)
            if (k < 1 || static_cast<size_t>(k) > s.ids.size()) __builtin_trap();
    }
    return 0;
}
