// Ruled regions between two node rows: counts and the new end nodes on the picked ones, arcs in a
// cylindrical system that run through 0 degrees or back through 180 with the clockwise setting,
// and a brick region whose end rows are read as dir 2 by dir 3.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "mesh/mesh_between.h"
#include "mesh/mesh_between_ruled.h"
#include "tests/support/scratch_model.h"

namespace {

class RuledTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("ruled", 100); }
    void TearDown() override
    {
        // The direction is set apart from the scratch model, so closing the model is not relied on
        // to restore it for the next test.
        Mesh_SetBetweenClockwise(false);
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        // The next free id may only rise: storing node 2 after node 11 must leave it at 12, or
        // generated nodes would be numbered over existing ones.
        Db_Header()->nextFreeId[DBT_NODE] = std::max(Db_Header()->nextFreeId[DBT_NODE], id + 1);
    }
    // Range list `list` naming ids in the order given.
    void Ends(int32_t list, const std::vector<int32_t>& ids)
    {
        // One record for each id keeps the order of the caller's list, which decides which node of
        // the first row is joined to which node of the second.
        for (int32_t id : ids) {
            IdRangeRecord r{};
            r.from = id;
            r.step = 1;
            r.mode = IDRANGE_ADD;
            int32_t key = -1;
            ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, list, &key, &r));
        }
    }
    static int32_t Count(int32_t type)
    {
        int32_t n = 0;
        // Each seek starts one past the id just found, so gaps in the numbering are skipped and no
        // record is counted twice.
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
             id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1))
            n++;
        return n;
    }
    NodeRecord At(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        return n;
    }
};

TEST_F(RuledTest, TwoRowsOfFiveMakeFifteenNodesAndEightQuads)
{
    for (int32_t k = 0; k < 5; k++) {
        Node(1 + k, k, 0, 0);
        Node(11 + k, k, 4, 0);
    }
    Ends(1, {1, 2, 3, 4, 5});
    Ends(2, {11, 12, 13, 14, 15});
    RuledOptions o{};
    o.generate = 1;
    o.shape = TOPO_QUAD4;
    o.right = 1;
    // The count includes both ends of a line: 5 lines of 3 nodes make 15 nodes, and 4 gaps between
    // lines by 2 intervals make 8 quads.
    o.nodesBetween = 3;
    o.bias = 1.0;
    o.nodesPerEnd = 5;
    // This must be read before generating, because the new nodes are numbered upward from it.
    const int32_t first = Db_Header()->nextFreeId[DBT_NODE];
    ASSERT_TRUE(Ruled_Generate(0, &o, 1, 2));
    EXPECT_EQ(Count(DBT_NODE), 10 + 15);
    EXPECT_EQ(Count(DBT_ELEMENT), 8);
    // Line j runs from the j-th node of the first row to the j-th of the second.
    EXPECT_EQ(At(first).x, 0.0);
    EXPECT_EQ(At(first).y, 0.0);
    // With bias 1 the middle node halves the line from y = 0 to y = 4.
    EXPECT_EQ(At(first + 1).y, 2.0);
    EXPECT_EQ(At(first + 2).y, 4.0);
    // Ids run along a line before moving to the next, so offset 14 = 4 * 3 + 2 is the far end of
    // the fifth line.
    EXPECT_EQ(At(first + 14).x, 4.0);
    double area = 0;
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        const NodeRecord a = At(e.node[0]), b = At(e.node[1]), c = At(e.node[2]), d = At(e.node[3]);
        // Half the cross product of the diagonals is the area of a quad. Each one is 1 by 2, and 8
        // * 2 = 16 covers the strip.
        area += 0.5 * std::fabs((c.x - a.x) * (d.y - b.y) - (c.y - a.y) * (d.x - b.x));
    }
    EXPECT_NEAR(area, 16.0, 1e-9);
}

TEST_F(RuledTest, CylindricalLinesRunThroughZeroOrBackThroughOneEighty)
{
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        // A new model for each direction keeps the ids fixed: the picked nodes are 1 and 2, the
        // generated ones 3 to 5.
        TearDown();
        SetUp();
        // This has to follow TearDown, which sets the direction back to false.
        Mesh_SetBetweenClockwise(clockwise);
        Db_Header()->activeId[DBT_CSYS] = 1;
        const double d = M_PI / 180.0;
        // From 350 to 10 degrees is 20 degrees through 0, or 340 degrees back through 180, so the
        // middle node tells the two ways apart.
        Node(1, 3 * std::cos(350 * d), 3 * std::sin(350 * d), 0);
        Node(2, 3 * std::cos(10 * d), 3 * std::sin(10 * d), 0);
        Ends(1, {1});
        Ends(2, {2});
        RuledOptions o{};
        o.nodesBetween = 3;
        o.bias = 1.0;
        o.nodesPerEnd = 1;
        ASSERT_TRUE(Ruled_Generate(0, &o, 1, 2));
        const NodeRecord mid = At(4);
        EXPECT_NEAR(std::hypot(mid.x, mid.y), 3.0, 1e-9);
        EXPECT_NEAR(mid.x, clockwise ? -3.0 : 3.0, 1e-9);
    }
}

TEST_F(RuledTest, BrickRegionReadsTheEndsAsDirTwoByDirThree)
{
    std::vector<int32_t> a, b;
    for (int32_t k = 0; k < 6; k++) {
        // Each end is a grid of 2 nodes in x by 3 in y with x changing fastest, at z = 0 and z =
        // 3.
        Node(1 + k, k % 2, k / 2, 0);
        Node(11 + k, k % 2, k / 2, 3);
        a.push_back(1 + k);
        b.push_back(11 + k);
    }
    Ends(1, a);
    Ends(2, b);
    RuledOptions o{};
    o.generate = 1;
    o.shape = TOPO_BRICK8;
    o.right = 1;
    o.nodesBetween = 4;
    // dir2 * dir3 must match the 6 nodes of each end, and dir2 is the direction that changes
    // fastest in the lists.
    o.dir2 = 2;
    o.dir3 = 3;
    o.bias = 1.0;
    o.nodesPerEnd = 6;
    ASSERT_TRUE(Ruled_Generate(0, &o, 1, 2));
    // Six lines of 4 nodes add 24 to the 12 picked ones; the bricks fill 3 intervals along the
    // lines by 1 by 2 across.
    EXPECT_EQ(Count(DBT_NODE), 12 + 24);
    EXPECT_EQ(Count(DBT_ELEMENT), 3 * 1 * 2);
}

}  // namespace
