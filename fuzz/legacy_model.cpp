// Fuzz target of the old model files' engine: the first byte picks the version (60, 50, 45, 44),
// the rest is the model file. It is opened through a scratch copy, every registered type is
// walked set by set and ID by ID, the model is then written as a neutral file of its version's
// dialect (beside the temporary model, deleted after), and the file is closed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "converters/legacy/legacy_program.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "core/msg/message_output.h"
#include "platform/win/win.h"

// The engine's messages (the cache line of every open, the refusals and their headless boxes)
// would be lines per input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const int32_t kVersions[4] = {60, 50, 45, 44};
    const Legacy::DbVersion* v = Legacy::Db_Version(kVersions[data[0] % 4]);
    char path[] = "/tmp/legacy_fuzz_XXXXXX.mod";
    const int fd = mkstemps(path, 4);
    if (fd < 0) return 0;
    const ssize_t wrote = write(fd, data + 1, size - 1);
    close(fd);
    if (wrote == static_cast<ssize_t>(size - 1) && Legacy::Conv_OpenModel(v, path)) {
        Legacy::Conv_ReadAll(nullptr);
        int32_t scratch = 0;
        Legacy::Neu_Write(0, 9, &scratch, 1, path, 8);
        unlink(Legacy::Neu_LastPath());
        Legacy::Conv_CloseModel();
    }
    unlink(path);
    return 0;
}
