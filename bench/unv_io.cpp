// Universal-file speed: a structured block of hexahedra (100 x 100 x 100 by default, 1M elements)
// written by the universal-file writer and, in the same run, by gmsh through its C++ API (the hand-
// over untimed); then the written file read by our reader into a new model and by gmsh. The last
// line is "unv_io write_ratio=W read_ratio=R" (gmsh's time over ours).
//   unv_io [cells per edge]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/hex_block.h"
#include "core/msg/message_output.h"
#include "interfaces/unv/unv_file.h"

namespace {

using namespace hex_block;

double GmshRead(const std::string& path)
{
    gmsh::initialize();
    gmsh::option::setNumber("General.Verbosity", 0);
    const double t = Now();
    gmsh::open(path);
    const double seconds = Now() - t;
    gmsh::finalize();
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 100;
    if (n < 1 || n > 400) {
        std::fprintf(stderr, "usage: unv_io [cells per edge 1-400]\n");
        return 1;
    }
    char dir[] = "/tmp/tarko_unvbench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string model = std::string(dir) + "/block.mod", ours = std::string(dir) + "/ours.unv";
    const std::string back = std::string(dir) + "/back.mod", theirs = std::string(dir) + "/gmsh.unv";
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    const double elements = static_cast<double>(n) * n * n;
    if (!BuildModel(model, n)) {
        std::fprintf(stderr, "unv_io: cannot build the model\n");
        return 1;
    }
    double t = Now(), c = Cpu();
    const bool written = Unv_WriteFile(ours.c_str(), false, nullptr);
    const double write = Now() - t, writeCpu = Cpu() - c;
    ModelDirect_Close(false);
    if (!written) {
        std::fprintf(stderr, "unv_io: write failed\n");
        return 1;
    }
    const double gmshWrite = GmshWrite(theirs, n);
    DbCacheSettings s;
    s.maxCachePages = -50;
    if (!ModelDirect_Create(back.c_str(), &s)) return 1;
    t = Now();
    c = Cpu();
    const bool read = Unv_ReadFile(ours.c_str());
    const double readTime = Now() - t, readCpu = Cpu() - c;
    ModelDirect_Close(false);
    if (!read) {
        std::fprintf(stderr, "unv_io: read failed\n");
        return 1;
    }
    const double gmshRead = GmshRead(ours);
    std::printf("elements %.0f: write %.3f s (%.3f s processor), gmsh write %.3f s; read %.3f s (%.3f s "
                "processor), gmsh read %.3f s\n",
                elements, write, writeCpu, gmshWrite, readTime, readCpu, gmshRead);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("unv_io write_ratio=%.2f read_ratio=%.2f\n", gmshWrite / write, gmshRead / readTime);
    return 0;
}
