// DIB blocks, bitmap and series files, placeable and enhanced metafiles and JPEG pictures of the
// picture export.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/msg/message_ask.h"
#include "platform/avi/avi_writer.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/jpeg_io.h"
#include "platform/win/win.h"
#include "views/pic_export.h"
#include "views/pic_messages.h"
#include "views/view_draw.h"
#include "views/view_settings.h"

int32_t Pic_DibColorCount(const void* header) { return header ? Dib_ColorCount(header) : 0; }

int32_t Pic_DibColorTableSize(const void* header)
{
    if (header == nullptr) return 0;
    DWORD size = 0;
    std::memcpy(&size, header, 4);
    return Pic_DibColorCount(header) * (size == sizeof(BITMAPCOREHEADER) ? 3 : 4);
}

HPALETTE Pic_CopyPalette(HPALETTE palette)
{
    if (palette == 0) return 0;
    const UINT n = GetPaletteEntries(palette, 0, 0, nullptr);
    if (n == 0) return 0;
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    GetPaletteEntries(palette, 0, n, lp->palPalEntry);
    return CreatePalette(lp);
}

namespace {

int32_t DisplayDepth(HBITMAP bitmap)
{
    BITMAP bm{};
    if (GetObject(bitmap, sizeof bm, &bm) == 0) return 0;
    if (bm.bmPlanes * bm.bmBitsPixel == 1) return 1;
    switch (View_Settings().screenColors) {
    case 16: return 4;
    case 256: return 8;
    default: return 24;
    }
}

}  // namespace

bool Pic_BitmapToDib(HBITMAP bitmap, HPALETTE palette, bool compress, PicDib* out)
{
    return Pic_BitmapToDibDepth(bitmap, palette, compress, bitmap ? DisplayDepth(bitmap) : 0, out);
}

bool Pic_BitmapToDibDepth(HBITMAP bitmap, HPALETTE palette, bool compress, int32_t depth, PicDib* out)
{
    out->clear();
    if (bitmap == 0) return false;
    BITMAP bm{};
    if (GetObject(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    if (depth != 1 && depth != 4 && depth != 8) depth = 24;
    DWORD compression = BI_RGB;
    if (compress && depth == 4) compression = BI_RLE4;
    if (compress && depth == 8) compression = BI_RLE8;
    HDC dc = CreateCompatibleDC(0);
    if (dc == 0) return false;
    HPALETTE old = SelectPalette(dc, palette ? palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), false);
    RealizePalette(dc);
    // Header and colour table first, then the image data into the grown block.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    BITMAPINFOHEADER& h = bi->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(depth);
    h.biCompression = compression;
    bool ok = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, bi, DIB_RGB_COLORS) != 0;
    if (ok) {
        if (h.biSizeImage == 0) {
            h.biSizeImage = static_cast<DWORD>(((depth * bm.bmWidth + 31) / 32) * 4 * bm.bmHeight);
            if (compression != BI_RGB) h.biSizeImage = h.biSizeImage * 3 / 2;
        }
        const size_t head = sizeof(BITMAPINFOHEADER) + static_cast<size_t>(Pic_DibColorTableSize(&h));
        out->assign(info.begin(), info.begin() + static_cast<std::ptrdiff_t>(head));
        out->resize(head + h.biSizeImage);
        BITMAPINFO* dst = reinterpret_cast<BITMAPINFO*>(out->data());
        ok = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), out->data() + head, dst, DIB_RGB_COLORS) != 0;
        // The data may be shorter than the size first reported (run-length coding).
        if (ok) out->resize(head + dst->bmiHeader.biSizeImage);
    }
    SelectPalette(dc, old, false);
    DeleteDC(dc);
    if (!ok) out->clear();
    return ok;
}

