// Trim, Extend, Break and Join of the Modify menu: the Trim (201) and Join (202) dialogs and the
// commands; the curve changes are in geometry/curve_trim_join.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "input/definition_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/locate_dialog.h"
#include "input/param_dialogs.h"
#include "input/select_entities.h"
#include "mesh/mesh_curve_sizes.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "views/view_redraw.h"

namespace {

constexpr int32_t DLG_TRIM = 201, DLG_JOIN = 202, DLG_TRIM_GEOM_PARAMS = 152;
constexpr int32_t F_TRIM_CURVE1 = 11201, F_TRIM_CURVE2 = 11202, F_TRIM_X = 10201, F_TRIM_NEAR_X = 10204,
                  B_OPTION1 = 13001, B_OPTION2 = 13002, F_TRIM_CSYS = 19501, B_MORE = 12505, B_TRIM_PARAMS = 12500;
constexpr int32_t P_CUTTING = 22488, P_EXTEND = 22489, P_EXTEND_TO = 22490, P_BREAK = 22491, P_BREAK_AT = 22492;

// Shared by the Trim and Join dialogs and kept between uses, so the option boxes open as they were
// last read. Each dialog overwrites curve1 and location, so a command must use them right after
// its own dialog returns.
struct ModifyState {
    bool extendedTrim = true;
    // Whether Join may change the first and the second curve; a curve that is to change gets the
    // stricter test in ReadCurveField.
    bool update1 = true, update2 = true;
    // the command input block of the open dialog
    int32_t curve1 = 0, curve2 = 0;
    // In global coordinates, already converted from the system in which they were typed.
    double location[3] = {0, 0, 0};
};
ModifyState s_mod;

// Curves used by surfaces or boundaries keep their shape.
bool UsedByShapes(const CurveRecord& c) { return c.refCount[1] != 0 || c.refCount[2] != 0; }

// The coordinate system field becomes the model's active system and labels the coordinates.
bool ReadTrimCsys(HWND dlg)
{
    int32_t csys = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, F_TRIM_CSYS, &csys)) return false;
    // Must come before ReadLocation, which converts with the active system. The change stays in
    // force if the dialog is then cancelled.
    Def_SetActiveCsys(csys);
    Dlg_SetCsysLabels(dlg);
    return true;
}

// Reads three consecutive field IDs: from 10201 for Trim it takes 10201, 10202 and 10203. The
// stored location is replaced only when all three are valid.
bool ReadLocation(HWND dlg, int32_t firstField)
{
    double p[3];
    for (int i = 0; i < 3; i++)
        if (!Dlg_GetReal(dlg, firstField + i, &p[i])) return false;
    // The numbers were typed in the active coordinate system, while the apply functions receive a
    // global point.
    Csys_PointToGlobal(Def_ActiveCsys(), &p[0], &p[1], &p[2]);
    std::memcpy(s_mod.location, p, sizeof p);
    return true;
}

// A curve that must exist and, when it is to change, must not define surfaces or boundaries.
bool ReadCurveField(HWND dlg, int32_t field, bool changes, int32_t* out)
{
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, field, out)) return false;
    CurveRecord c;
    BsplineRecord b;
    // With changes false the curve serves as a reference, so one that surfaces or boundaries use
    // is accepted.
    if (changes && Curve_ReadById(*out, &c, &b) && UsedByShapes(c)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CURVE_USED, static_cast<long>(*out));
        Dlg_RequestFocus(dlg, field);
        return false;
    }
    return true;
}

// Does the reverse of ReadLocation: the last position is global and is converted to the active
// system for display. The conversion works on a copy, so the header keeps the global values.
void InitLocationDialog(HWND dlg, int32_t firstField)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Dlg_FillEntityCombo(dlg, F_TRIM_CSYS, DBT_CSYS);
    Dlg_SetEntityTitle(dlg, F_TRIM_CSYS, DBT_CSYS, SET_MAIN, Def_ActiveCsys());
    Dlg_SetCsysLabels(dlg);
    double p[3];
    std::memcpy(p, Db_Header()->lastPosition, sizeof p);
    Csys_PointFromGlobal(Def_ActiveCsys(), &p[0], &p[1], &p[2]);
    for (int i = 0; i < 3; i++) Dlg_SetReal(dlg, firstField + i, p[i], 10, 7);
    Dlg_FocusControl(dlg, F_TRIM_CURVE1);
}

