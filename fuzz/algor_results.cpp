// Fuzz target: the ALGOR results reader over arbitrary bytes, read both as a displacement file
// and as a stress file into a new scratch model of a rod, a beam, a triangular plate, a wedge, a
// Tetra10 solid and a laminate. The first byte chooses the corner answer. Every input must end its
// read in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/algor/algor_results.h"
#include "platform/win/win.h"

namespace {

void AlgorFuzzElement(int32_t id, int32_t type, int32_t topology, int32_t property, const int32_t* nodes, int32_t count)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = topology;
    e.property = property;
    for (int32_t i = 0; i < count; i++) e.node[i] = nodes[i];
    Db_WriteBytes(DBT_ELEMENT, id, &e, 0, SET_MAIN);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("algres", "bin");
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
        n.z = id % 5;
        Db_WriteBytes(DBT_NODE, id, &n, 0, SET_MAIN);
    }
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_LAMINATE;
    p.materialSlot[0] = p.materialSlot[1] = 1;
    Db_WriteBytes(DBT_PROPERTY, 1, &p, 0, SET_MAIN);
    const int32_t line[] = {1, 2};
    const int32_t tria[] = {1, 2, 3};
    const int32_t wedge[] = {1, 2, 3, 0, 4, 5, 6};
    const int32_t tetra[] = {7, 8, 9, 0, 10, 0, 0, 0, 11, 12, 13, 0, 14, 15, 16};
    const int32_t quad[] = {17, 18, 19, 20};
    AlgorFuzzElement(1, ELEM_ROD, TOPO_LINE2, 0, line, 2);
    AlgorFuzzElement(2, ELEM_BEAM, TOPO_LINE2, 0, line, 2);
    AlgorFuzzElement(3, ELEM_PLATE, TOPO_TRIA3, 0, tria, 3);
    AlgorFuzzElement(4, ELEM_SOLID, TOPO_WEDGE6, 0, wedge, 7);
    AlgorFuzzElement(5, ELEM_SOLID_PARABOLIC, TOPO_TETRA10, 0, tetra, 15);
    AlgorFuzzElement(6, ELEM_LAMINATE, TOPO_QUAD4, 1, quad, 4);
    const bool centroids = size > 0 && (data[0] & 1) != 0;
    Algor_ReadResultFiles(g_file, nullptr, centroids);
    Algor_ReadResultFiles(nullptr, g_file, centroids);
    FuzzFrame_End();
    return 0;
}
