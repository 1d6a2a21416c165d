// Expansion of a force per area over a surface meshed with 1,000,000 Quad4 elements (1001 x 1001
// nodes linked to the surface) against a plain loop over the same faces that reads each element
// and its four nodes and sums the face areas, both on the same model file in the same run. The
// expansion finds the faces, shares the areas out to the nodes and stores one nodal force per
// node. The last line, "expand_loads faces=N loads=L expand_ms=A loop_ms=B ratio=R goal=3", gives
// the expansion's time over the loop's (the goal: at most 3), each the best of three runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "entities/elements/elem_face_geometry.h"
#include "loads/expansion/expand_lists.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_store.h"

namespace {

constexpr int32_t kSide = 1000;
constexpr int32_t kNodesPerRow = kSide + 1;
constexpr int32_t kRuns = 3;

std::string g_dir;
double g_expandMs = 0, g_loopMs = 0, g_loopArea = 0, g_expandTotal = 0;
int64_t g_loads = 0;

int32_t NodeId(int32_t i, int32_t j) { return 1 + i + kNodesPerRow * j; }

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

bool BuildModel()
{
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    s.cacheBlocksPerPage = 16;
    if (!ModelDirect_Create((g_dir + "/bench.mod").c_str(), &s)) return false;
    NodeRecord n{};
    for (int32_t j = 0; j < kNodesPerRow; ++j)
        for (int32_t i = 0; i < kNodesPerRow; ++i) {
            n.x = i * 0.01, n.y = j * 0.01;
            int32_t id = NodeId(i, j);
            if (!Db_Write(id, &n, 1)) return false;
            if (!IdList_AddGeomLink(DBT_SURFACE, 1, id)) return false;
        }
    ElementRecord e{};
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    e.property = 1;
    for (int32_t j = 0; j < kSide; ++j)
        for (int32_t i = 0; i < kSide; ++i) {
            e.node[0] = NodeId(i, j), e.node[1] = NodeId(i + 1, j);
            e.node[2] = NodeId(i + 1, j + 1), e.node[3] = NodeId(i, j + 1);
            int32_t id = 1 + i + kSide * j;
            if (!Db_Write(id, &e, 1)) return false;
        }
    SurfaceRecord surface{};
    int32_t one = 1;
    if (!Db_Write(one, &surface, 1)) return false;
    LoadSetRecord set{};
    one = 1;
    if (!Db_Write(one, &set, 1)) return false;
    GeometryLoadRecord g{};
    g.load.kind = 162;
    g.load.entity = 1;
    g.load.value[2] = -2.0;
    LoadRec_SetComponent(g.load, 2, true);
    g.midsideAdjust = 1;
    if (!Load_StoreGeometric(1, 1, &g, false)) return false;
    Expand_InstallFaceLookup();
    Db_BuildDirectIndexes();
    return true;
}

void Expand(benchmark::State& state)
{
    if (!BuildModel()) {
        state.SkipWithError("cannot build the model");
        return;
    }
    for (auto _ : state) {
        Expand_RemoveExpanded(1, true);
        const auto t0 = std::chrono::steady_clock::now();
        if (!Expand_GeometricLoads(1, 1, false, false)) state.SkipWithError("expansion failed");
        const double ms = Ms(t0);
        if (g_expandMs == 0 || ms < g_expandMs) g_expandMs = ms;
    }
    g_loads = 0;
    g_expandTotal = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord r;
        int32_t at = id;
        if (Db_Read(at, &r, 1)) g_expandTotal += r.value[2];
        ++g_loads;
    }

    // The plain loop: every face's element, its four nodes and the area of the quadrilateral.
    for (int run = 0; run < kRuns; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        double area = 0;
        for (int32_t id : Db_Ids(DBT_ELEMENT, 1)) {
            ElementRecord el;
            int32_t at = id;
            if (!Db_Read(at, &el, 1)) continue;
            double p[4][3];
            for (int k = 0; k < 4; ++k) {
                NodeRecord nd;
                int32_t nid = el.node[k];
                Db_Read(nid, &nd, 1);
                p[k][0] = nd.x, p[k][1] = nd.y, p[k][2] = nd.z;
            }
            area += (Elem_HeronArea(p[2], p[0], p[1]) + Elem_HeronArea(p[3], p[0], p[2]) +
                     Elem_HeronArea(p[3], p[0], p[1]) + Elem_HeronArea(p[3], p[1], p[2])) /
                    2.0;
        }
        const double ms = Ms(t0);
        if (g_loopMs == 0 || ms < g_loopMs) g_loopMs = ms;
        g_loopArea = area;
    }
    ModelDirect_Reset();
}

}  // namespace

BENCHMARK(Expand)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/tarko_expand_loads_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_dir = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string cmd = "rm -rf '" + g_dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
    // The loads must carry the whole force: -2 per unit area over the loop's area.
    if (std::fabs(g_expandTotal + 2.0 * g_loopArea) > 1e-9 * 2.0 * g_loopArea) {
        printf("expand_loads MISMATCH total=%.12g area=%.12g\n", g_expandTotal, g_loopArea);
        return 1;
    }
    printf("expand_loads faces=%d loads=%lld expand_ms=%.1f loop_ms=%.1f ratio=%.2f goal=3\n", kSide * kSide,
           static_cast<long long>(g_loads), g_expandMs, g_loopMs, g_loopMs > 0 ? g_expandMs / g_loopMs : 0.0);
    return 0;
}
