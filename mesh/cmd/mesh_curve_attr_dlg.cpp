// Attributes Along Curve: dialog 385 edits the 96-byte attribute block of the first curve (property,
// orientation, offsets at both ends, offset mode, releases), which is then copied into every
// selected curve; dialog 53 edits the releases.
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "entities/cmd/entity_cmd_input.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "mesh/cmd/mesh_attr_cmds.h"
#include "mesh/cmd/mesh_attr_internal.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits mesh attributes on a static copy of the first selected curve, then copies that block into
// every selected curve that can be read. The main dialog, its offset editor and the releases
// dialog all work on the same static copy, and Refresh derives labels and enabling from it.
// Nothing reaches the database until the main dialog ends with OK, so cancelling drops all edits.
// The offset fields change meaning with the offset mode, which is why the mode is stored together
// with the values.
constexpr int32_t DLG_CURVE_ATTR = 385, DLG_RELEASES = 53;
constexpr int32_t IDC_CURVE_ATTR_PROPERTY = 19507, IDC_CURVE_ATTR_NEW_PROP = 12001, IDC_END_A = 12002,
                  IDC_END_B = 12003, IDC_B_EQUALS_A = 12004, IDC_NO_OFFSETS = 12005, IDC_RELEASES = 12007;
constexpr int32_t IDC_ORIENT_VECTOR = 14001, IDC_ORIENT_LOCATION = 14002, IDC_REVERSE = 13001;
constexpr int32_t IDC_OFFSET_VECTOR = 14101, IDC_OFFSET_RADIAL = 14102, IDC_OFFSET_LOCATION = 14103;
constexpr int32_t IDC_DOF_FIRST = 13001;
constexpr int32_t MSG_LOCATION_NEEDS_ORIENT = 11150;
constexpr int32_t TITLE_RADIAL = 22366, TITLE_OFFSET_LOC = 22380, LABEL_Y_LOC = 22381, LABEL_Z_LOC = 22382,
                  TITLE_ORIENT_LOC = 22367;
constexpr uint8_t MODE_VECTOR = 0, MODE_RADIAL = 1, MODE_LOCATION = 2;

// The four tables narrow step by step: line types may be used at all, some of them take an
// orientation, fewer take offsets and only 2 and 5 take releases. The counts passed to TypeIn are
// written out at the calls and must follow any change here.
const int32_t kLineTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, 31};
const int32_t kOrientTypes[] = {2, 5, 8, 9, 31};
const int32_t kOffsetTypes[] = {2, 5, 8};
const int32_t kReleaseTypes[] = {2, 5};

// Holds a whole curve record, so the final copy can take its attribute bytes straight from it.
struct CurveAttrState {
    CurveRecord curve;  // the edited copy of the first curve
};
CurveAttrState s_curve;

bool TypeIn(int32_t type, const int32_t* types, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        if (types[i] == type) return true;
    return false;
}

// Compares with exact zero, so even a tiny offset counts as set.
bool NonZero(const double v[3]) { return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0; }

bool AnyRelease(const CurveRecord& c)
{
    for (int32_t k = 0; k < 6; k++)
        if (c.releaseA[k] != 0 || c.releaseB[k] != 0) return true;
    return false;
}

// Cuts the caption at its first bracket, so a suffix added earlier is dropped before a new one is
// written. Fixed captions must therefore not contain a bracket themselves.
void CutLabel(HWND dlg, int32_t id, char* out, int32_t size)
{
    out[0] = '\0';
    Win_GetWindowText(Win_GetDlgItem(dlg, id), out, size);
    if (char* p = std::strchr(out, '(')) *p = '\0';
}

void SetLabel(HWND dlg, int32_t id, bool on)
{
    char text[DLG_TEXT_SIZE];
    // Eight bytes are held back so that the four characters of the suffix and the terminator still
    // fit.
    CutLabel(dlg, id, text, sizeof text - 8);
    if (on) std::strcat(text, "(On)");
    Win_SetWindowText(Win_GetDlgItem(dlg, id), text);
}

