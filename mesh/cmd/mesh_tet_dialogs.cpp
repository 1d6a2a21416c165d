// Dialogs 283 "Automesh Solids" and 284 "Solid Automeshing Options" of the tetrahedral meshing
// run; both read and fill the run's options record.
#include "mesh/cmd/mesh_tet_dialogs.h"

#include <initializer_list>

#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "mesh/mesh_messages.h"
#include "platform/win/win_dialog.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_tet_options.h"
#include "platform/win/win.h"

namespace {

// Presents the tetrahedral mesher's options in two modal dialogs, the second opened from a button
// of the first. Both procedures fetch the same record through Mesh_TetOptions, fill the controls
// from it at start and write it back on OK. The read helpers return false to keep a dialog open
// when a field is refused, and the enable helpers recompute the grey states from the check marks.
// The result of the first dialog tells the caller whether to go on.
constexpr int32_t DLG_TET_MESH = 283, DLG_TET_OPTIONS = 284;
// Some numbers recur in the second dialog with another meaning, such as 13010, 13001 and 10502.
// This works because each control is looked up in its own dialog window, so an id must be used
// only with the dialog it belongs to.
constexpr int32_t IDC_TET_DLG_SURFACE_ONLY = 13010, IDC_TET_DLG_MIDSIDE = 13001, IDC_TET_DLG_GROWTH = 10502,
                  IDC_GROWTH_LABEL = 16006, IDC_GROWTH_TO = 16007, IDC_TET_DLG_OPTIONS = 12004,
                  IDC_TET_DLG_PROPERTY = 19507;
constexpr int32_t IDC_CHECK = 13007, IDC_TET_DLG_DELETE = 13008, IDC_PRECISION = 13012, IDC_SMOOTH = 13009,
                  IDC_TET_DLG_TOLERANCE = 10501, IDC_TOLERANCE_LABEL = 16008, IDC_ON_SURFACES = 13011,
                  IDC_LIMIT = 13010, IDC_TET_DLG_ANGLE = 10502, IDC_TET_DLG_ANGLE_LABEL = 16009, IDC_ALLOCATE = 11401,
                  IDC_DETAILED = 13001;

void EnableTetDlg(HWND dlg, int32_t id, bool on) { Win_EnableWindow(Win_GetDlgItem(dlg, id), on); }

// Midside nodes and the growth ratio are offered only when a volume mesh is wanted; a surface mesh
// alone disables them and their labels.
void EnableMeshControls(HWND dlg)
{
    const bool volume = !Win_IsChecked(dlg, IDC_TET_DLG_SURFACE_ONLY);
    for (int32_t id : {IDC_TET_DLG_MIDSIDE, IDC_GROWTH_LABEL, IDC_TET_DLG_GROWTH, IDC_GROWTH_TO})
        EnableTetDlg(dlg, id, volume);
}

// With store false this is only a check of the element parameter controls: it returns before
// anything is written to the record. With store true it goes on to validate and save, and false
// means that the dialog must stay open.
bool ReadMeshDialog(HWND dlg, TetMeshOptions* o, bool store)
{
    uint8_t attributes = 0;
    if (!Mesh_ReadElemParamControls(dlg, store, 0, store, o->attributesAvailable != 0, &attributes)) return false;
    if (!store) return true;
    o->useAttributes = attributes;
    const ModelHeader* h = Db_Header();
    const int32_t type = h ? h->defaultSubKind[DBT_ELEMENT] : 0;
    // When the mesh does not take its properties from attributes, the model's default element kind
    // has to be a solid, linear or parabolic. A missing header gives kind 0. The focus goes to the
    // property field so that the user can correct it.
    if (!attributes && type != ELEM_SOLID && type != ELEM_SOLID_PARABOLIC) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SOLID_PROP_TYPE);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_TET_DLG_PROPERTY));
        return false;
    }
    // Read into a local first, so that a ratio outside 0.5 to 100 leaves the stored one as it was.
    double growth = o->growthRatio;
    if (!Dlg_GetRealInRange(0.5, 100.0, dlg, IDC_TET_DLG_GROWTH, &growth)) return false;
    o->surfaceMeshOnly = Win_IsChecked(dlg, IDC_TET_DLG_SURFACE_ONLY) ? 1 : 0;
    o->midsideNodes = Win_IsChecked(dlg, IDC_TET_DLG_MIDSIDE) ? 1 : 0;
    o->growthRatio = growth;
    return true;
}

void EnableOptionControls(HWND dlg)
{
    const bool smooth = Win_IsChecked(dlg, IDC_SMOOTH), onSurfaces = Win_IsChecked(dlg, IDC_ON_SURFACES);
    EnableTetDlg(dlg, IDC_TET_DLG_TOLERANCE, smooth);
    EnableTetDlg(dlg, IDC_TOLERANCE_LABEL, smooth);
    EnableTetDlg(dlg, IDC_LIMIT, onSurfaces);
    // The angle depends on two boxes: it is enabled only if midside nodes go on surfaces and the
    // distortion limit is checked. Clearing the first box disables the angle but leaves the mark
    // of the second.
    const bool angle = onSurfaces && Win_IsChecked(dlg, IDC_LIMIT);
    EnableTetDlg(dlg, IDC_TET_DLG_ANGLE, angle);
    EnableTetDlg(dlg, IDC_TET_DLG_ANGLE_LABEL, angle);
}

