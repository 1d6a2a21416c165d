// Fuzz target: deck text through the ABAQUS input-deck reader into a new scratch model, with
// INPUT= lines refused (no file outside the input is ever opened). Every input must end its read
// in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/abaqus/abaqus_reader.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("abq", "inp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    const auto resets = [] {
        Txt_ResetReader();
        Abq_ReadModelReset();
        Abq_ReadAllowIncludes(false);
    };
    if (!FuzzFrame_CreateModel(resets)) return 0;
    WinNull_Reset();
    Abq_ReadModel(g_file);
    FuzzFrame_End();
    return 0;
}
