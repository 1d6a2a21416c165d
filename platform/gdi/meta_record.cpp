// Metafile recording: contexts that turn drawing calls into Windows metafile records (16-bit
// coordinates) or enhanced metafile records (32-bit), with the object table each format keeps.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"

// Collects drawing calls as metafile records in memory and assembles the finished picture when the
// context is closed. The Rec_ functions encode one call each, in the 16-bit or the 32-bit layout
// as emf says, and append it through WRec or ERec, which also keep the counts for the header.
// Objects get a numbered slot and a creation record at their first selection, and Rec_Deleted
// frees the slot again. The header comes last, since its sizes, bounds and counts are known only
// when CloseMetaFile or CloseEnhMetaFile runs.
struct MetaRecorder {
    bool emf = false;
    std::string path;
    std::vector<uint8_t> buf;    // the records after the header
    std::vector<HGDIOBJ> slots;  // object number -> handle (null: free); enhanced: number 0 is the file
    // The greatest length slots has reached; the header tells a player how large an object table
    // it needs.
    size_t maxSlots = 0;
    // The largest record goes into the 16-bit header, the number of records into the enhanced one.
    uint32_t maxRecordWords = 0, records = 0;
    bool haveFrame = false, haveBounds = false;
    // bounds is in device units and has meaning only while haveBounds is set; Grow maintains it
    // for enhanced recording.
    RECT frame{0, 0, 0, 0}, bounds{0, 0, 0, 0};
    // Size of the reference device in pixels and in millimeters, used to turn bounds into a frame.
    int refW = 0, refH = 0, refMmW = 0, refMmH = 0;
    std::string desc;
};

void Meta_FreeRecorder(MetaRecorder* r) { delete r; }

bool Rec_Is(const Dc* dc) { return dc->rec != nullptr; }

namespace {

// Low byte first, whatever the host order: 0x1234 is stored as 34 12. Higher bits are dropped.
void P16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}
void P32(std::vector<uint8_t>& v, uint32_t x)
{
    P16(v, x & 0xFFFF);
    P16(v, x >> 16);
}
// Limits instead of wrapping, so a far coordinate stays on its side: 40000 becomes 32767, where a
// plain cast would give -25536.
int16_t C16(int v) { return (int16_t)std::max(-32768, std::min(32767, v)); }

// The size is counted in 16-bit words and includes the three words of size and function. Five
// parameter bytes are padded to six and give 3 + 3 = 6 words.
void WRec(MetaRecorder* r, WORD func, std::vector<uint8_t> params)
{
    if (params.size() & 1) params.push_back(0);
    uint32_t words = 3 + (uint32_t)(params.size() / 2);
    P32(r->buf, words);
    P16(r->buf, func);
    r->buf.insert(r->buf.end(), params.begin(), params.end());
    r->maxRecordWords = std::max(r->maxRecordWords, words);
    r->records++;
}

// Writes the values in the order given. Windows metafile records mostly store the arguments of a
// call last to first, and the callers list them that way.
void WRec16(MetaRecorder* r, WORD func, std::initializer_list<int> words)
{
    std::vector<uint8_t> p;
    for (int w : words) P16(p, (uint16_t)w);
    WRec(r, func, std::move(p));
}

// Here the size is in bytes and includes the 8 bytes of type and size. A body of 10 bytes is
// padded to 12 and the record says 20.
void ERec(MetaRecorder* r, DWORD type, std::vector<uint8_t> body)
{
    while (body.size() % 4) body.push_back(0);
    P32(r->buf, type);
    P32(r->buf, (uint32_t)body.size() + 8);
    r->buf.insert(r->buf.end(), body.begin(), body.end());
    r->records++;
}

// The 64-bit values let signed coordinates and unsigned flags share one list; the low 32 bits are
// stored, so -1 becomes 0xFFFFFFFF.
void ERec32(MetaRecorder* r, DWORD type, std::initializer_list<int64_t> values)
{
    std::vector<uint8_t> b;
    for (int64_t v : values) P32(b, (uint32_t)v);
    ERec(r, type, std::move(b));
}

// Maps the point with the mapping in force now, so it must run before a later change of origin or
// extent. The first point replaces the empty rectangle; otherwise 0,0 would always be part of the
// bounds.
void Grow(Dc* dc, int x, int y)
{
    MetaRecorder* r = dc->rec;
    POINT p = Dc_MapPt(dc, x, y);
    if (!r->haveBounds) {
        r->bounds = {p.x, p.y, p.x, p.y};
        r->haveBounds = true;
        return;
    }
    r->bounds.left = std::min(r->bounds.left, p.x);
    r->bounds.top = std::min(r->bounds.top, p.y);
    r->bounds.right = std::max(r->bounds.right, p.x);
    r->bounds.bottom = std::max(r->bounds.bottom, p.y);
}

