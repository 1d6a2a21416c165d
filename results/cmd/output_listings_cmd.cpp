// List, Output, Unformatted and List, Output, Force Balance: plain listings of the output store.
#include "results/output_listings.h"
#include "results/cmd/output_listings_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/app_services.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

// Runs three listings of the output store: unformatted data, force balance and single-entity
// queries. The first two gather their selections and options first, then open the listing, print
// and close it. The unformatted dialog reaches its options through a file-level pointer that is
// set only while the dialog runs. The query dialog needs no such pointer, as it lists from inside
// its own procedure and can stay open for the next query.
enum : int32_t {
    IDD_UNFORMATTED = 140,
    IDC_SET_DATA = 13001,
    IDC_VECTOR_DATA = 13002,
    IDC_STATISTICS = 13003,
    IDC_OUTPUT_DATA = 13004,
    IDC_ALL_VECTORS = 13005,
    IDC_SUMMARY = 13006,
    IDC_VECTOR = 19000,
    IDC_ONE_COLUMN = 14001,
    IDC_THREE_COLUMNS = 14002,
    IDC_DATA_FORMAT = 16000,
    // From here on the IDs belong to dialog 188. Values such as 13001 and 19000 occur in both
    // dialogs for different controls, so an ID is meaningful only together with its dialog.
    IDD_QUERY = 188,
    IDC_QUERY_SET = 19514,
    IDC_QUERY_SET_LABEL = 17000,
    IDC_QUERY_ALL = 13001,
    IDC_QUERY_CATEGORY = 19000,
    IDC_QUERY_NODE = 14101,
    IDC_QUERY_ELEM = 14102,
    IDC_QUERY_NODE_ID = 11101,
    IDC_QUERY_ELEM_ID = 11131,
    IDC_QUERY_OK = 12513,
};

enum : int32_t {
    STR_SELECT_CSYS = 22358,
};
// Force balance selects sets and then nodes, so the two selections use different list numbers.
constexpr int32_t LIST_SETS = 1, LIST_NODES = 2;

// ---------------------------------------------------------------- dialog 140

UnformattedOutputOptions* s_unformatted = nullptr;

// ---------------------------------------------------------------- dialog 188

// ---------------------------------------------------------------- force balance

struct ListedCornerEntry {
    int32_t node;
    int32_t corner;
    int32_t element;
};

constexpr int32_t FB_SOURCES = 4;  // applied, constraint, MPC, total
constexpr int32_t FB_NODE_BASE[FB_SOURCES] = {172, 182, 192, 162};
constexpr int32_t FB_OFFSETS[6] = {0, 1, 2, 4, 5, 6};

}  // namespace

