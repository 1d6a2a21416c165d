// Face evaluation through the engines' shared query layer: 1,000,000 points of a B-spline face in
// program parameters (face factor, exchange rules, body scale, handle look-ups included), side by
// side with the geometry kit's own surface evaluation of the same face alone. Goal: at most 1.5
// times the kit's call.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <TopoDS.hxx>

#include <vector>

#include "engines/common/solid_eval.h"
#include "platform/occ/occ_eval.h"
#include "platform/occ/occ_internal.h"

namespace {

constexpr int32_t CALLS = 1000000;

// The curved face of a cylinder converted to B-splines, with its parameter box.
int32_t SplineFace(double box[4])
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int32_t cyl = 0, spline = 0;
    Occ_MakeCylinder(o, z, 5, 12, &cyl);
    Occ_ConvertToSpline(cyl, &spline);
    std::vector<int32_t> faces;
    Occ_Parts(spline, OCC_CLASS_FACE, &faces);
    for (int32_t f : faces)
        if (Occ_FaceSurfaceKind(f) == 7 && Occ_FaceUVBox(f, box)) {
            double n[3];
            if (!Occ_FacePlanar(f, n)) return f;
        }
    return 0;
}

void BM_SolidUVtoXYZ(benchmark::State& state)
{
    Occ_Start();
    double box[4];
    const int32_t face = SplineFace(box);
    if (face == 0) state.SkipWithError("no spline face");
    for (auto _ : state) {
        double xyz[3], sum = 0.0;
        for (int32_t i = 0; i < CALLS; ++i) {
            const double t = (i % 1000) / 1000.0;
            const double uv[2] = {box[0] + t * (box[1] - box[0]), box[2] + t * (box[3] - box[2])};
            SolidEval_UVtoXYZ(SOLID_EVAL_FIRST_ENGINE, face, uv, xyz);
            sum += xyz[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    Occ_End();
}

void BM_KitD0Alone(benchmark::State& state)
{
    Occ_Start();
    double box[4];
    const int32_t face = SplineFace(box);
    if (face == 0) state.SkipWithError("no spline face");
    const BRepAdaptor_Surface surface(TopoDS::Face(Occ_Shape(face)));
    for (auto _ : state) {
        double sum = 0.0;
        gp_Pnt p;
        for (int32_t i = 0; i < CALLS; ++i) {
            const double t = (i % 1000) / 1000.0;
            surface.D0(box[0] + t * (box[1] - box[0]), box[2] + t * (box[3] - box[2]), p);
            sum += p.X();
        }
        benchmark::DoNotOptimize(sum);
    }
    Occ_End();
}

}  // namespace

BENCHMARK(BM_KitD0Alone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidUVtoXYZ)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
