// Fuzz target: the Olmid results reader over arbitrary text written to a temporary file and read
// into a new scratch model of a plate, a Tetra10 solid, a beam and a rigid element with two
// dependent nodes. Questions are answered Yes. Every input must end its read in bounded time
// without reading or writing past a buffer, and leave no element map behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/olmid/olm_read_internal.h"
#include "interfaces/olmid/olmid_results.h"
#include "platform/win/win.h"

namespace {

void Put(int32_t type, int32_t id, void* rec, int32_t set = SET_MAIN) { Db_WriteBytes(type, id, rec, 0, set); }

void PutElement(int32_t id, int32_t type, int32_t topology, const int32_t* nodes, int32_t count, int32_t list)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = topology;
    e.nodeListA = list;
    for (int32_t i = 0; i < count; i++) e.node[i] = nodes[i];
    Put(DBT_ELEMENT, id, &e);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    Olm_PresetDefaultAnswer(1);
    FuzzFrame_NameFiles("olmres", "res");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    for (int32_t id = 1; id <= 20; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        n.y = id % 3;
        Put(DBT_NODE, id, &n);
    }
    const int32_t plate[] = {1, 2, 3, 4};
    const int32_t tetra[] = {5, 6, 7, 0, 8, 0, 0, 0, 9, 10, 11, 0, 12, 13, 14};
    const int32_t beam[] = {15, 16};
    const int32_t rigid[] = {17};
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, plate, 4, 0);
    PutElement(2, ELEM_SOLID_PARABOLIC, TOPO_TETRA10, tetra, 15, 0);
    PutElement(3, ELEM_BEAM, TOPO_LINE2, beam, 2, 0);
    for (int32_t row = 1; row <= 2; row++) {
        IdTableRecord r{};
        r.node = 17 + row;
        Put(DBT_ID_TABLE, row, &r, 9);
    }
    PutElement(4, ELEM_RIGID, TOPO_RIGID, rigid, 1, 9);
    Olm_ReadResults(g_file);
    if (Db_Header()->recordCount[OLM_MAP_TYPE] != 0) std::abort();
    FuzzFrame_End();
    return 0;
}
