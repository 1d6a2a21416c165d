// The View Rotate dialog driven by keystrokes on the null back end: scroll-bar arrows about screen
// and model axes, typed angles, orientation buttons, the hand-over codes, bad input and Cancel.
#include <cmath>
#include <cstring>
#include <utility>

#include "core/entity_types.h"
#include "core/util/vec_math.h"
#include "platform/win/win_backend.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_rotate.h"

namespace {

void ViewRotateDialogPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

// Focuses the angle field after scroll bar key (Alt+X, Y or Z) and types text over it.
void ViewRotateDialogType(uint32_t bar, const char* text)
{
    ViewRotateDialogPress(bar, WINKEY_ALT);
    ViewRotateDialogPress(VK_TAB);
    WinNull_InputText(text);
}

}  // namespace

class ViewRotateDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_RotateSettingsReset();
        View_SetAllViews(false);
    }
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void Open(int32_t id, double x, double y, double z)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.rotation[0] = x, v.rotation[1] = y, v.rotation[2] = z;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    static void ExpectAngles(int32_t id, double x, double y, double z)
    {
        const ViewRecord v = View(id);
        EXPECT_NEAR(v.rotation[0], x, 1e-6);
        EXPECT_NEAR(v.rotation[1], y, 1e-6);
        EXPECT_NEAR(v.rotation[2], z, 1e-6);
    }
};

