// Fuzz target: the ZYT results files. The first byte of the input picks the companion it is
// written as (displacements, loads, constraint forces, element forces, element stresses); the
// rest is that file, read beside its deck into a new scratch model holding a node in a
// cylindrical output system. Every input must end its read in bounded time without reading or
// writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "interfaces/nastran/zyt_reader.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[64];
char g_deck[64];
char g_file[64];
const char* const EXTENSIONS[5] = {"dis", "lod", "spc", "elf", "str"};

void Put(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_zyt_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_deck, sizeof g_deck, "/tmp/tarko_fuzz_zyt_%d.nas", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_zyt_%d.%s", static_cast<int>(getpid()),
                  EXTENSIONS[data[0] % 5]);
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    CsysRecord cyl;
    Ent_InitRecord(DBT_CSYS, &cyl);
    cyl.kind = CSYS_CYL;
    Put(DBT_CSYS, 5, &cyl);
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.y = 2;
    n.outCsys = 5;
    Put(DBT_NODE, 1, &n);
    uint8_t given = 1;
    Nas_ReadZytResults(&given, g_deck);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
