// The workplane commands and the Snap To dialog driven by keys: spacing and size checks,
// Previous, Rotate and the align refusal, and the grid snap of the views over this workplane.
#include <cmath>

#include "core/util/csys_transform.h"
#include "input/locate_dialog.h"
#include "input/plane_dialog.h"
#include "input/vector_dialog.h"
#include "views/workplane.h"
#include "tests/input/select_fixture.h"
#include "views/view_projection.h"

namespace {

class WorkplaneTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        Locate_Reset();
        Plane_Reset();
        Vector_Reset();
        Workplane_Reset();
    }
    void TearDown() override
    {
        Workplane_Reset();
        SelectTest::TearDown();
    }
    static WorkplaneState& Wp() { return *Pick_Workplane(); }
    static void Tabs(int32_t n)
    {
        for (int32_t i = 0; i < n; i++) Press(VK_TAB);
    }
};

void WorkplaneExpectVec(const double v[3], double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v[0], x, 1e-12) << what;
    EXPECT_NEAR(v[1], y, 1e-12) << what;
    EXPECT_NEAR(v[2], z, 1e-12) << what;
}

TEST_F(WorkplaneTest, SnapOptionsCheckSpacingDivisionsAndSize)
{
    // Uniform, X Grid 2.5: both grids and the ruler spacing
    Wp().spacing_mode = 1;  // shown as Uniform
    Alt('X');
    Type("2.5");
    Enter();
    Pick_SnapOptionsCmd(0);
    EXPECT_EQ(Wp().spacing_mode, 1);
    EXPECT_DOUBLE_EQ(Wp().x_grid, 2.5);
    EXPECT_DOUBLE_EQ(Wp().y_grid, 2.5);
    EXPECT_DOUBLE_EQ(Wp().ruler_spacing, 2.5);

    struct Case {
        const char* label;  // the field's place, reached from X Grid by tabs
        int32_t tabs;
        const char* text;
        bool accepted;
    };
    // From "&X Grid": Y Grid, Ruler Labels, Divisions, then the size fields after the style radios.
    const Case cases[] = {
        {"divisions 0", 3, "0", false},    {"divisions 256", 3, "256", false}, {"divisions 1", 3, "1", true},
        {"divisions 255", 3, "255", true}, {"X To = X From", 6, "0", false},   {"X To just above", 6, "0.001", true},
    };
    for (const Case& c : cases) {
        Wp().size[0] = 0;
        Wp().spacing_mode = 2;
        Alt('X');
        Tabs(c.tabs);
        Type(c.text);
        Enter();
        if (!c.accepted) {
            Enter();  // the reader's box
            Escape();
        }
        const int32_t linesBefore = Msg_LineCount();
        Pick_SnapOptionsCmd(0);
        EXPECT_EQ(Msg_LineCount() > linesBefore, !c.accepted) << c.label << ": " << LastLine();
        if (c.accepted && c.tabs == 3) {
            EXPECT_EQ(Wp().ruler_divisions, std::atoi(c.text)) << c.label;
        } else if (c.accepted) {
            EXPECT_DOUBLE_EQ(Wp().size[1], 0.001) << c.label;
        }
    }
}

TEST_F(WorkplaneTest, PreviousTwiceReturnsAndRotateTurnsTheAxes)
{
    // Offset Distance: Z 3, rotation 0
    Type("3");
    Enter();
    Pick_WorkplaneCmd(0, 12004);
    WorkplaneExpectVec(Wp().origin, 0, 0, 3, "offset");
    Pick_WorkplaneCmd(0, 12007);
    WorkplaneExpectVec(Wp().origin, 0, 0, 0, "previous");
    Pick_WorkplaneCmd(0, 12007);
    WorkplaneExpectVec(Wp().origin, 0, 0, 3, "previous twice");

    // Rotate 90 degrees about global Z through the origin: X turns into Y
    Pick_WorkplaneCmd(0, 12007);
    Dlg_InputMethodState()->vectorMethod = VEC_GLOBAL_AXIS;
    Alt('Z');
    Enter();  // the axis
    Enter();  // the angle, 90 by default
    Pick_WorkplaneCmd(0, 12006);
    WorkplaneExpectVec(Wp().x_axis, 0, 1, 0, "rotated x");
    WorkplaneExpectVec(Wp().y_axis, -1, 0, 0, "rotated y");
    WorkplaneExpectVec(Wp().normal, 0, 0, 1, "rotated normal");

    // Global plane ZX through the management dialog: y = normal x axis
    Dlg_InputMethodState()->planeMethod = PLANE_LOCATE;
    Alt('G');  // Global Plane...
    Alt('Z');  // ZX Plane
    Alt('P');
    Enter();
    Pick_WorkplaneCmd(0, 0);
    WorkplaneExpectVec(Wp().normal, 0, 1, 0, "zx normal");
    WorkplaneExpectVec(Wp().x_axis, 0, 0, 1, "zx x");
    WorkplaneExpectVec(Wp().y_axis, 1, 0, 0, "zx y");
    EXPECT_EQ(Dlg_InputMethodState()->planeMethod, PLANE_LOCATE);  // the forced method given back
}

