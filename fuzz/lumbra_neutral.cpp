// Fuzz target: the Lumbra neutral file reader over arbitrary text written to a temporary file and
// read into a new scratch model. Every input must end its read in bounded time: card counts that
// do not match their cards, header IDs of any value and files that end inside a packet included,
// without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/lumbra/lumbra_reader.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("lumbra_neutral", "lbn");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    Lmb_PresetZeroDisplacementAnswer(1);  // zero displacements become constraints
    Lmb_ReadModelFile(g_file);
    FuzzFrame_End();
    return 0;
}
