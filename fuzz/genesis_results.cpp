// Fuzz target: the GENESIS results reader over arbitrary text written to a temporary file and read
// into a scratch model that holds a few nodes and elements. Every input must end its read in
// bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/genesis/genesis_results.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[64];
char g_file[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_gen_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_gen_%d.PST", static_cast<int>(getpid()));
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
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    unlink(g_model);
    if (ModelDirect_Create(g_model, &settings)) {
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
    unlink(g_model);
    unlink(g_file);
    return 0;
}
