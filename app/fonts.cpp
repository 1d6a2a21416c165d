// Font codes, face look-up by prefix over the device's fonts, and font creation.
#include "app/fonts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/app_entry.h"
#include "app/app_messages.h"
#include "core/msg/message_strings.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"

namespace {

// The eleven families of seven sizes give the 77 codes of FONT_CODE_COUNT. The last family has no
// row in the table and stands for the system's GUI font.
constexpr int32_t FONT_FAMILIES = 11;
constexpr int32_t FONT_GUI_FAMILY = 10;
const int32_t kPoints[7] = {8, 10, 12, 14, 18, 24, 32};

// A family's three faces; index -1 and -2 stand for the two localised faces of the string table.
struct FontFamily {
    // A null entry goes with a nonzero local in the same slot; FamilyFace then takes the localised
    // name.
    const char* faces[3];
    int32_t local[3];  // 0, or 1/2 for the localised face in that slot
    uint8_t pitchFamily;
};
// The row index is part of the font code, so reordering rows changes what existing codes mean.
// Code 37 is row 37 / 7 = 5, Arial, with size index 37 % 7 = 2, 12 points.
const FontFamily kFamilies[FONT_GUI_FAMILY] = {
    {{"MS Sans", "Helv", "Univers"}, {0, 0, 0}, 0x22},
    {{"MS Serif", "Tms Rmn", "CG Times"}, {0, 0, 0}, 0x12},
    {{"Courier", "Courier New", "Fixedsys"}, {0, 0, 0}, 0x31},
    {{"Modern", "Century Gothic", nullptr}, {0, 0, 1}, 0x32},
    {{"Script", "Lucida Handwriting", nullptr}, {0, 0, 2}, 0x42},
    {{"Arial", "Helv", "Univers"}, {0, 0, 0}, 0x22},
    {{"Times New Roman", "Roman", "CG Times"}, {0, 0, 0}, 0x12},
    {{"Courier New", "Courier", "Fixedsys"}, {0, 0, 0}, 0x31},
    {{nullptr, "Century Gothic", "Modern"}, {1, 0, 0}, 0x32},
    {{nullptr, "Lucida Handwriting", "Script"}, {2, 0, 0}, 0x42},
};

struct FontsState {
    bool localLoaded = false;
    char localFaces[2][FONT_FACE_SIZE] = {};
};
FontsState s_fonts;

const char* LocalFace(int32_t which)
{
    // The names are loaded on first use and kept until Fonts_Reset.
    if (!s_fonts.localLoaded) {
        Msg_LoadString(STR_LOCAL_FACE_1, s_fonts.localFaces[0], FONT_FACE_SIZE);
        Msg_LoadString(STR_LOCAL_FACE_2, s_fonts.localFaces[1], FONT_FACE_SIZE);
        s_fonts.localLoaded = true;
    }
    // which must be 1 or 2; FamilyFace handles 0 before calling.
    return s_fonts.localFaces[which - 1];
}

const char* FamilyFace(const FontFamily& f, int32_t slot)
{
    return f.local[slot] != 0 ? LocalFace(f.local[slot]) : f.faces[slot];
}

bool StartsWithUpper(const char* s, const char* prefix)
{
    // If s is the shorter one, its terminating zero differs from the prefix character and ends the
    // loop, so nothing is read beyond it. An empty prefix would match everything, which is why
    // FirstFontOf refuses empty names.
    for (; *prefix != '\0'; ++s, ++prefix)
        if (std::toupper(static_cast<unsigned char>(*s)) != std::toupper(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

// The context to enumerate on: the given one, else the main window's (a screen context when
// there is no main window yet).
HDC EnumContext(HDC dc)
{
    if (dc != nullptr) return dc;
    HWND main = App_MainWindow();
    HDC got = main != 0 ? Win_GetDC(main) : nullptr;
    return got;
}

struct FirstFont {
    const char* prefix;  // match by prefix (null: take the first enumerated)
    bool found;
    LOGFONT lf;
};

int TakeFirst(const LOGFONT* lf, const TEXTMETRIC*, DWORD, intptr_t arg)
{
    FirstFont* want = reinterpret_cast<FirstFont*>(arg);
    // Returning 1 continues the enumeration and 0 ends it, so the first match is the one kept.
    if (want->prefix != nullptr && !StartsWithUpper(lf->lfFaceName, want->prefix)) return 1;
    want->lf = *lf;
    want->found = true;
    return 0;
}

// The first font the device enumerates whose face begins with prefix (exact face when exact).
bool FirstFontOf(HDC dc, const char* face, bool byPrefix, LOGFONT* out)
{
    if (face == nullptr || face[0] == '\0') return false;
    FirstFont want{byPrefix ? face : nullptr, false, {}};
    // A null family name lists one font of each family, which the prefix is then tested against.
    // In exact mode GDI itself restricts the list to the face, and the first font it reports is
    // taken.
    EnumFontFamilies(EnumContext(dc), byPrefix ? nullptr : face, TakeFirst, reinterpret_cast<intptr_t>(&want));
    if (want.found && out != nullptr) *out = want.lf;
    return want.found;
}

bool GuiFont(LOGFONT* lf)
{
    // GetObject returns the number of bytes it copied, so anything but the full size counts as
    // failure.
    return GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof *lf, lf) == static_cast<int>(sizeof *lf);
}

}  // namespace

int32_t App_FontPoints(int32_t sizeIndex) { return sizeIndex >= 0 && sizeIndex < 7 ? kPoints[sizeIndex] : 0; }

bool App_FindInstalledFace(HDC dc, char* face, const char* face1, const char* face2, const char* face3)
{
    const char* faces[3] = {face1, face2, face3};
    // The order is a preference: face1 is tried against all fonts of the device before face2 is
    // looked at. The full name is returned, so "MS Sans" can give "MS Sans Serif".
    for (const char* f : faces) {
        LOGFONT lf;
        if (f != nullptr && f[0] != '\0' && FirstFontOf(dc, f, true, &lf)) {
            std::snprintf(face, FONT_FACE_SIZE, "%s", lf.lfFaceName);
            return true;
        }
    }
    std::snprintf(face, FONT_FACE_SIZE, "%s", face1 != nullptr ? face1 : "");
    return false;
}

bool App_FindFontFace(HDC dc, int32_t code, char* face, uint8_t* pitchFamily, int32_t* points)
{
    const int32_t family = code / 7;
    bool found = false;
    if (family >= 0 && family < FONT_GUI_FAMILY) {
        const FontFamily& f = kFamilies[family];
        found = App_FindInstalledFace(dc, face, FamilyFace(f, 0), FamilyFace(f, 1), FamilyFace(f, 2));
        if (found) *pitchFamily = f.pitchFamily;
    }
    // Reached for the GUI family and when none of the three faces is installed. The result stays
    // false although face now holds a usable name, and App_CreateFont relies on that to tell the
    // two cases apart.
    if (!found) {
        LOGFONT gui;
        if (GuiFont(&gui)) {
            std::snprintf(face, FONT_FACE_SIZE, "%s", gui.lfFaceName);
            *pitchFamily = gui.lfPitchAndFamily;
        }
    }
    // The size comes from the code alone, whether or not a face was found. A negative code leaves
    // points unchanged.
    if (code >= 0) *points = kPoints[code % 7];
    return found;
}

uint8_t App_FontPitchFamily(HDC dc, const char* face)
{
    LOGFONT lf;
    return FirstFontOf(dc, face, false, &lf) ? lf.lfPitchAndFamily : 0;
}

uint8_t App_FontCharSet(HDC dc, const char* face)
{
    LOGFONT lf;
    return FirstFontOf(dc, face, false, &lf) ? lf.lfCharSet : 0;
}

HFONT App_CreateFont(int32_t kind, HDC dc, const char* face, double size, int32_t code)
{
    LOGFONT lf{};
    lf.lfWeight = FW_NORMAL;
    double points = size;
    // Faces chosen by code are looked up on the given device only for printers; other kinds use
    // the main window's context.
    HDC lookup = kind == FONT_KIND_PRINTER ? dc : nullptr;
    if (face != nullptr && face[0] != '\0') {
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
        lf.lfPitchAndFamily = App_FontPitchFamily(dc, face);
        lf.lfCharSet = App_FontCharSet(dc, face);
    } else {
        // A code out of range becomes 70, the GUI family with size index 0, 8 points.
        if (code < 0 || code >= FONT_CODE_COUNT) code = FONT_GUI_FAMILY * 7;
        char found[FONT_FACE_SIZE] = {};
        uint8_t pitchFamily = 0;
        int32_t codePoints = kPoints[code % 7];
        if (App_FindFontFace(lookup, code, found, &pitchFamily, &codePoints)) {
            LOGFONT first;
            // Starts from the device's own description of the face; the name, character set, size
            // and style are then set below.
            if (FirstFontOf(lookup, found, false, &first)) lf = first;
            std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", found);
            if (lf.lfPitchAndFamily == 0) lf.lfPitchAndFamily = pitchFamily;
            // Here size is a factor: code 37 with size 1.5 gives 12 * 1.5 = 18 points.
            points = codePoints * size;
            lf.lfCharSet = App_FontCharSet(lookup, found);
        } else if (GuiFont(&lf)) {
            points = codePoints;  // the GUI font as it is, without the multiplier
        } else {
            points = codePoints * size;
            std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", found);
            lf.lfCharSet = App_FontCharSet(lookup, found);
        }
        // Weight 0 means "don't care" to GDI and is made definite here.
        lf.lfWeight = lf.lfWeight != 0 ? lf.lfWeight : FW_NORMAL;
    }
    // The description may come from an enumerated font or the GUI font, so style, rotation and
    // quality settings are cleared to give plain, upright text.
    lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfOutPrecision = lf.lfClipPrecision = lf.lfQuality = 0;
    // Width 0 lets GDI choose the width that suits the height.
    lf.lfWidth = 0;
    HDC metrics = dc != nullptr ? dc : EnumContext(nullptr);
    double height;
    if (kind == FONT_KIND_VIEW || kind == FONT_KIND_VIEW_METAFILE) {
        int lines = metrics != nullptr ? GetDeviceCaps(metrics, VERTRES) : 480;
        // Views scale with the device's height: 12 points on 1080 lines give 12 * 1080 / 480 = 27.
        // Without a context 480 lines are assumed, which leaves the size as it is.
        height = points * lines / 480.0;
    } else {
        int perInch = metrics != nullptr ? GetDeviceCaps(metrics, LOGPIXELSY) : 96;
        // A point is 1/72 inch: 12 points at 96 pixels per inch give 16 pixels. Any fraction is
        // cut off when the height is stored.
        height = points * perInch / 72.0;
    }
    lf.lfHeight = static_cast<LONG>(height);
    return CreateFontIndirect(&lf);
}

int App_FillFontCombo(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD, intptr_t lParam)
{
    HWND combo = static_cast<HWND>(lParam);
    // Each path returns 1, so skipping a font never stops the enumeration.
    if (lf->lfCharSet == SYMBOL_CHARSET) return 1;
    char text[LF_FACESIZE + 8];
    switch (Win_GetDlgCtrlID(combo)) {
    case 19523:
    case 19524:
    case 19527: std::snprintf(text, sizeof text, "%s", lf->lfFaceName); break;
    case 19525:
    case 19526:
        // The number is padded to three places, so that up to 999 the text order is also the
        // numeric order: "  8 " comes before " 12 ".
        std::snprintf(text, sizeof text, "%3i ", static_cast<int>(tm != nullptr ? tm->tmHeight : lf->lfHeight));
        break;
    default: return 1;
    }
    // The same face or height can be reported more than once, so the whole list is searched before
    // adding; -1 starts at the top.
    if (Win_SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) == CB_ERR)
        Win_SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return 1;
}

// The next use of a localised face loads both names from the string table again.
void Fonts_Reset() { s_fonts = FontsState{}; }
