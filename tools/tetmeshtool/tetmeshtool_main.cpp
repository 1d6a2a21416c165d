// tetmeshtool: fills a closed surface mesh file with tetrahedra through the tetrahedral mesher
// library loaded from this program's folder, and writes the volume mesh.
//   tetmeshtool [--ratio R] [--elems N] [--words W] [--detailed] surface.msh volume.msh
// --words caps the working memory the library asks for (as a user answering its question would).
// Prints "nodes N tets T result R seconds S" and exits 0 when the result is 1 or 98.
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/file_input.h"
#include "core/util/file_util.h"
#include "platform/lib/library.h"
#include "tools/tetmeshtool/msh_surface.h"
#include "wrappers/tetmesh/tetmesh.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

struct ToolState {
    long long wordCap;
    const char* outPath;
    const std::vector<int32_t>* triangles;
    const std::vector<double>* input;
    int32_t nodes;
    int32_t tets;
    bool written;
};

ToolState g_tool = {0, nullptr, nullptr, nullptr, 0, 0, false};

void PrintLine(int32_t flags, int32_t, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::fprintf(stderr, flags == TETMESH_LINE_HIGHLIGHT ? "* " : "  ");
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

void PrintNumber(int32_t, int32_t, ...) {}

void Results(int32_t, int32_t nodes, int32_t tets, const float* xyz, const int32_t* tetNodes, int32_t, void*)
{
    g_tool.nodes = nodes;
    g_tool.tets = tets;
    g_tool.written = Msh_WriteVolume(g_tool.outPath, nodes, xyz, tets, tetNodes, *g_tool.triangles, g_tool.input);
}

void Progress(int32_t) {}

void Memory(int32_t* words)
{
    if (g_tool.wordCap > 0 && *words > g_tool.wordCap) *words = static_cast<int32_t>(g_tool.wordCap);
}

// The largest surface mesh file read: the mesh is held whole, as text and as arrays.
constexpr int64_t TETMESHTOOL_SURFACE_MAX = int64_t(1) << 30;

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    double ratio = 1.5;
    long long elems = 0;
    int detailed = 0;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--detailed") == 0) detailed = 1;
        else if (i + 1 < argc && std::strcmp(argv[i], "--ratio") == 0) ratio = std::atof(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--elems") == 0) elems = std::atoll(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--words") == 0) g_tool.wordCap = std::atoll(argv[++i]);
        else break;
    }
    if (argc - i != 2 || elems < 0 || elems > 99999999) {
        std::fprintf(stderr, "usage: tetmeshtool [--ratio R] [--elems N] [--words W] [--detailed] "
                             "surface.msh volume.msh\n");
        return 2;
    }
    std::string text;
    MshSurface surface;
    std::string error;
    // A FIFO, device or folder is refused unopened, a file holding a NUL byte at its first block.
    char why[160] = "";
    if (!File_ReadInput(argv[i], TETMESHTOOL_SURFACE_MAX, true, &text, why, sizeof why)) {
        std::fprintf(stderr, "tetmeshtool: cannot read %s: %s\n", argv[i], File_ReasonWords(why));
        return 2;
    }
    if (!Msh_ReadSurface(text.data(), text.size(), &surface, &error)) {
        std::fprintf(stderr, "tetmeshtool: %s: %s\n", argv[i], error.empty() ? "cannot read" : error.c_str());
        return 2;
    }
    char path[4096];
    LibHandle lib = Lib_PathBesideProgram(TETMESH_FILE_NAME, path, sizeof path) ? Lib_Load(path) : nullptr;
    LibEntry entries[3];
    if (!lib || Lib_BindEntries(lib, entries, 3) != 0) {
        std::fprintf(stderr, "tetmeshtool: cannot load %s: %s\n", TETMESH_FILE_NAME, Lib_LastError());
        return 2;
    }
    auto version = reinterpret_cast<MeshGHS_VersionFn>(entries[0]);
    auto io = reinterpret_cast<MeshGHS_IOFn>(entries[1]);
    auto mesh = reinterpret_cast<MeshGHS_MeshFn>(entries[2]);
    double v = 0;
    if (!version(&v) || v < 7.1) {
        std::fprintf(stderr, "tetmeshtool: library version %g\n", v);
        return 2;
    }
    g_tool.outPath = argv[i + 1];
    g_tool.triangles = &surface.tri;
    g_tool.input = &surface.exact;
    io(PrintLine, PrintNumber, Results, Progress, Memory);
    auto start = std::chrono::steady_clock::now();
    int32_t result = mesh(static_cast<int32_t>(surface.ids.size()), surface.xyz.data(),
                          static_cast<int32_t>(surface.tri.size() / 3), surface.tri.data(), surface.ids.data(), nullptr,
                          static_cast<int32_t>(elems), 0, ratio, static_cast<uint8_t>(detailed), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("nodes %d tets %d result %d seconds %.6f\n", g_tool.nodes, g_tool.tets, result, seconds);
    bool ok = (result == TETMESH_DONE || result == TETMESH_LOW_MEMORY) && g_tool.written;
    return ok ? 0 : 1;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
