// Fuzz target: a Vandor listing (".out") through the results reader into a small scratch model
// (two nodes and an element). Every input must end its read in bounded time without reading or
// writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/line_reader.h"
#include "interfaces/vandor/vandor_results.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

namespace {
char g_model[64];
char g_file[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_vndl_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_vndl_%d.out", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Txt_ResetReader();
    Vnd_ReadResultsReset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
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
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
