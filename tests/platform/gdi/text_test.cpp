// Fonts and text: face matching, metrics, extents, alignment and opaque backgrounds.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace {

// Draws text into a 200 by 100 raster context and checks it in two ways: by asking for face names,
// metrics and extents, and by reading the pixels back. SetUp gives each test a fresh context, into
// which the test selects its own fonts. Where pixels are checked, Clear paints the raster white,
// the text is drawn, and Ink returns the box of whatever is no longer white. The last test
// compares the whole picture with a reference image instead.
class GdiText : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dc_Reset();
        dc = Dc_CreateRaster(200, 100);
    }
    void TearDown() override { Dc_Reset(); }
    HDC dc = nullptr;
};

// Bounding box of the pixels that are not white.
RECT Ink(HDC hdc)
{
    // The box starts inside out, so the first ink pixel sets all four sides. Right and bottom are
    // exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}. A blank 200 by 100 raster returns
    // {200, 100, -1, -1}, whose width is negative.
    int w, h;
    const uint32_t* p = Dc_Pixels(hdc, &w, &h);
    RECT r{w, h, -1, -1};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (p[(size_t)y * w + x] != 0xFFFFFF) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

void Clear(HDC hdc)
{
    // The size repeats the one in SetUp and must change with it, or old ink would survive at the
    // edges.
    RECT all{0, 0, 200, 100};
    FillRect(hdc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiText, FacesAreMatchedByNameAndFamily)
{
    // The empty name leaves only FIXED_PITCH to choose by, while "Fixedsys" comes without a pitch
    // and must be known by its name.
    struct Case {
        const char* face;
        int pitchFamily;
        const char* want;
    } cases[] = {
        {"Courier New", 0, "DejaVu Sans Mono"},
        {"Times New Roman", 0, "DejaVu Serif"},
        {"Arial", 0, "DejaVu Sans"},
        {"MS Serif", FF_ROMAN | VARIABLE_PITCH, "DejaVu Serif"},
        {"", FIXED_PITCH, "DejaVu Sans Mono"},
        {"DejaVu Serif", 0, "DejaVu Serif"},
        {"Fixedsys", 0, "DejaVu Sans Mono"},
        {"Helv", FF_SWISS, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        HFONT f = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, c.pitchFamily, c.face);
        SelectObject(dc, f);
        char face[LF_FACESIZE];
        GetTextFace(dc, sizeof face, face);
        EXPECT_STREQ(face, c.want) << c.face;
        // A font must not be deleted while a context has it selected, so the stock font takes its
        // place first.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    std::vector<std::string> faces;
    // The lambda captures nothing so that it can convert to a plain callback pointer; the vector
    // travels through the last argument instead. Returning 1 keeps the enumeration going.
    EnumFontFamilies(
        dc, nullptr,
        [](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, intptr_t arg) {
            EXPECT_EQ(type, (DWORD)TRUETYPE_FONTTYPE);
            EXPECT_GT(tm->tmHeight, 0);
            ((std::vector<std::string>*)arg)->push_back(lf->lfFaceName);
            return 1;
        },
        (intptr_t)&faces);
    // Our three faces first, then the aliases that answer for the usual face names.
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(faces.begin(), faces.begin() + 3),
              (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}));
    for (const char* alias : {"Arial", "Times New Roman", "Courier New"})
        EXPECT_NE(std::find(faces.begin(), faces.end(), alias), faces.end()) << alias;
    // "Courier" must stay out of the list, although MetricsAndExtents creates a font by that name.
    EXPECT_EQ(std::find(faces.begin(), faces.end(), "Courier"), faces.end());
}

TEST_F(GdiText, MetricsAndExtents)
{
    HFONT ch = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, ch);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // A negative height asks for the character height without internal leading. A cell 23 high for
    // -20 would have to report a leading of 3.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    SIZE wide, narrow;
    GetTextExtentPoint32(dc, "WWW", 3, &wide);
    GetTextExtentPoint32(dc, "iii", 3, &narrow);
    EXPECT_GT(wide.cx, 2 * narrow.cx);
    EXPECT_EQ(wide.cy, tm.tmHeight);
    // A positive height asks for the cell height.
    HFONT cell = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, cell);
    GetTextMetrics(dc, &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    // A fixed-pitch face gives every character the same advance.
    HFONT mono = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "Courier");
    SelectObject(dc, mono);
    GetTextExtentPoint32(dc, "WWW", 3, &wide);
    GetTextExtentPoint32(dc, "iii", 3, &narrow);
    EXPECT_EQ(wide.cx, narrow.cx);
    // Heights are logical units: a context drawing 4 device pixels per unit measures the same text
    // at about a quarter of its device size.
    HDC big = Dc_CreateRaster(400, 400);
    // The mode comes first because the extents below only count in a scalable mapping mode. They
    // give 400 / 100 = 4 device pixels per unit, so the 14 unit font is drawn about 56 pixels high
    // and its extent is scaled back.
    SetMapMode(big, MM_ANISOTROPIC);
    SetWindowExtEx(big, 100, 100, nullptr);
    SetViewportExtEx(big, 400, 400, nullptr);
    SelectObject(big, mono);
    SIZE logical;
    GetTextExtentPoint32(big, "WWW", 3, &logical);
    EXPECT_NEAR(logical.cx, wide.cx, 2);
}

