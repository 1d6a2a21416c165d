// Dialog 247, Function Definition: the title, type and points of a function, built in the
// working list by single values, ramps, equations, range edits, the clipboard, another function
// or the library; OK stores the function with the working list as its points.
#include "loads/functions/cmd/func_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/variable_record.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/util/expr_eval.h"
#include "loads/functions/func_messages.h"
#include "loads/functions/func_points.h"
#include "loads/loads_hooks.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t IDD_FUNCTION = 247;
constexpr int32_t IDC_FUNC_ID = 11500, IDC_FUNC_TITLE = 11407, IDC_TYPE = 19000, IDC_X_AXIS = 30000, IDC_Y_AXIS = 30001;
constexpr int32_t IDC_FUNC_LIST = 18000, IDC_METHOD_FIRST = 14001, IDC_METHOD_LAST = 14006;
constexpr int32_t IDC_X = 11401, IDC_Y = 11402, IDC_TO_X = 11403, IDC_TO_Y = 11404, IDC_DELTA_X = 11405;
constexpr int32_t IDC_X_VARIABLE = 11406;
constexpr int32_t IDC_LABEL_X = 17000, IDC_LABEL_Y = 17001, IDC_LABEL_TO_Y = 17003;
constexpr int32_t IDC_FUNC_MORE = 12505, IDC_GET = 12001, IDC_PUT = 12002, IDC_FUNC_DELETE = 12506,
                  IDC_FUNC_RESET = 12504;
constexpr int32_t IDC_LOAD = 12507, IDC_FUNC_COPY = 12508, IDC_SAVE = 12509;
constexpr int32_t STR_FUNCTION = 21356;
constexpr double FUNC_TINY = 1e-15;
constexpr int32_t COUNT_LIMIT = 99999999;

enum Method : int32_t { M_SINGLE = 0, M_RAMP, M_EQUATION, M_PHASE, M_MAGNITUDE, M_PERIODIC };

struct FuncDialogState {
    int32_t funcId;
    FunctionRecord rec;
    bool edit;       // the ID is fixed
    bool moreArmed;  // the fields hold an entry not yet added
};
FuncDialogState s_fd;
const FuncLibraryHooks* s_library = nullptr;

int32_t CheckedMethod(HWND dlg) { return Dlg_GetRadio(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, 0); }

void CheckMethod(HWND dlg, int32_t method)
{
    Win_CheckRadioButton(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, IDC_METHOD_FIRST + method);
}

void SetMore(HWND dlg, bool armed)
{
    s_fd.moreArmed = armed;
    Dlg_Enable(dlg, IDC_FUNC_MORE, armed);
}

bool YIsFunction(int32_t type) { return type == 5 || type == 10 || type == 15; }

void FormatValue(double v, bool whole, char* out)
{
    if (whole) std::snprintf(out, TXT_RING_CHARS, "%s", Txt_FormatInt(static_cast<int32_t>(std::lround(v))));
    else Txt_FormatRealTo(v, 12, 7, out);
    Txt_ResetRing();
}

void SetLabel(HWND dlg, int32_t id, const char* text) { Win_SetDlgItemText(dlg, id, text); }

// Moves the text of one field into another and clears the source.
void MoveText(HWND dlg, int32_t from, int32_t to)
{
    char text[DLG_TEXT_SIZE] = "";
    Win_GetDlgItemText(dlg, from, text, sizeof text);
    Win_SetDlgItemText(dlg, to, text);
    Dlg_ClearField(dlg, from);
}

bool ReadToX(HWND dlg, double from, double* toX)
{
    return Dlg_GetRealInRange(from + FUNC_TINY, DLG_REAL_LIMIT, dlg, IDC_TO_X, toX);
}

bool ReadFunctionRef(HWND dlg, int32_t id, double* value)
{
    int32_t f = 0;
    if (!Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, id, &f)) return false;
    *value = f;
    return true;
}

// The model variable name with value x (its text x itself), replacing one of that name.
bool WriteVariable(const char* name, int32_t varId, double x)
{
    VariableRecord v{};
    v.value = x;
    std::snprintf(v.name, sizeof v.name, "%s", name);
    char text[TXT_RING_CHARS];
    Txt_FormatRealTo(x, 10, 7, text);
    Txt_Trim(text);
    std::snprintf(v.definition, sizeof v.definition, "%s", text);
    int32_t at = varId;
    return Db_Write(at, &v);
}

