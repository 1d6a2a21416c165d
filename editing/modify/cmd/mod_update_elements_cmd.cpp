// Element type, formulation and material angle updates.
#include "editing/modify/mod_update_elements.h"
#include "editing/modify/cmd/mod_update_elements_cmd.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/mod_update_line.h"
#include "editing/modify/cmd/mod_update_line_cmd.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "entities/elements/elem_formulation.h"
#include "entities/elements/elem_orientation.h"
#include "entities/elements/elem_types.h"
#include "input/entity_dialogs.h"
#include "entities/elements/cmd/elem_formulation_dlg.h"
#include "entities/elements/cmd/elem_orientation_dlg.h"

namespace {

// Applies a new property type, a formulation word or a material angle to selected elements. Each
// command selects first, asks its question and then handles the elements one at a time. The
// formulation and angle dialogs pass their answers through shared settings, which the commands
// save beforehand and restore afterwards. A type change can also lead into the line orientation
// command for the elements that then need one.
constexpr int32_t TITLE_TYPE = 20809, PROMPT_NEW_TYPE = 20810, TITLE_FORMULATION = 22556, TITLE_ANGLE = 20858;
constexpr int32_t MSG_ONE_TYPE = 11199;
constexpr int32_t ORIENT_LIST = 2;

}  // namespace

int32_t Mod_UpdateElemTypeCmd(HWND window)
{
    // This second list collects the elements that need an orientation. It is emptied first so that
    // leftovers from another use are not oriented too, and it has to outlast Mod_EndUpdate because
    // the orientation step reads it afterwards.
    Db_DeleteSet(DBT_ID_BITS, ORIENT_LIST);
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_TYPE);
    if (ids.empty()) {
        Mod_EndUpdate();
        return 1;
    }
    const int32_t property = Dlg_SelectEntity(window, DBT_PROPERTY, PROMPT_NEW_TYPE, 0, 0, 1);
    PropertyRecord p;
    if (property < 1 || !Mod_ReadRecord(DBT_PROPERTY, property, &p, sizeof p)) {
        Mod_EndUpdate();
        return 0;
    }
    bool anyOrientation = false;
    for (int32_t id : ids) {
        bool needs = false;
        // An element is queued only when its type change succeeded and it reported the need.
        if (Mod_SetElementType(id, property, p.propType, &needs) && needs) {
            IdList_Add(DBT_ID_BITS, ORIENT_LIST, id);
            anyOrientation = true;
        }
    }
    Mod_EndUpdate();
    int32_t result = 1;
    // Flag 1 makes the orientation command take its elements from ORIENT_LIST instead of asking
    // for a selection. If that step is cancelled the result is 0, yet the type changes made above
    // remain.
    if (anyOrientation) result = Mod_UpdateOrientationCmd(window, 1, ORIENT_LIST) ? 1 : 0;
    Db_DeleteSet(DBT_ID_BITS, ORIENT_LIST);
    return result;
}

bool Mod_UpdateFormulationCmd(HWND window)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_FORMULATION);
    ElementRecord first;
    if (ids.empty() || !Mod_ReadRecord(DBT_ELEMENT, ids.front(), &first, sizeof first)) {
        Mod_EndUpdate();
        return false;
    }
    // The dialog edits the word of the current element type: both are borrowed and given back.
    const int32_t t = first.elemType;
    ModelHeader* h = Db_Header();
    const int32_t savedType = h->defaultSubKind[DBT_ELEMENT];
    const int32_t savedWord = Elem_FormulationWord(t);
    h->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(t);
    Elem_SetFormulationWord(t, first.formulation);
    if (Prop_FormulationDialog(window)) {
        // The dialog leaves its answer in the word of type t, so it is read once here, before the
        // saved word goes back.
        const int32_t word = Elem_FormulationWord(t);
        for (int32_t id : ids) {
            ElementRecord e;
            if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
            // The word belongs to type t, the type of the first selected element. An element of
            // another type is reported and left unchanged, and the loop goes on with the rest.
            if (e.elemType != t) {
                Msg_Print(MSGF_ERROR, MSG_ONE_TYPE, static_cast<long>(id));
                continue;
            }
            e.formulation = word;
            Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
        }
    }
    // Reached after OK and Cancel alike, so the borrowed default type and word are restored either
    // way.
    Elem_SetFormulationWord(t, savedWord);
    Db_Header()->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(savedType);
    Mod_EndUpdate();
    return true;
}

bool Mod_UpdateMaterialAngleCmd(HWND window)
{
    MaterialOrientationSetting saved;
    // Taken before the dialog can change the shared setting and put back at the end on every path,
    // so an angle entered here does not become the new default.
    Elem_GetOrientationSetting(&saved);
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_ANGLE);
    bool updated = false;
    if (!ids.empty() && Elem_MaterialOrientationDlg(window)) {
        for (int32_t id : ids) {
            ElementRecord e;
            if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
            Elem_MaterialOrientation(id, &e, true);
            Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
        }
        updated = true;
    }
    Elem_SetOrientationSetting(saved);
    Mod_EndUpdate();
    return updated;
}
