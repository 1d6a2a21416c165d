// EdgeMembersEdge members: Line2 members along free edges with the owning elements' circulation and the
// limiting node list, plate members on the free faces of solids, and the property type classes.
#include <set>
#include <utility>

#include "core/records/element_record.h"
#include "solids/cmd/edge_members.h"
#include "tests/interfaces/cad_files/stl_fixture.h"
#include "views/view_caches.h"

namespace {

using EdgeMembersEdge = std::pair<int32_t, int32_t>;

class EdgeMembersTest : public StlTest {
protected:
    // Members made after element `after`: their topology and nodes.
    static std::vector<ElementRecord> After(int32_t after)
    {
        std::vector<ElementRecord> out;
        for (int32_t id : Ids(DBT_ELEMENT)) {
            if (id <= after) continue;
            ElementRecord e;
            EXPECT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            out.push_back(e);
        }
        return out;
    }
    static ElementRecord Template(int32_t type)
    {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.property = 1;
        e.elemType = type;
        return e;
    }
    static void List(int32_t list, std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, list, id));
    }
};

}  // namespace

TEST(EdgeMemberKind, PropertyTypesByClass)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {ELEM_ROD, 1},         {ELEM_TUBE, 1},
        {ELEM_PLOT_ONLY, 1},   {ELEM_STIFFNESS_MATRIX, 1},
        {ELEM_BAR, 2},         {ELEM_BEAM, 2},
        {ELEM_CURVED_TUBE, 2}, {ELEM_SHEAR, 3},
        {ELEM_PLATE, 3},       {ELEM_PLOT_PLANAR, 3},
        {ELEM_SOLID, 0},       {ELEM_MASS, 0},
        {ELEM_RIGID, 0},       {ELEM_PLOT_PLANAR + 1, 0},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(Mesh_EdgeMemberKind(type), kind) << type;
}

// A 2 x 2 patch of Quad4 (nodes 1-9 row by row): nodes 1, 2 and 3 allow the two bottom edges and
// the side edges that touch 1 and 3, each running with its element's circulation.
TEST_F(EdgeMembersTest, QuadPatchLimitedByNodesFollowsCirculation)
{
    for (int32_t j = 0; j < 3; j++)
        for (int32_t i = 0; i < 3; i++) PutNode(1 + i + 3 * j, i, j, 0);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 5, 4});
    PutElement(2, ELEM_PLATE, TOPO_QUAD4, {2, 3, 6, 5});
    PutElement(3, ELEM_PLATE, TOPO_QUAD4, {4, 5, 8, 7});
    PutElement(4, ELEM_PLATE, TOPO_QUAD4, {5, 6, 9, 8});
    List(1, {1, 2, 3, 4});
    List(2, {1, 2, 3});
    ElementRecord t = Template(ELEM_BEAM);
    t.orient[0] = 0;
    t.orient[2] = 1;
    EXPECT_EQ(Mesh_MakeEdgeMembers(1, 2, t, 2), 4);
    std::set<EdgeMembersEdge> made;
    for (const ElementRecord& e : After(4)) {
        EXPECT_EQ(e.topology, TOPO_LINE2);
        EXPECT_EQ(e.elemType, ELEM_BEAM);
        EXPECT_EQ(e.orient[2], 1.0);
        made.insert({e.node[0], e.node[1]});
    }
    EXPECT_EQ(made, (std::set<EdgeMembersEdge>{{1, 2}, {2, 3}, {3, 6}, {4, 1}}));
    EXPECT_FALSE(Id_IsValid(Db_NextSet(0, DBT_FREE_EDGE, DB_SEEK_AT_OR_AFTER, 1)));
}

// The closing edge of a triangle and the corner edges of a Quad8 run with the element.
TEST_F(EdgeMembersTest, TriangleClosingEdgeAndParabolicCorners)
{
    PutNode(1, 0, 0, 0);
    PutNode(2, 1, 0, 0);
    PutNode(3, 0, 1, 0);
    PutElement(1, ELEM_PLATE, TOPO_TRIA3, {1, 2, 3});
    List(1, {1});
    List(2, {1, 2, 3});
    EXPECT_EQ(Mesh_MakeEdgeMembers(1, 2, Template(ELEM_ROD), 1), 3);
    std::set<EdgeMembersEdge> made;
    for (const ElementRecord& e : After(1)) made.insert({e.node[0], e.node[1]});
    EXPECT_EQ(made, (std::set<EdgeMembersEdge>{{1, 2}, {2, 3}, {3, 1}}));

    for (int32_t id = 11; id <= 18; id++) PutNode(id, id, 5, 0);
    PutElement(10, ELEM_PLATE_PARABOLIC, TOPO_QUAD8, {14, 13, 12, 11, 18, 17, 16, 15});
    Db_DeleteSet(DBT_ID_BITS, 1);
    List(1, {10});
    List(2, {11, 12, 13, 14});
    EXPECT_EQ(Mesh_MakeEdgeMembers(1, 2, Template(ELEM_ROD), 1), 4);
    made.clear();
    for (const ElementRecord& e : After(1))
        if (e.topology == TOPO_LINE2 && e.node[0] > 10) made.insert({e.node[0], e.node[1]});
    EXPECT_EQ(made, (std::set<EdgeMembersEdge>{{14, 13}, {13, 12}, {12, 11}, {11, 14}}));
}

// A plate property on a Brick8 block makes its six free faces; a node left out of the limiting
// list drops the three faces that touch it.
TEST_F(EdgeMembersTest, PlatePropertyMakesFreeFacesOfSolids)
{
    const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int32_t k = 0; k < 8; k++) PutNode(k + 1, p[k][0], p[k][1], p[k][2]);
    PutElement(1, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    List(1, {1});
    List(2, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(Mesh_MakeEdgeMembers(1, 2, Template(ELEM_PLATE), 3), 6);
    std::set<std::set<int32_t>> faces;
    for (const ElementRecord& e : After(1)) {
        EXPECT_EQ(e.topology, TOPO_QUAD4);
        faces.insert({e.node[0], e.node[1], e.node[2], e.node[3]});
    }
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_TRUE(faces.count({1, 2, 3, 4}));

    for (int32_t id : Ids(DBT_ELEMENT))
        if (id > 1) Db_Delete(DBT_ELEMENT, id);
    ASSERT_TRUE(IdList_Remove(DBT_ID_BITS, 2, 7));
    EXPECT_EQ(Mesh_MakeEdgeMembers(1, 2, Template(ELEM_PLATE), 3), 3);
    EXPECT_FALSE(Id_IsValid(Db_NextSet(0, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, 1)));
}
