// Model > Constraint > Equation...: the create command and dialog 129 over the term operations.
#include "loads/constraints/cmd/bc_equation_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/util/txt_format.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "loads/constraints/bc_nodal.h"
#include "loads/constraints/cmd/bc_nodal_cmd.h"
#include "loads/constraints/bc_sets.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

// Builds a constraint equation, a list of up to CONSTRAINT_EQ_TERMS terms of coefficient, node and
// DOF, in a modal dialog. The dialog works on a shared record and a small state with the ID, the
// edit flag and the selected row, which the caller must fill before opening it. The buttons add,
// replace or delete terms in that record, and the list is redrawn from it after a success. OK
// reads the ID, colour and layer into the same two places; writing the equation to the set is left
// to the caller.
constexpr int32_t MSG_NO_DOF = 10964;
constexpr int32_t MSG_ONE_DOF = 10966;
constexpr int32_t MSG_TWO_TERMS = 10368;
constexpr int32_t COLOR_LAST = 30588;
constexpr double VALUE_LIMIT = 9.99e30;
constexpr int32_t IDD_EQUATION = 129;
constexpr int32_t IDC_ID = 11500, IDC_ID_LABEL = 17034;
constexpr int32_t IDC_COEFFICIENT = 10501, IDC_NODE = 11101, IDC_FIRST_DOF = 13001;
constexpr int32_t IDC_ADD = 12001, IDC_MULTIPLE = 12002, IDC_REPLACE = 12003, IDC_DELETE = 12004;
constexpr int32_t IDC_EQN_COLOR = 11501, IDC_EQN_PALETTE = 12502, IDC_EQN_LAYER = 11503, IDC_LIST = 18000;

BcEquationState s_state;
ConstraintEquationRecord s_record;

bool ReadCoefficient(HWND dlg, double* c)
{
    return Dlg_GetRealInRange(-VALUE_LIMIT, VALUE_LIMIT, dlg, IDC_COEFFICIENT, c);
}

// OK is enabled while the node field is blank, so a term that is typed in but not yet added cannot
// be left behind by closing the dialog.
void UpdateOk(HWND dlg) { Dlg_Enable(dlg, IDOK, Dlg_IsBlank(dlg, IDC_NODE)); }

}  // namespace

BcEquationState& Bc_EquationState() { return s_state; }
ConstraintEquationRecord& Bc_EquationRecord() { return s_record; }

// Prepares an empty record with the current layer and colour, and a state with a proposed ID, edit
// off and no row selected. The active set has to be settled before that, because the ID is looked
// up among the equations of this set.
int32_t Bc_CreateEquationCmd(HWND parent, int32_t /*ignored*/, int32_t* id)
{
    if (!Bc_EnsureActiveSet(parent)) return 0;
    ModelHeader* h = Db_Header();
    const int32_t set = h->activeId[DBT_CONSTRAINT_SET];
    s_record = ConstraintEquationRecord{};
    s_record.layer = h->activeId[DBT_LAYER];
    s_record.color = h->defaultColor[DBT_CONSTRAINT_EQ];
    s_state = BcEquationState{Db_NextId(1, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1), false, -1};
    if (Dlg_Modal(parent, IDD_EQUATION, Bc_EquationDialog) != IDOK) return 0;
    if (Bc_StoreEquation(s_state.id, &s_record, true)) {
        // A caller that does not need the ID may pass null; otherwise the ID is handed back once
        // the equation is stored.
        if (id != nullptr) *id = s_state.id;
        h->activeId[DBT_LAYER] = s_record.layer;
        Db_EnsureLayer(s_record.layer);
        h->defaultColor[DBT_CONSTRAINT_EQ] = s_record.color;
    }
    return 1;
}

