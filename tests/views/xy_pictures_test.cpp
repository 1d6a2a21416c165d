// XY plots drawn: pictures compared pixel by pixel with the references in tests/fixtures/render/
// (a linear plot of three curves with legend, grid and labels, a semi-log and a log-log plot, the
// same linear plot on a printed page), the legend lines and X-axis titles, the plot frame a screen
// draw leaves in the view and a printer draw does not, and the window redraw handing XY views to
// the plot. TARKO_UPDATE_REFERENCES=1 rewrites the references from the current drawing.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "loads/functions/func_points.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/png_io.h"
#include "platform/gdi/printer.h"
#include "render_gdi/gdi_wireframe.h"
#include "results/output_store.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/views/views_fixture.h"
#include "tests/views/xy_vectors.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_redraw.h"
#include "views/xy_draw.h"

namespace {

const char* TypeName(int32_t type)
{
    switch (type) {
    case DBT_NODE: return "Node";
    case DBT_ELEMENT: return "Element";
    case DBT_OUTPUT_SET: return "Output Set";
    case DBT_CSYS: return "CSys";
    default: return "";
    }
}

class XyPlotTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_InstallRenderer();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        ShellHooks hooks{};
        hooks.entityTypeName = TypeName;
        Shell_InstallHooks(hooks);
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        View_DrawReset();
        ViewsTest::TearDown();
    }
    // Twelve nodes, output set 1 with two nodal vectors, output set 2 with one.
    static void PutThreeCurveModel()
    {
        for (int32_t id = 1; id <= 12; id++) {
            NodeRecord n{};
            n.x = id;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        }
        ASSERT_EQ(Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "Static"), 1);
        ASSERT_EQ(Out_CreateSet(0, OSRC_THIS_PROGRAM, 1, "Heated"), 2);
        std::vector<std::pair<int32_t, float>> a, b, c;
        for (int32_t id = 1; id <= 12; id++) {
            a.push_back({id, static_cast<float>(10 * std::sin(id * 0.5))});
            b.push_back({id, static_cast<float>(id - 6)});
            c.push_back({id, static_cast<float>(0.1 * id * id - 5)});
        }
        PutXyVector(1, 300001, OUT_KIND_NODAL, a, "Deflection");
        PutXyVector(1, 300002, OUT_KIND_NODAL, b, "Slope");
        PutXyVector(2, 300001, OUT_KIND_NODAL, c, "Deflection");
    }
    static ViewRecord XyView(int32_t style)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::strcpy(v.title, "XY");
        v.display_style = style;
        v.background_color = 0;
        for (int32_t c = 0; c < VIEW_XY_CURVES; c++) {
            v.item_draw[VIEW_ITEM_XY_CURVE_1 + c] = 0;
            v.xy_curve_factor[c] = 1.0f;
        }
        return v;
    }
    static void ShowCurve(ViewRecord* v, int32_t c, int32_t set, int32_t vector, int32_t curveStyle, int32_t labels)
    {
        v->item_draw[VIEW_ITEM_XY_CURVE_1 + c] = 1;
        v->xy_output_set[c] = set;
        v->xy_vector[c] = vector;
        v->item_color_mode[VIEW_ITEM_XY_CURVE_1 + c] = static_cast<uint8_t>(curveStyle);
        v->item_label_mode[VIEW_ITEM_XY_CURVE_1 + c] = static_cast<uint8_t>(labels);
    }
    static ViewRecord ThreeCurveView()
    {
        ViewRecord v = XyView(VIEW_STYLE_XY_VS_ID);
        std::strcpy(v.xy_title, "Deflection by node");
        std::strcpy(v.xy_subtitle, "Two output sets");
        ShowCurve(&v, 0, 1, 300001, 2, 4);  // lines with points, max/min values
        ShowCurve(&v, 1, 1, 300002, 0, 1);  // points, IDs
        ShowCurve(&v, 2, 2, 300001, 1, 3);  // lines, max/min IDs
        v.xy_curve_factor[2] = 0.5f;
        v.item_label_mode[VIEW_ITEM_XY_LEGEND] = 7;  // bottom right
        v.item_draw[VIEW_ITEM_XY_Y_RANGE] = 1;       // both grids
        return v;
    }
    // Draws the plot into a new black raster of the given device kind and gives its pixels.
    static std::vector<uint32_t> DrawRaster(ViewRecord* v, int w, int h, bool* result = nullptr)
    {
        HDC dc = Dc_CreateRaster(w, h);
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        const bool ok = View_DrawXyPlot(0, &ds);
        if (result != nullptr) *result = ok;
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    static ViewRecord Stored()
    {
        ViewRecord v;
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, 1, &v));
        return v;
    }
};

