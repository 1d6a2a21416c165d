// Fuzz target of the server's scan: any bytes as a request file in a scratch queue folder, with
// an input file beside it, scanned with the process starter replaced by a recorder. Nothing may
// appear outside the queue folder, and only the configured program may be asked to start.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/proc/process.h"
#include "queue/queue_engine.h"
#include "queue/queue_files.h"
#include "queue/queue_state.h"

namespace {

int32_t Record(const char* const* argv, const char* folder, int32_t* process)
{
    if (std::strcmp(argv[0], "solve") != 0) std::abort();
    (void)folder;
    *process = 1;
    return 0;
}

int32_t Ended(int32_t, int32_t*, int32_t*) { return PROC_ENDED; }

void Quiet(const char*) {}

int64_t Clock() { return 1700000000; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tarko_fuzz_queue_" + std::to_string(getpid()));
    static const QueueProcessOps ops = {Record, Ended};
    const std::filesystem::path q = root / "q";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(q / "base");
    Queue_ResetState();
    Queue_SetProcessOps(&ops);
    Queue_SetClock(Clock);
    Queue_SetMessageOutput(Quiet);
    QueueServerState* s = Queue_Server();
    std::snprintf(s->queDir, sizeof s->queDir, "%s", q.c_str());
    s->queNumJob = 3;
    std::snprintf(s->lines[0].title, sizeof s->lines[0].title, "Solve");
    std::snprintf(s->lines[0].command, sizeof s->lines[0].command, "solve %%p %%b");
    std::snprintf(s->lines[1].title, sizeof s->lines[1].title, "Based");
    std::snprintf(s->lines[1].command, sizeof s->lines[1].command, "solve");
    std::snprintf(s->lines[1].dir, sizeof s->lines[1].dir, "%s", (q / "base").c_str());
    {
        std::ofstream(q / "fuzz.job", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        std::ofstream(q / "in.dat") << "deck\n";
    }
    Queue_ScanJobFiles();
    Queue_ScanJobFiles();
    // Everything the scan made lies in the queue folder.
    for (const auto& e : std::filesystem::directory_iterator(root, ec))
        if (e.path().filename() != "q") std::abort();
    Queue_SetProcessOps(nullptr);
    Queue_SetClock(nullptr);
    Queue_SetMessageOutput(nullptr);
    return 0;
}
