// The set dialog in process: constraint sets in dialog 226 titled by its buttons, a solid activated
// (its engine becomes the current one, the solid pick filter is on only while the dialog is open),
// and the output-vector command without its output set.
#include <string>

#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "core/records/solid_record.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/pick_solid_filter.h"
#include "solids/binding/solid_bodies.h"
#include "tests/input/input_fixture.h"

namespace {

class SetDialogTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Set_DialogReset();
        Set_OutputReset();
        Pick_SolidFilterReset();
    }
    void TearDown() override
    {
        Set_DialogReset();
        Kernel_Select(-1);
        InputTest::TearDown();
    }
};

TEST_F(SetDialogTest, RestraintButtonsPrefixTheTitleOfANewConstraintSet)
{
    Set_UseConstraintTitleDialog(true);
    struct Case {
        char key;
        const char* typed;
        const char* want;
    };
    const Case cases[] = {{'B', "Edge", "BOUNG: Edge"}, {'G', "Modes", "GUYAN: Modes"}, {'C', "", "RESTG:"}};
    int32_t id = 4;
    for (const Case& c : cases) {
        Press('I', WINKEY_ALT);
        Type(std::to_string(id).c_str());
        Press('T', WINKEY_ALT);
        Type("old");
        Press(c.key, WINKEY_ALT);  // replaces the title, caret at its end
        Type(c.typed);
        Press(VK_RETURN);
        ASSERT_TRUE(Set_CreateActivateDlg(0, DBT_CONSTRAINT_SET)) << c.want;
        ConstraintSetRecord r{};
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &r));
        EXPECT_STREQ(r.title, c.want);  // a new title is trimmed
        EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], id);
        ++id;
    }
}

TEST_F(SetDialogTest, ActivatingASolidSelectsItsEngine)
{
    SolidRecord s{};
    s.engineIndex = ENGINE_ACIS;
    ASSERT_TRUE(Put(DBT_SOLID, SET_MAIN, 5, &s));
    s.engineIndex = 7;  // an engine this program does not know
    ASSERT_TRUE(Put(DBT_SOLID, SET_MAIN, 6, &s));
    Kernel_Select(ENGINE_PARASOLID);
    Press('I', WINKEY_ALT);
    Type("5");
    Press(VK_RETURN);
    ASSERT_TRUE(Set_CreateActivateDlg(0, DBT_SOLID));
    EXPECT_EQ(Db_Header()->activeId[DBT_SOLID], 5);
    EXPECT_EQ(Kernel_Selected(), ENGINE_ACIS);
    EXPECT_FALSE(Pick_SolidFilter());
    Press('I', WINKEY_ALT);
    Type("6");
    Press(VK_RETURN);
    ASSERT_TRUE(Set_CreateActivateDlg(0, DBT_SOLID));
    EXPECT_EQ(Kernel_Selected(), ENGINE_ACIS);  // left as it was
    Press('I', WINKEY_ALT);
    Type("9");  // no such solid: refused, the dialog stays until Cancel
    Press(VK_RETURN);
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Set_CreateActivateDlg(0, DBT_SOLID));
    EXPECT_EQ(Db_Header()->activeId[DBT_SOLID], 6);
    EXPECT_NE(LastLine().find(" 9 Does Not Exist."), std::string::npos) << LastLine();
    EXPECT_FALSE(Pick_SolidFilter());
}

TEST_F(SetDialogTest, VectorCommandWithoutItsOutputSetClearsTheActiveVector)
{
    int32_t vector = 300000;
    EXPECT_FALSE(Set_ActivateOutputVectorCmd(0, 3, &vector));
    EXPECT_EQ(vector, 0);
}

}  // namespace
