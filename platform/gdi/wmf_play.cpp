// Windows metafiles: loading and checking (header, record sizes, parameter counts against each
// record's size), and playing record by record onto a context.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_bytes.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"

namespace {

// Checks metafile bytes in full before any are stored, then replays them one record at a time.
// CheckWmf walks the records with WmfParamBytes as its size table and tracks which object numbers
// are taken; SetMetaFileBitsEx keeps the bytes only if that walk succeeds. EnumMetaFile copies the
// stored bytes, walks them again and gives each record before the end record to a callback or to
// PlayMetaFileRecord. Created objects live in a handle table where each takes the lowest free
// slot, the same numbering that CheckWmf simulates, so the two must change together.
int16_t S16(const uint8_t* p) { return (int16_t)U16(p); }
// Reads the low word first, two bytes at a time, so the value need not be aligned within the
// record.
uint32_t ReadDword(const uint8_t* p) { return (uint32_t)U16(p) | ((uint32_t)U16(p + 2) << 16); }

// Bytes of parameters a record of this function needs at least, given its parameter bytes
// (so that counts inside the record are checked too); -1 for functions we skip.
long WmfParamBytes(WORD func, const uint8_t* p, size_t n)
{
    // A result larger than n makes both callers refuse the record. Case labels that need counts
    // return the size of the count field itself when n is too short to read it.
    switch (func) {
    case META_EOF:
    case META_SAVEDC:
    case META_REALIZEPALETTE: return 0;
    case META_SETBKMODE:
    case META_SETMAPMODE:
    case META_SETROP2:
    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_RESTOREDC:
    case META_SELECTOBJECT:
    case META_SETTEXTALIGN:
    case META_DELETEOBJECT:
    case META_SELECTPALETTE: return 2;
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case META_LINETO:
    case META_MOVETO: return 4;
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_SETPIXEL: return 8;
    case META_CREATEPENINDIRECT: return 10;
    case META_CREATEBRUSHINDIRECT: return 8;
    case META_CREATEFONTINDIRECT: return 18;
    case META_PATBLT: return 12;
    case META_POLYGON:
    case META_POLYLINE:
        if (n < 2) return 2;
        // A count word, then four bytes a point: three points need 2 + 12 = 14 bytes.
        return 2 + 4L * U16(p);
    case META_POLYPOLYGON: {
        if (n < 2) return 2;
        long polys = U16(p);
        // The table of counts must lie inside the record before the loop below may add it up. Two
        // polygons of 3 and 4 points need 2 + 4 + 28 = 34 bytes.
        if (n < (size_t)(2 + 2 * polys)) return 2 + 2 * polys;
        long pts = 0;
        for (long k = 0; k < polys; k++) pts += U16(p + 2 + 2 * k);
        return 2 + 2 * polys + 4 * pts;
    }
    case META_TEXTOUT:
        if (n < 2) return 2;
        // The string is padded to an even length and the position follows it: 5 characters need 2
        // + 6 + 4 = 12 bytes.
        return 2 + ((U16(p) + 1L) & ~1L) + 4;
    case META_EXTTEXTOUT: {
        if (n < 8) return 8;
        long count = U16(p + 4), opts = U16(p + 6);
        // Nothing is read after the string here, so its length is not rounded up. With opts 2 and
        // 5 characters the need is 8 + 8 + 5 = 21 bytes.
        return 8 + ((opts & 6) ? 8 : 0) + count;
    }
    case META_CREATEPALETTE:
    case META_SETPALENTRIES:
        if (n < 4) return 4;
        return 4 + 4L * U16(p + 2);
    case META_DIBCREATEPATTERNBRUSH: return 4 + 40;
    // The first number in this and the two cases below is the size of the arguments; the packed
    // DIB starts right after them, at the offset PlayMetaFileRecord passes to DrawDib.
    case META_STRETCHDIB: return 22 + 40;
    case META_DIBSTRETCHBLT: return 20 + 40;
    case META_DIBBITBLT: return 16 + 40;
    }
    return -1;
}

// A checked metafile. It borrows the bytes, so the buffer given to CheckWmf must outlive it.
struct MetaFileView {
    const uint8_t* data;
    size_t len;  // bytes of the metafile as the header counts them
    WORD objects;
};

// Fills v only on success; v may be null when just the verdict is wanted.
bool CheckWmf(const uint8_t* d, size_t len, MetaFileView* v)
{
    if (!d || len < sizeof(METAHEADER)) return false;
    WORD type = U16(d), hs = U16(d + 2), ver = U16(d + 4);
    uint32_t size = ReadDword(d + 6);
    if ((type != 1 && type != 2) || hs != 9 || (ver != 0x300 && ver != 0x100)) return false;
    // Sizes in the header count 16-bit words. The smallest accepted file is the header plus one
    // record of three words, and the product is taken in 64 bits so that a huge count cannot wrap.
    if ((uint64_t)size * 2 > len || (uint64_t)size * 2 < sizeof(METAHEADER) + 6) return false;
    size_t end = (size_t)size * 2, off = sizeof(METAHEADER);
    // Object numbers: creations take the lowest free number and may not exceed the count the
    // header gives; selections and deletions must name a number below it.
    WORD objects = U16(d + 12);
    // One flag for each slot of the table that EnumMetaFile will create, true while an object
    // would occupy it.
    std::vector<bool> live(objects, false);
    while (true) {
        // Running out of bytes before an end record is a failure, so an accepted file always has
        // one.
        if (off + 6 > end) return false;
        uint32_t words = ReadDword(d + off);
        WORD func = U16(d + off + 4);
        // Three words are the size and function fields alone. The minimum also guarantees that off
        // moves forward, and the upper bound keeps the whole record before end.
        if (words < 3 || (uint64_t)words * 2 > end - off) return false;
        size_t n = (size_t)words * 2 - 6;
        long need = WmfParamBytes(func, d + off + 6, n);
        // Unknown functions give -1 and pass, since their size field is enough to step over them.
        if (need > 0 && (size_t)need > n) return false;
        if (func == META_EOF) break;
        switch (func) {
        case META_CREATEPENINDIRECT:
        case META_CREATEBRUSHINDIRECT:
        case META_CREATEFONTINDIRECT:
        case META_CREATEPALETTE:
        case META_DIBCREATEPATTERNBRUSH: {
            size_t k = 0;
            while (k < live.size() && live[k]) k++;
            // With objects = 2, a pen takes 0 and a brush 1; a third creation fails here unless a
            // deletion has freed a number first.
            if (k == live.size()) return false;
            live[k] = true;
            break;
        }
        case META_SELECTOBJECT:
        case META_SELECTPALETTE:
            // Only the range is checked. Selecting a number that is currently empty is accepted,
            // and playback ignores it because Slot returns null.
            if (U16(d + off + 6) >= objects) return false;
            break;
        case META_DELETEOBJECT:
            if (U16(d + off + 6) >= objects) return false;
            live[U16(d + off + 6)] = false;
            break;
        }
        off += (size_t)words * 2;
    }
    // The length is the header's, not the buffer's, so bytes after the metafile are left out of
    // what gets stored.
    if (v) *v = {d, end, U16(d + 12)};
    return true;
}

struct PlayTable {
    std::vector<HGDIOBJ> h;
};

// The lowest free slot, or -1 when the table is full. This order is what gives objects their
// numbers.
int FreeSlot(HANDLETABLE* t)
{
    for (UINT i = 0; i < t->count; i++)
        if (!t->objectHandle[i]) return (int)i;
    return -1;
}

// Takes ownership of obj: it goes into the table, or is deleted at once when there is no room. A
// null obj changes nothing and uses up no number.
void Keep(HANDLETABLE* t, HGDIOBJ obj)
{
    int s = FreeSlot(t);
    if (s >= 0 && obj) t->objectHandle[s] = obj;
    else if (obj) DeleteObject(obj);
}

// Reads an object number from the record; null when it is out of range or its slot is empty.
HGDIOBJ Slot(HANDLETABLE* t, const uint8_t* p)
{
    UINT i = U16(p);
    return i < t->count ? t->objectHandle[i] : nullptr;
}

// A brush from a DIB: 1-bit patterns with the style BS_PATTERN stay monochrome, so that they
// take the text and background colours where they are used.
HBRUSH PatternBrushFromDib(HDC hdc, WORD style, const uint8_t* dib, size_t n)
{
    DibPicture pic;
    if (!Dib_DecodePacked(dib, n, 0, &pic)) return nullptr;
    bool mono = style == BS_PATTERN && pic.bitCount == 1;
    HBITMAP bm = CreateBitmap(pic.width, pic.height, 1, mono ? 1 : 32, nullptr);
    if (!bm) return nullptr;
    if (mono)
        for (auto& c : pic.px) c = (GetRValue(c) + GetGValue(c) + GetBValue(c) > 382) ? 0xFFFFFF : 0;
    // The bits are handed over as four bytes a pixel for the monochrome bitmap too.
    SetBitmapBits(bm, (DWORD)(pic.px.size() * 4), pic.px.data());
    HBRUSH b = CreatePatternBrush(bm);
    DeleteObject(bm);
    (void)hdc;
    return b;
}

// A DIB that cannot be decoded draws nothing and gives false; PlayMetaFileRecord ignores that
// result, so the playback goes on.
bool DrawDib(HDC hdc, const uint8_t* dib, size_t n, int x, int y, int w, int h, int sx, int syBottom, int sw, int sh,
             DWORD rop)
{
    DibPicture pic;
    if (!Dib_DecodePacked(dib, n, 0, &pic)) return false;
    return Dib_DrawFromBottom(hdc, x, y, w, h, pic, sx, syBottom, sw, sh, rop) != 0;
}

}  // namespace

