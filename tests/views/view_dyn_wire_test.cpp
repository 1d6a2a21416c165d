// The quick wireframe of the dynamic display: its vertices land on the pixels of the full
// projection, its outlines light the window in every redraw mode, a turn moves them where a fresh
// projection of the turned view puts them, curves are sampled and retraced, and the capacities hold.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/entity_types.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "platform/gdi/gdi.h"
#include "tests/views/views_fixture.h"
#include "views/view_autoscale.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_dyn_wire.h"
#include "views/view_dynamic.h"
#include "views/view_pick.h"

class ViewDynWireTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // A 1 x 0.5 rectangle of four nodes in the XY plane.
        const double xy[4][2] = {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}};
        for (int32_t i = 0; i < 4; i++) {
            NodeRecord n{};
            n.x = xy[i][0];
            n.y = xy[i][1];
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, i + 1, &n));
        }
        ElementRecord e{};
        e.topology = TOPO_QUAD4;
        for (int32_t i = 0; i < 4; i++) e.node[i] = i + 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
        View_ComputeModelExtents();
        View_InitDefault(&view, 0);
        view.show_all_layers = 1;
        view.center[0] = 0.5;
        view.center[1] = 0.25;
        view.scale = 0.8;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &view));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, view.title, true, 2, 1));
        window = View_WindowOfSlot(0);
    }
    void Begin()
    {
        mapping = view;
        ASSERT_GE(View_BeginDraw(window, &ds, &mapping, false), 0);
        open = true;
    }
    void TearDown() override
    {
        Dyn_DeleteSurface(&wire);
        if (open) View_EndDraw(window, &ds);
        ViewsTest::TearDown();
    }
    // The pixel of the full projection of a model point through the draw state.
    void Expected(double x, double y, double z, int32_t* px, int32_t* py)
    {
        double out[3];
        View_ProjectEntity(&ds, 0, 0, out, &x, &y, &z);
        View_ModelToScreen(&ds, out[0], out[1], px, py);
    }
    // Whether some pixel within one of (x, y) differs from the background colour.
    bool Lit(HDC dc, int32_t x, int32_t y, COLORREF background)
    {
        for (int32_t j = -1; j <= 1; j++)
            for (int32_t i = -1; i <= 1; i++)
                if (GetPixel(dc, x + i, y + j) != background) return true;
        return false;
    }
    ViewRecord view{}, mapping{};
    ViewDrawState ds{};
    DynamicWireframe wire{};
    HWND window = 0;
    bool open = false;
};

TEST_F(ViewDynWireTest, OutlineFollowsTheFullProjectionInEveryRedrawMode)
{
    Begin();
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}};
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Dyn_DeleteSurface(&wire);
        Dyn_Reset(&wire, 100, 100);
        ASSERT_TRUE(Dyn_CreateSurface(&wire, window, &ds, mode));
        ASSERT_TRUE(Dyn_Build(&wire, &ds, true, false));
        ASSERT_EQ(wire.vertices, 4);
        ASSERT_EQ(wire.polylines, 1);
        ASSERT_EQ(wire.entries, 4);
        for (int32_t i = 0; i < 4; i++) {
            int32_t x, y;
            Expected(corners[i][0], corners[i][1], 0, &x, &y);
            EXPECT_NEAR(wire.window[i].x, x, 1);
            EXPECT_NEAR(wire.window[i].y, y, 1);
        }
        // The window is first filled with another colour, so the frame must paint the background too.
        const HDC dc = View_WindowDC(window);
        RECT all{0, 0, 2000, 2000};
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, red);
        DeleteObject(red);
        Dyn_Draw(&wire, window, &ds);
        const COLORREF back = GetPixel(dc, ds.winLeft + 1, ds.winTop + 1);
        EXPECT_NE(back, RGB(255, 0, 0));
        int32_t x0, y0, x1, y1;
        Expected(0, 0, 0, &x0, &y0);
        Expected(1, 0.5, 0, &x1, &y1);
        EXPECT_TRUE(Lit(dc, (x0 + x1) / 2, y0, back));                // bottom edge
        EXPECT_TRUE(Lit(dc, x1, (y0 + y1) / 2, back));                // right edge
        EXPECT_TRUE(Lit(dc, (x0 + x1) / 2, y1, back));                // top edge
        EXPECT_EQ(GetPixel(dc, (x0 + x1) / 2, (y0 + y1) / 2), back);  // hollow inside
        EXPECT_EQ(GetPixel(dc, (x0 + x1) / 2, y0 + 4), back);
    }
}

