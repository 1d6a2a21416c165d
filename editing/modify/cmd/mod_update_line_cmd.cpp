// Line element orientation, offsets and releases.
#include "editing/modify/mod_update_line.h"
#include "editing/modify/cmd/mod_update_line_cmd.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "entities/elements/elem_beam_orientation.h"
#include "entities/elements/elem_check.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "input/locate_dialog.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Updates the orientation, end offsets and end releases of line elements. Each command gathers
// element IDs, runs a dialog whose OK handler stores the answers in s_line, and then applies them
// record by record. Orientation and offset changes are written only if the element still passes
// CheckLineElement; otherwise a warning names it. Orientation changes also keep the node
// references in step, and that command can be entered from the element type update with a
// ready-made list.
constexpr int32_t TITLE_ORIENTATION = 20807, TITLE_OFFSETS = 20808;
constexpr int32_t TITLE_RELEASES = 20806;
constexpr int32_t IDD_ORIENTATION = 170, IDD_OFFSETS = 171, IDD_RELEASES = 53;
constexpr int32_t IDC_ORIENT_NODE = 14001, IDC_ORIENT_VECTOR = 14002, IDC_EQUIVALENT = 14003, IDC_PERPENDICULAR = 14004;
constexpr int32_t IDC_NODE_ID = 11101, IDC_RADIAL_VALUE = 11401;
constexpr int32_t IDC_END_A = 13001, IDC_END_B = 13002, IDC_B_EQUALS_A = 13003, IDC_RADIAL = 13004;
constexpr int32_t IDC_REMOVE_A = 13005, IDC_REMOVE_B = 13006, IDC_FIRST_RELEASE = 13001;

// Shared between the dialog handlers and the commands, and kept from one command to the next, so a
// command must set whatever its dialog shows before running it. The flag index is the control
// number minus IDC_END_A: 13004 gives flag[3], radial, and 13006 gives flag[5], remove B.
struct LineState {
    int32_t method = 0;
    int32_t node = 0;
    bool interactive = true;
    double radial = 0;
    bool flag[6] = {true, true, false, false, false, false};  // A, B, B=A, radial, remove A, remove B
    uint8_t release[12] = {0};
};
LineState s_line;

bool Oriented(int32_t type)
{
    return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM || type == ELEM_GAP ||
           type == ELEM_CURVED_TUBE;
}

// Narrower than Oriented: gaps and curved tubes take an orientation but no offsets.
bool HasOffsets(int32_t type) { return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM; }

void NotUpdated(int32_t id)
{
    Msg_Print(MSGF_WARNING, MSG_NOT_UPDATED, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
}

bool CheckLineElement(int32_t id, ElementRecord* e)
{
    return Elem_CheckDefinition(0, id, e, false, false, false, false, false, false);
}

void DefaultAll(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids) {
        ElementRecord e;
        if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e) || !Oriented(e.elemType)) continue;
        // The reference is released while orientNode still names the old node; clearing the field
        // first would lose the number that has to be released.
        if (e.orientNode != 0) Mod_MoveReference(DBT_NODE, e.orientNode, 0, DBT_ELEMENT);
        e.orientNode = 0;
        Elem_DefaultBeamOrientation(id, &e, true);
    }
}

}  // namespace

