// Move By, Rotate To, Rotate By, Align and Scale: the selection, its expansion to the points or
// nodes that carry the coordinates, the geometric input and the move; coordinate systems carry the
// systems, points and nodes defined in them.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/command_ids.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/copy/copy_curves.h"
#include "editing/copy/copy_solids.h"
#include "editing/copy/copy_workers.h"
#include "editing/copy/move_runs.h"
#include "core/group_codes.h"
#include "editing/editing_messages.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "editing/modify/mod_project.h"
#include "editing/modify/cmd/mod_project_cmd.h"
#include "core/util/csys_transform.h"
#include "editing/select_method.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"
#include "solids/binding/solid_move.h"
#include "views/view_caches.h"

namespace {

constexpr int32_t PROMPT_MOVE_BY = 20157, TITLE_MOVE_VECTOR = 20861, TITLE_RADIAL_CENTRE = 22686,
                  TITLE_MOVE_RADIAL = 22687, PROMPT_ROTATE = 20151, TITLE_FROM = 20153, TITLE_TO = 20154,
                  TITLE_ROTATE_BY = 20865, PROMPT_ALIGN = 20884, TITLE_ALIGN_FROM = 20885, TITLE_ALIGN_TO = 20886,
                  PROMPT_SCALE = 20158;
// Bit lists: the selection, the dependents of moved systems, scratch, and the positions to move.
constexpr int32_t L_MOVE_SEL = 1, L_POS = 7;

// Starts a move command: empties the shared lists, so nothing left from an earlier command is
// moved, then fills L_MOVE_SEL. Returns the count selected; callers treat anything below 1 as
// nothing to do.
int32_t SelectToMove(HWND owner, int32_t type, int32_t prompt)
{
    Move_ClearLists();
    return Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(type), type, prompt,
                              DBT_ID_RANGES, L_MOVE_SEL, 1, DBT_ID_BITS, L_MOVE_SEL, 1, 1);
}

// Points into the live model header. Callers copy the three values before handing them to a
// dialog, so that editing the fields does not write through to the header.
double* LastPosition() { return Db_Header()->lastPosition; }

// A location off the axis line, asked again while it lies on it; false on Cancel.
bool LocateOffAxis(HWND owner, int32_t title, const double base[3], const double axis[3], double r[3])
{
    for (;;) {
        // Reloaded on each pass, so a rejected location is not carried over in p as the next
        // starting value.
        double p[3] = {LastPosition()[0], LastPosition()[1], LastPosition()[2]};
        if (!Dlg_Locate(owner, 0, title, &p[0], &p[1], &p[2], nullptr)) return false;
        const double d[3] = {p[0] - base[0], p[1] - base[1], p[2] - base[2]};
        // The cross product drops the part of d along the axis. With base at the origin, axis
        // (0,0,1) and p (2,0,5), r is (0,-2,0): the height 5 has no effect. The result is the
        // radius turned a quarter turn and scaled by the axis length, which leaves the angle
        // between two such vectors unchanged.
        Vec_Cross(d, axis, &r[0], &r[1], &r[2]);
        // A point on the axis gives a zero vector, from which no angle can be measured.
        if (Vec_Length(r[0], r[1], r[2]) > 1e-15) return true;
        Msg_Print(0x140, MSG_ON_AXIS);
    }
}

// Gets a base point and an axis, offering the last position and the X direction as defaults.
// Returns false both on Cancel and for an axis without length; only the second prints a message.
// Callers handle both as a cancelled command and clear the lists themselves.
bool AskAxis(HWND owner, double base[3], double axis[3])
{
    double one = 1.0;
    std::memcpy(base, LastPosition(), 3 * sizeof(double));
    axis[0] = 1, axis[1] = 0, axis[2] = 0;
    if (!Dlg_DefineVector(owner, TITLE_AXIS_OF_ROTATION, true, &one, base, axis)) return false;
    if (Vec_Length(axis[0], axis[1], axis[2]) <= 1e-15) {
        Msg_PrintText(0x140, 0, "The axis has no direction.");
        return false;
    }
    return true;
}

}  // namespace

