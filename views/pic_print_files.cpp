// The picture files the print path reads: bitmap files checked against what was read and made
// uncompressed, and plain or placeable metafiles checked record by record.
#include <cstring>

#include "views/pic_print.h"

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// The largest picture printed: far beyond any screen or page, small enough that its rows fit.
constexpr int64_t PIC_MAX_PIXELS = int64_t(1) << 26;

bool BitCountFits(uint32_t bits, uint32_t compression)
{
    switch (compression) {
    case BI_RGB: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE8: return bits == 8;
    case BI_RLE4: return bits == 4;
    case BI_BITFIELDS: return bits == 16 || bits == 32;
    default: return false;
    }
}

// Walks run-length pixel data of len bytes: every run, absolute block and jump stays within the
// picture's rows and columns and within the data, which ends with its end-of-picture code (or
// after the last row).
bool RleRunsFit(const uint8_t* p, size_t len, int64_t width, int64_t height, bool four)
{
    int64_t x = 0, y = 0;
    size_t i = 0;
    while (i + 2 <= len) {
        const uint8_t n = p[i], c = p[i + 1];
        i += 2;
        if (n > 0) {
            if (y >= height || x + n > width) return false;
            x += n;
            continue;
        }
        switch (c) {
        case 0:  // end of row
            x = 0;
            if (++y > height) return false;
            break;
        case 1: return true;  // end of picture
        case 2:               // jump right and up
            if (i + 2 > len) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
            if (x > width || y > height) return false;
            break;
        default: {  // c pixels stored as they are, padded to a word
            size_t bytes = four ? (c + 1u) / 2u : c;
            bytes = (bytes + 1u) & ~size_t(1);
            if (y >= height || x + c > width || i + bytes > len) return false;
            x += c;
            i += bytes;
        }
        }
    }
    return y >= height;
}

}  // namespace

bool Pic_ReadBitmapFile(const uint8_t* data, size_t len, PicBitmapFile* out)
{
    if (data == nullptr || out == nullptr || len < sizeof(BITMAPFILEHEADER) + 12) return false;
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, data, sizeof fh);
    if (fh.bfType != BMP_TYPE_BM) return false;
    // The block is what the file header says follows it; a file shorter than that is refused.
    size_t fileSize = fh.bfSize != 0 ? fh.bfSize : len;
    if (fileSize > len || fileSize < sizeof fh + 12) return false;
    const uint8_t* block = data + sizeof fh;
    const size_t blockLen = fileSize - sizeof fh;

    const uint32_t hdrSize = U32(block);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = BI_RGB, imageSize = 0, colors = 0;
    if (hdrSize == sizeof(BITMAPCOREHEADER)) {
        width = U16(block + 4);
        height = U16(block + 6);
        bits = U16(block + 10);
    } else if (hdrSize >= sizeof(BITMAPINFOHEADER) && hdrSize <= 124) {
        if (hdrSize > blockLen) return false;
        width = I32(block + 4);
        height = I32(block + 8);
        bits = U16(block + 14);
        compression = U32(block + 16);
        imageSize = U32(block + 20);
        colors = U32(block + 32);
    } else {
        return false;
    }
    if (hdrSize > blockLen || !BitCountFits(bits, compression)) return false;
    if (height < 0) {
        if (compression == BI_RLE4 || compression == BI_RLE8) return false;  // run-length rows go bottom-up
        height = -height;
    }
    if (width <= 0 || height <= 0 || width * height > PIC_MAX_PIXELS) return false;
    const int64_t stride = (bits * width + 31) / 32 * 4;
    if (bits <= 8) {
        if (colors == 0) colors = 1u << bits;
        if (colors > (1u << bits)) return false;
    } else if (colors > 256) {
        return false;
    }
    const size_t entry = hdrSize == sizeof(BITMAPCOREHEADER) ? 3 : 4;
    size_t tableEnd = hdrSize + static_cast<size_t>(colors) * entry;
    if (compression == BI_BITFIELDS && hdrSize == sizeof(BITMAPINFOHEADER)) tableEnd += 12;  // the three masks
    if (tableEnd > blockLen) return false;
    if (fh.bfOffBits < sizeof fh + tableEnd || fh.bfOffBits > fileSize) return false;
    const size_t pixelOffset = fh.bfOffBits - sizeof fh;
    const size_t available = blockLen - pixelOffset;
    if (compression == BI_RGB || compression == BI_BITFIELDS) {
        if (imageSize == 0) imageSize = static_cast<uint32_t>(stride * height);
        if (static_cast<int64_t>(available) < stride * height) return false;
    } else {
        if (imageSize == 0 || imageSize > available) imageSize = static_cast<uint32_t>(available);
        if (!RleRunsFit(block + pixelOffset, imageSize, width, height, compression == BI_RLE4)) return false;
    }
    // The pixels decode within their rows and the block (this also checks every run).
    DibPicture pic;
    if (!Dib_DecodePacked(block, blockLen, pixelOffset, &pic)) return false;
    out->file = fh;
    out->block.assign(block, block + blockLen);
    out->pixelOffset = pixelOffset;
    // The header as the printer reads it: image size and colour count filled in.
    if (hdrSize >= sizeof(BITMAPINFOHEADER)) {
        std::memcpy(out->block.data() + 20, &imageSize, 4);
        std::memcpy(out->block.data() + 32, &colors, 4);
    }
    return true;
}

