// Model > Constraint > Nodal... and Nodal on Face..., the one-step Constrain commands and dialog 128, which also edits existing nodal constraints.
#include "loads/constraints/cmd/bc_nodal_cmd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "loads/constraints/bc_sets.h"
#include "loads/loads/load_faces.h"
#include "loads/loads/cmd/load_faces_dlg.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

// Collects nodes and the settings of a nodal constraint, then hands both to Bc_ApplyNodal. The
// settings travel through the shared state behind Bc_NodalState(): Bc_CreateNodalCmd fills it from
// the model header, the dialog shows it, and Bc_ReadNodalDialog writes the checked fields back.
// The one-step patterns skip the dialog and use the header defaults as they stand. The same dialog
// serves an edit run, for which the edit flag and the node must be in the state before it opens;
// the coordinate system is then fixed and the header defaults stay as they are.
constexpr int32_t MSG_FREE_CONSTRAINT = 10060;
constexpr int32_t STR_EDIT_CAPTION = 20820;
constexpr int32_t NODAL_COLOR_LAST = 30588;
constexpr int32_t IDD_NODAL_NODAL = 128;
constexpr int32_t IDC_NODAL_SET_ID = 30000, IDC_NODAL_SET_TITLE = 30001, IDC_NODAL_CSYS = 19502, IDC_CSYS_LABEL = 17004;
constexpr int32_t IDC_NODAL_COLOR = 11501, IDC_NODAL_PALETTE = 12502, IDC_NODAL_LAYER = 11503,
                  IDC_NODAL_FIRST_DOF = 13001;
// The button ID minus the first one is the row in BC_DOF_PATTERNS, so the IDs must stay
// consecutive and in the order of the table.
constexpr int32_t IDC_FIRST_PATTERN = 12001, IDC_LAST_PATTERN = 12010;
// The one-step commands: translations, rotations, all six.
constexpr int32_t ONE_STEP_PATTERN[4] = {0, 2, 3, 0};

}  // namespace

// Returns false when there is no active set, when no nodes are chosen or when the dialog is
// cancelled; otherwise the result is that of Bc_ApplyNodal.
bool Bc_CreateNodalCmd(HWND parent, const std::vector<int32_t>* given, int32_t pattern)
{
    if (!Bc_EnsureActiveSet(parent)) return false;
    const ModelHeader* h = Db_Header();
    // A fresh state keeps the checks and the edit flag of an earlier run out of this one. The
    // three defaults below must be set here because a one-step pattern never opens the dialog that
    // could supply them.
    Bc_NodalState() = BcNodalState{};
    Bc_NodalState().color = h->defaultColor[DBT_CONSTRAINT];
    Bc_NodalState().layer = h->activeId[DBT_LAYER];
    Bc_NodalState().csys = h->nodeOutputCsys;
    std::vector<int32_t> nodes;
    if (given != nullptr) nodes = *given;
    else if (CmdInput_SelectEntities(parent, DBT_NODE, PROMPT_ENTER_TO_SELECT, &nodes) < 1) return false;
    // Sorting first brings equal IDs together, which std::unique needs: 7, 3, 7 becomes 3, 7, and
    // node 7 is constrained once.
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    if (nodes.empty()) return false;
    // Pattern 2, for example, takes row 3 of BC_DOF_PATTERNS. Values outside 1 to 3 open the
    // dialog, and on OK Bc_ReadNodalDialog has already filled the state.
    if (pattern >= 1 && pattern <= 3) {
        std::memcpy(Bc_NodalState().dof, BC_DOF_PATTERNS[ONE_STEP_PATTERN[pattern]], 6);
    } else if (Dlg_Modal(parent, IDD_NODAL_NODAL, Bc_NodalDialog) != IDOK) {
        return false;
    }
    return Bc_ApplyNodal(nodes);
}

bool Bc_OnNodesCmd(HWND parent)
{
    // Bc_CreateNodalCmd makes this check too, but here it comes before the user is asked to pick
    // faces.
    if (!Bc_EnsureActiveSet(parent)) return false;
    std::vector<int32_t> nodes;
    if (!Load_SelectFaceNodes(parent, &nodes) || nodes.empty()) return false;
    return Bc_CreateNodalCmd(parent, &nodes, 0);
}

// The ID is shown even when the set's record can't be read; the title field is then left alone.
void Bc_ShowActiveSet(HWND dlg)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    Dlg_SetInt(dlg, IDC_NODAL_SET_ID, set);
    ConstraintSetRecord r;
    if (LoadSet_Read(DBT_CONSTRAINT_SET, SET_MAIN, set, &r)) {
        char title[26];
        std::memcpy(title, r.title, sizeof title);
        // The record's title may fill all 26 bytes without a terminator, so the last byte is
        // forced to zero and at most 25 characters show.
        title[25] = '\0';
        Dlg_SetTitle(dlg, IDC_NODAL_SET_TITLE, title);
    }
}

void Bc_SetDofChecks(HWND dlg, const uint8_t dof[6])
{
    for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_NODAL_FIRST_DOF + k, dof[k] ? 1 : 0);
}

