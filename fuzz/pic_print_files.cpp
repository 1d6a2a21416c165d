// Fuzz target for the picture files the print path reads: the input as a bitmap file (checked,
// then made uncompressed, which must give a block whose pixels fit it) and as a plain or
// placeable metafile (checked, then played record by record with the font and clip rules).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/metafile.h"
#include "views/pic_print.h"

namespace {

// Run-length pictures may declare a large size in a few bytes; such inputs are not decoded here.
bool Small(const uint8_t* data, size_t size)
{
    if (size < 26) return true;
    int32_t w, h;
    std::memcpy(&w, data + 18, 4);
    std::memcpy(&h, data + 22, 4);
    return static_cast<int64_t>(w) * (h < 0 ? -static_cast<int64_t>(h) : h) <= (1 << 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PicBitmapFile bmp{};
    if (Small(data, size) && Pic_ReadBitmapFile(data, size, &bmp)) {
        if (bmp.pixelOffset > bmp.block.size()) abort();
        if (Pic_DecompressDib(bmp.file, 0, &bmp)) {
            BITMAPINFOHEADER bi;
            if (bmp.block.size() < sizeof bi) abort();
            std::memcpy(&bi, bmp.block.data(), sizeof bi);
            const size_t stride = (static_cast<size_t>(bi.biBitCount) * bi.biWidth + 31) / 32 * 4;
            if (bi.biCompression != 0 || bmp.pixelOffset + stride * bi.biHeight > bmp.block.size()) abort();
        }
    }
    PicPrintMetafile mf{};
    if (Pic_ReadPrintMetafile(data, size, &mf)) {
        if (mf.offset > size) abort();
        HMETAFILE h = SetMetaFileBitsEx(static_cast<UINT>(size - mf.offset), data + mf.offset);
        if (h == nullptr) abort();
        HDC dc = Dc_CreateRaster(48, 32);
        PicMetaPlay play{CreateRectRgn(0, 0, 48, 32), CreateRectRgn(0, 0, 25, 17), false, mf.unitsPerInch};
        EnumMetaFile(dc, h, Pic_PlayMetaRecord, reinterpret_cast<intptr_t>(&play));
        DeleteObject(play.pageRegion);
        DeleteObject(play.scaledRegion);
        DeleteMetaFile(h);
    }
    Dc_Reset();
    return 0;
}