bool Wmf_Check(const BYTE* data, size_t len) { return CheckWmf(data, len, nullptr); }

WORD Wmf_PlaceableChecksum(const PLACEABLEMETAHEADER* h)
{
    const uint8_t* p = (const uint8_t*)h;
    WORD sum = 0;
    // Ten words, so only the first 20 bytes of the header enter the sum.
    for (int i = 0; i < 10; i++) sum ^= U16(p + 2 * i);
    return sum;
}

// The object gets its own copy of the bytes, so the caller keeps ownership of data. Null is
// returned when the check fails or no object can be made.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data)
{
    MetaFileView v;
    if (!CheckWmf(data, size, &v)) return nullptr;
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_METAFILE, &o);
    if (!h) return nullptr;
    o->data.assign(data, data + v.len);
    return (HMETAFILE)h;
}

HMETAFILE GetMetaFile(const char* path)
{
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return nullptr;
    std::vector<uint8_t> d;
    // The file is read in 64 KB pieces up to a limit of about 2 GB, which keeps the total within a
    // UINT. An empty or cut-off file needs no test here, since the check in SetMetaFileBitsEx
    // refuses it.
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && d.size() < ((size_t)1 << 31)) d.insert(d.end(), buf, buf + n);
    fclose(f);
    return SetMetaFileBitsEx((UINT)d.size(), d.data());
}

