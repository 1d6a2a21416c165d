// Constraints on points, curves and surfaces: the On Point/Curve/Surface, Expand and Edit commands
// with dialogs 321 and 322.
#include "loads/constraints/cmd/bc_geometry_cmd.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "editing/delete/del_commands.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "loads/constraints/bc_equation.h"
#include "loads/constraints/cmd/bc_equation_dlg.h"
#include "loads/constraints/bc_nodal.h"
#include "loads/constraints/cmd/bc_nodal_cmd.h"
#include "loads/constraints/bc_sets.h"
#include "loads/expansion/expand_lists.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"
#include "editing/delete/cmd/del_commands_cmd.h"

namespace {

// Puts constraints on points, curves and surfaces, expands or compresses them, and edits stored
// constraints, including those on nodes and in equations. The dialogs work on shared state: a
// command fills it, runs the dialog modally, and after OK passes the choice on or copies it back
// into the record. The edit flag must be set for an existing record, since otherwise the geometry
// dialog would change the defaults for new ones. Edited records are written one by one as the
// dialogs are confirmed, so a cancel ends the command but keeps the earlier ones.
constexpr int32_t STR_SELECT_TO_EDIT = 20821;
constexpr int32_t MSG_GEOM_CONVERT = 15134;
constexpr int32_t GEOM_COLOR_LAST = 30588;
constexpr int32_t IDD_GEOMETRY = 321, IDD_EXPAND = 322, IDD_NODAL = 128, IDD_GEOM_EQUATION = 129;
constexpr int32_t IDC_GEOM_COLOR = 11501, IDC_GEOM_PALETTE = 12502;
constexpr int32_t IDC_GEOM_LAYER = 11503, IDC_FIXED = 14001, IDC_PINNED = 14002, IDC_NO_ROTATION = 14003;
constexpr int32_t IDC_GEOM_EXPAND = 14001, IDC_GEOM_COMPRESS = 14002, IDC_GEOM_CONVERT = 13001, IDC_ALL = 14101;
constexpr int32_t IDC_POINTS = 14102, IDC_CURVES = 14103, IDC_SURFACES = 14104;

// Filled when OK is pressed in the expand dialog. A type of 0 stands for points, curves and
// surfaces together.
struct ExpandChoice {
    bool expand, convert;
    int32_t type;
};
ExpandChoice s_expand;

int32_t ActiveSet() { return Db_Header()->activeId[DBT_CONSTRAINT_SET]; }

std::vector<int32_t> GeometrySetIds(int32_t type, int32_t set) { return Expand_RecordIds(type, set); }

// Tests one half of the six DOF flags: first = 0 covers flags 0 to 2, first = 3 covers flags 3 to
// 5.
bool AllSet(const uint8_t* dof, int32_t first) { return dof[first] && dof[first + 1] && dof[first + 2]; }

}  // namespace

// Resets the state, which also turns edit off, and selects the entities before it opens the
// dialog. A selection of none therefore ends the command with no dialog shown and the defaults
// unchanged. The dialog leaves pattern, colour and layer in the state, where Bc_ApplyGeometry
// finds them.
bool Bc_OnGeometryCmd(HWND parent, int32_t entityType)
{
    if (!Bc_EnsureActiveSet(parent)) return false;
    const ModelHeader* h = Db_Header();
    Bc_GeometryState() = BcGeometryState{};
    Bc_GeometryState().color = h->defaultColor[DBT_CONSTRAINT];
    Bc_GeometryState().layer = h->activeId[DBT_LAYER];
    std::vector<int32_t> entities;
    if (CmdInput_SelectEntities(parent, entityType, PROMPT_ENTER_TO_SELECT, &entities) < 1) return false;
    if (Dlg_Modal(parent, IDD_GEOMETRY, Bc_GeometryDialog) != IDOK) return false;
    return Bc_ApplyGeometry(entityType, entities);
}

// Both fields are read into locals first, so a value out of range changes neither the state nor
// the defaults. With store false just colour and layer are taken over, and the DOF flags keep
// their values.
bool Bc_ReadGeometryDialog(HWND dlg, bool store)
{
    int32_t color = 0, layer = 0;
    if (!Dlg_GetIntInRange(0, GEOM_COLOR_LAST, dlg, IDC_GEOM_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_GEOM_LAYER, &layer)) return false;
    if (store) Db_EnsureLayer(layer);
    if (!Bc_GeometryState().edit) {
        ModelHeader* h = Db_Header();
        h->defaultColor[DBT_CONSTRAINT] = static_cast<uint16_t>(color);
        h->activeId[DBT_LAYER] = layer;
    }
    Bc_GeometryState().color = static_cast<uint16_t>(color);
    Bc_GeometryState().layer = layer;
    if (store) {
        static const uint8_t PATTERNS[3][6] = {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 1}};
        // The radio's position selects the row, so the buttons and the rows must stay in the same
        // order: the second button, 14002, gives k = 1 and the flags 1 1 1 0 0 0.
        const int32_t k = Dlg_GetRadio(dlg, IDC_FIXED, IDC_NO_ROTATION, 0);
        std::memcpy(Bc_GeometryState().dof, PATTERNS[k], 6);
    }
    return true;
}

