// Dialog 165, Model Parameters.
#include "app/model_parameters.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/property_record.h"
#include "core/settings.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Moves the model's defaults between the model header and the dialog in both directions, driven by
// two tables, one for the numbered rows and one for the active-entity lists. App_FillParameters
// writes header values into the controls; App_StoreParameters reads every control into local
// arrays, checks it, and touches the header only after the last check has passed. The dialog
// procedure calls the store with store set on OK and without it for a check request. The merge
// tolerance lives in the core settings instead of the header.
enum : int32_t {
    IDD_PARAMETERS = 165,
    // Row 10, the last with a colour, uses control 10511; a colour in row 17 would land on 10518,
    // the layer field.
    IDC_COLOR = 10501,      // + row
    IDC_NEXT_ID = 11001,    // + row
    IDC_INCREMENT = 11401,  // + row
    IDC_LAYER = 10518,
    IDC_MERGE_TOL = 10519,
};
constexpr int32_t ROW_COLORED_LAST = 10;  // rows 0..10 have a colour
constexpr int32_t ROW_BOUNDARY = 6;       // colour only
constexpr int32_t ROW_VOLUME = 4;
constexpr int32_t COLOR_MAX = 30588;
constexpr int32_t ID_LIMIT = 99999999;
constexpr double MERGE_TOL_MAX = 9.99e30;

// The position is the dialog row: it gives the control numbers and must agree with ROW_VOLUME,
// ROW_BOUNDARY and ROW_COLORED_LAST, so moving an entry means changing those too.
constexpr int32_t kRowTypes[APP_PARAMETER_ROWS] = {
    DBT_CSYS,           DBT_POINT, DBT_CURVE,      DBT_SURFACE,       DBT_VOLUME,   DBT_TEXT,
    DBT_BOUNDARY,       DBT_NODE,  DBT_ELEMENT,    DBT_MATERIAL,      DBT_PROPERTY, DBT_LOAD_SET,
    DBT_CONSTRAINT_SET, DBT_GROUP, DBT_OUTPUT_SET, DBT_OUTPUT_FORMAT, DBT_VIEW,
};

// The active-entity lists, in the order they are checked.
struct ActiveList {
    int32_t control;
    int32_t type;
};
// The store keeps its values in an array with the same index, so entry i here belongs to active[i]
// there.
constexpr ActiveList kActiveLists[] = {
    {19508, DBT_LOAD_SET},      {19511, DBT_CONSTRAINT_SET}, {19503, DBT_GROUP},    {19514, DBT_OUTPUT_SET},
    {19515, DBT_OUTPUT_FORMAT}, {19501, DBT_CSYS},           {19506, DBT_MATERIAL}, {19507, DBT_PROPERTY},
};

bool HasColor(int32_t row) { return row <= ROW_COLORED_LAST; }
bool HasIds(int32_t row) { return row != ROW_BOUNDARY; }
// The counter a row's next ID lives in: the volumes' is the solid volumes' counter.
int32_t NextIdType(int32_t row) { return row == ROW_VOLUME ? DBT_SOLID_VOLUME : kRowTypes[row]; }

// Holds a row's checked values until all fields have passed; members the row has no field for stay
// 0 and are not written.
struct RowValues {
    int32_t color, nextId, increment;
};

}  // namespace

int32_t App_ParameterRowType(int32_t row) { return row >= 0 && row < APP_PARAMETER_ROWS ? kRowTypes[row] : 0; }

void App_FillParameters(HWND dlg)
{
    const ModelHeader* h = Db_Header();
    for (int32_t row = 0; row < APP_PARAMETER_ROWS; row++) {
        const int32_t type = kRowTypes[row];
        if (HasColor(row)) Dlg_SetInt(dlg, IDC_COLOR + row, h->defaultColor[type]);
        if (HasIds(row)) {
            // For the volume row the counter and the increment sit under different types: the
            // counter under DBT_SOLID_VOLUME, the increment under DBT_VOLUME.
            Dlg_SetInt(dlg, IDC_NEXT_ID + row, h->nextFreeId[NextIdType(row)]);
            Dlg_SetInt(dlg, IDC_INCREMENT + row, h->idIncrement[type]);
        }
    }
    Dlg_SetInt(dlg, IDC_LAYER, h->activeId[DBT_LAYER]);
    Dlg_SetReal(dlg, IDC_MERGE_TOL, Core_Settings().MergeTolerance, 10, 7);
    for (const ActiveList& list : kActiveLists) {
        Dlg_FillEntityCombo(dlg, list.control, list.type);
        Dlg_SetEntityTitle(dlg, list.control, list.type, 1, h->activeId[list.type]);
    }
}

