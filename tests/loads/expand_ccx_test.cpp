// CalculiX judges the nodal forces of an expanded pressure: a block of parabolic bricks clamped at
// its base, pressed on its top once by CalculiX's own face pressure and once by the nodal forces
// of a force-per-area load on the top surface, deflects the same, and its base carries the total.
#include <cmath>

#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "tests/loads/expand_fixture.h"
#include "tests/support/ccx_deck.h"

namespace {

// Solves one mesh with the same supports twice, so the two decks differ only in how the load on
// the top is given. The displacements are compared node by node, the base reactions with the
// total.
TEST_F(ExpandTest, CalculixFacePressureAndExpandedForcesAgree)
{
    MaterialRecord m;
    std::memset(&m, 0, sizeof m);
    m.value[0] = 210000.0;
    m.value[6] = 0.3;
    m.value[49] = 7.85e-9;
    ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 1, &m));
    PropertyRecord p;
    std::memset(&p, 0, sizeof p);
    p.propType = ELEM_SOLID_PARABOLIC;
    p.material = 1;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));

    // 2 x 2 bricks of 20 nodes over [0,2] x [0,2] x [0,1]; nodes on the doubled grid.
    std::map<std::tuple<int, int, int>, int32_t> at;
    // One index step is 0.5 in length, so even indexes are brick corners and odd ones midside
    // nodes. Positions already in the map return their node, which joins neighbouring bricks along
    // shared faces.
    auto node = [&](int i, int j, int k) {
        auto key = std::make_tuple(i, j, k);
        if (!at.count(key)) at[key] = Node(0.5 * i, 0.5 * j, 0.5 * k);
        return at[key];
    };
    std::vector<int32_t> bricks;
    for (int cj = 0; cj < 2; ++cj)
        for (int ci = 0; ci < 2; ++ci) {
            // A brick covers two index steps each way: ci = 1 gives x = 2, so its corners lie at
            // indexes 2 and 4, or 1.0 and 2.0 in length.
            const int x = 2 * ci, y = 2 * cj;
            const int cx[8] = {x, x + 2, x + 2, x, x, x + 2, x + 2, x};
            const int cy[8] = {y, y, y + 2, y + 2, y, y, y + 2, y + 2};
            const int cz[8] = {0, 0, 0, 0, 2, 2, 2, 2};
            std::vector<int32_t> slots(20);
            for (int s = 0; s < 8; ++s) slots[s] = node(cx[s], cy[s], cz[s]);
            // Edges as pairs of corner slots: four round the bottom, four upright, four round the
            // top. Their midside nodes fill slots 8 to 19 in this order.
            const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                                      {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
            for (int e = 0; e < 12; ++e) {
                const int a = edges[e][0], b = edges[e][1];
                // Corner indexes are even, so the halved sums are exact: corners at 0 and 2 give
                // the midside index 1.
                slots[8 + e] = node((cx[a] + cx[b]) / 2, (cy[a] + cy[b]) / 2, (cz[a] + cz[b]) / 2);
            }
            bricks.push_back(Element(ELEM_SOLID_PARABOLIC, TOPO_BRICK20, slots, 1));
        }
    std::vector<int32_t> top;
    std::vector<CcxSupport> supports;
    for (const auto& [key, id] : at) {
        // Index 2 in the third place is z = 1 and index 0 the base. Midside nodes are included in
        // both, so the base is clamped at its midsides as well.
        if (std::get<2>(key) == 2) top.push_back(id);
        if (std::get<2>(key) == 0) supports.push_back({id, 1, 3});
    }
    const int32_t surface = Quad(SURF_BILINEAR, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1});
    Link(DBT_SURFACE, surface, top);

    const double pressure = 25.0;
    GeometryLoadRecord g = GeomLoad(162, surface, 0, 0, -pressure);
    // Asks for the consistent shares of a parabolic face, -1/12 at a corner and 1/3 at a midside
    // node, which are what a uniform face pressure amounts to. Equal shares would bend the top
    // differently.
    g.midsideAdjust = 1;
    ASSERT_TRUE(Expand_GeometricLoads(1, -1, false, true));  // nothing yet: no geometric load
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(g), false, false));
    std::vector<CcxLoad> forces;
    for (const LoadRecord& r : Loads()) {
        ASSERT_EQ(r.kind, 1);
        forces.push_back({r.entity, 3, r.value[2]});
    }
    // The 2 x 2 top faces have 9 corners and 12 midside nodes. A zero share creates no load, so 21
    // also shows that none of the shares cancelled.
    EXPECT_EQ(forces.size(), 21u);
    // The top measures 2 x 2, so a pressure of 25 adds up to -100 along z.
    EXPECT_NEAR(Sum(1, 2), -pressure * 4.0, 1e-9 * pressure * 4.0);

    std::vector<CcxPressure> faces;
    // Face 2 of a CalculiX brick is the one on its nodes 5 to 8, here the top. A positive pressure
    // there pushes into the body, which matches the negative z load above.
    for (int32_t e : bricks) faces.push_back({e, 2, pressure});
    ASSERT_TRUE(Ccx_WriteDeck(dir, "faces", {}, supports, faces));
    ASSERT_TRUE(Ccx_WriteDeck(dir, "nodal", forces, supports));
    const CcxResults a = Ccx_Run(dir, "faces"), b = Ccx_Run(dir, "nodal");
    ASSERT_TRUE(a.ok) << a.log;
    ASSERT_TRUE(b.ok) << b.log;
    ASSERT_EQ(a.displacement.size(), at.size());
    double largest = 0;
    // The largest vertical displacement sets the scale of the tolerance. It must be above zero, or
    // two solutions without any movement would agree.
    for (const auto& [id, u] : a.displacement) largest = std::max(largest, std::fabs(u[2]));
    ASSERT_GT(largest, 0.0);
    for (const auto& [id, u] : a.displacement) {
        ASSERT_TRUE(b.displacement.count(id));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.displacement.at(id)[i], u[i], 1e-6 * largest) << id;
    }
    ASSERT_EQ(b.reactionTotal.size(), 3u);
    // The base pushes up with +100 in both runs, against the load of -100.
    EXPECT_NEAR(b.reactionTotal[2], pressure * 4.0, 1e-6 * pressure * 4.0);
    ASSERT_EQ(a.reactionTotal.size(), 3u);
    EXPECT_NEAR(a.reactionTotal[2], pressure * 4.0, 1e-6 * pressure * 4.0);
}

}  // namespace
