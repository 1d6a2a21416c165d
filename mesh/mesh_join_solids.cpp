// Joining the meshes of touching solids. Solids meshed one after another each make the nodes of
// their own faces; where two touch face to face (faces the mesh approach links, or meshed alike)
// their meshes of the shared face lie node on node, and the solids hold together only once those
// nodes are one.
#include "mesh/mesh_join_solids.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "editing/merge/merge_coincident.h"
#include "mesh/mesh_surface_cmd.h"

int32_t Mesh_HighestId(int32_t type)
{
    const int32_t highest = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsNone(highest) ? 0 : highest;
}

void Mesh_JoinTouchingSolids(int32_t highestBefore)
{
    const int32_t list = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (!Id_IsValid(list)) return;
    int32_t made = 0;
    for (int32_t id : Db_Ids(DBT_NODE))
        if (id > highestBefore && IdList_Add(DBT_ID_BITS, list, id)) made++;
    if (made > 1) {
        Msg_Print(MSGF_HILITE, MSG_MERGING);
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, list, list, Mesh_FaceMergeTolerance(list, true), true, false, false,
                              false, false, false);
        int32_t left = 0;
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
            left += Db_RecordExists(DBT_NODE, SET_MAIN, id) ? 1 : 0;
        if (left < made)
            Msg_PrintText(MSGF_NEWLINE, 0, "%ld node(s) where the solids touch made one: their meshes hold together.",
                          static_cast<long>(made - left));
    }
    Db_DeleteSet(DBT_ID_BITS, list);
}
