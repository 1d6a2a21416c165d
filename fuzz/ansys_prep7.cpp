// Fuzz target: deck text through the ANSYS prep7 reader into a new scratch model, the first byte
// choosing the revision (4.4 or 5.x). Every input must end its read in bounded time without
// reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/ansys/ansys_reader.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("ans", "cdb");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if (!FuzzFrame_WriteInput(data + 1, size - 1)) return 0;
    const auto resets = [] {
        Txt_ResetReader();
        Ans_ReadModelReset();
    };
    if (!FuzzFrame_CreateModel(resets)) return 0;
    WinNull_Reset();
    Ans_ReadModel((data[0] & 1) ? 5 : 4, g_file);
    FuzzFrame_End();
    return 0;
}
