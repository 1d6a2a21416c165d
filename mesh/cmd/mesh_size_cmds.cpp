// Size commands: default size, sizes at points, sizes along curves (dialog 176), interactive
// sizing (dialog 383), mapped divisions (dialog 213) and mesh points on surfaces (dialog 438).
#include "mesh/cmd/mesh_size_cmds.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_edit.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "mesh/cmd/mesh_attr_internal.h"
#include "mesh/cmd/mesh_bias_controls.h"
#include "mesh/cmd/mesh_curve_arrow.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_size_word.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "render_gdi/gdi_geom_mesh_size.h"
#include "views/view_redraw.h"
#include "views/view_temp_draw.h"

namespace {

// Runs the dialogs that set mesh sizes and hands the answers to the code that writes the records.
// A command picks its entities, fills the shared s_size from the first usable one, opens a modal
// dialog whose procedure edits s_size.request, and applies the result to the selection after IDOK.
// The interactive dialog differs: it writes a curve's record as soon as its id has been entered,
// so its cancel button undoes nothing. The surface-points command passes its ids through numbered
// scratch lists in the database, which it empties before it starts.
constexpr int32_t TITLE_POINT_SIZE = 20836, LABEL_POINT_SIZE = 20837;
constexpr int32_t TITLE_DEFAULT = 20957, LABEL_MIN_ELEM = 20177;
constexpr int32_t TITLE_SURFACE_POINTS = 22065, TITLE_SURFACE_NODES = 22797;
constexpr int32_t ASK_SAVE_CUSTOM = 15177, MSG_NOT_MAPPABLE = 11054;
constexpr int32_t DLG_SIZE_ALONG = 176, DLG_INTERACTIVE = 383, DLG_MAPPED = 213, DLG_SURFACE_POINTS = 438;
// Control ids repeat between the dialogs: 14001 is "by count" in dialog 176, "add" in dialog 383
// and "use points" in dialog 438. A name is therefore valid just in the procedure of its own
// dialog.
constexpr int32_t IDC_BY_COUNT = 14001, IDC_BY_SIZE = 14002, IDC_SIZE_CMD_COUNT = 11401, IDC_SIZE_CMD_SIZE = 11402;
constexpr int32_t IDC_MIN_FIRST_BOX = 13001, IDC_MIN_FIRST_FIELD = 11403, IDC_RESET = 12504;
constexpr int32_t IDC_STEP = 11001, IDC_SET_TO = 11002, IDC_SIZE_CMD_ADD = 14001, IDC_SUBTRACT = 14002, IDC_SET = 14003,
                  IDC_CURVE = 11201;
constexpr int32_t IDC_S_COUNT = 11001, IDC_S_BIAS = 10501, IDC_T_COUNT = 11002, IDC_T_BIAS = 10502;
constexpr int32_t IDC_USE_POINTS = 14001, IDC_USE_NODES = 14002, IDC_CREATE_POINTS = 14003, IDC_REMOVE_ALL = 14004;
constexpr int32_t POINT_LIST = 1, NODE_LIST = 2;

// Link between a command and its dialog procedure, which gets no pointer of its own. Being
// file-wide, it keeps the values of the previous command until the next one clears or overwrites
// them.
struct SizeState {
    MeshSizeRequest request;
    bool reset;
    // Carries two meanings in turn: before dialog 438 opens it is 1 or 0 for whether the surface
    // already has mesh points, and after OK it is the control id of the chosen radio button.
    int32_t pointsChoice;
};
SizeState s_size;

intptr_t FocusOrZero(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == DLG_FOCUS_REQUEST) {
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    }
    return 0;
}

// ---- dialog 176

