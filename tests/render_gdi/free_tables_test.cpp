// Free-edge and free-face tables: small meshes with known answers (shared faces in any node
// order, midside nodes, elements used three times, the planar and line options), both face
// methods giving one table, failed writes leaving no table, and gmsh's own boundary meshes of a
// tetrahedral box, a hexahedral box and a quadrilateral plate with a hole.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "entities/elements/elem_faces.h"
#include "render_gdi/gdi_free_edges.h"
#include "tests/support/fixture_model.h"
#include "tests/views/views_fixture.h"
#include "views/view_caches.h"
#include "views/view_draw.h"

namespace {

constexpr int32_t TABLE = 700;

using Tuple = std::vector<int32_t>;

class FreeTablesTest : public ViewsTest {
protected:
    void TearDown() override
    {
        Gdi_SetFreeFaceMemoryFailure(false);
        Gdi_SetFreeWriteLimit(-1);
        ViewsTest::TearDown();
    }
    void Element(int32_t id, int32_t topology, const std::vector<std::pair<int32_t, int32_t>>& slots)
    {
        ElementRecord e{};
        e.topology = topology;
        e.elemType = topology >= TOPO_TETRA4 ? ELEM_SOLID : ELEM_PLATE;
        e.layer = 1;
        for (const auto& [slot, node] : slots) {
            e.node[slot] = node;
            NodeRecord n{};
            n.x = node, n.layer = 1;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, node, &n));
        }
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // Brick8 from eight nodes in slot order.
    void Brick(int32_t id, std::initializer_list<int32_t> nodes)
    {
        std::vector<std::pair<int32_t, int32_t>> slots;
        for (int32_t n : nodes) slots.push_back({static_cast<int32_t>(slots.size()), n});
        Element(id, TOPO_BRICK8, slots);
    }
    static GdiFreeSelection All(uint8_t midnodes, uint8_t allElements)
    {
        return GdiFreeSelection{TABLE, 0, 1, 0, 0, midnodes, allElements, 0, nullptr, 0};
    }
    // Free faces as sorted node tuples (corner nodes, or all nodes when midnodes).
    static std::multiset<Tuple> Faces(bool midnodes)
    {
        std::multiset<Tuple> out;
        for (int32_t k = 1;; k++) {
            FreeFaceRecord f;
            int32_t key = k;
            if (!Db_Read(key, &f, TABLE)) break;
            ElementRecord e;
            key = f.element;
            EXPECT_TRUE(Db_Read(key, &e));
            int32_t nodes[ELEM_FACE_NODES];
            uint8_t edge, tri, mid;
            EXPECT_TRUE(Gdi_ElementFaceNodes(e, f.face, nodes, 0, 0, &edge, &tri, &mid));
            const int32_t n = (tri ? 3 : 4) * (mid && midnodes ? 2 : 1);
            Tuple t(nodes, nodes + n);
            std::sort(t.begin(), t.end());
            out.insert(t);
        }
        return out;
    }
    static std::vector<FreeEdgeRecord> Edges()
    {
        std::vector<FreeEdgeRecord> out;
        for (int32_t k = 1;; k++) {
            FreeEdgeRecord r;
            int32_t key = k;
            if (!Db_Read(key, &r, TABLE)) break;
            out.push_back(r);
        }
        return out;
    }
    static int32_t Count(int32_t type) { return Db_CountRecords(type, TABLE); }
    // Faces by both methods must agree; gives the in-memory result.
    static std::multiset<Tuple> BothMethods(const GdiFreeSelection& s)
    {
        Db_DeleteSet(DBT_FREE_FACE, TABLE);
        EXPECT_TRUE(Gdi_BuildFreeFaces(s));
        const std::multiset<Tuple> memory = Faces(s.midnodes);
        Db_DeleteSet(DBT_FREE_FACE, TABLE);
        Gdi_SetFreeFaceMemoryFailure(true);
        EXPECT_TRUE(Gdi_BuildFreeFaces(s));
        Gdi_SetFreeFaceMemoryFailure(false);
        EXPECT_EQ(Faces(s.midnodes), memory);
        return memory;
    }
};

