// The coordinate-system define command through dialog 42: a system from the workplane with its
// title, kind, layer and the defaults it leaves, and an ID that exists refused in the dialog.
#include <cstring>
#include <string>

#include "core/model_header.h"
#include "core/records/csys_record.h"
#include "core/util/vec_math.h"
#include "entities/csys/cmd/csys_commands.h"
#include "tests/input/input_fixture.h"

namespace {

class CsysCommandTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // Workplane: origin (1, 2, 3), axes turned 90 degrees about Z.
        const double plane[12] = {1, 2, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1};
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + 4008, plane, sizeof plane);
    }
    static void ChooseWorkplane()
    {
        Press('S', WINKEY_ALT);  // "ZX Axe&s", then the next method down
        Press(VK_DOWN);
    }
};

TEST_F(CsysCommandTest, WorkplaneSystemIsStoredWithItsFields)
{
    Press('T', WINKEY_ALT);
    Type("  Pivot  ");
    Press('N', WINKEY_ALT);  // "Cyli&ndrical"
    ChooseWorkplane();
    Press(VK_RETURN);
    ASSERT_TRUE(Csys_DefineCmd(0, -1));
    CsysRecord c{};
    int32_t at = 3;
    ASSERT_TRUE(Db_Read(at, &c, 1));
    EXPECT_STREQ(c.title, "Pivot");
    EXPECT_EQ(c.kind, CSYS_CYL);
    EXPECT_EQ(c.layer, 1);
    EXPECT_EQ(c.origin[0], 1.0);
    EXPECT_EQ(c.origin[2], 3.0);
    double m[3][3];
    Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], m);
    EXPECT_NEAR(m[0][1], 1.0, 1e-12);
    EXPECT_NEAR(m[1][0], -1.0, 1e-12);
    EXPECT_NE(LastLine().find("3 Created."), std::string::npos);
    EXPECT_EQ(Db_Header()->defaultSubKind[DBT_CSYS], CSYS_CYL) << "the kind is the next default";

    // The next run offers ID 4; typing 3 is refused and the dialog stays until Cancel.
    Press('I', WINKEY_ALT);
    Type("3");
    Press(VK_RETURN);
    Press(VK_RETURN);  // the message box
    Press(VK_ESCAPE);
    EXPECT_FALSE(Csys_DefineCmd(0, -1));
    at = 4;
    EXPECT_FALSE(Db_Read(at, &c, 1));
}

}  // namespace
