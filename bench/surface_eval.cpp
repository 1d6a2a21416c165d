// Surface evaluation and projection side by side with Open CASCADE in the same run: 1,000,000
// point evaluations and 10,000 projections on a Coons surface and on a revolved surface (ours
// through a loaded definition and the grid search; the kernel: D0 and GeomAPI_ProjectPointOnSurf on
// a Coons filling of the same four arcs and the surface of revolution of the same profile).
// Goal: our evaluation at least half the kernel's speed; projection for orientation only.
#include <benchmark/benchmark.h>

#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax1.hxx>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/point_record.h"
#include "geometry/spline_math.h"
#include "geometry/surf_definition.h"
#include "geometry/surf_store.h"

namespace {

// Tied to the 1000 x 1000 grid in the evaluation loops: i / 1000 reaches 999, so parameters stay
// below 1. A larger count would run past the surface's edge.
constexpr int32_t BENCH_EVALS = 1000000;
// Tied in the same way to the 100 x 100 grid in Location.
constexpr int32_t BENCH_PROJECTIONS = 10000;
// These serve as record ids in the scratch model, as benchmark arguments and as the ending of the
// keys in g_seconds, so all three uses must agree.
constexpr int32_t COONS_ID = 1, REVOLVED_ID = 2;

bool g_ready = false;
std::map<std::string, double> g_seconds;  // per benchmark name, for the summary line

int32_t Point(double x, double y, double z)
{
    PointRecord p;
    Ent_InitPoint(&p, x, y, z);
    // The id is taken from the header just before storing, so each call adds a new point and
    // disturbs none stored earlier.
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    Ent_StorePoint(id, &p, false, false);
    return id;
}

int32_t Arc(const double c[3], const double s[3], const double m[3], const double e[3])
{
    CurveRecord r;
    // C++ leaves the order of the four Point calls open, so their ids may come out in any order.
    // Each still lands in its own argument.
    Ent_InitCurve(&r, CURVE_ARC, Point(c[0], c[1], c[2]), Point(s[0], s[1], s[2]), Point(m[0], m[1], m[2]),
                  Point(e[0], e[1], e[2]), 0);
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    Ent_StoreCurve(id, &r, nullptr, false);
    return id;
}

// The four arcs of the test surfaces: centre, start, a middle point, end.
const double H = std::sqrt(0.5);
// The arcs join head to tail into a closed loop: the first ends at (1,0,0), where the second
// starts, and the fourth ends at (0,1,0), where the first began. All have radius 1, and H puts the
// middle points of the first and third on their circles.
const double ARCS[4][4][3] = {
    {{0, 0, 0}, {0, 1, 0}, {H, H, 0}, {1, 0, 0}},
    {{1, 0, 1}, {1, 0, 0}, {2, 0, 1}, {1, 0, 2}},
    {{0, 0, 2}, {1, 0, 2}, {H, H, 2}, {0, 1, 2}},
    {{0, 1, 1}, {0, 1, 2}, {0, 2, 1}, {0, 1, 0}},
};

bool Prepare()
{
    // The model is built once and shared by the later benchmarks. After a failure g_ready stays
    // false, so the next caller starts again from the reset.
    if (g_ready) return true;
    Msg_SetConsoleEcho(false);
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/tarko_bench_surface_%d.mod", static_cast<int>(getpid()));
    unlink(path);
    DbCacheSettings settings;
    if (!ModelDirect_Create(path, &settings) || !Spline_AllocWorkArrays()) return false;
    // On a POSIX system an open file keeps its data after its name is gone, so no scratch file is
    // left to delete at the end.
    unlink(path);
    // Both surfaces get the same six slots. Four are filled with curve ids and the other two stay
    // zero.
    int32_t c[6] = {0, 0, 0, 0, 0, 0};
    uint8_t rev[6] = {0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 4; k++) c[k] = Arc(ARCS[k][0], ARCS[k][1], ARCS[k][2], ARCS[k][3]);
    SurfaceRecord s;
    Surf_InitFromCurves(&s, SURF_COONS, c, rev);
    Surf_Store(COONS_ID, &s, 0, false);
    Surf_InitFromCurves(&s, SURF_REVOLVED, c, rev);
    Surf_Store(REVOLVED_ID, &s, 0, false);
    g_ready = true;
    return true;
}

Handle(Geom_TrimmedCurve) KernelArc(int k)
{
    const auto P = [](const double* p) { return gp_Pnt(p[0], p[1], p[2]); };
    // Three points fix the circle, so the centre in ARCS[k][0] is not used. Value raises a
    // Standard_Failure if no arc could be made, which is why the callers build the surface inside
    // a try block.
    return GC_MakeArcOfCircle(P(ARCS[k][1]), P(ARCS[k][2]), P(ARCS[k][3])).Value();
}

Handle(Geom_Surface) KernelSurface(int32_t id)
{
    // The second arc lies in the plane y = 0, which contains the z axis it is turned about.
    if (id == REVOLVED_ID) return new Geom_SurfaceOfRevolution(KernelArc(1), gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    Handle(Geom_BSplineCurve) b[4];
    // The kit's Coons filling takes the last two sides against the loop and cubic curves.
    for (int k = 0; k < 4; k++) {
        b[k] = GeomConvert::CurveToBSplineCurve(KernelArc(k));
        // Reversing makes opposite sides run the same way: the fourth arc then goes from (0,1,0)
        // up to (0,1,2), alongside the second, which goes from (1,0,0) up to (1,0,2).
        if (k >= 2) b[k] = Handle(Geom_BSplineCurve)::DownCast(b[k]->Reversed());
        b[k]->IncreaseDegree(3);
    }
    GeomFill_BSplineCurves fill(b[0], b[1], b[2], b[3], GeomFill_CoonsStyle);
    return Handle(Geom_Surface)(fill.Surface());
}

void Record(benchmark::State& state, const std::string& name, std::chrono::steady_clock::duration spent)
{
    // Seconds for one pass of the whole inner loop, not for one evaluation. It must be called
    // after the loop, when the iteration count is complete.
    const double s = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    // The library may call a benchmark several times while it settles on an iteration count. Each
    // call overwrites the entry, so the last run counts.
    g_seconds[name] = s;
}

void BM_OursEvaluate(benchmark::State& state)
{
    const int32_t id = static_cast<int32_t>(state.range(0));
    if (!Prepare()) {
        state.SkipWithError("no scratch model");
        return;
    }
    SurfaceRecord r;
    int32_t key = id;
    Db_Read(key, &r);
    SurfaceDefinition* d = nullptr;
    // Loaded once, outside the timed span, so only evaluation is measured. The definition is
    // released after the loop by Surf_FreeDefinition.
    if (!Surf_LoadDefinition(nullptr, id, &r, &d, false, false, false)) {
        state.SkipWithError("load failed");
        return;
    }
    double sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (int32_t i = 0; i < BENCH_EVALS; i++) {
            double p[3];
            // Samples the middle of each grid cell, which keeps clear of the edges. For i = 1500
            // the parameters are 0.5005 and 0.0015.
            Surf_EvalDefinition(d, true, (i % 1000 + 0.5) / 1000, (i / 1000 + 0.5) / 1000, p);
            sum += p[2];
        }
    Record(state, "ours_eval_" + std::to_string(id), std::chrono::steady_clock::now() - start);
    benchmark::DoNotOptimize(sum);
    Surf_FreeDefinition(&d);
    state.SetItemsProcessed(state.iterations() * BENCH_EVALS);
}

void BM_KernelEvaluate(benchmark::State& state)
{
    const int32_t id = static_cast<int32_t>(state.range(0));
    Handle(Geom_Surface) s;
    try {
        // Built straight from ARCS without the scratch model, so this benchmark has no need of
        // Prepare.
        s = KernelSurface(id);
    } catch (const Standard_Failure&) {
        state.SkipWithError("kernel surface failed");
        return;
    }
    double u0, u1, v0, v1, sum = 0;
    s->Bounds(u0, u1, v0, v1);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (int32_t i = 0; i < BENCH_EVALS; i++) {
            gp_Pnt p;
            // The same grid as ours, stretched over the kernel's own bounds, which need not be 0
            // to 1. The revolved surface runs over a full turn in u, so i = 500 gives about 3.145.
            s->D0(u0 + (u1 - u0) * (i % 1000 + 0.5) / 1000, v0 + (v1 - v0) * (i / 1000 + 0.5) / 1000, p);
            sum += p.Z();
        }
    Record(state, "kernel_eval_" + std::to_string(id), std::chrono::steady_clock::now() - start);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * BENCH_EVALS);
}

// Locations a little off the surface, the same for both.
void Location(int32_t i, double out[3])
{
    double p[3];
    // The points come from the Coons surface even when the revolved one is being projected on, and
    // it must already be stored, so callers run Prepare first.
    Surf_EvalPoint(COONS_ID, true, (i % 100 + 0.5) / 100, (i / 100 + 0.5) / 100, p);
    // Scales away from the origin by 1 percent, so the offset grows with distance: a point at
    // (1,0,2) would move by about 0.022.
    for (int k = 0; k < 3; k++) out[k] = p[k] * 1.01;
}

void BM_OursProject(benchmark::State& state)
{
    const int32_t id = static_cast<int32_t>(state.range(0));
    if (!Prepare()) {
        state.SkipWithError("no scratch model");
        return;
    }
    SurfaceRecord r;
    int32_t key = id;
    Db_Read(key, &r);
    std::vector<double> loc(3 * BENCH_PROJECTIONS);
    // All locations are worked out before the loop, so evaluating them does not count as
    // projection time.
    for (int32_t i = 0; i < BENCH_PROJECTIONS; i++) Location(i, &loc[3 * i]);
    double sum = 0;
    for (auto _ : state)
        for (int32_t i = 0; i < BENCH_PROJECTIONS; i++) {
            double u = 0, v = 0;
            Surf_ProjectOnDefinition(id, &r, &loc[3 * i], SURF_TOL_FINE, &u, &v);
            sum += u + v;
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * BENCH_PROJECTIONS);
}

void BM_KernelProject(benchmark::State& state)
{
    const int32_t id = static_cast<int32_t>(state.range(0));
    // Needed although the kernel does the projecting, because Location evaluates our stored
    // surface.
    if (!Prepare()) {
        state.SkipWithError("no scratch model");
        return;
    }
    Handle(Geom_Surface) s;
    try {
        s = KernelSurface(id);
    } catch (const Standard_Failure&) {
        state.SkipWithError("kernel surface failed");
        return;
    }
    std::vector<double> loc(3 * BENCH_PROJECTIONS);
    for (int32_t i = 0; i < BENCH_PROJECTIONS; i++) Location(i, &loc[3 * i]);
    double sum = 0, u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    // One projector set up for the surface, as a caller projecting many points would keep it.
    GeomAPI_ProjectPointOnSurf proj;
    proj.Init(s, u0, u1, v0, v1);
    for (auto _ : state)
        for (int32_t i = 0; i < BENCH_PROJECTIONS; i++) {
            proj.Perform(gp_Pnt(loc[3 * i], loc[3 * i + 1], loc[3 * i + 2]));
            // LowerDistance raises an exception when no projection was found, so the count is
            // checked first. The sum just keeps the work from being optimised away; it is not
            // comparable with the u + v summed for ours.
            if (proj.NbPoints() > 0) sum += proj.LowerDistance();
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * BENCH_PROJECTIONS);
}

}  // namespace