void Pic_AdjustDibColors(PicDib* dib, bool swap, bool monochrome)
{
    if (dib == nullptr || dib->size() < sizeof(BITMAPINFOHEADER)) return;
    const int32_t n = Pic_DibColorCount(dib->data());
    if (n <= 0 || Pic_DibColorTableSize(dib->data()) != n * 4) return;
    const size_t first = sizeof(BITMAPINFOHEADER);
    if (first + static_cast<size_t>(n) * 4 > dib->size()) return;
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(dib->data() + first);
    if (monochrome)
        for (int32_t i = 0; i < n; i++) table[i] = i == 0 ? RGBQUAD{0, 0, 0, 0} : RGBQUAD{255, 255, 255, 0};
    if (swap)
        for (int32_t i = 0; i < n; i++) {
            RGBQUAD& q = table[i];
            if (q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0) q = RGBQUAD{255, 255, 255, q.rgbReserved};
            else if (q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255) q = RGBQUAD{0, 0, 0, q.rgbReserved};
        }
}

bool Pic_WriteDib(const char* path, const PicDib& dib, int32_t frame, int32_t count, AviFile* stream)
{
    if (dib.size() < sizeof(BITMAPINFOHEADER)) return false;
    if (stream != nullptr) {
        const size_t head = sizeof(BITMAPINFOHEADER) + static_cast<size_t>(Pic_DibColorTableSize(dib.data()));
        if (head > dib.size()) return false;
        return Avi_WriteSample(stream, frame - 1, dib.data() + head, dib.size() - head);
    }
    if (path == nullptr) return false;
    const bool append = frame > 1;
    if (append && !File_Exists(path, nullptr, nullptr)) return false;
    const WORD type = frame != 0 ? BMP_TYPE_AN : BMP_TYPE_BM;
    if (append)
        return Dib_WriteFile(path, dib.data(), dib.size(), type, static_cast<WORD>(frame), static_cast<WORD>(count),
                             true);
    // A new picture replaces the old file only once written whole.
    std::vector<uint8_t> bytes;
    if (!Dib_FileBytes(dib.data(), dib.size(), type, static_cast<WORD>(frame != 0 ? frame : 0),
                       static_cast<WORD>(frame != 0 ? count : 0), &bytes))
        return false;
    return Pic_WriteFileBytes(path, bytes.data(), bytes.size());
}

bool Pic_WriteFileBytes(const char* path, const void* data, size_t size)
{
    char why[160] = "";
    if (FileOut_WriteAll(path, data, size, 0, why, sizeof why)) return true;
    Msg_Print(MSGF_ERROR, MSG_FILE_WRITE_ERROR, path, why);
    return false;
}

namespace {

int32_t Digits(int32_t v) { return v <= 9 ? 1 : v <= 99 ? 2 : 3; }

}  // namespace

bool Pic_SeriesName(const char* base, int32_t index, int32_t count, char* out, size_t size)
{
    if (base == nullptr || out == nullptr || size == 0 || count < 0 || index < 0 || count > 999 || index > 999)
        return false;
    const char* slash = std::strrchr(base, '/');
    const char* nameStart = slash ? slash + 1 : base;
    const char* dot = std::strrchr(nameStart, '.');
    const size_t nameLen = dot ? static_cast<size_t>(dot - nameStart) : std::strlen(nameStart);
    const char* ext = dot ? dot : "";
    std::string name(nameStart, nameLen);
    const size_t keep = static_cast<size_t>(8 - Digits(count));
    if (name.size() > keep) name.resize(keep);
    while (name.size() + static_cast<size_t>(Digits(index)) < 8) name += '0';
    const int n = std::snprintf(out, size, "%.*s%s%i%s", static_cast<int>(nameStart - base), base, name.c_str(),
                                static_cast<int>(index), ext);
    return n > 0 && static_cast<size_t>(n) < size;
}

bool Pic_SeriesFileName(const char* base, int32_t index, int32_t count, char* out, size_t size)
{
    if (!Pic_SeriesName(base, index, count, out, size)) return false;
    struct stat st;
    if (stat(out, &st) == 0 && Msg_Ask(MB_YESNO | MB_ICONQUESTION, PIC_MSG_OVERWRITE, out) != 1) return false;
    return true;
}