TEST_F(FreeTablesTest, TwoBricksShareOneFaceWhateverTheirNodeOrder)
{
    // The second brick lists the shared face 5 6 7 8 starting elsewhere and turned round.
    Brick(1, {1, 2, 3, 4, 5, 6, 7, 8});
    Brick(2, {7, 6, 5, 8, 11, 10, 9, 12});
    const auto faces = BothMethods(All(0, 0));
    EXPECT_EQ(faces.size(), 10u);
    EXPECT_EQ(faces.count(Tuple{5, 6, 7, 8}), 0u);
    // Edges: the views count solid edges (the four of the shared face are used twice); the
    // command form leaves solids out.
    ASSERT_TRUE(Gdi_BuildFreeEdges(All(1, 0)));
    EXPECT_EQ(Count(DBT_FREE_EDGE), 16);
    Db_DeleteSet(DBT_FREE_EDGE, TABLE);
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 6, DBT_ELEMENT));
    EXPECT_EQ(Gdi_BuildFreeEdges(6, TABLE), 0);
    // A third brick on the same face makes it used three times: still not free.
    Brick(3, {5, 6, 7, 8, 21, 22, 23, 24});
    EXPECT_EQ(BothMethods(All(0, 0)).count(Tuple{5, 6, 7, 8}), 0u);
}

TEST_F(FreeTablesTest, MidsideNodesDecideWhetherFacesAndEdgesAreShared)
{
    // Two Brick20 sharing the corners 5 6 7 8 of a face, each with its own midside nodes.
    auto brick20 = [&](int32_t id, int32_t base, const int32_t corners[8]) {
        std::vector<std::pair<int32_t, int32_t>> slots;
        for (int32_t s = 0; s < 8; s++) slots.push_back({s, corners[s]});
        for (int32_t s = 8; s < 20; s++) slots.push_back({s, base + s});
        Element(id, TOPO_BRICK20, slots);
    };
    const int32_t a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {5, 6, 7, 8, 9, 10, 11, 12};
    brick20(1, 100, a);
    brick20(2, 200, b);
    EXPECT_EQ(BothMethods(All(1, 0)).size(), 12u);  // "Use Midnodes": both faces free
    EXPECT_EQ(BothMethods(All(0, 0)).size(), 10u);  // "Skip Midnodes": neither

    // Two Quad8 plates sharing corners 2 and 3 but not the midside node between them.
    Element(10, TOPO_QUAD8, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 51}, {5, 52}, {6, 53}, {7, 54}});
    Element(11, TOPO_QUAD8, {{0, 2}, {1, 31}, {2, 32}, {3, 3}, {4, 61}, {5, 62}, {6, 63}, {7, 64}});
    IdList_Add(DBT_ID_BITS, 5, 10);
    IdList_Add(DBT_ID_BITS, 5, 11);
    GdiFreeSelection s{TABLE, 1, 1, DBT_ID_BITS, 5, 0, 0, 0, nullptr, 0};
    ASSERT_TRUE(Gdi_BuildFreeEdges(s));
    EXPECT_EQ(Count(DBT_FREE_EDGE), 16);  // every half edge is free
    Db_DeleteSet(DBT_FREE_EDGE, TABLE);
    s.midnodes = 1;
    ASSERT_TRUE(Gdi_BuildFreeEdges(s));
    EXPECT_EQ(Count(DBT_FREE_EDGE), 6);  // corner to corner: the common edge is shared
}

TEST_F(FreeTablesTest, PlanarAndLineElementsByTheAllElementsOption)
{
    Element(1, TOPO_QUAD4, {{0, 1}, {1, 2}, {2, 5}, {3, 4}});
    Element(2, TOPO_QUAD4, {{0, 2}, {1, 3}, {2, 6}, {3, 5}});
    Element(3, TOPO_LINE2, {{0, 6}, {1, 7}});
    Element(4, TOPO_LINE3, {{0, 7}, {1, 8}, {2, 9}});
    ASSERT_TRUE(Gdi_BuildFreeEdges(All(1, 0)));
    const std::vector<FreeEdgeRecord> edges = Edges();
    ASSERT_EQ(edges.size(), 6u);  // the shared edge 2-5 is not listed; no line element
    // Numbered by chain position at the lower node, then by lower node: 1-4 and 2-3 are the
    // second edges met at nodes 1 and 2.
    const int32_t order[6][2] = {{1, 2}, {3, 6}, {4, 5}, {5, 6}, {1, 4}, {2, 3}};
    for (int32_t k = 0; k < 6; k++) {
        EXPECT_EQ(edges[k].node[0], order[k][0]) << k;
        EXPECT_EQ(edges[k].node[1], order[k][1]) << k;
    }
    Db_DeleteSet(DBT_FREE_EDGE, TABLE);
    ASSERT_TRUE(Gdi_BuildFreeEdges(All(1, 1)));
    EXPECT_EQ(Count(DBT_FREE_EDGE), 7);  // plus the Line2, never the Line3

    EXPECT_EQ(BothMethods(All(0, 1)).size(), 2u);  // each plate's face 1
    EXPECT_EQ(BothMethods(All(0, 0)).size(), 0u);
}

