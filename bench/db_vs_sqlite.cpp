// The model database against SQLite for the same work: write 1,000,000 node records (72 bytes)
// and 1,000,000 element records (232 bytes) by ID, read them all back by ID, and walk every ID.
// SQLite runs in its fastest form for this: in memory, journal off, prepared statements, one
// transaction, blobs keyed by (type, set, ID). The database runs as the program does, on a model
// file on disk with statistics and change log on, in two cache settings: the defaults
// (MaxCachePages 5000 blocks of CacheBlocksPerPage 1: at most 20 MB, a tenth of these records, so
// most pages go through the file) and 6000 blocks of 16 pages (at most 384 MB, enough to hold this
// model's 310 MB of pages as SQLite holds it in memory; 5000 such blocks held less than the model,
// and a walk in ID order then missed every page). Our write includes saving the model file, which
// SQLite in memory never writes: the line before the last splits our write into the records and
// the save, and gives the ratio of the records alone. Within the records' time, each new cache
// block first extends the model file by a block that holds its room on the disk (so that a full
// disk stops the write at the record that needs the block, with the model still whole: zeros
// written in a small file, blocks reserved past the end of a large one) and its memory is touched
// for the first time (the system finds and zeroes it, a helper thread ahead of a growing cache);
// the floor line measures both on their own, as much memory touched and as long a file grown the
// same way by blocks of the same size, and gives the ratio the records would reach without the
// growth: SQLite in memory does neither. The save then writes pages the system has not yet held. The last line, "db_vs_sqlite write_ratio=W
// read_ratio=R", is our rate over SQLite's with the model held in the cache; the lines before it
// give the defaults'.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"

namespace {

constexpr int32_t kCount = 1000000;
constexpr int32_t kNodeSize = 72;
constexpr int32_t kElementSize = 232;

struct Rates {
    double dbWrite[2], dbRead[2], dbWalk[2];
    double dbRecordSeconds[2], dbSaveSeconds[2];  // the write's two parts: the records, the save
    int64_t dbFileBytes[2];
    double sqlWrite, sqlRead, sqlWalk;
    long dbRssKb[2];
} g_rates;

// Cache settings of the two runs: 0 the defaults, 1 blocks of 16 pages.
DbCacheSettings CacheSetting(int64_t which)
{
    DbCacheSettings s;
    if (which == 1) s.cacheBlocksPerPage = 16, s.maxCachePages = 6000;
    return s;
}

std::string g_dir;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Fill(uint8_t* rec, int32_t size, int32_t id)
{
    for (int32_t i = 0; i < size; i += 4) {
        int32_t v = id * 31 + i;
        memcpy(rec + i, &v, 4);
    }
}

// The two costs of the records' write that SQLite in memory has not, each measured on its own for
// bytes of model: fresh memory touched a cache block at a time, and a file grown by zero blocks
// of that size (as each new block grows the model file).
double TouchSeconds(int64_t bytes, int32_t blockBytes)
{
    void* p = mmap(nullptr, (size_t)bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int64_t at = 0; at + blockBytes <= bytes; at += blockBytes) memset((uint8_t*)p + at, 0, (size_t)blockBytes);
    const double t = Seconds(t0);
    munmap(p, (size_t)bytes);
    return t;
}

double GrowSeconds(const std::string& path, int64_t bytes, int32_t blockBytes)
{
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0) return 0;
    std::vector<uint8_t> zeros((size_t)blockBytes, 0);
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    // As the model file grows: zeros written up to 8 MB, past that blocks reserved past the end
    // (an eighth of the length ahead, 8 to 32 MB), where the file system reserves them.
    constexpr int64_t MB = 1 << 20;
    int64_t reserved = 0;
    bool reserves = true;
    for (int64_t at = 0; ok && at + blockBytes <= bytes; at += blockBytes) {
        const int64_t end = at + blockBytes;
        if (reserves && end >= 8 * MB && end > reserved) {
            const int64_t to = end + std::min(std::max(end / 8, 8 * MB), 32 * MB);
            const int64_t from = std::max(reserved, 8 * MB);
            if (fallocate(fd, FALLOC_FL_KEEP_SIZE, (off_t)from, (off_t)(to - from)) == 0) reserved = to;
            else reserves = false;
        }
        if (end <= reserved) continue;
        ok = pwrite(fd, zeros.data(), zeros.size(), (off_t)at) == (ssize_t)zeros.size();
    }
    const double t = Seconds(t0);
    close(fd);
    unlink(path.c_str());
    return ok ? t : 0;
}

double g_touchSeconds = 0, g_growSeconds = 0;

long PeakRssKb()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// ---------------------------------------------------------------- model database

