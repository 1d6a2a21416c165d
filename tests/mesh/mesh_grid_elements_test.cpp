// The mapped grid generator: element counts and the first element's grid positions for every
// region kind and shape, alternation phases, collapsed quads, parabolic midsides, and solids laid
// out upside down stored with positive volume.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/settings.h"
#include "mesh/mesh_grid_elements.h"
#include "tests/support/scratch_model.h"

namespace {

// Each test here lays nodes on an n1 by n2 by n3 lattice in a scratch model, runs the generator
// over it and reads the stored elements back by id. Grid gives every node the number of its grid
// position and records that pairing in order set 1, so an expected node list can be read directly
// as positions. SetGrid then changes one pairing when a test needs a repeated node. Element ids
// start at 1 only in a fresh model, so loops over several cases reopen it before each Grid call.
class GridTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("grid", 100); }
    void TearDown() override
    {
        Core_ResetSettings();
        CloseScratchModel();
    }
    // Node g at the grid position of index g (z mirrored with flipZ), grid set 1 naming node g.
    void Grid(int32_t n1, int32_t n2, int32_t n3, bool flipZ = false)
    {
        for (int32_t k = 1; k <= n3; k++)
            for (int32_t j = 1; j <= n2; j++)
                for (int32_t i = 1; i <= n1; i++) {
                    // The index runs along i first, then j, then k: in a 3 x 3 grid position (1,
                    // 2, 1) is 4, and in a 5 x 5 x 5 grid (1, 1, 2) is 26.
                    const int32_t g = Mesh_GridIndex(i, j, k, n1, n2);
                    NodeRecord n{};
                    n.x = i;
                    n.y = j;
                    n.z = flipZ ? -k : k;
                    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, g, &n));
                    SetGrid(g, g);
                }
    }
    void SetGrid(int32_t index, int32_t node)
    {
        IdOrderEntryRecord r{};
        r.entity = node;
        ASSERT_TRUE(Put(DBT_ID_ORDER, 1, index, &r));
    }
    std::vector<int32_t> Nodes(int32_t id, int32_t slots)
    {
        ElementRecord e;
        // EXPECT is used because a fatal ASSERT can only stand in a function returning void.
        EXPECT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        // Unused slots are kept as zeros, so a list such as 1, 5, 4, 0, 10, 14, 13 also checks the
        // gap a wedge leaves between its two triangles.
        return std::vector<int32_t>(e.node, e.node + slots);
    }
    int32_t Topology(int32_t id)
    {
        ElementRecord e;
        EXPECT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        return e.topology;
    }
};

struct Case {
    const char* what;
    // The region kind and the wanted shape are independent: a wedge region asked for bricks closes
    // its apex row with wedges.
    int32_t kind, shape, n1, n2, n3;
    uint8_t right;
    int32_t alternate;
    int32_t count;
    int32_t probe;               // element (1-based in creation order) whose nodes are checked
    std::vector<int32_t> nodes;  // its leading slots
};

