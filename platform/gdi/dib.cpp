// Decoding and encoding of device-independent bitmaps and bitmap files. Every count, size and
// offset of a header is checked against the bytes actually present before it is used.
#include "platform/gdi/dib.h"

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/gdi_bytes.h"
#include "platform/gdi/gdi_internal.h"

namespace {

void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

struct HeaderInfo {
    int w = 0, h = 0;
    bool topDown = false;
    int bc = 0;
    DWORD comp = 0;
    size_t hdrSize = 0, tableOffset = 0, tableEnd = 0;
    int tableCount = 0, entrySize = 4;
    uint32_t masks[3] = {0, 0, 0};
    uint32_t sizeImage = 0;
};

bool ParseHeader(const uint8_t* p, size_t len, HeaderInfo* hi)
{
    if (len < 12) return false;
    uint32_t hs = U32(p);
    if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 64 && hs != 108 && hs != 124) return false;
    if (len < hs) return false;
    hi->hdrSize = hs;
    if (hs == 12) {
        hi->w = U16(p + 4);
        hi->h = U16(p + 6);
        if (hi->w == 0 || hi->h == 0) return false;  // an empty picture has no pixels to hold
        if (U16(p + 8) != 1) return false;
        hi->bc = U16(p + 10);
        if (hi->bc != 1 && hi->bc != 4 && hi->bc != 8 && hi->bc != 24) return false;
        hi->comp = BI_RGB;
        hi->tableCount = hi->bc <= 8 ? (1 << hi->bc) : 0;
        hi->entrySize = 3;
        hi->tableOffset = 12;
    } else {
        int32_t w = (int32_t)U32(p + 4), h = (int32_t)U32(p + 8);
        if (U16(p + 12) != 1) return false;
        hi->bc = U16(p + 14);
        hi->comp = U32(p + 16);
        hi->sizeImage = U32(p + 20);
        uint32_t used = U32(p + 32);
        if (w <= 0 || h == 0 || h == INT32_MIN) return false;
        hi->w = w;
        hi->topDown = h < 0;
        hi->h = h < 0 ? -h : h;
        int bc = hi->bc;
        if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32) return false;
        switch (hi->comp) {
        case BI_RGB: break;
        case BI_RLE8:
            if (bc != 8 || hi->topDown) return false;
            break;
        case BI_RLE4:
            if (bc != 4 || hi->topDown) return false;
            break;
        case BI_BITFIELDS:
            if (bc != 16 && bc != 32) return false;
            break;
        default: return false;
        }
        hi->tableOffset = hs;
        if (hi->comp == BI_BITFIELDS) {
            if (hs == 40) {
                if (len < 52) return false;
                hi->tableOffset = 52;
            }
            for (int i = 0; i < 3; i++) hi->masks[i] = U32(p + 40 + 4 * i);
        } else if (bc == 16) {
            hi->masks[0] = 0x7C00;
            hi->masks[1] = 0x03E0;
            hi->masks[2] = 0x001F;
        } else if (bc == 32) {
            hi->masks[0] = 0xFF0000;
            hi->masks[1] = 0xFF00;
            hi->masks[2] = 0xFF;
        }
        if (bc <= 8) {
            if (used > 256) return false;
            hi->tableCount = used ? (int)used : (1 << bc);
        } else {
            if (used > 65536) return false;
            hi->tableCount = (int)used;
        }
    }
    if (hi->w > 32768 || hi->h > 32768 || (uint64_t)hi->w * (uint64_t)hi->h > (1u << 25)) return false;
    hi->tableEnd = hi->tableOffset + (size_t)hi->tableCount * hi->entrySize;
    return hi->tableEnd <= len;
}

uint32_t Channel(uint32_t v, uint32_t mask)
{
    if (!mask) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t m = mask >> shift;
    int bits = __builtin_popcount(m);
    uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return x >> (bits - 8);
    return (x * 255 + m / 2) / m;
}

size_t Stride(int w, int bc) { return (((size_t)w * bc + 31) / 32) * 4; }