void SizeEnable(HWND dlg)
{
    // Derives the enabled state purely from the buttons, so it can be called after a change in
    // whatever order. A minimum's number field needs both "by size" and its own box ticked.
    const bool bySize = Win_IsDlgButtonChecked(dlg, IDC_BY_SIZE) != 0;
    Dlg_Enable(dlg, IDC_SIZE_CMD_COUNT, !bySize);
    Dlg_Enable(dlg, IDC_SIZE_CMD_SIZE, bySize);
    for (int32_t k = 0; k < 3; k++) {
        Dlg_Enable(dlg, IDC_MIN_FIRST_BOX + k, bySize);
        Dlg_Enable(dlg, IDC_MIN_FIRST_FIELD + k, bySize && Win_IsDlgButtonChecked(dlg, IDC_MIN_FIRST_BOX + k) != 0);
    }
    MeshBias_Enable(dlg);
}

// Here r.count is still the curve's whole option word, with flag bits above the number of
// divisions. That is why the count is masked before display while the spacing button and
// MeshBias_Show get the unmasked word.
void SizeInit(HWND dlg)
{
    const MeshSizeRequest& r = s_size.request;
    Dlg_InitPlacement(dlg, 0, 0);
    if (r.count == 0 && r.elementSize > 0.0) {
        Win_CheckRadioButton(dlg, IDC_BY_COUNT, IDC_BY_SIZE, IDC_BY_SIZE);
        Dlg_SetReal(dlg, IDC_SIZE_CMD_SIZE, r.elementSize, 0, 10);
    } else {
        Win_CheckRadioButton(dlg, IDC_BY_COUNT, IDC_BY_SIZE, IDC_BY_COUNT);
        if ((r.count & CURVE_MESH_COUNT_MASK) > 0) Dlg_SetInt(dlg, IDC_SIZE_CMD_COUNT, r.count & CURVE_MESH_COUNT_MASK);
    }
    // Proposed minimum divisions, in the order SizeRead stores them: 1 for minLines, 12 for
    // minClosed and 2 for minOther.
    const int32_t minimums[3] = {1, 12, 2};
    for (int32_t k = 0; k < 3; k++) {
        Win_CheckDlgButton(dlg, IDC_MIN_FIRST_BOX + k, 1);
        Dlg_SetInt(dlg, IDC_MIN_FIRST_FIELD + k, minimums[k]);
    }
    Win_CheckRadioButton(dlg, IDC_SPACING_PARAM, IDC_SPACING_LENGTH,
                         (r.count & CURVE_MESH_BY_LENGTH) != 0 ? IDC_SPACING_LENGTH : IDC_SPACING_PARAM);
    MeshBias_Show(dlg, r.count, r.bias);
    SizeEnable(dlg);
    Dlg_FocusControl(dlg, Win_IsDlgButtonChecked(dlg, IDC_BY_SIZE) != 0 ? IDC_SIZE_CMD_SIZE : IDC_SIZE_CMD_COUNT);
}

// Reads into locals and copies to the request after the last check has passed, so a rejected field
// leaves the request as it was and the dialog open.
bool SizeRead(HWND dlg)
{
    MeshSizeRequest& r = s_size.request;
    int32_t count = 0;
    double size = 0.0;
    // A minimum whose box is not ticked stays at 1, the lowest value the fields accept.
    int32_t minimums[3] = {1, 1, 1};
    if (Win_IsDlgButtonChecked(dlg, IDC_BY_SIZE) != 0) {
        if (!Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_SIZE_CMD_SIZE, &size)) return false;
        for (int32_t k = 0; k < 3; k++)
            if (Win_IsDlgButtonChecked(dlg, IDC_MIN_FIRST_BOX + k) != 0 &&
                !Dlg_GetIntInRange(1, MESHSIZE_MAX_COUNT, dlg, IDC_MIN_FIRST_FIELD + k, &minimums[k]))
                return false;
    } else if (!Dlg_GetIntInRange(1, MESHSIZE_MAX_COUNT, dlg, IDC_SIZE_CMD_COUNT, &count)) {
        return false;
    }
    double bias;
    int32_t symmetric, geometric;
    if (!MeshBias_Read(dlg, &bias, &symmetric, &geometric)) return false;
    // From here on count is a plain number without flag bits; spacing, symmetric and geometric
    // travel in their own fields. One of count and elementSize is zero, which tells the two ways
    // of sizing apart: 8 divisions give count 8 and size 0.0, a size of 2.5 gives count 0.
    r.count = count;
    r.elementSize = size;
    r.minLines = minimums[0];
    r.minClosed = minimums[1];
    r.minOther = minimums[2];
    r.spacing = Win_IsDlgButtonChecked(dlg, IDC_SPACING_LENGTH) != 0 ? CURVE_MESH_BY_LENGTH : 0;
    r.bias = bias;
    r.symmetric = symmetric;
    r.geometric = geometric;
    return true;
}

