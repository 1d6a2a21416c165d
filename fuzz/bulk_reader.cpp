// Fuzz target: deck text through the bulk-data reader into a new scratch model, the first byte
// choosing the dialect; its questions (renumber duplicates, delete combined sets) are answered Yes.
// Every input must end its read in bounded time without reading or writing past a buffer, and
// leave change tracking switched on.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_defs.h"

namespace {
char g_model[64];
char g_file[64];
const int32_t CODES[] = {0, 1, 13, 14, 22, 24, 26, 35};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    Nas_ReadBulkSetRangeLimit(10000);  // ranges are legal up to the ID limit; keep each input short
    Nas_ReadBulkSetShapeSolve(false);  // seconds per shape when instrumented
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_bulk_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_bulk_%d.bdf", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Txt_ResetReader();
    Nas_ReadBulkReset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    WinNull_Reset();
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Nas_ReadBulk(CODES[data[0] % (sizeof CODES / sizeof CODES[0])], g_file);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