TEST_F(WorkplaneTest, AlignRefusesDirectionsAlongOrAgainstTheNormal)
{
    Dlg_InputMethodState()->vectorMethod = VEC_COMPONENTS;
    // against the normal: refused; then a direction in the plane's diagonal
    Press(VK_TAB);
    Press(VK_TAB);
    Press(VK_TAB);
    Type("0");
    Press(VK_TAB);
    Type("0");
    Press(VK_TAB);
    Type("-1");
    Enter();
    Enter();  // the refusal's box
    Press(VK_TAB);
    Press(VK_TAB);
    Press(VK_TAB);
    Type("1");
    Press(VK_TAB);
    Type("1");
    Press(VK_TAB);
    Type("5");
    Enter();
    Pick_WorkplaneCmd(0, 12010);
    const double h = std::sqrt(0.5);
    WorkplaneExpectVec(Wp().x_axis, h, h, 0, "aligned x");
    WorkplaneExpectVec(Wp().y_axis, -h, h, 0, "aligned y");
    char buf[MSG_HISTORY_RECORD_SIZE];
    bool refused = false;
    for (int32_t i = 1; i <= Msg_LineCount(); i++)
        if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find("Vector may not be normal") != std::string::npos)
            refused = true;
    EXPECT_TRUE(refused);
}

TEST_F(WorkplaneTest, GridSnapRoundsHalvesAwayFromTheWorkplaneOrigin)
{
    ViewProjectionHooks hooks{};
    hooks.workplane = Pick_ReadViewWorkplane;
    View_SetProjectionHooks(hooks);
    Wp().origin[0] = 1, Wp().origin[1] = 1;
    Wp().x_grid = 2, Wp().y_grid = 0.5;
    Pick_SetSnapMode(SNAP_GRID, false);
    struct Case {
        double in[2], out[2];
    };
    const Case cases[] = {
        {{2.0, 1.25}, {3.0, 1.5}},   // +1 and +0.25 from the origin: halves away from zero
        {{0.0, 0.75}, {-1.0, 0.5}},  // -1 and -0.25
        {{1.9, 1.1}, {1.0, 1.0}},
    };
    for (const Case& c : cases) {
        double x = c.in[0], y = c.in[1], z = 7;
        View_SnapToGrid(&x, &y, &z, false);
        EXPECT_NEAR(x, c.out[0], 1e-12);
        EXPECT_NEAR(y, c.out[1], 1e-12);
        EXPECT_NEAR(z, 0.0, 1e-12);
    }
    EXPECT_EQ(Db_Header()->displayInput[200], SNAP_GRID);
    View_SetProjectionHooks(ViewProjectionHooks{});
}

TEST_F(WorkplaneTest, CoordinateTransformsFollowTheWorkplane)
{
    Csys_SetWorkplaneReader(Pick_ReadWorkplane);
    Wp().origin[2] = 2;
    double u = 0, v = 0, w = 0;
    Csys_GlobalToWorkplane(1, 2, 5, &u, &v, &w);
    EXPECT_NEAR(u, 1, 1e-12);
    EXPECT_NEAR(v, 2, 1e-12);
    EXPECT_NEAR(w, 3, 1e-12);
    Csys_SetWorkplaneReader(nullptr);
}

TEST_F(WorkplaneTest, CursorDialogFollowsThePickFlagsAndClosesOnASecondCall)
{
    Pick_ShowCursorDialog(0);
    const HWND dlg = Pick_CursorDialog();
    ASSERT_NE(dlg, 0u);
    auto checked = [dlg](int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; };
    EXPECT_TRUE(checked(13001) && checked(13002) && checked(13003));
    // Single Coordinate from the system menu: only X
    Win_SendMessage(dlg, WM_SYSCOMMAND, 976, 0);
    EXPECT_EQ(Pick_CoordFlags()->singleCoordinate, 1);
    EXPECT_TRUE(checked(13001));
    EXPECT_FALSE(checked(13002) || checked(13003));
    Pick_SetCoordLocks(0, 1, 1);
    EXPECT_FALSE(checked(13001));
    EXPECT_TRUE(checked(13002) && checked(13003));

    Pick_ShowCursorDialog(0);  // the second call closes it
    MSG m;
    while (Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE)) Win_DispatchMessage(&m);
    EXPECT_EQ(Pick_CursorDialog(), 0u);
    EXPECT_FALSE(Win_IsWindow(dlg));
}

}  // namespace
