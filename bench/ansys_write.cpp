// ANSYS deck writing speed: a structured block of hexahedra (100 x 100 x 100 by default, 1M
// elements) written as an ANSYS prep7 deck by the deck writer, side by side in the same run with
// gmsh writing the same mesh as an ABAQUS .inp through its C++ API (its load untimed; neither gmsh
// nor meshio writes prep7 decks, and .inp carries comparable text per element). Reports elements
// per second of each; the last line is "ansys_write ratio=R" (our rate over gmsh's).
//   ansys_write [cells per edge]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/hex_block.h"
#include "core/msg/message_output.h"
#include "interfaces/ansys/ansys_writer.h"

using namespace hex_block;

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 100;
    if (n < 1 || n > 400) {
        std::fprintf(stderr, "usage: ansys_write [cells per edge 1-400]\n");
        return 1;
    }
    char dir[] = "/tmp/tarko_ansbench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string model = std::string(dir) + "/block.mod", deck = std::string(dir) + "/block.ans";
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    const double elements = static_cast<double>(n) * n * n;
    if (!BuildModel(model, n)) {
        std::fprintf(stderr, "ansys_write: cannot build the model\n");
        return 1;
    }
    AnsysWriterState state;
    Ans_InitWriterState(&state, 0, 1, 0);
    state.revision = 5;
    const double t = Now(), c = Cpu();
    const bool ok = Ans_WriteDeckTo(deck.c_str(), &state);
    const double ours = Now() - t, oursCpu = Cpu() - c;
    ModelDirect_Close(false);
    if (!ok) {
        std::fprintf(stderr, "ansys_write: deck incomplete\n");
        return 1;
    }
    const double gmsh = GmshWrite(std::string(dir) + "/gmsh.inp", n);
    const double ourRate = elements / ours;
    const double gmshRate = elements / (gmsh > 1e-6 ? gmsh : 1e-6);
    std::printf("elements %.0f: deck writer %.3f s (%.3f s processor, %.0f elements/s), gmsh .inp %.3f s "
                "(%.0f elements/s)\n",
                elements, ours, oursCpu, ourRate, gmsh, gmshRate);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("ansys_write ratio=%.2f\n", ourRate / gmshRate);
    return 0;
}
