// Font codes: which face and size a code gives, the prefix match of face names, and the heights
// of the device kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"

namespace {

LOGFONT Describe(HFONT f)
{
    LOGFONT lf{};
    EXPECT_EQ(GetObject(f, sizeof lf, &lf), static_cast<int>(sizeof lf));
    return lf;
}

TEST(Fonts, CodesGiveFamilyFaceAndPoints)
{
    struct Case {
        int32_t code;
        const char* face;  // the face found, or the GUI font's when the family is the GUI font
        bool installed;
        int32_t points;
    };
    const Case cases[] = {
        {38, "Arial", true, 14},        // family 5, size 3
        {70, "DejaVu Sans", false, 8},  // family 10: the GUI font
        {13, "MS Serif", true, 32},     // family 1, size 6
        {14, "Courier New", true, 8},   // "Courier" found by prefix
        {0, "MS Sans Serif", true, 8},  // "MS Sans" by prefix
        {76, "DejaVu Sans", false, 32},
    };
    for (const Case& c : cases) {
        char face[FONT_FACE_SIZE] = {};
        uint8_t pitch = 0;
        int32_t points = 0;
        EXPECT_EQ(App_FindFontFace(nullptr, c.code, face, &pitch, &points), c.installed) << c.code;
        EXPECT_STREQ(face, c.face) << c.code;
        EXPECT_EQ(points, c.points) << c.code;
    }
}

TEST(Fonts, PrefixMatchAndMissingFaces)
{
    char face[FONT_FACE_SIZE];
    EXPECT_TRUE(App_FindInstalledFace(nullptr, face, "Courier", "Fixedsys", nullptr));
    EXPECT_STREQ(face, "Courier New");
    EXPECT_TRUE(App_FindInstalledFace(nullptr, face, "nothing", "dejavu serif", nullptr));
    EXPECT_STREQ(face, "DejaVu Serif");
    EXPECT_FALSE(App_FindInstalledFace(nullptr, face, "Nowhere Face", "Fixedsys", "Terminal"));
    EXPECT_STREQ(face, "Nowhere Face");
    EXPECT_EQ(App_FontPitchFamily(nullptr, "Courier New") & 3, FIXED_PITCH);
    EXPECT_EQ(App_FontPitchFamily(nullptr, "Nowhere Face"), 0);
}

TEST(Fonts, HeightsByDeviceKind)
{
    // A printer page 960 lines high at 600 dpi.
    PRINTERSPEC spec = Prn_DefaultSpec("unprinted");  // no job starts: nothing is written
    spec.dpi = 600;
    spec.pageHeight = 960 + 2 * spec.offsetY;
    HDC dc = Prn_CreateDC(&spec);
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(GetDeviceCaps(dc, VERTRES), 960);

    HFONT view = App_CreateFont(FONT_KIND_VIEW, dc, nullptr, 1.0, 13);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Describe(view).lfHeight, 64);
    EXPECT_STREQ(Describe(view).lfFaceName, "MS Serif");
    DeleteObject(view);

    // Points on a printer: 10 pt at 600 dpi is 83.3 pixels, truncated.
    HFONT printer = App_CreateFont(FONT_KIND_PRINTER, dc, "Courier New", 10, 0);
    EXPECT_EQ(Describe(printer).lfHeight, 83);
    EXPECT_EQ(Describe(printer).lfPitchAndFamily & 3, FIXED_PITCH);
    DeleteObject(printer);

    // The code's size multiplied, except for the GUI font, which keeps the code's points.
    HFONT twice = App_CreateFont(FONT_KIND_PRINTER, dc, nullptr, 2.0, 38);
    EXPECT_EQ(Describe(twice).lfHeight, 14 * 2 * 600 / 72);
    DeleteObject(twice);
    HFONT gui = App_CreateFont(FONT_KIND_PRINTER, dc, nullptr, 2.0, 70);
    EXPECT_EQ(Describe(gui).lfHeight, 8 * 600 / 72);
    DeleteObject(gui);
    DeleteDC(dc);
}

}  // namespace