bool DecodePixels(const HeaderInfo& hi, const std::vector<RGBQUAD>& table, const uint8_t* bits, size_t bitsLen,
                  DibPicture* out)
{
    out->width = hi.w;
    out->height = hi.h;
    out->bitCount = hi.bc;
    out->compression = hi.comp;
    out->colors = table;
    auto color = [&](uint32_t idx) -> uint32_t {
        if (idx >= table.size()) return 0;
        return RGB(table[idx].rgbRed, table[idx].rgbGreen, table[idx].rgbBlue);
    };
    out->px.assign((size_t)hi.w * hi.h, color(0));
    if (hi.comp == BI_RLE8 || hi.comp == BI_RLE4) {
        bool four = hi.comp == BI_RLE4;
        size_t pos = 0;
        int x = 0, y = 0;
        auto put = [&](uint32_t idx) {
            if (x < hi.w && y < hi.h) out->px[(size_t)(hi.h - 1 - y) * hi.w + x] = color(idx);
            x++;
        };
        while (y < hi.h && pos + 2 <= bitsLen) {
            uint8_t a = bits[pos], c = bits[pos + 1];
            pos += 2;
            if (a > 0) {
                for (int i = 0; i < a; i++) put(four ? ((i & 1) ? (c & 15) : (c >> 4)) : c);
                continue;
            }
            if (c == 0) {
                x = 0;
                y++;
            } else if (c == 1) {
                return true;
            } else if (c == 2) {
                if (pos + 2 > bitsLen) return false;
                x += bits[pos];
                y += bits[pos + 1];
                pos += 2;
            } else {
                size_t bytes = four ? ((size_t)c + 1) / 2 : c;
                size_t padded = bytes + (bytes & 1);
                if (pos + bytes > bitsLen) return false;
                for (int i = 0; i < c; i++) {
                    uint8_t b = bits[pos + (four ? i / 2 : i)];
                    put(four ? ((i & 1) ? (b & 15) : (b >> 4)) : b);
                }
                pos += padded;
            }
        }
        return true;
    }
    size_t stride = Stride(hi.w, hi.bc);
    if (stride * (size_t)hi.h > bitsLen) return false;
    for (int r = 0; r < hi.h; r++) {
        const uint8_t* row = bits + stride * (size_t)r;
        uint32_t* dst = out->px.data() + (size_t)(hi.topDown ? r : hi.h - 1 - r) * hi.w;
        for (int x = 0; x < hi.w; x++) {
            uint32_t v;
            switch (hi.bc) {
            case 1: v = color((row[x / 8] >> (7 - (x & 7))) & 1); break;
            case 4: v = color((x & 1) ? (row[x / 2] & 15) : (row[x / 2] >> 4)); break;
            case 8: v = color(row[x]); break;
            case 16: {
                uint32_t w = U16(row + 2 * x);
                v = RGB((int)Channel(w, hi.masks[0]), (int)Channel(w, hi.masks[1]), (int)Channel(w, hi.masks[2]));
                break;
            }
            case 24: v = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            default: {
                uint32_t w = U32(row + 4 * x);
                v = RGB((int)Channel(w, hi.masks[0]), (int)Channel(w, hi.masks[1]), (int)Channel(w, hi.masks[2]));
            }
            }
            dst[x] = v;
        }
    }
    return true;
}

std::vector<RGBQUAD> ReadTable(const HeaderInfo& hi, const uint8_t* p)
{
    std::vector<RGBQUAD> t;
    if (hi.bc > 8) return t;
    t.resize((size_t)hi.tableCount);
    for (int i = 0; i < hi.tableCount; i++) {
        const uint8_t* e = p + hi.tableOffset + (size_t)i * hi.entrySize;
        t[(size_t)i] = {e[0], e[1], e[2], 0};
    }
    return t;
}

}  // namespace

int Dib_ColorCount(const void* header)
{
    const uint8_t* p = (const uint8_t*)header;
    uint32_t hs = U32(p);
    if (hs == 12) {
        int bc = U16(p + 10);
        return bc <= 8 ? (1 << bc) : 0;
    }
    uint32_t used = U32(p + 32);
    if (used) return (int)used;
    int bc = U16(p + 14);
    return bc == 1 ? 2 : bc == 4 ? 16 : bc == 8 ? 256 : 0;
}

bool Dib_DecodePacked(const uint8_t* dib, size_t len, size_t bitsOffset, DibPicture* out)
{
    HeaderInfo hi;
    if (!dib || !ParseHeader(dib, len, &hi)) return false;
    size_t off = bitsOffset ? bitsOffset : hi.tableEnd;
    if (off > len || off < hi.hdrSize) return false;
    return DecodePixels(hi, ReadTable(hi, dib), dib + off, len - off, out);
}

