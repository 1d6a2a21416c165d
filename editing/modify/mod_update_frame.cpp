// The update frame shared by the Modify > Update commands: record access, the walk of the
// selection list and the reference moves.
#include "editing/modify/mod_update_frame.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/group_codes.h"
#include "core/records/node_record.h"

namespace {

ModSelectHook s_select = nullptr;

}  // namespace

void Mod_SetSelectHook(ModSelectHook select) { s_select = select; }

std::vector<int32_t> Mod_SelectThroughHook(HWND window, int32_t entityType, int32_t title)
{
    if (s_select == nullptr) return {};
    return s_select(window, entityType, title);
}

bool Mod_NodePosition(int32_t node, double p[3])
{
    NodeRecord n;
    if (!Mod_ReadRecord(DBT_NODE, node, &n, sizeof n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

std::vector<int32_t> Mod_ListMembers(int32_t list)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
        ids.push_back(id);
    return ids;
}

void Mod_EndUpdate()
{
    Db_DeleteSet(DBT_ID_BITS, MOD_SELECTION);
    Db_DeleteSet(DBT_ID_RANGES, MOD_SELECTION);
}

void Mod_MoveReference(int32_t type, int32_t oldId, int32_t newId, int32_t referringKind)
{
    if (oldId == newId) return;
    const int32_t first = type == DBT_CSYS ? CSYS_FIRST_USER : ID_MIN;
    if (oldId >= first) Db_AdjustRefCounts(type, SET_MAIN, oldId, oldId, 1, referringKind, -1);
    if (newId >= first) Db_AdjustRefCounts(type, SET_MAIN, newId, newId, 1, referringKind, 1);
}

bool Mod_ReadRecord(int32_t type, int32_t id, void* record, int32_t size)
{
    return Id_IsValid(id) && Db_ReadBytes(type, id, record, size);
}

bool Mod_WriteRecord(int32_t type, int32_t id, void* record, int32_t size)
{
    return Db_WriteBytes(type, id, record, size);
}
