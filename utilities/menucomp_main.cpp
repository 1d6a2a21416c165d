// menucomp: compiles a user menu text into a user menu file, written under the output rule (a
// temporary name renamed into place), so that a failed run leaves no file the program would refuse
// at every start.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/util/menu_codec.h"
#include "utilities/menu_compile.h"
#include "utilities/util_frame.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

// The whole input, up to the menu text's size limit (a file that grows past it while read is
// refused), checked block by block: a NUL byte ends the read at the block that holds it (its
// line in *nulLine), so that a binary or zero-filled file is never taken in whole.
bool ReadWhole(std::FILE* in, std::string* text, bool* tooLarge, int64_t* nulLine)
{
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        if (const void* nul = std::memchr(chunk, 0, got)) {
            const char* at = static_cast<const char*>(nul);
            *nulLine = 1 + std::count(text->begin(), text->end(), '\n') + std::count(static_cast<const char*>(chunk), at, '\n');
            return false;
        }
        if (static_cast<int64_t>(text->size() + got) > MENU_TEXT_MAX) {
            *tooLarge = true;
            return false;
        }
        text->append(chunk, got);
    }
    return !std::ferror(in);
}

}  // namespace

static int ProgramMain(int argc, char** argv)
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
        int64_t nulLine = -1;
        const bool read = ReadWhole(in, &text, &tooLarge, &nulLine);
        std::fclose(in);
        if (nulLine >= 0) {
            // The compiler's own words for it, said at the first block that holds it.
            std::printf("\nUnable to compile %s: line %lld holds a NUL byte: it is no text\n", input.c_str(),
                        static_cast<long long>(nulLine));
            return UTIL_EXIT_NOT_TEXT;
        }
        if (tooLarge) {
            Util_SayTooLarge(input, MENU_TEXT_MAX);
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

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
