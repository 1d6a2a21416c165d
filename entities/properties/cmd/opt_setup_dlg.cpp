// The Design Optimization dialog (360) over the goal, design variable and design constraint
// records; Cancel restores every one of them as it was.
#include "entities/properties/cmd/opt_setup_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "entities/properties/prop_store.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs a dialog with three pages, goal, variables and constraints, whose records share one
// database table and are told apart by their kind. Adding, editing and deleting write to the main
// set at once, while the goal is written only on OK. Opt_SetupCmd therefore copies the set before
// the dialog opens and puts it back unless the dialog ends with OK. The list box holds no IDs: a
// line number is an index into the increasing IDs that IdsOfKind gathers anew for each action. The
// current page is kept in g_opt.
constexpr int32_t MSG_SELECT_ITEM = 11089, MSG_EMPTY = 11091;
constexpr int32_t IDC_GOAL = 14001, IDC_VARY = 14002, IDC_LIMIT = 14003, IDC_OPT_LIST = 18000;
constexpr int32_t IDC_OPT_ADD = 12001, IDC_EDIT = 12002, IDC_MULTIPLE = 12003, IDC_OPT_DELETE = 12004,
                  IDC_OPT_RESET = 12005;
constexpr int32_t IDC_OBJECTIVE = 19000, IDC_CYCLES = 11401, IDC_ATTRIBUTE = 19001, IDC_VAR_PROPERTY = 11161;
constexpr int32_t IDC_OPT_VALUE = 14101, IDC_PERCENT = 14102, IDC_VAR_MAX = 10501, IDC_VAR_MIN = 10502,
                  IDC_OPT_CHANGE = 10503;
constexpr int32_t IDC_RESPONSE = 19002, IDC_NODE = 11102, IDC_CON_PROPERTY = 11162, IDC_CON_MAX = 10504;
constexpr int32_t IDC_CON_MIN = 10505, IDC_LOCATION_LABEL = 17010, IDC_PCT_MAX = 17004, IDC_PCT_MIN = 17006;
constexpr int32_t STR_MINIMIZE = 22188, STR_SELECT_VARIABLES = 22203, STR_SELECT_CONSTRAINTS = 22204;
constexpr int32_t DEFAULT_CYCLES = 5;

