// Palette colours, device colours, contour levels and the palette files.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gdi/gdi.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw_state.h"

namespace {

// Checks the colour functions by comparing their results with worked-out values. The tests share
// the current palette and the contour colour list, which the calls change in place, so each test
// first creates the palette anew. The file tests write small texts with Write, load them and look
// at the entries through Color_ToDevice or the contour list. The print test adjusts the palette
// and then paints with a pattern brush to count its dots.
std::string Write(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller can load the file at once.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Red sits in the lowest byte: Rgb(128, 65, 0) is 0x00004180.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

}  // namespace

TEST_F(ViewsTest, ColourCases)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    HGDIOBJ pal = Color_Palette();
    struct DeviceCase {
        int32_t kind;
        uint32_t want;
    };
    // The entry is the low byte of 0x4118, 0x18 = 24, which is yellow. The screen gets the index
    // form (0x01 in the top byte), metafile and clipboard the palette RGB form (0x02), and the
    // printer plain RGB.
    const DeviceCase device[] = {{COLOR_DEVICE_SCREEN, 0x01000018u},
                                 {COLOR_DEVICE_METAFILE, 0x0200FFFFu},
                                 {COLOR_DEVICE_PRINTER, 0x0000FFFFu},
                                 {COLOR_DEVICE_CLIPBOARD, 0x0200FFFFu}};
    for (const DeviceCase& c : device) EXPECT_EQ(Color_ToDevice(c.kind, pal, 0x4118), c.want) << c.kind;
    EXPECT_EQ(Color_ToRgb(pal, 0x01000018u), Rgb(255, 255, 0));
    EXPECT_EQ(Color_ToRgb(pal, 0x0200FFFFu), 0x0000FFFFu);
    EXPECT_EQ(Color_ToDevice(COLOR_DEVICE_PRINTER, nullptr, 24), 0x01000018u);  // unreadable entry
    EXPECT_EQ(Color_ToRgb(nullptr, 0x01000018u), 0x01000000u);
    EXPECT_EQ(Color_ContrastBW(0, pal, 124), 0x02000000u);  // white background: black
    EXPECT_EQ(Color_ContrastBW(0, pal, 0), 0x02FFFFFFu);
    // The result is not reduced to the palette: 138 gives 150, one past the last entry 149, so a
    // caller that indexes with it has to take the remainder.
    EXPECT_EQ(Color_Complement(138) % COLOR_PALETTE_SIZE, 0);
    EXPECT_EQ(Color_Complement(138), 150);
    EXPECT_EQ(Color_Complement(12), 75);
    uint8_t r, g, b;
    Color_DefaultRgb(125, &r, &g, &b);
    EXPECT_EQ(r + g + b, 30);
    Color_DefaultRgb(149, &r, &g, &b);
    EXPECT_EQ(b, 250);
    Color_DefaultRgb(104, &r, &g, &b);
    EXPECT_EQ(Rgb(r, g, b), Rgb(255, 0, 255));
}

