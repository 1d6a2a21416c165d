// Fuzz target: the binary results file with a vendor word over arbitrary bytes written to a
// temporary file and read into a new scratch model. Every input must end its read in bounded
// time and memory, without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/nastran/nas_f06.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("tno", "tno");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    Nas_ReadBinaryResultsFile(g_file);
    FuzzFrame_End();
    return 0;
}
