// The arc and B-spline approximation library: turns circular arcs and (rational) B-splines cut to
// a parameter range into non-rational cubic B-splines. Output arrays come from the C heap the
// program shares with the library (malloc) and are released with NLIB_FreeArray (or free).
#pragma once
#include <cstddef>
#include <cstdint>

#define ARCSPLINE_EXPORT extern "C" __attribute__((visibility("default")))

// A B-spline crossing the library boundary, both ways. The three arrays are pointers, so on this
// 64-bit machine the record is 72 bytes (56 in a 32-bit build); the field order is the binding
// part and is asserted below. In an input record the arrays stay the caller's and are only read.
struct NlibBsplineRecord {
    int32_t order;        // 0: degree + 1
    int32_t count;        // 4: control points n
    int32_t dimension;    // 8: 4 rational, 3 otherwise
    int32_t rational;     // 12: 1 the weights apply, 0 not
    double* points;       // 16: n x (x, y, z)
    double* weights;      // 24: n weights (1.0 each when not rational)
    int32_t knotCount;    // 32: n + order
    double* knots;        // 40: knotCount knots, non-decreasing
    int32_t periodic;     // 48
    int32_t closed;       // 52
    double t0;            // 56: start of the parameter range
    double t1;            // 64: end of the parameter range
};
static_assert(sizeof(void*) == 8, "the record layout below is the 64-bit one");
static_assert(sizeof(NlibBsplineRecord) == 72);
static_assert(offsetof(NlibBsplineRecord, order) == 0);
static_assert(offsetof(NlibBsplineRecord, count) == 4);
static_assert(offsetof(NlibBsplineRecord, dimension) == 8);
static_assert(offsetof(NlibBsplineRecord, rational) == 12);
static_assert(offsetof(NlibBsplineRecord, points) == 16);
static_assert(offsetof(NlibBsplineRecord, weights) == 24);
static_assert(offsetof(NlibBsplineRecord, knotCount) == 32);
static_assert(offsetof(NlibBsplineRecord, knots) == 40);
static_assert(offsetof(NlibBsplineRecord, periodic) == 48);
static_assert(offsetof(NlibBsplineRecord, closed) == 52);
static_assert(offsetof(NlibBsplineRecord, t0) == 56);
static_assert(offsetof(NlibBsplineRecord, t1) == 64);

// Absolute tolerance of both approximations.
constexpr double NLIB_TOLERANCE = 1e-6;
// Degrees the library accepts for an input B-spline (the kit reaches 25 of the 28 asked for).
constexpr int32_t NLIB_MAX_DEGREE = 25;
constexpr double NLIB_MIN_WEIGHT = 0.01;
constexpr double NLIB_MAX_WEIGHT = 20.0;

// Returns 1; the argument is unused.
ARCSPLINE_EXPORT int32_t WEP(int32_t unused);
// The arc about centre from start, sweep degrees counterclockwise about normal (a negative sweep
// s is taken as 360 + s), as a C2 cubic within 1e-6 whose end poles are start and end exactly.
// 1 and a filled output, or 0 with the output untouched and nothing allocated.
ARCSPLINE_EXPORT int32_t NLIB_ConvertArcToBSpline(const double* centre, const double* start,
                                                  const double* end, const double* normal,
                                                  double radius, double sweep,
                                                  NlibBsplineRecord* out);
// The input curve cut to t0..t1 as a non-rational cubic within 1e-6, parameter 0..1.
// Reads order, count, points, weights, knots, t0 and t1 of the input only.
ARCSPLINE_EXPORT int32_t NLIB_GetInteriorBSpline(const NlibBsplineRecord* in,
                                                 NlibBsplineRecord* out);
// Releases one output array.
ARCSPLINE_EXPORT void NLIB_FreeArray(void* block);
