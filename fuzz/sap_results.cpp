// Fuzz target: the SAP4 results reader over arbitrary bytes, into a new model of the SAP4 test
// frame (a rod, a beam, a plate and a brick) each time. Every input must end its read in bounded
// time without reading or writing past a buffer, and leave the model's nodes and elements as
// they were.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/sap4/sap_results.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "tests/interfaces/sap4/sap_frame.h"
#include "tools/fixture/fixture.h"

namespace {
char g_model[80];
char g_file[80];

// The model's nodes and elements as bytes, to compare before and after a read.
std::string SapFuzz_Snapshot()
{
    std::string out;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (Db_Read(id, &n)) out.append(reinterpret_cast<const char*>(&n), sizeof n);
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (Db_Read(id, &e)) out.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_sap_results_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_sap_results_%d.011", static_cast<int>(getpid()));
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
    unlink(g_model);
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    FixtureError error;
    if (!Fixture_Load(SAP_FRAME, std::strlen(SAP_FRAME), &error)) std::abort();
    const std::string before = SapFuzz_Snapshot();
    Sap_ReadResultsFile(g_file, nullptr);
    if (SapFuzz_Snapshot() != before) std::abort();
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
