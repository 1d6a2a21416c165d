// welkserver: the queue server with a window. It reads "Welk.ini" beside its program file, runs the
// engine from its scan timer and shows the queue (on the display unless TARKO_HEADLESS is set or
// none opens).
#include <cstdio>
#include <cstdlib>

#include "platform/win/win_backend_x11.h"
#include "queue/ui/queue_server_window.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

static int ProgramMain(int argc, char** argv)
{
    const char* headless = std::getenv("TARKO_HEADLESS");
    if ((headless == nullptr || headless[0] == '\0') && !WinX11_Open(nullptr))
        std::fprintf(stderr, "No display could be opened: running without one.\n");
    return Queue_ServerMain(argc, argv);
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
