// Fuzz target: the OUTPUT2 reader over arbitrary bytes written to a temporary file and read into
// a new scratch model that holds two nodes (one with an output system) and an element, so that
// rotation and the element shares of the grid point forces are reached. Every input must end its
// read in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/nastran/op2_reader.h"
#include "platform/win/win.h"

namespace {

void Put(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    // Nonlinear blocks are read, so that their layouts are reached too.
    Op2_PresetNonlinearAnswer(1);
    FuzzFrame_NameFiles("op2", "op2");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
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
    FuzzFrame_End();
    return 0;
}
