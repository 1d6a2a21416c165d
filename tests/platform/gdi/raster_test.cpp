// Device contexts over rasters: lines, pens, mixes, fills, clipping, mapping, palettes, blits.
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace {

// Draws through GDI calls on small in-memory rasters and then checks the pixels that result,
// singly with Px, by colour within a rectangle with CountColor, or as a whole buffer through
// Dc_Pixels. The fixture gives each test its own 64 by 48 context, and many expectations rest on
// its starting state: a white surface, a one-pixel black pen and the copy mix. Tests that need
// another size, a clean background or a memory context create more contexts themselves. Colours
// are in COLORREF order with red in the low byte, and CountColor's right and bottom bounds are
// exclusive. The last test compares a complete drawing with a stored picture instead of single
// pixels.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000;

class GdiRaster : public ::testing::Test {
protected:
    // The reset comes first, so the raster is created after it and survives into the test. A
    // failed ASSERT here makes the test framework skip the test body, so the tests can use dc
    // without checking it.
    void SetUp() override
    {
        Dc_Reset();
        dc = Dc_CreateRaster(64, 48);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override { Dc_Reset(); }
    HDC dc = nullptr;
};

TEST_F(GdiRaster, LinesLeaveOutTheLastPixel)
{
    MoveToEx(dc, 2, 2, nullptr);
    // The end point is not painted: going from x = 2 to x = 10 colours 2 to 9, which is eight
    // pixels.
    LineTo(dc, 10, 2);
    EXPECT_EQ(CountColor(dc, kBlack, 0, 0, 64, 48), 8);
    EXPECT_EQ(Px(dc, 2, 2), kBlack);
    EXPECT_EQ(Px(dc, 9, 2), kBlack);
    EXPECT_EQ(Px(dc, 10, 2), kWhite);
    // A diagonal runs from the first end toward the second; the current position moves.
    MoveToEx(dc, 20, 20, nullptr);
    // Drawn toward smaller coordinates, so the pixel left out must be the second end given and not
    // simply the right or lower one.
    LineTo(dc, 10, 10);
    EXPECT_EQ(Px(dc, 20, 20), kBlack);
    EXPECT_EQ(Px(dc, 11, 11), kBlack);
    EXPECT_EQ(Px(dc, 10, 10), kWhite);
    POINT cp;
    // The position moves to the unpainted end, so a following LineTo would start by painting it.
    // Chained lines thus leave no gap and hit no joint twice.
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.x, 10);
    EXPECT_EQ(cp.y, 10);
}

TEST_F(GdiRaster, XorDrawingTwiceRestoresThePicture)
{
    HBRUSH br = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 255));
    HPEN pens[3] = {CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), CreatePen(PS_DOT, 1, RGB(200, 30, 30)),
                    CreatePen(PS_SOLID, 4, RGB(10, 200, 90))};
    Rectangle(dc, 5, 5, 40, 30);  // something under the rubber band
    // Dc_Pixels returns one 32-bit value per pixel in row order, so 64 * 48 values copy the whole
    // picture.
    std::vector<uint32_t> before(Dc_Pixels(dc, nullptr, nullptr), Dc_Pixels(dc, nullptr, nullptr) + 64 * 48);
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, br);
    POINT star[5] = {{32, 2}, {44, 40}, {12, 16}, {52, 16}, {20, 40}};
    for (HPEN p : pens) {
        SelectObject(dc, p);
        // Both passes draw the same figures, so every pixel is toggled an even number of times,
        // even where figures overlap, and xor cancels out. A primitive that hit a pixel twice in
        // one call would still pass here; the wide line test below covers that case.
        for (int pass = 0; pass < 2; pass++) {
            Polyline(dc, star, 5);
            Polygon(dc, star, 5);
            Ellipse(dc, 3, 4, 50, 44);
            MoveToEx(dc, 0, 47, nullptr);
            LineTo(dc, 63, 0);
        }
    }
    std::vector<uint32_t> after(Dc_Pixels(dc, nullptr, nullptr), Dc_Pixels(dc, nullptr, nullptr) + 64 * 48);
    EXPECT_EQ(before, after);
}

