// Enhanced metafiles: loading and checking (header, record sizes and the counts and offsets
// inside records), and playing a picture with its frame fitted to a box.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_bytes.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"

namespace {

int32_t S32(const uint8_t* p) { return (int32_t)U32(p); }

// Bytes a record needs at least (with its own counts and offsets checked), -1 to skip it.
int64_t EmfRecordBytes(DWORD type, const uint8_t* r, size_t n)
{
    switch (type) {
    case EMR_EOF:
    case EMR_SAVEDC:
    case EMR_REALIZEPALETTE: return 8;
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE: return 12;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_MOVETOEX:
    case EMR_LINETO: return 16;
    case EMR_SETPIXELV: return 20;
    // A region size of 0 means no region data and is valid. Otherwise the data must hold its
    // 32-byte header plus at least one 16-byte rectangle, hence the minimum of 48; SelectRegion
    // relies on this when it reads the bounds at offsets 32 to 47.
    case EMR_EXTSELECTCLIPRGN: {
        if (n < 16) return 16;
        int64_t cb = U32(r + 8);
        if (cb == 0) return 16;
        if (cb < 48 || U32(r + 16) != 32 || U32(r + 24) == 0) return INT64_MAX;
        return 16 + cb;
    }
    case EMR_INTERSECTCLIPRECT:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE: return 24;
    case EMR_CREATEPEN: return 28;
    case EMR_CREATEBRUSHINDIRECT: return 24;
    case EMR_EXTCREATEFONTINDIRECTW: return 12 + 28 + 64;
    case EMR_CREATEPALETTE:
        if (n < 16) return 16;
        // The fixed part is 16 bytes and a palette entry takes 4, so a count of 2 needs 24 bytes.
        return 16 + 4LL * U16(r + 14);
    case EMR_POLYGON:
    case EMR_POLYLINE:
        if (n < 28) return 28;
        // A point is two 32-bit numbers, so a triangle needs 28 + 8 * 3 = 52 bytes.
        return 28 + 8LL * U32(r + 24);
    case EMR_POLYPOLYGON: {
        if (n < 32) return 32;
        int64_t polys = U32(r + 24), pts = U32(r + 28);
        // These limits come before the sizes are worked out and bound the summing loop below.
        if (polys > (1 << 24) || pts > (1 << 26)) return INT64_MAX;
        int64_t need = 32 + 4 * polys + 8 * pts;
        // The count array itself does not fit here, and need is then larger than n, so returning
        // it rejects the record before the loop reads beyond it.
        if ((int64_t)n < 32 + 4 * polys) return need;
        int64_t sum = 0;
        for (int64_t k = 0; k < polys; k++) sum += U32(r + 32 + 4 * k);
        // The per-polygon counts must add up to the stated total, because PlayRecord allocates the
        // points by the total while PolyPolygon walks them by the counts. Counts of 3 and 4 with a
        // total of 6 are refused.
        return sum == pts ? need : INT64_MAX;
    }
    case EMR_EXTTEXTOUTW: {
        if (n < 76) return 76;
        int64_t chars = U32(r + 44), off = U32(r + 48);
        // The text offset counts from the start of the record and may not point back into the 76
        // fixed bytes.
        if (chars > (1 << 20) || off < 76) return INT64_MAX;
        return off + 2 * chars;
    }
    case EMR_STRETCHDIBITS: {
        if (n < 80) return 80;
        int64_t ob = U32(r + 48), cb = U32(r + 52), obits = U32(r + 56), cbits = U32(r + 60);
        // The order is fixed fields, then bitmap header and colours, then pixels, without overlap.
        // Because the pixels start at or after the end of the header block, the end of the pixels
        // is enough as the size needed. The header block must hold at least a 40-byte
        // BITMAPINFOHEADER.
        if (ob < 80 || obits < ob + cb || cb < 40) return INT64_MAX;
        return obits + cbits;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        if (n < 32) return 32;
        int64_t ob = U32(r + 16), cb = U32(r + 20), obits = U32(r + 24), cbits = U32(r + 28);
        if (ob < 32 || obits < ob + cb || cb < 40) return INT64_MAX;
        return obits + cbits;
    }
    case EMR_BITBLT: {
        if (n < 100) return 100;
        int64_t ob = U32(r + 84), cb = U32(r + 88), obits = U32(r + 92), cbits = U32(r + 96);
        // Without a source bitmap the record is a plain pattern fill, and its offsets are not
        // looked at; PlayRecord makes the same test and calls PatBlt.
        if (cb == 0) return 100;
        if (ob < 100 || obits < ob + cb || cb < 40) return INT64_MAX;
        return obits + cbits;
    }
    }
    return -1;
}

// Walks the records from the header to EMR_EOF and fails on the first one that does not hold
// together. Loading and playing both depend on it: the play loop trusts the record sizes checked
// here. Null data or a short block gives false, and out is written on success alone.
bool CheckEmf(const uint8_t* d, size_t len, ENHMETAHEADER* out)
{
    if (!d || len < sizeof(ENHMETAHEADER)) return false;
    ENHMETAHEADER h;
    memcpy(&h, d, sizeof h);
    if (h.iType != EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE || h.nSize < 88 || h.nSize % 4) return false;
    // The stated length may be less than len, in which case the rest is ignored, but it must leave
    // room after the header for a 20-byte end record. At least one handle is needed since slot 0
    // stands for the picture.
    if (h.nBytes > len || h.nBytes < h.nSize + 20 || h.nHandles == 0) return false;
    size_t off = h.nSize, end = h.nBytes;
    DWORD records = 1;
    while (true) {
        // Running out of bytes before an EMR_EOF record makes the picture invalid.
        if (off + 8 > end) return false;
        DWORD type = U32(d + off), size = U32(d + off + 4);
        // A size below 8 would not cover the type and size fields, and 0 would keep the walk in
        // place forever. Comparing with end - off cannot wrap, because off + 8 <= end was just
        // tested.
        if (size < 8 || size % 4 || size > end - off) return false;
        int64_t need = EmfRecordBytes(type, d + off, size);
        // Record types that are not handled give -1, which passes here, so a picture containing
        // them still loads and they are skipped when played.
        if (need > (int64_t)size) return false;
        // Object numbers must lie in the header's table (0 is the picture itself), or name a stock object.
        switch (type) {
        case EMR_CREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW:
        case EMR_CREATEPALETTE:
        case EMR_CREATEDIBPATTERNBRUSHPT:
        case EMR_DELETEOBJECT: {
            uint32_t i = U32(d + off + 8);
            if (i == 0 || i >= h.nHandles) return false;
            break;
        }
        case EMR_SELECTOBJECT:
        case EMR_SELECTPALETTE: {
            uint32_t i = U32(d + off + 8);
            if (!(i & ENHMETA_STOCK_OBJECT) && (i == 0 || i >= h.nHandles)) return false;
            break;
        }
        }
        records++;
        if (type == EMR_EOF) break;
        off += size;
    }
    if (out) *out = h;
    return true;
}

// Turns an object number from a record into a handle. With the top bit set, the rest is a stock
// object number: 0x80000007 asks for stock object 7. Otherwise it indexes the picture's table. An
// unknown number or an empty slot gives null, which the caller must test.
HGDIOBJ Handle(std::vector<HGDIOBJ>& t, uint32_t i)
{
    if (i & ENHMETA_STOCK_OBJECT) {
        uint32_t s = i & 0x7FFFFFFF;
        return s <= STOCK_LAST ? GetStockObject((int)s) : nullptr;
    }
    return i < t.size() ? t[i] : nullptr;
}

// Takes ownership of obj: it ends up in the table or is deleted at once when the slot number is
// unusable, so a caller need not clean up. An object already in the slot is deleted first. A null
// obj, from a failed creation, leaves the slot empty.
void Put(std::vector<HGDIOBJ>& t, uint32_t i, HGDIOBJ obj)
{
    if (i == 0 || i >= t.size() || (i & ENHMETA_STOCK_OBJECT)) {
        if (obj) DeleteObject(obj);
        return;
    }
    if (t[i]) DeleteObject(t[i]);
    t[i] = obj;
}

bool DrawPacked(HDC hdc, const uint8_t* r, uint32_t ob, uint32_t cb, uint32_t obits, uint32_t cbits, int x, int y,
                int w, int h, int sx, int syBottom, int sw, int sh, DWORD rop)
{
    // Header and pixels may lie apart in the record, while the decoder wants one block, so they
    // are joined and the pixels then start at cb. The ranges must have passed EmfRecordBytes, as
    // nothing is checked here.
    std::vector<uint8_t> packed(r + ob, r + ob + cb);
    packed.insert(packed.end(), r + obits, r + obits + cbits);
    DibPicture pic;
    if (!Dib_DecodePacked(packed.data(), packed.size(), cb, &pic)) return false;
    return Dib_DrawFromBottom(hdc, x, y, w, h, pic, sx, syBottom, sw, sh, rop) != 0;
}

// The clip the context had when the picture began: region records only narrow it.
struct BaseClip {
    bool has = false;
    RECT rc{0, 0, 0, 0};
};

void SelectRegion(HDC hdc, const BaseClip& base, const uint8_t* r)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return;
    uint32_t cb = U32(r + 8);
    // An empty region record lifts the picture's own clipping and goes back to the clip in force
    // when playing began, not to an unclipped context.
    if (cb == 0) {
        dc->s.hasClip = base.has;
        dc->s.clip = base.rc;
        return;
    }
    // The bounds of the region, mapped like every other coordinate of the picture.
    int32_t l = S32(r + 32), tp = S32(r + 36), rt = S32(r + 40), bt = S32(r + 44);
    double x0 = l, y0 = tp, x1 = rt, y1 = bt;
    // With a scale of 0.5 and an offset of 10, a left edge of 100 becomes 60.
    if (dc->xform) {
        x0 = x0 * dc->xsx + dc->xox;
        x1 = x1 * dc->xsx + dc->xox;
        y0 = y0 * dc->xsy + dc->xoy;
        y1 = y1 * dc->xsy + dc->xoy;
    }
    // Rounds to the nearest pixel, halves upwards, and clamps before the cast, since converting a
    // double outside the int32_t range is undefined.
    auto k = [](double v) { return (int32_t)std::max(-1e9, std::min(1e9, std::floor(v + 0.5))); };
    // A negative scale mirrors the picture and swaps the edges, so they are put in order again.
    RECT c{k(std::min(x0, x1)), k(std::min(y0, y1)), k(std::max(x0, x1)), k(std::max(y0, y1))};
    if (base.has) {
        c.left = std::max(c.left, base.rc.left);
        c.top = std::max(c.top, base.rc.top);
        // Taking the maximum with c.left turns a miss into an empty rectangle instead of an
        // inverted one: a region from 200 to 300 against a base from 0 to 100 gives left 200 and
        // right 200.
        c.right = std::max(c.left, std::min(c.right, base.rc.right));
        c.bottom = std::max(c.top, std::min(c.bottom, base.rc.bottom));
    }
    dc->s.hasClip = true;
    dc->s.clip = c;
}

