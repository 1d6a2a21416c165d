// The neutral file's dialogs: file choosers and the read (195) and write (194) options.
#include "interfaces/neutral/cmd/neu_dialogs.h"

#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "editing/groups/group_eval.h"
#include "input/dialog_lists.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks for a neutral file's path and for the options of a read or a write. An options call parks
// the caller's pointer in the one global g_dlg, runs a modal dialog and then resets the state, so
// two such dialogs can't overlap. The dialog procedure sets its defaults on WM_INITDIALOG, copies
// the controls into the caller's options on OK, and keeps the dialog open while a field is
// refused. In the write dialog the controls depend on each other, and one rule function brings
// them into line at the start and after the choices they depend on.
enum : int32_t {
    IDD_NEU_WRITE = 194,
    IDD_NEU_READ = 195,
    IDC_GEOMETRY = 13004,
    IDC_ANALYSIS = 13001,
    IDC_NEU_OUTPUT = 13002,
    // One ID with two meanings: status messages in the read dialog, additional information in the
    // write dialog.
    IDC_STATUS_OR_INFO = 13005,
    IDC_EXPAND = 13006,
    IDC_MINIMIZE = 13003,
    IDC_FULL = 14101,
    IDC_GROUP_ONLY = 14102,
    IDC_NEU_GROUP = 19503,
    IDC_BINARY = 14001,
    IDC_FORMATTED = 14002,
    // The ID offset in the read dialog, the number of digits in the write dialog.
    IDC_FIELD = 11401,
    IDC_VERSION = 19000,
    STR_NEU_READ_FROM = 24720,
    STR_NEU_WRITE_TO = 24721,
    STR_CAEFEM = 24722,
    STR_FLOWRIN = 24723,
    STR_HARNIK = 24724,
    STR_NE_NASTRAN = 24725,
    STR_SPRINT = 24726,
    STR_FILTER_CAEFEM = 24727,
    STR_FILTER_FLOWRIN = 24728,
    STR_FILTER_HARNIK = 24729,
    STR_FILTER_NE_NASTRAN = 24730,
    STR_FILTER_NEUTRAL_READ = 24731,
    STR_FILTER_SPRINT = 24732,
    STR_FILTER_NEUTRAL = 24733,
    STR_NEUTRAL_TITLE = 20423,
};

// The combo is filled in this order, so item i stands for VERSION_VALUES[i]; item 5, for one, is
// 4.41 in both arrays. A new version needs an entry in both, a larger VERSION_COUNT and a place
// that keeps the values descending, which Neu_VersionItem relies on.
const char* const VERSION_TEXTS[] = {"7.1", "7.0", "6.0", "5.0", "4.5", "4.41", "4.4", "4.3", "4.1"};
const double VERSION_VALUES[] = {7.1, 7.0, 6.0, 5.0, 4.5, 4.41, 4.4, 4.3, 4.1};
constexpr int32_t VERSION_COUNT = 9;

// The read dialog sets read alone, the write dialog sets write and programCode; what a dialog
// doesn't set is null or zero.
struct NeuDialogState {
    NeutralReadOptions* read;
    NeutralWriteOptions* write;
    int32_t programCode;
};
NeuDialogState g_dlg;

