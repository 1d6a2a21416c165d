// Fuzz target of the client's forwarded command line: any bytes as the character messages a
// second client sends (a NUL ends a text, index 0 starts the next). A hand-over taken from them
// must fit its fields, and the buffer must never be overrun.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "queue/queue_client_jobs.h"
#include "queue/ui/queue_client_forward.h"

namespace {

// The client names an over-long line on the standard error when its closing NUL arrives: that one
// call writes to /dev/null instead, so that a run does not print a line per input.
void ForwardQuietly(size_t index, int8_t ch)
{
    static const int nul = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::fflush(stderr);
    const int saved = nul >= 0 ? dup(2) : -1;
    if (saved >= 0) dup2(nul, 2);
    Queue_OnForwardedChar(0, index, ch);
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Queue_ResetClientSession();
    size_t index = 0;
    for (size_t k = 0; k <= size; ++k) {
        const int8_t ch = k < size ? static_cast<int8_t>(data[k]) : 0;
        if (ch == 0 && index + 1 >= QUEUE_FORWARD_BUFFER) ForwardQuietly(index, ch);
        else Queue_OnForwardedChar(0, index, ch);
        index = ch == 0 ? 0 : index + 1;
        const QueueClientSession* s = Queue_ClientSession();
        if (strnlen(s->handedFile, sizeof s->handedFile) >= sizeof s->handedFile) std::abort();
    }
    return 0;
}
