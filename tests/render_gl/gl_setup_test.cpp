// Render set-up: the contour table and texture (checked against numpy), the pixel-format choice
// with its one-time report, and the off-screen bitmap of printing.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "core/msg/listing.h"
#include "core/settings.h"
#include "render_gdi/post_levels.h"
#include "views/color_palette.h"
#include "tests/render_gl/gl_fixture.h"
#include "views/view_draw_state.h"

namespace {

// Checks the set-up steps that come before any OpenGL drawing, each through the state it leaves
// behind. The contour tests fill a view record and draw state, let the renderer build its table or
// texture, and compare the result with colours looked up through Gl_ColorRgb; the table is also
// recomputed by a numpy script. The pixel-format tests put extra formats in front of the module's
// own and look at the number chosen, the listing and the palette. The off-screen tests redirect a
// draw state into a bitmap and back, so each successful begin is paired with an end that receives
// the saved state.
ViewDrawState ContourState(ViewRecord* view)
{
    *view = ViewRecord{};
    const int16_t words[6] = {4, 12, 33, 57, 90, 121};
    for (int k = 0; k < 6; k++) view->contour_key_colors[k] = words[k];
    ViewDrawState ds{};
    ds.view = view;
    return ds;
}

// Runs numpy on the six contour colours; returns its table (1003 x 3).
bool NumpyTable(const float c[6][3], std::vector<int>* table)
{
    // Hexadecimal floats carry the exact bits through the command line; a rounded decimal could
    // move a truncated byte by one.
    std::ostringstream colors;
    for (int k = 0; k < 6; k++)
        for (int j = 0; j < 3; j++) colors << ' ' << std::hexfloat << static_cast<double>(c[k][j]);
    // Each segment of 200 levels blends two neighbouring colours. For i = 300, s is 3, top is 400
    // and f is 0.5, halfway between c[3] and c[4]; i = 200 still belongs to the first segment with
    // f = 0, which is exactly c[4]. The arithmetic stays in float32, and storing into uint8
    // truncates as the C++ cast does. Row 1001 is never written and so stays black.
    const std::string script =
        "import sys, numpy as np\n"
        "c = np.array([float.fromhex(v) for v in sys.argv[1:]], dtype=np.float32).reshape(6, 3)\n"
        "t = np.zeros((1003, 3), dtype=np.uint8)\n"
        "for i in range(1001):\n"
        "    s = 4 if i <= 200 else max(0, 4 - (i - 1) // 200)\n"
        "    top = 200 * (5 - s)\n"
        "    f = np.float32(top - i) / np.float32(200)\n"
        "    t[i] = (c[s] + (c[s + 1] - c[s]) * f) * np.float32(255)\n"
        "t[1002] = 255\n"
        "print(' '.join(str(v) for v in t.flatten()))\n";
    char tmpl[] = "/tmp/tarko_gl_tables_XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) return false;
    FILE* f = fdopen(fd, "w");
    std::fputs(script.c_str(), f);
    // Closing flushes the script to disk, which has to happen before Python opens it.
    std::fclose(f);
    FILE* p = popen(("/usr/bin/python3 " + std::string(tmpl) + colors.str()).c_str(), "r");
    if (!p) return false;
    std::string out;
    // The 3009 numbers arrive as one line longer than this buffer, so the pieces are joined before
    // parsing.
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    unlink(tmpl);
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);
    std::istringstream t(line);
    for (int v; t >> v;) table->push_back(v);
    // A script that failed prints no full table, so the count also serves as the check that Python
    // and numpy ran.
    return table->size() == 1003 * 3;
}

TEST_F(GlTest, ContourTableRunsFromTheLowestToTheHighestColour)
{
    ViewRecord view;
    ViewDrawState ds = ContourState(&view);
    Gl_BuildColorTable(&ds);
    const uint8_t* table = Gl_ColorTable();
    ASSERT_NE(table, nullptr);
    float c[6][3];
    // Key colour 0 belongs to the top of the range and key colour 5 to the bottom, the reverse of
    // the table's order.
    for (int k = 0; k < 6; k++) Gl_ColorRgb(&ds, view.contour_key_colors[k], &c[k][0], &c[k][1], &c[k][2]);
    // Exact colours at the segment ends: level 0 = C5, 200 = C4, ..., 1000 = C0; then black, white.
    for (int k = 0; k <= 5; k++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(table[3 * (1000 - 200 * k) + j], static_cast<uint8_t>(c[k][j] * 255.0f)) << k;
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(table[3 * 1001 + j], 0);
        EXPECT_EQ(table[3 * 1002 + j], 255);
    }
    std::vector<int> want;
    ASSERT_TRUE(NumpyTable(c, &want));
    // Stops at the first difference; i / 3 names the table row, not the byte.
    for (int i = 0; i < 1003 * 3; i++) ASSERT_EQ(table[i], want[i]) << "entry " << i / 3;
}

