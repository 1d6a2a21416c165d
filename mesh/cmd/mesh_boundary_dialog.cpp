// Dialog 175 "Generate Boundary Mesh": edits the boundary mesher's option block in place.
#include "mesh/cmd/mesh_option_dialogs.h"

#include <initializer_list>
#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/property_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_boundary_options.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Loads a caller's option block into the dialog, keeps the control enabling in step with the
// choices, and writes the block back on OK. The dialog procedure and its helpers reach the block
// through one static pointer, which is set before the modal dialog runs and cleared after it.
// Reading works on a local copy, so a refused field keeps the dialog open and the caller's block
// unchanged.
constexpr int32_t DLG_BOUNDARY = 175, MSG_NOT_PLANAR = 10351, PLOT_ONLY_PLANAR = 32;
constexpr int32_t IDC_MIN_BETWEEN = 11001, IDC_ASPECT = 10502, IDC_QUICK_CUT = 13001, IDC_QUICK_NODES = 11002,
                  IDC_TRIANGLES = 14001, IDC_QUADS = 14002, IDC_QUAD_ANGLE = 10503, IDC_LAPLACIAN = 14101,
                  IDC_CENTROIDAL = 14102, IDC_ITERATIONS = 11003, IDC_SMOOTH_TO = 10504, IDC_FAST_TRI = 13002,
                  IDC_MIDSIDE = 13010, IDC_LIMIT_DISTORTION = 13011, IDC_DISTORTION = 10505;
// Stored as the node limit when the quick cut box is clear; it is also the highest limit that can
// be typed.
constexpr int32_t QUICK_CUT_OFF = 99999999;

BoundaryMeshOptions* s_boundaryEditing = nullptr;  // the block the open dialog edits

// Decides whether the midside controls apply; of the types 12 to 26 only the even ones pass.
bool ParabolicPlanar(int32_t type)
{
    static const int32_t kTypes[] = {12, 14, 16, 18, 20, 22, 24, 26};
    for (int32_t t : kTypes)
        if (t == type) return true;
    return false;
}

// Returns the low byte of the property's type, or -1 for an id that is not positive or cannot be
// read. An empty or non-numeric field parses as 0 and sets none, which lets the caller tell "no
// property" from an unreadable one.
int32_t ChosenPropertyType(HWND dlg, bool* none)
{
    // Read without the field reader's refusals: the enabling follows whatever is shown.
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, IDC_EP_PROPERTY, text, sizeof text);
    const int32_t id = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    *none = id == 0;
    PropertyRecord p;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &p)) return -1;
    return p.propType & 0xFF;
}

// Derives every dependent state afresh from the current checks, so it can be called after any
// change and in any order of clicks.
void Enable(HWND dlg)
{
    const bool quads = Win_IsChecked(dlg, IDC_QUADS);
    // The subdivision fields go grey only for triangles with the fast mesher checked; with quads
    // the fast box has no effect, since it is disabled itself.
    const bool decomposition = quads || !Win_IsChecked(dlg, IDC_FAST_TRI);
    for (int32_t id : {17005, IDC_MIN_BETWEEN, 17006, IDC_ASPECT, 17007, IDC_QUICK_CUT, 17008})
        Dlg_Enable(dlg, id, decomposition);
    Dlg_Enable(dlg, IDC_QUICK_NODES, decomposition && Win_IsChecked(dlg, IDC_QUICK_CUT));
    Dlg_Enable(dlg, IDC_QUAD_ANGLE, quads);
    Dlg_Enable(dlg, IDC_FAST_TRI, !quads);
    bool none = false;
    const int32_t type = ChosenPropertyType(dlg, &none);
    // With no property chosen the midside options stay available if the block offers attributes,
    // as the element type is then not fixed by this dialog.
    const bool parabolic = ParabolicPlanar(type) || (none && s_boundaryEditing->offerAttributes);
    Dlg_Enable(dlg, IDC_MIDSIDE, parabolic);
    // The three midside controls form a chain: the limit box needs the midside box, and the angle
    // needs both.
    Dlg_Enable(dlg, IDC_LIMIT_DISTORTION, parabolic && Win_IsChecked(dlg, IDC_MIDSIDE));
    Dlg_Enable(dlg, IDC_DISTORTION,
               parabolic && Win_IsChecked(dlg, IDC_MIDSIDE) && Win_IsChecked(dlg, IDC_LIMIT_DISTORTION));
}

void InitBoundaryOptions(HWND dlg)
{
    const BoundaryMeshOptions& o = *s_boundaryEditing;
    Dlg_InitPlacement(dlg, 0, 0);
    // A zero title, or a string that fails to load, leaves the caption from the dialog template.
    if (o.dialogTitle != 0) {
        char caption[DLG_TEXT_SIZE];
        if (Res_LoadString(o.dialogTitle, caption, sizeof caption) > 0) Win_SetWindowText(dlg, caption);
    }
    Mesh_InitElemParamControls(dlg, o.offerAttributes != 0);
    Dlg_SetInt(dlg, IDC_MIN_BETWEEN, o.minElementsBetween);
    Dlg_SetReal(dlg, IDC_ASPECT, o.maxAspectRatio, 0, 10);
    Win_CheckDlgButton(dlg, IDC_QUICK_CUT, 1);
    Dlg_SetInt(dlg, IDC_QUICK_NODES, o.quickCutNodes);
    Win_CheckRadioButton(dlg, IDC_TRIANGLES, IDC_QUADS, o.elementShape == 3 ? IDC_TRIANGLES : IDC_QUADS);
    Dlg_SetReal(dlg, IDC_QUAD_ANGLE, o.quadAngleTolerance, 0, 10);
    Win_CheckRadioButton(dlg, IDC_LAPLACIAN, IDC_CENTROIDAL, IDC_LAPLACIAN);
    Dlg_SetInt(dlg, IDC_ITERATIONS, o.smoothIterations);
    Dlg_SetReal(dlg, IDC_SMOOTH_TO, o.smoothTolerance, 0, 10);
    Win_CheckDlgButton(dlg, IDC_FAST_TRI, o.fastTri);
    Win_CheckDlgButton(dlg, IDC_MIDSIDE, o.midsideOnGeometry);
    Win_CheckDlgButton(dlg, IDC_LIMIT_DISTORTION, o.limitDistortion);
    Dlg_SetReal(dlg, IDC_DISTORTION, o.maxDistortionAngle, 0, 10);
    // Must come last, because the enabling is computed from the checks and the property field
    // filled above.
    Enable(dlg);
}

