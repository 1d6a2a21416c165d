// B-spline curve and surface records the main program hands to both engines, their checks and
// the compression of a full knot sequence into distinct knots with multiplicities; and the curve
// rules by which the two engines differ (defined once by each engine).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A B-spline curve in kernel units; rational vertices homogeneous (x*w, y*w, z*w, w). The same
// layout crosses both engines; the edge conversion fills it the other way (arrays from Solid_Alloc).
struct BCurveData {
    int32_t kind;  // written by the edge conversion (0 line, 4 B-spline); not read by the makers
    int32_t degree;
    int32_t vertexCount;
    int32_t vertexDim;  // 3, or 4 when rational
    uint8_t rational;
    uint8_t pad0[7];
    double* vertices;
    int32_t knotCount;  // vertexCount + degree + 1, repeated knots written out
    uint8_t pad1[4];
    double* knots;
    uint8_t periodic;
    uint8_t closed;
    uint8_t pad2[6];
    double start;  // wanted parameter range
    double end;
};
typedef BCurveData SolidBCurveData;
constexpr int32_t SOLID_CURVE_KIND_LINE = 0;
constexpr int32_t SOLID_CURVE_KIND_BSPLINE = 4;
static_assert(sizeof(BCurveData) == 72);
static_assert(offsetof(BCurveData, degree) == 4 && offsetof(BCurveData, rational) == 16);
static_assert(offsetof(BCurveData, vertices) == 24 && offsetof(BCurveData, knotCount) == 32);
static_assert(offsetof(BCurveData, knots) == 40 && offsetof(BCurveData, periodic) == 48);
static_assert(offsetof(BCurveData, closed) == 49 && offsetof(BCurveData, start) == 56);
static_assert(offsetof(BCurveData, end) == 64);

// A B-spline surface in kernel units; rational vertices Cartesian with the weight last (the
// engine multiplies them out in the caller's array), v index fastest.
struct BSurfData {
    int32_t uDegree;
    int32_t vDegree;
    int32_t uCount;
    int32_t vCount;
    int32_t vertexDim;
    uint8_t rational;
    uint8_t pad0[3];
    double* vertices;
    int32_t uKnotCount;
    int32_t vKnotCount;
    double* uKnots;
    double* vKnots;
    uint8_t uPeriodic;
    uint8_t vPeriodic;
    uint8_t uClosed;
    uint8_t vClosed;
    uint8_t pad1[4];
};
static_assert(sizeof(BSurfData) == 64);
static_assert(offsetof(BSurfData, vertexDim) == 16 && offsetof(BSurfData, rational) == 20);
static_assert(offsetof(BSurfData, vertices) == 24 && offsetof(BSurfData, uKnotCount) == 32);
static_assert(offsetof(BSurfData, uKnots) == 40 && offsetof(BSurfData, vKnots) == 48);
static_assert(offsetof(BSurfData, uPeriodic) == 56 && offsetof(BSurfData, vClosed) == 59);

// Largest degree and vertex count a record may give (the kit's limit; a guard against counts
// far beyond any array the caller can hold).
constexpr int32_t SOLID_BSPLINE_MAX_DEGREE = 25;
constexpr int32_t SOLID_BSPLINE_MAX_VERTICES = 1 << 20;
// Largest magnitude of a coordinate or knot a record may give: the kit's face and curve makers
// overflow on values near the double range.
constexpr double SOLID_BSPLINE_MAX_VALUE = 1e12;
// Knots closer than this to the first knot of their run are one knot.
constexpr double SOLID_KNOT_TOLERANCE = 1e-8;

// Distinct knots and multiplicities of a full sequence of n >= 2 knots. A run is compared with its
// first value; the last knot, when it joins the last run, gives that run its own value.
void SolidCurve_CompressKnots(const double* knots, int32_t n, std::vector<double>* distinct,
                              std::vector<int32_t>* mult);
// Counts, degree, dimension, finiteness, order of the knots and positive weights of a record.
bool SolidCurve_CheckBCurve(const BCurveData& d);
bool SolidCurve_CheckBSurf(const BSurfData& d);

// What one engine builds of the shared curve entries.
struct SolidCurveRules {
    bool readsRange;     // Solid_MakeBCurve cuts the record's start-end range out of the curve
    bool unitInterval;   // Solid_BCurveGetInterval reports 0 to 1 for every curve
    bool straightLine;   // Solid_MakeBCurveFromLine makes a line, not a degree-1 B-spline
    int32_t maxPoles;    // edge conversion: most control points handed back
    bool refitLarger;    // edge conversion: a larger curve is re-fitted (else refused)
    bool dimFromFlag;    // Solid_MakeBCurve takes the vertex dimension from the rational flag
    bool arcFromPoints;  // Solid_MakeBCurveFromArc ignores the radius: centre and start give it
};
// The rules of the engine this code is linked into.
extern const SolidCurveRules SOLID_ENGINE_CURVE_RULES;
