// Snap, the Cursor dialog and the workplane commands. The workplane and snap settings live here
// for the whole run; the views read them through Pick_ReadViewWorkplane, the coordinate
// transforms through Pick_ReadWorkplane, and the popup check marks from the model header's copy
// of the snap mode.
#include "views/workplane.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "input/definition_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/plane_dialog.h"
#include "input/vec3_helpers.h"
#include "input/vector_dialog.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

// Three user interfaces edit shared state reached through Pick_Workplane and Pick_CoordFlags: the
// modal Snap To dialog, the modeless Cursor dialog and the workplane commands. Pick_WorkplaneCmd
// copies the plane, lets RunAction change it in place and, if that succeeds, keeps the copy as the
// previous plane for action 12007. s_wp holds what belongs to this module alone: the shell's
// hooks, the Cursor dialog's handle and the flags for a running command. Hooks are optional and
// are tested before each call. Other code gets copies of the plane through the two read functions
// near the end.
constexpr int32_t SNAP_DIALOG = 82, WORKPLANE_DIALOG = 324, CURSOR_DIALOG = 81;
constexpr int32_t SNAP_MODE_OFFSET = 200;  // the snap mode's byte in the header's display settings
constexpr int32_t MSG_NOT_NORMAL = 27107, STR_SNAP_FIRST = 27122;
constexpr int32_t STR_DEFINE_WORKPLANE = 27110, STR_MOVE_WORKPLANE = 27111, STR_Z_OFFSET = 27112, STR_ROTATION = 27113,
                  STR_MOVE_TO = 27114, STR_ROTATE_WORKPLANE = 27115, STR_ROTATION_ANGLE = 27116,
                  STR_OFFSET_ORIGIN = 27117, STR_X_OFFSET = 27118, STR_Y_OFFSET = 27119, STR_ALIGN_X = 27120,
                  STR_ALIGN_Y = 27121;
// Multiples of 16, because Windows uses the low four bits of a WM_SYSCOMMAND value itself.
constexpr int32_t SYS_TOPMOST = 960, SYS_SINGLE = 976;
// Indexed by snap mode 0 to 3, so the order must follow the modes.
const int32_t kCursors[4] = {501, 503, 504, 505};

// Snap To dialog controls.
constexpr int32_t S_SPACING = 14101, S_X_GRID = 11810, S_Y_GRID = 11811, S_RULER = 11817, S_DIVISIONS = 11818,
                  S_STYLE = 14301, S_X_FROM = 11813, S_X_TO = 11814, S_Y_FROM = 11815, S_Y_TO = 11816,
                  S_ADJUST_MODEL = 13005, S_ADJUST_SURFACES = 13006, S_X_RULER = 13002, S_Y_RULER = 13003,
                  S_SNAP = 14001, S_COORD_ONLY = 13004, S_FULL_PRECISION = 13001;
constexpr int32_t W_DRAW = 13001, W_FIRST = 12001, W_LAST = 12012;
constexpr int32_t C_CHECK = 13001, C_TEXT = 5000;
// The lower limit also keeps zero and negative spacings out.
constexpr double REAL_MIN = 1e-15, REAL_MAX = 9.99e30;

struct WorkplaneModule {
    WorkplaneShellHooks hooks;
    HWND cursorDialog;
    // The coordinate system whose labels the dialog shows; -1 matches none and forces new labels.
    int32_t cursorCsys;
    // The window that lost activation when the Cursor dialog was clicked; it gets the focus back
    // after a check box is used.
    HWND focusBack;
    // Blocks a second workplane command while the dialogs of the first are still handling
    // messages.
    bool commandRunning;
    // Set just while the plane dialog or the offset dialog is open, not for the whole command.
    bool defining;
};

WorkplaneModule s_wp = {{}, 0, 0, 0, false, false};

// ---- Snap To dialog

void ApplySpacingRule(HWND dlg, int32_t mode)
{
    // Mode 0 needs no spacing fields, mode 1 uses the X value for everything, and mode 2 has
    // separate X, Y and ruler values.
    Dlg_Enable(dlg, S_X_GRID, mode != 0);
    Dlg_Enable(dlg, S_Y_GRID, mode == 2);
    Dlg_Enable(dlg, S_RULER, mode == 2);
}

