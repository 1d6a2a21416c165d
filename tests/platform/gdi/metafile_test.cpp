// Metafiles: recorded Windows and enhanced metafiles play back as the direct drawing, an outside
// renderer (libwmf's wmf2gd) draws our Windows metafiles alike, records can be enumerated and
// changed, and damaged files are refused.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/png_io.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace {

constexpr int kW = 160, kH = 120;

std::vector<uint32_t> Pixels(HDC dc)
{
    int w, h;
    const uint32_t* p = Dc_Pixels(dc, &w, &h);
    return std::vector<uint32_t>(p, p + (size_t)w * h);
}

std::vector<uint8_t> MetafileReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A picture that uses every kind of record the layer writes. With `simple`, only what an outside
// renderer draws the same way (solid pens and brushes, no mixes, no text, no ellipses).
void DrawScene(HDC dc, bool simple)
{
    std::vector<uint8_t> block(4 + 8 * 4);
    LOGPALETTE* lp = (LOGPALETTE*)block.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = 8;
    for (int i = 0; i < 8; i++) ((PALETTEENTRY*)(block.data() + 4))[i] = {(BYTE)(i * 30), (BYTE)(200 - i * 20), 90, 0};
    HPALETTE pal = simple ? nullptr : CreatePalette(lp);
    if (pal) {
        SelectPalette(dc, pal, FALSE);
        RealizePalette(dc);
    }
    if (simple) {
        // libwmf fits the drawn extents to the picture: a white frame makes them the whole picture.
        SelectObject(dc, GetStockObject(WHITE_PEN));
        SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, 0, 0, kW, kH);
    }
    HBRUSH fill = CreateSolidBrush(RGB(250, 160, 0));
    HPEN thick = CreatePen(PS_SOLID, 3, RGB(0, 0, 160));
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    HGDIOBJ oldPen = SelectObject(dc, thick);
    Rectangle(dc, 8, 8, 70, 50);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (!simple) Ellipse(dc, 80, 10, 150, 60);  // libwmf's raster output leaves ellipses unfilled
    POINT tri[3] = {{20, 110}, {60, 64}, {100, 110}};
    HBRUSH green = CreateSolidBrush(RGB(0, 140, 60));
    SelectObject(dc, green);
    Polygon(dc, tri, 3);
    POINT zig[5] = {{100, 70}, {115, 100}, {125, 72}, {140, 105}, {155, 70}};
    Polyline(dc, zig, 5);
    MoveToEx(dc, 2, 2, nullptr);
    LineTo(dc, 158, 62);
    if (!simple) {
        HPEN dash = CreatePen(PS_DASHDOT, 1, PALETTEINDEX(5));
        SelectObject(dc, dash);
        HBRUSH hatch = CreateHatchBrush(HS_CROSS, PALETTEINDEX(3));
        SelectObject(dc, hatch);
        SetBkMode(dc, TRANSPARENT);
        POINT pp[8] = {{30, 66}, {90, 66}, {90, 96}, {30, 96}, {45, 72}, {75, 72}, {75, 90}, {45, 90}};
        int counts[2] = {4, 4};
        PolyPolygon(dc, pp, counts, 2);
        SetROP2(dc, R2_XORPEN);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, 4, 56, 120, 80);
        SetROP2(dc, R2_COPYPEN);
        HFONT font = CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        SelectObject(dc, font);
        SetTextColor(dc, RGB(128, 0, 0));
        SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
        TextOut(dc, 156, 118, "N 42", 4);
        SetPixel(dc, 5, 115, RGB(255, 0, 255));
        const uint8_t rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
        HBITMAP bm = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH pat = CreatePatternBrush(bm);
        SelectObject(dc, pat);
        SetTextColor(dc, RGB(0, 0, 255));
        SetBkColor(dc, RGB(255, 255, 0));
        SelectObject(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, 120, 66, 150, 90);
        // A small DIB stretched to twice its size.
        uint32_t dibPx[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
        std::vector<uint8_t> dib;
        Dib_Encode(dibPx, 2, 2, 24, BI_RGB, nullptr, 0, &dib);
        StretchDIBits(dc, 2, 100, 4, 4, 0, 0, 2, 2, dib.data() + 40, (const BITMAPINFO*)dib.data(), DIB_RGB_COLORS,
                      SRCCOPY);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        DeleteObject(pat);
        DeleteObject(bm);
        DeleteObject(dash);
        DeleteObject(hatch);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
    DeleteObject(thick);
    DeleteObject(green);
    if (pal) {
        SelectPalette(dc, GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteObject(pal);
    }
}

class GdiMeta : public ::testing::Test {
protected:
    void SetUp() override { Dc_Reset(); }
    void TearDown() override
    {
        Dc_Reset();
        Dc_SetScreen(1280, 1024, 96);
    }
};

TEST_F(GdiMeta, RecordedWindowsMetafilePlaysLikeDirectDrawing)
{
    HDC direct = Dc_CreateRaster(kW, kH);
    DrawScene(direct, false);
    std::string path = Gdi_TestDir() + "/scene.wmf";
    HDC rec = CreateMetaFile(path.c_str());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(GetDeviceCaps(rec, TECHNOLOGY), DT_METAFILE);
    DrawScene(rec, false);
    HMETAFILE mem = CloseMetaFile(rec);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(GetObjectType((HGDIOBJ)rec), 0);  // the recording context is gone
    HMETAFILE mf = GetMetaFile(path.c_str());
    ASSERT_NE(mf, nullptr);
    HDC played = Dc_CreateRaster(kW, kH);
    ASSERT_TRUE(PlayMetaFile(played, mf));
    EXPECT_EQ(Pixels(played), Pixels(direct));
    // The context's own state comes back after playing.
    EXPECT_EQ(GetROP2(played), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(played, OBJ_PEN), GetStockObject(BLACK_PEN));
    // Played into a scaling context the picture is scaled.
    HDC half = Dc_CreateRaster(kW / 2, kH / 2);
    SetMapMode(half, MM_ANISOTROPIC);
    SetWindowExtEx(half, kW, kH, nullptr);
    SetViewportExtEx(half, kW / 2, kH / 2, nullptr);
    ASSERT_TRUE(PlayMetaFile(half, mf));
    EXPECT_EQ(Px(half, 20, 15), RGB(250, 160, 0));
    // The header counts what is in the file.
    std::vector<uint8_t> bits = MetafileReadAll(path);
    METAHEADER mh;
    memcpy(&mh, bits.data(), sizeof mh);
    EXPECT_EQ(mh.mtType, 2);
    EXPECT_EQ(mh.mtSize * 2, bits.size());
    EXPECT_GE(mh.mtNoObjects, 3);
    EXPECT_EQ(GetMetaFileBitsEx(mf, 0, nullptr), bits.size());
    EXPECT_TRUE(DeleteMetaFile(mf));
    EXPECT_TRUE(DeleteMetaFile(mem));
}

TEST_F(GdiMeta, OutsideRendererDrawsOurMetafileAlike)
{
    HDC direct = Dc_CreateRaster(kW, kH);
    DrawScene(direct, true);
    std::string tmp = Gdi_TestDir() + "/simple_body.wmf", path = Gdi_TestDir() + "/simple.wmf";
    HDC rec = CreateMetaFile(tmp.c_str());
    SetMapMode(rec, MM_ANISOTROPIC);
    SetWindowOrgEx(rec, 0, 0, nullptr);
    SetWindowExtEx(rec, kW, kH, nullptr);
    DrawScene(rec, true);
    ASSERT_NE(CloseMetaFile(rec), nullptr);
    // A placeable header gives the picture its size: kW x kH units at 72 units per inch.
    PLACEABLEMETAHEADER ph{PLACEABLE_KEY, 0, 0, 0, kW, kH, 72, 0, 0};
    ph.checksum = Wmf_PlaceableChecksum(&ph);
    std::vector<uint8_t> body = MetafileReadAll(tmp), all(sizeof ph);
    memcpy(all.data(), &ph, sizeof ph);
    all.insert(all.end(), body.begin(), body.end());
    std::ofstream(path, std::ios::binary).write((const char*)all.data(), (std::streamsize)all.size());
    std::string png = Gdi_TestDir() + "/simple_wmf2gd.png", log;
    ASSERT_EQ(Gdi_Run({"/usr/bin/wmf2gd", "-t", "png", "-o", png, path}, &log), 0) << log;
    std::vector<uint32_t> theirs;
    int w = 0, h = 0;
    ASSERT_TRUE(Png_Read(png.c_str(), &theirs, &w, &h));
    ASSERT_EQ(w, kW) << log;
    ASSERT_EQ(h, kH);
    // Edges may fall one pixel apart between two rasterisers; the areas must agree.
    double f = Gdi_DiffFraction(theirs, Pixels(direct), 60);
    if (f >= 0.06) Png_Write((png + ".ours.png").c_str(), Pixels(direct).data(), kW, kH);
    EXPECT_LT(f, 0.06) << "written to " << png;
}

TEST_F(GdiMeta, RecordsCanBeEnumeratedAndChanged)
{
    HDC rec = CreateMetaFile(nullptr);
    HFONT font = CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(rec, font);
    TextOut(rec, 5, 5, "Hi", 2);
    Rectangle(rec, 30, 30, 60, 60);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    struct Seen {
        std::vector<WORD> funcs;
        int stopAt = -1;
    } seen;
    auto proc = [](HDC hdc, HANDLETABLE* t, METARECORD* r, int n, intptr_t arg) -> int {
        Seen* s = (Seen*)arg;
        s->funcs.push_back(r->rdFunction);
        if (r->rdFunction == META_CREATEFONTINDIRECT) {
            int16_t h = -30;  // a bigger font, as a printer's player does for placeable pictures
            memcpy((uint8_t*)r + 6, &h, 2);
        }
        if ((int)s->funcs.size() == s->stopAt) return 0;
        PlayMetaFileRecord(hdc, t, r, (UINT)n);
        return 1;
    };
    HDC a = Dc_CreateRaster(100, 100), b = Dc_CreateRaster(100, 100);
    ASSERT_TRUE(EnumMetaFile(a, mf, proc, (intptr_t)&seen));
    EXPECT_EQ(seen.funcs,
              (std::vector<WORD>{META_CREATEFONTINDIRECT, META_SELECTOBJECT, META_TEXTOUT, META_RECTANGLE}));
    PlayMetaFile(b, mf);  // the change was made to a copy
    int inkA = CountColor(a, 0, 0, 0, 28, 100), inkB = CountColor(b, 0, 0, 0, 28, 100);
    EXPECT_GT(inkA, 2 * inkB);
    seen = Seen();
    seen.stopAt = 2;
    EXPECT_FALSE(EnumMetaFile(a, mf, proc, (intptr_t)&seen));
    EXPECT_EQ(seen.funcs.size(), 2u);
}

TEST_F(GdiMeta, DamagedWindowsMetafilesAreRefused)
{
    HDC rec = CreateMetaFile(nullptr);
    POINT pts[3] = {{1, 1}, {5, 9}, {9, 1}};
    Polygon(rec, pts, 3);
    TextOut(rec, 1, 1, "abc", 3);
    HMETAFILE mf = CloseMetaFile(rec);
    std::vector<uint8_t> good(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, (UINT)good.size(), good.data());
    ASSERT_TRUE(Wmf_Check(good.data(), good.size()));
    // The polygon record starts after the 18-byte header: size (4), function (2), count (2).
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
        size_t cut;
    } cases[] = {
        {"header size", 2, {10, 0}, 0},
        {"type", 0, {7, 0}, 0},
        {"size beyond the file", 6, {0xFF, 0xFF, 0, 0}, 0},
        {"record of no words", 18, {0, 0, 0, 0}, 0},
        {"record beyond the end", 18, {0xFF, 0x7F, 0, 0}, 0},
        {"point count beyond the record", 24, {200, 0}, 0},
        {"cut before the end record", 0, {}, 8},
    };
    // A selection of an object the header does not count.
    {
        HDC r2 = CreateMetaFile(nullptr);
        SelectObject(r2, GetStockObject(GRAY_BRUSH));
        HMETAFILE m2 = CloseMetaFile(r2);
        std::vector<uint8_t> v(GetMetaFileBitsEx(m2, 0, nullptr));
        GetMetaFileBitsEx(m2, (UINT)v.size(), v.data());
        ASSERT_TRUE(Wmf_Check(v.data(), v.size()));
        v[12] = 0;  // no objects
        EXPECT_FALSE(Wmf_Check(v.data(), v.size()));
    }
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        for (size_t i = 0; i < c.bytes.size(); i++) bad[c.at + i] = c.bytes[i];
        if (c.cut) bad.resize(bad.size() - c.cut);
        EXPECT_FALSE(Wmf_Check(bad.data(), bad.size())) << c.what;
        EXPECT_EQ(SetMetaFileBitsEx((UINT)bad.size(), bad.data()), nullptr) << c.what;
    }
    EXPECT_EQ(GetMetaFile((Gdi_TestDir() + "/missing.wmf").c_str()), nullptr);
    // A placeable file is not a plain metafile.
    std::vector<uint8_t> placeable(22, 0);
    uint32_t key = PLACEABLE_KEY;
    memcpy(placeable.data(), &key, 4);
    placeable.insert(placeable.end(), good.begin(), good.end());
    EXPECT_FALSE(Wmf_Check(placeable.data(), placeable.size()));
}

