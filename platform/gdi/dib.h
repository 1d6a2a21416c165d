// Device-independent bitmaps and bitmap files: the byte-exact headers, decoding of 1, 4, 8, 16,
// 24 and 32-bit pictures (uncompressed, RLE4, RLE8, bit fields), encoding with optional RLE, and
// the context calls that move DIBs in and out of bitmaps and devices.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/gdi/gdi.h"

enum { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
enum { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };
constexpr DWORD CBM_INIT = 4;
constexpr WORD BMP_TYPE_BM = 0x4D42;  // "BM"
constexpr WORD BMP_TYPE_AN = 0x4E41;  // "AN": one frame of an animation bitmap file

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14 && __builtin_offsetof(BITMAPFILEHEADER, bfOffBits) == 10, "BMP");

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40 && __builtin_offsetof(BITMAPINFOHEADER, biBitCount) == 14 &&
                  __builtin_offsetof(BITMAPINFOHEADER, biCompression) == 16 &&
                  __builtin_offsetof(BITMAPINFOHEADER, biSizeImage) == 20 &&
                  __builtin_offsetof(BITMAPINFOHEADER, biClrUsed) == 32,
              "BITMAPINFOHEADER");

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER");

struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD");

// Header and the first colour-table entry; the table continues past the record in the caller's
// block (read and written through the byte layout).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFO) == 44, "BITMAPINFO");

// A decoded picture: pixels top-down, 0x00BBGGRR.
struct DibPicture {
    int width = 0, height = 0;
    int bitCount = 0;
    DWORD compression = 0;
    std::vector<RGBQUAD> colors;
    std::vector<uint32_t> px;
};

// Colour-table entries of a DIB header (the colours-used field, else 2/16/256 for 1/4/8 bits;
// a 12-byte header always by its bit count).
int Dib_ColorCount(const void* header);

// Decodes a packed DIB (header, colour table, pixels) of len bytes; bitsOffset is where the
// pixels start within it (0: right after the colour table). False on any inconsistency.
bool Dib_DecodePacked(const uint8_t* dib, size_t len, size_t bitsOffset, DibPicture* out);
// Decodes a whole bitmap file held in memory (type "BM" or "AN").
bool Dib_ReadBmp(const uint8_t* data, size_t len, DibPicture* out);
// Reads a bitmap file; false when it cannot be read or is not a valid bitmap.
bool Dib_ReadFile(const char* path, DibPicture* out);

// Encodes pixels (top-down, 0x00BBGGRR) as a packed DIB of bitCount 1, 4, 8, 24 or 32 with
// compression BI_RGB, BI_RLE4 (4 bits) or BI_RLE8 (8 bits). For 8 bits and less, table holds
// the colours (pixels not in it take the nearest entry).
bool Dib_Encode(const uint32_t* px, int width, int height, int bitCount, DWORD compression, const RGBQUAD* table,
                int tableCount, std::vector<uint8_t>* dib);
// The bytes of a bitmap file in out: the 14-byte file header and the packed DIB whole.
bool Dib_FileBytes(const uint8_t* dib, size_t len, WORD type, WORD reserved1, WORD reserved2,
                   std::vector<uint8_t>* out);
// Writes a bitmap file: the 14-byte file header and the packed DIB whole; with append the
// header and block go at the end of an existing file (frames of an animation bitmap file).
bool Dib_WriteFile(const char* path, const uint8_t* dib, size_t len, WORD type = BMP_TYPE_BM, WORD reserved1 = 0,
                   WORD reserved2 = 0, bool append = false);

// The reach of a picture's box and source (pixels, numbers from files): within it, the sums the
// drawing makes of them stay within int.
constexpr int DIB_COORD_MAX = 1 << 27;

// Draws a decoded picture into a box of a context (source rows counted from the top); a box that
// maps beyond +-DIB_COORD_MAX pixels draws nothing (FALSE).
BOOL Dib_Draw(HDC hdc, int x, int y, int w, int h, const DibPicture& pic, int sx, int sy, int sw, int sh, DWORD rop);
// The same with the source rows counted from the bottom, as metafile records give them; any
// number beyond +-DIB_COORD_MAX draws nothing (FALSE).
BOOL Dib_DrawFromBottom(HDC hdc, int x, int y, int w, int h, const DibPicture& pic, int sx, int syBottom, int sw,
                        int sh, DWORD rop);

// A DIB section: a bitmap of the header's size (negative height: the same size) whose pixels the
// caller addresses directly through *bits while it stays alive. Our bitmaps hold 32-bit pixels,
// rows top-down, 0x00BBGGRR, whatever depth the header asks for: 24 and 32 bits are accepted
// and both get that layout (width x height x 4 bytes). section and offset must be 0.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bi, UINT usage, void** bits, void* section, DWORD offset);

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bi, UINT usage);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bi,
                       UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* bi, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* bi, UINT usage);