// Record IDs of one kind in increasing order.
std::vector<int32_t> IdsOfKind(int32_t kind)
{
    std::vector<int32_t> ids;
    int32_t id = Db_NextId(0, DBT_DESIGN_OPT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    while (!Id_IsNone(id)) {
        DesignOptRecord r{};
        if (Db_Read(id, &r) && r.kind == kind) ids.push_back(id);
        id = Db_NextId(0, DBT_DESIGN_OPT, DB_SEEK_NEXT, SET_MAIN, id, 1);
    }
    return ids;
}

int32_t FreeOptionId()
{
    const int32_t id = Db_NextId(1, DBT_DESIGN_OPT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    return Id_IsNone(id) ? ID_MIN : id;
}

bool Write(int32_t id, const DesignOptRecord& r)
{
    // The ID and the record are passed as local copies, so the call cannot change those of the
    // caller.
    int32_t at = id;
    DesignOptRecord copy = r;
    return Db_Write(at, &copy);
}

void Remove(int32_t id) { Db_Delete(DBT_DESIGN_OPT, id); }

// State of the one open dialog, reset at WM_INITDIALOG. The goalShown flag makes the goal fields
// load only once, so values typed there survive a visit to another page until Finish reads them.
struct OptDialog {
    int32_t page;  // OPT_KIND_GOAL, _VARIABLE, _CONSTRAINT
    bool goalShown;
};
OptDialog g_opt{};

int32_t Selected(HWND d)
{
    const intptr_t n = Win_SendDlgItemMessage(d, IDC_OPT_LIST, LB_GETCURSEL, 0, 0);
    // The list box answers LB_ERR, which is negative, when no line is selected.
    return n < 0 ? -1 : static_cast<int32_t>(n);
}

void FillRecords(HWND d, int32_t select)
{
    Dlg_ClearField(d, IDC_OPT_LIST);
    const std::vector<int32_t> ids = IdsOfKind(g_opt.page);
    for (int32_t id : ids) {
        DesignOptRecord r{};
        if (!Db_Read(id, &r)) continue;
        char line[DLG_TEXT_SIZE];
        Opt_ListLine(&r, line, sizeof line);
        Dlg_AddListItem(d, IDC_OPT_LIST, -1, line, false, false);
    }
    if (!ids.empty() && select >= 0)
        Win_SendDlgItemMessage(d, IDC_OPT_LIST, LB_SETCURSEL,
                               static_cast<WPARAM>(std::min<int32_t>(select, ids.size() - 1)), 0);
}

// Whether the chosen response is one at a node (a blank or unknown choice counts as one). Read
// without a message: it only steers which location field shows, on every notice of the combo, and
// a refusal's box, taking the focus from the combo and giving it back, raised the next notice and
// the next box without end.
bool NodeResponse(HWND d)
{
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(d, IDC_RESPONSE, text, sizeof text) == 0) return true;
    // Reads the number at the start of the text. Text without one gives 0 and so counts as a node
    // response; codes from 7 up to OPT_RESPONSE_COUNT are property responses.
    const long code = std::strtol(text, nullptr, 10);
    return code <= 6 || code > OPT_RESPONSE_COUNT;
}

// The node and property fields take turns, so just one of them is shown, and BuildRecord makes the
// same split at code 6 when it picks the field to read.
void ApplyLocation(HWND d)
{
    const bool node = NodeResponse(d);
    Win_ShowWindow(Win_GetDlgItem(d, IDC_NODE), node ? SW_SHOWNA : SW_HIDE);
    Win_ShowWindow(Win_GetDlgItem(d, IDC_CON_PROPERTY), node ? SW_HIDE : SW_SHOWNA);
    Win_SetDlgItemText(d, IDC_LOCATION_LABEL, node ? "Node" : "Property");
}

void ApplyPercent(HWND d)
{
    const bool pct = Win_IsDlgButtonChecked(d, IDC_PERCENT) != 0;
    for (int32_t c : {IDC_PCT_MAX, IDC_PCT_MIN}) Win_ShowWindow(Win_GetDlgItem(d, c), pct ? SW_SHOWNA : SW_HIDE);
}

void EnablePage(HWND d)
{
    const bool goal = g_opt.page == OPT_KIND_GOAL, vary = g_opt.page == OPT_KIND_VARIABLE;
    const bool limit = g_opt.page == OPT_KIND_CONSTRAINT;
    for (int32_t c : {16000, IDC_OBJECTIVE, IDC_CYCLES}) Dlg_Enable(d, c, goal);
    for (int32_t c :
         {16001, IDC_ATTRIBUTE, IDC_VAR_PROPERTY, IDC_OPT_VALUE, IDC_PERCENT, IDC_VAR_MAX, IDC_VAR_MIN, IDC_OPT_CHANGE})
        Dlg_Enable(d, c, vary);
    for (int32_t c : {16002, IDC_RESPONSE, IDC_NODE, IDC_CON_PROPERTY, IDC_CON_MAX, IDC_CON_MIN})
        Dlg_Enable(d, c, limit);
    // The list and its buttons serve variables and constraints only, as the goal is a single
    // record without a list.
    for (int32_t c : {IDC_OPT_LIST, IDC_OPT_ADD, IDC_EDIT, IDC_MULTIPLE, IDC_OPT_DELETE, IDC_OPT_RESET})
        Dlg_Enable(d, c, !goal);
}

void EnterPage(HWND d, int32_t page)
{
    g_opt.page = page;
    EnablePage(d);
    if (page == OPT_KIND_GOAL) {
        if (!g_opt.goalShown) {
            g_opt.goalShown = true;
            Dlg_ClearField(d, IDC_OBJECTIVE);
            Dlg_AddListItemRes(d, IDC_OBJECTIVE, -1, STR_MINIMIZE, false, false);
            Win_SendDlgItemMessage(d, IDC_OBJECTIVE, CB_SETCURSEL, 0, 0);
            Dlg_SetInt(d, IDC_CYCLES, DEFAULT_CYCLES);
            const std::vector<int32_t> goals = IdsOfKind(OPT_KIND_GOAL);
            DesignOptRecord g{};
            if (!goals.empty() && Db_Read(goals.front(), &g)) {
                Win_SendDlgItemMessage(d, IDC_OBJECTIVE, CB_SETCURSEL, g.objective == 1 ? 0 : static_cast<WPARAM>(-1),
                                       0);
                Dlg_SetInt(d, IDC_CYCLES, g.maxCycles);
            }
        }
        Dlg_ClearField(d, IDC_OPT_LIST);
        return;
    }
    const bool vary = page == OPT_KIND_VARIABLE;
    const int32_t combo = vary ? IDC_ATTRIBUTE : IDC_RESPONSE;
    // The combo is emptied before it is filled, otherwise each return to the page would add its
    // choices once more.
    Dlg_ClearField(d, combo);
    const int32_t count = vary ? OPT_ATTRIBUTE_COUNT : OPT_RESPONSE_COUNT;
    for (int32_t k = 1; k <= count; ++k)
        Dlg_AddListItemRes(d, combo, k, vary ? Opt_AttributeText(k) : Opt_ResponseText(k), false, true);
    Win_SendDlgItemMessage(d, combo, CB_SETCURSEL, 0, 0);
    for (int32_t c : {IDC_VAR_PROPERTY, IDC_VAR_MAX, IDC_VAR_MIN, IDC_OPT_CHANGE, IDC_NODE, IDC_CON_PROPERTY,
                      IDC_CON_MAX, IDC_CON_MIN})
        Dlg_ClearField(d, c);
    if (vary) Win_CheckRadioButton(d, IDC_OPT_VALUE, IDC_PERCENT, IDC_OPT_VALUE);
    ApplyPercent(d);
    // Must follow the combo selection above, because ApplyLocation reads the response from the
    // combo's text.
    if (!vary) ApplyLocation(d);
    FillRecords(d, -1);
}

void ShowRecord(HWND d, const DesignOptRecord& r)
{
    if (r.kind == OPT_KIND_VARIABLE) {
        Dlg_SetIdResText(d, IDC_ATTRIBUTE, r.attribute,
                         Opt_AttributeText(r.attribute >= 1 && r.attribute <= 7 ? r.attribute : 1));
        Dlg_SetInt(d, IDC_VAR_PROPERTY, r.varProperty);
        Win_CheckRadioButton(d, IDC_OPT_VALUE, IDC_PERCENT, r.percent ? IDC_PERCENT : IDC_OPT_VALUE);
        Dlg_SetReal(d, IDC_VAR_MAX, r.varMax, 10, 7);
        Dlg_SetReal(d, IDC_VAR_MIN, r.varMin, 10, 7);
        Dlg_SetReal(d, IDC_OPT_CHANGE, r.varChange, 10, 7);
        ApplyPercent(d);
    } else {
        // A response outside the known codes is shown as code 1, and the same code then picks the
        // entity field, so text and field agree.
        const int32_t code = r.response >= 1 && r.response <= OPT_RESPONSE_COUNT ? r.response : 1;
        Dlg_SetIdResText(d, IDC_RESPONSE, code, Opt_ResponseText(code));
        Dlg_SetInt(d, code <= 6 ? IDC_NODE : IDC_CON_PROPERTY, r.conEntity);
        Dlg_SetReal(d, IDC_CON_MAX, r.conMax, 10, 7);
        Dlg_SetReal(d, IDC_CON_MIN, r.conMin, 10, 7);
        // Called after the response text is set, so that the field just filled is the one that
        // becomes visible.
        ApplyLocation(d);
    }
}

// Builds a record of the page's kind from the fields; multiple leaves the entity out.
bool BuildRecord(HWND d, bool multiple, DesignOptRecord* r)
{
    *r = DesignOptRecord{};
    r->kind = g_opt.page;
    const bool vary = g_opt.page == OPT_KIND_VARIABLE;
    const int32_t combo = vary ? IDC_ATTRIBUTE : IDC_RESPONSE;
    int32_t code = 0;
    char text[DLG_TEXT_SIZE] = "";
    // A blank combo gets its own message and the focus before the code is read as a number.
    if (Dlg_GetText(d, combo, text, sizeof text) == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SELECT_OPTION);
        Dlg_RequestFocus(d, combo);
        return false;
    }
    if (!Dlg_GetIntInRange(1, vary ? OPT_ATTRIBUTE_COUNT : OPT_RESPONSE_COUNT, d, combo, &code)) return false;
    if (vary) {
        r->attribute = code;
        r->varEntityType = DBT_PROPERTY;
        r->percent = Win_IsDlgButtonChecked(d, IDC_PERCENT) ? 1 : 0;
        if (!Dlg_GetRealInRange(-DLG_REAL_LIMIT, DLG_REAL_LIMIT, d, IDC_VAR_MAX, &r->varMax)) return false;
        // The maximum is read first because it is the upper bound for the minimum: with a maximum
        // of 5, the minimum may be 5 but not 6. The constraint limits below follow the same order.
        if (!Dlg_GetRealInRange(-DLG_REAL_LIMIT, r->varMax, d, IDC_VAR_MIN, &r->varMin)) return false;
        if (!Dlg_GetRealInRange(0.0, DLG_REAL_LIMIT, d, IDC_OPT_CHANGE, &r->varChange)) return false;
        // With multiple set, the property field is not read and the entity stays 0; AddItems fills
        // it in for each picked entity.
        return multiple || Dlg_GetEntityId(0, DBT_PROPERTY, SET_MAIN, d, IDC_VAR_PROPERTY, &r->varProperty);
    }
    r->response = code;
    r->conEntityType = code <= 6 ? DBT_NODE : DBT_PROPERTY;
    if (!Dlg_GetRealInRange(-DLG_REAL_LIMIT, DLG_REAL_LIMIT, d, IDC_CON_MAX, &r->conMax)) return false;
    if (!Dlg_GetRealInRange(-DLG_REAL_LIMIT, r->conMax, d, IDC_CON_MIN, &r->conMin)) return false;
    return multiple ||
           Dlg_GetEntityId(0, r->conEntityType, SET_MAIN, d, code <= 6 ? IDC_NODE : IDC_CON_PROPERTY, &r->conEntity);
}

