// Saving and reopening a model of 1,000,000 nodes and 1,000,000 elements through its scratch copy,
// side by side with a plain copy of the model file's bytes (and the same copy made durable, as a
// save is). Save and reopen moves the bytes twice (scratch to model, model to scratch); the goal is
// to stay within twice the plain copy.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"

namespace {

struct Fixture {
    std::string dir;
    std::string model;
    int64_t bytes = 0;
    bool ready = false;
};
Fixture g_fx;

bool Prepare()
{
    if (g_fx.ready) return true;
    char tmpl[] = "/tmp/tarko_bench_save_XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    g_fx.dir = tmpl;
    g_fx.model = g_fx.dir + "/big.mod";
    setenv("TEMP", g_fx.dir.c_str(), 1);
    Core_ResetSettings();
    Core_Settings().UseScratchFile = true;
    Core_Settings().KillScratchFile = true;
    Core_Settings().UndoLevels = 0;
    Db_RegisterAllRecordSizes();
    Model_SetTitle("", false);
    Db_InitNewHeader(Db_Header());
    if (!Model_Open()) return false;
    Db_SetTracking(true, false);
    NodeRecord n;
    memset(&n, 0, sizeof n);
    ElementRecord e;
    memset(&e, 0, sizeof e);
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    for (int32_t id = 1; id <= 1000000; id++) {
        n.x = id;
        if (!Db_Write(id, &n)) return false;
        for (int32_t k = 0; k < 4; k++) e.node[k] = (id + k - 1) % 1000000 + 1;
        if (!Db_Write(id, &e)) return false;
    }
    Model_SetTitle(g_fx.model.c_str(), false);
    if (!Model_Save(true)) return false;
    FILE* f = fopen(g_fx.model.c_str(), "rb");
    if (!f) return false;
    fseek(f, 0, SEEK_END);
    g_fx.bytes = ftell(f);
    fclose(f);
    g_fx.ready = true;
    return true;
}

void BM_SaveAndReopen(benchmark::State& state)
{
    if (!Prepare()) {
        state.SkipWithError("model could not be made");
        return;
    }
    double saveSeconds = 0, reopenSeconds = 0;
    for (auto _ : state) {
        int32_t id = 1;
        NodeRecord n;
        Db_Read(id, &n);
        n.y += 1;
        Db_Write(id, &n);
        auto t0 = std::chrono::steady_clock::now();
        bool saved = Model_Save(true);
        auto t1 = std::chrono::steady_clock::now();
        bool reopened = saved && Model_CloseFile(false) && Model_Open();
        auto t2 = std::chrono::steady_clock::now();
        if (!reopened) {
            state.SkipWithError("save or reopen failed");
            return;
        }
        saveSeconds += std::chrono::duration<double>(t1 - t0).count();
        reopenSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["save_ms"] = saveSeconds * 1000 / (double)state.iterations();
    state.counters["reopen_ms"] = reopenSeconds * 1000 / (double)state.iterations();
    state.SetBytesProcessed(state.iterations() * g_fx.bytes);
    state.counters["file_MB"] = (double)g_fx.bytes / 1e6;
}

void PlainCopy(benchmark::State& state, bool durable)
{
    if (!Prepare()) {
        state.SkipWithError("model could not be made");
        return;
    }
    const std::string target = g_fx.dir + "/copy.bin";
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        int in = open(g_fx.model.c_str(), O_RDONLY);
        int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t n;
        while ((n = read(in, buf.data(), buf.size())) > 0)
            if (write(out, buf.data(), (size_t)n) != n) break;
        if (durable) fsync(out);
        close(in);
        close(out);
    }
    unlink(target.c_str());
    state.SetBytesProcessed(state.iterations() * g_fx.bytes);
}

void BM_PlainCopy(benchmark::State& state) { PlainCopy(state, false); }
void BM_PlainCopyDurable(benchmark::State& state) { PlainCopy(state, true); }

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainCopyDurable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveAndReopen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Model_CloseFile(false);
    if (!g_fx.dir.empty()) {
        std::string cmd = "rm -rf '" + g_fx.dir + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", g_fx.dir.c_str());
    }
    return 0;
}