// Names the six checks after the type of the coordinate system in the field, three for translation
// and three for rotation. An empty field or a type that isn't positive falls back to kind 0.
void Bc_LabelDofChecks(HWND dlg)
{
    char text[DLG_TEXT_SIZE];
    int32_t kind = 0;
    if (Dlg_GetText(dlg, IDC_NODAL_CSYS, text, sizeof text) > 0) {
        // atoi stops at the first character that isn't a digit, so a title after the ID does no
        // harm.
        const int32_t id = std::atoi(text);
        const int32_t t = Csys_Type(id);
        if (t > 0) kind = t;
    }
    Dlg_SetCoordLabels(dlg, IDC_NODAL_FIRST_DOF, IDC_NODAL_FIRST_DOF + 1, IDC_NODAL_FIRST_DOF + 2, kind, true);
    Dlg_SetCoordLabels(dlg, IDC_NODAL_FIRST_DOF + 3, IDC_NODAL_FIRST_DOF + 4, IDC_NODAL_FIRST_DOF + 5, kind, true);
}

// Checks the fields and copies them to the state; with store false it is the check made on leaving
// a field. The state changes only after every test has passed, so a refused entry leaves the
// earlier values whole.
bool Bc_ReadNodalDialog(HWND dlg, bool store)
{
    int32_t csys = Bc_NodalState().csys, color = 0, layer = 0;
    // In an edit run the field is disabled, and csys keeps the value from the state.
    if (!Bc_NodalState().edit && !Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_NODAL_CSYS, &csys)) return false;
    if (!Dlg_GetIntInRange(0, NODAL_COLOR_LAST, dlg, IDC_NODAL_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_NODAL_LAYER, &layer)) return false;
    if (store) Db_EnsureLayer(layer);
    uint8_t dof[6];
    bool any = false;
    for (int32_t k = 0; k < 6; ++k) {
        dof[k] = Win_IsDlgButtonChecked(dlg, IDC_NODAL_FIRST_DOF + k) ? 1 : 0;
        any = any || dof[k];
    }
    // Having no degree of freedom checked is refused only on OK, since the user may still be
    // ticking boxes when a field is left.
    if (store && !any) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FREE_CONSTRAINT);
        return false;
    }
    std::memcpy(Bc_NodalState().dof, dof, 6);
    // A create run also makes these values the defaults the next one starts from, with store false
    // as well.
    if (!Bc_NodalState().edit) {
        ModelHeader* h = Db_Header();
        h->nodeOutputCsys = csys;
        h->defaultColor[DBT_CONSTRAINT] = static_cast<uint16_t>(color);
        h->activeId[DBT_LAYER] = layer;
    }
    Bc_NodalState().color = static_cast<uint16_t>(color);
    Bc_NodalState().layer = layer;
    Bc_NodalState().csys = csys;
    return true;
}

intptr_t Bc_NodalDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Bc_ShowActiveSet(dlg);
        Bc_SetDofChecks(dlg, Bc_NodalState().dof);
        Dlg_FillEntityCombo(dlg, IDC_NODAL_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_NODAL_CSYS, DBT_CSYS, SET_MAIN, Bc_NodalState().csys);
        Dlg_SetInt(dlg, IDC_NODAL_COLOR, Bc_NodalState().color);
        Dlg_SetInt(dlg, IDC_NODAL_LAYER, Bc_NodalState().layer);
        if (Bc_NodalState().edit) {
            Dlg_Enable(dlg, IDC_CSYS_LABEL, false);
            Dlg_Enable(dlg, IDC_NODAL_CSYS, false);
            char c[21], n[21], format[DLG_TEXT_SIZE], caption[DLG_TEXT_SIZE];
            // The loaded text serves as the format and must take two strings and a long, in that
            // order. Both type names are needed in one call, hence the two buffers.
            if (Msg_LoadString(STR_EDIT_CAPTION, format, sizeof format) > 0) {
                std::snprintf(caption, sizeof caption, format, Entities_TypeName(DBT_CONSTRAINT, c),
                              Entities_TypeName(DBT_NODE, n), static_cast<long>(Bc_NodalState().node));
                Win_SetWindowText(dlg, caption);
            }
        }
        // Reads the coordinate system from its field, so it must follow the line that fills that
        // field.
        Bc_LabelDofChecks(dlg);
        Dlg_FocusControl(dlg, IDC_NODAL_FIRST_DOF);
        // Zero tells Windows to leave the focus where Dlg_FocusControl has just put it.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id >= IDC_FIRST_PATTERN && id <= IDC_LAST_PATTERN) {
            Bc_SetDofChecks(dlg, BC_DOF_PATTERNS[id - IDC_FIRST_PATTERN]);
        } else if (id == IDC_NODAL_PALETTE) {
            int32_t color = Bc_NodalState().color;
            Dlg_GetIntInRange(0, NODAL_COLOR_LAST, dlg, IDC_NODAL_COLOR, &color);
            Bc_NodalState().color = Color_Pick(dlg, static_cast<uint16_t>(color));
            Dlg_SetInt(dlg, IDC_NODAL_COLOR, Bc_NodalState().color);
        } else if (id == IDC_NODAL_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            // At CBN_SELCHANGE the edit text still holds the old choice, so the selection is
            // copied there before the labels are worked out from it.
            Dlg_ComboSelToText(dlg, IDC_NODAL_CSYS);
            Bc_LabelDofChecks(dlg);
        } else if (id == IDOK) {
            if (Bc_ReadNodalDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // This is what updates the labels after a coordinate system ID has been typed instead of
        // picked from the list.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg) && Bc_ReadNodalDialog(dlg, false)) Bc_LabelDofChecks(dlg);
        return 1;
    default: return 0;
    }
}
