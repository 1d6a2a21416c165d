// The B-spline description handed to and returned by the arc and B-spline approximation
// library: order, counts and three heap arrays (control points, weights, knots) with the range.
#pragma once
#include <cstddef>
#include <cstdint>

// A B-spline crossing the library boundary, both ways. The three arrays are pointers, so on this
// 64-bit machine the record is 72 bytes (56 in a 32-bit build); the field order is the binding
// part and is asserted below. In an input record the arrays stay the caller's and are only read.
struct NlibBsplineRecord {
    int32_t order;      // 0: degree + 1
    int32_t count;      // 4: control points n
    int32_t dimension;  // 8: 4 rational, 3 otherwise
    int32_t rational;   // 12: 1 the weights apply, 0 not
    double* points;     // 16: n x (x, y, z)
    double* weights;    // 24: n weights (1.0 each when not rational)
    int32_t knotCount;  // 32: n + order
    double* knots;      // 40: knotCount knots, non-decreasing
    int32_t periodic;   // 48
    int32_t closed;     // 52
    double t0;          // 56: start of the parameter range
    double t1;          // 64: end of the parameter range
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
