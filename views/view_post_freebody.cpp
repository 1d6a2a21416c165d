// View FreeBody Options (372): what a freebody display shows (load kinds, forces and moments,
// components, lengths, group and the summed interface load).
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/locate_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_store.h"
#include "views/color_palette.h"
#include "views/view_caches.h"
#include "views/view_options.h"
#include "views/view_output_info.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_select_dialog.h"
#include "views/view_windows.h"

namespace {

// Edits the freebody display settings of a view through a modal dialog. The entry point puts the
// view ID and record into the shared s_fb, initialisation fills the controls from that record, and
// commands rerun ApplyFreebodyRules to keep dependent controls consistent. OK checks the input
// into a local copy, then stores the freebody fields, invalidates the caches of the views
// concerned and closes; a failed check leaves the dialog open with nothing stored.
// View_FreebodyDialog also requires an output set in the view and redraws after OK.
constexpr int32_t IDD_FREEBODY = 372, IDC_FREEBODY_ALL_VIEWS = 13500;
constexpr int32_t IDC_FREEBODY_SHOW = 13001, IDC_APPLIED = 13002, IDC_INTERNAL = 13005, IDC_EXTERNAL = 13006,
                  IDC_TOTAL = 13007;
constexpr int32_t IDC_ALL_NODES = 13008, IDC_MIN_BOX = 13009, IDC_COMPONENTS = 13010, IDC_SUMMATION = 13011;
constexpr int32_t IDC_FORCES = 13012, IDC_MOMENTS = 13013, IDC_FREEBODY_X = 13014, IDC_INTERFACE = 13018;
constexpr int32_t IDC_FREEBODY_MIN_VALUE = 11401, IDC_LENGTH_MIN = 11402, IDC_LENGTH_MAX = 11403,
                  IDC_FREEBODY_COLOR = 11501;
constexpr int32_t IDC_FREEBODY_CSYS = 19501, IDC_FREEBODY_GROUP_COMBO = 19502, IDC_FREEBODY_GROUP_FIRST = 14001;
constexpr int32_t IDC_FREEBODY_FREEBODY = 12001, IDC_NONE = 12002, IDC_FREEBODY_LOCATION = 12003,
                  IDC_FREEBODY_PALETTE = 12004;
// Controls of freebody_options[0..11], in order.
constexpr int32_t OPTION_CONTROLS[12] = {13012, 13013, 13008, 13011, 13009, 13010,
                                         13014, 13015, 13016, 13017, 13018, 13019};
constexpr int32_t MSG_NO_LOAD_KIND = 27707, MSG_NO_FORCE_MOMENT = 27708, MSG_FREEBODY_NO_DIRECTION = 27709;
constexpr int32_t MSG_NO_OUTPUT_SET = 27710;
constexpr int32_t ELEMENT_LOADS_FIRST = 85000, ELEMENT_LOADS_LAST = 86999, FREEBODY_COLOR_MAX = 30588;

struct FreebodyState {
    int32_t viewId;
    // Borrowed from the caller: it must stay valid until Dlg_Modal returns, because the dialog
    // reads it again on OK.
    ViewRecord* view;
    bool elementLoads;         // the output set holds element loads (or the view has no set)
    double interfacePoint[3];  // as "Location..." left it
};
FreebodyState s_fb;

bool IsFreebodyBoxOn(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }
void Set(HWND dlg, int32_t id, bool on) { Win_CheckDlgButton(dlg, id, on); }

// Brings checks and enabled states in line with each other from the outside in: Show gates every
// enable below, then comes Total, then the boxes that open further fields. It clears checks as
// well as disabling controls, so run it after a check has changed.
void ApplyFreebodyRules(HWND dlg)
{
    const bool show = IsFreebodyBoxOn(dlg, IDC_FREEBODY_SHOW);
    // Must come before Total is read: without element loads, a Total box still checked from the
    // record would otherwise clear the other load kinds.
    if (!s_fb.elementLoads)
        for (int32_t id : {IDC_INTERNAL, IDC_EXTERNAL, IDC_TOTAL}) Set(dlg, id, false);
    const bool total = show && IsFreebodyBoxOn(dlg, IDC_TOTAL);
    // Total excludes the other load kinds, the all-nodes option and the summation. Their checks
    // are cleared, not just disabled, because OK stores the check of a disabled box too.
    if (total)
        for (int32_t id : {13002, 13003, 13004, 13005, 13006, IDC_ALL_NODES, IDC_SUMMATION}) Set(dlg, id, false);
    // With Show, Total and element loads, 13002 to 13006 are disabled and 13007 stays enabled so
    // that Total can be switched off again. Without element loads, 13005 to 13007 are disabled and
    // 13002 to 13004 follow Show.
    for (int32_t id = IDC_APPLIED; id <= IDC_TOTAL; id++) {
        const bool elementKind = id >= IDC_INTERNAL;
        Dlg_Enable(dlg, id, show && (!elementKind || s_fb.elementLoads) && (id == IDC_TOTAL || !total));
    }
    // A broad pass first; the lines below narrow it for the options that depend on another box, so
    // the order matters.
    for (int32_t id : OPTION_CONTROLS) Dlg_Enable(dlg, id, show);
    Dlg_Enable(dlg, IDC_ALL_NODES, show && !total);
    Dlg_Enable(dlg, IDC_SUMMATION, show && !total);
    Dlg_Enable(dlg, IDC_FREEBODY_MIN_VALUE, show && IsFreebodyBoxOn(dlg, IDC_MIN_BOX));
    const bool components = show && IsFreebodyBoxOn(dlg, IDC_COMPONENTS);
    Dlg_Enable(dlg, IDC_FREEBODY_CSYS, components);
    for (int32_t id = IDC_FREEBODY_X; id <= IDC_FREEBODY_X + 2; id++) Dlg_Enable(dlg, id, components);
    // A chain: the interface box needs the summation, and the colour, location and palette need
    // the interface box. With the summation off, a checked interface box opens none of them.
    const bool summation = show && IsFreebodyBoxOn(dlg, IDC_SUMMATION);
    Dlg_Enable(dlg, IDC_INTERFACE, summation);
    const bool interfaceLoad = summation && IsFreebodyBoxOn(dlg, IDC_INTERFACE);
    Dlg_Enable(dlg, IDC_FREEBODY_COLOR, interfaceLoad);
    Dlg_Enable(dlg, IDC_FREEBODY_LOCATION, interfaceLoad);
    Dlg_Enable(dlg, IDC_FREEBODY_PALETTE, interfaceLoad);
    Dlg_Enable(dlg, IDC_LENGTH_MIN, show);
    Dlg_Enable(dlg, IDC_LENGTH_MAX, show);
    for (int32_t k = 0; k < 3; k++) Dlg_Enable(dlg, IDC_FREEBODY_GROUP_FIRST + k, show);
    Dlg_Enable(dlg, IDC_FREEBODY_GROUP_COMBO, show && IsFreebodyBoxOn(dlg, IDC_FREEBODY_GROUP_FIRST + 2));
    Dlg_Enable(dlg, IDC_FREEBODY_FREEBODY, show);
    Dlg_Enable(dlg, IDC_NONE, show);
}

void InitFreebodyDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 2);
    View_ShowDialogHeader(dlg, s_fb.viewId, s_fb.view);
    const ViewRecord* v = s_fb.view;
    const int32_t set = v->output_set;
    // A view without an output set counts as having element loads, so those kinds are not cleared
    // merely because there is no set to ask.
    s_fb.elementLoads = set == 0 || Out_HasVectorIn(set, ELEMENT_LOADS_FIRST, ELEMENT_LOADS_LAST);
    for (int32_t k = 0; k < 7; k++) Set(dlg, IDC_FREEBODY_SHOW + k, v->freebody_flags[k] != 0);
    for (int32_t k = 0; k < 12; k++) Set(dlg, OPTION_CONTROLS[k], v->freebody_options[k] != 0);
    Dlg_SetReal(dlg, IDC_FREEBODY_MIN_VALUE, v->freebody_min_magnitude, 10, 7);
    Dlg_SetReal(dlg, IDC_LENGTH_MIN, v->freebody_length_min, 10, 7);
    Dlg_SetReal(dlg, IDC_LENGTH_MAX, v->freebody_length_max, 10, 7);
    Dlg_FillEntityCombo(dlg, IDC_FREEBODY_CSYS, DBT_CSYS);
    Dlg_SetInt(dlg, IDC_FREEBODY_CSYS, v->freebody_component_csys);
    Dlg_FillEntityCombo(dlg, IDC_FREEBODY_GROUP_COMBO, DBT_GROUP);
    const int32_t group = v->freebody_group;
    // The group field holds -1, 0 or an ID: -1 checks the first radio button, 0 the second, and
    // 12, say, the third, with that group shown in the combo.
    Win_CheckRadioButton(dlg, IDC_FREEBODY_GROUP_FIRST, IDC_FREEBODY_GROUP_FIRST + 2,
                         IDC_FREEBODY_GROUP_FIRST + (group > 0     ? 2
                                                     : group == -1 ? 0
                                                                   : 1));
    if (group > 0) Dlg_SetEntityTitle(dlg, IDC_FREEBODY_GROUP_COMBO, DBT_GROUP, SET_MAIN, group);
    Dlg_SetInt(dlg, IDC_FREEBODY_COLOR, v->freebody_total_color);
    for (int32_t k = 0; k < 3; k++) s_fb.interfacePoint[k] = v->freebody_interface_point[k];
    ApplyFreebodyRules(dlg);
}