// Validates everything into locals and writes the record only after the last check, so a refused
// field leaves all the options unchanged.
bool ReadOptionsDialog(HWND dlg, TetMeshOptions* o)
{
    // The locals start from the record because fields of switched-off options are not read; their
    // stored values are then written back unchanged.
    double tolerance = o->smoothTolerance, angle = o->maxMidsideAngle;
    int32_t allocate = o->maxElements;
    const bool smooth = Win_IsChecked(dlg, IDC_SMOOTH), onSurfaces = Win_IsChecked(dlg, IDC_ON_SURFACES),
               limit = Win_IsChecked(dlg, IDC_LIMIT);
    if (smooth && !Dlg_GetRealInRange(0.0, 9.99e30, dlg, IDC_TET_DLG_TOLERANCE, &tolerance)) return false;
    if (onSurfaces && limit && !Dlg_GetRealInRange(0.0, 90.0, dlg, IDC_TET_DLG_ANGLE, &angle)) return false;
    // Two reads are needed because 0 is allowed but lies outside the range: 0 passes here and
    // skips the next check, 20000 passes both, and 4000 is refused by the second.
    if (!Dlg_GetInt(dlg, IDC_ALLOCATE, &allocate)) return false;
    if (allocate != 0 && !Dlg_GetIntInRange(5000, 99999999, dlg, IDC_ALLOCATE, &allocate)) return false;
    o->checkSurfaceElements = Win_IsChecked(dlg, IDC_CHECK) ? 1 : 0;
    o->deleteSurfaceElements = Win_IsChecked(dlg, IDC_TET_DLG_DELETE) ? 1 : 0;
    o->adjustNodalPrecision = Win_IsChecked(dlg, IDC_PRECISION) ? 1 : 0;
    o->smoothSolidElements = smooth ? 1 : 0;
    o->smoothTolerance = tolerance;
    o->midsideOnSurfaces = onSurfaces ? 1 : 0;
    o->limitMidsideDistortion = limit ? 1 : 0;
    o->maxMidsideAngle = angle;
    o->maxElements = allocate;
    o->detailedStatus = Win_IsChecked(dlg, IDC_DETAILED) ? 1 : 0;
    return true;
}

}  // namespace

intptr_t Mesh_TetOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    TetMeshOptions* o = Mesh_TetOptions();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckDlgButton(dlg, IDC_CHECK, o->checkSurfaceElements);
        Win_CheckDlgButton(dlg, IDC_TET_DLG_DELETE, o->deleteSurfaceElements);
        Win_CheckDlgButton(dlg, IDC_PRECISION, o->adjustNodalPrecision);
        Win_CheckDlgButton(dlg, IDC_SMOOTH, o->smoothSolidElements);
        Dlg_SetReal(dlg, IDC_TET_DLG_TOLERANCE, o->smoothTolerance, 10, 7);
        Win_CheckDlgButton(dlg, IDC_ON_SURFACES, o->midsideOnSurfaces);
        Win_CheckDlgButton(dlg, IDC_LIMIT, o->limitMidsideDistortion);
        Dlg_SetReal(dlg, IDC_TET_DLG_ANGLE, o->maxMidsideAngle, 10, 7);
        Dlg_SetInt(dlg, IDC_ALLOCATE, o->maxElements);
        Win_CheckDlgButton(dlg, IDC_DETAILED, o->detailedStatus);
        // Comes after the boxes are set, since the enabled states are computed from them.
        EnableOptionControls(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A refused field leaves the dialog open, with the record untouched.
            if (ReadOptionsDialog(dlg, o)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_SMOOTH || id == IDC_ON_SURFACES || id == IDC_LIMIT) {
            // These three boxes are the ones that other controls depend on; the remaining boxes
            // need no refresh.
            EnableOptionControls(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Mesh_TetMeshDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    TetMeshOptions* o = Mesh_TetOptions();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Mesh_InitElemParamControls(dlg, o->attributesAvailable != 0);
        Win_CheckDlgButton(dlg, IDC_TET_DLG_SURFACE_ONLY, o->surfaceMeshOnly);
        // The box can be disabled and still show its stored mark, and EnableMeshControls goes by
        // that mark.
        EnableTetDlg(dlg, IDC_TET_DLG_SURFACE_ONLY, o->surfaceOnlyAllowed != 0);
        Win_CheckDlgButton(dlg, IDC_TET_DLG_MIDSIDE, o->midsideNodes);
        Dlg_SetReal(dlg, IDC_TET_DLG_GROWTH, o->growthRatio, 10, 7);
        EnableMeshControls(dlg);
        // The focus is set by hand, on OK when the first box is disabled. Returning 0 tells
        // Windows to leave it there; returning 1 would move it to the default control.
        Win_SetFocus(Win_GetDlgItem(dlg, o->surfaceOnlyAllowed ? IDC_TET_DLG_SURFACE_ONLY : IDOK));
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadMeshDialog(dlg, o, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_TET_DLG_SURFACE_ONLY) {
            EnableMeshControls(dlg);
        } else if (id == IDC_TET_DLG_OPTIONS) {
            // The second dialog takes the place of this one while it runs. Its OK writes straight
            // to the shared record, so cancelling the first dialog afterwards does not undo those
            // options.
            Win_ShowWindow(dlg, SW_HIDE);
            Dlg_Modal(dlg, DLG_TET_OPTIONS, Mesh_TetOptionsDlgProc);
            Win_ShowWindow(dlg, SW_SHOW);
        } else {
            // Other ids go to the element parameter controls, which were set up by
            // Mesh_InitElemParamControls.
            Mesh_ElemParamButton(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    // Checks without storing, so the record changes only on OK.
    case DLG_CHECK_REQUEST: ReadMeshDialog(dlg, o, false); return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Cancel or a dialog that fails to open both give false.
bool Mesh_RunTetMeshDialog(HWND window) { return Dlg_Modal(window, DLG_TET_MESH, Mesh_TetMeshDlgProc) == IDOK; }
