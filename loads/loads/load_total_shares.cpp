// Shares of a total load over the whole length or area of the curves or surfaces it was given on.
// Curves are measured by their own length; a solid face by its engine, and a surface built from
// curves by integrating its parametric area element; a boundary surface is not measured here.
#include "loads/loads/load_total_shares.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/load_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Measures curves and surfaces and turns the measures into fractions of their sum.
// Load_TotalShares asks Load_EntityMeasure for each ID, which goes on to CurveLength or
// SurfaceArea. A measure of 0 is the failure signal all the way up, and Load_TotalShares turns it
// into false.
double CurveLength(int32_t id)
{
    CurveRecord c;
    std::memset(&c, 0, sizeof c);
    if (!Db_ReadAs(DBT_CURVE, id, &c)) return 0.0;
    BsplineRecord b;
    std::memset(&b, 0, sizeof b);
    // A B-spline keeps its data in a second record under the same ID; for other kinds b stays
    // zeroed.
    if (c.kind == CURVE_BSPLINE) {
        if (!Db_ReadAs(DBT_ENGINE_CURVE, id, &b)) return 0.0;
    }
    return Curve_Length(&c, &b, false);
}

// The area of a surface over its normalised parameters: 8 x 8 cells of 3 x 3 Gauss points, the
// tangents by central differences.
double ParametricArea(int32_t id, const SurfaceRecord* s)
{
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, id, s, &d, false, false, false) || d == nullptr) return 0.0;
    constexpr int CELLS = 8;
    const double X[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, W[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    constexpr double H = 1e-5;
    const double cell = 1.0 / CELLS;
    double area = 0.0;
    for (int i = 0; i < CELLS; ++i)
        for (int j = 0; j < CELLS; ++j)
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    // Maps a Gauss point from -1..1 into cell i. The outermost points lie about
                    // 0.014 from the border, far more than H, so the differences below stay inside
                    // 0..1.
                    const double u = (i + 0.5 + 0.5 * X[a]) * cell, v = (j + 0.5 + 0.5 * X[b]) * cell;
                    double pu0[3], pu1[3], pv0[3], pv1[3];
                    Surf_EvalDefinition(d, true, u - H, v, pu0);
                    Surf_EvalDefinition(d, true, u + H, v, pu1);
                    Surf_EvalDefinition(d, true, u, v - H, pv0);
                    Surf_EvalDefinition(d, true, u, v + H, pv1);
                    double tu[3], tv[3];
                    for (int k = 0; k < 3; ++k) {
                        tu[k] = (pu1[k] - pu0[k]) / (2 * H);
                        tv[k] = (pv1[k] - pv0[k]) / (2 * H);
                    }
                    // The length of this cross product is the surface area per unit of parameter
                    // area.
                    const double n[3] = {tu[1] * tv[2] - tu[2] * tv[1], tu[2] * tv[0] - tu[0] * tv[2],
                                         tu[0] * tv[1] - tu[1] * tv[0]};
                    // The 0.25 scales the -1..1 square, whose weights sum to 4, to one cell. A
                    // flat unit square thus gives 64 * 4 * 0.25 / 64 = 1.
                    area += W[a] * W[b] * 0.25 * cell * cell * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                }
    // The definition belongs to this function once loaded and has to be released after the last
    // evaluation.
    Surf_FreeDefinition(&d);
    return area;
}

double SurfaceArea(int32_t id)
{
    SurfaceRecord s;
    std::memset(&s, 0, sizeof s);
    if (!Db_ReadAs(DBT_SURFACE, id, &s)) return 0.0;
    if (s.kind == SURF_SOLID_FACE) {
        // The face handle belongs to the engine of its surface, so that engine is selected first,
        // and it stays selected afterwards.
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        return e != nullptr && e->areaFace != nullptr ? e->areaFace(s.faceHandle, 1) : 0.0;
    }
    if (s.kind >= 0 && s.kind < SURF_SOLID_FACE) return ParametricArea(id, &s);
    return 0.0;
}

}  // namespace

bool Load_IsGeometricTotalKind(int32_t kind)
{
    return kind == LOAD_CURVE_FORCE || kind == LOAD_CURVE_MOMENT || kind == LOAD_CURVE_HEAT_FLUX ||
           kind == LOAD_SURFACE_FORCE || kind == LOAD_SURFACE_MOMENT || kind == LOAD_SURFACE_HEAT_FLUX;
}

double Load_EntityMeasure(int32_t entityType, int32_t id)
{
    if (entityType == DBT_CURVE) return CurveLength(id);
    if (entityType == DBT_SURFACE) return SurfaceArea(id);
    return 0.0;
}

bool Load_TotalShares(int32_t entityType, const std::vector<int32_t>& ids, std::vector<double>* shares)
{
    shares->clear();
    std::vector<double> m;
    double sum = 0.0;
    for (int32_t id : ids) {
        const double x = Load_EntityMeasure(entityType, id);
        // Written as a negated comparison so that NaN is refused too. One entity without a measure
        // fails the whole call, since the other shares would no longer add up to the total.
        if (!(x > 1e-15) || !std::isfinite(x)) return false;
        m.push_back(x);
        sum += x;
    }
    // An empty list has sum 0 and ends here.
    if (!(sum > 0.0)) return false;
    // Lengths 2, 3 and 5 give 0.2, 0.3 and 0.5. An ID listed twice counts twice.
    for (double x : m) shares->push_back(x / sum);
    return true;
}