namespace {

constexpr int32_t IDD_MOVE_TO = 166, IDC_MOVE_CSYS = 19501, IDC_X = 13001, IDC_Y = 13002, IDC_Z = 13003,
                  IDC_DEPENDENTS = 13004, PROMPT_MOVE_TO = 20867;

// Carries data both ways: type and selected go into the dialog, while csys, update and dependents
// come back on OK.
struct MoveToOptions {
    int32_t type;
    int32_t csys;
    uint8_t update[3];
    uint8_t dependents;
    int32_t selected;
};
// Hands the options to the dialog procedure. It points to a local of Mod_MoveToCmd, so it is set
// only while that command's dialogs run and is null otherwise.
MoveToOptions* g_moveTo = nullptr;

intptr_t MoveToDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    MoveToOptions* o = g_moveTo;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, IDC_MOVE_CSYS, DBT_CSYS);
        Dlg_SetInt(dlg, IDC_MOVE_CSYS, Db_Header()->activeId[DBT_CSYS]);
        // A single entity starts with all three coordinates ticked. With several, ticking all
        // three would send them to one and the same place, so the boxes start empty and the user
        // picks which coordinates to set.
        const bool one = o != nullptr && o->selected == 1;
        for (int32_t id : {IDC_X, IDC_Y, IDC_Z}) Win_CheckDlgButton(dlg, id, one ? BST_CHECKED : BST_UNCHECKED);
        // Moving dependents along has a meaning only for coordinate systems; for points and nodes
        // the box is hidden and stays unused.
        Dlg_ShowEnable(dlg, IDC_DEPENDENTS, o != nullptr && o->type == DBT_CSYS);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            int32_t csys = 0;
            // Returning here without Win_EndDialog keeps the dialog open for another try.
            if (!Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_MOVE_CSYS, &csys)) return 1;
            // Systems 0 to 2 are accepted without a lookup; from 3 upwards the record must exist,
            // otherwise the focus goes back to the field and the dialog stays open.
            if (csys > 2 && !Db_RecordExists(DBT_CSYS, SET_MAIN, csys)) {
                Dlg_FocusField(dlg, IDC_MOVE_CSYS, 0);
                return 1;
            }
            // The answers are stored only after the system has passed its checks, so a rejected OK
            // leaves the options as they were.
            if (o != nullptr) {
                o->csys = csys;
                o->update[0] = Win_IsDlgButtonChecked(dlg, IDC_X) == BST_CHECKED;
                o->update[1] = Win_IsDlgButtonChecked(dlg, IDC_Y) == BST_CHECKED;
                o->update[2] = Win_IsDlgButtonChecked(dlg, IDC_Z) == BST_CHECKED;
                o->dependents = Win_IsDlgButtonChecked(dlg, IDC_DEPENDENTS) == BST_CHECKED;
            }
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    // The message carries the control ID in w; l is passed on as it came.
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// Sets chosen coordinates of points, nodes or coordinate systems to those of a located target. An
// empty selection and Cancel return true; false means an unsupported type or a failed expansion.
bool Mod_MoveToCmd(HWND owner, int32_t type)
{
    if (type != DBT_POINT && type != DBT_NODE && type != DBT_CSYS) return false;
    const int32_t count = SelectToMove(owner, type, PROMPT_MOVE_TO);
    if (count < 1) return true;
    double target[3];
    std::memcpy(target, LastPosition(), sizeof target);
    MoveToOptions options{type, 0, {0, 0, 0}, 0, count};
    g_moveTo = &options;
    // The target is located first and the options dialog follows only if that was accepted. Cancel
    // in either one ends the command before anything is changed.
    const bool go = Dlg_Locate(owner, 0, 0, &target[0], &target[1], &target[2], nullptr) &&
                    Dlg_Modal(owner, IDD_MOVE_TO, MoveToDlgProc) == IDOK;
    g_moveTo = nullptr;
    if (!go) {
        Move_ClearLists();
        return true;
    }
    // The target is located in global coordinates, but the ticked coordinates belong to the chosen
    // system, so it is converted in place before use. Ticking only X then replaces the X of that
    // system and not the global one.
    Csys_PointFromGlobal(options.csys, &target[0], &target[1], &target[2]);
    const bool update[3] = {options.update[0] != 0, options.update[1] != 0, options.update[2] != 0};
    const bool ok = Move_ExpandToPositions(type, false, "moved");
    if (ok) {
        // Without dependents only the systems in L_POS are written, and the view caches are
        // dropped here. With dependents the move goes through Move_Positions, which calls the
        // lambda with a type and the list to write.
        if (type == DBT_CSYS && !options.dependents) {
            Mod_SetCoords(DBT_CSYS, L_POS, options.csys, update, target);
            View_InvalidateAllCaches(false, true, true, true, true, true);
        } else {
            Move_Positions(type,
                           [&](int32_t pt, int32_t list) { Mod_SetCoords(pt, list, options.csys, update, target); });
        }
    }
    // Reached after success and after a failed expansion alike, so no selection is left behind.
    Move_ClearLists();
    return ok;
}