TEST_F(XyPlotTest, LinearPlotOfThreeCurvesWithLegendGridAndLabels)
{
    PutThreeCurveModel();
    ViewRecord v = ThreeCurveView();
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    bool ok = false;
    const std::vector<uint32_t> px = DrawRaster(&v, 480, 360, &ok);
    EXPECT_TRUE(ok);
    ExpectPicture(px, 480, 360, "xy_linear.png");

    // The screen draw left the frame (percent of the area) and the drawn ranges in the view.
    const ViewRecord s = Stored();
    EXPECT_GT(s.xy_plot_ranges[0], 0);
    EXPECT_LT(s.xy_plot_ranges[2], 100);
    EXPECT_LT(s.xy_plot_ranges[0], s.xy_plot_ranges[2]);
    EXPECT_LT(s.xy_plot_ranges[1], s.xy_plot_ranges[3]);
    EXPECT_FLOAT_EQ(s.xy_plot_ranges[4], 1);  // node IDs in use
    EXPECT_FLOAT_EQ(s.xy_plot_ranges[5], 12);
    // The point tables live only during the draw.
    for (int32_t set = 1; set <= 9; set++)
        EXPECT_TRUE(Id_IsNone(Db_NextId(0, DBT_ID_SORT, DB_SEEK_AT_OR_AFTER, set, 1, 1))) << set;
}

TEST_F(XyPlotTest, SemiLogAndLogLogPlots)
{
    // By set value on a logarithmic Y axis: five sets, one value of 0 left out.
    const float values[] = {2, 40, 0, 3000, 70000, 9e5f};
    for (int32_t k = 0; k < 6; k++) {
        const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0.5 * (k + 1), "T");
        PutXyVector(set, 300001, OUT_KIND_ELEMENTAL, {{3, values[k]}}, "Stress");
    }
    ViewRecord v = XyView(VIEW_STYLE_XY_VS_SET_VALUE);
    std::strcpy(v.xy_title, "Stress in element 3");
    ShowCurve(&v, 0, 0, 300001, 2, 2);
    v.xy_entity[0] = 3;
    v.item_label_mode[VIEW_ITEM_XY_AXES_STYLE] = XY_PLOT_SEMILOG_Y;
    v.item_draw[VIEW_ITEM_XY_Y_RANGE] = 1;
    ExpectPicture(DrawRaster(&v, 400, 300), 400, 300, "xy_semilog.png");

    // A function on both axes logarithmic; its point at x = 0 has no place there.
    int32_t id;
    for (double x : {0.0, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 300.0, 1000.0})
        ASSERT_TRUE(Func_InsertPoint(4, x, 0.5 * x * x + 1, &id));
    ViewRecord f = XyView(VIEW_STYLE_XY_OF_FUNCTION);
    f.function_id = 4;
    ShowCurve(&f, 0, 0, 0, 1, 0);
    f.item_label_mode[VIEW_ITEM_XY_AXES_STYLE] = XY_PLOT_LOG_LOG;
    f.item_draw[VIEW_ITEM_XY_Y_RANGE] = 1;
    ExpectPicture(DrawRaster(&f, 400, 300), 400, 300, "xy_loglog.png");
}

