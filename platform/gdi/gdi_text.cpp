// Text through FreeType with the DejaVu faces: font matching by face name and family, metrics,
// extents and TextOut with horizontal and vertical alignment, opaque or transparent.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/gdi/gdi_internal.h"

namespace {

// Turns logical fonts into sized FreeType faces and uses them to measure, enumerate and draw
// single-byte text. SizeFont is the common path: it reads the font selected in a context, lets
// MatchFace choose a family and LoadFace open the file, then sets the pixel size on that face.
// Faces are cached in g_font and shared by all contexts, so a size or a loaded glyph lasts only
// until the next use of the same face; the functions that measure or draw therefore call SizeFont
// anew. TextOut hands recording contexts to Rec_TextOut before any font is touched.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct FaceFile {
    const char* face;     // face name as enumerated
    // The index is the style number SizeFont computes, 1 for bold plus 2 for italic, so the order
    // must stay.
    const char* file[4];  // regular, bold, italic, bold italic
    BYTE pitchFamily;
};

// The positions are fixed: MatchFace returns 0, 1 and 2 as literals, the aliases point at them,
// and FontState and EnumFontFamilies count on three entries.
const FaceFile kFaces[] = {
    {"DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
     VARIABLE_PITCH | FF_SWISS},
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"},
     FIXED_PITCH | FF_MODERN},
    {"DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"},
     VARIABLE_PITCH | FF_ROMAN},
};

// Face names that older documents and settings ask for, answered by the nearest DejaVu face the
// way font aliases do, so that sans, serif and fixed families keep their distinct looks. They
// are enumerated like installed faces.
struct FaceAlias {
    const char* face;
    int target;  // index into kFaces
};
const FaceAlias kAliases[] = {
    {"Arial", 0},           {"Helvetica", 0}, {"MS Sans Serif", 0},      {"Century Gothic", 0},
    {"Times New Roman", 2}, {"MS Serif", 2},  {"Lucida Handwriting", 2}, {"Courier New", 1},
};
constexpr int kAliasCount = (int)(sizeof kAliases / sizeof kAliases[0]);

// A slot with tried set and a null face is a file that did not open; it is not tried again until
// Font_Reset.
struct FontState {
    FT_Library lib = nullptr;
    FT_Face faces[3][4] = {};
    bool tried[3][4] = {};
};
FontState g_font;

// A name shorter than the prefix fails at its terminating null, so the loop never reads past the
// end of s. The casts keep bytes from 0x80 up in the range tolower accepts.
bool StartsWithNoCase(const char* s, const char* prefix)
{
    for (; *prefix; s++, prefix++)
        if (tolower((unsigned char)*s) != tolower((unsigned char)*prefix)) return false;
    return true;
}

// Which of our faces stands in for a logical font: an installed face by name, else by the
// pitch and family the font asks for, else by well-known kinds of face names.
int MatchFace(const LOGFONT& lf)
{
    const char* name = lf.lfFaceName;
    // "DejaVu Sans" is a prefix of "DejaVu Sans Mono", so index 0 must come last or the fixed face
    // would be matched as the plain one.
    static const int kLongestFirst[3] = {1, 2, 0};
    for (int i : kLongestFirst)
        if (StartsWithNoCase(name, kFaces[i].face)) return i;
    // Aliases must match in full, apart from case. "Arial" gives 0 here, while "Arial Black" goes
    // on to the pitch and family test.
    for (const FaceAlias& a : kAliases)
        if (strcasecmp(name, a.face) == 0) return a.target;
    // The family is in the upper four bits and the pitch in the lower two: 0x31 splits into
    // FF_MODERN and FIXED_PITCH and gives face 1.
    int family = lf.lfPitchAndFamily & 0xF0, pitch = lf.lfPitchAndFamily & 3;
    if (pitch == FIXED_PITCH || family == FF_MODERN) return 1;
    if (family == FF_ROMAN) return 2;
    // These prefixes count only when pitch and family have not decided. A swiss family does not
    // decide either, so a swiss "Georgia" still becomes the serif face.
    static const char* const mono[] = {"courier", "fixedsys", "terminal", "consolas", "lucida console", "mono"};
    static const char* const serif[] = {"times", "tms rmn", "cg times", "roman", "serif", "georgia", "mincho"};
    for (const char* m : mono)
        if (StartsWithNoCase(name, m)) return 1;
    for (const char* s : serif)
        if (StartsWithNoCase(name, s)) return 2;
    return 0;
}

