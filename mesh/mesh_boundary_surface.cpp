// The plane through boundary locations: least-squares fit, or the first point triple that spans one.
#include "mesh/mesh_boundary_surface.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "geometry/geom_hooks.h"
#include "mesh/mesh_curve_sizes.h"
#include "core/link_anchor.h"
#include "mesh/mesh_messages.h"

namespace {

// Eigenvalues (ascending) and eigenvectors (columns) of a symmetric 3 x 3 matrix, by Jacobi sweeps.
void Eigen3(double a[3][3], double values[3], double vectors[3][3])
{
    // Starts as the identity and collects every rotation, so its columns end up as the
    // eigenvectors.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) vectors[i][j] = i == j ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 50; sweep++) {
        // The squared off-diagonal terms measure how far the matrix is from diagonal; the sweeps
        // stop once they vanish, or after 50 rounds.
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off < 1e-30) break;
        for (int p = 0; p < 2; p++)
            for (int q = p + 1; q < 3; q++) {
                // A term that is already zero needs no rotation and would be a division by zero in
                // theta.
                if (std::fabs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                // The smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the rotation
                // within 45 degrees and the sweeps stable. For diagonal terms 2 and 2 with 1
                // beside them, theta is 0, t is 1, and the diagonal becomes 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                // Columns first, then rows: together they apply the rotation from both sides,
                // which keeps the matrix symmetric. Both old values are saved before either is
                // overwritten.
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
    // Values stand in diagonal order, matching the columns of vectors; FitPlane looks up the
    // smallest and largest itself.
    for (int i = 0; i < 3; i++) values[i] = a[i][i];
}

// The locations of the points, nodes or point-list entries the caller names.
std::vector<std::array<double, 3>> Collect(int32_t entityType, int32_t listOrSet)
{
    std::vector<std::array<double, 3>> pts;
    if (entityType == DBT_NODE || entityType == DBT_POINT) {
        // Starting from -1 makes the search include the list's first ID. IDs whose record can't be
        // read are skipped, so fewer locations than list entries may come back.
        for (int32_t id = IdList_Next(DBT_ID_BITS, listOrSet, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, listOrSet, id)) {
            int32_t key = id;
            if (entityType == DBT_NODE) {
                NodeRecord n;
                if (Db_Read(key, &n)) pts.push_back({n.x, n.y, n.z});
            } else {
                PointRecord r;
                if (Db_Read(key, &r)) pts.push_back({r.x, r.y, r.z});
            }
        }
        return pts;
    }
    // Here listOrSet is the set that holds the records themselves, not a list of IDs.
    for (int32_t id : Db_Ids(entityType, listOrSet)) {
        PointListRecord r;
        int32_t key = id;
        if (Db_ReadBytes(entityType, key, &r, DB_ALL_RECORD, listOrSet)) pts.push_back({r.x, r.y, r.z});
    }
    return pts;
}

// Orthogonal least-squares plane: the eigenvector of the scatter's smallest eigenvalue.
bool FitPlane(const std::vector<std::array<double, 3>>& pts, double n[3])
{
    if (pts.size() < 3) return false;
    double c[3] = {0, 0, 0}, m[3][3] = {{0}};
    for (const auto& p : pts)
        for (int i = 0; i < 3; i++) c[i] += p[i];
    // The best plane passes through the centroid, so the scatter is taken about it and the normal
    // is all that remains to find.
    for (double& v : c) v /= static_cast<double>(pts.size());
    for (const auto& p : pts) {
        const double d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) m[i][j] += d[i] * d[j];
    }
    double values[3], vectors[3][3];
    Eigen3(m, values, vectors);
    int lo = 0, hi = 0;
    for (int i = 1; i < 3; i++) {
        if (values[i] < values[lo]) lo = i;
        if (values[i] > values[hi]) hi = i;
    }
    // The three indices add up to 3, so lo = 1 and hi = 2 leave 0.
    int mid = 3 - lo - hi;
    // With three equal values lo and hi both stay 0 and the line above gives 3, outside the array;
    // any other index serves as the middle one.
    if (lo == hi) mid = (lo + 1) % 3;
    // Points on one line (or one spot) span no plane.
    if (!(std::isfinite(values[hi]) && values[hi] > 0 && values[mid] > 1e-12 * values[hi])) return false;
    // The direction with the least scatter is the normal: points lying in z = 0 give the z axis,
    // with either sign.
    for (int i = 0; i < 3; i++) n[i] = vectors[i][lo];
    return true;
}

// The first point Pk (k >= 2) whose direction from P0 is not along P1 - P0 gives the normal.
bool PointTriple(const std::vector<std::array<double, 3>>& pts, double n[3])
{
    if (pts.size() < 3) return false;
    double a[3];
    for (int i = 0; i < 3; i++) a[i] = pts[1][i] - pts[0][i];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (la <= 0) return false;
    for (size_t k = 2; k < pts.size(); k++) {
        double b[3];
        for (int i = 0; i < 3; i++) b[i] = pts[k][i] - pts[0][i];
        const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
        // A point on top of P0 has no direction and would divide by zero below.
        if (lb <= 0) continue;
        // Dividing by both lengths leaves the sine of the angle between the directions, so the
        // 1e-8 limit does not depend on the model's size. The result is not of unit length (0.5 at
        // 30 degrees); the caller normalizes it.
        const double x[3] = {(a[1] * b[2] - a[2] * b[1]) / (la * lb), (a[2] * b[0] - a[0] * b[2]) / (la * lb),
                             (a[0] * b[1] - a[1] * b[0]) / (la * lb)};
        if (std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) > 1e-8) {
            for (int i = 0; i < 3; i++) n[i] = x[i];
            return true;
        }
    }
    return false;
}

}  // namespace

