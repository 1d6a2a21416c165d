// Edit Node and Edit Point over the Locate dialog: a new entity at the next free ID, an existing
// one moved with its own settings shown as the defaults and the defaults given back afterwards.
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "input/entity_edit.h"
#include "input/locate_dialog.h"
#include "tests/input/select_fixture.h"

namespace {

// Runs the node and point editors from typed keys and then reads the result back from the
// database. A test queues its coordinates and a closing key, calls the editor with -1 for a new
// entity or an ID for an existing one, and compares the stored record and the model header. SetUp
// resets the Locate dialog after the base fixture is ready.
class EntityEditTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        Locate_Reset();
    }
    // Presses Tab between the texts but not after the last, so the focus stays in the final field
    // for the Enter that follows.
    static void Fields(std::initializer_list<const char*> texts)
    {
        bool first = true;
        for (const char* t : texts) {
            if (!first) Press(VK_TAB);
            first = false;
            Type(t);
        }
    }
    // A failed read is reported without stopping the test, because ASSERT cannot be used in a
    // function that returns a value; the caller then gets a zeroed record.
    static NodeRecord Node(int32_t id)
    {
        NodeRecord r{};
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &r)) << id;
        return r;
    }
};

TEST_F(EntityEditTest, NewNodeTakesTheNextFreeIdAndTheDefaults)
{
    // Read before the edit, since creating the node moves the next free ID on.
    const int32_t next = Db_Header()->nextFreeId[DBT_NODE];
    Db_Header()->defaultColor[DBT_NODE] = 46;
    Fields({"1", "2", "3"});
    Enter();
    int32_t id = 0;
    ASSERT_TRUE(Ent_EditNode(0, -1, &id)) << LastLine();
    EXPECT_EQ(id, next);
    const NodeRecord r = Node(id);
    EXPECT_DOUBLE_EQ(r.x, 1.0);
    EXPECT_DOUBLE_EQ(r.y, 2.0);
    EXPECT_DOUBLE_EQ(r.z, 3.0);
    EXPECT_EQ(r.color, 46);
    EXPECT_NE(LastLine().find("Created."), std::string::npos) << LastLine();
    EXPECT_DOUBLE_EQ(Db_Header()->lastPosition[2], 3.0);

    // Cancel creates nothing
    Escape();
    EXPECT_FALSE(Ent_EditNode(0, -1, &id));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, Db_Header()->nextFreeId[DBT_NODE]));
}

TEST_F(EntityEditTest, ExistingNodeMovesAndTheDefaultsComeBack)
{
    NodeRecord before = Node(5);
    // Differs from the default 46 set below, so the final checks can tell the node's own colour
    // from the default.
    before.color = 12;
    before.layer = 0;
    int32_t key = 5;
    ASSERT_TRUE(Db_Write(key, &before));
    Db_Header()->defaultColor[DBT_NODE] = 46;
    Db_Header()->activeId[DBT_CSYS] = 0;
    // the ID field is locked: the three coordinates are the only fields typed
    Fields({"7", "8", "9"});
    Enter();
    int32_t id = 0;
    ASSERT_TRUE(Ent_EditNode(0, 5, &id)) << LastLine();
    EXPECT_EQ(id, 5);
    const NodeRecord r = Node(5);
    EXPECT_DOUBLE_EQ(r.x, 7.0);
    EXPECT_DOUBLE_EQ(r.z, 9.0);
    EXPECT_EQ(r.color, 12) << "the node keeps its own colour";
    EXPECT_EQ(r.refCount[1], before.refCount[1]) << "references survive the edit";
    EXPECT_EQ(Db_Header()->defaultColor[DBT_NODE], 46) << "the defaults are given back";
}

TEST_F(EntityEditTest, NewPointAtTheTypedLocation)
{
    const int32_t next = Db_Header()->nextFreeId[DBT_POINT];
    Fields({"4", "5", "6"});
    Enter();
    int32_t id = 0;
    ASSERT_TRUE(Ent_EditPoint(0, -1, &id)) << LastLine();
    EXPECT_EQ(id, next);
    PointRecord p{};
    int32_t key = id;
    ASSERT_TRUE(Db_Read(key, &p));
    EXPECT_DOUBLE_EQ(p.y, 5.0);
}

}  // namespace
