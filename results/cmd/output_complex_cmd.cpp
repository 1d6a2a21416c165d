// Complex output conversion and expansion.
#include "results/output_complex.h"
#include "results/cmd/output_complex_cmd.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_cleanup.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/cmd/output_commands.h"
#include "results/output_store.h"

namespace {

// Runs two dialogs over complex output: one converts vectors, the other expands them over a range
// of phase angles. Each command puts an options struct on its stack, points a file-level pointer
// at it and opens the dialog, whose procedure has the matching read function check the fields and
// store them through that pointer. Conversion runs while its dialog is still open, so it can be
// repeated, whereas expansion runs after its dialog has closed with OK. The set and vector combos
// have the same ids in both dialogs.
enum : int32_t {
    IDD_CONVERT = 287,
    IDD_EXPAND = 288,
    IDC_ALL_SETS = 13001,
    IDC_ENTIRE_287 = 13002,
    IDC_ENTIRE_288 = 13501,
    IDC_SET = 19514,
    IDC_CPLX_VECTOR = 19516,
    IDC_VECTOR_LABEL = 17001,
    IDC_MORE = 12505,
    IDC_SINGLE = 14001,
    IDC_RANGE = 14002,
    IDC_FIRST = 10501,
    IDC_LAST = 10502,
    IDC_INCREMENT = 10503,
    IDC_LAST_LABEL = 17003,
    IDC_INCREMENT_LABEL = 17004,
};

// Both pointers are null outside their command, so a read function may be called only while its
// dialog is open.
ComplexConvertOptions* s_complexConvert = nullptr;
ComplexExpandOptions* s_expand = nullptr;

}  // namespace

namespace {

// The vector matters only when the entire set is not wanted. The checkbox id is a parameter
// because it differs between the dialogs: 13002 in one, 13501 in the other.
void EnableVector(HWND dlg, int32_t entireId)
{
    const bool on = !OutCmd_Checked(dlg, entireId);
    Dlg_Enable(dlg, IDC_VECTOR_LABEL, on);
    Dlg_Enable(dlg, IDC_CPLX_VECTOR, on);
}

intptr_t ConvertDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        OutCmd_FillSetAndVector(dlg, IDC_SET, IDC_CPLX_VECTOR);
        OutCmd_Check(dlg, IDC_ENTIRE_287, true);
        EnableVector(dlg, IDC_ENTIRE_287);
        Dlg_RequestFocus(dlg, IDC_ALL_SETS);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        // OK and IDC_MORE take the same path, but only OK closes the dialog, and only after a
        // successful conversion. A failed read or conversion leaves it open.
        if (id == IDOK || id == IDC_MORE) {
            if (Out_ConvertComplexDlgRead(dlg, true)) {
                const int32_t old = Win_SetCursor(IDC_WAIT);
                const bool ok = Output_ConvertComplexSets(s_complexConvert);
                Win_SetCursor(old);
                if (ok && id == IDOK) Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_ENTIRE_287) {
            EnableVector(dlg, IDC_ENTIRE_287);
        } else if (id == IDC_SET && OutCmd_SetChanged(w)) {
            OutCmd_RefillVectors(dlg, IDC_SET, IDC_CPLX_VECTOR);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void EnableRange(HWND dlg)
{
    const bool range = OutCmd_Checked(dlg, IDC_RANGE);
    for (int32_t id : {IDC_LAST_LABEL, IDC_INCREMENT_LABEL, IDC_LAST, IDC_INCREMENT}) Dlg_Enable(dlg, id, range);
}

intptr_t ExpandDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        OutCmd_FillSetAndVector(dlg, IDC_SET, IDC_CPLX_VECTOR);
        OutCmd_Check(dlg, IDC_ENTIRE_288, true);
        Win_CheckRadioButton(dlg, IDC_SINGLE, IDC_RANGE, IDC_RANGE);
        Dlg_SetReal(dlg, IDC_FIRST, 0.0, 12, 6);
        Dlg_SetReal(dlg, IDC_LAST, 360.0, 12, 6);
        Dlg_SetReal(dlg, IDC_INCREMENT, 30.0, 12, 6);
        EnableVector(dlg, IDC_ENTIRE_288);
        EnableRange(dlg);
        Dlg_RequestFocus(dlg, IDC_ENTIRE_288);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Out_ExpandComplexDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_ENTIRE_288) {
            EnableVector(dlg, IDC_ENTIRE_288);
        } else if (id == IDC_SINGLE || id == IDC_RANGE) {
            EnableRange(dlg);
        } else if (id == IDC_SET && OutCmd_SetChanged(w)) {
            OutCmd_RefillVectors(dlg, IDC_SET, IDC_CPLX_VECTOR);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// Stores the fields as it goes, so a false return can leave the options partly updated. With final
// false it stops after the set, and neither the flags nor the vector are touched.
bool Out_ConvertComplexDlgRead(HWND dlg, bool final)
{
    ComplexConvertOptions* o = s_complexConvert;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_SET, &o->outputSet)) return false;
    if (!final) return true;
    o->entireSet = OutCmd_Checked(dlg, IDC_ENTIRE_287) ? 1 : 0;
    o->allSets = OutCmd_Checked(dlg, IDC_ALL_SETS) ? 1 : 0;
    if (!o->entireSet) {
        if (!Dlg_GetInt(dlg, IDC_CPLX_VECTOR, &o->outputVector)) return false;
        // The vector must exist in the set read above, which is why the set comes first.
        if (!Out_VectorExists(o->outputSet, o->outputVector)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
                      (long)o->outputVector);
            Dlg_RequestFocus(dlg, IDC_CPLX_VECTOR);
            return false;
        }
    }
    return true;
}

