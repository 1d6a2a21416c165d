// STL import speed: a binary STL of a wavy grid surface (1,000,000 triangles by default) imported by
// Stl_ReadFile with merging and gap closing on, side by side in the same run with meshio's reading
// of the same file (which does not merge). The last line: ratio is our time over meshio's (3 or
// less is the goal). An optional argument gives the number of triangles.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/cad_files/stl_file.h"
#include "platform/proc/process.h"

namespace {

bool Run(const char* const* argv)
{
    ProcId id;
    int32_t code = -1;
    return Proc_Start(argv, &id) == 0 && Proc_Wait(id, &code) && code == 0;
}

double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// An n x n grid of quads, two triangles each, on z = 0.1 sin x cos y.
bool WriteGrid(const std::string& path, int n)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    char header[80] = "grid";
    const uint32_t count = uint32_t(2 * n * n);
    std::fwrite(header, 1, 80, f);
    std::fwrite(&count, 4, 1, f);
    auto z = [](double x, double y) { return float(0.1 * std::sin(x) * std::cos(y)); };
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            const float x0 = float(i) * 0.01f, x1 = float(i + 1) * 0.01f, y0 = float(j) * 0.01f,
                        y1 = float(j + 1) * 0.01f;
            const float tri[2][12] = {{0, 0, 1, x0, y0, z(x0, y0), x1, y0, z(x1, y0), x1, y1, z(x1, y1)},
                                      {0, 0, 1, x0, y0, z(x0, y0), x1, y1, z(x1, y1), x0, y1, z(x0, y1)}};
            for (const auto& t : tri) {
                std::fwrite(t, 4, 12, f);
                std::fwrite("\0\0", 1, 2, f);
            }
        }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const long triangles = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int n = std::max(1, int(std::lround(std::sqrt(triangles / 2.0))));
    char dir[] = "/tmp/tarko_stl_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    const std::string folder = dir, stl = folder + "/grid.stl", model = folder + "/grid.mod";
    if (!WriteGrid(stl, n)) return 1;

    Msg_SetConsoleEcho(false);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = -25;
    settings.maxCacheLabel = 10000000;
    if (!ModelDirect_Create(model.c_str(), &settings)) return 1;
    auto t = std::chrono::steady_clock::now();
    StlImportCounts counts{};
    Stl_ReadFile(stl.c_str(), StlImportOptions{}, &counts);
    const double ours = Since(t);
    ModelDirect_Close(false);

    const std::string script = folder + "/meshio_time.py", out = folder + "/meshio_time.txt";
    {
        std::ofstream s(script);
        s << "import sys, time\nimport meshio\nt = time.perf_counter()\nm = meshio.read(sys.argv[1])\n"
             "open(sys.argv[2], 'w').write('%f %d' % (time.perf_counter() - t, sum(len(c.data) for c in m.cells)))\n";
    }
    const char* py[] = {"/usr/bin/python3", script.c_str(), stl.c_str(), out.c_str(), nullptr};
    const bool meshioOk = Run(py);
    double theirs = 0;
    long long cells = 0;
    if (std::FILE* f = std::fopen(out.c_str(), "r")) {
        if (std::fscanf(f, "%lf %lld", &theirs, &cells) != 2) theirs = 0;
        std::fclose(f);
    }
    std::printf("stl_vs_meshio facets=%d elements=%d meshio_cells=%lld ours_s=%.2f meshio_s=%.2f%s\n", counts.facets,
                counts.elements, cells, ours, theirs, meshioOk ? "" : " (meshio failed)");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("stl_vs_meshio ratio=%.2f\n", theirs > 0 ? ours / theirs : 0.0);
    return 0;
}