TEST_F(GdiRaster, WideXorLineTouchesEachPixelOnce)
{
    HPEN p = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    SelectObject(dc, p);
    POINT pts[4] = {{5, 5}, {40, 9}, {12, 30}, {50, 40}};
    HDC ref = Dc_CreateRaster(64, 48);
    SelectObject(ref, p);
    SetROP2(ref, R2_COPYPEN);
    SetROP2(dc, R2_XORPEN);
    Polyline(dc, pts, 4);
    Polyline(ref, pts, 4);
    // Copy mode paints the stroke white on white; compare against a black background instead.
    HDC ref2 = Dc_CreateRaster(64, 48);
    HDC xr = Dc_CreateRaster(64, 48);
    RECT all{0, 0, 64, 48};
    FillRect(ref2, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    FillRect(xr, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SelectObject(ref2, p);
    SelectObject(xr, p);
    // White xored onto black gives white after one touch and black again after two. The xor stroke
    // can therefore match the copy stroke's white count only if no pixel is hit an even number of
    // times, including at the joints between segments.
    SetROP2(xr, R2_XORPEN);
    Polyline(ref2, pts, 4);
    Polyline(xr, pts, 4);
    int painted = CountColor(ref2, kWhite, 0, 0, 64, 48);
    // Guards the comparison that follows: two strokes that painted nothing would also have equal
    // counts.
    EXPECT_GT(painted, 4 * 60);
    EXPECT_EQ(CountColor(xr, kWhite, 0, 0, 64, 48), painted);
}

TEST_F(GdiRaster, MixModesCombinePenAndPicture)
{
    struct Case {
        int rop;
        // Values are 24-bit COLORREFs. For example, the xor case gives 0x00FF0F ^ 0x0F0FF0 =
        // 0x0FF0FF, and mask-not-pen computes dst & ~pen, so a white pen clears the pixel and a
        // black one leaves it alone.
        uint32_t pen, dst, want;
    } cases[] = {
        {R2_COPYPEN, 0x123456, 0xABCDEF, 0x123456},    {R2_XORPEN, 0x00FF0F, 0x0F0FF0, 0x0FF0FF},
        {R2_MASKNOTPEN, 0xFFFFFF, 0x336699, 0x000000}, {R2_MASKNOTPEN, 0x000000, 0x336699, 0x336699},
        {R2_MERGEPEN, 0x0000FF, 0x00FF00, 0x00FFFF},   {R2_NOT, 0x000000, 0x00FF00, 0xFF00FF},
        {R2_NOTXORPEN, 0x0F0F0F, 0x0F0F0F, 0xFFFFFF},  {R2_MERGENOTPEN, 0xFFFFFF, 0x112233, 0x112233},
    };
    HBRUSH bg[2];
    for (const Case& c : cases) {
        RECT r{0, 0, 64, 48};
        bg[0] = CreateSolidBrush(c.dst);
        // The mix of the previous round is still set here, for example R2_XORPEN when the third
        // case starts. The fill must ignore it and store the plain colour, or the starting value
        // of the case would be wrong.
        FillRect(dc, &r, bg[0]);
        HPEN p = CreatePen(PS_SOLID, 1, c.pen);
        SelectObject(dc, p);
        SetROP2(dc, c.rop);
        MoveToEx(dc, 1, 1, nullptr);
        LineTo(dc, 5, 1);
        EXPECT_EQ(Px(dc, 3, 1), c.want) << "mix " << c.rop;
        EXPECT_EQ(Px(dc, 3, 2), c.dst);
        // Takes the pen out of the context before it is deleted, so the context does not hold a
        // dead handle when the next round begins.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(p);
        DeleteObject(bg[0]);
    }
}

TEST_F(GdiRaster, PenStylesWidthsAndNullPen)
{
    HPEN dash = CreatePen(PS_DASH, 1, kRed);
    SelectObject(dc, dash);
    SetBkColor(dc, kBlue);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 60, 1);
    // Only row 1 is counted. The line covers 60 pixels, so a red count strictly between 20 and 60
    // proves that there are both dashes and gaps, and no blue means that the gaps were left
    // untouched.
    int red = CountColor(dc, kRed, 0, 1, 64, 2), blue = CountColor(dc, kBlue, 0, 1, 64, 2);
    EXPECT_GT(red, 20);
    EXPECT_LT(red, 60);
    EXPECT_EQ(blue, 0);
    // Opaque mode paints the gaps in the background colour.
    SetBkMode(dc, OPAQUE);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 60, 3);
    EXPECT_EQ(CountColor(dc, kRed, 0, 3, 64, 4) + CountColor(dc, kBlue, 0, 3, 64, 4), 60);
    // Widths 2 to 4 cover that many rows across a horizontal line.
    for (int w = 2; w <= 4; w++) {
        HPEN p = CreatePen(PS_SOLID, w, kBlack);
        SelectObject(dc, p);
        // Gives y = 26, 34 and 42, so the eight-row windows counted below do not overlap from one
        // width to the next.
        int y = 10 + w * 8;
        MoveToEx(dc, 10, y, nullptr);
        LineTo(dc, 40, y);
        // Looks at the single column x = 25, well away from both ends, so the shape of the line
        // ends cannot affect the thickness.
        EXPECT_EQ(CountColor(dc, kBlack, 25, y - 4, 26, y + 4), w) << "width " << w;
    }
    SelectObject(dc, GetStockObject(NULL_PEN));
    int before = CountColor(dc, kWhite, 0, 0, 64, 48);
    MoveToEx(dc, 0, 47, nullptr);
    LineTo(dc, 63, 47);
    EXPECT_EQ(CountColor(dc, kWhite, 0, 0, 64, 48), before);
}

