// The B-spline fit through a point list (interpolation with chord-length parameters and averaged
// knots) and the small dense matrix helpers it uses.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "geometry/spline_math.h"

// Finds the control points of a B-spline that passes through a stored list of points. The fit
// derives parameters and knots from the distances between the points, fills a square matrix with
// one row of basis values per point, inverts it and multiplies the inverse by the points. The
// results replace the points in the same list. The shared work arrays stay locked from before the
// points are read until the fit leaves, and the matrix helpers work only on memory passed in by
// the caller.
bool Spline_InvertMatrix(const double* m, double* out, int32_t n)
{
    std::vector<double> a(m, m + static_cast<size_t>(n) * n);
    for (int32_t i = 0; i < n * n; i++) out[i] = 0.0;
    for (int32_t i = 0; i < n; i++) out[i * n + i] = 1.0;
    for (int32_t i = 0; i < n; i++) {
        int32_t pivot = -1;
        // Takes the first entry of at least 1e-8 in the column, not the largest. For the rows (0,
        // 2) and (1, 0) the first column forces a swap, and the inverse becomes (0, 1) and (0.5,
        // 0).
        for (int32_t j = i; j < n; j++)
            if (std::fabs(a[j * n + i]) >= 1e-8) {
                pivot = j;
                break;
            }
        if (pivot < 0) return false;
        if (pivot != i)
            for (int32_t c = 0; c < n; c++) {
                // Both matrices get the same row operations, so out turns into the inverse while a
                // turns into the identity.
                std::swap(a[pivot * n + c], a[i * n + c]);
                std::swap(out[pivot * n + c], out[i * n + c]);
            }
        const double inv = 1.0 / a[i * n + i];
        for (int32_t c = 0; c < n; c++) {
            a[i * n + c] *= inv;
            out[i * n + c] *= inv;
        }
        for (int32_t r = 0; r < n; r++) {
            if (r == i) continue;
            const double f = a[r * n + i];
            if (f == 0.0) continue;
            for (int32_t c = 0; c < n; c++) {
                a[r * n + c] -= f * a[i * n + c];
                out[r * n + c] -= f * out[i * n + c];
            }
        }
    }
    return true;
}

// Works on one array of n rows and 2n columns, with the matrix on the left and the identity on the
// right. Unlike Spline_InvertMatrix it picks the largest pivot, gives up only on a column of exact
// zeros, and leaves out unchanged on failure.
bool Spline_InvertAugmented(const double* m, double* out, int32_t n)
{
    const int32_t w = 2 * n;
    std::vector<double> a(static_cast<size_t>(n) * w, 0.0);
    for (int32_t r = 0; r < n; r++) {
        for (int32_t c = 0; c < n; c++) a[r * w + c] = m[r * n + c];
        a[r * w + n + r] = 1.0;
    }
    for (int32_t i = 0; i < n; i++) {
        int32_t pivot = i;
        for (int32_t j = i + 1; j < n; j++)
            if (std::fabs(a[j * w + i]) > std::fabs(a[pivot * w + i])) pivot = j;
        if (a[pivot * w + i] == 0.0) return false;
        if (pivot != i)
            for (int32_t c = 0; c < w; c++) std::swap(a[pivot * w + c], a[i * w + c]);
        const double inv = 1.0 / a[i * w + i];
        for (int32_t c = 0; c < w; c++) a[i * w + c] *= inv;
        for (int32_t r = 0; r < n; r++) {
            if (r == i) continue;
            const double f = a[r * w + i];
            if (f == 0.0) continue;
            for (int32_t c = 0; c < w; c++) a[r * w + c] -= f * a[i * w + c];
        }
    }
    for (int32_t r = 0; r < n; r++)
        for (int32_t c = 0; c < n; c++) out[r * n + c] = a[r * w + n + c];
    return true;
}