// Shared handling of the two dialogs; read is the dialog's reader.
intptr_t LocationDialogCommand(HWND dlg, UINT msg, WPARAM w, LPARAM l, bool (*read)(HWND, bool))
{
    Dlg_CommandHook(dlg, msg, w, l);
    const int32_t id = LOWORD(w);
    // B_MORE is read and checked like OK but ends the dialog with its own ID, by which
    // Curve_TrimCmd knows to open it again.
    if (id == IDOK || id == B_MORE) {
        if (read(dlg, true)) Win_EndDialog(dlg, id);
    } else if (id == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
    } else if (id == F_TRIM_CSYS && HIWORD(w) == CBN_SELCHANGE) {
        // Windows sends CBN_SELCHANGE before the edit part shows the new choice, so the text must
        // be set first or the reader would take the old system.
        Dlg_ComboSelToText(dlg, F_TRIM_CSYS);
        // A partial read that applies the system and relabels the fields. The coordinates are not
        // converted, so numbers already typed now mean a point in the new system.
        read(dlg, false);
    } else if (id == B_TRIM_PARAMS) {
        Dlg_Modal(dlg, DLG_TRIM_GEOM_PARAMS, GeomParams_DialogProc);
    }
    Dlg_DefaultHandler(dlg, w, l);
    return 1;
}

}  // namespace

// ---- apply functions

// ---- dialogs

bool Curve_TrimDlgRead(HWND dlg, bool full)
{
    s_mod.extendedTrim = Win_IsDlgButtonChecked(dlg, B_OPTION1) == BST_CHECKED;
    if (!ReadTrimCsys(dlg)) return false;
    // A partial read stops here, so curve and location fields still being filled in cause no error
    // messages.
    if (!full) return true;
    // The trimmed curve changes in any case, so the test for surfaces and boundaries is on.
    return ReadCurveField(dlg, F_TRIM_CURVE1, true, &s_mod.curve1) && ReadLocation(dlg, F_TRIM_X);
}

intptr_t Curve_TrimDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        InitLocationDialog(dlg, F_TRIM_X);
        Win_CheckDlgButton(dlg, B_OPTION1, s_mod.extendedTrim ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // Applies a typed coordinate system when a field is left, but only while checks are armed
        // and the focus is still inside the dialog.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Curve_TrimDlgRead(dlg, false);
        return 1;
    case WM_COMMAND: return LocationDialogCommand(dlg, msg, w, l, Curve_TrimDlgRead);
    default: return 0;
    }
}

bool Curve_JoinDlgRead(HWND dlg, bool full)
{
    // The option boxes are read first because they decide how strictly each curve is tested below.
    // With the first box cleared, a curve that a surface uses can still be the first curve.
    s_mod.update1 = Win_IsDlgButtonChecked(dlg, B_OPTION1) == BST_CHECKED;
    s_mod.update2 = Win_IsDlgButtonChecked(dlg, B_OPTION2) == BST_CHECKED;
    if (!ReadTrimCsys(dlg)) return false;
    if (!full) return true;
    return ReadCurveField(dlg, F_TRIM_CURVE1, s_mod.update1, &s_mod.curve1) &&
           ReadCurveField(dlg, F_TRIM_CURVE2, s_mod.update2, &s_mod.curve2) && ReadLocation(dlg, F_TRIM_NEAR_X);
}