intptr_t ReadDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        DlgButton_SetChecked(dlg, IDC_GEOMETRY, true);
        DlgButton_SetChecked(dlg, IDC_ANALYSIS, true);
        DlgButton_SetChecked(dlg, IDC_NEU_OUTPUT, true);
        DlgButton_SetChecked(dlg, IDC_STATUS_OR_INFO, false);
        Dlg_SetInt(dlg, IDC_FIELD, 0);
        Dlg_FocusControl(dlg, IDC_ANALYSIS);
        // Zero tells Windows that the focus has been set here, so it doesn't move it to the first
        // control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            NeutralReadOptions* o = g_dlg.read;
            o->geometry = Win_IsChecked(dlg, IDC_GEOMETRY);
            o->analysis = Win_IsChecked(dlg, IDC_ANALYSIS);
            o->output = Win_IsChecked(dlg, IDC_NEU_OUTPUT);
            o->statusMessages = Win_IsChecked(dlg, IDC_STATUS_OR_INFO);
            int32_t offset = 0;
            // A blank field counts as offset 0. Text that can't be read as a whole number leaves
            // by the early return, so the dialog stays open and idOffset keeps its value.
            if (Dlg_IsBlank(dlg, IDC_FIELD)) {
                o->idOffset = 0;
            } else if (!Dlg_GetInt(dlg, IDC_FIELD, &offset)) {
                Dlg_RequestFocus(dlg, IDC_FIELD);
                return 1;
            } else {
                o->idOffset = offset;
            }
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// CB_GETCURSEL gives a negative value when no item is selected; the result is then 7.1.
double SelectedVersion(HWND dlg)
{
    const LRESULT i = Win_SendDlgItemMessage(dlg, IDC_VERSION, CB_GETCURSEL, 0, 0);
    return i >= 0 && i < VERSION_COUNT ? VERSION_VALUES[i] : 7.1;
}

// The enabling rules of the write options.
void UpdateWriteControls(HWND dlg, bool expandRule)
{
    const bool analysis = Win_IsChecked(dlg, IDC_ANALYSIS);
    const bool full = Win_IsChecked(dlg, IDC_FULL);
    const bool formatted = Win_IsChecked(dlg, IDC_FORMATTED);
    // Output goes with a full-model write only. Choosing the group clears the box, and going back
    // to the full model enables it without ticking it again.
    Dlg_Enable(dlg, IDC_NEU_OUTPUT, full);
    if (!full) DlgButton_SetChecked(dlg, IDC_NEU_OUTPUT, false);
    Dlg_Enable(dlg, IDC_NEU_GROUP, !full);
    Dlg_Enable(dlg, IDC_FIELD, formatted);
    Dlg_Enable(dlg, 17000, formatted);
    Dlg_Enable(dlg, IDC_MINIMIZE, formatted);
    // For the other programs the expand box keeps the tick that WM_INITDIALOG gave it.
    if (g_dlg.programCode == PROG_NEUTRAL) {
        // With analysis on, the box is ticked for versions below 5.0 or when geometry is left out:
        // 4.5 ticks it, 5.0 with geometry doesn't. The margin of 1e-6 keeps 5.0 itself from
        // counting as older. With expandRule false the user's own tick survives.
        if (expandRule)
            DlgButton_SetChecked(dlg, IDC_EXPAND,
                                 analysis && (SelectedVersion(dlg) < 5.0 - 1e-6 || !Win_IsChecked(dlg, IDC_GEOMETRY)));
        Dlg_Enable(dlg, IDC_EXPAND, analysis);
    }
}

