// Writes the declarations file of the script functions ("basichdr.zub") from the signature table.
// Usage: basichdr <output path>
#include <cstdio>
#include <string>

#include "automation/api_resolve.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: basichdr <output path>\n");
        return 1;
    }
    const std::string text = Api_HeaderText();
    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
