// Fuzz target: the SAP4 deck reader over arbitrary text, into a new empty model each time. Every
// input must end its read in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "interfaces/sap4/sap_reader.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[80];
char g_file[80];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_sap_deck_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_sap_deck_%d.sap", static_cast<int>(getpid()));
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
    Sap_ReadModelFile(g_file);
    Txt_ResetReader();
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