TEST_F(XyPlotTest, PrintedPageOfAnXyView)
{
    PutThreeCurveModel();
    ViewRecord v = ThreeCurveView();
    v.xy_plot_ranges[0] = 12.5f;
    // Titles, labels and axes in black on the white page.
    v.item_color[VIEW_ITEM_XY_TITLES] = 0;
    v.item_color[VIEW_ITEM_XY_AXES_STYLE] = 0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    PRINTERSPEC spec = Prn_DefaultSpec((dir + "/page").c_str());
    spec.dpi = 100;
    spec.pageWidth = 600, spec.pageHeight = 450;
    spec.offsetX = spec.offsetY = 0;
    HDC dc = Prn_CreateDC(&spec);
    ASSERT_NE(dc, nullptr);
    const std::string stem = dir + "/page";
    DOCINFO doc{sizeof(DOCINFO), "XY", stem.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &v, 2, false, 0, -1);
    View_SetupWindowScale(&ds, 20, 20, 580, 430);
    EXPECT_TRUE(View_DrawXyPlot(0, &ds));
    View_EndDraw(0, &ds);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    char page[512];
    ASSERT_TRUE(Prn_PagePath(dc, 1, page, sizeof page));
    DeleteDC(dc);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(Png_Read(page, &px, &w, &h));
    ExpectPicture(px, w, h, "xy_printed.png");
    EXPECT_FLOAT_EQ(Stored().xy_plot_ranges[0], 12.5f);  // a printer draw stores no frame
}

TEST_F(XyPlotTest, LegendLinesAndAxisTitles)
{
    ASSERT_EQ(Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "Static"), 1);
    for (int32_t k = 2; k <= 5; k++) Out_CreateSet(0, OSRC_THIS_PROGRAM, k, "");
    PutXyVector(5, 1, OUT_KIND_NODAL, {{17, 1}}, "Total Translation");
    PutXyVector(5, 2000001, OUT_KIND_NODAL, {{17, 1}}, "Mode");
    PutXyVector(1, 7, OUT_KIND_ELEMENTAL, {{17, 1}}, "");
    ViewRecord v = XyView(VIEW_STYLE_XY_VS_ID);
    ViewDrawState ds{};
    ds.view = &v;
    v.legend_digits = 4;
    ShowCurve(&v, 1, 5, 1, 1, 0);
    v.xy_curve_factor[1] = 2.0f;
    v.xy_entity[1] = 17;
    v.item_color_mode[VIEW_ITEM_XY_LEGEND] = 0;  // IDs only
    const std::string scaled = View_XyLegendLine(&ds, 1);
    EXPECT_EQ(scaled.rfind("2: O5, V1 (", 0), 0u) << scaled;
    EXPECT_EQ(scaled.back(), ')') << scaled;
    EXPECT_NE(scaled.find('2', 3), std::string::npos) << scaled;
    v.xy_curve_factor[1] = 1.0f;
    EXPECT_EQ(View_XyLegendLine(&ds, 1), "2: O5, V1");
    v.display_style = VIEW_STYLE_XY_VS_SET;
    v.xy_curve_factor[1] = 2.0f;
    EXPECT_EQ(View_XyLegendLine(&ds, 1).rfind("2: V1, N17 (", 0), 0u) << View_XyLegendLine(&ds, 1);
    v.xy_curve_factor[1] = 1.0f;
    v.item_color_mode[VIEW_ITEM_XY_LEGEND] = 1;  // titles
    EXPECT_EQ(View_XyLegendLine(&ds, 1), "2: Total Translation, Node 17");
    v.display_style = VIEW_STYLE_XY_VS_ID;
    v.xy_vector[1] = 2000001;
    EXPECT_EQ(View_XyLegendLine(&ds, 1), "2: O5, Mode-Real");
    // An output set without a title and a vector that does not read fall back to their IDs.
    v.xy_output_set[1] = 3;
    v.xy_vector[1] = 9;
    EXPECT_EQ(View_XyLegendLine(&ds, 1), "2: O3, V9");

    EXPECT_EQ(View_XyAxisTitle(&ds, true, false), "Node ID");
    EXPECT_EQ(View_XyAxisTitle(&ds, true, true), "Node/Element ID");
    v.display_style = VIEW_STYLE_XY_VS_SET;
    EXPECT_EQ(View_XyAxisTitle(&ds, false, false), "Output Set");
    v.display_style = VIEW_STYLE_XY_VS_SET_VALUE;
    EXPECT_EQ(View_XyAxisTitle(&ds, false, false), "Set Value");
    v.display_style = VIEW_STYLE_XY_VS_POSITION;
    v.xy_position_axis = 2;
    v.xy_csys = 4;
    EXPECT_EQ(View_XyAxisTitle(&ds, true, false), "Z CSys 4");
    v.display_style = VIEW_STYLE_XY_OF_FUNCTION;
    v.function_id = 8;
    EXPECT_EQ(View_XyAxisTitle(&ds, false, false), "");
}