bool ReadBoundaryOptions(HWND dlg)
{
    // Edits go into a copy that is stored only at the end, so each early return below leaves the
    // block as it was.
    BoundaryMeshOptions o = *s_boundaryEditing;
    o.laplacian = Win_IsChecked(dlg, IDC_LAPLACIAN) ? 1 : 0;
    if (!Dlg_GetIntInRange(0, 1000, dlg, IDC_ITERATIONS, &o.smoothIterations)) return false;
    if (!Dlg_GetRealInRange(0.0, DBL_MAX, dlg, IDC_SMOOTH_TO, &o.smoothTolerance)) return false;
    if (!Dlg_GetIntInRange(1, 65535, dlg, IDC_MIN_BETWEEN, &o.minElementsBetween)) return false;
    if (!Dlg_GetRealInRange(1.0, 100.0, dlg, IDC_ASPECT, &o.maxAspectRatio)) return false;
    o.quickCutNodes = QUICK_CUT_OFF;
    // The field is read only while the box is checked; otherwise the off value set just above
    // stands.
    if (Win_IsChecked(dlg, IDC_QUICK_CUT) &&
        !Dlg_GetIntInRange(1, QUICK_CUT_OFF, dlg, IDC_QUICK_NODES, &o.quickCutNodes))
        return false;
    if (Win_IsChecked(dlg, IDC_TRIANGLES)) {
        o.elementShape = 3;
        o.fastTri = Win_IsChecked(dlg, IDC_FAST_TRI) ? 1 : 0;
    } else {
        o.elementShape = 4;
        // Fast meshing belongs to triangles, so choosing quads clears it even if its greyed box is
        // still checked. The quad angle is read only here and keeps its old value for triangles.
        o.fastTri = 0;
        if (!Dlg_GetRealInRange(0.0, 90.0, dlg, IDC_QUAD_ANGLE, &o.quadAngleTolerance)) return false;
    }
    o.midsideOnGeometry = Win_IsChecked(dlg, IDC_MIDSIDE) ? 1 : 0;
    o.limitDistortion = Win_IsChecked(dlg, IDC_LIMIT_DISTORTION) ? 1 : 0;
    if (!Dlg_GetRealInRange(0.0, 90.0, dlg, IDC_DISTORTION, &o.maxDistortionAngle)) return false;
    uint8_t chosen = 0;
    if (!Mesh_ReadElemParamControls(dlg, true, PLOT_ONLY_PLANAR, true, o.offerAttributes != 0, &chosen)) return false;
    o.attributesChosen = chosen;
    // Without attributes chosen, the default element type in the model header decides: 11 to 24
    // and the plot-only planar type pass. Type 5, for example, prints the message, returns focus
    // to the property field and keeps the dialog open.
    if (!chosen) {
        const int32_t type = Db_Header()->defaultSubKind[DBT_ELEMENT];
        if (!((type >= 11 && type <= 24) || type == PLOT_ONLY_PLANAR)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_PLANAR);
            Dlg_RequestFocus(dlg, IDC_EP_PROPERTY);
            return false;
        }
    }
    *s_boundaryEditing = o;
    return true;
}

intptr_t BoundaryProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitBoundaryOptions(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadBoundaryOptions(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (Mesh_ElemParamButton(dlg, id)) {
            // The midside enabling depends on the property field, so it is worked out again once a
            // parameter button has been handled.
            Enable(dlg);
        } else if (id == IDC_QUICK_CUT || id == IDC_FAST_TRI || id == IDC_MIDSIDE || id == IDC_LIMIT_DISTORTION ||
                   id == IDC_TRIANGLES || id == IDC_QUADS ||
                   (id == IDC_EP_PROPERTY && (HIWORD(w) == CBN_SELCHANGE || HIWORD(w) == CBN_EDITCHANGE))) {
            Enable(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    // Only runs the range checks: both values are dropped, and the aspect ratio is checked only if
    // the element count passed.
    case DLG_CHECK_REQUEST: {
        int32_t between = 0;
        double aspect = 0.0;
        if (Dlg_GetIntInRange(1, 65535, dlg, IDC_MIN_BETWEEN, &between))
            Dlg_GetRealInRange(1.0, 100.0, dlg, IDC_ASPECT, &aspect);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Mesh_RunBoundaryOptionsDialog(HWND parent, BoundaryMeshOptions* options)
{
    // The pointer must be set first, because WM_INITDIALOG already reads through it. It is reset
    // to null rather than to an earlier value, so these dialogs cannot be nested.
    s_boundaryEditing = options;
    const bool ok = Dlg_Modal(parent, DLG_BOUNDARY, BoundaryProc) == IDOK;
    s_boundaryEditing = nullptr;
    return ok;
}
