// Fuzz target: a whole Vandor command file through the command-file reader into a small scratch
// model (four nodes, a property and a constraint set it may meet). Every input must end its read
// in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/line_reader.h"
#include "interfaces/vandor/vandor_reader.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

namespace {
char g_model[64];
char g_file[64];

void SeedModel()
{
    for (int32_t id = 1; id <= 4; ++id) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id & 1;
        n.y = (id >> 1) & 1;
        Db_Write(id, &n);
    }
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = 1;
    Db_Write(1, &p);
    ConstraintSetRecord c;
    Ent_InitRecord(DBT_CONSTRAINT_SET, &c);
    Db_Write(1, &c);
    NodalConstraintRecord fixed;
    Ent_InitRecord(DBT_CONSTRAINT, &fixed);
    fixed.dof[0] = 1;
    Db_Write(2, &fixed, 1);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_vnd_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_vnd_%d.gfm", static_cast<int>(getpid()));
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
    Vnd_ReadModelReset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    WinNull_Reset();
    SeedModel();
    Vnd_ReadModel(g_file);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
