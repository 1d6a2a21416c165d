// A model of 1,000,000 nodes and 1,000,000 four-node plates written as a neutral file and read
// back into an empty model, in the text and the binary form, beside a plain copy of each written
// file. The last line printed is neutral_io text_ratio=T binary_ratio=B: (write + read) time over
// the copy's time (goal: B within 5). The lines before it, neutral_io_phases, split each form's
// time into opening the model, writing, creating the empty model, reading back and closing.
// Each timed run writes new files and begins after a sync, so that neither side pays for the
// files or the writeback an earlier run left.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/neutral/neutral_file.h"

namespace {

constexpr int32_t COUNT = 1000000;
std::string g_dir;

std::string Path(const char* name) { return g_dir + "/" + name; }

// Where the time of a write and read goes, for the lines printed before the last one: opening the
// model, writing the file, creating the empty model, reading the file back (with the model's
// update) and closing it.
struct NeuPhases {
    double open = 0, write = 0, create = 0, read = 0, close = 0;
};
NeuPhases g_phases[2];  // text, binary
double NeuSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool BuildModel()
{
    DbCacheSettings s;
    if (!ModelDirect_Create(Path("big.mod").c_str(), &s)) return false;
    Db_SetTracking(true, false);
    const int32_t row = 1000;
    for (int32_t n = 1; n <= COUNT; ++n) {
        NodeRecord r;
        Ent_InitRecord(DBT_NODE, &r);
        r.x = (n - 1) % row * 0.5;
        r.y = (n - 1) / row * 0.25;
        int32_t id = n;
        if (!Db_Write(id, &r)) return false;
    }
    // The plates' property, so that the read's database update finds a whole model.
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_PLATE;
    p.value[0] = 1.0;
    int32_t pid = 1;
    if (!Db_Write(pid, &p)) return false;
    for (int32_t e = 1; e <= COUNT; ++e) {
        ElementRecord r;
        Ent_InitRecord(DBT_ELEMENT, &r);
        r.elemType = ELEM_PLATE;
        r.topology = TOPO_QUAD4;
        r.property = 1;
        const int32_t base = (e - 1) % (COUNT - row - 1) + 1;
        r.node[0] = base;
        r.node[1] = base + 1;
        r.node[2] = base + row + 1;
        r.node[3] = base + row;
        int32_t id = e;
        if (!Db_Write(id, &r)) return false;
    }
    return ModelDirect_Close(true);
}

void WriteAndRead(benchmark::State& state, bool binary, const char* file)
{
    NeuPhases& p = g_phases[binary ? 1 : 0];
    for (auto _ : state) {
        // Both sides start alike (see CopyFile): their output not there and no writeback of an
        // earlier phase still running.
        state.PauseTiming();
        unlink(Path(file).c_str());
        sync();
        state.ResumeTiming();
        double t = NeuSeconds();
        auto lap = [&t](double* phase) {
            const double now = NeuSeconds();
            *phase += now - t;
            t = now;
        };
        DbCacheSettings s;
        if (!ModelDirect_Open(Path("big.mod").c_str(), &s)) state.SkipWithError("cannot open the model");
        lap(&p.open);
        NeutralWriteOptions o{};
        o.geometry = o.analysis = o.output = 1;
        o.binary = binary;
        o.digits = 8;
        o.version = 7.1;
        if (!Neu_WriteFile(Path(file).c_str(), 9, &o)) state.SkipWithError("the write failed");
        ModelDirect_Close(false);
        lap(&p.write);
        // The model an earlier run read back (the other form's) is removed outside the timing:
        // dropping its pages is no part of writing or reading this form.
        state.PauseTiming();
        unlink(Path("back.mod").c_str());
        state.ResumeTiming();
        t = NeuSeconds();
        if (!ModelDirect_Create(Path("back.mod").c_str(), &s)) state.SkipWithError("cannot create a model");
        lap(&p.create);
        NeutralReadOptions r{};
        r.geometry = r.analysis = r.output = 1;
        if (!Neu_ReadFile(Path(file).c_str(), &r)) state.SkipWithError("the read failed");
        if (Db_Header()->recordCount[DBT_ELEMENT] != COUNT) state.SkipWithError("elements were lost");
        lap(&p.read);
        ModelDirect_Close(false);
        lap(&p.close);
    }
}

void CopyFile(benchmark::State& state, const char* file)
{
    for (auto _ : state) {
        // Writing over the last run's copy would make the copy pay for truncating it (dropping
        // its pages and waiting on its writeback and the filesystem's journal), which swung its
        // time severalfold with the same bytes; a new file after a sync leaves the read and write.
        state.PauseTiming();
        unlink(Path("copy").c_str());
        sync();
        state.ResumeTiming();
        std::FILE* in = std::fopen(Path(file).c_str(), "rb");
        std::FILE* out = std::fopen(Path("copy").c_str(), "wb");
        if (in == nullptr || out == nullptr) state.SkipWithError("cannot copy");
        std::vector<char> buf(1 << 20);
        size_t n;
        while (in != nullptr && out != nullptr && (n = std::fread(buf.data(), 1, buf.size(), in)) > 0)
            std::fwrite(buf.data(), 1, n, out);
        if (in != nullptr) std::fclose(in);
        if (out != nullptr) std::fclose(out);
    }
}

void BM_TextWriteRead(benchmark::State& state) { WriteAndRead(state, false, "text.neu"); }
void BM_TextCopy(benchmark::State& state) { CopyFile(state, "text.neu"); }
void BM_BinaryWriteRead(benchmark::State& state) { WriteAndRead(state, true, "binary.neu"); }
void BM_BinaryCopy(benchmark::State& state) { CopyFile(state, "binary.neu"); }

BENCHMARK(BM_TextWriteRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BinaryWriteRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BinaryCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    double textRun = 0, textCopy = 0, binaryRun = 0, binaryCopy = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.benchmark_name();
            const double t = r.GetAdjustedRealTime();
            if (name.rfind("BM_TextWriteRead", 0) == 0) textRun += t;
            if (name.rfind("BM_TextCopy", 0) == 0) textCopy += t;
            if (name.rfind("BM_BinaryWriteRead", 0) == 0) binaryRun += t;
            if (name.rfind("BM_BinaryCopy", 0) == 0) binaryCopy += t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Msg_SetConsoleEcho(false);
    Db_RegisterAllRecordSizes();
    const char* tmp = std::getenv("TMPDIR");
    g_dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/neutral_io_XXXXXX";
    if (mkdtemp(g_dir.data()) == nullptr || !BuildModel()) {
        std::fprintf(stderr, "neutral_io: cannot build the model in %s\n", g_dir.c_str());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* f : {"big.mod", "back.mod", "text.neu", "binary.neu", "copy"}) unlink(Path(f).c_str());
    rmdir(g_dir.c_str());
    std::fflush(stdout);
    for (int form = 0; form < 2; ++form) {
        const NeuPhases& p = g_phases[form];
        std::printf("neutral_io_phases %s open=%.3f write=%.3f create=%.3f read=%.3f close=%.3f s\n",
                    form == 0 ? "text" : "binary", p.open, p.write, p.create, p.read, p.close);
    }
    std::printf("neutral_io text_ratio=%.2f binary_ratio=%.2f\n",
                reporter.textCopy > 0 ? reporter.textRun / reporter.textCopy : 0.0,
                reporter.binaryCopy > 0 ? reporter.binaryRun / reporter.binaryCopy : 0.0);
    return 0;
}
