// The peak memory of an OUTPUT2 read against the size of the file it reads. Each file is made by
// the test writer (displacements, OUGV1, of that many grids in several subcases) and read by
// Op2_ReadFile into a new scratch model in a child process of its own, whose peak resident memory
// the parent takes from the operating system when it ends; then the same file widened into 8-byte
// words is read the same way. Arguments: subcases (default 3), then the grid counts (default
// 1000000 and 10000000). Each size and word width prints its file size, peak and the peak over
// the file; the last line is "op2_peak_memory peak_over_file=A at G1 grids, B at G2 grids ...;
// 8-byte words C at G1 grids, D at G2 grids ..." (0 for a read that failed).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/op2_bench.h"
#include "bench/results_bench.h"
#include "core/msg/message_output.h"
#include "interfaces/nastran/op2_reader.h"
#include "tests/support/op2_writer.h"

namespace {

// The read in a child: its peak resident bytes, or -1 when the read failed.
int64_t PeakOfRead(const std::string& dir, const std::string& path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        ResBench_CreateModel(dir + "/peak.mod");
        const int32_t read = Op2_ReadFile(path.c_str(), 0);
        const bool sets = ResBench_OutputSets() > 0;
        ModelDirect_Close(false);
        unlink((dir + "/peak.mod").c_str());
        _exit(read && sets ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return (int64_t)usage.ru_maxrss * 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t subcases = argc > 1 ? atoi(argv[1]) : 3;
    std::vector<int32_t> sizes;
    for (int i = 2; i < argc; i++) sizes.push_back(atoi(argv[i]));
    if (sizes.empty()) sizes = {1000000, 10000000};
    Msg_SetConsoleEcho(false);
    char tmpl[] = "/tmp/tarko_op2_peak_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    std::string last = "op2_peak_memory peak_over_file=", wideLast = "; 8-byte words ";
    for (size_t k = 0; k < sizes.size(); k++) {
        const std::string path = dir + "/bench.op2", widePath = dir + "/wide.op2";
        double ratio = 0, wideRatio = 0;
        auto measure = [&](const std::string& file, const char* words) {
            const int64_t bytes = ResBench_FileBytes(file);
            const int64_t peak = PeakOfRead(dir, file);
            const double r = peak > 0 && bytes > 0 ? (double)peak / (double)bytes : 0;
            std::printf("%d grids, %d subcases, %s: file %.0f MB, peak %.0f MB, %.2f times the file\n", sizes[k],
                        subcases, words, bytes / 1e6, peak / 1e6, r);
            std::fflush(stdout);
            return r;
        };
        if (Op2Bench_WriteNodalFile(path, sizes[k], subcases, {"OUGV1"})) {
            ratio = measure(path, "4-byte words");
            const bool widened = Op2Bench_WidenFile(path, widePath);
            unlink(path.c_str());
            if (widened) wideRatio = measure(widePath, "8-byte words");
            else std::printf("%d grids: the 8-byte file could not be written\n", sizes[k]);
        } else {
            std::printf("%d grids: the file could not be written\n", sizes[k]);
        }
        unlink(path.c_str());
        unlink(widePath.c_str());
        char part[96];
        std::snprintf(part, sizeof part, "%s%.2f at %d grids", k == 0 ? "" : ", ", ratio, sizes[k]);
        last += part;
        std::snprintf(part, sizeof part, "%s%.2f at %d grids", k == 0 ? "" : ", ", wideRatio, sizes[k]);
        wideLast += part;
    }
    last += wideLast;
    rmdir(dir.c_str());
    std::printf("%s\n", last.c_str());
    return 0;
}
