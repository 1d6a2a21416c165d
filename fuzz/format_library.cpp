// Fuzz target: the text after a report-format library header read as the library's first entry
// into a format record. Every input must end its read without reading or writing past a buffer,
// and a refused entry must leave the record as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/library.h"
#include "app/library_blocks.h"
#include "app/preferences.h"
#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/output_record.h"
#include "core/util/line_reader.h"
#include "platform/win/win.h"

namespace {
char g_file[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    Db_RegisterAllRecordSizes();
    App_InstallLibraryBlocks();
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_fmtlib_%d.zub", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return 0;
    char header[128];
    Lib_FormatHeader(header, sizeof header, LIB_KIND_OUTPUT_FORMAT, 7.1);
    std::fprintf(f, "%s\r\n", header);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::snprintf(Pref_Record().ReportLib, sizeof Pref_Record().ReportLib, "%s", g_file);
    Txt_ResetReader();
    OutputFormatRecord record;
    std::memset(&record, 0x5a, sizeof record);
    OutputFormatRecord before = record;
    if (!Lib_ReadEntry(0, LIB_KIND_OUTPUT_FORMAT, &record, nullptr, nullptr, 0) &&
        std::memcmp(&record, &before, sizeof record) != 0)
        std::abort();
    unlink(g_file);
    return 0;
}
