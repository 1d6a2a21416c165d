// Colour-word composition and the contour list edits of the palette dialogs.
#include "platform/gdi/gdi.h"
#include "tests/views/views_fixture.h"

TEST_F(ViewsTest, ButtonsChangeOnlyTheirGroupsBits)
{
    struct Case {
        uint16_t word;
        int32_t button;
        uint16_t want;
    };
    const Case cases[] = {
        {0x4118, 20101 + 4, 0x4104},   // colour: low byte
        {0x4118, 20251 + 14, 0x4E18},  // pattern 14: bits 8..11
        {0x8118, 20273, 0x7118},       // line style 7 (solid, 4 wide), bit 15 cleared
        {0x4118, 20266, 0x0118},       // solid line
        {0x4118, 12345, 0x4118},       // not a word button
    };
    for (const Case& c : cases) EXPECT_EQ(Color_SelectButton(c.word, c.button), c.want) << c.button;
}

TEST_F(ViewsTest, ContourListEdits)
{
    ColorContourEdit list{};
    for (uint16_t w = 1; w <= 3; w++) ASSERT_TRUE(Color_ContourInsert(&list, w));  // adds append
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.words[2], 3);
    list.position = 1;
    ASSERT_TRUE(Color_ContourInsert(&list, 9));  // inserted before the entry at the position
    const uint16_t order[] = {1, 9, 2, 3};
    for (int i = 0; i < 4; i++) EXPECT_EQ(list.words[i], order[i]);
    EXPECT_EQ(list.position, 1);
    list.position = 3;
    Color_ContourRemove(&list);  // the last one: the position moves back
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.position, 2);
    Color_ContourReverse(&list);
    EXPECT_EQ(list.words[0], 2);
    EXPECT_EQ(list.words[2], 1);
    while (list.count < COLOR_CONTOUR_MAX) Color_ContourInsert(&list, 5);
    EXPECT_FALSE(Color_ContourInsert(&list, 6));  // full: nothing added
    EXPECT_EQ(list.count, 64);

    struct Enable {
        int32_t count, control;
        bool on;
    };
    const Enable rules[] = {{64, 12505, false}, {63, 12505, true}, {1, 12503, false}, {2, 12503, true},
                            {0, 12504, false},  {1, 12506, true},  {3, 21004, true},  {3, 21005, false}};
    for (const Enable& r : rules) EXPECT_EQ(Color_ContourControlEnabled(r.count, r.control), r.on) << r.control;
}

TEST_F(ViewsTest, PaletteDialogsOpenFromTheirResources)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    ASSERT_NE(Res_FindDialog(61), nullptr);
    ASSERT_NE(Res_FindDialog(225), nullptr);
    // Without input the dialogs are answered headless with Cancel: the given word, or none.
    EXPECT_EQ(Color_Pick(0, 0x4118), 0x4118);
    EXPECT_EQ(Color_PickOrNone(0, 0x4118), COLOR_NONE);
    const uint16_t words[2] = {4, 24};
    Color_SetContourEntries(words, 2);
    EXPECT_TRUE(Color_ContourPaletteDialog(0));
    EXPECT_EQ(Color_ContourCount(), 2);
}

TEST_F(ViewsTest, OwnerDrawnButtonsShowTheirColourAndTheMatchFrame)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    HDC dc = Dc_CreateRaster(20, 20);
    const RECT r{0, 0, 20, 20};
    int w, h;
    auto px = [&](int x, int y) { return Dc_Pixels(dc, &w, &h)[y * 20 + x] & 0xFFFFFF; };
    Color_DrawButton(dc, &r, 20101 + 4, 0x0004, nullptr, false);  // red entry, the current colour
    EXPECT_EQ(px(10, 10), 0x0000FFu);
    EXPECT_EQ(px(0, 0), 0u);                                       // framed black
    Color_DrawButton(dc, &r, 20101 + 20, 0x0004, nullptr, false);  // green, not current: white frame
    EXPECT_EQ(px(10, 10), 0x00FF00u);
    EXPECT_EQ(px(0, 0), 0xFFFFFFu);
    Color_DrawButton(dc, &r, 20266 + 7, 0x0018, nullptr, false);  // 4-wide yellow line on black
    EXPECT_EQ(px(10, 10), 0x00FFFFu);
    EXPECT_EQ(px(10, 4), 0u);
    ColorContourEdit list{};
    list.count = 1;
    list.words[0] = 100;
    Color_DrawButton(dc, &r, 21001 + 1, 0, &list, false);  // an empty slot is white
    EXPECT_EQ(px(10, 10), 0xFFFFFFu);
    Color_DrawButton(dc, &r, 21001, 0, &list, false);  // slot 0 holds blue and is the current one
    EXPECT_EQ(px(10, 10), 0xFF0000u);
    EXPECT_EQ(px(0, 0), 0u);
    DeleteDC(dc);
}