void PutRect(std::vector<uint8_t>& b, int l, int t, int r, int bt)
{
    P32(b, (uint32_t)l);
    P32(b, (uint32_t)t);
    P32(b, (uint32_t)r);
    P32(b, (uint32_t)bt);
}

int StockIndex(HGDIOBJ obj)
{
    for (int i = 0; i <= STOCK_LAST; i++)
        if (i != 9 && GetStockObject(i) == obj) return i;
    return -1;
}

// The packed DIB of a pattern brush: 1 bit for monochrome patterns, else 24 bits.
std::vector<uint8_t> PatternDib(const Raster& pat)
{
    std::vector<uint8_t> dib;
    // The two-entry color table of the 1-bit form: black first, then white.
    RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    Dib_Encode(pat.px.data(), pat.w, pat.h, pat.mono ? 1 : 24, BI_RGB, bw, 2, &dib);
    return dib;
}

// Writes the creation record of an object into the next free slot and returns the slot.
int CreateSlot(MetaRecorder* r, HGDIOBJ obj)
{
    GdiObj* o = Obj_Get(obj, 0);
    if (!o) return -1;
    // Takes the lowest free number, starting at 1 for enhanced files. A 16-bit creation record
    // carries no number; the player assigns the lowest free one itself, so this search must follow
    // the same rule or later selections would name the wrong object.
    size_t slot = r->emf ? 1 : 0;
    while (slot < r->slots.size() && r->slots[slot]) slot++;
    if (slot >= r->slots.size()) r->slots.resize(slot + 1, nullptr);
    // Claimed before the kind is known; the default cases below give the slot back when the object
    // cannot be recorded.
    r->slots[slot] = obj;
    r->maxSlots = std::max(r->maxSlots, r->slots.size());
    std::vector<uint8_t> b;
    if (!r->emf) {
        switch (o->kind) {
        case OBJ_PEN:
            P16(b, o->pen.lopnStyle);
            P16(b, (uint16_t)C16(o->pen.lopnWidth.x));
            // The width is stored as a point of which only x is used.
            P16(b, 0);
            P32(b, o->pen.lopnColor);
            WRec(r, META_CREATEPENINDIRECT, b);
            break;
        case OBJ_BRUSH:
            if (o->brush.lbStyle == BS_PATTERN && o->pattern) {
                // A monochrome pattern keeps the plain pattern style, while a colored one is
                // marked as a DIB pattern.
                P16(b, o->pattern->mono ? BS_PATTERN : BS_DIBPATTERNPT);
                P16(b, DIB_RGB_COLORS);
                std::vector<uint8_t> dib = PatternDib(*o->pattern);
                b.insert(b.end(), dib.begin(), dib.end());
                WRec(r, META_DIBCREATEPATTERNBRUSH, b);
            } else {
                P16(b, o->brush.lbStyle);
                P32(b, o->brush.lbColor);
                P16(b, o->brush.lbHatch);
                WRec(r, META_CREATEBRUSHINDIRECT, b);
            }
            break;
        case OBJ_FONT: {
            const LOGFONT& f = o->font;
            for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
                P16(b, (uint16_t)C16(v));
            for (BYTE v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                           f.lfQuality, f.lfPitchAndFamily})
                b.push_back(v);
            // The whole fixed-size name field is copied, terminator and remainder included.
            b.insert(b.end(), f.lfFaceName, f.lfFaceName + LF_FACESIZE);
            WRec(r, META_CREATEFONTINDIRECT, b);
            break;
        }
        case OBJ_PAL:
            P16(b, 0x300);
            P16(b, (uint32_t)o->pal.size());
            for (const PALETTEENTRY& e : o->pal) b.insert(b.end(), {e.peRed, e.peGreen, e.peBlue, e.peFlags});
            WRec(r, META_CREATEPALETTE, b);
            break;
        default: r->slots[slot] = nullptr; return -1;
        }
        return (int)slot;
    }
    // Enhanced creation records name their slot explicitly, ahead of the object's own data.
    P32(b, (uint32_t)slot);
    switch (o->kind) {
    case OBJ_PEN:
        P32(b, o->pen.lopnStyle);
        P32(b, (uint32_t)o->pen.lopnWidth.x);
        P32(b, 0);
        P32(b, o->pen.lopnColor);
        ERec(r, EMR_CREATEPEN, b);
        break;
    case OBJ_BRUSH:
        if (o->brush.lbStyle == BS_PATTERN && o->pattern) {
            std::vector<uint8_t> dib = PatternDib(*o->pattern);
            // The bitmap header takes 40 bytes, and a monochrome pattern adds two 4-byte colors,
            // which makes 48.
            size_t bmi = 40 + (o->pattern->mono ? 8 : 0);
            P32(b, DIB_RGB_COLORS);
            // Offset of the bitmap header from the record start: 8 bytes of type and size plus six
            // 32-bit fields. For an 8 by 8 monochrome pattern the bits then begin at 32 + 48 = 80.
            P32(b, 32);
            P32(b, (uint32_t)bmi);
            P32(b, (uint32_t)(32 + bmi));
            P32(b, (uint32_t)(dib.size() - bmi));
            b.insert(b.end(), dib.begin(), dib.end());
            ERec(r, EMR_CREATEDIBPATTERNBRUSHPT, b);
        } else {
            P32(b, o->brush.lbStyle);
            P32(b, o->brush.lbColor);
            P32(b, o->brush.lbHatch);
            ERec(r, EMR_CREATEBRUSHINDIRECT, b);
        }
        break;
    case OBJ_FONT: {
        const LOGFONT& f = o->font;
        for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) P32(b, (uint32_t)v);
        for (BYTE v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                       f.lfQuality, f.lfPitchAndFamily})
            b.push_back(v);
        // Each character is widened to 16 bits; the unsigned cast keeps codes from 0x80 up from
        // being sign-extended.
        for (int i = 0; i < LF_FACESIZE; i++) P16(b, (unsigned char)f.lfFaceName[i]);
        ERec(r, EMR_EXTCREATEFONTINDIRECTW, b);
        break;
    }
    case OBJ_PAL:
        P16(b, 0x300);
        P16(b, (uint32_t)o->pal.size());
        for (const PALETTEENTRY& e : o->pal) b.insert(b.end(), {e.peRed, e.peGreen, e.peBlue, e.peFlags});
        ERec(r, EMR_CREATEPALETTE, b);
        break;
    default: r->slots[slot] = nullptr; return -1;
    }
    return (int)slot;
}

}  // namespace

