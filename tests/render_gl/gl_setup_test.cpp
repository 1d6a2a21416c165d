// Render set-up: the contour table and texture (checked against numpy), the pixel-format choice
// with its one-time report, and the off-screen bitmap of printing.
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "core/msg/listing.h"
#include "core/settings.h"
#include "tests/render_gl/gl_fixture.h"
#include "views/view_draw_state.h"

namespace {

ViewDrawState ContourState(ViewRecord* view)
{
    *view = ViewRecord{};
    const int16_t words[6] = {4, 12, 33, 57, 90, 121};
    for (int k = 0; k < 6; k++) view->contour_key_colors[k] = words[k];
    ViewDrawState ds{};
    ds.view = view;
    return ds;
}

// Runs numpy on the six contour colours; returns its table (1003 x 3) and texture (32 x 3).
bool NumpyTables(const float c[6][3], std::vector<int>* table, std::vector<float>* texture)
{
    std::ostringstream colors;
    for (int k = 0; k < 6; k++)
        for (int j = 0; j < 3; j++) colors << ' ' << std::hexfloat << static_cast<double>(c[k][j]);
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
        "x = np.zeros((32, 3), dtype=np.float32)\n"
        "for first, last, k, span in [(25,31,0,7),(19,24,1,6),(13,18,2,6),(7,12,3,6),(0,6,4,7)]:\n"
        "    for i in range(first, last + 1):\n"
        "        x[i] = c[k] + (c[k + 1] - c[k]) * (np.float32(last - i) / np.float32(span))\n"
        "print(' '.join(str(v) for v in t.flatten()))\n"
        "print(' '.join(v.hex() for v in x.flatten().astype(float)))\n";
    char tmpl[] = "/tmp/tarko_gl_tables_XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) return false;
    FILE* f = fdopen(fd, "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
    FILE* p = popen(("/usr/bin/python3 " + std::string(tmpl) + colors.str()).c_str(), "r");
    if (!p) return false;
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    unlink(tmpl);
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);
    std::istringstream t(line);
    for (int v; t >> v;) table->push_back(v);
    std::getline(in, line);
    std::istringstream x(line);
    for (std::string v; x >> v;) texture->push_back(static_cast<float>(std::strtod(v.c_str(), nullptr)));
    return table->size() == 1003 * 3 && texture->size() == 32 * 3;
}

TEST_F(GlTest, ContourTableAndTextureRunFromTheLowestToTheHighestColour)
{
    ViewRecord view;
    ViewDrawState ds = ContourState(&view);
    Gl_BuildColorTable(&ds);
    Gl_BuildContourTexture(&ds);
    const uint8_t* table = Gl_ColorTable();
    ASSERT_NE(table, nullptr);
    float c[6][3];
    for (int k = 0; k < 6; k++) Gl_ColorRgb(&ds, view.contour_key_colors[k], &c[k][0], &c[k][1], &c[k][2]);
    // Exact colours at the segment ends: level 0 = C5, 200 = C4, ..., 1000 = C0; then black, white.
    for (int k = 0; k <= 5; k++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(table[3 * (1000 - 200 * k) + j], static_cast<uint8_t>(c[k][j] * 255.0f)) << k;
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(table[3 * 1001 + j], 0);
        EXPECT_EQ(table[3 * 1002 + j], 255);
    }
    const float* tex = Gl_ContourTexture();
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(tex[31 * 3 + j], c[0][j]);
        EXPECT_EQ(tex[6 * 3 + j], c[4][j]);
        EXPECT_FLOAT_EQ(tex[0 * 3 + j], c[4][j] + (c[5][j] - c[4][j]) * 6.0f / 7.0f);
    }
    std::vector<int> want;
    std::vector<float> wantTex;
    ASSERT_TRUE(NumpyTables(c, &want, &wantTex));
    for (int i = 0; i < 1003 * 3; i++) ASSERT_EQ(table[i], want[i]) << "entry " << i / 3;
    for (int i = 0; i < 32 * 3; i++) ASSERT_FLOAT_EQ(tex[i], wantTex[i]) << "texel " << i / 3;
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
        int chosen;
        const char* report;
    };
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
        EXPECT_EQ(Msg_LineCount(), before + 1);
        DeleteDC(dc);
        DeleteDC(second);
    }
    Core_Settings().RenderHW = true;
    GlDev_SetExtraWindowFormats(nullptr, 0);

    // A memory context offers only the bitmap format, of its own depth.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
    SelectObject(memory, bmp);
    ASSERT_TRUE(Gl_ChoosePixelFormat(memory, true));
    PIXELFORMATDESCRIPTOR p{};
    EXPECT_EQ(DescribePixelFormat(memory, GetPixelFormat(memory), sizeof p, &p), 1);
    EXPECT_TRUE(p.dwFlags & PFD_DRAW_TO_BITMAP);
    EXPECT_EQ(p.cColorBits, 32);
    // Printers and metafiles offer none.
    EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof p, &p), 0);
}

TEST_F(GlTest, AFormatThatNeedsAPaletteGetsA332Palette)
{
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
    EXPECT_EQ(e[(3 << 3) | 1].peGreen, 3 * 255 / 7);
}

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
        ds.winLeft = 10;
        ds.winTop = 20;
        ds.winRight = 309;  // a tall page: 300 x 600
        ds.winBottom = 619;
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
        ASSERT_TRUE(Gl_EndOffscreen(window, &ds, saved));
        EXPECT_EQ(ds.dc, printer);
        EXPECT_EQ(view.item_color[28], 124);
        EXPECT_EQ(Gl_OffscreenDC(nullptr, nullptr), nullptr);
        EXPECT_EQ(GetPixel(printer, 10, 20), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(printer, 309, 619), RGB(255, 0, 0));
        EXPECT_NE(GetPixel(printer, 310, 620), RGB(255, 0, 0));
    }
}

TEST_F(GlOffscreenTest, AnEmptyTargetDrawsNothing)
{
    for (int32_t right : {9, 5}) {  // zero and negative width
        ds.winRight = right;
        ViewDrawState* saved = reinterpret_cast<ViewDrawState*>(1);
        EXPECT_FALSE(Gl_BeginOffscreen(window, &ds, &saved));
        EXPECT_EQ(saved, nullptr);
        EXPECT_EQ(ds.dc, printer);
        EXPECT_EQ(view.item_color[28], 124);
        EXPECT_EQ(Gl_OffscreenDC(nullptr, nullptr), nullptr);
    }
}

}  // namespace