// Falls back step by step when a file is missing: (2, 3) tries the serif bold italic, then (2, 0),
// then (0, 0), and only then returns null. The face stays owned by g_font, so callers must not
// free it.
FT_Face LoadFace(int face, int style)
{
    if (!g_font.lib && FT_Init_FreeType(&g_font.lib) != 0) {
        g_font.lib = nullptr;
        return nullptr;
    }
    if (!g_font.tried[face][style]) {
        // Set before opening, so a failure is remembered as well as a success.
        g_font.tried[face][style] = true;
        std::string path = std::string(kFontDir) + kFaces[face].file[style];
        FT_Face f;
        if (FT_New_Face(g_font.lib, path.c_str(), 0, &f) == 0) g_font.faces[face][style] = f;
    }
    if (g_font.faces[face][style]) return g_font.faces[face][style];
    return style ? LoadFace(face, 0) : (face ? LoadFace(0, 0) : nullptr);
}

// The face of a context's font sized for its device: em size in device pixels.
struct Sized {
    FT_Face face = nullptr;
    // The family that was matched, even when LoadFace had to fall back to the file of another one.
    int faceIndex = 0;
    // Points into the font object itself, so it is valid only while that object exists.
    const LOGFONT* lf = nullptr;
    int ascent = 0, descent = 0, height = 0, em = 0;
};

bool SizeFont(const Dc* dc, Sized* out)
{
    GdiObj* f = Obj_Get(dc->s.font, OBJ_FONT);
    // A font handle that no longer resolves is replaced by the stock system font instead of
    // failing the call.
    if (!f) f = Obj_Get(GetStockObject(SYSTEM_FONT), OBJ_FONT);
    if (!f) return false;
    const LOGFONT& lf = f->font;
    int fi = MatchFace(lf);
    // Weight 700 with italic gives 1 + 2 = 3, the bold italic file; weight 500 still counts as
    // regular.
    int style = (lf.lfWeight >= 600 ? 1 : 0) + (lf.lfItalic ? 2 : 0);
    FT_Face face = LoadFace(fi, style);
    if (!face) return false;
    double sy = Dc_ScaleY(dc);
    double h = std::fabs((double)lf.lfHeight) * sy;
    double em;
    // FreeType gives the descender as a negative number below the baseline; negated, asc + desc is
    // the cell height in font units.
    double asc = face->ascender, desc = -face->descender;
    if (lf.lfHeight == 0) {
        em = 12;
    } else if (lf.lfHeight > 0) {
        // The cell is ascent plus descent, so the em is smaller. With 2048 units per em and asc +
        // desc of 2384, a height of 16 gives 16 * 2048 / 2384 = 13.7, rounded to an em of 14.
        em = h * face->units_per_EM / (asc + desc);  // a cell height
    } else {
        em = h;  // a character height
    }
    int emPx = std::max(1, std::min(2000, (int)std::lround(em)));
    // A width of 0 makes FreeType use the em height for both directions. A positive lfWidth is
    // doubled to get the horizontal em: 8 at scale 1 asks for 16 pixels.
    int wPx = 0;
    if (lf.lfWidth > 0) wPx = std::max(1, std::min(2000, (int)std::lround(lf.lfWidth * Dc_ScaleX(dc) * 2)));
    // This changes the shared cached face, so results for another context's font must not be read
    // after it.
    if (FT_Set_Pixel_Sizes(face, (FT_UInt)wPx, (FT_UInt)emPx) != 0) return false;
    out->face = face;
    out->faceIndex = fi;
    out->lf = &lf;
    out->em = emPx;
    // Size metrics are in 1/64 pixel and are rounded up so that no row is cut off: 833 becomes
    // (833 + 63) >> 6 = 14.
    out->ascent = (int)((face->size->metrics.ascender + 63) >> 6);
    out->descent = (int)((-face->size->metrics.descender + 63) >> 6);
    out->height = out->ascent + out->descent;
    return true;
}

