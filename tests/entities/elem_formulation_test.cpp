// The element formulation dialog: the choices it opens with, the bits it stores for a type and its
// parabolic twin, RIGID's high choices, and a type without formulations.
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_formulation.h"
#include "entities/elements/cmd/elem_formulation_dlg.h"
#include "tests/input/input_fixture.h"

namespace {

class FormulationTest : public InputTest {
protected:
    static void Active(int32_t type) { Db_Header()->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(type); }
};

TEST_F(FormulationTest, StoredWordsByType)
{
    // BAR opens at "Belytschko-Schwer Resultant" and "None - Ignore": OK stores DYNA bit 1 alone.
    Active(ELEM_BAR);
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_FormulationDialog(0));
    EXPECT_EQ(Elem_FormulationWord(ELEM_BAR), 1 << 1);

    // PLATE: "Reduced Integration" and "Flat Triangles" into PLATE and its parabolic twin.
    Active(ELEM_PLATE_PARABOLIC);
    Press('D', WINKEY_ALT);  // the relabelled ABAQUS group has no mnemonic: reach its list from DYNA's
    Press(VK_TAB);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_TAB);
    Press(VK_SPACE);
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_FormulationDialog(0));
    const int32_t plate = Elem_FormulationWord(ELEM_PLATE);
    EXPECT_EQ(plate & ~0x1FFF, (1 << 17) | (1 << 20));
    EXPECT_EQ(Elem_FormulationWord(ELEM_PLATE_PARABOLIC), plate);

    // RIGID's last choice "*MPC C BIQUAD" is bit 15 alone, and the dialog reopens on it.
    Active(ELEM_RIGID);
    Press('A', WINKEY_ALT);
    for (int k = 0; k < 18; ++k) Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_FormulationDialog(0));
    EXPECT_EQ(Elem_FormulationWord(ELEM_RIGID), 1 << 15);
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_FormulationDialog(0));
    EXPECT_EQ(Elem_FormulationWord(ELEM_RIGID), 1 << 15);

    // PLANE STRAIN keeps its DYNA choice like the other types.
    Active(ELEM_PLANE_STRAIN);
    Press('D', WINKEY_ALT);
    Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_FormulationDialog(0));
    EXPECT_EQ(Elem_FormulationWord(ELEM_PLANE_STRAIN) & 0x1FFF, 1 << 1);

    // SPRING has no formulation: OK stores nothing.
    Active(ELEM_SPRING);
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_FormulationDialog(0));
    EXPECT_EQ(Elem_FormulationWord(ELEM_SPRING), 0);
}

TEST(FormulationBits, AbaqusChoices)
{
    EXPECT_EQ(Elem_AbaqusChoiceBit(0), 0);
    EXPECT_EQ(Elem_AbaqusChoiceBit(1), 1 << 16);
    EXPECT_EQ(Elem_AbaqusChoiceBit(16), static_cast<int32_t>(1u << 31));
    EXPECT_EQ(Elem_AbaqusChoiceBit(17), 1 << 14);
    EXPECT_EQ(Elem_AbaqusChoiceBit(18), 1 << 15);
}

}  // namespace
