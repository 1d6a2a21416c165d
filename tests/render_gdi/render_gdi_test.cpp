// The drawing primitives against the raster, the arrows and plane symbols, the model extents and
// the walkers' abort poll, and a redraw of a node model in a view window.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_redraw.h"

namespace {

// Gives each test a black 100 by 80 raster with a draw state bound to it, so valid pixels run from
// 0 to 99 across and 0 to 79 down. The helpers read the raster back with the top byte masked off,
// except Raster, which copies the pixels unmasked.
class RenderTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_InstallRenderer();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        dc = Dc_CreateRaster(100, 80);
        PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
        // The draw state needs the raster's DC, and the window scale needs the draw state, so
        // these steps can't change places.
        View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, 100, 80);
    }
    void TearDown() override
    {
        // The draw state refers to the DC, so it is ended before the DC is deleted.
        View_EndDraw(0, &ds);
        DeleteDC(dc);
        View_DrawReset();
        ViewsTest::TearDown();
    }
    uint32_t Px(int x, int y)
    {
        // Rows are stored one after another from the top, so pixel (50, 40) is element 40 * 100 +
        // 50 = 4050. There is no bounds check; callers must stay inside the raster.
        int w, h;
        return Dc_Pixels(dc, &w, &h)[y * w + x] & 0xFFFFFF;
    }
    int Lit()
    {
        // Counts pixels that aren't black, which only means "drawn" after the raster has been
        // cleared to black.
        int w, h, n = 0;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        for (int i = 0; i < w * h; i++) n += (p[i] & 0xFFFFFF) != 0;
        return n;
    }
    std::vector<uint32_t> Raster()
    {
        int w, h;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        // A copy, because the DC's own pixels change with the next drawing call.
        return std::vector<uint32_t>(p, p + w * h);
    }
    ViewRecord view;
    ViewDrawState ds;
    HDC dc = 0;
    const uint32_t kWhite = 0x00FFFFFF;
};

