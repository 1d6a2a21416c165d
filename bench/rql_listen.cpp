// A generated stream of 500 trimmed faces (cubic 8 x 8 surfaces, four trimming lines each) read
// by the plain streaming reader with the listener's classes, beside the listener's driver and
// part model over a builder that does nothing. The last line printed is rql_listen=R, R = the
// listener's time / the plain read's time (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "listener/lsn_body_builder.h"
#include "listener/lsn_driver.h"
#include "listener/reader/client_reader.h"
#include "listener/reader/rql_reader.h"

namespace {

// Set once in main before the benchmarks run; both of them open this same file, so the two times
// are for identical bytes.
std::string g_path;
constexpr int FACES = 500;

// Every method but the two that count is empty, so the listener's time holds its reading and part
// model and no body building.
class NullBuilder : public lsn_BodyBuilder {
public:
    // Surfaces plus trimming curves: one and four for each face, so 500 faces give 2500, which
    // BM_Listener checks.
    long calls = 0;
    void setOutputName(const char*) override {}
    void setScale(double) override {}
    void setTolerance(double) override {}
    int isReady() override { return 1; }
    void addSurface(int, int, int, int, int, int, const double*, int, int, int, const double*, const double*, bool,
                    bool, bool, bool) override
    {
        ++calls;
    }
    void newLoop() override {}
    void addTrimCurve(int, int, int, int, const double*, int, int, const double*, int, int) override { ++calls; }
    void finishFace() override {}
};

// Writes one value or tag a line to a file it does not own; WriteStream opens and closes it. The
// order of calls is the format: open, the element's own values, post, then its children, then
// close.
struct Writer {
    FILE* f;
    // 17 significant digits bring a double back exactly when it is read.
    void v(double x) { std::fprintf(f, "%.17g\n", x); }
    void i(int x) { std::fprintf(f, "%d\n", x); }
    void s(const char* x) { std::fprintf(f, "%s\n", x); }
    // With process false the tag gets no "pre" line, and the caller then writes no post either, as
    // for Geom and Topo.
    void open(const char* tag, bool process = true)
    {
        std::fprintf(f, "<%s>\n", tag);
        if (process) s("pre");
    }
    void post() { s("post"); }
    void close(const char* tag) { std::fprintf(f, "</%s>\n", tag); }
    void ints(std::initializer_list<int> l)
    {
        for (int x : l) i(x);
    }
};

void Surface(Writer& w, double x0)
{
    const int n = 8, deg = 3;
    // Eight points of degree 3 need 8 + 3 + 1 = 12 knots; the end knots are repeated four times so
    // that the surface reaches its edge points.
    const double knots[] = {0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
    w.open("NRSurf");
    w.ints({3, 3, 0, 0, 0, deg, 0, 0, 0, 0, 0, n, 12});
    for (double k : knots) w.v(k);
    w.ints({deg, 0, 0, 0, 0, 0, n, 12});
    for (double k : knots) w.v(k);
    // The first index runs fastest. The patch spans x0 to x0 + 1 in x and 0 to 1 in y, and the i *
    // j term bends it up to 0.49 in z, so it is not a plane.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            w.v(x0 + i / 7.0);
            w.v(j / 7.0);
            w.v(0.01 * i * j);
        }
    w.post();
    w.close("NRSurf");
}

// A straight line in the surface's parameters as a degree 1 curve: two points and 2 + 1 + 1 = 4
// knots. Unlike in Surface, the points come before the knots.
void Line(Writer& w, double u0, double v0, double u1, double v1)
{
    w.open("NRCurv");
    w.ints({2, 2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 2, 4});
    w.v(0);
    w.v(0);
    w.v(0);
    for (double x : {u0, v0, u1, v1}) w.v(x);
    for (double k : {0.0, 0.0, 1.0, 1.0}) w.v(k);
    w.post();
    w.close("NRCurv");
}

bool WriteStream(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    Writer w{f};
    w.s("bench\nA #OBEL_RQL_V8.0.1 bench B\n<!-- StartPreProcess -->\n<!DOCTYPE ExportPkg [");
    w.s("<!ELEMENT Geom (ANY)>\n<!ELEMENT Topo (ANY)>\n]>\n<!-- EndPreProcess -->");
    w.open("ExportPkg");
    w.i(1), w.s("export"), w.i(14), w.s("a"), w.s("b"), w.s("c"), w.i(3), w.s("d");
    for (int k = 0; k < 6; ++k) w.v(0);
    w.ints({0, 0, 0, 0});
    w.v(1), w.v(0), w.v(0), w.v(0), w.s("s"), w.s("s"), w.s("s");
    w.post();
    w.open("PtPkg");
    w.s("part"), w.ints({0, 0}), w.s("a"), w.s("b"), w.s("c"), w.i(0), w.s("d");
    for (int k = 0; k < 6; ++k) w.v(0);
    w.i(0);
    w.post();
    w.open("NlPkg");
    w.i(2), w.s("node"), w.ints({0, 0, 0}), w.s("n");
    for (int k = 0; k < 11; ++k) w.v(0);
    w.ints({0, 0, 0, 0});
    w.post();
    w.open("PrTr");
    w.ints({0, 0});
    w.post();
    w.open("Geom", false);
    w.open("GFaces");
    w.i(FACES);
    w.post();
    for (int n = 0; n < FACES; ++n) {
        w.open("GFa");
        w.ints({10 + n, 0, 0, 0, 0, 0, 0, 0});
        w.post();
        // Patches are one wide and start two apart, so neighbours never touch.
        Surface(w, 2.0 * n);
        w.close("GFa");
    }
    w.close("GFaces");
    w.open("GEdgeUses");
    w.i(4 * FACES);
    w.post();
    // The first corner is repeated at the end so that e % 4 + 1 needs no wrap: the fourth line
    // runs from (0, 1) to (0, 0) and closes the loop.
    const double corner[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int e = 0; e < 4 * FACES; ++e) {
        w.open("GEu");
        // Edge uses are numbered from 1 in face order, four to a face; the topology below relies
        // on this.
        w.ints({1 + e, 0});
        w.post();
        Line(w, corner[e % 4][0], corner[e % 4][1], corner[e % 4 + 1][0], corner[e % 4 + 1][1]);
        w.close("GEu");
    }
    w.close("GEdgeUses");
    w.close("Geom");
    w.open("Topo", false);
    w.open("TUFaces");
    w.i(FACES);
    w.post();
    for (int n = 0; n < FACES; ++n) {
        w.open("TUf");
        w.i(n);
        w.post();
        w.open("TFa");
        // 10 + n is the number the face was given under GFaces; the two must change together.
        w.ints({10 + n, 1});
        w.post();
        w.open("TLp");
        w.ints({0, 0});
        w.post();
        for (int e = 0; e < 4; ++e) {
            w.open("TEu");
            // Face n takes edge uses 4n + 1 to 4n + 4, for example 9 to 12 for n = 2.
            w.ints({1 + 4 * n + e, 0, 0, 0, 0, 0});
            w.post();
            w.close("TEu");
        }
        w.close("TLp");
        w.close("TFa");
        w.close("TUf");
    }
    w.close("TUFaces");
    w.open("TRe");
    w.ints({0, 0});
    w.post();
    w.open("TSh");
    w.ints({0, 0, 0});
    w.post();
    w.open("TFaceUses");
    w.i(FACES);
    for (int n = 0; n < FACES; ++n) w.ints({0, 0, 10 + n, 0});
    w.post();
    w.close("TFaceUses");
    w.close("TSh");
    w.close("TRe");
    w.close("Topo");
    // The four packages opened before Geom close here, innermost first.
    w.close("PrTr");
    w.close("NlPkg");
    w.close("PtPkg");
    w.close("ExportPkg");
    return std::fclose(f) == 0;
}

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state) {
        // Adapter and reader are made inside the timed loop, as each pass reads the stream from
        // its start; their setup counts in the plain time.
        csr_v801_RqlAdapter adapter(0, 0, 0, 0, 0, LSN_CLASSES, LSN_CLASS_COUNT);
        csr_Listener* list[1] = {&adapter};
        int err = 0;
        csr_ClientSideReader reader(g_path.c_str(), 20000, 1, list, 0, 0, 0, 0, 1, 0, &err);
        reader.readStream(&err);
        if (err) state.SkipWithError("the stream did not read");
    }
}