// The code page of strings maps 0x80-0x9F like the usual Western code page; the rest is Latin-1.
FT_ULong CharCode(unsigned char c)
{
    // Codes without a character of their own, such as 0x81, map to themselves.
    static const uint16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // 0x93 takes entry 19 and becomes 0x201C; 0xE9 passes through, since Latin-1 codes equal the
    // Unicode ones.
    return (c >= 0x80 && c < 0xA0) ? k80[c - 0x80] : c;
}

// Loads with the monochrome target that TextOut also renders with, so measured and drawn advances
// agree. A glyph that fails to load counts as 0, just as TextOut skips it without moving the pen.
// The advance is rounded to the nearest pixel: 480/64 = 7.5 becomes 8.
int Advance(FT_Face face, unsigned char c)
{
    if (FT_Load_Char(face, CharCode(c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return 0;
    return (int)((face->glyph->advance.x + 32) >> 6);
}

// Adds advances already rounded to whole pixels, without kerning, exactly as the pen moves in
// TextOut. Background and underline rely on this to end where the text ends.
int TextWidth(const Sized& sz, const char* s, int n)
{
    int w = 0;
    for (int i = 0; i < n; i++) w += Advance(sz.face, (unsigned char)s[i]);
    return w;
}

// Fills device pixels; GetTextMetrics converts them to logical units afterwards.
void FillMetrics(const Sized& sz, TEXTMETRIC* tm)
{
    memset(tm, 0, sizeof *tm);
    tm->tmHeight = sz.height;
    tm->tmAscent = sz.ascent;
    tm->tmDescent = sz.descent;
    // The part of the cell that exceeds the em, never below 0.
    tm->tmInternalLeading = std::max(0, sz.height - sz.em);
    int lineGap = (int)((sz.face->size->metrics.height + 63) >> 6) - sz.height;
    tm->tmExternalLeading = std::max(0, lineGap);
    tm->tmAveCharWidth = Advance(sz.face, 'x');
    tm->tmMaxCharWidth = (int)((sz.face->size->metrics.max_advance + 63) >> 6);
    // A weight of 0 in the logical font means no preference and is reported as normal.
    tm->tmWeight = sz.lf->lfWeight ? sz.lf->lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = sz.lf->lfItalic;
    tm->tmUnderlined = sz.lf->lfUnderline;
    tm->tmStruckOut = sz.lf->lfStrikeOut;
    // As the usual interface has it: the low bit set means a variable pitch; 4 marks outline faces.
    tm->tmPitchAndFamily = (BYTE)((kFaces[sz.faceIndex].pitchFamily & 0xF0) |
                                  ((kFaces[sz.faceIndex].pitchFamily & 3) == FIXED_PITCH ? 0 : 1) | 4);
    tm->tmCharSet = ANSI_CHARSET;
}

}  // namespace

// Faces go before the library, because FT_Done_FreeType destroys the faces still open in it and
// their handles would then be freed twice. The fresh state also clears the tried flags, so the
// next LoadFace starts over.
void Font_Reset()
{
    for (auto& row : g_font.faces)
        for (auto& f : row)
            if (f) FT_Done_Face(f);
    if (g_font.lib) FT_Done_FreeType(g_font.lib);
    g_font = FontState();
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out)
{
    Dc* dc = Dc_Get(hdc);
    Sized sz;
    if (!dc || !out || !SizeFont(dc, &sz)) return FALSE;
    FillMetrics(sz, out);
    // Metrics are in logical units.
    double sy = Dc_ScaleY(dc), sx = Dc_ScaleX(dc);
    // Vertical fields are divided by the vertical scale and widths by the horizontal one: a 32
    // pixel cell at scale 2 is reported as 16.
    if (sy != 1.0 || sx != 1.0) {
        auto ly = [&](LONG v) { return (LONG)std::lround(v / sy); };
        auto lx = [&](LONG v) { return (LONG)std::lround(v / sx); };
        out->tmHeight = ly(out->tmHeight);
        out->tmAscent = ly(out->tmAscent);
        out->tmDescent = ly(out->tmDescent);
        out->tmInternalLeading = ly(out->tmInternalLeading);
        out->tmExternalLeading = ly(out->tmExternalLeading);
        out->tmAveCharWidth = lx(out->tmAveCharWidth);
        out->tmMaxCharWidth = lx(out->tmMaxCharWidth);
    }
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* out)
{
    Dc* dc = Dc_Get(hdc);
    Sized sz;
    // Null text is accepted with length 0; the width is then 0 and the height is still a full
    // cell.
    if (!dc || !out || length < 0 || (!text && length > 0) || !SizeFont(dc, &sz)) return FALSE;
    int w = TextWidth(sz, text, length);
    out->cx = (int32_t)std::lround(w / Dc_ScaleX(dc));
    out->cy = (int32_t)std::lround(sz.height / Dc_ScaleY(dc));
    return TRUE;
}

int GetTextFace(HDC hdc, int size, char* out)
{
    Dc* dc = Dc_Get(hdc);
    Sized sz;
    if (!dc || !SizeFont(dc, &sz)) return 0;
    const char* name = kFaces[sz.faceIndex].face;
    int n = (int)strlen(name);
    // Without a buffer the result is the size needed with the terminator, otherwise the number of
    // characters copied without it. "DejaVu Sans" gives 12 for a null buffer, 11 for a large one
    // and 4 for a size of 5.
    if (!out) return n + 1;
    if (size <= 0) return 0;
    snprintf(out, (size_t)size, "%s", name);
    return std::min(n, size - 1);
}

// Returns the last value of the callback, or 1 when no face was reported. A null context is
// allowed; the metrics then stay zero.
int EnumFontFamilies(HDC hdc, const char* face, FONTENUMPROC proc, intptr_t lParam)
{
    Dc* dc = Dc_Get(hdc);
    if (!proc) return 0;
    int last = 1;
    // Our faces first, then the aliases that stand for them.
    for (int n = 0; n < 3 + kAliasCount; n++) {
        const char* name = n < 3 ? kFaces[n].face : kAliases[n - 3].face;
        int i = n < 3 ? n : kAliases[n - 3].target;
        // A null or empty name lists everything.
        if (face && face[0] && strcasecmp(face, name) != 0) continue;
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = kFaces[i].pitchFamily;
        snprintf(lf.lfFaceName, LF_FACESIZE, "%s", name);
        TEXTMETRIC tm{};
        FT_Face f = LoadFace(i, 0);
        if (!f) continue;
        if (dc) {
            // Metrics of a 16-unit cell on this device.
            HFONT h = CreateFontIndirect(&lf);
            HGDIOBJ old = SelectObject(hdc, h);
            GetTextMetrics(hdc, &tm);
            // The old font goes back in first, so that the temporary one is no longer selected
            // when it is deleted.
            SelectObject(hdc, old);
            DeleteObject(h);
        }
        last = proc(&lf, &tm, TRUETYPE_FONTTYPE, lParam);
        if (!last) break;
    }
    return last;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || length < 0 || (!text && length > 0)) return FALSE;
    if (Rec_Is(dc)) {
        Rec_TextOut(dc, x, y, text, length);
        return TRUE;
    }
    Target t;
    Sized sz;
    if (!Dc_Target(dc, &t) || !SizeFont(dc, &sz)) return FALSE;
    UINT align = dc->s.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored and text starts at the current position.
    POINT ref = (align & TA_UPDATECP) ? dc->s.cur : POINT{x, y};
    POINT d = Dc_MapPt(dc, ref.x, ref.y);
    // Far-away anchors are kept in a range where the sums below cannot overflow.
    d.x = std::max(-(1 << 29), std::min(1 << 29, d.x));
    d.y = std::max(-(1 << 29), std::min(1 << 29, d.y));
    int w = std::min(TextWidth(sz, text, length), 1 << 28);
    int left = d.x;
    // TA_CENTER contains the bit of TA_RIGHT, so it must be compared whole and first. For a width
    // of 50 at 100, centered text starts at 75 and right-aligned text at 50.
    if ((align & TA_CENTER) == TA_CENTER) left -= w / 2;
    else if (align & TA_RIGHT) left -= w;
    int baseline = d.y + sz.ascent;
    // TA_BASELINE likewise contains the TA_BOTTOM bit. With neither set, the anchor is the top of
    // the cell.
    if ((align & TA_BASELINE) == TA_BASELINE) baseline = d.y;
    else if (align & TA_BOTTOM) baseline = d.y - sz.descent;
    if (align & TA_UPDATECP) {
        // The current position moves past the text (for left alignment).
        double adv = w / Dc_ScaleX(dc);
        if ((align & TA_CENTER) != TA_CENTER) {
            int dir = (align & TA_RIGHT) ? -1 : 1;
            // Computed in double and clamped, so a position near the 32-bit limit does not wrap
            // around.
            double nx = dc->s.cur.x + dir * std::round(adv);
            dc->s.cur.x = (int32_t)std::max(-2147483648.0, std::min(2147483647.0, nx));
        }
    }
    if (dc->s.bkMode == OPAQUE) {
        Paint bg;
        bg.color = Dc_Resolve(dc, dc->s.bk);
        // Rows are limited to the clip box up front, so a tall cell outside it costs no steps.
        for (int yy = std::max(baseline - sz.ascent, t.cy0); yy < std::min(baseline + sz.descent, t.cy1); yy++)
            Ras_Span(t, yy, left, left + w, bg);
    }
    Paint fg;
    fg.color = Dc_Resolve(dc, dc->s.text);
    int pen = left;
    for (int i = 0; i < length; i++) {
        // Leaves only the loop: underline and strikeout still have to be drawn.
        if (pen >= t.cx1) break;  // the rest lies right of the clip box
        if (FT_Load_Char(sz.face, CharCode((unsigned char)text[i]), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            continue;
        FT_GlyphSlot g = sz.face->glyph;
        if (g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // bitmap_top counts rows upward from the baseline while device rows grow downward,
            // hence the subtraction.
            int gx = pen + g->bitmap_left, gy = baseline - g->bitmap_top;
            for (unsigned r = 0; r < g->bitmap.rows; r++) {
                // Rows hold one bit per pixel, highest bit first: column 10 is in byte 1 under
                // mask 0x20. The pitch is signed, so the offset is computed in a signed type.
                const unsigned char* row = g->bitmap.buffer + (ptrdiff_t)r * g->bitmap.pitch;
                for (unsigned c = 0; c < g->bitmap.width; c++)
                    if (row[c >> 3] & (0x80 >> (c & 7))) Ras_Pixel(t, gx + (int)c, gy + (int)r, fg);
            }
        }
        pen += (int)((g->advance.x + 32) >> 6);
    }
    const LOGFONT& lf = *sz.lf;
    if (lf.lfUnderline || lf.lfStrikeOut) {
        // One pixel for each full 14 pixels of em and at least one: an em of 40 gives 2.
        int th = std::max(1, sz.em / 14);
        if (lf.lfUnderline)
            for (int k = 0; k < th; k++)
                Ras_Span(t, baseline + 1 + std::max(1, sz.descent / 3) + k, left, left + w, fg);
        if (lf.lfStrikeOut)
            for (int k = 0; k < th; k++) Ras_Span(t, baseline - sz.ascent / 3 + k, left, left + w, fg);
    }
    return TRUE;
}