// Serves Add, Edit and Multiple. All three build the record from the fields; Edit writes it over
// the ID of the selected line, Add takes a free ID, and Multiple writes one record for each picked
// entity with the other values shared.
void AddItems(HWND d, int32_t control)
{
    const std::vector<int32_t> ids = IdsOfKind(g_opt.page);
    const int32_t line = Selected(d);
    // Only Edit needs a selected line, and this test also protects the index into ids further
    // down.
    if (control == IDC_EDIT && (line < 0 || line >= static_cast<int32_t>(ids.size()))) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SELECT_ITEM);
        return;
    }
    const bool multiple = control == IDC_MULTIPLE;
    DesignOptRecord r{};
    if (!BuildRecord(d, multiple, &r)) return;
    if (!multiple) {
        if (!Opt_CheckItem(&r)) return;
        if (!Write(control == IDC_EDIT ? ids[line] : FreeOptionId(), r)) return;
    } else {
        const bool vary = g_opt.page == OPT_KIND_VARIABLE;
        const int32_t type = vary ? DBT_PROPERTY : r.conEntityType;
        std::vector<int32_t> chosen;
        // The dialog is hidden while entities are picked and shown again before the count is
        // tested, so it also comes back when nothing was chosen.
        Win_ShowWindow(d, SW_HIDE);
        const int32_t n =
            CmdInput_SelectEntities(d, type, vary ? STR_SELECT_VARIABLES : STR_SELECT_CONSTRAINTS, &chosen);
        Win_ShowWindow(d, SW_SHOWNORMAL);
        if (n < 1) return;
        // Sorting makes the records get written in increasing order of entity ID, whatever the
        // order of picking.
        std::sort(chosen.begin(), chosen.end());
        for (int32_t id : chosen) {
            (vary ? r.varProperty : r.conEntity) = id;
            // An entity that fails the check is skipped and the loop goes on, whereas a failed
            // write ends it. Records written before that stay.
            if (!Opt_CheckItem(&r)) continue;
            if (!Write(FreeOptionId(), r)) break;
        }
    }
    // Edit keeps its line selected. Add and Multiple select the last line, or none when the list
    // is empty, since the size minus 1 is then -1.
    FillRecords(d, control == IDC_EDIT ? line : static_cast<int32_t>(IdsOfKind(g_opt.page).size()) - 1);
}

