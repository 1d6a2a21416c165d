// Fuzz target for the include expansion of BASIC scripts: the input is cut at NUL bytes into a
// script and up to three include files (named a.inc, b.inc, c.inc in a scratch folder), so
// includes may nest, repeat and loop. The expansion must end, remove its file when it fails,
// and never write more than its limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "automation/basic_script.h"
#include "core/msg/message_output.h"
#include "core/util/file_util.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4000) return 0;
    char dir[] = "/tmp/fuzz_inc_XXXXXX";
    if (!mkdtemp(dir)) return 0;
    const char* names[] = {"main.bas", "a.inc", "b.inc", "c.inc"};
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        size_t end = at;
        while (end < size && data[end] != 0) ++end;
        const std::string path = std::string(dir) + "/" + names[k];
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data + at, 1, end - at, f);
            std::fclose(f);
        }
        at = end < size ? end + 1 : size;
    }
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);  // include names are found as named
    char expanded[FILE_MAX_PATH];
    const bool ok = Basic_ExpandIncludes("main.bas", expanded, "$INCLUDE:");
    std::filesystem::current_path(cwd);
    if (ok) {
        if (std::filesystem::file_size(expanded) > (64u << 20)) std::abort();
        std::remove(expanded);
    } else if (access(expanded, F_OK) == 0) {
        std::abort();  // a failed expansion leaves no file behind
    }
    std::filesystem::remove_all(dir);
    return 0;
}
