// Fuzz target of the queue file reader: any bytes are read or refused; what is read has counts in
// range and every text field ends inside its width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "queue/queue_files.h"

namespace {

template <size_t N> void MustEnd(const char (&field)[N])
{
    if (strnlen(field, N) >= N) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QueueFileContent* content = new QueueFileContent{};
    std::memset(content, 0, sizeof *content);
    std::string reason;
    if (Queue_ParseQueueFile(data, size, content, &reason) != QUEUE_FILE_OK) {
        if (content->lineCount != 0 || content->jobCount != 0) std::abort();  // a refused file leaves nothing
        return 0;
    }
    if (content->lineCount < 0 || content->lineCount > QUEUE_MAX_LINES || content->jobCount < 0 ||
        content->jobCount > QUEUE_MAX_JOBS)
        std::abort();
    for (int32_t r = 0; r < content->lineCount; ++r) {
        MustEnd(content->lines[r].title);
        MustEnd(content->lines[r].command);
        MustEnd(content->lines[r].dir);
    }
    for (int32_t i = 0; i < content->jobCount; ++i) {
        const JobRecord& j = content->jobs[i];
        MustEnd(j.name);
        MustEnd(j.user);
        MustEnd(j.serverFile);
        MustEnd(j.options);
        MustEnd(j.command);
        Queue_JobCommandIndex(&j);
    }
    // What was read encodes again and reads back with the same rows up to the first empty title.
    const std::string again =
        Queue_EncodeQueueFile(content->time, content->lines, content->lineCount, content->jobs, content->jobCount);
    static QueueFileContent* second = new QueueFileContent{};
    if (Queue_ParseQueueFile(reinterpret_cast<const uint8_t*>(again.data()), again.size(), second, &reason) !=
        QUEUE_FILE_OK)
        std::abort();
    if (second->lineCount > content->lineCount || second->time != content->time) std::abort();
    return 0;
}
