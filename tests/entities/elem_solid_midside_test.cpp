// Validity of parabolic solids.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/element_record.h"
#include "entities/elements/elem_solid_midside.h"

namespace {

// A parabolic solid of the unit cube's corners (the brick), its half (the wedge) or a corner
// tetrahedron, every midside node at its edge's midpoint.
struct Solid {
    int32_t topology;
    double x[ELEM_NODE_SLOTS][3];
};

Solid Straight(int32_t topology)
{
    Solid s{topology, {}};
    std::memset(s.x, 0, sizeof s.x);
    auto set = [&](int slot, double a, double b, double c) {
        s.x[slot][0] = a, s.x[slot][1] = b, s.x[slot][2] = c;
    };
    auto mid = [&](int slot, int p, int q) {
        for (int d = 0; d < 3; d++) s.x[slot][d] = 0.5 * (s.x[p][d] + s.x[q][d]);
    };
    if (topology == TOPO_BRICK20) {
        const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (int k = 0; k < 8; k++) set(k, c[k][0], c[k][1], c[k][2]);
        const int e[12][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                              {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};
        for (const auto& m : e) mid(m[0], m[1], m[2]);
    } else if (topology == TOPO_WEDGE15) {
        set(0, 0, 0, 0), set(1, 1, 0, 0), set(2, 0, 1, 0), set(4, 0, 0, 1), set(5, 1, 0, 1), set(6, 0, 1, 1);
        const int e[9][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 0}, {12, 0, 4}, {13, 1, 5},
                             {14, 2, 6}, {16, 4, 5}, {17, 5, 6}, {18, 6, 4}};
        for (const auto& m : e) mid(m[0], m[1], m[2]);
    } else {
        set(0, 0, 0, 0), set(1, 1, 0, 0), set(2, 0, 1, 0), set(4, 0, 0, 1);
        const int e[6][3] = {{8, 0, 1}, {9, 1, 2}, {10, 2, 0}, {12, 0, 4}, {13, 1, 4}, {14, 2, 4}};
        for (const auto& m : e) mid(m[0], m[1], m[2]);
    }
    return s;
}

}  // namespace

TEST(ElemSolidMidside, ParabolicSolidsFoldOnlyWhenAMidsideNodeCrossesTheElement)
{
    // The midside node of the first bottom edge (slot 8, on y = z = 0) moved inwards (+y) or
    // outwards by a fraction of the element's width: a fifth bends the edge and keeps the element
    // valid; moved on across it, the node folds the element, the brick once past its whole width
    // (where the Jacobian at the edge's middle turns), the narrower wedge and tetrahedron sooner.
    const struct {
        int32_t topology;
        double shift;
        bool valid;
    } CASES[] = {
        {TOPO_BRICK20, 0.0, true},  {TOPO_BRICK20, 0.2, true},  {TOPO_BRICK20, -0.2, true},
        {TOPO_BRICK20, 0.9, true},
        {TOPO_BRICK20, 1.2, false}, {TOPO_WEDGE15, 0.0, true},  {TOPO_WEDGE15, 0.15, true},
        {TOPO_WEDGE15, 0.6, false}, {TOPO_TETRA10, 0.0, true},  {TOPO_TETRA10, 0.15, true},
        {TOPO_TETRA10, 0.6, false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::to_string(c.topology) + " shifted " + std::to_string(c.shift));
        Solid s = Straight(c.topology);
        s.x[8][1] += c.shift;
        EXPECT_EQ(Elem_ParabolicSolidIsValid(c.topology, s.x), c.valid);
        // Mirrored (x to -x), the corners turn the other way round: the same answer.
        for (auto& p : s.x) p[0] = -p[0];
        EXPECT_EQ(Elem_ParabolicSolidIsValid(c.topology, s.x), c.valid);
    }
    // Linear topologies and a flat element are never valid parabolic solids.
    Solid flat = Straight(TOPO_BRICK20);
    for (auto& p : flat.x) p[2] = 0;
    EXPECT_FALSE(Elem_ParabolicSolidIsValid(TOPO_BRICK20, flat.x));
    EXPECT_FALSE(Elem_ParabolicSolidIsValid(TOPO_BRICK8, Straight(TOPO_BRICK20).x));
}