bool AddEquation(HWND dlg, int32_t* last)
{
    double x = 0.0, toX = 0.0, dx = 0.0;
    if (!Dlg_GetReal(dlg, IDC_X, &x) || !ReadToX(dlg, x, &toX)) return false;
    if (!Dlg_GetRealInRange(FUNC_TINY, DLG_REAL_LIMIT, dlg, IDC_DELTA_X, &dx)) return false;
    char name[DLG_TEXT_SIZE] = "";
    Win_GetDlgItemText(dlg, IDC_X_VARIABLE, name, sizeof name);
    name[EXPR_VARIABLE_CHARS] = '\0';
    char shown[DLG_TEXT_SIZE];
    std::snprintf(shown, sizeof shown, "%s", name);
    int32_t varId = 0;
    if (!Expr_VariableId(name, &varId)) {
        char text[DLG_TEXT_SIZE + 80];
        std::snprintf(text, sizeof text, "Invalid Variable (%s). Only Use Characters A..Z (or a..z), 0..9 or _", shown);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
        Dlg_RequestFocus(dlg, IDC_X_VARIABLE);
        return false;
    }
    char expression[DLG_TEXT_SIZE] = "";
    Win_GetDlgItemText(dlg, IDC_Y, expression, sizeof expression);
    const double span = toX - x;
    const double steps = std::floor(span / dx * (1.0 + 1e-9));
    if (steps > 1e8) return false;
    const double x0 = x;
    if (!WriteVariable(name, varId, x0)) return false;
    for (int64_t i = 0; i <= static_cast<int64_t>(steps); i++) {
        double xi = x0 + static_cast<double>(i) * dx;
        if (std::fabs(xi - toX) <= 1e-9 * span) xi = toX;
        if (!WriteVariable(name, varId, xi)) return false;
        double y = 0.0;
        if (!Expr_Evaluate(expression, &y)) {
            Dlg_RequestFocus(dlg, IDC_Y);
            return false;
        }
        if (!Func_InsertWorkPoint(xi, y, last)) return false;
    }
    if (!WriteVariable(name, varId, x0 + (steps + 1.0) * dx)) return false;
    MoveText(dlg, IDC_TO_X, IDC_X);
    return true;
}

void ShowTypeList(HWND dlg, int32_t type)
{
    const int32_t count = Loads_Settings().ThermOnly == 2 ? 3 : FUNC_TYPE_COUNT;
    Dlg_ClearField(dlg, IDC_TYPE);
    for (int32_t code = 0; code < count; code++) {
        int32_t nameId = 0;
        Func_TypeStrings(code, &nameId, nullptr, nullptr);
        Dlg_AddListItemRes(dlg, IDC_TYPE, code, nameId, false, true);
    }
    Win_SendDlgItemMessage(dlg, IDC_TYPE, CB_SETCURSEL, static_cast<WPARAM>(type >= 0 && type < count ? type : 0), 0);
}

bool LoadPoints(int32_t funcId)
{
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, funcId)) {
        FunctionPointRecord p;
        int32_t at = id;
        if (!Db_Read(at, &p, funcId)) continue;
        int32_t point = 0;
        if (!Func_InsertWorkPoint(p.x, p.y, &point)) return false;
    }
    return true;
}

bool DeleteFunctionPoints(int32_t funcId)
{
    for (int32_t id = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_AFTER, funcId, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_AFTER, funcId, ID_MIN, 1)) {
        int32_t at = id;
        if (!Db_Delete(DBT_FUNCTION_POINT, at, funcId)) return false;
    }
    return true;
}

// Deletes the selected point; the points after it move down one ID.
void DeleteSelected(HWND dlg)
{
    const LRESULT row = Win_SendDlgItemMessage(dlg, IDC_FUNC_LIST, LB_GETCURSEL, 0, 0);
    const int32_t count = Func_WorkPointCount();
    if (row < 0 || row >= count) return;
    for (int32_t id = static_cast<int32_t>(row) + 1; id < count; id++) {
        PointListRecord p;
        int32_t at = id + 1;
        if (!Db_Read(at, &p)) return;
        at = id;
        if (!Db_Write(at, &p)) return;
    }
    int32_t last = count;
    Db_Delete(DBT_POINT_LIST, last);
    const int32_t select = static_cast<int32_t>(row) + 1 < count ? static_cast<int32_t>(row) + 1 : count - 1;
    Func_FillPointList(dlg, select);
}

