// Fuzz target: listing text through the whole printed-output read into a new scratch model, the
// first byte choosing the dialect; every question is answered Yes. Every input must end its read
// in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/nastran/nas_f06.h"
#include "platform/win/win.h"
#include "results/solver_messages.h"
#include "results/cmd/solver_messages_cmd.h"

namespace {
const int32_t CODES[] = {0, 13, 14, 22, 26};
void NoBinaryRead(const char*, int32_t) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("f06", "f06");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if (!FuzzFrame_WriteInput(data + 1, size - 1)) return 0;
    const auto resets = [] {
        Txt_ResetReader();
        Nas_F06Reset();
        Out_SolverMessagesReset();
        Nas_F06PresetDefaultAnswer(1);
        Nas_F06SetBinaryReaders(NoBinaryRead, NoBinaryRead);
    };
    if (!FuzzFrame_CreateModel(resets)) return 0;
    uint8_t unattended = 1;
    Nas_ReadF06(&unattended, CODES[data[0] % (sizeof CODES / sizeof CODES[0])], g_file);
    FuzzFrame_End();
    return 0;
}
