// The arc and B-spline approximation library: turns circular arcs and (rational) B-splines cut to
// a parameter range into non-rational cubic B-splines. Output arrays come from the C heap the
// program shares with the library (malloc) and are released with NLIB_FreeArray (or free).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/nlib_bspline_record.h"

#define ARCSPLINE_EXPORT extern "C" __attribute__((visibility("default")))

// The B-spline record crossing the library boundary is core/records/nlib_bspline_record.h.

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
ARCSPLINE_EXPORT int32_t NLIB_ConvertArcToBSpline(const double* centre, const double* start, const double* end,
                                                  const double* normal, double radius, double sweep,
                                                  NlibBsplineRecord* out);
// The input curve cut to t0..t1 as a non-rational cubic within 1e-6, parameter 0..1.
// Reads order, count, points, weights, knots, t0 and t1 of the input only.
ARCSPLINE_EXPORT int32_t NLIB_GetInteriorBSpline(const NlibBsplineRecord* in, NlibBsplineRecord* out);
// Releases one output array.
ARCSPLINE_EXPORT void NLIB_FreeArray(void* block);
