// Fuzzes the ini reader and writer on arbitrary file contents: every read stays in its buffer,
// and a write followed by a read gives back what was written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/ini/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string path = "/tmp/tarko_fuzz_ini_" + std::to_string(getpid()) + ".ini";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    char list[64];
    char value[16];
    Ini_GetString(nullptr, nullptr, "", list, sizeof list, path.c_str());
    // Query the first section and its first key, whatever their names are.
    std::string section = list;
    Ini_GetString(section.c_str(), nullptr, "", list, sizeof list, path.c_str());
    std::string key = list;
    Ini_GetString(section.c_str(), key.empty() ? "k" : key.c_str(), "dflt", value, sizeof value, path.c_str());
    Ini_GetInt(section.c_str(), key.empty() ? "k" : key.c_str(), 5, path.c_str());
    Ini_CountKeys(section.c_str(), path.c_str());

    if (Ini_WriteString(section.c_str(), "FuzzKey", "v 1", path.c_str())) {
        char back[8];
        Ini_GetString(section.c_str(), "fuzzkey", "", back, sizeof back, path.c_str());
        // Lines before the first header belong to no section; an empty name is still a section.
        if (std::strcmp(back, "v 1") != 0) std::abort();
    }
    Ini_WriteString(section.c_str(), nullptr, nullptr, path.c_str());
    std::remove(path.c_str());
    return 0;
}
