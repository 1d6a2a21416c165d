// Bitmap files: files written by ImageMagick read pixel-equal to python3-pil's decoding, files we
// write read back by python3-pil, DIB calls, and refusal of damaged files.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace {

// Full paths, because Gdi_Run starts the program without searching PATH.
const char* const kConvert = "/usr/bin/convert";
const char* const kPython = "/usr/bin/python3";

// Writes the PIL decoding of a picture as "w h\n" and RGB bytes.
std::string PilDump(const std::string& bmp)
{
    std::string script = Gdi_TestDir() + "/pil_dump.py";
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(script) << "import sys\nfrom PIL import Image\n"
                             "im = Image.open(sys.argv[1]).convert('RGB')\n"
                             "open(sys.argv[2], 'wb').write(b'%d %d\\n' % im.size + im.tobytes())\n";
    std::string out = bmp + ".rgb", log;
    int rc = Gdi_Run({kPython, script, bmp, out}, &log);
    // A failed run is only recorded here. The path is returned all the same, and the callers'
    // ASSERT on LoadDump stops the test if no usable dump is there.
    EXPECT_EQ(rc, 0) << log;
    return out;
}

bool LoadDump(const std::string& path, int* w, int* h, std::vector<uint32_t>* px)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    // fgetc takes exactly one newline. Whitespace in the fscanf format would also swallow leading
    // pixel bytes such as 0x0A or 0x20 and shift all the colours after them.
    bool ok = fscanf(f, "%d %d", w, h) == 2 && fgetc(f) == '\n';
    px->resize((size_t)*w * *h);
    // A short read clears ok, which ends the loop and makes the whole dump fail. RGB() puts red in
    // the low byte, the layout the tests compare with DibPicture.px.
    for (size_t i = 0; ok && i < px->size(); i++) {
        uint8_t c[3];
        ok = fread(c, 1, 3, f) == 3;
        (*px)[i] = RGB(c[0], c[1], c[2]);
    }
    fclose(f);
    return ok;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(GdiBmp, ImageMagickFilesReadLikePil)
{
    // opts are the ImageMagick arguments that should lead to the given bit count and compression.
    // Both are checked after reading, so a converter that picks another format fails the test
    // instead of quietly exercising a different decoding path.
    struct Case {
        const char* name;
        std::vector<std::string> opts;
        int bitCount;
        DWORD compression;
    } cases[] = {
        {"im1", {"-type", "Bilevel", "-compress", "None"}, 1, BI_RGB},
        {"im4", {"-colors", "16", "-type", "Palette", "-compress", "None"}, 4, BI_RGB},
        {"im8", {"-colors", "200", "-type", "Palette", "-compress", "None"}, 8, BI_RGB},
        {"im24", {"-type", "TrueColor", "-compress", "None"}, 24, BI_RGB},
        {"imrle8", {"-colors", "200", "-type", "Palette", "-compress", "RLE"}, 8, BI_RLE8},
    };
    for (const Case& c : cases) {
        std::string bmp = Gdi_TestDir() + "/" + c.name + ".bmp", log;
        // "rose:" is a picture built into ImageMagick, so no input file is needed. The BMP3:
        // prefix below fixes the output format whatever the file name says.
        std::vector<std::string> argv = {kConvert, "rose:"};
        argv.insert(argv.end(), c.opts.begin(), c.opts.end());
        argv.push_back("BMP3:" + bmp);
        ASSERT_EQ(Gdi_Run(argv, &log), 0) << log;
        DibPicture pic;
        ASSERT_TRUE(Dib_ReadFile(bmp.c_str(), &pic)) << c.name;
        EXPECT_EQ(pic.bitCount, c.bitCount) << c.name;
        EXPECT_EQ(pic.compression, c.compression) << c.name;
        int w, h;
        std::vector<uint32_t> want;
        ASSERT_TRUE(LoadDump(PilDump(bmp), &w, &h, &want)) << c.name;
        ASSERT_EQ(pic.width, w);
        ASSERT_EQ(pic.height, h);
        EXPECT_EQ(pic.px, want) << c.name;
    }
}

