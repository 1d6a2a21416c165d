// Group / Clipping commands: reset, a coordinate range (dialog 114), screen rectangle or polygon
// (dialog 115), single planes (dialog 117) and a box (dialog 112). They store the clipping in the
// active group; evaluation applies it.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/unattended_answer.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/expr_eval.h"
#include "core/util/vec_math.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/cmd/group_commands_cmd.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_internal.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/definition_common.h"
#include "input/dialog_runner.h"
#include "input/pick_types.h"
#include "input/program_file.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_temp_draw.h"

namespace {

// Lets the user edit the clipping of the active group: a command reads the group into a local
// record, runs a dialog, marks the record pending and writes it back. Screen, plane and box
// clipping share one set of planes, so these three first offer to reset planes of another kind and
// then read the group again; the coordinate range is separate. The coordinate, plane and screen
// dialogs see the record through s_clipGroup, which is valid just during the modal call, and other
// answers travel in file statics. Cancelling a dialog gives true and writes nothing further.
enum : int32_t {
    ASK_RESET_PLANES = 15018,
    ASK_RESET_COORD = 15040,
    IDD_COORD_CLIP = 114,
    IDD_SCREEN_CLIP = 115,
    IDD_PLANE_CLIP = 117,
    IDD_VOLUME_CLIP = 112,
    PROMPT_PLANE = 20445,
    PROMPT_CORNER = 20446,
    KIND_SCREEN = 1,
    KIND_PLANE = 2,
    KIND_VOLUME = 3,
};

GroupRecord* s_clipGroup = nullptr;  // the group a clipping dialog edits while it runs
int32_t s_planeChoice = 0;           // plane dialog: the chosen plane (0 to 5)
int32_t s_planeAction = 0;           // plane dialog: IDOK define, 12504 reset

int32_t ActiveClipCsys()
{
    const ModelHeader* h = Db_Header();
    return h == nullptr ? 0 : h->activeId[DBT_CSYS];
}

// Turns the other kind of planes off first when the user agrees; false only when that fails.
bool ResetOtherKind(int32_t kind)
{
    GroupRecord g;
    if (!Grp_Read(Grp_ActiveGroup(), &g)) return false;
    // Planes of the same kind are kept, so a single plane can be added to those already defined.
    if (g.planeClipKind == 0 || g.planeClipKind == kind) return true;
    // The reset works on its own copy and writes it, so the caller's record is out of date
    // afterwards and must be read again. A refused question also gives true, and the old planes
    // then stay.
    return Grp_ClipResetCmd(true, false);
}

// ---- dialog 114

void CoordEnable(HWND dlg)
{
    const int32_t mode = Dlg_GetRadio(dlg, 14001, 14005, 4);
    const bool on = mode != 4;
    for (int32_t id = 14101; id <= 14103; ++id) Dlg_Enable(dlg, id, on);
    // Mode 0 uses only the maximum, mode 1 only the minimum, modes 2 and 3 both, and mode 4 turns
    // the range off.
    const bool min = on && mode != 0, max = on && mode != 1;
    Dlg_Enable(dlg, 10501, min);
    Dlg_Enable(dlg, 10502, max);
    // A limit that is not used is blanked, and CoordRead takes a blank as 0. Mode 0 with a maximum
    // of 5 is therefore stored as 0 and 5.
    if (!min) Dlg_ClearField(dlg, 10501);
    if (!max) Dlg_ClearField(dlg, 10502);
}

void CoordLabels(HWND dlg)
{
    int32_t csys = 0;
    char text[DLG_TEXT_SIZE] = "";
    // The conversion stops at the first character that is not a digit, so just the leading ID of
    // the combo text counts. An empty text leaves system 0.
    if (Dlg_GetText(dlg, 19501, text, sizeof text) > 0) csys = std::atoi(text);
    // The type number picks the row of labels, so type 1 gives R, T, Z. A negative type, which the
    // table has no row for, falls back to X, Y, Z.
    const int32_t kind = Csys_Type(csys) < 0 ? 0 : Csys_Type(csys);
    static const char* kLabels[3][3] = {{"&X", "&Y", "&Z"}, {"&R", "&T", "&Z"}, {"&R", "&T", "&P"}};
    for (int32_t i = 0; i < 3; ++i) Win_SetWindowText(Win_GetDlgItem(dlg, 14101 + i), kLabels[kind][i]);
}

bool CoordRead(HWND dlg, bool apply)
{
    const int32_t mode = Dlg_GetRadio(dlg, 14001, 14005, 4);
    // Works on a copy, so a field that fails to read leaves the group as it was. With mode 4 only
    // the switch is cleared, and the earlier limits, axis and system stay in the record.
    GroupRecord g = *s_clipGroup;
    g.coordClipOn = 0;
    if (mode != 4) {
        g.clipMode = static_cast<int16_t>(mode);
        g.clipAxis = static_cast<int16_t>(Dlg_GetRadio(dlg, 14101, 14103, 0));
        double lo = 0, hi = 0;
        if (!Dlg_IsBlank(dlg, 10501) && !Dlg_GetReal(dlg, 10501, &lo)) return false;
        if (!Dlg_IsBlank(dlg, 10502) && !Dlg_GetReal(dlg, 10502, &hi)) return false;
        int32_t csys = 0;
        if (!Dlg_GetEntityId(0, DBT_CSYS, 1, dlg, 19501, &csys)) return false;
        // Equal limits are refused as well: 5 and 5 fail, while a blank minimum with a maximum of
        // 10 passes as 0 to 10. Modes 0 and 1 skip the test because one of their limits is just
        // the 0 of a blank field.
        if ((mode == 2 || mode == 3) && !(lo < hi)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_GRP_MAX_GT_MIN);
            Dlg_RequestFocus(dlg, 10501);
            return false;
        }
        g.clipMin = lo;
        g.clipMax = hi;
        g.clipCsys = csys;
        g.coordClipOn = 1;
    }
    if (apply) *s_clipGroup = g;
    return true;
}

