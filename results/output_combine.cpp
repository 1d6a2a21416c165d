// Copy, linear combination and envelope of output vectors and sets.
#include "results/output_combine.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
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
#include "results/output_cmd_common.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    IDD_COPY = 134, IDD_ENVELOPE = 136, IDD_LINEAR = 137,
    IDC_ENTIRE = 13501, IDC_COMB_SET = 19514, IDC_COMB_VECTOR = 19516, IDC_TARGET = 19515, IDC_FACTOR = 10501,
    IDC_MAX = 14001, IDC_MIN = 14002, IDC_ABSMAX = 14003, IDC_PLY = 13001, IDC_SETINFO = 13002,
    IDC_OVERWRITE = 14101, IDC_SKIP = 14102, IDC_DUP_GROUP = 16003, IDC_MORE_TEXT = 30000,
    IDC_COMB_MORE = 12505, IDC_COMB_ALL_SETS = 12503, IDC_COMB_VECTOR_LABEL = 17001, IDC_TARGET_LABEL = 17002,
    IDC_TARGET_GROUP = 16002,
};
constexpr int32_t PLY_FIRST = 7000, PLY_LAST = 49999, PLY_SPAN = 200;

CombineOptions* s_options = nullptr;

const char* SetTitleOfMode(int32_t mode)
{
    return mode == OUT_COMBINE_COPY ? "COPY" : mode == OUT_COMBINE_LINEAR ? "LINEAR COMBINATION" : "ENVELOPE";
}

bool IsEnvelope(int32_t op) { return op >= OUT_OP_MAX && op <= OUT_OP_ABSMAX; }

// The rule of the operation: whether s replaces t, and the new t.
bool Apply(int32_t op, double factor, double s, bool found, double t, double* out)
{
    switch (op) {
    case OUT_OP_OVERWRITE: *out = s; return true;
    case OUT_OP_SKIP: *out = found ? t : s; return !found;
    case OUT_OP_LINEAR: *out = s * factor + (found ? t : 0.0); return true;
    case OUT_OP_MAX: if (!found || s > t) { *out = s; return true; } break;
    case OUT_OP_MIN: if (!found || s < t) { *out = s; return true; } break;
    case OUT_OP_ABSMAX: if (!found || std::fabs(t) < std::fabs(s)) { *out = s; return true; } break;
    default: break;
    }
    *out = t;
    return false;
}

bool CombineValues(int32_t op, double factor, int32_t sourceDs, int32_t targetDs, int32_t summaryDs, int32_t sourceSet)
{
    int32_t id = 0;
    float s = 0;
    while (Out_NextValue(sourceDs, &id, &s)) {
        float t = 0;
        const bool found = Out_GetValue(targetDs, id, &t);
        double result = 0;
        const bool took = Apply(op, factor, s, found, found ? t : 0.0, &result);
        if (!OutCmd_PutValue(targetDs, id, result)) return false;
        if (summaryDs != 0 && took && IsEnvelope(op) && !OutCmd_PutValue(summaryDs, id, sourceSet)) return false;
    }
    return true;
}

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
    Output_CombineClose(s_options);
    Win_EndDialog(dlg, IDOK);
}

}  // namespace

bool Output_CombineOneVector(bool components, int32_t operation, double factor, int32_t sourceSet,
                             int32_t sourceVector, int32_t targetSet, int32_t targetVector, int32_t summarySet)
{
    OutputVectorRecord source{};
    if (!Out_ReadVector(sourceSet, sourceVector, &source)) return false;
    OutputVectorRecord target{};
    OutputVectorRecord summary{};
    const bool existing = Out_ReadVector(targetSet, targetVector, &target);
    bool summaryNew = false;
    if (!existing) {
        target = source;
        if (!OutCmd_NewDataSet(&target)) return false;
    }
    if (summarySet > 0 && !Out_ReadVector(summarySet, targetVector, &summary)) {
        summary = source;
        if (!OutCmd_NewDataSet(&summary)) return false;
        summaryNew = true;
    }
    if (!CombineValues(operation, factor, source.dataSet, target.dataSet, summarySet > 0 ? summary.dataSet : 0,
                       sourceSet))
        return false;
    const bool endPair = source.compLayout == COMP_LAYOUT_END_PAIR || source.compLayout == COMP_LAYOUT_END_PAIR_KEEP;
    if (!(IsEnvelope(operation) && endPair)) {
        int32_t nextFree = targetVector;
        for (int32_t k = 0; k < 20; k++) {
            const int32_t c = source.component[k];
            if (c <= 0) continue;
            if (!existing) {
                if (c == sourceVector) {
                    target.component[k] = targetVector;
                } else if (components) {
                    nextFree = Out_FirstFreeVectorId(targetSet, nextFree + 1);
                    if (nextFree >= ID_MAX) return false;
                    target.component[k] = nextFree;
                    if (!Output_CombineOneVector(false, operation, factor, sourceSet, c, targetSet, nextFree, summarySet))
                        return false;
                }
            } else if (components && c != sourceVector && target.component[k] > 0) {
                if (!Output_CombineOneVector(false, operation, factor, sourceSet, c, targetSet, target.component[k],
                                             summarySet))
                    return false;
            }
        }
    }
    if (!Out_FinishVector(targetSet, targetVector, true, &target)) return false;
    if (summarySet > 0) {
        if (summaryNew) std::memcpy(summary.component, target.component, sizeof summary.component);
        if (!Out_FinishVector(summarySet, targetVector, true, &summary)) return false;
    }
    return true;
}