intptr_t SizeProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    // Returning 0 keeps the focus that SizeInit has just set; a nonzero result would let Windows
    // give it to the default control.
    case WM_INITDIALOG: SizeInit(dlg); return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (SizeRead(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_RESET) {
            // Reset bypasses SizeRead, whose lower limits would refuse these zeros, and ends with
            // IDOK so that the command applies the cleared request to the selected curves.
            s_size.request.count = 0;
            s_size.request.elementSize = 0.0;
            s_size.request.bias = 1.0;
            s_size.request.symmetric = s_size.request.geometric = s_size.request.spacing = 0;
            s_size.reset = true;
            Win_EndDialog(dlg, IDOK);
        } else if ((id >= IDC_MIN_FIRST_BOX && id < IDC_MIN_FIRST_BOX + 3) || id == IDC_BY_COUNT || id == IDC_BY_SIZE ||
                   (id >= IDC_BIAS_EQUAL && id <= IDC_BIAS_GEOMETRIC)) {
            SizeEnable(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return FocusOrZero(dlg, msg, w, l);
    }
}

// ---- dialog 383

void InteractiveStep(HWND dlg)
{
    char text[DLG_TEXT_SIZE] = "";
    // An empty field means there is nothing to do. This test also stops a second step: clicking
    // Done first takes the focus from the field, which handles and clears it, and the IDOK that
    // follows then finds it empty.
    if (Dlg_GetText(dlg, IDC_CURVE, text, sizeof text) == 0) return;
    int32_t curveId = 0;
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, IDC_CURVE, &curveId) || curveId <= 0) return;
    CurveRecord c;
    if (!MeshAttr_ReadMain(DBT_CURVE, curveId, &c)) return;
    int32_t count, spacing, symmetric, geometric;
    Mesh_SplitOptionBits(c.meshDivisions, &count, &spacing, &symmetric, &geometric);
    if (c.meshBias == 0.0f) c.meshBias = 1.0f;
    // Worked out in 64 bits so that a large typed step cannot overflow before the clamp.
    int64_t wanted = count;
    int32_t value = 0;
    if (Win_IsDlgButtonChecked(dlg, IDC_SET) != 0) {
        if (!Dlg_GetInt(dlg, IDC_SET_TO, &value)) return;
        wanted = value;
    } else {
        if (!Dlg_GetInt(dlg, IDC_STEP, &value)) return;
        if (Win_IsDlgButtonChecked(dlg, IDC_SUBTRACT) != 0) {
            // A subtraction that would reach zero or less is dropped, not clamped to 1. With 12
            // divisions a step of 5 gives 7, while a step of 12 leaves 12.
            if (count - static_cast<int64_t>(value) > 0) wanted = count - static_cast<int64_t>(value);
        } else {
            wanted = count + static_cast<int64_t>(value);
        }
    }
    int32_t clamped;
    Mesh_ClampCount(wanted, &clamped);
    int32_t word;
    // Puts the new count back together with the flags split off above, so stepping the number
    // keeps the curve's spacing and bias kind.
    Mesh_CombineOptionBits(clamped, spacing, symmetric, geometric, &word);
    c.meshDivisions = word;
    // The curve's old marks leave the active view (XOR over them) and the new ones are drawn.
    Gdi_DrawCurveSizesNow(curveId, 0, 0, true);
    // The drawing calls take just the curve id, so the write has to stand between them: the erase
    // needs the old record in place and the redraw needs the new one.
    MeshAttr_WriteMain(DBT_CURVE, curveId, &c);
    Gdi_DrawCurveSizesNow(curveId, 0, 0, false);
    // Clearing the field marks this curve as done and, with the focus back in it, makes it ready
    // for the next one.
    Dlg_ClearField(dlg, IDC_CURVE);
    Dlg_FocusControl(dlg, IDC_CURVE);
}

