// STEP import speed: an assembly of 400 solids (boxes and cylinders, written by gmsh's
// OpenCASCADE kernel) read by stepconv into a part file and by gmsh -0 from the same file, each
// as a program run. Both rest on the same STEP reader, so the front end should add little: the
// last line gives stepconv's time over gmsh's (goal <= 1.25x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/records/translator_params_record.h"
#include "platform/proc/process.h"

namespace {

// The benchmarks add up their times and count their runs here, and main works out the means after
// the library has finished. Static storage is needed because the benchmark functions take no
// argument of ours.
struct BenchState {
    char dir[256];
    double stepconvSeconds, gmshSeconds;
    int stepconvRuns, gmshRuns;
};
BenchState g_bench = {{}, 0, 0, 0, 0};

// True only if the program started, was waited for and ended with the code in want. The argument
// list must end with a null pointer.
bool Run(const char* const* argv, int32_t want = 0)
{
    ProcId id;
    int32_t code = -1;
    return Proc_Start(argv, &id) == 0 && Proc_Wait(id, &code) && code == want;
}

// Gives a usable path only once main has made the scratch directory.
std::string Path(const char* name) { return std::string(g_bench.dir) + "/" + name; }

bool MakeAssembly()
{
    const std::string script = Path("make.py");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before python starts. Solids stand 3 apart and are at most 2 wide, so no two touch; the
    // parity test gives 200 boxes and 200 cylinders.
    std::ofstream(script) << "import gmsh\n"
                             "gmsh.initialize()\n"
                             "gmsh.option.setNumber('General.Terminal', 0)\n"
                             "for i in range(20):\n"
                             "    for j in range(20):\n"
                             "        if (i + j) % 2:\n"
                             "            gmsh.model.occ.addBox(3 * i, 3 * j, 0, 2, 2, 1 + (i % 3))\n"
                             "        else:\n"
                             "            gmsh.model.occ.addCylinder(3 * i + 1, 3 * j + 1, 0, 0, 0, 2, 0.8)\n"
                             "gmsh.model.occ.synchronize()\n"
                             "gmsh.write('"
                          << Path("assembly.step") << "')\ngmsh.finalize()\n";
    const char* argv[] = {"/usr/bin/python3", script.c_str(), nullptr};
    if (!Run(argv)) return false;
    StepParams p;
    // Clears the whole record, padding included, so each option not set below is written as zero.
    std::memset(&p, 0, sizeof p);
    p.head.direction = 1;
    std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", Path("assembly.step").c_str());
    std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", Path("assembly").c_str());
    std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", Path("assembly").c_str());
    p.advanced[0] = 1;  // solids, nothing else asked for
    // The record goes out as raw memory, so the program reading it must lay StepParams out in the
    // same way.
    std::ofstream(Path("params.stp"), std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
    return true;
}

double Seconds(const char* const* argv, int32_t want, bool* ok)
{
    // The clock spans starting the program, its work and its exit. Both sides carry that cost, and
    // the time means something only when *ok is true.
    auto t = std::chrono::steady_clock::now();
    *ok = Run(argv, want);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void BM_Stepconv(benchmark::State& state)
{
    const std::string params = Path("params.stp");
    const char* argv[] = {TARKO_BINARY_DIR "/stepconv", params.c_str(), nullptr};
    for (auto _ : state) {
        bool ok;
        // Here exit code 1 counts as success, unlike the gmsh run, which must end with 0.
        const double sec = Seconds(argv, 1, &ok);
        if (!ok) {
            // Returns before the sums are touched, so a failed run enters neither the time nor the
            // count.
            state.SkipWithError("stepconv failed");
            return;
        }
        state.SetIterationTime(sec);
        g_bench.stepconvSeconds += sec;
        ++g_bench.stepconvRuns;
    }
}

void BM_Gmsh(benchmark::State& state)
{
    const std::string in = Path("assembly.step"), out = Path("assembly.geo_unrolled");
    const char* argv[] = {"gmsh", "-0", in.c_str(), "-o", out.c_str(), "-v", "0", nullptr};
    for (auto _ : state) {
        bool ok;
        const double sec = Seconds(argv, 0, &ok);
        if (!ok) {
            state.SkipWithError("gmsh failed");
            return;
        }
        state.SetIterationTime(sec);
        g_bench.gmshSeconds += sec;
        ++g_bench.gmshRuns;
    }
}

// Manual time makes the library report what SetIterationTime was given.
BENCHMARK(BM_Stepconv)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gmsh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // mkdtemp replaces the six X characters in place, so from then on g_bench.dir holds the real
    // name that Path builds on.
    std::snprintf(g_bench.dir, sizeof g_bench.dir, "/tmp/stepconv_bench_XXXXXX");
    if (!mkdtemp(g_bench.dir)) return 1;
    if (!MakeAssembly()) {
        std::fprintf(stderr, "gmsh could not write the assembly\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The mean over the runs that succeeded, or 0 if there were none. The ratio below is likewise
    // guarded against a zero gmsh time.
    const double a = g_bench.stepconvRuns > 0 ? g_bench.stepconvSeconds / g_bench.stepconvRuns : 0;
    const double b = g_bench.gmshRuns > 0 ? g_bench.gmshSeconds / g_bench.gmshRuns : 0;
    std::printf("stepconv %.3f s, gmsh -0 %.3f s for 400 solids: %.2fx gmsh (goal <= 1.25x)\n", a, b,
                b > 0 ? a / b : 0);
    // Comes last, because both benchmarks take their input from this directory.
    const char* rm[] = {"rm", "-rf", g_bench.dir, nullptr};
    Run(rm);
    return 0;
}