intptr_t CoordDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const GroupRecord& g = *s_clipGroup;
        // A stored mode outside 0 to 3 is shown as off, which keeps the button number below in
        // range: mode 2 checks 14003, off checks 14005.
        const bool on = g.coordClipOn != 0 && g.clipMode >= 0 && g.clipMode <= 3;
        Win_CheckRadioButton(dlg, 14001, 14005, on ? 14001 + g.clipMode : 14005);
        Win_CheckRadioButton(dlg, 14101, 14103, 14101 + (g.clipAxis >= 0 && g.clipAxis <= 2 ? g.clipAxis : 0));
        if (on) {
            Dlg_SetReal(dlg, 10501, g.clipMin, 0, 0);
            Dlg_SetReal(dlg, 10502, g.clipMax, 0, 0);
        }
        Dlg_FillEntityCombo(dlg, 19501, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, 19501, DBT_CSYS, 1, ActiveClipCsys());
        // Reads the system from the combo, so it has to come after the title is set.
        CoordLabels(dlg);
        // Comes after the limits are filled in, because it also blanks the one that the mode does
        // not use.
        CoordEnable(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (CoordRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= 14001 && id <= 14005) {
            CoordEnable(dlg);
        } else if (id == 19501 && HIWORD(w) == CBN_SELCHANGE) {
            CoordLabels(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// ---- dialog 117

void PlaneShow(HWND dlg)
{
    const GroupRecord& g = *s_clipGroup;
    // The chosen plane is kept in a static because the command needs it after the dialog has
    // closed.
    s_planeChoice = Dlg_GetRadio(dlg, 14101, 14106, 0);
    for (int32_t i = 0; i < 6; ++i) Dlg_ShowEnable(dlg, 30000 + i, g.planeOn[i] != 0);
    // The side is always reloaded from the group, so a side picked for one plane is lost if the
    // user moves to another plane before OK.
    Win_CheckRadioButton(dlg, 14001, 14002, g.planeSide[s_planeChoice] == 0 ? 14001 : 14002);
    // Reset is offered only for a plane that is on.
    Dlg_Enable(dlg, 12504, g.planeOn[s_planeChoice] != 0);
}

intptr_t PlaneDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, 14101, 14106, 14101);
        PlaneShow(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        // Both buttons close the dialog with IDOK, and s_planeAction tells the command which was
        // pressed. Passing 12504 as the result would be taken for a cancel there.
        if (id == IDOK || id == 12504) {
            s_planeChoice = Dlg_GetRadio(dlg, 14101, 14106, 0);
            s_planeAction = id;
            // Goes straight into the command's local record, and reaches the model only if the
            // plane is then defined and the group written. A reset leaves the side alone.
            if (id == IDOK) s_clipGroup->planeSide[s_planeChoice] = Dlg_GetRadio(dlg, 14001, 14002, 0) == 0 ? 0 : 1;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= 14101 && id <= 14106) {
            PlaneShow(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

// ---- dialog 112

int32_t s_volumeOutside = 0, s_volumeMethod = 0;

intptr_t VolumeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // Starts from the first choices each time, without looking at the group's present box.
        Win_CheckRadioButton(dlg, 14001, 14002, 14001);
        Win_CheckRadioButton(dlg, 14101, 14102, 14101);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            s_volumeOutside = Dlg_GetRadio(dlg, 14001, 14002, 0);
            s_volumeMethod = Dlg_GetRadio(dlg, 14101, 14102, 0);
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

// ---- dialog 115: corner rows k = 1 to 4 in fields 10k01 to 10k03

int32_t s_screenMethod = 0;  // 0 rectangle, 2, 3 or 4 points (as the method index 0 to 3)
bool s_screenInside = false;
double s_screenCorner[4][3];

// Rows and axes count from 0 here: row 0, axis 0 is field 10101, and row 2, axis 1 is 10001 + 300
// + 1 = 10302.
int32_t CornerField(int32_t row, int32_t axis) { return 10001 + 100 * (row + 1) + axis; }

void ScreenEnable(HWND dlg)
{
    const int32_t method = Dlg_GetRadio(dlg, 14001, 14004, 0);
    for (int32_t row = 0; row < 4; ++row) {
        bool used;
        // A rectangle needs two opposite corners, rows 0 and 2. The other methods take the first
        // method + 1 rows, so method 2 uses rows 0 to 2.
        switch (method) {
        case 0: used = row == 0 || row == 2; break;
        case 1: used = row <= 1; break;
        case 2: used = row <= 2; break;
        default: used = true; break;
        }
        for (int32_t a = 0; a < 3; ++a) {
            Dlg_Enable(dlg, CornerField(row, a), used);
            // Blanks the fields of unused rows, so that a corner typed for another method does not
            // come back later.
            if (!used) Dlg_ClearField(dlg, CornerField(row, a));
        }
    }
}

// A corner field (row 0 to 3, axis 0 to 2) of the screen clipping dialog; -1 for other controls.
int32_t CornerRow(int32_t id)
{
    // Rows lie 100 apart and are three fields wide, so the ranges cannot overlap: 10203 belongs to
    // row 1.
    for (int32_t row = 0; row < 4; ++row)
        if (id >= CornerField(row, 0) && id <= CornerField(row, 2)) return row;
    return -1;
}

// The rubber band of the corners typed before the focused row: from corner 1 a box for the
// rectangle, else the outline through the corners so far, ending at the cursor. Outside playback.
void ScreenFeedback(HWND dlg, int32_t focusRow)
{
    const DefFeedbackHooks& h = Dlg_FeedbackHooks();
    // The old shape is dropped before any of the early returns, so a stale outline does not stay
    // when a new one cannot be built.
    if (h.resetShapes != nullptr) h.resetShapes();
    if (Prg_Playing() || h.setAnchor == nullptr || h.setShape == nullptr) return;
    const bool rectangle = Dlg_GetRadio(dlg, 14001, 14004, 0) == 0;
    int32_t anchors = 0;
    for (int32_t row = 0; row < focusRow && anchors < 4; ++row) {
        // Disabled rows are skipped without using up an anchor: for a rectangle with the focus in
        // row 2, row 0 gives anchor 0 and row 1 gives none.
        if (!Win_IsWindowEnabled(Win_GetDlgItem(dlg, CornerField(row, 0)))) continue;
        double p[3] = {0, 0, 0};
        bool typed = true;
        for (int32_t a = 0; a < 3 && typed; ++a) {
            char text[DLG_TEXT_SIZE] = "";
            // The text may be an expression. An empty or unreadable coordinate ends the loop and
            // marks the whole corner as not typed.
            typed = Dlg_GetText(dlg, CornerField(row, a), text, sizeof text) > 0 && Expr_Evaluate(text, &p[a]);
        }
        // One incomplete corner means no shape at all, even if earlier corners have already set
        // anchors.
        if (!typed) return;
        // The fields are in the active coordinate system, whereas the anchors are given in global
        // coordinates.
        Csys_PointToGlobal(ActiveClipCsys(), &p[0], &p[1], &p[2]);
        h.setAnchor(anchors++, p);
    }
    if (anchors > 0) h.setShape(rectangle ? SHAPE_BOX : SHAPE_POLYLINE, 0);
}

bool ScreenRead(HWND dlg, bool apply)
{
    const int32_t method = Dlg_GetRadio(dlg, 14001, 14004, 0);
    double corners[4][3] = {};
    for (int32_t row = 0; row < 4; ++row) {
        // Whether a row is read depends on its first field being enabled, so this relies on
        // ScreenEnable having run for the current method. Skipped rows stay zero.
        if (!Win_IsWindowEnabled(Win_GetDlgItem(dlg, CornerField(row, 0)))) continue;
        for (int32_t a = 0; a < 3; ++a)
            if (!Dlg_GetReal(dlg, CornerField(row, a), &corners[row][a])) return false;
        // From here on the corners are global. The dialog converts stored points the other way
        // when it opens.
        Csys_PointToGlobal(ActiveClipCsys(), &corners[row][0], &corners[row][1], &corners[row][2]);
    }
    // The outline of the shape in the views (rectangle: rows 1 and 3; else the corners in order).
    View_TempDrawClipShape(corners, method == 0 ? 0 : method + 1);
    // Without apply the corners are only checked and drawn; the statics that the command reads
    // keep their values.
    if (apply) {
        s_screenMethod = method;
        s_screenInside = Dlg_GetRadio(dlg, 14101, 14102, 0) == 1;
        std::memcpy(s_screenCorner, corners, sizeof corners);
    }
    return true;
}

intptr_t ScreenDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const GroupRecord& g = *s_clipGroup;
        // The method is worked out from the highest plane that is on: plane 3 means rectangle or
        // four points, plane 2 three points, plane 0 alone two points. With plane 3 on, equal
        // points in planes 0 and 1 mark a rectangle. With no plane on, it starts as a rectangle.
        int32_t method = 0;
        if (g.planeOn[3] != 0)
            method = std::memcmp(g.planePoint[0], g.planePoint[1], sizeof g.planePoint[0]) == 0 ? 0 : 3;
        else if (g.planeOn[2] != 0) method = 2;
        else if (g.planeOn[0] != 0) method = 1;
        Win_CheckRadioButton(dlg, 14001, 14004, 14001 + method);
        Win_CheckRadioButton(dlg, 14101, 14102, g.planeClipOutside == 0 ? 14101 : 14102);
        const int32_t csys = ActiveClipCsys();
        Dlg_SetCoordLabels(dlg, 17011, 17012, 17013, Csys_Type(csys) < 0 ? 0 : Csys_Type(csys), false);
        for (int32_t row = 0; row < 4; ++row) {
            if (g.planeOn[row] == 0) continue;
            double p[3] = {g.planePoint[row][0], g.planePoint[row][1], g.planePoint[row][2]};
            Csys_PointFromGlobal(csys, &p[0], &p[1], &p[2]);
            for (int32_t a = 0; a < 3; ++a) Dlg_SetReal(dlg, CornerField(row, a), p[a], 0, 0);
        }
        // Has to follow the filling: a rectangle has four planes on, so all four rows were filled,
        // and this blanks rows 1 and 3 again.
        ScreenEnable(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t row = CornerRow(id);
        // Focus changes on corner fields drive the rubber band and return here, so they do not
        // reach the button tests or the default handler.
        if (row >= 0 && (HIWORD(w) == EN_SETFOCUS || HIWORD(w) == EN_KILLFOCUS)) {
            if (Dlg_HookState()->boxDepth != 0) return 1;
            if (HIWORD(w) == EN_SETFOCUS) ScreenFeedback(dlg, row);
            else if (Dlg_FeedbackHooks().resetShapes != nullptr) Dlg_FeedbackHooks().resetShapes();
            return 1;
        }
        if (id == IDOK) {
            if (ScreenRead(dlg, true)) {
                // The outline drawn by ScreenRead is removed only when the dialog closes with OK;
                // after a failed read the dialog stays open.
                if (Dlg_FeedbackHooks().eraseShape != nullptr) Dlg_FeedbackHooks().eraseShape();
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == 12521) {
            // Preview: draws the outline from the present fields and keeps the dialog open,
            // storing nothing.
            ScreenRead(dlg, false);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= 14001 && id <= 14004) {
            ScreenEnable(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Grp_ClipResetCmd(bool planes, bool coordinate)
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    // A group without that clipping is left as it is: no write, no evaluation pending.
    bool planesOn = g.planeClipKind != 0;
    // Either the kind or a single switch is enough to count as clipped, so a record where the two
    // disagree is still reset.
    for (const auto on : g.planeOn) planesOn = planesOn || on != 0;
    // The question comes before the test of planesOn, so the user is asked even when there is
    // nothing to reset, and a yes then changes nothing.
    if (planes && Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_RESET_PLANES, static_cast<long>(groupId)) == 1 && planesOn) {
        // Only the switches and the kind are cleared. Points and normals stay in the record.
        std::memset(g.planeOn, 0, sizeof g.planeOn);
        g.planeClipKind = 0;
        Grp_SetPending(&g);
        if (!Grp_Write(groupId, &g)) return false;
    }
    if (coordinate && Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_RESET_COORD, static_cast<long>(groupId)) == 1 &&
        g.coordClipOn != 0) {
        // Works on the same record as the plane reset above, so when both are confirmed the second
        // write holds both changes.
        g.coordClipOn = 0;
        Grp_SetPending(&g);
        if (!Grp_Write(groupId, &g)) return false;
    }
    return true;
}

bool Grp_ClipCoordinateCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    // Points at a local record, so it must be cleared again before this function returns.
    s_clipGroup = &g;
    const intptr_t result = Dlg_Modal(Shell_MainWindow(), IDD_COORD_CLIP, CoordDlgProc);
    s_clipGroup = nullptr;
    if (result != IDOK) return true;
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}

bool Grp_ClipScreenCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    // The first read makes sure that the group exists before the user is asked anything. The
    // second picks up the reset, which would otherwise be undone by the write at the end.
    if (!ResetOtherKind(KIND_SCREEN) || !Grp_Read(groupId, &g)) return false;
    s_clipGroup = &g;
    const intptr_t result = Dlg_Modal(Shell_MainWindow(), IDD_SCREEN_CLIP, ScreenDlgProc);
    s_clipGroup = nullptr;
    if (result != IDOK) return true;
    double h[3] = {1, 0, 0}, v[3] = {0, 1, 0}, d[3] = {0, 0, 1};
    const GroupUiHooks* hooks = Grp_UiHooks();
    if (hooks->viewAxes != nullptr && !hooks->viewAxes(h, v, d)) {
        // A failed call may have left some of the axes changed, so all three are set back to the
        // global X, Y and Z.
        h[0] = 1, h[1] = h[2] = 0;
        v[1] = 1, v[0] = v[2] = 0;
        d[2] = 1, d[0] = d[1] = 0;
    }
    Grp_ScreenPlanes(&g, s_screenMethod, s_screenInside, s_screenCorner, h, v, d);
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}

bool Grp_ClipPlaneCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    if (!ResetOtherKind(KIND_PLANE) || !Grp_Read(groupId, &g)) return false;
    s_clipGroup = &g;
    s_planeAction = 0;
    const intptr_t result = Dlg_Modal(Shell_MainWindow(), IDD_PLANE_CLIP, PlaneDlgProc);
    s_clipGroup = nullptr;
    if (result != IDOK) return true;
    const int32_t i = s_planeChoice;
    if (s_planeAction == 12504) {
        // Only the switch goes off. The plane's point and normal stay, and become the starting
        // values when it is defined again.
        g.planeOn[i] = 0;
    } else {
        double point[3] = {g.planePoint[i][0], g.planePoint[i][1], g.planePoint[i][2]};
        double normal[3] = {g.planeNormal[i][0], g.planeNormal[i][1], g.planeNormal[i][2]};
        const GroupUiHooks* hooks = Grp_UiHooks();
        // With nothing installed to define a plane, the command ends as if cancelled, and the side
        // chosen in the dialog is not written either.
        if (hooks->definePlane == nullptr) {
            Msg_AnswerUnattended("Define Plane");
            return true;
        }
        if (!hooks->definePlane(PROMPT_PLANE, point, normal)) return true;
        // The plane is copied in only after the definition succeeds, because the hook works on
        // local arrays.
        std::memcpy(g.planePoint[i], point, sizeof point);
        std::memcpy(g.planeNormal[i], normal, sizeof normal);
        g.planeClipKind = KIND_PLANE;
        g.planeClipOutside = 0;
        g.planeOn[i] = 1;
    }
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}

bool Grp_ClipVolumeCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    if (!ResetOtherKind(KIND_VOLUME) || !Grp_Read(groupId, &g)) return false;
    if (Dlg_Modal(Shell_MainWindow(), IDD_VOLUME_CLIP, VolumeDlgProc) != IDOK) return true;
    const GroupUiHooks* hooks = Grp_UiHooks();
    double c[8][3] = {};
    // Two picks go to places 0 and 6, which are diagonally opposite in the corner order of the box
    // table below.
    const int32_t order2[] = {0, 6};
    const int32_t count = s_volumeMethod == 0 ? 2 : 8;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = s_volumeMethod == 0 ? order2[k] : k;
        if (hooks->locate == nullptr) {
            Msg_AnswerUnattended("Locate");
            return false;
        }
        // Giving up a pick makes the command fail, unlike cancelling the dialog. The group is not
        // written, though a plane reset confirmed earlier stays.
        if (!hooks->locate(PROMPT_CORNER, c[at])) return false;
    }
    if (s_volumeMethod == 0) {
        double hi[3], lo[3];
        // Sorting each axis by itself lets the picks be any two opposite corners: (0, 5, 0) and
        // (2, 1, 3) give hi (2, 5, 3) and lo (0, 1, 0).
        for (int32_t a = 0; a < 3; ++a) {
            hi[a] = std::fmax(c[0][a], c[6][a]);
            lo[a] = std::fmin(c[0][a], c[6][a]);
        }
        // Corners 0 to 3 go round the face at the high second coordinate, and 4 to 7 repeat them
        // at the low one, so corners k and k + 4 share an edge. Eight picked corners skip this
        // step and are passed on in the order they were picked.
        const double box[8][3] = {{hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}, {lo[0], hi[1], lo[2]},
                                  {hi[0], hi[1], lo[2]}, {hi[0], lo[1], hi[2]}, {lo[0], lo[1], hi[2]},
                                  {lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}};
        std::memcpy(c, box, sizeof c);
    }
    Grp_VolumePlanes(&g, s_volumeOutside == 1, c);
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}
