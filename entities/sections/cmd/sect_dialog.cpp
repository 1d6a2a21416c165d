// The cross-section definition dialog.
#include "entities/sections/cmd/sect_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "core/util/vec_math.h"
#include "entities/properties/cmd/prop_edit.h"
#include "entities/properties/cmd/prop_values.h"
#include "entities/sections/sect_general.h"
#include "entities/sections/sect_hooks.h"
#include "entities/sections/cmd/sect_general_cmd.h"
#include "entities/sections/sect_outline.h"
#include "entities/sections/sect_shapes.h"
#include "entities/sections/sect_sketch.h"
#include "entities/sections/sect_values.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_paint.h"
#include "core/link_anchor.h"

namespace {

// The section values show on the open page as the property fields do; installed with this file,
// the only one that hands the values a page.
void ShowSectionValue(HWND page, int32_t field, double value) { Dlg_SetReal(page, field, value, 10, 7); }

struct SectionHooksInstaller {
    SectionHooksInstaller() { Section_InstallHooks(SectionHooks{ShowSectionValue}); }
} s_sectionHooksInstaller;

constexpr int32_t IDC_SHAPE_LIST = 19000, IDC_SHAPE_LABEL = 17009, IDC_SIZE_GROUP = 16000;
constexpr int32_t IDC_LABEL = 17000, IDC_DIM = 10501, IDC_NO_SHAPE = 30000, IDC_SURFACE = 12007;
constexpr int32_t IDC_PICTURE = 20051, IDC_POINT_CHECK = 13001, IDC_REF_CHECK = 13005, IDC_SECT_NEXT = 12001;
constexpr int32_t IDC_SECT_PREV = 12011, IDC_ORIENT = 14001, IDC_SECT_CHANGE = 13006, IDC_SHEAR = 13007,
                  IDC_WARP = 13008;
constexpr int32_t IDC_DRAW = 12006;
constexpr int32_t STR_H = 22593, STR_WIDTH = 21835;
constexpr int32_t MSG_NEED_SURFACE = 11156;

struct SectionDialog {
    SectionWork* work = nullptr;
    PropertyRecord* edited = nullptr;
    HWND page = 0;  // the property dialog the values go to
    PropertyRecord buffer{};
    int32_t shape = 0;
    bool valid = true;
};
SectionDialog g_dlg;

bool IsSectionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }

int32_t ListShape(HWND dlg)
{
    const LRESULT sel = Win_SendDlgItemMessage(dlg, IDC_SHAPE_LIST, CB_GETCURSEL, 0, 0);
    return sel >= 0 && sel <= SHAPE_GENERAL ? static_cast<int32_t>(sel) : 0;
}

int32_t RoundToWhole(double v) { return std::fabs(v) < 2e9 ? static_cast<int32_t>(std::lround(v)) : 0; }

bool Used(const SectionWork* w, int32_t n)
{
    return n >= 1 && n <= w->count && static_cast<size_t>(n) <= w->points.size() &&
           w->points[static_cast<size_t>(n - 1)].kind != SPT_UNUSED;
}

void Redraw(HWND dlg)
{
    Section_DlgApply(dlg, false, false);
    if (HWND picture = Win_GetDlgItem(dlg, IDC_PICTURE)) Win_InvalidateRect(picture, nullptr, true);
}

}  // namespace

