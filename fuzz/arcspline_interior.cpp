// Fuzz target: the interior approximation over arbitrary record fields and arrays. The arrays
// are as long as the record's own counts say, as a geometry reader would build them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wrappers/arcspline/arcspline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 18) return 0;
    NlibBsplineRecord in = {};
    in.order = static_cast<int8_t>(data[0]);
    in.count = static_cast<int8_t>(data[1]);
    std::memcpy(&in.t0, data + 2, 8);
    std::memcpy(&in.t1, data + 10, 8);
    size_t pos = 18;
    auto next = [&]() {
        double v = 0;
        if (pos + 8 <= size) std::memcpy(&v, data + pos, 8);
        pos += 8;
        return v;
    };
    int32_t n = in.count > 0 ? in.count : 0, k = in.order > 0 ? in.order : 0;
    std::vector<double> points(3 * static_cast<size_t>(n) + 1), weights(n + 1), knots(n + k + 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) points[i] = next();
    for (size_t i = 0; i + 1 < weights.size(); ++i) weights[i] = next();
    for (size_t i = 0; i + 1 < knots.size(); ++i) knots[i] = next();
    in.points = points.data();
    in.weights = weights.data();
    in.knots = knots.data();
    NlibBsplineRecord out;
    std::memset(&out, 0x11, sizeof out);
    if (NLIB_GetInteriorBSpline(&in, &out) == 1) {
        if (out.order != 4 || out.t0 != 0.0 || out.t1 != 1.0) __builtin_trap();
        NLIB_FreeArray(out.points);
        NLIB_FreeArray(out.weights);
        NLIB_FreeArray(out.knots);
    }
    return 0;
}
