// Delete Mesh against SQLite for the same work: 1,000,000 Quad4 elements on a 1001 x 1001 node grid
// with one property and one material, every element selected; the elements go, every node loses
// the counts the elements held and goes when nothing uses it any more, and the property's counter
// drops. Ours: Del_Mesh on a model file (cache blocks of 16 pages, enough to hold the model) whose
// counters Update Database set. SQLite: in memory, journal off, node, element and property tables
// with their counters, one transaction, in two forms (row by row with prepared statements, and set
// by set); the faster form counts. Building is not timed on either side. The last line,
// "delete_mesh elements=N nodes=M ours_ms=A sqlite_ms=B ratio=R", gives SQLite's time over ours
// (above 1: we are faster).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/del_delete.h"
#include "editing/update/update_database.h"

namespace {

// The node and element counts follow from this one number: 1000 per side gives 1,000,000 elements
// and 1001 * 1001 = 1,002,001 nodes, both well inside int32_t.
constexpr int32_t kSide = 1000;  // elements per row
constexpr int32_t kNodesPerRow = kSide + 1;
constexpr int32_t kElements = kSide * kSide;
constexpr int32_t kNodes = kNodesPerRow * kNodesPerRow;

std::string g_dir;
// Best time of each contender in milliseconds; 0 means that no pass has been timed yet.
double g_oursMs = 0, g_sqlRowMs = 0, g_sqlSetMs = 0;
// Node and element records left after the delete, with g_sqlLeft[0] for the row form and [1] for
// the set form. They start at -1, not 0, so a contender that never finished cannot pass for a
// complete delete in main.
int64_t g_oursLeft = -1, g_sqlLeft[2] = {-1, -1};

// Ids start at 1 and run along a row first: (0, 0) is 1, (1000, 0) is 1001, (0, 1) is 1002 and
// (1000, 1000) is 1,002,001, which equals kNodes.
int32_t NodeId(int32_t i, int32_t j) { return 1 + i + kNodesPerRow * j; }

// Goes round the cell, so the four ids form a closed loop: cell (0, 0) gives 1, 2, 1003, 1002.
// Both i and j must stay below kSide, since the far corners use i + 1 and j + 1. Both builders
// call this, which keeps the two meshes identical.
void Corners(int32_t i, int32_t j, int32_t out[4])
{
    out[0] = NodeId(i, j), out[1] = NodeId(i + 1, j), out[2] = NodeId(i + 1, j + 1), out[3] = NodeId(i, j + 1);
}

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Builds the whole model anew, because a timed pass uses it up. It gives up at the first call that
// fails, and Ours then skips the benchmark.
bool BuildModel()
{
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    s.cacheBlocksPerPage = 16;
    if (!ModelDirect_Create((g_dir + "/bench.mod").c_str(), &s)) return false;
    MaterialRecord m{};
    PropertyRecord p{};
    // The chain of references is element to property 1 to material 1.
    p.material = 1;
    p.propType = ELEM_PLATE;
    int32_t one = 1;
    if (!Db_Write(one, &m, 1)) return false;
    // The id is passed to Db_Write as a variable, so it is set again here to make sure the
    // property is stored as 1 too.
    one = 1;
    if (!Db_Write(one, &p, 1)) return false;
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
            Corners(i, j, e.node);
            // Cell (0, 0) becomes element 1 and cell (999, 999) becomes 1 + 999 + 999,000 =
            // 1,000,000, so the ids have no gaps.
            int32_t id = 1 + i + kSide * j;
            if (!Db_Write(id, &e, 1)) return false;
        }
    if (!Model_UpdateDatabase(false)) return false;  // the counters, as a loaded model holds them
    Db_BuildDirectIndexes();
    // List 1 is the selection that Ours passes to Del_Mesh, so it has to be filled after the
    // elements are written.
    return IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT);
}

void Ours(benchmark::State& state)
{
    Del_InstallStoreHook();
    for (auto _ : state) {
        state.PauseTiming();
        if (!BuildModel()) {
            state.SkipWithError("cannot build the model");
            return;
        }
        state.ResumeTiming();
        // A separate clock runs beside the benchmark's own, because main works out the ratio from
        // these globals.
        const auto t0 = std::chrono::steady_clock::now();
        Del_Mesh(1, false);
        // Read before the records are counted, so the check below stays out of the reported time.
        const double ms = Ms(t0);
        if (g_oursMs == 0 || ms < g_oursMs) g_oursMs = ms;
        int64_t left = 0;
        // Both types should count zero: the mesh's nodes are used by its elements alone, so they
        // must all go with them.
        for (int32_t type : {DBT_NODE, DBT_ELEMENT}) left += Db_CountRecords(type, 1);
        g_oursLeft = left;
    }
    ModelDirect_Reset();
}