bool Refuse(int32_t msg)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, msg);
    return false;
}

bool ReadAndStoreFreebody(HWND dlg)
{
    ViewRecord r = *s_fb.view;
    // The second radio button needs no test: 0 stands for it. The third replaces the value with
    // the ID from the combo and fails if none can be read.
    r.freebody_group = IsFreebodyBoxOn(dlg, IDC_FREEBODY_GROUP_FIRST) ? -1 : 0;
    if (IsFreebodyBoxOn(dlg, IDC_FREEBODY_GROUP_FIRST + 2) &&
        !Dlg_GetEntityId(0, DBT_GROUP, SET_MAIN, dlg, IDC_FREEBODY_GROUP_COMBO, &r.freebody_group))
        return false;
    for (int32_t k = 0; k < 7; k++) r.freebody_flags[k] = IsFreebodyBoxOn(dlg, IDC_FREEBODY_SHOW + k) ? 1 : 0;
    for (int32_t k = 0; k < 12; k++) r.freebody_options[k] = IsFreebodyBoxOn(dlg, OPTION_CONTROLS[k]) ? 1 : 0;
    // Flags and options are stored even with Show off, but the values behind them are read and
    // checked only with it on; values not read keep what the record had.
    if (IsFreebodyBoxOn(dlg, IDC_FREEBODY_SHOW)) {
        if (IsFreebodyBoxOn(dlg, IDC_MIN_BOX) &&
            !Dlg_GetRealInRange(1e-15, 9.99e30, dlg, IDC_FREEBODY_MIN_VALUE, &r.freebody_min_magnitude))
            return false;
        if (!Dlg_GetRealInRange(0, 100, dlg, IDC_LENGTH_MIN, &r.freebody_length_min)) return false;
        if (!Dlg_GetRealInRange(0, 100, dlg, IDC_LENGTH_MAX, &r.freebody_length_max)) return false;
        if (IsFreebodyBoxOn(dlg, IDC_COMPONENTS) &&
            !Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_FREEBODY_CSYS, &r.freebody_component_csys))
            return false;
        bool anyKind = false;
        for (int32_t id = IDC_APPLIED; id <= IDC_TOTAL; id++) anyKind = anyKind || IsFreebodyBoxOn(dlg, id);
        if (!anyKind) return Refuse(MSG_NO_LOAD_KIND);
        if (!IsFreebodyBoxOn(dlg, IDC_FORCES) && !IsFreebodyBoxOn(dlg, IDC_MOMENTS)) return Refuse(MSG_NO_FORCE_MOMENT);
        if (IsFreebodyBoxOn(dlg, IDC_COMPONENTS) && !IsFreebodyBoxOn(dlg, IDC_FREEBODY_X) &&
            !IsFreebodyBoxOn(dlg, IDC_FREEBODY_X + 1) && !IsFreebodyBoxOn(dlg, IDC_FREEBODY_X + 2))
            return Refuse(MSG_FREEBODY_NO_DIRECTION);
        if (IsFreebodyBoxOn(dlg, IDC_SUMMATION) && IsFreebodyBoxOn(dlg, IDC_INTERFACE)) {
            int32_t color = 0;
            if (!Dlg_GetIntInRange(0, FREEBODY_COLOR_MAX, dlg, IDC_FREEBODY_COLOR, &color)) return false;
            // The narrowing loses nothing, because the range check above ends at 30588, below the
            // int16_t limit of 32767.
            r.freebody_total_color = static_cast<int16_t>(color);
        }
    }
    // Copies the freebody fields one by one instead of the whole record, so the other settings of
    // the record it is given stay as they are.
    View_SelectStoreAll(s_fb.viewId, s_fb.view, [&](ViewRecord* v) {
        for (int32_t k = 0; k < 7; k++) v->freebody_flags[k] = r.freebody_flags[k];
        for (int32_t k = 0; k < 12; k++) v->freebody_options[k] = r.freebody_options[k];
        v->freebody_group = r.freebody_group;
        v->freebody_component_csys = r.freebody_component_csys;
        v->freebody_min_magnitude = r.freebody_min_magnitude;
        v->freebody_length_min = r.freebody_length_min;
        v->freebody_length_max = r.freebody_length_max;
        v->freebody_total_color = r.freebody_total_color;
        for (int32_t k = 0; k < 3; k++) v->freebody_interface_point[k] = s_fb.interfacePoint[k];
    });
    // the freebody arrows live in the post-processing cache of every stored view
    const int32_t count = View_WindowCount();
    // With All Views off, just a slot showing the edited view is invalidated; with it on, each
    // slot is.
    for (int32_t slot = 0; slot < count; slot++) {
        const int32_t id = View_IdOfSlot(slot);
        if (id == s_fb.viewId || View_AllViews()) View_InvalidateCaches(id, false, false, true, false, false, false);
    }
    return true;
}