intptr_t Bc_GeometryDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Bc_ShowActiveSet(dlg);
        const uint8_t* d = Bc_GeometryState().dof;
        // Turns the flags back into a button. The test for both halves must come first, because a
        // fully fixed pattern would also pass the test for the first half alone. A pattern that
        // completes neither half, such as the zeros of a new state, shows the first button.
        const int32_t check = AllSet(d, 0) && AllSet(d, 3) ? IDC_FIXED
                              : AllSet(d, 0)               ? IDC_PINNED
                              : AllSet(d, 3)               ? IDC_NO_ROTATION
                                                           : IDC_FIXED;
        Win_CheckRadioButton(dlg, IDC_FIXED, IDC_NO_ROTATION, check);
        Dlg_SetInt(dlg, IDC_GEOM_COLOR, Bc_GeometryState().color);
        Dlg_SetInt(dlg, IDC_GEOM_LAYER, Bc_GeometryState().layer);
        Dlg_FocusControl(dlg, IDC_FIXED);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_GEOM_PALETTE) {
            Bc_GeometryState().color = Color_Pick(dlg, Bc_GeometryState().color);
            Dlg_SetInt(dlg, IDC_GEOM_COLOR, Bc_GeometryState().color);
        } else if (id == IDOK) {
            if (Bc_ReadGeometryDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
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

intptr_t Bc_ExpandGeometricDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // Compressing works on all types and converts nothing, so the type choice goes back to all and
    // its controls are disabled together with the convert box.
    auto enable = [dlg]() {
        const bool expand = Win_IsDlgButtonChecked(dlg, IDC_GEOM_EXPAND) != 0;
        if (!expand) Win_CheckRadioButton(dlg, IDC_ALL, IDC_SURFACES, IDC_ALL);
        for (int32_t c : {IDC_GEOM_CONVERT, IDC_POINTS, IDC_CURVES, IDC_SURFACES}) Dlg_Enable(dlg, c, expand);
    };
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Bc_ShowActiveSet(dlg);
        Win_CheckRadioButton(dlg, IDC_GEOM_EXPAND, IDC_GEOM_COMPRESS, IDC_GEOM_EXPAND);
        Win_CheckRadioButton(dlg, IDC_ALL, IDC_SURFACES, IDC_ALL);
        // Run once at the start too, so that the enabled controls match the preselected Expand
        // button.
        enable();
        Dlg_FocusControl(dlg, IDOK);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_GEOM_EXPAND || id == IDC_GEOM_COMPRESS) {
            Dlg_DefaultHandler(dlg, w, l);
            enable();
        } else if (id == IDOK) {
            s_expand.expand = Win_IsDlgButtonChecked(dlg, IDC_GEOM_EXPAND) != 0;
            // The convert box can stay checked after it has been disabled, so its state counts
            // just when expanding.
            s_expand.convert = s_expand.expand && Win_IsDlgButtonChecked(dlg, IDC_GEOM_CONVERT) != 0;
            const int32_t k = Dlg_GetRadio(dlg, IDC_ALL, IDC_SURFACES, 0);
            // The first radio means all types. The others follow the order of the entity types:
            // the curves button gives k = 2 and so DBT_POINT + 1.
            s_expand.type = k == 0 ? 0 : DBT_POINT + k - 1;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    default: return 0;
    }
}

// Collects the choices, the confirmation and the entities before anything is changed, so leaving
// at any of these points keeps the constraints as they were.
void Bc_ExpandGeometricCmd(HWND parent)
{
    if (!Bc_EnsureActiveSet(parent)) return;
    s_expand = ExpandChoice{};
    if (Dlg_Modal(parent, IDD_EXPAND, Bc_ExpandGeometricDialog) != IDOK) return;
    // Converting needs an extra yes, and it is asked for before the selection, so nobody picks
    // entities for a run that is then refused.
    if (s_expand.expand && s_expand.convert && Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_GEOM_CONVERT) != ENT_ASK_YES)
        return;
    std::vector<int32_t> entities;
    // A selection is needed just when expanding a single type; in the other cases the list goes on
    // empty.
    if (s_expand.expand && s_expand.type != 0 &&
        CmdInput_SelectEntities(parent, s_expand.type, PROMPT_ENTER_TO_SELECT, &entities) < 1)
        return;
    Bc_ExpandGeometric(ActiveSet(), s_expand.expand, s_expand.convert, s_expand.type, entities);
}