TEST_F(RenderTest, ClipsLinesAtEveryEdgeAndKeepsTheirDirection)
{
    // Input ends, whether any part is kept, and the ends expected after clipping. The last four
    // values are not looked at when the line is rejected.
    struct Case {
        int x0, y0, x1, y1;
        bool kept;
        int cx0, cy0, cx1, cy1;
    } cases[] = {
        {-50, 10, -1, 10, false, 0, 0, 0, 0},     // wholly left
        {-50, 10, 150, 10, true, 0, 10, 99, 10},  // across: cut at both sides, first end first
        {150, 10, -50, 10, true, 99, 10, 0, 10},  // reversed input keeps its direction
        {50, -40, 50, 200, true, 50, 0, 50, 79},  // top and bottom
        {99, 5, 10, 5, true, 99, 5, 10, 5},       // end on the last column is inside
        {0, 0, 99, 79, true, 0, 0, 99, 79},      {120, 90, 130, 95, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        ASSERT_EQ(Gdi_ClipLine2D(&ds, &x0, &y0, &x1, &y1), c.kept) << c.x0 << "," << c.y0;
        if (c.kept) {
            EXPECT_EQ(x0, c.cx0);
            EXPECT_EQ(y0, c.cy0);
            EXPECT_EQ(x1, c.cx1);
            EXPECT_EQ(y1, c.cy1);
        }
    }
    // A coordinate that is not a number must reject the line, not pass through the comparisons.
    double u0 = NAN, v0 = 0, w0 = 0, u1 = 0, v1 = 0, w1 = 0;
    EXPECT_FALSE(Gdi_ClipLine3D(&ds, &u0, &v0, &w0, &u1, &v1, &w1));
    // Only u is replaced, so the line runs along u and must be cut at the box's lower and upper u
    // limits, in that order.
    u0 = -1e30, u1 = 1e30;
    ASSERT_TRUE(Gdi_ClipLine3D(&ds, &u0, &v0, &w0, &u1, &v1, &w1));
    EXPECT_DOUBLE_EQ(u0, ds.clipBox[0]);
    EXPECT_DOUBLE_EQ(u1, ds.clipBox[1]);
}

TEST_F(RenderTest, PenCacheMakesOnePenPerColourAndStyle)
{
    Gdi_SelectPen(&ds, kWhite, 0);
    HGDIOBJ first = ds.pen;
    Gdi_SelectPen(&ds, kWhite, 0);
    EXPECT_EQ(ds.pen, first);
    // Style 8 selects the stock null pen. It is marked as not owned, since a stock object is not
    // the cache's to delete.
    Gdi_SelectPen(&ds, kWhite, 8);
    EXPECT_EQ(ds.pen, GetStockObject(NULL_PEN));
    EXPECT_EQ(ds.penOwned, 0);
    Gdi_Line(&ds, 10, 10, 90, 10, kWhite, 8);  // no pen, nothing stroked
    EXPECT_EQ(Lit(), 0);
}

TEST_F(RenderTest, LineStylesWidthsAndXorOnTheRaster)
{
    // Styles 5 to 7 are 2 to 4 pixels wide; 0 is one pixel wide.
    const int widths[] = {1, 0, 0, 0, 0, 2, 3, 4};
    // The style is the index into widths; its entries for 1 to 4 are placeholders that this loop
    // does not use.
    for (int style : {0, 5, 6, 7}) {
        PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
        Gdi_Line(&ds, 10, 40, 90, 40, kWhite, style);
        int rows = 0;
        // Counts lit rows in one column through the middle of the line. Rows 30 to 49 leave space
        // on both sides of row 40 for the widest line of 4.
        for (int y = 30; y < 50; y++) rows += Px(50, y) != 0;
        EXPECT_EQ(rows, widths[style]) << style;
    }
    // Dashed and dotted lines leave gaps.
    for (int style : {1, 2, 3, 4}) {
        PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
        Gdi_Line(&ds, 0, 40, 99, 40, kWhite, style);
        int on = 0;
        // Samples 99 pixels along the line. A solid line would light all of them and fail the
        // upper limit of 98, while the lower limit of 10 rules out a line that is hardly drawn.
        for (int x = 0; x < 99; x++) on += Px(x, 40) != 0;
        EXPECT_GT(on, 10) << style;
        EXPECT_LT(on, 98) << style;
    }
    PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
    Gdi_Line(&ds, 5, 5, 60, 70, 0x0000FF, 0);
    const std::vector<uint32_t> before = Raster();
    // XOR with white inverts a pixel and a second pass inverts it back: 0x0000FF becomes 0xFFFF00
    // and then 0x0000FF again. The diagonal line gives the second pass something other than black
    // to restore.
    SetROP2(dc, R2_XORPEN);
    Gdi_Line(&ds, 0, 20, 99, 20, kWhite, 5);
    EXPECT_NE(Raster(), before);
    Gdi_Line(&ds, 0, 20, 99, 20, kWhite, 5);
    EXPECT_EQ(Raster(), before);
    SetROP2(dc, R2_COPYPEN);
}

TEST_F(RenderTest, HatchAndPatternFillsAndPolygonVisibility)
{
    const int32_t square[8] = {10, 10, 60, 10, 60, 60, 10, 60};
    PatBlt(dc, 0, 0, 100, 80, WHITENESS);
    for (int type = 1; type <= 6; type++) {
        // The raster is not cleared between these types. Each hatch must cover the sampled area
        // completely, 40 * 40 = 1600 pixels of red or black, so nothing of the white start or of
        // the type before may remain.
        Gdi_Polygon(&ds, 4, square, kWhite, 0, 0x0000FF, type, false, true, false);
        int red = 0, black = 0;
        // Sampling from 15 to 54 stays clear of the white outline at 10 and 60.
        for (int y = 15; y < 55; y++)
            for (int x = 15; x < 55; x++) {
                red += Px(x, y) == 0x0000FF;
                black += Px(x, y) == 0;
            }
        EXPECT_GT(red, 20) << type;    // hatch lines in the colour
        EXPECT_GT(black, 20) << type;  // on the black fill
        EXPECT_EQ(red + black, 40 * 40) << type;
    }
    for (int type = 8; type <= 14; type++) {
        // These patterns leave the background showing, so without clearing, dots of the previous
        // type would be counted too.
        PatBlt(dc, 0, 0, 100, 80, WHITENESS);
        Gdi_Polygon(&ds, 4, square, kWhite, 0, 0x0000FF, type, false, true, false);
        int red = 0, white = 0;
        for (int y = 15; y < 55; y++)
            for (int x = 15; x < 55; x++) {
                red += Px(x, y) == 0x0000FF;
                white += Px(x, y) == kWhite;
            }
        EXPECT_GT(red, 0) << type;    // the pattern's dots in the colour
        EXPECT_GT(white, 0) << type;  // the background between them shows through
        EXPECT_EQ(red + white, 40 * 40) << type;
    }
    PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
    // One corner lies at 32767, the largest signed 16-bit value. That is enough for the visibility
    // check to refuse the polygon, although its other three corners are inside the raster.
    const int32_t clamped[8] = {10, 10, 32767, 10, 60, 60, 10, 60};
    EXPECT_FALSE(Gdi_PolygonVisible(&ds, 4, clamped));
    Gdi_Polygon(&ds, 4, clamped, kWhite, 0, kWhite, 0, true, true, false);
    EXPECT_EQ(Lit(), 0);
    const int32_t above[8] = {10, -30, 60, -30, 60, -5, 10, -5};
    EXPECT_FALSE(Gdi_PolygonVisible(&ds, 4, above));
    Gdi_Polygon(&ds, 4, clamped, kWhite, 0, kWhite, 0, true, true, true);  // no check: drawn
    EXPECT_GT(Lit(), 0);
}

TEST_F(RenderTest, ArrowHeadsAndSymbolsOfTheEdgeCases)
{
    // The arrow's length is given in symbol lengths, so it follows the draw state's scale. It ends
    // at the view's centre.
    const double from[3] = {ds.center[0] - 40 * ds.symbolLength, ds.center[1], 0};
    const double to[3] = {ds.center[0], ds.center[1], 0};
    // Head numbers outside 1 to 11 draw nothing, not even the shaft.
    for (int head : {0, 12, -1}) {
        Sym_Arrow3D(&ds, from, to, kWhite, 0, head, 0);
        EXPECT_EQ(Lit(), 0) << head;
    }
    for (int head = 1; head <= 11; head++) {
        PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
        Sym_Arrow3D(&ds, from, to, kWhite, 0, head, 0);
        EXPECT_GT(Lit(), 0) << head;
    }
    PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
    Sym_Arrow3D(&ds, to, to, kWhite, 0, 9, 0);  // the screen diamond needs no length
    EXPECT_GT(Lit(), 0);
    PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
    const double p[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
    // A zero normal defines no plane, so the call returns false and leaves the raster black. A
    // real normal with a zero second vector is accepted further down.
    EXPECT_FALSE(Sym_PlaneSymbol(&ds, p, zero, zero, kWhite, 0, true));
    EXPECT_EQ(Lit(), 0);
    const double ny[3] = {0, 1, 0};
    EXPECT_TRUE(Sym_PlaneSymbol(&ds, p, ny, zero, kWhite, 0, false));
    // Both ends zero: no arrows, only the line that joins the two points.
    PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
    const double a[3] = {-0.2, 0, 0}, b[3] = {0.2, 0, 0}, dir[3] = {0, 1, 0};
    double ea[3], eb[3];
    ASSERT_TRUE(Sym_DistributedArrows(&ds, a, b, dir, 0, 0, 1, 1, false, 100, kWhite, 0, 1, false, ea, eb));
    const int joined = Lit();
    PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
    double pa[3], pb[3];
    // With type 0 and id 0 the point comes from the three coordinate pointers, not from a stored
    // entity. The line between the two projected points is the expected drawing.
    View_ProjectEntity(&ds, 0, 0, pa, &a[0], &a[1], &a[2]);
    View_ProjectEntity(&ds, 0, 0, pb, &b[0], &b[1], &b[2]);
    Gdi_Line3D(&ds, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2], kWhite, 0);
    EXPECT_EQ(joined, Lit());
    // Absolute 100 percent ends at base + direction.
    const double base[3] = {0.1, 0.1, 0}, d2[3] = {0.2, 0, 0};
    double end[3], expect[3];
    // The base (0.1, 0.1, 0) plus the direction (0.2, 0, 0) puts the end at (0.3, 0.1, 0), which
    // is compared after projection.
    ASSERT_TRUE(Sym_VectorArrow(&ds, base, d2, true, 100, kWhite, 0, 1, true, end));
    const double tip[3] = {0.3, 0.1, 0};
    View_ProjectEntity(&ds, 0, 0, expect, &tip[0], &tip[1], &tip[2]);
    EXPECT_NEAR(end[0], expect[0], 1e-12);
    EXPECT_NEAR(end[1], expect[1], 1e-12);
}

TEST_F(RenderTest, ModelExtentsPaddingAndStep)
{
    View_ComputeModelExtents();
    EXPECT_DOUBLE_EQ(Db_Header()->extents[0], -0.5);
    EXPECT_NEAR(View_ComputeExtentStep(), 0.1, 1e-12);
    // A padded box marks itself out of date instead of growing.
    View_GrowModelExtents(3, 0, 0);
    // The point at x = 3 lies outside the box, and the stale flag is what tells later code to
    // compute the extents again.
    EXPECT_EQ(Db_Header()->extentsStale, 1);
    NodeRecord n{};
    n.layer = 1;
    int32_t id = 1;
    n.x = 0, n.y = 0;
    ASSERT_TRUE(Db_Write(id, &n));
    id = 2, n.x = 100, n.y = 50;
    ASSERT_TRUE(Db_Write(id, &n));
    // Node 3 has no usable x and must not spoil the box. The checks below still find the z range
    // from -1 to 1 and a step of 5.
    id = 3, n.x = NAN;
    ASSERT_TRUE(Db_Write(id, &n));
    View_ComputeModelExtents();
    EXPECT_DOUBLE_EQ(Db_Header()->extents[4], -1.0);  // flat in z: widened by 1 on each side
    EXPECT_DOUBLE_EQ(Db_Header()->extents[5], 1.0);
    EXPECT_NEAR(View_ComputeExtentStep(), 5.0, 1e-12);
}

int g_calls = 0;
// Posts a key message during the 450th call and returns true every time, so the walk can only end
// early through its own poll. g_calls must be set to 0 before each walk.
bool CountAndPostAt450(ViewDrawState*, int32_t, int32_t)
{
    if (++g_calls == 450) Win_PostMessage(0, WM_CHAR, 'x', 0);
    return true;
}

TEST_F(RenderTest, WalkStopsAtThePollAfterAnAbort)
{
    NodeRecord n{};
    n.layer = 1;
    for (int32_t id = 1; id <= 1000; id++) {
        int32_t key = id;
        n.x = id;
        ASSERT_TRUE(Db_Write(key, &n));
    }
    g_calls = 0;
    // The key posted at call 450 is noticed at the poll after call 600, so the walk stops short of
    // its 1000 nodes. It still returns true; the abort is told by abortFlag alone.
    EXPECT_TRUE(View_ForEachInSet(&ds, DBT_NODE, SET_MAIN, CountAndPostAt450));
    EXPECT_EQ(g_calls, 600);
    EXPECT_EQ(ds.abortFlag, 1);
    MSG m;
    // Empties the queue of the test's key, which would otherwise be waiting when the next walk
    // starts.
    while (Win_PeekMessage(&m, 0, WM_CHAR, WM_CHAR, PM_REMOVE)) {}
    // The highlight kind never polls.
    ds.abortFlag = 0;
    ds.pollMode = 2;
    g_calls = 0;
    EXPECT_TRUE(View_ForEachInSet(&ds, DBT_NODE, SET_MAIN, CountAndPostAt450));
    EXPECT_EQ(g_calls, 1000);
    while (Win_PeekMessage(&m, 0, WM_CHAR, WM_CHAR, PM_REMOVE)) {}
}

TEST_F(RenderTest, RedrawPaintsNodesIntoTheViewWindowAndSkipsBrokenOnes)
{
    NodeRecord n{};
    n.layer = 1;
    n.color = 4;  // red
    const double xs[] = {0, 1, 2, 1e30, NAN};
    for (int32_t i = 0; i < 5; i++) {
        int32_t key = i + 1;
        n.x = xs[i];
        // The last two nodes get a sound y of 0, so x is their only bad coordinate.
        n.y = i < 3 ? xs[i] : 0;
        ASSERT_TRUE(Db_Write(key, &n));
    }
    int32_t four = 4, five = 5;
    NodeRecord broken[2];
    // Keeps the complete records of nodes 4 and 5, so the broken versions can be written back
    // whole once the view exists.
    ASSERT_TRUE(Db_ReadBytes(DBT_NODE, four, &broken[0], DB_ALL_RECORD));
    ASSERT_TRUE(Db_ReadBytes(DBT_NODE, five, &broken[1], DB_ALL_RECORD));
    broken[0].x = 1e30;
    broken[1].x = NAN;
    // The view is centred on the three sound nodes; the broken ones come afterwards.
    for (int32_t key : {4, 5}) {
        NodeRecord sound = broken[0];
        sound.x = 1;
        int32_t k = key;
        ASSERT_TRUE(Db_Write(k, &sound));
    }
    View_ComputeModelExtents();
    ASSERT_TRUE(View_NewViews(1, 0, 0, "v"));
    // The broken records go in after the view was made and the extents are not computed again, so
    // the redraw meets them with a usable centre and scale.
    for (int32_t i = 0; i < 2; i++) {
        int32_t k = 4 + i;
        ASSERT_TRUE(Db_WriteBytes(DBT_NODE, k, &broken[i], DB_ALL_RECORD));
    }
    HWND w = View_ActiveWindow();
    ASSERT_NE(w, 0);
    View_Redraw(0, true, false);
    Win_UpdateWindow(w);
    EXPECT_EQ(View_PaintState(w), 1);
    HDC wdc = View_WindowDC(w);
    int ww, wh;
    const uint32_t* p = Dc_Pixels(wdc, &ww, &wh);
    int red = 0;
    for (int i = 0; i < ww * wh; i++) red += (p[i] & 0xFFFFFF) == 0x0000FF;
    // Asks for at least 15 red pixels, 5 for each of the three sound nodes.
    EXPECT_GE(red, 3 * 5);  // three crosses at least
}

}  // namespace