UINT GetMetaFileBitsEx(HMETAFILE mf, UINT size, void* out)
{
    GdiObj* o = Obj_Get((HGDIOBJ)mf, OBJ_METAFILE);
    if (!o) return 0;
    // A null out asks for the size. A buffer that is too small gets nothing at all, not a part.
    if (!out) return (UINT)o->data.size();
    if (size < o->data.size()) return 0;
    memcpy(out, o->data.data(), o->data.size());
    return (UINT)o->data.size();
}

BOOL DeleteMetaFile(HMETAFILE mf)
{
    if (!Obj_Get((HGDIOBJ)mf, OBJ_METAFILE)) return FALSE;
    Obj_Free((HGDIOBJ)mf);
    return TRUE;
}

BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* t, const METARECORD* rec, UINT)
{
    // The size comes from the record itself, so the caller must own rdSize * 2 bytes at rec.
    if (!rec || !t || rec->rdSize < 3) return FALSE;
    const uint8_t* p = (const uint8_t*)rec + 6;
    size_t n = (size_t)rec->rdSize * 2 - 6;
    WORD f = rec->rdFunction;
    // Checked again because callers can pass records that never went through CheckWmf; the cases
    // below read p without further tests.
    long need = WmfParamBytes(f, p, n);
    if (need < 0) return TRUE;  // a record we do not draw
    if ((size_t)need > n) return FALSE;
    switch (f) {
    case META_EOF: break;
    case META_SAVEDC: SaveDC(hdc); break;
    case META_RESTOREDC: RestoreDC(hdc, S16(p)); break;
    case META_REALIZEPALETTE: RealizePalette(hdc); break;
    case META_SETBKMODE: SetBkMode(hdc, U16(p)); break;
    case META_SETMAPMODE: SetMapMode(hdc, U16(p)); break;
    case META_SETROP2: SetROP2(hdc, U16(p)); break;
    case META_SETPOLYFILLMODE: SetPolyFillMode(hdc, U16(p)); break;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(hdc, U16(p)); break;
    case META_SETTEXTALIGN: SetTextAlign(hdc, U16(p)); break;
    case META_SETBKCOLOR: SetBkColor(hdc, ReadDword(p)); break;
    case META_SETTEXTCOLOR: SetTextColor(hdc, ReadDword(p)); break;
    // Parameters are stored last argument first, so y comes before x.
    case META_SETWINDOWORG: SetWindowOrgEx(hdc, S16(p + 2), S16(p), nullptr); break;
    case META_SETWINDOWEXT: SetWindowExtEx(hdc, S16(p + 2), S16(p), nullptr); break;
    case META_SETVIEWPORTORG: SetViewportOrgEx(hdc, S16(p + 2), S16(p), nullptr); break;
    case META_SETVIEWPORTEXT: SetViewportExtEx(hdc, S16(p + 2), S16(p), nullptr); break;
    case META_OFFSETWINDOWORG: OffsetWindowOrgEx(hdc, S16(p + 2), S16(p), nullptr); break;
    case META_OFFSETVIEWPORTORG: OffsetViewportOrgEx(hdc, S16(p + 2), S16(p), nullptr); break;
    case META_MOVETO: MoveToEx(hdc, S16(p + 2), S16(p), nullptr); break;
    case META_LINETO: LineTo(hdc, S16(p + 2), S16(p)); break;
    // The rectangle 10, 20, 110, 220 is stored as the words 220, 110, 20, 10, hence the falling
    // offsets.
    case META_RECTANGLE: Rectangle(hdc, S16(p + 6), S16(p + 4), S16(p + 2), S16(p)); break;
    case META_ELLIPSE: Ellipse(hdc, S16(p + 6), S16(p + 4), S16(p + 2), S16(p)); break;
    case META_INTERSECTCLIPRECT: IntersectClipRect(hdc, S16(p + 6), S16(p + 4), S16(p + 2), S16(p)); break;
    case META_SETPIXEL: SetPixel(hdc, S16(p + 6), S16(p + 4), ReadDword(p)); break;
    case META_PATBLT: PatBlt(hdc, S16(p + 10), S16(p + 8), S16(p + 6), S16(p + 4), ReadDword(p)); break;
    case META_POLYGON:
    case META_POLYLINE:
    case META_POLYPOLYGON: {
        int polys = f == META_POLYPOLYGON ? U16(p) : 1;
        std::vector<int> counts((size_t)polys);
        const uint8_t* q = p + 2;
        if (f == META_POLYPOLYGON) {
            for (int k = 0; k < polys; k++) counts[(size_t)k] = U16(p + 2 + 2 * k);
            // The points of all polygons follow the table of counts in one run. Unlike other
            // coordinates, each point has x first.
            q = p + 2 + 2 * polys;
        } else {
            counts[0] = U16(p);
        }
        size_t total = 0;
        for (int c : counts) total += (size_t)c;
        std::vector<POINT> pts(total);
        for (size_t i = 0; i < total; i++) pts[i] = {S16(q + 4 * i), S16(q + 4 * i + 2)};
        if (f == META_POLYGON) Polygon(hdc, pts.data(), counts[0]);
        else if (f == META_POLYLINE) Polyline(hdc, pts.data(), counts[0]);
        else PolyPolygon(hdc, pts.data(), counts.data(), polys);
        break;
    }
    case META_TEXTOUT: {
        int len = U16(p);
        // The position sits after the padded string: for 5 characters at is 8, with y at 8 and x
        // at 10.
        size_t at = 2 + (size_t)((len + 1) & ~1);
        TextOut(hdc, S16(p + at + 2), S16(p + at), (const char*)p + 2, len);
        break;
    }
    case META_EXTTEXTOUT: {
        int count = U16(p + 4), opts = U16(p + 6);
        // An 8-byte rectangle stands between the options and the string when either of the bits in
        // 6 is set, so the start of the text moves from 8 to 16.
        TextOut(hdc, S16(p + 2), S16(p), (const char*)p + 8 + ((opts & 6) ? 8 : 0), count);
        break;
    }
    case META_CREATEPENINDIRECT: Keep(t, CreatePen(U16(p), S16(p + 2), ReadDword(p + 6))); break;
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH lb{U16(p), ReadDword(p + 2), U16(p + 6)};
        HBRUSH b = CreateBrushIndirect(&lb);
        // A brush that cannot be made becomes a solid one. An empty slot would be taken by the
        // next object, and every later number would be off.
        Keep(t, b ? b : CreateSolidBrush(lb.lbColor));
        break;
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONT lf{};
        lf.lfHeight = S16(p);
        lf.lfWidth = S16(p + 2);
        lf.lfEscapement = S16(p + 4);
        lf.lfOrientation = S16(p + 6);
        lf.lfWeight = S16(p + 8);
        // Copies eight one-byte fields in one go, which relies on their following lfItalic without
        // gaps in LOGFONT.
        memcpy(&lf.lfItalic, p + 10, 8);
        // The name may be missing (n = 18 gives 0) and is cut to leave the last byte zero, as lf
        // starts cleared.
        size_t face = std::min<size_t>(LF_FACESIZE - 1, n - 18);
        memcpy(lf.lfFaceName, p + 18, face);
        Keep(t, CreateFontIndirect(&lf));
        break;
    }
    case META_CREATEPALETTE: {
        size_t count = U16(p + 2);
        if (count == 0) {
            Keep(t, nullptr);
            break;
        }
        // Rebuilds a LOGPALETTE: version 0x300, the count low byte first, then four bytes an
        // entry. For 256 entries the count bytes are 0 and 1.
        std::vector<uint8_t> block(4 + 4 * count);
        block[0] = 0;
        block[1] = 3;
        block[2] = (uint8_t)count;
        block[3] = (uint8_t)(count >> 8);
        memcpy(block.data() + 4, p + 4, 4 * count);
        Keep(t, CreatePalette((const LOGPALETTE*)block.data()));
        break;
    }
    case META_SETPALENTRIES: {
        // This record names no object; it changes the palette currently selected into hdc,
        // starting at the entry in its first word.
        HGDIOBJ pal = GetCurrentObject(hdc, OBJ_PAL);
        std::vector<PALETTEENTRY> e(U16(p + 2));
        if (!e.empty()) memcpy(e.data(), p + 4, 4 * e.size());
        SetPaletteEntries(pal, U16(p), (UINT)e.size(), e.data());
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: Keep(t, PatternBrushFromDib(hdc, U16(p), p + 4, n - 4)); break;
    case META_SELECTOBJECT: {
        HGDIOBJ o = Slot(t, p);
        if (o) SelectObject(hdc, o);
        break;
    }
    case META_SELECTPALETTE: {
        HGDIOBJ o = Slot(t, p);
        if (o) SelectPalette(hdc, o, FALSE);
        break;
    }
    case META_DELETEOBJECT: {
        UINT i = U16(p);
        if (i < t->count && t->objectHandle[i]) {
            // Put the stock objects back first, so that a selected object can go.
            HGDIOBJ o = t->objectHandle[i];
            if (GetCurrentObject(hdc, OBJ_PEN) == o) SelectObject(hdc, GetStockObject(BLACK_PEN));
            if (GetCurrentObject(hdc, OBJ_BRUSH) == o) SelectObject(hdc, GetStockObject(WHITE_BRUSH));
            if (GetCurrentObject(hdc, OBJ_FONT) == o) SelectObject(hdc, GetStockObject(SYSTEM_FONT));
            if (GetCurrentObject(hdc, OBJ_PAL) == o) SelectPalette(hdc, GetStockObject(DEFAULT_PALETTE), FALSE);
            DeleteObject(o);
            // Frees the number for the next creation, as CheckWmf assumed.
            t->objectHandle[i] = nullptr;
        }
        break;
    }
    case META_STRETCHDIB:
        DrawDib(hdc, p + 22, n - 22, S16(p + 20), S16(p + 18), S16(p + 16), S16(p + 14), S16(p + 12), S16(p + 10),
                S16(p + 8), S16(p + 6), ReadDword(p));
        break;
    case META_DIBSTRETCHBLT:
        DrawDib(hdc, p + 20, n - 20, S16(p + 18), S16(p + 16), S16(p + 14), S16(p + 12), S16(p + 10), S16(p + 8),
                S16(p + 6), S16(p + 4), ReadDword(p));
        break;
    case META_DIBBITBLT:
        // This record has no source size, so the width and height at p + 10 and p + 8 serve for
        // both sides and nothing is scaled.
        DrawDib(hdc, p + 16, n - 16, S16(p + 14), S16(p + 12), S16(p + 10), S16(p + 8), S16(p + 6), S16(p + 4),
                S16(p + 10), S16(p + 8), ReadDword(p));
        break;
    }
    return TRUE;
}

