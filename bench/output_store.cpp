// The output store against a plain binary file for the same floats: 1,000,000 nodal values in 10
// vectors of 100,000 nodes, stored and finished (the range of every vector), then read back.
// The store keeps one database record per value, as every results reader fills it:
//   store_entity  Out_PutEntityValues per node (10 values, one per vector), then Out_FinishVector;
//   store_range   Out_PutValueRange per vector, then Out_FinishVector;
//   store_save    store_entity followed by a save of the model file (the values reach the file);
//   read_by_id    Out_GetValue for every node of every vector;
//   read_walk     Out_NextValue over every vector (the walk that finishing and listings do);
//   store_bulk    Out_PutVectorValues per vector (the bulk path), then Out_FinishVector;
//   store_batch   Out_PutEntityValues per node inside Out_BeginBulk / Out_EndBulk (a reader's
//                 calls gathered and written page by page), then Out_FinishVector;
//   read_bulk     Out_GetVectorValues for every vector, summed;
//   db_write, db_read  the same records through Db_AccessRecord alone: the database's share;
//   file_write    the floats written vector by vector with their minimum and maximum, then closed;
//   file_read     the file read back whole and summed.
// The last line printed is "output_store_vs_file store_ratio=S read_ratio=R bulk_store_ratio=BS
// bulk_read_ratio=BR" (our best time over the file's: store_entity and store_bulk against
// file_write, read_by_id and read_bulk against file_read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "results/output_bulk.h"
#include "results/output_store.h"

namespace {

constexpr int32_t kNodes = 100000;
constexpr int32_t kVectors = 10;

struct BenchState {
    std::string dir;
    std::vector<double> values;  // node-major: values[node * kVectors + vector]
    int32_t set = 0;
    int32_t ds[kVectors] = {};
    double best[16];
} g;

enum {
    T_STORE_ENTITY,
    T_STORE_RANGE,
    T_STORE_SAVE,
    T_READ_ID,
    T_READ_WALK,
    T_STORE_BULK,
    T_STORE_BATCH,
    T_READ_BULK,
    T_DB_WRITE,
    T_DB_READ,
    T_FILE_WRITE,
    T_FILE_READ
};

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void Keep(int which, double seconds)
{
    if (g.best[which] == 0 || seconds < g.best[which]) g.best[which] = seconds;
}

// A fresh model with one output set and ten empty nodal vectors.
bool NewModel()
{
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((g.dir + "/bench.mod").c_str(), &settings)) return false;
    g.set = Out_CreateSet(0, 1, 0.0, "bench");
    for (int32_t v = 0; v < kVectors; v++) {
        g.ds[v] = Out_FindOrCreateVector(g.set, 2 + v, 1, "values");
        if (g.ds[v] == 0) return false;
    }
    return g.set != 0;
}

bool FinishAll()
{
    for (int32_t v = 0; v < kVectors; v++) {
        OutputVectorRecord rec;
        if (!Out_ReadVector(g.set, 2 + v, &rec) || !Out_FinishVector(g.set, 2 + v, true, &rec)) return false;
    }
    return true;
}

bool StoreEntity()
{
    for (int32_t n = 0; n < kNodes; n++)
        if (!Out_PutEntityValues(kVectors, n + 1, g.ds, &g.values[(size_t)n * kVectors])) return false;
    return FinishAll();
}

