// Filled polygons and lines per second into a 1920 x 1080 raster: small and large triangles
// with solid and hatch brushes, thin and wide lines in copy and XOR mode, all with a fixed
// pseudo-random set of coordinates so that runs compare.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

// Draws one shape per iteration on an off-screen raster, so items per second means shapes per
// second. The BM_ wrappers pick size, brush, pen width or raster mode for Polygons and Lines. Both
// build 1000 shapes with MakeShapes before the timed loop, then cycle through them, calling
// Dc_Reset first and last.
constexpr int kW = 1920, kH = 1080;

struct Shapes {
    std::vector<POINT> pts;
};

Shapes MakeShapes(int count, int size)
{
    Shapes s;
    uint32_t seed = 12345;
    auto next = [&]() {
        // Unsigned arithmetic wraps, so the sequence repeats exactly; the shift and mask leave 0
        // to 65535, never negative, as the remainders below need.
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) & 0xFFFF);
    };
    for (int i = 0; i < count; i++) {
        // size must be below kH to keep both divisors positive. With size 400, y is 0 to 679 and
        // gains at most 399, so 1078 is the lowest row touched.
        int x = next() % (kW - size), y = next() % (kH - size);
        s.pts.push_back({x + next() % size, y + next() % size});
        s.pts.push_back({x + next() % size, y + next() % size});
        s.pts.push_back({x + next() % size, y + next() % size});
    }
    return s;
}

void Polygons(benchmark::State& state, int size, int hatch)
{
    Dc_Reset();
    HDC dc = Dc_CreateRaster(kW, kH);
    HBRUSH b = hatch < 0 ? CreateSolidBrush(RGB(200, 100, 0)) : CreateHatchBrush(hatch, RGB(0, 90, 200));
    SelectObject(dc, b);
    Shapes s = MakeShapes(1000, size);
    size_t i = 0;
    for (auto _ : state) {
        Polygon(dc, &s.pts[i * 3], 3);
        i = (i + 1) % 1000;
    }
    state.SetItemsProcessed(state.iterations());
    Dc_Reset();
}

void Lines(benchmark::State& state, int width, int rop)
{
    Dc_Reset();
    HDC dc = Dc_CreateRaster(kW, kH);
    SelectObject(dc, CreatePen(PS_SOLID, width, RGB(0, 0, 0)));
    SetROP2(dc, rop);
    Shapes s = MakeShapes(1000, 400);
    size_t i = 0;
    for (auto _ : state) {
        // A line uses the first two points of its triple and ignores the third.
        MoveToEx(dc, s.pts[i * 3].x, s.pts[i * 3].y, nullptr);
        LineTo(dc, s.pts[i * 3 + 1].x, s.pts[i * 3 + 1].y);
        i = (i + 1) % 1000;
    }
    state.SetItemsProcessed(state.iterations());
    Dc_Reset();
}

void BM_TriangleSmallSolid(benchmark::State& s) { Polygons(s, 20, -1); }
void BM_TriangleLargeSolid(benchmark::State& s) { Polygons(s, 400, -1); }
void BM_TriangleLargeHatch(benchmark::State& s) { Polygons(s, 400, HS_DIAGCROSS); }
void BM_LineThinCopy(benchmark::State& s) { Lines(s, 1, R2_COPYPEN); }
void BM_LineThinXor(benchmark::State& s) { Lines(s, 1, R2_XORPEN); }
void BM_LineWide3(benchmark::State& s) { Lines(s, 3, R2_COPYPEN); }

BENCHMARK(BM_TriangleSmallSolid);
BENCHMARK(BM_TriangleLargeSolid);
BENCHMARK(BM_TriangleLargeHatch);
BENCHMARK(BM_LineThinCopy);
BENCHMARK(BM_LineThinXor);
BENCHMARK(BM_LineWide3);

}  // namespace

BENCHMARK_MAIN();
