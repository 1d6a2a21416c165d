// Fuzz target: the model fixture loader over arbitrary text, into a new model each time. Every
// input must be loaded or refused with a line inside the text and a reason, never read past it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tools/fixture/fixture.h"

namespace {

char g_path[64];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Msg_SetConsoleEcho(false);
    std::snprintf(g_path, sizeof g_path, "/tmp/tarko_fuzz_fx_%d.mod", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_path, &settings)) return 0;
    Db_SetTracking(true, false);
    // An exact-size copy, so that reading one byte past the text is caught.
    char* text = static_cast<char*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(text, data, size);
    FixtureError error;
    const bool ok = Fixture_Load(text, size, &error);
    if (!ok) {
        int32_t lines = 1;
        for (size_t i = 0; i < size; ++i) lines += text[i] == '\n';
        if (error.line < 1 || error.line > lines || error.reason[0] == 0 ||
            std::memchr(error.reason, 0, sizeof error.reason) == nullptr)
            std::abort();
    }
    std::free(text);
    if (ok) {
        std::string dump;
        Fixture_Dump(&dump);
    }
    ModelDirect_Close(false);
    unlink(g_path);
    return 0;
}