// The contour texture draws the bands of the view's levels: over a range of 0 to 10 in five
// levels, texels change colour only where the value passes 2, 4, 6 and 8, the lowest band takes
// the last contour colour and the highest the first; and it follows user-defined levels.
TEST_F(GlTest, ContourTextureHoldsTheLevelBandsOfTheRange)
{
    struct Case {
        const char* name;
        int32_t userCount;  // user-defined levels (value, level number) below the maximum
        double userValue[2];
        int16_t userLevel[2];
        // In the user case level 2 starts at 9 and level 5 at 1, so the three steps between them
        // are 8/3 each: 9, 6.33, 3.67 and 1.
        std::vector<double> edges;  // values where the colour changes
    };
    const Case cases[] = {
        {"even", 0, {0, 0}, {0, 0}, {2, 4, 6, 8}},
        {"user", 2, {9, 1}, {2, 5}, {9, 1 + 8.0 / 3, 1 + 16.0 / 3, 1}},
    };
    ASSERT_TRUE(Color_CreatePalette("", ""));
    // A failed ASSERT returns from the test at once; the destructor still releases the palette
    // then.
    struct PaletteGone {
        ~PaletteGone() { Color_DestroyPalette(); }
    } gone;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ViewRecord view;
        ViewDrawState ds = ContourState(&view);
        ds.palette = Color_Palette();
        view.item_color[VIEW_ITEM_CONTOUR_LEVELS] = 5;
        view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = k.userCount ? POST_LEVEL_USER : POST_LEVEL_MAX_MIN;
        // Slot 0 holds the maximum and slot 11 the minimum, so user-defined levels are filled in
        // from slot 1.
        view.criteria_max = view.contour_level_values[0] = 10.0;
        view.criteria_min = view.contour_level_values[11] = 0.0;
        for (int32_t i = 0; i < k.userCount; i++) {
            view.contour_level_values[1 + i] = k.userValue[i];
            view.contour_level_numbers[1 + i] = k.userLevel[i];
        }
        OutputVectorRecord copy{};
        copy.maxValue = 10.0f, copy.minValue = 0.0f;
        // The levels must be computed before the texture is built, because the texture takes its
        // bands from them.
        Post_ComputeContourLevels(&ds, &view, &copy);
        Gl_BuildContourTexture(&ds);
        const float* tex = Gl_ContourTexture();
        float top[3], bottom[3];
        Gl_ColorRgb(&ds, view.contour_key_colors[0], &top[0], &top[1], &top[2]);
        Gl_ColorRgb(&ds, view.contour_key_colors[5], &bottom[0], &bottom[1], &bottom[2]);
        for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(tex[j], bottom[j], 1e-6) << "the lowest texel";
            EXPECT_NEAR(tex[3 * (GL_CONTOUR_TEXELS - 1) + j], top[j], 1e-6) << "the highest texel";
        }
        std::vector<double> changes;
        // Texel i starts at the value 10 * i / GL_CONTOUR_TEXELS, so a colour differing from the
        // texel before marks a band edge at that value.
        for (int32_t i = 1; i < GL_CONTOUR_TEXELS; i++)
            if (std::memcmp(tex + 3 * i, tex + 3 * (i - 1), 3 * sizeof(float)) != 0)
                changes.push_back(10.0 * i / GL_CONTOUR_TEXELS);
        std::vector<double> want = k.edges;
        // Changes are found from low to high values, while the user case lists its edges in
        // another order.
        std::sort(want.begin(), want.end());
        ASSERT_EQ(changes.size(), want.size());
        // An edge can fall inside a texel, so it may be off by one texel's share of the range.
        for (size_t i = 0; i < want.size(); i++) EXPECT_NEAR(changes[i], want[i], 10.0 / GL_CONTOUR_TEXELS) << i;
    }
}