TEST_F(GdiText, AlignmentPlacesTheTextAroundThePoint)
{
    HFONT f = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SIZE ext;
    GetTextExtentPoint32(dc, "Hxy", 3, &ext);
    // The centred row allows one extra pixel on each side because ext.cx / 2 rounds down: a width
    // of 31 gives the bounds 84 and 116.
    struct Case {
        UINT align;
        int left, right, top, bottom;  // bounds the ink must keep to (-1: not checked)
    } cases[] = {
        {TA_LEFT | TA_TOP, 100, 100 + ext.cx, 50, 50 + ext.cy},
        {TA_RIGHT | TA_TOP, 100 - ext.cx, 100, 50, 50 + ext.cy},
        {TA_CENTER | TA_BOTTOM, 100 - ext.cx / 2 - 1, 100 + ext.cx / 2 + 1, 50 - ext.cy, 50},
    };
    for (const Case& c : cases) {
        Clear(dc);
        SetTextAlign(dc, c.align);
        TextOut(dc, 100, 50, "Hxy", 3);
        RECT ink = Ink(dc);
        EXPECT_GE(ink.left, c.left) << c.align;
        EXPECT_LE(ink.right, c.right) << c.align;
        EXPECT_GE(ink.top, c.top) << c.align;
        EXPECT_LE(ink.bottom, c.bottom) << c.align;
        // A blank raster would pass the four bounds above, since Ink then returns left 200 and
        // right -1. Only this width check fails on it.
        EXPECT_GT(ink.right - ink.left, ext.cx / 2) << c.align;
    }
    // On the baseline, letters without descenders end on the row above the point.
    Clear(dc);
    SetTextAlign(dc, TA_BASELINE);
    TextOut(dc, 20, 60, "HIH", 3);
    // Bottom is exclusive, so 60 means that the last inked row is 59.
    EXPECT_EQ(Ink(dc).bottom, 60);
    // An opaque background fills the text cell exactly.
    Clear(dc);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, OPAQUE);
    // Blue differs from white, so Ink now measures the whole background cell and not just the
    // letters.
    SetBkColor(dc, RGB(0, 0, 255));
    TextOut(dc, 10, 10, "Hxy", 3);
    RECT ink = Ink(dc);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 10 + ext.cx);
    EXPECT_EQ(ink.bottom, 10 + ext.cy);
    // Text is clipped like everything else.
    Clear(dc);
    // Clear has to run before this call, as the clip would limit the fill too. Of the blue cell
    // only columns 10 and 11 remain.
    IntersectClipRect(dc, 0, 0, 12, 100);
    TextOut(dc, 10, 10, "Hxy", 3);
    EXPECT_EQ(Ink(dc).right, 12);
}

TEST_F(GdiText, TextMatchesReference)
{
    const char* faces[] = {"Arial", "Times New Roman", "Courier New"};
    int y = 2;
    // The three passes use heights 12, 16 and 20 at y = 2, 20 and 42; the second is bold and the
    // third italic.
    for (int i = 0; i < 3; i++) {
        HFONT f =
            CreateFont(-(12 + 4 * i), 0, 0, 0, i == 1 ? FW_BOLD : FW_NORMAL, i == 2, 0, 0, 0, 0, 0, 0, 0, faces[i]);
        HGDIOBJ old = SelectObject(dc, f);
        SetTextColor(dc, RGB(0, 0, 128 + 60 * i));
        // The length counts bytes, and \xe9 is one of the 19.
        TextOut(dc, 4, y, "Node 12 (3.5E+02) \xe9", 19);
        y += 12 + 4 * i + 6;
        SelectObject(dc, old);
        DeleteObject(f);
    }
    SetBkColor(dc, RGB(255, 255, 0));
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    // The point is the lower right corner here, so the text grows left and up from (196, 96). It
    // uses the font selected before the loop, but the text colour of the last pass.
    TextOut(dc, 196, 96, "E1234", 5);
    Gdi_ExpectMatchesReference(dc, "text.png", 0.003);
}

}  // namespace