TEST_F(ViewsTest, ContourLevelsBlendTheKeys)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    ViewRecord v;
    View_InitDefault(&v, 0);
    ViewDrawState ds{};
    ds.view = &v;
    ds.deviceKind = COLOR_DEVICE_SCREEN;
    // A key packs three values: the low byte is the palette entry, bits 8 to 11 the pattern and
    // bits 12 to 14 the line style. 0x2104 would be entry 4, pattern 1, style 2.
    const uint16_t* keys = reinterpret_cast<const uint16_t*>(v.contour_key_colors);
    auto keyRgb = [&](int k) {
        uint8_t r, g, b;
        Color_DefaultRgb(keys[k] & 0xFF, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    uint32_t rgb;
    int32_t style, pattern;
    struct Case {
        int32_t level;
        int32_t from, to;
        double f;
    };
    // 16 levels: level 1 key 1, level 4 exactly key 2, level 2 a third from key 1 to key 2, 16 key 6.
    const Case cases[] = {{1, 0, 1, 0.0}, {2, 0, 1, 1.0 / 3}, {4, 1, 2, 0.0}, {16, 5, 5, 0.0}};
    for (const Case& c : cases) {
        Color_ContourLevel(&ds, c.level, &rgb, &style, &pattern);
        const auto a = keyRgb(c.from), b = keyRgb(c.to);
        // The scaled difference is cut to an integer before the start value is added, and that
        // place matters: from 100 to 0 at a third, 100 + int(-33.3) is 67, while cutting the whole
        // sum would give 66.
        for (int ch = 0; ch < 3; ch++)
            EXPECT_EQ(int((rgb >> (8 * ch)) & 0xFF), (a[ch] + int((b[ch] - a[ch]) * c.f)) & 0xFF) << c.level;
        const int sa = (keys[c.from] >> 12) & 7, sb = (keys[c.to] >> 12) & 7;
        EXPECT_EQ(style, sa + int((sb - sa) * c.f)) << c.level;
    }
    Color_ContourLevel(&ds, 17, &rgb, &style, &pattern);  // outside: black, solid
    EXPECT_EQ(rgb, 0u);
    EXPECT_EQ(style, 0);
    // With a single level the spacing above would divide by zero, so this is a case of its own.
    v.item_color[VIEW_ITEM_CONTOUR_LEVELS] = 1;  // one level takes key 6
    Color_ContourLevel(&ds, 1, &rgb, &style, &pattern);
    const auto k6 = keyRgb(5);
    EXPECT_EQ(rgb, Rgb(k6[0], k6[1], k6[2]));
    EXPECT_EQ(style, (keys[5] >> 12) & 7);
    // The four bits reach 15, and the remainder turns that value into pattern 0.
    EXPECT_EQ(pattern, ((keys[5] >> 8) & 0xF) % 15);
}

TEST_F(ViewsTest, PaletteFileRoundTripAndBadLines)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    HGDIOBJ pal = Color_Palette();
    const std::string path = dir + "/my.pal";
    ASSERT_TRUE(Color_SavePaletteFile(path.c_str()));
    // Read back: every entry as written.
    Color_SetEntry(7, 1, 2, 3);
    // Entry 7 was changed after the file was saved, so the old colour can only have come from the
    // file.
    ASSERT_TRUE(Color_LoadPaletteFile(0, path.c_str()));
    EXPECT_EQ(Color_ToDevice(COLOR_DEVICE_PRINTER, pal, 7), Rgb(128, 65, 0));

    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    // Indexes 150 and -3 lie outside the palette, and the huge number and the 5000-digit line must
    // not stop the reading. The last line must count without a line end. Channels keep their low
    // byte: 300 - 256 = 44, and -1 becomes 255.
    const std::string body = "  5 300 -1 7\n150 1 2 3\n\n -3 9 9 9\n99999999999999999999 1 1 1\n" +
                             std::string(5000, '7') + "\n 6 10 20 30";  // no final line end
    Write(path, header + "\n" + body);
    ASSERT_TRUE(Color_LoadPaletteFile(0, path.c_str()));
    EXPECT_EQ(Color_ToDevice(COLOR_DEVICE_PRINTER, pal, 5), Rgb(44, 255, 7));  // 300 kept as a byte
    EXPECT_EQ(Color_ToDevice(COLOR_DEVICE_PRINTER, pal, 6), Rgb(10, 20, 30));
    EXPECT_EQ(Color_ToDevice(COLOR_DEVICE_PRINTER, pal, 149), Rgb(250, 250, 250));  // 150 skipped

    // The header decides by the kind of library, not by its version alone: a contour header is
    // refused here, and the refusal comes before any entry is changed.
    Write(path, "Some Version 7.1 Contour Palette Library\n5 1 1 1\n");
    EXPECT_FALSE(Color_LoadPaletteFile(0, path.c_str()));
    EXPECT_TRUE(Printed("is not a valid"));
    EXPECT_EQ(Color_ToDevice(COLOR_DEVICE_PRINTER, pal, 5), Rgb(44, 255, 7));  // nothing changed
    Write(path, "X Version 5.2 Palette Library\n5 1 1 1\n");                   // an older version is read
    EXPECT_TRUE(Color_LoadPaletteFile(0, path.c_str()));
    EXPECT_EQ(Color_ToDevice(COLOR_DEVICE_PRINTER, pal, 5), Rgb(1, 1, 1));
}

