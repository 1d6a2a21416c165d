// Fuzz target: the Tovel 2 / SPRINT deck reader over arbitrary text written to a temporary file
// and read into a new scratch model. Every input must end its read in bounded time: generated node
// rows, ID ranges with rows and planes, continuation lines and every keyword of the language
// included, without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/tovel/tovel_reader.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("tovel_deck", "txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    Tvl_SetRangeLimit(100000);  // a generated range of millions would only time the database
    Tvl_ReadModelFile(g_file, PROG_TOVEL2);
    FuzzFrame_End();
    return 0;
}