intptr_t InteractiveProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetInt(dlg, IDC_STEP, 1);
        Win_CheckRadioButton(dlg, IDC_SIZE_CMD_ADD, IDC_SET, IDC_SIZE_CMD_ADD);
        Dlg_FocusControl(dlg, IDC_CURVE);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK || id == IDCANCEL) {
            InteractiveStep(dlg);  // a curve typed just before Done still counts
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_CURVE && HIWORD(w) == EN_KILLFOCUS) {
            InteractiveStep(dlg);
        } else if (id >= IDC_SIZE_CMD_ADD && id <= IDC_SET && HIWORD(w) == BN_CLICKED) {
            // Choosing add, subtract or set returns the focus to the curve field, so the next id
            // goes there without a further click.
            Dlg_FocusControl(dlg, IDC_CURVE);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST: InteractiveStep(dlg); return 1;
    default: return FocusOrZero(dlg, msg, w, l);
    }
}

// ---- dialog 213

bool MappedRead(HWND dlg, bool rangeCheck)
{
    // The same reader serves OK and the check request. With rangeCheck the counts must lie in 1 to
    // MESHSIZE_MAX_COUNT; without it they need just be readable integers. The biases are
    // range-checked in both cases, and the request changes after the four fields have been
    // accepted.
    MeshSizeRequest& r = s_size.request;
    double b1 = 1.0, b2 = 1.0;
    int32_t c1 = 0, c2 = 0;
    if (!Dlg_GetRealInRange(1e-15, 1e15 * (1.0 - 1e-15), dlg, IDC_S_BIAS, &b1)) return false;
    if (!Dlg_GetRealInRange(1e-15, 1e15 * (1.0 - 1e-15), dlg, IDC_T_BIAS, &b2)) return false;
    if (rangeCheck) {
        if (!Dlg_GetIntInRange(1, MESHSIZE_MAX_COUNT, dlg, IDC_S_COUNT, &c1)) return false;
        if (!Dlg_GetIntInRange(1, MESHSIZE_MAX_COUNT, dlg, IDC_T_COUNT, &c2)) return false;
    } else if (!Dlg_GetInt(dlg, IDC_S_COUNT, &c1) || !Dlg_GetInt(dlg, IDC_T_COUNT, &c2)) {
        return false;
    }
    r.bias = b1;
    r.bias2 = b2;
    r.count = c1;
    r.count2 = c2;
    return true;
}

intptr_t MappedProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    MeshSizeRequest& r = s_size.request;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        if (r.count > 0) Dlg_SetInt(dlg, IDC_S_COUNT, r.count);
        Dlg_SetReal(dlg, IDC_S_BIAS, r.bias, 0, 10);
        if (r.count2 > 0) Dlg_SetInt(dlg, IDC_T_COUNT, r.count2);
        Dlg_SetReal(dlg, IDC_T_BIAS, r.bias2, 0, 10);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (MappedRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_RESET) {
            // Zero counts would fail the range check of OK, so Reset writes them directly and
            // closes with IDOK; the command then passes them on for the selected surfaces.
            r.count = r.count2 = 0;
            r.bias = r.bias2 = 1.0;
            Win_EndDialog(dlg, IDOK);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST: MappedRead(dlg, false); return 1;
    default: return FocusOrZero(dlg, msg, w, l);
    }
}