// Gathers the controls into a copy that replaces the caller's options at the very end, so a
// refused field changes nothing there. Each refusal asks for the focus on its field and returns
// false, which keeps the dialog open.
bool ReadWriteDialog(HWND dlg)
{
    NeutralWriteOptions* o = g_dlg.write;
    NeutralWriteOptions r = *o;
    r.geometry = Win_IsChecked(dlg, IDC_GEOMETRY);
    r.analysis = Win_IsChecked(dlg, IDC_ANALYSIS);
    r.output = Win_IsChecked(dlg, IDC_NEU_OUTPUT);
    r.additionalInfo = Win_IsChecked(dlg, IDC_STATUS_OR_INFO);
    r.expandGeometricLoads = Win_IsChecked(dlg, IDC_EXPAND);
    r.group = 0;
    if (Win_IsChecked(dlg, IDC_GROUP_ONLY)) {
        int32_t group = 0;
        if (!Dlg_GetEntityId(0, DBT_GROUP, SET_MAIN, dlg, IDC_NEU_GROUP, &group)) {
            Dlg_RequestFocus(dlg, IDC_NEU_GROUP);
            return false;
        }
        // The group must evaluate before it is accepted; a failure sends the user back to the
        // group field.
        if (!Grp_Evaluate(group, 0, nullptr)) {
            Dlg_RequestFocus(dlg, IDC_NEU_GROUP);
            return false;
        }
        r.group = group;
        r.output = 0;
    }
    r.binary = Win_IsChecked(dlg, IDC_BINARY);
    // A binary write skips the digits check, and digits and minimizeSize keep the values the
    // caller passed in.
    if (!r.binary) {
        int32_t digits = 0;
        if (!Dlg_GetIntInRange(2, 20, dlg, IDC_FIELD, &digits)) {
            Dlg_RequestFocus(dlg, IDC_FIELD);
            return false;
        }
        r.digits = digits;
        r.minimizeSize = Win_IsChecked(dlg, IDC_MINIMIZE);
    }
    char text[16] = "";
    Win_GetDlgItemText(dlg, IDC_VERSION, text, sizeof text);
    // The selected item is only the starting value. Text in the field is parsed in its place, and
    // text that is no number is refused; the buffer serves just to tell an empty field from a
    // filled one.
    double version = SelectedVersion(dlg);
    if (text[0] != '\0' && !Dlg_GetReal(dlg, IDC_VERSION, &version)) {
        Dlg_RequestFocus(dlg, IDC_VERSION);
        return false;
    }
    r.version = version;
    *o = r;
    return true;
}