void Section_DlgShowFields(HWND dlg)
{
    const int32_t shape = ListShape(dlg);
    Dlg_Enable(dlg, IDC_SHAPE_LABEL, true);
    Dlg_Enable(dlg, IDC_SHAPE_LIST, true);
    Dlg_Enable(dlg, IDC_SIZE_GROUP, true);
    Win_ShowWindow(Win_GetDlgItem(dlg, IDC_NO_SHAPE), SW_HIDE);
    Win_ShowWindow(Win_GetDlgItem(dlg, IDC_SURFACE), SW_HIDE);
    for (int32_t k = 0; k < 6; k++) {
        Win_ShowWindow(Win_GetDlgItem(dlg, IDC_LABEL + k), SW_HIDE);
        Win_ShowWindow(Win_GetDlgItem(dlg, IDC_DIM + k), SW_HIDE);
    }
    for (int32_t k = 0; k < 5; k++) Dlg_Enable(dlg, IDC_SECT_NEXT + k, IsSectionChecked(dlg, IDC_POINT_CHECK + k));
    Dlg_SetResText(dlg, IDC_LABEL, STR_H);
    Win_SetDlgItemText(dlg, IDC_LABEL + 1, "Width, Top");
    if (shape == SHAPE_RECT_BAR || shape == SHAPE_RECT_TUBE || shape == SHAPE_ANGLE)
        Dlg_SetResText(dlg, IDC_LABEL + 1, STR_WIDTH);
    if (shape >= SHAPE_CIRC_BAR && shape <= SHAPE_HEX_TUBE) Dlg_SetResText(dlg, IDC_LABEL, STR_RADIUS);
    if (shape == SHAPE_NONE) Win_ShowWindow(Win_GetDlgItem(dlg, IDC_NO_SHAPE), SW_SHOW);
    if (shape == SHAPE_GENERAL) Win_ShowWindow(Win_GetDlgItem(dlg, IDC_SURFACE), SW_SHOW);
    for (int32_t k = 0; k < 6; k++) {
        if (!Section_UsesDimension(shape, k)) continue;
        Win_ShowWindow(Win_GetDlgItem(dlg, IDC_LABEL + k), SW_SHOW);
        Win_ShowWindow(Win_GetDlgItem(dlg, IDC_DIM + k), SW_SHOW);
    }
    const bool beam = (g_dlg.edited && (g_dlg.edited->propType & 0xFF) == ELEM_BEAM);
    if (IsSectionChecked(dlg, IDC_SECT_CHANGE)) {
        Dlg_Enable(dlg, IDC_SECT_CHANGE, false);
        if (beam) {
            Dlg_Enable(dlg, IDC_SHEAR, true);
            Dlg_Enable(dlg, IDC_WARP, true);
        }
    } else {
        Dlg_Enable(dlg, IDC_SECT_CHANGE, true);
        for (int32_t id : {IDC_SHAPE_LABEL, IDC_SHAPE_LIST, IDC_SIZE_GROUP, IDC_SURFACE}) Dlg_Enable(dlg, id, false);
        for (int32_t k = 0; k < 6; k++) {
            Dlg_Enable(dlg, IDC_LABEL + k, false);
            Dlg_Enable(dlg, IDC_DIM + k, false);
        }
    }
}

void Section_DlgInit(HWND dlg)
{
    SectionWork* w = g_dlg.work;
    const PropertyRecord& p = *g_dlg.edited;
    w->surfaceChosen = 0;
    const int32_t shape = p.optionB <= SHAPE_GENERAL ? p.optionB : 0;
    if ((p.propType & 0xFF) == ELEM_BEAM) {
        const bool offsets = w->result[SR_SCY_C] != 0 || w->result[SR_SCZ_C] != 0;
        Win_CheckDlgButton(dlg, IDC_SHEAR, shape != 0 ? offsets : true);
        Win_CheckDlgButton(dlg, IDC_WARP, shape != 0 && w->result[SR_WARP] != 0);
        if (!IsSectionChecked(dlg, IDC_SHEAR)) Dlg_Enable(dlg, IDC_SHEAR, false);
        if (!IsSectionChecked(dlg, IDC_SECT_CHANGE)) Dlg_Enable(dlg, IDC_WARP, false);
    } else {
        Win_CheckDlgButton(dlg, IDC_SHEAR, 0);
        Win_CheckDlgButton(dlg, IDC_WARP, 0);
        Dlg_Enable(dlg, IDC_SHEAR, false);
        Dlg_Enable(dlg, IDC_WARP, false);
    }
    Win_SendDlgItemMessage(dlg, IDC_SHAPE_LIST, CB_SETCURSEL, static_cast<WPARAM>(shape), 0);
    if (shape == 0) {
        Win_CheckDlgButton(dlg, IDC_SECT_CHANGE, 1);
        Dlg_Enable(dlg, IDC_SECT_CHANGE, false);
    }
    for (int32_t k = 0; k < 6; k++) Dlg_SetReal(dlg, IDC_DIM + k, p.value[SECT_V_DIM + k], 10, 7);
    Win_CheckRadioButton(dlg, IDC_ORIENT, IDC_ORIENT + 3, IDC_ORIENT + (RoundToWhole(p.value[SECT_V_ORIENT]) & 3));
    for (int32_t k = 0; k < 4; k++) w->selected[k] = RoundToWhole(p.value[SECT_V_RECOVERY_NO + k]);
    w->selected[4] = RoundToWhole(p.value[SECT_V_REF_POINT]);
    for (int32_t k = 0; k < 5; k++) Win_CheckDlgButton(dlg, IDC_POINT_CHECK + k, shape == 0 || w->selected[k] != 0);
    Section_DlgShowFields(dlg);
}