void FillSnapDialog(HWND dlg)
{
    const WorkplaneState& w = (*Pick_Workplane());
    // A stored value outside 0 to 2 is shown as 0, so one button of the group is always checked.
    // Grid style and snap mode get the same treatment below.
    const int32_t spacing = w.spacing_mode >= 0 && w.spacing_mode <= 2 ? w.spacing_mode : 0;
    Win_CheckRadioButton(dlg, S_SPACING, S_SPACING + 2, S_SPACING + spacing);
    Dlg_SetReal(dlg, S_X_GRID, w.x_grid, 10, 7);
    Dlg_SetReal(dlg, S_Y_GRID, w.y_grid, 10, 7);
    Dlg_SetReal(dlg, S_RULER, w.ruler_spacing, 10, 7);
    Dlg_SetInt(dlg, S_DIVISIONS, w.ruler_divisions);
    const int32_t style = w.grid_style >= 0 && w.grid_style <= 2 ? w.grid_style : 0;
    Win_CheckRadioButton(dlg, S_STYLE, S_STYLE + 2, S_STYLE + style);
    Dlg_SetReal(dlg, S_X_FROM, w.size[0], 10, 7);
    Dlg_SetReal(dlg, S_X_TO, w.size[1], 10, 7);
    Dlg_SetReal(dlg, S_Y_FROM, w.size[2], 10, 7);
    Dlg_SetReal(dlg, S_Y_TO, w.size[3], 10, 7);
    Win_CheckDlgButton(dlg, S_ADJUST_MODEL, w.adjust_to_model ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckDlgButton(dlg, S_ADJUST_SURFACES, w.adjust_to_surfaces ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckDlgButton(dlg, S_X_RULER, w.draw_x_ruler ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckDlgButton(dlg, S_Y_RULER, w.draw_y_ruler ? BST_CHECKED : BST_UNCHECKED);
    const int32_t snap = w.snap_mode >= 1 && w.snap_mode <= 3 ? w.snap_mode : 0;
    Win_CheckRadioButton(dlg, S_SNAP, S_SNAP + 3, S_SNAP + snap);
    Win_CheckDlgButton(dlg, S_COORD_ONLY, w.coord_only ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckDlgButton(dlg, S_FULL_PRECISION, w.full_precision ? BST_CHECKED : BST_UNCHECKED);
    ApplySpacingRule(dlg, spacing);
}

bool WpChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Reads and checks every field; with store the values are taken.
bool ReadSnapDialog(HWND dlg, bool store)
{
    // The default -1 means that no button is checked, which fails the read.
    const int32_t snap = Dlg_GetRadio(dlg, S_SNAP, S_SNAP + 3, -1);
    if (snap < 0) return false;
    const int32_t style = Dlg_GetRadio(dlg, S_STYLE, S_STYLE + 2, -1);
    if (style < 0) return false;
    const int32_t spacing = Dlg_GetRadio(dlg, S_SPACING, S_SPACING + 2, -1);
    if (spacing < 0) return false;
    WorkplaneState& w = (*Pick_Workplane());
    // Starting from the stored values means that mode 0, which reads no spacing field, keeps the
    // old spacings.
    double xg = w.x_grid, yg = w.y_grid, ruler = w.ruler_spacing;
    if (spacing == 1) {
        if (!Dlg_GetRealInRange(REAL_MIN, REAL_MAX, dlg, S_X_GRID, &xg)) return false;
        // One entered spacing serves all three: 0.5 in the X field also sets the Y grid and the
        // ruler to 0.5.
        yg = ruler = xg;
    } else if (spacing == 2) {
        if (!Dlg_GetRealInRange(REAL_MIN, REAL_MAX, dlg, S_X_GRID, &xg) ||
            !Dlg_GetRealInRange(REAL_MIN, REAL_MAX, dlg, S_Y_GRID, &yg) ||
            !Dlg_GetRealInRange(REAL_MIN, REAL_MAX, dlg, S_RULER, &ruler))
            return false;
    }
    int32_t divisions = 0;
    if (!Dlg_GetIntInRange(1, 255, dlg, S_DIVISIONS, &divisions)) return false;
    double size[4];
    // The order matters, since each upper field's lower limit is built from the value read just
    // before it. The array holds X from, X to, Y from, Y to.
    if (!Dlg_GetReal(dlg, S_X_FROM, &size[0]) ||
        !Dlg_GetRealInRange(size[0] + REAL_MIN, REAL_MAX, dlg, S_X_TO, &size[1]) ||
        !Dlg_GetReal(dlg, S_Y_FROM, &size[2]) ||
        !Dlg_GetRealInRange(size[2] + REAL_MIN, REAL_MAX, dlg, S_Y_TO, &size[3]))
        return false;
    // All checks come before the first store, so a bad field leaves the settings unchanged as a
    // whole.
    if (!store) return true;
    // The mode goes through its setter, which also updates the model header, the cursor and the
    // snap buttons; no message is printed.
    Pick_SetSnapMode(static_cast<int16_t>(snap), false);
    w.full_precision = WpChecked(dlg, S_FULL_PRECISION);
    w.grid_style = static_cast<int16_t>(style);
    w.x_grid = xg;
    w.y_grid = yg;
    // This function reads no field for the angle, so accepting the dialog clears it.
    w.snap_angle = 0;
    w.spacing_mode = static_cast<int16_t>(spacing);
    std::memcpy(w.size, size, sizeof size);
    w.adjust_to_model = WpChecked(dlg, S_ADJUST_MODEL);
    w.adjust_to_surfaces = WpChecked(dlg, S_ADJUST_SURFACES);
    w.ruler_spacing = ruler;
    w.ruler_divisions = static_cast<int16_t>(divisions);
    w.draw_x_ruler = WpChecked(dlg, S_X_RULER);
    w.draw_y_ruler = WpChecked(dlg, S_Y_RULER);
    w.coord_only = WpChecked(dlg, S_COORD_ONLY);
    return true;
}

intptr_t SnapDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        FillSnapDialog(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A failed read keeps the dialog open with the user's entries.
            if (ReadSnapDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= S_SPACING && id <= S_SPACING + 2) {
            ApplySpacingRule(dlg, id - S_SPACING);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // Leaving a field checks the dialog without storing, so Cancel can still discard
        // everything.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadSnapDialog(dlg, false);
        return 1;
    default: return 0;
    }
}

// ---- Cursor dialog

void SetCursorChecks(HWND dlg)
{
    // Boxes that already show the right state are left alone, because this runs on each mouse move
    // over a view and needless updates would repaint them.
    const uint8_t f[3] = {(*Pick_CoordFlags()).x, (*Pick_CoordFlags()).y, (*Pick_CoordFlags()).z};
    for (int32_t i = 0; i < 3; i++)
        if ((Win_IsDlgButtonChecked(dlg, C_CHECK + i) == BST_CHECKED) != (f[i] != 0))
            Win_CheckDlgButton(dlg, C_CHECK + i, f[i] ? BST_CHECKED : BST_UNCHECKED);
}

void CursorMouseMove(HWND dlg)
{
    POINT p{};
    // The position is asked from the system in screen coordinates, since the pointer is over a
    // view and not over this dialog.
    Win_GetCursorPos(&p);
    HWND under = Win_WindowFromPoint(p);
    // Away from the views the last coordinates stay on display.
    if (under == 0 || View_SlotOfWindow(under) < 0) return;
    const int32_t csys = Def_ActiveCsys();
    // Labels depend on the type of the active coordinate system, so they are rewritten only when
    // that system changes.
    if (csys != s_wp.cursorCsys) {
        s_wp.cursorCsys = csys;
        const int32_t kind = Csys_Type(csys) > 0 ? Csys_Type(csys) : 0;
        Dlg_SetCoordLabels(dlg, C_CHECK, C_CHECK + 1, C_CHECK + 2, kind, false);
    }
    ViewDrawState ds{};
    ViewRecord record{};
    if (View_BeginDraw(under, &ds, &record, true) == 0) return;
    // The conversion has to wait until here: finding the window needs screen coordinates, while
    // the model conversion needs the view's own.
    Win_ScreenToClient(under, &p);
    double c[3] = {0, 0, 0};
    int32_t picked = 0;
    View_ScreenToModel3D(&ds, true, p.x, p.y, csys, &c[0], &c[1], &c[2], &picked);
    View_EndDraw(under, &ds);
    const uint8_t f[3] = {(*Pick_CoordFlags()).x, (*Pick_CoordFlags()).y, (*Pick_CoordFlags()).z};
    for (int32_t i = 0; i < 3; i++) {
        // A coordinate that is switched off is shown blank, so that it cannot be mistaken for a
        // picked value.
        if (f[i]) Dlg_SetReal(dlg, C_TEXT + i, c[i], 10, 7);
        else Win_SetDlgItemText(dlg, C_TEXT + i, "");
    }
    SetCursorChecks(dlg);
}

void CloseCursorDialog(HWND dlg)
{
    // The dialog is modeless, so it is destroyed directly; Win_EndDialog is for the modal ones.
    Win_DestroyWindow(dlg);
    // Clearing the handle lets the next Pick_ShowCursorDialog create a new dialog.
    if (s_wp.cursorDialog == dlg) s_wp.cursorDialog = 0;
    if (s_wp.hooks.registerCursorDialog != nullptr) s_wp.hooks.registerCursorDialog(0);
}

intptr_t CursorDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 2, 1);
        SetCursorChecks(dlg);
        s_wp.focusBack = 0;
        s_wp.cursorCsys = -1;
        return 1;
    case WM_MOUSEMOVE: CursorMouseMove(dlg); return 1;
    case WM_ACTIVATE:
        // On activation by a click, lParam names the window being deactivated. Returning 0 leaves
        // the normal activation handling in place.
        if (LOWORD(w) == WA_CLICKACTIVE) s_wp.focusBack = static_cast<HWND>(l);
        return 0;
    case WM_COMMAND: {
        const int32_t id = LOWORD(w);
        if (id >= C_CHECK && id <= C_CHECK + 2) {
            const uint8_t on = Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0;
            (id == C_CHECK       ? (*Pick_CoordFlags()).x
             : id == C_CHECK + 1 ? (*Pick_CoordFlags()).y
                                 : (*Pick_CoordFlags()).z) = on;
            // The window may have been closed since it was remembered, so it is tested before it
            // gets the focus.
            if (s_wp.focusBack != 0 && Win_IsWindow(s_wp.focusBack)) Win_SetFocus(s_wp.focusBack);
        } else if (id == IDCANCEL) {
            CloseCursorDialog(dlg);
        }
        return 1;
    }
    case WM_SYSCOMMAND: {
        const int32_t id = static_cast<int32_t>(w);
        HMENU menu = Win_GetSystemMenu(dlg, false);
        if (id == SYS_TOPMOST) {
            // Win_CheckMenuItem returns the previous state, so unchecking the item is also how the
            // state is read. The next line then sets the opposite of it.
            const bool was = (Win_CheckMenuItem(menu, SYS_TOPMOST, MF_BYCOMMAND | MF_UNCHECKED) & MF_CHECKED) != 0;
            Win_CheckMenuItem(menu, SYS_TOPMOST, MF_BYCOMMAND | (was ? MF_UNCHECKED : MF_CHECKED));
            Win_SetWindowPos(dlg, was ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            return 1;
        }
        if (id == SYS_SINGLE) {
            CoordPickFlags& f = (*Pick_CoordFlags());
            f.singleCoordinate = f.singleCoordinate ? 0 : 1;
            Win_CheckMenuItem(menu, SYS_SINGLE, MF_BYCOMMAND | (f.singleCoordinate ? MF_CHECKED : MF_UNCHECKED));
            // Single coordinate mode starts with X alone; leaving it switches X, Y and Z back on.
            f.x = 1;
            f.y = f.z = f.singleCoordinate ? 0 : 1;
            SetCursorChecks(dlg);
            return 1;
        }
        // Returning 0 passes other system commands, such as moving the window, to the default
        // handling.
        return 0;
    }
    case WM_LBUTTONDBLCLK: CloseCursorDialog(dlg); return 1;
    case WM_RBUTTONDOWN:
        if (Win_GetKeyState(VK_SHIFT) < 0) Dlg_ToggleTitleBar(dlg, true);
        return 1;
    case WM_CLOSE: CloseCursorDialog(dlg); return 1;
    default: return 0;
    }
}

// ---- Workplane actions

void SetDrawWorkplane(bool on)
{
    // Without the hook, or with All Views off, only slot 0, the active view, is changed.
    const int32_t slots = s_wp.hooks.allViews != nullptr && s_wp.hooks.allViews() ? VIEW_MAX_WINDOWS : 1;
    for (int32_t slot = 0; slot < slots; slot++) {
        int32_t key = View_IdOfSlot(slot);
        if (key <= 0) continue;
        ViewRecord v{};
        // The key is remembered and put back before the write, so the write does not depend on
        // what the read leaves in it.
        const int32_t id = key;
        if (!Db_Read(key, &v)) continue;
        v.item_draw[VIEW_ITEM_WORKPLANE] = on ? 1 : 0;
        key = id;
        Db_Write(key, &v);
    }
}

intptr_t WorkplaneDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        int32_t key = View_IdOfSlot(0);
        ViewRecord v{};
        if (key > 0 && Db_Read(key, &v))
            Win_CheckDlgButton(dlg, W_DRAW, v.item_draw[VIEW_ITEM_WORKPLANE] ? BST_CHECKED : BST_UNCHECKED);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        // The box takes effect at once and the dialog stays open, so closing with Cancel does not
        // undo it.
        if (id == W_DRAW) SetDrawWorkplane(Win_IsDlgButtonChecked(dlg, W_DRAW) == BST_CHECKED);
        else if ((id >= W_FIRST && id <= W_LAST) || id == IDCANCEL) Win_EndDialog(dlg, id);
        else Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

bool DefinePlane(HWND owner, int32_t forcedMethod)
{
    WorkplaneState& wp = (*Pick_Workplane());
    InputMethodState& ims = *Dlg_InputMethodState();
    // The plane method is shared with other plane dialogs, so a forced method may only be
    // borrowed.
    const int32_t keptMethod = ims.planeMethod;
    if (forcedMethod >= 0) ims.planeMethod = forcedMethod;
    double o[3], n[3], x[3];
    // The dialog edits copies, so Cancel leaves the workplane as it was.
    Vec3_Copy(o, wp.origin);
    Vec3_Copy(n, wp.normal);
    Vec3_Copy(x, wp.x_axis);
    s_wp.defining = true;
    const bool ok = Dlg_DefinePlane(owner, STR_DEFINE_WORKPLANE, o, n, x);
    s_wp.defining = false;
    // The old method returns only if the forced one is still set. If the user switched to another
    // method inside the dialog, that choice is kept.
    if (forcedMethod >= 0 && ims.planeMethod == forcedMethod) ims.planeMethod = keptMethod;
    if (!ok) return false;
    Vec3_Copy(wp.origin, o);
    Vec3_Copy(wp.normal, n);
    Vec3_Copy(wp.x_axis, x);
    // Y is not asked for but derived as normal cross X, which keeps the axes right-handed: normal
    // (0,0,1) and X (1,0,0) give Y (0,1,0).
    Vec3_Cross(wp.normal, wp.x_axis, wp.y_axis);
    return true;
}

bool OffsetDistance(HWND owner)
{
    WorkplaneState& wp = (*Pick_Workplane());
    double offset = 0, rotation = 0;
    s_wp.defining = true;
    const bool ok = Dlg_EnterTwoReals(owner, STR_MOVE_WORKPLANE, STR_Z_OFFSET, &offset, STR_ROTATION, &rotation);
    s_wp.defining = false;
    if (!ok) return false;
    if (std::fabs(offset) > 1e-15) {
        // With the normal at unit length the offset is a true model distance.
        Vec3_Unit(wp.normal);
        for (int32_t i = 0; i < 3; i++) wp.origin[i] += offset * wp.normal[i];
    }
    if (std::fabs(rotation) > 1e-15) {
        double tx[3], ty[3], rx[3], ry[3];
        // The rotation works on points, so each axis is turned as its tip and the origin is
        // subtracted again. With origin (5,0,0) and X axis (1,0,0) the tip is (6,0,0); a quarter
        // turn that brings it to (5,1,0) leaves the axis (0,1,0).
        for (int32_t i = 0; i < 3; i++) tx[i] = wp.origin[i] + wp.x_axis[i], ty[i] = wp.origin[i] + wp.y_axis[i];
        Vec_RotateAboutAxis(rotation, wp.origin, wp.normal, tx, &rx[0], &rx[1], &rx[2]);
        Vec_RotateAboutAxis(rotation, wp.origin, wp.normal, ty, &ry[0], &ry[1], &ry[2]);
        for (int32_t i = 0; i < 3; i++) wp.x_axis[i] = rx[i] - wp.origin[i], wp.y_axis[i] = ry[i] - wp.origin[i];
        // Unit length is restored so that rounding does not build up over repeated rotations.
        Vec3_Unit(wp.x_axis);
        Vec3_Unit(wp.y_axis);
    }
    return true;
}

bool AskLocation(HWND owner, double out[3])
{
    // The present origin is the starting value of the dialog.
    Vec3_Copy(out, (*Pick_Workplane()).origin);
    return Dlg_Locate(owner, 1, STR_MOVE_TO, &out[0], &out[1], &out[2], nullptr);
}

bool Rotate(HWND owner)
{
    WorkplaneState& wp = (*Pick_Workplane());
    double base[3], dir[3], length = 1.0;
    // The suggested rotation axis is the workplane's own X axis through its origin. No part of the
    // plane changes until both dialogs are accepted.
    Vec3_Copy(base, wp.origin);
    Vec3_Copy(dir, wp.x_axis);
    if (!Dlg_DefineVector(owner, TITLE_AXIS_OF_ROTATION, false, &length, base, dir)) return false;
    double angle = 90.0;
    if (!Dlg_EnterReal(owner, STR_ROTATE_WORKPLANE, STR_ROTATION_ANGLE, &angle)) return false;
    double o[3], tx[3], tn[3];
    const double px[3] = {wp.origin[0] + wp.x_axis[0], wp.origin[1] + wp.x_axis[1], wp.origin[2] + wp.x_axis[2]};
    const double pn[3] = {wp.origin[0] + wp.normal[0], wp.origin[1] + wp.normal[1], wp.origin[2] + wp.normal[2]};
    // The origin turns too, because the chosen axis need not pass through it.
    Vec_RotateAboutAxis(angle, base, dir, wp.origin, &o[0], &o[1], &o[2]);
    Vec_RotateAboutAxis(angle, base, dir, px, &tx[0], &tx[1], &tx[2]);
    Vec_RotateAboutAxis(angle, base, dir, pn, &tn[0], &tn[1], &tn[2]);
    Vec3_Copy(wp.origin, o);
    // The turned tips are measured from the new origin; subtracting the old one would mix the
    // origin's movement into the directions.
    for (int32_t i = 0; i < 3; i++) wp.x_axis[i] = tx[i] - o[i], wp.normal[i] = tn[i] - o[i];
    Vec3_Cross(wp.normal, wp.x_axis, wp.y_axis);
    Vec3_Unit(wp.x_axis);
    Vec3_Unit(wp.y_axis);
    Vec3_Unit(wp.normal);
    return true;
}

// A point moved onto the workplane along its normal.
void ProjectOnPlane(const double p[3], double out[3])
{
    const WorkplaneState& wp = (*Pick_Workplane());
    const double d[3] = {p[0] - wp.origin[0], p[1] - wp.origin[1], p[2] - wp.origin[2]};
    // This needs a unit normal. With origin (0,0,2), normal (0,0,1) and p (3,4,7), t is 5 and the
    // result is (3,4,2).
    const double t = Vec_Dot(d, wp.normal);
    for (int32_t i = 0; i < 3; i++) out[i] = p[i] - t * wp.normal[i];
}

// Align X (xAxis) or Y: a direction along or against the normal would project to nothing, so
// it is refused and asked for again.
bool AlignAxis(HWND owner, bool xAxis)
{
    WorkplaneState& wp = (*Pick_Workplane());
    double base[3], dir[3], length = 1.0;
    Vec3_Copy(base, wp.origin);
    Vec3_Copy(dir, xAxis ? wp.x_axis : wp.y_axis);
    for (;;) {
        // On a second round the dialog starts from the refused direction, since base and dir keep
        // their values.
        if (!Dlg_DefineVector(owner, xAxis ? STR_ALIGN_X : STR_ALIGN_Y, false, &length, base, dir)) return false;
        double d[3];
        Vec3_Copy(d, dir);
        Vec3_Unit(d);
        // Both vectors have unit length, so the product is the cosine of the angle between them.
        // The limit 0.99 refuses directions within about 8 degrees of the normal, on either side.
        if (std::fabs(Vec_Dot(wp.normal, d)) <= 0.99) break;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_NORMAL);
    }
    const double tip[3] = {base[0] + dir[0], base[1] + dir[1], base[2] + dir[2]};
    double pb[3], pt[3], a[3];
    ProjectOnPlane(base, pb);
    ProjectOnPlane(tip, pt);
    // Base and tip are projected separately, so only the vector's direction counts and not where
    // it was placed.
    for (int32_t i = 0; i < 3; i++) a[i] = pt[i] - pb[i];
    if (xAxis) {
        Vec3_Copy(wp.x_axis, a);
        Vec3_Cross(wp.normal, wp.x_axis, wp.y_axis);
    } else {
        Vec3_Copy(wp.y_axis, a);
        // With Y given, X is Y cross normal. This is the order that keeps X cross Y along the
        // normal; the reverse would mirror the plane.
        Vec3_Cross(wp.y_axis, wp.normal, wp.x_axis);
    }
    // Projection shortens a slanted direction: a unit vector 60 degrees out of the plane leaves
    // length 0.5.
    Vec3_Unit(wp.x_axis);
    Vec3_Unit(wp.y_axis);
    return true;
}

bool RunAction(HWND owner, int32_t action)
{
    // The result says whether the workplane was changed. False makes the caller keep the previous
    // plane as it is.
    WorkplaneState& wp = (*Pick_Workplane());
    switch (action) {
    case 12001: return DefinePlane(owner, -1);
    case 12002: return DefinePlane(owner, PLANE_GLOBAL_PLANE);
    case 12003: return DefinePlane(owner, PLANE_SURFACE_NORMAL);
    case 12004: return OffsetDistance(owner);
    case 12005: {
        double p[3];
        if (!AskLocation(owner, p)) return false;
        // Only the origin moves; the directions of the plane stay.
        Vec3_Copy(wp.origin, p);
        return true;
    }
    case 12006: return Rotate(owner);
    case 12007:
        // The caller saves the plane being left as the new previous one, so running this action
        // twice returns to the start.
        Vec3_Copy(wp.origin, wp.prev_origin);
        Vec3_Copy(wp.x_axis, wp.prev_x_axis);
        Vec3_Copy(wp.y_axis, wp.prev_y_axis);
        Vec3_Copy(wp.normal, wp.prev_normal);
        wp.surface_id = wp.prev_surface_id;
        return true;
    case 12008: {
        double dx = 0, dy = 0;
        if (!Dlg_EnterTwoReals(owner, STR_OFFSET_ORIGIN, STR_X_OFFSET, &dx, STR_Y_OFFSET, &dy)) return false;
        // The offsets run along the plane's axes, not the global ones: 2 and 3 move the origin by
        // twice X plus three times Y.
        for (int32_t i = 0; i < 3; i++) wp.origin[i] += dx * wp.x_axis[i] + dy * wp.y_axis[i];
        return true;
    }
    case 12009: {
        double p[3], q[3];
        if (!AskLocation(owner, p)) return false;
        // The location is carried along the normal onto the present plane, so the origin shifts
        // within the plane. If no intersection is found, the origin stays.
        if (Vec_IntersectLinePlane(p, wp.normal, wp.origin, wp.normal, &q[0], &q[1], &q[2])) Vec3_Copy(wp.origin, q);
        return true;
    }
    case 12010: return AlignAxis(owner, true);
    case 12011: return AlignAxis(owner, false);
    // Snap options do not move the plane, so false is returned and the previous plane is not
    // overwritten.
    case 12012: Pick_SnapOptionsCmd(owner); return false;
    default: return false;
    }
}

}  // namespace

