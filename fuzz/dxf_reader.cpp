// Fuzz target: bytes as a DXF file (text or binary; the sentinel decides) through the group reader,
// the section walk, block references and the converters, into a new scratch model. Every input
// must end in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/cad_files/dxf_file.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("dxf", "dxf");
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
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    WinNull_Reset();
    Dxf_ReadFile(g_file, DxfReadOptions{}, nullptr);
    FuzzFrame_End();
    return 0;
}
