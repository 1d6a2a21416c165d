// Fuzz target: the MARC post file reader over arbitrary bytes written to a temporary .t16 file and
// read twice into a new scratch model: as a model only, then with its increments over the mesh
// the first read made. Every input must end its read in bounded time without reading or writing
// past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/marc/marc_results.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("marc", "t16");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (FuzzFrame_CreateModel()) {
        Marc_ReadResults(nullptr, g_file, true);
        Marc_ReadResults(nullptr, g_file, false);
        ModelDirect_Close(false);
    }
    FuzzFrame_RemoveFiles();
    return 0;
}
