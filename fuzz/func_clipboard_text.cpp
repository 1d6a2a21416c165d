// Fuzz target: clipboard text of function points (any bytes: no tab, many tabs, CR LF, NUL, very
// long lines, "nan", "1e999"). Every point handed on is a finite pair, and the reader stops when
// told to.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "loads/functions/cmd/func_dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22)) return 0;
    // A copy of exactly size bytes on the heap, so that a read past the text is caught.
    std::vector<char> text(data, data + size);
    struct Seen {
        int32_t count;
        int32_t stopAt;
    } seen{0, 5};
    const int32_t n = Func_ParsePointText(
        text.data(), static_cast<int32_t>(text.size()),
        [](double x, double y, void* p) {
            if (!std::isfinite(x) || !std::isfinite(y)) std::abort();
            auto* s = static_cast<Seen*>(p);
            return ++s->count < s->stopAt;
        },
        &seen);
    if (n > seen.count || seen.count > seen.stopAt) std::abort();
    return 0;
}
