// Element direction updates.
#include "editing/modify/mod_update_direction.h"
#include "editing/modify/cmd/mod_update_direction_cmd.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "entities/elements/elem_reverse.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Changes the node order or first edge of selected elements while carrying their face loads along.
// The command selects elements, asks for one of four choices, saves the face loads to a spare set,
// changes the elements and then remaps the loads from that set. Choices 0 and 3 rewrite element
// records one by one, while 1 and 2 pass the whole selection list to Mod_OrientShells. s_direction
// carries the answer from the dialog handler to the command.
constexpr int32_t IDD_DIRECTION = 266, IDC_REVERSE = 14001, IDC_ALIGN = 14004;
constexpr int32_t TITLE_DIRECTION = 20805, TITLE_FIRST_EDGE = 21386;

struct DirectionState {
    uint8_t choice = 0;
};
DirectionState s_direction;

}  // namespace

namespace {

void DirectionInit(HWND dlg) { Win_CheckRadioButton(dlg, IDC_REVERSE, IDC_ALIGN, IDC_REVERSE); }

bool DirectionOk(HWND dlg)
{
    s_direction.choice = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDC_REVERSE, IDC_ALIGN, 0));
    return true;
}

}  // namespace

bool Mod_UpdateDirectionCmd(HWND window)
{
    const int32_t faceSet = Db_NextSet(1, DBT_FACE_LOAD, DB_SEEK_AT_OR_AFTER, ID_MIN);
    Db_DeleteAllSets(DBT_ID_BITS);
    std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_DIRECTION);
    s_direction.choice = 0;
    if (ids.empty() || !Mod_RunDialog(window, IDD_DIRECTION, {DirectionInit, DirectionOk, nullptr, IDC_REVERSE})) {
        Db_DeleteAllSets(DBT_ID_BITS);
        Db_DeleteSet(DBT_ID_RANGES, MOD_SELECTION);
        return true;
    }
    // Saving must come before the first element changes and Elem_RemapFaceLoads after the last
    // one, with the same set number. A path that leaves in between has to delete the set itself,
    // as the cancelled vector below does.
    Elem_SaveFaceLoads(faceSet);
    const int32_t choice = s_direction.choice;
    if (choice == 0 || choice == 3) {
        double direction[3] = {1, 0, 0}, base[3] = {0, 0, 0}, length = 1;
        if (choice == 3 && !Dlg_DefineVector(window, TITLE_FIRST_EDGE, false, &length, base, direction)) {
            Db_DeleteSet(DBT_FACE_LOAD, faceSet);
            Db_DeleteAllSets(DBT_ID_BITS);
            Db_DeleteSet(DBT_ID_RANGES, MOD_SELECTION);
            return true;
        }
        for (int32_t id : ids) {
            ElementRecord e;
            if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
            if (choice == 0) Elem_ReverseNodeOrder(&e, true);
            else Elem_AlignFirstEdge(&e, direction);
            Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
        }
    } else {
        int32_t removed = 0;
        for (int32_t id : ids) {
            ElementRecord e;
            // Only readable planar elements stay in the list handed to Mod_OrientShells. The
            // others are taken out of the bit list and counted for the message; ids itself is left
            // alone, so the loop is not disturbed.
            if (Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e) && Mod_IsPlanarTopology(e.topology)) continue;
            IdList_Remove(DBT_ID_BITS, MOD_SELECTION, id);
            ++removed;
        }
        if (removed > 0) Msg_Print(MSGF_HILITE, MSG_NON_PLANAR_DESELECTED, static_cast<long>(removed));
        // Choice 1 passes true and choice 2 passes false; no other value reaches this branch.
        Mod_OrientShells(MOD_SELECTION, choice == 1);
    }
    Elem_RemapFaceLoads(faceSet);
    Db_DeleteAllSets(DBT_ID_BITS);
    Db_DeleteSet(DBT_ID_RANGES, MOD_SELECTION);
    return true;
}