bool Dib_ReadBmp(const uint8_t* data, size_t len, DibPicture* out)
{
    if (!data || len < 14 + 12) return false;
    uint16_t type = U16(data);
    if (type != BMP_TYPE_BM && type != BMP_TYPE_AN) return false;
    uint32_t size = U32(data + 2), offBits = U32(data + 10);
    if (size > len) return false;  // the file is shorter than its header says
    if (offBits < 14 || offBits > len) return false;
    return Dib_DecodePacked(data + 14, len - 14, offBits - 14, out);
}

bool Dib_ReadFile(const char* path, DibPicture* out)
{
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        data.insert(data.end(), buf, buf + n);
        if (data.size() > ((size_t)1 << 31)) break;
    }
    bool err = ferror(f) != 0;
    fclose(f);
    if (err) return false;
    return Dib_ReadBmp(data.data(), data.size(), out);
}

// --- encoding -------------------------------------------------------------------------------------

namespace {

// Length of the run at i: equal pixels (8 bits), or two alternating pixels (4 bits), at most 255.
int RunAt(const uint8_t* idx, int i, int w, bool four, int cap)
{
    int k = 1;
    while (i + k < w && k < cap && idx[i + k] == idx[four ? i + (k & 1) : i]) k++;
    return k;
}

void EncodeRleRow(const uint8_t* idx, int w, bool four, std::vector<uint8_t>& o)
{
    const int minRun = four ? 4 : 2;
    int i = 0;
    while (i < w) {
        int run = RunAt(idx, i, w, four, 255);
        if (run >= minRun || i + run >= w) {
            uint8_t hi = idx[i], lo = (four && run > 1) ? idx[i + 1] : idx[i];
            o.push_back((uint8_t)run);
            o.push_back(four ? (uint8_t)((hi << 4) | lo) : hi);
            i += run;
            continue;
        }
        int j = i;
        while (j < w && j - i < 255 && RunAt(idx, j, w, four, minRun) < minRun) j++;
        int n = j - i;
        if (four && n >= 3 && (n & 1)) {
            // Odd absolute runs of 4-bit pixels are read wrongly by some readers: end with a run of one.
            n--;
            j--;
        }
        if (n < 3) {
            for (int k = 0; k < n; k++) {
                o.push_back(1);
                o.push_back(four ? (uint8_t)(idx[i + k] << 4) : idx[i + k]);
            }
        } else {
            o.push_back(0);
            o.push_back((uint8_t)n);
            size_t bytes = four ? (size_t)(n + 1) / 2 : (size_t)n;
            for (size_t b = 0; b < bytes; b++) {
                if (four) {
                    uint8_t hi = idx[i + 2 * b], lo = (i + 2 * (int)b + 1 < j) ? idx[i + 2 * b + 1] : 0;
                    o.push_back((uint8_t)((hi << 4) | lo));
                } else {
                    o.push_back(idx[i + b]);
                }
            }
            if (bytes & 1) o.push_back(0);
        }
        i = j;
    }
}

}  // namespace

