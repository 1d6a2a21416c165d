// Fuzz target: the program-file player reading arbitrary texts, step by step, with no window to
// take its input. Texts that would start programs, scripts or write log files are skipped.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/msg/message_output.h"
#include "input/program_file.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    // A #GOTO loop never ends by itself: the player takes it in slices, and a small slice keeps the
    // fuzzer's bounded number of steps quick.
    Prg_SetStepSlice(5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 600) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* word : {"EXEC", "RUN", "LOG"})
        if (upper.find(word) != std::string::npos) return 0;
    Win_Reset();
    Prg_Reset();
    if (!Prg_Load(1, text.c_str())) return 0;
    Prg_Stop(false);  // steps are taken here, not by the timer
    for (int32_t i = 0; i < 40 && Prg_Playing(); i++) {
        Prg_Step(0);
        Prg_Stop(false);
        if (Prg_ReadOffset() < 0 || Prg_ReadOffset() > static_cast<int32_t>(size)) std::abort();
    }
    Prg_Reset();
    return 0;
}