void DeleteItem(HWND d, bool all)
{
    const std::vector<int32_t> ids = IdsOfKind(g_opt.page);
    if (all) {
        // Only records of the current page's kind are removed. The IDs were gathered beforehand,
        // so deleting does not disturb the search for them.
        for (int32_t id : ids) Remove(id);
        FillRecords(d, -1);
        return;
    }
    const int32_t line = Selected(d);
    if (line < 0 || line >= static_cast<int32_t>(ids.size())) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SELECT_ITEM);
        return;
    }
    Remove(ids[line]);
    // The same line number now selects the record that moved up, or the new last one.
    FillRecords(d, line);
}

// Writes the goal whichever page is open, reading its fields even while they are disabled. A false
// result keeps the dialog open.
bool Finish(HWND d)
{
    // Tests the page that is open: leaving with OK from a variable or constraint page needs at
    // least one record of that kind.
    if (g_opt.page != OPT_KIND_GOAL && IdsOfKind(g_opt.page).empty()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EMPTY);
        return false;
    }
    const std::vector<int32_t> goals = IdsOfKind(OPT_KIND_GOAL);
    DesignOptRecord g{};
    g.kind = OPT_KIND_GOAL;
    g.objective = Win_SendDlgItemMessage(d, IDC_OBJECTIVE, CB_GETCURSEL, 0, 0) == 0 ? 1 : 0;
    if (!Dlg_GetIntInRange(1, ID_MAX, d, IDC_CYCLES, &g.maxCycles)) return false;
    // An existing goal is overwritten under its own ID, so repeated use does not add further goal
    // records.
    return Write(goals.empty() ? FreeOptionId() : goals.front(), g);
}

}  // namespace

