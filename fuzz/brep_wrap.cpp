// Fuzz target for the wrapping of a kernel shape file into a body container (enginetool --wrap):
// the input is the shape file from outside. A clean refusal is the expected answer to damage; any
// crash, sanitizer report or abort is a fault. A container that is made must read back as one body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/occ/occ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Occ_SetReadLimit(2);
    Occ_Start();
    std::string container;
    if (Occ_BrepToContainer(reinterpret_cast<const char*>(data), size, &container) == OCC_OK) {
        std::vector<int32_t> bodies;
        if (Occ_ReadContainer(container.data(), container.size(), &bodies, false) != OCC_OK || bodies.size() != 1)
            std::abort();
    }
    Occ_End();
    return 0;
}