bool Section_DlgApply(HWND dlg, bool takeDefaults, bool commit)
{
    SectionWork* w = g_dlg.work;
    PropertyRecord& b = g_dlg.buffer;
    b = *g_dlg.edited;
    const int32_t shape = ListShape(dlg);
    b.optionB = static_cast<uint8_t>(shape);
    g_dlg.shape = shape;
    if (shape == SHAPE_GENERAL) {
        int32_t count = 0;
        Sect_LoadOutline(RoundToWhole(b.value[SECT_V_OUTLINE_SET]), SECT_STANDARD_POINTS, true, &count, &w->points);
        w->count = count;
    }
    if (takeDefaults) Section_DefaultRecoveryPoints(w, shape);

    bool valid = true;
    for (int32_t k = 0; k < 6 && valid; k++) {
        if (!Section_UsesDimension(shape, k)) continue;
        double v = 0;
        valid = commit ? Dlg_GetRealInRange(SECT_DIM_MIN, SECT_DIM_MAX, dlg, IDC_DIM + k, &v)
                       : (Dlg_GetReal(dlg, IDC_DIM + k, &v) && v >= SECT_DIM_MIN && v <= SECT_DIM_MAX);
        if (valid) b.value[SECT_V_DIM + k] = v;
    }
    if (valid) {
        int32_t field = 0;
        double lo = 0, hi = 0, v = 0;
        if (!Section_CheckDimensions(shape, &b.value[SECT_V_DIM], &field, &lo, &hi)) {
            // Walls that meet or overlap: the section cannot be stored, and the run says so.
            if (commit) Section_NameRefusedDimension(shape, b.value[SECT_V_DIM + field], field, lo, hi);
            if (commit) Dlg_GetRealInRange(lo, hi, dlg, IDC_DIM + field, &v);
            valid = false;
        }
    }
    if (!valid && commit) return false;

    w->recompute = IsSectionChecked(dlg, IDC_SECT_CHANGE) ? 1 : 0;
    w->computeShearCentre = IsSectionChecked(dlg, IDC_SHEAR) ? 1 : 0;
    w->computeWarping = IsSectionChecked(dlg, IDC_WARP) ? 1 : 0;
    for (int32_t k = 0; k < 4; k++)
        b.value[SECT_V_RECOVERY_NO + k] = IsSectionChecked(dlg, IDC_POINT_CHECK + k) ? w->selected[k] : 0;
    b.value[SECT_V_REF_POINT] = IsSectionChecked(dlg, IDC_REF_CHECK) ? std::max(1, w->selected[4]) : 0;
    for (int32_t k = 0; k < 4; k++) w->selected[k] = RoundToWhole(b.value[SECT_V_RECOVERY_NO + k]);
    w->selected[4] = RoundToWhole(b.value[SECT_V_REF_POINT]);
    b.value[SECT_V_ORIENT] = Dlg_GetRadio(dlg, IDC_ORIENT, IDC_ORIENT + 3, 0);

    if (commit && shape == SHAPE_GENERAL && w->recompute && !w->surfaceChosen) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NEED_SURFACE);
        return false;
    }
    if (!valid) {
        // The sketch shows the default shape in grey.
        Section_DefaultDimensions(&b.value[SECT_V_DIM]);
        for (int32_t k = 0; k < 4; k++) w->selected[k] = k + 1;
    }
    Section_BuildShapeOutline(w, shape, &b.value[SECT_V_DIM], RoundToWhole(b.value[SECT_V_ORIENT]));
    g_dlg.valid = valid;
    if (commit) {
        *g_dlg.edited = b;
        return true;
    }
    Section_ComputeShapeValues(w, 0, &b, false);
    return valid;
}