// Filters the slots of a stored mesh-point record: an id of zero or below, or one whose point has
// since been deleted, is left out.
bool ExistingPoint(int32_t id) { return id > 0 && Db_RecordExists(DBT_POINT, SET_MAIN, id); }

}  // namespace

bool Mesh_DefaultSizeCmd(HWND parent)
{
    double size;
    int32_t minimum;
    // The current defaults are loaded first, so the dialog shows them and a cancel leaves them
    // unchanged.
    Mesh_GetDefaultSize(&size, &minimum);
    if (!Dlg_EnterTwoValues(parent, 1e-15, DLG_REAL_LIMIT, TITLE_DEFAULT, LABEL_MESH_SIZE, &size, LABEL_MIN_ELEM,
                            &minimum))
        return false;
    Mesh_SetDefaultSize(size, minimum);
    return true;
}

bool Mesh_SizeAtPointCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, DBT_POINT, TITLE_SET_SIZE, &ids)) return false;
    PointRecord first;
    // The first point's size is proposed for the whole selection, with 0.1 if its record cannot be
    // read. Reading ids[0] relies on MeshAttr_SelectIds returning true for a non-empty list.
    double size = MeshAttr_ReadMain(DBT_POINT, ids[0], &first) ? first.meshSize : 0.1;
    if (!Dlg_EnterRealInRange(parent, TITLE_POINT_SIZE, LABEL_POINT_SIZE, 0.0, DLG_REAL_LIMIT, &size)) return false;
    return Mesh_SetPointSizes(ids.data(), static_cast<int32_t>(ids.size()), size) > 0;
}

bool Mesh_SizeAlongCurveCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, DBT_CURVE, TITLE_SET_SIZE, &ids)) return false;
    // Clears what an earlier command left in the shared state, above all the reset flag, which
    // would otherwise suppress the custom-spacing question below.
    std::memset(&s_size, 0, sizeof s_size);
    MeshSizeRequest& r = s_size.request;
    r.entityType = DBT_CURVE;
    CurveRecord first;
    if (MeshAttr_ReadMain(DBT_CURVE, ids[0], &first)) {
        r.count = first.meshDivisions;
        // A stored bias of zero counts as unset and is shown as 1.0, an even spacing.
        r.bias = first.meshBias < 1e-15f ? 1.0 : first.meshBias;
    } else {
        r.bias = 1.0;
    }
    if (Dlg_Modal(parent, DLG_SIZE_ALONG, SizeProc) != IDOK) return false;
    int32_t asked = 0;  // 0 not yet, 1 Yes, -1 No
    for (int32_t id : ids) {
        if (!Mesh_ApplySizeRequest(id, r)) continue;
        CurveRecord c;
        // Custom spacing is offered for spacing by length and not after a reset. The record is
        // read again because a request by element size carries count 0, so the resulting count has
        // to come from the curve.
        if (s_size.reset || r.spacing == 0 || !MeshAttr_ReadMain(DBT_CURVE, id, &c)) continue;
        if ((c.meshDivisions & CURVE_MESH_COUNT_MASK) >= CURVE_MESH_SEGMENTS_MAX) continue;
        // The question comes up at the first curve that qualifies, and its answer holds for the
        // rest of the selection.
        if (asked == 0) asked = Msg_Ask(MB_YESNO, ASK_SAVE_CUSTOM) == 1 ? 1 : -1;
        if (asked == 1) Mesh_ExpandCustomMesh(id);
    }
    return true;
}

bool Mesh_InteractiveSizeCmd(HWND parent)
{
    // The result is ignored because both buttons end with IDOK and the curves have been written by
    // then. The redraw afterwards replaces the marks drawn directly into the view.
    Dlg_Modal(parent, DLG_INTERACTIVE, InteractiveProc);
    View_Redraw(0, false, false);
    return true;
}

