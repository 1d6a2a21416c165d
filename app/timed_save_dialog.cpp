// Dialog 63, "File Timed Save": timed save on or off, its minutes and commands, and whether to
// ask before saving.
#include "app/timed_save.h"

#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Lets the user edit the timed save settings in a modal dialog. App_TimedSaveCmd stops the timer
// around the dialog, the dialog procedure fills the fields from the shared settings, and OK writes
// them back through App_TimedSaveReadDialog. The same read, without writing, serves as the check
// of the fields while the dialog is open.
enum : int32_t {
    IDD_TIMED_SAVE = 63,
    IDC_TS_MINUTES = 11401,
    IDC_TS_COMMANDS = 11402,
    IDC_TS_ON = 14001,
    IDC_TS_OFF = 14002,
    IDC_TS_NOTIFY = 14101,
    IDC_TS_NO_NOTIFY = 14102,
};
const int32_t kDependentControls[] = {17002, 17003, 11401, 17004, 17007, 11402, 17008, 17005, 14101, 14102, 17006};

}  // namespace

bool App_TimedSaveCmd(HWND parent)
{
    // No minutes are counted while the dialog is open. The start below also runs after Cancel, so
    // the old settings go on with a fresh timer period.
    if (App_TimedSave().TimedSaveOn) App_StopTimedSave();
    intptr_t result = Dlg_Modal(parent, IDD_TIMED_SAVE, App_TimedSaveDlgProc);
    if (App_TimedSave().TimedSaveOn) App_StartTimedSave();
    return result == IDOK;
}

void App_TimedSaveEnableFields(HWND dlg)
{
    const bool on = Win_IsDlgButtonChecked(dlg, IDC_TS_ON) != 0;
    for (int32_t id : kDependentControls) {
        HWND c = Win_GetDlgItem(dlg, id);
        if (c != 0) Win_EnableWindow(c, on);
    }
}

bool App_TimedSaveReadDialog(HWND dlg, bool apply)
{
    int32_t minutes = 0, commands = 0;
    // Both numbers are checked before anything is stored, so a bad entry leaves the settings as
    // they were. The check also applies when Off is chosen.
    if (!Dlg_GetIntInRange(1, 999, dlg, IDC_TS_MINUTES, &minutes)) return false;
    if (!Dlg_GetIntInRange(0, 999, dlg, IDC_TS_COMMANDS, &commands)) return false;
    const bool on = Win_IsDlgButtonChecked(dlg, IDC_TS_ON) != 0;
    const bool notify = Win_IsDlgButtonChecked(dlg, IDC_TS_NOTIFY) != 0;
    if (apply) {
        App_TimedSave().TimedSaveTime = minutes;
        App_TimedSave().TimedSaveCmds = commands;
        App_TimedSave().TimedSaveOn = on;
        App_TimedSave().TimedSaveNotify = notify;
        // With 8 minutes already counted, a new limit of 5 would otherwise save right after the
        // next command.
        App_TimedSave().TimedSaveMinutes = 0;
    }
    return true;
}

intptr_t App_TimedSaveDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_SetDlgItemInt(dlg, IDC_TS_MINUTES, App_TimedSave().TimedSaveTime, true);
        Win_SetDlgItemInt(dlg, IDC_TS_COMMANDS, App_TimedSave().TimedSaveCmds, true);
        Win_CheckRadioButton(dlg, IDC_TS_ON, IDC_TS_OFF, App_TimedSave().TimedSaveOn ? IDC_TS_ON : IDC_TS_OFF);
        Win_CheckRadioButton(dlg, IDC_TS_NOTIFY, IDC_TS_NO_NOTIFY,
                             App_TimedSave().TimedSaveNotify ? IDC_TS_NOTIFY : IDC_TS_NO_NOTIFY);
        // Comes after the radio buttons are set, because it reads the On button to decide.
        App_TimedSaveEnableFields(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A failed read leaves the dialog open for correction.
            if (App_TimedSaveReadDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_TS_ON || id == IDC_TS_OFF) {
            App_TimedSaveEnableFields(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) App_TimedSaveReadDialog(dlg, false);
        return 1;
    default: return 0;
    }
}
