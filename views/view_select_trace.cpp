// Trace Locations (293): the nodes whose paths a Trace view follows: all, one node or a group.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_options.h"
#include "views/view_select_dialog.h"

namespace {

constexpr int32_t IDD_TRACE = 293, IDC_ALL = 14001, IDC_TRACE_ID = 14002, IDC_TRACE_GROUP = 14003;
constexpr int32_t IDC_NODE = 11101, IDC_TRACE_GROUP_COMBO = 19503, IDC_TRACE_ALL_VIEWS = 13500;

struct TraceState {
    int32_t viewId;
    ViewRecord* view;
};
TraceState s_trace;

void EnableTraceFields(HWND dlg)
{
    Dlg_Enable(dlg, IDC_NODE, Win_IsDlgButtonChecked(dlg, IDC_TRACE_ID) != 0);
    Dlg_Enable(dlg, IDC_TRACE_GROUP_COMBO, Win_IsDlgButtonChecked(dlg, IDC_TRACE_GROUP) != 0);
}

void InitTraceDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 2);
    View_ShowDialogHeader(dlg, s_trace.viewId, s_trace.view);
    const int32_t mode = s_trace.view->trace_mode <= 2 ? s_trace.view->trace_mode : 0;
    Win_CheckRadioButton(dlg, IDC_ALL, IDC_TRACE_GROUP, IDC_ALL + mode);
    Dlg_FillEntityCombo(dlg, IDC_TRACE_GROUP_COMBO, DBT_GROUP);
    if (mode == 1 && s_trace.view->trace_id > 0) Dlg_SetInt(dlg, IDC_NODE, s_trace.view->trace_id);
    if (mode == 2 && s_trace.view->trace_id > 0)
        Dlg_SetEntityTitle(dlg, IDC_TRACE_GROUP_COMBO, DBT_GROUP, SET_MAIN, s_trace.view->trace_id);
    EnableTraceFields(dlg);
}

bool ReadAndStoreTrace(HWND dlg)
{
    int32_t mode = 0, id = 0;
    if (Win_IsDlgButtonChecked(dlg, IDC_TRACE_ID) != 0) {
        mode = 1;
        if (!Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_NODE, &id)) return false;
    } else if (Win_IsDlgButtonChecked(dlg, IDC_TRACE_GROUP) != 0) {
        mode = 2;
        if (!Dlg_GetEntityId(0, DBT_GROUP, SET_MAIN, dlg, IDC_TRACE_GROUP_COMBO, &id)) return false;
    }
    View_SelectStoreAll(s_trace.viewId, s_trace.view, [=](ViewRecord* v) {
        v->trace_mode = static_cast<uint16_t>(mode);
        v->trace_id = id;
    });
    return true;
}

intptr_t TraceProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitTraceDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_TRACE_ALL_VIEWS) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_TRACE_ALL_VIEWS) != 0);
        } else if (id == IDOK) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_TRACE_ALL_VIEWS) != 0);
            if (ReadAndStoreTrace(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            EnableTraceFields(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_TraceLocationsDialog(HWND owner, int32_t viewId, ViewRecord* view)
{
    s_trace.viewId = viewId;
    s_trace.view = view;
    return Dlg_Modal(owner, IDD_TRACE, TraceProc) == IDOK;
}
