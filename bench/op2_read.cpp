// The OUTPUT2 reader against a raw read of the same file and against a small independent reader
// in Python with numpy. The file is made by the test writer: 200,000 grids, 20 subcases of
// displacements (OUGV1) and constraint forces (OQG1), about 260 MB. Times:
//   raw    the file read whole in 1 MB blocks, every word added up;
//   read   Op2_ReadFile into a new scratch model (sets, vectors, one record per value, finishing);
//   peer   bench/op2_read_peer.py over the same file, the interpreter's start included.
// Arguments: grids and subcases (defaults 200000 and 20). With "elements" first, the file holds
// instead CQUAD4 stresses with corner output (OES1X, 87 words an element) of that many elements
// and subcases (defaults 200000 and 2). The last line printed is
// "op2_read raw_ratio=R peer_ratio=P" (read over raw, read over peer: the median of three runs, each
// read over the others of its run; the times printed are medians too).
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

constexpr int32_t CORNER_PLATE_WIDTH = 87;
constexpr int32_t CORNER_PLATE_TYPE = 144;

bool WriteElementFile(const std::string& path, int32_t elements, int32_t subcases)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    Op2Writer w;
    w.sink = f;
    w.Start();
    std::vector<uint32_t> data((size_t)elements * CORNER_PLATE_WIDTH);
    w.BeginBlock("OES1X");
    for (int32_t sc = 1; sc <= subcases; sc++) {
        for (int32_t e = 0; e < elements; e++) {
            uint32_t* d = data.data() + (size_t)e * CORNER_PLATE_WIDTH;
            d[0] = (uint32_t)((e + 1) * 10 + 1);
            for (int32_t k = 1; k < CORNER_PLATE_WIDTH; k++)
                d[k] = Op2Writer::F((float)sc * 0.001f * (float)(e + 1) + (float)k);
        }
        std::vector<uint32_t> ident = Op2Writer::Ident(1, 5, sc, 0, 0, 0, 1, CORNER_PLATE_WIDTH, "BENCHMARK");
        ident[2] = CORNER_PLATE_TYPE;
        w.Pair(ident, data);
    }
    w.EndBlock();
    w.Flush(true);
    return fclose(f) == 0;
}

double RawRead(const std::string& path, uint64_t* sum)
{
    const double t0 = ResBench_Now();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::vector<uint32_t> buf(1 << 18);
    size_t n;
    uint64_t s = 0;
    while ((n = fread(buf.data(), 4, buf.size(), f)) > 0)
        for (size_t i = 0; i < n; i++) s += buf[i];
    fclose(f);
    *sum = s;
    return ResBench_Now() - t0;
}

double ReaderRead(const std::string& dir, const std::string& path)
{
    int32_t sets = 0;
    const double t = ResBench_TimeInModel(
        dir + "/op2_read.mod", [] { return true; }, [&] { Op2_ReadFile(path.c_str(), 0); },
        [&] { sets = ResBench_OutputSets(); });
    return sets > 0 ? t : -1;
}

double PeerRead(const std::string& script, const std::string& path)
{
    const double t0 = ResBench_Now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (FILE* devnull = freopen("/dev/null", "w", stdout)) (void)devnull;
        execl("/usr/bin/python3", "python3", script.c_str(), path.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double t = ResBench_Now() - t0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool elements = argc > 1 && std::string(argv[1]) == "elements";
    if (elements) {
        argc--;
        argv++;
    }
    const int32_t grids = argc > 1 ? atoi(argv[1]) : 200000;
    const int32_t subcases = argc > 2 ? atoi(argv[2]) : elements ? 2 : 20;
    Msg_SetConsoleEcho(false);
    char tmpl[] = "/tmp/tarko_op2_read_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string path = dir + "/bench.op2";
    if (!(elements ? WriteElementFile(path, grids, subcases) : Op2Bench_WriteNodalFile(path, grids, subcases, {"OUGV1", "OQG1"}))) return 1;
    std::string script = std::string(TARKO_SOURCE_DIR) + "/bench/op2_read_peer.py";
    ResBenchRuns runs;
    int64_t modelBytes = 0;
    std::vector<double> peers, peerRatios;
    uint64_t sum = 0;
    for (int32_t run = 0; run < 3; run++) {
        const double r = RawRead(path, &sum);
        const double o = ReaderRead(dir, path);
        modelBytes = g_resBenchStepBytes;
        const double p = PeerRead(script, path);
        if (r < 0 || o < 0 || p < 0) {
            std::printf("op2_read failed (raw %.3f, read %.3f, peer %.3f)\n", r, o, p);
            return 1;
        }
        runs.Add(r, o);
        peers.push_back(p);
        peerRatios.push_back(o / p);
    }
    const double raw = ResBench_Median(runs.raw), read = ResBench_Median(runs.read), peer = ResBench_Median(peers);
    std::printf("file %.1f MB: raw %.3f s, Op2_ReadFile %.3f s, numpy peer %.3f s (sum %llu)\n",
                elements ? (double)grids * CORNER_PLATE_WIDTH * 4.0 * subcases / 1e6
                         : (double)(grids * 8.0 * 4 * subcases * 2) / 1e6,
                raw, read, peer, (unsigned long long)sum);
    ResBench_PrintFloor("op2_read", ResBench_FileBytes(path), modelBytes, read, 0);
    unlink(path.c_str());
    rmdir(dir.c_str());
    std::printf("op2_read raw_ratio=%.2f peer_ratio=%.2f\n", ResBench_MedianRatio(runs), ResBench_Median(peerRatios));
    return 0;
}
