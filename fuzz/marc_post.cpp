// Fuzz target: the MARC post file reader over arbitrary bytes written to a temporary .t16 file and
// read twice into a new scratch model: as a model only, then with its increments over the mesh
// the first read made. Every input must end its read in bounded time without reading or writing
// past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/marc/marc_results.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[64];
char g_file[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_marc_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_marc_%d.t16", static_cast<int>(getpid()));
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
    if (ModelDirect_Create(g_model, &settings)) {
        Marc_ReadResults(nullptr, g_file, true);
        Marc_ReadResults(nullptr, g_file, false);
        ModelDirect_Close(false);
    }
    unlink(g_model);
    unlink(g_file);
    return 0;
}
