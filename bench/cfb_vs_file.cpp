// 4096-byte page traffic into one 256 MB compound-file stream, side by side with the same traffic
// on a plain file: sequential writes (the file built from nothing), sequential reads, random reads
// and random overwrites. The last line printed is cfb_vs_file=R, R = our total time / the file's.
#include "platform/cfb/cfb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times pairs of benchmarks, one on a compound-file stream and its twin on a plain file, and
// reduces them to one ratio. main first has BenchSetUp make a scratch folder, the page and the
// page order, then builds rw.mod and rw.bin untimed; the read and overwrite benchmarks open these
// and fail without them. The sequential writes build their own seq files anew in each iteration.
// SumReporter sorts the times by the prefix of the benchmark's name, so a new pair must keep the
// BM_Cfb and BM_File prefixes.
constexpr size_t kPage = 4096;
// 268,435,456 / 4096 = 65,536 pages.
constexpr uint32_t kPages = 256u * 1024 * 1024 / kPage;

// Filled by BenchSetUp before the first benchmark runs and only read after that, so both twins see
// the same page and the same order.
struct BenchState {
    std::string dir;
    std::vector<uint32_t> order;  // a fixed random permutation of the pages
    std::vector<uint8_t> page;
} g_bench;

std::string BenchPath(const char* name) { return g_bench.dir + "/" + name; }

void BenchSetUp()
{
    const char* tmp = getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the final name into its argument, hence the
    // writable, zero-terminated copy below.
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/cfbbench.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        perror("mkdtemp");
        exit(1);
    }
    g_bench.dir = buf.data();
    g_bench.order.resize(kPages);
    for (uint32_t i = 0; i < kPages; i++) g_bench.order[i] = i;
    // The seed is fixed so that each run visits the pages in the same order. It must not be zero:
    // the shifts and XORs below would then give zero for ever.
    uint64_t x = 88172645463325252ull;
    // A Fisher-Yates shuffle from the top down: page i swaps with one of 0 to i, itself included.
    // The result holds each page exactly once, so random traffic moves as many bytes as
    // sequential.
    for (uint32_t i = kPages - 1; i > 0; i--) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::swap(g_bench.order[i], g_bench.order[x % (i + 1)]);
    }
    g_bench.page.assign(kPage, 0x5A);
}

void BenchFail(benchmark::State& state, const char* what) { state.SkipWithError(what); }

// Builds the whole stream page by page in a new file, as a growing model does.
bool CfbBuild(const std::string& path)
{
    // The pointers start null so that the cleanup below closes only what was opened.
    CfbStorage* root = nullptr;
    CfbStorage* mod = nullptr;
    CfbStream* s = nullptr;
    if (Cfb_CreateFile(path.c_str(), &root) != CFB_OK) return false;
    bool ok = Cfb_CreateStorage(root, "Mod00000", &mod) == CFB_OK && Cfb_CreateStream(mod, "DBData", &s) == CFB_OK;
    for (uint32_t i = 0; ok && i < kPages; i++)
        ok = Cfb_WriteStream(s, uint64_t(i) * kPage, g_bench.page.data(), kPage) == CFB_OK;
    if (s) Cfb_CloseStream(s);
    if (mod) Cfb_CloseStorage(mod);
    // The close stands before ok so that it runs even after a failed write, and its own failure
    // fails the build too.
    return Cfb_CloseStorage(root) == CFB_OK && ok;
}

bool FileBuild(const std::string& path)
{
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (uint32_t i = 0; ok && i < kPages; i++)
        ok = pwrite(fd, g_bench.page.data(), kPage, off_t(i) * kPage) == ssize_t(kPage);
    return close(fd) == 0 && ok;
}

// Earlier writes still on their way to the disk would slow whichever benchmark comes next.
void BenchSettle(benchmark::State& state)
{
    // The wait for the disk happens with the timer stopped and so is not counted.
    state.PauseTiming();
    sync();
    state.ResumeTiming();
}

