// modconv_71 and modconv_70: one source, the model layout chosen when the program is built.
#include <cstdlib>

#include "platform/win/win_backend_x11.h"
#include "converters/current/conv_program.h"
#include "interfaces/neutral/neu_blocks.h"
#include "views/view_record_ops.h"
#include "core/msg/message_output.h"

#ifndef CONV_MODEL_LAYOUT
#define CONV_MODEL_LAYOUT 71
#endif

namespace {

// A view read from a neutral file starts from the main program's defaults, never from the view
// library (the converters read no preferences, so none is named).
void ConvMain_InitDefaultView(ViewRecord* view, int32_t) { View_InitDefault(view, 0); }

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    // The status window on the display, unless the run is asked to go without one.
    const char* headless = std::getenv("TARKO_HEADLESS");
    if (headless == nullptr || headless[0] == '\0') WinX11_Open(nullptr);
    Neu_InstallViewHooks(NeuViewHooks{ConvMain_InitDefaultView});
    return Conv_WinMain(argc, argv, CONV_MODEL_LAYOUT);
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv) { return Msg_ToolStatus(ProgramMain(argc, argv)); }