intptr_t FreebodyProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitFreebodyDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_FREEBODY_ALL_VIEWS) {
            View_SetAllViews(IsFreebodyBoxOn(dlg, IDC_FREEBODY_ALL_VIEWS));
        } else if (id == IDOK) {
            // Taken again before storing, because the invalidation that follows depends on this
            // flag.
            View_SetAllViews(IsFreebodyBoxOn(dlg, IDC_FREEBODY_ALL_VIEWS));
            if (ReadAndStoreFreebody(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_FREEBODY_FREEBODY) {
            // Total is cleared first, since the rules would otherwise clear the very kinds checked
            // next. The second run drops 13006 again when the view has no element loads.
            Set(dlg, IDC_TOTAL, false);
            ApplyFreebodyRules(dlg);
            for (int32_t k : {13002, 13003, 13004, 13006}) Set(dlg, k, true);
            Set(dlg, IDC_INTERNAL, false);
            ApplyFreebodyRules(dlg);
        } else if (id == IDC_FREEBODY_LOCATION) {
            double* p = s_fb.interfacePoint;
            // The dialog steps aside while the point is located. The point lands in s_fb and
            // reaches the view on OK; Cancel drops it.
            Win_ShowWindow(dlg, SW_HIDE);
            Dlg_Locate(dlg, 0, VIEW_STR_INTERFACE_TITLE, &p[0], &p[1], &p[2], nullptr);
            Win_ShowWindow(dlg, SW_SHOW);
        } else if (id == IDC_FREEBODY_PALETTE) {
            // the palette starts on the stored colour
            Dlg_SetInt(dlg, IDC_FREEBODY_COLOR,
                       Color_Pick(dlg, static_cast<uint16_t>(s_fb.view->freebody_total_color)));
        } else if (id == IDC_NONE) {
            for (int32_t k = IDC_APPLIED; k <= IDC_TOTAL; k++) Set(dlg, k, false);
            ApplyFreebodyRules(dlg);
        } else {
            // Any other command, a click on a check box among them, may change a dependency, so
            // the rules run again.
            ApplyFreebodyRules(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_FreebodyOptionsDialog(HWND owner, int32_t viewId, ViewRecord* view)
{
    s_fb.viewId = viewId;
    s_fb.view = view;
    return Dlg_Modal(owner, IDD_FREEBODY, FreebodyProc) == IDOK;
}

void View_FreebodyDialog(HWND owner)
{
    if (View_WindowCount() <= 0) return;
    const int32_t id = View_IdOfSlot(0);
    ViewRecord v;
    if (!View_ReadRecord(id, &v)) return;
    if (v.output_set == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_OUTPUT_SET);
        return;
    }
    if (View_FreebodyOptionsDialog(owner, id, &v)) View_Redraw(id, View_AllViews(), false);
}
