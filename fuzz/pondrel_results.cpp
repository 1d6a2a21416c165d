// Fuzz target: the Pondrel results reader over arbitrary bytes beside a command file with a UNIT
// line, in a scratch model of four nodes, two members and a plate. The first byte chooses the
// plot file that receives the rest (.dis, .mod with the same bytes as its .anl listing, .ben or
// .str). Every input must end its read in bounded time without reading past the file or writing
// values into a set the reader did not make.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/pondrel/pondrel_results.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[64];
std::string g_base;

void Put(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::fwrite(data, 1, size, f);
    return std::fclose(f) == 0;
}

bool NewModel()
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    unlink(g_model);
    if (!ModelDirect_Create(g_model, &settings)) return false;
    for (int32_t id = 1; id <= 4; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        n.y = id % 2;
        Put(DBT_NODE, id, &n);
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_BEAM;
    e.topology = TOPO_LINE2;
    e.node[0] = 1;
    e.node[1] = 2;
    Put(DBT_ELEMENT, 1, &e);
    e.node[0] = 2;
    e.node[1] = 3;
    Put(DBT_ELEMENT, 2, &e);
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    for (int32_t i = 0; i < 4; i++) e.node[i] = i + 1;
    Put(DBT_ELEMENT, 3, &e);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_pndres_%d.mod", static_cast<int>(getpid()));
    g_base = "/tmp/tarko_fuzz_pndres_" + std::to_string(getpid());
    static const uint8_t DECK[] = "PONDREL SPACE\nUNIT FEET KIP\nFINISH\n";
    WriteFile(g_base, DECK, sizeof DECK - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const char* const EXTS[4] = {".dis", ".mod", ".ben", ".str"};
    for (const char* ext : EXTS) unlink((g_base + ext).c_str());
    unlink((g_base + ".anl").c_str());
    const int32_t kind = data[0] % 4;
    if (!WriteFile(g_base + EXTS[kind], data + 1, size - 1)) return 0;
    if (kind == 1) WriteFile(g_base + ".anl", data + 1, size - 1);
    if (!NewModel()) return 0;
    uint8_t noQuestions = 1;
    Pnd_ReadResults(&noQuestions, g_base.c_str());
    ModelDirect_Close(false);
    return 0;
}
