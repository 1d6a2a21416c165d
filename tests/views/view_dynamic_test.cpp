// Dynamic display driven by mouse messages posted to a view window on the null back end: the drag
// modes turn, move and scale the view by whole pixels of the view box, the kept mode, a flood of
// moves, and Cancel that restores the view.
#include <cmath>
#include <cstring>
#include <utility>

#include "core/entity_types.h"
#include "core/records/curve_record.h"
#include "core/util/vec_math.h"
#include "platform/win/win_backend.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_dynamic.h"
#include "views/view_pick.h"

namespace {

void Press(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }
LPARAM At(int32_t x, int32_t y) { return MAKELPARAM(x, y); }

}  // namespace

class ViewDynamicTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DynamicSettingsReset();
        CurveRecord c{};
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 1, &c));
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.scale = 2.0;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, 1));
        window = View_WindowOfSlot(0);
        ViewDrawState ds;
        ViewRecord copy = v;
        ASSERT_GE(View_BeginDraw(window, &ds, &copy, false), 0);
        box = ds;
        View_EndDraw(window, &ds);
        cx = box.winLeft + box.winWidth / 2;
        cy = box.winTop + box.winHeight / 2;
        w = std::min(box.winWidth, box.winHeight);
    }
    // One drag from the window centre by (mx, my) pixels with key flags, then OK or Cancel.
    int32_t Drag(int32_t mx, int32_t my, WPARAM keys, bool ok)
    {
        WinNull_InputMessage(window, WM_LBUTTONDOWN, VIEW_MK_LBUTTON | keys, At(cx, cy));
        WinNull_InputMessage(window, WM_MOUSEMOVE, VIEW_MK_LBUTTON | keys, At(cx + mx / 2, cy + my / 2));
        WinNull_InputMessage(window, WM_MOUSEMOVE, VIEW_MK_LBUTTON | keys, At(cx + mx, cy + my));
        WinNull_InputMessage(window, WM_LBUTTONUP, keys, At(cx + mx, cy + my));
        Press(ok ? VK_RETURN : VK_ESCAPE);
        return View_DynamicDisplayDialog(0);
    }
    static ViewRecord View()
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, 1, &v));
        return v;
    }
    void Reset()
    {
        ViewRecord v = View();
        std::memset(v.rotation, 0, sizeof v.rotation);
        v.scale = 2.0;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    }
    HWND window = 0;
    ViewDrawState box{};
    int32_t cx = 0, cy = 0, w = 1;
};

TEST_F(ViewDynamicTest, RotateDragsTurnByHalfATurnPerBoxSideAtSpeedTwo)
{
    // Speed 2: a drag across a quarter of the box's shorter side turns by 90 degrees. With Single
    // Axis a diagonal drag keeps only the horizontal part.
    struct Case {
        const char* name;
        int32_t mx, my;
        double x, y, z;
    } cases[] = {
        {"right a quarter: about screen Y", w / 4, 0, 0, 90, 0},
        {"down a quarter: about screen X", 0, w / 4, 90, 0, 0},
        {"diagonal, equal parts: Y only", w / 8, w / 8, 0, 45, 0},
        {"left an eighth", -w / 8, 0, 0, -45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        EXPECT_EQ(Drag(c.mx, c.my, 0, true), IDOK);
        const ViewRecord v = View();
        // Whole pixels: the angle is exact when the quarter is a whole number of pixels.
        const double unit = 360.0 / w;
        EXPECT_NEAR(v.rotation[0], c.x, unit);
        EXPECT_NEAR(v.rotation[1], c.y, unit);
        EXPECT_NEAR(v.rotation[2], c.z, unit);
    }
}

TEST_F(ViewDynamicTest, SingleAxisOffTurnsAboutBothScreenAxes)
{
    // Options > Single Axis switches it off for this run: a diagonal drag turns about X and Y.
    Reset();
    Press('T', WINKEY_ALT);
    Press('S');
    WinNull_InputMessage(window, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(cx, cy));
    WinNull_InputMessage(window, WM_MOUSEMOVE, VIEW_MK_LBUTTON, At(cx + w / 8, cy + w / 8));
    WinNull_InputMessage(window, WM_LBUTTONUP, 0, At(cx + w / 8, cy + w / 8));
    Press(VK_RETURN);
    EXPECT_EQ(View_DynamicDisplayDialog(0), IDOK);
    // Expected: the orientation turned by -45 about screen X, then by -45 about screen Y.
    const double a = -45.0 * (w / 8) * 8.0 / w * 0.017453292519943295;
    const double rx[3][3] = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
    const double ry[3][3] = {{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}};
    double e[3][3] = {}, m[3][3];
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
            for (int32_t k = 0; k < 3; k++) e[i][j] += rx[i][k] * ry[k][j];
    const ViewRecord v = View();
    Vec_RotationFromAngles(v.rotation[0], v.rotation[1], v.rotation[2], m);
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++) EXPECT_NEAR(m[i][j], e[i][j], 1e-9) << i << j;
    // The next run starts with Single Axis on again.
    Reset();
    EXPECT_EQ(Drag(w / 8, w / 8, 0, true), IDOK);
    EXPECT_NEAR(View().rotation[0], 0.0, 1e-9);
}

