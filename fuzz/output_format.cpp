// Fuzz target: up to seven format lines (split at line feeds, each cut to 132 characters) through
// the field list and the format check; a passing format must name a node or element kind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/output_record.h"
#include "platform/win/win.h"
#include "results/output_format.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OutputFormatRecord f{};
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (int32_t i = 0; i < OUTPUT_FORMAT_LINES && at <= text.size(); i++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, std::min<size_t>(end - at, OUTPUT_FORMAT_LINE_CHARS - 1));
        std::memcpy(f.line[i], line.c_str(), std::strlen(line.c_str()));
        at = end + 1;
    }
    if (ListFmt_Fields(&f).size() > static_cast<size_t>(LISTFMT_MAX_FIELDS)) std::abort();
    int32_t kind = 0;
    if (ListFmt_CheckForSets(&f, {}, &kind) && kind != DBT_NODE && kind != DBT_ELEMENT) std::abort();
    return 0;
}
