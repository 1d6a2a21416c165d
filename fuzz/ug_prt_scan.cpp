// Fuzz target: the UG part reader's scan and section extraction (plain and compressed sections)
// over arbitrary bytes written to a temporary part file. Inputs are capped so that one run stays
// well under a second; extracted data go to /dev/null.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/ugextract/ug_prt_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/fuzz_ug_prt_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) return 0;
        ::close(fd);
        path = name;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (UgPrt_Open(path.c_str()) != UGPRT_OK) return 0;
    std::vector<UgPrtLayer> layers;
    bool compressed = false;
    if (UgPrt_Scan(&layers, &compressed) == UGPRT_OK) {
        UgPrt_SelectSections(layers, true, true);
        const int32_t n = static_cast<int32_t>(UgPrt_Sections().size());
        for (int32_t i = 0; i < n && i < 64; ++i) UgPrt_ExtractSection(i, "/dev/null");
    }
    UgPrt_Close();
    return 0;
}