// A picture of few colours drawn by us: every pixel is in the palette below.
std::vector<uint32_t> Scene(int* w, int* h, std::vector<RGBQUAD>* table)
{
    // The odd width makes rows need padding to a multiple of 4 bytes: 61 pixels take 30.5 bytes at
    // 4 bits, 61 at 8 bits and 183 at 24 bits, stored as 32, 64 and 184.
    HDC dc = Dc_CreateRaster(61, 37);
    SelectObject(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0)));
    SetBkColor(dc, RGB(0, 0, 255));
    Ellipse(dc, 2, 2, 50, 34);
    SelectObject(dc, CreatePen(PS_DOT, 1, RGB(0, 128, 0)));
    MoveToEx(dc, 0, 36, nullptr);
    LineTo(dc, 60, 0);
    const uint32_t* p = Dc_Pixels(dc, w, h);
    // The pixels are copied before the context is deleted. In the table below RGBQUAD lists blue
    // first, so {0, 0, 255, 0} is red; the order is black, white, red, blue, dark green, and later
    // tests rely on these indices.
    std::vector<uint32_t> px(p, p + (size_t)*w * *h);
    *table = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}, {0, 128, 0, 0}};
    DeleteDC(dc);
    return px;
}

TEST(GdiBmp, FilesWeWriteReadBackByPil)
{
    Dc_Reset();
    int w, h;
    std::vector<RGBQUAD> table;
    std::vector<uint32_t> px = Scene(&w, &h, &table);
    struct Case {
        const char* name;
        int bc;
        DWORD comp;
    } cases[] = {{"our4", 4, BI_RGB},
                 {"our8", 8, BI_RGB},
                 {"our24", 24, BI_RGB},
                 {"ourrle4", 4, BI_RLE4},
                 {"ourrle8", 8, BI_RLE8}};
    for (const Case& c : cases) {
        std::vector<uint8_t> dib;
        ASSERT_TRUE(Dib_Encode(px.data(), w, h, c.bc, c.comp, table.data(), (int)table.size(), &dib));
        std::string path = Gdi_TestDir() + "/" + c.name + ".bmp";
        ASSERT_TRUE(Dib_WriteFile(path.c_str(), dib.data(), dib.size()));
        int pw, ph;
        std::vector<uint32_t> got;
        // PIL decodes independently of our code, so a mistake shared by our encoder and our reader
        // still shows here. Our own reader is checked separately below.
        ASSERT_TRUE(LoadDump(PilDump(path), &pw, &ph, &got)) << c.name;
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        EXPECT_EQ(got, px) << c.name;
        DibPicture back;
        ASSERT_TRUE(Dib_ReadFile(path.c_str(), &back));
        EXPECT_EQ(back.px, px) << c.name;
        if (c.comp == BI_RLE8) {
            // The limit is the header, the table and the pixels without row padding: 40 + 5 * 4 +
            // 61 * 37 = 2317 bytes.
            EXPECT_LT(dib.size(), 40 + table.size() * 4 + (size_t)w * h * c.bc / 8) << c.name << " is not smaller";
        }
    }
    // A 1-bit picture of black and white.
    std::vector<uint32_t> bw(px.size());
    // White falls on pixels 0, 7, 11, 14 and so on. Neither step divides the width of 61, so the
    // pattern shifts from row to row and a misplaced row or bit shows.
    for (size_t i = 0; i < px.size(); i++) bw[i] = (i % 7 == 0 || i % 11 == 0) ? 0xFFFFFF : 0;
    std::vector<uint8_t> dib;
    // Only the first two table entries are passed, black and white, so a set bit means white.
    ASSERT_TRUE(Dib_Encode(bw.data(), w, h, 1, BI_RGB, table.data(), 2, &dib));
    std::string path = Gdi_TestDir() + "/our1.bmp";
    ASSERT_TRUE(Dib_WriteFile(path.c_str(), dib.data(), dib.size()));
    int pw, ph;
    std::vector<uint32_t> got;
    ASSERT_TRUE(LoadDump(PilDump(path), &pw, &ph, &got));
    EXPECT_EQ(got, bw);
    Dc_Reset();
}

