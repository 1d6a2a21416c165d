// The marks that the mesh size dialogs keep in the views while they are open: the mesh-size marks
// of a curve redrawn by the interactive sizing, the s-direction arrow of the mapped divisions and
// the arrow at the shown mesh point of the custom spacing, all gone when their dialog closes.
// They live only while a dialog is up, so the dialogs run in process inside the started shell and
// a window of the test, reached through the dialog's own message loop, looks at them there.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/records/view_record.h"
#include "input/dialog_runner.h"
#include "mesh/cmd/mesh_size_cmds.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "render_gdi/gdi_geom_mesh_size.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_options.h"
#include "views/view_projection.h"
#include "views/view_redraw.h"
#include "views/view_temp_draw.h"
#include "views/view_windows.h"
#include "tests/support/fixture_model.h"
#include "tests/support/shell_fixture.h"

namespace size_marks {

// A 10 x 5 plate; line 5 runs against line 1, and surface 2 starts on it reversed.
const char* kPlate = "point 1 0 0 0\npoint 2 10 0 0\npoint 3 10 5 0\npoint 4 0 5 0\n"
                     "line 1 1 2 mesh=4\nline 2 2 3\nline 3 3 4\nline 4 4 1\nline 5 2 1\n"
                     "surface 1 0 1 2 3 4\nsurface 2 0 5 2 3 4 rev=1000\n";

constexpr UINT MSG_STEP = WM_USER + 77;
constexpr int32_t IDC_SELECT_FROM = 11701, IDC_SELECT_TO = 11702;

// What the test does inside each dialog, in turn; a selection dialog takes the IDs given.
std::vector<std::function<void(HWND)>> s_steps;
std::string s_select;
HWND s_stepper = 0;

void Command(HWND dlg, int32_t id, uint32_t code = BN_CLICKED)
{
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(id), code),
                    static_cast<LPARAM>(Win_GetDlgItem(dlg, id)));
}

LRESULT StepProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg != MSG_STEP) return Win_DefWindowProc(h, msg, w, l);
    HWND dlg = Dlg_HookState()->currentDialog;
    if (dlg == 0) return 0;
    if (Win_GetDlgItem(dlg, IDC_SELECT_FROM) != 0 && !s_select.empty()) {
        Win_SetDlgItemText(dlg, IDC_SELECT_FROM, s_select.substr(0, s_select.find(' ')).c_str());
        Win_SetDlgItemText(dlg, IDC_SELECT_TO, s_select.substr(s_select.rfind(' ') + 1).c_str());
        s_select.clear();
        Command(dlg, IDOK);
    } else if (!s_steps.empty()) {
        const std::function<void(HWND)> step = s_steps.front();
        s_steps.erase(s_steps.begin());
        step(dlg);
    }
    if (!s_steps.empty()) Win_PostMessage(h, MSG_STEP, 0, 0);
    return 0;
}

class MeshSizeMarks : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BuildModelFromText(kPlate, dir.File("plate.mod")), "");
        ASSERT_NO_FATAL_FAILURE(StartShell("", "plate.mod"));
        Win_PumpMessages();
        ASSERT_NE(View_ActiveWindow(), 0u);
        WinClassInfo info{0, StepProc, 0, 0, 0, 0, 0, "TARKO_TestStepper"};
        Win_RegisterClass(&info);
        s_stepper = Win_CreateWindow(0, "TARKO_TestStepper", "", 0, 0, 0, 1, 1, 0, 0, nullptr);
        ASSERT_NE(s_stepper, 0u);
    }
    void TearDown() override
    {
        s_steps.clear();
        s_select.clear();
        Win_DestroyWindow(s_stepper);
        ShellTest::TearDown();
    }
    // Runs the command with the steps played inside its dialogs.
    bool Run(bool (*command)(HWND), const char* select, std::vector<std::function<void(HWND)>> steps)
    {
        s_select = select;
        s_steps = std::move(steps);
        Win_PostMessage(s_stepper, MSG_STEP, 0, 0);
        const bool result = command(App_MainWindow());
        EXPECT_TRUE(s_steps.empty()) << "steps left over";
        return result;
    }
};

// The active view shows the curves' mesh-size marks; the pixel m above the mark at x along line 1
// (the diamond's top corner, off the line itself) and the background colour.
struct MarkProbe {
    HDC dc;
    int32_t m;
    COLORREF background;
};

void ShowMeshSizes()
{
    ViewRecord v{};
    ASSERT_TRUE(View_ReadRecord(View_IdOfSlot(0), &v));
    v.item_draw[GDI_ITEM_CURVE_MESH_SIZE] = 1;
    v.item_label_mode[GDI_ITEM_CURVE_MESH_SIZE] = 0;  // marks on curves with a size of their own
    ASSERT_TRUE(View_WriteRecord(View_IdOfSlot(0), &v));
    View_Redraw(0, true, false);
    Win_PumpMessages();
}

