// Tools > Check > Sum Forces: the location, dialog 370 and the optional selections, then the sums
// of the active load set listed. Keeps the dialog's choices between runs.
#include "loads/loadsets/cmd/load_sum_forces_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_face_geometry.h"
#include "entities/cmd/entity_cmd_input.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_rules.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the summation as a chain of prompts: a location, the modal dialog, then picks of elements
// and nodes when the partial box is ticked. The dialog procedure writes the choices into g_sum
// only on OK, and the command reads them from there once the dialog has closed. The sums are
// complete before the listing is opened, so a listing that does not begin only loses the output.
constexpr int32_t DLG_SUM_FORCES = 370, IDC_SUM_CSYS = 19000, IDC_SUM_EXPAND = 13001, IDC_PARTIAL = 13002;
constexpr int32_t STR_LOCATE = 20551, STR_SUM_SELECT = 22347;

struct SumForcesState {
    int32_t csys = 0;
    bool expand = true;
    bool partial = false;
};
SumForcesState g_sum;

intptr_t SumForcesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, IDC_SUM_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_SUM_CSYS, DBT_CSYS, SET_MAIN, 0);
        Win_CheckDlgButton(dlg, IDC_SUM_EXPAND, 1);
        Win_CheckDlgButton(dlg, IDC_PARTIAL, 0);
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            int32_t csys = 0;
            // The three choices are taken over together, and only when the system field yields an
            // ID. Otherwise g_sum keeps its earlier values and this branch does not end the
            // dialog.
            if (Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_SUM_CSYS, &csys)) {
                g_sum.csys = csys;
                g_sum.expand = Win_IsDlgButtonChecked(dlg, IDC_SUM_EXPAND) != 0;
                g_sum.partial = Win_IsDlgButtonChecked(dlg, IDC_PARTIAL) != 0;
                Win_EndDialog(dlg, IDOK);
            }
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

void Load_SumForcesCmd()
{
    const HWND window = Shell_MainWindow();
    double location[3] = {0, 0, 0};
    // Leaving here or at the dialog ends the command before the load set is read or expanded.
    if (!CmdInput_Locate(window, STR_LOCATE, location)) return;
    if (Dlg_Modal(window, DLG_SUM_FORCES, SumForcesProc) != IDOK) return;
    std::vector<int32_t> elements, nodes;
    if (g_sum.partial) {
        CmdInput_SelectEntities(window, DBT_ELEMENT, STR_SUM_SELECT, &elements);
        CmdInput_SelectEntities(window, DBT_NODE, STR_SUM_SELECT, &nodes);
    }
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    SumForcesTotals t;
    // A null list means no filter, while an empty list lets nothing through: with partial on and
    // no elements picked, no distributed or pressure load is counted.
    Load_SumForces(set, location, g_sum.expand, g_sum.partial ? &elements : nullptr, g_sum.partial ? &nodes : nullptr,
                   &t);
    if (!CmdInput_ListBegin()) return;
    // The chosen system matters only here; the sums themselves are made in global components.
    Load_ListSumForces(set, g_sum.csys, location, t);
    CmdInput_ListEnd();
}

void Load_SumForcesReset() { g_sum = SumForcesState{}; }
