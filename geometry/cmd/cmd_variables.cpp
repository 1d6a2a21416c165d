// The Define Variables dialog (39) with its field reader, and its command; reading and storing
// variables is in geometry/geom_variables.cpp.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "core/util/expr_eval.h"
#include "core/util/txt_format.h"
#include "geometry/text_variable_commands.h"
#include "geometry/cmd/text_variable_cmd.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t DLG_VARIABLES = 39;
constexpr int32_t F_NAME = 19000, F_DEFINITION = 11401, F_RESULT = 30000, B_RESULT = 12001;
constexpr int32_t VARIABLE_SET = 1;

VariableRecord g_variableRecord;

}  // namespace

bool Geom_VariableReadFields(HWND dlg, bool askReplace, bool full)
{
    char name[VARIABLE_DEFINITION_CHARS] = {0}, def[VARIABLE_DEFINITION_CHARS] = {0};
    Dlg_GetText(dlg, F_NAME, name, VARIABLE_NAME_CHARS);
    Dlg_GetText(dlg, F_DEFINITION, def, VARIABLE_DEFINITION_CHARS);
    int32_t id = 0;
    const GeomVariableRead r = Geom_ReadVariable(name, def, askReplace, full, &g_variableRecord, &id);
    if (r != GEOM_VAR_OK) {
        std::memset(&g_variableRecord, 0, sizeof g_variableRecord);
        Win_SetDlgItemText(dlg, F_RESULT, "");
        return false;
    }
    Win_SetDlgItemText(dlg, F_RESULT, Txt_FormatRealFirst(g_variableRecord.value, 15, 10, true));
    return true;
}

namespace {

// The name field changed: show the definition and value of an existing variable.
void ShowNamed(HWND dlg)
{
    Win_SetDlgItemText(dlg, F_DEFINITION, "");
    char name[VARIABLE_DEFINITION_CHARS] = {0};
    Dlg_GetText(dlg, F_NAME, name, VARIABLE_NAME_CHARS);
    int32_t id = 0;
    VariableRecord r;
    if (Expr_VariableId(name, &id) && Db_Read(id, &r, VARIABLE_SET)) {
        Win_SetDlgItemText(dlg, F_DEFINITION, r.definition);
        Win_SetDlgItemText(dlg, F_RESULT, Txt_FormatRealFirst(r.value, 15, 10, true));
    } else {
        Win_SetDlgItemText(dlg, F_RESULT, Txt_FormatRealFirst(0.0, 15, 10, true));
    }
}

}  // namespace

intptr_t Geom_VariablesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    (void)l;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_FillVariableCombo(dlg, F_NAME);
        char name[VARIABLE_NAME_CHARS];
        Geom_ProposeVariableName(name);
        Win_SetDlgItemText(dlg, F_NAME, name);
        Win_SetFocus(Win_GetDlgItem(dlg, F_DEFINITION));
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(w) == F_NAME && (HIWORD(w) == CBN_SELCHANGE || HIWORD(w) == CBN_KILLFOCUS)) {
            if (HIWORD(w) == CBN_SELCHANGE) Dlg_ComboSelToText(dlg, F_NAME);
            ShowNamed(dlg);
            return 1;
        }
        switch (LOWORD(w)) {
        case B_RESULT: Geom_VariableReadFields(dlg, false, false); return 1;
        case IDOK: {
            if (!Geom_VariableReadFields(dlg, true, true)) return 1;
            int32_t id = 0;
            char name[VARIABLE_NAME_CHARS];
            std::memcpy(name, g_variableRecord.name, sizeof name);
            if (Expr_VariableId(name, &id) && Geom_StoreVariable(id, &g_variableRecord)) Win_EndDialog(dlg, IDOK);
            return 1;
        }
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

bool Geom_VariablesCmd(HWND owner) { return Dlg_Modal(owner, DLG_VARIABLES, Geom_VariablesDlgProc) == IDOK; }
