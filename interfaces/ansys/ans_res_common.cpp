// What both ANSYS results readers share: the output system of a node, the store of six nodal values
// turned from that system into global components, the line that names the nodes a read passed
// over, and the clean-up of the sets a read made.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "interfaces/ansys/ans5_internal.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"

int32_t Ans_NodeOutputSystem(int32_t nodeId)
{
    if (nodeId < ID_MIN || nodeId > ID_MAX) return -1;
    NodeRecord node;
    int32_t id = nodeId;
    if (!Db_Read(id, &node)) return -1;
    return node.outCsys;
}

bool Ans_StoreNodalSix(int32_t nodeId, const int32_t dataSets[6], double values[6], bool* lacking)
{
    const int32_t system = Ans_NodeOutputSystem(nodeId);
    *lacking = system < 0;
    if (system < 0) return true;
    if (system > 0) {
        Csys_NodeVectorToGlobal(system, nodeId, values);
        Csys_NodeVectorToGlobal(system, nodeId, values + 3);
    }
    return Out_PutEntityValues(6, nodeId, dataSets, values);
}

void Ans_NamePassedOverNodes(int64_t count)
{
    if (count > 0) Msg_Print(MSGF_ERROR, ANS_MSG_NODES_PASSED_OVER, (long)count, Shell_EntityTypeName(DBT_NODE));
}

void Ans_CleanupSetsFrom(int32_t firstSet)
{
    if (firstSet < 1) return;
    for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, firstSet, 1);
         set >= ID_MIN && set <= ID_MAX; set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1))
        if (!Out_RunCleanup(set, true, true, true)) break;
}
