// Fuzz target: listing text through the whole printed-output read into a new scratch model, the
// first byte choosing the dialect; every question is answered Yes. Every input must end its read
// in bounded time without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_f06.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "results/solver_messages.h"
#include "results/cmd/solver_messages_cmd.h"

namespace {
char g_model[64];
char g_file[64];
const int32_t CODES[] = {0, 13, 14, 22, 26};
void NoBinaryRead(const char*, int32_t) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_f06_%d.mod", static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_f06_%d.f06", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    ModelDirect_Reset();
    Cfb_Reset();
    Txt_ResetReader();
    Nas_F06Reset();
    Out_SolverMessagesReset();
    Nas_F06PresetDefaultAnswer(1);
    Nas_F06SetBinaryReaders(NoBinaryRead, NoBinaryRead);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_model, &settings)) return 0;
    uint8_t unattended = 1;
    Nas_ReadF06(&unattended, CODES[data[0] % (sizeof CODES / sizeof CODES[0])], g_file);
    ModelDirect_Close(false);
    unlink(g_model);
    unlink(g_file);
    return 0;
}
