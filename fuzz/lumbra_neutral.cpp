// Fuzz target: the Lumbra neutral file reader over arbitrary text written to a temporary file and
// read into a new scratch model. Every input must end its read in bounded time: card counts that
// do not match their cards, header IDs of any value and files that end inside a packet included,
// without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/lumbra/lumbra_reader.h"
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
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_lumbra_neutral_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_lumbra_neutral_%d.lbn", static_cast<int>(getpid()));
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
    Lmb_PresetZeroDisplacementAnswer(1);  // zero displacements become constraints
    Lmb_ReadModelFile(g_file);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
