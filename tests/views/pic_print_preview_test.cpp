// The page preview of the Print dialog: the page's shape fitted into the control with its shadow,
// the printable area's lines, the picture in grey and the header and footer in black when they
// have text.
#include <gtest/gtest.h>

#include "app/printing.h"
#include "core/msg/listing.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "views/pic_print.h"

namespace {

class PicPrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win_Reset();
        List_Reset();
        Print_Reset();
        Print_InstallPictureHooks();
        ListingSettings& ls = List_Settings();
        ls.topMargin = ls.bottomMargin = ls.leftMargin = ls.rightMargin = 1.0f;
        ls.fillMargins = true;
        ls.keepAspect = true;
    }
    void TearDown() override
    {
        List_Reset();
        Print_Reset();
        Dc_Reset();
        Win_Reset();
    }
    // The preview of a 100 x 130 control on a 120 x 150 raster.
    std::vector<uint32_t> Preview()
    {
        HDC target = Dc_CreateRaster(120, 150);
        HDC printer = Print_GetPrinterDC();
        EXPECT_NE(printer, nullptr);
        Pic_DrawPreview(target, RECT{10, 10, 110, 140}, printer, PIC_PRINT_DESKTOP);
        Print_DeleteDC(printer);
        int w = 0, h = 0;
        const uint32_t* px = Dc_Pixels(target, &w, &h);
        std::vector<uint32_t> out(px, px + static_cast<size_t>(w) * h);
        DeleteDC(target);
        return out;
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y)
    {
        return px[static_cast<size_t>(y) * 120 + x] & 0xFFFFFF;
    }
};

}  // namespace

TEST_F(PicPrintPreviewTest, PageBoxShadowPictureAndHeaderArea)
{
    // A letter page is higher than wide: the page box is 77 wide (100 x 8.5 / 11), 130 high,
    // centred: left 60 - 38 = 22, right 99.
    std::vector<uint32_t> px = Preview();
    EXPECT_EQ(At(px, 22, 70), 0u) << "page edge";
    EXPECT_EQ(At(px, 98, 70), 0u) << "page edge";
    EXPECT_EQ(At(px, 101, 70), 0u) << "shadow right of the page";
    EXPECT_EQ(At(px, 60, 141), 0u) << "shadow below the page";
    EXPECT_NE(At(px, 24, 70), 0u) << "inside the page, left of the printable area";
    EXPECT_EQ(At(px, 60, 75), 0x808080u) << "the picture";
    EXPECT_EQ(At(px, 60, 12), 0xFFFFFFu) << "no header text, no header area";

    List_Settings().header[0] = 'H';
    std::snprintf(List_Settings().header, sizeof List_Settings().header, "%s", "A page header of some length");
    px = Preview();
    int black = 0;
    for (int y = 10; y < 25; y++)
        for (int x = 30; x < 90; x++) black += At(px, x, y) == 0;
    EXPECT_GT(black, 5) << "the header area in black";
}