// Runs every statement in the string in turn and stops at the first error. The error text is not
// fetched here, but sqlite3_errmsg can still give it while the connection is open.
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The same model in SQLite with its counters.
sqlite3* BuildSqlite()
{
    sqlite3* db = nullptr;
    // A negative cache_size is in KiB, so this allows about 2 GB of pages. The closing BEGIN stays
    // open through all the inserts and is ended by the COMMIT sent with the property row.
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        !Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;"
                  "PRAGMA cache_size=-2000000;"
                  "CREATE TABLE node(id INTEGER PRIMARY KEY, refs INTEGER, data BLOB);"
                  "CREATE TABLE element(id INTEGER PRIMARY KEY, prop INTEGER, n1 INTEGER, n2 INTEGER,"
                  " n3 INTEGER, n4 INTEGER, data BLOB);"
                  "CREATE TABLE property(id INTEGER PRIMARY KEY, refs INTEGER);"
                  "BEGIN;")) {
        // SQLite normally hands back a connection even when opening fails, so it is closed on this
        // path as well. On success the caller owns the connection and must close it.
        sqlite3_close(db);
        return nullptr;
    }
    NodeRecord n{};
    ElementRecord e{};
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO node VALUES(?, ?, ?)", -1, &ins, nullptr);
    for (int32_t j = 0; j < kNodesPerRow; ++j)
        for (int32_t i = 0; i < kNodesPerRow; ++i) {
            // The number of elements that meet at the node: 1 at a grid corner, 2 along an edge, 4
            // inside. The sum is 2000 * 2000 = 4,000,000, exactly four per element, so removing
            // every element brings each count to zero.
            const int32_t refs = (i > 0 && i < kSide ? 2 : 1) * (j > 0 && j < kSide ? 2 : 1);
            n.x = i, n.y = j;
            sqlite3_bind_int(ins, 1, NodeId(i, j));
            sqlite3_bind_int(ins, 2, refs);
            // The raw record goes in as payload, so that a row carries the record's bytes.
            // SQLITE_STATIC makes SQLite read n in place, so n may change only after the step that
            // inserts it.
            sqlite3_bind_blob(ins, 3, &n, sizeof n, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
    sqlite3_finalize(ins);
    sqlite3_prepare_v2(db, "INSERT INTO element VALUES(?, 1, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
    for (int32_t j = 0; j < kSide; ++j)
        for (int32_t i = 0; i < kSide; ++i) {
            Corners(i, j, e.node);
            sqlite3_bind_int(ins, 1, 1 + i + kSide * j);
            // The property is the literal 1 in the SQL, so the parameters are 1 for the id, 2 to 5
            // for the nodes and 6 for the blob.
            for (int32_t k = 0; k < 4; ++k) sqlite3_bind_int(ins, 2 + k, e.node[k]);
            sqlite3_bind_blob(ins, 6, &e, sizeof e, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
    sqlite3_finalize(ins);
    // The property's counter starts at one use per element.
    const std::string property = "INSERT INTO property VALUES(1, " + std::to_string(kElements) + "); COMMIT;";
    if (!Exec(db, property.c_str())) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Adds both tables into one number; a query that yields no row gives -1, which main reports as a
// mismatch.
int64_t RowsLeft(sqlite3* db)
{
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM node) + (SELECT count(*) FROM element)", -1, &q, nullptr);
    int64_t left = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    return left;
}

// Row by row: each element's nodes and property lose a count, the element goes, then every node
// whose count reached zero.
void SqliteRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = BuildSqlite();
        if (db == nullptr) {
            state.SkipWithError("cannot build the SQLite model");
            return;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // Preparing the statements, and finalizing them below, is counted in the row form's time.
        sqlite3_stmt *get = nullptr, *node = nullptr, *prop = nullptr, *del = nullptr, *gone = nullptr;
        sqlite3_prepare_v2(db, "SELECT prop, n1, n2, n3, n4 FROM element WHERE id = ?", -1, &get, nullptr);
        sqlite3_prepare_v2(db, "UPDATE node SET refs = refs - 1 WHERE id = ?", -1, &node, nullptr);
        sqlite3_prepare_v2(db, "UPDATE property SET refs = refs - 1 WHERE id = ?", -1, &prop, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM element WHERE id = ?", -1, &del, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM node WHERE id = ? AND refs <= 0", -1, &gone, nullptr);
        Exec(db, "BEGIN");
        for (int32_t id = 1; id <= kElements; ++id) {
            sqlite3_bind_int(get, 1, id);
            if (sqlite3_step(get) != SQLITE_ROW) {
                sqlite3_reset(get);
                continue;
            }
            const int32_t p = sqlite3_column_int(get, 0);
            int32_t nodes[4];
            for (int32_t k = 0; k < 4; ++k) nodes[k] = sqlite3_column_int(get, 1 + k);
            // The reset ends the current row, so the property and node ids are copied out first.
            // It also has to come before the next bind on this statement.
            sqlite3_reset(get);
            for (int32_t k = 0; k < 4; ++k) {
                sqlite3_bind_int(node, 1, nodes[k]);
                sqlite3_step(node);
                sqlite3_reset(node);
            }
            sqlite3_bind_int(prop, 1, p);
            sqlite3_step(prop);
            sqlite3_reset(prop);
            sqlite3_bind_int(del, 1, id);
            sqlite3_step(del);
            sqlite3_reset(del);
            // The refs <= 0 condition makes this harmless for a node still in use. Node 1 goes
            // with element 1, while node 1003, shared by elements 1, 2, 1001 and 1002, survives
            // three attempts and goes with element 1002.
            for (int32_t k = 0; k < 4; ++k) {
                sqlite3_bind_int(gone, 1, nodes[k]);
                sqlite3_step(gone);
                sqlite3_reset(gone);
            }
        }
        Exec(db, "COMMIT");
        // sqlite3_close refuses to close a connection that still has open statements, so all five
        // must go first.
        for (sqlite3_stmt* s : {get, node, prop, del, gone}) sqlite3_finalize(s);
        const double ms = Ms(t0);
        if (g_sqlRowMs == 0 || ms < g_sqlRowMs) g_sqlRowMs = ms;
        g_sqlLeft[0] = RowsLeft(db);
        sqlite3_close(db);
    }
}

// Set by set: the counts the selected elements hold come off in one UPDATE per table, then the
// elements and the unused nodes go in one DELETE each.
void SqliteSets(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = BuildSqlite();
        if (db == nullptr) {
            state.SkipWithError("cannot build the SQLite model");
            return;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // UNION ALL keeps duplicates, so c is the number of element corners at a node: 4 inside
        // the grid, where 4 - 4 leaves 0. Both UPDATEs read the element table and must run before
        // it is emptied, and the node DELETE needs the lowered counts.
        const bool ok = Exec(db, "BEGIN;"
                                 "UPDATE node SET refs = refs - d.c FROM (SELECT n, count(*) AS c FROM ("
                                 " SELECT n1 AS n FROM element UNION ALL SELECT n2 FROM element UNION ALL"
                                 " SELECT n3 FROM element UNION ALL SELECT n4 FROM element) GROUP BY n) AS d"
                                 " WHERE node.id = d.n;"
                                 "UPDATE property SET refs = refs - d.c FROM (SELECT prop, count(*) AS c FROM element"
                                 " GROUP BY prop) AS d WHERE property.id = d.prop;"
                                 "DELETE FROM element;"
                                 "DELETE FROM node WHERE refs <= 0;"
                                 "COMMIT;");
        const double ms = Ms(t0);
        // The message belongs to the connection, so it is read before the close.
        if (!ok) state.SkipWithError(sqlite3_errmsg(db));
        if (g_sqlSetMs == 0 || ms < g_sqlSetMs) g_sqlSetMs = ms;
        g_sqlLeft[1] = RowsLeft(db);
        sqlite3_close(db);
    }
}

}  // namespace

// One iteration each, as every pass needs a fresh million-element model that takes untimed work to
// build.
BENCHMARK(Ours)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteRows)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteSets)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tarko_delete_mesh_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_dir = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string cmd = "rm -rf '" + g_dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
    // This also catches a benchmark that was filtered out or skipped, since its count is still -1.
    // The exit code is then 1 and no ratio is printed.
    if (g_oursLeft != 0 || g_sqlLeft[0] != 0 || g_sqlLeft[1] != 0) {
        printf("delete_mesh MISMATCH records left: ours=%lld sqlite_rows=%lld sqlite_sets=%lld\n",
               static_cast<long long>(g_oursLeft), static_cast<long long>(g_sqlLeft[0]),
               static_cast<long long>(g_sqlLeft[1]));
        return 1;
    }
    const double sqlMs = g_sqlRowMs < g_sqlSetMs ? g_sqlRowMs : g_sqlSetMs;
    printf("delete_mesh sqlite_rows_ms=%.1f sqlite_sets_ms=%.1f\n", g_sqlRowMs, g_sqlSetMs);
    // With 900 ms for the faster SQLite form and 300 ms for ours the ratio is 3.00.
    printf("delete_mesh elements=%d nodes=%d ours_ms=%.1f sqlite_ms=%.1f ratio=%.2f\n", kElements, kNodes, g_oursMs,
           sqlMs, g_oursMs > 0 ? sqlMs / g_oursMs : 0.0);
    return 0;
}
