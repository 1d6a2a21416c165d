// Fuzz target: a Vandor listing (".out") through the results reader into a small scratch model
// (two nodes and an element). Every input must end its read in bounded time without reading or
// writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/vandor/vandor_results.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("vndl", "out");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    const auto resets = [] {
        Txt_ResetReader();
        Vnd_ReadResultsReset();
    };
    if (!FuzzFrame_CreateModel(resets)) return 0;
    WinNull_Reset();
    for (int32_t id = 1; id <= 2; ++id) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        Db_Write(id, &n);
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_ROD;
    e.topology = TOPO_LINE2;
    e.node[0] = 1;
    e.node[1] = 2;
    Db_Write(1, &e);
    Vnd_ReadResults(g_file, 7);
    FuzzFrame_End();
    return 0;
}
