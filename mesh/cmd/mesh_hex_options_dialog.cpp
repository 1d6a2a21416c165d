// Dialog 295 "Hex Mesh Solids": the node and element parameter group and the sweep's check boxes
// (midside nodes, merge of slaved faces, alternate smoothing, surface mesh only), and dialog 284
// of the advanced options it opens.
#include "mesh/cmd/mesh_option_dialogs.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_hex_solids.h"
#include "mesh/mesh_hex_sweep.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_tet_cmd.h"
#include "mesh/cmd/mesh_tet_dialogs.h"
#include "mesh/mesh_tet_options.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits the hex mesher's options in two layers of modal dialogs. The main dialog works on the
// block that Hex_Options() returns, loading it at WM_INITDIALOG and writing it on an accepted OK.
// Its options button opens the advanced dialog, which borrows the tetrahedral options procedure:
// the shared fields are copied into a temporary TetMeshOptions, made current for the call, and
// copied back on OK. That copy goes straight into the run's block, so cancelling the main dialog
// afterwards does not undo it here.
constexpr int32_t DLG_HEX_OPTIONS = 295;
constexpr int32_t IDC_HEX_OPTIONS_MIDSIDE = 13001, IDC_MERGE_SLAVED = 13002, IDC_HEX_OPTIONS_ALTERNATE = 13003,
                  IDC_SURFACE_ONLY = 13010, IDC_OPTIONS = 12004;

void InitHexOptionsDialog(HWND dlg, const HexMeshOptions& o)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Mesh_InitElemParamControls(dlg, o.attributesOffered != 0);
    Win_CheckDlgButton(dlg, IDC_HEX_OPTIONS_MIDSIDE, o.midsideNodes);
    Win_CheckDlgButton(dlg, IDC_MERGE_SLAVED, o.mergeSlavedNodes);
    Win_CheckDlgButton(dlg, IDC_HEX_OPTIONS_ALTERNATE, o.alternateSmoothing);
    Win_CheckDlgButton(dlg, IDC_SURFACE_ONLY, o.surfaceMeshOnly);
    Dlg_Enable(dlg, IDC_SURFACE_ONLY, o.surfaceMeshOnlyOffered != 0);
    // Midside nodes can be chosen only while surface mesh only is off. The procedure repeats this
    // rule when that box is clicked, so the two places must agree.
    Dlg_Enable(dlg, IDC_HEX_OPTIONS_MIDSIDE, o.surfaceMeshOnly == 0);
    // A disabled control cannot take the focus, so it goes to OK when the surface box is not
    // offered.
    Win_SetFocus(Win_GetDlgItem(dlg, o.surfaceMeshOnlyOffered != 0 ? IDC_SURFACE_ONLY : IDOK));
}

bool ReadHexOptionsDialog(HWND dlg, HexMeshOptions* o, bool store)
{
    uint8_t attributes = 0;
    // The attributes land in a local first and reach the block only after the solid type test, so
    // a refused OK leaves the block's fields alone.
    if (!Mesh_ReadElemParamControls(dlg, true, 0, store, o->attributesOffered != 0, &attributes)) return false;
    if (!store) return true;
    // Tested on OK only, since a check request has returned by now. On failure the focus moves to
    // the property field and false keeps the dialog open.
    if (!Hex_ActiveTypeIsSolid()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SOLID_PROP_TYPE);
        Dlg_FocusField(dlg, IDC_EP_PROPERTY, 0);
        return false;
    }
    o->useAttributes = attributes;
    o->surfaceMeshOnly = Win_IsDlgButtonChecked(dlg, IDC_SURFACE_ONLY) != 0 ? 1 : 0;
    o->midsideNodes = Win_IsDlgButtonChecked(dlg, IDC_HEX_OPTIONS_MIDSIDE) != 0 ? 1 : 0;
    o->mergeSlavedNodes = Win_IsDlgButtonChecked(dlg, IDC_MERGE_SLAVED) != 0 ? 1 : 0;
    o->alternateSmoothing = Win_IsDlgButtonChecked(dlg, IDC_HEX_OPTIONS_ALTERNATE) != 0 ? 1 : 0;
    return true;
}

}  // namespace