TEST_F(ViewDynamicTest, ZoomPanKeysAndCancel)
{
    // Shift zooms: up by half the box height halves the scale, down by half triples it.
    const int32_t h = box.winHeight;
    for (auto [my, scale] : {std::pair<int32_t, double>{-(h / 2), 1.0}, {h / 2, 6.0}}) {
        Reset();
        EXPECT_EQ(Drag(0, my, VIEW_MK_SHIFT, true), IDOK);
        EXPECT_NEAR(View().scale, scale, 2.0 * 2.0 / h * 2);
    }
    EXPECT_DOUBLE_EQ(View_DynamicZoomScale(2.0, -100, 100, 2.0), 0.0001);
    // Ctrl pans: the centre moves, angles and scale stay.
    Reset();
    const ViewRecord before = View();
    EXPECT_EQ(Drag(w / 4, 0, VIEW_MK_CONTROL, true), IDOK);
    const ViewRecord panned = View();
    EXPECT_LT(panned.center[0], before.center[0] - 0.01);
    EXPECT_DOUBLE_EQ(panned.scale, before.scale);
    for (int32_t k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(panned.rotation[k], 0.0);
    // Cancel after a drag restores the record exactly.
    Reset();
    const ViewRecord start = View();
    EXPECT_EQ(Drag(w / 4, w / 8, 0, false), IDCANCEL);
    const ViewRecord after = View();
    EXPECT_EQ(std::memcmp(&start, &after, sizeof after), 0);

    // Mode by keys at the press; the radio choice is kept for the next run.
    EXPECT_EQ(View_DynamicModeForKeys(true, true, true, 0), DYN_MODE_ROTATE_AXIS);
    EXPECT_EQ(View_DynamicModeForKeys(true, true, false, 0), DYN_MODE_PAN);
    EXPECT_EQ(View_DynamicModeForKeys(true, false, true, 0), DYN_MODE_ZOOM);
    EXPECT_EQ(View_DynamicModeForKeys(false, false, true, 0), DYN_MODE_ROTATE_Z);
    EXPECT_EQ(View_DynamicModeForKeys(false, false, false, 3), DYN_MODE_ZOOM);
    Press('P', WINKEY_ALT);
    Press(VK_RETURN);
    EXPECT_EQ(View_DynamicDisplayDialog(0), IDOK);
    EXPECT_EQ(View_DynamicSettings()->mode, DYN_MODE_PAN);
    // A plain drag now pans.
    Reset();
    const double x0 = View().center[0];
    EXPECT_EQ(Drag(w / 4, 0, 0, true), IDOK);
    EXPECT_NEAR(View().center[0] - x0, panned.center[0] - before.center[0], 1e-9);
}

TEST_F(ViewDynamicTest, AFloodOfMovesIsCoalescedAndAnEmptyModelRefuses)
{
    Reset();
    WinNull_InputMessage(window, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(cx, cy));
    for (int32_t i = 0; i < 200000; i++)
        WinNull_InputMessage(window, WM_MOUSEMOVE, VIEW_MK_LBUTTON, At(cx + (i % (w / 4 + 1)), cy));
    WinNull_InputMessage(window, WM_LBUTTONUP, 0, At(cx + w / 4, cy));
    Press(VK_RETURN);
    EXPECT_EQ(View_DynamicDisplayDialog(0), IDOK);
    EXPECT_NEAR(View().rotation[1], 90.0, 360.0 / w);

    ASSERT_TRUE(Db_Delete(DBT_CURVE, 1));
    EXPECT_EQ(View_DynamicDisplayDialog(0), 1);
    EXPECT_TRUE(Printed("No Geometry or Mesh"));
}
