// The harness both ANSYS results fuzz targets share: the input written to a temporary file and
// read into a new scratch model that holds nodes (one with a cylindrical output system), a shell,
// a tetrahedron, a brick, a bar and a laminate; the read must leave those nodes and elements as
// they were.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "platform/cfb/cfb.h"

namespace {
char g_model[80];
char g_file[80];

void Put(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }

bool NewModel()
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    unlink(g_model);
    return ModelDirect_Create(g_model, &settings);
}

void PutElement(int32_t id, int32_t type, int32_t topology)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = topology;
    for (int32_t i = 0; i < 4; i++) e.node[i] = i + 1;
    Put(DBT_ELEMENT, id, &e);
}
}  // namespace

// Names the temporary files after the target (extension of the results file included).
inline void AnsFuzz_Init(const char* target, const char* extension)
{
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_%s_%d.mod", target, static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_%s_%d.%s", target, static_cast<int>(getpid()), extension);
}

// One input: the file written, the model built, read(path) run, the model checked and removed.
inline void AnsFuzz_Run(const uint8_t* data, size_t size, void (*read)(const char* path))
{
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (!NewModel()) return;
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
    PutElement(1, ELEM_PLATE, TOPO_QUAD4);
    PutElement(2, ELEM_SOLID, TOPO_TETRA4);
    PutElement(3, ELEM_SOLID, TOPO_BRICK8);
    PutElement(4, ELEM_BAR, TOPO_LINE2);
    PutElement(5, ELEM_LAMINATE, TOPO_QUAD4);
    read(g_file);
    if (Db_Header()->recordCount[DBT_NODE] != 4 || Db_Header()->recordCount[DBT_ELEMENT] != 5) std::abort();
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
}