TEST_F(GridTest, EveryKindAndShapeGivesItsCountAndCorners)
{
    // In a 3 x 3 grid the first cell has corners 1, 2, 5, 4. The right diagonal joins 1 and 5 and
    // gives 1, 5, 4 first; the left one joins 2 and 4 and gives 1, 2, 4. Each cell makes two
    // triangles, so probe 3 is the first triangle of the second cell, where alternation shows. In
    // the 3 x 4 three-corner region the last row shrinks to node 10: two rows of two quads plus
    // two apex triangles make 6 elements.
    const std::vector<Case> cases = {
        {"line", GRID_LINE, TOPO_QUAD4, 5, 1, 1, 1, 0, 4, 1, {1, 2}},
        {"quads", GRID_QUAD, TOPO_QUAD4, 3, 3, 1, 1, 0, 4, 1, {1, 2, 5, 4}},
        {"quads row by row", GRID_QUAD, TOPO_QUAD4, 3, 3, 1, 1, 0, 4, 3, {4, 5, 8, 7}},
        {"right triangles", GRID_QUAD, TOPO_TRIA3, 3, 3, 1, 1, 0, 8, 1, {1, 5, 4}},
        {"left triangles", GRID_QUAD, TOPO_TRIA3, 3, 3, 1, 0, 0, 8, 1, {1, 2, 4}},
        {"right alternating: neighbour left", GRID_QUAD, TOPO_TRIA3, 3, 3, 1, 1, 1, 8, 3, {2, 3, 5}},
        {"left alternating: first cell left", GRID_QUAD, TOPO_TRIA3, 3, 3, 1, 0, 1, 8, 1, {1, 2, 4}},
        {"left alternating: neighbour right", GRID_QUAD, TOPO_TRIA3, 3, 3, 1, 0, 1, 8, 3, {2, 6, 5}},
        {"no alternation: same diagonal", GRID_QUAD, TOPO_TRIA3, 3, 3, 1, 1, 0, 8, 3, {2, 6, 5}},
        {"two nodes wide", GRID_QUAD, TOPO_TRIA3, 2, 4, 1, 1, 0, 6, 6, {5, 6, 8}},
        {"three corners: apex row", GRID_TRIANGLE, TOPO_QUAD4, 3, 4, 1, 1, 0, 6, 5, {7, 8, 10}},
        {"three corners, triangles", GRID_TRIANGLE, TOPO_TRIA3, 3, 4, 1, 1, 0, 10, 9, {7, 8, 10}},
        {"bricks", GRID_BRICK, TOPO_BRICK8, 5, 5, 5, 1, 0, 64, 1, {1, 2, 7, 6, 26, 27, 32, 31}},
        {"wedges in a wedge region", GRID_WEDGE, TOPO_WEDGE6, 3, 3, 2, 1, 0, 6, 1, {1, 5, 4, 0, 10, 14, 13}},
        {"wedge region: bricks then apex row", GRID_WEDGE, TOPO_BRICK8, 3, 3, 2, 1, 0, 4, 3, {4, 5, 7, 0, 13, 14, 16}},
        {"pyramid: bricks then apex", GRID_PYRAMID, TOPO_BRICK8, 3, 3, 3, 1, 0, 12, 5, {10, 11, 13, 0, 19}},
        {"tetrahedron region", GRID_QUAD, TOPO_TETRA4, 3, 3, 3, 1, 0, 22, 22, {14, 15, 16, 0, 19}},
        {"bad combination", GRID_TRIANGLE, TOPO_BRICK8, 3, 3, 3, 1, 0, 0, 0, {}},
        {"bad combination 2", GRID_BRICK, TOPO_QUAD4, 3, 3, 3, 1, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This also closes the model the fixture opened, so that the first case starts like the
        // later ones, without elements or grid positions left behind.
        TearDown();
        SetUp();
        Grid(c.n1, c.n2, c.n3);
        int32_t made = -1;
        // A combination that cannot be meshed still returns true; it shows only as a count of 0.
        ASSERT_TRUE(Mesh_GenerateGridElements(0, 1, c.shape, c.right, c.alternate, c.kind, c.n1, c.n2, c.n3, 2, 77,
                                              true, false, &made));
        EXPECT_EQ(made, c.count);
        // The new elements are also gathered in id set 2, which must hold as many as were
        // reported.
        EXPECT_EQ(IdList_Count(DBT_ID_BITS, 2, 0, false), c.count);
        if (c.probe == 0) continue;
        EXPECT_EQ(Nodes(c.probe, static_cast<int32_t>(c.nodes.size())), c.nodes);
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, c.probe, &e));
        EXPECT_EQ(e.attachTo, 77);
    }
}

TEST_F(GridTest, CheckedBricksOfAFourCubedGridAreAllStored)
{
    Grid(5, 5, 5);
    int32_t made = 0;
    // The last flag before the counter is true only in this test; with it on, none of the 4 x 4 x
    // 4 bricks may be dropped.
    ASSERT_TRUE(Mesh_GenerateGridElements(0, 1, TOPO_BRICK8, 1, 0, GRID_BRICK, 5, 5, 5, 0, 0, false, true, &made));
    EXPECT_EQ(made, 64);
    EXPECT_EQ(Topology(64), TOPO_BRICK8);
}

