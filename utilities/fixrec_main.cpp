// fixrec: cuts a file of fixed-length records into lines (an LF after every record).
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "utilities/util_frame.h"

namespace {

// The record length as the prompt's answer gives it: a whole number in decimal, or in octal or
// hexadecimal with their prefixes; false for anything else.
bool ParseLength(const std::string& text, long* length)
{
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *length = v;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Util_PrintBanner("Fixed Length Record Converter Version 4.0");
    std::string input, output, answer;
    if (!Util_GetPaths(argc, argv, &input, &output)) return UTIL_EXIT_FAILED;
    // The length is always asked, whether or not the paths came as arguments.
    if (!Util_PromptWord("Length of Records : ", &answer)) return UTIL_EXIT_FAILED;
    long length = 0;
    if (!ParseLength(answer, &length)) {
        std::printf("\nThe record length %s is not a whole number\n", answer.c_str());
        return UTIL_EXIT_FAILED;
    }
    std::printf("\nConverting %s -> To %s\n", input.c_str(), output.c_str());
    std::FILE* in = Util_OpenInput(input);
    if (in == nullptr) return UTIL_EXIT_FAILED;
    std::FILE* out = Util_SameFile(input, output) ? nullptr : Util_CreateOutput(output);
    if (out == nullptr) {
        std::fclose(in);
        return UTIL_EXIT_FAILED;
    }
    // A length below 1 puts an LF after every byte.
    const long every = length < 1 ? 1 : length;
    long count = 0;
    const bool copied = Util_Copy(in, out, input, output, [&](unsigned char b, std::string* to) {
        to->push_back(static_cast<char>(b));
        if (++count == every) {
            to->push_back('\n');
            count = 0;
        }
    });
    std::fclose(in);
    const bool closed = Util_CloseOutput(out, output);
    return copied && closed ? UTIL_EXIT_OK : UTIL_EXIT_FAILED;
}
