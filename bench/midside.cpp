// Midside node creation against gmsh for the same work: about 1,000,000 Tetra4 elements (a cube of
// 55 x 55 x 55 cells, six tetrahedra each) made parabolic, one new node per distinct edge shared by
// the elements around it. Ours: Elem_CreateMidsideNodes on a model file holding the mesh (cache
// blocks of 16 pages). gmsh: "SetOrder 2" on the same mesh merged from a format-2.2 file, the
// process timed from start to the written file. Building the model and the file is not timed. The
// last line, "midside tets=N ours_ms=A gmsh_ms=B ratio=R", gives gmsh's time over ours (above 1:
// we are faster); the goal is a ratio of at least 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_midside.h"
#include "platform/proc/process.h"

namespace {

constexpr int32_t kCells = 55;
constexpr int32_t kSide = kCells + 1;
constexpr int32_t kList = 5;

std::string g_dir;
double g_oursMs = 0, g_gmshMs = 0;
int64_t g_tets = 0, g_newNodes = 0;

int32_t NodeId(int32_t i, int32_t j, int32_t k) { return 1 + i + kSide * (j + kSide * k); }

// The six tetrahedra of cell (i, j, k) around its main diagonal, each with a positive volume.
void CellTets(int32_t i, int32_t j, int32_t k, int32_t tets[6][4])
{
    int32_t c[8];
    for (int32_t b = 0; b < 8; ++b) c[b] = NodeId(i + (b & 1), j + ((b >> 1) & 1), k + ((b >> 2) & 1));
    static const int32_t kPaths[6][2] = {{1, 3}, {1, 5}, {2, 3}, {2, 6}, {4, 5}, {4, 6}};
    for (int32_t t = 0; t < 6; ++t) {
        const int32_t a = kPaths[t][0], b = kPaths[t][1];
        // Corners 0 -> a -> b -> 7 walk the cell; the sign of the walk gives the order.
        const bool even = (a == 1 && b == 3) || (a == 2 && b == 6) || (a == 4 && b == 5);
        tets[t][0] = c[0];
        tets[t][1] = even ? c[a] : c[b];
        tets[t][2] = even ? c[b] : c[a];
        tets[t][3] = c[7];
    }
}

bool BuildModelAndFile()
{
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    s.cacheBlocksPerPage = 16;
    if (!ModelDirect_Create((g_dir + "/bench.mod").c_str(), &s)) return false;
    std::ofstream msh(g_dir + "/tets.msh");
    msh << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << kSide * kSide * kSide << "\n";
    NodeRecord n{};
    for (int32_t k = 0; k < kSide; ++k)
        for (int32_t j = 0; j < kSide; ++j)
            for (int32_t i = 0; i < kSide; ++i) {
                n.x = i, n.y = j, n.z = k;
                n.refCount[1] = 1;
                int32_t id = NodeId(i, j, k);
                if (!Db_Write(id, &n)) return false;
                msh << id << " " << i << " " << j << " " << k << "\n";
            }
    msh << "$EndNodes\n$Elements\n" << 6LL * kCells * kCells * kCells << "\n";
    ElementRecord e{};
    e.elemType = ELEM_SOLID;
    e.topology = TOPO_TETRA4;
    int32_t id = 0;
    Db_DeleteSet(DBT_ID_BITS, kList);
    for (int32_t k = 0; k < kCells; ++k)
        for (int32_t j = 0; j < kCells; ++j)
            for (int32_t i = 0; i < kCells; ++i) {
                int32_t tets[6][4];
                CellTets(i, j, k, tets);
                for (auto& t : tets) {
                    ++id;
                    e.node[0] = t[0], e.node[1] = t[1], e.node[2] = t[2], e.node[4] = t[3];
                    int32_t key = id;
                    if (!Db_Write(key, &e)) return false;
                    IdList_Add(DBT_ID_BITS, kList, id);
                    msh << id << " 4 2 1 1 " << t[0] << " " << t[1] << " " << t[2] << " " << t[3] << "\n";
                }
            }
    msh << "$EndElements\n";
    g_tets = id;
    std::ofstream(g_dir + "/order.geo")
        << "Merge \"tets.msh\";\nSetOrder 2;\nMesh.MshFileVersion = 2.2;\nSave \"tets2.msh\";\n";
    return static_cast<bool>(msh);
}

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_CreateMidsideNodes(benchmark::State& state)
{
    for (auto _ : state) {
        const int32_t before = Db_Header()->recordCount[DBT_NODE];
        const auto t = std::chrono::steady_clock::now();
        const bool ok = Elem_CreateMidsideNodes(kList, 0, false, 0);
        const double ms = Ms(t);
        if (!ok) {
            state.SkipWithError("Elem_CreateMidsideNodes failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
        g_oursMs = ms;
        g_newNodes = Db_Header()->recordCount[DBT_NODE] - before;
        state.counters["new_nodes"] = static_cast<double>(g_newNodes);
    }
}

void BM_GmshSetOrder(benchmark::State& state)
{
    const std::string geo = g_dir + "/order.geo";
    const char* argv[] = {"gmsh", geo.c_str(), "-0", "-v", "0", nullptr};
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        ProcId id;
        int32_t code = -1;
        const bool ok = Proc_Start(argv, &id) == 0 && Proc_Wait(id, &code) && code == 0;
        const double ms = Ms(t);
        if (!ok) {
            state.SkipWithError("gmsh failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
        g_gmshMs = ms;
    }
}

BENCHMARK(BM_CreateMidsideNodes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmshSetOrder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    char dir[] = "/tmp/midside_bench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    g_dir = dir;
    if (chdir(dir) != 0 || !BuildModelAndFile()) {
        std::fprintf(stderr, "could not build the mesh\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModelDirect_Reset();
    std::system((std::string("rm -rf ") + dir).c_str());
    std::printf("midside tets=%lld new_nodes=%lld ours_ms=%.0f gmsh_ms=%.0f ratio=%.2f (goal >= 1)\n",
                static_cast<long long>(g_tets), static_cast<long long>(g_newNodes), g_oursMs, g_gmshMs,
                g_oursMs > 0 ? g_gmshMs / g_oursMs : 0.0);
    return 0;
}
