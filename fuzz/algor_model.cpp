// Fuzz target: text through the ALGOR model reader into a new scratch model. Every input must end
// its read in bounded time without reading or writing past a buffer, and leave no scratch load set.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "interfaces/algor/algor_reader.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

namespace {
char g_algorModel[64];
char g_algorFile[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_algorModel, sizeof g_algorModel, "/tmp/tarko_fuzz_algor_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_algorFile, sizeof g_algorFile, "/tmp/tarko_fuzz_algor_%d.txt", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(g_algorFile, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Txt_ResetReader();
    AlgorReader_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_algorModel, &settings)) return 0;
    WinNull_Reset();
    Algor_ReadModelFile(g_algorFile);
    ModelDirect_Close(false);
    unlink(g_algorModel);
    unlink(g_algorFile);
    return 0;
}
