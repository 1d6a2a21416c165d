// Fuzz target: the Brantor results reader over arbitrary text written to a temporary .4 file and
// read quietly into a new scratch model. Every input must end its read in bounded time: blocks
// cut short by the end of the file, element lines without their partner lines and headers of any
// case count included, without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/brantor/brantor_results.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("brtresults", "4");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    uint8_t quiet = 1;
    Brt_ReadResults(&quiet, g_file);
    FuzzFrame_End();
    return 0;
}