TEST_F(FreeTablesTest, GroupListAndVisibleLayersSelect)
{
    // Brick 2 sits on layer 2; the group list holds brick 1 only; the table's view shows layer 1.
    Brick(1, {1, 2, 3, 4, 5, 6, 7, 8});
    Brick(2, {5, 6, 7, 8, 9, 10, 11, 12});
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &e));
    e.layer = 2;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &e));
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 40, 1));
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, TABLE, 1));
    struct Case {
        uint8_t useList, allLayers;
        size_t faces;
    };
    for (const Case c : {Case{0, 1, 10}, Case{1, 1, 6}, Case{0, 0, 6}}) {
        GdiFreeSelection s = All(0, 0);
        s.useList = c.useList, s.allLayers = c.allLayers, s.listType = DBT_GROUP_LIST, s.listId = 40;
        EXPECT_EQ(BothMethods(s).size(), c.faces) << int(c.useList) << int(c.allLayers);
    }
}

TEST_F(FreeTablesTest, BrokenElementsNeitherCrashNorCount)
{
    // A brick whose nodes are partly missing (zero slots), one collapsed into a wedge by a
    // repeated node, and an element record with a topology out of range.
    Brick(1, {1, 2, 3, 4, 5, 6, 7, 8});
    Brick(2, {1, 2, 3, 3, 5, 6, 7, 7});
    Element(3, TOPO_BRICK8, {{0, 40}, {1, 41}});
    Element(4, 99, {{0, 1}, {1, 2}});
    EXPECT_TRUE(Gdi_BuildFreeEdges(All(1, 1)));
    BothMethods(All(0, 1));
}

TEST_F(FreeTablesTest, FailedWriteLeavesNoTable)
{
    Brick(1, {1, 2, 3, 4, 5, 6, 7, 8});
    Brick(2, {5, 6, 7, 8, 9, 10, 11, 12});
    for (bool database : {false, true}) {
        Gdi_SetFreeFaceMemoryFailure(database);
        Gdi_SetFreeWriteLimit(database ? 20 : 4);
        EXPECT_FALSE(Gdi_BuildFreeFaces(All(0, 0))) << database;
        EXPECT_EQ(Count(DBT_FREE_FACE), 0) << database;
    }
    // The command forms report the failure as -1 and keep nothing either.
    Element(3, TOPO_QUAD4, {{0, 31}, {1, 32}, {2, 33}, {3, 34}});
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 6, DBT_ELEMENT));
    Gdi_SetFreeFaceMemoryFailure(false);
    Gdi_SetFreeWriteLimit(3);
    EXPECT_EQ(Gdi_BuildFreeFaces(6, TABLE), -1);
    EXPECT_EQ(Count(DBT_FREE_FACE), 0);
    Gdi_SetFreeWriteLimit(2);
    EXPECT_EQ(Gdi_BuildFreeEdges(6, TABLE), -1);
    EXPECT_EQ(Count(DBT_FREE_EDGE), 0);
}

// gmsh meshes a case; our tables over all its elements must equal gmsh's boundary cells.
class FreeTablesGmshTest : public FreeTablesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FreeTablesGmshTest, AgreeWithGmshBoundary)
{
    const std::string root = std::string(TARKO_FIXTURES) + "/..";
    const std::string cmd = "/usr/bin/python3 " + root + "/render_gdi/free_tables_gmsh.py " + GetParam() + " " + dir +
                            " " + root + "/../tools/peers > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string mod = dir + "/mesh.mod";
    ASSERT_EQ(BuildModelFromFixtureFile(dir + "/mesh.txt", mod), "");
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings cache;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &cache));
    std::multiset<Tuple> want;
    std::ifstream in(dir + "/boundary.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        Tuple t;
        for (int32_t n; row >> n;) t.push_back(n);
        want.insert(t);
    }
    ASSERT_FALSE(want.empty());
    const bool plate = std::string(GetParam()) == "plate_quads";
    std::multiset<Tuple> got;
    if (plate) {
        ASSERT_TRUE(Gdi_BuildFreeEdges(All(1, 0)));
        for (const FreeEdgeRecord& r : Edges()) got.insert(Tuple{r.node[0], r.node[1]});
    } else {
        got = BothMethods(All(0, 0));
    }
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Meshes, FreeTablesGmshTest, ::testing::Values("box_tetra", "box_hexa", "plate_quads"));

}  // namespace