void Rec_Select(Dc* dc, HGDIOBJ obj)
{
    MetaRecorder* r = dc->rec;
    GdiObj* o = Obj_Get(obj, 0);
    if (!o) return;
    bool pal = o->kind == OBJ_PAL;
    if (r->emf) {
        int stock = StockIndex(obj);
        if (stock >= 0) {
            // Enhanced files refer to stock objects by a flagged index, so these take no slot and
            // need no creation record: stock object 5 is written as 0x80000005. The 16-bit format
            // has no such numbers, so there a stock object is created like any other.
            ERec32(r, pal ? EMR_SELECTPALETTE : EMR_SELECTOBJECT, {(int64_t)(ENHMETA_STOCK_OBJECT | (uint32_t)stock)});
            return;
        }
    }
    int slot = -1;
    // An object that already has a slot is selected again by number, without a second creation
    // record.
    for (size_t i = 0; i < r->slots.size(); i++)
        if (r->slots[i] == obj) slot = (int)i;
    // The creation record is written inside this call and so precedes the selection that refers to
    // it.
    if (slot < 0) slot = CreateSlot(r, obj);
    if (slot < 0) return;
    if (r->emf) ERec32(r, pal ? EMR_SELECTPALETTE : EMR_SELECTOBJECT, {slot});
    else WRec16(r, pal ? META_SELECTPALETTE : META_SELECTOBJECT, {slot});
}

void Rec_Deleted(HGDIOBJ obj)
{
    // The object may have been recorded in several open metafiles, so each context is visited. The
    // lambda captures nothing and receives the handle through arg.
    Obj_ForEachDc(
        [](Dc* dc, HDC, void* arg) {
            MetaRecorder* r = dc->rec;
            if (!r) return;
            for (size_t i = 0; i < r->slots.size(); i++) {
                if (r->slots[i] != (HGDIOBJ)arg) continue;
                if (r->emf) ERec32(r, EMR_DELETEOBJECT, {(int64_t)i});
                else WRec16(r, META_DELETEOBJECT, {(int)i});
                // Frees the number for reuse. If the handle stayed here, a later object with the
                // same handle value would be taken for the deleted one.
                r->slots[i] = nullptr;
            }
        },
        obj);
}

