// Fuzz target: binary Vandor result files through the results reader into a small scratch model;
// the first byte chooses the displacement (".lcd"), mode-shape (".lcm"), heat-transfer (".hto") or
// stress (".ste") file, the rest is the file. Every input must end its read in bounded time without reading or writing
// past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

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
char g_base[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_vndb_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_base, sizeof g_base, "/tmp/tarko_fuzz_vndb_%d", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static const char* const EXTENSIONS[4] = {".lcd", ".lcm", ".hto", ".ste"};
    const int32_t kind = data[0] % 4;
    const std::string file = std::string(g_base) + EXTENSIONS[kind];
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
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
    // Elements of the stress file's kinds, their corners taken from the topology.
    const int32_t topologies[3] = {TOPO_TRIA3, TOPO_QUAD8, TOPO_BRICK20};
    for (int32_t id = 1; id <= 8; ++id) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_PLANE_STRAIN;
        e.topology = topologies[id % 3];
        e.node[0] = 1;
        e.node[1] = 2;
        Db_Write(id, &e);
    }
    WinNull_InputKeystroke('Y', 0);  // "OK to Read ... File ?"
    Vnd_ReadResults(kind == 2 ? file.c_str() : g_base, 7);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(file.c_str());
    return 0;
}
