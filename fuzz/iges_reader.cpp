// Fuzz target: bytes as an IGES file through the line and parameter scanner, the directory, both
// entity passes and the converters, into a new scratch model. The first byte picks the options.
// Inputs are capped so that every one ends well within a second. No solid engine can be loaded
// (its folder does not exist): surfaces end the geometry pass as they do without an engine.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "solids/iges/iges_reader.h"
#include "solids/binding/engine_binding.h"

namespace {
constexpr size_t MAX_INPUT = 48 * 1024;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    Kernel_SetLibraryFolder("/nonexistent/tarko-fuzz-engines");
    Kernel_SetGeometrySwitch(true);
    FuzzFrame_NameFiles("iges", "igs");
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
    if (!FuzzFrame_WriteInput(data + 1, size - 1)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    WinNull_Reset();
    Txt_ResetReader();
    Iges_ReadFile(g_file, o, nullptr);
    FuzzFrame_End();
    return 0;
}
