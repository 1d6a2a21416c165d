// Angle-raising swaps and node moves over a triangle mesh: a fan round an off-centre node gains in
// its smallest angle while the boundary's edges and nodes stay, every triangle keeps its turn and
// area, the elements keep their IDs and each node's element counter matches its uses; without node
// moves the inner node stays. A pair folded along its diagonal keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "entities/elements/elem_store.h"
#include "mesh/bmesh_swap.h"
#include "tests/support/scratch_model.h"

namespace {

constexpr int32_t kList = 3;

class RaiseAnglesTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("traise", 100); }
    void TearDown() override
    {
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Nodes(const std::vector<std::array<double, 3>>& xyz)
    {
        for (size_t k = 0; k < xyz.size(); k++) {
            NodeRecord n{};
            n.x = xyz[k][0];
            n.y = xyz[k][1];
            n.z = xyz[k][2];
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, static_cast<int32_t>(k + 1), &n));
        }
    }
    // Elements stored as the mesher stores them, raising their nodes' counters.
    void Triangles(const std::vector<std::array<int32_t, 3>>& tris)
    {
        for (size_t k = 0; k < tris.size(); k++) {
            ElementRecord e{};
            e.elemType = ELEM_PLATE;
            e.topology = TOPO_TRIA3;
            for (int i = 0; i < 3; i++) e.node[i] = tris[k][i];
            const int32_t id = static_cast<int32_t>(k + 1);
            ASSERT_TRUE(Elem_Store(id, &e, false, false));
            IdList_Add(DBT_ID_BITS, kList, id);
        }
    }
    static NodeRecord Node(int32_t id)
    {
        NodeRecord n{};
        Get(DBT_NODE, SET_MAIN, id, &n);
        return n;
    }
    static std::vector<ElementRecord> Elements()
    {
        std::vector<ElementRecord> out;
        for (int32_t id = IdList_Next(DBT_ID_BITS, kList, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, kList, id)) {
            ElementRecord e;
            EXPECT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            out.push_back(e);
        }
        return out;
    }
    // The planar triangles' smallest angle, degrees; every signed area positive, their sum total.
    static double SmallestAngle(double total)
    {
        double least = 180, sum = 0;
        for (const ElementRecord& e : Elements()) {
            NodeRecord p[3];
            for (int k = 0; k < 3; k++) p[k] = Node(e.node[k]);
            const double area = ((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
            EXPECT_GT(area, 0);
            sum += area;
            for (int k = 0; k < 3; k++) {
                const NodeRecord &a = p[k], &b = p[(k + 1) % 3], &c = p[(k + 2) % 3];
                const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
                least = std::min(least, std::acos((ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy)) * 180 /
                                            std::acos(-1.0));
            }
        }
        EXPECT_NEAR(sum, total, 1e-9);
        return least;
    }
};

TEST_F(RaiseAnglesTest, AFanRoundAnOffCentreNodeGainsWhileTheBoundaryStays)
{
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "with node moves" : "swaps only");
        TearDown();
        SetUp();
        // A square of side 4 with a node at each side's middle, fanned from an inner node near
        // a corner: the fan's triangles towards the far corner are thin.
        Nodes({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}, {3.4, 3.3, 0}});
        Triangles({{1, 5, 9}, {5, 2, 9}, {2, 6, 9}, {6, 3, 9}, {3, 7, 9}, {7, 4, 9}, {4, 8, 9}, {8, 1, 9}});
        const double before = SmallestAngle(16);
        const BMeshSwapFace plane{nullptr, 0, true};
        ASSERT_GT(BMesh_RaiseAngles(kList, &plane, move, 0), 0);
        EXPECT_GT(SmallestAngle(16), before + 5);
        // Every side of the square is still the edge of one triangle, and its nodes stay.
        std::map<std::pair<int32_t, int32_t>, int> uses;
        std::map<int32_t, int32_t> named;
        std::set<int32_t> ids;
        for (const ElementRecord& e : Elements()) {
            for (int k = 0; k < 3; k++) {
                const int32_t a = e.node[k], b = e.node[(k + 1) % 3];
                uses[{std::min(a, b), std::max(a, b)}]++;
                named[a]++;
            }
        }
        for (int32_t id = IdList_Next(DBT_ID_BITS, kList, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, kList, id))
            ids.insert(id);
        EXPECT_EQ(ids, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
        for (const auto& side :
             std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 5}, {2, 6}, {3, 6}, {3, 7}, {4, 7}, {4, 8}, {1, 8}})
            EXPECT_EQ(uses[side], 1) << side.first << "-" << side.second;
        const double corner[8][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 0}, {4, 2}, {2, 4}, {0, 2}};
        for (int32_t n = 1; n <= 8; n++) {
            EXPECT_EQ(Node(n).x, corner[n - 1][0]);
            EXPECT_EQ(Node(n).y, corner[n - 1][1]);
        }
        // The inner node moved only when asked to.
        EXPECT_EQ(Node(9).x != 3.4 || Node(9).y != 3.3, move);
        // Each node's element counter follows the references the swaps moved.
        for (int32_t n = 1; n <= 9; n++) EXPECT_EQ(Node(n).refCount[1], named[n]) << "node " << n;
    }
}

TEST_F(RaiseAnglesTest, APairFoldedAlongItsDiagonalKeepsIt)
{
    // A thin triangle on a long diagonal, and its neighbour bent 45 degrees down from it: in the
    // plane the swap would raise both, but the faceting would move.
    Nodes({{0, 0, 0}, {4, 0, 0}, {2, 0.5, 0}, {2, -0.4, -0.4}});
    Triangles({{1, 2, 3}, {2, 1, 4}});
    const BMeshSwapFace plane{nullptr, 0, true};
    EXPECT_EQ(BMesh_RaiseAngles(kList, &plane, true, 0), 0);
    const std::vector<ElementRecord> e = Elements();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>(e[0].node, e[0].node + 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<int32_t>(e[1].node, e[1].node + 3), (std::vector<int32_t>{2, 1, 4}));
}

}  // namespace
