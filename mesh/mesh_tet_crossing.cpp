// The crossing test of closed surface triangulations (mesh_tet_crossing.h). Compiled into the
// mesher library as well as into the program: the library's header defines macros of its own, so
// this file is compiled outside the batches of its folder.
#define TETLIBRARY
#include <tetgen.h>

#include "mesh/mesh_tet_crossing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int Sign(double v) { return (v > 0) - (v < 0); }

// Cheap exact proofs that two triangles whose boxes overlap meet at most in the nodes they share.
// Nearly every such pair are neighbours on the surface, and the full intersection test on them
// cost more than the mesher's whole run (most of all on flat faces, where the neighbours are
// coplanar). Every sign comes from the exact orientation predicate, so a pair passed here is
// disjoint for certain; a pair no proof covers goes to the full test.
struct PairProof {
    double* p[2][3];        // the corners of the two triangles
    const int32_t* id[2];  // their node numbers
    double lift[3];         // a point off the first triangle's plane (coplanar pairs)

    // True when the corner of triangle t (0 or 1) is one of the other triangle's nodes.
    bool Shared(int t, int k) const
    {
        const int32_t* o = id[1 - t];
        return id[t][k] == o[0] || id[t][k] == o[1] || id[t][k] == o[2];
    }

    // Whether the triangle t's corners that the other lacks lie strictly on one side of the other's
    // plane (then t meets that plane only in shared nodes). *flat: all of them lie in it.
    bool OffPlane(int t, bool* flat) const
    {
        double* const* q = p[1 - t];
        int side = 0, zero = 0, free = 0;
        for (int k = 0; k < 3; ++k) {
            if (Shared(t, k)) continue;
            ++free;
            const int s = Sign(orient3d(q[0], q[1], q[2], p[t][k]));
            if (s == 0) ++zero;
            else if (side == 0) side = s;
            else if (s != side) return false;
        }
        *flat = free > 0 && zero == free;
        return free > 0 && zero == 0;
    }

    // In the common plane, seen from the lift point: whether the line of an edge of triangle t has
    // the other triangle's unshared corners strictly on the far side from t's third corner (and its
    // shared corners on the line itself). Two disjoint triangles in a plane always have such an edge.
    bool EdgeSeparates(int t) const
    {
        double* const* a = p[t];
        double* const* b = p[1 - t];
        for (int e = 0; e < 3; ++e) {
            double *u = a[e], *v = a[(e + 1) % 3], *w = a[(e + 2) % 3];
            const int inside = Sign(orient3d(u, v, w, const_cast<double*>(lift)));
            if (inside == 0) return false;
            bool apart = true;
            for (int k = 0; k < 3 && apart; ++k) {
                if (Shared(1 - t, k)) {
                    const int32_t n = id[1 - t][k];
                    apart = n == id[t][e] || n == id[t][(e + 1) % 3];
                } else {
                    apart = Sign(orient3d(u, v, b[k], const_cast<double*>(lift))) == -inside;
                }
            }
            if (apart) return true;
        }
        return false;
    }
};

}  // namespace

// A shared node or edge is recognised by the node itself, so triangles that merely meet there by
// design are never refused. Pairs are found by sweeping the triangles' boxes along x.
bool Mesh_FindCrossingTriangles(const float* xyz, int32_t nodeCount, const int32_t* tri, int32_t triangleCount,
                                int32_t* first, int32_t* second)
{
    const size_t t = triangleCount > 0 ? static_cast<size_t>(triangleCount) : 0;
    const size_t n = nodeCount > 0 ? static_cast<size_t>(nodeCount) : 0;
    std::vector<double> at(xyz, xyz + 3 * n);
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i)
        for (int a = 0; a < 3; ++a) {
            lo[a] = i == 0 ? at[a] : std::min(lo[a], at[3 * i + a]);
            hi[a] = i == 0 ? at[a] : std::max(hi[a], at[3 * i + a]);
        }
    // The predicates' static filter is set from the largest coordinate difference they will see:
    // between two nodes at most the largest side of the box, and to a lift point (half that side
    // off a node) at most one and a half times it.
    const double side = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    exactinit(0, 0, 0, 2 * side, 2 * side, 2 * side);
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
    // Whether the pair is proven apart without the full test.
    auto apart = [&](const int32_t* A, const int32_t* B) {
        PairProof q;
        q.id[0] = A;
        q.id[1] = B;
        for (int k = 0; k < 3; ++k) {
            q.p[0][k] = P(A[k]);
            q.p[1][k] = P(B[k]);
        }
        // Six corners at one coordinate (a face in a coordinate plane) are coplanar without a
        // predicate; that plane's axis takes the lift.
        int axis = -1;
        for (int k = 0; k < 3 && axis < 0; ++k) {
            bool same = true;
            for (int u = 0; u < 2 && same; ++u)
                for (int v = 0; v < 3 && same; ++v) same = q.p[u][v][k] == q.p[0][0][k];
            if (same) axis = k;
        }
        bool flatB = axis >= 0, flatA = false;
        if (!flatB) {
            if (q.OffPlane(1, &flatB)) return true;
            if (!flatB) return q.OffPlane(0, &flatA);  // else B cuts A's plane: the full test decides
        }
        // Coplanar: lift a point off the plane along the axis the normal leans on most.
        const double* a = q.p[0][0];
        const double* b = q.p[0][1];
        const double* c = q.p[0][2];
        const double nx = (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]);
        const double ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        const double nz = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        if (axis < 0)
            axis = std::fabs(nx) >= std::fabs(ny) && std::fabs(nx) >= std::fabs(nz) ? 0
                   : std::fabs(ny) >= std::fabs(nz)                                  ? 1
                                                                                     : 2;
        for (int k = 0; k < 3; ++k) q.lift[k] = a[k];
        q.lift[axis] += a[axis] - lo[axis] < hi[axis] - a[axis] ? side / 2 : -side / 2;
        if (orient3d(q.p[0][0], q.p[0][1], q.p[0][2], q.lift) == 0) return false;
        return q.EdgeSeparates(0) || q.EdgeSeparates(1);
    };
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
            if (apart(A, B)) continue;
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