bool Output_CombineVectors(CombineOptions* o)
{
    if (o->passes == 0) {
        if (o->targetSet == 0) o->targetSet = OutCmd_FreeSetId(ID_MIN);
        if (o->targetSet == 0) return false;
        if (o->setInfo && o->mode == OUT_COMBINE_ENVELOPE) {
            o->summarySet = OutCmd_FreeSetId(o->targetSet + 1);
            if (o->summarySet == 0) return false;
        } else {
            o->summarySet = 0;
        }
        if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, o->targetSet)) {
            if (!OutCmd_CreateSetLike(o->targetSet, o->sourceSet, SetTitleOfMode(o->mode))) return false;
        }
        if (o->summarySet > 0 && !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, o->summarySet)) {
            if (!OutCmd_CreateSetLike(o->summarySet, o->sourceSet, "ENVELOPE SET SUMMARY")) return false;
        }
        Msg_Print(MSGF_HILITE, OUTCMD_MSG_COPYING, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)o->targetSet);
    }
    bool ok = true;
    const bool envelope = IsEnvelope(o->operation);
    if (o->entireSet) {
        if (envelope && o->plySummary) {
            for (int32_t f = 0; f < PLY_SPAN && ok; f++)
                for (int32_t v = PLY_FIRST + f; v <= PLY_LAST && ok; v += PLY_SPAN)
                    if (Out_VectorExists(o->sourceSet, v))
                        ok = Output_CombineOneVector(true, o->operation, o->factor, o->sourceSet, v, o->targetSet, v,
                                                     o->summarySet);
        } else {
            for (int32_t v = Out_FirstVectorFrom(o->sourceSet, ID_MIN); ok && !Id_IsNone(v);
                 v = Out_FirstVectorFrom(o->sourceSet, v + 1)) {
                if (o->mode == OUT_COMBINE_LINEAR) {
                    OutputVectorRecord r{};
                    if (Out_ReadVector(o->sourceSet, v, &r) && r.calc) continue;
                }
                ok = Output_CombineOneVector(false, o->operation, o->factor, o->sourceSet, v, o->targetSet, v,
                                             o->summarySet);
            }
        }
    } else {
        OutputVectorRecord r{};
        if (!Out_ReadVector(o->sourceSet, o->sourceVector, &r)) {
            o->passes++;
            return true;
        }
        if (o->mode == OUT_COMBINE_LINEAR && r.calc &&
            Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_NOT_LINEAR, (long)o->sourceVector) != 1)
            return false;
        if (o->passes == 0 || o->targetVector == 0) {
            o->targetVector = Out_FirstFreeVectorId(o->targetSet, OUT_ID_FIRST_FREE);
            if (o->targetVector >= ID_MAX) return false;
            Msg_Print(MSGF_HILITE, OUTCMD_MSG_COPYING, Shell_EntityTypeName(DBT_OUTPUT_VECTOR), (long)o->targetVector);
        }
        if (envelope && o->plySummary) {
            for (int32_t v = (o->sourceVector - PLY_FIRST) % PLY_SPAN + PLY_FIRST; v <= PLY_LAST && ok; v += PLY_SPAN)
                if (Out_VectorExists(o->sourceSet, v))
                    ok = Output_CombineOneVector(true, o->operation, o->factor, o->sourceSet, v, o->targetSet,
                                                 o->targetVector, 0);
        } else {
            ok = Output_CombineOneVector(true, o->operation, o->factor, o->sourceSet, o->sourceVector, o->targetSet,
                                         o->targetVector, 0);
        }
    }
    o->passes++;
    return ok;
}

bool Output_CombineClose(const CombineOptions* o)
{
    if (o->mode != OUT_COMBINE_LINEAR || !o->entireSet || o->targetSet <= 0) return true;
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, o->targetSet)) return true;
    bool& principal = Core_Settings().ComputePrinStress;
    const bool old = principal;
    principal = true;
    const bool ok = Out_RunCleanup(o->targetSet, true, true, true);
    principal = old;
    return ok;
}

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
            Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_MISSING, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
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
            Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_RANGE_INT, (long)o->sourceVector, (long)PLY_FIRST, (long)PLY_LAST);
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
