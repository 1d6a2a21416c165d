// Copy, linear combination and envelope of output vectors and sets.
#include "results/output_combine.h"
#include "results/cmd/output_combine_cmd.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/dialog_lists.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_cleanup.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    IDD_COPY = 134,
    IDD_ENVELOPE = 136,
    IDD_LINEAR = 137,
    IDC_ENTIRE = 13501,
    IDC_COMB_SET = 19514,
    IDC_COMB_VECTOR = 19516,
    IDC_TARGET = 19515,
    IDC_FACTOR = 10501,
    IDC_MAX = 14001,
    IDC_ABSMAX = 14003,
    IDC_PLY = 13001,
    IDC_SETINFO = 13002,
    IDC_OVERWRITE = 14101,
    IDC_SKIP = 14102,
    IDC_DUP_GROUP = 16003,
    IDC_MORE_TEXT = 30000,
    IDC_COMB_MORE = 12505,
    IDC_COMB_ALL_SETS = 12503,
    IDC_COMB_VECTOR_LABEL = 17001,
    IDC_TARGET_LABEL = 17002,
};
constexpr int32_t PLY_FIRST = 7000, PLY_LAST = 49999;

CombineOptions* s_options = nullptr;

}  // namespace

namespace {

void ShowPassControls(HWND dlg, bool later)
{
    Dlg_Enable(dlg, IDC_ENTIRE, !later);
    Dlg_Enable(dlg, IDC_SETINFO, !later && OutCmd_Checked(dlg, IDC_ENTIRE));
    Dlg_Enable(dlg, IDC_TARGET_LABEL, !later);
    Dlg_Enable(dlg, IDC_TARGET, !later);
    Dlg_ShowEnable(dlg, IDC_COMB_ALL_SETS, !later && OutCmd_Checked(dlg, IDC_ENTIRE));
    Dlg_ShowEnable(dlg, IDC_DUP_GROUP, later);
    Dlg_ShowEnable(dlg, IDC_OVERWRITE, later);
    Dlg_ShowEnable(dlg, IDC_SKIP, later);
    Dlg_ShowEnable(dlg, IDC_MORE_TEXT, later);
}

void EnableForEntire(HWND dlg)
{
    const bool entire = OutCmd_Checked(dlg, IDC_ENTIRE);
    Dlg_Enable(dlg, IDC_COMB_VECTOR_LABEL, !entire);
    Dlg_Enable(dlg, IDC_COMB_VECTOR, !entire);
    if (s_options == nullptr || s_options->passes == 0) {
        Dlg_Enable(dlg, IDC_COMB_ALL_SETS, entire);
        Dlg_Enable(dlg, IDC_SETINFO, entire);
    }
}

// One pass under the wait cursor; the dialog stays open whatever its result.
bool RunPass(HWND dlg)
{
    const int32_t old = Win_SetCursor(IDC_WAIT);
    const bool ok = Output_CombineVectors(s_options);
    Win_SetCursor(old);
    (void)dlg;
    return ok;
}

void RunAllSets(HWND dlg)
{
    for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(set);
         set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1)) {
        if (s_options->passes > 0 && (set == s_options->targetSet || set == s_options->summarySet)) continue;
        if (s_options->passes == 0 && s_options->targetSet > 0 && set == s_options->targetSet) continue;
        s_options->sourceSet = set;
        if (!RunPass(dlg)) break;
    }
    // A refused pass took the command back: there is nothing to close.
    if (!s_options->refused) Output_CombineClose(s_options);
    Win_EndDialog(dlg, IDOK);
}

}  // namespace

