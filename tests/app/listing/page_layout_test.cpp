// Page layout on the printer: margins measured from the paper's edge, picture scaling and
// placement, and the header rectangle.
#include <gtest/gtest.h>

#include "app/printing.h"
#include "core/msg/listing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"

namespace {

class PageLayout : public ::testing::Test {
protected:
    HDC dc = nullptr;
    void SetUp() override
    {
        List_Reset();
        PRINTERSPEC spec = Prn_DefaultSpec("unprinted");  // no job starts: nothing is written
        spec.dpi = 600;
        spec.pageWidth = 5100;
        spec.pageHeight = 6600;
        spec.offsetX = spec.offsetY = 100;
        dc = Prn_CreateDC(&spec);
        ASSERT_NE(dc, nullptr);
        ListingSettings& ls = List_Settings();
        ls.leftMargin = ls.rightMargin = ls.topMargin = ls.bottomMargin = 0.75f;
        ls.fillMargins = true;
    }
    void TearDown() override
    {
        DeleteDC(dc);
        List_Reset();
    }
};

TEST_F(PageLayout, MarginsCountFromThePaperEdge)
{
    PrintPageLayout l{};
    ASSERT_TRUE(Print_ComputePageLayout(nullptr, nullptr, dc, true, &l));
    // 0.75 inch at 600 dpi is 450 pixels from the paper's edge, 100 of which the printer cannot reach.
    EXPECT_EQ(l.margin.left, 350);
    EXPECT_EQ(l.margin.top, 350);
    EXPECT_EQ(l.margin.right, 4900 - 350);
    EXPECT_EQ(l.page.left, -100);
    // An empty header gives an empty rectangle.
    EXPECT_EQ(l.header.right - l.header.left, 0);
    EXPECT_EQ(l.header.bottom - l.header.top, 0);
}

TEST_F(PageLayout, PictureScalingAndPlacement)
{
    struct Case {
        bool aspect, integer;
        RECT source;  // picture size in its own units
        int32_t width, height;
    };
    // The margin rectangle is 4200 by 5700 pixels.
    const Case cases[] = {
        {true, true, {0, 0, 1555, 1676}, 3110, 3352},   // factors 2.7 and 3.4: both scaled by 2
        {false, true, {0, 0, 1555, 1676}, 3110, 5028},  // integer only: each cut to its whole part, 2 and 3
        {false, true, {0, 0, 5250, 5700}, 4200, 5700},  // factor 0.8 stays, 1.0 stays
        {true, false, {0, 0, 2100, 1900}, 4200, 3800},  // one factor: the smaller, 2
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        ListingSettings& ls = List_Settings();
        ls.keepAspect = c.aspect;
        ls.integerScaling = c.integer;
        ls.horzPosition = 1;
        ls.vertPosition = 1;
        PrintPageLayout l{};
        ASSERT_TRUE(Print_ComputePageLayout(&c.source, nullptr, dc, false, &l));
        const int32_t width = c.width, height = c.height;
        EXPECT_EQ(l.picture.right - l.picture.left, width) << i;
        EXPECT_EQ(l.picture.bottom - l.picture.top, height) << i;
        EXPECT_EQ(l.picture.left, l.margin.left) << i;
    }
    // Centred horizontally and at the bottom.
    ListingSettings& ls = List_Settings();
    ls.keepAspect = true;
    ls.integerScaling = true;
    ls.horzPosition = 0;
    ls.vertPosition = 2;
    const RECT source{0, 0, 1555, 1676};
    PrintPageLayout l{};
    Print_ComputePageLayout(&source, nullptr, dc, false, &l);
    EXPECT_EQ(l.picture.left, l.margin.left + (4200 - 3110) / 2);
    EXPECT_EQ(l.picture.bottom, l.margin.bottom);
}

TEST_F(PageLayout, HeaderAboveTheMarginCentred)
{
    ListingSettings& ls = List_Settings();
    std::snprintf(ls.header, sizeof ls.header, "%s", "Page Header");
    HFONT font = CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    SelectObject(dc, font);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "Page Header", 11, &size));
    PrintPageLayout l{};
    Print_ComputePageLayout(nullptr, nullptr, dc, true, &l);
    EXPECT_EQ(l.header.right - l.header.left, size.cx);
    EXPECT_EQ(l.header.left, (l.margin.left + l.margin.right) / 2 - size.cx / 2);
    EXPECT_EQ(l.header.top, l.margin.top - static_cast<int32_t>(1.5 * size.cy));
    EXPECT_EQ(l.header.bottom - l.header.top, size.cy);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

}  // namespace