PIXELFORMATDESCRIPTOR Format(DWORD flags, BYTE colorBits = 24, BYTE depth = 24)
{
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    p.dwFlags = flags;
    p.cColorBits = colorBits;
    p.cDepthBits = depth;
    return p;
}

TEST_F(GlTest, PixelFormatsArePreferredHardwareFirstAndReportedOnce)
{
    const DWORD window = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    struct Case {
        std::vector<PIXELFORMATDESCRIPTOR> extra;
        bool renderHw;
        // Format numbers start at 1 and count the extra formats first. With one extra format, 2 is
        // therefore the module's own.
        int chosen;
        const char* report;
    };
    // In the second case the fully accelerated format has no depth bits, so the partially
    // accelerated one with a depth buffer wins.
    const Case cases[] = {
        // Single-buffered hardware does not count; partial acceleration comes next.
        {{Format(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL),
          Format(window | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED), Format(window)},
         true,
         3,
         "Full OpenGL Hardware Acceleration"},
        {{Format(window | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED), Format(window, 24, 0)},
         true,
         1,
         "Partial OpenGL Hardware Acceleration"},
        // Without RenderHW only software formats count (the module's own comes last).
        {{Format(window)}, false, 2, "No OpenGL Hardware Acceleration"},
    };
    for (const Case& c : cases) {
        // Forgets the earlier choice and its report; without this only the first case would add a
        // line to the listing.
        Gl_SetupReset();
        GlDev_SetExtraWindowFormats(c.extra.data(), static_cast<int>(c.extra.size()));
        Core_Settings().RenderHW = c.renderHw;
        const int32_t before = Msg_LineCount();
        HDC dc = Dc_CreateRaster(16, 16);
        ASSERT_TRUE(Gl_ChoosePixelFormat(dc, false));
        EXPECT_EQ(GetPixelFormat(dc), c.chosen) << c.report;
        EXPECT_EQ(Line(Msg_LineCount()), c.report);
        // Later contexts do not report again.
        HDC second = Dc_CreateRaster(16, 16);
        ASSERT_TRUE(Gl_ChoosePixelFormat(second, false));
        // Both contexts together add exactly one line.
        EXPECT_EQ(Msg_LineCount(), before + 1);
        DeleteDC(dc);
        DeleteDC(second);
    }
    // These settings are global and outlast the loop, so they are put back before the memory
    // context is tried.
    Core_Settings().RenderHW = true;
    GlDev_SetExtraWindowFormats(nullptr, 0);

    // A memory context offers only the bitmap format, of its own depth.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
    SelectObject(memory, bmp);
    ASSERT_TRUE(Gl_ChoosePixelFormat(memory, true));
    PIXELFORMATDESCRIPTOR p{};
    // DescribePixelFormat returns the highest format number, so 1 means that there is a single
    // format.
    EXPECT_EQ(DescribePixelFormat(memory, GetPixelFormat(memory), sizeof p, &p), 1);
    EXPECT_TRUE(p.dwFlags & PFD_DRAW_TO_BITMAP);
    EXPECT_EQ(p.cColorBits, 32);
    // Printers and metafiles offer none.
    EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof p, &p), 0);
}

TEST_F(GlTest, AFormatThatNeedsAPaletteGetsA332Palette)
{
    // With these shifts a palette index is red | green << 3 | blue << 6.
    PIXELFORMATDESCRIPTOR p = Format(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_NEED_PALETTE, 8);
    p.cRedBits = 3;
    p.cRedShift = 0;
    p.cGreenBits = 3;
    p.cGreenShift = 3;
    p.cBlueBits = 2;
    p.cBlueShift = 6;
    GlDev_SetExtraWindowFormats(&p, 1);
    HDC dc = Dc_CreateRaster(8, 8);
    ASSERT_TRUE(Gl_ChoosePixelFormat(dc, false));
    HGDIOBJ pal = GetCurrentObject(dc, OBJ_PAL);
    ASSERT_NE(pal, nullptr);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
    EXPECT_EQ(e[0].peRed, 0);
    EXPECT_EQ(e[7].peRed, 255);         // red bits 0..2
    EXPECT_EQ(e[7 << 3].peGreen, 255);  // green bits 3..5
    EXPECT_EQ(e[2 << 6].peBlue, 170);   // blue bits 6..7: 2 of 3
    // Index 25 mixes green 3 with red 1: green is scaled from 0..7 to 0..255 and truncated, 765 /
    // 7 = 109, whatever the red bits are.
    EXPECT_EQ(e[(3 << 3) | 1].peGreen, 3 * 255 / 7);
}

