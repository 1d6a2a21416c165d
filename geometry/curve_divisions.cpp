// Mesh divisions of curves: the bias rule, the divisions from a curve's mesh word or custom
// segments, and the automatic count from the element sizes at the curve's ends.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t HEADER_DEFAULT_MESH_SIZE = 4576;  // double
constexpr int32_t HEADER_MIN_ELEMENTS = 4628;       // 32-bit

double GeometricFraction(int32_t i, int32_t n, double b)
{
    const double r = std::pow(b, 1.0 / (n - 2));
    return (1.0 - std::pow(r, i)) / (1.0 - std::pow(r, n - 1));
}

double LinearFraction(int32_t i, int32_t n, double b)
{
    return ((i - 1) * (b - 1) / (n - 2) + 2) * i / ((n - 1) * (b + 1));
}

double HalfFraction(int32_t i, int32_t n, double b, bool geometric)
{
    if (i <= 0) return 0.0;
    if (i >= n - 1) return 1.0;
    if (b == 1.0) return static_cast<double>(i) / (n - 1);
    if (geometric && n >= 4) return GeometricFraction(i, n, b);
    return LinearFraction(i, n, b);
}

// The mesh size at a curve end: the point's own size when it has one.
double EndSize(int32_t pointId, double base, bool* own)
{
    PointRecord p;
    int32_t id = pointId;
    if (pointId != 0 && Db_Read(id, &p) && p.meshSize > 1e-15) {
        *own = true;
        return p.meshSize;
    }
    return base;
}

void EndPoints(const CurveRecord* c, const BsplineRecord* b, int32_t* a, int32_t* z)
{
    *a = *z = 0;
    switch (c->kind) {
    case CURVE_LINE:
        *a = c->point[0];
        *z = c->point[1];
        break;
    case CURVE_ARC:
        *a = c->point[1];
        *z = c->point[3];
        break;
    case CURVE_CIRCLE:
        *a = c->point[1];
        *z = c->point[1];
        break;
    case CURVE_SPLINE:
        *a = c->point[0];
        *z = c->point[3];
        break;
    case CURVE_BSPLINE:
        if (b != nullptr && b->count >= 1 && b->count <= BSPLINE_MAX_POINTS) {
            *a = b->point[0];
            *z = b->point[b->count - 1];
        }
        break;
    case CURVE_SOLID_EDGE:
        if (c->point[0] != 0) {
            *a = c->point[0];
            *z = c->point[1];
        } else if (c->edgeHandle != 0) {
            Kernel_Select(c->engineIndex);
            const SolidEngine* e = Kernel_Current();
            int32_t ids[2] = {0, 0};
            if (e != nullptr && e->getCurveEndpoints != nullptr && e->getCurveEndpoints(c->edgeHandle, ids)) {
                *a = ids[0];
                *z = ids[1];
            }
        }
        break;
    default: break;
    }
}

}  // namespace

double Curve_BiasedParam(int32_t i, int32_t n, double b, int32_t centre, int32_t kind, const double* explicitParams)
{
    if (i == 0) return 0.0;
    if (i >= n - 1) return 1.0;
    if (explicitParams != nullptr) return explicitParams[i];
    if (b == 1.0) return static_cast<double>(i) / (n - 1);
    const bool geometric = kind == CURVE_MESH_GEOMETRIC;
    if (centre == 0) {
        if (geometric && n >= 4) return GeometricFraction(i, n, b);
        return LinearFraction(i, n, b);
    }
    if (n <= 3) return 0.5;
    const int32_t m = n / 2 + 1;
    double lo, hi, bias;
    int32_t idx;
    if (i < m) {
        lo = 0.0;
        hi = 0.5;
        bias = 1.0 / b;
        idx = i;
    } else {
        lo = 0.5;
        hi = 1.0;
        bias = b;
        idx = (n % 2 == 1) ? i - m + 1 : i - m + 2;
    }
    if (n % 2 == 0) {
        const double q = 1.0 / (b + 1) / (m - 1);
        const double e = q / (1.0 - q);
        if (i < m) hi = 0.5 + e / 2;
        else lo = 0.5 - e / 2;
    }
    return lo + (hi - lo) * HalfFraction(idx, m, bias, geometric);
}

void Curve_FreeDivisions(double** params)
{
    if (params == nullptr) return;
    std::free(*params);
    *params = nullptr;
}

