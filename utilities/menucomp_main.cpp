// menucomp: compiles a user menu text into a user menu file, written under a temporary name and
// renamed, so that a failed run leaves no file the program would refuse at every start.
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

#include "utilities/menu_compile.h"
#include "utilities/util_frame.h"

namespace {

bool ReadWhole(std::FILE* in, std::string* text)
{
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text->append(chunk, got);
    return !std::ferror(in);
}

}  // namespace

int main(int argc, char** argv)
{
    Util_PrintBanner("OEM Menu Compiler Version 1.00");
    std::string input, output;
    if (!Util_GetPaths(argc, argv, &input, &output)) return UTIL_EXIT_FAILED;
    std::printf("\nCompiling %s -> To %s\n", input.c_str(), output.c_str());
    std::FILE* in = Util_OpenInput(input);
    if (in == nullptr) return UTIL_EXIT_FAILED;
    if (Util_SameFile(input, output)) {
        std::fclose(in);
        return UTIL_EXIT_FAILED;
    }
    std::string text, file, error;
    try {
        const bool read = ReadWhole(in, &text);
        std::fclose(in);
        if (!read) {
            std::printf("\nUnable to read file %s\n", input.c_str());
            return UTIL_EXIT_FAILED;
        }
        if (!Menu_CompileText(text, &file, &error)) {
            std::printf("\nUnable to compile %s: %s\n", input.c_str(), error.c_str());
            return UTIL_EXIT_FAILED;
        }
    } catch (const std::bad_alloc&) {
        std::printf("\nNot enough memory to compile %s\n", input.c_str());
        return UTIL_EXIT_FAILED;
    }
    const std::string temp = output + ".tmp";
    std::FILE* out = Util_CreateOutput(temp);
    if (out == nullptr) return UTIL_EXIT_FAILED;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (!Util_CloseOutput(out, temp) || !written || std::rename(temp.c_str(), output.c_str()) != 0) {
        if (written) std::printf("\nUnable to create file %s\n", output.c_str());
        else std::printf("\nUnable to write file %s\n", temp.c_str());
        ::unlink(temp.c_str());
        return UTIL_EXIT_FAILED;
    }
    return UTIL_EXIT_OK;
}
