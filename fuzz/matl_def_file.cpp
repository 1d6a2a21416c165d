// Fuzz target: a material definition file written from the input, then every section's lines,
// the list of type labels and every line through the entry parser of each kind. A parsed index
// must lie within its kind's bound, the buffers never hold more than their size, and the page
// walk reads no slot outside the record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/materials/matl_library_type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string path;
    if (path.empty()) {
        char tmpl[] = "/tmp/fuzz_matl_def_XXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd < 0) return 0;
        close(fd);
        path = tmpl;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::snprintf(Matl_EditSettings().MatlDefLib, sizeof Matl_EditSettings().MatlDefLib, "%s", path.c_str());

    std::vector<char> labels;
    if (Matl_ReadDefLibrary(0, false, &labels) && labels.size() != MATL_DEF_BUFFER) std::abort();
    for (int32_t sub : {1, 2, 12, 99999999, -5}) {
        std::vector<char> lines;
        if (!Matl_ReadDefLibrary(sub, false, &lines)) continue;
        if (lines.size() != MATL_DEF_BUFFER) std::abort();
        size_t p = 0;
        while (p < lines.size() && lines[p] != '\0') {
            const std::string line(lines.data() + p);
            p += line.size() + 1;
            const int32_t bounds[4] = {50, 50, 25, 200};
            for (int32_t k = 0; k < 4; ++k) {
                int32_t index = -1;
                bool hasBounds = false;
                double low = 0.0, high = 0.0;
                std::string label;
                if (line.size() > 1 &&
                    Matl_ParseLibraryEntry(line.c_str() + 1, k == 3, bounds[k], &index, &hasBounds, &low, &high,
                                           &label) &&
                    (index < 0 || index >= bounds[k]))
                    std::abort();
            }
        }
        std::vector<char> label;
        Matl_ReadDefLibrary(sub, true, &label);
    }
    return 0;
}
