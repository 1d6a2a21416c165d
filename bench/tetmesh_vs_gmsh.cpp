// Tetrahedral meshing speed: the same closed surfaces (about 20k triangles, made by gmsh -2 from
// the test fixtures) filled with tetrahedra by tetmeshtool (the mesher library) and by gmsh -3,
// each as a program run from the same surface file. Reports tetrahedra per second of each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/proc/process.h"

namespace {

struct Surface {
    const char* fixture;
    const char* scale;  // mesh size factor giving about 20k surface triangles
};
const Surface SURFACES[] = {{"cylinder", "0.19"}, {"plate_hole", "0.27"}};

struct BenchState {
    char dir[256];
    double tetmeshTets, tetmeshSeconds, gmshTets, gmshSeconds;
};
BenchState g_bench = {{}, 0, 0, 0, 0};

bool Run(const char* const* argv)
{
    ProcId id;
    int32_t code = -1;
    return Proc_Start(argv, &id) == 0 && Proc_Wait(id, &code) && code == 0;
}

std::string Path(const char* name, const char* ext) { return std::string(g_bench.dir) + "/" + name + ext; }

// Counts the tetrahedra (type 4) of a format-2 mesh file.
long long CountTets(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    bool elements = false;
    long long n = 0;
    while (std::getline(in, line)) {
        if (line.rfind("$Elements", 0) == 0) {
            elements = true;
            std::getline(in, line);
            continue;
        }
        if (line.rfind("$EndElements", 0) == 0) break;
        if (elements) {
            std::istringstream f(line);
            long long id, type;
            if (f >> id >> type && type == 4) ++n;
        }
    }
    return n;
}

bool MakeSurface(const Surface& s)
{
    std::string geo = std::string(TARKO_SOURCE_DIR "/tests/fixtures/tetmesh/") + s.fixture + ".geo";
    std::string out = Path(s.fixture, ".msh");
    const char* argv[] = {"gmsh", "-2",        "-format",   "msh22", "-clscale", s.scale,
                          "-o",   out.c_str(), geo.c_str(), "-v",    "0",        nullptr};
    if (!Run(argv)) return false;
    std::ofstream merge(Path(s.fixture, "_vol.geo"));
    merge << "Merge \"" << out << "\";\nSurface Loop(1) = Surface{:};\nVolume(1) = {1};\n";
    return true;
}

double Seconds(const char* const* argv, bool* ok)
{
    auto t = std::chrono::steady_clock::now();
    *ok = Run(argv);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void BM_Tetmesh(benchmark::State& state)
{
    const Surface& s = SURFACES[state.range(0)];
    std::string in = Path(s.fixture, ".msh"), out = Path(s.fixture, "_tetmesh.msh");
    const char* argv[] = {TARKO_BINARY_DIR "/tetmeshtool", in.c_str(), out.c_str(), nullptr};
    for (auto _ : state) {
        bool ok;
        double sec = Seconds(argv, &ok);
        if (!ok) {
            state.SkipWithError("tetmeshtool failed");
            return;
        }
        state.SetIterationTime(sec);
        double tets = static_cast<double>(CountTets(out));
        g_bench.tetmeshTets += tets;
        g_bench.tetmeshSeconds += sec;
        state.counters["tets"] = tets;
        state.counters["tets_per_s"] = tets / sec;
    }
}

void BM_Gmsh(benchmark::State& state)
{
    const Surface& s = SURFACES[state.range(0)];
    std::string geo = Path(s.fixture, "_vol.geo"), out = Path(s.fixture, "_gmsh.msh");
    const char* argv[] = {"gmsh", "-3", "-format", "msh22", "-o", out.c_str(), geo.c_str(), "-v", "0", nullptr};
    for (auto _ : state) {
        bool ok;
        double sec = Seconds(argv, &ok);
        if (!ok) {
            state.SkipWithError("gmsh failed");
            return;
        }
        state.SetIterationTime(sec);
        double tets = static_cast<double>(CountTets(out));
        g_bench.gmshTets += tets;
        g_bench.gmshSeconds += sec;
        state.counters["tets"] = tets;
        state.counters["tets_per_s"] = tets / sec;
    }
}

BENCHMARK(BM_Tetmesh)->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gmsh)->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    std::snprintf(g_bench.dir, sizeof g_bench.dir, "/tmp/tetmesh_bench_XXXXXX");
    if (!mkdtemp(g_bench.dir)) return 1;
    for (const Surface& s : SURFACES)
        if (!MakeSurface(s)) {
            std::fprintf(stderr, "gmsh could not make the surface of %s\n", s.fixture);
            return 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double a = g_bench.tetmeshSeconds > 0 ? g_bench.tetmeshTets / g_bench.tetmeshSeconds : 0;
    double b = g_bench.gmshSeconds > 0 ? g_bench.gmshTets / g_bench.gmshSeconds : 0;
    std::printf("tetmesh %.0f tets/s, gmsh -3 %.0f tets/s: %.2fx gmsh (goal >= 1x)\n", a, b, b > 0 ? a / b : 0);
    const char* rm[] = {"rm", "-rf", g_bench.dir, nullptr};
    Run(rm);
    return 0;
}