intptr_t WriteDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const NeutralWriteOptions* o = g_dlg.write;
        DlgButton_SetChecked(dlg, IDC_GEOMETRY, true);
        DlgButton_SetChecked(dlg, IDC_ANALYSIS, true);
        DlgButton_SetChecked(dlg, IDC_NEU_OUTPUT, true);
        DlgButton_SetChecked(dlg, IDC_STATUS_OR_INFO, false);
        // For the neutral program this is provisional: UpdateWriteControls below sets the box by
        // its rule.
        DlgButton_SetChecked(dlg, IDC_EXPAND, g_dlg.programCode != PROG_NEUTRAL);
        Win_CheckRadioButton(dlg, IDC_FULL, IDC_GROUP_ONLY, IDC_FULL);
        {
            const int32_t first = Db_NextId(0, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
            Dlg_Enable(dlg, IDC_GROUP_ONLY, first >= 1 && first <= ID_MAX);
            Dlg_FillEntityCombo(dlg, IDC_NEU_GROUP, DBT_GROUP);
            char line[DLG_TEXT_SIZE];
            const int32_t active = Db_Header()->activeId[DBT_GROUP];
            // The active group is found by its formatted title, searched from the top of the list
            // (-1). Without an active group or a title the first item is selected.
            if (active != 0 && Dlg_FormatEntityTitle(line, DBT_GROUP, SET_MAIN, active))
                Win_SendDlgItemMessage(dlg, IDC_NEU_GROUP, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(line));
            else Win_SendDlgItemMessage(dlg, IDC_NEU_GROUP, CB_SETCURSEL, 0, 0);
        }
        Win_CheckRadioButton(dlg, IDC_BINARY, IDC_FORMATTED, IDC_FORMATTED);
        Dlg_Enable(dlg, IDC_BINARY, false);
        Dlg_SetInt(dlg, IDC_FIELD, o->digits);
        DlgButton_SetChecked(dlg, IDC_MINIMIZE, true);
        for (const char* t : VERSION_TEXTS)
            Win_SendDlgItemMessage(dlg, IDC_VERSION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        Win_SendDlgItemMessage(dlg, IDC_VERSION, CB_SETCURSEL, static_cast<WPARAM>(Neu_VersionItem(o->version)), 0);
        // Has to follow the radio buttons and the version list, because the rules read both.
        UpdateWriteControls(dlg, true);
        Dlg_FocusControl(dlg, IDC_ANALYSIS);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadWriteDialog(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_GEOMETRY || id == IDC_ANALYSIS || id == IDC_VERSION) {
            UpdateWriteControls(dlg, true);
        } else if (id == IDC_FULL || id == IDC_GROUP_ONLY || id == IDC_BINARY || id == IDC_FORMATTED) {
            // These choices pass false, so switching the scope or the format doesn't overwrite the
            // expand tick.
            UpdateWriteControls(dlg, false);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// Walks from the oldest item to newer ones and takes the first value that reaches the version:
// 4.42 passes 4.1, 4.3, 4.4 and 4.41 and gives item 4, which is 4.5. Anything below 4.1 gives item
// 8, anything above 7.0 item 0. The 1e-9 absorbs rounding in a version that should equal an entry.
int32_t Neu_VersionItem(double version)
{
    for (int32_t i = VERSION_COUNT - 1; i > 0; --i)
        if (version <= VERSION_VALUES[i] + 1e-9) return i;
    return 0;
}

bool Neu_ChooseReadFile(int32_t programCode, char* path)
{
    int32_t title = STR_NEUTRAL_TITLE;
    int32_t filter = STR_FILTER_NEUTRAL_READ;
    switch (programCode) {
    case PROG_CAEFEM:
        title = STR_CAEFEM;
        filter = STR_FILTER_CAEFEM;
        break;
    case PROG_FLOWRIN:
        title = STR_FLOWRIN;
        filter = STR_FILTER_FLOWRIN;
        break;
    case PROG_HARNIK:
        title = STR_HARNIK;
        filter = STR_FILTER_HARNIK;
        break;
    case PROG_NE_NASTRAN:
        title = STR_NE_NASTRAN;
        filter = STR_FILTER_NE_NASTRAN;
        break;
    default: break;
    }
    return Dlg_ChooseFile(Shell_MainWindow(), path, "*.NEU", STR_NEU_READ_FROM, title, filter,
                          DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr);
}

bool Neu_ChooseWriteFile(int32_t programCode, char* path, bool* append)
{
    int32_t title = STR_NEUTRAL_TITLE;
    int32_t filter = STR_FILTER_NEUTRAL;
    switch (programCode) {
    case PROG_SPRINT:
        title = STR_SPRINT;
        filter = STR_FILTER_SPRINT;
        break;
    case PROG_CAEFEM:
        title = STR_CAEFEM;
        filter = STR_FILTER_CAEFEM;
        break;
    // This program and the next change the title alone and keep the neutral file's filter.
    case PROG_FLOWRIN: title = STR_FLOWRIN; break;
    case PROG_HARNIK: title = STR_HARNIK; break;
    default: break;
    }
    return Dlg_ChooseFile(Shell_MainWindow(), path, "*.NEU", STR_NEU_WRITE_TO, title, filter,
                          DLG_FILE_WRITE | DLG_FILE_APPEND, nullptr, append);
}

bool Neu_ReadOptionsDialog(NeutralReadOptions* options)
{
    // Must be set before Dlg_Modal, since the dialog procedure uses it while that call runs.
    g_dlg.read = options;
    const intptr_t r = Dlg_Modal(Shell_MainWindow(), IDD_NEU_READ, ReadDlgProc);
    // Drops the caller's pointer, which may not outlive this call.
    g_dlg = NeuDialogState{};
    return r == IDOK;
}

bool Neu_WriteOptionsDialog(int32_t programCode, NeutralWriteOptions* options)
{
    g_dlg.write = options;
    g_dlg.programCode = programCode;
    const intptr_t r = Dlg_Modal(Shell_MainWindow(), IDD_NEU_WRITE, WriteDlgProc);
    g_dlg = NeuDialogState{};
    return r == IDOK;
}
