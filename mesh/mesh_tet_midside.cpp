// Keeping 10-node tetrahedra valid when their midside nodes are moved onto curved faces.
#include "mesh/mesh_tet_midside.h"

#include <cmath>
#include <cstddef>

#include "core/util/vec_math.h"

namespace {

constexpr int32_t TET10_EDGE[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
// Passes that halve a moved node's offset before the nodes still in the way go onto their edges.
constexpr int32_t HALVING_PASSES = 4;

// Where the Jacobian is sampled (barycentric coordinates of corners 1 to 3): the corners, the edge
// and face midpoints, the centre and the four integration points.
constexpr double A = 0.1381966011250105, B = 0.5854101966249685, T = 1.0 / 3.0;
constexpr double SAMPLE[19][3] = {{0, 0, 0},     {1, 0, 0},   {0, 1, 0},   {0, 0, 1},     {0.5, 0, 0},
                                  {0.5, 0.5, 0}, {0, 0.5, 0}, {0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5},
                                  {T, T, 0},     {T, 0, T},   {0, T, T},   {T, T, T},     {0.25, 0.25, 0.25},
                                  {A, A, A},     {B, A, A},   {A, B, A},   {A, A, B}};

}  // namespace

bool Mesh_Tet10IsValid(const TetPoint corner[4], const TetPoint midside[6])
{
    // Gradients of the barycentric coordinates L0..L3 in the reference coordinates (L1, L2, L3).
    static constexpr double GRAD[4][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double least = 0, most = 0;
    bool first = true;
    for (const auto& s : SAMPLE) {
        const double L[4] = {1 - s[0] - s[1] - s[2], s[0], s[1], s[2]};
        double j[3][3] = {};
        auto add = [&](const TetPoint& x, const double g[3]) {
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++) j[r][c] += x[r] * g[c];
        };
        for (int i = 0; i < 4; i++) {
            const double g[3] = {(4 * L[i] - 1) * GRAD[i][0], (4 * L[i] - 1) * GRAD[i][1], (4 * L[i] - 1) * GRAD[i][2]};
            add(corner[i], g);
        }
        for (int e = 0; e < 6; e++) {
            const int a = TET10_EDGE[e][0], b = TET10_EDGE[e][1];
            double g[3];
            for (int c = 0; c < 3; c++) g[c] = 4 * (L[a] * GRAD[b][c] + L[b] * GRAD[a][c]);
            add(midside[e], g);
        }
        const double det = Vec_Det3(j[0][0], j[0][1], j[0][2], j[1][0], j[1][1], j[1][2], j[2][0], j[2][1], j[2][2]);
        if (!(det > 0)) return false;
        least = first ? det : std::fmin(least, det);
        most = first ? det : std::fmax(most, det);
        first = false;
    }
    return least >= MESH_TET10_LEAST_JACOBIAN_RATIO * most;
}

int32_t Mesh_KeepTet10Valid(const std::vector<double>& coords, const int32_t* tetNodes, int32_t tets,
                            const std::vector<int32_t>& edgeOf, const std::vector<TetPoint>& straight,
                            std::vector<TetPoint>* at)
{
    std::vector<TetPoint>& p = *at;
    auto moved = [&](int32_t u) { return p[u] != straight[u]; };
    // Only tetrahedra with a moved midside node can have been spoilt.
    std::vector<int32_t> watched;
    for (int32_t t = 0; t < tets; t++)
        for (int k = 0; k < 6; k++)
            if (moved(edgeOf[6 * static_cast<size_t>(t) + k])) {
                watched.push_back(t);
                break;
            }
    std::vector<uint8_t> pulled(p.size(), 0), marked(p.size(), 0);
    for (int32_t pass = 0;; pass++) {
        std::vector<int32_t> edges;
        for (int32_t t : watched) {
            TetPoint corner[4], mid[6];
            for (int k = 0; k < 4; k++)
                for (int d = 0; d < 3; d++)
                    corner[k][d] = coords[3 * static_cast<size_t>(tetNodes[4 * static_cast<size_t>(t) + k] - 1) + d];
            for (int k = 0; k < 6; k++) mid[k] = p[edgeOf[6 * static_cast<size_t>(t) + k]];
            if (Mesh_Tet10IsValid(corner, mid)) continue;
            for (int k = 0; k < 6; k++) {
                const int32_t u = edgeOf[6 * static_cast<size_t>(t) + k];
                if (moved(u) && !marked[u]) {
                    marked[u] = 1;
                    edges.push_back(u);
                }
            }
        }
        // None left to pull back: every tetrahedron is valid, or one is invalid with its edges
        // straight (its corners' fault, which the caller's checks see).
        if (edges.empty()) break;
        for (int32_t u : edges) {
            marked[u] = 0;
            pulled[u] = 1;
            for (int d = 0; d < 3; d++)
                p[u][d] = pass < HALVING_PASSES ? 0.5 * (p[u][d] + straight[u][d]) : straight[u][d];
        }
    }
    int32_t count = 0;
    for (uint8_t b : pulled) count += b;
    return count;
}
