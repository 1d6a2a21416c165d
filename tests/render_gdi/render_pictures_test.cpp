// Pictures of the wireframe renderer compared pixel by pixel with the references in
// tests/fixtures/render/: a node grid with labels, constraints, an equation and points, a
// coordinate-system triad, the view axes in the six standard orientations and every arrow head.
// Also the changes-only paint: a command that changes one node repaints that node alone.
// TARKO_UPDATE_REFERENCES=1 rewrites the references from the current drawing.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_io.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_redraw.h"

namespace {

// A 3 by 3 grid of nodes 20 apart, fixed along X = 0, two points, and a coordinate system turned
// 30 degrees about Z in the upper right cell.
const char* kGrid = R"(title "Grid"
csys 3 rect 30 30 0 0 0 30 title="Turned"
node 1 0 0 0
node 2 20 0 0
node 3 40 0 0
node 4 0 20 0
node 5 20 20 0
node 6 40 20 0
node 7 0 40 0
node 8 20 40 0
node 9 40 40 0
point 1 10 30 0
point 2 30 10 0
constraintset 1 title="Root"
constraint 1 1 111111
constraint 1 4 110000
constraint 1 7 001000
view 1 title="Top" constraints=1 draw=1,2,7,20,21 viewcolor=1,2,7,20,21 labels=7:1,21:1
)";

class RenderPictureTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_InstallRenderer();
        const std::string mod = dir + "/grid.mod";
        ASSERT_EQ(BuildModelFromText(kGrid, mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        // An equation tying TX of nodes 3, 6 and 9 (the fixture text carries no equations).
        ConstraintEquationRecord eq{};
        eq.node[0] = 3, eq.node[1] = 6, eq.node[2] = 9;
        eq.dof[0] = eq.dof[1] = eq.dof[2] = 1;
        eq.coefficient[0] = 1, eq.coefficient[1] = -2, eq.coefficient[2] = 1;
        eq.color = 12;
        eq.layer = 1;
        ASSERT_TRUE(Put(DBT_CONSTRAINT_EQ, 1, 1, &eq));
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_ComputeModelExtents();
        Db_ClearChangeLog();
    }
    void TearDown() override
    {
        View_DrawReset();
        ViewsTest::TearDown();
    }
    // The view of the pictures, from the fixture: seen from the top, everything of this step on in
    // the view's own colours, node and equation labels shown.
    static ViewRecord GridView()
    {
        ViewRecord v;
        int32_t key = 1;
        EXPECT_TRUE(Db_Read(key, &v));
        return v;
    }
    // Draws with the renderer into a new black raster and gives its pixels.
    template <typename Draw> static std::vector<uint32_t> DrawRaster(ViewRecord* v, int w, int h, Draw draw)
    {
        HDC dc = Dc_CreateRaster(w, h);
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        draw(&ds);
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    static std::vector<uint32_t> WindowRaster(HWND w, int* width, int* height)
    {
        const uint32_t* p = Dc_Pixels(View_WindowDC(w), width, height);
        return std::vector<uint32_t>(p, p + *width * *height);
    }
};

TEST_F(RenderPictureTest, NodeGridWithLabelsConstraintsEquationAndTriad)
{
    ViewRecord v = GridView();
    const std::vector<uint32_t> px =
        DrawRaster(&v, 200, 160, [](ViewDrawState* ds) { ASSERT_TRUE(Gdi_DrawWireframe(0, ds)); });
    ExpectPicture(px, 200, 160, "node_grid.png");
}

TEST_F(RenderPictureTest, ViewAxesInTheSixStandardOrientations)
{
    // Top, bottom, front, right, isometric and axonometric side by side.
    const double angles[6][3] = {{0, 0, 0}, {180, 0, 0}, {-90, 0, 0}, {0, -90, 0}, {-23, 34, 0}, {60, 0, 60}};
    constexpr int kSide = 96;
    std::vector<uint32_t> strip(6 * kSide * kSide);
    for (int i = 0; i < 6; i++) {
        ViewRecord v = GridView();
        for (int k = 0; k < 3; k++) v.rotation[k] = angles[i][k];
        v.axes_x_percent = 50;
        v.axes_y_percent = 50;
        v.item_label_mode[VIEW_ITEM_SYMBOLS] = 6;  // twice the usual length: a triad of 13 pixels
        const std::vector<uint32_t> px =
            DrawRaster(&v, kSide, kSide, [](ViewDrawState* ds) { ASSERT_TRUE(Gdi_DrawViewAxes(0, ds)); });
        for (int y = 0; y < kSide; y++)
            std::copy(px.begin() + y * kSide, px.begin() + (y + 1) * kSide, strip.begin() + y * 6 * kSide + i * kSide);
    }
    ExpectPicture(strip, 6 * kSide, kSide, "view_axes.png");
}

TEST_F(RenderPictureTest, EveryArrowHeadStyle)
{
    // Heads 1 to 11, one arrow a row, pointing right, each with its shaft as the arrows' callers
    // draw it; head 9 (the screen diamond) sits at the tip.
    ViewRecord v = GridView();
    constexpr int kW = 240, kH = 12 * 24;
    const std::vector<uint32_t> px = DrawRaster(&v, kW, kH, [](ViewDrawState* ds) {
        for (int32_t head = 1; head <= 11; head++) {
            double u0, v0, u1, v1;
            View_ScreenToModel(ds, 40, 24 * head, &u0, &v0);
            View_ScreenToModel(ds, 200, 24 * head, &u1, &v1);
            const double from[3] = {u0, v0, 0}, to[3] = {u1, v1, 0};
            Gdi_Line(ds, 40, 24 * head, 200, 24 * head, 0x00808080, 0);
            Sym_Arrow3D(ds, from, to, 0x00FFFFFF, 0, head, 0);
        }
    });
    ExpectPicture(px, kW, kH, "arrow_heads.png");
}

TEST_F(RenderPictureTest, ChangesOnlyPaintRepaintsJustTheChangedNode)
{
    ASSERT_TRUE(View_NewViews(1, 0, 0, "grid"));
    HWND w = View_ActiveWindow();
    ASSERT_NE(w, 0);
    // Nodes in their own colour, red to begin with.
    ViewRecord v = GridView();
    v.item_color_mode[VIEW_ITEM_NODE] = 0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    NodeRecord n;
    for (int32_t id = 1; id <= 9; id++) {
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        n.color = 4;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    View_Redraw(0, true, false);
    Win_UpdateWindow(w);
    ASSERT_EQ(View_PaintState(w), 1);
    // Blank the stored picture: whatever the repaint below puts there is what it drew.
    int ww, wh;
    WindowRaster(w, &ww, &wh);
    PatBlt(View_WindowDC(w), 0, 0, ww, wh, BLACKNESS);
    const std::vector<uint32_t> before = WindowRaster(w, &ww, &wh);

    // Node 5 turns green: the command's repaint draws it, and nothing else, over the picture.
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 5, &n));
    const uint16_t green = 10;
    n.color = green;
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 5, &n));
    int32_t cursor = 0;
    bool existed = false;
    ASSERT_EQ(Db_NextChange(DBT_NODE, SET_MAIN, &cursor, &existed), 5);
    View_PaintNow(0, false, 0);
    const std::vector<uint32_t> after = WindowRaster(w, &ww, &wh);

    int changed = 0, x0 = ww, y0 = wh, x1 = -1, y1 = -1;
    std::vector<uint32_t> colours;
    for (int y = 0; y < wh; y++)
        for (int x = 0; x < ww; x++) {
            const uint32_t a = before[y * ww + x] & 0xFFFFFF, b = after[y * ww + x] & 0xFFFFFF;
            if (a == b) continue;
            changed++;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            if (std::find(colours.begin(), colours.end(), b) == colours.end()) colours.push_back(b);
        }
    ASSERT_GT(changed, 0);
    // One node's mark and label: a small patch in the new colour, no other node, no background.
    EXPECT_LE(x1 - x0, 24) << x0 << ".." << x1;
    EXPECT_LE(y1 - y0, 24) << y0 << ".." << y1;
    const HGDIOBJ palette = Color_Palette();
    const uint32_t greenDevice = Color_ToRgb(palette, Color_ToDevice(0, palette, green)) & 0xFFFFFF;
    EXPECT_NE(std::find(colours.begin(), colours.end(), greenDevice), colours.end()) << std::hex << greenDevice;
    // The repaint used up the change log.
    cursor = 0;
    EXPECT_TRUE(Id_IsNone(Db_NextChange(DBT_NODE, SET_MAIN, &cursor, &existed)));

    // A full redraw of the changed model agrees with the quick one where the node lies.
    View_Redraw(0, true, false);
    Win_UpdateWindow(w);
    const std::vector<uint32_t> full = WindowRaster(w, &ww, &wh);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            if ((after[y * ww + x] & 0xFFFFFF) == greenDevice) {
                EXPECT_EQ(full[y * ww + x] & 0xFFFFFF, greenDevice) << x << "," << y;
            }
        }
}

}  // namespace
