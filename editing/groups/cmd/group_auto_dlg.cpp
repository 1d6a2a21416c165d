// Dialog 243 of automatic add to group: the active group, none, or a chosen group as the target.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/msg/message_ask.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/cmd/group_commands_cmd.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_internal.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs a modal dialog over one setting, the auto-add target: -1 for the active group, 0 for none,
// a positive number for a chosen group. Opening turns the target into a checked radio button, and
// OK turns the button back into a target through AutoRead. When AutoRead gives false the target is
// unchanged and the dialog stays open.
enum : int32_t {
    IDD_AUTO_GROUP = 243,
    IDC_AUTO_ACTIVE = 14001,
    IDC_AUTO_NONE = 14002,
    IDC_AUTO_SELECT = 14003,
    IDC_AUTO_GROUP = 19000,
    ASK_NO_ACTIVE = 15153,
};

void AutoEnable(HWND dlg) { Dlg_Enable(dlg, IDC_AUTO_GROUP, Win_IsDlgButtonChecked(dlg, IDC_AUTO_SELECT) != 0); }

bool AutoRead(HWND dlg)
{
    if (Win_IsDlgButtonChecked(dlg, IDC_AUTO_SELECT) != 0) {
        int32_t id = 0;
        if (!Dlg_GetEntityId(0, DBT_GROUP, 1, dlg, IDC_AUTO_GROUP, &id)) return false;
        Grp_SetAutoAddTarget(id);
    } else if (Win_IsDlgButtonChecked(dlg, IDC_AUTO_ACTIVE) != 0) {
        // Without a valid active group the choice stands only if the user answers yes (1); other
        // answers lead back to the dialog.
        if (!Grp_IdValid(Grp_ActiveGroup()) && Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_NO_ACTIVE) != 1) return false;
        Grp_SetAutoAddTarget(-1);
    } else {
        Grp_SetAutoAddTarget(0);
    }
    return true;
}

intptr_t AutoDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const bool groups = Grp_IdValid(Grp_FirstEntity(DBT_GROUP));
        if (groups) {
            Dlg_FillEntityCombo(dlg, IDC_AUTO_GROUP, DBT_GROUP);
            if (Grp_AutoAddTarget() > 0) Dlg_SetEntityTitle(dlg, IDC_AUTO_GROUP, DBT_GROUP, 1, Grp_AutoAddTarget());
        } else {
            Dlg_Enable(dlg, IDC_AUTO_SELECT, false);
        }
        // A positive target is shown as None when the model has no groups, since the Select button
        // was disabled above.
        int32_t check = IDC_AUTO_NONE;
        if (Grp_AutoAddTarget() == -1) check = IDC_AUTO_ACTIVE;
        else if (Grp_AutoAddTarget() > 0 && groups) check = IDC_AUTO_SELECT;
        Win_CheckRadioButton(dlg, IDC_AUTO_ACTIVE, IDC_AUTO_SELECT, check);
        // Has to follow the radio check, because it reads which button is set.
        AutoEnable(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (AutoRead(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_AUTO_ACTIVE && id <= IDC_AUTO_SELECT) {
            // The range test needs the three radio IDs to stay consecutive.
            AutoEnable(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Grp_AutoGroupCmd(HWND owner)
{
    // Cancelling counts as success too, so the dialog's result is not looked at.
    Dlg_Modal(owner, IDD_AUTO_GROUP, AutoDlgProc);
    return true;
}
