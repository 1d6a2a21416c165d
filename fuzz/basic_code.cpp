// Fuzz target for loading saved BASIC code: any bytes are refused or load whole. Loaded code is
// then run under a step budget with file access off, so loops in damaged code end and nothing
// is written to disk.
#include <cstdint>
#include <cstdlib>

#include "platform/basic/basic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000) return 0;
    BasContext* c = nullptr;
    if (Bas_CreateContext("zub", &c) != BAS_OK) std::abort();
    Bas_SetStepLimit(c, 20000);
    Bas_SetFileAccess(c, false);
    if (Bas_LoadCodeBytes(c, data, size) == BAS_OK) Bas_Execute(c);
    else if (Bas_LastError(c)[0] == 0) std::abort();
    Bas_FreeContext(c);
    return 0;
}