void PlayRecord(HDC hdc, std::vector<HGDIOBJ>& t, const uint8_t* r, size_t n, const BaseClip& base)
{
    DWORD type = U32(r);
    // The size rule used at loading is applied again, so the cases below can read at fixed
    // offsets. Unhandled types (-1) end here.
    int64_t need = EmfRecordBytes(type, r, n);
    if (need < 0 || need > (int64_t)n) return;
    // p skips the type and size fields. Offsets stored inside records count from r, so cases that
    // follow them use r.
    const uint8_t* p = r + 8;
    switch (type) {
    case EMR_SAVEDC: SaveDC(hdc); break;
    case EMR_RESTOREDC: RestoreDC(hdc, S32(p)); break;
    case EMR_REALIZEPALETTE: RealizePalette(hdc); break;
    case EMR_SETMAPMODE: SetMapMode(hdc, S32(p)); break;
    case EMR_SETBKMODE: SetBkMode(hdc, S32(p)); break;
    case EMR_SETPOLYFILLMODE: SetPolyFillMode(hdc, S32(p)); break;
    case EMR_SETROP2: SetROP2(hdc, S32(p)); break;
    case EMR_SETSTRETCHBLTMODE: SetStretchBltMode(hdc, S32(p)); break;
    case EMR_SETTEXTALIGN: SetTextAlign(hdc, U32(p)); break;
    case EMR_SETTEXTCOLOR: SetTextColor(hdc, U32(p)); break;
    case EMR_SETBKCOLOR: SetBkColor(hdc, U32(p)); break;
    case EMR_SETWINDOWEXTEX: SetWindowExtEx(hdc, S32(p), S32(p + 4), nullptr); break;
    case EMR_SETWINDOWORGEX: SetWindowOrgEx(hdc, S32(p), S32(p + 4), nullptr); break;
    case EMR_SETVIEWPORTEXTEX: SetViewportExtEx(hdc, S32(p), S32(p + 4), nullptr); break;
    case EMR_SETVIEWPORTORGEX: SetViewportOrgEx(hdc, S32(p), S32(p + 4), nullptr); break;
    case EMR_MOVETOEX: MoveToEx(hdc, S32(p), S32(p + 4), nullptr); break;
    case EMR_LINETO: LineTo(hdc, S32(p), S32(p + 4)); break;
    case EMR_SETPIXELV: SetPixel(hdc, S32(p), S32(p + 4), U32(p + 8)); break;
    case EMR_INTERSECTCLIPRECT: IntersectClipRect(hdc, S32(p), S32(p + 4), S32(p + 8), S32(p + 12)); break;
    case EMR_ELLIPSE: Ellipse(hdc, S32(p), S32(p + 4), S32(p + 8), S32(p + 12)); break;
    case EMR_RECTANGLE: Rectangle(hdc, S32(p), S32(p + 4), S32(p + 8), S32(p + 12)); break;
    case EMR_EXTSELECTCLIPRGN: SelectRegion(hdc, base, r); break;
    case EMR_SELECTOBJECT:
    case EMR_SELECTPALETTE: {
        HGDIOBJ o = Handle(t, U32(p));
        if (!o) break;
        // The object's real type decides the call, whichever of the two record types named it.
        if (GetObjectType(o) == OBJ_PAL) SelectPalette(hdc, o, FALSE);
        else SelectObject(hdc, o);
        break;
    }
    case EMR_DELETEOBJECT: {
        uint32_t i = U32(p);
        if (i == 0 || i >= t.size() || !t[i]) break;
        HGDIOBJ o = t[i];
        // An object still selected is first replaced by a stock one, so the context is not left
        // holding a deleted handle.
        if (GetCurrentObject(hdc, OBJ_PEN) == o) SelectObject(hdc, GetStockObject(BLACK_PEN));
        if (GetCurrentObject(hdc, OBJ_BRUSH) == o) SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        if (GetCurrentObject(hdc, OBJ_FONT) == o) SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        if (GetCurrentObject(hdc, OBJ_PAL) == o) SelectPalette(hdc, GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteObject(o);
        // Clearing the slot keeps the final clean-up in PlayEnhMetaFile from deleting the object a
        // second time.
        t[i] = nullptr;
        break;
    }
    // The width is stored as a point; its x at p + 8 is used and its y at p + 12 is passed over.
    case EMR_CREATEPEN: Put(t, U32(p), CreatePen((int)U32(p + 4), S32(p + 8), U32(p + 16))); break;
    case EMR_CREATEBRUSHINDIRECT: {
        LOGBRUSH lb{U32(p + 4), U32(p + 8), U32(p + 12)};
        HBRUSH b = CreateBrushIndirect(&lb);
        // If the brush cannot be made as described, a solid one of the same colour fills the slot,
        // so later records that select it still work.
        Put(t, U32(p), b ? b : CreateSolidBrush(lb.lbColor));
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        LOGFONT lf{};
        lf.lfHeight = S32(p + 4);
        lf.lfWidth = S32(p + 8);
        lf.lfEscapement = S32(p + 12);
        lf.lfOrientation = S32(p + 16);
        lf.lfWeight = S32(p + 20);
        // Copies the eight one-byte fields from lfItalic on in one go; this needs them to be
        // adjacent in LOGFONT, in the record's order.
        memcpy(&lf.lfItalic, p + 24, 8);
        // The name is 16-bit in the record and 8-bit here: codes from 256 up become '?'. Stopping
        // one short of LF_FACESIZE leaves the last byte at the zero set by lf{}, so a name that
        // fills the field is still terminated.
        for (int i = 0; i < LF_FACESIZE - 1; i++) {
            uint16_t c = U16(p + 32 + 2 * i);
            lf.lfFaceName[i] = (char)(c < 256 ? c : '?');
            if (!c) break;
        }
        Put(t, U32(p), CreateFontIndirect(&lf));
        break;
    }
    case EMR_CREATEPALETTE: {
        size_t count = U16(p + 6);
        if (!count) break;
        // The copy holds the 4 bytes of version and count followed by the entries, the layout
        // CreatePalette expects.
        std::vector<uint8_t> block(4 + 4 * count);
        memcpy(block.data(), p + 4, block.size());
        Put(t, U32(p), CreatePalette((const LOGPALETTE*)block.data()));
        break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        uint32_t ob = U32(p + 8), cb = U32(p + 12), obits = U32(p + 16), cbits = U32(p + 20);
        std::vector<uint8_t> packed(r + ob, r + ob + cb);
        packed.insert(packed.end(), r + obits, r + obits + cbits);
        DibPicture pic;
        if (!Dib_DecodePacked(packed.data(), packed.size(), cb, &pic)) break;
        bool mono = pic.bitCount == 1;
        HBITMAP bm = CreateBitmap(pic.width, pic.height, 1, mono ? 1 : 32, nullptr);
        if (!bm) break;
        // The decoder delivers 32-bit pixels whatever the depth of the source, so the byte count
        // is four per pixel even for a mono bitmap.
        SetBitmapBits(bm, (DWORD)(pic.px.size() * 4), pic.px.data());
        Put(t, U32(p), CreatePatternBrush(bm));
        DeleteObject(bm);
        break;
    }
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYPOLYGON: {
        bool pp = type == EMR_POLYPOLYGON;
        uint32_t polys = pp ? U32(p + 16) : 1, total = pp ? U32(p + 20) : U32(p + 16);
        // The points follow the count array in a poly-polygon record and the single count
        // otherwise. With two polygons they start at p + 24 + 8, which is offset 40 of the record.
        const uint8_t* q = pp ? p + 24 + 4 * (size_t)polys : p + 20;
        std::vector<int> counts(polys);
        for (uint32_t k = 0; k < polys; k++) counts[k] = pp ? (int)U32(p + 24 + 4 * k) : (int)total;
        std::vector<POINT> pts(total);
        for (size_t i = 0; i < total; i++) pts[i] = {S32(q + 8 * i), S32(q + 8 * i + 4)};
        if (type == EMR_POLYGON) Polygon(hdc, pts.data(), (int)total);
        else if (type == EMR_POLYLINE) Polyline(hdc, pts.data(), (int)total);
        else PolyPolygon(hdc, pts.data(), counts.data(), (int)polys);
        break;
    }
    case EMR_EXTTEXTOUTW: {
        uint32_t chars = U32(r + 44), off = U32(r + 48);
        std::string s(chars, ' ');
        for (uint32_t i = 0; i < chars; i++) {
            uint16_t c = U16(r + off + 2 * i);
            s[i] = (char)(c < 256 ? c : '?');
        }
        TextOut(hdc, S32(r + 36), S32(r + 40), s.data(), (int)chars);
        break;
    }
    case EMR_STRETCHDIBITS:
        DrawPacked(hdc, r, U32(r + 48), U32(r + 52), U32(r + 56), U32(r + 60), S32(r + 24), S32(r + 28), S32(r + 72),
                   S32(r + 76), S32(r + 32), S32(r + 36), S32(r + 40), S32(r + 44), U32(r + 68));
        break;
    case EMR_BITBLT: {
        int x = S32(r + 24), y = S32(r + 28), w = S32(r + 32), h = S32(r + 36);
        DWORD rop = U32(r + 40);
        // A transfer without a source bitmap uses just the brush and the destination. With one,
        // the source size equals the destination size, as this record does not stretch.
        if (U32(r + 88) == 0) PatBlt(hdc, x, y, w, h, rop);
        else
            DrawPacked(hdc, r, U32(r + 84), U32(r + 88), U32(r + 92), U32(r + 96), x, y, w, h, S32(r + 44), S32(r + 48),
                       w, h, rop);
        break;
    }
    }
}

}  // namespace

