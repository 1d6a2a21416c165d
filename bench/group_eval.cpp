// Group evaluation against SQLite for the same question: the elements using selected nodes (the
// "Element / using Node" rule) over 1,000,000 Quad4 elements on a 1001 x 1001 node grid, with every
// tenth node selected. Ours: the rule applier on a model file (cache blocks of 16 pages, enough to
// hold the model), the selection given as one range record, the result a bit list. SQLite: in
// memory, journal off, an (element, node) table with an index on node and a selection table,
// answered by SELECT DISTINCT over the indexed join; loading is not timed on either side. The last
// line, "group_eval elements=N matched=M ours_ms=A sqlite_ms=B ratio=R", gives SQLite's time over
// ours (above 1: we are faster), each the best of five runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "editing/groups/group_eval.h"

namespace {

constexpr int32_t kSide = 1000;  // elements per row
constexpr int32_t kNodesPerRow = kSide + 1;
constexpr int32_t kStep = 10;  // every tenth node selected
constexpr int32_t kRuns = 5;   // the best of these runs counts on each side (shared machines)

std::string g_dir;
double g_oursMs = 0, g_sqlMs = 0;
int64_t g_oursCount = -1, g_sqlCount = -2;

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
            n.x = i, n.y = j;
            int32_t id = NodeId(i, j);
            if (!Db_Write(id, &n, 1)) return false;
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
    IdRangeRecord r{1, NodeId(kSide, kSide), kStep, IDRANGE_ADD, 0};
    int32_t at = 1;
    if (!IdList_Append(DBT_ID_RANGES, 1, &at, &r)) return false;
    Db_BuildDirectIndexes();  // as the command frame leaves them after every command
    return true;
}

void Ours(benchmark::State& state)
{
    if (!BuildModel()) {
        state.SkipWithError("cannot build the model");
        return;
    }
    for (auto _ : state) {
        Db_DeleteSet(DBT_ID_BITS, 1);
        const auto t0 = std::chrono::steady_clock::now();
        if (!Grp_ApplyAttributeRule(nullptr, DBT_ID_RANGES, 1, DBT_ID_BITS, 1, 25)) state.SkipWithError("rule failed");
        const double ms = Ms(t0);
        if (g_oursMs == 0 || ms < g_oursMs) g_oursMs = ms;
    }
    g_oursCount = IdList_Count(DBT_ID_BITS, 1, DBT_ELEMENT, false);
    ModelDirect_Reset();
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void Sqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        !Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;"
                  "PRAGMA cache_size=-1000000; CREATE TABLE en(elem INTEGER, node INTEGER);"
                  "CREATE TABLE sel(node INTEGER PRIMARY KEY); BEGIN;")) {
        state.SkipWithError("cannot open SQLite");
        return;
    }
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO en VALUES(?, ?)", -1, &ins, nullptr);
    for (int32_t j = 0; j < kSide; ++j)
        for (int32_t i = 0; i < kSide; ++i) {
            const int32_t nodes[4] = {NodeId(i, j), NodeId(i + 1, j), NodeId(i + 1, j + 1), NodeId(i, j + 1)};
            for (int32_t node : nodes) {
                sqlite3_bind_int(ins, 1, 1 + i + kSide * j);
                sqlite3_bind_int(ins, 2, node);
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
        }
    sqlite3_finalize(ins);
    sqlite3_prepare_v2(db, "INSERT INTO sel VALUES(?)", -1, &ins, nullptr);
    for (int32_t id = 1; id <= NodeId(kSide, kSide); id += kStep) {
        sqlite3_bind_int(ins, 1, id);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Exec(db, "CREATE INDEX en_node ON en(node); COMMIT; ANALYZE;");
    for (auto _ : state) {
        sqlite3_stmt* q = nullptr;
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_prepare_v2(db, "SELECT DISTINCT en.elem FROM sel JOIN en ON en.node = sel.node", -1, &q, nullptr);
        int64_t count = 0;
        while (sqlite3_step(q) == SQLITE_ROW) count++;
        sqlite3_finalize(q);
        const double ms = Ms(t0);
        if (g_sqlMs == 0 || ms < g_sqlMs) g_sqlMs = ms;
        g_sqlCount = count;
    }
    sqlite3_close(db);
}

}  // namespace

BENCHMARK(Ours)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/tarko_group_eval_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_dir = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string cmd = "rm -rf '" + g_dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
    if (g_oursCount != g_sqlCount) {
        printf("group_eval MISMATCH ours=%lld sqlite=%lld\n", static_cast<long long>(g_oursCount),
               static_cast<long long>(g_sqlCount));
        return 1;
    }
    printf("group_eval elements=%d matched=%lld ours_ms=%.1f sqlite_ms=%.1f ratio=%.2f\n", kSide * kSide,
           static_cast<long long>(g_oursCount), g_oursMs, g_sqlMs, g_oursMs > 0 ? g_sqlMs / g_oursMs : 0.0);
    return 0;
}