// Nothing to plot, a changes-only paint: nothing drawn, no frame stored.
TEST_F(XyPlotTest, NothingToPlotDrawsNothing)
{
    ViewRecord v = ThreeCurveView();  // no output sets at all
    v.xy_plot_ranges[0] = 7;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    bool ok = false;
    const std::vector<uint32_t> px = DrawRaster(&v, 120, 90, &ok);
    EXPECT_TRUE(ok);
    for (uint32_t p : px) ASSERT_EQ(p & 0xFFFFFF, 0u);
    EXPECT_FLOAT_EQ(Stored().xy_plot_ranges[0], 7);
}

// One point, or points with equal values, leave ranges of zero width: the plot still draws and
// stores finite, open ranges.
TEST_F(XyPlotTest, SinglePointAndFlatCurvesStillDraw)
{
    int32_t id;
    ASSERT_TRUE(Func_InsertPoint(9, 2, 3, &id));
    ASSERT_TRUE(Func_InsertPoint(10, 1, 5, &id));
    ASSERT_TRUE(Func_InsertPoint(10, 1, 5, &id));
    for (int32_t func : {9, 10}) {
        ViewRecord v = XyView(VIEW_STYLE_XY_OF_FUNCTION);
        v.function_id = func;
        ShowCurve(&v, 0, 0, 0, 2, 2);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        bool ok = false;
        const std::vector<uint32_t> px = DrawRaster(&v, 160, 120, &ok);
        EXPECT_TRUE(ok);
        size_t lit = 0;
        for (uint32_t p : px) lit += (p & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 50u) << func;
        const ViewRecord s = Stored();
        EXPECT_LT(s.xy_plot_ranges[4], s.xy_plot_ranges[5]) << func;
        EXPECT_LT(s.xy_plot_ranges[6], s.xy_plot_ranges[7]) << func;
    }
}

// The window redraw hands an XY view to the plot whatever its render setting.
TEST_F(XyPlotTest, WindowRedrawDrawsTheXyPlot)
{
    PutThreeCurveModel();
    ASSERT_TRUE(View_NewViews(1, 0, 0, "xy"));
    HWND w = View_ActiveWindow();
    ASSERT_NE(w, 0);
    ViewRecord v = ThreeCurveView();
    v.render_mode = 1;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    View_Redraw(0, true, false);
    Win_UpdateWindow(w);
    const ViewRecord s = Stored();
    EXPECT_LT(s.xy_plot_ranges[0], s.xy_plot_ranges[2]);
    EXPECT_FLOAT_EQ(s.xy_plot_ranges[5], 12);
    int ww = 0, wh = 0;
    const uint32_t* p = Dc_Pixels(View_WindowDC(w), &ww, &wh);
    const uint32_t curve = Color_ToDevice(0, 0, static_cast<uint16_t>(v.item_color[VIEW_ITEM_XY_CURVE_1])) & 0xFFFFFF;
    size_t lit = 0;
    for (int i = 0; i < ww * wh; i++) lit += (p[i] & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 500u) << "curve colour " << curve;
}