bool Mesh_FindBoundarySurface(int32_t method, int32_t entityType, int32_t listOrSet, double* nx, double* ny, double* nz)
{
    const std::vector<std::array<double, 3>> pts = Collect(entityType, listOrSet);
    double v[3];
    // Method 0 falls back to the triple when the fit finds no plane; other methods go straight to
    // the triple.
    const bool ok = (method == 0 && FitPlane(pts, v)) || PointTriple(pts, v);
    if (!ok) {
        // Point-list callers get false without a message.
        if (entityType == DBT_NODE || entityType == DBT_POINT) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_MESH_SURFACE);
        return false;
    }
    // Unit length, the largest component positive, so one plane always gives the same normal.
    int big = 0;
    // The margin lets the earlier axis win a near tie, so rounding can't flip the sign: (-0.7071,
    // 0.7071, 0) is judged by x and comes out as (0.7071, -0.7071, 0).
    for (int i = 1; i < 3; i++)
        if (std::fabs(v[i]) > std::fabs(v[big]) + 1e-12) big = i;
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double sign = v[big] < 0 ? -1.0 : 1.0;
    *nx = sign * v[0] / len;
    *ny = sign * v[1] / len;
    *nz = sign * v[2] / len;
    return true;
}

namespace {

// Geometry fits the planes of boundaries and splits the mesh sizes of curves it cuts through
// these entries.
struct GeomMeshInstaller {
    // Runs during static initialization through the object defined below, so no explicit call
    // installs the hooks.
    GeomMeshInstaller()
    {
        GeomMeshHooks hooks{};
        // The set is read as point-list records, so a failed fit reaches geometry as false and
        // prints nothing.
        hooks.fitPlane = [](int32_t set, double n[3]) {
            return Mesh_FindBoundarySurface(0, DBT_POINT_LIST, set, &n[0], &n[1], &n[2]);
        };
        hooks.addCurveMeshPoint = [](int32_t curveId, double t) {
            // Mesh_AddMeshPoint needs somewhere to put the slot; the hook passes on just its
            // result.
            int32_t slot = 0;
            return Mesh_AddMeshPoint(curveId, t, 1, 0, 1.0, 0, 0, &slot);
        };
        Geom_InstallMeshHooks(hooks);
    }
} s_geomMeshInstaller;

}  // namespace

TARKO_LINK_ANCHOR(GeomMeshHooks)