bool Mesh_MappedDivisionsCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, DBT_SURFACE, TITLE_SET_SIZE, &ids)) return false;
    std::memset(&s_size, 0, sizeof s_size);
    MeshSizeRequest& r = s_size.request;
    r.entityType = DBT_SURFACE;
    r.bias = r.bias2 = 1.0;
    bool found = false;
    int32_t curves[4] = {0, 0, 0, 0};
    bool reversed[4] = {false, false, false, false};
    // The first mappable surface supplies the values shown, and its curves stay in the arrays for
    // the arrow below. The others are not looked at until the result is applied.
    for (int32_t id : ids) {
        int32_t count = 0;
        if (!Mesh_MappedCurves(id, curves, reversed, &count)) continue;
        CurveRecord c;
        if (MeshAttr_ReadMain(DBT_CURVE, curves[0], &c)) {
            r.count = c.meshDivisions & CURVE_MESH_COUNT_MASK;
            const double b = c.meshBias < 1e-15f ? 1.0 : c.meshBias;
            // A bias is stored along the curve's own direction, so it is inverted when the surface
            // runs against the curve: a stored 4.0 on a reversed curve is shown as 0.25.
            r.bias = reversed[0] ? 1.0 / b : b;
        }
        if (MeshAttr_ReadMain(DBT_CURVE, curves[1], &c)) {
            r.count2 = c.meshDivisions & CURVE_MESH_COUNT_MASK;
            const double b = c.meshBias < 1e-15f ? 1.0 : c.meshBias;
            r.bias2 = reversed[1] ? 1.0 / b : b;
        }
        found = true;
        break;
    }
    if (!found) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_MAPPABLE);
        return false;
    }
    // With one surface its s direction stays over the views while the dialog is open: from the
    // start of the first curve along it, both taken against the curve when it runs reversed.
    bool arrow = false;
    CurveRecord first;
    BsplineRecord firstSpline;
    if (ids.size() == 1 && Curve_ReadById(curves[0], &first, &firstSpline)) {
        // The spline record matters for B-spline curves alone; other kinds are evaluated with a
        // null pointer.
        const BsplineRecord* bp = first.kind == CURVE_BSPLINE ? &firstSpline : nullptr;
        const double t = reversed[0] ? 1.0 : 0.0;
        double base[3], along[3];
        if (Curve_EvalPoint(&first, bp, t, base) && MeshArrow_CurveDirection(&first, bp, t, along)) {
            if (reversed[0])
                for (double& v : along) v = -v;
            View_SetXorOverlay(true, true, false, base, along);
            arrow = true;
        }
    }
    const intptr_t result = Dlg_Modal(parent, DLG_MAPPED, MappedProc);
    // The overlay comes down before the result is tested, so a cancelled dialog does not leave the
    // arrow on the views.
    if (arrow) View_SetXorOverlay(false, true, false, nullptr, nullptr);
    if (result != IDOK) return false;
    for (int32_t id : ids) Mesh_SetMappedDivisions(id, r);
    return true;
}

namespace {

intptr_t SurfacePointsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, IDC_USE_POINTS, IDC_REMOVE_ALL, IDC_USE_POINTS);
        // Remove All is offered if the surface already has a mesh-point record; the field still
        // holds the command's 0 or 1 at this time.
        Dlg_Enable(dlg, IDC_REMOVE_ALL, s_size.pointsChoice != 0);
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            s_size.pointsChoice = IDC_USE_POINTS;
            for (int32_t id = IDC_USE_POINTS; id <= IDC_REMOVE_ALL; id++)
                if (Win_IsDlgButtonChecked(dlg, id) != 0) s_size.pointsChoice = id;
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    default: return FocusOrZero(dlg, msg, w, l);
    }
}

}  // namespace