namespace {

void OrientationEnable(HWND dlg) { Dlg_Enable(dlg, IDC_NODE_ID, Win_IsDlgButtonChecked(dlg, IDC_ORIENT_NODE) != 0); }

void OrientationInit(HWND dlg)
{
    // The start choice follows the first element: its orientation node is offered if it has one,
    // otherwise the vector.
    Win_CheckRadioButton(dlg, IDC_ORIENT_NODE, IDC_PERPENDICULAR,
                         s_line.node != 0 ? IDC_ORIENT_NODE : IDC_ORIENT_VECTOR);
    if (s_line.node != 0) Dlg_SetInt(dlg, IDC_NODE_ID, s_line.node);
    Dlg_Enable(dlg, IDC_EQUIVALENT, s_line.interactive);
    // Must come after the radio button is set, because it enables the node field from the button's
    // state.
    OrientationEnable(dlg);
    if (s_line.node != 0) Dlg_RequestFocus(dlg, IDC_NODE_ID);
}

bool OrientationOk(HWND dlg)
{
    // The radio result is compared directly with the MOD_ORIENT codes, so those codes must follow
    // the order of the buttons.
    const int32_t m = Dlg_GetRadio(dlg, IDC_ORIENT_NODE, IDC_PERPENDICULAR, MOD_ORIENT_VECTOR);
    int32_t node = 0;
    // An invalid node keeps the dialog open before s_line is touched. For the other methods node
    // stays 0, which also clears the number offered at the start.
    if (m == MOD_ORIENT_NODE && !Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_NODE_ID, &node)) return false;
    s_line.method = m;
    s_line.node = node;
    return true;
}

void OrientationChanged(HWND dlg, int32_t id)
{
    if (id >= IDC_ORIENT_NODE && id <= IDC_PERPENDICULAR) OrientationEnable(dlg);
}

// Keeps the three ways of working apart: vectors per end, radial, and removal. With radial
// checked, both ends, B equals A and the removal boxes are disabled and the value field appears,
// while the radial box itself stays enabled so it can be unchecked. With a removal box checked,
// only the two removal boxes remain available.
void OffsetsEnable(HWND dlg)
{
    auto on = [&](int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; };
    const bool radial = on(IDC_RADIAL), remove = on(IDC_REMOVE_A) || on(IDC_REMOVE_B);
    Dlg_Enable(dlg, IDC_END_A, !radial && !remove);
    Dlg_Enable(dlg, IDC_END_B, !radial && !remove && !on(IDC_B_EQUALS_A));
    Dlg_Enable(dlg, IDC_B_EQUALS_A, !radial && !remove);
    Dlg_Enable(dlg, IDC_RADIAL, !remove);
    Dlg_ShowEnable(dlg, IDC_RADIAL_VALUE, radial && !remove);
    Dlg_Enable(dlg, IDC_REMOVE_A, !radial);
    Dlg_Enable(dlg, IDC_REMOVE_B, !radial);
}

void OffsetsInit(HWND dlg)
{
    // Starts with both ends checked and the rest clear, whatever the previous run left in
    // s_line.flag.
    for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_END_A + k, k < 2 ? 1 : 0);
    OffsetsEnable(dlg);
}

bool OffsetsOk(HWND dlg)
{
    bool f[6];
    for (int32_t k = 0; k < 6; ++k) f[k] = Win_IsDlgButtonChecked(dlg, IDC_END_A + k) != 0;
    double value = 0;
    // The radial value is read only when its box is checked. A bad number returns before anything
    // is copied to s_line, so flags and value change together or not at all.
    if (f[3] && !Dlg_GetReal(dlg, IDC_RADIAL_VALUE, &value)) return false;
    std::memcpy(s_line.flag, f, sizeof f);
    s_line.radial = value;
    return true;
}

void OffsetsChanged(HWND dlg, int32_t id)
{
    if (id >= IDC_END_A && id <= IDC_REMOVE_B) OffsetsEnable(dlg);
}

void ReleasesInit(HWND dlg)
{
    // Entries 0 to 5 belong to end A and 6 to 11 to end B, so control 13007 shows the first
    // release of end B.
    for (int32_t k = 0; k < 12; ++k) Win_CheckDlgButton(dlg, IDC_FIRST_RELEASE + k, s_line.release[k] ? 1 : 0);
}

bool ReleasesOk(HWND dlg)
{
    for (int32_t k = 0; k < 12; ++k) s_line.release[k] = Win_IsDlgButtonChecked(dlg, IDC_FIRST_RELEASE + k) ? 1 : 0;
    return true;
}

