// welkclient: the queue client. With "-cmd" and a file path it writes the list of analysis formats
// the main program asks for into that file and ends.
#include <cstdio>
#include <cstring>

#include "queue/queue_client_jobs.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "-cmd") == 0) {
        if (Queue_WriteFormatList(argv[2])) return 0;
        std::fprintf(stderr, "welkclient: unable to write the format list %s\n", argv[2]);
        return 1;
    }
    std::fprintf(stderr, "welkclient: the client window is not available in this build; use -cmd \"file\"\n");
    return 2;
}
