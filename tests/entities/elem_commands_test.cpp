// The element command driven through its dialogs with typed node IDs: creation of a plate and of
// beams (remembered orientation), a failed store reported as a failure, an edit cancelled with
// nothing changed, and the node-list lines of rigid elements.
#include <cstring>
#include <string>

#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/cmd/elem_commands.h"
#include "entities/entity_hooks.h"
#include "tests/input/input_fixture.h"

namespace {

class ElemCommandTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Elem_CommandsReset();
        const double xyz[][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {-0.5, 0, 0}};
        for (int32_t i = 0; i < 6; ++i) {
            NodeRecord n{};
            n.x = xyz[i][0];
            n.y = xyz[i][1];
            n.z = xyz[i][2];
            ASSERT_TRUE(Put(DBT_NODE, 1, i + 1, &n));
        }
        Property(1, ELEM_PLATE);
        Property(2, ELEM_BEAM);
    }
    void TearDown() override
    {
        Entities_Reset();
        InputTest::TearDown();
    }
    static void Property(int32_t id, int32_t type)
    {
        PropertyRecord p{};
        p.propType = type;
        p.value[0] = 0.1;
        ASSERT_TRUE(Put(DBT_PROPERTY, 1, id, &p));
    }
    // The type the dialog is for; its property is offered as the active one.
    static void SetType(int32_t type)
    {
        Db_HeaderDefaultType() = static_cast<uint8_t>(type);
        Db_Header()->activeId[DBT_PROPERTY] = type == ELEM_PLATE ? 1 : 0;
    }
    static uint8_t& Db_HeaderDefaultType() { return Db_Header()->defaultSubKind[DBT_ELEMENT]; }
    static ElementRecord Read(int32_t id)
    {
        ElementRecord e{};
        int32_t at = id;
        Db_Read(at, &e, 1);
        return e;
    }
    static int32_t ElementCounter(int32_t type, int32_t id)
    {
        int32_t c[2] = {};
        Db_ReadBytes(type, id, c, sizeof c, 1);
        return c[1];
    }
    // Alt+key, then the text, into the field the mnemonic names.
    static void Field(char key, const char* text)
    {
        Press(static_cast<uint32_t>(key), WINKEY_ALT);
        Type(text);
    }
};

TEST_F(ElemCommandTest, PlateFromTypedNodesIsStoredAndCounted)
{
    SetType(ELEM_PLATE);
    Field('1', "1");
    Field('2', "2");
    Field('3', "3");
    Field('4', "4");
    Press(VK_RETURN);
    ASSERT_EQ(Elem_CreateEditCmd(0, -1), 1);
    const ElementRecord e = Read(1);
    EXPECT_EQ(e.elemType, ELEM_PLATE);
    EXPECT_EQ(e.topology, TOPO_QUAD4);
    EXPECT_EQ(e.property, 1);
    EXPECT_EQ(e.node[3], 4);
    EXPECT_EQ(ElementCounter(DBT_NODE, 3), 1);
    EXPECT_EQ(ElementCounter(DBT_PROPERTY, 1), 1);
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 1);
    EXPECT_NE(LastLine().find("Element 1 Created."), std::string::npos);

    // Triangle shape: slot 3 is cleared and disabled, the topology Tria3.
    Field('1', "2");
    Field('2', "3");
    Field('3', "4");
    Press('T', WINKEY_ALT);
    Press(VK_RETURN);
    ASSERT_EQ(Elem_CreateEditCmd(0, -1), 1);
    EXPECT_EQ(Read(2).topology, TOPO_TRIA3);
    EXPECT_EQ(Read(2).node[3], 0);
}

TEST_F(ElemCommandTest, MissingPropertyIsCreatedFromTheElementDialog)
{
    SetType(ELEM_PLATE);
    Db_Header()->activeId[DBT_PROPERTY] = 0;
    Field('O', "9");
    Field('1', "1");
    Field('2', "2");
    Field('3', "3");
    Field('4', "4");
    Press(VK_RETURN);  // OK: property 9 does not exist
    Press(VK_RETURN);  // Yes to creating it
    Press(VK_RETURN);  // OK on the plate property page
    Press(VK_RETURN);  // OK again on the element dialog
    ASSERT_EQ(Elem_CreateEditCmd(0, -1), 1);
    EXPECT_EQ(Read(1).property, 9);
    PropertyRecord p{};
    int32_t at = 9;
    ASSERT_TRUE(Db_Read(at, &p, 1));
    EXPECT_EQ(p.propType, ELEM_PLATE);
    EXPECT_EQ(ElementCounter(DBT_PROPERTY, 9), 1);
}

TEST_F(ElemCommandTest, SecondBeamStartsFromTheFirstOnesOrientation)
{
    SetType(ELEM_BEAM);
    Db_Header()->activeId[DBT_PROPERTY] = 2;
    Field('1', "1");
    Field('2', "2");
    Field('N', "5");
    Press(VK_RETURN);
    ASSERT_EQ(Elem_CreateEditCmd(0, -1), 1);
    EXPECT_EQ(Read(1).orientNode, 5);
    Field('1', "2");
    Field('2', "3");
    Press(VK_RETURN);
    ASSERT_EQ(Elem_CreateEditCmd(0, -1), 1);
    const ElementRecord second = Read(2);
    EXPECT_EQ(second.orientNode, 5);
    EXPECT_EQ(second.property, 2);
    EXPECT_EQ(ElementCounter(DBT_NODE, 5), 2);
}

TEST_F(ElemCommandTest, FailedStoreIsReportedAndCountsAsNotDone)
{
    EntityHooks h{};
    h.writeRecord = [](int32_t, int32_t, const void*) { return false; };
    Entities_SetHooks(&h);
    SetType(ELEM_PLATE);
    Field('1', "1");
    Field('2', "2");
    Field('3', "3");
    Field('4', "4");
    Press(VK_RETURN);
    EXPECT_EQ(Elem_CreateEditCmd(0, -1), 0);
    EXPECT_EQ(LastLine(), "Unable to Write to Database: Element 1.");
    EXPECT_EQ(ElementCounter(DBT_NODE, 1), 0);
}

TEST_F(ElemCommandTest, CancelledEditChangesNothing)
{
    SetType(ELEM_PLATE);
    Field('1', "1");
    Field('2', "2");
    Field('3', "3");
    Field('4', "4");
    Press(VK_RETURN);
    ASSERT_EQ(Elem_CreateEditCmd(0, -1), 1);
    SetType(ELEM_BEAM);
    Field('1', "6");
    Press(VK_ESCAPE);
    EXPECT_EQ(Elem_CreateEditCmd(0, 1), 0);
    EXPECT_EQ(Read(1).node[0], 1);
    EXPECT_EQ(ElementCounter(DBT_NODE, 1), 1);
    EXPECT_EQ(ElementCounter(DBT_NODE, 6), 0);
    EXPECT_EQ(Db_HeaderDefaultType(), ELEM_PLATE) << "editing makes the element's type active";
    // The edit with OK moves the counters from the old nodes to the new ones.
    Field('1', "6");
    Press(VK_RETURN);
    ASSERT_EQ(Elem_CreateEditCmd(0, 1), 1);
    EXPECT_EQ(ElementCounter(DBT_NODE, 1), 0);
    EXPECT_EQ(ElementCounter(DBT_NODE, 6), 1);
    EXPECT_EQ(ElementCounter(DBT_PROPERTY, 1), 1);
}

}  // namespace