TEST(GdiBmp, DibCallsMoveBitmapsInAndOut)
{
    Dc_Reset();
    int w, h;
    std::vector<RGBQUAD> table;
    std::vector<uint32_t> px = Scene(&w, &h, &table);
    HDC screen = Dc_CreateRaster(100, 100);
    // A palette holding the scene's colours, as a view selects its palette before taking a DIB.
    std::vector<uint8_t> block(4 + 5 * 4);
    // LOGPALETTE declares room for a single entry, so it is laid over a block big enough for five.
    // The entries start after the two 16-bit fields, at byte 4.
    LOGPALETTE* lp = (LOGPALETTE*)block.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = 5;
    // PALETTEENTRY starts with red and RGBQUAD with blue, so the channels are copied by name.
    for (int i = 0; i < 5; i++)
        ((PALETTEENTRY*)(block.data() + 4))[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    SelectPalette(screen, CreatePalette(lp), FALSE);
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    SetBitmapBits(bm, (DWORD)(px.size() * 4), px.data());
    for (DWORD comp : {(DWORD)BI_RGB, (DWORD)BI_RLE8}) {
        // A colour count of 0 in an 8-bit header means a full table, so there must be room for 256
        // entries after the 40 header bytes.
        std::vector<uint8_t> info(40 + 256 * 4);
        BITMAPINFO* bi = (BITMAPINFO*)info.data();
        bi->bmiHeader = {40, w, h, 1, 8, comp, 0, 0, 0, 0, 0};
        // With null bits the call only fills in the header, including biSizeImage. The size of
        // run-length data depends on the picture, so it has to be asked for before the buffer is
        // made.
        ASSERT_EQ(GetDIBits(screen, bm, 0, (UINT)h, nullptr, bi, DIB_RGB_COLORS), h);
        ASSERT_GT(bi->bmiHeader.biSizeImage, 0u);
        std::vector<uint8_t> bits(bi->bmiHeader.biSizeImage);
        ASSERT_EQ(GetDIBits(screen, bm, 0, (UINT)h, bits.data(), bi, DIB_RGB_COLORS), h);
        EXPECT_EQ(Dib_ColorCount(bi), 256);
        // Draw it back at the top-left of the screen context and compare.
        RECT all{0, 0, 100, 100};
        // Wipes what the previous pass drew; otherwise the second format could pass on the pixels
        // left by the first.
        FillRect(screen, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        ASSERT_EQ(StretchDIBits(screen, 0, 0, w, h, 0, 0, w, h, bits.data(), bi, DIB_RGB_COLORS, SRCCOPY), h);
        int sw;
        const uint32_t* s = Dc_Pixels(screen, &sw, nullptr);
        // The two pictures have different row lengths, 100 pixels in the context and 61 in the
        // scene, so each is indexed with its own width.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) ASSERT_EQ(s[y * sw + x], px[(size_t)y * w + x]) << x << "," << y << " " << comp;
        HBITMAP copy = CreateDIBitmap(screen, &bi->bmiHeader, CBM_INIT, bits.data(), bi, DIB_RGB_COLORS);
        ASSERT_NE(copy, nullptr);
        std::vector<uint32_t> cp(px.size());
        GetBitmapBits(copy, (LONG)(cp.size() * 4), cp.data());
        EXPECT_EQ(cp, px);
    }
    // Palette-index colour tables take the colours of the context's palette.
    std::vector<uint8_t> info(40 + 2 * 2);
    BITMAPINFO* bi = (BITMAPINFO*)info.data();
    bi->bmiHeader = {40, 2, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    uint16_t idx[2] = {2, 4};
    memcpy(info.data() + 40, idx, 4);
    // 0x40 is 01000000 in binary: the left pixel uses table entry 0, which is palette index 2
    // (red), and the right one entry 1, which is index 4 (dark green). The row is padded to 4
    // bytes.
    uint8_t row[4] = {0x40, 0, 0, 0};
    SetDIBitsToDevice(screen, 90, 90, 2, 1, 0, 0, 0, 1, row, bi, DIB_PAL_COLORS);
    EXPECT_EQ(Px(screen, 90, 90), RGB(255, 0, 0));
    EXPECT_EQ(Px(screen, 91, 90), RGB(0, 128, 0));
    Dc_Reset();
}

TEST(GdiBmp, DamagedFilesAreRefused)
{
    std::string bmp = Gdi_TestDir() + "/good8.bmp", log;
    ASSERT_EQ(
        Gdi_Run({kConvert, "rose:", "-colors", "64", "-type", "Palette", "-compress", "RLE", "BMP3:" + bmp}, &log), 0)
        << log;
    std::vector<uint8_t> good = ReadAll(bmp);
    DibPicture pic;
    // The unchanged file must be accepted first, so that each refusal below can be put down to its
    // one change.
    ASSERT_TRUE(Dib_ReadBmp(good.data(), good.size(), &pic));
    // Stores x with the lowest byte first, as BMP fields are.
    auto put32 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) {
        for (int i = 0; i < 4; i++) v[at + i] = (uint8_t)(x >> (8 * i));
    };
    // Offsets count from the start of the file: a 14-byte file header, then the info header. Width
    // is at 14 + 4 = 18, height at 22, bit count at 28 and the number of colours at 46.
    struct Case {
        const char* what;
        // Only a lambda without captures converts to a plain function pointer, so put32 is handed
        // in as an argument.
        void (*change)(std::vector<uint8_t>&, decltype(put32)&);
    } cases[] = {
        {"not BM", [](std::vector<uint8_t>& v, decltype(put32)&) { v[0] = 'X'; }},
        {"truncated", [](std::vector<uint8_t>& v, decltype(put32)&) { v.resize(v.size() / 2); }},
        {"pixel offset past the end", [](std::vector<uint8_t>& v, decltype(put32)& p) { p(v, 10, 1u << 30); }},
        {"header size", [](std::vector<uint8_t>& v, decltype(put32)& p) { p(v, 14, 41); }},
        {"huge width", [](std::vector<uint8_t>& v, decltype(put32)& p) { p(v, 18, 0x7FFFFFFF); }},
        {"zero height", [](std::vector<uint8_t>& v, decltype(put32)& p) { p(v, 22, 0); }},
        {"bit count", [](std::vector<uint8_t>& v, decltype(put32)&) { v[28] = 7; }},
        {"RLE with 24 bits", [](std::vector<uint8_t>& v, decltype(put32)&) { v[28] = 24; }},
        {"colour count", [](std::vector<uint8_t>& v, decltype(put32)& p) { p(v, 46, 100000); }},
        {"absolute run past the end",
         [](std::vector<uint8_t>& v, decltype(put32)& p) {
             // Two bytes are enough for the pixel offset: headers and a full table of 256 colours
             // end at 14 + 40 + 1024 = 1078.
             uint32_t off = v[10] | (v[11] << 8);
             v.resize(off + 4);
             // The bytes 0, 200 announce 200 literal pixels, but only 2 bytes follow. The file
             // size at offset 2 is then updated to the shortened length, so that it does not
             // disagree as well.
             v[off] = 0;
             v[off + 1] = 200;
             p(v, 2, (uint32_t)v.size());
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.change(bad, put32);
        EXPECT_FALSE(Dib_ReadBmp(bad.data(), bad.size(), &pic)) << c.what;
    }
    // An old-style (12-byte) header that declares no rows or no columns holds no picture.
    for (int zero : {0, 1}) {
        // The pixel offset is 14 + 12 = 26, since a 24-bit picture has no colour table. In this
        // header width and height are 16-bit fields at 18 and 20, here 4 and 1.
        std::vector<uint8_t> core = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0,  0,
                                     0,   12,  0, 0, 0, 4, 0, 1, 0, 1, 0,  24, 0};
        core.resize(26 + 12);  // one row of four pixels
        EXPECT_TRUE(Dib_ReadBmp(core.data(), core.size(), &pic));
        // Clears the width at 18 in the first pass and the height at 20 in the second.
        core[18 + 2 * zero] = 0;
        EXPECT_FALSE(Dib_ReadBmp(core.data(), core.size(), &pic)) << (zero ? "no rows" : "no columns");
    }
    // Every truncation of a valid file is refused or decoded without reading past it.
    for (size_t n = 0; n < good.size(); n += 97) Dib_ReadBmp(good.data(), n, &pic);
    EXPECT_FALSE(Dib_ReadFile((Gdi_TestDir() + "/no-such.bmp").c_str(), &pic));
}

}  // namespace