bool MarkLit(double x)
{
    HWND window = View_ActiveWindow();
    ViewRecord record;
    ViewDrawState ds;
    if (View_BeginDraw(window, &ds, &record, true) < 0) return false;
    double px = x, py = 0.0, pz = 0.0, q[3];
    int32_t sx = 0, sy = 0;
    const bool projected = View_ProjectEntity(&ds, 0, 0, q, &px, &py, &pz);
    View_ModelToScreen(&ds, q[0], q[1], &sx, &sy);
    const int32_t m = ds.symbolSize;
    const HDC dc = View_WindowDC(window);
    const COLORREF background = GetPixel(dc, ds.winLeft + 2, ds.winTop + 2);
    View_EndDraw(window, &ds);
    EXPECT_TRUE(projected);
    EXPECT_GT(m, 1);
    return GetPixel(dc, sx, sy - m) != background;
}

// Add one to line 1's four elements: its old marks at quarters leave the view and the marks of
// five elements appear, while the dialog is still open.
TEST_F(MeshSizeMarks, InteractiveSizingRedrawsTheCurvesMarks)
{
    ASSERT_NO_FATAL_FAILURE(ShowMeshSizes());
    ASSERT_TRUE(MarkLit(2.5));
    ASSERT_TRUE(MarkLit(5.0));
    ASSERT_FALSE(MarkLit(2.0));
    bool erased = false, drawn = false;
    Run(Mesh_InteractiveSizeCmd, "",
        {[&](HWND dlg) {
            Win_SetDlgItemText(dlg, 11201, "1");
            Command(dlg, 11201, EN_KILLFOCUS);
            erased = !MarkLit(2.5) && !MarkLit(5.0) && !MarkLit(7.5);
            drawn = MarkLit(2.0) && MarkLit(4.0) && MarkLit(6.0) && MarkLit(8.0) && MarkLit(0.0) && MarkLit(10.0);
            Command(dlg, IDOK);
        }});
    EXPECT_TRUE(erased);
    EXPECT_TRUE(drawn);
}

// The s direction of a lone surface stays over the views while the dialog is open: from the start
// of its first curve along it, or from the end of a reversed first curve against it; with two
// surfaces there is none; it is gone after OK and after Cancel.
TEST_F(MeshSizeMarks, MappedDivisionsKeepTheSDirectionArrowWhileOpen)
{
    struct Case {
        const char* select;
        int32_t end;
        bool shown;
        double base[3];
        double along[3];
    } cases[] = {
        {"1 1", IDOK, true, {0, 0, 0}, {1, 0, 0}},
        {"2 2", IDCANCEL, true, {0, 0, 0}, {1, 0, 0}},
        {"1 2", IDOK, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        bool shown = false;
        double base[3] = {9, 9, 9}, vector[3] = {9, 9, 9};
        Run(Mesh_MappedDivisionsCmd, c.select, {[&](HWND dlg) {
                shown = View_XorOverlayArrow(base, vector);
                Win_SetDlgItemText(dlg, 11001, "3");
                Win_SetDlgItemText(dlg, 11002, "2");
                Command(dlg, c.end);
            }});
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(View_XorOverlayShown());
        if (!shown) continue;
        const double length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
        ASSERT_GT(length, 0.0);
        for (int32_t i = 0; i < 3; i++) {
            EXPECT_NEAR(base[i], c.base[i], 1e-9) << i;
            EXPECT_NEAR(vector[i] / length, c.along[i], 1e-6) << i;
        }
    }
}

// The shown mesh point has an arrow a tenth of the curve long pointing back along the curve: at
// the curve's end for its single default interval, then at a point added at 0.25 (by length and
// by parameter alike on a line); the arrow follows the shown point and is gone when the dialog ends.
TEST_F(MeshSizeMarks, CustomSpacingArrowFollowsTheShownMeshPoint)
{
    for (int32_t end : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(end);
        std::vector<std::vector<double>> arrows;
        auto take = [&]() {
            double base[3], vector[3];
            if (View_XorOverlayArrow(base, vector))
                arrows.push_back({base[0], base[1], base[2], vector[0], vector[1], vector[2]});
            else
                arrows.push_back({});
        };
        Run(Mesh_CustomSizeAlongCurveCmd, "1 1", {[&](HWND dlg) {
                take();
                Win_SetDlgItemText(dlg, 10501, "0.25");
                Win_SetDlgItemText(dlg, 11401, "2");
                Command(dlg, 12505);
                take();
                Win_SendDlgItemMessage(dlg, 18000, LB_SETCURSEL, 1, 0);
                Command(dlg, 18000, LBN_SELCHANGE);
                take();
                Command(dlg, end);
            }});
        EXPECT_FALSE(View_XorOverlayShown());
        const std::vector<std::vector<double>> expected = {
            {10, 0, 0, -1, 0, 0}, {2.5, 0, 0, -1, 0, 0}, {10, 0, 0, -1, 0, 0}};
        ASSERT_EQ(arrows.size(), expected.size());
        for (size_t k = 0; k < expected.size(); k++) {
            ASSERT_EQ(arrows[k].size(), 6u) << k;
            for (size_t i = 0; i < 6; i++) EXPECT_NEAR(arrows[k][i], expected[k][i], 1e-6) << k << " " << i;
        }
    }
}

}  // namespace size_marks