bool Mesh_PointsOnSurfaceCmd(HWND parent)
{
    // The scratch lists are shared by number, so leftovers are deleted first. This also covers the
    // early returns below, which leave their lists behind.
    for (int32_t list : {POINT_LIST, NODE_LIST}) {
        Db_DeleteSet(DBT_ID_BITS, list);
        Db_DeleteSet(DBT_ID_RANGES, list);
    }
    const int32_t surface = Dlg_SelectEntity(parent, DBT_SURFACE, TITLE_SET_CUSTOM_MESH, 0, 0, 0);
    if (surface <= 0) return false;
    HardPointsRecord old;
    const bool had = MeshAttr_ReadMain(DBT_HARD_POINTS, surface, &old);
    s_size.pointsChoice = had ? 1 : 0;
    if (Dlg_Modal(parent, DLG_SURFACE_POINTS, SurfacePointsProc) != IDOK) return false;
    if (had)
        for (int32_t id : old.point)
            if (ExistingPoint(id)) IdList_Add(DBT_ID_BITS, POINT_LIST, id);
    // The selection reads its starting set from the range list, so the bits are converted to
    // ranges as well.
    if (had) IdList_ToRanges(DBT_ID_BITS, POINT_LIST, DBT_ID_RANGES, POINT_LIST, 1);
    switch (s_size.pointsChoice) {
    // An empty selection is accepted here (the test is below 0), whereas the node choice needs at
    // least one node.
    case IDC_USE_POINTS:
        if (Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_POINT), DBT_POINT,
                               TITLE_SURFACE_POINTS, DBT_ID_RANGES, POINT_LIST, 0, DBT_ID_BITS, POINT_LIST, 1, 1) < 0)
            return false;
        break;
    case IDC_USE_NODES: {
        if (Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_NODE), DBT_NODE,
                               TITLE_SURFACE_NODES, DBT_ID_RANGES, NODE_LIST, 1, DBT_ID_BITS, NODE_LIST, 1, 1) < 1)
            return false;
        // Makes a new point at the position of each readable node. The walk is over NODE_LIST
        // while the additions go to POINT_LIST, so it does not change the list it is stepping
        // through.
        for (int32_t n = IdList_Next(DBT_ID_BITS, NODE_LIST, -1); Id_IsValid(n);
             n = IdList_Next(DBT_ID_BITS, NODE_LIST, n)) {
            NodeRecord node;
            if (!MeshAttr_ReadMain(DBT_NODE, n, &node)) continue;
            PointRecord p;
            Ent_InitPoint(&p, node.x, node.y, node.z);
            const int32_t id = Db_NextId(1, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
            // The id enters the list after its point has been stored, so a failed store leaves no
            // reference to a missing point.
            if (Ent_StorePoint(id, &p, false, false)) IdList_Add(DBT_ID_BITS, POINT_LIST, id);
        }
        break;
    }
    case IDC_CREATE_POINTS: {
        // One point at a time through the point dialog until it is cancelled.
        bool made = false;
        // Setting id back to 0 makes each round start a new point instead of editing the last one.
        for (int32_t id = 0; Ent_EditPoint(parent, -1, &id); id = 0) {
            IdList_Add(DBT_ID_BITS, POINT_LIST, id);
            made = true;
        }
        if (!made) return false;
        break;
    }
    default:  // Remove All
        // With the list gone the vector below stays empty, and the surface is given a count of
        // zero.
        Db_DeleteSet(DBT_ID_BITS, POINT_LIST);
        break;
    }
    std::vector<int32_t> ids;
    // The ids are copied out before the scratch lists are deleted; starting from -1 makes
    // IdList_Next return the first entry.
    for (int32_t id = IdList_Next(DBT_ID_BITS, POINT_LIST, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, POINT_LIST, id))
        ids.push_back(id);
    for (int32_t list : {POINT_LIST, NODE_LIST}) {
        Db_DeleteSet(DBT_ID_BITS, list);
        Db_DeleteSet(DBT_ID_RANGES, list);
    }
    return Mesh_SetSurfaceMeshPoints(surface, ids.data(), static_cast<int32_t>(ids.size()));
}
