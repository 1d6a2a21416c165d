// Least-squares plane through the locations of a point list.
#include "mesh/mesh_boundary_surface.h"

#include <cmath>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"

namespace {

constexpr int32_t MSG_NO_SURFACE = 10430;

// Eigenvalues (ascending) and eigenvectors (columns) of a symmetric 3 x 3 matrix, by Jacobi sweeps.
void Eigen3(double a[3][3], double values[3], double vectors[3][3])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) vectors[i][j] = i == j ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 50; sweep++) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off < 1e-30) break;
        for (int p = 0; p < 2; p++)
            for (int q = p + 1; q < 3; q++) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 3; k++) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; k++) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; k++) {
                    const double vkp = vectors[k][p], vkq = vectors[k][q];
                    vectors[k][p] = c * vkp - s * vkq;
                    vectors[k][q] = s * vkp + c * vkq;
                }
            }
    }
    for (int i = 0; i < 3; i++) values[i] = a[i][i];
}

}  // namespace

bool Mesh_FindBoundarySurface(int32_t, int32_t pointType, int32_t pointSet, double* nx, double* ny, double* nz)
{
    double sum[3] = {0, 0, 0}, m[3][3] = {{0}};
    int64_t n = 0;
    // Two passes over the list: the centroid, then the scatter about it.
    for (int pass = 0; pass < 2; pass++) {
        for (int32_t id = Db_NextId(0, pointType, DB_SEEK_AT_OR_AFTER, pointSet, ID_MIN, 1); Id_IsValid(id);
             id = Db_NextId(0, pointType, DB_SEEK_NEXT, pointSet, id, 1)) {
            PointListRecord r;
            int32_t key = id;
            if (!Db_AccessRecord(DB_OP_READ, pointType, DB_SEEK_NONE, pointSet, &key, &r, DB_ALL_RECORD)) continue;
            const double p[3] = {r.x, r.y, r.z};
            if (pass == 0) {
                for (int i = 0; i < 3; i++) sum[i] += p[i];
                n++;
            } else {
                double d[3];
                for (int i = 0; i < 3; i++) d[i] = p[i] - sum[i];
                for (int i = 0; i < 3; i++)
                    for (int j = 0; j < 3; j++) m[i][j] += d[i] * d[j];
            }
        }
        if (pass == 0) {
            if (n < 3) break;
            for (double& s : sum) s /= static_cast<double>(n);
        }
    }
    double values[3], vectors[3][3];
    bool ok = n >= 3;
    if (ok) {
        Eigen3(m, values, vectors);
        int lo = 0, mid = 0, hi = 0;
        for (int i = 1; i < 3; i++) {
            if (values[i] < values[lo]) lo = i;
            if (values[i] > values[hi]) hi = i;
        }
        mid = 3 - lo - hi;
        if (lo == hi) mid = (lo + 1) % 3;
        // Points on one line (or one spot) span no plane.
        ok = std::isfinite(values[hi]) && values[hi] > 0 && values[mid] > 1e-12 * values[hi];
        if (ok) {
            double v[3] = {vectors[0][lo], vectors[1][lo], vectors[2][lo]};
            int big = 0;
            for (int i = 1; i < 3; i++)
                if (std::fabs(v[i]) > std::fabs(v[big]) + 1e-12) big = i;
            const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const double sign = v[big] < 0 ? -1.0 : 1.0;
            *nx = sign * v[0] / len;
            *ny = sign * v[1] / len;
            *nz = sign * v[2] / len;
        }
    }
    if (!ok) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SURFACE);
    return ok;
}