TEST_F(ViewDynWireTest, TurnedVerticesMatchAFreshProjectionOfTheTurnedView)
{
    Begin();
    Dyn_Reset(&wire, 100, 100);
    ASSERT_TRUE(Dyn_CreateSurface(&wire, window, &ds, 2));
    ASSERT_TRUE(Dyn_Build(&wire, &ds, true, false));
    // Turn the working view, move its centre and zoom it, as a drag would.
    ViewRecord turned = view;
    turned.rotation[0] = 30;
    turned.rotation[2] = 90;
    turned.center[0] = 0.7;
    turned.scale = 1.3;
    double matrix[9];
    View_BuildMatrix(turned.rotation, matrix);
    Dyn_Transform(&wire, matrix);
    Dyn_UpdateMapping(&wire, &ds, &turned);
    Dyn_Project(&wire);
    mapping = turned;
    View_SetupProjection(&ds, &mapping, ds.winLeft, ds.winTop, ds.winRight, ds.winBottom);
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}};
    for (int32_t i = 0; i < 4; i++) {
        int32_t x, y;
        Expected(corners[i][0], corners[i][1], 0, &x, &y);
        EXPECT_NEAR(wire.window[i].x, x, 1) << i;
        EXPECT_NEAR(wire.window[i].y, y, 1) << i;
        EXPECT_EQ(wire.points[i].x, wire.window[i].x);
    }
    Dyn_Draw(&wire, window, &ds);
    const HDC dc = View_WindowDC(window);
    const COLORREF back = GetPixel(dc, ds.winLeft + 1, ds.winTop + 1);
    int32_t x0, y0, x1, y1;
    Expected(0, 0, 0, &x0, &y0);
    Expected(1, 0, 0, &x1, &y1);
    EXPECT_TRUE(Lit(dc, (x0 + x1) / 2, (y0 + y1) / 2, back));
}

TEST_F(ViewDynWireTest, CurvesAreSampledSharedAndRetraced)
{
    // Points 1..4: a line 1-2 and a line 2-3 share point 2; a circle of radius 0.05 about point 4 and
    // an open spline through 1..4.
    const double p[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.5, 0.25, 0}, {0.55, 0.25, 0}};
    for (int32_t i = 0; i < 5; i++) {
        PointRecord r{};
        r.x = p[i][0], r.y = p[i][1], r.z = p[i][2];
        ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, i + 1, &r));
    }
    auto curve = [](int32_t id, int32_t kind, std::initializer_list<int32_t> pts) {
        CurveRecord c{};
        c.kind = kind;
        int32_t s = 0;
        for (int32_t q : pts) c.point[s++] = q;
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, id, &c));
    };
    curve(1, CURVE_LINE, {1, 2});
    curve(2, CURVE_LINE, {2, 3});
    curve(3, CURVE_SPLINE, {1, 2, 3, 4});
    View_ComputeModelExtents();
    Begin();
    Dyn_Reset(&wire, 1000, 100);
    ASSERT_TRUE(Dyn_CreateSurface(&wire, window, &ds, 0));
    ASSERT_TRUE(Dyn_Build(&wire, &ds, false, true));
    ASSERT_EQ(wire.polylines, 3);
    // Lines share point 2: three vertices; the open spline adds 11 vertices and 20 entries.
    EXPECT_EQ(wire.vertices, 3 + 11);
    EXPECT_EQ(wire.sizes[0], 2);
    EXPECT_EQ(wire.sizes[1], 2);
    EXPECT_EQ(wire.sizes[2], 20);
    EXPECT_EQ(wire.index[1], wire.index[2]);
    // Retraced: entry 11 + k goes back over entry 9 - k.
    for (int32_t k = 0; k < 9; k++) EXPECT_EQ(wire.index[4 + 11 + k], wire.index[4 + 9 - k]);
}

