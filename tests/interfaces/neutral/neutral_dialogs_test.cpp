// The read and write options dialogs answered by keys, and the version item they start on.
#include "input/dialog_runner.h"
#include "interfaces/neutral/cmd/neu_dialogs.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/neutral/neutral_fixture.h"

namespace {

void Press(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

TEST(NeutralVersionItem, FirstItemNotBelowTheVersion)
{
    struct Case {
        double version;
        int32_t item;  // 0 "7.1" ... 8 "4.1"
    } cases[] = {{3.0, 8},  {4.1, 8}, {4.2, 7}, {4.405, 5}, {4.41, 5},
                 {4.45, 4}, {6.5, 1}, {7.0, 1}, {7.05, 0},  {9.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(Neu_VersionItem(c.version), c.item) << c.version;
}

TEST_F(NeutralTest, ReadOptionsTakeTheOffsetAndChecks)
{
    Win_Reset();
    Dlg_Reset();
    // Analysis has the focus: Space clears it; Alt+I goes to the offset field.
    Press(VK_SPACE);
    Press('I', WINKEY_ALT);
    Press('2');
    Press('5');
    Press(VK_RETURN);
    NeutralReadOptions o{};
    ASSERT_TRUE(Neu_ReadOptionsDialog(&o));
    EXPECT_EQ(o.geometry, 1);
    EXPECT_EQ(o.analysis, 0);
    EXPECT_EQ(o.output, 1);
    EXPECT_EQ(o.statusMessages, 0);
    EXPECT_EQ(o.idOffset, 25);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Neu_ReadOptionsDialog(&o));
    Win_Reset();
}

TEST_F(NeutralTest, WriteOptionsFollowTheVersionAndTheChecks)
{
    Win_Reset();
    Dlg_Reset();
    // Code 9 at 4.5 with geometry: the expansion is checked.
    NeutralWriteOptions o{};
    o.digits = 8;
    o.version = 4.5;
    Press(VK_RETURN);
    ASSERT_TRUE(Neu_WriteOptionsDialog(9, &o));
    EXPECT_EQ(o.version, 4.5);
    EXPECT_EQ(o.expandGeometricLoads, 1);
    EXPECT_EQ(o.binary, 0);
    EXPECT_EQ(o.minimizeSize, 1);
    EXPECT_EQ(o.digits, 8);
    // At 7.1 it is cleared; clearing analysis (Space on the focused box) keeps it cleared.
    o.version = 7.1;
    Press(VK_SPACE);
    Press(VK_RETURN);
    ASSERT_TRUE(Neu_WriteOptionsDialog(9, &o));
    EXPECT_EQ(o.analysis, 0);
    EXPECT_EQ(o.expandGeometricLoads, 0);
    EXPECT_EQ(o.version, 7.1);
    // Digits outside 2 to 20 keep the dialog open; Escape then cancels.
    Press('D', WINKEY_ALT);
    Press('9');
    Press('9');
    Press(VK_RETURN);
    Press(VK_RETURN);  // the range box
    Press(VK_ESCAPE);
    EXPECT_FALSE(Neu_WriteOptionsDialog(9, &o));
    Win_Reset();
}

}  // namespace