void BM_StoreEntity(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!NewModel()) state.SkipWithError("cannot create the model");
        state.ResumeTiming();
        const double t0 = Now();
        if (!StoreEntity()) state.SkipWithError("store failed");
        Keep(T_STORE_ENTITY, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_StoreRange(benchmark::State& state)
{
    std::vector<double> column(kNodes);
    for (auto _ : state) {
        state.PauseTiming();
        if (!NewModel()) state.SkipWithError("cannot create the model");
        state.ResumeTiming();
        const double t0 = Now();
        for (int32_t v = 0; v < kVectors; v++) {
            for (int32_t n = 0; n < kNodes; n++) column[n] = g.values[(size_t)n * kVectors + v];
            if (!Out_PutValueRange(kNodes, 1, g.ds[v], column.data())) state.SkipWithError("store failed");
        }
        if (!FinishAll()) state.SkipWithError("finish failed");
        Keep(T_STORE_RANGE, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_StoreBulk(benchmark::State& state)
{
    std::vector<int32_t> ids(kNodes);
    std::vector<float> column(kNodes);
    for (int32_t n = 0; n < kNodes; n++) ids[n] = n + 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (!NewModel()) state.SkipWithError("cannot create the model");
        state.ResumeTiming();
        const double t0 = Now();
        for (int32_t v = 0; v < kVectors; v++) {
            for (int32_t n = 0; n < kNodes; n++) column[n] = (float)g.values[(size_t)n * kVectors + v];
            if (!Out_PutVectorValues(g.ds[v], kNodes, ids.data(), column.data())) state.SkipWithError("store failed");
        }
        if (!FinishAll()) state.SkipWithError("finish failed");
        Keep(T_STORE_BULK, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_StoreBatch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!NewModel()) state.SkipWithError("cannot create the model");
        state.ResumeTiming();
        const double t0 = Now();
        Out_BeginBulk();
        bool ok = true;
        for (int32_t n = 0; n < kNodes && ok; n++)
            ok = Out_PutEntityValues(kVectors, n + 1, g.ds, &g.values[(size_t)n * kVectors]);
        if (!Out_EndBulk() || !ok || !FinishAll()) state.SkipWithError("store failed");
        Keep(T_STORE_BATCH, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_StoreSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!NewModel()) state.SkipWithError("cannot create the model");
        state.ResumeTiming();
        const double t0 = Now();
        if (!StoreEntity() || !ModelDirect_Save()) state.SkipWithError("store or save failed");
        Keep(T_STORE_SAVE, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_ReadById(benchmark::State& state)
{
    if (!NewModel() || !StoreEntity()) state.SkipWithError("cannot fill the model");
    for (auto _ : state) {
        const double t0 = Now();
        double sum = 0;
        for (int32_t v = 0; v < kVectors; v++) {
            for (int32_t n = 1; n <= kNodes; n++) {
                float f;
                if (!Out_GetValue(g.ds[v], n, &f)) state.SkipWithError("value missing");
                sum += f;
            }
        }
        benchmark::DoNotOptimize(sum);
        Keep(T_READ_ID, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_ReadBulk(benchmark::State& state)
{
    std::vector<int32_t> ids;
    std::vector<float> values;
    for (auto _ : state) {
        const double t0 = Now();
        double sum = 0;
        for (int32_t v = 0; v < kVectors; v++) {
            if (!Out_GetVectorValues(g.ds[v], &ids, &values) || values.size() != (size_t)kNodes)
                state.SkipWithError("values missing");
            double part = 0;  // in a register, as the file's sum is
            for (float f : values) part += f;
            sum += part;
        }
        benchmark::DoNotOptimize(sum);
        Keep(T_READ_BULK, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_ReadWalk(benchmark::State& state)
{
    for (auto _ : state) {
        const double t0 = Now();
        double sum = 0;
        int64_t count = 0;
        for (int32_t v = 0; v < kVectors; v++) {
            int32_t id = 0;
            float f;
            while (Out_NextValue(g.ds[v], &id, &f)) {
                sum += f;
                count++;
            }
        }
        if (count != (int64_t)kNodes * kVectors) state.SkipWithError("walk missed values");
        benchmark::DoNotOptimize(sum);
        Keep(T_READ_WALK, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_DbWrite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!NewModel()) state.SkipWithError("cannot create the model");
        state.ResumeTiming();
        const double t0 = Now();
        for (int32_t n = 0; n < kNodes; n++) {
            for (int32_t v = 0; v < kVectors; v++) {
                float f = (float)g.values[(size_t)n * kVectors + v];
                int32_t id = n + 1;
                if (!Db_WriteBytes(30, id, &f, 0, g.ds[v])) state.SkipWithError("write failed");
            }
        }
        Keep(T_DB_WRITE, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_DbRead(benchmark::State& state)
{
    for (auto _ : state) {
        const double t0 = Now();
        double sum = 0;
        for (int32_t v = 0; v < kVectors; v++) {
            for (int32_t n = 1; n <= kNodes; n++) {
                float f;
                int32_t id = n;
                if (!Db_ReadBytes(30, id, &f, 0, g.ds[v])) state.SkipWithError("read failed");
                sum += f;
            }
        }
        benchmark::DoNotOptimize(sum);
        Keep(T_DB_READ, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_FileWrite(benchmark::State& state)
{
    const std::string path = g.dir + "/plain.bin";
    std::vector<float> column(kNodes);
    for (auto _ : state) {
        const double t0 = Now();
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) state.SkipWithError("cannot open the file");
        float lo = INFINITY, hi = -INFINITY;
        for (int32_t v = 0; v < kVectors; v++) {
            for (int32_t n = 0; n < kNodes; n++) {
                column[n] = (float)g.values[(size_t)n * kVectors + v];
                lo = std::fmin(lo, column[n]);
                hi = std::fmax(hi, column[n]);
            }
            if (fwrite(column.data(), sizeof(float), kNodes, f) != (size_t)kNodes) state.SkipWithError("write failed");
        }
        if (fclose(f) != 0) state.SkipWithError("close failed");
        benchmark::DoNotOptimize(lo + hi);
        Keep(T_FILE_WRITE, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

void BM_FileRead(benchmark::State& state)
{
    const std::string path = g.dir + "/plain.bin";
    std::vector<float> all((size_t)kNodes * kVectors);
    for (auto _ : state) {
        const double t0 = Now();
        FILE* f = fopen(path.c_str(), "rb");
        if (!f || fread(all.data(), sizeof(float), all.size(), f) != all.size()) state.SkipWithError("read failed");
        if (f) fclose(f);
        double sum = 0;
        for (float x : all) sum += x;
        benchmark::DoNotOptimize(sum);
        Keep(T_FILE_READ, Now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kVectors);
}

}  // namespace

BENCHMARK(BM_StoreEntity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreBulk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadById)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBulk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/outbench.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        perror("mkdtemp");
        return 1;
    }
    g.dir = buf.data();
    g.values.resize((size_t)kNodes * kVectors);
    uint32_t x = 12345;
    for (double& v : g.values) {
        x = x * 1664525u + 1013904223u;
        v = ((double)(x >> 8) / 16777216.0 - 0.5) * 2000.0;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModelDirect_Reset();
    std::string cmd = "rm -rf '" + g.dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", g.dir.c_str());

    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    printf("output_store ns_per_value store_entity=%.1f store_range=%.1f store_save=%.1f read_by_id=%.1f "
           "read_walk=%.1f store_bulk=%.1f store_batch=%.1f read_bulk=%.1f db_write=%.1f db_read=%.1f "
           "file_write=%.1f file_read=%.1f\n",
           g.best[T_STORE_ENTITY] * 1e3, g.best[T_STORE_RANGE] * 1e3, g.best[T_STORE_SAVE] * 1e3,
           g.best[T_READ_ID] * 1e3, g.best[T_READ_WALK] * 1e3, g.best[T_STORE_BULK] * 1e3, g.best[T_STORE_BATCH] * 1e3,
           g.best[T_READ_BULK] * 1e3, g.best[T_DB_WRITE] * 1e3, g.best[T_DB_READ] * 1e3, g.best[T_FILE_WRITE] * 1e3,
           g.best[T_FILE_READ] * 1e3);
    printf("output_store_vs_file store_ratio=%.2f read_ratio=%.2f bulk_store_ratio=%.2f bulk_read_ratio=%.2f\n",
           ratio(g.best[T_STORE_ENTITY], g.best[T_FILE_WRITE]), ratio(g.best[T_READ_ID], g.best[T_FILE_READ]),
           ratio(g.best[T_STORE_BULK], g.best[T_FILE_WRITE]), ratio(g.best[T_READ_BULK], g.best[T_FILE_READ]));
    return 0;
}
