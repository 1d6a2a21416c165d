// Define, Fill and Calculate of output vectors.
#include "results/output_calculate.h"
#include "results/cmd/output_calculate_cmd.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "geometry/text_variable_commands.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/cmd/output_commands.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    IDD_CALCULATE = 133,
    IDD_DEFINE = 135,
    IDC_SET_TEXT = 30000,
    IDC_VECTOR_TEXT = 30001,
    IDC_SET_LABEL = 17000,
    IDC_CALC_VECTOR_LABEL = 17001,
    IDC_TITLE = 11401,
    IDC_TITLE_LABEL = 17005,
    IDC_CALC_NODAL = 14001,
    IDC_CALC_ELEMENTAL = 14002,
    IDC_ID_VAR = 11001,
    IDC_SET_VAR = 11002,
    IDC_SET_VAR_LABEL = 17006,
    IDC_EQUATION = 10501,
    IDC_ELEMENT_ID = 11131,
    IDC_NODE_ID = 11101,
    IDC_VALUE = 10501,
    IDC_CALC_MORE = 12505,
};
constexpr int32_t CALC_SELECT_LIST = 1;

struct CalcDialogState {
    bool calculateForm;
    char equation[160];
    char idVariable[20];
    char setVariable[20];
    int32_t kind;
    char title[26];
};
CalcDialogState s_calc;

struct DefineState {
    int32_t set, vector, dataSet, kind;
};
DefineState s_define;

bool ValidName(const char* name)
{
    if (name[0] == '\0') return false;
    for (const char* p = name; *p; p++)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != ' ') return false;
    char buf[EXPR_VARIABLE_CHARS + 8];
    std::snprintf(buf, sizeof buf, "%s", name);
    int32_t id = 0;
    return std::strlen(name) <= EXPR_VARIABLE_CHARS && Expr_VariableId(buf, &id);
}

std::vector<int32_t> SelectedIds(int32_t list)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id))
        ids.push_back(id);
    return ids;
}

bool SelectEntities(int32_t type, std::vector<int32_t>* ids)
{
    if (Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type,
                           PROMPT_ENTER_TO_SELECT, DBT_ID_RANGES, CALC_SELECT_LIST, 1, DBT_ID_BITS, CALC_SELECT_LIST, 1,
                           1) <= 0)
        return false;
    *ids = SelectedIds(CALC_SELECT_LIST);
    return !ids->empty();
}

}  // namespace

bool Out_CalculateDlgRead(HWND dlg, bool final)
{
    if (!final) return true;
    if (s_calc.calculateForm) {
        s_calc.kind = OutCmd_Checked(dlg, IDC_CALC_ELEMENTAL) ? OUT_KIND_ELEMENTAL : OUT_KIND_NODAL;
        char title[DLG_TEXT_SIZE] = "";
        Dlg_GetText(dlg, IDC_TITLE, title, sizeof title);
        OutCmd_SetTitle(s_calc.title, title);
    }
    Dlg_GetText(dlg, IDC_EQUATION, s_calc.equation, sizeof s_calc.equation);
    struct Name {
        int32_t control;
        char* out;
        bool used;
    } names[2] = {{IDC_ID_VAR, s_calc.idVariable, true}, {IDC_SET_VAR, s_calc.setVariable, s_calc.calculateForm}};
    for (const Name& n : names) {
        if (!n.used) continue;
        char text[DLG_TEXT_SIZE] = "";
        Dlg_GetText(dlg, n.control, text, sizeof text);
        if (!ValidName(text)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_INVALID_VARIABLE, text);
            Dlg_RequestFocus(dlg, n.control);
            return false;
        }
        std::snprintf(n.out, 20, "%s", text);
        if (!Output_StoreIdVariable(n.out, 1.0)) return false;
    }
    // The equation is checked before anything is computed: the text before "..", in upper case
    // and without blanks, with the variables at 1.
    std::string check;
    for (const char* p = s_calc.equation; *p && !(p[0] == '.' && p[1] == '.'); p++)
        if (*p != ' ') check += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    double v = 0;
    if (check.empty() || !Expr_Evaluate(check.c_str(), &v)) {
        Dlg_RequestFocus(dlg, IDC_EQUATION);
        return false;
    }
    return true;
}

