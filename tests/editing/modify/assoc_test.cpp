// Geometry associativity: nodes attached only where no geometry holds them yet, elements only to
// geometry of their own dimension (with their nodes on request), and detaching from one entity,
// from it and its edges, or from everything; the counts and messages the command prints.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "editing/modify/mod_assoc.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

constexpr int32_t ASSOC_LIST = 3;

// Surface 1 over lines 1-4 of the unit square (points 1-4); nodes 1-4 at its corners, 5-10 inside;
// plate element 1 on nodes 1-4, mass element 2 on node 5.
const char* kAssocFixture =
    "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 MASS 0 1.0\n"
    "point 1 0 0 0\npoint 2 1 0 0\npoint 3 1 1 0\npoint 4 0 1 0\n"
    "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\n"
    "surface 1 0 1 2 3 4\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
    "node 5 0.5 0.5 0\nnode 6 0.2 0.2 0\nnode 7 0.4 0.2 0\nnode 8 0.6 0.2 0\nnode 9 0.8 0.2 0\nnode 10 0.5 0 0\n"
    "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 MASS Point1 2 5\n";

class AssocTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        // A case set up again inside its test ends the folder of the set-up before it.
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
        std::string tmpl = "/tmp/tarko_assoc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        ASSERT_EQ(BuildModelFromText(kAssocFixture, dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        Db_DeleteSet(DBT_ID_BITS, ASSOC_LIST);
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static void List(std::initializer_list<int32_t> ids)
    {
        Db_DeleteSet(DBT_ID_BITS, ASSOC_LIST);
        for (int32_t id : ids) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, ASSOC_LIST, id));
    }
    static bool On(int32_t type, int32_t id, int32_t node)
    {
        return IdList_FindGeomLink(type, id, node, false, nullptr, nullptr) > 0;
    }
    static int32_t AttachedTo(int32_t element)
    {
        ElementRecord e{};
        EXPECT_TRUE(Db_Read(element, &e));
        return e.attachTo;
    }
    static std::string LastLine()
    {
        char buf[MSG_HISTORY_RECORD_SIZE] = "";
        if (Msg_LineCount() > 0) Msg_ReadHistoryLine(Msg_LineCount(), buf);
        return buf;
    }
    static int32_t Apply(int32_t type, bool attach, int32_t geomType, int32_t geomId, bool allNodes, bool nodes = false)
    {
        AssocOptions o{type, attach, geomType, geomId, allNodes};
        return Mod_ApplyAssociativity(o, ASSOC_LIST, nodes);
    }
};

TEST_F(AssocTest, NodesAttachOnlyWhereNoGeometryHoldsThem)
{
    for (int32_t n : {1, 2, 3}) ASSERT_TRUE(IdList_AddGeomLink(DBT_SURFACE, 1, n));
    List({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(Apply(DBT_NODE, true, DBT_CURVE, 1, true), 7);
    EXPECT_NE(LastLine().find("7 Node(s) Attached to Geometry. Others were either wrong type or already attached."),
              std::string::npos)
        << LastLine();
    for (int32_t n : {4, 10}) EXPECT_TRUE(On(DBT_CURVE, 1, n)) << n;
    for (int32_t n : {1, 2, 3}) {
        EXPECT_FALSE(On(DBT_CURVE, 1, n)) << n;
        EXPECT_TRUE(On(DBT_SURFACE, 1, n)) << n;
    }
    // Nothing left to refuse: the short message.
    ASSERT_TRUE(IdList_RemoveGeomLink(DBT_CURVE, 1, 4));
    List({4});
    EXPECT_EQ(Apply(DBT_NODE, true, DBT_POINT, 4, true), 1);
    EXPECT_NE(LastLine().find("1 Node(s) Attached to Geometry."), std::string::npos) << LastLine();
    EXPECT_EQ(LastLine().find("Others"), std::string::npos) << LastLine();
}

TEST_F(AssocTest, ElementsAttachOnlyToGeometryOfTheirDimension)
{
    const struct {
        const char* name;
        int32_t element, geomType, geomId;
        bool nodes;
        int32_t attached;
        std::vector<int32_t> linked;  // nodes in the geometry's list afterwards
    } cases[] = {
        {"plate on a curve", 1, DBT_CURVE, 1, true, 0, {}},
        {"plate on a surface without its nodes", 1, DBT_SURFACE, 1, false, 1, {}},
        {"plate on a surface with its nodes", 1, DBT_SURFACE, 1, true, 1, {1, 2, 3, 4}},
        {"mass on a surface", 2, DBT_SURFACE, 1, true, 0, {}},
        {"mass on a point", 2, DBT_POINT, 3, true, 1, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        List({c.element});
        EXPECT_EQ(Apply(DBT_ELEMENT, true, c.geomType, c.geomId, true, c.nodes), c.attached);
        EXPECT_EQ(AttachedTo(c.element), c.attached ? c.geomId : 0);
        std::vector<int32_t> linked;
        for (int32_t n = 1; n <= 10; ++n)
            if (On(c.geomType, c.geomId, n)) linked.push_back(n);
        EXPECT_EQ(linked, c.linked);
        // Attaching again changes nothing and says why.
        EXPECT_EQ(Apply(DBT_ELEMENT, true, c.geomType, c.geomId, true, c.nodes), 0);
        EXPECT_NE(LastLine().find("Others were either wrong type or already attached"), std::string::npos);
        TearDown();
    }
}

TEST_F(AssocTest, DetachingNodesFromOneEntityItsEdgesOrEverything)
{
    const struct {
        const char* name;
        int32_t geomType;
        bool allNodes;
        int32_t count;
        bool edgeKept;  // node 10 stays on curve 1
    } cases[] = {
        {"interior nodes only", DBT_SURFACE, false, 1, true},
        {"surface and its edges", DBT_SURFACE, true, 2, false},
        {"any geometry", 0, true, 3, false},  // the number selected, attached or not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(IdList_AddGeomLink(DBT_SURFACE, 1, 6));
        ASSERT_TRUE(IdList_AddGeomLink(DBT_CURVE, 1, 10));
        List({6, 10, 7});
        EXPECT_EQ(Apply(DBT_NODE, false, c.geomType, c.geomType == 0 ? 0 : 1, c.allNodes), c.count);
        EXPECT_NE(LastLine().find(std::to_string(c.count) + " Node(s) Detached from Geometry."), std::string::npos)
            << LastLine();
        EXPECT_FALSE(On(DBT_SURFACE, 1, 6));
        EXPECT_EQ(On(DBT_CURVE, 1, 10), c.edgeKept);
        TearDown();
    }
}

TEST_F(AssocTest, DetachingElementsHonoursTheChosenGeometry)
{
    List({1, 2});
    ASSERT_EQ(Apply(DBT_ELEMENT, true, DBT_SURFACE, 1, false), 1);
    List({2});
    ASSERT_EQ(Apply(DBT_ELEMENT, true, DBT_POINT, 3, false), 1);
    List({1, 2});
    EXPECT_EQ(Apply(DBT_ELEMENT, false, DBT_SURFACE, 2, true), 0) << "another surface";
    EXPECT_EQ(Apply(DBT_ELEMENT, false, DBT_POINT, 3, true), 1);
    EXPECT_EQ(AttachedTo(1), 1);
    EXPECT_EQ(AttachedTo(2), 0);
    EXPECT_EQ(Apply(DBT_ELEMENT, false, 0, 0, true), 1);
    EXPECT_EQ(AttachedTo(1), 0);
}

}  // namespace