TEST_F(GdiRaster, RectangleExtentsWithAndWithoutPen)
{
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    Rectangle(dc, 10, 10, 20, 15);
    // The right and bottom edges are exclusive, so the box covers 10 by 5 pixels: two rows of 10
    // and two sides of 3 for the outline, leaving 8 by 3 for the brush.
    EXPECT_EQ(CountColor(dc, kBlack, 0, 0, 64, 48), 2 * 10 + 2 * 3);
    EXPECT_EQ(CountColor(dc, kRed, 0, 0, 64, 48), 8 * 3);
    EXPECT_EQ(Px(dc, 19, 14), kBlack);
    EXPECT_EQ(Px(dc, 20, 12), kWhite);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 30, 30, 40, 35);
    // Without a pen the fill loses one more column and row: the 10 by 5 box paints only 9 by 4.
    // Other tests add one to their sizes to make up for this.
    EXPECT_EQ(CountColor(dc, kRed, 30, 30, 64, 48), 9 * 4);
    // Hollow brush: the outline alone.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, 40, 2, 50, 8);
    EXPECT_EQ(Px(dc, 45, 5), kWhite);
    EXPECT_EQ(Px(dc, 40, 2), kBlack);
}

TEST_F(GdiRaster, PolygonFillModes)
{
    POINT star[5] = {{32, 2}, {44, 40}, {12, 16}, {52, 16}, {20, 40}};
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, star, 5);
    // The star's edges wind around its centre twice. That is an even number of crossings, hence
    // outside by the alternate rule, but a nonzero winding, hence inside once WINDING is set
    // below.
    EXPECT_EQ(Px(dc, 32, 22), kWhite);  // the centre of a star is outside by the alternate rule
    EXPECT_EQ(Px(dc, 32, 8), kRed);
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    EXPECT_EQ(Px(dc, 32, 22), kRed);
    // Two squares as one poly-polygon: the inner one is a hole by the alternate rule.
    HDC d2 = Dc_CreateRaster(40, 40);
    SelectObject(d2, red);
    SelectObject(d2, GetStockObject(NULL_PEN));
    POINT pp[8] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
    int counts[2] = {4, 4};
    // The fill mode belongs to the context: WINDING was set on dc only, so d2 still uses the
    // alternate rule. The 30 by 30 square less the 10 by 10 hole leaves 800 pixels.
    PolyPolygon(d2, pp, counts, 2);
    EXPECT_EQ(Px(d2, 5, 5), kRed);
    EXPECT_EQ(Px(d2, 15, 15), kWhite);
    EXPECT_EQ(CountColor(d2, kRed, 0, 0, 40, 40), 900 - 100);
    // A polygon far outside the raster and one with huge coordinates are harmless.
    POINT far[3] = {{-2000000000, -5}, {2000000000, 10}, {5, 2000000000}};
    EXPECT_TRUE(Polygon(d2, far, 3));
}

