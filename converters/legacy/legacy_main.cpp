// modconv_60, modconv_50, modconv_45 and modconv_44: one source, the version chosen when built.
#include <cstdlib>

#include "platform/win/win_backend_x11.h"
#include "converters/legacy/legacy_program.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

#ifndef LEGACY_MODEL_VERSION
#define LEGACY_MODEL_VERSION 60
#endif

static int ProgramMain(int argc, char** argv)
{
    // The status window on the display, unless the run is asked to go without one.
    const char* headless = std::getenv("TARKO_HEADLESS");
    if (headless == nullptr || headless[0] == '\0') WinX11_Open(nullptr);
    return Legacy::Conv_WinMain(argc, argv, LEGACY_MODEL_VERSION);
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
