// LS-DYNA keyword deck writing speed: a structured block of hexahedra (100 x 100 x 100 by default,
// 1M elements) written as a keyword deck by the deck writer, side by side in the same run with gmsh
// writing the same mesh with its keyword format through its C++ API (the hand-over untimed).
// Reports elements per second of each; the last line is "dyna_write ratio=R" (our rate over
// gmsh's).
//   dyna_write [cells per edge]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/hex_block.h"
#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "interfaces/lsdyna/lsdyna_writer.h"

int main(int argc, char** argv)
{
    using namespace hex_block;
    const int n = argc > 1 ? std::atoi(argv[1]) : 100;
    if (n < 1 || n > 400) {
        std::fprintf(stderr, "usage: dyna_write [cells per edge 1-400]\n");
        return 1;
    }
    char dir[] = "/tmp/tarko_dynabench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string model = std::string(dir) + "/block.mod", deck = std::string(dir) + "/block.dyn";
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    const double elements = static_cast<double>(n) * n * n;
    if (!BuildModel(model, n)) {
        std::fprintf(stderr, "dyna_write: cannot build the model\n");
        return 1;
    }
    // The model as a loaded one stands: its pages written out before the clock starts.
    Db_FlushCache();
    DynaWriteOptions* o = new DynaWriteOptions;
    Dyna_ResetOptions(o, ATYPE_EXPLICIT);
    const double t = Now(), c = Cpu();
    const bool ok = Dyna_WriteDeckFile(deck.c_str(), false, o);
    const double ours = Now() - t, oursCpu = Cpu() - c;
    delete o;
    ModelDirect_Close(false);
    if (!ok) {
        std::fprintf(stderr, "dyna_write: deck incomplete\n");
        return 1;
    }
    GmshAddBlock(n);
    gmsh::model::addPhysicalGroup(3, {1}, 1);
    const double g = Now();
    gmsh::write(std::string(dir) + "/gmsh.key");
    const double gmsh = Now() - g;
    gmsh::finalize();
    const double ourRate = elements / ours;
    const double gmshRate = elements / (gmsh > 1e-6 ? gmsh : 1e-6);
    std::printf("elements %.0f: deck writer %.3f s (%.3f s processor, %.0f elements/s), gmsh .key %.3f s "
                "(%.0f elements/s)\n",
                elements, ours, oursCpu, ourRate, gmsh, gmshRate);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("dyna_write ratio=%.2f\n", ourRate / gmshRate);
    return 0;
}