void DbWrite(benchmark::State& state)
{
    const int64_t cfg = state.range(0);
    for (auto _ : state) {
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        std::string path = g_dir + "/bench.mod";
        DbCacheSettings settings = CacheSetting(cfg);
        if (!ModelDirect_Create(path.c_str(), &settings)) {
            state.SkipWithError("cannot create the model");
            return;
        }
        uint8_t node[kNodeSize], element[kElementSize];
        auto t0 = std::chrono::steady_clock::now();
        for (int32_t id = 1; id <= kCount; id++) {
            Fill(node, kNodeSize, id);
            int32_t i = id;
            if (!Db_WriteBytes(7, i, node, 0, 1)) state.SkipWithError("node write failed");
        }
        for (int32_t id = 1; id <= kCount; id++) {
            Fill(element, kElementSize, id);
            int32_t i = id;
            if (!Db_WriteBytes(8, i, element, 0, 1)) state.SkipWithError("element write failed");
        }
        g_rates.dbRecordSeconds[cfg] = Seconds(t0);
        const auto t1 = std::chrono::steady_clock::now();
        if (!ModelDirect_Save()) state.SkipWithError("save failed");
        g_rates.dbSaveSeconds[cfg] = Seconds(t1);
        g_rates.dbWrite[cfg] = 2.0 * kCount / Seconds(t0);
        struct stat st;
        g_rates.dbFileBytes[cfg] = stat(path.c_str(), &st) == 0 ? (int64_t)st.st_size : 0;

        Db_ClearChangeLog();  // the views would have drawn the changes by now
        Db_BuildDirectIndexes();
    }
    state.counters["records_per_s"] = g_rates.dbWrite[cfg];
}

void DbRead(benchmark::State& state)
{
    const int64_t cfg = state.range(0);
    for (auto _ : state) {
        uint8_t node[kNodeSize], element[kElementSize];
        int64_t sum = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int32_t id = 1; id <= kCount; id++) {
            int32_t i = id;
            if (!Db_ReadBytes(7, i, node, 0, 1)) state.SkipWithError("node missing");
            sum += node[5];
        }
        for (int32_t id = 1; id <= kCount; id++) {
            int32_t i = id;
            if (!Db_ReadBytes(8, i, element, 0, 1)) state.SkipWithError("element missing");
            sum += element[9];
        }
        g_rates.dbRead[cfg] = 2.0 * kCount / Seconds(t0);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records_per_s"] = g_rates.dbRead[cfg];
}

void DbWalk(benchmark::State& state)
{
    const int64_t cfg = state.range(0);
    for (auto _ : state) {
        int64_t n = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int32_t type : {7, 8})
            for (int32_t id = Db_NextId(0, type, 3, 1, 1, 1); id <= 99999999; id = Db_NextId(0, type, 1, 1, id, 1)) n++;
        g_rates.dbWalk[cfg] = (double)n / Seconds(t0);
        if (n != 2 * kCount) state.SkipWithError("walk missed records");
        g_rates.dbRssKb[cfg] = PeakRssKb();
        ModelDirect_Reset();
    }
    state.counters["records_per_s"] = g_rates.dbWalk[cfg];
    state.counters["peak_rss_mb"] = g_rates.dbRssKb[cfg] / 1024.0;
}

// ---------------------------------------------------------------- SQLite

sqlite3* g_sql;

bool Exec(const char* sql) { return sqlite3_exec(g_sql, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void SqlWrite(benchmark::State& state)
{
    for (auto _ : state) {
        if (g_sql) sqlite3_close(g_sql);
        if (sqlite3_open(":memory:", &g_sql) != SQLITE_OK ||
            !Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
                  "PRAGMA temp_store=MEMORY; PRAGMA cache_size=-1000000;"
                  "CREATE TABLE rec(type INTEGER, sid INTEGER, id INTEGER, data BLOB,"
                  " PRIMARY KEY(type, sid, id)) WITHOUT ROWID;")) {
            state.SkipWithError("cannot set up SQLite");
            return;
        }
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(g_sql, "INSERT INTO rec VALUES(?1, ?2, ?3, ?4)", -1, &ins, nullptr);
        uint8_t node[kNodeSize], element[kElementSize];
        auto t0 = std::chrono::steady_clock::now();
        Exec("BEGIN");
        for (int32_t type : {7, 8}) {
            for (int32_t id = 1; id <= kCount; id++) {
                uint8_t* rec = type == 7 ? node : element;
                int32_t size = type == 7 ? kNodeSize : kElementSize;
                Fill(rec, size, id);
                sqlite3_bind_int(ins, 1, type);
                sqlite3_bind_int(ins, 2, 1);
                sqlite3_bind_int(ins, 3, id);
                sqlite3_bind_blob(ins, 4, rec, size, SQLITE_STATIC);
                if (sqlite3_step(ins) != SQLITE_DONE) state.SkipWithError("insert failed");
                sqlite3_reset(ins);
            }
        }
        Exec("COMMIT");
        g_rates.sqlWrite = 2.0 * kCount / Seconds(t0);
        sqlite3_finalize(ins);
    }
    state.counters["records_per_s"] = g_rates.sqlWrite;
}

void SqlRead(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(g_sql, "SELECT data FROM rec WHERE type=?1 AND sid=?2 AND id=?3", -1, &sel, nullptr);
        uint8_t rec[kElementSize];
        int64_t sum = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int32_t type : {7, 8}) {
            for (int32_t id = 1; id <= kCount; id++) {
                sqlite3_bind_int(sel, 1, type);
                sqlite3_bind_int(sel, 2, 1);
                sqlite3_bind_int(sel, 3, id);
                if (sqlite3_step(sel) != SQLITE_ROW) state.SkipWithError("record missing");
                int n = sqlite3_column_bytes(sel, 0);
                memcpy(rec, sqlite3_column_blob(sel, 0), (size_t)(n < kElementSize ? n : kElementSize));
                sum += rec[5];
                sqlite3_reset(sel);
            }
        }
        g_rates.sqlRead = 2.0 * kCount / Seconds(t0);
        benchmark::DoNotOptimize(sum);
        sqlite3_finalize(sel);
    }
    state.counters["records_per_s"] = g_rates.sqlRead;
}