bool Dib_Encode(const uint32_t* px, int w, int h, int bc, DWORD comp, const RGBQUAD* table, int tableCount,
                std::vector<uint8_t>* dib)
{
    if (!px || w <= 0 || h <= 0 || !dib) return false;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 24 && bc != 32) return false;
    if (comp == BI_RLE8 ? bc != 8 : comp == BI_RLE4 ? bc != 4 : comp != BI_RGB) return false;
    if (bc <= 8 && (!table || tableCount < 1 || tableCount > (1 << bc))) return false;
    std::vector<uint8_t> bits;
    std::vector<uint8_t> idx;
    if (bc <= 8) {
        idx.resize((size_t)w * h);
        std::unordered_map<uint32_t, uint8_t> memo;
        for (size_t i = 0; i < idx.size(); i++) {
            uint32_t c = px[i] & 0xFFFFFF;
            auto it = memo.find(c);
            if (it != memo.end()) {
                idx[i] = it->second;
                continue;
            }
            int best = 0;
            long bestD = -1;
            for (int k = 0; k < tableCount; k++) {
                long dr = (long)table[k].rgbRed - GetRValue(c), dg = (long)table[k].rgbGreen - GetGValue(c),
                     db = (long)table[k].rgbBlue - GetBValue(c);
                long d = dr * dr + dg * dg + db * db;
                if (bestD < 0 || d < bestD) {
                    bestD = d;
                    best = k;
                    if (d == 0) break;
                }
            }
            memo[c] = (uint8_t)best;
            idx[i] = (uint8_t)best;
        }
    }
    if (comp == BI_RGB) {
        size_t stride = Stride(w, bc);
        bits.assign(stride * h, 0);
        for (int r = 0; r < h; r++) {
            uint8_t* row = bits.data() + stride * r;
            int y = h - 1 - r;
            for (int x = 0; x < w; x++) {
                size_t i = (size_t)y * w + x;
                uint32_t c = px[i];
                switch (bc) {
                case 1:
                    if (idx[i]) row[x / 8] |= (uint8_t)(0x80 >> (x & 7));
                    break;
                case 4: row[x / 2] |= (uint8_t)((x & 1) ? idx[i] : idx[i] << 4); break;
                case 8: row[x] = idx[i]; break;
                case 24:
                    row[3 * x] = (uint8_t)GetBValue(c);
                    row[3 * x + 1] = (uint8_t)GetGValue(c);
                    row[3 * x + 2] = (uint8_t)GetRValue(c);
                    break;
                default:
                    row[4 * x] = (uint8_t)GetBValue(c);
                    row[4 * x + 1] = (uint8_t)GetGValue(c);
                    row[4 * x + 2] = (uint8_t)GetRValue(c);
                    row[4 * x + 3] = 0;
                }
            }
        }
    } else {
        for (int r = 0; r < h; r++) {
            EncodeRleRow(idx.data() + (size_t)(h - 1 - r) * w, w, comp == BI_RLE4, bits);
            bits.push_back(0);
            bits.push_back(r == h - 1 ? 1 : 0);
        }
    }
    dib->clear();
    Put32(*dib, 40);
    Put32(*dib, (uint32_t)w);
    Put32(*dib, (uint32_t)h);
    Put16(*dib, 1);
    Put16(*dib, (uint32_t)bc);
    Put32(*dib, comp);
    Put32(*dib, (uint32_t)bits.size());
    Put32(*dib, 0);
    Put32(*dib, 0);
    Put32(*dib, bc <= 8 ? (uint32_t)tableCount : 0);
    Put32(*dib, 0);
    for (int k = 0; bc <= 8 && k < tableCount; k++) {
        dib->push_back(table[k].rgbBlue);
        dib->push_back(table[k].rgbGreen);
        dib->push_back(table[k].rgbRed);
        dib->push_back(0);
    }
    dib->insert(dib->end(), bits.begin(), bits.end());
    return true;
}

bool Dib_FileBytes(const uint8_t* dib, size_t len, WORD type, WORD reserved1, WORD reserved2,
                   std::vector<uint8_t>* out)
{
    HeaderInfo hi;
    if (!dib || !out || !ParseHeader(dib, len, &hi)) return false;
    BITMAPFILEHEADER fh;
    fh.bfType = type;
    fh.bfSize = (DWORD)(len + 14);
    fh.bfReserved1 = reserved1;
    fh.bfReserved2 = reserved2;
    fh.bfOffBits = (DWORD)(14 + hi.tableEnd);
    const uint8_t* head = reinterpret_cast<const uint8_t*>(&fh);
    out->assign(head, head + 14);
    out->insert(out->end(), dib, dib + len);
    return true;
}