void Rec_Simple(Dc* dc, int what, int32_t a)
{
    MetaRecorder* r = dc->rec;
    if (r->emf) {
        DWORD t = 0;
        switch (what) {
        case REC_BKCOLOR: t = EMR_SETBKCOLOR; break;
        case REC_TEXTCOLOR: t = EMR_SETTEXTCOLOR; break;
        case REC_BKMODE: t = EMR_SETBKMODE; break;
        case REC_ROP2: t = EMR_SETROP2; break;
        case REC_FILLMODE: t = EMR_SETPOLYFILLMODE; break;
        case REC_MAPMODE: t = EMR_SETMAPMODE; break;
        case REC_TEXTALIGN: t = EMR_SETTEXTALIGN; break;
        case REC_STRETCHMODE: t = EMR_SETSTRETCHBLTMODE; break;
        // Saving and realizing carry no parameter and return at once; the other known codes share
        // the single 32-bit value written after the switch. Unknown codes write nothing.
        case REC_SAVEDC: ERec(r, EMR_SAVEDC, {}); return;
        case REC_RESTOREDC: t = EMR_RESTOREDC; break;
        case REC_REALIZE: ERec(r, EMR_REALIZEPALETTE, {}); return;
        default: return;
        }
        ERec32(r, t, {a});
        return;
    }
    switch (what) {
    // A color takes two words, low word first: 0x00FF8040 is written as 0x8040, then 0x00FF.
    case REC_BKCOLOR: WRec16(r, META_SETBKCOLOR, {a & 0xFFFF, (a >> 16) & 0xFFFF}); break;
    case REC_TEXTCOLOR: WRec16(r, META_SETTEXTCOLOR, {a & 0xFFFF, (a >> 16) & 0xFFFF}); break;
    case REC_BKMODE: WRec16(r, META_SETBKMODE, {a}); break;
    case REC_ROP2: WRec16(r, META_SETROP2, {a}); break;
    case REC_FILLMODE: WRec16(r, META_SETPOLYFILLMODE, {a}); break;
    case REC_MAPMODE: WRec16(r, META_SETMAPMODE, {a}); break;
    case REC_TEXTALIGN: WRec16(r, META_SETTEXTALIGN, {a}); break;
    case REC_STRETCHMODE: WRec16(r, META_SETSTRETCHBLTMODE, {a}); break;
    case REC_SAVEDC: WRec16(r, META_SAVEDC, {}); break;
    case REC_RESTOREDC: WRec16(r, META_RESTOREDC, {a}); break;
    case REC_REALIZE: WRec16(r, META_REALIZEPALETTE, {}); break;
    }
}

void Rec_Point(Dc* dc, int what, int32_t x, int32_t y)
{
    MetaRecorder* r = dc->rec;
    if (r->emf) {
        switch (what) {
        case REC_WINORG: ERec32(r, EMR_SETWINDOWORGEX, {x, y}); break;
        case REC_WINEXT: ERec32(r, EMR_SETWINDOWEXTEX, {x, y}); break;
        case REC_VPORG: ERec32(r, EMR_SETVIEWPORTORGEX, {x, y}); break;
        case REC_VPEXT: ERec32(r, EMR_SETVIEWPORTEXTEX, {x, y}); break;
        // Enhanced files have no record for moving an origin by an offset, so the resulting origin
        // is written instead. The context must already hold the new origin when this is called.
        case REC_OFFWINORG: ERec32(r, EMR_SETWINDOWORGEX, {dc->s.winOrg.x, dc->s.winOrg.y}); break;
        case REC_OFFVPORG: ERec32(r, EMR_SETVIEWPORTORGEX, {dc->s.vpOrg.x, dc->s.vpOrg.y}); break;
        case REC_MOVETO: ERec32(r, EMR_MOVETOEX, {x, y}); break;
        case REC_LINETO:
            // The line starts at the current position, so this must run before the context moves
            // it to the end point.
            Grow(dc, dc->s.cur.x, dc->s.cur.y);
            Grow(dc, x, y);
            ERec32(r, EMR_LINETO, {x, y});
            break;
        }
        return;
    }
    // Indexed by the REC_ code, so the order must follow the values 1 to 8; entry 0 is only a
    // filler.
    static const WORD funcs[] = {
        0,           META_SETWINDOWORG, META_SETWINDOWEXT,    META_SETVIEWPORTORG,   META_SETVIEWPORTEXT,
        META_MOVETO, META_LINETO,       META_OFFSETWINDOWORG, META_OFFSETVIEWPORTORG};
    if (what < 1 || what > 8) return;
    // y comes before x, and both are limited to 16 bits.
    WRec16(r, funcs[what], {C16(y), C16(x)});
}