// Enables everything first and then disables what conflicts with the stored offsets, so controls
// come back once the offsets are cleared.
void Refresh(HWND dlg)
{
    const CurveRecord& c = s_curve.curve;
    for (int32_t id : {IDC_END_A, IDC_END_B, IDC_B_EQUALS_A, IDC_NO_OFFSETS, IDC_RELEASES, IDC_OFFSET_VECTOR,
                       IDC_OFFSET_RADIAL, IDC_OFFSET_LOCATION})
        Dlg_Enable(dlg, id, true);
    // In radial mode meshOffsetA holds the centre and meshOffsetB[0] the distance, so there is no
    // separate end B to edit. A zero distance falls to the other branch.
    if (c.offsetMode == MODE_RADIAL && c.meshOffsetB[0] != 0.0) {
        SetLabel(dlg, IDC_END_A, true);
        SetLabel(dlg, IDC_END_B, false);
        for (int32_t id : {IDC_END_B, IDC_B_EQUALS_A, IDC_OFFSET_VECTOR, IDC_OFFSET_LOCATION})
            Dlg_Enable(dlg, id, false);
    } else {
        const bool location = c.offsetMode == MODE_LOCATION;
        SetLabel(dlg, IDC_END_A, location || NonZero(c.meshOffsetA));
        SetLabel(dlg, IDC_END_B, location || NonZero(c.meshOffsetB));
        // Once offsets of one kind are stored, the other kinds are locked, since the same six
        // numbers would be read differently. Clearing the offsets unlocks them.
        if (location) {
            Dlg_Enable(dlg, IDC_OFFSET_VECTOR, false);
            Dlg_Enable(dlg, IDC_OFFSET_RADIAL, false);
        } else if (NonZero(c.meshOffsetA) || NonZero(c.meshOffsetB)) {
            Dlg_Enable(dlg, IDC_OFFSET_RADIAL, false);
            Dlg_Enable(dlg, IDC_OFFSET_LOCATION, false);
        }
    }
    char base[DLG_TEXT_SIZE], label[DLG_TEXT_SIZE];
    CutLabel(dlg, IDC_RELEASES, base, sizeof base);
    Mesh_ReleaseLabel(base, c, label, sizeof label);
    Win_SetWindowText(Win_GetDlgItem(dlg, IDC_RELEASES), label);
}

// End A uses the check box ids 13001 to 13006 and end B 13007 to 13012, in the same order of
// freedoms. The copy is changed only on OK, so Cancel needs no undo.
intptr_t ReleasesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        for (int32_t k = 0; k < 6; ++k) {
            Win_CheckDlgButton(dlg, IDC_DOF_FIRST + k, s_curve.curve.releaseA[k] ? 1 : 0);
            Win_CheckDlgButton(dlg, IDC_DOF_FIRST + 6 + k, s_curve.curve.releaseB[k] ? 1 : 0);
        }
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            for (int32_t k = 0; k < 6; ++k) {
                s_curve.curve.releaseA[k] = Win_IsDlgButtonChecked(dlg, IDC_DOF_FIRST + k) ? 1 : 0;
                s_curve.curve.releaseB[k] = Win_IsDlgButtonChecked(dlg, IDC_DOF_FIRST + 6 + k) ? 1 : 0;
            }
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    default: return 0;
    }
}

// Splits v into direction and length for the dialog and stores their product: direction (0, 0.6,
// 0.8) with length 5 gives (0, 3, 4). On cancel v is unchanged.
bool AskVector(HWND dlg, int32_t title, double v[3])
{
    double base[3] = {0.0, 0.0, 0.0};
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    double dir[3] = {v[0], v[1], v[2]};
    // A zero vector has no direction, so the dialog starts from the unit X axis instead.
    if (length == 0.0) {
        dir[0] = 1.0;
        length = 1.0;
    }
    if (!CmdInput_DefineVector(dlg, title, base, dir, &length)) return false;
    for (int32_t k = 0; k < 3; k++) v[k] = dir[k] * length;
    return true;
}

// The checked radio, not the stored mode, selects what is asked for. The mode is stored only when
// the input is accepted, so a cancelled prompt leaves values and mode matching.
void EditEnd(HWND dlg, bool endB)
{
    CurveRecord& c = s_curve.curve;
    // The dialog is hidden while the user picks in the views; each branch must reach the show call
    // at the end.
    Win_ShowWindow(dlg, SW_HIDE);
    if (Win_IsDlgButtonChecked(dlg, IDC_OFFSET_RADIAL) != 0) {
        double centre[3] = {c.meshOffsetA[0], c.meshOffsetA[1], c.meshOffsetA[2]};
        double distance = c.meshOffsetB[0];
        // Both prompts must be accepted before anything is stored, so a new centre is never paired
        // with an old distance. The end that was clicked plays no part here.
        if (Dlg_Locate(dlg, 0, TITLE_CENTRE, &centre[0], &centre[1], &centre[2], nullptr) &&
            Dlg_EnterReal(dlg, TITLE_RADIAL, LABEL_DISTANCE, &distance)) {
            std::memcpy(c.meshOffsetA, centre, sizeof centre);
            c.meshOffsetB[0] = distance;
            c.offsetMode = MODE_RADIAL;
        }
    } else if (Win_IsDlgButtonChecked(dlg, IDC_OFFSET_LOCATION) != 0) {
        double* end = endB ? c.meshOffsetB : c.meshOffsetA;
        // Only the Y and Z entries are edited in location mode; the first entry keeps its value.
        double y = end[1], z = end[2];
        if (Dlg_EnterTwoReals(dlg, TITLE_OFFSET_LOC, LABEL_Y_LOC, &y, LABEL_Z_LOC, &z)) {
            end[1] = y;
            end[2] = z;
            c.offsetMode = MODE_LOCATION;
        }
    } else {
        double* end = endB ? c.meshOffsetB : c.meshOffsetA;
        if (AskVector(dlg, endB ? TITLE_OFFSET_B : TITLE_OFFSET_A, end)) c.offsetMode = MODE_VECTOR;
    }
    Win_ShowWindow(dlg, SW_SHOW);
    Refresh(dlg);
}

