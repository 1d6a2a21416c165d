// Dialog 221 "IGES Read Options" and the IGES file chooser of the interactive import.
#include <cstdint>
#include <cstring>

#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/iges/iges_state.h"
#include "solids/iges/cmd/iges_dialog.h"
#include "solids/solid_messages.h"

namespace {
// Asks the user for IGES read options and a file path, and hands both questions to the reader as
// callbacks. Iges_OptionsDialog passes the resolution to the dialog procedure through a file-level
// variable and gets the options back through another, so only one such dialog can run at a time.
// The procedure stores options on OK alone; the caller's struct stays untouched on any other
// ending.
enum : int32_t {
    IDD_IGES_READ = 221,
    IDC_COLORS = 13001,
    IDC_GEOMETRY_ONLY = 13002,
    IDC_SURFACES = 13003,
    IDC_MERGE = 13004,
    IDC_TRIM_DEFAULT = 13005,
    IDC_TRIM_2D = 13006,
    IDC_TRIM_3D = 13007,
    IDC_TOLERANCE = 10501,
    IDC_ALTERNATE = 12001,
    CHOOSE_MUST_EXIST = 17,
};

// The dialog edits these; the import reads them when the dialog ends with OK.
IgesReadOptions g_dialogOptions;
double g_dialogResolution = 1e-15;

void UpdateControls(HWND dlg)
{
    const bool surfaces = Win_IsChecked(dlg, IDC_SURFACES);
    for (int32_t id : {IDC_TRIM_DEFAULT, IDC_TRIM_2D, IDC_TRIM_3D}) Dlg_Enable(dlg, id, surfaces);
}

intptr_t OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // Each opening starts from the struct's defaults, not from the choices made last time.
        const IgesReadOptions d;
        Win_CheckDlgButton(dlg, IDC_COLORS, d.colorsAndLayers);
        Win_CheckDlgButton(dlg, IDC_GEOMETRY_ONLY, d.geometryOnly);
        Win_CheckDlgButton(dlg, IDC_SURFACES, d.surfaces);
        Win_CheckDlgButton(dlg, IDC_MERGE, d.mergePoints);
        Win_CheckDlgButton(dlg, IDC_TRIM_DEFAULT, true);
        Dlg_SetReal(dlg, IDC_TOLERANCE, g_dialogResolution, 0, 10);
        UpdateControls(dlg);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_SURFACES) {
            UpdateControls(dlg);
        } else if (id == IDOK) {
            IgesReadOptions o;
            o.colorsAndLayers = Win_IsChecked(dlg, IDC_COLORS);
            o.geometryOnly = Win_IsChecked(dlg, IDC_GEOMETRY_ONLY);
            o.surfaces = Win_IsChecked(dlg, IDC_SURFACES);
            o.mergePoints = Win_IsChecked(dlg, IDC_MERGE);
            // Neither button set means 0, the default trimming; 2D gives 1 and 3D gives 2. The
            // choice is read even while surfaces are off and the buttons disabled.
            o.trimCurves = Win_IsChecked(dlg, IDC_TRIM_2D) ? 1 : Win_IsChecked(dlg, IDC_TRIM_3D) ? 2 : 0;
            // Written as a negated comparison so that NaN is refused along with negatives; zero
            // passes. Returning before Win_EndDialog keeps the dialog open, with the stored
            // options unchanged.
            if (!Dlg_GetReal(dlg, IDC_TOLERANCE, &o.tolerance) || !(o.tolerance >= 0)) return 1;
            g_dialogOptions = o;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_ALTERNATE) {
            Win_EndDialog(dlg, IDC_ALTERNATE);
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
}  // namespace

int32_t Iges_OptionsDialog(IgesReadOptions* options, double resolution)
{
    // Must be set before the modal call, because WM_INITDIALOG fills the tolerance field from it.
    g_dialogResolution = resolution;
    const intptr_t r = Dlg_Modal(Shell_MainWindow(), IDD_IGES_READ, OptionsDlgProc);
    // Three results reach the caller: 1 for OK, 12001 for the alternate button, 0 for anything
    // else.
    if (r == IDC_ALTERNATE) return IDC_ALTERNATE;
    if (r != IDOK) return 0;
    *options = g_dialogOptions;
    return 1;
}

bool Iges_ChooseFile(char* path, int32_t size)
{
    char chosen[FILE_MAX_PATH] = "";
    if (!Dlg_ChooseFile(Shell_MainWindow(), chosen, "*.igs", STR_READ_MODEL_FROM, STR_IGES, STR_IGES_FILTER,
                        CHOOSE_MUST_EXIST, nullptr, nullptr))
        return false;
    // Leaves room for the terminating zero: a size of 260 takes at most 259 characters. A longer
    // path returns false, just as a cancelled chooser does.
    if (int32_t(strlen(chosen)) >= size) return false;
    strcpy(path, chosen);
    return true;
}

void Iges_InstallImportDialogs()
{
    IgesDialogs dialogs{};
    dialogs.askOptions = Iges_OptionsDialog;
    dialogs.chooseFile = Iges_ChooseFile;
    Iges_InstallDialogs(dialogs);
}