// Sets up a window as the source of the bitmap's size and a raster context standing for the
// printer, larger than the target so that pixels outside it can be read.
class GlOffscreenTest : public GlTest {
protected:
    HWND window = 0;
    HDC printer = nullptr;
    ViewRecord view{};
    ViewDrawState ds{};
    void SetUp() override
    {
        GlTest::SetUp();
        window = Win_CreateWindow(0, "TARKO_Graph", "v", WS_POPUP, 0, 0, 120, 80, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        printer = Dc_CreateRaster(400, 900);
        ds.view = &view;
        ds.dc = printer;
        // Right and bottom are inclusive: 309 - 10 + 1 = 300 and 619 - 20 + 1 = 600.
        ds.winLeft = 10;
        ds.winTop = 20;
        ds.winRight = 309;  // a tall page: 300 x 600
        ds.winBottom = 619;
        // Any nonzero value would do here; it lets the tests see the swap to 0 and the return to
        // 124.
        view.item_color[28] = 124;
        List_Settings().renderScale = 2;
        List_Settings().keepAspect = true;
        List_Settings().swapBlackWhite = true;
    }
    void TearDown() override
    {
        DeleteDC(printer);
        GlTest::TearDown();
    }
};

TEST_F(GlOffscreenTest, TheBitmapFollowsTheFactorAndTheAspectOption)
{
    RECT client{};
    Win_GetClientRect(window, &client);
    struct Case {
        bool keepAspect;
        int32_t width, height;
    };
    // A client area of 120 x 80 gives 240 x 160 with the option on, the window's own shape, and
    // 240 x 480 with it off.
    const Case cases[] = {
        {true, 2 * client.right, 2 * client.bottom},
        {false, 2 * client.right, 2 * client.right * 2},  // only the height follows the 1:2 page
    };
    for (const Case& c : cases) {
        List_Settings().keepAspect = c.keepAspect;
        ViewDrawState* saved = nullptr;
        ASSERT_TRUE(Gl_BeginOffscreen(window, &ds, &saved));
        int32_t w = 0, h = 0;
        HDC memory = Gl_OffscreenDC(&w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(ds.dc, memory);
        EXPECT_EQ(view.item_color[28], 0);  // black and white swapped while printing
        // The picture drawn into the bitmap is stretched over the page's target.
        Dc_FillSolid(memory, 0, 0, w, h, RGB(255, 0, 0));
        // Ending needs the state saved by the begin: it copies the bitmap to the page and puts the
        // printer context and the colour back.
        ASSERT_TRUE(Gl_EndOffscreen(window, &ds, saved));
        EXPECT_EQ(ds.dc, printer);
        EXPECT_EQ(view.item_color[28], 124);
        EXPECT_EQ(Gl_OffscreenDC(nullptr, nullptr), nullptr);
        // The first and last target pixels are painted and the one diagonally beyond is not, which
        // pins down the inclusive edges.
        EXPECT_EQ(GetPixel(printer, 10, 20), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(printer, 309, 619), RGB(255, 0, 0));
        EXPECT_NE(GetPixel(printer, 310, 620), RGB(255, 0, 0));
    }
}

TEST_F(GlOffscreenTest, AnEmptyTargetDrawsNothing)
{
    // The left edge is 10, so 9 gives 9 - 10 + 1 = 0 columns and 5 gives -4.
    for (int32_t right : {9, 5}) {  // zero and negative width
        ds.winRight = right;
        // Starts as a non-null marker that is never dereferenced, to prove that a refused begin
        // writes null itself.
        ViewDrawState* saved = reinterpret_cast<ViewDrawState*>(1);
        EXPECT_FALSE(Gl_BeginOffscreen(window, &ds, &saved));
        EXPECT_EQ(saved, nullptr);
        // A refused begin leaves context and colour untouched and no bitmap behind, so no end call
        // follows it.
        EXPECT_EQ(ds.dc, printer);
        EXPECT_EQ(view.item_color[28], 124);
        EXPECT_EQ(Gl_OffscreenDC(nullptr, nullptr), nullptr);
    }
}

}  // namespace
