// Nonlinear transient forces (dialog 286) and the Enforced Motion command: the base location, the
// base nodes, the acceleration in the define dialog and the mass, then the base built by the model.
#include "loads/loads/cmd/load_nonlinear_cmd.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_mass.h"
#include "entities/elements/cmd/elem_mass_cmd.h"
#include "entities/elements/elem_store.h"
#include "entities/cmd/entity_cmd_input.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "loads/loads/load_create.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads/cmd/load_define_dlg.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

// Runs two load commands, each on a LoadEntryState block that stays on the command's stack while
// its modal dialog is open. The nonlinear force command fills the block from defaults or a stored
// load, lets the dialog procedure edit it, and stores the record only after OK. The dialog reader
// works on a copy, so a refused field leaves the block as it was. The enforced motion command goes
// through a chain of dialogs, stopping at the first one cancelled, and passes the collected base,
// nodes, acceleration and mass to the model builder at the end.
constexpr int32_t DLG_NONLINEAR = 286, IDC_NONLIN_SET_ID = 30000, IDC_NONLIN_SET_TITLE = 30001,
                  IDC_NONLIN_COLOR = 11501;
constexpr int32_t IDC_NONLIN_PALETTE = 12502, IDC_NONLIN_LAYER = 11503, IDC_RELATION = 14001;
constexpr int32_t IDC_SCALE = 10501, IDC_POWER = 10502;
constexpr int32_t IDC_TABLE = 19528, IDC_NONLIN_NODE = 11101, IDC_DOF = 19511, IDC_NONLIN_TYPE = 19000;
constexpr int32_t NONLIN_COLOR_MAX = 30588;
constexpr int32_t STR_NONLIN_VELOCITY = 21641;
constexpr int32_t STR_BASE_MASS = 21630, STR_BASE_NODES = 21631, STR_SCALE_TITLE = 21632, STR_MASS = 21634;

int32_t Relation(HWND dlg) { return Dlg_GetRadio(dlg, IDC_RELATION, IDC_RELATION + 3, 0); }

void SetIfNonZero(HWND dlg, int32_t id, int32_t v)
{
    if (v != 0) Dlg_SetInt(dlg, id, v);
}

// k is the row in the dialog, 0 to 2, and also the index of the freedom packed into the record.
// Row 0 goes with entity, row 1 with entity2 and row 2 with entity3. The freedom must be 1 to 6,
// and the first refused field ends the read.
bool ReadNodeDof(HWND dlg, int32_t k, int32_t* node, LoadRecord* r)
{
    int32_t d = 0;
    if (!Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_NONLIN_NODE + k, node)) return false;
    if (!Dlg_GetIntInRange(1, 6, dlg, IDC_DOF + k, &d)) return false;
    LoadRec_SetNodeDof(*r, k, d);
    return true;
}

// Only rows 1 and 2 have a type list, so k = 1 reads the first list and k = 2 the second. No
// selection gives CB_ERR (-1), which counts as 0, displacement. The result is always true, so that
// the call can stand in the reader's chain of conditions.
bool ReadType(HWND dlg, int32_t k, uint8_t* type)
{
    const intptr_t sel = Win_SendDlgItemMessage(dlg, IDC_NONLIN_TYPE + k - 1, CB_GETCURSEL, 0, 0);
    *type = sel == 1 ? 1 : 0;
    return true;
}

// Turns the database's "none" id into 0, so callers have a plain number to offer as the default.
int32_t NextFree(int32_t type)
{
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    return Id_IsNone(id) ? 0 : id;
}

}  // namespace