// Brings the list and the controls in line with the record. A negative row means no selection.
// rebuild refills the list after the terms have changed; it is false when just the selection has
// moved and the lines are still right.
void Bc_ShowEquationTerms(HWND dlg, int32_t row, bool rebuild)
{
    const int32_t n = Bc_EquationTermCount(s_record);
    if (rebuild) {
        Win_SendDlgItemMessage(dlg, IDC_LIST, LB_RESETCONTENT, 0, 0);
        for (int32_t t = 0; t < n; ++t) {
            const std::string line = Bc_EquationTermLine(s_record, t);
            Win_SendDlgItemMessage(dlg, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
    }
    s_state.selectedRow = row;
    if (row < 0) {
        Dlg_Enable(dlg, IDC_REPLACE, false);
        Dlg_Enable(dlg, IDC_DELETE, false);
        Dlg_ClearField(dlg, IDC_NODE);
        Dlg_FocusControl(dlg, IDC_NODE);
    } else {
        // Setting the selection by message sends no LBN_SELCHANGE, so this does not call back into
        // the handler that brought us here.
        Win_SendDlgItemMessage(dlg, IDC_LIST, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        Dlg_Enable(dlg, IDC_REPLACE, true);
        Dlg_Enable(dlg, IDC_DELETE, true);
        if (row < n) {
            Dlg_SetReal(dlg, IDC_COEFFICIENT, s_record.coefficient[row], 10, 7);
            Dlg_SetInt(dlg, IDC_NODE, s_record.node[row]);
            // The record numbers DOFs from 1 and the check boxes start at offset 0: a stored 3
            // matches k = 2, which checks control 13003 and unchecks the other five.
            for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_FIRST_DOF + k, s_record.dof[row] == k + 1);
        } else {
            Dlg_ClearField(dlg, IDC_NODE);
            Dlg_FocusControl(dlg, IDC_NODE);
        }
    }
    const bool room = n < CONSTRAINT_EQ_TERMS;
    Dlg_Enable(dlg, IDC_ADD, room);
    Dlg_Enable(dlg, IDC_MULTIPLE, room);
    // This comes last, because the branches above fill or clear the node field on which OK
    // depends.
    UpdateOk(dlg);
}

// Makes terms from one coefficient, the checked DOFs and one or more nodes. With single the node
// comes from the dialog field, otherwise the user selects nodes in the model. The fields are
// checked before the selection starts, so a missing DOF is reported before any node is picked.
bool Bc_AddEquationTerms(HWND dlg, bool single)
{
    double c = 0.0;
    if (!ReadCoefficient(dlg, &c)) return false;
    uint8_t dofs[6];
    bool any = false;
    for (int32_t k = 0; k < 6; ++k) {
        dofs[k] = Win_IsDlgButtonChecked(dlg, IDC_FIRST_DOF + k) ? 1 : 0;
        any = any || dofs[k];
    }
    if (!any) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DOF);
        Dlg_FocusControl(dlg, IDC_FIRST_DOF);
        return false;
    }
    std::vector<int32_t> nodes;
    if (single) {
        int32_t node = 0;
        if (!Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_NODE, &node)) return false;
        nodes.push_back(node);
    } else {
        Win_ShowWindow(dlg, SW_HIDE);
        const int32_t count = CmdInput_SelectEntities(dlg, DBT_NODE, PROMPT_ENTER_TO_SELECT, &nodes);
        // The dialog is shown again before the count is tested; otherwise a cancelled selection
        // would leave it hidden while it still runs.
        Win_ShowWindow(dlg, SW_SHOW);
        if (count < 1) return false;
        // The nodes are handed over in ascending order, whatever order they were selected in.
        std::sort(nodes.begin(), nodes.end());
    }
    Bc_AppendEquationTerms(&s_record, c, nodes, dofs);
    // Row -1 drops the selection and clears the node field, which enables OK again and leaves the
    // dialog ready for the next term.
    Bc_ShowEquationTerms(dlg, -1, true);
    return true;
}

bool Bc_ReplaceEquationTerm(HWND dlg)
{
    double c = 0.0;
    if (!ReadCoefficient(dlg, &c)) return false;
    int32_t dof = 0, checked = 0;
    for (int32_t k = 0; k < 6; ++k)
        if (Win_IsDlgButtonChecked(dlg, IDC_FIRST_DOF + k)) {
            dof = k + 1;
            ++checked;
        }
    // One term holds a single DOF number, so none or several checked boxes cannot replace it. With
    // several checked, dof would just hold the last one.
    if (checked != 1) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ONE_DOF);
        return false;
    }
    int32_t node = 0;
    if (!Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_NODE, &node)) return false;
    const int32_t row = s_state.selectedRow;
    if (!Bc_SetEquationTerm(&s_record, row, c, node, dof)) return false;
    Bc_ShowEquationTerms(dlg, row, true);
    // The redraw has put the new term's node back into the field, which disables OK. Clearing the
    // field and testing again enables it, while the row stays selected.
    Dlg_ClearField(dlg, IDC_NODE);
    UpdateOk(dlg);
    return true;
}