bool Emf_Check(const BYTE* data, size_t len) { return CheckEmf(data, len, nullptr); }

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data)
{
    ENHMETAHEADER h;
    if (!CheckEmf(data, size, &h)) return nullptr;
    GdiObj* o;
    HGDIOBJ handle = Obj_New(OBJ_ENHMETAFILE, &o);
    if (!handle) return nullptr;
    // Keeps its own copy, cut to the length given in the header, so the caller's buffer can go
    // away and trailing bytes are dropped.
    o->data.assign(data, data + h.nBytes);
    return (HENHMETAFILE)handle;
}

HENHMETAFILE GetEnhMetaFile(const char* path)
{
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return nullptr;
    // The file is read in blocks until it ends or 2 GiB is reached, which keeps the size within
    // UINT for the call below. An empty file fails the check there and gives null.
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && d.size() < ((size_t)1 << 31)) d.insert(d.end(), buf, buf + n);
    fclose(f);
    return SetEnhMetaFileBits((UINT)d.size(), d.data());
}

UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, BYTE* out)
{
    GdiObj* o = Obj_Get((HGDIOBJ)mf, OBJ_ENHMETAFILE);
    if (!o) return 0;
    // A null buffer asks for the size needed. A buffer that is too small gets nothing and 0 is
    // returned, not a partial copy.
    if (!out) return (UINT)o->data.size();
    if (size < o->data.size()) return 0;
    memcpy(out, o->data.data(), o->data.size());
    return (UINT)o->data.size();
}

