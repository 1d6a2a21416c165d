// The Extrusion Options dialog (328) of Extrude and Revolve and the command that runs it: the
// axis of a revolution, the dialog, the location of a To Location run, then the sweep.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/vector_dialog.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/engine_binding.h"
#include "solids/solid_cmd.h"
#include "solids/cmd/solid_cmd_dialogs.h"
#include "solids/solid_cmd_extrude.h"
#include "solids/cmd/solid_extrude_cmd.h"
#include "solids/solid_messages.h"
#include "views/view_temp_draw.h"

namespace {

// Collects the choices for sweeping a profile along a direction or around an axis and hands them
// to Kernel_ExtrudeRevolve. Kernel_ExtrudeRevolveCmd owns the options block and shares it with the
// dialog through LPARAM and a static pointer. Commands other than OK and Cancel end with the same
// two steps: Kernel_ExtrudeUpdateControls brings the buttons into a consistent state, then Redraw
// copies them into the block and draws the arrow. That order counts, as Redraw reads what the
// update may have changed. Closing the dialog by OK or Cancel first takes the arrow away.
enum : int32_t {
    IDD_EXTRUDE = 328,
    IDD_EXTRUDE_PATTERNS = 340,
    IDC_EXTRUDE_SOLID_LABEL = 30000,
    IDC_EXTRUDE_SOLID_TITLE = 30001,
    IDC_PROFILE_WORD = 30002,
    IDC_PROFILE_ID = 30003,
    IDC_NEW = 14001,
    IDC_ADD = 14002,
    IDC_REMOVE = 14003,
    IDC_EXTRUDE_POSITIVE = 14101,
    IDC_EXTRUDE_NEGATIVE = 14102,
    IDC_BOTH = 13002,
    IDC_TO_DEPTH = 14201,
    IDC_TO_LOCATION = 14202,
    IDC_THRU_ALL = 14203,
    IDC_LENGTH = 10501,
    IDC_EXTRUDE_ACTIVE_SOLID = 12001,
    IDC_VECTOR = 12002,
    IDC_BOUNDARY = 12003,
    IDC_SURFACE = 12004,
    IDC_EXTRUDE_PATTERN = 12005,
    STR_REVOLVE_AXIS_TITLE = 22029,
    STR_SELECT_PROFILE = 22014,
    STR_REVOLVE_CAPTION = 22026,
    STR_REVOLVE_AXIS = 22027,
    STR_FULL_360 = 22028,
};

// Not owned: points to the block of the running command, and is null until the dialog first opens.
ExtrudeOptions* s_options = nullptr;

// True when a search upward from the lowest ID finds an entity of the type; it decides whether a
// selection button has anything to offer.
bool AnyOf(int32_t type) { return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }

void ShowLabels(HWND dlg, const ExtrudeOptions& o)
{
    SolidRecord r;
    int32_t key = o.activeSolid;
    // No active solid and an unreadable record both end up as "None".
    if (o.activeSolid > 0 && Db_Read(key, &r)) {
        char text[48];
        char title[26];
        std::memcpy(title, r.title, sizeof title);
        title[25] = '\0';
        // At most 10 digits of a positive 32-bit ID, 2 dots, 25 title characters and the
        // terminator make 38 of the 48 bytes.
        std::snprintf(text, sizeof text, "%ld..%s", (long)o.activeSolid, title);
        Win_SetDlgItemText(dlg, IDC_EXTRUDE_SOLID_TITLE, text);
    } else {
        Win_SetDlgItemText(dlg, IDC_EXTRUDE_SOLID_TITLE, "None");
    }
    Win_SetDlgItemText(dlg, IDC_PROFILE_WORD, Shell_EntityTypeName(o.profileType));
    char id[16];
    if (o.profileId > 0) std::snprintf(id, sizeof id, "%ld", (long)o.profileId);
    else std::snprintf(id, sizeof id, "None");
    Win_SetDlgItemText(dlg, IDC_PROFILE_ID, id);
}

// The dialog's direction and mode choices into the options (no field is read).
void TakeChoices(HWND dlg, ExtrudeOptions* o)
{
    // Both wins over the single-direction buttons, which stay checked while disabled: Both with
    // Positive checked gives positive 1 and negative 1.
    const bool both = Win_IsChecked(dlg, IDC_BOTH);
    o->positive = both || Win_IsChecked(dlg, IDC_EXTRUDE_POSITIVE) ? 1 : 0;
    o->negative = both || Win_IsChecked(dlg, IDC_EXTRUDE_NEGATIVE) ? 1 : 0;
    o->lengthMode = Win_IsChecked(dlg, IDC_TO_LOCATION) ? EXTRUDE_TO_LOCATION
                    : Win_IsChecked(dlg, IDC_THRU_ALL)  ? EXTRUDE_THRU_ALL
                                                        : EXTRUDE_TO_DEPTH;
}

// Writes into the live block, unlike ReadControls, which works on a copy. That does no harm on
// Cancel, since the command then drops the block. The arrow is drawn only for a profile that
// passes the check.
void Redraw(HWND dlg, ExtrudeOptions* o)
{
    TakeChoices(dlg, o);
    if (Kernel_ExtrudeCheckProfile(dlg, o, false)) Kernel_ExtrudePreview(*o);
}

// The fields on OK: false (with the field's message) when one is refused.
bool ReadControls(HWND dlg, ExtrudeOptions* o)
{
    // The checks run on this copy, and the material and length mode settings change only after the
    // last of them, so a refused length leaves the settings as they were.
    ExtrudeOptions r = *o;
    TakeChoices(dlg, &r);
    if (!Kernel_ExtrudeCheckProfile(dlg, &r, true)) return false;
    if (r.lengthMode == EXTRUDE_TO_DEPTH) {
        // The length of a revolution is an angle. One direction may take a full turn, while both
        // may take half a turn each: 200 passes with Positive alone and is refused with Both.
        const double high = r.revolve ? (r.positive && r.negative ? 180.0 : 360.0) : 9.99e30;
        if (!Dlg_GetRealInRange(EXTRUDE_MIN_LENGTH, high, dlg, IDC_LENGTH, &r.length)) return false;
    }
    r.newSolid = Win_IsChecked(dlg, IDC_NEW) ? 1 : 0;
    // The material setting can only be toggled, so its state is tested first; toggling blindly
    // would turn adding off when it was already on. A new solid counts as adding.
    if (Win_IsChecked(dlg, IDC_NEW) || Win_IsChecked(dlg, IDC_ADD)) {
        if (!Kernel_AddMaterial()) Kernel_ToggleRemoveMaterial();
    } else if (Kernel_AddMaterial()) {
        Kernel_ToggleRemoveMaterial();
    }
    Kernel_SetLastLengthMode(r.lengthMode);
    *o = r;
    return true;
}

}  // namespace

