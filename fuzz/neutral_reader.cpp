// Fuzz target: the neutral-file reader over arbitrary bytes, in the text form or (first byte odd)
// the binary form behind its magic, read into a new scratch model in "everything" mode. Every input
// must end its read in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[64];
char g_file[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_neu_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_neu_%d.neu", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    if (data[0] & 1) std::fwrite(NEU_BINARY_MAGIC, 1, NEU_MAGIC_BYTES, f);
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    Db_SetTracking(true, false);
    NeutralReadOptions o{};
    o.geometry = 1;
    o.analysis = 1;
    o.output = 1;
    o.idOffset = (data[0] & 2) ? 10 : 0;
    Neu_ReadFile(g_file, &o);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
