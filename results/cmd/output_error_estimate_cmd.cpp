// Error estimate: how much the values around an element (nodal source) or a node (elemental
// source) disagree, stored as a new vector of the other entity kind.
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win_dialog.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/output_compare.h"
#include "results/cmd/output_compare_cmd.h"
#include "results/output_convert.h"
#include "results/output_store.h"
#include "results/post_view_internal.h"

namespace {

// Gathers the input for an error estimate and starts it. The command points a file-level pointer
// at its own options and opens the dialog; on OK the procedure calls ReadDialog, which checks the
// fields and copies them out in one go. The estimate itself runs in Output_ErrorEstimate once the
// dialog has closed.
enum : int32_t {
    IDD_ESTIMATE = 189,
    IDC_METHOD_FIRST = 14101,
    IDC_METHOD_LAST = 14106,
    IDC_ESTIMATE_SKIP = 10501,
    IDC_ESTIMATE_SET = 19514,
    IDC_ESTIMATE_VECTOR = 19516,
    IDC_ENTIRE_MODEL = 14001,
    IDC_IN_GROUP = 14002,
    IDC_GROUP = 19503,
};

// Null except while Out_ErrorEstimateCmd has its dialog open, so ReadDialog can run only then.
ErrorEstimateOptions* s_estimate = nullptr;

}  // namespace

namespace {

void EnableGroup(HWND dlg) { Dlg_Enable(dlg, IDC_GROUP, OutCmd_Checked(dlg, IDC_IN_GROUP)); }

// Works on a local copy that reaches *s_estimate only after the last check, so a refused entry
// leaves the command's options as they were.
bool ReadDialog(HWND dlg)
{
    ErrorEstimateOptions o{};
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_ESTIMATE_SET, &o.outputSet)) return false;
    if (!Dlg_GetInt(dlg, IDC_ESTIMATE_VECTOR, &o.outputVector)) return false;
    OutputVectorRecord r{};
    // The record is needed below for its kind, so this read doubles as the test that the vector
    // exists.
    if (!Out_ReadVector(o.outputSet, o.outputVector, &r)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
                  (long)o.outputVector);
        Dlg_RequestFocus(dlg, IDC_ESTIMATE_VECTOR);
        return false;
    }
    o.skipBelow = 0;
    if (!Dlg_GetRealInRange(0.0, DLG_REAL_LIMIT, dlg, IDC_ESTIMATE_SKIP, &o.skipBelow)) return false;
    // An elemental vector must have its centroid flag set; nodal vectors pass whatever the flag
    // holds.
    if (r.entityKind == OUT_KIND_ELEMENTAL && !r.centroid) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_ESTIMATE_CORNER);
        Dlg_RequestFocus(dlg, IDC_ESTIMATE_VECTOR);
        return false;
    }
    // The group is read only when the estimate is limited to one; otherwise o.group keeps its
    // initial value.
    if (OutCmd_Checked(dlg, IDC_IN_GROUP) && !Dlg_GetEntityId(0, DBT_GROUP, SET_MAIN, dlg, IDC_GROUP, &o.group))
        return false;
    // The 4 is the position of the button ticked at the start, counted from 0: 14101 + 4 = 14105.
    o.method = Dlg_GetRadio(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, 4);
    *s_estimate = o;
    return true;
}

}  // namespace

intptr_t Out_ErrorEstimateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, IDC_METHOD_FIRST + 4);
        OutCmd_FillSetAndVector(dlg, IDC_ESTIMATE_SET, IDC_ESTIMATE_VECTOR);
        Win_CheckRadioButton(dlg, IDC_ENTIRE_MODEL, IDC_IN_GROUP, IDC_ENTIRE_MODEL);
        Dlg_FillEntityCombo(dlg, IDC_GROUP, DBT_GROUP);
        const ModelHeader* h = Db_Header();
        const int32_t group = h != nullptr ? h->activeId[DBT_GROUP] : 0;
        if (group > 0 && Db_RecordExists(DBT_GROUP, SET_MAIN, group))
            Dlg_SetEntityTitle(dlg, IDC_GROUP, DBT_GROUP, SET_MAIN, group);
        // Without a single group in the model, the choice to limit the estimate to one is
        // disabled.
        const bool anyGroup = !Id_IsNone(Db_NextId(0, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
        Dlg_Enable(dlg, IDC_IN_GROUP, anyGroup);
        // Has to follow the radio setup above, as it reads the button to decide whether the group
        // combo is enabled.
        EnableGroup(dlg);
        Dlg_RequestFocus(dlg, IDC_METHOD_FIRST + 4);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadDialog(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_ENTIRE_MODEL || id == IDC_IN_GROUP) {
            EnableGroup(dlg);
        } else if (id == IDC_ESTIMATE_SET && OutCmd_SetChanged(w)) {
            OutCmd_RefillVectors(dlg, IDC_ESTIMATE_SET, IDC_ESTIMATE_VECTOR);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Out_ErrorEstimateCmd(HWND owner)
{
    ErrorEstimateOptions options{};
    s_estimate = &options;
    const intptr_t end = Dlg_Modal(owner, IDD_ESTIMATE, Out_ErrorEstimateDlgProc);
    s_estimate = nullptr;
    // Any ending but OK returns true without running the estimate, so false means
    // Output_ErrorEstimate returned 0.
    if (end != IDOK) return true;
    return Output_ErrorEstimate(&options) != 0;
}