bool Bc_DeleteEquationTerm(HWND dlg)
{
    const int32_t row = s_state.selectedRow;
    if (!Bc_RemoveEquationTerm(&s_record, row)) return false;
    // The row number is passed on unchanged. If the last of three terms, row 2, is removed, the
    // count is 2 and the row lies past the end, so the node field is cleared instead of filled.
    Bc_ShowEquationTerms(dlg, row, true);
    return true;
}

// Returns false at the first field that does not pass, which keeps the dialog open. Colour and
// layer reach the working record at the end, after the term count has been checked too. In edit
// mode the ID field is not read, so the equation keeps its ID.
bool Bc_ReadEquationDialog(HWND dlg)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    if (!s_state.edit && !Dlg_GetEntityId(1, DBT_CONSTRAINT_EQ, set, dlg, IDC_ID, &s_state.id)) return false;
    int32_t color = 0, layer = 0;
    if (!Dlg_GetIntInRange(0, COLOR_LAST, dlg, IDC_EQN_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_EQN_LAYER, &layer)) return false;
    Db_EnsureLayer(layer);
    if (Bc_EquationTermCount(s_record) < 2) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TWO_TERMS);
        return false;
    }
    // A new equation makes its colour and layer the defaults for later ones; editing an existing
    // equation leaves the defaults as they are.
    if (!s_state.edit) {
        ModelHeader* h = Db_Header();
        h->defaultColor[DBT_CONSTRAINT_EQ] = static_cast<uint16_t>(color);
        h->activeId[DBT_LAYER] = layer;
    }
    // The cast loses nothing, since the field was limited to 0 to 30588 and uint16_t reaches
    // 65535.
    s_record.color = static_cast<uint16_t>(color);
    s_record.layer = layer;
    return true;
}

intptr_t Bc_EquationDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Bc_ShowActiveSet(dlg);
        Dlg_SetInt(dlg, IDC_ID, s_state.id);
        if (s_state.edit) {
            Dlg_Enable(dlg, IDC_ID_LABEL, false);
            Dlg_Enable(dlg, IDC_ID, false);
        }
        Dlg_SetInt(dlg, IDC_EQN_COLOR, s_record.color);
        Dlg_SetInt(dlg, IDC_EQN_LAYER, s_record.layer);
        Dlg_SetReal(dlg, IDC_COEFFICIENT, 1.0, 10, 7);
        Bc_ShowEquationTerms(dlg, -1, true);
        Dlg_FocusControl(dlg, IDC_COEFFICIENT);
        // Returning 0 tells Windows that the focus has been set here and should not go to the
        // default control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_ADD) {
            Bc_AddEquationTerms(dlg, true);
        } else if (id == IDC_MULTIPLE) {
            Bc_AddEquationTerms(dlg, false);
        } else if (id == IDC_REPLACE) {
            Bc_ReplaceEquationTerm(dlg);
        } else if (id == IDC_DELETE) {
            Bc_DeleteEquationTerm(dlg);
        } else if (id == IDC_EQN_PALETTE) {
            s_record.color = Color_Pick(dlg, s_record.color);
            Dlg_SetInt(dlg, IDC_EQN_COLOR, s_record.color);
        } else if (id == IDC_LIST && HIWORD(w) == LBN_SELCHANGE) {
            // With no line selected, LB_GETCURSEL gives LB_ERR, which is -1 and so matches the row
            // value for no selection.
            const auto row = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_LIST, LB_GETCURSEL, 0, 0));
            Bc_ShowEquationTerms(dlg, row, false);
        } else if (id == IDC_NODE) {
            UpdateOk(dlg);
            Dlg_DefaultHandler(dlg, w, l);
        } else if (id == IDOK) {
            // The node field is tested here as well, so an OK command that arrives while it is
            // filled does nothing.
            if (Dlg_IsBlank(dlg, IDC_NODE) && Bc_ReadEquationDialog(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
