// Faceting a body of about 250 faces (a plate with 40 square holes, each under a round counterbore)
// through the engines' shared faceting with a record callback that stores every record, side by
// side with the geometry kit's own mesher alone on the same shape and tolerances. Goal: at most 2
// times the kit's mesher.
#include <benchmark/benchmark.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>

#include <cmath>
#include <vector>

#include "engines/common/solid_eval.h"
#include "engines/common/solid_facet.h"
#include "engines/common/solid_io.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_internal.h"

extern const SolidEvalRules SOLID_ENGINE_EVAL_RULES;
const SolidEvalRules SOLID_ENGINE_EVAL_RULES = SOLID_EVAL_FIRST_ENGINE;

namespace {

constexpr double QUALITY = 5.0;

struct Stored {
    std::vector<SolidFacetVertexPayload> nodes;
    std::vector<SolidFacetPayload> facets;
};
Stored g_stored;

bool Store(int32_t op, int32_t kind, int32_t, int32_t, int32_t*, void* data)
{
    if (op != SOLID_OP_STORE) return true;
    if (kind == SOLID_KIND_FACET_VERTEX) g_stored.nodes.push_back(*static_cast<SolidFacetVertexPayload*>(data));
    if (kind == SOLID_KIND_FACET) g_stored.facets.push_back(*static_cast<SolidFacetPayload*>(data));
    return true;
}

// The plate 200 x 100 x 10 with 8 x 5 holes, every face given a program ID.
int32_t Plate()
{
    const double o[3] = {0, 0, 0}, d[3] = {200, 100, 10}, z[3] = {0, 0, 1};
    int32_t body = 0;
    Occ_MakeBlock(o, d, &body);
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t j = 0; j < 5; ++j) {
            const double x = 12.5 + 25 * i, y = 10 + 20 * j;
            const double corner[3] = {x - 2, y - 2, -1}, size[3] = {4, 4, 12}, top[3] = {x, y, 7};
            int32_t square = 0, bore = 0, cut = 0;
            Occ_MakeBlock(corner, size, &square);
            if (Occ_Subtract(body, square, &cut) == OCC_OK) body = cut;
            Occ_MakeCylinder(top, z, 4, 4, &bore);
            if (Occ_Subtract(body, bore, &cut) == OCC_OK) body = cut;
        }
    std::vector<int32_t> faces;
    Occ_Parts(body, OCC_CLASS_FACE, &faces);
    for (size_t k = 0; k < faces.size(); ++k) Occ_AttrSetInt(faces[k], OCC_ATTR_ID, static_cast<int32_t>(k) + 1, true);
    return body;
}

void BM_SolidFacetBody(benchmark::State& state)
{
    Occ_Start();
    Solid_Registration().record = Store;
    const int32_t body = Plate();
    std::vector<int32_t> faces;
    Occ_Parts(body, OCC_CLASS_FACE, &faces);
    const int32_t none[2] = {0, 0};
    for (auto _ : state) {
        g_stored = Stored();
        // Every pass meshes afresh, as the kit's pass does: faceting would keep the meshes it made.
        BRepTools::Clean(Occ_Shape(body));
        if (!SolidFacet_Body(SOLID_FACET_FIRST_ENGINE, body, QUALITY, none)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(g_stored.facets.size());
    }
    state.counters["faces"] = static_cast<double>(faces.size());
    state.counters["facets"] = static_cast<double>(g_stored.facets.size());
    Occ_End();
}

void BM_KitMeshAlone(benchmark::State& state)
{
    Occ_Start();
    const int32_t body = Plate();
    double box[6] = {0, 0, 0, 200, 100, 10};
    const double linear = 1e-3 * std::hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
    const double angle = 2.0 * std::acos(1.0 - QUALITY / 100.0);
    const TopoDS_Shape shape = Occ_Shape(body);
    for (auto _ : state) {
        BRepTools::Clean(shape);
        BRepMesh_IncrementalMesh mesh(shape, linear, false, angle, false);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
    Occ_End();
}

}  // namespace

BENCHMARK(BM_KitMeshAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidFacetBody)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
