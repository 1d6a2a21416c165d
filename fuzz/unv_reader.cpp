// Fuzz target: the universal-file reader over arbitrary bytes, read into a new scratch model. Every
// input must end its read in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/unv/unv_file.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("unv", "unv");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel([] { Txt_ResetReader(); })) return 0;
    Db_SetTracking(true, false);
    Unv_ReadFile(g_file);
    FuzzFrame_End();
    return 0;
}
