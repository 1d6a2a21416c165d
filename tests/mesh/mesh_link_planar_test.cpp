// Frame change between two planar linked faces: the opposite face of a block stretched to twice
// the length takes the master's interior layout scaled along that axis; boundary pairs that fit
// no single scaling refuse, writing nothing.
#include <gtest/gtest.h>

#include <map>

#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/records/node_record.h"
#include "mesh/mesh_link_planar.h"
#include "tests/geometry/surface_fixture.h"

namespace {

constexpr int32_t PAIRED = 20;

class LinkPlanarTest : public SurfaceTest {
protected:
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Ent_StoreNode(id, &n, false));
    }
    static NodeRecord At(int32_t id)
    {
        NodeRecord n{};
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &n));
        return n;
    }
    // Master plate z = 0 over 4 x 2; slave plate z = 3 over 8 x 2 facing the other way. Corner
    // nodes paired, two interior slave nodes still at their master's place.
    std::map<int32_t, int32_t> SetUpPlates(double slaveCornerY)
    {
        master = Quad(0, {0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0});
        slave = Quad(0, {0, 0, 3}, {0, 2, 3}, {8, 2, 3}, {8, 0, 3});
        const double m[4][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
        for (int32_t k = 0; k < 4; k++) {
            Node(k + 1, m[k][0], m[k][1], 0);
            Node(k + 11, 2 * m[k][0], k == 2 ? slaveCornerY : m[k][1], 3);
            IdList_Add(DBT_ID_BITS, PAIRED, k + 1);
        }
        Node(5, 1, 0.5, 0);
        Node(6, 3, 1.5, 0);
        Node(15, 1, 0.5, 0);
        Node(16, 3, 1.5, 0);
        return {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}};
    }
    int32_t master = 0, slave = 0;
};

TEST_F(LinkPlanarTest, InteriorNodesTakeTheMastersLayoutScaledToTheSlave)
{
    const auto map = SetUpPlates(2.0);
    ASSERT_TRUE(Link_MapPlanarNodes(map, PAIRED, master, slave));
    const double want[2][3] = {{2, 0.5, 3}, {6, 1.5, 3}};
    for (int32_t k = 0; k < 2; k++) {
        const NodeRecord n = At(15 + k);
        EXPECT_NEAR(n.x, want[k][0], 1e-9);
        EXPECT_NEAR(n.y, want[k][1], 1e-9);
        EXPECT_NEAR(n.z, want[k][2], 1e-9);
    }
    EXPECT_EQ(At(13).x, 8.0);  // boundary nodes are not written
}

TEST_F(LinkPlanarTest, BoundaryThatFitsNoScalingRefusesAndWritesNothing)
{
    const auto map = SetUpPlates(2.5);
    EXPECT_FALSE(Link_MapPlanarNodes(map, PAIRED, master, slave));
    EXPECT_EQ(At(15).x, 1.0);
    EXPECT_EQ(At(15).z, 0.0);
    // No pair at all.
    EXPECT_FALSE(Link_MapPlanarNodes({}, PAIRED, master, slave));
}

}  // namespace
