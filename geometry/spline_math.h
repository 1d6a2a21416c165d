// The program's own B-spline library: basis functions on three global work arrays, point and
// tangent evaluation, knot vectors, the fit through points, knot insertion, removal and the split.
// Control points of a stored curve are point records; the edits keep their curve counters right.
#pragma once
#include <cstdint>

struct BsplineRecord;

constexpr int32_t SPLINE_WORK_SIZE = 121;  // doubles in each work array

// The three work arrays: reserved, basis values, basis derivatives.
struct SplineWorkArrays {
    double* reserved;
    double* values;
    double* derivatives;
    bool locked;
};

// Allocated once at start-up (false when memory runs out), freed at exit.
bool Spline_AllocWorkArrays();
void Spline_FreeWorkArrays();
bool Spline_LockWorkArrays(int32_t lock);  // 1 lock, 0 unlock
SplineWorkArrays* Spline_WorkArrays();     // tests and the fit

// True when a record's count, order and knots can be evaluated without reading past its arrays:
// 1 <= order <= count <= 110, count + order <= 121, knots finite and non-decreasing, finite weights.
bool Spline_IsUsable(const BsplineRecord* b);

int32_t Spline_FindKnotSpan(const BsplineRecord* b, double u);  // -1 beyond the last knot
int32_t Spline_KnotMultiplicity(const BsplineRecord* b, double u);
void Spline_MapParameter(const BsplineRecord* b, double* t);
// Cox-de Boor with the end rule; derivatives may be null.
void Spline_BasisFunctions(const BsplineRecord* b, double u, double* values, double* derivatives);
void Spline_EvalPoint(const BsplineRecord* b, const double (*ctrl)[3], double t, double out[3]);
void Spline_EvalTangent(const BsplineRecord* b, double t, const double (*ctrl)[3], double out[3]);
// The X and Y of the spline at parameters 0, 1/m, ..., (m - 1)/m (points 0 .. m - 1), for drawing in
// a view plane (views/view_geom_sampling.h maps them to the window); false when the spline is unusable.
bool Spline_SamplePlane(const BsplineRecord* b, int32_t m, const double (*ctrl)[3], double (*xy)[2]);

void Spline_UniformKnots(bool normalise, BsplineRecord* b);
void Spline_AveragedKnots(BsplineRecord* b, const double (*points)[3]);
void Spline_ChordLengthParams(int32_t count, const double (*points)[3], double* params);
// Interpolates the count points of the point list (DBT_POINT_LIST records 1 .. count of listSet)
// and writes the control points back over them; the record's order must be set.
bool Spline_FitThroughPoints(int32_t n, int32_t count, BsplineRecord* b, int32_t listSet);

// Knot edits on a record in the caller's memory; they store and delete point records.
void Spline_InsertKnot(BsplineRecord* b, double u);
bool Spline_RemoveKnot(BsplineRecord* b, int32_t r, int32_t removals, double tolerance);
void Spline_RemoveKnots(BsplineRecord* b, double tolerance);
// a: the curve in, the first part out; second: the second part. False (both unchanged) at t of 0
// or 1, on an unusable record and when the insertions would overflow the record.
bool Spline_SplitAt(BsplineRecord* a, BsplineRecord* second, double t);

// Matrix helpers (row-major doubles).
bool Spline_InvertMatrix(const double* m, double* out, int32_t n);
bool Spline_InvertAugmented(const double* m, double* out, int32_t n);
void Spline_MultiplyBasisPoints(const double* m, const double (*p)[3], double (*out)[3], int32_t r, int32_t c,
                                int32_t w);
void Spline_MultiplyMatrices(const double* a, const double* b, double* out, int32_t n, int32_t m, int32_t p);
void Spline_TransposeMatrix(const double* m, double* out, int32_t r, int32_t q);

// Reads the positions of the record's control points; false when one cannot be read.
bool Spline_ReadControlPoints(const BsplineRecord* b, double (*out)[3]);
