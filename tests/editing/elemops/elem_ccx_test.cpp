// CalculiX judges the element operations: a cantilever of Hex8 converted to Hex20 bends closer to
// beam theory, meshio reads corners plus one node per distinct edge, and inside-out bricks that
// the solver refuses are accepted once reversed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "editing/modify/elem_order.h"
#include "entities/elements/elem_reverse.h"
#include "tests/editing/elemops/elemops_fixture.h"
#include "tests/support/ccx_deck.h"

namespace {

constexpr int32_t SEGMENTS = 10;
constexpr double LENGTH = 10, E = 210000, LOAD = 1.0;

// A 1 x 1 cross-section cantilever of SEGMENTS bricks along X; inverted bricks list their top
// face first, which turns them inside out.
std::string Cantilever(bool inverted)
{
    std::ostringstream s;
    s << "material 1 E=" << E << " nu=0.3 rho=7.85e-9\nproperty 1 SOLID 1\n";
    auto id = [](int i, int k) { return 4 * i + k + 1; };
    const double yz[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i <= SEGMENTS; ++i)
        for (int k = 0; k < 4; ++k)
            s << "node " << id(i, k) << " " << LENGTH * i / SEGMENTS << " " << yz[k][0] << " " << yz[k][1] << "\n";
    // Corners 0-3 at x_i, 4-7 at x_i+1 in the same order: the base turns anticlockwise about +X.
    for (int i = 0; i < SEGMENTS; ++i) {
        int32_t n[8];
        for (int k = 0; k < 4; ++k) {
            n[k] = id(i, k);
            n[k + 4] = id(i + 1, k);
        }
        if (inverted)
            for (int k = 0; k < 4; ++k) std::swap(n[k], n[k + 4]);
        s << "element " << i + 1 << " SOLID Brick8 1";
        for (int32_t v : n) s << " " << v;
        s << "\n";
    }
    return s.str();
}

struct Solution {
    CcxResults r;
    double tip = 0;
};

// Fixed at X = 0, a tip force along -Z shared by the nodes at X = LENGTH; the mean tip deflection.
Solution Solve(const std::string& dir, const std::string& name)
{
    std::vector<CcxSupport> supports;
    std::vector<int32_t> tip;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        const NodeRecord n = ElemOpsTest::Node(id);
        if (n.x < 1e-9) supports.push_back({id, 1, 3});
        if (n.x > LENGTH - 1e-9 && n.refCount[1] > 0) tip.push_back(id);
    }
    std::vector<CcxLoad> loads;
    for (int32_t id : tip) loads.push_back({id, 3, -LOAD / tip.size()});
    Solution s;
    EXPECT_TRUE(Ccx_WriteDeck(dir, name, loads, supports));
    s.r = Ccx_Run(dir, name);
    for (int32_t id : tip)
        if (s.r.displacement.count(id)) s.tip += s.r.displacement[id][2] / tip.size();
    return s;
}

TEST_F(ElemOpsTest, Hex20FromConversionBendsCloserToBeamTheoryThanHex8)
{
    Load(Cantilever(false));
    const Solution linear = Solve(dir, "hex8");
    ASSERT_TRUE(linear.r.ok) << linear.r.log;
    const int32_t list = List({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(Elem_ConvertOrder(0, true, false, 0, list, 0));
    Db_DeleteSet(DBT_ID_BITS, list);
    EXPECT_EQ(Problems(), "");
    const Solution quadratic = Solve(dir, "hex20");
    ASSERT_TRUE(quadratic.r.ok) << quadratic.r.log;

    const double beam = -LOAD * LENGTH * LENGTH * LENGTH / (3 * E * (1.0 / 12));
    EXPECT_LT(std::fabs(quadratic.tip - beam), std::fabs(linear.tip - beam))
        << "Hex8 " << linear.tip << ", Hex20 " << quadratic.tip << ", beam " << beam;
    EXPECT_LT(std::fabs(quadratic.tip - beam), 0.05 * std::fabs(beam));

    // Corners (4 per section) plus one node per distinct edge (4 along each segment, 4 in each section).
    const int corners = 4 * (SEGMENTS + 1), edges = 4 * SEGMENTS + 4 * (SEGMENTS + 1);
    const std::string cmd = "/usr/bin/python3 -c \"import meshio; m = meshio.read('" + dir +
                            "/hex20.inp'); print(len(m.points), sum(len(c.data) for c in m.cells))\"";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    int points = 0, cells = 0;
    EXPECT_EQ(fscanf(p, "%d %d", &points, &cells), 2);
    pclose(p);
    EXPECT_EQ(points, corners + edges);
    EXPECT_EQ(cells, SEGMENTS);
}

TEST_F(ElemOpsTest, InsideOutBricksAreAcceptedOnceReversed)
{
    Load(Cantilever(true));
    const Solution before = Solve(dir, "inverted");
    EXPECT_FALSE(before.r.ok && before.r.log.find("jacobian") == std::string::npos)
        << "the solver took inside-out bricks";
    for (int32_t id = 1; id <= SEGMENTS; ++id) {
        ElementRecord e = Element(id);
        Elem_ReverseNodeOrder(&e, true);
        PutElement(id, e);
    }
    const Solution after = Solve(dir, "reversed");
    ASSERT_TRUE(after.r.ok) << after.r.log;
    EXPECT_EQ(after.r.log.find("jacobian"), std::string::npos) << after.r.log;
    EXPECT_LT(after.tip, 0);
}

}  // namespace
