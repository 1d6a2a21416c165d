// Fuzz target: deck text through the ANSYS prep7 reader into a new scratch model, the first byte
// choosing the revision (4.4 or 5.x). Every input must end its read in bounded time without
// reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "interfaces/ansys/ansys_reader.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

namespace {
char g_model[64];
char g_file[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_ans_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_ans_%d.cdb", static_cast<int>(getpid()));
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
    Ans_ReadModelReset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    WinNull_Reset();
    Ans_ReadModel((data[0] & 1) ? 5 : 4, g_file);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
