// Fuzz target of the client's forwarded command line: any bytes as the character messages a
// second client sends (a NUL ends a text, index 0 starts the next). A hand-over taken from them
// must fit its fields, and the buffer must never be overrun.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "queue/queue_client_jobs.h"
#include "queue/ui/queue_client_forward.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Queue_ResetClientSession();
    size_t index = 0;
    for (size_t k = 0; k <= size; ++k) {
        const int8_t ch = k < size ? static_cast<int8_t>(data[k]) : 0;
        Queue_OnForwardedChar(0, index, ch);
        index = ch == 0 ? 0 : index + 1;
        const QueueClientSession* s = Queue_ClientSession();
        if (strnlen(s->handedFile, sizeof s->handedFile) >= sizeof s->handedFile) std::abort();
    }
    return 0;
}
