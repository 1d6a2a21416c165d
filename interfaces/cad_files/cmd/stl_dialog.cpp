// The STL import command: the file chooser, dialog 302 "Read Stereo Lithography" and the read.
#include <cstdint>

#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "interfaces/cad_files/stl_file.h"
#include "interfaces/cad_files/cmd/stl_dialog.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/interfaces_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

enum : int32_t {
    IDD_STL_READ = 302,
    IDC_SKIP_SHORT = 13001,
    IDC_STL_MERGE = 13002,
    IDC_CLOSE_GAPS = 13003,
    IDC_MIN_LENGTH = 10501,
    IDC_MIN_LENGTH_LABEL = 17000,
};

void UpdateStlControls(HWND dlg)
{
    const bool skip = Win_IsChecked(dlg, IDC_SKIP_SHORT);
    Dlg_Enable(dlg, IDC_MIN_LENGTH_LABEL, skip);
    Dlg_Enable(dlg, IDC_MIN_LENGTH, skip);
    Dlg_Enable(dlg, IDC_CLOSE_GAPS, Win_IsChecked(dlg, IDC_STL_MERGE));
}

}  // namespace

intptr_t Stl_ImportDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    StlImportOptions& o = Stl_Options();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckDlgButton(dlg, IDC_SKIP_SHORT, o.skipShortEdges ? 1 : 0);
        Win_CheckDlgButton(dlg, IDC_STL_MERGE, o.mergeNodes ? 1 : 0);
        Win_CheckDlgButton(dlg, IDC_CLOSE_GAPS, o.closeGaps ? 1 : 0);
        Dlg_SetReal(dlg, IDC_MIN_LENGTH, o.minLength, 0, 10);
        UpdateStlControls(dlg);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_SKIP_SHORT || id == IDC_STL_MERGE) {
            UpdateStlControls(dlg);
        } else if (id == IDOK) {
            double minLength = o.minLength;
            if (!Dlg_GetRealInRange(1e-15, 9.99e30, dlg, IDC_MIN_LENGTH, &minLength)) return 1;
            o.skipShortEdges = Win_IsChecked(dlg, IDC_SKIP_SHORT);
            o.mergeNodes = Win_IsChecked(dlg, IDC_STL_MERGE);
            o.closeGaps = Win_IsChecked(dlg, IDC_CLOSE_GAPS);
            o.minLength = minLength;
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

void Stl_Import(const char* path)
{
    char chosen[FILE_MAX_PATH] = "";
    if (!path || !*path) {
        if (!Dlg_ChooseFile(Shell_MainWindow(), chosen, "*.stl", STR_READ_MODEL_FROM, STR_STL_TITLE, STR_STL_FILTER, 17,
                            nullptr, nullptr))
            return;
        path = chosen;
    }
    if (Dlg_Modal(Shell_MainWindow(), IDD_STL_READ, Stl_ImportDlgProc) != IDOK) return;
    Stl_ReadFile(path, Stl_Options(), nullptr);
}