namespace {

// Derives the enabled state from the check boxes as they stand: the format and column controls
// follow the output data box, while the single vector field is open only when all vectors is off.
void EnableUnformatted(HWND dlg)
{
    const bool data = OutCmd_Checked(dlg, IDC_OUTPUT_DATA);
    for (int32_t id : {IDC_DATA_FORMAT, IDC_ONE_COLUMN, IDC_THREE_COLUMNS}) Dlg_Enable(dlg, id, data);
    Dlg_Enable(dlg, IDC_VECTOR, !OutCmd_Checked(dlg, IDC_ALL_VECTORS));
}

intptr_t UnformattedDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const UnformattedOutputOptions* o = s_unformatted;
        OutCmd_Check(dlg, IDC_SET_DATA, o->listSetData);
        OutCmd_Check(dlg, IDC_VECTOR_DATA, o->listVectorData);
        OutCmd_Check(dlg, IDC_STATISTICS, o->listStatistics);
        OutCmd_Check(dlg, IDC_OUTPUT_DATA, o->listOutputData);
        OutCmd_Check(dlg, IDC_SUMMARY, o->listSummary);
        OutCmd_Check(dlg, IDC_ALL_VECTORS, o->allVectors);
        // The radio pair is given as an ID range, so the two column IDs must stay adjacent.
        Win_CheckRadioButton(dlg, IDC_ONE_COLUMN, IDC_THREE_COLUMNS,
                             o->threeColumns ? IDC_THREE_COLUMNS : IDC_ONE_COLUMN);
        // The vectors offered are those of the first selected set only; the ID check on OK uses
        // the same set.
        Dlg_FillOutputVectorCombo(dlg, IDC_VECTOR, o->firstSet, 0, -1, true);
        // Must follow the check box setup above, since it reads the boxes back.
        EnableUnformatted(dlg);
        Dlg_RequestFocus(dlg, IDC_SET_DATA);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        UnformattedOutputOptions* o = s_unformatted;
        if (id == IDOK) {
            // OK writes straight into the caller's options, even if the vector is then refused and
            // the dialog stays open. The caller uses them only when the dialog ends with IDOK.
            o->listSetData = OutCmd_Checked(dlg, IDC_SET_DATA);
            o->listVectorData = OutCmd_Checked(dlg, IDC_VECTOR_DATA);
            o->listStatistics = OutCmd_Checked(dlg, IDC_STATISTICS);
            o->listOutputData = OutCmd_Checked(dlg, IDC_OUTPUT_DATA);
            o->listSummary = OutCmd_Checked(dlg, IDC_SUMMARY);
            o->allVectors = OutCmd_Checked(dlg, IDC_ALL_VECTORS);
            o->threeColumns = OutCmd_Checked(dlg, IDC_THREE_COLUMNS);
            // With all vectors on, the short-circuit skips the disabled vector field, so its
            // content cannot block OK.
            if (o->allVectors || Dlg_GetEntityId(0, DBT_OUTPUT_VECTOR, o->firstSet, dlg, IDC_VECTOR, &o->chosenVector))
                Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_OUTPUT_DATA || id == IDC_ALL_VECTORS) {
            EnableUnformatted(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// The node and element fields are separate controls of which one is shown at a time. Besides
// switching them, this puts the focus in the visible one, which is why it is also called after a
// query to prepare for the next ID.
void ShowQueryKind(HWND dlg)
{
    const bool node = OutCmd_Checked(dlg, IDC_QUERY_NODE);
    Dlg_ShowEnable(dlg, IDC_QUERY_NODE_ID, node);
    Dlg_ShowEnable(dlg, IDC_QUERY_ELEM_ID, !node);
    Dlg_RequestFocus(dlg, node ? IDC_QUERY_NODE_ID : IDC_QUERY_ELEM_ID);
}

// Reads the dialog and lists the query; false when a field was refused.
bool RunQuery(HWND dlg)
{
    int32_t category = 0, set = 0, entity = 0;
    if (!Dlg_GetIntInRange(0, 255, dlg, IDC_QUERY_CATEGORY, &category)) return false;
    const bool all = OutCmd_Checked(dlg, IDC_QUERY_ALL);
    // When all sets are asked for, the set field is not read and set stays 0.
    if (!all && !Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_QUERY_SET, &set)) return false;
    const bool node = OutCmd_Checked(dlg, IDC_QUERY_NODE);
    const int32_t kind = node ? DBT_NODE : DBT_ELEMENT;
    if (!Dlg_GetEntityId(0, kind, SET_MAIN, dlg, node ? IDC_QUERY_NODE_ID : IDC_QUERY_ELEM_ID, &entity)) return false;
    // True here although nothing is listed: false is kept for a refused field, so the closing
    // button still ends the dialog.
    if (!List_Begin(nullptr, 0, 0, 0)) return true;
    Lst_ListOutputQuery(category, all, set, kind, entity);
    List_End();
    return true;
}

intptr_t QueryDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        OutCmd_FillSetAndVector(dlg, IDC_QUERY_SET, 0);
        Dlg_AddListItemRes(dlg, IDC_QUERY_CATEGORY, 0, STR_ANY_OUTPUT, true, true);
        // Type t takes the string STR_TYPE_ANY + t, so those six strings must be numbered
        // consecutively in type order. Row 0 stands for any output.
        for (int32_t t = 1; t <= 6; t++) Dlg_AddListItemRes(dlg, IDC_QUERY_CATEGORY, t, STR_TYPE_ANY + t, false, true);
        Win_SendDlgItemMessage(dlg, IDC_QUERY_CATEGORY, CB_SETCURSEL, 0, 0);
        Win_CheckRadioButton(dlg, IDC_QUERY_NODE, IDC_QUERY_ELEM, IDC_QUERY_ELEM);
        // Needs the radio button set just before, since it reads which kind is checked.
        ShowQueryKind(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // IDOK lists and keeps the dialog open for another query, while IDC_QUERY_OK lists and
            // closes. A refused field leaves it open in both cases.
            if (RunQuery(dlg)) ShowQueryKind(dlg);
        } else if (id == IDC_QUERY_OK) {
            if (RunQuery(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_QUERY_ALL) {
            const bool all = OutCmd_Checked(dlg, IDC_QUERY_ALL);
            Dlg_Enable(dlg, IDC_QUERY_SET, !all);
            Dlg_Enable(dlg, IDC_QUERY_SET_LABEL, !all);
        } else if (id == IDC_QUERY_NODE || id == IDC_QUERY_ELEM) {
            ShowQueryKind(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

void Lst_UnformattedOutputCmd()
{
    std::vector<int32_t> sets;
    if (!OutCmd_SelectIds(DBT_OUTPUT_SET, MSG_SELECT_TO_LIST, LIST_SETS, &sets)) return;
    UnformattedOutputOptions o = Lst_DefaultUnformattedOptions();
    // Relies on a successful selection holding at least one set.
    o.firstSet = sets.front();
    // The pointer refers to a local, which is valid because the modal call returns only after the
    // dialog has closed; it is cleared right after.
    s_unformatted = &o;
    const intptr_t end = Dlg_Modal(Shell_MainWindow(), IDD_UNFORMATTED, UnformattedDlgProc);
    s_unformatted = nullptr;
    if (end != IDOK) return;
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    Lst_ListUnformattedOutput(sets, &o);
    List_End();
}

// Asks for sets, nodes and a coordinate system in that order; cancelling one of them ends the
// command before a listing is opened.
void Lst_ForceBalanceCmd()
{
    std::vector<int32_t> sets, nodes;
    if (!OutCmd_SelectIds(DBT_OUTPUT_SET, MSG_SELECT_TO_LIST, LIST_SETS, &sets)) return;
    if (!OutCmd_SelectIds(DBT_NODE, MSG_SELECT_TO_LIST, LIST_NODES, &nodes)) return;
    const int32_t csys = Dlg_SelectEntity(Shell_MainWindow(), DBT_CSYS, STR_SELECT_CSYS, 0, 0, 1);
    // Coordinate system 0 is a valid choice and the default, so only a negative ID counts as
    // cancelled.
    if (csys < 0) return;
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    Lst_ListForceBalance(sets, nodes, csys);
    List_End();
}

void Lst_OutputQueryCmd() { Dlg_Modal(Shell_MainWindow(), IDD_QUERY, QueryDlgProc); }
