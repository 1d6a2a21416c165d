// The View Pan and View Zoom dialogs (and the toolbar form of Zoom) driven by keystrokes on the null
// back end: step pans, typed positions and corners, refused input that keeps the dialog open, the
// hand-over codes, and Cancel that restores every open view byte for byte.
#include <cmath>
#include <cstring>
#include <utility>

#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "platform/win/win_backend.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_pan.h"
#include "views/view_zoom.h"

namespace {

void ViewPanZoomDialogPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

// Types the four position fields, the first reached by its label's key.
void TypeFour(uint32_t firstKey, const char* const texts[4])
{
    ViewPanZoomDialogPress(firstKey, WINKEY_ALT);
    for (int32_t k = 0; k < 4; k++) {
        WinNull_InputText(texts[k]);
        if (k < 3) ViewPanZoomDialogPress(VK_TAB);
    }
}

}  // namespace

class ViewPanZoomDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_SetAllViews(false);
        int32_t id = 1;
        for (double x : {0.0, 10.0})
            for (double y : {0.0, 4.0}) {
                NodeRecord n{};
                n.x = x;
                n.y = y;
                ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id++, &n));
            }
        Db_Header()->extentsStale = 1;
    }
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void Open(int32_t id)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.center[0] = 5, v.center[1] = 2, v.center[2] = 0;
        v.scale = 2.0;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    static void Reset(int32_t id, const ViewRecord& v) { ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v)); }
};

