// Fuzz target: a whole Vandor command file through the command-file reader into a small scratch
// model (four nodes, a property and a constraint set it may meet). Every input must end its read
// in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/vandor/vandor_reader.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

namespace {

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
    FuzzFrame_NameFiles("vnd", "gfm");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    const auto resets = [] {
        Txt_ResetReader();
        Vnd_ReadModelReset();
    };
    if (!FuzzFrame_CreateModel(resets)) return 0;
    WinNull_Reset();
    SeedModel();
    Vnd_ReadModel(g_file);
    FuzzFrame_End();
    return 0;
}
