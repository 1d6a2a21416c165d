// Fuzz target: the Brantor model file reader over arbitrary text written to a temporary file and
// read into a new scratch model. Every input must end its read in bounded time: generated node
// and element runs of any size, colliding element families, continuation lines and both line
// forms included, without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/brantor/brantor.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("brtmodel", "sdn");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    Brt_SetRangeLimit(100000);  // a range of millions would only time the database
    Brt_ReadModel(g_file);
    FuzzFrame_End();
    return 0;
}