// Differs from the Trim procedure in its two option boxes, its reader and its first coordinate
// field; everything else goes through the shared helpers.
intptr_t Curve_JoinDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        InitLocationDialog(dlg, F_TRIM_NEAR_X);
        Win_CheckDlgButton(dlg, B_OPTION1, s_mod.update1 ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, B_OPTION2, s_mod.update2 ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Curve_JoinDlgRead(dlg, false);
        return 1;
    case WM_COMMAND: return LocationDialogCommand(dlg, msg, w, l, Curve_JoinDlgRead);
    default: return 0;
    }
}

// ---- commands

namespace {

// Curves chosen in the selection dialog, in ascending ID order; empty when cancelled or none.
std::vector<int32_t> PickCurves(HWND owner, int32_t prompt)
{
    // Stays empty when no scratch list is found, when the dialog is cancelled and when nothing is
    // chosen, so callers need just one test.
    std::vector<int32_t> ids;
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);  // a scratch list: the
    if (Id_IsNone(set)) return ids;                                          // dispatcher clears it
    if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_CURVE), DBT_CURVE, prompt,
                           DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1) < 1)
        return ids;
    // Starting from -1 includes the lowest ID. A list holding 3 and 7 gives 3, then 7, and then an
    // invalid ID that ends the loop.
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id))
        ids.push_back(id);
    return ids;
}

// Works on the header's last position directly, so the place picked here is also where the next
// locate dialog starts. No ID field is shown.
bool LocateLocal(HWND owner, int32_t prompt, double out[3])
{
    ModelHeader* h = Db_Header();
    if (!Dlg_Locate(owner, DBT_POINT, prompt, &h->lastPosition[0], &h->lastPosition[1], &h->lastPosition[2], nullptr))
        return false;
    std::memcpy(out, h->lastPosition, sizeof h->lastPosition);
    return true;
}

}  // namespace

// The cutting curves are picked once and serve every trim of the loop. OK trims and finishes, More
// trims and opens the dialog again.
bool Curve_TrimCmd(HWND owner)
{
    const std::vector<int32_t> cutting = PickCurves(owner, P_CUTTING);
    if (cutting.empty()) return false;
    for (;;) {
        const intptr_t r = Dlg_Modal(owner, DLG_TRIM, Curve_TrimDlgProc);
        // Cancel ends the command with false, also after earlier trims made with More.
        if (r != IDOK && r != B_MORE) return false;
        if (!Curve_ApplyTrim(s_mod.curve1, cutting.data(), static_cast<int32_t>(cutting.size()), s_mod.location,
                             s_mod.extendedTrim))
            return false;
        if (r == IDOK) return true;
        // Shows the trimmed curve before the dialog opens again, so the next pick is made on the
        // current shape.
        View_Redraw(0, true, false);
    }
}

bool Curve_ExtendCmd(HWND owner)
{
    const std::vector<int32_t> ids = PickCurves(owner, P_EXTEND);
    double p[3];
    // The order of the test matters: the location is not asked for when no curve was picked.
    if (ids.empty() || !LocateLocal(owner, P_EXTEND_TO, p)) return false;
    return Curve_ApplyExtend(ids.data(), static_cast<int32_t>(ids.size()), p);
}

// Takes the same steps as Curve_ExtendCmd: curves first, then one location that applies to all of
// them.
bool Curve_BreakCmd(HWND owner)
{
    const std::vector<int32_t> ids = PickCurves(owner, P_BREAK);
    double p[3];
    if (ids.empty() || !LocateLocal(owner, P_BREAK_AT, p)) return false;
    return Curve_ApplyBreak(ids.data(), static_cast<int32_t>(ids.size()), p);
}

bool Curve_JoinCmd(HWND owner)
{
    // The shared values are complete only after OK, when both curves and the location have been
    // read.
    if (Dlg_Modal(owner, DLG_JOIN, Curve_JoinDlgProc) != IDOK) return false;
    return Curve_ApplyJoin(s_mod.curve1, s_mod.curve2, s_mod.location, s_mod.update1, s_mod.update2);
}

// Turns all options on again and clears the curve IDs and the location, using the defaults in the
// type itself.
void Curve_ModifyReset() { s_mod = ModifyState{}; }