bool Out_ExpandComplexDlgRead(HWND dlg, bool final)
{
    ComplexExpandOptions* o = s_expand;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_SET, &o->outputSet)) return false;
    if (!final) return true;
    o->entireSet = OutCmd_Checked(dlg, IDC_ENTIRE_288) ? 1 : 0;
    if (!o->entireSet) {
        if (!Dlg_GetInt(dlg, IDC_CPLX_VECTOR, &o->outputVector)) return false;
        if (!Out_VectorExists(o->outputSet, o->outputVector)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
                      (long)o->outputVector);
            Dlg_RequestFocus(dlg, IDC_CPLX_VECTOR);
            return false;
        }
    }
    if (!Dlg_GetRealInRange(0.0, 360.0, dlg, IDC_FIRST, &o->firstPhase)) return false;
    if (OutCmd_Checked(dlg, IDC_SINGLE)) {
        // A single phase is a range of zero length. For 45 the options hold first 45, last 45 and
        // increment 360, so one step leads to 405, past the last.
        o->lastPhase = o->firstPhase;
        o->increment = 360.0;
        return true;
    }
    // The first phase is the lower bound here, so it must be read before the last: with first 90,
    // a last phase of 60 is refused.
    if (!Dlg_GetRealInRange(o->firstPhase, 360.0, dlg, IDC_LAST, &o->lastPhase)) return false;
    // The lower bound of 1e-8 keeps the increment above zero, as a zero step would never get from
    // the first phase to the last.
    return Dlg_GetRealInRange(1e-8, 360.0, dlg, IDC_INCREMENT, &o->increment);
}

// Cancel returns true just as OK does: sets may already have been converted through IDC_MORE by
// then. Only an end value of -1 gives false.
bool Out_ConvertComplexCmd(HWND owner)
{
    ComplexConvertOptions options{};
    s_complexConvert = &options;
    const intptr_t end = Dlg_Modal(owner, IDD_CONVERT, ConvertDlgProc);
    s_complexConvert = nullptr;
    return end != -1;
}

bool Out_ExpandComplexCmd(HWND owner)
{
    ComplexExpandOptions options{};
    s_expand = &options;
    const intptr_t end = Dlg_Modal(owner, IDD_EXPAND, ExpandDlgProc);
    s_expand = nullptr;
    // The options count as complete only after OK, because a refused read may have left them half
    // filled. The struct is still in scope here, so the run can use it after s_expand is cleared.
    if (end != IDOK) return false;
    const int32_t old = Win_SetCursor(IDC_WAIT);
    const bool ok = Output_ExpandComplexSets(&options);
    Win_SetCursor(old);
    return ok;
}
