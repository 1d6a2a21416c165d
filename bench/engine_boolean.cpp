// Successive subtractions: 50 small cylinders taken out of a block through the first engine's
// Boolean entry (the ID bracket, the body's records and its facets every time), against the same
// chain of the geometry kit's cuts alone. Goal: the entry's chain at most twice the kit's. The last
// line printed is "engine_boolean ratio=R ratio_fuzzy=F": the entry's chain over the kit's plain
// chain, and over the kit's chain with the engine's tolerance set on each cut.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "engines/common/solid_engine.h"
#include "platform/lib/library.h"

namespace {

constexpr int32_t CUTS = 50;

typedef bool (*PrimitiveFn)(int32_t, const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*BooleanFn)(int32_t, int32_t, int32_t);

// Hole i: radius 0.4 through the block's 20 x 10 top on a 10 x 5 grid.
void HoleCentre(int32_t i, double* x, double* y)
{
    *x = 1.0 + 2.0 * (i % 10);
    *y = 1.0 + 2.0 * (i / 10);
}

bool Record(int32_t op, int32_t, int32_t, int32_t, int32_t* id, void*)
{
    static int32_t next = 0;
    if (op == SOLID_OP_STORE && *id == SOLID_NEW_ID) *id = ++next;
    return true;
}
void Text(int32_t, const char*, ...) {}
void Message(int32_t, int32_t, ...) {}

void BM_EngineBooleanChain(benchmark::State& state)
{
    LibHandle lib = Lib_Load(TARKO_PARAENGINE);
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    if (lib == nullptr || Lib_BindEntries(lib, e, SOLID_ENTRY_COUNT) != 0) {
        state.SkipWithError("engine library not loaded");
        return;
    }
    static double header[4840 / 8] = {};
    header[4664 / 8] = 1.0;
    header[4608 / 8] = 50.0;
    char tmpl[] = "/tmp/enginebooleanXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    reinterpret_cast<SolidIOFn>(e[SOLID_ORD_IO - 1])(Text, Message, Record, header, (dir + "/model").c_str());
    uint8_t rollback = 0;
    reinterpret_cast<SolidStartFn>(e[SOLID_ORD_START - 1])(&rollback, 0);
    const auto make = reinterpret_cast<PrimitiveFn>(e[SOLID_ORD_MAKE_PRIMITIVE - 1]);
    const auto boolean = reinterpret_cast<BooleanFn>(e[SOLID_ORD_BOOLEAN - 1]);
    const auto save = reinterpret_cast<SolidSaveBodyFn>(e[SOLID_ORD_SAVE_BODY - 1]);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, origin[3] = {0, 0, 0}, block[3] = {20, 10, 5};
    for (auto _ : state) {
        state.PauseTiming();
        int32_t body = 0;
        make(1, block, origin, x, y, &body);
        save(body, nullptr, 0);
        int32_t tools[CUTS];
        for (int32_t i = 0; i < CUTS; ++i) {
            double base[3] = {0, 0, -1};
            HoleCentre(i, &base[0], &base[1]);
            const double d[3] = {0.4, 0, 7};
            make(2, d, base, x, y, &tools[i]);
            save(tools[i], nullptr, 0);
        }
        state.ResumeTiming();
        for (int32_t i = 0; i < CUTS; ++i)
            if (!boolean(body, tools[i], 2)) state.SkipWithError("a subtraction failed");
        state.PauseTiming();
        reinterpret_cast<SolidDeleteEntityFn>(e[SOLID_ORD_DELETE_ENTITY - 1])(body);
        state.ResumeTiming();
    }
    reinterpret_cast<SolidEndFn>(e[SOLID_ORD_END - 1])();
    const std::string cmd = "rm -rf " + dir;
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("scratch folder left");
}

// fuzzy: the engine's own tolerance set on each cut too (0 for the plain kit chain).
void KitCutChain(benchmark::State& state, double fuzzy)
{
    for (auto _ : state) {
        state.PauseTiming();
        TopoDS_Shape body = BRepPrimAPI_MakeBox(20, 10, 5).Shape();
        TopoDS_Shape tools[CUTS];
        for (int32_t i = 0; i < CUTS; ++i) {
            double cx = 0, cy = 0;
            HoleCentre(i, &cx, &cy);
            tools[i] = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(cx, cy, -1), gp_Dir(0, 0, 1)), 0.4, 7).Shape();
        }
        state.ResumeTiming();
        for (int32_t i = 0; i < CUTS; ++i) {
            BRepAlgoAPI_Cut cut;
            TopTools_ListOfShape args, with;
            args.Append(body);
            with.Append(tools[i]);
            cut.SetArguments(args);
            cut.SetTools(with);
            if (fuzzy > 0.0) cut.SetFuzzyValue(fuzzy);
            cut.Build();
            if (!cut.IsDone()) state.SkipWithError("a cut failed");
            body = cut.Shape();
        }
        benchmark::DoNotOptimize(body);
    }
}
void BM_KitCutChain(benchmark::State& state) { KitCutChain(state, 0.0); }
void BM_KitCutChainFuzzy(benchmark::State& state) { KitCutChain(state, 1e-5); }

}  // namespace

BENCHMARK(BM_KitCutChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitCutChainFuzzy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBooleanChain)->Unit(benchmark::kMillisecond);

namespace {

// Each chain's time per iteration, kept as the console shows it.
class ChainReporter : public benchmark::ConsoleReporter {
public:
    ChainReporter() : ConsoleReporter(OO_Tabular) {}
    double kit = 0, kitFuzzy = 0, engine = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.benchmark_name();
            const double t = r.GetAdjustedRealTime();
            if (name == "BM_KitCutChain") kit = t;
            if (name == "BM_KitCutChainFuzzy") kitFuzzy = t;
            if (name == "BM_EngineBooleanChain") engine = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ChainReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    std::printf("engine_boolean ratio=%.2f ratio_fuzzy=%.2f\n", reporter.kit > 0 ? reporter.engine / reporter.kit : 0.0,
                reporter.kitFuzzy > 0 ? reporter.engine / reporter.kitFuzzy : 0.0);
    return 0;
}
