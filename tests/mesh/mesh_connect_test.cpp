// Connections: closest link with rigid elements (one node list each), unzipping a seam between
// two quads (new nodes, the outside element moved onto them, counters moved with it), coincident
// links as constraint equations per freedom, and pair links that count only what was stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_connect.h"
#include "tests/support/scratch_model.h"

namespace {

// Runs the connection functions against a scratch model in which each test lays out its own few
// nodes and quads. Geometry goes in under fixed ids, selections go into id lists 1 and 2, and
// Options points the call at those two numbers. The call writes its nodes, elements or equations
// into the same model, and the test reads them back with Get and Count. Nodes are stored before
// the quads that name them, and lists are filled before the call.
class ConnectTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("connect", 100); }
    void TearDown() override
    {
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Node(int32_t id, double x, double y, double z = 0)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        // Ids are chosen by the caller, so the counter is lifted past them by hand; otherwise an
        // id taken from it could land on a stored node. The max is needed because ids arrive out
        // of order: the unzip test stores 1, 4, 2, and storing 2 must leave the counter at 5.
        Db_Header()->nextFreeId[DBT_NODE] = std::max(Db_Header()->nextFreeId[DBT_NODE], id + 1);
    }
    void Quad(int32_t id, std::vector<int32_t> nodes)
    {
        ElementRecord e{};
        e.elemType = ELEM_PLATE;
        e.topology = TOPO_QUAD4;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        // Elem_Store is used here and not Put because the unzip test reads the nodes' use
        // counters, which Node leaves at 0.
        ASSERT_TRUE(Elem_Store(id, &e, false, false));
        Db_Header()->nextFreeId[DBT_ELEMENT] = std::max(Db_Header()->nextFreeId[DBT_ELEMENT], id + 1);
    }
    // For id table rows the set is the number of the list, and for equations it is the constraint
    // set, so the default suits only nodes and elements.
    static int32_t Count(int32_t type, int32_t set = SET_MAIN)
    {
        int32_t n = 0;
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); Id_IsValid(id);
             id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, id + 1, 1))
            n++;
        return n;
    }
    static ConnectionOptions Options(int32_t mode, int32_t type)
    {
        ConnectionOptions o{};
        o.mode = mode;
        o.type = type;
        o.list1 = 1;
        o.list2 = 2;
        o.orient[0] = 1;
        return o;
    }
};

TEST_F(ConnectTest, ClosestLinkToOneNodeMakesRigidElementsWithTheirOwnNodeLists)
{
    for (int32_t k = 1; k <= 4; k++) {
        Node(k, k, 0);
        IdList_Add(DBT_ID_BITS, 1, k);
    }
    // The middle nodes are the close calls: by squared distance node 2 is 5 from node 10 and 8
    // from node 11, while node 3 is 10 and 5.
    Node(10, 0, 1);
    Node(11, 4, 2);
    IdList_Add(DBT_ID_BITS, 2, 10);
    IdList_Add(DBT_ID_BITS, 2, 11);
    ConnectionOptions o = Options(CONN_CLOSEST, CONN_RIGID);
    o.dof[0] = o.dof[1] = o.dof[2] = 1;
    int32_t made = 0;
    ASSERT_TRUE(Conn_ClosestLink(o, &made));
    EXPECT_EQ(made, 4);
    ASSERT_EQ(Count(DBT_ELEMENT), 4);
    std::vector<int32_t> lists;
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        EXPECT_EQ(e.topology, TOPO_RIGID);
        EXPECT_EQ(e.releaseA[0], 1);
        EXPECT_EQ(e.releaseA[3], 0);
        IdTableRecord row;
        // The target node sits in row 1 of the list named by nodeListA, while e.node[0] holds the
        // source node.
        ASSERT_TRUE(Get(DBT_ID_TABLE, e.nodeListA, 1, &row));
        // Nodes 1 and 2 are closer to node 10, 3 and 4 to node 11.
        EXPECT_EQ(row.node, e.node[0] <= 2 ? 10 : 11) << e.node[0];
        EXPECT_EQ(Count(DBT_ID_TABLE, e.nodeListA), 1);
        lists.push_back(e.nodeListA);
    }
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(std::unique(lists.begin(), lists.end()), lists.end()) << "each element its own list";
}