TEST_F(GridTest, MirroredGridStoresBricksAndWedgesRightWayUp)
{
    for (int32_t shape : {TOPO_BRICK8, TOPO_WEDGE6}) {
        SCOPED_TRACE(shape);
        TearDown();
        SetUp();
        // Layer 1 lies at z = -1 and layer 2 at z = -2, so taking the layers in grid order would
        // give a negative volume.
        Grid(2, 2, 2, true);
        // Nodes 5 to 8, at z = -2, must fill the first face and nodes 1 to 4 the second. The order
        // around each face stays the same; only the faces change places.
        ASSERT_TRUE(Mesh_GenerateGridElements(0, 1, shape, 1, 0, GRID_BRICK, 2, 2, 2, 0, 0, false, false));
        // Bottom and top exchanged: the upper layer (z = -1) is now the base.
        if (shape == TOPO_BRICK8) EXPECT_EQ(Nodes(1, 8), (std::vector<int32_t>{5, 6, 8, 7, 1, 2, 4, 3}));
        else EXPECT_EQ(Nodes(1, 7), (std::vector<int32_t>{5, 8, 7, 0, 1, 4, 3}));
    }
}

TEST_F(GridTest, CollapsingRegionTurnsDegenerateQuadsIntoTriangles)
{
    Grid(3, 2, 1);
    SetGrid(4, 1);  // position (1, 2) repeats corner (1, 1): the first cell folds
    // The first cell reads 1, 2, 5, 1; dropping the repeated corner leaves triangle 1, 2, 5. The
    // second cell, 2, 3, 6, 5, has four different nodes and stays a quad.
    ASSERT_TRUE(Mesh_GenerateGridElements(0, 1, TOPO_QUAD4, 1, 0, GRID_QUAD_COLLAPSE, 3, 2, 1, 0, 0, false, false));
    EXPECT_EQ(Topology(1), TOPO_TRIA3);
    EXPECT_EQ(Nodes(1, 4), (std::vector<int32_t>{1, 2, 5, 0}));
    EXPECT_EQ(Topology(2), TOPO_QUAD4);
    // Without the collapse the same grid keeps the quad.
    ASSERT_TRUE(Mesh_GenerateGridElements(0, 1, TOPO_QUAD4, 1, 0, GRID_QUAD, 3, 2, 1, 0, 0, false, false));
    // Elements 1 and 2 are still in the model, so the folded cell of this second run is element 3.
    EXPECT_EQ(Topology(3), TOPO_QUAD4);
}

TEST_F(GridTest, ParabolicPropertyTakesMidsidesFromTheGrid)
{
    PropertyRecord prop{};
    prop.propType = ELEM_PLATE_PARABOLIC;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 3, &prop));
    // The generator is given no property, so the parabolic type reaches it through the active one.
    Db_Header()->activeId[DBT_PROPERTY] = 3;
    Grid(5, 5, 1);
    int32_t made = 0;
    ASSERT_TRUE(Mesh_GenerateGridElements(0, 1, TOPO_QUAD4, 1, 0, GRID_QUAD, 5, 5, 1, 0, 0, false, false, &made));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(Topology(1), TOPO_QUAD8);
    // A parabolic element spans two grid steps, so 5 x 5 positions give 2 x 2 elements. The first
    // has corners 1, 3, 13, 11 and midsides 2, 8, 12, 6; position 7, at its centre, is not used.
    EXPECT_EQ(Nodes(1, 8), (std::vector<int32_t>{1, 3, 13, 11, 2, 8, 12, 6}));
    // A line region stays linear.
    ASSERT_TRUE(Mesh_GenerateGridElements(0, 1, TOPO_QUAD4, 1, 0, GRID_LINE, 5, 1, 1, 0, 0, false, false, &made));
    // The count covers this call alone: 4, not 8, although the ids carry on at 5.
    EXPECT_EQ(made, 4);
    EXPECT_EQ(Topology(5), TOPO_LINE2);
    EXPECT_EQ(Nodes(5, 3), (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(GridTest, MissingGridPositionFailsKeepingEarlierElements)
{
    Grid(3, 2, 1);
    int32_t missing = 6;
    // Position 6 is a corner of the second cell only, so the first, 1, 2, 5, 4, can still be
    // built.
    ASSERT_TRUE(Db_Delete(DBT_ID_ORDER, missing, 1));
    int32_t made = 0;
    EXPECT_FALSE(Mesh_GenerateGridElements(0, 1, TOPO_QUAD4, 1, 0, GRID_QUAD, 3, 2, 1, 0, 0, false, false, &made));
    // On failure the count still tells how many elements were stored, and nothing is rolled back.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 1));
}

}  // namespace
