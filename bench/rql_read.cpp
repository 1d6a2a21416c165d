// A generated 50 MB RQL stream of NURBS surfaces read through the tree loop, beside a plain read
// of the same file into memory and a strtod pass over its words. The last line printed is
// rql_read=R, R = the tree loop's time / the strtod pass's time (goal: within 4).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "listener/reader/client_reader.h"
#include "listener/reader/rql_adapter.h"
#include "listener/reader/rql_event.h"
#include "listener/reader/rql_reader.h"

namespace {

// Set by main before the benchmarks run and read by all three of them, since a registered
// benchmark function receives nothing but its State.
std::string g_path;

// Surfaces of 20 x 20 rational points until the file holds about 50 MB.
bool WriteStream(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "bench\nA #OBEL_RQL_V8.0.1 bench B\n<!-- StartPreProcess -->\n<!-- EndPreProcess -->\n");
    std::fprintf(f, "<ExportPkg>\n\n0 n\n0 a\nb\nc\n0 d\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 s\ns\ns\n\n");
    const int n = 20;
    // A fixed seed makes every run write the same stream, so times from separate runs can be
    // compared.
    unsigned x = 12345;
    while (std::ftell(f) < 50L * 1024 * 1024) {
        std::fprintf(f, "<NRSurf>\n\n3 4 1 0 0 3 0 0 0 0 0 %d %d\n", n, n + 4);
        // Prints a clamped cubic knot row of n + 4 whole numbers. With n = 20 that is 0 0 0 0,
        // then 1 to 16, then 17 17 17 17, which makes 24.
        for (int k = 0; k < n + 4; ++k)
            std::fprintf(f, "%d%c", k < 4 ? 0 : k >= n ? n - 3 : k - 3, k == n + 3 ? '\n' : ' ');
        std::fprintf(f, "3 0 0 0 0 0 %d %d\n", n, n + 4);
        for (int k = 0; k < n + 4; ++k)
            std::fprintf(f, "%d%c", k < 4 ? 0 : k >= n ? n - 3 : k - 3, k == n + 3 ? '\n' : ' ');
        for (int p = 0; p < n * n; ++p) {
            // Unsigned arithmetic wraps without harm here. Dropping the low 8 bits leaves at most
            // 24 bits, so the height printed below lies between 0 and about 1.68.
            x = x * 1103515245u + 12345u;
            std::fprintf(f, "%.15g %.15g %.15g %.15g\n", (p % n) * 0.37, (p / n) * 0.41, (x >> 8) * 1e-7, 1.0);
        }
        std::fprintf(f, "\n</NRSurf>\n");
    }
    std::fprintf(f, "</ExportPkg>\n");
    // fclose writes out what is still buffered, so its result belongs to the success check.
    return std::fclose(f) == 0;
}

std::vector<char> ReadAll()
{
    std::vector<char> data;
    FILE* f = std::fopen(g_path.c_str(), "rb");
    if (!f) return data;
    std::fseek(f, 0, SEEK_END);
    data.resize(static_cast<size_t>(std::ftell(f)) + 1);
    std::fseek(f, 0, SEEK_SET);
    size_t got = std::fread(data.data(), 1, data.size() - 1, f);
    // Shrinks the buffer to what was really read plus one byte, so the zero that stops strtod
    // follows the last byte of text directly.
    data.resize(got + 1);
    data[got] = '\0';
    std::fclose(f);
    return data;
}

void BM_TreeLoop(benchmark::State& state)
{
    const int classes[] = {3601, 3321};
    for (auto _ : state) {
        // Adapter and reader are built anew in each iteration, so each pass parses the stream from
        // its start. Setting them up and tearing them down is part of the measured time.
        csr_v801_RqlAdapter adapter(0, 0, 0, 0, 0, classes, 2);
        csr_Listener* list[1] = {&adapter};
        int err = 0;
        csr_ClientSideReader reader(g_path.c_str(), 4096, 1, list, 0, 0, 0, 0, 0, 0, &err);
        reader.readStream(&err);
        if (err || !reader.root() || reader.root()->childCount == 0) state.SkipWithError("the stream did not read");
        benchmark::DoNotOptimize(reader.root());
    }
}

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<char> data = ReadAll();
        benchmark::DoNotOptimize(data.data());
    }
}

void BM_StrtodPass(benchmark::State& state)
{
    for (auto _ : state) {
        // The file is read again inside the loop, so this time holds read plus conversion, as the
        // tree loop's does.
        std::vector<char> data = ReadAll();
        double sum = 0;
        char* p = data.data();
        char* end = p + data.size() - 1;
        while (p < end) {
            char* next = nullptr;
            double v = std::strtod(p, &next);
            // strtod leaves next at p when it finds no number. After the 0 of "0 n", p stands on
            // the blank: the inner loop does not move, and the ++p after it is what carries the
            // scan on to the n.
            if (next == p) {
                while (p < end && *p != ' ' && *p != '\n') ++p;
                ++p;
                continue;
            }
            sum += v;
            p = next;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The tree loop and the strtod pass must keep the same time unit, because the reporter sums times
// expressed in that unit and main divides the sums.
BENCHMARK(BM_TreeLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StrtodPass)->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    double tree = 0, strtodPass = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // Leaves out the mean and median rows that repetitions add, which would count the same
            // runs again.
            if (r.run_type != Run::RT_Iteration) continue;
            std::string name = r.benchmark_name();
            // A prefix test, because the reported name carries a suffix such as the iteration
            // count. With repetitions both sums grow alike, so their ratio still holds.
            if (name.rfind("BM_TreeLoop", 0) == 0) tree += r.GetAdjustedRealTime();
            if (name.rfind("BM_StrtodPass", 0) == 0) strtodPass += r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* tmp = std::getenv("TMPDIR");
    g_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/rql_read_" + std::to_string(getpid()) + ".rql";
    if (!WriteStream(g_path)) {
        std::fprintf(stderr, "rql_read: cannot write %s\n", g_path.c_str());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    unlink(g_path.c_str());
    std::fflush(stdout);
    // Prints 0.00 when the strtod pass gave no time, for example when a filter on the command line
    // left it out.
    std::printf("rql_read=%.2f\n", reporter.strtodPass > 0 ? reporter.tree / reporter.strtodPass : 0.0);
    return 0;
}