TEST_F(ViewsTest, ContourPaletteFileKeepsSixtyFour)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    const std::string path = dir + "/my.cnt";
    std::string text = "P Version 7.1 Contour Palette Library\n";
    for (int i = 0; i < 70; i++) text += std::to_string(i) + "\n";
    Write(path, text);
    ASSERT_TRUE(Color_LoadContourPalette(0, path.c_str()));
    EXPECT_EQ(Color_ContourCount(), 64);
    // The last kept value is 63, so the first 64 lines are kept and not the last 64.
    EXPECT_EQ(Color_ContourEntries()[63], 63);
    EXPECT_TRUE(Printed("entries beyond 64 ignored"));
    const std::string saved = dir + "/saved.cnt";
    ASSERT_TRUE(Color_SaveContourPalette(saved.c_str()));
    ASSERT_TRUE(Color_LoadContourPalette(0, saved.c_str()));
    EXPECT_EQ(Color_ContourCount(), 64);
    // Unlike the refused palette file, a missing contour file clears the list that was loaded
    // before.
    EXPECT_FALSE(Color_LoadContourPalette(0, (dir + "/missing.cnt").c_str()));  // quietly empty
    EXPECT_EQ(Color_ContourCount(), 0);
}

TEST_F(ViewsTest, PrintAdjustmentAndPatternBrush)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    HGDIOBJ pal = Color_Palette();
    Color_AdjustPaletteForPrint(pal, true, false);  // swap alone exchanges black and white only
    EXPECT_EQ(Color_ToDevice(2, pal, 0), Rgb(255, 255, 255));
    EXPECT_EQ(Color_ToDevice(2, pal, 124), 0u);
    EXPECT_EQ(Color_ToDevice(2, pal, 4), Rgb(255, 0, 0));
    ASSERT_TRUE(Color_CreatePalette("", ""));
    pal = Color_Palette();
    Color_AdjustPaletteForPrint(pal, false, true);  // monochrome alone: white lines on black
    EXPECT_EQ(Color_ToDevice(2, pal, 0), 0u);
    EXPECT_EQ(Color_ToDevice(2, pal, 4), Rgb(255, 255, 255));
    ASSERT_TRUE(Color_CreatePalette("", ""));
    pal = Color_Palette();
    // Monochrome has to act before the swap: red turns white and then black. The other way round,
    // black turns white, red stays red and then turns white too, and the lines vanish.
    Color_AdjustPaletteForPrint(pal, true, true);  // both: black lines on white
    EXPECT_EQ(Color_ToDevice(2, pal, 0), Rgb(255, 255, 255));
    EXPECT_EQ(Color_ToDevice(2, pal, 4), 0u);  // red lines print black, not white on white
    EXPECT_EQ(Color_ToDevice(2, pal, 124), 0u);

    HDC dc = Dc_CreateRaster(8, 8);
    HGDIOBJ brush = Color_PatternBrush(dc, pal, Rgb(255, 0, 0), 14);
    ASSERT_NE(brush, nullptr);
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, brush);
    int w, h;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    int coloured = 0;
    for (int i = 0; i < w * h; i++)
        if ((px[i] & 0xFFFFFF) != 0) coloured++;
    EXPECT_EQ(coloured, 56);  // pattern 14: 56 of 64 dots in the colour
    DeleteObject(brush);
    DeleteDC(dc);
    // Not every pattern number yields a brush, so callers must be ready for null.
    EXPECT_EQ(Color_PatternBrush(dc, pal, 0, 7), nullptr);
}
