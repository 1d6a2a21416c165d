// The crossing test of closed surface triangulations (mesh_tet_crossing.h). Compiled into the
// mesher library as well as into the program: the library's header defines macros of its own, so
// this file is compiled outside the batches of its folder.
#define TETLIBRARY
#include <tetgen.h>

#include "mesh/mesh_tet_crossing.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A shared node or edge is recognised by the node itself, so triangles that merely meet there by
// design are never refused. Pairs are found by sweeping the triangles' boxes along x.
bool Mesh_FindCrossingTriangles(const float* xyz, int32_t nodeCount, const int32_t* tri, int32_t triangleCount,
                                int32_t* first, int32_t* second)
{
    const size_t t = triangleCount > 0 ? static_cast<size_t>(triangleCount) : 0;
    const size_t n = nodeCount > 0 ? static_cast<size_t>(nodeCount) : 0;
    std::vector<double> at(xyz, xyz + 3 * n);
    double extent[3] = {0, 0, 0};
    for (size_t i = 0; i < at.size(); ++i) extent[i % 3] = std::max(extent[i % 3], std::fabs(at[i]));
    exactinit(0, 0, 0, extent[0], extent[1], extent[2]);
    tetgenmesh predicates;
    auto P = [&](int32_t k) { return &at[3 * static_cast<size_t>(k - 1)]; };
    std::vector<double> box(6 * t);
    for (size_t i = 0; i < t; ++i) {
        for (int a = 0; a < 3; ++a) {
            box[6 * i + a] = 1e300;
            box[6 * i + 3 + a] = -1e300;
        }
        for (int v = 0; v < 3; ++v)
            for (int a = 0; a < 3; ++a) {
                double c = xyz[3 * (tri[3 * i + v] - 1) + a];
                box[6 * i + a] = std::min(box[6 * i + a], c);
                box[6 * i + 3 + a] = std::max(box[6 * i + 3 + a], c);
            }
    }
    std::vector<size_t> order(t);
    for (size_t i = 0; i < t; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return box[6 * a] < box[6 * b]; });
    for (size_t oi = 0; oi < t; ++oi) {
        const size_t i = order[oi];
        for (size_t oj = oi + 1; oj < t && box[6 * order[oj]] <= box[6 * i + 3]; ++oj) {
            const size_t j = order[oj];
            if (box[6 * i + 1] > box[6 * j + 4] || box[6 * j + 1] > box[6 * i + 4] || box[6 * i + 2] > box[6 * j + 5] ||
                box[6 * j + 2] > box[6 * i + 5])
                continue;
            const int32_t* A = &tri[3 * i];
            const int32_t* B = &tri[3 * j];
            int shared = 0;
            for (int u = 0; u < 3; ++u)
                for (int v = 0; v < 3; ++v) shared += A[u] == B[v];
            if (shared == 3) continue;  // the same triangle twice: the edge check reports it
            if (predicates.tri_tri_inter(P(A[0]), P(A[1]), P(A[2]), P(B[0]), P(B[1]), P(B[2])) !=
                tetgenmesh::INTERSECT)
                continue;
            *first = static_cast<int32_t>(i);
            *second = static_cast<int32_t>(j);
            return true;
        }
    }
    return false;
}