// Enables all five dependent controls first and then switches off those the relation does not use,
// so nothing is left over from the previous choice. Relation 0 keeps the table, 1 keeps the third
// node with its freedom and type, and 2 and 3 keep the power.
void Load_NonlinearDlgEnable(HWND dlg)
{
    const int32_t rel = Relation(dlg);
    for (int32_t id : {IDC_POWER, IDC_TABLE, IDC_NONLIN_NODE + 2, IDC_DOF + 2, IDC_NONLIN_TYPE + 1})
        Dlg_Enable(dlg, id, true);
    if (rel == 0) {
        for (int32_t id : {IDC_POWER, IDC_NONLIN_NODE + 2, IDC_DOF + 2, IDC_NONLIN_TYPE + 1})
            Dlg_Enable(dlg, id, false);
    } else if (rel == 1) {
        Dlg_Enable(dlg, IDC_POWER, false);
        Dlg_Enable(dlg, IDC_TABLE, false);
    } else {
        for (int32_t id : {IDC_TABLE, IDC_NONLIN_NODE + 2, IDC_DOF + 2, IDC_NONLIN_TYPE + 1})
            Dlg_Enable(dlg, id, false);
    }
}

// Fills a local copy and writes it to the block at the very end. The fields read here must match
// the ones Load_NonlinearDlgEnable leaves enabled, or OK would demand input from a disabled
// control.
bool Load_ReadNonlinearDlg(HWND dlg)
{
    LoadEntryState* b = Load_DialogBlock(dlg);
    LoadRecord r = b->rec.load;
    int32_t color = 0;
    if (!Dlg_GetIntInRange(0, NONLIN_COLOR_MAX, dlg, IDC_NONLIN_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_NONLIN_LAYER, &r.layer)) return false;
    r.color = static_cast<uint16_t>(color);
    r.relationship = Relation(dlg);
    if (!Dlg_GetReal(dlg, IDC_SCALE, &r.value[0])) return false;
    // For relations 0 and 1 the power field is disabled, and value[1] keeps what the record
    // already had.
    if (r.relationship >= 2 && !Dlg_GetReal(dlg, IDC_POWER, &r.value[1])) return false;
    if (r.relationship == 0) {
        if (!Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_TABLE, &r.function[0])) return false;
    }
    if (!ReadNodeDof(dlg, 0, &r.entity, &r)) return false;
    if (!ReadNodeDof(dlg, 1, &r.entity2, &r) || !ReadType(dlg, 1, &r.option[0])) return false;
    if (r.relationship == 1 && (!ReadNodeDof(dlg, 2, &r.entity3, &r) || !ReadType(dlg, 2, &r.option[1]))) return false;
    r.kind = 12;
    b->rec.load = r;
    return true;
}

