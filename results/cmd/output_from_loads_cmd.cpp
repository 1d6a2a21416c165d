// From Load and Convert of the output menu.
#include "results/output_from_loads.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "core/group_codes.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win_defs.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/cmd/output_commands.h"
#include "results/output_convert.h"
#include "results/output_store.h"

// Serves two commands that start from the active IDs in the model header: one builds output from
// loads of the active load set, the other converts the active output vector between nodal and
// elemental. Each checks its output set, asks its questions, then hands the work to the functions
// behind Output_FromLoads and the Out_Convert calls. A missing header or a refused choice returns
// false before that hand-over.
bool Out_FromLoadsCmd(HWND owner)
{
    (void)owner;
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    const int32_t outputSet = h->activeId[DBT_OUTPUT_SET], loadSet = h->activeId[DBT_LOAD_SET];
    if (outputSet <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, outputSet)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_NO_ACTIVE_SET);
        return false;
    }
    LoadTypeMask mask = 16;
    LoadDefinedOnMask definedOn = DEFINED_ON_NODE_ELEM;
    bool all = true;
    const LoadTypeMask hidden = 0x10000 | 0x80000 | 0x100000 | 0x400000;
    if (!Del_ChooseLoadTypes(true, &mask, hidden, &definedOn, DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE,
                             &all))
        return false;
    // The chosen load types decide whether elements or nodes are asked for, so the mask must be
    // final before the selection opens.
    const int32_t type = Output_FromLoadsElemental(mask) ? DBT_ELEMENT : DBT_NODE;
    std::vector<int32_t> entities;
    constexpr int32_t LIST = 1;
    if (all) {
        for (int32_t id : Db_Ids(type)) entities.push_back(id);
    } else {
        if (Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type,
                               PROMPT_ENTER_TO_SELECT, DBT_ID_RANGES, LIST, 1, DBT_ID_BITS, LIST, 1, 1) <= 0)
            return false;
        // The selection is left in bit-set list 1; starting after -1 lets the walk reach the
        // lowest ID.
        for (int32_t id = IdList_Next(DBT_ID_BITS, LIST, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, LIST, id))
            entities.push_back(id);
    }
    if (entities.empty()) return false;
    // A negative result means failure, so a result of 0 still counts as success.
    return Output_FromLoads(outputSet, loadSet, mask, entities) >= 0;
}

bool Out_ConvertVectorCmd()
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    const int32_t set = h->activeId[DBT_OUTPUT_SET], vector = h->activeId[DBT_OUTPUT_VECTOR];
    OutputVectorRecord r{};
    // The record is read before any question is asked, because its entityKind picks the direction
    // at the end.
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set) || !Out_ReadVector(set, vector, &r)) return false;
    const int32_t entire = Msg_Ask(MB_YESNOCANCEL | MB_ICONQUESTION, OUTCMD_MSG_CONVERT_ENTIRE);
    if (entire < 0) return false;
    int32_t group = 0;
    // Answer 0 is No and leads to a group choice; Yes keeps group 0.
    if (entire == 0) {
        const int32_t chosen =
            Dlg_SelectEntity(Shell_MainWindow(), DBT_GROUP, OUTCMD_TITLE_CONVERT_GROUP, 0, h->activeId[DBT_GROUP], 1);
        group = chosen > 0 ? chosen : 0;
    }
    // Yes gives method 0, any other answer gives 1.
    const int32_t method = Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_CONVERT_AVERAGE) == 1 ? 0 : 1;
    if (r.entityKind == OUT_KIND_NODAL) return Out_ConvertNodalToElemental(true, set, vector, group, &r, method);
    return Out_ConvertElementalToNodal(true, set, vector, group, &r, method);
}
