// The cross-section sketch drawn into a raster: the I-beam with its recovery points compared with
// a reference picture, and the grey outline of invalid entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "entities/sections/sect_sketch.h"
#include "platform/gdi/png_io.h"
#include "tests/entities/sections/sect_test_shapes.h"
#include "tests/support/tarko_child.h"

namespace {

uint32_t Pixel(HDC dc, int x, int y)
{
    int w = 0, h = 0;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
}

TEST(SectionSketch, IBeamWithRecoveryPointsMatchesTheReference)
{
    SectionWork w = ShapeWork(SHAPE_I_BEAM, {10, 6, 8, 1.5, 2, 1}, 0, false);
    HDC dc = Dc_CreateRaster(200, 200);
    Section_DrawSketch(dc, 200, 200, &w, SHAPE_I_BEAM, true);
    // Scale 0.75 * 200 / 10 = 15 pixels a unit, the box centred: sketch (0, 0) at (40, 175).
    EXPECT_EQ(Pixel(dc, 100, 150), 0xC0C0C0u);  // the web, filled
    EXPECT_EQ(Pixel(dc, 60, 100), 0xFFFFFFu);   // beside the web
    EXPECT_EQ(Pixel(dc, 100, 111), 0xFFFFFFu);  // the white centroid mark (4, 4.234)
    EXPECT_EQ(Pixel(dc, 130, 111), 0x000000u);  // the y axis to the right
    int width = 0, height = 0;
    const uint32_t* px = Dc_Pixels(dc, &width, &height);
    const TempFolder dir;
    const std::string out = dir.File("ibeam_sketch.png");
    ASSERT_TRUE(Png_Write(out.c_str(), px, width, height));
    std::vector<uint32_t> ref;
    int rw = 0, rh = 0;
    ASSERT_TRUE(Png_Read((std::string(TARKO_FIXTURES) + "/sections/ibeam_sketch.png").c_str(), &ref, &rw, &rh));
    ASSERT_EQ(rw, width);
    ASSERT_EQ(rh, height);
    int differ = 0;
    for (int i = 0; i < width * height; i++) differ += (ref[static_cast<size_t>(i)] & 0xFFFFFF) != (px[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << out;
    // The outside judge agrees: ImageMagick counts no differing pixel.
    const std::string cmd =
        "compare -metric AE '" + out + "' '" + TARKO_FIXTURES + "/sections/ibeam_sketch.png' null: 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[64] = {};
        const size_t got = fread(buf, 1, sizeof buf - 1, p);
        pclose(p);
        if (got > 0) {
            EXPECT_EQ(std::atof(buf), 0.0) << buf;
        }
    }
    DeleteDC(dc);
}

TEST(SectionSketch, InvalidEntriesDrawGreyWithoutFill)
{
    SectionWork w = ShapeWork(SHAPE_RECT_BAR, {2, 1}, 1, false);
    HDC dc = Dc_CreateRaster(100, 100);
    Section_DrawSketch(dc, 100, 100, &w, SHAPE_RECT_BAR, false);
    // Scale 0.75 * 100 / 2 = 37.5: the rectangle spans x 31 .. 69, y 12 .. 88.
    EXPECT_EQ(Pixel(dc, 40, 30), 0xFFFFFFu);  // inside, white
    EXPECT_EQ(Pixel(dc, 31, 30), 0x808080u);  // the left edge, grey
    DeleteDC(dc);
}

}  // namespace