// pts holds the points of all polygons one after another, and counts has polys entries whose sum
// is the number of points read.
void Rec_Poly(Dc* dc, int what, const POINT* pts, const int* counts, int polys)
{
    MetaRecorder* r = dc->rec;
    size_t total = 0;
    for (int k = 0; k < polys; k++) total += (size_t)counts[k];
    std::vector<uint8_t> b;
    if (r->emf) {
        for (size_t i = 0; i < total; i++) Grow(dc, pts[i].x, pts[i].y);
        // Written after the points have been added, so the rectangle covers everything recorded so
        // far, this shape included.
        PutRect(b, r->bounds.left, r->bounds.top, r->bounds.right, r->bounds.bottom);
        if (what == REC_POLYPOLYGON) {
            P32(b, (uint32_t)polys);
            P32(b, (uint32_t)total);
            for (int k = 0; k < polys; k++) P32(b, (uint32_t)counts[k]);
        } else {
            P32(b, (uint32_t)total);
        }
        for (size_t i = 0; i < total; i++) {
            P32(b, (uint32_t)pts[i].x);
            P32(b, (uint32_t)pts[i].y);
        }
        ERec(r, what == REC_POLYLINE ? EMR_POLYLINE : what == REC_POLYGON ? EMR_POLYGON : EMR_POLYPOLYGON, b);
        return;
    }
    if (total > 32000) return;  // beyond what a 16-bit count holds
    if (what == REC_POLYPOLYGON) {
        P16(b, (uint32_t)polys);
        for (int k = 0; k < polys; k++) P16(b, (uint32_t)counts[k]);
    } else {
        P16(b, (uint32_t)total);
    }
    for (size_t i = 0; i < total; i++) {
        // Point arrays keep x before y, unlike the parameters of simple calls.
        P16(b, (uint16_t)C16(pts[i].x));
        P16(b, (uint16_t)C16(pts[i].y));
    }
    WRec(r, what == REC_POLYLINE ? META_POLYLINE : what == REC_POLYGON ? META_POLYGON : META_POLYPOLYGON, b);
}

void Rec_Box(Dc* dc, int what, int l, int t, int rr, int bt)
{
    MetaRecorder* r = dc->rec;
    if (r->emf) {
        // Clipping draws nothing, so it must not widen the bounds.
        if (what != REC_INTERSECTCLIP) {
            Grow(dc, l, t);
            Grow(dc, rr, bt);
        }
        ERec32(r,
               what == REC_RECTANGLE ? EMR_RECTANGLE
               : what == REC_ELLIPSE ? EMR_ELLIPSE
                                     : EMR_INTERSECTCLIPRECT,
               {l, t, rr, bt});
        return;
    }
    // Stored last to first: bottom, right, top, left.
    WRec16(r,
           what == REC_RECTANGLE ? META_RECTANGLE
           : what == REC_ELLIPSE ? META_ELLIPSE
                                 : META_INTERSECTCLIPRECT,
           {C16(bt), C16(rr), C16(t), C16(l)});
}

void Rec_SetPixel(Dc* dc, int x, int y, COLORREF c)
{
    MetaRecorder* r = dc->rec;
    if (r->emf) {
        Grow(dc, x, y);
        ERec32(r, EMR_SETPIXELV, {x, y, c});
        return;
    }
    // The color comes first as low and high word, then y and x.
    WRec16(r, META_SETPIXEL, {(int)(c & 0xFFFF), (int)(c >> 16), C16(y), C16(x)});
}