TEST_F(GdiRaster, HatchAndPatternBrushes)
{
    HBRUSH h = CreateHatchBrush(HS_HORIZONTAL, kRed);
    SelectObject(dc, h);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetBkColor(dc, kBlue);
    SetBkMode(dc, OPAQUE);
    // Without a pen, 17 paints 16 pixels, two full periods of the 8 by 8 hatch. One row in eight
    // is a hatch line, which gives 2 rows of 16 in red and 14 in the background colour.
    Rectangle(dc, 0, 0, 17, 17);
    EXPECT_EQ(CountColor(dc, kRed, 0, 0, 16, 16), 2 * 16);
    EXPECT_EQ(CountColor(dc, kBlue, 0, 0, 16, 16), 14 * 16);
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 20, 0, 37, 17);
    EXPECT_EQ(CountColor(dc, kRed, 20, 0, 36, 16), 2 * 16);
    EXPECT_EQ(CountColor(dc, kWhite, 20, 0, 36, 16), 14 * 16);
    // A monochrome pattern: clear bits take the text colour, set bits the background colour.
    const uint8_t rows[16] = {0xFF, 0, 0xDD, 0, 0xFF, 0, 0x77, 0, 0xFF, 0, 0xDD, 0, 0xFF, 0, 0x77, 0};
    // Rows of a bitmap passed to CreateBitmap are padded to 16 bits, so every second byte in the
    // array is padding and 16 bytes describe 8 rows.
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pat = CreatePatternBrush(bm);
    SelectObject(dc, pat);
    SetTextColor(dc, kRed);
    SetBkColor(dc, kBlack);
    Rectangle(dc, 40, 0, 49, 9);
    // The rows 0xDD and 0x77 have two clear bits each and there are four such rows, so 8 of the 64
    // pixels take the text colour.
    EXPECT_EQ(CountColor(dc, kRed, 40, 0, 48, 8), 8);
    EXPECT_EQ(CountColor(dc, kBlack, 40, 0, 48, 8), 56);
}

// A transparent pattern fill as views make it: an 8x8 monochrome pattern ORed in a colour onto a
// black bitmap, a pattern brush of it in white and one in the colour; the white one clears the
// dots with the mask-not-pen mix, the coloured one merges them in. Between the dots the picture
// stays as it was.
TEST_F(GdiRaster, TransparentPatternFillKeepsThePictureBetweenDots)
{
    const uint8_t rows[16] = {0xFF, 0, 0xDD, 0, 0xFF, 0, 0x77, 0, 0xFF, 0, 0xDD, 0, 0xFF, 0, 0x77, 0};
    // Builds an 8 by 8 tile that has the colour c at the pattern's clear bits and black everywhere
    // else, and returns a brush made from it.
    auto patternBrush = [&](COLORREF c) {
        HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
        HDC src = CreateCompatibleDC(dc), dst = CreateCompatibleDC(dc);
        HBITMAP colour = CreateCompatibleBitmap(dc, 8, 8);
        SelectObject(src, mono);
        SelectObject(dst, colour);
        // SRCPAINT ORs the source into what is already there, so the tile has to be black first
        // for c to come out unchanged.
        PatBlt(dst, 0, 0, 8, 8, BLACKNESS);
        SetTextColor(dst, c);
        SetBkColor(dst, RGB(0, 0, 0));
        BitBlt(dst, 0, 0, 8, 8, src, 0, 0, SRCPAINT);
        // The contexts go before the bitmaps, because a bitmap that is still selected cannot be
        // deleted.
        DeleteDC(src);
        DeleteDC(dst);
        HBRUSH b = CreatePatternBrush(colour);
        // The brush is used after its bitmap is gone, so it must keep its own copy of the pixels.
        DeleteObject(colour);
        DeleteObject(mono);
        return b;
    };
    HBRUSH white = patternBrush(RGB(255, 255, 255)), red = patternBrush(RGB(255, 0, 0));
    RECT all{0, 0, 64, 48};
    HBRUSH bg = CreateSolidBrush(RGB(0, 90, 200));
    FillRect(dc, &all, bg);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, white);
    // Black tile pixels keep the picture (dst & ~0) and white ones clear it to 0. Without this
    // pass, merging red into RGB(0, 90, 200) would give RGB(255, 90, 200) instead of pure red.
    SetROP2(dc, R2_MASKNOTPEN);
    Rectangle(dc, 0, 0, 17, 17);
    SelectObject(dc, red);
    SetROP2(dc, R2_MERGEPEN);
    Rectangle(dc, 0, 0, 17, 17);
    // 8 of every 64 pixels are dots (the clear bits of the pattern).
    EXPECT_EQ(CountColor(dc, RGB(255, 0, 0), 0, 0, 16, 16), 4 * 8);
    EXPECT_EQ(CountColor(dc, RGB(0, 90, 200), 0, 0, 16, 16), 256 - 4 * 8);
    EXPECT_EQ(Px(dc, 2, 1), RGB(255, 0, 0));  // row 0xDD has its clear bits at x = 2 and 6
    EXPECT_EQ(Px(dc, 6, 1), RGB(255, 0, 0));
}