TEST_F(GdiMeta, EnhancedMetafilePlaysIntoItsBox)
{
    Dc_SetScreen(1000, 1000, 254);  // 10 units of 0.01 mm to a pixel
    HDC direct = Dc_CreateRaster(kW, kH);
    DrawScene(direct, false);
    RECT frame{0, 0, kW * 10, kH * 10};
    std::string path = Gdi_TestDir() + "/scene.emf";
    HDC rec = CreateEnhMetaFile(nullptr, path.c_str(), &frame, "TARKO test");
    ASSERT_NE(rec, nullptr);
    DrawScene(rec, false);
    HENHMETAFILE mem = CloseEnhMetaFile(rec);
    ASSERT_NE(mem, nullptr);
    HENHMETAFILE mf = GetEnhMetaFile(path.c_str());
    ASSERT_NE(mf, nullptr);
    ENHMETAHEADER h;
    ASSERT_EQ(GetEnhMetaFileHeader(mf, sizeof h, &h), sizeof h);
    EXPECT_EQ(h.rclFrame.right, kW * 10);
    EXPECT_EQ(h.nBytes, MetafileReadAll(path).size());
    EXPECT_GE(h.nHandles, 4);
    HDC played = Dc_CreateRaster(kW, kH);
    RECT box{0, 0, kW, kH};
    ASSERT_TRUE(PlayEnhMetaFile(played, mf, &box));
    EXPECT_EQ(Pixels(played), Pixels(direct));
    // Into a box twice as big, at an offset.
    HDC big = Dc_CreateRaster(2 * kW + 10, 2 * kH + 10);
    RECT box2{10, 10, 10 + 2 * kW, 10 + 2 * kH};
    ASSERT_TRUE(PlayEnhMetaFile(big, mf, &box2));
    EXPECT_EQ(Px(big, 10 + 2 * 20, 10 + 2 * 15), RGB(250, 160, 0));
    EXPECT_EQ(Px(big, 5, 5), 0xFFFFFFu);
    // Damaged copies are refused.
    std::vector<uint8_t> good = MetafileReadAll(path);
    ASSERT_TRUE(Emf_Check(good.data(), good.size()));
    std::vector<uint8_t> bad = good;
    bad[40] = 0;  // signature
    EXPECT_FALSE(Emf_Check(bad.data(), bad.size()));
    bad = good;
    bad.resize(good.size() - 20);  // no end record
    EXPECT_FALSE(Emf_Check(bad.data(), bad.size()));
    bad = good;
    size_t first = h.nSize;
    bad[first + 4] = 3;  // a record size that is not a multiple of 4
    EXPECT_FALSE(Emf_Check(bad.data(), bad.size()));
    bad = good;
    bad[56] = 1;  // a table of handles too small for the objects the records make
    bad[57] = 0;
    EXPECT_FALSE(Emf_Check(bad.data(), bad.size()));
    EXPECT_TRUE(DeleteEnhMetaFile(mf));
    EXPECT_TRUE(DeleteEnhMetaFile(mem));
}

