// Fuzz target: the LS-DYNA database reader over a family of one or two files made from the input:
// the first byte chooses the database kind (bit 0: d3thdt), whether the bytes are split into a
// second, numbered file (bit 1) and, with the next two bytes, where. Each family is read as a
// model into an empty scratch model and then with its states (global variables on, every second
// state, the last one read again). Every input must end its read in bounded time without reading
// or writing past a buffer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/lsdyna/lsd_results.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {
char g_model[96];
char g_folder[96];

bool NewModel()
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    unlink(g_model);
    return ModelDirect_Create(g_model, &settings);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_dyna_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_folder, sizeof g_folder, "/tmp/tarko_fuzz_dyna_%d", static_cast<int>(getpid()));
    mkdir(g_folder, 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const bool history = (data[0] & 1) != 0;
    const bool split = (data[0] & 2) != 0;
    size_t at = (size_t)data[1] | ((size_t)data[2] << 8);
    data += 3;
    size -= 3;
    if (at > size) at = size;
    const std::string base = std::string(g_folder) + (history ? "/d3thdt" : "/d3plot");
    WriteFile(base, data, split ? at : size);
    if (split) WriteFile(base + "01", data + at, size - at);
    DynaResultsChoices c{};
    Dyna_DefaultChoices(&c);
    c.globals = 1;
    c.everyNth = 1;
    c.nth = 2;
    c.asFunctions = history ? 1 : 0;
    Dyna_PresetChoices(&c);
    if (NewModel()) {
        Dyna_ReadResults(0, base.c_str(), true);
        Dyna_ReadResults(0, base.c_str(), false);
        ModelDirect_Close(false);
    }
    unlink(g_model);
    unlink(base.c_str());
    unlink((base + "01").c_str());
    return 0;
}