void SqlWalk(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* walk = nullptr;
        sqlite3_prepare_v2(g_sql, "SELECT id FROM rec WHERE type=?1 AND sid=1 ORDER BY id", -1, &walk, nullptr);
        int64_t n = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int32_t type : {7, 8}) {
            sqlite3_bind_int(walk, 1, type);
            while (sqlite3_step(walk) == SQLITE_ROW) n += sqlite3_column_int(walk, 0) > 0;
            sqlite3_reset(walk);
        }
        g_rates.sqlWalk = (double)n / Seconds(t0);
        sqlite3_finalize(walk);
        sqlite3_close(g_sql);
        g_sql = nullptr;
    }
    state.counters["records_per_s"] = g_rates.sqlWalk;
}

}  // namespace

BENCHMARK(DbWrite)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DbRead)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DbWalk)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DbWrite)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DbRead)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DbWalk)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SqlWrite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SqlRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SqlWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/tarko_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_dir = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // After the runs, whose peak memory the lines report.
    if (g_rates.dbFileBytes[1] > 0) {
        const int32_t blockBytes = CacheSetting(1).cacheBlocksPerPage * 4096;
        g_touchSeconds = TouchSeconds(g_rates.dbFileBytes[1], blockBytes);
        g_growSeconds = GrowSeconds(g_dir + "/grow.bin", g_rates.dbFileBytes[1], blockBytes);
    }
    std::string cmd = "rm -rf '" + g_dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
    auto ratio = [](double ours, double theirs) { return theirs > 0 ? ours / theirs : 0.0; };
    for (int cfg = 0; cfg < 2; cfg++)
        printf("db_vs_sqlite cache=%s write_ratio=%.2f read_ratio=%.2f walk_ratio=%.2f peak_rss_mb=%.1f\n",
               cfg == 0 ? "default" : "16_pages_per_block", ratio(g_rates.dbWrite[cfg], g_rates.sqlWrite),
               ratio(g_rates.dbRead[cfg], g_rates.sqlRead), ratio(g_rates.dbWalk[cfg], g_rates.sqlWalk),
               g_rates.dbRssKb[cfg] / 1024.0);
    const double records = g_rates.dbRecordSeconds[1];
    // The memory is touched on a helper thread beside the records: only the file's growth is theirs.
    const double rest = records - g_growSeconds;
    printf("db_vs_sqlite_write_floor records=%.3f s save=%.3f s (a model file of %.0f MB written to disk) "
           "records_alone_ratio=%.2f; as much fresh memory touched alone takes %.3f s (a helper thread touches "
           "it ahead of the cache) and the model file grown by as many blocks %.3f s: without that ratio=%.2f\n",
           records, g_rates.dbSaveSeconds[1], g_rates.dbFileBytes[1] / 1e6,
           records > 0 ? ratio(2.0 * kCount / records, g_rates.sqlWrite) : 0.0, g_touchSeconds, g_growSeconds,
           rest > 0 ? ratio(2.0 * kCount / rest, g_rates.sqlWrite) : 0.0);
    printf("db_vs_sqlite write_ratio=%.2f read_ratio=%.2f\n", ratio(g_rates.dbWrite[1], g_rates.sqlWrite),
           ratio(g_rates.dbRead[1], g_rates.sqlRead));
    return 0;
}