// Computes at most three columns, the width of a point row. The output must not overlap the
// points, since later sums still read them.
void Spline_MultiplyBasisPoints(const double* m, const double (*p)[3], double (*out)[3], int32_t r, int32_t c,
                                int32_t w)
{
    for (int32_t i = 0; i < r; i++)
        for (int32_t j = 0; j < w && j < 3; j++) {
            double s = 0.0;
            for (int32_t l = 0; l < c; l++) s += m[i * r + l] * p[l][j];
            out[i][j] = s;
        }
}

// Takes a as n by m and b as m by p; out is n by p and must not overlap either input.
void Spline_MultiplyMatrices(const double* a, const double* b, double* out, int32_t n, int32_t m, int32_t p)
{
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < p; j++) {
            double s = 0.0;
            for (int32_t l = 0; l < m; l++) s += a[i * m + l] * b[l * p + j];
            out[i * p + j] = s;
        }
}

void Spline_TransposeMatrix(const double* m, double* out, int32_t r, int32_t q)
{
    // In a matrix of 2 rows and 3 columns, the entry in row 0, column 1 moves from index 1 to
    // index 2.
    for (int32_t i = 0; i < r; i++)
        for (int32_t j = 0; j < q; j++) out[j * r + i] = m[i * q + j];
}

bool Spline_FitThroughPoints(int32_t n, int32_t count, BsplineRecord* b, int32_t listSet)
{
    if (n < 1 || n > BSPLINE_MAX_POINTS || count != n) return false;
    // The count is stored before the remaining checks, so it stays changed in the record even when
    // the fit fails later.
    b->count = n;
    if (b->order < 1 || b->order > n || n + b->order > BSPLINE_MAX_KNOTS) return false;
    if (!Spline_LockWorkArrays(1)) return false;
    std::vector<double> pts(static_cast<size_t>(n) * 3);
    auto* P = reinterpret_cast<double(*)[3]>(pts.data());
    bool ok = true;
    for (int32_t j = 0; j < n && ok; j++) {
        PointListRecord rec;
        int32_t id = j + 1;
        ok = Db_Read(id, &rec, listSet);
        if (ok) {
            P[j][0] = rec.x;
            P[j][1] = rec.y;
            P[j][2] = rec.z;
        }
    }
    if (ok) {
        // A record after the last expected one means that the list is longer than n, and the fit
        // refuses it.
        int32_t beyond = n + 1;
        ok = !Db_RecordExists(DBT_POINT_LIST, listSet, beyond);
    }
    if (!ok) {
        Spline_LockWorkArrays(0);
        return false;
    }
    std::vector<double> t(n);
    Spline_ChordLengthParams(n, P, t.data());
    Spline_AveragedKnots(b, P);
    const double last = b->knot[n + b->order - 1];
    std::vector<double> A(static_cast<size_t>(n) * n), Ainv(static_cast<size_t>(n) * n);
    double* N = Spline_WorkArrays()->values;
    for (int32_t j = 0; j < n; j++) {
        Spline_BasisFunctions(b, t[j] * last, N, nullptr);
        // The row is copied out at once because the next call overwrites the shared array N.
        for (int32_t i = 0; i < n; i++) A[j * n + i] = N[i];
    }
    if (!Spline_InvertMatrix(A.data(), Ainv.data(), n)) {
        Spline_LockWorkArrays(0);
        return false;
    }
    std::vector<double> q(static_cast<size_t>(n) * 3);
    auto* Q = reinterpret_cast<double(*)[3]>(q.data());
    // The matrix times the control points gives the list points, so the inverse times the list
    // points gives the control points.
    Spline_MultiplyBasisPoints(Ainv.data(), P, Q, n, n, 3);
    for (int32_t i = 0; i < n && ok; i++) {
        PointListRecord rec{};
        int32_t id = i + 1;
        // Reading the record first keeps its other fields when the new position is written back. A
        // failed write ends the loop, with the earlier records already replaced.
        Db_Read(id, &rec, listSet);
        rec.x = Q[i][0];
        rec.y = Q[i][1];
        rec.z = Q[i][2];
        ok = Db_Write(id, &rec, listSet);
    }
    Spline_LockWorkArrays(0);
    return ok;
}