void Kernel_ExtrudeUpdateControls(HWND dlg, const ExtrudeOptions& o)
{
    const bool active = o.activeSolid != 0;
    Dlg_Enable(dlg, IDC_ADD, active);
    Dlg_Enable(dlg, IDC_REMOVE, active);
    // There is nothing to add to or remove from, so the choice returns to New before the next line
    // reads it.
    if (!active) Win_CheckRadioButton(dlg, IDC_NEW, IDC_REMOVE, IDC_NEW);
    const bool fresh = Win_IsChecked(dlg, IDC_NEW);
    Dlg_Enable(dlg, IDC_EXTRUDE_SOLID_LABEL, !fresh);
    Dlg_Enable(dlg, IDC_EXTRUDE_SOLID_TITLE, !fresh);
    // Both needs no side, and To Location gets its side from the located point in
    // Kernel_ExtrudeRevolveCmd.
    const bool sided = !Win_IsChecked(dlg, IDC_BOTH) && !Win_IsChecked(dlg, IDC_TO_LOCATION);
    Dlg_Enable(dlg, IDC_EXTRUDE_POSITIVE, sided);
    Dlg_Enable(dlg, IDC_EXTRUDE_NEGATIVE, sided);
    // An extrusion offers Through All for removal only, so leaving Remove moves the mode back to
    // To Depth. A revolution uses the same button for a full turn, which isn't tied to removal.
    if (!o.revolve) {
        const bool removing = Win_IsChecked(dlg, IDC_REMOVE);
        Dlg_Enable(dlg, IDC_THRU_ALL, removing);
        if (!removing && Win_IsChecked(dlg, IDC_THRU_ALL))
            Win_CheckRadioButton(dlg, IDC_TO_DEPTH, IDC_THRU_ALL, IDC_TO_DEPTH);
    }
    // Comes after the fallback above, so that the length field opens again when the mode has just
    // returned to To Depth.
    Dlg_Enable(dlg, IDC_LENGTH, Win_IsChecked(dlg, IDC_TO_DEPTH));
    Dlg_Enable(dlg, IDC_BOUNDARY, AnyOf(DBT_BOUNDARY));
    Dlg_Enable(dlg, IDC_SURFACE, AnyOf(DBT_SURFACE));
    Dlg_Enable(dlg, IDC_EXTRUDE_ACTIVE_SOLID, AnyOf(DBT_SOLID));
    ShowLabels(dlg, o);
}

