// Fuzz target: bytes as an STL file (either form, the content decides) through the import with
// merging and gap closing on, into a new scratch model. Every input must end in bounded time
// without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/cad_files/stl_file.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("stl", "stl");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    if (!FuzzFrame_CreateModel([] { Txt_ResetReader(); })) return 0;
    WinNull_Reset();
    StlImportOptions options;
    options.skipShortEdges = (size & 1) != 0;  // both merge-tolerance rules
    Stl_ReadFile(g_file, options, nullptr);
    FuzzFrame_End();
    return 0;
}