intptr_t Opt_DlgProc(HWND d, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(d, 0, 0);
        g_opt = OptDialog{};
        Win_CheckRadioButton(d, IDC_GOAL, IDC_LIMIT, IDC_GOAL);
        Win_CheckRadioButton(d, IDC_OPT_VALUE, IDC_PERCENT, IDC_OPT_VALUE);
        EnterPage(d, OPT_KIND_GOAL);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(d, msg, w, l);
        const int32_t control = LOWORD(w);
        switch (control) {
        case IDOK:
            if (Finish(d)) Win_EndDialog(d, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(d, IDCANCEL); break;
        case IDC_GOAL:
        case IDC_VARY:
        case IDC_LIMIT:
            // The radio buttons 14001 to 14003 give pages 1 to 3, so the OPT_KIND values must
            // follow the order of these IDs. Clicking the current page does nothing, as entering
            // it again would clear typed fields.
            if (control - IDC_GOAL + 1 != g_opt.page) EnterPage(d, control - IDC_GOAL + 1);
            break;
        case IDC_OPT_ADD:
        case IDC_EDIT:
        case IDC_MULTIPLE: AddItems(d, control); break;
        case IDC_OPT_DELETE: DeleteItem(d, false); break;
        case IDC_OPT_RESET: DeleteItem(d, true); break;
        case IDC_OPT_VALUE:
        case IDC_PERCENT: ApplyPercent(d); break;
        case IDC_RESPONSE: ApplyLocation(d); break;
        // Selecting a line loads its record into the fields, ready for Edit. The line is checked
        // against freshly gathered IDs, since a notice can arrive without a selection.
        case IDC_OPT_LIST: {
            const std::vector<int32_t> ids = IdsOfKind(g_opt.page);
            const int32_t line = Selected(d);
            DesignOptRecord r{};
            if (line >= 0 && line < static_cast<int32_t>(ids.size()) && Db_Read(ids[line], &r)) ShowRecord(d, r);
            break;
        }
        default: break;
        }
        Dlg_DefaultHandler(d, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(d, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Opt_SetupCmd(HWND window)
{
    // Emptied first, so that records left in the backup set cannot mix with the copy and come back
    // on Cancel.
    Db_DeleteSet(DBT_DESIGN_OPT, OPT_BACKUP_SET);
    Db_CopySet(DBT_DESIGN_OPT, SET_MAIN, DBT_DESIGN_OPT, OPT_BACKUP_SET);
    const bool ok = Dlg_Modal(window, OPT_DLG, Opt_DlgProc) == IDOK;
    if (!ok) {
        // The main set must be emptied before the copy, otherwise records added in the dialog
        // would remain beside the restored ones.
        Db_DeleteSet(DBT_DESIGN_OPT, SET_MAIN);
        Db_CopySet(DBT_DESIGN_OPT, OPT_BACKUP_SET, DBT_DESIGN_OPT, SET_MAIN);
    }
    Db_DeleteSet(DBT_DESIGN_OPT, OPT_BACKUP_SET);
    return ok;
}