void Pick_SetWorkplaneHooks(const WorkplaneShellHooks* hooks)
{
    // The hooks are copied, so the caller's structure need not outlive the call; null clears them.
    s_wp.hooks = hooks != nullptr ? *hooks : WorkplaneShellHooks{};
}

void Pick_SetSnapMode(int16_t mode, bool announce)
{
    // Unknown modes fall back to the screen mode, which also keeps the cursor table index below
    // within 0 to 3.
    if (mode < SNAP_SCREEN || mode > SNAP_NODE) mode = SNAP_SCREEN;
    (*Pick_Workplane()).snap_mode = mode;
    // There may be no model header, in which case only the workplane state takes the mode.
    if (ModelHeader* h = Db_Header()) h->displayInput[SNAP_MODE_OFFSET] = static_cast<uint8_t>(mode);
    if (View_ActiveWindow() != 0) {
        if (s_wp.hooks.setViewCursor != nullptr) s_wp.hooks.setViewCursor(kCursors[mode]);
        // The messages for the modes are numbered in a row: mode 2 prints 27124.
        if (announce) Msg_Print(MSGF_HILITE, STR_SNAP_FIRST + mode);
    }
    // The buttons are updated even when no view is open.
    if (s_wp.hooks.updateSnapButtons != nullptr) s_wp.hooks.updateSnapButtons(mode);
}

