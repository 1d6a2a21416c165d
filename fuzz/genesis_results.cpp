// Fuzz target: the GENESIS results reader over arbitrary text written to a temporary file and read
// into a scratch model that holds a few nodes and elements. Every input must end its read in
// bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/lists/entity_store.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/genesis/genesis_results.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("gen", "PST");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (FuzzFrame_CreateModel()) {
        for (int32_t id = 1; id <= 4; id++) {
            NodeRecord n;
            Ent_InitRecord(DBT_NODE, &n);
            n.x = id;
            Db_Write(id, &n);
        }
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = 17;
        e.topology = TOPO_QUAD4;
        for (int32_t i = 0; i < 4; i++) e.node[i] = i + 1;
        Db_Write(1, &e);
        Genesis_ReadResults(nullptr, g_file);
        ModelDirect_Close(false);
    }
    FuzzFrame_RemoveFiles();
    return 0;
}
