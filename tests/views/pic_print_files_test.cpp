// The picture files the print path reads: bitmap files whose headers disagree with what was
// read are refused, compressed and core-header files come out as plain uncompressed blocks with
// the same pixels, and metafiles are told apart by their headers with every record checked.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/metafile.h"
#include "views/pic_print.h"

namespace {

// A 10 x 7 picture of four colours with a diagonal.
std::vector<uint32_t> Picture()
{
    std::vector<uint32_t> px(70);
    const uint32_t colors[4] = {0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000};
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 10; x++) px[y * 10 + x] = x == y ? 0xFFFFFF : colors[x * 4 / 10];
    return px;
}

// A bitmap file of the picture at the bit count and compression given.
std::vector<uint8_t> BitmapFile(int bits, DWORD compression)
{
    const RGBQUAD table[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
    std::vector<uint8_t> dib;
    const std::vector<uint32_t> px = Picture();
    EXPECT_TRUE(Dib_Encode(px.data(), 10, 7, bits, compression, table, 4, &dib));
    BITMAPFILEHEADER fh{BMP_TYPE_BM, static_cast<DWORD>(14 + dib.size()), 0, 0, 0};
    BITMAPINFOHEADER bi;
    std::memcpy(&bi, dib.data(), sizeof bi);
    const size_t table_bytes = bits <= 8 ? 4u * (bi.biClrUsed ? bi.biClrUsed : 1u << bits) : 0;
    fh.bfOffBits = static_cast<DWORD>(14 + 40 + table_bytes);
    std::vector<uint8_t> file(sizeof fh);
    std::memcpy(file.data(), &fh, sizeof fh);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

template <typename T> void Put(std::vector<uint8_t>& f, size_t at, T v) { std::memcpy(f.data() + at, &v, sizeof v); }

std::vector<uint32_t> PicPrintFilesDecoded(const PicBitmapFile& b)
{
    DibPicture pic;
    EXPECT_TRUE(Dib_DecodePacked(b.block.data(), b.block.size(), b.pixelOffset, &pic));
    return pic.px;
}

// A bitmap file of the picture, then changed by edit.
struct BitmapCase {
    const char* name;
    int bits;
    DWORD compression;
    std::function<void(std::vector<uint8_t>&)> edit;
};

}  // namespace

// Every kind of bitmap the path accepts comes out uncompressed, bottom-up, 40-byte header, with
// the picture's own pixels; image size and colour count of 0 are computed from the header.
TEST(PicPrintFiles, BitmapsBecomePlainBlocksWithTheirPixels)
{
    const BitmapCase cases[] = {
        {"24-bit", 24, BI_RGB, nullptr},
        {"8-bit, sizes 0", 8, BI_RGB,
         [](std::vector<uint8_t>& f) {
             Put<DWORD>(f, 14 + 20, 0);
             Put<DWORD>(f, 14 + 32, 0);
             // 256 implied entries: pixels move behind them
             std::vector<uint8_t> pad(4 * 252, 0);
             const DWORD off = 14 + 40 + 4 * 4;
             f.insert(f.begin() + off, pad.begin(), pad.end());
             Put<DWORD>(f, 10, off + 4 * 252);
             Put<DWORD>(f, 2, static_cast<DWORD>(f.size()));
         }},
        {"RLE8", 8, BI_RLE8, nullptr},
        {"RLE8 image size 0", 8, BI_RLE8, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 14 + 20, 0); }},
        {"RLE4", 4, BI_RLE4, nullptr},
        {"file size 0", 24, BI_RGB, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 2, 0); }},
    };
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = BitmapFile(c.bits, c.compression);
        if (c.edit) c.edit(file);
        PicBitmapFile b{};
        ASSERT_TRUE(Pic_ReadBitmapFile(file.data(), file.size(), &b));
        const std::vector<uint32_t> before = PicPrintFilesDecoded(b);
        ASSERT_TRUE(Pic_DecompressDib(b.file, 0, &b));
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, b.block.data(), sizeof bi);
        EXPECT_EQ(bi.biSize, 40u);
        EXPECT_EQ(bi.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(bi.biWidth, 10);
        EXPECT_EQ(bi.biHeight, 7);
        EXPECT_EQ(PicPrintFilesDecoded(b), before);
        EXPECT_EQ(before, Picture());
    }
}

