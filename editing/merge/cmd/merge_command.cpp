// Tools, Check, Coincident Nodes and Coincident Points: the selections, the options dialog, the
// listing around the search and the groups of kept and merged entities; also the automation form.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/cmd/merge_coincident_cmd.h"
#include "editing/merge/merge_internal.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_caches.h"

namespace {

constexpr int32_t IDC_MERGE_TOLERANCE = 10501, IDC_MERGE = 13001, IDC_KEEP_GROUP = 13002, IDC_MERGE_GROUP = 13003,
                  IDC_LIST = 13004;

bool IsMergeOptionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

int32_t SelectToMerge(int32_t type, int32_t prompt, int32_t set)
{
    Db_DeleteSet(DBT_ID_BITS, set);
    return Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, MERGE_SELECT_BY_ID, Grp_TypeToCategory(type),
                              type, prompt, DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1);
}

void DropSelections()
{
    for (int32_t set : {1, 2}) {
        Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteSet(DBT_ID_RANGES, set);
    }
}

}  // namespace

intptr_t Merge_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    MergeOptions* o = Merge_CurrentOptions();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetReal(dlg, IDC_MERGE_TOLERANCE, Merge_DefaultTolerance(), 10, 7);
        Win_CheckDlgButton(dlg, IDC_MERGE, BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_LIST, BST_CHECKED);
        Win_CheckDlgButton(dlg, IDC_KEEP_GROUP, BST_CHECKED);
        Win_CheckDlgButton(dlg, IDC_MERGE_GROUP, BST_CHECKED);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_MERGE) {
            const bool merge = IsMergeOptionChecked(dlg, IDC_MERGE);
            if (merge) {
                Win_CheckDlgButton(dlg, IDC_KEEP_GROUP, BST_UNCHECKED);
                Win_CheckDlgButton(dlg, IDC_MERGE_GROUP, BST_UNCHECKED);
            }
            Dlg_Enable(dlg, IDC_MERGE_GROUP, !merge);
        } else if (id == IDOK) {
            double tolerance = 0;
            // A tolerance of 0 or below merges nothing: the field refuses it.
            if (!Dlg_GetRealInRange(1e-300, DLG_REAL_LIMIT, dlg, IDC_MERGE_TOLERANCE, &tolerance)) return 1;
            if (o != nullptr) {
                o->tolerance = tolerance;
                o->merge = IsMergeOptionChecked(dlg, IDC_MERGE);
                o->list = IsMergeOptionChecked(dlg, IDC_LIST);
                o->keepGroup = IsMergeOptionChecked(dlg, IDC_KEEP_GROUP);
                o->mergeGroup = IsMergeOptionChecked(dlg, IDC_MERGE_GROUP);
            }
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Merge_CoincidentNodesCmd(int32_t type, bool fromScript, int32_t checkSet, int32_t mergeSet, double tolerance)
{
    MergeOptions options{};
    Merge_PublishOptions(&options);
    if (fromScript) {
        if (mergeSet <= 0) mergeSet = checkSet;
        options.tolerance = tolerance < 0 ? MERGE_SCRIPT_TOLERANCE : tolerance;
        options.merge = 1;
        if (List_Begin(nullptr, 0, 0, 0)) {
            Merge_CheckCoincident(type, DBT_ID_BITS, checkSet, mergeSet, options.tolerance, true, false, false, false,
                                  false, false);
            List_End();
        }
        Merge_PublishOptions(nullptr);
        return;
    }
    options.list = 1;
    const std::string name = Merge_TypeName(type);
    int32_t second = 1;
    bool go = SelectToMerge(type, PROMPT_SELECT_TO_CHECK, 1) > 0;
    if (go && Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_SECOND_RANGE, name.c_str()) == 1) {
        second = 2;
        go = SelectToMerge(type, PROMPT_MERGE, 2) > 0;
    }
    if (go) go = Dlg_Modal(Shell_MainWindow(), IDD_MERGE_OPTIONS, Merge_OptionsDlgProc) == IDOK;
    if (go && List_Begin(nullptr, 0, 0, 0)) {
        Merge_CheckCoincident(type, DBT_ID_BITS, 1, second, options.tolerance, options.merge != 0,
                              options.keepGroup != 0, options.mergeGroup != 0, options.list != 0, false, false);
        List_End();
    }
    DropSelections();
    Merge_PublishOptions(nullptr);
    if (go) {
        const bool nodes = type == DBT_NODE;
        View_InvalidateAllCaches(type == DBT_POINT, nodes, nodes, nodes, nodes, nodes);
    }
}