bool Curve_MeshDivisions(int32_t curveId, const CurveRecord* c, const BsplineRecord* b, bool onlyWhenSet, int32_t* n,
                         double* bias, int32_t* centre, int32_t* kind, double** params)
{
    if (params != nullptr) *params = nullptr;
    const int32_t word = c->meshDivisions;
    if (word != 0) {
        *n = (word & CURVE_MESH_COUNT_MASK) + 1;
        *bias = c->meshBias;
        *centre = static_cast<int32_t>(static_cast<uint32_t>(word) & CURVE_MESH_CENTER_MASK);
        *kind = word & CURVE_MESH_KIND_MASK;
        bool byLength = (word & CURVE_MESH_BY_LENGTH) != 0;
        double* array = nullptr;
        if (word & CURVE_MESH_CUSTOM) {
            *n = 0;
            static CurveMeshSegmentsRecord seg;
            int32_t id = curveId;
            if (!Db_Read(id, &seg)) return true;
            byLength = (seg.word[0] & CURVE_MESH_BY_LENGTH) != 0;
            const int32_t segments = Curve_CustomSegmentCount(&seg);
            if (segments == 0) return true;  // damaged: read as no spacing at all
            int32_t total = 0;
            for (int32_t s = 0; s < segments; s++) total += seg.word[s] & CURVE_MESH_COUNT_MASK;
            *n = total + 1;
            if (params == nullptr) return true;
            array = static_cast<double*>(std::malloc(sizeof(double) * *n));
            if (array == nullptr) return true;
            array[0] = 0.0;
            int32_t at = 1;
            double e0 = 0.0;
            for (int32_t s = 0; s < segments; s++) {
                const int32_t w = seg.word[s], els = w & CURVE_MESH_COUNT_MASK;
                const double e1 = seg.end[s];
                const int32_t sc = static_cast<int32_t>(static_cast<uint32_t>(w) & CURVE_MESH_CENTER_MASK);
                for (int32_t k = 1; k <= els; k++)
                    array[at++] = e0 + (e1 - e0) * Curve_BiasedParam(k, els + 1, seg.bias[s], sc,
                                                                     w & CURVE_MESH_KIND_MASK, nullptr);
                e0 = e1;
            }
        } else if (byLength && params != nullptr) {
            array = static_cast<double*>(std::malloc(sizeof(double) * *n));
            if (array == nullptr) return true;
            array[0] = 0.0;
            for (int32_t k = 1; k < *n; k++) array[k] = Curve_BiasedParam(k, *n, *bias, *centre, *kind, nullptr);
        }
        if (array != nullptr && byLength) Curve_EvenParams(1, c, b, *n, array);
        if (params != nullptr) *params = array;
        return true;
    }
    if (onlyWhenSet) return false;
    *centre = 0;
    *kind = 0;
    double L = Curve_Length(c, b, true);
    if (L < 1e-15) L = 1.0;
    const uint8_t* h = reinterpret_cast<const uint8_t*>(Db_Header());
    double defaultSize;
    int32_t minimum;
    std::memcpy(&defaultSize, h + HEADER_DEFAULT_MESH_SIZE, sizeof defaultSize);
    std::memcpy(&minimum, h + HEADER_MIN_ELEMENTS, sizeof minimum);
    const double base = defaultSize >= 1e-15 ? defaultSize : L / 2;
    int32_t a, z;
    EndPoints(c, b, &a, &z);
    bool ownA = false, ownZ = false;
    const double sa = EndSize(a, base, &ownA), sz = EndSize(z, base, &ownZ);
    int32_t count = Vec_Round(2 * L / (sa + sz)) + 1;
    if (count < 2) count = 2;
    if (!ownA && !ownZ && count - 1 < minimum) count = minimum + 1;
    // A closed curve (a circle, or one that ends where it starts) bounds a loop of its own: fewer
    // than three elements enclose nothing, and a hole of one or two nodes cannot be meshed round.
    if ((c->kind == CURVE_CIRCLE || (a != 0 && a == z)) && count < 4) count = 4;
    *n = count;
    *bias = sa > 1e-15 ? sz / sa : 1.0;
    return false;
}

int32_t Curve_DivisionCount(int32_t curveId, bool countCustom)
{
    CurveRecord c;
    int32_t id = curveId;
    if (!Db_Read(id, &c)) return 0;
    if ((c.meshDivisions & CURVE_MESH_CUSTOM) == 0) return c.meshDivisions & CURVE_MESH_COUNT_MASK;
    if (!countCustom) return 1;
    static CurveMeshSegmentsRecord seg;
    id = curveId;
    if (!Db_Read(id, &seg)) return 0;
    const int32_t segments = Curve_CustomSegmentCount(&seg);
    int32_t total = 0;
    for (int32_t s = 0; s < segments; s++) total += seg.word[s] & CURVE_MESH_COUNT_MASK;
    return total;
}

int32_t Curve_CustomSegmentCount(const CurveMeshSegmentsRecord* rec)
{
    float previous = 0.0f;
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++) {
        if ((rec->word[s] & CURVE_MESH_COUNT_MASK) < 1 || !(rec->end[s] > previous) || !(rec->bias[s] > 0.0f)) return 0;
        if (rec->end[s] >= 1.0f) return rec->end[s] == 1.0f ? s + 1 : 0;
        previous = rec->end[s];
    }
    return 0;
}

bool Curve_DivisionPoint(const CurveRecord* c, const BsplineRecord* b, int32_t i, int32_t n, double bias,
                         int32_t centre, int32_t kind, const double* explicitParams, double out[3])
{
    return Curve_EvalPoint(c, b, Curve_BiasedParam(i, n, bias, centre, kind, explicitParams), out);
}
