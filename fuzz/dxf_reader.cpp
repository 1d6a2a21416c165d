// Fuzz target: bytes as a DXF file (text or binary; the sentinel decides) through the group reader,
// the section walk, block references and the converters, into a new scratch model. Every input
// must end in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/cad_files/dxf_file.h"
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
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_dxf_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_dxf_%d.dxf", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The group reader alone first, on the bytes in memory.
    DxfGroupReader r;
    if (Dxf_BeginGroups(&r, data, size)) {
        DxfGroup g;
        while (Dxf_ReadGroup(&r, &g)) {}
    }
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    WinNull_Reset();
    Dxf_ReadFile(g_file, DxfReadOptions{}, nullptr);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