TEST_F(GdiRaster, ClipRectanglesLimitDrawing)
{
    IntersectClipRect(dc, 10, 10, 20, 20);
    RECT all{0, 0, 64, 48};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(CountColor(dc, kBlack, 0, 0, 64, 48), 100);
    // Intersecting can only narrow the clip: x from 10 to 20 meets 15 to 64 and leaves 15 to 20.
    IntersectClipRect(dc, 15, 0, 64, 48);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 15);
    EXPECT_EQ(box.right, 20);
    SelectClipRgn(dc, nullptr);
    HRGN rg = CreateRectRgn(30, 30, 32, 33);
    // Selecting a region replaces the clip, whereas IntersectClipRect combines with it. The 2 by 3
    // region lets 6 pixels of the full-size fill through.
    SelectClipRgn(dc, rg);
    FillRect(dc, &all, (HBRUSH)GetStockObject(GRAY_BRUSH));
    EXPECT_EQ(CountColor(dc, 0x808080, 0, 0, 64, 48), 6);
    SaveDC(dc);
    SelectClipRgn(dc, nullptr);
    // The clip is part of the saved state, so -1, the most recent save, brings back the region
    // that was just removed.
    RestoreDC(dc, -1);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 32);
}

TEST_F(GdiRaster, AnisotropicMappingScalesAndFlips)
{
    HDC d = Dc_CreateRaster(800, 600);
    SetMapMode(d, MM_ANISOTROPIC);
    SetWindowExtEx(d, 16000, 12000, nullptr);
    SetViewportExtEx(d, 800, 600, nullptr);
    // 16000 units over 800 pixels is 20 units to the pixel on both axes, so (20, 40) maps to (1,
    // 2).
    POINT p[2] = {{16000, 12000}, {20, 40}};
    LPtoDP(d, p, 2);
    EXPECT_EQ(p[0].x, 800);
    EXPECT_EQ(p[0].y, 600);
    EXPECT_EQ(p[1].x, 1);
    EXPECT_EQ(p[1].y, 2);
    SelectObject(d, GetStockObject(BLACK_BRUSH));
    SelectObject(d, GetStockObject(NULL_PEN));
    // 16021 / 20 is just over 801, and the column lost for want of a pen leaves the full 800; the
    // height works out the same way.
    Rectangle(d, 0, 0, 16001 + 20, 12001 + 20);
    EXPECT_EQ(CountColor(d, kBlack, 0, 0, 800, 600), 800 * 600);
    // A viewport with a negative height puts y upward from the bottom.
    HDC e = Dc_CreateRaster(100, 100);
    SetMapMode(e, MM_ANISOTROPIC);
    SetWindowExtEx(e, 10, 10, nullptr);
    SetViewportExtEx(e, 100, -100, nullptr);
    // With the origin at the bottom, logical y = 1 lands at 100 + 1 * (-100 / 10) = 90, and DPtoLP
    // below has to undo both the offset and the sign.
    SetViewportOrgEx(e, 0, 100, nullptr);
    SetPixel(e, 1, 1, kRed);
    EXPECT_EQ(Px(e, 10, 90), kRed);
    POINT q{10, 90};
    DPtoLP(e, &q, 1);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 1);
    // Text mode ignores extents; isotropic keeps units square.
    SetMapMode(e, MM_ISOTROPIC);
    SetWindowExtEx(e, 100, 100, nullptr);
    // The window extent has to be set first, since the viewport is shrunk to its proportions: a
    // square window in 200 by 50 leaves 50 by 50.
    SetViewportExtEx(e, 200, 50, nullptr);
    SIZE vp;
    GetViewportExtEx(e, &vp);
    EXPECT_EQ(vp.cx, 50);
    EXPECT_EQ(vp.cy, 50);
}