void InitCurveAttr(HWND dlg)
{
    const CurveRecord& c = s_curve.curve;
    Dlg_InitPlacement(dlg, 0, 0);
    Dlg_FillEntityComboNone(dlg, IDC_CURVE_ATTR_PROPERTY, DBT_PROPERTY, STR_NONE, c.meshProperty);
    // Bit 0 of orientMode selects location over vector and bit 1 reverses the direction, so a
    // value of 3 means both.
    Win_CheckRadioButton(dlg, IDC_ORIENT_VECTOR, IDC_ORIENT_LOCATION,
                         (c.orientMode & 1) != 0 ? IDC_ORIENT_LOCATION : IDC_ORIENT_VECTOR);
    Win_CheckDlgButton(dlg, IDC_REVERSE, (c.orientMode & 2) != 0 ? 1 : 0);
    // A stored mode above 2 is shown as vector, which keeps the computed radio id within the
    // group.
    const int32_t mode = c.offsetMode <= MODE_LOCATION ? c.offsetMode : MODE_VECTOR;
    Win_CheckRadioButton(dlg, IDC_OFFSET_VECTOR, IDC_OFFSET_LOCATION, IDC_OFFSET_VECTOR + mode);
    Refresh(dlg);
}

// OK: the checks by property type, the orientation flags and the orientation itself.
bool ReadCurveAttr(HWND dlg)
{
    CurveRecord& c = s_curve.curve;
    int32_t property = 0;
    if (!MeshAttr_ReadPropertyField(dlg, IDC_CURVE_ATTR_PROPERTY, &property)) return false;
    const int32_t type = MeshAttr_PropertyType(property);
    // A negative type skips all the compatibility checks, and further down it also clears the
    // orientation.
    if (type >= 0) {
        int32_t refusal = 0;
        // Radial and location modes count as offsets even when all their numbers are zero.
        const bool offsets = c.offsetMode == MODE_RADIAL || c.offsetMode == MODE_LOCATION || NonZero(c.meshOffsetA) ||
                             NonZero(c.meshOffsetB);
        // The widest test comes first, and the first failure is the one reported. Type 1 with a
        // vector offset passes as a line type, is not in location mode, and is refused because
        // only 2, 5 and 8 take offsets.
        if (!TypeIn(type, kLineTypes, 12)) refusal = MSG_LINE_PROP_TYPE;
        else if (c.offsetMode == MODE_LOCATION && !TypeIn(type, kOrientTypes, 5)) refusal = MSG_LOCATION_NEEDS_ORIENT;
        else if (offsets && !TypeIn(type, kOffsetTypes, 3)) refusal = MSG_NO_OFFSETS;
        else if (AnyRelease(c) && !TypeIn(type, kReleaseTypes, 2)) refusal = MSG_NO_RELEASES;
        if (refusal != 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, refusal);
            Dlg_RequestFocus(dlg, IDC_CURVE_ATTR_PROPERTY);
            return false;
        }
    }
    c.meshProperty = property;
    const bool byLocation = Win_IsDlgButtonChecked(dlg, IDC_ORIENT_LOCATION) != 0;
    c.orientMode = static_cast<uint8_t>((byLocation ? 1 : 0) | (Win_IsDlgButtonChecked(dlg, IDC_REVERSE) ? 2 : 0));
    // The orientation is asked for as part of OK, once the type is known to use one. Cancelling
    // that prompt returns to the dialog; the property and flags already set stay in the edited
    // copy only.
    if (type >= 0 && TypeIn(type, kOrientTypes, 5)) {
        Win_ShowWindow(dlg, SW_HIDE);
        double v[3] = {c.meshOrient[0], c.meshOrient[1], c.meshOrient[2]};
        const bool ok = byLocation ? Dlg_Locate(dlg, 0, TITLE_ORIENT_LOC, &v[0], &v[1], &v[2], nullptr)
                                   : AskVector(dlg, TITLE_ORIENT_VECTOR, v);
        Win_ShowWindow(dlg, SW_SHOW);
        if (!ok) return false;
        std::memcpy(c.meshOrient, v, sizeof v);
    } else {
        // Types without an orientation get a zero vector, so an earlier one does not stay behind
        // in the curves.
        c.meshOrient[0] = c.meshOrient[1] = c.meshOrient[2] = 0.0;
    }
    return true;
}