// The window's plot drawn as a bitmap (written and read back as a BMP file) equals the screen
// drawing; drawn into a Windows metafile with a placeable header, an outside renderer (wmf2gd)
// draws it in the window's proportions with the curves in their colours.
TEST_F(XyPlotTest, BitmapAndMetafileDevicesDrawThePlot)
{
    PutThreeCurveModel();
    ASSERT_TRUE(View_NewViews(1, 0, 0, "xy"));
    HWND w = View_ActiveWindow();
    ASSERT_NE(w, 0);
    ViewRecord v = ThreeCurveView();
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    View_Redraw(0, true, false);
    Win_UpdateWindow(w);
    int ww = 0, wh = 0;
    const uint32_t* sp = Dc_Pixels(View_WindowDC(w), &ww, &wh);
    ASSERT_GT(ww, 100);
    const std::vector<uint32_t> screen(sp, sp + ww * wh);

    HDC raster = Dc_CreateRaster(ww, wh);
    PatBlt(raster, 0, 0, ww, wh, BLACKNESS);
    View_DrawWindow(w, raster, 0, 0, true, 0);  // a quick metafile request is the bitmap device
    int bw = 0, bh = 0;
    const uint32_t* bp = Dc_Pixels(raster, &bw, &bh);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(Dib_Encode(bp, bw, bh, 24, BI_RGB, nullptr, 0, &dib));
    DeleteDC(raster);
    const std::string bmp = dir + "/xy.bmp";
    ASSERT_TRUE(Dib_WriteFile(bmp.c_str(), dib.data(), dib.size()));
    DibPicture pic;
    ASSERT_TRUE(Dib_ReadFile(bmp.c_str(), &pic));
    ASSERT_EQ(pic.width, ww);
    ASSERT_EQ(pic.height, wh);
    size_t differ = 0;
    for (size_t i = 0; i < screen.size(); i++) differ += (pic.px[i] & 0xFFFFFF) != (screen[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0u);

    const std::string body = dir + "/xy_body.wmf", wmf = dir + "/xy.wmf", png = dir + "/xy_wmf.png";
    HDC rec = CreateMetaFile(body.c_str());
    ASSERT_NE(rec, nullptr);
    SetMapMode(rec, MM_ANISOTROPIC);
    SetWindowOrgEx(rec, 0, 0, nullptr);
    SetWindowExtEx(rec, ww, wh, nullptr);
    View_DrawWindow(w, rec, 0, 0, false, 0);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    DeleteMetaFile(mf);
    PLACEABLEMETAHEADER ph{PLACEABLE_KEY, 0, 0, 0, static_cast<int16_t>(ww), static_cast<int16_t>(wh), 72, 0, 0};
    ph.checksum = Wmf_PlaceableChecksum(&ph);
    std::ifstream in(body, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(wmf, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&ph), sizeof ph);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    const std::string cmd = "/usr/bin/wmf2gd -t png -o '" + png + "' '" + wmf + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<uint32_t> theirs;
    int tw = 0, th = 0;
    ASSERT_TRUE(Png_Read(png.c_str(), &theirs, &tw, &th));
    // The outside renderer keeps the picture's shape within its own largest size.
    ASSERT_GT(tw, 0);
    ASSERT_GT(th, 0);
    EXPECT_NEAR(static_cast<double>(tw) / th, static_cast<double>(ww) / wh, 0.02);
    // Each curve colour shows up in the outside drawing (curve 2 as small markers only).
    for (int32_t c : {0, 1, 2}) {
        const uint16_t word = static_cast<uint16_t>(v.item_color[VIEW_ITEM_XY_CURVE_1 + c]);
        const uint32_t rgb = Color_ToRgb(Color_Palette(), Color_ToDevice(0, Color_Palette(), word)) & 0xFFFFFF;
        size_t hits = 0;
        for (uint32_t p : theirs) {
            const int dr = std::abs(static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF));
            const int dg = std::abs(static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF));
            const int db = std::abs(static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF));
            hits += dr < 40 && dg < 40 && db < 40;
        }
        EXPECT_GT(hits, 5u) << "curve " << c + 1 << " colour " << std::hex << rgb;
    }
}

}  // namespace
