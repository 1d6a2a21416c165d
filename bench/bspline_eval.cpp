// B-spline evaluation and fitting side by side with Open CASCADE in the same run: 1,000,000 point
// evaluations of a 50-pole cubic (ours keeps the full-basis Cox-de Boor evaluation), and one fit
// through 110 points (ours: point list in a scratch model; the kernel: GeomAPI_Interpolate).
// Goal: our evaluation at least half the kernel's speed.
#include <benchmark/benchmark.h>

#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "geometry/spline_math.h"

namespace {

// Runs four benchmarks over one set of global data: the poles of a cubic and a row of fit points,
// both computed from fixed formulas, so every run gets the same input. Prepare fills them on its
// first call, and each benchmark calls it first, so a filter can pick any one alone. KernelCurve
// hands the same poles to Open CASCADE, and both fits go through the same points.
constexpr int32_t BENCH_POLES = 50;
constexpr int32_t BENCH_EVALS = 1000000;
constexpr int32_t BENCH_FIT_POINTS = 110;
constexpr int32_t BENCH_LIST_SET = 5;

BsplineRecord g_curve;
double g_ctrl[BSPLINE_MAX_POINTS][3];
double g_fitPoints[BENCH_FIT_POINTS][3];
bool g_ready = false;

// Sets g_ready only when both the scratch model and the work arrays exist, so after a failure the
// next caller tries again. The poles and points are filled before that and hold even when it
// returns false.
bool Prepare()
{
    if (g_ready) return true;
    std::memset(&g_curve, 0, sizeof g_curve);
    g_curve.order = 4;
    g_curve.count = BENCH_POLES;
    Spline_UniformKnots(true, &g_curve);
    for (int32_t i = 0; i < BENCH_POLES; i++) {
        g_ctrl[i][0] = i;
        g_ctrl[i][1] = std::sin(i * 0.4) * 5;
        g_ctrl[i][2] = std::cos(i * 0.17) * 2;
    }
    for (int32_t i = 0; i < BENCH_FIT_POINTS; i++) {
        g_fitPoints[i][0] = i * 0.5;
        g_fitPoints[i][1] = std::sin(i * 0.2) * 3;
        g_fitPoints[i][2] = std::cos(i * 0.05);
    }
    Msg_SetConsoleEcho(false);
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/tarko_bench_bspline_%d.mod", static_cast<int>(getpid()));
    unlink(path);
    DbCacheSettings settings;
    g_ready = ModelDirect_Create(path, &settings) && Spline_AllocWorkArrays();
    // The name goes at once, whether or not the creation worked, so nothing is left in /tmp.
    unlink(path);
    return g_ready;
}

Handle(Geom_BSplineCurve) KernelCurve()
{
    TColgp_Array1OfPnt poles(1, BENCH_POLES);
    for (int32_t i = 0; i < BENCH_POLES; i++) poles.SetValue(i + 1, gp_Pnt(g_ctrl[i][0], g_ctrl[i][1], g_ctrl[i][2]));
    // A cubic with 50 poles needs 50 + 3 + 1 = 54 knots counted with multiplicity: the two end
    // knots 4 times each and 46 inner ones once, so 48 distinct values.
    const int32_t distinct = BENCH_POLES - 4 + 2;
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger mults(1, distinct);
    for (int32_t i = 0; i < distinct; i++) {
        knots.SetValue(i + 1, static_cast<double>(i) / (distinct - 1));
        mults.SetValue(i + 1, (i == 0 || i == distinct - 1) ? 4 : 1);
    }
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

void BM_OursEvaluate(benchmark::State& state)
{
    if (!Prepare()) {
        state.SkipWithError("no scratch model");
        return;
    }
    double sum = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < BENCH_EVALS; i++) {
            double p[3];
            // Samples the middle of each of the million equal steps, 0.0000005 to 0.9999995, so
            // neither end of the curve is hit.
            Spline_EvalPoint(&g_curve, g_ctrl, (i + 0.5) / BENCH_EVALS, p);
            sum += p[1];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * BENCH_EVALS);
}

void BM_KernelEvaluate(benchmark::State& state)
{
    // The result can be ignored: the kernel needs only the arrays, not the scratch model.
    Prepare();
    Handle(Geom_BSplineCurve) curve = KernelCurve();
    double sum = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < BENCH_EVALS; i++) {
            gp_Pnt p;
            curve->D0((i + 0.5) / BENCH_EVALS, p);
            sum += p.Y();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * BENCH_EVALS);
}

void BM_OursFit(benchmark::State& state)
{
    if (!Prepare()) {
        state.SkipWithError("no scratch model");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // IDs 1 to 110 are written again with the timer stopped, so each fit starts from the same
        // list and the writes stay out of its time.
        for (int32_t i = 0; i < BENCH_FIT_POINTS; i++) {
            PointListRecord r{};
            r.x = g_fitPoints[i][0];
            r.y = g_fitPoints[i][1];
            r.z = g_fitPoints[i][2];
            int32_t id = i + 1;
            Db_Write(id, &r, BENCH_LIST_SET);
        }
        BsplineRecord b{};
        b.order = 4;
        state.ResumeTiming();
        if (!Spline_FitThroughPoints(BENCH_FIT_POINTS, BENCH_FIT_POINTS, &b, BENCH_LIST_SET))
            state.SkipWithError("fit failed");
    }
}

void BM_KernelFit(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, BENCH_FIT_POINTS);
        for (int32_t i = 0; i < BENCH_FIT_POINTS; i++)
            pts->SetValue(i + 1, gp_Pnt(g_fitPoints[i][0], g_fitPoints[i][1], g_fitPoints[i][2]));
        // false asks for an open curve; neighbouring points lie at least 0.5 apart, far above the
        // 1e-9 tolerance.
        GeomAPI_Interpolate fit(pts, false, 1e-9);
        fit.Perform();
        if (!fit.IsDone()) state.SkipWithError("kernel fit failed");
        benchmark::DoNotOptimize(fit.Curve());
    }
}

}  // namespace

// One iteration is a million evaluations, so milliseconds read as nanoseconds per point: 30 ms
// means 30 ns.
BENCHMARK(BM_OursEvaluate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelEvaluate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelFit)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