intptr_t Section_DlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    SectionWork* w = g_dlg.work;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        for (int32_t s = SHAPE_NONE; s <= SHAPE_GENERAL; s++) {
            char text[160] = "";
            Msg_LoadString(Section_ShapeNameId(s), text, sizeof text);
            Win_SendDlgItemMessage(dlg, IDC_SHAPE_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        Section_DlgInit(dlg);
        Redraw(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, wp, lp);
        const int32_t id = LOWORD(wp);
        if (id == IDOK) {
            // The values go to the property page before the dialog ends: a solution that fails
            // (its message printed) keeps the dialog open with the property as it was, so no
            // property is stored with values that were never computed.
            const PropertyRecord before = *g_dlg.edited;
            if (Section_DlgApply(dlg, false, true)) {
                if (Section_ComputeShapeValues(w, g_dlg.page, g_dlg.edited, true)) Win_EndDialog(dlg, IDOK);
                else *g_dlg.edited = before;
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_SECT_NEXT && id < IDC_SECT_NEXT + 5) {
            int32_t& sel = w->selected[id - IDC_SECT_NEXT];
            sel = sel + 1;
            if (!Used(w, sel)) sel = 1;
            Redraw(dlg);
        } else if (id >= IDC_SECT_PREV && id < IDC_SECT_PREV + 5) {
            int32_t& sel = w->selected[id - IDC_SECT_PREV];
            sel = sel - 1;
            if (!Used(w, sel)) {
                sel = 1;
                for (int32_t n = w->count; n > 1; n--)
                    if (Used(w, n)) {
                        sel = n;
                        break;
                    }
            }
            Redraw(dlg);
        } else if (id >= IDC_POINT_CHECK && id <= IDC_REF_CHECK) {
            const int32_t k = id - IDC_POINT_CHECK;
            const bool on = IsSectionChecked(dlg, id);
            Dlg_Enable(dlg, IDC_SECT_NEXT + k, on);
            if (on && k < 4) {
                int32_t pick = 0;
                for (int32_t n = 1; n <= w->count && pick == 0; n++)
                    if (Used(w, n) && std::find(w->selected, w->selected + 4, n) == w->selected + 4) pick = n;
                if (pick != 0) w->selected[k] = pick;
                else if (w->selected[k] == 0) w->selected[k] = 1;
            }
            Redraw(dlg);
        } else if (id == IDC_SECT_CHANGE) {
            Section_DlgShowFields(dlg);
        } else if (id == IDC_SHAPE_LIST) {
            if (HIWORD(wp) == CBN_SELCHANGE) {
                w->surfaceChosen = 0;
                Section_DlgShowFields(dlg);
                Section_DlgApply(dlg, true, false);
                if (HWND picture = Win_GetDlgItem(dlg, IDC_PICTURE)) Win_InvalidateRect(picture, nullptr, true);
            }
        } else if (id == IDC_SURFACE) {
            Win_ShowWindow(dlg, SW_HIDE);
            int32_t set = RoundToWhole(g_dlg.edited->value[SECT_V_OUTLINE_SET]);
            if (Sect_ComputeGeneral(dlg, SECT_KIND_SURFACE, true, &set, 0, nullptr, nullptr, false, w->result)) {
                w->surfaceChosen = 1;
                g_dlg.edited->value[SECT_V_OUTLINE_SET] = set;
                Section_DlgApply(dlg, true, false);
            }
            Win_ShowWindow(dlg, SW_SHOW);
        } else if (id == IDC_DRAW || (id >= IDC_ORIENT && id < IDC_ORIENT + 4) || HIWORD(wp) == BN_CLICKED) {
            Redraw(dlg);
        }
        return 1;
    }
    case WM_DRAWITEM: {
        if (lp == 0) return 0;
        const DRAWITEMSTRUCT& d = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (static_cast<int32_t>(d.CtlID) != IDC_PICTURE) return 0;
        Section_DrawSketch(d.hDC, d.rcItem.right - d.rcItem.left, d.rcItem.bottom - d.rcItem.top, w, g_dlg.shape,
                           g_dlg.valid);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(wp), lp); return 1;
    case DLG_CHECK_REQUEST: {
        // A field was left: the sketch follows the entries.
        const int32_t focus = Win_GetDlgCtrlID(Win_GetFocus());
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg) && focus != IDOK && focus != IDCANCEL) Redraw(dlg);
        return 1;
    }
    default: return 0;
    }
}