// Writes the function under id with the working list as its points (for Save...).
bool StoreUnder(HWND dlg, int32_t id)
{
    int32_t keep = s_fd.funcId;
    const bool edit = s_fd.edit;
    s_fd.funcId = id;
    s_fd.edit = true;
    FunctionRecord rec = s_fd.rec;
    const bool ok = Func_StoreFromDialog(dlg, &s_fd.funcId, &rec, true);
    s_fd.funcId = keep;
    s_fd.edit = edit;
    return ok;
}

void SaveToLibrary(HWND dlg)
{
    if (s_library == nullptr || s_library->write == nullptr) return;
    if (!s_fd.moreArmed) Dlg_ClearField(dlg, IDC_X);
    const int32_t temp = s_fd.edit ? Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) : s_fd.funcId;
    char title[DLG_TEXT_SIZE] = "";
    Win_GetDlgItemText(dlg, IDC_FUNC_TITLE, title, sizeof title);
    Txt_Trim(title);
    if (title[0] == '\0') {
        char name[40] = "";
        Res_LoadString(STR_FUNCTION, name, sizeof name);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNTITLED_ENTITY, name);
        Dlg_RequestFocus(dlg, IDC_FUNC_TITLE);
        return;
    }
    if (Id_IsNone(temp) || Db_RecordExists(DBT_FUNCTION, SET_MAIN, temp)) return;
    if (StoreUnder(dlg, temp)) {
        FunctionRecord rec;
        int32_t at = temp;
        if (Db_Read(at, &rec)) s_library->write(&rec, temp);
    }
    DeleteFunctionPoints(temp);
    int32_t at = temp;
    Db_Delete(DBT_FUNCTION, at);
}

void OnCommand(HWND dlg, int32_t id, int32_t code)
{
    if (id >= IDC_X && id <= IDC_X_VARIABLE && code == EN_CHANGE) {
        SetMore(dlg, true);
    } else if (id >= IDC_METHOD_FIRST && id <= IDC_METHOD_LAST && code == BN_CLICKED) {
        Func_UpdateEntryControls(dlg);
        SetMore(dlg, true);
    } else if (id == IDC_TYPE && code == CBN_SELCHANGE) {
        Func_UpdateEntryControls(dlg);
        Func_FillPointList(dlg, 1);
    } else if (code != BN_CLICKED) {
        return;
    } else if (id == IDC_FUNC_MORE) {
        if (Func_AddEntries(dlg)) SetMore(dlg, false);
    } else if (id == IDC_GET) {
        Func_PasteFromClipboard();
        Func_FillPointList(dlg, 1);
    } else if (id == IDC_PUT) {
        Func_CopyToClipboard();
    } else if (id == IDC_FUNC_DELETE) {
        DeleteSelected(dlg);
    } else if (id == IDC_FUNC_RESET) {
        Func_ClearWorkList();
        Func_FillPointList(dlg, 0);
    } else if (id == IDC_LOAD) {
        FunctionRecord rec{};
        if (s_library != nullptr && s_library->read != nullptr && s_library->read(dlg, &rec)) {
            Func_ShowFunction(dlg, s_fd.funcId, &rec, false, false);
            Func_UpdateEntryControls(dlg);
            Func_FillPointList(dlg, 1);
        }
    } else if (id == IDC_FUNC_COPY) {
        const int32_t other = Dlg_SelectEntity(dlg, DBT_FUNCTION, PROMPT_SELECT_ONE, 0, 0, 0);
        FunctionRecord rec;
        int32_t at = other;
        if (other > 0 && Db_Read(at, &rec)) {
            Func_ShowFunction(dlg, other, &rec, true, true);
            Func_UpdateEntryControls(dlg);
        }
    } else if (id == IDC_SAVE) {
        SaveToLibrary(dlg);
    }
}

}  // namespace

void Func_SetLibraryHooks(const FuncLibraryHooks* hooks) { s_library = hooks; }

