// Fuzz target: the line reader and the field splitter and parsers over arbitrary file contents.
// The first bytes choose the reader's settings; the rest is the file. Every line must fit the
// caller's buffer (allocated to the exact size, so any overrun is caught) and every split must stay
// within the field table.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "platform/win/win.h"

namespace {

char g_path[64];

struct LineReaderFuzzSettings {
    int32_t flags, columns, maxLine, tab;
    bool formFeed;
    int32_t skip, filters;
};

// Opens the input with the reader's settings the first bytes chose.
bool LineReaderFuzz_Open(const LineReaderFuzzSettings& s)
{
    if (!Txt_Open(g_path, s.flags, s.columns, s.maxLine)) return false;
    if (s.formFeed) Txt_BreakAtFormFeed();
    Txt_SetTabWidth(s.tab);
    Txt_SetFilterSkip(s.skip);
    if (s.filters >= 1) Txt_AddLineFilter("GRID", "grid");
    if (s.filters >= 2) Txt_AddLineFilter(",", nullptr);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    std::snprintf(g_path, sizeof g_path, "/tmp/tarko_fuzz_lr_%d.txt", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8) return 0;
    int32_t flags = (data[0] | (data[1] << 8)) & 0x1ff;
    int32_t columns = data[2] % 12;
    int32_t maxLine = 1 + data[3] % 120;
    int32_t tab = data[4] % 10;
    bool formFeed = data[5] & 1;
    int32_t skip = (data[5] >> 1) % 4;
    int32_t filters = (data[5] >> 3) % 3;
    data += 6;
    size -= 6;

    FILE* f = std::fopen(g_path, "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    const LineReaderFuzzSettings settings{flags, columns, maxLine, tab, formFeed, skip, filters};
    if (!LineReaderFuzz_Open(settings)) return 0;

    std::vector<char> line(static_cast<size_t>(maxLine));
    for (int guard = 0; !Txt_AtEnd() && guard < 10000; ++guard) {
        Txt_ReadLine(line.data());
        size_t len = std::strlen(line.data());
        if (len >= static_cast<size_t>(maxLine)) std::abort();
        if (guard % 7 == 3) Txt_Seek(Txt_Tell());
        Fld_Table()->continued = (guard % 5 == 1);
        int32_t n = Fld_SplitFields(line.data());
        if (n < 0 || n > FLD_MAX_FIELDS || Fld_Table()->count != n) std::abort();
        Fld_CountFields(line.data());
        for (int32_t i = 0; i < n; ++i) {
            char* field = Fld_Table()->field[i];
            if (std::strlen(field) >= static_cast<size_t>(FLD_FIELD_CHARS)) std::abort();
            double d;
            Fld_ParseReal(field, 0.0, &d);
            char copy[FLD_FIELD_CHARS];
            std::memcpy(copy, field, sizeof copy);
            int32_t k;
            Fld_ParseInt(copy, 0, &k);
            std::memcpy(copy, field, sizeof copy);
            bool b;
            Fld_ParseBool(copy, false, &b);
        }
    }
    Txt_Close();

    // Reading on to a line that starts with a word finds the line the loop of reads finds, and
    // leaves the reader at the same place.
    std::vector<char> found[2] = {std::vector<char>(line.size(), '\0'), std::vector<char>(line.size(), '\0')};
    bool hit[2] = {false, false};
    int64_t at[2] = {0, 0};
    for (int32_t way = 0; way < 2; ++way) {
        if (!LineReaderFuzz_Open(settings)) return 0;
        char* l = found[way].data();
        if (way == 0) {
            for (int guard = 0; !hit[0] && !Txt_AtEnd() && guard < 100000; ++guard) {
                Txt_ReadLine(l);
                hit[0] = std::strncmp(l, "BE", 2) == 0;
            }
        } else {
            hit[1] = Txt_SkipToLineStarting("BE", l);
        }
        if (std::strlen(l) >= static_cast<size_t>(maxLine)) std::abort();
        at[way] = Txt_Tell();
        Txt_Close();
    }
    if (hit[0] != hit[1] || at[0] != at[1] || (hit[0] && std::strcmp(found[0].data(), found[1].data()) != 0))
        std::abort();
    return 0;
}
