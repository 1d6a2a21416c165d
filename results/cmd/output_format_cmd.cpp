// List, Output, Format definitions: the formats chosen into bit-set list 1, each listed with its lines.
#include "results/cmd/output_format_cmd.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/cmd/lst_commands.h"
#include "results/output_format.h"

namespace {

constexpr int32_t LIST_FORMATS = LST_SCRATCH;

}  // namespace

void Lst_OutputFormatsCmd()
{
    if (Lst_SelectEntities(DBT_OUTPUT_FORMAT, false) <= 0) return;
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LIST_FORMATS, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, LIST_FORMATS, id)) {
        if (List_CheckAbort()) break;
        Lst_PrintOutputFormat(id);
        if (List_PollAbort()) break;
    }
    List_End();
}
