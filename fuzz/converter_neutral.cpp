// Fuzz target: the 7.0 converter's neutral-file reader over arbitrary bytes (text form, or the
// binary form behind its magic when the first byte is odd), read into a scratch model with the
// 7.0 layout (block 734 in its 7.0 layout, 735 to 738 unknown, the 7.0 readings of 572, 409, 401
// and 601), then written as a 7.0 model file. Every input must end in bounded time without reading
// or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "converters/current/conv_layout70.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_convModel[64];
char g_convModel70[64];
char g_convFile[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    const int pid = static_cast<int>(getpid());
    std::snprintf(g_convModel, sizeof g_convModel, "/tmp/tarko_fuzz_conv_%d.mod", pid);
    std::snprintf(g_convModel70, sizeof g_convModel70, "/tmp/tarko_fuzz_conv70_%d.mod", pid);
    std::snprintf(g_convFile, sizeof g_convFile, "/tmp/tarko_fuzz_conv_%d.neu", pid);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::FILE* f = std::fopen(g_convFile, "wb");
    if (f == nullptr) return 0;
    if (data[0] & 1) std::fwrite(NEU_BINARY_MAGIC, 1, NEU_MAGIC_BYTES, f);
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Conv70_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_convModel, &settings)) return 0;
    Db_SetTracking(true, false);
    NeutralReadOptions o{};
    o.geometry = 1;
    o.analysis = 1;
    o.output = 1;
    o.noEngines = 1;
    o.skipOldestLayouts = 1;
    o.noResultsHandOver = 1;
    Conv70_BeginRead(&o);
    const bool read = Neu_ReadFile(g_convFile, &o);
    if (read && ModelDirect_Save()) Conv70_SaveAs70(g_convModel70);
    ModelDirect_Close(false);
    Db_RegisterAllRecordSizes();
    unlink(g_convModel);
    unlink(g_convModel70);
    unlink(g_convFile);
    return 0;
}
