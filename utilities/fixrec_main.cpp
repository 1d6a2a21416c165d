// fixrec: cuts a file of fixed-length records into lines (an LF after every record).
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "utilities/util_frame.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

// The record length as the prompt's answer gives it: a whole number in decimal, or in octal or
// hexadecimal with their prefixes, up to INT_MAX; a length below 1 puts a line feed after every
// byte, as a length of 1 does. Null when it is one; else the line that says what is wrong with it.
const char* ParseLength(const std::string& text, long* length)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0') return "\nThe record length %s is not a whole number\n";
    if ((errno == ERANGE && v > 0) || v > INT_MAX) return "\nThe record length %s is too large\n";
    *length = v < 1 ? 1 : static_cast<long>(v);
    return nullptr;
}

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    Util_PrintBanner("Fixed Length Record Converter Version 4.0");
    std::string input, output, answer;
    if (!Util_GetPaths(argc, argv, &input, &output)) return UTIL_EXIT_FAILED;
    // The length is always asked, whether or not the paths came as arguments.
    if (!Util_PromptWord("Length of Records : ", &answer)) return UTIL_EXIT_FAILED;
    long length = 0;
    if (const char* wrong = ParseLength(answer, &length)) {
        std::printf(wrong, answer.c_str());
        return UTIL_EXIT_FAILED;
    }
    std::printf("\nConverting %s -> To %s\n", input.c_str(), output.c_str());
    std::FILE* in = Util_OpenInput(input);
    if (in == nullptr) return UTIL_EXIT_FAILED;
    FileOutput out;
    if (Util_SameFile(input, output) || !Util_CreateOutput(output, &out)) {
        std::fclose(in);
        return UTIL_EXIT_FAILED;
    }
    const long every = length;
    long count = 0;
    const int copied = Util_Copy(in, &out, input, output, [&](unsigned char b, std::string* to) {
        to->push_back(static_cast<char>(b));
        if (++count == every) {
            to->push_back('\n');
            count = 0;
        }
    });
    std::fclose(in);
    if (copied != UTIL_EXIT_OK) {
        Util_DropOutput(&out);
        return copied;
    }
    return Util_CloseOutput(&out, output) ? UTIL_EXIT_OK : UTIL_EXIT_FAILED;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