void BM_CfbSeqWrite(benchmark::State& state)
{
    for (auto _ : state) {
        BenchSettle(state);
        if (!CfbBuild(BenchPath("seq.mod"))) BenchFail(state, "compound file write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPages * kPage);
}

void BM_FileSeqWrite(benchmark::State& state)
{
    for (auto _ : state) {
        BenchSettle(state);
        if (!FileBuild(BenchPath("seq.bin"))) BenchFail(state, "file write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPages * kPage);
}

// Page traffic on an existing stream or file; random follows the fixed permutation.
void CfbPages(benchmark::State& state, bool write, bool random)
{
    CfbStorage* root = nullptr;
    CfbStorage* mod = nullptr;
    CfbStream* s = nullptr;
    if (Cfb_OpenFile(BenchPath("rw.mod").c_str(), CFB_OPEN_READWRITE, &root) != CFB_OK ||
        Cfb_OpenStorage(root, "Mod00000", &mod) != CFB_OK || Cfb_OpenStream(mod, "DBData", &s) != CFB_OK) {
        BenchFail(state, "cannot open the compound file");
        return;
    }
    std::vector<uint8_t> buf(kPage);
    for (auto _ : state) {
        BenchSettle(state);
        for (uint32_t i = 0; i < kPages; i++) {
            // Widened before multiplying, to give a 64-bit byte offset; the last page starts at
            // 65,535 * 4096 = 268,431,360.
            uint64_t off = uint64_t(random ? g_bench.order[i] : i) * kPage;
            size_t got = 0;
            int32_t rc = write ? Cfb_WriteStream(s, off, g_bench.page.data(), kPage)
                               : Cfb_ReadStream(s, off, buf.data(), kPage, &got);
            // A read that succeeds but returns fewer bytes than a page is a failure as well; got
            // is not looked at for writes.
            if (rc != CFB_OK || (!write && got != kPage)) {
                BenchFail(state, "page traffic failed");
                break;
            }
        }
        // Inside the timed loop, so the flush counts as part of the overwrite time.
        if (write) Cfb_Flush(root);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPages * kPage);
    Cfb_CloseStream(s);
    Cfb_CloseStorage(mod);
    Cfb_CloseStorage(root);
}

void FilePages(benchmark::State& state, bool write, bool random)
{
    // Without O_CREAT: the file must already be there, built by main.
    int fd = open(BenchPath("rw.bin").c_str(), O_RDWR);
    if (fd < 0) {
        BenchFail(state, "cannot open the file");
        return;
    }
    std::vector<uint8_t> buf(kPage);
    for (auto _ : state) {
        BenchSettle(state);
        for (uint32_t i = 0; i < kPages; i++) {
            off_t off = off_t(random ? g_bench.order[i] : i) * off_t(kPage);
            ssize_t n = write ? pwrite(fd, g_bench.page.data(), kPage, off) : pread(fd, buf.data(), kPage, off);
            // Catches both an error (-1) and a short transfer.
            if (n != ssize_t(kPage)) {
                BenchFail(state, "page traffic failed");
                break;
            }
        }
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPages * kPage);
    close(fd);
}

void BM_CfbSeqRead(benchmark::State& state) { CfbPages(state, false, false); }
void BM_FileSeqRead(benchmark::State& state) { FilePages(state, false, false); }
void BM_CfbRandRead(benchmark::State& state) { CfbPages(state, false, true); }
void BM_FileRandRead(benchmark::State& state) { FilePages(state, false, true); }
void BM_CfbRandWrite(benchmark::State& state) { CfbPages(state, true, true); }
void BM_FileRandWrite(benchmark::State& state) { FilePages(state, true, true); }

// The fixed count gives both twins of a pair the same work, where the library would otherwise
// choose a count for each by its speed.
BENCHMARK(BM_CfbSeqWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileSeqWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CfbSeqRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileSeqRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CfbRandRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileRandRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CfbRandWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileRandWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints as usual and adds up the real time of our runs and of the plain-file runs.
class SumReporter : public benchmark::ConsoleReporter {
public:
    SumReporter() : ConsoleReporter(OO_Tabular) {}  // no colour codes, so the last line is plain
    double cfb = 0, file = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // With repetitions the library also reports means and medians; adding those would
            // count the same runs twice.
            if (r.run_type != Run::RT_Iteration) continue;
            std::string name = r.benchmark_name();
            // The time of one iteration in the run's own unit. The sums hold only while all
            // benchmarks are registered in the same unit, here milliseconds.
            double t = r.GetAdjustedRealTime();
            if (name.rfind("BM_Cfb", 0) == 0) cfb += t;
            if (name.rfind("BM_File", 0) == 0) file += t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchSetUp();
    if (!CfbBuild(BenchPath("rw.mod")) || !FileBuild(BenchPath("rw.bin"))) {
        fprintf(stderr, "cfb_vs_file: cannot build the test files in %s\n", g_bench.dir.c_str());
        return 1;
    }
    SumReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A filter may have left out the sequential writes; unlink then just fails on the seq files.
    // The files go first because rmdir removes only an empty folder.
    for (const char* f : {"rw.mod", "rw.bin", "seq.mod", "seq.bin"}) unlink(BenchPath(f).c_str());
    rmdir(g_bench.dir.c_str());
    fflush(stdout);
    // For example, 900 ms against 600 ms prints 1.50; 0.00 means that no plain-file run was timed.
    printf("cfb_vs_file=%.2f\n", reporter.file > 0 ? reporter.cfb / reporter.file : 0.0);
    return 0;
}
