// Variable plate thickness and offset.
#include "editing/modify/mod_variable_thickness.h"
#include "editing/modify/cmd/mod_variable_thickness_cmd.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/variable_record.h"
#include "core/shell.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/update/update_refs.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "entities/elements/elem_check.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Lets the user describe a thickness or offset that varies over selected plates, either between
// two nodes or by an equation, and hands the description to Mod_ApplyVariableThickness. The dialog
// procedures and the command share s_params: ReadDialog fills it when the input is accepted, and
// the command reads it afterwards. EnableFields keeps the controls in step with the radio buttons.
constexpr int32_t TITLE_THICKNESS = 21768;
constexpr int32_t IDD_THICKNESS = 309;
constexpr int32_t IDC_BETWEEN = 14001, IDC_EQUATION = 14002, IDC_THICK = 14101, IDC_THICK_OFFSET = 14102;
constexpr int32_t IDC_FROM = 11101, IDC_TO = 11102, IDC_FROM_VALUE = 10501, IDC_TO_VALUE = 10502;
constexpr int32_t IDC_VARIABLE = 11401, IDC_EXPRESSION = 11402, IDC_AVERAGE = 13001;
constexpr int32_t IDC_THICK_TOLERANCE = 10503, IDC_MIN = 10504, IDC_MAX = 10505;
constexpr double BIG = 9.99e30;

VariableThicknessParams s_params;

}  // namespace

namespace {

bool ReadDialog(HWND dlg)
{
    // Works on a copy and stores it only at the end, so rejected input leaves s_params as it was;
    // fields of the mode not chosen keep their earlier values.
    VariableThicknessParams p = s_params;
    p.betweenNodes = Win_IsDlgButtonChecked(dlg, IDC_BETWEEN) != 0;
    p.thickness = Win_IsDlgButtonChecked(dlg, IDC_THICK) != 0;
    p.average = Win_IsDlgButtonChecked(dlg, IDC_AVERAGE) != 0;
    if (!Dlg_GetRealNonZero(dlg, IDC_THICK_TOLERANCE, &p.tolerance)) return false;
    p.minimum = 0;
    p.maximum = 0;
    // An entered thickness has to be positive, while an offset may be negative, hence the
    // different lower bounds.
    if (!Dlg_IsBlank(dlg, IDC_MIN) && !Dlg_GetRealInRange(p.thickness ? 1e-15 : -BIG, BIG, dlg, IDC_MIN, &p.minimum))
        return false;
    // The minimum must be settled before the maximum, whose lower bound is built from it. With a
    // blank minimum, thickness mode and tolerance 1e-8, the minimum is 1e-8 and an entered maximum
    // is checked from 1.0000001e-8 upward.
    if (Dlg_IsBlank(dlg, IDC_MIN)) p.minimum = p.thickness ? p.tolerance : -BIG;
    if (!Dlg_IsBlank(dlg, IDC_MAX) && !Dlg_GetRealInRange(p.minimum + 1e-15, BIG, dlg, IDC_MAX, &p.maximum))
        return false;
    if (Dlg_IsBlank(dlg, IDC_MAX)) p.maximum = BIG;
    if (p.betweenNodes) {
        if (!Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_FROM, &p.fromNode) ||
            !Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_TO, &p.toNode) ||
            !Dlg_GetRealNonZero(dlg, IDC_FROM_VALUE, &p.fromValue) ||
            !Dlg_GetRealNonZero(dlg, IDC_TO_VALUE, &p.toValue))
            return false;
    } else {
        char name[VARIABLE_NAME_CHARS] = "";
        Dlg_GetText(dlg, IDC_VARIABLE, name, sizeof name);
        char key[VARIABLE_NAME_CHARS];
        // The lookup gets its own copy, so the error message can show the name as it was typed.
        std::snprintf(key, sizeof key, "%s", name);
        int32_t id = 0;
        if (!Expr_VariableId(key, &id)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_VARIABLE, name);
            Dlg_RequestFocus(dlg, IDC_VARIABLE);
            return false;
        }
        std::snprintf(p.variable, sizeof p.variable, "%s", key);
        // Has to come before the trial evaluation below, because the expression may use this
        // variable.
        Mod_SetThicknessVariable(p.variable, 1);
        Dlg_GetText(dlg, IDC_EXPRESSION, p.equation, sizeof p.equation);
        double probe = 0;
        char text[161];
        std::snprintf(text, sizeof text, "%s", p.equation);
        // Only the part before ".." is tried: for "0.1*x..0.2*x" that is "0.1*x". The cut is made
        // in a scratch copy, so p.equation keeps the full text.
        if (char* dots = std::strstr(text, "..")) *dots = 0;
        if (!Expr_Evaluate(text, &probe)) {
            Dlg_RequestFocus(dlg, IDC_EXPRESSION);
            return false;
        }
    }
    s_params = p;
    return true;
}

void EnableFields(HWND dlg)
{
    const bool between = Win_IsDlgButtonChecked(dlg, IDC_BETWEEN) != 0;
    for (int32_t id : {IDC_FROM, IDC_TO, IDC_FROM_VALUE, IDC_TO_VALUE}) Dlg_Enable(dlg, id, between);
    for (int32_t id : {IDC_VARIABLE, IDC_EXPRESSION}) Dlg_Enable(dlg, id, !between);
    // Averaging is offered only for an equation that sets thickness, so both radio groups
    // influence it.
    Dlg_Enable(dlg, IDC_AVERAGE, !between && Win_IsDlgButtonChecked(dlg, IDC_THICK) != 0);
}

void ThicknessInit(HWND dlg)
{
    // Each opening starts again with "between nodes", thickness and tolerance 1e-8; only the
    // variable name is carried over from s_params. The buttons must be set before EnableFields,
    // which reads them.
    Win_CheckRadioButton(dlg, IDC_BETWEEN, IDC_EQUATION, IDC_BETWEEN);
    Win_CheckRadioButton(dlg, IDC_THICK, IDC_THICK_OFFSET, IDC_THICK);
    Dlg_SetTitle(dlg, IDC_VARIABLE, s_params.variable);
    Dlg_SetReal(dlg, IDC_THICK_TOLERANCE, 1e-8, 0, 0);
    EnableFields(dlg);
}

void ThicknessChanged(HWND dlg, int32_t id)
{
    if (id == IDC_BETWEEN || id == IDC_EQUATION || id == IDC_THICK || id == IDC_THICK_OFFSET) EnableFields(dlg);
}

}  // namespace

bool Mod_VariableThicknessCmd(HWND window)
{
    // Happens before the selection, so the old corner thickness set is gone even if the user then
    // cancels.
    Db_DeleteSet(DBT_CORNER_THICKNESS, 1);
    // The dialog runs only if something was selected; an empty selection and a cancelled dialog
    // both count as a normal end.
    if (Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_THICKNESS).empty() ||
        !Mod_RunDialog(window, IDD_THICKNESS, {ThicknessInit, ReadDialog, ThicknessChanged, IDC_FROM})) {
        Mod_EndUpdate();
        return true;
    }
    // The result is kept so that Mod_EndUpdate runs after success and failure alike.
    const bool ok = Mod_ApplyVariableThickness(s_params);
    Mod_EndUpdate();
    return ok;
}