// Moves the selection along a vector, or by a length towards or away from a centre when radial is
// set. An empty selection returns true; Cancel returns true for the vector form and false for the
// radial one.
bool Mod_MoveByCmd(HWND owner, int32_t type, bool radial)
{
    if (SelectToMove(owner, type, PROMPT_MOVE_BY) < 1) return true;
    double base[3], dir[3] = {1, 0, 0}, length = 1.0;
    std::memcpy(base, LastPosition(), sizeof base);
    // The radial form asks for a centre, kept in base, and then a length. The vector form fills
    // base, dir and length in one dialog, starting from a unit step along X.
    const bool asked = radial ? Dlg_Locate(owner, 0, TITLE_RADIAL_CENTRE, &base[0], &base[1], &base[2], nullptr) &&
                                    Dlg_EnterReal(owner, TITLE_MOVE_RADIAL, LABEL_LENGTH, &length)
                              : Dlg_DefineVector(owner, TITLE_MOVE_VECTOR, false, &length, base, dir);
    if (!asked) {
        Move_ClearLists();
        return !radial;
    }
    // Solids have no radial form, so the request is refused and the lists are emptied. The solid
    // menu handler below passes false for radial.
    if (type == DBT_SOLID && radial) {
        Move_ClearLists();
        return false;
    }
    // In this and the following commands, only the cancelled or refused paths clear the lists
    // here, because the shared run still needs the selection.
    if (!radial) return Move_ShiftSelection(type, dir, length);
    // A radial move has no body form: bodies listed by the expansion stay where they are.
    return Move_Run(
        type, true, "moved",
        [&] {
            Move_Positions(
                type, [&](int32_t pt, int32_t list) { Mod_MoveRadially(pt, list, base[0], base[1], base[2], length); });
        },
        [](int32_t) { return true; });
}

// Rotates the selection about an axis by the angle that takes one located point to another. Only
// the direction of each point around the axis counts, not its distance or height.
bool Mod_RotateToCmd(HWND owner, int32_t type)
{
    if (SelectToMove(owner, type, PROMPT_ROTATE) < 1) return true;
    double base[3], axis[3], r1[3], r2[3];
    // The order matters: both locations are checked against base and axis, which AskAxis must have
    // filled first.
    if (!AskAxis(owner, base, axis) || !LocateOffAxis(owner, TITLE_FROM, base, axis, r1) ||
        !LocateOffAxis(owner, TITLE_TO, base, axis, r2)) {
        Move_ClearLists();
        return true;
    }
    // The turn from r1 to r2 about the axis; both are perpendicular to it, as cross products with it.
    double angle = Vec_AngleBetween(r1, r2), c[3];
    // The angle between two vectors has no sign, so the cross product supplies it. About axis
    // (0,0,1), going from (1,0,0) to (0,1,0) gives r1 (0,-1,0), r2 (1,0,0) and c (0,0,1), which
    // points along the axis: the angle stays positive. Swapping the points turns c round and makes
    // it negative. Exactly opposite points give a zero c and keep the positive half turn.
    Vec_Cross(r1, r2, &c[0], &c[1], &c[2]);
    if (Vec_Dot(c, axis) < 0) angle = -angle;
    // The first function moves coordinates and the second turns the solid bodies; both must use
    // the same base, axis and angle to keep bodies and positions together. The 0 means no shift
    // along the axis.
    return Move_Run(
        type, true, "moved", [&] { Move_RotateSelection(type, base, axis, angle, 0); },
        [&](int32_t list) { return Kernel_RotateSolid(list, base, axis, angle); });
}

