// Fuzz target: the listener's driver and part model over arbitrary streams, with a builder that
// checks each face's data as the kernel builder does and then reads every value it was handed
// (the kernel itself is left out).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "listener/lsn_body_builder.h"
#include "listener/lsn_driver.h"
#include "listener/lsn_geometry_check.h"
#include "listener/reader/rql_reader.h"

namespace {

// Each input overwrites one file per process, which is then converted with a new builder. The
// conversion calls back into that builder: a surface or curve that fails its check is dropped, and
// one that passes has its values summed and its knots merged and typed. Summing touches every
// element the counts promise, so a count larger than its array becomes a bad read that a sanitizer
// can report.
char g_path[64];
FILE* g_null = nullptr;

double Sum(const double* v, int64_t n)
{
    double s = 0;
    for (int64_t i = 0; i < n; ++i) s += v[i];
    return s;
}

void Knots(int degree, int count, const double* knots)
{
    std::vector<int> m;
    std::vector<double> k;
    const int n = lsn_MergeKnots(count, knots, &m, &k);
    lsn_KnotType(degree, n, m.data(), k.data());
}

class CheckingBuilder : public lsn_BodyBuilder {
public:
    // Gives the reads a result to go to; nothing looks at its value.
    double sink = 0;
    void setOutputName(const char*) override {}
    void setScale(double s) override { sink += s; }
    void setTolerance(double) override {}
    int isReady() override { return 1; }
    void addSurface(int ud, int vd, int uc, int vc, int dim, int rat, const double* v, int, int ukc, int vkc,
                    const double* uk, const double* vk, bool, bool, bool, bool) override
    {
        // Must come first, since the sums below take the counts as their read limits.
        if (!lsn_CheckSurface(ud, vd, uc, vc, dim, rat, v, ukc, vkc, uk, vk).empty()) return;
        // The cast widens the whole product: 30000 * 30000 * 3 would overflow an int.
        sink += Sum(v, static_cast<int64_t>(uc) * vc * dim) + Sum(uk, ukc) + Sum(vk, vkc);
        Knots(ud, ukc, uk);
        Knots(vd, vkc, vk);
    }
    void newLoop() override {}
    void addTrimCurve(int deg, int count, int dim, int rat, const double* v, int, int kc, const double* k, int,
                      int) override
    {
        if (!lsn_CheckCurve(deg, count, dim, rat, v, kc, k).empty()) return;
        sink += Sum(v, static_cast<int64_t>(count) * dim) + Sum(k, kc);
        Knots(deg, kc, k);
    }
    void finishFace() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::snprintf(g_path, sizeof g_path, "/tmp/tarko_fuzz_lsn_%d.rql", static_cast<int>(getpid()));
    g_null = std::fopen("/dev/null", "w");
    Rql_SetOutput(g_null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(g_path, "wb");
    if (!f || !g_null) return 0;
    std::fwrite(data, 1, size, f);
    // Closing flushes the buffered bytes before the conversion opens the file by name.
    std::fclose(f);
    CheckingBuilder b;
    lsn_ConvertStream(g_path, &b, 1, 39.37);
    return 0;
}
