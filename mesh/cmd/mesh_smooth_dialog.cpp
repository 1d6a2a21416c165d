// Dialog 179 "Smooth Mesh": method, passes and tolerance, and the nodes to hold fixed.
#include "mesh/cmd/mesh_option_dialogs.h"

#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/lists/id_list_records.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "mesh/mesh_smooth.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks for the smoothing method, number of passes, tolerance and fixed nodes, and fills the
// caller's SmoothingOptions. The runner publishes the options through a file-wide pointer while
// the modal dialog is open; the procedure sends the node selection straight to the list named by
// fixedList and reads the other values on OK.
constexpr int32_t PROMPT_SELECT_FIXED = 20833;
constexpr int32_t DLG_SMOOTH = 179;
constexpr int32_t SELECT_METHOD_IDS = 90;  // selection by IDs
constexpr int32_t IDC_SMOOTH_LAPLACIAN = 14001;
constexpr int32_t IDC_SMOOTH_CENTROIDAL = 14002;
constexpr int32_t IDC_SMOOTH_ITERATIONS = 11001;
constexpr int32_t IDC_TOLERANCE = 10502;
constexpr int32_t IDC_FIX_NODES = 12001;

SmoothingOptions* s_smoothEditing = nullptr;  // the options of the open dialog

intptr_t SmoothFocusOrZero(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == DLG_FOCUS_REQUEST) {
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    }
    return 0;
}

}  // namespace

bool Mesh_SmoothDlgRead(HWND dlg, SmoothingOptions* options)
{
    int32_t iterations;
    double tolerance;
    // Both numbers are checked before the options are touched, so a refused entry leaves them
    // unchanged.
    if (!Dlg_GetIntInRange(1, 1000, dlg, IDC_SMOOTH_ITERATIONS, &iterations)) return false;
    if (!Dlg_GetRealInRange(0.0, DLG_REAL_LIMIT, dlg, IDC_TOLERANCE, &tolerance)) return false;
    // Stored as 1 for Laplacian and 0 for centroidal; with neither button set the fallback is
    // Laplacian.
    options->method =
        Dlg_GetRadio(dlg, IDC_SMOOTH_LAPLACIAN, IDC_SMOOTH_CENTROIDAL, IDC_SMOOTH_LAPLACIAN) == IDC_SMOOTH_LAPLACIAN
            ? 1
            : 0;
    options->iterations = iterations;
    options->tolerance = tolerance;
    return true;
}

intptr_t Mesh_SmoothDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    SmoothingOptions* o = s_smoothEditing;
    switch (msg) {
    case WM_INITDIALOG:
        // The dialog opens with these fixed values, Laplacian, 10 passes and 0.001, whatever the
        // caller's options hold.
        Win_CheckRadioButton(dlg, IDC_SMOOTH_LAPLACIAN, IDC_SMOOTH_CENTROIDAL, IDC_SMOOTH_LAPLACIAN);
        Dlg_SetInt(dlg, IDC_SMOOTH_ITERATIONS, 10);
        Dlg_SetReal(dlg, IDC_TOLERANCE, 0.001, 10, 7);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (o && Mesh_SmoothDlgRead(dlg, o)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_FIX_NODES && o) {
            const int32_t n = Dlg_SelectEntities(dlg, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS,
                                                 Grp_TypeToCategory(DBT_NODE), DBT_NODE, PROMPT_SELECT_FIXED,
                                                 DBT_ID_RANGES, o->fixedList, 0, DBT_ID_BITS, o->fixedList, 0, 1);
            // Selecting no node, or cancelling the selection, cancels the whole dialog, so the
            // runner returns false.
            if (n <= 0) Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return SmoothFocusOrZero(dlg, msg, w, l);
    }
}

bool Mesh_RunSmoothOptionsDialog(HWND parent, SmoothingOptions* options)
{
    // The caller's options must outlive the modal run. The pointer is cleared afterwards, and the
    // procedure tests it for null before using it.
    s_smoothEditing = options;
    const bool ok = Dlg_Modal(parent, DLG_SMOOTH, Mesh_SmoothDlgProc) == IDOK;
    s_smoothEditing = nullptr;
    return ok;
}