bool Out_CombineDlgRead(HWND dlg, bool final)
{
    CombineOptions* o = s_options;
    int32_t sourceSet = 0;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_COMB_SET, &sourceSet)) return false;
    if (!final) {
        o->sourceSet = sourceSet;
        return true;
    }
    if (o->passes == 0) {
        o->entireSet = OutCmd_Checked(dlg, IDC_ENTIRE) ? 1 : 0;
        int32_t target = 0;
        if (!Dlg_IsBlank(dlg, IDC_TARGET)) {
            if (o->entireSet) {
                if (!Dlg_GetEntityId(1, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_TARGET, &target)) return false;
            } else if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_TARGET, &target)) {
                return false;
            }
        }
        o->targetSet = target;
    }
    o->sourceSet = sourceSet;
    if (!o->entireSet) {
        if (!Dlg_GetInt(dlg, IDC_COMB_VECTOR, &o->sourceVector)) return false;
        if (!Out_VectorExists(sourceSet, o->sourceVector)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
                      (long)o->sourceVector);
            Dlg_RequestFocus(dlg, IDC_COMB_VECTOR);
            return false;
        }
    }
    switch (o->mode) {
    case OUT_COMBINE_COPY:
        o->operation = o->passes > 0 && OutCmd_Checked(dlg, IDC_SKIP) ? OUT_OP_SKIP : OUT_OP_OVERWRITE;
        break;
    case OUT_COMBINE_LINEAR:
        if (!Dlg_GetRealInRange(-DLG_REAL_LIMIT, DLG_REAL_LIMIT, dlg, IDC_FACTOR, &o->factor)) return false;
        o->operation = OUT_OP_LINEAR;
        break;
    default: {
        o->operation = OUT_OP_MAX + Dlg_GetRadio(dlg, IDC_MAX, IDC_ABSMAX, 0);
        if (o->passes == 0) o->setInfo = o->entireSet && OutCmd_Checked(dlg, IDC_SETINFO) ? 1 : 0;
        o->plySummary = OutCmd_Checked(dlg, IDC_PLY) ? 1 : 0;
        if (o->plySummary && !o->entireSet && (o->sourceVector < PLY_FIRST || o->sourceVector > PLY_LAST)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_INT_RANGE, (long)o->sourceVector, (long)PLY_FIRST, (long)PLY_LAST);
            Dlg_RequestFocus(dlg, IDC_COMB_VECTOR);
            return false;
        }
        break;
    }
    }
    return true;
}

intptr_t Out_CombineDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    (void)l;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        OutCmd_FillSetAndVector(dlg, IDC_COMB_SET, IDC_COMB_VECTOR);
        Dlg_FillEntityCombo(dlg, IDC_TARGET, DBT_OUTPUT_SET);
        Dlg_ClearField(dlg, IDC_TARGET);
        OutCmd_Check(dlg, IDC_ENTIRE, true);
        Dlg_SetReal(dlg, IDC_FACTOR, 1.0, 12, 6);
        Win_CheckRadioButton(dlg, IDC_MAX, IDC_ABSMAX, IDC_MAX);
        Win_CheckRadioButton(dlg, IDC_OVERWRITE, IDC_SKIP, IDC_OVERWRITE);
        ShowPassControls(dlg, false);
        EnableForEntire(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK || id == IDC_COMB_MORE) {
            if (Out_CombineDlgRead(dlg, true)) {
                const bool ok = RunPass(dlg);
                if (id == IDOK && ok) {
                    Output_CombineClose(s_options);
                    Win_EndDialog(dlg, IDOK);
                } else if (s_options->refused) {
                    // The refusal ends the command, which took back what its passes made.
                    Win_EndDialog(dlg, IDOK);
                } else if (s_options->passes > 0) {
                    ShowPassControls(dlg, true);
                    EnableForEntire(dlg);
                    Dlg_RequestFocus(dlg, IDC_COMB_SET);
                }
            }
        } else if (id == IDC_COMB_ALL_SETS) {
            if (Out_CombineDlgRead(dlg, true)) RunAllSets(dlg);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_ENTIRE) {
            EnableForEntire(dlg);
        } else if (id == IDC_COMB_SET && OutCmd_SetChanged(w)) {
            OutCmd_RefillVectors(dlg, IDC_COMB_SET, IDC_COMB_VECTOR);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Out_CombineCmd(int32_t mode)
{
    if (mode < OUT_COMBINE_COPY || mode > OUT_COMBINE_ENVELOPE) return;
    CombineOptions options{};
    options.mode = mode;
    options.factor = 1.0;
    s_options = &options;
    const int32_t dialog = mode == OUT_COMBINE_COPY ? IDD_COPY : mode == OUT_COMBINE_LINEAR ? IDD_LINEAR : IDD_ENVELOPE;
    Dlg_Modal(Shell_MainWindow(), dialog, Out_CombineDlgProc);
    s_options = nullptr;
}