void BM_Listener(benchmark::State& state)
{
    for (auto _ : state) {
        // A new builder each pass starts the count at zero, which the exact comparison below
        // needs.
        NullBuilder b;
        if (lsn_ConvertStream(g_path.c_str(), &b, 1, 1.0) != LSN_CONVERT_OK || b.calls != 5 * FACES)
            state.SkipWithError("the stream did not build");
    }
}

// Both benchmarks keep the same unit and iteration count: the reporter adds up times in the run's
// own unit, and the ratio would be off if one were changed alone.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Listener)->Unit(benchmark::kMillisecond)->Iterations(5);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    double plain = 0, listener = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // With repetitions the library also reports means and deviations; adding those to the
            // sums would spoil the ratio.
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.benchmark_name();
            // A prefix test, because the reported name carries a suffix for the fixed iteration
            // count.
            if (name.rfind("BM_PlainRead", 0) == 0) plain += r.GetAdjustedRealTime();
            if (name.rfind("BM_Listener", 0) == 0) listener += r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, and the process number keeps runs at the same
    // time off each other's file.
    g_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/rql_listen_" + std::to_string(getpid()) + ".rql";
    if (!WriteStream(g_path)) {
        std::fprintf(stderr, "rql_listen: cannot write %s\n", g_path.c_str());
        return 1;
    }
    FILE* quiet = std::fopen("/dev/null", "w");
    Rql_SetOutput(quiet);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The output is taken off the stream before the stream is closed, so no closed file is left in
    // use.
    Rql_SetOutput(nullptr);
    if (quiet) std::fclose(quiet);
    unlink(g_path.c_str());
    std::fflush(stdout);
    // Printed after the reporter's table so that it stays the last line; 0.00 means no plain time
    // was gathered, for example when a filter left that benchmark out.
    std::printf("rql_listen=%.2f\n", reporter.plain > 0 ? reporter.listener / reporter.plain : 0.0);
    return 0;
}
