// Reference, permanent constraint, property and material updates.
#include "editing/modify/mod_update_refs.h"
#include "editing/modify/cmd/mod_update_refs_cmd.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "entities/elements/elem_check.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the interactive commands that point existing entities at another coordinate system,
// property or material, or that replace the permanent constraints of nodes. Each selects its
// entities, reads the first one to preset the prompt or dialog, then applies the single answer to
// the whole selection. Once Mod_SelectForUpdate has been called, every way out passes through
// Mod_EndUpdate. The constraint dialog exchanges its values with its command through
// s_constraints.
constexpr int32_t PROMPT_UPDATE = 20801, TITLE_CONSTRAINTS = 20802;
constexpr int32_t IDD_CONSTRAINTS = 169, IDC_FIRST_DOF = 13001;

struct ConstraintState {
    uint8_t dof[6] = {0, 0, 0, 0, 0, 0};
};
ConstraintState s_constraints;

}  // namespace

namespace {

void ConstraintsInit(HWND dlg)
{
    // The six check boxes need consecutive control ids: index 0 is 13001 and index 5 is 13006.
    for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_FIRST_DOF + k, s_constraints.dof[k] ? 1 : 0);
}

// Leaves the boxes in s_constraints, where Mod_UpdateConstraintsCmd picks them up after the dialog
// closes; there is no invalid combination, so it accepts every state.
bool ConstraintsOk(HWND dlg)
{
    for (int32_t k = 0; k < 6; ++k) s_constraints.dof[k] = Win_IsDlgButtonChecked(dlg, IDC_FIRST_DOF + k) ? 1 : 0;
    return true;
}

}  // namespace

bool Mod_UpdateReferenceCmd(HWND window, int32_t type, int32_t field, int32_t title)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, type, title);
    if (ids.empty()) {
        Mod_EndUpdate();
        return true;
    }
    int32_t current = 0;
    if (!Mod_ReadCsysReference(type, field, ids.front(), &current)) {
        Mod_EndUpdate();
        return false;
    }
    const int32_t csys = Dlg_SelectEntity(window, DBT_CSYS, PROMPT_UPDATE, 0, current, 1);
    // Ids below CSYS_FIRST_USER are accepted without a database lookup, higher ones only if the
    // record exists; a negative answer changes nothing and the command still returns true.
    const bool exists = csys >= 0 && (csys < CSYS_FIRST_USER || Db_RecordExists(DBT_CSYS, SET_MAIN, csys));
    if (exists)
        for (int32_t id : ids) Mod_SetCsysReference(type, field, id, csys);
    Mod_EndUpdate();
    return true;
}

bool Mod_UpdateConstraintsCmd(HWND window)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_NODE, TITLE_CONSTRAINTS);
    if (ids.empty()) {
        Mod_EndUpdate();
        return true;
    }
    NodeRecord n;
    if (!Mod_ReadRecord(DBT_NODE, ids.front(), &n, sizeof n)) {
        Mod_EndUpdate();
        return false;
    }
    // Overwrites what an earlier run left in s_constraints, so the dialog opens with the first
    // node's state, reduced to 0 or 1.
    for (int32_t k = 0; k < 6; ++k) s_constraints.dof[k] = n.permConstraint[k] ? 1 : 0;
    if (Mod_RunDialog(window, IDD_CONSTRAINTS, {ConstraintsInit, ConstraintsOk, nullptr, IDC_FIRST_DOF}))
        for (int32_t id : ids) {
            // Each node is read again so that its other fields survive the write; one that cannot
            // be read is skipped and the rest still change.
            if (!Mod_ReadRecord(DBT_NODE, id, &n, sizeof n)) continue;
            // All six flags are replaced, not merged: a node holding 1,1,0,0,0,0 ends as
            // 0,0,1,0,0,0 if that is what the dialog returned.
            std::memcpy(n.permConstraint, s_constraints.dof, 6);
            Mod_WriteRecord(DBT_NODE, id, &n, sizeof n);
        }
    Mod_EndUpdate();
    return true;
}

bool Mod_UpdatePropertyCmd(HWND window, int32_t type, int32_t referencedType, int32_t title)
{
    // Checked before the selection starts, which is why this return needs no Mod_EndUpdate.
    if (referencedType != DBT_MATERIAL && referencedType != DBT_PROPERTY) return false;
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, type, title);
    if (ids.empty()) {
        Mod_EndUpdate();
        return true;
    }
    int32_t current = 0;
    // The record buffer must match the selected type; anything other than DBT_PROPERTY is read as
    // an element.
    if (type == DBT_PROPERTY) {
        PropertyRecord p;
        if (!Mod_ReadRecord(type, ids.front(), &p, sizeof p)) {
            Mod_EndUpdate();
            return false;
        }
        current = p.material;
    } else {
        ElementRecord e;
        if (!Mod_ReadRecord(type, ids.front(), &e, sizeof e)) {
            Mod_EndUpdate();
            return false;
        }
        current = e.property;
    }
    const int32_t chosen = Dlg_SelectEntity(window, referencedType, PROMPT_UPDATE, 0, current, 1);
    if (chosen > 0 && Db_RecordExists(referencedType, SET_MAIN, chosen)) {
        int32_t propType = 0;
        PropertyRecord p;
        // The chosen property's type goes along with its id to Mod_SetPropertyReference; it stays
        // 0 for a material or when the property cannot be read.
        if (referencedType == DBT_PROPERTY && Mod_ReadRecord(DBT_PROPERTY, chosen, &p, sizeof p)) propType = p.propType;
        for (int32_t id : ids) Mod_SetPropertyReference(type, id, chosen, propType);
    }
    Mod_EndUpdate();
    return true;
}