PLACEABLEMETAHEADER Pic_PlaceableHeader(int32_t width, int32_t height)
{
    PLACEABLEMETAHEADER h{};
    h.key = PLACEABLE_KEY;
    const int32_t larger = width >= height ? width : height;
    const int32_t s = larger > 0 ? 16000 / larger : 0;
    h.right = static_cast<int16_t>(width * s);
    h.bottom = static_cast<int16_t>(height * s);
    h.inch = 1400;
    h.checksum = Wmf_PlaceableChecksum(&h);
    return h;
}

namespace {

// The bytes of head followed by the metafile drawn into tempName, put in place of path only once
// whole; tempName is deleted in any case.
bool WriteDrawnMetafile(std::vector<uint8_t> bytes, const char* path, const char* tempName)
{
    bool ok = false;
    std::FILE* drawn = tempName ? std::fopen(tempName, "rbe") : nullptr;
    if (path && drawn) {
        char chunk[65536];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, drawn)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        ok = !std::ferror(drawn) && Pic_WriteFileBytes(path, bytes.data(), bytes.size());
    }
    if (drawn) std::fclose(drawn);
    if (tempName != nullptr) File_Delete(tempName);
    if (!ok) Msg_Print(MSGF_ERROR | MSGF_BOX, PIC_MSG_SAVE_FAILED);
    return ok;
}

}  // namespace

bool Pic_WritePlaceableMetafile(const PLACEABLEMETAHEADER& header, const char* path, const char* tempName)
{
    std::vector<uint8_t> bytes(22);
    // The fields one by one in their order: key, handle, box, units per inch, reserved, checksum.
    std::memcpy(bytes.data(), &header.key, 4);
    std::memcpy(bytes.data() + 4, &header.hmf, 2);
    std::memcpy(bytes.data() + 6, &header.left, 8);
    std::memcpy(bytes.data() + 14, &header.inch, 2);
    std::memcpy(bytes.data() + 16, &header.reserved, 4);
    std::memcpy(bytes.data() + 20, &header.checksum, 2);
    return WriteDrawnMetafile(std::move(bytes), path, tempName);
}

bool Pic_WritePlainMetafile(const char* path, const char* tempName) { return WriteDrawnMetafile({}, path, tempName); }

HDC Pic_CreateMetafile(HWND window, const char* path)
{
    if (path != nullptr) return CreateMetaFile(path);
    RECT rc{0, 0, 0, 0};
    Win_GetClientRect(window, &rc);
    HDC screen = CreateCompatibleDC(0);
    const double mmX = GetDeviceCaps(screen, HORZSIZE), pxX = GetDeviceCaps(screen, HORZRES);
    const double mmY = GetDeviceCaps(screen, VERTSIZE), pxY = GetDeviceCaps(screen, VERTRES);
    DeleteDC(screen);
    RECT frame{0, 0, 0, 0};
    // std::lround rounds halves away from zero.
    frame.right = static_cast<LONG>(std::lround((rc.right - rc.left) * 100.0 * mmX / pxX));
    frame.bottom = static_cast<LONG>(std::lround((rc.bottom - rc.top) * 100.0 * mmY / pxY));
    return CreateEnhMetaFile(0, nullptr, &frame, nullptr);
}

void* Pic_CloseMetafile(HDC dc, bool windows)
{
    if (dc == 0) return nullptr;
    return windows ? static_cast<void*>(CloseMetaFile(dc)) : static_cast<void*>(CloseEnhMetaFile(dc));
}

bool Pic_BitmapFileToJpeg(const char* bitmapPath, const char* jpegPath)
{
    DibPicture pic;
    std::vector<uint8_t> jpeg;
    if (!jpegPath || !Dib_ReadFile(bitmapPath, &pic) || !Jpeg_Encode(pic.px.data(), pic.width, pic.height, 90, &jpeg))
        return false;
    return Pic_WriteFileBytes(jpegPath, jpeg.data(), jpeg.size());
}