TEST_F(ViewDynWireTest, CapacityStopsTheBuildAndWarnsOnce)
{
    struct Case {
        int64_t nodes, elements, points, curves;
        bool e, c;
        int32_t v, p;
    } cases[] = {
        {100, 50, 0, 0, true, false, 132, 300},  // 1.2 x 100 x 1.1; 6 x 50
        {100, 50, 10, 3, true, true, 341, 318},  // (120 + 180 + 10) x 1.1
        {100, 50, 10, 3, false, true, 209, 18},
        {1000000, 900000, 0, 0, true, false, 20000, 16000},
    };
    for (const Case& t : cases) {
        int32_t v = 0, p = 0;
        Dyn_Capacity(t.nodes, t.elements, t.points, t.curves, t.e, t.c, &v, &p);
        EXPECT_EQ(v, t.v);
        EXPECT_EQ(p, t.p);
    }
    Begin();
    // Room for three vertices: the four-node outline is dropped, warned once, and the build stops.
    Dyn_Reset(&wire, 3, 10);
    ASSERT_TRUE(Dyn_Build(&wire, &ds, true, false));
    EXPECT_EQ(wire.vertices, 0);
    EXPECT_EQ(wire.polylines, 0);
    EXPECT_TRUE(wire.full);
    const int32_t ids[2] = {1, 2};
    EXPECT_FALSE(Dyn_AddPolyline(&wire, &ds, DYN_ITEMS_NODES, 2, ids, nullptr, false));
    int32_t warnings = 0;
    for (int32_t i = 1; i <= Msg_LineCount(); i++)
        if (Line(i).find("exceeds capacity for dynamic rotation") != std::string::npos) warnings++;
    EXPECT_EQ(warnings, 1);
}

TEST_F(ViewDynWireTest, WithoutTheOpenGlModuleNoViewTakesTheOpenGlDrag)
{
    ViewRecord v{};
    ASSERT_TRUE(Get(DBT_VIEW, SET_MAIN, 1, &v));
    v.render_mode = 1;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    EXPECT_FALSE(View_DynamicDragGl(window, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, MAKELPARAM(100, 100), true));
    EXPECT_FALSE(View_DynamicDrag(window, WM_MOUSEMOVE, VIEW_MK_LBUTTON, MAKELPARAM(140, 100)));
    ViewRecord after{};
    ASSERT_TRUE(Get(DBT_VIEW, SET_MAIN, 1, &after));
    EXPECT_EQ(std::memcmp(&v, &after, sizeof v), 0);
}

TEST_F(ViewDynWireTest, SolidsShowTheirFreeFacesAndAFreeFaceViewOnlyThose)
{
    // A unit brick (nodes 11..18) beside the rectangle.
    for (int32_t i = 0; i < 8; i++) {
        NodeRecord n{};
        n.x = 2 + (((i + 1) / 2) % 2);
        n.y = (i / 2) % 2;
        n.z = i / 4;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 11 + i, &n));
    }
    ElementRecord b{};
    b.topology = TOPO_BRICK8;
    for (int32_t i = 0; i < 8; i++) b.node[i] = 11 + i;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &b));
    View_ComputeModelExtents();
    struct Case {
        int32_t style;
        int32_t polylines, vertices;
    } cases[] = {{0, 1 + 6, 4 + 8}, {VIEW_STYLE_FREE_FACE, 6, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        view.display_style = c.style;
        if (open) View_EndDraw(window, &ds);
        Begin();
        Dyn_Reset(&wire, 1000, 100);
        ASSERT_TRUE(Dyn_Build(&wire, &ds, true, false));
        EXPECT_EQ(wire.polylines, c.polylines);
        EXPECT_EQ(wire.vertices, c.vertices);
        EXPECT_EQ(wire.sizes.back(), 4);
    }
}
