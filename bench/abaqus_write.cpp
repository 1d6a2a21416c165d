// ABAQUS deck writing speed: a structured block of hexahedra (100 x 100 x 100 by default, 1M
// elements) written as an ABAQUS deck by the deck writer, side by side in the same run with gmsh
// writing the same mesh as .inp through its C++ API and meshio writing it (the loads of both
// untimed). Reports elements per second of each; the last line is
// "abaqus_write ratio_gmsh=R ratio_meshio=M" (our rate over theirs).
//   abaqus_write [cells per edge]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/hex_block.h"
#include "core/msg/message_output.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "platform/proc/process.h"

namespace {

using namespace hex_block;

// meshio: the mesh built in numpy (untimed), then meshio.write timed; the script prints seconds.
bool MeshioWrite(const std::string& dir, int n, double* seconds)
{
    const std::string script = dir + "/meshio_write.py", out = dir + "/meshio_time.txt";
    FILE* f = std::fopen(script.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "import sys, time, numpy as np, meshio\n"
                    "n = int(sys.argv[1])\n"
                    "i, j, k = np.meshgrid(np.arange(n + 1), np.arange(n + 1), np.arange(n + 1), indexing='ij')\n"
                    "pts = np.stack([0.01 * i.ravel('F'), 0.01 * j.ravel('F'), 0.01 * k.ravel('F')], axis=1)\n"
                    "def nid(a, b, c): return a + (n + 1) * (b + (n + 1) * c)\n"
                    "a, b, c = np.meshgrid(np.arange(n), np.arange(n), np.arange(n), indexing='ij')\n"
                    "a, b, c = a.ravel('F'), b.ravel('F'), c.ravel('F')\n"
                    "cells = np.stack([nid(a, b, c), nid(a + 1, b, c), nid(a + 1, b + 1, c), nid(a, b + 1, c),\n"
                    "                  nid(a, b, c + 1), nid(a + 1, b, c + 1), nid(a + 1, b + 1, c + 1),\n"
                    "                  nid(a, b + 1, c + 1)], axis=1)\n"
                    "mesh = meshio.Mesh(pts, [('hexahedron', cells)])\n"
                    "t = time.perf_counter()\n"
                    "meshio.write(sys.argv[2], mesh, file_format='abaqus')\n"
                    "open(sys.argv[3], 'w').write('%%.6f\\n' %% (time.perf_counter() - t))\n");
    if (std::fclose(f) != 0) return false;
    const std::string edge = std::to_string(n), inp = dir + "/meshio.inp";
    const char* argv[] = {"/usr/bin/python3", script.c_str(), edge.c_str(), inp.c_str(), out.c_str(), nullptr};
    ProcId id;
    int32_t code = -1;
    if (Proc_Start(argv, &id) != 0 || !Proc_Wait(id, &code) || code != 0) return false;
    FILE* t = std::fopen(out.c_str(), "r");
    if (t == nullptr) return false;
    const bool read = std::fscanf(t, "%lf", seconds) == 1;
    std::fclose(t);
    return read;
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 100;
    if (n < 1 || n > 400) {
        std::fprintf(stderr, "usage: abaqus_write [cells per edge 1-400]\n");
        return 1;
    }
    char dir[] = "/tmp/tarko_abqbench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string model = std::string(dir) + "/block.mod", deck = std::string(dir) + "/block.inp";
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    const double elements = static_cast<double>(n) * n * n;
    if (!BuildModel(model, n)) {
        std::fprintf(stderr, "abaqus_write: cannot build the model\n");
        return 1;
    }
    const double t = Now(), c = Cpu();
    const bool ok = Abq_WriteMeshDeck(deck.c_str(), 1, nullptr);
    const double ours = Now() - t, oursCpu = Cpu() - c;
    ModelDirect_Close(false);
    if (!ok) {
        std::fprintf(stderr, "abaqus_write: deck incomplete\n");
        return 1;
    }
    const double gmsh = GmshWrite(std::string(dir) + "/gmsh.inp", n);
    double meshio = 0.0;
    if (!MeshioWrite(dir, n, &meshio)) {
        std::fprintf(stderr, "abaqus_write: meshio failed\n");
        return 1;
    }
    const double ourRate = elements / ours;
    const double gmshRate = elements / (gmsh > 1e-6 ? gmsh : 1e-6);
    const double meshioRate = elements / (meshio > 1e-6 ? meshio : 1e-6);
    std::printf("elements %.0f: deck writer %.3f s (%.3f s processor, %.0f elements/s), gmsh .inp %.3f s "
                "(%.0f elements/s), meshio .inp %.3f s (%.0f elements/s)\n",
                elements, ours, oursCpu, ourRate, gmsh, gmshRate, meshio, meshioRate);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("abaqus_write ratio_gmsh=%.2f ratio_meshio=%.2f\n", ourRate / gmshRate, ourRate / meshioRate);
    return 0;
}