TEST_F(ConnectTest, UnzipMovesTheOutsideElementOntoNewNodes)
{
    for (int32_t k = 0; k < 3; k++) {
        Node(1 + k, k, 0);
        Node(4 + k, k, 1);
    }
    Quad(1, {1, 2, 5, 4});
    Quad(2, {2, 3, 6, 5});
    IdList_Add(DBT_ID_BITS, 1, 1);  // primary side
    IdList_Add(DBT_ID_BITS, 2, 2);
    IdList_Add(DBT_ID_BITS, 2, 5);
    // Both passes work on the same model. The first moves element 2 off nodes 2 and 5, so the
    // second finds only element 1 on them and ties its two new nodes to the seam with rigid links.
    for (int32_t type : {CONN_NONE, CONN_RIGID}) {
        SCOPED_TRACE(type);
        // Starting at -1 shows that the call itself writes the 0 expected when no links are asked
        // for.
        int32_t made = -1;
        const int32_t before = Count(DBT_NODE);
        ASSERT_TRUE(Conn_Unzip(Options(CONN_UNZIP, type), &made));
        EXPECT_EQ(made, type == CONN_NONE ? 0 : 2);
        EXPECT_EQ(Count(DBT_NODE), before + 2);
    }
    ElementRecord outside;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &outside));
    EXPECT_NE(outside.node[0], 2);
    EXPECT_NE(outside.node[3], 5);
    NodeRecord seam, moved;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 2, &seam));
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, outside.node[0], &moved));
    EXPECT_EQ(seam.refCount[1], 2) << "the primary element and the second pass's rigid link use the seam node";
    EXPECT_EQ(moved.x, seam.x);
    // The second pass links the seam to its own newer nodes, so element 2 is still the one user of
    // this node.
    EXPECT_EQ(moved.refCount[1], 1);
}

TEST_F(ConnectTest, CoincidentLinkWritesOneEquationPerFreedom)
{
    Db_Header()->activeId[DBT_CONSTRAINT_SET] = 1;
    Node(1, 0, 0);
    Node(2, 0, 0);
    Node(3, 5, 0);
    Node(4, 5, 0.0000001);
    Node(5, 9, 9);
    // Node 5 is selected too but has no partner within the tolerance, so it must add nothing.
    for (int32_t k = 1; k <= 5; k++) IdList_Add(DBT_ID_BITS, 1, k);
    ConnectionOptions o = Options(CONN_COINCIDENT, CONN_EQUATIONS);
    o.dof[0] = o.dof[1] = o.dof[2] = 1;
    o.tolerance = 0.001;
    int32_t made = 0;
    ASSERT_TRUE(Conn_CoincidentLink(o, &made));
    EXPECT_EQ(made, 2);
    // Two pairs, 1-2 and 3-4, times three freedoms give six equations.
    EXPECT_EQ(Count(DBT_CONSTRAINT_EQ, 1), 6);
    ConstraintEquationRecord eq;
    ASSERT_TRUE(Get(DBT_CONSTRAINT_EQ, 1, 1, &eq));
    EXPECT_EQ(eq.coefficient[0], 1.0);
    EXPECT_EQ(eq.coefficient[1], -1.0);
    EXPECT_EQ(eq.dof[0], eq.dof[1]);
    EXPECT_EQ(eq.node[2], 0);
}

TEST_F(ConnectTest, PairLinksCountOnlyStoredConnections)
{
    Node(1, 0, 0);
    Node(2, 1, 0);
    ConnectionOptions o = Options(CONN_MULTIPLE, CONN_EQUATIONS);
    o.dof[0] = 1;
    // No id list is filled in this test: for a pair link these two fields hold the node ids
    // themselves.
    o.list1 = 1;
    o.list2 = 2;
    int32_t made = 0;
    // No active constraint set: the equation cannot be stored.
    Db_Header()->activeId[DBT_CONSTRAINT_SET] = 0;
    Conn_LinkPair(o, &made);
    EXPECT_EQ(made, 0);
    Db_Header()->activeId[DBT_CONSTRAINT_SET] = 1;
    EXPECT_TRUE(Conn_LinkPair(o, &made));
    EXPECT_EQ(made, 1);
    o.type = CONN_GAP;  // pairs make no gaps
    EXPECT_TRUE(Conn_LinkPair(o, &made));
    // The count carries over from the call before, so a pass that stores nothing leaves it at 1.
    EXPECT_EQ(made, 1);
}

}  // namespace