BOOL EnumMetaFile(HDC hdc, HMETAFILE mf, MFENUMPROC proc, intptr_t lParam)
{
    GdiObj* o = Obj_Get((HGDIOBJ)mf, OBJ_METAFILE);
    if (!o || !Dc_Get(hdc)) return FALSE;
    std::vector<uint8_t> bits = o->data;  // the callback may change the records it is given
    MetaFileView v;
    // Run on the copy, so that v points into bits and not into the stored object.
    if (!CheckWmf(bits.data(), bits.size(), &v)) return FALSE;
    // At least one slot, so the table has a valid array even when the header counts no objects.
    std::vector<HGDIOBJ> handles(v.objects ? v.objects : 1, nullptr);
    HANDLETABLE table{handles.data(), (UINT)handles.size()};
    int saved = SaveDC(hdc);
    BOOL ok = TRUE;
    size_t off = sizeof(METAHEADER);
    while (off + 6 <= v.len) {
        METARECORD* rec = (METARECORD*)(bits.data() + off);
        uint32_t words = rec->rdSize;
        WORD func = rec->rdFunction;
        if (func == META_EOF) break;
        if (proc) {
            // With a callback nothing is drawn here; it can pass the record and table on to
            // PlayMetaFileRecord. Returning zero ends the walk, but the cleanup below still runs.
            if (!proc(hdc, &table, rec, (int)table.count, lParam)) {
                ok = FALSE;
                break;
            }
        } else {
            // The result is ignored, so one refused record does not stop the rest.
            PlayMetaFileRecord(hdc, &table, rec, table.count);
        }
        off += (size_t)words * 2;  // the size checked before the callback saw the record
    }
    // Must come before the deletions: it puts the context's earlier objects back, so those from
    // the table are no longer selected when they are deleted.
    RestoreDC(hdc, saved);
    for (HGDIOBJ h : handles)
        if (h) DeleteObject(h);
    return ok;
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE mf) { return EnumMetaFile(hdc, mf, nullptr, 0); }
