// fortcc: turns a text with form feeds into Fortran carriage-control text: every line after the
// first starts with a blank (single spacing), and a form feed starts a new line with "1" (new page).
#include "utilities/util_frame.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

static int ProgramMain(int argc, char** argv)
{
    Util_PrintBanner("Fortran Carriage Control Converter Version 4.2");
    std::string input, output;
    if (!Util_GetPaths(argc, argv, &input, &output)) return UTIL_EXIT_FAILED;
    std::printf("\nConverting %s -> To %s\n", input.c_str(), output.c_str());
    std::FILE* in = Util_OpenInput(input);
    if (in == nullptr) return UTIL_EXIT_FAILED;
    FileOutput out;
    if (Util_SameFile(input, output) || !Util_CreateOutput(output, &out)) {
        std::fclose(in);
        return UTIL_EXIT_FAILED;
    }
    const int copied = Util_Copy(in, &out, input, output, [](unsigned char b, std::string* to) {
        if (b == '\n') to->append("\n ");
        else if (b == '\f') to->append("\r\n1");
        else to->push_back(static_cast<char>(b));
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