// Works in two passes, check and then write, so a refused field leaves the model header as it was.
// The first refusal ends the checks, and later fields are not looked at.
bool App_StoreParameters(HWND dlg, bool store)
{
    RowValues rows[APP_PARAMETER_ROWS] = {};
    for (int32_t row = 0; row < APP_PARAMETER_ROWS; row++) {
        const int32_t type = kRowTypes[row];
        if (HasColor(row) && !Dlg_GetIntInRange(0, COLOR_MAX, dlg, IDC_COLOR + row, &rows[row].color)) return false;
        if (!HasIds(row)) continue;
        // A next ID of 2 is therefore refused for coordinate systems but allowed for the other
        // kinds if it is free.
        const int32_t lowest = type == DBT_CSYS ? 3 : 1;  // 0 to 2 are the global systems
        int32_t& next = rows[row].nextId;
        if (!Dlg_GetIntInRange(lowest, ID_LIMIT, dlg, IDC_NEXT_ID + row, &next)) return false;
        if (Db_RecordExists(type, 1, next)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ALREADY_EXISTS, Shell_EntityTypeName(type), static_cast<long>(next));
            Dlg_RequestFocus(dlg, IDC_NEXT_ID + row);
            return false;
        }
        if (!Dlg_GetIntInRange(1, ID_LIMIT, dlg, IDC_INCREMENT + row, &rows[row].increment)) return false;
    }
    int32_t layer = 0;
    if (!Dlg_GetIntInRange(1, ID_LIMIT, dlg, IDC_LAYER, &layer)) return false;
    double tolerance = 0;
    if (!Dlg_GetRealInRange(0.0, MERGE_TOL_MAX, dlg, IDC_MERGE_TOL, &tolerance)) return false;
    Core_Settings().MergeTolerance = tolerance;  // kept even when a later field is refused
    int32_t active[sizeof kActiveLists / sizeof kActiveLists[0]] = {};
    for (size_t i = 0; i < sizeof kActiveLists / sizeof kActiveLists[0]; i++) {
        const ActiveList& list = kActiveLists[i];
        if (!Dlg_GetInt(dlg, list.control, &active[i])) return false;
        // 0 means that nothing of this kind is active and passes without a lookup; any other ID
        // must exist.
        if (active[i] != 0 && !Db_RecordExists(list.type, 1, active[i])) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(list.type),
                      static_cast<long>(active[i]));
            Dlg_RequestFocus(dlg, list.control);
            return false;
        }
    }
    // A check request ends here, with the header untouched.
    if (!store) return true;

    ModelHeader* h = Db_Header();
    for (int32_t row = 0; row < APP_PARAMETER_ROWS; row++) {
        const int32_t type = kRowTypes[row];
        // The range check above caps colours at 30588, so the narrowing to 16 bits loses nothing.
        if (HasColor(row)) h->defaultColor[type] = static_cast<uint16_t>(rows[row].color);
        if (!HasIds(row)) continue;
        h->nextFreeId[NextIdType(row)] = rows[row].nextId;
        h->idIncrement[type] = rows[row].increment;
    }
    h->activeId[DBT_LAYER] = layer;
    Db_EnsureLayer(layer);
    // Remembered before the loop overwrites it, so that the output set is applied only when it
    // really changed.
    const int32_t outputBefore = h->activeId[DBT_OUTPUT_SET];
    for (size_t i = 0; i < sizeof kActiveLists / sizeof kActiveLists[0]; i++)
        h->activeId[kActiveLists[i].type] = active[i];
    if (h->activeId[DBT_OUTPUT_SET] != outputBefore) Set_ApplyActiveOutputSet();  // the views show it
    // The low byte of the active property's type becomes the default sub-kind of new elements.
    // With no active property, or one that can't be read, the previous default stays.
    const int32_t property = h->activeId[DBT_PROPERTY];
    PropertyRecord prop{};
    int32_t pid = property;
    if (property != 0 && Db_Read(pid, &prop, 1))
        h->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(prop.propType & 0xFF);
    Db_SetModified(true);
    return true;
}

intptr_t App_ParametersDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        App_FillParameters(dlg);
        // Nonzero lets Windows set the initial focus itself, unlike a handler that places it and
        // returns 0.
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            // The dialog stays open on a refused field, so the user can correct it.
            if (App_StoreParameters(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // The result is not needed: the store reports a refused field itself, and nothing is
        // closed here.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) App_StoreParameters(dlg, false);
        return 1;
    default: return 0;
    }
}

intptr_t App_ParametersCmd(HWND parent) { return Dlg_Modal(parent, IDD_PARAMETERS, App_ParametersDlgProc); }