void Rec_TextOut(Dc* dc, int x, int y, const char* s, int n)
{
    MetaRecorder* r = dc->rec;
    std::vector<uint8_t> b;
    if (r->emf) {
        Grow(dc, x, y);
        PutRect(b, r->bounds.left, r->bounds.top, r->bounds.right, r->bounds.bottom);
        P32(b, 1);  // compatible graphics mode
        P32(b, 0);
        P32(b, 0);  // scales (unused in that mode)
        P32(b, (uint32_t)x);
        P32(b, (uint32_t)y);
        P32(b, (uint32_t)n);
        // 8 bytes of type and size, 16 of bounds, 12 of mode and scales and 40 of text fields make
        // 76. Adding a field above or below would move the string and change this number.
        P32(b, 76);  // string offset from the record start
        P32(b, 0);   // options
        PutRect(b, 0, 0, -1, -1);
        // The string length in bytes, rounded up to a multiple of 4. Five characters take 10
        // bytes, padded to 12, so the spacing array starts at 88; the padding loop below has to
        // reach the same place.
        size_t strBytes = ((size_t)n * 2 + 3) / 4 * 4;
        P32(b, (uint32_t)(76 + strBytes));  // no spacing array is given: offset to its place, all zero
        for (int i = 0; i < n; i++) P16(b, (unsigned char)s[i]);
        while ((b.size() + 8) % 4) b.push_back(0);
        for (int i = 0; i < n; i++) P32(b, 0);
        ERec(r, EMR_EXTTEXTOUTW, b);
        return;
    }
    // Longer strings are cut so that the count fits its signed 16-bit field.
    if (n > 32000) n = 32000;
    P16(b, (uint32_t)n);
    b.insert(b.end(), s, s + n);
    // The string is padded to an even length so that the coordinates after it start on a word
    // boundary.
    if (n & 1) b.push_back(0);
    P16(b, (uint16_t)C16(y));
    P16(b, (uint16_t)C16(x));
    WRec(r, META_TEXTOUT, b);
}

void Rec_StretchDib(Dc* dc, int x, int y, int w, int h, const Raster& src, int sx, int sy, int sw, int sh, DWORD rop)
{
    MetaRecorder* r = dc->rec;
    // The part of the source that is shown, as a 24-bit DIB of its own.
    if (sw < 0) {
        // A negative source width means mirroring. It is moved to the destination so that the
        // source box runs forward: sx 10, sw -4, x 20, w 8 becomes sx 6, sw 4, x 28, w -8, which
        // covers the same pixels in reverse. The height is treated alike.
        sx += sw;
        sw = -sw;
        w = -w;
        x -= w;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        h = -h;
        y -= h;
    }
    // Only the part of the source that exists is kept (a larger box would only add white).
    if (sw > src.w) sw = src.w;
    if (sh > src.h) sh = src.h;
    if (sw <= 0 || sh <= 0) return;
    // Starts out white, so positions outside the source stay white in the copy.
    std::vector<uint32_t> crop((size_t)sw * sh, 0xFFFFFF);
    for (int yy = 0; yy < sh; yy++)
        for (int xx = 0; xx < sw; xx++) {
            int X = sx + xx, Y = sy + yy;
            // sx and sy may be negative or reach past the edge, so each pixel is checked before it
            // is read.
            if (X >= 0 && Y >= 0 && X < src.w && Y < src.h) crop[(size_t)yy * sw + xx] = src.px[(size_t)Y * src.w + X];
        }
    std::vector<uint8_t> dib;
    if (!Dib_Encode(crop.data(), sw, sh, 24, BI_RGB, nullptr, 0, &dib)) return;
    std::vector<uint8_t> b;
    if (r->emf) {
        Grow(dc, x, y);
        Grow(dc, x + w, y + h);
        PutRect(b, r->bounds.left, r->bounds.top, r->bounds.right, r->bounds.bottom);
        // The source origin is 0,0 because the crop already starts at the wanted pixel.
        for (int v : {x, y, 0, 0, sw, sh}) P32(b, (uint32_t)v);
        // The bitmap header follows 8 bytes of type and size, 16 of bounds and fourteen 32-bit
        // fields, at 80. It is 40 bytes long, so the pixels start at 120.
        P32(b, 80);
        P32(b, 40);
        P32(b, 120);
        P32(b, (uint32_t)(dib.size() - 40));
        P32(b, DIB_RGB_COLORS);
        P32(b, rop);
        P32(b, (uint32_t)w);
        P32(b, (uint32_t)h);
        b.insert(b.end(), dib.begin(), dib.end());
        ERec(r, EMR_STRETCHDIBITS, b);
        return;
    }
    P32(b, rop);
    P16(b, DIB_RGB_COLORS);
    // Source height, width, y and x, then the same four for the destination, again last to first.
    for (int v : {sh, sw, 0, 0, h, w, y, x}) P16(b, (uint16_t)C16(v));
    b.insert(b.end(), dib.begin(), dib.end());
    WRec(r, META_STRETCHDIB, b);
}

