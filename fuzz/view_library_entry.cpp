// Fuzz target: one view library entry over arbitrary text, read through the library as Load View
// reads it (header, title line, then the bytes). Every input ends in bounded time, without reading
// or writing past a buffer, and a refused entry leaves the record untouched.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/library.h"
#include "app/view_library_hooks.h"
#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "fuzz/fuzz_frame.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("vlib", "zub");
    App_InstallViewLibraryHooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char header[LIB_HEADER_SIZE];
    Lib_FormatHeader(header, sizeof header, LIB_KIND_VIEW, LIB_VERSION);
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    std::fprintf(f, "%s\n%s\n", header, Lib_FormatEntryTitle(0, LIB_VERSION, "fuzz").c_str());
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    char* name = Lib_PreferenceName(LIB_KIND_VIEW);
    if (name == nullptr) return 0;
    std::snprintf(name, 260, "%s", g_file);
    if (!FuzzFrame_CreateModel()) return 0;
    ViewRecord v;
    std::memset(&v, 0x5A, sizeof v);
    ViewRecord before = v;
    int32_t value = 0;
    if (!Lib_ReadEntry(0, LIB_KIND_VIEW, &v, nullptr, &value, 0) && std::memcmp(&v, &before, sizeof v) != 0)
        std::abort();
    FuzzFrame_End();
    return 0;
}
