// Fuzz target: the mesher library over small random surfaces (node numbers, counts and
// coordinates taken from the input, NaN and out-of-range numbers included).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wrappers/tetmesh/tetmesh.h"

// A fault inside the mesher is abandoned by a jump back to the library (result 97), which loses
// whatever the mesher held: that is by design, so leaks are not this target's finding.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
void Line(int32_t, int32_t, const char*, ...) {}
void ByNumber(int32_t, int32_t, ...) {}
void Results(int32_t inputNodes, int32_t nodes, int32_t tets, const float*, const int32_t* tetNodes, int32_t, void*)
{
    if (nodes < inputNodes) __builtin_trap();
    for (int64_t i = 0; i < 4 * static_cast<int64_t>(tets); ++i)
        if (tetNodes[i] < 1 || tetNodes[i] > nodes) __builtin_trap();
}
void Progress(int32_t) {}
void Memory(int32_t*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    int32_t nodes = data[0] % 24, tris = data[1] % 40;
    size_t pos = 2;
    auto next = [&](size_t n, void* out) {
        std::memset(out, 0, n);
        if (pos + n <= size) std::memcpy(out, data + pos, n);
        pos += n;
    };
    std::vector<float> xyz(3 * static_cast<size_t>(nodes));
    for (float& v : xyz) {
        int8_t b;
        next(1, &b);
        v = b == -128 ? __builtin_nanf("") : static_cast<float>(b) / 8.0f;
    }
    std::vector<int32_t> tri(3 * static_cast<size_t>(tris));
    for (int32_t& k : tri) {
        int8_t b;
        next(1, &b);
        k = b;
    }
    std::vector<int32_t> ids(static_cast<size_t>(nodes));
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(i) + 100;
    int32_t countSign = (size > 3 && data[2] == 0xFF) ? -1 : 1;
    MeshGHS_IO(Line, ByNumber, Results, Progress, Memory);
    MeshGHS_Mesh(countSign * nodes, xyz.data(), tris, tri.data(), ids.data(), nullptr, 0, 0, 1.5, 1, 0);
    return 0;
}