bool Pic_DecompressDib(const BITMAPFILEHEADER&, HPALETTE, PicBitmapFile* bitmap)
{
    if (bitmap == nullptr || bitmap->block.size() < 12) return false;
    const uint8_t* b = bitmap->block.data();
    const bool plain = U32(b) == sizeof(BITMAPINFOHEADER) && U32(b + 16) == BI_RGB && I32(b + 8) > 0 &&
                       bitmap->pixelOffset == sizeof(BITMAPINFOHEADER) + Pic_DibColorTableSize(b);
    if (plain) return true;
    DibPicture pic;
    if (!Dib_DecodePacked(b, bitmap->block.size(), bitmap->pixelOffset, &pic)) return false;
    PicDib block;
    const bool table = pic.bitCount <= 8 && !pic.colors.empty();
    const bool ok = table ? Dib_Encode(pic.px.data(), pic.width, pic.height, 8, BI_RGB, pic.colors.data(),
                                       static_cast<int>(pic.colors.size()), &block)
                          : Dib_Encode(pic.px.data(), pic.width, pic.height, 24, BI_RGB, nullptr, 0, &block);
    if (!ok || block.size() < sizeof(BITMAPINFOHEADER)) return false;
    bitmap->block = std::move(block);
    bitmap->pixelOffset = sizeof(BITMAPINFOHEADER) + Pic_DibColorTableSize(bitmap->block.data());
    bitmap->file.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + bitmap->pixelOffset);
    bitmap->file.bfSize = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + bitmap->block.size());
    return true;
}

bool Pic_ReadPrintMetafile(const uint8_t* data, size_t len, PicPrintMetafile* out)
{
    if (data == nullptr || out == nullptr || len < sizeof(METAHEADER)) return false;
    PicPrintMetafile mf{};
    const uint16_t type = U16(data), words = U16(data + 2);
    if (!((type == 1 || type == 2) && words == 9)) {
        if (len < sizeof(PLACEABLEMETAHEADER) + sizeof(METAHEADER) || U32(data) != PLACEABLE_KEY) return false;
        PLACEABLEMETAHEADER ph;
        std::memcpy(&ph, data, sizeof ph);
        mf.offset = sizeof ph;
        mf.unitsPerInch = ph.inch;
        mf.right = ph.right;
        mf.bottom = ph.bottom;
    }
    // Every record lies within the file.
    if (!Wmf_Check(data + mf.offset, len - mf.offset)) return false;
    *out = mf;
    return true;
}