intptr_t Load_NonlinearDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        const LoadRecord& r = Load_DialogBlock(dlg)->rec.load;
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
        Dlg_SetInt(dlg, IDC_NONLIN_SET_ID, set);
        LoadSetRecord ls{};
        if (LoadSet_Read(DBT_LOAD_SET, SET_MAIN, set, &ls)) Dlg_SetTitle(dlg, IDC_NONLIN_SET_TITLE, ls.title);
        Dlg_SetInt(dlg, IDC_NONLIN_COLOR, r.color);
        Dlg_SetInt(dlg, IDC_NONLIN_LAYER, r.layer);
        Dlg_FillEntityComboNone(dlg, IDC_TABLE, DBT_FUNCTION, STR_NONE, r.function[0]);
        for (int32_t k = 0; k < 2; ++k) {
            Dlg_AddListItemRes(dlg, IDC_NONLIN_TYPE + k, -1, STR_DISPLACEMENT, true, false);
            Dlg_AddListItemRes(dlg, IDC_NONLIN_TYPE + k, -1, STR_NONLIN_VELOCITY, false, false);
            // The list position is the stored option: item 0 is displacement and item 1 velocity,
            // so the order of the two additions above must stay.
            Win_SendDlgItemMessage(dlg, IDC_NONLIN_TYPE + k, CB_SETCURSEL, r.option[k] != 0 ? 1 : 0, 0);
        }
        // A stored relation outside 0 to 3 would name a button that is not in the group; 7, for
        // example, is shown as 0.
        const int32_t rel = r.relationship >= 0 && r.relationship <= 3 ? r.relationship : 0;
        Win_CheckRadioButton(dlg, IDC_RELATION, IDC_RELATION + 3, IDC_RELATION + rel);
        // Zero scale, power, nodes and freedoms are not written, so a new force opens without
        // zeros in those fields.
        if (r.value[0] != 0) Dlg_SetReal(dlg, IDC_SCALE, r.value[0], 0, 0);
        if (r.value[1] != 0) Dlg_SetReal(dlg, IDC_POWER, r.value[1], 0, 0);
        SetIfNonZero(dlg, IDC_NONLIN_NODE, r.entity);
        SetIfNonZero(dlg, IDC_NONLIN_NODE + 1, r.entity2);
        SetIfNonZero(dlg, IDC_NONLIN_NODE + 2, r.entity3);
        for (int32_t k = 0; k < 3; ++k) SetIfNonZero(dlg, IDC_DOF + k, LoadRec_ComponentOn(r, k));
        // Must follow the radio button setting, since the enabling reads the relation back from
        // the buttons.
        Load_NonlinearDlgEnable(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Load_ReadNonlinearDlg(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_RELATION && id <= IDC_RELATION + 3) {
            Load_NonlinearDlgEnable(dlg);
        } else if (id == IDC_NONLIN_PALETTE) {
            // The record's color is the starting value in case the field gives no number.
            int32_t color = Load_DialogBlock(dlg)->rec.load.color;
            Dlg_GetInt(dlg, IDC_NONLIN_COLOR, &color);
            Dlg_SetInt(dlg, IDC_NONLIN_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Load_NonlinearForceCmd(HWND parent, int32_t loadId)
{
    if (!Load_EnsureActiveSet(parent)) return false;
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    LoadEntryState block{};
    Ent_InitRecord(DBT_GEOM_LOAD, &block.rec);
    // The load record lies inside the geometry load record, so its own defaults are set second,
    // over whatever the first call put there.
    Ent_InitRecord(DBT_LOAD, &block.rec.load);
    block.rec.load.kind = 12;
    if (block.rec.load.layer < ID_MIN) block.rec.load.layer = ID_MIN;  // a model without an active layer
    block.entityType = DBT_NODE;
    if (loadId > 0) {
        if (!LoadSet_Read(DBT_LOAD, set, loadId, &block.rec.load)) return false;
    } else {
        // Any id that is not positive means a new load, and -1 is what the store call receives for
        // it.
        loadId = -1;
    }
    if (Dlg_ModalParam(parent, DLG_NONLINEAR, Load_NonlinearDlgProc, reinterpret_cast<LPARAM>(&block)) != IDOK)
        return false;
    return Load_StoreRecord(set, loadId, &block.rec.load, true);
}

bool Load_EnforcedMotion(HWND parent)
{
    double base[3] = {0, 0, 0};
    int32_t baseNode = NextFree(DBT_NODE);
    if (!Dlg_Locate(parent, DBT_NODE, STR_BASE_MASS, &base[0], &base[1], &base[2], &baseNode)) return false;
    std::vector<int32_t> nodes;
    if (CmdInput_SelectEntities(parent, DBT_NODE, STR_BASE_NODES, &nodes) < 1) return false;
    // Sorting brings equal ids together for unique, so each base node counts once. The list has at
    // least one entry here, which nodes.front() below relies on; it gives the lowest id.
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    LoadEntryState block;
    Load_InitEntryState(&block, DBT_NODE);
    block.rec.load.kind = 7;
    block.pairFlag = true;
    block.editedEntity = baseNode;
    block.firstId = nodes.front();
    if (Load_RunDefineDlg(parent, &block) != IDOK) return false;
    // A mass remembered from an earlier run is offered again, and the mass properties command runs
    // only when that mass is 0. With 250 remembered, the dialog opens with 250 and nothing is
    // computed.
    double mass = Load_LastEnforcedMass() != 0.0 ? Load_LastEnforcedMass() : Elem_MassPropertiesCmd(false);
    double factor = 1000000.0;
    if (!Dlg_EnterTwoReals(parent, STR_SCALE_TITLE, STR_MASS, &mass, STR_FACTOR, &factor)) return false;
    // Remembered only once the dialog is accepted, so a cancelled entry does not change the next
    // default.
    Load_LastEnforcedMass() = mass;
    return Load_BuildEnforcedMotion(Db_Header()->activeId[DBT_LOAD_SET], baseNode, base, nodes.data(),
                                    static_cast<int32_t>(nodes.size()), block.rec.load, mass, factor);
}
