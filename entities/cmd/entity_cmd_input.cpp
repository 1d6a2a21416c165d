// Requests of the entity commands: entities through the selection dialog, listings through the
// listing session; locations through the Locate dialog; vectors through the vector dialog.
#include "entities/cmd/entity_cmd_input.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/group_codes.h"
#include "input/locate_dialog.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"

int32_t CmdInput_SelectEntities(HWND parent, int32_t entityType, int32_t titleId, std::vector<int32_t>* ids)
{
    // The dialog works on the scratch range list 1 and leaves the chosen IDs in the bit list 1.
    const int32_t count = Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(entityType),
                                             entityType, titleId, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
    if (count < 1) {
        Db_DeleteSet(DBT_ID_BITS, 1);
        return count < 0 ? -1 : 0;
    }
    ids->clear();
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); id >= 0 && id <= ID_MAX; id = IdList_Next(DBT_ID_BITS, 1, id))
        ids->push_back(id);
    Db_DeleteSet(DBT_ID_BITS, 1);
    return static_cast<int32_t>(ids->size());
}

bool CmdInput_Locate(HWND parent, int32_t promptId, double xyz[3])
{
    return Dlg_Locate(parent, 1, promptId, &xyz[0], &xyz[1], &xyz[2], nullptr);
}

bool CmdInput_DefineVector(HWND parent, int32_t promptId, double base[3], double direction[3], double* length)
{
    return Dlg_DefineVector(parent, promptId, false, length, base, direction);
}

bool CmdInput_ListBegin() { return List_Begin(nullptr, 0, 0, 0); }

bool CmdInput_ListPollAbort() { return List_PollAbort(); }

void CmdInput_ListEnd() { List_End(); }