TEST_F(ViewPanZoomDialogTest, PanStepsAndTypedPositions)
{
    Open(1);
    const ViewRecord start = View(1);
    // The width of a tenth of the window in model units, from the Right step.
    ViewPanZoomDialogPress('I', WINKEY_ALT);
    ViewPanZoomDialogPress(VK_RETURN);
    ASSERT_EQ(View_PanDialog(0), IDOK);
    const double tenth = start.center[0] - View(1).center[0];
    EXPECT_GT(tenth, 0.1);
    EXPECT_NEAR(View(1).center[1], start.center[1], 1e-9);

    struct Case {
        const char* name;
        uint32_t key;
        const char* percent;
        double dx, dy;  // expected Center shift in tenths
    } cases[] = {
        // positions are whole pixels: a step may differ from the tenth by a pixel
        {"Left 10", 'L', "10", 1, 0}, {"Right 20", 'I', "20", -2, 0}, {"Up 10 (model moves up)", 'U', "10", 0, -1},
        {"Down 30", 'D', "30", 0, 3}, {"Right 0", 'I', "0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(1, start);
        ViewPanZoomDialogPress('P', WINKEY_ALT);
        WinNull_InputText(c.percent);
        ViewPanZoomDialogPress(c.key, WINKEY_ALT);
        ViewPanZoomDialogPress(VK_RETURN);
        EXPECT_EQ(View_PanDialog(0), IDOK);
        const ViewRecord v = View(1);
        // The window may not be square: a vertical tenth is measured by the window's aspect.
        EXPECT_NEAR(v.center[0] - start.center[0], c.dx * tenth, 0.02);
        if (c.dy == 0) EXPECT_NEAR(v.center[1], start.center[1], 1e-9);
        else EXPECT_GT((v.center[1] - start.center[1]) * c.dy, 0.0);
    }
    // Typed positions: the point under From moves to To; From equal to To moves nothing.
    Reset(1, start);
    const char* const fromTo[4] = {"40", "50", "60", "50"};
    TypeFour('F', fromTo);
    ViewPanZoomDialogPress(VK_RETURN);
    EXPECT_EQ(View_PanDialog(0), IDOK);
    EXPECT_NEAR(View(1).center[0], start.center[0] - 2 * tenth, 0.02);
    Reset(1, start);
    const char* const same[4] = {"30", "70", "30", "70"};
    TypeFour('F', same);
    ViewPanZoomDialogPress(VK_RETURN);
    EXPECT_EQ(View_PanDialog(0), IDOK);
    for (int32_t k = 0; k < 3; k++) {
        EXPECT_NEAR(View(1).center[k], start.center[k], 1e-9);
        EXPECT_DOUBLE_EQ(View(1).saved_center[k], View(1).center[k]);  // UnZoom then changes nothing
    }
}

TEST_F(ViewPanZoomDialogTest, RefusedInputKeepsTheDialogOpenAndMovesNothing)
{
    Open(1);
    const ViewRecord start = View(1);
    struct Case {
        const char* name;
        uint32_t field, button;
        const char* text;
        int32_t (*run)();
    } cases[] = {
        {"pan Percent 60", 'P', 'I', "60", [] { return View_PanDialog(0); }},
        {"pan From beyond 100", 'F', VK_RETURN, "101", [] { return View_PanDialog(0); }},
        {"zoom corner below 0", '1', VK_RETURN, "-1", [] { return View_ZoomDialog(0, false); }},
        {"zoom corner not a number", '2', VK_RETURN, "x", [] { return View_ZoomDialog(0, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewPanZoomDialogPress(c.field, WINKEY_ALT);
        WinNull_InputText(c.text);
        if (c.button == VK_RETURN) ViewPanZoomDialogPress(VK_RETURN);
        else ViewPanZoomDialogPress(c.button, WINKEY_ALT);
        // Headless, the open dialog ends with Cancel once the input runs out.
        EXPECT_EQ(c.run(), IDCANCEL);
        const ViewRecord v = View(1);
        EXPECT_EQ(std::memcmp(&v, &start, sizeof v), 0);
    }
    // A box of no width gives "Invalid Area Selected." and no zoom (never a division by zero).
    const char* const flat[4] = {"20", "20", "20", "80"};
    TypeFour('1', flat);
    ViewPanZoomDialogPress(VK_RETURN);
    EXPECT_EQ(View_ZoomDialog(0, false), IDCANCEL);
    EXPECT_TRUE(Printed("Invalid Area Selected."));
    const ViewRecord v = View(1);
    EXPECT_EQ(std::memcmp(&v, &start, sizeof v), 0);
}

TEST_F(ViewPanZoomDialogTest, ZoomDialogAndToolbarForm)
{
    Open(1);
    const ViewRecord start = View(1);
    struct Case {
        const char* name;
        const char* corners[4];
        bool out;
        double scale;
    } cases[] = {
        {"in to the middle half", {"25", "25", "75", "75"}, false, 4.0},
        {"in, corners reversed", {"75", "90", "25", "10"}, false, 2.5},
        {"out from the middle half", {"25", "25", "75", "75"}, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(1, start);
        if (c.out) ViewPanZoomDialogPress('Z', WINKEY_ALT);
        TypeFour('1', c.corners);
        ViewPanZoomDialogPress(VK_RETURN);
        EXPECT_EQ(View_ZoomDialog(0, false), IDOK);
        EXPECT_NEAR(View(1).scale, c.scale, 1e-12);
        for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(View(1).center[k], start.center[k], 0.05);
    }
    // The hand-over buttons zoom first (here the whole window: no change of scale).
    for (auto [key, code] : {std::pair<uint32_t, int32_t>{'R', 12516}, {'G', 12517}, {'P', 12519}}) {
        Reset(1, start);
        ViewPanZoomDialogPress(key, WINKEY_ALT);
        EXPECT_EQ(View_ZoomDialog(0, false), code);
        EXPECT_NEAR(View(1).scale, 2.0, 1e-12);
    }
    // Toolbar form: reaching the field after the second corner zooms in and closes; it never spreads
    // to the other views, whatever All Views says.
    Open(2);
    View_SetAllViews(true);
    Reset(1, start);
    const char* const quarter[4] = {"25", "25", "75", "75"};
    TypeFour('1', quarter);
    ViewPanZoomDialogPress(VK_TAB);
    EXPECT_EQ(View_ZoomDialog(0, true), IDOK);
    EXPECT_NEAR(View(2).scale, 4.0, 1e-12);
    EXPECT_NEAR(View(1).scale, 2.0, 1e-12);
    EXPECT_TRUE(View_AllViews());
}

TEST_F(ViewPanZoomDialogTest, CancelRestoresEveryOpenView)
{
    Open(2);
    Open(1);
    View_SetAllViews(true);
    const ViewRecord one = View(1), two = View(2);
    // Apply several pans and zooms under All Views, then Cancel.
    ViewPanZoomDialogPress('I', WINKEY_ALT);
    ViewPanZoomDialogPress('U', WINKEY_ALT);
    ViewPanZoomDialogPress('A', WINKEY_ALT);
    ViewPanZoomDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_PanDialog(0), IDCANCEL);
    const char* const quarter[4] = {"25", "25", "75", "75"};
    TypeFour('1', quarter);
    ViewPanZoomDialogPress('A', WINKEY_ALT);
    TypeFour('1', quarter);
    ViewPanZoomDialogPress('A', WINKEY_ALT);
    ViewPanZoomDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_ZoomDialog(0, false), IDCANCEL);
    for (auto [id, before] : {std::pair<int32_t, ViewRecord>{1, one}, {2, two}}) {
        SCOPED_TRACE(id);
        const ViewRecord after = View(id);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof after), 0);
    }
    // The same under OK keeps what was applied, in both views.
    TypeFour('1', quarter);
    ViewPanZoomDialogPress(VK_RETURN);
    EXPECT_EQ(View_ZoomDialog(0, false), IDOK);
    EXPECT_NEAR(View(1).scale, 4.0, 1e-12);
    EXPECT_NEAR(View(2).scale, 4.0, 1e-12);
}
