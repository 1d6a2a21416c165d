// menucomp: compiles a user menu text into a user menu file, written under the output rule (a
// temporary name renamed into place), so that a failed run leaves no file the program would refuse
// at every start.
#include <cerrno>
#include <cstring>
#include <new>

#include "utilities/menu_compile.h"
#include "utilities/util_frame.h"

namespace {

// The whole input, up to the frame's size limit (a file that grows past it while read is refused).
bool ReadWhole(std::FILE* in, std::string* text, bool* tooLarge)
{
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        if (static_cast<int64_t>(text->size() + got) > UTIL_INPUT_MAX) {
            *tooLarge = true;
            return false;
        }
        text->append(chunk, got);
    }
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
        bool tooLarge = false;
        const bool read = ReadWhole(in, &text, &tooLarge);
        std::fclose(in);
        if (tooLarge) {
            Util_SayTooLarge(input);
            return UTIL_EXIT_FAILED;
        }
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
    FileOutput out;
    if (!Util_CreateOutput(output, &out)) return UTIL_EXIT_FAILED;
    if (std::fwrite(file.data(), 1, file.size(), out.stream) != file.size()) {
        Util_SayWriteFailed(output, errno);
        Util_DropOutput(&out);
        return UTIL_EXIT_FAILED;
    }
    if (!Util_CloseOutput(&out, output)) return UTIL_EXIT_FAILED;
    return UTIL_EXIT_OK;
}