TEST_F(GdiRaster, PalettesResolveIndexAndRelativeColours)
{
    // LOGPALETTE declares only one entry, so the block is sized by hand: a 4-byte header and 150
    // entries of 4 bytes.
    std::vector<uint8_t> block(4 + 150 * 4);
    LOGPALETTE* lp = (LOGPALETTE*)block.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = 150;
    PALETTEENTRY* e = (PALETTEENTRY*)(block.data() + 4);
    for (int i = 0; i < 150; i++) e[i] = {(BYTE)i, (BYTE)(255 - i), 7, 0};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_NE(pal, nullptr);
    SelectPalette(dc, pal, FALSE);
    EXPECT_EQ(RealizePalette(dc), 150u);
    SetPixel(dc, 0, 0, PALETTEINDEX(149));
    EXPECT_EQ(Px(dc, 0, 0), RGB(149, 106, 7));
    SetPixel(dc, 1, 0, PALETTEINDEX(150));  // beyond the palette: entry 0
    EXPECT_EQ(Px(dc, 1, 0), RGB(0, 255, 7));
    // No entry holds this colour, yet it is drawn exactly and not replaced by the nearest one.
    SetPixel(dc, 2, 0, PALETTERGB(1, 2, 3));
    EXPECT_EQ(Px(dc, 2, 0), RGB(1, 2, 3));
    PALETTEENTRY ne{9, 8, 7, 0};
    // A changed entry counts for the next drawing call without realizing the palette again.
    EXPECT_EQ(SetPaletteEntries(pal, 5, 1, &ne), 1u);
    SetPixel(dc, 3, 0, PALETTEINDEX(5));
    EXPECT_EQ(Px(dc, 3, 0), RGB(9, 8, 7));
    PALETTEENTRY got[200];
    // A request past the end is cut to the 150 entries that exist; with a null buffer, as below,
    // the call just reports the size.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 200, got), 150u);
    EXPECT_EQ(got[5].peRed, 9);
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 150u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(9, 8, 7)), 5u);
}

