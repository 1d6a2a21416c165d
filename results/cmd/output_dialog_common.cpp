// The selection and the dialog controls shared by the output commands.
#include "results/cmd/output_dialog_common.h"

#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_strings.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "input/select_entities.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "platform/win/win_dialog.h"
#include "results/output_store.h"

// Gives the output dialogs one way to select entities, handle checkboxes and keep a vector combo
// in step with a set combo. A dialog fills both combos at the start, then tests notifications of
// the set combo with OutCmd_SetChanged and refills the vectors. Ids are parsed back from the
// leading digits of the combo text.
bool OutCmd_SelectIds(int32_t type, int32_t title, int32_t list, std::vector<int32_t>* ids)
{
    // Emptied first, so a cancelled selection does not leave the caller with old ids.
    ids->clear();
    if (Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type, title,
                           DBT_ID_RANGES, list, 1, DBT_ID_BITS, list, 1, 1) <= 0)
        return false;
    *ids = OutCmd_ListIds(list);
    return !ids->empty();
}

bool OutCmd_Checked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }

void OutCmd_Check(HWND dlg, int32_t id, bool on) { Win_CheckDlgButton(dlg, id, on ? 1 : 0); }

int32_t OutCmd_ComboId(HWND dlg, int32_t id)
{
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, id, text, sizeof text) <= 0) return 0;
    // Parsing stops at the first character past the number, so "12..Load" gives 12 and text with
    // no leading number gives 0.
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

int32_t OutCmd_FillSetAndVector(HWND dlg, int32_t setCombo, int32_t vectorCombo)
{
    const ModelHeader* h = Db_Header();
    int32_t set = h != nullptr ? h->activeId[DBT_OUTPUT_SET] : 0;
    if (set <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set))
        set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(set)) set = 0;
    Dlg_FillEntityCombo(dlg, setCombo, DBT_OUTPUT_SET);
    if (set > 0) Dlg_SetEntityTitle(dlg, setCombo, DBT_OUTPUT_SET, SET_MAIN, set);
    if (vectorCombo != 0) {
        Dlg_FillOutputVectorCombo(dlg, vectorCombo, set, 0, -1, true);
        const int32_t vector = h != nullptr ? h->activeId[DBT_OUTPUT_VECTOR] : 0;
        // The active vector may belong to another set, so it is shown only if this one has it.
        if (set > 0 && vector > 0 && Out_VectorExists(set, vector))
            Dlg_SetEntityTitle(dlg, vectorCombo, DBT_OUTPUT_VECTOR, set, vector);
    }
    return set;
}

void OutCmd_RefillVectors(HWND dlg, int32_t setCombo, int32_t vectorCombo)
{
    // Saved before the refill, so that vector 7 is shown again when the new set also has a 7.
    char keep[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, vectorCombo, keep, sizeof keep);
    const int32_t set = OutCmd_ComboId(dlg, setCombo);
    Dlg_FillOutputVectorCombo(dlg, vectorCombo, set, 0, -1, true);
    const int32_t vector = static_cast<int32_t>(std::strtol(keep, nullptr, 10));
    if (set > 0 && vector > 0 && Out_VectorExists(set, vector))
        Dlg_SetEntityTitle(dlg, vectorCombo, DBT_OUTPUT_VECTOR, set, vector);
}

// A typed number brings no selection change, so leaving the field counts too, whether or not its
// text changed.
bool OutCmd_SetChanged(WPARAM w) { return HIWORD(w) == CBN_SELCHANGE || HIWORD(w) == CBN_KILLFOCUS; }
