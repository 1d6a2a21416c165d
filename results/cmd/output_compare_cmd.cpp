// Compare: the listing of the entities whose values differ between two vectors or two sets.
#include "results/output_compare.h"
#include "results/cmd/output_compare_cmd.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win_dialog.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    IDD_COMPARE = 138,
    IDC_CMP_ENTIRE = 13501,
    IDC_DETAILS = 13001,
    IDC_PERCENT = 10501,
    IDC_SET1 = 19514,
    IDC_VECTOR1 = 19516,
    IDC_SET2 = 19515,
    IDC_VECTOR2 = 19517,
    IDC_VECTOR1_LABEL = 17001,
    IDC_VECTOR2_LABEL = 17003,
};

CompareOptions* s_compare = nullptr;

}  // namespace

namespace {

void EnableVectors(HWND dlg)
{
    const bool on = !OutCmd_Checked(dlg, IDC_CMP_ENTIRE);
    for (int32_t id : {IDC_VECTOR1_LABEL, IDC_VECTOR2_LABEL, IDC_VECTOR1, IDC_VECTOR2}) Dlg_Enable(dlg, id, on);
}

// Refills a vector list from its set field (set 2 blank: set 1).
void RefillVectors2(HWND dlg)
{
    if (Dlg_IsBlank(dlg, IDC_SET2)) {
        OutCmd_RefillVectors(dlg, IDC_SET1, IDC_VECTOR2);
        return;
    }
    OutCmd_RefillVectors(dlg, IDC_SET2, IDC_VECTOR2);
}

bool ReadTwoVectors(HWND dlg, CompareOptions* o)
{
    if (!Dlg_GetInt(dlg, IDC_VECTOR1, &o->vector1)) return false;
    if (!Out_VectorExists(o->set1, o->vector1)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_VECTOR), (long)o->vector1);
        Dlg_RequestFocus(dlg, IDC_VECTOR1);
        return false;
    }
    o->vector2 = o->vector1;
    if (!Dlg_IsBlank(dlg, IDC_VECTOR2)) {
        if (!Dlg_GetInt(dlg, IDC_VECTOR2, &o->vector2)) return false;
        if (!Out_VectorExists(o->set2, o->vector2)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
                      (long)o->vector2);
            Dlg_RequestFocus(dlg, IDC_VECTOR2);
            return false;
        }
    }
    OutputVectorRecord a{}, b{};
    if (Out_ReadVector(o->set1, o->vector1, &a) && Out_ReadVector(o->set2, o->vector2, &b) &&
        a.entityKind != b.entityKind) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_COMPARE_KINDS, Shell_EntityTypeName(a.entityKind),
                  Shell_EntityTypeName(b.entityKind));
        Dlg_RequestFocus(dlg, IDC_SET1);
        return false;
    }
    return true;
}

}  // namespace

bool Out_CompareDlgRead(HWND dlg, bool final)
{
    CompareOptions* o = s_compare;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_SET1, &o->set1)) return false;
    o->set2 = o->set1;
    if (!Dlg_IsBlank(dlg, IDC_SET2) && !Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_SET2, &o->set2))
        return false;
    if (!final) return true;
    o->entireSet = OutCmd_Checked(dlg, IDC_CMP_ENTIRE) ? 1 : 0;
    o->listDetails = OutCmd_Checked(dlg, IDC_DETAILS) ? 1 : 0;
    if (!Dlg_GetRealInRange(-DLG_REAL_LIMIT, DLG_REAL_LIMIT, dlg, IDC_PERCENT, &o->maxPercent)) return false;
    if (!o->entireSet && !ReadTwoVectors(dlg, o)) return false;
    if (o->set2 == o->set1 && (o->entireSet || o->vector2 == o->vector1)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_COMPARE_ITSELF,
                  Shell_EntityTypeName(o->entireSet ? DBT_OUTPUT_SET : DBT_OUTPUT_VECTOR));
        Dlg_RequestFocus(dlg, IDC_SET1);
        return false;
    }
    return true;
}

intptr_t Out_CompareDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        OutCmd_FillSetAndVector(dlg, IDC_SET1, IDC_VECTOR1);
        OutCmd_FillSetAndVector(dlg, IDC_SET2, IDC_VECTOR2);
        Dlg_ClearField(dlg, IDC_SET2);
        OutCmd_Check(dlg, IDC_CMP_ENTIRE, true);
        Dlg_SetReal(dlg, IDC_PERCENT, 1.0, 12, 6);
        EnableVectors(dlg);
        Dlg_RequestFocus(dlg, IDC_SET2);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Out_CompareDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_CMP_ENTIRE) {
            EnableVectors(dlg);
        } else if (id == IDC_SET1 && OutCmd_SetChanged(w)) {
            OutCmd_RefillVectors(dlg, IDC_SET1, IDC_VECTOR1);
            if (Dlg_IsBlank(dlg, IDC_SET2)) RefillVectors2(dlg);
        } else if (id == IDC_SET2 && OutCmd_SetChanged(w)) {
            RefillVectors2(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Out_CompareCmd()
{
    CompareOptions options{};
    options.maxPercent = 1.0;
    s_compare = &options;
    const intptr_t end = Dlg_Modal(Shell_MainWindow(), IDD_COMPARE, Out_CompareDlgProc);
    s_compare = nullptr;
    if (end != IDOK) return;
    Msg_Print(MSGF_HILITE, MSG_WORKING);
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    bool aborted = false;
    const bool same = Output_CompareRun(&options, &aborted);
    List_End();
    if (same && !aborted) Msg_Print(MSGF_HILITE, OUTCMD_MSG_NO_DIFFERENCES);
}
