// Fuzz target: the neutral-file reader over arbitrary bytes, in the text form or (first byte odd)
// the binary form behind its magic, read into a new scratch model in "everything" mode. Every input
// must end its read in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("neu", "neu");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    if (data[0] & 1) std::fwrite(NEU_BINARY_MAGIC, 1, NEU_MAGIC_BYTES, f);
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    if (!FuzzFrame_CreateModel()) return 0;
    Db_SetTracking(true, false);
    NeutralReadOptions o{};
    o.geometry = 1;
    o.analysis = 1;
    o.output = 1;
    o.idOffset = (data[0] & 2) ? 10 : 0;
    Neu_ReadFile(g_file, &o);
    FuzzFrame_End();
    return 0;
}