// The offset vector of one end from the vector dialog; false on Cancel.
bool AskOffset(HWND window, int32_t title, int32_t baseNode, double out[3])
{
    double base[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, length = 1;
    if (baseNode != 0) Mod_NodePosition(baseNode, base);
    if (!Dlg_DefineVector(window, title, false, &length, base, dir)) return false;
    // The dialog returns direction and length separately; (0, 0, 1) with length 2.5 gives the
    // offset (0, 0, 2.5).
    for (int i = 0; i < 3; ++i) out[i] = dir[i] * length;
    return true;
}

}  // namespace

bool Mod_UpdateOrientationCmd(HWND window, int32_t flag, int32_t list)
{
    const bool interactive = flag == 0;
    std::vector<int32_t> ids =
        interactive ? Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_ORIENTATION) : Mod_ListMembers(list);
    // The selection is ended only if this command made it; a list handed over stays the caller's
    // to delete.
    auto end = [&](bool result) {
        if (interactive) Mod_EndUpdate();
        return result;
    };
    if (ids.empty()) return end(true);
    ElementRecord first;
    s_line.interactive = interactive;
    s_line.node = 0;
    bool ok = Mod_ReadRecord(DBT_ELEMENT, ids.front(), &first, sizeof first);
    if (ok) {
        // The first element's node seeds the dialog. OrientationOk later replaces it with the node
        // to be applied to all the elements.
        s_line.node = first.orientNode;
        ok = Mod_RunDialog(window, IDD_ORIENTATION,
                           {OrientationInit, OrientationOk, OrientationChanged, IDC_ORIENT_VECTOR});
    }
    double vector[3] = {0, 0, 1};
    if (ok && s_line.method == MOD_ORIENT_VECTOR) {
        double base[3] = {0, 0, 0}, length = 1;
        ok = Dlg_DefineVector(window, TITLE_ORIENT_VECTOR, false, &length, base, vector);
        for (double& c : vector) c *= length;
    }
    if (!ok) {
        // Elements handed over by the type update must not be left without an orientation, so a
        // cancelled dialog or vector, or an unreadable first element, gives them the default.
        if (!interactive) DefaultAll(ids);
        return end(false);
    }
    for (int32_t id : ids) {
        ElementRecord e;
        if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e) || !Oriented(e.elemType)) continue;
        // Noted now because the next call may replace orientNode, and the reference has to be
        // moved away from the old node.
        const int32_t oldNode = e.orientNode;
        Mod_OrientLineElement(&e, s_line.method, s_line.node, vector);
        // The record is written first and the reference moved after, and only for an accepted
        // element. If node 12 is replaced by node 40, the reference moves from 12 to 40.
        if (CheckLineElement(id, &e)) {
            Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
            Mod_MoveReference(DBT_NODE, oldNode, e.orientNode, DBT_ELEMENT);
            continue;
        }
        NotUpdated(id);
        // In the menu command a refused element simply keeps its stored orientation, since nothing
        // was written.
        if (!interactive) {
            // The refused orientation is not kept: the element takes its default vector, and the
            // node it named before no longer counts it.
            Mod_MoveReference(DBT_NODE, oldNode, 0, DBT_ELEMENT);
            e.orientNode = 0;
            Elem_DefaultBeamOrientation(id, &e, true);
        }
    }
    return end(true);
}

