// Model > Constraint > Combine...: the constraint form of the shared combine dialog (298).
#include "loads/constraints/cmd/bc_combine_cmd.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "loads/constraints/bc_sets.h"
#include "loads/expansion/expand_lists.h"
#include "loads/loads_hooks.h"
#include "loads/loads_messages.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Combines constraint sets into one target set, one source per pass, through a modal dialog.
// More... runs a pass and keeps the dialog open for another source, while OK runs a last pass and
// closes it. The pass counter in the shared state decides what a pass does: the first settles the
// target, makes it active and writes its set record, and later ones reuse that target. The command
// clears this state before it opens the dialog, so no target is carried over from an earlier run.
constexpr int32_t STR_CAPTION = 21704;
constexpr int32_t IDD_BC_COMBINE = 298;
constexpr int32_t IDC_BC_FACTOR = 10501, IDC_FACTOR_LABEL = 17003, IDC_BC_FROM = 19000, IDC_BC_TO = 19001;
constexpr int32_t IDC_BC_MORE_TEXT = 30000, IDC_BC_MORE = 12505, IDC_BC_TO_GROUP = 16001, IDC_BC_TO_LABEL = 17002;
constexpr int32_t IDC_COMBINE = 14001, IDC_OVERWRITE = 14002, IDC_FACTOR_TEXT = 16000;

// passes counts the successful More... passes; while it is 0, the target is still read from the
// dialog.
struct ConstraintCombineState {
    int32_t source, target, passes;
};
ConstraintCombineState s_bcCombine;

void InitBcCombine(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    char caption[DLG_TEXT_SIZE];
    if (Msg_LoadString(STR_CAPTION, caption, sizeof caption)) Win_SetWindowText(dlg, caption);
    // Constraint sets are combined without a factor, so the factor controls of the shared dialog
    // are hidden. The more text stays hidden until a first pass has succeeded.
    for (int32_t c : {IDC_BC_FACTOR, IDC_FACTOR_LABEL, IDC_FACTOR_TEXT, IDC_BC_MORE_TEXT})
        Dlg_ShowEnable(dlg, c, false);
    for (int32_t c : {IDC_COMBINE, IDC_OVERWRITE}) Dlg_ShowEnable(dlg, c, true);
    Dlg_FillEntityCombo(dlg, IDC_BC_FROM, DBT_CONSTRAINT_SET);
    Dlg_FillEntityCombo(dlg, IDC_BC_TO, DBT_CONSTRAINT_SET);
    Win_SetWindowText(Win_GetDlgItem(dlg, IDC_BC_TO), "");
    Win_CheckRadioButton(dlg, IDC_COMBINE, IDC_OVERWRITE, IDC_COMBINE);
    int32_t active = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    // The active ID may name a set that does not exist. The first set found is then preselected as
    // the source; if there is none, active becomes 0 and the selection is skipped.
    if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, active)) {
        active = Db_NextId(0, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        if (Id_IsNone(active)) active = 0;
    }
    char text[DLG_TEXT_SIZE];
    if (active > 0 && Dlg_FormatEntityTitle(text, DBT_CONSTRAINT_SET, SET_MAIN, active))
        Dlg_SelectComboString(dlg, IDC_BC_FROM, text);
    Dlg_FocusControl(dlg, IDC_BC_FROM);
}

// One pass of More... or Last One; false leaves the dialog open.
bool CombineConstraintSets(HWND dlg)
{
    if (!Dlg_GetEntityId(0, DBT_CONSTRAINT_SET, SET_MAIN, dlg, IDC_BC_FROM, &s_bcCombine.source)) return false;
    const bool overwrite = Win_IsDlgButtonChecked(dlg, IDC_OVERWRITE) != 0;
    if (s_bcCombine.passes == 0) {
        if (Dlg_IsBlank(dlg, IDC_BC_TO))
            s_bcCombine.target = Db_NextId(1, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        else if (!Dlg_GetEntityId(1, DBT_CONSTRAINT_SET, SET_MAIN, dlg, IDC_BC_TO, &s_bcCombine.target)) return false;
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = s_bcCombine.target;
        ConstraintSetRecord r;
        // The target takes over the source's set record with a new title. The title is zeroed
        // first, so that no tail of a longer old one remains.
        if (LoadSet_Read(DBT_CONSTRAINT_SET, SET_MAIN, s_bcCombine.source, &r)) {
            std::memset(r.title, 0, sizeof r.title);
            Msg_LoadString(STR_COMBINED_SET, r.title, sizeof r.title);
            if (!Loads_WriteRecord(DBT_CONSTRAINT_SET, SET_MAIN, s_bcCombine.target, &r)) return false;
        }
    }
    return Bc_CombineSets(s_bcCombine.source, s_bcCombine.target, overwrite);
}

intptr_t BcCombineProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitBcCombine(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDOK) {
            if (CombineConstraintSets(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_BC_MORE) {
            // A failed pass leaves the counter alone, so a retry on the first pass settles the
            // target again. After a successful one the target controls are hidden, since they are
            // no longer read.
            if (CombineConstraintSets(dlg)) {
                ++s_bcCombine.passes;
                for (int32_t c : {IDC_BC_TO_GROUP, IDC_BC_TO_LABEL, IDC_BC_TO}) Dlg_ShowEnable(dlg, c, false);
                Dlg_ShowEnable(dlg, IDC_BC_MORE_TEXT, true);
                Dlg_FillEntityCombo(dlg, IDC_BC_FROM, DBT_CONSTRAINT_SET);  // the target is a set now
                Dlg_FocusControl(dlg, IDC_BC_FROM);
            }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Bc_CombineSetsCmd(HWND parent)
{
    if (!Bc_EnsureActiveSet(parent)) return false;
    s_bcCombine = ConstraintCombineState{};
    // A successful More... has already changed the model, so Cancel after it still reports true:
    // one More... and then Cancel leaves passes at 1.
    return Dlg_Modal(parent, IDD_BC_COMBINE, BcCombineProc) == IDOK || s_bcCombine.passes > 0;
}
