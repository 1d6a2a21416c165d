// Fuzz target: the planar triangulator fed loops of points taken from the input (an outline and up
// to three holes, coordinates on a coarse grid so that coincidences and collinear runs are common).
// It must refuse or give a valid triangulation: every triangle of positive area, every boundary
// segment an edge of a triangle of the region.
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "mesh/tri2d.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refinement near a very small corner angle, or along a boundary edge far longer than the size,
    // can go on to the vertex limit; a low limit keeps every input quick under the fuzzer's
    // instrumentation while the limit's own path is fuzzed.
    Mesh_TriSetLimitFactor(30);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const int loops = 1 + data[0] % 4;
    const bool sized = data[1] & 1;
    std::vector<std::vector<TriInputPoint>> in(static_cast<size_t>(loops));
    int32_t node = 1;
    for (size_t i = 2; i + 2 < size && node < 400; i += 3) {
        auto& loop = in[static_cast<size_t>(data[i] % loops)];
        loop.push_back({static_cast<double>(data[i + 1] % 32), static_cast<double>(data[i + 2] % 32), node,
                        static_cast<int32_t>(loop.size() + 1)});
        node++;
    }
    if (Mesh_TriBegin(in, 1, nullptr, true, sized ? 4.0 : 0.0, 0) && Mesh_TriRun()) {
        const TriMeshState& s = *Mesh_TriState();
        std::set<std::pair<int32_t, int32_t>> edges;
        for (int32_t t = 0; t < s.triangleCount; t++) {
            const TriMeshTriangle& tr = s.triangles[t];
            if (tr.state != TRISTATE_INSIDE && tr.state != TRISTATE_DONE) continue;
            const TriMeshVertex &a = s.vertices[tr.corner[0]], &b = s.vertices[tr.corner[1]],
                                &c = s.vertices[tr.corner[2]];
            if (!((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0)) __builtin_trap();
            for (int k = 0; k < 3; k++) {
                const int32_t p = tr.corner[k], q = tr.corner[(k + 1) % 3];
                edges.insert({p < q ? p : q, p < q ? q : p});
            }
        }
        for (int32_t v = 0; v < s.boundaryCount; v++) {
            const int32_t w = s.vertices[v].successor;
            if (!edges.count({v < w ? v : w, v < w ? w : v})) __builtin_trap();
        }
    }
    Mesh_TriReset();
    return 0;
}