intptr_t CurveAttrProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitCurveAttr(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        CurveRecord& c = s_curve.curve;
        switch (LOWORD(w)) {
        case IDOK:
            if (ReadCurveAttr(dlg)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_END_A:
        case IDC_END_B: EditEnd(dlg, LOWORD(w) == IDC_END_B); break;
        case IDC_B_EQUALS_A:
            // Skipped for radial offsets, where copying A over B would replace the distance with
            // the X of the centre.
            if (c.offsetMode != MODE_RADIAL) {
                std::memcpy(c.meshOffsetB, c.meshOffsetA, sizeof c.meshOffsetB);
                Refresh(dlg);
            }
            break;
        case IDC_NO_OFFSETS:
            std::memset(c.meshOffsetA, 0, sizeof c.meshOffsetA);
            std::memset(c.meshOffsetB, 0, sizeof c.meshOffsetB);
            c.offsetMode = MODE_VECTOR;
            // The radio is reset along with the stored mode, because EditEnd goes by the radio.
            Win_CheckRadioButton(dlg, IDC_OFFSET_VECTOR, IDC_OFFSET_LOCATION, IDC_OFFSET_VECTOR);
            Refresh(dlg);
            break;
        case IDC_RELEASES:
            if (Dlg_Modal(dlg, DLG_RELEASES, ReleasesProc) == IDOK) Refresh(dlg);
            break;
        case IDC_OFFSET_VECTOR:
        case IDC_OFFSET_RADIAL:
        case IDC_OFFSET_LOCATION: {
            // Choosing a kind changes only the enabling; offsetMode follows when an end has been
            // edited. A radial offset has one centre and distance, so the end B controls are
            // switched off.
            const bool radial = Win_IsDlgButtonChecked(dlg, IDC_OFFSET_RADIAL) != 0;
            Dlg_Enable(dlg, IDC_END_B, !radial);
            Dlg_Enable(dlg, IDC_B_EQUALS_A, !radial);
            break;
        }
        case IDC_CURVE_ATTR_NEW_PROP: Mesh_NewPropertyIntoCombo(dlg, IDC_CURVE_ATTR_PROPERTY, STR_NONE); break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// Appends the released freedoms of both ends as digits 1 to 6, with a dash for an end without any.
// Releases at indices 0 and 3 of end A and none at end B give "(14/-)" after the base text; with
// no releases the base is copied alone.
void Mesh_ReleaseLabel(const char* base, const CurveRecord& c, char* out, int32_t size)
{
    if (!AnyRelease(c)) {
        std::snprintf(out, static_cast<size_t>(size), "%s", base);
        return;
    }
    // The arrays start zero-filled and take at most six digits, so they stay terminated without an
    // explicit null.
    char a[8] = "", b[8] = "";
    int32_t na = 0, nb = 0;
    for (int32_t k = 0; k < 6; k++) {
        if (c.releaseA[k] != 0) a[na++] = static_cast<char>('1' + k);
        if (c.releaseB[k] != 0) b[nb++] = static_cast<char>('1' + k);
    }
    std::snprintf(out, static_cast<size_t>(size), "%s(%s/%s)", base, na > 0 ? a : "-", nb > 0 ? b : "-");
}

bool Mesh_CurveAttributesCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, DBT_CURVE, TITLE_SELECT_ATTR, &ids)) return false;
    // Clears what an earlier run left in the static copy before the first curve is loaded.
    std::memset(&s_curve, 0, sizeof s_curve);
    // Relies on MeshAttr_SelectIds returning true only with at least one id in the vector.
    int32_t key = ids[0];
    Db_Read(key, &s_curve.curve);
    if (Dlg_Modal(parent, DLG_CURVE_ATTR, CurveAttrProc) != IDOK) return false;
    for (int32_t id : ids) {
        CurveRecord c;
        key = id;
        // A curve that cannot be read is skipped, and the others are still updated.
        if (!Db_Read(key, &c)) continue;
        // Has to run before the copy below, which overwrites the old property id that the count is
        // moved from.
        Mesh_MovePropertyCount(c.meshProperty, s_curve.curve.meshProperty);
        // Copies bytes 40 to 135 of the record and leaves the rest of each curve alone. The
        // attribute fields edited here must stay inside that range, so a change to the layout of
        // CurveRecord has to be matched here.
        std::memcpy(reinterpret_cast<uint8_t*>(&c) + 40, reinterpret_cast<const uint8_t*>(&s_curve.curve) + 40, 96);
        key = id;
        Db_Write(key, &c);
    }
    return true;
}