TEST_F(GdiMeta, EnhancedMetafileKeepsItsClipRegion)
{
    Dc_SetScreen(1000, 1000, 254);
    RECT frame{0, 0, 400, 300};
    HDC rec = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    HRGN rg = CreateRectRgn(0, 0, 38, 28);  // less 2 at the right and bottom, as a clipboard picture
    SelectClipRgn(rec, rg);
    RECT all{0, 0, 40, 30};
    FillRect(rec, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SelectClipRgn(rec, nullptr);
    SetPixel(rec, 39, 29, RGB(255, 0, 0));
    HENHMETAFILE mf = CloseEnhMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    HDC out = Dc_CreateRaster(40, 30);
    RECT box{0, 0, 40, 30};
    ASSERT_TRUE(PlayEnhMetaFile(out, mf, &box));
    EXPECT_EQ(CountColor(out, 0, 0, 0, 40, 30), 38 * 28);
    EXPECT_EQ(Px(out, 39, 29), RGB(255, 0, 0));
    // The context's own clip still limits the picture.
    HDC part = Dc_CreateRaster(40, 30);
    IntersectClipRect(part, 0, 0, 10, 30);
    ASSERT_TRUE(PlayEnhMetaFile(part, mf, &box));
    EXPECT_EQ(CountColor(part, 0, 0, 0, 40, 30), 10 * 28);
}

// A picture record whose source or destination numbers are far out of range (from a damaged
// file) draws nothing, and the records around it still play.
TEST_F(GdiMeta, EnhancedMetafilePictureOutOfRangeDrawsNothing)
{
    Dc_SetScreen(1000, 1000, 254);
    RECT frame{0, 0, 400, 300};
    HDC rec = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    uint32_t dibPx[4] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)};
    std::vector<uint8_t> dib;
    Dib_Encode(dibPx, 2, 2, 24, BI_RGB, nullptr, 0, &dib);
    StretchDIBits(rec, 0, 0, 20, 30, 0, 0, 2, 2, dib.data() + 40, (const BITMAPINFO*)dib.data(), DIB_RGB_COLORS,
                  SRCCOPY);
    RECT right{20, 0, 40, 30};
    FillRect(rec, &right, (HBRUSH)GetStockObject(BLACK_BRUSH));
    HENHMETAFILE mf = CloseEnhMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    std::vector<uint8_t> good(GetEnhMetaFileBits(mf, 0, nullptr));
    ASSERT_EQ(GetEnhMetaFileBits(mf, (UINT)good.size(), good.data()), good.size());
    DeleteEnhMetaFile(mf);
    size_t at = 0;
    while (at + 8 <= good.size() && (good[at] | good[at + 1] << 8) != EMR_STRETCHDIBITS)
        at += good[at + 4] | good[at + 5] << 8 | good[at + 6] << 16 | (uint32_t)good[at + 7] << 24;
    ASSERT_LT(at + 80, good.size());
    RECT box{0, 0, 40, 30};
    HDC out = Dc_CreateRaster(40, 30);
    ASSERT_TRUE(PlayEnhMetaFile(out, mf = SetEnhMetaFileBits((UINT)good.size(), good.data()), &box));
    EXPECT_EQ(CountColor(out, RGB(255, 0, 0), 0, 0, 40, 30), 20 * 30);
    DeleteEnhMetaFile(mf);
    // Offsets in the record: destination x, y, source x, y (from the bottom), w, h; destination w, h.
    struct Case {
        size_t field;
        int32_t value;
    };
    const Case cases[] = {{36, -2147483647}, {36, 2147483000}, {44, -2147483647},
                          {24, 2147483640},  {72, 2147483640}, {32, -(1 << 28)}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + at + c.field, &c.value, 4);
        mf = SetEnhMetaFileBits((UINT)bad.size(), bad.data());
        ASSERT_NE(mf, nullptr) << c.field;
        HDC dc = Dc_CreateRaster(40, 30);
        PlayEnhMetaFile(dc, mf, &box);
        EXPECT_EQ(CountColor(dc, RGB(255, 0, 0), 0, 0, 40, 30), 0) << c.field;
        EXPECT_EQ(CountColor(dc, 0, 0, 0, 40, 30), 20 * 30) << c.field;
        HDC again = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        PlayEnhMetaFile(again, mf, &box);
        HENHMETAFILE copy = CloseEnhMetaFile(again);
        EXPECT_NE(copy, nullptr) << c.field;
        DeleteEnhMetaFile(copy);
        DeleteEnhMetaFile(mf);
    }
    // Numbers in range whose box, played 64 times as big, maps beyond what an int holds.
    std::vector<uint8_t> far = good;
    const int32_t x = -(1 << 27), w = 1 << 27;
    std::memcpy(far.data() + at + 24, &x, 4);
    std::memcpy(far.data() + at + 72, &w, 4);
    mf = SetEnhMetaFileBits((UINT)far.size(), far.data());
    ASSERT_NE(mf, nullptr);
    HDC big = Dc_CreateRaster(2560, 1920);
    RECT bigBox{0, 0, 2560, 1920};
    PlayEnhMetaFile(big, mf, &bigBox);
    EXPECT_EQ(CountColor(big, RGB(255, 0, 0), 0, 0, 2560, 1920), 0);
    EXPECT_EQ(CountColor(big, 0, 0, 0, 2560, 1920), 1280 * 1920);
    DeleteEnhMetaFile(mf);
}

}  // namespace
