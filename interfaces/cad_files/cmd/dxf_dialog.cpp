// The DXF import command: the file chooser, dialog 193 "DXF Read Options" and the read.
#include <cstdint>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "interfaces/cad_files/dxf_file.h"
#include "interfaces/cad_files/cmd/dxf_dialog.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/geometry_import.h"

namespace {

enum : int32_t {
    IDD_DXF_READ = 193,
    IDC_TEXT = 13001,
    IDC_FACES = 13002,
    IDC_MESHES = 13003,
    IDC_BLOCKS = 13004,
    IDC_TRACE_BOUNDARY = 13005,
    IDC_TRACE_CENTER = 13006,
    IDC_COLORS = 13007,
    IDC_MERGE = 13008,
    IDC_FIRST_LAYER = 11401,
    IDC_FIRST_LAYER_LABEL = 17000,
    IDC_DISTANCE = 10501,
    IDC_DISTANCE_LABEL = 17001,
    STR_DXF_TITLE = 20424,
    STR_DXF_FILTER = 21315,
};

void UpdateControls(HWND dlg)
{
    const bool colors = Win_IsChecked(dlg, IDC_COLORS), merge = Win_IsChecked(dlg, IDC_MERGE);
    Dlg_Enable(dlg, IDC_FIRST_LAYER, colors);
    Dlg_Enable(dlg, IDC_FIRST_LAYER_LABEL, colors);
    Dlg_Enable(dlg, IDC_DISTANCE, merge);
    Dlg_Enable(dlg, IDC_DISTANCE_LABEL, merge);
}

}  // namespace

intptr_t Dxf_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const DxfReadOptions d;  // the defaults, at every opening
        Win_CheckDlgButton(dlg, IDC_TEXT, d.readText);
        Win_CheckDlgButton(dlg, IDC_FACES, d.facesAsElements);
        Win_CheckDlgButton(dlg, IDC_MESHES, d.meshesAsElements);
        Win_CheckDlgButton(dlg, IDC_BLOCKS, d.readBlocks);
        Win_CheckDlgButton(dlg, IDC_TRACE_BOUNDARY, d.traceBoundaries);
        Win_CheckDlgButton(dlg, IDC_TRACE_CENTER, d.traceCenterlines);
        Win_CheckDlgButton(dlg, IDC_COLORS, d.colorsAndLayers);
        Win_CheckDlgButton(dlg, IDC_MERGE, d.mergePoints);
        Dlg_SetInt(dlg, IDC_FIRST_LAYER, d.firstLayer);
        Dlg_SetReal(dlg, IDC_DISTANCE, d.minDistance, 0, 10);
        UpdateControls(dlg);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_COLORS || id == IDC_MERGE) {
            UpdateControls(dlg);
        } else if (id == IDOK) {
            DxfReadOptions o;
            o.readText = Win_IsChecked(dlg, IDC_TEXT);
            o.facesAsElements = Win_IsChecked(dlg, IDC_FACES);
            o.meshesAsElements = Win_IsChecked(dlg, IDC_MESHES);
            o.readBlocks = Win_IsChecked(dlg, IDC_BLOCKS);
            o.traceBoundaries = Win_IsChecked(dlg, IDC_TRACE_BOUNDARY);
            o.traceCenterlines = Win_IsChecked(dlg, IDC_TRACE_CENTER);
            o.colorsAndLayers = Win_IsChecked(dlg, IDC_COLORS);
            o.mergePoints = Win_IsChecked(dlg, IDC_MERGE);
            if (o.colorsAndLayers && !Dlg_GetIntInRange(1, 99999999, dlg, IDC_FIRST_LAYER, &o.firstLayer)) return 1;
            if (o.mergePoints && !Dlg_GetReal(dlg, IDC_DISTANCE, &o.minDistance)) return 1;
            Dxf_Options() = o;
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

bool Dxf_Import(const char* file)
{
    char chosen[FILE_MAX_PATH] = "";
    if (!file || !*file) {
        if (!Dlg_ChooseFile(Shell_MainWindow(), chosen, "*.dxf", STR_READ_MODEL_FROM, STR_DXF_TITLE, STR_DXF_FILTER, 0,
                            nullptr, nullptr))
            return false;
        file = chosen;
    }
    FileHandle h = File_Open(file, false, false);
    if (h == FILE_INVALID_HANDLE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, Txt_SystemErrorText());
        return false;
    }
    File_Close(h);
    if (Dlg_Modal(Shell_MainWindow(), IDD_DXF_READ, Dxf_OptionsDlgProc) != IDOK) return true;
    return Dxf_ReadFile(file, Dxf_Options(), nullptr);
}
