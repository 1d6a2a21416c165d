// Playing a metafile onto the page: a placeable picture's font heights are scaled from its units
// to the device and then to logical units (the larger of the two directions), a plain picture's
// are left alone; with both clip regions text is clipped to the page and everything else to the
// scaled region. Printing a placeable file lays it out by its box in inches and leaves no
// temporary copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/printing.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "platform/gdi/metafile.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"
#include "views/pic_print.h"

namespace {

// A metafile that makes a font of the given height, selects it and writes a text.
HMETAFILE FontAndText(int32_t height)
{
    HDC rec = CreateMetaFile(nullptr);
    LOGFONT lf{};
    lf.lfHeight = height;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "DejaVu Sans");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(rec, font);
    TextOut(rec, 2, 2, "Ab", 2);
    LineTo(rec, 10, 10);
    DeleteObject(font);
    return CloseMetaFile(rec);
}

struct Seen {
    PicMetaPlay play;
    std::vector<int32_t> heights;  // of the fonts the records made
    std::vector<bool> textClip;    // the flag after each record
};

int Watch(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, intptr_t lParam)
{
    Seen* seen = reinterpret_cast<Seen*>(lParam);
    Pic_PlayMetaRecord(dc, table, record, objects, reinterpret_cast<intptr_t>(&seen->play));
    if (record->rdFunction == META_CREATEFONTINDIRECT)
        for (int i = 0; i < objects; i++) {
            LOGFONT lf{};
            if (table->objectHandle[i] != nullptr && GetObject(table->objectHandle[i], sizeof lf, &lf) == sizeof lf)
                seen->heights.push_back(lf.lfHeight);
        }
    seen->textClip.push_back(seen->play.textClip);
    return 1;
}

Seen Play(int32_t height, int32_t unitsPerInch, bool anisotropic, bool regions)
{
    HDC dc = Dc_CreateRaster(200, 200);
    if (anisotropic) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 200, 100, nullptr);
        SetViewportExtEx(dc, 100, 100, nullptr);
    }
    Seen seen{{0, 0, false, unitsPerInch}, {}, {}};
    if (regions) {
        seen.play.pageRegion = CreateRectRgn(0, 0, 200, 200);
        seen.play.scaledRegion = CreateRectRgn(0, 0, 101, 101);
    }
    HMETAFILE mf = FontAndText(height);
    EnumMetaFile(dc, mf, Watch, reinterpret_cast<intptr_t>(&seen));
    DeleteMetaFile(mf);
    if (regions) {
        DeleteObject(seen.play.pageRegion);
        DeleteObject(seen.play.scaledRegion);
    }
    DeleteDC(dc);
    return seen;
}

}  // namespace

TEST(PicPrintPlay, FontHeightsOfPlaceablePicturesFollowTheDevice)
{
    const int32_t dpi = [] {
        HDC dc = Dc_CreateRaster(1, 1);
        const int32_t v = GetDeviceCaps(dc, LOGPIXELSY);
        DeleteDC(dc);
        return v;
    }();
    struct Case {
        int32_t height, unitsPerInch;
        bool anisotropic;
        int32_t expected;
    };
    const Case cases[] = {
        {7200, 100, false, dpi},     // LOGPIXELSY x 7200 / 72 / 100
        {7200, 100, true, 2 * dpi},  // twice as many logical units across: the larger direction
        {-7200, 100, false, -dpi},   // a character height keeps its sign
        {7200, 0, false, 7200},      // a plain metafile's fonts are left alone
        {100, 1440, false, dpi * 100 / 72 / 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " at " << c.unitsPerInch
                                        << (c.anisotropic ? " anisotropic" : ""));
        const Seen seen = Play(c.height, c.unitsPerInch, c.anisotropic, false);
        ASSERT_EQ(seen.heights.size(), 1u);
        EXPECT_EQ(seen.heights[0], c.expected);
    }
}

TEST(PicPrintPlay, TextIsClippedToThePageAndTheRestToTheScaledRegion)
{
    const Seen with = Play(12, 0, false, true);
    // Records: create font, select, text, line, delete, end: the flag is set by the text only.
    const std::vector<bool> expected = {false, false, true, false};
    ASSERT_GE(with.textClip.size(), expected.size());
    EXPECT_EQ(std::vector<bool>(with.textClip.begin(), with.textClip.begin() + 4), expected);
    const Seen without = Play(12, 0, false, false);
    for (bool flag : without.textClip) EXPECT_FALSE(flag);
}

class PicPrintFileTest : public ViewsTest {};

TEST_F(PicPrintFileTest, PlaceableFileIsLaidOutByItsBoxInInches)
{
    TempFolder dir, temp;
    setenv("TMPDIR", temp.path.c_str(), 1);
    List_Reset();
    Print_Reset();
    Print_InstallPictureHooks();
    ASSERT_TRUE(Color_CreatePalette("", ""));
    ListingSettings& ls = List_Settings();
    ls.copies = 1;
    ls.fillMargins = true;
    ls.keepAspect = true;
    ls.leftMargin = ls.rightMargin = ls.topMargin = ls.bottomMargin = 0.5f;
    ls.whatToPrint = PIC_PRINT_FILE;
    ls.screenResolution = false;
    std::snprintf(ls.outputFile, sizeof ls.outputFile, "%s", dir.File("meta.prt").c_str());

    HMETAFILE mf = FontAndText(12);
    std::vector<uint8_t> body(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(body.size()), body.data());
    DeleteMetaFile(mf);
    PLACEABLEMETAHEADER h{PLACEABLE_KEY, 0, 0, 0, 8640, 5760, 1440, 0, 0};
    h.checksum = Wmf_PlaceableChecksum(&h);
    {
        std::ofstream f(dir.File("six_by_four.wmf"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(&h), sizeof h);
        f.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    }
    Pic_PrintFile(dir.File("six_by_four.wmf").c_str());
    EXPECT_TRUE(std::filesystem::exists(dir.File("meta.prt-001.png")));
    const RECT d = ls.destination;
    ASSERT_GT(d.bottom - d.top, 0);
    EXPECT_NEAR(static_cast<double>(d.right - d.left) / (d.bottom - d.top), 1.5, 0.01);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path)) << "the temporary copy is gone";
    unsetenv("TMPDIR");
    Pic_SetPrintHooks(nullptr);
    List_Reset();
    Print_Reset();
}