bool Mod_UpdateOffsetsCmd(HWND window)
{
    std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_OFFSETS);
    std::vector<int32_t> keep;
    int32_t removed = 0;
    for (int32_t id : ids) {
        ElementRecord e;
        // Elements that cannot be read or take no offsets leave the bit list as well as keep, so
        // the two stay the same.
        if (Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e) && HasOffsets(e.elemType)) {
            keep.push_back(id);
        } else {
            IdList_Remove(DBT_ID_BITS, MOD_SELECTION, id);
            ++removed;
        }
    }
    if (removed > 0) {
        Msg_Print(MSGF_ERROR, MSG_OFFSETS_REMOVED, static_cast<long>(removed));
        IdList_Count(DBT_ID_BITS, MOD_SELECTION, DBT_ELEMENT, true);
    }
    ElementRecord first;
    if (keep.empty() || !Mod_ReadRecord(DBT_ELEMENT, keep.front(), &first, sizeof first) ||
        !Mod_RunDialog(window, IDD_OFFSETS, {OffsetsInit, OffsetsOk, OffsetsChanged, IDC_END_A})) {
        Mod_EndUpdate();
        return false;
    }
    const bool* f = s_line.flag;
    // Radial is tested before removal and removal before vectors, here and in the loop below, so
    // exactly one of the three ways applies.
    const bool radial = f[3], remove = f[4] || f[5];
    double centre[3] = {0, 0, 0}, offA[3] = {0, 0, 0}, offB[3] = {0, 0, 0};
    bool useA = false, useB = false;
    if (radial) {
        int32_t none = 0;
        if (!Dlg_Locate(window, 0, TITLE_CENTRE, &centre[0], &centre[1], &centre[2], &none)) {
            Mod_EndUpdate();
            return false;
        }
    } else if (!remove) {
        // A cancelled vector leaves that end as it was.
        if (f[0]) useA = AskOffset(window, TITLE_OFFSET_A, first.node[0], offA);
        // End B is not asked for when it is to copy end A. The vector starts at the first
        // element's node, but the same offset then goes to all the kept elements.
        if (f[1] && !f[2]) useB = AskOffset(window, TITLE_OFFSET_B, first.node[1], offB);
    }
    for (int32_t id : keep) {
        ElementRecord e;
        if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
        if (radial) {
            double* off[2] = {e.offsetA, e.offsetB};
            for (int32_t end = 0; end < 2; ++end) {
                double p[3];
                // If the node's position cannot be found, the offset at that end stays as it was.
                if (!Mod_NodePosition(e.node[end], p)) continue;
                double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
                const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                // The offset points from the centre to the node with the entered length. With the
                // centre at the origin, a node at (3, 0, 4) has len 5, and a radial value of 10
                // gives (6, 0, 8). A node lying on the centre gets a zero offset instead of a
                // division by zero.
                for (int i = 0; i < 3; ++i) off[end][i] = len > 0 ? d[i] / len * s_line.radial : 0.0;
            }
        } else if (remove) {
            for (int i = 0; i < 3; ++i) {
                if (f[4]) e.offsetA[i] = 0;
                if (f[5]) e.offsetB[i] = 0;
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                if (useA) e.offsetA[i] = offA[i];
                if (useB) e.offsetB[i] = offB[i];
                // Comes after offsetA is set so that B receives the new value. If the vector for A
                // was cancelled, B takes the offset the element already had at A.
                if (f[2]) e.offsetB[i] = e.offsetA[i];
            }
        }
        if (CheckLineElement(id, &e)) Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
        else NotUpdated(id);
    }
    Mod_EndUpdate();
    return true;
}

bool Mod_UpdateReleasesCmd(HWND window)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_RELEASES);
    ElementRecord e;
    if (ids.empty() || !Mod_ReadRecord(DBT_ELEMENT, ids.front(), &e, sizeof e)) {
        Mod_EndUpdate();
        // An empty selection counts as a normal end and returns true; a first element that cannot
        // be read returns false.
        return !ids.empty() ? false : true;
    }
    // The dialog opens with the first element's releases. They are copied out because e is reused
    // as the read buffer in the loop below.
    std::memcpy(s_line.release, e.releaseA, 6);
    std::memcpy(s_line.release + 6, e.releaseB, 6);
    if (Mod_RunDialog(window, IDD_RELEASES, {ReleasesInit, ReleasesOk, nullptr, IDC_FIRST_RELEASE}))
        for (int32_t id : ids) {
            if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
            // The selection was not filtered by type, so elements other than bars and beams are
            // passed over here without a message.
            if (e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) continue;
            std::memcpy(e.releaseA, s_line.release, 6);
            std::memcpy(e.releaseB, s_line.release + 6, 6);
            Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
        }
    Mod_EndUpdate();
    return true;
}
