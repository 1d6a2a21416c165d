// Fuzz target: the ABAQUS results-file reader over arbitrary text written to a temporary file and
// read twice into a new scratch model: in results mode into a model that holds nodes (one with a
// cylindrical output system) and a shell, then in model mode into an empty model. Questions are
// answered Yes. Every input must end its read in bounded time without reading or writing past a
// buffer.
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
#include "fuzz/fuzz_frame.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "platform/win/win.h"

namespace {
void Put(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    Abq_FilPresetDefaultAnswer(1);
    FuzzFrame_NameFiles("abqfil", "fil");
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
    for (int32_t id = 1; id <= 4; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        n.y = id % 2;
        n.outCsys = id == 1 ? 5 : 0;
        Put(DBT_NODE, id, &n);
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    for (int32_t i = 0; i < 4; i++) e.node[i] = i + 1;
    Put(DBT_ELEMENT, 1, &e);
    Abq_ReadResults(true, g_file, false);
    ModelDirect_Close(false);
    if (FuzzFrame_CreateModel()) {
        Abq_ReadResults(true, g_file, true);
        ModelDirect_Close(false);
    }
    FuzzFrame_RemoveFiles();
    return 0;
}
