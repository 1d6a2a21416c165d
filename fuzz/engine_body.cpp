// Fuzz target for the body container reader of the geometry library layer: the input is read as a part
// file from outside is (its shape section in a child process). A clean refusal is the expected answer to damage; any crash,
// sanitizer report or abort is a fault. A body that is read must pass through a write and a second
// read with the same number of bodies.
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
    std::vector<int32_t> bodies;
    if (Occ_ReadContainer(reinterpret_cast<const char*>(data), size, &bodies, true) == OCC_OK) {
        std::string again;
        if (Occ_WriteContainer(bodies.data(), static_cast<int32_t>(bodies.size()), bodies.size() > 1, false, &again) ==
            OCC_OK) {
            std::vector<int32_t> second;
            if (Occ_ReadContainer(again.data(), again.size(), &second, false) != OCC_OK ||
                second.size() != bodies.size())
                std::abort();
        }
    }
    Occ_End();
    return 0;
}