void Rec_PatBlt(Dc* dc, int x, int y, int w, int h, DWORD rop)
{
    MetaRecorder* r = dc->rec;
    if (r->emf) {
        Grow(dc, x, y);
        Grow(dc, x + w, y + h);
        std::vector<uint8_t> b;
        PutRect(b, r->bounds.left, r->bounds.top, r->bounds.right, r->bounds.bottom);
        for (int v : {x, y, w, h}) P32(b, (uint32_t)v);
        // The enhanced form of a pattern fill is a bit block transfer without a source bitmap.
        P32(b, rop);
        P32(b, 0);
        P32(b, 0);
        // Identity source transform (floats 1, 0, 0, 1, 0, 0).
        for (uint32_t f : {0x3F800000u, 0u, 0u, 0x3F800000u, 0u, 0u}) P32(b, f);
        // The source color, usage, offsets and sizes are all zero, which says that no bitmap
        // follows.
        for (int i = 0; i < 6; i++) P32(b, 0);
        ERec(r, EMR_BITBLT, b);
        return;
    }
    WRec16(r, META_PATBLT, {(int)(rop & 0xFFFF), (int)(rop >> 16), C16(h), C16(w), C16(y), C16(x)});
}

void Rec_ClipRgn(Dc* dc, const RECT* rc)
{
    MetaRecorder* r = dc->rec;
    if (!r->emf) return;  // Windows metafiles keep no region here; their pictures are not clipped by it
    std::vector<uint8_t> b;
    // A null rectangle is written as a copy of no region data, which removes the clip region on
    // playback.
    if (!rc) {
        P32(b, 0);
        P32(b, RGN_COPY);
    } else {
        // 32 bytes of region header and one rectangle of 16 bytes. The rectangle is written twice,
        // first as the bounds of the region and then as its only member.
        P32(b, 48);
        P32(b, RGN_COPY);
        P32(b, 32);  // region data header: size, rectangles, count, bytes, bounds
        P32(b, 1);
        P32(b, 1);
        P32(b, 16);
        PutRect(b, rc->left, rc->top, rc->right, rc->bottom);
        PutRect(b, rc->left, rc->top, rc->right, rc->bottom);
    }
    ERec(r, EMR_EXTSELECTCLIPRGN, b);
}

// --- creating and closing -------------------------------------------------------------------------

HDC CreateMetaFile(const char* path)
{
    if (path) {
        // Opening the file now makes a path that cannot be written fail at creation. An existing
        // file is emptied here; the content follows when the metafile is closed.
        FILE* f = fopen(path, "wb");
        if (!f) return nullptr;
        fclose(f);
    }
    Dc* dc;
    HDC h = Dc_New(DCK_WMF, &dc);
    if (!h) return nullptr;
    Dc_ScreenCaps(dc);
    dc->rec = new MetaRecorder();
    if (path) dc->rec->path = path;
    return h;
}

HMETAFILE CloseMetaFile(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || dc->kind != DCK_WMF || !dc->rec) return nullptr;
    MetaRecorder* r = dc->rec;
    // Has to come before the header is filled in, because the end record counts in its size and
    // largest-record fields.
    WRec16(r, META_EOF, {});
    std::vector<uint8_t> all;
    METAHEADER mh;
    // Type 1 is a metafile in memory, type 2 one on disk.
    mh.mtType = r->path.empty() ? 1 : 2;
    mh.mtHeaderSize = 9;
    mh.mtVersion = 0x300;
    // Measured in 16-bit words, header included. With nothing but the end record this is (18 + 6)
    // / 2 = 12.
    mh.mtSize = (DWORD)((sizeof mh + r->buf.size()) / 2);
    mh.mtNoObjects = (WORD)std::max<size_t>(1, r->maxSlots);
    mh.mtMaxRecord = r->maxRecordWords;
    mh.mtNoParameters = 0;
    all.resize(sizeof mh);
    memcpy(all.data(), &mh, sizeof mh);
    all.insert(all.end(), r->buf.begin(), r->buf.end());
    // Path and bytes are taken out before DeleteDC, and r is not used after it.
    std::string path = r->path;
    DeleteDC(hdc);
    if (!path.empty()) {
        FILE* f = fopen(path.c_str(), "wb");
        bool ok = f && fwrite(all.data(), 1, all.size(), f) == all.size();
        if (f && fclose(f) != 0) ok = false;
        // The recording context is gone by now, so a failed write cannot be retried by closing
        // again.
        if (!ok) return nullptr;
    }
    return SetMetaFileBitsEx((UINT)all.size(), all.data());
}