intptr_t Kernel_ExtrudeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        s_options = reinterpret_cast<ExtrudeOptions*>(l);
        const ExtrudeOptions& o = *s_options;
        // One dialog serves both commands: a revolution changes the texts, while the control IDs
        // and the length modes behind them stay the same.
        if (o.revolve) {
            Win_SetWindowText(dlg, Res_String(STR_REVOLVE_CAPTION));
            Dlg_SetResText(dlg, IDC_VECTOR, STR_REVOLVE_AXIS);
            Dlg_SetResText(dlg, IDC_TO_DEPTH, STR_ANGLE);
            Dlg_SetResText(dlg, IDC_THRU_ALL, STR_FULL_360);
        }
        // The remembered material mode chooses between Add and Remove unless a new solid is asked
        // for. Without an active solid the update below still falls back to New.
        const int32_t material = o.newSolid ? IDC_NEW : (Kernel_AddMaterial() ? IDC_ADD : IDC_REMOVE);
        Win_CheckRadioButton(dlg, IDC_NEW, IDC_REMOVE, material);
        // Removal starts in the negative direction whatever the options hold. Otherwise Negative
        // is checked only when it is set alone; with both set, Positive is checked here and Both
        // on the next line.
        Win_CheckRadioButton(dlg, IDC_EXTRUDE_POSITIVE, IDC_EXTRUDE_NEGATIVE,
                             material == IDC_REMOVE || (o.negative && !o.positive) ? IDC_EXTRUDE_NEGATIVE
                                                                                   : IDC_EXTRUDE_POSITIVE);
        Win_CheckDlgButton(dlg, IDC_BOTH, o.positive && o.negative ? 1 : 0);
        // The mode serves as an offset, so the three buttons must keep the order of its values:
        // mode 2 checks 14203.
        Win_CheckRadioButton(dlg, IDC_TO_DEPTH, IDC_THRU_ALL, IDC_TO_DEPTH + o.lengthMode);
        Dlg_SetReal(dlg, IDC_LENGTH, o.length, 0, 7);
        Kernel_ExtrudeUpdateControls(dlg, o);
        Redraw(dlg, s_options);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        ExtrudeOptions* o = s_options;
        const int32_t id = LOWORD(w);
        if (o == nullptr) return 1;
        if (id == IDC_EXTRUDE_ACTIVE_SOLID) {
            Set_CreateActivateDlg(dlg, DBT_SOLID);
            s_options = o;
            SolidRecord r;
            const int32_t active = Db_Header()->activeId[DBT_SOLID];
            int32_t key = active;
            const bool found = !Id_IsNone(active) && Db_Read(key, &r);
            o->activeSolid = found ? active : 0;
            // A newly activated solid moves the choice away from New, to Add or Remove after the
            // current material mode.
            if (found) Win_CheckRadioButton(dlg, IDC_NEW, IDC_REMOVE, Kernel_AddMaterial() ? IDC_ADD : IDC_REMOVE);
        } else if (id == IDC_VECTOR) {
            // Work copies: the vector dialog edits these, and the block changes only when it is
            // accepted. The length is needed for the call but not used afterwards.
            double length = 1.0, base[3], dir[3];
            if (o->revolve) {
                std::memcpy(base, o->axisBase, sizeof base);
                std::memcpy(dir, o->axisDir, sizeof dir);
                if (Dlg_DefineVector(dlg, STR_REVOLVE_AXIS_TITLE, true, &length, base, dir)) {
                    std::memcpy(o->axisBase, base, sizeof base);
                    std::memcpy(o->axisDir, dir, sizeof dir);
                    // Cleared so that the old direction isn't carried over to the new axis when
                    // Redraw checks the profile.
                    std::memset(o->direction, 0, sizeof o->direction);
                }
            } else {
                std::memcpy(base, o->origin, sizeof base);
                std::memcpy(dir, o->direction, sizeof dir);
                // Only the direction is taken; an edited base is dropped and the origin stays as
                // it was.
                if (Dlg_DefineVector(dlg, TITLE_EXTRUDE_VECTOR, true, &length, base, dir))
                    std::memcpy(o->direction, dir, sizeof dir);
            }
            s_options = o;
        } else if (id == IDC_BOUNDARY || id == IDC_SURFACE) {
            const int32_t type = id == IDC_BOUNDARY ? DBT_BOUNDARY : DBT_SURFACE;
            const int32_t picked = Dlg_SelectEntity(dlg, type, STR_SELECT_PROFILE, 0, o->profileId, 0);
            s_options = o;
            // With nothing picked the former profile stays.
            if (picked > 0) {
                o->profileId = picked;
                o->profileType = type;
                SurfaceRecord s;
                int32_t key = picked;
                // A boundary surface stands for the boundary of its ID.
                if (type == DBT_SURFACE && Db_Read(key, &s) && s.kind == SURF_BOUNDARY) o->profileType = DBT_BOUNDARY;
                // A vector chosen for the former profile need not suit the new one.
                if (!o->revolve) std::memset(o->direction, 0, sizeof o->direction);
            }
        } else if (id == IDC_EXTRUDE_PATTERN) {
            Dlg_ModalParam(dlg, IDD_EXTRUDE_PATTERNS, Kernel_PatternDlgProc, reinterpret_cast<LPARAM>(&o->pattern));
            s_options = o;
        } else if (id == IDOK) {
            // A refused entry leaves the dialog open with its arrow still drawn.
            if (ReadControls(dlg, o)) {
                View_SetXorOverlay(false, false, false, o->origin, o->direction);
                Win_EndDialog(dlg, IDOK);
            }
            return 1;
        } else if (id == IDCANCEL) {
            View_SetXorOverlay(false, false, false, o->origin, o->direction);
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        // Notifications that match no case above arrive here too, so a click on a plain radio
        // button needs no case of its own to refresh the arrow.
        Kernel_ExtrudeUpdateControls(dlg, *o);
        Redraw(dlg, o);
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Cancelling the axis, the dialog or the location returns false before any sweep. The location is
// asked for last, because only the closed dialog tells whether it is needed.
bool Kernel_ExtrudeRevolveCmd(HWND owner, bool revolve)
{
    ExtrudeOptions o;
    Kernel_ExtrudeDefaults(&o, revolve);
    if (!Kernel_Ensure(true)) return false;
    if (revolve) {
        double length = 1.0;
        // Gives the axis dialog a nonzero direction to start from.
        o.axisDir[2] = 1.0;
        if (!Dlg_DefineVector(owner, STR_REVOLVE_AXIS_TITLE, true, &length, o.axisBase, o.axisDir)) return false;
    }
    if (Dlg_ModalParam(owner, IDD_EXTRUDE, Kernel_ExtrudeDlgProc, reinterpret_cast<LPARAM>(&o)) != IDOK) return false;
    if (o.lengthMode == EXTRUDE_TO_LOCATION) {
        for (;;) {
            // Each round starts from the profile origin again and not from the refused point.
            double p[3] = {o.origin[0], o.origin[1], o.origin[2]};
            int32_t none = 0;
            if (!Dlg_Locate(owner, 0, 0, &p[0], &p[1], &p[2], &none)) return false;
            double d[3] = {p[0] - o.origin[0], p[1] - o.origin[1], p[2] - o.origin[2]};
            // Only the part of the move along the normal counts. With origin (0, 0, 0) and normal
            // (0, 0, 1), the point (3, 4, -2) gives -2, so the sweep turns negative with length 2;
            // the point (3, 4, 0) gives 0 and the question is repeated.
            const double along = d[0] * o.normal[0] + d[1] * o.normal[1] + d[2] * o.normal[2];
            if (std::fabs(along) >= EXTRUDE_MIN_LENGTH) {
                // With both directions chosen the flags stay, and the point supplies the distance
                // alone.
                if (!(o.positive && o.negative)) {
                    o.positive = along > 0 ? 1 : 0;
                    o.negative = along > 0 ? 0 : 1;
                }
                o.length = std::fabs(along);
                break;
            }
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EXTRUDE_ZERO_LENGTH);
        }
    }
    return Kernel_ExtrudeRevolve(&o);
}

// The arrow is reversed only when negative is set alone: a direction of (0, 0, 1) is then drawn as
// (0, 0, -1). With both set the vector keeps its sign and the flag asks for the second arrow.
void Kernel_ExtrudePreview(const ExtrudeOptions& o)
{
    const bool both = o.positive && o.negative;
    double v[3];
    const double sign = (o.negative && !o.positive) ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k) v[k] = sign * o.direction[k];
    View_SetXorOverlay(true, true, both, o.origin, v);
}
