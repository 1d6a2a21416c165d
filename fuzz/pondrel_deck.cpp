// Fuzz target: the Pondrel command-file reader over arbitrary text written to a temporary file and
// read into a new scratch model (the gravitational constant answered). Every input must end its
// read in bounded time: generation lines, REPEAT counts and ID ranges of any size, separators and
// continuation lines included, without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/pondrel/pondrel_reader.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    Pnd_PresetGravity(386.4);
    Pnd_SetGenerationLimit(100000);  // a range of millions would only time the database
    FuzzFrame_NameFiles("pnddeck", "pnd");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    Pnd_ReadModelFile(g_file);
    FuzzFrame_End();
    return 0;
}
