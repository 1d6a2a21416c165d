// The node group of the Brantor writer: one NODE card per node with its global coordinates.
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/interfaces_messages.h"

void Brt_WriteNodeCards()
{
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (!Db_Read(id, &n)) continue;
        OutFile_Printf("%-s,%8ld,%16s,%16s,%16s\n", "NODE", static_cast<long>(id), Txt_FormatReal(n.x, 16, 12),
                       Txt_FormatReal(n.y, 16, 12), Txt_FormatReal(n.z, 16, 12));
        ++written;
        if (OutFile_Error() != 0) return;
    }
    Brt_WriteGroupEnd(written);
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(written), Shell_EntityTypeName(DBT_NODE));
}
