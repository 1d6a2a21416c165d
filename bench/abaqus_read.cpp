// Deck reading speed: a gmsh-written deck of hexahedra (100 x 100 x 100 = 1,000,000 C3D8 elements)
// read by Abq_ReadModel into a scratch model, side by side in the same run with meshio's reading of
// the same deck and a plain read of the file. The last line: ratio_meshio is meshio's time over
// ours (our rate over meshio's: 2 or more is the goal), raw is our time over the plain read's.
// An optional argument gives the divisions per edge (30 for a quick run); a second names a deck to
// read instead of meshing.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "interfaces/abaqus/abaqus_reader.h"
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

long long CountRecords(int32_t type)
{
    long long n = 0;
    n += Db_CountRecords(type);
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const int divisions = argc > 1 ? std::atoi(argv[1]) : 100;
    const char* givenDeck = argc > 2 ? argv[2] : nullptr;
    char dir[] = "/tmp/tarko_abaqus_read_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    const std::string folder = dir, geo = folder + "/box.geo", model = folder + "/box.mod";
    const std::string deck = givenDeck ? std::string(givenDeck) : folder + "/box.inp";
    {
        std::ofstream g(geo);
        g << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nTransfinite Curve{:}=" << divisions + 1
          << ";\nTransfinite Surface{:};\nRecombine Surface{:};\nTransfinite Volume{1};\nPhysical Volume(1)={1};\n";
    }
    if (givenDeck == nullptr) {
        std::printf("meshing with gmsh...\n");
        std::fflush(stdout);
        const char* mesh[] = {"gmsh", "-3", geo.c_str(),  "-format", "inp", "-nt",
                              "4",    "-o", deck.c_str(), "-v",      "0",   nullptr};
        if (!Run(mesh)) {
            std::printf("gmsh could not make the deck\n");
            return 1;
        }
    }

    // the plain read: every byte of the deck through a buffer
    auto t = std::chrono::steady_clock::now();
    long long bytes = 0;
    {
        std::FILE* f = std::fopen(deck.c_str(), "rb");
        if (f == nullptr) return 1;
        static char buffer[1 << 16];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes += static_cast<long long>(n);
        std::fclose(f);
    }
    const double rawSeconds = Since(t);

    Msg_SetConsoleEcho(false);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = -25;
    settings.maxCacheLabel = 10000000;
    if (!ModelDirect_Create(model.c_str(), &settings)) return 1;
    t = std::chrono::steady_clock::now();
    Abq_ReadModel(deck.c_str());
    const double readerSeconds = Since(t);
    const long long elements = CountRecords(DBT_ELEMENT), nodes = CountRecords(DBT_NODE);
    ModelDirect_Close(false);

    // meshio times its own read, without the interpreter's start
    const std::string script = folder + "/meshio_time.py", out = folder + "/meshio_time.txt";
    {
        std::ofstream s(script);
        s << "import sys, time\nimport meshio\nt = time.perf_counter()\nm = meshio.read(sys.argv[1], file_format='abaqus')\n"
             "open(sys.argv[2], 'w').write('%f %d' % (time.perf_counter() - t, sum(len(c.data) for c in m.cells)))\n";
    }
    const char* py[] = {"/usr/bin/python3", script.c_str(), deck.c_str(), out.c_str(), nullptr};
    const bool meshioOk = Run(py);
    double meshioSeconds = 0.0;
    long long meshioCells = 0;
    if (std::FILE* f = std::fopen(out.c_str(), "r")) {
        if (std::fscanf(f, "%lf %lld", &meshioSeconds, &meshioCells) != 2) meshioSeconds = 0.0;
        std::fclose(f);
    }

    std::printf(
        "abaqus_read bytes=%lld nodes=%lld elements=%lld meshio_cells=%lld reader_s=%.2f meshio_s=%.2f raw_s=%.3f%s\n",
        bytes, nodes, elements, meshioCells, readerSeconds, meshioSeconds, rawSeconds,
        meshioOk ? "" : " (meshio failed)");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("abaqus_read ratio_meshio=%.2f raw=%.1f\n", readerSeconds > 0 ? meshioSeconds / readerSeconds : 0.0,
                rawSeconds > 0 ? readerSeconds / rawSeconds : 0.0);
    return 0;
}