UINT GetEnhMetaFileHeader(HENHMETAFILE mf, UINT size, ENHMETAHEADER* out)
{
    GdiObj* o = Obj_Get((HGDIOBJ)mf, OBJ_ENHMETAFILE);
    if (!o) return 0;
    if (!out) return sizeof(ENHMETAHEADER);
    if (size < sizeof(ENHMETAHEADER)) return 0;
    memcpy(out, o->data.data(), sizeof(ENHMETAHEADER));
    return sizeof(ENHMETAHEADER);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE mf)
{
    // Checking the type first keeps a handle of another kind from being freed here.
    if (!Obj_Get((HGDIOBJ)mf, OBJ_ENHMETAFILE)) return FALSE;
    Obj_Free((HGDIOBJ)mf);
    return TRUE;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE mf, const RECT* box)
{
    GdiObj* o = Obj_Get((HGDIOBJ)mf, OBJ_ENHMETAFILE);
    Dc* dc = Dc_Get(hdc);
    if (!o || !dc || !box) return FALSE;
    // Records are played from a private copy, and o is not used after this line, so objects
    // created or deleted during playing cannot disturb the data.
    std::vector<uint8_t> bits = o->data;
    ENHMETAHEADER h;
    if (!CheckEmf(bits.data(), bits.size(), &h)) return FALSE;
    // The frame in pixels of the reference device, fitted to the box in device pixels.
    auto px = [](LONG v, LONG mm, LONG pix) { return mm > 0 ? (double)v * pix / (mm * 100.0) : (double)v; };
    double fx0 = px(h.rclFrame.left, h.szlMillimeters.cx, h.szlDevice.cx);
    double fy0 = px(h.rclFrame.top, h.szlMillimeters.cy, h.szlDevice.cy);
    double fx1 = px(h.rclFrame.right, h.szlMillimeters.cx, h.szlDevice.cx);
    double fy1 = px(h.rclFrame.bottom, h.szlMillimeters.cy, h.szlDevice.cy);
    double bx0, by0, bx1, by1;
    // The box must be mapped while the caller's mapping is still in place, before the resets
    // below.
    Dc_Map(dc, box->left, box->top, &bx0, &by0);
    Dc_Map(dc, box->right, box->bottom, &bx1, &by1);
    // A frame without width or height would mean dividing by zero in the scale. Leaving here,
    // before SaveDC, means there is nothing to undo.
    if (std::fabs(fx1 - fx0) < 1e-9 || std::fabs(fy1 - fy0) < 1e-9) return FALSE;
    bool oldX = dc->xform;
    // The transform is put aside by hand and written back after RestoreDC, which also lets a
    // picture be played while another transform is active.
    double osx = dc->xsx, osy = dc->xsy, oox = dc->xox, ooy = dc->xoy;
    int saved = SaveDC(hdc);
    // The picture starts from a neutral mapping; its own window and viewport records then work on
    // top of that, and the transform below carries the result to the box.
    SetMapMode(hdc, MM_TEXT);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    dc = Dc_Get(hdc);
    dc->xform = true;
    // Maps the frame's corners onto the box's corners. A frame from 0 to 640 in a box from 100 to
    // 420 gives scale 0.5 and offset 100, so 640 lands on 420.
    dc->xsx = (bx1 - bx0) / (fx1 - fx0);
    dc->xsy = (by1 - by0) / (fy1 - fy0);
    dc->xox = bx0 - fx0 * dc->xsx;
    dc->xoy = by0 - fy0 * dc->xsy;
    std::vector<HGDIOBJ> table(h.nHandles, nullptr);
    BaseClip base;
    // Taken before the first record runs, as SelectRegion falls back to this clip and limits new
    // ones to it.
    base.has = dc->s.hasClip;
    base.rc = dc->s.clip;
    size_t off = h.nSize;
    while (off + 8 <= h.nBytes) {
        DWORD type = U32(bits.data() + off), size = U32(bits.data() + off + 4);
        if (type == EMR_EOF) break;
        PlayRecord(hdc, table, bits.data() + off, size, base);
        off += size;
    }
    // Goes back to the state saved above before the table is emptied, so the picture's objects are
    // no longer selected when they are deleted.
    RestoreDC(hdc, saved);
    dc = Dc_Get(hdc);
    dc->xform = oldX;
    dc->xsx = osx;
    dc->xsy = osy;
    dc->xox = oox;
    dc->xoy = ooy;
    // Deletes what the picture created but did not delete itself. Stock objects are not in the
    // table, since Handle fetches them directly.
    for (HGDIOBJ obj : table)
        if (obj) DeleteObject(obj);
    return TRUE;
}