// Headers that disagree with what was read: each is refused, nothing is read past the data.
TEST(PicPrintFiles, BitmapsWhoseHeadersDisagreeAreRefused)
{
    const BitmapCase cases[] = {
        {"type", 24, BI_RGB,
         [](std::vector<uint8_t>& f) {
             f[0] = 'A';
             f[1] = 'N';
         }},
        {"truncated", 24, BI_RGB, [](std::vector<uint8_t>& f) { f.resize(f.size() - 20); }},
        {"file size past the end", 24, BI_RGB,
         [](std::vector<uint8_t>& f) { Put<DWORD>(f, 2, static_cast<DWORD>(f.size() + 1)); }},
        {"pixel offset past the end", 24, BI_RGB,
         [](std::vector<uint8_t>& f) { Put<DWORD>(f, 10, static_cast<DWORD>(f.size() + 4)); }},
        {"pixel offset inside the table", 8, BI_RGB, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 10, 14 + 40 + 4); }},
        {"header size", 24, BI_RGB, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 14, 20); }},
        {"header past the block", 24, BI_RGB,
         [](std::vector<uint8_t>& f) {
             Put<DWORD>(f, 14, 124);
             f.resize(14 + 60);
             Put<DWORD>(f, 2, 74);
         }},
        {"width x height overflows", 24, BI_RGB,
         [](std::vector<uint8_t>& f) {
             Put<int32_t>(f, 18, 0x10000);
             Put<int32_t>(f, 22, 0x10000);
         }},
        {"zero width", 24, BI_RGB, [](std::vector<uint8_t>& f) { Put<int32_t>(f, 18, 0); }},
        {"rows past the pixels", 24, BI_RGB, [](std::vector<uint8_t>& f) { Put<int32_t>(f, 22, 9); }},
        {"colour count above the bit count", 4, BI_RGB, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 14 + 32, 17); }},
        {"table past the block", 8, BI_RGB, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 14 + 32, 256); }},
        {"compression for the bit count", 24, BI_RGB, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 14 + 16, BI_RLE8); }},
        {"unknown compression", 8, BI_RGB, [](std::vector<uint8_t>& f) { Put<DWORD>(f, 14 + 16, 9); }},
        {"bit count", 8, BI_RGB, [](std::vector<uint8_t>& f) { Put<WORD>(f, 14 + 14, 7); }},
        {"run-length picture cut short", 8, BI_RLE8,
         [](std::vector<uint8_t>& f) {
             f.resize(f.size() - 6);
             Put<DWORD>(f, 2, static_cast<DWORD>(f.size()));
         }},
        {"run past its row", 8, BI_RLE8,
         [](std::vector<uint8_t>& f) {
             BITMAPFILEHEADER fh;
             std::memcpy(&fh, f.data(), sizeof fh);
             f[fh.bfOffBits] = 200;  // 200 pixels in a row of 10
         }},
        {"run-length top-down", 8, BI_RLE8, [](std::vector<uint8_t>& f) { Put<int32_t>(f, 22, -7); }},
    };
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = BitmapFile(c.bits, c.compression);
        c.edit(file);
        PicBitmapFile b{};
        EXPECT_FALSE(Pic_ReadBitmapFile(file.data(), file.size(), &b));
    }
}

namespace {

// A small Windows metafile: a window extent and a rectangle.
std::vector<uint8_t> Metafile()
{
    HDC rec = CreateMetaFile(nullptr);
    SetWindowExtEx(rec, 100, 50, nullptr);
    Rectangle(rec, 10, 10, 90, 40);
    HMETAFILE mf = CloseMetaFile(rec);
    std::vector<uint8_t> data(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(data.size()), data.data());
    DeleteMetaFile(mf);
    return data;
}

std::vector<uint8_t> Placeable(int16_t right, int16_t bottom, WORD inch)
{
    PLACEABLEMETAHEADER h{PLACEABLE_KEY, 0, 0, 0, right, bottom, inch, 0, 0};
    h.checksum = Wmf_PlaceableChecksum(&h);
    std::vector<uint8_t> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    const std::vector<uint8_t> mf = Metafile();
    out.insert(out.end(), mf.begin(), mf.end());
    return out;
}

}  // namespace

TEST(PicPrintFiles, MetafilesAreToldApartByTheirHeaders)
{
    PicPrintMetafile info{};
    const std::vector<uint8_t> plain = Metafile();
    ASSERT_TRUE(Pic_ReadPrintMetafile(plain.data(), plain.size(), &info));
    EXPECT_EQ(info.offset, 0u);
    EXPECT_EQ(info.unitsPerInch, 0);

    const std::vector<uint8_t> placed = Placeable(8640, 5760, 1440);
    ASSERT_TRUE(Pic_ReadPrintMetafile(placed.data(), placed.size(), &info));
    EXPECT_EQ(info.offset, 22u);
    EXPECT_EQ(info.unitsPerInch, 1440);
    EXPECT_EQ(info.right / info.unitsPerInch, 6);
    EXPECT_EQ(info.bottom / info.unitsPerInch, 4);

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> bad = {{"neither header", plain},
                             {"record past the end", plain},
                             {"placeable cut short", placed},
                             {"too short", std::vector<uint8_t>(plain.begin(), plain.begin() + 10)}};
    bad[0].data[2] = 7;                          // header size other than 9 words, no signature
    Put<DWORD>(bad[1].data, 18, 0x7FFF);         // the first record claims more than the file
    bad[2].data.resize(bad[2].data.size() - 8);  // the placeable file loses its last records
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Pic_ReadPrintMetafile(c.data.data(), c.data.size(), &info));
    }
}
