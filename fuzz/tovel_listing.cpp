// Fuzz target: the Tovel print-listing reader over arbitrary text written to a temporary file and
// read into a new scratch model of a beam, a mass and a plate. Every input must end its read in
// bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/tovel/tovel_results.h"
#include "platform/win/win.h"

namespace {
void TvlFuzzElement(int32_t id, int32_t type, int32_t topology, const int32_t* nodes, int32_t count)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = topology;
    for (int32_t i = 0; i < count; i++) e.node[i] = nodes[i];
    Db_WriteBytes(DBT_ELEMENT, id, &e, 0, SET_MAIN);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("tvlprt", "prt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    for (int32_t id = 1; id <= 6; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        n.y = id % 2;
        Db_WriteBytes(DBT_NODE, id, &n, 0, SET_MAIN);
    }
    const int32_t beam[] = {1, 2};
    const int32_t mass[] = {3};
    const int32_t plate[] = {3, 4, 5, 6};
    TvlFuzzElement(1, ELEM_BEAM, TOPO_LINE2, beam, 2);
    TvlFuzzElement(2, ELEM_MASS, TOPO_POINT1, mass, 1);
    TvlFuzzElement(3, ELEM_PLATE, TOPO_QUAD4, plate, 4);
    Tvl_ReadListingFile(g_file, PROG_TOVEL2, nullptr);
    FuzzFrame_End();
    return 0;
}