bool Dib_WriteFile(const char* path, const uint8_t* dib, size_t len, WORD type, WORD reserved1, WORD reserved2,
                   bool append)
{
    std::vector<uint8_t> bytes;
    if (!path || !Dib_FileBytes(dib, len, type, reserved1, reserved2, &bytes)) return false;
    FILE* f = fopen(path, append ? "ab" : "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (fclose(f) != 0) ok = false;
    return ok;
}

// --- context calls --------------------------------------------------------------------------------

namespace {

// Decodes a DIB handed over as header block and pixels by a caller (trusted memory, as with any
// drawing call); the pixel byte count comes from the header.
bool DecodeCall(const Dc* dc, const BITMAPINFO* bi, const void* bits, UINT usage, DibPicture* out, HeaderInfo* hio)
{
    if (!bi || !bits) return false;
    const uint8_t* p = (const uint8_t*)bi;
    HeaderInfo hi;
    if (!ParseHeader(p, (size_t)1 << 20, &hi)) return false;
    std::vector<RGBQUAD> table;
    if (usage == DIB_PAL_COLORS && hi.bc <= 8) {
        GdiObj* pal = dc ? Obj_Get(dc->s.pal, OBJ_PAL) : nullptr;
        const std::vector<PALETTEENTRY>& pe = pal ? pal->pal : Pal_Default();
        for (int i = 0; i < hi.tableCount; i++) {
            uint16_t k = U16(p + hi.tableOffset + 2 * (size_t)i);
            PALETTEENTRY e = k < pe.size() ? pe[k] : PALETTEENTRY{0, 0, 0, 0};
            table.push_back({e.peBlue, e.peGreen, e.peRed, 0});
        }
    } else {
        table = ReadTable(hi, p);
    }
    size_t len = (hi.comp == BI_RLE4 || hi.comp == BI_RLE8) ? hi.sizeImage : Stride(hi.w, hi.bc) * hi.h;
    if (hio) *hio = hi;
    return DecodePixels(hi, table, (const uint8_t*)bits, len, out);
}

Raster ToRaster(const DibPicture& pic)
{
    Raster r;
    r.w = pic.width;
    r.h = pic.height;
    r.px = pic.px;
    return r;
}

}  // namespace

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bi, UINT)
{
    Dc* dc = Dc_Get(hdc);
    GdiObj* b = Obj_Get(bitmap, OBJ_BITMAP);
    if (!dc || !b || !b->bmp || !bi || bi->bmiHeader.biSize < 40) return 0;
    BITMAPINFOHEADER& h = bi->bmiHeader;
    const Raster& r = *b->bmp;
    int bc = h.biBitCount;
    if (bc == 0) {
        h.biWidth = r.w;
        h.biHeight = r.h;
        h.biPlanes = 1;
        h.biBitCount = r.mono ? 1 : 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = (DWORD)(Stride(r.w, h.biBitCount) * r.h);
        return r.h;
    }
    std::vector<RGBQUAD> table;
    if (bc == 1) {
        table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } else if (bc == 4 || bc == 8) {
        GdiObj* pal = Obj_Get(dc->s.pal, OBJ_PAL);
        const std::vector<PALETTEENTRY>& pe = pal ? pal->pal : Pal_Default();
        table.resize((size_t)1 << bc, RGBQUAD{0, 0, 0, 0});
        for (size_t i = 0; i < table.size() && i < pe.size(); i++)
            table[i] = {pe[i].peBlue, pe[i].peGreen, pe[i].peRed, 0};
    }
    DWORD comp = h.biCompression;
    if (!(comp == BI_RGB || (comp == BI_RLE8 && bc == 8) || (comp == BI_RLE4 && bc == 4))) comp = BI_RGB;
    std::vector<uint8_t> dib;
    if (!Dib_Encode(r.px.data(), r.w, r.h, bc, comp, table.data(), (int)table.size(), &dib)) return 0;
    size_t tableBytes = table.size() * 4, pixBytes = dib.size() - 40 - tableBytes;
    DWORD callerSize = h.biSizeImage;
    h.biWidth = r.w;
    h.biHeight = r.h;
    h.biPlanes = 1;
    h.biCompression = comp;
    h.biSizeImage = (DWORD)pixBytes;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    if (tableBytes) memcpy((uint8_t*)bi + h.biSize, dib.data() + 40, tableBytes);
    if (!bits) return r.h;
    if (comp != BI_RGB) {
        if (callerSize && callerSize < pixBytes) return 0;
        memcpy(bits, dib.data() + 40 + tableBytes, pixBytes);
        return r.h;
    }
    size_t stride = Stride(r.w, bc);
    if (start >= (UINT)r.h) return 0;
    if (lines > (UINT)r.h - start) lines = (UINT)r.h - start;
    memcpy(bits, dib.data() + 40 + tableBytes + stride * start, stride * lines);
    return (int)lines;
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT, UINT, const void* bits, const BITMAPINFO* bi, UINT usage)
{
    Dc* dc = Dc_Get(hdc);
    GdiObj* b = Obj_Get(bitmap, OBJ_BITMAP);
    DibPicture pic;
    if (!b || !b->bmp || !DecodeCall(dc, bi, bits, usage, &pic, nullptr)) return 0;
    Raster& r = *b->bmp;
    for (int y = 0; y < std::min(r.h, pic.height); y++)
        for (int x = 0; x < std::min(r.w, pic.width); x++) {
            uint32_t c = pic.px[(size_t)y * pic.width + x];
            if (r.mono) c = (GetRValue(c) + GetGValue(c) + GetBValue(c) > 382) ? 0xFFFFFF : 0;
            r.px[(size_t)y * r.w + x] = c;
        }
    return pic.height;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bi,
                       UINT usage)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) return nullptr;
    int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bm = CreateBitmap(header->biWidth, h, 1, 32, nullptr);
    if (!bm) return nullptr;
    if ((init & CBM_INIT) && !SetDIBits(hdc, bm, 0, (UINT)h, bits, bi, usage)) {
        DeleteObject(bm);
        return nullptr;
    }
    return bm;
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* bi, UINT usage, DWORD rop)
{
    Dc* dc = Dc_Get(hdc);
    DibPicture pic;
    HeaderInfo hi;
    if (!dc || !DecodeCall(dc, bi, bits, usage, &pic, &hi)) return 0;
    // Source rows count from the bottom of a bottom-up picture.
    int top = hi.topDown ? sy : pic.height - sy - sh;
    Raster r = ToRaster(pic);
    if (Rec_Is(dc)) {
        Rec_StretchDib(dc, x, y, w, h, r, sx, top, sw, sh, rop);
        return sh;
    }
    POINT d0 = Dc_MapPt(dc, x, y), d1 = Dc_MapPt(dc, x + w, y + h);
    Ras_Blit(dc, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, r, sx, top, sw, sh, rop, Dc_Resolve(dc, dc->s.bk),
             Dc_Resolve(dc, dc->s.text));
    return sh;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT, const void* bits,
                      const BITMAPINFO* bi, UINT usage)
{
    if (startScan != 0 || w > 32768 || h > 32768) return 0;
    return StretchDIBits(hdc, x, y, (int)w, (int)h, sx, sy, (int)w, (int)h, bits, bi, usage, SRCCOPY);
}