TEST_F(GdiRaster, MemoryBitmapsAndBlits)
{
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 16, 16);
    // The previous bitmap is kept so that it can be selected again at the end, which releases bm
    // for deletion.
    HGDIOBJ old = SelectObject(mem, bm);
    ASSERT_NE(old, nullptr);
    RECT r{0, 0, 16, 16};
    FillRect(mem, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SetPixel(mem, 3, 4, kRed);
    EXPECT_EQ(GetObjectType(mem), OBJ_MEMDC);
    EXPECT_FALSE(DeleteObject(bm));  // still selected
    BitBlt(dc, 10, 10, 16, 16, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(Px(dc, 13, 14), kRed);
    EXPECT_EQ(CountColor(dc, kBlack, 0, 0, 64, 48), 255);
    StretchBlt(dc, 30, 0, 32, 32, mem, 0, 0, 16, 16, SRCCOPY);
    // Doubling the size turns the one red pixel into a 2 by 2 block.
    EXPECT_EQ(CountColor(dc, kRed, 30, 0, 62, 32), 4);
    // Xoring the same source over its own copy cancels it, so even the red pixel becomes 0.
    BitBlt(dc, 10, 10, 16, 16, mem, 0, 0, SRCINVERT);
    EXPECT_EQ(Px(dc, 13, 14), kBlack);
    EXPECT_EQ(Px(dc, 12, 12), kBlack);  // black xor black
    // A monochrome bitmap: 1 bits become the background colour, 0 bits the text colour.
    HDC mono = CreateCompatibleDC(nullptr);
    // A new memory context starts with a one-bit bitmap, so a bitmap compatible with it is
    // monochrome too.
    HBITMAP mb = CreateCompatibleBitmap(mono, 8, 8);
    SelectObject(mono, mb);
    EXPECT_EQ(GetDeviceCaps(mono, BITSPIXEL), 1);
    PatBlt(mono, 0, 0, 8, 8, WHITENESS);
    // A dark grey has to be reduced to one bit. It becomes 0, which the copy below shows in the
    // text colour at (2, 40 + 2).
    SetPixel(mono, 2, 2, RGB(10, 10, 10));
    SetTextColor(dc, kRed);
    SetBkColor(dc, kBlue);
    BitBlt(dc, 0, 40, 8, 8, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(Px(dc, 2, 42), kRed);
    EXPECT_EQ(Px(dc, 3, 42), kBlue);
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_EQ(GetObjectType(mem), 0);
}

TEST_F(GdiRaster, HandlesAndDeviceCaps)
{
    HPEN p = CreatePen(PS_DASHDOT, 1, kRed);
    LOGPEN lp;
    EXPECT_EQ(GetObject(p, sizeof lp, &lp), (int)sizeof lp);
    EXPECT_EQ(lp.lopnStyle, (UINT)PS_DASHDOT);
    SelectObject(dc, p);
    // Unlike a bitmap, a pen can be deleted while selected; its handle is dead from then on, and a
    // second delete fails.
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_EQ(GetObjectType(p), 0);
    EXPECT_FALSE(DeleteObject(p));
    // A deleted pen selected in a context draws as no pen rather than failing.
    MoveToEx(dc, 0, 0, nullptr);
    EXPECT_TRUE(LineTo(dc, 10, 0));
    // Deleting a stock object reports success but has no effect, so shared code may delete
    // whatever it is handed.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
    EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
    // Hatch styles run from 0 to 5, so 6 is the first one refused.
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, ASPECTX), GetDeviceCaps(dc, ASPECTY));
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    Dc_SetScreen(1920, 1080, 120);
    HDC d2 = Dc_CreateRaster(10, 10);
    // The resolution reported is that of the screen, not the 10-pixel width of the raster.
    EXPECT_EQ(GetDeviceCaps(d2, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(d2, LOGPIXELSX), 120);
    // Puts the 96 dots per inch checked above back, so the changed screen does not last beyond
    // these two checks.
    Dc_SetScreen(1280, 1024, 96);
    EXPECT_TRUE(Dc_ResizeRaster(d2, 30, 5));
    int w, h;
    Dc_Pixels(d2, &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 5);
}

TEST_F(GdiRaster, PrimitivesMatchReference)
{
    HDC d = Dc_CreateRaster(160, 120);
    // Background mode is opaque by default, so this colour shows in the gaps of the dashed pens
    // and between the hatch lines.
    SetBkColor(d, RGB(255, 255, 192));
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; i++) {
        HPEN p = CreatePen(styles[i], 1, RGB(0, 0, 160));
        HGDIOBJ o = SelectObject(d, p);
        MoveToEx(d, 4, 4 + 4 * i, nullptr);
        LineTo(d, 76, 10 + 4 * i);
        SelectObject(d, o);
        DeleteObject(p);
    }
    for (int w = 2; w <= 4; w++) {
        HPEN p = CreatePen(PS_SOLID, w, RGB(160, 0, 0));
        HGDIOBJ o = SelectObject(d, p);
        MoveToEx(d, 84, 4 + 6 * (w - 2), nullptr);
        LineTo(d, 156, 20 + 6 * (w - 2));
        SelectObject(d, o);
        DeleteObject(p);
    }
    for (int hs = 0; hs < 6; hs++) {
        HBRUSH b = CreateHatchBrush(hs, RGB(0, 120, 0));
        HGDIOBJ o = SelectObject(d, b);
        // Boxes 22 wide are set 26 apart, so the six hatches stay separate and end at x = 156
        // within the 160-pixel raster.
        Rectangle(d, 4 + 26 * hs, 36, 26 + 26 * hs, 58);
        SelectObject(d, o);
        DeleteObject(b);
    }
    HBRUSH solid = CreateSolidBrush(RGB(250, 160, 0));
    SelectObject(d, solid);
    Ellipse(d, 4, 62, 60, 116);
    POINT star[5] = {{90, 62}, {106, 114}, {64, 82}, {116, 82}, {74, 114}};
    SetPolyFillMode(d, WINDING);
    Polygon(d, star, 5);
    // A white pen in xor mode inverts what it crosses, and the hollow brush keeps the inside
    // unchanged, so the frame must be drawn after the ellipse and the star it overlaps.
    SetROP2(d, R2_XORPEN);
    SelectObject(d, GetStockObject(WHITE_PEN));
    SelectObject(d, GetStockObject(HOLLOW_BRUSH));
    Rectangle(d, 40, 70, 140, 100);
    // Returns to plain drawing for the last ellipse; the hollow brush is still selected, so only
    // its outline appears.
    SetROP2(d, R2_COPYPEN);
    SelectObject(d, GetStockObject(BLACK_PEN));
    Ellipse(d, 120, 64, 156, 116);
    Gdi_ExpectMatchesReference(d, "primitives.png", 0.002);
}

}  // namespace
