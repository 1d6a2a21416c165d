// Fuzz target for the resource-script parser: any text must give a parsed set or a clean
// "file:line: error" result, never a crash, a hang or an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/res/res_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResScript script;
    std::string error;
    // Bitmap files named by the script are looked up in a folder that does not exist.
    if (ResScript_Parse(reinterpret_cast<const char*>(data), size, "fuzz.rc", "/nonexistent-resource-dir", &script,
                        &error))
        ResScript_Finish(&script);
    return 0;
}
