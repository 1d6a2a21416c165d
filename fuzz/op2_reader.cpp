// Fuzz target: the OUTPUT2 reader over arbitrary bytes written to a temporary file and read into
// a new scratch model that holds two nodes (one with an output system) and an element, so that
// rotation and the element shares of the grid point forces are reached. Every input must end its
// read in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/nastran/op2_reader.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[64];
char g_file[64];

void Put(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    // Nonlinear blocks are read, so that their layouts are reached too.
    Op2_PresetNonlinearAnswer(1);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_op2_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_op2_%d.op2", static_cast<int>(getpid()));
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
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    CsysRecord cyl;
    Ent_InitRecord(DBT_CSYS, &cyl);
    cyl.kind = CSYS_CYL;
    Put(DBT_CSYS, 5, &cyl);
    for (int32_t id = 1; id <= 2; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        n.outCsys = id == 1 ? 5 : 0;
        Put(DBT_NODE, id, &n);
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.node[0] = 1;
    e.node[1] = 2;
    Put(DBT_ELEMENT, 1, &e);
    Op2_ReadFile(g_file, (size > 0 && (data[size - 1] & 1)) ? 26 : 0);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