intptr_t Out_CalculateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const bool calc = s_calc.calculateForm;
        for (int32_t id :
             {IDC_TITLE, IDC_TITLE_LABEL, IDC_CALC_NODAL, IDC_CALC_ELEMENTAL, IDC_SET_VAR, IDC_SET_VAR_LABEL})
            Dlg_ShowEnable(dlg, id, calc);
        Dlg_ShowEnable(dlg, IDC_SET_LABEL, !calc);
        Dlg_ShowEnable(dlg, IDC_CALC_VECTOR_LABEL, !calc);
        if (!calc) {
            const ModelHeader* h = Db_Header();
            const int32_t set = h->activeId[DBT_OUTPUT_SET];
            Dlg_SetEntityTitle(dlg, IDC_SET_TEXT, DBT_OUTPUT_SET, SET_MAIN, set);
            Dlg_SetEntityTitle(dlg, IDC_VECTOR_TEXT, DBT_OUTPUT_VECTOR, set, h->activeId[DBT_OUTPUT_VECTOR]);
        }
        Win_CheckRadioButton(dlg, IDC_CALC_NODAL, IDC_CALC_ELEMENTAL, IDC_CALC_NODAL);
        Win_SetDlgItemText(dlg, IDC_ID_VAR, "i");
        Win_SetDlgItemText(dlg, IDC_SET_VAR, "case");
        Dlg_RequestFocus(dlg, IDC_EQUATION);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Out_CalculateDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Out_CalculateCmd()
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    const int32_t set = h->activeId[DBT_OUTPUT_SET], vector = h->activeId[DBT_OUTPUT_VECTOR];
    OutputVectorRecord r{};
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set) || !Out_ReadVector(set, vector, &r)) return false;
    std::vector<int32_t> ids;
    if (!SelectEntities(r.entityKind == OUT_KIND_ELEMENTAL ? DBT_ELEMENT : DBT_NODE, &ids)) return false;
    s_calc = CalcDialogState{};
    s_calc.calculateForm = false;
    if (Dlg_Modal(Shell_MainWindow(), IDD_CALCULATE, Out_CalculateDlgProc) != IDOK) return false;
    return Output_FillVector(set, vector, ids, s_calc.idVariable, s_calc.equation, -1);
}

bool Out_CalculateSetsCmd()
{
    std::vector<int32_t> sets;
    if (!SelectEntities(DBT_OUTPUT_SET, &sets)) return false;
    s_calc = CalcDialogState{};
    s_calc.calculateForm = true;
    if (Dlg_Modal(Shell_MainWindow(), IDD_CALCULATE, Out_CalculateDlgProc) != IDOK) return false;
    if (Output_CalculateVectorId(sets) == 0) return false;
    std::vector<int32_t> ids;
    if (!SelectEntities(s_calc.kind == OUT_KIND_ELEMENTAL ? DBT_ELEMENT : DBT_NODE, &ids)) return false;
    return Output_CalculateSets(sets, ids, s_calc.kind, s_calc.title, s_calc.idVariable, s_calc.setVariable,
                                s_calc.equation) != 0;
}

bool Out_DefineDlgRead(HWND dlg, bool final, int32_t* dataSet, int32_t* entityId, double* value)
{
    (void) final;
    OutputVectorRecord r{};
    if (!Out_ReadVector(s_define.set, s_define.vector, &r)) return false;
    *dataSet = r.dataSet;
    if (!Dlg_GetRealInRange(-DLG_REAL_LIMIT, DLG_REAL_LIMIT, dlg, IDC_VALUE, value)) return false;
    const int32_t type = r.entityKind == OUT_KIND_ELEMENTAL ? DBT_ELEMENT : DBT_NODE;
    const int32_t field = type == DBT_ELEMENT ? IDC_ELEMENT_ID : IDC_NODE_ID;
    if (!Dlg_GetEntityId(0, type, SET_MAIN, dlg, field, entityId)) return false;
    const int32_t next = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, *entityId, 1);
    if (Id_IsNone(next)) Dlg_ClearField(dlg, field);
    else Dlg_SetInt(dlg, field, next);
    Dlg_RequestFocus(dlg, field);
    return true;
}

intptr_t Out_DefineDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetEntityTitle(dlg, IDC_SET_TEXT, DBT_OUTPUT_SET, SET_MAIN, s_define.set);
        Dlg_SetEntityTitle(dlg, IDC_VECTOR_TEXT, DBT_OUTPUT_VECTOR, s_define.set, s_define.vector);
        const bool elemental = s_define.kind == OUT_KIND_ELEMENTAL;
        Dlg_ShowEnable(dlg, IDC_ELEMENT_ID, elemental);
        Dlg_ShowEnable(dlg, IDC_ELEMENT_ID - 1, elemental);
        Dlg_ShowEnable(dlg, IDC_NODE_ID, !elemental);
        Dlg_ShowEnable(dlg, IDC_NODE_ID - 1, !elemental);
        Dlg_RequestFocus(dlg, elemental ? IDC_ELEMENT_ID : IDC_NODE_ID);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK || id == IDC_CALC_MORE) {
            int32_t ds = 0, entity = 0;
            double value = 0;
            if (Out_DefineDlgRead(dlg, true, &ds, &entity, &value)) {
                float old = 0;
                bool store = true;
                if (Out_GetValue(ds, entity, &old))
                    store = Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_UPDATE_EXISTING,
                                    OutCmd_String(OUTCMD_MSG_OUTPUT_DATA)) == 1;
                if (store && OutCmd_PutValue(ds, entity, value) && id == IDOK) Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Out_DefineVectorCmd()
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    s_define = DefineState{};
    s_define.set = h->activeId[DBT_OUTPUT_SET];
    s_define.vector = h->activeId[DBT_OUTPUT_VECTOR];
    OutputVectorRecord r{};
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, s_define.set) || !Out_ReadVector(s_define.set, s_define.vector, &r))
        return false;
    s_define.kind = r.entityKind;
    Dlg_Modal(Shell_MainWindow(), IDD_DEFINE, Out_DefineDlgProc);
    if (!Out_ReadVector(s_define.set, s_define.vector, &r)) return false;
    return Out_FinishVector(s_define.set, s_define.vector, true, &r);
}