// Edits the constraints of one kind that belong to the chosen entities, opening the matching
// dialog once for each record found. The mask picks the kind: bit 1 is nodal, bit 16 equations,
// and the rest are points, curves or surfaces. If several bits are set, the tests run in that
// order and the first match decides.
void Bc_EditCmd(HWND parent)
{
    ConstraintTypeMask mask{};
    bool all = false;
    if (!Del_ChooseConstraintTypes(true, &mask, &all)) return;
    const uint32_t bits = static_cast<uint32_t>(mask);
    // Equations are found through the nodes they use, so they share the node selection with nodal
    // constraints.
    const int32_t type = (bits & 1) || (bits & 16) ? DBT_NODE
                         : (bits & 2)              ? DBT_POINT
                         : (bits & 4)              ? DBT_CURVE
                                                   : DBT_SURFACE;
    std::vector<int32_t> ids;
    if (all) {
        // This takes every entity of the type, constrained or not; the loops below skip those
        // without a matching record.
        for (int32_t id : Db_Ids(type)) ids.push_back(id);
    } else if (CmdInput_SelectEntities(parent, type, STR_SELECT_TO_EDIT, &ids) < 1) {
        return;
    }
    // The set drops duplicates, so no node is offered twice, and gives ascending order and a quick
    // membership test.
    const std::set<int32_t> chosen(ids.begin(), ids.end());
    const int32_t set = ActiveSet();
    if (bits & 1) {
        BcNodalState& st = Bc_NodalState();
        for (int32_t node : chosen) {
            NodalConstraintRecord c;
            if (!LoadSet_Read(DBT_CONSTRAINT, set, node, &c)) continue;
            NodeRecord n{};
            int32_t at = node;
            Db_Read(at, &n);
            // The state is cleared for each node, so nothing from the previous one shows up in the
            // dialog.
            st = BcNodalState{};
            std::memcpy(st.dof, c.dof, 6);
            st.color = c.color;
            st.layer = c.layer;
            st.csys = n.outCsys;
            st.edit = true;
            st.node = node;
            if (Dlg_Modal(parent, IDD_NODAL, Bc_NodalDialog) != IDOK) return;
            std::memcpy(c.dof, st.dof, 6);
            c.color = st.color;
            c.layer = st.layer;
            // The constraint stays on the same node, so its counter needs no change.
            if (!Loads_WriteRecord(DBT_CONSTRAINT, set, node, &c)) return;
        }
    } else if (bits & 16) {
        // The IDs are collected before the loop starts, so storing an equation does not disturb
        // the walk.
        for (int32_t id : GeometrySetIds(DBT_CONSTRAINT_EQ, set)) {
            // e refers to the dialog's own working record, so reading into it already loads the
            // dialog, and after OK it holds the edited terms.
            ConstraintEquationRecord& e = Bc_EquationRecord();
            if (!LoadSet_Read(DBT_CONSTRAINT_EQ, set, id, &e)) continue;
            bool uses = false;
            // A term with node 0 is unused and cannot match; one chosen node in any term is enough
            // to offer the equation.
            for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t)
                uses = uses || (e.node[t] != 0 && chosen.count(e.node[t]));
            if (!uses) continue;
            // The old terms are kept because the dialog changes the record in place, and they are
            // needed to take back their counts.
            const ConstraintEquationRecord old = e;
            Bc_EquationState() = BcEquationState{id, true, -1};
            if (Dlg_Modal(parent, IDD_GEOM_EQUATION, Bc_EquationDialog) != IDOK) return;
            if (!Bc_StoreEquation(id, &e, false)) return;
            // The store has counted the new terms, so the old ones come off now, after the write
            // has succeeded. Changing nodes 5 and 8 to 5 and 9 leaves 5 as it was, lowers 8 by one
            // and raises 9 by one.
            Bc_CountMember(DBT_CONSTRAINT_EQ, id, &old, -1);
        }
    } else {
        for (int32_t id : GeometrySetIds(DBT_GEOM_CONSTRAINT, set)) {
            GeometryConstraintRecord g;
            // The record's key is not the entity's ID, so type and entity are compared from the
            // record itself. The type matters because a point and a curve may have the same
            // number.
            if (!LoadSet_Read(DBT_GEOM_CONSTRAINT, set, id, &g) || g.entityType != type || !chosen.count(g.entity))
                continue;
            Bc_GeometryState() = BcGeometryState{};
            std::memcpy(Bc_GeometryState().dof, g.dof, 6);
            Bc_GeometryState().color = g.color;
            Bc_GeometryState().layer = g.layer;
            Bc_GeometryState().edit = true;
            if (Dlg_Modal(parent, IDD_GEOMETRY, Bc_GeometryDialog) != IDOK) return;
            std::memcpy(g.dof, Bc_GeometryState().dof, 6);
            g.color = Bc_GeometryState().color;
            g.layer = Bc_GeometryState().layer;
            // The record still names the same entity, so no counter is touched here either.
            if (!Loads_WriteRecord(DBT_GEOM_CONSTRAINT, set, id, &g)) return;
        }
    }
}
