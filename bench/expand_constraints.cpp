// Expansion of a constraint on a surface whose 1001 x 1001 linked nodes carry a user constraint on
// every other node, and its restore, against a plain loop over the same nodes that reads each
// nodal constraint, sets TZ and writes it back (and deletes what it made), on the same model file
// in the same run. The last line, "expand_constraints nodes=N expand_ms=A restore_ms=B loop_ms=C
// ratio=R goal=3", gives expansion plus restore over the loop, each the best of three runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "loads/expansion/expand_constraints.h"

namespace {

constexpr int32_t kNodes = 1001 * 1001;
constexpr int32_t kRuns = 3;

std::string g_dir;
double g_expandMs = 0, g_restoreMs = 0, g_loopMs = 0;
int32_t g_expanded = 0, g_left = -1;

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
    NodalConstraintRecord user{};
    user.dof[0] = 1;
    for (int32_t id = 1; id <= kNodes; ++id) {
        n.x = id * 0.01;
        int32_t at = id;
        if (!Db_Write(at, &n, 1)) return false;
        if (!IdList_AddGeomLink(DBT_SURFACE, 1, id)) return false;
        at = id;
        if (id % 2 == 0 && !Db_Write(at, &user, 1)) return false;
    }
    SurfaceRecord surface{};
    int32_t one = 1;
    if (!Db_Write(one, &surface, 1)) return false;
    ConstraintSetRecord set{};
    one = 1;
    if (!Db_Write(one, &set, 1)) return false;
    GeometryConstraintRecord g{};
    g.dof[2] = 1;
    g.entity = 1;
    g.entityType = DBT_SURFACE;
    one = 1;
    if (!Db_Write(one, &g, 1)) return false;
    Db_BuildDirectIndexes();
    return true;
}

int32_t Count() { return Db_CountRecords(DBT_CONSTRAINT, 1); }

void Expand(benchmark::State& state)
{
    if (!BuildModel()) {
        state.SkipWithError("cannot build the model");
        return;
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!Expand_GeometricConstraints(1, -1, false, true)) state.SkipWithError("expansion failed");
        const double expand = Ms(t0);
        g_expanded = Count();
        t0 = std::chrono::steady_clock::now();
        Expand_RestoreConstraints(1);
        const double restore = Ms(t0);
        if (g_expandMs == 0 || expand + restore < g_expandMs + g_restoreMs) {
            g_expandMs = expand;
            g_restoreMs = restore;
        }
    }
    g_left = Count();

    // The plain loop: read, merge and write every node's constraint, then undo it.
    for (int run = 0; run < kRuns; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int32_t id = 1; id <= kNodes; ++id) {
            NodalConstraintRecord c{};
            int32_t at = id;
            const bool existed = Db_Read(at, &c, 1);
            c.dof[2] = 1;
            c.expansionMark = existed ? 0x83 : 1;
            at = id;
            Db_Write(at, &c, 1);
        }
        for (int32_t id = 1; id <= kNodes; ++id) {
            NodalConstraintRecord c{};
            int32_t at = id;
            if (!Db_Read(at, &c, 1)) continue;
            at = id;
            if (c.expansionMark == 1) {
                Db_Delete(DBT_CONSTRAINT, at, 1);
            } else {
                c.dof[2] = 0;
                c.expansionMark = 0;
                Db_Write(at, &c, 1);
            }
        }
        const double ms = Ms(t0);
        if (g_loopMs == 0 || ms < g_loopMs) g_loopMs = ms;
    }
    ModelDirect_Reset();
}

}  // namespace

BENCHMARK(Expand)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/tarko_expand_constraints_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_dir = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string cmd = "rm -rf '" + g_dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
    // Every node constrained while expanded; only the user's half left after the restore.
    if (g_expanded != kNodes || g_left != kNodes / 2) {
        printf("expand_constraints MISMATCH expanded=%d left=%d\n", g_expanded, g_left);
        return 1;
    }
    const double total = g_expandMs + g_restoreMs;
    printf("expand_constraints nodes=%d expand_ms=%.1f restore_ms=%.1f loop_ms=%.1f ratio=%.2f goal=3\n", kNodes,
           g_expandMs, g_restoreMs, g_loopMs, g_loopMs > 0 ? total / g_loopMs : 0.0);
    return 0;
}