TEST_F(ViewRotateDialogTest, ScrollArrowsTurnAboutTheBarsAxis)
{
    Open(1, 0, 0, 0);
    struct Case {
        const char* name;
        uint32_t bar, key;
        bool screen;
        double x, y, z;
    } cases[] = {
        {"Z right arrow, model axes", 'Z', VK_RIGHT, false, 0, 0, 10},
        {"Z left arrow, model axes", 'Z', VK_LEFT, false, 0, 0, -10},
        {"Z right arrow, screen axes", 'Z', VK_RIGHT, true, 0, 0, 10},
        {"X page left", 'X', VK_PRIOR, false, -45, 0, 0},
        {"Y right end", 'Y', VK_END, true, 0, 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double zero[3] = {0, 0, 0};
        ViewRecord v = View(1);
        std::memcpy(v.rotation, zero, sizeof zero);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        if (c.screen) ViewRotateDialogPress('S', WINKEY_ALT);
        ViewRotateDialogPress(c.bar, WINKEY_ALT);
        ViewRotateDialogPress(c.key);
        ViewRotateDialogPress(VK_RETURN);
        EXPECT_EQ(View_RotateDialog(0), IDOK);
        const ViewRecord r = View(1);
        // A half turn may come back as another triple of the same orientation.
        double m[3][3], e[3][3];
        Vec_RotationFromAngles(r.rotation[0], r.rotation[1], r.rotation[2], m);
        Vec_RotationFromAngles(c.x, c.y, c.z, e);
        for (int32_t i = 0; i < 3; i++)
            for (int32_t j = 0; j < 3; j++) EXPECT_NEAR(m[i][j], e[i][j], 1e-9) << i << j;
    }
    // About a model axis of an isometric view the matrix mixes all three angles.
    ViewRecord v = View(1);
    const double iso[3] = {35.26439, -45, 0};
    std::memcpy(v.rotation, iso, sizeof iso);
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    ViewRotateDialogPress('X', WINKEY_ALT);
    ViewRotateDialogPress(VK_RIGHT);
    ViewRotateDialogPress(VK_RETURN);
    EXPECT_EQ(View_RotateDialog(0), IDOK);
    const ViewRecord r = View(1);
    int32_t changed = 0;
    for (int32_t k = 0; k < 3; k++) changed += std::fabs(r.rotation[k] - iso[k]) > 1e-6;
    EXPECT_GE(changed, 2);
}

TEST_F(ViewRotateDialogTest, TypedAnglesOrientationsAndHandOver)
{
    Open(1, 10, 20, 30);
    // Typed angles are wrapped into -180..180.
    ViewRotateDialogType('X', "190");
    ViewRotateDialogPress(VK_RETURN);
    EXPECT_EQ(View_RotateDialog(0), IDOK);
    ExpectAngles(1, -170, 20, 30);

    // Orientation buttons set the angles whatever Redraw says; Delta of a preference button is 90.
    struct Case {
        const char* name;
        uint32_t key;
        double x, y, z;
    } cases[] = {
        {"XY Top", 'T', 0, 0, 0},
        {"YZ Right", 'R', 0, -90, 0},
        {"ZX Front", 'F', -90, 0, 0},
        {"Bottom", 'B', 180, 0, 0},
        {"Left", 'L', 0, 90, 0},
        {"Back", 'K', 90, 0, 0},
        {"Isometric", 'I', 35.26439, -45, 0},
        {"Dimetric", 'E', -60, 0, -54.73561},
        {"Trimetric", 'C', 30, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRotateDialogPress('W', WINKEY_ALT);  // Redraw cleared
        ViewRotateDialogPress(c.key, WINKEY_ALT);
        ViewRotateDialogPress(VK_RETURN);
        EXPECT_EQ(View_RotateDialog(0), IDOK);
        ExpectAngles(1, c.x, c.y, c.z);
    }
    // After a preference orientation the arrows turn by 90: a left arrow on Z about the screen axis
    // takes each row (a, b, c) of the orientation matrix to (b, -a, c).
    ViewRotateDialogPress('I', WINKEY_ALT);
    ViewRotateDialogPress('S', WINKEY_ALT);
    ViewRotateDialogPress('Z', WINKEY_ALT);
    ViewRotateDialogPress(VK_LEFT);
    ViewRotateDialogPress(VK_RETURN);
    EXPECT_EQ(View_RotateDialog(0), IDOK);
    double iso[3][3], m[3][3];
    Vec_RotationFromAngles(35.26439, -45, 0, iso);
    const ViewRecord r = View(1);
    Vec_RotationFromAngles(r.rotation[0], r.rotation[1], r.rotation[2], m);
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_NEAR(m[i][0], iso[i][1], 1e-9);
        EXPECT_NEAR(m[i][1], -iso[i][0], 1e-9);
        EXPECT_NEAR(m[i][2], iso[i][2], 1e-9);
    }

    // The hand-over buttons apply typed angles first and leave with their codes.
    ViewRecord v = View(1);
    v.rotation[0] = 0, v.rotation[1] = 0, v.rotation[2] = -90;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    for (auto [key, code] : {std::pair<uint32_t, int32_t>{'G', 12517}, {'M', 12518}, {'P', 12519}}) {
        ViewRotateDialogType('Y', "45");
        ViewRotateDialogPress(key, WINKEY_ALT);
        EXPECT_EQ(View_RotateDialog(0), code);
        ExpectAngles(1, 0, 45, -90);
    }
}

TEST_F(ViewRotateDialogTest, BadInputAndCancelRestoreOnlyTheAngles)
{
    Open(2, 5, 5, 5);
    Open(1, 10, 20, 30);
    View_SetAllViews(true);
    ViewRecord v = View(1);
    v.scale = 3.0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    const ViewRecord other = View(2);

    // Beyond the readable range: the dialog stays open and nothing is applied; headless it ends
    // with Cancel once the input runs out.
    ViewRotateDialogType('X', "1e31");
    ViewRotateDialogPress(VK_RETURN);
    EXPECT_EQ(View_RotateDialog(0), IDCANCEL);
    ExpectAngles(1, 10, 20, 30);
    const char* bad[] = {"abc", "1e31"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ViewRotateDialogPress('D', WINKEY_ALT);
        WinNull_InputText(text);
        ViewRotateDialogPress('Z', WINKEY_ALT);
        ViewRotateDialogPress(VK_RIGHT);
        ViewRotateDialogPress(VK_RETURN);
        EXPECT_EQ(View_RotateDialog(0), IDCANCEL);
        ExpectAngles(1, 10, 20, 30);
    }

    // Several turns, then Cancel: the start angles come back; other fields and views untouched,
    // and All Views is on again afterwards.
    ViewRotateDialogPress('Z', WINKEY_ALT);
    ViewRotateDialogPress(VK_RIGHT);
    ViewRotateDialogPress(VK_RIGHT);
    ViewRotateDialogPress('B', WINKEY_ALT);
    ViewRotateDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_RotateDialog(0), IDCANCEL);
    ExpectAngles(1, 10, 20, 30);
    EXPECT_DOUBLE_EQ(View(1).scale, 3.0);
    const ViewRecord after = View(2);
    EXPECT_EQ(std::memcmp(&other, &after, sizeof after), 0);
    EXPECT_TRUE(View_AllViews());
}
