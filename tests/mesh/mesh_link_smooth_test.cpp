// Smoothing of a slave mesh: a displaced free node of a quad grid goes back to the middle of its
// neighbours while the held nodes stay; a free node whose neighbours' average lies outside its
// L-shaped star is not moved across (no element turns over); seam unwrapping of closed faces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_link_smooth.h"
#include "tests/support/scratch_model.h"

namespace {

constexpr int32_t NODES = 11, ELEMS = 12, FIXED = 13;

class LinkSmoothTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("linksmooth", 100); }
    void TearDown() override
    {
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Node(int32_t id, double x, double y, bool fixed)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        IdList_Add(DBT_ID_BITS, NODES, id);
        if (fixed) IdList_Add(DBT_ID_BITS, FIXED, id);
    }
    void Element(int32_t id, std::vector<int32_t> corners)
    {
        ElementRecord e{};
        e.elemType = ELEM_PLATE;
        e.topology = corners.size() == 3 ? TOPO_TRIA3 : TOPO_QUAD4;
        for (size_t i = 0; i < corners.size(); i++) e.node[i] = corners[i];
        ASSERT_TRUE(Elem_Store(id, &e, false, false));
        IdList_Add(DBT_ID_BITS, ELEMS, id);
    }
    static NodeRecord At(int32_t id)
    {
        NodeRecord n{};
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &n));
        return n;
    }
    static bool Smooth()
    {
        const LinkSmoothParams p{NODES, ELEMS, 0, 1000, 0, FIXED, 0.0};
        return Link_SmoothSlaveMesh(&p);
    }
};

TEST_F(LinkSmoothTest, DisplacedNodeReturnsToTheMiddleAndHeldNodesStay)
{
    // 3 x 3 grid of unit quads; the four inner nodes displaced, the outline held.
    const double shift[4][2] = {{0.3, -0.2}, {-0.25, 0.1}, {0.2, 0.3}, {-0.1, -0.3}};
    int inner = 0;
    for (int32_t j = 0; j < 4; j++)
        for (int32_t i = 0; i < 4; i++) {
            const bool edge = i == 0 || j == 0 || i == 3 || j == 3;
            const double dx = edge ? 0 : shift[inner][0], dy = edge ? 0 : shift[inner][1];
            if (!edge) inner++;
            Node(1 + i + 4 * j, i + dx, j + dy, edge);
        }
    int32_t e = 1;
    for (int32_t j = 0; j < 3; j++)
        for (int32_t i = 0; i < 3; i++) {
            const int32_t a = 1 + i + 4 * j;
            Element(e++, {a, a + 1, a + 5, a + 4});
        }
    ASSERT_TRUE(Smooth());
    for (int32_t j = 0; j < 4; j++)
        for (int32_t i = 0; i < 4; i++) {
            const NodeRecord n = At(1 + i + 4 * j);
            EXPECT_NEAR(n.x, i, 1e-3) << i << "," << j;
            EXPECT_NEAR(n.y, j, 1e-3) << i << "," << j;
        }
}

TEST_F(LinkSmoothTest, MoveThatWouldTurnAnElementOverIsRefused)
{
    // L-shaped outline held; the free node near its inner corner sees every outline node, but
    // their average (3.67, 3.67) lies outside the L: moving there would turn triangles over.
    const double outline[6][2] = {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}};
    for (int32_t k = 0; k < 6; k++) Node(k + 1, outline[k][0], outline[k][1], true);
    Node(7, 0.5, 0.5, false);
    for (int32_t k = 0; k < 6; k++) Element(k + 1, {k + 1, (k + 1) % 6 + 1, 7});
    ASSERT_TRUE(Smooth());
    const NodeRecord p = At(7);
    for (int32_t k = 0; k < 6; k++) {
        const double* a = outline[k];
        const double* b = outline[(k + 1) % 6];
        const double cross = (b[0] - a[0]) * (p.y - a[1]) - (b[1] - a[1]) * (p.x - a[0]);
        EXPECT_GT(cross, 0.0) << "triangle " << k + 1 << " turned over, node at " << p.x << "," << p.y;
    }
    for (int32_t k = 0; k < 6; k++) EXPECT_EQ(At(k + 1).x, outline[k][0]);
}

TEST(LinkUnwrap, EdgesAcrossTheSeamAreShiftedByOnePeriod)
{
    // A strip of nodes on a face closed in u with period 2 pi, read on both sides of the seam
    // at 0: the two past the seam move up by one period, so no edge spans the seam.
    const double P = 2 * M_PI;
    std::vector<LinkSmoothNode> nodes;
    for (double u : {6.0, 6.2, 0.1, 0.3}) nodes.push_back({false, {u, 0.5, 0}, {u, 0.5, 0}, 0});
    const std::vector<LinkSmoothEdge> edges = {{0, 1, true}, {1, 2, true}, {2, 3, true}};
    const bool closed[2] = {true, false};
    const double period[2] = {-P, 0.0};
    Link_UnwrapParams(closed, period, &nodes, edges);
    const double want[4] = {6.0, 6.2, 0.1 + P, 0.3 + P};
    for (int k = 0; k < 4; k++) {
        EXPECT_NEAR(nodes[k].pos[0], want[k], 1e-12) << k;
        EXPECT_EQ(nodes[k].pos[0], nodes[k].next[0]);
        EXPECT_EQ(nodes[k].pos[1], 0.5);
    }
    // Not closed: nothing changes.
    std::vector<LinkSmoothNode> open = {{false, {0.1, 0, 0}, {0.1, 0, 0}, 0}, {false, {6.0, 0, 0}, {6.0, 0, 0}, 0}};
    const bool none[2] = {false, false};
    Link_UnwrapParams(none, period, &open, {{0, 1, true}});
    EXPECT_EQ(open[1].pos[0], 6.0);
}

}  // namespace