void Pick_SnapOptionsCmd(HWND owner)
{
    if (Dlg_Modal(owner, SNAP_DIALOG, SnapDialogProc) == IDOK && s_wp.hooks.redrawViews != nullptr)
        s_wp.hooks.redrawViews();
}

void Pick_ShowCursorDialog(HWND owner)
{
    // The command is a toggle: called while the dialog is open, it closes it. The message is
    // posted, so the dialog closes after this call returns.
    if (s_wp.cursorDialog != 0 && Win_IsWindow(s_wp.cursorDialog)) {
        Win_PostMessage(s_wp.cursorDialog, WM_CLOSE, 0, 0);
        return;
    }
    HWND dlg = Win_CreateDialog(owner, Res_FindDialog(CURSOR_DIALOG), CursorDialogProc, 0);
    if (dlg == 0) {
        Msg_Print(MSGF_ERROR | MSGF_SYSTEM_BOX, MSG_NO_DIALOG);
        return;
    }
    s_wp.cursorDialog = dlg;
    if (HMENU menu = Win_GetSystemMenu(dlg, false)) {
        // Each item goes in at position 0, so they are inserted in reverse: the finished menu
        // shows the topmost item, the single coordinate item, the separator and then the standard
        // entries.
        Win_InsertMenu(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        Win_InsertMenu(menu, 0,
                       MF_BYPOSITION | MF_STRING | ((*Pick_CoordFlags()).singleCoordinate ? MF_CHECKED : MF_UNCHECKED),
                       SYS_SINGLE, "Single &Coordinate");
        Win_InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, SYS_TOPMOST, "Always on &Top");
    }
    // This has to agree with the check mark just given to the topmost menu item, since the handler
    // takes the state from that mark.
    Win_SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (s_wp.hooks.showTitleBar != nullptr && !s_wp.hooks.showTitleBar()) Dlg_ToggleTitleBar(dlg, true);
    if (s_wp.hooks.registerCursorDialog != nullptr) s_wp.hooks.registerCursorDialog(dlg);
    Win_ShowWindow(dlg, SW_SHOW);
}