// Fetches the options again for each message instead of holding a pointer, so the run's block has
// to be in place before the dialog starts and stay until it ends.
intptr_t Hex_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    HexMeshOptions* o = Hex_Options();
    switch (msg) {
    case WM_INITDIALOG: InitHexOptionsDialog(dlg, *o); return 0;  // the focus was set here
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadHexOptionsDialog(dlg, o, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_SURFACE_ONLY) {
            Dlg_Enable(dlg, IDC_HEX_OPTIONS_MIDSIDE, Win_IsDlgButtonChecked(dlg, IDC_SURFACE_ONLY) == 0);
        } else if (id == IDC_OPTIONS) {
            // The main dialog is shown again after OK and Cancel alike. The result can be dropped
            // because Hex_RunAdvancedOptions has already stored accepted values.
            Win_ShowWindow(dlg, SW_HIDE);
            Hex_RunAdvancedOptions(dlg);
            Win_ShowWindow(dlg, SW_SHOW);
        } else {
            Mesh_ElemParamButton(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST: ReadHexOptionsDialog(dlg, o, false); return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

namespace {
constexpr int32_t DLG_SOLID_OPTIONS = 284, IDC_ADJUST_PRECISION = 13012;
}  // namespace

intptr_t Hex_AdvancedOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // The tetrahedral options dialog serves both meshers; the sweep has no nodal precision step.
    const intptr_t r = Mesh_TetOptionsDlgProc(dlg, msg, w, l);
    // Comes after the tetrahedral procedure has handled the message, so whatever it did to this
    // control, the disabled state is the one that remains.
    if (msg == WM_INITDIALOG) Dlg_Enable(dlg, IDC_ADJUST_PRECISION, false);
    return r;
}

bool Hex_RunAdvancedOptions(HWND parent)
{
    HexMeshOptions* o = Hex_Options();
    if (o == nullptr) return false;
    // The empty braces give the fields that are not copied below a defined value instead of
    // leftover stack contents.
    TetMeshOptions t{};
    t.checkSurfaceElements = o->checkSurfaceElements;
    t.deleteSurfaceElements = o->deleteSurfaceElements;
    t.smoothSolidElements = o->smoothSolidElements;
    t.midsideOnSurfaces = o->midsideOnSurfaces;
    t.detailedStatus = o->detailedStatus;
    t.smoothTolerance = o->smoothTolerance;
    t.limitMidsideDistortion = o->limitMidsideDistortion;
    t.maxMidsideAngle = o->maxMidsideAngle;
    t.maxElements = o->maxElements;
    // The earlier options go back before the result is looked at, so the local block is not left
    // current on either way out.
    TetMeshOptions* was = Mesh_TetOptions();
    Mesh_SetTetOptions(&t);
    const bool ok = Dlg_Modal(parent, DLG_SOLID_OPTIONS, Hex_AdvancedOptionsDlgProc) == IDOK;
    Mesh_SetTetOptions(was);
    if (!ok) return false;
    // The same nine fields go in above and come out here; a new shared option needs a line in both
    // lists, or the user's change to it is lost.
    o->checkSurfaceElements = t.checkSurfaceElements;
    o->deleteSurfaceElements = t.deleteSurfaceElements;
    o->smoothSolidElements = t.smoothSolidElements;
    o->midsideOnSurfaces = t.midsideOnSurfaces;
    o->detailedStatus = t.detailedStatus;
    o->smoothTolerance = t.smoothTolerance;
    o->limitMidsideDistortion = t.limitMidsideDistortion;
    o->maxMidsideAngle = t.maxMidsideAngle;
    o->maxElements = t.maxElements;
    return true;
}

// Takes no options argument, because the procedure finds the block through Hex_Options().
bool Mesh_RunHexOptionsDialog(HWND parent) { return Dlg_Modal(parent, DLG_HEX_OPTIONS, Hex_OptionsDlgProc) == IDOK; }
