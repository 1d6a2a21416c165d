// The crossing test of surface triangulations on pairs of triangles: neighbours that only share
// their nodes and edges pass, in a plane and across a fold alike; triangles that overlap in a
// plane, fold back over a shared edge, touch along a line away from what they share or pierce
// each other are found, whichever of the two is listed first, in a coordinate plane and in a
// tilted one.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/mesh_tet_crossing.h"

namespace {

struct CrossingCase {
    const char* what;
    std::vector<float> xyz;     // nodes 1, 2, ...
    std::vector<int32_t> tris;  // two triangles
    bool crossing;
};

TEST(TetCrossing, PairsOfTrianglesInAPlaneAndAcrossIt)
{
    const CrossingCase cases[] = {
        // In the plane z = 0.
        {"neighbours over an edge", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {1, 2, 3, 2, 4, 3}, false},
        {"fold back over an edge", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.2f, 0.3f, 0}, {1, 2, 3, 2, 4, 1}, true},
        {"fans round a node", {0, 0, 0, 1, 0, 0, 1, 1, 0, -1, 1, 0, -1, 0, 0}, {1, 2, 3, 1, 4, 5}, false},
        {"overlap at a node", {0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 1.5f, 0, 1.5f, 1, 0}, {1, 2, 3, 1, 4, 5}, true},
        {"one lying along the other's edge", {0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0, 0, 1, -1, 0}, {1, 2, 3, 1, 4, 5}, true},
        {"apart, boxes overlapping", {0, 0, 0, 2, 0, 0, 0, 2, 0, 2, 2, 0, 1.2f, 1.2f, 0, 2, 1, 0},
         {1, 2, 3, 4, 5, 6}, false},
        {"overlap, nothing shared", {0, 0, 0, 2, 0, 0, 0, 2, 0, 0.5f, 0.5f, 0, 3, 0.5f, 0, 0.5f, 3, 0},
         {1, 2, 3, 4, 5, 6}, true},
        // Across planes.
        {"a fold over an edge", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1}, {1, 2, 3, 2, 4, 3}, false},
        {"a fan round a node off the plane", {0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 1, 0, -1, 1}, {1, 2, 3, 1, 4, 5}, false},
        {"through the other from a shared node", {0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 1, -1, 0.5f, 0.5f, 1},
         {1, 2, 3, 1, 4, 5}, true},
        {"piercing, nothing shared", {0, 0, 0, 2, 0, 0, 0, 2, 0, 0.5f, 0.5f, -1, 0.5f, 0.5f, 1, 3, 3, 0},
         {1, 2, 3, 4, 5, 6}, true},
        {"above the other, nothing shared", {0, 0, 0, 2, 0, 0, 0, 2, 2, 0.5f, 0.5f, 0.6f, 1, 0.5f, 0.7f, 0.5f, 1, 1.2f},
         {1, 2, 3, 4, 5, 6}, false},
    };
    for (const CrossingCase& c : cases) {
        // The pairs in z = 0 again in the tilted plane z = x (still exactly coplanar).
        bool flat = true;
        for (size_t i = 2; i < c.xyz.size(); i += 3) flat = flat && c.xyz[i] == 0;
        std::vector<float> tilted = c.xyz;
        for (size_t i = 2; i < tilted.size(); i += 3) tilted[i] = tilted[i - 2];
        const std::vector<float>* shapes[2] = {&c.xyz, flat ? &tilted : nullptr};
        for (const std::vector<float>* xyz : shapes) {
            if (xyz == nullptr) continue;
            for (bool swapped : {false, true}) {
                std::vector<int32_t> t = c.tris;
                if (swapped) std::swap_ranges(t.begin(), t.begin() + 3, t.begin() + 3);
                int32_t a = -1, b = -1;
                const bool found =
                    Mesh_FindCrossingTriangles(xyz->data(), static_cast<int32_t>(xyz->size() / 3), t.data(), 2, &a, &b);
                EXPECT_EQ(found, c.crossing) << c.what << (xyz == &tilted ? ", tilted" : "")
                                             << (swapped ? ", listed the other way" : "");
                if (found) EXPECT_EQ(a + b, 1) << c.what;
            }
        }
    }
}

}  // namespace