HDC CreateEnhMetaFile(HDC ref, const char* path, const RECT* frame, const char* description)
{
    // A null reference is allowed and means the screen, while a handle that does not resolve
    // fails.
    Dc* rd = ref ? Dc_Get(ref) : nullptr;
    if (ref && !rd) return nullptr;
    if (path) {
        FILE* f = fopen(path, "wb");
        if (!f) return nullptr;
        fclose(f);
    }
    // Without a reference, a temporary raster context supplies the device figures; it is deleted
    // once they have been copied.
    HDC screen = rd ? nullptr : Dc_CreateRaster(0, 0);
    HDC from = rd ? ref : screen;
    Dc* dc;
    HDC h = Dc_New(DCK_EMF, &dc);
    if (!h) return nullptr;
    Dc* fd = Dc_Get(from);
    dc->dpiX = fd->dpiX;
    dc->dpiY = fd->dpiY;
    dc->horzRes = fd->horzRes;
    dc->vertRes = fd->vertRes;
    MetaRecorder* r = new MetaRecorder();
    r->emf = true;
    // Number 0 stands for the metafile itself, so it is present from the start and CreateSlot
    // begins its search behind it.
    r->slots.assign(1, nullptr);
    r->maxSlots = 1;
    if (path) r->path = path;
    if (frame) {
        r->haveFrame = true;
        r->frame = *frame;
    }
    r->refW = GetDeviceCaps(from, HORZRES);
    r->refH = GetDeviceCaps(from, VERTRES);
    r->refMmW = GetDeviceCaps(from, HORZSIZE);
    r->refMmH = GetDeviceCaps(from, VERTSIZE);
    if (description) r->desc = description;
    dc->rec = r;
    if (screen) DeleteDC(screen);
    return h;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || dc->kind != DCK_EMF || !dc->rec) return nullptr;
    MetaRecorder* r = dc->rec;
    // No palette entries, their offset of 16, and the length of this record repeated at its end: 8
    // + 12 = 20 bytes.
    ERec32(r, EMR_EOF, {0, 16, 20});
    std::vector<uint8_t> desc;
    for (char c : r->desc) P16(desc, (unsigned char)c);
    // The description is stored as 16-bit characters with one terminator and padded to 4 bytes.
    // "ab" takes 6 bytes, padded to 8, while nDescription counts 3.
    if (!r->desc.empty()) P16(desc, 0);
    while (desc.size() % 4) desc.push_back(0);
    ENHMETAHEADER h{};
    h.iType = EMR_HEADER;
    // The description belongs to the header record, so the first drawing record follows it.
    h.nSize = (DWORD)(sizeof h + desc.size());
    // When nothing was drawn, right and bottom lie before left and top, which marks the bounds as
    // empty.
    h.rclBounds = r->haveBounds ? r->bounds : RECT{0, 0, -1, -1};
    if (r->haveFrame) {
        h.rclFrame = r->frame;
    } else {
        RECT b = r->haveBounds ? r->bounds : RECT{0, 0, 0, 0};
        // Converts device pixels to hundredths of a millimeter: 960 of 1920 pixels on a width of
        // 508 mm gives 25400. The product is formed in 64 bits so it cannot overflow, and a device
        // size of 0 gives 0.
        auto mm = [](int px, int mmTotal, int pxTotal) {
            return pxTotal ? (LONG)((int64_t)px * mmTotal * 100 / pxTotal) : 0;
        };
        h.rclFrame = {mm(b.left, r->refMmW, r->refW), mm(b.top, r->refMmH, r->refH), mm(b.right, r->refMmW, r->refW),
                      mm(b.bottom, r->refMmH, r->refH)};
    }
    h.dSignature = ENHMETA_SIGNATURE;
    h.nVersion = 0x10000;
    h.nBytes = (DWORD)(h.nSize + r->buf.size());
    // The header is itself a record but did not pass through ERec, so it is added here.
    h.nRecords = r->records + 1;
    h.nHandles = (WORD)std::max<size_t>(1, r->maxSlots);
    h.nDescription = r->desc.empty() ? 0 : (DWORD)r->desc.size() + 1;
    h.offDescription = r->desc.empty() ? 0 : (DWORD)sizeof h;
    h.szlDevice = {r->refW, r->refH};
    h.szlMillimeters = {r->refMmW, r->refMmH};
    std::vector<uint8_t> all(sizeof h);
    memcpy(all.data(), &h, sizeof h);
    all.insert(all.end(), desc.begin(), desc.end());
    all.insert(all.end(), r->buf.begin(), r->buf.end());
    std::string path = r->path;
    DeleteDC(hdc);
    if (!path.empty()) {
        FILE* f = fopen(path.c_str(), "wb");
        // A short write or a failed close makes the call return null, although the context has
        // already been deleted.
        bool ok = f && fwrite(all.data(), 1, all.size(), f) == all.size();
        if (f && fclose(f) != 0) ok = false;
        if (!ok) return nullptr;
    }
    return SetEnhMetaFileBits((UINT)all.size(), all.data());
}
