// welkclient: the queue client. With "-cmd" and a file path it writes the list of analysis formats
// the main program asks for into that file and ends; otherwise it opens its window (on the display
// unless TARKO_HEADLESS is set or none opens).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/win_backend_x11.h"
#include "queue/queue_client_jobs.h"
#include "queue/ui/queue_client_window.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

static int ProgramMain(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "-cmd") == 0) {
        if (Queue_WriteFormatList(argv[2])) return 0;
        const int err = errno;
        if (err == ENXIO)  // a FIFO that no program reads
            std::fprintf(stderr, "welkclient: unable to write the format list %s: no program reads FIFO %s\n", argv[2],
                         argv[2]);
        else
            std::fprintf(stderr, "welkclient: unable to write the format list %s: %s\n", argv[2],
                         std::strerror(err != 0 ? err : EIO));
        return 1;
    }
    const char* headless = std::getenv("TARKO_HEADLESS");
    if ((headless == nullptr || headless[0] == '\0') && !WinX11_Open(nullptr))
        std::fprintf(stderr, "No display could be opened: running without one.\n");
    return Queue_ClientMain(argc, argv);
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