void Section_DefineCmd(HWND page)
{
    SectionWork work;
    work.points.assign(SECT_STANDARD_POINTS, SectionPoint{});
    work.count = SECT_STANDARD_POINTS;
    PropertyRecord* edited = &Prop_EditState().rec;
    // The page's current values in sketch axes: an unchanged shape keeps its torsion, shear and
    // warping values.
    PropertyRecord fields = *edited;
    int32_t id = Prop_EditState().id;
    if (Prop_ReadValues(page, &id, &fields, false)) {
        double* r = work.result;
        r[SR_AREA] = fields.value[0];
        r[SR_IZZ] = fields.value[1];
        r[SR_IYY] = fields.value[2];
        r[SR_IYZ] = fields.value[3];
        r[SR_J] = fields.value[4];
        r[SR_ASY] = fields.value[5];
        r[SR_ASZ] = fields.value[6];
        r[SR_WARP] = fields.value[18];
        r[SR_PERIM] = fields.value[19];
        r[SR_SCY_C] = -fields.value[16];
        r[SR_SCZ_C] = -fields.value[17];
        const int32_t o = RoundToWhole(edited->value[SECT_V_ORIENT]);
        if (o == 1 || o == 3) {
            std::swap(r[SR_IZZ], r[SR_IYY]);
            r[SR_IYZ] = -r[SR_IYZ];
            std::swap(r[SR_ASY], r[SR_ASZ]);
            std::swap(r[SR_SCY_C], r[SR_SCZ_C]);
        }
        if (o == 1 || o == 2) r[SR_SCY_C] = -r[SR_SCY_C];
        if (o == 2 || o == 3) r[SR_SCZ_C] = -r[SR_SCZ_C];
    }
    const int32_t original = RoundToWhole(edited->value[SECT_V_OUTLINE_SET]);
    const int32_t backup = Sect_CopyOutlineSet(original);
    g_dlg = SectionDialog{};
    g_dlg.work = &work;
    g_dlg.edited = edited;
    g_dlg.page = page;
    const intptr_t end = Dlg_Modal(page, SECT_DLG, Section_DlgProc);
    if (end == IDOK) {
        // The values are on the page already (the dialog's OK computed them).
        const int32_t set = RoundToWhole(edited->value[SECT_V_OUTLINE_SET]);
        if (set != 0 && edited->optionB != SHAPE_GENERAL) {
            Sect_DeleteOutline(set);
            edited->value[SECT_V_OUTLINE_SET] = 0;
        }
        Sect_DeleteOutline(backup);
    } else {
        // The outline as it was before the dialog; a set the dialog made is dropped.
        const int32_t set = RoundToWhole(edited->value[SECT_V_OUTLINE_SET]);
        if (set != original) {
            Sect_DeleteOutline(set);
            edited->value[SECT_V_OUTLINE_SET] = original;
        }
        if (original != 0) Sect_ReplaceOutlineSet(backup, original);
        Sect_DeleteOutline(backup);
    }
    g_dlg = SectionDialog{};
}

TARKO_LINK_ANCHOR(SectionHooks)