void Pick_PlaceCursorDialog()
{
    HWND dlg = s_wp.cursorDialog;
    if (dlg == 0 || !Win_IsWindow(dlg)) return;
    RECT area{}, r{}, frame{};
    App_GetWindowArea(&area, 0, 0);
    Win_GetWindowRect(dlg, &r);
    Win_GetWindowRect(Shell_MainWindow(), &frame);
    // The width is needed to align the right edges: an area ending at 1000 and a dialog 200 wide
    // give a left edge of 800.
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    // The flags make Windows ignore the size and the stacking order, and keep the focus where it
    // is.
    Win_SetWindowPos(dlg, 0, area.right - w, frame.top + Win_GetSystemMetrics(SM_CYFRAME), w, h,
                     SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND Pick_CursorDialog() { return s_wp.cursorDialog; }

void Pick_SetCoordLocks(uint8_t x, uint8_t y, uint8_t z)
{
    (*Pick_CoordFlags()).x = x;
    (*Pick_CoordFlags()).y = y;
    (*Pick_CoordFlags()).z = z;
    // An open Cursor dialog would otherwise show the old locks until the next mouse move over a
    // view.
    if (s_wp.cursorDialog != 0 && Win_IsWindow(s_wp.cursorDialog)) SetCursorChecks(s_wp.cursorDialog);
}

void Pick_WorkplaneCmd(HWND owner, int32_t action)
{
    // The dialogs below keep handling messages, so another workplane command could arrive before
    // this one ends; it is dropped.
    if (s_wp.commandRunning) return;
    s_wp.commandRunning = true;
    if (action == 0) {
        const intptr_t r = Dlg_Modal(owner, WORKPLANE_DIALOG, WorkplaneDialogProc);
        // Cancel is outside the action range and becomes 0, which skips the rest.
        action = r >= W_FIRST && r <= W_LAST ? static_cast<int32_t>(r) : 0;
    }
    if (action != 0) {
        WorkplaneState& wp = (*Pick_Workplane());
        double o[3], x[3], y[3], n[3];
        // The copy is taken before the action, because the actions change the plane in place.
        Vec3_Copy(o, wp.origin);
        Vec3_Copy(x, wp.x_axis);
        Vec3_Copy(y, wp.y_axis);
        Vec3_Copy(n, wp.normal);
        const int32_t surface = wp.surface_id;
        // The previous plane is replaced only after a successful action, so a cancelled one does
        // not cost the user the way back.
        if (RunAction(owner, action)) {
            Vec3_Copy(wp.prev_origin, o);
            Vec3_Copy(wp.prev_x_axis, x);
            Vec3_Copy(wp.prev_y_axis, y);
            Vec3_Copy(wp.prev_normal, n);
            wp.prev_surface_id = surface;
            // Only the three actions that define a plane take over the surface from the plane
            // dialog. The others leave surface_id alone, apart from 12007, which restores it
            // itself.
            if (action >= 12001 && action <= 12003) wp.surface_id = Dlg_InputMethodState()->lastPlaneSurface;
        }
    }
    // No path after the entry test returns early, so the flag is always cleared; an early return
    // added above would block later commands.
    s_wp.commandRunning = false;
}

bool Pick_WorkplaneDefining() { return s_wp.defining; }

bool Pick_WorkplaneCmdRunning() { return s_wp.commandRunning; }

void Pick_ReadWorkplane(CsysWorkplane* out)
{
    const WorkplaneState& w = (*Pick_Workplane());
    Vec3_Copy(out->origin, w.origin);
    Vec3_Copy(out->xAxis, w.x_axis);
    Vec3_Copy(out->yAxis, w.y_axis);
    Vec3_Copy(out->zAxis, w.normal);
}

namespace {

void Copy4(double out[4], const double in[4])
{
    for (int32_t i = 0; i < 4; i++) out[i] = in[i];
}

}  // namespace

void Pick_ReadViewWorkplane(ViewWorkplane* out)
{
    const WorkplaneState& w = (*Pick_Workplane());
    Vec3_Copy(out->origin, w.origin);
    Vec3_Copy(out->xAxis, w.x_axis);
    Vec3_Copy(out->normal, w.normal);
    // A mode outside 1 to 3 is passed on as 0, so readers never see an unknown mode.
    out->snapMode = w.snap_mode >= 1 && w.snap_mode <= 3 ? static_cast<int32_t>(w.snap_mode) : 0;
    out->xSpacing = w.x_grid;
    out->ySpacing = w.y_grid;
    // How the views draw the workplane, its rulers and its grid.
    Copy4(out->size, w.size);
    out->adjustToModel = w.adjust_to_model;
    out->adjustToSurfaces = w.adjust_to_surfaces;
    out->surface = w.surface_id;
    out->drawXRuler = w.draw_x_ruler;
    out->drawYRuler = w.draw_y_ruler;
    out->rulerSpacing = w.ruler_spacing;
    out->rulerDivisions = w.ruler_divisions;
    out->gridStyle = w.grid_style;
}

void Workplane_Reset()
{
    // The window is destroyed first, because the next line forgets its handle.
    if (s_wp.cursorDialog != 0 && Win_IsWindow(s_wp.cursorDialog)) Win_DestroyWindow(s_wp.cursorDialog);
    // The hooks are cleared as well, so the shell has to set them again after a reset.
    s_wp = WorkplaneModule{{}, 0, 0, 0, false, false};
    Workplane_ResetState();
}