BENCHMARK(BM_OursEvaluate)->Arg(COONS_ID)->Arg(REVOLVED_ID)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelEvaluate)->Arg(COONS_ID)->Arg(REVOLVED_ID)->Unit(benchmark::kMillisecond);
// The projections are fixed at one pass, while the evaluations above leave the number of passes to
// the library.
BENCHMARK(BM_OursProject)->Arg(COONS_ID)->Arg(REVOLVED_ID)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KernelProject)->Arg(COONS_ID)->Arg(REVOLVED_ID)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The goal line: our evaluation speed over the kernel's (at least 0.5).
    for (int32_t id : {COONS_ID, REVOLVED_ID}) {
        // A missing key yields 0, so a benchmark that was filtered out or skipped prints no line
        // below.
        const double ours = g_seconds["ours_eval_" + std::to_string(id)];
        const double kernel = g_seconds["kernel_eval_" + std::to_string(id)];
        // Speed is the inverse of time, so the kernel's seconds go on top: 0.2 s for ours against
        // 0.1 s for the kernel prints 0.50x, just on the goal.
        if (ours > 0 && kernel > 0)
            std::printf("%s evaluation: %.2fx the kernel's speed (goal >= 0.5x)\n",
                        id == COONS_ID ? "Coons" : "revolved", kernel / ours);
    }
    return 0;
}
