// The Equation Editor and the control keys of dialog fields.
#include "app/equation_editor.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <cstring>

#include "app/commands/cmd_dispatch.h"
#include "app/help.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "editing/check/check_tools.h"
#include "editing/check/cmd/check_tools_cmd.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/records/variable_record.h"
#include "core/shell.h"
#include "geometry/geom_messages.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/util/expr_eval.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "views/workplane.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_help.h"

namespace {

// Some of these IDs are used as ranges, so their numeric order matters. Win_CheckRadioButton
// treats EQU_STORED to EQU_EQUATION as one radio group, Ctrl+L takes each ID from 11220 to 11237
// for a material field, and a coordinate triple is an X field with the two IDs after it.
enum : int32_t {
    EQU_DLG = 147,
    EQU_VARIABLES = 18000,
    EQU_OPERATORS = 18001,
    EQU_FUNCTIONS = 18002,
    EQU_KINDS = 18003,
    EQU_STORED = 14001,
    EQU_CURRENT = 14002,
    EQU_EQUATION = 14003,
    EQU_INSERT_VARIABLE = 12001,
    EQU_INSERT_OPERATOR = 12002,
    EQU_INSERT_FUNCTION = 12003,
    EQU_CALCULATE = 12005,
    EQU_SAVE_NAME = 11820,
    EQU_RESULT = 30000,
    EQU_EXPRESSION = 11801,
    EQU_TITLE_SELECT_ID = 20613,
    EQU_FIRST_MATERIAL_FIELD = 11220,
    EQU_LAST_MATERIAL_FIELD = 11237,
    EQU_LAYER_FIELD = 11503,
    EQU_SELECTION_FIELD = 11701,
    EQU_FIRST_TRIPLE = 10011,  // X fields of the coordinate triples: 10011, 10021, 10031, 10041
    EQU_LAST_TRIPLE = 10041,
    EQU_TRIPLE_STEP = 10,
};

// The control characters of the field keys.
enum : int32_t {
    // WM_CHAR delivers Ctrl with a letter as the letter's place in the alphabet, A as 1 and Z as
    // 26. Letters not listed here, such as C, V and X, still reach the edit control, so the
    // clipboard keys keep working. Ctrl+Z is taken and no longer reaches the control's own undo.
    EQU_CTRL_A = 1,
    EQU_CTRL_D = 4,
    EQU_CTRL_E = 5,
    EQU_CTRL_F = 6,
    EQU_CTRL_G = 7,
    EQU_CTRL_L = 12,
    EQU_CTRL_N = 14,
    EQU_CTRL_P = 16,
    EQU_CTRL_S = 19,
    EQU_CTRL_T = 20,
    EQU_CTRL_W = 23,
    EQU_CTRL_Z = 26,
};

// Entity types whose IDs Ctrl+L picks into the ID field of the selection dialog.
const int32_t kPickableSelectionTypes[] = {9, 10, 11, 12, 17, 22, 24, 28, 33, 35, 39, 58};

// Apart from "()" the entries are one character long. The caret moves back by the length less one,
// so it ends after "+" but inside "()".
const char* const kOperators[] = {"+", "-", "*", "/", "()"};
// These are templates as well as list entries. Equ_FunctionInsertion looks for "->" as the place
// of an entity kind code and for "(" as the place of the caret, so a new entry must keep that
// form.
const char* const kFunctions[] = {
    "COS()",  "SIN()",   "TAN()",   "LOG()",   "LN()",      "INT()",     "RND()",     "SQR()",      "SQRT()",
    "ATAN()", "ASIN()",  "ACOS()",  "ABS()",   "EXP()",     "POW(;)",    "VEC(;;)",   "XND()",      "YND()",
    "ZND()",  "XPT()",   "YPT()",   "ZPT()",   "XEL()",     "YEL()",     "ZEL()",     "XEF(;)",     "YEF(;)",
    "ZEF(;)", "ELND(;)", "MIN(;)",  "MAX(;)",  "ACTID(->)", "MINID(->)", "MAXID(->)", "NEXTID(->)", "COUNT(->)",
    "PID()",  "MID()",   "MLAM(;)", "PROP(;)", "MAT(;)",
};

struct EquState {
    // Valid only while App_ShowEquationEditor runs its modal dialog. With 0, StoreAndClose can
    // still save a variable but writes no expression back.
    HWND targetField;
    WNDPROC editProc;
    WNDPROC comboProc;
    WNDPROC listProc;
    WNDPROC buttonProc;
};
EquState g_Equ{};

// An empty string stands for no selection as well as for a list box error, since LB_ERR is
// negative. Callers then insert nothing or use no kind code.
std::string ListText(HWND dlg, int32_t id)
{
    const LRESULT sel = Win_SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0);
    if (sel < 0) return "";
    const LRESULT len = Win_SendDlgItemMessage(dlg, id, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    if (len < 0) return "";
    // LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes, hence the extra byte.
    // The length may also be larger than the text, so the string is cut at the zero afterwards.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    Win_SendDlgItemMessage(dlg, id, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Inserts text at the caret of the expression and moves the caret back by caretBack.
void InsertAtCaret(HWND dlg, const std::string& text, int32_t caretBack)
{
    // Selected text is replaced, not kept beside the insertion. The 1 lets the user undo the
    // insertion.
    Win_SendDlgItemMessage(dlg, EQU_EXPRESSION, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(text.c_str()));
    if (caretBack > 0) {
        const LRESULT sel = Win_SendDlgItemMessage(dlg, EQU_EXPRESSION, EM_GETSEL, 0, 0);
        // After the replacement the selection is empty and its end lies behind the inserted text.
        // "POW(;)" put into an empty field ends at 6; with caretBack 2 the caret goes to 4,
        // between "(" and ";".
        const int32_t end = HIWORD(sel) - caretBack;
        Win_SendDlgItemMessage(dlg, EQU_EXPRESSION, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    Win_SetFocus(Win_GetDlgItem(dlg, EQU_EXPRESSION));
}

void InsertVariable(HWND dlg)
{
    std::string name = ListText(dlg, EQU_VARIABLES);
    if (name.empty()) return;
    // Everything up to and including the first ".." is a list prefix and not part of the name:
    // "5..WIDTH" becomes "WIDTH".
    if (const size_t dots = name.find(".."); dots != std::string::npos) name = name.substr(dots + 2);
    // In this mode the variable's stored definition text is inserted instead of a reference to it,
    // so later changes to the variable don't reach the expression. If the name can't be resolved
    // or the record can't be read, nothing is inserted.
    if (Win_IsDlgButtonChecked(dlg, EQU_EQUATION) == 1) {
        char key[VARIABLE_NAME_CHARS + 1];
        std::snprintf(key, sizeof key, "%s", name.c_str());
        int32_t id = 0;
        VariableRecord v{};
        if (Expr_VariableId(key, &id) && Db_Read(id, &v, 1)) InsertAtCaret(dlg, v.definition, 0);
        return;
    }
    // The prefix selects how the variable is referred to: "@WIDTH" when EQU_CURRENT is checked,
    // "!WIDTH" otherwise.
    InsertAtCaret(dlg, (Win_IsDlgButtonChecked(dlg, EQU_CURRENT) == 1 ? "@" : "!") + name, 0);
}

void InsertFunction(HWND dlg)
{
    const std::string function = ListText(dlg, EQU_FUNCTIONS);
    if (function.empty()) return;
    int32_t code = 0;
    const std::string kind = ListText(dlg, EQU_KINDS);
    // Kind entries begin with their code, and atoi stops at the first dot: "3..Name" gives 3. The
    // code is passed for every function but has an effect only on those with "->".
    if (!kind.empty()) code = std::atoi(kind.c_str());
    std::string text;
    int32_t back = 0;
    Equ_FunctionInsertion(function.c_str(), code, &text, &back);
    InsertAtCaret(dlg, text, back);
}

// All checks and the question come before the first write. Returning false leaves the dialog open,
// with neither the variable nor the target field changed.
bool StoreAndClose(HWND dlg)
{
    char expression[VARIABLE_DEFINITION_CHARS + 1] = "";
    Win_GetDlgItemText(dlg, EQU_EXPRESSION, expression, VARIABLE_DEFINITION_CHARS);
    double value = 0.0;
    // The expression must evaluate even when no variable is to be saved, so a text that yields no
    // number never reaches the target field from here.
    if (!Dlg_GetReal(dlg, EQU_EXPRESSION, &value)) return false;
    char name[VARIABLE_NAME_CHARS + 1] = "";
    Win_GetDlgItemText(dlg, EQU_SAVE_NAME, name, sizeof name);
    // A blank inside the name is refused here, although the evaluator itself would drop it and
    // store the name run together; blanks around it are ignored, and a blank field saves nothing.
    char typed[VARIABLE_NAME_CHARS + 1];
    // The trimmed copy serves only the character check; the lookup and the record use name as it
    // was read.
    std::snprintf(typed, sizeof typed, "%s", name);
    size_t end = std::strlen(typed);
    while (end > 0 && typed[end - 1] == ' ') typed[--end] = '\0';
    // After the leading blanks this points at the zero for an empty or blank field, which skips
    // saving. Otherwise it moves on to the first character that isn't a letter, digit or
    // underscore. For "A B" it stops at the blank, and the message gets the blank and "B".
    const char* bad = typed;
    while (*bad == ' ') ++bad;
    if (*bad != '\0') {
        while (*bad != '\0' && (std::isalnum(static_cast<unsigned char>(*bad)) || *bad == '_')) ++bad;
        int32_t id = 0;
        // A name of allowed characters can still be refused by Expr_VariableId. In that case bad
        // stands on the zero, and the second character must not be read beyond it.
        if (*bad != '\0' || !Expr_VariableId(name, &id)) {
            // The message shows the first character that is not allowed and the one after it.
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_VARIABLE, *bad, *bad != '\0' ? bad[1] : '\0');
            Dlg_RequestFocus(dlg, EQU_SAVE_NAME);
            return false;
        }
        VariableRecord old{};
        int32_t oldId = id;
        // The ID found for the name may already hold a variable of another name, and only then is
        // the user asked. The same name, compared without regard to case, is overwritten without a
        // question. Any answer other than 1 keeps the dialog open.
        if (Db_Read(oldId, &old, 1) && strcasecmp(old.name, name) != 0 &&
            Msg_Ask(MB_YESNO, MSG_ASK_REPLACE_VARIABLE, old.name, name) != 1)
            return false;
        // The record is built from zero and not from the old one, so nothing of a replaced
        // variable survives except its ID.
        VariableRecord v{};
        v.value = value;
        std::snprintf(v.name, sizeof v.name, "%s", name);
        // The text is kept beside its value so that InsertVariable can insert the definition
        // later.
        std::snprintf(v.definition, sizeof v.definition, "%s", expression);
        Db_Write(id, &v, 1);
    }
    // The field receives the expression itself and not its value, so it must be evaluated again
    // when the field is read.
    if (g_Equ.targetField != 0) Win_SetWindowText(g_Equ.targetField, expression);
    Win_EndDialog(dlg, IDOK);
    return true;
}

void FillLists(HWND dlg)
{
    Dlg_FillVariableList(dlg, EQU_VARIABLES);
    for (const char* op : kOperators)
        Win_SendDlgItemMessage(dlg, EQU_OPERATORS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(op));
    for (const char* f : kFunctions)
        Win_SendDlgItemMessage(dlg, EQU_FUNCTIONS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
    // Codes must run without a gap from 1, because the first code without an entity type ends the
    // list.
    for (int32_t code = 1;; ++code) {
        const int32_t type = Expr_EntityTypeOfCode(code);
        if (type == 0) break;
        char item[64];
        // The number in front is what InsertFunction reads back, so the entry must begin with it.
        std::snprintf(item, sizeof item, "%d..%s", code, Shell_EntityTypeName(type));
        Win_SendDlgItemMessage(dlg, EQU_KINDS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // With a kind preselected, a "(->)" function gets a code even if the user never touches this
    // list.
    Win_SendDlgItemMessage(dlg, EQU_KINDS, LB_SETCURSEL, 0, 0);
}

// F1 in any control: the help of the command whose dialog it is.
bool HelpKey(UINT msg, WPARAM w)
{
    // The replacement control procedures call this first. True means the key is used up and must
    // not go on to the class procedure.
    if (msg != WM_KEYDOWN || w != VK_F1) return false;
    Help_Show(false, HELP_CONTEXT, static_cast<uintptr_t>(Cmd_CurrentCommand()), true);
    return true;
}

// The entity type Ctrl+L picks for a control ID (selectionType: the selection dialog's type), 0 none.
int32_t PickTypeOfField(int32_t controlId, int32_t selectionType)
{
    // Material and layer fields are known by their ID alone. The selection field has no type of
    // its own and takes the one the selection dialog is working on, provided it is in the list of
    // pickable types.
    if (controlId >= EQU_FIRST_MATERIAL_FIELD && controlId <= EQU_LAST_MATERIAL_FIELD) return DBT_MATERIAL;
    if (controlId == EQU_LAYER_FIELD) return DBT_LAYER;
    if (controlId != EQU_SELECTION_FIELD) return 0;
    for (int32_t t : kPickableSelectionTypes)
        if (t == selectionType) return t;
    return 0;
}

// The X field of the coordinate triple holding controlId, 0 when it is none.
int32_t CoordinateTripleStart(int32_t controlId)
{
    // For 10022 the first triple ends at 10013, the second covers 10021 to 10023, and the result
    // is 10021. 10024 lies between two triples and gives 0.
    for (int32_t x = EQU_FIRST_TRIPLE; x <= EQU_LAST_TRIPLE; x += EQU_TRIPLE_STEP)
        if (controlId >= x && controlId <= x + 2) return x;
    return 0;
}

// A measurement into the field (width 10, 7 significant digits); a cancelled one leaves it.
void MeasureIntoField(HWND field, void (*measure)(HWND, double*))
{
    // NaN marks "nothing measured". Zero could not serve, because it is a possible distance or
    // angle.
    double value = std::numeric_limits<double>::quiet_NaN();
    HWND dlg = Win_GetParent(field);
    measure(dlg, &value);
    if (!std::isnan(value)) Dlg_SetReal(dlg, Win_GetDlgCtrlID(field), value, 10, 7);
}

void FunctionIntoField(HWND field)
{
    HWND dlg = Win_GetParent(field);
    // Without a model header, or with no function stored, the upper limit passed to the selection
    // is 0.
    const int32_t highest = Db_Header() != nullptr ? Db_Header()->highestId[DBT_FUNCTION] : 0;
    const int32_t id = Dlg_SelectEntity(dlg, DBT_FUNCTION, PROMPT_SELECT_ONE, 0, highest > 0 ? highest : 0, 1);
    if (id > 0) Dlg_SetEntityTitle(dlg, Win_GetDlgCtrlID(field), DBT_FUNCTION, SET_MAIN, id);
}

// The Ctrl-letter keys of edit fields; false for a character the class procedure should have.
bool ControlKey(HWND field, int32_t ch)
{
    // A handled key returns true even when its dialog was cancelled or it only beeped, so the
    // control character never reaches the edit control.
    switch (ch) {
    case EQU_CTRL_A: MeasureIntoField(field, Check_AngleCmd); return true;
    case EQU_CTRL_D: MeasureIntoField(field, Check_DistanceCmd); return true;
    case EQU_CTRL_E: App_ShowEquationEditor(field); return true;
    case EQU_CTRL_F: FunctionIntoField(field); return true;
    case EQU_CTRL_G: Pick_SetSnapMode(SNAP_GRID, true); return true;
    case EQU_CTRL_L: Equ_PickIdIntoField(field); return true;
    case EQU_CTRL_N: Pick_SetSnapMode(SNAP_NODE, true); return true;
    case EQU_CTRL_P: Pick_SetSnapMode(SNAP_POINT, true); return true;
    case EQU_CTRL_S: Pick_SetSnapMode(SNAP_SCREEN, true); return true;
    case EQU_CTRL_T: Pick_SnapOptionsCmd(Win_GetParent(field)); return true;
    case EQU_CTRL_W:
        // While a workplane is being defined the command must not be started again from one of its
        // own fields; the key then goes to the edit control.
        if (Pick_WorkplaneDefining()) return false;
        Pick_WorkplaneCmd(Win_GetParent(field), 0);
        return true;
    case EQU_CTRL_Z: Equ_LocateIntoXyz(field); return true;
    default: return false;
    }
}

}  // namespace

void Equ_FunctionInsertion(const char* function, int32_t kindCode, std::string* text, int32_t* caretBack)
{
    std::string f = function != nullptr ? function : "";
    *caretBack = 0;
    // The arrow is tested first because these templates contain "(" too. "COUNT(->)" with code 3
    // becomes "COUNT(3)" with the caret at the end; without a code it becomes "COUNT()" with the
    // caret one back. "VEC(;;)" goes the other way: 7 - 3 - 1 = 3 back, just after "(".
    if (const size_t arrow = f.find("->"); arrow != std::string::npos) {
        if (kindCode > 0) {
            f.replace(arrow, 2, std::to_string(kindCode));
        } else {
            f.erase(arrow, 2);
            *caretBack = 1;
        }
    } else if (const size_t open = f.find('('); open != std::string::npos) {
        *caretBack = static_cast<int32_t>(f.size() - open - 1);
    }
    *text = f;
}

intptr_t App_ShowEquationEditor(HWND field)
{
    // Must be set before the modal call, since StoreAndClose reads it while the dialog is still
    // running. It is cleared afterwards so that no handle of a closed dialog is kept.
    g_Equ.targetField = field;
    HWND owner = field != 0 ? Win_GetParent(field) : 0;
    const intptr_t result = Dlg_Modal(owner, EQU_DLG, Equ_DlgProc);
    g_Equ.targetField = 0;
    return result;
}

intptr_t Equ_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        FillLists(dlg);
        Win_CheckRadioButton(dlg, EQU_STORED, EQU_EQUATION, EQU_STORED);
        Dlg_InitPlacement(dlg, 0, 2);
        Dlg_LimitText(dlg, EQU_EXPRESSION, VARIABLE_DEFINITION_CHARS + 1);
        Dlg_LimitText(dlg, EQU_SAVE_NAME, VARIABLE_NAME_CHARS + 1);
        Win_SetFocus(Win_GetDlgItem(dlg, EQU_EXPRESSION));
        Win_SendDlgItemMessage(dlg, EQU_EXPRESSION, EM_SETSEL, 0, -1);
        // Returning 0 tells the dialog manager that the focus has been set here; otherwise it
        // would move it to its own first control.
        return 0;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        if (id == EQU_CALCULATE) {
            double value = 0.0;
            // If the expression yields no number, the result field is left alone and the focus is
            // not moved here.
            if (Dlg_GetReal(dlg, EQU_EXPRESSION, &value)) {
                Dlg_SetReal(dlg, EQU_RESULT, value, 15, 10);
                Win_SetFocus(Win_GetDlgItem(dlg, EQU_EXPRESSION));
            }
        } else if (id == EQU_EXPRESSION && code == EN_CHANGE) {
            // A result belongs to the text it was calculated from, so any edit, including an
            // insertion from the lists, clears it.
            Win_SetDlgItemText(dlg, EQU_RESULT, "");
        } else if (id == EQU_INSERT_VARIABLE || (id == EQU_VARIABLES && code == LBN_DBLCLK)) {
            InsertVariable(dlg);
        } else if (id == EQU_INSERT_OPERATOR || (id == EQU_OPERATORS && code == LBN_DBLCLK)) {
            const std::string op = ListText(dlg, EQU_OPERATORS);
            if (!op.empty()) InsertAtCaret(dlg, op, static_cast<int32_t>(op.size()) - 1);
        } else if (id == EQU_INSERT_FUNCTION || ((id == EQU_FUNCTIONS || id == EQU_KINDS) && code == LBN_DBLCLK)) {
            InsertFunction(dlg);
        } else if (id == IDOK) {
            // The return value isn't needed: on failure the dialog simply stays open.
            StoreAndClose(dlg);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

void Equ_InstallFieldProcs()
{
    WinClassInfo info{};
    if (Win_GetClassInfo("Edit", &info)) g_Equ.editProc = info.proc;
    if (Win_GetClassInfo("ComboBox", &info)) g_Equ.comboProc = info.proc;
    if (Win_GetClassInfo("ListBox", &info)) g_Equ.listProc = info.proc;
    if (Win_GetClassInfo("Button", &info)) g_Equ.buttonProc = info.proc;
    // The replacements pass messages on through these four pointers, so they are installed only
    // when all four are known. If one look-up fails, the controls keep their system procedures.
    // Dialogs must be opened after this for their fields to have the extra keys.
    if (g_Equ.editProc && g_Equ.comboProc && g_Equ.listProc && g_Equ.buttonProc) {
        Dlg_SetControlProcs(Ui_EditProc, Ui_ButtonProc, Ui_ListBoxProc, Ui_ComboBoxProc);
        Dlg_SetComboEditProc(Ui_ComboEditProc);
    }
}

void Equ_PickIdIntoField(HWND field)
{
    HWND dlg = Win_GetParent(field);
    // The control ID decides first; the selection dialog's type counts only for its own ID field.
    const int32_t type = PickTypeOfField(Win_GetDlgCtrlID(field), Sel_State().entityType);
    if (type == 0) {
        Win_MessageBeep(0);
        return;
    }
    const int32_t id = Dlg_SelectEntity(dlg, type, EQU_TITLE_SELECT_ID, 0, 0, 1);
    // An ID of 0 or less means that nothing was chosen, and the field keeps its text.
    if (id > 0) Dlg_SetInt(dlg, Win_GetDlgCtrlID(field), id);
}

void Equ_LocateIntoXyz(HWND field)
{
    // The Locate dialog has edit fields of its own, so this keeps Ctrl+Z from opening a second one
    // on top of it.
    if (Dlg_InputMethodState()->locateOpen) return;
    const int32_t first = CoordinateTripleStart(Win_GetDlgCtrlID(field));
    if (first == 0) {
        Win_MessageBeep(0);
        return;
    }
    HWND dlg = Win_GetParent(field);
    double xyz[3] = {0.0, 0.0, 0.0};
    // A cancelled Locate leaves all three fields unchanged.
    if (!Dlg_Locate(dlg, 0, 0, &xyz[0], &xyz[1], &xyz[2], nullptr)) return;
    // The key works from any field of the triple: pressed in 10022, it fills 10021, 10022 and
    // 10023 and moves the focus to the tab stop after 10023.
    for (int32_t i = 0; i < 3; ++i) Dlg_SetReal(dlg, first + i, xyz[i], 12, 9);
    if (HWND next = Win_GetNextDlgTabItem(dlg, Win_GetDlgItem(dlg, first + 2), false)) Win_SetFocus(next);
}

LRESULT Ui_EditProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (HelpKey(msg, w)) return 0;
    // Only WM_CHAR is examined, since that is where the control characters arrive. Returning 0
    // without the call below keeps the character from the edit control.
    if (msg == WM_CHAR && ControlKey(h, static_cast<int32_t>(w))) return 0;
    return Win_CallWindowProc(g_Equ.editProc, h, msg, w, l);
}

// The edit field inside a combo box has the focus while its combo box is used: it answers F1
// like the combo box and leaves every other key to the system's edit procedure.
LRESULT Ui_ComboEditProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (HelpKey(msg, w)) return 0;
    return Win_CallWindowProc(g_Equ.editProc, h, msg, w, l);
}

LRESULT Ui_ComboBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (HelpKey(msg, w)) return 0;
    // Each replacement must forward to the saved procedure of its own class, because the system
    // procedures rely on their own control's data.
    return Win_CallWindowProc(g_Equ.comboProc, h, msg, w, l);
}

LRESULT Ui_ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (HelpKey(msg, w)) return 0;
    return Win_CallWindowProc(g_Equ.listProc, h, msg, w, l);
}

LRESULT Ui_ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (HelpKey(msg, w)) return 0;
    return Win_CallWindowProc(g_Equ.buttonProc, h, msg, w, l);
}