// Rotates by an entered angle with an optional shift along the axis. Cancel at any step returns
// true.
bool Mod_RotateByCmd(HWND owner, int32_t type)
{
    if (SelectToMove(owner, type, PROMPT_ROTATE) < 1) return true;
    double base[3], axis[3], angle = 0, distance = 0;
    // An angle that wraps to zero leaves the orientation unchanged, so the user must confirm it;
    // any answer other than 1 cancels. The question comes even when a translation distance was
    // entered.
    if (!AskAxis(owner, base, axis) ||
        !Dlg_EnterTwoReals(owner, TITLE_ROTATE_BY, LABEL_ANGLE, &angle, LABEL_TRANSLATION_DISTANCE, &distance) ||
        (std::fabs(Vec_WrapAngle(angle)) < 1e-15 && Msg_Ask(MB_YESNO | MB_ICONQUESTION, MSG_ASK_FULL_TURN) != 1)) {
        Move_ClearLists();
        return true;
    }
    return Move_RotateSelectionBy(type, base, axis, angle, distance);
}

// Moves and turns the selection so that the first vector's base and direction come to lie on the
// second's. Cancel returns true, while a vector without direction returns false.
bool Mod_AlignCmd(HWND owner, int32_t type)
{
    if (SelectToMove(owner, type, PROMPT_ALIGN) < 1) return true;
    double p1[3], d1[3] = {1, 0, 0}, l1 = 1.0;
    std::memcpy(p1, LastPosition(), sizeof p1);
    if (!Dlg_DefineVector(owner, TITLE_ALIGN_FROM, true, &l1, p1, d1)) {
        Move_ClearLists();
        return true;
    }
    // The second vector starts as a copy of the first, so accepting the same base point gives a
    // zero translation.
    double p2[3] = {p1[0], p1[1], p1[2]}, d2[3] = {d1[0], d1[1], d1[2]}, l2 = 1.0;
    if (!Dlg_DefineVector(owner, TITLE_ALIGN_TO, true, &l2, p2, d2)) {
        Move_ClearLists();
        return true;
    }
    // Checked before Mod_AlignRotation, since a zero vector gives no axis or angle to turn by.
    if (Vec_Length(d1[0], d1[1], d1[2]) <= 1e-15 || Vec_Length(d2[0], d2[1], d2[2]) <= 1e-15) {
        Msg_PrintText(0x140, 0, "The vectors to align need a direction.");
        Move_ClearLists();
        return false;
    }
    double axis[3], angle;
    Mod_AlignRotation(d1, d2, axis, &angle);
    const double t[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    return Move_Run(
        type, true, "moved",
        [&] {
            // The translation must come first: it brings p1 onto p2, and the turn about p2 then
            // leaves that point in place. With p1 (1,0,0), p2 (4,0,0) and a quarter turn about Z,
            // a position at (2,0,0) goes to (5,0,0) and then to (4,1,0). Turning about p2 first
            // would swing p1 away, and the shift would no longer land it there.
            Move_Positions(type, [&](int32_t pt, int32_t list) {
                Mod_MoveAlongVector(pt, list, t[0], t[1], t[2], Vec_Length(t[0], t[1], t[2]));
                if (angle != 0) Mod_RotateCoords(pt, list, p2, axis, angle, 0);
            });
            // Orientations are directions, so they take the turn but not the translation. They
            // belong to the selected elements, hence L_MOVE_SEL instead of the expanded position
            // lists, and the call stands outside the lambda so that it runs once.
            if (type == DBT_ELEMENT && angle != 0) Mod_RotateOrientations(L_MOVE_SEL, axis, angle);
        },
        [&](int32_t list) {
            const double length = Vec_Length(t[0], t[1], t[2]);
            // A zero translation counts as done without calling the kernel.
            bool ok = length == 0 || Kernel_TranslateSolid(list, t[0], t[1], t[2], length);
            // The rotation stands before ok in the condition so that it is still tried when the
            // translation failed; the result is true only if both succeeded.
            if (angle != 0) ok = Kernel_RotateSolid(list, p2, axis, angle) && ok;
            return ok;
        });
}

// Scales the selection about a located centre along the axes of a chosen system. The factors start
// at 1, and an empty selection or Cancel returns true.
bool Mod_ScaleCmd(HWND owner, int32_t type)
{
    if (SelectToMove(owner, type, PROMPT_SCALE) < 1) return true;
    double centre[3];
    std::memcpy(centre, LastPosition(), sizeof centre);
    int32_t csys = 0;
    double factors[3] = {1, 1, 1};
    if (!Dlg_Locate(owner, 0, TITLE_SCALE_ABOUT, &centre[0], &centre[1], &centre[2], nullptr) ||
        !Mod_AskScale(owner, type, &csys, &factors[0], &factors[1], &factors[2])) {
        Move_ClearLists();
        return true;
    }
    return Move_ScaleSelection(type, csys, centre, factors, factors);
}

namespace {}  // namespace

namespace {

// The kinds of the transform rows.
enum : int8_t { MOVE_BY, ROTATE_TO, ROTATE_BY, ALIGN, SCALE };

// Rows in menu order: point, curve, surface, volume, coordinate system, node, element.
constexpr int32_t kTypes[] = {DBT_POINT, DBT_CURVE, DBT_SURFACE, DBT_VOLUME, DBT_CSYS, DBT_NODE, DBT_ELEMENT};
// Column k of ids belongs to kTypes[k], so both must keep the same order. A 0 marks a missing
// command: coordinate systems have no Scale.
constexpr struct {
    int32_t ids[7];
    int8_t command;  // MOVE_BY, ROTATE_TO, ROTATE_BY, ALIGN, SCALE
} kRows[] = {
    {{CMD_MODIFY_MOVE_BY_POINT, CMD_MODIFY_MOVE_BY_CURVE, CMD_MODIFY_MOVE_BY_SURFACE, CMD_MODIFY_MOVE_BY_VOLUME,
      CMD_MODIFY_MOVE_BY_COORD_SYS, CMD_MODIFY_MOVE_BY_NODE, CMD_MODIFY_MOVE_BY_ELEMENT},
     MOVE_BY},
    {{CMD_MODIFY_ROTATE_TO_POINT, CMD_MODIFY_ROTATE_TO_CURVE, CMD_MODIFY_ROTATE_TO_SURFACE, CMD_MODIFY_ROTATE_TO_VOLUME,
      CMD_MODIFY_ROTATE_TO_COORD_SYS, CMD_MODIFY_ROTATE_TO_NODE, CMD_MODIFY_ROTATE_TO_ELEMENT},
     ROTATE_TO},
    {{CMD_MODIFY_ROTATE_BY_POINT, CMD_MODIFY_ROTATE_BY_CURVE, CMD_MODIFY_ROTATE_BY_SURFACE, CMD_MODIFY_ROTATE_BY_VOLUME,
      CMD_MODIFY_ROTATE_BY_COORD_SYS, CMD_MODIFY_ROTATE_BY_NODE, CMD_MODIFY_ROTATE_BY_ELEMENT},
     ROTATE_BY},
    {{CMD_MODIFY_ALIGN_POINT, CMD_MODIFY_ALIGN_CURVE, CMD_MODIFY_ALIGN_SURFACE, CMD_MODIFY_ALIGN_VOLUME,
      CMD_MODIFY_ALIGN_COORD_SYS, CMD_MODIFY_ALIGN_NODE, CMD_MODIFY_ALIGN_ELEMENT},
     ALIGN},
    {{CMD_MODIFY_SCALE_POINT, CMD_MODIFY_SCALE_CURVE, CMD_MODIFY_SCALE_SURFACE, CMD_MODIFY_SCALE_VOLUME, 0,
      CMD_MODIFY_SCALE_NODE, CMD_MODIFY_SCALE_ELEMENT},
     SCALE},
};

}  // namespace

// Any ID other than the two tested is taken as the node command, so the command table must bind
// only the three Move To rows here.
void Mod_OnMoveTo(int32_t id, CmdFrame* frame)
{
    Mod_MoveToCmd(frame->window, id == CMD_MODIFY_MOVE_TO_COORD_SYS ? DBT_CSYS
                                 : id == CMD_MODIFY_MOVE_TO_POINT   ? DBT_POINT
                                                                    : DBT_NODE);
}

// As above, an ID that is not the node row falls through to elements.
void Mod_OnMoveByRadial(int32_t id, CmdFrame* frame)
{
    Mod_MoveByCmd(frame->window, id == CMD_MODIFY_MOVE_BY_RADIAL_NODE ? DBT_NODE : DBT_ELEMENT, true);
}

// Finds the row and column of the ID: the row gives the operation and the column the type.
// CMD_MODIFY_ALIGN_SURFACE stands in the ALIGN row at k = 2, so it runs Mod_AlignCmd with
// DBT_SURFACE.
void Mod_OnTransform(int32_t id, CmdFrame* frame)
{
    for (const auto& r : kRows)
        for (int k = 0; k < 7; ++k) {
            // The test for 0 keeps an ID of 0 from matching the gap in the SCALE row and scaling
            // coordinate systems.
            if (r.ids[k] == 0 || r.ids[k] != id) continue;
            const int32_t type = kTypes[k];
            switch (r.command) {
            case MOVE_BY: Mod_MoveByCmd(frame->window, type, false); break;
            case ROTATE_TO: Mod_RotateToCmd(frame->window, type); break;
            case ROTATE_BY: Mod_RotateByCmd(frame->window, type); break;
            case ALIGN: Mod_AlignCmd(frame->window, type); break;
            // Takes SCALE, the one kind without a case of its own; a new kind needs a case or it
            // would scale.
            default: Mod_ScaleCmd(frame->window, type); break;
            }
            return;
        }
}

void Mod_OnProjectPointOntoCurve(int32_t, CmdFrame* frame) { Mod_ProjectOntoCurveCmd(frame->window, DBT_POINT); }
void Mod_OnProjectNodeOntoCurve(int32_t, CmdFrame* frame) { Mod_ProjectOntoCurveCmd(frame->window, DBT_NODE); }
void Mod_OnProjectPointOntoSurface(int32_t, CmdFrame* frame) { Mod_ProjectOntoSurfaceCmd(frame->window, DBT_POINT); }
void Mod_OnProjectNodeOntoSurface(int32_t, CmdFrame* frame) { Mod_ProjectOntoSurfaceCmd(frame->window, DBT_NODE); }
void Mod_OnProjectMeshOntoSolid(int32_t, CmdFrame* frame)
{
    // The mesh is projected through its nodes, hence DBT_NODE.
    Mod_ProjectOntoSolidCmd(frame->window, DBT_NODE, 0, 0, 0, 0, 0, nullptr, true);
}
// Solids have no column in kTypes, so these handlers call the same commands directly with
// DBT_SOLID.
void Mod_OnMoveBySolid(int32_t, CmdFrame* frame) { Mod_MoveByCmd(frame->window, DBT_SOLID, false); }
void Mod_OnRotateToSolid(int32_t, CmdFrame* frame) { Mod_RotateToCmd(frame->window, DBT_SOLID); }
void Mod_OnRotateBySolid(int32_t, CmdFrame* frame) { Mod_RotateByCmd(frame->window, DBT_SOLID); }
void Mod_OnAlignSolid(int32_t, CmdFrame* frame) { Mod_AlignCmd(frame->window, DBT_SOLID); }
void Mod_OnScaleSolid(int32_t, CmdFrame* frame) { Mod_ScaleCmd(frame->window, DBT_SOLID); }