BOOL Dib_Draw(HDC hdc, int x, int y, int w, int h, const DibPicture& pic, int sx, int sy, int sw, int sh, DWORD rop)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || pic.px.empty()) return FALSE;
    Raster r = ToRaster(pic);
    if (Rec_Is(dc)) {
        Rec_StretchDib(dc, x, y, w, h, r, sx, sy, sw, sh, rop);
        return TRUE;
    }
    POINT d0 = Dc_MapPt(dc, x, y), d1 = Dc_MapPt(dc, x + w, y + h);
    // A box mapped far beyond any raster (the mapping clamps to int) is not drawn: its size would
    // not fit an int.
    for (int v : {d0.x, d0.y, d1.x, d1.y})
        if (v < -DIB_COORD_MAX || v > DIB_COORD_MAX) return FALSE;
    Ras_Blit(dc, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, r, sx, sy, sw, sh, rop, Dc_Resolve(dc, dc->s.bk),
             Dc_Resolve(dc, dc->s.text));
    return TRUE;
}

BOOL Dib_DrawFromBottom(HDC hdc, int x, int y, int w, int h, const DibPicture& pic, int sx, int syBottom, int sw,
                        int sh, DWORD rop)
{
    for (int v : {x, y, w, h, sx, syBottom, sw, sh})
        if (v < -DIB_COORD_MAX || v > DIB_COORD_MAX) return FALSE;
    return Dib_Draw(hdc, x, y, w, h, pic, sx, pic.height - syBottom - sh, sw, sh, rop);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bi, UINT, void** bits, void* section, DWORD offset)
{
    if (bits) *bits = nullptr;
    if (!bi || section || offset != 0 || bi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
    const BITMAPINFOHEADER& h = bi->bmiHeader;
    if (h.biPlanes != 1 || (h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB) return nullptr;
    const int height = h.biHeight < 0 ? -(int64_t)h.biHeight > 32768 ? 0 : -h.biHeight : h.biHeight;
    HBITMAP bmp = CreateBitmap(h.biWidth, height, 1, 32, nullptr);
    if (!bmp) return nullptr;
    GdiObj* o = Obj_Get(bmp, OBJ_BITMAP);
    if (bits) *bits = o->bmp->px.data();
    return bmp;
}
