// Fuzz target: the revision 5 results reader over arbitrary bytes, in the shared harness (questions
// answered Yes). Every input must end its read in bounded time without reading or writing past a
// buffer, and leave the model's nodes and elements as they were.
#include "fuzz/ansys_results_harness.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Ans_ResPresetDefaultAnswer(1);
    AnsFuzz_Init("ansys5_results", "rst");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AnsFuzz_Run(data, size, [](const char* path) { Ans_ReadResults(true, path); });
    return 0;
}
