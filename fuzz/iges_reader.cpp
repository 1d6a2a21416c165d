// Fuzz target: bytes as an IGES file through the line and parameter scanner, the directory, both
// entity passes and the converters, into a new scratch model. The first byte picks the options.
// Inputs are capped so that every one ends well within a second. No solid engine can be loaded
// (its folder does not exist): surfaces end the geometry pass as they do without an engine.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "solids/iges/iges_reader.h"
#include "solids/binding/engine_binding.h"

namespace {
char g_model[64];
char g_file[64];
constexpr size_t MAX_INPUT = 48 * 1024;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    Kernel_SetLibraryFolder("/nonexistent/tarko-fuzz-engines");
    Kernel_SetGeometrySwitch(true);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_iges_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_iges_%d.igs", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > MAX_INPUT) return 0;
    IgesReadOptions o;
    o.colorsAndLayers = (data[0] & 1) == 0;
    o.geometryOnly = (data[0] & 2) != 0;
    o.surfaces = (data[0] & 4) == 0;
    o.mergePoints = (data[0] & 8) != 0;
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    WinNull_Reset();
    Txt_ResetReader();
    Iges_ReadFile(g_file, o, nullptr);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
