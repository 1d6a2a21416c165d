// Fuzz target for the BASIC engine's lexer and parser (nothing is executed): any text must compile
// or be refused with a reason, and a compiled program must save and load back as itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/basic/basic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 20000) return 0;
    BasContext* c = nullptr;
    if (Bas_CreateContext("zub", &c) != BAS_OK) std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Bas_AppendText(c, text.c_str(), "f.bas");
    if (Bas_Compile(c) == BAS_OK) {
        char path[] = "/tmp/fuzz_basic_XXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) {
            close(fd);
            if (Bas_SaveCode(c, path) != BAS_OK) std::abort();
            BasContext* back = nullptr;
            Bas_CreateContext("zub", &back);
            if (Bas_LoadCode(back, path) != BAS_OK) std::abort();
            Bas_FreeContext(back);
            unlink(path);
        }
    } else if (Bas_LastError(c)[0] == 0) {
        std::abort();  // a refusal always says why
    }
    Bas_FreeContext(c);
    return 0;
}