int32_t Func_DialogType(HWND dlg)
{
    const LRESULT at = Win_SendDlgItemMessage(dlg, IDC_TYPE, CB_GETCURSEL, 0, 0);
    if (at < 0) return 0;
    char text[DLG_TEXT_SIZE] = "";
    Win_SendDlgItemMessage(dlg, IDC_TYPE, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    const long code = std::strtol(text, nullptr, 10);
    return code >= 0 && code < FUNC_TYPE_COUNT ? static_cast<int32_t>(code) : 0;
}

void Func_AddListRow(HWND dlg, int32_t listId, double x, double y, bool select)
{
    const int32_t type = Func_DialogType(dlg);
    char xs[TXT_RING_CHARS], ys[TXT_RING_CHARS], row[2 * TXT_RING_CHARS + 2];
    FormatValue(x, type == 16, xs);
    FormatValue(y, YIsFunction(type), ys);
    std::snprintf(row, sizeof row, "%s\t%s", xs, ys);
    const LRESULT at = Win_SendDlgItemMessage(dlg, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    if (select && at >= 0) Win_SendDlgItemMessage(dlg, listId, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void Func_FillPointList(HWND dlg, int32_t selectPoint)
{
    Win_SendDlgItemMessage(dlg, IDC_FUNC_LIST, LB_RESETCONTENT, 0, 0);
    const int32_t count = Func_WorkPointCount();
    for (int32_t id = 1; id <= count; id++) {
        double x = 0.0, y = 0.0;
        if (Func_ReadWorkPoint(id, &x, &y)) Func_AddListRow(dlg, IDC_FUNC_LIST, x, y, id == selectPoint);
    }
    const bool any = count > 0;
    Dlg_Enable(dlg, IDC_FUNC_DELETE, any);
    Dlg_Enable(dlg, IDC_FUNC_RESET, any);
    const int32_t type = Func_DialogType(dlg);
    const bool ordinary = !(YIsFunction(type) || type == 16);
    if (!any && CheckedMethod(dlg) >= M_PHASE) {
        CheckMethod(dlg, M_SINGLE);
        Func_UpdateEntryControls(dlg);
    }
    for (int32_t id = IDC_METHOD_FIRST + M_PHASE; id <= IDC_METHOD_LAST; id++) Dlg_Enable(dlg, id, any && ordinary);
}

void Func_UpdateEntryControls(HWND dlg)
{
    const int32_t type = Func_DialogType(dlg);
    int32_t xLabel = 0, yLabel = 0;
    Func_TypeStrings(type, nullptr, &xLabel, &yLabel);
    char label[DLG_TEXT_SIZE], text[DLG_TEXT_SIZE + 8];
    Res_LoadString(xLabel, label, sizeof label);
    std::snprintf(text, sizeof text, "X - %s", label);
    Win_SetDlgItemText(dlg, IDC_X_AXIS, text);
    Res_LoadString(yLabel, label, sizeof label);
    std::snprintf(text, sizeof text, "Y - %s", label);
    Win_SetDlgItemText(dlg, IDC_Y_AXIS, text);
    const int32_t entryFields[] = {IDC_TO_X, IDC_TO_Y, IDC_DELTA_X, IDC_X_VARIABLE};
    if (YIsFunction(type) || type == 16) {
        CheckMethod(dlg, M_SINGLE);
        for (int32_t m = M_RAMP; m <= M_PERIODIC; m++)
            Dlg_Enable(dlg, IDC_METHOD_FIRST + m, YIsFunction(type) && m == M_PERIODIC && Func_WorkPointCount() > 0);
        for (int32_t id : entryFields) Dlg_Enable(dlg, id, false);
        SetLabel(dlg, IDC_LABEL_X, type == 16 ? "ID" : "&X");
        SetLabel(dlg, IDC_LABEL_Y, type == 16 ? "&Y" : "ID");
        return;
    }
    for (int32_t m = M_RAMP; m <= M_PERIODIC; m++) Dlg_Enable(dlg, IDC_METHOD_FIRST + m, true);
    SetLabel(dlg, IDC_LABEL_X, "&X");
    SetLabel(dlg, IDC_LABEL_Y, "&Y");
    SetLabel(dlg, IDC_LABEL_TO_Y, "To Y");
    // To X, To Y, Delta X, X Variable per method, then the labels of Y and To Y.
    static const bool kOn[6][4] = {{false, false, false, false}, {true, true, true, false},
                                   {true, false, true, true},    {true, true, false, false},
                                   {true, true, false, false},   {true, true, false, false}};
    const int32_t method = CheckedMethod(dlg);
    for (int32_t i = 0; i < 4; i++) Dlg_Enable(dlg, entryFields[i], kOn[method][i]);
    if (method == M_PHASE || method == M_MAGNITUDE) {
        SetLabel(dlg, IDC_LABEL_Y, "Scale");
        SetLabel(dlg, IDC_LABEL_TO_Y, "Add");
    } else if (method == M_PERIODIC) {
        SetLabel(dlg, IDC_LABEL_Y, "Inc X");
        SetLabel(dlg, IDC_LABEL_TO_Y, "Copies");
    }
}

void Func_ShowFunction(HWND dlg, int32_t funcId, const FunctionRecord* rec, bool load, bool ask)
{
    Dlg_LimitText(dlg, IDC_FUNC_TITLE, DLG_TITLE_CHARS + 1);
    char title[sizeof rec->title + 1];
    std::memcpy(title, rec->title, sizeof rec->title);
    title[sizeof rec->title] = '\0';
    Win_SetDlgItemText(dlg, IDC_FUNC_TITLE, title);
    if (s_fd.edit) Dlg_Enable(dlg, IDC_FUNC_ID, false);
    ShowTypeList(dlg, rec->funcType);
    if (load) {
        if (ask) {
            if (Func_WorkPointCount() > 0 && Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_CLEAR_OR_COMBINE) == ENT_ASK_YES)
                Func_ClearWorkList();
        } else {
            Func_ClearWorkList();
        }
        LoadPoints(funcId);
    }
    Func_FillPointList(dlg, 1);
    Dlg_SetInt(dlg, IDC_DELTA_X, 1);
    Win_SetDlgItemText(dlg, IDC_X_VARIABLE, "x");
}

bool Func_AddEntries(HWND dlg)
{
    if (Dlg_IsBlank(dlg, IDC_X)) return true;
    const int32_t type = Func_DialogType(dlg);
    const int32_t method = CheckedMethod(dlg);
    int32_t last = 0;
    double x = 0.0, y = 0.0, toX = 0.0, toY = 0.0;
    switch (method) {
    case M_SINGLE:
        if (type == 16 ? !ReadFunctionRef(dlg, IDC_X, &x) : !Dlg_GetReal(dlg, IDC_X, &x)) return false;
        if (YIsFunction(type) ? !ReadFunctionRef(dlg, IDC_Y, &y) : !Dlg_GetReal(dlg, IDC_Y, &y)) return false;
        if (!Func_InsertWorkPoint(x, y, &last)) return false;
        Func_FillPointList(dlg, last);
        break;
    case M_RAMP: {
        double dx = 0.0;
        if (!Dlg_GetReal(dlg, IDC_X, &x) || !Dlg_GetReal(dlg, IDC_Y, &y) || !ReadToX(dlg, x, &toX)) return false;
        if (!Dlg_GetReal(dlg, IDC_TO_Y, &toY)) return false;
        if (!Dlg_GetRealInRange(FUNC_TINY, DLG_REAL_LIMIT, dlg, IDC_DELTA_X, &dx)) return false;
        if (!Func_AddRamp(x, y, toX, toY, dx, &last)) return false;
        Func_FillPointList(dlg, last);
        MoveText(dlg, IDC_TO_X, IDC_X);
        MoveText(dlg, IDC_TO_Y, IDC_Y);
        break;
    }
    case M_EQUATION:
        if (!AddEquation(dlg, &last)) return false;
        Func_FillPointList(dlg, last);
        break;
    case M_PHASE:
    case M_MAGNITUDE: {
        double scale = 0.0, add = 0.0;
        if (!Dlg_GetReal(dlg, IDC_X, &x) || !Dlg_GetReal(dlg, IDC_Y, &scale) || !ReadToX(dlg, x, &toX)) return false;
        if (!Dlg_GetReal(dlg, IDC_TO_Y, &add)) return false;
        const bool ok = method == M_PHASE ? Func_ScaleRange(x, toX, scale, add, 1.0, 0.0, &last)
                                          : Func_ScaleRange(x, toX, 1.0, 0.0, scale, add, &last);
        Func_FillPointList(dlg, last);
        if (!ok) return false;
        Dlg_ClearField(dlg, IDC_Y);
        Dlg_ClearField(dlg, IDC_TO_Y);
        break;
    }
    case M_PERIODIC: {
        double inc = 0.0;
        int32_t copies = 0;
        if (!Dlg_GetReal(dlg, IDC_X, &x) || !Dlg_GetReal(dlg, IDC_Y, &inc) || !ReadToX(dlg, x, &toX)) return false;
        if (!Dlg_GetIntInRange(1, COUNT_LIMIT, dlg, IDC_TO_Y, &copies)) return false;
        const bool ok = Func_RepeatRange(x, toX, inc, copies, &last);
        Func_FillPointList(dlg, last);
        if (!ok) return false;
        Dlg_ClearField(dlg, IDC_Y);
        Dlg_FocusControl(dlg, IDC_Y);
        return true;
    }
    default: return true;
    }
    Dlg_FocusControl(dlg, IDC_X);
    return true;
}

bool Func_StoreFromDialog(HWND dlg, int32_t* funcId, FunctionRecord* rec, bool store)
{
    FunctionRecord fresh{};
    std::memcpy(fresh.refCount, rec->refCount, sizeof fresh.refCount);
    *rec = fresh;
    if (store && !s_fd.edit) {
        int32_t id = 0;
        if (!Dlg_GetEntityId(1, DBT_FUNCTION, SET_MAIN, dlg, IDC_FUNC_ID, &id)) return false;
        *funcId = id;
    }
    char title[DLG_TEXT_SIZE] = "";
    Win_GetDlgItemText(dlg, IDC_FUNC_TITLE, title, sizeof title);
    Txt_Trim(title);
    std::snprintf(rec->title, sizeof rec->title, "%s", title);
    rec->funcType = Func_DialogType(dlg);
    if (!store) return true;
    if (!Func_AddEntries(dlg)) return false;
    if (!DeleteFunctionPoints(*funcId)) return false;
    const int32_t count = Func_WorkPointCount();
    for (int32_t id = 1; id <= count; id++) {
        FunctionPointRecord p{};
        if (!Func_ReadWorkPoint(id, &p.x, &p.y)) continue;
        if (!Loads_WriteRecord(DBT_FUNCTION_POINT, *funcId, id, &p)) return false;
    }
    return Loads_WriteRecord(DBT_FUNCTION, SET_MAIN, *funcId, rec);
}

intptr_t Func_DefineDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        RECT r{};
        Win_GetClientRect(Win_GetDlgItem(dlg, IDC_FUNC_LIST), &r);
        const int32_t units = LOWORD(Win_GetDialogBaseUnits());
        int32_t stop = units > 0 ? (r.right - r.left) / 2 * 4 / units : 60;
        Win_SendDlgItemMessage(dlg, IDC_FUNC_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        Dlg_SetInt(dlg, IDC_FUNC_ID, s_fd.funcId);
        Func_ShowFunction(dlg, s_fd.funcId, &s_fd.rec, true, false);
        CheckMethod(dlg, M_SINGLE);
        Func_UpdateEntryControls(dlg);
        Func_FillPointList(dlg, 1);
        const bool library = s_library != nullptr;
        Dlg_Enable(dlg, IDC_LOAD, library);
        Dlg_Enable(dlg, IDC_SAVE, library);
        SetMore(dlg, true);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDOK) {
            if (!s_fd.moreArmed) Dlg_ClearField(dlg, IDC_X);
            if (Func_StoreFromDialog(dlg, &s_fd.funcId, &s_fd.rec, true)) Win_EndDialog(dlg, IDOK);
        } else {
            OnCommand(dlg, id, HIWORD(w));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_DLG_FIELD_LEFT:
        if (Dlg_FocusInside(dlg)) {
            FunctionRecord scratch = s_fd.rec;
            int32_t id = s_fd.funcId;
            Func_StoreFromDialog(dlg, &id, &scratch, false);
        }
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

int32_t Func_DefineCmd(HWND parent, int32_t funcId)
{
    Func_ClearWorkList();
    s_fd = FuncDialogState{};
    int32_t at = funcId;
    if (funcId > 0 && Db_Read(at, &s_fd.rec)) {
        s_fd.funcId = funcId;
        s_fd.edit = true;
    } else {
        s_fd.rec = FunctionRecord{};
        // The model's next-ID statistic, unless that ID is taken (then the first free one).
        const int32_t next = Db_Header()->nextFreeId[DBT_FUNCTION];
        s_fd.funcId = next > 0 && !Db_RecordExists(DBT_FUNCTION, SET_MAIN, next)
                          ? next
                          : Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    }
    const intptr_t result = Dlg_Modal(parent, IDD_FUNCTION, Func_DefineDialog);
    Func_ClearWorkList();
    return result == IDOK ? 1 : 0;
}

void Func_EditCmd(HWND parent)
{
    const int32_t last = Db_NextId(0, DBT_FUNCTION, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    const int32_t id = Dlg_SelectEntity(parent, DBT_FUNCTION, PROMPT_SELECT_ONE, 0, Id_IsNone(last) ? 0 : last, 0);
    if (id > 0) Func_DefineCmd(parent, id);
}
